// Union activities.
//   Lifecycle: Create, Open, Close; entering: EnterSelected, OpenHuoDongPage
//   Frame: Render, BackgroundRender, DrawAllInfo; touches: the card list

#include "interface/social/MyUnionExercisesPage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/TeamCopyroomSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"

namespace {

using pages::Clicked;

// A TextEx takes its text through its own SetWindowText. Other controls, and an id the layout
// lacks, go to hud::SetText because the cast gives null.
void ActivityText(vx::ui::Dialog* pPage, unsigned int nID, int nText)
{
    if (auto* t = dynamic_cast<vx::ui::TextEx*>(pPage->GetControl(nID))) {
        t->SetWindowText(hud::Text(nText));
    } else {
        hud::SetText(pPage->GetControl(nID), hud::Text(nText));
    }
}

// Width and height are scaled before centring: in a rectangle from 100 to 300, a text 80 wide at
// scale 0.5 takes 40 and starts at 180. The black copy, shifted by one, goes first so that the
// coloured text lies on its shadow. Callers put this between BeginRenderText and EndRenderText.
void ActivityCentred(vx::ui::TypeFont* pFont, const RECTF& rc, const char* psz, uint32_t dwColor, float s)
{
    const float w = pFont->GetWidthFromString(psz) * s;
    const float h = static_cast<float>(pFont->GetFontSize()) * s;
    const float x = (rc.left + rc.right - w) / 2.0f, y = (rc.top + rc.bottom - h) / 2.0f;
    pFont->RenderText(x + 1.0f, y - 1.0f, psz, 0xFF000000u, s);
    pFont->RenderText(x, y, psz, dwColor, s);
}

}  // namespace

// Render draws arrow 0 while the list can scroll further and arrow 1 once it has left its start.
CMyUnionExercisesPage::CMyUnionExercisesPage()
{
    m_arrow[0].dwAnimID = 41;
    m_arrow[1].dwAnimID = 42;
}

CMyUnionExercisesPage::~CMyUnionExercisesPage() { ReleasePictures(); }

bool CMyUnionExercisesPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (vx::ui::Window* w = GetControl(1002)) {
        w->Enable(false);
    }
    return true;
}

// The page owns the card pictures and the two background textures. The card handles live in the
// list, so they must be deleted before it is cleared. Handles are set to 0, meaning no texture,
// which makes a second call harmless; Open, Close and the destructor all call this.
void CMyUnionExercisesPage::ReleasePictures()
{
    for (SOCIATYEXERCISE& a : m_vActivities) {
        if (a.hPicture) {
            vx::graphics::DeleteTexture(a.hPicture);
            a.hPicture = 0;
        }
    }
    m_vActivities.clear();
    for (unsigned int& h : m_hTextures) {
        if (h) {
            vx::graphics::DeleteTexture(h);
            h = 0;
        }
    }
}

// Two cards fit in the list, so five cards can scroll by three steps, and fewer than three can't
// scroll at all.
float CMyUnionExercisesPage::MaxOffset() const
{
    return m_vActivities.size() < 3 ? 0.0f : static_cast<float>(m_vActivities.size() - 2) * kCardStep;
}

void CMyUnionExercisesPage::Open()
{
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    CPlayer* pMain = gm::GetMainPlayer();
    // The page is for union type 2 only. Any other type, a missing player or a missing VIP table
    // leaves it as it was, without a message.
    if (!pMain || pMain->GetVarInt("UNION_TYPE") != 2 || !GetVipListTable()) {
        return;
    }
    PlayUiSoundEffect(1);
    // Open may run while the page is still open. Freeing first keeps the old textures from leaking
    // and the cards from being listed twice.
    ReleasePictures();
    if (const zConfigTable* p = GetSociatyActivityTable()) {
        // Each table row becomes one card, and the row key, which is text, gives the number for
        // its id. The description, reward and name are text ids, looked up only when they are
        // displayed.
        for (const auto& row : p->rows()) {
            const char* k = row.first.c_str();
            SOCIATYEXERCISE a;
            a.id = std::atoi(k);
            a.hPicture = vx::graphics::CreateTexture(p->cell(k, "imagepath"), false);
            a.dwDescription = p->cellToUInt32(k, "miaoshu");
            a.dwReward = p->cellToUInt32(k, "jiangli");
            a.nName = p->cellToInt32(k, "name");
            a.dwLevel = p->cellToUInt32(k, "level");
            a.nScene = p->cellToInt32(k, "mapid");
            m_vActivities.push_back(a);
        }
    }
    m_hTextures[0] = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    m_hTextures[1] = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009))) {
        const size_t n = m_vActivities.size();
        // The bar's range is the share of cards outside the window times the bar's height: with 4
        // cards and a height of 400 it is 2 / 4 * 400 = 200. Below three cards it is 0, which also
        // avoids dividing by zero for an empty list.
        pBar->SetMaxPos(n < 3 ? 0 : static_cast<int>(static_cast<float>(n - 2) / static_cast<float>(n) *
                                                      hud::Height(hud::Rect(pBar))));
        pBar->SetPos(0);
        pBar->Enable(false);
    }
    m_nTouchID = -1;
    m_nSelected = 0;
    m_scroll.Reset();
    // The first card starts out selected and its texts are filled in. An empty list leaves the
    // text controls untouched.
    if (!m_vActivities.empty()) {
        ActivityText(this, 2002, static_cast<int>(m_vActivities[0].dwDescription));
        ActivityText(this, 2003, static_cast<int>(m_vActivities[0].dwReward));
    }
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wSelect);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wCard);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wPlate);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    BeginPopup();
}

// Empties the activity list too, so nothing can be selected or entered until Open has filled it
// again.
void CMyUnionExercisesPage::Close()
{
    ShowWindow(false);
    ReleasePictures();
}

// Moves the selection and shows that card's description and reward. An index outside the list
// changes nothing.
void CMyUnionExercisesPage::Select(int i)
{
    if (i < 0 || static_cast<size_t>(i) >= m_vActivities.size()) {
        return;
    }
    m_nSelected = i;
    ActivityText(this, 2002, static_cast<int>(m_vActivities[static_cast<size_t>(i)].dwDescription));
    ActivityText(this, 2003, static_cast<int>(m_vActivities[static_cast<size_t>(i)].dwReward));
}

// ---- Entering ----

void OpenHuoDongPage(void* pParam)
{
    CInterface* pTable = gm::GetInterface();
    if (!pParam || !pTable) {
        return;
    }
    // The parameter points at the scene id as raw bytes. EnterSelected uses this function in two
    // ways: it calls it directly with the address of a local, or hands it to the message box as
    // the answer for yes.
    int32_t nScene = 0;
    std::memcpy(&nScene, pParam, sizeof(nScene));
    pTable->GetBasicExercisePage()->Open(nScene, false);
}

void CMyUnionExercisesPage::EnterSelected()
{
    CPlayer* pMain = gm::GetMainPlayer();
    CInterface* pPages = gm::GetInterface();
    // The cast turns a negative selection into a huge number, so this one comparison rejects both
    // ends of the range as well as an empty list.
    if (!pMain || !pPages || static_cast<size_t>(m_nSelected) >= m_vActivities.size()) {
        return;
    }
    const SOCIATYEXERCISE& a = m_vActivities[static_cast<size_t>(m_nSelected)];
    CMsgBoxPage* pBox = pPages->GetMsgBoxPage();
    if (pMain->IsMiningInRole()) {
        gm::TNotify(180128, "#00ccff", "", "");
        return;
    }
    if (pMain->InGuaJi()) {
        gm::TNotify(183000, "#00ccff", "", "");
        return;
    }
    // Scene -1 marks a card that has no scene to enter. DrawAllInfo writes text 130091 across such
    // a card, and here a message box answers the attempt.
    if (a.nScene == -1) {
        if (pBox) pBox->Open(hud::Text(130093), EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
        return;
    }
    const int nLevel = pMain->GetLevel();
    if (nLevel < static_cast<int>(a.dwLevel)) {
        if (pBox) {
            pBox->Open(hud::Text(130120), EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
            pBox->SetParentDlg(this);
        }
        return;
    }
    PlayUiSoundEffect(3);
    int32_t nScene = a.nScene;
    // Up to level 24, or with net type 0, the page opens at once. A level 25 player with any other
    // net type is asked first.
    if (nLevel <= 24 || CTeamCopyroomSelectPage::s_pfnNetType() == 0) {
        OpenHuoDongPage(&nScene);
        return;
    }
    if (!pBox) {
        return;
    }
    const zConfigTable* pHuodong = GetHuodongTable();
    // The third line of the question changes to 40202 only when the table has the entry and the
    // player has reached its level; otherwise it is 40201.
    const bool bGift = pHuodong && pHuodong->row(4) == 1 && nLevel >= pHuodong->cellToInt32(4, "level");
    pBox->Open(40199u, 40200u, bGift ? 40202u : 40201u, 0u, EMSG_YESNO, OpenHuoDongPage, nullptr, 40204u, 40203u, 30140u,
               false, false);
    pBox->SetParentDlg(this);
    // Passes the scene id with its size, for OpenHuoDongPage to read when the player says yes.
    pBox->SetParamYes(&nScene, static_cast<int>(sizeof(nScene)));
}

void CMyUnionExercisesPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (Clicked(this, 1006)) {
        PlayUiSoundEffect(3);
        Close();
        // Leaves at once, as Close has just emptied the list that entering depends on.
        return;
    }
    if (Clicked(this, 2004)) {
        EnterSelected();
    }
}

// ---- Frame ----

RECTF CMyUnionExercisesPage::CardRect(int j)
{
    // Control 2001 is the template for card 0. Each further card is shifted by one kCardStep and
    // the scroll offset shifts them all back, so at an offset of exactly one step card 1 lies on
    // the template. Drawing and tapping both use this rectangle.
    const RECTF t = hud::Rect(this, 2001);
    const float dy = m_scroll.fOffset - static_cast<float>(j) * kCardStep;
    return RECTF{t.left, t.right, t.top + dy, t.bottom + dy};
}

void CMyUnionExercisesPage::BackgroundRender()
{
    hud::Halves(m_hTextures[0], m_hTextures[1]);
    static const unsigned int kIcons[3][2] = {{10000, 29}, {10002, 30}, {10004, 31}};
    for (const auto& l : kIcons) {
        hud::Icon(0, l[1], hud::Rect(this, l[0]));
    }
    // The currency texts need both a player and a font; without them only the icons appear.
    if (CPlayer* p = gm::GetMainPlayer(); p && m_pFont) {
        char sz[3][32];
        hud::CurrencyTexts(p, sz);
        static const unsigned int kBoxes[3] = {10001, 10003, 10005};
        hud::ValueBoxes(this, m_pFont, kBoxes, sz, 3);
    }
}

void CMyUnionExercisesPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Matches the limit in MaxOffset. With three or more cards the maximum is above zero, so the
    // division for the scrollbar position below is valid.
    const bool bScrolls = m_vActivities.size() >= 3;
    if (bScrolls) {
        // Movement comes first and the clamp second, so the scrollbar and the cards of this frame
        // work with the limited offset.
        m_scroll.Advance();
        m_scroll.Clamp(MaxOffset());
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009))) {
            pBar->SetPos(static_cast<int>(m_scroll.fOffset / MaxOffset() * static_cast<float>(pBar->GetMaxPos())));
        }
    } else {
        // A list that is too short to scroll always rests at its start, whatever offset was left
        // over.
        m_scroll.fOffset = 0.0f;
    }
    BackgroundRender();
    DrawBackGround();
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1000));
    hud::Frame(0, m_wStatic8, hud::Rect(this, 1002));
    hud::Icon(13, 1, hud::Rect(this, 1001));
    hud::Icon(0, 189, hud::Rect(this, 1003));
    hud::Icon(12, 3, hud::Rect(this, 1004));
    if (!bScrolls) {
        hud::Frame(0, m_wScrollbar, hud::Rect(this, 1009));
    }
    // The number of whole cards scrolled past: an offset of 2.5 steps gives 2, and drawing starts
    // with card 2.
    DrawAllInfo(static_cast<int>(m_scroll.fOffset / kCardStep));
    if (bScrolls) {
        const RECTF list = hud::Rect(this, 2000);
        const RECTF plate = hud::Rect(this, 2005);
        const float x = (plate.left + plate.right) / 2.0f + 10.0f;
        const uint32_t dt = vx::time::GetTimeElapse();
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        // Each arrow's clock advances only while that arrow is drawn, so it pauses at the end of
        // the list and goes on from the same point later.
        if (m_scroll.fOffset < MaxOffset()) {
            m_arrow[0].dwCurTime += dt;
            pUI->DrawSequenceAnim(x, list.top + 5.0f, 0.0f, 0.0f, m_arrow[0], 0xFFFFFFFFu);
        }
        if (m_scroll.fOffset > 0.0f) {
            m_arrow[1].dwCurTime += dt;
            pUI->DrawSequenceAnim(x, list.bottom - 40.0f, 0.0f, 0.0f, m_arrow[1], 0xFFFFFFFFu);
        }
    }
    DrawControl();
    DrawForeground();
    // Painted after the controls and the foreground, so this panel, its icons and its title lie on
    // top of them.
    hud::Frame(0, m_wStatic8, hud::Rect(this, 4001));
    hud::Icon(5, 25, hud::Rect(this, 4002));
    hud::Icon(25, 16, hud::Rect(this, 4003));
    if (m_pFont) {
        m_pFont->BeginRenderText();
        ActivityCentred(m_pFont, hud::Rect(this, 4004), hud::Text(180600), 0xFFD8CAB4u, 0.9f);
        m_pFont->EndRenderText();
    }
}

void CMyUnionExercisesPage::DrawAllInfo(int nFirst)
{
    const RECTF list = hud::Rect(this, 2000);
    vx::graphics::BeginClipRectRender(&list, 120);
    const RECTF plateT = hud::Rect(this, 2005);
    // At least two places are drawn. With one activity, place 1 gets just an empty card and its
    // plate.
    const int nCards = std::max<int>(static_cast<int>(m_vActivities.size()), 2);
    // Two cards fit, but a list stopped between steps shows parts of three, so up to three are
    // drawn from nFirst on.
    for (int j = std::max(nFirst, 0); j < nFirst + 3 && j < nCards; ++j) {
        // Inside the clip drawing is relative to the list's lower-left corner.
        const RECTF abs = CardRect(j);
        const RECTF rc{abs.left - list.left, abs.right - list.left, abs.top - list.top, abs.bottom - list.top};
        hud::Frame(0, m_wCard, rc);
        // The plate takes its horizontal place and its size from control 2005, but its vertical
        // place from the card, so it scrolls along with it.
        const RECTF plate{plateT.left - list.left, plateT.left - list.left + hud::Width(plateT), rc.top + 5.0f,
                          rc.top + 5.0f + hud::Height(plateT)};
        if (static_cast<size_t>(j) >= m_vActivities.size()) {
            hud::Frame(0, m_wPlate, plate);
            continue;
        }
        const SOCIATYEXERCISE& a = m_vActivities[static_cast<size_t>(j)];
        const bool bNoScene = a.nScene == -1;
        if (a.hPicture) {
            const RECTF pic = hud::Grow(rc, -5.0f);
            // Drawn 0.6 darker.
            vx::graphics::RenderTexture(pic.left, pic.top, hud::Width(pic), hud::Height(pic), 0xFF666666u, a.hPicture,
                                        bNoScene);
        }
        hud::Frame(0, m_wPlate, plate);
        if (m_pFont) {
            m_pFont->BeginRenderText();
            ActivityCentred(m_pFont, plate, hud::Text(a.nName), 0xFFD47C25u, 1.0f);
            if (bNoScene) {
                ActivityCentred(m_pFont, rc, hud::Text(130091), 0xFFD8CAB4u, 2.0f);
            }
            m_pFont->EndRenderText();
        }
        // Drawn last and 5 larger on each side, so the frame surrounds the card. Its colour is
        // worked out from the current time, which animates it.
        if (j == m_nSelected) {
            m_colorAnim.Calculate(vx::time::GetCurTime());
            hud::Frame(3, m_wSelect, hud::Grow(rc, 5.0f), m_colorAnim.GetColor());
        }
    }
    vx::graphics::EndClipRectRender();
}

// ---- Touches ----

bool CMyUnionExercisesPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // The dialog has already handled the touch. The list goes on only if the page is visible and
    // TakeTouch accepts this finger for m_nTouchID.
    if (!pTouch || !IsVisible() || !loginui::TakeTouch(m_nTouchID, pTouch->getID())) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 2000), pt.x, pt.y)) {
        // Below three cards the scroll helper is told that the list can't scroll. The flag set
        // next records that the touch began inside the list, which TouchEnded requires for a tap.
        m_scroll.Touch(pt.x, pt.y, m_vActivities.size() >= 3);
        m_bFirstTouch = true;
    }
    return bResult;
}

bool CMyUnionExercisesPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    // Other fingers are ignored, and movement counts only while a drag is under way.
    if (pTouch && pTouch->getID() == m_nTouchID && m_scroll.bDrag) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_scroll.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CMyUnionExercisesPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID || !m_bFirstTouch) {
        return bResult;
    }
    // Cleared before the tap is judged, so one touch can select at most once.
    m_bFirstTouch = false;
    const cc::CCPoint pt = pTouch->getLocation();
    // When the scroll helper doesn't count the touch as a tap, the selection stays as it is.
    if (!m_scroll.Tap(pt.x, pt.y, m_vActivities.size() >= 3)) {
        return bResult;
    }
    for (int j = 0; j < static_cast<int>(m_vActivities.size()); ++j) {
        // A card that is partly scrolled out reaches beyond the list, so the point must lie in
        // both rectangles; a tap on the hidden part selects nothing. The loop covers real
        // activities only, so the empty filler cards can't be chosen.
        if (hud::Inside(CardRect(j), pt.x, pt.y) && hud::Inside(hud::Rect(this, 2000), pt.x, pt.y)) {
            PlayUiSoundEffect(3);
            // Tapping the selected card again still plays the sound but doesn't set its texts
            // anew.
            if (j != m_nSelected) {
                Select(j);
            }
            break;
        }
    }
    return bResult;
}
