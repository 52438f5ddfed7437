// Arena, rankings and PvP messages: the ranking lists (1/201, 1/61), the
// arena's reward states (1/223), opponents and searched players decoded from
// role JSON (1/56, 1/101, sub-id 275), the arena history (1/220), ladder
// promotions (1/221), the online hero fight (1/120, 1/121), the
// five-against-one scene and rooms (1/206, sub-ids 305 and 281) and the drill
// ground (sub-ids 401 and 403). Every count, record and length is checked
// through vx::net::MsgReader; a message that does not hold them changes nothing.

#include "game/GameManager.h"
#include "game/GameManagerMsg.h"

#include <jansson.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "LuaInterface/ToLuaScript.h"
#include "data/zConfigDB.h"
#include "game/PageFunctions.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/arena/SiDouRoomPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/arena/TheArenaFightPreparePage.h"
#include "interface/arena/TheArenaRewardPage.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/arena/YanWuChangPage.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/EndlessTrialRankPage.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/PlayersinfoPage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "interface/results/CopyActivityTallyPage.h"
#include "interface/social/AddfriendPage.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/MyTeamPage.h"
#include "net/MsgReader.h"
#include "scene/OfflinePlayer.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"

namespace {

using gmmsg::ReadF32;
using gmmsg::ReadOk;

constexpr uint8_t MSG_CG_LOGIC_ARENA_FIGHTER = 56;
constexpr uint8_t MSG_CG_LOGIC_RANKUPDATE = 61;
constexpr uint8_t MSG_SEARCH_PLAYER = 101;
constexpr uint8_t MSG_GC_HEROFIGHT_INIT = 120;
constexpr uint8_t MSG_GC_HEROFIGHT_RESULT = 121;
constexpr uint8_t MSG_OFFLINE_ARENA_RANK = 201;
constexpr uint8_t MSG_ENTER5X1PVPSCENE = 206;
constexpr uint8_t MSG_FIGHT_RECORD = 220;
constexpr uint8_t MSG_FIGHT_ADVANCE = 221;
constexpr uint8_t MSG_CG_QUSET_ARENA_HISTORY_RANK = 223;
constexpr uint32_t MSG_GC_LOGIC_DAOSHI_MONSTER = 275;
constexpr uint32_t MSG_CG_5V1_INVITE_PLAYER = 281;
constexpr uint32_t MSG_CG_5V1_ROOM_DATA = 305;
constexpr uint32_t MSG_GC_UPDATE_YANWU = 401;
constexpr uint32_t MSG_GC_YANWU_END = 403;

// Strides of the rows inside a message, in bytes. They must match the last field read: a rank row
// ends at 56 + 4 = 60, a room at 52 + 4 = 56, a drill at 12 + 1 = 13 and a drill reward at 96 + 4
// = 100. An arena rank row is read up to byte 60 of its 74, so its stride cannot be worked out
// from the fields.
constexpr size_t kArenaRankRecord = 74;
constexpr size_t kRankRecord = 60;
constexpr size_t kRoomRecord = 56;
constexpr size_t kDrillRecord = 13;
constexpr size_t kDrillRewardRecord = 100;
// The top dan. ClampDan caps at it and DanRewardStates compares with it for equality, so both
// follow when it changes.
constexpr int kMaxDan = 21;
constexpr int kArenaScene = 1110;
constexpr int kSelfChallengeScene = 1132;
constexpr const char* kNoticeColor = "#00ccff";
constexpr unsigned int kToastColor = 0x00CCFF;
// The empty opponent list.
constexpr int kNoOpponentText = 10873;

// Forces a dan into 1 to kMaxDan: 0 becomes 1 and 30 becomes 21. The ranking code relies on the
// lower bound, since it multiplies by dan - 1 and must not get a negative factor.
int ClampDan(int32_t nDan)
{
    return nDan < 1 ? 1 : (nDan > kMaxDan ? kMaxDan : nDan);
}

// Decodes a role JSON text into the player; a text that is not a role leaves
// no player (deleted, console line) and null is returned.
template <class T>
T* DecodeRole(T* pPlayer, const char* pszText, size_t nLength, const char* pszName)
{
    // The player passed in belongs to this function until it returns: a decode result of 0 deletes
    // it. Callers must go on with the returned pointer and drop the one they passed.
    if (pPlayer->json_decode(pszText, nLength) == 0) {
        vx::console::OutputEx(12, "%s: a role that does not decode is dropped\n", pszName);
        delete pPlayer;
        return nullptr;
    }
    return pPlayer;
}

// The JSON array of role texts in a compressed block; null when the block
// does not inflate or is not an array.
json_t* InflateRoleList(const unsigned char* pZip, size_t nZipLen, const char* pszName)
{
    // The buffer is static so that its memory is reused from call to call. That works because
    // json_loadb copies the strings into its own tree, so the next call may overwrite the text
    // while an earlier tree is still in use.
    static std::string s_text;
    if (!GameManager::InflateBlock(pZip, nZipLen, s_text)) {
        vx::console::OutputEx(12, "%s: the roles do not inflate\n", pszName);
        return nullptr;
    }
    json_t* pRoot = json_loadb(s_text.data(), s_text.size(), 0, nullptr);
    // json_loadb gives null for text that does not parse; json_is_array is false for null and
    // json_decref ignores it, so one branch covers both a parse error and a wrong root type. On
    // success the caller owns the reference and must release it with json_decref.
    if (!json_is_array(pRoot)) {
        json_decref(pRoot);
        return nullptr;
    }
    return pRoot;
}

// Reward states: 1 claimable, 2 not claimable, 3 claimed.
int RankRewardState(int32_t nRank, int32_t nRankValue, bool bClaimed)
{
    // Rank 0 is tested first, so it yields 2 even when the claimed flag is set.
    if (nRank == 0) {
        return 2;
    }
    // The conditional applies to the whole chain of tests. Rank 50 with value 11 and no claim
    // gives 1; rank 101, value 10 or a set claim flag each give 3, so 3 also covers ranks and
    // values outside the rewarded range.
    return nRank > 100 || nRankValue < 11 || bClaimed ? 3 : 1;
}

// Fills four reward states from the dan and the claim bits. Bits 0 to 2 belong to the three
// thresholds, which the dan must exceed and not just reach; bit 3 belongs to the top dan. With dan
// 12 and bits 1 the result is 3, 1, 2, 2: above 5 and claimed, above 10 and unclaimed, not above
// 15, not the top.
void DanRewardStates(int nDan, uint32_t dwBits, int (&states)[4])
{
    static const int kThresholds[3] = {5, 10, 15};
    for (int i = 0; i < 3; ++i) {
        const bool bClaimed = (dwBits >> i) & 1u;
        states[i] = nDan > kThresholds[i] ? (bClaimed ? 3 : 1) : 2;
    }
    // The equality test counts on a dan that has been through ClampDan; a raw value above kMaxDan
    // would come out as not claimable.
    states[3] = nDan == kMaxDan ? ((dwBits & 8u) ? 3 : 1) : 2;
}

}  // namespace

// Two tables are filled: one-byte ids go to m_msgHandleFun and the 32-bit sub-ids to
// m_mapMsgExHandleFun. The handler must suit its table, because the bodies start at different
// places: the first group reads no field before offset 6, the second none before offset 10.
void GameManager::InitArenaMsgHandleFun()
{
    m_msgHandleFun[MSG_OFFLINE_ARENA_RANK] = &GameManager::HandleOffLineArenaRank;
    m_msgHandleFun[MSG_CG_LOGIC_RANKUPDATE] = &GameManager::HandleLogicRankUpdate;
    m_msgHandleFun[MSG_CG_QUSET_ARENA_HISTORY_RANK] = &GameManager::HandleQuestArenaHistoryRank;
    m_msgHandleFun[MSG_CG_LOGIC_ARENA_FIGHTER] = &GameManager::HandleLogicArenaFighter;
    m_msgHandleFun[MSG_FIGHT_RECORD] = &GameManager::HandleFightRecord;
    m_msgHandleFun[MSG_FIGHT_ADVANCE] = &GameManager::HandleFightAdvance;
    m_msgHandleFun[MSG_SEARCH_PLAYER] = &GameManager::HandleSearchPlayer;
    m_msgHandleFun[MSG_GC_HEROFIGHT_INIT] = &GameManager::HandleHeroFightInit;
    m_msgHandleFun[MSG_GC_HEROFIGHT_RESULT] = &GameManager::HandleHeroFightResult;
    m_msgHandleFun[MSG_ENTER5X1PVPSCENE] = &GameManager::HandleEnter5X1PvpScene;
    m_mapMsgExHandleFun[MSG_CG_5V1_ROOM_DATA] = &GameManager::HandleBaWangRoom;
    m_mapMsgExHandleFun[MSG_CG_5V1_INVITE_PLAYER] = &GameManager::HandleBaWangYaoQing;
    m_mapMsgExHandleFun[MSG_GC_LOGIC_DAOSHI_MONSTER] = &GameManager::HandleLogicDaoShiMonster;
    m_mapMsgExHandleFun[MSG_GC_UPDATE_YANWU] = &GameManager::HandleUpdateYanwu;
    m_mapMsgExHandleFun[MSG_GC_YANWU_END] = &GameManager::HandleYanwuEnd;
}

// ---- Rankings ----

bool GameManager::HandleOffLineArenaRank(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_OFFLINE_ARENA_RANK\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nOwnRank = reader.I32(6);
    const uint32_t dwCount = reader.U32(10);
    const int32_t nKind = reader.I32(14);
    // The row count comes from the message, so it is checked against the length before any page is
    // touched. The loop below then reads its rows without further tests.
    if (!reader.RecordsFit(18, dwCount, kArenaRankRecord)) {
        vx::console::OutputEx(12, "MSG_OFFLINE_ARENA_RANK: %u rows do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    CTheChartsPage* pPage = m_pInterface ? m_pInterface->GetTheChartsPage() : nullptr;
    if (!pPage) {
        return true;
    }
    // Kind 3 fills list 7 of the charts page, and any other kind fills list 6. The same number
    // must go to SetShowSize, the rows and the own row.
    const int nList = nKind == 3 ? 7 : 6;
    pPage->SetShowSize(nList, static_cast<int>(dwCount));
    const zConfigTable* pAdvance = GetAdvanceTable();
    // The points for one dan are taken from row 1 of the table and used for all dans; without a
    // table they count as 0 and the rows show the sent points alone.
    const int nAdvance = pAdvance ? pAdvance->cellToInt32(1u, "advancepoint") : 0;
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t nAt = 18 + kArenaRankRecord * i;
        CTheChartsPage::_CHARTS_ row;
        row.nRank = reader.I32(nAt + 40);
        row.nRoleID = reader.I32(nAt + 44);
        row.strName = reader.Text(nAt + 8, 32);
        row.nLevel = reader.I32(nAt);
        row.nLadderDan = ClampDan(reader.I32(nAt + 48));
        row.nLadderValue = reader.I32(nAt + 56);
        // Turns points within a dan into a running total. With 100 points per dan, dan 4 and 30
        // sent points the sum is 30 + 100 * 3 = 330. The product is formed in 64 bits so that a
        // large table value cannot overflow before ClampedSum sees it.
        row.nLadderPoints = gmmsg::ClampedSum(reader.I32(nAt + 52), static_cast<int64_t>(nAdvance) * (row.nLadderDan - 1));
        row.nList = nList;
        pPage->AllPlayerRefresh(row);
    }
    // Of the own row, just the rank comes from the message; level and dan are taken from the local
    // main player and keep their defaults when there is none.
    CTheChartsPage::_CHARTS_ own;
    own.nRank = nOwnRank;
    if (m_pMainPlayer) {
        own.nLevel = m_pMainPlayer->GetRoleLevel();
        own.nLadderDan = m_pMainPlayer->GetFightLevel();
    }
    own.nList = nList;
    pPage->PlayerOneselfRefresh(own, nList);
    pPage->TrueOpen();
    // Visibility is asked after TrueOpen, so the arena page stays as it is when the charts page is
    // showing. m_pInterface needs no test here because pPage was obtained from it.
    if (!pPage->IsVisible()) {
        if (CTheArenaDirectPage* pArena = m_pInterface->GetTheArenaDirectPage()) {
            pArena->Close();
        }
    }
    return true;
}

bool GameManager::HandleLogicRankUpdate(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_LOGIC_RANKUPDATE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(6);
    const uint32_t dwCount = reader.U32(10);
    // The own record fills bytes 14 to 73, directly before the rows at 74. Bytes is called for its
    // range check, and the pointer is not needed.
    reader.Bytes(14, kRankRecord);
    if (!reader.RecordsFit(74, dwCount, kRankRecord)) {
        vx::console::OutputEx(12, "MSG_CG_LOGIC_RANKUPDATE: %u rows do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    CTheChartsPage* pPage = m_pInterface ? m_pInterface->GetTheChartsPage() : nullptr;
    if (!pPage) {
        return true;
    }
    // Maps the message kind to the list of the charts page: 1, 2 and 3 keep their number, 5
    // becomes 4 and 6 becomes 5. Kind 4 and unknown kinds stay at list 1.
    int nList = 1;
    switch (nKind) {
    case 2:
    case 3: nList = nKind; break;
    case 5: nList = 4; break;
    case 6: nList = 5; break;
    default: break;
    }
    // Taken once, before the page is changed, and used twice: to decide whether rows go to the
    // charts page and, after the loop, whether that page or the trial rank page is shown.
    const bool bOpened = pPage->GetPageOpen() == 1;
    // Kind 4 carries no rows for the lists. It still passes through the opening step further down
    // and leaves at its own case before the own row is refreshed.
    if (nKind != 4) {
        pPage->SetShowSize(nList, static_cast<int>(dwCount));
        CEndlessTrialRankPage* pTrialRank = m_pInterface->GetEndlessTrialRankPage();
        for (uint32_t i = 0; i < dwCount; ++i) {
            const size_t nAt = 74 + kRankRecord * i;
            CTheChartsPage::_CHARTS_ row;
            row.strName = reader.Text(nAt + 20, 32);
            row.nRoleID = static_cast<int32_t>(reader.U32(nAt + 56));
            // Rows without a name or with role id 0 are left out of both pages.
            if (row.strName.empty() || row.nRoleID == 0) {
                continue;
            }
            row.nRank = reader.I32(nAt);
            row.nRowValue = reader.I32(nAt + 52);
            row.nList = nList;
            // The field at 16 changes its meaning with the kind, which is why it lands in a
            // different member in each case. Kind 1 does not use it and takes the level at 8.
            const int32_t nValue = reader.I32(nAt + 16);
            switch (nKind) {
            case 1: row.nLevel = reader.I32(nAt + 8); break;
            case 2: row.nLevel = 1; row.nKind2 = nValue; break;
            case 3: row.nLevel = 1; row.nKind3 = nValue; break;
            // Seconds become whole hours and the rest is dropped: 7300 / 3600 gives 2. The own
            // value is divided the same way below, so both must change together.
            case 5: row.nLevel = 1; row.nOnlineHours = nValue / 3600; break;
            case 6:
                row.nLevel = 1;
                row.nTrialFloor = nValue;
                row.nTrialExtra = reader.I32(nAt + 12);
                // The trial rank page is fed even while the charts page is not open, because
                // RelatedOperate may be called on it after the loop in exactly that case.
                if (pTrialRank) {
                    CEndlessTrialRankPage::ENDLESSTRIALDATA data;
                    data.nRoleID = row.nRoleID;
                    data.nRank = row.nRank;
                    data.nFloor = row.nTrialFloor;
                    data.nRowValue = row.nRowValue;
                    data.nExtra = row.nTrialExtra;
                    data.strName = row.strName;
                    pTrialRank->ObtainData(data);
                }
                break;
            default: break;
            }
            if (bOpened) {
                pPage->AllPlayerRefresh(row);
            }
        }
    }
    // The own record has the layout of a row, moved to offset 14: the rank is at 14 + 0, the level
    // at 14 + 8 = 22, the value at 14 + 16 = 30, the name at 14 + 20 = 34 and the role id at 14 +
    // 56 = 70.
    CTheChartsPage::_CHARTS_ own;
    own.nRoleID = static_cast<int32_t>(reader.U32(70));
    own.nRank = reader.I32(14);
    own.strName = reader.Text(34, 32);
    if (bOpened) {
        pPage->TrueOpen();
    } else {
        CEndlessTrialPage* pTrial = m_pInterface->GetEndlessTrialPage();
        // With the charts page not open and the trial page visible, the answer belongs to the
        // trial ranking: its page is updated and the charts page gets no own row. In other cases
        // the code goes on to the own row.
        if (pTrial && pTrial->IsVisible()) {
            if (CEndlessTrialRankPage* pTrialRank = m_pInterface->GetEndlessTrialRankPage()) {
                pTrialRank->RelatedOperate();
            }
            return true;
        }
    }
    const int32_t nOwnValue = reader.I32(30);
    switch (nKind) {
    case 1: own.nLevel = reader.I32(22); break;
    case 2: own.nKind2 = nOwnValue; break;
    case 3: own.nKind3 = nOwnValue; break;
    case 5: own.nOnlineHours = nOwnValue / 3600; break;
    // The own floor is read from the player's variable and not from the record, unlike the values
    // of the other kinds.
    case 6: own.nTrialFloor = m_pMainPlayer ? m_pMainPlayer->GetVarInt("T_MAXFLOOR") : 0; break;
    case 4: return true;
    default: break;
    }
    own.nList = nList;
    pPage->PlayerOneselfRefresh(own, nList);
    return true;
}

// ---- Arena ----

bool GameManager::HandleQuestArenaHistoryRank(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_QUSET_ARENA_HISTORY_RANK\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The fields lie far apart in a fixed layout. The last one read is the byte at 223, so a
    // message needs at least 224 bytes; the single check after the reads covers them all.
    const int32_t nKingOld = reader.I32(46);
    const uint32_t dwDanBits = reader.U32(76);
    const int32_t nKing = reader.I32(120);
    const bool bKingClaimed = reader.U8(148) != 0;
    const int32_t nRank = reader.I32(194);
    const int32_t nRankValue = reader.I32(202);
    const bool bRankClaimed = reader.U8(223) != 0;
    if (!ReadOk(reader, "MSG_CG_QUSET_ARENA_HISTORY_RANK", nLen)) {
        return false;
    }
    CTheArenaDirectPage* pArena = m_pInterface ? m_pInterface->GetTheArenaDirectPage() : nullptr;
    CTheArenaRewardPage* pReward = m_pInterface ? m_pInterface->GetTheArenaRewardPage() : nullptr;
    if (!m_pMainPlayer || !pArena || !pReward) {
        return true;
    }
    // The clamp makes the top-dan comparison in DanRewardStates valid for whatever level the
    // player holds.
    const int nDan = ClampDan(m_pMainPlayer->GetFightLevel());
    const int nRankState = RankRewardState(nRank, nRankValue, bRankClaimed);
    int danStates[4];
    DanRewardStates(nDan, dwDanBits, danStates);
    // Sums up the four dan rewards for the arena page: 1 when at least one can be claimed, else 2.
    const int nSummary =
        (danStates[0] == 1 || danStates[1] == 1 || danStates[2] == 1 || danStates[3] == 1) ? 1 : 2;
    // The king reward's value: the one at 120, else the older one at 46.
    const int32_t nKingValue = nKing != 0 ? nKing : nKingOld;
    // A value at 120 gives 1 or, once claimed, 3. If it is 0 the older value decides: 0 there as
    // well gives 2, while for example 7 gives 3, so an older value alone cannot be claimed.
    const int nKingState = nKing != 0 ? (bKingClaimed ? 3 : 1) : (nKingOld == 0 ? 2 : 3);
    // The view mode of the arena page decides which page receives the answer: 1 updates the reward
    // page, 0 the marks on the arena page. Other modes leave both untouched.
    if (pArena->m_nViewMode == 1) {
        pReward->m_nWeekRank = nRank;
        pReward->m_nDayRank = nKing;
        pReward->SetRankReward(nRankState);
        // Copies four ints, so m_nDanState must keep room for at least as many. All four states
        // travel this way, while SetDanReward is given the first one.
        std::memcpy(pReward->m_nDanState, danStates, sizeof(danStates));
        pReward->SetDanReward(danStates[0]);
        pReward->SetKingReward(nKingState);
        // The pages are swapped when the arena page is up and the reward page is not. If the
        // reward page is already showing, it has just been updated in place.
        if (!pReward->IsVisible() && pArena->IsVisible()) {
            pArena->Close();
            pReward->BeginPopup();
        }
    } else if (pArena->m_nViewMode == 0) {
        // Mark 0 stands for the king reward, 1 for the rank reward and 2 for the dan rewards. A
        // mark is set for state 1 alone, so claimed and unreachable rewards look the same here.
        pArena->SetRewarState(0, nKingState == 1);
        pArena->SetCanAwardState(nKingValue != 0);
        pArena->SetRewarState(1, nRankState == 1);
        pArena->SetRewarState(2, nSummary == 1);
        if (pReward->IsVisible() && !pArena->IsVisible()) {
            pArena->TrueOpen();
            pReward->Close(0);
        } else if (!pArena->IsVisible()) {
            SetFightSceneState(FIGHTSCENESTATE_OUTLINE);
            if (m_pCurScene && m_pCurScene->GetSceneID() != kArenaScene) {
                RequestEnterScene(kArenaScene, 0, 0, 1);
            }
        }
    }
    return true;
}

bool GameManager::HandleLogicArenaFighter(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_LOGIC_ARENA_FIGHTER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwZipLen = reader.U32(6);
    if (!ReadOk(reader, "MSG_GC_LOGIC_ARENA_FIGHTER", nLen)) {
        return false;
    }
    // Length 0 is a valid answer meaning there is no opponent. It is handled before the block is
    // read and reported as success.
    if (dwZipLen == 0) {
        TNoastL(kNoOpponentText, kToastColor);
        return true;
    }
    const unsigned char* pZip = reader.Bytes(14, dwZipLen);
    // Catches a block length that runs past the message. The scene is required as well, since the
    // decoded players are placed in it.
    if (!ReadOk(reader, "MSG_GC_LOGIC_ARENA_FIGHTER", nLen) || !m_pCurScene) {
        return false;
    }
    json_t* pRoot = InflateRoleList(pZip, dwZipLen, "MSG_GC_LOGIC_ARENA_FIGHTER");
    if (!pRoot) {
        return false;
    }
    const uint32_t dwSelf = m_pMainPlayer ? m_pMainPlayer->GetID() : 0;
    bool bFound = false;
    // Every player the list places; the VS page removes them with the opponent.
    uint32_t dwAdded[8];
    size_t nAdded = 0;
    // Walks the list until one entry beyond the opponent. The opponent is the first added player
    // with a nonzero id while a main player exists; other added players stay hidden in the scene
    // but are still handed to the prepare page.
    for (size_t i = 0; i < json_array_size(pRoot); ++i) {
        json_t* pText = json_array_get(pRoot, i);
        if (!json_is_string(pText)) {
            continue;
        }
        // Remembers whether the opponent was found in an earlier round. For a list A, B, C with A
        // as the opponent, A sets bFound, B is still added and the loop then ends, so C is never
        // decoded.
        const bool bLast = bFound;
        CPlayer* pPlayer = DecodeRole(new CPlayer(), json_string_value(pText), json_string_length(pText),
                                      "MSG_GC_LOGIC_ARENA_FIGHTER");
        if (pPlayer && m_pMainPlayer && pPlayer->GetID() == dwSelf) {
            // A copy of the role itself would take the main player's place in the scene.
            vx::console::OutputEx(12, "MSG_GC_LOGIC_ARENA_FIGHTER: the role's own copy is not added\n");
            delete pPlayer;
            pPlayer = nullptr;
        }
        if (pPlayer) {
            // From here on the player is in the scene and must not be deleted in this method. It
            // stays hidden for now.
            m_pCurScene->AddObject(pPlayer);
            pPlayer->SetVisible(false);
            // Keeps the write inside the fixed array. The loop normally ends soon after the
            // opponent, but without a main player bFound never becomes true and the whole list is
            // walked.
            if (nAdded < sizeof(dwAdded) / sizeof(dwAdded[0])) {
                dwAdded[nAdded++] = pPlayer->GetID();
            }
            if (!bFound && m_pMainPlayer && pPlayer->GetID() != 0) {
                bFound = true;
                CTheArenaFightPreparePage* pPrepare = m_pInterface ? m_pInterface->GetTheArenaFightPreparePage() : nullptr;
                // A prepare page that is already showing keeps its opponent. bFound is set
                // regardless, so the loop still ends after the next entry.
                if (pPrepare && !pPrepare->IsVisible()) {
                    pPrepare->AddVsPlayerInfo(pPlayer);
                    if (CTheArenaDirectPage* pArena = m_pInterface->GetTheArenaDirectPage()) {
                        pArena->Close();
                    }
                    pPrepare->Open();
                    if (CJingJiChangeMyHpPage* pMyHp = m_pInterface->GetJingJiChangMyHpPage()) {
                        pMyHp->SetEnemyPlayerId(pPlayer->GetID());
                    }
                }
            }
        }
        if (bLast) {
            break;
        }
    }
    // The entries and their text pointers are borrowed from the root, so it can be released no
    // earlier than after the loop.
    json_decref(pRoot);
    // The ids are handed over after the loop so that the page also learns of the player added
    // after the opponent, when it was already open.
    if (CTheArenaFightPreparePage* pPrepare = m_pInterface ? m_pInterface->GetTheArenaFightPreparePage() : nullptr) {
        for (size_t i = 0; i < nAdded; ++i) {
            pPrepare->AddVsReplyPlayer(dwAdded[i]);
        }
    }
    return true;
}

bool GameManager::HandleFightRecord(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_FIGHT_RECORD\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nDan = reader.I32(6);
    const int32_t nLevel = reader.I32(10);
    const int32_t nRank = reader.I32(14);
    const uint32_t dwCount = reader.U32(18);
    // The record size is that of the struct itself, so the layout of sArenaReocrd is the layout of
    // the message. Adding, reordering or padding a member shifts all records read here.
    if (!reader.RecordsFit(22, dwCount, sizeof(sArenaReocrd))) {
        vx::console::OutputEx(12, "MSG_FIGHT_RECORD: %u records do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    if (!m_pMainPlayer) {
        return true;
    }
    m_pMainPlayer->SetArenaValues(nDan, nLevel, nRank);
    std::vector<sArenaReocrd>& records = m_pMainPlayer->GetArenaRecords();
    // The new records replace the old ones completely, and a count of 0 empties the list. The
    // check above ties the count to the message length, which also limits what resize allocates.
    records.clear();
    records.resize(dwCount);
    for (uint32_t i = 0; i < dwCount; ++i) {
        sArenaReocrd& record = records[i];
        // The bytes are copied because a record inside the message need not be aligned for the
        // struct. This requires sArenaReocrd to stay a plain type without members that own memory.
        std::memcpy(static_cast<void*>(&record), reader.Bytes(22 + sizeof(sArenaReocrd) * i, sizeof(sArenaReocrd)), sizeof(record));
        // The texts stay terminated inside their areas whatever arrived.
        record.szName[sizeof(record.szName) - 1] = '\0';
        record.szText1[sizeof(record.szText1) - 1] = '\0';
        record.szText2[sizeof(record.szText2) - 1] = '\0';
    }
    return true;
}

bool GameManager::HandleFightAdvance(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_FIGHT_ADVANCE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const std::string strName = reader.Text(6, 32);
    const int32_t nDan = reader.I32(38);
    if (!ReadOk(reader, "MSG_FIGHT_ADVANCE", nLen)) {
        return false;
    }
    CPublicNotifyPage::PublicNotify notify;
    notify.nValue = 1;
    // The dan number picks the table row, and its "nameid" cell picks the language text. The
    // sentence is built when both the player name and the dan name are non-empty; otherwise the
    // notice goes out with the text it was constructed with.
    if (const zConfigTable* pAdvance = GetAdvanceTable()) {
        const char* pszDan = vx::language::GetStringByID(pAdvance->cellToInt32(static_cast<uint32_t>(nDan), "nameid"));
        if (!strName.empty() && pszDan && pszDan[0] != '\0') {
            char szText[512];
            FormatCut(szText, sizeof(szText), vx::language::GetStringByID(100162), strName.c_str(), pszDan);
            notify.strText = szText;
        }
    }
    if (CPublicNotifyPage* pPage = m_pInterface ? m_pInterface->GetPublicNotifyPage() : nullptr) {
        pPage->AddNotify(&notify);
    }
    return true;
}

bool GameManager::HandleSearchPlayer(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_SEARCH_PLAYER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(6);
    const int32_t nPurpose = reader.I32(14);
    const int32_t nPower = reader.I32(18);
    // The JSON takes up everything from offset 58 to the end. The size test keeps the subtraction
    // from going below zero for shorter messages.
    const std::string strJson = reader.Text(58, reader.Size() > 58 ? reader.Size() - 58 : 0);
    if (!ReadOk(reader, "MSG_SEARCH_PLAYER", nLen)) {
        return false;
    }
    // A result other than 1 doubles as the id of the text shown to the player.
    if (nResult != 1) {
        TNotify(nResult, kNoticeColor, nullptr, nullptr);
        return true;
    }
    // Purposes 0 to 2 show the found player on a page; purpose 3, further down, starts a fight
    // against a copy of the own role. Other purposes do nothing.
    if ((nPurpose == 0 || nPurpose == 1 || nPurpose == 2) && m_pInterface) {
        CPlayer* pPlayer = DecodeRole(new CPlayer(), strJson.data(), strJson.size(), "MSG_SEARCH_PLAYER");
        if (!pPlayer) {
            return true;
        }
        pPlayer->SaveVarInt("PLAYER_POWER", nPower);
        // For purpose 2 the player object is handed to the team page and not deleted here, unlike
        // in the friend case below.
        if (nPurpose == 2) {
            m_pInterface->GetMyTeamPage()->AddTeamMemberInfo(pPlayer);
            return true;
        }
        // The friend page is given single values, so the player object still belongs to this
        // method afterwards. The branch below must pass it on or delete it.
        m_pInterface->GetAddfriendPage()->addplayer(static_cast<int>(pPlayer->GetOcupation()), pPlayer->GetName(),
                                                    pPlayer->GetRoleLevel(), pPlayer->GetID());
        CPlayersinfoPage* pInfo = m_pInterface->GetPlayersinfoPage();
        // For purpose 0 a hidden info page takes over the object. In the other cases nobody else
        // needs it and it is deleted.
        if (nPurpose == 0 && pInfo && !pInfo->IsVisible()) {
            pInfo->SetPlayerinfo(pPlayer);
        } else {
            delete pPlayer;
        }
        return true;
    }
    const bool bSelfChallenge = nPurpose == 3 && m_pCurScene && m_pCurScene->GetSceneID() == kSelfChallengeScene;
    if (!bSelfChallenge || !m_pMainPlayer) {
        return true;
    }
    COfflinePlayer* pCopy = DecodeRole(new COfflinePlayer(), strJson.data(), strJson.size(), "MSG_SEARCH_PLAYER");
    if (!pCopy) {
        return true;
    }
    pCopy->SaveVarInt("PLAYER_POWER", nPower);
    const uint32_t dwSelf = m_pMainPlayer->GetID();
    // The fight is against the player's own role, so a JSON for another id is discarded.
    if (pCopy->GetID() != dwSelf) {
        delete pCopy;
        return true;
    }
    // The copy needs an id of its own, since a second object with the main player's id would
    // displace it in the scene. It becomes the own id plus 1, for example 1001 for 1000, and must
    // be set before AddObject. The script, the enemy id and the hit point pages below all refer to
    // this pair.
    const uint32_t dwCopy = dwSelf + 1;
    pCopy->SetID(dwCopy);
    m_pCurScene->AddObject(pCopy);
    if (CToLuaScript* pScript = m_pCurScene->GetLuaScript()) {
        pScript->call("Ready", static_cast<int>(dwCopy), 0, 0);
    }
    pCopy->PreLoadAllSkill();
    // Different camps make the two opponents: the copy gets 3 and the main player 2. The hero
    // fight uses 1 and 2 instead.
    pCopy->SetCamp(3);
    m_pMainPlayer->SetCamp(2);
    m_pMainPlayer->ResetSkillCoolDownTime();
    pCopy->m_nEnemyID = static_cast<int>(dwSelf);
    SetFightSceneState(FIGHTSCENESTATE_LADDER);
    SetGameState(E_JINGJICHANG, false);
    if (m_pInterface) {
        m_pInterface->GetJingJiChangMyHpPage()->SetEnemyPlayerId(dwCopy);
        m_pInterface->GetJingJiChangEnemyHpPage()->SetEnemyPlayerId(dwCopy);
    }
    return true;
}

// ---- Online hero fight ----

bool GameManager::HandleHeroFightInit(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_HEROFIGHT_INIT\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwOpponent = reader.U32(6);
    const float fX = ReadF32(reader, 10);
    const float fY = ReadF32(reader, 14);
    const float fOpponentX = ReadF32(reader, 18);
    const float fOpponentY = ReadF32(reader, 22);
    if (!ReadOk(reader, "MSG_GC_HEROFIGHT_INIT", nLen)) {
        return false;
    }
    if (!m_pMainPlayer || !m_pCurScene) {
        return true;
    }
    // The own side is set up first, from the position at 10 and 14. The opponent's position at 18
    // and 22 is applied further down, once that player is found in the scene.
    m_pCurScene->SetSharedFight(true);
    SetFightSceneState(FIGHTSCENESTATE_ONLINE);
    m_pMainPlayer->SetPosXYZ(fX, fY, 0.0f);
    m_pMainPlayer->InitSpritePos();
    m_pMainPlayer->SetCamp(1);
    // The result is null both when no such object exists and when it is not a CPlayer. The method
    // then ends with the own side placed but no view change and no enemy bar.
    CPlayer* pOpponent = dynamic_cast<CPlayer*>(m_pCurScene->FindChildObject(TYPE_PLAYER, dwOpponent));
    if (!pOpponent) {
        return true;
    }
    pOpponent->SetPosXYZ(fOpponentX, fOpponentY, 0.0f);
    pOpponent->SetCamp(2);
    pOpponent->SetHP(pOpponent->GetMaxHP());
    pOpponent->PreLoadAllSkill();
    SetCurViewPos(fX, 0.0f);
    if (CJingJiChangeEnemyHpPage* pEnemyHp = m_pInterface ? m_pInterface->GetJingJiChangEnemyHpPage() : nullptr) {
        pEnemyHp->SetEnemyPlayerId(dwOpponent);
    }
    return true;
}

bool GameManager::HandleHeroFightResult(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_HEROFIGHT_RESULT\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwWinner = reader.U32(6);
    const uint32_t dwLoser = reader.U32(10);
    if (!ReadOk(reader, "MSG_GC_HEROFIGHT_RESULT", nLen)) {
        return false;
    }
    if (!m_pMainPlayer || !m_pCurScene) {
        return true;
    }
    const uint32_t dwSelf = m_pMainPlayer->GetID();
    // The main player is either the winner or the loser; with two foreign ids nothing happens. The
    // defeated side is set to 0 hit points here and plays its death script, so the scene matches
    // the result that was sent.
    if (dwWinner == dwSelf) {
        OpenJingJiChangRewardPage(true, 0, 0);
        if (CPlayer* pLoser = dynamic_cast<CPlayer*>(m_pCurScene->FindChildObject(TYPE_PLAYER, dwLoser))) {
            pLoser->SetHP(0);
            pLoser->ExcuteScriptFunction("DeadEffect");
        }
    } else if (dwLoser == dwSelf) {
        m_pMainPlayer->SetHP(0);
        m_pMainPlayer->ExcuteScriptFunction("DeadEffect");
        OpenJingJiChangRewardPage(false, 0, 0);
    }
    return true;
}

// ---- Five against one ----

bool GameManager::HandleEnter5X1PvpScene(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_ENTER5X1PVPSCENE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(6);
    if (!ReadOk(reader, "MSG_ENTER5X1PVPSCENE", nLen)) {
        return false;
    }
    // Result -1 is the one value that leads to a notice; any other is accepted silently.
    if (nResult == -1) {
        TNotify(180170, kNoticeColor, nullptr, nullptr);
    }
    return true;
}

bool GameManager::HandleBaWangRoom(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_5V1_ROOM_DATA\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(14);
    if (!reader.RecordsFit(18, dwCount, kRoomRecord)) {
        vx::console::OutputEx(12, "MSG_CG_5V1_ROOM_DATA: %u rooms do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    CSiDouRoomPage* pPage = m_pInterface ? m_pInterface->GetSiDouRoomPage() : nullptr;
    if (!pPage) {
        return true;
    }
    // The first 40 bytes of a room record are not read; the four numbers passed on are its last 16
    // bytes.
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t nAt = 18 + kRoomRecord * i;
        pPage->InitData(reader.I32(nAt + 40), reader.I32(nAt + 44), reader.I32(nAt + 48), reader.I32(nAt + 52));
    }
    return true;
}

bool GameManager::HandleBaWangYaoQing(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_5V1_INVITE_PLAYER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const std::string strInviter = reader.Text(10, 32);
    const int32_t nKind = reader.I32(42);
    const int32_t nRoom = reader.I32(46);
    const int32_t nValue = reader.I32(50);
    const int32_t nAnswer = reader.I32(54);
    if (!ReadOk(reader, "MSG_CG_5V1_INVITE_PLAYER", nLen)) {
        return false;
    }
    // Kind 1 reports an answer: 1 shows text 40100, while 2, 3 and -1 share text 40103 and other
    // values stay silent. Kind 0 is an invitation and becomes a chat entry with the inviter's
    // name, the room and the value.
    if (nKind == 1) {
        if (nAnswer == 1) {
            TNotify(40100, kNoticeColor, nullptr, nullptr);
        } else if (nAnswer == 2 || nAnswer == 3 || nAnswer == -1) {
            TNotify(40103, kNoticeColor, nullptr, nullptr);
        }
    } else if (nKind == 0) {
        if (CChatRoomPage* pChat = m_pInterface ? m_pInterface->GetChatRoomPage() : nullptr) {
            pChat->CreateBaInvitationMsg(nRoom, strInviter.c_str(), nValue);
        }
    }
    return true;
}

// ---- Mentor trial and drill ground ----

bool GameManager::HandleLogicDaoShiMonster(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_LOGIC_DAOSHI_MONSTER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwZipLen = reader.U32(10);
    if (!ReadOk(reader, "MSG_GC_LOGIC_DAOSHI_MONSTER", nLen)) {
        return false;
    }
    if (dwZipLen == 0) {
        TNoastL(kNoOpponentText, kToastColor);
        return true;
    }
    const unsigned char* pZip = reader.Bytes(18, dwZipLen);
    if (!ReadOk(reader, "MSG_GC_LOGIC_DAOSHI_MONSTER", nLen)) {
        return false;
    }
    // The block uses the same format as the arena opponents, so the same helper reads it. The
    // returned root must be released below on every path out of the loop.
    json_t* pRoot = InflateRoleList(pZip, dwZipLen, "MSG_GC_LOGIC_DAOSHI_MONSTER");
    if (!pRoot) {
        return false;
    }
    for (size_t i = 0; i < json_array_size(pRoot); ++i) {
        json_t* pText = json_array_get(pRoot, i);
        if (!json_is_string(pText) || json_string_length(pText) == 0) {
            continue;
        }
        // A local object is enough because just the computed values are passed on. The role never
        // enters the scene and is destroyed at the end of the round.
        CPlayer temp;
        if (temp.json_decode(json_string_value(pText), json_string_length(pText)) == 0) {
            vx::console::OutputEx(12, "MSG_GC_LOGIC_DAOSHI_MONSTER: a role that does not decode is dropped\n");
        } else if (CMasterTestPage* pPage = m_pInterface ? m_pInterface->GetMasterTestPage() : nullptr) {
            pPage->SetMonsterData(static_cast<int>(temp.GetFinalAttack()), static_cast<int>(temp.GetFinalHP()),
                                  temp.GetFightPowerValue(), static_cast<int>(temp.GetFinalDefense()),
                                  static_cast<int>(temp.GetFinalShanBi()), static_cast<int>(temp.GetFinalBaoJi()));
        }
        // The first non-empty text ends the loop whether or not it decodes; a failed one is not
        // replaced by the next entry.
        break;
    }
    json_decref(pRoot);
    return true;
}

bool GameManager::HandleUpdateYanwu(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_UPDATE_YANWU\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(10);
    if (!reader.RecordsFit(14, dwCount, kDrillRecord)) {
        vx::console::OutputEx(12, "MSG_GC_UPDATE_YANWU: %u records do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    if (!m_pMainPlayer) {
        return true;
    }
    std::map<int, S_YanWu>& drills = m_pMainPlayer->GetYanWuMap();
    // Cleared after the length check, so a message that does not fit leaves the old drills in
    // place.
    drills.clear();
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t nAt = 14 + kDrillRecord * i;
        S_YanWu drill;
        drill.star = reader.I32(nAt);
        drill.type = reader.I32(nAt + 4);
        drill.state = reader.I32(nAt + 8);
        drill.flag = reader.U8(nAt + 12) != 0;
        // The type is the key: if two records share a type, the later one replaces the earlier.
        // The page is refreshed once the map is complete.
        drills[drill.type] = drill;
    }
    if (CYanWuChangPage* pPage = m_pInterface ? m_pInterface->GetYanWuChangPage() : nullptr) {
        pPage->RefreshData();
    }
    return true;
}

bool GameManager::HandleYanwuEnd(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(14);
    const uint32_t dwCount = reader.U32(18);
    if (!reader.RecordsFit(22, dwCount, kDrillRewardRecord)) {
        vx::console::OutputEx(12, "MSG_GC_YANWU_END: %u rewards do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    CCopyActivityTallyPage* pTally = m_pInterface ? m_pInterface->GetCopyActivityTallyPage() : nullptr;
    if (!pTally) {
        return true;
    }
    // The rewards are handed over before OpenTally is called, so they are already on the page when
    // the tally opens. A reward is a text of up to 96 bytes followed by a number at 96.
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t nAt = 22 + kDrillRewardRecord * i;
        pTally->ObtainRewardGoods(reader.Text(nAt, 96).c_str(), reader.I32(nAt + 96));
    }
    // Result 100 opens the tally with 2, any other result with 6.
    OpenTally(nResult == 100 ? 2 : 6, 0, 0, "", nullptr);
    return true;
}
