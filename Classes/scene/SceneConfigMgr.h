/*
 * Defines the records that make up a scene and the manager that stores them. A SceneConfig keeps
 * its stages, rewards, drop names and costs in maps keyed by level, and its query methods search
 * the stages without changing anything. Those queries build on each other: getStages finds the
 * level, getStage checks the index, and findEntry looks for a monster in that stage. The pointers
 * they return lead into the record and last only as long as it does, which is until the manager is
 * reloaded or destroyed.
 */
#pragma once
// Configuration of every scene from data/sceneconfig.xml: per scene its pages'
// fields, bounds, map, script and music, and per difficulty level the entry
// cost, monster stages, rewards and droppable item names.

#include <map>
#include <string>
#include <vector>

#include "utility/ResourcePath.h"

// Serves as map key and also as an offset: AddDropTableNames adds the value to a language text id,
// so renumbering would select other texts.
enum ESCENELEVEL { ESCENELEVEL_EASY = 0, ESCENELEVEL_HARD = 1, ESCENELEVEL_DREAM = 2 };

// ENDB comes before ENDA, so walking a reward map visits FWIN, ENDB, ENDA, ENDS.
enum ESCENEREWARDT {
    ESCENEREWARDT_FWIN = 0,
    ESCENEREWARDT_ENDB = 1,
    ESCENEREWARDT_ENDA = 2,
    ESCENEREWARDT_ENDS = 3,
};

// Costs and limits of one level; attributes missing from the level element stay 0.
struct SeceneExpend {
    int VITexpend = 0;
    int allgold1 = 0;
    int allgold2 = 0;
    int frecover = 0;
    int failType = 0;
    int timeOut = 0;
    int npcObjectID = 0;
    int keyMonster = 0;
};

// One monster entry of a stage. The object id need not be unique within a stage; findEntry returns
// the first match.
struct MonsterCreate {
    unsigned objectid = 0;
    unsigned mindex = 0;
    float posx = 0.0f;
    float posy = 0.0f;
    std::string dropgoodsorigname;
    int goodsnumbermin = 0;
    int goodsnumbermax = 0;
    int dropgoodsodds = 0;
    unsigned sleeptime = 0;
    int ignoreonstage = 0;
    int iskeymonster = 0;
    bool sloweffect = false;
    bool expend = false;
};

struct MonsterStage {
    float startx = 0.0f;
    float endx = 0.0f;
    float transferx = 0.0f;
    // Filled for the Easy level only.
    int stagemaxmonster = 0;
    int stageTimeOut = 0;
    std::vector<MonsterCreate> monsters;
};

struct LotteryItem {
    int type = 0;  // 0 experience, 1 money, 2 gold, 3 goods
    std::string origname;
    int min = 0;
    int max = 0;
    // Copied from the enclosing lottery element: usemoney for MoneyLottery, usegold for
    // GoldLottery.
    int cost = 0;
};

struct SceneRewards {
    int TaskFinish = 0;
    std::string dropgoodsorigname;
    int ExpAdd = 0;
    int dropgoodsodds = 0;
    int goodsnumbermin = 0;
    int goodsnumbermax = 0;
    int Achiecement = 0;
    std::vector<LotteryItem> MoneyLottery;
    std::vector<LotteryItem> GoldLottery;
};

// Copying is disabled because Rewards holds owning raw pointers, and two copies would delete the
// same objects.
struct SceneConfig {
    SceneConfig() = default;
    ~SceneConfig();
    SceneConfig(const SceneConfig&) = delete;
    SceneConfig& operator=(const SceneConfig&) = delete;

    int mapid = 0;
    int fightbeginscene = 0;
    int mapnameid = 0;
    int isfightmap = 0;
    bool bshowteammemberhphead = false;
    int id = 0;
    int transcripttype = 0;
    int scenenameid = 0;
    int sceneintroduceid = 0;
    int sceneimagesetid = -1;
    int sceneiconid = -1;
    int SceneType = 0;
    float Minx = 0.0f;
    float Maxx = 0.0f;
    float Miny = 0.0f;
    float Maxy = 0.0f;
    int isPVP = 0;
    int difficulty = 0;
    bool AngerCooling = true;
    std::string MapResource;
    std::string SceneAI;
    std::string ServerSceneAI;
    std::string ModelList;
    std::string BgMusic;
    int TaskFinish = 0;
    int Achiecement = 0;
    int ExpAdd = 0;
    int LevelOpen = 0;
    int totalmonsternum = 0;
    bool bshowinminimap = false;
    int restrictionlevel = 0;
    int huodongname = 0;
    // A key is present only if the level had a Stages element; its list may still be empty.
    std::map<ESCENELEVEL, std::vector<MonsterStage>> Stages;
    // Owned by this record and deleted in the destructor.
    std::map<ESCENELEVEL, std::map<ESCENEREWARDT, SceneRewards*>> Rewards;
    std::map<ESCENELEVEL, std::map<std::string, std::string>> DropNames;
    std::map<ESCENELEVEL, SeceneExpend> Expend;

    // ---- Stage queries (0, null or the scene default without stages) ----
    const std::vector<MonsterStage>* getStages(ESCENELEVEL eLevel) const
    {
        // Uses find, as operator[] would insert an empty level and is not available in a const
        // method.
        const auto it = Stages.find(eLevel);
        return it == Stages.end() ? nullptr : &it->second;
    }
    const MonsterStage* getStage(int nIndex, ESCENELEVEL eLevel) const
    {
        const std::vector<MonsterStage>* p = getStages(eLevel);
        // The index counts from 0. Negative values are rejected before the cast to size_t, which
        // would turn -1 into a huge number.
        return p && nIndex >= 0 && nIndex < static_cast<int>(p->size()) ? &(*p)[static_cast<size_t>(nIndex)] : nullptr;
    }
    const MonsterCreate* findEntry(ESCENELEVEL eLevel, int nStage, unsigned nObjectID) const
    {
        if (const MonsterStage* pStage = getStage(nStage, eLevel)) {
            for (const MonsterCreate& m : pStage->monsters) {
                if (m.objectid == nObjectID) {
                    return &m;
                }
            }
        }
        return nullptr;
    }
    // Searches all stages of the level. An entry with ignoreonstage 1 is passed over without
    // ending the search, so a later entry with the same id can still give 1.
    int IsExistMonster(ESCENELEVEL eLevel, unsigned nObjectID) const
    {
        if (const std::vector<MonsterStage>* p = getStages(eLevel)) {
            for (const MonsterStage& stage : *p) {
                for (const MonsterCreate& m : stage.monsters) {
                    if (m.objectid == nObjectID && m.ignoreonstage != 1) {
                        return 1;
                    }
                }
            }
        }
        return 0;
    }
    int IsSlowEffect(ESCENELEVEL eLevel, int nStage, unsigned nObjectID) const
    {
        const MonsterCreate* p = findEntry(eLevel, nStage, nObjectID);
        return p && p->sloweffect ? 1 : 0;
    }
    int IsKeyMonster(ESCENELEVEL eLevel, int nStage, unsigned nObjectID) const
    {
        const MonsterCreate* p = findEntry(eLevel, nStage, nObjectID);
        return p && p->iskeymonster == 1 ? 1 : 0;
    }
    // Counts entries, not distinct ids: two entries of one monster with ignoreonstage 0 and a
    // third entry with 1 give 2.
    int GetNoIgnorMonstarNumByStage(ESCENELEVEL eLevel, int nStage) const
    {
        int n = 0;
        if (const MonsterStage* pStage = getStage(nStage, eLevel)) {
            for (const MonsterCreate& m : pStage->monsters) {
                n += m.ignoreonstage != 1 ? 1 : 0;
            }
        }
        return n;
    }
    int GetKeyMonstarNumByStage(ESCENELEVEL eLevel, int nStage) const
    {
        int n = 0;
        if (const MonsterStage* pStage = getStage(nStage, eLevel)) {
            for (const MonsterCreate& m : pStage->monsters) {
                n += m.iskeymonster == 1 ? 1 : 0;
            }
        }
        return n;
    }
    // Falls back to the left bound of the scene when the level or stage index does not exist;
    // GetStageMaxX does the same with the right bound.
    float GetStageMinX(ESCENELEVEL eLevel, int nStage) const
    {
        const MonsterStage* p = getStage(nStage, eLevel);
        return p ? p->startx : Minx;
    }
    float GetStageMaxX(ESCENELEVEL eLevel, int nStage) const
    {
        const MonsterStage* p = getStage(nStage, eLevel);
        return p ? p->endx : Maxx;
    }
};

class SceneConfigMgr {
public:
    static SceneConfigMgr* GetInstance();
    ~SceneConfigMgr() { Destroy(); }

    // Empties the manager and reads the file: 1 when it had a root with at
    // least one Scene, else 0.
    int loadfile(const char* pszPath);
    // The same from XML text.
    int loadtext(const char* pszText);
    // The record of the scene when it has stages for the level; else null.
    SceneConfig* getSceneConfig(unsigned nSceneID, ESCENELEVEL eLevel);
    bool TheMonsterIsIgnoreonstage(unsigned nSceneID, unsigned nLevel, unsigned nObjectID);
    void Destroy();

    // Index by scene id, without ownership. It holds one record per id, even if the id occurs on
    // several maps.
    std::map<int, SceneConfig*> m_mapScene;
    // Map id, then scene id. This map owns the records, so removing an entry by hand also means
    // deleting its record and clearing any pointer to it in m_mapScene.
    std::map<int, std::map<int, SceneConfig*>> m_mapMap;

private:
    SceneConfigMgr() = default;
    // Takes void* so that this header does not depend on tinyxml2.
    int ReadDocument(void* pDocument);
};

// Loads data/sceneconfig.xml into the manager.
int ReadSceneConfig();

