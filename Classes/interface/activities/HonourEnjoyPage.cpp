/*
 * Shows a popup with a title, its properties and six rewards, and a button whose action depends on
 * two player variables. Open loads tables, rewards and art through Initialize and pops the page up
 * only when that succeeds; Close ends the popup and frees the art. The touch handlers share a
 * finger ID, a pressed-tab flag and a selected-goods index, in which -1 stands for none. Render
 * and HandleInput each read the charge total and the taken flag afresh, so a change made elsewhere
 * shows without reopening the page.
 */
#include "interface/activities/HonourEnjoyPage.h"

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

using pages::Main;

// With no player the variable reads as 0, so the page then behaves as for someone who has charged
// nothing and taken nothing.
int Var(const char* pszName)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(pszName) : 0;
}

}  // namespace

CHonourEnjoyPage::CHonourEnjoyPage()
{
    // The animation is chosen once here; Initialize resets only its time and play count.
    m_anim.dwAnimID = 16;
}

CHonourEnjoyPage::~CHonourEnjoyPage()
{
    FreeTextures();
}

void CHonourEnjoyPage::FreeTextures() { chargegift::FreeArt(m_hTitleBar, m_hHalves); }

bool CHonourEnjoyPage::Create(const char* pszFile)
{
    // The font may still be null after this, which is why Render asks for it again.
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return bLoaded;
}

int CHonourEnjoyPage::Initialize()
{
    const zConfigTable* pRewards = GetZhunXiangRewardTable();
    // Every table is checked before any state changes. A return of 0 keeps Open from showing the
    // page.
    if (!Main() || !GetGoodsTable() || !GetTitleTable() || !GetAttributeOrderTable() || !pRewards) {
        return 0;
    }
    m_anim.dwCurTime = 0;
    m_anim.dwTimes = 0;
    m_nTouchID = m_nTabPressed = m_nSelected = -1;
    // The title name is taken from row 1 alone, while the goods below come from rows 1 to 6.
    m_strTitle = pRewards->cell(1u, "OrigTitleName");
    chargegift::ReadTitleProperties(m_strTitle.c_str(), m_props, 3);
    for (uint32_t i = 0; i < 6; ++i) {
        // Table rows count from 1 and the array from 0, so m_rewards[0] comes from row 1 and
        // m_rewards[5] from row 6.
        m_rewards[i] = chargegift::ReadReward(pRewards->cell(i + 1, "origname"), pRewards->cellToInt32(i + 1, "num"));
    }
    chargegift::LoadArt(m_hTitleBar, m_hHalves, m_wFrame1);
    return 1;
}

bool CHonourEnjoyPage::ShowsProperties() const
{
    // A zero name or a zero value marks a property as unset, and one unset property is enough to
    // hide the whole line.
    for (const chargegift::TitleProperty& p : m_props) {
        if (p.nNameID == 0 || p.nValue == 0) {
            return false;
        }
    }
    return true;
}

void CHonourEnjoyPage::Open()
{
    // Opening a page that is already shown does nothing, so its touch state, animation clock and
    // art are not loaded a second time.
    if (IsVisible()) {
        return;
    }
    PlayUiSoundEffect(1);
    if (Initialize() == 1) {
        BeginPopup();
    }
}

void CHonourEnjoyPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup is ended only when this page is the current one, so that another dialog on top is
    // left alone.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    FreeTextures();
}

void CHonourEnjoyPage::HandleInput()
{
    if (!IsVisible() || chargegift::CloseClicked(this)) {
        return;
    }
    if (loginui::Clicked(GetControl(1003))) {
        const int nCharged = Var("PLAYER_ALL_CHARGE_RMB_NUM");
        // With 49 charged a click closes this page and opens the mall. With 50 it runs the script
        // if the taken flag is below 1, and otherwise does nothing.
        if (nCharged < kChargeNeeded) {
            PlayUiSoundEffect(3);
            Close();
            OpenCShoppingMallPage(0, nullptr);
        } else if (Var("DW_BUY_ZHUNXIANGLIBAO") < 1) {
            PlayUiSoundEffect(3);
            // The taken flag is not set here. Render keeps the button enabled until the player
            // variable itself reads 1 or more.
            if (CScene* pScene = gm::GetCurrentScene()) {
                pScene->ExcuteScriptFunction("s_chargereward", "zunxiang_libao");
            }
        }
    }
}

// ---- Touches ----

bool CHonourEnjoyPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // The six goods cells are 3005 to 3010, and the tab is 2000. The base dialog handles the touch
    // first, and its answer is returned whatever TouchDown does.
    chargegift::TouchDown(this, pTouch, m_nTouchID, m_nTabPressed, m_nSelected, 2000, 3005, m_rewards, 6);
    return bResult;
}

bool CHonourEnjoyPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible() || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Sliding off the tab or the goods cell drops the press, and sliding back does not restore it,
    // because the index is already -1.
    if (m_nTabPressed == 1 && !hud::Inside(hud::Rect(this, 2000), pt.x, pt.y)) {
        m_nTabPressed = -1;
    } else if (m_nSelected >= 0 && !hud::Inside(hud::Rect(this, 3005 + m_nSelected), pt.x, pt.y)) {
        m_nSelected = -1;
    }
    return bResult;
}

bool CHonourEnjoyPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // A result of 1 from TouchUp is the tab being chosen. Without an interface or a first-charge
    // page nothing is opened.
    if (chargegift::TouchUp(this, pTouch, m_nTouchID, m_nTabPressed, m_nSelected, m_rewards) == 1) {
        CInterface* t = gm::GetInterface();
        if (vx::ui::Dialog* pFirst = t ? t->GetFirstFlushPage() : nullptr) {
            pFirst->Open();
        }
    }
    return bResult;
}

// ---- Drawing ----

void CHonourEnjoyPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
        if (!m_pFont) {
            return;
        }
    }
    hud::Halves(m_hHalves[0], m_hHalves[1]);
    DrawBackGround();
    chargegift::DrawTitleBar(m_pFont, m_hTitleBar, hud::Rect(this, 1001));
    hud::Frame(0, m_wFrame1, hud::Rect(this, 1002));
    const RECTF rcTab = hud::Rect(this, 2000);
    hud::Icon(6, 3, m_nTabPressed == 1 ? hud::Grow(rcTab, 5.0f) : rcTab);
    hud::Icon(6, 2, hud::Rect(this, 2001));
    hud::Icon(106, 16, hud::Rect(this, 3000));
    hud::Icon(106, 11, hud::Rect(this, 3001));
    // RECTF is filled in the order left, right, top, bottom. The cell is cut at its middle, so one
    // from 100 to 300 gives halves 100 to 200 and 200 to 300.
    const RECTF rc4 = hud::Rect(this, 3004);
    const float fMid = (rc4.left + rc4.right) / 2.0f;
    hud::Icon(6, 19, RECTF{rc4.left, fMid, rc4.top, rc4.bottom});
    hud::Portrait(6, 19, RECTF{fMid, rc4.right, rc4.top, rc4.bottom});
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 3002), hud::Text(11718), 0xff795231u, 1.5f);
    m_pFont->RenderText(hud::Rect(this, 3003), hud::Text(11719), 0xff795231u, 1.5f);
    m_pFont->RenderText(hud::Rect(this, 3011), hud::Text(11018), 0xffffffffu, 1.0f);
    m_pFont->EndRenderText();
    for (int i = 0; i < 6; ++i) {
        chargegift::DrawReward(m_pFont, m_rewards[i], hud::Rect(this, 3005 + i), 0.9f, 1.0f, 0xfffadeb9u, 0xff9c3627u,
                               m_szText, sizeof(m_szText));
    }
    if (!m_strTitle.empty()) {
        if (const zConfigTable* pTitles = GetTitleTable()) {
            const char* t = m_strTitle.c_str();
            hud::Icon(pTitles->cellToUInt32(t, "imagesetid"), pTitles->cellToUInt32(t, "iconid"),
                      hud::Rect(this, 3013));
        }
        if (ShowsProperties()) {
            // m_szText is also the buffer handed to DrawReward, so the line is built only after
            // the goods are drawn and is used at once.
            FormatCut(m_szText, sizeof(m_szText), hud::Text(14104), hud::Text(m_props[0].nNameID), m_props[0].nValue,
                      hud::Text(m_props[1].nNameID), m_props[1].nValue, hud::Text(m_props[2].nNameID),
                      m_props[2].nValue);
            const RECTF rc = hud::Rect(this, 3012);
            const float w = m_pFont->GetWidthFromString(m_szText);
            const float fs = static_cast<float>(m_pFont->GetFontSize());
            m_pFont->BeginRenderText();
            // The text is centred by its measured width: in a cell from 100 to 300, a text 80 wide
            // starts at 160.
            m_pFont->RenderTextShadowEx((rc.left + rc.right - w) / 2.0f, rc.top + (hud::Height(rc) - fs) / 2.0f,
                                        m_szText, 0xffffffffu, 0xff000000u, 1.0f, 1.0f);
            m_pFont->EndRenderText();
        }
    }
    // The controls are drawn before the button's label and animation, which therefore lie on top
    // of the button.
    DrawControl();

    const int nCharged = Var("PLAYER_ALL_CHARGE_RMB_NUM");
    const bool bTaken = Var("DW_BUY_ZHUNXIANGLIBAO") >= 1;
    if (vx::ui::Window* pButton = GetControl(1003)) {
        // The button stays enabled below the needed charge, since it then leads to the mall; only
        // a taken bag disables it.
        pButton->Enable(!bTaken);
        const RECTF rc = hud::Rect(pButton);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc, hud::Text(chargegift::ClaimLabel(nCharged >= kChargeNeeded, bTaken)), 0xff000000u,
                            1.0f);
        m_pFont->EndRenderText();
        if (!bTaken) {
            // The clock moves on only while the bag is untaken, so the button's animation ends
            // once it is claimed.
            m_anim.dwCurTime += static_cast<uint32_t>(vx::time::GetTimeElapse());
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, m_anim, 0xffffffffu, 1.0f);
        }
    }
    DrawForeground();
}
