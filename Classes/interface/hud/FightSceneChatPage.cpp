/*
 * Records speech while a button is held, sends it to the server, and plays received voice messages
 * one at a time. A press goes from TouchBegan through TouchEnded to SendVoiceMsg, which arms
 * m_sendWait; Render then polls that wait and calls SendRecording. Incoming messages enter
 * m_listVoice through PushVoiceInfo, and RenderVoice works on the front entry until its time is
 * up. Both directions silence the game with StopMusic and bring it back with ResetMusic, so Render
 * has to run every frame for either to finish.
 */
#include "interface/hud/FightSceneChatPage.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "data/VoiceRecord.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/framework/SystemPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/NewCreateRolePage.h"
#include "net/Command.h"
#include "platform/linux/CCDevice.h"
#include "scene/Player.h"
#include "SimpleAudioEngine.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxTime.h"
#include "vxTool/VoiceMessage.h"
#include "vxTool/vxTool.h"
#include "vxUI/vxUIManager.h"

namespace {

// Offsets of the voice message (1/123).
constexpr size_t kOccupation = 6;
constexpr size_t kVip = 10;
constexpr size_t kType = 14;
constexpr size_t kName = 15;
constexpr size_t kSeconds = 207;
// This field ends at 211 + 4 = 215, which is kHeaderBytes, so the voice data follows it directly.
constexpr size_t kLength = 211;

// Copies bytes instead of storing through a pointer, because offsets such as 207 are not aligned
// for a 32-bit value. The buffer must already hold at least nOffset + 4 bytes.
void PutU32(std::vector<char>& msg, size_t nOffset, uint32_t v)
{
    std::memcpy(msg.data() + nOffset, &v, sizeof(v));
}

bool InControl(vx::ui::Dialog* pPage, unsigned int nID, cc::CCTouch* pTouch)
{
    const cc::CCPoint pt = pTouch->getLocation();
    return hud::Inside(hud::Rect(pPage, nID), pt.x, pt.y);
}

}  // namespace

void CFightSceneChatPage::StopMusic(bool bKeepEffects)
{
    ccaudio::SimpleAudioEngine* pAudio = ccaudio::SimpleAudioEngine::getInstance();
    pAudio->setBackgroundMusicVolume(0.0f);
    pAudio->pauseBackgroundMusic();
    if (!bKeepEffects) {
        pAudio->setEffectsVolume(0.0f);
    }
}

void CFightSceneChatPage::ResetMusic()
{
    ccaudio::SimpleAudioEngine* pAudio = ccaudio::SimpleAudioEngine::getInstance();
    pAudio->resumeBackgroundMusic();
    // With the music setting at 0 the track is still resumed, but it runs at volume 0.
    pAudio->setBackgroundMusicVolume(getIntegerForKey("isplaybackmusic") != 0 ? 1.0f : 0.0f);
    pAudio->setEffectsVolume(getIntegerForKey("isplaysoundeffect") != 0 ? 1.0f : 0.0f);
}

void CFightSceneChatPage::Reset()
{
    GameManager* pManager = GameManager::GetInstance();
    // The records are deleted by id, so this has to come before the list holding the ids is
    // cleared.
    for (const tagVoiceInfo& info : m_listVoice) {
        pManager->DeleteVoiceRecordByUuid(info.strVoiceID.c_str());
    }
    m_listVoice.clear();
    m_strCurVoiceID.clear();
    m_dwVoiceEndTime = 0;
    // With -1 here, TouchEnded no longer matches a finger that is still down, and its release
    // sends nothing.
    m_nRecordTouchID = -1;
    m_dwRecordStart = 0;
    m_sendWait.bPending = false;
    ResetMusic();
}

void CFightSceneChatPage::Open()
{
    ShowWindow(true);
    Reset();
}

void CFightSceneChatPage::Close()
{
    Reset();
}

bool CFightSceneChatPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (bResult && pTouch && InControl(this, 2000, pTouch)) {
        m_nRecordTouchID = pTouch->getID();
        m_dwRecordStart = vx::time::GetCurTime();
        m_dwRecordCycle = m_dwRecordStart;
        // Drops a send still waiting from the previous press. SendRecording reads one fixed path,
        // so it could otherwise pair the new recording with the old duration.
        m_sendWait.bPending = false;
        cc::StartRecord();
        StopMusic(false);
    }
    return bResult;
}

bool CFightSceneChatPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // Only the finger that started the recording may end it; other fingers lifted meanwhile get
    // just the dialog's own handling.
    if (!pTouch || pTouch->getID() != m_nRecordTouchID) {
        return bResult;
    }
    if (bResult && InControl(this, 2000, pTouch)) {
        SendVoiceMsg();
    } else {
        // Released off the button, or not accepted by the dialog: the recording is stopped and
        // m_sendWait is never started, so nothing is sent.
        cc::StopRecord();
        ResetMusic();
        m_dwRecordStart = 0;
    }
    m_nRecordTouchID = -1;
    return bResult;
}

void CFightSceneChatPage::SendVoiceMsg()
{
    cc::StopRecord();
    ResetMusic();
    // Must be read before m_dwRecordStart is zeroed below. The unsigned difference stays right
    // when the clock wraps.
    const uint32_t dwHeld = vx::time::GetCurTime() - m_dwRecordStart;
    if (gm::GetMainPlayer() && dwHeld > 1000) {
        // Whole seconds, rounded down: 2,700 ms gives 2. The test above lets through 1,001 ms and
        // more, so the result is at least 1.
        m_nPendingSeconds = static_cast<int>(dwHeld / 1000);
        m_sendWait.Start();
        // If the wait is already over, the message goes out now; otherwise Render asks again on
        // later frames.
        if (m_sendWait.Ready()) {
            SendRecording(m_nPendingSeconds);
        }
    }
    CInterface* pInterface = gm::GetInterface();
    CSystemPage* pSystem = pInterface ? pInterface->GetSystemPage() : nullptr;
    if (pSystem && pSystem->IsMusicOn()) {
        ccaudio::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    }
    m_dwRecordStart = 0;
}

void CFightSceneChatPage::SendRecording(int nSeconds)
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (!pPlayer) {
        return;
    }
    const std::string path = cc::getExternalStoragePath() + "/audiorecordtest.spx";
    std::vector<char> data;
    if (!ReadVoiceRecording(path, static_cast<size_t>(kMaxVoiceBytes), data)) {
        vx::console::OutputEx(12, "not open%s\n", path.c_str());
        return;
    }
    const int n = static_cast<int>(data.size());
    // Zero-filled, so header bytes that no field writes, such as 79 to 206 after the name, go out
    // as 0.
    std::vector<char> msg(kHeaderBytes + data.size(), '\0');
    msg[0] = 1;
    msg[1] = static_cast<char>(Cmd::MSG_GC_VCHAGE_SEND);
    PutU32(msg, kOccupation, pPlayer->GetOcupation());
    PutU32(msg, kVip, pPlayer->GetVipLevel());
    msg[kType] = static_cast<char>(kChatType);
    // The 64 bytes include the terminator, so a longer name is cut to 63 bytes and cannot run past
    // offset 79.
    std::snprintf(msg.data() + kName, 64, "%s", pPlayer->GetName());
    PutU32(msg, kSeconds, static_cast<uint32_t>(nSeconds));
    PutU32(msg, kLength, static_cast<uint32_t>(n));
    std::memcpy(msg.data() + kHeaderBytes, data.data(), data.size());
    pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(msg.data()), static_cast<int>(msg.size()));
    // The voice data itself stays out of the log.
    vx::console::OutputEx(14,
                          "SendMsgToServer[byCmd:%d ,byParam:%d, chattype:%d ,num:%d ,timelen:%d ,data:(%d bytes) "
                          ",receiver:%s]\n",
                          1, static_cast<int>(Cmd::MSG_GC_VCHAGE_SEND), static_cast<int>(kChatType), n, nSeconds, n,
                          "");
}

void CFightSceneChatPage::PushVoiceInfo(const char* pszName, int nSeconds, int nOccupation, int nLength,
                                        const char* pData, const char* pszVoiceID)
{
    if (nLength <= 0 || !pData || !pszVoiceID) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    std::string path;
    // A message that could not be saved is not queued, because PlayVoice later looks its file up
    // by id.
    if (!pManager->SaveVoiceRecord(pszVoiceID, pData, nLength, path)) {
        return;
    }
    cc::PlaySpxSound(path.c_str());
    tagVoiceInfo info;
    info.strName = pszName ? pszName : "";
    info.strVoiceID = pszVoiceID;
    info.nSeconds = nSeconds;
    CInterface* pInterface = pManager->GetInterface();
    // Without the role page the portrait numbers keep their default of 0, and the message is
    // queued all the same.
    if (CNewCreateRolePage* pRoles = pInterface ? pInterface->GetNewCreateRolePage() : nullptr) {
        CNewCreateRolePage::tagNewRoleInfo role;
        pRoles->GetModelInfo(nOccupation, role);
        info.nHeadImageSet = role.nMinHeadImageSet;
        info.nHeadIcon = role.nMinHeadIcon;
    }
    m_listVoice.push_back(std::move(info));
}

bool CFightSceneChatPage::PlayVoice(const char* pszVoiceID, int nSeconds)
{
    if (!pszVoiceID || *pszVoiceID == '\0') {
        return false;
    }
    GameManager* pManager = GameManager::GetInstance();
    // The previous voice's record is removed before the next one starts, so at most one voice
    // counts as current.
    if (!m_strCurVoiceID.empty()) {
        pManager->DeleteVoiceRecordByUuid(m_strCurVoiceID.c_str());
    }
    const std::string path = pManager->GetVoiceRecordPathByUuid(pszVoiceID);
    if (path.empty()) {
        return false;
    }
    StopMusic(false);
    cc::PlaySpxSound(path.c_str());
    m_strCurVoiceID = pszVoiceID;
    // Below 3 seconds the entry stays for 2,000 ms: 1 gives 2,000 and 3 gives 3,000. Negative
    // lengths take the short branch too, so the cast never sees one.
    m_dwVoiceEndTime = vx::time::GetCurTime() + (nSeconds < 3 ? 2000u : static_cast<uint32_t>(nSeconds) * 1000u);
    return true;
}

void CFightSceneChatPage::RenderVoice()
{
    vx::ui::Window* pName = GetControl(1002);
    if (m_listVoice.empty()) {
        hud::SetText(pName, "");
        return;
    }
    tagVoiceInfo& head = m_listVoice.front();
    const uint32_t dwNow = vx::time::GetCurTime();
    // The id comparison comes first so that playback starts once and not on every frame. If
    // PlayVoice fails, the entry skips the drawing and is removed below.
    if (head.strVoiceID == m_strCurVoiceID || PlayVoice(head.strVoiceID.c_str(), head.nSeconds)) {
        hud::SetText(pName, head.strName.c_str());
        const RECTF portrait = hud::Rect(this, 1000);
        hud::Icon(5, 17, hud::Grow(portrait, 5.0f));
        hud::Icon(static_cast<unsigned int>(head.nHeadImageSet), static_cast<unsigned int>(head.nHeadIcon), portrait);
        const RECTF bubble = hud::Rect(this, 1001);
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        pUI->DrawIconBegin(0);
        pUI->DrawIconFlip(bubble.left, bubble.top, hud::Width(bubble), hud::Height(bubble), 0xFFFFFFFFu, 133, true,
                          false);
        // The speaker picture runs in a 900 ms cycle of three 300 ms steps; a phase of 450 ms, for
        // example, shows icon 12.
        if (dwNow - m_dwSpeakerCycle >= 900) {
            m_dwSpeakerCycle = dwNow;
        }
        const uint32_t dwPhase = dwNow - m_dwSpeakerCycle;
        const unsigned int nIcon = dwPhase < 300 ? 10 : (dwPhase < 600 ? 12 : 9);
        pUI->DrawIconFlip(bubble.right - 34.0f, (bubble.top + bubble.bottom) / 2.0f - 15.0f, 24.0f, 30.0f,
                          0xFFFFFFFFu, nIcon, true, false);
        pUI->DrawIconEnd();
        // The signed difference keeps working across a clock wrap: now 0xFFFFFF00 and end 0x100
        // give -512, so the entry stays, where a plain comparison would end it at once.
        if (static_cast<int32_t>(dwNow - m_dwVoiceEndTime) <= 0) {
            return;
        }
    }
    ResetMusic();
    // head refers to the front entry, so every use of it has to come before pop_front.
    GameManager::GetInstance()->DeleteVoiceRecordByUuid(head.strVoiceID.c_str());
    if (head.strVoiceID == m_strCurVoiceID) {
        m_strCurVoiceID.clear();
    }
    m_listVoice.pop_front();
}

void CFightSceneChatPage::RenderRecordSign()
{
    // A start time of 0 means that no recording is running.
    if (m_dwRecordStart == 0) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    if (dwNow - m_dwRecordCycle >= 1400) {
        m_dwRecordCycle = dwNow;
    }
    const uint32_t dwPhase = dwNow - m_dwRecordCycle;
    const RECTF anchor = hud::Rect(this, 2001);
    const float f = anchor.right - anchor.left + 100.0f;
    const float x = anchor.left - 50.0f + f / 2.0f - 30.0f;
    static const uint32_t kAfter[5] = {200, 400, 800, 1000, 1200};
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(1);
    for (unsigned int i = 0; i < 5; ++i) {
        // The icons add up within each 1,400 ms cycle: none before 200 ms, two at 450 ms, all five
        // from 1,200 ms until the restart.
        if (dwPhase >= kAfter[i]) {
            pUI->DrawIconRotation(x, anchor.bottom - f / 2.0f + 30.0f * static_cast<float>(i), 30.0f, f, 0xFFFFFFFFu,
                                  37 + i, 270.0f);
        }
    }
    pUI->DrawIconEnd();
}

void CFightSceneChatPage::Render()
{
    // Stands before the visibility test so that a recording waiting to be sent still goes out when
    // the page is hidden.
    if (m_sendWait.Ready()) {
        SendRecording(m_nPendingSeconds);
    }
    if (!IsVisible()) {
        return;
    }
    hud::Icon(1, 36, hud::Rect(this, 2000));
    RenderVoice();
    RenderRecordSign();
    vx::ui::Dialog::Render();
}
