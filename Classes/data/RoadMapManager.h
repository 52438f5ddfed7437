#pragma once
// Road maps of grid scenes from "data/roadmap.xml": per scene the grid's
// origin and cell size and the roads as ordered lists of cell numbers, with a
// 1,024-byte table telling at once whether a cell lies on a road.
// Main thread only; road maps handed out become invalid at the next Init.

#include <cstddef>
#include <map>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

struct tagRoad {
    virtual ~tagRoad() = default;
    std::vector<int> cells;
};

struct tagRoadMap {
    static constexpr int kCellCount = 1024;

    virtual ~tagRoadMap() = default;
    int sceneid = 0;
    float offsetx = 0.0f;
    float offsety = 0.0f;
    float cellsize = 0.0f;
    std::vector<tagRoad> roads;
    unsigned char roadcells[kCellCount] = {};
};

class CRoadMapManager {
public:
    static CRoadMapManager* GetInstance();
    ~CRoadMapManager();

    // Destroy, then read "data/roadmap.xml"; 1 when it has a root element, else 0.
    int Init();
    // The same over the file's bytes.
    int InitFromMemory(const char* pData, size_t nLength);
    // Deletes every road map; returns 0.
    int Destroy();
    // The scene's road map, or null.
    tagRoadMap* GetRoadMap(int nSceneID);

private:
    CRoadMapManager() = default;
    int Load(const tinyxml2::XMLDocument& doc);

    std::map<int, tagRoadMap*> m_roadMaps;
};
