/*
 * Turns the scene XML into SceneConfig records and answers lookups on them. loadfile and loadtext
 * first empty the manager, then pass the parsed document to ReadDocument, which builds one record
 * per Scene element through the Read helpers. Scene attributes are read before the levels, because
 * the drop table lookup inside ReadLevel needs the scene id. A finished record goes into two maps:
 * m_mapMap owns it, while m_mapScene only points to it. Loading again or calling Destroy therefore
 * invalidates every pointer handed out earlier.
 */
#include "scene/SceneConfigMgr.h"

#include <tinyxml2.h>

#include <cstring>

#include "data/zConfigDB.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxResource/vxResource.h"

using tinyxml2::XMLElement;

namespace {

// Leaves strOut as it was when the attribute is absent, so a default set by the caller survives.
void ReadString(const XMLElement* pEl, const char* pszName, std::string& strOut)
{
    if (const char* psz = pEl->Attribute(pszName)) {
        strOut = psz;
    }
}

// Parses into a local unsigned and assigns on success only, so a missing or malformed attribute
// keeps the old value of out and T need not be unsigned itself.
template <class T>
void ReadUnsigned(const XMLElement* pEl, const char* pszName, T& out)
{
    unsigned v = 0;
    if (pEl->QueryUnsignedAttribute(pszName, &v) == tinyxml2::XML_SUCCESS) {
        out = v;
    }
}

// The tinyxml2 Query calls leave their target alone when an attribute is missing or cannot be
// parsed. The member defaults in SceneConfig therefore decide the result: without the attributes,
// sceneiconid stays -1 and AngerCooling stays true.
void ReadSceneAttributes(const XMLElement* pEl, SceneConfig& c)
{
    pEl->QueryIntAttribute("id", &c.id);
    pEl->QueryIntAttribute("scenenameid", &c.scenenameid);
    pEl->QueryIntAttribute("sceneintroduceid", &c.sceneintroduceid);
    pEl->QueryIntAttribute("transcripttype", &c.transcripttype);
    pEl->QueryIntAttribute("sceneimagesetid", &c.sceneimagesetid);
    pEl->QueryIntAttribute("sceneiconid", &c.sceneiconid);
    pEl->QueryIntAttribute("mapid", &c.mapid);
    pEl->QueryIntAttribute("fightbeginscene", &c.fightbeginscene);
    pEl->QueryIntAttribute("mapnameid", &c.mapnameid);
    c.isfightmap = 0;
    c.bshowteammemberhphead = false;
    pEl->QueryIntAttribute("isfightmap", &c.isfightmap);
    pEl->QueryBoolAttribute("bshowteammemberhphead", &c.bshowteammemberhphead);
    pEl->QueryBoolAttribute("bshowinminimap", &c.bshowinminimap);
    const char* pszMusic = pEl->Attribute("BgMusic");
    c.BgMusic = pszMusic ? pszMusic : "";
    pEl->QueryFloatAttribute("Minx", &c.Minx);
    pEl->QueryFloatAttribute("Maxx", &c.Maxx);
    pEl->QueryFloatAttribute("Miny", &c.Miny);
    pEl->QueryFloatAttribute("Maxy", &c.Maxy);
    pEl->QueryIntAttribute("isPVP", &c.isPVP);
    pEl->QueryBoolAttribute("AngerCooling", &c.AngerCooling);
    pEl->QueryIntAttribute("SceneType", &c.SceneType);
    pEl->QueryIntAttribute("TaskFinish", &c.TaskFinish);
    pEl->QueryIntAttribute("ExpAdd", &c.ExpAdd);
    pEl->QueryIntAttribute("Achiecement", &c.Achiecement);
    pEl->QueryIntAttribute("LevelOpen", &c.LevelOpen);
    pEl->QueryIntAttribute("totalmonsternum", &c.totalmonsternum);
    pEl->QueryIntAttribute("restrictionlevel", &c.restrictionlevel);
    pEl->QueryIntAttribute("difficulty", &c.difficulty);
    if (pEl->Attribute("huodongname")) {
        pEl->QueryIntAttribute("huodongname", &c.huodongname);
    }
    ReadString(pEl, "SceneAI", c.SceneAI);
    ReadString(pEl, "MapResource", c.MapResource);
    ReadString(pEl, "ServerSceneAI", c.ServerSceneAI);
    ReadString(pEl, "ModelList", c.ModelList);
}

// Fills one monster entry from its own attributes. The nested dropgoods elements are not handled
// here; ReadLevel walks them and collects their names per level.
void ReadMonster(const XMLElement* pEl, MonsterCreate& m)
{
    ReadUnsigned(pEl, "objectid", m.objectid);
    ReadUnsigned(pEl, "mindex", m.mindex);
    ReadUnsigned(pEl, "sleeptime", m.sleeptime);
    pEl->QueryFloatAttribute("posx", &m.posx);
    pEl->QueryFloatAttribute("posy", &m.posy);
    pEl->QueryBoolAttribute("sloweffect", &m.sloweffect);
    pEl->QueryBoolAttribute("expend", &m.expend);
    pEl->QueryIntAttribute("goodsnumbermin", &m.goodsnumbermin);
    pEl->QueryIntAttribute("goodsnumbermax", &m.goodsnumbermax);
    pEl->QueryIntAttribute("dropgoodsodds", &m.dropgoodsodds);
    pEl->QueryIntAttribute("ignoreonstage", &m.ignoreonstage);
    pEl->QueryIntAttribute("iskeymonster", &m.iskeymonster);
    ReadString(pEl, "dropgoodsorigname", m.dropgoodsorigname);
}

// Appends the LotteryItem children to items. The price stands once on the lottery element, under
// the attribute named by pszCostName, and is copied into each item. With usemoney="50" and three
// typed items, all three get cost 50. A null element adds nothing, so callers can pass the result
// of FirstChildElement unchecked.
void ReadLottery(const XMLElement* pLottery, const char* pszCostName, std::vector<LotteryItem>& items)
{
    if (!pLottery) {
        return;
    }
    int nCost = 0;
    pLottery->QueryIntAttribute(pszCostName, &nCost);
    for (const XMLElement* pItem = pLottery->FirstChildElement("LotteryItem"); pItem;
         pItem = pItem->NextSiblingElement("LotteryItem")) {
        const char* pszType = pItem->Attribute("type");
        if (!pszType) {
            continue;
        }
        LotteryItem item;
        // The position in this array is the stored type, so "Goods" gives 3. The order has to
        // match the numbering documented at LotteryItem::type.
        static const char* const kTypes[] = {"Exp", "Money", "Gold", "Goods"};
        for (int i = 0; i < 4; ++i) {
            if (std::strcmp(pszType, kTypes[i]) == 0) {
                item.type = i;
            }
        }
        pItem->QueryIntAttribute("min", &item.min);
        pItem->QueryIntAttribute("max", &item.max);
        ReadString(pItem, "origname", item.origname);
        item.cost = nCost;
        items.push_back(item);
    }
}

// Creates a SceneRewards for each reward element that is present and stores it under its key.
// Absent elements leave no key, so a reader of the map has to expect missing entries.
void ReadRewards(const XMLElement* pRewards, std::map<ESCENEREWARDT, SceneRewards*>& rewards)
{
    static const struct {
        const char* pszName;
        ESCENEREWARDT eKey;
    } kRewards[] = {{"FWinRewardS", ESCENEREWARDT_FWIN},
                    {"EndRewardA", ESCENEREWARDT_ENDA},
                    {"EndRewardB", ESCENEREWARDT_ENDB},
                    {"EndRewardS", ESCENEREWARDT_ENDS}};
    for (const auto& entry : kRewards) {
        const XMLElement* pEl = pRewards->FirstChildElement(entry.pszName);
        if (!pEl) {
            continue;
        }
        SceneRewards* pReward = new SceneRewards();
        ReadString(pEl, "dropgoodsorigname", pReward->dropgoodsorigname);
        pEl->QueryIntAttribute("TaskFinish", &pReward->TaskFinish);
        pEl->QueryIntAttribute("Achiecement", &pReward->Achiecement);
        pEl->QueryIntAttribute("ExpAdd", &pReward->ExpAdd);
        pEl->QueryIntAttribute("dropgoodsodds", &pReward->dropgoodsodds);
        pEl->QueryIntAttribute("goodsnumbermax", &pReward->goodsnumbermax);
        pEl->QueryIntAttribute("goodsnumbermin", &pReward->goodsnumbermin);
        ReadLottery(pEl->FirstChildElement("MoneyLottery"), "usemoney", pReward->MoneyLottery);
        ReadLottery(pEl->FirstChildElement("GoldLottery"), "usegold", pReward->GoldLottery);
        // Indexing a new key yields null, and deleting null does nothing. If the key already holds
        // a reward, that one is freed before its pointer is overwritten, since the map owns its
        // values.
        delete rewards[entry.eKey];
        rewards[entry.eKey] = pReward;
    }
}

// The names in the level's row of the monster drop table. Row and column
// names are language texts (downloadable), used only as checked formats.
void AddDropTableNames(ESCENELEVEL eLevel, int nSceneID, std::map<std::string, std::string>& drops)
{
    const zConfigTable* pTable = zConfigDB::GetInstance()->gettable("smonsterdrop");
    if (!pTable) {
        return;
    }
    char szRow[256];
    // The level picks the row text: 10522 for Easy, 10523 for Hard, 10524 for Dream. The scene id
    // is then formatted into it. Without a row name no cell can be found, so a negative result
    // ends the lookup.
    if (vx::format::Format(szRow, sizeof(szRow), vx::language::GetStringByID(10522 + eLevel), nSceneID) < 0) {
        return;
    }
    // Visits columns 1 to 8. A column whose name cannot be formatted is skipped and the others are
    // still read.
    for (int i = 1; i <= 8; ++i) {
        char szColumn[256];
        if (vx::format::Format(szColumn, sizeof(szColumn), vx::language::GetStringByID(10525), i) < 0) {
            continue;
        }
        const char* pszName = pTable->cell(szRow, szColumn);
        // Empty cells and the three plain reward words are not item names. The comparison is
        // case-sensitive and the same for every level, unlike the filter in ReadLevel.
        if (pszName && *pszName && std::strcmp(pszName, "Exp") != 0 && std::strcmp(pszName, "gold") != 0 &&
            std::strcmp(pszName, "money") != 0) {
            // The name is both key and value, so the map works as a sorted set: an item that
            // several monsters or columns drop is listed once.
            drops[pszName] = pszName;
        }
    }
}

// One level; false when it has no Stages (the scene is then dropped).
bool ReadLevel(const XMLElement* pLevel, ESCENELEVEL eLevel, SceneConfig& c)
{
    // Indexing creates the entry for this level, so a level element without any cost attributes
    // still gets a SeceneExpend with zeros.
    SeceneExpend& e = c.Expend[eLevel];
    pLevel->QueryIntAttribute("VITexpend", &e.VITexpend);
    pLevel->QueryIntAttribute("allgold1", &e.allgold1);
    pLevel->QueryIntAttribute("allgold2", &e.allgold2);
    pLevel->QueryIntAttribute("frecover", &e.frecover);
    pLevel->QueryIntAttribute("failType", &e.failType);
    pLevel->QueryIntAttribute("timeOut", &e.timeOut);
    pLevel->QueryIntAttribute("npcObjectID", &e.npcObjectID);
    pLevel->QueryIntAttribute("keyMonster", &e.keyMonster);

    const XMLElement* pStages = pLevel->FirstChildElement("Stages");
    if (!pStages) {
        return false;
    }
    // The Easy list excludes "gold"/"money", the others "Gold"/"Money".
    const bool bEasy = eLevel == ESCENELEVEL_EASY;
    const char* pszGold = bEasy ? "gold" : "Gold";
    const char* pszMoney = bEasy ? "money" : "Money";
    std::vector<MonsterStage> stages;
    // A reference into a std::map stays valid while other entries are added, so drops can be held
    // through the loops and then passed to AddDropTableNames.
    std::map<std::string, std::string>& drops = c.DropNames[eLevel];
    for (const XMLElement* pStageEl = pStages->FirstChildElement("stage"); pStageEl;
         pStageEl = pStageEl->NextSiblingElement("stage")) {
        MonsterStage stage;
        pStageEl->QueryFloatAttribute("startx", &stage.startx);
        pStageEl->QueryFloatAttribute("endx", &stage.endx);
        pStageEl->QueryFloatAttribute("transferx", &stage.transferx);
        // Hard and Dream stages keep the default stagemaxmonster of 0, whatever their element
        // contains.
        if (bEasy) {
            pStageEl->QueryIntAttribute("stagemaxmonster", &stage.stagemaxmonster);
        }
        pStageEl->QueryIntAttribute("stageTimeOut", &stage.stageTimeOut);
        for (const XMLElement* pMonsterEl = pStageEl->FirstChildElement("monster"); pMonsterEl;
             pMonsterEl = pMonsterEl->NextSiblingElement("monster")) {
            MonsterCreate monster;
            ReadMonster(pMonsterEl, monster);
            stage.monsters.push_back(monster);
            for (const XMLElement* pDrop = pMonsterEl->FirstChildElement("dropgoods"); pDrop;
                 pDrop = pDrop->NextSiblingElement("dropgoods")) {
                const char* pszName = pDrop->Attribute("dropgoodsorigname");
                // On Easy a drop called "gold" is left out; on Hard or Dream it is "Gold" that is
                // left out. "Exp" is excluded on every level.
                if (pszName && *pszName && std::strcmp(pszName, "Exp") != 0 && std::strcmp(pszName, pszGold) != 0 &&
                    std::strcmp(pszName, pszMoney) != 0) {
                    drops[pszName] = pszName;
                }
            }
        }
        stages.push_back(stage);
    }
    if (const XMLElement* pRewards = pLevel->FirstChildElement("Rewards")) {
        ReadRewards(pRewards, c.Rewards[eLevel]);
    }
    AddDropTableNames(eLevel, c.id, drops);
    // Stored even when the Stages element held no stage. The key alone tells getSceneConfig that
    // the level exists, so an empty list differs from a missing level.
    c.Stages[eLevel] = stages;
    return true;
}

}  // namespace

// Frees the rewards that ReadRewards allocated; the other members clean up after themselves.
SceneConfig::~SceneConfig()
{
    for (auto& level : Rewards) {
        for (auto& reward : level.second) {
            delete reward.second;
        }
    }
}

// The instance is built on the first call and destroyed at program exit, where its destructor
// calls Destroy.
SceneConfigMgr* SceneConfigMgr::GetInstance()
{
    static SceneConfigMgr s_instance;
    return &s_instance;
}

void SceneConfigMgr::Destroy()
{
    // Records are deleted through m_mapMap only, because it holds each one exactly once.
    // m_mapScene points to the same objects, so deleting through it as well would free them twice.
    for (auto& map : m_mapMap) {
        for (auto& scene : map.second) {
            delete scene.second;
        }
    }
    m_mapMap.clear();
    m_mapScene.clear();
}

// pDocument must point to a tinyxml2::XMLDocument. The result is 1 as soon as a Scene element
// exists, even if every scene is then dropped.
int SceneConfigMgr::ReadDocument(void* pDocument)
{
    const XMLElement* pRoot = static_cast<tinyxml2::XMLDocument*>(pDocument)->FirstChildElement();
    if (!pRoot || !pRoot->FirstChildElement("Scene")) {
        return 0;
    }
    static const struct {
        const char* pszName;
        ESCENELEVEL eLevel;
    } kLevels[] = {{"Easy", ESCENELEVEL_EASY}, {"Hard", ESCENELEVEL_HARD}, {"Dream", ESCENELEVEL_DREAM}};
    for (const XMLElement* pSceneEl = pRoot->FirstChildElement("Scene"); pSceneEl;
         pSceneEl = pSceneEl->NextSiblingElement("Scene")) {
        SceneConfig* pConfig = new SceneConfig();
        ReadSceneAttributes(pSceneEl, *pConfig);
        bool bKeep = true;
        // A level that is absent is fine, but one that is present without Stages discards the
        // whole scene, including levels already read.
        for (const auto& level : kLevels) {
            const XMLElement* pLevel = pSceneEl->FirstChildElement(level.pszName);
            if (pLevel && !ReadLevel(pLevel, level.eLevel, *pConfig)) {
                bKeep = false;
                break;
            }
        }
        if (!bKeep) {
            delete pConfig;
            continue;
        }
        // A repeated id on the same map replaces (and frees) the earlier record.
        SceneConfig*& pSlot = m_mapMap[pConfig->mapid][pConfig->id];
        if (pSlot && pSlot != pConfig) {
            // The index entry is removed only if it refers to the record about to be freed. The
            // same id on another map may have taken the entry over, and that record stays alive.
            if (m_mapScene[pConfig->id] == pSlot) {
                m_mapScene.erase(pConfig->id);
            }
            delete pSlot;
        }
        pSlot = pConfig;
        // The last scene read wins the index. If id 5 appears on map 1 and then on map 2, both
        // records stay in m_mapMap, but m_mapScene[5] leads to the one on map 2.
        m_mapScene[pConfig->id] = pConfig;
    }
    return 1;
}

int SceneConfigMgr::loadfile(const char* pszPath)
{
    // Runs before the path is checked, so a failed load leaves the manager empty instead of
    // keeping the old scenes.
    Destroy();
    tinyxml2::XMLDocument doc;
    if (!pszPath || !vx::resource::OpenXMLDocument(pszPath, &doc)) {
        return 0;
    }
    return ReadDocument(&doc);
}

int SceneConfigMgr::loadtext(const char* pszText)
{
    Destroy();
    tinyxml2::XMLDocument doc;
    if (!vx::resource::OpenXMLDocumentFromText(pszText, &doc)) {
        return 0;
    }
    return ReadDocument(&doc);
}

SceneConfig* SceneConfigMgr::getSceneConfig(unsigned nSceneID, ESCENELEVEL eLevel)
{
    const auto it = m_mapScene.find(static_cast<int>(nSceneID));
    if (it == m_mapScene.end()) {
        return nullptr;
    }
    // A known scene without the requested level gives null, just like an unknown scene.
    return it->second->Stages.count(eLevel) ? it->second : nullptr;
}

// An unknown scene or level gives false, while a known level that does not list the monster gives
// true. Otherwise the first entry with this object id, in stage order, decides, and any nonzero
// ignoreonstage counts. If stage 0 lists it with 0 and stage 1 with 1, the answer is false.
bool SceneConfigMgr::TheMonsterIsIgnoreonstage(unsigned nSceneID, unsigned nLevel, unsigned nObjectID)
{
    SceneConfig* pConfig = getSceneConfig(nSceneID, static_cast<ESCENELEVEL>(nLevel));
    if (!pConfig) {
        return false;
    }
    // Indexing cannot add an entry here, since getSceneConfig has just confirmed that the level is
    // present.
    const std::vector<MonsterStage>& stages = pConfig->Stages[static_cast<ESCENELEVEL>(nLevel)];
    if (stages.empty()) {
        return true;
    }
    for (const MonsterStage& stage : stages) {
        for (const MonsterCreate& monster : stage.monsters) {
            if (monster.objectid == nObjectID) {
                return monster.ignoreonstage != 0;
            }
        }
    }
    return true;
}

int ReadSceneConfig()
{
    return SceneConfigMgr::GetInstance()->loadfile("data/sceneconfig.xml");
}
