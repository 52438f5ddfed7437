// The mailbox page.
//
// Index: commands · list and content · open and close · buttons · touches · drawing · callbacks

#include "interface/social/MailListPage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxWindow.h"

namespace {

// These four values go into byParam of a command whose byCmd is 1, and each goes out with its own
// length: 10 bytes for list and delete, 14 for open, 18 for take.
constexpr uint8_t kMailTake = 42;
constexpr uint8_t kMailOpen = 43;
constexpr uint8_t kMailDelete = 44;
constexpr uint8_t kMailList = 45;
constexpr unsigned int kMailTakeButton = 2008;
constexpr unsigned int kMailTakeAllButton = 2009;
constexpr unsigned int kMailFirstRow = 3000;
constexpr uint32_t kMailToastColor = 0x0000ccffu;
const char* const kMailNoticeColor = "#00ccff";
constexpr uint32_t kMailSeparatorDark = 0xff201913u;
constexpr uint32_t kMailSeparatorLight = 0xff4e473du;

#pragma pack(push, 1)
// Packed so that the arguments follow the header without padding. The total of 18 bytes less three
// 4-byte arguments leaves a 6-byte header, so a length of 10 carries one argument, 14 two and 18
// three. The lengths are written as plain numbers at the calls and must change with this layout.
struct stMailCmd {
    Cmd::t_GameCmd head;
    int32_t nArg[3];
};
#pragma pack(pop)
static_assert(sizeof(stMailCmd) == 18, "the longest mail command is 18 bytes");

CMailListPage* MailPage() { return pages::Get(&CInterface::GetMailListPage); }

// A mail command of nLen bytes wrapped for the player's own object.
void MailSend(uint8_t byParam, int nLen, int32_t a, int32_t b = 0, int32_t c = 0)
{
    // Without a main player there is nobody to carry the command; it is dropped and the caller is
    // not told.
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    stMailCmd cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = byParam;
    cmd.nArg[0] = a;
    cmd.nArg[1] = b;
    cmd.nArg[2] = c;
    // nLen decides how many arguments leave, and those beyond it are filled but not sent. It must
    // not exceed the 18 bytes of the struct.
    pMain->SendCmdToMe(&cmd.head.head, nLen);
}

bool MailIsCurrency(const std::string& strName)
{
    // The match is exact and case-sensitive; any other name is taken for goods that need a bag
    // slot.
    return strName == "exp" || strName == "gold" || strName == "money";
}

void MailNotify(int nTextID)
{
    gm::TNotify(nTextID, kMailNoticeColor, "", "");
}

void MailAsk(CMailListPage* pPage, int nTextID, MSGBOXCALLBACK pfnYes)
{
    CInterface* pTable = gm::GetInterface();
    if (CMsgBoxPage* pBox = pTable ? pTable->GetMsgBoxPage() : nullptr) {
        // Only "yes" differs between the questions. Both "no" and the close event run PageStick,
        // which pops the page up again if it is still visible.
        pBox->Open(loginui::CText(nTextID), EMSG_YESNO, pfnYes, &PageStick, 30136, 30137, 30140, false, false);
        pBox->SetParentDlg(pPage);
        pBox->SetCloseEvent(&PageStick);
    }
}

vx::ui::Scrollbar* MailBar(CMailListPage* pPage)
{
    // Null when control 1009 is absent or is not a scrollbar, so callers test the result before
    // use.
    return dynamic_cast<vx::ui::Scrollbar*>(pPage->GetControl(1009));
}

}  // namespace

CMailListPage::CMailListPage()
{
    m_newMailAnim.dwAnimID = 26;
    m_newMailAnim.dwCurTime = 0;
}

CMailListPage::~CMailListPage()
{
    vx::graphics::DeleteTexture(m_hBackLeft);
    vx::graphics::DeleteTexture(m_hBackRight);
}

// ---- Commands ----

void CMailListPage::SendList()
{
    MailSend(kMailList, 10, 0);
}

void CMailListPage::SendOpen(int nMailID)
{
    MailSend(kMailOpen, 14, nMailID, 0);
}

void CMailListPage::SendTake(int nMailID)
{
    // The mail id travels as the second argument, behind a fixed -1. OnTakeAll sends the same
    // command with -1 in the id's place.
    MailSend(kMailTake, 18, -1, nMailID, 0);
}

void CMailListPage::SendDelete(int nMailID)
{
    MailSend(kMailDelete, 10, nMailID);
}

// ---- List and content ----

void CMailListPage::SetMainInfo(MAILINFO info)
{
    const int32_t nID = info.nMailID;
    // The page count is not touched here, so a run of headers can be stored first and
    // RelatedOperate called once after the last.
    m_mapMail[nID] = std::move(info);
}

void CMailListPage::ShowPageText()
{
    char sz[32];
    FormatCut(sz, sizeof(sz), "%d/%d", m_nCurPage, m_nPageCount);
    hud::SetText(GetControl(2003), sz);
}

void CMailListPage::RelatedOperate()
{
    const int n = static_cast<int>(m_mapMail.size());
    // Division rounded up: 13 mails give (13 + 5) / 6 = 3 pages. An empty mailbox gives 0, raised
    // to 1 so that the text reads "1/1" and the current page stays within the count.
    m_nPageCount = std::max(1, (n + kRowsPerPage - 1) / kRowsPerPage);
    m_nCurPage = 1;
    ShowPageText();
}

void CMailListPage::DeleteMail(int nMailID)
{
    if (nMailID == -1) {
        m_mapMail.clear();
    } else {
        m_mapMail.erase(nMailID);
    }
    const int n = static_cast<int>(m_mapMail.size());
    m_nPageCount = std::max(1, (n + kRowsPerPage - 1) / kRowsPerPage);
    // Deleting the last mail of the last page steps back a page: with 7 mails on page 2, one
    // deletion leaves 6, one page, and page 1 becomes current. An unknown id erases nothing and
    // the numbers stay as they were.
    m_nCurPage = std::min(m_nCurPage, m_nPageCount);
    ShowPageText();
}

void CMailListPage::DeletMailInfo()
{
    // Only the headers go; page numbers, selection and shown text stay, and from then on MailOfRow
    // answers -1 for every row.
    m_mapMail.clear();
}

int CMailListPage::MailOfRow(int nRow) const
{
    if (nRow < 0 || nRow >= kRowsPerPage) {
        return -1;
    }
    // The number of mails to pass over before the wanted one: page 2, row 1 gives 6 + 1 = 7, the
    // eighth mail from the top. Pages count from 1, rows from 0.
    int nSkip = (m_nCurPage - 1) * kRowsPerPage + nRow;
    // The map is ordered by mail id, so walking it backwards puts the highest id first; "newest
    // first" rests on newer mails having higher ids.
    for (auto it = m_mapMail.rbegin(); it != m_mapMail.rend(); ++it) {
        if (nSkip-- == 0) {
            return it->first;
        }
    }
    return -1;
}

int CMailListPage::VisibleLines() const
{
    vx::ui::Window* pBox = const_cast<CMailListPage*>(this)->GetControl(1010);
    // Whole lines only: a box 255 high with lines of 30 holds 8. A line height of zero, as before
    // the first Init, gives 0 instead of a division by zero.
    return m_fLineHeight > 0.0f ? static_cast<int>(hud::Height(hud::Rect(pBox)) / m_fLineHeight) : 0;
}

void CMailListPage::FitScrollbar()
{
    vx::ui::Scrollbar* pBar = MailBar(this);
    if (!pBar) {
        return;
    }
    const int nVisible = VisibleLines();
    // Content that fits exactly needs no bar. The line count must be set before this call, and the
    // line height must be known.
    if (m_nContentLines > nVisible) {
        // The bar's range is the share of the text that can be scrolled, times the bar's height:
        // 20 lines with 8 visible on a bar 210 high give 13 / 21 * 210 = 130.
        const float fRange = static_cast<float>(m_nContentLines - nVisible + 1) /
                             static_cast<float>(m_nContentLines + 1) * hud::Height(hud::Rect(pBar));
        pBar->SetMaxPos(static_cast<int>(fRange));
        // The bar goes back to the top, so callers set the scroll offset to zero as well;
        // otherwise bar and text would disagree until the next ClampScroll.
        pBar->SetPos(0);
        pBar->ShowWindow(true);
    } else {
        pBar->ShowWindow(false);
    }
}

void CMailListPage::GetMailContent(int nMailID, int nGoodsFlag, int nReadFlag, const char* pszText,
                                   std::vector<MailGoodsInfo> vGoods)
{
    m_strContent = pszText ? pszText : "";
    m_vLines.clear();
    if (m_pFont) {
        // The wrap width is that of control 1011 and the scale 0.9 is the one RenderInfo draws
        // with. If the two scales differed, lines would run past the box or break too early.
        m_pFont->SplitText(m_strContent.c_str(), hud::Width(hud::Rect(this, 1011)), m_vLines, 0.9f);
    }
    m_nContentLines = static_cast<int>(m_vLines.size());
    FitScrollbar();
    m_fScrollOffset = 0.0f;
    // Leftover movement from the previous mail must not scroll the new text, so a running glide
    // and a drag both end here.
    m_nInertiaFrames = 0;
    m_bDragging = false;
    m_vShownGoods.clear();
    auto it = m_mapMail.find(nMailID);
    // Text and attachments are shown even when the id is not in the list; only the date line and
    // the header's two flags depend on finding it.
    if (it != m_mapMail.end()) {
        char sz[256];
        FormatCut(sz, sizeof(sz), hud::Text(10956), it->second.strSecondDate.c_str());
        hud::SetText(GetControl(4004), sz);
        it->second.nGoods = nGoodsFlag;
        it->second.nRead = nReadFlag;
    }
    // Only three slots are drawn: further attachments are neither shown nor counted.
    for (size_t i = 0; i < vGoods.size() && i < kShownGoods; ++i) {
        m_vShownGoods.push_back(std::move(vGoods[i]));
    }
    ShowTakeButtons(!m_vShownGoods.empty());
}

void CMailListPage::ShowTakeButtons(bool bShow)
{
    // Both take buttons follow the attachments of the opened mail, so they appear and vanish
    // together.
    for (unsigned int nID : {kMailTakeButton, kMailTakeAllButton}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(bShow);
        }
    }
}

void CMailListPage::ResetSelected()
{
    m_nSelectedMail = -1;
    m_nPulseStep = 0;
    m_bPulseShrinking = false;
    m_strContent = hud::Text(11320);
    // The placeholder is one unsplit line, and the line count must match it because drawing,
    // dragging and the scrollbar all work from these two members.
    m_vLines.assign(1, m_strContent);
    m_nContentLines = 1;
    hud::SetText(GetControl(4004), "");
    m_vShownGoods.clear();
    ShowTakeButtons(false);
}

void CMailListPage::DeleteALLTextMail(bool& bKept)
{
    for (const auto& entry : m_mapMail) {
        // A mail counts as text when its goods flag is 0. Only requests are sent; the headers stay
        // in the map until DeleteMail removes them.
        if (entry.second.nGoods == 0) {
            SendDelete(entry.first);
        } else {
            // The flag is only ever raised, so the caller has to pass it in as false.
            bKept = true;
        }
    }
}

bool CMailListPage::IsHaveNewMail()
{
    CPromptGuide* pGuide = GameManager::GetInstance()->GetPromptGuide();
    if (!pGuide) {
        // Without the prompt guide the mails are not counted at all and the answer is false.
        return false;
    }
    unsigned int nUnread = 0;
    for (const auto& entry : m_mapMail) {
        nUnread += entry.second.nRead == 0 ? 1 : 0;
    }
    pGuide->SetMailListNoReadNumber(nUnread);
    return nUnread > 0;
}

// ---- Open and close ----

bool CMailListPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    if (vx::ui::Scrollbar* pBar = MailBar(this)) {
        pBar->ModifyStyle(0x2000, 0);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        // The bar takes no input of its own; drags on the text move it through ClampScroll.
        pBar->Enable(false);
    }
    ShowTakeButtons(false);
    if (vx::ui::Window* pIcon = GetControl(1006)) {
        pIcon->SetCanBeActive(false);
    }
    m_newMailAnim.dwAnimID = 26;
    m_newMailAnim.dwCurTime = 0;
    return true;
}

void CMailListPage::Init()
{
    m_nInertiaFrames = 0;
    m_newMailAnim.dwCurTime = 0;
    m_nSelectedMail = -1;
    m_nListTouch = -1;
    m_nContentTouch = -1;
    m_nPulseStep = 0;
    m_bPulseShrinking = false;
    // The pulse clock starts at the present moment, so DrawMailList does not have to catch up on
    // all the time the page was closed.
    m_dwPulseTime = vx::time::GetCurTime();
    // Font and line height are fetched on each opening. Render draws nothing without the font, and
    // VisibleLines answers 0 without the height.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_fLineHeight = hud::Height(hud::Rect(this, 1011));
    m_strContent = hud::Text(11320);
    hud::SetText(GetControl(4004), "");
    hud::SetText(GetControl(4005), hud::Text(11319));
    m_vShownGoods.clear();
    ShowTakeButtons(false);
    // The old backgrounds are released before new ones are made, since opening a page that was not
    // closed would otherwise leak both textures.
    vx::graphics::DeleteTexture(m_hBackLeft);
    vx::graphics::DeleteTexture(m_hBackRight);
    m_hBackLeft = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg");
    m_hBackRight = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg");
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal5", m_wStatic5);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
}

void CMailListPage::Open()
{
    if (!GetVipListTable()) {
        return;
    }
    // Init comes first because the lines below use what it sets: the placeholder text for the
    // single content line and the line height for FitScrollbar.
    Init();
    SendList();
    m_vLines.assign(1, m_strContent);
    m_nContentLines = 1;
    FitScrollbar();
    m_bDragging = false;
    m_fScrollOffset = 0.0f;
    PlayUiSoundEffect(1);
    BeginPopup();
}

void CMailListPage::Close()
{
    if (CPlayer* pMain = gm::GetMainPlayer()) {
        for (const auto& entry : m_mapMail) {
            // The player's own headers may have changed meanwhile; a mail no longer among them is
            // passed over rather than added anew.
            auto it = pMain->GetMails().find(entry.first);
            if (it == pMain->GetMails().end()) {
                continue;
            }
            // A copy is changed and handed back through addmail, so the stored header is not
            // altered in place.
            stMailTitle header = it->second;
            const int32_t nRead = entry.second.nRead;
            // The read flag is written at byte 108 of stMailTitle. This offset is not checked by
            // the compiler and must follow any change to that struct's layout.
            std::memcpy(reinterpret_cast<unsigned char*>(&header) + 108, &nRead, sizeof(nRead));
            pMain->addmail(&header);
        }
    }
    IsHaveNewMail();
    ShowWindow(false);
    // The headers stay in the map while the page numbers return to 1/1; RelatedOperate works out
    // the real count again.
    m_nCurPage = 1;
    m_nPageCount = 1;
    vx::graphics::DeleteTexture(m_hBackLeft);
    vx::graphics::DeleteTexture(m_hBackRight);
    // The handles are zeroed so that the destructor or the next Init does not delete the same
    // textures a second time.
    m_hBackLeft = 0;
    m_hBackRight = 0;
}

// ---- Buttons ----

void CMailListPage::OnDelete()
{
    if (m_mapMail.empty()) {
        MailNotify(10765);
    } else if (m_nSelectedMail == -1) {
        MailNotify(10757);
    } else {
        // A mail whose attachments are on show gets a different question. Nothing is sent until
        // MailDeleteAffirm runs as the "yes" answer.
        MailAsk(this, m_vShownGoods.empty() ? 10760 : 10764, &MailDeleteAffirm);
    }
}

void CMailListPage::OnDeleteAll()
{
    if (m_mapMail.empty()) {
        MailNotify(10762);
    } else {
        MailAsk(this, 10761, &DeleteALLMail);
    }
}

void CMailListPage::OnTake()
{
    if (m_mapMail.empty()) {
        MailNotify(10766);
        return;
    }
    if (m_nSelectedMail == -1) {
        MailNotify(10758);
        return;
    }
    // The room is checked before asking, and a refusal sends nothing. The list and the shown
    // attachments are not changed by taking; that waits for later calls from outside.
    if (!BagHoldsShownGoods()) {
        gm::TNoastL(11316, kMailToastColor);
        return;
    }
    SendTake(m_nSelectedMail);
}

bool CMailListPage::BagHoldsShownGoods() const
{
    // Currencies need no bag slot; every other shown goods needs one.
    int nNeed = 0;
    for (const MailGoodsInfo& goods : m_vShownGoods) {
        // One slot for each attachment, whatever its count: "gold" and two goods need 2 free
        // slots, "exp" and "money" need none.
        nNeed += MailIsCurrency(goods.strOrigName) ? 0 : 1;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    // Without a main player the answer is "no room", even when only currencies are shown.
    return pMain && pMain->GetBagsEmptyPosNum() >= nNeed;
}

void CMailListPage::OnTakeAll()
{
    if (m_mapMail.empty()) {
        gm::TNoastL(11315, kMailToastColor);
        return;
    }
    if (m_nSelectedMail == -1) {
        return;
    }
    const bool bAnyGoods = std::any_of(m_mapMail.begin(), m_mapMail.end(),
                                       [](const auto& entry) { return entry.second.nGoods != 0; });
    // Taking everything into a bag without room for the shown goods would lose them.
    if (bAnyGoods && !BagHoldsShownGoods()) {
        gm::TNoastL(11316, kMailToastColor);
    } else if (bAnyGoods) {
        // -1 in the place of the mail id stands for all mails. When no mail has attachments,
        // neither this branch nor the toast runs.
        MailSend(kMailTake, 18, -1, -1, 0);
    }
}

void CMailListPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1007))) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (loginui::Clicked(GetControl(2004))) {
        PlayUiSoundEffect(3);
        if (m_nCurPage >= 2) {
            // The selected mail belongs to the page being left, so its text, attachments and take
            // buttons are cleared before turning. At the first page only the sound plays.
            ResetSelected();
            --m_nCurPage;
            ShowPageText();
        }
        return;
    }
    if (loginui::Clicked(GetControl(2005))) {
        PlayUiSoundEffect(3);
        if (m_nCurPage < m_nPageCount) {
            ResetSelected();
            ++m_nCurPage;
            ShowPageText();
        }
        return;
    }
    // Each entry pairs a control id with the handler for its click. The loop returns after the
    // first hit, so one call serves at most one button.
    const struct {
        unsigned int nID;
        void (CMailListPage::*pfn)();
    } kButtons[] = {{2006, &CMailListPage::OnDelete},
                    {2007, &CMailListPage::OnDeleteAll},
                    {kMailTakeButton, &CMailListPage::OnTake},
                    {kMailTakeAllButton, &CMailListPage::OnTakeAll}};
    for (const auto& b : kButtons) {
        if (loginui::Clicked(GetControl(b.nID))) {
            PlayUiSoundEffect(3);
            (this->*b.pfn)();
            return;
        }
    }
}

// ---- Touches ----

bool CMailListPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    // The first touch owns the list until it ends; a second finger is passed to the base dialog
    // but selects, presses and drags nothing here.
    if (m_nListTouch != -1) {
        return bResult;
    }
    m_nListTouch = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    // A filled attachment slot is a page-drawn button: remembered now, acted on at the end.
    for (unsigned int i = 0; i < m_vShownGoods.size() && i < kShownGoods; ++i) {
        if (hud::Inside(hud::Rect(this, 2000 + i), pt.x, pt.y)) {
            PlayUiSoundEffect(3);
            m_nPressedSlot = static_cast<int32_t>(i);
        }
    }
    if (hud::Inside(hud::Rect(this, 2004), pt.x, pt.y)) {
        // This only makes Render draw the arrow enlarged; the page itself is turned by the click
        // in HandleInput.
        m_nPressedPageButton = 0;
    } else if (hud::Inside(hud::Rect(this, 2005), pt.x, pt.y)) {
        m_nPressedPageButton = 1;
    }
    for (int r = 0; r < kRowsPerPage; ++r) {
        if (!hud::Inside(hud::Rect(this, kMailFirstRow + r), pt.x, pt.y)) {
            continue;
        }
        PlayUiSoundEffect(8);
        const int nMail = MailOfRow(r);
        // An empty row and the mail already open send no request. For another mail the old text
        // stays on show until GetMailContent brings the new one.
        if (nMail != -1 && nMail != m_nSelectedMail) {
            PlayUiSoundEffect(3);
            m_nSelectedMail = nMail;
            m_nPulseStep = 0;
            m_bPulseShrinking = false;
            m_dwPulseTime = vx::time::GetCurTime();
            SendOpen(nMail);
        }
        break;
    }
    // Text that fits cannot be dragged, which also keeps ClampScroll's spare line out of play for
    // short mails.
    if (hud::Inside(hud::Rect(this, 1010), pt.x, pt.y) && m_nContentLines > VisibleLines()) {
        m_bDragging = true;
        m_nContentTouch = pTouch->getID();
        m_fLastX = m_fDragStartX = pt.x;
        m_fLastY = m_fDragStartY = pt.y;
        m_fLastDelta = 0.0f;
        // Touching the text stops a glide that is still running.
        m_nInertiaFrames = 0;
    }
    return bResult;
}

bool CMailListPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch && m_nPressedSlot != -1 && pTouch->getID() == m_nListTouch) {
        const cc::CCPoint pt = pTouch->getLocation();
        // Sliding off the slot cancels the press for good; coming back onto it does not restore
        // it.
        if (!hud::Inside(hud::Rect(this, 2000 + static_cast<unsigned int>(m_nPressedSlot)), pt.x, pt.y)) {
            m_nPressedSlot = -1;
        }
    }
    if (pTouch && m_bDragging && pTouch->getID() == m_nContentTouch) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_fLastDelta = pt.y - m_fLastY;
        // Touch y grows upwards, so dragging up raises the offset and RenderInfo moves the lines
        // up with the finger.
        m_fScrollOffset += m_fLastDelta;
        m_fLastX = pt.x;
        m_fLastY = pt.y;
        ClampScroll();
    }
    return bResult;
}

bool CMailListPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    if (m_bDragging && pTouch->getID() == m_nContentTouch) {
        const cc::CCPoint pt = pTouch->getLocation();
        // A release glides only after a real swipe, over 120 across or over 49 up or down, whose
        // last step was still more than 1. A slow stop leaves the text where it is.
        const bool bFar = std::fabs(pt.x - m_fDragStartX) > 120.0f || std::fabs(pt.y - m_fDragStartY) > 49.0f;
        if (bFar && std::fabs(m_fLastDelta) > 1.0f) {
            m_nInertiaFrames = 90;
            // Render multiplies this by the frames left, 89 down to 0, which sum to 4005. A last
            // step of 10 gives a speed of about 0.0123 and so a glide of about 49, slowing evenly,
            // unless ClampScroll stops it sooner.
            m_fInertiaSpeed = m_fLastDelta * 4.0f / 8100.0f * 2.5f;
        }
        m_bDragging = false;
        m_nContentTouch = -1;
    }
    if (pTouch->getID() == m_nListTouch) {
        m_nListTouch = -1;
        m_nPressedPageButton = -1;
        // The slot is copied and cleared before the goods page opens, so the press is finished
        // whatever that call does.
        const int32_t nSlot = m_nPressedSlot;
        m_nPressedSlot = -1;
        // The attachments can be replaced or cleared between press and release, so the index is
        // checked against the list as it is now.
        if (nSlot >= 0 && static_cast<size_t>(nSlot) < m_vShownGoods.size()) {
            OpenGoodsLockPage(this, m_vShownGoods[static_cast<size_t>(nSlot)].strOrigName.c_str(), -1, 1, 0, 0, 0);
        }
    }
    return bResult;
}

void CMailListPage::ClampScroll()
{
    const int nVisible = VisibleLines();
    // The end lies one line beyond the last full view: 20 lines of 30 with 8 visible give 30 * 13
    // = 390. The outer maximum keeps the limit from going negative for short texts.
    const float fMax = std::max(0.0f, m_fLineHeight * static_cast<float>(m_nContentLines - nVisible + 1));
    m_fScrollOffset = std::min(std::max(m_fScrollOffset, 0.0f), fMax);
    if (vx::ui::Scrollbar* pBar = MailBar(this)) {
        // The offset is mapped onto the bar in proportion: 195 of 390 on a bar with a maximum of
        // 130 gives 65.
        pBar->SetPos(fMax > 0.0f ? static_cast<int>(m_fScrollOffset / fMax * static_cast<float>(pBar->GetMaxPos()))
                                 : 0);
    }
}

// ---- Drawing ----

void CMailListPage::BackgroundRender()
{
    hud::Halves(m_hBackLeft, m_hBackRight);
    hud::ResourceBar(this, m_pFont, 10000, gm::GetMainPlayer(), m_szValues);
}

void CMailListPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    if (m_nInertiaFrames > 0 && m_nContentLines > VisibleLines()) {
        // The glide advances once per drawn frame, not by elapsed time. Counting down before use
        // makes the last step zero, so it ends without a jerk.
        --m_nInertiaFrames;
        m_fScrollOffset += m_fInertiaSpeed * static_cast<float>(m_nInertiaFrames);
        ClampScroll();
    }
    BackgroundRender();
    DrawBackGround();
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1000));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 1001));
    hud::Frame(0, m_wScrollbar, hud::Rect(this, 1008));
    hud::Icon(13, 1, hud::Rect(this, 1006));
    hud::Frame(0, m_wStatic8, hud::Rect(this, 4006));
    if (m_nSelectedMail != -1) {
        hud::Frame(0, m_wStatic7, hud::Rect(this, 4004));
    }
    DrawControl();
    // The arrows are drawn after DrawControl so that they lie on top of their controls; a pressed
    // one is enlarged by 5.
    for (unsigned int i = 0; i < 2; ++i) {
        const RECTF rc = hud::Rect(this, 2004 + i);
        hud::Icon(0, 51 + i, m_nPressedPageButton == static_cast<int>(i) ? hud::Grow(rc, 5.0f) : rc);
    }
    DrawSeparators();
    DrawSlots();
    DrawMailList();
    const int nFirst = m_fLineHeight > 0.0f ? static_cast<int>(m_fScrollOffset / m_fLineHeight) : 0;
    RenderInfo(nFirst);
}

void CMailListPage::DrawSeparators()
{
    for (int r = 0; r < kRowsPerPage; ++r) {
        const RECTF row = hud::Rect(this, kMailFirstRow + r);
        const float cx = (row.left + row.right) / 2.0f;
        // Two gradients meeting at the centre: lightest in the middle.
        const RECTF left = {row.left, cx, row.top - 1.0f, row.top};
        const RECTF right = {cx, row.right, row.top - 1.0f, row.top};
        vx::graphics::RenderSolidQuad(&left, kMailSeparatorDark, kMailSeparatorLight, kMailSeparatorDark,
                                      kMailSeparatorLight);
        vx::graphics::RenderSolidQuad(&right, kMailSeparatorLight, kMailSeparatorDark, kMailSeparatorLight,
                                      kMailSeparatorDark);
    }
}

void CMailListPage::DrawSlots()
{
    constexpr float kCountScale = 0.7f;
    const zConfigTable* pGoods = GetGoodsTable();
    for (unsigned int i = 0; i < kShownGoods; ++i) {
        const RECTF slot = hud::Rect(this, 2000 + i);
        // The tile is drawn for all three slots, filled or not; what follows is for filled ones.
        hud::Icon(0, 83, slot);
        if (i >= m_vShownGoods.size()) {
            continue;
        }
        const char* pszName = m_vShownGoods[i].strOrigName.c_str();
        // Without the goods table the quality frame and the icon are left out, but the count is
        // still written.
        if (pGoods) {
            const unsigned int nQuality = pGoods->cellToUInt32(pszName, "pinzhi");
            hud::Icon(15, nQuality + 4, slot);
            hud::Icon(pGoods->cellToUInt32(pszName, "imagesetid"), pGoods->cellToUInt32(pszName, "iconid"),
                      hud::Grow(slot, -5.0f));
        }
        char sz[64];
        FormatCut(sz, sizeof(sz), hud::Text(10512), m_vShownGoods[i].nCount);
        // In the tile's lower right corner, clear of the goods' sign; a broad
        // dark outline lets the light count read on light tiles too.
        const float w = m_pFont->GetWidthFromString(sz) * kCountScale;
        m_pFont->BeginRenderText();
        m_pFont->RenderText(slot.right - 5.0f - w, slot.top + 5.0f, sz, 0xffd8cab4u, 0xff000000u, 2.0f, kCountScale);
        m_pFont->EndRenderText();
    }
}

void CMailListPage::DrawMailList()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    if (!m_mapMail.empty()) {
        m_newMailAnim.dwCurTime += vx::time::GetTimeElapse();
    }
    // Each 100 time units move the pulse one step, 0 up to 5 and back to 0, so a full beat takes
    // ten steps. Adding 100 instead of storing the present time keeps the remainder, and the
    // unsigned difference stays right when the clock wraps round.
    while (dwNow - m_dwPulseTime >= 100) {
        m_dwPulseTime += 100;
        if (m_bPulseShrinking) {
            m_bPulseShrinking = --m_nPulseStep > 0;
        } else {
            m_bPulseShrinking = ++m_nPulseStep >= 5;
        }
    }
    const float xGoods = hud::Rect(this, 4000).left + hud::Width(hud::Rect(this, 4000)) / 2.0f;
    const float xTitle = hud::Rect(this, 4001).left;
    const float xDate = hud::Rect(this, 4002).left;
    const RECTF anim = hud::Rect(this, 4003);
    const float fSize = static_cast<float>(m_pFont->GetFontSize());
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (int r = 0; r < kRowsPerPage; ++r) {
        const int nMail = MailOfRow(r);
        if (nMail == -1) {
            // Rows fill from the top without gaps, so the first empty one ends the list.
            break;
        }
        // The id has just come from the map, so this lookup finds an entry and does not insert
        // one.
        MAILINFO& mail = m_mapMail[nMail];
        const RECTF row = hud::Rect(this, kMailFirstRow + r);
        const float cy = (row.top + row.bottom) / 2.0f;
        if (nMail == m_nSelectedMail) {
            // Being selected marks the mail read here at once, which stops its new-mail animation
            // below; Close carries the flag to the player's headers.
            mail.nRead = 1;
            // At step 5 a row 500 wide is drawn in by 500 * 5 * 0.004 = 10, at step 0 not at all.
            // The casts keep the frame on whole units.
            const float d = static_cast<float>(static_cast<int>(hud::Width(row) * m_nPulseStep * 0.004f));
            const float dy = static_cast<float>(static_cast<int>(hud::Height(row) * m_nPulseStep * 0.004f));
            hud::Frame(16, m_wStatic5, hud::Grow(row, -d, -dy));
        }
        if (mail.nGoods != 0) {
            float w = 0.0f, h = 0.0f;
            hud::IconSize(0, 8, &w, &h);
            hud::IconAt(0, 8, xGoods - w / 2.0f, cy - h / 2.0f);
        }
        if (mail.nRead == 0) {
            pUI->DrawSequenceAnim((anim.left + anim.right) / 2.0f, cy, m_newMailAnim, 0xffffffffu, 1.0f);
        }
        m_pFont->BeginRenderText();
        m_pFont->RenderText(xTitle, cy - fSize / 2.0f, mail.strTitle.c_str(), 0xff000000u, 1.0f);
        m_pFont->RenderText(xDate, cy - fSize / 2.0f, mail.strSendDate.c_str(), 0xff000000u, 1.0f);
        m_pFont->EndRenderText();
    }
}

void CMailListPage::RenderInfo(int nFirstLine)
{
    const RECTF box = hud::Rect(this, 1010);
    const int nVisible = VisibleLines();
    // This return has to stay ahead of BeginClipRectRender, or the clipping would be left switched
    // on.
    if (m_fLineHeight <= 0.0f) {
        return;
    }
    vx::graphics::BeginClipRectRender(&box, 0);
    m_pFont->BeginRenderText();
    const float fShift = m_fScrollOffset - static_cast<float>(nFirstLine) * m_fLineHeight;
    // One line more than fits is drawn, because a partly scrolled first line uncovers part of
    // another at the bottom; the clip cuts off the excess.
    for (int i = 0; i <= nVisible && nFirstLine + i < static_cast<int>(m_vLines.size()); ++i) {
        // Positions are relative to the box and y grows upwards: in a box 255 high with lines of
        // 30 and a shift of 10, the first line sits at 255 - 30 + 10 = 235 and the next at 205.
        const float y = hud::Height(box) - m_fLineHeight * static_cast<float>(i + 1) + fShift;
        m_pFont->RenderText(0.0f, y, m_vLines[static_cast<size_t>(nFirstLine + i)].c_str(), 0xff000000u, 0.9f);
    }
    m_pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}

// ---- Callbacks ----

void MailDeleteAffirm(void* pParam)
{
    (void)pParam;
    CMailListPage* pPage = MailPage();
    // The page is looked up again and the selection tested, since either may have changed while
    // the question was open.
    if (!pPage || pPage->m_nSelectedMail == -1) {
        return;
    }
    MailSend(kMailDelete, 10, pPage->m_nSelectedMail);
    MailNotify(10763);
    // This comes last because it clears the selected id that the request above needs. The header
    // itself stays listed until DeleteMail is called.
    pPage->ResetSelected();
}

void DeleteALLMail(void* pParam)
{
    (void)pParam;
    CMailListPage* pPage = MailPage();
    if (!pPage) {
        return;
    }
    bool bKept = false;
    pPage->DeleteALLTextMail(bKept);
    // If at least one mail with attachments was left alone, the toast says so in place of the
    // usual notice.
    if (bKept) {
        gm::TNoastL(11321, kMailToastColor);
    } else {
        MailNotify(10763);
    }
    if (pPage->IsVisible()) {
        pPage->BeginPopup();
    }
    pPage->ResetSelected();
}

void PageStick(void* pParam)
{
    (void)pParam;
    CMailListPage* pPage = MailPage();
    // A page closed in the meantime is not brought back.
    if (pPage && pPage->IsVisible()) {
        pPage->BeginPopup();
    }
}
