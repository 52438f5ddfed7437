// Page openers, page queries, setters and simulated touches for scripts: each
// reaches its page through the page table; the function-bar openers check the
// main player's lock variable first.

#include <cstring>
#include <string_view>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/GameActivityNotice.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/activities/HonourEnjoyPage.h"
#include "interface/activities/LiBaoOpenPage.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/activities/MonthCardPage.h"
#include "interface/activities/SignInRewardPage.h"
#include "interface/activities/SignNotifyPage.h"
#include "interface/activities/TaskPage.h"
#include "interface/activities/Vip5WingPage.h"
#include "interface/activities/VipNotifyPage.h"
#include "interface/activities/VIPPage.h"
#include "interface/activities/XunBaoMainPage.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/arena/YanWuChangPage.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/EliteBossPage.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/FightBossPage.h"
#include "interface/dungeons/ForeverGuardPage.h"
#include "interface/dungeons/GuaJiPage.h"
#include "interface/dungeons/LimitKill.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/dungeons/MiningPage1.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/dungeons/SceneSweepPage.h"
#include "interface/dungeons/SpiderCavesPage.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/dungeons/TeamCopyroomSelectPage.h"
#include "interface/dungeons/TestPlacePage.h"
#include "interface/dungeons/WorldBossPage.h"
#include "interface/dungeons/WorldMapPage.h"
#include "interface/dungeons/YonghengshouweiscorePage.h"
#include "interface/equipment/ChongXingPage.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/equipment/Gemcombiningpage.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/equipment/StoneCompose.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/equipment/XiangQianPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PageOpening.h"
#include "interface/framework/SystemPage.h"
#include "interface/generals/MilitaryOfficerIdentificationPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/WuJiangPage.h"
#include "interface/growth/AchievementPage.h"
#include "interface/growth/BeStrongerPage.h"
#include "interface/growth/ElfLineageMainPage.h"
#include "interface/growth/ElvesAttributePage.h"
#include "interface/growth/ElvesFeedingPage.h"
#include "interface/growth/ElvesMianPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/growth/RoleSkillPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/MercenaryNameBarPage.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/hud/MovingTargetPage.h"
#include "interface/hud/MovingTargetPage1.h"
#include "interface/hud/NameBarPage.h"
#include "interface/hud/NewHelperPage.h"
#include "interface/hud/NpcTalkBoxPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/hud/SpecialEffectPage.h"
#include "interface/items/BackpackPage.h"
#include "interface/items/EquipGoodDescPage.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/items/QuickChangeEquip.h"
#include "interface/items/SeekGoodsLockPage.h"
#include "interface/items/SeekGoodsLockPage2.h"
#include "interface/items/ShoppingBlackPage.h"
#include "interface/items/ShoppingLingPaiPage.h"
#include "interface/items/ShoppingMallPage.h"
#include "interface/items/ShoppingScorePage.h"
#include "interface/results/ComResultPage.h"
#include "interface/results/ExerciseFailPage.h"
#include "interface/results/FailPage.h"
#include "interface/results/SorcePage.h"
#include "interface/social/FriendPage.h"
#include "interface/social/GameUnionListPage.h"
#include "interface/social/MailListPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/ShoppingUnionPage.h"
#include "interface/social/UnionHallPage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxConsole.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

// Page lookups by getter start here. The table can be null, so code that uses it directly tests it
// first, and PageOf does the test for the rest.
CInterface* Table()
{
    return gm::GetInterface();
}

// The result may be null. Most openers treat a missing main player as a reason to do nothing, but
// OPenWorldMap and OpeneExerciseBrows only skip their player check and carry on.
CPlayer* Main()
{
    return gm::GetMainPlayer();
}

// Shared fallback of the rectangle queries below. A script gets four zeros when a page or control
// is missing, so zero width and height means there is nothing to point at.
const RECTF kNoRect{0.0f, 0.0f, 0.0f, 0.0f};

// A function-bar opener's lock: open when the role variable is at least 1;
// else the toast (0: none) and false.
bool Unlocked(const char* pszVar, int nToastID)
{
    // A missing player counts as locked and gets the same toast as a variable of 0. A true result
    // therefore also proves that the main player exists, which OpenGuildPage relies on.
    CPlayer* pMain = Main();
    if (pMain && pMain->GetVarInt(pszVar) >= 1) {
        return true;
    }
    // Passing 0 makes the refusal silent, as the meridian and military officer openers do.
    if (nToastID != 0) {
        gm::TNoastL(nToastID, 0xCCFF);
    }
    return false;
}

// The page of the table through the getter; null without a table.
template <class Page>
Page* PageOf(Page* (CInterface::*getter)() const)
{
    // The getter is a pointer to a const member function, so it has to be applied to a table
    // object. Null comes back both when the table is missing and when the getter itself returns
    // null.
    CInterface* t = Table();
    return t ? (t->*getter)() : nullptr;
}

// The dialog's own open (through the base, past any Open overloads of the page).
void Show(vx::ui::Dialog* pDialog)
{
    pDialog->Open();
}

// Suits pages whose open takes no arguments. Pages that need a tab, a flag or a parent call their
// own Open overload in their opener instead.
template <class Page>
void DialogOpen(Page* (CInterface::*getter)() const)
{
    if (Page* p = PageOf(getter)) {
        Show(p);
    }
}

// Close is called on the page's own type, so an overload declared by the page is the one that is
// found, unlike Show, which goes through the base.
template <class Page>
void DialogClose(Page* (CInterface::*getter)() const)
{
    if (Page* p = PageOf(getter)) {
        p->Close();
    }
}

// A shop opener: the page takes the parent, the main player's script asks the server.
void RequestShop(const char* pszFunction, int a, int b, int c)
{
    // Without a main player the request is dropped without any notice, so shop openers test Main()
    // themselves before they change page state.
    if (CPlayer* pMain = Main()) {
        pMain->ExcuteScriptFunction(pszFunction, a, b, c);
    }
}

}  // namespace

// ---- Openers ----

void OPenWorldMap(int nMapID)
{
    // Only a player who is in the InGuaJi state is kept from the map. With no main player the
    // check is skipped and the map still opens.
    CPlayer* pMain = Main();
    if (pMain && pMain->InGuaJi()) {
        return;
    }
    if (CWorldMapPage* p = PageOf(&CInterface::GetWorldMapPage)) {
        p->Open(nMapID);
    }
}

void OpenBasicExercise(int nExerciseID)
{
    if (CBasicExercisePage* p = PageOf(&CInterface::GetBasicExercisePage)) {
        p->Open(nExerciseID, false);
    }
}

void OpeneExerciseBrows()
{
    CPlayer* pMain = Main();
    const zConfigTable* pTable = GetActivityInfoTable();
    // The required level comes from row 1, column "openlevel". Without the table it falls back to
    // 0, which lets every level from 0 up pass. With a value of 30, level 29 gets the toast and
    // level 30 goes on.
    const int nOpenLevel = pTable ? pTable->cellToInt32(1u, "openlevel") : 0;
    if (pMain && pMain->GetLevel() < nOpenLevel) {
        gm::TNoastL(10923, 0xCCFF);
        return;
    }
    // No page is opened here: a successful call enters scene type 3 directly.
    EnterScene(3, 0);
}

void ShowJingJiChangHpPage(int nShow)
{
    CInterface* t = Table();
    if (!t) {
        return;
    }
    // Both health pages are held as plain dialogs so that one loop can treat them alike. Each is
    // tested on its own, so a missing page does not stop the other from being shown or closed.
    vx::ui::Dialog* pages[2] = {t->GetJingJiChangMyHpPage(), t->GetJingJiChangEnemyHpPage()};
    for (vx::ui::Dialog* p : pages) {
        if (!p) {
            continue;
        }
        // Any value other than 0 opens the pages, negative ones included.
        if (nShow != 0) {
            Show(p);
        } else {
            p->Close();
        }
    }
}

void OpneAchievementPage(bool bFlag, int a, int b, int c)
{
    if (CAchievementPage* p = PageOf(&CInterface::GetAchievementPage)) {
        p->Open(bFlag, a, b, c, nullptr);
    }
}

void OpenQIFUPage(vx::ui::Dialog* pParent)
{
    GameManager::GetInstance()->OpenQIFUPage(pParent);
}

void OpenPrayPage()
{
    // Same route as OpenQIFUPage, but with no parent dialog.
    GameManager::GetInstance()->OpenQIFUPage(nullptr);
}

void OpenJJCPage()
{
    GameManager::GetInstance()->OpenJJCPage();
}

void OpenHuodongPage()
{
    GameManager::GetInstance()->OpenHuodongPage();
}

void OpenShouchongPage()
{
    GameManager::GetInstance()->OpenShouchongPage();
}

void OpenVip5WingPage()
{
    if (CVip5WingPage* p = PageOf(&CInterface::GetVip5WingPage)) {
        p->Open(true);
    }
}

void OpenCShoppingMallPage(int nTab, vx::ui::Dialog* pParent)
{
    // The page itself is not shown in this function. It only records the parent and sends the
    // request, and both are skipped when either the page or the player is missing.
    CShoppingMallPage* p = PageOf(&CInterface::GetShoppingMallPage);
    if (!p || !Main()) {
        return;
    }
    // The parent is stored before the request goes out, so it is already in place for whatever the
    // request sets off. A null parent overwrites the earlier one.
    p->m_pParent = pParent;
    RequestShop("s_requestshoppinginfo", nTab, 0, 0);
}

void OpenShoppingMallPageByGoods(const char* pszName, int nTab, vx::ui::Dialog* pParent)
{
    // These guards repeat the ones in OpenCShoppingMallPage on purpose of order: without them a
    // goods name could stay set on the page although no request was sent.
    CShoppingMallPage* p = PageOf(&CInterface::GetShoppingMallPage);
    if (!p || !Main()) {
        return;
    }
    // The name has to be on the page before the request is made by the call below. Null is turned
    // into an empty string.
    p->SetOpenGoodsName(pszName ? pszName : "");
    OpenCShoppingMallPage(nTab, pParent);
}

namespace {

// Shared path of the score, token, union and black shops. The page type must offer SetCurOpenPage,
// and the shop is picked by the script function name together with the third argument.
template <class Page>
void OpenPointShop(Page* (CInterface::*getter)() const, const char* pszFunction, int a, int b, int c,
                   vx::ui::Dialog* pParent)
{
    Page* p = PageOf(getter);
    if (!p || !Main()) {
        return;
    }
    RequestShop(pszFunction, a, b, c);
    // A null parent leaves the page's earlier parent as it was, whereas the mall opener overwrites
    // it with null.
    if (pParent) {
        p->SetCurOpenPage(pParent);
    }
}

}  // namespace

void OpenScoresShoppingPage(int a, int b, vx::ui::Dialog* pParent)
{
    // This shop and the next one call the same script function. The third argument tells them
    // apart: 1 here, 2 for OpenLingPaiShoppingPage.
    OpenPointShop(&CInterface::GetShoppingScorePage, "s_requestscoreshoppinginfo", a, b, 1, pParent);
}

void OpenLingPaiShoppingPage(int a, int b, vx::ui::Dialog* pParent)
{
    OpenPointShop(&CInterface::GetShoppingLingPaiPage, "s_requestscoreshoppinginfo", a, b, 2, pParent);
}

void OpenUnionShoppingPage(int a, int b, vx::ui::Dialog* pParent)
{
    // The union and black shops each have a script function of their own, so the third argument
    // carries no choice and is 0.
    OpenPointShop(&CInterface::GetShoppingUnionPage, "s_requestunionshoppinginfo", a, b, 0, pParent);
}

void OpenBlackShoppingPage(int a, int b, vx::ui::Dialog* pParent)
{
    OpenPointShop(&CInterface::GetShoppingBlackPage, "s_requestblackshoppinginfo", a, b, 0, pParent);
}

void OpenShopConvertPage()
{
    // No page is looked up, so only the main player is needed for this request.
    if (CPlayer* pMain = Main()) {
        pMain->ExcuteScriptFunction("s_requestconvertshopinfo");
    }
}

void OpenWujinshilianPage()
{
    DialogOpen(&CInterface::GetEndlessTrialPage);
}

void OpenYanWuChangPage()
{
    CPlayer* pMain = Main();
    CYanWuChangPage* p = PageOf(&CInterface::GetYanWuChangPage);
    // This lock is tested by hand instead of through Unlocked, so a locked feature or a missing
    // player gives no toast.
    if (p && pMain && pMain->GetVarInt("function_huodong") >= 1) {
        p->Open(true);
    }
}

void OpenBossChouJiang()
{
    if (CSorcePage* p = PageOf(&CInterface::GetScorePage)) {
        p->Open(true);
    }
}

void OpenBountyMissionPage()
{
    if (CBountyMissionPage* p = PageOf(&CInterface::GetBountyMissionPage)) {
        p->Open(true);
    }
}

void OpenXuanShangPage()
{
    // A second script name for the same page, so a change to OpenBountyMissionPage reaches both.
    OpenBountyMissionPage();
}

// The shape argument is unnamed and unused, so its value has no effect on what is shown.
void ShowGujia(CShape*)
{
    if (CInterface* t = Table()) {
        // Hiding comes before showing, because the other way round the page just opened would be
        // hidden with the rest.
        t->HideAll();
        Show(t->GetGuaJiPage());
    }
}

void ShowStoneCompose()
{
    DialogOpen(&CInterface::GetStoneComposePage);
}

void ShowComResult()
{
    DialogOpen(&CInterface::GetComResultPage);
}

void ShowXunBaoPage()
{
    DialogOpen(&CInterface::GetXunBaoMainPage);
}

void ShowForeverGuardPage()
{
    if (CInterface* t = Table()) {
        // The table does the opening here, so any extra steps belong in its ShowForeverGuardPage
        // and not in this wrapper.
        t->ShowForeverGuardPage();
    }
}

void OpenSpecialEffectPage(int nType, unsigned int nLife, unsigned int nModelID, float fScale, float fAnimScale,
                           float fDirAngle, float fHeight, float fCameraHeight, float fLookHeight, int nGroup,
                           int nGroupValue, bool bKeepPages, bool bTint, unsigned int dwTintColor,
                           const char* pszCaption, bool bRestoreActive)
{
    CInterface* t = Table();
    if (!t) {
        return;
    }
    // bKeepPages works twice: when false it clears the other pages here, and its value is also
    // passed on to the page below.
    if (!bKeepPages) {
        t->HideAll();
    }
    t->GetSpecialEffectPage()->Open(nType, nLife, nModelID, fScale, fAnimScale, fDirAngle, fHeight, fCameraHeight,
                                    fLookHeight, nGroup, nGroupValue, bKeepPages, bTint, dwTintColor, pszCaption,
                                    bRestoreActive);
}

void CloseSpecialEffectPage()
{
    DialogClose(&CInterface::GetSpecialEffectPage);
}

void OpenOkMsgBox(const char* pszText, E_MSGBOXTYPE eType)
{
    // The console line is written before the lookup, so a request leaves a trace even when there
    // is no message box page.
    vx::console::OutputEx(12, "Msgbox\n");
    if (CMsgBoxPage* p = PageOf(&CInterface::GetMsgBoxPage)) {
        // Null text becomes an empty string. The callbacks, the three text numbers and the two
        // closing flags are fixed here, so scripts can choose only the text and the box type.
        p->Open(pszText ? pszText : "", eType, nullptr, nullptr, 30136u, 30137u, 30140u, false, false);
    }
}

void HideAllPage()
{
    // This goes to the UI manager and not to the page table, so it works without a table. Openers
    // such as ShowGujia call the table's own HideAll instead.
    vx::ui::Manager::GetInstance()->HideAll();
}

void OpenLimitKillPage()
{
    DialogOpen(&CInterface::GetLimitKillPage);
}

void OpenLuckyDrawPage(bool bFlag)
{
    if (CLuckyDrawPage* p = PageOf(&CInterface::GetLuckyDrawPage)) {
        p->Open(bFlag);
    }
}

void OpenSpiderCavesPage()
{
    DialogOpen(&CInterface::GetSpiderCavesPage);
}

namespace {

// Opens one of the escort pair and closes the other when it is shown.
void OpenOneOf(vx::ui::Dialog* pOpen, vx::ui::Dialog* pOther)
{
    Show(pOpen);
    // Close is called only on a page that is showing, so opening one of the pair does not run the
    // other's close handling needlessly.
    if (pOther->IsVisible()) {
        pOther->Close();
    }
}

}  // namespace

void OpenYundartPage()
{
    if (CInterface* t = Table()) {
        // The two openers pass the same pair in swapped order, which keeps the escort and plunder
        // pages from staying up together.
        OpenOneOf(t->GetSuppliesToEscortPage(), t->GetSuppliesPlunderedPage());
    }
}

void OpenPlunderdartPage()
{
    if (CInterface* t = Table()) {
        OpenOneOf(t->GetSuppliesPlunderedPage(), t->GetSuppliesToEscortPage());
    }
}

void OpenMasterTestPage()
{
    DialogOpen(&CInterface::GetMasterTestPage);
}

void OpenWorldBossPage()
{
    DialogOpen(&CInterface::GetWorldBossPage);
}

void OpenEliteBossPage()
{
    DialogOpen(&CInterface::GetEliteBossPage);
}

void OpenTestPlacePage(bool bFlag)
{
    if (CTestPlacePage* p = PageOf(&CInterface::GetTestPlacePage)) {
        // The flag is set before the page is shown, so the open already sees the new value.
        p->m_bOpenFlag = bFlag;
        Show(p);
    }
}

void OpenSweepPage(int a, int b)
{
    CInterface* t = Table();
    // InitData decides whether the sweep can be shown. When it returns false nothing changes on
    // screen, and a visible scene select page stays where it is.
    if (!t || !t->GetSceneSweepPage()->InitData(a, b)) {
        return;
    }
    CNewSceneSelectPage* pSelect = t->GetNewSceneSelectPage();
    // The select page is closed only after the data has been accepted, and before the sweep page
    // takes its place.
    if (pSelect->IsVisible()) {
        pSelect->Close(true);
    }
    Show(t->GetSceneSweepPage());
}

void OpenSceneSelectPageBySceneID(int nMapID, int nSceneID)
{
    CPlayer* pMain = Main();
    CNewSceneSelectPage* p = PageOf(&CInterface::GetNewSceneSelectPage);
    if (p && pMain) {
        // The page wants the scene first, then the score, then the map, the reverse of this
        // function's own order. A call with map 2 and scene 15 becomes Open(15, score of 2 and 15,
        // 2, 3, 0).
        p->Open(nSceneID, pMain->GetMapScrore(nMapID, nSceneID), nMapID, 3, 0);
    }
}

void OpenExerciseOverPage(int nWin)
{
    if (CInterface* t = Table()) {
        t->HideAll();
        CExerciseFailPage* p = t->GetExerciseFailPage();
        // Any nonzero result is stored as 1, so -3 and 7 both count as a win. It is written before
        // Open so that the page opens with the right outcome.
        p->m_nWin = nWin != 0 ? 1 : 0;
        p->Open();
    }
}

void OpenYonghengshouweiscorepage(int nScore)
{
    if (CInterface* t = Table()) {
        // The other pages are hidden first, so the score page is opened after the clearing and is
        // not caught by it.
        t->HideAll();
        t->GetYonghengshouweiscorePage()->Open(nScore);
    }
}

void OpenUnionHallPage()
{
    DialogOpen(&CInterface::GetUnionHallPage);
}

void OpenMaovingTargetPage(int a, int b, int c)
{
    if (CMovingTargetPage* p = PageOf(&CInterface::GetMovingTargetPage)) {
        p->Open(a, b, c);
    }
}

void OpenMaovingTargetPage1(int a, int b, int c, bool bFlag, int d, int e)
{
    if (CMovingTargetPage1* p = PageOf(&CInterface::GetMovingTargetPage1)) {
        p->Open(a, b, c, bFlag, d, e);
    }
}

void OpenGameActivityNotice()
{
    CPlayer* pMain = Main();
    CGameActivityNotice* p = PageOf(&CInterface::GetGameActivityNoticePage);
    // The notice opens on its own once: GAME_NOTICE must still be 0 or less, and
    // function_gameactivitynotice must be at least 1. A refusal is silent.
    if (!p || !pMain || pMain->GetVarInt("GAME_NOTICE") > 0 || pMain->GetVarInt("function_gameactivitynotice") < 1) {
        return;
    }
    Show(p);
    // Marks the notice as shown. The next call finds GAME_NOTICE at 1, which is above 0, and
    // returns early.
    pMain->StorageVariable("GAME_NOTICE", 1, 1);
}

void DebuggingGameActivityNotice()
{
    // Skips both variable checks and leaves GAME_NOTICE alone, so using it does not use up the
    // single automatic showing.
    DialogOpen(&CInterface::GetGameActivityNoticePage);
}

void OpenLiBaoPage(int nPage, int nChapter)
{
    if (CGiftBagListPage* p = PageOf(&CInterface::GetGiftBagListPage)) {
        p->Open(nPage, nChapter);
    }
}

void CloseLiBaoPage()
{
    // Closes the page behind GetLiBaoOpenPage, which is not the gift bag list that OpenLiBaoPage
    // opens, so these two calls are not a matching pair.
    DialogClose(&CInterface::GetLiBaoOpenPage);
}

void OpenZhunXiangPage()
{
    DialogOpen(&CInterface::GetHonourEnjoyPage);
}

void OpenVipPage(vx::ui::Dialog* pParent)
{
    // The mall's, shops' and workshops' VIP buttons.
    CVIPPage* p = PageOf(&CInterface::GetVipPage);
    // IsPageBuilt takes the place of the usual null test, so the pointer reaches it unchecked and
    // a page that is present but not built is not opened.
    if (IsPageBuilt(p)) {
        p->Open(pParent);
    }
}

void OpenVipNotifyPage(int a, int b)
{
    if (CVipNotifyPage* p = PageOf(&CInterface::GetVipNotifyPage)) {
        // The data is filled in first, then the page is handed to the pop dialog handling instead
        // of being opened directly. Once handed over, it must not depend on values set later.
        p->SetData(a, b);
        gm::AddPopDialog(p);
    }
}

void OpenSignNotifyPage(int nValue, vx::ui::Dialog* pParent)
{
    if (CSignNotifyPage* p = PageOf(&CInterface::GetSignNotifyPage)) {
        // The value is set before Open, as in the notify page above, but this page opens directly
        // under the given parent.
        p->SetData(nValue);
        p->Open(pParent);
    }
}

void OpenGetMonthCardReward(int a, int b, int c, int d, int e, int f)
{
    if (CMonthCardPage* p = PageOf(&CInterface::GetMonthCardPage)) {
        p->SetData(a, b, c, d, e, f);
        gm::AddPopDialog(p);
    }
}

void OpenFreshRoleAttributePage()
{
    if (CFreshRoleAttributePage* p = PageOf(&CInterface::GetFreshRoleAttributePage)) {
        p->Open(0);
    }
}

void OpnePackagePage()
{
    // Each function-bar opener pairs one role variable with the toast shown while that variable is
    // below 1. Here a value of 0 shows toast 11689 and a value of 1 opens the backpack.
    if (Unlocked("mainbar_hicon_8", 11689)) {
        DialogOpen(&CInterface::GetBackpackPage);
    }
}

void OpenTaskPage()
{
    if (Unlocked("mainbar_hicon_6", 11695)) {
        PageOf(&CInterface::GetTaskPage)->Open(true);
    }
}

void OpneElfLineageMainPage()
{
    if (Unlocked("mainbar_hicon_5", 11687)) {
        // The page reached is the one behind GetElvesMianPage, not GetElfLineageMainPage, which
        // TouchSpiritPageFeedPage uses.
        PageOf(&CInterface::GetElvesMianPage)->Open(1);
    }
}

void OpenTheChartsPage()
{
    if (Unlocked("mainbar_vicon_2", 11694)) {
        PageOf(&CInterface::GetTheChartsPage)->Open(2);
    }
}

void OpenMailListPage()
{
    if (Unlocked("mainbar_vicon_3", 11693)) {
        DialogOpen(&CInterface::GetMailListPage);
    }
}

void OpneTeamCopyroomSelectPage()
{
    if (Unlocked("mainbar_hicon_0", 11690)) {
        PageOf(&CInterface::GetTeamCopyroomSelectPage)->Open(true);
    }
}

void OpenSkillPage()
{
    if (Unlocked("mainbar_hicon_7", 11692)) {
        DialogOpen(&CInterface::GetRoleSkillPage);
    }
}

void OpenSystemPage()
{
    if (Unlocked("mainbar_vicon_4", 11697)) {
        PageOf(&CInterface::GetSystemPage)->Open(true);
    }
}

void OpenGuildPage()
{
    // The lock comes first, so a player without the feature gets the toast whether or not there is
    // a union.
    if (!Unlocked("mainbar_hicon_2", 11696)) {
        return;
    }
    // Main() needs no null test here, because Unlocked returned true only after finding a player.
    // A union number of 0 or less leads to the list of unions, and 12, for example, leads to the
    // player's own union page.
    if (Main()->GetUnionID() <= 0) {
        DialogOpen(&CInterface::GetGameUnionListPage);
    } else {
        DialogOpen(&CInterface::GetMyGameUnionInfoPage);
    }
}

void OpenMeridianSystemPage()
{
    // Toast number 0 means a locked player sees no message at all.
    if (Unlocked("mainbar_hicon_9", 0)) {
        DialogOpen(&CInterface::GetMeridianSystemPage);
    }
}

void OpenMilitaryOfficerMainPage()
{
    if (Unlocked("mainbar_hicon_10", 0)) {
        PageOf(&CInterface::GetMilitaryOfficerMainPage)->Open(0xFFFFFFFFu, 0.0f);
    }
}

void OpenMilitaryOfficerIdentificationPage()
{
    // The sound plays before the lock is tested, so a locked player hears the click although no
    // page opens and no toast appears.
    PlayUiSoundEffect(3);
    if (Unlocked("function_wushen", 0)) {
        PageOf(&CInterface::GetMilitaryOfficerIdentificationPage)->Open(1, true);
    }
}

void OpenFriendPage()
{
    // No lock variable is checked for this page, so it opens whenever the table has it.
    DialogOpen(&CInterface::GetFriendPage);
}

void OpneSignInReward()
{
    DialogOpen(&CInterface::GetSignInRewardPage);
}

void OpenBeStrongerPage()
{
    DialogOpen(&CInterface::GetBeStrongerPage);
}

void OpenHorcruxPage() {}

void OpenNewSelectPage()
{
    DialogOpen(&CInterface::GetNewHelperPage);
}

// Looks the goods up in one of two pages and opens that page when the result allows it. It returns
// 1 when the page was opened and otherwise the lookup result, or 0 for bad arguments or a missing
// page.
int OpenGoodsLockPage(vx::ui::Dialog* pParent, const char* pszName, int nValue, int nWayKind, int a, int b, int c)
{
    CInterface* t = Table();
    if (!t || !pszName || nWayKind < 1 || nWayKind > 3) {
        return 0;
    }
    const zConfigTable* pGoods = GetGoodsTable();
    // The goods table picks the page: a "waytoget" of 1 selects the first, and any other value
    // selects the second. A missing table also leads to the second page.
    const bool bFirst = pGoods && pGoods->cellToInt32(pszName, "waytoget") == 1;
    CSeekGoodsLockPage* pPage =
        bFirst ? t->GetSeekGoodsLockPage() : static_cast<CSeekGoodsLockPage*>(nullptr);
    CSeekGoodsLockPage2* pPage2 = bFirst ? nullptr : t->GetSeekGoodsLockPage2();
    // Both pages share the lookup base, so the switch below needs no knowledge of which one was
    // picked. At most one of pPage and pPage2 is set, and past the next check exactly one is.
    CSeekGoodsLookup* pPanel = pPage ? static_cast<CSeekGoodsLookup*>(pPage) : pPage2;
    if (!pPanel) {
        return 0;
    }
    int nFound = 0;
    bool bOpen = false;
    // The three LookUp overloads differ only in the order and number of arguments: name and value,
    // number and name, or name and three numbers. Swapping arguments here would silently pick
    // another lookup.
    switch (nWayKind) {
    case 1:
        nFound = pPanel->LookUp(pszName, nValue);
        // This kind opens only on a result of exactly 1. A result of 2 would leave the page closed
        // and go back to the caller as 2.
        bOpen = nFound == 1;
        break;
    case 2:
        nFound = pPanel->LookUp(a, pszName);
        // Kinds 2 and 3 open on any nonzero result, so for them a closed page always means a
        // return value of 0.
        bOpen = nFound != 0;
        break;
    default:
        nFound = pPanel->LookUp(pszName, a, b, c);
        bOpen = nFound != 0;
        break;
    }
    if (!bOpen) {
        return nFound;
    }
    // Open is called on the concrete page, not on the shared base. If pPage is null here, pPage2
    // must be set, because a null panel returned earlier.
    if (pPage) {
        pPage->Open(pParent);
    } else {
        pPage2->Open(pParent);
    }
    // Success is always reported as 1, even when the lookup gave a larger number such as 5, so the
    // return value cannot be used as a count.
    return 1;
}

void FailedForTimeOut()
{
    CInterface* t = Table();
    // A fail page that is already showing is left alone, so a late timeout does not open it a
    // second time.
    if (!t || t->GetFailPage()->IsVisible()) {
        return;
    }
    t->ShowFightFailPage();
    t->GetFailPage()->Open(true);
}

// ---- Queries, setters and simulated touches ----

RECTF GetPageControlRectf(const char* pszFile, int nControlID)
{
    if (!pszFile) {
        return kNoRect;
    }
    const std::string_view name(pszFile);
    if (name.size() > 256) {
        return kNoRect;
    }
    // Dialogs are tried in list order and the first one that has both the name and the control
    // wins. A dialog with the right name but no such control is passed over, and the search goes
    // on.
    for (vx::ui::Dialog* pDialog : vx::ui::Manager::GetInstance()->GetDialogList()) {
        if (!pDialog) {
            continue;
        }
        const std::string& path = pDialog->m_strTemplate;
        // Only the part after the last slash or backslash is compared. In "ui/page/Bag.ui" the
        // last slash is at index 7, so nFrom is 8 and "Bag.ui" is matched with its 6 characters.
        // Case matters, and a name given with a folder does not match.
        const size_t nSlash = path.find_last_of("/\\");
        const size_t nFrom = nSlash == std::string::npos ? 0 : nSlash + 1;
        if (path.size() - nFrom != name.size() || path.compare(nFrom, name.size(), name.data(), name.size()) != 0) {
            continue;
        }
        if (vx::ui::Control* pControl = pDialog->GetControl(static_cast<unsigned int>(nControlID))) {
            // The rectangle is returned by value, so the script keeps a snapshot that does not
            // follow later movement of the control.
            return *pControl->GetRect();
        }
    }
    return kNoRect;
}

float GetTextWidth(const char* pszText, float fScale)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont || !pszText) {
        return 0.0f;
    }
    // The text is measured at its normal size and scaled afterwards, so a width of 120 at scale
    // 0.5 gives 60. A missing font or null text gives 0.
    return pFont->GetRichTextWidth(pszText) * fScale;
}

namespace {

void TurnToBagRow(int nRow)
{
    if (CBackpackPage* p = PageOf(&CInterface::GetBackpackPage)) {
        // A bag page holds 16 rows and pages count from 1: rows 0 to 15 give page 1, row 16 gives
        // page 2 and row 37 gives 37 / 16 + 1 = 3. A negative row, as from a failed search, falls
        // back to page 1.
        p->SetWhenOpenNum(nRow < 0 ? 1 : nRow / 16 + 1);
    }
}

}  // namespace

void TurnToGoodPageInPackpage(const char* pszName)
{
    // Null and empty names are dropped before the search, so they leave the bag's chosen page
    // unchanged instead of sending it to page 1.
    if (pszName && *pszName && Main()) {
        TurnToBagRow(FindBagRowByName(pszName));
    }
}

void TurnToGoodPageInPackpageByUUID(const char* pszUUID)
{
    if (pszUUID && *pszUUID && Main()) {
        TurnToBagRow(FindBagRowByUUID(pszUUID));
    }
}

void RequestMiningInfo(int nMineID)
{
    CPlayer* pMain = Main();
    // A player who is already mining gets a notice and no second start. Without a player this
    // check is skipped and the request still reaches the page.
    if (pMain && pMain->IsMiningInRole()) {
        gm::TNotify(180128, "#00ccff", "", "");
        return;
    }
    if (CMiningPage1* p = PageOf(&CInterface::GetMiningPage1)) {
        p->BeginMining(nMineID);
    }
}

void FreshGiftListPageGiftByIndex(int nIndex)
{
    CGiftBagListPage* p = PageOf(&CInterface::GetGiftBagListPage);
    // A hidden list is not refreshed, so this call has no effect until the page is on screen.
    if (p && p->IsVisible()) {
        p->FreshGiftCanGet(nIndex);
    }
}

void SetShowSorce(int nScore)
{
    if (CEssentialInformation* p = PageOf(&CInterface::GetEssentialInformation)) {
        // The score is kept within 0 to 100: -4 is stored as 0 and 135 as 100. GetShowSorce reads
        // the same field back.
        p->m_nScore = nScore < 0 ? 0 : (nScore > 100 ? 100 : nScore);
    }
}

bool GetIsEndDaoShu()
{
    CEssentialInformation* p = PageOf(&CInterface::GetEssentialInformation);
    // The running flag is not consulted. With length and elapsed both at 0, as after a stop, the
    // countdown counts as ended, while a missing page gives false.
    return p && p->m_dwCountdownElapsed >= p->m_dwCountdownLength;
}

void SetTongTianTaTimeDaoShu(bool bShow, unsigned int dwTotal, unsigned int dwSecond)
{
    if (CEssentialInformation* p = PageOf(&CInterface::GetEssentialInformation)) {
        p->m_bCountdownRunning = bShow;
        // Stopping stores a length of 0, and the elapsed count is cleared in both cases. A start
        // with 60 is reported as ended once the elapsed count reaches 60, and a stop is reported
        // as ended at once.
        p->m_dwCountdownLength = bShow ? dwTotal : 0;
        // The last argument is kept as the countdown's scene value and takes no part in the end
        // test of GetIsEndDaoShu.
        p->m_nCountdownScene = bShow ? static_cast<int>(dwSecond) : 0;
        p->m_dwCountdownElapsed = 0;
    }
}

vx::ui::Dialog* GetCurPopUpPage()
{
    return vx::ui::Manager::GetInstance()->GetPopUpDialog();
}

// Plain forwarders: one call into the page, arguments in order.
#define VX_PAGE_CALL(getter, call)                     \
    do {                                               \
        if (auto* p = PageOf(&CInterface::getter)) {   \
            p->call;                                   \
        }                                              \
    } while (0)
// Contains return statements, so it must be the last statement of the function that uses it. The
// expression reaches the page under the name p and is evaluated only when the page exists;
// otherwise the fallback is returned.
#define VX_PAGE_GET(getter, expr, fallback)            \
    do {                                               \
        auto* p = PageOf(&CInterface::getter);         \
        return p ? (expr) : (fallback);                \
    } while (0)

void Continue10TimeQiangHua() { VX_PAGE_CALL(GetQianghuaPage, ContinueQianghua()); }
void PlayInlaySuccEffect(int nHole, bool bFlag) { VX_PAGE_CALL(GetXiangQianPage, PlayInlaySuccEffectInHole(nHole, bFlag)); }
void OnTouchXiangQianPageBt(int nButton) { VX_PAGE_CALL(GetXiangQianPage, OnTouchBt(nButton)); }
// The name speaks of an effect, but the call made is the upgrade page's FreshPage.
void PlayGoodsLimitUpEffect() { VX_PAGE_CALL(GetEquipUpgradePage, FreshPage()); }
void PlayQiangHuaEffect(int nValue) { VX_PAGE_CALL(GetStrengthenEquipPage, PlayQiangHuaEffect(nValue)); }
void FreshStrengthenPage() { VX_PAGE_CALL(GetStrengthenEquipPage, FreshPage()); }
void FreshInlayPage() { VX_PAGE_CALL(GetInlayPage, FreshPage()); }
RECTF GetInlayStonePos(const char* pszStone) { VX_PAGE_GET(GetInlayPage, p->GetStonePos(pszStone), kNoRect); }
// The call macro pastes its text after the page pointer, so it can carry an assignment to a public
// field as well as a method call.
void SetEquipUpGradeSeqAnimPlay(bool bPlay) { VX_PAGE_CALL(GetEquipUpgradePage, m_bSeqAnimPlay = bPlay); }
void SetStrengthenEquipSeqAnimPlay(bool bPlay) { VX_PAGE_CALL(GetStrengthenEquipPage, m_bSeqAnimPlay = bPlay); }
void SetInlaySeqAnimPlay(bool bPlay) { VX_PAGE_CALL(GetInlayPage, m_bSeqAnimPlay = bPlay); }
// Null text is replaced by an empty string before it reaches the page, as in the other text
// setters of this group.
void SetStoneResult(const char* pszText) { VX_PAGE_CALL(GetStoneComposePage, SetResult(pszText ? pszText : "")); }
void FrushGoodList() { VX_PAGE_CALL(GetStoneComposePage, FreshStoneList()); }
RECTF GetStoneCompose(const char* pszStone) { VX_PAGE_GET(GetStoneComposePage, p->GetStonePos(pszStone), kNoRect); }
void SetGemResult(int nValue) { VX_PAGE_CALL(GetGemcombiningpage, SetGemResult(nValue)); }
void SetChongXingResultNotice(const char* pszText) { VX_PAGE_CALL(GetChongXingPage, SetResultNotice(pszText ? pszText : "")); }
void PlayChongXingEffect(bool bPlay) { VX_PAGE_CALL(GetChongXingPage, PlayChongXingEffect(bPlay)); }

void PlayFightPowerChangeEffect(bool bPlay) { VX_PAGE_CALL(GetSimpleInfoPage, PlayFightPowerChangeEffect(bPlay)); }
void PlayEffectOnSimpleInfoPage(int nControlID) { VX_PAGE_CALL(GetSimpleInfoPage, PlayEffectOnControl(nControlID)); }
void SetShowFightPowerInfo(bool bShow) { VX_PAGE_CALL(GetSimpleInfoPage, SetShowFightPower(bShow)); }
RECTF GetRoleLeftTopRectf() { VX_PAGE_GET(GetSimpleInfoPage, p->GetRoleRectf(), kNoRect); }
RECTF GetActivityControlRectf(unsigned int nActivityID)
{
    VX_PAGE_GET(GetLuaActivityPage, p->GetActivityControlRectf(nActivityID), kNoRect);
}
// Input is switched on the GameManager and not on a page, so this works without the page table.
void SetCanInput(bool bCan) { GameManager::GetInstance()->SetCanInput(bCan); }
void OnTouchGouMaiTiLi() { VX_PAGE_CALL(GetSimpleInfoPage, TouchGouMaiTiLi()); }

// Script names count mercenaries from 1 while the name bar counts from 0, so this one reads slot 0
// and the next reads slot 1. A missing bar gives 0.
int GetMercenaryID1() { VX_PAGE_GET(GetMercenaryNameBarPage, static_cast<int>(p->GetMercenaryID(0)), 0); }
int GetMercenaryID2() { VX_PAGE_GET(GetMercenaryNameBarPage, static_cast<int>(p->GetMercenaryID(1)), 0); }
int GetPageGeneralID() { VX_PAGE_GET(GetWuJiangPage, p->GetShownGeneralID(), 0); }
int GetGoodDesFunctionControlId(int nKind) { VX_PAGE_GET(GetGoodDesc2Page, p->GetFunctionControlIndex(nKind), 0); }
int GetEqupRecommendGoodDesFunctionControlId(int nKind) { VX_PAGE_GET(GetEquipGoodDescPage, p->GetFunctionControlIndex(nKind), 0); }
void TouchGooddescPageBt(int nKind) { VX_PAGE_CALL(GetGoodDesc2Page, TouchFunctionBt(nKind)); }
void TouchEquipGooddescPageBt(int nKind) { VX_PAGE_CALL(GetEquipGoodDescPage, TouchFunctionBt(nKind)); }
int GetEndlessTrialEnterNumber() { VX_PAGE_GET(GetEndlessTrialPage, p->GetEndlessTrialEnterNumber(), 0); }
bool IsEndlessTrialEnter() { VX_PAGE_GET(GetEndlessTrialPage, p->IsEnterScene(), false); }
void ResetEndlessTrialEnter() { VX_PAGE_CALL(GetEndlessTrialPage, ResetEnterScene()); }
void Tower_OnceChallenge(int a, int b) { VX_PAGE_CALL(GetEndlessTrialPage, OnceChallenge(a, b)); }
void Tower_ResetChallenge(int nValue) { VX_PAGE_CALL(GetEndlessTrialPage, ResetChallenge(nValue)); }
// The same as Tower_ResetChallenge with a value of 0.
void CoolDownEndless() { VX_PAGE_CALL(GetEndlessTrialPage, ResetChallenge(0)); }
bool IsWorldMapOpen() { VX_PAGE_GET(GetWorldMapPage, p->IsVisible(), false); }
bool GetTestPlaceIsOpen() { VX_PAGE_GET(GetTestPlacePage, p->IsVisible(), false); }
int GetTestPlaceStar() { VX_PAGE_GET(GetTestPlacePage, p->GetCurStageStar(), 0); }
bool IsPassGuoGuang() { VX_PAGE_GET(GetTestPlacePage, p->JudgeAllPass(), false); }
void SetTheSpiderHoleStringShow(int nTextID, unsigned int nSeconds) { VX_PAGE_CALL(GetEssentialInformation, SetTheSpiderHoleStringShow(nTextID, nSeconds)); }
bool GetSceneShowTime() { VX_PAGE_GET(GetEssentialInformation, p->GetSceneShowTime(), false); }
// The value is stored as given, without the clamping that SetShowSorce applies.
void SetSpiderCavesCompleteness(int nValue) { VX_PAGE_CALL(GetEssentialInformation, m_nCaveCompleteness = nValue); }
void SetMasterNeedKillNum(int a, int b, int c) { VX_PAGE_CALL(GetEssentialInformation, SetNeedKillNum(a, b, c)); }
void SetFlashScreen(int nMillis) { VX_PAGE_CALL(GetEssentialInformation, SetFlashScreen(nMillis)); }
void SetTestFinishStage(int a, int b) { VX_PAGE_CALL(GetEssentialInformation, SetTestCurStage(a, b)); }
void AddBaWangKillerInfo(int a, int b, int c, int d) { VX_PAGE_CALL(GetEssentialInformation, AddKillerInfo(a, b, c, d)); }
void AddBaWangKillInfo(int a, int b) { VX_PAGE_CALL(GetEssentialInformation, AddPlayerKillInfo(a, b)); }
void AddBaWangScoreInfo(int a, int b) { VX_PAGE_CALL(GetEssentialInformation, AddScoresInfo(a, b)); }
int GetShiLianStage() { VX_PAGE_GET(GetEssentialInformation, p->m_nNextTrialStage, 0); }
int GetShowSorce() { VX_PAGE_GET(GetEssentialInformation, p->m_nScore, 0); }
// The six master values are read straight from the page's fields. A result of 0 can mean a real 0
// or a missing page.
int GetMasterAtk() { VX_PAGE_GET(GetMasterTestPage, p->m_nMasterAtk, 0); }
int GetMasterHP() { VX_PAGE_GET(GetMasterTestPage, p->m_nMasterHP, 0); }
int GetMasterPower() { VX_PAGE_GET(GetMasterTestPage, p->m_nMasterPower, 0); }
int GetMasterDefense() { VX_PAGE_GET(GetMasterTestPage, p->m_nMasterDefense, 0); }
int GetMasterShanBi() { VX_PAGE_GET(GetMasterTestPage, p->m_nMasterShanBi, 0); }
int GetMasterBaoji() { VX_PAGE_GET(GetMasterTestPage, p->m_nMasterBaoji, 0); }
void SetSelectGoodsToFeedSpirit(int nIndex, bool bFlag) { VX_PAGE_CALL(GetElvesFeedingPage, SetCurSelGoodIndex(nIndex, bFlag)); }
void SetSpiritMainLuckyDrawIconId(bool bFlag, int nImageSet, int nIcon, float fScale) { VX_PAGE_CALL(GetElvesMianPage, SetSpiritLuckyDrawIconId(bFlag, nImageSet, nIcon, fScale)); }
void SetSpiritAttributeLuckyDrawIconId(bool bFlag, int nImageSet, int nIcon, float fScale) { VX_PAGE_CALL(GetElvesAttributePage, SetSpiritLuckyDrawIconId(bFlag, nImageSet, nIcon, fScale)); }
void TouchSpiritPageFeedPage(int nButton) { VX_PAGE_CALL(GetElfLineageMainPage, TouchFeedPageBt(nButton)); }
int GetUpState() { VX_PAGE_GET(GetFreshRoleAttributePage, p->GetPanelState(), 0); }
void NormalLevels() { VX_PAGE_CALL(GetMiniMapPage, NormalLevels()); }
void TouchMinimapXunLu() { VX_PAGE_CALL(GetMiniMapPage, TouchControlToTask(-1, -1)); }
int GetSettleAccountsType() { VX_PAGE_GET(GetBasicExercisePage, p->GetExercise(), 0); }
void ResetSettleAccountsType() { VX_PAGE_CALL(GetBasicExercisePage, ResetExercise()); }
// The short form of SetLuaActivityShowAnim: it can only switch the animation on, so the call with
// a false flag is needed to switch it off.
void SetActivityControlAnim(int nActivityID) { VX_PAGE_CALL(GetLuaActivityPage, SetShowAnim(nActivityID, true, 0)); }
void SetLuaActivityShowAnim(int nActivityID, bool bShow) { VX_PAGE_CALL(GetLuaActivityPage, SetShowAnim(nActivityID, bShow, 0)); }
void TouchActivityByID(int nActivityID) { VX_PAGE_CALL(GetLuaActivityPage, TouchActivityByID(nActivityID)); }
RECTF GetExerciseBrowsPageControlRectfById(int nButton) { VX_PAGE_GET(GetExercisBrowsePage, p->GetButtonRectF(nButton), kNoRect); }
void OpenBaWangVsPage(int nIndex, bool bFlag) { VX_PAGE_CALL(GetExercisBrowsePage, TouchVsByIndex(nIndex, bFlag)); }
bool IsMyRequestSceneType(int a, int b) { VX_PAGE_GET(GetExercisBrowsePage, p->IsMeInActivityScene(a, b), false); }

RECTF GetBountyMissionRectf(int nTask, bool bGuide)
{
    CBountyMissionPage* p = PageOf(&CInterface::GetBountyMissionPage);
    if (!p) {
        return kNoRect;
    }
    // This query also changes the page: the guide state is set before the rectangle is read and is
    // not put back here. A caller that wants only the rectangle still has to choose a guide value.
    p->SetGuide(bGuide);
    return p->GetTaskShowRect(nTask);
}

RECTF GetTaskPageRenderTaskRect(int nTask) { VX_PAGE_GET(GetTaskPage, p->GetTaskRenderRect(nTask), kNoRect); }
RECTF GetDailyTaskPageRenderTaskRect(int nTask) { VX_PAGE_GET(GetDailyActivityPointPage, p->GetTaskRenderRect(nTask), kNoRect); }
RECTF GetCurCanFinishDailyTaskRectf() { VX_PAGE_GET(GetDailyActivityPointPage, p->GetCurCanFinishTaskRectf(), kNoRect); }
// Choosing an entry refreshes the level below it: a page number redraws the chapters, and a
// chapter number in the next function redraws the gifts.
void TouchGiftBagListPageByPageID(int nID) { VX_PAGE_CALL(GetGiftBagListPage, FreshShowChapter(nID)); }
void TouchGiftBagListPageByChapterID(int nID) { VX_PAGE_CALL(GetGiftBagListPage, FreshShowGift(nID)); }
RECTF GetPageRectfInGiftBagListPageByID(int nID) { VX_PAGE_GET(GetGiftBagListPage, p->GetPageRectfByID(nID), kNoRect); }
RECTF GetChapterRectfInGiftBagListPageByID(int nID) { VX_PAGE_GET(GetGiftBagListPage, p->GetChapterRectfByID(nID), kNoRect); }
RECTF GetGiftBtRectfInGiftBagListPageByID(int nID) { VX_PAGE_GET(GetGiftBagListPage, p->GetGiftBtRectfByID(nID), kNoRect); }
bool GetIsHaveGiftCanGet() { VX_PAGE_GET(GetGiftBagListPage, p->GetIsHaveCanGet(), false); }
void OnTouchLuckyDrawPageBt(int nButton) { VX_PAGE_CALL(GetLuckyDrawPage, OnTouchBt(nButton)); }
void OnTouchQuickChangeEquipOkBt() { VX_PAGE_CALL(GetQuickChangeEquip, TouchOkBt()); }
bool PushGoodIntoQuickChangeEquipPage(const char* pszName, bool bFlag)
{
    // The page's numeric result is reduced to true or false, so scripts learn only whether
    // AddGoods gave something other than 0.
    VX_PAGE_GET(GetQuickChangeEquip, p->AddGoods(pszName, bFlag) != 0, false);
}
void OnTouchSkillPageBt(int nButton) { VX_PAGE_CALL(GetRoleSkillPage, OnTouchBt(nButton)); }
void SetTeamCopyRoomNoticeRoom(int nRoom) { VX_PAGE_CALL(GetTeamCopyroomSelectPage, SetNoticeCopyRoom(nRoom)); }
bool GetIsTouchThearenadDrectPageChangeBt() { VX_PAGE_GET(GetTheArenaDirectPage, p->m_bChangeBtTouched, false); }
void TouchThearenadDrectPageChangeBt() { VX_PAGE_CALL(GetTheArenaDirectPage, TouchChangeBt()); }
RECTF GetShoppingMallPageButtonRectByOrgName(const char* pszName, int nValue) { VX_PAGE_GET(GetShoppingMallPage, p->GetButtonRectByOrgName(pszName, nValue), kNoRect); }
bool IsOpenPtCard() { VX_PAGE_GET(GetScorePage, p->m_bOpenPtCard, false); }
bool IsOpenGoldCard() { VX_PAGE_GET(GetScorePage, p->m_bOpenGoldCard, false); }
RECTF GetNpcTalkBoxSelectBtRect(int nOption) { VX_PAGE_GET(GetNpcTalkBox, p->GetSelectControlRectf(nOption), kNoRect); }

void InitFightBossData(int a, int b, int c)
{
    CFightBossPage* p = PageOf(&CInterface::GetFightBossPage);
    // Only a result of exactly 1 shows the page. Any other value leaves it as it was, though
    // InitData has already run by then.
    if (p && p->InitData(a, b, c) == 1) {
        Show(p);
    }
}

void SetFailPageNotOpen(bool bFlag) { VX_PAGE_CALL(GetFailPage, m_bNotOpen = bFlag); }
bool GetIsGiveUpRelive() { VX_PAGE_GET(GetFailPage, p->m_bGiveUpRelive, false); }
int GetCustomsSelectPageShowDiffPage() { VX_PAGE_GET(GetCustomsSelectPage, p->m_nShowDiffPage, 0); }
RECTF GetGoodsByName(const char* pszName) { VX_PAGE_GET(GetBackpackPage, p->GetGoodsByNameRect(pszName), kNoRect); }
void SetForeverGuardWaveTips(const char* pszText, int nValue) { VX_PAGE_CALL(GetForeverGuardPage, SetWaveTipsText(pszText ? pszText : "", nValue)); }
void Escape() { VX_PAGE_CALL(GetNameBarPage, Escape()); }

// ---- Fight HUD rectangles and charge bar ----
RECTF GetAddHPRectf() { VX_PAGE_GET(GetMainScenePage, p->GetAddHPRectF(), kNoRect); }
RECTF GetSkill5() { VX_PAGE_GET(GetMainScenePage, p->GetSkill5(), kNoRect); }

void BeginXUProgressBar(unsigned int dwMillis)
{
    // The page takes a signed number, so larger values are capped first: 3000000000 becomes
    // 2147483647 instead of turning negative in the conversion.
    const int nMillis = dwMillis > 0x7fffffffu ? 0x7fffffff : static_cast<int>(dwMillis);
    VX_PAGE_CALL(GetMainScenePage, BeginXuli(nMillis));
    // The call macro does not return, so the player's charge state is set even when the main scene
    // page is missing and no bar was started.
    if (CPlayer* pMain = Main()) {
        pMain->SetXULI(true);
    }
}

const CMyGameUnionInfoPage::tagMyGameUnionInfo& GetGameUnionInfo()
{
    // The function returns a reference, so the fallback must outlive the call, and a static object
    // does. Both branches name existing objects, so no temporary copy is made. A caller that keeps
    // the reference sees later changes to the page's own data.
    static const CMyGameUnionInfoPage::tagMyGameUnionInfo s_none;
    VX_PAGE_GET(GetMyGameUnionInfoPage, p->m_stUnionInfo, s_none);
}

#undef VX_PAGE_CALL
#undef VX_PAGE_GET
