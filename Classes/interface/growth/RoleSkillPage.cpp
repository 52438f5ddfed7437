// The role skill page.
//   Life: Create, Open, Initialize, Close
//   Lists: ReadAllSkill, ObtainCurOcupationSkill, ReadPlayerOrdinarySkill
//   Texts: ExpandTemplate, AnalysisText, NextGradeText, SetSkillText
//   Prompts: DetectionCurPagePrompt, DetectionSkillPrompt
//   Requests: OntouchStudyOrUpSkill and its offers
//   Frame: Render, BackgroundRender, SkillListRender, CurrentSkillInformation
//   Touches: TouchBegan, TouchMoved, TouchEnded

#include "interface/growth/RoleSkillPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/SkillPageParts.h"
#include "interface/framework/FlingScroll.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "interface/SkillDemoView.h"
#include "scene/maincamera.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFD90000u;
constexpr uint32_t kBrown = 0xFF682828u;
constexpr unsigned int kStudyButton = 1002;

using pages::Main;
using pages::Table;
using hud::Text;

// Gives 0 without a main player, which a caller can't tell from a variable that is 0; both prompt
// methods therefore test Main() first.
int Var(const char* pszName)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(pszName) : 0;
}

// A control the layout lacks counts as not hit, so a touch there picks nothing.
bool In(vx::ui::Dialog* pPage, unsigned int nID, float x, float y)
{
    vx::ui::Window* p = pPage->GetControl(nID);
    return p && hud::Inside(hud::Rect(p), x, y);
}

// A cost column of a cost type ("%d_money" ...).
void Column(char* psz, size_t n, int nType, const char* pszKind) { std::snprintf(psz, n, "%d_%s", nType, pszKind); }

// Appends text to the output, keeping at most nSize - 1 bytes and never
// cutting a UTF-8 sequence.
void Append(char* pszOut, size_t nSize, size_t& nAt, const char* pszText, size_t nLen)
{
    if (nSize == 0) {
        return;
    }
    // This can't wrap: nAt grows by no more than the room left, so it stays at or below nSize - 1.
    // With nSize 8 and nAt 5 there is room for 2 bytes.
    size_t nRoom = nSize - 1 - nAt;
    if (nLen > nRoom) {
        nLen = nRoom;
        // Back off continuation bytes so the cut falls before a lead byte.
        while (nLen > 0 && (static_cast<unsigned char>(pszText[nLen]) & 0xC0) == 0x80) {
            // With 2 bytes of room and a 3-byte character next, bytes 2 and 1 are both
            // continuation bytes, so nLen falls to 0 and the character is left out whole.
            --nLen;
        }
    }
    std::memcpy(pszOut + nAt, pszText, nLen);
    nAt += nLen;
    pszOut[nAt] = '\0';
}

// A whole number text ("2", "-3"); false for anything else.
bool WholeNumber(const char* psz, long& n)
{
    // The empty string needs its own test: strtol would stop at once on the terminator and it
    // would pass as the number 0.
    if (!psz || !*psz) {
        return false;
    }
    char* pEnd = nullptr;
    // The caller's n is written even when the answer is false: "5x" stores 5 and stops at the x.
    n = std::strtol(psz, &pEnd, 10);
    return pEnd && *pEnd == '\0';
}

// A missing cell counts as 0. Text after a leading number is ignored, as strtod stops there.
double NumberCell(zConfigTable* pTable, int nRow, const char* pszColumn)
{
    const char* psz = pTable->cell(static_cast<uint32_t>(nRow), pszColumn);
    return psz ? std::strtod(psz, nullptr) : 0.0;
}

}  // namespace

// ---- Life ----

CRoleSkillPage::CRoleSkillPage()
{
    m_select.dwAnimID = 21;
    for (auto& a : m_hintAnims) {
        a.dwAnimID = 43;
    }
}

CRoleSkillPage::~CRoleSkillPage()
{
    m_vAllSkill.clear();
    m_vCurSkill.clear();
    FreeTextures();
    TearDownDemo();
}

// Reads the skills of all occupations once; Initialize later picks the main player's from that
// list, so changed skill rows need ReadAllSkill again.
bool CRoleSkillPage::Create(const char* pszFile)
{
    const bool bResult = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    for (auto& a : m_hintAnims) {
        a.dwAnimID = 43;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_bar.ResetMarker();
    m_select.dwAnimID = 21;
    m_blink.Create("uvcoloranim/xuanzheshanshuo.xml");
    ReadAllSkill();
    return bResult;
}

// Initialize comes before BeginPopup, so a page whose tables, player or skills are missing stays
// hidden, though the opening sound has already played.
void CRoleSkillPage::Open()
{
    if (IsVisible()) {
        return;
    }
    PlayUiSoundEffect(1);
    if (!Initialize()) {
        return;
    }
    BeginPopup();
    gm::ClosFunctionPage(this);
}

// Prepares one showing of the page and returns 0 when it can't be shown. The view state goes back
// to the first skill, then levels, texts, hints, demonstration and textures are set up in that
// order.
int CRoleSkillPage::Initialize()
{
    if (!GetSkillTable() || !GetVipListTable() || !GetRoleFunctionTable() || !Main()) {
        return 0;
    }
    m_bar.ResetMarker();
    m_bar.Reset();
    m_select.dwCurTime = 0;
    // Must precede ObtainCurOcupationSkill, which tests the selection against the new list's size.
    m_nSelected = 0;
    m_nPending = -1;
    m_nTouchID = -1;
    // The list is kept from one opening to the next and built only while empty, because the
    // builder appends.
    if (m_vCurSkill.empty() && !ObtainCurOcupationSkill()) {
        return 0;
    }
    if (m_nSelected >= m_vCurSkill.size()) {
        return 0;
    }
    // False, since the page is not visible yet and nothing was just learnt: levels and texts are
    // filled in without the notice of a raised skill.
    ReadPlayerOrdinarySkill(false);
    DetectionCurPagePrompt();
    for (auto& a : m_hintAnims) {
        a.dwCurTime = 0;
    }
    m_bDemoStart = false;
    m_bDemoRunning = false;
    m_dwDemoWait = 0;
    m_dwDemoEnd = 0;
    m_dwDemoStartTime = 0;
    m_fDemoSpin = 0.0f;
    SetupDemo();
    // Frees the handles of an earlier opening before they are overwritten.
    FreeTextures();
    m_hTextures[0] = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    m_hTextures[1] = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wStaticNormal);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStaticNormal1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStaticNormal7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStaticNormal8);
    return 1;
}

void CRoleSkillPage::FreeTextures() { skillpages::FreeTextures(m_hTextures, 2); }

// Gives up the demonstration and the two background textures, which Initialize makes anew, so a
// closed page holds neither. The skill list stays for the next opening and for
// DetectionSkillPrompt.
void CRoleSkillPage::Close()
{
    vx::ui::Dialog::Close();
    TearDownDemo();
    FreeTextures();
    if (CPromptGuide* pGuide = gm::GetPromptGuide()) {
        pGuide->DetectionSkillPrompt();
    }
}

// The base dialog handles input first and may hide the page, hence the visibility test after it. A
// click on close returns at once, so the study button isn't looked at in the same pass.
void CRoleSkillPage::HandleInput()
{
    vx::ui::Dialog::HandleInput();
    if (!IsVisible()) {
        return;
    }
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(1001));
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        DetectionCurPagePrompt();
        Close();
        return;
    }
    auto* pStudy = dynamic_cast<vx::ui::Button*>(GetControl(kStudyButton));
    if (pStudy && pStudy->TestClick()) {
        PlayUiSoundEffect(3);
        OntouchStudyOrUpSkill();
    }
}

// ---- Lists ----

void CRoleSkillPage::CostsOf(_SKILL_ATTRIBUTE_& s, int nRow) const
{
    // Without the cost table the costs in s stay as they were. The cost type picks the columns:
    // type 2 reads "2_money", "2_gold" and "2_critters". The row is the skill level being bought,
    // so callers pass nLevel + 1 for a learnt skill and 1 for a new one.
    zConfigTable* pCost = GetSkillUpGradeCostTable();
    if (!pCost) {
        return;
    }
    char sz[64];
    Column(sz, sizeof(sz), s.nCostType, "money");
    s.nMoney = pCost->cellToInt32(static_cast<uint32_t>(nRow), sz);
    Column(sz, sizeof(sz), s.nCostType, "gold");
    s.nGold = pCost->cellToInt32(static_cast<uint32_t>(nRow), sz);
    Column(sz, sizeof(sz), s.nCostType, "critters");
    s.nCritters = pCost->cellToInt32(static_cast<uint32_t>(nRow), sz);
}

// The player level needed to reach skill level nRow. Without the cost table it is 0, which a
// player of any level meets.
int CRoleSkillPage::LevelLimitOf(const _SKILL_ATTRIBUTE_& s, int nRow) const
{
    zConfigTable* pCost = GetSkillUpGradeCostTable();
    if (!pCost) {
        return 0;
    }
    char sz[64];
    Column(sz, sizeof(sz), s.nCostType, "levellimit");
    return pCost->cellToInt32(static_cast<uint32_t>(nRow), sz);
}

// Collects the ordinary skills of all occupations from the skill table. Each starts locked (state
// 1) with the costs of level 1; ObtainCurOcupationSkill and ReadPlayerOrdinarySkill move their
// copies on to state 2 (learnable), 3 (learnt, can rise) or 4 (at its top level).
void CRoleSkillPage::ReadAllSkill()
{
    m_vAllSkill.clear();
    zConfigTable* pTable = GetSkillTable();
    if (!pTable) {
        return;
    }
    for (const auto& row : pTable->rows()) {
        const char* pszRow = row.first.c_str();
        // Rows without a position from 1 up, or of another skill type, don't belong on this page.
        if (pTable->cellToInt32(pszRow, "POS") < 1 || pTable->cellToInt32(pszRow, "SKILLTYPE") != 0) {
            continue;
        }
        _SKILL_ATTRIBUTE_ s;
        // The row's key is the skill's ID, the same number the player's skill map and later table
        // lookups use.
        s.nSkillID = std::atoi(pszRow);
        s.nPos = pTable->cellToInt32(pszRow, "POS");
        s.nUnlockLevel = pTable->cellToInt32(pszRow, "UNLOCKLEV");
        s.nNameID = pTable->cellToInt32(pszRow, "SKILLNAME");
        s.nAttributeID = pTable->cellToInt32(pszRow, "ATTRIBUTR");
        s.nNextAttributeID = pTable->cellToInt32(pszRow, "ATTRIBUTR_NEXT");
        s.nDescID = pTable->cellToInt32(pszRow, "SKILLDESC");
        s.nCostType = pTable->cellToInt32(pszRow, "CONSUMETYPR");
        s.nIconID = pTable->cellToInt32(pszRow, "SKILLNORMALICON");
        s.nImageSetID = pTable->cellToInt32(pszRow, "IMAGESETID");
        s.nMaxLevel = pTable->cellToInt32(pszRow, "SKILLMAXLEVEL");
        s.nOcc = pTable->cellToInt32(pszRow, "OCC");
        s.nState = 1;
        CostsOf(s, 1);
        m_vAllSkill.push_back(s);
    }
}

// Copies the skills of the main player's occupation out of m_vAllSkill and sorts them for the
// slots. It appends, so m_vCurSkill must be empty on entry, as its callers check; otherwise skills
// would be listed twice. Returns 0 without a player, a cost table or a skill at the selected
// index.
int CRoleSkillPage::ObtainCurOcupationSkill()
{
    CPlayer* p = Main();
    if (!p || !GetSkillUpGradeCostTable()) {
        return 0;
    }
    const int nOcc = static_cast<int>(p->GetPlayerProperty().occ);
    const int nLevel = p->GetLevel();
    for (const _SKILL_ATTRIBUTE_& s : m_vAllSkill) {
        if (s.nOcc != nOcc) {
            continue;
        }
        m_vCurSkill.push_back(s);
        if (nLevel >= s.nUnlockLevel) {
            m_vCurSkill.back().nState = 2;
            // ReadAllSkill leaves the costs unread when the cost table is missing; here the table
            // is known to exist.
            CostsOf(m_vCurSkill.back(), 1);
        }
    }
    if (m_nSelected >= m_vCurSkill.size()) {
        return 0;
    }
    // States 1 and 2 are fixed here: a skill locked now stays locked until the list is rebuilt.
    std::stable_sort(m_vCurSkill.begin(), m_vCurSkill.end(), &SkillPosSort);
    return 1;
}

// Brings the listed skills up to date with the player's learnt levels, then rewrites the texts and
// the button of the selected one. With bFresh it also reports the selected skill's new level and
// renews the hints, and it does nothing while the page is hidden.
void CRoleSkillPage::ReadPlayerOrdinarySkill(bool bFresh)
{
    if (bFresh && !IsVisible()) {
        return;
    }
    CPlayer* p = Main();
    if (p && GetSkillUpGradeCostTable()) {
        const std::map<int, int>& learnt = p->GetSkillMap();
        for (_SKILL_ATTRIBUTE_& s : m_vCurSkill) {
            const auto it = learnt.find(s.nSkillID);
            // A skill not learnt keeps the state 1 or 2 it got when the list was built.
            if (it == learnt.end()) {
                continue;
            }
            s.nLevel = it->second;
            // Level 4 of 10 gives state 3 with the limit and costs of row 5. At the top level
            // there is no next row to read, so the old costs stay; CurrentSkillInformation shows
            // none in state 4.
            if (s.nLevel < s.nMaxLevel) {
                s.nState = 3;
                s.nNextLevelLimit = LevelLimitOf(s, s.nLevel + 1);
                CostsOf(s, s.nLevel + 1);
            } else {
                s.nState = 4;
            }
        }
    }
    if (m_nSelected < m_vCurSkill.size()) {
        const _SKILL_ATTRIBUTE_& s = m_vCurSkill[m_nSelected];
        AnalysisText(s.nAttributeID, s.nSkillID);
        NextGradeText(s.nNextAttributeID, s.nSkillID);
        if (bFresh) {
            // Passes the level before the change and whether there was one: a skill now at level 1
            // gives 0 and false, one at level 4 gives 3 and true.
            GameManager::GetInstance()->SkillUpAndLearn(s.nSkillID, std::max(s.nLevel - 1, 0), s.nLevel - 1 > 0);
            // The list isn't empty here, so this can't call back into ReadPlayerOrdinarySkill.
            DetectionCurPagePrompt();
            if (CPromptGuide* pGuide = gm::GetPromptGuide()) {
                pGuide->DetectionSkillPrompt();
            }
        }
    }
    ShowStudyButton();
}

// The button shows for states 2 and 3, where the skill can be learnt or raised. StageBlinks and
// the label drawing read its visibility, so call this after a change of selection or state.
void CRoleSkillPage::ShowStudyButton()
{
    vx::ui::Window* pButton = GetControl(kStudyButton);
    if (!pButton) {
        return;
    }
    const bool bShow = m_nSelected < m_vCurSkill.size() && m_vCurSkill[m_nSelected].nState != 1 &&
                       m_vCurSkill[m_nSelected].nState != 4;
    pButton->ShowWindow(bShow);
}

// ---- Texts ----

void CRoleSkillPage::StageOf(int nLevel, int& nStage, int& nStep) { skillpages::StageOf(nLevel, nStage, nStep); }

// Copies a text and replaces each $column@kind$ or $column@kind@third$ by a number. Kind B is a
// skill table cell divided by 1000, A a whole number from the cost table, C the player level
// needed for the next level, and anything else a cell of the parameter table, scaled. pszOut is
// cut to nSize and always terminated unless nSize is 0. Returns the bytes written.
size_t CRoleSkillPage::ExpandTemplate(const char* pszTemplate, const _SKILL_ATTRIBUTE_& skill, int nLevelRow,
                                      bool bNext, char* pszOut, size_t nSize)
{
    size_t nAt = 0;
    if (nSize == 0) {
        return 0;
    }
    pszOut[0] = '\0';
    if (!pszTemplate) {
        return 0;
    }
    zConfigTable* pSkills = GetSkillTable();
    zConfigTable* pCost = GetSkillUpGradeCostTable();
    zConfigTable* pParam = GetSkillUpGradeParamTable();
    size_t nTemplate = std::min(std::strlen(pszTemplate), kTextMax);
    // A long template is cut before a UTF-8 sequence, not inside one.
    while (nTemplate > 0 && (static_cast<unsigned char>(pszTemplate[nTemplate]) & 0xC0) == 0x80) {
        --nTemplate;
    }
    size_t i = 0;
    while (i < nTemplate) {
        const char* pDollar = static_cast<const char*>(std::memchr(pszTemplate + i, '$', nTemplate - i));
        const size_t nPlain = pDollar ? static_cast<size_t>(pDollar - pszTemplate) - i : nTemplate - i;
        Append(pszOut, nSize, nAt, pszTemplate + i, nPlain);
        if (!pDollar) {
            break;
        }
        const size_t nStart = static_cast<size_t>(pDollar - pszTemplate) + 1;
        const char* pClose = static_cast<const char*>(std::memchr(pszTemplate + nStart, '$', nTemplate - nStart));
        if (!pClose) {
            // An unclosed placeholder ends the text.
            break;
        }
        // Only the first 255 bytes of a placeholder are kept, to fit szHolder, but i moves past
        // all of it, so none of the rest shows up as text.
        const size_t nLen = std::min(static_cast<size_t>(pClose - pszTemplate) - nStart, static_cast<size_t>(255));
        i = static_cast<size_t>(pClose - pszTemplate) + 1;
        char szHolder[256];
        std::memcpy(szHolder, pszTemplate + nStart, nLen);
        szHolder[nLen] = '\0';
        // column @ kind [@ third]
        char* pParts[3] = {szHolder, nullptr, nullptr};
        int nParts = 1;
        // Splits in place by ending a part at each @. A third @ closes the third part and makes
        // nParts 4, so the test for exactly 3 below then ignores that part.
        for (char* q = szHolder; *q && nParts < 4; ++q) {
            if (*q == '@') {
                *q = '\0';
                if (nParts < 3) {
                    pParts[nParts] = q + 1;
                }
                ++nParts;
            }
        }
        // A placeholder without a kind, or one met while a table is missing, vanishes and the text
        // goes on after it. "$$" goes the same way, so a text can't show a dollar sign.
        if (nParts < 2 || !pParam || !pSkills) {
            continue;
        }
        const char* pszColumn = pParts[0];
        const char* pszKind = pParts[1];
        char szValue[64] = {};
        if (std::strcmp(pszKind, "B") == 0) {
            const char* psz = pSkills->cell(static_cast<uint32_t>(skill.nSkillID), pszColumn);
            const double v = psz ? std::strtod(psz, nullptr) : 0.0;
            // A cell of 1500 prints as "1.5".
            std::snprintf(szValue, sizeof(szValue), "%.1f", v / 1000.0);
        } else if (std::strcmp(pszKind, "A") == 0) {
            const int v = pCost ? pCost->cellToInt32(static_cast<uint32_t>(nLevelRow), pszColumn) : 0;
            std::snprintf(szValue, sizeof(szValue), "%d", v);
        } else if (std::strcmp(pszKind, "C") == 0) {
            // For the current level, or without a cost table, the value stays empty and the
            // placeholder disappears.
            if (bNext && pCost) {
                char sz[64];
                Column(sz, sizeof(sz), skill.nCostType, "levellimit");
                std::snprintf(szValue, sizeof(szValue), "%d",
                              pCost->cellToInt32(static_cast<uint32_t>(skill.nLevel + 1), sz));
            }
        } else {
            double v = NumberCell(pParam, nLevelRow, pszColumn);
            // The length of the column name decides the scale: from 11 characters on the value is
            // multiplied by 100, so 0.25 prints as 25. Renaming a column across that length
            // changes the number shown.
            if (std::strlen(pszColumn) >= 11) {
                v *= 100.0;
            }
            long nKind = 0;
            // A kind that is 0 or not a number leaves the value unscaled.
            if (WholeNumber(pszKind, nKind) && nKind != 0) {
                v /= static_cast<double>(nKind);
                long nThird = 0;
                // The third part counts only after a usable kind: a cell of 100 with kind 5 and
                // third part 3 gives 100 / 5 * 3 = 60.
                if (nParts == 3 && WholeNumber(pParts[2], nThird)) {
                    v *= static_cast<double>(nThird);
                }
            }
            std::snprintf(szValue, sizeof(szValue), "%.0f", std::round(v));
        }
        Append(pszOut, nSize, nAt, szValue, std::strlen(szValue));
    }
    return nAt;
}

// Keeps the text in the page and puts it into control 6005 + i when the layout has it. Panels 0
// and 1 hold the current level and its effect, 2 and 3 those of the next level, 4 the player level
// needed.
void CRoleSkillPage::SetPanel(int i, const char* pszText, uint32_t dwColour)
{
    m_strPanel[i] = pszText;
    if (vx::ui::Window* p = GetControl(6005u + static_cast<unsigned int>(i))) {
        p->SetTextColor(dwColour, dwColour, 0);
        hud::SetText(p, pszText);
    }
}

// Fills the panels of the current level for the selected skill. nTextID must be that skill's own
// text, because the numbers put into it come from the selection.
void CRoleSkillPage::AnalysisText(int nTextID, int nSkillID)
{
    (void)nSkillID;
    // Cleared first, so an early return leaves no text of the skill selected before.
    SetPanel(0, "", kWhite);
    SetPanel(1, "", kWhite);
    if (m_nSelected >= m_vCurSkill.size()) {
        return;
    }
    const _SKILL_ATTRIBUTE_& s = m_vCurSkill[m_nSelected];
    // A skill not yet learnt has no level of its own, so it shows the numbers of level 1.
    const int nRow = s.nState == 1 || s.nState == 2 ? 1 : s.nLevel;
    ExpandTemplate(Text(nTextID), s, nRow, false, m_szText, sizeof(m_szText));
    SetPanel(1, m_szText, kWhite);
    int nStage = 0, nStep = 0;
    StageOf(s.nLevel, nStage, nStep);
    char sz[256];
    vx::format::Format(sz, sizeof(sz), Text(11951), nStage, nStep);
    SetPanel(0, sz, kWhite);
}

// Fills the panels of the next level, or leaves them empty for a skill that isn't learnt or is at
// its top. SetSkillText writes panels 2 and 4, this method panel 3.
void CRoleSkillPage::NextGradeText(int nTextID, int nSkillID)
{
    (void)nSkillID;
    SetPanel(2, "", kWhite);
    SetPanel(3, "", kWhite);
    SetPanel(4, "", kWhite);
    if (m_nSelected >= m_vCurSkill.size()) {
        return;
    }
    const _SKILL_ATTRIBUTE_& s = m_vCurSkill[m_nSelected];
    if (s.nState != 3 || s.nLevel >= s.nMaxLevel) {
        return;
    }
    SetSkillText();
    // The row is one above the current level, and bNext lets a placeholder of kind C print the
    // player level needed.
    ExpandTemplate(Text(nTextID), s, s.nLevel + 1, true, m_szText, sizeof(m_szText));
    SetPanel(3, m_szText, kWhite);
}

// Writes the next level's stage and the player level it needs, the latter in red while the main
// player is below it. At the top level both are emptied.
void CRoleSkillPage::SetSkillText()
{
    if (m_nSelected >= m_vCurSkill.size()) {
        return;
    }
    const _SKILL_ATTRIBUTE_& s = m_vCurSkill[m_nSelected];
    const int nLimit = LevelLimitOf(s, s.nLevel + 1);
    if (s.nLevel >= s.nMaxLevel) {
        SetPanel(2, "", kWhite);
        SetPanel(4, "", kWhite);
        return;
    }
    CPlayer* p = Main();
    const uint32_t dwLimit = p && p->GetLevel() < nLimit ? kRed : kWhite;
    int nStage = 0, nStep = 0;
    StageOf(s.nLevel + 1, nStage, nStep);
    char sz[256];
    vx::format::Format(sz, sizeof(sz), Text(11951), nStage, nStep);
    SetPanel(2, sz, kWhite);
    vx::format::Format(sz, sizeof(sz), Text(11952), nLimit);
    SetPanel(4, sz, dwLimit);
}

// ---- Prompts ----

bool CRoleSkillPage::CanRaise(const _SKILL_ATTRIBUTE_& s) const
{
    // A learnable skill counts as ready whatever it costs; OntouchStudyOrUpSkill checks money and
    // critters when the button is pressed.
    if (s.nState == 2) {
        return true;
    }
    CPlayer* p = Main();
    if (s.nState != 3 || !p) {
        return false;
    }
    // The costs in s are already those of the next level, set by ReadPlayerOrdinarySkill, while
    // the level limit is looked up here.
    return p->GetLevel() >= LevelLimitOf(s, s.nLevel + 1) &&
           p->GetMoney() >= static_cast<uint32_t>(s.nMoney) && p->GetCritters() >= static_cast<uint32_t>(s.nCritters);
}

// Works out which slots carry a hint. They are cleared first, so without a player, the tables or a
// "mainbar_hicon_7" of at least 1 none is left on.
void CRoleSkillPage::DetectionCurPagePrompt()
{
    std::fill(std::begin(m_bHint), std::end(m_bHint), false);
    if (!Main() || Var("mainbar_hicon_7") < 1 || !GetSkillUpGradeCostTable() || !GetSkillTable()) {
        return;
    }
    if (m_vCurSkill.empty()) {
        ObtainCurOcupationSkill();
        ReadPlayerOrdinarySkill(true);
    }
    // m_bHint has room for the slots alone, so later skills get no hint.
    for (size_t i = 0; i < m_vCurSkill.size() && i < static_cast<size_t>(kSlots); ++i) {
        m_bHint[i] = CanRaise(m_vCurSkill[i]);
    }
}

// Answers 1 when some skill can be learnt or raised, without touching the slot hints. It looks
// through the whole list, not just the slots, and can be asked before the page was ever opened,
// hence the list building here.
int CRoleSkillPage::DetectionSkillPrompt()
{
    if (!Main() || Var("mainbar_hicon_7") < 1 || !GetSkillUpGradeCostTable() || !GetSkillTable()) {
        return 0;
    }
    if (m_vCurSkill.empty()) {
        ObtainCurOcupationSkill();
        ReadPlayerOrdinarySkill(true);
    }
    for (const _SKILL_ATTRIBUTE_& s : m_vCurSkill) {
        if (CanRaise(s)) {
            return 1;
        }
    }
    return 0;
}

// ---- Requests ----

bool CRoleSkillPage::BlessOffer()
{
    // Asks the player whether to open the blessing page when money is short. False means no
    // question was put, and the caller then shows its own notice.
    CPlayer* p = Main();
    zConfigTable* pVip = GetVipListTable();
    CInterface* pTable = Table();
    if (!p || !pVip || !pTable || p->GetLevel() < 21) {
        return false;
    }
    const uint32_t dwVip = p->GetVipLevel();
    // Refuses only when both kinds are used up: with limits of 2 free and 5 paid, counts of 2 and
    // 4 still bring the offer.
    if (p->GetVarInt("FREE_BLESS_COUNT") >= pVip->cellToInt32(dwVip, "freebless") &&
        p->GetVarInt("PAY_BLESS_COUT") >= pVip->cellToInt32(dwVip, "paybless")) {
        return false;
    }
    CMsgBoxPage* pBox = pTable->GetMsgBoxPage();
    if (!pBox) {
        return false;
    }
    pBox->Open(180474u, 0u, 0u, 0u, EMSG_YESNO, &CRoleSkillPage::SkillOrdinaryTopUpMoneyNew,
               &CRoleSkillPage::CancelSkillOrdinaryTopUpMoneyNew, 30136u, 30137u, 30140u, false, false);
    pBox->SetParentDlg(this);
    // Closing the box counts as a refusal, so the skill page comes back either way.
    pBox->SetCloseEvent(&CRoleSkillPage::CancelSkillOrdinaryTopUpMoneyNew);
    return true;
}

// Opens the page for buying missing critters and returns true, or returns false when the player,
// the page or its fee rule is missing or the VIP level is below the rule's canviplevel. The caller
// then shows a notice instead.
bool CRoleSkillPage::MaterialsOffer(const _SKILL_ATTRIBUTE_& s)
{
    CPlayer* p = Main();
    CInterface* pTable = Table();
    CGoldSupplementaryMaterialshPage* pBuy = pTable ? pTable->GetGoldSupplementaryMaterialshPage() : nullptr;
    if (!p || !pBuy) {
        return false;
    }
    // Filled before the lookup below, which reads the map of fee rules.
    pBuy->ReadTables();
    const auto rule = pBuy->m_mapFeeFunction.find("PLA_ROLE_UPGRADE");
    if (rule == pBuy->m_mapFeeFunction.end() || static_cast<int>(p->GetVipLevel()) < rule->second.canviplevel) {
        return false;
    }
    std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> list;
    CGoldSupplementaryMaterialshPage::MATERIALRELATED m;
    m.strOrigName = "molijinghua";
    m.nHave = static_cast<int>(p->GetCritters());
    m.nNeed = s.nCritters;
    // Only a shortfall is listed. The one caller comes here when critters are short, so the list
    // then holds this entry.
    if (m.nNeed > m.nHave) {
        list.push_back(m);
    }
    pBuy->Open("PLA_ROLE_UPGRADE", list, this);
    return true;
}

// Learns or raises the selected skill, or tells the player the first thing that stands in the way.
// States 1 and 4 send nothing. The checks end at the first failure, so one press gives one message
// or offer.
void CRoleSkillPage::OntouchStudyOrUpSkill()
{
    CPlayer* p = Main();
    if (!IsVisible() || !p || m_nSelected >= m_vCurSkill.size()) {
        return;
    }
    GameManager* gm = GameManager::GetInstance();
    const _SKILL_ATTRIBUTE_& s = m_vCurSkill[m_nSelected];
    if (s.nLevel >= s.nMaxLevel) {
        return;
    }
    // The gold cost is read but never checked; the server decides.
    if (s.nState == 2) {
        // Money comes before critters, so a player short of both hears about money first. The
        // level needs no check, as state 2 was given for reaching the unlock level.
        if (static_cast<uint32_t>(s.nMoney) > p->GetMoney()) {
            if (!BlessOffer()) {
                gm->TNotify(10452, "#00ccff", "", "");
            }
        } else if (static_cast<uint32_t>(s.nCritters) > p->GetCritters()) {
            gm->TNoastL(10453, 0x0000CCFF);
        } else {
            zConfigTable* pSkills = GetSkillTable();
            // The position is read from the table again and sent along with the skill ID; it is 0
            // without the table.
            const int nPos = pSkills ? pSkills->cellToInt32(static_cast<uint32_t>(s.nSkillID), "POS") : 0;
            p->StudyNewSkill(s.nSkillID, nPos);
        }
    } else if (s.nState == 3) {
        // Raising adds a check that learning lacks, the player level for the next skill level. It
        // comes first, so no money or material offer appears for a level the player can't have
        // yet.
        const int nLimit = LevelLimitOf(s, s.nLevel + 1);
        if (p->GetLevel() < nLimit) {
            char sz[256];
            vx::format::Format(sz, sizeof(sz), Text(10526), nLimit);
            gm->TNotify3(sz, "#00ccff");
        } else if (static_cast<uint32_t>(s.nMoney) > p->GetMoney()) {
            if (!BlessOffer()) {
                gm->TNotify(10455, "#00ccff", "", "");
            }
        } else if (static_cast<uint32_t>(s.nCritters) > p->GetCritters()) {
            if (!MaterialsOffer(s)) {
                gm->TNoastL(10456, 0x0000CCFF);
            }
        } else {
            p->UpgradeOldSkill(s.nSkillID);
        }
    }
}

// Acts on the study button alone, and only while the page is visible and the layout has that
// button.
void CRoleSkillPage::OnTouchBt(int nButton)
{
    if (IsVisible() && GetControl(static_cast<unsigned int>(nButton)) && nButton == static_cast<int>(kStudyButton)) {
        OntouchStudyOrUpSkill();
    }
}

// The yes answer of BlessOffer's box. Being static, it finds the page again through the interface
// table and does nothing if there is none.
void CRoleSkillPage::SkillOrdinaryTopUpMoneyNew(void*)
{
    CInterface* pTable = Table();
    if (CRoleSkillPage* pPage = pTable ? pTable->GetRoleSkillPage() : nullptr) {
        GameManager::GetInstance()->OpenQIFUPage(pPage);
    }
}

// The no answer and the close event of the same box: brings the skill page to the front again if
// it is still visible.
void CRoleSkillPage::CancelSkillOrdinaryTopUpMoneyNew(void*)
{
    CInterface* pTable = Table();
    CRoleSkillPage* pPage = pTable ? pTable->GetRoleSkillPage() : nullptr;
    if (pPage && pPage->IsVisible()) {
        pPage->BeginPopup();
    }
}

// ---- Frame ----

bool CRoleSkillPage::StageBlinks() const
{
    // True when the selected skill stands at the end of a stage and can still rise: levels 5, 10
    // and 15 blink. Level 0 is excluded by hand, since 0 % 5 is also 0.
    if (m_nSelected >= m_vCurSkill.size()) {
        return false;
    }
    const _SKILL_ATTRIBUTE_& s = m_vCurSkill[m_nSelected];
    vx::ui::Window* pButton = const_cast<CRoleSkillPage*>(this)->GetControl(kStudyButton);
    return pButton && pButton->IsVisible() && s.nState == 3 && s.nLevel != 0 && s.nLevel % 5 == 0;
}

// The text that takes the place of the next level's panel: one for skills not yet learnt, one for
// those at the top. 0 means none, which is the case for state 3, where the panel has its own
// texts.
int CRoleSkillPage::LevelPanelTextID() const
{
    if (m_nSelected >= m_vCurSkill.size()) {
        return 0;
    }
    const int nState = m_vCurSkill[m_nSelected].nState;
    return nState == 1 || nState == 2 ? 10355 : nState == 4 ? 11956 : 0;
}

// Draws from back to front: background, demonstration, controls, then skill list and details over
// them. Its tests cover the whole frame, so the methods it calls use m_pFont without testing it.
void CRoleSkillPage::Render()
{
    if (!IsVisible() || m_nSelected >= m_vCurSkill.size()) {
        return;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
        if (!m_pFont) {
            return;
        }
    }
    BackgroundRender();
    DrawBackGround();
    SkillDemoRender();
    DrawControl();
    SkillListRender();
    CurrentSkillInformation();
    DrawForeground();
}

// Uses m_nSelected as an index without a test because Render has checked it.
void CRoleSkillPage::BackgroundRender()
{
    hud::Halves(m_hTextures[0], m_hTextures[1]);
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wStaticNormal1, false, kWhite);
    vx::ui::Static::DrawImage(hud::Rect(this, 6000), m_wStaticNormal8, false, kWhite);
    vx::ui::Static::DrawImage(hud::Rect(this, 6001), m_wStaticNormal8, false, kWhite);
    vx::ui::Static::DrawImageEnd();
    skillpages::CurrencyBar(this, m_pFont);
    m_bar.Render(this, m_pFont);
    skillpages::LevelMarks(this, m_pFont, 6005, 6007, m_vCurSkill[m_nSelected].nState == 3);
}

// Only the first four skills have slots; the prompt answer may come from a later one.
void CRoleSkillPage::SkillListRender()
{
    // Added to the animation clocks of the slots as they are drawn, so a hint that isn't showing
    // stands still.
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    char sz[256];
    for (size_t i = 0; i < m_vCurSkill.size() && i < static_cast<size_t>(kSlots); ++i) {
        const _SKILL_ATTRIBUTE_& s = m_vCurSkill[i];
        const unsigned int k = static_cast<unsigned int>(i);
        const RECTF icon = hud::Rect(this, 4000u + k);
        hud::Icon(static_cast<unsigned int>(s.nImageSetID), static_cast<unsigned int>(s.nIconID), icon, kWhite,
                  s.nState == 1 || s.nState == 2);
        if (s.nState == 1) {
            float w = 0.0f, h = 0.0f;
            if (hud::IconSize(5, 0, &w, &h)) {
                // The lock is drawn at its own size around the slot's middle: a 20 wide lock in a
                // slot from 100 to 180 runs from 130 to 150.
                const float cx = (icon.left + icon.right) / 2.0f, cy = (icon.top + icon.bottom) / 2.0f;
                hud::Icon(5, 0, RECTF{cx - w / 2.0f, cx + w / 2.0f, cy - h / 2.0f, cy + h / 2.0f});
            }
        }
        if (m_bHint[i]) {
            m_hintAnims[i].dwCurTime += dwElapse;
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(icon.left + 15.0f, icon.top + 20.0f, m_hintAnims[i],
                                                             kWhite, 1.0f);
        }
        if (i == m_nSelected) {
            m_select.dwCurTime += dwElapse;
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(icon.left, icon.top, hud::Width(icon),
                                                             hud::Height(icon), m_select, kWhite);
        }
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Rect(this, 4006u + k), Text(s.nNameID), kBlack, 1.0f);
        const RECTF status = hud::Rect(this, 4012u + k);
        int nStage = 0, nStep = 0;
        StageOf(s.nLevel, nStage, nStep);
        sz[0] = '\0';
        uint32_t dwColour = kBrown;
        // Learnt skills show their stage and step, a learnable one a fixed text, a locked one the
        // level that unlocks it. The colour chosen here also decides below whether the text is
        // outlined.
        if (s.nState == 3 || s.nState == 4) {
            vx::format::Format(sz, sizeof(sz), Text(s.nState == 3 ? 11946 : 11947), nStage, nStep);
        } else if (s.nState == 2) {
            vx::format::Format(sz, sizeof(sz), Text(10083));
            dwColour = 0xFF398A19u;
        } else if (s.nState == 1) {
            vx::format::Format(sz, sizeof(sz), Text(10081), s.nUnlockLevel);
            dwColour = kRed;
        }
        if (sz[0]) {
            // The learnable and locked marks are outlined: their green and red stand on the light panel.
            if (dwColour == kBrown) {
                m_pFont->RenderText(status, sz, dwColour, 0.9f);
            } else {
                m_pFont->RenderText(status, sz, dwColour, kBlack, 1.0f, 0.9f);
            }
        }
        m_pFont->EndRenderText();
    }
}

// Draws what belongs to the selected skill: the stage blink, arrow or status text, star rating,
// description, button label and costs. The text batch is ended and begun again around the image
// batches, so each path must leave it ended before DemoSpinner.
void CRoleSkillPage::CurrentSkillInformation()
{
    CPlayer* p = Main();
    if (!p || m_nSelected >= m_vCurSkill.size()) {
        return;
    }
    const _SKILL_ATTRIBUTE_& s = m_vCurSkill[m_nSelected];
    // Drawn before the text batch begins; the frames reach 5 beyond the two panels.
    if (StageBlinks()) {
        const uint32_t dwColour = m_blink.Calculate(vx::time::GetCurTime());
        vx::ui::Static::DrawImageBegin(3);
        vx::ui::Static::DrawImage(hud::Grow(hud::Rect(this, 6000), 5.0f), m_wStaticNormal, false, dwColour);
        vx::ui::Static::DrawImage(hud::Grow(hud::Rect(this, 6001), 5.0f), m_wStaticNormal, false, dwColour);
        vx::ui::Static::DrawImageEnd();
    }
    m_pFont->BeginRenderText();
    if (s.nState == 3) {
        // Compares with the limit and costs ReadPlayerOrdinarySkill stored for the next level;
        // money, critters and player level must all suffice.
        const bool bAffordable = p->GetMoney() >= static_cast<uint32_t>(s.nMoney) &&
                                 p->GetCritters() >= static_cast<uint32_t>(s.nCritters) &&
                                 p->GetLevel() >= s.nNextLevelLimit;
        hud::Icon(16, 6, hud::Rect(this, 5002), kWhite, !bAffordable);
    } else if (const int nText = LevelPanelTextID()) {
        m_pFont->RenderText(hud::Rect(this, 6001), Text(nText), kWhite, 1.2f);
    }
    zConfigTable* pSkills = GetSkillTable();
    const int nStars = pSkills ? pSkills->cellToInt32(static_cast<uint32_t>(s.nSkillID), "HARDSTRAIGHTSTAR") : 0;
    if (nStars > 0) {
        m_pFont->RenderText(hud::Rect(this, 6002), Text(11949), 0xFFD47C25u, kBlack, 1.0f, 1.0f);
        const RECTF stars = hud::Rect(this, 6003);
        float w = 0.0f, h = 0.0f;
        hud::IconSize(0, 43, &w, &h);
        w *= 0.8f;
        h *= 0.8f;
        float x = stars.left;
        // At most 10 stars are drawn, each overlapping the one before by 1. With left 100 and
        // width 20, three stars start at 100, 119 and 138, and the closing text at 157.
        for (int i = 0; i < nStars && i < 10; ++i) {
            hud::Icon(0, 43, RECTF{x, x + w, stars.top, stars.top + h});
            x += w - 1.0f;
        }
        m_pFont->RenderText(x, stars.top, Text(11950), kWhite, 0.9f);
    }
    const char* pszDesc = Text(s.nDescID);
    if (pszDesc && *pszDesc) {
        const RECTF desc = hud::Rect(this, 6004);
        // The box must be drawn before the description that stands on it, so the text batch is
        // interrupted for it.
        m_pFont->EndRenderText();
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(desc, m_wStaticNormal7, false, 0x7FFFFFFFu);
        vx::ui::Static::DrawImageEnd();
        m_pFont->BeginRenderText();
        // From the box's upper edge down.
        const float fLine = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
        // The larger y is the upper edge, so the first line starts one scaled line height under
        // it: font size 20 and an edge at 200 give 182.
        m_pFont->RenderText(desc.left, desc.bottom - fLine, pszDesc, kWhite, 0.9f);
    }
    vx::ui::Window* pButton = GetControl(kStudyButton);
    if (pButton && pButton->IsVisible()) {
        // Uses the same multiple-of-5 test as StageBlinks: level 10 gets text 11955, level 11 gets
        // 11954, and a skill still to be learnt 11953.
        const int nLabel = s.nState == 2 ? 11953 : (s.nLevel != 0 && s.nLevel % 5 == 0 ? 11955 : 11954);
        m_pFont->RenderText(hud::Rect(pButton), Text(nLabel), kBlack, 1.1f);
    }
    // A locked skill and one at its top level have no price to show.
    if (s.nState == 2 || s.nState == 3) {
        m_pFont->RenderText(hud::Rect(this, 5004), Text(11948), kBlack, 1.0f);
        char sz[32];
        const struct {
            unsigned int nID;
            int nCost;
            uint32_t dwHave;
            unsigned int nIcon;
        } costs[2] = {{5005, s.nMoney, p->GetMoney(), 30}, {5006, s.nCritters, p->GetCritters(), 134}};
        for (const auto& c : costs) {
            const RECTF rc = hud::Rect(this, c.nID);
            std::snprintf(sz, sizeof(sz), "%d", c.nCost);
            const uint32_t dwColour = static_cast<uint32_t>(c.nCost) > c.dwHave ? kRed : kBrown;
            m_pFont->RenderText(rc.left, rc.top, sz, dwColour, 1.0f);
            // Measured so that the currency icon follows right after the number, however many
            // digits it has.
            const float tw = static_cast<float>(m_pFont->GetWidthFromString(sz));
            m_pFont->EndRenderText();
            hud::IconAt(0, c.nIcon, rc.left + tw, rc.top, 0.9f);
            m_pFont->BeginRenderText();
        }
        m_pFont->EndRenderText();
        const RECTF line = hud::Rect(this, 5003);
        const float w = hud::Width(line);
        // A rule that is solid in its middle half and half transparent at both ends: from 10 with
        // width 200 it is solid from 60 to 160.
        vx::graphics::RenderSolidQuad(line.left + w / 4.0f, line.top, w / 2.0f, 1.0f, kBlack);
        vx::graphics::RenderSolidQuad(line.left, line.top, w / 4.0f, 1.0f, 0x7F000000u);
        vx::graphics::RenderSolidQuad(line.left + w * 0.75f, line.top, w / 4.0f, 1.0f, 0x7F000000u);
    } else {
        m_pFont->EndRenderText();
    }
    DemoSpinner();
}

// ---- Touches ----

bool CRoleSkillPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // The page follows one finger: a touch TakeTouch refuses reaches the base dialog but picks no
    // skill.
    if (!pTouch || !loginui::TakeTouch(m_nTouchID, pTouch->getID())) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_bar.TouchBegan(this, pt.x, pt.y)) {
        return bResult;
    }
    for (size_t i = 0; i < m_vCurSkill.size() && i < static_cast<size_t>(kSlots); ++i) {
        // The slot already selected is passed over, so tapping it doesn't restart the
        // demonstration. The touch only marks the slot; TouchEnded makes the selection.
        if (i != m_nSelected && In(this, 4000u + static_cast<unsigned int>(i), pt.x, pt.y)) {
            PlayUiSoundEffect(3);
            m_nPending = static_cast<int>(i);
            break;
        }
    }
    return bResult;
}

bool CRoleSkillPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_bar.TouchMoved(this, pt.x, pt.y);
    // Sliding off the slot drops the choice for good; sliding back doesn't bring it back.
    if (m_nPending >= 0 && !In(this, 4000u + static_cast<unsigned int>(m_nPending), pt.x, pt.y)) {
        m_nPending = -1;
    }
    return bResult;
}

bool CRoleSkillPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Released before the scroll bar gets its say, so no way out keeps the finger.
    m_nTouchID = -1;
    if (m_bar.TouchEnded()) {
        return bResult;
    }
    if (m_nPending >= 0 && static_cast<size_t>(m_nPending) < m_vCurSkill.size()) {
        // Set first, because the button, texts and demonstration below all read the selection.
        m_nSelected = static_cast<unsigned int>(m_nPending);
        ShowStudyButton();
        const _SKILL_ATTRIBUTE_& s = m_vCurSkill[m_nSelected];
        AnalysisText(s.nAttributeID, s.nSkillID);
        NextGradeText(s.nNextAttributeID, s.nSkillID);
        DetectionCurPagePrompt();
        RestartDemo();
    }
    m_nPending = -1;
    return bResult;
}

// ---- Demonstration ----

int CRoleSkillPage::DemoCell(const char* pszColumn) const
{
    // A cell of the selected skill's row, or 0 without the table or a valid selection, so callers
    // need no tests of their own.
    zConfigTable* pSkills = GetSkillTable();
    if (!pSkills || m_nSelected >= m_vCurSkill.size()) {
        return 0;
    }
    return pSkills->cellToInt32(static_cast<uint32_t>(m_vCurSkill[m_nSelected].nSkillID), pszColumn);
}

float CRoleSkillPage::DemoCellFloat(const char* pszColumn) const
{
    zConfigTable* pSkills = GetSkillTable();
    if (!pSkills || m_nSelected >= m_vCurSkill.size()) {
        return 0.0f;
    }
    return static_cast<float>(NumberCell(pSkills, m_vCurSkill[m_nSelected].nSkillID, pszColumn));
}

// Makes the existing monster over into the one the selected skill asks for, or the default when
// DEMOMONSTERID is 0. A missing row is only logged and the demonstration goes on.
void CRoleSkillPage::BuildDemoMonster()
{
    if (!m_pDemoMonster) {
        return;
    }
    const int nMonster = DemoCell("DEMOMONSTERID");
    if (!m_pDemoMonster->CreateByID(nMonster != 0 ? nMonster : kDemoDefaultMonster, true, false)) {
        vx::console::OutputEx(11, "skill demo: no monster row %d\n", nMonster != 0 ? nMonster : kDemoDefaultMonster);
    }
    m_pDemoMonster->SetID(1);
}

// Builds the demonstration in the game manager's page scene 0: a camera, a copy of the main
// player's model and occupation, and a monster. Without a player or scene nothing is built, and
// the other demonstration methods then return at their first test.
void CRoleSkillPage::SetupDemo()
{
    TearDownDemo();
    CPlayer* pMain = Main();
    CScene* pScene = GameManager::GetInstance()->GetPageScene(0);
    if (!pMain || !pScene) {
        return;
    }
    const float fW = static_cast<float>(vx::graphics::GetWindowWidth());
    const float fH = static_cast<float>(vx::graphics::GetWindowHeight());
    // The 1.5 stands in for the aspect ratio when the window height is 0.
    m_pDemoCamera = new CMainCamera(54.43f, fH > 0.0f ? fW / fH : 1.5f, 1.0f, 300.0f);
    m_pDemoCamera->SetPosition(0.0f, 0.0f, 4.0f);
    m_pDemoCamera->SetLookAt(0.0f, 0.0f, 0.0f);
    m_pDemoScene = pScene;
    // Clears what the shared page scene still holds, so that it doesn't appear in the
    // demonstration.
    if (pScene->GetObjectNum() > 0) {
        pScene->DeleteAllChildObject(nullptr);
    }
    m_pDemoPlayer = new CPlayer();
    m_pDemoMonster = new CMonster();
    BuildDemoMonster();
    pScene->AddObject(m_pDemoPlayer);
    pScene->AddObject(m_pDemoMonster);
    m_pDemoPlayer->SetModelID(pMain->GetModelID());
    m_pDemoPlayer->GetPlayerProperty().occ = pMain->GetPlayerProperty().occ;
}

void CRoleSkillPage::TearDownDemo()
{
    // The game manager may have freed or replaced its page scenes already (at
    // shutdown, or a resource reload); only a scene it still holds is touched.
    const bool bAlive = m_pDemoScene && g_pManager && g_pManager->GetPageScene(0) == m_pDemoScene;
    if (bAlive && m_pDemoScene->GetObjectNum() > 0) {
        m_pDemoScene->DeleteAllChildObject(nullptr);
    }
    // The actors were handed to the scene, so their pointers are just dropped here; the camera is
    // the page's own and is deleted. With the pointers null, a second call does no harm.
    m_pDemoScene = nullptr;
    m_pDemoPlayer = nullptr;
    m_pDemoMonster = nullptr;
    delete m_pDemoCamera;
    m_pDemoCamera = nullptr;
    m_bDemoStart = false;
    m_bDemoRunning = false;
}

// Starts the demonstration over for a newly selected skill. It readies the monster and sets the
// flags; the player is reset and uses the skill in the next SkillDemoRender.
void CRoleSkillPage::RestartDemo()
{
    if (!m_pDemoScene || !m_pDemoMonster) {
        return;
    }
    BuildDemoMonster();
    m_pDemoMonster->SetPosXYZ(DemoCellFloat("MONSTERDEMOX"), -1.0f, 0.0f);
    m_pDemoMonster->SetFloating(false);
    m_pDemoMonster->SetDirAngle(-90.0f);
    m_fDemoSpin = 0.0f;
    m_bDemoStart = true;
    m_bDemoRunning = true;
    m_dwDemoWait = static_cast<uint32_t>(DemoCell("WAITTIME"));
}

// Turns an icon over the demonstration between two runs, and after kDemoSpinMillis starts the next
// run. It draws after SkillDemoRender, so that run begins in the following frame.
void CRoleSkillPage::DemoSpinner()
{
    if (!m_pDemoScene || m_bDemoRunning) {
        return;
    }
    m_fDemoSpin += static_cast<float>(vx::time::GetTimeElapse()) * 0.3f;
    const RECTF rc = hud::Rect(this, 5001);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(5, false);
    pUI->DrawIconRotation(rc.left, rc.top, hud::Width(rc), hud::Height(rc), kWhite, 43, m_fDemoSpin);
    pUI->DrawIconEnd();
    // Initialize leaves m_dwDemoEnd at 0, so the first run starts as soon as the clock itself is
    // past kDemoSpinMillis.
    if (vx::time::GetCurTime() - m_dwDemoEnd > kDemoSpinMillis) {
        m_fDemoSpin = 0.0f;
        m_dwDemoEnd = 0;
        m_bDemoStart = true;
        m_bDemoRunning = true;
        m_dwDemoWait = static_cast<uint32_t>(DemoCell("WAITTIME"));
    }
}

// Advances and draws the demonstration. A run has two steps: the frame with m_bDemoStart set
// resets both actors and uses the skill, and later frames wait for its end. The scene is updated
// and drawn between runs too.
void CRoleSkillPage::SkillDemoRender()
{
    if (!m_pDemoScene || !m_pDemoCamera || !m_pDemoPlayer || !m_pDemoMonster) {
        return;
    }
    // The manager has replaced its scene, so the stored actors can't be used. After the teardown
    // the demonstration stays off until Initialize builds it again.
    if (GameManager::GetInstance()->GetPageScene(0) != m_pDemoScene) {
        TearDownDemo();
        return;
    }
    // Set for the demonstration alone and cleared at the end; the early returns lie above it, so
    // none leaves it on.
    g_renderForPage = true;
    const uint32_t dwNow = vx::time::GetCurTime();
    if (m_bDemoRunning && Main() && m_nSelected < m_vCurSkill.size()) {
        if (m_bDemoStart) {
            // Monsters summoned in the run before would otherwise stand in the new one.
            if (m_pDemoScene->IsThereSummonMonster()) {
                m_pDemoScene->KillZhaoHuanMonster();
            }
            CPlayer* p = m_pDemoPlayer;
            p->StopSkill();
            p->SetFloating(false);
            p->DelAllEffect();
            skilldemo::ResetActor(p, DemoCellFloat("PLAYERDEMEX"), 10, 90.0f, true);
            p->UseSkill(m_vCurSkill[m_nSelected].nSkillID);
            m_dwDemoStartTime = dwNow;
            skilldemo::ResetActor(m_pDemoMonster, DemoCellFloat("MONSTERDEMOX"), 100, -90.0f, true);
            // Cleared so that the skill is used once per run and the next frames go to the waiting
            // branch.
            m_bDemoStart = false;
        } else if (!m_pDemoPlayer->IsSkillRunning() && dwNow - m_dwDemoStartTime > m_dwDemoWait) {
            // Reached when the skill has stopped and WAITTIME has passed: with 3000, a skill over
            // after 1200 ms still holds the scene until 3000 ms. DemoSpinner takes over from
            // m_dwDemoEnd.
            m_dwDemoWait = 0;
            m_fDemoSpin = 0.0f;
            m_bDemoRunning = false;
            m_dwDemoEnd = dwNow;
        }
    }
    skilldemo::UpdateAndDraw(m_pDemoScene, m_pDemoCamera, m_demoFrustum, hud::Rect(this, 5000));
    g_renderForPage = false;
}
