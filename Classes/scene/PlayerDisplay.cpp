// How a player is drawn: the body with its shoulder and clothes groups, the
// weapons on the hands with the glow of their inlaid gems, a general body's
// two weapons, the wing, and the player drawn into a page.

#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/SystemPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "km/km.h"
#include "scene/CGoods.h"
#include "scene/maincamera.h"
#include "scene/Player.h"
#include "scene/Skill.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

namespace {

// Draws a player in the scene, through Display, or inside a page, through DisplayForRoleWindow.
// Each path picks the visible groups of a model, fills an animation record and passes it to
// Calculate. Weapons and wings are placed from the body's joints and world matrix, so the body's
// record must be up to date before they are positioned. In the scene the body and the player's own
// weapons are only calculated here, while page models, the wing and a general's weapons are also
// rendered at once.
constexpr uint32_t kRed = 0xFF0000FFu;  // opaque red in the model's colour order
// Span after m_dwLastHurt, in game clock units, during which the body and the weapons in the
// normal hold turn red.
constexpr uint32_t kHurtLength = 250;
// Age an equipment change must reach before the page shows the new equipment instead of the old.
constexpr uint32_t kRoleWindowOldEquip = 500;

// Weapon model of an occupation without a weapon item.
uint32_t OccupationWeapon(uint32_t nOcc)
{
    // Indexed by occupation; entry 0 is 0, which ModelOf turns into no model.
    static const uint32_t kWeapon[5] = {0, 80, 90, 400, 83};
    return nOcc <= 4 ? kWeapon[nOcc] : 0;
}

// ID 0 stands for no model and gives null without asking the manager, so callers test the result
// before using it.
vx::model::Model* ModelOf(uint32_t dwID)
{
    return dwID == 0 ? nullptr : vx::model::Manager::GetInstance()->GetModel(dwID);
}

// Alpha-red-green-blue to the model's alpha-blue-green-red.
uint32_t SwapRedBlue(uint32_t argb)
{
    // Alpha and green stay in place while the outer colour bytes trade places: 0xFF112233 becomes
    // 0xFF332211.
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

// Without a main camera the record keeps the matrices it already holds.
void CopyCamera(vx::model::tagAnimInfo& record)
{
    if (CMainCamera* pCamera = gm::GetMainCamera()) {
        record.m_matView = pCamera->GetViewMatrix();
        record.m_matBillboardY = pCamera->GetBillboardY();
        record.m_matBillboardZ = pCamera->GetBillboardZ();
    }
}

void RenderNow(vx::model::Model* pModel)
{
    if (CMainCamera* pCamera = gm::GetMainCamera()) {
        pModel->Render(pCamera->GetBillboardZ(), pCamera->GetBillboardY());
    }
}

// Steps a model's animation by the frame time divided by fSpeed, looping after
// its length times fSpeed.
void StepAnimation(vx::model::tagAnimInfo& record, const vx::model::Model::tagAnimDesc& desc, float fSpeed = 1.0f)
{
    // The step through uint16_t keeps the low 16 bits, so an index of -1 would become 65535 and
    // not a sign-extended 32-bit value.
    record.m_nCurAnim = static_cast<uint32_t>(static_cast<uint16_t>(desc.m_nFileIndex));
    record.m_nCurAnimLength = static_cast<uint32_t>(desc.m_nLength);
    // On the frame that finds the end passed, the time restarts at 0 and that frame's elapsed time
    // is dropped, not carried over.
    if (static_cast<float>(record.m_nCurTime) > static_cast<float>(record.m_nCurAnimLength) * fSpeed) {
        record.m_nCurTime = 0;
        record.m_nLoopCount++;
    } else {
        // The quotient is cut to a whole number: 16 elapsed at fSpeed 3 adds 5. fSpeed must not be
        // 0; the page path replaces speeds of 0 or less by 1 before calling.
        record.m_nCurTime += static_cast<uint32_t>(static_cast<float>(vx::time::GetTimeElapse()) / fSpeed);
    }
}

// The record placed at an attach point of the body: the joint's matrix first,
// then the body's world matrix; false without the point or its joint.
bool PlaceOnAttachPoint(vx::model::Model* pBody, vx::model::ATTACHPOINT ePoint, vx::model::tagAnimInfo& body,
                        vx::model::tagAnimInfo& record)
{
    const auto* pPoint = pBody->GetAttachPoint(ePoint);
    // The sign is tested before the cast, because -1 as unsigned would become a huge joint index.
    if (!pPoint || pPoint->m_nJoint < 0 || !pBody->GetAnimJoint(static_cast<unsigned>(pPoint->m_nJoint))) {
        return false;
    }
    kmMat4 joint;
    // A failure here leaves the record as it was, with the world matrix and camera of its last
    // successful placement.
    if (!pBody->CalculateAttachPoint(ePoint, body, joint)) {
        return false;
    }
    kmMat4Multiply(&record.m_matWorld, &body.m_matWorld, &joint);
    CopyCamera(record);
    return true;
}

// The players-shown setting of the settings page.
int PlayersShown()
{
    CInterface* pInterface = gm::GetInterface();
    CSystemPage* pSystem = pInterface ? pInterface->GetSystemPage() : nullptr;
    // 15 players are shown while the settings page does not exist.
    return pSystem ? pSystem->GetShowPlayerNum() : 15;
}

}  // namespace

// ---- Weapon geometry ----

int CPlayer::FindGemGlowKind(const CGoods* pItem)
{
    // The order is a priority: later entries override earlier ones, so a kind found in property
    // 230 beats one from any other socket.
    static const int kSockets[9] = {231, 232, 233, 234, 235, 236, 237, 238, 230};
    const zConfigTable* pGoods = GetGoodsTable();
    // The scan is cached under the table's serial and the nine socket values; a change in either
    // one forces a new scan. A missing table counts as serial 0.
    const uint64_t nSerial = pGoods ? pGoods->serial() : 0;
    bool bSame = nSerial == m_nGlowTableSerial;
    uint32_t dwSockets[9];
    for (int i = 0; i < 9; ++i) {
        // The loop runs through all nine even after a mismatch, since the full set is stored as
        // the new cache key below.
        dwSockets[i] = pItem->getEGP(kSockets[i]);
        bSame = bSame && dwSockets[i] == m_dwGlowSockets[i];
    }
    if (bSame) {
        return m_nGlowFound;
    }
    // The last socket whose gem names a kind wins.
    int nKind = -1;
    static const char* const kKinds[4] = {"huoyanjingshi", "leitingjingshi", "bingshuangjingshi", "andujingshi"};
    for (int i = 0; i < 9 && pGoods; ++i) {
        const char* pszGem = pGoods->cellindex("index", static_cast<int>(dwSockets[i]));
        for (int k = 0; k < 4; ++k) {
            if (std::strstr(pszGem, kKinds[k])) {
                nKind = k;
                // Leaves only the inner loop, so later sockets can still replace the kind. Kind 0
                // in socket 231 and kind 2 in socket 238 give 2.
                break;
            }
        }
    }
    std::memcpy(m_dwGlowSockets, dwSockets, sizeof(dwSockets));
    m_nGlowTableSerial = nSerial;
    // A result of -1 is cached too, so a weapon without a glowing gem is not rescanned each frame.
    m_nGlowFound = nKind;
    return nKind;
}

void CPlayer::ShowWeaponGroups(vx::model::Model* pWeapon, const CGoods* pItem, int nUpgrade)
{
    pWeapon->ShowGroup(false, 0, 0);
    // Without an item only the plain group is shown and m_nGemGlowKind is left alone, which is why
    // callers set it to -1 beforehand.
    if (!pItem) {
        pWeapon->ShowGroup(true, 0, 0, 0, 0);
        return;
    }
    m_nGemGlowKind = FindGemGlowKind(pItem);
    // Whole-number division puts ten upgrade levels in one look: 0 to 9 give 0, 37 gives 3.
    pWeapon->ShowGroup(true, 0, pItem->getEGP(7), static_cast<uint32_t>(nUpgrade / 10), 0);
    if (m_nGemGlowKind != -1) {
        pWeapon->ShowGroup(true, 1, 0, static_cast<uint32_t>(m_nGemGlowKind), 0);
    } else {
        // Group 1 carries the gem glow and is switched off explicitly when no gem names a kind.
        pWeapon->ShowGroup(false, 1, 0, 0, 0);
    }
}

CGoods* CPlayer::GetWeapon(bool bCurrent) const
{
    if (bCurrent) {
        return GetGoodsInEquip(1);
    }
    const std::string& strOld = GetEquipBeforeLastChange(1);
    // The old weapon is kept by ID, not by pointer, so it is looked up again on each call; an
    // empty ID means the slot was empty.
    return strOld.empty() ? nullptr : GetGoodsByID(strOld.c_str());
}

// Prepares mesh and texture for the look the weapon has at nLevel. The groups must be chosen
// first, because the two loads work on the current selection. While GetChangeGroup or GetIsMining
// holds, or with no weapon item worn, it stops before loading.
void CPlayer::LoadWeaponModel(int nLevel)
{
    vx::model::Model* pWeapon = ModelOf(GetWeaponModelID());
    if (!pWeapon) {
        return;
    }
    pWeapon->ShowGroup(true, 0, 0);
    if (GetChangeGroup() || GetIsMining()) {
        return;
    }
    m_nGemGlowKind = -1;
    if (CGoods* pItem = GetWeapon(true)) {
        ShowWeaponGroups(pWeapon, pItem, nLevel);
        pWeapon->LoadCurGroupMesh();
        pWeapon->LoadCurGroupTexture();
    }
}

// ---- Scene drawing ----

void CPlayer::Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    // Stays 0 when a check below ends the call, and becomes 1000 only once a body model has been
    // found.
    m_nFaceNum = 0;
    if (!CheckVisible()) {
        return;
    }
    CPlayer* pMain = GetMainPlayer();
    // During a talk in the main loop only the main player is drawn.
    if (this != pMain && gm::getTalkState() != 0 && gm::GetGameState() == E_MAINLOOP) {
        return;
    }
    // Comes before the frustum test, so a running skill is still displayed while its caster is out
    // of view.
    if (m_pCurSkill && IsSkillRunning()) {
        m_pCurSkill->Display(pCamera, pFrustum);
    }
    if (!IsInFrustum()) {
        return;
    }
    // The count is shared by all players and includes the main player, who is never dropped by the
    // limit. With a limit of 15, another player who raises it to 16 is skipped.
    ++CGameObject::m_scenePlayerNum;
    if (this != pMain && CGameObject::m_scenePlayerNum > PlayersShown()) {
        return;
    }
    CShape::Display(pCamera, pFrustum);
    vx::model::Model* pBody = ModelOf(GetModelID());
    if (!pBody) {
        return;
    }
    if (GetChangeGroup()) {
        pBody->ShowGroup(true, 0, 0);
    } else {
        pBody->ShowGroup(false, 0, 0);
        pBody->ShowGroup(true, 0, static_cast<uint32_t>(GetShoulderGroup()), 0, 0);
        pBody->ShowGroup(true, 1, static_cast<uint32_t>(GetClothesGroup()), 0, 0);
    }
    m_nFaceNum = 1000;
    m_strHeadFace.clear();

    const uint32_t dwNow = vx::time::GetCurTime();
    // The unsigned difference stays correct when the clock wraps past its maximum.
    const bool bHurt = dwNow - m_dwLastHurt < kHurtLength;
    uint32_t dwColor = GetModelColor();
    if (m_dwBlinkStart != 0 && dwNow - m_dwBlinkStart < m_dwBlinkLength) {
        // A period of 0 would make the modulo below divide by zero.
        const uint32_t dwPeriod = m_dwBlinkPeriod != 0 ? m_dwBlinkPeriod : 1;
        // The first half of each double period shows the blink colour: with period 100, offsets 0
        // to 99 blink, 100 to 199 look normal, and 200 blinks again.
        if ((dwNow - m_dwBlinkStart) % (2 * dwPeriod) < dwPeriod) {
            dwColor = SwapRedBlue(m_dwBlinkColor);
        }
    } else {
        // A start of 0 marks that no blink is running. The hurt red sits in this branch, so a
        // running blink takes precedence over it on the body.
        m_dwBlinkStart = 0;
        if (bHurt) {
            dwColor = kRed;
        }
    }
    pBody->Calculate(0, dwColor, m_animBody, reinterpret_cast<uintptr_t>(this));

    if (IsGeneralBody()) {
        RenderGeneralWeaponSpecial(pCamera, m_animSceneWeapon);
        return;
    }
    if (GetIsMining()) {
        RenderWeapon(pCamera, m_animSceneWeapon, static_cast<vx::model::ATTACHPOINT>(attach_point_hand_right_inverthold),
                     GetModelColor(), false, true, -1);
        return;
    }
    // Weapons follow the hurt red but not the blink colour.
    const uint32_t dwWeaponColor = bHurt ? kRed : GetModelColor();
    // Occupation 3 holds the same weapon in both hands; the left one has its own record so that
    // each hand keeps its own matrix and time.
    if (GetOcupation() == 3) {
        RenderWeapon(pCamera, m_animOffHand, static_cast<vx::model::ATTACHPOINT>(attach_point_hand_left_hold),
                     dwWeaponColor, false, true, -1);
    }
    RenderWeapon(pCamera, m_animSceneWeapon, static_cast<vx::model::ATTACHPOINT>(attach_point_hand_right_hold),
                 dwWeaponColor, false, true, -1);
}

// A negative nModel selects the player's own weapon model. With bRender false the weapon is
// calculated but not rendered here.
void CPlayer::RenderWeapon(CMainCamera* /*pCamera*/, vx::model::tagAnimInfo& record, vx::model::ATTACHPOINT ePoint,
                           uint32_t dwColor, bool bRender, bool bFollow, int nModel)
{
    vx::model::Model* pBody = ModelOf(GetModelID());
    const uint32_t dwWeapon = nModel >= 0 ? static_cast<uint32_t>(nModel) : GetWeaponModelID();
    vx::model::Model* pWeapon = pBody ? ModelOf(dwWeapon) : nullptr;
    if (!pWeapon || !PlaceOnAttachPoint(pBody, ePoint, m_animBody, record)) {
        return;
    }
    if (bFollow) {
        if (const auto* pDesc = pWeapon->GetAnimDesc(0)) {
            // Equal lengths let the weapon copy the body's time and loop count, which keeps both
            // in step; otherwise it advances by itself. The length compared is the one stored in
            // the record, which StepAnimation fills.
            if (record.m_nCurAnimLength == m_animBody.m_nCurAnimLength) {
                record.m_nLoopCount = m_animBody.m_nLoopCount;
                record.m_nCurTime = m_animBody.m_nCurTime;
            } else {
                StepAnimation(record, *pDesc);
            }
        }
    }
    m_nGemGlowKind = -1;
    if (GetChangeGroup() || GetIsMining()) {
        pWeapon->ShowGroup(true, 0, 0);
    } else {
        // A page drawing the main player's copy shows the main player's weapon.
        const CPlayer* pFrom = this;
        CPlayer* pMain = GetMainPlayer();
        if (g_renderForPage && pMain && pMain->GetID() == GetID()) {
            pFrom = pMain;
        }
        const CGoods* pItem = pFrom->GetGoodsInEquip(1);
        // While m_bChangeWeaponLevel is set, m_nXuLiWeaponLevel replaces the item's own level, so
        // the look can change without touching the item.
        const int nUpgrade = m_bChangeWeaponLevel ? m_nXuLiWeaponLevel : pItem ? static_cast<int>(pItem->getEGP(3)) : 0;
        ShowWeaponGroups(pWeapon, pItem, nUpgrade);
    }
    pWeapon->Calculate(0, dwColor, record, reinterpret_cast<uintptr_t>(&record));
    if (bRender) {
        RenderNow(pWeapon);
    }
}

void CPlayer::RenderGeneralWeaponSpecial(CMainCamera* /*pCamera*/, vx::model::tagAnimInfo& record)
{
    CPlayer* pMain = GetMainPlayer();
    CInterface* pInterface = gm::GetInterface();
    CMilitaryOfficerMainPage* pPage = pInterface ? pInterface->GetMilitaryOfficerMainPage() : nullptr;
    const zConfigTable* pTable = GetGeneralTable();
    const int nGeneral = pMain ? pMain->getCurrentFightGeneralID() : 0;
    if (!pPage || !pTable || nGeneral == 0) {
        return;
    }
    bool bListed = false;
    for (const CMilitaryOfficerMainPage::GENERALHAVELIST& r : pPage->rosterList) {
        bListed = bListed || r.id == static_cast<uint32_t>(nGeneral);
    }
    vx::model::Model* pBody = ModelOf(GetModelID());
    if (!bListed || !pBody) {
        return;
    }
    const struct {
        int nPoint;
        const char* pszModel;
        const char* pszGroup;
    } kHands[2] = {{attach_point_hand_left_hold, "attachpointhandlefthold", "leftgroup"},
                   {attach_point_hand_right_hold, "attachpointhandrighthold", "rightgroup"}};
    const uint32_t nRow = static_cast<uint32_t>(nGeneral);
    for (const auto& hand : kHands) {
        vx::model::Model* pWeapon = ModelOf(pTable->cellToUInt32(nRow, hand.pszModel));
        if (!pWeapon ||
            !PlaceOnAttachPoint(pBody, static_cast<vx::model::ATTACHPOINT>(hand.nPoint), m_animBody, record)) {
            continue;
        }
        pWeapon->ShowGroup(true, 0, pTable->cellToUInt32(nRow, hand.pszGroup));
        pWeapon->Calculate(0, 0xFFFFFFFFu, record, reinterpret_cast<uintptr_t>(&record));
        RenderNow(pWeapon);
    }
}

void CPlayer::RenderWing(vx::model::tagAnimInfo& body, vx::model::tagAnimInfo* pRecord)
{
    const int nWing = m_wing.curWing;
    vx::model::Model* pBody = nWing > 0 ? ModelOf(GetModelID()) : nullptr;
    const zConfigTable* pWingTable = GetWingTable();
    if (!pBody || !pWingTable) {
        return;
    }
    const uint32_t nRow = g_renderForPage ? 2u : static_cast<uint32_t>(nWing);
    vx::model::Model* pWing = ModelOf(pWingTable->cellToUInt32(nRow, "MODELID"));
    vx::model::tagAnimInfo& record = pRecord ? *pRecord : m_animWingRecord;
    if (!pWing || !PlaceOnAttachPoint(pBody, static_cast<vx::model::ATTACHPOINT>(attach_point_back_grip0), body,
                                      record)) {
        return;
    }
    uint32_t nLevel = 0, nElement = 0;
    if (const zConfigTable* pHorcrux = GetHorcruxTable()) {
        // Row key: step 2 and level 5 give 2 * 1000 + 5 + 1000 = 3005. Without the table both
        // group numbers stay 0.
        const uint32_t nKey = static_cast<uint32_t>(m_wing.curStep * 1000 + m_wing.curLevel + 1000);
        nLevel = pHorcrux->cellToUInt32(nKey, "WINGGROUPID");
        nElement = pHorcrux->cellToUInt32(nKey, "WINGGROUPLEVEL");
    }
    pWing->ShowGroup(true, nLevel, nElement);
    // If the action is not found, the wing is still drawn, at the time its record already holds.
    if (const auto* pDesc = pWing->FindAnimDesc(pWingTable->cell(static_cast<uint32_t>(nWing), "ACTION"))) {
        StepAnimation(record, *pDesc);
    }
    pWing->Calculate(0, 0xFFFFFFFFu, record, reinterpret_cast<uintptr_t>(&record));
    RenderNow(pWing);
}

// ---- Page drawing ----

void CPlayer::DisplayForRoleWindow(vx::model::tagAnimInfo& body, float x, float y, float z, float fScale,
                                   float fAngle, const char* pszAction, float fSpeed, vx::model::tagAnimInfo* pWeapon,
                                   vx::model::tagAnimInfo* /*pUnused*/)
{
    // Right after an equipment change the equipment before it is shown.
    const bool bChangeGroup = GetChangeGroup();
    // A change at 10000 shows the old equipment up to 10499 and the new from 10500 on.
    const bool bCurrent = bChangeGroup || vx::time::GetCurTime() - GetEquipChangeTime() >= kRoleWindowOldEquip;
    const char* pszClothes = GetClothes(bCurrent);
    const char* pszShoulder = GetShoulder(bCurrent);
    const CGoods* pClothes = pszClothes && *pszClothes ? GetGoodsByID(pszClothes) : nullptr;
    const CGoods* pShoulder = pszShoulder && *pszShoulder ? GetGoodsByID(pszShoulder) : nullptr;
    const CGoods* pItem = GetWeapon(bCurrent);
    const uint32_t nClothes = pClothes ? pClothes->getEGP(7) : 1;
    const uint32_t nShoulder = pShoulder ? pShoulder->getEGP(7) : 1;
    uint32_t dwWeapon = 0;
    // With a change group the weapon ID stays 0, so the method ends after drawing the body.
    if (!bChangeGroup) {
        dwWeapon = pItem ? pItem->getEGP(6) : OccupationWeapon(GetOcupation());
    }

    vx::model::Model* pBody = ModelOf(GetModelID());
    if (!pBody) {
        return;
    }
    CopyCamera(body);
    kmMat4 scale, turn, tilt, move, tmp;
    vx::math::MathMatrixScaling(&scale, fScale, fScale, fScale);
    vx::math::MathMatrixRotationY(&turn, fAngle);
    vx::math::MathMatrixRotationX(&tilt, 0.15707962f);
    kmMat4Translation(&move, x, y, z);
    // The products apply from right to left: scale, turn about Y, tilt of about 9 degrees about X,
    // then move. Moving last keeps x, y and z free of scale and rotation.
    kmMat4Multiply(&tmp, &turn, &scale);
    kmMat4Multiply(&body.m_matWorld, &tilt, &tmp);
    kmMat4Multiply(&tmp, &move, &body.m_matWorld);
    body.m_matWorld = tmp;
    if (const auto* pDesc = pszAction ? pBody->FindAnimDesc(pszAction) : nullptr) {
        StepAnimation(body, *pDesc, fSpeed > 0.0f ? fSpeed : 1.0f);
    }
    pBody->ShowGroup(false, 0, 0);
    pBody->ShowGroup(true, 0, nShoulder, 0, 0);
    pBody->ShowGroup(true, 1, nClothes, 0, 0);
    pBody->Calculate(0, GetModelColor(), body, reinterpret_cast<uintptr_t>(&body));
    RenderNow(pBody);

    vx::model::Model* pWeaponModel = ModelOf(dwWeapon);
    if (!pWeaponModel) {
        return;
    }
    vx::model::tagAnimInfo& record = pWeapon ? *pWeapon : m_animPageWeapon;
    const int nPoints[2] = {attach_point_hand_left_hold, attach_point_hand_right_hold};
    // Occupation 3 starts at the left hand and draws both; the others start at index 1, the right
    // hand.
    for (int i = GetOcupation() == 3 ? 0 : 1; i < 2; ++i) {
        if (!PlaceOnAttachPoint(pBody, static_cast<vx::model::ATTACHPOINT>(nPoints[i]), body, record)) {
            continue;
        }
        if (const auto* pDesc = pWeaponModel->GetAnimDesc(0)) {
            StepAnimation(record, *pDesc);
        }
        m_nGemGlowKind = -1;
        if (GetIsMining()) {
            pWeaponModel->ShowGroup(true, 0, 0);
        } else {
            const int nUpgrade =
                m_bChangeWeaponLevel ? m_nXuLiWeaponLevel : pItem ? static_cast<int>(pItem->getEGP(3)) : 0;
            ShowWeaponGroups(pWeaponModel, pItem, nUpgrade);
        }
        pWeaponModel->Calculate(0, GetModelColor(), record, reinterpret_cast<uintptr_t>(&record));
        RenderNow(pWeaponModel);
    }
}
