#pragma once
// The mailbox (page-table slot 101, layout "maillistpage.xml"): mail headers
// six a page, newest first, the selected mail's text with up to three
// attachments, and take, take-all, delete and delete-all. Mail commands go
// wrapped for the player's own object. The headers survive closing; only the
// delete reply and log-out remove them. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CMailListPage : public vx::ui::Dialog {
public:
    static constexpr int kRowsPerPage = 6;
    // An opened mail shows this many of its attachments.
    static constexpr size_t kShownGoods = 3;

    // One mail header: dates written "year-month-day".
    struct MAILINFO {
        int32_t nMailID = 0;
        int32_t nRead = 0;
        int32_t nGoods = 0;
        std::string strSendDate;
        std::string strSecondDate;
        std::string strTitle;
    };
    // One attachment of an opened mail: a goods key or "exp", "gold", "money".
    struct MailGoodsInfo {
        std::string strOrigName;
        int32_t nCount = 0;
    };

    CMailListPage();
    ~CMailListPage() override;

    bool Create(const char* pszFile) override;
    // Nothing until the VIP table is read; else the list request and the page.
    void Open() override;
    // Read flags go back to the role's headers; the unread count is recomputed.
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    void Init();
    // Stores the unread count on the prompt guide; true when some mail is unread.
    bool IsHaveNewMail();
    // Adds the header, or overwrites the one of the same mail.
    void SetMainInfo(MAILINFO info);
    // After a list reply: page count from the mails, back to page 1.
    void RelatedOperate();
    // Removes one mail (-1: all) and keeps the current page within the count.
    void DeleteMail(int nMailID);
    void DeletMailInfo();
    // The opened mail's text and attachments (the first three are shown).
    void GetMailContent(int nMailID, int nGoodsFlag, int nReadFlag, const char* pszText,
                        std::vector<MailGoodsInfo> vGoods);
    void ResetSelected();
    // Sends a delete for every mail without attachments; bKept when one has some.
    void DeleteALLTextMail(bool& bKept);

    void BackgroundRender();
    void DrawMailList();
    void RenderInfo(int nFirstLine);

    // The mail shown in row r of the current page; -1 when the row is empty.
    int MailOfRow(int nRow) const;

    int32_t m_nSelectedMail = -1;
    int32_t m_nCurPage = 1;
    int32_t m_nPageCount = 1;
    int32_t m_nListTouch = -1;
    int32_t m_nPressedPageButton = -1;
    int32_t m_nPulseStep = 0;
    bool m_bPulseShrinking = false;
    uint32_t m_dwPulseTime = 0;
    bool m_bDragging = false;
    float m_fLastX = 0.0f;
    float m_fLastY = 0.0f;
    int32_t m_nInertiaFrames = 0;
    float m_fLastDelta = 0.0f;
    float m_fScrollOffset = 0.0f;
    float m_fInertiaSpeed = 0.0f;
    float m_fDragStartX = 0.0f;
    float m_fDragStartY = 0.0f;
    int32_t m_nContentTouch = -1;
    // The attachment slot a touch pressed, -1 none.
    int32_t m_nPressedSlot = -1;
    int32_t m_nContentLines = 0;
    float m_fLineHeight = 0.0f;
    unsigned int m_hBackLeft = 0;
    unsigned int m_hBackRight = 0;
    std::string m_strContent;
    std::map<int32_t, MAILINFO> m_mapMail;
    std::vector<MailGoodsInfo> m_vShownGoods;
    vx::ui::Manager::tagSequecenAnim m_newMailAnim;

private:
    void SendList();
    void SendOpen(int nMailID);
    void SendTake(int nMailID);
    void SendDelete(int nMailID);
    void ShowPageText();
    void ShowTakeButtons(bool bShow);
    int VisibleLines() const;
    // Shows the scrollbar sized for the content when it does not fit, else hides it.
    void FitScrollbar();
    void ClampScroll();
    void OnDelete();
    void OnDeleteAll();
    void OnTake();
    void OnTakeAll();
    // Whether the bag has a free slot for every shown goods that is not a currency.
    bool BagHoldsShownGoods() const;
    void DrawSlots();
    void DrawSeparators();

    vx::ui::TypeFont* m_pFont = nullptr;
    // Content lines split once per mail opened; drawing reads them.
    std::vector<std::string> m_vLines;
    char m_szValues[3][32] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wStatic5[9] = {};
    uint16_t m_wStatic7[9] = {};
    uint16_t m_wStatic8[9] = {};
    uint16_t m_wScrollbar[9] = {};
};

// Message-box answers of the delete questions; PageStick also serves as "no" and close.
void MailDeleteAffirm(void* pParam);
void DeleteALLMail(void* pParam);
void PageStick(void* pParam);
