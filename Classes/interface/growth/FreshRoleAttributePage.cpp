// The role sheet.
//   Life: Create, Open, Initialize, Close, FreeTextures
//   Tables: ReadFunctionData, ReadRoleAttribute, SetRoleAttribute
//   Frame: Render, BackgroundRender, PlayBasic, PlayMoldRender, RoleAttribute, DrawHint
//   Touches: TouchBegan, TouchMoved, TouchEnded, OpenPanelFor, ClosePanel
// The description panel's own operations live in their own file.

#include "interface/growth/FreshRoleAttributePage.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/RoleSheetDraw.h"
#include "interface/growth/TitlePage.h"
#include "interface/hud/HudDraw.h"
#include "km/GL/matrix.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/AttributeText.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

// The cap applies while rows are read, before sorting: a ninth row is dropped even if its sort key
// would have put it first.
const size_t kMaxFunctions = 8;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Slots are counted from 0 here and in the controls 4000 to 4008, but equipment positions run from
// 1 to 9, so slot i holds position i + 1.
constexpr int kSlots = 9;
// Ring, left and right background half.
const char* const kTextures[3] = {"interfacetexture/juese_bj.png", "interfacetexture/beijing_1.jpg",
                                  "interfacetexture/beijing_2.jpg"};
// The three features of the hint arrays and the panel tabs, in this order.
const char* const kFeatureVars[3] = {"UPGRADE_OPEN", "STRENGTHENING_OPEN", "MOSAIC_OPEN"};

using pages::Main;
using pages::Table;
using pages::Text;

// Reads as 0 without a main player, which the callers below treat as a closed feature.
int Var(const char* pszName)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(pszName) : 0;
}

// A control missing from the layout is never hit, so the touch code needs no null checks of its
// own.
bool In(vx::ui::Dialog* pPage, unsigned int nID, const cc::CCPoint& pt)
{
    vx::ui::Window* p = pPage->GetControl(nID);
    return p && hud::Inside(hud::Rect(p), pt.x, pt.y);
}

float HeightOf(vx::ui::Dialog* pPage, unsigned int nID) { return hud::Height(hud::Rect(pPage, nID)); }

// Text vertically centred in the rectangle, from its left edge (plus dx).
void TextLeft(vx::ui::TypeFont* pFont, const RECTF& rc, float dx, const char* psz, uint32_t dwColour, float fScale)
{
    // The scaled font size stands for the text height: in a rectangle 40 high, size 20 at scale 1
    // starts (40 - 20) / 2 = 10 below the top.
    const float fH = static_cast<float>(pFont->GetFontSize()) * fScale;
    pFont->BeginRenderText();
    pFont->RenderText(rc.left + dx, rc.top + (hud::Height(rc) - fH) / 2.0f, psz, dwColour, fScale);
    pFont->EndRenderText();
}

}  // namespace

// ---- Life ----

CFreshRoleAttributePage::CFreshRoleAttributePage()
{
    // DrawHintAnimation() refuses an animation with another ID, so these two arrays must keep 43
    // for the hints to show.
    for (auto& a : m_hintAnims) {
        a.dwAnimID = 43;
    }
    for (auto& a : m_tabHints) {
        a.dwAnimID = 43;
    }
    m_selectMarker.dwAnimID = 19;
    m_closeGlow.dwAnimID = 59;
}

CFreshRoleAttributePage::~CFreshRoleAttributePage() { FreeTextures(); }

bool CFreshRoleAttributePage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    if (vx::ui::Window* p = GetControl(5006)) {
        p->ShowWindow(false);
    }
    m_mapControls.clear();
    // The rectangles are taken after Center(), so home and current position both start from the
    // centred layout.
    for (unsigned int nID : kPanelControls) {
        CONTROLS c;
        c.rcHome = c.rcCur = hud::Rect(this, nID);
        m_mapControls[nID] = c;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    LoadAllEquipUpgradeOrStarAddProTable();
    ReadFunctionData();
    ReadRoleAttribute();
    return true;
}

// Returns 1 only when the page was opened, and 0 when it is already visible, the VIP table is
// missing or Initialize() refuses. A nonzero nGuide also starts the guide for the function name
// and parameter held by the game manager.
int CFreshRoleAttributePage::Open(int nGuide)
{
    if (IsVisible() || !GetVipListTable()) {
        return 0;
    }
    PlayUiSoundEffect(1);
    if (!Initialize()) {
        return 0;
    }
    BeginPopup();
    GameManager* gm = GameManager::GetInstance();
    gm->ClosFunctionPage(this);
    if (nGuide != 0) {
        DoGamePromptGuide(gm->NewGuide_GetTaskFunctionName(), gm->NewGuide_GetTaskFunctionParam());
    }
    return 1;
}

int CFreshRoleAttributePage::Initialize()
{
    CPlayer* p = Main();
    // These checks come before the first change of state, so a refusal leaves the page's fields
    // untouched.
    if (!p || !GetGoodsTable() || !GetRoleFunctionTable() || !GetAttributeOrderTable()) {
        return 0;
    }
    // Copies the player's values into the list. RoleAttribute() draws these copies, so a value
    // that changes later shows only after SetRoleAttribute() runs again.
    SetRoleAttribute();
    m_bar.ResetMarker();
    m_selectMarker.dwCurTime = 0;
    m_closeGlow.dwCurTime = 0;
    m_nTouchID = -1;
    m_bar.Reset();
    m_nPressedSlot = -1;
    m_nPressedTab = -1;
    m_nPanelClose = -1;
    m_nModelTouchID = -1;
    m_nTitleState = -1;
    // -1 shows the attribute list alone, 1 the description panel alone, and 0 is the change
    // between them, in which Render() draws both. Touches on the list need -1 and touches on the
    // panel need 1.
    m_nPanelState = -1;
    m_nSelectedPos = -1;
    m_fRingAngle = 0.0f;
    m_nListAlpha = 255;
    ClntrolsReset();
    ShowWindowClotrols(true);
    m_attrScroll.Reset();
    m_descScroll.Reset();
    // The starting angle of the model depends on occ; a value of 3 has no case and takes the
    // default of -90.
    switch (p->GetPlayerProperty().occ) {
    case 1:
        m_fModelAngle = -45.0f;
        break;
    case 2:
        m_fModelAngle = -85.0f;
        break;
    case 4:
        m_fModelAngle = -77.0f;
        break;
    default:
        m_fModelAngle = -90.0f;
        break;
    }
    // Counts the rows that fit whole: a clip 300 high with rows of 44 gives 6.8, cut to 6. A
    // missing or zero row height gives 0 instead of a division by zero.
    const float fClip = HeightOf(this, 5001);
    const float fRow = HeightOf(this, 5002);
    m_nAttrVisible = fRow > 0.0f ? static_cast<unsigned int>(fClip / fRow) : 0;
    const float fLine = HeightOf(this, 6016);
    m_nDescVisible = fLine > 0.0f ? static_cast<unsigned int>(HeightOf(this, 6002) / fLine) : 0;
    FreeTextures();
    for (int i = 0; i < 3; ++i) {
        m_hTextures[i] = vx::graphics::CreateTexture(kTextures[i], false);
    }
    m_nNamePlateTexture = vx::graphics::CreateTexture("interfacetexture/loading_3.png", false);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStaticNormal1);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    return 1;
}

void CFreshRoleAttributePage::FreeTextures()
{
    for (unsigned int& h : m_hTextures) {
        if (h) {
            vx::graphics::DeleteTexture(h);
        }
    }
    if (m_nNamePlateTexture) {
        vx::graphics::DeleteTexture(m_nNamePlateTexture);
    }
}

void CFreshRoleAttributePage::Close()
{
    vx::ui::Dialog::Close();
    m_vDesc.clear();
    m_vPowerDigits.clear();
    FreeTextures();
}

void CFreshRoleAttributePage::HandleInput()
{
    vx::ui::Dialog::HandleInput();
    if (!IsVisible()) {
        return;
    }
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(1000));
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
    }
}

// ---- Tables ----

void CFreshRoleAttributePage::ReadFunctionData()
{
    zConfigTable* pTable = GetRoleFunctionTable();
    // Without the table the entries read earlier are kept, since the list is cleared only after
    // this check.
    if (!pTable) {
        return;
    }
    m_vFunctions.clear();
    for (const auto& row : pTable->rows()) {
        if (m_vFunctions.size() >= kMaxFunctions) {
            break;
        }
        const char* pszRow = row.first.c_str();
        FUNCTIONBOUTTON entry;
        entry.dwSortID = pTable->cellToUInt32(pszRow, "sortid");
        entry.dwIconID = pTable->cellToUInt32(pszRow, "iconid");
        entry.dwImageSetID = pTable->cellToUInt32(pszRow, "imagesetid");
        entry.dwTaskID = pTable->cellToUInt32(pszRow, "pertaskid");
        entry.strCallFunction = pTable->cell(pszRow, "callfunction");
        entry.strScriptVariable = pTable->cell(pszRow, "scriptvariable");
        m_vFunctions.push_back(entry);
    }
    // Stable: entries of equal sort keys keep their table order.
    std::stable_sort(m_vFunctions.begin(), m_vFunctions.end(), &FunctionsSortSeria);
}

void CFreshRoleAttributePage::ReadRoleAttribute()
{
    zConfigTable* pTable = GetAttributeOrderTable();
    if (!pTable) {
        return;
    }
    m_mapAttributes.clear();
    char szKey[16];
    for (const auto& row : pTable->rows()) {
        const uint32_t dwKey = static_cast<uint32_t>(std::atoi(row.first.c_str()));
        // The cells are looked up by the number written back as plain decimal. A 32-bit value has
        // at most ten digits, so the 16 bytes are enough.
        std::snprintf(szKey, sizeof(szKey), "%u", dwKey);
        // Rows not meant for this sheet are skipped, and of two rows with the same number the
        // first one wins.
        if (pTable->cellToInt32(szKey, "ROLESPANESHOW") == 0 || m_mapAttributes.count(dwKey)) {
            continue;
        }
        ROLEATTRIBUTES a;
        a.dwNameID = pTable->cellToUInt32(szKey, "ATTRIBUTENAME");
        a.dwFormatID = pTable->cellToUInt32(szKey, "ATTRIBUTEFORMAT");
        a.strIdentific = pTable->cell(szKey, "IDENTIFIC");
        m_mapAttributes.emplace(dwKey, a);
    }
}

void CFreshRoleAttributePage::SetRoleAttribute()
{
    // Tries the table again if no rows were stored before, for example because it was not yet
    // available in Create().
    if (m_mapAttributes.empty()) {
        ReadRoleAttribute();
    }
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    for (auto& entry : m_mapAttributes) {
        // An attribute without a matching player variable keeps the value it already has.
        if (const char* pszVariable = rolesheet::AttributeVariable(entry.second.strIdentific)) {
            entry.second.value = p->GetVarInt(pszVariable);
        }
    }
}

// Turns running totals into progress within the level: with 1500 experience, a current mark of
// 1000 and a next mark of 3000 it gives 500 of 2000. Experience below the current mark counts as
// 0. With a next mark of 0 both results are the same number, so the bar is drawn full if that is
// positive. A null player gives 0 of 0.
void CFreshRoleAttributePage::ExperienceShown(CPlayer* pPlayer, int* pnCurrent, int* pnNeeded)
{
    int nCurrent = 0, nNeeded = 0;
    if (pPlayer && pPlayer->GetNextEXP() != 0) {
        nCurrent = std::max(0, static_cast<int>(pPlayer->GetExp()) - pPlayer->GetCurEXP());
        nNeeded = pPlayer->GetNextEXP() - pPlayer->GetCurEXP();
    } else if (pPlayer) {
        nCurrent = nNeeded = pPlayer->GetUpNeedEXP();
    }
    *pnCurrent = nCurrent;
    *pnNeeded = nNeeded;
}

void CFreshRoleAttributePage::FormatAttribute(const ROLEATTRIBUTES& a, char* pszOut, size_t nSize)
{
    FormatAttributeValue(pszOut, nSize, a.dwFormatID, a.strIdentific, a.value);
}

// Fetches the description of the worn item again. An empty slot or a position outside 1 to 9 does
// nothing, so the text already held stays.
void CFreshRoleAttributePage::FreshDescinfo(int nPosition)
{
    CPlayer* p = Main();
    const CGoods* pWorn = p && nPosition >= 1 && nPosition <= kSlots ? p->GetGoodsByPosInEquip(nPosition) : nullptr;
    if (pWorn) {
        GetGoodDesc(pWorn->GetUUID());
    }
}

// Shows exactly one of two groups: the list controls 5000 to 5005 or the panel's controls.
// OpenPanelFor() passes false, ClosePanel() and Initialize() pass true.
void CFreshRoleAttributePage::ShowWindowClotrols(bool bAttributes)
{
    for (unsigned int nID = 5000; nID <= 5005; ++nID) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(bAttributes);
        }
    }
    for (unsigned int nID : kPanelControls) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(!bAttributes);
        }
    }
}

float CFreshRoleAttributePage::GetRowHeight() const
{
    // The helper takes a non-const dialog, hence the cast; it only reads the control's rectangle.
    return HeightOf(const_cast<CFreshRoleAttributePage*>(this), 5002);
}

// ---- Frame ----

void CFreshRoleAttributePage::Render()
{
    // The drawing methods called below use m_pFont without testing it, so this check covers them
    // as well.
    if (!IsVisible() || !m_pFont) {
        return;
    }
    BackgroundRender();
    m_bar.Render(this, m_pFont);
    DrawBackGround();
    DrawControl();
    PlayBasic();
    PlayMoldRender();
    DrawForeground();
    ChangeClntrols();
    // Both tests pass while the state is 0, so the list is drawn first and the panel over it
    // during the change.
    if (m_nPanelState != 1) {
        RoleAttribute();
    }
    if (m_nPanelState != -1) {
        EquipmentInformationRender();
    }
    // Comes last so that the hint markers lie on top of the slots and the panel.
    DrawHint();
}

void CFreshRoleAttributePage::BackgroundRender()
{
    // The two background textures each cover half of the design width: at 1280, one starts at 0
    // and the other at 640.
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::BeginSelfAlphaBlendMode(1, 0);
    if (m_hTextures[1]) {
        vx::graphics::RenderTexture(0.0f, 0.0f, fW / 2.0f, fH, kWhite, m_hTextures[1], false);
    }
    if (m_hTextures[2]) {
        vx::graphics::RenderTexture(fW / 2.0f, 0.0f, fW / 2.0f, fH, kWhite, m_hTextures[2], false);
    }
    vx::graphics::EndSelfAlphaBlendMode();
    static const unsigned int kIcons[3][2] = {{2000, 29}, {2002, 30}, {2004, 31}};
    for (const auto& l : kIcons) {
        hud::Icon(0, l[1], hud::Rect(this, l[0]));
    }
    // The background and the three icons need no player; only the counts below do.
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    char sz[3][32];
    const tagPlayerProperty& prop = p->GetPlayerProperty();
    std::snprintf(sz[0], sizeof(sz[0]), "%d", static_cast<int>(p->GetGold()));
    std::snprintf(sz[1], sizeof(sz[1]), "%d", static_cast<int>(p->GetMoney()));
    // The limit is the sum of two properties: 80 points with a maximum of 100 and an addition of
    // 20 read as "80/120".
    std::snprintf(sz[2], sizeof(sz[2]), "%d/%d", p->GetVarInt("VIT_POINT"), static_cast<int>(prop.maxvit + prop.vitadd));
    static const unsigned int kBoxes[3] = {2001, 2003, 2005};
    for (int i = 0; i < 3; ++i) {
        const RECTF rc = hud::Rect(this, kBoxes[i]);
        hud::Icon(25, 21, rc);
        TextLeft(m_pFont, rc, 5.0f, sz[i], kWhite, 1.0f);
    }
}

void CFreshRoleAttributePage::PlayBasic()
{
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    // The step follows the elapsed time, so the ring turns at the same speed at any frame rate: an
    // elapse of 20 adds 0.02. Past 360 the angle starts again at 0.
    m_fRingAngle += static_cast<float>(dwElapse) / 1000.0f;
    if (m_fRingAngle > 360.0f) {
        m_fRingAngle = 0.0f;
    }
    if (m_hTextures[0]) {
        const RECTF ring = hud::Rect(this, 1005);
        vx::graphics::RenderTextureRotation(ring.left, ring.top, hud::Width(ring), hud::Height(ring), kWhite,
                                            m_hTextures[0], m_fRingAngle, false);
    }
    const RECTF name = hud::Rect(this, 1002);
    hud::Icon(0, 189, name);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(name, p->GetName(), kWhite, 1.0f);
    m_pFont->EndRenderText();

    char sz[256];
    // Stays in place for an occ outside 1 to 4. The text numbers do not follow the order of occ,
    // so they cannot be worked out from it.
    int nOccText = 11977;
    switch (p->GetPlayerProperty().occ) {
    case 1:
        nOccText = 10178;
        break;
    case 2:
        nOccText = 10182;
        break;
    case 3:
        nOccText = 10180;
        break;
    case 4:
        nOccText = 10181;
        break;
    default:
        break;
    }
    // Text 11976 is the format and the chosen text is its argument.
    vx::format::Format(sz, sizeof(sz), Text(11976), Text(nOccText));
    TextLeft(m_pFont, hud::Rect(this, 1003), 0.0f, sz, kWhite, 1.0f);
    vx::format::Format(sz, sizeof(sz), Text(11259), p->GetLevel());
    TextLeft(m_pFont, hud::Rect(this, 1004), 0.0f, sz, kWhite, 1.0f);

    hud::Icon(3, 12, hud::Rect(this, 4010));
    int nCurrent = 0, nNeeded = 0;
    ExperienceShown(p, &nCurrent, &nNeeded);
    const RECTF bar = hud::Rect(this, 4011);
    // A needed amount of 0 counts as an empty bar, and the clamp keeps the fill inside the bar
    // when the experience exceeds the need.
    float fFill = nNeeded != 0 ? static_cast<float>(nCurrent) / static_cast<float>(nNeeded) : 0.0f;
    fFill = std::min(1.0f, std::max(0.0f, fFill));
    if (fFill > 0.0f) {
        // RECTF is filled in the order left, right, top, bottom. At 500 of 2000 the share is 0.25,
        // so a bar 200 wide gets a fill of 50.
        hud::Icon(0, 23, RECTF{bar.left, bar.left + hud::Width(bar) * fFill, bar.top, bar.bottom});
    }
    vx::format::Format(sz, sizeof(sz), Text(10249), nCurrent, nNeeded);
    m_pFont->BeginRenderText();
    // Outlined: the white count stands on the light fill and trough.
    m_pFont->RenderText(bar, sz, kWhite, 0xFF000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();

    for (int i = 0; i < kSlots; ++i) {
        const RECTF slot = hud::Rect(this, 4000u + static_cast<unsigned int>(i));
        hud::Icon(0, 143, slot);
        rolesheet::WornItem(m_pFont, p->GetGoodsByPosInEquip(i + 1), slot);
    }
    // -1 means that no position is selected, and then no marker is drawn and its clock stands
    // still.
    if (m_nSelectedPos >= 1 && m_nSelectedPos <= kSlots) {
        const RECTF slot = hud::Rect(this, 4000u + static_cast<unsigned int>(m_nSelectedPos - 1));
        m_selectMarker.dwCurTime += dwElapse;
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(slot.left, slot.top, hud::Width(slot), hud::Height(slot),
                                                         m_selectMarker, kWhite);
    }
}

void CFreshRoleAttributePage::PlayMoldRender()
{
    rolesheet::Model(Main(), hud::Rect(this, 1001), 182, m_modelAnim, m_fModelAngle);
}

void CFreshRoleAttributePage::RoleAttribute()
{
    // Moves the opacity into the top byte so that a colour can be joined by OR: 128 becomes
    // 0x80000000. Used alone, the value is black at that opacity, as for the names, the lines and
    // the button text.
    const uint32_t dwAlpha = static_cast<uint32_t>(m_nListAlpha & 0xFF) << 24;
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 5000), m_wStaticNormal1, false, dwAlpha | 0xFFFFFFu);
    vx::ui::Static::DrawImageEnd();

    const RECTF clip = hud::Rect(this, 5001);
    const RECTF rowTmpl = hud::Rect(this, 5002);
    const RECTF nameTmpl = hud::Rect(this, 5003);
    const RECTF valueTmpl = hud::Rect(this, 5004);
    const float h = hud::Height(rowTmpl);
    const unsigned int r = static_cast<unsigned int>(m_mapAttributes.size());
    const unsigned int v = m_nAttrVisible;
    // A list that fits whole does not scroll. Otherwise the offset is limited to the height of the
    // rows that do not fit: 20 rows of 44 with 6 visible give 14 * 44 = 616.
    if (v < r) {
        m_attrScroll.Advance();
        m_attrScroll.Clamp(h * static_cast<float>(r - v));
    }
    if (h > 0.0f && r > 0) {
        // The row at which drawing starts: an offset of 100 with rows of 44 gives 2.27, cut to 2.
        // The test of h above keeps this from dividing by zero.
        const unsigned int first = static_cast<unsigned int>(static_cast<int>(m_attrScroll.fOffset) / h);
        const float fFont = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
        char sz[256];
        vx::graphics::BeginClipRectRender(&clip, 0);
        unsigned int i = 0;
        for (const auto& entry : m_mapAttributes) {
            // Row first + v is still drawn, one more than fits whole, because scrolling can leave
            // the first row partly cut. With first 2 and v 6 these are rows 2 to 8.
            if (i > first + v) {
                break;
            }
            if (i >= first) {
                // Row i, i rows below the templates, lifted by the offset, relative to the clip.
                const float dy = -static_cast<float>(i) * h + m_attrScroll.fOffset - clip.top;
                const RECTF row = hud::Moved(rowTmpl, -clip.left, dy);
                const float y = row.top + (h - fFont) / 2.0f;
                FormatAttribute(entry.second, sz, sizeof(sz));
                m_pFont->BeginRenderText();
                m_pFont->RenderText(nameTmpl.left - clip.left, y, Text(static_cast<int>(entry.second.dwNameID)), dwAlpha,
                                    0.9f);
                // Outlined light: the dark red value stands on the rows' brown.
                m_pFont->RenderText(valueTmpl.left - clip.left, y, sz, dwAlpha | 0x682828u, dwAlpha | 0xF0EAD8u, 1.0f,
                                    0.9f);
                m_pFont->EndRenderText();
                // The last row gets no line.
                if (i + 1 < r) {
                    vx::graphics::RenderSolidQuad(row.left, row.top, hud::Width(rowTmpl), 1.0f, dwAlpha);
                }
            }
            ++i;
        }
        vx::graphics::EndClipRectRender();
    }

    const RECTF title = hud::Rect(this, 5005);
    vx::ui::Button::BTNSTATUS eLook = vx::ui::Button::BTN_NORMAL;
    RECTF rc = title;
    float fScale = 1.0f;
    // The pressed look is tested first. TouchBegan() sets state 2 only while function_chenghao is
    // above 0, so a closed button does not get here as pressed.
    if (m_nTitleState == 2) {
        rc = hud::Grow(title, 5.0f);
        eLook = vx::ui::Button::BTN_PUSHED;
        fScale = 1.1f;
    } else if (Var("function_chenghao") < 1) {
        eLook = vx::ui::Button::BTN_DISABLED;
    }
    vx::ui::Button::DrawImageBegin(0);
    vx::ui::Button::DrawImage(rc, m_wButton, eLook, false, dwAlpha | 0xFFFFFFu);
    vx::ui::Button::DrawImageEnd();
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc, Text(10250), dwAlpha, fScale);
    m_pFont->EndRenderText();
}

void CFreshRoleAttributePage::DrawHint()
{
    // The variables are read once per frame, in the order of kFeatureVars, which must match the
    // order of the arrays below.
    const int nOpen[3] = {Var(kFeatureVars[0]), Var(kFeatureVars[1]), Var(kFeatureVars[2])};
    const int* const arrays[3] = {m_nUpEquip, m_nStrengthEquip, m_nInlay};
    for (int k = 0; k < kSlots; ++k) {
        int p = 0;
        for (int f = 0; f < 3; ++f) {
            // The first open feature with an entry wins, so upgrade comes before strengthening and
            // strengthening before inlay. The entry is an equipment position, not a flag: a 5 at
            // index 2 marks control 4004, while the index 2 picks the animation.
            if (arrays[f][k] >= 1 && nOpen[f] >= 1) {
                p = arrays[f][k];
                break;
            }
        }
        // 0 means that no hint was found; a position beyond the slots has no control to mark.
        if (p < 1 || p > kSlots) {
            continue;
        }
        DrawHintAnimation(hud::Rect(this, 4000u + static_cast<unsigned int>(p - 1)), k);
    }
}

void CFreshRoleAttributePage::DrawHintAnimation(const RECTF& rc, int nIndex)
{
    if (nIndex < 0 || nIndex >= 12) {
        return;
    }
    // Entries 0-8 mark the slots, 9-11 the panel's three tabs.
    vx::ui::Manager::tagSequecenAnim& a = nIndex < 9 ? m_hintAnims[nIndex] : m_tabHints[nIndex - 9];
    if (a.dwAnimID != 43) {
        return;
    }
    // Each call moves this animation's own clock on by the frame time, so drawing the same index
    // twice in a frame would make it run twice as fast.
    a.dwCurTime += vx::time::GetTimeElapse();
    const bool bTab = nIndex >= 9;
    // Tabs are marked near their right end and above the top edge, slots near their left edge and
    // below the top.
    vx::ui::Manager::GetInstance()->DrawSequenceAnim(bTab ? rc.right - 83.0f : rc.left + 15.0f,
                                                     bTab ? rc.top - 20.0f : rc.top + 20.0f, a, kWhite, 1.0f);
}

// ---- Touches ----

bool CFreshRoleAttributePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // Only one finger is followed at a time; a second one is ignored until TouchEnded() sets the
    // ID back to -1.
    if (!pTouch || (m_nTouchID != -1 && m_nTouchID != pTouch->getID())) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    // The close control answers only when the panel is fully open, not during the change, and is
    // tested before the slots and tabs.
    if (m_nPanelState == 1 && In(this, 6015, pt)) {
        PlayUiSoundEffect(3);
        m_nPanelClose = 1;
        return bResult;
    }
    if (m_nPanelState == -1 && In(this, 5005, pt)) {
        // A closed feature gives no press, but the touch ends here all the same and does not reach
        // the controls tested below.
        if (Var("function_chenghao") > 0) {
            PlayUiSoundEffect(3);
            m_nTitleState = 2;
        }
        return bResult;
    }
    // A hit slot does not end the method, so the same touch may also start a turn of the model or
    // a drag tested further down.
    for (int i = 0; i < kSlots; ++i) {
        if (In(this, 4000u + static_cast<unsigned int>(i), pt)) {
            PlayUiSoundEffect(3);
            m_nPressedSlot = i;
        }
    }
    if (m_nPanelState == 1) {
        for (int t = 0; t < 3; ++t) {
            if (In(this, 6003u + static_cast<unsigned int>(t), pt)) {
                // As with the title button, a tab whose feature is closed takes the touch without
                // becoming pressed.
                if (Var(kFeatureVars[t]) > 0) {
                    PlayUiSoundEffect(3);
                    m_nPressedTab = t;
                }
                return bResult;
            }
        }
    }
    if (m_bar.TouchBegan(this, pt.x, pt.y)) {
        return bResult;
    }
    if (In(this, 1001, pt)) {
        m_nModelTouchID = pTouch->getID();
        return bResult;
    }
    if (m_nPanelState == -1 && In(this, 5001, pt)) {
        m_attrScroll.fStartX = m_attrScroll.fLastX = pt.x;
        m_attrScroll.fStartY = m_attrScroll.fLastY = pt.y;
        // A drag starts only if there are more rows than fit. Clearing the frames and the speed
        // stops momentum left from an earlier drag.
        if (m_nAttrVisible < m_mapAttributes.size()) {
            m_attrScroll.bDrag = true;
            m_attrScroll.nFrames = 0;
            m_attrScroll.fSpeed = 0.0f;
        }
    } else if (m_nPanelState == 1 && In(this, 6002, pt)) {
        m_descScroll.fStartX = m_descScroll.fLastX = pt.x;
        m_descScroll.fStartY = m_descScroll.fLastY = pt.y;
        // The description follows the same rule with its own count of visible lines.
        if (m_nDescVisible < m_vDesc.size()) {
            m_descScroll.bDrag = true;
            m_descScroll.nFrames = 0;
            m_descScroll.fSpeed = 0.0f;
        }
    }
    return bResult;
}

bool CFreshRoleAttributePage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The first active press is checked; leaving its control clears it and ends the move.
    if (m_nTitleState == 2) {
        if (!In(this, 5005, pt)) {
            m_nTitleState = -1;
            return bResult;
        }
    } else if (m_nPanelClose == 1) {
        if (!In(this, 6015, pt)) {
            m_nPanelClose = -1;
            return bResult;
        }
    } else if (m_bar.GetPressed() >= 0) {
        // Here the bar itself decides whether the move ends; if it returns false, the turn and the
        // drags below still run.
        if (m_bar.TouchMoved(this, pt.x, pt.y)) {
            return bResult;
        }
    } else if (m_nPressedSlot >= 0) {
        // A press dropped here is not taken up again when the finger returns, so letting go
        // outside the slot opens nothing.
        if (!In(this, 4000u + static_cast<unsigned int>(m_nPressedSlot), pt)) {
            m_nPressedSlot = -1;
            return bResult;
        }
    } else if (m_nPressedTab >= 0) {
        if (!In(this, 6003u + static_cast<unsigned int>(m_nPressedTab), pt)) {
            m_nPressedTab = -1;
            return bResult;
        }
    }
    if (pTouch->getID() == m_nModelTouchID) {
        // The angle changes by the sideways distance since the previous event: 10 to the right
        // lowers it by 10.
        m_fModelAngle -= pt.x - pTouch->getPreviousLocation().x;
    }
    if (m_descScroll.bDrag && m_nDescVisible < m_vDesc.size()) {
        m_descScroll.Move(pt.x, pt.y);
    }
    if (m_attrScroll.bDrag) {
        m_attrScroll.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CFreshRoleAttributePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    CInterface* pTable = Table();
    if (m_nTitleState == 2) {
        // Without a page table or a title page nothing opens, but the press is cleared below in
        // either case.
        if (CTitlePage* pTitles = pTable ? pTable->GetTitlePage() : nullptr) {
            pTitles->Open();
        }
        m_nTitleState = -1;
    } else if (m_bar.TouchEnded()) {
        // The entry's function ran.
    } else if (m_nPanelClose != 1) {
        if (m_nPressedSlot < 0) {
            // Each tab opens its page for the selected position and hands over this sheet. The
            // order 0, 1, 2 is that of kFeatureVars, whose variable allowed the press.
            if (pTable && m_nPressedTab == 0) {
                pTable->GetEquipUpgradePage()->Open(m_nSelectedPos, this);
            } else if (pTable && m_nPressedTab == 1) {
                pTable->GetStrengthenEquipPage()->Open(m_nSelectedPos, this);
            } else if (pTable && m_nPressedTab == 2) {
                pTable->GetInlayPage()->Open(m_nSelectedPos, this);
            } else if (pTouch->getID() == m_nModelTouchID) {
                m_nModelTouchID = -1;
            }
            m_nPressedTab = -1;
        } else {
            const int nPos = m_nPressedSlot + 1;
            CPlayer* p = Main();
            // An empty slot and the position already selected are ignored, so tapping the selected
            // item does not start the panel's change again.
            if (p && p->GetGoodsByPosInEquip(nPos) && nPos != m_nSelectedPos) {
                OpenPanelFor(nPos);
            }
            m_nPressedSlot = -1;
        }
    } else {
        ClosePanel();
    }
    // Momentum of both lists.
    if (m_descScroll.bDrag && m_nDescVisible < m_vDesc.size()) {
        m_descScroll.Release();
    }
    m_descScroll.bDrag = false;
    if (m_attrScroll.bDrag && m_nAttrVisible < m_mapAttributes.size()) {
        m_attrScroll.Release();
    }
    m_attrScroll.bDrag = false;
    return bResult;
}

void CFreshRoleAttributePage::OpenPanelFor(int nPosition)
{
    CPlayer* p = Main();
    const CGoods* g = p ? p->GetGoodsByPosInEquip(nPosition) : nullptr;
    // Tested before the first change, so an empty position leaves the sheet as it was.
    if (!g) {
        return;
    }
    for (auto& c : m_mapControls) {
        // State 2 goes with opening and state 1, set in ClosePanel(), with closing. Every panel
        // control gets it together with the panel state 0 that marks the change.
        c.second.nState = 2;
    }
    m_nPanelState = 0;
    // Render() still draws the attribute list while the panel state is 0, so the list starts out
    // fully transparent here.
    m_nListAlpha = 0;
    ShowWindowClotrols(false);
    m_nSelectedPos = nPosition;
    // A new item starts with its text at the top, whatever offset the previous item was left at.
    m_descScroll.Reset();
    m_selectMarker.dwCurTime = 0;
    m_closeGlow.dwCurTime = 0;
    GetGoodDesc(g->GetUUID());
}

void CFreshRoleAttributePage::ClosePanel()
{
    for (auto& c : m_mapControls) {
        c.second.nState = 1;
    }
    m_nPanelState = 0;
    ShowWindowClotrols(true);
    // The list is drawn again at full opacity from the start of the closing change.
    m_nListAlpha = 255;
    m_attrScroll.Reset();
    m_descScroll.Reset();
    // TouchEnded() leaves this press to be cleared here; if it stayed at 1, the next release would
    // close the panel again.
    m_nPanelClose = -1;
}
