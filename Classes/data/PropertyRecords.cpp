/*
 * Holds three fixed arrays of level records that LoadPropertyRecords fills from config tables and
 * the getters read. Levels and skills count from 1 while slots count from 0, so loaders and
 * getters must apply the same shift. The getters hand out pointers into the arrays: these stay
 * valid for the whole run, and another load changes the values behind them in place.
 */
#include "data/PropertyRecords.h"

#include <cstdio>

#include "data/zConfigDB.h"
#include "vxMath/vxMath.h"

tagPlayerBaseProperty m_playerAttribute[kMaxPlayerLevel];
tagSpiritSkillInfo g_spiritSkillInfos[kMaxSpiritSkillLevel];
// Grouped by skill: all levels of skill 1 come first, then those of skill 2, and so on.
tagSkillUpgrageProperty m_skillUpgrageProperty[kMaxUpgradeSkill * kMaxSkillLevel];

// Never null. The top level and anything out of range, including 0 and negatives, get the last
// record.
tagPlayerBaseProperty* GetPlayerBaseProperty(int nLevel)
{
    if (nLevel >= 1 && nLevel < kMaxPlayerLevel) {
        return &m_playerAttribute[nLevel - 1];
    }
    return &m_playerAttribute[kMaxPlayerLevel - 1];
}

// Out-of-range levels, low ones too, get the last record here as well.
tagSpiritSkillInfo* GetSpiritSkillInfo(int nLevel)
{
    if (nLevel >= 1 && nLevel <= kMaxSpiritSkillLevel) {
        return &g_spiritSkillInfos[nLevel - 1];
    }
    return &g_spiritSkillInfos[kMaxSpiritSkillLevel - 1];
}

// Unlike the two getters above, returns null when skill or level is out of range, so callers must
// check. Skill 2, level 3 lands in slot kMaxSkillLevel + 2.
tagSkillUpgrageProperty* GetSkillUpgrageProperty(int nSkill, int nLevel)
{
    if (nSkill < 1 || nSkill > kMaxUpgradeSkill || nLevel < 1 || nLevel > kMaxSkillLevel) {
        return nullptr;
    }
    return &m_skillUpgrageProperty[(nSkill - 1) * kMaxSkillLevel + (nLevel - 1)];
}

namespace {

void LoadPlayerLevels(const zConfigTable& t)
{
    for (uint32_t level = 1; level <= kMaxPlayerLevel; ++level) {
        // A level without a row keeps what its slot held before, which on a repeated load means
        // the earlier values.
        if (!t.row(level)) {
            continue;
        }
        tagPlayerBaseProperty& p = m_playerAttribute[level - 1];
        p.m_attack = t.cellToUInt32(level, "ATTACK");
        p.m_defense = t.cellToUInt32(level, "DEFENSE");
        p.m_hp = t.cellToUInt32(level, "HP");
        p.m_mp = t.cellToUInt32(level, "MP");
        p.m_hprecover = t.cellToInt32(level, "HPRECOVER");
        p.m_mprecover = t.cellToInt32(level, "MPRECOVER");
        p.m_baoji = t.cellToInt32(level, "BAOJI");
        p.m_kangbaoji = t.cellToInt32(level, "KANGSHANBI");
        p.m_sanbi = t.cellToInt32(level, "SHANBI");
        p.m_anger = t.cellToInt32(level, "ANGER");
        p.m_hit = t.cellToInt32(level, "HIT");
        // Read as integers and then converted, so these two floats hold whole numbers only.
        p.m_baojihurt = static_cast<float>(t.cellToInt32(level, "BAOJIADD"));
        p.m_baojidef = static_cast<float>(t.cellToInt32(level, "BAOJIDEF"));
        p.m_sanbixishu = t.cellToFloat(level, "BaseValue");
        p.m_HardStraight = t.cellToInt32(level, "HARDSTRAIGHTVALU");
    }
}

// There is no row check here, unlike the player levels: every slot is overwritten with whatever
// the cell readers return. The stored level comes from the table, not from the loop counter.
void LoadSpiritLevels(const zConfigTable& t)
{
    for (uint32_t level = 1; level <= kMaxSpiritSkillLevel; ++level) {
        tagSpiritSkillInfo& s = g_spiritSkillInfos[level - 1];
        s.iSpiritLevel = t.cellToInt32(level, "SPIRIT_LEVEL");
        s.fHpAddRate = t.cellToFloat(level, "HP_ADD_RATE");
        s.fHpAddScale = t.cellToFloat(level, "HP_ADD_SCALE");
        s.fMpAddRate = t.cellToFloat(level, "MP_ADD_RATE");
        s.fMpAddScale = t.cellToFloat(level, "MP_ADD_SCALE");
        s.fPfSubRate = t.cellToFloat(level, "PF_SUB_RATE");
        s.fPfSubScale = t.cellToFloat(level, "PF_SUB_SCALE");
        s.fPfSubTime = t.cellToFloat(level, "PF_SUB_TIME");
        s.fPgSubRate = t.cellToFloat(level, "GJ_SUB_RATE");
        s.fPgSubScale = t.cellToFloat(level, "GJ_SUB_SCALE");
        s.fPgSubTime = t.cellToFloat(level, "GJ_SUB_TIME");
        s.fJtRate = t.cellToFloat(level, "JT_RATE");
        s.fJtDistance = t.cellToFloat(level, "JT_DISTANCE");
        s.fHpSubRate = t.cellToFloat(level, "HP_SUB_RATE");
        s.fHpSubScale = t.cellToFloat(level, "HP_SUB_SCALE");
        s.fHpSubTime = t.cellToFloat(level, "HP_SUB_TIME");
        s.fMpSubRate = t.cellToFloat(level, "MP_SUB_RATE");
        s.fMpSubScale = t.cellToFloat(level, "MP_SUB_SCALE");
        s.fMpSubTime = t.cellToFloat(level, "MP_SUB_TIME");
    }
}

// The table has one row per level and four columns per skill, named like "7_power". Resolving the
// column numbers first spares a name lookup for each of the 70,000 cells.
void LoadSkillPowers(const zConfigTable& t)
{
    // 17,500 records of four cells each: every column and row is looked up once.
    struct Columns {
        int power, powervalue, hp, hs;
    };
    Columns columns[kMaxUpgradeSkill];
    // Large enough for any int: 11 characters, plus 11 for "_powervalue" and the terminator, make
    // 23. The buffer is reused by each lookup.
    char name[32];
    const auto column = [&](int skill, const char* suffix) {
        std::snprintf(name, sizeof(name), "%d_%s", skill, suffix);
        return t.findColumn(name);
    };
    for (int skill = 1; skill <= kMaxUpgradeSkill; ++skill) {
        columns[skill - 1] = {column(skill, "power"), column(skill, "powervalue"), column(skill, "hp"),
                              column(skill, "hs")};
    }
    for (uint32_t level = 1; level <= kMaxSkillLevel; ++level) {
        // Neither the row nor the column numbers are checked in this function; they go to entry as
        // found, and the record is written in every case.
        const zConfigTable::Row* row = t.findRow(level);
        for (int skill = 1; skill <= kMaxUpgradeSkill; ++skill) {
            const Columns& c = columns[skill - 1];
            // Must stay the same formula as in GetSkillUpgrageProperty, or the getter would return
            // another skill's or level's record.
            tagSkillUpgrageProperty& r = m_skillUpgrageProperty[(skill - 1) * kMaxSkillLevel + (level - 1)];
            r.power = vx::math::str2uint32(zConfigTable::entry(row, c.power));
            r.powervalue = vx::math::str2float(zConfigTable::entry(row, c.powervalue));
            r.hp = vx::math::str2int32(zConfigTable::entry(row, c.hp));
            r.hardStraight = vx::math::str2int32(zConfigTable::entry(row, c.hs));
        }
    }
}

}  // namespace

// The three loads are independent. A table that is not available leaves its array as it was, so
// the config tables have to be loaded before this runs.
void LoadPropertyRecords()
{
    if (const zConfigTable* t = GetPlayerAttributeTable()) {
        LoadPlayerLevels(*t);
    }
    if (const zConfigTable* t = GetSpiritSkillInfoTable()) {
        LoadSpiritLevels(*t);
    }
    if (const zConfigTable* t = GetSkillUpGradeParamTable()) {
        LoadSkillPowers(*t);
    }
}
