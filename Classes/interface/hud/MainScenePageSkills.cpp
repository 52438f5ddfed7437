// The fight HUD's frame: the order in which Render decides and draws, and the
// six skill buttons with presses, skill use, costs, cooldown digits, learning
// from the HUD, the rage bar, the rage transform and its purchase.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Buffer.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"

// Draws the fight screen once per frame and turns key and touch presses on six buttons into skill
// use. Render picks between talk and HUD; the HUD path ends in RenderSkillButtons, which refreshes
// the button rectangles, updates the rage state, reads presses, settles skills and usability, then
// presses and draws. m_nNuState steers that path: 0 is the normal form, 1 the transform animation,
// 2 the rage form. m_rcButton, g_bInRect, m_bUsable and m_nButtonSkill carry one step's results to
// the next, so the order within a frame matters.
const unsigned int CMainScenePage::kButtonID[kButtons] = {3000, 6000, 5000, 4000, 4001, 4002};
// Distance from the button's centre within which a touch counts, in the same units as the touch
// points; it does not follow the control's size.
const float CMainScenePage::kPressRadius[kButtons] = {90.0f, 60.0f, 60.0f, 60.0f, 60.0f, 60.0f};
// Skill just learned by tapping an empty button, or -1. It stops a held finger from learning again
// until the skill turns up in a slot.
int CMainScenePage::s_nLastStudySkill = -1;

namespace {

// The same colour in two forms: TNoastL takes the number, TNotify takes the text.
const uint32_t kNoticeColour = 0x00ccff;
const char* const kNoticeText = "#00ccff";
// Length of the full rage bar, and also the span of the icon that DrawNuView cuts from, so a bar
// value serves directly as an icon coordinate.
const float kBarMax = 85.0f;
// By occupation 1-5: the rage form's skill; 1-4: its buffer.
const int kNuSkill[] = {10, 29, 50, 70, 90};
// Four entries for occupations 1-4; look it up with OccIndex(pPlayer, 4) so that a fifth
// occupation gives -1 instead of reading past the end.
const int kNuBuffer[] = {1, 4, 2, 5};
// By occupation 1-6: the transform's icon skill in scene 999.
const int kDefaultIconSkill[] = {5, 28, 45, 65, 85, 115};
// By occupation 1-4: the rage skills taught in scene 999 into slots 100-102.
const int kNuStudy[4][3] = {{303, 301, 300}, {35, 33, 34}, {305, 307, 304}, {308, 310, 309}};
// Keys of the buttons (two each); read as the engine reports them.
const unsigned char kKeys[6][2] = {{0x60, 0x48}, {0x61, 0x4A}, {0x62, 0x4B}, {0x63, 0x4C}, {0x64, 0xBA}, {0x65, 0x20}};
// Indexed by button 1-4 and equal to kButtonID there; entry 0 is a filler, as UnlockArrow leaves
// early for button 0.
const unsigned int kArrowControl[5] = {0, 6000, 5000, 4000, 4001};
// Glow sprite angles of buttons 1-5 in the transform.
const float kGlowAngle[6] = {0.0f, 345.0f, 20.0f, 70.0f, 110.0f, 106.0f};

CPlayer* MainPlayer()
{
    return gm::GetMainPlayer();
}

// Gives -1 when there is no scene, so the comparisons with scene numbers simply fail and callers
// need no null check.
int CurrentSceneID()
{
    CScene* pScene = gm::GetCurrentScene();
    return pScene ? pScene->GetSceneID() : -1;
}

vx::ui::TypeFont* Font()
{
    return vx::ui::Manager::GetInstance()->GetTypeFont(0);
}

// Turns the one-based occupation into a table index, or -1 outside 1..nCount. nCount must equal
// the length of the table being read.
int OccIndex(CPlayer* pPlayer, int nCount)
{
    const int nOcc = static_cast<int>(pPlayer->GetOcupation());
    return nOcc >= 1 && nOcc <= nCount ? nOcc - 1 : -1;
}

int NuSkill(CPlayer* pPlayer)
{
    const int i = OccIndex(pPlayer, 5);
    return i < 0 ? 0 : kNuSkill[i];
}

struct tagIcon {
    unsigned int nSet = 0;
    unsigned int nIcon = 0;
    bool bOk = false;
};

// Looks up the icon by the skill id written as a text row key. bOk stays false for a negative id,
// a missing table or an empty icon cell, and DrawIcon then draws nothing, so callers may pass -1
// for an empty slot.
tagIcon SkillIcon(int nSkillID)
{
    tagIcon icon;
    zConfigTable* pTable = GetSkillTable();
    if (!pTable || nSkillID < 0) {
        return icon;
    }
    char szRow[16];
    std::snprintf(szRow, sizeof(szRow), "%d", nSkillID);
    const char* pszIcon = pTable->cell(szRow, "SKILLNORMALICON");
    if (!*pszIcon) {
        return icon;
    }
    icon.nSet = pTable->cellToUInt32(szRow, "IMAGESETID");
    icon.nIcon = pTable->cellToUInt32(szRow, "SKILLNORMALICON");
    icon.bOk = true;
    return icon;
}

// A missing table reads as 0, so callers cannot tell that from a stored 0.
int SkillColumn(int nSkillID, const char* pszColumn)
{
    zConfigTable* pTable = GetSkillTable();
    if (!pTable) {
        return 0;
    }
    char szRow[16];
    std::snprintf(szRow, sizeof(szRow), "%d", nSkillID);
    return pTable->cellToInt32(szRow, pszColumn);
}

// The button rectangle shrunk by 6 % of its whole width and height on each side.
RECTF Shrunk(const RECTF& rc)
{
    // The casts cut the size and the margin to whole units: a width of 90.5 becomes 90, 6 % of it
    // is 5.4, and 5 is taken off each side.
    const float dx = static_cast<float>(static_cast<int>(static_cast<float>(static_cast<int>(hud::Width(rc))) * 0.06f));
    const float dy = static_cast<float>(static_cast<int>(static_cast<float>(static_cast<int>(hud::Height(rc))) * 0.06f));
    return hud::Grow(rc, -dx, -dy);
}

// Grown by 10 % about its centre.
RECTF Pressed(const RECTF& rc)
{
    return hud::Grow(rc, hud::Width(rc) * 0.05f, hud::Height(rc) * 0.05f);
}

float CentreX(const RECTF& rc)
{
    return (rc.left + rc.right) * 0.5f;
}

float CentreY(const RECTF& rc)
{
    return (rc.top + rc.bottom) * 0.5f;
}

void DrawIcon(const tagIcon& icon, const RECTF& rc, uint32_t dwColor, bool bGray)
{
    if (icon.bOk) {
        hud::Icon(icon.nSet, icon.nIcon, rc, dwColor, bGray);
    }
}

// Advances the animation's own clock by the frame time and then draws it. Two calls with the same
// anim in one frame therefore run it at double speed. Callers read dwTimes after the draw to learn
// whether a run has ended.
void DrawAnim(float x, float y, vx::ui::Manager::tagSequecenAnim& anim, float fScale, uint32_t dwColor = 0xFFFFFFFF)
{
    anim.dwCurTime += vx::time::GetTimeElapse();
    vx::ui::Manager::GetInstance()->DrawSequenceAnim(x, y, anim, dwColor, fScale);
}

// Clears the clock and the run count but keeps dwAnimID, so a caller that wants another animation
// must set the id itself.
void Rewind(vx::ui::Manager::tagSequecenAnim& anim)
{
    anim.dwCurTime = 0;
    anim.dwTimes = 0;
}

bool PageShown(int nSlot)
{
    CInterface* pPages = gm::GetInterface();
    vx::ui::Dialog* p = pPages ? pPages->GetPage(nSlot) : nullptr;
    return p && p->IsVisible();
}

}  // namespace

// ---- Frame ----

void CMainScenePage::Render()
{
    CPlayer* pPlayer = MainPlayer();
    if (!IsVisible() || !pPlayer) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    SetTalkControlPos();
    CInterface* pPages = pManager->GetInterface();
    vx::ui::Dialog* pNameBar = pPages ? pPages->GetPage(15) : nullptr;
    vx::ui::Dialog* pGetItem = pPages ? pPages->GetPage(42) : nullptr;
    if (pNameBar) {
        // Both pages are hidden at the start of the frame and the name bar is shown again further
        // down, so a talk frame that ends early leaves it hidden.
        pNameBar->ShowWindow(false);
    }
    if (pGetItem) {
        pGetItem->ShowWindow(false);
    }
    RenderGoods();
    TalkBookkeeping();
    // Read after TalkBookkeeping, so a state changed there would count in this same frame.
    const int nTalk = pManager->getTalkState();
    if (nTalk == 0 && pManager->GetGameState() != E_JINGJICHANG && pNameBar) {
        pNameBar->ShowWindow(true);
    }
    if (nTalk >= 1 && nTalk <= 5) {
        RenderTalk(nTalk);
        // Talk states 1-3 take the whole screen and end the frame. States 4 and 5 skip the HUD but
        // still get the auto-fight button, highlights and tips below.
        if (nTalk <= 3) {
            return;
        }
    } else {
        RenderHud();
    }
    RenderAutoFightButton();
    RenderNewSkillHighlight();
    RenderGoGoGo();
    RenderOpenNewSkillAnim();
    RenderBossTip();
}

void CMainScenePage::RenderHud()
{
    GameManager* pManager = GameManager::GetInstance();
    if (pManager->GetGameState() != E_JINGJICHANG) {
        if (vx::ui::Dialog* pNameBar = pManager->GetInterface() ? pManager->GetInterface()->GetPage(15) : nullptr) {
            pNameBar->ShowWindow(true);
        }
    }
    if (CInterface* pPages = pManager->GetInterface()) {
        if (vx::ui::Dialog* pGetItem = pPages->GetPage(42)) {
            pGetItem->ShowWindow(false);
        }
    }
    // Hidden before the duel, potion and xuli steps and before the dialog draws itself, so a
    // control that is not shown again in between stays off the screen this frame.
    for (unsigned int nID : {7000u, 7004u, 7001u, 7002u, 7003u, 5001u, 5002u, 5101u, 5102u, 8003u, 8007u, 8008u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(false);
        }
    }
    RenderDuel();
    RenderPotion();
    RenderXuli();
    // The dialog draws its controls first; the skill buttons, particles and arrows that follow are
    // painted over them.
    vx::ui::Dialog::Render();
    RenderXuliParticles();
    RenderSkillButtons();
    if (m_pFaSan) {
        // The frame time is in milliseconds while the particle system is stepped in seconds.
        m_pFaSan->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        m_pFaSan->draw();
    }
    RenderEnemyArrows();
}

// ---- Skill use rules ----

const CMainScenePage::tagCostCache& CMainScenePage::SkillCost(int nSkillID, int nLevel)
{
    // The cost table's serial is part of the cache key, so entries read from a table with another
    // serial no longer match and are read anew.
    zConfigTable* pCost = GetSkillUpGradeCostTable();
    const uint64_t serial = pCost ? pCost->serial() : 0;
    for (const tagCostCache& c : m_costCache) {
        if (c.nSkill == nSkillID && c.nLevel == nLevel && c.serial == serial) {
            return c;
        }
    }
    // Entries are replaced in turn, oldest slot first. The returned reference points into the
    // cache, so use it before further calls can overwrite that slot. A failed read is stored too,
    // with bOk false.
    tagCostCache& c = m_costCache[m_nCostNext];
    m_nCostNext = (m_nCostNext + 1) % static_cast<int>(sizeof(m_costCache) / sizeof(m_costCache[0]));
    c.nSkill = nSkillID;
    c.nLevel = nLevel;
    c.serial = serial;
    c.bOk = GetSkillTable() != nullptr &&
            ReadSkillLevelCost(SkillColumn(nSkillID, "CONSUMETYPR"), nLevel, c.dwHP, c.dwMP, c.dwNq);
    return c;
}

// Answers 1 or 0 from the player's life, the cooldown and the costs, in that order. Having exactly
// the cost is enough. It changes nothing on the player, but it may fill a cost cache entry.
int CMainScenePage::IsCanUseThisSkill(int nSkillID)
{
    CPlayer* pPlayer = MainPlayer();
    if (!GetSkillTable() || !GetSkillUpGradeCostTable() || !pPlayer || pPlayer->GetHP() == 0) {
        return 0;
    }
    CSkill* pCached = pPlayer->GetSkillFromCache(static_cast<uint32_t>(nSkillID));
    if (pCached && pCached->GetSkillLastCoolTime() != 0) {
        return 0;
    }
    const tagCostCache& c = SkillCost(nSkillID, pPlayer->GetSkillLevel(nSkillID));
    if (!c.bOk) {
        return 0;
    }
    // The sign of the rage value is tested before the cast; -1 would otherwise become 4294967295
    // and pass as more than enough.
    const bool bEnough = pPlayer->GetMP() >= c.dwMP && pPlayer->GetHP() >= c.dwHP &&
                         pPlayer->GetNq() >= 0 && static_cast<uint32_t>(pPlayer->GetNq()) >= c.dwNq;
    return bEnough ? 1 : 0;
}

// An unknown slot gives 0, while GetButtonSkill below uses -1 for a bad index; do not mix up the
// two.
int CMainScenePage::SlotSkill(int nIndex) const
{
    const auto it = m_mapSlotSkill.find(nIndex);
    return it == m_mapSlotSkill.end() ? 0 : it->second;
}

int CMainScenePage::GetButtonSkill(int nIndex) const
{
    return nIndex >= 0 && nIndex < kButtons ? m_nButtonSkill[nIndex] : -1;
}

void CMainScenePage::BlinkSkill(int nIndex)
{
    if (nIndex >= 0 && nIndex <= 4) {
        m_bBlink[nIndex] = true;
    }
}

// Starts the highlight for one of four places, or for all four with -1. With 2, places 0, 1 and 3
// are marked done at once and place 2 alone plays. Place i is drawn on button i + 1.
void CMainScenePage::SetShowSkillEffect(int nIndex)
{
    m_bNewSkillHighlight = true;
    for (int i = 0; i < 4; ++i) {
        Rewind(m_highlightAnim[i]);
        m_bHighlightDone[i] = nIndex != -1 && nIndex != i;
    }
}

// Puts the HUD into state 1, step 1, with the animation rewound. From the next RenderSkillButtons
// on, RenderTransform runs in place of the buttons until it sets state 2.
void CMainScenePage::BeginNuTransform()
{
    m_nTransformStep = 1;
    m_bNqFull = false;
    Rewind(m_nqFullAnim);
    m_nqAnim.dwAnimID = 30;
    Rewind(m_nqAnim);
    m_nNuState = 1;
}

void CMainScenePage::SetNuState()
{
    BeginNuTransform();
    CPlayer* pPlayer = MainPlayer();
    if (!pPlayer) {
        return;
    }
    pPlayer->ClearSkillCooldown();
    // Scene 999 supplies the rage form itself: mana, and three skills in slots 100-102. Buttons
    // 1-3 read exactly those slots in the rage form, as they ask for slot i + 99.
    if (CurrentSceneID() == 999) {
        pPlayer->SetMP(100000);
        const int i = OccIndex(pPlayer, 4);
        if (i >= 0) {
            for (int k = 0; k < 3; ++k) {
                pPlayer->StudySkillID(100 + k, kNuStudy[i][k]);
            }
        }
    }
}

void CMainScenePage::EnableQTE()
{
    if (vx::ui::Window* p = GetControl(8006)) {
        p->ShowWindow(true);
    }
}

RECTF CMainScenePage::GetSkill5()
{
    return hud::Rect(this, kButtonID[5]);
}


// ---- Buttons ----

void CMainScenePage::DetectPresses()
{
    // Presses are rebuilt from nothing each time this runs. A press by key leaves the touch id at
    // -1.
    for (int i = 0; i < kButtons; ++i) {
        g_bInRect[i] = false;
        m_nPressTouch[i] = -1;
    }
    vx::input::Manager* pInput = vx::input::Manager::GetInstance();
    for (int i = 0; i < kButtons; ++i) {
        // Desktop key codes; a phone build never reports them.
        if (pInput->GetKeyState(kKeys[i][0]) || pInput->GetKeyState(kKeys[i][1])) {
            g_bInRect[i] = true;
        }
    }
    // The circles are centred on m_rcButton, so the rectangles must be refreshed first. A touch
    // inside two overlapping circles presses both buttons, and where two touches share a circle
    // the later one in the list gives the id.
    for (const auto& touch : pInput->GetCurTouchesPoint()) {
        for (int i = 0; i < kButtons; ++i) {
            const float dx = touch.second.x - CentreX(m_rcButton[i]);
            const float dy = touch.second.y - CentreY(m_rcButton[i]);
            if (std::sqrt(dx * dx + dy * dy) < kPressRadius[i]) {
                g_bInRect[i] = true;
                m_nPressTouch[i] = touch.first;
            }
        }
    }
}

void CMainScenePage::RenderSkillButtons()
{
    CPlayer* pPlayer = MainPlayer();
    GameManager* pManager = GameManager::GetInstance();
    const int nScene = CurrentSceneID();
    for (int i = 0; i < kButtons; ++i) {
        m_rcButton[i] = hud::Rect(this, kButtonID[i]);
    }
    // Must come before the state is tested, because it may drop the form back to 0 in this frame.
    UpdateNuState();
    if (m_nNuState == 1) {
        RenderTransform();
        return;
    }
    const bool bNuForm = m_nNuState == 2;
    if (bNuForm && !m_bNuSkillStarted) {
        // The rage skill waits on button 0 until it is used.
        const RECTF rc = Shrunk(m_rcButton[0]);
        // Swaps between two sizes each 125 ms: at 1300 the remainder is 50 and the icon is grown,
        // at 1400 it is 150 and the icon has its normal size.
        const bool bBig = vx::time::GetCurTime() % 250 < 125;
        DrawIcon(SkillIcon(NuSkill(pPlayer)), bBig ? hud::Grow(rc, 5.0f) : rc, 0xFFFFFFFF, false);
        // Animation 30 plays through once, then the id switches to 31, which repeats for the rest
        // of the wait.
        if (m_nqAnim.dwAnimID == 30 && m_nqAnim.dwTimes == 0) {
            DrawAnim(CentreX(m_rcButton[0]) - 102.4f, CentreY(m_rcButton[0]) - 102.4f, m_nqAnim, 1.0f, 0x00000001);
        } else {
            m_nqAnim.dwAnimID = 31;
            DrawAnim(CentreX(m_rcButton[0]) - 102.4f, CentreY(m_rcButton[0]) - 102.4f, m_nqAnim, 1.6f);
        }
        CSkill* pCur = pPlayer->GetCurSkill();
        // The wait ends once the player has no current skill or it has finished. This frame still
        // returns, so the buttons take presses from the next one.
        if (!pCur || pCur->IsFinish()) {
            m_bNuSkillStarted = true;
        }
        return;
    }
    if (!m_bSkillInputEnabled) {
        // Back from the rage form the intro plays once before skill input starts.
        const float c = CentreX(m_rcButton[0]) - 96.0f;
        DrawAnim(c, c, m_nqAnim, 1.5f);
        if (m_nqAnim.dwTimes == 0) {
            return;
        }
        // Rewound for its next use; the code then falls through, so the buttons are back in the
        // same frame in which the intro ends.
        Rewind(m_nqAnim);
        m_bSkillInputEnabled = true;
    }
    DetectPresses();

    CMasterTestPage* pMaster = nullptr;
    // In scene 1114 the buttons take the skills chosen on the master test page; without that page
    // they use the player's own slots.
    if (nScene == 1114) {
        CInterface* pPages = pManager->GetInterface();
        pMaster = pPages ? pPages->GetMasterTestPage() : nullptr;
    }
    // Skills and usability are settled for the whole row before anything is pressed, so using
    // button 0 cannot change what buttons 1-5 were judged on in this frame.
    for (int i = 0; i < kButtons; ++i) {
        int nID = -1;
        if (bNuForm && i == 0) {
            nID = NuSkill(pPlayer);
        } else if (pMaster) {
            const CMasterTestPage::tagChosenSkill* pChosen = pMaster->GetSkillByIndex(i);
            nID = pChosen ? pChosen->nSkillID : -1;
        } else {
            // In the rage form button 1 reads slot 100 and button 5 slot 104; button 0 was given
            // the rage skill above.
            nID = pPlayer->GetSkillID(bNuForm ? i + 99 : i);
        }
        // In scenes 973-977 the rage form has button 0 alone; the others lose their skill and
        // press here and are skipped in the drawing loop too.
        if (bNuForm && i > 0 && nScene >= 973 && nScene <= 977) {
            nID = -1;
            g_bInRect[i] = false;
            m_nButtonSkill[i] = -1;
            continue;
        }
        m_nButtonSkill[i] = nID;
        m_bUsable[i] = nID != -1 && IsCanUseThisSkill(nID) == 1;
    }
    // Clears usability, so the icons turn grey and PressButton refuses them.
    if (pPlayer->IsInCannotUseSkill()) {
        for (bool& b : m_bUsable) {
            b = false;
        }
    }
    // A pop-up swallows the presses but leaves usability alone, so the icons keep their colour
    // behind it.
    if (vx::ui::Manager::GetInstance()->GetPopUpDialog()) {
        for (bool& b : g_bInRect) {
            b = false;
        }
    }
    for (int i = 0; i < kButtons; ++i) {
        if (bNuForm && i > 0 && nScene >= 973 && nScene <= 977) {
            continue;
        }
        const int nID = m_nButtonSkill[i];
        // An empty slot on buttons 1-4 shows the locked or learnable skill instead. With the
        // master test page an empty slot goes on to the normal drawing, where id -1 yields no
        // icon.
        if (nID == -1 && !pMaster) {
            if (i >= 1 && i <= 4 && (nScene != 998 || pManager->GetBeginSceneFlag())) {
                RenderWhenNoSkillCanUse(i);
            }
            UnlockArrow(i);
            continue;
        }
        // Until the begin flag is set in scene 998, buttons 1-4 stay undrawn and dead even if
        // their slots hold skills.
        if (nScene == 998 && !pManager->GetBeginSceneFlag() && i >= 1 && i <= 4) {
            g_bInRect[i] = false;
            m_nButtonSkill[i] = -1;
            UnlockArrow(i);
            continue;
        }
        if (nID == s_nLastStudySkill) {
            // The skill just learned from the HUD arrived: its first press is dropped.
            g_bInRect[i] = false;
            m_bUsable[i] = false;
            s_nLastStudySkill = -1;
        }
        if (!g_bInRect[i]) {
            DrawButton(i, false);
        } else {
            // The skill is used before the drawing, so a cooldown that starts with this press can
            // already show its digits below.
            PressButton(i);
            DrawButton(i, true);
            if (i < 5) {
                m_bBlink[i] = false;
            }
        }
        if (nID != -1) {
            DrawCoolDown(i, nID);
        }
        UnlockArrow(i);
        // The flash plays one run on the button last used for learning; then the mark and the
        // remembered button are cleared together.
        if (i < 5 && m_nRememberedSkillButton == i && m_bSkillHighlight[i] && m_learnFlashAnim[i].dwAnimID == 33) {
            DrawAnim(CentreX(m_rcButton[i]) - 83.2f, CentreY(m_rcButton[i]) - 83.2f, m_learnFlashAnim[i], 1.3f);
            if (m_learnFlashAnim[i].dwTimes > 0) {
                m_bSkillHighlight[i] = false;
                m_nRememberedSkillButton = -1;
            }
        }
    }
}

// Runs on each frame in which the button is held, not just on the first touch. Repeated use is
// held back by m_bUsable, which is worked out anew per frame.
void CMainScenePage::PressButton(int i)
{
    if (!m_bUsable[i]) {
        return;
    }
    CPlayer* pPlayer = MainPlayer();
    CSkill* pCur = pPlayer->GetCurSkill();
    // While a skill with ATTACKTYPE 6 runs, a press on a usable button goes to that skill's script
    // instead of starting another. This stands before the auto-fight test, so it works during
    // auto-fight as well.
    if (pCur && !pCur->IsFinish() && SkillColumn(pCur->GetSkillID(), "ATTACKTYPE") == 6) {
        if (CToLuaScript* pScript = pCur->GetLuaScript()) {
            pScript->ExecuteGlobalFunction("diuchuqu");
        }
        return;
    }
    if (m_bAutoFight) {
        return;
    }
    const int nID = m_nButtonSkill[i];
    if (i == 5) {
        // The transform starts only when the skill was really used; a refused use leaves the HUD
        // in its present state. The scene's conditions 1 and 2 are told about it if they are of
        // type 9.
        if (pPlayer->UseSkill(nID)) {
            BeginNuTransform();
            if (CScene* pScene = gm::GetCurrentScene()) {
                for (int nSlot = 1; nSlot <= 2; ++nSlot) {
                    if (pScene->SceneSecondGetType(nSlot) == 9) {
                        pScene->SceneSecondCheck(9, nSlot, 2);
                    }
                }
            }
        }
        return;
    }
    pPlayer->UseSkill(nID);
    // The touch goes to whichever skill is current after the call, so that the skill can be tied
    // to the finger; for a key press it is -1.
    if (CSkill* pSkill = pPlayer->GetCurSkill()) {
        pSkill->SetTouchID(m_nPressTouch[i]);
    }
}

void CMainScenePage::DrawButton(int i, bool bPressed)
{
    // Shrinking comes first, so a pressed button stays inside its control: a width of 100 becomes
    // 88, then 96.8 when pressed.
    const RECTF rc = bPressed ? Pressed(Shrunk(m_rcButton[i])) : Shrunk(m_rcButton[i]);
    const bool bGray = !m_bUsable[i];
    if (i == 5) {
        DrawNuView(i, bPressed);
    } else {
        DrawIcon(SkillIcon(m_nButtonSkill[i]), rc, 0xFFFFFFFF, bGray);
    }
    if (bPressed) {
        hud::Icon(5, 17, rc, 0xFFFFFFFF, bGray);
    }
}

void CMainScenePage::DrawCoolDown(int i, int nSkillID)
{
    CPlayer* pPlayer = MainPlayer();
    CSkill* pSkill = pPlayer->GetSkillFromCache(static_cast<uint32_t>(nSkillID));
    if (!pSkill || pSkill->GetSkillCoolDownLen() == 0 || pSkill->GetSkillLastCoolTime() == 0) {
        // With no cooldown left, a flash armed earlier plays for one run on buttons 1-4. It is
        // dropped at once if the player cannot pay for the skill, since the button is not ready
        // then.
        if (i >= 1 && i <= 4 && m_bCoolFlash[i]) {
            const tagCostCache& c = SkillCost(nSkillID, pPlayer->GetSkillLevel(nSkillID));
            const bool bCosts = pPlayer->GetHP() >= c.dwHP && pPlayer->GetMP() >= c.dwMP &&
                                pPlayer->GetNq() >= 0 && static_cast<uint32_t>(pPlayer->GetNq()) >= c.dwNq;
            if (m_coolFlashAnim[i].dwTimes == 0 && bCosts) {
                DrawAnim(CentreX(m_rcButton[i]) - 83.2f, CentreY(m_rcButton[i]) - 83.2f, m_coolFlashAnim[i], 1.3f);
            } else {
                m_bCoolFlash[i] = false;
            }
        }
        return;
    }
    const uint32_t dwLeft = pSkill->GetSkillLastCoolTime();
    // Arms the end flash during the last 100 ms. It is rewound on each such frame, so it starts
    // from its beginning when the cooldown ends.
    if (dwLeft <= 100) {
        m_bCoolFlash[i] = true;
        Rewind(m_coolFlashAnim[i]);
    }
    const char* sz = CoolDownText(dwLeft);
    const int n = static_cast<int>(std::strlen(sz));
    const RECTF& rc = m_rcButton[i];
    // Digits stand 20 apart and are centred as a group: for "12" they start at centre - 20 and
    // centre. Digit d is icon 50 + d of set 5.
    const float x0 = CentreX(rc) - static_cast<float>(n) * 10.0f;
    const float y = rc.top + (hud::Height(rc) - 26.0f) * 0.5f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(5, false);
    for (int k = 0; k < n; ++k) {
        pUI->DrawIcon(x0 + 20.0f * static_cast<float>(k), y, 0xFFFFFFFF, 50u + static_cast<unsigned int>(sz[k] - '0'));
    }
    pUI->DrawIconEnd();
}

// Whole seconds, rounded down: 1500 ms gives "1" and 999 ms gives "0". The cap of 9999 keeps the
// text to four digits. The buffer is static, so the next call overwrites the text; it must hold
// digits alone, because DrawCoolDown turns each character into an icon number.
const char* CMainScenePage::CoolDownText(uint32_t dwLeftMs)
{
    static char s_sz[8];
    const uint32_t nSeconds = dwLeftMs / 1000;
    std::snprintf(s_sz, sizeof(s_sz), "%u", nSeconds > 9999 ? 9999u : nSeconds);
    return s_sz;
}

void CMainScenePage::UnlockArrow(int i)
{
    if (i < 1 || i > 4) {
        return;
    }
    CPlayer* pPlayer = MainPlayer();
    if (pPlayer->GetVarInt("mainbar_hicon_7") < 1) {
        return;
    }
    const int nSkill = SlotSkill(i);
    // The arrow closes once the skill it points at is learned. One arrow is tracked at a time, so
    // another button has to wait until this flag is cleared.
    if (m_bUnlockArrow && m_nUnlockArrowIndex == i && pPlayer->CheckSkill(nSkill)) {
        m_bUnlockArrow = false;
        m_nUnlockArrowIndex = -1;
        GameManager::GetInstance()->CloseArrowInPage();
        return;
    }
    if (!m_bUnlockArrow && SkillColumn(nSkill, "UNLOCKLEV") <= pPlayer->GetRoleLevel() && !pPlayer->CheckSkill(nSkill)) {
        m_nUnlockArrowIndex = i;
        m_nUnlockArrowControl = kArrowControl[i];
        // While one of these pages is open the flag stays false, so the arrow is tried again on
        // later frames and appears after the page closes.
        if (!PageShown(168) && !PageShown(169) && !PageShown(127)) {
            m_bUnlockArrow = true;
            GameManager::GetInstance()->ShowArrowInPage("mainscenepage.xml", m_nUnlockArrowControl, hud::Text(40648));
        }
    }
}

void CMainScenePage::RenderWhenNoSkillCanUse(int nIndex)
{
    CPlayer* pPlayer = MainPlayer();
    GameManager* pManager = GameManager::GetInstance();
    const int nSkill = SlotSkill(nIndex);
    const RECTF rc = Pressed(Shrunk(m_rcButton[nIndex]));
    DrawIcon(SkillIcon(nSkill), rc, 0xFFFFFFFF, true);
    vx::ui::TypeFont* pFont = Font();
    char sz[128];
    const int nUnlock = SkillColumn(nSkill, "UNLOCKLEV");
    // Below the unlock level the button shows the lock and the needed level and returns, so a
    // press cannot reach the learning code.
    if (pPlayer->GetRoleLevel() < nUnlock) {
        vx::format::Format(sz, sizeof(sz), hud::Text(192002), nUnlock);
        // The lock at its own size, centred: the icon's name stays in sight.
        float w = 0.0f, h = 0.0f;
        if (hud::IconSize(5, 0, &w, &h)) {
            hud::Icon(5, 0, RECTF{CentreX(rc) - w / 2.0f, CentreX(rc) + w / 2.0f, CentreY(rc) - h / 2.0f,
                                  CentreY(rc) + h / 2.0f});
        }
        if (pFont) {
            const float w = pFont->GetWidthFromString(sz) * 0.9f;
            pFont->BeginRenderText();
            pFont->RenderText(CentreX(rc) - w * 0.5f, rc.top + hud::Height(rc) * 0.2f, sz, 0xFFE6E6FA, 0xFF000000,
                              1.0f, 0.9f);
            pFont->EndRenderText();
        }
        return;
    }
    vx::format::Format(sz, sizeof(sz), "%s", hud::Text(192001));
    // The second test stops a held finger from asking for the same skill again while it is not yet
    // in a slot.
    if (g_bInRect[nIndex] && nSkill != s_nLastStudySkill) {
        char szMoney[24];
        char szCritters[24];
        const int nType = SkillColumn(nSkill, "CONSUMETYPR");
        // The cost columns are named after the type: type 3 reads "3_money" and "3_critters". Row
        // 1 holds the cost of the first level.
        std::snprintf(szMoney, sizeof(szMoney), "%d_money", nType);
        std::snprintf(szCritters, sizeof(szCritters), "%d_critters", nType);
        zConfigTable* pCost = GetSkillUpGradeCostTable();
        const uint32_t dwMoney = pCost ? pCost->cellToUInt32(1u, szMoney) : 0;
        const int nCritters = pCost ? pCost->cellToInt32(1u, szCritters) : 0;
        // Money is checked before critters, so a player short of both gets a single notice.
        if (pPlayer->GetMoney() < dwMoney) {
            pManager->TNotify(10452, kNoticeText, nullptr, nullptr);
        } else if (pPlayer->GetCritters() < static_cast<uint32_t>(nCritters)) {
            pManager->TNoastL(10453, kNoticeColour);
        } else {
            // Marked before the request goes out; RenderSkillButtons sets it back to -1 when the
            // skill appears on a button.
            s_nLastStudySkill = nSkill;
            g_bInRect[nIndex] = false;
            // One button is remembered at a time, so the previous one gives up its flash first.
            if (m_nRememberedSkillButton >= 0 && m_nRememberedSkillButton < 5) {
                m_bSkillHighlight[m_nRememberedSkillButton] = false;
            }
            m_nRememberedSkillButton = nIndex;
            const int nPos = SkillColumn(nSkill, "POS");
            pPlayer->StudyNewSkill(nSkill, nPos);
            char szName[128];
            vx::format::Format(szName, sizeof(szName), "%s", hud::Text(SkillColumn(nSkill, "SKILLNAME")));
            pManager->TNotify(40649, kNoticeText, szName, nullptr);
            SetShowSkillEffect(nPos);
        }
    }
    if (pFont) {
        // The text is drawn at 0.9 scale, so the measured width is scaled alike to keep it
        // centred.
        const float w = pFont->GetWidthFromString(sz) * 0.9f;
        const float h = static_cast<float>(pFont->GetFontSize()) * 0.9f;
        // The text rises from its y: centred, below the name in the icon's top rows.
        pFont->BeginRenderText();
        pFont->RenderText(CentreX(rc) - w * 0.5f, CentreY(rc) - h * 0.5f, sz, 0xFFE6E6FA, 0xFF000000, 1.0f, 0.9f);
        pFont->EndRenderText();
    }
    if (m_shimmerAnim.dwAnimID == 51) {
        // This drawing call stretches the animation over a rectangle, which DrawAnim cannot do, so
        // the clock is advanced by hand.
        m_shimmerAnim.dwCurTime += vx::time::GetTimeElapse();
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc),
                                                         m_shimmerAnim, 0xFFFFFFFF);
    }
}

// ---- Rage ----

void CMainScenePage::DrawNuView(int i, bool bPressed)
{
    CPlayer* pPlayer = MainPlayer();
    GameManager* pManager = GameManager::GetInstance();
    const int nNq = pPlayer->GetNq();
    const int nMax = pPlayer->GetMaxNq();
    // A new value sets a new target. The second test covers rage that is already at its maximum
    // while the full mark is unset: it runs the bar step again so that the mark gets set.
    if (nNq != m_nNqValue || (nNq == nMax && !m_bNqFull)) {
        m_nNqValue = nNq;
        m_fNqTarget = nMax > 0 ? static_cast<float>(nNq) / static_cast<float>(nMax) * kBarMax : 0.0f;
        m_bNqAnimating = true;
    }
    if (m_bNqAnimating) {
        // The bar moves 1.5 per frame whatever the frame time and snaps when that close. For 40 of
        // 100 the target is 34: from 0 it stands at 33 after 22 frames and snaps on the 23rd. The
        // full mark waits for this arrival, so the full effect does not start ahead of the bar.
        if (std::fabs(m_fNqBar - m_fNqTarget) <= 1.5f) {
            m_fNqBar = m_fNqTarget;
            m_bNqAnimating = false;
            if (m_nNqValue == nMax) {
                m_bNqFull = true;
                Rewind(m_nqFullAnim);
                if (bPressed) {
                    if (vx::ui::Window* p = GetControl(1000)) {
                        p->ShowWindow(false);
                    }
                }
            }
        } else {
            m_fNqBar += m_fNqBar <= m_fNqTarget ? 1.5f : -1.5f;
            m_fNqBar = std::min(std::max(m_fNqBar, 0.0f), kBarMax);
        }
    }
    if (m_nNqValue != nMax) {
        if (vx::ui::Window* p = GetControl(1000)) {
            p->ShowWindow(true);
        }
        m_bNqFull = false;
    }
    const RECTF rc = Shrunk(m_rcButton[i]);
    const tagIcon icon = SkillIcon(m_nButtonSkill[i]);
    DrawIcon(icon, rc, 0xFFFFFFFF, true);
    if (icon.bOk) {
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        RECTF part;
        part.left = 0.0f;
        part.right = kBarMax;
        // Cuts out the lower part of the icon to lay in colour over the grey one: a bar of 34 uses
        // rows 51 to 85. An empty bar gives a part of no height.
        part.top = kBarMax - m_fNqBar;
        part.bottom = kBarMax;
        pUI->DrawIconBegin(icon.nSet, false);
        pUI->DrawIcon(rc.left, rc.top, part, hud::Width(rc) / kBarMax, 0xFFFFFFFF, icon.nIcon);
        pUI->DrawIconEnd();
    }
    // Purchases so far set the price: 5, 10, then 15 gold, and after three the offer is gone. It
    // also needs the normal form, a bar that is not full and the VIP level from row 18.
    const int nCount = pPlayer->GetVarInt("PAY_SKILL_COUNT");
    if (m_bAngerBuyAllowed && pPlayer->GetVipLevel() >= (GetVipFunctionTable()
                                                             ? GetVipFunctionTable()->cellToUInt32(18u, "vip_level")
                                                             : 0) &&
        m_nNuState == 0 && !m_bNqFull && nCount < 3) {
        const RECTF rcPrice = hud::Rect(this, 1000);
        const int nPrice = nCount * 5 + 5;
        hud::Icon(10, 1, rcPrice, 0xFF000000);
        char sz[16];
        std::snprintf(sz, sizeof(sz), "%d", nPrice);
        if (vx::ui::TypeFont* pFont = Font()) {
            const float w = pFont->GetWidthFromString(sz) * 0.9f;
            float iw = 0.0f, ih = 0.0f;
            hud::IconSize(0, 29, &iw, &ih);
            hud::IconAt(0, 29, CentreX(rcPrice) - w * 0.5f - iw * 0.8f, rcPrice.top, 0.8f);
            pFont->BeginRenderText();
            pFont->RenderText(CentreX(rcPrice) - w * 0.5f, CentreY(rcPrice), sz, 0xFF46C4EF, 0xFF000000, 1.0f, 0.9f);
            pFont->EndRenderText();
        }
        // The offer shares button 5 with the rage skill, so a press there buys while the price
        // shows. The pending flag blocks another request, and gold equal to the price is enough.
        if (g_bInRect[i] && !m_bAngerBuyPending) {
            if (pPlayer->GetGold() < static_cast<uint32_t>(nPrice)) {
                pManager->TNoastL(10395, kNoticeColour);
            } else {
                pPlayer->AngerEliminateCooling();
            }
        }
    }
    const float dt = static_cast<float>(vx::time::GetTimeElapse()) * 0.001f;
    if (!m_bNqFull && nNq > 0 && m_pNqParticle) {
        m_pNqParticle->update(dt);
        m_pNqParticle->draw();
    } else if (m_bNqFull && pPlayer->GetHP() > 0 && m_nqFullAnim.dwAnimID == 29) {
        // The first run plays at double size as a burst, later runs at 1.2. The offset of 64 times
        // the scale keeps both centred on the button.
        const float fScale = m_nqFullAnim.dwTimes == 0 ? 2.0f : 1.2f;
        DrawAnim(CentreX(m_rcButton[i]) - 64.0f * fScale, CentreY(m_rcButton[i]) - 64.0f * fScale, m_nqFullAnim,
                 fScale);
    }
}

void CMainScenePage::UpdateNuState()
{
    CPlayer* pPlayer = MainPlayer();
    CSkill* pCur = pPlayer->GetCurSkill();
    const bool bNuSkillRunning = pCur && !pCur->IsFinish() && SkillColumn(pCur->GetSkillID(), "SKILLTYPE") == 1;
    // Both signs must be gone before the form resets. The running skill of SKILLTYPE 1 holds the
    // state while the change group is not set yet, so the transform is not cancelled right after
    // it starts.
    if (!pPlayer->GetChangeGroup() && !bNuSkillRunning && m_nNuState != 0) {
        m_nNuState = 0;
        m_bSkillInputEnabled = false;
        m_nqAnim.dwAnimID = 30;
        Rewind(m_nqAnim);
        m_nNqValue = pPlayer->GetNq();
        const int nMax = pPlayer->GetMaxNq();
        // Sets the bar straight to the present value, and m_nNqValue with it, so it does not slide
        // from where it stood before the transform.
        m_fNqBar = nMax > 0 ? static_cast<float>(m_nNqValue) / static_cast<float>(nMax) * kBarMax : 0.0f;
    }
    if (m_nNuState == 2 && m_bNuTimeShow) {
        const int i = OccIndex(pPlayer, 4);
        if (CBuffer* pBuffer = pPlayer->FindBuffer(i < 0 ? 1 : kNuBuffer[i])) {
            const uint32_t dwLength = pBuffer->GetBufferLastTime();
            const uint32_t dwElapse = pBuffer->GetBufferElapse();
            // The comparison prevents the unsigned subtraction from wrapping once the time is
            // over. Adding 1 keeps the last second from reading 0: 300 ms left shows 1, 4200 ms
            // shows 5.
            const int nLeft = dwElapse >= dwLength ? 0 : static_cast<int>((dwLength - dwElapse) / 1000 + 1);
            char sz[16];
            std::snprintf(sz, sizeof(sz), "%d", nLeft);
            if (vx::ui::TypeFont* pFont = Font()) {
                pFont->BeginRenderText();
                pFont->RenderText(m_rcButton[0], sz, 0xFFFFFFFF, 0xFF000000, 1.0f, 1.6f);
                pFont->EndRenderText();
            }
        }
    }
}

// Plays three steps: an animation on buttons 1-5, glow sprites flying to button 0, and a burst
// there. The end of the burst sets state 2 with m_bNuSkillStarted false, which leads to the
// waiting phase in RenderSkillButtons.
void CMainScenePage::RenderTransform()
{
    CPlayer* pPlayer = MainPlayer();
    int nIconSkill = pPlayer->GetSkillID(5);
    // Scene 999 may leave slot 5 without a usable icon, so a default by occupation stands in.
    if (CurrentSceneID() == 999 && !SkillIcon(nIconSkill).bOk) {
        const int i = OccIndex(pPlayer, 6);
        nIconSkill = i < 0 ? nIconSkill : kDefaultIconSkill[i];
    }
    DrawIcon(SkillIcon(nIconSkill), Shrunk(m_rcButton[0]), 0xFFFFFFFF, false);
    const float fCx0 = CentreX(m_rcButton[0]);
    const float fCy0 = CentreY(m_rcButton[0]);
    if (m_nTransformStep == 1) {
        for (int k = 1; k <= 5; ++k) {
            // The five draws share one animation, so its clock moves five frame times per frame
            // and the three runs awaited below pass quickly.
            DrawAnim(m_rcButton[k].left - 5.0f, m_rcButton[k].bottom + 5.0f, m_nqAnim, 1.0f);
        }
        if (m_nqAnim.dwTimes > 2) {
            for (int k = 1; k <= 5; ++k) {
                tagGlowSprite& g = m_glow[k];
                // Sprites are 256 by 32, so 128 and 16 centre them on their button. The direction
                // is scaled to length 1, and a zero distance gives no movement instead of a
                // division by zero.
                g.x = CentreX(m_rcButton[k]) - 128.0f;
                g.y = CentreY(m_rcButton[k]) - 16.0f;
                const float dx = fCx0 - 128.0f - g.x;
                const float dy = fCy0 - 16.0f - g.y;
                const float d = std::sqrt(dx * dx + dy * dy);
                g.dx = d > 0.0f ? dx / d : 0.0f;
                g.dy = d > 0.0f ? dy / d : 0.0f;
                g.fSpeed = k == 5 ? 3.0f : 1.5f;
            }
            m_nTransformStep = 2;
            Rewind(m_nqAnim);
        }
    } else if (m_nTransformStep == 2) {
        // Half the frame time in milliseconds: at 16 ms the step is 8, which moves sprites 1-4 by
        // 12 and sprite 5 by 24.
        const float fStep = static_cast<float>(vx::time::GetTimeElapse()) * 0.5f;
        for (int k = 1; k <= 5; ++k) {
            tagGlowSprite& g = m_glow[k];
            if (m_hGlow) {
                vx::graphics::RenderTextureRotation(g.x, g.y, 256.0f, 32.0f, 0xFFFFFFFF, m_hGlow, kGlowAngle[k], false);
            }
            g.x += g.dx * g.fSpeed * fStep;
            g.y += g.dy * g.fSpeed * fStep;
        }
        // Sprite 1 alone ends the flight, when its centre reaches button 0 from the left. Button 1
        // must therefore lie left of button 0 in the layout; otherwise this step is over after one
        // frame.
        if (m_glow[1].x + 128.0f >= fCx0) {
            m_nTransformStep = 3;
            Rewind(m_nqAnim);
        }
    } else {
        DrawAnim(fCx0 - 102.4f, fCy0 - 102.4f, m_nqAnim, 1.6f);
        if (m_nqAnim.dwTimes > 0) {
            m_nNuState = 2;
            m_bNuSkillStarted = false;
            Rewind(m_nqAnim);
        }
    }
}

void CMainScenePage::RenderNewSkillHighlight()
{
    // Outside scene 998 the request is kept, not dropped, so it plays when that scene is entered.
    if (!m_bNewSkillHighlight || CurrentSceneID() != 998) {
        return;
    }
    bool bRunning = false;
    for (int i = 0; i < 4; ++i) {
        if (m_bHighlightDone[i]) {
            continue;
        }
        const RECTF& rc = m_rcButton[i + 1];
        DrawAnim(CentreX(rc) - 83.2f, CentreY(rc) - 83.2f, m_highlightAnim[i], 1.3f);
        if (m_highlightAnim[i].dwTimes > 0) {
            m_bHighlightDone[i] = true;
        } else {
            bRunning = true;
        }
    }
    // Once the four places are done they are rewound and unmarked together, ready for the next
    // SetShowSkillEffect.
    if (!bRunning) {
        m_bNewSkillHighlight = false;
        for (int i = 0; i < 4; ++i) {
            Rewind(m_highlightAnim[i]);
            m_bHighlightDone[i] = false;
        }
    }
}

void CMainScenePage::RenderOpenNewSkillAnim()
{
    if (m_nNuState != 0 || gm::getTalkState() != 0 || m_nNewSkill == 0) {
        return;
    }
    // m_nNewSkill is used as a control id here, not as a skill id; 0 means there is nothing to
    // show.
    vx::ui::Window* p = GetControl(m_nNewSkill);
    if (!p) {
        return;
    }
    const RECTF rc = hud::Rect(p);
    // Sized to the control: a width of 90 gives a scale of 0.88, a width of 45 gives 0.44.
    const float fScale = 0.88f * hud::Width(rc) / 90.0f;
    DrawAnim(CentreX(rc), CentreY(rc), m_openAnim, fScale);
}
