// Union hall donations.
//   Lifecycle: Create, Open (InitOnce, Init), Close, StartPartSystem
//   Input: HandleInput, HandleDonateButton
//   Frame: Render and its parts

#include "interface/social/UnionHallPage.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/zConfigDB.h"
#include "game/PageFunctions.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/UnionBuildingPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "utility/OpTexture.h"
#include "vxConsole.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Offers several kinds of donation side by side, each with its reward, cost and VIP requirement,
// and sends the chosen one to the server. Open loads the kinds from the config table and settles
// which ones the VIP level allows. Render then enables or greys the buttons every frame by the
// donation count, that permission and the player's funds. Clicks on enabled buttons and taps on
// greyed ones both end in HandleDonateButton, which checks again and either sends the request or
// tells the player why not.
constexpr uint32_t kHallLabel = 0xFFF3CE9Fu;
constexpr uint32_t kHallGreyLabel = 0xFF666666u;

uint32_t HallCell(const zConfigTable* p, int nKind, const char* pszColumn)
{
    return p ? p->cellToUInt32(static_cast<uint32_t>(nKind), pszColumn) : 0;
}

// The buttons' control ids run from 3000 by kind. The result is null when the control is missing
// or is not a button, so callers test it.
vx::ui::Button* HallButton(vx::ui::Dialog* pPage, int nKind)
{
    return dynamic_cast<vx::ui::Button*>(pPage->GetControl(3000u + static_cast<unsigned>(nKind)));
}

// Centred text at scale s in the rectangle.
void HallCentred(vx::ui::TypeFont* pFont, const RECTF& rc, const char* psz, uint32_t dwColor, float s = 1.0f)
{
    const float w = pFont->GetWidthFromString(psz) * s;
    const float h = static_cast<float>(pFont->GetFontSize()) * s;
    pFont->RenderText((rc.left + rc.right - w) / 2.0f, (rc.top + rc.bottom - h) / 2.0f, psz, dwColor, s);
}

}  // namespace

CUnionHallPage::~CUnionHallPage()
{
    // Close keeps the effects for the next opening, so they are let go here.
    for (vx::ui::ParticleSystemQuad*& p : m_pSparkle) {
        if (p) {
            p->release();
            p = nullptr;
        }
    }
}

bool CUnionHallPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    const RECTF a = hud::Rect(this, 5001);
    const RECTF b = hud::Rect(this, 5002);
    // The layout describes one column and Moved shifts it by this step. With panels at 40 and 250
    // the step is 210, and kind 3 is drawn 630 to the right.
    m_nColumnSpacing = static_cast<int>(b.left - a.left);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

void CUnionHallPage::Open()
{
    // InitOnce has to come first, because Init compares the player's VIP level with the levels it
    // loads.
    InitOnce();
    Init();
    BeginPopup();
}

void CUnionHallPage::Close() { ShowWindow(false); }

void CUnionHallPage::InitOnce()
{
    const zConfigTable* p = GetUnionHallDonate();
    // Despite the method's name the table is read at every Open; only the effects are created
    // once. Without the table the kinds keep their values and the next Open tries again.
    if (!p) {
        return;
    }
    for (int i = 0; i < kKinds; ++i) {
        m_kinds[i].dwNameID = HallCell(p, i, "type_name");
        m_kinds[i].dwImageSet = HallCell(p, i, "imagesetid");
        m_kinds[i].dwIcon = HallCell(p, i, "iconid");
        m_kinds[i].dwVipLevel = HallCell(p, i, "viplevel");
    }
    for (vx::ui::ParticleSystemQuad*& s : m_pSparkle) {
        if (!s) {
            s = vx::ui::ParticleSystemQuad::create("particles_effect/shanshuo1.plist");
            // Keeps a new effect quiet until StartPartSystem resets it.
            if (s) s->stopSystem();
        }
    }
}

void CUnionHallPage::Init()
{
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStaticNormal1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wStaticNormal6);
    CPlayer* pMain = gm::GetMainPlayer();
    const int nVip = pMain ? static_cast<int>(pMain->GetVipLevel()) : 0;
    // The permission is settled at Open and not updated by the frame code. Without a main player
    // the VIP level counts as 0, which leaves only kinds that require none.
    for (DonateKind& k : m_kinds) {
        k.bAllowed = nVip >= static_cast<int>(k.dwVipLevel);
    }
}

void CUnionHallPage::StartPartSystem(int n)
{
    if (n != 0 && n != 1) {
        return;
    }
    // Counts every valid request, even when the effect could not be created. Effect 0 plays on the
    // icon at 21005 and effect 1 on the one at 21007.
    ++m_nEffectStarts[n];
    if (m_pSparkle[n]) {
        m_pSparkle[n]->resetSystem();
    }
}

// ---- Input ----

void CUnionHallPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(10000));
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
        CInterface* pPages = gm::GetInterface();
        CUnionBuildingPage* pBuilding = pPages ? pPages->GetUnionBuildingPage() : nullptr;
        // A building page already on screen is left alone, as its Open would scroll the strip back
        // to the first card.
        if (pBuilding && !pBuilding->IsVisible()) {
            pBuilding->Open();
        }
        // The page is closed now, so its donate buttons are not polled any more.
        return;
    }
    for (int i = 0; i < kKinds; ++i) {
        vx::ui::Button* b = HallButton(this, i);
        if (b && b->TestClick()) {
            HandleDonateButton(i);
        }
    }
}

void CUnionHallPage::HandleDonateButton(int nKind)
{
    if (nKind < 0 || nKind >= kKinds) {
        return;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    // The first failing check decides the message: donation already made, then money, then gold.
    // The key's spelling must match the one in CheckCanDonate, or the button and this check would
    // read different counts.
    if (pMain->GetVarInt("bulid_donate_num") >= 1) {
        gm::TNotify(39909, "#00ccff", "", "");
        return;
    }
    const zConfigTable* p = GetUnionHallDonate();
    if (!p) {
        return;
    }
    // The VIP level is left to the disabled button and to the server.
    if (pMain->GetMoney() < HallCell(p, nKind, "consumemoney")) {
        gm::TNotify(39910, "#00ccff", "", "");
        return;
    }
    if (pMain->GetGold() < HallCell(p, nKind, "consumediamond")) {
        gm::TNotify(39911, "#00ccff", "", "");
        return;
    }
    // Offset 6 holds 1 and offset 10 the kind, the other bytes after the command pair stay zero.
    // Nothing is deducted here.
    uint8_t buf[18] = {};
    buf[0] = 1;
    buf[1] = 162;
    const uint32_t dwOne = 1, dwKind = static_cast<uint32_t>(nKind);
    std::memcpy(buf + 6, &dwOne, 4);
    std::memcpy(buf + 10, &dwKind, 4);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,kind:%d]\n", 1, 162, nKind);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(sizeof(buf)));
}

// A greyed button of a kind the VIP level allows was greyed by the day's
// donation or the cost: a tap on it tells which, as the button would.
bool CUnionHallPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    m_nGreyPressed = -1;
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (int i = 0; i < kKinds; ++i) {
        vx::ui::Button* b = HallButton(this, i);
        // Enabled buttons are left to TestClick in HandleInput, so one tap is not handled twice.
        // Kinds barred by the VIP level stay silent, since their caption already names the level
        // needed.
        if (b && b->IsVisible() && !b->IsEnable() && m_kinds[i].bAllowed && hud::Inside(hud::Rect(b), pt.x, pt.y)) {
            m_nGreyPressed = i;
        }
    }
    return bResult;
}

bool CUnionHallPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // Taken and cleared before any return, so a press cannot outlast its touch.
    const int nKind = m_nGreyPressed;
    m_nGreyPressed = -1;
    if (!pTouch || !IsVisible() || nKind < 0) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    vx::ui::Button* b = HallButton(this, nKind);
    // The button must still be greyed at release; one enabled in the meantime belongs to
    // TestClick.
    if (b && !b->IsEnable() && hud::Inside(hud::Rect(b), pt.x, pt.y)) {
        HandleDonateButton(nKind);
    }
    return bResult;
}

// ---- Frame ----

RECTF CUnionHallPage::Moved(unsigned int nID, int nKind)
{
    return hud::Moved(hud::Rect(this, nID), static_cast<float>(nKind * m_nColumnSpacing), 0.0f);
}

void CUnionHallPage::CheckCanDonate()
{
    const zConfigTable* p = GetUnionHallDonate();
    CPlayer* pMain = gm::GetMainPlayer();
    // Without the table or the player the buttons keep their last state.
    if (!p || !pMain) {
        return;
    }
    const bool bDonated = pMain->GetVarInt("bulid_donate_num") != 0;
    for (int i = 0; i < kKinds; ++i) {
        if (vx::ui::Button* b = HallButton(this, i)) {
            // Both costs must be covered, and a cost of 0 is covered by any balance.
            b->Enable(!bDonated && m_kinds[i].bAllowed && pMain->GetMoney() >= HallCell(p, i, "consumemoney") &&
                      pMain->GetGold() >= HallCell(p, i, "consumediamond"));
        }
    }
}

void CUnionHallPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Must precede DrawControl so that the buttons are drawn in this frame's state. The icons and
    // captions follow it because they lie on top of the buttons.
    CheckCanDonate();
    DrawBackGround();
    RenderPlayerMoneyAndUnionMoney();
    DrawControl();
    DrawForeground();
    for (unsigned int nID = 5001; nID <= 5004; ++nID) {
        if (GetControl(nID)) {
            hud::Frame(0, m_wStaticNormal1, hud::Rect(this, nID));
        }
    }
    RenderDonateIcon();
    if (GetUnionHallDonate()) {
        RenderAwardInfo();
        RenderIconTxtOnButton();
    }
    RenderPartSystem();
}

void CUnionHallPage::RenderPlayerMoneyAndUnionMoney()
{
    hud::Icon(0, 184, hud::Rect(this, 21010));
    CPlayer* pMain = gm::GetMainPlayer();
    if (pMain) {
        // The string keeps its room between frames.
        static std::string s_text;
        const int nValues[4] = {static_cast<int>(pMain->GetMoney()), static_cast<int>(pMain->GetGold()),
                                pMain->GetUnionContribute(), 0};
        const unsigned int nIDs[4] = {21001, 21003, 21006, 21008};
        for (int i = 0; i < 4; ++i) {
            // The fourth value is the union's funds, not the player's; the 0 in nValues only fills
            // its place.
            const int n = i == 3 ? static_cast<int>(GetGameUnionInfo().dwMoney) : nValues[i];
            gm::ChangeNum2Simple(n, s_text, true);
            hud::SetText(GetControl(nIDs[i]), s_text.c_str());
        }
    }
    hud::Icon(5, 45, hud::Rect(this, 21005));
    hud::Icon(5, 48, hud::Rect(this, 21007));
}

void CUnionHallPage::RenderDonateIcon()
{
    static const uint32_t kNames[kKinds][2] = {
        {0xFFFBEEDFu, 0xFFF3D0A2u}, {0xFFF9E7BAu, 0xFFEEBF44u}, {0xFFB1E1FFu, 0xFF15A4FFu}, {0xFFB1E1FFu, 0xFF15A4FFu}};
    for (int i = 0; i < kKinds; ++i) {
        const DonateKind& k = m_kinds[i];
        // An image set and icon of 0 together mean the kind has no icon.
        if (k.dwImageSet != 0 || k.dwIcon != 0) {
            hud::Icon(k.dwImageSet, k.dwIcon, Moved(1000, i), 0xFFFFFFFFu, !k.bAllowed);
        }
        hud::Frame(0, m_wStaticNormal6, Moved(1002, i));
        if (!m_pFont) {
            continue;
        }
        const RECTF name = Moved(1001, i);
        const uint32_t c0 = k.bAllowed ? kNames[i][0] : 0xFF414141u;
        const uint32_t c1 = k.bAllowed ? kNames[i][1] : 0xFF626262u;
        const char* pszName = hud::Text(static_cast<int>(k.dwNameID));
        const float s = 1.1f;
        const float w = m_pFont->GetWidthFromString(pszName) * s;
        const float h = static_cast<float>(m_pFont->GetFontSize()) * s;
        m_pFont->BeginRenderText();
        // The name's colour pair runs from top to bottom.
        m_pFont->RenderText((name.left + name.right - w) / 2.0f, (name.top + name.bottom - h) / 2.0f, pszName, c0, c0,
                            c1, c1, s);
        HallCentred(m_pFont, Moved(1002, i), hud::Text(186009), k.bAllowed ? kHallLabel : kHallGreyLabel);
        m_pFont->EndRenderText();
    }
}

void CUnionHallPage::RenderAwardInfo()
{
    const zConfigTable* p = GetUnionHallDonate();
    for (int i = 0; i < kKinds; ++i) {
        const bool bGrey = !m_kinds[i].bAllowed;
        hud::Icon(5, 45, Moved(6000, i), 0xFFFFFFFFu, bGrey);
        M_Utility::DrawIconNumber(Moved(6001, i), static_cast<int32_t>(HallCell(p, i, "addunioncontributevalue")), bGrey);
        hud::Icon(5, 48, Moved(6002, i), 0xFFFFFFFFu, bGrey);
        M_Utility::DrawIconNumber(Moved(6003, i), static_cast<int32_t>(HallCell(p, i, "addunionmoney")), bGrey);
    }
}

void CUnionHallPage::RenderIconTxtOnButton()
{
    const zConfigTable* p = GetUnionHallDonate();
    if (!m_pFont) {
        return;
    }
    for (int i = 0; i < kKinds; ++i) {
        vx::ui::Button* b = HallButton(this, i);
        if (!b) {
            continue;
        }
        const RECTF rc = hud::Rect(b);
        const uint32_t dwMoney = HallCell(p, i, "consumemoney");
        const uint32_t dwGold = HallCell(p, i, "consumediamond");
        char sz[128];
        if (!m_kinds[i].bAllowed) {
            FormatCut(sz, sizeof(sz), hud::Text(39912), static_cast<int>(m_kinds[i].dwVipLevel));
            m_pFont->BeginRenderText();
            HallCentred(m_pFont, rc, sz, 0xFF6D6964u);
            m_pFont->EndRenderText();
            continue;
        }
        // A kind that costs nothing shows a fixed text instead of a price.
        if (dwMoney == 0 && dwGold == 0) {
            m_pFont->BeginRenderText();
            HallCentred(m_pFont, rc, hud::Text(186007), kHallLabel);
            m_pFont->EndRenderText();
            continue;
        }
        // One price fits on the button, and money comes before gold: 500 money shows as 500, while
        // 0 money and 50 gold shows as 50 with the other icon.
        std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(dwMoney != 0 ? dwMoney : dwGold));
        // The currency icon left of the cost, the pair centred on the button.
        const float h = hud::Height(rc) * 0.7f;
        const float w = m_pFont->GetWidthFromString(sz);
        // On a button from 100 to 300 and 50 high, the icon is 35 wide. With a number 45 wide the
        // pair takes 35 + 4 + 45 = 84, so it starts at (400 - 84) / 2 = 158.
        const float x = (rc.left + rc.right - (h + 4.0f + w)) / 2.0f;
        const float y = (rc.top + rc.bottom - h) / 2.0f;
        hud::Icon(0, dwMoney != 0 ? 30 : 29, RECTF{x, x + h, y, y + h});
        m_pFont->BeginRenderText();
        m_pFont->RenderText(x + h + 4.0f, (rc.top + rc.bottom - static_cast<float>(m_pFont->GetFontSize())) / 2.0f, sz,
                            kHallLabel, 1.0f);
        m_pFont->EndRenderText();
    }
}

void CUnionHallPage::RenderPartSystem()
{
    // The elapsed time is scaled by 0.001 for the effects' update, so 16 becomes 0.016.
    const float dt = static_cast<float>(vx::time::GetTimeElapse()) * 0.001f;
    static const unsigned int kAnchors[2] = {21005, 21007};
    for (int i = 0; i < 2; ++i) {
        if (!m_pSparkle[i]) {
            continue;
        }
        const RECTF rc = hud::Rect(this, kAnchors[i]);
        // Set every frame from the anchor control's centre, so the effect stays on its icon if the
        // page moves.
        m_pSparkle[i]->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
        m_pSparkle[i]->update(dt);
        m_pSparkle[i]->draw();
    }
}
