#pragma once
// Free game functions that scripts and pages call: page openers by keyword and
// by function-bar lock, page queries, setters and simulated touches, camera,
// effect, sound and download glue. Each reaches the one game manager and its
// page table; without the main player, the scene or the page it does nothing.

#include <cstdint>

#include "interface/framework/MsgBoxPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "vxMath/vxMath.h"

namespace vx {
namespace ui {
class Dialog;
}
}  // namespace vx
namespace cc {
struct cc_timeval;
}
class CEffect;
class CGameObject;
class CGoods;
class CMainCamera;
class CPromptGuide;
class CShape;
struct kmVec3;

// ---- Page openers and page glue ----
void OpenUI(const char* pszName);
void OpenEffectPage();
void SetEffectPageTalk(int nTalkID);
void OpenShopPage(int nValue);
void OpenLanZhuanLevelGiftBagPage();
bool IsHaveLvGigtCanBuy();
void OpenBasicExerciseRewardPage(bool bFlag, int a, int b);
void OpenJingJiChangRewardPage(bool bFlag, int a, int b);
void RewardObtain(const char* pszName, int nCount);
void OpenTally(int a, int b, int c, const char* pszText, const char* pszText2);
void CBuyWin(int nKind);
bool CheckHighLadderChallengePage();
void SetNotShowActivityId(unsigned int nActivityID);
void HideAll();
void ShowMainLoopPage();
void BeginPopup(vx::ui::Dialog* pDialog);
void EndPopup();
// The scripts' form: the dialog is not used.
void EndPopup(vx::ui::Dialog* pDialog);
// 1 when a visible dialog's layout file name (after the last "/" or "\\") is the text.
int CheckUIPageVisible(const char* pszFile);
// The bag grid control (index modulo 32) of the first entry with the goods; -1 when none.
int GetControlIDInPackage(const char* pszName);
int GetControlIDInPackageByUUID(const char* pszUUID);
// The place (from 0) of the first bag row holding goods of that key name
// (that uuid), after the row list is refreshed; -1 when none.
int FindBagRowByName(const char* pszName);
int FindBagRowByUUID(const char* pszUUID);

// ---- Scene, camera and effects ----
CMainCamera* GetCurrentCamera();
CPromptGuide* GetPromptGuide();
kmVec3 GetCurrentCameraPos();
void SetCurViewPos(float x, float y);
void AutoMoveCamera(float fTo, float fSpeed);
void AutoMoveCamera(float fFrom, float fTo, float fSpeed);
// Nothing while the camera glides.
void ShockCamera(float fAmplitude, unsigned int dwLength, bool bShakeX, bool bShakeY);
CEffect* AddSceneEffect();
int GetCurSceneMonsterNum();
cc::cc_timeval* GetBlackEffectTime();
unsigned int GetBlackEffectAliveTime();
void SetShowReady(int nCount, int nDuration);
void SetIsRenderLevelUp(bool bRender);
void SetMonsterreFreshTime(int nTime);
void EditBlock(bool bOn);

// ---- Engine, sound, downloads ----
int VX_rand(int a, int b);
float VX_randFloat(float a, float b);
float VX_ABSF(float f);
unsigned int GetCurTime();
void StopSoundEffect(unsigned int nSoundID);
int GetYanWuDifficulty(const char* pszColumn);
// Only http and https addresses reach the browser.
void OpenURLInBrowser(const char* pszURL);
void RequestInstallNewVersion();
// Names that are absolute or hold ".." are refused.
void RequestDownLoadFile(const char* pszFile);
void RequestUpdateVersion();
float GetTotalDownLoadByte(const char* pszFile);
float GetDownLoadByte(const char* pszFile);
int GetDownLoadState(const char* pszFile);
float GetDownFilePercent(const char* pszFile);

// ---- Page openers for scripts ----
void OPenWorldMap(int nMapID);
void OpenBasicExercise(int nExerciseID);
void OpeneExerciseBrows();
// Non-zero opens both arena HP pages (own and enemy), zero closes them.
void ShowJingJiChangHpPage(int nShow);
void OpneAchievementPage(bool bFlag, int a, int b, int c);
void OpenQIFUPage(vx::ui::Dialog* pParent);
void OpenPrayPage();
void OpenJJCPage();
void OpenHuodongPage();
void OpenShouchongPage();
void OpenVip5WingPage();
void OpenCShoppingMallPage(int nTab, vx::ui::Dialog* pParent);
void OpenShoppingMallPageByGoods(const char* pszName, int nTab, vx::ui::Dialog* pParent);
void OpenScoresShoppingPage(int a, int b, vx::ui::Dialog* pParent);
void OpenLingPaiShoppingPage(int a, int b, vx::ui::Dialog* pParent);
void OpenUnionShoppingPage(int a, int b, vx::ui::Dialog* pParent);
void OpenBlackShoppingPage(int a, int b, vx::ui::Dialog* pParent);
void OpenShopConvertPage();
void OpenWujinshilianPage();
void OpenYanWuChangPage();
void OpenBossChouJiang();
void OpenBountyMissionPage();
void OpenXuanShangPage();
void ShowGujia(CShape* pShape);
void ShowStoneCompose();
void ShowComResult();
void ShowXunBaoPage();
void ShowForeverGuardPage();
void OpenSpecialEffectPage(int nType, unsigned int nLife, unsigned int nModelID, float fScale, float fAnimScale,
                           float fDirAngle, float fHeight, float fCameraHeight, float fLookHeight, int nGroup = 0,
                           int nGroupValue = 0, bool bKeepPages = false, bool bTint = false,
                           unsigned int dwTintColor = 1073741824u, const char* pszCaption = "",
                           bool bRestoreActive = true);
void CloseSpecialEffectPage();
void OpenOkMsgBox(const char* pszText, E_MSGBOXTYPE eType);
void HideAllPage();
void OpenLimitKillPage();
void OpenLuckyDrawPage(bool bFlag);
void OpenSpiderCavesPage();
void OpenYundartPage();
void OpenPlunderdartPage();
void OpenMasterTestPage();
void OpenWorldBossPage();
void OpenEliteBossPage();
void OpenTestPlacePage(bool bFlag);
void OpenSweepPage(int a, int b);
void OpenSceneSelectPageBySceneID(int nMapID, int nSceneID);
void OpenExerciseOverPage(int nWin);
void OpenYonghengshouweiscorepage(int nScore);
void OpenUnionHallPage();
void OpenMaovingTargetPage(int a, int b, int c);
void OpenMaovingTargetPage1(int a, int b, int c, bool bFlag, int d, int e);
void OpenGameActivityNotice();
void DebuggingGameActivityNotice();
void OpenLiBaoPage(int nPage, int nChapter);
void CloseLiBaoPage();
void OpenZhunXiangPage();
void OpenVipPage(vx::ui::Dialog* pParent);
void OpenVipNotifyPage(int a, int b);
void OpenSignNotifyPage(int nValue, vx::ui::Dialog* pParent);
void OpenGetMonthCardReward(int a, int b, int c, int d, int e, int f);
void OpenFreshRoleAttributePage();
void OpnePackagePage();
void OpenTaskPage();
void OpneElfLineageMainPage();
void OpenTheChartsPage();
void OpenMailListPage();
void OpneTeamCopyroomSelectPage();
void OpenSkillPage();
void OpenSystemPage();
void OpenGuildPage();
void OpenMeridianSystemPage();
void OpenMilitaryOfficerMainPage();
void OpenMilitaryOfficerIdentificationPage();
void OpenFriendPage();
void OpneSignInReward();
void OpenBeStrongerPage();
void OpenHorcruxPage();
void OpenNewSelectPage();
// Opens the look-up panel the goods' "waytoget" names: 1 when it opened, else the look-up's result.
int OpenGoodsLockPage(vx::ui::Dialog* pParent, const char* pszName, int nValue = -1, int nWayKind = 1, int a = 0,
                      int b = 0, int c = 0);
void FailedForTimeOut();

// ---- Page queries, setters and simulated touches ----
// The rectangle of the control in the first dialog whose layout file name is
// the text and that has the control; all zeros when none.
RECTF GetPageControlRectf(const char* pszFile, int nControlID);
float GetTextWidth(const char* pszText, float fScale);
void TurnToGoodPageInPackpage(const char* pszName);
void TurnToGoodPageInPackpageByUUID(const char* pszUUID);
void RequestMiningInfo(int nMineID);
void FreshGiftListPageGiftByIndex(int nIndex);
void SetShowSorce(int nScore);
bool GetIsEndDaoShu();
void SetTongTianTaTimeDaoShu(bool bShow, unsigned int dwTotal, unsigned int dwSecond);
vx::ui::Dialog* GetCurPopUpPage();
void Continue10TimeQiangHua();
void PlayInlaySuccEffect(int nHole, bool bFlag);
void OnTouchXiangQianPageBt(int nButton);
void PlayGoodsLimitUpEffect();
void PlayQiangHuaEffect(int nValue);
void FreshStrengthenPage();
void FreshInlayPage();
RECTF GetInlayStonePos(const char* pszStone);
void SetEquipUpGradeSeqAnimPlay(bool bPlay);
void SetStrengthenEquipSeqAnimPlay(bool bPlay);
void SetInlaySeqAnimPlay(bool bPlay);
void SetStoneResult(const char* pszText);
void FrushGoodList();
RECTF GetStoneCompose(const char* pszStone);
void SetGemResult(int nValue);
void SetChongXingResultNotice(const char* pszText);
void PlayChongXingEffect(bool bPlay);
void PlayFightPowerChangeEffect(bool bPlay);
void PlayEffectOnSimpleInfoPage(int nControlID);
void SetShowFightPowerInfo(bool bShow);
// The activity bar's icon of that id on screen; all zeros when none.
RECTF GetActivityControlRectf(unsigned int nActivityID);
// Input allowed (true) or blocked (the game manager's flag).
void SetCanInput(bool bCan);
RECTF GetRoleLeftTopRectf();
void OnTouchGouMaiTiLi();
int GetMercenaryID1();
int GetMercenaryID2();
int GetPageGeneralID();
int GetGoodDesFunctionControlId(int nKind);
int GetEqupRecommendGoodDesFunctionControlId(int nKind);
void TouchGooddescPageBt(int nKind);
void TouchEquipGooddescPageBt(int nKind);
int GetEndlessTrialEnterNumber();
bool IsEndlessTrialEnter();
void ResetEndlessTrialEnter();
void Tower_OnceChallenge(int a, int b);
void Tower_ResetChallenge(int nValue);
void CoolDownEndless();
bool IsWorldMapOpen();
bool GetTestPlaceIsOpen();
int GetTestPlaceStar();
bool IsPassGuoGuang();
void SetTheSpiderHoleStringShow(int nTextID, unsigned int nSeconds);
bool GetSceneShowTime();
void SetSpiderCavesCompleteness(int nValue);
void SetMasterNeedKillNum(int a, int b, int c);
void SetFlashScreen(int nMillis);
void SetTestFinishStage(int a, int b);
// The overlord feed of the scene information overlay.
void AddBaWangKillerInfo(int nKiller, int nVictim, int nOverlord, int nStreak);
void AddBaWangKillInfo(int nKills, int nSecond);
void AddBaWangScoreInfo(int nType, int nValue);
// A line with the name of that player of the current scene (texts 180142, 180144).
void AddBaWangEnterInfo(int nObjectID);
void AddBaWangLeaveInfo(int nObjectID);
int GetShiLianStage();
int GetShowSorce();
int GetMasterAtk();
int GetMasterHP();
int GetMasterPower();
int GetMasterDefense();
int GetMasterShanBi();
int GetMasterBaoji();
void SetSelectGoodsToFeedSpirit(int nIndex, bool bFlag);
void SetSpiritMainLuckyDrawIconId(bool bFlag, int nImageSet, int nIcon, float fScale);
void SetSpiritAttributeLuckyDrawIconId(bool bFlag, int nImageSet, int nIcon, float fScale);
void TouchSpiritPageFeedPage(int nButton);
int GetUpState();
void NormalLevels();
void TouchMinimapXunLu();
int GetSettleAccountsType();
void ResetSettleAccountsType();
void SetActivityControlAnim(int nActivityID);
void SetLuaActivityShowAnim(int nActivityID, bool bShow);
void TouchActivityByID(int nActivityID);
RECTF GetExerciseBrowsPageControlRectfById(int nButton);
void OpenBaWangVsPage(int nIndex, bool bFlag);
bool IsMyRequestSceneType(int a, int b);
RECTF GetBountyMissionRectf(int nTask, bool bGuide);
RECTF GetTaskPageRenderTaskRect(int nTask);
RECTF GetDailyTaskPageRenderTaskRect(int nTask);
RECTF GetCurCanFinishDailyTaskRectf();
void TouchGiftBagListPageByPageID(int nID);
void TouchGiftBagListPageByChapterID(int nID);
RECTF GetPageRectfInGiftBagListPageByID(int nID);
RECTF GetChapterRectfInGiftBagListPageByID(int nID);
RECTF GetGiftBtRectfInGiftBagListPageByID(int nID);
bool GetIsHaveGiftCanGet();
void OnTouchLuckyDrawPageBt(int nButton);
void OnTouchQuickChangeEquipOkBt();
// True when the quick equipment change prompt took the item.
bool PushGoodIntoQuickChangeEquipPage(const char* pszName, bool bFlag);
void OnTouchSkillPageBt(int nButton);
void SetTeamCopyRoomNoticeRoom(int nRoom);
bool GetIsTouchThearenadDrectPageChangeBt();
void TouchThearenadDrectPageChangeBt();
RECTF GetShoppingMallPageButtonRectByOrgName(const char* pszName, int nValue);
bool IsOpenPtCard();
bool IsOpenGoldCard();
RECTF GetNpcTalkBoxSelectBtRect(int nOption);
void InitFightBossData(int a, int b, int c);
void SetFailPageNotOpen(bool bFlag);
bool GetIsGiveUpRelive();
int GetCustomsSelectPageShowDiffPage();
// The backpack cell holding that goods; the empty rectangle when none.
RECTF GetGoodsByName(const char* pszName);
void SetForeverGuardWaveTips(const char* pszText, int nValue);
void Escape();
// The fight HUD's potion button and fifth skill button (zero without the page).
RECTF GetAddHPRectf();
RECTF GetSkill5();
// Starts the HUD's charge bar for the duration (ms) and marks the main player as charging.
void BeginXUProgressBar(unsigned int dwMillis);
// The union record kept by the own-union page (a new record without the page
// table); a reference, so that a page reading it every frame copies nothing.
const CMyGameUnionInfoPage::tagMyGameUnionInfo& GetGameUnionInfo();
