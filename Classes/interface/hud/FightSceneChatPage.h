#pragma once
// Page of page-table slot 144 (layout "fightscenechatpage.xml"): the
// push-to-talk strip of shared fights. Holding the talk button records a
// voice message; releasing it on the button sends the recording (1/123, chat
// type 6) once the encoder has finished, waiting at most 2,000 ms across
// frames. Received voice messages are saved, played, queued and shown one
// after another for max(2 s, their length), then deleted with their files.

#include <cstdint>
#include <list>
#include <string>

#include "data/VoiceRecord.h"
#include "vxUI/vxDialog.h"

class CFightSceneChatPage : public vx::ui::Dialog {
public:
    struct tagVoiceInfo {
        std::string strName;
        std::string strVoiceID;
        int32_t nSeconds = 0;
        int32_t nHeadImageSet = 0;
        int32_t nHeadIcon = 0;
        bool bFlag = false;
    };

    // Largest recording sent; 215 header bytes make a 59,999-byte message.
    static constexpr int kMaxVoiceBytes = 59784;
    static constexpr int kHeaderBytes = 215;
    static constexpr uint8_t kChatType = 6;
    // The longest wait for the encoder after the button is released.

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shows the page and resets it.
    void Open() override;
    // Resets the page; it stays shown.
    void Close() override;

    // A received voice message: saved under its id, played and queued.
    void PushVoiceInfo(const char* pszName, int nSeconds, int nOccupation, int nLength, const char* pData,
                       const char* pszVoiceID);
    // Music (and, unless keepEffects, sound effects) silent and paused.
    static void StopMusic(bool bKeepEffects);
    // Music and effects back as the user's settings say.
    static void ResetMusic();
    bool PlayVoice(const char* pszVoiceID, int nSeconds);
    // Stops recording and, for a press above 1,000 ms with a main player,
    // starts waiting for the encoder; the message goes on a later frame.
    void SendVoiceMsg();
    void RenderVoice();
    void RenderRecordSign();
    // Reads the recorder's file and sends it; a file that is missing, empty
    // or above the limit sends nothing (console line).
    void SendRecording(int nSeconds);

    std::list<tagVoiceInfo> m_listVoice;
    std::string m_strCurVoiceID;
    uint32_t m_dwVoiceEndTime = 0;
    int m_nRecordTouchID = -1;
    uint32_t m_dwRecordStart = 0;
    // A finished press waiting for the encoder: its seconds and the wall-clock start of the wait.
    VoiceSendWait m_sendWait;
    int m_nPendingSeconds = 0;
    uint32_t m_dwSpeakerCycle = 0;
    uint32_t m_dwRecordCycle = 0;

private:
    void Reset();
    // The pending message, once the encoder finished or the wait ran out.
};
