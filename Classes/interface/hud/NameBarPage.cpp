/*
 * Draws the player's status panel with health and mana bars, buffs, escort progress and the guide
 * general, and runs the escape prompt. Render reads the live values every frame and passes them
 * through the two tagBarAnim members, which remember earlier values so that a loss leaves a
 * shrinking trail. Rest must bring those members to the current values when the panel starts
 * afresh, or an old difference would play as damage. HandleInput holds the game and opens the
 * prompt, EscapeOk and EscapeCancel receive the answer, and Escape leaves the scene and lifts the
 * hold.
 */
#include "interface/hud/NameBarPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/dungeons/WorldBossRankPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/EnemyBossNameBarPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "interface/login/NewCreateRolePage.h"
#include "net/Command.h"
#include "scene/Buffer.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

CPlayer* MainPlayer()
{
    return gm::GetMainPlayer();
}

int SceneID(CScene* pScene)
{
    // With no scene the result is -1, which equals none of the IDs compared here, so callers can
    // test it without a null check.
    return pScene ? pScene->GetSceneID() : -1;
}

bool PageShown(int nSlot)
{
    CInterface* pPages = gm::GetInterface();
    vx::ui::Dialog* p = pPages ? pPages->GetPage(nSlot) : nullptr;
    return p && p->IsVisible();
}

CMainScenePage* Hud() { return pages::Get(&CInterface::GetMainScenePage); }

void HideBossBar()
{
    CInterface* pPages = gm::GetInterface();
    if (CEnemyBossNameBarPage* p = pPages ? pPages->GetEnemyBossNameBarPage() : nullptr) {
        p->SetBloodVisible(0);
    }
}

// The scene configuration at difficulty 0, else 1, else 2.
SceneConfig* AnyConfig(int nSceneID)
{
    // The first configuration found wins, so a scene that exists at difficulty 1 and 2 gives the
    // one for 1. Null means none of the three exists.
    for (int n = 0; n <= 2; ++n) {
        if (SceneConfig* p = SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nSceneID),
                                                                           static_cast<ESCENELEVEL>(n))) {
            return p;
        }
    }
    return nullptr;
}

bool HuoYanScene(int nSceneID)
{
    // HandleInput and EscapeCancel both ask this, so that what is stopped for the prompt is
    // started again in the same scenes.
    return nSceneID >= 973 && nSceneID <= 977;
}

// The size is cut separately from the position. Edges at 10.7 and 50.2 give left 10 and width 39,
// so right is 49 and not 50, and a fractional position cannot change the width.
RECTF Truncated(const RECTF& rc)
{
    RECTF out = rc;
    out.left = static_cast<float>(static_cast<int>(rc.left));
    out.top = static_cast<float>(static_cast<int>(rc.top));
    out.right = out.left + static_cast<float>(static_cast<int>(hud::Width(rc)));
    out.bottom = out.top + static_cast<float>(static_cast<int>(hud::Height(rc)));
    return out;
}

}  // namespace

// ---- Bar animation ----

void CNameBarPage::tagBarAnim::Reset(int32_t v)
{
    fTrailWidth = fTrailWidthStart = 0.0f;
    nFlashAlpha = 0;
    dwNextStep = 0;
    bActive = false;
    // With both marks at the same value, the next Update with that value starts no animation.
    nLast = nTrail = v;
}

// Needs m above 0, because both widths are divided by it; DrawBar checks this first. Returns the
// value cut to the maximum, which is what the fill must use.
int32_t CNameBarPage::tagBarAnim::Update(int32_t v, int32_t m, float fWidth, uint32_t dwNow, uint32_t dwStepMs)
{
    if (m <= v) {
        v = m;
        nLast = nTrail = m;
    }
    // A fall below nTrail starts the trail; a rise starts nothing. With width 200 and maximum 100,
    // a fall from 80 to 50 gives an old width of 160 and a new one of 100, so the trail begins at
    // 60 and the flash covers 160. A further fall during the animation starts it over from there.
    if (v != nLast && v < nTrail) {
        nTrail = v;
        nFlashAlpha = 255;
        dwNextStep = dwNow + dwStepMs;
        fSteps = 0.0f;
        bActive = true;
        const float fOld = fWidth * static_cast<float>(nLast) / static_cast<float>(m);
        const float fNew = fWidth * static_cast<float>(v) / static_cast<float>(m);
        nFlashWidth = static_cast<int32_t>(fOld);
        fTrailWidthStart = fTrailWidth = fOld - fNew > 0.0f ? fOld - fNew : 0.0f;
        nLast = v;
    }
    // At most one step is taken per call, so a slow frame lengthens the animation and skips
    // nothing. Each step takes an eighth of the starting trail, 7.5 of 60, and 31 of the flash, so
    // the eighth ends with trail 0 and alpha 7.
    if (bActive && dwNow >= dwNextStep) {
        fTrailWidth = std::max(0.0f, fTrailWidth - 0.125f * fTrailWidthStart);
        nFlashAlpha -= 31;
        dwNextStep = dwNow + 40;
        fSteps += 1.0f;
        if (fSteps >= 8.0f) {
            nTrail = v;
            bActive = false;
        }
    }
    return v;
}

// ---- Page ----

CNameBarPage::~CNameBarPage()
{
    vx::graphics::DeleteTexture(m_hLowHP);
}

bool CNameBarPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    if (vx::ui::Window* pName = GetControl(1004)) {
        pName->SetTextAlign(1, 2);
    }
    // The page owns this texture. Releasing the held one first keeps a repeated Create from
    // leaking it.
    vx::graphics::DeleteTexture(m_hLowHP);
    m_hLowHP = vx::graphics::CreateTexture("interfacetexture/quan_5.png");
    m_autoAnim.dwAnimID = 56;
    m_autoAnim.dwCurTime = 0;
    return true;
}

void CNameBarPage::Rest()
{
    // Settles the bars on their own last value first, so a running trail stops even when there is
    // no player to read from.
    m_hp.Reset(m_hp.nLast);
    m_mp.Reset(m_mp.nLast);
    m_nCartID = 0;
    if (CPlayer* pPlayer = MainPlayer()) {
        // Capped like the value in Update, so that health above the maximum does not leave a mark
        // higher than the bar can show.
        m_hp.Reset(static_cast<int32_t>(std::min(pPlayer->GetHP(), pPlayer->GetFinalHP())));
        m_mp.Reset(static_cast<int32_t>(std::min(pPlayer->GetMP(), pPlayer->GetMaxMP())));
    }
    CScene* pScene = gm::GetCurrentScene();
    m_bEscort = pScene && pScene->GetSceneType() == 8;
    if (m_bEscort) {
        CPlayer* pPlayer = MainPlayer();
        m_nCartID = pPlayer ? pPlayer->GetVarInt("zp_biaoCheObjId") : 0;
    }
}

void CNameBarPage::HeadIcon(int nOcc)
{
    // The lookup is repeated only when the occupation changes. The panel portrait and the escort
    // marker share the cached icon, so both must call this before drawing.
    if (nOcc == m_nHeadOcc) {
        return;
    }
    m_nHeadOcc = nOcc;
    hud::HeadOf(static_cast<uint32_t>(nOcc), &m_nHeadSet, &m_nHeadIcon);
}

void CNameBarPage::DrawBar(unsigned int nControl, tagBarAnim& anim, int32_t v, int32_t m, unsigned int nFill, bool bHP)
{
    vx::ui::Window* pBar = GetControl(nControl);
    if (!pBar || m <= 0) {
        // No maximum: no fill, trail or flash.
        return;
    }
    const RECTF rc = Truncated(hud::Rect(pBar));
    const float fWidth = hud::Width(rc);
    const uint32_t dwNow = vx::time::GetCurTime();
    // The first trail step comes 40 ms after a loss of health and 30 ms after a loss of mana;
    // later steps are 40 ms apart for both.
    v = anim.Update(v, m, fWidth, dwNow, bHP ? 40 : 30);
    const float fFill = static_cast<float>(static_cast<int>(fWidth * static_cast<float>(v) / static_cast<float>(m)));
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(0, false);
    pUI->DrawIcon(rc.left, rc.top, fFill, hud::Height(rc), 0xFFFFFFFF, nFill);
    // The order makes the effect: the flash reaches to the old value, and the solid fill plus
    // trail is laid over it. As the trail shrinks, more of the fading flash shows behind it.
    if (anim.bActive) {
        const uint32_t dwFlash = (static_cast<uint32_t>(std::max(anim.nFlashAlpha, 0)) << 24) | 0xFFFFFF;
        if (bHP) {
            pUI->DrawIcon(rc.left, rc.top, static_cast<float>(anim.nFlashWidth), hud::Height(rc), dwFlash, 5);
        }
        pUI->DrawIcon(rc.left, rc.top, fFill + anim.fTrailWidth, hud::Height(rc), 0xFFFFFFFF, nFill);
    }
    pUI->DrawIconEnd();
    // The full-screen warning shares the flash of the health bar, so it appears on a loss and
    // fades with it. With a maximum of 1200 it needs 120 or less.
    if (bHP && anim.bActive && m_hLowHP && static_cast<float>(v) <= static_cast<float>(m) / 10.0f) {
        const uint32_t dwFlash = (static_cast<uint32_t>(std::max(anim.nFlashAlpha, 0)) << 24) | 0xFFFFFF;
        vx::graphics::RenderTexture(0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                                    static_cast<float>(vx::graphics::GetDesignHeight()), dwFlash, m_hLowHP, false);
    }
}

void CNameBarPage::BuffTimeText(int32_t nRemainingMs, char* pszOut, size_t nSize)
{
    // Both forms round down: 59999 gives 59, 60000 gives 1m and 119999 still gives 1m. In the last
    // second the text is 0.
    if (nRemainingMs < 60000) {
        std::snprintf(pszOut, nSize, "%d", nRemainingMs / 1000);
    } else {
        std::snprintf(pszOut, nSize, "%dm", nRemainingMs / 60000);
    }
}

// Fills rows of five from the left and stacks them upwards from the anchor, with 32-unit icons at
// a pitch of 38. Index 7 is the third place in the second row: 76 to the right and 38 up.
RECTF CNameBarPage::BuffSlot(float fAnchorLeft, float fAnchorBottom, int i)
{
    RECTF rc;
    rc.left = fAnchorLeft + static_cast<float>(i % 5) * 38.0f;
    rc.right = rc.left + 32.0f;
    rc.bottom = fAnchorBottom - static_cast<float>(i / 5) * 38.0f;
    rc.top = rc.bottom - 32.0f;
    return rc;
}

void CNameBarPage::DrawBuffs()
{
    CPlayer* pPlayer = MainPlayer();
    vx::ui::Window* pAnchor = GetControl(1006);
    // Cleared before the anchor check, so a layout without the anchor reports no buffs and not an
    // old count.
    m_nBuffsShown = 0;
    if (!pAnchor) {
        return;
    }
    m_nBuffsShown = DrawBuffRow(
        pPlayer, hud::Rect(pAnchor),
        [](const RECTF& rc, int i) {
            return BuffSlot(static_cast<float>(static_cast<int>(rc.left)), static_cast<float>(static_cast<int>(rc.bottom)),
                            i);
        },
        vx::time::GetCurTime());
}

// The owner must not be null. The index passed to the slot function counts drawn buffs, so
// children of other types and buffs without an image leave no gap in the row.
int CNameBarPage::DrawBuffRow(CGameObject* pOwner, const RECTF& rcAnchor, BuffSlotFn pfnSlot, uint32_t dwNow)
{
    int n = 0;
    for (const auto& entry : pOwner->GetChildMap()) {
        CGameObject* pChild = entry.second;
        if (!pChild || pChild->GetType() != TYPE_BUFFER) {
            continue;
        }
        CBuffer* pBuffer = static_cast<CBuffer*>(pChild);
        if (pBuffer->GetImageSetID() == 0) {
            continue;
        }
        DrawBuff(pBuffer, pfnSlot(rcAnchor, n), dwNow);
        ++n;
    }
    return n;
}

void CNameBarPage::DrawBuff(CBuffer* pBuffer, const RECTF& rc, uint32_t dwNow)
{
    hud::Icon(static_cast<unsigned int>(pBuffer->GetImageSetID()), static_cast<unsigned int>(pBuffer->GetIconID()), rc);
    // The signed result makes an expired buff negative: added at 1000 with a duration of 5000, at
    // 6500 it has -500 left and gets no text. The icon is still drawn.
    const int32_t nLeft = static_cast<int32_t>(pBuffer->GetBufferAddTime() + pBuffer->GetBufferLastTime() - dwNow);
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (nLeft > 0 && pFont) {
        char sz[16];
        BuffTimeText(nLeft, sz, sizeof(sz));
        RECTF rcText = rc;
        rcText.top = rc.bottom - 16.0f;
        rcText.bottom = rc.top;
        pFont->BeginRenderText();
        pFont->RenderText(rcText, sz, 0xFFD8CAB4, 0xFF000000, 1.0f, 0.7f);
        pFont->EndRenderText();
    }
}

// Relies on Render having checked the player. Also refreshes m_bEscort each frame, so the flag
// follows the cart as it appears, disappears or changes camp.
void CNameBarPage::DrawEscort()
{
    CPlayer* pPlayer = MainPlayer();
    CScene* pScene = gm::GetCurrentScene();
    CMonster* pCart = pScene && m_nCartID >= 1 ? pScene->GetMonsterByID(static_cast<uint32_t>(m_nCartID)) : nullptr;
    if (!pCart) {
        // The cached ID no longer finds a cart, so the player's variable is read again. This picks
        // up a cart that appeared after Rest or was replaced.
        m_nCartID = pPlayer->GetVarInt("zp_biaoCheObjId");
        pCart = pScene && m_nCartID >= 1 ? pScene->GetMonsterByID(static_cast<uint32_t>(m_nCartID)) : nullptr;
    }
    m_bEscort = pScene && pScene->GetSceneType() == 8 && pCart && pCart->GetCamp() == pPlayer->GetCamp();
    if (!m_bEscort) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const RECTF rcBack = hud::Rect(this, 4000);
    const float fHalf = hud::Width(rcBack) * 0.5f;
    pUI->DrawIconBegin(25, false);
    // The icon holds half of the frame; the right half is the same icon mirrored.
    pUI->DrawIcon(rcBack.left, rcBack.top, fHalf, hud::Height(rcBack), 0xFFFFFFFF, 22);
    pUI->DrawIconFlip(rcBack.left + fHalf, rcBack.top, fHalf, hud::Height(rcBack), 0xFFFFFFFF, 22, true, false);
    pUI->DrawIconEnd();
    const RECTF rcFill = hud::Rect(this, 4003);
    const float fSpan = pScene->GetMaxPosX() - 5.5f;
    // Maps the cart's position to a share of the bar. With a maximum X of 105.5 the span is 100,
    // so a cart at 50.5 is halfway. A map too short for a positive span counts as complete, which
    // avoids dividing by zero.
    const float fRatio = fSpan > 0.0f ? std::min((pCart->GetPosX() - 0.5f) / fSpan, 1.0f) : 1.0f;
    pUI->DrawIconBegin(25, false);
    pUI->DrawIcon(rcFill.left, rcFill.top, fRatio * hud::Width(rcFill), hud::Height(rcFill), 0xFFFFFFFF, 23);
    pUI->DrawIconEnd();
    // The end of the fill is the anchor for both markers: the cart and the head are each moved
    // left by half their own width to centre on it.
    const float x = rcFill.left + fRatio * hud::Width(rcFill);
    const float yMid = (rcFill.top + rcFill.bottom) * 0.5f;
    const RECTF rcCart = hud::Rect(this, 4002);
    pUI->DrawIconBegin(13, false);
    pUI->DrawIcon(x - hud::Width(rcCart) * 0.5f, yMid, hud::Width(rcCart), hud::Height(rcCart), 0xFFFFFFFF, 7);
    pUI->DrawIconEnd();
    const RECTF rcHead = hud::Rect(this, 4001);
    HeadIcon(static_cast<int>(pPlayer->GetOcupation()));
    pUI->DrawIconBegin(m_nHeadSet, false);
    pUI->DrawIconFlip(x - hud::Width(rcHead) * 0.5f, rcHead.top, hud::Width(rcHead), hud::Height(rcHead), 0xFFFFFFFF,
                      m_nHeadIcon, true, false);
    pUI->DrawIconEnd();
}

void CNameBarPage::DrawGuideGeneral()
{
    static const int kGeneral[3] = {100512, 100511, 100513};
    static const unsigned int kIcon[3] = {2, 1, 3};
    CScene* pScene = gm::GetCurrentScene();
    if (!pScene) {
        return;
    }
    // Values 1 to 3 are a choice still to be handled and 4 means handled. The move to 4 makes the
    // script call run once per choice. Choice 1 takes general 100512 with icon 2.
    if (m_nGuideGeneral >= 1 && m_nGuideGeneral <= 3) {
        const int n = m_nGuideGeneral;
        m_nGuideGeneralID = kGeneral[n - 1];
        m_nGuideGeneralIcon = kIcon[n - 1];
        pScene->ExcuteScriptFunction("Stage2_3_5", n);
        m_nGuideGeneral = 4;
    }
    if (m_nGuideGeneral != 4) {
        return;
    }
    hud::Icon(13, 7, hud::Rect(this, 1));
    hud::Portrait(34, m_nGuideGeneralIcon, hud::Rect(this, 2));
    // The general may not be in the scene, and then the portrait stands without a gauge.
    if (CShape* pGeneral = pScene->GetGeneral(m_nGuideGeneralID)) {
        hud::HpGauge(hud::Rect(this, 3), pGeneral->GetHP(), pGeneral->GetFinalHP());
    }
}

void CNameBarPage::Render()
{
    CPlayer* pPlayer = MainPlayer();
    if (!IsVisible() || !pPlayer) {
        return;
    }
    CScene* pScene = gm::GetCurrentScene();
    const int nScene = SceneID(pScene);
    if (nScene != 998 && nScene != 999 && !PageShown(73)) {
        const RECTF rc = hud::Rect(this, 2000);
        // The icon grows by 10 while a finger holds it; releasing anywhere restores it in
        // TouchEnded.
        hud::Icon(0, 89, m_bEscapePressed ? hud::Grow(rc, 10.0f) : rc);
    }
    DrawEscort();
    CMainScenePage* pHud = Hud();
    if (pHud && pHud->m_bAutoFight) {
        const RECTF rc = hud::Rect(this, 4004);
        m_autoAnim.dwCurTime += vx::time::GetTimeElapse();
        vx::ui::Manager::GetInstance()->DrawSequenceAnim((rc.left + rc.right) * 0.5f - 128.0f,
                                                         (rc.top + rc.bottom) * 0.5f - 19.5f, m_autoAnim, 0xFFFFFFFF,
                                                         1.0f);
    }
    hud::Icon(0, 20, Truncated(m_rect));
    HeadIcon(static_cast<int>(pPlayer->GetOcupation()));
    const RECTF rcHead = hud::Rect(this, 1003);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(m_nHeadSet, false);
    pUI->DrawIconFlip(rcHead.left, rcHead.top, hud::Width(rcHead), hud::Height(rcHead), 0xFFFFFFFF, m_nHeadIcon, true,
                      false);
    pUI->DrawIconEnd();
    const int32_t nHP = static_cast<int32_t>(pPlayer->GetHP());
    const int32_t nMaxHP = static_cast<int32_t>(pPlayer->GetFinalHP());
    const int32_t nMP = static_cast<int32_t>(pPlayer->GetMP());
    const int32_t nMaxMP = static_cast<int32_t>(pPlayer->GetMaxMP());
    DrawBar(1000, m_hp, nHP, nMaxHP, 127, true);
    DrawBar(1001, m_mp, nMP, nMaxMP, 23, false);
    // The text prints the raw value, while the bar cuts its own copy, so health above the maximum
    // shows as such here beside a full bar.
    std::snprintf(m_szText[0], sizeof(m_szText[0]), "%d|%d", nHP, nMaxHP);
    hud::SetText(GetControl(1000), m_szText[0]);
    std::snprintf(m_szText[1], sizeof(m_szText[1]), "%d|%d", nMP, nMaxMP);
    hud::SetText(GetControl(1001), m_szText[1]);
    hud::SetText(GetControl(1004), pPlayer->GetName());
    std::snprintf(m_szText[2], sizeof(m_szText[2]), "Lv.%d", pPlayer->GetRoleLevel());
    hud::SetText(GetControl(1005), m_szText[2]);
    DrawBuffs();
    if (nScene == 998 && m_nGuideGeneral != 5 && m_nGuideGeneral != -1) {
        DrawGuideGeneral();
    }
    // The dialog comes last so that its control texts, set just above, lie over the bars.
    vx::ui::Dialog::Render();
}

// ---- Escape ----

bool CNameBarPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    const cc::CCPoint p = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 2000), p.x, p.y)) {
        // This flag serves the drawing alone; the click that opens the prompt is tested in
        // HandleInput.
        m_bEscapePressed = true;
    }
    return bResult;
}

bool CNameBarPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    m_bEscapePressed = false;
    return bResult;
}

void CNameBarPage::HandleInput()
{
    CScene* pScene = gm::GetCurrentScene();
    const int nScene = SceneID(pScene);
    vx::ui::Button* pEscape = dynamic_cast<vx::ui::Button*>(GetControl(2000));
    CPlayer* pPlayer = MainPlayer();
    if (!IsVisible() || !pScene || !pPlayer || !pEscape) {
        return;
    }
    SceneConfig* pConfig = AnyConfig(nScene);
    if (!pConfig || nScene == 999 || !pEscape->TestClick() || PageShown(73)) {
        return;
    }
    // The fallback prompt. Scenes 965 to 967 choose by camp, 11434 for camp 1 and 11435 for camp
    // 2; the others take escapeID from the table row of the scene, where a value below 1 keeps the
    // fallback.
    int nText = 180072;
    if (nScene >= 965 && nScene <= 967) {
        nText = pPlayer->GetCamp() == 1 ? 11434 : pPlayer->GetCamp() == 2 ? 11435 : 180072;
    } else {
        if (zConfigTable* pCost = GetReliveCostTable()) {
            const int n = pCost->cellToInt32(static_cast<uint32_t>(nScene), "escapeID");
            nText = n >= 1 ? n : 180072;
        }
        if (nScene == 994) {
            CInterface* pPages = gm::GetInterface();
            if (CLuaActivityPage* p = pPages ? pPages->GetLuaActivityPage() : nullptr) {
                p->DetectLuaActivityPage();
            }
        }
    }
    if (HuoYanScene(nScene)) {
        pScene->ExcuteScriptFunction("StopHuoYan");
        pScene->StopChild();
    }
    // The player is held in every scene, but those matched by bNoPause keep running behind the
    // prompt.
    pPlayer->BeginCannotMove(static_cast<uint32_t>(-1));
    const int nType = pConfig->SceneType;
    const bool bNoPause = nType == 1 || nType == 4 || nType == 5 || nType == 8 || (nScene >= 965 && nScene <= 967) ||
                          (nScene >= 979 && nScene <= 981) || nScene == 997;
    if (!bNoPause) {
        pScene->Sleep(static_cast<uint32_t>(-1));
    }
    CInterface* pPages = gm::GetInterface();
    if (CMsgBoxPage* pBox = pPages ? pPages->GetMsgBoxPage() : nullptr) {
        pBox->Open(hud::Text(nText), EMSG_YESNO, EscapeOk, EscapeCancel, 30136, 30137, 30140, false, false);
        // Closing the box counts as answering no. Otherwise nothing would lift the hold placed
        // above.
        pBox->SetCloseEvent(EscapeCancel);
    }
}

void EscapeOk(void* /*pParam*/)
{
    CMainScenePage* pHud = Hud();
    if (pHud && pHud->m_bAutoFight) {
        // Cleared before the call, so BeginAutoFight runs with the flag already off.
        pHud->m_bAutoFight = false;
        pHud->BeginAutoFight();
    }
    HideBossBar();
    const int nScene = SceneID(gm::GetCurrentScene());
    CPlayer* pPlayer = MainPlayer();
    const bool bDrill = (nScene >= 970 && nScene <= 975) || nScene == 980 || nScene == 981 ||
                        (nScene >= 984 && nScene <= 986) || nScene == 997;
    if (pPlayer && bDrill) {
        // Clears up before the escape script runs. The hold and the sleep from HandleInput are not
        // lifted in this function; Escape does that.
        pPlayer->YanWuClearing(-1);
    }
    if (pPlayer) {
        pPlayer->ExcuteScriptFunction("s_SceneEscape");
    }
}

void EscapeCancel(void* /*pParam*/)
{
    CScene* pScene = gm::GetCurrentScene();
    const int nScene = SceneID(pScene);
    // Undoes the steps of HandleInput. Sleep(0) is sent even where the scene was never put to
    // sleep, so the pause rule need not be repeated here.
    if (pScene && HuoYanScene(nScene)) {
        pScene->ExcuteScriptFunction("StartHuoYan");
        pScene->StartChild();
    }
    if (pScene) {
        pScene->Sleep(0);
    }
    if (CPlayer* pPlayer = MainPlayer()) {
        pPlayer->BeginCannotMove(0);
    }
    // Whole seconds, with the rest dropped: 125900 gives 125. Without a scene the message still
    // goes out with 0.
    const uint32_t dwSeconds = pScene ? pScene->GetSceneTime() / 1000 : 0;
    // The same 14-byte layout as the time start command: two head bytes, four bytes left at zero,
    // the subtype at offset 6 and the value at 10. Neither offset is a multiple of four, hence the
    // memcpy.
    uint8_t cmd[14] = {};
    cmd[0] = 1;
    cmd[1] = Cmd::MSG_CG_MESSAGEEXT;
    const uint32_t dwSub = 92;
    std::memcpy(cmd + 6, &dwSub, 4);
    std::memcpy(cmd + 10, &dwSeconds, 4);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,lastTime:%d]\n", 1, 247,
                          static_cast<int>(dwSeconds));
}

void CNameBarPage::Escape()
{
    CPlayer* pPlayer = MainPlayer();
    // Read before ReturnToMainLoopGame, which may change the current scene, so that the later test
    // for scene 10 concerns the scene being left.
    const int nScene = SceneID(gm::GetCurrentScene());
    if (nScene == 1114 && pPlayer) {
        pPlayer->DaoShiShiLian(2);
    }
    HideBossBar();
    ReturnToMainLoopGame();
    if (nScene == 10) {
        CInterface* pPages = gm::GetInterface();
        if (CWorldBossRankPage* pRank = pPages ? pPages->GetWorldBossRankPage() : nullptr) {
            pRank->ClearData();
        }
    }
    if (pPlayer) {
        pPlayer->BeginCannotMove(0);
    }
    // Fetched anew, so the wake-up goes to whichever scene is current after the return.
    if (CScene* pScene = gm::GetCurrentScene()) {
        pScene->Sleep(0);
    }
}
