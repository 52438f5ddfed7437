/*
 * Draws a ranking board and animates the rows that changed. Refresh compares the names in the map
 * with the entries on show, marks the rows that differ and rebuilds the entries. Render paints
 * bars, badges and texts first and then moves each marked row one step, so a step shows on the
 * next frame. The flip advances per frame, through StepRow, while the glow that follows runs on
 * the clock. Create must come first, since the other steps work on the rectangles it stores.
 */
#include "interface/arena/FightRankPage.h"

#include <algorithm>

#include "interface/hud/HudDraw.h"
#include "vxFormat/vxFormat.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

bool CFightRankPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, false);
    for (int i = 0; i < kRows; ++i) {
        m_pRowCtrl[i] = GetControl(1000 + static_cast<unsigned int>(i));
        const RECTF rc = hud::Rect(m_pRowCtrl[i]);
        m_nGlowAlpha[i] = 0;
        m_Rows[i] = Row();
        m_Rows[i].rcBar = rc;
        m_rcBadge[i].left = rc.left + 20.0f;
        m_rcBadge[i].right = m_rcBadge[i].left + 14.0f;
        m_rcBadge[i].top = rc.top + 5.0f;
        m_rcBadge[i].bottom = m_rcBadge[i].top + 18.0f;
    }
    return bLoaded;
}

void CFightRankPage::Refresh()
{
    // The comparison below needs the old entries, so they are cleared only after the rows have
    // been marked.
    for (Row& r : m_Rows) {
        r.nState = 0;
        r.nPhaseStart = 0;
        r.bActive = false;
    }
    int i = 0;
    for (auto it = m_mapRank.begin(); it != m_mapRank.end() && i < kRows; ++it, ++i) {
        if (static_cast<size_t>(i) >= m_vecNews.size() || m_vecNews[static_cast<size_t>(i)].strName != it->second) {
            m_Rows[i].bActive = true;
        }
    }
    m_vecNews.clear();
    i = 0;
    for (auto it = m_mapRank.begin(); it != m_mapRank.end() && i < kRows; ++it, ++i) {
        m_vecNews.push_back(_RANK_NEWS_{it->first, it->second});
    }
}

void CFightRankPage::Open()
{
    Refresh();
    ShowWindow(true);
    vx::ui::Manager::GetInstance()->ActiveDialog(this);
    for (int i = 0; i < kRows; ++i) {
        m_vecNews.push_back(_RANK_NEWS_{4222, hud::Text(10000 + i)});
    }
}

void CFightRankPage::Close()
{
    ShowWindow(false);
}

// States 0 and 2 close the bar, 1 and 3 open it, and 4 and 5 are the glows. Each call moves both
// edges by 1, so a bar 30 high closes in 15 calls.
void CFightRankPage::StepRow(int i)
{
    Row& r = m_Rows[i];
    const float fFull = hud::Height(hud::Rect(m_pRowCtrl[i]));
    const bool bClosing = r.nState == 0 || r.nState == 2;
    if (bClosing) {
        r.rcBar.top += 1.0f;
        r.rcBar.bottom -= 1.0f;
        if (hud::Height(r.rcBar) <= 0.0f) {
            ++r.nState;
        }
    } else {
        r.rcBar.top -= 1.0f;
        r.rcBar.bottom += 1.0f;
        if (hud::Height(r.rcBar) >= fFull) {
            ++r.nState;
            if (r.nState == 4) {
                r.nPhaseStart = static_cast<int32_t>(vx::time::GetCurTime());
            }
        }
    }
    if (fFull > 0.0f) {
        // The texts shrink with the bar: a full height of 40 and a current height of 20 give a
        // scale of 0.5, and 0.8 is the ceiling.
        m_fTextScale = std::min(0.8f, hud::Height(r.rcBar) / fFull);
    }
}

void CFightRankPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    for (int i = 0; i < kRows; ++i) {
        // The picture changes when the bar has closed to nothing, at the steps 0 to 1 and 2 to 3,
        // so the swap is not seen.
        const bool bBack = m_Rows[i].nState == 1 || m_Rows[i].nState == 2;
        hud::Icon(3, bBack ? 16 : 15, m_Rows[i].rcBar);
    }
    for (int i = 0; i < kRows; ++i) {
        hud::Icon(5, static_cast<unsigned int>(4 + i), m_rcBadge[i]);
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (pFont) {
        char sz[16];
        const float fSize = static_cast<float>(pFont->GetFontSize()) * m_fTextScale;
        pFont->BeginRenderText();
        // Only the five rows are drawn, however many entries there are.
        for (int i = 0; i < kRows && static_cast<size_t>(i) < m_vecNews.size(); ++i) {
            if (m_Rows[i].nState == 1 || m_Rows[i].nState == 2) {
                continue;
            }
            const RECTF rc = hud::Rect(m_pRowCtrl[i]);
            const float y = (rc.top + rc.bottom - fSize) / 2.0f + 5.0f;
            const _RANK_NEWS_& e = m_vecNews[static_cast<size_t>(i)];
            pFont->RenderText(rc.left + 50.0f, y, e.strName.c_str(), 0xFFD8CAB4, m_fTextScale);
            vx::format::Format(sz, sizeof(sz), "%d", e.nValue);
            pFont->RenderText(rc.left + hud::Width(rc) * 0.75f, y, sz, 0xFFD8CAB4, m_fTextScale);
        }
        pFont->EndRenderText();
    }
    const int32_t now = static_cast<int32_t>(vx::time::GetCurTime());
    for (int i = 0; i < kRows; ++i) {
        Row& r = m_Rows[i];
        if (!r.bActive) {
            continue;
        }
        if (r.nState < 4) {
            StepRow(i);
            continue;
        }
        // Each glow brightens from 30 to 500 ms and then fades, by 10 a frame. Past 1000 ms state
        // 4 restarts the clock as state 5, and state 5 ends the animation.
        const int32_t t = now - r.nPhaseStart;
        if (t <= 500) {
            if (t >= 30) {
                m_nGlowAlpha[i] = std::min(255, m_nGlowAlpha[i] + 10);
            }
        } else {
            m_nGlowAlpha[i] = std::max(0, m_nGlowAlpha[i] - 10);
        }
        hud::Icon(3, 17, r.rcBar, (static_cast<uint32_t>(m_nGlowAlpha[i]) << 24) | 0xFFFFFF);
        if (t > 1000) {
            if (r.nState == 4) {
                r.nState = 5;
                r.nPhaseStart = now;
            } else {
                m_nGlowAlpha[i] = 0;
                r.nState = 0;
                r.bActive = false;
                // The rows after it step on the next frame.
                break;
            }
        }
    }
}
