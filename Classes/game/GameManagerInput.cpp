// Game-layer touch and key input. Every platform touch set becomes one queued
// input event unless a lock swallows it; between the platform and the pages
// stand, in this order: the input lock, the new-player guide, the page arrow,
// the grid editor, the touch guide, the script waits and the virtual stick.
// The scene tap and the stick are handled here too. Main thread only; nothing
// here allocates.

#include <cmath>

#include "CCDirector.h"
#include "game/GameManager.h"
#include "cocoa/CCSet.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/ScriptGuideGlue.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "interface/framework/GamePromptPage.h"
#include "interface/hud/GodGirlGuidePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/maincamera.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxUI/vxUIManager.h"

int32_t g_curTouchID = -1;

namespace {

// Stick ring radius: the base follows a finger farther than this.
const float kStickDrag = 196.0f / 3.0f;
// A knob nearer the base than this leaves the movement flags alone.
const float kStickDeadZone = 20.0f;
const float kPi = 3.14159265358979f;

bool Inside(const RECTF& rc, float x, float y)
{
    return rc.left <= x && x <= rc.right && rc.top <= y && y <= rc.bottom;
}

// One platform touch set as an event of the type, with its points refreshed.
// A set of more than eight touches keeps its first eight (an event holds eight).
struct TouchSet {
    vx::input::tagTouchesEvent event;
    cc::CCPoint pts[vx::input::MAX_EVENT_TOUCHES];

    TouchSet(int nType, cc::CCSet* pTouches)
    {
        event.type = nType;
        event.count = 0;
        vx::input::tagTouchesPointInfo points[16];
        if (pTouches) {
            for (cc::CCSetIterator it = pTouches->begin();
                 it != pTouches->end() && event.count < vx::input::MAX_EVENT_TOUCHES; ++it) {
                cc::CCTouch* pTouch = static_cast<cc::CCTouch*>(*it);
                event.touches[event.count] = *pTouch;
                pts[event.count] = pTouch->getLocation();
                points[event.count] = {nType == vx::input::TOUCHES_ENDED, pTouch->getID(), pts[event.count]};
                ++event.count;
            }
        }
        vx::input::Manager::GetInstance()->RefleshTouchPoint(points, event.count);
    }
    void Queue() const { vx::input::Manager::GetInstance()->PushTouchesEvent(event); }
};

void PushKey(int nType)
{
    vx::input::tagTouchesEvent event;
    event.type = nType;
    event.count = 1;
    vx::input::Manager::GetInstance()->PushTouchesEvent(event);
}

CGodGirlGuidePage* GodGirl()
{
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    return pInterface ? pInterface->GetGodGirlGuidePage() : nullptr;
}

// The guide-control notice to every blocking and non-blocking wait.
void NotifyGuideControl()
{
    CToLuaScriptMgr::GetInstance()->ontouchscreenguidecontrol();
    LuaCallbackManage::GetInstance()->OnTouchGuideControl();
}

}  // namespace

void GameManager::SetCanInput(bool bCan)
{
    m_bDisableInput = !bCan;
    if (!bCan && m_pMainPlayer) {
        m_pMainPlayer->SetIsArrive(true);
    }
}

void EnableTouchState(bool bBlocked)
{
    GameManager::GetInstance()->SetTouchState(bBlocked);
}

bool GameManager::IsGodGirlCaptionFading() const
{
    CGodGirlGuidePage* pGirl = GodGirl();
    return pGirl && pGirl->IsCaptionFading();
}

// Step 2 of a touch begin: the new-player guide's rules. True when the touch
// stops here (swallowed, or queued and its callback run).
static bool NewGuideTouchBegan(GameManager* gm, const TouchSet& set)
{
    const cc::CCPoint p = set.pts[0];
    CGodGirlGuidePage* pGirl = GodGirl();
    auto finish = [&]() {
        gm->NewGuide_FullShadow = true;
        gm->m_bShowArrow = false;
        gm->NewGuide_ShowGodGirl = false;
        if (pGirl) {
            pGirl->ReLoad();
        }
    };
    if (!gm->NewGuide_TouchScreen) {
        if (pGirl && pGirl->IsCaptionFading()) {
            pGirl->EndCaptionFade();
            return true;
        }
        if (Inside(gm->NewGuide_IndicateRect, p.x, p.y)) {
            if (!gm->NewGuide_RcallFunction.empty()) {
                finish();
                gm->NewGuide_IsReturn = false;
                set.Queue();
                DoGamePromptGuide(gm->NewGuide_RcallFunction.c_str(), gm->NewGuide_RcallParam.c_str());
                return true;
            }
            if (gm->NewGuide_RcallParam.empty()) {
                finish();
                gm->NewGuide_IsReturn = false;
                set.Queue();
            }
        } else if (!gm->NewGuide_IsBegin) {
            gm->TNotify(40667, "#00ccff", "", "");
        }
    } else if (gm->NewGuide_ShowGodGirl) {
        if (pGirl && pGirl->IsCaptionFading()) {
            pGirl->EndCaptionFade();
            return true;
        }
        finish();
        if (!gm->NewGuide_RcallFunction.empty()) {
            gm->NewGuide_IsReturn = false;
            DoGamePromptGuide(gm->NewGuide_RcallFunction.c_str(), gm->NewGuide_RcallParam.c_str());
            return true;
        }
    }
    return gm->NewGuide_IsReturn;
}

void GameManager::ccTouchesBegan(cc::CCSet* pTouches, cc::CCEvent* /*pEvent*/)
{
    TouchSet set(vx::input::TOUCHES_BEGAN, pTouches);
    if (m_bDisableInput || set.event.count == 0) {
        return;
    }
    if (NewGuide_GuideFlag && NewGuideTouchBegan(this, set)) {
        return;
    }
    const cc::CCPoint p = set.pts[0];
    if (m_bShowArrow && Inside(m_rcArrow, p.x, p.y)) {
        m_bShowArrow = false;
        m_strArrowText.clear();
        m_bIsGuideOver = true;
    }
    if (PathAStar::IsEditMode() || set.event.count > 1) {
        set.Queue();
        return;
    }
    g_curTouchID = set.event.touches[0].getID();
    g_lastTouchBeginPos = p;

    // Who may take the stick: -1 while mining; the touch in a guide or in play.
    int32_t nStickID = set.event.touches[0].getID();
    bool bStickRule = true;
    if (m_bGuideState) {
        if (Inside(m_rcGuide, p.x, p.y)) {
            set.Queue();
            return;
        }
        if (m_bForceGuide) {
            return;
        }
        set.Queue();
    } else {
        if (m_bLevelEffect && m_nLevelEffectParam[0] == 6 && m_nLevelEffectParam[1] == 6) {
            m_bRanderBack = false;
            m_bLevelEffect = false;
            m_nLevelEffectParam[0] = m_nLevelEffectParam[1] = -1;
            CloseGodGirlGuide();
        }
        if (!NewGuide_GuideFlag) {
            set.Queue();
        }
        CMainScenePage* pHud = m_pInterface ? m_pInterface->GetMainScenePage() : nullptr;
        bStickRule = m_eGameState != E_VERSIONUPDATE && !(pHud && pHud->m_bAutoFight);
    }
    if (m_pMainPlayer && m_pMainPlayer->GetIsMining()) {
        nStickID = -1;
        bStickRule = true;
    }

    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->IsEditMode() || PathAStar::IsEditMode()) {
        return;
    }
    const float fReach = 0.6f * static_cast<float>(vx::graphics::GetDesignHeight());
    if (p.x * p.x + p.y * p.y >= fReach * fReach || pUI->HitTest(&p)) {
        return;
    }
    if (bStickRule) {
        m_nStickTouchID = nStickID;
    }
    m_vStickBase = m_vStickKnob = kmVec2{p.x, p.y};
}

void GameManager::MoveStick(const cc::CCPoint& p)
{
    m_vStickKnob = kmVec2{p.x, p.y};
    float dx = m_vStickBase.x - m_vStickKnob.x;
    float dy = m_vStickBase.y - m_vStickKnob.y;
    float fDist = std::sqrt(dx * dx + dy * dy);
    if (fDist > kStickDrag) {
        m_vStickBase.x = m_vStickKnob.x + dx / fDist * kStickDrag;
        m_vStickBase.y = m_vStickKnob.y + dy / fDist * kStickDrag;
        dx = m_vStickBase.x - m_vStickKnob.x;
        dy = m_vStickBase.y - m_vStickKnob.y;
        fDist = std::sqrt(dx * dx + dy * dy);
    }
    if (fDist <= kStickDeadZone || !m_pMainPlayer) {
        return;
    }
    // Direction base -> knob; angle in [0, 2pi) counted from +x.
    const float ux = -dx / fDist;
    const float uy = -dy / fDist;
    float a = std::acos(std::fmax(-1.0f, std::fmin(1.0f, ux)));
    if (uy < 0.0f) {
        a = 2.0f * kPi - a;
    }
    // Octants bounded by odd multiples of pi/8, each upper bound inclusive
    // (within float rounding: a finger on a boundary keeps the lower octant).
    int nOctant = 0;
    while (nOctant < 8 && a > (2 * nOctant + 1) * kPi / 8.0f + 1e-5f) {
        ++nOctant;
    }
    nOctant %= 8;
    static const bool kFlags[8][4] = {
        // right, up, left, down
        {true, false, false, false}, {true, true, false, false},  {false, true, false, false},
        {false, true, true, false},  {false, false, true, false}, {false, false, true, true},
        {false, false, false, true}, {true, false, false, true},
    };
    std::lock_guard<std::mutex> lock(LayzInitPlayerKeyMoveMutex());
    m_pMainPlayer->m_bKeyRight = kFlags[nOctant][0];
    m_pMainPlayer->m_bKeyUp = kFlags[nOctant][1];
    m_pMainPlayer->m_bKeyLeft = kFlags[nOctant][2];
    m_pMainPlayer->m_bKeyDown = kFlags[nOctant][3];
}

void GameManager::ccTouchesMoved(cc::CCSet* pTouches, cc::CCEvent* /*pEvent*/)
{
    TouchSet set(vx::input::TOUCHES_MOVED, pTouches);
    if (m_bDisableInput || set.event.count == 0) {
        return;
    }
    for (int i = 0; i < set.event.count && !g_bFreeCamera; ++i) {
        if (set.event.touches[i].getID() == m_nStickTouchID) {
            MoveStick(set.pts[i]);
        }
    }
    if (PathAStar::IsEditMode()) {
        set.Queue();
        return;
    }
    if (set.event.count > 1) {
        set.Queue();
        return;
    }
    const cc::CCPoint p = set.pts[0];
    PathAStar::OnMouseMove(static_cast<float>(static_cast<int>(p.x)), static_cast<float>(static_cast<int>(p.y)));
    if (m_pMainCamera) {
        m_pMainCamera->TouchMoved(&set.event.touches[0], nullptr);
    }
    if (!m_bGuideState || Inside(m_rcGuide, p.x, p.y)) {
        set.Queue();
        return;
    }
    if (m_bForceGuide) {
        return;
    }
    set.Queue();
    m_bGuideState = false;
    m_bTouchInGuideControl = false;
    NotifyGuideControl();
}

void GameManager::ccTouchesEnded(cc::CCSet* pTouches, cc::CCEvent* /*pEvent*/)
{
    TouchSet set(vx::input::TOUCHES_ENDED, pTouches);
    for (int i = 0; i < set.event.count; ++i) {
        if (set.event.touches[i].getID() == m_nStickTouchID) {
            m_nStickTouchID = -1;
            if (m_pMainPlayer) {
                m_pMainPlayer->SetDir(m_pMainPlayer->GetDir() > 0.0f ? kPi / 2.0f : -kPi / 2.0f);
            }
        }
    }
    if (m_bDisableInput || set.event.count == 0) {
        return;
    }
    if (NewGuide_GuideFlag) {
        if (NewGuide_IsReturn) {
            return;
        }
        NewGuide_IsReturn = true;
    }
    const bool bScriptTook = CToLuaScriptMgr::GetInstance()->ontouchscreen();
    const bool bAnyRecord = LuaCallbackManage::GetInstance()->OnTouScreen();
    if (bScriptTook && bAnyRecord) {
        return;
    }
    if (PathAStar::IsEditMode() || set.event.count > 1) {
        set.Queue();
        return;
    }
    const cc::CCPoint e = set.pts[0];
    if (set.event.touches[0].getID() == g_curTouchID) {
        CScene* pScene = GetCurrentScene();
        if (pScene && std::fabs(e.x - g_lastTouchBeginPos.x) < 30.0f && std::fabs(e.y - g_lastTouchBeginPos.y) < 30.0f) {
            pScene->OnClickScene(e.x, e.y);
        }
        g_curTouchID = -1;
    }
    if (!m_bGuideState) {
        set.Queue();
        return;
    }
    const cc::CCPoint b = g_lastTouchBeginPos;
    const bool bEndInside = Inside(m_rcGuide, e.x, e.y);
    const bool bDone = bEndInside && (!m_bGuideBeginInside || Inside(m_rcGuide, b.x, b.y));
    if (!bDone && m_bForceGuide) {
        return;
    }
    set.Queue();
    m_bGuideState = false;
    PlayUiSoundEffect(3);
    NotifyGuideControl();
    if (!bDone) {
        m_bTouchInGuideControl = false;
    }
}

void GameManager::ccTouchesCancelled(cc::CCSet* pTouches, cc::CCEvent* /*pEvent*/)
{
    // Whatever the locks; the stick is let go too, or a focus loss would
    // leave the player walking.
    (void)pTouches;
    vx::input::tagTouchesEvent event;
    event.type = vx::input::TOUCHES_CANCELLED;
    event.count = 0;
    vx::input::Manager::GetInstance()->PushTouchesEvent(event);
    m_nStickTouchID = -1;
}

void GameManager::registerWithTouchDispatcher()
{
    cc::CCDirector::sharedDirector()->getTouchDispatcher()->addStandardDelegate(this, 0);
}

void GameManager::RunClikBack()
{
    if (NewGuide_GuideFlag && !NewGuide_ClikBack.empty()) {
        // Emptied first: the callback may set a new one.
        std::string strFunction;
        strFunction.swap(NewGuide_ClikBack);
        DoGamePromptGuide(strFunction.c_str(), "");
    }
}

void GameManager::keyBackClicked()
{
    // The role page's way back is the frame's too.
    if (m_eGameState == E_MAINLOOP || m_eGameState == E_FIGHTLOOP || m_eGameState == E_SELECTROLE) {
        m_bBackKeyPending = true;
    }
    RunClikBack();
    PushKey(vx::input::KEY_BACK);
}

void GameManager::keyMenuClicked()
{
    RunClikBack();
    PushKey(vx::input::KEY_MENU);
}

void GameManager::Coordinate2DTo3D(float x, float y, kmVec3& vOut)
{
    vOut = kmVec3{0.0f, 0.0f, 0.0f};
    const float w = static_cast<float>(vx::graphics::GetDesignWidth());
    const float h = static_cast<float>(vx::graphics::GetDesignHeight());
    if (w <= 0.0f || h <= 0.0f) {
        return;
    }
    kmMat4 mvp, inv;
    kmMat4Multiply(&mvp, &m_mat3DProj, &m_mat3DView);
    if (!kmMat4Inverse(&inv, &mvp)) {
        return;
    }
    const kmVec4 in{x / w * 2.0f - 1.0f, y / h * 2.0f - 1.0f, 0.0f, 1.0f};
    kmVec4 out;
    kmVec4Transform(&out, &in, &inv);
    if (out.w == 0.0f) {
        return;
    }
    vOut = kmVec3{out.x / out.w, out.y / out.w, out.z / out.w};
}
