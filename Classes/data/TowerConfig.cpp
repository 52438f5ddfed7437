/*
 * Loads tower floors from XML into static maps of tagTowerConfig: formations, which are numbered
 * lists of points, and floors with their monster stages and closing npcs. Both loaders end in
 * LoadTowerDocument, which reads formations before floors because each stage takes its monsters'
 * positions from a formation. GetFloorInfo then looks floors up by number.
 */
#include "data/TowerConfig.h"

#include <cstring>

#include "data/XmlAttr.h"
#include "vxResource/vxResource.h"

std::map<int, std::vector<tagTowerConfig::tagfpoint>> tagTowerConfig::m_mapFormation;
std::map<int, tagTowerConfig::tagFloorInfo> tagTowerConfig::m_mapLayerNum2FloorInfo;

namespace {

const char kTowerFile[] = "data/tower.xml";

// Returns the name's position plus one, so "CREATE_SHOW" is 1 and "KILL_SHOW" is 4, leaving 0 for
// a missing or unknown name. The array order must therefore follow the show type constants.
int ShowKind(const char* text)
{
    static const char* const kNames[] = {"CREATE_SHOW", "PRE_SHOW", "DELAY_SHOW", "KILL_SHOW"};
    if (!text) {
        return 0;
    }
    for (int i = 0; i < 4; ++i) {
        if (std::strcmp(text, kNames[i]) == 0) {
            return i + 1;
        }
    }
    return 0;
}

void ReadFormations(const tinyxml2::XMLElement* root)
{
    for (auto* e = root->FirstChildElement("postype"); e; e = e->NextSiblingElement("postype")) {
        std::vector<tagTowerConfig::tagfpoint> points;
        for (auto* pos = e->FirstChildElement("pos"); pos; pos = pos->NextSiblingElement("pos")) {
            tagTowerConfig::tagfpoint pt;
            pt.x = xmlattr::RequiredFloat(kTowerFile, pos, "posx");
            pt.y = xmlattr::RequiredFloat(kTowerFile, pos, "posy");
            points.push_back(pt);
        }
        // A formation number that occurs again replaces the earlier points as a whole.
        tagTowerConfig::m_mapFormation[xmlattr::Int(e, "zhengxing", 0)] = std::move(points);
    }
}

void ReadStage(tagTowerConfig::tagFloorInfo& floor, const tinyxml2::XMLElement* e)
{
    const int kind = ShowKind(e->Attribute("showtype"));
    // A stage without a known show type is left out of the floor altogether, as is one below whose
    // formation doesn't exist.
    if (kind == 0) {
        return;
    }
    tagTowerConfig::tagMonsterStage stage;
    stage.showtype = kind;
    // Kinds that come before PRE_SHOW get 0 here, even if the element has a value.
    stage.value = kind >= tagTowerConfig::PRE_SHOW ? xmlattr::Int(e, "value", 0) : 0;
    const int number = xmlattr::Int(e, "stage", 0);
    stage.zhengxing = xmlattr::Int(e, "zhengxing", 0);
    auto formation = tagTowerConfig::m_mapFormation.find(stage.zhengxing);
    if (formation == tagTowerConfig::m_mapFormation.end()) {
        return;
    }
    const std::vector<tagTowerConfig::tagfpoint>& points = formation->second;
    // The number of monsters already stored is also the index of the next point. With 5 monsters
    // and 3 points, the first three are placed and the rest dropped, which keeps the index in
    // range.
    for (auto* m = e->FirstChildElement("monster"); m && stage.monsters.size() < points.size();
         m = m->NextSiblingElement()) {
        tagTowerConfig::tagMonsterInfo info;
        info.origid = xmlattr::Uint(m, "origid", 0);
        info.objid = xmlattr::Int(m, "objid", 0);
        info.sloweffect = xmlattr::Bool(m, "sloweffect", false);
        info.x = points[stage.monsters.size()].x;
        info.y = points[stage.monsters.size()].y;
        stage.monsters.push_back(info);
    }
    floor.stages[number] = std::move(stage);
}

void ReadFloor(const tinyxml2::XMLElement* e)
{
    tagTowerConfig::tagFloorInfo floor;
    const int number = xmlattr::Int(e, "floor", 0);
    for (auto* s = e->FirstChildElement("fstart"); s; s = s->NextSiblingElement("fstart")) {
        ReadStage(floor, s);
    }
    xmlattr::ForEachFrom(e->FirstChildElement("fover"), "npc", [&](const tinyxml2::XMLElement* npc) {
        tagTowerConfig::tagMonsterInfo info;
        info.origid = xmlattr::Uint(npc, "origid", 0);
        // Npcs carry their own coordinates and need no formation.
        info.x = xmlattr::RequiredFloat(kTowerFile, npc, "posx");
        info.y = xmlattr::RequiredFloat(kTowerFile, npc, "posy");
        info.objid = xmlattr::RequiredInt(kTowerFile, npc, "objid");
        floor.npcs.push_back(info);
    });
    // The floor is stored once complete; a repeated floor number replaces the earlier floor,
    // stages and npcs included.
    tagTowerConfig::m_mapLayerNum2FloorInfo[number] = std::move(floor);
}

int LoadTowerDocument(tinyxml2::XMLDocument& doc, bool parsed)
{
    // Clearing comes before the root test, so a failed load leaves no floors. It also invalidates
    // every pointer GetFloorInfo gave out.
    tagTowerConfig::m_mapLayerNum2FloorInfo.clear();
    const tinyxml2::XMLElement* root = parsed ? doc.FirstChildElement() : nullptr;
    if (!root) {
        return 0;
    }
    ReadFormations(root);
    xmlattr::ForEachFrom(root, "floorconfig", ReadFloor);
    return 1;
}

}  // namespace

int LoadTowerConfig()
{
    tinyxml2::XMLDocument doc;
    const bool parsed = vx::resource::OpenXMLDocument(kTowerFile, &doc);
    return LoadTowerDocument(doc, parsed);
}

int LoadTowerConfigFromMemory(const char* pData, size_t nLength)
{
    tinyxml2::XMLDocument doc;
    const bool parsed = xmlattr::Parse(doc, pData, nLength);
    return LoadTowerDocument(doc, parsed);
}

tagTowerConfig::tagFloorInfo* GetFloorInfo(int nFloor)
{
    auto it = tagTowerConfig::m_mapLayerNum2FloorInfo.find(nFloor);
    // The pointer leads to the stored floor itself, so changes made through it stay until the next
    // load.
    return it == tagTowerConfig::m_mapLayerNum2FloorInfo.end() ? nullptr : &it->second;
}
