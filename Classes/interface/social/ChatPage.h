#pragma once
// The town chat strip (page-table slot 22, layout "chatpage.xml"): the last
// three messages the chat room decoded, shown for ten seconds after the latest,
// a button that opens the chat room and a badge counting private messages that
// arrived while the room was closed.
//
// A message is cut to one line when it is stored, so drawing only walks whole
// pieces and allocates nothing. Main thread only.

#include <cstdint>
#include <vector>

#include "interface/social/ChatRoomPage.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class Window;
}
}  // namespace vx

class CChatPage : public vx::ui::Dialog {
public:
    // Lines shown after the latest message, in game-clock milliseconds.
    static constexpr uint32_t kShowMillis = 10000;
    static constexpr size_t kKeep = 3;

    CChatPage();
    ~CChatPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    // Builds from the layout where it stands (no centring).
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // Keeps a copy of the message cut to one line (bPlainSplit: each piece's
    // first wrapped line, as for notices); the oldest of four goes. Without a
    // main player only the time of the latest message changes.
    void AddChatContent(CChatRoomPage::tagMSGInfo msg, bool bPlainSplit);
    // Forgets every kept line and the unread count (the role logs out).
    void ClearChatContent();

    vx::ui::Window* backgroundArea = nullptr;
    vx::ui::Window* chatRoomButton = nullptr;
    vx::ui::Window* textArea = nullptr;
    vx::ui::Window* unreadBadge = nullptr;
    // Oldest first, at most kKeep.
    std::vector<CChatRoomPage::tagMSGInfo> messages;
    RECTF workRect = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t buttonPressed = -1;
    int32_t unreadPrivate = 0;
    uint32_t lastMessageTime = 0;
    int32_t trackedTouch = -1;
    uint32_t voiceFrame = 0;
    uint16_t voiceBubbleStyle[9] = {};

private:
    // Draws one kept message from y; the prefix, then its pieces.
    void RenderLine(CChatRoomPage::tagMSGInfo& msg, float y, uint32_t dwElapse);
    void RenderVoice(const CChatRoomPage::tagMsgContent& piece, float x, float y, float fFontSize);
    bool InButton(float x, float y) const;

    // Blink clock of the button while private messages wait, and the time of
    // the last voice-icon step.
    uint32_t m_dwBlinkClock = 0;
    uint32_t m_dwVoiceStep = 0;
    bool m_bVoiceStepSet = false;
};
