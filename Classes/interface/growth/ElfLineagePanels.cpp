// Spirit lineage page: the spirit card (left panel 1) with its experience
// bar and effects, the model, and the details (left panel 2).

#include <algorithm>
#include <cstdio>

#include <GLES2/gl2.h>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/growth/ElfLineageMainPage.h"
#include "interface/hud/HudDraw.h"
#include "km/GL/matrix.h"
#include "km/km.h"
#include "scene/Effect.h"
#include "scene/Player.h"
#include "scene/Spirit.h"
#include "utility/FormatCut.h"
#include "utility/HeldInt.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Colours in these panels are 32-bit values with the alpha in the top byte, so 0xFF at the front
// means fully opaque. Fades build the same layout by shifting an alpha of 0 to 255 left by 24
// bits.
constexpr uint32_t kLabel = 0xFFD47C25u;
constexpr uint32_t kTitle = 0xFFF3CE9Fu;

// The elapsed time is used as milliseconds: callers multiply it by 0.001 before passing it to a
// particle system's update, and RenderAttributeEffects divides it by 1000.
float Frame() { return static_cast<float>(vx::time::GetTimeElapse()); }

// A system that has stopped emitting can still have live particles, so both tests are needed to
// let the last ones fade out. A null system counts as ended.
bool Ended(vx::ui::ParticleSystemQuad* p) { return !p || (!p->isActive() && p->getParticleCount() == 0); }

}  // namespace

// ---- Small pieces ----

void CElfLineageMainPage::DrawStars(float x, float y, int nFilled)
{
    // The empty star, icon 200, is measured once and its width sets the step for filled and empty
    // stars alike. With a width of 20 the fourth star starts at x + 66. SetSkillSeqAnim repeats
    // this spacing to find a star, so the two must change together. A count above 5 fills the row
    // and a count of 0 or less leaves it empty.
    float w = 0.0f, h = 0.0f;
    hud::IconSize(0, 200, &w, &h);
    for (int i = 0; i < 5; ++i) {
        hud::IconAt(0, i < nFilled ? 43u : 200u, x + (w + 2.0f) * static_cast<float>(i), y);
    }
}

// Turns a number into icon ids, one per decimal digit, and returns how many were written. With
// nValue 42 and nBase 50 it writes 54 and 52 and returns 2. Negative values are treated as 0, so
// no minus sign reaches the subtraction of '0'. Digits beyond nMax are dropped and no end marker
// is written, so the caller must use the returned count.
int CElfLineageMainPage::DigitIcons(int nValue, unsigned int nBase, unsigned int* pOut, int nMax)
{
    char sz[16];
    std::snprintf(sz, sizeof(sz), "%d", std::max(0, nValue));
    int n = 0;
    for (const char* c = sz; *c && n < nMax; ++c) {
        pOut[n++] = nBase + static_cast<unsigned>(*c - '0');
    }
    return n;
}

bool CElfLineageMainPage::SlotLocked(int nSlot) const
{
    CSpirit* r = Record();
    // Slot i opens at stage i + 2. At stage 3 the limit is 1, so slots 0 and 1 are open and slots
    // 2 and 3 are locked. Without a record the stage counts as 0, the limit is -2 and the four
    // slots are locked. Widening to 64 bits keeps the subtraction from overflowing.
    return nSlot > static_cast<int64_t>(r ? r->GetCurrentStage() : 0) - 2;
}

void CElfLineageMainPage::DrawDigits(float x, float y, int nValue, unsigned int nBase, float fMidY)
{
    // Twelve entries are enough, because a non-negative int has at most ten digits.
    unsigned int icons[12];
    const int n = DigitIcons(nValue, nBase, icons, 12);
    for (int i = 0; i < n; ++i) {
        float w = 0.0f, h = 0.0f;
        hud::IconSize(5, icons[i], &w, &h);
        // A positive fMidY centres each digit on that line by its own height and y is ignored.
        // Otherwise y is used as given. The pen moves by the width of the digit just drawn, so
        // digits of unequal width still sit side by side.
        hud::IconAt(5, icons[i], x, fMidY > 0.0f ? fMidY - h / 2.0f : y);
        x += w;
    }
}

int CElfLineageMainPage::LevelsToGo() const
{
    // The cap and the level are the server's: their difference is taken in 64 bits.
    const int nCap = m_spirit.nStageCap, nLevel = m_spirit.nLevel, nStage = m_spirit.nStage;
    if (nCap == nLevel && nStage != 0 && nCap % 10 + 1 == nStage) {
        return nCap;
    }
    // A cap of 30 at level 27 gives 3. The result is negative when the level is above the cap, so
    // ElfDetailed raises it to 0 before splitting it into digits.
    return HeldInt32(static_cast<int64_t>(nCap) - nLevel);
}

// ---- Left panel 1 ----

void CElfLineageMainPage::ElfAttribute()
{
    // This runs as a drawing pass but also moves state on: DrawExpBar steps the shown level and
    // attributes, and the end of the method advances the effect state. The record may be null, and
    // then the stage, the level and the attributes are drawn as 0.
    CSpirit* r = Record();
    const zConfigTable* pBase = GetSpiritbaseTable();
    const uint32_t id = static_cast<uint32_t>(m_spirit.nSpiritID);
    // The name goes through a "%s" format so that a percent sign inside the text is not read as a
    // format code.
    FormatCut(m_szText, sizeof(m_szText), "%s", hud::Text(pBase ? pBase->cellToInt32(id, "ORIGNAMEID") : 0));
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 1011), m_szText, kTitle, 0xFF000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 2000), m_wStatic8, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 2003), m_wStatic6, false, 0xFFFFFFFFu);
    // These four boxes lie behind the skill names. The slot code further down addresses the same
    // rects as 2024 plus the slot number.
    for (unsigned int nID = 2024; nID <= 2027; ++nID) {
        vx::ui::Static::DrawImage(hud::Rect(this, nID), m_wStatic8, false, 0xFFFFFFFFu);
    }
    vx::ui::Static::DrawImageEnd();
    const RECTF stars = hud::Rect(this, 2001);
    DrawStars(stars.left, stars.top, r ? r->GetCurrentStage() : 0);
    const RECTF power = hud::Rect(this, 2002);
    const float fMid = (power.top + power.bottom) / 2.0f;
    m_pFont->BeginRenderText();
    // The figures come from m_shown, which DrawExpBar raises level by level, so they keep pace
    // with the bar instead of jumping to the record's values.
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10986), r ? m_shown.nPower : 0);
    // The power, label and attribute lines are outlined: their colours stand on the mid slate panel.
    m_pFont->RenderText(power.left, fMid, m_szText, 0xFFD835D6u, 0xFF000000u, 1.0f, 1.0f);
    m_pFont->RenderText(hud::Rect(this, 2003), hud::Text(10985), kLabel, 0xFF000000u, 1.0f, 1.0f);
    // The order must match both the text ids 10987 to 10990 and the rects 2004 to 2007, since one
    // index selects all three.
    const int values[4] = {m_shown.nAttack, m_shown.nDefense, m_shown.nHP, m_shown.nMP};
    for (int i = 0; i < 4; ++i) {
        const RECTF rc = hud::Rect(this, 2004u + static_cast<unsigned>(i));
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10987 + i), r ? values[i] : 0);
        m_pFont->RenderText(rc.left, (rc.top + rc.bottom) / 2.0f, m_szText, 0xFFFF5400u, 0xFF000000u, 1.0f, 1.0f);
    }
    m_pFont->EndRenderText();
    // Details button (tab 1).
    const RECTF details = hud::Rect(this, 2008);
    vx::ui::Button::DrawImageBegin(0);
    vx::ui::Button::DrawImage(m_nPressedTab == 1 ? hud::Grow(details, 5.0f) : details, m_wButton,
                              m_nPressedTab == 1 ? vx::ui::Button::BTN_PUSHED : vx::ui::Button::BTN_NORMAL, false,
                              0xFFFFFFFFu);
    vx::ui::Button::DrawImageEnd();
    m_pFont->BeginRenderText();
    m_pFont->RenderText(details, hud::Text(10998), 0xFFFFAC53u, 0xFF000000u, 1.0f, 0.9f);
    m_pFont->RenderText(hud::Rect(this, 2010), hud::Text(10991), kLabel, 0xFF000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    hud::Icon(0, 98, hud::Rect(this, 2012));
    // Feed/advance icon (tab 0) with the advance glow.
    const bool bAdvance = NeedsAdvance();
    const RECTF tab = hud::Rect(this, 2013);
    hud::Icon(5, bAdvance ? 39 : 38, m_nPressedTab == 0 ? hud::Grow(tab, 5.0f) : tab);
    // The glow's clock moves only while an advance is due. Its update takes seconds, hence the
    // factor 0.001.
    if (bAdvance && m_pAdvanceGlow) {
        m_pAdvanceGlow->update(Frame() * 0.001f);
        m_pAdvanceGlow->draw();
    }
    hud::Icon(3, 12, hud::Rect(this, 2014));
    // The bar is drawn before the level digits because DrawExpBar may raise m_nShownLevel, and the
    // digits below then show the new level in the same frame. The attribute lines above were
    // already drawn and follow one frame later.
    DrawExpBar();
    const RECTF digits = hud::Rect(this, 2011);
    if (r) {
        DrawDigits(digits.left, digits.top, m_nShownLevel, 50, (digits.top + digits.bottom) / 2.0f);
    } else {
        DrawDigits(digits.left, digits.top, 0, 50, (digits.top + digits.bottom) / 2.0f);
    }
    // Slots.
    bool bTaken[4] = {};
    if (r) {
        const zConfigTable* pSkill = GetSpiritSkillTable();
        for (const auto& e : r->GetSkillEquiped()) {
            // The key is the slot number. Anything outside 0 to 3 would index past bTaken and pick
            // rects that belong to other controls.
            if (e.first < 0 || e.first > 3) {
                continue;
            }
            // The slot is marked before the studied check, so a slot whose skill is not among the
            // studied ones gets neither a skill icon nor the empty picture.
            bTaken[e.first] = true;
            if (r->GetSkillStudied().count(e.second) == 0) {
                continue;
            }
            const uint32_t k = static_cast<uint32_t>(e.second);
            const unsigned int slot = static_cast<unsigned>(e.first);
            hud::Icon(pSkill ? pSkill->cellToUInt32(k, "imagesetid") : 0, pSkill ? pSkill->cellToUInt32(k, "iconid") : 0,
                      hud::Rect(this, 2020 + slot));
            const RECTF box = hud::Rect(this, 2024 + slot);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(box, hud::Text(pSkill ? pSkill->cellToInt32(k, "nameid") : 0), kLabel, 0.8f);
            FormatCut(m_szText, sizeof(m_szText), hud::Text(10079), r->GetSkillStudied(e.second));
            m_pFont->RenderText(box.left, box.top, m_szText, kLabel, 1.0f, 0.8f);
            m_pFont->EndRenderText();
        }
        const int nStage = r->GetCurrentStage();
        for (int i = 0; i < 4; ++i) {
            if (bTaken[i]) {
                continue;
            }
            const bool bLocked = SlotLocked(i);
            hud::Icon(5, bLocked ? 16 : 21, hud::Rect(this, 2016u + static_cast<unsigned>(i)));
            if (bLocked) {
                // The number shown is the stage that opens the slot, by the same rule as
                // SlotLocked: slot 0 asks for stage 2 and slot 3 for stage 5.
                FormatCut(m_szText, sizeof(m_szText), hud::Text(10999), i + 2);
            } else {
                FormatCut(m_szText, sizeof(m_szText), "%s", hud::Text(11276));
            }
            m_pFont->BeginRenderText();
            // Outlined light: the dark brown stands on the slate of the empty slot.
            m_pFont->RenderText(hud::Rect(this, 2024u + static_cast<unsigned>(i)), m_szText, 0xFF5A4B42u, 0xFFFFFFFFu,
                                1.0f, 0.8f);
            m_pFont->EndRenderText();
        }
        if (m_bDragHighlight) {
            // The highlight fades in by 16 per step and then stays at 255. From 0 it passes 240
            // after 15 steps and is held at 255 on the sixteenth. The next step is due 0.8 of a
            // frame time later, so normally one step falls in each frame.
            if (vx::time::GetCurTime() > m_dwDragTime) {
                m_dwDragAlpha = std::min(255u, m_dwDragAlpha + 16u);
                m_dwDragTime = vx::time::GetCurTime() + static_cast<uint32_t>(0.8f * Frame());
            }
            for (int i = 0; i < 4; ++i) {
                // Open slots are lit by the same stage limit that PlaceSkill uses to accept a
                // drop. An occupied slot is lit as well, whatever the stage.
                if (bTaken[i] || i <= static_cast<int64_t>(nStage) - 2) {
                    hud::Icon(5, 17, hud::Rect(this, 2016u + static_cast<unsigned>(i)), (m_dwDragAlpha << 24) | 0xFFFFFFu);
                }
            }
        }
    }
    // Effects.
    if (m_nEffectState == 3) {
        m_slotAnim.dwCurTime += vx::time::GetTimeElapse();
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(m_fSlotAnimX, m_fSlotAnimY, m_slotAnim, 0xFFFFFFFFu, 1.0f);
        // SetSkillSeqAnim resets dwTimes to 0, so a value above 0 means that the sequence has
        // played through since then.
        if (m_slotAnim.dwTimes > 0) {
            m_bEffectPending = false;
            m_nEffectState = -1;
        }
    } else if (m_nEffectState == 1 && m_pSkillFlash) {
        m_pSkillFlash->update(Frame() * 0.001f);
        m_pSkillFlash->draw();
        if (Ended(m_pSkillFlash)) {
            m_nEffectState = 2;
        }
    } else if (m_nEffectState == 1) {
        m_nEffectState = 2;
    }
}

// Draws the bar and advances its animation by one step per call, so calling it twice in a frame
// would double the speed. m_nShownExp chases the record's experience, and m_nShownLevel rises by
// at most one level per call. The feeding preview is drawn first so that the normal bar lies over
// it.
void CElfLineageMainPage::DrawExpBar()
{
    CSpirit* r = Record();
    const RECTF bar = hud::Rect(this, 2015);
    const float w = hud::Width(bar);
    // A value of -1 marks a frame without a preview. The fill helper overwrites it when a preview
    // is drawn.
    m_fPreviewRatio = -1.0f;
    auto fill = [&](float fRatio, uint32_t dwAlpha) {
        fRatio = std::clamp(fRatio, 0.0f, 1.0f);
        // The alpha tells the two bars apart: 255 is the normal bar and anything lower is the
        // preview. The blink range of 51 to 204 keeps the preview clear of 255.
        if (dwAlpha == 255) {
            m_fBarRatio = fRatio;
        } else {
            m_fPreviewRatio = fRatio;
        }
        if (fRatio > 0.0f) {
            // The fields of RECTF run left, right, top, bottom, so the second value is the filled
            // right edge.
            hud::Icon(0, 23, RECTF{bar.left, bar.left + fRatio * w, bar.top, bar.bottom}, (dwAlpha << 24) | 0xFFFFFFu);
        }
    };
    if (!r) {
        m_fBarRatio = 0.0f;
        std::snprintf(m_szBarText, sizeof(m_szBarText), "%d/%d", 0, 0);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(bar, m_szBarText, 0xFFD8CAB4u, 0xFF000000u, 1.0f, 0.8f);
        m_pFont->EndRenderText();
        return;
    }
    // Feeding preview.
    if (m_nRightPanel == 5) {
        if (m_dwFeedExp > 0) {
            const int64_t nNext = GetElfNextEXP(), nCur = GetElfCurEXP();
            // The preview stops at the end of the current level. With totals of 1000 and 1500, a
            // record at 1100 and 200 to feed, nTo is 1300 and the ratio is 300 / 500 = 0.6.
            const int64_t nTo = std::min<int64_t>(nNext, static_cast<int64_t>(r->GetCurrentExp()) + m_dwFeedExp);
            // A next total of 0 or an empty span counts as a full bar, which also avoids dividing
            // by zero.
            const float fRatio = nNext == 0 ? 1.0f
                                 : nNext == nCur ? 1.0f
                                                 : static_cast<float>(nTo - nCur) / static_cast<float>(nNext - nCur);
            const uint32_t dwNow = vx::time::GetCurTime();
            // The preview pulses between alpha 51 and 204 in steps of 20, with at least 50 ms
            // between steps. Rising, it goes 51, 71 and so on to 191, then is held at 204 and
            // turns. Falling, the test against 71 stops the unsigned value from dropping below 51.
            if (dwNow >= m_dwBlinkTime + 50) {
                m_dwBlinkTime = dwNow;
                if (m_byBlinkDir) {
                    m_dwBlinkAlpha = std::min(204u, m_dwBlinkAlpha + 20u);
                    m_byBlinkDir = m_dwBlinkAlpha < 204 ? 1 : 0;
                } else {
                    m_dwBlinkAlpha = m_dwBlinkAlpha > 71 ? m_dwBlinkAlpha - 20u : 51u;
                    m_byBlinkDir = m_dwBlinkAlpha > 51 ? 0 : 1;
                }
            }
            fill(fRatio, m_dwBlinkAlpha);
        } else if (m_nPendingGain != 0) {
            const int64_t nNext = m_nNextLevelTotal, nCur = m_nCurLevelTotal;
            // The end of this preview stands still while the bar grows, because m_nShownExp and
            // m_nAnimatedGain rise by the same step. With 1100 shown and 300 pending the end is
            // 1400, and after a step of 50 it is 1150 + 300 - 50 = 1400 again.
            const int64_t nTo =
                std::min<int64_t>(nNext, static_cast<int64_t>(m_nPendingGain) + m_nShownExp - m_nAnimatedGain);
            const float fRatio = nNext == 0 || nNext == nCur
                                     ? 1.0f
                                     : static_cast<float>(nTo - nCur) / static_cast<float>(nNext - nCur);
            fill(fRatio, m_dwBlinkAlpha);
        }
    }
    // The normal bar grows toward the record's experience, at least 1 a frame.
    const int nTarget = r->GetCurrentExp();
    // The experience is the server's: the steps are taken in 64 bits.
    if (m_nShownExp < nTarget) {
        // One step is a tenth of the level's span, so a span of 500 moves 50 per call and a whole
        // level takes about ten calls. The minimum of 1 keeps spans below 10 moving.
        const int64_t nStep =
            std::max<int64_t>(1, (static_cast<int64_t>(m_nNextLevelTotal) - m_nCurLevelTotal) / 10);
        m_nShownExp = HeldInt32(m_nShownExp + nStep);
        m_nAnimatedGain = HeldInt32(m_nAnimatedGain + nStep);
        // The last step may overshoot, so the value is set to the target exactly and the pending
        // gain is closed.
        if (m_nShownExp >= nTarget) {
            m_nShownExp = nTarget;
            m_nPendingGain = 0;
            m_nAnimatedGain = 0;
        }
    }
    // A level is finished when its total is reached and the record is ahead. The value is pulled
    // back to that total, for example from 1550 to 1500, and the remainder is animated within the
    // next level on later calls.
    if (m_nShownExp >= m_nNextLevelTotal && m_nShownLevel < r->GetCurrentLevel()) {
        m_bLevelUp = true;
        if (m_pLevelUpBurst) {
            m_pLevelUpBurst->resetSystem();
        }
        m_nShownExp = m_nNextLevelTotal;
        m_nPendingGain = HeldInt32(static_cast<int64_t>(m_nPendingGain) - m_nAnimatedGain);
        m_nAnimatedGain = 0;
        ++m_nShownLevel;
        PlayUiSoundEffect(30);
        const zConfigTable* pExp = GetSpiritexpTable();
        const uint32_t dwCur = pExp ? pExp->cellToUInt32(static_cast<uint32_t>(m_nShownLevel), "SPIRITPTOTALEXP") : 0;
        const uint32_t dwNext =
            pExp ? pExp->cellToUInt32(static_cast<uint32_t>(m_nShownLevel) + 1u, "SPIRITPTOTALEXP") : 0;
        // The table totals of the shown level are capped by the live ones, so the shown span does
        // not run past the spirit's real level. A next total of 0 makes the bar full.
        m_nCurLevelTotal = static_cast<int>(std::min(dwCur, static_cast<uint32_t>(GetElfCurEXP())));
        m_nNextLevelTotal = static_cast<int>(std::min(dwNext, static_cast<uint32_t>(GetElfNextEXP())));
        const int nStage = r->GetCurrentStage();
        // The attributes are recalculated for the level just reached on screen, not for the
        // record's level, so they climb together with the bar.
        m_shown.nPower = GetPower(nStage, m_nShownLevel, m_spirit.nSpecialSkillLevel);
        m_shown.nAttack = GetAttdd(m_spirit.nStage, m_nShownLevel);
        m_shown.nDefense = GetDefdd(m_spirit.nStage, m_nShownLevel);
        m_shown.nHP = GetHpadd(m_spirit.nStage, m_nShownLevel);
        m_shown.nMP = GetMpadd(m_spirit.nStage, m_nShownLevel);
    }
    const int64_t nSpan = static_cast<int64_t>(m_nNextLevelTotal) - m_nCurLevelTotal;
    const int64_t nInto = static_cast<int64_t>(m_nShownExp) - m_nCurLevelTotal;
    // With totals of 1000 and 1500 and 1200 shown, the bar stands at 200 / 500 = 0.4 and the text
    // reads "200/500".
    const float fRatio = m_nNextLevelTotal == 0 ? 1.0f
                         : nSpan == 0          ? 1.0f
                                               : static_cast<float>(nInto) / static_cast<float>(nSpan);
    fill(fRatio, 255);
    // With no next total there is no span to count, so the needed amount is written on both sides
    // of the slash.
    if (GetElfNextEXP() == 0) {
        const int nNeed = static_cast<int>(GetElfUpNeedEXP());
        std::snprintf(m_szBarText, sizeof(m_szBarText), "%d/%d", nNeed, nNeed);
    } else {
        std::snprintf(m_szBarText, sizeof(m_szBarText), "%d/%d", HeldInt32(std::max<int64_t>(nInto, 0)),
                      HeldInt32(std::max<int64_t>(nSpan, 0)));
    }
    if (m_bLevelUp && m_pLevelUpBurst) {
        m_pLevelUpBurst->setPosition(kmVec2{(bar.left + bar.right) / 2.0f, (bar.top + bar.bottom) / 2.0f});
        m_pLevelUpBurst->update(Frame() * 0.001f);
        m_pLevelUpBurst->draw();
        if (Ended(m_pLevelUpBurst)) {
            m_bLevelUp = false;
        }
    }
    m_pFont->BeginRenderText();
    // Outlined: the pale count stands on the light trough and the fill.
    m_pFont->RenderText(bar, m_szBarText, 0xFFD8CAB4u, 0xFF000000u, 1.0f, 0.8f);
    m_pFont->EndRenderText();
}

void CElfLineageMainPage::ElfModelDraw()
{
    if (!m_pModel) {
        return;
    }
    const RECTF view = hud::Rect(this, 2009);
    const float w = hud::Width(view), h = hud::Height(view);
    // Written as a negated comparison, the test also rejects NaN. It must come before the clip
    // begins, since a return after that would leave the clip open, and it protects the division by
    // w below.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    vx::graphics::BeginClipRectRender(&view, 20);
    // glClear leaves the depth buffer alone while depth writing is off, so the mask is set first.
    // Old depth values could otherwise hide parts of the model.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    kmMat4 savedProj, savedView, proj, look, bz, by;
    // The interface's own matrices are saved here and loaded back after the model. Without that,
    // whatever is drawn next would use the model's camera.
    kmGLGetMatrix(KM_GL_PROJECTION, &savedProj);
    kmGLGetMatrix(KM_GL_MODELVIEW, &savedView);
    // The view is 2 units wide and its height follows the rect, so the model is not stretched: a
    // rect of 200 by 300 gives a height of 3.
    vx::math::MathMatrixOrthoLH(&proj, 2.0f, 2.0f * (h / w), 2.0f, 256.0f);
    const kmVec3 eye{0.0f, 0.0f, 50.0f}, at{0.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
    vx::math::MathMatrixLookAtLH(&look, &eye, &at, &up);
    vx::math::MathMatrixZBillBoardLH(&bz, &eye, &at, &up);
    vx::math::MathMatrixZBillBoardLH(&by, &eye, &at, &up);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&proj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&look);
    m_pModel->DisplayforWindows(&look, &bz, &by, 0);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&savedProj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&savedView);
    glDisable(GL_DEPTH_TEST);
    vx::graphics::EndClipRectRender();
}

// Starts the effect chain at the flash over star nSlot. A control id of 0 leaves m_bEffectPending
// set, and the chain then ends after the attribute texts. Any other id clears it, and the slot
// sequence over that control follows as state 3.
void CElfLineageMainPage::SetSkillSeqAnim(int nSlot, int nControlID)
{
    m_bEffectPending = true;
    m_nEffectState = 1;
    if (m_pSkillFlash) {
        float w = 0.0f, h = 0.0f;
        hud::IconSize(0, 200, &w, &h);
        const RECTF stars = hud::Rect(this, 2001);
        // This is the spacing of DrawStars: with a star width of 20, slot 2 starts 44 to the right
        // of the row and its centre lies at 54.
        const float x = stars.left + w * static_cast<float>(nSlot) + 2.0f * static_cast<float>(nSlot);
        m_pSkillFlash->setPosition(kmVec2{x + w / 2.0f, stars.top + h / 2.0f});
        m_pSkillFlash->resetSystem();
    }
    if (nControlID != 0) {
        m_bEffectPending = false;
        m_slotAnim.dwCurTime = 0;
        m_slotAnim.dwTimes = 0;
        const RECTF rc = hud::Rect(this, static_cast<unsigned>(nControlID));
        m_fSlotAnimX = (rc.left + rc.right) / 2.0f - 64.0f;
        m_fSlotAnimY = (rc.top + rc.bottom) / 2.0f - 64.0f;
    }
}

// Shows the queued attribute texts one after another, each fading while it moves, and takes
// finished ones out of the queue. When the queue is empty it hands the effect state on.
void CElfLineageMainPage::RenderAttributeEffects()
{
    auto finish = [this] {
        // A flag that is still set means no slot sequence was prepared, so the chain ends at -1.
        // Otherwise state 3 plays the sequence.
        if (m_bEffectPending) {
            m_nEffectState = -1;
            m_bEffectPending = false;
        } else {
            m_nEffectState = 3;
        }
    };
    if (m_vecAttribute.empty()) {
        finish();
        return;
    }
    // The amount is scaled so that 255 is used up in about one second: a frame of 20 ms takes off
    // 5.
    const uint32_t dwFade = static_cast<uint32_t>(Frame() / 1000.0f * 255.0f);
    const RECTF place = hud::Rect(this, 2028);
    const float fHeight = static_cast<float>(m_pFont->GetFontSize()) * 1.5f;
    // One text is shown at first. The loop bound grows inside the loop when a text has faded to
    // 120 or less, which lets the next one start while the earlier one is still visible.
    size_t nShown = 1;
    for (size_t i = 0; i < nShown && i < m_vecAttribute.size(); ++i) {
        ATTRIBUTE& a = m_vecAttribute[i];
        const uint32_t dwA = a.dwAlpha << 24;
        const RECTF rc{place.left, place.right, place.top - a.fOffset, place.top - a.fOffset + fHeight};
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc, a.strText.c_str(), dwA | 0x00FF00u, dwA | 0x00FF00u, dwA | 0x00E000u, dwA | 0x00E000u,
                            dwA, 1.0f, 1.5f);
        m_pFont->EndRenderText();
        const uint32_t dwNew = a.dwAlpha > dwFade ? a.dwAlpha - dwFade : 0;
        a.dwAlpha = dwNew;
        if (dwNew != 0 && dwNew <= 120 && nShown < m_vecAttribute.size()) {
            nShown = std::max(nShown, i + 2);
        }
        a.fOffset += 5.0f;
    }
    // Spent texts are removed after the loop, so the indices used inside it stay valid.
    m_vecAttribute.erase(std::remove_if(m_vecAttribute.begin(), m_vecAttribute.end(),
                                        [](const ATTRIBUTE& a) { return a.dwAlpha == 0; }),
                         m_vecAttribute.end());
    if (m_vecAttribute.empty()) {
        finish();
    }
}

// ---- Left panel 2 ----

void CElfLineageMainPage::ElfDetailed()
{
    CSpirit* r = Record();
    if (!r) {
        return;
    }
    const zConfigTable* pBase = GetSpiritbaseTable();
    const zConfigTable* pAnger = GetSpiritAngerTable();
    const zConfigTable* pCost = GetSkillUpGradeCostTable();
    // Without the base table the maximum is 0, and the page then takes the branch for a spirit at
    // its highest level.
    const uint32_t dwMax = pBase ? pBase->cellToUInt32(static_cast<uint32_t>(m_spirit.nSpiritID), "MAXLEVEL") : 0;
    const bool bBelowMax = static_cast<uint32_t>(r->GetCurrentLevel()) < dwMax;
    const RECTF clip = hud::Rect(this, 1008);
    const RECTF content = Local(hud::Rect(this, 3004), clip), next = Local(hud::Rect(this, 3005), clip);
    const float fLine = static_cast<float>(m_pFont->GetFontSize()) * 0.9f + 6.0f;
    // y is a running pen for the whole panel. It starts at the first line, shifted by the scroll
    // offset, and falls by fLine per line. With a font size of 20 the line height is 20 * 0.9 + 6
    // = 24.
    float y = content.bottom - fLine + m_detailScroll.fOffset;
    const float x = content.left;
    auto line = [&](const char* pszText, uint32_t dwColour, bool bShadow) {
        m_pFont->BeginRenderText();
        if (bShadow) {
            m_pFont->RenderTextShadowEx(x, y, pszText, dwColour, 0xFF000000u, 1.0f, 1.0f, 0.9f);
        } else {
            m_pFont->RenderText(x, y, pszText, dwColour, 1.0f, 0.9f);
        }
        m_pFont->EndRenderText();
        y -= fLine;
    };
    hud::IconAt(5, 40, x, y + fLine * 0.5f);
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10079), m_spirit.nLevel);
    line(m_szText, kTitle, false);
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10986), m_computed.nPower);
    line(m_szText, 0xFFD835D6u, false);
    // These figures come from m_computed and do not follow the bar animation as those on the first
    // panel do.
    const int values[4] = {m_computed.nAttack, m_computed.nDefense, m_computed.nHP, m_computed.nMP};
    for (int i = 0; i < 4; ++i) {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(11203 + i), values[i]);
        line(m_szText, 0xFFFFFFFFu, true);
    }
    if (bBelowMax) {
        const char* pszA = hud::Text(11212);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(x, y, pszA, kLabel, 1.0f, 0.9f);
        m_pFont->EndRenderText();
        // The label is drawn at scale 0.9, so its measured width is scaled alike before the digits
        // are placed after it.
        float fX = x + m_pFont->GetWidthFromString(pszA) * 0.9f;
        char sz[16];
        // Raising the value to 0 keeps a minus sign out of the text, because the loop turns each
        // character into an icon id. Digit 7 becomes icon 10.
        std::snprintf(sz, sizeof(sz), "%d", std::max(0, LevelsToGo()));
        for (const char* c = sz; *c; ++c) {
            float w = 0.0f, h = 0.0f;
            hud::IconSize(5, static_cast<unsigned>(*c - '0') + 3u, &w, &h);
            hud::IconAt(5, static_cast<unsigned>(*c - '0') + 3u, fX, y);
            fX += w;
        }
        m_pFont->BeginRenderText();
        m_pFont->RenderText(fX, y, hud::Text(11213), kLabel, 1.0f, 0.9f);
        m_pFont->EndRenderText();
        y -= fLine;
    } else {
        line(hud::Text(11233), kLabel, false);
    }
    const char* pszStars = hud::Text(11214);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, y, pszStars, 0xFFD8CAB4u, 1.0f, 0.9f);
    m_pFont->EndRenderText();
    DrawStars(x + m_pFont->GetWidthFromString(pszStars) * 0.9f, y, r->GetCurrentStage());
    y -= fLine;
    const int s = m_spirit.nSpecialSkillLevel;
    // Writes a block of five lines for one level and moves y with it. At level 0 the cost,
    // recovery and bonus are given as 0 without reading a table row, and the duration is divided
    // by 1000 for display.
    auto anger = [&](int nLevel, const char* pszCode) {
        const uint32_t row = static_cast<uint32_t>(nLevel);
        FormatCut(m_szText, sizeof(m_szText), hud::Text(11207), nLevel);
        line(m_szText, kLabel, false);
        FormatCut(m_szText, sizeof(m_szText), hud::Text(11208), pszCode,
                  (pAnger ? pAnger->cellToInt32(row, "TIMELENGTH") : 0) / 1000);
        line(m_szText, 0xFFFFFFFFu, true);
        FormatCut(m_szText, sizeof(m_szText), hud::Text(11209), pszCode,
                  nLevel == 0 || !pCost ? 0 : pCost->cellToInt32(row, "5_NQ"));
        line(m_szText, 0xFFFFFFFFu, true);
        FormatCut(m_szText, sizeof(m_szText), hud::Text(11210), pszCode,
                  nLevel == 0 || !pAnger ? 0.0 : static_cast<double>(pAnger->cellToFloat(row, "RECOVERYRATE")));
        line(m_szText, 0xFFFFFFFFu, true);
        FormatCut(m_szText, sizeof(m_szText), hud::Text(11211), pszCode,
                  nLevel == 0 || !pAnger ? 0.0 : static_cast<double>(pAnger->cellToFloat(row, "SKILLBONUS")));
        line(m_szText, 0xFFFFFFFFu, true);
    };
    anger(s, "#ff5400");
    // The second section starts at its own rect unless the first has already run lower, in which
    // case it follows on directly. The smaller y wins because lines run toward smaller y.
    y = std::min(y, next.bottom - fLine + m_detailScroll.fOffset);
    if (bBelowMax) {
        // The backdrop takes its place from y, so it has to be drawn before the lines below move
        // y, and before the text that lies on it.
        hud::Icon(16, 6, RECTF{next.left, next.right, y - fLine * 9.0f, y + fLine});
        hud::IconAt(5, 40, x, y + fLine * 0.5f);
        line(hud::Text(11201), kTitle, false);
        // The level, stage and attributes are the server's: the next level and
        // the gains are taken in 64 bits and held within int's range.
        const int nStage = r->GetCurrentStage();
        const int nNextLevel = HeldInt32(static_cast<int64_t>(m_spirit.nLevel) + 1);
        const struct {
            const char* pszCode;
            int nNow;
            int nNext;
        } gains[] = {
            {"#d835d6", m_computed.nPower, GetPower(nStage, nNextLevel, s)},
            {"#ff5400", m_computed.nAttack, GetAttdd(m_spirit.nStage, nNextLevel)},
            {"#ff5400", m_computed.nDefense, GetDefdd(m_spirit.nStage, nNextLevel)},
            {"#ff5400", m_computed.nHP, GetHpadd(m_spirit.nStage, nNextLevel)},
            {"#ff5400", m_computed.nMP, GetMpadd(m_spirit.nStage, nNextLevel)},
        };
        for (const auto& g : gains) {
            // The text gets the present value and the gain: 120 now and 135 at the next level are
            // passed as 120 and 15.
            FormatCut(m_szText, sizeof(m_szText), hud::Text(11202), g.pszCode, g.nNow,
                      HeldInt32(static_cast<int64_t>(g.nNext) - g.nNow));
            line(m_szText, 0xFFFFFFFFu, true);
        }
        m_pFont->BeginRenderText();
        m_pFont->RenderText(x, y, pszStars, 0xFFD8CAB4u, 1.0f, 0.9f);
        m_pFont->EndRenderText();
        DrawStars(x + m_pFont->GetWidthFromString(pszStars) * 0.9f, y, HeldInt32(static_cast<int64_t>(nStage) + 1));
        y -= fLine;
        // The block for the next special skill level is left out from level 10 on.
        if (s < 10) {
            anger(s + 1, "#00ff00");
        }
    } else {
        line(hud::Text(11289), kTitle, false);
    }
}
