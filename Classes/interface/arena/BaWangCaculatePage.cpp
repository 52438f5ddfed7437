// Five-against-one tally: the fighters of the round from the script's JSON,
// drawn as a table under the daily score and a countdown that closes the page.
// Its countdown and OK only close it; its leave button leaves the scene, and
// otherwise the server moves the player once the round is over.

#include "interface/arena/BaWangCaculatePage.h"

#include <cstdlib>

#include "data/JsonNumber.h"
#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr uint32_t kTallyText = 0xFFD8CAB4u;
constexpr uint32_t kTallyTitle = 0xFFF3CE9Fu;

// Cut to 32 bits; the unsigned difference taken in Render stays right when the value wraps around.
uint32_t TallyNow() { return static_cast<uint32_t>(vx::time::GetCurTime()); }

// The fighter's number under the key, truncated (0 when it is not a number);
// false when the key is missing.
bool TallyNumber(json_t* pObject, const char* pszKey, int32_t* pOut)
{
    json_t* p = json_object_get(pObject, pszKey);
    if (!p) {
        return false;
    }
    *pOut = jsonnum::ToInt32(p);
    return true;
}

}  // namespace

CBaWangCaculatePage::~CBaWangCaculatePage()
{
    // Gives back the effect that Create made.
    if (m_pTitleFx) {
        m_pTitleFx->release();
        m_pTitleFx = nullptr;
    }
}

bool CBaWangCaculatePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // A repeated Create keeps the effect it already has, so the destructor has just one to
    // release.
    if (!m_pTitleFx) {
        m_pTitleFx = vx::ui::ParticleSystemQuad::create("particles_effect/sidoubiaoti.plist");
    }
    return true;
}

bool CBaWangCaculatePage::InitData(json_t* pList)
{
    // Cleared before any early return, so a failed parse never shows lines of the previous round.
    // The scores below are also set before the list is checked, so they are valid even when it is
    // empty.
    m_vecInfo.clear();
    // The cap is the number language text 185015 holds; the room list counts
    // against 500 instead, and the two can differ.
    m_nScoreCap = static_cast<int32_t>(std::strtol(hud::Text(185015), nullptr, 10));
    CPlayer* pMain = gm::GetMainPlayer();
    const int nToday = pMain ? pMain->GetVarInt("TODAYSCORES") : 0;
    // Clamped to the cap: with a cap of 300, a score of 320 is stored as 300. Render can therefore
    // take equality as "cap reached". Without a main player the score counts as 0.
    m_nTodayScore = nToday < m_nScoreCap ? nToday : m_nScoreCap;
    if (!json_is_array(pList) || json_array_size(pList) == 0) {
        return false;
    }
    CScene* pScene = gm::GetCurrentScene();
    for (size_t i = 0; i < json_array_size(pList); ++i) {
        json_t* pItem = json_array_get(pList, i);
        // An entry without a positive id is skipped and does not fail the parse; the check also
        // keeps the casts to unsigned below from wrapping.
        const int32_t nID = jsonnum::Int(pItem, "id");
        if (nID <= 0) {
            continue;
        }
        CACULATEINFO line;
        line.bMe = pMain && pMain->GetID() == static_cast<uint32_t>(nID);
        CPlayer* pFighter = pScene ? pScene->GetPlayerByID(static_cast<uint32_t>(nID)) : nullptr;
        // A fighter who is no longer in the scene keeps an empty name, but the numbers still get
        // their line.
        if (pFighter) {
            line.strName = pFighter->GetName();
        }
        if (!TallyNumber(pItem, "curkillnum", &line.nKillNum) ||
            !TallyNumber(pItem, "curfightpoint", &line.nFightPoint) || !TallyNumber(pItem, "curScore", &line.nScore)) {
            return false;
        }
        // Added only once all three values are read, so a half-filled line never reaches the
        // table.
        m_vecInfo.push_back(std::move(line));
    }
    // A list whose entries were all skipped also counts as a failure.
    return !m_vecInfo.empty();
}

void CBaWangCaculatePage::Open()
{
    PlayUiSoundEffect(1);
    m_nSecondsLeft = 8;
    // The first second is measured from here, not from the last tick of an earlier showing.
    m_nLastTick = TallyNow();
    // The restart is left to Render, which has the title rectangle needed to place the effect.
    m_bFxReset = true;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal9", m_BackImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal12", m_MeImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal14", m_BadgeImg);
    BeginPopup();
}

void CBaWangCaculatePage::Close() { ShowWindow(false); }

void CBaWangCaculatePage::DrawSeparators(const RECTF& rcColumn)
{
    const RECTF rcTable = hud::Rect(this, 1000);
    const float h = hud::Height(rcColumn);
    const float fMid = (rcTable.left + rcTable.right) / 2.0f;
    // Runs to size() inclusive because n rows need n + 1 lines: six fighters get seven, and an
    // empty table gets one.
    for (size_t i = 0; i <= m_vecInfo.size(); ++i) {
        const float y = rcColumn.bottom - h * static_cast<float>(i);
        // Each line is drawn in two halves whose colours are mirrored, so that the gradient meets
        // symmetrically at the middle of the table.
        const RECTF rcLeft {rcTable.left, fMid, y, y + 1.0f};
        const RECTF rcRight {fMid, rcTable.right, y, y + 1.0f};
        vx::graphics::RenderSolidQuad(&rcLeft, 0xFF201B15u, 0xFF60513Eu, 0xFF201B15u, 0xFF60513Eu);
        vx::graphics::RenderSolidQuad(&rcRight, 0xFF60513Eu, 0xFF201B15u, 0xFF60513Eu, 0xFF201B15u);
    }
}

void CBaWangCaculatePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    const RECTF rcScreen {0.0f, static_cast<float>(vx::graphics::GetDesignWidth()), 0.0f,
                          static_cast<float>(vx::graphics::GetDesignHeight())};
    // Drawn before the dialog's own controls so that the full-screen backdrop lies behind them.
    hud::Frame(0, m_BackImg, rcScreen);
    vx::ui::Dialog::Render();

    const uint32_t dwNow = TallyNow();
    // Takes off one second per tick, however late the frame: a stall of five seconds costs one.
    // From 8 the eighth tick reaches 0, and the ninth closes the page, so 0 is also shown for
    // about a second.
    if (dwNow - m_nLastTick > 1000) {
        if (m_nSecondsLeft < 1) {
            m_nSecondsLeft = 0;
            Close();
        } else {
            --m_nSecondsLeft;
        }
        m_nLastTick = dwNow;
    }

    const RECTF rcName = hud::Rect(this, 2000);
    DrawSeparators(rcName);
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // The countdown has already run at this point, so the page still closes by itself when there
    // is no font.
    if (!pFont) {
        return;
    }
    const RECTF rcTitle = hud::Rect(this, 1001);
    hud::Icon(10, 1, rcTitle);
    char sz[128];
    FormatCut(sz, sizeof(sz), hud::Text(180375), m_nTodayScore, m_nScoreCap);
    pFont->BeginRenderText();
    // Outlined: the title plate is light.
    pFont->RenderText(rcTitle, sz, kTallyTitle, 0xFF000000u, 1.0f, 1.5f);
    pFont->EndRenderText();

    const RECTF rcTable = hud::Rect(this, 1000);
    const float h = hud::Height(rcName);
    const float fFont = static_cast<float>(pFont->GetFontSize());
    // columns, texts and values are matched by index: kills, fight points, score. A change of
    // order must be made in all three.
    const unsigned int columns[3] = {2001, 2002, 2003};
    const int texts[3] = {180376, 180377, 180378};
    for (size_t i = 0; i < m_vecInfo.size(); ++i) {
        const CACULATEINFO& line = m_vecInfo[i];
        const float dy = h * static_cast<float>(i);
        // Rows are placed by taking i row heights off the first row, so only that row exists in
        // the layout. With h 40 and a font of 20, the third row has dy 80 and its text starts 10
        // into the row.
        const float y = rcName.top - dy + (h - fFont) / 2.0f;
        pFont->BeginRenderText();
        pFont->RenderText(rcName.left, y, line.strName.c_str(), kTallyText, 1.0f);
        const int32_t values[3] = {line.nKillNum, line.nFightPoint, line.nScore};
        for (int c = 0; c < 3; ++c) {
            FormatCut(sz, sizeof(sz), hud::Text(texts[c]), values[c]);
            pFont->RenderText(hud::Rect(this, columns[c]).left, y, sz, kTallyText, 1.0f);
        }
        pFont->EndRenderText();
        // The band and the badge belong to the player's own line only.
        if (!line.bMe) {
            continue;
        }
        const RECTF rcBand {rcTable.left, rcTable.right, rcName.top - dy, rcName.bottom - dy};
        hud::Frame(0, m_MeImg, rcBand);
        if (m_nTodayScore >= m_nScoreCap) {
            const char* pszBadge = hud::Text(180581);
            // The badge text is drawn at 0.8 scale with 10 of padding on each side: a text 100
            // wide gives 100 * 0.8 + 20 = 100.
            const float w = pFont->GetWidthFromString(pszBadge) * 0.8f + 20.0f;
            const float yMid = (rcBand.top + rcBand.bottom) / 2.0f;
            // Starts 30 inside the table's right edge, so a badge wider than that sticks out past
            // the table.
            const float x = rcTable.right - 30.0f;
            hud::Frame(0, m_BadgeImg, RECTF {x, x + w, yMid - 16.0f, yMid + 16.0f});
            pFont->BeginRenderText();
            // 0.4 of the font size is half the scaled height, which centres the text: a font of 20
            // is drawn 16 high and starts 8 before the middle.
            pFont->RenderText(x + 10.0f, yMid - fFont * 0.4f, pszBadge, 0xFFD47C25u, 0.8f);
            pFont->EndRenderText();
        }
    }

    FormatCut(sz, sizeof(sz), hud::Text(180379), m_nSecondsLeft);
    pFont->BeginRenderText();
    pFont->RenderText(hud::Rect(this, 3000), sz, kTallyTitle, 1.0f);
    pFont->EndRenderText();

    if (m_pTitleFx) {
        // Done once per opening; resetting on each frame would keep the effect at its beginning.
        if (m_bFxReset) {
            m_pTitleFx->resetSystem();
            m_pTitleFx->setPosition(kmVec2 {(rcTitle.left + rcTitle.right) / 2.0f,
                                            (rcTitle.top + rcTitle.bottom) / 2.0f - 15.0f});
            m_bFxReset = false;
        }
        // The elapsed time is scaled by 0.001 to give the effect seconds: 16 becomes 0.016.
        m_pTitleFx->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        m_pTitleFx->draw();
    }
}

void CBaWangCaculatePage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto clicked = [this](unsigned int nID) {
        // A missing control, or one that is not a button, gives null here and counts as not
        // clicked.
        auto* b = dynamic_cast<vx::ui::Button*>(GetControl(nID));
        return b && b->TestClick();
    };
    // Control 3000 is also where Render writes the countdown, so the remaining seconds appear on
    // the button that closes the page.
    if (clicked(3000)) {
        Close();
    } else if (clicked(3001)) {
        Close();
        ReturnToMainLoopGame();
    }
}
