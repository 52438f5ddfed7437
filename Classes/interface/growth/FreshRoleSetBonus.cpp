// The whole-set equipment bonus: tiers of the equipment upgrade and star
// level tables, read once into the role page, and the look-up of the tier a
// level reaches that the main player's final properties apply.

#include <cstdint>
#include <cstdio>
#include <iterator>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include <map>

namespace {

using Tier = CFreshRoleAttributePage::tagAllEquipUpgradeOrStarAddPro;
using Addition = CFreshRoleAttributePage::tagAllEquipUpgradeOrStarAddProDetal;

// Ties a flat-value column and its optional percentage column to the role property that both of
// them raise.
struct Column {
    const char* value;
    const char* percent;  // null: the value only, no percentage
    int property;
};
// Recovery rows have no percentage column: they add their value only.
const Column kColumns[12] = {
    {"attack", "attack_per", EGP_BASEATTACKADD},
    {"deffence", "deffence_per", EGP_BASEDEFENSEADD},
    {"hp", "hp_per", EGP_BASEHP},
    {"mp", "mp_per", EGP_BASEMP},
    {"hprecover", nullptr, EGP_BASE_HPRECOVER},
    {"mprecover", nullptr, EGP_BASE_MPRECOVER},
    {"baoji", "baoji_per", EGP_BASECRITICAL},
    {"sanbi", "sanbi_per", EGP_BASEDODGE},
    {"hit", "hit_per", EGP_BASEHIT},
    {"kangbaoji", "kangbaoji_per", EGP_BASECRITICAL_DEF},
    {"baojiadd", "baojiadd_per", EGP_BASECRITICAL_HURT},
    {"baojidef", "baojidef_per", EGP_BASECRITICAL_HURT_DEF},
};

// Tiers of one table keyed by the level column; rows below level 1 are none.
void LoadTiers(const zConfigTable* pTable, const char* pszLevelColumn, std::map<int, Tier>& tiers)
{
    if (!pTable) {
        return;
    }
    // The level is read by the row's own key but the other cells by the level itself, so the table
    // has to key its rows by level.
    for (const auto& row : pTable->rows()) {
        const int nLevel = pTable->cellToInt32(row.first.c_str(), pszLevelColumn);
        if (nLevel < 1) {
            continue;
        }
        const uint32_t dwKey = static_cast<uint32_t>(nLevel);
        Tier tier;
        tier.nLevel = nLevel;
        tier.nLevelLimit = pTable->cellToInt32(dwKey, "levellimit");
        for (const Column& c : kColumns) {
            const int nValue = pTable->cellToInt32(dwKey, c.value);
            const int nRaw = c.percent ? pTable->cellToInt32(dwKey, c.percent) : 0;
            // Percentages are stored with 100 as no change, so 115 becomes 15. A column with 100
            // and value 0 adds nothing and is left out of the tier.
            if (nRaw > 100 || nValue >= 1) {
                Addition a;
                a.nProperty = c.property;
                a.nValue = nValue;
                a.nPercent = c.percent ? nRaw - 100 : 0;
                tier.vAdditions.push_back(a);
            }
        }
        // A second row of the same level is dropped, because emplace keeps the first one.
        tiers.emplace(nLevel, std::move(tier));
    }
}

}  // namespace

void CFreshRoleAttributePage::LoadAllEquipUpgradeOrStarAddProTable()
{
    // Emptied first because emplace would not overwrite old tiers. A missing table leaves its map
    // empty.
    m_mapUpgradeTiers.clear();
    m_mapStarTiers.clear();
    LoadTiers(GetExtraUpgradeTable(), "upgradelevel", m_mapUpgradeTiers);
    LoadTiers(GetExtraUpStarTable(), "upstar", m_mapStarTiers);
}

bool CFreshRoleAttributePage::GetAllEquipUpgradeAddProByLevel(int nLevel, tagAllEquipUpgradeOrStarAddPro& reached,
                                                              tagAllEquipUpgradeOrStarAddPro& next, bool& bReached)
{
    // Just the addition lists are reset. The level fields keep the caller's values unless a tier
    // is copied in below.
    reached.vAdditions.clear();
    next.vAdditions.clear();
    bReached = false;
    if (m_mapUpgradeTiers.empty()) {
        return true;
    }
    const CPlayer* pMain = gm::GetMainPlayer();
    const int nRoleLevel = pMain ? pMain->GetRoleLevel() : 0;
    // False means the role is below the first tier's level limit. Without a main player the role
    // counts as level 0.
    if (m_mapUpgradeTiers.begin()->second.nLevelLimit > nRoleLevel) {
        return false;
    }
    // The map runs upwards by level. With tiers 5, 10 and 15, level 12 gives reached 10 and next
    // 15, and level 20 gives reached 15 with next left empty.
    for (auto it = m_mapUpgradeTiers.begin(); it != m_mapUpgradeTiers.end(); ++it) {
        if (it->first <= nLevel) {
            reached = it->second;
            bReached = true;
            continue;
        }
        if (bReached) {
            next = it->second;
        } else {
            // Below the first tier, reached carries that tier as a goal while bReached stays
            // false: level 3 gives 5 and next 10.
            reached = it->second;
            auto after = std::next(it);
            if (after != m_mapUpgradeTiers.end()) {
                next = after->second;
            }
        }
        break;
    }
    return true;
}
