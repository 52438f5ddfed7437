/*
 * Takes a scene from its configuration to its frames and holds the queries and commands that work
 * on its children. StartScene reads the configuration, loads the map, fills the preload lists and
 * starts the script; OnLoadingFinished later resets the player, opens pages and tells the server.
 * In each frame AI advances clocks and children, and the display calls draw the map and the
 * children. Most queries walk m_mapChild. The counting ones also leave their hits in m_vecPlayer
 * or m_vecAround, so a count has to run before the getter that takes an index.
 */
#include "net/Command.h"
#include "scene/CGoods.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstring>

#include "cocoa/CCTime.h"
#include "data/dataread.h"
#include "data/RoadMapManager.h"
#include "data/TowerConfig.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/RoleSkillPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/FightSceneChatPage.h"
#include "interface/hud/GodGirlGuidePage.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/results/SorcePage.h"
#include "LuaInterface/ToLuaScript.h"
#include "platform/CCClock.h"
#include "platform/CCFileUtils.h"
#include "scene/Effect.h"
#include "scene/maincamera.h"
#include "scene/Map.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/PublicScene.h"
#include "scene/Skill.h"
#include "SimpleAudioEngine.h"
#include "support/user_default/CCUserDefault.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

// Number of CScene objects alive: raised in the constructor, lowered in the destructor and written
// to the log both times.
int g_sceneNum = 0;

namespace {

// Little-endian command writer over a fixed buffer.
class CmdWriter {
public:
    // Clears the whole buffer and writes the two leading bytes, so nSize must be at least 2. The
    // writer keeps just the pointer; the caller's buffer has to outlive it.
    CmdWriter(uint8_t* pBuffer, size_t nSize, uint8_t byParam) : m_pBuffer(pBuffer), m_nSize(nSize)
    {
        std::memset(pBuffer, 0, nSize);
        pBuffer[0] = 1;
        pBuffer[1] = byParam;
    }
    void U32(size_t nOffset, uint32_t v) { Put(nOffset, &v, 4); }
    void F32(size_t nOffset, float v) { Put(nOffset, &v, 4); }
    // Zero-terminated, cut to nWidth - 1 bytes.
    void Text(size_t nOffset, size_t nWidth, const char* psz)
    {
        // The closing zero is never written here: it is left over from the constructor's clearing.
        // A width of 32 therefore carries at most 31 bytes of text, and a null text leaves the
        // field all zero.
        const size_t n = psz ? strnlen(psz, nWidth - 1) : 0;
        Put(nOffset, psz, n);
    }
    Cmd::t_NullCmd* Cmd() { return reinterpret_cast<Cmd::t_NullCmd*>(m_pBuffer); }

private:
    void Put(size_t nOffset, const void* p, size_t n)
    {
        // A field that would run past the end is dropped whole, not cut. In a 26-byte buffer a U32
        // at 22 fits and one at 23 is left out. The test for n also keeps a null text away from
        // memcpy.
        if (nOffset + n <= m_nSize && n > 0) {
            std::memcpy(m_pBuffer + nOffset, p, n);
        }
    }
    uint8_t* m_pBuffer;
    size_t m_nSize;
};

bool IsShape(const CGameObject* p)
{
    return const_cast<CGameObject*>(p)->GetType() == TYPE_PLAYER ||
           const_cast<CGameObject*>(p)->GetType() == TYPE_MONSTER;
}

// The players-shown setting of the settings page (15 on first use).
int PlayersShown()
{
    const int n = cc::CCUserDefault::sharedUserDefault()->getIntegerForKey("showplayernum", 0);
    // A stored 0 cannot be told from a missing entry, so both give 15.
    return n == 0 ? 15 : n;
}

}  // namespace

CScene::CScene() : m_pMap(new CMap())
{
    m_property.nType = TYPE_SCENE;
    ++g_sceneNum;
    vx::console::OutputEx(10, "New Scene Current Scene Num[%d]\n", g_sceneNum);
}

CScene::~CScene()
{
    --g_sceneNum;
    vx::console::OutputEx(3, "Delete Scene Current Scene Num[%d]\n", g_sceneNum);
    m_mapDrop.clear();
    // These two lists hold borrowed pointers to children, so they are emptied without deleting
    // anything.
    m_vecAround.clear();
    m_vecPlayer.clear();
    // The scene's own script is not pooled.
    delete m_pScript;
    m_pScript = nullptr;
    delete m_pMap;
    m_pMap = nullptr;
    m_bAutoCreateMonster = true;
}

// Creates the object and gives it its id, nothing more; the configuration, map and script come
// with StartScene.
CScene* CScene::CreateScene(int nSceneID)
{
    CScene* pScene = new CPublicScene();
    pScene->m_property.dwID = static_cast<uint32_t>(nSceneID);
    return pScene;
}

// ---- Set-up ----

void CScene::StartScene()
{
    // The resets come before the configuration lookup, so a scene without one still ends up with
    // no music, no leftover lists and isfightmap 1.
    CPlayer* pMain = GetMainPlayer();
    m_mapPreLoadCount.clear();
    m_vecPlayer.clear();
    m_strBgMusic.clear();
    isfightmap = 1;
    m_bShowMemberHpHead = false;

    // The lookup takes the id and the level, so m_eSceneLevel must be set before StartScene runs.
    // Without a configuration no map, script or enter message follows.
    SceneConfig* pConfig = SceneConfigMgr::GetInstance()->getSceneConfig(m_property.dwID, m_eSceneLevel);
    if (!pConfig) {
        return;
    }
    SceneType = pConfig->SceneType;
    m_nSceneConfigID = pConfig->id;
    m_nTotalMonsterNum = pConfig->totalmonsternum;
    m_mapKilledStageMonster.clear();
    isfightmap = pConfig->isfightmap;
    if (isfightmap >= 1) {
        m_bShowMemberHpHead = pConfig->bshowteammemberhphead;
    }
    m_strBgMusic = pConfig->BgMusic;

    if (!pConfig->MapResource.empty()) {
        m_pMap->LoadMap(pConfig->MapResource.c_str());
    }
    // Needs the map loaded just above. Model ids are gathered from the layers and the placed
    // instances without removing duplicates.
    for (const tagLayerInfo* pLayer : m_pMap->GetLayers()) {
        for (const tagLayerModelInfo* pModel : pLayer->listModel) {
            m_vecPreLoadModel.push_back(pModel->nModelID);
        }
    }
    for (const CModelInstance* pInstance : m_pMap->GetInstances()) {
        m_vecPreLoadModel.push_back(pInstance->m_nModelID);
    }
    if (CToLuaScript* pGlobal = gm::GetGlobalScript()) {
        pGlobal->ExecuteGlobalFunction("PreLoadModelBeforeEnterScene");
    }

    m_fStageRightBound = 0.0f;
    m_vecPreLoadMonster.clear();
    const std::vector<MonsterStage>& stages = pConfig->Stages[m_eSceneLevel];
    for (const MonsterStage& stage : stages) {
        // Keeps the largest stage end: ends of 20, 45 and 40 give 45. Since the search starts at
        // 0, the result is never negative.
        if (stage.endx > m_fStageRightBound) {
            m_fStageRightBound = stage.endx;
        }
        for (const MonsterCreate& monster : stage.monsters) {
            AddPreLoadMonster(monster.objectid, monster.mindex, monster.posx, monster.posy, monster.sleeptime, false);
            // AddPreLoadMonster always appends, so back() is the entry just made.
            m_vecPreLoadMonster.back().bExpend = monster.expend;
        }
    }
    // Scene 994 takes its monsters from the tower floor instead, and the list built above is
    // thrown away. A T_SHOWFLOOR of 0, or no main player, gives floor 1.
    if (pConfig->id == 994) {
        const int nFloor = pMain ? pMain->GetVarInt("T_SHOWFLOOR") : 0;
        PreLoadTongtianta(nFloor == 0 ? 1 : nFloor);
    }
    // Just a scene without stages takes its bounds from the configuration here; with stages the
    // four bounds are left as they were and only the right bound of the stages is set.
    if (stages.empty()) {
        m_fMinPosX = pConfig->Minx;
        m_fMaxPosX = pConfig->Maxx;
        m_fStageRightBound = pConfig->Maxx;
        m_fMinPosY = pConfig->Miny;
        m_fMaxPosY = pConfig->Maxy;
    }
    if (!pConfig->SceneAI.empty()) {
        // The name comes from configuration data and must pass the check before it is loaded. A
        // refused script is logged and the scene goes on without one.
        if (IsSafeAssetName(pConfig->SceneAI.c_str())) {
            StartScript(pConfig->SceneAI.c_str(), false);
        } else {
            vx::console::OutputEx(12, "Scene script %s refused\n", pConfig->SceneAI.c_str());
        }
    }

    if (!pMain) {
        return;
    }
    // Runs before the player is made visible and attackable; the Start hook below runs after that
    // and before the server hears of the entry.
    ExcuteScriptFunction("PreCreateMonster");
    pMain->ShowHpBar(true);
    pMain->EnableCanBeAttack(true);
    pMain->SetVisible(true);
    ExcuteScriptFunction("Start");
    if (SceneType != 0) {
        SendEnterScene();
    }
    // Cleared again so that monsters added later start a new count towards the limit in
    // AddPreLoadMonster.
    m_mapPreLoadCount.clear();
    m_bPVP = pConfig->isPVP != 0;
    // The maximum has to be set first, as the next line fills HP from it.
    pMain->SetMaxHP(pMain->GetPlayerFinalProperty().hp);
    pMain->SetHP(pMain->GetMaxHP());
    pMain->SetMP(pMain->GetMaxMP());
    pMain->ResetServerPlayer();
}

void CScene::AddPreLoadMonster(uint32_t dwObjectID, uint32_t dwMonsterID, float x, float y, uint32_t dwSleepTime,
                               bool bDelAfterLoad)
{
    // Counts entries per monster id. The first ten are marked for preloading; an eleventh of the
    // same id is still listed, but with bPreLoad false.
    const int nCount = ++m_mapPreLoadCount[dwMonsterID];
    tagMCreate create;
    create.dwObjectID = dwObjectID;
    create.dwMonsterID = dwMonsterID;
    create.fPosX = x;
    create.fPosY = y;
    create.bPreLoad = nCount <= 10;
    create.dwSleepTime = dwSleepTime;
    create.bDelAfterLoad = bDelAfterLoad;
    m_vecPreLoadMonster.push_back(create);
}

void CScene::PreLoadTongtianta(int nFloor)
{
    // Cleared before the floor is looked up, so an unknown floor leaves an empty list and not the
    // monsters of the stages.
    m_vecPreLoadMonster.clear();
    const tagTowerConfig::tagFloorInfo* pFloor = GetFloorInfo(nFloor);
    if (!pFloor) {
        return;
    }
    // Tower monsters do not go through AddPreLoadMonster: each one is marked for preloading,
    // however often its id occurs.
    auto add = [this](const tagTowerConfig::tagMonsterInfo& m) {
        tagMCreate create;
        create.dwObjectID = static_cast<uint32_t>(m.objid);
        create.dwMonsterID = m.origid;
        create.fPosX = m.x;
        create.fPosY = m.y;
        create.bPreLoad = true;
        m_vecPreLoadMonster.push_back(create);
    };
    for (const auto& stage : pFloor->stages) {
        for (const tagTowerConfig::tagMonsterInfo& m : stage.second.monsters) {
            add(m);
        }
    }
    for (const tagTowerConfig::tagMonsterInfo& m : pFloor->npcs) {
        add(m);
    }
}

void CScene::SendEnterScene()
{
    // Needs a main player; StartScene returns before this call when there is none.
    CPlayer* pMain = GetMainPlayer();
    uint8_t buf[26];
    CmdWriter w(buf, sizeof(buf), 128);
    w.U32(6, m_property.dwID);
    w.U32(10, TYPE_PLAYER);
    w.U32(14, pMain->GetID());
    w.F32(18, pMain->GetPosX());
    w.F32(22, pMain->GetPosY());
    gm::SendMsgToServer(w.Cmd(), sizeof(buf));
    vx::console::OutputEx(14,
                          "SendMsgToServer[byCmd:%d ,byParam:%d ,sceneid:%d ,srcType:%d ,srcId:%d ,posx:%f ,posy:%f]\n",
                          1, 128, GetSceneID(), TYPE_PLAYER, static_cast<int>(pMain->GetID()),
                          static_cast<double>(pMain->GetPosX()), static_cast<double>(pMain->GetPosY()));
}

void CScene::SendLoadingFinished()
{
    // Needs a main player, which OnLoadingFinished checks before the call.
    CPlayer* pMain = GetMainPlayer();
    GameManager* pManager = GameManager::GetInstance();
    vx::console::OutputEx(14, "通知服务器场景加载完毕 tagPlayerLoadingFinished\n");
    uint8_t buf[50];
    CmdWriter w(buf, sizeof(buf), 23);
    const int nShown = PlayersShown();
    w.U32(6, m_property.dwID);
    w.U32(10, static_cast<uint32_t>(nShown));
    w.U32(14, pMain->GetID());
    w.Text(18, 32, pMain->GetName());
    pManager->SendMsgToServer(w.Cmd(), sizeof(buf));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,sceneid:%d ,id:%d ,maxplayersync:%d ,name:%s]\n",
                          1, 23, GetSceneID(), static_cast<int>(pMain->GetID()), nShown, pMain->GetName());
    // The server and the surrounding players get the same 50 bytes; the name field at 18 with its
    // width of 32 fills them to the end.
    pManager->sendMsgAround(w.Cmd(), sizeof(buf));

    // Outside type 0 a second message follows with the player's HP, MP, position, direction and
    // speed, so the others know its state at arrival.
    if (SceneType != 0) {
        uint8_t key[38];
        CmdWriter k(key, sizeof(key), 36);
        k.U32(6, pMain->GetID());
        k.U32(10, pMain->GetHP());
        k.U32(14, pMain->GetMP());
        k.F32(18, pMain->GetPosX());
        k.F32(22, pMain->GetPosY());
        k.F32(26, pMain->GetDir());
        k.F32(30, pMain->GetXSpeed());
        pManager->sendMsgAround(k.Cmd(), sizeof(key));
    }
}

void CScene::OnLoadingFinished()
{
    // The order matters: the player and camera are reset first, pages open next, the script's
    // OnLoadFinish follows, and just then do the messages, quest checks and prompts run.
    GameManager* pManager = GameManager::GetInstance();
    ShowGo(0);
    m_dwActiveState = 1;
    const int nSceneID = GetSceneID();
    CPlayer* pMain = GetMainPlayer();
    CInterface* pPages = pManager->GetInterface();
    if (pMain) {
        // The arena and activity 2's scenes keep the anger the player came with.
        CExerciseBrowsePage* pBrowse = pPages ? pPages->GetExercisBrowsePage() : nullptr;
        const bool bActivity2 = pBrowse && pBrowse->IsMeInActivityScene(2, nSceneID) != 0;
        if (nSceneID == 994) {
            // The first entry starts with full anger, a later one with half: a maximum of 100
            // gives 50.
            pMain->SetNq(pMain->GetVarInt("T_ENTER_COUNT") != 0 ? pMain->GetMaxNq() / 2 : pMain->GetMaxNq());
        } else if (nSceneID != 1110 && !bActivity2) {
            pMain->SetNq(pMain->GetMaxNq());
        }
        pMain->SetFloating(false);
        pMain->DeleteAllBuffer();
        pMain->ClearSkillCooldown();
    }
    CFightSceneChatPage::ResetMusic();
    PlayBgMusic();
    pManager->EnableCameraFollowPlayer(nSceneID != 1112);
    pManager->m_autoMoveCamera.bActive = false;
    pManager->EndTalk();
    OpenRequestedPages(pMain);

    if (nSceneID == 1110) {
        pManager->SetGameState(E_JINGJICHANG);
    } else if (nSceneID == 1112) {
        pManager->SetGameState(E_JINGJICHANG);
        // Scene 1112 has fixed x bounds that replace those of StartScene. Its camera does not
        // follow the player and is not locked to the player's position below.
        m_fMinPosX = 0.0f;
        m_fMaxPosX = 20.0f;
    }
    OpenSceneKindPages();
    if (nSceneID != 1112) {
        pManager->CameraLockPlayerPos();
    }
    ExcuteScriptFunction("OnLoadFinish");

    if (pMain) {
        SendLoadingFinished();
        pMain->GetIsNewEnterIn();  // reading clears the new-entry flag
        if (m_pScript) {
            ExcuteScriptFunction("s_savecurvarforever", "lastregion", nSceneID);
        }
        // A cross-map auto-walk goes on in the new scene; the quest automation looks again.
        pMain->CheckAutoCommands();
        pMain->CheckTasksAndSetCurTaskName();
        pMain->SetCurSceneGotExp(0);
        pMain->SetCurSceneGotMoney(0);
        // The skill page's list follows the learnt levels after every load.
        CInterface* pTable = pManager->GetInterface();
        CRoleSkillPage* pSkills = pTable ? pTable->GetRoleSkillPage() : nullptr;
        if (pSkills && pMain->GetVarInt("mainbar_hicon_7") >= 1) {
            // An empty list is filled with the occupation's skills first, so that reading the
            // learnt levels has entries to work on.
            if (pSkills->GetSkills().empty()) {
                pSkills->ObtainCurOcupationSkill();
            }
            pSkills->ReadPlayerOrdinarySkill(false);
        }
        RefreshTownPrompts(pMain);
        StartLoadGuides(pMain);
        // The first fight of a new role uses fixed values.
        if (nSceneID == 998 && pMain->GetLevel() == 1) {
            // A reference into the player, so the writes change the stored final values
            // themselves. The maxima are then set before the current HP and MP.
            tagPlayerFinalProperty& f = pMain->GetPlayerFinalProperty();
            f.hp = 163119;
            f.mp = 57726;
            f.attack = 15287;
            f.defense = 5045;
            f.hprecover = 6276;
            f.mprecover = 5230;
            f.hit = 10773;
            f.sanbi = 10193;
            f.baoji = 9914;
            f.kangbao = 9974;
            f.baojihurt = 293.0f;
            f.baojidef = 285.0f;
            pMain->SetMaxHP(f.hp);
            pMain->SetHP(f.hp);
            pMain->SetMaxMP(f.mp);
            pMain->SetMP(f.mp);
        }
    }
    if (pMain && isfightmap == 1) {
        pMain->SetIsWinInCopy(false);
    }
    // Raised after the script hook and the messages, so this function does not report the scene as
    // loaded while they are still running.
    m_bLoadFinished = true;
    pManager->m_bEnterSceneRequested = false;
    if (CInterface* pInterface = pManager->GetInterface()) {
        // Just the value 1 leads to the score page; a fight map value of 2 or more takes the
        // message box branch, as a town does.
        if (isfightmap == 1 && pInterface->GetScorePage()) {
            pInterface->GetScorePage()->ClearRewards();
            pInterface->GetScorePage()->CheckShowFightAgainBt();
        } else if (isfightmap != 1 && pInterface->GetMsgBoxPage()) {
            pInterface->GetMsgBoxPage()->ShowExerciseTips();
        }
    }
    if (pMain && pMain->GetNeedGuideFlag()) {
        // Cleared before the guide starts, so one request shows it once.
        pMain->SetNeedGuideFlag(false);
        DoGamePromptGuide("goods_touch_gomap2", "");
    }

    // The fighting general comes along into single-player scenes and the drill and tower scenes.
    static const int kGeneralScenes[] = {970, 971, 972, 973, 974, 975, 978, 980, 981, 984, 985, 986, 994, 997};
    if (SceneType == 0 || std::find(std::begin(kGeneralScenes), std::end(kGeneralScenes), nSceneID) !=
                              std::end(kGeneralScenes)) {
        AddSceneGeneral();
    }
    OpenStagesAndObjectives();
    CEssentialInformation* pInfo = pPages ? pPages->GetEssentialInformation() : nullptr;
    if (SceneType == 4 && pInfo) {
        pInfo->SetSceneShowTime(false);
    }
    // Such a scene sent no enter message in StartScene; it sends this short one, with 92 at offset
    // 6, once loading is over.
    if (SceneType == 0) {
        uint8_t buf[14];
        CmdWriter w(buf, sizeof(buf), 247);
        w.U32(6, 92);
        pManager->SendMsgToServer(w.Cmd(), sizeof(buf));
    }
}

void CScene::PlayBgMusic()
{
    if (cc::CCUserDefault::sharedUserDefault()->getIntegerForKey("isplaybackmusic", 1) == 0) {
        return;
    }
    // Plays the music of the current scene, not of the object it is called on. Without a name of
    // its own the scene gets the town or the fight track by game state; in any other state the
    // music that is playing is left alone.
    CScene* pCurrent = GetCurrentScene();
    std::string strMusic = pCurrent ? pCurrent->m_strBgMusic : std::string();
    if (strMusic.empty()) {
        const E_GAMESTATE eState = gm::GetGameState();
        if (eState == E_MAINLOOP) {
            strMusic = "sounds/scene/City.mp3";
        } else if (eState == E_FIGHTLOOP) {
            strMusic = "sounds/scene/War001.mp3";
        } else {
            return;
        }
    }
    // The same check as for the scene script: a refused name is logged and nothing new is played.
    if (!IsSafeAssetName(strMusic.c_str())) {
        vx::console::OutputEx(12, "Scene music %s refused\n", strMusic.c_str());
        return;
    }
    const std::string strPath = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(strMusic.c_str());
    ccaudio::SimpleAudioEngine::getInstance()->playBackgroundMusic(strPath.c_str(), true);
}

// ---- Frame ----

void CScene::AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    CPlayer* pMain = GetMainPlayer();
    if (pMain && pMain->GetHP() == 0) {
        m_bConnect = true;
    }
    // The total time stands still while the clock is stopped or the scene sleeps, but the stage
    // clocks below get the elapsed time in any case.
    if (!m_bClockStopped && !m_bSleep) {
        m_dwTotalTime += vx::time::GetTimeElapse();
    }
    UpdateStageClocks(vx::time::GetTimeElapse());
    // Static members shared by all scenes, so they are reset in each frame before the base class
    // AI runs.
    CGameObject::m_scenePlayerNum = 0;
    CGameObject::m_ismainplayerrender = false;
    for (const auto& entry : m_mapChild) {
        CGameObject* pChild = entry.second;
        if (pChild->IsAutoCalZ()) {
            // Depth follows height: y -2 gives z -6. This happens before the base class AI, so a
            // move made there shows in z a frame later.
            pChild->SetPosZ(3.0f * pChild->GetPosY());
        }
    }
    // The x range is kept at least 8 times the view aspect wide. With an aspect of 1.5 that is 12,
    // so bounds of 10 and 15 become 10 and 22.
    const float fWidth = 8.0f * GetViewAspect();
    if (m_fMaxPosX < m_fMinPosX + fWidth) {
        m_fMaxPosX = m_fMinPosX + fWidth;
    }
    CGameObject::AI(pCamera, pFrustum);
    UpdateResultAndReport();
    // The sound a slow kill paused comes back 2 s (game clock) later.
    if (m_nMusicRecoverTime != -1 &&
        vx::time::GetCurTime() - static_cast<uint32_t>(m_nMusicRecoverTime) > 2000) {
        RecoverPlayMusic();
        m_nMusicRecoverTime = -1;
    }
}

void CScene::Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    // The map goes first, so the children are drawn after it.
    DisplayMap(pCamera, pFrustum);
    CGameObject::Display(pCamera, pFrustum);
}

void CScene::DisplayMap(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    // No map while the black screen of a slow kill runs (wall clock).
    GameManager* pManager = GameManager::GetInstance();
    // A start second of 0 means that no black screen is running. Once its length is over, the
    // effect is switched off and the map is drawn again in the same frame.
    if (pManager->m_tDarkStart.tv_sec > 0) {
        cc::cc_timeval now;
        cc::CCTime::gettimeofdayCC(&now, nullptr);
        if (cc::CCTime::timersubCC(&pManager->m_tDarkStart, &now) <= static_cast<double>(pManager->m_dwDarkLength)) {
            return;
        }
        BlackEffect(false, 1000);
    }
    if (m_pMap) {
        m_pMap->RenderMap(pCamera, pFrustum);
    }
}

void CScene::Display2DContent()
{
    CPlayer* pMain = GetMainPlayer();
    // The box is taken before any child draws, so a child can read it through MainPlateBoxOfPass
    // wherever it stands in the drawing order.
    m_bMainPlate = pMain && pMain->NamePlateBox(&m_fMainPlate[0], &m_fMainPlate[1], &m_fMainPlate[2], &m_fMainPlate[3]);
    m_b2DPass = true;
    CGameObject::Display2DContent();
    m_b2DPass = false;
    // Drawn after the pass flag is down, so the map's own 2D content gets no plate box.
    if (m_pMap) {
        m_pMap->Display2DContent();
    }
}

bool CScene::MainPlateBoxOfPass(float* pBox) const
{
    // pBox must have room for four floats. It is left untouched when the answer is false, which is
    // the case outside the pass and without a plate.
    if (!m_b2DPass || !m_bMainPlate) {
        return false;
    }
    std::copy(m_fMainPlate, m_fMainPlate + 4, pBox);
    return true;
}

void CScene::DisplayBloodText()
{
    CGameObject::DisplayBloodText();
}

void CScene::OnShapeEnter(CShape* pShape)
{
    if (!pShape) {
        return;
    }
    if (SceneType != 0) {
        uint8_t buf[46];
        CmdWriter w(buf, sizeof(buf), 29);
        w.U32(6, m_property.dwID);
        w.U32(10, pShape->GetID());
        w.Text(14, 32, pShape->GetName());
        gm::SendMsgToServer(w.Cmd(), sizeof(buf));
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,sceneid:%d ,id:%d ,origname:%s]\n", 1, 29,
                              GetSceneID(), static_cast<int>(pShape->GetID()), pShape->GetName());
    }
    // A shape enters with full HP and MP in scenes of every type, not just where the message above
    // is sent.
    pShape->SetHP(pShape->GetMaxHP());
    pShape->SetMP(pShape->GetMaxMP());
}

namespace {

// The tap lies in the screen box of the shape's big rectangle, bounds included.
bool TapInShape(CShape* pShape, float x, float y)
{
    GameManager* pManager = GameManager::GetInstance();
    // Three projected corners are enough: left and top come from the first, bottom from the
    // second, right from the third. Screen y grows downwards, so the top edge has the smaller
    // value.
    const RECTF& rc = pShape->GetShapeBigRect();
    kmVec2 leftTop{0.0f, 0.0f}, leftBottom{0.0f, 0.0f}, rightBottom{0.0f, 0.0f};
    pManager->Coordinate3DTo2D(kmVec3{rc.left, rc.top, 0.0f}, leftTop);
    pManager->Coordinate3DTo2D(kmVec3{rc.left, rc.bottom, 0.0f}, leftBottom);
    pManager->Coordinate3DTo2D(kmVec3{rc.right, rc.bottom, 0.0f}, rightBottom);
    return x >= leftTop.x && x <= rightBottom.x && y >= leftTop.y && y <= leftBottom.y;
}

// A town info bar or task tracker choice still pending swallows the tap.
bool TapTakenByPages(CInterface* pPages)
{
    if (!pPages) {
        return false;
    }
    if (CSimpleInfoPage* pInfo = pPages->GetSimpleInfoPage()) {
        // -1 stands for nothing pressed or selected; any other value keeps the tap from the scene
        // behind the page.
        if (pInfo->m_nLeftPressed != -1 || pInfo->m_nIconSelected != -1 || pInfo->m_nBoxPressed != -1 ||
            pInfo->GetOpenClothingBags()) {
            return true;
        }
    }
    const CMiniMapPage* pTracker = pPages->GetMiniMapPage();
    return pTracker && pTracker->m_nPressedLine != -1;
}

}  // namespace

void CScene::OnClickScene(float fScreenX, float fScreenY)
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pPages = pManager->GetInterface();
    if (pManager->getTalkState() != 0 || TapTakenByPages(pPages)) {
        return;
    }
    const POINTF pt{fScreenX, fScreenY};
    const cc::CCPoint ccpt(fScreenX, fScreenY);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    CPlayer* pMain = GetMainPlayer();
    // The loop does not stop at the first hit. Where shapes overlap, each one under the tap is
    // handled and the last in map order stays selected.
    for (const auto& entry : m_mapChild) {
        CGameObject* pChild = entry.second;
        const int nType = pChild->GetType();
        if (nType == TYPE_MONSTER) {
            CMonster* pMonster = static_cast<CMonster*>(pChild);
            // A tap on a widget does not reach the monster behind it, and the path editor switches
            // monster taps off.
            if (!TapInShape(pMonster, fScreenX, fScreenY) || pUI->HitTest(&ccpt) || PathAStar::IsEditMode()) {
                continue;
            }
            // The selection is stored before the tap is judged, so a monster with touch flag 0 is
            // selected as well, though it gets no click.
            g_curSelectShapeType = nType;
            g_curSelectShapeID = static_cast<int>(pMonster->GetID());
            CLuaActivityPage* pBar = pPages ? pPages->GetLuaActivityPage() : nullptr;
            // The activity bar is asked first and can take the tap for itself; just after that
            // does the touch flag count.
            if (!(pBar && pBar->BinActivityControl(pt)) && pMonster->GetTouchFlag() != 0) {
                pMonster->OnClickedByPlayer();
                vx::console::OutputEx(10, "点击Monster\n");
            }
        } else if (nType == TYPE_PLAYER) {
            CGodGirlGuidePage* pGirl = pPages ? pPages->GetGodGirlGuidePage() : nullptr;
            // Players can be tapped in the main loop alone, and not while a guide, a talk or a
            // page that blocks movement is active.
            if (pManager->GetGameState() != E_MAINLOOP || pManager->GetIsDoingWaitTouchGuide() ||
                pManager->GetGuideState() || pManager->getTalkState() != 0 || (pGirl && pGirl->IsVisible()) ||
                (pPages && pPages->IsPlayerNotCanMovePageVisible())) {
                continue;
            }
            CPlayer* pPlayer = static_cast<CPlayer*>(pChild);
            if (!TapInShape(pPlayer, fScreenX, fScreenY)) {
                continue;
            }
            g_curSelectShapeType = nType;
            g_curSelectShapeID = static_cast<int>(pPlayer->GetID());
            // A widget over the player stops the click but still clears the marker. A tap on the
            // main player itself only selects it.
            if (pUI->HitTest(&ccpt)) {
                m_dwClickMarker = 0;
            } else if (pPlayer != pMain) {
                m_dwClickMarker = 0;
                pPlayer->MainPlayerOnClickedPlayer(pt);
                vx::console::OutputEx(10, "点击PLAYER_END\n");
            }
        }
    }
}

int CScene::PtInMonster(float fScreenX, float fScreenY)
{
    // Purely a test of position: widgets, touch flags and pages, which OnClickScene respects, play
    // no part.
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() == TYPE_MONSTER &&
            TapInShape(static_cast<CShape*>(entry.second), fScreenX, fScreenY)) {
            return 1;
        }
    }
    return 0;
}

// ---- Queries ----

CMonster* CScene::GetMonsterByID(uint32_t dwID)
{
    return static_cast<CMonster*>(FindChildObject(TYPE_MONSTER, dwID));
}

CPlayer* CScene::GetPlayerByID(uint32_t dwID)
{
    return static_cast<CPlayer*>(FindChildObject(TYPE_PLAYER, dwID));
}

// Looks among the players, whatever the name says; GetMonsterByID is the lookup for monsters.
CPlayer* CScene::FindMonsterById(uint32_t dwID)
{
    return GetPlayerByID(dwID);
}

CPlayer* CScene::GetOtherPlayer()
{
    CPlayer* pMain = GetMainPlayer();
    if (!pMain) {
        return nullptr;
    }
    // With several other players the first in map order is taken, so the choice is not by distance
    // or camp.
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() == TYPE_PLAYER && entry.second->GetID() != pMain->GetID()) {
            return static_cast<CPlayer*>(entry.second);
        }
    }
    return nullptr;
}

// Takes the first other player for the general without asking IsGeneralBody, so it relies on no
// second other player being in the scene. GetGeneral without an argument does make that test.
CPlayer* CScene::GetFightingGeneral()
{
    return GetOtherPlayer();
}

// Matches the table id, which several monsters can share; the first in map order is returned.
CMonster* CScene::GetGeneral(int nTableID)
{
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() == TYPE_MONSTER &&
            static_cast<CMonster*>(entry.second)->GetMonsterID() == nTableID) {
            return static_cast<CMonster*>(entry.second);
        }
    }
    return nullptr;
}

CPlayer* CScene::GetGeneral()
{
    CPlayer* pMain = GetMainPlayer();
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() == TYPE_PLAYER && entry.second != pMain &&
            static_cast<CPlayer*>(entry.second)->IsGeneralBody()) {
            return static_cast<CPlayer*>(entry.second);
        }
    }
    return nullptr;
}

CMonster* CScene::FindNpcByOriname(const char* pszName)
{
    const zConfigTable* pTable = GetMonsterTable();
    if (!pszName || !*pszName || !pTable) {
        return nullptr;
    }
    for (const auto& entry : m_mapChild) {
        CGameObject* p = entry.second;
        // Monsters already marked for deletion are passed over, so a new one with the same name
        // can be found.
        if (p->GetType() != TYPE_MONSTER || p->IsDelete()) {
            continue;
        }
        const char* pszKey = pTable->cell(static_cast<uint32_t>(static_cast<CMonster*>(p)->GetMonsterID()), "ORGName");
        if (pszKey && std::strcmp(pszKey, pszName) == 0) {
            return static_cast<CMonster*>(p);
        }
    }
    return nullptr;
}

CShape* CScene::GetCanAttackNearestShape(CShape* pShape, float fRange)
{
    if (!pShape) {
        return nullptr;
    }
    CShape* pBest = nullptr;
    // The range is the first distance to beat. With a range of 5, a shape at exactly 5 is not
    // taken, and of two at distance 3 the first met wins.
    float fBest = fRange;
    for (const auto& entry : m_mapChild) {
        CGameObject* p = entry.second;
        if (!IsShape(p) || p == pShape || IsCanHurt(pShape, static_cast<CShape*>(p)) != 1) {
            continue;
        }
        const float dx = p->GetPosX() - pShape->GetPosX(), dy = p->GetPosY() - pShape->GetPosY();
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < fBest) {
            pBest = static_cast<CShape*>(p);
            fBest = d;
        }
    }
    return pBest;
}

int CScene::getAroundPlayerCount(CShape* pShape)
{
    // Emptied before the checks, so a failed call leaves no old shapes for
    // getAroundPlayerWithIndex.
    m_vecPlayer.clear();
    CMainCamera* pCamera = gm::GetMainCamera();
    if (!pShape || !pCamera) {
        return 0;
    }
    const float fCameraX = pCamera->GetCurViewPos().x;
    const float fHalf = GetSceneDisplayMaxW() / 2.0f;
    for (const auto& entry : m_mapChild) {
        CGameObject* p = entry.second;
        // Counts monsters as well as players, provided that pShape can hurt them. Just x is
        // measured, from the camera and not from pShape: with a display width of 16 a shape must
        // be less than 8 away.
        if (IsShape(p) && p != pShape && IsCanHurt(pShape, static_cast<CShape*>(p)) == 1 &&
            std::fabs(p->GetPosX() - fCameraX) < fHalf) {
            m_vecPlayer.push_back(static_cast<CShape*>(p));
        }
    }
    return static_cast<int>(m_vecPlayer.size());
}

CShape* CScene::getAroundPlayerWithIndex(int n)
{
    // The list can be older than the present children, so the pointer is looked up among them
    // again. Null is possible even for an index below the count.
    return n >= 0 && n < static_cast<int>(m_vecPlayer.size())
               ? static_cast<CShape*>(FindLiveChild(m_vecPlayer[static_cast<size_t>(n)]))
               : nullptr;
}

// Answers 1 while a monster summoned by the main player is in the scene, and 0 when there is none
// or the player's occ is not 3. Callers must go by this and not by the name.
int CScene::IsWolfDead()
{
    CPlayer* pMain = GetMainPlayer();
    if (!pMain || pMain->GetPlayerProperty().occ != 3) {
        return 0;
    }
    for (const auto& entry : m_mapChild) {
        const CShape* p = static_cast<const CShape*>(entry.second);
        if (entry.second->GetType() == TYPE_MONSTER && p->GetSummonSrcShapeType() == TYPE_PLAYER &&
            p->GetSummonSrcShapeID() == pMain->GetID()) {
            return 1;
        }
    }
    return 0;
}

void CScene::ShowGo(int nValue)
{
    CInterface* pPages = gm::GetInterface();
    if (CMainScenePage* pPage = pPages ? pPages->GetMainScenePage() : nullptr) {
        pPage->ShowGo(nValue);
    }
}

CPlayer* CScene::GetFirstPlayer(int nCamp)
{
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() == TYPE_PLAYER && static_cast<CShape*>(entry.second)->GetCamp() == nCamp) {
            return static_cast<CPlayer*>(entry.second);
        }
    }
    return nullptr;
}

// Adds to mapOut without clearing it, so calls for several camps can be combined. Key and value
// are both the player id.
void CScene::GetPlayerByCamp(std::map<uint32_t, uint32_t>& mapOut, int nCamp)
{
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() == TYPE_PLAYER && static_cast<CShape*>(entry.second)->GetCamp() == nCamp) {
            mapOut[entry.second->GetID()] = entry.second->GetID();
        }
    }
}

// Compares squared distances, which saves the root; a shape exactly on the circle is not counted.
// The hits replace whatever an earlier around query left in m_vecAround.
int CScene::GetArroundShapeNum(float x, float y, float r)
{
    m_vecAround.clear();
    for (const auto& entry : m_mapChild) {
        CGameObject* p = entry.second;
        if (!IsShape(p)) {
            continue;
        }
        const float dx = p->GetPosX() - x, dy = p->GetPosY() - y;
        if (dx * dx + dy * dy < r * r) {
            m_vecAround.push_back(static_cast<CShape*>(p));
        }
    }
    return static_cast<int>(m_vecAround.size());
}

// The same with a box whose sides lie dx and dy from the centre: x 10 and dx 2 accept positions
// between 8 and 12, without the edges. A dx or dy of 0 finds nothing.
int CScene::GetArroundShapeNumEx(float x, float y, float dx, float dy)
{
    m_vecAround.clear();
    for (const auto& entry : m_mapChild) {
        CGameObject* p = entry.second;
        if (!IsShape(p)) {
            continue;
        }
        const float ox = p->GetPosX() - x, oy = p->GetPosY() - y;
        if (-dx < ox && ox < dx && -dy < oy && oy < dy) {
            m_vecAround.push_back(static_cast<CShape*>(p));
        }
    }
    return static_cast<int>(m_vecAround.size());
}

// The circle test again, but for players alone. It fills the same list as the two queries above.
int CScene::GetPlayArroundShapeNum(float x, float y, float r)
{
    m_vecAround.clear();
    for (const auto& entry : m_mapChild) {
        CGameObject* p = entry.second;
        if (p->GetType() != TYPE_PLAYER) {
            continue;
        }
        const float dx = p->GetPosX() - x, dy = p->GetPosY() - y;
        if (dx * dx + dy * dy < r * r) {
            m_vecAround.push_back(static_cast<CShape*>(p));
        }
    }
    return static_cast<int>(m_vecAround.size());
}

CShape* CScene::GetArroundShape(int n)
{
    return n >= 0 && n < static_cast<int>(m_vecAround.size())
               ? static_cast<CShape*>(FindLiveChild(m_vecAround[static_cast<size_t>(n)]))
               : nullptr;
}

// Both getters read one list, so the result depends on which around query ran last, not on the
// getter chosen.
CShape* CScene::GetPlayArroundShape(int n)
{
    return GetArroundShape(n);
}

int CScene::GetMonsterCount()
{
    CPlayer* pMain = GetMainPlayer();
    // Without a main player the camp is -1, so monsters of any other camp are counted. HP is not
    // looked at: a dead monster counts as long as it is a child.
    const int nCamp = pMain ? pMain->GetCamp() : -1;
    int n = 0;
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() == TYPE_MONSTER && static_cast<CShape*>(entry.second)->GetCamp() != nCamp) {
            ++n;
        }
    }
    return n;
}

int CScene::IsThereSummonMonster()
{
    for (const auto& entry : m_mapChild) {
        const CGameObject* p = entry.second;
        if (const_cast<CGameObject*>(p)->GetType() == TYPE_MONSTER) {
            const CShape* pShape = static_cast<const CShape*>(p);
            // Either half of the summoner's identity is enough; a monster that came with the stage
            // has neither.
            if (pShape->GetSummonSrcShapeType() != TYPE_KNOWEN || pShape->GetSummonSrcShapeID() != 0) {
                return 1;
            }
        }
    }
    return 0;
}

int CScene::GetSceneDifficult()
{
    const zConfigTable* pTable = GetCustomsPassInformationTable();
    return pTable ? pTable->cellToInt32(static_cast<uint32_t>(GetSceneID()), "SCENEDIFFICULTY") : 0;
}

bool CScene::GetShowReadyGo()
{
    return GameManager::GetInstance()->m_bShowReadyGo;
}

int CScene::CheckIsGoodsPick()
{
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() == TYPE_GOODS) {
            return 1;
        }
    }
    return 0;
}

void CScene::GetRandPos(float& x, float& y)
{
    // Bounded by time and by draws: a pinned test clock must not loop forever.
    const int64_t nStart = cc::clock::MonotonicMicros();
    // Ends after 5000 draws or 5 milliseconds, whichever comes first.
    for (int nDraw = 0; nDraw < 5000; ++nDraw) {
        x = vx::math::MathRandFloat(m_fMinPosX, m_fMaxPosX);
        y = vx::math::MathRandFloat(m_fMinPosY, m_fMaxPosY);
        if (!PathAStar::IsBlock(x, y)) {
            return;
        }
        if (cc::clock::MonotonicMicros() - nStart > 5000) {
            break;
        }
    }
    // The sign of failure: callers must look for x -10. y keeps the last value drawn, which is a
    // blocked position.
    x = -10.0f;
}

// ---- Road cells ----

int CScene::IsRoad(int nCell)
{
    const tagRoadMap* pRoad = CRoadMapManager::GetInstance()->GetRoadMap(m_nSceneConfigID);
    // Answers 0 without a road map and for a cell outside 0 to kCellCount - 1, so callers need no
    // range check of their own.
    return pRoad && nCell >= 0 && nCell < tagRoadMap::kCellCount && pRoad->roadcells[nCell] == 1 ? 1 : 0;
}

int CScene::GetLastRoadIndex()
{
    CPlayer* pMain = GetMainPlayer();
    if (!pMain) {
        return 0;
    }
    char szName[64];
    // The index is kept per scene configuration: id 12 uses the variable 12lastroadindex.
    std::snprintf(szName, sizeof(szName), "%dlastroadindex", m_nSceneConfigID);
    return pMain->GetVarInt(szName);
}

int CScene::IsMainRoad(int nCell)
{
    if (!IsRoad(nCell)) {
        return 0;
    }
    // IsRoad has just answered 1, which proves that the road map exists, so pRoad needs no check.
    const tagRoadMap* pRoad = CRoadMapManager::GetInstance()->GetRoadMap(m_nSceneConfigID);
    const int nIndex = GetLastRoadIndex();
    if (nIndex < 0 || nIndex >= static_cast<int>(pRoad->roads.size())) {
        return 0;
    }
    for (int c : pRoad->roads[static_cast<size_t>(nIndex)].cells) {
        if (c == nCell) {
            return 1;
        }
    }
    return 0;
}

float CScene::GetOffsetX()
{
    const tagRoadMap* pRoad = CRoadMapManager::GetInstance()->GetRoadMap(m_nSceneConfigID);
    return pRoad ? pRoad->offsetx : 0.0f;
}

float CScene::GetOffsetY()
{
    const tagRoadMap* pRoad = CRoadMapManager::GetInstance()->GetRoadMap(m_nSceneConfigID);
    // Without a road map these getters give a fixed grid: offsets 0 and -3.4 with cells of 0.67.
    return pRoad ? pRoad->offsety : -3.4f;
}

float CScene::GetCellSize()
{
    const tagRoadMap* pRoad = CRoadMapManager::GetInstance()->GetRoadMap(m_nSceneConfigID);
    return pRoad ? pRoad->cellsize : 0.67f;
}

// ---- Objects ----

CEffect* CScene::AddEffect()
{
    // A parked effect is used again before a new one is made, so the caller must set whatever it
    // relies on.
    CEffect* pEffect = static_cast<CEffect*>(FindFromGarbage(TYPE_EFFECT));
    if (!pEffect) {
        pEffect = new CEffect();
    }
    AddObject(pEffect);
    return pEffect;
}

void CScene::PickupAllGoods()
{
    CPlayer* pMain = GetMainPlayer();
    if (!pMain) {
        return;
    }
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() != TYPE_GOODS) {
            continue;
        }
        CGoods* pGoods = static_cast<CGoods*>(entry.second);
        // Goods already flying are skipped, so calling this again does not start them anew. Here
        // they just begin to fly; nothing is put into the bag.
        if (!pGoods->IsFly() && pMain->CheckShapeInAround(pGoods, 18.0f)) {
            pGoods->SetFly(true);
        }
    }
}

void CScene::DeleteShape(int nType, int nID)
{
    if (CGameObject* pChild = GetChildObjectByTypeId(nType, static_cast<uint32_t>(nID))) {
        pChild->Delete();
    }
}

void CScene::DeleteAll()
{
    // Delete is called while the map is being walked, so it must not remove the child from
    // m_mapChild itself.
    for (const auto& entry : m_mapChild) {
        entry.second->Delete();
    }
}

void CScene::AddScriptValue(const char* pszName, int nValue)
{
    if (pszName && *pszName) {
        m_mapScriptValue[pszName] = nValue;
    }
}

int CScene::GetScriptValue(const char* pszName)
{
    if (!pszName) {
        return 0;
    }
    const auto it = m_mapScriptValue.find(pszName);
    // A name that was never set reads as 0, just like one set to 0.
    return it == m_mapScriptValue.end() ? 0 : it->second;
}

void CScene::ReLoadSkillLua()
{
    // Parked objects are reloaded too, as they may come back into use. For live shapes the cached
    // skills come first, then the shape's own script, which is started last.
    ReLoadGarbageScript();
    for (const auto& entry : m_mapChild) {
        if (!IsShape(entry.second)) {
            continue;
        }
        CShape* pShape = static_cast<CShape*>(entry.second);
        for (CSkill* pSkill : pShape->m_listSkillCache) {
            pSkill->ReInit(pSkill->GetSkillID());
            pSkill->ReLoadScript();
        }
        pShape->ReLoadScript();
        pShape->ScriptStart();
    }
}

void CScene::SleepChild()
{
    for (const auto& entry : m_mapChild) {
        const int nType = entry.second->GetType();
        // WakeUpChild wakes just the monsters of these three kinds; effects and buffers need
        // StartChild.
        if (nType == TYPE_MONSTER || nType == TYPE_EFFECT || nType == TYPE_BUFFER) {
            entry.second->Sleep(0xFFFFFFFFu);
        }
    }
}

void CScene::SleepCurStageMonster(uint32_t dwMillis, int nCount)
{
    for (const auto& entry : m_mapChild) {
        if (nCount <= 0) {
            break;
        }
        CGameObject* p = entry.second;
        // Just monsters inside the present x bounds use up the count, so with nCount 3 the first
        // three of those in map order sleep. A count of 0 or less changes nothing.
        if (p->GetType() == TYPE_MONSTER && p->GetPosX() >= m_fMinPosX && p->GetPosX() <= m_fMaxPosX) {
            p->Sleep(dwMillis);
            --nCount;
        }
    }
}

void CScene::SleepChildByCamp(int nCamp)
{
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() == TYPE_MONSTER && static_cast<CShape*>(entry.second)->GetCamp() == nCamp) {
            entry.second->Sleep(0xFFFFFFFFu);
            // Hidden as well as asleep. WakeUpChild and StartChild do not make such a monster
            // visible again.
            static_cast<CShape*>(entry.second)->SetVisible(false);
        }
    }
}

void CScene::WakeUpChild()
{
    for (const auto& entry : m_mapChild) {
        if (entry.second->GetType() == TYPE_MONSTER) {
            entry.second->Sleep(0);
        }
    }
}

void CScene::StartChild()
{
    for (const auto& entry : m_mapChild) {
        entry.second->Sleep(0);
    }
}

void CScene::StopChild()
{
    for (const auto& entry : m_mapChild) {
        CGameObject* p = entry.second;
        switch (p->GetType()) {
        case TYPE_SKILL:
            p->Sleep(0xFFFFFFFFu);
            break;
        case TYPE_MONSTER: {
            CShape* pMonster = static_cast<CShape*>(p);
            // A living monster is brought to its standing action before it sleeps, so it does not
            // freeze in mid-attack. A dead one keeps the action it has. Players are not touched.
            if (pMonster->GetHP() != 0) {
                pMonster->StopSkill();
                pMonster->StopMove();
                pMonster->PlayActionImmediately("s000", -1, true);
            }
            p->Sleep(0xFFFFFFFFu);
            break;
        }
        case TYPE_EFFECT:
            p->Sleep(0xFFFFFFFFu);
            static_cast<CShape*>(p)->StopMove();
            break;
        default:
            break;
        }
    }
}

void CScene::ActiveMonster(uint32_t dwID)
{
    CMonster* pMonster = GetMonsterByID(dwID);
    if (!pMonster) {
        return;
    }
    // Starts the monster's own waiting time, which may be 0, instead of waking it at once.
    pMonster->Sleep(pMonster->GetSleepTime());
    pMonster->BeginGodTime(0);
    if (!pMonster->IsDefaultAI()) {
        pMonster->SetVisible(true);
    }
}

void CScene::QTEBegin(uint32_t dwShapeID)
{
    m_dwQTEShapeID = dwShapeID;
    m_bQTE = true;
    CPlayer* pMain = GetMainPlayer();
    for (const auto& entry : m_mapChild) {
        CGameObject* p = entry.second;
        // The shape of the QTE and the main player stay visible; all other players and monsters
        // are hidden.
        if (IsShape(p) && p->GetID() != dwShapeID && p != pMain) {
            static_cast<CShape*>(p)->SetVisible(false);
        }
    }
}

void CScene::QTEEnd()
{
    // Shows every player and monster, even one that was hidden before the QTE began; the earlier
    // state is not remembered.
    for (const auto& entry : m_mapChild) {
        if (IsShape(entry.second)) {
            static_cast<CShape*>(entry.second)->SetVisible(true);
        }
    }
    m_bQTE = false;
    m_dwQTEShapeID = 0;
}

// ---- Server-driven scene state ----

namespace {

// Drops stay half a unit inside the scene's x range.
float DropX(const CScene* pScene, float x)
{
    // Just an x outside the range is moved: with a minimum of 0, -3 becomes 0.5, while 0.2 stays
    // as it is.
    if (x < pScene->GetMinPosX()) {
        return pScene->GetMinPosX() + 0.5f;
    }
    if (x > pScene->GetMaxPosX()) {
        return pScene->GetMaxPosX() - 0.5f;
    }
    return x;
}

CGoods* TakeGoods()
{
    // Parked goods can still carry values of their former use, so callers fill them in before
    // placing them.
    CGameObject* pParked = CGameObject::FindFromGarbage(TYPE_GOODS);
    return pParked ? static_cast<CGoods*>(pParked) : new CGoods();
}

// A drop made from a goods text or a table name: its drop-box model and group,
// born and stand actions, not attackable, the drop sound and a fresh add time,
// at (x, y, 0) under a new client id.
CGoods* PlaceDrop(CScene* pScene, CGoods* pGoods, float x, float y)
{
    const zConfigTable* pTable = GetGoodsTable();
    // Model and group are read from the goods, so these must be decoded or created before the
    // call.
    pGoods->SetModelID(pGoods->getEGP(EGP_DROPBOXID));
    pGoods->ShowGroup(0, pTable ? pTable->cellToInt32(pGoods->GetOrigName(), "dropgrouplevel") : 0);
    pGoods->PlayActionImmediately("b000", 1, true);
    pGoods->PlayAction("s000", -1);
    pGoods->EnableCanBeAttack(false);
    PlaySoundEffect("sounds/ui/u7.wav");
    pGoods->UpdateAddTime();
    pGoods->ClearPickUp();
    if (std::strcmp(pGoods->GetOrigName(), "money") == 0) {
        pGoods->ShowShadow(false);
    }
    pGoods->SetPosXYZ(DropX(pScene, x), y, 0.0f);
    // The id has to be set before AddObject, since children are looked up by type and id.
    pGoods->SetID(pScene->AssignID());
    pScene->AddObject(pGoods);
    return pGoods;
}

}  // namespace

CGoods* CScene::CreateGoods(float x, float y, const char* pszGoodsKey, int nCount)
{
    const zConfigTable* pGoodsTable = GetGoodsTable();
    if (!pszGoodsKey || !pGoodsTable || !pGoodsTable->celln(pszGoodsKey, 1)) {
        return nullptr;
    }
    // Moved into range first, so the block test is made at the place where the goods will lie.
    x = DropX(this, x);
    if (PathAStar::IsBlock(x, y)) {
        return nullptr;
    }
    CGoods* pGoods = TakeGoods();
    pGoods->SetPropery(x, y, pszGoodsKey, nCount);
    pGoods->m_nDropCount = nCount;
    if (std::strcmp(pGoods->GetOrigName(), "money") == 0) {
        pGoods->ShowShadow(false);
    }
    AddObject(pGoods);
    return pGoods;
}

CGoods* CScene::CreateGoods(const char* pszJson, float x, float y)
{
    CGoods* pGoods = TakeGoods();
    // Goods whose text cannot be decoded are parked again for later use. Unlike the overload
    // above, this one does not test for blocked places.
    if (!pGoods->json_decode(pszJson)) {
        AddToGarbage(pGoods);
        return nullptr;
    }
    return PlaceDrop(this, pGoods, x, y);
}

CGoods* CScene::CreateGoodsByName(const char* pszName, float x, float y, int nCount)
{
    const zConfigTable* pTable = GetGoodsTable();
    // The name must be in the goods table before goods are made from it; otherwise the answer is
    // null.
    CGoods* pGoods = pszName && pTable && pTable->celln(pszName, 1) ? CGoods::CreateGoods(pszName) : nullptr;
    if (!pGoods) {
        return nullptr;
    }
    pGoods->setEGP(EGP_CURRENTACCOUNT, static_cast<uint32_t>(nCount));
    return PlaceDrop(this, pGoods, x, y);
}

CEffect* CScene::GetEffectByCellIndex(int nCell)
{
    // Walks the draw list and not m_mapChild, so an effect that is not in that list is not found.
    for (CGameObject* pChild : m_listDraw) {
        if (pChild->GetType() == TYPE_EFFECT && !pChild->IsDelete() &&
            static_cast<CEffect*>(pChild)->m_nCellIndex == nCell) {
            return static_cast<CEffect*>(pChild);
        }
    }
    return nullptr;
}

void CScene::DeleteEffectByCellIndex(int nCell)
{
    // Ends because the search skips effects marked as deleted. Without that test it would return
    // the same effect forever.
    while (CEffect* pEffect = GetEffectByCellIndex(nCell)) {
        pEffect->Delete();
    }
}
