#pragma once
// Numbers read so often in combat that they are copied out of their tables once
// per load into fixed arrays: role base properties per level, spirit skill
// effects per level and skill powers per skill and level. The pointers handed
// out stay valid for the whole run; a later load overwrites them in place.

#include <cstdint>

struct tagPlayerBaseProperty {
    uint32_t m_attack = 0;
    uint32_t m_defense = 0;
    uint32_t m_hp = 0;
    uint32_t m_mp = 0;
    uint32_t m_hprecover = 0;
    uint32_t m_mprecover = 0;
    uint32_t m_baoji = 0;
    uint32_t m_kangbaoji = 0;
    uint32_t m_sanbi = 0;
    uint32_t m_anger = 0;
    uint32_t m_hit = 0;
    float m_baojihurt = 0.0f;
    float m_baojidef = 0.0f;
    float m_sanbixishu = 1.0f;
    uint32_t m_HardStraight = 1;
};

struct tagSpiritSkillInfo {
    int32_t iSpiritLevel = 0;
    float fHpAddRate = 0.0f;
    float fHpAddScale = 0.0f;
    float fMpAddRate = 0.0f;
    float fMpAddScale = 0.0f;
    float fPfSubRate = 0.0f;
    float fPfSubScale = 0.0f;
    float fPfSubTime = 0.0f;
    float fPgSubRate = 0.0f;
    float fPgSubScale = 0.0f;
    float fPgSubTime = 0.0f;
    float fJtRate = 0.0f;
    float fJtDistance = 0.0f;
    float fHpSubRate = 0.0f;
    float fHpSubScale = 0.0f;
    float fHpSubTime = 0.0f;
    float fMpSubRate = 0.0f;
    float fMpSubScale = 0.0f;
    float fMpSubTime = 0.0f;
};

struct tagSkillUpgrageProperty {
    uint32_t power = 0;
    float powervalue = 0.0f;
    int32_t hp = 0;
    int32_t hardStraight = 0;
};

constexpr int kMaxPlayerLevel = 100;
constexpr int kMaxSpiritSkillLevel = 10;
constexpr int kMaxUpgradeSkill = 350;
constexpr int kMaxSkillLevel = 50;

extern tagPlayerBaseProperty m_playerAttribute[kMaxPlayerLevel];
extern tagSpiritSkillInfo g_spiritSkillInfos[kMaxSpiritSkillLevel];
extern tagSkillUpgrageProperty m_skillUpgrageProperty[kMaxUpgradeSkill * kMaxSkillLevel];

// Levels 1 to 99 give their record; any other level the record of level 100.
tagPlayerBaseProperty* GetPlayerBaseProperty(int nLevel);
// Levels 1 to 10 give their record; any other level the record of level 10.
tagSpiritSkillInfo* GetSpiritSkillInfo(int nLevel);
// Skill 1 to 350 and level 1 to 50; null outside.
tagSkillUpgrageProperty* GetSkillUpgrageProperty(int nSkill, int nLevel);

// Fills the three arrays from "playerattribute", "spiritSkillInfo" and
// "skillupgrade", each only when its table is loaded.
void LoadPropertyRecords();
