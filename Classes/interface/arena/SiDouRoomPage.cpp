// Five-against-one room list: the room query, the rooms, the player's scores
// and the dragged list.
//   Opening: Create, Open, Close, InitData
//   Frame: Render, RenderInfo
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded

#include "interface/arena/SiDouRoomPage.h"

#include <cstring>

#include "game/GameServices.h"
#include "game/GameStateFunctions.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/NewCreateRolePage.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr uint32_t kRoomRowColour = 0xFFD8CAB4u;
// Control 5003 is a template: its height becomes the row height and its left and right edges bound
// the name column. The frame 2007 decides how many rows fit, while 2006 clips them and is the
// origin of their coordinates.
constexpr unsigned int kRoomTitle = 2000, kRoomList = 2006, kRoomFrame = 2007, kRoomBar = 4000, kRoomTemplate = 5003;
// The room list counts the remaining daily score against this cap (the tally
// takes its cap from language text 185015; the two can differ).
constexpr int kRoomDailyCap = 500;

}  // namespace

// ---- Opening ----

bool CSiDouRoomPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    for (unsigned int id : {5000u, 5001u, 5002u}) {
        if (vx::ui::Window* p = GetControl(id)) {
            p->SetTextAlign(0, 2);  // ALIGN_HORI_LEFT, ALIGN_VERT_CENTER
        }
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_GroupImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_StaticImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_Static6Img);
    // The bar is disabled and starts with a range of zero; Render gives it a range and a position
    // once the rooms overflow.
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(kRoomBar))) {
        pBar->ModifyStyle(0x2000, 0);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        pBar->Enable(false);
    }
    return true;
}

// The page pops up without waiting for the answer. Render draws whatever m_vecRoom holds, so the
// list stays empty until InitData has appended rooms.
void CSiDouRoomPage::Open(bool)
{
    // Must happen before the new answer arrives: InitData numbers the titles from the size of the
    // list, so rooms left from the last opening would shift the numbers.
    m_vecRoom.clear();
    uint8_t cmd[18] = {};
    cmd[0] = 1;
    cmd[1] = 247;
    const uint32_t dwSub = 305;
    // Offset 6 is not a multiple of four, so the sub-id is copied bytewise instead of being
    // written through a uint32_t pointer. The remaining bytes stay zero.
    std::memcpy(cmd + 6, &dwSub, sizeof(dwSub));
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), static_cast<int>(sizeof(cmd)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 247);

    // Cleared first, so that a missing page, player or model row leaves 0 and 0, which Render
    // takes as no picture.
    m_nHeadImageSet = 0;
    m_nHeadIcon = 0;
    CInterface* t = gm::GetInterface();
    CNewCreateRolePage* pRoles = t ? t->GetNewCreateRolePage() : nullptr;
    CPlayer* pMain = gm::GetMainPlayer();
    if (pRoles && pMain) {
        if (const CNewCreateRolePage::tagNewRoleInfo* pInfo =
                pRoles->FindModelInfo(static_cast<int>(pMain->GetPlayerProperty().occ))) {
            // The round head picture: columns CIRHEADIMAGESET and CIRHEADICON.
            m_nHeadImageSet = pInfo->nIcons[18];
            m_nHeadIcon = pInfo->nIcons[19];
        }
    }
    m_fRowHeight = hud::Height(hud::Rect(this, kRoomTemplate));
    m_scroll.Reset();
    BeginPopup();
}

// Hides the window and keeps the rooms; the next Open clears them.
void CSiDouRoomPage::Close() { ShowWindow(false); }

void CSiDouRoomPage::InitData(int nFirst, int nSecond, int nThird, int nFourth)
{
    RoomInfo room;
    // The first two values change places here because the column is drawn as nValue1/nValue2: a
    // record starting 6, 2 shows "2/6".
    room.nValue2 = nFirst;
    room.nValue1 = nSecond;
    room.nValue3 = nThird;
    room.nState = nFourth;
    char sz[128];
    // The number is taken before the push, so the first room gets 0 + 1 = 1 and the third gets 3.
    FormatCut(sz, sizeof(sz), hud::Text(40133), static_cast<int>(m_vecRoom.size()) + 1);
    room.strName = sz;
    m_vecRoom.push_back(std::move(room));
}

// ---- Frame ----

int CSiDouRoomPage::VisibleRows() const
{
    // The height is zero until Open has measured the template. Answering 0 here keeps the division
    // below from running on it.
    if (m_fRowHeight <= 0.0f) {
        return 0;
    }
    RECTF rc = hud::Rect(const_cast<CSiDouRoomPage*>(this), kRoomFrame);
    // The cast cuts the part row off: a frame of 200 with rows of 48 gives 4.17, so 4.
    return static_cast<int>(hud::Height(rc) / m_fRowHeight);
}

float CSiDouRoomPage::MaxOffset() const
{
    const int nOver = static_cast<int>(m_vecRoom.size()) - VisibleRows();
    // The distance that brings the last rooms into view: 10 rooms with 4 visible rows of 48 give 6
    // * 48 = 288. A list that fits gives 0 and cannot scroll.
    return nOver > 0 ? m_fRowHeight * static_cast<float>(nOver) : 0.0f;
}

void CSiDouRoomPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    m_nRoomCount = static_cast<int>(m_vecRoom.size());
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const RECTF rcTitle = hud::Rect(this, kRoomTitle);
    // The title background is one icon drawn twice at half width, the right half with the flip
    // flag set, so the two sides mirror each other.
    const float fHalf = hud::Width(rcTitle) / 2.0f;
    if (pUI->GetImageSet(25)) {
        pUI->DrawIconBegin(25, false);
        pUI->DrawIconFlip(rcTitle.left, rcTitle.top, fHalf, hud::Height(rcTitle), 0xFFFFFFFFu, 24, false, false);
        pUI->DrawIconFlip(rcTitle.left + fHalf, rcTitle.top, fHalf, hud::Height(rcTitle), 0xFFFFFFFFu, 24, true, false);
        pUI->DrawIconEnd();
    }
    hud::Frame(0, m_GroupImg, hud::Rect(this, 3000));
    hud::Frame(0, m_StaticImg, hud::Rect(this, 2001));
    hud::Frame(0, m_StaticImg, hud::Rect(this, 2002));
    hud::Frame(0, m_Static6Img, hud::Rect(this, 2005));
    hud::Icon(5, 16, hud::Rect(this, 2004));
    if (m_nHeadImageSet > 0 || m_nHeadIcon > 0) {
        hud::Icon(static_cast<unsigned int>(m_nHeadImageSet), static_cast<unsigned int>(m_nHeadIcon),
                  hud::Rect(this, 2003));
    }
    CPlayer* pMain = gm::GetMainPlayer();
    char sz[128];
    FormatCut(sz, sizeof(sz), hud::Text(40126), pMain ? pMain->GetRoleLevel() : 0);
    hud::SetText(GetControl(5000), sz);
    FormatCut(sz, sizeof(sz), hud::Text(40127), pMain ? pMain->GetVarInt("TOTALSCORES") : 0);
    hud::SetText(GetControl(5001), sz);
    // A daily score of 120 shows 380 remaining; without a player the full 500 is shown. The three
    // texts are set before DrawControl so that it draws this frame's values.
    FormatCut(sz, sizeof(sz), hud::Text(40128), kRoomDailyCap - (pMain ? pMain->GetVarInt("TODAYSCORES") : 0));
    hud::SetText(GetControl(5002), sz);
    DrawControl();
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    if (pFont) {
        pFont->BeginRenderText();
        pFont->RenderText(rcTitle, hud::Text(40125), 0xFFF1CB9Du, 0xFFF1CB9Du, 0xFFA02318u, 0xFFA02318u, 0xFF000000u,
                          1.0f, 1.5f);
        pFont->EndRenderText();
    }

    // The height test is needed because VisibleRows answers 0 for a zero height; any filled list
    // would then count as overflowing, and the bar position below would divide by zero.
    if (m_fRowHeight > 0.0f && m_nRoomCount > VisibleRows()) {
        const float fMax = MaxOffset();
        // The glide step comes first and the clamp second, so the offset used for the bar and the
        // rows has already been held to the list's range.
        m_scroll.Advance();
        m_scroll.Clamp(fMax);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(kRoomBar))) {
            // The display-only bar spans its own height once the list overflows.
            const int nBarMax = static_cast<int>(hud::Height(hud::Rect(pBar)));
            if (pBar->GetMaxPos() != nBarMax) {
                pBar->SetMaxPos(nBarMax);
            }
            // With rows of 48, fMax 288 and a bar of 200, the last offset gives 288 / 336 * 200 =
            // 171. The row height in the divisor stands for the page still in view.
            pBar->SetPos(static_cast<int>(m_scroll.fOffset / (m_fRowHeight + fMax) * static_cast<float>(nBarMax)));
        }
    }
    const RECTF rcList = hud::Rect(this, kRoomList);
    vx::graphics::BeginClipRectRender(&rcList, 0);
    // The first row is the one the offset has reached: 100 with rows of 48 gives row 2, partly
    // scrolled out. The clip rectangle cuts off what lies outside the list.
    RenderInfo(m_fRowHeight > 0.0f ? static_cast<int>(m_scroll.fOffset / m_fRowHeight) : 0);
    vx::graphics::EndClipRectRender();
    DrawForeground();
}

void CSiDouRoomPage::RenderInfo(int nFirstRow)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    const RECTF rcList = hud::Rect(this, kRoomList);
    const RECTF rcName = hud::Rect(this, kRoomTemplate);
    // Rows are drawn inside the clip rectangle, so the columns are measured from the list's left
    // edge and not from the screen's.
    const float xCount = hud::Rect(this, 5004).left - rcList.left;
    const float xThird = hud::Rect(this, 5005).left - rcList.left;
    const float xState = hud::Rect(this, 5006).left - rcList.left;
    // The loop includes nLast, one row more than fits, to fill the gap that a partly scrolled
    // first row leaves: from row 2 with 4 visible it draws rows 2 to 6.
    const int nLast = nFirstRow + VisibleRows();
    pFont->BeginRenderText();
    for (int i = nFirstRow < 0 ? 0 : nFirstRow; i <= nLast && i < static_cast<int>(m_vecRoom.size()); ++i) {
        const RoomInfo& room = m_vecRoom[static_cast<size_t>(i)];
        // Here y grows upward: a larger offset lifts the rows and each further room lies one
        // height lower. The i + 1 puts room 0 one row height below the template.
        const float y = m_scroll.fOffset + (rcName.top - rcList.top) - m_fRowHeight * static_cast<float>(i + 1);
        const RECTF rcRow {rcName.left - rcList.left, rcName.right - rcList.left, y, y + m_fRowHeight};
        pFont->RenderText(rcRow, room.strName.c_str(), kRoomRowColour, 0.8f);
        char sz[48];
        vx::format::Format(sz, sizeof(sz), "%d/%d", room.nValue1, room.nValue2);
        // The name is placed by its rectangle, but these texts take a point, so they are centred
        // by hand: a font of 20 at 0.8 is 16 high and starts 16 above the lower edge of a 48 row.
        const float yText = y + (m_fRowHeight - static_cast<float>(pFont->GetFontSize()) * 0.8f) / 2.0f;
        pFont->RenderText(xCount, yText, sz, kRoomRowColour, 0.8f);
        vx::format::Format(sz, sizeof(sz), "%d", room.nValue3);
        pFont->RenderText(xThird, yText, sz, kRoomRowColour, 0.8f);
        if (room.nState == 0 || room.nState == 1) {
            pFont->RenderText(xState, yText, hud::Text(room.nState == 0 ? 40134 : 40135), kRoomRowColour, 0.8f);
        }
    }
    pFont->EndRenderText();
}

// ---- Input ----

void CSiDouRoomPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // A control that is missing or not a button counts as not clicked. The chain below acts on at
    // most one button per call.
    auto clicked = [this](unsigned int nID) {
        auto* b = dynamic_cast<vx::ui::Button*>(GetControl(nID));
        return b && b->TestClick();
    };
    if (clicked(6000)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (clicked(1001)) {
        PlayUiSoundEffect(3);
        OpenScoresShoppingPage(false, false, this);
    } else if (clicked(1002)) {
        PlayUiSoundEffect(3);
        Enter5V1PVPScene();
        Close();
    } else if (clicked(1000)) {
        PlayUiSoundEffect(3);
        CInterface* t = gm::GetInterface();
        CBossDescPage* pRules = t ? t->GetBossDescPage() : nullptr;
        // The rules page is opened only when Init accepts the text key.
        if (pRules && pRules->Init("40145", this)) {
            pRules->Open();
        }
    }
}

bool CSiDouRoomPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Drops a drag left over from an earlier touch. The touch point is not tested against the list
    // area, so a drag may begin elsewhere on the page.
    m_scroll.bDrag = false;
    m_scroll.Touch(pt.x, pt.y, static_cast<int>(m_vecRoom.size()) > VisibleRows());
    return bResult;
}

bool CSiDouRoomPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    // The overflow is tested again on each move because rooms can be appended while a finger is
    // down.
    if (IsVisible() && m_scroll.bDrag && static_cast<int>(m_vecRoom.size()) > VisibleRows()) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_scroll.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CSiDouRoomPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!IsVisible() || !m_scroll.bDrag) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const float dx = pt.x - m_scroll.fStartX, dy = pt.y - m_scroll.fStartY;
    // This list takes a release as a drag beyond 120 units across or 49 along.
    const bool bFar = dx > 120.0f || dx < -120.0f || dy > 49.0f || dy < -49.0f;
    // A release 30 across and 60 along counts as far and calls Release; 30 and 40 does not. The
    // drag flag is cleared in both cases.
    if (static_cast<int>(m_vecRoom.size()) > VisibleRows() && bFar) {
        m_scroll.Release();
    }
    m_scroll.bDrag = false;
    return bResult;
}
