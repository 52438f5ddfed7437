// Trial entry page.
//   Opening: Create, Open, Init, Close
//   Frame: Render, DrawCost, DrawTexts, DrawExplain
//   Input: HandleInput, the touches

#include "interface/dungeons/BasicExercisePage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/GameStateFunctions.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/activities/XunbaoDialogPage.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/dungeons/SpiderCavesPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/MyTeamPage.h"
#include "interface/social/TeamListPage.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
using pages::Text;
using pages::Pages;

using pages::Clicked;
using pages::Show;
using pages::Shown;

// Does nothing when the layout has no control with this id, so callers may address optional
// controls without checking first.
void SetText(vx::ui::Dialog* pPage, unsigned int nID, const char* pszText)
{
    if (vx::ui::Window* w = pPage->GetControl(nID)) {
        w->SetWindowText(pszText);
    }
}

const zConfigTable* Table() { return GetBasicExerciseTable(); }

// A cell of the scene's row as an int. Gives 0 without a table or for a scene id of 0 or less; the
// id becomes an unsigned row key, so a negative one must not reach the lookup.
int Cell(int nSceneID, const char* pszColumn)
{
    const zConfigTable* p = Table();
    return p && nSceneID > 0 ? p->cellToInt32(static_cast<uint32_t>(nSceneID), pszColumn) : 0;
}

// A variable of the main player, or 0 while there is no main player, so a daily allowance then
// reads as wholly unused.
int Var(const char* pszName)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(pszName) : 0;
}

// Entries left of a daily allowance, 0 at least; the used count is the
// server's and may be any int.
int Left(int nAllowed, const char* pszUsed)
{
    // Subtracts in 64 bits because a negative used count could overflow an int: 2 allowed and
    // -2147483648 used make 2147483650, which is clamped to 2147483647. With 3 allowed and 5 used,
    // -2 becomes 0.
    const int64_t nLeft = static_cast<int64_t>(nAllowed) - Var(pszUsed);
    return static_cast<int>(std::clamp<int64_t>(nLeft, 0, std::numeric_limits<int>::max()));
}

int Level()
{
    CPlayer* p = Main();
    return p ? p->GetLevel() : 0;
}

// "%d" of a language text into a control.
void SetCount(vx::ui::Dialog* pPage, unsigned int nID, int nTextID, int nValue)
{
    // The language text serves as the format string, so it has to take exactly one int.
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(nTextID), nValue);
    SetText(pPage, nID, sz);
}

// Only a return value of 1 counts as being in a team; a missing interface or team page reads as
// not in a team.
bool InTeam()
{
    CInterface* t = Pages();
    CMyTeamPage* p = t ? t->GetMyTeamPage() : nullptr;
    return p && p->IsMeInTeam(0) == 1;
}

// Shared by buttons 3018 and 3019: a player who already has a team gets a notice and the own team
// page, and neither button sends its message.
void ShowMyTeam()
{
    gm::TNoastL(10197, 0xCCFF);
    CInterface* t = Pages();
    if (CMyTeamPage* p = t ? t->GetMyTeamPage() : nullptr) {
        p->Open();
    }
}

}  // namespace

// Prayer for money: the yes answer opens the prayer page, the no answer shows the page again.
void ShiLianDiPrayMoney(void*)
{
    CInterface* t = Pages();
    OpenQIFUPage(t ? t->GetBasicExercisePage() : nullptr);
}

// Serves both as the no answer and as the close event of the box, so each way of dismissing it
// ends here. The visibility test keeps a page that was closed in the meantime from popping up
// again.
void CancelShiLianDiPrayMoney(void*)
{
    CInterface* t = Pages();
    CBasicExercisePage* p = t ? t->GetBasicExercisePage() : nullptr;
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

// ---- Opening ----

bool CBasicExercisePage::Create(const char* pszFile)
{
    // The base class has to load the layout first, since the GetControl calls below depend on its
    // controls.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // The scrollbar is disabled because it only shows the position: the text is scrolled by
    // dragging, and DrawExplain moves the bar to match the offset.
    if (vx::ui::Window* w = GetControl(1009)) {
        w->ModifyStyle(0, vx::ui::HWS_SBS_VERTICAL);
        if (auto* s = dynamic_cast<vx::ui::Scrollbar*>(w)) s->SetPos(0);
        w->Enable(false);
    }
    // Stays hidden until Open lays out scene 979, the one scene that uses this second counter.
    Show(this, 2006, false);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    return true;
}

// Scene 1116 counts as an activity without a lookup; for other ids the browse page decides, and
// without that page the answer is false. Render asks this each frame and the entry and shop
// buttons ask again on a click.
bool CBasicExercisePage::IsActivityScene() const
{
    if (m_nSceneID == 1116) {
        return true;
    }
    CInterface* t = Pages();
    CExerciseBrowsePage* p = t ? t->GetExercisBrowsePage() : nullptr;
    return p && p->IsMeInActivityScene(2, m_nSceneID) == 1;
}

// Resets the selection, picks the visible controls and the entry count by scene id, then lets Init
// load the table row. Without the table it returns before any member changes, so the page keeps
// its former state.
void CBasicExercisePage::Open(int nSceneID, bool bFromBrowser)
{
    if (nSceneID == 997) {
        OpenSpiderCavesPage();
    }
    PlayUiSoundEffect(1);
    if (!Table()) {
        return;
    }
    // Init appends drops without emptying the list, so without this the drops of the previous
    // opening would stay in front of the new ones.
    m_vecDrops.clear();
    // The two level flags exclude each other: wherever one is set the other is cleared, and Cost
    // depends on that. Level 1 is the default when no threshold below is met.
    m_bLevel1 = true;
    m_bLevel2 = false;
    // Remembered so that Close can bring the browse page back.
    m_bFromBrowser = bFromBrowser;
    m_nSceneID = nSceneID;
    // Hidden for all scenes first; only the activity branch shows it again.
    Show(this, 3015, false);
    SetText(this, 2005, "");
    SetText(this, 3014, Text(10324));
    const int nLevel = Level();
    // Visibility of 3014, 1005, 2003, 2004, 2006, 3017, 3016, 3018, 3019.
    auto layout = [this](bool b3014, bool b2003, bool b2006, bool b3017, bool b3016, bool b3018, bool b3019) {
        // 1005 is shown and 2004 hidden in every layout, which is why neither has a parameter.
        Show(this, 3014, b3014);
        Show(this, 1005, true);
        Show(this, 2003, b2003);
        Show(this, 2004, false);
        Show(this, 2006, b2006);
        Show(this, 3017, b3017);
        Show(this, 3016, b3016);
        Show(this, 3018, b3018);
        Show(this, 3019, b3019);
    };
    if (nSceneID == 960) {
        layout(true, true, false, false, false, false, false);
        SetText(this, 3014, Text(27001));
        // This variable already holds the entries that remain, not those used, so it is only kept
        // from going below 0 and is not subtracted from an allowance.
        m_nEntriesLeft = std::max(Var("scenehunttimes"), 0);
        SetCount(this, 2003, 130092, m_nEntriesLeft);
    } else if (nSceneID == 973) {
        layout(true, true, false, false, false, false, false);
        m_nEntriesLeft = Left(3, "DW_MUTONG_TODAY_NUM");
        SetCount(this, 2003, 10635, m_nEntriesLeft);
    } else if (nSceneID == 978) {
        // The second level button appears from player level 40 on. The layout has to be applied
        // before the preselection below, which looks at whether 3016 and 3017 are shown.
        layout(true, true, false, true, nLevel >= 40, false, false);
        m_nEntriesLeft = Left(2, "ProvingGround_num");
        SetCount(this, 2003, 10635, m_nEntriesLeft);
        // Preselected with the thresholds of the previous opening; Init repeats it.
        if (m_nOpenLevel != -1 && nLevel >= m_nOpenLevel && Shown(this, 3017)) {
            m_bLevel1 = true;
            m_bLevel2 = false;
        }
        if (m_nStageLevel != -1 && nLevel >= m_nStageLevel && Shown(this, 3016)) {
            m_bLevel1 = false;
            m_bLevel2 = true;
        }
    } else if (nSceneID == 979) {
        layout(false, true, true, true, false, true, true);
        SetText(this, 3017, Text(11305));
        SetText(this, 3016, Text(11304));
        m_nEntriesLeft = Left(2, "ENTER_ZZD");
        SetCount(this, 2003, 10635, m_nEntriesLeft);
        // 2006 takes over the rectangle of 2003, and 2003 is hidden afterwards; otherwise the two
        // counters would be drawn on top of each other.
        if (vx::ui::Window* w = GetControl(2006)) {
            if (vx::ui::Window* from = GetControl(2003)) w->SetRect(from->GetRect());
        }
        SetCount(this, 2006, 130079, Left(2, "EternalGuard_num"));
        Show(this, 2003, false);
    } else if (IsActivityScene()) {
        layout(true, false, false, false, false, false, false);
        SetText(this, 3014, Text(180131));
        // Activity scenes have no daily count here. The 1 merely lets the entry button pass its
        // check for remaining entries.
        m_nEntriesLeft = 1;
        Show(this, 3015, true);
        SetCount(this, 2005, 180129, Var("TOTALSCORES"));
    } else {
        // Unknown scene: the page closes and is shown again from this scene's
        // row with the controls and entries of the previous opening.
        if (m_bFromBrowser) {
            // The browse page is opened here and the flag cleared before Close, which would
            // otherwise open it a second time.
            CInterface* t = Pages();
            if (CExerciseBrowsePage* p = t ? t->GetExercisBrowsePage() : nullptr) p->Open(true);
            m_bFromBrowser = false;
        }
        Close();
    }
    // Has to follow the layout: Init tests whether the level buttons are shown, and its SHOWBUTTON
    // cell overrides the layout's choice for 3019.
    Init();
    BeginPopup();
}

// Loads everything that depends on m_nSceneID: drops, title, level thresholds and the wrapped
// explanation with its scroll range. It also resets touch and scrolling, so a drag cut off by
// closing the page cannot block the next opening.
void CBasicExercisePage::Init()
{
    // -1 means no finger is being followed; TouchBegan accepts a new one only in that state.
    m_nTouchID = -1;
    m_bDragging = false;
    m_fOffset = 0.0f;
    m_fLastY = 0.0f;
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal2", m_wButton2);
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wSelect);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    const zConfigTable* pTable = Table();
    const zConfigTable* pGoods = GetGoodsTable();
    // Without a table or a valid scene id the cell is taken as empty text, which leaves the drop
    // list empty.
    const char* pszDrops = pTable && m_nSceneID > 0 ? pTable->cell(static_cast<uint32_t>(m_nSceneID), "DROPGOODS") : "";
    if (pszDrops && *pszDrops) {
        // Every piece is a drop: a trailing "@" gives a last drop with an empty key.
        const char* p = pszDrops;
        // Splits at "@" without changing the cell: "exp@money" gives the keys "exp" and "money",
        // while "exp@" gives "exp" and an empty key.
        for (;;) {
            const char* at = std::strchr(p, '@');
            GOODSDTAT g;
            g.strKey.assign(p, at ? static_cast<size_t>(at - p) : std::strlen(p));
            // Without the goods table the drop is still listed with its key, so its slot stays
            // clickable; only the picture values keep their defaults.
            if (pGoods) {
                g.nIconID = pGoods->cellToInt32(g.strKey.c_str(), "iconid");
                g.nImageSetID = pGoods->cellToInt32(g.strKey.c_str(), "imagesetid");
                g.nPinzhi = pGoods->cellToInt32(g.strKey.c_str(), "pinzhi");
            }
            m_vecDrops.push_back(g);
            if (!at) break;
            p = at + 1;
        }
    }
    // A slot without a drop is an empty cell, not a button.
    for (int k = 0; k < 9; ++k) {
        // With two drops, controls 3000 and 3001 are shown and 3002 to 3008 hidden. Drops past the
        // ninth have no control.
        Show(this, 3000u + static_cast<unsigned int>(k), k < static_cast<int>(m_vecDrops.size()));
    }
    Show(this, 3019, Cell(m_nSceneID, "SHOWBUTTON") != 0);
    m_nTitleID = Cell(m_nSceneID, "NAMEID");
    // A threshold of -1 means the level is not on offer. A missing row gives 0, which any level
    // from 0 up satisfies.
    m_nOpenLevel = Cell(m_nSceneID, "OPENLEVEL");
    m_nStageLevel = Cell(m_nSceneID, "STAGELEVEL");
    const int nLevel = Level();
    if (m_nOpenLevel != -1 && nLevel >= m_nOpenLevel && Shown(this, 3017)) {
        m_bLevel1 = true;
        m_bLevel2 = false;
    }
    // Tested after level 1 so that the higher choice wins: with thresholds 20 and 50, a player of
    // level 55 ends on level 2 and one of level 30 on level 1. Hidden buttons are never
    // preselected.
    if (m_nStageLevel != -1 && nLevel >= m_nStageLevel && Shown(this, 3016)) {
        m_bLevel1 = false;
        m_bLevel2 = true;
    }
    // The explanation, wrapped once here at scale 0.9.
    m_vecExplain.clear();
    m_nExplainHeight = 0;
    // Control 2001 only supplies the rectangle for the explanation. Its width sets the line breaks
    // here and its corner places the lines in DrawExplain.
    const RECTF rcText = hud::Rect(this, 2001);
    if (m_pFont) {
        // The scale 0.9 has to match the one DrawExplain draws with, or the line widths and the
        // total height no longer fit the drawn text. Ten lines at font size 20 give 10 * 20 * 0.9
        // = 180.
        m_pFont->SplitText(Text(Cell(m_nSceneID, "EXPLAINID")), hud::Width(rcText), m_vecExplain, 0.9f);
        m_nExplainHeight = static_cast<int>(static_cast<float>(m_vecExplain.size()) *
                                            static_cast<float>(m_pFont->GetFontSize()) * 0.9f);
    }
    // Without a font or any lines, the height of the text control stands in for the text height.
    if (m_nExplainHeight <= 0) {
        m_nExplainHeight = static_cast<int>(hud::Height(rcText));
    }
    const float A = hud::Height(hud::Rect(this, 3020));
    const float H = static_cast<float>(m_nExplainHeight);
    if (auto* s = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009))) {
        // The range is the hidden share of the text, scaled to the bar. A window of 200 over a
        // text of 500 with a bar 100 high gives 300 / 500 * 100 = 60; a text that fits gives 0.
        s->SetMaxPos(A < H ? static_cast<int>((H - A) / H * hud::Height(hud::Rect(s))) : 0);
    }
}

void CBasicExercisePage::Close()
{
    // The flag is cleared once used, so closing again does not reopen the browse page.
    if (m_bFromBrowser) {
        CInterface* t = Pages();
        if (CExerciseBrowsePage* p = t ? t->GetExercisBrowsePage() : nullptr) p->Open(true);
        m_bFromBrowser = false;
    }
    // The page is only hidden. Its members keep their values until the next Open, which is why the
    // thresholds of an earlier scene can still be read there.
    ShowWindow(false);
}

// ---- Frame ----

int CBasicExercisePage::Cost() const
{
    // Scene 978 costs money, with a price for each level; the other scenes cost VIT_POINT. Callers
    // must compare the result with the matching balance. If neither level is selected the cost is
    // 0.
    if (m_nSceneID == 978) {
        if (m_bLevel1 && !m_bLevel2) return Cell(978, "MONEYCONSUMPTION_1");
        if (m_bLevel2 && !m_bLevel1) return Cell(978, "MONEYCONSUMPTION_2");
        return 0;
    }
    return Cell(m_nSceneID, "PHYSICALCONSUMPTION");
}

// Slots 0 to 8 are the controls 3000 to 3008.
RECTF CBasicExercisePage::DropRect(int k) { return hud::Rect(this, 3000u + static_cast<unsigned int>(k)); }

// Paints from back to front: background and frames, the controls, then the selection flash, drops
// and texts over them. Moving a step across DrawControl changes what covers what. It also
// refreshes some entry counts on the way.
void CBasicExercisePage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    // The explanation is drawn by hand in DrawExplain, clipped and scrolled, so the control itself
    // must not be painted by DrawControl as well.
    Show(this, 2001, false);
    DrawBackGround();
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1000));
    for (unsigned int nID : {1003u, 1006u, 1004u}) {
        hud::Frame(0, m_wStatic1, hud::Rect(this, nID));
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const RECTF title = hud::Rect(this, 1001);
    // The title bar is one picture used twice, the right half mirrored: a title 300 wide is drawn
    // as two pieces of 150.
    const float fHalf = hud::Width(title) / 2.0f;
    pUI->DrawIconBegin(25);
    pUI->DrawIcon(title.left, title.top, fHalf, hud::Height(title), 0xFFFFFFFFu, 24);
    pUI->DrawIconFlip(title.left + fHalf, title.top, fHalf, hud::Height(title), 0xFFFFFFFFu, 24, true, false);
    pUI->DrawIconEnd();
    // The backing of the level buttons goes down before DrawControl so that the buttons themselves
    // are painted over it. A hidden button gets no backing.
    for (unsigned int nID : {3017u, 3016u}) {
        if (!Shown(this, nID)) continue;
        vx::ui::Button::DrawImageBegin(0);
        vx::ui::Button::DrawImage(hud::Rect(this, nID), m_wButton2, vx::ui::Button::BTN_DISABLED, false, 0xFFFFFFFFu);
        vx::ui::Button::DrawImageEnd();
    }
    DrawControl();
    // Selection flash over the selected level button.
    const unsigned int nSelected = m_bLevel1 ? 3017u : (m_bLevel2 ? 3016u : 0u);
    if (nSelected && Shown(this, nSelected)) {
        // The animation has to be advanced to the current time before its colour is read.
        m_colorAnim.Calculate(vx::time::GetCurTime());
        hud::Frame(3, m_wSelect, hud::Grow(hud::Rect(this, nSelected), 8.0f), m_colorAnim.GetColor());
    }
    if (m_nSceneID == 978) {
        CInterface* t = Pages();
        if (CSpiderCavesPage* pCaves = t ? t->GetSpiderCavesPage() : nullptr) {
            const int nPower = m_bLevel1 ? Cell(978, "RECOMMENDEDFORCE_1") : (m_bLevel2 ? Cell(978, "RECOMMENDEDFORCE_2") : 0);
            const RECTF rc = hud::Rect(this, 2007);
            // The power is raised to at least 0 before the cast, as -1 would turn into 4294967295.
            pCaves->RenderRecommendedPower(&rc, static_cast<unsigned int>(std::max(nPower, 0)));
        }
    }
    const bool bActivity = IsActivityScene();
    if (bActivity) {
        DrawCost();
    }
    // Drop slots.
    const int n = static_cast<int>(m_vecDrops.size());
    // All nine slot backgrounds are drawn, including those without a drop.
    for (int k = 0; k < 9; ++k) {
        hud::Icon(0, 83, DropRect(k));
    }
    for (int k = 0; k < n && k < 9; ++k) {
        const GOODSDTAT& g = m_vecDrops[static_cast<size_t>(k)];
        // The quality picture is nPinzhi + 4, so quality 2 uses picture 6. It is drawn before the
        // icon, which then lies on top; with more than eight drops it is left out.
        if (n <= 8) hud::Icon(15, static_cast<unsigned int>(g.nPinzhi + 4), DropRect(k));
        hud::Icon(static_cast<unsigned int>(g.nImageSetID), static_cast<unsigned int>(g.nIconID),
                  hud::Grow(DropRect(k), -5.0f));
    }
    if (Main()) {
        // Read again on each frame, so the text and the check behind the entry button follow the
        // player's variable while the page is open. Scenes without a branch here keep the count
        // set by Open.
        if (m_nSceneID == 973) {
            m_nEntriesLeft = Left(3, "DW_MUTONG_TODAY_NUM");
            SetCount(this, 2003, 10635, m_nEntriesLeft);
        } else if (m_nSceneID == 997) {
            m_nEntriesLeft = Left(2, "ENTER_ZZD");
            SetCount(this, 2003, 10635, m_nEntriesLeft);
        } else if (bActivity) {
            char sz[256];
            FormatCut(sz, sizeof(sz), Text(180582), Var("TODAYSCORES"));
            const RECTF rc = hud::Rect(this, 1007);
            const float fs = static_cast<float>(m_pFont->GetFontSize());
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - fs) / 2.0f, sz, 0xFFD47C25u, 1.0f);
            m_pFont->EndRenderText();
        }
    }
    DrawTexts();
    DrawExplain();
}

// Draws the price from the left edge of 2005 rightwards and the player's own balance from the
// right edge of 1007 leftwards. Both use the same icon and the scale 0.9.
void CBasicExercisePage::DrawCost()
{
    const int c = Cost();
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    const RECTF rc = hud::Rect(this, 2005);
    CPlayer* pMain = Main();
    // A cost of 0 shows only text 10797, with no icon and no balance.
    if (c == 0) {
        m_pFont->BeginRenderText();
        m_pFont->RenderTextShadowEx(rc.left, rc.top + (hud::Height(rc) - fs) / 2.0f, Text(10797), 0xFFFFFFFFu,
                                    0xFF000000u, 1.0f, 1.0f);
        m_pFont->EndRenderText();
        return;
    }
    const bool b978 = m_nSceneID == 978;
    const unsigned int nIcon = b978 ? 30u : 31u;
    // The balance has to be in the same currency as Cost. Without a main player it is 0, so any
    // positive price is drawn in red.
    const int nHave = !pMain ? 0 : (b978 ? static_cast<int>(pMain->GetMoney()) : pMain->GetVarInt("VIT_POINT"));
    const float y = rc.top + (hud::Height(rc) - 0.9f * fs) / 2.0f;
    float x = rc.left;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, y, Text(10796), 0xFFD47C25u, 0xFF000000u, 1.0f, 0.9f);
    m_pFont->EndRenderText();
    // Widths are measured at full size and then scaled by hand: a label 100 wide moves the pen by
    // 90. Leaving out the factor would open a gap before the icon.
    x += m_pFont->GetWidthFromString(Text(10796)) * 0.9f;
    float iw = 0.0f, ih = 0.0f;
    hud::IconSize(0, nIcon, &iw, &ih);
    hud::IconAt(0, nIcon, x, rc.top + (hud::Height(rc) - ih) / 2.0f);
    x += iw;
    char sz[32];
    FormatCut(sz, sizeof(sz), "%d", c);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, y, sz, nHave < c ? 0xFFFF0000u : 0xFFD47C25u, 0.9f);
    // The player's own amount, right-aligned in 1007.
    const RECTF own = hud::Rect(this, 1007);
    // Fills m_strAmount, which the next line measures, so this has to come first.
    gm::ChangeNum2Simple(nHave, m_strAmount, false);
    // Works from right to left. With the right edge at 500, an amount 60 wide starts at 446, an
    // icon 20 wide at 426 and a label 100 wide at 336.
    float right = own.right - m_pFont->GetWidthFromString(m_strAmount.c_str()) * 0.9f;
    const float oy = own.top + (hud::Height(own) - 0.9f * fs) / 2.0f;
    m_pFont->RenderText(right, oy, m_strAmount.c_str(), 0xFFD47C25u, 0.9f);
    m_pFont->EndRenderText();
    right -= iw;
    hud::IconAt(0, nIcon, right, own.top + (hud::Height(own) - ih) / 2.0f);
    const char* pszLabel = Text(b978 ? 10798 : 10799);
    right -= m_pFont->GetWidthFromString(pszLabel) * 0.9f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(right, oy, pszLabel, 0xFFD47C25u, 0.9f);
    m_pFont->EndRenderText();
}

void CBasicExercisePage::DrawTexts()
{
    // A title id of 0, as read from a missing row, draws no title.
    if (m_nTitleID > 0) {
        const RECTF title = hud::Rect(this, 1001);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(title, Text(m_nTitleID), 0xFFF1CB9Du, 0xFFF1CB9Du, 0xFFA02318u, 0xFFA02318u,
                            0xFF000000u, 1.5f, 1.0f);
        m_pFont->EndRenderText();
    }
}

// Limits the scroll offset, moves the bar to match and draws the wrapped lines inside the window
// 3020.
void CBasicExercisePage::DrawExplain()
{
    const RECTF area = hud::Rect(this, 3020);
    const float A = hud::Height(area);
    const float H = static_cast<float>(m_nExplainHeight);
    if (H <= A) {
        m_fOffset = 0.0f;
    } else {
        // Dragging adds to the offset without limits, so it is clamped here before use: a text of
        // 500 in a window of 200 allows 0 to 300.
        m_fOffset = std::min(std::max(m_fOffset, 0.0f), H - A);
        if (auto* s = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009))) {
            // H - A is above 0 in this branch, so the division is sound. An offset of 150 out of
            // 300 with a maximum position of 60 puts the bar at 30.
            s->SetPos(static_cast<int>(m_fOffset / (H - A) * static_cast<float>(s->GetMaxPos())));
        }
    }
    const RECTF text = hud::Rect(this, 2001);
    const float fLine = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
    // Inside the clip, coordinates count from the corner of the area, which is why its left and
    // top are subtracted from the text positions.
    vx::graphics::BeginClipRectRender(&area, 4);
    m_pFont->BeginRenderText();
    // Lines from the top of the text control down, moved up by the offset.
    float y = text.bottom - area.top - fLine + m_fOffset;
    for (const std::string& line : m_vecExplain) {
        m_pFont->RenderText(text.left - area.left, y, line.c_str(), 0xFFFFFFFFu, 0.9f);
        // y grows upwards, so the next line lies lower by one line height: at font size 20 a first
        // line at 282 is followed by one at 264. Lines outside the window are cut off by the clip.
        y -= fLine;
    }
    m_pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}

// ---- Input ----

void CBasicExercisePage::HandleInput()
{
    // Handles at most one button per call: each branch returns after its click, so the order of
    // the tests is also their priority.
    if (!IsVisible()) {
        return;
    }
    CPlayer* pMain = Main();
    CInterface* t = Pages();
    if (Clicked(this, 1002)) {
        m_nExercise = 0;
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (Clicked(this, 3014)) {
        PlayUiSoundEffect(3);
        // Scene 960 is exempt from this local check and goes on to the cost check even with no
        // entries left.
        if (m_nEntriesLeft < 1 && m_nSceneID != 960) {
            gm::TNoastL(10643, 0xCCFF);
            return;
        }
        const int c = Cost();
        const int nVit = Var("VIT_POINT");
        if (m_nSceneID == 960) {
            if (nVit >= c) {
                RequestEnterHuntScene();
            } else {
                gm::TNoastL(10864, 0xCCFF);
            }
        } else if (m_nSceneID == 973) {
            if (nVit >= c) {
                ::EnterScene(973, 0);
            } else {
                gm::TNoastL(10864, 0xCCFF);
            }
        } else if (m_nSceneID == 978) {
            // Widened to 64 bits so that the balance and the int price are compared as signed
            // values of one type.
            const int64_t nMoney = pMain ? static_cast<int64_t>(pMain->GetMoney()) : 0;
            if (nMoney >= c) {
                // The level chooses the target scene: level 2 enters 972, level 1 enters 978. The
                // page closes afterwards, whereas the branches for 960 and 973 leave it open.
                if (m_bLevel2) {
                    ::EnterScene(972, 0);
                } else if (m_bLevel1) {
                    ::EnterScene(978, 0);
                }
                Close();
                return;
            }
            const zConfigTable* pVip = GetVipListTable();
            const uint32_t dwVip = pMain ? pMain->GetPlayerProperty().viplevel : 0;
            // Prayer is offered only above level 20 and while the free or the paid count is below
            // the limit in the player's VIP row. At level 21 with 1 of 2 free prayers used it is
            // offered; at level 20 it is not.
            const bool bBless = pVip && pMain && pMain->GetLevel() > 20 &&
                                (Var("FREE_BLESS_COUNT") < pVip->cellToInt32(dwVip, "freebless") ||
                                 Var("PAY_BLESS_COUT") < pVip->cellToInt32(dwVip, "paybless"));
            CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
            if (bBless && pBox) {
                pBox->Open(Text(180474), EMSG_YESNO, ShiLianDiPrayMoney, CancelShiLianDiPrayMoney, 30136, 30137,
                           30140, false, false);
                pBox->SetParentDlg(this);
                // Closing the box has to act like the no answer, so that this page is brought up
                // again.
                pBox->SetCloseEvent(CancelShiLianDiPrayMoney);
            } else {
                gm::TNotify(30142, "#00ccff", "", "");
            }
        } else if (m_nSceneID != 997 && IsActivityScene()) {
            Enter5V1PVPScene();
            Close();
        }
        return;
    }
    if (Clicked(this, 3015)) {
        PlayUiSoundEffect(3);
        if (IsActivityScene()) {
            OpenScoresShoppingPage(false, false, this);
        }
        return;
    }
    if (Clicked(this, 3019)) {
        PlayUiSoundEffect(3);
        if (InTeam()) {
            ShowMyTeam();
            return;
        }
        // 18 bytes: 1 and 247 in the first two, zeros up to offset 6, then three 4-byte values
        // (39, scene, level flag), 6 + 12 = 18. They are copied with memcpy because offset 6 is
        // not a multiple of 4.
        uint8_t cmd[18] = {};
        cmd[0] = 1;
        cmd[1] = 247;
        const uint32_t v[3] = {39, static_cast<uint32_t>(m_nSceneID), m_bLevel2 ? 1u : 0u};
        std::memcpy(cmd + 6, v, sizeof(v));
        gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,sceneid:%d ,scenelevel:%d]\n", 1, 247,
                              m_nSceneID, m_bLevel2 ? 1 : 0);
        Close();
        return;
    }
    if (Clicked(this, 3018)) {
        if (InTeam()) {
            ShowMyTeam();
            return;
        }
        // The same layout with two values, 6 + 8 = 14 bytes. It is sent through the main player
        // and so skipped without one, but the team list still receives its target scene.
        uint8_t cmd[14] = {};
        cmd[0] = 1;
        cmd[1] = 88;
        const uint32_t v[2] = {static_cast<uint32_t>(m_nSceneID), m_bLevel2 ? 1u : 0u};
        std::memcpy(cmd + 6, v, sizeof(v));
        if (pMain) {
            pMain->SendCmdToMe(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
        }
        if (CTeamListPage* pList = t ? t->GetTeamListPage() : nullptr) {
            pList->SetTargetScene(m_nSceneID, m_bLevel2 ? 1 : 0);
        }
        PlayUiSoundEffect(3);
        return;
    }
    for (int k = 0; k < 9; ++k) {
        // The size test also guards the index below against a slot that has no drop.
        if (!Clicked(this, 3000u + static_cast<unsigned int>(k)) || k >= static_cast<int>(m_vecDrops.size())) {
            continue;
        }
        const std::string& key = m_vecDrops[static_cast<size_t>(k)].strKey;
        int nText = 0;
        // Some "exp" and "money" drops have an explanation of their own for the scene, passed with
        // mode 2: "exp" in scene 973 gives text 10344. Any other key keeps 0 and opens the goods
        // page with mode 1.
        if (m_nSceneID == 973 && key == "exp") nText = 10344;
        if (m_nSceneID == 997 && key == "exp") nText = 10345;
        if (m_nSceneID == 978 && key == "money") nText = 10346;
        if (m_nSceneID == 978 && key == "exp") nText = 10347;
        if (m_nSceneID == 979 && key == "money") nText = 10363;
        if (nText) {
            OpenGoodsLockPage(this, key.c_str(), -1, 2, nText, 0, 0);
        } else {
            OpenGoodsLockPage(this, key.c_str(), -1, 1, 0, 0, 0);
        }
        return;
    }
}

bool CBasicExercisePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // Only one finger is followed; another one is passed to the base class but neither selects nor
    // scrolls until the first is lifted.
    if (!pTouch || m_nTouchID != -1) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    if (Shown(this, 3016) && hud::Inside(hud::Rect(this, 3016), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        // The button is visible before its level can be chosen. A threshold of -1 or a player
        // below it gets a message, and the selection stays as it was.
        if (m_nStageLevel == -1 || Level() < m_nStageLevel) {
            CInterface* t = Pages();
            if (CXunbaoDialogPage* p = t ? t->GetXunbaoDialogPage() : nullptr) p->Open(1, Text(130120));
        } else {
            m_bLevel1 = false;
            m_bLevel2 = true;
        }
    } else if (Shown(this, 3017) && hud::Inside(hud::Rect(this, 3017), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_bLevel1 = true;
        m_bLevel2 = false;
    } else if (hud::Inside(hud::Rect(this, 3020), pt.x, pt.y)) {
        // Only a touch that starts inside the explanation window scrolls; the start height becomes
        // the base for the first move.
        m_bDragging = true;
        m_fLastY = pt.y;
    }
    return bResult;
}

bool CBasicExercisePage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID || !m_bDragging) {
        return bResult;
    }
    const float y = pTouch->getLocation().y;
    // Adds only the step since the last event: from 300 to 330 the text moves up by 30. The limits
    // are applied by DrawExplain on the next frame.
    m_fOffset += y - m_fLastY;
    m_fLastY = y;
    return bResult;
}

bool CBasicExercisePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // The lifting of another finger must not end the drag, so the id is compared before tracking
    // is released for the next touch.
    if (pTouch && pTouch->getID() == m_nTouchID) {
        m_nTouchID = -1;
        m_bDragging = false;
    }
    return bResult;
}
