/*
 * Shows the player's VIP level, the charge missing for the next one and a scrolling list of the
 * privileges of a chosen level. Open calls VipPageInit, which reads the VIP table into a map from
 * level to privilege text numbers and ends in ShowLevel; the arrows in HandleInput change the
 * shown level and call ShowLevel again. Touches and Render share the scroll offset: touches change
 * it and start the glide, while Render advances the glide, limits the offset and moves the bar.
 * The drawing methods share one text buffer, so a string has to be drawn before the next one is
 * formatted.
 */
#include "interface/activities/VIPPage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "interface/activities/ActivityPageArt.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/MyTeamMiniPage.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace {

using pages::Main;

// Caps the level in VipNextLevel and picks the clamped case in ChargeFraction. The emblem table
// below has entries up to this level, so raising it means extending that table too.
constexpr unsigned int kVipTopLevel = 15;
constexpr unsigned int kVipLinesShown = 5;
// Used both to place the lines and to compute the largest scroll offset; the two must agree or the
// last line could not be scrolled fully into view.
constexpr float kVipLineHeight = 42.0f;
// Emblems of image set 25 for the shown levels 1 to 15.
constexpr unsigned int kVipEmblem[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 36, 37, 38};

// Levels past the table fall back to image 0, which keeps the index in range. Level 12 gives image
// 12, level 13 gives image 36.
unsigned int VipEmblem(unsigned int nLevel)
{
    return nLevel < 16 ? kVipEmblem[nLevel] : 0;
}

int VipExperience(CPlayer* p)
{
    // The value is read as a signed 32-bit number and a negative reading counts as 0, so the
    // subtraction in ExperienceNeeded cannot grow past the table's value.
    const int32_t e = static_cast<int32_t>(p->GetPlayerProperty().vipexp);
    return e < 0 ? 0 : e;
}

// At the top level this returns the top level itself, so a table row is still found: level 3 gives
// 4, level 15 gives 15.
unsigned int VipNextLevel(CPlayer* p)
{
    return std::min(p->GetVipLevel() + 1, kVipTopLevel);
}

}  // namespace

CVIPPage::~CVIPPage()
{
    FreeBackdropHalves(m_hTextures);
}

bool CVIPPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    // The setup below runs even when loading failed; the checks on the controls let it pass over
    // missing ones, and the caller learns of the failure from the result.
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (vx::ui::Window* p = GetControl(1006)) {
        p->Enable(false);
    }
    // The bar is an indicator here: it is disabled for input and Render sets its position from the
    // list offset. The cast also yields null when the control is absent or of another type.
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1010))) {
        pBar->ModifyStyle(0x2000, 0);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        pBar->Enable(false);
    }
    return bLoaded;
}

// ---- Opening and closing ----

int CVIPPage::ExperienceNeeded() const
{
    CPlayer* pMain = Main();
    const zConfigTable* t = GetVipListTable();
    if (!pMain || !t) {
        return 0;
    }
    // With a table value of 1000 and 350 experience, 650 is returned; with 1200 experience the
    // difference is negative and becomes 0.
    const int v = static_cast<int>(t->cellToUInt32(VipNextLevel(pMain), "vipvalue"));
    return std::max(0, v - VipExperience(pMain));
}

// Shows either the scroll bar or the plain track, depending on m_nPrivilegeCount, which therefore
// has to be set before the call.
void CVIPPage::SetupBar()
{
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1010));
    vx::ui::Window* pTrack = GetControl(1009);
    const bool bScrolls = m_nPrivilegeCount > kVipLinesShown;
    if (pBar) {
        pBar->ShowWindow(bScrolls);
        // The range is computed only when the list is longer than the view, since the unsigned
        // subtraction would wrap and an empty list would divide by zero. With 8 privileges and a
        // bar 200 high the range is 3 / 8 * 200 = 75.
        if (bScrolls) {
            const RECTF rc = hud::Rect(pBar);
            pBar->SetPos(0);
            pBar->SetMaxPos(static_cast<int>(static_cast<float>(m_nPrivilegeCount - kVipLinesShown) /
                                             static_cast<float>(m_nPrivilegeCount) * (rc.bottom - rc.top)));
        }
    }
    if (pTrack) {
        pTrack->ShowWindow(!bScrolls);
    }
}

void CVIPPage::ShowLevel()
{
    // The scroll state belongs to the level shown before. Without this reset a glide or an offset
    // from a long list would carry over into the new one.
    m_bDrag = false;
    m_fOffset = 0.0f;
    m_fDelta = 0.0f;
    m_nInertia = 0;
    m_fInertiaStep = 0.0f;
    m_ptLast = POINTF{0, 0};
    m_ptStart = POINTF{0, 0};
    FormatCut(m_szText, sizeof(m_szText), "%d/%d", m_nShownLevel, m_nLevelCount);
    hud::SetText(GetControl(2007), m_szText);
    const auto it = m_mapPrivilege.find(static_cast<int>(m_nShownLevel));
    // A level without a table row counts as having no privileges, which makes SetupBar hide the
    // bar and VipPrivilegeOutput draw nothing.
    m_nPrivilegeCount = it != m_mapPrivilege.end() ? static_cast<unsigned int>(it->second.size()) : 0;
    SetupBar();
}

int CVIPPage::VipPageInit()
{
    CPlayer* pMain = Main();
    const zConfigTable* t = GetVipListTable();
    if (!pMain || !t) {
        return 0;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_nPrivilegeCount = 0;
    m_nLevelCount = 1;
    // Forgets a finger left over from an earlier showing; TouchBegan would otherwise ignore new
    // touches with a different ID.
    m_nTouchID = -1;
    m_nPressedArrow = -1;
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(14, "StaticNormal", m_wFrames[0]);
    vx::ui::Static::QueryStyleImageRectIndex(14, "StaticNormal1", m_wFrames[1]);
    vx::ui::Static::QueryStyleImageRectIndex(14, "StaticNormal2", m_wFrames[2]);
    // Loads the two background halves that DrawTopBar draws. Close and the destructor free them.
    ReloadBackdropHalves(m_hTextures);
    m_nExpNeeded = ExperienceNeeded();
    // The vertical title: lines one wide character across.
    m_vTitle.clear();
    // The width limit leaves room for one wide character at scale 1.5 plus 5 units. At font size
    // 20 the limit is 35, while two characters as wide as the font size would need 60.
    if (m_pFont) {
        const float fs = static_cast<float>(m_pFont->GetFontSize());
        m_pFont->SplitText(hud::Text(160135), fs * 1.5f + 5.0f, m_vTitle, 1.5f);
    }
    // Level 0 has no entry in the map, because key 0 is skipped below, so a player without a VIP
    // level starts at level 1.
    m_nShownLevel = pMain->GetVipLevel() == 0 ? 1 : pMain->GetVipLevel();
    m_mapPrivilege.clear();
    const int nColumn = t->findColumn("privilegethat");
    for (const auto& kv : t->rows()) {
        const int nLevel = std::atoi(kv.first.c_str());
        // Also skips keys that do not start with a number, since atoi gives 0 for them.
        if (nLevel == 0) {
            continue;
        }
        std::vector<int> ids;
        const char* p = zConfigTable::entry(&kv.second, nColumn);
        // Splits the cell at '@': "101@102@103" gives 101, 102 and 103. A trailing '@' adds
        // nothing because the loop then meets the end of the string, but an empty piece between
        // two '@' is stored as 0.
        while (*p) {
            const char* pEnd = std::strchr(p, '@');
            ids.push_back(std::atoi(p));
            if (!pEnd) {
                break;
            }
            p = pEnd + 1;
        }
        m_mapPrivilege[nLevel] = std::move(ids);
    }
    // The number of rows serves as the highest level that can be browsed, so the table's levels
    // are expected to run from 1 without gaps. An empty table still counts as one level, which
    // keeps the shown level at 1 or more.
    m_nLevelCount = m_mapPrivilege.empty() ? 1 : static_cast<unsigned int>(m_mapPrivilege.size());
    if (m_nShownLevel > m_nLevelCount) {
        m_nShownLevel = m_nLevelCount;
    }
    // Comes last because it looks up the shown level in the finished map and formats the final
    // level count.
    ShowLevel();
    return 1;
}

void CVIPPage::Open(vx::ui::Dialog* pParent)
{
    CPlayer* pMain = Main();
    if (VipPageInit() != 1 || !pMain) {
        return;
    }
    if (pMain->IsMeInTeam()) {
        CInterface* pTable = gm::GetInterface();
        if (CMyTeamMiniPage* pTeam = pTable ? pTable->GetMyTeamMiniPage() : nullptr) {
            pTeam->MsgBox(-1);
        }
        return;
    }
    PlayUiSoundEffect(1);
    BeginPopup();
    // Stored only once the page has really popped up; Close uses it to hand the pop-up back.
    m_pParent = pParent;
}

void CVIPPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The pop-up is ended only if this page still holds it. Another dialog may have taken it over,
    // and that one must stay open.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    // A parent hidden in the meantime is not brought back. Clearing the pointer afterwards keeps a
    // second Close from popping the parent up again.
    if (m_pParent && m_pParent->IsVisible()) {
        m_pParent->BeginPopup();
    }
    m_pParent = nullptr;
    FreeBackdropHalves(m_hTextures);
}

void CVIPPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // The branches form one chain, so at most one click is handled per call.
    if (loginui::Clicked(GetControl(1005))) {
        PlayUiSoundEffect(2);
        Close();
    } else if (loginui::Clicked(GetControl(3000))) {
        PlayUiSoundEffect(3);
        OpenCShoppingMallPage(0, this);
    } else if (loginui::Clicked(GetControl(3006))) {
        PlayUiSoundEffect(3);
        // The gift list's VIP chapter (page 1, chapter 6), drawn in its VIP form.
        OpenLiBaoPage(1, 6);
    } else if (loginui::Clicked(GetControl(3001))) {
        // Browsing stops at level 1 and at m_nLevelCount without wrapping round; at either end
        // only the sound is played. ShowLevel must follow a change, or the list length and the bar
        // would still describe the previous level.
        if (m_nShownLevel >= 2) {
            --m_nShownLevel;
            PlayUiSoundEffect(3);
            ShowLevel();
        } else {
            PlayUiSoundEffect(3);
        }
    } else if (loginui::Clicked(GetControl(3002))) {
        if (m_nShownLevel < m_nLevelCount) {
            ++m_nShownLevel;
            PlayUiSoundEffect(3);
            ShowLevel();
        } else {
            PlayUiSoundEffect(3);
        }
    }
}

// ---- Touches ----

bool CVIPPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    // One finger is followed at a time. The ID is taken wherever that finger lands, even outside
    // the arrows and the list.
    if (m_nTouchID != -1 && m_nTouchID != pTouch->getID()) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    m_bDrag = false;
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 3001), pt.x, pt.y)) {
        m_nPressedArrow = 0;
    } else if (hud::Inside(hud::Rect(this, 3002), pt.x, pt.y)) {
        m_nPressedArrow = 1;
    } else if (hud::Inside(hud::Rect(this, 2001), pt.x, pt.y)) {
        m_ptStart = POINTF{pt.x, pt.y};
        // A short list does not scroll, so no drag starts. For a long one, touching the list also
        // stops a running glide.
        if (m_nPrivilegeCount > kVipLinesShown) {
            m_bDrag = true;
            m_nInertia = 0;
            m_ptLast = POINTF{pt.x, pt.y};
        }
    }
    return bResult;
}

bool CVIPPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible() || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Ends the enlarged drawing of an arrow once the finger leaves it; sliding back does not
    // restore it. The level change itself depends on the click test in HandleInput, not on this
    // field.
    if (m_nPressedArrow != -1 &&
        !hud::Inside(hud::Rect(this, m_nPressedArrow == 0 ? 3001u : 3002u), pt.x, pt.y)) {
        m_nPressedArrow = -1;
    }
    if (m_nPrivilegeCount > kVipLinesShown && m_bDrag) {
        // The last step is kept because TouchEnded derives the glide speed from it. The offset may
        // pass the ends of the list here until the next Render limits it.
        m_fDelta = pt.y - m_ptLast.y;
        m_fOffset += m_fDelta;
        m_ptLast = POINTF{pt.x, pt.y};
    }
    return bResult;
}

bool CVIPPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    if (pTouch->getID() == m_nTouchID) {
        m_nTouchID = -1;
    }
    m_nPressedArrow = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    // Tells a swipe from a tap: more than 30 units from the start on either axis. The start point
    // is set for touches on the list, and m_bDrag below limits the test to those.
    const bool bFar = std::fabs(pt.x - m_ptStart.x) > 30.0f || std::fabs(pt.y - m_ptStart.y) > 30.0f;
    if (bFar && m_nPrivilegeCount > kVipLinesShown && m_bDrag) {
        if (m_fDelta > 1.0f || m_fDelta < -1.0f) {
            // Render counts the 90 down and adds the step times the remaining count, so the glide
            // slows evenly. A last movement of 10 gives a step of about 0.0123, a first frame of
            // about 1.1 units and about 49 units in total, unless an end of the list is reached.
            m_nInertia = 90;
            m_fInertiaStep = m_fDelta * 4.0f / 8100.0f * 2.5f;
        }
        m_ptLast = POINTF{0, 0};
    }
    m_bDrag = false;
    return bResult;
}

// ---- Drawing ----

void CVIPPage::DrawTopBar()
{
    CPlayer* pMain = Main();
    hud::Halves(m_hTextures[0], m_hTextures[1]);
    if (!pMain) {
        return;
    }
    // The three tables run in parallel: entry i of each belongs to the same value, in the order in
    // which CurrencyTexts fills m_szTexts.
    static const unsigned int kIcons[3] = {29, 30, 31};
    static const unsigned int kIconIDs[3] = {3007, 3009, 3011};
    static const unsigned int kTextIDs[3] = {3008, 3010, 3012};
    for (int i = 0; i < 3; ++i) {
        hud::Icon(0, kIcons[i], hud::Rect(this, kIconIDs[i]));
    }
    hud::CurrencyTexts(pMain, m_szTexts);
    hud::ValueBoxes(this, m_pFont, kTextIDs, m_szTexts, 3);
}

void CVIPPage::DrawTimeLeft()
{
    CPlayer* pMain = Main();
    if (!pMain || !pMain->GetIsTimeVip()) {
        return;
    }
    // Seconds until the timed level ends; once they have run out nothing is drawn.
    const int64_t nLeft = std::max<int64_t>(0, pMain->GetVarInt("DW_GET_VIP_TIME") - gm::GetServiceTimeUN());
    if (nLeft < 1) {
        return;
    }
    const int r = static_cast<int>(nLeft);
    // Three forms by length, with a month counted as 30 days. 3725 seconds give 01:02:05, 100000
    // give 1 day and 3 hours, and 5000000 give 1 month and 27 days. The texts serve as formats:
    // the first must take one string, the other two must take two integers.
    if (r < 86400) {
        char szTime[16];
        FormatCut(szTime, sizeof(szTime), "%02d:%02d:%02d", r / 3600, r % 3600 / 60, r % 60);
        FormatCut(m_szText, sizeof(m_szText), hud::Text(180535), szTime);
    } else if (r < 2592000) {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(180534), r / 86400, r % 86400 / 3600);
    } else {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(180533), r / 2592000, r % 2592000 / 86400);
    }
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 2000), m_szText, 0xffd47c25u, 0xff000000u, 1.0f, 0.8f);
    m_pFont->EndRenderText();
}

void CVIPPage::DrawNextLevel()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    // Computed anew at each drawing, so a charge made while the page is open shows up at once.
    m_nExpNeeded = ExperienceNeeded();
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->BeginRenderText();
    // Builds two lines of differently coloured pieces; each following piece starts where the
    // measured width of the one before ends. Widths are measured unscaled, hence the factor 1.4
    // that matches the drawing scale.
    if (m_nExpNeeded > 0) {
        const RECTF rc = hud::Rect(this, 3003);
        const float y = rc.top + (hud::Height(rc) - fs * 1.4f) / 2.0f;
        const char* pszLabel = hud::Text(180505);
        float x = rc.left;
        m_pFont->RenderText(x, y, pszLabel, 0xff000000u, 1.4f);
        x += m_pFont->GetWidthFromString(pszLabel) * 1.4f;
        FormatCut(m_szText, sizeof(m_szText), "%d", m_nExpNeeded);
        const float w = m_pFont->GetWidthFromString(m_szText) * 1.4f;
        m_pFont->RenderText(RECTF{x, x + w, rc.top, rc.bottom}, m_szText, 0xffe4fdffu, 0xffe4fdffu, 0xff43afffu,
                            0xff43afffu, 0xff000000u, 1.0f, 1.4f);
        x += w;
        // The text batch is closed for the icon and opened again afterwards, as icons on this page
        // are drawn outside a batch.
        m_pFont->EndRenderText();
        hud::Icon(0, 29, RECTF{x + 2.0f, x + 2.0f + fs * 1.4f, y, y + fs * 1.4f});
        m_pFont->BeginRenderText();
        const RECTF rc2 = hud::Rect(this, 1003);
        const float y2 = rc2.top + (hud::Height(rc2) - fs * 1.4f) / 2.0f;
        const char* pszNext = hud::Text(180529);
        m_pFont->RenderText(rc2.left, y2, pszNext, 0xff000000u, 1.4f);
        FormatCut(m_szText, sizeof(m_szText), hud::Text(180530), VipNextLevel(pMain));
        const float x2 = rc2.left + m_pFont->GetWidthFromString(pszNext) * 1.4f;
        const float w2 = m_pFont->GetWidthFromString(m_szText) * 1.4f;
        m_pFont->RenderText(RECTF{x2, x2 + w2, rc2.top, rc2.bottom}, m_szText, 0xffffefc9u, 0xffffefc9u, 0xffff7906u,
                            0xffff7906u, 0xff000000u, 1.0f, 1.4f);
    } else {
        // Reached at the top level, but also below it when the experience already covers the next
        // level's value.
        m_pFont->RenderText(hud::Rect(this, 2004), hud::Text(180531), 0xffffefc9u, 0xffffefc9u, 0xffff7906u,
                            0xffff7906u, 0xff000000u, 1.0f, 1.0f);
    }
    m_pFont->EndRenderText();
}

float CVIPPage::ChargeFraction(int* pE, int* pV) const
{
    CPlayer* pMain = Main();
    const zConfigTable* t = GetVipListTable();
    *pE = *pV = 0;
    if (!pMain || !t) {
        return 0.0f;
    }
    const unsigned int nNext = VipNextLevel(pMain);
    const int v = static_cast<int>(t->cellToUInt32(nNext, "vipvalue"));
    int e = VipExperience(pMain);
    // At the top level the surplus is hidden, so the bar's text reads for example 5000/5000. Below
    // it the experience stays as it is and may exceed the value, while the returned share is still
    // held at 1.
    if (nNext == kVipTopLevel && v < e) {
        e = v;
    }
    *pE = e;
    *pV = v;
    // A value of 0 counts as a full bar and avoids a division by zero. 350 of 1000 gives 0.35.
    const float f = v == 0 ? 1.0f : static_cast<float>(e) / static_cast<float>(v);
    return std::min(std::max(f, 0.0f), 1.0f);
}

void CVIPPage::DrawProgress()
{
    CPlayer* pMain = Main();
    const zConfigTable* t = GetVipListTable();
    if (!pMain || !t) {
        return;
    }
    int e = 0, v = 0;
    const float fFill = ChargeFraction(&e, &v);
    const RECTF rcBar = hud::Rect(this, 2003);
    if (fFill > 0.0f) {
        // The image's rectangle is narrowed to the share: a bar 200 wide at 0.35 is filled over 70
        // units.
        hud::Icon(0, 22, RECTF{rcBar.left, rcBar.left + hud::Width(rcBar) * fFill, rcBar.top, rcBar.bottom});
    }
    hud::Icon(0, 51, m_nPressedArrow == 0 ? hud::Grow(hud::Rect(this, 3001), 5.0f) : hud::Rect(this, 3001));
    hud::Icon(0, 52, m_nPressedArrow == 1 ? hud::Grow(hud::Rect(this, 3002), 5.0f) : hud::Rect(this, 3002));
    FormatCut(m_szText, sizeof(m_szText), "%d/%d", e, v);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rcBar, m_szText, 0xfff4d3b0u, 0xff000000u, 1.0f, 1.1f);
    m_pFont->EndRenderText();
}

void CVIPPage::VipPrivilegeOutput(int nFirst)
{
    const auto it = m_mapPrivilege.find(static_cast<int>(m_nShownLevel));
    if (it == m_mapPrivilege.end()) {
        return;
    }
    const std::vector<int>& ids = it->second;
    const RECTF rcArea = hud::Rect(this, 2001), rcRow = hud::Rect(this, 2002);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    // Inside the clip the coordinates are relative to the area, which is why x is 0 and the area's
    // top is subtracted from y.
    vx::graphics::BeginClipRectRender(&rcArea, 41);
    m_pFont->BeginRenderText();
    for (int i = std::max(0, nFirst); i <= nFirst + 5 && i < static_cast<int>(ids.size()); ++i) {
        const float y = (rcRow.top - rcArea.top) + m_fOffset - kVipLineHeight * static_cast<float>(i) +
                        (hud::Height(rcRow) - 1.1f * fs) / 2.0f;
        m_pFont->RenderText(0.0f, y, hud::Text(ids[static_cast<size_t>(i)]), 0xffffffffu, 0xff000000u, 1.0f, 1.1f);
    }
    m_pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}

void CVIPPage::Render()
{
    CPlayer* pMain = Main();
    // The drawing methods called below use the font without testing it, so this check protects
    // them as well.
    if (!IsVisible() || !m_pFont || !pMain) {
        return;
    }
    DrawTopBar();
    DrawBackGround();
    static const unsigned int kFrameIDs[3] = {1000, 1006, 2006};
    for (int i = 0; i < 3; ++i) {
        hud::Frame(14, m_wFrames[i], hud::Rect(this, kFrameIDs[i]));
    }
    DrawControl();
    hud::Icon(14, 14, hud::Rect(this, 2005));
    hud::Icon(14, 14, hud::Rect(this, 1007), 0xffffffffu, true);

    m_pFont->BeginRenderText();
    FormatCut(m_szText, sizeof(m_szText), "%d", static_cast<int>(pMain->GetVipLevel()));
    m_pFont->RenderText(hud::Rect(this, 2008), m_szText, 0xfff4d3b0u, 0xff000000u, 1.0f, 1.0f);
    // At the top level there is no next level to print, so that place stays empty.
    if (pMain->GetVipLevel() < kVipTopLevel) {
        FormatCut(m_szText, sizeof(m_szText), "%d", static_cast<int>(pMain->GetVipLevel() + 1));
        m_pFont->RenderText(hud::Rect(this, 3004), m_szText, 0xffffffffu, 0xff000000u, 1.0f, 1.0f);
    }
    m_pFont->EndRenderText();
    DrawTimeLeft();

    hud::Frame(0, m_wStatic8, hud::Rect(this, 1001));
    hud::Icon(14, 0, hud::Rect(this, 1008));
    hud::Icon(25, VipEmblem(m_nShownLevel), hud::Rect(this, 1004));
    const RECTF rcTitle = hud::Rect(this, 1002);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->BeginRenderText();
    for (size_t k = 0; k < m_vTitle.size(); ++k) {
        // Each title line stands 1.5 font sizes below the one before, 30 units at font size 20.
        m_pFont->RenderText(rcTitle.left, rcTitle.top - static_cast<float>(k) * 1.5f * fs, m_vTitle[k].c_str(),
                            0xfffffabeu, 0xff000000u, 1.0f, 1.5f);
    }
    m_pFont->EndRenderText();
    DrawNextLevel();
    DrawProgress();
    DrawForeground();

    if (m_nPrivilegeCount <= kVipLinesShown) {
        hud::Frame(0, m_wScrollbar, hud::Rect(this, 1009));
        m_fOffset = 0.0f;
    } else {
        // The glide advances per drawn frame, not by elapsed time. The limit below applies to
        // dragging and gliding alike, so a glide running past an end simply stays there.
        if (m_nInertia > 0) {
            --m_nInertia;
            m_fOffset += m_fInertiaStep * static_cast<float>(m_nInertia);
        }
        const float fMax = static_cast<float>(m_nPrivilegeCount - kVipLinesShown) * kVipLineHeight;
        m_fOffset = std::min(std::max(m_fOffset, 0.0f), fMax);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1010))) {
            // More than five privileges are certain in this branch, so fMax is at least 42 and the
            // division is valid. With 8 privileges fMax is 126, and an offset of 63 puts the bar
            // at half its range.
            pBar->SetPos(static_cast<int>(m_fOffset / fMax * static_cast<float>(pBar->GetMaxPos())));
        }
    }
    VipPrivilegeOutput(static_cast<int>(m_fOffset / kVipLineHeight));
}
