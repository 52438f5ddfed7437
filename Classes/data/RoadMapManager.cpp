/*
 * Builds one heap-allocated road map per scene from XML and keeps them in a map by scene id, which
 * owns them. Both entry points empty the manager first and then share Load, so a document that
 * can't be read leaves it without road maps. Lookups hand out the stored pointers themselves, not
 * copies.
 */
#include "data/RoadMapManager.h"

#include "data/XmlAttr.h"
#include "vxResource/vxResource.h"

namespace {
const char kRoadMapFile[] = "data/roadmap.xml";
}

CRoadMapManager* CRoadMapManager::GetInstance()
{
    static CRoadMapManager instance;
    return &instance;
}

CRoadMapManager::~CRoadMapManager()
{
    Destroy();
}

int CRoadMapManager::Destroy()
{
    // The map holds raw pointers, so each record must be deleted before clear drops the last
    // reference to it.
    for (auto& entry : m_roadMaps) {
        delete entry.second;
    }
    m_roadMaps.clear();
    return 0;
}

int CRoadMapManager::Load(const tinyxml2::XMLDocument& doc)
{
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) {
        return 0;
    }
    xmlattr::ForEachFrom(root, "sceneid", [&](const tinyxml2::XMLElement* e) {
        auto* map = new tagRoadMap;
        map->sceneid = xmlattr::Int(e, "id", 0);
        map->offsetx = xmlattr::RequiredFloat(kRoadMapFile, e, "offsetx");
        map->offsety = xmlattr::RequiredFloat(kRoadMapFile, e, "offsety");
        map->cellsize = xmlattr::RequiredFloat(kRoadMapFile, e, "cellsize");
        xmlattr::ForEachFrom(e, "road", [&](const tinyxml2::XMLElement* r) {
            tagRoad road;
            if (const char* cells = r->Attribute("cells")) {
                // The count only sizes the vector in advance; the loop below decides what is
                // stored and ends when Scanf returns null.
                road.cells.reserve(vx::resource::ScanfCount(cells));
                int cell = 0;
                for (const char* p = vx::resource::Scanf(cells, &cell); p; p = vx::resource::Scanf(p, &cell)) {
                    road.cells.push_back(cell);
                    // The unsigned compare rejects negative numbers and those from 1024 up in one
                    // test: -1 becomes a huge value and fails. Such a cell stays in the road's
                    // list but gets no table entry.
                    if (static_cast<unsigned>(cell) < static_cast<unsigned>(tagRoadMap::kCellCount)) {
                        map->roadcells[cell] = 1;
                    }
                }
            }
            map->roads.push_back(std::move(road));
        });
        // A new id gives a null slot, on which delete does nothing. When a scene id repeats, the
        // earlier road map is freed and the later one takes its place.
        tagRoadMap*& slot = m_roadMaps[map->sceneid];
        delete slot;
        slot = map;
    });
    return 1;
}

int CRoadMapManager::Init()
{
    Destroy();
    tinyxml2::XMLDocument doc;
    if (!vx::resource::OpenXMLDocument(kRoadMapFile, &doc)) {
        return 0;
    }
    return Load(doc);
}

int CRoadMapManager::InitFromMemory(const char* pData, size_t nLength)
{
    Destroy();
    tinyxml2::XMLDocument doc;
    if (!xmlattr::Parse(doc, pData, nLength)) {
        return 0;
    }
    return Load(doc);
}

tagRoadMap* CRoadMapManager::GetRoadMap(int nSceneID)
{
    auto it = m_roadMaps.find(nSceneID);
    return it == m_roadMaps.end() ? nullptr : it->second;
}
