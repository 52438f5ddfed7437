#pragma once
// Floors of the endless trial tower from "data/tower.xml": per floor the
// monster stages (each placed on a named formation) and the NPCs.
// Main thread only; floor pointers stay valid until the next LoadTowerConfig.

#include <cstddef>
#include <map>
#include <vector>

struct tagTowerConfig {
    enum { CREATE_SHOW = 1, PRE_SHOW = 2, DELAY_SHOW = 3, KILL_SHOW = 4 };

    struct tagfpoint {
        float x = 0.0f;
        float y = 0.0f;
    };

    struct tagMonsterInfo {
        int objid = 0;
        unsigned origid = 0;
        float x = 0.0f;
        float y = 0.0f;
        bool sloweffect = false;
    };

    struct tagMonsterStage {
        int showtype = 0;
        int value = 0;
        int zhengxing = 0;
        std::vector<tagMonsterInfo> monsters;
    };

    struct tagFloorInfo {
        std::map<int, tagMonsterStage> stages;
        std::vector<tagMonsterInfo> npcs;
    };

    static std::map<int, std::vector<tagfpoint>> m_mapFormation;
    static std::map<int, tagFloorInfo> m_mapLayerNum2FloorInfo;
};

// Reads "data/tower.xml"; 1 when it parsed and has a root element, else 0.
// Formations of an earlier load stay unless redefined.
int LoadTowerConfig();
// The same over the file's bytes.
int LoadTowerConfigFromMemory(const char* pData, size_t nLength);
// The floor, or null when it is not configured.
tagTowerConfig::tagFloorInfo* GetFloorInfo(int nFloor);
