// Effects over the interface and the overlays of the frame that draw them:
// particles on page controls, particles flying between controls, blink
// highlights over bag and mount slots, the skill-unlock icon flight, the
// finger and touch-button guides, goods icons with their quality frame, the
// scene arrow, the darkness mask, the waiting caption, the fight-power
// display, the mission reward, the achievement picture, full-screen particles
// and the special-scene notice. Design coordinates (origin bottom left, y up);
// nothing on the per-frame path allocates once warm.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/GameManager.h"
#include "game/GameManagerOverlay.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "data/zConfigDB.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/activities/RewardPage.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/growth/AchievementGuidePage.h"
#include "interface/items/BackpackPage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"

using overlay::DesignH;
using overlay::DesignW;
using overlay::IconSize;
using overlay::Release;
using overlay::Restart;
using overlay::StepAndDraw;
using overlay::Visible;
using overlay::WithAlpha;

namespace {

bool InLoops(E_GAMESTATE e)
{
    // The arena state E_JINGJICHANG is left out on purpose of the test: callers that also run
    // there check it themselves.
    return e == E_MAINLOOP || e == E_FIGHTLOOP;
}

// Path points of a fly at most: more than any line across the screen.
const int kMaxFlyPoints = 4096;

// A particle flying from s to t, one path point per unit of length (a longer
// path, or one of an endless length, is cut to its first kMaxFlyPoints units).
void QueueFly(std::vector<GameManager::tagrect2recttexiao>& list, POINTF s, POINTF t, const char* pszFile,
              int nAnimID, int nDuration)
{
    const float dx = t.x - s.x, dy = t.y - s.y;
    const float fLen = std::sqrt(dx * dx + dy * dy);
    // Written as a negated >= so that a NaN length is refused as well. Source and target less than
    // one unit apart give no flight. Both tests come before create, so no particle is left without
    // an owner.
    if (!(fLen >= 1.0f) || !pszFile) {
        return;
    }
    vx::ui::ParticleSystemQuad* pParticle = vx::ui::ParticleSystemQuad::create(pszFile);
    if (!pParticle) {
        return;
    }
    GameManager::tagrect2recttexiao rec;
    // From (0,0) to (300,400) the length is 500, which gives 500 points. Point 250 has f = 0.5 and
    // lies at (150,200); the last one, 499, stops one unit short of the target.
    const int n = std::min(vx::math::MathFloatToInt(fLen), kMaxFlyPoints);
    rec.vPoints.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const float f = static_cast<float>(k) / fLen;
        rec.vPoints.push_back(POINTF{s.x + dx * f, s.y + dy * f});
    }
    rec.nIndex = 0;
    rec.anim.dwAnimID = static_cast<uint32_t>(nAnimID);
    rec.dwDuration = static_cast<uint32_t>(nDuration);
    // May wrap around with the 32-bit clock, so RenderPageEffects compares it by signed difference
    // and not with <.
    rec.dwEndTime = vx::time::GetCurTime() + rec.dwDuration;
    pParticle->setPosition(kmVec2{s.x, s.y});
    pParticle->resetSystem();
    rec.pParticle = pParticle;
    // The landing animation is drawn from a point 64 units left of and below the target's centre.
    rec.ptIcon = POINTF{t.x - 64.0f, t.y - 64.0f};
    // Marks a flight that has not landed. RenderPageEffects puts the end time of the landing
    // animation here on arrival, and both of its later loops test for this mark first.
    rec.dwAnimEnd = 0xFFFFFFFFu;
    // From here the record in the list owns the particle. It is a raw pointer, so it must be
    // released before the record is erased or the list cleared.
    list.push_back(std::move(rec));
}

// A blink record: alpha 15 a frame toward its direction, flipped every period.
void BlinkStep(GameManager::topicdraw& r, uint32_t dwNow)
{
    // Steps are per call, not per millisecond: the full way from 0 to 255 takes 17 frames,
    // whatever their length.
    r.fAlpha = std::fmax(0.0f, std::fmin(255.0f, r.fAlpha + (r.bRising ? 15.0f : -15.0f)));
    // The unsigned difference stays right when the clock wraps. A period of 0 flips on every
    // frame.
    if (dwNow - r.dwToggle >= r.dwPeriod) {
        r.dwToggle = dwNow;
        // Jumps to the end of the ramp, so a period shorter than 17 frames still starts its next
        // half from a full limit.
        r.fAlpha = r.bRising ? 255.0f : 0.0f;
        // One blink is counted when a falling half ends, so a full blink lasts two periods.
        if (!r.bRising) {
            ++r.nBlinkCount;
        }
        r.bRising = !r.bRising;
    }
}

void DrawHighlight(const GameManager::topicdraw& r, unsigned int nControlID)
{
    // Looked up anew on each frame, so the highlight follows a page that moves. If the page is
    // closed nothing is drawn, but RenderBlinks still advances the blink.
    vx::ui::Control* pControl = overlay::TopOpenControl(r.strPage.c_str(), nControlID);
    if (!pControl) {
        return;
    }
    RECTF rc;
    pControl->GetRect(&rc);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(0, false);
    // The record's alpha replaces the one in dwColor; only the RGB part of that colour is used.
    pUI->DrawIcon(&rc, WithAlpha(r.dwColor, r.fAlpha), 192);
    pUI->DrawIconEnd();
}

// Number of decimal digits of a non-negative value.
int DigitCount(int n)
{
    // Starts at 1 so that 0 still has one digit. 1234 is divided three times, down to 1, and gives
    // 4.
    int k = 1;
    for (; n >= 10; n /= 10) {
        ++k;
    }
    return k;
}

}  // namespace

// ---- Page effects ----

namespace {

// The particle of the slot restarted at the centre of every dialog's control
// that matches (the last wins); the rectangle of that control, when asked.
void PlaceOnControls(vx::ui::ParticleSystemQuad*& pSlot, const char* pszPage, const char* pszFile, int nControlID,
                     RECTF* pRect)
{
    for (vx::ui::Dialog* pDialog : vx::ui::Manager::GetInstance()->GetDialogList()) {
        // A null page name matches no dialog. Hidden dialogs are searched as well, since
        // visibility is not tested here.
        vx::ui::Control* pControl = pDialog && pszPage && pDialog->m_strTemplate.find(pszPage) != std::string::npos
                                        ? pDialog->GetControl(static_cast<unsigned int>(nControlID))
                                        : nullptr;
        if (!pControl) {
            continue;
        }
        RECTF rc;
        pControl->GetRect(&rc);
        // Released inside the loop, so each further match replaces the particle of the one before.
        // Without any match the old effect keeps running; a match with a null file just removes
        // it. Restart then finds a null slot and creates the new file's particle instead of
        // reusing the old one.
        Release(pSlot);
        if (pszFile) {
            const POINTF c = overlay::Centre(rc);
            Restart(pSlot, pszFile, c.x, c.y);
        }
        if (pRect) {
            *pRect = rc;
        }
    }
    // Both script callbacks run even if no control matched.
    CToLuaScriptMgr::GetInstance()->ontouchscreenguidecontrol();
    LuaCallbackManage::GetInstance()->OnTouchGuideControl();
}

}  // namespace

void GameManager::PlayEffectOnPageControl(const char* pszPage, const char* pszFile, int nControlID)
{
    // Slot 0 is stepped by RenderPageEffects in both loops and in the arena.
    PlaceOnControls(m_pPageEffect[0], pszPage, pszFile, nControlID, nullptr);
}

void GameManager::PlayEffectOnPageControl2(const char* pszPage, const char* pszFile, int nControlID)
{
    // Slot 1 is stepped in the two loops but not in the arena. m_rcGuide gets the rectangle of the
    // last matching control and keeps its old value when none matches.
    PlaceOnControls(m_pPageEffect[1], pszPage, pszFile, nControlID, &m_rcGuide);
}

void GameManager::RECTF12RECTF2TeXiao(const char* pszPage1, int nControl1, const char* pszPage2, int nControl2,
                                      const char* pszFile, int nAnimID, int nDuration)
{
    RECTF rcFrom{0, 0, 0, 0}, rcTo{0, 0, 0, 0};
    bool bFrom = false, bTo = false;
    // Both ends are searched in one pass, and for each the last matching dialog wins. Hidden
    // dialogs count too.
    for (vx::ui::Dialog* pDialog : vx::ui::Manager::GetInstance()->GetDialogList()) {
        if (!pDialog) {
            continue;
        }
        if (pszPage1 && pDialog->m_strTemplate.find(pszPage1) != std::string::npos) {
            if (vx::ui::Control* p = pDialog->GetControl(static_cast<unsigned int>(nControl1))) {
                p->GetRect(&rcFrom);
                bFrom = true;
            }
        }
        if (pszPage2 && pDialog->m_strTemplate.find(pszPage2) != std::string::npos) {
            if (vx::ui::Control* p = pDialog->GetControl(static_cast<unsigned int>(nControl2))) {
                p->GetRect(&rcTo);
                bTo = true;
            }
        }
    }
    // Both controls must exist; a flight from or to the zero rectangle would start or end in the
    // screen's corner. If both names lead to the same control, QueueFly drops the flight because
    // its length is 0.
    if (bFrom && bTo) {
        QueueFly(m_vRect2RectTeXiao, overlay::Centre(rcFrom), overlay::Centre(rcTo), pszFile, nAnimID, nDuration);
    }
}

void GameManager::RECTF12RECTF2TeXiao(RECTF rcFrom, RECTF rcTo, bool bFromCentre, const char* pszFile, int nAnimID,
                                      int nDuration)
{
    // With bFromCentre set, rcFrom is ignored and the flight starts in the middle of the design
    // area.
    const POINTF s = bFromCentre ? POINTF{DesignW() / 2.0f, DesignH() / 2.0f} : overlay::Centre(rcFrom);
    QueueFly(m_vRect2RectTeXiao, s, overlay::Centre(rcTo), pszFile, nAnimID, nDuration);
}

void Rect2RectTeXiao(const char* pszPage1, int nControl1, const char* pszPage2, int nControl2, const char* pszFile,
                     int nAnimID, int nDuration)
{
    GameManager::GetInstance()->RECTF12RECTF2TeXiao(pszPage1, nControl1, pszPage2, nControl2, pszFile, nAnimID,
                                                    nDuration);
}

void Rect2RectTeXiao(RECTF rcFrom, RECTF rcTo, bool bFromCentre, const char* pszFile, int nAnimID, int nDuration)
{
    GameManager::GetInstance()->RECTF12RECTF2TeXiao(rcFrom, rcTo, bFromCentre, pszFile, nAnimID, nDuration);
}

// ---- Blink highlights ----

namespace {

GameManager::topicdraw MakeTopic(const char* pszPage, int nPos, int nBlinks, int nPeriod)
{
    GameManager::topicdraw r;
    r.nBlinkMax = nBlinks;
    // Starting the period now makes the first flip come one full period after the call.
    r.dwToggle = vx::time::GetCurTime();
    // A negative period would turn into a huge unsigned one: -1 would become 4294967295 ms, about
    // 49 days without a flip.
    r.dwPeriod = static_cast<uint32_t>(nPeriod < 0 ? 0 : nPeriod);
    r.nPos = nPos;
    r.strPage = pszPage ? pszPage : "";
    return r;
}

}  // namespace

void GameManager::ObtainGoodsOnPackEffect(const char* pszPage, int nPos, int nUnused, int nBlinks, int nPeriod)
{
    (void)nUnused;
    // Each call adds a record, so two calls for the same slot give two highlights there, each with
    // its own count.
    m_vTopicDraw.push_back(MakeTopic(pszPage, nPos, nBlinks, nPeriod));
}

void GameManager::ObtainGoodsOnPackEffect(const char* pszPage, int nPos, int nKey, int nUnused, int nBlinks,
                                          int nPeriod)
{
    (void)nUnused;
    // The key is also the id of the control that RenderBlinks highlights. A second call with the
    // same key replaces the running blink and starts it over.
    m_mapMountTopicDraw[nKey] = MakeTopic(pszPage, nPos, nBlinks, nPeriod);
}

// ---- Skill-unlock flight, finger and touch-button effects ----

void GameManager::RenderSkillEffect(int nImageSet, int nIcon, const char* pszPage, int nControlID)
{
    RECTF rc{0, 0, 0, 0};
    // This page is matched by its exact file name and asks the activity bar for the rectangle.
    // Other names go through FindPageControl, which accepts any layout name that contains the
    // text.
    if (pszPage && std::strcmp(pszPage, "luaactivitypage.xml") == 0) {
        CLuaActivityPage* pBar = m_pInterface ? m_pInterface->GetLuaActivityPage() : nullptr;
        if (!pBar) {
            return;
        }
        rc = pBar->GetActivityControlRectf(static_cast<unsigned int>(nControlID));
    } else {
        vx::ui::Control* pControl = overlay::FindPageControl(pszPage, static_cast<unsigned int>(nControlID));
        if (!pControl) {
            return;
        }
        pControl->GetRect(&rc);
    }
    // In this y-up space top is the smaller y, so bottom - top is a positive height and (left,
    // top) is the lower left corner.
    RenderSkillEffect(nImageSet, nIcon, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

void GameManager::RenderSkillEffect(int nImageSet, int nIcon, float x, float y, float fWidth, float fHeight)
{
    // There is one flight at a time: a new call overwrites a running one and starts its clock
    // again.
    SkillFly& f = m_skillFly;
    f.nImageSet = nImageSet;
    f.nIcon = nIcon;
    f.fX = x;
    f.fY = y;
    // Negative sizes become 0 before the unsigned cast, which would otherwise turn them into huge
    // widths.
    f.nWidth = static_cast<uint32_t>(std::max(0, vx::math::MathFloatToInt(fWidth)));
    f.nHeight = static_cast<uint32_t>(std::max(0, vx::math::MathFloatToInt(fHeight)));
    f.bActive = true;
    f.fProgress = 0.0f;
    f.fRingAngle = 0.0f;
    // A flight that is replaced before its end still holds its ring texture; without this delete
    // the texture's id would be lost by the next line.
    vx::graphics::DeleteTexture(f.nRingTexture);
    f.nRingTexture = vx::graphics::CreateTexture("interfacetexture/quan_3.png", false);
    f.fRingScale = 2.0f;
    const uint32_t dwNow = vx::time::GetCurTime();
    // The 3000 ms are split by RenderIconFlight: 1750 ms of showcase, 250 ms of flight and 1000 ms
    // of landing animation. A change of the total here only lengthens or shortens the showcase.
    f.dwEndTime = dwNow + 3000;
    f.nFrames = 11;
    f.dwStartTime = dwNow;
    // nFrames serves as the id of the landing animation, not just as a count.
    f.anim.dwAnimID = static_cast<uint32_t>(f.nFrames);
    f.anim.dwCurTime = 0;
    f.anim.dwTimes = 0;
    if (m_pMainPlayer) {
        // Same length as the flight, so the player can move again when the icon has landed.
        m_pMainPlayer->BeginCannotMove(3000);
    }
}

void RenderSkillEffect(int nImageSet, int nIcon, const char* pszPage, int nControlID)
{
    GameManager::GetInstance()->RenderSkillEffect(nImageSet, nIcon, pszPage, nControlID);
}

void RenderSkillEffect(int nImageSet, int nIcon, float x, float y, float fWidth, float fHeight)
{
    GameManager::GetInstance()->RenderSkillEffect(nImageSet, nIcon, x, y, fWidth, fHeight);
}

void GameManager::RenderFingerEffect(float x1, float y1, float x2, float y2, float fSpeed, int nMarkImageSet,
                                     unsigned int nMarkIcon, unsigned int nFingerImageSet, unsigned int nFingerIcon,
                                     float fScale)
{
    // Turns on the drawing in RenderFingerGuide, which moves vCur on each frame from the values
    // stored here.
    m_bTouchMoveGuide = true;
    FingerGuide& g = m_finger;
    g.vStart = kmVec2{x1, y1};
    g.vEnd = kmVec2{x2, y2};
    g.vCur = g.vStart;
    // In design units per millisecond along x: with 0.5, a frame of 16 ms moves the finger 8 units
    // to the right.
    g.fSpeed = fSpeed;
    g.nMarkImageSet = nMarkImageSet;
    g.nMarkIcon = nMarkIcon;
    g.nFingerImageSet = nFingerImageSet;
    g.nFingerIcon = nFingerIcon;
    g.fScale = fScale;
}

void GameManager::OpenTouchButtonEffect(const char* pszPage, unsigned int nControlID, unsigned int nValue,
                                        unsigned int nIconWidth, unsigned int nIconHeight)
{
    TouchButtonEffect& e = m_touchButton;
    // Name and id are stored before the lookup, so they change even when the control is not found.
    // The place, animation and active flag of an earlier effect then stay as they were.
    e.strPage = pszPage ? pszPage : "";
    e.nControlID = nControlID;
    vx::ui::Control* pControl = overlay::FindPageControl(pszPage, nControlID);
    if (!pControl) {
        return;
    }
    RECTF rc;
    pControl->GetRect(&rc);
    const POINTF c = overlay::Centre(rc);
    e.fScale = 1.0f;
    // Half the icon's size is taken off the centre: a centre x of 500 and a width of 128 put the
    // left edge at 436.
    e.ptIcon = POINTF{c.x - static_cast<float>(nIconWidth) / 2.0f, c.y - static_cast<float>(nIconHeight) / 2.0f};
    e.nValue = nValue;
    e.dwStartTime = vx::time::GetCurTime();
    e.nCounter = 0;
    // nValue is the id of the sequence animation that RenderFingerGuide plays.
    e.anim.dwAnimID = nValue;
    e.anim.dwCurTime = 0;
    e.anim.dwTimes = 0;
    e.bActive = true;
}

void GameManager::CloseTouchButtonEffect()
{
    m_touchButton.bActive = false;
    m_touchButton.nValue = 0;
    m_touchButton.strPage.clear();
    m_touchButton.nControlID = 0;
}

// ---- Goods icons with their quality frame ----

int GameManager::GetGoodsColorAndIconID(int nQuality, unsigned int& dwColor, int& nIcon)
{
    static const struct {
        unsigned int dwColor;
        int nIcon;
    } kQuality[6] = {
        {0xffffffffu, 4}, {0xff00f000u, 5}, {0xff0066ffu, 6}, {0xfff000f0u, 7}, {0xffffc600u, 8}, {0xffee0000u, 17},
    };
    // Qualities 1 to 5 are the row numbers themselves and anything else falls back to row 0.
    // Quality 3 gives colour 0xfff000f0 and icon 7; quality 6 gives white and icon 4.
    const int q = nQuality >= 1 && nQuality <= 5 ? nQuality : 0;
    dwColor = kQuality[q].dwColor;
    nIcon = kQuality[q].nIcon;
    return nIcon;
}

void GameManager::RenderGoodsAndPinzhiBg(RECTF rc, const char* pszName, int nBorder, unsigned int dwColor)
{
    if (!pszName) {
        return;
    }
    // An unknown goods name draws nothing, not even an empty frame.
    const auto it = m_mapGoodsSimpInfo.find(pszName);
    if (it == m_mapGoodsSimpInfo.end()) {
        return;
    }
    const tagAllGoodsSimpInfo& info = it->second;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (overlay::IsFramedGoodsType(info.nGoodsType)) {
        const float b = static_cast<float>(nBorder);
        // RECTF lists left, right, top, bottom in this order. The border widens all four sides, so
        // a negative nBorder would shrink the frame.
        const RECTF rcFrame{rc.left - b, rc.right + b, rc.top - b, rc.bottom + b};
        // Qualities 0 to 4 use frames 4 to 8; other values use frame 4.
        const unsigned int nFrame =
            info.nQuality >= 0 && info.nQuality <= 4 ? 4u + static_cast<unsigned int>(info.nQuality) : 4u;
        pUI->DrawIconBegin(15, false);
        // The frame goes first, so that the icon lies on top of it. It is drawn in plain white;
        // dwColor tints the icon alone.
        pUI->DrawIcon(&rcFrame, 0xFFFFFFFFu, nFrame);
        pUI->DrawIconEnd();
    }
    // A negative image set or icon id means no icon. A framed type then shows its frame alone.
    if (info.nImageSetID >= 0 && info.nIconID >= 0) {
        pUI->DrawIconBegin(static_cast<unsigned int>(info.nImageSetID), false);
        pUI->DrawIcon(&rc, dwColor, static_cast<unsigned int>(info.nIconID));
        pUI->DrawIconEnd();
    }
}

void GameManager::RenderGoodsAndPinzhiBg(const RECTF* pRect, const char* pszName, int nBorder, unsigned int dwColor)
{
    // A null rectangle draws nothing. The overloads below only reorder their arguments or build
    // the rectangle, so a change to the drawing belongs in the first one.
    if (pRect) {
        RenderGoodsAndPinzhiBg(*pRect, pszName, nBorder, dwColor);
    }
}

void GameManager::RenderGoodsAndPinzhiBg(const char* pszName, RECTF rc, int nBorder, unsigned int dwColor)
{
    RenderGoodsAndPinzhiBg(rc, pszName, nBorder, dwColor);
}

void GameManager::RenderGoodsAndPinzhiBg(const char* pszName, const RECTF* pRect, int nBorder, unsigned int dwColor)
{
    RenderGoodsAndPinzhiBg(pRect, pszName, nBorder, dwColor);
}

void GameManager::RenderGoodsAndPinzhiBg(float x, float y, float fWidth, float fHeight, const char* pszName,
                                         int nBorder, unsigned int dwColor)
{
    // The point is the lower left corner, since top takes y and bottom takes y + height: (10, 20)
    // with size 50 by 60 gives left 10, right 60, top 20, bottom 80.
    RenderGoodsAndPinzhiBg(RECTF{x, x + fWidth, y, y + fHeight}, pszName, nBorder, dwColor);
}

void GameManager::RenderGoodsAndPinzhiBg(const char* pszName, float x, float y, float fWidth, float fHeight,
                                         int nBorder, unsigned int dwColor)
{
    RenderGoodsAndPinzhiBg(RECTF{x, x + fWidth, y, y + fHeight}, pszName, nBorder, dwColor);
}

// ---- Captions and full-screen particles ----

void GameManager::SetIsRenderWaitting(const char* pszText, bool bShown)
{
    // The flag alone does not show the caption: RenderWaitingCaption also needs a non-empty text
    // and the right game state and scene.
    m_bRenderWaitting = bShown;
    m_strWaitting = pszText ? pszText : "";
}

void GameManager::SetRenderFullScreenPlistFile(const char* pszFile, int nLife, float fX, float fY, int nDelay)
{
    if (!pszFile) {
        return;
    }
    vx::ui::ParticleSystemQuad* p = vx::ui::ParticleSystemQuad::create(pszFile);
    if (!p) {
        return;
    }
    p->resetSystem();
    // fX and fY are fractions of the design size, so 0.5 and 0.5 mean the middle of the screen at
    // any resolution.
    p->setPosition(kmVec2{fX * DesignW(), fY * DesignH()});
    p->setLife(static_cast<float>(nLife));
    tagFullScreenPlistEffect rec;
    rec.pParticle = p;
    // A negative delay becomes 0; cast as it is, it would hold the particle back for weeks.
    rec.dwDelay = static_cast<uint32_t>(nDelay < 0 ? 0 : nDelay);
    // The record in the list now owns the particle. RenderFullScreenPlists releases it at its end,
    // ReleaseOverlayEffects if the effects are torn down earlier.
    m_vFullScreenPlist.push_back(rec);
}

void FullScreenPlayPlistFile(const char* pszFile, int nLife, float fX, float fY, int nDelay)
{
    GameManager::GetInstance()->SetRenderFullScreenPlistFile(pszFile, nLife, fX, fY, nDelay);
}

void FullScreenPlayerIcon(int nImageSet, int nIcon, float fY, float fWidth, float fHeight, int t1, int t2, int t3)
{
    GameManager::GetInstance()->FullScreenPlayerIcon(nImageSet, nIcon, fY, fWidth, fHeight, t1, t2, t3);
}

void CloseTakeInBagGoodArrow()
{
    GameManager::GetInstance()->CloseTakeInBagGoodsArrow();
}

void OpenTouchMoveGuide(float x1, float y1, float x2, float y2, float fSpeed, int nMarkImageSet, unsigned int nMarkIcon,
                        unsigned int nFingerImageSet, unsigned int nFingerIcon, float fScale)
{
    GameManager::GetInstance()->RenderFingerEffect(x1, y1, x2, y2, fSpeed, nMarkImageSet, nMarkIcon, nFingerImageSet,
                                                   nFingerIcon, fScale);
}

void CloseTouchMoveGuide()
{
    GameManager::GetInstance()->CloseTouchMoveGuide();
}

void OpenTouchButtonEffect(const char* pszPage, unsigned int nControlID, unsigned int nValue, unsigned int nIconWidth,
                           unsigned int nIconHeight)
{
    GameManager::GetInstance()->OpenTouchButtonEffect(pszPage, nControlID, nValue, nIconWidth, nIconHeight);
}

void CloseTouchButtonEffect()
{
    GameManager::GetInstance()->CloseTouchButtonEffect();
}

void PlayEffectOnPageControl(const char* pszPage, const char* pszFile, int nControlID)
{
    GameManager::GetInstance()->PlayEffectOnPageControl(pszPage, pszFile, nControlID);
}

void SetIsRenderOccUp(bool bOn, const char* pszPicture, bool bFlag)
{
    GameManager::GetInstance()->SetIsRenderOccUp(bOn, pszPicture, bFlag);
}

void BgeinScreenChangeRed(const char* pszTexture)
{
    GameManager::GetInstance()->BeginScreenChangeRed(pszTexture);
}

void StopScreenChangeRed()
{
    GameManager::GetInstance()->StopScreenChangeRed();
}

// ---- Mission reward and the special-scene notice ----

void GameManager::SetRenderMission(int nTaskID, bool bFixed)
{
    // A reward still on screen keeps its place and the new one is dropped. The next is accepted
    // after RenderMissionReward has faded the old one out and reset the record.
    if ((nTaskID < 0 && !m_pMainPlayer) || m_mission.bShown) {
        return;
    }
    // The tables as loaded now (a reloaded table included).
    zConfigDB* pDB = zConfigDB::GetInstance();
    const zConfigTable* pTasks = pDB->gettable("task");
    const uint32_t nRow = static_cast<uint32_t>(nTaskID);
    MissionReward& m = m_mission;
    if (bFixed) {
        if (!pTasks) {
            return;
        }
        // Fixed rewards come straight from the task row and carry no gold; star and level play no
        // part.
        m.nMoney = static_cast<int>(static_cast<uint32_t>(pTasks->cellToInt32(nRow, "TAYMONEY")));
        m.nExp = static_cast<int>(static_cast<uint32_t>(pTasks->cellToInt32(nRow, "TPAYEXP")));
        m.nGold = 0;
    } else {
        if (!m_pMainPlayer || !pTasks) {
            return;
        }
        const std::map<int, taskItem*>& tasks = m_pMainPlayer->GetDailyTasks();
        auto it = tasks.find(nTaskID);
        const zConfigTable* pAddon = pDB->gettable("huntertaskaddon");
        // The task must be among the player's daily tasks, because its star picks the row of the
        // addon table.
        if (it == tasks.end() || !it->second || !pAddon) {
            return;
        }
        const uint32_t nStar = static_cast<uint32_t>(it->second->star);
        // The two cells are multiplied and scaled down by 10000, so 100 and 100 give k = 1. At
        // level 10 that makes 135 * 10 + 1890 = 3240 experience and 200 * 10 + 1000 = 3000 money.
        const double k = static_cast<double>(pTasks->cellToInt32(nRow, "TASKTYPENUM")) *
                         static_cast<double>(pAddon->cellToInt32(nStar, "star")) / 10000.0;
        const double L = static_cast<double>(m_pMainPlayer->GetLevel());
        if (pTasks->cellToInt32(nRow, "TSUBEXP") == 1) {
            m.nExp = static_cast<int>(static_cast<uint32_t>(k * (135.0 * L + 1890.0)));
        }
        if (pTasks->cellToInt32(nRow, "TSUBMONEY") == 1) {
            m.nMoney = static_cast<int>(static_cast<uint32_t>(k * (200.0 * L + 1000.0)));
        }
        if (pTasks->cellToInt32(nRow, "TSUBGOLD") == 1) {
            // A gold cell of 200 gives 200 / 100 * 5 = 10. The test below turns negative and NaN
            // results into 0, as casting them to an unsigned integer is undefined.
            const double g = static_cast<double>(pAddon->cellToFloat(nStar, "gold")) / 100.0 * 5.0;
            m.nGold = g > 0.0 ? static_cast<int>(static_cast<uint32_t>(g)) : 0;
        }
    }
    // With all three amounts at 0 nothing is shown, and the record stays free for the next task.
    if (m.nMoney != 0 || m.nExp != 0 || m.nGold != 0) {
        m.bShown = true;
    }
}

void GameManager::PlaySpecialSceneAnimNotice(float x, float y, int nAnimID, int nMillis, float fScale1,
                                             float fScale2)
{
    SpecialSceneNotice& n = m_specialNotice;
    n.anim.dwAnimID = static_cast<uint32_t>(nAnimID);
    n.anim.dwCurTime = vx::time::GetCurTime();
    n.anim.dwTimes = 0;
    // A negative id means no animation; RenderSpecialSceneNotice then ends the notice on its first
    // frame.
    n.bHasAnim = nAnimID >= 0;
    // Counted down by the frame times, not compared with the clock. Zero or less means that
    // nothing is shown.
    n.nLeft = nMillis;
    n.fX = x;
    n.fY = y;
    n.fScale1 = fScale1;
    n.fScale2 = fScale2;
}

void SpecialSceneIconNotify(float x, float y, int nAnimID, int nSeconds, float fScale1, float fScale2)
{
    const int64_t ms = static_cast<int64_t>(nSeconds) * 1000;
    // Multiplied in 64 bits and then clamped: 3000000 seconds are 3000000000 ms, more than an int
    // holds, and become 2147483647.
    const int nMillis = ms > INT32_MAX ? INT32_MAX : (ms < INT32_MIN ? INT32_MIN : static_cast<int>(ms));
    GameManager::GetInstance()->PlaySpecialSceneAnimNotice(x, y, nAnimID, nMillis, fScale1, fScale2);
}

void GameManager::ReleaseOverlayEffects()
{
    for (vx::ui::ParticleSystemQuad*& p : m_pPageEffect) {
        Release(p);
    }
    // The particles are released before the list is cleared, because the records hold raw pointers
    // and clearing alone would lose them. The full-screen list below needs the same order.
    for (tagrect2recttexiao& r : m_vRect2RectTeXiao) {
        Release(r.pParticle);
    }
    m_vRect2RectTeXiao.clear();
    for (vx::ui::ParticleSystemQuad*& p : m_pDropTrail) {
        Release(p);
    }
    Release(m_pDropBurst);
    for (vx::ui::ParticleSystemQuad*& p : m_fightPower.pParticle) {
        Release(p);
    }
    for (vx::ui::ParticleSystemQuad*& p : m_pBannerParticle) {
        Release(p);
    }
    for (tagFullScreenPlistEffect& r : m_vFullScreenPlist) {
        Release(r.pParticle);
    }
    m_vFullScreenPlist.clear();
    vx::graphics::DeleteTexture(m_skillFly.nRingTexture);
    // Zeroing the id keeps the next RenderSkillEffect from deleting this texture a second time.
    // With bActive off, RenderIconFlight returns at once and its end-of-flight steps do not run.
    m_skillFly.nRingTexture = 0;
    m_skillFly.bActive = false;
}

// ---- Overlays of the frame, by position ----

// 1: the scene arrow over a world point, with its label in a bubble.
void GameManager::RenderSceneArrow()
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    float w = 0.0f, h = 0.0f;
    if (!m_bShowSceneArrow || !pFont || !IconSize(0, 77, w, h)) {
        return;
    }
    kmVec2 p{0.0f, 0.0f};
    Coordinate3DTo2D(m_vSceneArrowPos, p);
    p.y += 100.0f;
    // The arrow bobs in a cycle of 800 ms: 8 units lower for the first 400 ms, then back at its
    // place. The label's bubble moves along with it.
    const float shift = vx::time::GetCurTime() % 800 < 400 ? -8.0f : 0.0f;
    pUI->DrawIconBegin(0, false);
    pUI->DrawIcon(p.x - w / 2.0f, p.y - h / 2.0f + shift, w, h, 0xFFFFFFFFu, 77);
    pUI->DrawIconEnd();
    // Text id 0 means an arrow without a label.
    const char* pszLabel = m_nSceneArrowTextID ? vx::language::GetStringByID(m_nSceneArrowTextID) : nullptr;
    if (!pszLabel || !*pszLabel) {
        return;
    }
    // The text is drawn at scale 1.2 with 40 units of margin on each side and 20 above and below.
    // A text 100 wide in a font of size 20 gets a bubble of 200 by 64.
    const float bw = pFont->GetRichTextWidth(pszLabel) * 1.2f + 80.0f;
    const float bh = static_cast<float>(pFont->GetFontSize()) * 1.2f + 40.0f;
    const float bottom = p.y + w + shift;
    const RECTF rb{p.x - bw / 2.0f, p.x + bw / 2.0f, bottom, bottom + bh};
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(rb, "StaticNormal7", false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    pFont->BeginRenderText();
    pFont->RenderTextEx(rb.left + 40.0f, bottom + 20.0f, pszLabel, 0xFFFFFFFFu, 1.2f);
    pFont->EndRenderText();
}

// 2: the darkness around the main player while buffer 82 holds.
void GameManager::RenderDarkMask()
{
    if (!m_pMainPlayer || m_pMainPlayer->GetBuffer(82) != 1) {
        return;
    }
    const RECTF& rc = m_pMainPlayer->GetShapeRect();
    kmVec2 a{0.0f, 0.0f}, b{0.0f, 0.0f};
    Coordinate3DTo2D(kmVec3{rc.left, rc.top, 0.0f}, a);
    Coordinate3DTo2D(kmVec3{rc.right, rc.bottom, 0.0f}, b);
    // The clear square is five times as high as the player on screen: a player 60 units high gets
    // a square of 300. fabs covers a projection that swaps the two y values.
    const float side = 5.0f * std::fabs(b.y - a.y);
    const float cx = (a.x + b.x) / 2.0f, cy = (a.y + b.y) / 2.0f;
    const RECTF hole{cx - side / 2.0f, cx + side / 2.0f, cy - side / 2.0f, cy + side / 2.0f};
    if (m_nDarkMaskTexture) {
        vx::graphics::RenderTexture(hole.left, hole.top, side, side, 0xFFFFFFFFu, m_nDarkMaskTexture, false);
    }
    const float W = DesignW(), H = DesignH();
    const uint32_t c = 0x88000000u;
    // Four quads fill the screen around the square. The left and right ones take the full height,
    // the other two just the square's width, so no two overlap and the half-transparent black is
    // not doubled anywhere. fmax gives a quad no size where the square reaches past the screen's
    // edge.
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, std::fmax(0.0f, hole.left), H, c);
    vx::graphics::RenderSolidQuad(hole.right, 0.0f, std::fmax(0.0f, W - hole.right), H, c);
    vx::graphics::RenderSolidQuad(hole.left, hole.bottom, side, std::fmax(0.0f, H - hole.bottom), c);
    vx::graphics::RenderSolidQuad(hole.left, 0.0f, side, std::fmax(0.0f, hole.top), c);
}

// 7: particles flying between controls, their landing animations, and the shared particles.
void GameManager::RenderPageEffects(uint32_t dwElapse)
{
    const E_GAMESTATE e = m_eGameState;
    const uint32_t dwNow = vx::time::GetCurTime();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (InLoops(e) || e == E_JINGJICHANG) {
        for (tagrect2recttexiao& r : m_vRect2RectTeXiao) {
            const int32_t nCount = static_cast<int32_t>(r.vPoints.size());
            // A flight that has landed has an empty path, so its count is 0 and it is skipped
            // here; the next loop plays its landing animation.
            if (r.nIndex < 0 || r.nIndex >= nCount) {
                continue;
            }
            // The particle is placed by the index of the previous frame before the new one is
            // worked out, so the first frame shows the start of the path.
            const POINTF pt = r.vPoints[static_cast<size_t>(r.nIndex)];
            if (r.pParticle) {
                r.pParticle->setPosition(kmVec2{pt.x, pt.y});
            }
            // The signed difference also holds when the end time has wrapped past the 32-bit
            // limit.
            const int32_t nLeft = static_cast<int32_t>(r.dwEndTime - dwNow);
            if (nLeft > 0 && r.dwDuration > 0) {
                // The index follows time, not frames: with 250 of 1000 ms left, f is 0.75, and a
                // path of 500 points is at point 375. A slow frame skips points but does not delay
                // the landing.
                const float f = 1.0f - static_cast<float>(nLeft) / static_cast<float>(r.dwDuration);
                r.nIndex = static_cast<int32_t>(std::floor(f * static_cast<float>(nCount)));
            } else {
                // Any index past the path would do; it makes the test below treat the flight as
                // landed.
                r.nIndex = nCount + 2;
            }
            if (r.nIndex < 0 || r.nIndex >= nCount) {
                Release(r.pParticle);
                r.vPoints.clear();
                // The landing animation gets one second. Setting this field also replaces the mark
                // that kept the record from being drawn or erased as landed.
                r.dwAnimEnd = dwNow + 1000;
                r.anim.dwCurTime = dwNow;
            }
        }
        for (tagrect2recttexiao& r : m_vRect2RectTeXiao) {
            if (r.dwAnimEnd != 0xFFFFFFFFu && static_cast<int32_t>(dwNow - r.dwAnimEnd) < 0) {
                r.anim.dwCurTime += dwElapse;
                pUI->DrawSequenceAnim(r.ptIcon.x, r.ptIcon.y, r.anim, 0xFFFFFFFFu, 1.0f);
            }
        }
        StepAndDraw(m_pPageEffect[0], dwElapse);
        const bool bGiftPage = Visible(m_pInterface, 140);
        // While page 140 is open the trails are stopped and neither advanced nor drawn; otherwise
        // they would show over it.
        for (vx::ui::ParticleSystemQuad* p : m_pDropTrail) {
            if (p && bGiftPage) {
                p->stopSystem();
            } else {
                StepAndDraw(p, dwElapse);
            }
        }
        StepAndDraw(m_pDropBurst, dwElapse);
        StepAndDraw(m_fightPower.pParticle[0], dwElapse);
        StepAndDraw(m_fightPower.pParticle[1], dwElapse);
    }
    if (InLoops(e)) {
        for (size_t i = 0; i < m_vRect2RectTeXiao.size();) {
            tagrect2recttexiao& r = m_vRect2RectTeXiao[i];
            StepAndDraw(r.pParticle, dwElapse);
            // The mark must be tested before the difference. At a clock of 5000, 5000 - 0xFFFFFFFF
            // wraps to 5001, which counts as past due and would erase a flight still on its way.
            if (r.dwAnimEnd != 0xFFFFFFFFu && static_cast<int32_t>(dwNow - r.dwAnimEnd) >= 0) {
                Release(r.pParticle);
                // After an erase the next record sits at index i, so i moves on only in the other
                // branch.
                m_vRect2RectTeXiao.erase(m_vRect2RectTeXiao.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        StepAndDraw(m_pPageEffect[1], dwElapse);
    }
}

// 9: blink highlights over bag slots and mount slots, in the main loop only.
void GameManager::RenderBlinks()
{
    // Outside the main loop the records are kept but not advanced.
    if (m_eGameState != E_MAINLOOP) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    CInterface* pI = m_pInterface;
    // Page 49 or 37 ends the bag highlights for good; they do not come back when the page closes.
    // The mount highlights below are cleared by page 37 alone.
    if (Visible(pI, 49) || Visible(pI, 37)) {
        m_vTopicDraw.clear();
    } else {
        CBackpackPage* pBag = pI ? pI->GetBackpackPage() : nullptr;
        const bool bBagShown = pBag && pBag->IsVisible();
        for (size_t i = 0; i < m_vTopicDraw.size();) {
            topicdraw& r = m_vTopicDraw[i];
            // The bag shows 32 slots a page. A highlight is removed, not paused, as soon as the
            // bag closes, another page is turned to, the slot empties or the blinks are used up.
            const bool bStays = bBagShown && pBag->GetCurPageIndex() == r.nPos / 32 && r.nBlinkCount != r.nBlinkMax &&
                                m_pMainPlayer && m_pMainPlayer->GetGoodsInBagsByPos(r.nPos);
            if (!bStays) {
                m_vTopicDraw.erase(m_vTopicDraw.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // Slot controls are numbered from 5000 on each page: position 70 is on page 2 (70 /
            // 32) and uses control 5006 (70 % 32 = 6).
            DrawHighlight(r, 5000u + static_cast<unsigned int>(r.nPos % 32));
            BlinkStep(r, dwNow);
            ++i;
        }
    }
    if (Visible(pI, 37)) {
        m_mapMountTopicDraw.clear();
        return;
    }
    for (auto it = m_mapMountTopicDraw.begin(); it != m_mapMountTopicDraw.end();) {
        topicdraw& r = it->second;
        // Mount highlights do not depend on the bag being open; they end when the count is reached
        // or the mount slot is empty. The count is tested for equality, so it must be reachable
        // from below.
        if (r.nBlinkCount == r.nBlinkMax || !m_pMainPlayer || !m_pMainPlayer->GetGoodsInMountByPos(r.nPos)) {
            it = m_mapMountTopicDraw.erase(it);
            continue;
        }
        DrawHighlight(r, static_cast<unsigned int>(it->first));
        BlinkStep(r, dwNow);
        ++it;
    }
}

// 11: the waiting caption of the overlord activity.
void GameManager::RenderWaitingCaption()
{
    if (!InLoops(m_eGameState) || !m_bRenderWaitting || m_strWaitting.empty() || !m_pInterface) {
        return;
    }
    CExerciseBrowsePage* pBrowse = m_pInterface->GetExercisBrowsePage();
    // 0 stands for no current scene in the check below.
    const int nScene = m_pCurScene ? m_pCurScene->GetSceneID() : 0;
    if (!pBrowse || !pBrowse->IsMeInActivityScene(2, nScene) || Visible(m_pInterface, 143) ||
        Visible(m_pInterface, 10)) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    const float W = DesignW(), H = DesignH();
    // Measured at normal size and multiplied by the 1.5 that RenderText draws with, so that the
    // caption comes out centred. With a design width of 1000 and a scaled width of 300 it runs
    // from 350 to 650.
    const float w = pFont->GetWidthFromString(m_strWaitting.c_str()) * 1.5f;
    const float h = static_cast<float>(pFont->GetFontSize()) * 1.5f;
    const RECTF rc{(W - w) / 2.0f, (W + w) / 2.0f, 0.7f * H, 0.7f * H + h};
    pFont->BeginRenderText();
    pFont->RenderText(rc, m_strWaitting.c_str(), 0xFFFFFFC1u, 0xFFFFFFC1u, 0xFFF77424u, 0xFFF77424u, 0xFF000000u,
                      1.0f, 1.5f);
    pFont->EndRenderText();
}

// 12: the fight-power change, tracked in both loops and shown in the main loop.
void GameManager::RenderFightPower(uint32_t dwElapse)
{
    const E_GAMESTATE e = m_eGameState;
    if (!InLoops(e) || !m_pMainPlayer) {
        return;
    }
    FightPower& fp = m_fightPower;
    const uint32_t dwNow = vx::time::GetCurTime();
    const int nCur = m_pMainPlayer->GetFightPowerValue();
    float fDigitW = 0.0f, fDigitH = 0.0f;
    IconSize(1, 0, fDigitW, fDigitH);
    // 0 means that no value is known yet. The first one is taken over silently, so that entering
    // the game does not show the whole fight power as a gain.
    if (fp.nLast == 0) {
        fp.nLast = nCur;
    } else if (nCur != fp.nLast && fp.nLast > 0) {
        fp.bRising = nCur > fp.nLast;
        // Changes are accepted at most about twice a second. One that comes sooner is not lost:
        // nLast keeps the old value, so the difference is seen again on later frames.
        if (dwNow - fp.dwAccepted > 500) {
            fp.fRowWidth = static_cast<float>(DigitCount(nCur < 0 ? 0 : nCur)) * fDigitW;
            if (e == E_MAINLOOP) {
                // A count already running goes on from the number on screen; only a new one starts
                // at the old value and asks for the sound and particles.
                if (!fp.bRunning) {
                    fp.fShown = static_cast<float>(fp.nLast);
                    fp.bRunning = true;
                    fp.bStartPending = true;
                }
                // A 25th of the remaining gap per frame: from 1000 to 1500 the number grows by 20
                // a frame and arrives after 25 frames.
                fp.fStep = std::fabs(static_cast<float>(nCur) - fp.fShown) / 25.0f;
            } else {
                // In a fight the new value is taken over without a display, so the change is not
                // played afterwards in the main loop.
                fp.fShown = static_cast<float>(nCur);
                fp.fStep = 0.0f;
                fp.bRunning = false;
            }
            fp.nLast = nCur;
            // Each accepted change starts the two seconds of display again.
            fp.fTimer = 0.0f;
            fp.dwAccepted = dwNow;
        }
    }
    if (e != E_MAINLOOP || !fp.bRunning) {
        return;
    }
    const float W = DesignW(), H = DesignH();
    // Runs once per count. The particles are only started here; RenderPageEffects advances and
    // draws them.
    if (fp.bStartPending) {
        fp.bStartPending = false;
        PlayUiSoundEffect(53);
        Restart(fp.pParticle[0], "particles_effect/zhanlishan.plist", W / 2.0f + 20.0f, H / 2.0f + 30.0f);
        Restart(fp.pParticle[1], "particles_effect/dianji2.plist", W / 2.0f + 20.0f, H / 2.0f + 30.0f);
    }
    fp.fTimer += static_cast<float>(dwElapse) * 0.001f;
    if (fp.fTimer >= 2.0f) {
        fp.bRunning = false;
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(10, false);
    pUI->DrawIcon((W - 1059.0f) / 2.0f, 0.4f * H, 3.0f, 0xFF000000u, 1);
    pUI->DrawIconEnd();
    const float fTarget = static_cast<float>(fp.nLast);
    if (fp.bRising) {
        // Held at the target, so the last step cannot run past it; the falling case does the same
        // with fmax.
        fp.fShown = std::fmin(fTarget, fp.fShown + fp.fStep);
    } else {
        fp.fShown = std::fmax(fTarget, fp.fShown - fp.fStep);
    }
    pUI->DrawIconBegin(12, false);
    pUI->DrawIcon(0.15f * W - 240.0f, 0.72f * H - 60.0f, 615.0f, 337.0f, 0xFFFFFFFFu, 10);
    pUI->DrawIconEnd();
    pUI->DrawIconBegin(113, false);
    pUI->DrawIcon(0.15f * W - 150.0f, 0.72f * H, 445.0f, 223.0f, 0xFFFFFFFFu, fp.bRising ? 27u : 28u);
    pUI->DrawIconEnd();
    int nValue = static_cast<int>(fp.fShown);
    // Digits are drawn from the last to the first, each 0.8 of a digit width further left. The
    // start depends on the digits of the new value, so the last digit stays in place while a count
    // goes from 999 to 1000. With digits 80 wide, 1234 has a row width of 320 and its 4 stands 256
    // units right of 0.15 * W.
    float x = 0.15f * W + 0.8f * fp.fRowWidth;
    pUI->DrawIconBegin(1, false);
    do {
        // Icons 0 to 9 of image set 1 are the digits themselves. The do loop runs at least once,
        // so a value of 0 is still drawn.
        pUI->DrawIcon(x, 0.8f * H, 80.0f, 65.0f, 0xFFFFFFFFu, static_cast<unsigned int>(nValue % 10));
        x -= 0.8f * fDigitW;
        nValue /= 10;
    } while (nValue > 0);
    pUI->DrawIconEnd();
}

// 14: the skill-unlock flight: showcase over the turning ring, the flight to
// its destination, the landing animation; the second icon flies beside it.
void GameManager::RenderIconFlight(uint32_t dwElapse)
{
    SkillFly& f = m_skillFly;
    if (!f.bActive) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // Input blocked for the showcase is given back after the first second, well before the flight
    // ends.
    if (f.bBlockedInput && dwNow - f.dwStartTime >= 1000) {
        f.bBlockedInput = false;
        m_bDisableInput = false;
    }
    // The end is tested before dwLeft is computed, since the unsigned subtraction below would wrap
    // to a huge value once the time is over.
    if (static_cast<int32_t>(dwNow - f.dwEndTime) >= 0) {
        f.bActive = false;
        // The second icon has no clock of its own; it ends with the first.
        m_secondFly.bShown = false;
        vx::graphics::DeleteTexture(f.nRingTexture);
        f.nRingTexture = 0;
        if (CLuaActivityPage* pBar = m_pInterface ? m_pInterface->GetLuaActivityPage() : nullptr) {
            pBar->SetNotShwoActivityId(0);
        }
        ReArmFunctionGuide();
        return;
    }
    const uint32_t dwLeft = f.dwEndTime - dwNow;
    const float W = DesignW(), H = DesignH();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    f.fRingAngle += 0.1f * static_cast<float>(dwElapse);
    struct Icon {
        int nSet, nIcon;
        float cx;
        RECTF dest;
        vx::ui::Manager::tagSequecenAnim* pAnim;
    };
    // A single icon is shown in the middle; two stand at 0.4 and 0.7 of the width.
    const bool bTwo = m_secondFly.bShown;
    const Icon icons[2] = {
        {f.nImageSet, f.nIcon, bTwo ? 0.4f * W : 0.5f * W,
         RECTF{f.fX, f.fX + static_cast<float>(f.nWidth), f.fY, f.fY + static_cast<float>(f.nHeight)}, &f.anim},
        {m_secondFly.nImageSet, m_secondFly.nIcon, 0.7f * W,
         RECTF{m_secondFly.fLeft, m_secondFly.fLeft + static_cast<float>(m_secondFly.nWidth), m_secondFly.fTop,
               m_secondFly.fTop + static_cast<float>(m_secondFly.nHeight)},
         &m_secondFly.anim},
    };
    for (int i = 0; i < (bTwo ? 2 : 1); ++i) {
        const Icon& ic = icons[i];
        const POINTF dc = overlay::Centre(ic.dest);
        // In the last second the icon itself is gone and only the landing animation plays, at its
        // destination.
        if (dwLeft < 1000) {
            ic.pAnim->dwCurTime += dwElapse;
            pUI->DrawSequenceAnim(dc.x - 64.0f, dc.y - 64.0f, *ic.pAnim, 0xFFFFFFFFu, 1.0f);
            continue;
        }
        float w = 0.0f, h = 0.0f;
        // Missing art skips this icon alone; the other one and the clock go on.
        if (ic.nSet < 0 || ic.nIcon < 0 ||
            !IconSize(static_cast<unsigned int>(ic.nSet), static_cast<unsigned int>(ic.nIcon), w, h)) {
            continue;
        }
        float fScale = 2.0f, cx = ic.cx, cy = H / 2.0f;
        // The flight takes the time from 1250 to 1000 ms before the end. Halfway, at 1125 ms, t is
        // 0.5 and the icon is midway to its destination at scale 0.9. When the flight begins, the
        // scale drops from 2 to 1.
        if (dwLeft < 1250) {
            fScale = static_cast<float>(dwLeft) / 1250.0f;
            const float t = static_cast<float>(1250 - dwLeft) / 250.0f;
            cx += (dc.x - cx) * t;
            cy += (dc.y - cy) * t;
        } else if (f.nRingTexture) {
            vx::graphics::RenderTextureRotation(cx - 320.0f, cy - 320.0f, 640.0f, 640.0f, 0xFFFFFFFFu,
                                                f.nRingTexture, f.fRingAngle, false);
        }
        pUI->DrawIconBegin(static_cast<unsigned int>(ic.nSet), false);
        pUI->DrawIcon(cx - w * fScale / 2.0f, cy - h * fScale / 2.0f, fScale, 0xFFFFFFFFu,
                      static_cast<unsigned int>(ic.nIcon));
        pUI->DrawIconEnd();
    }
}

// 15: the finger that shows a drag, and the pulse on a button to touch.
void GameManager::RenderFingerGuide(uint32_t dwElapse)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (m_bTouchMoveGuide) {
        FingerGuide& g = m_finger;
        // Past the end, the finger goes back and repeats the drag. The test looks at x alone, so
        // the guide needs an end to the right of its start; otherwise the finger stays at the
        // start.
        if (g.vCur.x >= g.vEnd.x) {
            g.vCur = g.vStart;
        }
        // A negative image set leaves out the mark at the start; the finger is drawn either way.
        if (g.nMarkImageSet >= 0) {
            pUI->DrawIconBegin(static_cast<unsigned int>(g.nMarkImageSet), false);
            pUI->DrawIcon(g.vStart.x, g.vStart.y, g.fScale, 0xFFFFFFFFu, g.nMarkIcon);
            pUI->DrawIconEnd();
        }
        pUI->DrawIconBegin(g.nFingerImageSet, false);
        pUI->DrawIconFlip(g.vCur.x, g.vCur.y, g.fScale, 0xFFFFFFFFu, g.nFingerIcon, true, false);
        pUI->DrawIconEnd();
        g.vCur.x += g.fSpeed * static_cast<float>(dwElapse);
        const float dx = g.vEnd.x - g.vStart.x;
        // y follows from x along the line: from (100,200) to (300,400), an x of 150 gives a y of
        // 250. A vertical line would divide by zero, so it keeps the start's y.
        g.vCur.y = dx != 0.0f ? g.vStart.y + (g.vEnd.y - g.vStart.y) * (g.vCur.x - g.vStart.x) / dx : g.vStart.y;
    }
    // Independent of the drag guide above; both can be shown at once.
    if (m_touchButton.bActive) {
        m_touchButton.anim.dwCurTime += dwElapse;
        pUI->DrawSequenceAnim(m_touchButton.ptIcon.x, m_touchButton.ptIcon.y, m_touchButton.anim, 0xFFFFFFFFu,
                              m_touchButton.fScale);
    }
}

// 18: money, experience and gold of a finished task rising and fading.
void GameManager::RenderMissionReward()
{
    MissionReward& m = m_mission;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    if (!m.bShown || !pFont) {
        return;
    }
    const float W = DesignW(), H = DesignH();
    const zConfigTable* pGoods = GetGoodsTable();
    const int amounts[3] = {m.nMoney, m.nExp, m.nGold};
    static const char* const kRows[3] = {"money", "exp", "gold"};
    for (int row = 0; row < 3; ++row) {
        if (amounts[row] == 0) {
            continue;
        }
        char szText[24];
        if (vx::format::Format(szText, sizeof(szText), "+%d", amounts[row]) < 0) {
            continue;
        }
        // Each kind keeps its own row 80 units apart, so a missing amount leaves a gap instead of
        // moving the others.
        const float y = 0.6f * H + m.fRise + 80.0f * static_cast<float>(row);
        const float x = (W - (pFont->GetWidthFromString(szText) + 80.0f) * m.fScale) / 2.0f;
        // The icons come from the goods table by row name. Without the table or with negative ids,
        // the amount is drawn without an icon.
        const int nSet = pGoods ? pGoods->cellToInt32(kRows[row], "imagesetid") : -1;
        const int nIcon = pGoods ? pGoods->cellToInt32(kRows[row], "iconid") : -1;
        if (nSet >= 0 && nIcon >= 0) {
            pUI->DrawIconBegin(static_cast<unsigned int>(nSet), false);
            pUI->DrawIcon(x, y, m.fScale, WithAlpha(0xFFFFFF, m.fAlpha), static_cast<unsigned int>(nIcon));
            pUI->DrawIconEnd();
        }
        pFont->BeginRenderText();
        pFont->RenderText(x + 80.0f, y + 8.0f, szText, WithAlpha(0x00FF00, m.fAlpha), m.fScale);
        pFont->EndRenderText();
    }
    // Rise and fade go by frames, not by time, so a higher frame rate shortens the display.
    m.fRise += 2.0f;
    m.fAlpha -= 2.0f;
    if (m.fScale >= 1.2f) {
        m.fScale -= 0.1f;
    }
    if (m.fAlpha < 1.0f) {
        // The reset clears the amounts as well as bShown. SetRenderMission relies on both: it
        // refuses a new reward while one is shown, and leaves an amount untouched when the task
        // does not grant it.
        m = MissionReward{};
    }
}

// 21: the music a slow kill paused comes back after 2 s.
void GameManager::RecoverMusicWhenDue()
{
    // 0xFFFFFFFF means that no pause is pending. It is set again after the recovery, so the music
    // is resumed once for each pause.
    if (m_dwMusicPauseTime != 0xFFFFFFFFu && vx::time::GetCurTime() - m_dwMusicPauseTime > 2000) {
        RecoverPlayMusic();
        m_dwMusicPauseTime = 0xFFFFFFFFu;
    }
}

// 22: the achievement popup, until the page says it has finished.
void GameManager::RenderAchievementPicture()
{
    if (!m_bShowAchievementPic) {
        return;
    }
    CAchievementGuidePage* pPage = m_pInterface ? m_pInterface->GetAchievementGuidePage() : nullptr;
    // A result of 0 from RenderPic ends the popup; so does a missing page, which could not report
    // its end.
    if (!pPage || pPage->RenderPic() == 0) {
        m_bShowAchievementPic = false;
    }
}

// 24: full-screen particles after their start delay; outside the loops the
// notices end and (outside the arena too) the particles go.
void GameManager::RenderFullScreenPlists(uint32_t dwElapse)
{
    for (size_t i = 0; i < m_vFullScreenPlist.size();) {
        tagFullScreenPlistEffect& r = m_vFullScreenPlist[i];
        // Entries released below stay in the list with a null pointer until the next frame removes
        // them here.
        if (!r.pParticle) {
            m_vFullScreenPlist.erase(m_vFullScreenPlist.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        r.dwTimer += dwElapse;
        if (r.dwTimer >= r.dwDelay) {
            StepAndDraw(r.pParticle, dwElapse);
            // The age starts after the delay, so waiting does not shorten the effect. The duration
            // is in seconds: one of 3 is released once the age reaches 3000 ms.
            r.dwAge += dwElapse;
            if (static_cast<float>(r.dwAge) >= r.pParticle->getDuration() * 1000.0f) {
                Release(r.pParticle);
            }
        }
        ++i;
    }
    if (InLoops(m_eGameState)) {
        return;
    }
    m_specialNotice.nLeft = 0;
    m_bShowAchievementPic = false;
    // The arena keeps its particles and the full-screen icon; in other states the particles are
    // released first and their records cleared after that.
    if (m_eGameState != E_JINGJICHANG) {
        m_fullIcon.bShown = false;
        for (tagFullScreenPlistEffect& r : m_vFullScreenPlist) {
            Release(r.pParticle);
        }
        m_vFullScreenPlist.clear();
    }
}

// 25: the special-scene notice animation while its time lasts.
void GameManager::RenderSpecialSceneNotice(uint32_t dwElapse)
{
    SpecialSceneNotice& n = m_specialNotice;
    if (n.nLeft <= 0) {
        return;
    }
    if (!n.bHasAnim) {
        n.nLeft = 0;
        return;
    }
    n.anim.dwCurTime += dwElapse;
    // The two scales are multiplied: 2 and 0.5 draw the animation at its normal size.
    vx::ui::Manager::GetInstance()->DrawSequenceAnim(n.fX, n.fY, n.anim, 0xFFFFFFFFu, n.fScale1 * n.fScale2);
    // Subtracted after drawing, so even a notice shorter than one frame is seen once.
    n.nLeft -= static_cast<int32_t>(dwElapse);
}
