// The player's fighting values: rebuilt from the role variables the server
// keeps for them, pushed into the actor's base values, with the buffers'
// additions on read and the hit, dodge and crit rates of the level table.

#include "data/PropertyRecords.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/growth/TitlePage.h"
#include "scene/Buffer.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"

#include <type_traits>

namespace {

// value / coefficient; a zero coefficient (a level row missing or 0) answers 0.
float Rate(float fValue, float fCoefficient)
{
    if (fCoefficient == 0.0f) {
        vx::console::OutputEx(12, "player attribute: level row without \"BaseValue\", rate 0\n");
        return 0.0f;
    }
    return fValue / fCoefficient;
}

// The whole-set bonus tier the worn equipment reaches, added to the values:
// a flat amount above 0, then a percentage above 0 of the value before it.
// Every attribute above 0 of the title in use, from the titles page's catalogue.
void AddTitleBonus(CPlayer& player, tagPlayerFinalProperty& f)
{
    CInterface* pTable = gm::GetInterface();
    const CTitlePage* pTitles = pTable ? pTable->GetTitlePage() : nullptr;
    const CTitlePage::tagTitleInfo* pInfo =
        pTitles ? pTitles->GetTitleInfoByTitleOriname(player.GetCurTitle().szTitle) : nullptr;
    // A title that the catalogue does not know, or a page not yet there, adds nothing.
    if (!pInfo) {
        return;
    }
    for (const auto& e : pInfo->mapAddPro) {
        const int v = e.second.nValue;
        // Skipping 0 and below also keeps the cast to unsigned from turning a negative value into
        // a huge bonus.
        if (v <= 0) {
            continue;
        }
        const uint32_t u = static_cast<uint32_t>(v);
        // These numbers are the title catalogue's own numbering, separate from the EGP constants
        // used for the whole-set bonus.
        switch (e.second.nProperty) {
        case 1: f.hp += u; break;
        case 2: f.mp += u; break;
        case 3: f.attack += u; break;
        case 4: f.defense += u; break;
        case 5: f.hprecover += u; break;
        case 6: f.mprecover += u; break;
        case 7: f.hit += u; break;
        case 8: f.sanbi += u; break;
        case 9: f.baoji += u; break;
        case 10: f.kangbao += u; break;
        case 11: f.baojihurt += static_cast<float>(v); break;
        case 12: f.baojidef += static_cast<float>(v); break;
        default: break;
        }
    }
}

void AddWholeSetBonus(const CPlayer& player, tagPlayerFinalProperty& f)
{
    int nNeeded = 0, nLowest = 0, nEquipped = 0;
    player.GetAllEquipUpGradeLevel(nNeeded, nLowest, nEquipped);
    CInterface* pTable = gm::GetInterface();
    CFreshRoleAttributePage* pRole = pTable ? pTable->GetFreshRoleAttributePage() : nullptr;
    // Nothing is granted until the number of worn pieces reaches the number needed.
    if (nEquipped < nNeeded || !pRole) {
        return;
    }
    CFreshRoleAttributePage::tagAllEquipUpgradeOrStarAddPro reached, next;
    bool bReached = false;
    // The tier follows the lowest level among the pieces, so a single weak piece holds back the
    // whole set. The lookup must succeed and also report a tier as reached.
    if (!pRole->GetAllEquipUpgradeAddProByLevel(nLowest, reached, next, bReached) || !bReached) {
        return;
    }
    auto add = [](auto& field, const CFreshRoleAttributePage::tagAllEquipUpgradeOrStarAddProDetal& a) {
        using T = std::remove_reference_t<decltype(field)>;
        // Taken before the flat amount, so the percentage does not apply to it: 1000 with 50 flat
        // and 10 percent gives 1000 + 50 + 100 = 1150. A later addition to the same field starts
        // from 1150.
        const T before = field;
        if (a.nValue > 0) {
            field = static_cast<T>(field + static_cast<T>(a.nValue));
        }
        if (a.nPercent > 0) {
            // Worked out in double and then cast to the field's type, so a whole-number field
            // loses the fraction: 10 percent of 55 adds 5.
            field = static_cast<T>(field + static_cast<T>(static_cast<double>(before) * a.nPercent / 100.0));
        }
    };
    for (const auto& a : reached.vAdditions) {
        switch (a.nProperty) {
        case EGP_BASEATTACKADD: add(f.attack, a); break;
        case EGP_BASEDEFENSEADD: add(f.defense, a); break;
        case EGP_BASEHP: add(f.hp, a); break;
        case EGP_BASEMP: add(f.mp, a); break;
        case EGP_BASE_HPRECOVER: add(f.hprecover, a); break;
        case EGP_BASE_MPRECOVER: add(f.mprecover, a); break;
        case EGP_BASECRITICAL: add(f.baoji, a); break;
        case EGP_BASEDODGE: add(f.sanbi, a); break;
        case EGP_BASEHIT: add(f.hit, a); break;
        case EGP_BASECRITICAL_DEF: add(f.kangbao, a); break;
        case EGP_BASECRITICAL_HURT: add(f.baojihurt, a); break;
        case EGP_BASECRITICAL_HURT_DEF: add(f.baojidef, a); break;
        default: break;
        }
    }
}

}  // namespace

// Rebuilds the values from nothing: it clears the record, reads the role variables, adds the main
// player's bonuses and then pushes the totals into the actor. Because of the clearing, repeated
// calls do not pile up bonuses, and values written by the SetFinal methods last only until the
// next rebuild.
void CPlayer::UpdatePlayerFinalProperty()
{
    ++m_nFinalPropertyUpdates;
    const bool bMain = IsMainPlayer();
    // Copied before the reset, since the change report at the end needs the old values.
    const tagPlayerFinalProperty before = m_finalProperty;
    m_finalProperty = tagPlayerFinalProperty();
    // An occupation outside 1 to 4 leaves m_nRace as it was.
    switch (m_roleProperty.occ) {
    case 1: m_nRace = 3; break;
    case 2: m_nRace = 4; break;
    case 3: m_nRace = 1; break;
    case 4: m_nRace = 2; break;
    default: break;
    }
    int nHardStraight = static_cast<int>(GetPlayerBaseProperty(GetLevel())->m_HardStraight);
    const zConfigTable* pGoodsTable = GetGoodsTable();
    for (int i = 0; i < kEquipSlots; ++i) {
        const CGoods* pGoods = GetGoodsByPosInEquip(i);
        if (pGoods && pGoodsTable) {
            // The row is found by the item's original name, which all items of that kind share.
            // Empty slots add nothing.
            nHardStraight += pGoodsTable->cellToInt32(pGoods->GetOrigName(), "HARDSTRAIGHTVALU");
        }
    }
    tagPlayerFinalProperty& f = m_finalProperty;
    f.attack = static_cast<uint32_t>(GetVarInt("PLAYER_ATTACK"));
    f.defense = static_cast<uint32_t>(GetVarInt("PLAYER_DEFANCE"));
    f.hit = static_cast<uint32_t>(GetVarInt("PLAYER_HIT"));
    f.baoji = static_cast<uint32_t>(GetVarInt("PLAYER_CRITICAL"));
    f.baojihurt = static_cast<float>(GetVarInt("PLAYER_CRITICAL_HURT"));
    f.baojidef = static_cast<float>(GetVarInt("PLAYER_CRITICAL_HURT_DEF"));
    f.kangbao = static_cast<uint32_t>(GetVarInt("PLAYER_CRITICALDEF"));
    f.hprecover = static_cast<uint32_t>(GetVarInt("PLAYER_HPRECOVER"));
    f.mprecover = static_cast<uint32_t>(GetVarInt("PLAYER_MPRECOVER"));
    f.hp = static_cast<uint32_t>(GetVarInt("PLAYER_HP"));
    f.mp = static_cast<uint32_t>(GetVarInt("PLAYER_MP"));
    f.sanbi = static_cast<uint32_t>(GetVarInt("PLAYER_DODGE"));
    if (bMain) {
        // The set bonus comes first, so its percentages do not include what the title adds.
        AddWholeSetBonus(*this, f);
        AddTitleBonus(*this, f);
    }
    UpdateAngerTicking();
    SetBaseAttack(f.attack);
    SetBaseDefense(f.defense);
    CShape::SetBaoji(f.baoji);
    CShape::SetKangBaoJi(f.kangbao);
    CShape::SetShanbi(f.sanbi);
    CShape::SetHit(f.hit);
    // The actor takes whole numbers here; the fraction survives only in m_finalProperty.
    CShape::SetBaoJiAdd(static_cast<uint32_t>(f.baojihurt));
    CShape::SetBaoJiDef(static_cast<uint32_t>(f.baojidef));
    m_dwMaxHP = f.hp;
    m_nHardStraightValue = nHardStraight;
    if (!bMain) {
        return;
    }
    // The position in this list is the property number reported, so the order must not change: 1
    // is attack, 8 is dodge.
    const struct {
        uint32_t dwOld;
        uint32_t dwNew;
    } changes[8] = {{before.attack, f.attack},       {before.defense, f.defense},     {before.hp, f.hp},
                    {before.mp, f.mp},               {before.hprecover, f.hprecover}, {before.mprecover, f.mprecover},
                    {before.baoji, f.baoji},         {before.sanbi, f.sanbi}};
    for (int i = 0; i < 8; ++i) {
        if (changes[i].dwOld != changes[i].dwNew) {
            // Both sides become int before subtracting, so a loss stays negative: attack from 100
            // to 130 reports (1, 30), and from 100 to 90 reports (1, -10).
            GameManager::GetInstance()->SetFourPorpertyChange(
                i + 1, static_cast<int>(changes[i].dwNew) - static_cast<int>(changes[i].dwOld));
        }
    }
}

void CPlayer::UpdateAngerTicking()
{
    static const int kAngerSkill[5] = {0, 200, 202, 45, 65};
    // The range check guards the array; an occupation outside 1 to 4 gets skill 0, which ends the
    // method below.
    const int nSkill = m_roleProperty.occ >= 1 && m_roleProperty.occ <= 4 ? kAngerSkill[m_roleProperty.occ] : 0;
    if (nSkill == 0 || !CheckSkill(nSkill)) {
        // Not learnt: the values stay as they are.
        return;
    }
    if (const zConfigTable* pAnger = GetSpiritAngerTable()) {
        m_fAngerTickInterval = pAnger->cellToFloat(0u, "RECOVERYRATE") * 1000.0f;
        m_fNPSkillScale = pAnger->cellToFloat(0u, "SKILLBONUS");
    }
    if (const zConfigTable* pTime = GetAngerContinuousTimeTable()) {
        char szColumn[32];
        vx::format::Format(szColumn, sizeof(szColumn), "%d_CONTINUOUSTIME", nSkill);
        // The column depends on the skill and the row on its level: occupation 1 reads
        // "200_CONTINUOUSTIME" in the row of its level in skill 200.
        m_nAngerSkillTime = pTime->cellToInt32(static_cast<uint32_t>(GetSkillLevel(nSkill)), szColumn);
    }
}

// Writes the record and the actor's value together so that the two agree.
void CPlayer::SetFinalAttack(uint32_t v)
{
    m_finalProperty.attack = v;
    m_dwAttack = v;
}

void CPlayer::SetFinalDefense(uint32_t v)
{
    m_finalProperty.defense = v;
    m_dwDefense = v;
}

uint32_t CPlayer::GetFinalHP()
{
    CScene* pScene = g_pManager ? g_pManager->GetCurrentScene() : nullptr;
    // PVP scenes multiply the base by 4, but not the buffers' share: 1000 HP with 200 from buffers
    // reads as 4200. The factor is applied on read only, so the stored value never contains it.
    const uint32_t dwBase = pScene && pScene->isPVP() ? m_finalProperty.hp * 4 : m_finalProperty.hp;
    return dwBase + static_cast<uint32_t>(GetBufferHPAdd());
}

void CPlayer::SetFinalHP(uint32_t v)
{
    m_finalProperty.hp = v;
    SetMaxHP(v);
}

void CPlayer::SetFinalMP(uint32_t v)
{
    SetMaxMP(v);
    m_finalProperty.mp = v;
}

namespace {
// Walks the live buffer children in place: the recovery runs inside the frame.
template <class F>
uint32_t SumLiveBuffers(const CGameObject::ChildMap& children, F value)
{
    uint32_t nSum = 0;
    for (const auto& entry : children) {
        // Buffers marked for deletion can still be in the map and must not count. The type test
        // has to pass before the static_cast below is valid.
        if (entry.second->GetType() == TYPE_BUFFER && !entry.second->IsDelete()) {
            nSum += static_cast<uint32_t>(value(*static_cast<const CBuffer*>(entry.second)));
        }
    }
    return nSum;
}
}  // namespace

// Adds up the HP recovery of the player's live buffers; 0 when there are none.
uint32_t CPlayer::GetBufferHPRecoverAdd()
{
    return SumLiveBuffers(m_mapChild, [](const CBuffer& b) { return b.GetHpRecover(); });
}

uint32_t CPlayer::GetBufferMPRecoverAdd()
{
    return SumLiveBuffers(m_mapChild, [](const CBuffer& b) { return b.GetMpRecover(); });
}

float CPlayer::GetMingZhongRate()
{
    const tagPlayerBaseProperty* pBase = GetPlayerBaseProperty(GetLevel());
    // Calling Rate with zeros writes its console message and returns 0, which avoids dividing by a
    // zero coefficient below.
    if (pBase->m_sanbixishu == 0.0f) {
        return Rate(0.0f, 0.0f);
    }
    return 1.0f - static_cast<float>(m_finalProperty.sanbi) / pBase->m_sanbixishu +
           static_cast<float>(m_finalProperty.hit);
}

// Uses the dodge value of the level row, so equipment and title bonuses do not change this rate.
float CPlayer::GetShanBiRate()
{
    const tagPlayerBaseProperty* pBase = GetPlayerBaseProperty(GetLevel());
    return Rate(static_cast<float>(pBase->m_sanbi), pBase->m_sanbixishu);
}

// Divides by m_sanbixishu, the same coefficient as the dodge rate: 50 over 1000 gives 0.05. The
// result is not limited to 1.
float CPlayer::GetBaojiRate()
{
    return Rate(static_cast<float>(m_finalProperty.baoji), GetPlayerBaseProperty(GetLevel())->m_sanbixishu);
}

float CPlayer::GetKangBaoRate()
{
    return Rate(static_cast<float>(m_finalProperty.kangbao), GetPlayerBaseProperty(GetLevel())->m_sanbixishu);
}

namespace {

// Slot 1 of the main player; null when there is no main player or the slot is empty.
const CGoods* MainWeapon()
{
    const CPlayer* pMain = gm::GetMainPlayer();
    return pMain ? pMain->GetGoodsByPosInEquip(1) : nullptr;
}

}  // namespace

int CPlayer::GetWeaponUpgradeLevel() const
{
    const CGoods* pWeapon = MainWeapon();
    // Ten levels make one step, as in ShowWeaponGroups: level 37 gives 3. No weapon also gives 0.
    return pWeapon ? static_cast<int>(pWeapon->getEGP(EGP_GOODSLEVEL) / 10) : 0;
}

// Answers the weapon's model group number, not its upgrade level.
int CPlayer::GetWeaponLevel() const
{
    const CGoods* pWeapon = MainWeapon();
    return pWeapon ? static_cast<int>(pWeapon->getEGP(EGP_MODELGROUPID)) : 0;
}
