#pragma once
// Page of page-table slot 2 (layout "stonecompose.xml").

#include <string>
#include <map>
#include "interface/framework/PageRects.h"
#include "vxUI/vxDialog.h"

class CStoneCompose : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetResult(const char* pszText) { m_strResult = pszText ? pszText : ""; }
    void FreshStoneList() { ++m_nFreshCount; }
// Where a stone is drawn; all zeros when it is not shown.
    RECTF GetStonePos(const char* pszStone) const { return m_stoneRects.Find(pszStone ? pszStone : ""); }
    std::string m_strResult;
    int m_nFreshCount = 0;
    PageRects<std::string> m_stoneRects;
};
