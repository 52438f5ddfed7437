/*
 * Builds and runs the fight HUD page: its controls, particles and animations, the free touch that
 * becomes the movement stick, the potion, the QTE button and the auto-fight toggle. Create makes
 * the long-lived objects once, while Open resets the state of a fight from the main player and the
 * current scene. Touch handlers record presses and release the stick or request the potion, and
 * HandleInput turns button clicks into skills or the auto-fight toggle. The free functions at the
 * end let scripts reach the page and do nothing when it does not exist.
 */
#include "interface/hud/MainScenePage.h"

#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/Command.h"
#include "scene/CGoods.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "scene/Skill.h"
#include "tinyxml2.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxTextEx.h"

bool g_bInRect[6] = {false, false, false, false, false, false};
bool g_bWSAD[4] = {false, false, false, false};

namespace {

const uint32_t kNoticeColour = 0x00ccff;
const char* const kNoticeText = "#00ccff";
// Scenes in which the auto-fight toggle works.
const int kAutoFightScenes[] = {970, 971, 972, 973, 974, 975, 980, 981, 984, 985, 986, 997};
// Occupation 1-4 QTE skills.
const int kQTESkill[] = {11, 30, 51, 71};

CPlayer* MainPlayer()
{
    return gm::GetMainPlayer();
}

// Gives -1 without a scene, which matches no entry of the auto-fight list.
int CurrentSceneID()
{
    CScene* pScene = gm::GetCurrentScene();
    return pScene ? pScene->GetSceneID() : -1;
}

bool InAutoFightScene()
{
    const int nID = CurrentSceneID();
    for (int n : kAutoFightScenes) {
        if (n == nID) {
            return true;
        }
    }
    return false;
}

// Column of VIP function row 36 (auto-fight) or 18 (rage purchase).
uint32_t VipFunction(uint32_t nRow, const char* pszColumn)
{
    // A missing table reads as 0, so a level compared with it by >= then passes.
    zConfigTable* pTable = GetVipFunctionTable();
    return pTable ? pTable->cellToUInt32(nRow, pszColumn) : 0;
}

// Copies bytes instead of storing through a pointer, because the message offsets used below, such
// as 6 and 10, are not multiples of 4. The value keeps the machine's own byte order.
void PutU32(uint8_t* p, size_t nOffset, uint32_t v)
{
    std::memcpy(p + nOffset, &v, sizeof(v));
}

// Returns the system already held and creates one only for null, so a repeated Create does not
// replace and leak it.
vx::ui::ParticleSystemQuad* Particle(vx::ui::ParticleSystemQuad* p, const char* pszFile)
{
    return p ? p : vx::ui::ParticleSystemQuad::create(pszFile);
}

// Takes the pointer by reference so that the member itself becomes null and a second call does
// nothing.
void ReleaseParticle(vx::ui::ParticleSystemQuad*& p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

}  // namespace

// ---- Page lifecycle ----

CMainScenePage::~CMainScenePage()
{
    vx::graphics::DeleteTexture(m_hGlow);
    vx::graphics::DeleteTexture(m_hLowHP);
    vx::graphics::DeleteTexture(m_hPortrait);
    m_vFixPosTalk.clear();
    // The page made the bubble with new, so it destroys and deletes it here itself.
    if (m_pTalkBubble) {
        m_pTalkBubble->Destroy();
        delete m_pTalkBubble;
        m_pTalkBubble = nullptr;
    }
    ReleaseParticle(m_pFaSan);
    ReleaseParticle(m_pAutoFightParticle);
    ReleaseParticle(m_pNqParticle);
    for (vx::ui::ParticleSystemQuad*& p : m_pXuli) {
        ReleaseParticle(p);
    }
}

bool CMainScenePage::Create(const char* pszFile)
{
    // The base call comes first because the GetControl calls below need the controls it builds
    // from the layout file.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    // These controls start hidden; 8006 is the QTE button that HandleInput hides again after a
    // click.
    for (unsigned int nID : {8006u, 8000u, 8001u, 8002u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(false);
        }
    }
    // The bubble is not part of the page's layout file, so its description is put together in
    // memory. The element belongs to doc and dies with it at the end of this block, so nothing may
    // keep a pointer to it.
    if (!m_pTalkBubble) {
        tinyxml2::XMLDocument doc;
        tinyxml2::XMLElement* pElement = doc.NewElement("TextEx");
        pElement->SetAttribute("id", "0000");
        pElement->SetAttribute("text", "TextEx");
        pElement->SetAttribute("style", "HWS_VISIBLE");
        pElement->SetAttribute("rect", "0,0,120,80");
        pElement->SetAttribute("image_rect", "Talk");
        pElement->SetAttribute("text-align-hori", "center");
        pElement->SetAttribute("text-align-vert", "center");
        m_pTalkBubble = new vx::ui::TextEx();
        m_pTalkBubble->Create(pElement);
        m_pTalkBubble->ShowWindow(true);
    }
    if (!m_hGlow) {
        m_hGlow = vx::graphics::CreateTexture("interfacetexture/guang.png");
    }
    if (!m_pFaSan) {
        // Stopped straight after creation so that it does not emit until it is started again.
        m_pFaSan = Particle(m_pFaSan, "particles_effect/fasan2.plist");
        if (m_pFaSan) {
            m_pFaSan->stopSystem();
        }
    }
    m_pAutoFightParticle = Particle(m_pAutoFightParticle, "particles_effect/zidongzhandou.plist");
    if (!m_pNqParticle) {
        m_pNqParticle = Particle(m_pNqParticle, "particles_effect/nuqi.plist");
        if (m_pNqParticle) {
            // Centred across the sixth skill button and 30 units past its bottom value: edges of
            // 100 and 160 give x = 130. The position is set only on creation and does not follow a
            // later move of the button.
            const RECTF rc = hud::Rect(this, kButtonID[5]);
            m_pNqParticle->setPosition(kmVec2{(rc.left + rc.right) * 0.5f, rc.bottom + 30.0f});
            m_pNqParticle->resetSystem();
        }
    }
    static const char* const kXuli[3] = {"particles_effect/xuli_1.plist", "particles_effect/xuli_2.plist",
                                         "particles_effect/xuli_3.plist"};
    for (int i = 0; i < 3; ++i) {
        m_pXuli[i] = Particle(m_pXuli[i], kXuli[i]);
    }
    SaveTalkLayout();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (unsigned int nID : {7000u, 7004u}) {
        // The cast gives null both for a missing control and for one that is not a rich-text box,
        // so either is skipped.
        vx::ui::TextEx* pText = dynamic_cast<vx::ui::TextEx*>(GetControl(nID));
        if (!pText) {
            continue;
        }
        if (vx::ui::TypeFont* pFont = pUI->GetTypeFont(1)) {
            pText->SetLineHeight(pFont->GetFontSize() + 15);
        }
        if (vx::ui::TypeFont* pFont = pUI->GetTypeFont(0)) {
            pText->SetLineHeight(pFont->GetFontSize() + 12);
        }
    }
    // The sequence ids are set once here; Open mostly rewinds only the times and relies on these
    // ids staying in place.
    m_continueAnim.dwAnimID = 36;
    m_nMoveTouchID = -1;
    m_shimmerAnim.dwAnimID = 51;
    m_openAnim.dwAnimID = 35;
    m_nqFullAnim.dwAnimID = 29;
    m_bossTipAnim.dwAnimID = 58;
    m_nqAnim.dwAnimID = 30;
    m_readyFlashAnim.dwAnimID = 33;
    m_lowHPAnim.dwAnimID = 45;
    for (int i = 0; i < kButtons; ++i) {
        m_coolFlashAnim[i].dwAnimID = 33;
        m_learnFlashAnim[i].dwAnimID = 33;
    }
    for (auto& a : m_highlightAnim) {
        a.dwAnimID = 11;
    }
    if (vx::ui::Window* p = GetControl(8009)) {
        p->ShowWindow(true);
    }
    return true;
}

void CMainScenePage::Open()
{
    CPlayer* pPlayer = MainPlayer();
    // An open page keeps its state: a second Open must not reset rage, duel or slot data in the
    // middle of a fight.
    if (IsVisible()) {
        return;
    }
    if (!pPlayer) {
        // Nothing to set up; the page draws nothing until a main player exists.
        ShowWindow(true);
        return;
    }
    m_shimmerAnim.dwCurTime = m_shimmerAnim.dwTimes = 0;
    if (CurrentSceneID() == 1112) {
        // The cast drops the fraction, so any x from 10 up to but not including 11 faces 1.0 and
        // other positions face -1.0.
        pPlayer->SetDir(static_cast<int>(pPlayer->GetPosX()) == 10 ? 1.0f : -1.0f);
        pPlayer->SetCamp(2);
    }
    // Any earlier texture is deleted before the handle is overwritten, or it would leak.
    vx::graphics::DeleteTexture(m_hLowHP);
    m_hLowHP = vx::graphics::CreateTexture("interfacetexture/quan_5.png");
    m_listGoods.clear();
    m_bSkillInputEnabled = true;
    m_bNqAnimating = false;
    m_bDuelLeaveMsg = false;
    m_bDuelResultPage = false;
    m_nDuelDecideTime = -1;
    m_dwDuelResultTime = 0;
    m_fNqBarMax = 85.0f;
    // This one is replaced as a whole, which also wipes its id, so the id has to be set again on
    // the next line.
    m_nqAnim = vx::ui::Manager::tagSequecenAnim{};
    m_nqAnim.dwAnimID = 30;
    m_bAngerBuyPending = false;
    m_readyFlashAnim.dwCurTime = m_readyFlashAnim.dwTimes = 0;
    m_nqFullAnim.dwCurTime = m_nqFullAnim.dwTimes = 0;
    m_continueAnim.dwCurTime = m_continueAnim.dwTimes = 0;
    m_bBossTip = false;
    m_dwBossTipDuration = 5000;
    // The page works on the slot-to-skill map taken at this moment.
    m_mapSlotSkill = pPlayer->GetAllNormalSkillID();
    m_nNqValue = pPlayer->GetNq();
    const int nMax = pPlayer->GetMaxNq();
    // Rage that is already full on entry is marked full and settled at once; a maximum of 0 never
    // counts as full.
    if (nMax > 0 && m_nNqValue == nMax) {
        m_bNqFull = true;
        m_bNqSettled = true;
    }
    // The bar is measured on a scale of 85, so 50 of 100 rage gives 42.5. The target gets the same
    // value, so the bar has no distance to travel on opening.
    m_fNqBar = nMax > 0 ? static_cast<float>(m_nNqValue) / static_cast<float>(nMax) * 85.0f : 0.0f;
    m_fNqTarget = m_fNqBar;
    // The keep flag works for one Open only: it lets the rage state survive this call and is then
    // cleared, so the next Open resets the state unless the flag is set again.
    if (!m_bKeepRageState) {
        m_nNuState = 0;
    }
    m_bKeepRageState = false;
    m_bDuelDecided = false;
    m_lowHPAnim.dwCurTime = m_lowHPAnim.dwTimes = 0;
    // Showing the toggle uses the column show_vip_lev, while using it is checked against vip_level
    // in CheckShowAutoFight. A player between the two levels sees the button but gets a notice on
    // clicking it.
    m_bShowAutoFight = InAutoFightScene() && pPlayer->GetVipLevel() >= VipFunction(36, "show_vip_lev");
    if (vx::ui::Window* p = GetControl(8009)) {
        p->ShowWindow(m_bShowAutoFight);
    }
    // Allowed unless the config for this scene and level says otherwise, so a missing scene or
    // config leaves it allowed.
    m_bAngerBuyAllowed = true;
    if (CScene* pScene = gm::GetCurrentScene()) {
        if (SceneConfig* pConfig =
                SceneConfigMgr::GetInstance()->getSceneConfig(pScene->GetSceneID(), pScene->GetSceneLevel())) {
            m_bAngerBuyAllowed = pConfig->AngerCooling;
        }
    }
    m_nHintAlpha = 127;
    m_bHintRising = true;
    ShowWindow(true);
}

void CMainScenePage::Close()
{
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hPortrait);
    vx::graphics::DeleteTexture(m_hGlow);
    vx::graphics::DeleteTexture(m_hLowHP);
    m_bDuelRunning = false;
    m_bUnlockArrow = false;
    m_bAutoFight = false;
}

void CMainScenePage::Reset()
{
    for (bool& b : g_bInRect) {
        b = false;
    }
    for (bool& b : g_bWSAD) {
        b = false;
    }
    g_bKeyBoardMode = false;
    // Without a move touch the next free touch can claim the stick.
    m_nMoveTouchID = -1;
    m_bAutoFight = false;
}

int CMainScenePage::PtInRectF(const cc::CCPoint* pPoint)
{
    if (!IsVisible()) {
        return 0;
    }
    // The skill buttons are tested by their rectangles before the dialog, so a point on one counts
    // as a hit whatever the dialog would answer.
    for (unsigned int nID : kButtonID) {
        if (hud::Inside(hud::Rect(this, nID), pPoint->x, pPoint->y)) {
            return 1;
        }
    }
    return vx::ui::Dialog::PtInRectF(pPoint);
}

// ---- Touches ----

bool CMainScenePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The dialog sees the touch first, even in the edit modes, where this handler then reports
    // false and does nothing more.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->IsEditMode() || PathAStar::IsEditMode()) {
        return false;
    }
    const cc::CCPoint p = pTouch->getLocation();
    // Checked before the stick test, so the toggle can be pressed with a second finger while the
    // first one moves the player.
    vx::ui::Window* pAuto = GetControl(8009);
    if (pAuto && pAuto->IsVisible() && hud::Inside(hud::Rect(pAuto), p.x, p.y)) {
        m_bAutoFightPressed = true;
    }
    // One touch owns the stick at a time. While it is held, or during a talk, a further touch gets
    // only the dialog's answer.
    if (m_nMoveTouchID != -1 || gm::getTalkState() != 0) {
        return bResult;
    }
    vx::ui::Window* pPotion = GetControl(8005);
    if (pPotion && pPotion->IsVisible() && IsVisible() && hud::Inside(hud::Rect(pPotion), p.x, p.y)) {
        m_bAddHPPressed = true;
    }
    const int nW = vx::graphics::GetDesignWidth();
    const int nH = vx::graphics::GetDesignHeight();
    // Touches in the last quarter of the width or the last sixth of the height are consumed and
    // never become the stick. For a 960 x 640 design, 640 / 6 is 106 in integers, so the limits
    // are x above 720 and y above 534.
    if (p.x > static_cast<float>(nW) * 0.75f || p.y > static_cast<float>(nH - nH / 6)) {
        return true;
    }
    // Only a touch that hits no UI becomes the stick; its id is kept so that TouchEnded can
    // recognise the same finger.
    if (!pUI->HitTest(&p)) {
        m_nMoveTouchID = pTouch->getID();
    }
    return bResult;
}

bool CMainScenePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // Lifting another finger must not stop the movement, so only the touch that owns the stick
    // clears the keys.
    if (pTouch->getID() == m_nMoveTouchID) {
        m_nMoveTouchID = -1;
        if (CPlayer* pPlayer = MainPlayer()) {
            // The four key flags are cleared together under their mutex, so other code that takes
            // the lock never sees half of the change.
            std::lock_guard<std::mutex> lock(LayzInitPlayerKeyMoveMutex());
            pPlayer->m_bKeyLeft = pPlayer->m_bKeyRight = pPlayer->m_bKeyUp = pPlayer->m_bKeyDown = false;
        }
    }
    const cc::CCPoint p = pTouch->getLocation();
    // The release point decides, not where the touch began. The break keeps overlapping controls
    // from sending two requests for one touch.
    for (unsigned int nID : {8005u, 9001u, 9002u}) {
        if (hud::Inside(hud::Rect(this, nID), p.x, p.y)) {
            TouchAddHPBt();
            break;
        }
    }
    // During full-screen text in scene 998 the scene's script is told of each lifted touch.
    if (gm::getTalkState() == 3 && CurrentSceneID() == 998) {
        if (CScene* pScene = gm::GetCurrentScene()) {
            if (CToLuaScript* pScript = pScene->GetLuaScript()) {
                pScript->ExecuteGlobalFunction("TouchEnd");
            }
        }
    }
    m_bAddHPPressed = false;
    m_bAutoFightPressed = false;
    return bResult;
}

void CMainScenePage::HandleInput()
{
    CPlayer* pPlayer = MainPlayer();
    if (!IsVisible() || !pPlayer) {
        return;
    }
    if (gm::getTalkState() == 0) {
        // With no talk running, the two talk text boxes are hidden again on each call.
        for (unsigned int nID : {7000u, 7004u}) {
            if (vx::ui::Window* p = GetControl(nID)) {
                p->ShowWindow(false);
            }
        }
        vx::ui::Button* pQTE = dynamic_cast<vx::ui::Button*>(GetControl(8006));
        if (pQTE && pQTE->TestClick()) {
            CShape* pTarget = GetQTEDestShape();
            const uint32_t nOcc = pPlayer->GetOcupation();
            // Occupations 1 to 4 index the table from 0, so occupation 3 uses skill 51; anything
            // else is rejected before the table is read.
            if (pTarget && nOcc >= 1 && nOcc <= 4) {
                pPlayer->UseSkill(kQTESkill[nOcc - 1]);
                // The lock has to follow UseSkill, because it is put on the skill that is current
                // after that call.
                if (CSkill* pSkill = pPlayer->GetCurSkill()) {
                    pSkill->SetLockDestShape(pTarget->GetType(), pTarget->GetID());
                }
            }
            // The QTE is spent by the click, even when there was no target or no matching
            // occupation.
            DisableQTESkill();
            pQTE->ShowWindow(false);
        }
    }
    // Outside the talk test above, so the toggle also answers during a talk.
    vx::ui::Button* pAuto = dynamic_cast<vx::ui::Button*>(GetControl(8009));
    if (pAuto && pAuto->TestClick()) {
        if (CheckShowAutoFight() == 1) {
            // The flag is flipped first because BeginAutoFight reads it to decide between starting
            // and stopping.
            m_bAutoFight = !m_bAutoFight;
            BeginAutoFight();
        } else {
            gm::TNotify(40708, kNoticeText, nullptr, nullptr);
        }
    }
}

// ---- Auto-fight ----

int CMainScenePage::CheckShowAutoFight()
{
    CPlayer* pPlayer = MainPlayer();
    return pPlayer && InAutoFightScene() && pPlayer->GetVipLevel() >= VipFunction(36, "vip_level") ? 1 : 0;
}

// Acts on m_bAutoFight without changing it, so the caller sets the flag first. Each direction
// shows its own notice.
void CMainScenePage::BeginAutoFight()
{
    CPlayer* pMain = MainPlayer();
    if (!pMain) {
        return;
    }
    if (m_bAutoFight) {
        gm::TNotify(180545, kNoticeText, nullptr, nullptr);
        pMain->StartAAI(88);
    } else {
        gm::TNotify(180546, kNoticeText, nullptr, nullptr);
        pMain->StopAAI();
    }
}

// Stops without a notice, unlike BeginAutoFight, and clears the flag even when there is no main
// player.
void CMainScenePage::EndAutoFight()
{
    m_bAutoFight = false;
    if (CPlayer* pMain = MainPlayer()) {
        pMain->StopAAI();
    }
}

// ---- Potion ----

RECTF CMainScenePage::GetAddHPRectF()
{
    return hud::Rect(this, 8005);
}

// Runs through the refusals in order, then either uses a held item or buys the recovery.
// Conditions that make the potion unavailable return silently, while full health, the used-up
// limit and too little gold show a toast.
void CMainScenePage::TouchAddHPBt()
{
    // Counts requests, including those refused below.
    ++m_nAddHPTouches;
    if (gm::getTalkState() != 0 || gm::GetGameState() == E_JINGJICHANG) {
        return;
    }
    CPlayer* pPlayer = MainPlayer();
    vx::ui::Window* pButton = GetControl(8005);
    if (!pPlayer || !m_bAddHPEnable || !pButton || !pButton->IsVisible()) {
        return;
    }
    if (pPlayer->GetVarInt("function_addhp_addmp") <= 0) {
        return;
    }
    if (pPlayer->GetHP() >= pPlayer->GetFinalHP()) {
        gm::TNoastL(10528, kNoticeColour);
        return;
    }
    // The limit comes from the table row of the player's VIP level: with a recovernum of 3, counts
    // 0 to 2 pass and 3 is refused. Without the table the limit is 0, so a count of 0 is already
    // refused.
    zConfigTable* pVip = GetVipListTable();
    const int nMaxRecover = pVip ? pVip->cellToInt32(pPlayer->GetVipLevel(), "recovernum") : 0;
    if (pPlayer->GetVarInt("DW_COPYROMM_RECOVER_NUM") >= nMaxRecover) {
        gm::TNoastL(180518, kNoticeColour);
        return;
    }
    CScene* pScene = gm::GetCurrentScene();
    const int nPrice = pPlayer->GetVarInt("COPYROMM_MONEY_RECOVER");
    // A price of 0 skips both the item and the gold test and goes straight to BuyRecover, so no
    // item is used up.
    if (nPrice != 0) {
        const int nCount = pPlayer->IsHaveGoodsByOriname("yaoping");
        if (nCount >= 1) {
            if (CGoods* pGoods = pPlayer->GetGoodsByOriName("yaoping")) {
                // Counted here because this path returns before the count below; each successful
                // path adds exactly one.
                if (pScene) {
                    ++pScene->m_nRecoverCount;
                }
                pPlayer->UseGoods(pGoods->GetUUID(), 1);
                return;
            }
        } else if (pPlayer->GetGold() < static_cast<uint32_t>(nPrice)) {
            gm::TNoastL(10506, kNoticeColour);
            return;
        }
    }
    pPlayer->BuyRecover();
    if (pScene) {
        ++pScene->m_nRecoverCount;
    }
}

// Only tells others about a heal and sets up its display; it does not change the player's HP
// itself. The server message is sent even without a main player, the relay only with one.
void CMainScenePage::SetRenderAddHp(int nHP, int nMP)
{
    uint8_t ext[46] = {};
    ext[0] = 1;
    ext[1] = Cmd::MSG_CG_MESSAGEEXT;
    PutU32(ext, 6, 95);
    PutU32(ext, 10, 1);
    // The amounts are sent negated, as two's complement in an unsigned field: a heal of 500 is
    // written as 0xFFFFFE0C. The relay below carries the HP amount with its sign unchanged.
    PutU32(ext, 38, static_cast<uint32_t>(-nHP));
    PutU32(ext, 42, static_cast<uint32_t>(-nMP));
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(ext), sizeof(ext));
    m_bShowAddHP = true;
    m_nAddHPNum = nHP;
    if (CPlayer* pPlayer = MainPlayer()) {
        uint8_t relay[32] = {};
        relay[0] = 1;
        relay[1] = 53;
        PutU32(relay, 6, pPlayer->GetType());
        PutU32(relay, 10, pPlayer->GetID());
        // The same player's type and id fill both pairs of the relay.
        PutU32(relay, 14, pPlayer->GetType());
        PutU32(relay, 18, pPlayer->GetID());
        PutU32(relay, 22, 15);
        PutU32(relay, 26, static_cast<uint32_t>(nHP));
        gm::sendMsgAround(reinterpret_cast<Cmd::t_NullCmd*>(relay), sizeof(relay));
    }
    // At a clock of 50000 ms the lock end becomes 62000. While m_bAddHPEnable is false,
    // TouchAddHPBt returns without a toast; a heal of 0 or less sets no lock.
    if (nHP > 0) {
        m_bAddHPEnable = false;
        m_dwAddHPLockEnd = vx::time::GetCurTime() + 12000;
    }
}

// ---- Script functions ----

namespace {

// Gives null while the page does not exist, which is why the functions below test it before use.
CMainScenePage* Hud() { return pages::Get(&CInterface::GetMainScenePage); }

}  // namespace

void SetRenderAddHPMP(int nHP, int nMP)
{
    if (CMainScenePage* p = Hud()) {
        p->SetRenderAddHp(nHP, nMP);
    }
}

int IsMainPlayerCanUseSkill(int nSkillID)
{
    CMainScenePage* p = Hud();
    // Without the page the answer is 0, so the script sees the skill as not usable.
    return p ? p->IsCanUseThisSkill(nSkillID) : 0;
}

void BlinkSkill(int nIndex)
{
    if (CMainScenePage* p = Hud()) {
        p->BlinkSkill(nIndex);
    }
}

void BlinkSkillIndex(int nIndex)
{
    // Calls the free function above, so both script names have the same effect.
    BlinkSkill(nIndex);
}

void SetNuState()
{
    if (CMainScenePage* p = Hud()) {
        p->SetNuState();
    }
}

void PlaySkillAddEffect()
{
    if (CMainScenePage* p = Hud()) {
        // The index -1 stands for all four highlights; 0 to 3 would run a single one.
        p->SetShowSkillEffect(-1);
    }
}

void SetClickAngerState(bool bPending)
{
    if (CMainScenePage* p = Hud()) {
        p->SetClickAngerState(bPending);
    }
}

void SetTimeShow(bool bShow)
{
    if (CMainScenePage* p = Hud()) {
        p->SetTimeShow(bShow);
    }
}
