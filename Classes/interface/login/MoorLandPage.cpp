/*
 * Runs a login page that leaves signing in to the Java side of the platform and then logs in to
 * the chosen zone with the token it is given. A released login button switches to the waiting view
 * and calls Java; the three callbacks at the end store the token and start the game login for
 * m_nCurZoneID. ShowHGGY is the one switch between main and waiting view, and m_bWaiting steers
 * drawing, touches and clicks. The waiting view ends on cancel, on its time limit or through
 * ControlsShow. ServerDetected picks the first zone and SetCurInfo replaces it.
 */
#include "interface/login/MoorLandPage.h"

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/login/LoginArt.h"
#include "interface/login/LoginBoxes.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "platform/linux/PlatformBridge.h"
#include "support/user_default/CCUserDefault.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// ShowHGGY shows one of these lists and hides the other, so an id must not stand in both.
const unsigned int kMainControls[] = {1000, 1001, 1002, 1003, 1006, 2001, 2002};
const unsigned int kWaitControls[] = {2000, 6001, 8004};

// Frames of the hero pictures; one stroke outwards takes 1.2 s.
const unsigned int kHeroFrames[3] = {1007, 1008, 1009};
const float kHeroStrokeMs = 1200.0f;
// Fire, smoke, spark and second spark (at the left-top corners of 2003-2006),
// then the lightning (at the centre of 2007).
const char* const kParticles[5] = {"particles_effect/huo.plist", "particles_effect/yanwu.plist",
                                   "particles_effect/huoxing.plist", "particles_effect/huoxing2.plist",
                                   "particles_effect/shandian.plist"};

// Building a std::string from a null pointer is undefined, so the callbacks pass their arguments
// through here and get an empty string instead.
std::string TextOrEmpty(const char* psz)
{
    return psz ? psz : "";
}

// A missing control counts as height 0, which the callers check before dividing or drawing.
float Height(const vx::ui::Window* pWindow)
{
    return pWindow ? pWindow->m_rect.bottom - pWindow->m_rect.top : 0.0f;
}

}  // namespace

CMoorLandPage::~CMoorLandPage()
{
    vx::graphics::DeleteTexture(m_hRound);
    for (unsigned int& hTexture : m_hHero) {
        vx::graphics::DeleteTexture(hTexture);
    }
    for (vx::ui::ParticleSystemQuad*& pSystem : m_pParticle) {
        if (pSystem) {
            pSystem->release();
            pSystem = nullptr;
        }
    }
}

bool CMoorLandPage::Create(const char* pszFile)
{
    // A failed load stops here, before controls are looked up or textures made.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    ShowControl(2000, false);
    if (vx::ui::Scrollbar* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(3000))) {
        pBar->ModifyStyle(8192, 0);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        pBar->Enable(false);
    }
    // Must be read before ServerDetected, which looks for this zone in the list.
    m_nLastZoneID = cc::CCUserDefault::sharedUserDefault()->getIntegerForKey("lastzoneid");
    ServerDetected();
    float fLineH = Height(GetControl(4001));
    // Keeps the division below defined when the line control is missing or flat. With an area 210
    // high and lines of 30, 7 lines fit.
    if (fLineH == 0.0f) {
        fLineH = 1.0f;
    }
    m_nFitLines = static_cast<int>(Height(GetControl(4000)) / fLineH);
    ShowHGGY(true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (vx::ui::Control* pVersion = GetControl(2001)) {
        char szVersion[32];
        vx::format::Format(szVersion, sizeof(szVersion), "Ver:2.0.%d", 1);
        pVersion->SetWindowText(szVersion);
    }
    for (int i = 0; i < 3; ++i) {
        m_fHeroPhase[i] = 0.0f;
        m_nHeroDir[i] = 1;
        // The old texture goes before its handle is overwritten, so a repeated Create does not
        // leak it; the particle systems further down are kept instead.
        vx::graphics::DeleteTexture(m_hHero[i]);
        m_hHero[i] = vx::graphics::CreateTexture(loginui::kHeroTextures[i]);
    }
    vx::graphics::DeleteTexture(m_hRound);
    m_hRound = vx::graphics::CreateTexture("interfacetexture/yuan_dl.png");
    for (int i = 0; i < 5; ++i) {
        if (!m_pParticle[i]) {
            m_pParticle[i] = vx::ui::ParticleSystemQuad::create(kParticles[i]);
        }
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal4", m_wStyle4);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStyle8);
    return true;
}

void CMoorLandPage::ShowControl(unsigned int nID, bool bShow)
{
    if (vx::ui::Control* pControl = GetControl(nID)) {
        pControl->ShowWindow(bShow);
    }
}

// Switches all state that belongs to a view, not just the controls. The wait clock restarts only
// on entering the waiting view, so each wait gets its full time.
void CMoorLandPage::ShowHGGY(bool bMain)
{
    if (!bMain) {
        m_dwWaitTime = 0;
    }
    m_bWaiting = !bMain;
    // A touch followed before the switch is followed no longer.
    m_nTouchID = -1;
    // With the touch forgotten, a press left at 1 could neither fire nor be released, so both are
    // dropped here.
    m_nLoginPress = m_nZonePress = -1;
    m_notice.bDrag = false;
    for (unsigned int nID : kMainControls) {
        ShowControl(nID, bMain);
    }
    for (unsigned int nID : kWaitControls) {
        ShowControl(nID, !bMain);
    }
}

void CMoorLandPage::ControlsShow()
{
    m_bControlsShown = true;
    m_nQueuePos = -1;
    ShowHGGY(true);
}

// Prefers the saved zone whatever its status, then a random one of status 1, then the last in the
// list. If the saved zone 7 is gone and only zones 2 and 5 are open, one of those two is taken.
void CMoorLandPage::ServerDetected()
{
    const std::vector<versionupdate::tagGameServerInfo>& zones = versionupdate::GetServerListInfo();
    const versionupdate::tagGameServerInfo* pChosen = nullptr;
    if (m_nLastZoneID != 0) {
        for (const versionupdate::tagGameServerInfo& zone : zones) {
            if (zone.dwZoneID == static_cast<uint32_t>(m_nLastZoneID)) {
                pChosen = &zone;
                break;
            }
        }
    }
    if (!pChosen) {
        // The pointers refer into the server list and are used only within this call.
        std::vector<const versionupdate::tagGameServerInfo*> open;
        for (const versionupdate::tagGameServerInfo& zone : zones) {
            if (zone.dwStatus == 1) {
                open.push_back(&zone);
            }
        }
        if (!open.empty()) {
            pChosen = open[static_cast<size_t>(vx::math::MathRandNumber(0, static_cast<int>(open.size()) - 1))];
        } else if (!zones.empty()) {
            pChosen = &zones.back();
        }
    }
    // 0 means that the list was empty; the name control is then blanked too.
    m_nCurZoneID = pChosen ? static_cast<int>(pChosen->dwZoneID) : 0;
    if (vx::ui::Control* pName = GetControl(2002)) {
        pName->SetWindowText(pChosen ? pChosen->strName.c_str() : "");
    }
}

// Makes a zone current, saves it as the last one and adds it to the saved recent zones if it is
// new. The entries are numbered from 1: with 5 and 9 stored, choosing 9 changes nothing there,
// while choosing 7 sets the count to 3 and stores 7 under recentZoneID3.
void CMoorLandPage::SetCurInfo(int nZoneID, const std::string& strName)
{
    m_nCurZoneID = nZoneID;
    if (vx::ui::Control* pName = GetControl(2002)) {
        pName->SetWindowText(strName.c_str());
    }
    cc::CCUserDefault* pDefaults = cc::CCUserDefault::sharedUserDefault();
    pDefaults->setIntegerForKey("lastzoneid", nZoneID);
    const int n = pDefaults->getIntegerForKey("recentZoneNum");
    char szKey[32];
    for (int i = 1; i <= n; ++i) {
        vx::format::Format(szKey, sizeof(szKey), "recentZoneID%d", i);
        if (pDefaults->getIntegerForKey(szKey) == nZoneID) {
            // Already in the list, so neither the count nor the order changes.
            return;
        }
    }
    pDefaults->setIntegerForKey("recentZoneNum", n + 1);
    vx::format::Format(szKey, sizeof(szKey), "recentZoneID%d", n + 1);
    pDefaults->setIntegerForKey(szKey, nZoneID);
}

std::string CMoorLandPage::GetCurZoneName() const
{
    // The cast serves the lookup alone; the page itself is not changed.
    vx::ui::Control* pName = const_cast<CMoorLandPage*>(this)->GetControl(2002);
    return pName ? pName->GetWindowText() : std::string();
}

void CMoorLandPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    DrawBackGround();
    RenderHeroes(dwElapse);
    // RenderWaitingView returns false when the wait has just run out. The main view is then drawn
    // in the same frame, so no frame goes by without either view.
    if (!m_bWaiting || !RenderWaitingView(dwElapse)) {
        RenderMainView(dwElapse);
    }
    DrawForeground();
    RenderLoginNotice();
}

// Keeps a phase from 0 to 1 for each picture and scales the stroke by it. A 16 ms frame adds about
// 0.013, and a very long frame is simply held at the end, where the direction turns.
void CMoorLandPage::RenderHeroes(uint32_t dwElapse)
{
    for (int i = 0; i < 3; ++i) {
        // Out to the stroke's end, back to the frame, and so on.
        m_fHeroPhase[i] += static_cast<float>(m_nHeroDir[i]) * static_cast<float>(dwElapse) / kHeroStrokeMs;
        if (m_fHeroPhase[i] >= 1.0f) {
            m_fHeroPhase[i] = 1.0f;
            m_nHeroDir[i] = -1;
        } else if (m_fHeroPhase[i] <= 0.0f) {
            m_fHeroPhase[i] = 0.0f;
            m_nHeroDir[i] = 1;
        }
        // Looked up after the phase has moved, so a picture without a frame or texture still keeps
        // time.
        vx::ui::Window* pFrame = GetControl(kHeroFrames[i]);
        if (!pFrame || !m_hHero[i]) {
            continue;
        }
        const float p = m_fHeroPhase[i];
        float fEdge[4];
        for (int j = 0; j < 4; ++j) {
            // At phase 0.5 a stroke of 30 shifts its edge by 15, so all four edges reach their
            // ends together.
            fEdge[j] = loginui::kHeroStroke[i][j] * p;
        }
        loginui::DrawPicture(pFrame->m_rect, m_hHero[i], fEdge);
    }
}

void CMoorLandPage::RenderMainView(uint32_t dwElapse)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (vx::ui::Window* pFrame = GetControl(1006); pFrame && m_hRound) {
        loginui::DrawPicture(pFrame->m_rect, m_hRound);
    }
    if (vx::ui::Window* pName = GetControl(2002)) {
        vx::ui::Static::DrawImageBegin(0);
        // Drawn before DrawControl, so that the zone name in the same control lies on top of its
        // plate.
        vx::ui::Static::DrawImage(pName->m_rect, m_wStyle4, false, 0xffffffff);
        vx::ui::Static::DrawImageEnd();
    }
    DrawControl();
    // The buttons come after DrawControl and thus cover whatever the dialog drew in their place.
    pUI->DrawIconBegin(3, false);
    loginui::DrawButtonIcon(GetControl(1002), 1, m_nZonePress == 1);
    loginui::DrawButtonIcon(GetControl(1000), 0, m_nLoginPress == 1);
    pUI->DrawIconEnd();
    // Milliseconds become seconds for the particle systems, which move only while this view is
    // drawn.
    const float dt = static_cast<float>(dwElapse) / 1000.0f;
    for (int i = 0; i < 5; ++i) {
        vx::ui::Window* pAnchor = GetControl(2003 + static_cast<unsigned int>(i));
        if (!m_pParticle[i] || !pAnchor) {
            continue;
        }
        const RECTF& rc = pAnchor->m_rect;
        m_pParticle[i]->setPosition(i < 4 ? kmVec2{rc.left, rc.top}
                                          : kmVec2{(rc.left + rc.right) * 0.5f, (rc.top + rc.bottom) * 0.5f});
        m_pParticle[i]->update(dt);
        m_pParticle[i]->draw();
    }
}

// Draws the waiting view and also runs its clock, so time counts only in frames where the page is
// visible. Returns false once the limit is passed, after switching back to the main view.
bool CMoorLandPage::RenderWaitingView(uint32_t dwElapse)
{
    // The test includes the current frame, and a sum of exactly kWaitLimitMs still waits.
    if (m_dwWaitTime + dwElapse > kWaitLimitMs) {
        gm::TNotify(180071, "#00ccff", nullptr, nullptr);
        m_nQueuePos = -1;
        ShowHGGY(true);
        return false;
    }
    m_dwWaitTime += dwElapse;
    m_fSpinAngle += static_cast<float>(dwElapse) * 0.1f;
    DrawControl();
    loginui::DrawWaiting(m_pFont, GetControl(6001), GetControl(8004), GetControl(2000), m_fSpinAngle, m_nQueuePos);
    return true;
}

void CMoorLandPage::SplitNotice()
{
    const std::string& strText = GameManager::GetInstance()->m_strLoginNotice;
    // Called every frame, so the text is split again only when it differs from the copy kept here.
    if (strText == m_strNotice) {
        return;
    }
    m_strNotice = strText;
    if (strText.empty()) {
        // An empty notice leaves no lines at all, which RenderLoginNotice uses as its sign to draw
        // none.
        m_vNoticeLines.clear();
    } else {
        loginui::SplitLines(strText, m_vNoticeLines);
    }
}

void CMoorLandPage::RenderLoginNotice()
{
    // The lines must be up to date before ScrollNotice gets their number below.
    SplitNotice();
    if (vx::ui::Window* pFrame = GetControl(3011)) {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(pFrame->m_rect, m_wStyle8, false, 0xffffffff);
        vx::ui::Static::DrawImageEnd();
    }
    if (vx::ui::Window* pTitle = GetControl(3012); pTitle && m_pFont) {
        m_pFont->BeginRenderText();
        m_pFont->RenderText(pTitle->m_rect, loginui::CText(40054), 0xFFFEEBA8, 0xFFFEEBA8, 0xFFD47C25, 0xFFD47C25,
                            0xFF000000, 1.0f, 1.1f);
        m_pFont->EndRenderText();
    }
    vx::ui::Window* pArea = GetControl(4000);
    vx::ui::Window* pLine = GetControl(4001);
    vx::ui::Scrollbar* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(3000));
    const float fLineH = Height(pLine);
    const bool bScroll =
        loginui::ScrollNotice(m_notice, static_cast<int>(m_vNoticeLines.size()), m_nFitLines, fLineH, pBar);
    if (pBar) {
        // The bar is enabled only while the notice has something to scroll.
        pBar->Enable(bScroll);
    }
    if (!pArea || !pLine || !m_pFont || fLineH <= 0.0f || m_vNoticeLines.empty()) {
        return;
    }
    loginui::DrawNoticeLines(m_pFont, pArea->m_rect, pLine->m_rect, m_notice.fOffset, m_vNoticeLines, m_nFitLines);
}

bool CMoorLandPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // Besides a waiting page and a second finger, the UI's edit mode also keeps touches from
    // pressing the buttons.
    if (m_bWaiting || m_nTouchID != -1 || vx::ui::Manager::GetInstance()->IsEditMode()) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    // The first hit wins: a touch on a button does not also start a drag of the notice.
    if (loginui::InRect(GetControl(1000), pt.x, pt.y)) {
        PlayUiSoundEffect(10);
        m_nLoginPress = 1;
    } else if (loginui::InRect(GetControl(1002), pt.x, pt.y)) {
        PlayUiSoundEffect(13);
        m_nZonePress = 1;
    } else if (loginui::InRect(GetControl(4000), pt.x, pt.y)) {
        m_notice.Begin(pt.x, pt.y);
    }
    return bResult;
}

bool CMoorLandPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    // Other fingers still reach the base dialog but cannot move this page's presses or drag.
    if (pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Sliding off a pressed button lets it go without its action.
    if (m_nLoginPress == 1 && !loginui::InRect(GetControl(1000), pt.x, pt.y)) {
        m_nLoginPress = -1;
    }
    if (m_nZonePress == 1 && !loginui::InRect(GetControl(1002), pt.x, pt.y)) {
        m_nZonePress = -1;
    }
    if (m_notice.bDrag) {
        m_notice.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CMoorLandPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // The finger is freed before any action runs, so the next touch is accepted whichever branch
    // is taken.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nLoginPress == 1) {
        m_nLoginPress = -1;
        PlayUiSoundEffect(10);
        // The waiting view goes up before the call into Java, so a change of view made during that
        // call is not undone afterwards.
        ShowHGGY(false);
        cc::CallJavaFunction(4, "");
    } else if (m_nZonePress == 1) {
        m_nZonePress = -1;
        if (CInterface* pInterface = gm::GetInterface()) {
            if (vx::ui::Dialog* pZones = pInterface->GetPage(16)) {
                pZones->Open();
            }
        }
        ShowWindow(false);
    } else if (m_notice.bDrag) {
        // A drag, not a tap, ending on the notice flings it on.
        if (loginui::InRect(GetControl(4000), pt.x, pt.y) &&
            m_notice.FarFromStart(pt.x, pt.y)) {
            m_notice.Release();
        }
        m_notice.bDrag = false;
    }
    return bResult;
}

// A touch the system takes away ends without an action or a fling. The id has to be freed here, as
// TouchBegan ignores new touches while one is set.
bool CMoorLandPage::TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchCancelled(pTouch, pEvent);
    if (pTouch->getID() == m_nTouchID) {
        m_nTouchID = -1;
        m_nLoginPress = m_nZonePress = -1;
        m_notice.bDrag = false;
    }
    return bResult;
}

void CMoorLandPage::HandleInput()
{
    if (!m_bWaiting) {
        if (loginui::Clicked(GetControl(1001))) {
            PlayUiSoundEffect(10);
            cc::CallJavaFunction(5, "");
        }
        // Only the main view's button is served here; cancel counts in the waiting view alone.
        return;
    }
    if (loginui::Clicked(GetControl(8004))) {
        PlayUiSoundEffect(3);
        if (vx::net::ClientConnect* pConnect = gm::GetClientConnect()) {
            pConnect->Disconnect();
        }
        // The main view is restored before the page hides, so it does not come back in the waiting
        // state with an old queue position.
        m_nQueuePos = -1;
        ShowHGGY(true);
        if (CInterface* pInterface = gm::GetInterface()) {
            if (vx::ui::Dialog* pZones = pInterface->GetPage(16)) {
                pZones->Open();
            }
        }
        ShowWindow(false);
    }
}

// Keeps copies of the platform's answer and logs in with them. TokenLogin takes the user id before
// the token, the reverse of this method's own parameters, so take care when changing either list.
void CMoorLandPage::OnThreePartyReturnToken(const char* pszPlatform, const char* pszToken, const char* pszUserID,
                                            const char* pszProductCode)
{
    m_nLoginType = 1;
    m_strPlatform = TextOrEmpty(pszPlatform);
    m_strToken = TextOrEmpty(pszToken);
    m_strUserID = TextOrEmpty(pszUserID);
    m_strProductCode = TextOrEmpty(pszProductCode);
    GameManager::GetInstance()->TokenLogin(m_strPlatform.c_str(), m_strUserID.c_str(), m_strToken.c_str(),
                                           m_strProductCode.c_str(), m_nCurZoneID);
}

void CMoorLandPage::OnFaceBookLoginReturn(const char* pszToken)
{
    m_nLoginType = 2;
    m_strToken = TextOrEmpty(pszToken);
    // The first argument repeats the login type stored above; the two must stay the same.
    GameManager::GetInstance()->LoginByTypeAndUUID(2, m_strToken.c_str(), m_nCurZoneID);
}

void CMoorLandPage::OnGoogleLoginReturn(const char* pszToken)
{
    // Works as the method above, with type 3 in both the field and the call.
    m_nLoginType = 3;
    m_strToken = TextOrEmpty(pszToken);
    GameManager::GetInstance()->LoginByTypeAndUUID(3, m_strToken.c_str(), m_nCurZoneID);
}
