// Equipment description page.
//   Opening and closing: Create, Open, Close
//   Buttons: GetFunctionControlIndex, IsFunctionDrawn, TouchFunctionBt, TakeOff, CloseAndOpen
//   Description: SetSelectRecommendEquip, SetGoodDescLineInfoLeft, GetJiChuShuXing, GetFuJiaShuXing
//   Input and frame: HandleInput, the touch handlers, Render, RenderList

#include "interface/items/EquipGoodDescPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/equipment/ChongXingPage.h"
#include "interface/equipment/EquipLevelUpPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/equipment/WashRefinePage.h"
#include "interface/equipment/XiangQianPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoodDesc2Page.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using Run = CEquipGoodDescPage::tagDescContent;
using Line = CEquipGoodDescPage::DescLine;

using pages::Table;
using pages::Main;
// Looks the font up on each call and may hand back null, so callers test the result before
// measuring or drawing.
vx::ui::TypeFont* Font() { return vx::ui::Manager::GetInstance()->GetTypeFont(0); }

// Builds one piece of a description line. The type decides how Render draws it: 0 is an icon taken
// from imageSetId and iconId, anything else is text. x is an offset from the line's start, which
// lets several runs with different colours share one line.
Run TextRun(const std::string& s, uint32_t dwColor, int x, int type = 1)
{
    Run r;
    r.type = type;
    r.text = s;
    r.color = dwColor;
    r.x = x;
    return r;
}

}  // namespace

// Prepares the page but gives it nothing to show: the goods id is cleared here, and Render closes
// the page while no goods is found for it. The id, m_buttons and the description therefore have to
// be set after Create, and m_buttons before Open, which places the button windows.
bool CEquipGoodDescPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    for (unsigned int nID : {1000u, 1100u, 1200u, 1201u, 1202u, 1203u, 1400u, 2000u, 2200u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->SetCanBeActive(false);
        }
    }
    for (unsigned int nID : {1300u, 1301u, 1302u, 1303u, 2301u}) {
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(nID))) {
            pBar->SetMaxPos(0);
            pBar->SetPos(0);
        }
    }
    if (vx::ui::Window* w = GetControl(1401)) {
        w->SetHorAlign(2);
    }
    m_strGoodsID.clear();
    // Baseline of the first description line, measured inside control 1200. With a height of 400
    // it is 370, and Render steps down from there by font size + 5 a line, so with a font size of
    // 20 the third line sits at 320.
    m_nBodyOffset = static_cast<int>(hud::Height(hud::Rect(this, 1200)) - 30.0f);
    return true;
}

void CEquipGoodDescPage::Open()
{
    PlayUiSoundEffect(1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal", m_wStatic);
    float w = 0.0f, h = 0.0f;
    hud::IconSize(0, 109, &w, &h);
    const RECTF column = hud::Rect(this, 4000);
    int k = 0;
    for (const auto& kv : m_buttons) {
        if (vx::ui::Window* pButton = GetControl(5000 + static_cast<unsigned int>(k))) {
            const RECTF rc = hud::Rect(pButton);
            // The k-th kind in key order uses control 5000 + k, the same numbering as
            // GetFunctionControlIndex. With an icon height of 40 the pitch is 67, giving tops at
            // column.top - 2, + 65 and + 132. Render repeats this pitch for the visible bands, so
            // a change to the 27 gap must be made in both places.
            const float top = column.top - 2.0f + static_cast<float>(k) * (h + 27.0f);
            const RECTF placed{column.left, column.left + hud::Width(rc), top, top + hud::Height(rc)};
            pButton->SetRect(&placed);
        }
        (void)kv;
        ++k;
    }
    BeginPopup();
}

void CEquipGoodDescPage::Close()
{
    m_nPressedButton = 0;
    ShowWindow(false);
}

// Finds the goods again by id on each call, so the page keeps no goods pointer between frames. The
// result is null without a main player or with an empty id.
CGoods* CEquipGoodDescPage::HeldGoods() const
{
    CPlayer* pMain = Main();
    return pMain && !m_strGoodsID.empty() ? pMain->GetGoodsByID(m_strGoodsID.c_str()) : nullptr;
}

// ---- Buttons ----

int CEquipGoodDescPage::GetFunctionControlIndex(int nKind) const
{
    int k = 0;
    for (const auto& kv : m_buttons) {
        if (kv.first == nKind) {
            return 5000 + k;
        }
        ++k;
    }
    return 0;
}

bool CEquipGoodDescPage::IsFunctionDrawn(int nKind) const
{
    if (m_buttons.count(nKind) == 0) {
        return false;
    }
    CPlayer* pMain = Main();
    // Only the take-off kind depends on the player's variable; any other kind present in m_buttons
    // is drawn, even without a main player.
    return nKind != CGoodDesc2Page::BT_TAKEOFF || (pMain && pMain->GetVarInt("mainbar_hicon_8") > 0);
}

template <typename F>
void CEquipGoodDescPage::CloseAndOpen(F&& fnOpen)
{
    m_nPressedButton = 0;
    const CGoods* pGoods = HeldGoods();
    // The id is copied before Close, and the opener receives the copy rather than anything read
    // from the goods afterwards. The page closes even when the goods or the table is missing; then
    // nothing else opens.
    const std::string strUUID = pGoods ? pGoods->GetUUID() : "";
    Close();
    CInterface* t = Table();
    if (pGoods && t) {
        fnOpen(t, strUUID.c_str());
    }
}

void CEquipGoodDescPage::TakeOff()
{
    m_nPressedButton = 0;
    CPlayer* pMain = Main();
    if (!pMain || !HeldGoods()) {
        Close();
        return;
    }
    // -1 means the bag has no empty position for the removed piece. The player gets a notice and
    // the page stays open, so the action can be tried again after making room.
    if (pMain->GetOneEmptyPosInBag() == -1) {
        gm::TNotify(30440, "#00ccff", "", "");
        return;
    }
    // Copied first, so the command sent after Close does not depend on the page's own member.
    const std::string strUUID = m_strGoodsID;
    Close();
    CGoodDesc2Page::SendMountCommand(18, strUUID);
}

void CEquipGoodDescPage::TouchFunctionBt(int nKind)
{
    if (!IsVisible() || m_buttons.count(nKind) == 0) {
        return;
    }
    switch (nKind) {
    case CGoodDesc2Page::BT_TAKEOFF: TakeOff(); break;
    case CGoodDesc2Page::BT_UPSTAR:
        CloseAndOpen([](CInterface* t, const char* id) { t->GetChongXingPage()->Open(id); });
        break;
    case CGoodDesc2Page::BT_QIANGHUA:
        CloseAndOpen([](CInterface* t, const char* id) { t->GetQianghuaPage()->Open(id); });
        break;
    case CGoodDesc2Page::BT_INLAY:
        CloseAndOpen([](CInterface* t, const char* id) { t->GetXiangQianPage()->Open(id); });
        break;
    case CGoodDesc2Page::BT_LEVELUP:
        CloseAndOpen([](CInterface* t, const char* id) { t->GetEquipLevelUpPage()->Open(id); });
        break;
    case CGoodDesc2Page::BT_WASH:
        CloseAndOpen([](CInterface* t, const char* id) { t->GetWashRefinePage()->Open(id); });
        break;
    default: break;
    }
}

// ---- Description ----

void CEquipGoodDescPage::SetSelectRecommendEquip(const char* pszName)
{
    const std::string strName = pszName ? pszName : "";
    const tagRecommendEquipInfo* pChosen = nullptr;
    for (tagRecommendEquipInfo& r : m_recommends) {
        r.selected = !strName.empty() && r.name == strName;
        if (r.selected) {
            pChosen = &r;
        }
    }
    // Both parts are emptied before the rebuild because the builders append to the body. When the
    // goods cannot be found the rebuild returns early, which leaves the description empty and the
    // sell values as they were.
    m_head.clear();
    m_body.clear();
    if (pChosen) {
        // The builder works from a copy, so it holds no pointer into m_recommends while it runs.
        const tagRecommendEquipInfo copy = *pChosen;
        SetGoodDescLineInfoLeft(m_strGoodsID, m_head, m_body, m_nSellMoney, m_nSellGold, &copy);
    } else {
        SetGoodDescLineInfoLeft(m_strGoodsID, m_head, m_body, m_nSellMoney, m_nSellGold, nullptr);
    }
}

// Composes the description from two sources: the head and the sell values come from the goods
// popup, while the base and additional attributes are built by this page. The order of the calls
// is the order of the sections on screen. Without a main player, the goods or the popup, it
// returns before touching any output.
void CEquipGoodDescPage::SetGoodDescLineInfoLeft(const std::string& strUUID, Description& head, Description& body,
                                                 unsigned int& nSellMoney, unsigned int& nSellGold,
                                                 const tagRecommendEquipInfo* pRecommend)
{
    CPlayer* pMain = Main();
    CInterface* t = Table();
    CGoodDesc2Page* pPopup = t ? t->GetGoodDesc2Page() : nullptr;
    const CGoods* g = pMain && !strUUID.empty() ? pMain->GetGoodsByID(strUUID.c_str()) : nullptr;
    if (!g || !pPopup) {
        return;
    }
    // Head lines and sell values as the popup's right column builds them.
    Description popupBody;
    pPopup->SetGoodDescLineInfoRight(strUUID.c_str(), head, popupBody, nSellMoney, nSellGold, 0, nullptr);
    GetJiChuShuXing(g, body, pRecommend);
    GetFuJiaShuXing(g, body);
    pPopup->GetXingJiShuXing(g, body);
    pPopup->GetBaoShiShuXing(g, body, true);
    pPopup->GetJingShiShuXing(g, body, true);
    const int nWidth = static_cast<int>(hud::Width(hud::Rect(this, 1200))) - 20;
    Description desc;
    pPopup->GetWuPinMiaoShu(g, desc, nWidth);
    // Text outside colour tags reads on this page's dark frame.
    for (auto& line : desc) {
        for (auto& run : line) {
            // Only runs in plain opaque black are recoloured, so colours set by tags in the text
            // survive. This covers the goods text alone; the sections already in body keep their
            // black runs.
            if (run.color == 0xFF000000) run.color = 0xFFCBBEAA;
        }
    }
    // Splicing moves the lines over without copying them and leaves desc empty.
    body.splice(body.end(), desc);
}

// Writes the base attribute section: a heading, one line per attribute the goods has, an optional
// wrapped element text and an empty line as spacer. Nothing is written, not even the heading,
// unless the goods has at least one property of kOpen. Properties 303 to 307 get lines but are not
// in that list, so on their own they do not open the section.
void CEquipGoodDescPage::GetJiChuShuXing(const CGoods* g, Description& body, const tagRecommendEquipInfo* pRecommend)
{
    vx::ui::TypeFont* pFont = Font();
    if (!g || !pFont) {
        return;
    }
    static const int kOpen[] = {300, 301, 311, 312, 313, 314, 400, 401, 402, 403};
    if (std::none_of(std::begin(kOpen), std::end(kOpen), [&](int p) { return g->checkEGP(p); })) {
        return;
    }
    body.push_back(Line{TextRun(hud::Text(30213), 0xFF000000, 0)});
    float fRate = 0.0f;
    int nFlat = 0;
    const uint32_t dwType = g->GetGoodsType();
    CInterface* t = Table();
    // Only goods types 2 and 3 ask the strengthening page for a bonus; for other types the rate
    // and flat part stay 0, so nBonus is 0 too.
    if ((dwType == 2 || dwType == 3) && t) {
        t->GetQianghuaPage()->GetCurPinZhiLevelAdd(fRate, static_cast<int>(g->getEGP(EGP_GOODSLEVEL)),
                                                   static_cast<int>(g->getEGP(EGP_PINZHI)), nFlat);
    }
    struct Attr {
        int prop;
        int label;
        uint32_t color;
    };
    // The first six rows must stay in the order of compareValues, because the row index i is used
    // to read that array. New attributes without a comparison value belong after them.
    static const Attr kAttrs[] = {{300, 30050, 0xFF000000}, {301, 30051, 0xFF000000}, {311, 30052, 0xFF000000},
                                  {312, 30333, 0xFF000000}, {313, 30332, 0xFF000000}, {314, 30330, 0xFF000000},
                                  {303, 30160, 0xFF000000}, {304, 30161, 0xFF000000}, {305, 30774, 0xffff5400},
                                  {306, 30163, 0xFF000000}, {307, 30164, 0xFF000000}};
    char sz[1024];
    for (size_t i = 0; i < sizeof(kAttrs) / sizeof(kAttrs[0]); ++i) {
        const Attr& a = kAttrs[i];
        if (!g->checkEGP(a.prop)) {
            continue;
        }
        const int v = static_cast<int>(g->getEGP(a.prop));
        // The rate applies to the base value and is cut to a whole number before the flat part is
        // added. A value of 200 with rate 0.25 and flat 3 gives 50 + 3 = 53. Without a
        // recommendation the line then reads +200(+53), with one it reads +253.
        const int nBonus = static_cast<int>(static_cast<float>(v) * fRate) + nFlat;
        FormatCut(sz, sizeof(sz), "%s: ", hud::Text(a.label));
        float w = pFont->GetRichTextWidth(sz);
        Line line{TextRun(sz, 0xFFEB4800, 0)};
        // While comparing, the first six attributes show a single total, with a negative bonus
        // counted as 0, so the difference behind it refers to one number. Later rows have no
        // comparison value and keep the split form.
        if (pRecommend && i < 6) {
            std::snprintf(sz, sizeof(sz), "+%d", v + std::max(nBonus, 0));
            line.push_back(TextRun(sz, a.color, static_cast<int>(w)));
            w += pFont->GetRichTextWidth(sz);
            const int nCompare = pRecommend->compareValues[i];
            // A difference of 0 adds neither icon nor number. Otherwise the icon starts 20 after
            // the total and the number another 24 further on.
            if (nCompare != 0) {
                Run icon = TextRun("", 0xFFFFFFFF, static_cast<int>(w) + 20, 0);
                icon.imageSetId = 0;
                icon.iconId = 2;
                line.push_back(icon);
                std::snprintf(sz, sizeof(sz), "%d", nCompare);
                line.push_back(TextRun(sz, 0xFFA3CC00, static_cast<int>(w) + 20 + 24));
            }
        } else {
            std::snprintf(sz, sizeof(sz), "+%d", v);
            line.push_back(TextRun(sz, a.color, static_cast<int>(w)));
            w += pFont->GetRichTextWidth(sz);
            if (nBonus >= 1) {
                line.push_back(TextRun("(", 0xFFEFE3D0, static_cast<int>(w)));
                w += pFont->GetRichTextWidth("(");
                std::snprintf(sz, sizeof(sz), "+%d", nBonus);
                line.push_back(TextRun(sz, 0xFF00FF18, static_cast<int>(w)));
                w += pFont->GetRichTextWidth(sz);
                line.push_back(TextRun(")", 0xFFEFE3D0, static_cast<int>(w)));
            }
        }
        body.push_back(std::move(line));
    }
    if (g->checkEGP(EGP_GEM_THUNDER)) {
        // The element text's numbers are not defined: it is shown with zeros.
        FormatCut(sz, sizeof(sz), hud::Text(30335), 0, 0, 0);
        std::vector<std::string> parts;
        pFont->SplitText(sz, hud::Width(hud::Rect(this, 1200)) - 30.0f, parts, 1.0f);
        for (const std::string& p : parts) {
            body.push_back(Line{TextRun(p, 0xFF000000, 0)});
        }
    }
    body.push_back(Line{TextRun("", 0xFFCBBEAA, 0)});
}

// Writes the additional attribute section from six property triples. Slot n reads its kind from
// 280 + n, its value from 290 + n and its grade from 430 + n, so slot 3 uses 283, 293 and 433.
void CEquipGoodDescPage::GetFuJiaShuXing(const CGoods* g, Description& body)
{
    vx::ui::TypeFont* pFont = Font();
    if (!g || !pFont) {
        return;
    }
    bool bAny = false;
    for (int n = 1; n <= 6; ++n) {
        const int nKindProp = 280 + n, nValueProp = 290 + n, nGradeProp = 430 + n;
        float v = g->checkEGP(nKindProp) && g->getEGP(nValueProp) != 0 ? static_cast<float>(g->getEGP(nValueProp)) : 0.0f;
        CWashRefinePage::FreshColorAndAddvalue(v, g, nGradeProp);
        // Tested after the wash page has worked on v, so it is the resulting value that decides
        // whether the slot gets a line, not merely the presence of the kind property.
        if (v <= 0.0f) {
            continue;
        }
        // The heading waits for the first slot with a positive value, so goods without additional
        // attributes get no empty section. The same flag adds the spacer line at the end.
        if (!bAny) {
            body.push_back(Line{TextRun(hud::Text(30214), 0xFF00CC00, 0)});
            bAny = true;
        }
        const int nText = CWashRefinePage::TypeObtain(static_cast<int>(g->getEGP(nKindProp)));
        // Attributes whose text id lies above 10425 hold their value in tenths: 25 is shown as
        // 2.5.
        if (nText > 10425) {
            v /= 10.0f;
        }
        const std::string strText = CWashRefinePage::SetTextPublic(g, nText, v, nGradeProp);
        if (strText.empty()) {
            continue;
        }
        // The text is cut at its first plus sign to colour label and number separately.
        // "Name+12+3" becomes "Name: " and "+12"; anything from a second plus on is dropped.
        // Without a plus the whole text becomes the label and no number run is added.
        const size_t nPlus = strText.find('+');
        const std::string strLabel = strText.substr(0, nPlus) + ": ";
        Line line{TextRun(strLabel, 0xfff0e800, 0)};
        if (nPlus != std::string::npos) {
            const size_t nEnd = strText.find('+', nPlus + 1);
            line.push_back(TextRun("+" + strText.substr(nPlus + 1, nEnd == std::string::npos ? nEnd : nEnd - nPlus - 1),
                                   0xFF000000, static_cast<int>(pFont->GetRichTextWidth(strLabel.c_str()))));
        }
        body.push_back(std::move(line));
    }
    if (bAny) {
        body.push_back(Line{TextRun("", 0xFFCBBEAA, 0)});
    }
}

// ---- Input ----

void CEquipGoodDescPage::HandleInput()
{
    if (!IsVisible() || !Main()) {
        return;
    }
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(10000));
    if (pClose && pClose->TestClick()) {
        Close();
    }
}

// Records where a touch on the recommendation list starts. An anchor of 0 and a negative down
// point both mean that no list touch is active, so a touch starting elsewhere can neither scroll
// nor select. A tap not yet taken by RenderList is discarded.
bool CEquipGoodDescPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 2200), pt.x, pt.y)) {
        m_fDragAnchor = pt.y;
        m_listDown[0] = pt.x;
        m_listDown[1] = pt.y;
    } else {
        m_fDragAnchor = 0.0f;
        m_listDown[0] = m_listDown[1] = -1.0f;
    }
    m_listTap[0] = m_listTap[1] = -1.0f;
    return true;
}

bool CEquipGoodDescPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || m_fDragAnchor == 0.0f) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const float dy = pt.y - m_fDragAnchor;
    // The list scrolls in steps of at least kTapRange, since the anchor moves only when a step is
    // taken. From a start at 300, a move to 340 does nothing, and a move to 355 scrolls by 55 and
    // makes 355 the new anchor.
    if (std::fabs(dy) >= kTapRange) {
        float fTotal = 0.0f;
        for (const tagRecommendEquipInfo& r : m_recommends) {
            fTotal += r.height;
        }
        // Entries are 2 apart, so n of them add n - 1 gaps. Three entries of height 100 in a list
        // 200 high give 300 + 4 - 200 = 104 as the largest offset; a list that fits cannot scroll.
        fTotal += 2.0f * static_cast<float>(std::max<int>(0, static_cast<int>(m_recommends.size()) - 1));
        const float fMax = std::max(0.0f, fTotal - hud::Height(hud::Rect(this, 2200)));
        m_fListOffset = std::clamp(m_fListOffset + dy, 0.0f, fMax);
        m_fDragAnchor = pt.y;
        // Once the list has scrolled, the touch no longer counts as a tap, even if the finger
        // returns to where it started.
        m_listDown[0] = m_listDown[1] = -1.0f;
    }
    return true;
}

bool CEquipGoodDescPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // A tap needs a start inside the list that never turned into a scroll, and a release inside it
    // less than kTapRange away on both axes. It is only stored here; RenderList acts on it in a
    // later frame.
    if (m_listDown[0] >= 0.0f && hud::Inside(hud::Rect(this, 2200), pt.x, pt.y) &&
        std::fabs(pt.x - m_listDown[0]) < kTapRange && std::fabs(pt.y - m_listDown[1]) < kTapRange) {
        m_listTap[0] = pt.x;
        m_listTap[1] = pt.y;
    }
    m_listDown[0] = m_listDown[1] = -1.0f;
    m_fDragAnchor = 0.0f;
    return true;
}

// ---- Frame ----

void CEquipGoodDescPage::Render()
{
    if (!IsVisible() || !Main()) {
        return;
    }
    const CGoods* g = HeldGoods();
    // The goods may have left the player since the page opened, so this is checked each frame and
    // the page closes itself instead of drawing an old description.
    if (!g) {
        Close();
        return;
    }
    DrawBackGround();
    vx::ui::Dialog::Render();
    vx::ui::TypeFont* pFont = Font();
    if (!pFont) {
        return;
    }
    const float fs = static_cast<float>(pFont->GetFontSize());
    const RECTF title = hud::Rect(this, 1100);
    const RECTF side = hud::Rect(this, 1102);
    pFont->BeginRenderText();
    int n = 0;
    float y = 0.0f;
    for (const auto& line : m_head) {
        if (n == 0) {
            float w = 0.0f;
            // The first head line is the title. Its full width is added up over all runs before
            // any is drawn, so that the line is centred as a whole.
            for (const auto& run : line) w += pFont->GetWidthFromString(run.text.c_str());
            for (const auto& run : line) {
                pFont->RenderText((title.left + title.right) / 2.0f - w / 2.0f + static_cast<float>(run.x),
                                  title.bottom - fs - 5.0f, run.text.c_str(), run.color, 1.0f);
            }
        } else {
            // The other head lines are drawn at 0.8 scale beside control 1102. Their step shrinks
            // with the scale: a font size of 20 gives 16 + 2 = 18.
            y = n == 1 ? side.bottom - fs + 5.0f : y - (0.8f * fs + 2.0f);
            for (const auto& run : line) {
                pFont->RenderText(side.right + 5.0f + static_cast<float>(run.x), y, run.text.c_str(), run.color, 0.8f);
            }
        }
        ++n;
    }
    pFont->EndRenderText();
    const RECTF area = hud::Rect(this, 1200);
    // Inside the clip, positions are relative to the area's corner, which is why the body lines
    // start at x = 5 and not at area.left.
    vx::graphics::BeginClipRectRender(&area, 14);
    int k = 0;
    for (const auto& line : m_body) {
        const float ly = static_cast<float>(m_nBodyOffset) - static_cast<float>(k) * (fs + 5.0f);
        for (const auto& run : line) {
            const float x = 5.0f + static_cast<float>(run.x);
            if (run.type == 0) {
                hud::Icon(static_cast<unsigned int>(run.imageSetId), static_cast<unsigned int>(run.iconId),
                          RECTF{x, x + fs, ly, ly + fs});
            } else {
                pFont->BeginRenderText();
                pFont->RenderText(x, ly, run.text.c_str(), run.color, 1.0f);
                pFont->EndRenderText();
            }
        }
        ++k;
    }
    vx::graphics::EndClipRectRender();
    GameManager::GetInstance()->RenderGoodsAndPinzhiBg(hud::Rect(this, 1103), g->GetOrigName(), 5, 0xFFFFFFFFu);
    if (!m_recommends.empty()) {
        // Runs after the head and body loops have finished, because a tap handled there clears and
        // refills both.
        RenderList();
    }
    // Function buttons: a band per shown kind under the column's top.
    float w = 0.0f, h = 0.0f;
    hud::IconSize(0, 109, &w, &h);
    const RECTF column = hud::Rect(this, 4000);
    static const std::map<int, std::pair<int, int>> kLook = {
        {2, {80006, 16}}, {6, {80010, 16}}, {7, {80011, 16}}, {9, {80012, 16}}, {10, {80013, 16}}, {11, {80014, 16}}};
    int b = 0;
    for (const auto& kv : m_buttons) {
        const float top = column.top + static_cast<float>(b) * (h + 27.0f);
        // Advanced before the visibility test, so a hidden button leaves its gap and the others
        // stay lined up with their control windows.
        ++b;
        if (!IsFunctionDrawn(kv.first)) {
            continue;
        }
        const auto it = kLook.find(kv.first);
        const RECTF band{column.left, column.left + 168.0f, top, top + h};
        if (m_nPressedButton == kv.first) {
            hud::Icon(0, 110, RECTF{band.left - 5.0f, band.left + 173.0f, band.top - 5.0f, band.top + h + 5.0f});
        } else {
            hud::Icon(0, it != kLook.end() ? static_cast<unsigned int>(it->second.second) : 16u, band);
        }
        if (it != kLook.end()) {
            const char* pszLabel = hud::Text(it->second.first);
            pFont->BeginRenderText();
            pFont->RenderText(band.left + 84.0f - pFont->GetWidthFromString(pszLabel) / 2.0f,
                              (band.top + band.bottom) / 2.0f - fs / 2.0f, pszLabel, 0xFFF3CE9F, 1.0f);
            pFont->EndRenderText();
        }
    }
}

// Walks the recommendations from the top of the list and carries out a stored tap on the square
// cell at the head of an entry. Cells are laid out relative to the list area and shifted by its
// corner for the test, because the tap is in screen coordinates.
void CEquipGoodDescPage::RenderList()
{
    const RECTF area = hud::Rect(this, 2200);
    const RECTF cellRef = hud::Rect(this, 2101);
    const float fSide = hud::Width(cellRef);
    float yTop = hud::Height(area) + m_fListOffset;
    for (tagRecommendEquipInfo& r : m_recommends) {
        const float cellLeft = cellRef.left - area.left;
        const RECTF cell{cellLeft, cellLeft + fSide, yTop - fSide, yTop};
        const RECTF onScreen{cell.left + area.left, cell.right + area.left, cell.top + area.top, cell.bottom + area.top};
        if (m_listTap[0] >= 0.0f && hud::Inside(onScreen, m_listTap[0], m_listTap[1])) {
            // Tapping the selected entry again sends an empty name, which returns to the plain
            // description. The name is copied and the tap cleared before the rebuild, so one tap
            // acts once.
            const std::string strName = r.selected ? std::string() : r.name;
            m_listTap[0] = m_listTap[1] = -1.0f;
            SetSelectRecommendEquip(strName.c_str());
            return;
        }
        yTop -= r.height + 2.0f;
    }
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(2301))) {
        pBar->SetPos(static_cast<int>(m_fListOffset));
    }
}
