#pragma once
// Page of page-table slot 50 (layout "chongxingpage.xml").

#include <string>
#include "vxUI/vxDialog.h"

class CChongXingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shows the page for the main player's goods of that id; nothing without it.
    void Open(const char* pszUUID);
    using vx::ui::Dialog::Open;
    // The goods the page works on; empty while closed.
    std::string m_strGoodsID;

    // The step to targetStar of an equipment of that quality, level limit and
    // position: material, count, money, odds (percent), the attribute rate and
    // flat bonus (flat is only written when the tables are loaded).
    void CalCulateUpStarInfo(int nQuality, int nTargetStar, std::string& strMaterial, int& nCount, int& nMoney,
                             int& nOdds, float& fRate, int& nFlat, int nLevelLimit, int nPosition,
                             bool bConvertMaterial);

    // ---- Script calls (openers, queries, setters, touches) ----
    // One or ten star raises of the shown equipment.
    void TouchShenXing() { ++m_nShenXing; }
    void TouchShenXing10Time() { m_nShenXing += 10; }
    void SetResultNotice(const char* pszText) { m_strResultNotice = pszText ? pszText : ""; }
    void PlayChongXingEffect(bool bPlay) { m_bPlayEffect = bPlay; }
    int m_nShenXing = 0;
    std::string m_strResultNotice;
    bool m_bPlayEffect = false;
};
