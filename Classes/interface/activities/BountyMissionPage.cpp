/*
 * Runs the page on which the player takes, follows, gives up and hands in hunt tasks. Open checks
 * the team and the tables, Init picks a task, and ButtonShowState turns that task's state into the
 * buttons on offer; HandleInput then sends a command or runs a script function. The tasks stay in
 * the main player's map and are looked up again at each use. The selection is a key of that map,
 * while rows on screen are counted by position in it. Message-box answers are free functions that
 * fetch the page anew, since they run after the click has returned.
 */
#include "interface/activities/BountyMissionPage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/results/ResultGoods.h"
#include "interface/social/MyTeamPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxConsole.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace {

using pages::Main;
using pages::Pages;
using pages::Text;

// Distance between neighbouring rows. Drawing, touch tests and the scroll limit share it, so that
// a touch meets the row that is seen.
constexpr float kBountyRowPitch = 100.0f;
constexpr int kBountyRowsInView = 4;
constexpr unsigned int kBountyToastColour = 0xCCFF;

CBountyMissionPage* BountyPage() { return pages::Get(&CInterface::GetBountyMissionPage); }

int BountyTaskInt(int nTaskID, const char* pszColumn)
{
    const zConfigTable* pTask = GetTaskTable();
    // A missing table reads as 0, which the callers' "== 1" column tests take as "not set".
    return pTask ? pTask->cellToInt32(static_cast<uint32_t>(nTaskID), pszColumn) : 0;
}

// The bounty tasks still to take today; 0 without the prompt checks.
int BountyTasksLeft()
{
    CPromptGuide* pGuide = gm::GetPromptGuide();
    return pGuide ? pGuide->OfferARewardReceiveNumber() : 0;
}

// The close function is separate from the two answers. The callers here pass their "no" function
// for it too, so that closing the box also brings the page back.
void BountyYesNo(int nTextID, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo, unsigned int nYesText,
                 MSGBOXCALLBACK pfnClose)
{
    CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    pBox->Open(Text(nTextID), EMSG_YESNO, pfnYes, pfnNo, nYesText, 30137, 30140, false, false);
    if (pfnClose) {
        pBox->SetCloseEvent(pfnClose);
    }
}

// A 10-byte command of byCmd 1 with one signed field at bytes 6-9.
int BountySend(uint8_t byParam, int32_t nValue)
{
    uint8_t buf[10] = {};
    buf[0] = 1;
    buf[1] = byParam;
    // Copied bytewise because offset 6 is not aligned for a 32-bit value. Bytes 2-5 stay zero.
    std::memcpy(buf + 6, &nValue, sizeof(nValue));
    return gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(sizeof(buf)));
}

void BountyShowAgain()
{
    CBountyMissionPage* p = BountyPage();
    // A page that was closed while the box was up stays closed.
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

}  // namespace

CBountyMissionPage::~CBountyMissionPage()
{
    // The page owns the particle effect and both backdrop textures.
    delete m_pEffect;
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
}

bool CBountyMissionPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    if (vx::ui::Window* w = GetControl(1006)) {
        w->SetCanBeActive(false);
    }
    if (vx::ui::Window* w = GetControl(1009)) {
        w->ModifyStyle(0x2000, 0);
        // The bar takes no input: it merely shows the position that Render works out from the
        // list's scroll offset.
        w->Enable(false);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(w)) {
            pBar->SetMaxPos(0);
            pBar->SetPos(0);
        }
    }
    // Render draws the button animation only while this id is 16.
    m_shelloutAnim.dwAnimID = 16;
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_pEffect = vx::ui::ParticleSystemQuad::create("particles_effect/dianji.plist");
    return bLoaded;
}

// ---- Opening and closing ----

void CBountyMissionPage::Open(bool bCheckTeam)
{
    CPlayer* pMain = Main();
    // A player in a team is asked to leave it first. The yes answer comes back through
    // Open(false), which skips this test and so cannot ask a second time.
    if (bCheckTeam && pMain && pMain->IsMeInTeam()) {
        CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr;
        if (pBox) {
            pBox->Open(Text(150000), EMSG_YESNO, &OnYesLeaveTeamAndBountyMissionPage, nullptr, 30136, 30137, 30140,
                       false, false);
        }
        return;
    }
    PlayUiSoundEffect(1);
    // Without one of these tables or the main player the page does not open, though the opening
    // sound has already been played.
    if (!GetTaskTable() || !GetVipListTable() || !GetHuntertaskaddonTable() || !GetHuntertaskrewardTable() ||
        !pMain) {
        return;
    }
    Init();
    // Must follow Init, which makes its own selection and would overwrite the guided one. The flag
    // is good for one opening.
    if (m_bGuide) {
        SetGuideTask();
        m_bGuide = false;
    }
    if (CLuaActivityPage* pBar = Pages() ? Pages()->GetLuaActivityPage() : nullptr) {
        pBar->SetIsXuanShangAnim(false);
    }
    BeginPopup();
}

void CBountyMissionPage::Init()
{
    // -1 means no finger is being followed. Without the reset, a touch whose end never reached the
    // page would make TouchBegan refuse the next ones.
    m_nTouchID = -1;
    m_scroll.Reset();
    m_shelloutAnim.dwCurTime = 0;
    m_bShelloutAnim = false;
    // Hidden up front, because with an empty task list ButtonShowState is not reached and nothing
    // else here would hide them.
    ShowButton(4002, false);
    ShowButton(4003, false);
    ShowButton(4004, false);
    const int n = TaskCount();
    const bool bScrolls = n > kBountyRowsInView;
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009))) {
        pBar->ShowWindow(bScrolls);
        if (bScrolls) {
            const RECTF rc = pBar->m_rect;
            const float fSpan = rc.bottom > rc.top ? rc.bottom - rc.top : rc.top - rc.bottom;
            // The bar's range is its length times the share of rows out of view: 10 tasks on a bar
            // 300 long give 6 / 10 * 300 = 180. The span is taken without sign, so either edge may
            // have the larger coordinate.
            pBar->SetMaxPos(static_cast<int>(static_cast<float>(n - kBountyRowsInView) / static_cast<float>(n) * fSpan));
        }
    }
    ShowButton(1008, !bScrolls);
    CPlayer* pMain = Main();
    if (n > 0 && pMain) {
        const auto& tasks = pMain->GetHuntTasks();
        auto chosen = tasks.end();
        for (auto it = tasks.begin(); it != tasks.end(); ++it) {
            // The first running task in key order (state 1 or 2) is preferred; failing that, the
            // first entry of the map is taken.
            if (it->second && (it->second->state == 1 || it->second->state == 2)) {
                chosen = it;
                break;
            }
        }
        const bool bRunning = chosen != tasks.end();
        if (!bRunning) {
            chosen = tasks.begin();
        }
        if (chosen->second) {
            Select(chosen->first, *chosen->second);
        } else {
            // An entry without a task can still be selected by key; ButtonShowState then finds no
            // task and hides the buttons.
            m_nSelectedKey = chosen->first;
        }
        // The list leaves its top only for a running task.
        ScrollTo(m_nSelectedKey, bRunning);
        ButtonShowState(m_nSelectedKey);
    } else {
        hud::SetText(GetControl(2005), "");
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal", m_wRow);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal3", m_wRowLit);
    // Freed before loading, because Init can run again without a Close in between, as when Open is
    // called on an open page.
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    m_hLeft = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg");
    m_hRight = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg");
}

void CBountyMissionPage::Select(int nKey, const taskItem& task)
{
    m_nSelectedKey = nKey;
    // Remembering the present state means that merely choosing a row sets off no effect:
    // ButtonShowState looks for a difference between this value and the task's state.
    m_nEffectState = task.state;
    hud::SetText(GetControl(2005), Text(BountyTaskInt(task.id, "TSUBDESC")));
}

void CBountyMissionPage::ScrollTo(int nKey, bool bShowKey)
{
    if (TaskCount() > kBountyRowsInView) {
        // Takes the key as the row number and puts that row fourth in view: key 5 gives (5 - 3) *
        // 100 = 200, so rows 2 to 5 show. Keys below 3 need no scrolling.
        m_scroll.fOffset = bShowKey && nKey >= 3 ? static_cast<float>(nKey - 3) * kBountyRowPitch : 0.0f;
    }
}

void CBountyMissionPage::SetGuideTask()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    for (const auto& entry : pMain->GetHuntTasks()) {
        if (entry.second && entry.second->id == m_nGuideTaskID) {
            Select(entry.first, *entry.second);
            ScrollTo(entry.first, true);
            ButtonShowState(m_nSelectedKey);
            // Used up once found, so that a later guided opening does not jump to the same task.
            // If no task matches, the id is kept and Init's selection stands.
            m_nGuideTaskID = -1;
            return;
        }
    }
}

void CBountyMissionPage::Close()
{
    if (CPromptGuide* pGuide = gm::GetPromptGuide()) {
        pGuide->DetectionTaskListNumber();
    }
    if (CLuaActivityPage* pBar = Pages() ? Pages()->GetLuaActivityPage() : nullptr) {
        pBar->DetectLuaActivityPage();
    }
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the pop-up only if it is this page; otherwise another dialog that has taken its place
    // would be shut.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    // Zeroed so that the next Init and the destructor do not delete stale handles.
    m_hLeft = m_hRight = 0;
}

// ---- Tasks and buttons ----

int CBountyMissionPage::TaskCount() const
{
    CPlayer* pMain = Main();
    return pMain ? static_cast<int>(pMain->GetHuntTasks().size()) : 0;
}

const taskItem* CBountyMissionPage::TaskOf(int nKey) const
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return nullptr;
    }
    const auto& tasks = pMain->GetHuntTasks();
    const auto it = tasks.find(nKey);
    return it == tasks.end() ? nullptr : it->second;
}

// Tells whether a new task may be taken: no task is in state 1, 2 or above 5. States 0, 3, 4 and 5
// do not block, nor does an entry without a task, which counts as state 0.
bool CBountyMissionPage::ListFree() const
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return true;
    }
    for (const auto& entry : pMain->GetHuntTasks()) {
        const int s = entry.second ? entry.second->state : 0;
        if (s == 1 || s == 2 || s > 5) {
            return false;
        }
    }
    return true;
}

int CBountyMissionPage::RefreshPrice() const
{
    CPlayer* pMain = Main();
    // Starts at 10 gold and grows by 5 with the refresh counter: a counter of 3 gives 25.
    return (pMain ? pMain->GetVarInt("C_HUNT_REFRESH") : 0) * 5 + 10;
}

void CBountyMissionPage::ShowButton(unsigned int nID, bool bShow)
{
    if (vx::ui::Window* w = GetControl(nID)) {
        w->ShowWindow(bShow);
    }
}

void CBountyMissionPage::EnableButton(unsigned int nID, bool bEnable)
{
    if (vx::ui::Window* w = GetControl(nID)) {
        w->Enable(bEnable);
    }
}

// Begins with 4002, 4003 and 4004 shown and enabled, then takes away what the state does not
// allow, so each branch lists only removals, apart from state 1, which adds 4005. Call it after
// the selection or the selected task's state changes.
void CBountyMissionPage::ButtonShowState(int nKey)
{
    ShowButton(4005, false);
    for (unsigned int nID : {4002u, 4003u, 4004u}) {
        ShowButton(nID, true);
        EnableButton(nID, true);
    }
    m_shelloutAnim.dwCurTime = 0;
    m_bShelloutAnim = false;
    const bool bFree = ListFree();
    const taskItem* pTask = TaskOf(nKey);
    if (!pTask) {
        ShowButton(4002, false);
        ShowButton(4003, false);
        ShowButton(4004, false);
        return;
    }
    const int s = pTask->state;
    // Tested before the free-list case, since states 4 and 5 leave the list free: here 4003 and
    // 4004 stay visible but greyed, and 4002 does not appear.
    if (s == 4 || s == 5) {
        EnableButton(4003, false);
        EnableButton(4004, false);
        ShowButton(4002, false);
    } else if (bFree) {
        ShowButton(4003, false);
        ShowButton(4004, false);
    } else if (s == 0 || s == 3) {
        EnableButton(4002, false);
        ShowButton(4003, false);
        ShowButton(4004, false);
    } else if (s == 1) {
        ShowButton(4005, true);
        ShowButton(4003, false);
        ShowButton(4002, false);
    } else if (s == 2) {
        // Starts the animation that Render draws over button 4003.
        m_bShelloutAnim = true;
        ShowButton(4002, false);
    } else if (s == 6) {
        EnableButton(4003, false);
        ShowButton(4002, false);
    }
    const int e = m_nEffectState;
    // The effect marks a step forward since the remembered state: 0 or 3 to 1, 1 to 5, 2 to 4 or
    // 5. Example: a task chosen at 0 and then seen at 1 fires once; 1 is remembered, so the next
    // call with state 1 stays quiet.
    const bool bFire = ((e == 0 || e == 3) && s == 1) || (e == 1 && s == 5) || (e == 2 && (s == 4 || s == 5));
    if (bFire) {
        m_bEffect = true;
        PlayUiSoundEffect(12);
        m_nEffectState = s;
        if (m_pEffect) {
            m_pEffect->resetSystem();
        }
    } else if (e > 3 && (s == 0 || s == 3)) {
        m_nEffectState = s;
    }
}

void CBountyMissionPage::RefreshTask()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    // Compared with the price before sending; a player short of gold is offered the way to buy
    // some and no command goes out.
    if (pMain->GetGold() < static_cast<uint32_t>(RefreshPrice())) {
        BountyYesNo(180371, &BountyGoToBuyGold, &BountyCancelGoToBuyGold, 180431, &BountyCancelGoToBuyGold);
        return;
    }
    vx::console::OutputEx(10, "SendMsgToServer[byCmd:%d ,byParam:%d ,index:%d]\n", 1, 241, -1);
    // The -1 fills the field that carries a task id when a task is given up.
    BountySend(241, -1);
}

// Refusals come in order: no tasks left today gives a notice, a list that is not free or a missing
// task ends silently, and then the task's place is checked. Nothing in the list changes here; the
// script function is asked to add the task.
void CBountyMissionPage::Accept()
{
    if (BountyTasksLeft() <= 0) {
        gm::TNoastL(10957, kBountyToastColour);
        return;
    }
    const taskItem* pTask = TaskOf(m_nSelectedKey);
    CPlayer* pMain = Main();
    if (!ListFree() || !pTask || !pMain) {
        return;
    }
    const int nIcon = BountyTaskInt(pTask->id, "ICONTYPE");
    // Tasks with other icon types skip the place checks and go straight to the script.
    if (nIcon >= 1 && nIcon <= 4) {
        const int r = BountyTaskInt(pTask->id, "TDESTREGIONID");
        const int nLevel = pMain->GetLevel();
        const bool bLevel = nLevel >= BountyTaskInt(pTask->id, "TMINLEVEL");
        int nRefusal = 0;
        // The destination decides the test. The first group needs the minimum level, and region
        // 973 also a daily count below 3. The second group needs the level and a zzdID above 0.
        // The rest are judged as an activity scene or by map score.
        switch (r) {
            case 960: case 973: case 978: case 994: case 1110: case 1113:
                if (!bLevel) {
                    nRefusal = 10958;
                } else if (r == 973 && pMain->GetVarInt("DW_MUTONG_TODAY_NUM") >= 3) {
                    nRefusal = 11333;
                }
                break;
            case 980: case 981: case 997:
                nRefusal = bLevel && pMain->GetzzdID() > 0 ? 0 : 10958;
                break;
            default: {
                CExerciseBrowsePage* pActivities = Pages() ? Pages()->GetExercisBrowsePage() : nullptr;
                // An activity scene needs the level alone. For other places the level is not
                // looked at: a map score of -1 refuses.
                if (pActivities && pActivities->IsMeInActivityScene(2, r) == 1) {
                    nRefusal = bLevel ? 0 : 10958;
                } else if (pMain->GetMapScrore(BountyTaskInt(pTask->id, "TDESTMAPID"), r) == -1) {
                    nRefusal = 10958;
                }
                break;
            }
        }
        if (nRefusal != 0) {
            gm::TNoastL(nRefusal, kBountyToastColour);
            return;
        }
    }
    pMain->ExcuteScriptFunction("s_addquest", pTask->id);
}

void CBountyMissionPage::OpenTaskStage(int nTaskID)
{
    CPlayer* pMain = Main();
    CNewSceneSelectPage* p = Pages() ? Pages()->GetNewSceneSelectPage() : nullptr;
    if (!GetTaskTable() || !pMain || !p || nTaskID <= 0) {
        return;
    }
    const int nScene = BountyTaskInt(nTaskID, "TDESTREGIONID");
    const int nMap = BountyTaskInt(nTaskID, "TDESTMAPID");
    // Mind the order of arguments: the page takes the scene before the map, the score lookup the
    // map before the scene.
    p->Open(nScene, pMain->GetMapScrore(nMap, nScene), nMap, 0, 0);
}

void CBountyMissionPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // One chain of else-ifs, so a call acts on at most one click, the earliest in this order.
    if (loginui::Clicked(GetControl(1004))) {
        PlayUiSoundEffect(2);
        Close();
    } else if (loginui::Clicked(GetControl(1002))) {
        PlayUiSoundEffect(2);
        CBossDescPage* pRules = Pages() ? Pages()->GetBossDescPage() : nullptr;
        if (pRules && pRules->Init("184060", this)) {
            pRules->Open();
        }
    } else if (loginui::Clicked(GetControl(4001))) {
        PlayUiSoundEffect(3);
        // With no tasks left today Accept would turn down whatever a refresh brings, so the player
        // is asked before paying.
        if (BountyTasksLeft() != 0) {
            RefreshTask();
        } else {
            BountyYesNo(11513, &YESREFRESH, &NOREFRESH, 30136, &NOREFRESH);
        }
    } else if (loginui::Clicked(GetControl(4002))) {
        PlayUiSoundEffect(3);
        Accept();
    } else if (loginui::Clicked(GetControl(4003))) {
        PlayUiSoundEffect(3);
        const taskItem* pTask = TaskOf(m_nSelectedKey);
        if (pTask && Main()) {
            // The state is not tested again here; ButtonShowState greys or hides the button in
            // states where handing in is not offered.
            Main()->ExcuteScriptFunction("s_shelloutquest", pTask->id);
        }
    } else if (loginui::Clicked(GetControl(4004))) {
        PlayUiSoundEffect(3);
        BountyYesNo(10959, &OnYseGiveUpTask, &OnNoGiveUpTask, 30136, &OnNoGiveUpTask);
    } else if (loginui::Clicked(GetControl(4005))) {
        PlayUiSoundEffect(3);
        if (const taskItem* pTask = TaskOf(m_nSelectedKey)) {
            // Opened before Close, which ends the pop-up only while this page still holds it, so a
            // stage page that has become the pop-up is left alone.
            OpenTaskStage(pTask->id);
            Close();
        }
    }
}

// ---- Rewards ----

void CBountyMissionPage::GetHuntTaskReward(int nUnused, int nStar, int& nValue1, bool& bHave1, int& nValue2,
                                           bool& bHave2, int& nValue3, bool& bHave3, int& nValue4, bool& bHave4)
{
    (void)nUnused;
    const zConfigTable* pReward = GetHuntertaskrewardTable();
    CPlayer* pMain = Main();
    if (!pReward || !pMain) {
        return;
    }
    const int nLevel = pMain->GetLevel();
    // Rows of the reward table are named by the top level of their bracket: level 25 reads row 30,
    // and levels above 40 read row 50.
    const uint32_t nBracket = nLevel <= 20 ? 20 : nLevel <= 30 ? 30 : nLevel <= 40 ? 40 : 50;
    int* pValues[4] = {&nValue1, &nValue2, &nValue3, &nValue4};
    bool* pHave[4] = {&bHave1, &bHave2, &bHave3, &bHave4};
    // The war-soul column is shown as the goods "molijinghua".
    static const char* const kColumns[4] = {"star_exp_%d", "star_money_%d", "star_gold_%d", "star_zhanhun_%d"};
    static const char* const kNames[4] = {"exp", "money", "gold", "molijinghua"};
    char szColumn[32];
    for (int k = 0; k < 4; ++k) {
        vx::format::Format(szColumn, sizeof(szColumn), kColumns[k], nStar);
        const int v = pReward->cellToInt32(nBracket, szColumn);
        // Outputs are written only for a positive reward, so the caller must clear the values and
        // flags beforehand, as DrawRewards does.
        if (v > 0) {
            *pHave[k] = true;
            *pValues[k] = v;
            m_strRewardName[k] = kNames[k];
        }
    }
    vx::format::Format(szColumn, sizeof(szColumn), "star_zhenqi_%d", nStar);
    const int nZhenqi = pReward->cellToInt32(nBracket, szColumn);
    if (nZhenqi <= 0) {
        return;
    }
    // This reward has no slot of its own and takes the first one left empty: with exp and money
    // but no gold it lands in the third. If all four are filled it is dropped.
    for (int k = 0; k < 4; ++k) {
        if (!*pHave[k]) {
            *pHave[k] = true;
            *pValues[k] = nZhenqi;
            m_strRewardName[k] = "zhenqi";
            return;
        }
    }
}

void CBountyMissionPage::GetRewardTaskReward(unsigned int nTaskID, int& nMoney, int& nGold, int& nExp)
{
    nMoney = nGold = nExp = 0;
    CPlayer* pMain = Main();
    const zConfigTable* pAddon = GetHuntertaskaddonTable();
    if (!pMain || !pAddon) {
        return;
    }
    const taskItem* pTask = pMain->GetTask(static_cast<int>(nTaskID));
    // An id the player does not have falls back to the selected task, so the result may belong to
    // a different task from the one asked for.
    if (!pTask) {
        pTask = TaskOf(m_nSelectedKey);
    }
    if (!pTask) {
        return;
    }
    // 64-bit, because the products below can pass the range of an int before the division by
    // 10000.
    const int64_t n = BountyTaskInt(pTask->id, "TASKTYPENUM");
    const int64_t s = pAddon->cellToInt32(static_cast<uint32_t>(pTask->star), "star");
    const int64_t L = pMain->GetLevel();
    const int64_t k = n * s;
    // Example: a type number of 100, a star factor of 10 and level 30 give k = 1000 and exp = 1000
    // * 3100 = 3100000, paid as 310. Anything under 10000 leaves the result at 0.
    const int64_t exp = k * (100 * L + 100);
    if (BountyTaskInt(pTask->id, "TSUBEXP") == 1 && exp >= 10000) {
        nExp = static_cast<int>(exp / 10000);
    }
    const int64_t money = k * (56 * L + 1141);
    if (BountyTaskInt(pTask->id, "TSUBMONEY") == 1 && money >= 10000) {
        nMoney = static_cast<int>(money / 10000);
    }
    // The fraction is cut before multiplying by 5: a table value of 250 gives G = 2 and so 10
    // gold.
    const int G = static_cast<int>(pAddon->cellToFloat(static_cast<uint32_t>(pTask->star), "gold") / 100.0f);
    if (BountyTaskInt(pTask->id, "TSUBGOLD") == 1 && G >= 1) {
        nGold = 5 * G;
    }
}

void CBountyMissionPage::RewardTips(float x, float y)
{
    const taskItem* pTask = TaskOf(m_nSelectedKey);
    const zConfigTable* pTaskTable = GetTaskTable();
    const zConfigTable* pAddon = GetHuntertaskaddonTable();
    CPlayer* pMain = Main();
    if (!pTask || !pTaskTable || !pAddon || !pMain) {
        return;
    }
    const uint32_t nID = static_cast<uint32_t>(pTask->id);
    const uint32_t nStar = static_cast<uint32_t>(pTask->star);
    const float fStar = pAddon->cellToFloat(nStar, "star");
    const float fGold = pAddon->cellToFloat(nStar, "gold");
    const float L = static_cast<float>(pMain->GetLevel());
    // The same factor as in GetRewardTaskReward, with the division by 10000 already done, so a
    // reward counts from 1 upwards.
    const float g = pTaskTable->cellToFloat(nID, "TASKTYPENUM") * fStar / 10000.0f;
    // Three places are enough because gold and "molijinghua" exclude each other in the chain
    // below.
    const char* names[3] = {};
    int n = 0;
    if (pTaskTable->cellToInt32(nID, "TSUBEXP") == 1 && static_cast<int>(g * (100.0f * L + 100.0f)) >= 1) {
        names[n++] = "exp";
    }
    if (pTaskTable->cellToInt32(nID, "TSUBMONEY") == 1 && static_cast<int>(g * (56.0f * L + 1141.0f)) >= 1) {
        names[n++] = "money";
    }
    if (pTaskTable->cellToInt32(nID, "TSUBGOLD") == 1 && static_cast<int>(fGold / 100.0f * 5.0f) >= 1) {
        names[n++] = "gold";
    } else if (pTaskTable->cellToInt32(nID, "TSUBMLI") == 1 && static_cast<int>(g * (24.0f * L + 330.0f)) >= 1) {
        names[n++] = "molijinghua";
    }
    for (int i = 0; i < n; ++i) {
        // Names are packed without gaps from control 2007 on: with no exp reward, money answers at
        // 2007.
        if (hud::Inside(hud::Rect(this, 2007 + static_cast<unsigned int>(i)), x, y)) {
            PlayUiSoundEffect(3);
            OpenGoodsLockPage(this, names[i], -1, 1, 0, 0, 0);
            return;
        }
    }
}

// ---- Touches ----

float CBountyMissionPage::MaxOffset() const
{
    const int n = TaskCount();
    // How far the list can scroll: 7 tasks leave 3 rows out of view, so 300.
    return n > kBountyRowsInView ? static_cast<float>(n - kBountyRowsInView) * kBountyRowPitch : 0.0f;
}

RECTF CBountyMissionPage::RowRect(int nIndex) const
{
    // Row 0 lies on control 2002 when the offset is 0. An offset of 100 gives row 1 a shift of 0,
    // which puts it where row 0 was.
    const float dy = m_scroll.fOffset - kBountyRowPitch * static_cast<float>(nIndex);
    return hud::Moved(hud::Rect(const_cast<CBountyMissionPage*>(this), 2002), 0.0f, dy);
}

RECTF CBountyMissionPage::GetTaskShowRect(int nTaskID)
{
    // Kept even when no task has the id: the next guided open then finds nothing and keeps Init's choice.
    m_nGuideTaskID = nTaskID;
    CPlayer* pMain = Main();
    if (pMain) {
        int i = 0;
        for (const auto& entry : pMain->GetHuntTasks()) {
            if (entry.second && entry.second->id == nTaskID) {
                return RowRect(i);
            }
            // Entries without a task are counted too, because they take up a row when the list is
            // drawn.
            ++i;
        }
    }
    return RECTF{0.0f, 0.0f, 0.0f, 0.0f};
}

bool CBountyMissionPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    // One finger at a time: a second touch is refused until the first ends, though the base dialog
    // has already been given it.
    if (m_nTouchID != -1) {
        return false;
    }
    m_nTouchID = pTouch->getID();
    m_scroll.bDrag = false;
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 1005), pt.x, pt.y)) {
        // The list is told whether it may scroll, which takes more than four tasks.
        m_scroll.Touch(pt.x, pt.y, TaskCount() > kBountyRowsInView);
    }
    return bResult;
}

bool CBountyMissionPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch && TaskCount() > kBountyRowsInView && m_scroll.bDrag) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_scroll.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CBountyMissionPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    // Another finger's end does not free the place of the one being followed.
    if (pTouch->getID() == m_nTouchID) {
        m_nTouchID = -1;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    CPlayer* pMain = Main();
    // The touch must lie inside the list itself, or a row scrolled out of view could be chosen
    // through whatever is drawn there.
    if (pMain && hud::Inside(hud::Rect(this, 1005), pt.x, pt.y)) {
        int i = 0;
        for (const auto& entry : pMain->GetHuntTasks()) {
            if (hud::Inside(RowRect(i), pt.x, pt.y)) {
                PlayUiSoundEffect(3);
                // Touching the selected row again plays the sound but leaves the buttons and the
                // remembered state alone.
                if (entry.first != m_nSelectedKey && entry.second) {
                    Select(entry.first, *entry.second);
                    ButtonShowState(m_nSelectedKey);
                }
                break;
            }
            ++i;
        }
        if (m_scroll.FarFromStart(pt.x, pt.y) && TaskCount() > kBountyRowsInView && m_scroll.bDrag) {
            m_scroll.Release();
        }
    }
    // Cleared after the test above, which still needs to know that a drag was going on.
    m_scroll.bDrag = false;
    if (hud::Inside(hud::Rect(this, 1007), pt.x, pt.y)) {
        RewardTips(pt.x, pt.y);
    }
    return bResult;
}

// ---- Drawing ----

void CBountyMissionPage::DrawBackground()
{
    hud::Halves(m_hLeft, m_hRight);
    hud::Icon(0, 29, hud::Rect(this, 2013));
    hud::Icon(0, 30, hud::Rect(this, 2015));
    hud::Icon(0, 31, hud::Rect(this, 2017));
    if (CPlayer* pMain = Main()) {
        char szTexts[3][32];
        hud::CurrencyTexts(pMain, szTexts);
        static const unsigned int kIDs[3] = {2014, 2016, 2018};
        hud::ValueBoxes(this, m_pFont, kIDs, szTexts, 3);
    }
}

void CBountyMissionPage::DrawRewards()
{
    const taskItem* pTask = TaskOf(m_nSelectedKey);
    if (!pTask || !m_pFont) {
        return;
    }
    int nValue[4] = {};
    bool bHave[4] = {};
    GetHuntTaskReward(0, pTask->star, nValue[0], bHave[0], nValue[1], bHave[1], nValue[2], bHave[2], nValue[3],
                      bHave[3]);
    unsigned int nSlot = 2007;
    for (int k = 0; k < 4; ++k) {
        if (!bHave[k]) {
            continue;
        }
        // The control number moves on only for a reward that is drawn, so the rewards stand side
        // by side from 2007 whichever of the four are missing.
        const RECTF rc = hud::Rect(this, nSlot++);
        const results::GoodsLook look = results::LookUpGoods(m_strRewardName[k].c_str());
        if (results::IsFramedGoodsType(look.nGoodsType)) {
            // Frames start at icon 4 and rise with the quality: quality 2 uses icon 6, an unknown
            // quality icon 4. The frame is drawn before the goods icon so as to lie beneath it.
            const unsigned int nFrame = look.bKnownQuality ? 4u + static_cast<unsigned int>(look.nQuality) : 4u;
            hud::Icon(15, nFrame, hud::Grow(rc, 5.0f));
        }
        hud::Icon(static_cast<unsigned int>(look.nImageSetID), static_cast<unsigned int>(look.nIconID), rc);
        char sz[32];
        vx::format::Format(sz, sizeof(sz), "X%d", nValue[k]);
        // Scaled by the 0.9 the text is drawn at, so that its right end stays 5 units inside the
        // box however many digits it has.
        const float fWidth = m_pFont->GetWidthFromString(sz) * 0.9f;
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.right - 5.0f - fWidth, rc.top + 5.0f, sz, 0xffd8cab4u, 0xff000000u, 1.0f, 0.9f);
        m_pFont->EndRenderText();
    }
}

void CBountyMissionPage::DrawRefreshPrice()
{
    if (!m_pFont) {
        return;
    }
    char szPrice[64];
    FormatCut(szPrice, sizeof(szPrice), Text(10928), RefreshPrice());
    const char* pszTail = Text(10504);
    float fIconW = 0.0f, fIconH = 0.0f;
    hud::IconSize(0, 29, &fIconW, &fIconH);
    fIconW *= 0.8f;
    fIconH *= 0.8f;
    const float w1 = m_pFont->GetWidthFromString(szPrice);
    const float w2 = m_pFont->GetWidthFromString(pszTail);
    const RECTF rc = hud::Rect(this, 4001);
    const float fSize = static_cast<float>(m_pFont->GetFontSize());
    // Price text, icon and tail are centred as one piece. On a button from 0 to 200 with widths
    // 60, 30 and 40, the text starts at 35, the icon at 95 and the tail at 125.
    float x = (rc.left + rc.right - (w1 + fIconW + w2)) / 2.0f;
    const float y = (rc.top + rc.bottom - fSize) / 2.0f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, y, szPrice, 0xff000000u, 1.0f);
    // The text pass is closed before the icon is drawn and opened again for the tail.
    m_pFont->EndRenderText();
    x += w1;
    RECTF rcIcon;
    rcIcon.left = x;
    rcIcon.right = x + fIconW;
    rcIcon.top = (rc.top + rc.bottom - fIconH) / 2.0f;
    rcIcon.bottom = rcIcon.top + fIconH;
    hud::Icon(0, 29, rcIcon);
    x += fIconW;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, y, pszTail, 0xff000000u, 1.0f);
    m_pFont->EndRenderText();
}

void CBountyMissionPage::DrawRows()
{
    const RECTF rcList = hud::Rect(this, 1005);
    // Inside the clip, drawing counts from the list's corner, so screen rectangles are shifted by
    // it first.
    auto local = [&rcList](RECTF rc) { return hud::Moved(rc, -rcList.left, -rcList.top); };
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    const int n = TaskCount();
    // An offset of 250 makes row 2 the first, half out of view. Four row heights can then touch
    // five rows, hence the "+ 4" in the range tests below.
    const int nFirst = static_cast<int>(m_scroll.fOffset / kBountyRowPitch);
    const RECTF rcStar = hud::Rect(this, 3002);
    const float fStarW = hud::Width(rcStar);
    const float fRowRight = hud::Rect(this, 2002).right;
    // Stars that fit between the first star and the row's right edge: (500 - 200) / 30 gives 10. A
    // star control without width gives 0 and avoids dividing by zero.
    const int nStarsFit = fStarW > 0.0f ? static_cast<int>((fRowRight - rcStar.left) / fStarW) : 0;
    vx::graphics::BeginClipRectRender(&rcList, 45);
    // Every row's frame first, so that no row's text lies under the next frame.
    const int nLast = std::max(nFirst + 4, kBountyRowsInView - 1);
    vx::ui::Static::DrawImageBegin(16);
    // With fewer than four tasks the frames still go on to four rows, so that the list looks
    // filled.
    for (int k = nFirst; k <= nLast && k < std::max(n, kBountyRowsInView); ++k) {
        vx::ui::Static::DrawImage(local(RowRect(k)), m_wRow, false, 0xFFFFFFFF);
    }
    vx::ui::Static::DrawImageEnd();
    int i = 0;
    for (const auto& entry : pMain->GetHuntTasks()) {
        if (i < nFirst || i > nFirst + 4 || !entry.second) {
            // Skipped entries still count, or the rows after them would be drawn a place too
            // early.
            ++i;
            continue;
        }
        const taskItem& task = *entry.second;
        const float dy = m_scroll.fOffset - kBountyRowPitch * static_cast<float>(i);
        if (entry.first == m_nSelectedKey) {
            vx::ui::Static::DrawImageBegin(16);
            vx::ui::Static::DrawImage(local(RowRect(i)), m_wRowLit, false, 0xFFFFFFFF);
            vx::ui::Static::DrawImageEnd();
        }
        // The grade comes from the server: no more stars than the row holds.
        const int nStars = std::min(task.star, nStarsFit);
        for (int j = 0; j < nStars; ++j) {
            const float dx = static_cast<float>(static_cast<int>(static_cast<float>(j) * fStarW + 5.0f));
            hud::Icon(0, 43, local(hud::Moved(rcStar, dx, dy)));
        }
        const RECTF rcText = hud::Moved(hud::Rect(this, 3003), 0.0f, dy);
        // Only texts cut by the list's edge are drawn under the clip; the rest wait for the pass
        // after it, so that no text is drawn twice.
        if (!InsideList(rcText)) {
            DrawRowText(task, local(rcText));
        }
        const RECTF rcState = hud::Moved(hud::Rect(this, 3004), 0.0f, dy);
        if (entry.first == m_nSelectedKey) {
            // Kept in screen coordinates, not local ones, because Render draws the effect after
            // the clip has ended.
            m_rcEffect = rcState;
        }
        // States 1 and 2 share sign 2, state 4 has sign 3 and state 5 sign 4; other states show
        // none.
        const int nIcon = task.state == 1 || task.state == 2 ? 2 : task.state == 4 ? 3 : task.state == 5 ? 4 : 0;
        if (nIcon != 0) {
            hud::Icon(13, static_cast<unsigned int>(nIcon), local(rcState));
        }
        ++i;
    }
    // Fills the places without a task: with 2 tasks, rows 2 and 3 get this picture.
    for (int k = n; k < kBountyRowsInView; ++k) {
        const float dy = m_scroll.fOffset - kBountyRowPitch * static_cast<float>(k);
        hud::Icon(16, 7, local(hud::Moved(hud::Rect(this, 3000), 0.0f, dy)));
    }
    vx::graphics::EndClipRectRender();
    // Texts wholly inside the list need no clip: drawn at their screen places.
    i = 0;
    for (const auto& entry : pMain->GetHuntTasks()) {
        const RECTF rcText = hud::Moved(hud::Rect(this, 3003), 0.0f, m_scroll.fOffset - kBountyRowPitch * static_cast<float>(i));
        if (i >= nFirst && i <= nFirst + 4 && entry.second && InsideList(rcText)) {
            DrawRowText(*entry.second, rcText);
        }
        ++i;
    }
}

bool CBountyMissionPage::InsideList(const RECTF& rc)
{
    const RECTF rcList = hud::Rect(this, 1005);
    // A rectangle that just touches the list's edge counts as inside.
    return rc.top >= rcList.top && rc.bottom <= rcList.bottom && rc.left >= rcList.left && rc.right <= rcList.right;
}

void CBountyMissionPage::DrawRowText(const taskItem& task, const RECTF& rc)
{
    if (!m_pFont) {
        return;
    }
    // The text may be a downloaded one: a format it refuses is shown as it stands.
    char sz[256];
    // The target is passed both before and after the progress, and the text's placeholders take
    // the numbers in that order.
    FormatCut(sz, sizeof(sz), Text(BountyTaskInt(task.id, "TDESTDESC")), task.target, task.process, task.target);
    const float fSize = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - 0.9f * fSize) / 2.0f, sz, 0xFFFFFFFFu, 0xFF000000u,
                        1.0f, 1.1f);
    m_pFont->EndRenderText();
}

void CBountyMissionPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Painted from back to front: backdrop and frames, then the dialog's controls, then rewards,
    // price, rows and effect on top. The control texts are set before the dialog draws, so that
    // they show in the same frame.
    DrawBackground();
    const int n = TaskCount();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wGroupBox, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImage(hud::Rect(this, 2000), m_wStatic7, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImage(hud::Rect(this, 2001), m_wStatic7, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImage(hud::Rect(this, 2012), m_wStatic1, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImage(hud::Rect(this, 1007), m_wStatic8, false, 0xFFFFFFFF);
    if (n <= kBountyRowsInView) {
        vx::ui::Static::DrawImage(hud::Rect(this, 1008), m_wScrollbar, false, 0xFFFFFFFF);
    }
    vx::ui::Static::DrawImageEnd();
    hud::Icon(0, 189, hud::Rect(this, 1001));
    if (m_pFont) {
        // The title plate names the page: 悬赏任务.
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Rect(this, 1001), Text(11728), 0xFFF3CE9Fu, 0xFF000000u, 1.0f, 1.2f);
        m_pFont->EndRenderText();
    }
    hud::Icon(13, 1, hud::Rect(this, 1006));

    char sz[256];
    FormatCut(sz, sizeof(sz), Text(10934), BountyTasksLeft());
    hud::SetText(GetControl(2001), sz);
    CPlayer* pMain = Main();
    // Seconds left of the hour that starts at LAST_HUNT_TASK: 1000 seconds after it, 2600 remain.
    m_nCoolDown = static_cast<int>((pMain ? pMain->GetVarInt("LAST_HUNT_TASK") : 0) + 3600 - gm::GetServiceTimeUN());
    std::string strTime;  // "hh:mm:ss" stays within the string's own buffer
    gm::ChangeUint2TimeStr(m_nCoolDown, strTime);
    FormatCut(sz, sizeof(sz), Text(10935), strTime.c_str());
    hud::SetText(GetControl(2000), sz);
    hud::SetText(GetControl(2012), Text(10788));
    vx::ui::Dialog::Render();

    DrawRewards();
    DrawRefreshPrice();
    if (m_bShelloutAnim && m_shelloutAnim.dwAnimID == 16) {
        m_shelloutAnim.dwCurTime += vx::time::GetTimeElapse();
        const RECTF rc = hud::Rect(this, 4003);
        const float w = hud::Width(rc);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, (rc.top + rc.bottom) / 2.0f - w / 8.0f, w,
                                                         hud::Height(rc), m_shelloutAnim, 0xFFFFFFFF);
    }
    // More than four tasks also means that fMax is at least 100, so the division below cannot be
    // by zero.
    if (n > kBountyRowsInView) {
        m_scroll.Advance();
        const float fMax = MaxOffset();
        // The offset is moved and then limited before the bar and the rows use it, so both show
        // the same position within the list's bounds.
        m_scroll.Clamp(fMax);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009))) {
            // The offset's share of its range, carried over to the bar's: 300 of 600 on a bar with
            // a maximum of 180 gives 90.
            pBar->SetPos(static_cast<int>(m_scroll.fOffset / fMax * static_cast<float>(pBar->GetMaxPos())));
        }
    }
    DrawRows();
    if (m_bEffect && m_pEffect) {
        m_pEffect->setPosition(kmVec2{(m_rcEffect.left + m_rcEffect.right) / 2.0f,
                                      (m_rcEffect.top + m_rcEffect.bottom) / 2.0f});
        // The effect counts in seconds, the elapsed time is in milliseconds.
        m_pEffect->update(static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f);
        m_pEffect->draw();
        if (!m_pEffect->isActive()) {
            // Switched off once the effect has run out; ButtonShowState restarts it through
            // resetSystem.
            m_bEffect = false;
        }
    } else if (m_bEffect) {
        m_bEffect = false;
    }
}

// ---- Message-box answers ----

void YESREFRESH(void* pParam)
{
    (void)pParam;
    if (CBountyMissionPage* p = BountyPage()) {
        p->RefreshTask();
    }
    BountyShowAgain();
}

void NOREFRESH(void* pParam)
{
    (void)pParam;
    BountyShowAgain();
}

void OnYseGiveUpTask(void* pParam)
{
    (void)pParam;
    CBountyMissionPage* p = BountyPage();
    if (!p) {
        return;
    }
    // Looked up when the answer arrives, since the list may have changed while the box was open;
    // if the task has gone, nothing is sent.
    if (const taskItem* pTask = p->TaskOf(p->m_nSelectedKey)) {
        vx::console::OutputEx(10, "SendMsgToServer[byCmd:%d, byParam:%d ,taskid:%d]\n", 1, 242, pTask->id);
        BountySend(242, pTask->id);
    }
    p->BeginPopup();
}

void OnNoGiveUpTask(void* pParam)
{
    (void)pParam;
    if (CBountyMissionPage* p = BountyPage()) {
        p->BeginPopup();
    }
}

void OnYesLeaveTeamAndBountyMissionPage(void* pParam)
{
    (void)pParam;
    CloseTeamPagesAndLeaveTeam();
    if (CBountyMissionPage* p = BountyPage()) {
        // False skips the team question, which would otherwise come up again if the player still
        // counted as a team member at this moment.
        p->Open(false);
    }
}

void BountyGoToBuyGold(void* pParam)
{
    (void)pParam;
    OpenCShoppingMallPage(0, BountyPage());
}

void BountyCancelGoToBuyGold(void* pParam)
{
    (void)pParam;
    BountyShowAgain();
}
