// A fight scene's two secondary objectives, its result and the scene-over
// report to the server.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/results/SorcePage.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/ClientConnect.h"
#include "net/Command.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"

namespace {

// The objective's parameter: "secondnum1" or "secondnum2" of the scene's row.
const char* SecondParam(int nSceneConfigID, int n)
{
    // Any n other than 1 reads the second column. A missing table or cell gives an empty string,
    // so number parsing in the callers yields 0 instead of touching a null pointer.
    const zConfigTable* pTable = GetCustomsPassInformationTable();
    const char* psz = pTable ? pTable->cell(static_cast<uint32_t>(nSceneConfigID), n == 1 ? "secondnum1" : "secondnum2")
                             : nullptr;
    return psz ? psz : "";
}

// "id:count@id:count" entries; pieces without a count read 0.
template <typename Entry>
void ReadKillList(const char* psz, std::vector<Entry>& out)
{
    out.clear();
    const char* p = psz;
    // Walks the text piece by piece: "101:3@102" gives {101, 3} and then {102, 0}. Empty pieces,
    // as in "101:3@@102:1", add no entry, and a null or empty text leaves the list empty.
    while (p && *p) {
        const char* pEnd = std::strchr(p, '@');
        const std::string piece(p, pEnd ? static_cast<size_t>(pEnd - p) : std::strlen(p));
        if (!piece.empty()) {
            Entry e;
            e.nMonsterID = std::atoi(piece.c_str());
            const size_t colon = piece.find(':');
            e.nLimit = colon == std::string::npos ? 0 : std::atoi(piece.c_str() + colon + 1);
            out.push_back(e);
        }
        p = pEnd ? pEnd + 1 : nullptr;
    }
}

// Network state 1: the game connection is up.
bool NetworkConnected()
{
    const vx::net::ClientConnect* pConnect = gm::GetClientConnect();
    return pConnect && pConnect->IsConnected();
}

}  // namespace

// The type must be set before SceneSecondDataBegin runs for the same n, because that method picks
// the field to fill by it. Values of n other than 1 and 2 are ignored.
void CScene::SetSceneSecondType(int n, int nType)
{
    if (n == 1 || n == 2) {
        m_nSecondType[n - 1] = nType;
    }
}

// Parses the scene's parameter into the field that belongs to the objective's type. Apart from the
// type and the success flag, these fields are shared by both objectives, so two objectives of one
// type work on the same limit and counter.
void CScene::SceneSecondDataBegin(int n)
{
    if (n != 1 && n != 2) {
        return;
    }
    const char* pszParam = SecondParam(m_nSceneConfigID, n);
    switch (m_nSecondType[n - 1]) {
    case 2: {
        CPlayer* pMain = GetMainPlayer();
        const float fMax = pMain ? static_cast<float>(pMain->GetMaxHP()) : 0.0f;
        // The parameter is a share of the maximum HP: "0.5" with 1000 HP gives a limit of 500.
        // Without a main player the limit is 0, which no HP value falls below.
        m_dwHPLimit = static_cast<uint32_t>(static_cast<float>(std::atof(pszParam)) * fMax);
        break;
    }
    case 3: m_nCountLimit = std::atoi(pszParam); break;
    case 4: ReadKillList(pszParam, m_vKillList); break;
    case 5: m_nTarget = std::atoi(pszParam); break;
    case 6: ReadKillList(pszParam, m_vSpareList); break;
    case 7: m_nStageLimit = std::atoi(pszParam); break;
    case 8: m_fNpcHPShare = static_cast<float>(std::atof(pszParam)); break;
    case 9: {
        std::vector<tagKillEntry> ids;
        ReadKillList(pszParam, ids);
        // Only the first three ids are kept. Id 0 marks an unused slot, and the second number is 1
        // until SceneSecondCheck sees that id.
        for (size_t i = 0; i < 3; ++i) {
            m_nForbidden[i][0] = i < ids.size() ? ids[i].nMonsterID : 0;
            m_nForbidden[i][1] = 1;
        }
        break;
    }
    default: break;
    }
}

// Records one event for an objective. The kind comes from the caller and is not compared with the
// stored type, so callers ask for the type first. Types 1 and 8 need no events, since
// SceneSecondIsFinish works them out from the clock and the NPC's HP.
void CScene::SceneSecondCheck(int nKind, int n, int nValue)
{
    const int i = n == 1 ? 0 : 1;
    switch (nKind) {
    case 2: {
        CPlayer* pMain = GetMainPlayer();
        // The flag is only ever cleared here, so healing back above the limit does not win the
        // objective back.
        if (pMain && pMain->GetHP() < m_dwHPLimit) {
            m_bySecondSuccess[i] = 0;
        }
        break;
    }
    case 3:
        // Reaching the limit already fails: with a limit of 3, two events are allowed and the
        // third clears the flag.
        if (++m_nCount >= m_nCountLimit) {
            m_bySecondSuccess[i] = 0;
        }
        break;
    case 4:
        for (tagKillEntry& e : m_vKillList) {
            e.nKilled += e.nMonsterID == nValue ? 1 : 0;
        }
        break;
    case 5: ++m_nCounter; break;
    case 6:
        for (tagKillEntry& e : m_vSpareList) {
            e.nKilled += e.nMonsterID == nValue ? 1 : 0;
        }
        break;
    case 7: m_nStageReached = nValue; break;
    case 9:
        for (auto& pair : m_nForbidden) {
            if (pair[0] == nValue) {
                pair[1] = 0;
            }
        }
        break;
    default: break;
    }
}

// Returns 1 when the objective is met at the moment of the call. An n other than 1 or 2 is judged
// as type 1 with a limit of 0 seconds, and an unset type of -1 gives 0.
int CScene::SceneSecondIsFinish(int n)
{
    const int nKind = n == 1 || n == 2 ? m_nSecondType[n - 1] : 1;
    const int i = n == 2 ? 1 : 0;
    switch (nKind) {
    case 1: {
        const int nLimit = n == 1 || n == 2 ? std::atoi(SecondParam(m_nSceneConfigID, n)) : 0;
        // The scene time is kept in milliseconds and the limit in seconds: 59500 ms against "60"
        // compares 59.5 with 60 and passes.
        return m_fTotalTime / 1000.0f <= static_cast<float>(nLimit) ? 1 : 0;
    }
    case 2:
    case 3: return m_bySecondSuccess[i];
    case 4:
        // Each listed monster must reach its own count, and surplus kills of one do not make up
        // for another. An empty list counts as met.
        for (const tagKillEntry& e : m_vKillList) {
            if (e.nKilled < e.nLimit) {
                return 0;
            }
        }
        return 1;
    // The target itself is already too many: with a target of 5, a counter of 4 passes and 5
    // fails.
    case 5: return m_nCounter < m_nTarget ? 1 : 0;
    case 6:
        for (const tagKillEntry& e : m_vSpareList) {
            // The count is the number of kills that breaks the objective, so "101:1" forbids
            // killing 101 at all. An entry without a count has limit 0 and fails from the start.
            if (e.nKilled >= e.nLimit) {
                return 0;
            }
        }
        return 1;
    case 7: return m_nStageLimit >= m_nStageReached ? 1 : 0;
    case 8: {
        // The NPC must still be a child of the scene, otherwise the objective fails. With a share
        // of 0.5 and 2000 maximum HP it needs at least 1000 HP left.
        CGameObject* p = m_dwNpcObjectID ? FindChildObject(TYPE_MONSTER, m_dwNpcObjectID) : nullptr;
        CShape* pNpc = static_cast<CShape*>(p);
        return pNpc && static_cast<float>(pNpc->GetHP()) >= static_cast<float>(pNpc->GetMaxHP()) * m_fNpcHPShare
                   ? 1
                   : 0;
    }
    case 9:
        for (const auto& pair : m_nForbidden) {
            if (pair[0] != 0 && pair[1] == 0) {
                return 0;
            }
        }
        return 1;
    default: return 0;
    }
}

// Returns both objectives to the unset state. The success flags start at 1 because events can only
// take them away, while type -1 keeps an unset objective from counting as met.
void CScene::SceneSecondClear()
{
    m_nSecondType[0] = m_nSecondType[1] = -1;
    m_bySecondSuccess[0] = m_bySecondSuccess[1] = 1;
    m_dwHPLimit = 0;
    m_nCountLimit = m_nCount = m_nTarget = m_nCounter = m_nStageLimit = m_nStageReached = 0;
    m_fNpcHPShare = 0.0f;
    for (auto& pair : m_nForbidden) {
        pair[0] = 0;
        pair[1] = 1;
    }
    m_vKillList.clear();
    m_vSpareList.clear();
}

// Both objectives have to be judged before the clear, which wipes the types and counters they are
// judged by. A second call without new setup therefore returns 0.
int CScene::CaculateSceneSecond()
{
    const int n = SceneSecondIsFinish(1) + SceneSecondIsFinish(2);
    SceneSecondClear();
    return n;
}

// Turns the flags left by the stage and clock code into a win or a loss and runs the matching page
// script. A fail type outside 1 to 5 is reported as lost with reason 0. Returns the script's
// value, or 0 without a page script.
int CScene::dealWithResult(int nFailType)
{
    bool bWin = false;
    int nFail = 0;
    switch (nFailType) {
    case 1:
    case 2: bWin = m_byWon != 0; break;
    case 3:
        bWin = !m_byTimedOut && m_byWon;
        nFail = 1;
        break;
    case 4:
        bWin = !m_byTimedOut && m_byKeyMonsterKilled;
        nFail = 1;
        break;
    case 5:
        // Time running out is a win here if the NPC is still alive, as is clearing the last stage.
        // If the NPC dies before the time is up and no win was recorded, the result is a loss with
        // reason 2.
        bWin = (m_byTimedOut && !m_byNpcDied) || m_byWon;
        nFail = m_byTimedOut ? 1 : 2;
        break;
    default: break;
    }
    CToLuaScript* pPage = gm::GetGlobalScript(gm::GLOBAL_SCRIPT_PAGE);
    if (!pPage) {
        return 0;
    }
    const char* pszFunction = bWin ? "preonbattewin" : "preonbattefailed";
    const int nRet = bWin ? pPage->ExecuteGlobalFunction(pszFunction, GetSceneID())
                          : pPage->ExecuteGlobalFunction(pszFunction, GetSceneID(), nFail, 0);
    vx::console::OutputEx(14, "scene %d result: %s -> %d\n", GetSceneID(), pszFunction, nRet);
    return nRet;
}

void CScene::SendSceneCaculateMsg(int nUnused, int nResult)
{
    (void)nUnused;
    static const std::vector<CSorcePage::tagReward> kNone;
    CInterface* pPages = gm::GetInterface();
    CSorcePage* pScore = pPages ? pPages->GetScorePage() : nullptr;
    const std::vector<CSorcePage::tagReward>& rewards = pScore ? pScore->m_vReward : kNone;
    // The report is sized from the item count; names are cut to 127 bytes.
    const uint32_t n = static_cast<uint32_t>(rewards.size());
    // A 26-byte head is followed by 136 bytes per item, so two items make 298 bytes. The zero fill
    // matters: a name takes at most 127 of its last 128 bytes, which leaves a terminating zero.
    std::vector<uint8_t> buf(26 + 136 * static_cast<size_t>(n), 0);
    auto put32 = [&](size_t off, uint32_t v) { std::memcpy(&buf[off], &v, 4); };
    buf[0] = 1;
    buf[1] = 247;
    put32(6, 94);
    put32(10, static_cast<uint32_t>(m_fTotalTime / 1000.0f));
    put32(14, static_cast<uint32_t>(nResult));
    put32(18, n);
    for (uint32_t i = 0; i < n; ++i) {
        const size_t off = 26 + 136 * static_cast<size_t>(i);
        put32(off + 4, static_cast<uint32_t>(rewards[i].nAmount));
        const std::string& name = rewards[i].strName;
        std::memcpy(&buf[off + 8], name.data(), name.size() < 127 ? name.size() : 127);
    }
    vx::console::OutputEx(14, "tagClientSceneOver\n");
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf.data()),
                                                static_cast<int>(buf.size()));
}

// Both steps wait until slow motion and the black screen are over. m_byResultNotDealt lets the
// result script run once until ResetSceneInfo sets it again.
void CScene::UpdateResultAndReport()
{
    if (m_byResultPending && m_byResultNotDealt && !m_bSlowMotion && !m_bBlack) {
        m_byResultNotDealt = 0;
        dealWithResult(m_nFailType);
    }
    // m_nMsgState holds the result to send, and -1 means there is none. It is kept while the
    // connection is down, and the reset to -1 afterwards stops the report from being sent on each
    // update.
    if (NetworkConnected() && !m_bSlowMotion && !m_bBlack && m_nMsgState != -1) {
        CaculateSceneSecond();
        SendSceneCaculateMsg(0, m_nMsgState);
        m_nMsgState = -1;
    }
}
