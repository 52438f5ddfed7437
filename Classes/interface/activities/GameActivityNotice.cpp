/*
 * Shows a scrollable list of activities beside the contents of the selected one, built from the
 * XML text in the notice records. Open only prepares state and sends two requests; RealOpen
 * reloads the records, selects the first entry and shows the page. loadfile turns records into
 * activities with flat content items, and ClassifyRectElem turns the selected activity's items
 * into positioned blocks. The touch handlers change two separate scroll offsets and the button
 * states. Render depends on its order of calls: drawing the list may change the selection, after
 * which the content offset is limited and the blocks are drawn.
 */
#include "interface/activities/GameActivityNotice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tinyxml2.h>

#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/activities/ActivityPageArt.h"
#include "interface/activities/SignInRewardPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "support/user_default/CCUserDefault.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace {

using pages::Main;

constexpr uint32_t kNoticeActivityAsk = 274;
constexpr uint32_t kNoticeBoardAsk = 257;
// The most content blocks drawn or touchable at once, and also the count from which the content
// scrolls. Drawing, hit tests and the scroll range share it, so they must change together.
constexpr int kNoticeBlocksShown = 5;
// Line spacing as a multiple of the font height. ClassifyRectElem reserves block heights with it
// and DrawContents places lines with it, so text stays inside its block.
constexpr float kNoticeLineStep = 1.1f;
// Texts and goods names over the dark content area: light, to be read on it.
constexpr uint32_t kNoticeTextColor = 0xfff3e6c8u;
// Only these player-script functions may be run by a button of a server record.
constexpr char kNoticeFunctionPrefix[] = "activity_";

float NoticeFontHeight(vx::ui::TypeFont* pFont)
{
    return pFont ? static_cast<float>(pFont->GetFontSize()) : 0.0f;
}

// Turns a missing attribute into an empty string, because the results are assigned to std::string,
// which must not be given a null pointer.
const char* NoticeAttr(const tinyxml2::XMLElement* e, const char* pszName)
{
    const char* p = e->Attribute(pszName);
    return p ? p : "";
}

int NoticeIntAttr(const tinyxml2::XMLElement* e, const char* pszName)
{
    return e->IntAttribute(pszName, 0);
}

// The first space-separated word.
std::string NoticeFirstWord(const std::string& s)
{
    // Cuts a time down to its date: "2024-05-01 10:00:00" gives "2024-05-01". Without a space find
    // returns npos and the whole text is kept.
    return s.substr(0, s.find(' '));
}

// Builds a zeroed message with the sub ID at offset 6 and sends its first nLen bytes. nLen must
// not exceed the 22 bytes of the buffer and must be at least 10 to include the whole sub ID.
void NoticeSend(uint32_t dwSubID, size_t nLen)
{
    uint8_t buf[22] = {};
    buf[0] = 1;
    buf[1] = 247;
    // Copied bytewise because offset 6 is not aligned for a 32-bit write.
    std::memcpy(buf + 6, &dwSubID, 4);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", buf[0], buf[1], 0);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(nLen));
}

}  // namespace

CGameActivityNotice::~CGameActivityNotice() = default;

bool CGameActivityNotice::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    m_animNew.dwAnimID = 26;
    // The content bar starts with an empty range. StepContentBar later derives its range and
    // position from the content, so the bar follows m_fOffset and does not drive it.
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(5004))) {
        pBar->ModifyStyle(0x2000, 0);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        pBar->Enable(false);
    }
    return bLoaded;
}

// ---- Opening and closing ----

void CGameActivityNotice::Open()
{
    PlayUiSoundEffect(1);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Without a font the texts cannot be split into lines, so nothing is loaded or requested.
    if (!m_pFont) {
        return;
    }
    // Loads the records already present; RealOpen repeats this after the answers.
    loadfile();
    m_nTouchID = -1;
    m_animNew.dwCurTime = 0;
    m_animNew.dwTimes = 0;
    m_fListOffset = 0.0f;
    m_ptList = POINTF{0, 0};
    m_ptListPrev = POINTF{0, 0};
    m_bListDragged = false;
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wStatic);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    // Sent last, once the page's state is reset. The page is not shown here; that happens in
    // RealOpen.
    NoticeSend(kNoticeActivityAsk, 22);
    NoticeSend(kNoticeBoardAsk, 14);
}

void CGameActivityNotice::RealOpen()
{
    // The records that answered Open's request came after its load: read again.
    loadfile();
    // With no listed activity the page stays closed.
    if (m_vActivity.empty()) {
        return;
    }
    PlayUiSoundEffect(1);
    const RECTF rc2000 = hud::Rect(this, 2000), rc3000 = hud::Rect(this, 3000), rc4000 = hud::Rect(this, 4000);
    const float d2 = rc2000.top - hud::Rect(this, 2001).bottom;
    const float d3 = rc3000.top - hud::Rect(this, 3001).bottom;
    const float d4 = rc4000.top - hud::Rect(this, 4001).bottom;
    // RenderLeft uses only the left edges and sizes of these rectangles and works out y itself
    // from the scroll offset.
    for (size_t i = 0; i < m_vActivity.size(); ++i) {
        const float k = static_cast<float>(i);
        m_vActivity[i].rcEntry = hud::Moved(rc2000, 0.0f, -k * d2);
        m_vActivity[i].rcIcon = hud::Moved(rc3000, 0.0f, -k * d3);
        m_vActivity[i].rcTitle = hud::Moved(rc4000, 0.0f, -k * d4);
    }
    // The list is already sorted, so index 0 is the activity with the highest order. Its blocks
    // must exist before the page is shown.
    m_nSelected = 0;
    if (ClassifyRectElem(0) == 1) {
        BeginPopup();
    }
}

void CGameActivityNotice::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    CPlayer* pMain = Main();
    CInterface* pTable = gm::GetInterface();
    CSignInRewardPage* pSign = pTable ? pTable->GetSignInRewardPage() : nullptr;
    // Closing leads on to the sign-in page when that function is open and today's sign variable is
    // not positive. In that case a stored guide is not run and stays stored; it runs on a close
    // where the sign-in page is not due.
    if (pMain && pMain->GetVarInt("function_everyday_sign") >= 1 && pMain->GetVarInt("SIGN_DAY") <= 0 && pSign) {
        gm::AddPopDialog(pSign);
    } else if (pSign && !pSign->m_strGuide.empty()) {
        // Run once: the name is cleared so a later close does not run it again.
        const std::string strGuide = pSign->m_strGuide;
        pSign->m_strGuide.clear();
        DoGamePromptGuide(strGuide.c_str(), "");
    }
}

void CGameActivityNotice::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1004))) {
        PlayUiSoundEffect(2);
        Close();
    }
}

// ---- The activity list ----

// The record's fields read here: strText1 title, strText2 done variable,
// strText3 and strText4 start and end times, strText5 the XML description,
// bFlag listed, nValue1 and nValue2 the list icon (image set, icon), nValue3
// the minimum role level, nValue4 the list order.
int CGameActivityNotice::loadfile()
{
    // The font is needed while loading, because the texts are split into lines by their drawn
    // width.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!m_pFont) {
        return 0;
    }
    // Open and RealOpen both load, so the old entries must go first or every activity would be
    // listed twice.
    m_vActivity.clear();
    CPlayer* pMain = Main();
    const int nLevel = pMain ? pMain->GetRoleLevel() : 0;
    const float fWidth = hud::Width(hud::Rect(this, 5001));
    cc::CCUserDefault* pDefaults = cc::CCUserDefault::sharedUserDefault();
    for (const auto& kv : GameManager::GetInstance()->GetGameNoticeTable()) {
        const tagActivityC& rec = kv.second;
        // Skips records that are not listed, need a higher level or have no description. Without a
        // player the level counts as 0, so records with a positive minimum level are left out.
        if (!rec.bFlag || rec.nValue3 > nLevel || rec.strText5.empty()) {
            continue;
        }
        tinyxml2::XMLDocument doc;
        if (!vx::resource::OpenXMLDocumentFromText(rec.strText5.c_str(), &doc)) {
            continue;
        }
        const tinyxml2::XMLElement* pRoot = doc.FirstChildElement();
        if (!pRoot) {
            continue;
        }
        // Without a player or a variable name the activity counts as not done, and its button is
        // kept.
        const bool bDone = pMain && !rec.strText2.empty() && pMain->GetVarInt(rec.strText2.c_str()) > 0;
        char szKey[64];
        // The key is built from the record's ID, so all activities of one record share a single
        // stored "new" mark. ClassifyRectElem must build it the same way.
        FormatCut(szKey, sizeof(szKey), "show_new_activity_%d", rec.nActivityID);
        // One record can hold several activity elements; each becomes its own list entry with the
        // record's title, icon and dates.
        for (const tinyxml2::XMLElement* pAct = pRoot->FirstChildElement("activity"); pAct;
             pAct = pAct->NextSiblingElement("activity")) {
            tagActivityElement e;
            e.strTitle = rec.strText1;
            e.nImageSetID = rec.nValue1;
            e.nIconID = rec.nValue2;
            e.nActivityID = rec.nActivityID;
            e.nOrder = rec.nValue4;
            // An activity with no stored mark counts as new until it is first selected.
            e.bNew = pDefaults ? pDefaults->getBoolForKey(szKey, true) : true;
            e.strStartDate = NoticeFirstWord(rec.strText3);
            e.strEndDate = NoticeFirstWord(rec.strText4);
            for (const tinyxml2::XMLElement* pC = pAct->FirstChildElement("content"); pC;
                 pC = pC->NextSiblingElement("content")) {
                const char* pszType = pC->Attribute("type");
                if (!pszType) {
                    continue;
                }
                if (std::strcmp(pszType, "str") == 0) {
                    for (const tinyxml2::XMLElement* pT = pC->FirstChildElement("textcontent"); pT;
                         pT = pT->NextSiblingElement("textcontent")) {
                        std::vector<std::string> lines;
                        // The split uses the width of control 5001 at scale 1, the same scale at
                        // which DrawContents draws the lines, so they fit the text column.
                        m_pFont->SplitText(NoticeAttr(pT, "desc"), fWidth, lines, 1.0f);
                        for (std::string& line : lines) {
                            tagContentInfo item;
                            item.nType = 0;
                            item.strText = std::move(line);
                            e.vContents.push_back(std::move(item));
                        }
                    }
                } else if (std::strcmp(pszType, "goods") == 0) {
                    // All goods of one content element go into a single item, which is later laid
                    // out as one row.
                    tagContentInfo item;
                    item.nType = 1;
                    for (const tinyxml2::XMLElement* pG = pC->FirstChildElement("goods"); pG;
                         pG = pG->NextSiblingElement("goods")) {
                        tagIconInfo icon;
                        icon.strName = NoticeAttr(pG, "name");
                        icon.nImageSetID = NoticeIntAttr(pG, "imagesetid");
                        icon.nIconID = NoticeIntAttr(pG, "iconid");
                        icon.nNum = NoticeIntAttr(pG, "num");
                        item.vIcons.push_back(std::move(icon));
                    }
                    e.vContents.push_back(std::move(item));
                } else if (std::strcmp(pszType, "button") == 0 && !bDone) {
                    tagContentInfo item;
                    item.nType = 2;
                    tagIconInfo icon;
                    icon.strName = NoticeAttr(pC, "name");
                    icon.nImageSetID = NoticeIntAttr(pC, "imagesetid");
                    icon.nIconID = NoticeIntAttr(pC, "iconid");
                    icon.strClientFunction = NoticeAttr(pC, "clientfunction");
                    icon.strClientParam = NoticeAttr(pC, "clientparam");
                    item.vIcons.push_back(std::move(icon));
                    e.vContents.push_back(std::move(item));
                }
            }
            m_vActivity.push_back(std::move(e));
        }
    }
    // Higher orders come first, and equal orders keep the order of the record table: 1, 5, 5
    // becomes 5, 5, 1 with the two fives unchanged.
    std::stable_sort(m_vActivity.begin(), m_vActivity.end(),
                     [](const tagActivityElement& a, const tagActivityElement& b) { return a.nOrder > b.nOrder; });
    return 1;
}

// Lays out the contents of the selected activity. An invalid index returns 0 and leaves the
// current blocks as they are; RealOpen does not show the page in that case.
int CGameActivityNotice::ClassifyRectElem(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vActivity.size()) {
        return 0;
    }
    tagActivityElement& e = m_vActivity[static_cast<size_t>(nIndex)];
    // Selecting an activity ends its "new" state both in the stored settings and in the loaded
    // entry, so the badge disappears without a reload.
    if (e.bNew) {
        char szKey[64];
        FormatCut(szKey, sizeof(szKey), "show_new_activity_%d", e.nActivityID);
        if (cc::CCUserDefault* pDefaults = cc::CCUserDefault::sharedUserDefault()) {
            pDefaults->setBoolForKey(szKey, false);
        }
        e.bNew = false;
    }
    char szSpan[256];
    FormatCut(szSpan, sizeof(szSpan), hud::Text(30792), e.strStartDate.c_str(), e.strEndDate.c_str());
    hud::SetText(GetControl(4005), szSpan);

    const float fh = NoticeFontHeight(m_pFont);
    // Goods rows and buttons both take this fixed height, whatever the number of icons in them.
    const float fRowStep = hud::Height(hud::Rect(this, 1006)) + hud::Height(hud::Rect(this, 5005));
    // Block positions are relative to area 5000 and fall toward smaller y with each block.
    float y = hud::Rect(this, 5001).bottom - hud::Rect(this, 5000).top;
    m_vRectElem.clear();
    tagRectElem pending;
    // Writes the collected text lines as one block and moves y past it. With nothing collected it
    // does nothing, so it can be called before every other block and at the end.
    auto flush = [&]() {
        if (pending.vLines.empty()) {
            return;
        }
        // Computed before the move, which takes the lines out of pending.
        const float fDrop = kNoticeLineStep * fh * static_cast<float>(pending.vLines.size());
        pending.nType = 0;
        pending.y = y;
        m_vRectElem.push_back(std::move(pending));
        pending = tagRectElem();
        y -= fDrop;
    };
    for (const tagContentInfo& item : e.vContents) {
        if (item.nType == 0) {
            pending.vLines.push_back(item.strText);
            // Text is cut into blocks of at most four lines, so nine lines become blocks of 4, 4
            // and 1. Scrolling and the limit on drawn blocks work on these smaller pieces.
            if (pending.vLines.size() == 4) {
                flush();
            }
            continue;
        }
        // Lines collected so far must be placed first, or they would appear after the goods or
        // button that follows them.
        flush();
        tagRectElem block;
        block.nType = item.nType;
        block.vIcons = item.vIcons;
        block.y = y;
        m_vRectElem.push_back(std::move(block));
        y -= fRowStep;
    }
    flush();
    // Marks where the last block ends, since it has no successor from which BlockHeight could take
    // its height.
    m_fContentEnd = y;
    const size_t n = m_vRectElem.size();
    if (n < static_cast<size_t>(kNoticeBlocksShown)) {
        m_fMaxOffset = 0.0f;
    } else {
        // Distance from the fifth block to the last, plus the last block's height and two text
        // lines. Seven blocks of 100 with a font height of 20 give 200 + 100 + 40 = 340.
        m_fMaxOffset = std::fabs(m_vRectElem[n - 1].y - m_vRectElem[kNoticeBlocksShown - 1].y) + BlockHeight(n - 1) +
                       2.0f * fh;
    }
    // Scrolling and momentum belong to the previous activity, so the new one starts at its
    // beginning and at rest.
    m_fOffset = 0.0f;
    m_fVelocity = 0.0f;
    m_nMomentumFrames = 0;
    m_fMomentumStep = 0.0f;
    return 1;
}

// Blocks store only their start, so the height is the distance to the next block, or to
// m_fContentEnd for the last one. An index past the end gives 0.
float CGameActivityNotice::BlockHeight(size_t nBlock) const
{
    if (nBlock >= m_vRectElem.size()) {
        return 0.0f;
    }
    const float fNext = nBlock + 1 < m_vRectElem.size() ? m_vRectElem[nBlock + 1].y : m_fContentEnd;
    return m_vRectElem[nBlock].y - fNext;
}

// Finds the block at which drawing starts by using up the offset block by block. With heights of
// 100 and an offset of 250 the rest goes 150, 50, -50, which gives index 2. An offset beyond all
// blocks gives 0.
size_t CGameActivityNotice::FirstBlock() const
{
    if (m_vRectElem.size() <= 1) {
        return 0;
    }
    float fRest = m_fOffset;
    for (size_t i = 0; i < m_vRectElem.size(); ++i) {
        fRest -= BlockHeight(i);
        if (fRest < 0.0f) {
            return i;
        }
    }
    return 0;
}

// The distance from one list row to the next, measured between the two sample rows. If row 2000
// spans 300 to 360 and row 2001 spans 230 to 290, the result is 60 + 300 - 290 = 70.
float CGameActivityNotice::ListPitch()
{
    const RECTF rc = hud::Rect(this, 2000);
    return hud::Height(rc) + rc.top - hud::Rect(this, 2001).bottom;
}

// Counts whole rows only: an area of 500 with a pitch of 70 holds 7. A pitch that is not positive
// gives 0 and avoids the division.
int CGameActivityNotice::VisibleRows()
{
    const float fPitch = ListPitch();
    return fPitch > 0.0f ? static_cast<int>(hud::Height(hud::Rect(this, 6000)) / fPitch) : 0;
}

// The button's place in page coordinates, for hit tests. DrawContents computes the same rectangle
// without adding the origin of area 5000, so a change to one has to be made to the other. nBlock
// must be a valid index.
RECTF CGameActivityNotice::ButtonRect(size_t nBlock)
{
    const RECTF rcArea = hud::Rect(this, 5000), rc5001 = hud::Rect(this, 5001);
    const RECTF rc5006 = hud::Rect(this, 5006), rc1007 = hud::Rect(this, 1007);
    const float yy = m_vRectElem[nBlock].y + m_fOffset;
    const float x = hud::Width(rc1007) + (hud::Width(rc5001) - hud::Width(rc5006)) / 2.0f;
    const float top = yy - hud::Height(rc5006) - hud::Height(rc1007);
    return RECTF{x + rcArea.left, x + rcArea.left + hud::Width(rc5006), top + rcArea.top,
                 top + rcArea.top + hud::Height(rc5006)};
}

// ---- Buttons ----

void CGameActivityNotice::RunButton(const tagIconInfo& icon)
{
    if (icon.strName.empty() || icon.strClientFunction.empty()) {
        return;
    }
    // The function name comes from the server: only the activity functions
    // may run, and the parameter goes to the function as one text argument.
    if (icon.strClientFunction.compare(0, sizeof(kNoticeFunctionPrefix) - 1, kNoticeFunctionPrefix) != 0) {
        // Reached when the first nine characters differ from the prefix: "activity_open" would
        // pass, while "openactivity_" or a shorter name is refused and logged.
        vx::console::OutputEx(14, "activity button: function %s refused\n", icon.strClientFunction.c_str());
        return;
    }
    if (CPlayer* pMain = Main()) {
        pMain->ExcuteScriptFunction(icon.strClientFunction.c_str(), icon.strClientParam.c_str());
    }
}

// Releases every button of the contents and runs at most one. bRun is false when the finger lifts
// outside the content area, which then just clears the pressed states.
void CGameActivityNotice::ReleaseButtons(float x, float y, bool bRun)
{
    const tagIconInfo* pRun = nullptr;
    const size_t nFirst = FirstBlock();
    for (size_t i = 0; i < m_vRectElem.size(); ++i) {
        tagRectElem& b = m_vRectElem[i];
        if (b.nType != 2 || b.vIcons.empty()) {
            continue;
        }
        b.vIcons[0].bPressed = false;
        // Blocks outside the drawn range still have rectangles, so they are ruled out by index and
        // a hidden button cannot run.
        const bool bDrawn = i >= nFirst && i < nFirst + kNoticeBlocksShown;
        if (bRun && bDrawn && hud::Inside(ButtonRect(i), x, y)) {
            pRun = &b.vIcons[0];
        }
    }
    if (pRun) {
        // A copy is used because the script may lead to a rebuild of m_vRectElem, which would
        // leave pRun pointing at freed memory.
        const tagIconInfo icon = *pRun;
        RunButton(icon);
    }
}

// ---- Touches ----

bool CGameActivityNotice::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const RECTF rcList = hud::Rect(this, 6000);
    // The press is kept relative to the list area for RenderLeft, which does the selecting. A
    // position of 0, 0 stands for no press on the list.
    if (hud::Inside(rcList, pt.x, pt.y)) {
        m_ptList = POINTF{pt.x - rcList.left, pt.y - rcList.top};
    } else {
        m_ptList = POINTF{0, 0};
    }
    m_ptListPrev = m_ptList;
    m_bListDragged = false;
    if (m_nTouchID != -1 && m_nTouchID != pTouch->getID()) {
        return false;
    }
    m_nTouchID = pTouch->getID();
    if (hud::Inside(hud::Rect(this, 5000), pt.x, pt.y)) {
        m_ptBegin = POINTF{pt.x, pt.y};
        // With fewer than five blocks the content does not scroll, so no drag begins.
        if (m_vRectElem.size() >= static_cast<size_t>(kNoticeBlocksShown)) {
            m_bDragging = true;
            // Touching the content stops any momentum that is still running.
            m_nMomentumFrames = 0;
            m_fMomentumStep = 0.0f;
            m_ptLast = POINTF{pt.x, pt.y};
        }
        const size_t nFirst = FirstBlock();
        for (size_t i = nFirst; i < m_vRectElem.size() && i < nFirst + kNoticeBlocksShown; ++i) {
            tagRectElem& b = m_vRectElem[i];
            if (b.nType == 2 && !b.vIcons.empty() && hud::Inside(ButtonRect(i), pt.x, pt.y)) {
                b.vIcons[0].bPressed = true;
            }
        }
    }
    return bResult;
}

bool CGameActivityNotice::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible() || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_bDragging) {
        // Keeps the last step as the velocity for TouchEnded. The offset may leave its range here;
        // StepContentBar limits it before the next drawing.
        m_fVelocity = pt.y - m_ptLast.y;
        m_fOffset += m_fVelocity;
        m_ptLast = POINTF{pt.x, pt.y};
    }
    const RECTF rcList = hud::Rect(this, 6000);
    const bool bRecorded = m_ptList.x > 0.0f || m_ptList.y > 0.0f;
    if (hud::Inside(rcList, pt.x, pt.y) && bRecorded) {
        const POINTF rel{pt.x - rcList.left, pt.y - rcList.top};
        // The list moves only while the finger is at least 50 units from where it went down, so a
        // small shake during a tap does not scroll it.
        if (std::fabs(rel.y - m_ptList.y) >= 50.0f) {
            m_fListOffset += rel.y - m_ptListPrev.y;
            m_bListDragged = true;
            // The offset can reach the rows that do not fit: ten activities with seven visible and
            // a pitch of 70 allow 3 * 70 = 210.
            const int nExtra = static_cast<int>(m_vActivity.size()) - VisibleRows();
            const float fMax = nExtra > 0 ? static_cast<float>(nExtra) * ListPitch() : 0.0f;
            m_fListOffset = std::min(std::max(m_fListOffset, 0.0f), fMax);
        }
        // Updated below the threshold too, so that the list does not jump by the first 50 units
        // once scrolling starts.
        m_ptListPrev = rel;
    }
    const bool bInContent = hud::Inside(hud::Rect(this, 5000), pt.x, pt.y);
    const size_t nFirst = FirstBlock();
    for (size_t i = 0; i < m_vRectElem.size(); ++i) {
        tagRectElem& b = m_vRectElem[i];
        // A press is dropped when the finger leaves the button or the content area, or when the
        // block has scrolled out before the first drawn one.
        if (b.nType == 2 && !b.vIcons.empty() && b.vIcons[0].bPressed &&
            (!bInContent || !hud::Inside(ButtonRect(i), pt.x, pt.y) || i < nFirst)) {
            b.vIcons[0].bPressed = false;
        }
    }
    return bResult;
}

bool CGameActivityNotice::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    m_ptList = POINTF{0, 0};
    m_bListDragged = false;
    if (pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    const bool bInContent = hud::Inside(hud::Rect(this, 5000), pt.x, pt.y);
    if (bInContent) {
        // Momentum needs a lift more than 30 units from the start on either axis, and a last step
        // of more than 1 unit, so taps and slow drags stop at once.
        const bool bFar = std::fabs(pt.x - m_ptBegin.x) > 30.0f || std::fabs(pt.y - m_ptBegin.y) > 30.0f;
        if (bFar && m_vRectElem.size() >= static_cast<size_t>(kNoticeBlocksShown) && m_bDragging &&
            std::fabs(m_fVelocity) > 1.0f) {
            m_nMomentumFrames = 90;
            // StepContentBar adds this step times the frames left, so the speed falls evenly to
            // zero. A velocity of 10 gives a step of about 0.0123; the frame factors 89 down to 0
            // sum to 4005, moving about 49 units in all.
            m_fMomentumStep = m_fVelocity * 4.0f / 8100.0f * 2.5f;
        }
    }
    m_bDragging = false;
    ReleaseButtons(pt.x, pt.y, bInContent);
    return bResult;
}

// ---- Drawing ----

void CGameActivityNotice::DrawHeader()
{
    DrawActivityTitleBar(m_pFont, hud::Rect(this, 1003), hud::Text(27103));
}

void CGameActivityNotice::RenderLeft()
{
    const RECTF rcArea = hud::Rect(this, 6000);
    const float fAreaH = hud::Height(rcArea);
    const float fEntryH = hud::Height(hud::Rect(this, 2000));
    const RECTF rcT2 = hud::Rect(this, 2000), rcT3 = hud::Rect(this, 3000), rcT4 = hud::Rect(this, 4000);
    const RECTF rcBadge = hud::Rect(this, 1005);
    const uint32_t dwBlink = m_colorAnim.GetColor();
    const bool bRecorded = m_ptList.x > 0.0f || m_ptList.y > 0.0f;
    // Positions inside the clip are relative to area 6000, hence the subtraction of its left and
    // top throughout the loop.
    vx::graphics::BeginClipRectRender(&rcArea, 44);
    for (size_t i = 0; i < m_vActivity.size(); ++i) {
        tagActivityElement& e = m_vActivity[i];
        const float k = static_cast<float>(i);
        const float yEntry = rcT2.top - rcArea.top + m_fListOffset - k * fEntryH;
        // A row still beyond the far edge is skipped, but later rows have smaller y and may be
        // visible. Once a row lies fully before the near edge, the rest do too and the loop can
        // end.
        if (yEntry >= fAreaH) {
            continue;
        }
        if (yEntry < -fEntryH) {
            break;
        }
        const float yIcon = rcT3.top - rcArea.top + m_fListOffset - k * fEntryH;
        const float yTitle = rcT4.top - rcArea.top + m_fListOffset - k * fEntryH;
        const float xEntry = e.rcEntry.left - rcArea.left;
        const RECTF rcEntry{xEntry, xEntry + hud::Width(e.rcEntry), yEntry, yEntry + fEntryH};
        const float xIcon = e.rcIcon.left - rcArea.left;
        const RECTF rcIcon{xIcon, xIcon + hud::Width(e.rcIcon), yIcon, yIcon + hud::Height(e.rcIcon)};
        // Selection happens during drawing, while the finger is down and has not begun to scroll
        // the list. Comparing with m_nSelected keeps the contents from being rebuilt on every
        // frame of the press.
        if (bRecorded && !m_bListDragged && static_cast<int>(i) != m_nSelected &&
            hud::Inside(rcEntry, m_ptList.x, m_ptList.y)) {
            m_nSelected = static_cast<int>(i);
            // Rebuilds the content blocks but does not resize m_vActivity, so the reference e
            // stays valid for the rest of the loop.
            ClassifyRectElem(m_nSelected);
        }
        hud::Icon(2, 1, rcEntry);
        hud::Icon(0, 83, hud::Grow(rcIcon, 4.0f));
        hud::Icon(static_cast<unsigned int>(e.nImageSetID), static_cast<unsigned int>(e.nIconID), rcIcon);
        const bool bSelected = static_cast<int>(i) == m_nSelected;
        if (bSelected) {
            hud::Frame(3, m_wStatic, hud::Grow(rcEntry, -3.0f, 5.0f), dwBlink);
        }
        m_pFont->BeginRenderText();
        m_pFont->RenderText(e.rcTitle.left - rcArea.left, yTitle, e.strTitle.c_str(),
                            bSelected ? 0xfff09f20u : 0xffd8cab4u, 0xff000000u, 1.0f, 1.0f);
        m_pFont->EndRenderText();
        if (e.bNew) {
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(rcBadge.left - rcArea.left, yEntry + hud::Height(rcBadge),
                                                             m_animNew, 0xffffffffu, 1.0f);
        }
    }
    vx::graphics::EndClipRectRender();
}

// Moves the content by momentum, limits the offset and updates the bar. It has to run before
// DrawContents, because a drag can leave the offset out of range.
void CGameActivityNotice::StepContentBar()
{
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(5004));
    const size_t n = m_vRectElem.size();
    if (n >= static_cast<size_t>(kNoticeBlocksShown)) {
        if (pBar) {
            pBar->ShowWindow(true);
            const RECTF rcBar = hud::Rect(pBar);
            // The range is the share of blocks beyond the first five, scaled to the bar's height:
            // ten blocks on a bar of 300 give 150, and exactly five give 0.
            pBar->SetMaxPos(static_cast<int>(static_cast<float>(n - kNoticeBlocksShown) / static_cast<float>(n) *
                                             hud::Height(rcBar)));
        }
        if (m_nMomentumFrames > 0) {
            --m_nMomentumFrames;
            m_fOffset += static_cast<float>(m_nMomentumFrames) * m_fMomentumStep;
        }
        m_fOffset = std::min(std::max(m_fOffset, 0.0f), m_fMaxOffset);
        // The test also keeps the division from using a zero range.
        if (pBar && m_fMaxOffset > 0.0f) {
            pBar->SetPos(static_cast<int>(m_fOffset / m_fMaxOffset * static_cast<float>(pBar->GetMaxPos())));
        }
    } else {
        if (pBar) {
            pBar->ShowWindow(false);
        }
        // Short contents hide the bar and show an empty scrollbar frame in its place.
        hud::Frame(0, m_wScrollbar, hud::Rect(this, 5003));
    }
}

void CGameActivityNotice::DrawContents()
{
    const RECTF rcArea = hud::Rect(this, 5000);
    const RECTF rcClip = hud::Grow(rcArea, -5.0f);
    const RECTF rc5001 = hud::Rect(this, 5001), rc5005 = hud::Rect(this, 5005), rc5006 = hud::Rect(this, 5006);
    const RECTF rc1006 = hud::Rect(this, 1006), rc1007 = hud::Rect(this, 1007);
    const float fh = NoticeFontHeight(m_pFont);
    const float fCellW = hud::Width(rc5005), fCellH = hud::Height(rc5005);
    vx::graphics::BeginClipRectRender(&rcClip, 43);
    const size_t nFirst = FirstBlock();
    // Starts at the first block that the offset has not passed and draws at most five, the same
    // range that the touch code tests.
    for (size_t i = nFirst; i < m_vRectElem.size() && i < nFirst + kNoticeBlocksShown; ++i) {
        const tagRectElem& b = m_vRectElem[i];
        const float yy = b.y + m_fOffset;
        if (b.nType == 0) {
            m_pFont->BeginRenderText();
            for (size_t k = 0; k < b.vLines.size(); ++k) {
                // Each line is placed one step below the block's start value in y: with a font
                // height of 20 the lines lie at 22, 44, 66 and 88, matching the height reserved
                // for four lines.
                m_pFont->RenderText(rc5001.left - rcArea.left,
                                    yy - static_cast<float>(k + 1) * kNoticeLineStep * fh, b.vLines[k].c_str(),
                                    kNoticeTextColor, 1.0f);
            }
            m_pFont->EndRenderText();
        } else if (b.nType == 1) {
            const float n = static_cast<float>(b.vIcons.size());
            // Centres the row, with 30 units between cells. Three cells of 60 take 180 + 60 = 240,
            // so a width of 400 leaves 80 before the first, plus the margin from control 1007's
            // counterpart 1006.
            float x = hud::Width(rc1006) + (hud::Width(rc5001) - (n * fCellW + (n - 1.0f) * 30.0f)) / 2.0f;
            const float top = yy - fCellH - hud::Height(rc1006);
            for (const tagIconInfo& g : b.vIcons) {
                const RECTF rcCell{x, x + fCellW, top, top + fCellH};
                hud::Icon(0, 83, hud::Grow(rcCell, 6.0f));
                hud::Icon(static_cast<unsigned int>(g.nImageSetID), static_cast<unsigned int>(g.nIconID), rcCell);
                FormatCut(m_szNum, sizeof(m_szNum), "X%d", g.nNum);
                m_pFont->BeginRenderText();
                const float wName = m_pFont->GetWidthFromString(g.strName.c_str()) * 0.8f;
                m_pFont->RenderText(x + (fCellW + 12.0f - wName) / 2.0f, top - kNoticeLineStep * fh,
                                    g.strName.c_str(), kNoticeTextColor, 0.8f);
                // The width is scaled by the same 0.8 as the drawn text, so the number ends at the
                // right edge of its cell.
                const float wNum = m_pFont->GetWidthFromString(m_szNum) * 0.8f;
                m_pFont->RenderText(rcCell.right - wNum, top, m_szNum, 0xffd8cab4u, 0xff000000u, 1.0f, 0.8f);
                m_pFont->EndRenderText();
                x += fCellW + 30.0f;
            }
        } else if (b.nType == 2 && !b.vIcons.empty()) {
            const tagIconInfo& btn = b.vIcons[0];
            const float x = hud::Width(rc1007) + (hud::Width(rc5001) - hud::Width(rc5006)) / 2.0f;
            const float top = yy - hud::Height(rc5006) - hud::Height(rc1007);
            const RECTF rcBtn{x, x + hud::Width(rc5006), top, top + hud::Height(rc5006)};
            hud::Icon(static_cast<unsigned int>(btn.nImageSetID), static_cast<unsigned int>(btn.nIconID),
                      btn.bPressed ? hud::Grow(rcBtn, 8.0f) : rcBtn);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rcBtn, btn.strName.c_str(), btn.bPressed ? 0xfff09f20u : 0xfff3ce9fu, 1.0f);
            m_pFont->EndRenderText();
        }
    }
    vx::graphics::EndClipRectRender();
}

void CGameActivityNotice::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    m_colorAnim.Calculate(vx::time::GetCurTime());
    // Advances the animation of the "new" badges, which RenderLeft draws.
    m_animNew.dwCurTime += vx::time::GetTimeElapse();
    DrawBackGround();
    const RECTF rcContent = hud::Rect(this, 5000);
    vx::graphics::RenderSolidQuad(&rcContent, 0xb4000000u, 0xb4000000u, 0xb4072534u, 0xb4072534u);
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1000));
    DrawControl();
    DrawHeader();
    const float fPitch = ListPitch();
    const int nVisible = VisibleRows();
    auto* pListBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(5008));
    const int nCount = static_cast<int>(m_vActivity.size());
    if (nCount > nVisible) {
        if (pListBar) {
            pListBar->ShowWindow(true);
            // The list bar counts 50 units per row. With three extra rows and a pitch of 70 the
            // range is 150, and an offset of 140 gives position 100.
            pListBar->SetMaxPos(static_cast<int>(static_cast<float>(nCount - nVisible) * 50.0f));
            pListBar->SetPos(fPitch > 0.0f ? static_cast<int>(m_fListOffset * 50.0f / fPitch) : 0);
        }
    } else {
        if (pListBar) {
            pListBar->ShowWindow(false);
        }
        hud::Frame(0, m_wScrollbar, hud::Rect(this, 5007));
    }
    // Comes before the content steps because a press handled here can replace the blocks and reset
    // the offset; the new activity is then limited and drawn in the same frame.
    RenderLeft();
    DrawForeground();
    StepContentBar();
    DrawContents();
}
