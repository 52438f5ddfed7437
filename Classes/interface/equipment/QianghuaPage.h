#pragma once
// Page of page-table slot 48 (layout "qianghuapage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CQianghuaPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shows the page for the main player's bag or worn goods of that id.
    void Open(const char* pszUUID);
    using vx::ui::Dialog::Open;
    std::string m_strGoodsID;

    // The strengthen bonus of a level: rate ("propery" / 10000) and flat
    // ("basepropery"); both 0 for level 0 or below; unchanged without a player.
    void GetCurPinZhiLevelAdd(float& fRate, int nLevel, int nQuality, int& nFlat);
    // The cost of one strengthen level: money, gold, odds (percent), the level
    // lost on failure, the bonus rate and flat, and the runes it takes (at
    // least 1), scaled by the strengthen parameters of the cap, the position
    // and the quality. Money and gold are -1 when a table is missing; nothing
    // changes without a main player.
    void GetUpgradeExpend(int& nMoney, int& nGold, int& nOdds, int& nFailUpgrade, float& fPropery, int nLevel,
                          int nQuality, int& nBasePropery, int nLevelCap, std::string& strRuneName, int& nRuneNameID,
                          int& nRuneCount, int nPosition, bool bGoldToMoney);

    // ---- Script calls (openers, queries, setters, touches) ----
    // One or ten rune strengthenings of the shown equipment.
    void TouchFuWenQiangHua() { ++m_nFuWenQiangHua; }
    void TouchFuWenQiangHua10Time() { m_nFuWenQiangHua += 10; }
    void ContinueQianghua() { ++m_nContinued; }
    int m_nFuWenQiangHua = 0;
    int m_nContinued = 0;
};
