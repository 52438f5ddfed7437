// Ladder and duel messages: the ladder's opponents (zlib role JSON), fight
// result, rank list, fight record, daily reward and ranks (extended sub-ids
// 292-297), and the duel's invitation, answer, cancel and result (50, 51,
// 80, 255). Every count, record and length is checked through
// vx::net::MsgReader; a message that does not hold them changes nothing.

#include "game/GameManager.h"
#include "game/GameManagerMsg.h"

#include <jansson.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "data/zConfigDB.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/arena/HighLadderChallengeRewardPage.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/MainScenePage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "net/MsgReader.h"
#include "scene/Player.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"

namespace {

// A ladder player record (292 and 294).
constexpr size_t kLadderRecord = 74;
// The fighter message has fixed room for five records, filled or not: 14 + 5 * 74 = 384, which is
// where the zip length starts.
constexpr size_t kLadderRecords = 5;
constexpr size_t kFighterFirst = 14;
// The four-byte length at 384 is followed directly by the zlib data at 388, so these two move
// together with the record size and count.
constexpr size_t kFighterZipLen = 384;
constexpr size_t kFighterZip = 388;
constexpr size_t kRankFirst = 14;
// A fight record line (295).
constexpr size_t kFightRecord = 85;
// The record count sits at 14 and takes four bytes, so the lines start at 18.
constexpr size_t kFightFirst = 18;
constexpr int kMaxDan = 21;

// The ladder's final values of an opponent, from its own role variables.
void SetLadderFinalValues(CPlayer* pPlayer)
{
    // This is a reference into the player, so the assignments below change its final property in
    // place. The setters further down then store the same numbers in the player's own values, and
    // the two sets must stay equal.
    tagPlayerFinalProperty& f = pPlayer->GetPlayerFinalProperty();
    f.attack = static_cast<uint32_t>(pPlayer->GetVarInt("PLAYER_ATTACK"));
    f.defense = static_cast<uint32_t>(pPlayer->GetVarInt("PLAYER_DEFANCE"));
    f.hp = static_cast<uint32_t>(pPlayer->GetVarInt("PLAYER_HP"));
    f.mp = static_cast<uint32_t>(pPlayer->GetVarInt("PLAYER_MP"));
    f.hprecover = static_cast<uint32_t>(pPlayer->GetVarInt("PLAYER_HPRECOVER"));
    f.mprecover = static_cast<uint32_t>(pPlayer->GetVarInt("PLAYER_MPRECOVER"));
    f.baoji = static_cast<uint32_t>(pPlayer->GetVarInt("PLAYER_CRITICAL"));
    f.kangbao = static_cast<uint32_t>(pPlayer->GetVarInt("PLAYER_CRITICALDEF"));
    f.hit = static_cast<uint32_t>(pPlayer->GetVarInt("PLAYER_HIT"));
    f.sanbi = static_cast<uint32_t>(pPlayer->GetVarInt("PLAYER_DODGE"));
    f.baojihurt = static_cast<float>(pPlayer->GetVarInt("PLAYER_CRITICAL_HURT"));
    f.baojidef = static_cast<float>(pPlayer->GetVarInt("PLAYER_CRITICAL_HURT_DEF"));
    pPlayer->SetBaseAttack(f.attack);
    pPlayer->SetBaseDefense(f.defense);
    // Maximum and current value come from the same variable, so the opponent starts with full HP
    // and MP.
    pPlayer->SetMaxHP(f.hp);
    pPlayer->SetHP(f.hp);
    pPlayer->SetMaxMP(f.mp);
    pPlayer->SetMP(f.mp);
    pPlayer->SetBaoji(f.baoji);
    pPlayer->SetKangBaoJi(f.kangbao);
    pPlayer->SetHit(f.hit);
    pPlayer->SetShanbi(f.sanbi);
    pPlayer->SetBaoJiAdd(static_cast<uint32_t>(f.baojihurt));
    pPlayer->SetBaoJiDef(static_cast<uint32_t>(f.baojidef));
}

// Forces a dan into 1 to 21: 0 gives 1, and 30 gives 21. HandleLadderRankList multiplies by dan -
// 1, which the lower bound keeps from going negative.
int ClampDan(int32_t nDan)
{
    return nDan < 1 ? 1 : (nDan > kMaxDan ? kMaxDan : nDan);
}

// Folds a missing interface and a missing box into one null result, so callers need a single test.
CMsgBoxPage* MessageBoxPage(CInterface* pPages)
{
    return pPages ? pPages->GetMsgBoxPage() : nullptr;
}

}  // namespace

// Fills the table of member handlers keyed by extended sub-id. Assigning through the index
// replaces a handler already held under the same id.
void GameManager::InitLadderMsgHandleFun()
{
    m_mapMsgExHandleFun[292] = &GameManager::HandleLadderFighterList;
    m_mapMsgExHandleFun[293] = &GameManager::HandleLadderFighterResult;
    m_mapMsgExHandleFun[294] = &GameManager::HandleLadderRankList;
    m_mapMsgExHandleFun[295] = &GameManager::HandleLadderFightRecord;
    m_mapMsgExHandleFun[296] = &GameManager::HandleLadderReward;
    m_mapMsgExHandleFun[297] = &GameManager::HandleLadderRank;
    m_mapMsgExHandleFun[50] = &GameManager::HandleOn1V1Iniviter;
    m_mapMsgExHandleFun[51] = &GameManager::HandleOn1V1Res;
    m_mapMsgExHandleFun[80] = &GameManager::HandleOn1V1Cancel;
    m_mapMsgExHandleFun[255] = &GameManager::HandleOn1V1WinLogic;
}

// ---- Ladder ----

bool GameManager::HandleLadderFighterList(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_LADDER_FIGHTER\n");
    CHighLadderChallengePage* pPage = m_pInterface ? m_pInterface->GetHighLadderChallengePage() : nullptr;
    // With the page hidden the message is dropped unread and still counts as handled, even when it
    // is malformed.
    if (!pPage || !pPage->IsVisible()) {
        return true;
    }
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwRobot = reader.U32(10);
    // The returned pointer is not needed. The call makes the reader check that all five record
    // slots are present, so the reads by record offset further down stay inside the message.
    reader.Bytes(kFighterFirst, kLadderRecord * kLadderRecords);
    const uint32_t dwZipLen = reader.U32(kFighterZipLen);
    // A zero length leaves pZip null while the reader stays Ok. Such a message passes the length
    // test and ends at the inflate test below.
    const unsigned char* pZip = reader.Ok() && dwZipLen > 0 ? reader.Bytes(kFighterZip, dwZipLen) : nullptr;
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_GC_LADDER_FIGHTER: %d bytes do not hold the opponents\n", nLen);
        return false;
    }
    // From here the old opponents are gone: text that does not inflate leaves the page empty,
    // while a message that was too short has already returned above.
    pPage->ClearHighLadderAllPlayer();
    // The static string keeps its buffer from one message to the next, so two calls must not
    // overlap.
    static std::string s_text;
    if (!pZip || !InflateBlock(pZip, dwZipLen, s_text)) {
        vx::console::OutputEx(12, "MSG_GC_LADDER_FIGHTER: the opponents do not inflate\n");
        return false;
    }
    // The length is passed, so the text needs no terminator. Text that does not parse gives a null
    // root, which jansson treats as no array here and ignores in json_decref.
    json_t* pRoot = json_loadb(s_text.data(), s_text.size(), 0, nullptr);
    const size_t nCount = json_is_array(pRoot) ? json_array_size(pRoot) : 0;
    // Opponents by ladder rank: a later one of the same rank replaces the earlier.
    std::map<int32_t, CPlayer*> byRank;
    size_t nBuilt = 0;
    // Element i takes record i; an element past the five records has none and is skipped.
    for (size_t i = 0; i < nCount && i < kLadderRecords && nBuilt < kLadderRecords; ++i) {
        // json_array_get lends its reference, so the element is not released here. It stays valid
        // until pRoot is released after the loop.
        json_t* pText = json_array_get(pRoot, i);
        if (!json_is_string(pText)) {
            continue;
        }
        // The record is chosen by i and not by nBuilt, so a skipped element does not shift the
        // later ones. For i = 2 the record starts at 14 + 148 = 162, with the rank at 202 and the
        // power at 218.
        const size_t nAt = kFighterFirst + kLadderRecord * i;
        CPlayer* pPlayer = new CPlayer();
        pPlayer->json_decode(json_string_value(pText), json_string_length(pText));
        // The role JSON is decoded first, then the power and rank of the binary record are written
        // over it. SetLadderFinalValues has to follow the decoding because it reads the role
        // variables.
        pPlayer->SaveVarInt("PLAYER_POWER", reader.I32(nAt + 56));
        pPlayer->m_nCurLadderRank = reader.I32(nAt + 40);
        SetLadderFinalValues(pPlayer);
        // A rank not seen before gets a null slot, so the delete does nothing. For a repeated rank
        // it frees the earlier opponent, which would leak otherwise because the map holds the only
        // pointer to it.
        CPlayer*& pHeld = byRank[pPlayer->m_nCurLadderRank];
        delete pHeld;
        pHeld = pPlayer;
        ++nBuilt;
    }
    json_decref(pRoot);
    // Walks from the highest rank number to the lowest: ranks 7, 12 and 30 are pushed as 30, 12,
    // 7. The raw pointers are handed to the page and are not deleted here.
    for (auto it = byRank.rbegin(); it != byRank.rend(); ++it) {
        pPage->PushPlayer(it->second);
    }
    pPage->SetRenderAcceptData(false);
    // The value with all bits set means that no index came, and the page then keeps the one it
    // has.
    if (dwRobot != 0xFFFFFFFFu) {
        pPage->SetRobitIndex(dwRobot);
    }
    return true;
}

bool GameManager::HandleLadderFighterResult(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_LADDER_FIGHTRES\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // All fields are read first and checked with one Ok test, before the reward page is touched.
    const uint32_t dwWin = reader.U32(18);
    const int nRankA = reader.I32(26);
    const int nRankB = reader.I32(30);
    const int nRankC = reader.I32(34);
    // The reward text runs from 143 to its zero or the end of the command.
    const std::string strReward = reader.Text(143, reader.Size() > 143 ? reader.Size() - 143 : 0);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_GC_LADDER_FIGHTRES: %d bytes do not hold the result\n", nLen);
        return false;
    }
    CHighLadderChallengeRewardPage* pPage =
        m_pInterface ? m_pInterface->GetHighLadderChallengeRewardPage() : nullptr;
    if (!m_pMainPlayer || !pPage) {
        return true;
    }
    const bool bWon = dwWin >= 1;
    pPage->ClearRewardGoods();
    pPage->AddRewardGoods(strReward.c_str());
    // The comparison is unsigned so that a negative rank C counts as a huge one and not as a
    // better place. A win with B = 120 and C = 80 shows the change from 120 to 80, while C = -1
    // becomes 4294967295 and takes the other branch.
    if (bWon && static_cast<uint32_t>(nRankC) < static_cast<uint32_t>(nRankB)) {
        pPage->SetChangePlayerInfo(nRankC, nRankB, true);
    } else {
        pPage->SetChangePlayerInfo(nRankC, nRankA, false);
    }
    pPage->Open(bWon);
    return true;
}

bool GameManager::HandleLadderRankList(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_GET_LADDER_RANKLIST\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(10);
    // The count is widened before the multiplication. In 32 bits, 58040099 records * 74 would wrap
    // to 30 bytes and pass the check; with a 64-bit size_t the real product is compared.
    if (!reader.Ok() || !reader.Has(kRankFirst, static_cast<size_t>(dwCount) * kLadderRecord)) {
        vx::console::OutputEx(12, "MSG_CG_GET_LADDER_RANKLIST: %u records do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    CTheChartsPage* pPage = m_pInterface ? m_pInterface->GetTheChartsPage() : nullptr;
    if (!pPage) {
        return true;
    }
    const zConfigTable* pAdvance = GetAdvanceTable();
    // The points of table row 1 are used for every dan, and without the table a dan adds nothing
    // to the total.
    const int nAdvance = pAdvance ? pAdvance->cellToInt32(1u, "advancepoint") : 0;
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t nAt = kRankFirst + kLadderRecord * i;
        CTheChartsPage::_CHARTS_ row;
        row.nRank = reader.I32(nAt + 40);
        row.nRoleID = reader.I32(nAt + 44);
        row.strName = reader.Text(nAt + 8, 32);
        row.nLevel = reader.I32(nAt);
        row.nLadderDan = ClampDan(reader.I32(nAt + 48));
        row.nLadderValue = reader.I32(nAt + 56);
        // The total is the points of the dans already passed plus those within the current one.
        // With an advancepoint of 100, dan 3 and 40 points give 2 * 100 + 40 = 240. The 64-bit
        // product cannot overflow before ClampedSum gets it.
        row.nLadderPoints = gmmsg::ClampedSum(static_cast<int64_t>(row.nLadderDan - 1) * nAdvance, reader.I32(nAt + 52));
        row.nList = 10;
        row.nRowValue = reader.I32(nAt + 4);
        row.nTrialExtra = row.nLadderValue;
        pPage->AllPlayerRefresh(row);
    }
    pPage->TrueOpen();
    return true;
}

bool GameManager::HandleLadderFightRecord(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_FIGHT_LADDER_RECORD\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(14);
    if (!reader.Ok() || !reader.Has(kFightFirst, static_cast<size_t>(dwCount) * kFightRecord)) {
        vx::console::OutputEx(12, "MSG_FIGHT_LADDER_RECORD: %u records do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    // Unlike the opponents' message, this one is taken while the page is hidden, so the notices
    // are there when it is shown.
    CHighLadderChallengePage* pPage = m_pInterface ? m_pInterface->GetHighLadderChallengePage() : nullptr;
    if (!pPage) {
        return true;
    }
    pPage->ClearHighLadderNotice();
    const char* pszMe = m_pMainPlayer ? m_pMainPlayer->GetName() : nullptr;
    // Without a main player or name no record can be matched, so the loop does not run and the
    // notices stay cleared.
    for (uint32_t i = 0; i < dwCount && pszMe; ++i) {
        const size_t nAt = kFightFirst + kFightRecord * i;
        const std::string strAttacker = reader.Text(nAt + 16, 32);
        const std::string strDefender = reader.Text(nAt + 48, 32);
        bool bAttacked = false;
        const std::string* pOpponent = nullptr;
        // Which name field matches decides the side: the first means the player attacked, the
        // second that the player was attacked. A record naming neither is left out.
        if (strAttacker == pszMe) {
            bAttacked = true;
            pOpponent = &strDefender;
        } else if (strDefender == pszMe) {
            pOpponent = &strAttacker;
        } else {
            continue;
        }
        const uint32_t dwBefore = reader.U32(nAt + 8);
        const uint32_t dwAfter = reader.U32(nAt + 12);
        // Compares the two unsigned values around the fight: 50 to 50 gives 2, 40 to 50 gives 3,
        // and 50 to 40 gives 1.
        const int nKind = dwBefore == dwAfter ? 2 : (dwAfter > dwBefore ? 3 : 1);
        const time_t tFight = static_cast<time_t>(reader.U32(nAt + 81));
        // localtime_r writes into this local struct and uses the device's time zone, so the same
        // record may show another hour on another device.
        struct tm local;
        localtime_r(&tFight, &local);
        pPage->PushHighLadderNotice(local.tm_hour, local.tm_min, reader.U32(nAt) > 0, bAttacked, pOpponent->c_str(),
                                    reader.I32(nAt + 4), nKind, static_cast<int>(dwAfter));
    }
    return true;
}

// The message has no fields to read; its arrival alone confirms the claim. The flag is set before
// the checks for table and box, so it holds even when no box can be shown.
bool GameManager::HandleLadderReward(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_LADDER_EVERDY_REWARD\n");
    // Today's reward is claimed: the ladder page's claim button goes grey.
    if (m_pMainPlayer) {
        m_pMainPlayer->m_bTodayLadderReward = true;
    }
    const zConfigTable* pTable = GetHighLadderRewardTable();
    CMsgBoxPage* pBox = MessageBoxPage(m_pInterface);
    if (!m_pMainPlayer || !pTable || !pBox) {
        return true;
    }
    // Yesterday's rank is the row key of the reward table. A row or cell that gives no text is
    // treated as an empty reward.
    const int nRank = m_pMainPlayer->GetYestadayLadderRank();
    const char* pszReward = pTable->cell(static_cast<uint32_t>(nRank), "Reward");
    const zConfigTable* pGoods = GetGoodsTable();
    // "name:count" goods joined by "@"; those with a count above 0 are listed.
    std::string strList;
    const std::string strReward = pszReward ? pszReward : "";
    size_t nStart = 0;
    // For "gold:5@gem:0", of 12 characters, the first pass lists "gold:5" and moves to 7. The
    // second drops "gem:0", its count being 0, and sets nStart to 13, which ends the loop. An
    // empty text makes one pass that adds nothing.
    while (nStart <= strReward.size()) {
        size_t nEnd = strReward.find('@', nStart);
        if (nEnd == std::string::npos) {
            nEnd = strReward.size();
        }
        const std::string strItem = strReward.substr(nStart, nEnd - nStart);
        const size_t nColon = strItem.find(':');
        // An item without a colon gets an empty count, which atoi turns into 0, so it is skipped
        // before its name is used.
        const std::string strCount = nColon == std::string::npos ? "" : strItem.substr(nColon + 1);
        if (std::atoi(strCount.c_str()) > 0) {
            const std::string strName = strItem.substr(0, nColon);
            if (!strList.empty()) {
                strList += ' ';
            }
            // The count is put directly before the goods' name, and a space separates entries. The
            // name in the reward text is only a key: the goods table turns it into the id of the
            // displayed text.
            strList += strCount;
            strList += vx::language::GetStringByID(pGoods ? pGoods->cellToInt32(strName.c_str(), "nameid") : 0);
        }
        nStart = nEnd + 1;
    }
    char szText[512];
    if (vx::format::Format(szText, sizeof(szText), vx::language::GetStringByID(30824), nRank, strList.c_str()) < 0) {
        szText[0] = '\0';
    }
    pBox->Open(szText, EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
    // pBox was obtained through m_pInterface, so the interface is known to exist here and needs no
    // second test.
    CHighLadderChallengePage* pLadder = m_pInterface->GetHighLadderChallengePage();
    if (pLadder && pLadder->IsVisible()) {
        pBox->SetParentDlg(pLadder);
    }
    return true;
}

bool GameManager::HandleLadderRank(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_QUSET_LADDER_HISTORY_RANK\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The three fields are read before any is stored, so a short message cannot leave a new rank
    // beside an old claim flag.
    const int nRank = reader.I32(50);
    const int nYesterday = reader.I32(124);
    const uint8_t byTaken = reader.U8(152);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CG_QUSET_LADDER_HISTORY_RANK: %d bytes do not hold the ranks\n", nLen);
        return false;
    }
    if (!m_pMainPlayer) {
        return true;
    }
    m_pMainPlayer->m_nCurLadderRank = nRank;
    m_pMainPlayer->m_nYesterdayLadderRank = nYesterday;
    // A player without a rank yesterday has nothing to claim, so the reward counts as taken: 0
    // gives true whatever byTaken says, and 12 with byTaken 0 gives false. HandleLadderReward sets
    // the flag once the claim is confirmed.
    m_pMainPlayer->m_bTodayLadderReward = nYesterday <= 0 || byTaken != 0;
    return true;
}

// ---- Duel ----

bool GameManager::HandleOn1V1Iniviter(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_PVP_INVITER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const std::string strName = reader.Text(10, 32);
    const uint32_t dwInviter = reader.U32(42);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_PVP_INVITER: %d bytes do not hold the inviter\n", nLen);
        return false;
    }
    // The box's countdown shows the seconds left in the same text; until its
    // first frame the text names the whole time.
    char szText[256];
    if (vx::format::Format(szText, sizeof(szText), vx::language::GetStringByID(30184), strName.c_str(),
                           static_cast<int>(kDuelInviteMs / 1000)) < 0) {
        szText[0] = '\0';
    }
    // In a team the invitation ends at the team page's own message: no duel box opens, no
    // invitation is recorded, and no answer is sent from here.
    if (m_pMainPlayer && m_pMainPlayer->IsMeInTeam()) {
        if (CMyTeamMiniPage* pTeam = m_pInterface ? m_pInterface->GetMyTeamMiniPage() : nullptr) {
            pTeam->MsgBox(-1);
        }
        return true;
    }
    // During a dialogue or a guide, or without a box, the inviter gets answer 2 at once and the
    // player is not asked.
    const bool bBusy = getTalkState() != 0 || GetGuideState() || NewGuide_IsBegin;
    CMsgBoxPage* pBox = MessageBoxPage(m_pInterface);
    if (bBusy || !pBox) {
        Send1V1Answer(2, dwInviter);
        return true;
    }
    pBox->Open(szText, EMSG_YESNO, &Aggre1V1VS, &DisAggre1V1VS, 30138, 30139, 30140, false, false);
    // Both buttons carry the inviter's id, since the yes and no callbacks have to know whom to
    // answer.
    pBox->SetParamYes(&dwInviter, sizeof(dwInviter));
    pBox->SetParamNo(&dwInviter, sizeof(dwInviter));
    pBox->SetLastTime(static_cast<int>(kDuelInviteMs), 30184, strName.c_str());
    // The flag and the start time are what TakeDuelInvitation checks later. They are set only on
    // this path, where a box was really opened.
    m_bDuelInviteOpen = true;
    m_dwDuelInviteTime = vx::time::GetCurTime();
    return true;
}

// Uses up the open invitation and tells whether it was still in time. The flag is cleared either
// way, so a second call returns false until another invitation arrives. If kDuelInviteMs were
// 30000, 29000 ms after opening would still count and 29001 would not.
bool GameManager::TakeDuelInvitation()
{
    // As the box's countdown: less than a second left is over.
    const bool bLive = m_bDuelInviteOpen && vx::time::GetCurTime() - m_dwDuelInviteTime + 1000 <= kDuelInviteMs;
    m_bDuelInviteOpen = false;
    return bLive;
}

bool GameManager::HandleOn1V1Res(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_PVP_QUEST\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwResult = reader.U32(10);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_PVP_QUEST: %d bytes, no result\n", nLen);
        return false;
    }
    static const int kNotice[] = {100195, 100232, 102233};
    // The range test protects the table index: results 1 to 3 map to entries 0 to 2, so 2 shows
    // notice 100232. Other results leave the box open and show nothing.
    if (dwResult < 1 || dwResult > 3) {
        return true;
    }
    CMsgBoxPage* pBox = MessageBoxPage(m_pInterface);
    if (pBox && pBox->IsVisible()) {
        pBox->Close();
    }
    TNotify(kNotice[dwResult - 1], "#00ccff", "", "");
    return true;
}

bool GameManager::HandleOn1V1Cancel(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_PVP_CANCEL\n");
    // Cleared even when no box is visible; otherwise TakeDuelInvitation could still accept the
    // withdrawn invitation until its time ran out.
    m_bDuelInviteOpen = false;
    CMsgBoxPage* pBox = MessageBoxPage(m_pInterface);
    // The notice is tied to the closing, so a cancel that finds no open box passes silently.
    if (pBox && pBox->IsVisible()) {
        pBox->Close();
        TNotify(40041, "#00ccff", "", "");
    }
    return true;
}

bool GameManager::HandleOn1V1WinLogic(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_PVP_RES\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(10);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_PVP_RES: %d bytes, no result\n", nLen);
        return false;
    }
    CMainScenePage* pHud = m_pInterface ? m_pInterface->GetMainScenePage() : nullptr;
    // Only 1 and -1 reach the HUD; another value leaves the last stored result as it was.
    if (pHud && (nResult == 1 || nResult == -1)) {
        pHud->m_nDuelWin = nResult;
    }
    return true;
}
