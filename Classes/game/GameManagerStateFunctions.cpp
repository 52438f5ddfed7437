// Script functions of the game state, the current scene, the data tables,
// the tower floors and the road maps.

#include <cstring>

#include "data/RoadMapManager.h"
#include "data/TowerConfig.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameStateFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/WuJiangPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/MercenaryNameBarPage.h"
#include "interface/hud/NameBarPage.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "scene/CGeneral.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "SimpleAudioEngine.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

// Gives scripts plain functions that look up the manager, scene, page or table on each call and
// fall back to a fixed value or do nothing when it is absent. The quick-time event is the part
// that keeps state between calls, in the globals here: EnableQTESkill sets a target,
// GetQTEDestShape resolves it, and FinishQTESkill or DisableQTESkill clears it. Tower and road
// queries share small range-checked helpers, so a bad index from a script gives 0. Those zeros can
// also be real values, which is why the size functions belong before an indexed read.
int g_qteDestType = kNoQteTarget;
uint32_t g_qteDestID = 0;
// Counts only while s_bQteStamped is set; the flag is needed because a time of 0 could also be a
// real clock value.
uint32_t g_lastQteTime = 0;
// Cleared by DisableQTESkill: the next offer is taken at once.
static bool s_bQteStamped = false;

namespace {

CInterface* Pages()
{
    return gm::GetInterface();
}

// Uses find and not the index operator, which would add an empty stage to the shared floor data
// for an unknown number.
const tagTowerConfig::tagMonsterStage* FloorStage(int nFloor, int nStage)
{
    tagTowerConfig::tagFloorInfo* pFloor = GetFloorInfo(nFloor);
    if (!pFloor) {
        return nullptr;
    }
    auto it = pFloor->stages.find(nStage);
    return it == pFloor->stages.end() ? nullptr : &it->second;
}

template <class T>
int ObjectIDAt(const std::vector<T>& list, int nIndex)
{
    // The sign is tested before the cast, since -1 as a size_t would be a huge number. An index
    // outside the list gives 0.
    return nIndex >= 0 && static_cast<size_t>(nIndex) < list.size() ? list[static_cast<size_t>(nIndex)].objid : 0;
}

// The result points into the road map's own list, so it should be used at once and not kept.
const tagRoad* Road(int nSceneID, int nRoad)
{
    tagRoadMap* pMap = CRoadMapManager::GetInstance()->GetRoadMap(nSceneID);
    if (!pMap || nRoad < 0 || static_cast<size_t>(nRoad) >= pMap->roads.size()) {
        return nullptr;
    }
    return &pMap->roads[static_cast<size_t>(nRoad)];
}

// The needed level goes out through nNeedLevel even when the answer is false, so a caller can show
// it. Without a player or table the argument keeps its old value.
bool CheckVipColumn(int nRow, int& nNeedLevel, const char* pszColumn)
{
    CPlayer* pPlayer = GetMainPlayer();
    zConfigTable* pTable = GetVipFunctionTable();
    if (!pPlayer || !pTable) {
        return false;
    }
    nNeedLevel = pTable->cellToInt32(static_cast<uint32_t>(nRow), pszColumn);
    // The player's level is widened to 64 bits so that a signed and an unsigned level compare
    // correctly. Reaching the level is enough: 3 against a needed 3 is true.
    return static_cast<int64_t>(pPlayer->GetVipLevel()) >= nNeedLevel;
}

}  // namespace

// ---- Quick-time event ----

void EnableQTESkill(int nKind, uint32_t dwID)
{
    const uint32_t dwNow = vx::time::GetCurTime();
    // With a last time of 10000, an offer at 13000 is refused and one at 13001 passes. The
    // unsigned difference also holds when the clock wraps: from 4294967000 to 1000 it is 1296. A
    // refused offer leaves the time as it was.
    if (s_bQteStamped && dwNow - g_lastQteTime < 3001) {
        return;
    }
    s_bQteStamped = true;
    // The kind doubles as the sign that a target is set, so both fields are written before the
    // page is told.
    if (g_qteDestType == kNoQteTarget) {
        g_qteDestType = nKind;
        g_qteDestID = dwID;
        CInterface* pPages = Pages();
        if (CMainScenePage* pHud = pPages ? pPages->GetMainScenePage() : nullptr) {
            pHud->EnableQTE();
        }
    }
    g_lastQteTime = dwNow;
}

void FinishQTESkill()
{
    // Finishing stamps the time, so the next offer has to wait out the interval counted from here,
    // unlike after DisableQTESkill.
    g_lastQteTime = vx::time::GetCurTime();
    s_bQteStamped = true;
    g_qteDestType = kNoQteTarget;
    g_qteDestID = 0;
}

void DisableQTESkill()
{
    g_qteDestType = kNoQteTarget;
    g_qteDestID = 0;
    g_lastQteTime = 0;
    // Clearing the flag is what lifts the interval; the zeroed time alone would still refuse
    // offers while the clock is below 3001.
    s_bQteStamped = false;
}

bool IsQTEIsEnable()
{
    return g_qteDestType != kNoQteTarget;
}

// Looks the target up anew on each call, so a target that has left the scene gives null instead of
// a stale pointer.
CShape* GetQTEDestShape()
{
    CScene* pScene = GetCurrentScene();
    if (!pScene || !IsQTEIsEnable()) {
        return nullptr;
    }
    CGameObject* p = pScene->FindChildObject(g_qteDestType, g_qteDestID);
    // The type is tested before the cast because static_cast checks nothing at run time; an object
    // of another type gives null.
    return p && (p->GetType() == TYPE_PLAYER || p->GetType() == TYPE_MONSTER) ? static_cast<CShape*>(p) : nullptr;
}

// ---- Actors and the scene ----

void AutoDir(CShape* pShape)
{
    if (pShape) {
        // Snaps the direction to a quarter turn, pi/2, on the side it already leans to. A
        // direction of 0.3 becomes 1.5707963, while exactly 0 goes to the negative side.
        pShape->SetDir(pShape->GetDir() > 0.0f ? 1.5707963f : -1.5707963f);
    }
}

const char* GeneralAIScript(int nType)
{
    switch (nType) {
    case 1: return "monster_lua/general_ai_calm.lua";
    case 2: return "monster_lua/general_ai_strong.lua";
    case 3: return "monster_lua/general_ai_primarycare.lua";
    case 4: return "monster_lua/general_ai_reckless.lua";
    // Any number outside 1 to 4 ends here, which lets ReLiveMercenary ask for the default with 0.
    default: return "monster_lua/offlineplayer.lua";
    }
}

// Brings a fallen mercenary back beside the player with full health and a restarted AI. It stops
// early without a scene, a mercenary or a current fight general, and one still alive brings only a
// notice.
void ReLiveMercenary(int nMonsterID)
{
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (!pScene) {
        return;
    }
    // Two lookups are tried in turn; the second runs only when the first finds nothing.
    CShape* pMercenary = pScene->FindMonsterById(static_cast<uint32_t>(nMonsterID));
    if (!pMercenary) {
        pMercenary = pScene->GetMonsterByID(static_cast<uint32_t>(nMonsterID));
    }
    if (!pMercenary) {
        return;
    }
    // Any health other than 0 counts as alive, so repeated calls do not heal or move a mercenary
    // in the field.
    if (pMercenary->GetHP() != 0) {
        pManager->TNotify(30432, "#00ccff", "", "");
        return;
    }
    CGeneral* pGeneral = pPlayer ? pPlayer->GetCurrentFightGeneral() : nullptr;
    if (!pGeneral) {
        return;
    }
    // An owned general's temper picks its AI; any other runs the offline player's.
    const char* pszScript = GeneralAIScript(0);
    const CMilitaryOfficerMainPage* pRoster = Pages() ? Pages()->GetMilitaryOfficerMainPage() : nullptr;
    // pPlayer is known to be present here, since pGeneral was taken from it.
    for (const auto& owned : pPlayer->GetGenerals()) {
        if (owned.second == pGeneral && pRoster) {
            const auto it = pRoster->rosterMap.find(static_cast<uint32_t>(pGeneral->GetIndex()));
            // A general missing from the roster keeps the default script chosen above.
            if (it != pRoster->rosterMap.end()) {
                pszScript = GeneralAIScript(static_cast<int>(it->second.character));
            }
            break;
        }
    }
    // Health and place are set before the script starts, so the AI begins with a living mercenary
    // at its new position.
    pMercenary->SetHP(pMercenary->GetMaxHP());
    const kmVec2 v = pPlayer->GetArroundPos(1.0f, 1.0f, false);
    pMercenary->SetPosXY(v.x, v.y);
    pMercenary->StartScript(pszScript, true);
    if (CNameBarPage* pBars = Pages() ? Pages()->GetNameBarPage() : nullptr) {
        pBars->PlayReviveEffect(nMonsterID);
    }
    if (CMercenaryNameBarPage* pPortraits = Pages() ? Pages()->GetMercenaryNameBarPage() : nullptr) {
        pPortraits->PlayReLiveSuccEffect(nMonsterID);
    }
}

int GetFightBeginScene(int nSceneID)
{
    SceneConfig* pConfig = SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nSceneID),
                                                                           ESCENELEVEL_EASY);
    // The easy level's configuration is the one consulted; a scene without it gives 1000.
    return pConfig ? pConfig->fightbeginscene : 1000;
}

bool CheckVipFunction(int nRow, int& nNeedLevel)
{
    return CheckVipColumn(nRow, nNeedLevel, "vip_level");
}

bool CheckVipShowFunction(int nRow, int& nNeedLevel)
{
    return CheckVipColumn(nRow, nNeedLevel, "show_vip_lev");
}

float GetYaoPinRecover(int nVipLevel)
{
    zConfigTable* pTable = GetVipListTable();
    // The value 0.6 stands in for a missing table only; an unknown VIP level is left to the
    // table's own lookup.
    return pTable ? pTable->cellToFloat(static_cast<uint32_t>(nVipLevel), "recoveradd") : 0.6f;
}

int GetReliveInfo(int nRow, const char* pszColumn)
{
    zConfigTable* pTable = GetCustomsPassInformationTable();
    // The row is tested first so that a missing one gives -1 and can be told apart from a cell
    // holding 0.
    if (!pTable || !pszColumn || !pTable->row(static_cast<uint32_t>(nRow))) {
        return -1;
    }
    return pTable->cellToInt32(static_cast<uint32_t>(nRow), pszColumn);
}

const char* QueryPropertyValue(const char* pszTable, int nRow, const char* pszColumn)
{
    // The table is looked up by name only when both names are present. A null name or an unknown
    // table gives an empty text, so the script gets no null from these cases.
    zConfigTable* pTable = pszTable && pszColumn ? celldb(pszTable) : nullptr;
    return pTable ? pTable->cell(static_cast<uint32_t>(nRow), pszColumn) : "";
}

const char* QueryPropertyValue(const char* pszTable, const char* pszRow, const char* pszColumn)
{
    // The same lookup for tables whose rows go by a text key; here the row must not be null
    // either.
    zConfigTable* pTable = pszTable && pszRow && pszColumn ? celldb(pszTable) : nullptr;
    return pTable ? pTable->cell(pszRow, pszColumn) : "";
}

int GetArticleBloodNum(int nMonsterRow)
{
    zConfigTable* pTable = GetMonsterTable();
    return pTable ? pTable->cellToInt32(static_cast<uint32_t>(nMonsterRow), "NUMOFBLOODBAR") : 0;
}

bool GetHaveUn()
{
    CPlayer* pPlayer = GetMainPlayer();
    return pPlayer && pPlayer->GetUnionID() != 0;
}

void CloseHpBar()
{
    if (CNameBarPage* pBars = Pages() ? Pages()->GetNameBarPage() : nullptr) {
        pBars->CloseGuideGeneral();
    }
}

void SetGameBeginTime()
{
    // The page and the player are started independently, so a missing page does not keep the
    // player's fight time from beginning.
    if (CEssentialInformation* pInfo = Pages() ? Pages()->GetEssentialInformation() : nullptr) {
        pInfo->m_dwGameBeginTime = vx::time::GetCurTime();
    }
    if (CPlayer* pPlayer = GetMainPlayer()) {
        pPlayer->BeginTimeToFight();
    }
}

void ShiLianNextStage()
{
    EnterScene(978, 0);
}

// ---- Tower floors ----

int GetFloorSatgeSize(int nFloor)
{
    tagTowerConfig::tagFloorInfo* pFloor = GetFloorInfo(nFloor);
    return pFloor ? static_cast<int>(pFloor->stages.size()) : 0;
}

int GetFloorSatgeType(int nFloor, int nStage)
{
    const tagTowerConfig::tagMonsterStage* p = FloorStage(nFloor, nStage);
    // A return of 0 can mean a missing floor, a missing stage or a real type of 0.
    return p ? p->showtype : 0;
}

int GetFloorSatgeValue(int nFloor, int nStage)
{
    const tagTowerConfig::tagMonsterStage* p = FloorStage(nFloor, nStage);
    return p ? p->value : 0;
}

int GetFloorSatgeMonsterNumber(int nFloor, int nStage)
{
    const tagTowerConfig::tagMonsterStage* p = FloorStage(nFloor, nStage);
    return p ? static_cast<int>(p->monsters.size()) : 0;
}

int GetFloorSatgeMonsterObjectID(int nFloor, int nStage, int nIndex)
{
    const tagTowerConfig::tagMonsterStage* p = FloorStage(nFloor, nStage);
    // Indexes start at 0 and end one below the number from GetFloorSatgeMonsterNumber; others give
    // 0.
    return p ? ObjectIDAt(p->monsters, nIndex) : 0;
}

int GetFloorSatgeNpcNumber(int nFloor)
{
    // These people belong to the floor as a whole, so unlike the monsters they need no stage.
    tagTowerConfig::tagFloorInfo* pFloor = GetFloorInfo(nFloor);
    return pFloor ? static_cast<int>(pFloor->npcs.size()) : 0;
}

int GetFloorSatgeNpcObjectID(int nFloor, int nIndex)
{
    tagTowerConfig::tagFloorInfo* pFloor = GetFloorInfo(nFloor);
    return pFloor ? ObjectIDAt(pFloor->npcs, nIndex) : 0;
}

// ---- Road maps ----

int GetRoadCellIndex(int nSceneID, int nRoad, int nPlace)
{
    const tagRoad* pRoad = Road(nSceneID, nRoad);
    // The road is checked by its helper and the place here. With 5 cells the places 0 to 4 are
    // valid, and 5 gives 0.
    if (!pRoad || nPlace < 0 || static_cast<size_t>(nPlace) >= pRoad->cells.size()) {
        return 0;
    }
    return pRoad->cells[static_cast<size_t>(nPlace)];
}

int GetRoadCellNum(int nSceneID, int nRoad)
{
    const tagRoad* pRoad = Road(nSceneID, nRoad);
    return pRoad ? static_cast<int>(pRoad->cells.size()) : 0;
}

float GetHuntSceneOffsetX(int nSceneID)
{
    tagRoadMap* pMap = CRoadMapManager::GetInstance()->GetRoadMap(nSceneID);
    return pMap ? pMap->offsetx : 0.0f;
}

float GetHuntSceneOffsetY(int nSceneID)
{
    tagRoadMap* pMap = CRoadMapManager::GetInstance()->GetRoadMap(nSceneID);
    return pMap ? pMap->offsety : 0.0f;
}

float GetHuntSceneCellSize(int nSceneID)
{
    tagRoadMap* pMap = CRoadMapManager::GetInstance()->GetRoadMap(nSceneID);
    // An unknown scene gives a cell size of 2 and not 0, unlike the offsets above.
    return pMap ? pMap->cellsize : 2.0f;
}

// ---- One-line functions ----

E_GAMESTATE GetGameState()
{
    return gm::GetGameState();
}

void SetFightSceneState(FIGHTSCENESTATE eState)
{
    GameManager::GetInstance()->SetFightSceneState(eState);
}

int GetGameTalkState()
{
    return gm::getTalkState();
}

void EnableCameraFollowPlayer(bool bFollow)
{
    GameManager::GetInstance()->EnableCameraFollowPlayer(bFollow);
}

bool IsGetSignIn()
{
    return GameManager::GetInstance()->IsGetSignIn();
}

void SetGetSignIn(bool bSignIn)
{
    GameManager::GetInstance()->SetGetSignIn(bSignIn);
}

void SetPlayerAppearCoordType(unsigned int dwType)
{
    GameManager::GetInstance()->SetPlayerAppearCoordType(dwType);
}

unsigned int GetPlayerAppearCoordType()
{
    return GameManager::GetInstance()->GetPlayerAppearCoordType();
}

void ResetPlayerAppearCoordTyper()
{
    GameManager::GetInstance()->ResetPlayerAppearCoordTyper();
}

void SetHuntBeastNum(int nCurrent, int nNeeded)
{
    GameManager* pManager = GameManager::GetInstance();
    // Both numbers are written together, so progress and goal stay a matching pair.
    pManager->m_nHuntBeastNum = nCurrent;
    pManager->m_nHuntBeastNeedNum = nNeeded;
}

CMonster* GetMonsterByID(uint32_t dwID)
{
    CScene* pScene = GetCurrentScene();
    return pScene ? pScene->GetMonsterByID(dwID) : nullptr;
}

CPlayer* GetFightingGeneral()
{
    CScene* pScene = GetCurrentScene();
    return pScene ? pScene->GetFightingGeneral() : nullptr;
}

void CreateMonsterByStage()
{
    if (CScene* pScene = GetCurrentScene()) {
        pScene->CreateMonsterByStage();
    }
}

void StAAI(CShape* pShape)
{
    if (pShape) {
        pShape->StartAAI(88);
    }
}

void ResumeSkill()
{
    if (CPlayer* pPlayer = GetMainPlayer()) {
        pPlayer->RemovePosSikll();
    }
}

void SetPlayerWingID(int nWingID)
{
    if (CPlayer* pPlayer = GetMainPlayer()) {
        pPlayer->SetWingID(nWingID);
    }
}

bool positionInBlock(float x, float y)
{
    return PathAStar::IsBlock(x, y);
}

bool CheckRectIntersection(RECTF a, RECTF b)
{
    return vx::math::CheckRectIsIntersect(a, b);
}

void PreLoadSound(const char* pszFile)
{
    if (pszFile) {
        ccaudio::SimpleAudioEngine::getInstance()->preloadEffect(pszFile);
    }
}

void UnLoadSound(const char* pszFile)
{
    if (pszFile) {
        ccaudio::SimpleAudioEngine::getInstance()->unloadEffect(pszFile);
    }
}

void PreLoadModel(int nModelID)
{
    // The returned model is not used; the call is made for its effect on the manager alone.
    vx::model::Manager::GetInstance()->GetModel(static_cast<uint32_t>(nModelID));
}

void UnLoadModel(int nModelID)
{
    vx::model::Manager::GetInstance()->DelModel(static_cast<uint32_t>(nModelID));
}

int GetVersionID()
{
    return 2;
}

int GetCurShowTaskState()
{
    return 0;
}

int GetCurMinimapTaskId()
{
    return 0;
}

int GetCurMinimapTaskState()
{
    return 0;
}

void SetChangeDir(bool) {}
void ActiveHint() {}
void MyTest(int) {}
void SetBlessGoods(const char*, int) {}
void SetReward(const char*) {}
void SetData() {}

// ---- Debugging prints ----

void PrintModelInfo(int nModelID)
{
    vx::model::Manager* pModels = vx::model::Manager::GetInstance();
    // The info is looked up first, so GetModel is not called for an id the manager has no info on.
    const vx::model::tagModelInfo* pInfo = pModels->GetModelInfo(static_cast<uint32_t>(nModelID));
    vx::model::Model* pModel = pInfo ? pModels->GetModel(static_cast<uint32_t>(nModelID)) : nullptr;
    if (!pModel) {
        vx::console::OutputEx(12, "Not Found Model[%d]\n", nModelID);
        return;
    }
    vx::console::OutputEx(10, "ModelIndex:%d\n", nModelID);
    vx::console::OutputEx(10, "Model Path:%s\n", pInfo->m_strPath.c_str());
    vx::console::OutputEx(10, "ModelFaceNum:%d\n", pModel->GetFaceNum());
    // The text is passed as an argument and not as the format, so a percent sign inside it is
    // printed as it stands.
    vx::console::OutputEx(10, "%s", pModel->GetModelMtlInfo().c_str());
}

void PrintAllScriptName()
{
    for (const std::string& name : g_scriptName) {
        vx::console::OutputEx(6, "[%s]\n", name.c_str());
    }
}

void PrintAllTexture()
{
    vx::graphics::DmpAllTextureInfo();
}
