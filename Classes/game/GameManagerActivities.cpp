// Game activity messages: a new activity is announced with an empty record
// (274, data length 0) and fetched by sending the announce back; the answer's
// record is stored once and never replaced. The open-activity list (283)
// drops the records of activities that closed.

#include <cstring>
#include <set>

#include "game/GameManager.h"
#include "game/GameManagerMsg.h"
#include "net/ClientConnect.h"
#include "net/MsgReader.h"
#include "vxConsole.h"

namespace {

constexpr uint32_t MSG_UPDATE_GAME_ACTIVITY = 274;
constexpr uint32_t MSG_SYNC_GAME_ACTIVITY_SIGN = 283;

// The announce sent back: kind, id and a data length of 0.
constexpr size_t kActivityHeadSize = 22;
// The fixed part of a record's data; the fifth text follows it.
constexpr size_t kActivityFixedSize = 465;

// The record's fields from the fixed part of its data.
void ReadActivity(const unsigned char* pFixed, tagActivityC& act)
{
    vx::net::MsgReader data(pFixed, static_cast<int>(kActivityFixedSize));
    act.strText2 = data.Text(0, 64);
    act.strText1 = data.Text(64, 256);
    act.bFlag = static_cast<int8_t>(data.U8(320)) > 0;
    act.strText3 = data.Text(321, 64);
    act.strText4 = data.Text(385, 64);
    act.nValue1 = data.I32(449);
    act.nValue2 = data.I32(453);
    act.nValue3 = data.I32(457);
    act.nValue4 = data.I32(461);
}

}  // namespace

void GameManager::InitActivityMsgHandleFun()
{
    m_mapMsgExHandleFun[MSG_UPDATE_GAME_ACTIVITY] = &GameManager::HandleUpdateGameActivity;
    m_mapMsgExHandleFun[MSG_SYNC_GAME_ACTIVITY_SIGN] = &GameManager::SyncGameActivitySign;
}

bool GameManager::HandleUpdateGameActivity(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(10);
    const int32_t nID = reader.I32(14);
    const uint32_t dwLength = reader.U32(18);
    if (!reader.Ok()) {
        gmmsg::BadMessage("game activity", nLen);
        return true;
    }
    // A known activity keeps its first record: later records of its id are ignored.
    if (m_mapActivity.count(nID) != 0) {
        return true;
    }
    if (dwLength == 0) {
        unsigned char byAsk[kActivityHeadSize];
        std::memcpy(byAsk, pCmd, sizeof(byAsk));
        if (m_pClientConnect) {
            m_pClientConnect->SendMsg(reinterpret_cast<Cmd::t_NullCmd*>(byAsk), static_cast<int>(sizeof(byAsk)));
        }
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,subID:%u ,id:%d]\n", byAsk[0], byAsk[1],
                              MSG_UPDATE_GAME_ACTIVITY, nID);
        return true;
    }
    if (dwLength < kActivityFixedSize) {
        return true;
    }
    // The data length must lie inside the message.
    const unsigned char* pData = reader.Bytes(kActivityHeadSize, dwLength);
    if (!pData) {
        gmmsg::BadMessage("game activity", nLen);
        return true;
    }
    unsigned char byFixed[kActivityFixedSize];
    std::memcpy(byFixed, pData, sizeof(byFixed));
    tagActivityC act;
    ReadActivity(byFixed, act);
    act.nKind = nKind;
    act.nActivityID = nID;
    act.strText5 = reader.Text(kActivityHeadSize + kActivityFixedSize, dwLength - kActivityFixedSize);
    m_mapActivity.emplace(nID, std::move(act));
    return true;
}

bool GameManager::SyncGameActivitySign(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(10);
    if (!reader.RecordsFit(14, dwCount, 4)) {
        gmmsg::BadMessage("open activities", nLen);
        return true;
    }
    std::set<int32_t> setOpen;
    for (uint32_t i = 0; i < dwCount; ++i) {
        setOpen.insert(reader.I32(14 + static_cast<size_t>(i) * 4));
    }
    for (int32_t nID : m_setOpenActivity) {
        if (setOpen.count(nID) == 0) {
            m_mapActivity.erase(nID);
        }
    }
    m_setOpenActivity.swap(setOpen);
    return true;
}
