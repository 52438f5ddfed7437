// Achievement page.
//   Life: Create, Open, Init, Close, FreeTextures
//   List: ReadAchievementCsvData, BuildEntry, GetAchimentPos, SetAchievementData
//   Input: HandleInput, touches (drag, glide, reward press and claim)
//   Drawing: Render, BackgroundRender, DrawAchievementRelated, DrawRow

#include "interface/growth/AchievementPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/growth/TitlePage.h"
#include "interface/hud/HudDraw.h"
#include "km/km.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"
#include <map>

namespace {

// Runs a popup that lists achievements by chapter, lets the player scroll them and claims rewards.
// Open stores the caller's chapter, start row and focus id, then Init rebuilds m_vList from the
// config table and the player's records; drawing and touch tests both walk that list. Touches
// change m_fOffset or start a glide, and Render advances the glide, clamps the offset and draws
// the rows from it. A claim is sent on release, while the listed state changes through
// SetAchievementData. Effects live as long as the page, the two background textures from Init to
// Close.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

using pages::Main;

void DrawButton(const unsigned short* pPieces, const RECTF& rc, vx::ui::Button::BTNSTATUS e)
{
    // DrawImage gets a local copy, so the caller's cached piece table stays unchanged whatever the
    // call does with its argument. pPieces must point to at least 36 values, since the full array
    // size is copied.
    unsigned short pieces[36];
    std::memcpy(pieces, pPieces, sizeof(pieces));
    vx::ui::Button::DrawImageBegin(0);
    vx::ui::Button::DrawImage(rc, pieces, e, false, kWhite);
    vx::ui::Button::DrawImageEnd();
}

vx::ui::ParticleSystemQuad* Particle(const char* pszFile)
{
    // A missing effect file gives null and is skipped wherever it is used.
    return vx::ui::ParticleSystemQuad::create(pszFile);
}

// Takes the pointer by reference so that the caller's own variable becomes null. A second call, or
// a call for an effect that was never created, then does nothing.
void Release(vx::ui::ParticleSystemQuad*& p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Updates, draws and answers whether the effect still plays.
bool PlayEffect(vx::ui::ParticleSystemQuad* p, float fSeconds)
{
    if (!p) {
        return false;
    }
    p->update(fSeconds);
    p->draw();
    return p->isActive();
}

}  // namespace

CAchievementPage::CAchievementPage()
{
    // The animation ids are set once here; Init resets just the clock and the play count of the
    // focus animation. The tab animations keep their clocks across openings.
    m_focusAnim.dwAnimID = 16;
    for (auto& a : m_tabAnim) {
        a.dwAnimID = 43;
    }
}

CAchievementPage::~CAchievementPage()
{
    // FreeTextures and Release both accept handles that are already cleared, so the page may be
    // destroyed after Close, without Close, or after a Create that failed early.
    FreeTextures();
    Release(m_pShanshuo);
    Release(m_pDianji);
    for (auto*& p : m_pTabEffect) {
        Release(p);
    }
}

bool CAchievementPage::Create(const char* pszFile)
{
    // When the base dialog cannot be built, the method leaves before any effect is created, and
    // the font and effect pointers stay null. The drawing code tests for that.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_pShanshuo = Particle("particles_effect/shanshuo.plist");
    m_pDianji = Particle("particles_effect/dianji.plist");
    for (auto*& p : m_pTabEffect) {
        p = Particle("particles_effect/renwushanyixia.plist");
    }
    // The bar mirrors m_fOffset: SetScrollBar writes its position and nothing in this class reads
    // it back. Scrolling comes from the touches on the list, so the control itself is disabled.
    if (vx::ui::Window* pBar = GetControl(1008)) {
        pBar->m_dwStyle |= vx::ui::HWS_SBS_VERTICAL;
        if (auto* pScroll = dynamic_cast<vx::ui::Scrollbar*>(pBar)) {
            pScroll->SetMaxPos(0);
            pScroll->SetPos(0);
        }
        pBar->Enable(false);
    }
    return true;
}

void CAchievementPage::Open(bool bReturnRole, int nChapter, int nStartRow, int nFocusID, vx::ui::Dialog* pReturn)
{
    PlayUiSoundEffect(1);
    if (!Main() || !GetAchimentTable() || !GetVipListTable()) {
        return;
    }
    m_bReturnRole = bReturnRole;
    // A chapter outside 0 to 4 falls back to 0. m_nChapter indexes m_nCount without further checks
    // throughout the class, so this range must hold before Init runs.
    m_nChapter = nChapter >= 0 && nChapter < kChapters ? nChapter : 0;
    m_nStartRow = nStartRow;
    m_nFocusID = nFocusID;
    m_pReturn = pReturn;
    // Init needs the chapter, start row and focus id set above, because building the list sorts by
    // the focus and derives the scroll offset from all three.
    Init();
    BeginPopup();
}

// Puts the page in its opening state: no drag, glide, press or running effect, then a fresh list,
// style pieces and textures. The requested chapter, row and focus are left alone, as the list is
// built from them.
void CAchievementPage::Init()
{
    m_bDrag = false;
    m_nGlide = 0;
    m_fGlideStep = 0.0f;
    m_fVelocity = 0.0f;
    m_focusAnim.dwCurTime = 0;
    m_focusAnim.dwTimes = 0;
    m_bFocusDone = false;
    m_bFocusSeen = false;
    m_nPressedRow = -1;
    m_nPressedID = 0;
    // -1 means that no finger is being followed. Without this reset, a touch whose end never
    // reached the page would block new touches after reopening.
    m_nTouchID = -1;
    m_fDownX = m_fDownY = m_fLastY = 0.0f;
    m_bTabHighlight = true;
    m_bShanshuo = m_bDianji = false;
    if (m_pShanshuo) {
        m_pShanshuo->stopSystem();
    }
    if (m_pDianji) {
        m_pDianji->stopSystem();
    }
    ReadAchievementCsvData();
    // The first argument is the image set, and it has to match the one used for drawing: 16 for
    // m_wStatic2 in DrawRow, 0 for the other frames and for both button styles.
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal2", m_wStatic2);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal2", m_wButton2);
    // Opening the page again without a Close in between would overwrite live handles, so the old
    // textures are deleted before new ones are created.
    FreeTextures();
    m_hTextures[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    m_hTextures[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
}

void CAchievementPage::FreeTextures()
{
    for (unsigned int& h : m_hTextures) {
        if (h) {
            vx::graphics::DeleteTexture(h);
            // Zero marks a handle as free. Init, Close and the destructor all come through here,
            // and the mark keeps a texture from being deleted twice.
            h = 0;
        }
    }
}

void CAchievementPage::Close()
{
    // The return dialog is shown before this page leaves and is forgotten at once, so a second
    // Close does not bring it up again. The page does not own it.
    if (m_pReturn) {
        m_pReturn->BeginPopup();
        m_pReturn = nullptr;
    }
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Another dialog may already have become the current popup, such as the return dialog above or
    // a page opened by HandleInput. EndPopup is then skipped, so that it does not hit the
    // newcomer.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    FreeTextures();
}

// ---- List ----

bool CAchievementPage::BuildEntry(const char* r, ACHIMENTINFORMATION& e)
{
    const zConfigTable* pTable = GetAchimentTable();
    // Returns before touching the output when the table is absent or the row is marked hidden.
    // Callers must use the entry only on true.
    if (!pTable || pTable->cellToInt32(r, "hidetype") >= 1) {
        return false;
    }
    // Starts from the defaults, so a reused entry keeps nothing from an earlier row. Without a
    // player record the state and progress stay 0, and without a money or gold value the reward
    // stays 0.
    e = ACHIMENTINFORMATION();
    e.nIcon = pTable->cellToInt32(r, "iconid");
    e.nImageSet = pTable->cellToInt32(r, "imagesetid");
    e.nDescID = pTable->cellToInt32(r, "dcripid");
    e.nNameID = pTable->cellToInt32(r, "achnameid");
    e.nID = pTable->cellToInt32(r, "achid");
    e.dwPoint = static_cast<uint32_t>(pTable->cellToInt32(r, "achpoint"));
    e.dwChapter = static_cast<uint32_t>(pTable->cellToInt32(r, "showtype"));
    e.dwTarget = static_cast<uint32_t>(pTable->cellToInt32(r, "tarvalue1"));
    const int nMoney = pTable->cellToInt32(r, "money");
    const int nGold = pTable->cellToInt32(r, "gold");
    // Money wins when a row carries both rewards: money 500 with gold 20 gives kind 0 and reward
    // 500, and the gold is not listed.
    if (nMoney != 0) {
        e.nRewardKind = 0;
        e.dwReward = static_cast<uint32_t>(nMoney);
    } else if (nGold != 0) {
        e.nRewardKind = 1;
        e.dwReward = static_cast<uint32_t>(nGold);
    }
    if (CPlayer* pMain = Main()) {
        const auto& records = pMain->GetAchievements();
        const auto it = records.find(e.nID);
        if (it != records.end()) {
            e.nState = it->second.state;
            e.byRewardTaken = it->second.nreward != 0 ? 1 : 0;
            // Progress is taken from step 1 alone, which pairs with the single target read from
            // tarvalue1. A missing step counts as 0 and a negative value is raised to 0.
            const auto step = it->second.steps.find(1);
            e.nProgress = step == it->second.steps.end() ? 0 : std::max(0, step->second.curstep);
        }
    }
    return true;
}

// Rebuilds the list and the chapter counts from nothing, sorts the rows in four groups and places
// the scroll offset. Pointers handed out by ChapterEntry do not survive this call.
void CAchievementPage::ReadAchievementCsvData()
{
    m_vList.clear();
    std::fill(std::begin(m_nCount), std::end(m_nCount), 0);
    const zConfigTable* pTable = GetAchimentTable();
    if (!pTable) {
        return;
    }
    std::vector<ACHIMENTINFORMATION> groups[4];
    for (const auto& row : pTable->rows()) {
        ACHIMENTINFORMATION e;
        if (!BuildEntry(row.first.c_str(), e)) {
            continue;
        }
        // A negative showtype became a huge unsigned number, so this one comparison rejects both
        // ends. Such an entry stays in m_vList but matches no chapter, so it is neither counted
        // nor drawn.
        if (e.dwChapter < static_cast<uint32_t>(kChapters)) {
            ++m_nCount[e.dwChapter];
        }
        const bool bDone = e.nState == 2;
        // Group 0 is the focused entry, 1 completed with the reward still open, 2 unfinished, 3
        // completed and claimed. A claimed entry that has the focus still goes to group 0, because
        // that test comes first.
        const int g = e.nID == m_nFocusID ? 0 : bDone && !e.byRewardTaken ? 1 : !bDone ? 2 : 3;
        groups[g].push_back(e);
    }
    for (auto& g : groups) {
        // Sorting inside a group and then appending the groups in order puts claimable rows above
        // the others. The chapters stay mixed in m_vList, so readers have to filter by dwChapter.
        std::sort(g.begin(), g.end(), AchievementOrderShow);
        m_vList.insert(m_vList.end(), g.begin(), g.end());
    }
    // Must follow the filling of the list and counts, since it searches the one and clamps by the
    // other. It turns m_nStartRow into the zero-based row used for the offset below.
    GetAchimentPos();
    const int n = m_nCount[m_nChapter];
    m_fOffset = n >= 5 ? static_cast<float>(m_nStartRow) * kRowHeight : 0.0f;
    // With five or more entries MaxOffset is at least one row, 120 pixels, so the division is
    // sound. Shorter chapters take the 0 branch and never divide.
    SetScrollBar(n >= 5 ? m_fOffset / MaxOffset() : 0.0f);
}

// Converts a one-based start row to a zero-based one that still fills the list. With 10 entries a
// start row of 9 becomes min(8, 6) = 6, an offset of 720 pixels. A focused entry in this chapter
// replaces the caller's row with its own position.
void CAchievementPage::GetAchimentPos()
{
    int p = 0;
    for (const ACHIMENTINFORMATION& e : m_vList) {
        if (e.dwChapter != static_cast<uint32_t>(m_nChapter)) {
            continue;
        }
        ++p;
        if (e.nID == m_nFocusID) {
            m_nStartRow = p;
            break;
        }
    }
    const int n = m_nCount[m_nChapter];
    // A start row of 0 would give row -1: it is raised to 0 here at once.
    m_nStartRow = n >= 5 ? std::max(0, std::min(m_nStartRow - 1, n - 4)) : 0;
}

// Shows the scroll bar (at the share of its range) for a chapter of five or
// more entries, the plain frame 1007 otherwise.
void CAchievementPage::SetScrollBar(float fShare)
{
    const int n = m_nCount[m_nChapter];
    vx::ui::Window* pBar = GetControl(1008);
    vx::ui::Window* pPlain = GetControl(1007);
    if (pPlain) {
        pPlain->ShowWindow(n < 5);
    }
    if (!pBar) {
        return;
    }
    pBar->ShowWindow(n >= 5);
    if (auto* pScroll = dynamic_cast<vx::ui::Scrollbar*>(pBar); pScroll && n >= 5) {
        // The range is the part of the bar's height that stands for rows out of view. With a
        // height of 480 and 8 entries it is 480 * 4 / 8 = 240, and a share of 0.5 puts the bar at
        // 120.
        const int nMax = static_cast<int>(hud::Height(hud::Rect(pBar)) * static_cast<float>(n - 4) / static_cast<float>(n));
        pScroll->SetMaxPos(nMax);
        pScroll->SetPos(static_cast<int>(static_cast<float>(nMax) * std::clamp(fShare, 0.0f, 1.0f)));
    }
}

float CAchievementPage::MaxOffset() const
{
    const int n = m_nCount[m_nChapter];
    return n > 4 ? static_cast<float>(n - 4) * kRowHeight : 0.0f;
}

// Changes the first listed entry with this id in place. The counts and the order are untouched, so
// a claimed row keeps its position until the list is built again. Negative ids, ids not listed and
// rows now marked hidden change nothing.
void CAchievementPage::SetAchievementData(int nID, int nState, int nRewardTaken, int nProgress)
{
    if (nID < 0) {
        return;
    }
    const zConfigTable* pTable = GetAchimentTable();
    for (ACHIMENTINFORMATION& e : m_vList) {
        if (e.nID != nID) {
            continue;
        }
        // The row of that achievement in the table (rows are keyed apart from the id).
        bool bHidden = false;
        if (pTable) {
            for (const auto& row : pTable->rows()) {
                if (pTable->cellToInt32(row.first.c_str(), "achid") == nID) {
                    bHidden = pTable->cellToInt32(row.first.c_str(), "hidetype") > 0;
                    break;
                }
            }
        }
        if (!bHidden) {
            e.nState = nState;
            e.byRewardTaken = nRewardTaken != 0 ? 1 : 0;
            e.nProgress = std::max(0, nProgress);
        }
        return;
    }
}

// Searches the whole list, not just the chapter on display, because Render asks for all five tabs
// in each frame.
int CAchievementPage::IsChapterHaveCanFinish(int nChapter) const
{
    for (const ACHIMENTINFORMATION& e : m_vList) {
        if (e.dwChapter == static_cast<uint32_t>(nChapter) && e.nState == 2 && !e.byRewardTaken) {
            return 1;
        }
    }
    return 0;
}

const CAchievementPage::ACHIMENTINFORMATION* CAchievementPage::ChapterEntry(int nRow) const
{
    int r = 0;
    for (const ACHIMENTINFORMATION& e : m_vList) {
        if (e.dwChapter != static_cast<uint32_t>(m_nChapter)) {
            continue;
        }
        // Counts only rows of the current chapter, so nRow is the same index that
        // DrawAchievementRelated and RewardRect use. A negative row never matches and gives null.
        // The pointer refers into m_vList.
        if (r++ == nRow) {
            return &e;
        }
    }
    return nullptr;
}

RECTF CAchievementPage::RewardRect(int nRow) const
{
    CAchievementPage* self = const_cast<CAchievementPage*>(this);
    // Later rows lie at smaller y, and a growing offset moves all rows towards larger y. With an
    // offset of 240, row 2 stands exactly where control 1009 is.
    const RECTF row = hud::Moved(hud::Rect(self, 1009), 0.0f, -static_cast<float>(nRow) * kRowHeight + m_fOffset);
    // These margins must equal those of the button in DrawRow, where right - 153 is the same as
    // right - 25 - 128. Otherwise the touch area drifts from the picture.
    return RECTF{row.right - 25.0f - 128.0f, row.right - 25.0f, row.top + 23.0f, row.top + 72.0f};
}

// ---- Input ----

void CAchievementPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // A control that is missing or is not a button gives null from the cast and counts as not
    // clicked.
    auto clicked = [this](unsigned int id) {
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(id));
        return p && p->TestClick();
    };
    CInterface* pTable = gm::GetInterface();
    if (clicked(1004)) {
        PlayUiSoundEffect(2);
        // The role page opens before Close runs. Close then ends the popup only if this page is
        // still the current one.
        if (m_bReturnRole && pTable && pTable->GetFreshRoleAttributePage()) {
            pTable->GetFreshRoleAttributePage()->Open(0);
        }
        Close();
        return;
    }
    if (clicked(2005)) {
        PlayUiSoundEffect(3);
        if (pTable && pTable->GetTitlePage()) {
            pTable->GetTitlePage()->Open();
        }
        Close();
        return;
    }
    for (int i = 0; i < kChapters; ++i) {
        if (!clicked(2000u + static_cast<unsigned int>(i))) {
            continue;
        }
        PlayUiSoundEffect(3);
        // Clicking the chapter already shown keeps its scroll position. A real change drops a
        // pending press and any glide, since both belong to rows of the old chapter.
        if (i != m_nChapter) {
            m_nPressedRow = -1;
            m_nChapter = i;
            m_bDrag = false;
            m_nGlide = 0;
            m_fGlideStep = 0.0f;
            m_fOffset = 0.0f;
            // Has to come after m_nChapter is set, because the bar's visibility and range come
            // from the count of the current chapter.
            SetScrollBar(0.0f);
        }
        return;
    }
}

bool CAchievementPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    // One finger is followed at a time. A second one is refused until the first has ended, so it
    // cannot move the drag origin or replace the pressed reward.
    if (m_nTouchID != -1) {
        return false;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    for (int i = 0; i < kChapters; ++i) {
        vx::ui::Window* pTab = GetControl(2000u + static_cast<unsigned int>(i));
        if (pTab && hud::Inside(hud::Rect(pTab), pt.x, pt.y)) {
            // Render stops drawing the pushed look over the current tab while a tab is touched,
            // and the touched tab gets the highlight colour itself. TouchEnded undoes both.
            m_bTabHighlight = false;
            pTab->SetTextColor(0xFFFFBA36u, 0xFFFFBA36u, 0xFFFFBA36u);
            break;
        }
    }
    m_bDrag = false;
    const int n = m_nCount[m_nChapter];
    if (hud::Inside(hud::Rect(this, 1010), pt.x, pt.y)) {
        m_fDownX = pt.x;
        m_fDownY = pt.y;
        // Chapters of up to four entries fit the list and never drag. A new touch also stops a
        // running glide, so the list halts under the finger.
        if (n >= 5) {
            m_bDrag = true;
            m_nGlide = 0;
            m_fGlideStep = 0.0f;
            m_fLastY = pt.y;
        }
    }
    for (int r = 0; r < n; ++r) {
        const RECTF rc = RewardRect(r);
        if (!hud::Inside(rc, pt.x, pt.y)) {
            continue;
        }
        PlayUiSoundEffect(3);
        const ACHIMENTINFORMATION* e = ChapterEntry(r);
        // The click sound plays for any reward button, but a press is remembered only for a
        // completed entry with its reward still open. The rectangle is stored as it was at this
        // moment.
        if (e && e->nState == 2 && !e->byRewardTaken) {
            m_nPressedRow = r;
            m_nPressedID = e->nID;
            m_rcPressed = rc;
        }
        break;
    }
    return bResult;
}

bool CAchievementPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_bDrag && m_nCount[m_nChapter] >= 5) {
        m_fVelocity = pt.y - m_fLastY;
        // The list follows the finger one to one. The offset may leave its range here; Render
        // clamps it before the rows are drawn.
        m_fOffset += m_fVelocity;
        m_fLastY = pt.y;
    }
    // The test uses the rectangle from the start of the touch, not the row's present place, so a
    // finger that scrolls away from it gives up the claim.
    if (m_nPressedRow >= 0 && !hud::Inside(m_rcPressed, pt.x, pt.y)) {
        m_nPressedRow = -1;
        m_nPressedID = 0;
    }
    return bResult;
}

bool CAchievementPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    if (pTouch->getID() == m_nTouchID) {
        m_nTouchID = -1;
    }
    if (!m_bTabHighlight) {
        m_bTabHighlight = true;
        for (int i = 0; i < kChapters; ++i) {
            if (vx::ui::Window* pTab = GetControl(2000u + static_cast<unsigned int>(i))) {
                pTab->SetTextColor(0xFF864D4Du, 0xFF864D4Du, 0xFF864D4Du);
            }
        }
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The down point is stored only for touches that start in the list, and m_bDrag is set under
    // the same condition, so an old point cannot start a glide.
    const bool bFar = std::abs(pt.x - m_fDownX) > 30.0f || std::abs(pt.y - m_fDownY) > 30.0f;
    if (bFar && m_bDrag && m_nCount[m_nChapter] >= 5 && (m_fVelocity > 1.0f || m_fVelocity < -1.0f)) {
        m_nGlide = 90;
        // Render adds this step times the frames left, 89 down to 0, which sum to 4005. A last
        // movement of 10 pixels gives a step of about 0.0123: about 1.1 pixels in the first frame
        // and about 49 in total, slowing to a stop.
        m_fGlideStep = m_fVelocity * 4.0f / 8100.0f * 2.5f;
    }
    m_bDrag = false;
    if (m_nPressedRow >= 0) {
        CPlayer* pMain = Main();
        // Both branches meet in a temporary map, and the const reference keeps it alive to the end
        // of this block, so the iterator found below stays valid.
        const auto& records = pMain ? pMain->GetAchievements() : std::map<int, stAchieveInfo>();
        const auto it = records.find(m_nPressedID);
        // The player's record is checked again instead of the listed entry, as it may have changed
        // between press and release. A reward already taken is then not requested twice.
        if (pMain && it != records.end() && it->second.state == 2 && it->second.nreward == 0) {
            // The entry changes only when the server's update arrives.
            m_bDianji = pMain->GetAchievementReward(m_nPressedID) != 0;
            if (m_bDianji && m_pDianji) {
                m_pDianji->setPosition(kmVec2{(m_rcPressed.left + m_rcPressed.right) / 2.0f,
                                              (m_rcPressed.top + m_rcPressed.bottom) / 2.0f});
                m_pDianji->resetSystem();
                PlayUiSoundEffect(12);
            }
        }
        m_nPressedRow = -1;
        m_nPressedID = 0;
    }
    return bResult;
}

// ---- Drawing ----

void CAchievementPage::BackgroundRender()
{
    hud::Halves(m_hTextures[0], m_hTextures[1]);
    static const unsigned int kIcons[3][2] = {{2006, 29}, {2008, 30}, {2010, 31}};
    // Icons sit on controls 2006, 2008 and 2010, and their plates on 2007, 2009 and 2011. The
    // plates show gold, money and vitality, in the order of sz.
    for (const auto& l : kIcons) {
        hud::Icon(0, l[1], hud::Rect(this, l[0]));
    }
    CPlayer* p = Main();
    if (!p || !m_pFont) {
        return;
    }
    const tagPlayerProperty& prop = p->GetPlayerProperty();
    char sz[3][32];
    std::snprintf(sz[0], sizeof(sz[0]), "%d", static_cast<int>(p->GetGold()));
    std::snprintf(sz[1], sizeof(sz[1]), "%d", static_cast<int>(p->GetMoney()));
    std::snprintf(sz[2], sizeof(sz[2]), "%d/%d", p->GetVarInt("VIT_POINT"), static_cast<int>(prop.maxvit + prop.vitadd));
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    for (int i = 0; i < 3; ++i) {
        const RECTF plate = hud::Rect(this, 2007u + 2u * static_cast<unsigned int>(i));
        hud::Icon(25, 21, plate);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(plate.left + 5.0f, plate.top + (hud::Height(plate) - fs) / 2.0f, sz[i], kWhite, 1.0f);
        m_pFont->EndRenderText();
    }
}

// Draws one row whose rectangle is relative to the clip area, not the screen. It uses m_pFont
// unchecked, so callers must make sure the font exists, as Render does.
void CAchievementPage::DrawRow(const ACHIMENTINFORMATION& e, const RECTF& row)
{
    const bool bDone = e.nState == 2;
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    hud::Frame(16, m_wStatic2, row);
    const RECTF icon{row.left + 28.0f, row.left + 115.0f, row.bottom - 98.0f, row.bottom - 11.0f};
    // Negative ids would turn into huge unsigned numbers in the casts, so such an entry simply has
    // no icon. Unfinished entries are drawn at half alpha.
    if (e.nImageSet >= 0 && e.nIcon >= 0) {
        hud::Icon(static_cast<unsigned int>(e.nImageSet), static_cast<unsigned int>(e.nIcon), icon,
                  bDone ? kWhite : 0x7FFFFFFFu);
    }
    // Remembers where the focused row was drawn in this frame. The rectangles are still in clip
    // space until DrawAchievementRelated shifts them.
    if (e.nID == m_nFocusID) {
        m_rcFocusRow = row;
        m_rcFocusIcon = icon;
        m_bFocusSeen = true;
    }
    hud::Icon(0, 4, RECTF{row.left + 10.0f, row.left + 143.0f, row.top + 5.0f, row.top + 34.0f});
    // A target of 0 counts as reached, which avoids dividing by zero. Progress 3 of 12 gives 0.25
    // and a bar of 24.5 of its 98 pixels; progress beyond the target stays at the full width.
    const float fShare = e.dwTarget == 0 ? 1.0f
                                         : std::clamp(static_cast<float>(e.nProgress) / static_cast<float>(e.dwTarget),
                                                      0.0f, 1.0f);
    if (fShare > 0.0f) {
        hud::Icon(0, 23, RECTF{row.left + 26.0f, row.left + 26.0f + 98.0f * fShare, row.top + 14.5f, row.top + 29.5f});
    }
    const RECTF button{row.right - 153.0f, row.right - 25.0f, row.top + 23.0f, row.top + 72.0f};
    const bool bClaimable = bDone && !e.byRewardTaken;
    DrawButton(m_wButton, button, bClaimable ? vx::ui::Button::BTN_NORMAL : vx::ui::Button::BTN_DISABLED);
    // The pushed look goes on top of the normal one. m_nPressedRow is tested too, because a
    // chapter change clears the row but leaves the id behind.
    if (bClaimable && e.nID == m_nPressedID && m_nPressedRow >= 0) {
        DrawButton(m_wButton, button, vx::ui::Button::BTN_PUSHED);
    }
    char sz[256];
    const uint32_t dwText = bDone ? 0xFFD8CAB4u : 0xFF666666u;
    m_pFont->BeginRenderText();
    std::snprintf(sz, sizeof(sz), "%d/%d", e.nProgress, static_cast<int>(e.dwTarget));
    // The width is measured at full size and scaled by 0.7 like the drawing, so the text centres.
    // A width of 60 becomes 42 and starts 25.5 pixels into the 93 pixel field.
    const float fw = m_pFont->GetWidthFromString(sz) * 0.7f;
    m_pFont->RenderText(row.left + 26.0f + (93.0f - fw) / 2.0f, row.top + 22.0f - 0.35f * fs, sz, 0xFFD8CAB4u, kBlack,
                        2.0f, 0.7f);
    m_pFont->RenderText(row.left + 145.0f, row.bottom - fs - 30.0f, hud::Text(e.nNameID),
                        bDone ? 0xFFD47C25u : 0xFF666666u, kBlack, 2.0f, 1.0f);
    m_pFont->RenderText(row.left + 145.0f, row.top + 34.0f, hud::Text(e.nDescID), dwText, kBlack, 2.0f, 0.8f);
    FormatCut(sz, sizeof(sz), hud::Text(10711), static_cast<int>(e.dwPoint));
    m_pFont->RenderText((row.left + row.right) / 2.0f + 50.0f, row.top + 34.0f, sz, dwText, kBlack, 2.0f, 0.8f);
    // Three states choose the reward line: 10714 when it can be claimed, 10713 once claimed, 10719
    // while unfinished. The buffer sz is shared, so each text is drawn before the next one is
    // formatted.
    const int nFormat = bClaimable ? 10714 : bDone ? 10713 : 10719;
    FormatCut(sz, sizeof(sz), hud::Text(nFormat), static_cast<int>(e.dwReward),
              hud::Text(e.nRewardKind == 1 ? 10264 : 10265));
    m_pFont->RenderTextShadowEx(row.right - 153.0f, row.top + 79.0f, sz, kWhite, kBlack, 1.0f, 0.8f);
    m_pFont->RenderText(button, hud::Text(bDone && e.byRewardTaken ? 10216 : 10467),
                        bClaimable ? 0xFFF3CE9Fu : 0xFF6D696Du, kBlack, 1.0f, 1.0f);
    m_pFont->EndRenderText();
}

void CAchievementPage::DrawAchievementRelated(int nFirst)
{
    const RECTF area = hud::Rect(this, 1010);
    const RECTF row0 = hud::Rect(this, 1009);
    vx::graphics::BeginClipRectRender(&area, 94);
    int r = 0;
    for (const ACHIMENTINFORMATION& e : m_vList) {
        if (e.dwChapter != static_cast<uint32_t>(m_nChapter)) {
            continue;
        }
        // Four rows fill the list, but a partly scrolled one shows pieces of five. At an offset of
        // 180 nFirst is 1, and rows 1 and 5 are each half visible.
        if (r >= nFirst && r <= nFirst + 4) {
            // The area's corner is subtracted because drawing between the clip calls is relative
            // to that area. RewardRect leaves this out, as touches arrive in screen coordinates.
            const RECTF row = hud::Moved(row0, -area.left, -static_cast<float>(r) * kRowHeight + m_fOffset - area.top);
            DrawRow(e, row);
        }
        ++r;
    }
    vx::graphics::EndClipRectRender();
    // The focus rectangles were kept in clip space: back to the screen.
    if (m_bFocusSeen) {
        m_rcFocusRow = hud::Moved(m_rcFocusRow, area.left, area.top);
        m_rcFocusIcon = hud::Moved(m_rcFocusIcon, area.left, area.top);
    }
}

// Layers the page from back to front and also moves its state: glide, offset, scroll bar and
// effects advance here. The offset must be settled before the rows are drawn, and the focus
// animation needs the rectangles which that drawing records.
void CAchievementPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    BackgroundRender();
    DrawBackGround();
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1000));
    hud::Frame(0, m_wScrollbar, hud::Rect(this, 1006));
    hud::Icon(0, 189, hud::Rect(this, 1001));
    hud::Icon(12, 11, hud::Rect(this, 1002));
    const int n = m_nCount[m_nChapter];
    if (n <= 4) {
        hud::Frame(0, m_wScrollbar, hud::Rect(this, 1007));
    }
    hud::Frame(0, m_wStatic7, hud::Rect(this, 1005));
    CPlayer* pMain = Main();
    char sz[256];
    if (m_pFont && pMain) {
        FormatCut(sz, sizeof(sz), hud::Text(10710), pMain->GetAchpoint());
        m_pFont->BeginRenderText();
        const RECTF rc = hud::Rect(this, 1005);
        m_pFont->RenderTextShadowEx(rc.left + 5.0f,
                                    rc.top + (hud::Height(rc) - static_cast<float>(m_pFont->GetFontSize())) / 2.0f, sz,
                                    kWhite, 0, 0.0f, 1.0f);
        m_pFont->EndRenderText();
    }
    DrawControl();
    // Drawn after the controls so that the pushed look and larger text cover the ordinary tab
    // button of the current chapter.
    if (m_bTabHighlight && m_pFont) {
        const RECTF tab = hud::Rect(this, 2000u + static_cast<unsigned int>(m_nChapter));
        DrawButton(m_wButton2, tab, vx::ui::Button::BTN_PUSHED);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(tab, hud::Text(10704 + m_nChapter), 0xFFFFBA36u, kBlack, 1.0f, 1.1f);
        m_pFont->EndRenderText();
    }
    DrawForeground();
    if (n >= 5) {
        // The glide advances once per frame, not by elapsed time. Decrementing first makes the
        // last addition zero, so the movement fades out without a jump.
        if (m_nGlide > 0) {
            --m_nGlide;
            m_fOffset += m_fGlideStep * static_cast<float>(m_nGlide);
        }
        // This is the one place that brings a dragged or gliding offset back into range. It must
        // stay ahead of the scroll bar and the first row index, which both rely on it.
        m_fOffset = std::clamp(m_fOffset, 0.0f, MaxOffset());
        SetScrollBar(m_fOffset / MaxOffset());
    }
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    const float fSeconds = static_cast<float>(dwElapse) / 1000.0f;
    if (m_pFont) {
        // Cleared for each frame, so the focus animation pauses while its row is outside the drawn
        // rows and goes on when the row returns.
        m_bFocusSeen = false;
        DrawAchievementRelated(static_cast<int>(m_fOffset / kRowHeight));
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (m_nFocusID != -1 && m_bFocusSeen) {
        m_focusAnim.dwCurTime += dwElapse;
        // The factor fits a width of 256 to the row, and the offsets of 128 and 32 centre the
        // picture. A row 768 wide gives a scale of 3 and shifts of 384 and 96.
        const float s = hud::Width(m_rcFocusRow) / 256.0f;
        pUI->DrawSequenceAnim((m_rcFocusRow.left + m_rcFocusRow.right) / 2.0f - 128.0f * s,
                              (m_rcFocusRow.top + m_rcFocusRow.bottom) / 2.0f - 32.0f * s, m_focusAnim, kWhite, s);
        // Once the animation has counted a full play, the focus id is dropped so that it does not
        // repeat, and the particle effect starts on the icon. The row keeps its place in the list.
        if (m_focusAnim.dwTimes > 0) {
            m_nFocusID = -1;
            if (m_pShanshuo) {
                m_pShanshuo->setPosition(kmVec2{(m_rcFocusIcon.left + m_rcFocusIcon.right) / 2.0f,
                                                (m_rcFocusIcon.top + m_rcFocusIcon.bottom) / 2.0f});
                m_pShanshuo->resetSystem();
                m_bShanshuo = true;
            }
        }
    }
    // The flag follows the effect: PlayEffect returns false when it has finished or was never
    // created, and drawing then stops until a new start sets the flag.
    if (m_bShanshuo) {
        m_bShanshuo = PlayEffect(m_pShanshuo, fSeconds);
    }
    if (m_bDianji) {
        m_bDianji = PlayEffect(m_pDianji, fSeconds);
    }
    for (int i = 0; i < kChapters; ++i) {
        if (IsChapterHaveCanFinish(i) != 1) {
            continue;
        }
        const RECTF tab = hud::Rect(this, 2000u + static_cast<unsigned int>(i));
        // Each tab has its own clock and effect. A shared one would be advanced several times in a
        // frame when more than one chapter has a reward waiting.
        m_tabAnim[i].dwCurTime += dwElapse;
        pUI->DrawSequenceAnim(tab.right - 86.0f, tab.bottom - 90.0f, m_tabAnim[i], kWhite, 1.0f);
        if (m_pTabEffect[i]) {
            m_pTabEffect[i]->setPosition(kmVec2{tab.right - 14.0f, tab.bottom - 14.0f});
            PlayEffect(m_pTabEffect[i], fSeconds);
        }
    }
}
