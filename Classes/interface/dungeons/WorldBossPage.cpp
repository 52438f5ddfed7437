// World boss page.
//   Opening: Create, Open, InitData, Close
//   Frame: Render
//   Input: HandleInput, the touches

#include "interface/dungeons/WorldBossPage.h"

#include <cmath>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Text;
using pages::Pages;

using pages::Clicked;

}  // namespace

CWorldBossPage::~CWorldBossPage()
{
    vx::graphics::DeleteTexture(m_boss.picture);
    vx::graphics::DeleteTexture(m_hBackground);
}

bool CWorldBossPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// The page is shown only after InitData has returned 1; with a table or the font absent the call
// has no visible effect.
void CWorldBossPage::Open()
{
    if (InitData() != 1) {
        return;
    }
    PlayUiSoundEffect(1);
    BeginPopup();
}

// Both textures are released while the page is hidden, and InitData loads them again on the next
// Open. The handles go back to 0 because Render takes a nonzero handle as a picture it can draw.
void CWorldBossPage::Close()
{
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_boss.picture);
    m_boss.picture = 0;
    vx::graphics::DeleteTexture(m_hBackground);
    m_hBackground = 0;
}

// Reads row 1000 of the boss table and row 3 of the fight table into the members that Render and
// the touches use. The wrap widths come from controls 2003 and 2004, so the layout must be loaded
// by Create first. The tables and font are checked before any boss data is touched, so a return of
// 0 leaves the earlier boss data as it was.
int CWorldBossPage::InitData()
{
    const zConfigTable* pBoss = GetWorldBossListTable();
    const zConfigTable* pFight = GetFightBossListTable();
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pBoss || !pFight || !GetGoodsTable() || !m_pFont) {
        return 0;
    }
    m_strRules = pFight->cell(3u, "desc");
    // Each Open fills these again, so the old entries must go first, or the rewards would pile up
    // behind those of the last opening.
    m_boss.lines.clear();
    m_boss.rewards.clear();
    m_boss.title = pBoss->cellToInt32(1000u, "title");
    m_boss.sceneid = pBoss->cellToInt32(1000u, "sceneid");
    m_boss.titlecolor = vx::math::str2uint32(pBoss->cell(1000u, "titlecolor"));
    // The old picture is released before its handle is overwritten, since InitData can run again
    // without a Close in between.
    vx::graphics::DeleteTexture(m_boss.picture);
    m_boss.picture = vx::graphics::CreateTexture(pBoss->cell(1000u, "image"), false);
    m_boss.piccolor = vx::math::str2uint32(pBoss->cell(1000u, "piccolor"));
    m_boss.level = pBoss->cellToInt32(1000u, "level");
    m_boss.timedesc = pBoss->cellToInt32(1000u, "timedesc");
    const int nDesc = pBoss->cellToInt32(1000u, "bossdesc");
    // A text id of 0 or less means no description; the list then stays empty and Render draws no
    // lines for it.
    if (nDesc > 0) {
        m_pFont->SplitText(Text(nDesc), hud::Width(hud::Rect(this, 2004)), m_boss.lines, 0.9f);
    }
    std::vector<std::string> pieces;
    // The cell holds the rewards separated by "#", so "a#b" gives two pieces. Their order here is
    // the index that RewardRect, Render and the touch handlers share.
    vx::resource::stringtok(pieces, pBoss->cell(1000u, "reward1"), "#");
    for (const std::string& piece : pieces) {
        m_boss.rewards.emplace_back();
        m_boss.rewards.back().Fill(piece.c_str());
    }
    // The time description wrapped once here (drawing then allocates nothing).
    m_vecTimeLines.clear();
    m_pFont->SplitText(Text(m_boss.timedesc), hud::Width(hud::Rect(this, 2003)), m_vecTimeLines, 1.0f);
    m_fBeganX = m_fBeganY = 0.0f;
    vx::graphics::DeleteTexture(m_hBackground);
    m_hBackground = vx::graphics::CreateTexture("interfacetexture/boss.jpg", false);
    return 1;
}

// True from 12:30 to 12:59 and from 20:30 to 20:59. 12:29 fails on the minute, and 13:00 fails on
// the hour.
bool CWorldBossPage::InEntryWindow(int nHour, int nMinute)
{
    return (nHour == 12 || nHour == 20) && nMinute >= 30;
}

// Control 2005 is the cell of reward 0, and further cells run to the left with a gap of 10. With a
// cell 80 wide, reward 2 lies 180 to the left. Drawing and hit testing both use this, so they stay
// in step.
RECTF CWorldBossPage::RewardRect(int j)
{
    const RECTF rc = hud::Rect(this, 2005);
    return hud::Moved(rc, -static_cast<float>(j) * (hud::Width(rc) + 10.0f), 0.0f);
}

// Draws from back to front: dark cover, background picture, dialog background, title band, boss,
// texts and rewards, then the controls and the foreground. Moving a step changes what covers what.
// It also sets the state of the enter button that HandleInput reads.
void CWorldBossPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::RenderSolidQuad(0, 0, fW, fH, 0xF0000000u);
    if (m_hBackground) {
        vx::graphics::BeginSelfAlphaBlendMode(1, 0);
        vx::graphics::RenderTexture(0.0f, 0.0f, fW, fH, 0xFFFFFFFFu, m_hBackground, false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
    DrawBackGround();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const RECTF bar = hud::Rect(this, 1001);
    const float fHalf = hud::Width(bar) / 2.0f;
    pUI->DrawIconBegin(25);
    // The halves overlap a little so that no seam shows in the middle. For a bar 400 wide the left
    // half covers 0 to 205 and the mirrored one 200 to 400.5.
    pUI->DrawIcon(bar.left, bar.top, fHalf + 5.0f, hud::Height(bar), 0xFFFFFFFFu, 24);
    pUI->DrawIconFlip(bar.left + fHalf, bar.top, fHalf + 0.5f, hud::Height(bar), 0xFFFFFFFFu, 24, true, false);
    pUI->DrawIconEnd();
    m_pFont->BeginRenderText();
    m_pFont->RenderText(bar, Text(180588), 0xFFFFF785u, 0xFFFFF785u, 0xFFEA8326u, 0xFFEA8326u, 0xFF000000u, 1.0f,
                        1.5f);
    m_pFont->EndRenderText();
    hud::Icon(24, 16, hud::Rect(this, 2000));
    hud::Icon(24, 17, hud::Rect(this, 2008));
    if (m_boss.picture) {
        const RECTF rc = hud::Rect(this, 2009);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_boss.piccolor, m_boss.picture,
                                    false);
    }
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    const char* pszTitle = Text(m_boss.title);
    const RECTF name = hud::Rect(this, 2001);
    m_pFont->BeginRenderText();
    // The offsets centre the title as if it were 1.2 times its measured size: a width of 100 in a
    // control 300 wide starts 90 from the left.
    m_pFont->RenderText(name.left + (hud::Width(name) - m_pFont->GetRichTextWidth(pszTitle) * 1.2f) / 2.0f,
                        name.top + (hud::Height(name) - fs * 1.2f) / 2.0f, pszTitle, m_boss.titlecolor, 1.6f);
    const RECTF desc = hud::Rect(this, 2004);
    for (size_t i = 0; i < m_boss.lines.size(); ++i) {
        // Line i lies i control heights lower, as y grows upwards: with a height of 30 the third
        // line is at top - 60. The time lines below step by the font size instead.
        m_pFont->RenderText(desc.left, desc.top - static_cast<float>(i) * hud::Height(desc), m_boss.lines[i].c_str(),
                            0xFF000000u, 1.0f);
    }
    const RECTF time = hud::Rect(this, 2003);
    for (size_t i = 0; i < m_vecTimeLines.size(); ++i) {
        m_pFont->RenderText(time.left, time.top - static_cast<float>(i) * fs, m_vecTimeLines[i].c_str(), 0xFFFFFFFFu,
                            1.0f);
    }
    m_pFont->EndRenderText();
    // Decided every frame from the server clock.
    if (vx::ui::Window* w = GetControl(2006)) {
        const std::tm t = GameManager::GetInstance()->GetServiceTime();
        // HandleInput checks this state before entering, so the button opens and shuts at the
        // window's edges while the page stays up.
        w->Enable(InEntryWindow(t.tm_hour, t.tm_min));
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 2010), "StaticNormal8", false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    for (size_t j = 0; j < m_boss.rewards.size(); ++j) {
        const Reward& r = m_boss.rewards[j];
        const RECTF rc = RewardRect(static_cast<int>(j));
        // The frame goes first so that the reward icon lies on top of it.
        if (r.framed) hud::Icon(15, static_cast<unsigned int>(r.frameIcon), rc);
        hud::Icon(static_cast<unsigned int>(r.imagesetid), static_cast<unsigned int>(r.iconid), rc);
    }
    DrawControl();
    DrawForeground();
}

// Handles at most one button per call, in the order close, enter, rules. Closing returns at once,
// so nothing later acts on a page that has just been hidden.
void CWorldBossPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    CInterface* t = Pages();
    if (Clicked(this, 1000)) {
        PlayUiSoundEffect(2);
        if (CLuaActivityPage* p = t ? t->GetLuaActivityPage() : nullptr) p->DetectLuaActivityPage();
        Close();
        return;
    }
    vx::ui::Window* pEnter = GetControl(2006);
    if (pEnter && pEnter->IsEnable() && Clicked(this, 2006)) {
        CPlayer* pMain = gm::GetMainPlayer();
        // A player below the boss's level gets a notice and stays on the page; a level equal to
        // the required one is enough.
        if (pMain && pMain->GetLevel() < m_boss.level) {
            gm::TNotify(180170, "#00ccff", "", "");
        } else {
            ::EnterScene(m_boss.sceneid, 0);
        }
        PlayUiSoundEffect(2);
        return;
    }
    if (Clicked(this, 2007)) {
        CBossDescPage* p = t ? t->GetBossDescPage() : nullptr;
        // The rules page opens only when its Init has accepted the text by returning 1.
        if (p && p->Init(m_strRules.c_str(), this) == 1) p->Open();
    }
}

bool CWorldBossPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_fBeganX = pt.x;
    m_fBeganY = pt.y;
    // Cleared first, so a touch that begins off the rewards leaves no earlier press behind for
    // TouchEnded.
    m_nPressedReward = -1;
    for (size_t j = 0; j < m_boss.rewards.size(); ++j) {
        if (hud::Inside(RewardRect(static_cast<int>(j)), pt.x, pt.y)) {
            m_nPressedReward = static_cast<int>(j);
            break;
        }
    }
    return bResult;
}

bool CWorldBossPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return vx::ui::Dialog::TouchMoved(pTouch, pEvent);
}

// Opens the reward's goods page when the finger lifts inside the cell it pressed and has moved at
// most 30 on each axis. A press at x 100 still counts at 130 but not at 131.
bool CWorldBossPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const int j = m_nPressedReward;
    // Cleared before the tests, so one press can open the goods page only once, whatever they
    // decide.
    m_nPressedReward = -1;
    // The index is checked against the list again because InitData may have rebuilt the rewards
    // since the press.
    if (j >= 0 && j < static_cast<int>(m_boss.rewards.size()) && std::fabs(pt.x - m_fBeganX) <= 30.0f &&
        std::fabs(pt.y - m_fBeganY) <= 30.0f && hud::Inside(RewardRect(j), pt.x, pt.y)) {
        OpenGoodsLockPage(this, m_boss.rewards[static_cast<size_t>(j)].goods.c_str(), -1, 1, 0, 0, 0);
    }
    return bResult;
}
