// Formation page: ten positions, the general list to place generals, the
// formation level with its upgrade and the formation bonuses.
//   Creation: Create, Open, Close, LoadTextures, FreeTextures
//   Frame: Render, SetGeneralCondition, DrawPublicCtl, ShowGeneralCtrl,
//     DrawGeneralProperty, DrawZhenFa, DrawZhenFaProperty, RefreshUpgrades
//   Requests: SetGeneralGoOut, Upgrade, GetMaterialData, ConfirmLaw, CancelLaw
//   Touches: TouchBegan, TouchMoved, TouchEnded, HandleInput

#include "interface/generals/ZhenFaPage.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "interface/items/SeekGoodsLockPage.h"
#include "km/km.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kValue = 0xFF682828u;
constexpr uint32_t kToast = 0xCCFFu;

using pages::Main;
using pages::Table;
using pages::Text;

// May give null; the callers below test the result before using it.
CMilitaryOfficerMainPage* Roster() { return pages::Get(&CInterface::GetMilitaryOfficerMainPage); }

// The ten positions in display order: position, rule (0 role level, 1 VIP
// level), level needed, text while closed.
struct Place {
    int position;
    int vip;
    int level;
    uint32_t text;
};
// The index is the slot and belongs to control 3010 plus index; it is not the position. Slot 0 is
// position 2 and slot 4 is position 10. Moving a row moves the place on the screen, while the
// position number stays the key in the player's formation map and in the mount request.
constexpr Place kPlaces[10] = {{2, 0, 25, 15031}, {3, 0, 35, 15032}, {4, 0, 45, 15033}, {5, 0, 55, 15034},
                               {10, 1, 12, 15039}, {9, 1, 10, 15038}, {8, 1, 8, 15037},   {7, 1, 6, 15036},
                               {1, 0, 15, 15030},  {6, 1, 4, 15035}};

// The general list group and the attribute group of controls.
constexpr unsigned int kListGroup[] = {2002, 2003, 2004, 2010, 2011, 2012, 2020, 2021};
constexpr unsigned int kAttrGroup[] = {6000, 6010, 6011, 6020, 6021, 6030};

// Qualities 1 to 4 have their own colour; 0 and anything above 4 fall back to white, so the table
// is never read past its end.
const char* QualityCode(uint32_t q)
{
    static const char* const kCode[5] = {"#ffffff", "#00b34a", "#0069b5", "#b500a3", "#b65700"};
    return q >= 1 && q <= 4 ? kCode[q] : kCode[0];
}

using pages::Show;

// A handle of 0 draws nothing, so a texture that was not loaded leaves a gap instead of a draw
// call.
void Texture(unsigned int hTexture, const RECTF& rc)
{
    if (hTexture) {
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), kWhite, hTexture, false);
    }
}

}  // namespace

// RefreshUpgrades starts with this, so an early return there leaves zeros and empty names rather
// than the values of an earlier level.
void CZhenFaPage::_ZHENFAUPGRADE::Reset()
{
    levellimit = 0;
    baseadd = extraadd = 0.0f;
    goods1.clear();
    goods2.clear();
    num1 = num2 = 0;
    imagesetid1 = iconid1 = imagesetid2 = iconid2 = 0;
}

CZhenFaPage::CZhenFaPage() = default;

CZhenFaPage::~CZhenFaPage()
{
    FreeTextures();
    delete m_pParticle;
}

bool CZhenFaPage::Create(const char* pszFile)
{
    // A failed layout stops here, before textures or the particle system are made.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    LoadTextures();
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(11, "StaticNormal", m_wRow);
    // Made once and kept, so a second Create does not leak the first particle system; the
    // destructor deletes it. A failed creation leaves null, which Render tests.
    if (!m_pParticle) {
        m_pParticle = vx::ui::ParticleSystemQuad::create("particles_effect/zhenfa.plist");
        if (m_pParticle) {
            m_pParticle->setPosition(kmVec2{0.0f, 0.0f});
            m_pParticle->resetSystem();
        }
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    conditions.reserve(10);
    return true;
}

void CZhenFaPage::LoadTextures()
{
    // Create may run again on the same page, so the handles held so far are released before they
    // are overwritten.
    FreeTextures();
    m_hBack1 = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    m_hBack2 = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
    m_hBoard = vx::graphics::CreateTexture("interfacetexture/zhenfa.png", false);
    m_hCaption = vx::graphics::CreateTexture("interfacetexture/loading_3.png", false);
}

void CZhenFaPage::FreeTextures()
{
    vx::graphics::DeleteTexture(m_hBack1);
    vx::graphics::DeleteTexture(m_hBack2);
    vx::graphics::DeleteTexture(m_hBoard);
    vx::graphics::DeleteTexture(m_hCaption);
}

// Every opening starts on the attributes with no slot chosen and the list at its top. The general
// and the scroll offset are only carried along: they go back to the roster page or on to the page
// of another tab, so the player returns to the same place.
void CZhenFaPage::Open(uint32_t dwGeneral, float fOffset)
{
    currentUpgrade.Reset();
    nextUpgrade.Reset();
    showingProperties = true;
    choosingGeneral = false;
    list.Reset();
    listMax = 0.0f;
    generalRects.clear();
    conditions.clear();
    trackedTouchId = -1;
    pressedTab = -1;
    returnGeneralId = dwGeneral;
    rosterScroll = fOffset;
    pressedGeneralId = -1;
    selectedSlot = -1;
    lastSlot = -1;
    BeginPopup();
    if (CMilitaryOfficerMainPage* pRoster = Roster()) {
        pRoster->CloseRelatedPage(this);
    }
}

void CZhenFaPage::Close()
{
    vx::ui::Dialog::Close();
}

int CZhenFaPage::SlotPosition(int nSlot)
{
    // Returns 0 for a slot out of range, including -1 for none chosen. Real positions run from 1
    // to 10, so 0 cannot be mistaken for one. Slot 4 gives 10.
    return nSlot >= 0 && nSlot < 10 ? kPlaces[nSlot].position : 0;
}

// ---- Frame ----

void CZhenFaPage::SetGeneralCondition()
{
    // Rebuilt from nothing each frame and again when a slot is touched. The result has ten entries
    // in slot order, with or without a player, which is what lets DrawZhenFa and TouchBegan use
    // the slot as the index.
    conditions.clear();
    CPlayer* p = Main();
    // Without a player both values are 0. The lowest need in kPlaces is 4, so every place then
    // counts as closed.
    const int nLevel = p ? p->GetLevel() : 0;
    const int nVip = p ? static_cast<int>(p->GetVipLevel()) : 0;
    static const std::map<int, int> kNone;
    const std::map<int, int>& formation = p ? p->ZhenfaMap() : kNone;
    for (int i = 0; i < 10; ++i) {
        const Place& place = kPlaces[i];
        GENERALCONDITION c;
        // Each place tests only one of the two levels. A player of level 60 with VIP level 3 has
        // slot 3 open, which needs role level 55, but slot 5 closed, which needs VIP level 10.
        c.unlocked = (place.vip ? nVip : nLevel) >= place.level;
        c.textId = c.unlocked ? 0 : place.text;
        c.index = i + 1;
        const auto it = formation.find(place.position);
        // 0 stands for an open place without a general; DrawZhenFa then draws the empty icon.
        c.generalId = it != formation.end() ? it->second : 0;
        conditions.push_back(c);
    }
}

// Reads two table rows for the player's formation level. The bonuses of currentUpgrade come from
// the row of the present level, but its goods and counts come from the next row, since they are
// the price of getting there. At level 3 it holds the bonuses of row 3 and the costs of row 4, and
// nextUpgrade holds the bonuses and level limit of row 4.
void CZhenFaPage::RefreshUpgrades()
{
    currentUpgrade.Reset();
    nextUpgrade.Reset();
    const zConfigTable* pTable = GetZhenfaUpgradeTable();
    CPlayer* p = Main();
    if (!pTable || !p) {
        return;
    }
    const int nLevel = p->GetZhenFaLevel();
    const uint32_t cur = static_cast<uint32_t>(nLevel), next = static_cast<uint32_t>(nLevel + 1);
    currentUpgrade.levellimit = pTable->cellToInt32(cur, "levellimit");
    currentUpgrade.baseadd = pTable->cellToFloat(cur, "baseadd");
    currentUpgrade.extraadd = pTable->cellToFloat(cur, "extraadd");
    currentUpgrade.goods1 = pTable->cell(next, "goods1");
    currentUpgrade.num1 = pTable->cellToInt32(next, "num1");
    currentUpgrade.goods2 = pTable->cell(next, "goods2");
    currentUpgrade.num2 = pTable->cellToInt32(next, "num2");
    if (const zConfigTable* pGoods = GetGoodsTable()) {
        const char* g1 = currentUpgrade.goods1.c_str();
        const char* g2 = currentUpgrade.goods2.c_str();
        currentUpgrade.imagesetid1 = pGoods->cellToInt32(g1, "imagesetid");
        currentUpgrade.iconid1 = pGoods->cellToInt32(g1, "iconid");
        currentUpgrade.imagesetid2 = pGoods->cellToInt32(g2, "imagesetid");
        currentUpgrade.iconid2 = pGoods->cellToInt32(g2, "iconid");
    }
    nextUpgrade.baseadd = pTable->cellToFloat(next, "baseadd");
    nextUpgrade.extraadd = pTable->cellToFloat(next, "extraadd");
    nextUpgrade.levellimit = static_cast<int32_t>(pTable->cellToFloat(next, "levellimit"));
}

float CZhenFaPage::RowHeight()
{
    // The height of the row template is also the pitch of the general list, both for drawing and
    // for the scroll range in TouchMoved.
    return hud::Height(hud::Rect(this, 2002));
}

void CZhenFaPage::Render()
{
    // The drawing methods below use m_pFont without testing it, so nothing is drawn until Create
    // has fetched it.
    if (!IsVisible() || !m_pFont) {
        return;
    }
    DrawBackGround();
    // The order matters. The conditions must be ready before DrawZhenFa walks them, and
    // ShowGeneralCtrl and DrawZhenFaProperty set which controls are visible, so both must come
    // before DrawControl.
    SetGeneralCondition();
    DrawPublicCtl();
    ShowGeneralCtrl();
    DrawGeneralProperty();
    DrawZhenFa();
    DrawZhenFaProperty();
    if (m_pParticle) {
        const RECTF at = hud::Rect(this, 6031);
        m_pParticle->setPosition(kmVec2{at.left, at.top});
        // The elapsed time is scaled by 0.001 for the particle system, so 16 becomes 0.016. The
        // position is set again every frame from control 6031, and the effect is drawn beneath the
        // controls.
        m_pParticle->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        m_pParticle->draw();
    }
    DrawControl();
    DrawForeground();
}

void CZhenFaPage::DrawPublicCtl()
{
    hud::Halves(m_hBack1, m_hBack2);
    static const unsigned int kIcons[3][2] = {{1010, 29}, {1012, 30}, {1014, 31}};
    for (const auto& l : kIcons) {
        hud::Icon(0, l[1], hud::Rect(this, l[0]));
    }
    if (CPlayer* p = Main()) {
        char sz[3][32];
        hud::CurrencyTexts(p, sz);
        static const unsigned int kBoxes[3] = {1011, 1013, 1015};
        hud::ValueBoxes(this, m_pFont, kBoxes, sz, 3);
    }
    hud::Icon(15, 0, hud::Rect(this, 5000));
    hud::GeneralTabs(this, m_pFont, 5001, pressedTab, 3);
}

void CZhenFaPage::ShowGeneralCtrl()
{
    // The two groups share the same part of the page. choosingGeneral and showingProperties are
    // set to opposite values wherever they change, so one group shows while the other is hidden;
    // keep them paired when adding a new path.
    for (unsigned int id : kListGroup) {
        Show(this, id, choosingGeneral);
    }
    for (unsigned int id : kAttrGroup) {
        Show(this, id, showingProperties);
    }
}

void CZhenFaPage::DrawGeneralProperty()
{
    hud::Icon(28, 21, hud::Rect(this, 2000));
    const RECTF caption = hud::Rect(this, 2001);
    Texture(m_hCaption, caption);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(caption, Text(choosingGeneral ? 15018 : 15014), kWhite, 1.0f);
    m_pFont->EndRenderText();
    if (choosingGeneral) {
        DrawGeneralList();
    } else if (showingProperties) {
        DrawAttributes();
    }
}

void CZhenFaPage::DrawGeneralList()
{
    // Emptied before the early return, so touches cannot hit rows of an earlier frame when the
    // roster is missing.
    generalRects.clear();
    // The scroll moves first and is clamped after, so a running fling cannot leave the offset
    // outside its range when the rows are placed.
    list.Advance();
    list.Clamp(listMax);
    CMilitaryOfficerMainPage* pRoster = Roster();
    const float h = RowHeight();
    if (!pRoster || h <= 0.0f) {
        return;
    }
    const RECTF area = hud::Rect(this, 2004);
    const RECTF tmpl = hud::Rect(this, 2002);
    vx::graphics::BeginClipRectRender(&area, 300);
    int r = 0;
    for (const CMilitaryOfficerMainPage::GENERALHAVELIST& g : pRoster->rosterList) {
        // Larger y is higher on the screen, so later rows get a smaller shift. With a pitch of 100
        // and an offset of 30, row 2 is moved by 30 - 200 = -170.
        const float dy = list.fOffset - static_cast<float>(r++) * h;
        _RECTPOS pos;
        pos.rect = hud::Moved(tmpl, 0.0f, dy);
        pos.generalId = static_cast<int32_t>(g.id);
        pos.fiveelements = g.fiveelements;
        // Each row is recorded, also when it lies outside the clipped area, because TouchMoved
        // takes the number of rectangles as the number of rows. The rectangle is in page
        // coordinates, as the touches are.
        generalRects.push_back(pos);
        // Inside the clip, drawing is relative to the corner of the list area, so that corner is
        // subtracted. A control at left 50 in an area starting at 40 is drawn at 10. Do not use
        // these rectangles for hit tests.
        auto at = [&](unsigned int id) { return hud::Moved(hud::Rect(this, id), -area.left, dy - area.top); };
        hud::Frame(11, m_wRow, at(2002));
        const RECTF head = at(2010);
        hud::Icon(14, 3, head);
        uint32_t set = 0, icon = 0;
        CMilitaryOfficerMainPage::GetQualityIcon(static_cast<int>(g.color), set, icon);
        hud::Icon(set, icon, hud::Grow(head, -5.0f));
        hud::Icon(g.headimaseid, g.headicon, hud::Grow(head, -5.0f));
        // Values 0 to 6 select icons 28 to 34; any other value shows no icon.
        if (g.fiveelements >= 0 && g.fiveelements <= 6) {
            hud::Icon(2, 28u + static_cast<uint32_t>(g.fiveelements), at(2011));
        }
        if (g.state != 0) {
            hud::Icon(2, 9, at(2012));
        }
        // Uses the same control as the state icon above, so a general in the formation with a
        // non-zero state has this icon drawn over the other.
        if (g.inFormation) {
            hud::Icon(2, 10, at(2012));
        }
        const RECTF text = at(2020);
        char szLevel[128], szPower[128];
        FormatCut(szLevel, sizeof(szLevel), Text(15012), g.level);
        FormatCut(szPower, sizeof(szPower), Text(15013), g.power);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(text.left, text.top, Text(static_cast<int>(g.nameid)), kBlack, 0.7f);
        m_pFont->RenderText(text.left, text.top - 22.0f, szLevel, kWhite, 0.7f);
        m_pFont->RenderText(text.left, text.top - 44.0f, szPower, kWhite, 0.7f);
        m_pFont->EndRenderText();
        const RECTF star = at(2021);
        // The ceiling sets how many stars are drawn and the star count how many are lit: 3 of 5
        // gives three of icon 37, then two of icon 200. The cap of 32 bounds the loop whatever
        // ceiling the general carries.
        for (uint32_t s = 0; s < g.starceiling && s < 32; ++s) {
            hud::Icon(0, static_cast<int32_t>(s) < g.star ? 37u : 200u,
                      hud::Moved(star, static_cast<float>(s) * 16.0f, 0.0f));
        }
    }
    // Closes the clip opened above. The only early return comes before it is opened, so a new
    // return inside the loop would have to end the clip itself.
    vx::graphics::EndClipRectRender();
}

namespace {

// Icon, name, description, then the two attribute ids shown (row 3 per 5 s).
constexpr int kAttrRows[5][5] = {{28, 77111, 77115, 1, 7},
                                 {29, 77112, 77116, 2, 8},
                                 {30, 77119, 77120, 5, 6},
                                 {31, 77113, 77117, 3, 9},
                                 {32, 77114, 77118, 4, 10}};

}  // namespace

// Fills the caller's buffer with one value of the attribute table. A row outside 0 to 4 or a
// column outside 0 to 1 gives an empty text, and a null or zero-sized buffer is left alone.
void CZhenFaPage::AttributeText(const std::map<ROLE_PROPERTY, int>& add, int nRow, int nColumn, char* pszOut,
                                size_t nSize)
{
    if (!pszOut || nSize == 0) {
        return;
    }
    pszOut[0] = '\0';
    if (nRow < 0 || nRow > 4 || nColumn < 0 || nColumn > 1) {
        return;
    }
    // An empty map means there are no bonuses at all, so the property lookup is skipped and a
    // plain zero is written; row 2 takes its zero through a language text instead.
    if (add.empty()) {
        if (nRow == 2) {
            FormatCut(pszOut, nSize, Text(15015), 0);
        } else {
            std::snprintf(pszOut, nSize, "0");
        }
        return;
    }
    // The property ids stand in the last two places of the row, hence 3 plus the column: row 0
    // reads property 1 for the first column and 7 for the second.
    const auto it = add.find(static_cast<ROLE_PROPERTY>(kAttrRows[nRow][3 + nColumn]));
    // A property missing from the map shows as 0. A value of 40 reads "40/5s" in row 2 and "40" in
    // the other rows.
    std::snprintf(pszOut, nSize, nRow == 2 ? "%d/5s" : "%d", it != add.end() ? it->second : 0);
}

void CZhenFaPage::DrawAttributes()
{
    CPlayer* p = Main();
    const RECTF icon0 = hud::Rect(this, 6000), name0 = hud::Rect(this, 6010), value0 = hud::Rect(this, 6011);
    const RECTF desc0 = hud::Rect(this, 6020), value1 = hud::Rect(this, 6021), sep0 = hud::Rect(this, 6030);
    // Only the first row exists as controls; the others are copies moved down by this step. With
    // the name's bottom at 500 and the separator's at 440 the step is 60, and row 2 is drawn 120
    // lower.
    const float step = name0.bottom - sep0.bottom;
    static const std::map<ROLE_PROPERTY, int> kNone;
    const std::map<ROLE_PROPERTY, int>& add = p ? p->ZhenFaAddMap() : kNone;
    for (int r = 0; r < 5; ++r) {
        const float dy = -step * static_cast<float>(r);
        hud::Icon(2, static_cast<unsigned int>(kAttrRows[r][0]), hud::Moved(icon0, 0.0f, dy));
        char sz[2][128];
        AttributeText(add, r, 0, sz[0], sizeof(sz[0]));
        AttributeText(add, r, 1, sz[1], sizeof(sz[1]));
        const RECTF name = hud::Moved(name0, 0.0f, dy), desc = hud::Moved(desc0, 0.0f, dy);
        const RECTF v0 = hud::Moved(value0, 0.0f, dy), v1 = hud::Moved(value1, 0.0f, dy);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(name.left, name.top, Text(kAttrRows[r][1]), kBlack, 1.0f);
        m_pFont->RenderText(desc.left, desc.top, Text(kAttrRows[r][2]), kBlack, 1.0f);
        m_pFont->RenderText(v0.left, v0.top, sz[0], kValue, 1.0f);
        m_pFont->RenderText(v1.left, v1.top, sz[1], kValue, 1.0f);
        m_pFont->EndRenderText();
        // Five rows need four separators, so the last row has none.
        if (r < 4) {
            const RECTF sep = hud::Moved(sep0, 0.0f, dy + 10.0f);
            const float mid = (sep.left + sep.right) / 2.0f;
            const RECTF left{sep.left, mid, sep.top, sep.bottom}, right{mid, sep.right, sep.top, sep.bottom};
            // The line is drawn as two halves meeting in the middle, with the corner colours
            // mirrored so that the fade is the same on both sides.
            vx::graphics::RenderSolidQuad(&left, 0xFFAFA893u, kBlack, 0xFFAFA893u, kBlack);
            vx::graphics::RenderSolidQuad(&right, kBlack, 0xFFAFA893u, kBlack, 0xFFAFA893u);
        }
    }
}

// Draws each place by its condition: closed places get the lock icon and their text, open ones the
// empty icon or the general's head. It relies on SetGeneralCondition having run in the same frame.
void CZhenFaPage::DrawZhenFa()
{
    Texture(m_hBoard, hud::Rect(this, 3000));
    CMilitaryOfficerMainPage* pRoster = Roster();
    for (size_t i = 0; i < conditions.size(); ++i) {
        const GENERALCONDITION& c = conditions[i];
        const RECTF slot = hud::Rect(this, 3010u + static_cast<unsigned int>(i));
        if (!c.unlocked) {
            hud::Icon(5, 0, slot);
            char sz[128];
            FormatCut(sz, sizeof(sz), "%s", Text(static_cast<int>(c.textId)));
            // The width is measured at full size, so it is scaled by the 0.7 used for drawing
            // before centring. A text 80 wide takes 56, and in a slot 100 wide it starts 22 from
            // the left.
            const float w = m_pFont->GetWidthFromString(sz) * 0.7f;
            m_pFont->BeginRenderText();
            m_pFont->RenderText(slot.left + (hud::Width(slot) - w) / 2.0f, slot.top, sz, kWhite, 0.7f);
            m_pFont->EndRenderText();
            continue;
        }
        // The mark shows only while the list is open, so a slot number left over after a choice is
        // not highlighted.
        if (choosingGeneral && static_cast<int32_t>(i) == selectedSlot) {
            hud::Icon(15, 4, slot);
        }
        if (c.generalId == 0) {
            hud::Icon(0, 18, hud::Grow(slot, -15.0f));
            continue;
        }
        if (pRoster) {
            const auto it = pRoster->rosterMap.find(static_cast<uint32_t>(c.generalId));
            // A placed general that is not in the roster map gets no head, and its slot stays
            // bare; the roster is the only source of the icon here.
            if (it != pRoster->rosterMap.end()) {
                hud::Icon(it->second.headimaseid, it->second.headicon, slot);
            }
        }
    }
}

void CZhenFaPage::DrawZhenFaProperty()
{
    // Read again every frame, so a changed formation level shows up without the page being told.
    // TouchBegan and Upgrade do the same for themselves and do not depend on a frame having been
    // drawn.
    RefreshUpgrades();
    CPlayer* p = Main();
    const int nLevel = p ? p->GetZhenFaLevel() : 0;
    hud::Frame(0, m_wStatic1, hud::Rect(this, 4000));
    const RECTF caption = hud::Rect(this, 4001);
    Texture(m_hCaption, caption);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    // Draws at the left edge and centres vertically by the scaled font size: with font size 20,
    // scale 0.9 and a control 30 high, the text is moved by (30 - 18) / 2 = 6. It must be called
    // between BeginRenderText and EndRenderText.
    auto left = [&](unsigned int id, const char* psz, float fScale) {
        const RECTF rc = hud::Rect(this, id);
        m_pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - fs * fScale) / 2.0f, psz, kWhite, fScale);
    };
    char sz[128];
    m_pFont->BeginRenderText();
    FormatCut(sz, sizeof(sz), Text(15003), nLevel);
    m_pFont->RenderText(caption, sz, kWhite, 1.0f);
    left(4010, Text(15004), 1.0f);
    FormatCut(sz, sizeof(sz), Text(15009), static_cast<double>(currentUpgrade.baseadd));
    left(4011, sz, 0.9f);
    FormatCut(sz, sizeof(sz), Text(15010), static_cast<double>(currentUpgrade.extraadd));
    left(4012, sz, 0.9f);
    m_pFont->EndRenderText();
    vx::ui::Window* pButton = GetControl(4002);
    // Level 10 is the last one, so from there the page shows only the present bonuses. The button
    // is hidden and canUpgrade cleared together, since HandleInput wants both the click and the
    // flag.
    if (nLevel > 9) {
        if (pButton) {
            pButton->ShowWindow(false);
        }
        canUpgrade = false;
        return;
    }
    if (pButton) {
        // Shown again explicitly, because the same page object may have hidden it earlier.
        pButton->ShowWindow(true);
    }
    canUpgrade = true;
    m_pFont->BeginRenderText();
    // While the role level is below the limit of the next formation level, the heading names that
    // limit; otherwise it names only the next level.
    if (p && p->GetLevel() < nextUpgrade.levellimit) {
        FormatCut(sz, sizeof(sz), Text(15005), nLevel + 1, nextUpgrade.levellimit);
    } else {
        FormatCut(sz, sizeof(sz), Text(14780), nLevel + 1);
    }
    left(4013, sz, 1.0f);
    FormatCut(sz, sizeof(sz), Text(15009), static_cast<double>(nextUpgrade.baseadd));
    left(4014, sz, 0.9f);
    FormatCut(sz, sizeof(sz), Text(15010), static_cast<double>(nextUpgrade.extraadd));
    left(4015, sz, 0.9f);
    left(4020, Text(15006), 1.0f);
    m_pFont->EndRenderText();
    // Draws one cost: the goods icon, then the owned and needed counts in the control numbered one
    // higher, so 4021 goes with 4022. It opens its own text pass, which is why the pass above is
    // ended first. It also reuses sz, so earlier texts must already have been drawn.
    auto material = [&](unsigned int nIcon, const std::string& goods, int32_t nNeed, int32_t nSet, int32_t nIconID) {
        hud::Icon(static_cast<unsigned int>(nSet), static_cast<unsigned int>(nIconID), hud::Rect(this, nIcon));
        const int nHave = p ? p->GetBagBackGoodsNumberORIGNAME(goods.c_str()) : 0;
        // Owning 3 of 5 gives the red code, owning 5 of 5 the green one; an exact match is enough.
        FormatCut(sz, sizeof(sz), Text(14778), nHave < nNeed ? "#e60000" : "#006c00", nHave, nNeed);
        // The count carries its colour code; outlined, its red or green stands on the slate panel.
        const RECTF rc = hud::Rect(this, nIcon + 1);
        m_pFont->BeginRenderText();
        m_pFont->RenderTextShadowEx(rc.left, rc.top + (hud::Height(rc) - fs * 0.9f) / 2.0f, sz, kWhite, 0xFF000000u,
                                    1.0f, 0.9f);
        m_pFont->EndRenderText();
    };
    if (currentUpgrade.num1 > 0) {
        material(4021, currentUpgrade.goods1, currentUpgrade.num1, currentUpgrade.imagesetid1,
                 currentUpgrade.iconid1);
    }
    if (currentUpgrade.num2 != 0) {
        material(4023, currentUpgrade.goods2, currentUpgrade.num2, currentUpgrade.imagesetid2,
                 currentUpgrade.iconid2);
    }
}

// ---- Requests ----

void CZhenFaPage::SetGeneralGoOut()
{
    CMilitaryOfficerMainPage* pRoster = Roster();
    CPlayer* p = Main();
    // The roster is asked again because time may have passed in the message box; a general no
    // longer in it is not sent.
    if (pRoster && p && pRoster->rosterMap.count(static_cast<uint32_t>(pendingGeneralId))) {
        // The request takes the position number, not the slot: slot 4 is sent as position 10. The
        // page goes back to the attributes at once, without waiting for an answer.
        p->TestMountGeneral(SlotPosition(selectedSlot), pendingGeneralId);
        choosingGeneral = false;
        showingProperties = true;
    }
    // Cleared whether or not something was sent, so one choice leads to at most one request.
    pendingGeneralId = -1;
}

// Called from TouchEnded once pendingGeneralId is set. It either sends the general straight away
// or puts a yes/no question first, whose answers arrive in ConfirmLaw and CancelLaw.
void CZhenFaPage::ChooseGeneral()
{
    CMilitaryOfficerMainPage* pRoster = Roster();
    if (!pRoster) {
        return;
    }
    const auto it = pRoster->rosterMap.find(static_cast<uint32_t>(pendingGeneralId));
    if (it == pRoster->rosterMap.end()) {
        return;
    }
    CInterface* t = Table();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    // Only a general with a non-zero state needs the question. Without a message box the general
    // is sent unasked, as there is no way to ask.
    if (it->second.state == 0 || !pBox) {
        SetGeneralGoOut();
        return;
    }
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(14105), QualityCode(it->second.color), Text(static_cast<int>(it->second.nameid)));
    // The callbacks are free functions, so they look the page up again through the interface
    // instead of holding a pointer to it.
    pBox->Open(static_cast<const char*>(sz), EMSG_YESNO, ConfirmLaw, CancelLaw, 30136, 30137, 30140, false, false);
    pBox->SetParentDlg(this);
}

// Lists the goods the player lacks for the purchase page. The result reads like an error code: 0
// means the list has something to buy, 1 means there is nothing to offer, be it a missing page or
// player, too low a VIP level, or no shortage.
int CZhenFaPage::GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials)
{
    CInterface* t = Table();
    CGoldSupplementaryMaterialshPage* pBuy = t ? t->GetGoldSupplementaryMaterialshPage() : nullptr;
    CPlayer* p = Main();
    if (!pBuy || !p) {
        return 1;
    }
    // Must run before the fee lookup, which searches the map of that page.
    pBuy->ReadTables();
    const auto fee = pBuy->m_mapFeeFunction.find("PLA_GENERALS_MATRIX");
    if (fee == pBuy->m_mapFeeFunction.end() || static_cast<int>(p->GetVipLevel()) < fee->second.canviplevel) {
        return 1;
    }
    materials.clear();
    const std::pair<const std::string*, int32_t> costs[2] = {{&currentUpgrade.goods1, currentUpgrade.num1},
                                                             {&currentUpgrade.goods2, currentUpgrade.num2}};
    for (const auto& c : costs) {
        const int nHave = c.first->empty() ? 0 : p->GetBagBackGoodsNumberORIGNAME(c.first->c_str());
        // Only real shortages are listed: needing 5 and owning 3 adds an entry with 3 and 5, while
        // needing 5 and owning 5 adds none.
        if (c.second > 0 && !c.first->empty() && nHave < c.second) {
            CGoldSupplementaryMaterialshPage::MATERIALRELATED m;
            m.strOrigName = *c.first;
            m.nHave = nHave;
            m.nNeed = c.second;
            materials.push_back(m);
        }
    }
    return materials.empty() ? 1 : 0;
}

// Checks in a fixed order: the role level first, then the goods, then the way to buy what is
// missing. A player below the level limit therefore gets only that message, even if goods are
// short too.
void CZhenFaPage::Upgrade()
{
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    // Read afresh so that the decision rests on the present formation level rather than on the
    // last drawn frame.
    RefreshUpgrades();
    const _ZHENFAUPGRADE& u = currentUpgrade;
    // A cost below 1 means the goods are not needed: the bag is not searched, the count stays 0,
    // and the test further down treats the cost as met.
    const int have1 = u.num1 >= 1 ? p->GetBagBackGoodsNumberORIGNAME(u.goods1.c_str()) : 0;
    const int have2 = u.num2 >= 1 ? p->GetBagBackGoodsNumberORIGNAME(u.goods2.c_str()) : 0;
    if (p->GetLevel() < nextUpgrade.levellimit) {
        gm::TNoastL(14779, kToast);
        return;
    }
    if ((u.num1 < 1 || have1 >= u.num1) && (u.num2 < 1 || have2 >= u.num2)) {
        choosingGeneral = false;
        showingProperties = true;
        p->TestUpgradeZF();
        return;
    }
    std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> materials;
    if (GetMaterialData(materials) == 1) {
        // Names the first goods that are short. Needing 5 and 2 while owning 5 and 1 names goods2;
        // if both are short, only goods1 is named.
        const std::string& goods = have1 < u.num1 ? u.goods1 : u.goods2;
        const zConfigTable* pGoods = GetGoodsTable();
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(13136), Text(pGoods ? pGoods->cellToInt32(goods.c_str(), "nameid") : 0));
        gm::TNotify3(sz, "#00ccff");
        return;
    }
    CInterface* t = Table();
    if (CGoldSupplementaryMaterialshPage* pBuy = t ? t->GetGoldSupplementaryMaterialshPage() : nullptr) {
        // The page is passed along as the parent. No upgrade is sent here, so buying the goods
        // does not by itself raise the level through this method.
        pBuy->Open("PLA_GENERALS_MATRIX", materials, this);
    }
}

// Yes answer of the question from ChooseGeneral; the pointer is not used. The general is sent even
// if the page has been hidden meanwhile, but the page pops up again only if it is still visible.
void ConfirmLaw(void*)
{
    CInterface* t = Table();
    if (CZhenFaPage* p = t ? t->GetZhenFaPage() : nullptr) {
        p->SetGeneralGoOut();
        if (p->IsVisible()) {
            p->BeginPopup();
        }
    }
}

// No answer: nothing is sent. The pending general stays set, which does no harm because the next
// choice overwrites it before it is read.
void CancelLaw(void*)
{
    CInterface* t = Table();
    if (CZhenFaPage* p = t ? t->GetZhenFaPage() : nullptr; p && p->IsVisible()) {
        p->BeginPopup();
    }
}

// ---- Touches ----

void CZhenFaPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto clicked = [this](unsigned int id) {
        // The cast gives null both for a missing control and for one that is not a button, so
        // either counts as not clicked.
        auto* b = dynamic_cast<vx::ui::Button*>(GetControl(id));
        return b && b->TestClick();
    };
    if (clicked(88)) {
        PlayUiSoundEffect(2);
        if (CMilitaryOfficerMainPage* pRoster = Roster()) {
            // Hands back the general and the scroll offset received in Open, so the roster
            // reappears as the player left it.
            pRoster->Open(returnGeneralId, rosterScroll);
        }
    } else if (clicked(1001)) {
        PlayUiSoundEffect(3);
        CInterface* t = Table();
        CBossDescPage* pHelp = t ? t->GetBossDescPage() : nullptr;
        // The help page opens only if it accepted its content, which it reports with 1.
        if (pHelp && pHelp->Init("184160", this) == 1) {
            pHelp->Open();
        }
    } else if (clicked(4002) && canUpgrade) {
        // Reached only while canUpgrade is set, which DrawZhenFaProperty decides anew each frame.
        Upgrade();
    }
}

bool CZhenFaPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base class sees every touch first so that the buttons work, and its result is returned
    // on all paths. What follows only adds the page's own reactions for the one finger it tracks.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !loginui::TakeTouch(trackedTouchId, pTouch->getID())) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (pressedTab == -1) {
        for (int k = 0; k < 4; ++k) {
            if (hud::Inside(hud::Rect(this, 5001u + static_cast<unsigned int>(k)), pt.x, pt.y)) {
                PlayUiSoundEffect(3);
                // Pressing only marks the tab. The other page opens in TouchEnded, so sliding off
                // the tab first cancels the switch.
                pressedTab = k;
                return bResult;
            }
        }
    }
    for (int j = 0; j < 10; ++j) {
        if (!hud::Inside(hud::Rect(this, 3010u + static_cast<unsigned int>(j)), pt.x, pt.y)) {
            continue;
        }
        // Open empties the conditions, so they are rebuilt before being indexed; a touch may come
        // before the first frame.
        SetGeneralCondition();
        if (conditions[static_cast<size_t>(j)].unlocked) {
            // lastSlot keeps the choice apart from selectedSlot, because the next touch clears
            // selectedSlot before it is known where that touch landed.
            selectedSlot = lastSlot = j;
            choosingGeneral = true;
            showingProperties = false;
        } else {
            // Touching a closed place ends the choosing and brings the attributes back; lastSlot
            // is left as it was.
            selectedSlot = -1;
            choosingGeneral = false;
            showingProperties = true;
        }
        return bResult;
    }
    selectedSlot = -1;
    if (IsActive() && hud::Inside(hud::Rect(this, 2004), pt.x, pt.y)) {
        // A touch in the list belongs to the slot chosen before, so that slot is restored. After
        // slot 3 was picked, touching a general keeps 3 as the target for SetGeneralGoOut; without
        // this the general would be sent for no slot.
        selectedSlot = lastSlot;
        list.Begin(pt.x, pt.y);
        // Drops the step left from an earlier fling, so the list rests under the finger.
        list.fStep = 0.0f;
    }
    RefreshUpgrades();
    if (currentUpgrade.num1 != 0) {
        if (hud::Inside(hud::Rect(this, 4021), pt.x, pt.y)) {
            OpenGoodsLockPage(this, currentUpgrade.goods1.c_str(), -1, 1, 0, 0, 0);
        }
    } else if (currentUpgrade.num2 != 0 && hud::Inside(hud::Rect(this, 4023), pt.x, pt.y)) {
        CInterface* t = Table();
        if (CSeekGoodsLockPage* pSeek = t ? t->GetSeekGoodsLockPage() : nullptr) {
            pSeek->LookUp(currentUpgrade.goods2.c_str(), -1);
            pSeek->Open(this);
        }
    }
    if (choosingGeneral) {
        // Remembers which row the finger went down on; TouchEnded accepts a choice only on the
        // same row. It stays -1 when no row was hit.
        pressedGeneralId = -1;
        for (const _RECTPOS& r : generalRects) {
            if (hud::Inside(r.rect, pt.x, pt.y)) {
                pressedGeneralId = r.generalId;
            }
        }
    }
    return bResult;
}

bool CZhenFaPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != trackedTouchId) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (pressedTab >= 0) {
        // Leaving the tab drops the press for good: sliding back onto it does not mark it again.
        if (!hud::Inside(hud::Rect(this, 5001u + static_cast<unsigned int>(pressedTab)), pt.x, pt.y)) {
            pressedTab = -1;
            return bResult;
        }
    }
    if (list.bDrag && IsActive() && hud::Inside(hud::Rect(this, 2004), pt.x, pt.y)) {
        // The list follows only while the finger is over its area; outside, the drag stays begun
        // but the offset rests.
        list.Move(pt.x, pt.y);
    }
    const float h = RowHeight();
    // The scroll range is the height of all rows less the height of the area: ten rows of 100 in
    // an area of 450 give 550. The pitch is cut to a whole number first, and with few rows the
    // result is negative. Open sets the range to 0, and this is the only place that computes it
    // afterwards.
    listMax = static_cast<float>(static_cast<int>(static_cast<float>(static_cast<int>(h)) *
                                                      static_cast<float>(generalRects.size()) -
                                                  hud::Height(hud::Rect(this, 2004))));
    list.Clamp(listMax);
    return bResult;
}

bool CZhenFaPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != trackedTouchId) {
        return bResult;
    }
    // Released before anything else, because many paths below return early and the next finger
    // must still be accepted.
    trackedTouchId = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (pressedTab >= 0) {
        // Switches to the page of the tab, passing on the general and roster offset so that the
        // way back still works. The fourth tab has no branch, so releasing on it opens nothing.
        CInterface* t = Table();
        if (pressedTab == 0) {
            if (CMilitaryOfficerEquipmentPage* p = t ? t->GetMilitaryOfficerEquipmentPage() : nullptr) {
                p->Open(returnGeneralId, rosterScroll, 1, 0);
            }
        } else if (pressedTab == 1) {
            if (CMilitaryOfficerAwakenPage* p = t ? t->GetMilitaryOfficerAwakenPage() : nullptr) {
                p->Open(returnGeneralId, rosterScroll);
            }
        } else if (pressedTab == 2) {
            if (CMilitaryOfficerSkillPage* p = t ? t->GetMilitaryOfficerSkillPage() : nullptr) {
                p->Open(returnGeneralId, rosterScroll);
            }
        }
        pressedTab = -1;
        return bResult;
    }
    // Copied before being cleared, since the end of the method still has to know whether this
    // touch was dragging.
    const bool bDrag = list.bDrag;
    list.bDrag = false;
    // A finger that moved far from where it went down was scrolling, so its release chooses
    // nobody.
    if (choosingGeneral && !list.FarFromStart(pt.x, pt.y)) {
        for (const _RECTPOS& r : generalRects) {
            if (r.generalId == pressedGeneralId && hud::Inside(r.rect, pt.x, pt.y)) {
                CMilitaryOfficerMainPage* pRoster = Roster();
                // The rectangles date from the last drawn frame, so the general is looked up in
                // the roster once more before it is chosen.
                if (pRoster && pRoster->rosterMap.count(static_cast<uint32_t>(r.generalId))) {
                    pendingGeneralId = r.generalId;
                    ChooseGeneral();
                }
                return bResult;
            }
        }
    }
    // Releasing on the upgrade panel closes the general list and shows the attributes again.
    if (hud::Inside(hud::Rect(this, 4000), pt.x, pt.y)) {
        choosingGeneral = false;
        showingProperties = true;
        return bResult;
    }
    if (bDrag && IsActive() && hud::Inside(hud::Rect(this, 2004), pt.x, pt.y)) {
        // Reached only by a drag that ended over the list without choosing a general; one that
        // ended elsewhere stops where it is.
        list.Release();
    }
    return bResult;
}
