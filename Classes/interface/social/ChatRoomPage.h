#pragma once
// The chat room (page-table slot 31, layout "chatroompage.xml"): six tabs over
// the message lists, an input line with a channel chooser, send, emoticon and
// hold-to-talk buttons, and a scrolling message view with taps on names,
// voice bubbles and join links.
//
// Messages are laid out into runs once, when they arrive (decodechatcontent,
// decodesysteaminfo, CreateBaInvitationMsg, OnRecieveVoice), so drawing only
// walks the runs. Lists are capped; a voice file is deleted when the last list
// holding its message lets it go. Everything runs on the main thread, whether
// the page is shown or not.
//
// Sections of ChatRoomPage.cpp: messages and layout; page and input; view and
// taps; scrolling; voice.

#include <cstdint>
#include <string>
#include <vector>

#include "data/VoiceRecord.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CChatRoomPage : public vx::ui::Dialog {
public:
    // One laid-out piece of a message.
    struct tagMsgContent {
        int32_t nType = 0;  // 0 text line, 1 emoticon, 4 voice, 5 team-line piece, 6 invitation piece
        std::string strText;
        // An emoticon's animation; the town strip sets its id to -1 when it shows "..." instead.
        vx::ui::Manager::tagSequecenAnim faceAnim;
        int32_t nValue1 = -1;
        int32_t nValue2 = 0;
        int32_t nValue3 = 0;
        std::string strVoiceID;
        int32_t nVoiceSeconds = 0;
        uint32_t dwColor = 0xffffffffu;
        int32_t nTeamID = 0;        // kind 5: team to join; 0 or less is no link
        int32_t nBaWangValue1 = 0;  // kind 6: sent back when tapped; 0 or less is no link
        int32_t nBaWangValue2 = 0;
        float fX = 0.0f;  // kinds 5 and 6: left edge; 20.9 or less starts a line
    };
    // One message.
    struct tagMSGInfo {
        int32_t nChannel = 1;
        std::string strName;
        int32_t nVipLevel = -1;
        std::string strToName;
        std::vector<tagMsgContent> vContent;
        uint8_t byFlag = 0;
        // Measured once, when the line is added: the channel tag's width and
        // where the text starts. The name part measured depends on whether the
        // sender was the main player then (nMeasuredMine 0 or 1; -1 not measured).
        float fTagWidth = 0.0f;
        float fPrefix = 0.0f;
        int8_t nMeasuredMine = -1;
    };
    typedef std::vector<tagMSGInfo> MsgList;

    static constexpr size_t kAllCap = 300;
    static constexpr size_t kTabCap = 50;
    // Largest recording sent; 215 header bytes make a 59,999-byte message.
    static constexpr int kMaxVoiceBytes = 59784;
    // Longest private partner name the chat line's 32-byte field holds.
    static constexpr size_t kMaxNameBytes = 31;

    CChatRoomPage();
    ~CChatRoomPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // ---- Messages ----
    // A chat line or announcement: the text is its first nLength bytes (up to a
    // zero), names at most 32 bytes. Channels outside 0..4 are ignored.
    void decodechatcontent(char* pszName, char* pszToName, int nChannel, char* pszText, int nLength, int nVipLevel,
                           bool bPlainSplit);
    // The "team opened" line with its join link; nothing without the scene's configuration.
    void decodesysteaminfo(const char* pszLeader, int nTeamID, int nSceneID, int nLevel);
    // A five-against-one invitation line with its join link (all tab only).
    void CreateBaInvitationMsg(int nValue1, const char* pszInviter, int nValue2);
    // A voice message entry; it plays when its bubble is tapped.
    void OnRecieveVoice(const char* pszName, const char* pszVoiceID, unsigned char byChannel, const char* pszToName,
                        int nSeconds, int nVipLevel);
    // Empties every list (deleting no voice file) and the recording flags.
    void ClearMsg();
    // Largest scroll offset of the current tab.
    float GetMaxPos();
    // Where a message's text starts: after its tag, VIP icon and name part.
    float PrefixWidth(const tagMSGInfo& msg);
    // Width the lines of the content area may take.
    float AvailableWidth();
    // The voice bubble of a recording of nSeconds on the line at y, from x0:
    // drawn there and tapped there.
    static RECTF BubbleRect(int nSeconds, float x0, float y, float fFontSize);

    // ---- Page ----
    void TurnToWorldChatPage();
    void TurnToPriChatPage();
    void TurnToUnionChatPage();
    void TurnToTeamChatPage();
    void TurnToGongGaoChatPage();
    void TurnToALLChatPage();
    bool IsCanSendMsg();
    void InsertPrivateChatName(std::string strName);
    void InsertFaceAnim(unsigned int nFace);
    void ActivityEditMsgConrol(bool bRaise);

    // ---- Voice ----
    void SetMicControlShow(bool bShow);
    // Ends a recording and sends it (once the encoder finished, waiting at most
    // 2,000 ms across frames).
    void SendVoiceMsg();
    void PlayVoiceData(const char* pszVoiceID, unsigned int nSeconds);
    void OnGetVoiceData(const char* pszVoiceID, int nLength, const char* pData);
    void RenderRecordSign();

    // The six lists, oldest first.
    MsgList m_vAllMsg;
    MsgList m_vPrivateMsg;
    MsgList m_vUnionMsg;
    MsgList m_vTeamMsg;
    MsgList m_vWorldMsg;
    MsgList m_vAnnounceMsg;

    unsigned int m_hBackLeft = 0;
    unsigned int m_hBackRight = 0;
    bool m_bRecording = false;
    bool m_bCancelSign = false;
    int32_t m_nRecordStart = 0;
    std::string m_strPlayingVoiceID;
    int32_t m_nPlayStart = 0;
    int32_t m_nPlayEnd = 0;
    int32_t m_nRequestSeconds = 0;
    int32_t m_nSpeakerFrame = 0;
    bool m_bAutoScroll = true;
    int32_t m_nSendChannel = 1;
    int32_t m_nTab = 1;
    std::string m_strPrivatePrefix;
    float m_fFlingDir = 0.0f;
    uint32_t m_dwTouchDownTime = 0;
    uint32_t m_dwTouchUpTime = 0;
    float m_fSwipeStartY = 0.0f;
    int32_t m_nFlingSpeed = 0;
    POINTF m_ptTouchDown = {-1.0f, -1.0f};
    POINTF m_ptTouchUp = {-1.0f, -1.0f};
    float m_fOffset = 0.0f;
    uint16_t m_wSignPieces[9] = {};
    uint16_t m_wBubblePieces[9] = {};
    uint16_t m_wFramePieces[9] = {};
    // The dark panel the lines are read on.
    uint16_t m_wPanelPieces[9] = {};

    // A finished recording waiting for the encoder: its seconds, channel,
    // receiver and the wall-clock start of the wait.
    VoiceSendWait m_sendWait;
    int32_t m_nPendingSeconds = 0;
    int32_t m_nPendingChannel = 0;
    std::string m_strPendingReceiver;
    uint32_t m_dwSpeakerTimer = 0;
    uint32_t m_dwSignTimer = 0;
    bool m_bSignTimerOn = false;

private:
    // Appends to a list after trimming it below its cap; evicted voice files
    // go when no other list holds their message.
    void PushCapped(MsgList& list, size_t nCap, tagMSGInfo& msg);
    // Keeps the line's tag width and text start (measured again only when the
    // sender's being the main player changed since).
    void MeasureLine(tagMSGInfo& msg);
    void TrimBelow(MsgList& list, size_t nCap);
    bool VoiceHeld(const std::string& strVoiceID) const;
    void ScrollUpdate();
    void SetScrollMax();
    MsgList& TabList();
    vx::ui::TypeFont* Font();
    float LinePitch();
    // Team and invitation pieces broken into lines from x = fStart.
    void BreakLinkRuns(tagMSGInfo& msg, const std::vector<tagMsgContent>& pieces, float fStart);
    void ResetView();
    bool SendChatLine();
    void AutoMove();
    // Draws the current tab's messages and tests a pending tap against them.
    void RenderView();
    void RenderBubble(const tagMsgContent& run, float x0, float y, uint32_t dwNow);
    // One line of a text run: emoticon codes drawn as their faces (animated on
    // the game clock dwNow), colour codes applied when bColourCodes (notices),
    // else shown as they stand.
    void RenderLineText(vx::ui::TypeFont* pFont, float x, float y, const char* pszText, uint32_t dwColor,
                        bool bColourCodes, uint32_t dwNow);
    void CancelRecording();
    void SendRecording();
    bool InControl(unsigned int nID, float x, float y);

    vx::ui::TypeFont* m_pFont = nullptr;
    bool m_bTouchMovedFar = false;
    bool m_bCentreOnRelease = false;
};

// The bawang join request (extended 247, sub-id 281) with the invitation's two values.
void EnterBaWang(int nValue1, int nValue2);
// The join-team request (1/81); closes the chat room when it is shown.
void ChatRoomPageQuickInTeam(int nTeamID);

// Copies the text (cut at a character boundary to nBufferSize - 1 bytes, at
// most 2,048) into the chat room of the page table as a channel-3 system line.
void CopyNoticeToChatRoom(const std::string& strText, size_t nBufferSize);
