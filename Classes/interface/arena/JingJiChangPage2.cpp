/*
 * Draws the arena opponent list and turns its clicks into a fight, a details query or a purchase
 * question. Create caches the slot controls, and Open loads the challenge picture and asks for the
 * arena scene. The touch handlers only record which area is pressed, for Render to highlight,
 * while HandleInput polls the controls for the clicks themselves. Opponents are held as object id
 * and kind and looked up in the current scene at each use, so a removed object simply drops out.
 * Close hides the page but leaves the opponents in the scene, as Challenge needs; TrueClose
 * deletes them and leaves the arena.
 */
#include "interface/arena/JingJiChangPage2.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/arena/DuelBars.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PageText.h"
#include "interface/generals/MercenaryListPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

#pragma pack(push, 1)
// Packed so that the fields follow the two-byte head without padding: 2 + 4 + 4 + 4 + 40 + 4 = 58
// bytes. A changed field type or order changes the message that is sent.
struct OpponentDetailsCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwZero;
    uint32_t dwObjectID;
    uint8_t byZero[40];
    uint32_t dwMore;
};
#pragma pack(pop)
static_assert(sizeof(OpponentDetailsCmd) == 58, "player-details query is 58 bytes");

// Gold the player must hold before the page offers the purchase; with less, the buy-gold question
// comes up instead. The purchases themselves go through BuyArena and CleanArenaCD, which are not
// passed these amounts.
constexpr uint32_t kOpponentGoldBuy = 20;
constexpr uint32_t kOpponentGoldClear = 3;

// The box answers below are free functions, so they look the page up again when they run. The
// result is null while there is no interface.
CJingJiChangPage2* OpponentPage()
{
    CInterface* t = gm::GetInterface();
    return t ? t->GetJingJiChangPage2() : nullptr;
}

// Offers the shopping mall when the gold is too low. JJCCancelBuyGold is both the No answer and
// the close event, so dismissing the box takes the same path as refusing.
void OpponentGoldBox(vx::ui::Dialog* pParent)
{
    CMsgBoxPage* pBox = gm::GetInterface() ? gm::GetInterface()->GetMsgBoxPage() : nullptr;
    if (pBox) {
        pBox->Open(hud::Text(180371), EMSG_YESNO, JJCBuyGold, JJCCancelBuyGold, 180431, 30137, 30140, false, false);
        pBox->SetParentDlg(pParent);
        pBox->SetCloseEvent(JJCCancelBuyGold);
    }
}

}  // namespace

// Yes answer to the buy-a-challenge question. The main player is fetched when the answer arrives,
// not when the box opened, so a player gone in between makes this do nothing.
void JJCAddTiaoZhanTime(void*)
{
    if (CPlayer* p = gm::GetMainPlayer()) {
        p->BuyArena();
    }
}

void JJCCancelCoolDownTime(void*)
{
    if (CPlayer* p = gm::GetMainPlayer()) {
        p->CleanArenaCD();
    }
}

void JJCBuyGold(void*)
{
    OpenCShoppingMallPage(0, OpponentPage());
}

// Makes the page the popup again after the gold question, but only if it is still visible, so a
// page closed in the meantime is not brought back.
void JJCCancelBuyGold(void*)
{
    CJingJiChangPage2* p = OpponentPage();
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

CJingJiChangPage2::~CJingJiChangPage2()
{
    if (m_hTexture) {
        vx::graphics::DeleteTexture(m_hTexture);
    }
}

// Slot k owns the control ids from 3000 + 1000 * k: slot 2 takes 5000 to 5004 and the last slot
// 7000 to 7004. The lookups run even if the layout failed to load, and the load result is still
// what is returned.
bool CJingJiChangPage2::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    for (int k = 0; k < kSlots; ++k) {
        const unsigned int base = 3000 + 1000 * static_cast<unsigned int>(k);
        m_slots[k].pRank = GetControl(base);
        m_slots[k].pModel = GetControl(base + 1);
        m_slots[k].pPower = GetControl(base + 2);
        m_slots[k].pName = GetControl(base + 3);
        m_slots[k].pChallenge = GetControl(base + 4);
    }
    // Its left edge is the reference point from which Render places sliding slots.
    m_pSlideOrigin = GetControl(10001);
    return bLoaded;
}

// Seconds until the next fight is allowed, from 0 to 600. With a last fight at 1000 and a server
// time of 1250, 250 seconds have passed and 350 are left; from 1600 on the result is 0. A null
// player also gives 0, so callers need their own player check.
int CJingJiChangPage2::CoolDownLeft(const CPlayer* pMain)
{
    if (!pMain) {
        return 0;
    }
    // A last fight ahead of the server clock means the whole cool-down is left.
    const int64_t nLast = pMain->GetVarInt("LAST_ARENA_FIGHT_TIME");
    const int64_t nNow = gm::GetServiceTimeUN();
    if (nLast > nNow) {
        return kCoolDownSeconds;
    }
    const int64_t nPassed = nNow - nLast;
    return nPassed >= kCoolDownSeconds ? 0 : static_cast<int>(kCoolDownSeconds - nPassed);
}

// Does nothing without a main player. It does not show the window itself; it prepares the texture,
// the fight-scene state and the scene.
void CJingJiChangPage2::Open()
{
    if (!gm::GetMainPlayer()) {
        return;
    }
    // A second Open without a Close in between would otherwise lose the old texture handle.
    if (m_hTexture) {
        vx::graphics::DeleteTexture(m_hTexture);
    }
    m_hTexture = vx::graphics::CreateTexture("interfacetexture/bj_5.png", false);
    GameManager* pManager = GameManager::GetInstance();
    pManager->SetFightSceneState(FIGHTSCENESTATE_OUTLINE);
    CScene* pScene = gm::GetCurrentScene();
    // The scene is requested only when another one is current, so reopening the page inside the
    // arena does not enter it again.
    if (pScene && pScene->GetID() != 1110) {
        pManager->RequestEnterScene(1110, 0, 0, 1);
    }
}

void CJingJiChangPage2::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the popup only when it is this page, so that a popup belonging to another dialog stays
    // up.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    if (m_hTexture) {
        vx::graphics::DeleteTexture(m_hTexture);
        // Zero marks the texture as released: Open and the destructor then do not delete it twice,
        // and Render skips the challenge pictures.
        m_hTexture = 0;
    }
    if (vx::ui::Dialog* pFight = gm::GetInterface() ? gm::GetInterface()->GetPage(14) : nullptr) {
        pFight->Open();
    }
}

// Leaves the arena altogether, from the exit button. Unlike Close it deletes the opponents, resets
// the fight-scene state and returns to the main loop, and it does not open page 14. The texture is
// kept until the next Open, Close or the destructor.
void CJingJiChangPage2::TrueClose()
{
    ClearVsPlayerInfo();
    GameManager::GetInstance()->SetFightSceneState(FIGHTSCENESTATE_NONE);
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    ReturnToMainLoopGame();
}

// Deletes the scene objects recorded in m_vsPlayers, where id 0 means an empty entry. A record is
// cleared even when there is no scene to delete from. The slots only lose their id and kind, which
// is enough for Render and HandleInput to pass over them; their control pointers from Create stay
// in use.
void CJingJiChangPage2::ClearVsPlayerInfo()
{
    CScene* pScene = gm::GetCurrentScene();
    for (VsPlayer& v : m_vsPlayers) {
        if (v.nID != 0) {
            if (pScene) {
                pScene->DeleteChildObject(v.nKind, static_cast<uint32_t>(v.nID));
            }
            v = VsPlayer();
        }
    }
    for (tagOfflinePlayer& s : m_slots) {
        s.nObjectID = 0;
        s.nObjectKind = 0;
    }
}

// Render calls this before drawing, so the cool-down text counts down without a timer of its own.
void CJingJiChangPage2::FreshPlayerDate2()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    FormatCut(m_szText[0], sizeof(m_szText[0]), hud::Text(30114), pMain->GetVarInt("ARENA_CHANCE"));
    hud::SetText(GetControl(9000), m_szText[0]);
    FormatCut(m_szText[1], sizeof(m_szText[1]), hud::Text(30112), pMain->GetVarInt("ARENA_LAST_WIN"));
    hud::SetText(GetControl(9002), m_szText[1]);
    std::string strTime;
    gm::ChangeUint2TimeStr(CoolDownLeft(pMain), strTime);
    FormatCut(m_szText[2], sizeof(m_szText[2]), hud::Text(30116), strTime.c_str());
    hud::SetText(GetControl(9003), m_szText[2]);
}

// Starts the fight against slot k. The checks run in order: a challenge left, no cool-down, and an
// opponent object present in the scene. The first two notify the player on failure, the last
// returns silently. Nothing is changed until all three pass.
void CJingJiChangPage2::Challenge(int k)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    if (pMain->GetVarInt("ARENA_CHANCE") < 1) {
        gm::TNotify(30467, "#00ccff", "", "");
        return;
    }
    if (CoolDownLeft(pMain) > 0) {
        gm::TNotify(30449, "#00ccff", "", "");
        return;
    }
    CScene* pScene = gm::GetCurrentScene();
    tagOfflinePlayer& s = m_slots[k];
    // The cast yields null both for a missing object and for one that is not a player, so the
    // single test below covers both.
    CPlayer* pVs = pScene ? dynamic_cast<CPlayer*>(
                                pScene->GetChildObjectByTypeId(s.nObjectKind, static_cast<uint32_t>(s.nObjectID)))
                          : nullptr;
    if (!pVs) {
        return;
    }
    pScene->ExcuteScriptFunction("Ready", static_cast<int>(pVs->GetID()), 0, 0);
    pVs->PreLoadAllSkill();
    // The fighters get different camps, 3 for the opponent and 2 for the player, before the duel
    // starts.
    pVs->SetCamp(3);
    pMain->SetCamp(2);
    pMain->ResetSkillCoolDownTime();
    duelbars::StartFighter(pVs, pMain);
    // This must be Close and not TrueClose: the opponent has to stay in the scene, since pVs is
    // still read below and is the one to be fought. The fight-scene and game states are set after
    // the page is gone.
    Close();
    GameManager* pManager = GameManager::GetInstance();
    pManager->SetFightSceneState(FIGHTSCENESTATE_OUTLINE);
    pManager->SetGameState(E_JINGJICHANG, false);
    if (CJingJiChangeEnemyHpPage* pHp = gm::GetInterface() ? gm::GetInterface()->GetJingJiChangEnemyHpPage() : nullptr) {
        pHp->SetEnemyPlayerId(pVs->GetID());
    }
}

// Asks the server for the details of the opponent in slot k. The braces zero the whole command
// first, so fields not filled in here carry no stray memory. The caller makes sure that the slot's
// id is not 0.
void CJingJiChangPage2::AskDetails(int k)
{
    OpponentDetailsCmd cmd{};
    Cmd::InitCommand(cmd, 1, 101);
    cmd.dwObjectID = static_cast<uint32_t>(m_slots[k].nObjectID);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,id:%d]\n", 1, 101, m_slots[k].nObjectID);
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
}

void CJingJiChangPage2::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    if (loginui::Clicked(GetControl(1000))) {
        PlayUiSoundEffect(28);
    }
    // HandleInput goes on after TrueClose, but the slot ids are 0 by then, so the loop at the end
    // finds no opponent to act on.
    if (loginui::Clicked(GetControl(10000))) {
        PlayUiSoundEffect(3);
        TrueClose();
    }
    CMsgBoxPage* pBox = gm::GetInterface() ? gm::GetInterface()->GetMsgBoxPage() : nullptr;
    if (loginui::Clicked(GetControl(9001))) {
        PlayUiSoundEffect(28);
        // A missing main player takes the same branch as too little gold.
        if (pMain && pMain->GetGold() >= kOpponentGoldBuy) {
            if (pBox) {
                pBox->Open(hud::Text(30448), EMSG_YESNO, JJCAddTiaoZhanTime, nullptr, 30136, 30137, 30140, false,
                           false);
                pBox->SetParentDlg(this);
            }
        } else {
            OpponentGoldBox(this);
        }
    }
    if (loginui::Clicked(GetControl(9004))) {
        PlayUiSoundEffect(28);
        // Without a cool-down the click only makes its sound, so no gold can be spent on nothing.
        // A null player counts as no cool-down and ends here too.
        if (CoolDownLeft(pMain) > 0) {
            if (pMain && pMain->GetGold() >= kOpponentGoldClear) {
                char sz[128];
                FormatCut(sz, sizeof(sz), hud::Text(30446), static_cast<int>(kOpponentGoldClear));
                if (pBox) {
                    pBox->Open(sz, EMSG_YESNO, JJCCancelCoolDownTime, nullptr, 30136, 30137, 30140, false, false);
                    pBox->SetParentDlg(this);
                }
            } else {
                OpponentGoldBox(this);
            }
        }
    }
    // Empty slots have id 0 and ignore clicks. The loop stops after a challenge because that may
    // have closed the page; a details query leaves it open.
    for (int k = 0; k < kSlots; ++k) {
        if (m_slots[k].nObjectID != 0 && loginui::Clicked(m_slots[k].pChallenge)) {
            PlayUiSoundEffect(28);
            Challenge(k);
            break;
        }
        if (m_slots[k].nObjectID != 0 && loginui::Clicked(m_slots[k].pRank)) {
            PlayUiSoundEffect(28);
            AskDetails(k);
        }
    }
}

// Maps a point to the code kept in m_nPressed: 100 to 102 for the three page buttons, k for a
// slot's model, k + 10 for its rank text, -1 for none. Slot 2 thus gives 2 or 12. Render compares
// against the same codes, so both must change together, and more than ten slots would make the
// ranges overlap. Slots still sliding or turning are left out.
int CJingJiChangPage2::PressedAt(float x, float y) const
{
    auto in = [&](unsigned int id) {
        return hud::Inside(hud::Rect(const_cast<CJingJiChangPage2*>(this), id), x, y);
    };
    if (in(1000)) return 100;
    if (in(9001)) return 101;
    if (in(9004)) return 102;
    for (int k = 0; k < kSlots; ++k) {
        const tagOfflinePlayer& s = m_slots[k];
        if (s.bSliding || s.bRotating) {
            continue;
        }
        if (s.pModel && s.pModel->IsVisible() && hud::Inside(hud::Rect(s.pModel), x, y)) return k;
        if (s.pRank && s.pRank->IsVisible() && hud::Inside(hud::Rect(s.pRank), x, y)) return k + 10;
    }
    return -1;
}

// The base dialog handles the touch first and its result is returned unchanged; the pressed code
// only drives the highlight.
bool CJingJiChangPage2::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsActive()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const int n = PressedAt(pt.x, pt.y);
    if (n != -1) {
        m_nPressed = n;
        m_bReleased = false;
    }
    return bResult;
}

bool CJingJiChangPage2::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const int n = PressedAt(pt.x, pt.y);
    // Sliding onto another area moves the highlight there. Sliding onto empty space gives -1,
    // which is ignored, so the last area stays lit until the touch ends.
    if (n != -1 && n != m_nPressed) {
        m_nPressed = n;
        m_bReleased = false;
    }
    return bResult;
}

bool CJingJiChangPage2::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    m_bReleased = true;
    m_nPressed = -1;
    return bResult;
}

void CJingJiChangPage2::Render()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!IsVisible() || !pMain) {
        return;
    }
    FreshPlayerDate2();
    vx::ui::Dialog::Render();
    // Black at alpha 0xD0, about 82 percent, over what the base dialog just drew. The pictures and
    // texts that follow have to come after it or they would be dimmed as well.
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                                  static_cast<float>(vx::graphics::GetDesignHeight()), 0xD0000000u);
    const bool bHeld = !m_bReleased;
    hud::Icon(0, 113, hud::Grow(hud::Rect(this, 1000), bHeld && m_nPressed == 100 ? 10.0f : 0.0f));
    hud::Icon(25, 12, hud::Rect(this, 2000));
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (pFont) {
        const RECTF rcTitle = hud::Rect(this, 2001);
        const char* pszTitle = hud::Text(30109);
        const float w = pFont->GetWidthFromString(pszTitle);
        const float x = (rcTitle.left + rcTitle.right - w) / 2.0f;
        const float y = rcTitle.bottom - static_cast<float>(pFont->GetFontSize());
        pFont->BeginRenderText();
        // Four black copies shifted by 2 units form an outline; the coloured text has to be drawn
        // last to lie on top of them.
        const float d[4][2] = {{0.0f, 2.0f}, {0.0f, -2.0f}, {2.0f, 0.0f}, {-2.0f, 0.0f}};
        for (const auto& o : d) {
            pFont->RenderText(x + o[0], y + o[1], pszTitle, 0xFF000000, 1.0f);
        }
        pFont->RenderText(x, y, pszTitle, 0xFFF3CE9F, 1.0f);
        pFont->EndRenderText();
    }
    // The own arena rank in digit pictures.
    char szRank[16];
    vx::format::Format(szRank, sizeof(szRank), "%d", pMain->GetArenaRank());
    const RECTF rcRank = hud::Rect(this, 2002);
    const int nDigits = static_cast<int>(std::strlen(szRank));
    // Digits are 30 units apart, so starting 15 units per digit left of the centre centres the
    // number. For "128" around 400 the pictures start at 355, 385 and 415.
    float x = (rcRank.left + rcRank.right) / 2.0f - 15.0f * static_cast<float>(nDigits);
    for (const char* c = szRank; *c; ++c, x += 30.0f) {
        if (*c >= '0' && *c <= '9') {
            hud::IconAt(5, 50u + static_cast<unsigned int>(*c - '0'), x, rcRank.bottom - 24.0f * 1.5f, 1.5f);
        }
    }
    uint16_t wFrame[9] = {};
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal5", wFrame);
    hud::Frame(0, wFrame, hud::Rect(this, 9005));
    hud::Icon(0, 48, hud::Grow(hud::Rect(this, 9001), bHeld && m_nPressed == 101 ? 10.0f : 0.0f));
    hud::Icon(0, 49, hud::Grow(hud::Rect(this, 9004), bHeld && m_nPressed == 102 ? 10.0f : 0.0f));
    const int now = static_cast<int>(vx::time::GetCurTime());
    CScene* pScene = gm::GetCurrentScene();
    if (m_nListMode == 1) {
        for (int k = 0; k < kSlots; ++k) {
            tagOfflinePlayer& s = m_slots[k];
            // Looked up anew each frame rather than kept as a pointer, so an opponent deleted from
            // the scene leaves its slot undrawn instead of a dangling pointer.
            CPlayer* pVs = pScene && s.nObjectID != 0
                               ? dynamic_cast<CPlayer*>(pScene->GetChildObjectByTypeId(
                                     s.nObjectKind, static_cast<uint32_t>(s.nObjectID)))
                               : nullptr;
            if (!pVs) {
                continue;
            }
            if (s.bSliding) {
                // Offset is speed times the time since the slide began. At speed 0.5 and distance
                // 300, 400 time units give 200; at 601 the offset of 300.5 passes the end, is cut
                // to 300, and the slot shows its windows, changes animation and starts to turn.
                float fOffset = s.fSlideSpeed * static_cast<float>(now - s.nSlideStart);
                if (fOffset > s.fSlideDistance) {
                    s.bSliding = false;
                    for (vx::ui::Window* w : {s.pRank, s.pModel, s.pChallenge, s.pPower, s.pName}) {
                        if (w) w->ShowWindow(true);
                    }
                    s.strAnim = "s000";
                    s.bRotating = true;
                    s.nRotateStart = now;
                    fOffset = s.fSlideDistance;
                }
                // The slide starts 300 units left of the origin control, and all five windows are
                // centred on one vertical line, keeping their own top. With the origin at 400, an
                // offset of 200 and a model 100 wide, the line is at 350, and a window 60 wide
                // moves to 320.
                const float centre = hud::Rect(m_pSlideOrigin).left - 300.0f + fOffset + hud::Width(hud::Rect(s.pModel)) / 2.0f;
                for (vx::ui::Window* w : {s.pRank, s.pModel, s.pChallenge, s.pPower, s.pName}) {
                    if (w) {
                        const RECTF rc = hud::Rect(w);
                        w->MoveTo(static_cast<int>(centre - hud::Width(rc) / 2.0f), static_cast<int>(rc.top));
                    }
                }
            }
            if (s.bRotating) {
                // The angle grows from its default of 4.712389 and is held at 5.1836276, where the
                // turn ends and the slot can be pressed again.
                s.fAngle += static_cast<float>(now - s.nRotateStart) * 0.0007853981f;
                if (s.fAngle > 5.1836276f) {
                    s.fAngle = 5.1836276f;
                    s.bRotating = false;
                }
            }
            if (pFont && s.pRank && s.pRank->IsVisible()) {
                char sz[64];
                FormatCut(sz, sizeof(sz), hud::Text(30108), pVs->GetArenaRank());
                const float fScale = m_nPressed == k + 10 && bHeld ? 1.2f : 0.9f;
                const RECTF rc = hud::Rect(s.pRank);
                // The measured width is scaled like the text, otherwise the enlarged pressed text
                // would sit off centre. The icon is not part of the centring; it follows at the
                // text's right end.
                const float w = pFont->GetWidthFromString(sz) * fScale;
                const float tx = (rc.left + rc.right - w) / 2.0f;
                const float ty = rc.bottom - static_cast<float>(pFont->GetFontSize()) * fScale;
                pFont->BeginRenderText();
                pFont->RenderText(tx, ty, sz, 0xFFD47C25, fScale);
                pFont->EndRenderText();
                hud::IconAt(0, 41, tx + w, ty + 5.0f, fScale);
            }
            if (m_hTexture && s.pChallenge && s.pChallenge->IsVisible()) {
                const RECTF rc = hud::Rect(s.pChallenge);
                vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc),
                                            m_nPressed == k && bHeld ? 0xFFFF0000u : 0xFFFFFFFFu, m_hTexture, false);
            }
            vx::ui::Dialog* pInfo = gm::GetInterface() ? gm::GetInterface()->GetPage(65) : nullptr;
            // The model is drawn without asking whether its window is visible, so it can be seen
            // during the slide, before the windows are shown. While page 65 is visible the models
            // are left out.
            if (s.pModel && !(pInfo && pInfo->IsVisible())) {
                const RECTF rc = hud::Rect(s.pModel);
                CMercenaryListPage::DisPlayRole(&rc, nullptr, s.strAnim, s.fAngle, pVs);
            }
            if (pFont && s.pPower && s.pPower->IsVisible()) {
                char sz[32];
                vx::format::Format(sz, sizeof(sz), "%d", pVs->GetFightPowerValue());
                const RECTF rc = hud::Rect(s.pPower);
                float iw = 0.0f, ih = 0.0f;
                hud::IconSize(0, 193, &iw, &ih);
                // Icon, a gap of 25 and the number are centred as one row. With an icon 40 wide
                // and text 100 wide the total is 36 + 25 + 90 = 151; around 400 the row starts at
                // 324.5 and the number at 385.5.
                const float total = iw * 0.9f + 25.0f + pFont->GetWidthFromString(sz) * 0.9f;
                const float left = (rc.left + rc.right - total) / 2.0f;
                const float cy = (rc.top + rc.bottom) / 2.0f;
                // RECTF takes left, right, top, bottom in that order. The 0.45 is half of the 0.9
                // scale, which centres the icon vertically.
                hud::Icon(0, 193, RECTF{left, left + iw * 0.9f, cy - ih * 0.45f, cy + ih * 0.45f}, 0xFFFF0000);
                pFont->BeginRenderText();
                pFont->RenderText(left + iw * 0.9f + 25.0f, cy - static_cast<float>(pFont->GetFontSize()) * 0.45f, sz,
                                  0xFFDB1AC7, 0.9f);
                pFont->EndRenderText();
            }
            if (pFont && s.pName && s.pName->IsVisible()) {
                char sz[96];
                vx::format::Format(sz, sizeof(sz), "%s(lv.%d)", pVs->GetName(), pVs->GetRoleLevel());
                pFont->BeginRenderText();
                pFont->RenderText(hud::Rect(s.pName), sz, 0xFFF3CE9F, 0.8f);
                pFont->EndRenderText();
            }
        }
    } else if (pFont) {
        const float w = static_cast<float>(vx::graphics::GetDesignWidth());
        const float h = static_cast<float>(vx::graphics::GetDesignHeight());
        pFont->BeginRenderText();
        pFont->RenderText(RECTF{0.0f, w, 0.0f, h}, hud::Text(30436), 0xFFF3CE9F, 1.0f);
        pFont->EndRenderText();
    }
    // Comes last so that the dialog's controls are drawn over the pictures and the dark layer.
    DrawControl();
}
