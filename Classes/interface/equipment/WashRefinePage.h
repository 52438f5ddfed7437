#pragma once
// Page of page-table slot 57 (layout "washrefinepage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CGoods;

class CWashRefinePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shows the page for the main player's goods of that id.
    void Open(const char* pszUUID);
    using vx::ui::Dialog::Open;
    std::string m_strGoodsID;

    // The language id of an extra-property kind: 260-274 give 10417-10431, any other 10227.
    static int TypeObtain(int nKind);
    // One extra-property line: the text of the id used as a format with the
    // value and a suffix (empty here: the top-of-range mark needs the
    // refresh configuration, which this client does not load); text 10227 alone for that id.
    static std::string SetTextPublic(const CGoods* pGoods, int nTextID, float fValue, int nGradeProperty);
    // Works out the grade's display colour and discards it; the value stays.
    static void FreshColorAndAddvalue(float& fValue, const CGoods* pGoods, int nGradeProperty);
    // The server refreshed the equipment: the page shows the wash result.
    void WashNewsDataReadR() { ++m_nWashResults; }
    int m_nWashResults = 0;
};
