// Spirit lineage page: shell, setters, rules, tabs, input and requests.
//   Set-up: constructor, destructor, Create, Open, Init, Close, panels
//   Setters: RefreshSpiritInformation, SetSpiritStage, SetSkillLevl, SetSpiritAttribute, BackpackDataRead
//   Rules: GetPower, GetAttdd .. GetMpadd, experience queries, NeedsAdvance
//   Tabs and input: TouchFeedPageBt, RunTab, HandleInput, touches
//   Frame: Render

#include "interface/growth/ElfLineageMainPage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "km/km.h"
#include "net/Command.h"
#include "scene/Effect.h"
#include "scene/Player.h"
#include "scene/Spirit.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "utility/HeldInt.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Runs the page's life from the request to closing, keeps its spirit values and turns clicks and
// touches into panel changes and requests. Open merely asks the server; RefreshSpiritInformation
// stores the values and calls Init, which prepares the page. m_spirit holds the current state,
// m_computed the attributes derived from it and m_shown what is displayed, which may lag behind.
// m_nLeftPanel and m_nRightPanel decide what Render draws and which touch handler runs, so they
// change together with ControlSetShowLeft and ControlSetShowRight.
constexpr unsigned int kToastColour = 0x00CCFF;
constexpr float kTapSlop = 30.0f;

using pages::Main;

// A missing table reads as 0, so the formulas below need no test of their own for each lookup.
float Cell(const zConfigTable* t, uint32_t nRow, const char* pszColumn)
{
    return t ? t->cellToFloat(nRow, pszColumn) : 0.0f;
}

// The level bonus plus the stage bonus of one attribute, scaled by quality.
int Attribute(int nSpiritID, int nStage, int nLevel, const char* pszLevelColumn, const char* pszStageColumn)
{
    const zConfigTable* pBase = GetSpiritbaseTable();
    const float q = Cell(pBase, static_cast<uint32_t>(nSpiritID), "QUALITY");
    const float x = Cell(pBase, static_cast<uint32_t>(nSpiritID), "MAXQ");
    // The sum is cut to a whole number before the quality is applied. With 6.5 + 4.4 = 10.9 it
    // becomes 10, and QUALITY 3 over MAXQ 4 then gives 7.5, so 7; without the first cut it would
    // be 8.
    const float fSum = Cell(GetSpiritleveladdTable(), static_cast<uint32_t>(nLevel), pszLevelColumn) +
                       Cell(GetSpiritstageTable(), static_cast<uint32_t>(nStage), pszStageColumn);
    if (!(x != 0.0f)) {
        // A missing "MAXQ" would divide by zero: no attribute.
        return 0;
    }
    return static_cast<int>(q * static_cast<float>(static_cast<int>(fSum)) / x);
}

// First and last control id of each left panel, both included. Row g belongs to panel g + 1.
const unsigned int kLeftIDs[][2] = {{2000, 2028}, {3000, 3006}};
// The same for the right side, but in the order of kPanels in ControlSetShowRight, since the right
// panels are numbered 1, 2, 5 and 6.
const unsigned int kRightIDs[][2] = {{4000, 4009}, {5000, 5022}, {6000, 6021}, {7000, 7011}};

}  // namespace

// ---- Scroll areas ----

void CElfLineageMainPage::ScrollArea::Advance(float fLimit)
{
    // A glide moves by its step times the frames left, so it slows evenly to a stop. Starting from
    // 90 frames the factors run from 89 down to 0 and add up to 4005 steps.
    if (nGlideFrames > 0) {
        --nGlideFrames;
        fOffset += fGlideStep * static_cast<float>(nGlideFrames);
    }
    // Drags may push the offset past either end between frames; this brings it back. The inner
    // maximum keeps the upper bound from falling below the lower one, which std::clamp requires.
    fOffset = std::clamp(fOffset, 0.0f, std::max(0.0f, fLimit));
}

// ---- Set-up ----

CElfLineageMainPage::CElfLineageMainPage() = default;

// The particle systems are reference counted and are released, while the model is owned outright
// and deleted. Close deletes the model too and leaves null, so closing first does no harm.
CElfLineageMainPage::~CElfLineageMainPage()
{
    for (vx::ui::ParticleSystemQuad** pp : {&m_pAdvanceGlow, &m_pLevelUpBurst, &m_pSkillFlash}) {
        if (*pp) {
            (*pp)->release();
            *pp = nullptr;
        }
    }
    delete m_pModel;
    m_pModel = nullptr;
}

// The player's own spirit object, as opposed to the page's copy in m_spirit. It is null without a
// player, so callers test it before use.
CSpirit* CElfLineageMainPage::Record() const
{
    CPlayer* p = Main();
    return p ? p->GetSpirit() : nullptr;
}

void CElfLineageMainPage::Toast(int nTextID) { gm::TNoastL(nTextID, kToastColour); }

bool CElfLineageMainPage::Create(const char* pszFile)
{
    // Prepares the controls and particles once and leaves the page hidden. What depends on the
    // current spirit is left to Init.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    for (unsigned int nID : {3003u, 4009u, 6002u, 7002u}) {
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(nID))) {
            pBar->ModifyStyle(0x2000, 0);
            pBar->SetPos(0);
            // The bars only display a position: the page moves them from its own scroll offsets,
            // so they take no input themselves.
            pBar->Enable(false);
            int nRange = 0;
            if (nID == 3003) {
                // The detail bar's range comes from the layout and is set here once. The other
                // three start at 0, and the feed and material bars get theirs when their lists are
                // built. The test avoids dividing by a height of zero.
                const float h = hud::Height(hud::Rect(this, 3004));
                nRange = h > 0.0f ? static_cast<int>(hud::Height(hud::Rect(this, 3003)) / h) : 0;
            }
            pBar->SetMaxPos(nRange);
        }
    }
    for (unsigned int nID : {1003u, 1004u, 1007u, 4001u, 2020u, 2021u, 2022u, 2023u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->SetCanBeActive(false);
        }
    }
    // The null tests keep a repeated Create from loading a second set and losing the first.
    if (!m_pAdvanceGlow) {
        m_pAdvanceGlow = vx::ui::ParticleSystemQuad::create("particles_effect/jingling_jinjie.plist");
    }
    if (!m_pLevelUpBurst) {
        m_pLevelUpBurst = vx::ui::ParticleSystemQuad::create("particles_effect/jingling_tiao.plist");
    }
    if (!m_pSkillFlash) {
        m_pSkillFlash = vx::ui::ParticleSystemQuad::create("particles_effect/shanshuo2.plist");
    }
    if (m_pAdvanceGlow) {
        const RECTF rc = hud::Rect(this, 2013);
        m_pAdvanceGlow->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, rc.bottom - 30.0f});
    }
    for (vx::ui::ParticleSystemQuad* p : {m_pAdvanceGlow, m_pLevelUpBurst, m_pSkillFlash}) {
        if (p) {
            p->resetSystem();
        }
    }
    ShowWindow(false);
    return true;
}

void CElfLineageMainPage::Open()
{
    // Asks for the spirit's data when the feature's variable is 1 or more. Nothing is shown yet:
    // the page appears once RefreshSpiritInformation has the values and calls Init.
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    if (p->GetVarInt("mainbar_hicon_5") < 1) {
        Toast(10343);
        return;
    }
    PlayUiSoundEffect(1);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 247);
    SendExt(1, nullptr, 0, 74);
}

// Sends one extended message of nTotal bytes. Bytes 0 and 1 identify it, the sub-id lies at 6 to 9
// and the body starts at 10; the rest is zero. nTotal must be at least 10, as the header is
// written without a test.
void CElfLineageMainPage::SendExt(uint32_t dwSubID, const uint8_t* pBody, size_t nBody, size_t nTotal)
{
    std::vector<uint8_t> b(nTotal, 0);
    b[0] = 1;
    b[1] = Cmd::MSG_CG_MESSAGEEXT;
    std::memcpy(&b[6], &dwSubID, 4);
    // A body that does not fit is left out rather than cut, but the message still goes out at its
    // full length.
    if (pBody && nBody > 0 && 10 + nBody <= nTotal) {
        std::memcpy(&b[10], pBody, nBody);
    }
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(b.data()), static_cast<int>(nTotal));
}

// Resets the whole page for a new opening and returns 1, or 0 when the player, a table or the font
// is missing. The tables are checked together here, which is why the model set-up below uses the
// base table without a test.
int CElfLineageMainPage::Init()
{
    CPlayer* pMain = Main();
    if (!pMain || !GetSpiritbaseTable() || !GetSpiritexpTable() || !GetSpiriteatTable() || !GetSpiritskillupTable() ||
        !GetSpiritleveladdTable() || !GetSpiritstageTable() || !GetSpiritSkillInfoTable() || !GetSpiritAngerTable() ||
        !GetSkillUpGradeCostTable() || !GetSpiritlevtopowerTable() || !GetGoodsTable()) {
        return 0;
    }
    // The skills are read before the panels are set, because ControlSetShowRight(1) looks at the
    // size of m_mapSkill to decide on the scrollbar.
    if (Record()) {
        ReadElfSkillCsv();
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!m_pFont) {
        return 0;
    }
    m_detailAnim = vx::ui::Manager::tagSequecenAnim{39, 0, 0};
    m_pickAnim = vx::ui::Manager::tagSequecenAnim{46, 0, 0};
    m_slotAnim = vx::ui::Manager::tagSequecenAnim{23, 0, 0};
    for (vx::ui::ParticleSystemQuad* p : {m_pAdvanceGlow, m_pLevelUpBurst, m_pSkillFlash}) {
        if (p) {
            p->resetSystem();
        }
    }
    m_dwDragAlpha = 0;
    m_bDragHighlight = false;
    m_dwDragTime = 0;
    m_byBlinkDir = 1;
    m_dwBlinkAlpha = 51;
    m_dwBlinkTime = 0;
    m_bLevelUp = false;
    m_nEffectState = -1;
    m_bEffectPending = false;
    m_nDraggedSkill = -1;
    m_dwAdvanceMoney = 0;
    m_nSelectedSkill = 0;
    m_dwFeedMoney = 0;
    m_dwFeedExp = 0;
    m_nPendingGain = 0;
    m_nAnimatedGain = 0;
    // A touch whose end was missed while the page was hidden would otherwise stay tracked, and
    // TouchBegan would turn away touches with another id.
    m_nTrackedTouch = -1;
    m_nPendingFeedItem = -1;
    // -1 means that nothing is pressed; 0 is a valid row or button in all of these.
    m_nPressedSkillRow = m_nPressedDetailBt = m_nPressedMaterialRow = m_nPressedUpgradeBt = m_nPressedFeedCell = -1;
    m_nPressedTab = -1;
    for (unsigned int nID : {5015u, 5016u, 5019u, 5020u, 5013u, 5014u, 5021u, 5022u}) {
        hud::SetText(GetControl(nID), "");
    }
    m_nLeftPanel = 1;
    ControlSetShowLeft(1);
    m_nRightPanel = 1;
    ControlSetShowRight(1);
    m_szText[0] = '\0';
    // Close deletes the model, so each new opening builds it for the spirit that is current then.
    // One that still exists is kept.
    if (!m_pModel) {
        const zConfigTable* pBase = GetSpiritbaseTable();
        const uint32_t id = static_cast<uint32_t>(m_spirit.nSpiritID);
        m_pModel = new CEffect();
        m_pModel->SetEffectType(4);
        m_pModel->SetEffectLife(-1);
        m_pModel->SetModelID(pBase->cellToUInt32(id, "MODELID"));
        m_pModel->SetScale(pBase->cellToFloat(id, "SPIRITSCALE"));
        m_pModel->SetDirAngle(pBase->cellToFloat(id, "DIRANGLE"));
        m_pModel->SetPosXYZ(pBase->cellToFloat(id, "PosX"), pBase->cellToFloat(id, "PosY"), 0.0f);
        m_pModel->ShowGroup(0, pBase->cellToInt32(id, "GROUPLEVEL"));
    }
    for (ScrollArea* s : {&m_detailScroll, &m_skillScroll, &m_feedScroll, &m_materialScroll}) {
        s->Reset();
    }
    m_fSlotAnimX = m_fSlotAnimY = 0.0f;
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wStatic6);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal4", m_wStatic4);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal4", m_wButton4);
    // Comes last, so the page takes over as a popup only after all of its state is ready and no
    // early return is left.
    BeginPopup();
    return 1;
}

void CElfLineageMainPage::Close()
{
    // Ends the popup its opening began, so the pages under it take touches again.
    vx::ui::Dialog::Close();
    ShowWindow(false);
    // Removing the model makes the next Init build a fresh one. The lists are emptied as well, as
    // they are filled again when their panels open.
    delete m_pModel;
    m_pModel = nullptr;
    m_vecAttribute.clear();
    m_mapSkill.clear();
    m_mapMaterial.clear();
    m_vecFeed.clear();
}

// Shows the controls of one left panel and hides those of the other. 1008 is the clip area of the
// detail text and belongs to panel 2. Ids without a control are skipped, so the ranges may have
// gaps.
void CElfLineageMainPage::ControlSetShowLeft(int nPanel)
{
    if (vx::ui::Window* w = GetControl(1008)) {
        w->ShowWindow(nPanel == 2);
    }
    for (int g = 0; g < 2; ++g) {
        for (unsigned int nID = kLeftIDs[g][0]; nID <= kLeftIDs[g][1]; ++nID) {
            if (vx::ui::Window* w = GetControl(nID)) {
                w->ShowWindow(nPanel == g + 1);
            }
        }
    }
}

// Shows one right panel and hides the rest. 1010 is shared by feeding and advancing. The loop
// shows a panel's scrollbar along with its track, so GetBackPackEquipment and ObtainMaterial have
// to run after this to hide one of the two.
void CElfLineageMainPage::ControlSetShowRight(int nPanel)
{
    static const int kPanels[4] = {1, 2, 5, 6};
    if (vx::ui::Window* w = GetControl(1009)) {
        w->ShowWindow(nPanel == 1);
    }
    if (vx::ui::Window* w = GetControl(1010)) {
        w->ShowWindow(nPanel == 5 || nPanel == 6);
    }
    for (int g = 0; g < 4; ++g) {
        for (unsigned int nID = kRightIDs[g][0]; nID <= kRightIDs[g][1]; ++nID) {
            if (vx::ui::Window* w = GetControl(nID)) {
                w->ShowWindow(nPanel == kPanels[g]);
            }
        }
    }
    // The skill list's bar stays hidden while the list fits (five skills or fewer).
    if (vx::ui::Window* w = GetControl(4009); w && nPanel == 1) {
        w->ShowWindow(m_mapSkill.size() >= 6);
    }
}

// ---- Setters ----

void CElfLineageMainPage::RefreshSpiritInformation(_SPIRIT_ spirit)
{
    // Takes a complete set of spirit values. Shown and computed attributes both start from them,
    // so nothing appears as a change afterwards.
    const zConfigTable* pExp = GetSpiritexpTable();
    m_nShownExp = spirit.nExp;
    m_nShownLevel = spirit.nLevel;
    // The total experience for the next level is in the row after the current one. Adding 1 after
    // the cast keeps the sum unsigned, where it cannot overflow.
    m_nNextLevelTotal = pExp ? pExp->cellToInt32(static_cast<uint32_t>(spirit.nLevel) + 1u, "SPIRITPTOTALEXP") : 0;
    m_nCurLevelTotal = pExp ? pExp->cellToInt32(static_cast<uint32_t>(spirit.nLevel), "SPIRITPTOTALEXP") : 0;
    m_shown = Attributes{spirit.nPower, spirit.nAttack, spirit.nDefense, spirit.nHP, spirit.nMP};
    m_spirit = spirit;
    m_computed = m_shown;
    // A page that is already open keeps its panels, scroll positions and marks and merely gets the
    // new values; Init would reset them all.
    if (gm::GetGameState() == E_MAINLOOP && !IsVisible()) {
        Init();
    }
}

// Takes the result of an advance. The special skill, stored under key 1, follows the new level,
// and the owned amounts are counted again because an advance may have used some up. The needed
// amounts stay those of the stage for which ObtainMaterial last ran.
void CElfLineageMainPage::SetSpiritStage(int nStage, int nStageCap, int nSpecialSkillLevel)
{
    m_spirit.nStageCap = nStageCap;
    m_spirit.nSpecialSkillLevel = nSpecialSkillLevel;
    m_spirit.nStage = nStage;
    if (auto it = m_mapSkill.find(1); it != m_mapSkill.end()) {
        it->second.nLevel = nSpecialSkillLevel;
    }
    CPlayer* p = Main();
    for (auto& m : m_mapMaterial) {
        m.second.nOwned = p ? p->GetGoodsAmountInBags(m.second.strGoodsName.c_str()) : 0;
    }
}

// Searches by the skill id inside the entries, as the map key is a different number. The first
// match is changed, and an unknown id has no effect.
void CElfLineageMainPage::SetSkillLevl(int nSkillID, int nLevel)
{
    for (auto& s : m_mapSkill) {
        if (s.second.nSkillID == nSkillID) {
            s.second.nLevel = nLevel;
            return;
        }
    }
}

// Builds the lines that announce gains, comparing the new stage and level with m_computed. It
// therefore has to run before CalculateSpiritAttribute, which overwrites m_computed and would
// leave no difference to report.
void CElfLineageMainPage::SetSpiritAttribute(int nStage, int nLevel, int nFlag)
{
    CSpirit* pRecord = Record();
    if (!Main() || !pRecord) {
        return;
    }
    // Emptied before the level test, so that a spirit at its maximum level keeps no lines from an
    // earlier gain.
    m_vecAttribute.clear();
    // State 2 makes Render draw the attribute effects while left panel 1 is shown. Any other flag
    // updates the values without them.
    if (nFlag == 0) {
        m_bEffectPending = true;
        m_nEffectState = 2;
    }
    // Kept as the game does it: the special skill level drops to 0 until the
    // next stage or spirit information sets it again.
    m_spirit.nSpecialSkillLevel = 0;
    m_spirit.nStage = nStage;
    const zConfigTable* pBase = GetSpiritbaseTable();
    const uint32_t dwMax = pBase ? pBase->cellToUInt32(static_cast<uint32_t>(m_spirit.nSpiritID), "MAXLEVEL") : 0;
    if (static_cast<uint32_t>(pRecord->GetCurrentLevel()) >= dwMax) {
        return;
    }
    // The values compared may come from the server whole: the gains are
    // taken in 64 bits, so no pair of them overflows.
    auto gain = [](int nNext, int nNow) { return static_cast<int64_t>(nNext) - static_cast<int64_t>(nNow); };
    const struct {
        int64_t nGain;
        int nText;
    } gains[] = {
        {gain(GetPower(nStage, m_spirit.nLevel, m_spirit.nSpecialSkillLevel), m_computed.nPower), 11518},
        {gain(GetAttdd(nStage, nLevel), m_computed.nAttack), 11519},
        {gain(GetDefdd(nStage, nLevel), m_computed.nDefense), 11520},
        {gain(GetHpadd(nStage, nLevel), m_computed.nHP), 11521},
        {gain(GetMpadd(nStage, nLevel), m_computed.nMP), 11522},
    };
    for (const auto& g : gains) {
        // An attack going from 120 to 135 gives a line with 15; an unchanged or lower value gives
        // none.
        if (g.nGain < 1) {
            continue;
        }
        ATTRIBUTE line;
        char sz[256];
        FormatCut(sz, sizeof(sz), hud::Text(g.nText), g.nGain);
        line.strText = sz;
        m_vecAttribute.push_back(line);
    }
}

// Derives all five attributes again from m_spirit. What is displayed does not change until
// AttributeSynchronization copies the result to m_shown, which leaves room for an animation in
// between.
void CElfLineageMainPage::CalculateSpiritAttribute()
{
    const int nStage = m_spirit.nStage, nLevel = m_spirit.nLevel;
    m_computed.nPower = GetPower(nStage, nLevel, m_spirit.nSpecialSkillLevel);
    m_computed.nAttack = GetAttdd(nStage, nLevel);
    m_computed.nDefense = GetDefdd(nStage, nLevel);
    m_computed.nHP = GetHpadd(nStage, nLevel);
    m_computed.nMP = GetMpadd(nStage, nLevel);
}

void CElfLineageMainPage::AttributeSynchronization()
{
    m_nShownLevel = m_spirit.nLevel;
    m_shown = m_computed;
}

// ---- Rules ----

int CElfLineageMainPage::GetAttdd(int nStage, int nLevel)
{
    return Attribute(m_spirit.nSpiritID, nStage, nLevel, "BASEATTACK", "ATTACKADD");
}
int CElfLineageMainPage::GetDefdd(int nStage, int nLevel)
{
    return Attribute(m_spirit.nSpiritID, nStage, nLevel, "BASEDEFENSE", "DEFFENCEADD");
}
int CElfLineageMainPage::GetHpadd(int nStage, int nLevel)
{
    return Attribute(m_spirit.nSpiritID, nStage, nLevel, "BASEHPADD", "HPADD");
}
int CElfLineageMainPage::GetMpadd(int nStage, int nLevel)
{
    return Attribute(m_spirit.nSpiritID, nStage, nLevel, "BASEMPADD", "MPADD");
}

// Adds three parts: the weighted attributes, the special skill and the learnt skills, the last two
// growing with the level. Attack, defense and MP of 100 with HP 200 give 25 + 15 + 20 + 10 = 70.
// At level 6, special level 2 with SSKILLPOWER 10 adds 20 * 3.5 = 70, and three learnt levels with
// SKILLPOWER 5 add 15 * 2 = 30, in all 170.
int CElfLineageMainPage::GetPower(int nStage, int nLevel, int nSpecialSkillLevel)
{
    const float a = static_cast<float>(GetAttdd(nStage, nLevel));
    const float d = static_cast<float>(GetDefdd(nStage, nLevel));
    const float h = static_cast<float>(GetHpadd(nStage, nLevel));
    const float m = static_cast<float>(GetMpadd(nStage, nLevel));
    // Summed in 64 bits: the levels come from the server.
    int64_t nLearnt = 0;
    if (CSpirit* r = Record()) {
        for (const auto& s : r->GetSkillStudied()) {
            nLearnt += s.second;
        }
    }
    const zConfigTable* pBase = GetSpiritbaseTable();
    const uint32_t id = static_cast<uint32_t>(m_spirit.nSpiritID);
    // Counted from level 1, where both growth factors are exactly 1. The subtraction is done in 64
    // bits because the smallest int would overflow.
    const float fL = static_cast<float>(static_cast<int64_t>(nLevel) - 1);
    const double fPower =
        static_cast<double>(HeldInt(a * 0.25f + d * 0.15f + h * 0.1f + m * 0.1f)) +
        HeldInt(static_cast<float>(nSpecialSkillLevel) * Cell(pBase, id, "SSKILLPOWER") * (fL * 0.5f + 1.0f)) +
        HeldInt(static_cast<float>(nLearnt) * Cell(pBase, id, "SKILLPOWER") * (fL * 0.2f + 1.0f));
    return HeldInt(fPower);
}

// The total experience at which the next level begins. Like the two queries below, it goes by the
// player's record and not by m_spirit, and gives 0 without a record or table.
int CElfLineageMainPage::GetElfNextEXP()
{
    CSpirit* r = Record();
    const zConfigTable* t = GetSpiritexpTable();
    return r && t ? t->cellToInt32(static_cast<uint32_t>(r->GetCurrentLevel()) + 1u, "SPIRITPTOTALEXP") : 0;
}

int CElfLineageMainPage::GetElfCurEXP()
{
    CSpirit* r = Record();
    const zConfigTable* t = GetSpiritexpTable();
    return r && t ? t->cellToInt32(static_cast<uint32_t>(r->GetCurrentLevel()), "SPIRITPTOTALEXP") : 0;
}

// Reads another column than the two queries above: the amount belonging to the current level
// itself, not a running total.
uint32_t CElfLineageMainPage::GetElfUpNeedEXP()
{
    CSpirit* r = Record();
    const zConfigTable* t = GetSpiritexpTable();
    return r && t ? t->cellToUInt32(static_cast<uint32_t>(r->GetCurrentLevel()), "SPIRITEXP") : 0;
}

// True when the level has reached the stage's cap and the stage has not risen yet. Level 20 with
// cap 20 and stage 2 needs an advance; once the stage is 3, 20 / 10 no longer matches. A new
// spirit at stage 0 and level 1 needs one as well.
bool CElfLineageMainPage::NeedsAdvance() const
{
    const int l = m_spirit.nLevel, s = m_spirit.nStage;
    return (l != 0 && l == m_spirit.nStageCap && l % 10 == 0 && l / 10 == s) || (s == 0 && l == 1);
}

// ---- Tabs ----

void CElfLineageMainPage::TouchFeedPageBt(int nTab) { RunTab(nTab); }

// Tab 0 opens the advance or feed panel on the right, 1 the details on the left, and 2 returns to
// the attributes. A panel that is already open is not rebuilt, so its marks and scroll position
// survive a second tap.
void CElfLineageMainPage::RunTab(int nTab)
{
    if (nTab < 0 || nTab > 2) {
        return;
    }
    m_nPressedTab = nTab;
    if (nTab == 0) {
        // One tab serves both purposes: a spirit due to advance gets the material list, any other
        // the feed list.
        if (NeedsAdvance()) {
            const zConfigTable* pBase = GetSpiritbaseTable();
            const int nMax = pBase ? pBase->cellToInt32(static_cast<uint32_t>(m_spirit.nSpiritID), "MAXLEVEL") : 0;
            if (m_spirit.nLevel >= nMax) {
                Toast(11288);
            } else if (m_nRightPanel != 6) {
                m_materialScroll.Reset();
                m_nRightPanel = 6;
                ControlSetShowRight(6);
                ObtainMaterial();
            }
        } else if (m_nRightPanel != 5) {
            m_feedScroll.Reset();
            m_byBlinkDir = 1;
            m_dwBlinkAlpha = 51;
            m_dwBlinkTime = vx::time::GetCurTime();
            m_nRightPanel = 5;
            // The controls are shown first, the list is filled next and ordered last: the ordering
            // needs the entries and then settles which of the bar and the track stays visible.
            ControlSetShowRight(5);
            FillFeedList();
            GetBackPackEquipment();
        }
    } else if (nTab == 1) {
        if (m_nLeftPanel != 2) {
            m_detailScroll.Reset();
            m_nDraggedSkill = -1;
            m_byBlinkDir = 1;
            m_dwBlinkAlpha = 51;
            m_nLeftPanel = 2;
            ControlSetShowLeft(2);
            // The gain lines belong to the attribute panel, so leaving it ends the effect instead
            // of letting it resume on return.
            m_vecAttribute.clear();
            m_bEffectPending = false;
            m_nEffectState = -1;
        }
    } else if (m_nLeftPanel != 1) {
        m_nLeftPanel = 1;
        // On return the display jumps to the current values, skipping what is left of an
        // animation. The page's own copy serves as a fallback; with a record, level and experience
        // come from there.
        m_nShownLevel = m_spirit.nLevel;
        m_shown = m_computed;
        if (CSpirit* r = Record()) {
            m_nPendingGain = static_cast<int>(m_dwFeedExp);
            m_nShownLevel = r->GetCurrentLevel();
            m_nShownExp = r->GetCurrentExp();
            const zConfigTable* pExp = GetSpiritexpTable();
            m_nNextLevelTotal = pExp ? pExp->cellToInt32(static_cast<uint32_t>(m_nShownLevel) + 1u, "SPIRITPTOTALEXP") : 0;
            m_nCurLevelTotal = pExp ? pExp->cellToInt32(static_cast<uint32_t>(m_nShownLevel), "SPIRITPTOTALEXP") : 0;
        }
        if (m_pAdvanceGlow) {
            m_pAdvanceGlow->resetSystem();
        }
        ControlSetShowLeft(1);
    }
    m_nPressedTab = -1;
}

// ---- Input ----

namespace {
using pages::Clicked;

}  // namespace

// Handles at most one clicked button per call, as the tests form a single chain.
void CElfLineageMainPage::HandleInput()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    if (Clicked(this, 1002)) {
        // The close button works as a step back while a feed or material list is open and closes
        // the page otherwise. BackToSkillList plays its own sound, hence the sound in the other
        // branch alone.
        if (m_nRightPanel == 5 || m_nRightPanel == 6) {
            BackToSkillList();
        } else {
            PlayUiSoundEffect(2);
            Close();
        }
    } else if (Clicked(this, 6006)) {
        FeedButton();
    } else if (Clicked(this, 6007)) {
        BackToSkillList();
    } else if (Clicked(this, 7005)) {
        AdvanceRequest();
    } else if (Clicked(this, 7006)) {
        BackToSkillList();
    }
}

// Leaves the list panels for the skill list. The marks in the feed list are not kept, because
// RunTab fills the list anew when it is opened again.
void CElfLineageMainPage::BackToSkillList()
{
    PlayUiSoundEffect(3);
    m_skillScroll.Reset();
    m_nDraggedSkill = -1;
    m_nRightPanel = 1;
    ControlSetShowRight(1);
}

// Feeds at once, or asks first when the experience would pass the next advance limit. The question
// needs an earlier feeding, so a player's first one goes through without it.
void CElfLineageMainPage::FeedButton()
{
    PlayUiSoundEffect(3);
    CPlayer* p = Main();
    CSpirit* r = Record();
    if (!p) {
        return;
    }
    const int nRecordStage = r ? r->GetCurrentStage() : 0;
    const int nRecordLevel = r ? r->GetCurrentLevel() : 0;
    // The level where the spirit has to advance next: level 23 gives 23 / 10 * 10 + 10 = 30, while
    // stage 0 stops at level 1.
    const int nTarget = nRecordStage == 0 ? 1 : nRecordLevel / 10 * 10 + 10;
    const zConfigTable* pExp = GetSpiritexpTable();
    const int64_t nLimit = pExp ? pExp->cellToInt32(static_cast<uint32_t>(nTarget), "SPIRITPTOTALEXP") : 0;
    // Added in 64 bits because both numbers can be large. With a limit of 5000 and 4800
    // experience, a gain of 200 just reaches the limit and is sent directly; 300 brings up the
    // question.
    const int64_t nAfter = static_cast<int64_t>(r ? r->GetCurrentExp() : 0) + static_cast<int64_t>(m_dwFeedExp);
    if (nAfter > nLimit && p->GetVarInt("firset_feed_spirit") > 0) {
        CInterface* t = gm::GetInterface();
        if (CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr) {
            pBox->Open(hud::Text(11290), EMSG_YESNO, FeedingConfirm, Cancel, 30136, 30137, 30140, false, false);
            pBox->SetCloseEvent(Cancel);
        }
        // The request waits for FeedingConfirm. Without a message box nothing is sent.
        return;
    }
    SpiritFeed();
}

// Tests level, money and materials in that order and reports the first that fails. Money and
// materials are those ObtainMaterial gathered when the panel opened. Nothing on the page changes
// here; the new stage arrives through the setters.
void CElfLineageMainPage::AdvanceRequest()
{
    PlayUiSoundEffect(3);
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    if (m_spirit.nLevel != m_spirit.nStageCap) {
        Toast(11341);
        return;
    }
    if (p->GetMoney() < m_dwAdvanceMoney) {
        Toast(11274);
        return;
    }
    for (const auto& m : m_mapMaterial) {
        if (m.second.nOwned < m.second.nNeed) {
            Toast(11275);
            return;
        }
    }
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 247);
    SendExt(6, nullptr, 0, 26);
}

// ---- Touches ----

bool CElfLineageMainPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base dialog sees the touch first, so its controls work as usual; the page then adds its
    // own areas.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !m_pFont) {
        return bResult;
    }
    // The page follows one finger at a time. A second one gets the base result alone until the
    // first is lifted.
    if (m_nTrackedTouch != -1 && m_nTrackedTouch != pTouch->getID()) {
        return bResult;
    }
    m_nTrackedTouch = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    const float x = pt.x, y = pt.y;
    if (m_nDraggedSkill >= 0) {
        PlaceSkill(x, y);
    }
    // A press on a tab is merely noted here. TouchMoved drops it when the finger leaves the area,
    // and TouchEnded runs what is left.
    if (m_nLeftPanel == 1) {
        if (hud::Inside(hud::Rect(this, 2013), x, y)) {
            m_nPressedTab = 0;
            PlayUiSoundEffect(3);
        } else if (hud::Inside(hud::Rect(this, 2008), x, y)) {
            m_nPressedTab = 1;
            PlayUiSoundEffect(3);
        }
    } else if (m_nLeftPanel == 2) {
        if (hud::Inside(hud::Rect(this, 3000), x, y)) {
            m_nPressedTab = 2;
            PlayUiSoundEffect(3);
        } else if (hud::Inside(hud::Rect(this, 1008), x, y)) {
            // Clearing the glide stops a text that is still moving, and clearing the last step
            // keeps an old speed from starting a new glide.
            m_detailScroll.bDragging = true;
            m_detailScroll.nGlideFrames = 0;
            m_detailScroll.fLastStep = 0.0f;
            m_detailScroll.fStartX = m_detailScroll.fLastX = x;
            m_detailScroll.fStartY = m_detailScroll.fLastY = y;
        }
    }
    if (m_nRightPanel == 1 || m_nRightPanel == 2) {
        SkillTouchBegan(x, y);
    } else if (m_nRightPanel == 5 || m_nRightPanel == 6) {
        FeedTouchBegan(x, y);
    }
    // The modal page keeps the touch it tracks, on a control or not.
    return true;
}

bool CElfLineageMainPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !m_pFont || pTouch->getID() != m_nTrackedTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const float x = pt.x, y = pt.y;
    static const unsigned int kTabIDs[3] = {2013, 2008, 3000};
    // Leaving the area cancels the tab for this touch; coming back does not restore it.
    if (m_nPressedTab >= 0 && m_nPressedTab <= 2 && !hud::Inside(hud::Rect(this, kTabIDs[m_nPressedTab]), x, y)) {
        m_nPressedTab = -1;
    }
    SkillTouchMoved(x, y);
    // Tested before the offsets change below, so the finger is compared with the cell as it was
    // last drawn.
    if (m_nPressedFeedCell >= 0 && !hud::Inside(FeedCellRect(m_nPressedFeedCell), x, y)) {
        m_nPressedFeedCell = -1;
    }
    if (m_nPressedMaterialRow >= 0 && !hud::Inside(MaterialRowRect(7008, m_nPressedMaterialRow), x, y)) {
        m_nPressedMaterialRow = -1;
    }
    for (ScrollArea* s : {&m_detailScroll, &m_skillScroll, &m_feedScroll, &m_materialScroll}) {
        if (s->bDragging) {
            // The last step is also the speed from which TouchEnded starts a glide. The offset is
            // not limited here; Advance does that in the next frame.
            s->fLastStep = y - s->fLastY;
            s->fOffset += s->fLastStep;
        }
        // The last point is kept for all areas, dragged or not, so each step is measured from the
        // previous position and not from the start.
        s->fLastX = x;
        s->fLastY = y;
    }
    return bResult;
}

bool CElfLineageMainPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible() || !m_pFont || pTouch->getID() != m_nTrackedTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const float x = pt.x, y = pt.y;
    // Freed before the actions below, so the next touch is accepted whatever they do.
    m_nTrackedTouch = -1;
    if (m_nPressedTab >= 0) {
        RunTab(m_nPressedTab);
    }
    if (m_nRightPanel == 1 || m_nRightPanel == 2) {
        SkillTouchEnded();
    } else if (m_nRightPanel == 5 || m_nRightPanel == 6) {
        FeedTouchEnded(x, y);
    }
    // Glides: the detail, feed and material lists; the skill list stays where it is.
    const struct {
        ScrollArea* s;
        unsigned int nClip;
    } glides[] = {{&m_detailScroll, 1008}, {&m_feedScroll, 1010}, {&m_materialScroll, 1010}};
    for (const auto& g : glides) {
        if (!g.s->bDragging) {
            continue;
        }
        // A glide needs a finger that moved more than 30 units on some axis, was lifted inside the
        // clip area and was still moving by more than 1.
        const bool bTap = std::fabs(x - g.s->fStartX) <= kTapSlop && std::fabs(y - g.s->fStartY) <= kTapSlop;
        if (!bTap && hud::Inside(hud::Rect(this, g.nClip), x, y) && std::fabs(g.s->fLastStep) > 1.0f) {
            g.s->nGlideFrames = 90;
            // With a last step of 8 the glide step is about 0.0099. The first frame moves 89 times
            // that, about 0.88, and the whole glide about 40 units, unless Advance stops it at an
            // end.
            g.s->fGlideStep = g.s->fLastStep * 4.0f / 8100.0f * 2.5f;
        }
        g.s->bDragging = false;
    }
    m_skillScroll.bDragging = false;
    return bResult;
}

// ---- Frame ----

void CElfLineageMainPage::Render()
{
    // The font is fetched in Init, so this also keeps the page from drawing before Init has
    // succeeded once.
    if (!IsVisible() || !m_pFont) {
        return;
    }
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wGroupBox, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 1001), m_wGroupBox, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 1006), m_wStatic1, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(17, 1, hud::Rect(this, 1007));
    hud::Icon(0, 189, hud::Rect(this, 1003));
    // The title plate names the page as its side-bar entry does.
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 1003), hud::Text(10275), 0xFFF3CE9Fu, 0xFF000000u, 1.0f, 1.2f);
    m_pFont->EndRenderText();
    hud::Icon(12, 17, hud::Rect(this, 1004));
    if (m_nLeftPanel == 2) {
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Rect(this, 1011), hud::Text(10998), 0xFFF3CE9Fu, 0xFF000000u, 1.0f, 1.0f);
        m_pFont->EndRenderText();
        if (vx::ui::Window* w = GetControl(3001); w && w->IsVisible()) {
            const RECTF rc = hud::Rect(w);
            m_detailAnim.dwCurTime += vx::time::GetTimeElapse();
            vx::ui::Manager::GetInstance()->DrawSequenceAnim((rc.left + rc.right) / 2.0f - 23.7f,
                                                             (rc.top + rc.bottom) / 2.0f - 21.6f, m_detailAnim,
                                                             0xFFFFFFFFu, 0.6f);
        }
        const float fLimit = hud::Height(hud::Rect(this, 3004));
        // Moves and clamps the offset before the bar and the text use it, so both show the same
        // position in this frame. The bar guards against a limit of zero, which a missing height
        // would give.
        m_detailScroll.Advance(fLimit);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(3003))) {
            pBar->SetPos(fLimit > 0.0f ? static_cast<int>(m_detailScroll.fOffset / fLimit *
                                                          static_cast<float>(pBar->GetMaxPos()))
                                       : 0);
        }
        const RECTF clip = hud::Rect(this, 1008);
        vx::graphics::BeginClipRectRender(&clip, 19);
        ElfDetailed();
        vx::graphics::EndClipRectRender();
    } else {
        ElfAttribute();
        ElfModelDraw();
        if (m_nEffectState == 2) {
            RenderAttributeEffects();
        }
    }
    // One panel is drawn per frame. The feed totals are renewed by ElfFeeding, so they change only
    // while panel 5 is the one shown.
    switch (m_nRightPanel) {
    case 1: ElfSkillOverview(); break;
    case 2: ElfSkillUpGrade(); break;
    case 5: ElfFeeding(); break;
    case 6: ElfAdvanced(); break;
    default: break;
    }
    // The controls come last and so lie on top of the plates and panels drawn above.
    DrawControl();
}
