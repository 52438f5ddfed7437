#pragma once
// The game layer: the one object the application scene holds as its only
// child. It owns the server connection, the page table, the cameras, the
// current scene, the main player and the global scripts, carries the game
// state whose changes swap the visible page set, and runs the whole game frame
// from visit(). Main thread only.
//
// Sections: GameManager (singleton and state, frame, notices, Base64); globals
// and free functions of the module. The game states, the shared enums and the
// services most pages need are in game/GameServices.h.

#include <cstdint>
#include <ctime>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "cocoa/CCTime.h"
#include "game/GameServices.h"
#include "game/GoodsDropOut.h"
#include "interface/framework/MsgBoxPage.h"
#include "km/km.h"
#include "layers_scenes/CCLayer.h"
#include "vxInput/vxInput.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxUIManager.h"

namespace Cmd {
struct t_NullCmd;
}
namespace vx {
namespace net {
class ClientConnect;
class MsgReader;
}
namespace ui {
class Dialog;
class ParticleSystemQuad;
class Window;
}  // namespace ui
}  // namespace vx

class CInterface;
class CMainCamera;
class CMainScenePage;
class CScene;
class CPlayer;
class CMonster;
class CToLuaScript;
class CPromptGuide;
class tagcallbackParent;

// One game activity of the activity notice board (filled by the activity
// record message, read by the notice board page and the scripts).
struct tagActivityC {
    int32_t nKind = 1;
    std::string strText1;
    int32_t nValue1 = 12;
    int32_t nValue2 = 20;
    int32_t nActivityID;
    std::string strText2;
    std::string strText3;
    std::string strText4;
    std::string strText5;
    bool bFlag = true;
    int32_t nValue3 = 0;
    int32_t nValue4 = 0;
};

class GameManager : public cc::CCLayer {
public:
    // A count-down started by the script function SetPunish.
    struct PunishData {
        int32_t id = 0;
        float fSecondsLeft = 0.0f;
    };
    struct tagAllGoodsSimpInfo {
        int32_t nImageSetID = 0;
        int32_t nIconID = 0;
        int32_t nGoodsType = 0;
        int32_t nQuality = 0;
    };
    // A camera glide from one x to another.
    struct tagAutoMoveCamera {
        bool bActive = false;
        uint32_t dwStartTime = 0;
        float fFrom = 0.0f;
        float fTo = 0.0f;
        float fSpeed = 0.0f;
    };
    // A goods-drop flight waiting to be drawn.
    using goodsDropOut = ::goodsDropOut;

    // ---- Singleton and state ----

    // Creates the layer (and runs init) on the first call.
    static GameManager* GetInstance();

    bool init() override;
    void onEnter() override;
    // Releases everything the layer owns.
    void onExit() override;
    // The whole game frame.
    void visit() override;
    void ccTouchesBegan(cc::CCSet* pTouches, cc::CCEvent* pEvent) override;
    void ccTouchesMoved(cc::CCSet* pTouches, cc::CCEvent* pEvent) override;
    void ccTouchesEnded(cc::CCSet* pTouches, cc::CCEvent* pEvent) override;
    void ccTouchesCancelled(cc::CCSet* pTouches, cc::CCEvent* pEvent) override;
    void registerWithTouchDispatcher() override;
    void keyBackClicked() override;
    void keyMenuClicked() override;

    // Forwards to the connection; 1 when queued, 0 when refused.
    int SendMsgToServer(Cmd::t_NullCmd* pCmd, int nLen);
    // Sends a command for the server to relay to the other players of the
    // scene, wrapped in the relay command (1,35).
    int sendMsgAround(Cmd::t_NullCmd* pCmd, int nLen);
    // Camera look-at x on the main player, kept 4 x aspect inside the scene bounds.
    void CameraLockPlayerPos();
    // Changes the game state and the visible page set; the flag is not used.
    void SetGameState(E_GAMESTATE eState, bool bFlag = false);
    E_GAMESTATE GetGameState() const { return m_eGameState; }
    void SetFightSceneState(FIGHTSCENESTATE eState) { m_eFightSceneState = eState; }
    FIGHTSCENESTATE GetFightSceneState() const { return m_eFightSceneState; }
    // While g_renderForPage is set a page scene, otherwise the current scene.
    CScene* GetCurrentScene();
    CPlayer* GetMainPlayer() const { return m_pMainPlayer; }
    // The scene object owns nothing here: the game manager owns the main
    // player and detaches it from a scene before that scene is deleted.
    void SetMainPlayer(CPlayer* pPlayer);
    void DeleteMainPlayer();
    void SetCurrentScene(CScene* pScene);
    void DeleteCurrentScene();
    CInterface* GetInterface() const { return m_pInterface; }
    void SetInterface(CInterface* pInterface) { m_pInterface = pInterface; }
    vx::net::ClientConnect* GetClientConnect() const { return m_pClientConnect; }
    CMainCamera* GetMainCamera() const { return m_pMainCamera; }
    // World point to design pixels (origin bottom left, y up) through the main
    // camera; (0, 0) without a camera.
    void Coordinate3DTo2D(const kmVec3& vWorld, kmVec2& vScreen);
    // The public-functions script (first of the four global scripts).
    CToLuaScript* GetGlobalScript() const { return m_pGlobalScript[0]; }
    void SetGlobalScript(int nIndex, CToLuaScript* pScript);
    // Opens the shared message box with the text.
    void MsgBox(const char* pszText, E_MSGBOXTYPE eType);
    // Reads "acc" from the user defaults; the password comes from the secret store.
    void LoadLocalInfo();
    void ClearAllNotify();
    bool IsGetSignIn() const { return m_bSignInReminder; }
    void SetGetSignIn(bool bSignIn) { m_bSignInReminder = bSignIn; }
    // Queues a page to be opened by a later frame.
    void AddPopDialog(vx::ui::Dialog* pDialog) { m_listPopDialog.push_back(pDialog); }
    bool IsPopDialogQueued(const vx::ui::Dialog* pDialog) const
    {
        for (const vx::ui::Dialog* p : m_listPopDialog) {
            if (p == pDialog) {
                return true;
            }
        }
        return false;
    }
    bool IsActivityEnabled(int nActivityID) const { return m_setOpenActivity.count(nActivityID) != 0; }
    bool IsGameInNeedCloseGuideState() const;
    // Waiting to enter a scene, or (with the flag) the game-server connection down.
    bool IsGameInNeedCloseGuideState(bool bNeedConnect) const;

    // The four global scripts, by index; null when not loaded.
    enum EGlobalScript {
        GLOBAL_SCRIPT_PUBLIC = 0,  // public_lua/publicfunction.lua
        GLOBAL_SCRIPT_SKILL = 1,   // public_lua/commonskill.lua
        GLOBAL_SCRIPT_PAGE = 2,    // interface/CommonPage.lua
        GLOBAL_SCRIPT_AI = 3,      // monster_lua/AI.lua
    };
    CToLuaScript* GetGlobalScript(int nIndex) const
    {
        return nIndex >= 0 && nIndex < 4 ? m_pGlobalScript[nIndex] : nullptr;
    }

    // ---- Talk and guide glue, least forms (GameManagerGuide.cpp) ----

    // Touch guide on a control of the first dialog whose layout name contains
    // the page name; false when no dialog matches or it lacks the control.
    bool OpenGuideNow(const char* pszPage, int nControlID, int nTextID, bool bForced, bool bPanel);
    // Touch guide on a rectangle; always true.
    bool OpenGuideNow(int nLeft, int nTop, int nRight, int nBottom, int nTextID, bool bForced, bool bPanel);
    void SetGuideState(bool bState) { m_bGuideState = bState; }
    bool GetGuideState() const { return m_bGuideState; }
    bool GetIsQiangZhiGuide() const { return m_bForceGuide; }
    bool GetIsTouchInGuideControl() const { return m_bTouchInGuideControl; }
    // Without a main player nothing; false also lets the player move and marks the guide over.
    void SetIsDoingWaitTouchGuide(bool bDoing);
    bool GetIsDoingWaitTouchGuide() const { return m_bDoingWaitTouchGuide; }
    bool GetIsGuideOver() const { return m_bIsGuideOver; }
    int OpenPictureGuideNow(int nImageSetID, int nIconID);
    void ClosePictureGuideNow();
    int OpenGodGirlGuideNow(const char* pszText);
    // Talk lines on the fight HUD page; nothing without the page table.
    void PlayerTalkWithID(int nTextID);
    void PlayerTalkWithStr(const char* pszText);
    void NpcTalkWithID(int nMonsterID, int nNameID, int nTextID);
    void NpcTalkWithStr(int nMonsterID, const char* pszText, int nThird);
    void NpcTalkWithStr(const char* pszName, const char* pszText, int nThird);
    // Full-screen text on the HUD (no keep-state marking); talk state 3.
    void FullScreenDescWithID(int nTextID, int nCanSkip);
    // A bubble at a fixed position on the HUD; no page is hidden.
    void AddFixPosTalkText(int x, int y, int nTextID, unsigned int dwDuration, unsigned int dwColor);
    // The scene's talk flag, talk state 4, every page hidden.
    void HeadTalk();
    void SetGuideMonster(bool bGuide) { m_bGuideMonster = bGuide; }
    bool GetGuideMonster() const { return m_bGuideMonster; }
    bool m_bGuideMonster = false;
    void EndTalk();
    int getTalkState() const { return m_nTalkState; }
    // The game's current scene (if any) into dialogue mode for a non-zero state, then the state.
    void setTalkState(int nState);

    // ---- Full-screen feature pages (GameManagerFeaturePages.cpp) ----

    // Closes the first visible page of slots 182, 26, 183, 91, 93, 112, 40, 38,
    // 187 and 191 that is not pKeep; at most one page.
    void ClosFunctionPage(vx::ui::Dialog* pKeep);

    // ---- Script commands and the ready-go count-down (GameManagerScript.cpp) ----

    bool HandleReMoteCall(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleParamNotify(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleParamClientClall(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleReMoteCallNoBlock(Cmd::t_NullCmd* pCmd, int nLen);
    // Step = duration / (count + 1), shown, ending duration ms from now.
    void SetShowReadyGo(int nCount, int nDuration);

    // Offers the return to the login page while the role page is shown.
    void NetworkDisconnection();
    // Offers the reconnection when the connection is down in the game.
    void CheckAndConnnectLogin();

    // ---- Frame ----

    void Begin2DRender();
    void End2DRender();
    // Glides the view x from its current value (or from fFrom) to fTo.
    void AutoMoveCamera(float fTo, float fSpeed);
    void AutoMoveCamera(float fFrom, float fTo, float fSpeed);
    void EnableCameraFollowPlayer(bool bFollow) { m_bCameraFollowPlayer = bFollow; }

    // ---- Notices and toasts ----

    void TNotify(int nStringID, const char* pszColor, const char* pszArg1, const char* pszArg2);
    void TNoastL(int nStringID, unsigned int dwColor);
    void TNoastL(std::vector<std::string>& listText, unsigned int dwColor);
    void TNotify3(const char* pszText, const char* pszPrefix);
    void TNotify2(NOTIFYTYPE eType, int nAmount);
    void TNotifyGold(float x, float y);
    // Queues a goods-drop flight of the goods into the bag (merged with a
    // pending one of the same goods and quality); true when queued or handed
    // to the reward popup.
    bool GoodsDropKnapsack(const char* pszName, int nAmount);

    // ---- Small functions ----

    // Standard Base64 with "=" padding.
    static std::string encodeData(const unsigned char* pData, unsigned int nLength);
    // Stops at the first "=" or character outside the alphabet.
    static std::string decodeData(const std::string& strText);
    // A letter or digit of the C locale, "+" or "/".
    static bool baseData(unsigned char c);

    // ---- Text, number and time (word filters over the GBK word tables) ----

    // 1 when the text is clean (out = text), 0 when a banned word was masked
    // (out = masked text, cut to 255 UTF-16 units). Without the "filtrater" table 1, out untouched.
    static int CheckStrFiltrater(const char* pszText, std::string& out);
    static int CheckStrFiltrater(const std::string& strText, std::string& out);
    // 1 when the name holds no banned word of the "filtratername" table.
    static int CheckStrFiltraterName(const char* pszName);
    static int CheckStrFiltraterName(const std::string& strName);
    // A copy of the source with every occurrence of find replaced; an empty find changes nothing.
    static std::wstring WstrReplace(const std::wstring& source, const std::wstring& find,
                                    const std::wstring& replacement);
    // Appends H:MM:SS (hours in full above 99); seconds <= 0 set out to "00:00:00".
    static void ChangeUint2TimeStr(int nSeconds, std::string& out);
    // Appends MM:SS of seconds mod 3600; seconds <= 0: mode 1 sets language text
    // 10718, mode 0 sets "00:00", other modes leave out alone.
    static void ChangeUint2TimeStrNoHour(int nSeconds, std::string& out, int nZeroMode);
    // Compact (9,999 / 1,234 + "ten thousand" / 12 + "hundred million") or grouped
    // (1,234,567) number text; out is emptied first. Grouped, a minus sign stays in front of the
    // digits; compact, the comma follows the text's first character, sign included (-123: "-,123").
    static void ChangeNum2Simple(int n, std::string& out, bool bGrouped);
    // The server's local calendar time now, from the clock pair kept at the last
    // synchronisation (local time from the project clock).
    std::tm GetServiceTime() const;
    // Its time of day as HH:MM:SS; empty when the conversion fails.
    std::string GetServiceTimeString() const;
    // Language id of the attribute's name from the "attributeorder" table; 0 when unknown.
    static int GetAttributeNameId(const char* pszIdentifier);

    // ---- Server protocol (GameManagerNet.cpp, GameManagerLogin.cpp, GameManagerReconnect.cpp) ----

    typedef bool (GameManager::*MsgHandleFun)(Cmd::t_NullCmd* pCmd, int nLen);
    // Fills the handler table and the extended map; installs msgParse as the
    // connection's receiver.
    void InitMsgExHandleFun();
    MsgHandleFun GetMsgExHandleFun(int nSubID);
    // Extended sub-ids the server sends whose handlers are still to be built,
    // each with its handler's name and the work that builds it.
    struct PendingMsgEx {
        uint32_t dwSubID;
        const char* pszHandler;
        const char* pszBuiltBy;
    };
    static const std::vector<PendingMsgEx>& PendingMsgExRoutes();
    // Every received command; always true.
    bool msgParse(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleMessageExt(Cmd::t_NullCmd* pCmd, int nLen);
    bool msgLoginParse(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandlePingServer(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleTokenCheck(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGameQueue(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleTokenReconnection(Cmd::t_NullCmd* pCmd, int nLen);

    // Login-server requests; each but LoginGame opens a fresh connection to
    // the chosen login server. CheckVersion is false when it cannot connect.
    bool CheckVersion();
    void LoginGame(const char* pszAccount, const char* pszPassword);
    void FastLogin(const char* pszAccount, const char* pszPassword, int nZoneID);
    void LoginByTypeAndUUID(int nType, const char* pszUUID, int nZoneID);
    void TokenLogin(const char* pszPlatform, const char* pszUserID, const char* pszToken, const char* pszProductCode,
                    int nZoneID);
    void TokenLogin(const char* pszFirst, const char* pszSecond, const char* pszTrailing, int nZoneID);
    void RegAccount(const char* pszAccount, const char* pszPassword);
    // Only when g_bDebugLogin is set.
    void DebugLogin(const char* pszText, int nValue);
    void SetAccAndPassward(const char* pszAccount, const char* pszPassword);
    // "acc" as Base64; the password only in the desktop secret store.
    void SaveLocalInfo();
    // Queues the game-server login command (1/7) from the game-server address
    // record and switches the cipher to the token key; the SendMsg result.
    int SendGameServerLogin();
    // The device information post, once per run.
    void CheckAndPostInfoToServer();
    // A token reconnection without reply for 10 s counts as a failed attempt.
    void CheckReconnectReply();
    // Ends every running scene guide.
    void ClearAllSceneGuide();


    // ---- Quests, feature prompts and role requests (GameManagerQuest.cpp) ----

    // 1/94 quest progress and 1/133 new quest.
    bool HandleUpdateQuest(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleNewUpDateQuest(Cmd::t_NullCmd* pCmd, int nLen);
    // The task-over and occupation-advance banners.
    // True: the banner with its sound, the picture made again; false hides it.
    void SetIsRenderTaskOver(bool bOn);
    bool GetIsRenderTaskOver() const { return m_bRenderTaskOver; }
    void SetIsRenderOccUp(bool bOn, const char* pszPicture, bool bFlag);
    bool GetIsRenderOccUp() const { return m_bRenderOccUp; }
    const std::string& GetOccUpPicture() const { return m_strOccUpPicture; }
    CPromptGuide* GetPromptGuide();
    bool m_bRenderTaskOver = false;
    bool m_bRenderOccUp = false;
    std::string m_strOccUpPicture;

    // ---- Role, goods, scene and fight messages (GameManagerRole.cpp,
    // GameManagerScene.cpp, GameManagerFight.cpp) ----

    // Adds the handlers of these messages to the tables (from InitMsgExHandleFun).
    void InitSceneMsgHandleFun();
    // Inflates a zlib or gzip block whole into out (reused); false when it
    // does not inflate or passes the connection's inflated-frame cap.
    static bool InflateBlock(const unsigned char* pData, size_t nLength, std::string& out);

    bool HandleParamGameLogicRoleList(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleParamCreateRole(Cmd::t_NullCmd* pCmd, int nLen);
    // 1/202: the server's answer to a random-name proposal.
    bool HandleRoleNameCheck(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleInitData(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleMoneyChanged(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSetVar(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleAddGoods(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleDelGoods(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSetGoodsInBags(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSetGoodsInEquip(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleReFreshGoodsProperty(Cmd::t_NullCmd* pCmd, int nLen);
    // 1/13 and 1/14: the records put goods into bag slots or equipment positions.
    bool SetGoodsPlaces(Cmd::t_NullCmd* pCmd, int nLen, bool bEquip);

    bool HandleChangeScene(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleRequestEnterHuntScene(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleDelEffectModel(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleAddEffectModel(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUpdateEquipShow(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSetGod(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSetShapeCamp(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleCannotBeAttack(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleShapeAdd(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleShapeDel(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleShapeMoveTo(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSynckeyMoveState(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSyncSkilluse(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSyncSkillStop(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandlePlayAction(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandlePlyaerDown(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSyncTitleUse(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSyscUnion(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleFightLostHP(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSceneMonsterAdd(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandlePlayerShowList(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSingleScene(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSCENEDROPGOOD(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleMoveToPos(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleRequestSetMonsterCommander(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleRequestAICMOVETO(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleRequestAICUseSkill(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleRequestSetShapePos(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleMonsterShapeDied(Cmd::t_NullCmd* pCmd, int nLen);

    bool HandlePlyaerHpChance(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleMonsterLostHp(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleAddBuffer(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGetBufferInScene(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSynAddBuffer(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleEnterSceneSynSelfBuffer(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleEnterSceneSynSelfPos(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleShapePosSync(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSynMoveOffSet(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleBeginHardStraight(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSynXuLiEnd(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSyncShapeFirsEnemy(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleActiveMonster(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleAddEffectToShape(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleShapeDied(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandlePlayerDied(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandlePlayerRelived(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSceneLoadFinshed(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSyncDieMonsterCnt(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleTeamLeaderFlge(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleRequestGoToCopyRoom(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleShowGoGoGo(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleNextStage(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUnLockNextStageMax(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleReFreshMapScore(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSceneCaculate(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUpdateLottery(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGetLotteryItem(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleDropGoodsInRegion(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandlePickUpGoodsInRegion(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleDeleteAllDropUpGoods(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSceneFightTimeOut(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleStartRecountingDown(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleReFreshRecountingDown(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleTowerBegin(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGetBossFightState(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGetBossFightCall(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleEndSceneHunt(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleHuntTips(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleBeginSceneHunt(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleFreeCoolDown(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleHuntQueryAnswer(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSceneCalculateEx(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleLimitKillOver(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSceneSweepReward(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleAddHuntTimesNotify(Cmd::t_NullCmd* pCmd, int nLen);

    // ---- Spirit and elf messages, server clock (GameManagerSpirits.cpp) ----

    // Adds the spirit, elf and server-clock handlers (from InitMsgExHandleFun).
    void InitSpiritMsgHandleFun();
    // 1/117: the server time becomes the clock pair.
    bool HandleGetServerTime(Cmd::t_NullCmd* pCmd, int nLen);
    // Keeps the server time with the device clock of its arrival.
    void FreshServiceTime(unsigned int dwServerTime);
    // (1,247)/1-12 and 43: the companion spirit and its lineage page.
    bool HandleOpenSpiritInterface(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSpiritSkillStudy(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUpdateSpiritInfo(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleEatEquipment(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleAddSpiritExp(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSpiritStageUP(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSpiritMountSkill(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSpiritLevelUP(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSpiritSkillUP(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleAddSpirit(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/259-264: the elves, their pages, cruises and draws.
    bool HandleGetSpriteData(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSpriteFeed(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSpriteCruise(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSpriteState(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSpriteLotto(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSpriteEssence(Cmd::t_NullCmd* pCmd, int nLen);
    // The stage-up animation of a new stage: 2016-2019 for stages 2-5, else 0.
    static int SpiritStageAnimation(int nNewStage);

    // ---- Ladder and duel messages (GameManagerLadder.cpp) ----

    // Adds the ladder and duel handlers (from InitMsgExHandleFun).
    void InitLadderMsgHandleFun();
    // (1,247)/292-297: opponents, result, rankings, record, daily reward, ranks.
    bool HandleLadderFighterList(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleLadderFighterResult(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleLadderRankList(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleLadderFightRecord(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleLadderReward(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleLadderRank(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/50, 51, 80 and 255: the duel's invitation, answer, cancel and result.
    bool HandleOn1V1Iniviter(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleOn1V1Res(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleOn1V1Cancel(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleOn1V1WinLogic(Cmd::t_NullCmd* pCmd, int nLen);

    // ---- Arena, rankings and PvP messages (GameManagerArena.cpp) ----

    // Adds the arena, ranking and PvP handlers (from InitMsgExHandleFun).
    void InitArenaMsgHandleFun();
    // 1/201, 1/61: the arena rankings and the other ranking lists.
    bool HandleOffLineArenaRank(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleLogicRankUpdate(Cmd::t_NullCmd* pCmd, int nLen);
    // 1/223: the arena's reward states.
    bool HandleQuestArenaHistoryRank(Cmd::t_NullCmd* pCmd, int nLen);
    // 1/56: the arena opponent (zlib role JSON).
    bool HandleLogicArenaFighter(Cmd::t_NullCmd* pCmd, int nLen);
    // 1/220, 1/221: the arena history; a ladder promotion announcement.
    bool HandleFightRecord(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleFightAdvance(Cmd::t_NullCmd* pCmd, int nLen);
    // 1/101: a searched player.
    bool HandleSearchPlayer(Cmd::t_NullCmd* pCmd, int nLen);
    // 1/120, 1/121: the online hero fight's start and result.
    bool HandleHeroFightInit(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleHeroFightResult(Cmd::t_NullCmd* pCmd, int nLen);
    // 1/206: the five-against-one scene refused.
    bool HandleEnter5X1PvpScene(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/305, 281: five-against-one rooms and invitations.
    bool HandleBaWangRoom(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleBaWangYaoQing(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/275: the mentor trial's opponent (zlib role JSON).
    bool HandleLogicDaoShiMonster(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/401, 403: the drill ground's tasks and a drill's end.
    bool HandleUpdateYanwu(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleYanwuEnd(Cmd::t_NullCmd* pCmd, int nLen);

    // ---- Town HUD: line list, HUD notices, kill counters (GameManagerTownHud.cpp) ----

    // Adds the handlers of the line list and the HUD notices (from InitMsgExHandleFun).
    void InitTownHudMsgHandleFun();
    // 1/249: the line list fills and opens the line page, or the switch to the saved line is confirmed.
    bool HandleToObtainLine(Cmd::t_NullCmd* pCmd, int nLen);
    // Voice messages (1/123) of the fight voice strip.
    void InitVoiceStripMsgHandleFun();
    bool HandleVchageSend(Cmd::t_NullCmd* pCmd, int nLen);
    // 1/31 and (1,247)/298: queued on the town info bar.
    bool HandleAddFriend(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleOnBeFightInLadder(Cmd::t_NullCmd* pCmd, int nLen);
    int GetKillTNum() const { return m_nKillTNum; }
    int GetKillENum() const { return m_nKillENum; }
    void SetKillNum(int nT, int nE)
    {
        m_nKillTNum = nT;
        m_nKillENum = nE;
    }
    int m_nKillTNum = 0;
    int m_nKillENum = 0;
    // The state SetGameState is switching to: the page sets it opens read it
    // (the current state is stored only after them).
    E_GAMESTATE m_eEnteringState = E_VERSIONUPDATE;

    // Scene entering and resource loading.
    void initResource();
    void initAllGoodsSimpInfo();
    void ReLoadSkillLuaScript();
    void EnterScene(int nSceneID, int nValue);
    void PreEnterScene(int nSceneID, int nDifficulty);
    // The star-player arena's set-up once scene 1110 is loaded.
    void OnEnterScene(int nSceneID, int nUnused);
    // Asks the server for a scene (10 s throttle, bag and punishment checks).
    void RequestEnterScene(int nSceneID, int nLevel, int nSceneObjectID, int nLine);
    // After an accepted reconnection: a scene request refused while the
    // connection was down goes out (one the server read, it answers again).
    void SendRefusedSceneRequest();
    void SetCurViewPos(float x, float y)
    {
        (void)y;
        m_vViewPos.x = x;
        m_vViewPos.y = 0.0f;
    }
    // A world-boss skill position (0-5); (0, 0) for any other index.
    kmVec2 GetWorldBossSkillPosByIndex(int nIndex) const;
    CScene* GetPageScene(int nIndex) const { return nIndex >= 0 && nIndex < 3 ? m_pPageScene[nIndex] : nullptr; }

    // Game-clock time of the first slow-motion kill; -1 before it.
    int64_t m_nSlowKillStart = -1;
    float m_fTimeRadio = 1.0f;
    cc::cc_timeval m_tDarkStart{0, 0};
    uint32_t m_dwDarkLength = 1000;
    // Music silenced by a slow-motion kill.
    bool m_bPauseSound = false;
    int32_t m_worldBossSkillPos[6][2] = {};
    // The last role report to the platform bridge (action 8).
    std::string m_strRoleReport;
    uint32_t m_dwPingRoundTrip = 0;
    // The duel invitation the box asks about: whether it is open and the game
    // clock when it came. Its yes answers only while its box would still count.
    bool m_bDuelInviteOpen = false;
    uint32_t m_dwDuelInviteTime = 0;
    static constexpr uint32_t kDuelInviteMs = 20000;
    // Whether the yes may still answer the invitation; closes it either way.
    bool TakeDuelInvitation();
    bool m_bOtherLogin = false;
    // Account id of the role list, sent with the token reconnection.
    uint32_t m_dwAccountID = 0;
    std::string m_strLoginNotice;
    std::string m_strLoginNotice2;
    uint32_t m_dwReconnectSentTime = 0;

    // ---- State read by the frame, the pages and the scripts ----

    E_GAMESTATE m_eGameState = E_VERSIONUPDATE;
    FIGHTSCENESTATE m_eFightSceneState = FIGHTSCENESTATE_NONE;
    int32_t m_nPreSceneID = 0;
    bool m_bEnterSceneRequested = false;
    // The last scene request, and whether the connection refused it.
    struct SceneRequest {
        int nSceneID = 0;
        int nLevel = 0;
        int nSceneObjectID = 0;
        int nLine = 0;
        bool bRefused = false;
    };
    SceneRequest m_lastSceneRequest;
    bool BeginSceneFlag = false;
    kmVec3 m_vViewPos{0.0f, 0.0f, 0.0f};
    bool m_bCameraFollowPlayer = true;
    tagAutoMoveCamera m_autoMoveCamera;
    cc::cc_timeval m_tLastPingSend{0, 0};
    uint32_t m_dwLastPingReply = 0;
    uint32_t m_dwServerTimeAtSync = 0;
    uint32_t m_dwLocalTimeAtSync = 0;
    std::string m_strAccount;
    std::string m_strPassword;
    int32_t m_nTalkState = 0;
    bool m_bSignInReminder = false;
    std::list<vx::ui::Dialog*> m_listPopDialog;
    std::set<int32_t> m_setOpenActivity;
    std::map<int32_t, tagActivityC> m_mapActivity;
    std::vector<PunishData> m_vPunish;
    std::map<std::string, tagAllGoodsSimpInfo, std::less<>> m_mapGoodsSimpInfo;
    int32_t m_nStickTouchID = -1;
    kmVec2 m_vStickCenter{156.8f, 156.8f};
    kmVec2 m_vStickBase{156.8f, 156.8f};
    kmVec2 m_vStickKnob{156.8f, 156.8f};
    bool m_bForceGuide = true;
    bool m_bTouchInGuideControl = true;
    bool m_bTouchMoveGuide = false;
    int32_t NewGuide_TaskID = -1;
    bool NewGuide_ShowGodGirl = false;
    bool m_bBackKeyPending = false;
    uint32_t m_dwMusicPauseTime = 0xFFFFFFFFu;
    std::vector<goodsDropOut> m_vGoodsDropOut;
    // Banner flags of the reward overlays; the reward page waits while one is set.
    bool m_bShowNewTitle = false;

    // Frame matrices, recomputed every frame.
    kmMat4 m_mat2DProj;
    kmMat4 m_mat2DView;
    kmMat4 m_mat2DProjInv;
    kmMat4 m_mat2DProjCopy;
    kmMat4 m_mat3DProj;
    kmMat4 m_mat3DView;
    vx::math::Frustum m_frustum;

    // Time of the last handled back key (game clock).
    uint32_t m_dwLastBackKeyTime = 0;
    // Touch guide, picture guide and ready-go state.
    bool m_bGuideState = false;
    bool m_bGuideBeginInside = false;
    bool m_bGuidePanel = false;
    int32_t m_nGuideTextID = 0;
    RECTF m_rcGuide{0.0f, 0.0f, 0.0f, 0.0f};
    RECTF m_rcGuidePage{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bDoingWaitTouchGuide = false;
    bool m_bIsGuideOver = false;
    bool m_bPictureShown = false;
    uint32_t m_nPictureImageSet = 0;
    uint32_t m_nPictureIcon = 0;
    std::string m_strGodGirlText;
    bool m_bShowReadyGo = false;
    int32_t m_nReadyGoStep = 0;
    uint32_t m_dwReadyGoEnd = 0;

    // ---- Free game functions: page glue, ready display, refresh time, editor ----
    void OpenScorePage();
    void CloseScorePage();
    void OpenQIFUPage(vx::ui::Dialog* pParent);
    void OpenJJCPage();
    void OpenHuodongPage();
    void OpenShouchongPage();
    void OpenShopPage(int nValue);
    void OpenBasicExerciseRewardPage(bool bFlag, int a, int b);
    void OpenJingJiChangRewardPage(bool bFlag, int a, int b);
    // A count below 0 or a duration below 1 starts nothing.
    void SetShowReady(int nCount, int nDuration);
    void SetMonsterreFreshTime(int nTime);
    uint32_t GetCurTime();
    // The mercenary-hire prompt: 1/105, 49 bytes, zero after the header.
    void BarHirePrompt();
    bool m_bShowReady = false;
    int32_t m_nReadyStep = 0;
    uint32_t m_dwReadyEnd = 0;
    int32_t m_nMonsterRefreshTime = 0;
    uint32_t m_dwMonsterRefreshStart = 0;
    // The game state while the walkability editor is on; -1 = none.
    int32_t m_nEditBlockState = -1;

    // The client id was reported this run.
    bool m_bSendCID2Server = false;

    // Follows the player, zooms and sets the world matrices of this frame (run by the world step).
    void UpdateCamera(uint32_t dwElapse);

protected:
    GameManager();
    ~GameManager() override;

private:
    // Marks the HUD to keep its state (when shown and asked), hides every page
    // and opens the HUD; null without it.
    CMainScenePage* OpenTalkHud(bool bKeepState);
    void BeginDaoShu(CScene* pScene);
    static bool OnNetMessage(void* pUser, Cmd::t_NullCmd* pCmd, int nLen);
    bool ConnectLoginServer();
    void SendTokenAuth(const char* pszFirst, const char* pszSecond, const char* pszToken, const char* pszTrailing,
                       int nZoneID);
    void HandleLoginCheck(vx::net::MsgReader& reader);
    void HandleServerList(vx::net::MsgReader& reader);

    MsgHandleFun m_msgHandleFun[256] = {};
    std::map<uint32_t, MsgHandleFun> m_mapMsgExHandleFun;

    void Compute2DMatrices();
    void RunWorldStep(uint32_t dwElapse);
    void DrawStick();
    void HandleBackKey();
    void SendPing();
    void SendClientID();
    bool IsInGameState() const;

    vx::net::ClientConnect* m_pClientConnect = nullptr;
    CInterface* m_pInterface = nullptr;
    CMainCamera* m_pMainCamera = nullptr;
    CMainCamera* m_pPageCamera = nullptr;
    CScene* m_pCurScene = nullptr;
    CScene* m_pPageScene[3] = {nullptr, nullptr, nullptr};
    CPlayer* m_pMainPlayer = nullptr;
    CToLuaScript* m_pGlobalScript[4] = {nullptr, nullptr, nullptr, nullptr};
    vx::ui::Window* m_pNotifyText[3] = {nullptr, nullptr, nullptr};
    unsigned int m_nTaskCompleteTexture = 0;
    unsigned int m_nDarkMaskTexture = 0;
    // Soft-edged hole picture drawn over an enlarged shadow hole; 0 = none.
    unsigned int m_nGuideMaskTexture = 0;
    kmMat4 m_matSavedProj;
    kmMat4 m_matSavedModelView;

public:
    // ---- Role data: property-change lines, level-up banner, server Unix time ----
    struct PropertyChange {
        int nKind = 0;
        int nChange = 0;
        float fAlpha = 255.0f;
        float fRise = 0.0f;
        int nValue = 0;
        float fScale = 4.0f;
        int nDigitBase = 80;
        int nIcon = 0;
    };
    // Queues one attribute-change line (kinds 1 to 8; another kind: nothing).
    void SetFourPorpertyChange(int nKind, int nChange);
    std::vector<PropertyChange> m_vPropertyChange;
    void SetIsRenderLevelUp(bool bRender);
    bool m_bRenderLevelUp = false;
    bool m_bRenderLevelUpOnce = false;
    // The server's Unix time now (the last time sync plus the local seconds since).
    int64_t GetServiceTimeUN() const;
    // Adds the handlers of the general updates (from InitMsgExHandleFun).
    void InitRoleDataMsgHandleFun();
    // (1,247)/334: the zlib general JSON updates or adds the main player's generals.
    bool HandleGeneralUpdate(Cmd::t_NullCmd* pCmd, int nLen);
    // The line composed for a general just obtained (language text 40641).
    std::string m_strGotGeneralLine;

    // ---- Player actor: property-change display ----
    // A player's level change switches the property-change numbers on.
    void SetIsRenderProperty(bool bRender) { m_bRenderProperty = bRender; }
    bool m_bRenderProperty = false;

    // ---- Take-up arrows: the bag-item arrow over a scene item or NPC ----
    void ShowTakeInBagGoodsArrow(int nValue, const char* pszName);
    // Outside the fight loop, hides the bag-item arrow and clears it.
    void CloseTakeInBagGoodsArrow();
    // 1 and the arrow's value when the bag-item arrow is shown for that item name.
    int GetIsShowTakeUpGoodsInScene(int& nValue, const char* pszName) const;
    bool m_bShowTakeInBagArrow = false;
    int m_nTakeInBagArrowValue = 0;
    char m_szTakeInBagArrowName[64] = {0};

    // ---- Game-layer touch and key input (GameManagerInput.cpp) ----

    // The input-disabled flag as given (true: touches are only recorded).
    void SetTouchState(bool bDisable) { m_bDisableInput = bDisable; }
    void DisableInput(bool bDisable) { m_bDisableInput = bDisable; }
    // Stored inverted; false also marks the main player arrived.
    void SetCanInput(bool bCan);
    bool IsInputDisabled() const { return m_bDisableInput; }
    void CloseTouchMoveGuide() { m_bTouchMoveGuide = false; }
    // Design point (x, y) at depth 0 back into the world through this frame's matrices.
    void Coordinate2DTo3D(float x, float y, kmVec3& vOut);
    void SetIsGuideOver(bool bOver) { m_bIsGuideOver = bOver; }
    bool GetLevelEffect() const { return m_bLevelEffect; }
    void SetRanderBack(bool bBack) { m_bRanderBack = bBack; }
    bool GetRanderBack() const { return m_bRanderBack; }

    bool m_bDisableInput = false;
    // The arrow pointing into a page (design coordinates).
    bool m_bShowArrow = false;
    float m_fArrowScale = 1.0f;
    RECTF m_rcArrow{0.0f, 0.0f, 0.0f, 0.0f};
    std::string m_strArrowText;
    // The page and control ShowArrowInPage pointed at (empty for other arrows).
    std::string m_strArrowPage;
    unsigned int m_nArrowControl = 0;
    // The centre icon of a level or function effect; image set and icon 6 and 6
    // are dismissed by a touch.
    bool m_bLevelEffect = false;
    int32_t m_nLevelEffectParam[2] = {-1, -1};
    bool m_bRanderBack = false;

    // ---- New-player guide step (GameManagerNewGuide.cpp) ----
    struct NewGuide_Single {
        uint32_t NewGuide_ImasetId = 0;
        uint32_t NewGuide_IconId = 0;
        RECTF NewGuide_DestRect{0.0f, 0.0f, 0.0f, 0.0f};
        kmVec2 NewGuide_StartPos{0.0f, 0.0f};
        RECTF NewGuide_SelfRect{0.0f, 0.0f, 0.0f, 0.0f};
        // The landing animation: sequence 11 from the time the icon was added.
        vx::ui::Manager::tagSequecenAnim NewGuide_Anim;
    };
    bool NewGuide_IsBegin = false;
    bool NewGuide_BeginFly = false;
    bool NewGuide_ShowShadow = false;
    bool NewGuide_FullShadow = false;
    bool NewGuide_TouchScreen = false;
    bool NewGuide_GuideFlag = false;
    bool NewGuide_IsReturn = true;
    bool NewGuide_IsRectShadow = false;
    RECTF NewGuide_IndicateRect{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t NewGuide_FlyEndTime = 0;
    uint32_t NewGuide_EffectPic = 0;
    int32_t NewGuide_EffectTime = 0;
    std::string NewGuide_RcallFunction;
    std::string NewGuide_RcallParam;
    std::vector<NewGuide_Single> NewGuide_SingleTable;
    std::string NewGuide_TaskFunction;
    std::string NewGuide_TaskParam;
    std::string NewGuide_ClikBack;
    // Input was blocked by an all-zero NewGuide_Begin until its flight ends.
    bool m_bNewGuideBlockedInput = false;

    void NewGuide_Begin(bool bShowGirl, RECTF rc, int nGirlTextID, int nArrowTextID, const char* pszFunction,
                        const char* pszParam);
    RECTF NewGuide_GetPos(bool bByPage, const char* pszPage, int nControlID, int nActivityID);
    void NewGuide_AddFly(unsigned int nImageSetID, unsigned int nIconID, RECTF rcDest);
    void NewGuide_ClearFly() { NewGuide_SingleTable.clear(); }
    void NewGuide_SetShadowRect(RECTF rc, bool bRectHole);
    void NewGuide_SetTouchRect(RECTF rc, const char* pszFunction, const char* pszParam);
    void NewGuide_SetTouchRect(const char* pszFunction, const char* pszParam);
    void NewGuide_SetArrowRect(RECTF rc, int nTextID);
    void NewGuide_SetGodGirlShow(int nTextID);
    void NewGuide_CloseGodGirl();
    void NewGuide_SetTouchShadow(bool bRect)
    {
        NewGuide_IsRectShadow = bRect;
        NewGuide_FullShadow = !bRect;
    }
    void NewGuide_SetShowShadow(bool bShow) { NewGuide_ShowShadow = bShow; }
    void NewGuide_EndGuideState();
    void NewGuide_TaskBegin(int nTaskID, int nBegin, const char* pszFunction, const char* pszParam);
    int NewGuide_GetTaskID() const { return NewGuide_TaskID; }
    void NewGuide_SetClikBack(const char* pszFunction) { NewGuide_ClikBack = pszFunction ? pszFunction : ""; }
    // The guide-girl caption is faded in and out by the page; a touch ends the fade.
    bool IsGodGirlCaptionFading() const;

    // ---- Guides drawn by the frame (GameManagerGuideOverlays.cpp) ----

    void SetGuideParameter(bool bPanel, bool bForced, int nTextID, RECTF rcPage, RECTF rcGuide);
    void ShowArrowInPage(const char* pszPage, unsigned int nControlID, const char* pszText);
    int CloseArrowInPage();
    void SetBlackBack(bool bBack) { m_bRanderBack = bBack; }
    // The mask around the guided control (or the activity icon), or around a rectangle.
    void DrawShadow(const char* pszPage, unsigned int nControlID);
    void DrawShadow(RECTF rc);
    // Side (0 above, 1 below, 2 left, 3 right) of the arrow of size w x h and a
    // bubble (0 x 0 for none) beside the rectangle: the first that fits, else 0.
    static int ChooseArrowSide(const RECTF& rc, float w, float h, float bubbleW, float bubbleH);
    // Arrow 77 of image set 0 beside the rectangle, bobbing, with the text in a
    // bubble; with a page, the bubble stands clear of the page's visible controls.
    void DrawGuideArrow(const RECTF& rc, const char* pszText, const vx::ui::Dialog* pPage = nullptr);
    void RenderPictureGuide();
    void RenderGuideMask();
    void RenderTouchGuide();
    void RenderNewGuideShadow();
    void RenderPageArrow();
    void RenderNewGuideFlight(uint32_t dwElapse);

    // The guided control of the mask (page name, control id), by page lookup
    // (set) or the activity icon of m_nGuideActivityID (clear).
    std::string m_strGuidePage;
    int32_t m_nGuideControlID = 0;
    bool m_bShadowByPage = false;
    int32_t m_nGuideActivityID = 0;
    bool m_bIsShadowRect = false;
    RECTF m_rcShadow{0.0f, 0.0f, 0.0f, 0.0f};
    // The last bubble text and its lines.
    std::string m_strBubbleSource;
    std::vector<std::string> m_vBubbleLines;

    // ---- Connection-control messages (GameManagerConnection.cpp) ----
    void InitConnectionMsgHandleFun();
    // 1/250: guides off, the player frozen and the scene asleep behind box 11527.
    bool HandleClientOffline(Cmd::t_NullCmd* pCmd, int nLen);
    // 1/252: the notice line of the language id at 6.
    bool HandleLoginLock(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/272: yes/no box 14500; yes goes back to the version check.
    bool HandleResUpdate(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/273: box 14501 whose button returns to the role page.
    bool HandleCloseCreateRole(Cmd::t_NullCmd* pCmd, int nLen);

    // ---- Reward and shop messages (GameManagerRewards.cpp) ----
    void InitRewardMsgHandleFun();
    // (1,247)/97: the mall's purchase reply; false without a current scene.
    bool HandleReqBuyProduct(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/116: logged only.
    bool HandleGameMsgEx(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/117: the gift-code result.
    bool HandleUseCodeResult(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/90: the prayer reward to the prayer page and money flights.
    bool HandleBless(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/270: the main player's daily tasks replaced.
    bool HandleFreshDailyTask(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/286: an activity-point gift collected.
    bool HandleGetActivityPointGiftRes(Cmd::t_NullCmd* pCmd, int nLen);
    // 1/58: the arena reward prompt.
    bool HandleArenaReward(Cmd::t_NullCmd* pCmd, int nLen);

    // ---- Game activity messages (GameManagerActivities.cpp) ----
    void InitActivityMsgHandleFun();
    // (1,247)/274: a new activity's record, fetched once by echoing the announce.
    bool HandleUpdateGameActivity(Cmd::t_NullCmd* pCmd, int nLen);
    // (1,247)/283: the open activities; records of ids no longer open are dropped.
    bool SyncGameActivitySign(Cmd::t_NullCmd* pCmd, int nLen);
    // The activity records by id, for the notice board and the scripts.
    const std::map<int32_t, tagActivityC>& GetGameNoticeTable() const { return m_mapActivity; }

    // ---- overlays, icons, accounts, texts ----
    void GoodsDropoutClear() { m_vGoodsDropOut.clear(); }
    // The icon's size in that image set times the scale: true and both set;
    // without the set false and both 0.
    bool GetIconSize(float& fWidth, float& fHeight, unsigned int nImageSetID, unsigned int nIconID,
                     float fScale = 1.0f);
    void SetIsOtherAccountLogin(bool bOther) { m_bOtherLogin = bOther; }
    void SetNetGame(bool bNet = false) { m_bNetGame = bNet; }
    bool m_bNetGame = false;
    bool GetIsLibaoOpen() const { return m_bLibaoOpen; }
    void SetIsLibaoOpen(bool bOpen) { m_bLibaoOpen = bOpen; }
    bool m_bLibaoOpen = false;
    std::string GetLoginNotice() const { return m_strLoginNotice; }
    // While set only the slow-kill interface sounds play.
    bool GetIsPauseSound() const { return m_bPauseSound; }
    void SetPauseSound(bool bPause) { m_bPauseSound = bPause; }
    void SetBuyFlag(int nFlag) { m_nBuyFlag = nFlag; }
    int GetBuyFlag() const { return m_nBuyFlag; }
    int m_nBuyFlag = 0;
    // Hands the record to the non-blocking wait list; null is ignored.
    void pushluacallback(tagcallbackParent* pRecord);

private:
    // The stick knob to the point: drags the base and sets the movement flags.
    void MoveStick(const cc::CCPoint& p);
    // The new guide's back-key callback, once.
    void RunClikBack();

public:

    // ---- Function-opening guide, centre icon (GameManagerGuideSteps.cpp) ----

    // The target of the function-opening step.
    void InitNewGuide(const char* pszPage, int nControlID, int nTextID, const char* pszFunction, const char* pszParam,
                      int nActivityID);
    // After the flight: the touch guide on the target again (a control of a
    // page with the left flag, else the activity icon); nothing in scenes 1003,
    // 2005 and 998 or for a level guide. True when re-armed.
    bool ReArmFunctionGuide();
    void SetIsLeft(bool bLeft) { m_bShadowByPage = bLeft; }
    void SetLevelGuide(bool bLevel) { m_bLevelGuide = bLevel; }
    void SetIsShadowRect(bool bRect) { m_bIsShadowRect = bRect; }
    bool GetIsShadowRect() const { return m_bIsShadowRect; }
    void SetShadowRect(RECTF rc) { m_rcShadow = rc; }
    // The centre icon with a fresh halo; the guide girl says the text unless it is -1.
    void ShowNoFly(int nImageSetID, int nIconID, int nGirlTextID);
    void CloseLevelEffect();
    // The second icon of the flight: to the rectangle (whole width and
    // height), or to the control of the page (nothing without one).
    void AddFlyIcon(int nImageSetID, int nIconID, RECTF rcDest);
    void AddFlyIcon(int nImageSetID, int nIconID, const char* pszPage, int nControlID);
    void SetDoubleFly(bool bShown) { m_secondFly.bShown = bShown; }
    // The scene arrow at the world point with the label; the bag arrow's item name is emptied.
    void ShowArrowInSceneByMyPos(float x, float y, float z, int nTextID);
    // Money, experience and gold of a finished task (fixed: the task row's).
    void SetRenderMission(int nTaskID, bool bFixed);
    void PlaySpecialSceneAnimNotice(float x, float y, int nAnimID, int nMillis, float fScale1, float fScale2);
    // Accessors of the guide step's fields for scripts.
    bool NewGuide_GetRanderGodGirl() const { return NewGuide_ShowGodGirl; }
    const char* NewGuide_GetTaskFunctionName() const { return NewGuide_TaskFunction.c_str(); }
    const char* NewGuide_GetTaskFunctionParam() const { return NewGuide_TaskParam.c_str(); }
    bool NewGuide_GetGuideFlag() const { return NewGuide_GuideFlag; }
    void NewGuide_SetGuideFlag(bool bFlag) { NewGuide_GuideFlag = bFlag; }
    bool NewGuide_GetTouchScreen() const { return NewGuide_TouchScreen; }
    void NewGuide_SetTouchScreen(bool bAny) { NewGuide_TouchScreen = bAny; }
    bool GetBeginSceneFlag() const { return BeginSceneFlag; }
    // Demonstration skills of the guide (GameManagerPrompts.cpp): lent by
    // GetMoreSkill (BeginSceneFlag set), taken back by ReMoveSkill.
    void GetMoreSkill(bool bSixth);
    void ReMoveSkill();
    std::map<int, int> m_mapDemoSlots;
    // Accepted from scripts without a visible effect.
    void SetTaskAddMoney(int nMoney) { (void)nMoney; }
    void SetUpDaoShu(int nFirst, int nSecond)
    {
        (void)nFirst;
        (void)nSecond;
    }
    std::map<int, int> m_mapDemoLearnt;
    int32_t m_nFlyGuideTextID = 0;
    std::string m_strFlyGuideFunction;
    std::string m_strFlyGuideParam;
    bool m_bLevelGuide = false;
    unsigned int m_nLevelEffectTexture = 0;
    float m_fLevelEffectRotation = 0.0f;
    uint32_t m_dwLevelEffectStart = static_cast<uint32_t>(-1);

    // ---- Reward and status overlays (GameManagerRewardOverlays.cpp) ----

    void RenderGoodsDrops(uint32_t dwElapse);
    void StopLandedDropTrails();
    void RenderReadyCountDown();
    void RenderBanners(uint32_t dwElapse);
    void RenderPropertyChanges(uint32_t dwElapse);
    void RenderSkillNotices();
    void RenderRedScreen();
    void RenderFullScreenIcon(uint32_t dwElapse);
    // The value's digits (icons base + digit of the image set at the scale,
    // 0.8 of a digit apart) centred on cx; inside a DrawIconBegin batch.
    void DrawDigits(unsigned int nImageSet, unsigned int nBase, int nValue, float cx, float y, float fScale,
                    uint32_t dwColor);
    void SkillUpAndLearn(int nSkillID, int nValue, bool bFlag);
    void BeginScreenChangeRed(const char* pszTexture);
    void StopScreenChangeRed();
    void FullScreenPlayerIcon(int nImageSet, int nIcon, float fY, float fWidth, float fHeight, int t1, int t2,
                              int t3);
    // Copies at most nSize - 1 bytes, cut back to a UTF-8 character boundary.
    static void CutUtf8(const char* pszText, char* pOut, size_t nSize);

    struct SkillUpInfo {
        float fRise = 0.0f;
        float fAlpha = 255.0f;
        float fScale = 4.0f;
        int nSkillID = 0;
        int nValue = 0;
        bool bFlag = false;
        char szText[64] = {0};
    };
    struct FullIcon {
        bool bShown = false;
        int nImageSet = 0;
        int nIcon = 0;
        float fY = 0.0f;
        float fWidth = 0.0f;
        float fHeight = 0.0f;
        int t[3] = {0, 0, 0};
        int nTimer = 0;
    };
    // Drops in flight, the launch state and the bag button they fly to.
    std::vector<goodsDropOut> m_vGoodsFlying;
    bool m_bDropLaunched = false;
    bool m_bDropTimeMarked = false;
    uint32_t m_dwDropMark = 0;
    kmVec2 m_vDropTarget{0.0f, 0.0f};
    // Bursts played at the bag button (one per arrived row).
    int m_nDropBursts = 0;
    // The number the ready count-down drew last (0 for "go", -1 none).
    int m_nReadyGoShown = -1;
    bool m_bBannerSoundPending = false;
    float m_fBannerAge = 0.0f;
    float m_fBannerScale = 5.0f;
    float m_fBannerRise = 0.0f;
    int32_t m_nTitleImageSet = -1;
    int32_t m_nTitleIcon = -1;
    unsigned int m_nOccUpTexture = 0;
    // The occupation banner also shows the old and new occupation names.
    bool m_bOccUpText = false;
    bool m_bPropertyShown = false;
    std::vector<SkillUpInfo> m_vSkillUpInfo;
    bool m_bRedScreen = false;
    int m_nRedAlpha = 255;
    unsigned int m_nRedTexture = 0;
    FullIcon m_fullIcon;

    // ---- Overlay effects of the frame (GameManagerOverlayEffects.cpp) ----

    // A particle flying between two controls, ending in a sequence animation.
    struct tagrect2recttexiao {
        int32_t nIndex = 0;
        // Path points by index 0 .. count - 1, one per unit of length.
        std::vector<POINTF> vPoints;
        vx::ui::ParticleSystemQuad* pParticle = nullptr;
        vx::ui::Manager::tagSequecenAnim anim;
        uint32_t dwEndTime = 0;
        uint32_t dwDuration = 0;
        POINTF ptIcon{0.0f, 0.0f};
        uint32_t dwAnimEnd = 0xFFFFFFFFu;
    };
    // A blink highlight over a bag slot (list) or a mount slot (map by control id).
    struct topicdraw {
        int nBlinkCount = 0;
        int nBlinkMax = 0;
        uint32_t dwToggle = 0;
        uint32_t dwPeriod = 0;
        float fAlpha = 0.0f;
        bool bRising = true;
        int nPos = 0;
        uint32_t dwColor = 0xFFFFFFu;
        std::string strPage;
    };
    struct tagFullScreenPlistEffect {
        vx::ui::ParticleSystemQuad* pParticle = nullptr;
        uint32_t dwDelay = 0;
        uint32_t dwTimer = 0;
        uint32_t dwAge = 0;
    };
    // The skill-unlock (function-opening) icon flight.
    struct SkillFly {
        bool bActive = false;
        int nImageSet = 0;
        int nIcon = 0;
        float fX = 0.0f;
        float fY = 0.0f;
        uint32_t nWidth = 0;
        uint32_t nHeight = 0;
        unsigned int nRingTexture = 0;
        float fRingScale = 2.0f;
        float fRingAngle = 0.0f;
        uint32_t dwEndTime = 0;
        uint32_t dwStartTime = 0;
        int nFrames = 11;
        float fProgress = 0.0f;
        vx::ui::Manager::tagSequecenAnim anim;
        // The game layer's input block set with the flight, lifted after 1,000 ms.
        bool bBlockedInput = false;
    };
    // The second icon of a flight (AddFlyIcon).
    struct SecondFly {
        bool bShown = false;
        int nImageSet = 0;
        int nIcon = 0;
        float fLeft = 0.0f;
        float fTop = 0.0f;
        uint32_t nWidth = 0;
        uint32_t nHeight = 0;
        vx::ui::Manager::tagSequecenAnim anim;
    };
    struct FingerGuide {
        kmVec2 vStart{0.0f, 0.0f};
        kmVec2 vEnd{0.0f, 0.0f};
        kmVec2 vCur{0.0f, 0.0f};
        float fSpeed = 0.0f;
        int nMarkImageSet = -1;
        unsigned int nMarkIcon = 0;
        unsigned int nFingerImageSet = 0;
        unsigned int nFingerIcon = 0;
        float fScale = 1.0f;
    };
    struct TouchButtonEffect {
        bool bActive = false;
        std::string strPage;
        unsigned int nControlID = 0;
        uint32_t dwStartTime = 0;
        uint32_t nCounter = 0;
        uint32_t nValue = 0;
        float fScale = 1.0f;
        POINTF ptIcon{0.0f, 0.0f};
        vx::ui::Manager::tagSequecenAnim anim;
    };
    struct MissionReward {
        bool bShown = false;
        int nMoney = 0;
        int nExp = 0;
        int nGold = 0;
        float fRise = 0.0f;
        float fAlpha = 255.0f;
        float fScale = 4.0f;
    };
    struct SpecialSceneNotice {
        vx::ui::Manager::tagSequecenAnim anim;
        bool bHasAnim = false;
        int32_t nLeft = 0;
        float fX = 0.0f;
        float fY = 0.0f;
        float fScale1 = 1.0f;
        float fScale2 = 0.7f;
    };
    struct FightPower {
        int nLast = 0;
        float fShown = 0.0f;
        float fStep = 0.0f;
        bool bRising = false;
        bool bRunning = false;
        bool bStartPending = false;
        float fTimer = 0.0f;
        uint32_t dwAccepted = 0;
        float fRowWidth = 0.0f;
        vx::ui::ParticleSystemQuad* pParticle[2] = {nullptr, nullptr};
    };

    void PlayEffectOnPageControl(const char* pszPage, const char* pszFile, int nControlID);
    // The same in the second slot; the control's rectangle becomes the guide rectangle.
    void PlayEffectOnPageControl2(const char* pszPage, const char* pszFile, int nControlID);
    void RECTF12RECTF2TeXiao(const char* pszPage1, int nControl1, const char* pszPage2, int nControl2,
                             const char* pszFile, int nAnimID, int nDuration);
    void RECTF12RECTF2TeXiao(RECTF rcFrom, RECTF rcTo, bool bFromCentre, const char* pszFile, int nAnimID,
                             int nDuration);
    void ObtainGoodsOnPackEffect(const char* pszPage, int nPos, int nUnused, int nBlinks, int nPeriod);
    void ObtainGoodsOnPackEffect(const char* pszPage, int nPos, int nKey, int nUnused, int nBlinks, int nPeriod);
    void RenderSkillEffect(int nImageSet, int nIcon, const char* pszPage, int nControlID);
    void RenderSkillEffect(int nImageSet, int nIcon, float x, float y, float fWidth, float fHeight);
    void RenderFingerEffect(float x1, float y1, float x2, float y2, float fSpeed, int nMarkImageSet,
                            unsigned int nMarkIcon, unsigned int nFingerImageSet, unsigned int nFingerIcon,
                            float fScale);
    void OpenTouchButtonEffect(const char* pszPage, unsigned int nControlID, unsigned int nValue,
                               unsigned int nIconWidth, unsigned int nIconHeight);
    void CloseTouchButtonEffect();
    void RenderGoodsAndPinzhiBg(RECTF rc, const char* pszName, int nBorder, unsigned int dwColor);
    void RenderGoodsAndPinzhiBg(const RECTF* pRect, const char* pszName, int nBorder, unsigned int dwColor);
    void RenderGoodsAndPinzhiBg(const char* pszName, RECTF rc, int nBorder, unsigned int dwColor);
    void RenderGoodsAndPinzhiBg(const char* pszName, const RECTF* pRect, int nBorder, unsigned int dwColor);
    void RenderGoodsAndPinzhiBg(float x, float y, float fWidth, float fHeight, const char* pszName, int nBorder,
                                unsigned int dwColor);
    void RenderGoodsAndPinzhiBg(const char* pszName, float x, float y, float fWidth, float fHeight, int nBorder,
                                unsigned int dwColor);
    // Colour and frame icon of a quality; the frame icon is also the answer.
    static int GetGoodsColorAndIconID(int nQuality, unsigned int& dwColor, int& nIcon);
    void SetIsRenderWaitting(const char* pszText, bool bShown);
    void SetRenderFullScreenPlistFile(const char* pszFile, int nLife, float fX, float fY, int nDelay);

    // Overlays of the frame by position: 1, 2, 7, 9, 11, 12, 14, 15, 18, 21, 22, 24, 25.
    void RenderSceneArrow();
    void RenderDarkMask();
    void RenderPageEffects(uint32_t dwElapse);
    void RenderBlinks();
    void RenderWaitingCaption();
    void RenderFightPower(uint32_t dwElapse);
    void RenderIconFlight(uint32_t dwElapse);
    void RenderFingerGuide(uint32_t dwElapse);
    void RenderMissionReward();
    void RecoverMusicWhenDue();
    void RenderAchievementPicture();
    void RenderFullScreenPlists(uint32_t dwElapse);
    void RenderSpecialSceneNotice(uint32_t dwElapse);
    // Releases the particles and textures of these effects (destructor).
    void ReleaseOverlayEffects();

    vx::ui::ParticleSystemQuad* m_pPageEffect[2] = {nullptr, nullptr};
    std::vector<tagrect2recttexiao> m_vRect2RectTeXiao;
    std::vector<topicdraw> m_vTopicDraw;
    std::map<int, topicdraw> m_mapMountTopicDraw;
    // Six drop trails and the burst at the bag button.
    vx::ui::ParticleSystemQuad* m_pDropTrail[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    vx::ui::ParticleSystemQuad* m_pDropBurst = nullptr;
    FightPower m_fightPower;
    bool m_bShowSceneArrow = false;
    kmVec3 m_vSceneArrowPos{0.0f, 0.0f, 0.0f};
    int m_nSceneArrowTextID = 0;
    bool m_bRenderWaitting = false;
    std::string m_strWaitting;
    SkillFly m_skillFly;
    SecondFly m_secondFly;
    FingerGuide m_finger;
    TouchButtonEffect m_touchButton;
    MissionReward m_mission;
    bool m_bShowAchievementPic = false;
    std::vector<tagFullScreenPlistEffect> m_vFullScreenPlist;
    SpecialSceneNotice m_specialNotice;
    // Banner particles: level up, and the other three.
    vx::ui::ParticleSystemQuad* m_pBannerParticle[2] = {nullptr, nullptr};
    // "old->new" occupation names of the occupation banner, made on its first frame.
    char m_szOccUpText[128] = {0};

    // ---- Voice records ----
    // Deletes the saved voice file of that id (no error when missing).
    void DeleteVoiceRecordByUuid(const char* pszVoiceID);
    // Writes the data as the id's file and gives its path; false for a length
    // below 1, an id outside [0-9A-Za-z_-]{1,63}, or a failed open or write.
    bool SaveVoiceRecord(const char* pszVoiceID, const char* pData, int nLength, std::string& strOut);
    // The id's file path when it can be read, else "".
    std::string GetVoiceRecordPathByUuid(const char* pszVoiceID);

    // ---- Game state for scripts (GameManagerStateFunctions.cpp, GameManagerRequests.cpp) ----
    void SetPlayerAppearCoordType(unsigned int dwType) { m_dwPlayerAppearCoordType = dwType; }
    unsigned int GetPlayerAppearCoordType() const { return m_dwPlayerAppearCoordType; }
    void ResetPlayerAppearCoordTyper() { m_dwPlayerAppearCoordType = 0; }
    unsigned int m_dwPlayerAppearCoordType = 0;
    // Hunt-beast kills: current and needed.
    int m_nHuntBeastNum = 0;
    int m_nHuntBeastNeedNum = 0;
    // The purchase receipt (1/243), only with a main player and a connection.
    bool SendCheckReceiptMsgToServer(const char* pszProductID, const char* pszReceipt);

    // ---- Text, time and number utilities (ScriptUtils.cpp) ----
    // Local calendar time to Unix seconds (today's daylight-saving flag).
    unsigned int Time2StandardTime(unsigned int dwYear, unsigned int dwMonth, unsigned int dwDay, unsigned int dwHour,
                                   unsigned int dwMinute, unsigned int dwSecond);
    // Digit icons (50-59, colon 49) of a count in seconds.
    void TurnSecondToTimeIcon(int nSeconds, std::vector<int>& out, bool bWithHours, bool bWithMinutes);
    bool IsNeedDrawGoodsQuality(unsigned int dwQuality);
    // Language string 40079, then the power's digits from image set 5.
    void RenderRecommendedPower(RECTF rc, unsigned int dwPower);

    // ---- Escort, mining and overlord messages (GameManagerEscort.cpp) ----
    // Adds the escort, mining and overlord handlers (from InitMsgExHandleFun).
    void InitEscortMsgHandleFun();
    bool HandleGetDartVehicleInfo(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleDartVehicleInfo(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleFreshGoods(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleStartProtect(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGetRobberList(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleRobberList(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleRobberGood(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleBuyProtectTimes(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleBuyRobberTimes(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleVehicleBack(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleBeginMineNow(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleMineUseData(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGetMiningReWard(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGetMiningState(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleStopMine(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleOnLineBaWang(Cmd::t_NullCmd* pCmd, int nLen);
    // In the overlord activity scene: every player camp 1, no overlord flag and
    // no buffers, then all monsters killed. Elsewhere nothing.
    void ClearBawangState();
    // In the overlord activity scene: the overlord gets buffers 7 and 8 and
    // camp 3, everybody else camp 1; with refill all are healed and the main
    // player reports its vital values (sub-id 95).
    void SetBaWangState(int nBaWangID, bool bRefill, float fValue1, float fValue2, unsigned int dwDuration);
    // Set by the overlord fight phase, cleared by every other phase.
    bool m_bBaWangRunning = false;

    // ---- Team messages (GameManagerTeam.cpp) ----
    void InitTeamMsgHandleFun();
    bool HandleCreateTeam(Cmd::t_NullCmd* pCmd, int nLen);
    // 1/82: queued on the town info bar, or refused at once (1/83 back).
    bool HandleInviteJoinTeam(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleJoinTeam(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleQuitTeam(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleTeamMemberList(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleTeamMemberUpdate(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleVisibleTeamList(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleQuestNearby(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleTeamNew(Cmd::t_NullCmd* pCmd, int nLen);
    // The refusal text of an invitation to the map at the difficulty: 0 when
    // the main player may accept it, else 30623 or 30628.
    int InvitationRefusal(int nMapID, int nDifficulty) const;

    // ---- Hire messages (GameManagerHire.cpp) ----
    void InitHireMsgHandleFun();
    bool HandleGetOffLinePlayerData(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleHiredPlayerList(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleHiredPlayerListEx(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleHiredPlayerRecord(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleOpenFightWithStarPlayerList(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleOpenHiredPlayerHistory(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleReliveHiredPlayer(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleFireHiredPLayer(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleOpenFullHiredPlayerList(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleModifyPlayerPrice(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleHireSelectedPlayer(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandlePckbeHiredBenefit(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleFightWithStarPlayer(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleReMoveFightStarPlayerCoolDown(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleReHireSamePlayer(Cmd::t_NullCmd* pCmd, int nLen);

    // ---- Notice, chat, friend, mail and union messages (GameManagerSocial.cpp) ----
    // Adds the notice, chat, friend, mail and union handlers (from InitMsgExHandleFun).
    void InitSocialMsgHandleFun();
    bool HandleShowGameNotify(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleChat(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUpdateFriend(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleFriendUpdateMsg(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleNewMail(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleQuestMail(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleMailContent(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleDelMail(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleTeamChat(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUnionQuestInfo(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUnionBuildingMsg(Cmd::t_NullCmd* pCmd, int nLen);

    // ---- Union messages (GameManagerUnion.cpp) ----
    // Adds the union list, member, event and own-union handlers (from InitMsgExHandleFun).
    void InitUnionMsgHandleFun();
    bool HandleUnionList(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUnionMember(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUnionInfo(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUpdatePlayerUnion(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUnionInfoArray(Cmd::t_NullCmd* pCmd, int nLen);
    // One union event record (222 bytes) as a dated line of the union page
    // of the role's union type; records without their texts are skipped.
    void AddUnionEvent(const unsigned char* pRecord);

    // ---- General and growth-system messages (GameManagerGenerals.cpp) ----
    // Adds the general, formation, horcrux, acupoint and idle-fight handlers (from InitMsgExHandleFun).
    void InitGeneralMsgHandleFun();
    bool HandleGeneralUpgradeStar(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGeneralSkillUp(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGeneralEuipUpLevel(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGeneralFightQuest(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGeneralCollectReward(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGeneralSceneEnd(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGeneralFight(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGeneralChange(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleZhenfalist(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUpgradeZhenfa(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleZhenFaAttribute(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleHorcruxInfo(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleHorcruxUpate(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleHorcruxStep(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleHorcruxChange(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUpdateAcupointInfo(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleAddAcupointExp(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleAcupointLevelUP(Cmd::t_NullCmd* pCmd, int nLen);
    bool ApplyAcupointRecord(Cmd::t_NullCmd* pCmd, int nLen, const char* pszName);
    bool HandleGuaJi(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGuaJiSpeed(Cmd::t_NullCmd* pCmd, int nLen);
    // ---- Role progress and notice messages (GameManagerProgress.cpp) ----
    // Adds the bounty, bag, title, achievement, announcement, voice-fetch,
    // skill and gift handlers (from InitMsgExHandleFun).
    void InitProgressMsgHandleFun();
    bool HandleHuntTask(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleReFreshBag(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleLogicEquipReFresh(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSaveReFreshEquip(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUpdateUsingTitle(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleUpdateAchiviment(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleSysNotify(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGameNotie(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleVchatGetVMessage(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleRoleStudySkill(Cmd::t_NullCmd* pCmd, int nLen);
    bool HandleGiftGetResult(Cmd::t_NullCmd* pCmd, int nLen);
    // The remembered NPC (scripts, or a touch of NPC object 39): kept by kind
    // and id and found again in the current scene, so a scene change cannot
    // leave it dangling. Null forgets it.
    void SetNpc(CMonster* pNpc);
    CMonster* GetRememberedNpc();
    uint32_t m_dwRememberedNpcID = 0;

    // The overlord activity hides the overlay's invite button (set by the overlord state message).
    bool m_bBaWangHide = false;
};

// ---- Globals of the game-manager module ----

extern GameManager* g_pManager;
extern std::string g_strWriteAblePath;
extern std::string g_strRootPath;
extern std::string g_channelCode;
extern bool g_hasAccountCenter;
extern std::string g_versionurl;
extern bool g_bPostClientInfoToServer;
extern bool g_changeScene;
extern int32_t g_sceneID;
extern bool g_clientChange;
extern bool g_sendRequestEnterSceneMsg;
extern uint32_t g_sendRequestEnterSceneTime;
extern bool g_gameBackground;
extern bool g_bKeyBoardMode;
extern cc::cc_timeval g_dwTimeRadioStartTime;
extern uint32_t g_dwTimeRadioAliveTime;
extern cc::CCPoint g_lastTouchBeginPos;
// The single touch that began last; -1 when it has ended.
extern int32_t g_curTouchID;
extern std::list<std::string> g_scriptName;
// Logs each frame's step numbers (the --trace-frame switch).
extern bool g_bTraceFrame;
extern const char* const UISOUNDS[9];
// Guards the main player's four key flags (frame and touch handlers).
std::mutex& LayzInitPlayerKeyMoveMutex();

// Debug display flags of the desktop keys.
extern bool g_bShowBox;
extern bool g_bFreeCamera;
extern bool g_showModelInfo;
extern bool g_showBattleInfo;
extern bool g_showRoad;
extern int g_curSelectShapeType;
extern int g_curSelectShapeID;

// ---- Free functions ----

// Settings store and zip helpers bound for scripts.
void setStringForKey(const char* pszKey, const char* pszValue);
// setStringForKey for scripts: the keys the client keeps for itself are refused.
void setStringForKeyFromScript(const char* pszKey, const char* pszValue);
std::string getStringForKey(const char* pszKey);
// Extracts the archive into a folder below the writable folder (a relative
// folder is taken below it); false, with a console line, for any other folder.
bool UnCompressZip(const char* pszZipFile, const char* pszFolder);
// The writable folder, at most 255 characters.
std::string GetExSearchPath();
const char* GetWriteAblePath();
const char* GetRootPath();
const char* GetVersionURL();
// Full path of a resource in one static buffer, valid until the next call.
const char* GetFileFullPath(const char* pszName);
int GetNetworkState();
void PhoneVibrator(int nMilliseconds);
void T_TNotify2(NOTIFYTYPE eType, int nAmount);
void TNotifyGold(float x, float y);
void AddPromptEx(int a, int b, int c, int d, const char* pszText);
void AddPromptEx(const char* pszName, int nValue, const char* pszText);
void PlayerKeyMove();

// Combat
// 1 when the touch of that id is no longer held.
int IsTouchEnd(int nTouchID);
// The input manager's event of the current frame.
vx::input::tagTouchesEvent* GetCurTouchesEvent();
// Ends the charge progress of the main player.
void EndXUProgressBar();
// Set while the drill ground runs (the wooden-man damage rule reads it).
extern bool g_bDrillGround;

// Script-callable forms of the talk, guide and slow-motion glue.
void PlayerTalkWithID(int nTextID);
void NpcTalkWithID(int nNpcID, int nTextID, int nValue = 0);
void FullScreenDescWithID(int nTextID, int nCanSkip);
void HeadTalk();
void SetGuideMonster(bool bGuide);
void SetIsGuideOver(bool bOver);
bool ShowTalkEnd();
int GetTalkState();
void SetIsDoingWaitTouchGuide(bool bDoing);
void SetShowReadyGo(int nCount, int nDuration);
// Reconnection dialogue and returns to the start-up page.
extern int g_connectCount;
extern bool g_bDebugLogin;
void OnReconnectGameLogic(void* pParam);
void ReconnectServerSuc();
void ReconnectServerFailed();
void OnReturnVerstionUpdate(void* pParam);
void ReturnLogin(void* pParam);
void OnYseOtherAccountLogin(void* pParam);
void QuitLogS(void* pParam);

void ChangeScene(int nSceneID);
void EnterSceneClient(int nSceneID);
void CaculateError(void* pParam);
// The not-enough-stamina box: buy stamina, or back to a town.
void TiLi_BuZu_GouMai(void* pParam);
void TiLi_BuZu_Return(void* pParam);
// Ends the pause a slow kill put on the sound and resumes the paused effects.
void RecoverPlayMusic();
// The slow kill plays no sound of its own.
void PlaySlowKillSound();
// The main player's fighting general joins the current scene; its panel opens.
void AddSceneGeneral();
void SetSpiritPosXY(float x, float y);
class CEffect;
CEffect* AddEffectByCellIndex(int nCell, unsigned int dwModelID, float x, float y, float fAngleX, float fDirDegrees);
void AllShapeCanBeAttack(bool bOn);
bool GoodsDropKnapsackEx(const char* pszName, int nCount = 1);
// True blocks every touch, false lets touches through.
void EnableTouchState(bool bBlocked);
// Grade and 22 values for the result page.
void SetFightScore(int nGrade, const int32_t* pValues);
// The scripts' form: the grade and the 22 values one by one.
void SetFightScore(int nGrade, int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8, int v9, int v10,
                   int v11, int v12, int v13, int v14, int v15, int v16, int v17, int v18, int v19, int v20,
                   int v21, int v22);

// Message-box callbacks.
void Aggre1V1VS(void* pParam);
void DisAggre1V1VS(void* pParam);
// The duel answer (sub-id 51): 0 accepted, 2 busy.
void Send1V1Answer(uint32_t dwAnswer, uint32_t dwInviterID);
void SERVERUPKEEP(void* pParam);
// The closed role creation's box button: back to the role page.
void colescreaterole(void* pParam);
// The gift-code box button: the system page is the active pop-up again when shown.
void ExchangeSuccessful(void* pParam);

// Opens the endless tower's waiting page.
void OpneWujinshilianwaiting();

// ---- Monster fights: the black screen of a slow kill and the view's edge ----

// ---- Page effects (free forms of the game manager's) ----
void Rect2RectTeXiao(const char* pszPage1, int nControl1, const char* pszPage2, int nControl2, const char* pszFile,
                     int nAnimID, int nDuration);
void Rect2RectTeXiao(RECTF rcFrom, RECTF rcTo, bool bFromCentre, const char* pszFile, int nAnimID, int nDuration);
void RenderSkillEffect(int nImageSet, int nIcon, const char* pszPage, int nControlID);
void RenderSkillEffect(int nImageSet, int nIcon, float x, float y, float fWidth, float fHeight);

// ---- Script forms of the guide steps and devices (GameManagerGuideSteps.cpp) ----
RECTF NewGuide_GetPos(bool bByPage, const char* pszPage, int nControlID, int nActivityID);
void NewGuide_AddFly(unsigned int nImageSetID, unsigned int nIconID, RECTF rcDest);
void NewGuide_ClearFly();
void NewGuide_Begin(bool bShowGirl, RECTF rc, int nGirlTextID, int nArrowTextID, const char* pszFunction,
                    const char* pszParam);
void NewGuide_CloseGodGirl();
void NewGuide_SetShadowRect(RECTF rc, bool bRectHole);
// By page: the control's rectangle (NewGuide_GetPos); by activity: its icon on the bar.
void NewGuide_SetShadowRect(const char* pszPage, int nControlID, bool bRectHole);
void NewGuide_SetShadowRect(int nActivityID, bool bRectHole);
void NewGuide_SetTouchRect(RECTF rc, const char* pszFunction, const char* pszParam);
void NewGuide_SetTouchRect(const char* pszFunction, const char* pszParam);
void NewGuide_SetTouchRect(const char* pszPage, int nControlID, const char* pszFunction, const char* pszParam);
void NewGuide_SetTouchRect(int nActivityID, const char* pszFunction, const char* pszParam);
// The player stiff without end, then the shadow and the touch rectangle.
void NewGuide_SetClikShadowRect(RECTF rc, bool bRectHole, const char* pszFunction, const char* pszParam);
void NewGuide_SetClikShadowRect(const char* pszPage, int nControlID, bool bRectHole, const char* pszFunction,
                                const char* pszParam);
void NewGuide_SetArrowRect(RECTF rc, int nTextID);
void NewGuide_SetGodGirlShow(int nTextID);
void NewGuide_EndGuideState();
void NewGuide_SetTouchShadow(bool bRect);
void NewGuide_SetShowShadow(bool bShow);
void NewGuide_SetClikBackFunction(const char* pszFunction);
void NewGuide_TaskBegin(int nTaskID, int nBegin, const char* pszFunction, const char* pszParam);
int NewGuide_GetTaskID();
// The guide girl with language string 40700.
void OpenGod();
void SetIsLeft(bool bLeft);
void SetIsLevelGuide(bool bLevel);
void SetIsShadowRect(bool bRect);
void SetShadowRect(RECTF rc);
void ShowNoFly(int nImageSetID, int nIconID, int nGirlTextID);
void SetBlackBack(bool bBack);
void SetGuideState(bool bState);
bool GetGuideState();
void ShowArrowInPage(const char* pszPage, unsigned int nControlID, const char* pszText);
int CloseArrowInPage();
int OpenPictureGuideNow(int nImageSetID, int nIconID);
void ClosePictureGuideNow();
void ShowTakeInBagGoodsArrow(int nValue, const char* pszName);
// The bag-item arrow named by the "ORGName" of monster row nMonsterID (over that NPC).
void ShowArrowInNpcHead(unsigned int nValue, unsigned int nMonsterID);
void PushBackSpecialGuideIndex(int nIndex);
// The function-opening step: target, flight of the icon, the girl's text unless -1.
void ShowGuidePage(int nImageSetID, int nIconID, const char* pszPage, int nControlID, int nGirlTextID, int nTextID,
                   const char* pszFunction, const char* pszParam, bool bLeft, int nActivityID);
void AddFlyIcon(int nImageSetID, int nIconID, RECTF rcDest);
void AddFlyIcon(int nImageSetID, int nIconID, const char* pszPage, int nControlID);
void SetDoubleFly(bool bShown);
void ShowArrowInSceneByMyPos(float x, float y, float z, int nTextID);
// The guide girl's touch state.
void SetTouchState(bool bState);
// In the loops, the arena and the spider cave: the achievement popup.
void OpenAchGuidePage(int nAchievementID);
void SaveGuideMapID(int nMapID);
RECTF GetGuidePosRect();
void FullScreenPlayPlistFile(const char* pszFile, int nLife, float fX, float fY, int nDelay);
void FullScreenPlayerIcon(int nImageSet, int nIcon, float fY, float fWidth, float fHeight, int t1, int t2, int t3);
// The special-scene notice for a time in seconds.
void SpecialSceneIconNotify(float x, float y, int nAnimID, int nSeconds, float fScale1, float fScale2);
// Script forms of the game manager's guide devices, effects and banners.
void CloseTakeInBagGoodArrow();
void OpenTouchMoveGuide(float x1, float y1, float x2, float y2, float fSpeed, int nMarkImageSet, unsigned int nMarkIcon,
                        unsigned int nFingerImageSet, unsigned int nFingerIcon, float fScale);
void CloseTouchMoveGuide();
void OpenTouchButtonEffect(const char* pszPage, unsigned int nControlID, unsigned int nValue, unsigned int nIconWidth,
                           unsigned int nIconHeight);
void CloseTouchButtonEffect();
void PlayEffectOnPageControl(const char* pszPage, const char* pszFile, int nControlID);
void SetIsRenderOccUp(bool bOn, const char* pszPicture, bool bFlag);
void BgeinScreenChangeRed(const char* pszTexture);
void StopScreenChangeRed();

// ---- Scene timer, overlay notice and language text (GameManagerEscort.cpp, GameManagerSocial.cpp) ----
// Shows or hides the information page's scene timer.
void SetSceneShowTime(bool bShow);
// 0 for a negative time; otherwise the information page counts the scene down from it: 1.
int SetBasicExerciseTime(int nMillis);
// The information page's notice text, its notice effect restarted.
void SetNotifyStr(const char* pszText);
const char* GetStringByID(int nID);

// ---- Equipment, gem and skill prompts for scripts (GameManagerPrompts.cpp) ----
// 1 when a socket of the main player's weapon (231-238, then 230) holds an elemental crystal.
int CheckHaveJiShi();
RECTF GetBagStone();
void GetMoreSkill(bool bSixth);
void ReMoveSkill();
void NoticeUseNewSkill(unsigned int nSkill, unsigned int nSlot);
// Preloads the master test's chosen skills (indices 0 to 5; the page holds five).
void PreSkillInMasterTest();
void FreshSkillUpgradePageSkill();
// The effect page starts effect 1, 2 or 3 from the next frame; another value: nothing.
void StartPageEffect(unsigned int nEffect);
void SetTaskAddMoney(int nMoney);

// ---- Chapter map ----
