#pragma once
// The gift-bag list page (page-table slot 158, layout "giftbaglistpage.xml"):
// the "giftbaglist" catalogue as tabs, a scrolling chapter list and a
// scrolling list of the selected chapter's gifts with their claim buttons.
// It also holds the claim rules: which gifts can be claimed now, the display
// order of a chapter, and the catalogue-wide questions of the activity bar
// and the prompts. The server decides every claim; the rules only drive what
// is shown. Drawing a frame does not allocate.

#include <cstdint>
#include <map>
#include <string>

#include "data/GiftBagDataMgr.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CGiftBagListPage : public vx::ui::Dialog {
public:
    struct tagPageAndName {
        int id = 0;
        std::string name;
    };
    // One scrolling list: its tracked touch, touch-down point, drag and offset.
    struct GiftList {
        int nTouchID = -1;
        float fDownX = 0.0f, fDownY = 0.0f;
        bool bDrag = false;
        float fOffset = 0.0f;
    };
    // Row geometry of a list read from its template, marker and area controls.
    struct RowGeometry {
        RECTF rcTemplate{0.0f, 0.0f, 0.0f, 0.0f};
        RECTF rcArea{0.0f, 0.0f, 0.0f, 0.0f};
        float fHeight = 0.0f;
        float fStep = 0.0f;
    };

    ~CGiftBagListPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Opens at a tab and a chapter (each used when > 0). Nothing without a
    // main player or the title table.
    void Open(int nPageID, int nChapterID);
    using vx::ui::Dialog::Open;
    // Selects a tab (an unknown id keeps the current one) and its first chapter.
    void FreshShowChapter(int nPageID);
    // Selects a chapter of the current tab; an unknown id shows no gifts.
    void FreshShowGift(int nChapterID);
    // Screen rectangles of a tab, a visible chapter row and a visible gift's
    // claim button; all zeros when not found.
    RECTF GetPageRectfByID(unsigned int nPageID);
    RECTF GetChapterRectfByID(unsigned int nChapterID);
    RECTF GetGiftBtRectfByID(unsigned int nGiftID);

    // ---- Claim rules ----
    // Re-evaluates the shown gifts (0 = all, else the gift of that id) and
    // renumbers them: claimable, waiting, used up, each by display index.
    void FreshGiftCanGet(int nGiftID);
    // 1 when a gift of the map is claimable and not used up; changes nothing.
    int GetLiBaoIsG(const std::map<int, tagLiBaoInfo>& gifts) const;
    // GetLiBaoIsG of a chapter of the current tab; 0 when it is not there.
    int GetChapterIsG(int nChapterID) const;
    // Whether any catalogue row is claimable (false while the page is visible).
    bool GetIsHaveCanGet() const;
    // How many catalogue rows are claimable (0 while the page is visible).
    int GetIsHaveCanGetNumber() const;

    // The largest scroll offset of a list with n rows.
    static float MaxOffset(const RowGeometry& g, size_t n);
    RowGeometry ChapterGeometry();
    RowGeometry GiftGeometry();
    // Gift claim command (sub-id 280) for the gift id.
    static void SendGetGift(int nGiftID);

    int m_nCurPageID = 0;
    int m_nSelectChapter = 0;
    vx::ui::Dialog* m_pReturnDialog = nullptr;
    GiftList m_chapterList;
    GiftList m_giftList;
    float m_fTapX = 0.0f, m_fTapY = 0.0f;
    uint32_t m_dwOpenTime = 0;

    std::map<int, tagGiftPageInfo> m_mapAllPages;
    tagGiftPageInfo m_curPage;
    std::map<int, tagPageAndName> m_mapPageTabs;
    std::map<int, tagPageAndName> m_mapChapterRows;
    std::map<int, tagLiBaoInfo> m_mapShowGifts;

private:
    void ReadCatalogue();
    void MakeChapterMarks();
    void ReleaseChapterMarks();
    void ResetList(GiftList& list, unsigned int nBarID);
    void SetScrollBar(unsigned int nBarID, size_t nRows, const RowGeometry& g);
    void FollowScrollBar(unsigned int nBarID, const GiftList& list, const RowGeometry& g);
    void DrawBackground();
    void DrawChapters();
    void DrawGifts();
    void DrawGiftRow(const tagLiBaoInfo& gift, float dy, const RECTF& rcArea, bool bVip);
    void DrawGiftButton(const tagLiBaoInfo& gift, const RECTF& rcButton, bool bVip);
    void TapGiftButton(const tagLiBaoInfo& gift, bool bVip);
    bool TakeTap(const RECTF& rc);

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hLeft = 0;
    unsigned int m_hRight = 0;
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wStatic8[9] = {};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wScrollbar[9] = {};
    uint16_t m_wStatic3[9] = {};
    uint16_t m_wStatic12[9] = {};
    // One mark a chapter of every tab, kept by chapter id.
    struct ChapterMark {
        vx::ui::Manager::tagSequecenAnim anim;
        vx::ui::ParticleSystemQuad* pEffect = nullptr;
    };
    std::map<int, ChapterMark> m_mapMarks;
};

// Display order: the smaller display index first.
bool CompIndexGiftList(const tagLiBaoInfo& a, const tagLiBaoInfo& b);
