// General awakening page: the owned generals list, the selected general's star
// before and after, the costs with the role's holdings, the attributes at this
// and the next star, and the awaken request (1/247 sub-id 330).
//   Opening: Create, Open, Initialize, Close, FreeTextures
//   Rules: AwakenButton, GetMaterialData, StartAwakenAnimation
//   Frame: Render, ChromeRender, ListRender, AwakenRender, AttributeRender, DrawHint
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded

#include "interface/generals/MilitaryOfficerAwakenPage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/generals/ZhenFaPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using Record = CMilitaryOfficerMainPage::GENERALHAVELIST;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
// Colour string handed to gm::TNotify3 with the notices sent from this page.
constexpr const char* kNotice = "#00ccff";
// The one key serves both as the lookup into m_mapFeeFunction and as the rule passed to the buying
// page, so the two must stay the same.
constexpr const char* kFeeRule = "PLA_GENERALS_AWAKEN";

using pages::Main;
using pages::Table;
using pages::Text;

CMilitaryOfficerMainPage* Roster() { return pages::Get(&CInterface::GetMilitaryOfficerMainPage); }

// Finds a general by id in the roster page's map, giving null when there is no roster page or the
// id is unknown. The pointer reaches into the map itself, so callers look it up afresh instead of
// keeping it between frames.
const Record* RosterRecord(uint32_t dwGeneral)
{
    CMilitaryOfficerMainPage* r = Roster();
    if (!r) {
        return nullptr;
    }
    const auto it = r->rosterMap.find(dwGeneral);
    return it != r->rosterMap.end() ? &it->second : nullptr;
}

// The goods name of a key (its "nameid" as language text).
const char* GoodsName(const std::string& strKey)
{
    const zConfigTable* pGoods = GetGoodsTable();
    return Text(pGoods ? pGoods->cellToInt32(strKey.c_str(), "nameid") : 0);
}

// The role's amount of a currency key: money, gold, else 0.
int64_t Purse(CPlayer* p, const std::string& strKey)
{
    if (strKey == "money") {
        return static_cast<int64_t>(p->GetMoney());
    }
    if (strKey == "gold") {
        return static_cast<int64_t>(p->GetGold());
    }
    return 0;
}

// Fills the single string argument into the language text nText and shows it; longer results are
// limited by the 256-byte buffer.
void Notice(int nText, const char* pszArg)
{
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(nText), pszArg);
    gm::TNotify3(sz, kNotice);
}

// Draws a row of dwCeiling stars, the first nLit with icon 37 and the rest with icon 200. With a
// ceiling of 5, 3 lit and a width of 20, the stars stand at offsets 0, 22, 44, 66 and 88, and the
// last two are unlit. The cap of 32 bounds the loop when the ceiling holds a huge value.
void DrawStars(const RECTF& rc, uint32_t dwCeiling, int32_t nLit)
{
    const float w = hud::Width(rc);
    for (uint32_t i = 0; i < dwCeiling && i < 32; ++i) {
        hud::Icon(0, static_cast<int32_t>(i) < nLit ? 37u : 200u, hud::Moved(rc, static_cast<float>(i) * (w + 2.0f), 0.0f));
    }
}

#pragma pack(push, 1)
// Packed to one byte because this is the exact byte layout that goes to the server. The head takes
// 10 of the 18 bytes, so normal alignment would put padding before dwGeneral; the assertion below
// catches such a change.
struct stAwakenCmd {
    Cmd::t_GameCmdExt head;
    uint32_t dwGeneral;
    uint32_t dwZero;
};
#pragma pack(pop)
static_assert(sizeof(stAwakenCmd) == 18, "awaken request is 18 bytes");

// The four base attributes with their labels.
constexpr const char* kAttrs[4] = {"ERP_BASEHP", "ERP_BASEMP", "ERP_BASEATTACKADD", "ERP_BASEDEFENSEADD"};

// Multiplies the quality's "addon" factor by the star row's base value and cuts off the fraction:
// 1.5 times 25 is 37.5 and gives 37. A missing table or a negative star gives 0. nAttr indexes
// kAttrs unchecked, so it must lie in 0 to 3.
int AttributeAt(const Record& r, int nAttr, int32_t nStar)
{
    const zConfigTable* pQuality = GetGeneralQualityTable();
    const zConfigTable* pStar = GetGeneralStarAttirbuteTable();
    if (!pQuality || !pStar || nStar < 0) {
        return 0;
    }
    const float f = pQuality->cellToFloat(r.color, "addon") *
                    pStar->cellToFloat(static_cast<uint32_t>(nStar), kAttrs[nAttr]);
    return static_cast<int>(f);
}

}  // namespace

CMilitaryOfficerAwakenPage::~CMilitaryOfficerAwakenPage() { FreeTextures(); }

// The base dialog is created first, and nothing else is set up if that fails. The animation ids
// set here stay for the page's life; Initialize resets clocks but not ids.
bool CMilitaryOfficerAwakenPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    m_animEffect.dwAnimID = 61;
    m_animUp.dwAnimID = 41;
    m_animDown.dwAnimID = 42;
    m_animHints[0].dwAnimID = m_animHints[1].dwAnimID = kHintAnim;
    return true;
}

// Goes through the handles by address so that each can be zeroed after deletion. Zero means no
// texture, which lets Initialize, Close and the destructor call this in turn without deleting a
// texture twice.
void CMilitaryOfficerAwakenPage::FreeTextures()
{
    for (unsigned int* h : {&m_hBack1, &m_hBack2, &m_hPicture}) {
        if (*h) {
            vx::graphics::DeleteTexture(*h);
            *h = 0;
        }
    }
}

// Does nothing if the page is already visible or the VIP table is absent. Initialize has to
// succeed before the page becomes the popup, since the frame code relies on the row height,
// textures and style indices it sets.
void CMilitaryOfficerAwakenPage::Open(uint32_t dwGeneral, float fOffset)
{
    if (IsVisible() || !GetVipListTable()) {
        return;
    }
    PlayUiSoundEffect(1);
    if (Initialize(dwGeneral, fOffset) != 1) {
        return;
    }
    BeginPopup();
    // Done after BeginPopup, with this page passed along, so that the new page already stands as
    // popup when the roster page closes the related one.
    if (CMilitaryOfficerMainPage* pRoster = Roster()) {
        pRoster->CloseRelatedPage(this);
    }
}

// Puts the page into a fresh state for one general: touch and press marks, the awakening
// animation, the pulses and the scroll position. Returns 0 before changing anything when there is
// no main player.
int CMilitaryOfficerAwakenPage::Initialize(uint32_t dwGeneral, float fOffset)
{
    if (!Main()) {
        return 0;
    }
    m_dwOpenGeneral = dwGeneral;
    // -1 means no finger is followed and neither a tab nor a row is pressed.
    m_nTouchID = m_nPressedTab = m_nPressedRow = -1;
    m_dwPressedGeneral = 0;
    m_nAnimState = m_nAnimPercent = 0;
    m_animEffect.dwCurTime = m_animEffect.dwTimes = 0;
    m_bPulseUp[0] = m_bPulseUp[1] = true;
    m_nPulseAlpha[0] = m_nPulseAlpha[1] = 60;
    m_list.Reset();
    const RECTF area = hud::Rect(this, 3001), row = hud::Rect(this, 3002);
    m_fRowHeight = hud::Height(row);
    // Counts whole rows: an area 400 high with rows of 90 gives 4. A row height of zero gives 0
    // instead of a division by zero.
    m_nRowsFit = m_fRowHeight > 0.0f ? static_cast<int>(hud::Height(area) / m_fRowHeight) : 0;
    // Set after Reset, so that the offset handed over by the calling page is the one that stands
    // and the list opens where the player left it.
    m_list.fOffset = fOffset;
    m_fOpenOffset = fOffset;
    // Frees what an earlier opening may still hold before the handles are overwritten; otherwise
    // those textures could no longer be deleted.
    FreeTextures();
    m_hBack1 = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    m_hBack2 = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
    m_hPicture = vx::graphics::CreateTexture("interfacetexture/juexing.jpg", false);
    // The image set number given here must match the one later passed to hud::Frame with the same
    // array: 0 for both static frames, 3 for the selection and 11 for the row.
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wSelect);
    vx::ui::Static::QueryStyleImageRectIndex(11, "StaticNormal", m_wRow);
    return 1;
}

void CMilitaryOfficerAwakenPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup is ended only if it is this page. When another page has already taken over as
    // popup, closing this one must not end that one.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    FreeTextures();
}

// ---- Rules ----

int CMilitaryOfficerAwakenPage::GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials)
{
    CInterface* t = Table();
    CGoldSupplementaryMaterialshPage* pBuy = t ? t->GetGoldSupplementaryMaterialshPage() : nullptr;
    CPlayer* p = Main();
    // These early returns leave the caller's vector as it was; it is cleared only once buying is
    // known to be allowed.
    if (!pBuy || !p) {
        return 1;
    }
    const auto fee = pBuy->m_mapFeeFunction.find(kFeeRule);
    // Buying needs both an entry for the fee rule and a VIP level of at least canviplevel; without
    // either the answer is 1, and AwakenButton falls back to a plain notice.
    if (fee == pBuy->m_mapFeeFunction.end() || static_cast<int>(p->GetVipLevel()) < fee->second.canviplevel) {
        return 1;
    }
    materials.clear();
    if (const Record* r = RosterRecord(m_dwOpenGeneral)) {
        // Starts at 1 because cost 0 is the currency, which AwakenButton checks by itself. Needing
        // 10 and holding 4 adds an entry with nHave 4 and nNeed 10; holding 10 adds nothing, and
        // an empty key is skipped.
        for (int i = 1; i <= 2; ++i) {
            CGoldSupplementaryMaterialshPage::MATERIALRELATED m;
            m.strOrigName = r->awakenCostKeys[i];
            m.nHave = m.strOrigName.empty() ? 0 : p->GetBagBackGoodsNumberORIGNAME(m.strOrigName.c_str());
            m.nNeed = r->awakenCostAmounts[i];
            if (!m.strOrigName.empty() && m.nHave < m.nNeed) {
                materials.push_back(m);
            }
        }
    }
    return materials.empty() ? 1 : 0;
}

// Checks run in a fixed order, star ceiling, level, currency, then materials, and the first that
// fails tells the player and stops. Nothing is deducted and no star is raised here: the method
// just sends the request.
void CMilitaryOfficerAwakenPage::AwakenButton()
{
    const Record* r = RosterRecord(m_dwOpenGeneral);
    CPlayer* p = Main();
    if (!r || !p) {
        return;
    }
    // Both sides are widened to 64 bits so that a signed star keeps its sign; compared as 32-bit
    // unsigned, a star of -1 would count as 4294967295 and look finished.
    if (static_cast<int64_t>(r->star) >= static_cast<int64_t>(r->starceiling)) {
        gm::TNoastL(11967, 0xCCFF);
        return;
    }
    if (static_cast<uint32_t>(r->level) < static_cast<uint32_t>(r->awakenLevel)) {
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(11969), r->awakenLevel);
        gm::TNotify3(sz, kNotice);
        return;
    }
    // Amounts compare unsigned: a negative cost (bad table data) blocks awakening.
    if (static_cast<uint64_t>(Purse(p, r->awakenCostKeys[0])) < static_cast<uint32_t>(r->awakenCostAmounts[0])) {
        Notice(11968, GoodsName(r->awakenCostKeys[0]));
        return;
    }
    const int nHave1 = p->GetBagBackGoodsNumberORIGNAME(r->awakenCostKeys[1].c_str());
    const int nHave2 = p->GetBagBackGoodsNumberORIGNAME(r->awakenCostKeys[2].c_str());
    // Materials are compared as signed numbers, unlike the currency, so holding exactly the needed
    // amount is enough.
    const bool bShort1 = nHave1 < r->awakenCostAmounts[1], bShort2 = nHave2 < r->awakenCostAmounts[2];
    if (bShort1 || bShort2) {
        std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> missing;
        CInterface* t = Table();
        // The buying page is offered if GetMaterialData allows it and lists something. Otherwise
        // one notice names the first short material, even when both are short.
        if (GetMaterialData(missing) == 0 && t && t->GetGoldSupplementaryMaterialshPage()) {
            t->GetGoldSupplementaryMaterialshPage()->Open(kFeeRule, missing, this);
        } else {
            Notice(11968, GoodsName(r->awakenCostKeys[bShort1 ? 1 : 2]));
        }
        return;
    }
    // The braces zero the whole request, so header fields that are not set below do not carry
    // stack contents to the server.
    stAwakenCmd cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 247;
    cmd.head.dwSeq = 0;
    cmd.head.dwSubId = 330;
    cmd.dwGeneral = r->id;
    cmd.dwZero = 0;
    // The pointer is to the inner head, but the length covers the full struct, so the general's id
    // after it is sent too.
    gm::SendMsgToServer(&cmd.head.head, static_cast<int>(sizeof(cmd)));
    // Copied when the request goes out, so it keeps the skill name of this star even if the record
    // changes before the reply.
    m_nGeneralNameID = r->awakenSkillName;
}

// Sets state 1 with an empty bar; AwakenRender moves it on from there. A call during a running
// animation starts it over.
void CMilitaryOfficerAwakenPage::StartAwakenAnimation()
{
    m_bStarRaised = true;
    m_nAnimState = 1;
    m_nAnimPercent = 0;
    m_animEffect.dwCurTime = m_animEffect.dwTimes = 0;
}

// ---- Frame ----

float CMilitaryOfficerAwakenPage::ListMax()
{
    CMilitaryOfficerMainPage* pRoster = Roster();
    const size_t n = pRoster ? pRoster->rosterList.size() : 0;
    return static_cast<float>(n) * m_fRowHeight - hud::Height(hud::Rect(this, 3001));
}

// Places a row by shifting the template row 3002; y gets smaller for later rows and larger as the
// list scrolls on. With rows of 90 and an offset of 90, row 1 lies exactly on the template and row
// 0 is shifted by +90. The result is in page coordinates, as the touch tests need.
RECTF CMilitaryOfficerAwakenPage::RowRect(int nRow)
{
    return hud::Moved(hud::Rect(this, 3002), 0.0f, m_list.fOffset - static_cast<float>(nRow) * m_fRowHeight);
}

// Later calls draw over earlier ones, so their order is the layering. Drawing also moves the state
// on: the list's scrolling, the pulses and the awakening bar advance here, so a second call in one
// frame would speed them up.
void CMilitaryOfficerAwakenPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    ChromeRender();
    DrawBackGround();
    ListRender();
    AwakenRender();
    AttributeRender();
    DrawControl();
    DrawForeground();
}

void CMilitaryOfficerAwakenPage::ChromeRender()
{
    hud::Halves(m_hBack1, m_hBack2);
    // Pairs of layout rectangle and icon number in image set 0.
    static const unsigned int kIcons[3][2] = {{2000, 29}, {2002, 30}, {2004, 31}};
    for (const auto& l : kIcons) {
        hud::Icon(0, l[1], hud::Rect(this, l[0]));
    }
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    CPlayer* p = Main();
    if (p) {
        char sz[3][32];
        hud::CurrencyTexts(p, sz);
        static const unsigned int kBoxes[3] = {2001, 2003, 2005};
        hud::ValueBoxes(this, m_pFont, kBoxes, sz, 3);
    }
    hud::Frame(0, m_wStatic8, hud::Rect(this, 3000));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 4000));
    hud::Icon(15, 16, hud::Rect(this, 1002));
    hud::Icon(15, 0, hud::Rect(this, 1006));
    hud::GeneralTabs(this, m_pFont, 1007, m_nPressedTab, 1);
    const Record* r = RosterRecord(m_dwOpenGeneral);
    // The currency cost is shown only while a further star can be reached.
    if (r && static_cast<int64_t>(r->star) < static_cast<int64_t>(r->starceiling)) {
        hud::Icon(0, 33, hud::Rect(this, 1004));
        const RECTF rc = hud::Rect(this, 1005);
        const std::string& strKey = r->awakenCostKeys[0];
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(11551), GoodsName(strKey), r->awakenCostAmounts[0]);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - fs) / 2.0f, sz, kWhite, 1.0f);
        m_pFont->EndRenderText();
        // Starts with the gold icon, 29 of set 0; money takes 30. Other keys get their set and
        // icon from the goods table, or 0 and 0 without that table.
        unsigned int set = 0, icon = 29;
        if (strKey == "money") {
            icon = 30;
        } else if (strKey != "gold") {
            const zConfigTable* pGoods = GetGoodsTable();
            set = pGoods ? static_cast<unsigned int>(pGoods->cellToInt32(strKey.c_str(), "imagesetid")) : 0;
            icon = pGoods ? static_cast<unsigned int>(pGoods->cellToInt32(strKey.c_str(), "iconid")) : 0;
        }
        float w = 0.0f, h = 0.0f;
        hud::IconSize(set, icon, &w, &h);
        // The icon follows directly after the measured text, at 0.9 of its size and centred in
        // height: 40 high in a box of 50 it becomes 36 and starts 7 from the edge.
        const float x = rc.left + m_pFont->GetWidthFromString(sz);
        const float y = rc.top + (hud::Height(rc) - h * 0.9f) / 2.0f;
        hud::Icon(set, icon, RECTF{x, x + w * 0.9f, y, y + h * 0.9f});
    }
}

void CMilitaryOfficerAwakenPage::ListRender()
{
    CMilitaryOfficerMainPage* pRoster = Roster();
    // A row height of zero would make the division for the first row below invalid.
    if (!pRoster || m_fRowHeight <= 0.0f) {
        return;
    }
    const std::vector<Record>& list = pRoster->rosterList;
    const RECTF area = hud::Rect(this, 3001), tmpl = hud::Rect(this, 3002);
    const int n = static_cast<int>(list.size());
    const bool bScrolls = n > m_nRowsFit;
    if (bScrolls) {
        // Advance moves the scroll first and Clamp then brings it back into range, so the rows
        // below are placed with a valid offset.
        m_list.Advance();
        m_list.Clamp(ListMax());
    }
    const int first = std::max(0, static_cast<int>(m_list.fOffset / m_fRowHeight));
    const float fs = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
    m_colorAnim.Calculate(vx::time::GetCurTime());
    vx::graphics::BeginClipRectRender(&area, 81);
    // The <= takes one row more than fits, because a scrolled list shows cut rows at its ends:
    // with an offset of 45, rows of 90 and four that fit, rows 0 to 4 are drawn. The clip cuts
    // what sticks out.
    for (int i = first; i <= first + m_nRowsFit && i < n; ++i) {
        const Record& r = list[static_cast<size_t>(i)];
        const RECTF row = RowRect(i);
        // Inside the clip, positions count from the area's corner. A child rectangle is laid out
        // on the template row, so it moves by the row's shift and back by the area's origin. With
        // area.top 100, template top 410 and row top 320, dy is -190, and a child at 430 is drawn
        // at 240.
        const float dx = -area.left, dy = row.top - tmpl.top - area.top;
        auto at = [&](unsigned int id) { return hud::Moved(hud::Rect(this, id), dx, dy); };
        hud::Frame(11, m_wRow, hud::Moved(row, -area.left, -area.top));
        const RECTF head = at(3003);
        hud::Icon(14, 3, head);
        uint32_t set = 0, icon = 0;
        CMilitaryOfficerMainPage::GetQualityIcon(static_cast<int>(r.color), set, icon);
        hud::Icon(set, icon, hud::Grow(head, -5.0f));
        hud::Icon(r.headimaseid, r.headicon, hud::Grow(head, -5.0f));
        // Values 0 to 6 map to icons 28 to 34, so 3 gives 31; a value outside that range falls
        // back to 28.
        hud::Icon(2, r.fiveelements >= 0 && r.fiveelements <= 6 ? 28u + static_cast<uint32_t>(r.fiveelements) : 28u,
                  at(3004));
        DrawStars(at(3006), r.starceiling, r.star);
        // The selection is matched by id and not by row number, so the mark stays on the general
        // if the roster order changes.
        if (r.id == m_dwOpenGeneral) {
            hud::Frame(3, m_wSelect, hud::Grow(hud::Moved(row, -area.left, -area.top), 5.0f), m_colorAnim.GetColor());
        }
        char szLevel[256], szPower[256];
        FormatCut(szLevel, sizeof(szLevel), Text(11259), r.level);
        FormatCut(szPower, sizeof(szPower), Text(11268), r.power);
        const RECTF name = at(3005), level = at(3007), power = at(3008);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(name.left, name.top + (hud::Height(name) - fs) / 2.0f, Text(static_cast<int>(r.nameid)),
                            kBlack, 0.9f);
        m_pFont->RenderText(level.left, level.top + (hud::Height(level) - fs) / 2.0f, szLevel, kWhite, 0.9f);
        m_pFont->RenderText(power.left, power.top + (hud::Height(power) - fs) / 2.0f, szPower, kWhite, 0.9f);
        m_pFont->EndRenderText();
    }
    vx::graphics::EndClipRectRender();
    // The scroll arrows are drawn after the clip ends, so they use page coordinates and are not
    // cut by the list area. Each shows only while there is more list in its direction.
    if (bScrolls) {
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        const uint32_t dt = vx::time::GetTimeElapse();
        if (m_list.fOffset > 0.0f) {
            const RECTF rc = hud::Rect(this, 3009);
            m_animUp.dwCurTime += dt;
            pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_animUp, kWhite);
        }
        if (m_list.fOffset < ListMax()) {
            const RECTF rc = hud::Rect(this, 3010);
            m_animDown.dwCurTime += dt;
            pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_animDown, kWhite);
        }
    }
}

void CMilitaryOfficerAwakenPage::AwakenRender()
{
    const RECTF picture = hud::Rect(this, 4001);
    if (m_hPicture) {
        vx::graphics::BeginSelfAlphaBlendMode(1, 0);
        vx::graphics::RenderTexture(picture.left, picture.top, hud::Width(picture), hud::Height(picture), kWhite,
                                    m_hPicture, false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
    const Record* r = RosterRecord(m_dwOpenGeneral);
    CPlayer* p = Main();
    if (!r || !p) {
        return;
    }
    // The hints on the tabs belong to generals in state 1; for others they are left out.
    if (r->state == 1) {
        DrawHint();
    }
    uint32_t set = 0, icon = 0;
    CMilitaryOfficerMainPage::GetQualityIcon(static_cast<int>(r->color), set, icon);
    for (unsigned int id : {4013u, 4014u}) {
        const RECTF rc = hud::Rect(this, id);
        hud::Icon(set, icon, rc);
        hud::Icon(r->headimaseid, r->headicon, hud::Grow(rc, -5.0f));
    }
    DrawStars(hud::Rect(this, 4015), r->starceiling, r->star);
    // At the ceiling star + 1 is one too many, but DrawStars stops at the ceiling: star 5 of 5
    // still draws five lit stars.
    DrawStars(hud::Rect(this, 4016), r->starceiling, r->star + 1);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    if (static_cast<int64_t>(r->star) >= static_cast<int64_t>(r->starceiling)) {
        const RECTF after = hud::Rect(this, 4014);
        // At the ceiling the portrait for the next star is covered with half-transparent grey and
        // a text, as there is no next star.
        vx::graphics::RenderSolidQuad(&after, 0x80808080u);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(after, Text(10356), 0xffff0000u, 1.2f);
        m_pFont->EndRenderText();
    }
    // One line per material, with the rectangles for its icon, name, count and bar in that order.
    static const unsigned int kMaterial[2][4] = {{4011, 4007, 4008, 4017}, {4012, 4009, 4010, 4018}};
    for (int m = 0; m < 2; ++m) {
        const std::string& strKey = r->awakenCostKeys[m + 1];
        const int nNeed = r->awakenCostAmounts[m + 1];
        // A material without a key or with an amount of 0 is not part of the cost. The skip also
        // keeps the division for the bar below away from zero.
        if (strKey.empty() || nNeed == 0) {
            continue;
        }
        const zConfigTable* pGoods = GetGoodsTable();
        if (pGoods) {
            hud::Icon(static_cast<unsigned int>(pGoods->cellToInt32(strKey.c_str(), "imagesetid")),
                      static_cast<unsigned int>(pGoods->cellToInt32(strKey.c_str(), "iconid")),
                      hud::Rect(this, kMaterial[m][0]));
        }
        const int nHave = p->GetBagBackGoodsNumberORIGNAME(strKey.c_str());
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(10094), nHave, nNeed);
        char szLine[264];
        // The leading colour code is read by the rich text drawing: 12 of 10 appears green, 3 of
        // 10 red. The buffer is 8 bytes larger than sz, which leaves room for the seven characters
        // of the code.
        std::snprintf(szLine, sizeof(szLine), "%s%s", nHave >= nNeed ? "#00ff00" : "#ff0000", sz);
        const RECTF name = hud::Rect(this, kMaterial[m][1]), count = hud::Rect(this, kMaterial[m][2]);
        m_pFont->BeginRenderText();
        // Outlined, as the count beside it: the green name stands on the light panel.
        m_pFont->RenderText(name, GoodsName(strKey), 0xff00ff00u, kBlack, 1.0f, 0.9f);
        const float w = m_pFont->GetRichTextWidth(szLine) * 0.9f;
        m_pFont->RenderTextShadowEx(count.left + (hud::Width(count) - w) / 2.0f,
                                    count.top + (hud::Height(count) - fs * 0.9f) / 2.0f, szLine, kWhite, kBlack, 1.0f,
                                    0.9f);
        m_pFont->EndRenderText();
        // The pulse: alpha rises by 8 up to 200, then falls by 8 down to 60.
        int& a = m_nPulseAlpha[m];
        // Each material has its own pulse. The limits are met by clamping: from 60 the 17th step
        // reaches 196 and the 18th, 204, is set to 200 and turns the direction. The way down ends
        // likewise, 64 and then 56 set to 60, so a cycle takes 36 drawn frames.
        a += m_bPulseUp[m] ? 8 : -8;
        if (a >= 200) {
            a = 200;
            m_bPulseUp[m] = false;
        } else if (a <= 60) {
            a = 60;
            m_bPulseUp[m] = true;
        }
        if (nHave != 0) {
            float f = nNeed != 0 ? static_cast<float>(nHave) / static_cast<float>(nNeed) : 1.0f;
            // Keeps the bar within its frame: 3 of 10 fills 0.3 of the width, and 12 of 10 fills
            // it once and not more.
            f = std::max(0.0f, std::min(1.0f, f));
            const RECTF bar = hud::Rect(this, kMaterial[m][3]);
            hud::Icon(0, 22, RECTF{bar.left, bar.left + hud::Width(bar) * f, bar.top, bar.bottom},
                      (static_cast<uint32_t>(a) << 24) | 0x00FFFFFFu);
        }
    }
    // State 1 fills the bar and state 2 holds it full while the effect plays; then the state
    // returns to 0. The bar is drawn before the step, so the first frame shows it empty.
    if (m_nAnimState == 1 || m_nAnimState == 2) {
        const RECTF bar = hud::Rect(this, 4019);
        hud::Icon(0, 22, RECTF{bar.left, bar.left + hud::Width(bar) * static_cast<float>(m_nAnimPercent) / 100.0f,
                               bar.top, bar.bottom});
        if (m_nAnimState == 1) {
            // The bar grows per drawn frame and not by elapsed time: 12 steps reach 96, and the
            // 13th, 104, is cut to 100 and starts the effect.
            m_nAnimPercent += 8;
            if (m_nAnimPercent >= 100) {
                m_nAnimPercent = 100;
                m_nAnimState = 2;
            }
        } else {
            const RECTF rc = hud::Grow(hud::Rect(this, 4014), 15.0f);
            m_animEffect.dwCurTime += vx::time::GetTimeElapse();
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc),
                                                            m_animEffect, kWhite);
            // One full run ends the animation. The clock and run count go back to 0 so that the
            // effect begins from its start next time.
            if (m_animEffect.dwTimes >= 1) {
                m_nAnimState = m_nAnimPercent = 0;
                m_animEffect.dwCurTime = m_animEffect.dwTimes = 0;
            }
        }
    }
}

void CMilitaryOfficerAwakenPage::AttributeRender()
{
    hud::Frame(0, m_wStatic8, hud::Rect(this, 4002));
    hud::Frame(0, m_wStatic8, hud::Rect(this, 4003));
    const Record* r = RosterRecord(m_dwOpenGeneral);
    if (!r) {
        return;
    }
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    // A dark red value is outlined in a light colour to stand on the slate boxes.
    auto line = [&](unsigned int id, const char* psz, uint32_t c) {
        const RECTF rc = hud::Rect(this, id);
        const float y = rc.top + (hud::Height(rc) - fs) / 2.0f;
        // The colour itself chooses the outlined drawing. Changing the value colour passed in the
        // loop below without changing it here would lose the outline.
        if (c == 0xff682828u) {
            m_pFont->RenderText(rc.left, y, psz, c, 0xFFF0E4C8u, 1.0f, 1.0f);
        } else {
            m_pFont->RenderText(rc.left, y, psz, c, 1.0f);
        }
    };
    m_pFont->BeginRenderText();
    // Labels and values run in step with kAttrs: attribute i takes text 77111 + i, label box 4020
    // + i and value box 4024 + i. The next star uses 4028 + i and 4032 + i in the same way, so the
    // order of kAttrs must match the texts.
    for (int i = 0; i < 4; ++i) {
        char sz[32];
        std::snprintf(sz, sizeof(sz), "%d", AttributeAt(*r, i, r->star));
        line(4020u + static_cast<unsigned int>(i), Text(77111 + i), kBlack);
        line(4024u + static_cast<unsigned int>(i), sz, 0xff682828u);
    }
    m_pFont->EndRenderText();
    if (static_cast<int64_t>(r->star) < static_cast<int64_t>(r->starceiling)) {
        hud::Icon(16, 6, hud::Rect(this, 4004));
        m_pFont->BeginRenderText();
        // A name of 0 means this awakening brings no skill, and both skill lines are left out.
        if (r->awakenSkillName != 0) {
            line(4005, Text(11502), kBlack);
            line(4006, Text(r->awakenSkillName), 0xff823b16u);
        }
        for (int i = 0; i < 4; ++i) {
            char sz[32];
            std::snprintf(sz, sizeof(sz), "%d", AttributeAt(*r, i, r->star + 1));
            line(4028u + static_cast<unsigned int>(i), Text(77111 + i), kBlack);
            line(4032u + static_cast<unsigned int>(i), sz, 0xff00ff00u);
        }
        m_pFont->EndRenderText();
    } else {
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Rect(this, 4003), Text(10356), 0xff00ff00u, 2.0f);
        m_pFont->EndRenderText();
    }
}

// One mark on any equipment position is enough for the hint on tab 0, at 1007; the skill hint goes
// on tab 2, at 1009. These are the tabs that lead to the equipment and skill pages.
void CMilitaryOfficerAwakenPage::DrawHint()
{
    bool bAny = false;
    for (int i = 0; i < kPositions; ++i) {
        bAny = bAny || m_nGeneralUpEquip[i] != 0 || m_nGeneralStrengthEquip[i] != 0 || m_nGeneralInlay[i] != 0;
    }
    if (bAny) {
        DrawHintAnimation(hud::Rect(this, 1007), 0);
    }
    if (m_bSkillHint) {
        DrawHintAnimation(hud::Rect(this, 1009), 1);
    }
}

void CMilitaryOfficerAwakenPage::DrawHintAnimation(const RECTF& rc, int nWhich)
{
    // The range test stands first because the id test already indexes the array. An animation
    // whose id was not set by Create is not drawn.
    if (nWhich < 0 || nWhich > 1 || m_animHints[nWhich].dwAnimID != kHintAnim) {
        return;
    }
    // Each hint has its own clock, which moves only in frames where that hint is drawn.
    m_animHints[nWhich].dwCurTime += vx::time::GetTimeElapse();
    vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left + 15.0f, rc.top + 20.0f, m_animHints[nWhich], kWhite,
                                                    1.0f);
}

// ---- Input ----

void CMilitaryOfficerAwakenPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto clicked = [this](unsigned int id) {
        // A missing control or one that is not a button yields null and counts as not clicked.
        auto* b = dynamic_cast<vx::ui::Button*>(GetControl(id));
        return b && b->TestClick();
    };
    if (clicked(1000)) {
        PlayUiSoundEffect(2);
        if (CMilitaryOfficerMainPage* pRoster = Roster()) {
            // Hands back the current selection and scroll offset, so the generals page can show
            // the same general at the same place in the list.
            pRoster->Open(m_dwOpenGeneral, m_list.fOffset);
        }
    } else if (clicked(1001)) {
        PlayUiSoundEffect(3);
        AwakenButton();
    }
}

bool CMilitaryOfficerAwakenPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base dialog gets the touch first, and its result is returned on every path: what this
    // page does with the touch does not change the answer.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !loginui::TakeTouch(m_nTouchID, pTouch->getID())) {
        return bResult;
    }
    m_list.bDrag = false;
    const cc::CCPoint pt = pTouch->getLocation();
    // Tabs come before the list, and a hit returns at once, so a press on a tab does not start a
    // list drag.
    if (m_nPressedTab == -1) {
        for (int i = 0; i < 4; ++i) {
            if (hud::Inside(hud::Rect(this, 1007u + static_cast<unsigned int>(i)), pt.x, pt.y)) {
                PlayUiSoundEffect(3);
                m_nPressedTab = i;
                return bResult;
            }
        }
    }
    const RECTF area = hud::Rect(this, 3001);
    CMilitaryOfficerMainPage* pRoster = Roster();
    if (!pRoster || !hud::Inside(area, pt.x, pt.y)) {
        return bResult;
    }
    const int n = static_cast<int>(pRoster->rosterList.size());
    const int first = m_fRowHeight > 0.0f ? std::max(0, static_cast<int>(m_list.fOffset / m_fRowHeight)) : 0;
    // Tests the same range of rows that ListRender draws, so a row outside the visible part cannot
    // be hit.
    for (int i = first; i <= first + m_nRowsFit && i < n; ++i) {
        if (hud::Inside(RowRect(i), pt.x, pt.y)) {
            PlayUiSoundEffect(3);
            m_nPressedRow = i;
            // The id is kept beside the row number, so lifting the finger selects the general that
            // was pressed even if the roster has changed in between.
            m_dwPressedGeneral = pRoster->rosterList[static_cast<size_t>(i)].id;
            break;
        }
    }
    // The last argument tells the scroller whether there are more rows than fit, the same test
    // that lets ListRender scroll.
    m_list.Touch(pt.x, pt.y, n > m_nRowsFit);
    return bResult;
}

bool CMilitaryOfficerAwakenPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Leaving the tab drops the press for good; sliding back onto it does not restore it. Rows
    // below behave the same way.
    if (m_nPressedTab >= 0 &&
        !hud::Inside(hud::Rect(this, 1007u + static_cast<unsigned int>(m_nPressedTab)), pt.x, pt.y)) {
        m_nPressedTab = -1;
    }
    if (m_nPressedRow >= 0 && !hud::Inside(RowRect(m_nPressedRow), pt.x, pt.y)) {
        m_nPressedRow = -1;
    }
    if (m_list.bDrag) {
        m_list.Move(pt.x, pt.y);
    }
    return bResult;
}

// Ends the followed touch with at most one kind of action: a pressed tab comes first, then a
// pressed row, and otherwise a cost icon or the end of a drag.
bool CMilitaryOfficerAwakenPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Released before the actions below, which may open another page, so the next touch can be
    // taken whichever path returns.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    CInterface* t = Table();
    if (m_nPressedTab >= 0) {
        const int nTab = m_nPressedTab;
        m_nPressedTab = -1;
        // Tab 1 is left out on purpose of the chain and opens nothing; the others receive the
        // selected general and list offset, so the next page starts from the same place.
        if (nTab == 0 && t && t->GetMilitaryOfficerEquipmentPage()) {
            t->GetMilitaryOfficerEquipmentPage()->Open(m_dwOpenGeneral, m_list.fOffset, 1, 0);
        } else if (nTab == 2 && t && t->GetMilitaryOfficerSkillPage()) {
            t->GetMilitaryOfficerSkillPage()->Open(m_dwOpenGeneral, m_list.fOffset);
        } else if (nTab == 3 && t && t->GetZhenFaPage()) {
            t->GetZhenFaPage()->Open(m_dwOpenGeneral, m_list.fOffset);
        }
        return bResult;
    }
    if (m_nPressedRow >= 0) {
        // A finger that has moved far from its starting point was scrolling, so the selection
        // changes only on a tap.
        if (!m_list.FarFromStart(pt.x, pt.y)) {
            m_dwOpenGeneral = m_dwPressedGeneral;
        }
        m_nPressedRow = -1;
        m_list.bDrag = false;
        return bResult;
    }
    // The cost icons respond under the same condition under which AwakenRender shows them: a key
    // that is not empty and an amount other than 0. Without a record the loop does not run.
    const Record* r = RosterRecord(m_dwOpenGeneral);
    for (int m = 0; r && m < 2; ++m) {
        const std::string& strKey = r->awakenCostKeys[m + 1];
        if (!strKey.empty() && r->awakenCostAmounts[m + 1] != 0 &&
            hud::Inside(hud::Rect(this, 4011u + static_cast<unsigned int>(m)), pt.x, pt.y)) {
            OpenGoodsLockPage(this, strKey.c_str(), -1, 1, 0, 0, 0);
            break;
        }
    }
    // The list is let go with Release only after a real drag; a short touch just clears the drag
    // flag.
    if (m_list.bDrag && m_list.FarFromStart(pt.x, pt.y)) {
        m_list.Release();
    }
    m_list.bDrag = false;
    return bResult;
}
