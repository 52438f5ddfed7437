// The mining page's messages: the start (mine and remaining time) and the
// reward lines, read through the bounded reader.

#include "interface/dungeons/MiningPage1.h"

#include "net/MsgReader.h"
#include "vxConsole.h"

bool CMiningPage1::Open(const void* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwMineID = reader.U32(6);
    const uint32_t dwRemain = reader.U32(10);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "CMiningPage1::Open: %d bytes are too short\n", nLen);
        return false;
    }
    m_dwMineID = dwMineID;
    m_dwRemainSeconds = dwRemain;
    m_listReward.clear();
    vx::ui::Dialog::Open();
    return true;
}

bool CMiningPage1::AddRewardInfo(const void* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwRemain = reader.U32(6);
    const uint32_t dwKind = reader.U32(10);
    const int32_t nAmount = reader.I32(14);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "CMiningPage1::AddRewardInfo: %d bytes are too short\n", nLen);
        return false;
    }
    m_dwRemainSeconds = dwRemain;
    if (nAmount > 0) {
        m_listReward.push_back(REWARDLINE{dwKind, nAmount});
        while (m_listReward.size() > kMaxLines) {
            m_listReward.pop_front();
        }
    }
    return true;
}
