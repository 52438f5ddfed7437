// Hunqi page.
//   Opening and closing: Create, Open, Close
//   Attributes: UpdateHorcruxInfo, InitMap, GetHorcruxAttrList, ToggleNextLevel
//   Input and frame: HandleInput, the touch handlers, Render
//   Model: DrawCenter, DrawCenterModel

#include "interface/equipment/HunQiPage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "km/GL/matrix.h"
#include "LuaInterface/ToLuaScript.h"
#include <GLES2/gl2.h>
#include "km/km.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelInstance.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
// Looked up anew on each call; Render tests the result for null before it draws any text.
vx::ui::TypeFont* Font() { return vx::ui::Manager::GetInstance()->GetTypeFont(0); }

// Attribute key → the table's value column and companion column.
const char* ValueColumn(int nKey)
{
    // The key 40458 has no case of its own and takes the default, "HI". 40454 is no list key:
    // kAttrKeys jumps from 40453 to 40455. A key added to kAttrKeys needs a case here and in
    // CompanionColumn, or it shows the HI values.
    switch (nKey) {
    case 40450: return "HP";
    case 40451: return "MP";
    case 40452: return "AK";
    case 40453: return "FE";
    case 40455: return "DC";
    case 40456: return "HR";
    case 40457: return "MR";
    default: return "HI";
    }
}
const char* CompanionColumn(int nKey)
{
    // Must stay in step with ValueColumn: the companion holds a text id that Render draws in place
    // of a value below 1.
    switch (nKey) {
    case 40450: return "HP1";
    case 40451: return "MP1";
    case 40452: return "AK1";
    case 40453: return "FE1";
    case 40455: return "DC1";
    case 40456: return "HR1";
    case 40457: return "MR1";
    default: return "HI1";
    }
}

// The side bar has no list of its own here: it borrows the role page's entries. The result is null
// while the interface or that page is absent, so callers test it, and the pointer should not be
// kept beyond the current call.
const std::vector<CFreshRoleAttributePage::FUNCTIONBOUTTON>* SideEntries()
{
    CInterface* t = gm::GetInterface();
    CFreshRoleAttributePage* pRole = t ? t->GetFreshRoleAttributePage() : nullptr;
    return pRole ? &pRole->GetFunctionEntries() : nullptr;
}

}  // namespace

CHunQiPage::~CHunQiPage() { vx::graphics::DeleteTexture(m_hBackdrop); }

bool CHunQiPage::Create(const char* pszFile)
{
    // The layout has to load first; on failure the styles, animation and maps stay at their
    // defaults.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    // Nine image indices per style, looked up once here because Render needs them in each frame.
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal4", m_wStatic4);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    // Render advances this animation over the side tab whose function is "GoToHorcruxPage".
    m_tabAnim.dwAnimID = 19;
    m_tabAnim.dwCurTime = 0;
    InitMap();
    return true;
}

void CHunQiPage::Open()
{
    // A second call on a visible page returns here, so it does not reset the player's scroll
    // position or toggle.
    if (IsVisible() || !GetVipListTable()) {
        return;
    }
    m_nSelectedTab = -1;
    m_fScroll = 0.0f;
    // Cleared before UpdateHorcruxInfo, because GetHorcruxAttrList works out gains while this flag
    // is on and would otherwise compare against values left from the last opening.
    m_bNextLevel = false;
    m_tabAnim.dwCurTime = 0;
    // Closing frees the backdrop: every opening loads it again.
    if (m_hBackdrop == 0) {
        m_hBackdrop = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg");
    }
    hud::SetText(GetControl(4000), hud::Text(40441));
    // Read before the popup starts, so the first frame already has the row's name, attributes and
    // model.
    UpdateHorcruxInfo();
    BeginPopup();
}

void CHunQiPage::Close()
{
    ShowWindow(false);
    // Open reloads the backdrop when the handle is 0, so the page depends on the handle being 0
    // again after this call.
    vx::graphics::DeleteTexture(m_hBackdrop);
    // The id itself is kept; the next Open reads it again from the role's row.
    if (m_dwModelId != 0) {
        vx::model::Manager::GetInstance()->DelModel(m_dwModelId);
    }
}

void CHunQiPage::InitMap()
{
    // emplace leaves a key that is already present as it is. A repeated call therefore fills gaps
    // but does not clear old texts or gains.
    for (int nKey : kAttrKeys) {
        m_attrText.emplace(nKey, std::string());
        m_attrCompanion.emplace(nKey, 0);
        m_attrGain.emplace(nKey, 0);
    }
}

void CHunQiPage::UpdateHorcruxInfo()
{
    CPlayer* pMain = Main();
    const zConfigTable* pTable = GetHorcruxTable();
    if (!pMain || !pTable) {
        return;
    }
    const tagPlayerWing& h = pMain->GetHorcrux();
    // Row key: the step is zero-based and counts thousands, shifted by 1000. Step 0 level 5 gives
    // 1005, step 2 level 3 gives 3003. Keys stay distinct as long as a level is below 1000.
    m_dwRow = static_cast<uint32_t>(h.curStep * 1000 + h.curLevel + 1000);
    // A value of 0 marks the last level; ToggleNextLevel tests for it.
    m_dwNextRow = pTable->cellToUInt32(m_dwRow, "NEXTLEVEL");
    m_nNameId = pTable->cellToInt32(m_dwRow, "NAME");
    m_dwModelId = pTable->cellToUInt32(m_dwRow, "MODELID");
    m_dwGroupId = pTable->cellToUInt32(m_dwRow, "GROUPID");
    m_dwGroupLevel = pTable->cellToUInt32(m_dwRow, "GROUPLEVEL");
    m_dwWingGroupId = pTable->cellToUInt32(m_dwRow, "GROUPWINGID");
    m_dwWingLevel = pTable->cellToUInt32(m_dwRow, "GROUPWINGLEVEL");
    // A std::string must not be built from a null pointer, so a missing cell becomes an empty
    // action name.
    const char* pszAction = pTable->cell(m_dwRow, "ACTION");
    m_strAction = pszAction ? pszAction : "";
    m_fScale = pTable->cellToFloat(m_dwRow, "SCALE");
    InitMap();
    GetHorcruxAttrList(m_dwRow, false);
}

void CHunQiPage::GetHorcruxAttrList(uint32_t dwRow, bool)
{
    const zConfigTable* pTable = GetHorcruxTable();
    if (!pTable) {
        return;
    }
    // The gain is the new row's value minus the text still held from the current row, so this loop
    // has to run before the maps are overwritten below. With "1200" held and 1350 in the next row
    // the gain is 150; after the overwrite it would be 0. atoi turns a text without a leading
    // number into 0.
    if (m_bNextLevel && dwRow != 0 && dwRow == m_dwNextRow) {
        for (int nKey : kAttrKeys) {
            m_attrGain[nKey] = pTable->cellToInt32(dwRow, ValueColumn(nKey)) - std::atoi(m_attrText[nKey].c_str());
        }
    }
    for (int nKey : kAttrKeys) {
        m_attrText[nKey] = pTable->cell(dwRow, ValueColumn(nKey));
        m_attrCompanion[nKey] = pTable->cellToInt32(dwRow, CompanionColumn(nKey));
    }
}

void CHunQiPage::ToggleNextLevel()
{
    // Flipped first, because GetHorcruxAttrList reads the flag to decide whether it computes
    // gains.
    m_bNextLevel = !m_bNextLevel;
    if (m_bNextLevel) {
        // A last level keeps its own attributes; the gains then stay 0.
        if (m_dwNextRow != 0) {
            GetHorcruxAttrList(m_dwNextRow, false);
        } else {
            for (auto& kv : m_attrGain) kv.second = 0;
        }
        hud::SetText(GetControl(4000), hud::Text(40464));
    } else {
        // Puts the current row's texts back. They are also the base for the gains at the next
        // switch; left at the next level's values, that switch would compute gains of 0.
        GetHorcruxAttrList(m_dwRow, false);
        hud::SetText(GetControl(4000), hud::Text(40441));
    }
}

void CHunQiPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // The cast gives null when control 4000 is absent or is not a button, and the toggle is then
    // skipped.
    auto* pToggle = dynamic_cast<vx::ui::Button*>(GetControl(4000));
    if (pToggle && pToggle->TestClick()) {
        PlayUiSoundEffect(3);
        ToggleNextLevel();
    }
}

bool CHunQiPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base class sees the touch first so that the layout's own controls react; the page then
    // handles its tabs and list.
    vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const auto* pEntries = SideEntries();
    // Controls 3000 to 3008 stand for the first nine entries; further ones are neither touchable
    // nor drawn, as Render has the same limit.
    const int n = pEntries ? std::min<int>(static_cast<int>(pEntries->size()), 9) : 0;
    for (int i = 0; i < n; ++i) {
        // The entry for "GoToBackpackPage" is drawn but cannot be pressed. Pressing just marks a
        // tab here; its function runs in TouchEnded.
        if (hud::Inside(hud::Rect(this, 3000 + static_cast<unsigned int>(i)), pt.x, pt.y) &&
            (*pEntries)[static_cast<size_t>(i)].strCallFunction != "GoToBackpackPage") {
            PlayUiSoundEffect(3);
            m_nSelectedTab = i;
        }
    }
    // Scrolling needs a touch that began inside the list, so a finger sliding in from elsewhere
    // does not move it.
    m_bListTouch = hud::Inside(hud::Rect(this, 1017), pt.x, pt.y);
    m_fLastY = pt.y;
    return true;
}

bool CHunQiPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // While a tab is pressed the list stays still. Sliding off the tab cancels the press, and
    // sliding back does not restore it.
    if (m_nSelectedTab >= 0) {
        if (!hud::Inside(hud::Rect(this, 3000 + static_cast<unsigned int>(m_nSelectedTab)), pt.x, pt.y)) {
            m_nSelectedTab = -1;
        }
        return true;
    }
    const RECTF list = hud::Rect(this, 1017);
    if (m_bListTouch && hud::Inside(list, pt.x, pt.y)) {
        const float dy = pt.y - m_fLastY;
        // Movement of up to 20 units is held back, yet not lost: m_fLastY stays put until the
        // threshold is passed. Three moves of 8 units scroll nothing twice and then 24 at once.
        if (dy > 20.0f || dy < -20.0f) {
            // Eight rows of 40 units make 320. In a list area 200 high the scroll therefore runs
            // from 0 to 120, where the last row rests on the lower edge.
            const float fMax = kRowHeight * 8.0f - hud::Height(list);
            float f = m_fScroll + dy;
            if (f < 0.0f) f = 0.0f;
            if (f > fMax) f = fMax;
            // The fraction is dropped, so the list moves in whole units.
            m_fScroll = static_cast<float>(static_cast<int>(f));
            m_fLastY = pt.y;
        }
    }
    return true;
}

bool CHunQiPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    const auto* pEntries = SideEntries();
    // The entries belong to another page and may have changed since the press, so the index is
    // checked against the present size.
    if (m_nSelectedTab >= 0 && pEntries && m_nSelectedTab < static_cast<int>(pEntries->size())) {
        // The name is copied and the press cleared before the script runs, so neither depends on
        // what the script does to the entries or to this page.
        const std::string strFunction = (*pEntries)[static_cast<size_t>(m_nSelectedTab)].strCallFunction;
        m_nSelectedTab = -1;
        if (CToLuaScript* pScript = gm::GetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC)) {
            // An entry naming a function the script does not define is ignored.
            if (pScript->IsLuaFunction(strFunction.c_str())) {
                pScript->ExecuteGlobalFunction(strFunction.c_str());
            }
        }
    }
    m_nSelectedTab = -1;
    m_bListTouch = false;
    return true;
}

void CHunQiPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (m_hBackdrop != 0) {
        vx::graphics::RenderTexture(0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                                    static_cast<float>(vx::graphics::GetDesignHeight()), 0xFFFFFFFFu, m_hBackdrop, false);
    }
    DrawBackGround();
    vx::ui::TypeFont* pFont = Font();
    CPlayer* pMain = Main();
    // Without a font or a player the background and controls still appear; the code below uses
    // both pointers without further tests.
    if (!pFont || !pMain) {
        DrawControl();
        return;
    }
    const float fs = static_cast<float>(pFont->GetFontSize());
    char sz[256];
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1001), m_wStatic1, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImage(hud::Rect(this, 1005), m_wStatic4, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    const RECTF banner = hud::Rect(this, 1016);
    // The second rectangle runs from the right edge back to the middle, which mirrors the picture.
    // For a banner from 100 to 300 the halves are 100 to 200 and 300 to 200, meeting at the
    // centre.
    const float mid = (banner.left + banner.right) / 2.0f;
    hud::Icon(25, 22, RECTF{banner.left, mid, banner.top, banner.bottom});
    hud::Icon(25, 22, RECTF{banner.right, mid, banner.top, banner.bottom});
    hud::Icon(0, 189, hud::Rect(this, 1002));
    hud::Icon(0, 189, hud::Rect(this, 1006));
    hud::Icon(25, 66, hud::Rect(this, 1015));
    hud::Icon(0, 29, hud::Rect(this, 2000));
    hud::Icon(0, 30, hud::Rect(this, 2002));
    hud::Icon(0, 31, hud::Rect(this, 2004));

    pFont->BeginRenderText();
    // Outlined: the pale blue title stands on the slate panel.
    pFont->RenderText(hud::Rect(this, 1013), hud::Text(40447), 0xff8fb1b8u, 0xff000000u, 1.0f, 0.8f);
    FormatCut(sz, sizeof(sz), hud::Text(40448), 1);
    pFont->RenderText(hud::Rect(this, 1014), sz, 0xffe9d2b6u, 0xFF000000u, 0.1f, 0.8f);
    FormatCut(sz, sizeof(sz), hud::Text(40449), 10000);
    pFont->RenderText(hud::Rect(this, 1015), sz, 0xffe9d2b6u, 0xFF000000u, 0.1f, 0.8f);
    const tagPlayerProperty& prop = pMain->GetPlayerProperty();
    const struct {
        unsigned int id;
        int value;
    } currencies[] = {{2001, static_cast<int>(pMain->GetGold())}, {2003, static_cast<int>(pMain->GetMoney())}};
    for (const auto& c : currencies) {
        const RECTF rc = hud::Rect(this, c.id);
        std::snprintf(sz, sizeof(sz), "%d", c.value);
        // Half the font size is taken from the middle of the box to centre the line: a box from 10
        // to 40 with font size 20 starts the text at 15.
        pFont->RenderText(rc.left + 5.0f, (rc.top + rc.bottom) / 2.0f - fs / 2.0f, sz, 0xFFFFFFFFu, 1.0f);
    }
    const RECTF vit = hud::Rect(this, 2005);
    // The upper figure is the sum of the base maximum and the bonus on it.
    std::snprintf(sz, sizeof(sz), "%d/%d", pMain->GetVarInt("VIT_POINT"), static_cast<int>(prop.maxvit + prop.vitadd));
    pFont->RenderText(vit.left + 5.0f, (vit.top + vit.bottom) / 2.0f - fs / 2.0f, sz, 0xFFFFFFFFu, 1.0f);
    pFont->RenderText(hud::Rect(this, 1002), hud::Text(m_nNameId), 0xFFFFFFFFu, 1.0f);
    pFont->RenderText(hud::Rect(this, 1006), hud::Text(40444), 0xFFFFFFFFu, 1.0f);
    const tagPlayerWing& h = pMain->GetHorcrux();
    // The step is stored from 0 and shown from 1, while the level is shown as stored; row 3003
    // reads as step 3, level 3.
    FormatCut(sz, sizeof(sz), hud::Text(40445), h.curStep + 1);
    pFont->RenderText(hud::Rect(this, 1009), sz, 0xFF000000u, 0.9f);
    FormatCut(sz, sizeof(sz), hud::Text(40446), h.curLevel);
    pFont->RenderText(hud::Rect(this, 1010), sz, 0xFF000000u, 0.9f);
    pFont->EndRenderText();

    // Side tabs.
    if (const auto* pEntries = SideEntries()) {
        const int n = std::min<int>(static_cast<int>(pEntries->size()), 9);
        for (int i = 0; i < n; ++i) {
            const auto& e = (*pEntries)[static_cast<size_t>(i)];
            RECTF rc = hud::Rect(this, 3000 + static_cast<unsigned int>(i));
            // Enlarged before the icon, the band and the animation are drawn, so all three follow
            // the pressed tab's size.
            if (i == m_nSelectedTab) rc = hud::Grow(rc, 5.0f);
            hud::Icon(e.dwImageSetID, e.dwIconID, rc);
            // An entry tied to a script variable carries a labelled band while that variable is 0
            // or less. An empty variable name means no such condition.
            if (!e.strScriptVariable.empty() && pMain->GetVarInt(e.strScriptVariable.c_str()) <= 0) {
                float w = 0.0f, hh = 0.0f;
                hud::IconSize(15, 9, &w, &hh);
                const RECTF band{rc.left, rc.right, rc.top, rc.top + w};
                hud::Icon(15, 19, band);
                pFont->BeginRenderText();
                pFont->RenderText(band, hud::Text(11016), 0xffcbcbcbu, 0.9f);
                pFont->EndRenderText();
            }
            if (e.strCallFunction == "GoToHorcruxPage") {
                // The clock runs on by the frame time in the loop itself, so the animation pauses
                // while this entry is not shown.
                m_tabAnim.dwCurTime += vx::time::GetTimeElapse();
                vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc),
                                                                 m_tabAnim, 0xFFFFFFFFu);
            }
        }
    }

    // The attribute list.
    const RECTF list = hud::Rect(this, 1017);
    // Inside the clip, coordinates count from the list's own corner, which is why the rows below
    // use plain offsets such as 25 and 150.
    vx::graphics::BeginClipRectRender(&list, 59);
    int k = 0;
    for (int nKey : kAttrKeys) {
        // Rows are stacked downward from the list's height, as y grows upward. In a list 200 high,
        // unscrolled, row 0 spans 160 to 200; a scroll of 40 lifts it out of view and puts row 1
        // there.
        const float yTop = hud::Height(list) - kRowHeight * static_cast<float>(k) + m_fScroll;
        const float y = yTop - kRowHeight + (kRowHeight - fs) / 2.0f;
        pFont->BeginRenderText();
        pFont->RenderText(25.0f, y, hud::Text(nKey), 0xFF000000u, 0.9f);
        const std::string& strValue = m_attrText[nKey];
        const int nValue = std::atoi(strValue.c_str());
        // A value below 1 is not printed as a number: the companion column's text takes its place,
        // and no gain is drawn for that row.
        pFont->RenderText(150.0f, y, nValue < 1 ? hud::Text(m_attrCompanion[nKey]) : strValue.c_str(), 0xFF000000u, 0.9f);
        if (m_bNextLevel && nValue >= 1) {
            FormatCut(sz, sizeof(sz), hud::Text(121006), m_attrGain[nKey]);
            pFont->RenderText(230.0f, y, sz, 0xff06eaf8u, 0.9f);
        }
        pFont->EndRenderText();
        const float w = hud::Width(list);
        // The divider is 2 units high and split in two halves with swapped colour pairs, so its
        // shading mirrors around the centre.
        const RECTF l{0.0f, w / 2.0f, yTop - kRowHeight, yTop - kRowHeight + 2.0f};
        const RECTF r{w / 2.0f, w, yTop - kRowHeight, yTop - kRowHeight + 2.0f};
        vx::graphics::RenderSolidQuad(&l, 0xff201913, 0xff4e473d, 0xff201913, 0xff4e473d);
        vx::graphics::RenderSolidQuad(&r, 0xff4e473d, 0xff201913, 0xff4e473d, 0xff201913);
        ++k;
    }
    // The clip ends before the controls are drawn, as they lie outside the list too; the model
    // comes last, on top of them.
    vx::graphics::EndClipRectRender();
    DrawControl();
    DrawCenter();
}

// ---- Model ----

void CHunQiPage::DrawCenter()
{
    const RECTF rc = hud::Rect(this, 1003);
    const float w = hud::Width(rc);
    const float h = hud::Height(rc);
    // Guards the division h / w below; written as a negated comparison, it also rejects a NaN
    // size.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    // The depth test is needed for the model alone. Its former state is restored at the end, so
    // later flat drawing finds it unchanged.
    const GLboolean bDepth = glIsEnabled(GL_DEPTH_TEST);
    vx::graphics::BeginClipRectRender(&rc, 60);
    kmMat4 ortho;
    // The width is fixed at 2 units and the height follows the viewport's proportions, so the
    // model is not stretched: 400 by 300 gives -0.75 to 0.75.
    kmMat4OrthographicProjection(&ortho, -1.0f, 1.0f, -h / w, h / w, 0.1f, 256.0f);
    // The camera's view is left-handed: what lies in front has positive depth.
    ortho.mat[10] = -ortho.mat[10];
    // This loads into whichever matrix stack is current, so it must stay after BeginClipRectRender
    // and before the switch to the modelview stack.
    kmGLLoadMatrix(&ortho);
    m_camera.SetPosition(0.0f, 0.0f, 1.0f);
    m_camera.SetLookAt(0.0f, 0.0f, 0.0f);
    m_camera.SetUp(kmVec3(0.0f, 1.0f, 0.0f));
    kmGLMatrixMode(KM_GL_MODELVIEW);
    // Paired with the pop after the model, so the camera matrix does not leak into whatever is
    // drawn next.
    kmGLPushMatrix();
    kmGLLoadMatrix(&m_camera.GetViewMatrix());
    glEnable(GL_DEPTH_TEST);
    DrawCenterModel(11, m_dwModelId, m_dwGroupId, m_dwGroupLevel, m_dwWingGroupId, m_dwWingLevel, m_strAction.c_str(),
                    0.0f, 0.0f, m_fScale);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
    vx::graphics::EndClipRectRender();
    if (!bDepth) {
        glDisable(GL_DEPTH_TEST);
    }
}

void CHunQiPage::DrawCenterModel(int nSlot, uint32_t dwModel, uint32_t dwGroup, uint32_t dwGroupLevel,
                                 uint32_t dwWingGroup, uint32_t dwWingLevel, const char* pszAction, float, float,
                                 float fScale)
{
    // Kept for the program's lifetime, one per slot.
    static vx::model::tagAnimInfo s_anim[12];
    vx::model::Model* pModel = vx::model::Manager::GetInstance()->GetModel(dwModel);
    // The slot indexes s_anim, so anything outside 0 to 11 is refused; DrawCenter uses the last
    // one.
    if (!pModel || nSlot < 0 || nSlot >= 12) {
        return;
    }
    pModel->ShowGroup(true, 0, dwGroup, dwGroupLevel, 0);
    for (uint32_t g = 1; g <= 5; ++g) {
        pModel->ShowGroup(false, g, dwWingGroup, dwWingLevel, 0);
    }
    vx::model::tagAnimInfo& info = s_anim[nSlot];
    const vx::model::Model::tagAnimDesc* pAnim = pszAction ? pModel->FindAnimDesc(pszAction) : nullptr;
    if (pAnim) {
        info.m_nCurAnim = static_cast<uint32_t>(static_cast<uint16_t>(pAnim->m_nFileIndex));
        // A negative length counts as 0 before the conversion to unsigned, which would otherwise
        // make it huge.
        info.m_nCurAnimLength = static_cast<uint32_t>(pAnim->m_nLength > 0 ? pAnim->m_nLength : 0);
        // Plays at half speed: a frame of 33 time units advances the animation by 16, the fraction
        // being dropped.
        info.m_nCurTime += static_cast<uint32_t>(static_cast<float>(vx::time::GetTimeElapse()) * 0.5f);
        // Past the end the animation restarts from 0 and the surplus time is discarded.
        if (info.m_nCurTime > info.m_nCurAnimLength) {
            info.m_nCurTime = 0;
            ++info.m_nLoopCount;
        }
    } else {
        // An unknown or null action leaves the model standing at the start of animation 0.
        info.m_nCurAnim = 0;
        info.m_nCurTime = 0;
    }
    kmMat4 scale, move;
    vx::math::MathMatrixScaling(&scale, fScale, fScale, fScale);
    kmMat4Translation(&move, -5.0f, 0.0f, 0.0f);
    // The scale applies to a vertex first and the move after it, so the shift of 5 units is the
    // same at any scale.
    kmMat4Multiply(&info.m_matWorld, &move, &scale);
    // These come from the camera set up in DrawCenter, so that setup has to precede this call.
    info.m_matView = m_camera.GetViewMatrix();
    info.m_matBillboardZ = m_camera.GetBillboardZ();
    info.m_matBillboardY = m_camera.GetBillboardY();
    // The pose is calculated before it is rendered. The slot's address is passed along as a
    // number, and it stays the same between frames because s_anim is static.
    pModel->Calculate(0, 0xFFFFFFFFu, info, reinterpret_cast<uintptr_t>(&info));
    pModel->Render(info.m_matBillboardZ, info.m_matBillboardY);
}
