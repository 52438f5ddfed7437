// Generals page: the owned generals, the selected general's model, equipment
// and attributes, and the fighting-general button.
//   Creation: Create, LoadTextures, FreeTextures
//   Frame: Render, BackgroundRender, MilitaryOfficerBasicRender,
//     MilitaryOfficerListRender, MilitaryOfficerAttributesRender
//   Buttons: HandleInput, FightButton, SetLawGeneral, ConfirmGeneralFight, CancelGeneralFight
//   Touches: TouchBegan, TouchMoved, TouchEnded
// The roster itself is in MilitaryOfficerRoster.cpp.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/generals/ZhenFaPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/Command.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Effect.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/AttributeText.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

// Draws and drives the page where the player picks one of his generals, sees his model, equipment,
// experience and attributes, and puts him into the fight. The parts are tied together by
// selectedGeneralId: the frame functions look up both the roster record and the live CGeneral with
// it, and a finished tap on a list row changes it. Render draws nothing until Create has fetched
// the font, which the drawing functions then use unchecked. A fight request that needs a question
// waits in pendingFightGeneralId until the message box is answered.
constexpr float kTapSlop = 30.0f;
// Least number of rows the list shows. With two generals, rows 2 and 3 are drawn as empty
// placeholders.
constexpr int kFilledRows = 4;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

using pages::Main;
using pages::Table;
using pages::Text;

// The message-box answers are free functions that ignore their argument, so they reach the page
// through this lookup, which can give null.
CMilitaryOfficerMainPage* Roster() { return pages::Get(&CInterface::GetMilitaryOfficerMainPage); }

// The main player's general of an id; null when he has none.
const CGeneral* OwnedGeneral(int nID)
{
    CPlayer* p = Main();
    if (!p) {
        return nullptr;
    }
    // Uses find, so asking for an id he does not own, such as a selection of none, adds nothing to
    // the player's container.
    const auto it = p->GetGenerals().find(nID);
    return it != p->GetGenerals().end() ? it->second : nullptr;
}

// Quality colour (ARGB) and its colour code.
uint32_t QualityColour(uint32_t q)
{
    // Entry 0 doubles as the fallback, so quality 0 and values above 4 give white. The RGB parts
    // must stay equal to the codes in QualityCode, or a name in a message would differ in colour
    // from the ring on the page.
    static const uint32_t kColour[5] = {0xFFFFFFFFu, 0xFF00B34Au, 0xFF0069B5u, 0xFFB500A3u, 0xFFB65700u};
    return q >= 1 && q <= 4 ? kColour[q] : kColour[0];
}

const char* QualityCode(uint32_t q)
{
    static const char* const kCode[5] = {"#ffffff", "#00b34a", "#0069b5", "#b500a3", "#b65700"};
    return q >= 1 && q <= 4 ? kCode[q] : kCode[0];
}

// Star icons from the left of the rectangle: set ones (icon 37) then empty ones (200).
void DrawStars(const RECTF& rc, uint32_t dwCeiling, int32_t nStar)
{
    const float w = hud::Width(rc);
    // The cap of 32 bounds the loop if the ceiling from the data is absurdly large. With a width
    // of 20 the stars start at 0, 22, 44 and so on.
    for (uint32_t i = 0; i < dwCeiling && i < 32; ++i) {
        const RECTF star = hud::Moved(rc, static_cast<float>(i) * (w + 2.0f), 0.0f);
        // Compared as signed numbers, so a negative star count gives only empty stars. With a
        // ceiling of 5 and 3 stars, indices 0 to 2 are set and 3 and 4 are empty.
        hud::Icon(0, static_cast<int32_t>(i) < nStar ? 37u : 200u, star);
    }
}

// The fixed-size command sent by the fighting-general button.
#pragma pack(push, 1)
struct stFightGeneralCmd {
    Cmd::t_GameCmdExt head;
    uint32_t dwGeneral;
    uint32_t dwZero;
};
#pragma pack(pop)
// The struct goes out as raw bytes, so padding or a changed field would break the message. The
// head takes 10 bytes and the two 32-bit fields 8.
static_assert(sizeof(stFightGeneralCmd) == 18, "fighting general request is 18 bytes");

}  // namespace

CMilitaryOfficerMainPage::CMilitaryOfficerMainPage() = default;

CMilitaryOfficerMainPage::~CMilitaryOfficerMainPage()
{
    // The page owns its textures and the halo effect, so both are released here; deleting a null
    // halo is harmless when Create never got that far.
    FreeTextures();
    delete m_pHalo;
}

bool CMilitaryOfficerMainPage::Create(const char* pszFile)
{
    // The base class has to load the layout first. On failure the font stays unset, which keeps
    // Render from drawing.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_animUp.dwAnimID = 41;
    m_animDown.dwAnimID = 42;
    m_animUp.dwTimes = m_animDown.dwTimes = 0;
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    // The style lookups by name are done once here; the frame functions then pass the filled index
    // arrays straight to hud::Frame.
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wSelect);
    vx::ui::Static::QueryStyleImageRectIndex(11, "StaticNormal", m_wRow);
    ReadGeneralTable();
    // Created once and kept, so a second Create neither leaks the effect nor replaces it.
    if (!m_pHalo) {
        m_pHalo = new CEffect();
        m_pHalo->SetEffectType(4);
        m_pHalo->SetEffectLife(-1);
        m_pHalo->SetScale(1.0f);
        m_pHalo->SetDir(0.0f);
        m_pHalo->SetPosX(0.0f);
        m_pHalo->SetPosY(0.0f);
        m_pHalo->SetPosZ(0.0f);
    }
    return true;
}

void CMilitaryOfficerMainPage::LoadTextures()
{
    // Gives back the handles of an earlier load before they are overwritten, so loading twice in a
    // row does not leak textures.
    FreeTextures();
    m_hBack1 = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    m_hBack2 = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
    m_hRing1 = vx::graphics::CreateTexture("interfacetexture/quanquan_1.png", false);
    m_hRing2 = vx::graphics::CreateTexture("interfacetexture/quanquan_2.png", false);
}

void CMilitaryOfficerMainPage::FreeTextures()
{
    vx::graphics::DeleteTexture(m_hBack1);
    vx::graphics::DeleteTexture(m_hBack2);
    vx::graphics::DeleteTexture(m_hRing1);
    vx::graphics::DeleteTexture(m_hRing2);
}

// ---- Frame ----

float CMilitaryOfficerMainPage::ListMax()
{
    // The largest scroll offset: the height of all rows less the visible height. Ten rows of 80 in
    // an area of 400 give 400. The result is negative when the rows do not fill the area, so
    // callers use it for lists longer than the area.
    return static_cast<float>(rosterList.size()) * m_fRowHeight - hud::Height(hud::Rect(this, 4001));
}

float CMilitaryOfficerMainPage::AttrMax()
{
    return static_cast<float>(attributeMap.size()) * m_fAttrHeight - hud::Height(hud::Rect(this, 5001));
}

RECTF CMilitaryOfficerMainPage::RowRect(int nRow)
{
    const RECTF tmpl = hud::Rect(this, 4002);
    // Later rows lie at smaller y, and a larger offset moves the whole list towards larger y. With
    // a row height of 80 and an offset of 100, row 0 is shifted by +100, row 1 by +20 and row 2 by
    // -60. Drawing and hit testing both use this rectangle, so they agree while the list scrolls.
    return hud::Moved(tmpl, 0.0f, m_list.fOffset - static_cast<float>(nRow) * m_fRowHeight);
}

void CMilitaryOfficerMainPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    BackgroundRender();
    DrawBackGround();
    MilitaryOfficerBasicRender();
    MilitaryOfficerListRender();
    MilitaryOfficerAttributesRender();
    DrawControl();
    if (const GENERALHAVELIST* pRecord = SelectedRecord()) {
        const RECTF area = hud::Rect(this, 6014);
        if (m_bAction) {
            const uint32_t now = vx::time::GetCurTime();
            // An end time of 0 means that the action was requested but not yet timed. The clock
            // therefore starts on the first frame that draws it, not when the button was pressed,
            // and the idle pose returns once the length of the animation has passed.
            if (m_dwActionEnd == 0) {
                m_dwActionEnd = now + static_cast<uint32_t>(GetAnimTimeLength(pRecord->modelid, pRecord->action.c_str()));
            } else if (now >= m_dwActionEnd) {
                m_bAction = false;
                m_dwActionEnd = 0;
            }
        }
        // Static, so the string is built once and not on each frame.
        static const std::string kIdle = "fs000";
        MilitaryOfficerMoldRender(pRecord->modelid, static_cast<int>(pRecord->grouplevel), area, m_fAngle,
                                  pRecord->modelscale, m_bAction ? pRecord->action : kIdle,
                                  static_cast<int>(pRecord->attachpointhandlefthold),
                                  static_cast<int>(pRecord->leftgroup),
                                  static_cast<int>(pRecord->attachpointhandrighthold),
                                  static_cast<int>(pRecord->rightgroup), static_cast<int>(pRecord->attachpointdown));
    }
    const CGeneral* pOwned = OwnedGeneral(selectedGeneralId);
    char sz[256];
    // The caption follows the live general's state, not the roster record: state 1 gives text
    // 11966, while any other state, or no owned general, gives 11419.
    FormatCut(sz, sizeof(sz), "%s", Text(pOwned && pOwned->GetState() == 1 ? 11966 : 11419));
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 1004), sz, kBlack, 1.0f);
    m_pFont->EndRenderText();
    DrawForeground();
}

void CMilitaryOfficerMainPage::BackgroundRender()
{
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::BeginSelfAlphaBlendMode(1, 0);
    if (m_hBack1) {
        // The background consists of two images, each covering half of the design width. A handle
        // of 0 skips its half.
        vx::graphics::RenderTexture(0.0f, 0.0f, fW / 2.0f, fH, kWhite, m_hBack1, false);
    }
    if (m_hBack2) {
        vx::graphics::RenderTexture(fW / 2.0f, 0.0f, fW / 2.0f, fH, kWhite, m_hBack2, false);
    }
    vx::graphics::EndSelfAlphaBlendMode();
    hud::Frame(0, m_wStatic8, hud::Rect(this, 4000));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 5000));
    static const unsigned int kLabels[3][2] = {{2000, 29}, {2002, 30}, {2004, 31}};
    for (const auto& l : kLabels) {
        hud::Icon(0, l[1], hud::Rect(this, l[0]));
    }
    if (CPlayer* p = Main()) {
        char sz[3][32];
        hud::CurrencyTexts(p, sz);
        static const unsigned int kBoxes[3] = {2001, 2003, 2005};
        hud::ValueBoxes(this, m_pFont, kBoxes, sz, 3);
    }
    m_bar.Render(this, m_pFont);
}

void CMilitaryOfficerMainPage::RefreshShownSlots()
{
    // Cleared first, so slots of a previously selected general cannot stay pressable when the new
    // one has fewer items or is not owned.
    std::fill(std::begin(m_nShownSlots), std::end(m_nShownSlots), 0);
    const CGeneral* pOwned = OwnedGeneral(selectedGeneralId);
    if (!pOwned) {
        return;
    }
    int n = 0;
    // Packs the used slots to the front of the six icons. Items in slots 2, 5 and 9 give 2, 5, 9,
    // 0, 0, 0. Slot numbers start at 1, which leaves 0 free to mean an empty icon; with more than
    // six items, those in the highest slots are not shown.
    for (int slot = 1; slot <= 10 && n < 6; ++slot) {
        if (pOwned->GetEquipe(slot)) {
            m_nShownSlots[n++] = slot;
        }
    }
}

void CMilitaryOfficerMainPage::MilitaryOfficerBasicRender()
{
    const GENERALHAVELIST* pRecord = SelectedRecord();
    hud::Frame(0, m_wStatic7, hud::Rect(this, 6000));
    const RECTF ring1 = hud::Rect(this, 6004), ring2 = hud::Rect(this, 6005);
    if (m_hRing1) {
        vx::graphics::RenderTexture(ring1.left, ring1.top, hud::Width(ring1), hud::Height(ring1), kWhite, m_hRing1,
                                    false);
    }
    if (m_hRing2) {
        vx::graphics::RenderTexture(ring2.left, ring2.top, hud::Width(ring2), hud::Height(ring2),
                                    pRecord ? QualityColour(pRecord->color) : kWhite, m_hRing2, false);
    }
    for (unsigned int i = 0; i < 6; ++i) {
        hud::Icon(0, 143, hud::Rect(this, 6006 + i));
    }
    if (pRecord) {
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Rect(this, 6002), Text(static_cast<int>(pRecord->nameid)), 0xFFF3CE9Fu, 1.0f);
        m_pFont->EndRenderText();
        DrawStars(hud::Rect(this, 6001), pRecord->starceiling, pRecord->star);
        const uint32_t q = pRecord->color;
        // Qualities 1 to 4 map to icons 24 to 27, so quality 3 gives 26. Anything else falls back
        // to 24, the icon of quality 1.
        hud::Icon(2, q >= 1 && q <= 4 ? 23u + q : 24u, hud::Rect(this, 6003));
    }
    // Refreshed on each frame before the icons are drawn, so a change of equipment appears at once
    // and TouchBegan tests the same slots the player sees.
    RefreshShownSlots();
    const CGeneral* pOwned = OwnedGeneral(selectedGeneralId);
    for (int i = 0; i < 6 && pOwned; ++i) {
        const CGoods* pItem = m_nShownSlots[i] ? pOwned->GetEquipe(m_nShownSlots[i]) : nullptr;
        if (!pItem) {
            continue;
        }
        const RECTF rc = hud::Rect(this, 6006u + static_cast<unsigned int>(i));
        unsigned int set = 0, icon = 0;
        pItem->GetGoodsQualityGardenID(set, icon);
        hud::Icon(set, icon, rc);
        pItem->GetGoodsIconRenderId(set, icon);
        const RECTF inner = hud::Grow(rc, -5.0f);
        hud::Icon(set, icon, inner);
        if (const uint32_t nLevel = pItem->getEGP(3)) {
            char sz[32];
            std::snprintf(sz, sizeof(sz), "+%d", static_cast<int>(nLevel));
            // The measured width is scaled by 0.9 because the text is drawn at that scale;
            // otherwise the number would not be centred on the icon.
            const float w = m_pFont->GetWidthFromString(sz) * 0.9f;
            m_pFont->BeginRenderText();
            m_pFont->RenderText(inner.left + (hud::Width(inner) - w) / 2.0f, inner.top + 0.8f, sz, kWhite, kBlack,
                                1.0f, 0.9f);
            m_pFont->EndRenderText();
        }
    }
    hud::Icon(3, 12, hud::Rect(this, 6012));
    const RECTF bar = hud::Rect(this, 6013);
    int nCur = 0, nNeed = 0;
    if (pOwned) {
        if (pOwned->GetNextEXP() != 0) {
            // Experience below the level's total (server data) shows no progress, never a negative one.
            nCur = std::max(0, pOwned->GetExp() - pOwned->GetCurEXP());
            // Both figures are counted from the start of the current level. With 1500 experience,
            // a level start of 1000 and a next level at 3000, the text gets 500 and 2000 and the
            // bar is a quarter full.
            nNeed = pOwned->GetNextEXP() - pOwned->GetCurEXP();
        } else {
            // A next value of 0 means there is no further level figure to count towards, so both
            // numbers are made equal and the bar is full.
            nCur = nNeed = pOwned->GetUpNeedEXP();
        }
        // Nothing needed: a full bar (no division by zero).
        float f = nNeed != 0 ? static_cast<float>(nCur) / static_cast<float>(nNeed) : 1.0f;
        // Keeps the bar inside its frame. Experience of 3500 in a level from 1000 to 3000 would
        // give 1.25 and is cut to 1; a negative need cannot draw the bar backwards.
        f = std::max(0.0f, std::min(1.0f, f));
        if (f > 0.0f) {
            // The fields are in the order left, right, top, bottom, so the second value is the
            // right edge and shrinks with the fraction.
            hud::Icon(0, 23, RECTF{bar.left, bar.left + hud::Width(bar) * f, bar.top, bar.bottom});
        }
    }
    char sz[256];
    // The text itself is the format string, so each translation of it has to take exactly these
    // two integers.
    FormatCut(sz, sizeof(sz), Text(10249), nCur, nNeed);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(bar, sz, 0xFFD8CAB4u, 1.0f);
    m_pFont->EndRenderText();
}

void CMilitaryOfficerMainPage::RenderEmptyRow(const RECTF& row, const RECTF& area)
{
    // The distance the row has moved from its template. Adding it to the other template controls
    // places them in this row without separate scroll arithmetic.
    const float dy = row.top - hud::Rect(this, 4002).top;
    // Inside the clip rectangle coordinates count from the corner of the list area, hence the
    // subtraction of its left and top.
    const RECTF local = hud::Moved(row, -area.left, -area.top);
    hud::Frame(11, m_wRow, local);
    hud::Icon(14, 3, hud::Moved(hud::Rect(this, 4003), -area.left, dy - area.top));
    const RECTF name = hud::Moved(hud::Rect(this, 4005), -area.left, dy - area.top);
    const float fs = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(name.left, name.top + (hud::Height(name) - fs) / 2.0f, Text(11978), kBlack, 0.9f);
    m_pFont->EndRenderText();
}

void CMilitaryOfficerMainPage::MilitaryOfficerListRender()
{
    const RECTF area = hud::Rect(this, 4001);
    const int n = static_cast<int>(rosterList.size());
    // A list that fits is neither advanced nor clamped, since ListMax could be negative for it.
    const bool bScrolls = n > m_nRowsFit;
    if (bScrolls) {
        m_list.Advance();
        m_list.Clamp(ListMax());
    }
    // Protects the division below while the row height is still unset.
    if (m_fRowHeight <= 0.0f) {
        return;
    }
    // The first row that is at least partly visible: an offset of 100 with rows of 80 gives row 1.
    // The lower bound of 0 covers a negative offset, which would otherwise index before the
    // roster.
    const int first = std::max(0, static_cast<int>(m_list.fOffset / m_fRowHeight));
    const RECTF tmpl = hud::Rect(this, 4002);
    const float fs = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
    // Calculated once per frame, before the loop reads the colour for the frame of the selected
    // row.
    m_colorAnim.Calculate(vx::time::GetCurTime());
    vx::graphics::BeginClipRectRender(&area, 84);
    // One row more than fits is included, because a scrolled list can show part of a row at both
    // ends. The second bound makes sure the placeholder rows are reached when fewer rows fit.
    const int last = std::max(first + m_nRowsFit, kFilledRows - 1);
    for (int i = first; i <= last; ++i) {
        const RECTF row = RowRect(i);
        if (i >= n) {
            if (i < kFilledRows) {
                RenderEmptyRow(row, area);
            }
            continue;
        }
        const GENERALHAVELIST& r = rosterList[static_cast<size_t>(i)];
        // Combines the row's shift from its template with the clip origin, so that the lambda can
        // place any template control in this row.
        const float dx = -area.left, dy = row.top - tmpl.top - area.top;
        auto at = [&](unsigned int id) { return hud::Moved(hud::Rect(this, id), dx, dy); };
        hud::Frame(11, m_wRow, hud::Moved(row, -area.left, -area.top));
        const RECTF head = at(4003);
        hud::Icon(14, 3, head);
        uint32_t set = 0, icon = 0;
        GetQualityIcon(static_cast<int>(r.color), set, icon);
        // The quality icon is drawn before the portrait because both fill the same rectangle and
        // the portrait has to lie on top.
        hud::Icon(set, icon, hud::Grow(head, -5.0f));
        hud::Icon(r.headimaseid, r.headicon, hud::Grow(head, -5.0f));
        // Values 0 to 6 select icons 28 to 34, so 3 gives 31; a value outside that range shows
        // icon 28 and never an unrelated picture.
        hud::Icon(2, r.fiveelements >= 0 && r.fiveelements <= 6 ? 28u + static_cast<uint32_t>(r.fiveelements) : 28u,
                  at(4004));
        DrawStars(at(4006), r.starceiling, r.star);
        if (static_cast<int32_t>(r.id) == selectedGeneralId) {
            hud::Frame(3, m_wSelect, hud::Grow(hud::Moved(row, -area.left, -area.top), 5.0f), m_colorAnim.GetColor());
        }
        if (r.inFormation) {
            hud::Icon(2, 10, at(4009));
        }
        char szLevel[256], szPower[256];
        FormatCut(szLevel, sizeof(szLevel), Text(11259), r.level);
        FormatCut(szPower, sizeof(szPower), Text(11268), r.power);
        const RECTF name = at(4005), level = at(4007), power = at(4008);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(name.left, name.top + (hud::Height(name) - fs) / 2.0f,
                            Text(static_cast<int>(r.nameid)), kBlack, 0.9f);
        m_pFont->RenderText(level.left, level.top + (hud::Height(level) - fs) / 2.0f, szLevel, kWhite, 0.9f);
        m_pFont->RenderText(power.left, power.top + (hud::Height(power) - fs) / 2.0f, szPower, kWhite, 0.9f);
        m_pFont->EndRenderText();
        // Shares its place with the formation icon and is drawn later, so a general who is both in
        // the formation and fighting shows this one on top. The state comes from the live general.
        if (const CGeneral* g = OwnedGeneral(static_cast<int>(r.id)); g && g->GetState() == 1) {
            hud::Icon(2, 9, at(4009));
        }
    }
    vx::graphics::EndClipRectRender();
    if (bScrolls) {
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        const uint32_t dt = vx::time::GetTimeElapse();
        // The arrows tell that there is more to see: this one while rows are hidden before the
        // first visible one, the other until the end is reached. An arrow's animation time
        // advances only while it is shown.
        if (m_list.fOffset > 0.0f) {
            const RECTF rc = hud::Rect(this, 4010);
            m_animUp.dwCurTime += dt;
            pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_animUp, kWhite);
        }
        if (m_list.fOffset < ListMax()) {
            const RECTF rc = hud::Rect(this, 4011);
            m_animDown.dwCurTime += dt;
            pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_animDown, kWhite);
        }
    }
}

void CMilitaryOfficerMainPage::MilitaryOfficerAttributesRender()
{
    const RECTF area = hud::Rect(this, 5001);
    const int n = static_cast<int>(attributeMap.size());
    if (n > m_nAttrFit) {
        m_attr.Advance();
        m_attr.Clamp(AttrMax());
    }
    if (m_fAttrHeight <= 0.0f) {
        return;
    }
    const int first = std::max(0, static_cast<int>(m_attr.fOffset / m_fAttrHeight));
    const RECTF tmpl = hud::Rect(this, 5002);
    const RECTF label0 = hud::Rect(this, 5003), value0 = hud::Rect(this, 5004);
    vx::graphics::BeginClipRectRender(&area, 85);
    int i = 0;
    for (const auto& entry : attributeMap) {
        // With first at 2 and five fitting lines, entries 0 and 1 are skipped, 2 to 7 are drawn
        // and the loop stops at 8. The container is walked from its start because it is not
        // indexed by position.
        if (i > first + m_nAttrFit) {
            break;
        }
        if (i++ < first) {
            continue;
        }
        const MILITARYOFFICERATTRIBUTES& a = entry.second;
        // The counter was already raised by the skip test above, so i - 1 is the position of this
        // entry.
        const float dy = m_attr.fOffset - static_cast<float>(i - 1) * m_fAttrHeight - area.top;
        const RECTF line = hud::Moved(tmpl, -area.left, dy);
        char sz[256];
        FormatAttributeValue(sz, sizeof(sz), a.ATTRIBUTEFORMAT, a.IDENTIFIC, a.value);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Moved(label0, -area.left, dy), Text(static_cast<int>(a.ATTRIBUTENAME)), kBlack, 0.9f);
        // Outlined in a light colour: the dark red value stands on the slate panel.
        m_pFont->RenderText(hud::Moved(value0, -area.left, dy), sz, 0xFF682828u, 0xFFF0E4C8u, 1.0f, 0.9f);
        m_pFont->EndRenderText();
        vx::graphics::RenderSolidQuad(line.left, line.top, hud::Width(line), 1.0f, kBlack);
    }
    vx::graphics::EndClipRectRender();
}

// ---- Buttons ----

void CMilitaryOfficerMainPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // A control that is absent from the layout or is not a button counts as not clicked.
    auto clicked = [this](unsigned int id) {
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(id));
        return p && p->TestClick();
    };
    CInterface* t = Table();
    const bool bBlack = GameManager::GetInstance()->GetRanderBack();
    // The chain handles at most one button per call; those after the first hit are not tested in
    // that frame.
    if (clicked(1000)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (clicked(1001)) {
        PlayUiSoundEffect(3);
        // While GetRanderBack reports true, this button and the next one still play their sound
        // but open no page.
        if (CMilitaryOfficerAwakenPage* p = t ? t->GetMilitaryOfficerAwakenPage() : nullptr; p && !bBlack) {
            p->Open(static_cast<uint32_t>(selectedGeneralId), m_list.fOffset);
        }
    } else if (clicked(1002)) {
        PlayUiSoundEffect(3);
        if (CMilitaryOfficerSkillPage* p = t ? t->GetMilitaryOfficerSkillPage() : nullptr; p && !bBlack) {
            p->Open(static_cast<uint32_t>(selectedGeneralId), m_list.fOffset);
        }
    } else if (clicked(1003)) {
        PlayUiSoundEffect(3);
        if (CZhenFaPage* p = t ? t->GetZhenFaPage() : nullptr) {
            p->Open(static_cast<uint32_t>(selectedGeneralId), m_list.fOffset);
        }
    } else if (clicked(1004)) {
        PlayUiSoundEffect(3);
        FightButton();
    }
}

bool CMilitaryOfficerMainPage::SendFightGeneral(uint32_t dwGeneral)
{
    // Value-initialised, so header fields not set below go out as zero. The result is true when
    // the send call returns a positive number.
    stFightGeneralCmd cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 247;
    cmd.head.dwSeq = 0;
    cmd.head.dwSubId = 337;
    cmd.dwGeneral = dwGeneral;
    cmd.dwZero = 0;
    return gm::SendMsgToServer(&cmd.head.head, static_cast<int>(sizeof(cmd))) > 0;
}

void CMilitaryOfficerMainPage::FightButton()
{
    const GENERALHAVELIST* pRecord = SelectedRecord();
    CPlayer* p = Main();
    if (!pRecord || !p) {
        return;
    }
    // Withdrawing sends at once, without question or action.
    if (pRecord->state != 0) {
        // The same request serves for joining and withdrawing; it carries the general's id and no
        // direction.
        SendFightGeneral(pRecord->id);
        return;
    }
    // Stored before the question, because the answer functions get no id and the selection could
    // be another one by then.
    pendingFightGeneralId = static_cast<int32_t>(pRecord->id);
    bool bInFormation = false;
    // The values of the formation container are general ids; the question is asked when one of
    // them is this general.
    for (const auto& place : p->GetZhenfa()) {
        bInFormation = bInFormation || static_cast<uint32_t>(place.second) == pRecord->id;
    }
    CInterface* t = Table();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    // Without a conflict there is nothing to ask, and without a message box there is no way to
    // ask, so both cases send directly.
    if (!bInFormation || !pBox) {
        SetLawGeneral();
        return;
    }
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(14106), QualityCode(pRecord->color), Text(static_cast<int>(pRecord->nameid)));
    pBox->Open(static_cast<const char*>(sz), EMSG_YESNO, ConfirmGeneralFight, CancelGeneralFight, 30136, 30137, 30140,
               false, false);
    pBox->SetParentDlg(this);
}

void CMilitaryOfficerMainPage::SetLawGeneral()
{
    // Asks Render for the action animation; the end time of 0 makes it take the timing afresh,
    // even if an earlier action is still running.
    m_bAction = true;
    m_dwActionEnd = 0;
    // The pending id must have been set by FightButton, and it is cleared at the end only after
    // the request has read it.
    SendFightGeneral(static_cast<uint32_t>(pendingFightGeneralId));
    RefrishEquipHint();
    RefrishStone();
    pendingFightGeneralId = -1;
}

void ConfirmGeneralFight(void*)
{
    if (CMilitaryOfficerMainPage* p = Roster()) {
        // The request is sent even if the page was hidden in the meantime; visibility decides only
        // about the popup.
        p->SetLawGeneral();
        if (p->IsVisible()) {
            p->BeginPopup();
        }
    }
}

void CancelGeneralFight(void*)
{
    if (CMilitaryOfficerMainPage* p = Roster()) {
        // Drops the waiting request, so nothing is sent and no id is left behind for a later
        // answer.
        p->pendingFightGeneralId = -1;
        if (p->IsVisible()) {
            p->BeginPopup();
        }
    }
}

// ---- Touches ----

bool CMilitaryOfficerMainPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // One finger is tracked at a time. Further fingers still reach the base dialog, but cannot
    // disturb a press or drag in progress.
    if (!pTouch || (m_nTouchID != -1 && m_nTouchID != pTouch->getID())) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    m_list.bDrag = false;
    m_attr.bDrag = false;
    const cc::CCPoint pt = pTouch->getLocation();
    // The targets are tested in a fixed order: equipment icons, model, button bar, then the lists.
    // The first three return on a hit, so such a press never starts a scroll as well.
    if (m_nPressedIcon == -1 && OwnedGeneral(selectedGeneralId)) {
        for (int i = 0; i < 6; ++i) {
            if (m_nShownSlots[i] != 0 && hud::Inside(hud::Rect(this, 6006u + static_cast<unsigned int>(i)), pt.x, pt.y)) {
                PlayUiSoundEffect(3);
                m_nPressedIcon = i;
                m_nPressedSlot = m_nShownSlots[i];
                return bResult;
            }
        }
    }
    if (hud::Inside(hud::Rect(this, 6014), pt.x, pt.y)) {
        m_nModelTouchID = pTouch->getID();
        return bResult;
    }
    if (m_bar.TouchBegan(this, pt.x, pt.y)) {
        return bResult;
    }
    const RECTF area = hud::Rect(this, 4001);
    if (hud::Inside(area, pt.x, pt.y)) {
        const int n = static_cast<int>(rosterList.size());
        const int first = m_fRowHeight > 0.0f ? std::max(0, static_cast<int>(m_list.fOffset / m_fRowHeight)) : 0;
        // Stops at the roster's size, so the empty placeholder rows cannot be pressed.
        for (int i = first; i <= first + m_nRowsFit && i < n; ++i) {
            if (hud::Inside(RowRect(i), pt.x, pt.y)) {
                PlayUiSoundEffect(3);
                m_nPressedRow = i;
                // The id is kept besides the row number because TouchEnded selects by id; if the
                // roster is rebuilt during the press, a different general in that row is not
                // picked by mistake.
                m_dwPressedGeneral = rosterList[static_cast<size_t>(i)].id;
                break;
            }
        }
        // Recorded even for a list too short to scroll, because TouchEnded measures from this
        // point whether the press was a tap.
        m_list.fStartX = m_list.fLastX = pt.x;
        m_list.fStartY = m_list.fLastY = pt.y;
        if (n > m_nRowsFit) {
            m_list.bDrag = true;
            m_list.nFrames = 0;
            m_list.fSpeed = 0.0f;
        }
    }
    if (hud::Inside(hud::Rect(this, 5001), pt.x, pt.y)) {
        m_attr.fStartX = m_attr.fLastX = pt.x;
        m_attr.fStartY = m_attr.fLastY = pt.y;
        if (static_cast<int>(attributeMap.size()) > m_nAttrFit) {
            m_attr.bDrag = true;
            m_attr.nFrames = 0;
            m_attr.fSpeed = 0.0f;
        }
    }
    return bResult;
}

bool CMilitaryOfficerMainPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    // Only the tracked finger moves anything.
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Sliding off the icon cancels the press for good; returning to it with the same finger does
    // not restore it.
    if (m_nPressedIcon >= 0 &&
        !hud::Inside(hud::Rect(this, 6006u + static_cast<unsigned int>(m_nPressedIcon)), pt.x, pt.y)) {
        m_nPressedIcon = -1;
        m_nPressedSlot = 0;
    }
    m_bar.TouchMoved(this, pt.x, pt.y);
    if (m_nPressedRow >= 0 && !hud::Inside(RowRect(m_nPressedRow), pt.x, pt.y)) {
        m_nPressedRow = -1;
    }
    if (pTouch->getID() == m_nModelTouchID) {
        // The model turns with the horizontal movement since the last event: 10 units to the right
        // lower the angle by 10. Vertical movement has no effect.
        m_fAngle -= pt.x - pTouch->getPreviousLocation().x;
        return bResult;
    }
    if (m_list.bDrag) {
        m_list.Move(pt.x, pt.y);
    }
    if (m_attr.bDrag) {
        m_attr.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CMilitaryOfficerMainPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Released before anything else, so the next finger is accepted whichever branch below is
    // taken.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nPressedIcon >= 0) {
        const CGeneral* pOwned = OwnedGeneral(selectedGeneralId);
        CInterface* t = Table();
        CMilitaryOfficerEquipmentPage* pEquip = t ? t->GetMilitaryOfficerEquipmentPage() : nullptr;
        // The slot is checked again, because the item may have been taken off while the finger was
        // down.
        if (pOwned && pEquip && pOwned->GetEquipe(m_nPressedSlot)) {
            pEquip->Open(static_cast<uint32_t>(selectedGeneralId), m_list.fOffset, m_nPressedSlot, m_nPressedIcon);
        }
        m_nPressedIcon = -1;
        m_nPressedSlot = 0;
    }
    if (m_bar.GetPressed() < 0) {
        if (pTouch->getID() == m_nModelTouchID) {
            m_nModelTouchID = -1;
        } else if (m_nPressedRow >= 0) {
            // The row rectangle moves with the scroll offset, so a row can stay under the finger
            // during a drag. The distance from the starting point is therefore what separates a
            // tap from a scroll.
            const bool bTap = !loginui::MovedFar(m_list.fStartX, m_list.fStartY, pt.x, pt.y);
            // Tapping the current general changes nothing, which keeps his turned model and scroll
            // position. The count test comes before the subscript below, so an id that has left
            // the roster is not looked up there.
            if (bTap && static_cast<int32_t>(m_dwPressedGeneral) != selectedGeneralId &&
                rosterMap.count(m_dwPressedGeneral)) {
                selectedGeneralId = static_cast<int32_t>(m_dwPressedGeneral);
                m_fAngle = rosterMap[m_dwPressedGeneral].dirangle;
                m_bAction = false;
                m_dwActionEnd = 0;
                // The new general's attributes start at the top; an offset kept from a longer list
                // could leave the panel blank.
                m_attr.Reset();
                ReadAttributesData();
                RefreshShownSlots();
            }
            // A row press ends here: it never sets a list gliding.
            m_nPressedRow = -1;
            m_list.bDrag = false;
            m_attr.bDrag = false;
            return bResult;
        }
        // Reached when no row is pressed any more, for example after the finger slid off it. A
        // list glides on only if it was being dragged and the finger ended far from its start.
        for (loginui::FlingScroll* pList : {&m_list, &m_attr}) {
            if (pList->bDrag && pList->FarFromStart(pt.x, pt.y)) {
                pList->Release();
            }
            pList->bDrag = false;
        }
        return bResult;
    }
    // The press belonged to the button bar, which finishes it itself; rows and lists are left
    // alone.
    m_bar.TouchEnded();
    return bResult;
}
