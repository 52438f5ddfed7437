// The elves' attribute-bonus popup and the bonus table both elf pages draw.

#include "interface/growth/ElvesDetailsPage.h"

#include <algorithm>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/growth/ElvesDraw.h"
#include "interface/hud/HudDraw.h"
#include "LuaInterface/ToLuaScript.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using Attr = CElvesMianPage::SPIRITATTRIBUTE;

// A value row: the field (integer or float) and its name format.
struct BonusRow {
    // A named row sets exactly one of the two member pointers; a blank row sets neither.
    uint32_t Attr::*pInt;
    float Attr::*pFloat;
    int nNameID;
};

// Rows 1-14; rows 10 and 14 (no name) are blank.
const BonusRow kRows[14] = {
    {&Attr::HP, nullptr, 77111},         {&Attr::MP, nullptr, 77112},        {&Attr::attack, nullptr, 77113},
    {&Attr::defense, nullptr, 77114},    {&Attr::HP_recover, nullptr, 77119}, {&Attr::MP_recover, nullptr, 77120},
    {&Attr::crit, nullptr, 77117},       {&Attr::duck, nullptr, 77116},      {&Attr::kangbaoji, nullptr, 77118},
    {nullptr, nullptr, 0},               {&Attr::hit, nullptr, 40417},       {nullptr, &Attr::baojiadd, 77121},
    {nullptr, &Attr::baojidef, 77122},   {nullptr, nullptr, 0},
};

// The y axis points up here, so a lower row has smaller values: with a row height of 30, row 2
// moves a top of 400 to 340.
RECTF Down(RECTF rc, float d)
{
    rc.top -= d;
    rc.bottom -= d;
    return rc;
}

void Separator(const RECTF& rcRow, float y)
{
    const float fHalf = (rcRow.right - rcRow.left) / 2.0f;
    // The values go in as left, right and then the two vertical edges, so they depend on the field
    // order of RECTF. The colours of the halves mirror each other, which makes the line brightest
    // where they meet.
    const RECTF left{rcRow.left, rcRow.left + fHalf, y, y + 1.0f};
    const RECTF right{rcRow.left + fHalf, rcRow.right, y, y + 1.0f};
    vx::graphics::RenderSolidQuad(&left, 0xFF201913u, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du);
    vx::graphics::RenderSolidQuad(&right, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du, 0xFF201913u);
}

// Left-aligned, vertically centred cell text.
void LeftCell(vx::ui::TypeFont* pFont, const RECTF& rc, const char* psz, uint32_t c, float s, bool bOutline)
{
    // The font must not be null here; DrawSpiritBonusTable checks it before any cell is drawn. The
    // plain branch centres by itself: in a cell 30 high, a font of size 20 at scale 0.8 is 16 high
    // and starts 7 from the top edge.
    if (bOutline) {
        elves::Left(pFont, rc, psz, c, s);
    } else {
        const float h = static_cast<float>(pFont->GetFontSize()) * s;
        pFont->BeginRenderText();
        pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - h) / 2.0f, psz, c, s);
        pFont->EndRenderText();
    }
}

}  // namespace

// Expects five column rectangles and three records. Column 0 shows the name with the value of
// record 0, columns 1 and 2 the values of records 1 and 2, columns 3 and 4 the fixed texts 10185
// and 10186. The 15 passes are one heading row plus the 14 entries of kRows, so both numbers must
// change together.
void DrawSpiritBonusTable(vx::ui::TypeFont* pFont, const RECTF* pColumns, const RECTF& rcFirstRow, float fRowHeight,
                          const Attr* pRecords, const tagSpiritBonusStyle& style)
{
    if (!pFont) {
        return;
    }
    char szText[3][256];
    for (int i = 0; i < 15; ++i) {
        const float d = static_cast<float>(i) * fRowHeight;
        // Drawn before the blank-row test, so that spacing rows keep their line.
        Separator(rcFirstRow, rcFirstRow.top - d);
        RECTF col[5];
        for (int c = 0; c < 5; ++c) {
            col[c] = Down(pColumns[c], d);
        }
        if (i == 0) {
            const int nHeads[3] = {10693, 10694, 10695};
            for (int c = 0; c < 3; ++c) {
                elves::Centre(pFont, col[c], vx::language::GetStringByID(nHeads[c]), style.dwHeader,
                              style.bMainPage && c > 0 ? 0.8f : 1.0f, style.bOutline);
            }
            // Only the main page gets headings over columns 3 and 4; the value rows below fill
            // these columns in both styles.
            if (style.bMainPage) {
                elves::Centre(pFont, col[3], vx::language::GetStringByID(10185), style.dwHeader, 0.8f, true);
                elves::Centre(pFont, col[4], vx::language::GetStringByID(10186), style.dwHeader, 0.8f, true);
            }
            continue;
        }
        const BonusRow& row = kRows[i - 1];
        // This test also protects the branch below: a blank row has no pInt, so it would fall into
        // the float case and use a null member pointer.
        if (row.nNameID == 0) {
            continue;
        }
        const char* pszName = vx::language::GetStringByID(row.nNameID);
        bool bZero = false;
        if (row.pInt) {
            // Record 0 alone decides the colour of the whole row: when its value is 0, all five
            // cells take the zero colour. The name text serves as the format that receives this
            // value.
            const uint32_t dwTotal = pRecords[0].*row.pInt;
            bZero = dwTotal == 0;
            vx::format::Format(szText[0], sizeof(szText[0]), pszName, static_cast<int>(dwTotal));
            vx::format::Format(szText[1], sizeof(szText[1]), "+%d", static_cast<int>(pRecords[1].*row.pInt));
            vx::format::Format(szText[2], sizeof(szText[2]), "+%d", static_cast<int>(pRecords[2].*row.pInt));
        } else {
            const float fTotal = pRecords[0].*row.pFloat;
            bZero = fTotal == 0.0f;
            // The name text receives the float itself, while the other two values lose their
            // fraction: 12.7 is shown as "+12".
            vx::format::Format(szText[0], sizeof(szText[0]), pszName, fTotal);
            vx::format::Format(szText[1], sizeof(szText[1]), "+%d", static_cast<int>(pRecords[1].*row.pFloat));
            vx::format::Format(szText[2], sizeof(szText[2]), "+%d", static_cast<int>(pRecords[2].*row.pFloat));
        }
        const uint32_t c = bZero ? style.dwZero : style.dwValue;
        // Only column 0 differs between the tables in the value rows; the other columns stay at
        // 0.8 in both.
        const float fFirst = style.bMainPage ? 1.0f : 0.8f;
        LeftCell(pFont, col[0], szText[0], c, fFirst, style.bOutline);
        elves::Centre(pFont, col[1], szText[1], c, 0.8f, style.bOutline);
        elves::Centre(pFont, col[2], szText[2], c, 0.8f, style.bOutline);
        elves::Centre(pFont, col[3], vx::language::GetStringByID(10185), c, 0.8f, style.bOutline);
        elves::Centre(pFont, col[4], vx::language::GetStringByID(10186), c, 0.8f, style.bOutline);
    }
}

CElvesDetailsPage::~CElvesDetailsPage() { FreeTextures(); }

bool CElvesDetailsPage::Create(const char* pszFile)
{
    const bool bOk = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    return bOk;
}

// Clearing each handle makes repeated calls harmless, which matters because Close, Initialize and
// the destructor all come through here.
void CElvesDetailsPage::FreeTextures()
{
    for (unsigned int& h : m_hTextures) {
        if (h) {
            vx::graphics::DeleteTexture(h);
            h = 0;
        }
    }
}

int CElvesDetailsPage::Open(const Attr* pRecords, int nCount)
{
    if (IsVisible()) {
        return 1;
    }
    PlayUiSoundEffect(1);
    return Initialize(pRecords, nCount);
}

int CElvesDetailsPage::Initialize(const Attr* pRecords, int nCount)
{
    // Both checks stand before the first change, so a refused call keeps the previous records and
    // textures. The tables are only a condition here; no cell of them is read.
    if (!GetSpriteupNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpriteupNewTable()\n");
        return 0;
    }
    if (!GetSpritelottopriceNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpritelottopriceNewTable()\n");
        return 0;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    if (CToLuaScript* pScript = gm::GetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC)) {
        pScript->ExecuteGlobalFunction("SpiritExtractingLable");
    }
    // Control 3 is also the first row's rectangle in SpiritAttributeBonusRender. Taking both from
    // the same control makes the rows follow each other without gaps.
    m_fRowHeight = hud::Height(hud::Rect(this, 3));
    // Resets records left from an earlier opening: with a count of 1, records 1 and 2 would
    // otherwise keep old totals. As this happens before the copy, pRecords must not point into
    // m_records.
    for (Attr& a : m_records) {
        a = Attr();
    }
    // The page holds three records: a larger count is cut to three.
    const int n = pRecords ? std::min(std::max(nCount, 0), 3) : 0;
    // A null pointer or a negative count gives n = 0, and the table then shows the default
    // records.
    for (int i = 0; i < n; ++i) {
        m_records[i] = pRecords[i];
    }
    // Initialize can run again without a Close in between, so the old handles are released before
    // new ones replace them.
    FreeTextures();
    m_hTextures[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    m_hTextures[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
    // A light sheet: the black heads, dark blue values and dark red zeros read on it.
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal11", m_wSheet);
    return 1;
}

void CElvesDetailsPage::Close()
{
    // Render returns at once for a hidden page, so no later frame uses the handles released next.
    ShowWindow(false);
    FreeTextures();
}

void CElvesDetailsPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // The cast gives null when control 1 is absent or not a button; the click test is then
    // skipped.
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(1));
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
    }
}

bool CElvesDetailsPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return vx::ui::Dialog::TouchBegan(pTouch, pEvent);
}

bool CElvesDetailsPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return vx::ui::Dialog::TouchMoved(pTouch, pEvent);
}

bool CElvesDetailsPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return vx::ui::Dialog::TouchEnded(pTouch, pEvent);
}

void CElvesDetailsPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    // The drawing order is the layering: black, background halves, dialog background, sheet,
    // controls, foreground and finally the table, whose texts would be covered by the sheet if
    // drawn earlier.
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, fW, fH, elves::kBlack);
    hud::Halves(m_hTextures[0], m_hTextures[1]);
    DrawBackGround();
    // The frame goes under the controls: the close button sits inside it.
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 2), m_wSheet, false, elves::kWhite);
    vx::ui::Static::DrawImageEnd();
    DrawControl();
    DrawForeground();
    SpiritAttributeBonusRender();
}

void CElvesDetailsPage::SpiritAttributeBonusRender()
{
    // The control ids do not run in column order: the two value columns use 6 and 7, the two
    // fixed-text columns 5 and 8. The rectangles are fetched on every draw, whereas the row height
    // stays as Initialize stored it.
    const RECTF cols[5] = {hud::Rect(this, 4), hud::Rect(this, 6), hud::Rect(this, 7), hud::Rect(this, 5),
                           hud::Rect(this, 8)};
    // In field order: heading, value and zero colours, then no outline and not the main page. The
    // last flag gives headings at scale 1.0 and all value cells at 0.8.
    const tagSpiritBonusStyle style{0xFF000000u, 0xFF0149C1u, 0xFF682828u, false, false};
    DrawSpiritBonusTable(m_pFont, cols, hud::Rect(this, 3), m_fRowHeight, m_records, style);
}
