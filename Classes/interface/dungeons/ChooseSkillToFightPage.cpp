// The skill choice page. Sections: set-up and rows, description templates,
// drawing, touches and buttons.
#include "interface/dungeons/ChooseSkillToFightPage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/framework/FlingScroll.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Shows the player's skills of one occupation as a scrolling list beside four slots, and lets a
// learnt skill be put into a free slot. Opening copies the slots from the master test page,
// rebuilds the rows from the skill table and the player's learnt skills, then resets the view to
// row 0; that order matters because the reset reads the rows. Touches change the selection and the
// scroll offset, drawing advances the glide and clamps that offset, and button input edits the
// copied slots. The copies go back to the master test page only through button 2001. m_szText is
// scratch space shared by the text methods.
constexpr int kMaxLevel = 50;

CPlayer* Main()
{
    return gm::GetMainPlayer();
}

CMasterTestPage* Master() { return pages::Get(&CInterface::GetMasterTestPage); }

// A cost-table column of the cost kind ("%d_money" and its kin).
int CostCell(int nRow, int nKind, const char* pszPattern)
{
    // The row number is a skill level in the callers here: row 1 for a skill not yet learnt, level
    // + 1 for the next upgrade. A missing table reads as 0, so a cost or level limit then looks
    // like none at all.
    zConfigTable* t = GetSkillUpGradeCostTable();
    if (!t) {
        return 0;
    }
    char szCol[48];
    // The kind picks the column: kind 2 with "%d_money" reads column "2_money".
    vx::format::Format(szCol, sizeof(szCol), pszPattern, nKind);
    return t->cellToInt32(static_cast<uint32_t>(nRow), szCol);
}

// Skill-table keys in numeric order.
std::vector<uint32_t> SkillKeys(zConfigTable* t)
{
    std::vector<uint32_t> keys;
    for (const auto& row : t->rows()) {
        char* pEnd = nullptr;
        const unsigned long n = std::strtoul(row.first.c_str(), &pEnd, 10);
        // Keeps a key only when the whole string is a number: "120" passes, while "120a" and an
        // empty key are dropped.
        if (pEnd != row.first.c_str() && *pEnd == '\0') {
            keys.push_back(static_cast<uint32_t>(n));
        }
    }
    // Refresh takes the first match for each position, so this order makes the lowest skill id win
    // when two skills share one.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

// ------------------------------------------------------------ set-up and rows

bool CChooseSkillToFightPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // Hidden here until the number of rows is known; Init shows it when the rows do not all fit.
    if (vx::ui::Window* w = GetControl(1004)) {
        w->ShowWindow(false);
        w->Enable(false);
    }
    if (vx::ui::Window* w = GetControl(4007)) {
        w->SetCanBeActive(false);
    }
    for (unsigned int nID : {3000u, 3010u, 3011u, 3001u, 3004u, 3005u, 3006u}) {
        hud::SetText(GetControl(nID), "");
    }
    // The row template is stored relative to the list's corner because the rows are drawn inside
    // the clipped list. The tap test in TouchEnded works with touch positions and therefore takes
    // control 4001 again, unshifted.
    const RECTF rcList = hud::Rect(this, 4000);
    m_rcRow = hud::Moved(hud::Rect(this, 4001), -rcList.left, -rcList.top);
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    m_levelAnim.dwAnimID = 40;
    m_levelAnim.dwCurTime = 0;
    m_levelAnim.dwTimes = 0;
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_vRows.reserve(8);
    return bLoaded;
}

// Does nothing without a main player. Refresh has to run before Init, since Init describes row 0
// of the freshly built list.
void CChooseSkillToFightPage::Open(bool bTrial)
{
    if (!Main()) {
        return;
    }
    m_bTrial = bTrial;
    if (CMasterTestPage* pMaster = Master()) {
        for (int i = 0; i < 4; ++i) {
            // The master test page counts its slots from 1, this page from 0. The values are
            // copied, so edits stay on this page until button 2001 hands them over, and leaving
            // through button 2000 drops them.
            const CMasterTestPage::tagChosenSkill* c = pMaster->GetSkillByIndex(i + 1);
            m_slot[i] = c ? tagSlot{c->bFree, c->nSkillID, c->nImageSet, c->nIcon} : tagSlot();
        }
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    Refresh();
    Init();
    PlayUiSoundEffect(1);
    BeginPopup();
}

// Ends the popup only while this page is the current one. HandleInput starts the master test
// page's popup before it closes this page, and an unconditional end could take down that new popup
// instead.
void CChooseSkillToFightPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

// Splits a level into a grade of five steps, with the fifth step still belonging to the lower
// grade. Level 5 gives grade 1 step 5, level 6 gives grade 2 step 1, level 50 gives grade 10 step
// 5. Level 0 or below gives grade 1 step 0.
void CChooseSkillToFightPage::GradeOf(int nLevel, int* pGrade, int* pStep)
{
    if (nLevel <= 0) {
        *pGrade = 1;
        *pStep = 0;
    } else if (nLevel % 5 == 0) {
        *pGrade = nLevel / 5;
        *pStep = 5;
    } else {
        *pGrade = nLevel / 5 + 1;
        *pStep = nLevel % 5;
    }
}

void CChooseSkillToFightPage::SetGradeText(int nLevel)
{
    int g = 0, s = 0;
    GradeOf(nLevel, &g, &s);
    FormatCut(m_szText, sizeof(m_szText), hud::Text(40049), g, s);
    hud::SetText(GetControl(3011), m_szText);
}

// Builds one row per list position in three passes: count the occupation's skills that have a
// position, fill each position from the table, then overlay what the player has learnt. The state
// ends as 1 for locked, 2 for open but not learnt, 3 for learnt. Without a player or a skill table
// the list stays empty, and ValidRow stops the other methods.
void CChooseSkillToFightPage::Refresh()
{
    m_vRows.clear();
    CPlayer* p = Main();
    zConfigTable* t = GetSkillTable();
    if (!p || !t) {
        return;
    }
    const int nOcc = static_cast<int>(p->GetOcupation());
    const std::vector<uint32_t> keys = SkillKeys(t);
    auto fits = [&](uint32_t k) {
        return t->cellToInt32(k, "OCC") == nOcc && t->cellToInt32(k, "SKILLTYPE") == 0;
    };
    int n = 0;
    for (uint32_t k : keys) {
        // Only skills with a non-zero position count, so n is both the number of rows and the
        // highest position looked up below.
        n += fits(k) && t->cellToInt32(k, "POS") != 0 ? 1 : 0;
    }
    for (int pos = 1; pos <= n; ++pos) {
        _SKILL_ATTRIBUTE_ r;
        for (uint32_t k : keys) {
            if (t->cellToInt32(k, "POS") != pos || !fits(k)) {
                continue;
            }
            r.skillId = static_cast<int32_t>(k);
            r.SKILLNAME = t->cellToInt32(k, "SKILLNAME");
            r.ATTRIBUTR = t->cellToInt32(k, "ATTRIBUTR");
            r.ATTRIBUTR_NEXT = t->cellToInt32(k, "ATTRIBUTR_NEXT");
            r.SKILLDESC = t->cellToInt32(k, "SKILLDESC");
            r.CONSUMETYPR = t->cellToInt32(k, "CONSUMETYPR");
            r.SKILLTYPE = t->cellToInt32(k, "SKILLTYPE");
            r.SKILLNORMALICON = t->cellToInt32(k, "SKILLNORMALICON");
            r.IMAGESETID = t->cellToInt32(k, "IMAGESETID");
            r.PROMOTIONLEARN = t->cellToInt32(k, "PROMOTIONLEARN") != 0;
            r.UNLOCKLEV = t->cellToInt32(k, "UNLOCKLEV");
            // Locked if the player is below the unlock level, or if the skill needs a promotion
            // and the player's value for it is 0. Locked rows get no cost.
            if (p->GetLevel() < r.UNLOCKLEV || (r.PROMOTIONLEARN && p->GetProQuealif() == 0)) {
                r.state = 1;
            } else {
                r.state = 2;
                // Learning is priced from row 1, the same row an upgrade from level 0 to 1 would
                // use.
                r.money = CostCell(1, r.CONSUMETYPR, "%d_money");
                r.critters = CostCell(1, r.CONSUMETYPR, "%d_critters");
            }
            break;
        }
        // Pushed even when no skill has this position, so that the row index stays position - 1.
        m_vRows.push_back(r);
    }
    if (!m_vRows.empty()) {
        // Runs after the table pass and overrides it: a learnt skill becomes state 3 even if the
        // checks above marked it locked. Its cost is read again for the next level, so a skill at
        // level 7 shows the cost in row 8. Zero ids in the map are ignored.
        for (const auto& learnt : p->GetSkillMap()) {
            for (_SKILL_ATTRIBUTE_& r : m_vRows) {
                if (learnt.first != 0 && r.skillId == learnt.first) {
                    r.state = 3;
                    r.level = learnt.second;
                    r.money = CostCell(r.level + 1, r.CONSUMETYPR, "%d_money");
                    r.critters = CostCell(r.level + 1, r.CONSUMETYPR, "%d_critters");
                }
            }
        }
    }
    // The selection may still be the one from the last time the page was open, hence the range
    // check. Init moves it to row 0 afterwards and the grade text is written again.
    SetGradeText(ValidRow() ? m_vRows[static_cast<size_t>(m_nSelected)].level : 0);
}

// Drops any drag or glide in progress, selects row 0 and writes its texts. It expects Refresh to
// have filled the rows; with none it only resets the state and looks up the styles.
void CChooseSkillToFightPage::Init()
{
    m_fOffset = 0.0f;
    m_fSpeed = 0.0f;
    m_nInertia = 0;
    m_bDrag = false;
    m_nSelected = 0;
    if (!m_vRows.empty()) {
        const _SKILL_ATTRIBUTE_& r = m_vRows[0];
        AnalysisText(r.ATTRIBUTR, r.skillId);
        // Integer division groups the levels in fives: level 45 gives 44 / 5 = 8 and passes,
        // levels 46 to 50 give 9 and do not.
        if (r.state == 3 && (r.level - 1) / 5 != 9) {
            NextGradeText(r.ATTRIBUTR_NEXT, r.skillId);
        } else {
            hud::SetText(GetControl(1001), "");
        }
    }
    // Starts fully opaque, so the slot hint does not fade in for the first row; SelectRow restarts
    // the fade from 0.
    m_nHintAlpha = 255;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wStatic6);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wSelect3);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal2", m_wStatic2);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal3", m_wStatic3);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal4", m_wStatic4);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScroll);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    const int nRows = static_cast<int>(m_vRows.size());
    if (vx::ui::Window* w = GetControl(1003)) {
        w->ShowWindow(nRows <= kVisibleRows);
    }
    if (vx::ui::Window* w = GetControl(1004)) {
        w->ShowWindow(nRows > kVisibleRows);
    }
}

float CChooseSkillToFightPage::MaxOffset() const
{
    // The height of all rows less the height of the visible ones, so at the far end the last row
    // sits at the list's edge. It is 0 when the rows fit, which pins the list in place.
    return std::max(0.0f, kRowStep * static_cast<float>(m_vRows.size()) - kRowStep * kVisibleRows);
}

// ------------------------------------------------------------ description templates

std::string CChooseSkillToFightPage::FillTemplate(const char* pszTemplate, const _SKILL_ATTRIBUTE_& row, int nLevel,
                                                  int nRow, bool bNext) const
{
    // Copies the text and replaces each part between two dollar signs with a number. The fields
    // inside are split at the at sign: a column, then a kind letter or a divisor, then an optional
    // multiplier. A placeholder that cannot be worked out, for lack of a table or a field,
    // vanishes from the result and the text around it stays.
    std::string out;
    if (!pszTemplate) {
        return out;
    }
    const std::string text = pszTemplate;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('$', at);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('$', open + 1);
        // A dollar sign without a partner is ordinary text, so the rest is copied as it stands,
        // sign included.
        if (close == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, open - at);
        // Moved past the placeholder before any of the continues below; otherwise a skipped
        // placeholder would be found again forever.
        at = close + 1;
        // Fields: column, kind or divisor, optional multiplier.
        std::string fields[3];
        int nFields = 0;
        size_t from = open + 1;
        while (nFields < 3) {
            const size_t bar = text.find('@', from);
            // A separator beyond the closing sign belongs to later text, so the field ends at the
            // closing sign instead.
            const size_t end = bar == std::string::npos || bar > close ? close : bar;
            fields[nFields++] = text.substr(from, end - from);
            if (end == close) {
                break;
            }
            from = end + 1;
        }
        if (nFields < 2) {
            continue;
        }
        const std::string& col = fields[0];
        const std::string& kind = fields[1];
        char szNum[64] = {};
        if (kind == "A") {
            double v = 0.0;
            // For a non-zero skill type the column in the template is ignored: the value comes
            // from the skill's own column, at the row of the given level. Type 0 reads the named
            // column of the skill table, which does not depend on the level.
            if (row.SKILLTYPE != 0) {
                zConfigTable* t = GetAngerContinuousTimeTable();
                if (!t) {
                    continue;
                }
                char szCol[48];
                vx::format::Format(szCol, sizeof(szCol), "%d_CONTINUOUSTIME", row.skillId);
                v = t->cellToFloat(static_cast<uint32_t>(nLevel), szCol);
            } else {
                zConfigTable* t = GetSkillTable();
                if (!t) {
                    continue;
                }
                v = t->cellToFloat(static_cast<uint32_t>(row.skillId), col.c_str());
            }
            // The table holds thousandths: 12500 is shown as 12.5%.
            std::snprintf(szNum, sizeof(szNum), "%.1f%%", v / 1000.0);
        } else if (kind == "B") {
            zConfigTable* t = GetSkillUpGradeCostTable();
            if (!t) {
                continue;
            }
            std::snprintf(szNum, sizeof(szNum), "%d", t->cellToInt32(static_cast<uint32_t>(nRow), col.c_str()));
        } else if (kind == "C") {
            // Makes sense only in the text for the next level, so elsewhere the placeholder is
            // dropped. It shows the level limit found in the row after the skill's current level.
            if (!bNext || !GetSkillUpGradeCostTable() || !GetSkillTable()) {
                continue;
            }
            const int nKind = GetSkillTable()->cellToInt32(static_cast<uint32_t>(row.skillId), "CONSUMETYPR");
            std::snprintf(szNum, sizeof(szNum), "%d", CostCell(row.level + 1, nKind, "%d_levellimit"));
        } else {
            zConfigTable* t = GetSkillUpGradeParamTable();
            // Any other kind is read as a divisor. Text that is not a number gives 0 and is
            // skipped below, which also avoids a division by zero.
            const int nDivisor = std::atoi(kind.c_str());
            if (!t || nDivisor == 0) {
                continue;
            }
            double v = t->cellToFloat(static_cast<uint32_t>(nRow), col.c_str());
            // The length of the column name decides the scale: 11 characters or more means the
            // cell is a fraction. A cell of 0.25 with divisor 1 then gives 25%, while under a
            // shorter name a cell of 50 with divisor 2 and multiplier 3 gives 75%.
            if (col.size() >= 11) {
                v *= 100.0;
            }
            v /= nDivisor;
            if (nFields == 3) {
                v *= std::atof(fields[2].c_str());
            }
            std::snprintf(szNum, sizeof(szNum), "%.0f%%", v);
        }
        out += szNum;
    }
    return out;
}

// Describes the selected row, not the skill passed in, so m_nSelected has to be set before the
// call.
void CChooseSkillToFightPage::AnalysisText(int nTextID, int nSkillID)
{
    if (!ValidRow()) {
        return;
    }
    const _SKILL_ATTRIBUTE_& r = m_vRows[static_cast<size_t>(m_nSelected)];
    (void)nSkillID;
    // An unlearnt skill has no level row of its own yet, so it is described with the values of row
    // 1.
    const int nRow = r.state == 1 || r.state == 2 ? 1 : r.level;
    const std::string s = FillTemplate(hud::Text(nTextID), r, r.level, nRow, false);
    gm::CutUtf8(s.c_str(), m_szText, sizeof(m_szText));
    hud::SetText(GetControl(3000), m_szText);
    SetGradeText(r.level);
}

// Like AnalysisText it works on the selected row, but fills the template for level + 1 and then
// has SetSkillText write the requirement line. At the top level there is no next row, so both
// texts are blanked.
void CChooseSkillToFightPage::NextGradeText(int nTextID, int nSkillID)
{
    if (!ValidRow()) {
        return;
    }
    (void)nSkillID;
    const _SKILL_ATTRIBUTE_& r = m_vRows[static_cast<size_t>(m_nSelected)];
    if (r.level >= kMaxLevel) {
        hud::SetText(GetControl(1001), "");
        hud::SetText(GetControl(3010), "");
        return;
    }
    const std::string s = FillTemplate(hud::Text(nTextID), r, r.level + 1, r.level + 1, true);
    gm::CutUtf8(s.c_str(), m_szText, sizeof(m_szText));
    hud::SetText(GetControl(1001), m_szText);
    SetSkillText();
}

void CChooseSkillToFightPage::SetSkillText()
{
    CPlayer* p = Main();
    zConfigTable* pSkills = GetSkillTable();
    if (!ValidRow() || !p || !pSkills) {
        return;
    }
    const _SKILL_ATTRIBUTE_& r = m_vRows[static_cast<size_t>(m_nSelected)];
    vx::ui::Window* w = GetControl(3010);
    if (r.level >= kMaxLevel) {
        hud::SetText(w, "");
        return;
    }
    const int nKind = pSkills->cellToInt32(static_cast<uint32_t>(r.skillId), "CONSUMETYPR");
    const int nRequired = CostCell(r.level + 1, nKind, "%d_levellimit");
    int g = 0, s = 0;
    GradeOf(r.level + 1, &g, &s);
    // The next level picks the text: from level 4 the next is 5, which completes a grade and uses
    // 40056 with grade 1 step 5; from level 7 the next is 8, which uses 40048 with grade 2 step 3.
    FormatCut(m_szText, sizeof(m_szText), hud::Text((r.level + 1) % 5 == 0 ? 40056 : 40048), g, s, nRequired);
    hud::SetText(w, m_szText);
    if (w) {
        // The colour changes when the player's level is below the one the next skill level
        // requires.
        const uint32_t c = p->GetLevel() < nRequired ? 0xffff0000 : 0xffd47c25;
        w->SetTextColor(c, c, 0);
    }
}

void CChooseSkillToFightPage::TextInstall()
{
    if (ValidRow()) {
        for (unsigned int nID : {3004u, 3005u, 3006u}) {
            hud::SetText(GetControl(nID), "");
        }
    }
}

// ------------------------------------------------------------ drawing

void CChooseSkillToFightPage::SkillNewsOutput(int nFirstRow)
{
    CPlayer* p = Main();
    const int nRows = static_cast<int>(m_vRows.size());
    // Goes one row past the visible count, because a list stopped between two rows shows part of a
    // row at both ends. The lower bound guards against a negative first row.
    for (int i = std::max(nFirstRow, 0); i <= nFirstRow + kVisibleRows && i < nRows; ++i) {
        const _SKILL_ATTRIBUTE_& r = m_vRows[static_cast<size_t>(i)];
        // TouchEnded repeats this shift for its tap test; change both together or taps will land
        // on the wrong row.
        const RECTF rc = hud::Moved(m_rcRow, 0.0f, -static_cast<float>(i) * kRowStep + m_fOffset);
        hud::Frame(16, m_wStatic2, rc);
        // The selected row's frame goes under its texts: the frame is opaque.
        if (i == m_nSelected) {
            hud::Frame(16, m_wStatic3, rc);
        }
        const RECTF rcIcon = {rc.left + 15.0f, rc.left + 90.0f, rc.top + 10.0f, rc.top + 70.0f};
        if (r.state == 3) {
            hud::Icon(static_cast<unsigned int>(r.IMAGESETID), static_cast<unsigned int>(r.SKILLNORMALICON), rcIcon);
        } else {
            hud::Icon(5, r.state == 1 ? 20 : 0, rcIcon);
        }
        const float y = rc.top + (hud::Height(rc) - static_cast<float>(m_pFont->GetFontSize())) / 2.0f;
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcIcon.right + 8.0f, y, hud::Text(r.SKILLNAME), r.SKILLTYPE != 0 ? 0xfffc3b27 : 0xffd47c25,
                            1.0f);
        uint32_t dwColour = 0xff98120d;
        if (r.state == 3) {
            int g = 0, s = 0;
            GradeOf(r.level, &g, &s);
            FormatCut(m_szText, sizeof(m_szText), hud::Text(14229), g, s);
            dwColour = 0xff977c64;
        } else if (r.state == 2) {
            FormatCut(m_szText, sizeof(m_szText), hud::Text(10083));
            dwColour = 0xff398a19;
        } else {
            FormatCut(m_szText, sizeof(m_szText), hud::Text(10081), r.UNLOCKLEV);
        }
        // Measured at full size, so it is scaled by the same 0.9 used for drawing to keep the text
        // aligned to the right edge.
        const float w = m_pFont->GetWidthFromString(m_szText) * 0.9f;
        m_pFont->RenderText(rc.right - w - 10.0f, y, m_szText, dwColour, 0.9f);
        m_pFont->EndRenderText();
        bool bMark = r.state == 2;
        // A learnt skill is marked when the player's level meets the next level's limit and is
        // also above the skill's level. The top level is left out, since it has no next row to
        // read.
        if (r.state == 3 && r.level < kMaxLevel && p) {
            const int nNeed = CostCell(r.level + 1, r.CONSUMETYPR, "%d_levellimit");
            bMark = p->GetLevel() >= nNeed && p->GetLevel() > r.level;
        }
        if (bMark) {
            // The mark fills the box's corner from (right - 23, bottom - 28), over
            // the skill's icon only.
            hud::Icon(0, 191, RECTF{rcIcon.right - 23.0f, rcIcon.right, rcIcon.bottom - 28.0f, rcIcon.bottom});
        }
    }
}

// Draws the page and also moves it on: the hint fade, the level animation and the glide each
// advance here, so they stand still while the page is not drawn. The list is drawn last, after the
// offset has been clamped.
void CChooseSkillToFightPage::Render()
{
    CPlayer* p = Main();
    if (!IsVisible() || !ValidRow() || !m_pFont || !p) {
        return;
    }
    const _SKILL_ATTRIBUTE_& r = m_vRows[static_cast<size_t>(m_nSelected)];
    if (vx::ui::Window* w = GetControl(2001)) {
        w->ShowWindow(r.state != 1);
        w->Enable(r.state != 1);
        if (r.state != 1) {
            hud::SetText(w, hud::Text(180230));
        }
    }
    hud::SetText(GetControl(3001), "");
    TextInstall();
    if (r.state != 3) {
        hud::SetText(GetControl(3010), "");
    }
    DrawBackGround();
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1000));
    hud::Icon(0, 189, hud::Rect(this, 1005));
    hud::Icon(12, 4, hud::Rect(this, 1006));
    hud::Icon(13, 1, hud::Rect(this, 1002));
    hud::Frame(16, m_wStatic4, hud::Rect(this, 4002));
    for (unsigned int nID : {3002u, 3012u, 3013u}) {
        hud::Frame(0, m_wStatic8, hud::Rect(this, nID));
    }
    hud::Frame(0, m_wStatic6, hud::Rect(this, 3014));
    hud::Frame(0, m_wStatic1, hud::Grow(hud::Rect(this, 4000), 0.0f, 5.0f));
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 3014), hud::Text(r.SKILLDESC), 0xFFFFFFFF, 0xFF000000, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    const bool bHint = r.state == 3 && r.SKILLTYPE == 0;
    const uint32_t dwNow = vx::time::GetCurTime();
    for (int i = 0; i < 4; ++i) {
        const RECTF rc = hud::Rect(this, 4003 + static_cast<unsigned int>(i));
        hud::Icon(5, 16, rc);
        const tagSlot& s = m_slot[i];
        // Only a free slot with no skill shows its number; a slot that is not free shows its
        // stored icon whatever its skill id.
        if (s.bFree && s.nSkillID == -1) {
            FormatCut(m_szText, sizeof(m_szText), hud::Text(10267), i + 1);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rc, m_szText, 0xffb4ab92, 0xffb4ab92, 0xff794b24, 0xff794b24, 0xff000000, 1.0f, 0.8f);
            m_pFont->EndRenderText();
        } else {
            hud::Icon(static_cast<unsigned int>(s.nImageSet), static_cast<unsigned int>(s.nIcon), rc);
        }
        if (bHint && s.bFree) {
            hud::Icon(5, 17, rc, (static_cast<uint32_t>(m_nHintAlpha) << 24) | 0xFFFFFFu);
        }
    }
    // The signed difference keeps the test right when the millisecond counter wraps: with a due
    // time of 0xFFFFFFFF and a current time of 5 it is 6, so the step is due, where a plain
    // comparison would say no.
    if (bHint && static_cast<int32_t>(dwNow - m_dwHintStep) >= 0) {
        // From 0 the hint takes 16 steps to reach full strength; the cap keeps the value within
        // the one byte it is shifted into.
        m_nHintAlpha = std::min(m_nHintAlpha + 16, 255);
        m_dwHintStep = dwNow + static_cast<uint32_t>(0.8f * static_cast<float>(vx::time::GetTimeElapse()));
    }
    DrawControl();
    if (m_vRows.size() < 6) {
        hud::Frame(0, m_wScroll, hud::Rect(this, 1003));
    }
    if (r.state == 3 && (r.level - 1) / 5 != 9) {
        const RECTF rcMark = hud::Rect(this, 2002);
        // Level 0 also divides by 5, so it is excluded by name. A multiple of 5 ends a grade and
        // gets the pulsing frames and the animation; other levels get a plain mark.
        if (r.level > 0 && r.level % 5 == 0) {
            const uint32_t c = m_colorAnim.Calculate(dwNow);
            hud::Frame(3, m_wSelect3, hud::Grow(hud::Rect(this, 3012), 5.0f), c);
            hud::Frame(3, m_wSelect3, hud::Grow(hud::Rect(this, 3013), 5.0f), c);
            m_levelAnim.dwCurTime += vx::time::GetTimeElapse();
            vx::ui::Manager::GetInstance()->DrawSequenceAnim((rcMark.left + rcMark.right) / 2.0f - 27.65f,
                                                             (rcMark.top + rcMark.bottom) / 2.0f - 25.2f, m_levelAnim,
                                                             0xFFFFFFFF, 0.7f);
        } else if (r.level < kMaxLevel) {
            hud::Icon(8, 10, rcMark, 0xFFFFFFFF, true);
        }
    }
    DrawForeground();
    if (m_nInertia > 0) {
        --m_nInertia;
        // The factor falls from 89 to 0, so the glide slows evenly to a stop within 90 drawn
        // frames.
        m_fOffset += m_fSpeed * static_cast<float>(m_nInertia);
    }
    // TouchMoved does not limit the offset, so this is where a drag or glide past either end is
    // pulled back. It has to come before the first row is worked out from the offset below.
    m_fOffset = std::max(0.0f, std::min(m_fOffset, MaxOffset()));
    if (r.level > 49) {
        hud::SetText(GetControl(1001), "");
        hud::SetText(GetControl(3010), "");
    }
    vx::ui::Window* pNext = GetControl(1001);
    // SelectRow and Init blank control 1001 for a skill not yet learnt, which leaves room for this
    // message in its place.
    if (r.state != 3 && pNext && pNext->GetWindowText()[0] == '\0') {
        int nText = 10355;
        uint32_t dwColour = 0xff009900;
        if (r.level > 49) {
            // The checks run in order: first the level, then money and critters, then the
            // promotion. A shortage of either currency therefore decides the colour before the
            // promotion is looked at.
            nText = 10356;
        } else if (static_cast<int64_t>(p->GetMoney()) < r.money || static_cast<int64_t>(p->GetCritters()) < r.critters) {
            dwColour = 0xffff0000;
        } else if (r.PROMOTIONLEARN) {
            dwColour = p->GetProQuealif() != 0 ? 0xff009900 : 0xffff0000;
        }
        const RECTF rc = hud::Rect(this, 3013);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc, hud::Text(nText), dwColour, 1.0f);
        m_pFont->EndRenderText();
    }
    const RECTF rcList = hud::Rect(this, 4000);
    vx::graphics::BeginClipRectRender(&rcList, 25);
    // The offset divided by the row step, rounded down, is the first row that is still partly in
    // view.
    SkillNewsOutput(static_cast<int>(m_fOffset / kRowStep));
    vx::graphics::EndClipRectRender();
}

// ------------------------------------------------------------ touches and buttons

void CChooseSkillToFightPage::SelectRow(int nRow)
{
    // Set first, because the text methods below read the selected row. The caller must pass a
    // valid index.
    m_nSelected = nRow;
    const _SKILL_ATTRIBUTE_& r = m_vRows[static_cast<size_t>(nRow)];
    AnalysisText(r.ATTRIBUTR, r.skillId);
    if (r.state == 3 && r.level <= 48) {
        NextGradeText(r.ATTRIBUTR_NEXT, r.skillId);
    } else {
        hud::SetText(GetControl(1001), "");
    }
    if (r.state == 3) {
        // Restarts the fade, so picking a learnt skill makes the hint over the free slots appear
        // afresh.
        m_nHintAlpha = 0;
        m_dwHintStep = vx::time::GetCurTime() + static_cast<uint32_t>(0.8f * static_cast<float>(vx::time::GetTimeElapse()));
    }
}

bool CChooseSkillToFightPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (!hud::Inside(hud::Rect(this, 4000), pt.x, pt.y)) {
        return bResult;
    }
    // One finger at a time drives the list. A second one that lands on it is taken here, so it
    // cannot replace the stored start point.
    if (m_nTouchID != -1) {
        return true;
    }
    m_nTouchID = pTouch->getID();
    m_fBeganX = pt.x;
    m_fBeganY = pt.y;
    // Dragging is armed only when there is something to scroll; a shorter list still records the
    // touch for taps. Clearing the inertia lets a touch stop a glide.
    if (static_cast<int>(m_vRows.size()) > kVisibleRows) {
        m_bDrag = true;
        m_nInertia = 0;
        m_fSpeed = 0.0f;
        m_fLastY = pt.y;
        m_fStep = 0.0f;
    }
    return bResult;
}

bool CChooseSkillToFightPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID || !m_bDrag) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Keeps the latest movement only, which TouchEnded uses as the speed of the flick.
    m_fStep = pt.y - m_fLastY;
    m_fOffset += m_fStep;
    m_fLastY = pt.y;
    return bResult;
}

bool CChooseSkillToFightPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Released before any return below, or the list would refuse every later touch.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    // A finger that travelled far was dragging and selects nothing. It starts a glide only if its
    // last movement was more than one unit either way.
    if (loginui::MovedFar(m_fBeganX, m_fBeganY, pt.x, pt.y)) {
        if (static_cast<int>(m_vRows.size()) > kVisibleRows && m_bDrag && (m_fStep > 1.0f || m_fStep < -1.0f)) {
            m_nInertia = 90;
            // Render adds this speed times 89, 88 and so on to 0, a sum of 4005. A last movement
            // of 10 gives about 0.0123, which carries the list about 49 units in all unless it
            // meets an end.
            m_fSpeed = m_fStep * 4.0f / 8100.0f * 2.5f;
        }
        m_bDrag = false;
        return bResult;
    }
    m_bDrag = false;
    const RECTF rcTemplate = hud::Rect(this, 4001);
    for (int i = 0; i < static_cast<int>(m_vRows.size()); ++i) {
        const RECTF rc = hud::Moved(rcTemplate, 0.0f, -static_cast<float>(i) * kRowStep + m_fOffset);
        if (hud::Inside(rc, pt.x, pt.y)) {
            // Tapping the selected row again leaves its texts and the hint fade alone, but still
            // plays the sound.
            if (i != m_nSelected) {
                SelectRow(i);
            }
            PlayUiSoundEffect(8);
            break;
        }
    }
    return bResult;
}

void CChooseSkillToFightPage::HandleInput()
{
    if (!IsVisible() || !Main() || !ValidRow()) {
        return;
    }
    CMasterTestPage* pMaster = Master();
    // Both ways out use this. The master test page becomes the popup first and this page closes
    // after it, which relies on the check in Close.
    auto back = [&]() {
        if (pMaster) {
            pMaster->BeginPopup();
        }
        Close();
    };
    if (loginui::Clicked(GetControl(2000))) {
        back();
        return;
    }
    const _SKILL_ATTRIBUTE_& r = m_vRows[static_cast<size_t>(m_nSelected)];
    if (loginui::Clicked(GetControl(2001))) {
        PlayUiSoundEffect(27);
        if (r.state == 1) {
            return;
        }
        for (int i = 0; i < 4; ++i) {
            // Hands over only the free slots that hold a skill, with the index turned back to
            // counting from 1.
            if (pMaster && m_slot[i].bFree && m_slot[i].nSkillID != -1) {
                pMaster->SetCurSelectSkill(i + 1, m_slot[i].nSkillID, m_slot[i].nImageSet, m_slot[i].nIcon);
            }
        }
        back();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (!loginui::Clicked(GetControl(4003 + static_cast<unsigned int>(i)))) {
            continue;
        }
        // A skill can be placed only in a free slot, only once learnt to level 1 or more, and only
        // if its type is 0.
        if (!m_slot[i].bFree || r.level < 1 || r.SKILLTYPE != 0) {
            return;
        }
        // Takes the skill out of whichever slot holds it, so that it fills one slot at most. This
        // must come before the assignment below, which it would otherwise undo.
        for (tagSlot& s : m_slot) {
            if (s.nSkillID == r.skillId) {
                s.nSkillID = -1;
                s.nIcon = 0;
            }
        }
        m_slot[i].nSkillID = r.skillId;
        m_slot[i].nImageSet = r.IMAGESETID;
        m_slot[i].nIcon = r.SKILLNORMALICON;
        return;
    }
}
