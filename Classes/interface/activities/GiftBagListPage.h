#pragma once
// Page of page-table slot 158 (layout "giftbaglistpage.xml").

#include <map>
#include "interface/framework/PageRects.h"
#include "vxUI/vxDialog.h"

class CGiftBagListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Feature prompts: the gift bags that can be taken now (the page's gift
    // check keeps the count); 0 while the page is visible.
    int GetIsHaveCanGetNumber() { return IsVisible() ? 0 : m_nCanGetNumber; }
    int m_nCanGetNumber = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nPage, int nChapter)
    {
        m_nShowPage = nPage;
        m_nShowChapter = nChapter;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    void FreshShowChapter(int nPage) { m_nShowPage = nPage; }
    void FreshShowGift(int nChapter) { m_nShowChapter = nChapter; }
    void FreshGiftByIndex(int nIndex) { m_nFreshedGift = nIndex; }
    // A gift was claimed: which gifts can be claimed is worked out again (0 = all).
    void FreshGiftCanGet(int nGiftID) { m_nFreshCanGetID = nGiftID; }
    int m_nFreshCanGetID = -1;
    bool GetIsHaveCanGet() const { return m_nCanGetNumber > 0; }
    // Rectangles of a page tab, a chapter row and a gift's button; all zeros when not shown.
    RECTF GetPageRectfByID(int nID) const { return m_pageRects.Find(nID); }
    RECTF GetChapterRectfByID(int nID) const { return m_chapterRects.Find(nID); }
    RECTF GetGiftBtRectfByID(int nID) const { return m_giftBtRects.Find(nID); }
    int m_nShowPage = 0;
    int m_nShowChapter = 0;
    int m_nFreshedGift = -1;
    PageRects<int> m_pageRects;
    PageRects<int> m_chapterRects;
    PageRects<int> m_giftBtRects;
};
