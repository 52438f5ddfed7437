#pragma once
// Script functions that settle fights and hand data to pages: boss, overlord
// and arena results (the damage ranking, the overlord log, settlements, the
// defence tips, returns to town) and the JSON answers that fill the shops, the
// lucky draw and the announcement strip. Each reaches the one game manager
// and its page table; without the scene, the main player or the page it does
// nothing, and none reports anything to the script.

#include "km/km.h"

// ---- Boss, overlord and arena results ----
// The offline-arena result ("victory" or "failure") with the tally page's time value.
void Settlement(const char* pszResult, int nValue);
void AddBossHurtList(int nCount, int nPlace, int nPlayerID, const char* pszName, int nHurt, int nNumber, float fShare);
void AddBossRewardList(bool bWin, int a, int b, int c, int d, int e, int f, int g, int h);
// (0, 0) outside 0-5.
kmVec2 GetWorldBossSkillPosByIndex(int nIndex);
void OpenSummonBossPage(const char* pszJson);
void OpenEliteBossPage(const char* pszJson);
void OpenBawangCaculatePage(const char* pszJson);
void OpenWorldMsgBox(const char* pszText, bool bFlag);
void WorldBossWin(void* pParam);
void MsgProtectEscape(void* pParam);
void NotifyProtecterEscape(int nStringID);
void MasterTestWin();
void ShiLianZhiDiWin();
void ShiLianZhiDiFail();
void ReliveByFightFail();
void ShowForeverGuardPlayerTips(int nMonsterID, int nKind);
void SetSweepingReward(int a, int b, int c, const char* pszItem1, int nAmount1, const char* pszItem2, int nAmount2);

// ---- Shop, draw and notice data ----
void InitConverShopData(const char* pszJson);
void InitShoppingBlackData(const char* pszJson);
void InitShoppingUnionData(const char* pszJson);
// "shoptype" 1 fills the score shop, 2 the token shop.
void InitShoppingScoreData(const char* pszJson);
// The mall's answer: opens it, at the remembered goods when one is named.
void InitItemTowerData(const char* pszJson);
void GetLuckDrawGoods(const char* pszJson);
void AddLiBaoGoods(const char* pszName, int nCount);
void InitChargeSuccessData(const char* pszText, int nVipLevel, int nVipExp, int nAmount);
