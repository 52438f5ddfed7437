// Scene entering and resource loading, the scene request with its throttle,
// and the scene, actor and monster-control messages of the game manager.
// Every field is read through vx::net::MsgReader; a message that does not fit
// what was received gives a console line and changes nothing.

#include <jansson.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CCDirector.h"
#include "game/GameManager.h"
#include "scene/EquipRefreshConfig.h"
#include "game/GameManagerMsg.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "LuaInterface/ToLuaScript.h"
#include "game/MemRecord.h"
#include "SimpleAudioEngine.h"
#include "data/GiftBagDataMgr.h"
#include "data/RoadMapManager.h"
#include "data/zConfigDB.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/hud/EnemyBossNameBarPage.h"
#include "interface/results/ExerciseFailPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MercenaryPage2.h"
#include "scene/OfflinePlayer.h"
#include "interface/dungeons/SummonBossPage.h"
#include "interface/dungeons/WujinshilianwaitingPage.h"
#include "interface/activities/XunBaoMainPage.h"
#include "interface/activities/XunbaoDialogPage.h"
#include "interface/dungeons/YonghengshouweiscorePage.h"
#include "interface/hud/MainScenePage.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/WuJiangPage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "interface/social/MyTeamPage.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/framework/SystemPage.h"
#include "interface/hud/WaitingEnterScenePage.h"
#include "net/MsgReader.h"
#include "net/SceneCommand.h"
#include "scene/Buffer.h"
#include "scene/CGoods.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "scene/Spirit.h"
#include "scene/maincamera.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"
#include "interface/items/PhysicalBuying.h"

namespace {

using gmmsg::BadMessage;
using gmmsg::FindShape;
using gmmsg::ReadF32;

// The range test comes before the casts: a negative scene id would turn into a huge unsigned
// number, and a level outside 0 to 2 has no matching difficulty. Callers take null as "no
// configuration".
SceneConfig* FindConfig(int nSceneID, int nLevel)
{
    if (nSceneID < 0 || nLevel < 0 || nLevel > 2) {
        return nullptr;
    }
    return SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nSceneID),
                                                         static_cast<ESCENELEVEL>(nLevel));
}

// The first difficulty (0, 1, 2) with a configuration; -1 when none.
int FirstLevel(int nSceneID)
{
    // The lowest difficulty wins: a scene configured for 1 and 2 gives 1.
    for (int n = 0; n < 3; ++n) {
        if (FindConfig(nSceneID, n)) {
            return n;
        }
    }
    return -1;
}

// The kind is tested before the cast, so a player found under the same id can't be handed out as a
// CMonster; other kinds give null, as does a missing monster.
CMonster* FindMonster(CScene* pScene, uint32_t dwKind, uint32_t dwID)
{
    return dwKind == TYPE_MONSTER ? static_cast<CMonster*>(FindShape(pScene, dwKind, dwID)) : nullptr;
}

}  // namespace

// ---- Resource loading ----

namespace {

// The position in this table is also the slot number given to SetGlobalScript. Reordering it would
// change which script gets the special constructor flag in NewGlobalScript and which two
// ReLoadSkillLuaScript replaces.
const char* const kGlobalScriptFile[4] = {"public_lua/publicfunction.lua", "public_lua/commonskill.lua",
                                          "interface/CommonPage.lua", "monster_lua/AI.lua"};

// The index must be 0 to 3, as it is not checked here. The script file has already been run when
// the object is returned, and the callers pass it straight on to SetGlobalScript.
CToLuaScript* NewGlobalScript(int nIndex)
{
    CToLuaScript* pScript = new CToLuaScript(nIndex == 2);
    pScript->ExecuteScriptFile(kGlobalScriptFile[nIndex]);
    return pScript;
}

// Pools are filled once per run; a later loading pass reuses what is parked.
bool s_bPoolsFilled = false;

}  // namespace

// Loads in stages: the first two global scripts, the object pools, the tables and configurations,
// the three notify texts, the last two scripts and the three page scenes. It can run again: the
// pools are then left alone, while the notify texts and page scenes are deleted and built anew.
void GameManager::initResource()
{
    BeginMemRecord();
    SetGlobalScript(0, NewGlobalScript(0));
    EndMemRecord("+public_lua/publicfunction.lua:", false);
    BeginMemRecord();
    SetGlobalScript(1, NewGlobalScript(1));
    EndMemRecord("+public_lua/commonskill.lua", false);

    BeginMemRecord();
    // Without this flag a second loading pass would park another 130 objects (100 effects, 20
    // goods, 10 buffers).
    if (!s_bPoolsFilled) {
        s_bPoolsFilled = true;
        for (int i = 0; i < 100; ++i) {
            AddToGarbage(new CEffect());
        }
        for (int i = 0; i < 20; ++i) {
            AddToGarbage(new CGoods());
        }
        for (int i = 0; i < 10; ++i) {
            AddToGarbage(new CBuffer());
        }
    }
    EndMemRecord("Object Cache:", false);

    ReadAllData();
    // initAllGoodsSimpInfo does nothing while the map has entries, so this clear is what lets a
    // repeated loading pass pick up the goods table again.
    m_mapGoodsSimpInfo.clear();
    initAllGoodsSimpInfo();
    ReadGiftBagData();
    ReadSceneConfig();
    CRoadMapManager::GetInstance()->Init();
    ReadEquipRefreshConfig();

    BeginMemRecord();
    struct NotifyWindow {
        const char* pszID;
        const char* pszRect;
        const char* pszScale;
        const char* pszColor;
        bool bShow;
    };
    // A null scale or colour means the attribute is not written at all, which leaves that setting
    // to TextEx itself. Of the three texts, just the second is shown after creation.
    static const NotifyWindow kWindows[3] = {{"0000", "0,0,120,80", nullptr, nullptr, false},
                                             {"0001", "0,0,120,80", "1.2", "0xff000000", true},
                                             {"0002", "0,0,210,50", nullptr, nullptr, false}};
    for (int i = 0; i < 3; ++i) {
        // Deleting null is harmless, so the same code serves the first pass and later ones. The
        // slot is nulled at once so that it holds no dangling pointer while the new text is built.
        delete m_pNotifyText[i];
        m_pNotifyText[i] = nullptr;
        // The document owns the element and dies at the end of each round, so the text must not
        // keep pEl after Create returns.
        tinyxml2::XMLDocument doc;
        tinyxml2::XMLElement* pEl = doc.NewElement("TextEx");
        doc.InsertEndChild(pEl);
        pEl->SetAttribute("id", kWindows[i].pszID);
        pEl->SetAttribute("text", "TextEx");
        pEl->SetAttribute("style", "HWS_VISIBLE");
        pEl->SetAttribute("rect", kWindows[i].pszRect);
        pEl->SetAttribute("image_rect", "");
        pEl->SetAttribute("text-align-hori", "center");
        pEl->SetAttribute("text-align-vert", "center");
        if (kWindows[i].pszScale) {
            pEl->SetAttribute("text-scale", kWindows[i].pszScale);
        }
        if (kWindows[i].pszColor) {
            pEl->SetAttribute("text-color", kWindows[i].pszColor);
        }
        vx::ui::TextEx* pText = new vx::ui::TextEx();
        pText->Create(pEl);
        pText->ShowWindow(kWindows[i].bShow);
        m_pNotifyText[i] = pText;
    }
    EndMemRecord("GameManageInit", false);

    SetGlobalScript(2, NewGlobalScript(2));
    SetGlobalScript(3, NewGlobalScript(3));

    for (int i = 0; i < 3; ++i) {
        // The main player outlives the page scenes, so it is taken out of each before the delete;
        // otherwise the scene would be destroyed with the player still among its children.
        if (m_pPageScene[i] && m_pMainPlayer) {
            m_pPageScene[i]->DetachObject(m_pMainPlayer);
        }
        delete m_pPageScene[i];
        m_pPageScene[i] = new CScene();
        // Slot 0 gets scene id 1, slots 1 and 2 both get id 2. Id and level are set before
        // StartScene so that the start already sees them.
        m_pPageScene[i]->SetID(i == 0 ? 1 : 2);
        m_pPageScene[i]->SetSceneLevel(ESCENELEVEL_EASY);
        m_pPageScene[i]->StartScene();
    }
}

// Copies image set, icon, type and quality of each goods row into a map under the row's key, so
// later look-ups need not go through the table. A filled map or a missing table ends it at once.
void GameManager::initAllGoodsSimpInfo()
{
    const zConfigTable* pGoods = GetGoodsTable();
    if (!m_mapGoodsSimpInfo.empty() || !pGoods) {
        return;
    }
    for (const auto& row : pGoods->rows()) {
        tagAllGoodsSimpInfo& info = m_mapGoodsSimpInfo[row.first];
        info.nImageSetID = pGoods->cellToInt32(row.first.c_str(), "imagesetid");
        info.nIconID = pGoods->cellToInt32(row.first.c_str(), "iconid");
        info.nGoodsType = pGoods->cellToInt32(row.first.c_str(), "goodstype");
        info.nQuality = pGoods->cellToInt32(row.first.c_str(), "pinzhi");
    }
}

// Runs the common skill script and the monster AI script afresh and puts them in slots 1 and 3;
// slots 0 and 2 keep the scripts they have.
void GameManager::ReLoadSkillLuaScript()
{
    SetGlobalScript(1, NewGlobalScript(1));
    SetGlobalScript(3, NewGlobalScript(3));
}

// ---- Scene entering ----

void GameManager::EnterScene(int nSceneID, int nValue)
{
    // Clearing both values ends the wait of the scene request: RequestEnterScene takes a time of 0
    // as "nothing asked yet" and lets the next request through at once.
    g_sendRequestEnterSceneMsg = false;
    g_sendRequestEnterSceneTime = 0;
    CSystemPage* pSystem = m_pInterface ? m_pInterface->GetSystemPage() : nullptr;
    if (pSystem && pSystem->IsMusicOn()) {
        ccaudio::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false);
    }
    vx::console::OutputEx(14, "客户端进入场景 EnterScene\n");
    if (CNewCreateRolePage* pRole = m_pInterface ? m_pInterface->GetNewCreateRolePage() : nullptr) {
        pRole->DestroyMonsterResource();
    }
    int nReturnScene = 0;
    if (m_pCurScene) {
        // The previous scene id is noted for any scene left, but a return scene is taken just from
        // one that is no fight map. Going from a town to a fight map and on to another therefore
        // keeps the town as the place to return to.
        m_nPreSceneID = m_pCurScene->GetSceneID();
        if (m_pCurScene->isfightmap == 0) {
            nReturnScene = m_pCurScene->GetSceneID();
        }
        // The main player is detached before the scene is freed.
        DeleteCurrentScene();
    }
    // The old scene has been deleted by now. When no new one can be made, the method ends before
    // the player or the pages are touched.
    CScene* pScene = CScene::CreateScene(nSceneID);
    if (!pScene) {
        return;
    }
    SetCurrentScene(pScene);
    if (m_pMainCamera) {
        m_pMainCamera->m_fTargetZoom = 1.0f;
    }
    // The player object is made on the first entry and carried from scene to scene afterwards,
    // which is why its state has to be reset below.
    if (!m_pMainPlayer) {
        SetMainPlayer(new CPlayer());
    }
    CPlayer* pPlayer = m_pMainPlayer;
    if (nReturnScene != 0) {
        pPlayer->SetReturnScene(nReturnScene);
    }
    pScene->AddObject(pPlayer);
    // What the last scene may have left on the player (straight and no-move timers, speed, run
    // action, held keys, scale, a running skill) is put back to starting values here, one item at
    // a time. A new per-scene state of the player needs its reset in this block too.
    pPlayer->CancelCannotHardStraight();
    pPlayer->BeginHardStraight(0);
    pPlayer->BeginCannotHardStraight(0);
    pPlayer->BeginCannotMove(0);
    pPlayer->MoveOffset(0.0f, 0.0f, 0.0f, 0.0f, true, -1, -1.0f);
    pPlayer->SetFinalXSpeed(4.8f);
    pPlayer->SetRunAction("r000");
    pPlayer->ShowGroup(1, 0);
    pPlayer->SetDirAngle(90.0f);
    pPlayer->SetVisible(true);
    pPlayer->KeyMoveClear();
    pPlayer->SetScaleFactor(1.0f);
    pPlayer->StopSkill();
    if (pScene->GetSceneID() == 994) {
        // Scene 994 starts with half the maximum, cut to a whole number: a maximum of 300 gives
        // 150, one of 25 gives 12.
        pPlayer->SetNq(static_cast<int>(static_cast<float>(pPlayer->GetMaxNq()) * 0.5f));
    }
    // The combo counter belongs to the scene left: it is not drawn on in the next one.
    pPlayer->ResetBatterCount();
    // The order matters: the buffers go first so that the recalculation no longer counts them, the
    // new final HP then becomes the maximum, and the player is filled up to that maximum. Setting
    // HP earlier would fill it to the old limit.
    pPlayer->DeleteAllBuffer();
    pPlayer->UpdatePlayerFinalProperty();
    pPlayer->SetMaxHP(pPlayer->GetFinalHP());
    pPlayer->SetHP(pPlayer->GetMaxHP());
    pPlayer->ResetServerPlayer();
    if (CMainScenePage* pHud = m_pInterface ? m_pInterface->GetMainScenePage() : nullptr) {
        pHud->EndAutoFight();
    }
    // This method does not call StartScene itself; it ends by giving the scene to the loading
    // page, while the start is done in PreEnterScene.
    if (CWaitingEnterScenePage* pLoading = m_pInterface ? m_pInterface->GetWaitingEnterScenePage() : nullptr) {
        pLoading->EnterScene(nSceneID, nValue);
    }
}

// Gives the current scene its final id and difficulty, starts it and then reports the player as
// entered. Without a scene or a main player nothing happens.
void GameManager::PreEnterScene(int nSceneID, int nDifficulty)
{
    if (!m_pCurScene || !m_pMainPlayer) {
        return;
    }
    // Scenes 960 to 963 keep the position and direction the player already has; in others the
    // player is put at the fixed starting place.
    if (nSceneID < 960 || nSceneID > 963) {
        m_pMainPlayer->SetPosXY(2.0f, -2.0f);
        m_pMainPlayer->SetDir(90.0f);
    }
    m_pCurScene->SetID(static_cast<uint32_t>(nSceneID));
    // A difficulty outside 0 to 2, such as 5 or -1, becomes easy, so the cast can't produce an
    // unknown level.
    m_pCurScene->SetSceneLevel(nDifficulty >= 0 && nDifficulty <= 2 ? static_cast<ESCENELEVEL>(nDifficulty) : ESCENELEVEL_EASY);
    m_pCurScene->StartScene();
    CameraLockPlayerPos();
    m_pMainPlayer->StartScript("public_lua/publicfunction.lua", true);
    // The entry is reported after the scene and the player's script have started, so what reacts
    // to it finds both running.
    m_pCurScene->OnShapeEnter(m_pMainPlayer);
}

// Sets up the arena fight of scene 1110: the challenged player kept by the mercenary page moves
// into the scene, the two sides get different camps and each is set on the other. For other
// scenes, or with no challenge pending, it does nothing.
void GameManager::OnEnterScene(int nSceneID, int nUnused)
{
    (void)nUnused;
    CMercenaryPage2* pMercenary = m_pInterface ? m_pInterface->GetMercenaryPage2() : nullptr;
    // The pointer is fetched while the page still holds the player and is used on after the
    // release below, so it relies on both calls giving the same object, which the scene then keeps
    // alive.
    CPlayer* pStar = pMercenary && pMercenary->challengePending ? pMercenary->GetChallengedPlayer() : nullptr;
    if (nSceneID != 1110 || !pStar || !m_pCurScene || !m_pMainPlayer) {
        return;
    }
    m_pInterface->ShowJingJiChangPage(true);
    // The scene owns the star player from now on; the fight ends with the scene.
    m_pCurScene->AddObject(pMercenary->ReleaseChallengedPlayer());
    if (CToLuaScript* pScript = m_pCurScene->GetLuaScript()) {
        pScript->call("Ready", static_cast<int>(pStar->GetID()), 0, 0);
    }
    // The skills are loaded before the arena scripts start below, so the first skill used in the
    // fight need not wait for its resources.
    pStar->PreLoadAllSkill();
    pStar->SetCamp(3);
    m_pMainPlayer->SetCamp(2);
    m_pMainPlayer->ResetSkillCoolDownTime();
    // Each side fights by its occupation's arena script, the other side its target.
    auto arenaScript = [](CPlayer* p) -> const char* {
        switch (p->GetPlayerProperty().occ) {
        case 1: return "monster_lua/ArenaSoldier.lua";
        case 2: return "monster_lua/ArenaMaster.lua";
        default: return nullptr;
        }
    };
    // An occupation other than 1 or 2 has no arena script and starts none, yet camp and enemy id
    // are set for it all the same.
    if (const char* pszScript = arenaScript(pStar)) {
        pStar->StartScript(pszScript, true);
    }
    pStar->m_nEnemyID = static_cast<int>(m_pMainPlayer->GetID());
    if (const char* pszScript = arenaScript(m_pMainPlayer)) {
        m_pMainPlayer->StartScript(pszScript, true);
    }
    m_pMainPlayer->m_nEnemyID = static_cast<int>(pStar->GetID());
}

// Reads the positions that HandleSyncSkilluse stores for skill 2510. An index outside 0 to 5 gives
// (0, 0), which a caller can't tell from a stored origin.
kmVec2 GameManager::GetWorldBossSkillPosByIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= 6) {
        return kmVec2{0.0f, 0.0f};
    }
    return kmVec2{static_cast<float>(m_worldBossSkillPos[nIndex][0]), static_cast<float>(m_worldBossSkillPos[nIndex][1])};
}

// The checked way into a scene: level, team and stamina are tested in this order, and the first
// that fails shows its message and ends the call. When they pass, a request goes to the server;
// the scene itself is not switched here.
void EnterScene(int nSceneID, int nDifficulty)
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (pPlayer) {
        pPlayer->StopAAI();
    }
    SceneConfig* pConfig = nullptr;
    // The configuration is looked up only while no fight state is set. In other states pConfig
    // stays null, so the level and stamina checks below are both skipped, while the team check
    // still applies.
    if (pManager->GetFightSceneState() == FIGHTSCENESTATE_NONE) {
        // For each wanted difficulty the two others in the order they are tried: a missing 1 tries
        // 2 first and then 0.
        static const int kFallback[3][2] = {{1, 2}, {2, 0}, {0, 1}};
        pConfig = FindConfig(nSceneID, nDifficulty);
        // The fallback also changes nDifficulty, so the team check, the cost and the request all
        // use the level found. Asked for 0 in a scene that has only 2, the loop tries 1, finds 2
        // and goes on with 2. A difficulty outside 0 to 2 has no row in the table and gets no
        // fallback.
        for (int i = 0; !pConfig && nDifficulty >= 0 && nDifficulty <= 2 && i < 2; ++i) {
            const int nTry = kFallback[nDifficulty][i];
            if ((pConfig = FindConfig(nSceneID, nTry)) != nullptr) {
                nDifficulty = nTry;
            }
        }
        if (pConfig && pPlayer && pPlayer->GetLevel() < pConfig->restrictionlevel) {
            char szText[512];
            vx::format::Format(szText, sizeof(szText), vx::language::GetStringByID(30621), pConfig->restrictionlevel);
            std::vector<std::string> list{szText};
            pManager->TNoastL(list, 0xCCFF);
            return;
        }
    }
    CInterface* pInterface = pManager->GetInterface();
    CMyTeamPage* pTeam = pInterface ? pInterface->GetMyTeamPage() : nullptr;
    CMsgBoxPage* pMsgBox = pInterface ? pInterface->GetMsgBoxPage() : nullptr;
    // A team member heading for a scene that is not the team's is stopped and asked through the
    // mini page. While the message box is already on screen the check is passed over and the call
    // goes on to the stamina test.
    if (pPlayer && pPlayer->IsMeInTeam() && pTeam && !pTeam->IsTeamScene(nSceneID, nDifficulty) &&
        !(pMsgBox && pMsgBox->IsVisible())) {
        if (CMyTeamMiniPage* pMini = pInterface->GetMyTeamMiniPage()) {
            pMini->MsgBox(nSceneID);
        }
        return;
    }
    if (pConfig && pPlayer) {
        const auto it = pConfig->Expend.find(static_cast<ESCENELEVEL>(nDifficulty));
        // A difficulty without an entry in Expend has no cost to check. Having exactly the cost is
        // enough: with a cost of 6, a player with 6 goes on and one with 5 gets the box.
        if (it != pConfig->Expend.end() && pPlayer->GetVarInt("VIT_POINT") < it->second.VITexpend) {
            CMsgBoxPage* pBox = pManager->GetInterface() ? pManager->GetInterface()->GetMsgBoxPage() : nullptr;
            if (pBox) {
                pBox->Open(vx::language::GetStringByID(30663), EMSG_YESNO, TiLi_BuZu_GouMai, TiLi_BuZu_Return, 30136,
                           30137, 30140, false, false);
                // The wanted scene travels through the box as text, since the callback gets just a
                // pointer: scene 12 with difficulty 1 is stored as "12:1" and taken apart again in
                // TiLi_BuZu_GouMai.
                char szParam[128];
                std::snprintf(szParam, sizeof(szParam), "%d:%d", nSceneID, nDifficulty);
                pBox->SetParamYes(szParam, sizeof(szParam));
            }
            return;
        }
    }
    pManager->RequestEnterScene(nSceneID, nDifficulty, 0, 1);
}

// The "yes" answer of the stamina box: opens the purchase page with the scene and difficulty the
// player was trying to enter.
void TiLi_BuZu_GouMai(void* pParam)
{
    // The box's "yes" area holds "scene:difficulty"; a missing piece is 0.
    const char* pszParam = static_cast<const char*>(pParam);
    int nScene = 0;
    int nDifficulty = 0;
    if (pszParam) {
        // At most 127 bytes are looked at, one less than the 128-byte area filled in EnterScene,
        // so the read stays bounded even without a terminator. "12:1" gives scene 12 and
        // difficulty 1; "12" alone has no colon, so the whole text is the scene and the difficulty
        // is 0.
        const std::string strParam(pszParam, strnlen(pszParam, 127));
        const size_t nColon = strParam.find(':');
        nScene = std::atoi(strParam.substr(0, nColon).c_str());
        nDifficulty = nColon == std::string::npos ? 0 : std::atoi(strParam.substr(nColon + 1).c_str());
    }
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    if (CPhysicalBuying* pBuy = pInterface ? pInterface->GetPhysicalBuying() : nullptr) {
        pBuy->Open(nScene, nDifficulty);
    }
}

void TiLi_BuZu_Return(void* pParam)
{
    (void)pParam;
    ReturnToMainLoopGame();
}

// Goes to RequestEnterScene directly, so the level, team and stamina checks of EnterScene do not
// apply, while the bag and punishment checks of the request do. Without a main player nothing is
// sent.
void EnterLine(int nSceneID, int nDifficulty, int nLine)
{
    GameManager* pManager = GameManager::GetInstance();
    if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
        pPlayer->SetLineId(nLine);
        pManager->RequestEnterScene(nSceneID, nDifficulty, 0, nLine);
    }
}

// Picks the place to go back to in three steps: the player's remembered return scene, else the
// scene named by the current scene's configuration, else scene 1000. The way there goes through
// EnterScene and is therefore subject to its checks.
void ReturnToMainLoopGame()
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (!pPlayer) {
        return;
    }
    int nTown = pPlayer->GetReturnScene();
    if (nTown == 0) {
        CScene* pScene = pManager->GetCurrentScene();
        const int nLevel = pScene ? FirstLevel(pScene->GetSceneID()) : -1;
        // A level of 0 or more from FirstLevel means FindConfig has just succeeded for the same
        // pair, so the result can be used without another null test; it also implies that pScene
        // is not null.
        nTown = nLevel >= 0 ? FindConfig(pScene->GetSceneID(), nLevel)->fightbeginscene : 0;
    }
    int nTarget = 1000;
    int nLevel = 0;
    const int nFound = nTown != 0 ? FirstLevel(nTown) : -1;
    // A remembered scene counts only when it has a configuration and is no fight map. Otherwise
    // the target stays at 1000 with difficulty 0, so leaving a fight can't lead into another one.
    if (nFound >= 0 && FindConfig(nTown, nFound)->isfightmap == 0) {
        nTarget = nTown;
        nLevel = nFound;
    }
    EnterScene(nTarget, nLevel);
}

// Only notes the wish in the globals; nothing is entered during the call. A second call before the
// note is read replaces the first scene id.
void ChangeScene(int nSceneID)
{
    g_clientChange = false;
    g_changeScene = true;
    g_sceneID = nSceneID;
}

// Leaves the same note as ChangeScene but with g_clientChange set, which is the one thing that
// tells the two kinds of change apart.
void EnterSceneClient(int nSceneID)
{
    g_clientChange = true;
    g_changeScene = true;
    g_sceneID = nSceneID;
}

void CaculateError(void* pParam)
{
    (void)pParam;
    ReturnToMainLoopGame();
}

// ---- Scene request ----

namespace {

// False when the connection refused it (down, or waiting for a reconnection reply).
bool SendSceneRequest(CPlayer* pMain, const GameManager::SceneRequest& req)
{
    // InitCommand comes first because it prepares the whole command with its two message numbers;
    // the fields are filled in after it.
    Cmd::stRequestGoToCopyRoomCmd cmd;
    Cmd::InitCommand(cmd, Cmd::CMD_GAME, 63);
    cmd.dwLine = static_cast<uint32_t>(req.nLine);
    cmd.dwSceneID = static_cast<uint32_t>(req.nSceneID);
    cmd.dwLevel = static_cast<uint32_t>(req.nLevel);
    cmd.dwSceneObjectID = static_cast<uint32_t>(req.nSceneObjectID);
    cmd.dwMaxPlayerSync = 10;
    cmd.dwPlayerID = pMain->GetID();
    vx::net::CopyTextField(cmd.szName, sizeof(cmd.szName), pMain->GetName());
    cmd.byFlag = 1;
    // A result of 0 from the connection means the command was not taken. This value ends up in
    // bRefused, which decides whether SendRefusedSceneRequest tries again.
    const bool bSent = GameManager::GetInstance()->SendMsgToServer(&cmd.head, sizeof(cmd)) != 0;
    vx::console::OutputEx(14,
                          "SendMsgToServer[byCmd:%d ,byParam:%d ,sceneid:%d ,sceneobjectid:%d ,level:%d ,maxplayersync:%d "
                          ",id:%d ,line:%d]\n",
                          1, 63, req.nSceneID, req.nSceneObjectID, req.nLevel, 10, static_cast<int>(cmd.dwPlayerID),
                          req.nLine);
    return bSent;
}

}  // namespace

// Sends the remembered request once more if it is still pending and the connection refused it. An
// accepted or already finished request is left alone, so nothing goes out twice.
void GameManager::SendRefusedSceneRequest()
{
    if (!g_sendRequestEnterSceneMsg || !m_lastSceneRequest.bRefused || !m_pMainPlayer) {
        return;
    }
    vx::console::OutputEx(14, "scene request %d refused by the lost connection, sent now\n",
                          m_lastSceneRequest.nSceneID);
    // The flag is replaced by the new outcome: a second refusal keeps it set, so a later call can
    // try again.
    m_lastSceneRequest.bRefused = !SendSceneRequest(m_pMainPlayer, m_lastSceneRequest);
    // The waiting time of RequestEnterScene counts from this sending, not from the refused one.
    g_sendRequestEnterSceneTime = vx::time::GetCurTime();
}

// Sends a scene request unless an earlier one is still waiting for its answer. The wait ends when
// EnterScene clears it or after 10000 on the clock of vx::time. Then come the bag and punishment
// checks, and only after them is anything recorded or sent.
void GameManager::RequestEnterScene(int nSceneID, int nLevel, int nSceneObjectID, int nLine)
{
    const uint32_t dwNow = vx::time::GetCurTime();
    // With a request sent at 50000, a call at 55000 still finds it pending and returns below; a
    // call at 60000 clears it here and goes on.
    if (g_sendRequestEnterSceneTime + 10000u <= dwNow) {
        g_sendRequestEnterSceneMsg = false;
    }
    // A time of 0 is what EnterScene leaves behind. Stamping the present time makes the next test
    // true, so the request is let through.
    if (g_sendRequestEnterSceneTime == 0) {
        g_sendRequestEnterSceneTime = dwNow;
        g_sendRequestEnterSceneMsg = false;
    }
    // Besides the fresh stamp from above, this covers a stored time later than now, as after a
    // clock that started over; without it the request could stay blocked until the clock caught
    // up.
    if (g_sendRequestEnterSceneTime >= dwNow) {
        g_sendRequestEnterSceneTime = dwNow;
        g_sendRequestEnterSceneMsg = false;
    } else if (g_sendRequestEnterSceneMsg) {
        return;
    }
    if (!m_pMainPlayer) {
        return;
    }
    const SceneConfig* pConfig = FindConfig(nSceneID, nLevel);
    // A fight map needs at least five free bag places: with 4 the request is refused, with 5 it
    // goes on. Scenes 998, 999, 3 and 1110 are exempt, and so is a scene without a configuration.
    if (pConfig && pConfig->id != 998 && pConfig->id != 999 && pConfig->id != 3 && pConfig->id != 1110 &&
        pConfig->isfightmap > 0 && m_pMainPlayer->GetFreePosCountInBags() <= 4) {
        TNotify(30633, "#00ccff", nullptr, nullptr);
        return;
    }
    // Only the first entry for the scene counts. With time left it refuses the request and shows
    // the remaining seconds; with none left the search stops and the request goes on.
    for (const PunishData& punish : m_vPunish) {
        if (punish.id != nSceneID) {
            continue;
        }
        if (punish.fSecondsLeft > 0.0f) {
            char szText[512];
            vx::format::Format(szText, sizeof(szText), vx::language::GetStringByID(180606),
                               vx::math::MathFloatToInt(punish.fSecondsLeft));
            TNotify3(szText, "#00ccff");
            return;
        }
        break;
    }
    // The three scenes share one exercise: the page is given 997 for each of them, whichever was
    // asked for.
    if (nSceneID == 980 || nSceneID == 981 || nSceneID == 997) {
        if (CBasicExercisePage* pCave = m_pInterface ? m_pInterface->GetBasicExercisePage() : nullptr) {
            pCave->m_nExercise = 997;
        }
        SetGameState(E_SPIDERCAVE);
    }
    m_bEnterSceneRequested = true;
    // The fields are stored before sending, as SendSceneRequest reads them from this record and a
    // later resend needs them again. Just the refused flag is filled in afterwards.
    m_lastSceneRequest = SceneRequest{nSceneID, nLevel, nSceneObjectID, nLine, false};
    m_lastSceneRequest.bRefused = !SendSceneRequest(m_pMainPlayer, m_lastSceneRequest);
    // The request counts as pending even when the connection refused it; SendRefusedSceneRequest
    // requires this flag and would otherwise skip the resend.
    g_sendRequestEnterSceneMsg = true;
    g_sendRequestEnterSceneTime = dwNow;
    m_pMainPlayer->SetCurSceneGotExp(0);
    m_pMainPlayer->SetCurSceneGotMoney(0);
    // The scene being left is remembered as the place for ReturnToMainLoopGame, unless it is a
    // fight map or has id 0, which there means that no return scene is known.
    if (m_pCurScene && m_pCurScene->isfightmap == 0 && m_pCurScene->GetSceneID() != 0) {
        m_pMainPlayer->SetReturnScene(m_pCurScene->GetSceneID());
    }
    if (m_bPauseSound) {
        m_bPauseSound = false;
        ccaudio::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
        m_dwMusicPauseTime = 0xFFFFFFFFu;
    }
}

// The panel opens only after the scene has really taken the general in, shown by a result of 1;
// any other result leaves the interface as it is.
void AddSceneGeneral()
{
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    if (!pScene || pScene->AddGeneralInScene(pManager->GetMainPlayer()) != 1) {
        return;
    }
    CInterface* pPages = pManager->GetInterface();
    if (CWuJiangPage* pPanel = pPages ? pPages->GetWuJiangPage() : nullptr) {
        pPanel->Open();
    }
}

// ---- Scene orders and effects ----

namespace {

// A delay of 0 asks for the scene at once. Otherwise the player gets a queued command with an
// absolute due time: a delay of 3000 at time 5000 falls due at 8000. With a delay but no main
// player the order is dropped.
void ChangeSceneAfter(GameManager* pManager, int nSceneID, uint32_t dwDelay)
{
    if (dwDelay == 0) {
        pManager->RequestEnterScene(nSceneID, 0, 0, 1);
    } else if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
        pPlayer->AddAutoCommand(new ACAutoChangeScene(nSceneID, vx::time::GetCurTime() + dwDelay));
    }
}

}  // namespace

bool GameManager::HandleChangeScene(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CHANGE_SCENE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwScene = reader.U32(10);
    const uint32_t dwDelay = reader.U32(14);
    // All fields are read first and the reader is asked once whether they fitted, before any value
    // is used. The other handlers follow the same pattern, so a short message can't be half
    // applied.
    if (!reader.Ok()) {
        BadMessage("MSG_CHANGE_SCENE", nLen);
        return true;
    }
    // A bad message returns true above, while a missing main player returns false.
    if (!m_pMainPlayer) {
        return false;
    }
    ChangeSceneAfter(this, static_cast<int>(dwScene), dwDelay);
    return true;
}

bool GameManager::HandleRequestEnterHuntScene(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_REQUEST_ENTER_HUNTSCENE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwRefused = reader.U32(10);
    const uint32_t dwScene = reader.U32(14);
    const uint32_t dwDelay = reader.U32(18);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_REQUEST_ENTER_HUNTSCENE", nLen);
        return true;
    }
    if (!m_pMainPlayer) {
        return false;
    }
    // Any value other than 0 in the first field is a refusal: the player gets a notice, and the
    // scene and delay fields are ignored.
    if (dwRefused != 0) {
        TNotify(27044, "#00ccff", nullptr, nullptr);
        return true;
    }
    ChangeSceneAfter(this, static_cast<int>(dwScene), dwDelay);
    return true;
}

// Makes a lasting effect marked with a cell index, by which HandleDelEffectModel finds it again.
// Null means that there is no current scene or that the scene gave no effect, so callers must test
// the result.
CEffect* AddEffectByCellIndex(int nCell, unsigned int dwModelID, float x, float y, float fAngleX, float fDirDegrees)
{
    CScene* pScene = GameManager::GetInstance()->GetCurrentScene();
    CEffect* pEffect = pScene ? pScene->AddEffect() : nullptr;
    if (!pEffect) {
        return nullptr;
    }
    pEffect->SetModelID(dwModelID);
    pEffect->SetEffectType(4);
    pEffect->SetEffectLife(-1);
    pEffect->SetAnimScale(1.0f);
    pEffect->SetPosXY(x, y);
    pEffect->m_nCellIndex = nCell;
    // Callers give degrees, SetDir gets radians here: 90 becomes about 1.5708. The second angle is
    // passed on unchanged.
    pEffect->SetDir(fDirDegrees * 3.1415925f / 180.0f);
    pEffect->SetAngleX(fAngleX);
    pEffect->ShowShadow(false);
    return pEffect;
}

bool GameManager::HandleDelEffectModel(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_DEL_MODEL\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int nCell = reader.I32(10);
    if (!reader.Ok()) {
        BadMessage("MSG_DEL_MODEL", nLen);
        return true;
    }
    if (!m_pCurScene) {
        return false;
    }
    if (CEffect* pOld = m_pCurScene->GetEffectByCellIndex(nCell)) {
        // The position is copied before the delete because pOld must not be used after it; the
        // vanishing effect is then placed on the same spot with a life of 1000.
        const float x = pOld->GetPosX();
        const float y = pOld->GetPosY();
        m_pCurScene->DeleteEffectByCellIndex(nCell);
        CEffect* pVanish = m_pCurScene->AddEffect();
        pVanish->SetEffectType(4);
        pVanish->SetEffectLife(1000);
        pVanish->SetModelID(2664);
        pVanish->SetAnimScale(1.0f);
        pVanish->SetPosXY(x, y);
    }
    // One cell can hold two effects, as HandleAddEffectModel gives overlay and model the same
    // index. This second call deals with the one that may be left after the call in the branch
    // above.
    m_pCurScene->DeleteEffectByCellIndex(nCell);
    return true;
}

bool GameManager::HandleAddEffectModel(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_ADD_MODEL\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int nCell = reader.I32(10);
    const uint32_t dwVariant = reader.U32(14);
    const uint32_t dwModel = reader.U32(22);
    const uint32_t dwOverlay = reader.U32(26);
    const int nGroup = reader.I32(30);
    int nNumber = reader.I32(34);
    const float fAngleX = ReadF32(reader, 38);
    const float fDir = ReadF32(reader, 42);
    const float x = ReadF32(reader, 46);
    const float y = ReadF32(reader, 50);
    if (!reader.Ok()) {
        BadMessage("MSG_ADD_MODEL", nLen);
        return true;
    }
    if (!m_pCurScene) {
        return false;
    }
    // Variant 1 can carry a second model: it gets the same cell, place and angles as the main one
    // and shows the group from the message. An overlay id of 0 means there is none.
    if (dwVariant == 1 && dwOverlay != 0) {
        if (CEffect* pOverlay = AddEffectByCellIndex(nCell, dwOverlay, x, y, fAngleX, fDir)) {
            pOverlay->ShowGroup(0, nGroup);
        }
    }
    // The number on display belongs to variant 1; for other variants the field is overridden with
    // 0.
    if (dwVariant != 1) {
        nNumber = 0;
    }
    if (CEffect* pEffect = AddEffectByCellIndex(nCell, dwModel, x, y, fAngleX, fDir)) {
        pEffect->SetDisplayNumber(nNumber);
    }
    return true;
}

bool GameManager::HandleUpdateEquipShow(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwPlayer = reader.U32(10);
    const uint32_t dwLength = reader.U32(14);
    const unsigned char* pText = reader.Bytes(18, dwLength);
    if (!reader.Ok()) {
        BadMessage("MSG_UPDATE_EQUIP_SHOW", nLen);
        return true;
    }
    if (!m_pMainPlayer) {
        return false;
    }
    // An empty text or a player who is not in the scene changes nothing, and the message still
    // counts as handled.
    if (dwLength > 0 && m_pCurScene) {
        if (CPlayer* pPlayer = m_pCurScene->GetPlayerByID(dwPlayer)) {
            pPlayer->json_decode(reinterpret_cast<const char*>(pText), dwLength);
        }
    }
    return true;
}

bool GameManager::HandleSetGod(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_SET_GOD\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwKind = reader.U32(10);
    const uint32_t dwID = reader.U32(14);
    if (!reader.Ok()) {
        BadMessage("MSG_CGEX_SET_GOD", nLen);
        return true;
    }
    if (!m_pMainPlayer) {
        return false;
    }
    // The shape may be missing: closing the boss bar and hiding the monsters do not depend on it
    // and are done in any case.
    if (CShape* pShape = FindShape(m_pCurScene, dwKind, dwID)) {
        pShape->BeginGodTime(-1);
    }
    if (CEnemyBossNameBarPage* pBar = m_pInterface ? m_pInterface->GetEnemyBossNameBarPage() : nullptr) {
        pBar->Close();
    }
    if (m_pCurScene) {
        m_pCurScene->HideAllMonster();
    }
    return true;
}

// Accepts the message without reading it, so no camp changes on this path.
bool GameManager::HandleSetShapeCamp(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    return true;
}

void AllShapeCanBeAttack(bool bOn)
{
    CScene* pScene = GameManager::GetInstance()->GetCurrentScene();
    if (!pScene) {
        return;
    }
    for (CGameObject* pChild : pScene->GetChildList()) {
        // The child list also holds objects that are neither players nor monsters. The type test
        // has to come before the cast, as EnableCanBeAttack belongs to CShape.
        if (pChild->GetType() == TYPE_PLAYER || pChild->GetType() == TYPE_MONSTER) {
            static_cast<CShape*>(pChild)->EnableCanBeAttack(bOn);
        }
    }
}

// Mode 1 switches all players and monsters of the scene, provided the message names the scene the
// client is in. Mode 0 switches a single player. Other modes change nothing and still return true.
bool GameManager::HandleCannotBeAttack(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwMode = reader.U32(10);
    const uint32_t dwPlayer = reader.U32(14);
    const uint32_t dwScene = reader.U32(18);
    const bool bCan = reader.U8(22) != 0;
    vx::console::OutputEx(10, "MSG_CGEX_NOTIFY_CANNOT_BEATTACK\n");
    if (!reader.Ok()) {
        BadMessage("MSG_CGEX_NOTIFY_CANNOT_BEATTACK", nLen);
        return true;
    }
    vx::console::OutputEx(10, "rev MSG_CGEX_NOTIFY_CANNOT_BEATTACK[RoleObejectID:%d]\n", static_cast<int>(dwPlayer));
    if (!m_pMainPlayer) {
        return false;
    }
    if (dwMode == 1) {
        if (m_pCurScene && static_cast<uint32_t>(m_pCurScene->GetSceneID()) == dwScene) {
            AllShapeCanBeAttack(bCan);
        }
    } else if (dwMode == 0) {
        if (CShape* pShape = FindShape(m_pCurScene, TYPE_PLAYER, dwPlayer)) {
            pShape->EnableCanBeAttack(bCan);
            // In mode 0 the player is hidden whether the switch is on or off; bCan decides just
            // about being attackable.
            pShape->SetVisible(false);
        }
    }
    return true;
}

// Moves the spirit of the main player, if there is one; the player itself stays where it is.
void SetSpiritPosXY(float x, float y)
{
    CPlayer* pPlayer = GameManager::GetInstance()->GetMainPlayer();
    if (pPlayer && pPlayer->GetSpirit()) {
        pPlayer->GetSpirit()->SetPosX(x);
        pPlayer->GetSpirit()->SetPosY(y);
    }
}

// ---- Actors and peers ----

namespace {

// A boss gets the boss name bar, reset and given its id and kind.
void ShowBossBar(CInterface* pInterface, CMonster* pMonster, bool bShow)
{
    CEnemyBossNameBarPage* pBar = pInterface ? pInterface->GetEnemyBossNameBarPage() : nullptr;
    if (!pBar || pMonster->GetKindType() != 2) {
        return;
    }
    // The reset comes before the new info so that nothing of an earlier boss stays on the bar.
    // With bShow false the bar is filled but its visibility is left as it was.
    pBar->Rest();
    pBar->SetEnemyBossInfo(pMonster->GetID(), pMonster->GetType());
    if (bShow) {
        pBar->ShowWindow(true);
    }
}

// Gives the release call a plain function address, which the deleter type of JsonHolder needs.
void DecRef(json_t* p)
{
    json_decref(p);
}

using JsonHolder = std::unique_ptr<json_t, void (*)(json_t*)>;

}  // namespace

// Adds or refreshes one player or monster of the current scene. Everything is read and the JSON
// checked first, then the shape is found or made, named, decoded and placed, and last the own
// buffers are reported for it. A player already present is reused; a monster with the same
// template is merely moved and woken.
bool GameManager::HandleShapeAdd(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SHAPEADD\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwScene = reader.U32(6);
    const uint32_t dwValue = reader.U32(10);
    const uint32_t dwKind = reader.U32(14);
    const uint32_t dwID = reader.U32(18);
    const std::string strName = reader.Text(22, 32);
    const float x = ReadF32(reader, 54);
    const float y = ReadF32(reader, 58);
    const uint32_t dwBorn = reader.U32(82);
    const uint32_t dwJsonLen = reader.U32(86);
    const unsigned char* pJsonText = reader.Bytes(90, dwJsonLen);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SHAPEADD", nLen);
        return false;
    }
    // A message for another scene, for example one that was on its way during a scene change, is
    // turned away before any object is made.
    if (!m_pCurScene || static_cast<uint32_t>(m_pCurScene->GetSceneID()) != dwScene) {
        return false;
    }
    // The actor JSON is checked before anything changes; a monster's must
    // name the object id of the message (its tree key).
    JsonHolder json(nullptr, &DecRef);
    if (dwJsonLen > 0) {
        // A text that does not parse gives null; the look-up of "monsterid" and the object test
        // both cope with null, so bad JSON ends in the refusal below. The holder frees the tree on
        // every return from here on.
        json.reset(json_loadb(reinterpret_cast<const char*>(pJsonText), dwJsonLen, 0, nullptr));
        json_t* pMonsterID = json_object_get(json.get(), "monsterid");
        if (!json_is_object(json.get()) ||
            (dwKind == TYPE_MONSTER && (!json_is_number(pMonsterID) || json_number_value(pMonsterID) != dwID))) {
            vx::console::OutputEx(12, "MSG_CG_SHAPEADD: the actor JSON of [%d] [%d] does not decode\n",
                                  static_cast<int>(dwKind), static_cast<int>(dwID));
            return false;
        }
    }
    const int nSceneID = m_pCurScene->GetSceneID();
    CShape* pShape = nullptr;
    if (dwKind == TYPE_PLAYER) {
        // Scene 1110 gets its opponent from OnEnterScene, so player messages are accepted there
        // without making anybody.
        if (nSceneID == 1110) {
            return true;
        }
        CPlayer* pPlayer = m_pCurScene->GetPlayerByID(dwID);
        if (!pPlayer) {
            pPlayer = new CPlayer();
        }
        pPlayer->m_nModelID = 11;
        pPlayer->SetFinalXSpeed(4.8f);
        pShape = pPlayer;
    } else if (dwKind == TYPE_MONSTER) {
        CMonster* pMonster = m_pCurScene->GetMonsterByID(dwID);
        // The same id with the same template is the monster already standing there: it is moved,
        // switched on and shown, and the rest of the method is skipped, so it is neither renamed
        // nor decoded again.
        if (pMonster && pMonster->GetMonsterID() == static_cast<int>(dwValue)) {
            pMonster->SetPosXY(x, y);
            pMonster->SetAIOn(true);
            pMonster->Sleep(pMonster->GetSleepTime());
            pMonster->SetVisible(true);
            ShowBossBar(m_pInterface, pMonster, true);
            return true;
        }
        pMonster = m_pCurScene->CreateMonster(dwID);
        if (!json) {
            // No JSON: the monster is built from the table id at 10.
            pMonster->CreateByID(static_cast<int>(dwValue), true, false);
        }
        pMonster->SetAIOn(true);
        if (m_pMainPlayer && m_pMainPlayer->GetVarInt("DW_IS_ROBBER") > 0 &&
            static_cast<uint32_t>(m_pMainPlayer->GetVarInt("zp_biaoCheObjId")) == dwID) {
            pMonster->SetCamp(1);
        }
        pShape = pMonster;
    } else {
        return false;
    }
    // Kind and id are in place before AddObject below, since shapes are looked up in the scene by
    // these two.
    pShape->SetType(static_cast<int>(dwKind));
    pShape->SetID(dwID);
    pShape->SetName(strName.c_str());
    pShape->m_vEffect.push_back(static_cast<int>(dwBorn));
    // Only a player is added here, as the monster was made by the scene itself. A player decodes
    // the raw text, a monster the tree that was already parsed.
    if (dwKind == TYPE_PLAYER) {
        m_pCurScene->AddObject(pShape);
        if (json) {
            static_cast<CPlayer*>(pShape)->json_decode(reinterpret_cast<const char*>(pJsonText), dwJsonLen);
        }
    } else if (json) {
        static_cast<CMonster*>(pShape)->json_decode(json.get());
    }
    // The position is set after the decoding, so the coordinates of the message win over any the
    // JSON brought along.
    pShape->SetPosXY(x, y);
    if (dwKind == TYPE_PLAYER && m_pCurScene->isfightmap != 0) {
        static_cast<CPlayer*>(pShape)->PreLoadAllSkill();
        if (m_pMainPlayer && m_pMainPlayer->GetVarInt("DW_IS_PROTECTER") > 0) {
            pShape->SetCamp(3);
        }
    }
    if (nSceneID == 1110) {
        pShape->SetVisible(false);
    }
    // Sends one message per buffer of the main player, each naming the added shape as its target:
    // three buffers give three messages. The main player's own arrival sends none.
    if (m_pMainPlayer && pShape != m_pMainPlayer) {
        for (CBuffer* pBuffer : m_pMainPlayer->GetBuffers()) {
            Cmd::stSelfBufferCmd cmd;
            Cmd::InitCommand(cmd, Cmd::CMD_GAME, 126);
            cmd.dwKind = dwKind;
            cmd.dwID = dwID;
            cmd.dwOwnKind = TYPE_PLAYER;
            cmd.dwOwnID = m_pMainPlayer->GetID();
            cmd.dwBufferID = static_cast<uint32_t>(pBuffer->GetBufferID());
            cmd.fHurtScale = pBuffer->GetHurtScale();
            cmd.dwLastTime = pBuffer->GetBufferLastTime();
            cmd.dwCasterKind = static_cast<uint32_t>(pBuffer->GetCasterKind());
            cmd.dwCasterID = pBuffer->GetCasterID();
            cmd.dwElapse = pBuffer->GetBufferElapse();
            cmd.dwFixed = pBuffer->GetFixedValue();
            SendMsgToServer(&cmd.head, sizeof(cmd));
        }
    }
    if (dwKind == TYPE_PLAYER) {
        CPlayer* pPlayer = static_cast<CPlayer*>(pShape);
        if (CSpirit* pSpirit = pPlayer->GetSpirit()) {
            pSpirit->SetPosX(pPlayer->GetPosX());
            pSpirit->SetPosY(pPlayer->GetPosY());
        }
        if (pPlayer->IsMiningInRole()) {
            pPlayer->BeginMining();
            // The player turns towards the mine: at or left of its x the direction is 90, right of
            // it -90.
            pPlayer->SetDir(pPlayer->GetPosX() <= pPlayer->GetMinePosX() ? 90.0f : -90.0f);
        } else {
            pPlayer->StopMining();
        }
        // For a player this field works as a switch, where 0 means hidden; for a monster the same
        // field is the template id.
        if (dwValue == 0) {
            pShape->SetVisible(false);
        }
    }
    vx::console::OutputEx(10, "Add Shape[%d] [%d] [%.2f %.2f] [%.2f %.2f]\n", static_cast<int>(dwKind),
                          static_cast<int>(dwID), x, y, pShape->GetPosX(), pShape->GetPosY());
    return true;
}

bool GameManager::HandleShapeDel(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SHAPEDEL\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(6);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SHAPEDEL", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, TYPE_PLAYER, dwID);
    // The main player is exempt from removal: the manager keeps using that object through
    // m_pMainPlayer, so it must not be deleted by a scene message.
    if (!pShape || pShape == m_pMainPlayer) {
        return false;
    }
    pShape->Delete();
    return true;
}

bool GameManager::HandleShapeMoveTo(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_ShapeMoveTo\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwKind = reader.U32(6);
    const uint32_t dwID = reader.U32(10);
    const float x0 = ReadF32(reader, 14);
    const float y0 = ReadF32(reader, 18);
    const float x1 = ReadF32(reader, 22);
    const float y1 = ReadF32(reader, 26);
    const float fSpeed = ReadF32(reader, 30);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_ShapeMoveTo", nLen);
        return false;
    }
    if (CShape* pShape = FindShape(m_pCurScene, dwKind, dwID)) {
        // A speed between -0.001 and 0.001 is an order to stop, so 0.0005 stops the shape, while
        // -4.8 still counts as a move.
        if (fSpeed < 0.001f && fSpeed > -0.001f) {
            pShape->StopMove();
        } else {
            pShape->MoveStep(x0, y0, x1, y1, fSpeed, true);
        }
    }
    // This handler returns false on every path, also after a successful move, so its result does
    // not tell whether the shape was found.
    return false;
}

bool GameManager::HandleSynckeyMoveState(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SYNCKEYMOVESTATE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(6);
    const float x = ReadF32(reader, 18);
    const float y = ReadF32(reader, 22);
    const float fDir = ReadF32(reader, 26);
    // The bytes are taken as signed and a key counts as held only above 0: 1 is held, while 0 and
    // 0xFF (-1) are not.
    const int8_t keys[4] = {static_cast<int8_t>(reader.U8(34)), static_cast<int8_t>(reader.U8(35)),
                            static_cast<int8_t>(reader.U8(36)), static_cast<int8_t>(reader.U8(37))};
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SYNCKEYMOVESTATE", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, TYPE_PLAYER, dwID);
    // The main player follows the local keys; taking its own state back from the server would move
    // it a second time.
    if (!pShape || pShape == m_pMainPlayer) {
        return false;
    }
    static_cast<CPlayer*>(pShape)->KeyMoveFromForOthers(x, y, fDir, keys[0] > 0, keys[1] > 0, keys[2] > 0,
                                                        keys[3] > 0);
    return true;
}

bool GameManager::HandleSyncSkilluse(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwKind = reader.U32(6);
    const uint32_t dwID = reader.U32(10);
    const uint32_t dwSkill = reader.U32(14);
    // Only skill 2510 carries positions. For other skills the count is 0, so neither the field at
    // 18 nor any bytes behind it are required.
    uint32_t nCount = dwSkill == 2510 ? reader.U32(18) : 0;
    // The size for all announced positions is tested before the first is read: a count of 3 needs
    // 24 bytes from offset 22.
    if (!reader.Ok() || (nCount > 0 && !reader.Has(22, static_cast<size_t>(nCount) * 8))) {
        BadMessage("MSG_CG_SYNCSKILLUSE", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, dwKind, dwID);
    if (!pShape) {
        return false;
    }
    // The table holds six positions; later ones are dropped.
    for (uint32_t i = 0; i < nCount && i < 6; ++i) {
        // Each position takes 8 bytes, so the second has its x at 30 and its y at 34. Slots beyond
        // the count keep the values of an earlier message.
        m_worldBossSkillPos[i][0] = reader.I32(22 + i * 8);
        m_worldBossSkillPos[i][1] = reader.I32(26 + i * 8);
    }
    // The skill starts after the table is filled, so a script asking GetWorldBossSkillPosByIndex
    // during the start already gets the new positions.
    pShape->UseSkill(static_cast<int>(dwSkill), 0);
    return true;
}

bool GameManager::HandleSyncSkillStop(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SYNCSKILLSTOP\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwKind = reader.U32(6);
    const uint32_t dwID = reader.U32(10);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SYNCSKILLSTOP", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, dwKind, dwID);
    if (pShape) {
        pShape->StopSkill();
    }
    return pShape != nullptr;
}

bool GameManager::HandlePlayAction(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_PLAYACTION\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwKind = reader.U32(6);
    const uint32_t dwID = reader.U32(10);
    const std::string strAction = reader.Text(14, 32);
    const int32_t nLoop = reader.I32(46);
    const bool bNow = reader.U8(50) != 0;
    if (!reader.Ok()) {
        BadMessage("MSG_CG_PLAYACTION", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, dwKind, dwID);
    if (!pShape) {
        return false;
    }
    // The flag chooses between the immediate call and the plain one; the loop value is passed on
    // unchanged in both cases.
    if (bNow) {
        pShape->PlayActionImmediately(strAction.c_str(), nLoop, true);
    } else {
        pShape->PlayAction(strAction.c_str(), nLoop);
    }
    return true;
}

bool GameManager::HandlePlyaerDown(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SYNC_PLAYER_DOWN\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwState = reader.U32(10);
    const uint32_t dwKind = reader.U32(14);
    const uint32_t dwID = reader.U32(18);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SYNC_PLAYER_DOWN", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, dwKind, dwID);
    if (!pShape) {
        return false;
    }
    // Only a player with state 1 is knocked down: the action "d002" is given 2000 and the hard
    // straight 1500. Other states or kinds are accepted without any effect.
    if (dwKind == TYPE_PLAYER && dwState == 1) {
        pShape->PlayActionImmediatelyEx("d002", 1, 1, 2000, true);
        pShape->BeginHardStraight(1500);
    }
    return true;
}

bool GameManager::HandleSyncTitleUse(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SYNC_TITLE_USE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(6);
    const uint32_t nCount = reader.U32(10);
    // The count comes from the message, so the space for all records is tested before any old
    // title is cleared. A count too large for the message leaves the titles as they are.
    if (!reader.Ok() || !reader.Has(14, static_cast<size_t>(nCount) * 136)) {
        BadMessage("MSG_CG_SYNC_TITLE_USE", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, TYPE_PLAYER, dwID);
    if (!pShape) {
        return false;
    }
    // The main player's titles are not taken from this message. A count of 0 does not clear the
    // titles of another player either, as the old ones go only when new ones follow.
    if (pShape != m_pMainPlayer && nCount >= 1) {
        CPlayer* pPlayer = static_cast<CPlayer*>(pShape);
        pPlayer->ClearTitle();
        for (uint32_t i = 0; i < nCount; ++i) {
            // A record has 136 bytes: 4 for the value, 128 for the text, 4 for the state. The
            // second one therefore starts at 150 and has its state at 282.
            const size_t off = 14 + static_cast<size_t>(i) * 136;
            stUseTitle title;
            title.dwValue = reader.U32(off);
            const std::string strTitle = reader.Text(off + 4, 128);
            std::strncpy(title.szTitle, strTitle.c_str(), sizeof(title.szTitle) - 1);
            title.dwState = reader.U32(off + 132);
            pPlayer->AddTitle(&title);
        }
    }
    if (m_pMainPlayer && !m_pMainPlayer->GetTitles().empty()) {
        m_pMainPlayer->ScreenShowTitle();
    }
    return true;
}

bool GameManager::HandleSyscUnion(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_SYSC_UNION\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(6);
    const unsigned char* pRecord = reader.Bytes(10, sizeof(Cmd::stUnionPlayerInfo));
    if (!reader.Ok()) {
        BadMessage("MSG_SYSC_UNION", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, TYPE_PLAYER, dwID);
    if (pShape && pShape != m_pMainPlayer) {
        Cmd::stUnionPlayerInfo info;
        // The record is copied into a real struct because bytes at offset 10 of a message need not
        // be aligned for direct access.
        std::memcpy(&info, pRecord, sizeof(info));
        static_cast<CPlayer*>(pShape)->SetUnionMyInfo(&info);
    }
    return true;
}

// ---- Scene monsters, shown players, single-scene results, display goods ----

bool GameManager::HandleSceneMonsterAdd(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t nCount = reader.U32(10);
    // Each record takes 29 bytes, so two need 58 from offset 14. The test covers the whole list
    // before the first monster is touched.
    if (!reader.Ok() || !reader.Has(14, static_cast<size_t>(nCount) * 29)) {
        BadMessage("MSG_SCENE_MONSTER_ADD", nLen);
        return false;
    }
    if (!m_pCurScene) {
        return false;
    }
    const bool b979 = m_pCurScene->GetSceneID() == 979;
    for (uint32_t i = 0; i < nCount; ++i) {
        const size_t off = 14 + static_cast<size_t>(i) * 29;
        // Records are matched against the object id of the scene, not its scene id, so monsters of
        // another instance of the same scene are passed over one by one.
        if (reader.U32(off) != m_pCurScene->GetSceneObjectID()) {
            continue;
        }
        const int nTemplate = reader.I32(off + 4);
        const uint32_t dwID = reader.U32(off + 8);
        const float x = ReadF32(reader, off + 12);
        const float y = ReadF32(reader, off + 16);
        const int32_t nHP = reader.I32(off + 20);
        const int32_t nMaxHP = reader.I32(off + 24);
        const bool bSetHP = reader.U8(off + 28) != 0;
        CMonster* pMonster = static_cast<CMonster*>(FindShape(m_pCurScene, TYPE_MONSTER, dwID));
        // A monster that is already there keeps its HP: it is moved and put to sleep again for its
        // sleep time, and the HP fields of the record are not used.
        if (pMonster && pMonster->GetMonsterID() == nTemplate) {
            pMonster->SetPosX(x);
            pMonster->SetPosY(y);
            if (b979) {
                pMonster->SetTarget(nullptr);
            }
            pMonster->m_bServerPlaced = true;
            pMonster->Sleep(pMonster->GetSleepTime());
            if (!pMonster->IsDefaultAI()) {
                pMonster->SetVisible(true);
            }
            // The boss bar is prepared but not opened here, unlike in HandleShapeAdd, which also
            // shows it.
            ShowBossBar(m_pInterface, pMonster, false);
            continue;
        }
        pMonster = m_pCurScene->CreateMonster(dwID);
        // The scene's CreateMonster comes first, so a template that can't be built leaves an empty
        // monster in the scene. It is detached and parked in the garbage pool instead of deleted,
        // and the next record follows.
        if (!pMonster || !pMonster->CreateByID(nTemplate, true, false)) {
            if (pMonster) {
                m_pCurScene->DetachObject(pMonster);
                AddToGarbage(pMonster);
            }
            continue;
        }
        if (bSetHP) {
            // Negative values become 0 before the cast, as -1 would turn into 4294967295
            // otherwise. The maximum is set before the HP so that the old limit can't stand in the
            // way of the new value.
            pMonster->SetMaxHP(nMaxHP < 0 ? 0u : static_cast<uint32_t>(nMaxHP));
            pMonster->SetHP(nHP < 0 ? 0u : static_cast<uint32_t>(nHP));
        }
        pMonster->SetPosX(x);
        pMonster->SetPosY(y);
        pMonster->m_bServerPlaced = true;
        if (b979) {
            pMonster->SetTarget(nullptr);
        }
    }
    return true;
}

bool GameManager::HandlePlayerShowList(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t nCount = reader.U32(10);
    // The size test also bounds the vector below: a count that the message can't back up is
    // refused before memory is taken for it.
    if (!reader.Ok() || !reader.Has(14, static_cast<size_t>(nCount) * 4)) {
        BadMessage("MSG_PLAYER_SHOW_LIST", nLen);
        return false;
    }
    if (!m_pCurScene) {
        return false;
    }
    // The ids are copied out because they lie unaligned or in message byte layout; UpdateListShow
    // gets a plain array that lives until the end of this call.
    std::vector<uint32_t> ids(nCount);
    for (uint32_t i = 0; i < nCount; ++i) {
        ids[i] = reader.U32(14 + static_cast<size_t>(i) * 4);
    }
    m_pCurScene->UpdateListShow(ids.data(), nCount);
    return true;
}

bool GameManager::HandleSingleScene(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_CLIENT_SCENEOVER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(14);
    const uint32_t nCount = reader.U32(18);
    // The goods records are required only for result 0; a message with another result may end
    // after the count.
    if (!reader.Ok() || (nResult == 0 && !reader.Has(26, static_cast<size_t>(nCount) * 68))) {
        BadMessage("MSG_CG_CLIENT_SCENEOVER", nLen);
        return false;
    }
    // Scenes with another SceneType take no results from this message; it is accepted and dropped.
    if (!m_pCurScene || m_pCurScene->SceneType != 0) {
        return true;
    }
    if (nResult == 1) {
        if (CMsgBoxPage* pBox = m_pInterface ? m_pInterface->GetMsgBoxPage() : nullptr) {
            // Both answers of the box lead to CaculateError, so however it is closed the player
            // goes back through ReturnToMainLoopGame.
            pBox->Open(vx::language::GetStringByID(180657), EMSG_OK, CaculateError, CaculateError, 30136, 0, 30140,
                       false, false);
        }
        return true;
    }
    if (nResult != 0) {
        return false;
    }
    std::map<uint32_t, std::list<tagSingleSceneData>>& mapData = m_pCurScene->GetSingleSceneData();
    // The new message replaces the earlier results as a whole; entries are not merged with those
    // of a previous one.
    for (auto& entry : mapData) {
        entry.second.clear();
    }
    mapData.clear();
    for (uint32_t i = 0; i < nCount; ++i) {
        const size_t off = 26 + static_cast<size_t>(i) * 68;
        tagSingleSceneData data;
        data.bDropped = false;
        data.dwCount = reader.U32(off + 4);
        data.strName = reader.Text(off + 8, 60);
        // Several records may share one key; they line up in its list in the order of the message.
        // Each record has 68 bytes: key, count and a text of 60.
        mapData[reader.U32(off)].push_back(data);
    }
    return true;
}

bool GameManager::HandleSCENEDROPGOOD(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SCENE_FALSE_GOODS\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const std::string strKey = reader.Text(10, 64);
    const int32_t nCount = reader.I32(74);
    const float x = ReadF32(reader, 78);
    const float y = ReadF32(reader, 82);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SCENE_FALSE_GOODS", nLen);
        return false;
    }
    if (!m_pCurScene) {
        return false;
    }
    // The goods are for show: with m_bSendPickUp off they are marked as not to be reported when
    // picked up.
    if (CGoods* pGoods = m_pCurScene->CreateGoods(x, y, strKey.c_str(), nCount)) {
        pGoods->m_bSendPickUp = false;
    }
    return true;
}

// ---- Shared scenes: positions and monster commanders ----

bool GameManager::HandleMoveToPos(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_MOVETO_POS\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwKind = reader.U32(10);
    const uint32_t dwID = reader.U32(14);
    const float x = ReadF32(reader, 18);
    const float y = ReadF32(reader, 22);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_MOVETO_POS", nLen);
        return false;
    }
    // A position off any grid is refused like a blocked cell.
    if (!m_pMainPlayer || !gmmsg::IsGridPlace(x, y) || PathAStar::IsBlock(x, y)) {
        return false;
    }
    // For the main player, spirit and view follow at once, so the picture doesn't lag behind the
    // jump.
    if (dwKind == TYPE_PLAYER && dwID == m_pMainPlayer->GetID()) {
        m_pMainPlayer->SetPosXY(x, y);
        SetSpiritPosXY(x, y);
        SetCurViewPos(x, 0.0f);
        // Scene 1112 has a fixed view: following is switched off and the view set to 12, which
        // overrides the player's x set just above.
        if (m_pCurScene && m_pCurScene->GetSceneID() == 1112) {
            EnableCameraFollowPlayer(false);
            SetCurViewPos(12.0f, 0.0f);
        }
        return true;
    }
    if (CShape* pShape = FindShape(m_pCurScene, dwKind, dwID)) {
        pShape->SetPosXY(x, y);
        SetSpiritPosXY(x, y);
    }
    return true;
}

bool GameManager::HandleRequestSetMonsterCommander(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_INITMONSTERCOMMANDER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwKind = reader.U32(10);
    const uint32_t dwID = reader.U32(14);
    const uint32_t dwCommander = reader.U32(18);
    const uint32_t dwPlayers = reader.U32(22);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_INITMONSTERCOMMANDER", nLen);
        return false;
    }
    if (!m_pMainPlayer || !m_pCurScene) {
        return false;
    }
    // With more than one player the monster orders have to be synchronised. The multi-player mark
    // is only set here for such a count; it is taken back by the message with kind and id 0.
    m_pCurScene->SetNeedSyncAIMessage(dwPlayers > 1);
    if (dwPlayers > 1) {
        m_pCurScene->SetMultiPlayer(true);
    }
    // Kind 0 with id 0 addresses the whole scene. It runs after the count was handled, so with two
    // players the synchronising stays on while the multi-player mark ends up off.
    if (dwKind == 0 && dwID == 0) {
        m_pCurScene->ResetAllMonsterCommander(true);
        m_pCurScene->SetMultiPlayer(false);
    }
    if (CMonster* pMonster = FindMonster(m_pCurScene, dwKind, dwID)) {
        // The one client whose player is named commands the monster, the others give it up. From
        // then on RelayTarget lets relayed orders through on those others only.
        pMonster->SetCommander(dwCommander == m_pMainPlayer->GetID());
    }
    return true;
}

namespace {

// A relayed order applies to a monster this client does not command.
CMonster* RelayTarget(GameManager* pManager, vx::net::MsgReader& reader)
{
    // Kind and id lie before the fields the callers have already read and checked, so these two
    // reads fit as well. Null comes back without a player or scene, for an unknown monster and for
    // one commanded here, whose own orders would otherwise be applied twice.
    CScene* pScene = pManager->GetMainPlayer() ? pManager->GetCurrentScene() : nullptr;
    CMonster* pMonster = FindMonster(pScene, reader.U32(10), reader.U32(14));
    return pMonster && !pMonster->IsCommander() ? pMonster : nullptr;
}

}  // namespace

bool GameManager::HandleRequestAICMOVETO(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_AIMONSTERMOVETO\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const float x0 = ReadF32(reader, 18);
    const float y0 = ReadF32(reader, 22);
    const float x1 = ReadF32(reader, 26);
    const float y1 = ReadF32(reader, 30);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_AIMONSTERMOVETO", nLen);
        return false;
    }
    CMonster* pMonster = RelayTarget(this, reader);
    if (!pMonster) {
        return false;
    }
    // The monster is put on the start point of the commander's move first; walking from its local
    // position would give a different path.
    pMonster->SetPosXY(x0, y0);
    pMonster->AutoMoveTo(x1, y1);
    return true;
}

bool GameManager::HandleRequestAICUseSkill(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGAICUSESKILL\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const float x = ReadF32(reader, 18);
    const float y = ReadF32(reader, 22);
    const uint32_t dwSkill = reader.U32(26);
    const int32_t nAngle = reader.I32(34);
    if (!reader.Ok()) {
        BadMessage("MSG_CGAICUSESKILL", nLen);
        return false;
    }
    CMonster* pMonster = RelayTarget(this, reader);
    if (!pMonster) {
        return false;
    }
    // Place and angle are set before the skill so that it starts from where the commanding client
    // saw it.
    pMonster->SetPosX(x);
    pMonster->SetPosY(y);
    pMonster->SetDirAngle(static_cast<float>(nAngle));
    pMonster->UseSkill(static_cast<int>(dwSkill), 0);
    return true;
}

// Places the monster directly, without walking; use HandleRequestAICMOVETO for a move along a
// path.
bool GameManager::HandleRequestSetShapePos(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_AICMOVESHAPEPOS\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const float x = ReadF32(reader, 18);
    const float y = ReadF32(reader, 22);
    const int32_t nDir = reader.I32(26);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_AICMOVESHAPEPOS", nLen);
        return false;
    }
    CMonster* pMonster = RelayTarget(this, reader);
    if (!pMonster) {
        return false;
    }
    pMonster->SetPosXY(x, y);
    pMonster->SetDir(static_cast<float>(nDir));
    return true;
}

bool GameManager::HandleMonsterShapeDied(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_AICSHAPEDIED\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwKind = reader.U32(10);
    const uint32_t dwID = reader.U32(14);
    const uint32_t dwKiller = reader.U32(18);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_AICSHAPEDIED", nLen);
        return false;
    }
    if (!m_pMainPlayer || !m_pCurScene) {
        return false;
    }
    CMonster* pMonster = FindMonster(m_pCurScene, dwKind, dwID);
    // A monster already at 0 HP is left alone, so a repeated message can't make it die twice.
    if (!pMonster || pMonster->GetHP() == 0) {
        return false;
    }
    // Death is carried out as a loss of all HP that is left, 350 for a monster with 350, so it
    // takes the usual way of LostHP. The killer is looked up among the monsters, and any other
    // killer id gives null.
    pMonster->LostHP(static_cast<int>(pMonster->GetHP()), false, 0, m_pCurScene->GetMonsterByID(dwKiller), 20);
    return true;
}

// ---- Tower, summoned boss and treasure hunt ----

bool GameManager::HandleTowerBegin(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    CWujinshilianwaitingPage* pWaiting = m_pInterface ? m_pInterface->GetWujinshilianwaitingPage() : nullptr;
    // While the waiting page is open the start is just noted on it and the scene script is not
    // called, so the tower doesn't begin behind the page. Without the page, scene 994 starts at
    // once.
    if (pWaiting && pWaiting->IsVisible()) {
        pWaiting->m_bStartPending = true;
        return true;
    }
    if (m_pCurScene && m_pCurScene->GetSceneID() == 994) {
        m_pCurScene->ExcuteScriptFunction("Start");
    }
    return true;
}

bool GameManager::HandleGetBossFightState(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    return true;
}

bool GameManager::HandleGetBossFightCall(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nBoss = reader.I32(14);
    const uint32_t dwReady = reader.U32(18);
    if (!reader.Ok()) {
        BadMessage("MSG_GET_BOSS_FIGHT_CALL", nLen);
        return false;
    }
    if (dwReady == 1) {
        CSummonBossPage* pSummon = m_pInterface ? m_pInterface->GetSummonBossPage() : nullptr;
        // A boss number of 0 or less, or a missing page, enters no fight, though the message still
        // counts as handled.
        if (nBoss > 0 && pSummon) {
            pSummon->EnterFight(nBoss);
        }
        return true;
    }
    // When the boss is not ready the client asks the server for the summon data instead.
    SendNotifyToServer("notify_requestsummonbossdata", "", 1);
    return true;
}

bool GameManager::HandleEndSceneHunt(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    vx::console::OutputEx(10, "MSG_CG_END_SCENEHUNT\n");
    return m_pMainPlayer != nullptr;
}

bool GameManager::HandleAddHuntTimesNotify(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    return true;
}

// The single byte at 22 shifts what follows, so the later fields start at the odd offsets 23, 27
// and 31. Reading them through the reader avoids a struct with padding.
bool GameManager::HandleHuntTips(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_HUNT_TIPS\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwType = reader.U32(10);
    const uint32_t dwNumber = reader.U32(14);
    const uint32_t dwGoods = reader.U32(18);
    const bool bSuccess = reader.U8(22) != 0;
    const uint32_t dwEvent = reader.U32(23);
    const uint32_t dwCoolDown = reader.U32(27);
    const uint32_t dwSentence = reader.U32(31);
    if (!reader.Ok()) {
        BadMessage("MSG_HUNT_TIPS", nLen);
        return false;
    }
    CXunBaoMainPage* pHunt = m_pInterface ? m_pInterface->GetXunBaoMainPage() : nullptr;
    if (!m_pMainPlayer || !pHunt) {
        return false;
    }
    pHunt->HandleTips(static_cast<int>(dwType), static_cast<int>(dwNumber), static_cast<int>(dwGoods),
                      bSuccess ? 1 : 0, static_cast<int>(dwEvent), static_cast<int>(dwCoolDown),
                      static_cast<int>(dwSentence));
    return true;
}

bool GameManager::HandleBeginSceneHunt(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_BEGIN_SCENEHUNT\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The result is taken as a signed byte, so 0xFF reaches the page as -1 and not as 255.
    const int8_t nResult = static_cast<int8_t>(reader.U8(11));
    uint32_t v[4];
    for (int i = 0; i < 4; ++i) {
        // The four values lie at 16, 20, 24 and 28; the bytes from 12 to 15 are not read.
        v[i] = reader.U32(16 + static_cast<size_t>(i) * 4);
    }
    if (!reader.Ok()) {
        BadMessage("MSG_CG_BEGIN_SCENEHUNT", nLen);
        return false;
    }
    CXunBaoMainPage* pHunt = m_pInterface ? m_pInterface->GetXunBaoMainPage() : nullptr;
    if (!m_pMainPlayer || !pHunt) {
        return false;
    }
    pHunt->BeginSceneHunt(nResult, static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                          static_cast<int>(v[3]));
    return true;
}

bool GameManager::HandleFreeCoolDown(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    vx::console::OutputEx(10, "MSG_HUNT_FREECOOLDOWN\n");
    CXunBaoMainPage* pHunt = m_pInterface ? m_pInterface->GetXunBaoMainPage() : nullptr;
    if (!m_pMainPlayer || !pHunt) {
        return false;
    }
    // The message has no content that is read; its arrival alone ends the waiting on the hunt
    // page.
    pHunt->StopWaiting();
    return true;
}

bool GameManager::HandleHuntQueryAnswer(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_HUNT_QUERY_ANSWER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int8_t nFirst = static_cast<int8_t>(reader.U8(10));
    const uint32_t dwSecond = reader.U32(11);
    // The third value starts at 16, not at 15 right behind the second; the byte between them is
    // not read.
    const uint32_t dwThird = reader.U32(16);
    if (!reader.Ok()) {
        BadMessage("MSG_HUNT_QUERY_ANSWER", nLen);
        return false;
    }
    CXunBaoMainPage* pHunt = m_pInterface ? m_pInterface->GetXunBaoMainPage() : nullptr;
    if (!m_pMainPlayer || !pHunt) {
        return false;
    }
    pHunt->HandleQueryAnswer(nFirst, static_cast<int>(dwSecond), static_cast<int>(dwThird));
    return true;
}

bool GameManager::HandleSceneCalculateEx(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SCENECALCUATEEX\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwResult = reader.U32(10);
    // The text takes up the rest of the message. With 18 bytes or fewer the length is 0 instead of
    // an unsigned wrap, and the empty text then fails to parse and returns false.
    const std::string strJson = reader.Text(18, reader.Size() > 18 ? reader.Size() - 18 : 0);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SCENECALCUATEEX", nLen);
        return false;
    }
    if (!m_pMainPlayer) {
        return false;
    }
    json_t* pRoot = json_loads(strJson.c_str(), 0, nullptr);
    if (!pRoot) {
        return false;
    }
    // Results above 2 are accepted but end no exercise; the tree still has to be released on this
    // way out.
    if (dwResult > 2) {
        json_decref(pRoot);
        return true;
    }
    CExerciseFailPage* pFail = m_pInterface ? m_pInterface->GetExerciseFailPage() : nullptr;
    CYonghengshouweiscorePage* pScore = m_pInterface ? m_pInterface->GetYonghengshouweiscorePage() : nullptr;
    if (pFail) {
        pFail->JsonData(pRoot);
    }
    // Both pages read the same tree, so it is released only after this call. Without the score
    // page the score is 0.
    const int nScore = pScore ? pScore->InitData(pRoot) : 0;
    json_decref(pRoot);
    // Result 2 is passed on as 0, results 0 and 1 both as 1.
    m_pMainPlayer->ExerciseOver(dwResult == 2 ? 0 : 1, nScore);
    return true;
}
