/*
 * Keeps three settings in members (player count, music, effects), loads them from the key store,
 * lets six arrows change them and writes them back in Close. Open checks that nothing else is
 * going on, then Initialize refreshes labels, arrows and backdrop before the popup starts. The
 * touch handlers pick an arrow on press and act on release, while HandleInput serves the ordinary
 * buttons. Render runs every layer in a fixed order, backdrop first and side bar last. The free
 * functions at the end are message-box answers; they receive no page, so they look it up
 * themselves.
 */
#include "interface/framework/SystemPage.h"

#include "interface/PageHelpers.h"
#include "interface/activities/PrayPage.h"

#include <cstring>

#include "CCDirector.h"
#include "data/VoiceRecord.h"
#include "game/GameManager.h"
#include "interface/activities/ConversionCodePage.h"
#include "interface/activities/PrayPage.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/growth/RoleSkillPage.h"
#include "interface/hud/GodGirlGuidePage.h"
#include "interface/hud/HudRole.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/login/LoginBoxes.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "interface/social/ChatPage.h"
#include "interface/social/MailListPage.h"
#include "interface/social/MyTeamPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/ClientConnect.h"
#include "net/Command.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "SimpleAudioEngine.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxTouchCover.h"

namespace {

#pragma pack(push, 1)
// Packed because the struct is sent as raw bytes. The head takes 6 of the 14 bytes, so with normal
// alignment dwSubID would move from offset 6 to 8 and the size would grow to 16.
struct stShowPlayersCmd {
    Cmd::t_GameCmd head;
    uint32_t dwSubID;
    int32_t nCount;
};
#pragma pack(pop)
static_assert(sizeof(stShowPlayersCmd) == 14, "players-shown command is 14 bytes");

// Arrows 1-6 in the order left/right players, music, effects.
const unsigned int kArrowIDs[6] = {2003, 2002, 3003, 3002, 4003, 4002};

using pages::Pages;

// Callers that use the result must test it for null, as the callbacks below do.
CSystemPage* Page() { return pages::Get(&CInterface::GetSystemPage); }

// Resolves the resource name to a full path first, then plays the track in a loop. It does not
// look at the music switch.
void PlayMusic(const char* pszPath)
{
    const std::string strFull = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(pszPath);
    ccaudio::SimpleAudioEngine::getInstance()->playBackgroundMusic(strFull.c_str(), true);
}

// Shows a yes/no question above this page. Closing the box without an answer runs
// CancelTheOperation, so that way out ends like a plain no. Without a message box nothing is asked
// and neither callback runs.
void AskYesNo(int nTextID, void (*pfnYes)(void*), void (*pfnNo)(void*))
{
    CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    pBox->Open(loginui::CText(nTextID), EMSG_YESNO, pfnYes, pfnNo, 30136, 30137, 30140, false, false);
    pBox->SetParentDlg(Page());
    pBox->SetCloseEvent(&CancelTheOperation);
}

}  // namespace

CSystemPage::~CSystemPage()
{
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
}

void CSystemPage::ReadSettings()
{
    m_nShowPlayers = getIntegerForKey("showplayernum");
    m_byMusic = getIntegerForKey("isplaybackmusic") != 0 ? 1 : 0;
    m_byEffect = getIntegerForKey("isplaysoundeffect") != 0 ? 1 : 0;
    // The arrows keep the count between 5 and 20, so 0 cannot be a player's choice and is taken as
    // nothing saved yet. Music and effects are then switched on too; their own missing keys would
    // otherwise read as off.
    if (m_nShowPlayers == 0) {
        m_nShowPlayers = 15;
        m_byMusic = 1;
        m_byEffect = 1;
        setIntegerForKey("showplayernum", m_nShowPlayers);
        setIntegerForKey("isplaybackmusic", 1);
        setIntegerForKey("isplaysoundeffect", 1);
    }
    ApplyVolumes();
}

// Changes volumes only. Pausing, resuming or starting a track is left to the music arrows in
// ActOnArrow.
void CSystemPage::ApplyVolumes()
{
    ccaudio::SimpleAudioEngine* pAudio = ccaudio::SimpleAudioEngine::getInstance();
    pAudio->setBackgroundMusicVolume(m_byMusic ? 1.0f : 0.0f);
    pAudio->setEffectsVolume(m_byEffect ? 1.0f : 0.0f);
}

bool CSystemPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // The backdrop fills the screen around the panel: a tap on it reaches
    // nothing of the town under it.
    vx::ui::SetCoverScreen(this, true);
    if (vx::ui::Window* p = GetControl(7004)) {
        p->ShowWindow(false);
    }
    // Read already here, not only on opening, so that the saved volumes apply and GetShowPlayerNum
    // answers correctly before the page is ever shown.
    ReadSettings();
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// dwOffColor counts only when bOn is false; an on label is opaque black whatever is passed.
// Initialize draws an off label black as well, while the arrows give it 0xff682828.
void CSystemPage::SetSwitchLabel(unsigned int nID, bool bOn, uint32_t dwOffColor)
{
    if (vx::ui::Window* p = GetControl(nID)) {
        p->SetWindowText(loginui::CText(bOn ? 30073 : 30074));
        const uint32_t dwColor = bOn ? 0xff000000 : dwOffColor;
        p->SetTextColor(dwColor, dwColor, 0);
    }
}

void CSystemPage::ShowPlayersLabel()
{
    if (vx::ui::Window* p = GetControl(2001)) {
        char szText[32];
        // Text 30075 is itself the format string, so it must hold exactly one integer placeholder,
        // and the result must fit in 32 bytes.
        vx::format::Format(szText, sizeof(szText), loginui::CText(30075), m_nShowPlayers);
        p->SetWindowText(szText);
    }
}

void CSystemPage::Initialize()
{
    m_bar.ResetMarker();
    m_bar.Reset();
    // All arrows start active, then those that could change nothing are switched off. With 20
    // players, music on and effects off, indices 1, 3 and 4 go off, leaving 0, 2 and 5 to press.
    for (bool& b : m_bArrowActive) {
        b = true;
    }
    // Stored values replace whatever the members hold, and the arrow states below are worked out
    // from them, so this has to come first.
    ReadSettings();
    if (m_nShowPlayers >= 20) {
        m_bArrowActive[1] = false;
    }
    if (m_nShowPlayers <= 5) {
        m_bArrowActive[0] = false;
    }
    m_bArrowActive[m_byMusic ? 3 : 2] = false;
    m_bArrowActive[m_byEffect ? 5 : 4] = false;
    ShowPlayersLabel();
    SetSwitchLabel(3001, m_byMusic != 0, 0xff000000);
    SetSwitchLabel(4001, m_byEffect != 0, 0xff000000);
    if (vx::ui::Window* p = GetControl(7002)) {
        // The platform bridge is asked whether this button has a use; it shows only for the answer
        // "1". HandleInput sends the same command 3 with an empty argument when the button is
        // clicked.
        const bool bCentre = cc::CallJavaFunction(3, "check") == "1";
        p->ShowWindow(bCentre);
        if (bCentre) {
            p->SetWindowText(loginui::CText(40059));
        }
    }
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
    // The two backdrop halves are loaded for each opening and released in Close, so a closed page
    // does not hold these large pictures.
    m_hBack[0] = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg");
    m_hBack[1] = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg");
}

void CSystemPage::Open(bool bTeamCheck)
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pTable = Pages();
    // Opening is refused silently while the page is already up, during a touch guide, a talk or a
    // guide state, or while the guide page is visible.
    if (IsVisible() || pManager->GetIsDoingWaitTouchGuide() || pManager->getTalkState() != 0 ||
        (pTable && pTable->GetGodGirlGuidePage() && pTable->GetGodGirlGuidePage()->IsVisible()) ||
        pManager->GetGuideState()) {
        return;
    }
    CPlayer* pPlayer = pManager->GetMainPlayer();
    // This branch never opens the page itself. A yes leads to OnYesLeaveTeamAndSystemPage, which
    // calls back with bTeamCheck false; without a message box the call simply ends here.
    if (bTeamCheck && pPlayer && pPlayer->IsMeInTeam()) {
        CMsgBoxPage* pBox = pTable ? pTable->GetMsgBoxPage() : nullptr;
        if (pBox) {
            pBox->Open(loginui::CText(150000), EMSG_YESNO, &OnYesLeaveTeamAndSystemPage, nullptr, 30136, 30137,
                       30140, false, false);
        }
        return;
    }
    Initialize();
    BeginPopup();
    pManager->ClosFunctionPage(this);
}

void CSystemPage::Close()
{
    ShowWindow(false);
    // Arrow presses change only the members until this point. A path that leaves the game without
    // going through Close would lose them.
    setIntegerForKey("showplayernum", m_nShowPlayers);
    setIntegerForKey("isplaybackmusic", m_byMusic);
    setIntegerForKey("isplaysoundeffect", m_byEffect);
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
}

// The tests form one chain, so at most one button is served per call.
void CSystemPage::HandleInput()
{
    if (loginui::Clicked(GetControl(1000))) {
        PlayUiSoundEffect(2);
        // Zero-initialised so that head fields not set below go out as 0. Only this button tells
        // the server the player count; leaving by another way saves it locally but sends nothing.
        stShowPlayersCmd cmd{};
        cmd.head.head.byCmd = 1;
        cmd.head.head.byParam = 247;
        cmd.dwSubID = 256;
        cmd.nCount = m_nShowPlayers;
        gm::SendMsgToServer(&cmd.head.head, sizeof(cmd));
        Close();
    } else if (loginui::Clicked(GetControl(7003))) {
        PlayUiSoundEffect(3);
        if (Pages() && Pages()->GetConversionCodePage()) {
            Pages()->GetConversionCodePage()->Open();
        }
    } else if (loginui::Clicked(GetControl(7000))) {
        PlayUiSoundEffect(3);
        AskYesNo(180108, &BackLogin, &CancelTheOperation);
    } else if (loginui::Clicked(GetControl(7001))) {
        PlaySoundEffect(0);
        // The settings are saved before the bridge ends the main loop.
        Close();
        cc::CallJavaFunction(2, "");
    } else if (loginui::Clicked(GetControl(7004))) {
    } else if (loginui::Clicked(GetControl(7002))) {
        PlayUiSoundEffect(3);
        cc::CallJavaFunction(3, "");
    }
}

// Returns the arrow number 1-6, one more than its index in kArrowIDs and m_bArrowActive, or -1 for
// a miss. Inactive arrows are skipped, so they can never become the pressed one.
int CSystemPage::ArrowAt(float x, float y) const
{
    for (int i = 0; i < 6; ++i) {
        if (m_bArrowActive[i] && loginui::InRect(const_cast<CSystemPage*>(this)->GetControl(kArrowIDs[i]), x, y)) {
            return i + 1;
        }
    }
    return -1;
}

bool CSystemPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    const cc::CCPoint pt = pTouch->getLocation();
    // A touch that lands on an active arrow is kept from the side bar, so one press cannot start
    // both. The dialog base has seen the touch by then in either case.
    if (m_nPressedArrow == -1) {
        const int nArrow = ArrowAt(pt.x, pt.y);
        if (nArrow > 0) {
            PlayUiSoundEffect(3);
            m_nPressedArrow = nArrow;
            return bResult;
        }
    }
    m_bar.TouchBegan(this, pt.x, pt.y);
    return bResult;
}

bool CSystemPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    const cc::CCPoint pt = pTouch->getLocation();
    // Sliding off the arrow cancels the press for good: moving back onto it does not restore it,
    // and the release then changes nothing.
    if (m_nPressedArrow > 0 && !loginui::InRect(GetControl(kArrowIDs[m_nPressedArrow - 1]), pt.x, pt.y)) {
        m_nPressedArrow = -1;
    }
    m_bar.TouchMoved(this, pt.x, pt.y);
    return bResult;
}

bool CSystemPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // Arrows act on release, not on press. The pressed mark is cleared afterwards, or the arrow
    // would stay enlarged and block the next press.
    if (m_nPressedArrow > 0) {
        ActOnArrow(m_nPressedArrow);
        m_nPressedArrow = -1;
    } else {
        m_bar.TouchEnded();
    }
    return bResult;
}

// Applies arrow 1-6 at once to member, label and audio, and keeps the arrow pairs in step: a
// switch always leaves exactly one of its two arrows active.
void CSystemPage::ActOnArrow(int nArrow)
{
    ccaudio::SimpleAudioEngine* pAudio = ccaudio::SimpleAudioEngine::getInstance();
    switch (nArrow) {
    case 1:
        // Steps down by 5 and stops at 5. From 20 the count becomes 15 and both arrows work; from
        // 10 it becomes 5 and the left arrow goes off. An uneven stored 8 would give 3, which the
        // second test lifts to 5.
        if (m_nShowPlayers >= 6) {
            m_nShowPlayers -= 5;
            m_bArrowActive[1] = true;
        }
        if (m_nShowPlayers < 6) {
            m_nShowPlayers = 5;
            m_bArrowActive[0] = false;
        }
        ShowPlayersLabel();
        break;
    case 2:
        // The mirror of the step down, stopping at 20: 15 becomes 20 and the right arrow goes off,
        // while an uneven 18 would pass through 23 and be cut to 20.
        if (m_nShowPlayers <= 19) {
            m_nShowPlayers += 5;
            m_bArrowActive[0] = true;
        }
        if (m_nShowPlayers > 19) {
            m_nShowPlayers = 20;
            m_bArrowActive[1] = false;
        }
        ShowPlayersLabel();
        break;
    case 3:
        if (m_byMusic) {
            SetSwitchLabel(3001, false, 0xff682828);
            m_byMusic = 0;
            pAudio->setBackgroundMusicVolume(0.0f);
            m_bArrowActive[2] = false;
            m_bArrowActive[3] = true;
            pAudio->pauseBackgroundMusic();
        }
        break;
    case 4:
        if (!m_byMusic) {
            SetSwitchLabel(3001, true, 0xff682828);
            m_byMusic = 1;
            pAudio->setBackgroundMusicVolume(1.0f);
            m_bArrowActive[2] = true;
            m_bArrowActive[3] = false;
            pAudio->resumeBackgroundMusic();
            // The scene may have changed while music was off, so the track that fits now is
            // started afresh. With an empty name the track just resumed simply goes on.
            const std::string strMusic = GetBackMusicName();
            if (!strMusic.empty()) {
                PlayMusic(strMusic.c_str());
            }
        }
        break;
    case 5:
        // Effects need only their volume changed; there is no running track to pause or resume as
        // with music.
        if (m_byEffect) {
            SetSwitchLabel(4001, false, 0xff682828);
            m_byEffect = 0;
            pAudio->setEffectsVolume(0.0f);
            m_bArrowActive[4] = false;
            m_bArrowActive[5] = true;
        }
        break;
    case 6:
        if (!m_byEffect) {
            SetSwitchLabel(4001, true, 0xff682828);
            m_byEffect = 1;
            pAudio->setEffectsVolume(1.0f);
            m_bArrowActive[4] = true;
            m_bArrowActive[5] = false;
        }
        break;
    default:
        break;
    }
}

// The scene's own track wins over the game state. The state decides only when there is no scene or
// it names no music, and other states yield an empty string.
std::string CSystemPage::GetBackMusicName() const
{
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    if (pScene && !pScene->GetBgMusic().empty()) {
        return pScene->GetBgMusic();
    }
    if (pManager->GetGameState() == E_MAINLOOP) {
        return "sounds/scene/City.mp3";
    }
    if (pManager->GetGameState() == E_FIGHTLOOP) {
        return "sounds/scene/War001.mp3";
    }
    return std::string();
}

void CSystemPage::BackgroundRender()
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    if (m_hBack[0] || m_hBack[1]) {
        // Source factor one and destination factor zero overwrite what is on screen, so the
        // backdrop covers the scene completely, whatever alpha its pictures carry.
        vx::graphics::BeginSelfAlphaBlendMode(GL_ONE, GL_ZERO);
        if (m_hBack[0]) {
            // Each picture fills half the design width. At a width of 1280, the first covers 0 to
            // 640 and the second 640 to 1280; one missing picture leaves only its own half
            // undrawn.
            vx::graphics::RenderTexture(0.0f, 0.0f, fW * 0.5f, fH, 0xffffffff, m_hBack[0], false);
        }
        if (m_hBack[1]) {
            vx::graphics::RenderTexture(fW * 0.5f, 0.0f, fW * 0.5f, fH, 0xffffffff, m_hBack[1], false);
        }
        vx::graphics::EndSelfAlphaBlendMode();
    }
    pUI->DrawIconBegin(0, false);
    // Pairs of control ID and icon number; the control supplies only the rectangle.
    const unsigned int kLabels[3][2] = {{10000, 29}, {10002, 30}, {10004, 31}};
    for (const auto& label : kLabels) {
        if (vx::ui::Window* p = GetControl(label[0])) {
            pUI->DrawIcon(&p->m_rect, 0xffffffff, label[1]);
        }
    }
    pUI->DrawIconEnd();
    CPlayer* pPlayer = gm::GetMainPlayer();
    // Cleared every frame, so that without a player the three fields are drawn empty and
    // GetValueText does not return the last role's numbers.
    std::memset(m_szValues, 0, sizeof(m_szValues));
    if (pPlayer) {
        // Stamina over its cap: the VIP level's maximum plus the role level's gain.
        const tagPlayerProperty& property = pPlayer->GetPlayerProperty();
        vx::format::Format(m_szValues[0], sizeof(m_szValues[0]), "%d", static_cast<int>(pPlayer->GetGold()));
        vx::format::Format(m_szValues[1], sizeof(m_szValues[1]), "%d", static_cast<int>(pPlayer->GetMoney()));
        // With 80 points, a maxvit of 100 and a vitadd of 20, this reads "80/120".
        vx::format::Format(m_szValues[2], sizeof(m_szValues[2]), "%d/%d", pPlayer->GetVarInt("VIT_POINT"),
                           static_cast<int>(property.maxvit + property.vitadd));
    }
    for (int i = 0; i < 3; ++i) {
        // The value fields are the odd IDs 10001, 10003 and 10005, between the label controls used
        // above.
        vx::ui::Window* p = GetControl(10001 + static_cast<unsigned int>(i) * 2);
        if (!p) {
            continue;
        }
        pUI->DrawIconBegin(25, false);
        pUI->DrawIcon(&p->m_rect, 0xffffffff, 21);
        pUI->DrawIconEnd();
        if (m_pFont) {
            m_pFont->BeginRenderText();
            // Centres the line vertically in the control. For top 100, bottom 140 and font size 20
            // this gives 110, so the text spans 110 to 130.
            const float y = (p->m_rect.top + p->m_rect.bottom - static_cast<float>(m_pFont->GetFontSize())) * 0.5f;
            m_pFont->RenderText(p->m_rect.left + 5.0f, y, m_szValues[i], 0xffffffff, 1.0f);
            m_pFont->EndRenderText();
        }
    }
}

void CSystemPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Drawn before the dialog base so that the controls come out on top; the arrows follow the
    // base for the same reason.
    BackgroundRender();
    vx::ui::Dialog::Render();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(0, false);
    for (int i = 0; i < 6; ++i) {
        vx::ui::Window* p = GetControl(kArrowIDs[i]);
        if (!p) {
            continue;
        }
        RECTF rc = p->m_rect;
        // The held arrow grows by 5 on every side as feedback. Only the copied rectangle changes,
        // so the hit area tested in ArrowAt stays the same.
        if (m_nPressedArrow == i + 1) {
            rc.left -= 5.0f, rc.right += 5.0f, rc.top -= 5.0f, rc.bottom += 5.0f;
        }
        // Even indices are the left arrows with icon 51, odd ones the right arrows with icon 52.
        // An inactive arrow is drawn grey, matching what ArrowAt refuses.
        pUI->DrawIconGray(&rc, 0xffffffff, i % 2 == 0 ? 51 : 52, !m_bArrowActive[i]);
    }
    pUI->DrawIconEnd();
    // The side bar's places lie on the panel: drawn over it, not under it.
    m_bar.Render(this, m_pFont);
}

void CSystemPage::MyExit()
{
    CInterface* pTable = Pages();
    CMsgBoxPage* pBox = pTable ? pTable->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    CPlayer* pPlayer = gm::GetMainPlayer();
    // The plain yes/no question goes to a missing player, a level below 21, or one who is already
    // mining or InGuaJi. An idle player of level 21 or more gets the box with three choices.
    if (!pPlayer || pPlayer->GetLevel() < 21 || pPlayer->GetIsMining() || pPlayer->InGuaJi()) {
        pBox->Open(loginui::CText(180107), EMSG_YESNO, &ExitGame, &CancelTheOperation, 30136, 30137, 30140, false,
                   false);
    } else {
        pBox->OpenYNL(loginui::CText(180163), EMSG_YESNO, &ExitGame, &GotoMining, &GotoGuaJi, 180542, 180543, 180544,
                      30140, false, false, false);
    }
    pBox->SetParentDlg(this);
    pBox->SetCloseEvent(&CancelTheOperation);
}

// Takes the game back to the login stage: pages close first, then state, connection and player go,
// and last the role's data kept in pages is emptied. Each page is tested by itself, so a missing
// one does not stop the rest.
void BackLogin(void* pParam)
{
    (void)pParam;
    GameManager* pManager = GameManager::GetInstance();
    if (CInterface* pTable = pManager->GetInterface()) {
        vx::ui::Dialog* pPages[] = {pTable->GetSystemPage(),   pTable->GetPage(74), pTable->GetPage(22),
                                    pTable->GetPage(20),       pTable->GetPage(62), pTable->GetMiniMapPage()};
        for (vx::ui::Dialog* pPage : pPages) {
            // Only visible pages are closed. For the settings page this also saves the current
            // choices before the role is gone.
            if (pPage && pPage->IsVisible()) {
                pPage->Close();
            }
        }
    }
    pManager->SetGameState(E_VERSIONUPDATE);
    if (vx::net::ClientConnect* pConnect = pManager->GetClientConnect()) {
        pConnect->Disconnect();
    }
    if (pManager->GetMainPlayer()) {
        pManager->DeleteMainPlayer();
    }
    if (CInterface* pTable = pManager->GetInterface(); pTable && pTable->GetMilitaryOfficerMainPage()) {
        pTable->GetMilitaryOfficerMainPage()->DeletGeneral();
    }
    // The next role builds its own skill list.
    if (CInterface* pTable = pManager->GetInterface(); pTable && pTable->GetRoleSkillPage()) {
        pTable->GetRoleSkillPage()->ClearRoleSkill();
    }
    if (CInterface* pTable = pManager->GetInterface(); pTable && pTable->GetMasterTestPage()) {
        pTable->GetMasterTestPage()->ClearSelectSkill();
    }
    if (CInterface* pTable = pManager->GetInterface(); pTable && pTable->GetPrayPage()) {
        pTable->GetPrayPage()->ClearShowData();
    }
    // The next role sees none of this role's chat lines or mails.
    if (CInterface* pTable = pManager->GetInterface(); pTable && pTable->GetChatPage()) {
        pTable->GetChatPage()->ClearChatContent();
    }
    if (CInterface* pTable = pManager->GetInterface(); pTable && pTable->GetMailListPage()) {
        pTable->GetMailListPage()->DeletMailInfo();
    }
    versionupdate::CVersionUpdatePage::GetInstance()->SetState(7);
    if (CInterface* pTable = pManager->GetInterface(); pTable && pTable->GetMoorLandPage()) {
        pTable->GetMoorLandPage()->ControlsShow();
    }
    PlayMusic("sounds/scene/Login.mp3");
}

void ExitGame(void* pParam)
{
    (void)pParam;
    DataRead_DeleteVoiceRecordByUuid("");
    if (CSystemPage* pPage = Page()) {
        pPage->Close();
    }
    cc::CCDirector::sharedDirector()->end();
}

// Serves both as the no answer and as the box's close event. It replays the popup only if the page
// is still visible; MyExit can ask with the page hidden, and then nothing must appear.
void CancelTheOperation(void* pParam)
{
    (void)pParam;
    CSystemPage* pPage = Page();
    if (pPage && pPage->IsVisible()) {
        pPage->BeginPopup();
    }
}

void GotoGuaJi(void* pParam)
{
    (void)pParam;
    CPlayer* pPlayer = gm::GetMainPlayer();
    // A player who is already InGuaJi is not sent to the guard again; the page closes either way.
    if (pPlayer && !pPlayer->InGuaJi()) {
        hudrole::AutoGotoNpc(pPlayer, "N_疑之守卫");
    }
    if (CSystemPage* pPage = Page()) {
        pPage->Close();
    }
}

void GotoMining(void* pParam)
{
    (void)pParam;
    if (CSystemPage* pPage = Page()) {
        pPage->Close();
    }
}

void OnYesLeaveTeamAndSystemPage(void* pParam)
{
    (void)pParam;
    SendLeaveTeam();
    if (CSystemPage* pPage = Page()) {
        // Passes false because the request to leave has only just been sent: the player may still
        // count as a team member, and the check would ask the same question again.
        pPage->Open(false);
    }
    CInterface* pTable = gm::GetInterface();
    if (pTable) {
        vx::ui::Dialog* pMini = pTable->GetPage(142);
        if (pMini && pMini->IsVisible()) {
            pMini->Close();
        }
        CMyTeamPage* pTeam = pTable->GetMyTeamPage();
        // The team page is closed as well, since it would go on showing a team the player is
        // leaving.
        if (pTeam && pTeam->IsVisible()) {
            pTeam->Close(true);
        }
    }
}
