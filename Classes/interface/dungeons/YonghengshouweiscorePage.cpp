// The eternal guard score table: rows from the scene-calculate JSON, the
// own-damage title line, dividers, the title particles and the countdown.

#include "interface/dungeons/YonghengshouweiscorePage.h"

#include <cmath>
#include <cstdio>

#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "km/km.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// A JSON number as a whole value; false for anything but a number.
bool Number(json_t* pValue, double* pOut)
{
    // The jansson test is also false for a null pointer, so a missing key fails like a wrong type.
    // On failure the output keeps its old value, and callers must not read it.
    if (!json_is_number(pValue)) {
        return false;
    }
    *pOut = json_number_value(pValue);
    return true;
}

// The value grouped by thousands; below 1 as 0.
std::string Grouped(double d)
{
    int n = 0;
    // Clamping comes before the cast because converting a double outside the int range is
    // undefined. 0.7 gives 0, 1234.9 gives 1234 and 3000000000 gives 2147483647.
    if (d >= 1.0) {
        n = d >= 2147483647.0 ? 2147483647 : static_cast<int>(d);
    }
    std::string out;
    gm::ChangeNum2Simple(n, out, true);
    return out;
}

std::string FormattedText(int nID, const std::string& strValue)
{
    char sz[256];
    FormatCut(sz, sizeof(sz), hud::Text(nID), strValue.c_str());
    return sz;
}

}  // namespace

CYonghengshouweiscorePage::~CYonghengshouweiscorePage()
{
    // Open creates the particle system once and reuses it on later openings, so this is the one
    // place that releases it.
    if (m_pTitleParticle) {
        m_pTitleParticle->release();
        m_pTitleParticle = nullptr;
    }
}

bool CYonghengshouweiscorePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    return true;
}

void CYonghengshouweiscorePage::Open(unsigned int nSeconds)
{
    PlayUiSoundEffect(1);
    // Seconds become milliseconds on the clock that Render reads. The sum may wrap around the
    // 32-bit range, which Render's signed comparison allows for.
    m_dwEndTime = vx::time::GetCurTime() + nSeconds * 1000u;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal9", m_wStatic9);
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wStatic);
    // A second opening restarts the existing system instead of creating another, which would lose
    // the pointer to the first.
    if (m_pTitleParticle) {
        m_pTitleParticle->resetSystem();
    } else {
        m_pTitleParticle = vx::ui::ParticleSystemQuad::create("particles_effect/sidoubiaoti.plist");
    }
    if (m_pTitleParticle) {
        const RECTF rc = hud::Rect(this, 1002);
        m_pTitleParticle->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
    }
    BeginPopup();
}

void CYonghengshouweiscorePage::Close()
{
    ShowWindow(false);
}

// Texts are formatted once here and stored, so Render needs neither the JSON nor the player
// pointers, and a player who leaves later keeps the row.
int CYonghengshouweiscorePage::InitData(json_t* pRoot)
{
    m_vRows.clear();
    if (!pRoot) {
        return 0;
    }
    json_t* pList = json_object_get(pRoot, "huntbeast");
    CScene* pScene = GetCurrentScene();
    CPlayer* pMain = GetMainPlayer();
    const size_t nCount = json_is_array(pList) ? json_array_size(pList) : 0;
    for (size_t i = 0; i < nCount; ++i) {
        json_t* pItem = json_array_get(pList, i);
        double dID = 0.0;
        // The range test makes the cast to a 32-bit ID well defined. Writing it as not at least 1
        // also rejects a value that compares false with everything.
        if (!json_is_object(pItem) || !Number(json_object_get(pItem, "playerid"), &dID) || !(dID >= 1.0) ||
            dID > 4294967295.0) {
            continue;
        }
        CPlayer* pPlayer = pScene ? pScene->FindMonsterById(static_cast<uint32_t>(dID)) : nullptr;
        // An ID no longer found in the scene gives no row, since the name comes from the live
        // object.
        if (!pPlayer) {
            continue;
        }
        // A missing count ends the fill; a count of another type skips only its row.
        json_t* pKill = json_object_get(pItem, "killnum");
        json_t* pDps = json_object_get(pItem, "dps");
        // Rows added before this point stay in m_vRows and will be drawn, so a result of 0 does
        // not mean that the table is empty.
        if (!pKill || !pDps) {
            return 0;
        }
        double dKill = 0.0, dDps = 0.0;
        if (!Number(pKill, &dKill) || !Number(pDps, &dDps)) {
            continue;
        }
        CACULATEINFO row;
        row.strName = pPlayer->GetName();
        row.strKill = FormattedText(30638, Grouped(dKill));
        row.strDamage = FormattedText(30637, Grouped(dDps));
        // The role is recognised by pointer. A missing main player matches no row, because pPlayer
        // is known to be non-null here.
        if (pPlayer == pMain) {
            row.bMine = true;
            m_strOwnDamage = FormattedText(30636, Grouped(dDps));
        }
        m_vRows.push_back(std::move(row));
    }
    return m_vRows.empty() ? 0 : 1;
}

void CYonghengshouweiscorePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // The signed difference survives the clock wrapping: with an end of 4294967290 and a clock of
    // 5 it is 11, so the time is up. A plain comparison would keep the page open.
    if (static_cast<int32_t>(dwNow - m_dwEndTime) >= 0) {
        Close();
        return;
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    hud::Frame(0, m_wStatic9, RECTF{0.0f, fW, 0.0f, fH});
    vx::ui::Dialog::Render();
    hud::Icon(10, 1, hud::Rect(this, 1001));
    const RECTF rcRow = hud::Rect(this, 3000);
    const float h = hud::Height(rcRow);
    const float fHalf = hud::Width(rcRow) / 2.0f;
    m_nDividers = 0;
    // One line more than there are rows, so the table is closed at both ends. With 3 rows of
    // height 40 and a bottom of 300 the lines lie at 300, 260, 220 and 180.
    for (size_t i = 0; i <= m_vRows.size(); ++i) {
        const float y = rcRow.bottom - h * static_cast<float>(i);
        const RECTF left = {rcRow.left, rcRow.left + fHalf, y, y + 1.0f};
        const RECTF right = {rcRow.left + fHalf, rcRow.right, y, y + 1.0f};
        // The line is two quads with mirrored colours, so the two halves match where they meet in
        // the middle.
        vx::graphics::RenderSolidQuad(&left, 0xFF201B15u, 0xFF60513Eu, 0xFF201B15u, 0xFF60513Eu);
        vx::graphics::RenderSolidQuad(&right, 0xFF60513Eu, 0xFF201B15u, 0xFF60513Eu, 0xFF201B15u);
        ++m_nDividers;
    }
    if (m_pTitleParticle) {
        const RECTF rc = hud::Rect(this, 1002);
        m_pTitleParticle->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
        // The elapsed time is in milliseconds, while the particle update takes seconds.
        m_pTitleParticle->update(static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f);
        m_pTitleParticle->draw();
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    const float fFont = static_cast<float>(pFont->GetFontSize());
    const RECTF rcTitle = hud::Rect(this, 1001);
    pFont->BeginRenderText();
    // The font reports widths at scale 1, so the width is multiplied by the same 1.5 the text is
    // drawn with. A width of 200 counts as 300 and starts 50 into a title 400 wide.
    const float fOwnW = pFont->GetWidthFromString(m_strOwnDamage.c_str()) * 1.5f;
    pFont->RenderText(rcTitle.left + (hud::Width(rcTitle) - fOwnW) / 2.0f,
                      rcTitle.top + (hud::Height(rcTitle) - fFont * 1.5f) / 2.0f, m_strOwnDamage.c_str(), 0xFFF3CE9Fu,
                      1.5f);
    pFont->EndRenderText();
    const RECTF rcName = hud::Rect(this, 2000);
    const RECTF rcKill = hud::Rect(this, 2001);
    const RECTF rcDamage = hud::Rect(this, 2002);
    const uint32_t dwPulse = m_colorAnim.Calculate(dwNow);
    for (size_t j = 0; j < m_vRows.size(); ++j) {
        const CACULATEINFO& row = m_vRows[j];
        // Rows share the three column rectangles and are only shifted by whole row heights, in
        // step with the dividers above.
        const float dy = -h * static_cast<float>(j);
        // The highlight reaches from the name column to the damage column with 10 to spare on each
        // side, and is drawn before the row's text so that it lies behind it.
        if (row.bMine) {
            const RECTF rc = {rcName.left - 10.0f, rcDamage.right + 10.0f, rcName.top + dy, rcName.bottom + dy};
            hud::Frame(3, m_wStatic, rc, dwPulse);
        }
        pFont->BeginRenderText();
        const std::string* texts[3] = {&row.strName, &row.strKill, &row.strDamage};
        const RECTF* rects[3] = {&rcName, &rcKill, &rcDamage};
        for (int k = 0; k < 3; ++k) {
            pFont->RenderText(rects[k]->left, rects[k]->top + dy + (hud::Height(*rects[k]) - fFont) / 2.0f,
                              texts[k]->c_str(), 0xFFD8CAB4u, 1.0f);
        }
        pFont->EndRenderText();
    }
    char sz[256];
    // The early return above guarantees that the end is still ahead, so the unsigned subtraction
    // cannot wrap. Whole seconds are cut, not rounded: 2999 ms shows 2 and the last second shows
    // 0.
    FormatCut(sz, sizeof(sz), hud::Text(30639), static_cast<int>((m_dwEndTime - dwNow) / 1000u));
    const RECTF rcCount = hud::Rect(this, 4000);
    const float fCountW = pFont->GetWidthFromString(sz);
    pFont->BeginRenderText();
    pFont->RenderText(rcCount.left + (hud::Width(rcCount) - fCountW) / 2.0f,
                      rcCount.top + (hud::Height(rcCount) - fFont) / 2.0f, sz, 0xFFF3CE9Fu, 1.0f);
    pFont->EndRenderText();
}
