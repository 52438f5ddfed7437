// Shared rules of the elf attribute, feeding, star-up and catalogue pages.

#include "interface/growth/ElvesCareRules.h"


#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/equipment/EquipInheritPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/ElvesMianPage.h"
#include "scene/Player.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"

namespace elvescare {

// The index is shared: IntField covers 0 to 9, FloatField 10 and 11, CalculateAttributes picks its
// formula by it and MainAttribute searches in this order. Moving an entry means changing all four.
const AttributeColumn kAttributeColumns[12] = {
    {"HP", 77111},         {"MP", 77112},   {"attack", 77113}, {"defense", 77114},
    {"HP_recover", 77119}, {"MP_recover", 77120}, {"crit", 77117},   {"duck", 77116},
    {"kangbaoji", 77118},  {"hit", 77115},  {"baojiadd", 77121}, {"baojidef", 77122},
};

// Returns the caller's buffer so that the first character can be tested in the same expression. A
// negative format result empties the buffer, whatever was written to it before.
const char* ColumnName(char* pszOut, size_t nSize, int nTextID, int nValue)
{
    if (vx::format::Format(pszOut, nSize, vx::language::GetStringByID(nTextID), nValue) < 0) {
        pszOut[0] = '\0';
    }
    return pszOut;
}

float GrowthFloat(uint32_t dwQuality, int nTextID, int nValue)
{
    const zConfigTable* pUp = GetSpriteupNewTable();
    char sz[256];
    // The name is built only when the table exists, and an empty name ends here instead of being
    // looked up as a column.
    if (!pUp || !ColumnName(sz, sizeof(sz), nTextID, nValue)[0]) {
        return 0.0f;
    }
    return pUp->cellToFloat(dwQuality, sz);
}

int32_t GrowthInt(uint32_t dwQuality, int nTextID, int nValue)
{
    const zConfigTable* pUp = GetSpriteupNewTable();
    char sz[256];
    if (!pUp || !ColumnName(sz, sizeof(sz), nTextID, nValue)[0]) {
        return 0;
    }
    return pUp->cellToInt32(dwQuality, sz);
}

float StarFactor(uint32_t dwQuality, uint32_t dwStar)
{
    // For quality 3 and star 2 the number 2 goes into text 10539, and the resulting column is read
    // in row 3.
    return GrowthFloat(dwQuality, 10539, static_cast<int>(dwStar));
}

float LevelFactor(uint32_t dwQuality, uint32_t dwLevel)
{
    return GrowthFloat(dwQuality, 10540, static_cast<int>(dwLevel));
}

int ToInt(float f)
{
    // NaN is the only value unequal to itself. It has to be caught first: it fails both range
    // tests below and would reach the cast, which is undefined for it.
    if (!(f == f)) {
        return 0;
    }
    // 2147483520 is the largest float below 2^31; the next one, 2147483648, no longer fits an int.
    // So 3e9 becomes 2147483520.
    if (f >= 2147483520.0f) {
        return 2147483520;
    }
    if (f <= -2147483648.0f) {
        return -2147483647 - 1;
    }
    return static_cast<int>(f);
}

namespace {

// The record's value of attribute column k (floats as they are).
float* FloatField(CElvesMianPage::ELVESDATA& d, int k)
{
    return k == 10 ? &d.fBaoJiAdd : k == 11 ? &d.fBaoJiDef : nullptr;
}

int* IntField(CElvesMianPage::ELVESDATA& d, int k)
{
    // Same order as the first ten entries of kAttributeColumns, for example 6 is crit and 9 is
    // hit.
    int* const fields[10] = {&d.nHP,        &d.nMP,   &d.nAttack, &d.nDefense,    &d.nHPRecover,
                             &d.nMPRecover, &d.nCrit, &d.nDuck,   &d.nKangBaoJi, &d.nHit};
    return k >= 0 && k < 10 ? fields[k] : nullptr;
}

}  // namespace

void CalculateAttributes(CElvesMianPage::ELVESDATA& data, uint32_t dwLevel)
{
    const zConfigTable* pSprite = GetSpriteNewTable();
    if (!pSprite) {
        return;
    }
    const uint32_t dwQuality = static_cast<uint32_t>(data.nGrade);
    // The two factors are added, not multiplied. With star factor 0.5, level factor 1.5 and level
    // 10, a base of 100 gives 200 for HP and 210 for defense.
    const float f = StarFactor(dwQuality, data.dwStar) + LevelFactor(dwQuality, dwLevel);
    const float fLevel = static_cast<float>(dwLevel);
    for (int k = 0; k < 12; ++k) {
        const int32_t nBase = pSprite->cellToInt32(data.dwID, kAttributeColumns[k].pszColumn);
        // Without this skip a defense base of 0 would turn into the bare level, and MainAttribute
        // could take it for a real attribute.
        if (nBase == 0) {
            continue;
        }
        const float fScaled = f * static_cast<float>(nBase);
        // HP, MP, attack and the two recoveries scale; the others add the level.
        const bool bPlain = k <= 2 || k == 4 || k == 5;
        // The float fields also receive whole numbers, since ToInt cuts the fraction off first.
        if (float* pF = FloatField(data, k)) {
            *pF = static_cast<float>(ToInt(fLevel + fScaled));
        } else if (int* pI = IntField(data, k)) {
            *pI = bPlain ? ToInt(fScaled) : ToInt(fLevel + fScaled);
        }
    }
}

int MainAttribute(const CElvesMianPage::ELVESDATA& data, float* pValue)
{
    // The cast only serves the field helpers, which take a non-const record; nothing is written
    // through it.
    auto& d = const_cast<CElvesMianPage::ELVESDATA&>(data);
    for (int k = 0; k < 12; ++k) {
        const float f = FloatField(d, k) ? *FloatField(d, k) : static_cast<float>(*IntField(d, k));
        // Position decides, not size: with HP and MP at 0, attack 50 and crit 90, the answer is
        // index 2 with value 50.
        if (f != 0.0f) {
            if (pValue) {
                *pValue = f;
            }
            return k;
        }
    }
    if (pValue) {
        *pValue = 0.0f;
    }
    return -1;
}

uint32_t UnlockedSlots()
{
    CPlayer* pPlayer = gm::GetMainPlayer();
    if (!pPlayer) {
        return 0;
    }
    uint32_t n = 0;
    for (int i = 1; i <= 3; ++i) {
        char sz[256];
        // Each variable counts by itself, so 1 and 3 set without 2 gives 2. A name that could not
        // be built is skipped.
        if (ColumnName(sz, sizeof(sz), 10289, i)[0] && pPlayer->GetVarInt(sz) == 1) {
            ++n;
        }
    }
    return n;
}

uint32_t DeployedElves()
{
    CInterface* pPages = gm::GetInterface();
    CElvesMianPage* pMain = pPages ? pPages->GetElvesMianPage() : nullptr;
    uint32_t n = 0;
    if (pMain) {
        for (const auto& entry : pMain->GetElvesMap()) {
            n += entry.second.bFlag ? 1u : 0u;
        }
    }
    return n;
}

const CElvesMianPage::ELVESDATA* HeldElf(uint32_t dwID)
{
    CInterface* pPages = gm::GetInterface();
    CElvesMianPage* pMain = pPages ? pPages->GetElvesMianPage() : nullptr;
    return pMain ? pMain->GetElvesData(dwID) : nullptr;
}

namespace {

CElvesMianPage* MainPage() { return pages::Get(&CInterface::GetElvesMianPage); }

}  // namespace

int SpiritExtracting()
{
    CElvesMianPage* pMain = MainPage();
    return pMain ? pMain->SpiritExtracting() : 0;
}

int GetElvesExtractingInformation(int& nKind, int& nPrice)
{
    CElvesMianPage* pMain = MainPage();
    // Without the main page nKind and nPrice stay as the caller passed them, so they need a value
    // beforehand.
    return pMain ? pMain->GetElvesExtractingInformation(nKind, nPrice) : 0;
}

void BackToMainPage()
{
    CElvesMianPage* pMain = MainPage();
    if (pMain && pMain->IsVisible()) {
        pMain->SpiritSort();
        pMain->BeginPopup();
    }
}

uint32_t BlinkAlpha()
{
    CInterface* pPages = gm::GetInterface();
    CEquipInheritPage* pInherit = pPages ? pPages->GetEquipInheritPage() : nullptr;
    // Without the inherit page the texts stay fully opaque. The clamp comes before the conversion
    // because a negative number would become a huge unsigned one.
    const int n = pInherit ? pInherit->CalculateAffa() : 255;
    return static_cast<uint32_t>(n < 0 ? 0 : n > 255 ? 255 : n);
}

}  // namespace elvescare
