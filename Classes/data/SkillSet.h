#pragma once
// Skill stage scripts from "data/skillset.xml": per skill id the timed stages
// of animations, sounds, camera shakes, moves, hits, effects, summons and
// script calls, and what must be loaded beforehand. A running skill copies the
// record of its id. Main thread only; records stay valid until the next Init.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

// Attach points a fixed effect can be bound to; unknown names give the last.
extern const char* const STRATTACH_POINT[23];

struct tagLuaEvent {
    int from = 0;
    std::string funname;
    bool done = false;
};

struct tagActionStage {
    int from = 0;
    float actionscale = 0.0f;
    int count = 1;
    bool done = false;
    std::string actionname;
};

struct tagSoundStage {
    int from = 0;
    bool done = false;
    std::string soundname;
};

struct tagShockCameraStage {
    int from = 0;
    float strength = 0.0f;
    int lasttime = 0;
    bool done = false;
};

struct tagMoveOffsetStage {
    int type = 0;
    int from = 0;
    float velx = 0.0f;
    float accx = 0.0f;
    float vely = 0.0f;
    float accy = 0.0f;
    float endX = 0.0f;
    bool done = false;
};

struct tagHurtStage {
    int from = 0;
    int to = 0;
};

struct tagFixEffectStage {
    int type = 0;
    int from = 0;
    int to = 0;
    int modelID = 0;
    float modelscale = 0.0f;
    std::string action;
    int actionNum = 0;
    float animscale = 0.0f;
    int moveTime = 0;
    float velx = 0.0f;
    float accx = 0.0f;
    int attachpoint = 22;
    int side = 0;
    float angle = 0.0f;
    float anglex = 0.0f;
    float xOffect = 0.0f;
    uint32_t runtime[2] = {0, 0};
    // Per-cast state of a running skill's copy.
    bool done = false;
    bool moved = false;
    uint32_t effectID = 0;
};

struct tagFlyEffectStage {
    int from = 0;
    int to = 0;
    int modelID = 0;
    float modelscale = 0.0f;
    std::string action;
    int actionNum = 0;
    float animscale = 0.0f;
    float xoffset = 0.0f;
    float yoffset = 0.0f;
    float zoffset = 0.0f;
    float velx = 0.0f;
    float accx = 0.0f;
    float anglex = 0.0f;
    float angley = 0.0f;
    int autoDel = 0;
    int autoDelLastTime = 0;
    uint32_t runtime[2] = {0, 0};
    // Per-cast state of a running skill's copy.
    bool done = false;
    uint32_t effectID = 0;
};

struct tagSceneEffectStage {
    int from = 0;
    int to = 0;
    int modelID = 0;
    float modelscale = 0.0f;
    float animscale = 0.0f;
    float xoffset = 0.0f;
    float yoffset = 0.0f;
    float angleY = 90.0f;
    float angleX = 0.0f;
    float rightmodify = 0.0f;
    float leftmodify = 0.0f;
    bool done = false;
};

struct tagSummonMonsterStage {
    int from = 0;
    int monsId = 0;
    int monsNum = 0;
    float maxLength = 0.0f;
    bool done = false;
};

struct tagLuaUpate {
    uint32_t beginTime = 0;
    uint32_t endTime = 0;
    uint32_t interval = 0;
    bool delay = false;
    std::string funcName;
    bool startUp = false;
    uint32_t runtime = 0;
};

struct tagSkillStagesInfo {
    int skilltime = 0;
    std::string functionname;
    int isXueLi = 0;
    std::vector<int> preloadskill;
    std::vector<int> preloadmodel;
    std::vector<int> precreatemonster;
    std::vector<tagLuaEvent> events;
    std::vector<tagActionStage> actionstages;
    std::vector<tagSoundStage> soundstages;
    std::vector<tagShockCameraStage> shockcamerastages;
    std::vector<tagMoveOffsetStage> moveoffsetstages;
    int isDynamicHurtStage = 0;
    int intervalTime = 2000;
    int attackMaxTimes = 16;
    std::vector<tagHurtStage> hurtstages;
    std::vector<tagFixEffectStage> fixeffectstages;
    std::vector<tagFlyEffectStage> flyeffectstages;
    std::vector<tagSceneEffectStage> sceneeffectstages;
    std::vector<tagLuaUpate> luaupdates;
    int isLimitMaxNum = 0;
    int maxNum = 10;
    std::vector<tagSummonMonsterStage> summonstages;
};

class CSkillSet {
public:
    static CSkillSet* GetInstance();

    // Empties the map and reads "data/skillset.xml"; always 1.
    int Init();
    // Parses the file into the map; 1 when it has a root element, else 0.
    int LoadFromFile(const char* pszPath);
    // The same over the file's bytes.
    int LoadFromMemory(const char* pData, size_t nLength);
    // The record of the skill id, or null.
    const tagSkillStagesInfo* GetSkillStagesInfo(int nSkillID) const;

    size_t size() const { return m_skills.size(); }

private:
    CSkillSet() = default;
    void ReadSkill(const char* pszFile, const tinyxml2::XMLElement* e);

    std::map<int, tagSkillStagesInfo> m_skills;
};
