// The general skill page.
//   Life: Create, Open, Initialize, Close
//   List: ReadSkillData
//   Texts: ExpandTemplate, AnalysisText, NextGradeText, SetSkillText, PassiveSkillText
//   Requests: OntouchStudyOrUpSkill, RefreshGeneralSkill, IsWuJiangCanUpSkill
//   Frame: Render and its parts, the hints
//   Touches: TouchBegan, TouchMoved, TouchEnded
//   Demonstration: PrepareDemo, SwitchDemo, ResetDemoSkillState, SkillDemoRender

#include "interface/generals/MilitaryOfficerSkillPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/ZhenFaPage.h"
#include "interface/SkillPageParts.h"
#include "interface/framework/FlingScroll.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "interface/SkillDemoView.h"
#include "scene/CGeneral.h"
#include "scene/maincamera.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

// Colours are 32-bit words with alpha in the top byte, then red, green and blue: kRed 0xFFD90000
// is opaque with red 0xD9. Passing 0x00000000, as the divider line does, therefore means fully
// clear.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFD90000u;
constexpr uint32_t kBrown = 0xFF682828u;
constexpr uint32_t kOrange = 0xFFD47C25u;
// Control id of the upgrade button. HandleInput tests its click, and ShowUpgradeButton and
// SelectFirst switch its visibility.
constexpr unsigned int kUpgradeButton = 1008;
// A release counts as a tap when it lies within this distance of the press on both axes, each
// tested by itself: a move of 25 by 28 is still a tap, 31 by 0 is not.
constexpr float kTapSlop = 30.0f;

// Game-clock milliseconds of the last staged cast.
uint32_t s_dwCastStart = 0;

using pages::Main;
using pages::Table;
using hud::Text;

// A cost column of a consume type ("%d_money" ...).
void Column(char* psz, size_t n, int nType, const char* pszKind) { std::snprintf(psz, n, "%d_%s", nType, pszKind); }

// Parses the cell as text with strtod, so fractions survive where cellToInt32 would give a whole
// number. A null cell counts as 0.
double NumberCell(zConfigTable* pTable, int nRow, const char* pszColumn)
{
    const char* psz = pTable->cell(static_cast<uint32_t>(nRow), pszColumn);
    return psz ? std::strtod(psz, nullptr) : 0.0;
}

// Gives null when there is no main player, and callers treat null as "not owned". ReadSkillData
// still lists the general's skills in that case, but without levels or costs.
CGeneral* OwnedGeneral(uint32_t dwGeneral)
{
    CPlayer* p = Main();
    return p ? p->GetGeneralByID(static_cast<int>(dwGeneral)) : nullptr;
}

// The result points into the roster page's own map, so it must not be kept past a change of that
// map. The drawing code looks it up again on each frame. Null means that no roster page exists or
// that the general is not in it.
const CMilitaryOfficerMainPage::GENERALHAVELIST* RosterRecord(uint32_t dwGeneral)
{
    CInterface* t = Table();
    CMilitaryOfficerMainPage* pRoster = t ? t->GetMilitaryOfficerMainPage() : nullptr;
    if (!pRoster) {
        return nullptr;
    }
    const auto it = pRoster->rosterMap.find(dwGeneral);
    return it != pRoster->rosterMap.end() ? &it->second : nullptr;
}

// Reads one whole number from the skill table, with the skill id as the row. A missing table reads
// as 0, the same as a cell holding 0, so callers cannot tell the two apart.
int SkillCell(int nSkill, const char* pszColumn)
{
    zConfigTable* pSkills = GetSkillTable();
    return pSkills ? pSkills->cellToInt32(static_cast<uint32_t>(nSkill), pszColumn) : 0;
}

float SkillCellFloat(int nSkill, const char* pszColumn)
{
    zConfigTable* pSkills = GetSkillTable();
    return pSkills ? static_cast<float>(NumberCell(pSkills, nSkill, pszColumn)) : 0.0f;
}

// A DEMOMONSTERID of 0 stands for "none set" and falls back to the page's default monster, so a
// target can be created for skills without an entry of their own.
int DemoMonsterOf(int nSkill)
{
    const int n = SkillCell(nSkill, "DEMOMONSTERID");
    return n != 0 ? n : CMilitaryOfficerSkillPage::kDemoMonster;
}

// Raw bytes rather than typed fields, so neither padding nor the byte order of the device can
// alter the layout. OntouchStudyOrUpSkill fills it at fixed offsets.
struct Request331 {
    uint8_t b[22];
};

}  // namespace

// ---- Life ----

CMilitaryOfficerSkillPage::CMilitaryOfficerSkillPage()
{
    // DrawHintAnimation refuses a record whose id is not 43, so the ids have to be set here before
    // the first frame.
    for (auto& a : m_hintAnims) {
        a.dwAnimID = 43;
    }
    m_scrollAnims[0].dwAnimID = 41;
    m_scrollAnims[1].dwAnimID = 42;
}

CMilitaryOfficerSkillPage::~CMilitaryOfficerSkillPage()
{
    // ClearDemo looks at the game manager before touching the scene, which lets this destructor
    // run after the manager or its page scenes are gone.
    ClearDemo();
    skillsByOrder.clear();
    skillsById.clear();
    FreeTextures();
}

bool CMilitaryOfficerSkillPage::Create(const char* pszFile)
{
    const bool bResult = vx::ui::Dialog::Create(pszFile);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_blink.Create("uvcoloranim/xuanzheshanshuo.xml");
    // The text buffers are reused each time a skill is shown. Reserving once means that texts up
    // to 1280 bytes are built without a new allocation.
    m_strTemplate.reserve(1280);
    m_strScratch.reserve(1280);
    for (std::string& s : m_strDetail) {
        s.reserve(1280);
    }
    return bResult;
}

// Shows the page for one general. fOffset is the roster's scroll position; it is only kept and
// handed on, so that the roster or a neighbouring tab can be opened at the same place. An already
// visible page ignores the call, so a new general needs a Close first.
void CMilitaryOfficerSkillPage::Open(uint32_t dwGeneral, float fOffset)
{
    if (IsVisible() || !GetVipListTable()) {
        return;
    }
    PlayUiSoundEffect(1);
    // Initialize must succeed before the popup starts. On failure the page stays hidden and the
    // roster's related pages are left as they are.
    if (!Initialize(dwGeneral, fOffset)) {
        return;
    }
    BeginPopup();
    CInterface* t = Table();
    if (CMilitaryOfficerMainPage* pRoster = t ? t->GetMilitaryOfficerMainPage() : nullptr) {
        pRoster->CloseRelatedPage(this);
    }
}

// Resets the touch, scroll and demonstration state, then loads the general. Returns 0 when there
// is no player, when a table is missing, or when a selected skill has no roster record to take the
// model from. A general without skills still succeeds.
int CMilitaryOfficerSkillPage::Initialize(uint32_t dwGeneral, float fOffset)
{
    if (!Main()) {
        return 0;
    }
    trackedTouchId = -1;
    pressedRow = -1;
    pressedTab = -1;
    selectedSkillId = 0;
    selectedRow = 0;
    pressedSkillId = 0;
    listScroll = 0.0f;
    dragging = false;
    lastDelta = 0.0f;
    inertiaStep = 0.0f;
    inertiaFrames = 0;
    m_fLastX = m_fLastY = m_fDownX = m_fDownY = 0.0f;
    waitIconAngle = 0.0f;
    demoEndTime = 0;
    demoStartRequested = false;
    demoRunning = false;
    demoWaitTime = 0;
    // Must be set before ReadSkillData, which takes the general from this member and not from a
    // parameter.
    generalId = dwGeneral;
    rosterScroll = fOffset;
    if (!ReadSkillData()) {
        return 0;
    }
    rowHeight = hud::Height(hud::Rect(this, 3009));
    const float fList = hud::Height(hud::Rect(this, 3008));
    // Counts whole rows only: a list 410 high with rows of 100 gives 4. The drawing and hit tests
    // add one row for the partly visible one. A layout without height gives 0 instead of a
    // division by zero.
    visibleRows = rowHeight > 0.0f && fList > 0.0f ? static_cast<uint32_t>(fList / rowHeight) : 0;
    // PrepareDemo assigns a new camera without looking at the old pointer, so ClearDemo has to
    // release the previous one first. PrepareDemo in turn needs the selection that ReadSkillData
    // has just made.
    ClearDemo();
    PrepareDemo();
    if (Selected() && !RosterRecord(generalId)) {
        vx::console::OutputEx(11, "general skills: no roster record for general %u\n", generalId);
        ClearDemo();
        return 0;
    }
    // Frees the handles of an earlier opening before they are overwritten, as Initialize can run
    // again on the same page object.
    FreeTextures();
    m_hTextures[0] = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    m_hTextures[1] = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wSelectFrame);
    vx::ui::Static::QueryStyleImageRectIndex(11, "StaticNormal", m_wStaticNormal11);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStaticNormal1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal3", m_wStaticNormal3);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStaticNormal7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStaticNormal8);
    for (auto& a : m_hintAnims) {
        a.dwCurTime = 0;
    }
    return 1;
}

void CMilitaryOfficerSkillPage::FreeTextures() { skillpages::FreeTextures(m_hTextures, 2); }

void CMilitaryOfficerSkillPage::Close()
{
    vx::ui::Dialog::Close();
    ClearDemo();
    // An empty skillsById makes the next IsWuJiangCanUpSkill read the data afresh. It also makes
    // Selected return null, so text and request code reached after closing does nothing.
    // skillsByOrder keeps its entries until the next ReadSkillData.
    skillsById.clear();
    FreeTextures();
    if (CPromptGuide* pGuide = gm::GetPromptGuide()) {
        pGuide->IsCurrentWuJiangCanUpSkill();
    }
}

void CMilitaryOfficerSkillPage::HandleInput()
{
    vx::ui::Dialog::HandleInput();
    // The base class handles input first and may have hidden the page, so visibility is tested
    // again before the page's own buttons.
    if (!IsVisible()) {
        return;
    }
    auto* pBack = dynamic_cast<vx::ui::Button*>(GetControl(1000));
    if (pBack && pBack->TestClick()) {
        PlayUiSoundEffect(2);
        CInterface* t = Table();
        if (CMilitaryOfficerMainPage* pRoster = t ? t->GetMilitaryOfficerMainPage() : nullptr) {
            // Hands back the general and the scroll position received in Open, so the roster
            // returns to where the player left it. The return that follows keeps the upgrade
            // button from being tested in the same pass.
            pRoster->Open(generalId, rosterScroll);
        }
        return;
    }
    auto* pUp = dynamic_cast<vx::ui::Button*>(GetControl(kUpgradeButton));
    if (pUp && pUp->TestClick()) {
        PlayUiSoundEffect(3);
        OntouchStudyOrUpSkill();
    }
}

// ---- List ----

void CMilitaryOfficerSkillPage::ReadCosts(MILITARYOFFICERSKILLDATA& s) const
{
    zConfigTable* pCost = GetSkillUpGradeCostTable();
    // Cleared before the table test, so a missing cost table leaves zeros and not the costs of an
    // earlier level.
    s.levelLimit = s.moneyCost = s.goldCost = s.crittersCost = 0;
    if (!pCost) {
        return;
    }
    // The cost row is the level to be reached, not the current one. A skill at level 4 with
    // consume type 2 reads row 5, columns "2_levellimit", "2_money", "2_gold" and "2_critters".
    const uint32_t dwRow = static_cast<uint32_t>(s.skillLevel + 1);
    char sz[64];
    Column(sz, sizeof(sz), s.consumeType, "levellimit");
    s.levelLimit = static_cast<uint32_t>(pCost->cellToInt32(dwRow, sz));
    Column(sz, sizeof(sz), s.consumeType, "money");
    s.moneyCost = static_cast<uint32_t>(pCost->cellToInt32(dwRow, sz));
    Column(sz, sizeof(sz), s.consumeType, "gold");
    s.goldCost = static_cast<uint32_t>(pCost->cellToInt32(dwRow, sz));
    Column(sz, sizeof(sz), s.consumeType, "critters");
    s.crittersCost = static_cast<uint32_t>(pCost->cellToInt32(dwRow, sz));
}

// The general level the next level needs, with the consume type read again from the skill table.
int CMilitaryOfficerSkillPage::LimitOf(const MILITARYOFFICERSKILLDATA& s) const
{
    zConfigTable* pCost = GetSkillUpGradeCostTable();
    // Without a cost table the limit is 0, which RowCounts and the upgrade request treat as no
    // level requirement.
    if (!pCost) {
        return 0;
    }
    char sz[64];
    Column(sz, sizeof(sz), SkillCell(static_cast<int>(s.skillId), "CONSUMETYPR"), "levellimit");
    return pCost->cellToInt32(static_cast<uint32_t>(s.skillLevel + 1), sz);
}

// Rebuilds both maps from the general's "skills" text and selects the first skill. The two maps
// hold separate copies of each record: skillsByOrder, keyed by unlock value, feeds the list rows,
// while skillsById feeds the selection, the texts and the requests. A later change has to reach
// both, as RefreshGeneralSkill does.
int CMilitaryOfficerSkillPage::ReadSkillData()
{
    zConfigTable* pSkills = GetSkillTable();
    zConfigTable* pGenerals = GetGeneralTable();
    if (!pSkills || !pGenerals) {
        return 0;
    }
    skillsByOrder.clear();
    skillsById.clear();
    const char* pszList = pGenerals->cell(generalId, "skills");
    const CGeneral* pGeneral = OwnedGeneral(generalId);
    const char* p = pszList ? pszList : "";
    // Splits the list at '@'. "1:1001@20:1002" gives skill 1001 with unlock value 1, then skill
    // 1002 with unlock value 20. The position moves past the piece before the piece is checked, so
    // a rejected one cannot stall the loop.
    while (*p) {
        const char* pEnd = std::strchr(p, '@');
        const size_t nLen = pEnd ? static_cast<size_t>(pEnd - p) : std::strlen(p);
        // unlock:skill, exactly two parts.
        char szPiece[64];
        const size_t nCopy = std::min(nLen, sizeof(szPiece) - 1);
        std::memcpy(szPiece, p, nCopy);
        szPiece[nCopy] = '\0';
        p += nLen;
        if (*p == '@') {
            ++p;
        }
        char* pColon = std::strchr(szPiece, ':');
        // Skips a piece too long for the buffer, without a colon, or with a second colon. An empty
        // piece, as between two '@', has no colon and is dropped here as well.
        if (nLen >= sizeof(szPiece) || !pColon || std::strchr(pColon + 1, ':')) {
            continue;
        }
        *pColon = '\0';
        MILITARYOFFICERSKILLDATA s;
        s.unlockValue = static_cast<uint32_t>(std::atoi(szPiece));
        s.skillId = static_cast<uint32_t>(std::atoi(pColon + 1));
        const uint32_t row = s.skillId;
        s.skillType = pSkills->cellToInt32(row, "TYPE");
        s.imageSetId = pSkills->cellToInt32(row, "IMAGESETID");
        s.iconId = pSkills->cellToInt32(row, "SKILLNORMALICON");
        s.nameId = pSkills->cellToInt32(row, "SKILLNAME");
        s.descId = pSkills->cellToInt32(row, "SKILLDESC");
        s.currentTextId = pSkills->cellToInt32(row, "ATTRIBUTR");
        s.nextTextId = pSkills->cellToInt32(row, "ATTRIBUTR_NEXT");
        s.consumeType = pSkills->cellToInt32(row, "CONSUMETYPR");
        s.maxLevel = pSkills->cellToInt32(row, "SKILLMAXLEVEL");
        // Level, state and costs are filled only for a skill the owned general has in its skill
        // map. Other records keep the defaults of the struct.
        if (pGeneral) {
            const auto it = pGeneral->GetSkills().find(static_cast<int>(s.skillId));
            if (it != pGeneral->GetSkills().end()) {
                s.generalLevel = static_cast<uint32_t>(pGeneral->GetLevel());
                s.skillLevel = it->second;
                // The states are 1 for level 0, 2 for a skill that can still rise and 3 for one at
                // its maximum. With a maximum of 10, level 0 gives 1, level 4 gives 2 and level 10
                // gives 3. Zero is tested first, so level 0 is state 1 whatever the maximum.
                s.skillState = s.skillLevel == 0 ? 1 : s.skillLevel < s.maxLevel ? 2 : 3;
                ReadCosts(s);
            }
        }
        skillsByOrder.emplace(s.unlockValue, s);
        skillsById.emplace(s.skillId, s);
    }
    SelectFirst();
    return 1;
}

// Takes the first entry of skillsByOrder, which is the list's row 0, and fits the texts and the
// button to it. It relies on both maps being filled already, because the text methods find the
// record through skillsById.
void CMilitaryOfficerSkillPage::SelectFirst()
{
    if (skillsByOrder.empty()) {
        // A general without skills: nothing of the general shown before stays.
        selectedSkillId = 0;
        AnalysisText(0, 0);
        NextGradeText(0, 0);
        if (vx::ui::Window* pButton = GetControl(kUpgradeButton)) {
            pButton->ShowWindow(false);
        }
        return;
    }
    const MILITARYOFFICERSKILLDATA& s = skillsByOrder.begin()->second;
    // Has to be set before the two text calls: they take the level and state from Selected, not
    // from their arguments.
    selectedSkillId = s.skillId;
    AnalysisText(s.currentTextId, static_cast<int>(s.skillId));
    NextGradeText(s.nextTextId, static_cast<int>(s.skillId));
    ShowUpgradeButton(s);
}

// Hides the button for state 1 and state 3, so it can be pressed only while another level exists.
// The label follows too, as UpgradeLabelId returns 0 for a hidden button.
void CMilitaryOfficerSkillPage::ShowUpgradeButton(const MILITARYOFFICERSKILLDATA& s)
{
    if (vx::ui::Window* pButton = GetControl(kUpgradeButton)) {
        pButton->ShowWindow(s.skillState == 2);
    }
}

// Returns null after Close, for an empty list or for an unknown id. The pointer leads into
// skillsById and becomes invalid when ReadSkillData or Close clears that map.
const CMilitaryOfficerSkillPage::MILITARYOFFICERSKILLDATA* CMilitaryOfficerSkillPage::Selected() const
{
    const auto it = skillsById.find(selectedSkillId);
    return it != skillsById.end() ? &it->second : nullptr;
}

int CMilitaryOfficerSkillPage::UpgradeLabelId()
{
    const MILITARYOFFICERSKILLDATA* s = Selected();
    vx::ui::Window* pButton = GetControl(kUpgradeButton);
    if (!s || !pButton || !pButton->IsVisible()) {
        return 0;
    }
    // Levels 5, 10, 15 and so on get text 11955, the others 11954. Level 0 also divides evenly by
    // 5, so it is excluded explicitly.
    return s->skillLevel != 0 && s->skillLevel % 5 == 0 ? 11955 : 11954;
}

// ---- Texts ----

void CMilitaryOfficerSkillPage::StageOf(int nLevel, int& nStage, int& nStep) { skillpages::StageOf(nLevel, nStage, nStep); }

// Copies the template and replaces each $name@kind$ token by a number. Kind "A" reads the cost
// table at nRow, "B" the skill table at nSkillID divided by 1000, and "C" in a next-level text
// gives nNextLimit. Another kind is a divisor for the parameter table. nRow is the skill level
// whose values are shown. A null template gives an empty string.
void CMilitaryOfficerSkillPage::ExpandTemplate(const char* pszTemplate, int nSkillID, int nRow, bool bNext,
                                               int nNextLimit, std::string& strOut)
{
    strOut.clear();
    if (!pszTemplate) {
        return;
    }
    zConfigTable* pSkills = GetSkillTable();
    zConfigTable* pCost = GetSkillUpGradeCostTable();
    zConfigTable* pParam = GetSkillUpGradeParamTable();
    const char* p = pszTemplate;
    while (*p) {
        const char* pDollar = std::strchr(p, '$');
        if (!pDollar) {
            strOut.append(p);
            break;
        }
        strOut.append(p, static_cast<size_t>(pDollar - p));
        const char* pStart = pDollar + 1;
        // An unclosed token runs to the end of the text.
        const char* pClose = std::strchr(pStart, '$');
        const size_t nLen = pClose ? static_cast<size_t>(pClose - pStart) : std::strlen(pStart);
        p = pClose ? pClose + 1 : pStart + nLen;
        // name @ kind [@ multiplier]
        std::string token(pStart, nLen);
        // The parts are pointers into token itself. That holds because the loop only overwrites
        // '@' with a terminator and never changes the length, so the buffer stays in place. Parts
        // after the third are counted but not stored.
        const char* pParts[3] = {nullptr, nullptr, nullptr};
        int nParts = 0;
        size_t nFrom = 0;
        for (;;) {
            const size_t nAt = token.find('@', nFrom);
            if (nParts < 3) {
                pParts[nParts] = token.c_str() + nFrom;
            }
            ++nParts;
            if (nAt == std::string::npos) {
                break;
            }
            token[nAt] = '\0';
            nFrom = nAt + 1;
        }
        // A token without a kind, including the empty "$$", is dropped from the output. There is
        // thus no way to print a dollar sign through this function.
        if (nParts < 2) {
            continue;
        }
        const char* pszName = pParts[0];
        const char* pszKind = pParts[1];
        char szValue[64];
        szValue[0] = '\0';
        if (bNext && std::strcmp(pszKind, "C") == 0) {
            std::snprintf(szValue, sizeof(szValue), "%d", nNextLimit);
        } else if (!pParam || !pSkills) {
            continue;
        } else if (std::strcmp(pszKind, "B") == 0) {
            // Thousandths become units with one decimal: a cell of 2500 prints "2.5".
            std::snprintf(szValue, sizeof(szValue), "%.1f", NumberCell(pSkills, nSkillID, pszName) / 1000.0);
        } else if (std::strcmp(pszKind, "A") == 0) {
            std::snprintf(szValue, sizeof(szValue), "%d",
                          pCost ? pCost->cellToInt32(static_cast<uint32_t>(nRow), pszName) : 0);
        } else {
            // A divisor of 0 (also "C" in a current-level text) prints 0.
            const int nDivisor = std::atoi(pszKind);
            double v = 0.0;
            if (nDivisor != 0) {
                // Gives a percentage of the divisor: a cell of 1500 with kind 10000 is 1500 * 100
                // / 10000 = 15. With a third part of 2, as in $name@10000@2$, it prints 30. The
                // multiplier applies only when there are exactly three parts.
                v = NumberCell(pParam, nRow, pszName) * 100.0 / nDivisor;
                if (nParts == 3) {
                    v *= std::atoi(pParts[2]);
                }
            }
            const double r = std::round(v);
            // Rounding -0.3 gives negative zero, which "%.0f" would print as "-0". Replacing it by
            // plain 0.0 keeps the sign out of the text.
            std::snprintf(szValue, sizeof(szValue), "%.0f", r == 0.0 ? 0.0 : r);
        }
        strOut.append(szValue);
    }
}

// Stores detail text i in m_strDetail and shows it in control 5009 + i, so i has to stay within 0
// to 4. The stored copy is made even when the control does not exist. pszText must not be null.
// Text 4 is the level requirement, whose colour is remembered as well.
void CMilitaryOfficerSkillPage::SetDetail(int i, const char* pszText, uint32_t dwColour)
{
    m_strDetail[i].assign(pszText);
    if (i == 4) {
        m_dwRequirementColour = dwColour;
    }
    if (vx::ui::Window* p = GetControl(5009u + static_cast<unsigned int>(i))) {
        p->SetTextColor(dwColour, dwColour, dwColour);
        hud::SetText(p, pszText);
    }
}

// Fills texts 0 and 1, the current stage and the current effect, for the selected skill. Both are
// blanked first, so an early return leaves nothing from the skill shown before. nTextID matters
// only for skills that are not type 2; passive ones build their text from attributes.
void CMilitaryOfficerSkillPage::AnalysisText(int nTextID, int nSkillID)
{
    SetDetail(0, "", kWhite);
    SetDetail(1, "", kWhite);
    const MILITARYOFFICERSKILLDATA* s = Selected();
    if (!s) {
        return;
    }
    if (s->skillType == 2) {
        PassiveSkillText(m_strScratch, static_cast<int>(s->skillId), std::max(s->skillLevel, 1));
    } else {
        // A skill in state 1 has level 0, so the values of level 1 are shown instead. The passive
        // branch does the same by raising the level to at least 1.
        ExpandTemplate(Text(nTextID), nSkillID, s->skillState == 1 ? 1 : s->skillLevel, false, 0, m_strScratch);
    }
    SetDetail(1, m_strScratch.c_str(), kWhite);
    int nStage = 0, nStep = 0;
    StageOf(s->skillLevel, nStage, nStep);
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(11951), nStage, nStep);
    SetDetail(0, sz, kWhite);
}

// Fills texts 2 to 4 for the level after the current one: SetSkillText writes the stage and the
// requirement, and this method the effect. Skills that are not in state 2 keep the three texts
// blank, since no next level is offered.
void CMilitaryOfficerSkillPage::NextGradeText(int nTextID, int nSkillID)
{
    SetDetail(2, "", kWhite);
    SetDetail(3, "", kWhite);
    SetDetail(4, "", kWhite);
    const MILITARYOFFICERSKILLDATA* s = Selected();
    if (!s || s->skillState != 2 || s->skillLevel >= s->maxLevel) {
        return;
    }
    SetSkillText();
    if (s->skillType == 2) {
        PassiveSkillText(m_strScratch, static_cast<int>(s->skillId), s->skillLevel + 1);
    } else {
        ExpandTemplate(Text(nTextID), nSkillID, s->skillLevel + 1, true, LimitOf(*s), m_strScratch);
    }
    SetDetail(3, m_strScratch.c_str(), kWhite);
}

void CMilitaryOfficerSkillPage::SetSkillText()
{
    const MILITARYOFFICERSKILLDATA* s = Selected();
    if (!s) {
        return;
    }
    // The limit is read from the tables here and not taken from s->levelLimit, so text, request
    // and hint share LimitOf as their source.
    const int nLimit = LimitOf(*s);
    if (vx::ui::Window* p = GetControl(5011)) {
        p->SetTextColor(kWhite, kWhite, kWhite);
    }
    if (s->skillLevel >= s->maxLevel) {
        SetDetail(2, "", kWhite);
        SetDetail(4, "", kWhite);
        return;
    }
    // Red marks a general below the required level: level 18 against a limit of 20 is red, level
    // 20 is white. The unsigned level is widened to 64 bits so that the comparison with the signed
    // limit is made by value.
    const uint32_t dwColour = static_cast<int64_t>(s->generalLevel) < nLimit ? kRed : kWhite;
    int nStage = 0, nStep = 0;
    StageOf(s->skillLevel + 1, nStage, nStep);
    char sz[64];
    FormatCut(sz, sizeof(sz), Text(11951), nStage, nStep);
    SetDetail(2, sz, kWhite);
    FormatCut(sz, sizeof(sz), Text(11952), nLimit);
    SetDetail(4, sz, dwColour);
}

// Lists what a passive skill gives at nLevel, one piece per attribute with a value above 0. It
// stops after four pieces, so attributes late in the range drop out first. The output stays empty
// if the general is not owned.
void CMilitaryOfficerSkillPage::PassiveSkillText(std::string& strOut, int nSkillID, int nLevel)
{
    strOut.clear();
    if (!OwnedGeneral(generalId)) {
        return;
    }
    zConfigTable* pOrder = GetAttributeOrderTable();
    int nLines = 0;
    for (int nProp = ERP_BASEHP; nProp <= ERP_BASECRITICAL_HURT_DEF && nLines < 4; ++nProp) {
        const int v = CGeneral::GetPasstiveSkillAttribute(static_cast<ROLE_PROPERTY>(nProp), nSkillID, nLevel);
        if (v <= 0) {
            continue;
        }
        char sz[256];
        // The separator goes before each piece except the first, so the text neither starts nor
        // ends with one.
        if (nLines > 0) {
            FormatCut(sz, sizeof(sz), "%s", Text(14413));
            strOut.append(sz);
        }
        const uint32_t dwRow = static_cast<uint32_t>(nProp);
        const char* pszId = pOrder ? pOrder->cell(dwRow, "IDENTIFIC") : nullptr;
        // The two critical hurt attributes use their own format, text 14412. They are recognised
        // by the identifier in the attribute table; without that table the other format, 14411, is
        // used.
        const bool bRate = pszId && (std::strcmp(pszId, "ERP_BASECRITICAL_HURT") == 0 ||
                                     std::strcmp(pszId, "ERP_BASECRITICAL_HURT_DEF") == 0);
        const char* pszLabel = Text(pOrder ? pOrder->cellToInt32(dwRow, "ATTRIBUTENAME") : 0);
        FormatCut(sz, sizeof(sz), Text(bRate ? 14412 : 14411), pszLabel, v);
        strOut.append(sz);
        ++nLines;
    }
}

// ---- Requests ----

void CMilitaryOfficerSkillPage::OntouchStudyOrUpSkill()
{
    CPlayer* p = Main();
    const MILITARYOFFICERSKILLDATA* s = Selected();
    if (!p || !s || s->skillState != 2 || s->skillLevel >= s->maxLevel) {
        return;
    }
    GameManager* gm = GameManager::GetInstance();
    const int nLimit = LimitOf(*s);
    // The checks run in a fixed order: general level, then money, then critters. The player hears
    // only of the first one that fails, and the request goes out when the three have passed.
    if (static_cast<int64_t>(nLimit) > static_cast<int64_t>(s->generalLevel)) {
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(10526), nLimit);
        gm->TNotify3(sz, "#00ccff");
        return;
    }
    if (p->GetMoney() < s->moneyCost) {
        zConfigTable* pVip = GetVipListTable();
        if (!pVip) {
            gm->TNotify(10455, "#00ccff", "", "");
            return;
        }
        const uint32_t dwVip = p->GetVipLevel();
        const int nFree = pVip->cellToInt32(dwVip, "freebless");
        const int nPaid = pVip->cellToInt32(dwVip, "paybless");
        CInterface* t = Table();
        CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
        // The offer to get money appears from player level 21 on, while free or paid blessings
        // remain for the VIP level. With 3 free blessings allowed and 3 used, the paid count
        // decides. Otherwise just the notice is shown.
        if (p->GetLevel() >= 21 && pBox &&
            (p->GetVarInt("FREE_BLESS_COUNT") < nFree || p->GetVarInt("PAY_BLESS_COUT") < nPaid)) {
            pBox->Open(180474u, 0u, 0u, 0u, EMSG_YESNO, &GeneralSkillTopUpMoneyNew, &CancelGeneralSkillTopUpMoneyNew,
                       30136u, 30137u, 30140u, false, false);
            pBox->SetParentDlg(this);
            // The close event runs the same handler as the cancel answer, so this page becomes the
            // popup again whichever way the box is dismissed.
            pBox->SetCloseEvent(&CancelGeneralSkillTopUpMoneyNew);
            return;
        }
        gm->TNotify(10455, "#00ccff", "", "");
        return;
    }
    if (p->GetCritters() < s->crittersCost) {
        CInterface* t = Table();
        CGoldSupplementaryMaterialshPage* pBuy = t ? t->GetGoldSupplementaryMaterialshPage() : nullptr;
        if (!pBuy) {
            gm->TNoastL(10456, 0x0000CCFF);
            return;
        }
        // The fee rules are looked up directly in the other page's map, so its tables have to be
        // read before the search.
        pBuy->ReadTables();
        const auto rule = pBuy->m_mapFeeFunction.find("PLA_GENERALS_UPGRADE");
        // The purchase page opens only when a rule for this action exists and the player's VIP
        // level reaches it. In the other cases a notice names the shortage.
        if (rule == pBuy->m_mapFeeFunction.end() || static_cast<int>(p->GetVipLevel()) < rule->second.canviplevel) {
            gm->TNoastL(10456, 0x0000CCFF);
            return;
        }
        std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> list;
        CGoldSupplementaryMaterialshPage::MATERIALRELATED m;
        m.strOrigName = "molijinghua";
        m.nHave = static_cast<int>(p->GetCritters());
        m.nNeed = static_cast<int>(s->crittersCost);
        if (m.nHave < m.nNeed) {
            list.push_back(m);
        }
        if (list.empty()) {
            gm->TNoastL(10456, 0x0000CCFF);
        } else {
            pBuy->Open("PLA_GENERALS_UPGRADE", list, this);
        }
        return;
    }
    // The gold cost is stored but never checked here; the server decides.
    Request331 cmd{};
    // Writes 32 bits with the lowest byte first: 331 is 0x14B and becomes 4B 01 00 00. Writing
    // byte by byte also avoids unaligned stores, since offsets 6, 10 and 14 are not multiples of
    // 4.
    auto put = [&cmd](size_t at, uint32_t v) {
        cmd.b[at] = static_cast<uint8_t>(v);
        cmd.b[at + 1] = static_cast<uint8_t>(v >> 8);
        cmd.b[at + 2] = static_cast<uint8_t>(v >> 16);
        cmd.b[at + 3] = static_cast<uint8_t>(v >> 24);
    };
    // Offsets 0 and 1 carry the head bytes, 6 the number 331, 10 the general and 14 the skill. The
    // remaining bytes, 2 to 5 and 18 to 21, stay zero from the initialiser.
    cmd.b[0] = 1;
    cmd.b[1] = 247;
    put(6, 331);
    put(10, generalId);
    put(14, s->skillId);
    // Sending changes nothing on the page. The new level appears when RefreshGeneralSkill finds it
    // in the player's general.
    gm->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd.b), static_cast<int>(sizeof(cmd.b)));
}

// A static callback without a usable argument, so it fetches the page from the interface again and
// does nothing if the page no longer exists.
void CMilitaryOfficerSkillPage::GeneralSkillTopUpMoneyNew(void*)
{
    CInterface* t = Table();
    if (CMilitaryOfficerSkillPage* pPage = t ? t->GetMilitaryOfficerSkillPage() : nullptr) {
        GameManager::GetInstance()->OpenQIFUPage(pPage);
    }
}

void CMilitaryOfficerSkillPage::CancelGeneralSkillTopUpMoneyNew(void*)
{
    CInterface* t = Table();
    CMilitaryOfficerSkillPage* pPage = t ? t->GetMilitaryOfficerSkillPage() : nullptr;
    // The page may have been closed while the message box was up; beginning the popup then would
    // bring back a closed page.
    if (pPage && pPage->IsVisible()) {
        pPage->BeginPopup();
    }
}

// Brings one skill record up to date after the general's data has changed. The new level is read
// from the player's general, so that has to be updated before this call. Unknown skills and
// generals other than the one held by the page are ignored.
void CMilitaryOfficerSkillPage::RefreshGeneralSkill(int nGeneral, int nSkillID, bool bShowEffect)
{
    // The page holds only the shown general's records.
    const CGeneral* g = OwnedGeneral(static_cast<uint32_t>(nGeneral));
    if (!g || static_cast<uint32_t>(nGeneral) != generalId) {
        return;
    }
    const auto learnt = g->GetSkills().find(nSkillID);
    const auto it = skillsById.find(static_cast<uint32_t>(nSkillID));
    if (learnt == g->GetSkills().end() || it == skillsById.end()) {
        return;
    }
    MILITARYOFFICERSKILLDATA& s = it->second;
    s.generalLevel = static_cast<uint32_t>(g->GetLevel());
    s.skillLevel = learnt->second;
    // Costs are read again because they belong to the level after the new one. At the maximum
    // there is no such level, so they are set to 0.
    if (s.skillLevel == 0 || s.skillLevel < s.maxLevel) {
        s.skillState = s.skillLevel == 0 ? 1 : 2;
        ReadCosts(s);
    } else {
        s.skillState = 3;
        s.levelLimit = s.moneyCost = s.goldCost = s.crittersCost = 0;
    }
    // The texts and the button follow the selected skill only.
    if (s.skillId == selectedSkillId) {
        AnalysisText(s.currentTextId, static_cast<int>(s.skillId));
        NextGradeText(s.nextTextId, static_cast<int>(s.skillId));
        ShowUpgradeButton(s);
    }
    if (bShowEffect) {
        // The effect gets the level before the rise and a flag that is false for a first learning:
        // new level 1 passes 0 and false, new level 5 passes 4 and true. The clamp keeps level 0
        // from giving -1.
        const int nLevel = std::max(s.skillLevel - 1, 0);
        GameManager::GetInstance()->SkillUpAndLearn(static_cast<int>(s.skillId), nLevel, nLevel != 0);
    }
    // The list rows are drawn from the copies in skillsByOrder. Without this write-back the texts
    // would show the new level while the row and its hint still used the old one.
    const auto ordered = skillsByOrder.find(s.unlockValue);
    if (ordered != skillsByOrder.end()) {
        ordered->second = s;
    }
}

// True when the skill could be raised right now: state 2, level limit reached, and enough money
// and critters. The conditions match those the upgrade request tests, so a row with a hint leads
// to a request and not to a notice. The gold cost takes no part.
bool CMilitaryOfficerSkillPage::RowCounts(const MILITARYOFFICERSKILLDATA& s) const
{
    CPlayer* p = Main();
    return p && s.skillState == 2 && s.skillLevel < s.maxLevel &&
           static_cast<int64_t>(LimitOf(s)) <= static_cast<int64_t>(s.generalLevel) &&
           p->GetMoney() >= s.moneyCost && p->GetCritters() >= s.crittersCost;
}

int CMilitaryOfficerSkillPage::IsWuJiangCanUpSkill()
{
    if (!Main()) {
        return 0;
    }
    if (skillsById.empty()) {
        // ReadSkillData does more than fill the maps: it also selects the first skill and rewrites
        // the detail texts and the button. That is why it runs only when no records are held. It
        // uses the general last given to the page.
        ReadSkillData();
    }
    for (const auto& entry : skillsById) {
        if (RowCounts(entry.second)) {
            return 1;
        }
    }
    return 0;
}

// ---- Frame ----

void CMilitaryOfficerSkillPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (!m_pFont) {
        // The font may not have been available when Create ran, so it is fetched once more here.
        // The methods called below use m_pFont without a test and depend on this return.
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
        if (!m_pFont) {
            return;
        }
    }
    // The order is the stacking order. The demonstration is drawn over the background, then the
    // general, the hints and the list, then the dialog's controls, and the skill details over
    // them.
    BackgroundRender();
    DrawBackGround();
    SkillDemoRender();
    MilitaryOfficerInformationRender();
    DrawControl();
    CurrentSkillInformation();
    DrawForeground();
}

void CMilitaryOfficerSkillPage::BackgroundRender()
{
    hud::Halves(m_hTextures[0], m_hTextures[1]);
    // Images are drawn in groups between Begin and End, one group per image set. The frames of set
    // 0 and the one of set 11 therefore need separate groups.
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 3000), m_wStaticNormal8, false, kWhite);
    vx::ui::Static::DrawImage(hud::Rect(this, 4000), m_wStaticNormal1, false, kWhite);
    vx::ui::Static::DrawImage(hud::Rect(this, 4001), m_wStaticNormal8, false, kWhite);
    vx::ui::Static::DrawImage(hud::Rect(this, 4002), m_wStaticNormal8, false, kWhite);
    vx::ui::Static::DrawImageEnd();
    vx::ui::Static::DrawImageBegin(11);
    vx::ui::Static::DrawImage(hud::Rect(this, 3001), m_wStaticNormal11, false, kWhite);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(14, 3, hud::Rect(this, 3002));
    skillpages::CurrencyBar(this, m_pFont);
    hud::GeneralTabs(this, m_pFont, 1004, pressedTab, 2);
    const MILITARYOFFICERSKILLDATA* s = Selected();
    skillpages::LevelMarks(this, m_pFont, 5009, 5011, s && s->skillState == 2);
}

void CMilitaryOfficerSkillPage::MilitaryOfficerInformationRender()
{
    const CMilitaryOfficerMainPage::GENERALHAVELIST* r = RosterRecord(generalId);
    // Without a roster record the hints and the skill list are skipped too, because both are drawn
    // from the end of this method.
    if (!r) {
        return;
    }
    const RECTF head = hud::Grow(hud::Rect(this, 3002), -5.0f);
    uint32_t dwSet = 0, dwIcon = 0;
    CMilitaryOfficerMainPage::GetQualityIcon(static_cast<int>(r->color), dwSet, dwIcon);
    hud::Icon(dwSet, dwIcon, head);
    hud::Icon(r->headimaseid, r->headicon, head);
    // Values 0 to 6 select icons 28 to 34, so 3 gives 31. A value outside that range falls back to
    // icon 28 instead of reaching an unrelated icon.
    hud::Icon(2, r->fiveelements >= 0 && r->fiveelements <= 6 ? 28u + static_cast<uint32_t>(r->fiveelements) : 28u,
              hud::Rect(this, 3003));
    const RECTF star = hud::Rect(this, 3005);
    const float w = hud::Width(star);
    // starceiling sets how many slots appear, at most ten, and star how many are filled. With star
    // 3 and ceiling 5, three slots use icon 37 and two use icon 200.
    for (uint32_t i = 0; i < r->starceiling && i < 10; ++i) {
        const float x = star.left + static_cast<float>(i) * (w + 2.0f);
        hud::Icon(0, static_cast<int32_t>(i) < r->star ? 37 : 200, RECTF{x, x + w, star.top, star.bottom});
    }
    const float fs = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
    const RECTF name = hud::Rect(this, 3004), level = hud::Rect(this, 3006), power = hud::Rect(this, 3007);
    char szLevel[256], szPower[256];
    FormatCut(szLevel, sizeof(szLevel), Text(11259), r->level);
    FormatCut(szPower, sizeof(szPower), Text(11268), r->power);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(name.left, name.top + (hud::Height(name) - fs) / 2.0f, Text(static_cast<int>(r->nameid)),
                        kBlack, 0.9f);
    m_pFont->RenderTextEx(level.left, level.top + (hud::Height(level) - fs) / 2.0f, szLevel, kWhite, 0.9f);
    m_pFont->RenderTextEx(power.left, power.top + (hud::Height(power) - fs) / 2.0f, szPower, kWhite, 0.9f);
    m_pFont->EndRenderText();
    DrawHint();
    MilitaryOfficerSkillListRender();
}

// Row i lies i row heights from the template in control 3010, towards smaller y, and listScroll
// shifts the rows back. With rows of 80 and a scroll of 100, row 1 moves by -80 + 100 = 20.
// Drawing and hit tests both use this method, so they agree on where a row is.
RECTF CMilitaryOfficerSkillPage::RowRect(int i) const
{
    const RECTF tmpl = hud::Rect(const_cast<CMilitaryOfficerSkillPage*>(this), 3010);
    return hud::Moved(tmpl, 0.0f, -static_cast<float>(i) * rowHeight + listScroll);
}

// The scroll distance at which the last row meets the end of the list area: 8 rows of 80 in an
// area of 400 allow 240. A list that fits gives 0 and not a negative range.
float CMilitaryOfficerSkillPage::MaxScroll() const
{
    const float fList = hud::Height(hud::Rect(const_cast<CMilitaryOfficerSkillPage*>(this), 3008));
    return std::max(0.0f, static_cast<float>(skillsByOrder.size()) * rowHeight - fList);
}

// Records 0 and 1 belong to the two tab hints, so row 0 uses record 2 and row 4 uses record 6.
// Later rows get -1 and show no hint.
int CMilitaryOfficerSkillPage::RowHintRecord(int nRow) const
{
    // The page holds hint records for the first five rows only.
    return nRow >= 0 && nRow < kRowHints ? nRow + 2 : -1;
}

void CMilitaryOfficerSkillPage::MilitaryOfficerSkillListRender()
{
    const size_t n = skillsByOrder.size();
    if (n > visibleRows) {
        // Each frame adds a smaller step, since the remaining frame count is the factor. After a
        // release with a last delta of 10 the step is about 0.0123: the first frame adds 89 steps,
        // about 1.1, and the whole run about 49.
        if (inertiaFrames > 0) {
            --inertiaFrames;
            listScroll += static_cast<float>(inertiaFrames) * inertiaStep;
        }
        // TouchMoved adds to listScroll without limits, so this is where a drag or a fling past
        // either end is pulled back before the rows are placed.
        listScroll = std::min(std::max(listScroll, 0.0f), MaxScroll());
    }
    if (rowHeight <= 0.0f) {
        return;
    }
    const RECTF area = hud::Rect(this, 3008);
    const RECTF tmpl = hud::Rect(this, 3010);
    CPlayer* p = Main();
    const bool bFighting = p && p->getCurrentFightGeneralID() == static_cast<int>(generalId);
    const uint32_t dwBlink = m_blink.Calculate(vx::time::GetCurTime());
    // Rows before first are out of view. With rows of 80, an area of 400 and a scroll of 100,
    // first is 1 and last is 6: one row more than fits, because the top and bottom rows may both
    // be cut.
    const int first = std::max(0, static_cast<int>(listScroll / rowHeight));
    const int last = first + static_cast<int>(visibleRows);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    vx::graphics::BeginClipRectRender(&area, 164);
    int i = 0;
    for (const auto& entry : skillsByOrder) {
        if (i > last) {
            break;
        }
        if (i < first) {
            ++i;
            continue;
        }
        const MILITARYOFFICERSKILLDATA& s = entry.second;
        const RECTF row = RowRect(i);
        // Inside the clip area, positions count from the area's corner, so its left and top are
        // subtracted. dy also carries the row's distance from the template, which lets the
        // controls laid out for the template serve each row.
        const float dx = -area.left, dy = row.top - tmpl.top - area.top;
        auto at = [&](unsigned int id) { return hud::Moved(hud::Rect(this, id), dx, dy); };
        const RECTF local = hud::Moved(row, -area.left, -area.top);
        hud::Frame(0, m_wStaticNormal3, local);
        // The hint is limited to the general that is currently fighting, although RowCounts could
        // be true for others as well.
        if (bFighting && RowCounts(s)) {
            const int nRecord = RowHintRecord(i);
            if (nRecord >= 0) {
                // DrawHintAnimation takes a reference that is not const, so it gets a copy and the
                // row's own rectangle stays usable for the selection frame.
                RECTF rc = local;
                DrawHintAnimation(rc, nRecord);
            }
        }
        hud::Icon(static_cast<unsigned int>(s.imageSetId), static_cast<unsigned int>(s.iconId), at(3011));
        char sz[256];
        if (s.skillState == 1) {
            FormatCut(sz, sizeof(sz), Text(11972), s.unlockValue);
        } else {
            int nStage = 0, nStep = 0;
            StageOf(s.skillLevel, nStage, nStep);
            FormatCut(sz, sizeof(sz), Text(s.skillState == 2 ? 11970 : 11971), nStage, nStep);
        }
        const RECTF name = at(3012), level = at(3013);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(name.left, name.top + (hud::Height(name) - fs) / 2.0f, Text(s.nameId), kBlack, 1.0f);
        // Outlined: the white level stands on the light row background.
        m_pFont->RenderTextShadowEx(level.left, level.top + (hud::Height(level) - fs * 0.9f) / 2.0f, sz, kWhite,
                                    kBlack, 1.0f, 0.9f);
        m_pFont->EndRenderText();
        hud::Icon(2, s.skillType >= 0 && s.skillType <= 2 ? 35u + static_cast<unsigned int>(s.skillType) : 35u,
                  at(3014));
        if (s.skillId == selectedSkillId) {
            hud::Frame(3, m_wSelectFrame, hud::Grow(local, 5.0f), dwBlink);
        }
        ++i;
    }
    vx::graphics::EndClipRectRender();
}

void CMilitaryOfficerSkillPage::DrawHint()
{
    const CMilitaryOfficerMainPage::GENERALHAVELIST* r = RosterRecord(generalId);
    // Tab hints need a roster record in state 1. The row hints do not depend on this; they have
    // their own test in the list.
    if (!r || r->state != 1) {
        return;
    }
    bool bAny = false;
    for (int i = 0; i < kPositions && !bAny; ++i) {
        // One entry that is not zero in one of the three arrays is enough for the first tab's
        // hint, so the loop stops there.
        bAny = m_nGeneralUpEquip[i] != 0 || m_nGeneralStrengthEquip[i] != 0 || m_nGeneralInlay[i] != 0;
    }
    if (bAny) {
        RECTF rc = hud::Rect(this, 1004);
        DrawHintAnimation(rc, 0);
    }
    if (awakenHint) {
        RECTF rc = hud::Rect(this, 1005);
        DrawHintAnimation(rc, 1);
    }
}

void CMilitaryOfficerSkillPage::DrawHintAnimation(RECTF& rc, int nRecord)
{
    if (nRecord < 0 || nRecord >= static_cast<int>(sizeof(m_hintAnims) / sizeof(m_hintAnims[0]))) {
        return;
    }
    vx::ui::Manager::tagSequecenAnim& a = m_hintAnims[nRecord];
    if (a.dwAnimID != 43) {
        return;
    }
    // Each call moves the record's clock on by the frame time, so a record must be drawn once per
    // frame at most. Two users of the same record would run it at double speed, which is why each
    // hinted row has its own.
    a.dwCurTime += vx::time::GetTimeElapse();
    // The two tab hints are placed from the left edge of their rectangle, the row hints from the
    // right edge.
    const float x = nRecord < 2 ? rc.left + 15.0f : rc.right - 83.0f;
    vx::ui::Manager::GetInstance()->DrawSequenceAnim(x, rc.top + 20.0f, a, kWhite, 1.0f);
}

void CMilitaryOfficerSkillPage::CurrentSkillInformation()
{
    CPlayer* p = Main();
    const MILITARYOFFICERSKILLDATA* s = Selected();
    if (!p || !s) {
        return;
    }
    const char* pszDesc = Text(s->descId);
    if (pszDesc && *pszDesc) {
        const RECTF desc = hud::Rect(this, 5002);
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(desc, m_wStaticNormal7, false, kWhite);
        vx::ui::Static::DrawImageEnd();
        const float fs = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
        m_pFont->BeginRenderText();
        m_pFont->RenderTextEx(desc.left, desc.top + (hud::Height(desc) - fs) / 2.0f, pszDesc, kWhite, 0.9f);
        m_pFont->EndRenderText();
    }
    const int nStars = SkillCell(static_cast<int>(s->skillId), "HARDSTRAIGHTSTAR");
    if (nStars > 0) {
        m_pFont->BeginRenderText();
        const RECTF label = hud::Rect(this, 5003);
        m_pFont->RenderText(label.left, label.top, Text(11949), kOrange, kBlack, 1.0f, 1.0f);
        m_pFont->EndRenderText();
        const RECTF stars = hud::Rect(this, 5004);
        float w = 0.0f, h = 0.0f;
        // The star keeps the proportions of its icon at 0.8 of the size. Stars overlap by one
        // unit, and x ends after the last one, where the closing text begins.
        hud::IconSize(0, 43, &w, &h);
        w *= 0.8f;
        h *= 0.8f;
        float x = stars.left;
        for (int i = 0; i < nStars && i < 10; ++i) {
            hud::Icon(0, 43, RECTF{x, x + w, stars.top, stars.top + h});
            x += w - 1.0f;
        }
        m_pFont->BeginRenderText();
        m_pFont->RenderText(x, stars.top, Text(11950), kWhite, 0.9f);
        m_pFont->EndRenderText();
    }
    m_pFont->BeginRenderText();
    if (s->skillState == 2) {
        // The icon draws outside the text batch, so the batch is closed before it and opened again
        // after it. The second Begin pairs with the shared End below, which also covers the button
        // label.
        m_pFont->EndRenderText();
        // Uses the costs stored in the record, so it is as recent as the last ReadCosts. The
        // player's money and critters are read live on each frame.
        const bool bShort = p->GetMoney() < s->moneyCost || p->GetCritters() < s->crittersCost ||
                            s->generalLevel < s->levelLimit;
        hud::Icon(16, 6, hud::Rect(this, 4003), kWhite, bShort);
        m_pFont->BeginRenderText();
    } else {
        const int nText = s->skillState == 1 ? 11974 : s->skillState == 3 ? 11956 : 10355;
        m_pFont->RenderText(hud::Rect(this, 4002), Text(nText), kWhite, 1.2f);
    }
    if (const int nLabel = UpgradeLabelId()) {
        m_pFont->RenderText(hud::Rect(this, kUpgradeButton), Text(nLabel), kBlack, 1.1f);
    }
    m_pFont->EndRenderText();
    if (s->skillState == 2) {
        m_pFont->BeginRenderText();
        const RECTF label = hud::Rect(this, 5006);
        // The cost line stands on the dark plate: its dark texts outlined light.
        m_pFont->RenderText(label.left, label.top, Text(11948), kBlack, kWhite, 1.0f, 1.0f);
        m_pFont->EndRenderText();
        const struct {
            unsigned int nID;
            uint32_t dwCost;
            uint32_t dwHave;
            unsigned int nIcon;
        } costs[2] = {{5007, s->moneyCost, p->GetMoney(), 30}, {5008, s->crittersCost, p->GetCritters(), 134}};
        for (const auto& c : costs) {
            const RECTF rc = hud::Rect(this, c.nID);
            char sz[32];
            std::snprintf(sz, sizeof(sz), "%u", c.dwCost);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rc.left, rc.top, sz, c.dwHave < c.dwCost ? kRed : kBrown, kWhite, 1.0f, 1.0f);
            m_pFont->EndRenderText();
            // The icon follows directly after the number, so its position depends on the width of
            // the text just drawn.
            const float tw = m_pFont->GetWidthFromString(sz);
            hud::IconAt(0, c.nIcon, rc.left + tw, rc.top, 0.9f);
        }
        const RECTF line = hud::Rect(this, 5005);
        const float w = hud::Width(line) / 2.0f;
        // A line one unit high along the lower edge of control 5005. It is split in the middle so
        // that the two halves can carry mirrored colours.
        const RECTF halves[2] = {{line.left, line.left + w, line.bottom - 1.0f, line.bottom},
                                 {line.left + w, line.right, line.bottom - 1.0f, line.bottom}};
        vx::graphics::RenderSolidQuad(&halves[0], 0x00000000u, kBlack, 0x00000000u, kBlack);
        vx::graphics::RenderSolidQuad(&halves[1], kBlack, 0x00000000u, kBlack, 0x00000000u);
    }
    if (s->skillType == 2) {
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Rect(this, 5000), Text(11010), kOrange, 1.2f);
        m_pFont->EndRenderText();
    } else if (!demoRunning) {
        waitIconAngle += static_cast<float>(vx::time::GetTimeElapse()) * 0.3f;
        const RECTF rc = hud::Rect(this, 5001);
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        pUI->DrawIconBegin(5, false);
        pUI->DrawIconRotation(rc.left, rc.top, hud::Width(rc), hud::Height(rc), kWhite, 43, waitIconAngle);
        pUI->DrawIconEnd();
        // Restarts the demonstration once the pause after the last cast is over. On a newly opened
        // page demoEndTime is 0, so the first cast waits only until the clock itself exceeds the
        // pause. The unsigned difference also stays right when the clock wraps around.
        if (vx::time::GetCurTime() - demoEndTime > kDemoPauseMillis) {
            demoEndTime = 0;
            ResetDemoSkillState();
        }
    }
    if (skillsByOrder.size() > visibleRows) {
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        // The arrow at each end is drawn only while the list can still move that way. Its clock
        // stands still while it is hidden.
        if (listScroll > 0.0f) {
            m_scrollAnims[0].dwCurTime += vx::time::GetTimeElapse();
            const RECTF rc = hud::Rect(this, 4004);
            pUI->DrawSequenceAnim(rc.left, rc.top, m_scrollAnims[0], kWhite, 1.0f);
        }
        if (listScroll < MaxScroll()) {
            m_scrollAnims[1].dwCurTime += vx::time::GetTimeElapse();
            const RECTF rc = hud::Rect(this, 4005);
            pUI->DrawSequenceAnim(rc.left, rc.top, m_scrollAnims[1], kWhite, 1.0f);
        }
    }
}

// ---- Touches ----

int CMilitaryOfficerSkillPage::RowAt(float x, float y) const
{
    if (rowHeight <= 0.0f) {
        return -1;
    }
    // Searches the same range of rows that the list draws, so a touch cannot hit a row outside the
    // view. The caller has checked already that the point lies in the list area.
    const int first = std::max(0, static_cast<int>(listScroll / rowHeight));
    const int n = static_cast<int>(skillsByOrder.size());
    for (int i = first; i <= first + static_cast<int>(visibleRows) && i < n; ++i) {
        if (hud::Inside(RowRect(i), x, y)) {
            return i;
        }
    }
    return -1;
}

bool CMilitaryOfficerSkillPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // Touches that TakeTouch does not accept are left to the dialog. The move and end handlers
    // compare the id with trackedTouchId, so one finger at a time steers the page.
    if (!pTouch || !loginui::TakeTouch(trackedTouchId, pTouch->getID())) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    dragging = false;
    if (pressedTab == -1) {
        for (int i = 0; i < 4; ++i) {
            if (hud::Inside(hud::Rect(this, 1004u + static_cast<unsigned int>(i)), pt.x, pt.y)) {
                PlayUiSoundEffect(3);
                pressedTab = i;
                // A press on a tab ends here, before the list is looked at, so the same touch can
                // neither select a row nor start a drag.
                return bResult;
            }
        }
    }
    const RECTF area = hud::Rect(this, 3008);
    if (!hud::Inside(area, pt.x, pt.y)) {
        return bResult;
    }
    const int nRow = RowAt(pt.x, pt.y);
    if (nRow >= 0) {
        auto it = skillsByOrder.begin();
        std::advance(it, nRow);
        PlayUiSoundEffect(3);
        // The skill id is kept besides the row number: the id looks up the record on release, and
        // the row is needed for the hit test while moving.
        pressedSkillId = it->second.skillId;
        pressedRow = nRow;
    }
    m_fDownX = pt.x;
    m_fDownY = pt.y;
    // A list that fits does not drag. For a longer one, the new touch also stops a fling that is
    // still running.
    if (skillsByOrder.size() > visibleRows) {
        dragging = true;
        inertiaStep = 0.0f;
        inertiaFrames = 0;
        m_fLastX = pt.x;
        m_fLastY = pt.y;
    }
    return bResult;
}

bool CMilitaryOfficerSkillPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != trackedTouchId) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Leaving the pressed tab or row cancels the press for good; moving back onto it does not
    // restore it.
    if (pressedTab != -1 && !hud::Inside(hud::Rect(this, 1004u + static_cast<unsigned int>(pressedTab)), pt.x, pt.y)) {
        pressedTab = -1;
    }
    // The row moves along with the drag, so the finger can stay on it during a long scroll. That
    // is why TouchEnded also compares the distance from the point first pressed.
    if (pressedRow != -1 && !hud::Inside(RowRect(pressedRow), pt.x, pt.y)) {
        pressedSkillId = 0;
        pressedRow = -1;
    }
    if (dragging) {
        lastDelta = pt.y - m_fLastY;
        listScroll += lastDelta;
        m_fLastX = pt.x;
        m_fLastY = pt.y;
    }
    return bResult;
}

bool CMilitaryOfficerSkillPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != trackedTouchId) {
        return bResult;
    }
    // Released before the early returns below, so the next touch can be taken whatever this one
    // does.
    trackedTouchId = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (pressedTab != -1) {
        const int nTab = pressedTab;
        pressedTab = -1;
        CInterface* t = Table();
        if (!t) {
            return bResult;
        }
        // The other pages get the general and the roster's scroll position, as this page did in
        // Open. Tab 2 has no branch, so releasing on it opens nothing.
        if (nTab == 0) {
            t->GetMilitaryOfficerEquipmentPage()->Open(generalId, rosterScroll, 1, 0);
        } else if (nTab == 1) {
            t->GetMilitaryOfficerAwakenPage()->Open(generalId, rosterScroll);
        } else if (nTab == 3) {
            t->GetZhenFaPage()->Open(generalId, rosterScroll);
        }
        return bResult;
    }
    const bool bNear = std::fabs(pt.x - m_fDownX) <= kTapSlop && std::fabs(pt.y - m_fDownY) <= kTapSlop;
    if (pressedRow != -1) {
        const auto it = skillsById.find(pressedSkillId);
        if (bNear && pressedSkillId != selectedSkillId && it != skillsById.end()) {
            // Must change before SwitchDemo, because the restart reads the skill through Selected
            // and would otherwise take the wait time of the previous one.
            selectedSkillId = pressedSkillId;
            selectedRow = static_cast<uint32_t>(pressedRow);
            const MILITARYOFFICERSKILLDATA& s = it->second;
            SwitchDemo(s);
            ShowUpgradeButton(s);
            AnalysisText(s.currentTextId, static_cast<int>(s.skillId));
            NextGradeText(s.nextTextId, static_cast<int>(s.skillId));
        }
        pressedSkillId = 0;
        pressedRow = -1;
    } else if (!bNear && dragging && std::fabs(lastDelta) > 1.0f) {
        // A fling starts only when no row is still pressed, the finger has travelled beyond the
        // tap distance and the last move was longer than one unit. The list drawing uses up these
        // 90 frames.
        inertiaFrames = 90;
        inertiaStep = lastDelta * 4.0f / 8100.0f * 2.5f;
    }
    dragging = false;
    m_fLastX = m_fLastY = 0.0f;
    return bResult;
}

// ---- Demonstration ----

uint32_t CMilitaryOfficerSkillPage::DemoStartTime() { return s_dwCastStart; }

// Ends the demonstration and may be called repeatedly. The page deletes only the camera itself;
// the two actors are left to the scene, and their pointers are just dropped.
void CMilitaryOfficerSkillPage::ClearDemo()
{
    // The game manager may have replaced its page scenes (shutdown, a reload);
    // only a scene it still holds is touched.
    const bool bAlive = demoScene && g_pManager && g_pManager->GetPageScene(1) == demoScene;
    if (bAlive && demoScene->GetObjectNum() > 0) {
        demoScene->DeleteAllChildObject(nullptr);
    }
    demoScene = nullptr;
    demoGeneral = nullptr;
    demoTarget = nullptr;
    delete demoCamera;
    demoCamera = nullptr;
    demoStartRequested = false;
    demoRunning = false;
}

// Creates the target for a skill and adds it to the scene. The caller must have a scene, and must
// have removed an older target, since the pointer is overwritten. A missing monster row is only
// logged; the object is still added, so demoTarget is set afterwards.
void CMilitaryOfficerSkillPage::PlaceNewTarget(int nSkillID)
{
    demoTarget = new CMonster();
    const int nMonster = DemoMonsterOf(nSkillID);
    if (!demoTarget->CreateByID(nMonster, true, false)) {
        vx::console::OutputEx(11, "general skill demo: no monster row %d\n", nMonster);
    }
    demoTarget->SetID(2);
    demoScene->AddObject(demoTarget);
    demoTarget->SetCamp(2);
}

void CMilitaryOfficerSkillPage::PrepareDemo()
{
    const float fW = static_cast<float>(vx::graphics::GetWindowWidth());
    const float fH = static_cast<float>(vx::graphics::GetWindowHeight());
    // A window without height would divide by zero, so 1.5 is used as the aspect ratio then.
    demoCamera = new CMainCamera(54.43f, fH > 0.0f ? fW / fH : 1.5f, 1.0f, 300.0f);
    demoCamera->SetPosition(0.0f, 0.0f, 4.0f);
    demoCamera->SetLookAt(0.0f, 0.0f, 0.0f);
    demoScene = GameManager::GetInstance()->GetPageScene(1);
    if (demoScene && demoScene->GetObjectNum() > 0) {
        demoScene->DeleteAllChildObject(nullptr);
    }
    const MILITARYOFFICERSKILLDATA* s = Selected();
    const CMilitaryOfficerMainPage::GENERALHAVELIST* r = RosterRecord(generalId);
    // This return leaves a camera, and perhaps a scene, without actors. SwitchDemo and
    // SkillDemoRender therefore test the actor pointers separately.
    if (!demoScene || !s || !r) {
        return;
    }
    demoGeneral = new CMonster();
    demoGeneral->SetModelID(r->modelid);
    demoGeneral->SetGroupLevel(static_cast<int>(r->grouplevel));
    demoGeneral->SetID(1);
    demoScene->AddObject(demoGeneral);
    demoGeneral->SetCamp(1);
    PlaceNewTarget(static_cast<int>(s->skillId));
    // The actors are created for a passive skill as well, only hidden, so that choosing an active
    // skill later finds them ready in SwitchDemo.
    const bool bShow = s->skillType != 2;
    demoGeneral->SetVisible(bShow);
    demoTarget->SetVisible(bShow);
}

// Fits the scene to a newly chosen skill. A passive one hides the actors; another one shows them,
// replaces the target if its model differs, puts it in place and asks for a new cast.
void CMilitaryOfficerSkillPage::SwitchDemo(const MILITARYOFFICERSKILLDATA& s)
{
    if (!demoScene || !demoGeneral || !demoTarget) {
        return;
    }
    if (s.skillType == 2) {
        demoGeneral->SetVisible(false);
        demoTarget->SetVisible(false);
        return;
    }
    demoGeneral->SetVisible(true);
    demoTarget->SetVisible(true);
    const int nSkill = static_cast<int>(s.skillId);
    if (demoTarget->GetModelID() != static_cast<uint32_t>(SkillCell(nSkill, "MODELID"))) {
        // The old target leaves the scene before PlaceNewTarget overwrites the pointer, as nothing
        // else on the page refers to it.
        demoScene->DeleteChildObject(demoTarget);
        PlaceNewTarget(nSkill);
    }
    demoTarget->SetPosXYZ(SkillCellFloat(nSkill, "MONSTERDEMOX"), -1.0f, 0.0f);
    demoTarget->SetFloating(false);
    demoTarget->SetDirAngle(-90.0f);
    ResetDemoSkillState();
}

// Only asks for a cast; SkillDemoRender carries it out on a later pass, where it also prepares
// both actors. Setting demoRunning stops the wait icon and the pause test at once.
void CMilitaryOfficerSkillPage::ResetDemoSkillState()
{
    const MILITARYOFFICERSKILLDATA* s = Selected();
    if (!s || s->skillId == 0xFFFFFFFFu) {
        return;
    }
    waitIconAngle = 0.0f;
    demoStartRequested = true;
    demoRunning = true;
    demoWaitTime = static_cast<uint32_t>(SkillCell(static_cast<int>(s->skillId), "WAITTIME"));
}

void CMilitaryOfficerSkillPage::SkillDemoRender()
{
    if (!demoScene || !demoCamera) {
        return;
    }
    // If the manager now holds another scene, the stored pointers may be stale. ClearDemo then
    // finds the scene replaced and drops them without touching its objects.
    if (GameManager::GetInstance()->GetPageScene(1) != demoScene) {
        ClearDemo();
        return;
    }
    // Set only while this page's scene is updated and drawn. A return added between here and the
    // reset below would leave the flag on for the rest of the frame.
    g_renderForPage = true;
    const uint32_t dwNow = vx::time::GetCurTime();
    if (demoRunning && Main() && selectedRow < skillsByOrder.size() && demoGeneral && demoTarget) {
        if (demoStartRequested) {
            const MILITARYOFFICERSKILLDATA* s = Selected();
            if (s && s->skillId != 0xFFFFFFFFu) {
                if (demoScene->IsThereSummonMonster()) {
                    demoScene->KillZhaoHuanMonster();
                }
                const int nSkill = static_cast<int>(s->skillId);
                // The general may still be in its previous cast, so the running skill and its
                // effects are ended before it is put back and casts again.
                demoGeneral->StopSkill();
                demoGeneral->SetFloating(false);
                demoGeneral->DelAllEffect();
                skilldemo::ResetActor(demoGeneral, SkillCellFloat(nSkill, "PLAYERDEMEX"), 100, 90.0f, true);
                demoGeneral->SetFinalPower(100000);
                demoGeneral->UseSkill(nSkill, 0);
                s_dwCastStart = dwNow;
                skilldemo::ResetActor(demoTarget, SkillCellFloat(nSkill, "MONSTERDEMOX"), 100, -90.0f, false);
            }
            // Cleared even if no valid skill was found, so a request is tried once. The end of the
            // cast is tested from the next frame on.
            demoStartRequested = false;
        } else if (!demoGeneral->IsSkillRunning() && dwNow - s_dwCastStart > demoWaitTime) {
            demoWaitTime = 0;
            waitIconAngle = 0.0f;
            demoRunning = false;
            demoEndTime = dwNow;
        }
    }
    skilldemo::UpdateAndDraw(demoScene, demoCamera, m_demoFrustum, hud::Rect(this, 5000));
    g_renderForPage = false;
}
