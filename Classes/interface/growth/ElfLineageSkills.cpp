// Spirit lineage page: the skill map, the skill list (right panel 1), one
// skill's detail and upgrade view (right panel 2), the description texts and
// the learn, upgrade and slot requests (sub-ids 2, 12 and 7).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/growth/ElfLineageMainPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "scene/Spirit.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Five rows of 88 make the 440 that ElfSkillOverview subtracts as the visible height. Change both
// together.
constexpr float kRow = 88.0f;
constexpr uint32_t kSkillColour = 0xFFD47C25u;

using pages::Main;

// Calls f(name, count, hasCount) for each "@" entry of a "name:count" list,
// without allocating; the name is cut to the buffer.
template <class F>
void ForEachEntry(const char* pszText, F f)
{
    // Null is treated as an empty text. The list "money:500@a:2@b" gives three calls: ("money",
    // 500, true), ("a", 2, true) and ("b", 0, false). Empty entries, as in "a:1@@b:2", are
    // skipped.
    std::string_view rest(pszText ? pszText : "");
    while (!rest.empty()) {
        const size_t at = rest.find('@');
        const std::string_view entry = rest.substr(0, at);
        // The case without a further "@" is handled apart, since adding 1 to npos would wrap to 0
        // and start the same text again.
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
        if (entry.empty()) {
            continue;
        }
        const size_t colon = entry.find(':');
        char szName[64];
        const std::string_view name = entry.substr(0, colon);
        // A name is cut at 63 characters so that the terminator still fits.
        const size_t n = std::min(name.size(), sizeof(szName) - 1);
        std::memcpy(szName, name.data(), n);
        szName[n] = '\0';
        bool bCount = false;
        int nCount = 0;
        // A colon with nothing after it counts as having no count, so "a:" is reported with
        // hasCount false.
        if (colon != std::string_view::npos && colon + 1 < entry.size()) {
            char szCount[16];
            const std::string_view count = entry.substr(colon + 1);
            const size_t m = std::min(count.size(), sizeof(szCount) - 1);
            std::memcpy(szCount, count.data(), m);
            szCount[m] = '\0';
            nCount = std::atoi(szCount);
            bCount = true;
        }
        // The name lives in a buffer inside the loop, so a callback that wants to keep it must
        // copy the text.
        f(szName, nCount, bCount);
    }
}

// The line is drawn as two halves with mirrored colours, so that the lighter shade meets in the
// middle and both ends are dark.
void Separator(const RECTF& rc)
{
    const float w = hud::Width(rc) / 2.0f;
    const RECTF a{rc.left, rc.left + w, rc.top, rc.top + 1.0f};
    const RECTF b{rc.left + w, rc.right, rc.top, rc.top + 1.0f};
    vx::graphics::RenderSolidQuad(&a, 0xFF201913u, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du);
    vx::graphics::RenderSolidQuad(&b, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du, 0xFF201913u);
}

uint32_t QualityColour(int n)
{
    static const uint32_t k[5] = {0xFFD8CAB4u, 0xFF0096FFu, 0xFFE300E6u, 0xFFFF7800u, 0xFFFF0000u};
    // A quality outside 0 to 4 gets the colour of quality 0 instead of reading past the table.
    return n >= 0 && n <= 4 ? k[n] : 0xFFD8CAB4u;
}

// A missing table gives false, so the skill is then handled as an ordinary one by the drawing and
// touch code.
bool IsAnger(int nSkillID)
{
    const zConfigTable* t = GetSpiritSkillTable();
    return t && t->cellToInt32(static_cast<uint32_t>(nSkillID), "angerskills") == 1;
}

}  // namespace

// ---- Skill map ----

void CElfLineageMainPage::ReadElfSkillCsv()
{
    // The map's key order is the row order of the list. Key 1 holds the skill chosen by the
    // player's occupation and the learnable ones follow from key 2. The map is cleared before the
    // checks, so a missing table or player leaves an empty list and not an old one.
    m_mapSkill.clear();
    const zConfigTable* pBase = GetSpiritbaseTable();
    const zConfigTable* pSkill = GetSpiritSkillTable();
    CPlayer* p = Main();
    if (!pBase || !p) {
        return;
    }
    const uint32_t id = static_cast<uint32_t>(m_spirit.nSpiritID);
    auto fill = [pSkill](int nSkillID, int nLevel) {
        _ELFSKILL_ s;
        s.nSkillID = nSkillID;
        s.nLevel = nLevel;
        // With id 0 or without the table, the text and icon fields keep the defaults of
        // _ELFSKILL_.
        if (pSkill && nSkillID != 0) {
            const uint32_t k = static_cast<uint32_t>(nSkillID);
            s.nNameID = pSkill->cellToInt32(k, "nameid");
            s.nIconID = pSkill->cellToInt32(k, "iconid");
            s.nImageSetID = pSkill->cellToInt32(k, "imagesetid");
            s.nUnlockLevel = pSkill->cellToInt32(k, "unlocklevel");
            s.nIntroduce = pSkill->cellToInt32(k, "introduce");
            s.nDescribe = pSkill->cellToInt32(k, "describe");
        }
        return s;
    };
    int nOccSkill = 0;
    bool bFound = false;
    const int nOcc = static_cast<int>(p->GetPlayerProperty().occ);
    // The entries pair an occupation with a skill id, and the first match wins. For "1:301@2:302"
    // and occupation 2 the result is 302. An entry without a count is passed over.
    ForEachEntry(pBase->cell(id, "SHIFTSKILLID"), [&](const char* pszOcc, int nSkill, bool bCount) {
        if (!bFound && bCount && std::atoi(pszOcc) == nOcc) {
            nOccSkill = nSkill;
            bFound = true;
        }
    });
    // Key 1 is written even when no entry matched, so the first row stays reserved and the drawing
    // and touch code can rely on the key.
    m_mapSkill[1] = nOccSkill != 0 ? fill(nOccSkill, m_spirit.nSpecialSkillLevel) : _ELFSKILL_{};
    CSpirit* r = Record();
    std::string_view rest(pBase->cell(id, "SKILLCANLEARN"));
    // i also counts entries that are skipped below, so the keys can have gaps while the order
    // holds. If "11@11@12" has the second entry dropped as a duplicate, the keys are 2 and 4. Code
    // that needs a row number must therefore count entries and not use the key.
    for (int i = 0; !rest.empty(); ++i) {
        const size_t at = rest.find('@');
        char sz[16] = {};
        const std::string_view entry = rest.substr(0, at);
        // The buffer starts zeroed and at most 15 characters are copied, so the text is terminated
        // whatever the length of the entry.
        std::memcpy(sz, entry.data(), std::min(entry.size(), sizeof(sz) - 1));
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
        const int nSkill = std::atoi(sz);
        bool bListed = false;
        for (const auto& e : m_mapSkill) {
            // The check covers key 1 too, so an occupation skill that is also in the learnable
            // list is not shown twice.
            bListed = bListed || e.second.nSkillID == nSkill;
        }
        if (bListed) {
            continue;
        }
        const int nLevel = r ? r->GetSkillStudied(nSkill) : 0;
        m_mapSkill[i + 2] = fill(nSkill, nLevel);
    }
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(4009))) {
        const int n = static_cast<int>(m_mapSkill.size());
        pBar->ShowWindow(n >= 6);
        if (n >= 6) {
            pBar->SetPos(0);
            // Five rows fit, so the bar's range is the hidden share of its height. With 8 rows and
            // a height of 400 it is 3 / 8 * 400 = 150. The division is done in floats because
            // integers would give 0.
            pBar->SetMaxPos(static_cast<int>(static_cast<float>(n - 5) / static_cast<float>(n) *
                                             hud::Height(hud::Rect(pBar))));
        }
    }
}

// Shifts the rect of the first row to row nRow. Each row lies 88 further along toward smaller y
// and the scroll offset is added back: row 2 at an offset of 30 moves by -176 + 30 = -146. Drawing
// and touch tests both use this, which keeps them in agreement.
RECTF CElfLineageMainPage::SkillRowRect(unsigned int nTemplate, int nRow) const
{
    RECTF rc = hud::Rect(const_cast<CElfLineageMainPage*>(this), nTemplate);
    const float dy = -kRow * static_cast<float>(nRow) + m_skillScroll.fOffset;
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

// ---- Right panel 1 ----

void CElfLineageMainPage::ElfSkillOverview()
{
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 4000), m_wStatic1, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    // The brightness change applies to what is drawn after it, so it must be set back to 0 right
    // after the icon or the rest of the page would be dark.
    vx::graphics::SetCurrentUIBrightAdd(-0.6f);
    hud::Icon(10, 1, hud::Rect(this, 4001));
    vx::graphics::SetCurrentUIBrightAdd(0.0f);
    const int n = static_cast<int>(m_mapSkill.size());
    if (n > 5) {
        // The limit is the height of the rows that do not fit: 88 for six rows, 176 for seven. It
        // is above 0 because of the test for more than five rows, which makes the division below
        // possible.
        const float fLimit = kRow * static_cast<float>(n) - 440.0f;
        m_skillScroll.Advance(fLimit);
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(4009))) {
            pBar->SetPos(static_cast<int>(m_skillScroll.fOffset / fLimit * static_cast<float>(pBar->GetMaxPos())));
        }
    }
    const RECTF clip = hud::Rect(this, 1009);
    vx::graphics::BeginClipRectRender(&clip, 21);
    // The whole rows scrolled past give the first row to draw: an offset of 200 gives row 2.
    ElfSkillDraw(static_cast<int>(m_skillScroll.fOffset / kRow));
    vx::graphics::EndClipRectRender();
}

void CElfLineageMainPage::ElfSkillDraw(int nFirst)
{
    // At least five rows are walked so that a short list still gets its separator lines.
    const int nRows = std::max(5, static_cast<int>(m_mapSkill.size()));
    // Inside the clip, drawing is relative to the list area.
    const RECTF clip = hud::Rect(this, 1009);
    const auto row = [&](unsigned int nTemplate, int r) { return Local(SkillRowRect(nTemplate, r), clip); };
    // The special backdrop belongs to the occupation skill's row, and an empty map also gets it.
    if (m_mapSkill.empty() || m_mapSkill.begin()->first == 1) {
        vx::ui::Static::DrawImageBegin(16);
        vx::ui::Static::DrawImage(row(4003, 0), m_wStatic4, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
    }
    auto it = m_mapSkill.begin();
    for (int r = 0; r < nRows; ++r) {
        const bool bEntry = it != m_mapSkill.end();
        const _ELFSKILL_* s = bEntry ? &it->second : nullptr;
        // The iterator moves on before rows out of sight are skipped. Otherwise the row number and
        // the entry would drift apart as soon as the list is scrolled.
        if (bEntry) {
            ++it;
        }
        // Six rows are drawn although five fit, because a partly scrolled list shows a piece of a
        // row at both ends.
        if (r < nFirst || r > nFirst + 5) {
            continue;
        }
        Separator(row(4003, r));
        if (!s) {
            continue;
        }
        RECTF icon = row(4004, r);
        hud::Icon(static_cast<unsigned>(s->nImageSetID), static_cast<unsigned>(s->nIconID),
                  m_nPressedSkillRow == r ? hud::Grow(icon, 5.0f) : icon);
        const uint32_t dwColour = r == 0 ? 0xFFFF0000u : kSkillColour;
        const RECTF name = row(4005, r), level = row(4006, r), intro = row(4007, r);
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10079), s->nLevel);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(name.left, name.top, hud::Text(s->nNameID), dwColour, 0xFF000000u, 1.0f, 1.0f);
        m_pFont->RenderText(level.left, level.top, m_szText, dwColour, 0xFF000000u, 1.0f, 1.0f);
        m_pFont->RenderTextShadowEx(intro.left, intro.top, hud::Text(s->nIntroduce), 0xFFFFFFFFu, 0xFF000000u, 1.0f,
                                    1.0f, 0.8f);
        m_pFont->EndRenderText();
        const RECTF detail = row(4008, r);
        hud::Icon(0, 48, m_nPressedDetailBt == r ? hud::Grow(detail, 5.0f) : detail);
        // m_nDraggedSkill holds a row number and not a skill id. SkillTouchEnded sets it and
        // PlaceSkill clears it.
        if (m_nDraggedSkill == r) {
            m_pickAnim.dwCurTime += vx::time::GetTimeElapse();
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(icon.left, icon.top, hud::Width(icon), hud::Height(icon),
                                                             m_pickAnim, 0xFFFFFFFFu);
        }
    }
}

// ---- Right panel 2 ----

void CElfLineageMainPage::ElfSkillUpGrade()
{
    const zConfigTable* pSkill = GetSpiritSkillTable();
    const uint32_t k = static_cast<uint32_t>(m_nSelectedSkill);
    const bool bAnger = IsAnger(m_nSelectedSkill);
    CPlayer* p = Main();
    CSpirit* r = Record();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 5000), m_wStatic1, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    Separator(hud::Rect(this, 5001));
    Separator(hud::Rect(this, 5002));
    if (!bAnger) {
        Separator(hud::Rect(this, 5003));
    }
    const RECTF back = hud::Rect(this, 5005);
    hud::Icon(0, 1, m_nPressedUpgradeBt == 1 ? hud::Grow(back, 5.0f) : back);
    if (pSkill) {
        hud::Icon(pSkill->cellToUInt32(k, "imagesetid"), pSkill->cellToUInt32(k, "iconid"), hud::Rect(this, 5006));
    }
    // The occupation skill's level is kept in m_spirit, while the others are looked up in the
    // record. Without a record the level is 0, which the code below treats as not yet learnt.
    const int nLevel = bAnger ? m_spirit.nSpecialSkillLevel : (r ? r->GetSkillStudied(m_nSelectedSkill) : 0);
    const RECTF name = hud::Rect(this, 5007), level = hud::Rect(this, 5008), intro = hud::Rect(this, 5009);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(name.left, name.top, hud::Text(pSkill ? pSkill->cellToInt32(k, "nameid") : 0),
                        bAnger ? 0xFFFF0000u : kSkillColour, 1.0f, 0.9f);
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10079), nLevel);
    m_pFont->RenderText(level.left, level.top, m_szText, kSkillColour, 1.0f, 0.9f);
    m_pFont->RenderTextShadowEx(intro.left, intro.top, hud::Text(pSkill ? pSkill->cellToInt32(k, "introduce") : 0),
                                0xFFFFFFFFu, 0xFF000000u, 1.0f, 1.0f, 0.9f);
    m_pFont->EndRenderText();
    // Skills marked as anger skills have no cost, button or material cells here, so the drawing
    // ends at this point.
    if (bAnger) {
        return;
    }
    const zConfigTable* pUp = GetSpiritskillupTable();
    // The row of the present level holds the price of the next step: row 0 is the price of
    // learning, row 3 that of going from 3 to 4. LearnOrUpgrade reads the same row, so the price
    // shown is the one checked.
    const char* pszCost = pUp ? pUp->cell(static_cast<uint32_t>(nLevel), "skillcost") : "";
    // The count of the first entry, whatever its name; 0 for an empty text.
    int nMoney = 0;
    bool bFirst = true;
    ForEachEntry(pszCost, [&](const char*, int nCount, bool) {
        if (bFirst) {
            nMoney = nCount;
            bFirst = false;
        }
    });
    const RECTF label = hud::Rect(this, 5010), money = hud::Rect(this, 5011);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(label.left, label.top, hud::Text(nLevel != 0 ? 11224 : 11223), kSkillColour, 1.0f, 1.0f);
    std::snprintf(m_szText, sizeof(m_szText), "%d", nMoney);
    // The coin icon is a square as wide as the rect is high, and the amount starts right after it.
    m_pFont->RenderText(money.left + hud::Height(money), money.top, m_szText, 0xFFFFFFFFu, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    hud::Icon(0, 30, RECTF{money.left, money.left + hud::Height(money), money.top, money.bottom});
    const RECTF button = hud::Rect(this, 5004);
    vx::ui::Button::DrawImageBegin(0);
    vx::ui::Button::DrawImage(m_nPressedUpgradeBt == 0 ? hud::Grow(button, 5.0f) : button, m_wButton,
                              m_nPressedUpgradeBt == 0 ? vx::ui::Button::BTN_PUSHED : vx::ui::Button::BTN_NORMAL,
                              false, 0xFFFFFFFFu);
    vx::ui::Button::DrawImageEnd();
    m_pFont->BeginRenderText();
    m_pFont->RenderText(button, hud::Text(nLevel != 0 ? 11222 : 11221), 0xFFFFFFFFu, 0xFF000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    // Material cells: entries after the first with a name and a count, then the book.
    const char* pszBook = pSkill ? pSkill->cell(k, "bookname") : "";
    const int nBooks = pUp ? pUp->cellToInt32(static_cast<uint32_t>(nLevel), "bookcost") : 0;
    // The count starts at 1 for the book cell. The list "money:500@a:2@b:1" adds two more and
    // gives 3 cells.
    int nCells = 1;
    bFirst = true;
    ForEachEntry(pszCost, [&](const char*, int, bool bCount) {
        nCells += !bFirst && bCount ? 1 : 0;
        bFirst = false;
    });
    const RECTF tmpl = hud::Rect(this, 5018), centre = hud::Rect(this, 5017);
    const float w = hud::Width(tmpl), h = hud::Height(tmpl);
    // The cells are centred as one group with gaps of 15. Three cells of width 60 take 3 * 60 + 2
    // * 15 = 210, so the first starts 105 left of the centre.
    const float fTotal = w * static_cast<float>(nCells) + 15.0f * static_cast<float>(nCells - 1);
    float x = (centre.left + centre.right) / 2.0f - fTotal / 2.0f;
    const zConfigTable* pGoods = GetGoodsTable();
    // Draws one cell and moves x on to the next, so the order of the calls is the order on screen.
    // SkillTouchBegan repeats this order and the gap of 15, and a change here must be made there
    // too.
    auto cell = [&](const char* pszName, int nNeed) {
        const RECTF rc{x, x + w, tmpl.top, tmpl.top + h};
        x += w + 15.0f;
        const int nPinzhi = pGoods ? pGoods->cellToInt32(pszName, "pinzhi") : 0;
        hud::Icon(0, 83, rc);
        // The frame icon is chosen by quality: quality 2 gives icon 6.
        hud::Icon(15, static_cast<unsigned>(nPinzhi + 4), rc);
        if (pGoods) {
            hud::Icon(pGoods->cellToUInt32(pszName, "imagesetid"), pGoods->cellToUInt32(pszName, "iconid"),
                      hud::Grow(rc, -5.0f));
        }
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(rc, m_wStatic7, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
        const int nOwned = p ? p->GetGoodsAmountInBags(pszName) : 0;
        std::snprintf(m_szText, sizeof(m_szText), "%d/%d", nOwned, nNeed);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.left, rc.top - 4.0f, hud::Text(pGoods ? pGoods->cellToInt32(pszName, "nameid") : 0),
                            QualityColour(nPinzhi), 1.0f, 0.8f);
        m_pFont->RenderText(rc.left, rc.top + 4.0f, m_szText, nOwned >= nNeed ? 0xFF00FF00u : 0xFFFF0000u, 1.0f, 1.0f);
        m_pFont->EndRenderText();
    };
    bFirst = true;
    // The filter must be the same as in the counting pass above, or the group would no longer be
    // centred.
    ForEachEntry(pszCost, [&](const char* pszName, int nCount, bool bCount) {
        if (!bFirst && bCount) {
            cell(pszName, nCount);
        }
        bFirst = false;
    });
    cell(pszBook, nBooks);
}

// ---- Description texts ----

namespace {

// Scans "$column@mode$" placeholders; fill(column, mode, out) appends a value.
template <class F>
std::string Placeholders(const char* pszSource, F fill)
{
    // Copies the text and replaces the placeholders: "Deals $atk@0$ damage" calls fill with "atk"
    // and "0" and puts its output between the two words. The source and the result are each held
    // to 1023 bytes.
    std::string src(pszSource ? pszSource : "");
    if (src.size() > 1023) {
        src.resize(1023);
    }
    std::string out;
    for (size_t i = 0; i < src.size(); ++i) {
        if (src[i] != '$') {
            out += src[i];
            continue;
        }
        const size_t end = src.find('$', i + 1);
        // An opening "$" without a partner ends the text there. This also drops a placeholder that
        // was cut in two by the length limit.
        if (end == std::string::npos) {
            break;
        }
        const std::string inner = src.substr(i + 1, end - i - 1);
        // Jumping to the closing "$" stops it from being read as the start of another placeholder.
        i = end;
        if (inner.empty()) {
            continue;
        }
        const size_t at = inner.find('@');
        // A placeholder without "@" has no mode and leaves nothing in the output, and the scan
        // goes on after it.
        if (at == std::string::npos) {
            continue;
        }
        std::string column = inner.substr(0, at);
        if (column.size() > 255) {
            column.resize(255);
        }
        fill(column, inner.substr(at + 1), out);
    }
    if (out.size() > 1023) {
        out.resize(1023);
    }
    return out;
}

void AppendInt(std::string& out, int n)
{
    // Sixteen bytes hold the longest int, "-2147483648", with its terminator.
    char sz[16];
    std::snprintf(sz, sizeof(sz), "%d", n);
    out += sz;
}

// Appends the value for one placeholder of an anger text, with kind choosing the source. "B" reads
// the skill's own row and divides by 1000, "A" reads the cost row of the level, and "C" is known
// only to the text for the next level. Any other kind is taken as a number that divides a value
// from the parameter row, shown as a percentage.
void AngerFill(const std::string& column, const std::string& kind, std::string& out, int nSkillID, int nLevel,
               bool bNext)
{
    const zConfigTable* pParam = GetSkillUpGradeParamTable();
    const zConfigTable* pRole = GetSkillTable();
    const zConfigTable* pCost = GetSkillUpGradeCostTable();
    if (!pParam || !pRole) {
        return;
    }
    const uint32_t lv = static_cast<uint32_t>(nLevel);
    if (kind == "B") {
        AppendInt(out, pRole->cellToInt32(static_cast<uint32_t>(nSkillID), column.c_str()) / 1000);
    } else if (kind == "A") {
        AppendInt(out, pCost ? pCost->cellToInt32(lv, column.c_str()) : 0);
    } else if (bNext && kind == "C") {
        // The column name is built from the skill's CONSUMETYPR value: 5 gives "5_levellimit".
        char szColumn[64];
        std::snprintf(szColumn, sizeof(szColumn), "%d_levellimit",
                      pRole->cellToInt32(static_cast<uint32_t>(nSkillID), "CONSUMETYPR"));
        AppendInt(out, pCost ? pCost->cellToInt32(lv, szColumn) : 0);
    } else {
        const double n = std::atof(kind.c_str());
        double v = pParam->cellToFloat(lv, column.c_str());
        // The length of the column name decides the scale: from 11 characters on the value is
        // multiplied by 100. Renaming a column across that length changes the number shown. A
        // value of 0.25 under a long name with kind "1" gives "25%", and 30 under a short name
        // with kind "2" gives "15%".
        if (column.size() >= 11) {
            v *= 100.0;
        }
        char sz[64];
        // The number and one percent sign.
        std::snprintf(sz, sizeof(sz), "%.0lf%%", n != 0.0 ? v / n : 0.0);
        out += sz;
    }
}

}  // namespace

// Fills the description of an ordinary skill from the info row of nLevel. Mode "2" divides by
// 1000, "1" multiplies by 100 and "0" takes the value as it is, so 4500 gives 4, 0.25 gives 25 and
// 12.7 gives 12. Fractions are cut off, not rounded, and an unknown mode adds nothing.
void CElfLineageMainPage::TextExParsing(std::string& out, int nSkillID, int nLevel)
{
    const zConfigTable* pSkill = GetSpiritSkillTable();
    const zConfigTable* pInfo = GetSpiritSkillInfoTable();
    const int nText = pSkill ? pSkill->cellToInt32(static_cast<uint32_t>(nSkillID), "describe") : 0;
    out = Placeholders(hud::Text(nText), [&](const std::string& column, const std::string& mode, std::string& o) {
        const float v = pInfo ? pInfo->cellToFloat(static_cast<uint32_t>(nLevel), column.c_str()) : 0.0f;
        if (mode == "2") {
            AppendInt(o, static_cast<int>(v / 1000.0f));
        } else if (mode == "1") {
            AppendInt(o, static_cast<int>(v * 100.0f));
        } else if (mode == "0") {
            AppendInt(o, static_cast<int>(v));
        }
    });
}

// Fills the anger skill's text for the present level. Here the "C" kind is switched off.
void CElfLineageMainPage::AngerTextRead(std::string& out, int nSkillID, int nLevel)
{
    const zConfigTable* pRole = GetSkillTable();
    const int nText = pRole ? pRole->cellToInt32(static_cast<uint32_t>(nSkillID), "ATTRIBUTR") : 0;
    out = Placeholders(hud::Text(nText), [&](const std::string& column, const std::string& kind, std::string& o) {
        AngerFill(column, kind, o, nSkillID, nLevel, false);
    });
}

// Uses a separate text for the next level and allows the "C" kind. The caller passes the level to
// be described, already raised by one.
void CElfLineageMainPage::NextAngerTextRead(std::string& out, int nSkillID, int nLevel)
{
    const zConfigTable* pRole = GetSkillTable();
    const int nText = pRole ? pRole->cellToInt32(static_cast<uint32_t>(nSkillID), "ATTRIBUTR_NEXT") : 0;
    out = Placeholders(hud::Text(nText), [&](const std::string& column, const std::string& kind, std::string& o) {
        AngerFill(column, kind, o, nSkillID, nLevel, true);
    });
}

// ---- Skill touches ----

void CElfLineageMainPage::PlaceSkill(float x, float y)
{
    // Ends a drag at the given point by asking the server to put the picked skill into the slot
    // found there. No slot is changed locally here.
    CSpirit* r = Record();
    const int nStage = r ? r->GetCurrentStage() : 0;
    int nRow = 0;
    const _ELFSKILL_* s = nullptr;
    // The row is found by counting, because the map's keys may have gaps. A row of -1 matches
    // nothing, so s stays null and the slot loop does not run.
    for (const auto& e : m_mapSkill) {
        if (nRow++ == m_nDraggedSkill) {
            s = &e.second;
            break;
        }
    }
    // Only slots opened by the stage are tried: stage 3 gives slots 0 and 1, in step with
    // SlotLocked. The limit of 4 holds for higher stages.
    for (int i = 0; s && i < static_cast<int64_t>(nStage) - 1 && i < 4; ++i) {
        if (hud::Inside(hud::Rect(this, 2016u + static_cast<unsigned>(i)), x, y)) {
            vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,skillpos:%d ,skillid:%d]\n", 1, 247, i,
                                  s->nSkillID);
            // The body is the skill id, the slot and a zero, in that order, sent whole as 12
            // bytes.
            int32_t body[3] = {s->nSkillID, i, 0};
            SendExt(7, reinterpret_cast<const uint8_t*>(body), sizeof(body), 22);
            break;
        }
    }
    // The drag ends even when no slot was hit, so a touch elsewhere cancels it.
    m_nDraggedSkill = -1;
}

// Notes what was pressed and, for a detail button, already fills the texts of the next panel.
// SkillTouchMoved drops the press when the finger leaves, and SkillTouchEnded carries it out.
void CElfLineageMainPage::SkillTouchBegan(float x, float y)
{
    if (m_nRightPanel == 1) {
        const RECTF clip = hud::Rect(this, 1009);
        // Rows scrolled out of view still have rects outside the list, so a touch there must be
        // turned away first.
        if (!hud::Inside(clip, x, y)) {
            return;
        }
        int r = 0;
        for (const auto& e : m_mapSkill) {
            // The occupation skill under key 1 cannot be picked up for a slot, but its detail
            // button still works through the next branch.
            if (hud::Inside(SkillRowRect(4004, r), x, y) && e.first != 1) {
                m_nPressedSkillRow = r;
                PlayUiSoundEffect(3);
            } else if (hud::Inside(SkillRowRect(4008, r), x, y)) {
                m_nSelectedSkill = e.second.nSkillID;
                m_nPressedDetailBt = r;
                PlayUiSoundEffect(3);
                const zConfigTable* pSkill = GetSpiritSkillTable();
                const int nMax = pSkill ? pSkill->cellToInt32(static_cast<uint32_t>(m_nSelectedSkill), "maxlevel") : 0;
                // A skill that is not learnt is described as level 1, with level 2 as the next
                // one.
                const int nLevel = std::max(1, e.second.nLevel);
                const bool bAnger = IsAnger(m_nSelectedSkill);
                FormatCut(m_szText, sizeof(m_szText), hud::Text(10079), nLevel);
                std::string text;
                // The two kinds write to separate controls: 5019 to 5022 for anger skills and 5013
                // to 5016 for the others.
                if (bAnger) {
                    hud::SetText(GetControl(5021), m_szText);
                    AngerTextRead(text, m_nSelectedSkill, nLevel);
                    hud::SetText(GetControl(5019), text.c_str());
                } else {
                    hud::SetText(GetControl(5013), m_szText);
                    TextExParsing(text, m_nSelectedSkill, nLevel);
                    hud::SetText(GetControl(5015), text.c_str());
                }
                if (nLevel < nMax) {
                    if (bAnger) {
                        hud::SetText(GetControl(5022), hud::Text(11201));
                        NextAngerTextRead(text, m_nSelectedSkill, nLevel + 1);
                        hud::SetText(GetControl(5020), text.c_str());
                    } else {
                        hud::SetText(GetControl(5014), hud::Text(11201));
                        TextExParsing(text, m_nSelectedSkill, nLevel + 1);
                        hud::SetText(GetControl(5016), text.c_str());
                    }
                } else {
                    // At the highest level the next-level title and text of both kinds are
                    // emptied, so nothing stays from a skill viewed earlier.
                    for (unsigned int nID : {5014u, 5016u, 5020u, 5022u}) {
                        hud::SetText(GetControl(nID), "");
                    }
                }
            }
            ++r;
        }
        // Scrolling starts only when the list is longer than the view and the touch did not land
        // on an icon or a button.
        if (static_cast<int>(m_mapSkill.size()) > 5 && m_nPressedSkillRow < 0 && m_nPressedDetailBt < 0) {
            m_skillScroll.bDragging = true;
            m_skillScroll.fStartX = m_skillScroll.fLastX = x;
            m_skillScroll.fStartY = m_skillScroll.fLastY = y;
        }
        return;
    }
    // Right panel 2.
    if (hud::Inside(hud::Rect(this, 5004), x, y)) {
        m_nPressedUpgradeBt = 0;
        PlayUiSoundEffect(3);
    } else if (hud::Inside(hud::Rect(this, 5005), x, y)) {
        m_nPressedUpgradeBt = 1;
        PlayUiSoundEffect(3);
    } else if (!IsAnger(m_nSelectedSkill)) {
        // The material cells, laid out as ElfSkillUpGrade draws them.
        CSpirit* rec = Record();
        const int nLevel = rec ? rec->GetSkillStudied(m_nSelectedSkill) : 0;
        const zConfigTable* pUp = GetSpiritskillupTable();
        const zConfigTable* pSkill = GetSpiritSkillTable();
        const char* pszCost = pUp ? pUp->cell(static_cast<uint32_t>(nLevel), "skillcost") : "";
        // The count, the centring and the gap of 15 must match ElfSkillUpGrade, or a touch would
        // pick the neighbouring material.
        int nCells = 1;
        bool bFirst = true;
        ForEachEntry(pszCost, [&](const char*, int, bool bCount) {
            nCells += !bFirst && bCount ? 1 : 0;
            bFirst = false;
        });
        const RECTF tmpl = hud::Rect(this, 5018), centre = hud::Rect(this, 5017);
        const float w = hud::Width(tmpl), h = hud::Height(tmpl);
        float cx = (centre.left + centre.right) / 2.0f -
                   (w * static_cast<float>(nCells) + 15.0f * static_cast<float>(nCells - 1)) / 2.0f;
        auto hit = [&](const char* pszName) {
            const RECTF rc{cx, cx + w, tmpl.top, tmpl.top + h};
            cx += w + 15.0f;
            if (hud::Inside(rc, x, y)) {
                m_strWhereGoods = pszName;
                // The rect is kept with the name so that SkillTouchMoved can test the finger
                // without working out the layout again.
                m_rcWhereGoods = rc;
                PlayUiSoundEffect(3);
            }
        };
        bFirst = true;
        ForEachEntry(pszCost, [&](const char* pszName, int, bool bCount) {
            if (!bFirst && bCount) {
                hit(pszName);
            }
            bFirst = false;
        });
        hit(pSkill ? pSkill->cell(static_cast<uint32_t>(m_nSelectedSkill), "bookname") : "");
    }
}

// A press is given up once the finger leaves its control, and moving back does not restore it.
void CElfLineageMainPage::SkillTouchMoved(float x, float y)
{
    if (m_nPressedSkillRow >= 0 && !hud::Inside(SkillRowRect(4004, m_nPressedSkillRow), x, y)) {
        m_nPressedSkillRow = -1;
    }
    if (m_nPressedDetailBt >= 0 && !hud::Inside(SkillRowRect(4008, m_nPressedDetailBt), x, y)) {
        m_nPressedDetailBt = -1;
        // SkillTouchBegan had already filled these texts and chosen the skill, so giving up the
        // press has to undo both.
        for (unsigned int nID = 5013; nID <= 5016; ++nID) {
            hud::SetText(GetControl(nID), "");
        }
        for (unsigned int nID = 5019; nID <= 5022; ++nID) {
            hud::SetText(GetControl(nID), "");
        }
        m_nSelectedSkill = 0;
    }
    if (m_nPressedUpgradeBt >= 0 &&
        !hud::Inside(hud::Rect(this, m_nPressedUpgradeBt == 0 ? 5004u : 5005u), x, y)) {
        m_nPressedUpgradeBt = -1;
    }
    if (!m_strWhereGoods.empty() && !hud::Inside(m_rcWhereGoods, x, y)) {
        m_strWhereGoods.clear();
    }
}

// Carries out whatever is still pressed. The branches are tried in a fixed order and the first
// that fits ends the method.
void CElfLineageMainPage::SkillTouchEnded()
{
    if (m_nPressedDetailBt >= 0) {
        m_nPressedDetailBt = -1;
        m_nRightPanel = 2;
        ControlSetShowRight(2);
        if (IsAnger(m_nSelectedSkill)) {
            // This comes after ControlSetShowRight has arranged the panel, so that control 5012
            // stays hidden for an anger skill.
            if (vx::ui::Window* w = GetControl(5012)) {
                w->ShowWindow(false);
            }
        }
        return;
    }
    if (m_nPressedSkillRow >= 0) {
        const int nRow = m_nPressedSkillRow;
        m_nPressedSkillRow = -1;
        CSpirit* r = Record();
        int i = 0;
        for (const auto& e : m_mapSkill) {
            if (i++ != nRow) {
                continue;
            }
            // A skill can be picked up only when it is studied and the stage is at least 2, the
            // stage at which the first slot opens.
            if (r && r->GetCurrentStage() > 1 && r->GetSkillStudied().count(e.second.nSkillID) != 0) {
                m_nDraggedSkill = nRow;
                // Starting from alpha 0 lets ElfAttribute fade the slot highlight in. The first
                // step is due one frame time from now.
                m_bDragHighlight = true;
                m_dwDragAlpha = 0;
                m_dwDragTime = vx::time::GetCurTime() + vx::time::GetTimeElapse();
                m_pickAnim.dwCurTime = 0;
                m_pickAnim.dwTimes = 0;
            }
            break;
        }
        return;
    }
    if (m_nPressedUpgradeBt == 1) {
        // Going back to the list drops the drag, the chosen skill and the eight texts, so the next
        // skill opened starts with empty controls.
        m_nPressedUpgradeBt = -1;
        m_nDraggedSkill = -1;
        m_nSelectedSkill = 0;
        m_nRightPanel = 1;
        for (unsigned int nID = 5013; nID <= 5016; ++nID) {
            hud::SetText(GetControl(nID), "");
        }
        for (unsigned int nID = 5019; nID <= 5022; ++nID) {
            hud::SetText(GetControl(nID), "");
        }
        ControlSetShowRight(1);
        return;
    }
    if (m_nPressedUpgradeBt == 0) {
        // Anger skills have no upgrade button drawn, but its rect still takes touches, so the
        // request is held back here.
        if (!IsAnger(m_nSelectedSkill)) {
            LearnOrUpgrade();
        }
        m_nPressedUpgradeBt = -1;
        return;
    }
    if (!m_strWhereGoods.empty()) {
        // The name is passed on before it is cleared, since c_str points into the string.
        OpenGoodsLockPage(this, m_strWhereGoods.c_str(), -1, 1, 0, 0, 0);
        m_strWhereGoods.clear();
    }
}

// Checks the conditions in order and reports the first that fails: unlock stage, level against
// stage, highest level, cost entries, then books. Nothing is taken from the player here; if the
// checks pass, a request goes to the server.
void CElfLineageMainPage::LearnOrUpgrade()
{
    CPlayer* p = Main();
    CSpirit* r = Record();
    const zConfigTable* pSkill = GetSpiritSkillTable();
    if (!p) {
        return;
    }
    const uint32_t k = static_cast<uint32_t>(m_nSelectedSkill);
    const int nStage = r ? r->GetCurrentStage() : 0;
    const int nUnlock = pSkill ? pSkill->cellToInt32(k, "unlocklevel") : 0;
    // Without a record the stage is 0, so a skill with an unlock stage of 1 or more is refused
    // here.
    if (nStage < nUnlock) {
        char sz[256];
        FormatCut(sz, sizeof(sz), hud::Text(11293), nUnlock);
        std::vector<std::string> texts{sz};
        gm::TNoastL(texts, 0x00CCFF);
        return;
    }
    const bool bLearnt = r && r->GetSkillStudied().count(m_nSelectedSkill) != 0;
    const int nLevel = r ? r->GetSkillStudied(m_nSelectedSkill) : 0;
    // A skill's level may not pass the spirit's stage: at stage 3 a skill at level 2 can still
    // rise, and one at level 3 is refused.
    if (nLevel >= nStage) {
        Toast(11294);
        return;
    }
    // A missing skill table gives a highest level of 0, which refuses the request.
    if (nLevel >= (pSkill ? pSkill->cellToInt32(k, "maxlevel") : 0)) {
        Toast(11284);
        return;
    }
    const zConfigTable* pUp = GetSpiritskillupTable();
    const char* pszCost = pUp ? pUp->cell(static_cast<uint32_t>(nLevel), "skillcost") : "";
    int nRefusal = 0;
    ForEachEntry(pszCost, [&](const char* pszName, int nCount, bool bCount) {
        // ForEachEntry cannot be stopped from inside, so later entries are passed over once a
        // reason is set. The player is told the first one.
        if (nRefusal != 0) {
            return;
        }
        if (!bCount) {
            // A malformed entry cannot be checked: the learn is refused.
            vx::console::OutputEx(12, "spirit skill %d: cost entry \"%s\" has no count\n", m_nSelectedSkill, pszName);
            nRefusal = bLearnt ? 11283 : 11282;
        } else if (std::strcmp(pszName, "money") == 0) {
            if (p->GetMoney() < static_cast<uint32_t>(nCount)) {
                nRefusal = bLearnt ? 11281 : 11280;
            }
        } else if (p->GetGoodsAmountInBags(pszName) < nCount) {
            nRefusal = bLearnt ? 11283 : 11282;
        }
    });
    if (nRefusal == 0) {
        const int nBooks = pUp ? pUp->cellToInt32(static_cast<uint32_t>(nLevel), "bookcost") : 0;
        const char* pszBook = pSkill ? pSkill->cell(k, "bookname") : "";
        // A book cost of 0 skips the check, so a skill that needs no book is not held up by its
        // book entry.
        if (nBooks > 0 && p->GetGoodsAmountInBags(pszBook) < nBooks) {
            nRefusal = bLearnt ? 11283 : 11282;
        }
    }
    if (nRefusal != 0) {
        Toast(nRefusal);
        return;
    }
    // One buffer serves both requests. Learning sends the first 4 bytes, the skill id alone, and
    // upgrading sends all 8 with the zero behind it.
    int32_t body[2] = {m_nSelectedSkill, 0};
    if (!bLearnt) {
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,skillid:%d]\n", 1, 247, m_nSelectedSkill);
        SendExt(2, reinterpret_cast<const uint8_t*>(body), 4, 19);
    } else {
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,nSkillid:%d]\n", 1, 247, m_nSelectedSkill);
        SendExt(12, reinterpret_cast<const uint8_t*>(body), sizeof(body), 18);
    }
}
