// Town HUD messages: the line list (1/249) for the line page, and the friend
// request (1/31) and ladder defeat ((1,247)/298) queued on the town info bar
// (team invitations come through GameManagerTeam.cpp).

#include "game/GameManager.h"
#include "cocoa/CCTime.h"
#include "interface/hud/GamePointLinePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/SimpleInfoPage.h"
#include "net/Command.h"
#include "net/MsgReader.h"
#include "scene/Player.h"
#include "vxConsole.h"

namespace {

constexpr uint8_t MSG_CG_ADDFRIEND = 31;
constexpr uint8_t MSG_CG_LINE_MSG = 249;
constexpr uint32_t MSG_ON_BE_FIGHT_IN_LADDER = 298;

// Passes a missing page table on as null, so the handlers below test only the bar and cover both
// cases.
CSimpleInfoPage* InfoBar(CInterface* pTable)
{
    return pTable ? pTable->GetSimpleInfoPage() : nullptr;
}

}  // namespace

void GameManager::InitTownHudMsgHandleFun()
{
    m_msgHandleFun[MSG_CG_LINE_MSG] = &GameManager::HandleToObtainLine;
    m_msgHandleFun[MSG_CG_ADDFRIEND] = &GameManager::HandleAddFriend;
    // 298 does not fit in a uint8_t like the two ids above, so this handler is keyed in the
    // extended map.
    m_mapMsgExHandleFun[MSG_ON_BE_FIGHT_IN_LADDER] = &GameManager::HandleOnBeFightInLadder;
}

bool GameManager::HandleToObtainLine(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_LINE_MSG\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwSwitched = reader.U32(6);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CG_LINE_MSG: %d bytes are too short\n", nLen);
        return false;
    }
    // A nonzero value at byte 6 reports a line switch. The new id is taken from the locally stored
    // "lineid", not from the message, and the line list stays as it was.
    if (dwSwitched != 0) {
        if (m_pMainPlayer) {
            m_pMainPlayer->SetLineId(getIntegerForKey("lineid"));
        }
        TNoastL(11429, 0x00CCFF);
        return true;
    }
    // The product is widened to 64 bits because 0x20000000 entries times 8 would wrap to 0 in 32
    // bits. nLen is compared with 14 first, since a negative difference would become a huge
    // unsigned limit. A 30-byte message leaves 16 bytes and so admits at most 2 entries.
    const uint32_t dwCount = reader.U32(10);
    // Every entry of 8 bytes must lie inside the message.
    if (!reader.Ok() || nLen < 14 || static_cast<uint64_t>(dwCount) * 8u > static_cast<uint64_t>(nLen - 14)) {
        vx::console::OutputEx(12, "MSG_CG_LINE_MSG: %u lines do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    CGamePointLinePage* pPage = m_pInterface ? m_pInterface->GetGamePointLinePage() : nullptr;
    if (!pPage) {
        return false;
    }
    pPage->LineInfoClear();
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t nAt = 14 + static_cast<size_t>(i) * 8;
        // A second value of 1 passes true for the line, a value of 2 passes false.
        pPage->SetLineInfo(reader.I32(nAt), reader.I32(nAt + 4) < 2);
    }
    pPage->Open(true);
    return true;
}

bool GameManager::HandleAddFriend(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_ADDFRIEND\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nOccupation = reader.I32(74);
    CSimpleInfoPage* pBar = InfoBar(m_pInterface);
    if (!reader.Ok() || !pBar) {
        return false;
    }
    pBar->addfriendtishi(reinterpret_cast<char*>(pCmd), nLen, nOccupation);
    return true;
}

bool GameManager::HandleOnBeFightInLadder(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_ON_BE_FIGHT_IN_LADDER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The value is dropped; the read makes Ok() cover bytes 22 to 25, so a message under 26 bytes
    // is refused below.
    reader.I32(22);
    CSimpleInfoPage* pBar = InfoBar(m_pInterface);
    if (!reader.Ok() || !pBar) {
        return false;
    }
    pBar->addladderfightfailtishi(reinterpret_cast<char*>(pCmd), nLen, 0);
    return true;
}
