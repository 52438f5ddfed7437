// The limited hunt's result tally.

#include "interface/dungeons/LimitKillOver.h"

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "km/km.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "utility/FormatCut.h"
#include "utility/HeldInt.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

// Tallies a hunt against four kill targets taken one after another, plus a bonus for keys, and
// shows the result for a limited time. Open stores the counts, has Init turn them into ready-made
// text lines and pops the dialog up; Render only draws those lines, so changed counts need another
// Init. Render also watches the deadline and calls Close, just as HandleInput does for the button.
// Close hides the page and tells the main player that the hunt is over.
CLimitKillOver::~CLimitKillOver()
{
    m_vecLines.clear();
    if (m_pParticle) {
        m_pParticle->release();
        m_pParticle = nullptr;
    }
}

bool CLimitKillOver::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_vecLines.reserve(5);
    return true;
}

void CLimitKillOver::Open(int nRow, int nKills, int nKeys)
{
    PlayUiSoundEffect(1);
    // The deadline is in milliseconds. Render compares the clock with it on each frame and shows
    // the whole seconds left on the button.
    m_dwCloseTime = vx::time::GetCurTime() + 10000u;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal9", m_wFrame);
    // The effect is created once and then only restarted on later openings; the destructor
    // releases it.
    if (m_pParticle) {
        m_pParticle->resetSystem();
    } else {
        m_pParticle = vx::ui::ParticleSystemQuad::create("particles_effect/sidoubiaoti.plist");
    }
    if (m_pParticle) {
        const RECTF rc = hud::Rect(this, 1002);
        m_pParticle->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
    }
    m_nRow = nRow;
    m_nKills = nKills;
    m_nKeys = nKeys;
    Init();
    BeginPopup();
}

void CLimitKillOver::Init()
{
    // The page can be opened again, so the lines of the previous hunt have to go first.
    m_vecLines.clear();
    const zConfigTable* pTable = GetLimitKillGold();
    // A row the table lacks would read every target as 0 and mark them all
    // reached: such a tally reaches nothing instead.
    const bool bRow = pTable && pTable->row(static_cast<uint32_t>(m_nRow)) == 1;
    if (!bRow) {
        vx::console::OutputEx(12, "LimitKillOver: no reward row %d\n", m_nRow);
    }
    static const char* const kTasks[4] = {"task1", "task2", "task3", "task4"};
    static const char* const kBonuses[4] = {"expadd1", "expadd2", "expadd3", "expadd4"};
    // The kills and keys come from the server: the tally is taken in 64 bits.
    int64_t nRemaining = m_nKills;
    int64_t nTotal = 0;
    char sz[256];
    // Each target uses up its share of the kills before the next one is looked at. With targets
    // 10, 20, 30, 40 and 35 kills, nRemaining runs 35, 25, 5, -25: the lines show 10, 20, 5 and 0
    // kills, and only the first two bonuses are added.
    for (int i = 0; i < 4; ++i) {
        const int t = bRow ? pTable->cellToInt32(static_cast<uint32_t>(m_nRow), kTasks[i]) : 0;
        const int b = bRow ? pTable->cellToInt32(static_cast<uint32_t>(m_nRow), kBonuses[i]) : 0;
        CACULATEINFO line;
        line.nNameID = 40085 + i;
        // Held between 0 and t, so the cast to int cannot lose anything.
        const int nShown = nRemaining < 0 ? 0 : (nRemaining > t ? t : static_cast<int>(nRemaining));
        FormatCut(sz, sizeof(sz), hud::Text(40093), nShown, t);
        line.strProgress = sz;
        FormatCut(sz, sizeof(sz), hud::Text(40094), b);
        line.strBonus = sz;
        if (bRow && nRemaining >= t) {
            line.bReached = true;
            nTotal += b;
        }
        // Taken off even when the target was missed. That leaves a negative rest, so no later
        // target of zero or more can count as reached.
        nRemaining -= t;
        m_vecLines.push_back(line);
    }
    CACULATEINFO keys;
    keys.nNameID = 40089;
    FormatCut(sz, sizeof(sz), hud::Text(40098), m_nKeys, 0);
    keys.strProgress = sz;
    const int nKeyBonus = bRow ? pTable->cellToInt32(static_cast<uint32_t>(m_nRow), "keyexpadd") : 0;
    // The product is formed in 64 bits before it becomes an int again: 3 keys at 50 each show 150.
    FormatCut(sz, sizeof(sz), hud::Text(40094), HeldInt32(static_cast<int64_t>(nKeyBonus) * m_nKeys));
    keys.strBonus = sz;
    m_vecLines.push_back(keys);
    // Holds the bonuses of the reached targets; the key bonus stands on its own line.
    m_nTotal = HeldInt32(nTotal);
}

void CLimitKillOver::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* pButton = dynamic_cast<vx::ui::Button*>(GetControl(4000));
    if (pButton && pButton->TestClick()) {
        Close();
    }
}

void CLimitKillOver::Close()
{
    ShowWindow(false);
    CPlayer* pMain = gm::GetMainPlayer();
    CScene* pScene = gm::GetCurrentScene();
    if (pMain) {
        // The timeout and the button both come through here. Without a current scene the ID passed
        // is 0.
        pMain->OverHuntbeast(pScene ? pScene->GetSceneID() : 0);
    }
}

void CLimitKillOver::Render()
{
    if (!IsVisible()) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // Past this check dwNow is at most the deadline, so the unsigned subtraction for the countdown
    // below cannot wrap.
    if (dwNow > m_dwCloseTime) {
        Close();
        return;
    }
    const RECTF rcDesign {0.0f, static_cast<float>(vx::graphics::GetDesignWidth()), 0.0f,
                          static_cast<float>(vx::graphics::GetDesignHeight())};
    hud::Frame(0, m_wFrame, rcDesign);
    vx::ui::Dialog::Render();
    const RECTF rcHead = hud::Rect(this, 1001);
    hud::Icon(10, 1, rcHead);

    const RECTF rcLine = hud::Rect(this, 2000);
    const float p = hud::Height(rcLine);
    const float fHalf = hud::Width(rcLine) / 2.0f;
    const size_t n = m_vecLines.size();
    // Rows are stacked upwards from control 2000, one control height p apart. The loop includes n
    // because n rows need n + 1 rules: with bottom 300 and p 30, five rows get rules from 300 up
    // to 150.
    for (size_t i = 0; i <= n; ++i) {
        const float y = rcLine.bottom - static_cast<float>(i) * p;
        // Two halves, because the colour runs from dark at the outer end to lighter in the middle
        // and back.
        const RECTF left {rcLine.left, rcLine.left + fHalf, y, y + 1.0f};
        const RECTF right {rcLine.left + fHalf, rcLine.right, y, y + 1.0f};
        vx::graphics::RenderSolidQuad(&left, 0xFF201B15u, 0xFF60513Eu, 0xFF201B15u, 0xFF60513Eu);
        vx::graphics::RenderSolidQuad(&right, 0xFF60513Eu, 0xFF201B15u, 0xFF60513Eu, 0xFF201B15u);
    }
    if (m_pParticle) {
        const RECTF rc = hud::Rect(this, 1002);
        m_pParticle->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
        m_pParticle->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        m_pParticle->draw();
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Without the font the countdown is not refreshed either, but the deadline check above still
    // closes the page.
    if (!pFont) {
        return;
    }
    char sz[256];
    const float fSize = static_cast<float>(pFont->GetFontSize());
    pFont->BeginRenderText();
    {
        FormatCut(sz, sizeof(sz), hud::Text(40090), m_nTotal);
        const float w = pFont->GetWidthFromString(hud::Text(40090)) * 1.5f;
        pFont->RenderTextEx(rcHead.left + (hud::Width(rcHead) - w) / 2.0f,
                            rcHead.top + (hud::Height(rcHead) - fSize * 1.5f) / 2.0f, sz, 0xFFF3CE9Fu, 1.5f);
    }
    const unsigned int columns[3] = {2000, 2001, 2002};
    for (size_t j = 0; j < n; ++j) {
        const CACULATEINFO& line = m_vecLines[j];
        const char* texts[3] = {hud::Text(line.nNameID), line.strBonus.c_str(), line.strProgress.c_str()};
        for (int c = 0; c < 3; ++c) {
            const RECTF rc = hud::Rect(this, columns[c]);
            const float y = rc.top + (hud::Height(rc) - fSize) / 2.0f - static_cast<float>(j) * p;
            pFont->RenderTextEx(rc.left, y, texts[c], 0xFFD8CAB4u, 1.0f);
        }
        // Only the four kill targets can be reached or missed; the fifth line, the keys, has no
        // such mark.
        if (j < 4) {
            const RECTF rc = hud::Rect(this, 2003);
            const float y = rc.top + (hud::Height(rc) - fSize) / 2.0f - static_cast<float>(j) * p;
            pFont->RenderTextEx(rc.left, y, hud::Text(line.bReached ? 40083 : 40092), 0xFFD8CAB4u, 1.0f);
        }
    }
    {
        FormatCut(sz, sizeof(sz), hud::Text(40084), m_nKills);
        const RECTF rc = hud::Rect(this, 3001);
        const float w = pFont->GetRichTextWidth(sz) * 0.9f;
        pFont->RenderTextEx(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top + (hud::Height(rc) - fSize * 0.9f) / 2.0f, sz,
                            0xFFF3CE9Fu, 0.9f);
    }
    pFont->EndRenderText();
    FormatCut(sz, sizeof(sz), hud::Text(40091), static_cast<int>((m_dwCloseTime - dwNow) / 1000u));
    hud::SetText(GetControl(4000), sz);
}
