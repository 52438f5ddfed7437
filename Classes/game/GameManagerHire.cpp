// Hire messages: the hired mercenary put into the scene, the hireable
// players and the player's own hire-out status (zlib streams of role JSON),
// star players, the hire market and history, revive, dismissal, price,
// income and the star-player challenge. Every count and record is checked
// through vx::net::MsgReader, compressed blocks go through the capped
// inflater, and stream loops end when the stream is spent.

#include "game/GameManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MercenaryListPage.h"
#include "interface/generals/MercenaryPage1.h"
#include "interface/generals/MercenaryPage2.h"
#include "interface/hud/MercenaryNameBarPage.h"
#include "net/MsgReader.h"
#include "net/zBytesStream.h"
#include "scene/OfflinePlayer.h"
#include "scene/Scene.h"
#include "vxConsole.h"

namespace {

constexpr uint8_t MSG_GC_GETOFFLINEPLAYER_DATA = 98;
constexpr uint8_t MSG_GC_HIREDPLAYERLIST = 100;
constexpr uint8_t MSG_GC_HIREDPLAYERLIST_EX = 104;
constexpr uint8_t MSG_GC_HIREDPLAYERRECORD = 105;
constexpr uint8_t MSG_GC_OPENFIGHTWITHSTARPLAYERLIST = 106;
constexpr uint8_t MSG_GC_OPENHIREDPLAYERHISTORY = 107;
constexpr uint8_t MSG_GC_RELIVEHIREDPLAYER = 108;
constexpr uint8_t MSG_GC_FIREHIREDPLAYER = 109;
constexpr uint8_t MSG_GC_OPENFULLHIREDPLAYRLIST = 110;
constexpr uint8_t MSG_GC_MODIFYPLAYERPRICE = 111;
constexpr uint8_t MSG_GC_HIRESELECTEDPLAYER = 112;
constexpr uint8_t MSG_GC_PCKBEHIREDBENEFIT = 113;
constexpr uint8_t MSG_GC_FIGHTWITHSTARTPLAYER = 114;
constexpr uint8_t MSG_GC_REMOVEFIGHTSTARPLAYERCOOLDOWN = 116;
constexpr uint8_t MSG_GC_REHIRESAMEPLAYER = 118;

constexpr float kMercenarySpeed = 4.8f;
constexpr int kHiredSlots = 2;
constexpr int kStarSceneID = 1110;
// A market or star-player entry (1/106: 86 bytes, 1/110: one more).
constexpr size_t kStarFirst = 18;
constexpr size_t kStarRecord = 86;
constexpr size_t kMarketFirst = 10;
constexpr size_t kMarketRecord = 87;
constexpr size_t kHistoryFirst = 10;
constexpr size_t kHistoryRecord = 77;

// The inflated text of the last block (kept warm between messages).
std::string& InflatedText()
{
    static std::string s_text;
    return s_text;
}

// A stream over the inflated text; false when it cannot hold it.
bool FillStream(zBytesStream& stream, const std::string& text)
{
    return stream.zReAlloc(static_cast<uint32_t>(text.size())) &&
           stream.Write(text.data(), static_cast<uint32_t>(text.size()));
}

zBytesStream& HireStream()
{
    static zBytesStream s_stream;
    return s_stream;
}

bool StreamSpent(const zBytesStream& stream) { return stream.readPos >= stream.writePos; }

// One byte of the stream; 0 (cursor kept) when none is left.
uint8_t StreamByte(zBytesStream& stream)
{
    return StreamSpent(stream) ? 0 : stream.buffer[stream.readPos++];
}

// A new offline player decoded from the role JSON; null (logged) when it does not decode.
COfflinePlayer* DecodeOfflinePlayer(const std::string& strJson, const char* pszMsg)
{
    COfflinePlayer* pPlayer = new COfflinePlayer();
    if (pPlayer->json_decode(strJson) == 1) {
        return pPlayer;
    }
    vx::console::OutputEx(12, "%s: a role does not decode\n", pszMsg);
    delete pPlayer;
    return nullptr;
}

// The entry of a market or star-player record at nAt.
struct MarketEntry {
    uint32_t dwRoleID;
    std::string strName;
    int nOccupation;
    uint32_t dwValue1;
    int32_t nValue2;
    int32_t nValue3;
    int nFlag;
    int32_t nLast;
};

MarketEntry ReadMarketEntry(vx::net::MsgReader& reader, size_t nAt)
{
    MarketEntry e;
    e.strName = reader.Text(nAt, 64);
    e.dwRoleID = reader.U32(nAt + 64);
    e.nOccupation = static_cast<int8_t>(reader.U8(nAt + 68));
    e.dwValue1 = reader.U32(nAt + 69);
    e.nValue2 = reader.I32(nAt + 73);
    e.nValue3 = reader.I32(nAt + 77);
    e.nFlag = static_cast<int8_t>(reader.U8(nAt + 81));
    e.nLast = reader.I32(nAt + 82);
    return e;
}

}  // namespace

void GameManager::InitHireMsgHandleFun()
{
    m_msgHandleFun[MSG_GC_GETOFFLINEPLAYER_DATA] = &GameManager::HandleGetOffLinePlayerData;
    m_msgHandleFun[MSG_GC_HIREDPLAYERLIST] = &GameManager::HandleHiredPlayerList;
    m_msgHandleFun[MSG_GC_HIREDPLAYERLIST_EX] = &GameManager::HandleHiredPlayerListEx;
    m_msgHandleFun[MSG_GC_HIREDPLAYERRECORD] = &GameManager::HandleHiredPlayerRecord;
    m_msgHandleFun[MSG_GC_OPENFIGHTWITHSTARPLAYERLIST] = &GameManager::HandleOpenFightWithStarPlayerList;
    m_msgHandleFun[MSG_GC_OPENHIREDPLAYERHISTORY] = &GameManager::HandleOpenHiredPlayerHistory;
    m_msgHandleFun[MSG_GC_RELIVEHIREDPLAYER] = &GameManager::HandleReliveHiredPlayer;
    m_msgHandleFun[MSG_GC_FIREHIREDPLAYER] = &GameManager::HandleFireHiredPLayer;
    m_msgHandleFun[MSG_GC_OPENFULLHIREDPLAYRLIST] = &GameManager::HandleOpenFullHiredPlayerList;
    m_msgHandleFun[MSG_GC_MODIFYPLAYERPRICE] = &GameManager::HandleModifyPlayerPrice;
    m_msgHandleFun[MSG_GC_HIRESELECTEDPLAYER] = &GameManager::HandleHireSelectedPlayer;
    m_msgHandleFun[MSG_GC_PCKBEHIREDBENEFIT] = &GameManager::HandlePckbeHiredBenefit;
    m_msgHandleFun[MSG_GC_FIGHTWITHSTARTPLAYER] = &GameManager::HandleFightWithStarPlayer;
    m_msgHandleFun[MSG_GC_REMOVEFIGHTSTARPLAYERCOOLDOWN] = &GameManager::HandleReMoveFightStarPlayerCoolDown;
    m_msgHandleFun[MSG_GC_REHIRESAMEPLAYER] = &GameManager::HandleReHireSamePlayer;
}

bool GameManager::HandleGetOffLinePlayerData(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint8_t byMode = reader.U8(6);
    const bool bDead = reader.U8(7) != 0;
    const bool bTimeOut = reader.U8(8) != 0;
    const uint32_t dwRelivePrice = reader.U32(9);
    const uint32_t dwReHirePrice = reader.U32(13);
    const bool bStar = reader.U8(17) != 0;
    const uint8_t byHitDownAll = reader.U8(18);
    const uint32_t dwZipLen = reader.U32(19);
    const unsigned char* pZip = reader.Ok() ? reader.Bytes(23, dwZipLen) : nullptr;
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_GC_GETOFFLINEPLAYER_DATA: %d bytes do not hold the mercenary\n", nLen);
        return false;
    }
    if (!m_pMainPlayer) {
        return true;
    }
    std::string& text = InflatedText();
    if (!InflateBlock(pZip, dwZipLen, text)) {
        vx::console::OutputEx(12, "MSG_GC_GETOFFLINEPLAYER_DATA: the mercenary does not inflate\n");
        return false;
    }
    COfflinePlayer* pHired = DecodeOfflinePlayer(text, "MSG_GC_GETOFFLINEPLAYER_DATA");
    if (!pHired) {
        return false;
    }
    pHired->SetFinalXSpeed(kMercenarySpeed);
    const kmVec2 pos = m_pMainPlayer->GetArroundPos(1.0f, 1.0f, false);
    pHired->SetPosXY(pos.x, pos.y);
    pHired->SetIsDie(bDead);
    pHired->SetIsTimeOut(bTimeOut);
    pHired->SetIsStarPalyer(bStar);
    pHired->SetReLivePrice(dwRelivePrice);
    pHired->SetReHirePrice(dwReHirePrice);
    pHired->UpdatePlayerFinalProperty();
    pHired->SetMaxHP(pHired->GetFinalHP());
    pHired->SetMaxMP(pHired->GetPlayerFinalProperty().mp);
    pHired->SetHP(pHired->GetMaxHP());
    pHired->SetMP(pHired->GetMaxMP());
    pHired->SaveVarInt("TMP_HITDOWNALL", byHitDownAll);
    m_pMainPlayer->m_dwHiredMercenaryID = pHired->GetID();

    const bool bAway = bDead || bTimeOut;
    CMercenaryNameBarPage* pBar = m_pInterface ? m_pInterface->GetMercenaryNameBarPage() : nullptr;
    auto showPortrait = [&] {
        if (pBar) {
            pBar->SetMercenaryId(pHired->GetID(), pHired->GetOcupation(), bDead, bTimeOut, bStar, dwRelivePrice,
                                 dwReHirePrice);
        }
    };
    if (byMode == 1 && !bAway && m_pCurScene) {
        vx::console::OutputEx(10, "成功加佣兵进场景RecMsg MSG_GC_GETOFFLINEPLAYER_DATA\n");
        m_pCurScene->AddObject(pHired);
        pHired->PreLoadAllSkill();
        const kmVec2 again = m_pMainPlayer->GetArroundPos(1.0f, 1.0f, false);
        pHired->SetPosXY(again.x, again.y);
        pHired->StartAI();
        showPortrait();
        return true;
    }
    if (byMode != 1 && bAway) {
        showPortrait();
    }
    delete pHired;
    return true;
}

bool GameManager::HandleHiredPlayerList(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    vx::console::OutputEx(10, "MSG_GC_HIREDPLAYERLIST\n");
    return true;
}

bool GameManager::HandleHiredPlayerListEx(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_HIREDPLAYERLIST_EX\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nCount = reader.I32(6);
    const uint32_t dwZipLen = reader.U32(10);
    const unsigned char* pZip = reader.Ok() ? reader.Bytes(14, dwZipLen) : nullptr;
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_GC_HIREDPLAYERLIST_EX: %d bytes do not hold the list\n", nLen);
        return false;
    }
    zBytesStream& stream = HireStream();
    if (!InflateBlock(pZip, dwZipLen, InflatedText()) || !FillStream(stream, InflatedText())) {
        vx::console::OutputEx(12, "MSG_GC_HIREDPLAYERLIST_EX: the list does not inflate\n");
        return false;
    }
    CMercenaryListPage* pPage = m_pInterface ? m_pInterface->GetMercenaryListPage() : nullptr;
    if (!pPage) {
        return true;
    }
    pPage->ClearMercenaryList();
    // A count past the stream ends with it; an entry cut short reads zeros and an empty role.
    for (int32_t i = 0; i < nCount && !StreamSpent(stream); ++i) {
        const uint32_t dwValue1 = stream.GetInt();
        const uint32_t dwValue2 = stream.GetInt();
        const int32_t nPower = static_cast<int32_t>(stream.GetInt());
        COfflinePlayer* pPlayer = DecodeOfflinePlayer(stream.GetString(), "MSG_GC_HIREDPLAYERLIST_EX");
        if (pPlayer) {
            pPlayer->SaveVarInt("PLAYER_POWER", nPower);
            pPage->AddOneMercenary(static_cast<int32_t>(dwValue2), static_cast<int32_t>(dwValue1), pPlayer);
        }
    }
    pPage->ShowList();
    return true;
}

bool GameManager::HandleHiredPlayerRecord(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_HIREDPLAYERRECORD\n");
    vx::net::MsgReader reader(pCmd, nLen);
    CMercenaryPage1::PLAYERDATA data;
    data.priceFlag = reader.U8(22);
    data.editFlag = reader.U8(28);
    data.starFlag = reader.U8(27);
    data.rank = reader.U32(6);
    data.count = reader.U32(10);
    const uint32_t dwUsed = reader.U32(37);
    data.limit = reader.U32(41);
    data.used = std::min(dwUsed, data.limit);
    data.price = reader.U32(23);
    data.goldIncome = reader.U32(18);
    data.moneyIncome = reader.U32(14);
    const int32_t nElapsed = reader.I32(29);
    const int32_t nCount = reader.I32(33);
    const uint32_t dwZipLen = reader.U32(45);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_GC_HIREDPLAYERRECORD: %d bytes do not hold the status\n", nLen);
        return false;
    }
    CMercenaryPage1* pPage = m_pInterface ? m_pInterface->GetMercenaryPage1() : nullptr;
    if (!pPage) {
        return true;
    }
    pPage->Data(data);
    const unsigned char* pZip = reader.Bytes(49, dwZipLen);
    zBytesStream& stream = HireStream();
    if (!pZip || !InflateBlock(pZip, dwZipLen, InflatedText()) || !FillStream(stream, InflatedText())) {
        vx::console::OutputEx(12, "MSG_GC_HIREDPLAYERRECORD: the mercenaries do not inflate\n");
        return false;
    }
    for (int32_t i = 0; i < nCount && !StreamSpent(stream); ++i) {
        if (i >= kHiredSlots) {
            return true;
        }
        const uint32_t dwValue1 = stream.GetInt();
        StreamByte(stream);
        const uint8_t byKind = StreamByte(stream);
        const uint32_t dwValue2 = stream.GetInt();
        const uint32_t dwValue3 = stream.GetInt();
        const int64_t nLeft = static_cast<int64_t>(static_cast<int32_t>(stream.GetInt())) - nElapsed;
        const int32_t nRemain = nLeft < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(nLeft, INT32_MAX));
        COfflinePlayer* pPlayer = DecodeOfflinePlayer(stream.GetString(), "MSG_GC_HIREDPLAYERRECORD");
        if (pPlayer) {
            pPage->DataRead(i, static_cast<int>(dwValue1), dwValue2, dwValue3, static_cast<char>(byKind), nRemain,
                            pPlayer);
        }
    }
    return true;
}

bool GameManager::HandleOpenFightWithStarPlayerList(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_OPENFIGHTWITHSTARPLAYERLIST\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwServerTime = reader.U32(6);
    const uint32_t dwLastFight = reader.U32(10);
    const uint32_t dwCount = reader.U32(14);
    if (!reader.RecordsFit(kStarFirst, dwCount, kStarRecord)) {
        vx::console::OutputEx(12, "MSG_GC_OPENFIGHTWITHSTARPLAYERLIST: %u players do not fit %d bytes\n", dwCount,
                              nLen);
        return false;
    }
    FreshServiceTime(dwServerTime);
    CMercenaryPage2* pPage = m_pInterface ? m_pInterface->GetMercenaryPage2() : nullptr;
    if (!pPage) {
        return true;
    }
    pPage->SetLastFightTime(dwLastFight);
    pPage->ClearMingXingMercenary();
    for (uint32_t i = 0; i < dwCount; ++i) {
        const MarketEntry e = ReadMarketEntry(reader, kStarFirst + kStarRecord * i);
        pPage->AddOneMingXingMercenary(e.dwRoleID, e.strName.c_str(), static_cast<char>(e.nOccupation), e.dwValue1,
                                       e.nValue2, e.nValue3, static_cast<char>(e.nFlag), e.nLast);
    }
    pPage->FreshMingXingMercenary();
    return true;
}

bool GameManager::HandleOpenHiredPlayerHistory(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_OPENHIREDPLAYERHISTORY\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(6);
    if (!reader.RecordsFit(kHistoryFirst, dwCount, kHistoryRecord)) {
        vx::console::OutputEx(12, "MSG_GC_OPENHIREDPLAYERHISTORY: %u records do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    CMercenaryPage1* pPage = m_pInterface ? m_pInterface->GetMercenaryPage1() : nullptr;
    if (!pPage) {
        return true;
    }
    std::vector<CMercenaryPage1::HIRERECORD> records;
    records.reserve(dwCount);
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t nAt = kHistoryFirst + kHistoryRecord * i;
        CMercenaryPage1::HIRERECORD r;
        r.name = reader.Text(nAt, 72);
        r.kind = reader.U8(nAt + 72);
        r.value = reader.U32(nAt + 73);
        records.push_back(r);
    }
    pPage->ReadHireRecord(records);
    return true;
}

bool GameManager::HandleReliveHiredPlayer(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_RELIVEHIREDPLAYER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(6);
    CMercenaryPage1* pPage = m_pInterface ? m_pInterface->GetMercenaryPage1() : nullptr;
    if (!reader.Ok() || !pPage) {
        return false;
    }
    pPage->MercenaryRevive(dwID, true, 0, 0);
    return true;
}

bool GameManager::HandleFireHiredPLayer(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_FIREHIREDPLAYER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(6);
    CMercenaryPage1* pPage = m_pInterface ? m_pInterface->GetMercenaryPage1() : nullptr;
    if (!reader.Ok() || !pPage) {
        return false;
    }
    pPage->HireRemove(dwID);
    return true;
}

bool GameManager::HandleOpenFullHiredPlayerList(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_OPENFULLHIREDPLAYRLIST\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(6);
    if (!reader.RecordsFit(kMarketFirst, dwCount, kMarketRecord)) {
        vx::console::OutputEx(12, "MSG_GC_OPENFULLHIREDPLAYRLIST: %u players do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    CMercenaryPage2* pPage = m_pInterface ? m_pInterface->GetMercenaryPage2() : nullptr;
    if (!pPage) {
        return true;
    }
    pPage->ClearMercenary();
    for (uint32_t i = 0; i < dwCount; ++i) {
        const MarketEntry e = ReadMarketEntry(reader, kMarketFirst + kMarketRecord * i);
        pPage->AddOneMercenary(e.dwRoleID, e.strName.c_str(), static_cast<char>(e.nOccupation), e.dwValue1,
                               e.nValue2, e.nValue3, static_cast<char>(e.nFlag), e.nLast);
    }
    pPage->FreshMercenaryList();
    return true;
}

bool GameManager::HandleModifyPlayerPrice(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_MODIFYPLAYERPRICE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwPrice = reader.U32(6);
    CMercenaryPage1* pPage = m_pInterface ? m_pInterface->GetMercenaryPage1() : nullptr;
    if (!reader.Ok() || !pPage) {
        return false;
    }
    pPage->SetStatus(dwPrice);
    return true;
}

bool GameManager::HandleHireSelectedPlayer(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    vx::console::OutputEx(10, "MSG_GC_HIRESELECTEDPLAYER\n");
    return true;
}

bool GameManager::HandlePckbeHiredBenefit(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_PCKBEHIREDBENEFIT\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCollected = reader.U32(6);
    const uint32_t dwTotal = reader.U32(10);
    CMercenaryPage1* pPage = m_pInterface ? m_pInterface->GetMercenaryPage1() : nullptr;
    if (!reader.Ok() || !pPage) {
        return false;
    }
    pPage->GetIncome(dwCollected, dwTotal);
    return true;
}

bool GameManager::HandleFightWithStarPlayer(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_FIGHTWITHSTARTPLAYER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwZipLen = reader.U32(10);
    const unsigned char* pZip = reader.Ok() ? reader.Bytes(14, dwZipLen) : nullptr;
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_GC_FIGHTWITHSTARTPLAYER: %d bytes do not hold the opponent\n", nLen);
        return false;
    }
    if (!InflateBlock(pZip, dwZipLen, InflatedText())) {
        vx::console::OutputEx(12, "MSG_GC_FIGHTWITHSTARTPLAYER: the opponent does not inflate\n");
        return false;
    }
    COfflinePlayer* pStar = DecodeOfflinePlayer(InflatedText(), "MSG_GC_FIGHTWITHSTARTPLAYER");
    if (!pStar) {
        return false;
    }
    CMercenaryPage2* pPage = m_pInterface ? m_pInterface->GetMercenaryPage2() : nullptr;
    if (!m_pCurScene || m_pCurScene->GetSceneID() == kStarSceneID || !pPage) {
        delete pStar;
        return true;
    }
    ChangeScene(kStarSceneID);
    if (CJingJiChangeEnemyHpPage* pHp = m_pInterface->GetJingJiChangEnemyHpPage()) {
        pHp->SetEnemyPlayerId(pStar->GetID());
    }
    // The page owns the star player (one held from an earlier challenge is deleted).
    pPage->SetTiaoZhanMingXingPlayer(pStar);
    return true;
}

bool GameManager::HandleReMoveFightStarPlayerCoolDown(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_REMOVEFIGHTSTARPLAYERCOOLDOWN\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint8_t byResult = reader.U8(6);
    CMercenaryPage2* pPage = m_pInterface ? m_pInterface->GetMercenaryPage2() : nullptr;
    if (!reader.Ok() || !pPage) {
        return false;
    }
    if (byResult == 0) {
        pPage->SetLastFightTime(0);
    }
    return true;
}

bool GameManager::HandleReHireSamePlayer(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_REHIRESAMEPLAYER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(6);
    const uint32_t dwValue1 = reader.U32(10);
    const uint32_t dwValue2 = reader.U32(14);
    CMercenaryPage1* pPage = m_pInterface ? m_pInterface->GetMercenaryPage1() : nullptr;
    if (!reader.Ok() || !pPage) {
        return false;
    }
    pPage->MercenaryRevive(dwID, false, dwValue1, dwValue2);
    return true;
}
