// Free game functions of scripts and pages: page glue by keyword, camera and
// scene effects, the ready display, the walkability editor, random numbers,
// sound, the browser and the download thread.


#include <cstring>
#include <string>
#include <string_view>

#include "SimpleAudioEngine.h"
#include "cocoa/CCTime.h"
#include "data/zConfigDB.h"
#include "game/DownLoadFile.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/login/VersionUpdatePage.h"
#include "platform/linux/CCDevice.h"
#include "scene/CGoods.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/maincamera.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/FirstFlushPage.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/activities/HuodongPage.h"
#include "interface/activities/LanZhuanLevelGiftBagPage.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/activities/PrayPage.h"
#include "interface/activities/SignInRewardPage.h"
#include "interface/activities/TaskPage.h"
#include "interface/activities/XunbaoDialogPage.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/arena/JingJiChangRewardPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/TeamCopyroomSelectPage.h"
#include "interface/equipment/ChongXingPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/ElvesMianPage.h"
#include "interface/growth/RoleSkillPage.h"
#include "interface/hud/EffectPage.h"
#include "interface/hud/NpcTalkBoxPage.h"
#include "interface/items/BackpackPage.h"
#include "interface/items/ShopPage.h"
#include "interface/results/CopyActivityTallyPage.h"
#include "interface/results/SorcePage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyUnionExercisesPage.h"

namespace {

// Lets scripts and pages reach the game's singletons through plain functions. Most calls fetch the
// manager, or the interface through Table, test it for null and forward, so a call made too early
// does nothing or returns a neutral value. The ready displays, the monster refresh and the editor
// keep their state in GameManager fields, with start and end times taken from vx::time. Download
// requests and their progress queries meet through one key, the full address that DownloadURL
// builds from a file name.
CInterface* Table()
{
    return GameManager::GetInstance()->GetInterface();
}

// The text after the last "/" or "\\".
std::string_view LastComponent(std::string_view path)
{
    // Without a separator the whole text is returned, and a trailing one gives an empty view. The
    // result points into the caller's text and must not outlive it.
    const size_t n = path.find_last_of("/\\");
    return n == std::string_view::npos ? path : path.substr(n + 1);
}

// The index of the first bag row the test accepts, -1 when none.
template <class Match>
int FindBagRow(Match match)
{
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    if (!pMain) {
        return -1;
    }
    std::vector<CBackpackPage::BACKPACKGOODS> rows;
    // The result is an index into the rows in the order GetBackPackData gives them, so it holds
    // only until the bag changes.
    pMain->GetBackPackData(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (match(pMain, rows[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// Rows carry just a UUID, so each is resolved to its goods before the original names are compared.
// Rows without goods are skipped, and of several equal names the first wins.
int FindBagRowByName(const char* pszName)
{
    if (!pszName) {
        return -1;
    }
    return FindBagRow([pszName](CPlayer* pMain, const CBackpackPage::BACKPACKGOODS& row) {
        CGoods* pGoods = pMain->GetGoodsByID(row.strUUID.c_str());
        return pGoods && pGoods->GetOrigName() == std::string_view(pszName);
    });
}

// An empty id is refused as well, since it would otherwise match a row whose id is empty.
int FindBagRowByUUID(const char* pszUUID)
{
    if (!pszUUID || !*pszUUID) {
        return -1;
    }
    return FindBagRow(
        [pszUUID](CPlayer*, const CBackpackPage::BACKPACKGOODS& row) { return row.strUUID == pszUUID; });
}

// ---- Page glue ----

void OpenUI(const char* pszName)
{
    CInterface* t = Table();
    // The name must be tested before the string_view is made, because building one from null is
    // undefined.
    if (!t || !pszName) {
        return;
    }
    // A string_view makes == compare the text; with the plain pointer it would compare addresses.
    // Matching is exact and case-sensitive, and an unknown keyword opens nothing.
    const std::string_view key(pszName);
    if (key == "worldmap") {
        t->GetCustomsSelectPage()->Open(0, 0, 0, 0);
    } else if (key == "msg") {
        t->GetMsgBoxPage()->Open(130094u, 0u, 0u, 0u, EMSG_OK, nullptr, nullptr, 30136u, 30137u, 30140u, false, false);
    } else if (key == "npctalkbox") {
        t->GetNpcTalkBox()->Open();
    } else if (key == "skill") {
        t->GetRoleSkillPage()->Open();
    } else if (key == "itemupgrade") {
        t->GetQianghuaPage()->Open();
    } else if (key == "xunbaoduihua") {
        t->GetXunbaoDialogPage()->Open(0, "aaaaaaaaaaaaaaaaaaaaa");
    } else if (key == "packpage") {
        t->GetBackpackPage()->Open();
    } else if (key == "signday") {
        t->GetSignInRewardPage()->Open();
    } else if (key == "teamcopyroomselect") {
        t->GetTeamCopyroomSelectPage()->Open(true);
    } else if (key == "thearenadirect") {
        t->GetTheArenaDirectPage()->TrueOpen();
    } else if (key == "huodong") {
        t->GetHuodongPage()->Open(true);
    } else if (key == "bountymission") {
        t->GetBountyMissionPage()->Open(true);
    } else if (key == "unionpage") {
        t->GetMyGameUnionInfoPage()->Open();
    } else if (key == "taskpage") {
        t->GetTaskPage()->Open(true);
    } else if (key == "dailytaskpage") {
        t->GetDailyActivityPointPage()->Open(true);
    } else if (key == "jiguancheng") {
        t->GetBasicExercisePage()->Open(973, false);
    } else if (key == "spirit") {
        t->GetElvesMianPage()->Open(1);
    } else if (key == "allgiftbag") {
        t->GetGiftBagListPage()->Open(0, 0);
    } else if (key == "unionexercisepage") {
        t->GetMyUnionExercisesPage()->Open();
    }
}

// Does nothing before the interface exists, like the other page members here.
void GameManager::OpenScorePage()
{
    if (m_pInterface) {
        m_pInterface->GetScorePage()->Open(false);
    }
}

void GameManager::CloseScorePage()
{
    if (m_pInterface) {
        m_pInterface->GetScorePage()->Close();
    }
}

void OpenEffectPage()
{
    if (CInterface* t = Table()) {
        t->GetEffectPage()->Open();
    }
}

void SetEffectPageTalk(int nTalkID)
{
    if (CInterface* t = Table()) {
        t->GetEffectPage()->SetTalkContent(nTalkID);
    }
}

void GameManager::OpenQIFUPage(vx::ui::Dialog* pParent)
{
    if (m_pInterface) {
        m_pInterface->GetPrayPage()->Open(pParent);
    }
}

void GameManager::OpenJJCPage()
{
    if (m_pInterface) {
        m_pInterface->GetTheArenaDirectPage()->Open(false);
    }
}

void GameManager::OpenHuodongPage()
{
    if (m_pInterface) {
        m_pInterface->GetHuodongPage()->Open(true);
    }
}

void GameManager::OpenShouchongPage()
{
    if (m_pInterface) {
        m_pInterface->GetFirstFlushPage()->Open();
    }
}

void GameManager::OpenShopPage(int nValue)
{
    if (m_pInterface) {
        m_pInterface->GetShopPage()->Open(nValue);
    }
}

// Goes through the instance to reach the member of the same name; an unqualified call would call
// itself without end.
void OpenShopPage(int nValue)
{
    GameManager::GetInstance()->OpenShopPage(nValue);
}

bool IsHaveLvGigtCanBuy()
{
    CInterface* t = Table();
    return t && t->GetLanZhuanLevelGiftBagPage()->IsHaveLvGigtCanBuy();
}

// The test also covers a missing interface, in which case it is false, so Table() can be used
// below without another check.
void OpenLanZhuanLevelGiftBagPage()
{
    if (IsHaveLvGigtCanBuy()) {
        Table()->GetLanZhuanLevelGiftBagPage()->Open();
    }
}

void GameManager::OpenBasicExerciseRewardPage(bool bFlag, int a, int b)
{
    if (m_pInterface) {
        m_pInterface->GetJingJiChangRewardPage()->OpenBasicExericseReward(bFlag, a, b);
    }
}

void GameManager::OpenJingJiChangRewardPage(bool bFlag, int a, int b)
{
    if (m_pInterface) {
        m_pInterface->GetJingJiChangRewardPage()->Open(bFlag, a, b);
    }
}

void OpenBasicExerciseRewardPage(bool bFlag, int a, int b)
{
    GameManager::GetInstance()->OpenBasicExerciseRewardPage(bFlag, a, b);
}

void OpenJingJiChangRewardPage(bool bFlag, int a, int b)
{
    GameManager::GetInstance()->OpenJingJiChangRewardPage(bFlag, a, b);
}

void RewardObtain(const char* pszName, int nCount)
{
    if (CInterface* t = Table()) {
        // A null name is passed on as an empty text, so the page does not receive a null pointer.
        t->GetCopyActivityTallyPage()->ObtainRewardGoods(pszName ? pszName : "", nCount);
    }
}

void OpenTally(int a, int b, int c, const char* pszText, const char* pszText2)
{
    CInterface* t = Table();
    if (!t) {
        return;
    }
    CCopyActivityTallyPage* pPage = t->GetCopyActivityTallyPage();
    pPage->Open(a, b, c, pszText ? pszText : "");
    // Set after Open, so it is applied to the page as just opened. Null means no second text,
    // while a null first text becomes an empty one.
    if (pszText2) {
        pPage->SetSecondText(pszText2);
    }
}

// 1 and 10 are the single and tenfold action of one page, 2 and 11 those of the other. Other kinds
// are ignored.
void CBuyWin(int nKind)
{
    CInterface* t = Table();
    if (!t) {
        return;
    }
    switch (nKind) {
    case 1:
        t->GetQianghuaPage()->TouchFuWenQiangHua();
        break;
    case 2:
        t->GetChongXingPage()->TouchShenXing();
        break;
    case 10:
        t->GetQianghuaPage()->TouchFuWenQiangHua10Time();
        break;
    case 11:
        t->GetChongXingPage()->TouchShenXing10Time();
        break;
    default:
        break;
    }
}

bool CheckHighLadderChallengePage()
{
    CInterface* t = Table();
    return t && t->GetHighLadderChallengePage()->m_bChallengeState;
}

void SetNotShowActivityId(unsigned int nActivityID)
{
    if (CInterface* t = Table()) {
        t->GetLuaActivityPage()->SetNotShwoActivityId(static_cast<int>(nActivityID));
    }
}

void HideAll()
{
    if (CInterface* t = Table()) {
        t->HideAll();
    }
}

void ShowMainLoopPage()
{
    if (CInterface* t = Table()) {
        t->ShowMainLoopPage();
    }
}

void BeginPopup(vx::ui::Dialog* pDialog)
{
    vx::ui::Manager::GetInstance()->BeginPopup(pDialog);
}

void EndPopup()
{
    vx::ui::Manager::GetInstance()->EndPopup();
}

// The argument is not used: the manager is not told which dialog was meant and ends its pop-up as
// in the call without arguments.
void EndPopup(vx::ui::Dialog*)
{
    EndPopup();
}

// Compares the bare file name of the visible dialogs' templates. For a template "ui/bag.xml",
// "bag.xml" matches but "ui/bag.xml" does not, because the directory is cut from the template
// only.
int CheckUIPageVisible(const char* pszFile)
{
    if (!pszFile) {
        return 0;
    }
    const std::string_view name(pszFile);
    for (vx::ui::Dialog* pDialog : vx::ui::Manager::GetInstance()->GetDialogList()) {
        if (pDialog && pDialog->IsVisible() && LastComponent(pDialog->m_strTemplate) == name) {
            return 1;
        }
    }
    return 0;
}

// Folds the row into 0 to 31: row 5 and row 37 both give 5, so the result alone does not tell
// which block of 32 the item is in. -1 means it was not found.
int GetControlIDInPackage(const char* pszName)
{
    const int n = FindBagRowByName(pszName);
    return n < 0 ? -1 : n % 32;
}

int GetControlIDInPackageByUUID(const char* pszUUID)
{
    const int n = FindBagRowByUUID(pszUUID);
    return n < 0 ? -1 : n % 32;
}

// ---- Scene, camera and effects ----

CMainCamera* GetCurrentCamera()
{
    return GameManager::GetInstance()->GetMainCamera();
}

CPromptGuide* GetPromptGuide()
{
    return GameManager::GetInstance()->GetPromptGuide();
}

// Returns the origin when there is no camera, which a caller cannot tell from a view that really
// stands there.
kmVec3 GetCurrentCameraPos()
{
    CMainCamera* pCamera = GetCurrentCamera();
    return pCamera ? pCamera->GetCurViewPos() : kmVec3{0.0f, 0.0f, 0.0f};
}

void SetCurViewPos(float x, float y)
{
    GameManager::GetInstance()->SetCurViewPos(x, y);
}

void AutoMoveCamera(float fTo, float fSpeed)
{
    GameManager::GetInstance()->AutoMoveCamera(fTo, fSpeed);
}

void AutoMoveCamera(float fFrom, float fTo, float fSpeed)
{
    GameManager::GetInstance()->AutoMoveCamera(fFrom, fTo, fSpeed);
}

void ShockCamera(float fAmplitude, unsigned int dwLength, bool bShakeX, bool bShakeY)
{
    GameManager* pManager = GameManager::GetInstance();
    CMainCamera* pCamera = pManager->GetMainCamera();
    // No shake during a glide. AutoMoveCamera does the reverse and stops a running shake, so the
    // two do not overlap.
    if (pCamera && !pManager->m_autoMoveCamera.bActive) {
        pCamera->ShockCamera(fAmplitude, dwLength, bShakeX, bShakeY);
    }
}

CEffect* AddSceneEffect()
{
    CScene* pScene = GameManager::GetInstance()->GetCurrentScene();
    return pScene ? pScene->AddEffect() : nullptr;
}

// Counts monsters with health left; dead ones that are still in the child map do not count. The
// type test must stay before the cast to CShape.
int GetCurSceneMonsterNum()
{
    CScene* pScene = GameManager::GetInstance()->GetCurrentScene();
    if (!pScene) {
        return 0;
    }
    int n = 0;
    for (const auto& child : pScene->GetChildMap()) {
        CGameObject* pObject = child.second;
        if (pObject && pObject->GetType() == TYPE_MONSTER && static_cast<CShape*>(pObject)->GetHP() != 0) {
            ++n;
        }
    }
    return n;
}

// Null means no black screen is running, because BlackEffect writes 0/0 when it is switched off.
// Otherwise the pointer leads to the live field, so later changes show through it.
cc::cc_timeval* GetBlackEffectTime()
{
    GameManager* pManager = GameManager::GetInstance();
    const cc::cc_timeval& t = pManager->m_tDarkStart;
    return t.tv_sec == 0 && t.tv_usec == 0 ? nullptr : &pManager->m_tDarkStart;
}

// BlackEffect stores the length when switching off too, so the value says something only while
// GetBlackEffectTime is not null.
unsigned int GetBlackEffectAliveTime()
{
    return GameManager::GetInstance()->m_dwDarkLength;
}

namespace {

// Step = duration / (count + 1); a count below 0 or a duration below 1 starts nothing.
bool StartCountdown(int nCount, int nDuration, bool& bShow, int32_t& nStep, uint32_t& dwEnd)
{
    // Refusing leaves the outputs alone, so a countdown already running goes on. A count of 3 over
    // 4000 ms gives steps of 1000 ms; a count of 0 makes the whole duration one step. The test
    // also keeps the divisor at 1 or more.
    if (nCount < 0 || nDuration < 1) {
        vx::console::OutputEx(12, "countdown refused: count %d, %d ms\n", nCount, nDuration);
        return false;
    }
    // In 64 bits: a script's count may be INT_MAX (the step is then 0 and nothing is drawn).
    nStep = static_cast<int32_t>(nDuration / (static_cast<int64_t>(nCount) + 1));
    bShow = true;
    dwEnd = vx::time::GetCurTime() + static_cast<uint32_t>(nDuration);
    return true;
}

}  // namespace

// Has fields separate from those of SetShowReady, so both displays can run at once. A new valid
// call restarts this one.
void GameManager::SetShowReadyGo(int nCount, int nDuration)
{
    StartCountdown(nCount, nDuration, m_bShowReadyGo, m_nReadyGoStep, m_dwReadyGoEnd);
}

void SetShowReadyGo(int nCount, int nDuration)
{
    GameManager::GetInstance()->SetShowReadyGo(nCount, nDuration);
}

void GameManager::SetShowReady(int nCount, int nDuration)
{
    StartCountdown(nCount, nDuration, m_bShowReady, m_nReadyStep, m_dwReadyEnd);
}

void SetShowReady(int nCount, int nDuration)
{
    GameManager::GetInstance()->SetShowReady(nCount, nDuration);
}

void SetIsRenderLevelUp(bool bRender)
{
    GameManager::GetInstance()->SetIsRenderLevelUp(bRender);
}

void GameManager::SetMonsterreFreshTime(int nTime)
{
    m_nMonsterRefreshTime = nTime;
    // Stamped together with the time, so every call starts the measurement afresh.
    m_dwMonsterRefreshStart = vx::time::GetCurTime();
}

void SetMonsterreFreshTime(int nTime)
{
    GameManager::GetInstance()->SetMonsterreFreshTime(nTime);
}

void EditBlock(bool bOn)
{
    GameManager* pManager = GameManager::GetInstance();
    if (bOn) {
        // Keeps the state for the way back; -1 stands for nothing saved. Switching off without
        // having switched on therefore leaves the game state alone and only ends the edit mode.
        pManager->m_nEditBlockState = static_cast<int32_t>(pManager->m_eGameState);
        HideAll();
    } else if (pManager->m_nEditBlockState >= 0) {
        // Written straight to the field, not through SetGameState. The pages hidden by HideAll are
        // not shown again here.
        pManager->m_eGameState = static_cast<E_GAMESTATE>(pManager->m_nEditBlockState);
        pManager->m_nEditBlockState = -1;
    }
    PathAStar::EnableEditMode(bOn);
}

// ---- Engine, sound, downloads ----

int VX_rand(int a, int b)
{
    return vx::math::MathRandNumber(a, b);
}

float VX_randFloat(float a, float b)
{
    return vx::math::MathRandFloat(a, b);
}

float VX_ABSF(float f)
{
    return vx::math::Mathabs(f);
}

uint32_t GameManager::GetCurTime()
{
    return vx::time::GetCurTime();
}

unsigned int GetCurTime()
{
    return vx::time::GetCurTime();
}

void StopSoundEffect(unsigned int nSoundID)
{
    ccaudio::SimpleAudioEngine::getInstance()->stopEffect(nSoundID);
}

int GetYanWuDifficulty(const char* pszColumn)
{
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    const zConfigTable* pTable = GetYanWuDifficultyTable();
    if (!pMain || !pTable || !pszColumn) {
        return 0;
    }
    const int nLevel = pMain->GetLevel();
    // Levels 20 to 50 inclusive are looked up, with the level itself as the row. 19 or 51 gives 0,
    // the same value as a missing player, table or column name.
    if (nLevel < 20 || nLevel > 50) {
        return 0;
    }
    return pTable->cellToInt32(static_cast<uint32_t>(nLevel), pszColumn);
}

namespace {

bool IsWebAddress(std::string_view url)
{
    auto starts = [url](std::string_view scheme) {
        // An address that is nothing but the scheme is refused. The test also keeps the index
        // below inside the text.
        if (url.size() <= scheme.size()) {
            return false;
        }
        for (size_t i = 0; i < scheme.size(); ++i) {
            // Only the address is lowered, so the schemes passed in must be in lower case. The
            // cast matters because tolower is undefined for negative char values.
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) {
                return false;
            }
        }
        return true;
    };
    if (!starts("http://") && !starts("https://")) {
        return false;
    }
    // Refuses control characters, line breaks and tabs among them. As the loop variable is
    // unsigned, bytes from 0x80 up pass instead of counting as negative.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

}  // namespace

void OpenURLInBrowser(const char* pszURL)
{
    // Null is tested first, since IsWebAddress takes a string_view and cannot be given null. The
    // refused address is not written to the log.
    if (!pszURL || !IsWebAddress(pszURL)) {
        vx::console::OutputEx(12, "OpenURLInBrowser: not an http(s) address, refused\n");
        return;
    }
    cc::OpenURL(pszURL);
}

void RequestInstallNewVersion() {}

namespace {

// The download thread's key of a file: the update address and the name.
std::string DownloadURL(const char* pszFile)
{
    // Nothing is put between the two parts, so the update address has to bring its own separator.
    // A null name gives the bare address.
    return versionupdate::GetUpdateURL() + (pszFile ? pszFile : "");
}

}  // namespace

void RequestDownLoadFile(const char* pszFile)
{
    // The name is checked before it becomes part of an address. The progress queries below skip
    // this check, because they only look up a key.
    if (!pszFile || !CDownLoadFile::IsSafeRelativeName(pszFile)) {
        vx::console::OutputEx(12, "RequestDownLoadFile: name refused\n");
        return;
    }
    // Must build the same key as the queries below, or they would not find this download. The
    // temporary text lives until the call returns.
    CDownLoadFile::getInstance()->RequestDownLoadFile(DownloadURL(pszFile).c_str());
}

void RequestUpdateVersion()
{
    CDownLoadFile::getInstance()->RequestDownLoadApk(GetVersionURL());
}

float GetTotalDownLoadByte(const char* pszFile)
{
    return CDownLoadFile::getInstance()->GetTotalDownLoadByte(DownloadURL(pszFile).c_str());
}

float GetDownLoadByte(const char* pszFile)
{
    return CDownLoadFile::getInstance()->GetDownLoadByte(DownloadURL(pszFile).c_str());
}

int GetDownLoadState(const char* pszFile)
{
    return CDownLoadFile::getInstance()->GetDownLoadState(DownloadURL(pszFile).c_str());
}

// Gives a fraction, not a percentage: 25 of 100 bytes is 0.25. An unknown or empty total gives 0
// and avoids dividing by zero.
float GetDownFilePercent(const char* pszFile)
{
    const float fTotal = GetTotalDownLoadByte(pszFile);
    return fTotal > 0.0001f ? GetDownLoadByte(pszFile) / fTotal : 0.0f;
}

void GameManager::BarHirePrompt()
{
    // The first two bytes are the command and its parameter, the other 47 are zero. The array's
    // size is the message length, so it must not be shortened to the bytes that are set.
    uint8_t cmd[49] = {1, 105};
    SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), static_cast<int>(sizeof(cmd)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 105);
}
