// Voice messages from the server (1/123): chat type 6 goes to the fight voice
// strip after its id and length are checked; other chat types are announced
// in the chat room.

#include <cstring>
#include <string>

#include "data/VoiceRecord.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/FightSceneChatPage.h"
#include "interface/social/ChatRoomPage.h"
#include "net/Command.h"
#include "net/MsgReader.h"
#include "vxConsole.h"

namespace {

constexpr size_t kVoiceIDBytes = 64;

}  // namespace

void GameManager::InitVoiceStripMsgHandleFun()
{
    m_msgHandleFun[Cmd::MSG_GC_VCHAGE_SEND] = &GameManager::HandleVchageSend;
}

bool GameManager::HandleVchageSend(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    // The fixed fields end with the length at 211 to 214, so Ok() holds only for a message of at
    // least 215 bytes. All of them are read before that single test, and no value is used until it
    // has passed.
    const uint32_t dwOccupation = reader.U32(6);
    const uint8_t byType = reader.U8(14);
    const std::string strName = reader.Text(15, 64);
    const std::string strVoiceID = reader.Text(143, kVoiceIDBytes);
    const int32_t nSeconds = reader.I32(207);
    const uint32_t dwLength = reader.U32(211);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_GC_VCHAGE_SEND: %d bytes are too short\n", nLen);
        return false;
    }
    if (byType != CFightSceneChatPage::kChatType) {
        // Other channels: a voice message entry of the chat room, fetched when tapped.
        CChatRoomPage* pRoom = m_pInterface ? m_pInterface->GetChatRoomPage() : nullptr;
        if (pRoom) {
            // The two extra fields, at 79 to 142 and 10 to 13, lie inside the 215 bytes already
            // covered by Ok(), so they need no second test.
            pRoom->OnRecieveVoice(strName.c_str(), strVoiceID.c_str(), byType, reader.Text(79, 64).c_str(), nSeconds,
                                  reader.I32(10));
        }
        return true;
    }
    // Checked only on the fight strip path, before any voice data is looked at; the refused id is
    // left out of the log line.
    if (!IsVoiceRecordID(strVoiceID.c_str())) {
        vx::console::OutputEx(12, "MSG_GC_VCHAGE_SEND: voice id refused\n");
        return false;
    }
    const size_t nAfterHeader = static_cast<size_t>(nLen) - CFightSceneChatPage::kHeaderBytes;
    // The length is the sender's claim, so it must be at least 1, within the page's maximum, and
    // no more than the bytes that follow the header. A claim of 500 with 400 bytes received is
    // refused.
    if (dwLength < 1 || dwLength > static_cast<uint32_t>(CFightSceneChatPage::kMaxVoiceBytes) ||
        dwLength > nAfterHeader) {
        vx::console::OutputEx(12, "MSG_GC_VCHAGE_SEND: data length %u refused (%d bytes received)\n", dwLength,
                              nLen);
        return false;
    }
    const unsigned char* pData = reader.Bytes(CFightSceneChatPage::kHeaderBytes, dwLength);
    CFightSceneChatPage* pPage = m_pInterface ? m_pInterface->GetFightSceneChatPage() : nullptr;
    // Missing data and a missing page both end as a failure, and nothing is queued.
    if (!pData || !pPage) {
        return false;
    }
    pPage->PushVoiceInfo(strName.c_str(), nSeconds, static_cast<int>(dwOccupation), static_cast<int>(dwLength),
                         reinterpret_cast<const char*>(pData), strVoiceID.c_str());
    return true;
}
