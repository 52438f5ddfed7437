// Create team page.
//   Choices: SetTeamName, ChooseMap, Confirm, HandleInput
//   List: MapRows, RowPitch, ClampOffset, AutoMove, the touches
//   Frame: Render, RenderMapList, RenderSceneGrid

#include "interface/social/CreateTeamPage.h"

#include <algorithm>
#include <cstring>

#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/TeamListPage.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Clicked;

// The player's score in a scene of the map; below 0 when none.
bool CreateTeamScored(const CPlayer* pMain, const SceneConfig* p)
{
    // Either pointer may be null, which counts as not scored. A score of 0 counts as scored, since
    // the test is 0 or more.
    return pMain && p && pMain->GetMapScrore(p->mapid, p->id) >= 0;
}

// A map gets a row when the player scored in one of its scenes; its first such scene names it.
const SceneConfig* CreateTeamMapRow(const CPlayer* pMain, const std::map<int, SceneConfig*>& scenes)
{
    // std::map runs in ascending key order, so the lowest scored key supplies the row's name.
    // MapRows and RenderMapList both ask this function, which keeps the row count and the drawn
    // rows in step.
    for (const auto& s : scenes) {
        if (CreateTeamScored(pMain, s.second)) {
            return s.second;
        }
    }
    return nullptr;
}

// Gives null for a scene id of 0 or below, because the cast to unsigned would turn -1 into a huge
// id. RenderSceneGrid probes levels 2, 1 and 0 with it.
const SceneConfig* CreateTeamConfig(int nSceneID, int nLevel)
{
    return nSceneID > 0 ? SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nSceneID),
                                                                         static_cast<ESCENELEVEL>(nLevel))
                        : nullptr;
}

}  // namespace

bool CCreateTeamPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // Null when the layout has no control 6001 or it is not an EditBox; SetTeamName and Confirm
    // both check for that.
    m_pName = dynamic_cast<vx::ui::EditBox*>(GetControl(6001));
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // The frames the team list page draws for the same parts.
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wFrames[0]);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wFrames[1]);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wFrames[2]);
    return true;
}

void CCreateTeamPage::Close() { ShowWindow(false); }

// Replaces whatever was typed, and runs again when a map, a scene or the no-target option is
// chosen. The argument is unused. Without the name field or a main player the old text stays.
void CCreateTeamPage::SetTeamName(int)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!m_pName || !pMain) {
        return;
    }
    m_pName->Clear();
    char sz[128];
    FormatCut(sz, sizeof(sz), hud::Text(30410), pMain->GetName());
    m_pName->InsertText(sz);
}

// Called by RenderMapList after its rows are drawn; nMap is a key of m_mapMap, or -1 for the
// no-map entry. The old target belonged to the previous map's grid, so it goes back to 0 and all
// three difficulties open up again.
void CCreateTeamPage::ChooseMap(int nMap)
{
    PlayUiSoundEffect(3);
    m_nSelectedMap = nMap;
    m_nTargetScene = 0;
    SetTeamName(0);
    m_nDifficulty = 0;
    m_nDifficultyCount = 3;
    // A negative x means no tap is waiting. This uses the tap up, so later frames do not test it
    // again.
    m_fTapX = m_fTapY = -1.0f;
}

void CCreateTeamPage::Confirm()
{
    const char* pszName = m_pName ? m_pName->GetEditTextUTF8() : "";
    char szGbk[128] = "";
    unsigned long nRoom = sizeof(szGbk);
    const bool bConverted = vx::language::utf8_to_gbk(pszName, szGbk, &nRoom);
    const size_t nBytes = bConverted ? std::strlen(szGbk) : 0;
    // The limit counts GBK bytes, not characters: ten Chinese characters take 20 bytes and pass,
    // eleven take 22 and are refused. A name that cannot be converted counts as 0 bytes and gets
    // the same notice.
    if (nBytes == 0 || nBytes > static_cast<size_t>(kMaxNameBytes)) {
        gm::TNotify(30386, "#00ccff", "", "");
        return;
    }
    // The filter gets the UTF-8 text, as does the send below; the GBK copy serves only to measure
    // the length. A result of 0 refuses the name.
    if (gm::CheckStrFiltraterName(pszName) == 0) {
        gm::TNotify(30387, "#00ccff", "", "");
        return;
    }
    // Nothing chosen yet is no target.
    SendCreateTeam(m_nTargetScene < 0 ? 0 : m_nTargetScene, m_nDifficulty, pszName);
}

void CCreateTeamPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    static const unsigned int kLevels[3] = {8001, 8002, 8003};
    for (int i = 0; i < 3; ++i) {
        // Buttons beyond the count do not react: with a count of 2, 8001 and 8002 work and 8003 is
        // ignored. The index stored here is the level that Confirm sends.
        if (m_nDifficultyCount >= i + 1 && Clicked(this, kLevels[i])) {
            PlayUiSoundEffect(3);
            m_nDifficulty = i;
        }
    }
    if (Clicked(this, 10000)) {
        PlayUiSoundEffect(3);
        Close();
    }
    if (Clicked(this, 9000)) {
        PlayUiSoundEffect(3);
        Confirm();
        Close();
    }
    if (Clicked(this, 9100)) {
        PlayUiSoundEffect(3);
        m_nTargetScene = 0;
        m_nDifficulty = 0;
        m_nDifficultyCount = 3;
        SetTeamName(0);
    }
}

// ---- List ----

float CCreateTeamPage::RowPitch() const
{
    // The icon height loses its fraction and gains a gap of 5, so 60.7 gives a pitch of 65. The
    // gap also keeps the pitch above zero if the size stays 0, and other methods divide by it.
    float w = 0.0f, h = 0.0f;
    hud::IconSize(0, 108, &w, &h);
    return static_cast<float>(static_cast<int>(h)) + 5.0f;
}

int CCreateTeamPage::MapRows() const
{
    const CPlayer* pMain = gm::GetMainPlayer();
    // Starts at 1 for the no-map row, which is there even when no map has a score.
    int n = 1;
    for (const auto& map : SceneConfigMgr::GetInstance()->m_mapMap) {
        n += CreateTeamMapRow(pMain, map.second) ? 1 : 0;
    }
    return n;
}

// The offset is the y of the first row, measured upwards from the area's lower edge. With an area
// of 300, a pitch of 65 and 6 rows, 4 rows fit and the range is 235 to 365. At 235 the first row
// touches the upper edge; at 365 the sixth row sits at 365 - 5 * 65 = 40, fully in view.
void CCreateTeamPage::ClampOffset()
{
    const float fArea = hud::Height(hud::Rect(this, 3000));
    const float fPitch = RowPitch();
    const int nFit = static_cast<int>(fArea / fPitch);
    const int nRows = MapRows();
    if (nRows <= nFit) {
        // A list that fits keeps its offset unchanged, since RenderMapList does not use the offset
        // in that case.
        return;
    }
    const float fLow = fArea - fPitch;
    const float fHigh = fLow + fPitch * static_cast<float>(nRows - nFit);
    m_nListOffset = static_cast<int>(std::clamp(static_cast<float>(m_nListOffset), fLow, fHigh));
}

void CCreateTeamPage::AutoMove()
{
    const float fArea = hud::Height(hud::Rect(this, 3000));
    if (m_nGlide <= 0 || MapRows() <= static_cast<int>(fArea / RowPitch())) {
        return;
    }
    m_nGlide -= static_cast<int>(0.01f * static_cast<float>(vx::time::GetTimeElapse()));
    // The shift is speed times remaining glide times a quarter: a speed of 0.5 with a glide of 90
    // moves the list 11 units this frame, the fraction of 11.25 being dropped.
    m_nListOffset += static_cast<int>(m_fListSpeed * static_cast<float>(m_nGlide) * 0.25f);
    ClampOffset();
}

bool CCreateTeamPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !m_bTouched) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 3000), pt.x, pt.y)) {
        // Touching the list stops its motion at once, because AutoMove multiplies by this speed.
        m_fListSpeed = 0.0f;
    }
    m_fStartX = m_fLastX = pt.x;
    m_fStartY = m_fLastY = m_fTouchStartY = pt.y;
    m_dwTouchStart = vx::time::GetCurTime();
    // A new touch drops a tap that no frame has used yet.
    m_fTapX = m_fTapY = -1.0f;
    return bResult;
}

bool CCreateTeamPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !m_bTouched) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const RECTF area = hud::Rect(this, 3000);
    // The list scrolls for a strictly vertical step whose two ends lie inside the area, and only
    // if it has more rows than fit. A step that changes x leaves the offset alone.
    if (hud::Inside(area, pt.x, pt.y) && hud::Inside(area, m_fLastX, m_fLastY) &&
        MapRows() > static_cast<int>(hud::Height(area) / RowPitch()) && pt.x == m_fLastX && pt.y != m_fLastY) {
        m_nListOffset += static_cast<int>(pt.y - m_fLastY);
        ClampOffset();
    }
    // Stored even when nothing scrolled, so that the next step measures its own distance and the
    // list does not jump.
    m_fLastX = pt.x;
    m_fLastY = pt.y;
    return bResult;
}

bool CCreateTeamPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !m_bTouched) {
        return bResult;
    }
    m_dwTouchEnd = vx::time::GetCurTime();
    const cc::CCPoint pt = pTouch->getLocation();
    const bool bList = hud::Inside(hud::Rect(this, 3000), pt.x, pt.y);
    // Equal times would divide by zero. Otherwise the speed is signed distance over time, so 60
    // units upwards in 120 ticks give 0.5.
    if (bList && m_dwTouchEnd != m_dwTouchStart) {
        m_fListSpeed = (pt.y - m_fTouchStartY) / static_cast<float>(m_dwTouchEnd - m_dwTouchStart);
        m_nGlide = 90;
    }
    // A tap counts in the map list or the scene grid only. It is kept in screen coordinates until
    // the next Render, where those two test it against what they draw.
    if (!bList && !hud::Inside(hud::Rect(this, 7001), pt.x, pt.y)) {
        return bResult;
    }
    m_fTapX = pt.x;
    m_fTapY = pt.y;
    return bResult;
}

// ---- Frame ----

void CCreateTeamPage::RenderMapList()
{
    const RECTF area = hud::Rect(this, 3000);
    const CPlayer* pMain = gm::GetMainPlayer();
    float iw = 0.0f, ih = 0.0f;
    hud::IconSize(0, 108, &iw, &ih);
    const float fPitch = RowPitch();
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    // Tap relative to the area's left and top.
    const float tx = m_fTapX - area.left, ty = m_fTapY - area.top;
    const bool bTap = m_fTapX >= 0.0f && hud::Inside(area, m_fTapX, m_fTapY);
    vx::graphics::BeginClipRectRender(&area, 15);
    // Draws one row and tells whether the waiting tap hit it, so the hit test uses the very
    // position drawn. The gap between rows belongs to neither neighbour.
    auto row = [&](float y, bool bSelected, const char* pszText) {
        hud::IconAt(0, bSelected ? 108u : 85u, 5.0f, y);
        const float w = m_pFont->GetWidthFromString(pszText);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(5.0f + iw / 2.0f - w / 2.0f, y + ih / 2.0f - fs / 2.0f, pszText,
                            bSelected ? 0xffffba36u : 0xff463225u, 1.0f);
        m_pFont->EndRenderText();
        return bTap && tx >= 5.0f && tx <= 5.0f + iw && ty >= y && ty <= y + ih;
    };
    // Rows stack downwards from the offset, one pitch per listed map; a list
    // that fits starts at the top of the area.
    const bool bFits = MapRows() <= static_cast<int>(hud::Height(area) / fPitch);
    float y = bFits ? hud::Height(area) - fPitch : static_cast<float>(m_nListOffset);
    // -2 stands for no choice, because -1 is itself a valid choice, the no-map entry.
    int nChosen = -2;
    // The call to row must stay on the left of the &&: on the right, short-circuiting would leave
    // the selected row undrawn.
    if (row(y, m_nSelectedMap == -1, hud::Text(30458)) && m_nSelectedMap != -1) {
        nChosen = -1;
    }
    for (const auto& map : SceneConfigMgr::GetInstance()->m_mapMap) {
        const SceneConfig* pFirst = CreateTeamMapRow(pMain, map.second);
        if (!pFirst) {
            continue;
        }
        y -= fPitch;
        if (row(y, m_nSelectedMap == map.first, hud::Text(pFirst->mapnameid)) && m_nSelectedMap != map.first) {
            nChosen = map.first;
        }
    }
    vx::graphics::EndClipRectRender();
    // Applied after the loop, so all rows of this frame are drawn with the same selection.
    if (nChosen != -2) {
        ChooseMap(nChosen);
    }
}

void CCreateTeamPage::RenderSceneGrid()
{
    const auto it = SceneConfigMgr::GetInstance()->m_mapMap.find(m_nSelectedMap);
    if (it == SceneConfigMgr::GetInstance()->m_mapMap.end()) {
        return;
    }
    const RECTF area = hud::Rect(this, 7001);
    const CPlayer* pMain = gm::GetMainPlayer();
    // Five columns share the width less 10, and two rows share the height: an area of 520 by 300
    // gives cells of 102 by 150.
    const float cw = static_cast<float>(static_cast<int>((hud::Width(area) - 10.0f) / 5.0f));
    const float ch = static_cast<float>(static_cast<int>(hud::Height(area) / 2.0f));
    const float tx = m_fTapX - area.left, ty = m_fTapY - area.top;
    const bool bTap = m_fTapX >= 0.0f && hud::Inside(area, m_fTapX, m_fTapY);
    vx::graphics::BeginClipRectRender(&area, 16);
    // Since y grows upwards, starting at one cell height puts the first five cells in the upper
    // row; the next five land at y = 0.
    float x = 5.0f, y = ch;
    int nCell = 0;
    int nTapped = 0;
    for (const auto& s : it->second) {
        if (!CreateTeamScored(pMain, s.second)) {
            continue;
        }
        const SceneConfig* p = s.second;
        const RECTF cell{x, x + cw, y, y + ch - 2.0f};
        if (p->sceneimagesetid >= 0 && p->sceneiconid >= 0) {
            hud::Icon(static_cast<unsigned>(p->sceneimagesetid), static_cast<unsigned>(p->sceneiconid), cell);
        }
        const bool bTarget = p->id == m_nTargetScene;
        if (bTarget) {
            hud::Icon(3, 11, cell);
        }
        const char* pszName = hud::Text(p->scenenameid);
        const float w = m_pFont->GetWidthFromString(pszName) * 0.9f;
        m_pFont->BeginRenderText();
        m_pFont->RenderText(x + cw / 2.0f - w / 2.0f, y + 12.0f, pszName, bTarget ? 0xffff0000u : 0xffd8cab4u, 0.9f);
        m_pFont->EndRenderText();
        // The edges are inclusive, so a tap exactly on a shared border matches both cells and the
        // later one wins.
        if (bTap && tx >= x && tx <= x + cw && ty >= y && ty <= y + ch) {
            nTapped = p->id;
        }
        x += cw;
        if (++nCell % 5 == 0) {
            x = 5.0f;
            y -= ch;
        }
    }
    vx::graphics::EndClipRectRender();
    if (nTapped == 0) {
        return;
    }
    PlayUiSoundEffect(3);
    // Tapping the current target again clears it. A count of 0 then hides the difficulty buttons
    // and makes HandleInput ignore them.
    if (nTapped == m_nTargetScene) {
        m_nTargetScene = 0;
        m_nDifficultyCount = 0;
    } else {
        m_nTargetScene = nTapped;
        // The highest level with a configuration sets the count: one at level 1 but none at level
        // 2 gives two buttons. Lower levels are not checked separately.
        m_nDifficultyCount = CreateTeamConfig(nTapped, 2) ? 3 : CreateTeamConfig(nTapped, 1) ? 2
                                                          : CreateTeamConfig(nTapped, 0) ? 1 : 0;
    }
    SetTeamName(0);
    m_nDifficulty = 0;
    // Without this the next frame would find the same tap and switch the target off again.
    m_fTapX = m_fTapY = -1.0f;
}

void CCreateTeamPage::Render()
{
    // The font test also covers RenderMapList and RenderSceneGrid, which use m_pFont unchecked.
    if (!IsVisible() || !m_pFont) {
        return;
    }
    AutoMove();
    vx::ui::Dialog::Render();
    hud::Icon(0, 189, hud::Rect(this, 1000));
    hud::Frame(0, m_wFrames[0], hud::Rect(this, 2000));
    hud::Frame(0, m_wFrames[1], hud::Rect(this, 4000));
    hud::Frame(0, m_wFrames[2], hud::Rect(this, 5000));
    static const unsigned int kLevels[3] = {8001, 8002, 8003};
    for (int i = 0; i < m_nDifficultyCount && i < 3; ++i) {
        const RECTF rc = hud::Rect(this, kLevels[i]);
        hud::Icon(0, 195u + static_cast<unsigned>(i), i == m_nDifficulty ? hud::Grow(rc, 10.0f) : rc);
    }
    // The range test keeps the index inside kLevels.
    if (m_nDifficulty >= 0 && m_nDifficulty <= 2) {
        hud::Icon(3, 11, hud::Grow(hud::Rect(this, kLevels[m_nDifficulty]), 12.0f));
    }
    // The description first: the dialog draws control 7000's text.
    const auto itMap = SceneConfigMgr::GetInstance()->m_mapMap.find(m_nSelectedMap);
    // The count test comes before the at() below, which throws for a missing key. With no map or
    // no target the text falls back to 30363.
    const bool bOfMap = m_nTargetScene > 0 && itMap != SceneConfigMgr::GetInstance()->m_mapMap.end() &&
                        itMap->second.count(m_nTargetScene) != 0;
    char sz[128];
    FormatCut(sz, sizeof(sz), hud::Text(30361),
              bOfMap ? hud::Text(itMap->second.at(m_nTargetScene)->scenenameid) : hud::Text(30363));
    hud::SetText(GetControl(7000), sz);
    DrawControl();
    // The list goes before the grid, so a map tapped in this frame already has its scenes drawn
    // below.
    RenderMapList();
    RenderSceneGrid();

    const RECTF opt = hud::Rect(this, 9100);
    hud::Icon(24, 5, opt);
    float iw = 0.0f, ih = 0.0f;
    hud::IconSize(1, 14, &iw, &ih);
    // The icon is drawn at scale 0.8, so 0.4 of its size is half of what is seen: 50 wide becomes
    // 40, shifted left by 20.
    hud::IconAt(1, 14, static_cast<float>(static_cast<int>((opt.left + opt.right) / 2.0f - iw * 0.4f)),
                static_cast<float>(static_cast<int>((opt.top + opt.bottom) / 2.0f - ih * 0.4f)), 0.8f);
    // Covers both -1, before any choice, and 0, after a reset.
    const bool bNoTarget = m_nTargetScene < 1;
    if (bNoTarget) {
        hud::Icon(3, 11, opt);
    }
    const char* pszNone = hud::Text(30363);
    const float w = m_pFont->GetWidthFromString(pszNone) * 0.9f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText((opt.left + opt.right) / 2.0f - w / 2.0f, opt.top + 1.0f, pszNone,
                        bNoTarget ? 0xffff0000u : 0xffffffffu, 0.9f);
    m_pFont->EndRenderText();

}
