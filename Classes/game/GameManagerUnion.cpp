// Union messages: the union list (also the union ranking), the member list
// for the union pages, the partner page and the invitation list, the union's
// event lines, and the player's own union record.
//
// Index: records · union list · members · events · own union

#include "game/GameManager.h"

#include <cstring>
#include <utility>

#include "data/zConfigDB.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/framework/InputNumOrTextPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/PartnerSystemPage.h"
#include "interface/social/GameUnionListPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyTrainUnionInfoPage.h"
#include "interface/social/PopUp3Page.h"
#include "interface/social/TeamInvitationListPage.h"
#include "net/MsgReader.h"
#include "net/RoleCommand.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"

namespace {

constexpr uint8_t MSG_CG_UNION_LIST = 151;
constexpr uint8_t MSG_UNION_MEMBER = 156;
constexpr uint8_t MSG_UNION_INFO = 158;
constexpr uint8_t UPDATE_PLAYER_UNION = 159;
constexpr uint8_t MSG_UNION_INFO_ARRAY = 161;

// Each size must reach the end of the last field read from its record: 676 + 32 = 708 for a union,
// byte 77 for a member (78), and 218 + 4 = 222 for an event. The sizes are also the stride between
// records, so a wrong one shifts every record after the first.
constexpr size_t kUnionRecord = 708;
constexpr size_t kMemberRecord = 78;
constexpr size_t kEventRecord = 222;
// A partner's hire stays free this long after the time the role keeps.
constexpr int kPartnerFreeSeconds = 43200;

// ---- Records ----

// One union of a union list record at nAt.
struct UnionListRecord {
    uint32_t dwUnionID;
    // Taken from offset 4, the same bytes that HandleUnionList stores as power for the union list
    // page; the charts page shows them as nValue[1].
    int32_t nLevel;
    int32_t nMembers;
    std::string strName;
    std::string strText;
    int32_t nValue[5];  // at 652, 656, 660, 664, 668
    int32_t nHallLevel;
    std::string strLeader;
};

// Decodes one record by fixed offsets and does not report a short message itself. The caller must
// have shown with RecordsFit that all 708 bytes from nAt are there.
UnionListRecord ReadUnion(vx::net::MsgReader& reader, size_t nAt)
{
    UnionListRecord r;
    r.dwUnionID = reader.U32(nAt);
    r.nLevel = reader.I32(nAt + 4);
    r.nMembers = reader.I32(nAt + 8);
    r.strName = reader.Text(nAt + 12, 128);
    r.strText = reader.Text(nAt + 140, 512);
    for (int i = 0; i < 5; ++i) {
        r.nValue[i] = reader.I32(nAt + 652 + 4 * static_cast<size_t>(i));
    }
    r.nHallLevel = reader.I32(nAt + 672);
    r.strLeader = reader.Text(nAt + 676, 32);
    return r;
}

// Decodes one 78-byte member; bytes 60 to 63 and 72 to 76 are skipped. As with ReadUnion, the
// caller checks beforehand that the record fits.
CMyGameUnionInfoPage::tagUnionMemberInfo ReadMember(vx::net::MsgReader& reader, size_t nAt)
{
    CMyGameUnionInfoPage::tagUnionMemberInfo m;
    m.dwRoleID = reader.U32(nAt);
    m.strName = reader.Text(nAt + 4, 32);
    m.nPower = reader.I32(nAt + 36);
    m.nPositionType = reader.I32(nAt + 40);
    m.nLevel = reader.I32(nAt + 44);
    m.nOccupation = reader.I32(nAt + 48);
    m.nSceneID = reader.I32(nAt + 52);
    m.nValue56 = reader.I32(nAt + 56);
    m.nLogoutTime = reader.I32(nAt + 64);
    m.nValue68 = reader.I32(nAt + 68);
    m.bOnline = reader.U8(nAt + 77) != 0;
    return m;
}

// The partner offer of a member: free while the role's "<id>_HELP" is 0,
// else priced by the hire-cost row that variable names.
CPartnerSystemPage::PARTNER MakePartner(const CMyGameUnionInfoPage::tagUnionMemberInfo& m, const CPlayer* pMain)
{
    // pMain is used without a null test; HandleUnionMember returns early when there is no main
    // player, before it gets here.
    CPartnerSystemPage::PARTNER p;
    p.id = static_cast<int32_t>(m.dwRoleID);
    p.name = m.strName;
    p.occupation = m.nOccupation;
    p.level = m.nLevel;
    p.power = m.nPower;
    char szVar[48];
    vx::format::Format(szVar, sizeof(szVar), "%d_HELP", static_cast<int>(m.dwRoleID));
    const int nHelp = pMain->GetVarInt(szVar);
    // The same variable decides both fields: 0 marks the partner as free, and any value is also
    // the row number for the price. The price is therefore looked up, from row 0, even for a free
    // partner.
    p.free = nHelp == 0 ? 1u : 0u;
    const zConfigTable* pCost = celldb("hiredexpend");
    // Without the cost table the price falls back to 0, while the free flag keeps the value set
    // above.
    p.price = pCost ? pCost->cellToInt32(static_cast<uint32_t>(nHelp), "expend") : 0;
    vx::format::Format(szVar, sizeof(szVar), "%d_HELP_TIME", static_cast<int>(m.dwRoleID));
    // Adds 12 hours to the stored time, so a stored 1000 gives 44200.
    p.freeTime = pMain->GetVarInt(szVar) + kPartnerFreeSeconds;
    return p;
}

}  // namespace

void GameManager::InitUnionMsgHandleFun()
{
    m_msgHandleFun[MSG_CG_UNION_LIST] = &GameManager::HandleUnionList;
    m_msgHandleFun[MSG_UNION_MEMBER] = &GameManager::HandleUnionMember;
    m_msgHandleFun[MSG_UNION_INFO] = &GameManager::HandleUnionInfo;
    m_msgHandleFun[UPDATE_PLAYER_UNION] = &GameManager::HandleUpdatePlayerUnion;
    m_msgHandleFun[MSG_UNION_INFO_ARRAY] = &GameManager::HandleUnionInfoArray;
}

// ---- Union list ----

bool GameManager::HandleUnionList(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_UNION_LIST\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nCount = reader.I32(6);
    // The sign is tested before the cast, because -1 would turn into 4294967295 records. Two
    // unions need 10 + 2 * 708 = 1426 bytes. Once this passes, the loops below can read each
    // record without further checks.
    if (nCount < 0 || !reader.RecordsFit(10, static_cast<uint32_t>(nCount), kUnionRecord)) {
        vx::console::OutputEx(12, "MSG_CG_UNION_LIST: %d unions do not fit %d bytes\n", nCount, nLen);
        return false;
    }
    if (!m_pInterface) {
        return false;
    }
    // One message can feed two pages: the union list page whenever it exists, and after it the
    // charts page if that is open. A missing list page does not stop the charts from being filled.
    if (CGameUnionListPage* pList = m_pInterface->GetGameUnionListPage()) {
        pList->ClearTempList();
        for (int32_t i = 0; i < nCount; ++i) {
            const UnionListRecord r = ReadUnion(reader, 10 + static_cast<size_t>(i) * kUnionRecord);
            CGameUnionListPage::tagUnionDetelInfo info;
            // Records follow the 10 leading bytes without gaps, so union 0 starts at 10 and union
            // 1 at 718.
            const size_t nAt = 10 + static_cast<size_t>(i) * kUnionRecord;
            info.unionId = reader.U32(nAt);
            info.power = reader.U32(nAt + 4);
            info.memberCount = reader.U32(nAt + 8);
            info.name = reader.Text(nAt + 12, 128);
            info.notice = reader.Text(nAt + 140, 512);
            info.joinPower = reader.U32(nAt + 652);
            info.rankingValue = reader.U32(nAt + 656);
            info.createTime = reader.U32(nAt + 660);
            info.rank = reader.U32(nAt + 664);
            info.level = reader.U32(nAt + 668);
            info.hallLevel = reader.U32(nAt + 672);
            info.rankingText = reader.Text(nAt + 676, 32);
            pList->SetUnionListInfo(std::move(info));
        }
        // Sorting waits until all records are in, so the order does not depend on how the message
        // lists them.
        pList->SortUnionList();
    }
    CTheChartsPage* pCharts = m_pInterface->GetTheChartsPage();
    // A closed charts page is not a failure: the message has already served the list page, so it
    // counts as handled.
    if (!pCharts || pCharts->GetPageOpen() != 1) {
        return true;
    }
    pCharts->ClearUnionList();
    for (int32_t i = 0; i < nCount; ++i) {
        const UnionListRecord r = ReadUnion(reader, 10 + static_cast<size_t>(i) * kUnionRecord);
        CTheChartsPage::_UNIONS_ row;
        row.dwUnionID = r.dwUnionID;
        // The row takes its values in a different order from the record: the rank comes from
        // offset 664, nValue[0] from 668 and nValue[3] from 656.
        row.nRank = r.nValue[3];
        row.strName = r.strName;
        row.strLeader = r.strLeader;
        row.nValue[0] = r.nValue[4];
        row.nValue[1] = r.nLevel;
        row.nValue[2] = 0;
        row.nValue[3] = r.nValue[1];
        pCharts->SetUnionListInfo(row);
        // The unsigned id is widened to 64 bits so that one above 0x7FFFFFFF stays positive in the
        // comparison. On a match the player's own union record takes over the rank, which happens
        // only while the charts page is open.
        if (m_pMainPlayer && static_cast<int64_t>(r.dwUnionID) == m_pMainPlayer->GetUnionInfo().nUnionID) {
            m_pMainPlayer->GetUnionInfo().nDegree = r.nValue[3];
        }
    }
    pCharts->SortUnionList();
    return true;
}

// ---- Members ----

bool GameManager::HandleUnionMember(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_UNION_MEMBER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The kind matters only at the end, when neither the partner page nor the invitation list has
    // claimed the message.
    const int32_t nKind = reader.I32(10);
    const int32_t nCount = reader.I32(14);
    if (nCount < 0 || !reader.RecordsFit(18, static_cast<uint32_t>(nCount), kMemberRecord)) {
        vx::console::OutputEx(12, "MSG_UNION_MEMBER: %d members do not fit %d bytes\n", nCount, nLen);
        return false;
    }
    if (!m_pMainPlayer || !m_pInterface) {
        return false;
    }
    const uint32_t dwSelf = m_pMainPlayer->GetID();
    // Decodes a member on demand, so each branch below reads the records in its own loop. It holds
    // the reader by reference and must not outlive this call.
    auto member = [&](int32_t i) { return ReadMember(reader, 18 + static_cast<size_t>(i) * kMemberRecord); };

    // The same member message serves several pages, and the first one that is waiting takes it
    // alone: the partner page, then a visible invitation list, then a union page. Reordering these
    // blocks would send the members to a different page when two are open.
    CPartnerSystemPage* pPartner = m_pInterface->GetPartnerSystemPage();
    if (pPartner && pPartner->FromPartnerOpen() == 1) {
        // Any result other than 1 ends the handling here; the members are not offered to the pages
        // further down.
        if (pPartner->InitPartnerInfo() != 1) {
            return true;
        }
        for (int32_t i = 0; i < nCount; ++i) {
            const CMyGameUnionInfoPage::tagUnionMemberInfo m = member(i);
            // The player cannot be their own partner, so their record is left out.
            if (m.dwRoleID != dwSelf) {
                pPartner->SetPartnerInfo(MakePartner(m, m_pMainPlayer));
            }
        }
        pPartner->OpenParthenPage();
        return true;
    }
    CTeamInvitationListPage* pInvite = m_pInterface->GetTeamInvitationListPage();
    if (pInvite && pInvite->IsVisible()) {
        pInvite->clearplayer();
        for (int32_t i = 0; i < nCount; ++i) {
            const CMyGameUnionInfoPage::tagUnionMemberInfo m = member(i);
            // Only members who are online can be invited, and the player's own entry is skipped.
            if (m.bOnline && m.dwRoleID != dwSelf) {
                pInvite->addplayer(m.nOccupation, m.strName.c_str(), m.nLevel, m.dwRoleID);
            }
        }
        return true;
    }
    // A kind of 0 or below fills CMyGameUnionInfoPage, a positive one CMyTrainUnionInfoPage.
    if (nKind <= 0) {
        CMyGameUnionInfoPage* pMine = m_pInterface->GetMyGameUnionInfoPage();
        if (!pMine) {
            return true;
        }
        pMine->ClearUnionMemberInfo();
        for (int32_t i = 0; i < nCount; ++i) {
            const CMyGameUnionInfoPage::tagUnionMemberInfo m = member(i);
            pMine->SetUnionMemberInfo(m);
            // The player's own entry also refreshes the position in their union record. The other
            // branches leave that position unchanged.
            if (m.dwRoleID == dwSelf) {
                m_pMainPlayer->GetUnionInfo().nPosition = m.nPositionType;
            }
        }
        pMine->SortMemberList();
        return true;
    }
    if (CMyTrainUnionInfoPage* pTrain = m_pInterface->GetMyTrainUnionInfoPage()) {
        pTrain->ClearUnionMemberInfo();
        for (int32_t i = 0; i < nCount; ++i) {
            pTrain->SetUnionMemberInfo(member(i));
        }
        pTrain->SortMemberList();
    }
    return true;
}

// ---- Events ----

void GameManager::AddUnionEvent(const unsigned char* pRecord)
{
    // Offsets count from the start of the 222-byte record, whose first 6 bytes are skipped. That
    // lets a single event, where the record is the message from byte 0, and an array entry share
    // this code. pRecord must point to at least 222 bytes.
    vx::net::MsgReader reader(pRecord, static_cast<int>(kEventRecord));
    const int32_t nKind = reader.I32(6);
    const int32_t nTextID = reader.I32(10);
    const std::string strArg = reader.Text(14, 192);
    const int32_t nPosition = reader.I32(206);
    const uint32_t dwTime = reader.U32(218);
    // Kinds outside 1 to 3 are dropped silently, as are events whose text is missing or empty.
    if (nKind < 1 || nKind > 3) {
        return;
    }
    const char* pszFormat = vx::language::GetStringByID(nTextID);
    if (!pszFormat || !*pszFormat) {
        return;
    }
    // The format is a language text (downloadable): the checked formatter.
    char szLine[512];
    // Kind 2 is the one whose text takes a second argument, the name of a position. If that name
    // has no text the whole event is dropped, so no line appears with a gap in it.
    if (nKind == 2) {
        const char* pszPosition = vx::language::GetStringByID(CMyGameUnionInfoPage::PositionTextID(nPosition));
        if (!pszPosition || !*pszPosition) {
            return;
        }
        FormatCut(szLine, sizeof(szLine), pszFormat, strArg, pszPosition);
    } else {
        FormatCut(szLine, sizeof(szLine), pszFormat, strArg);
    }
    // The player's "UNION_TYPE" picks the page, not the event itself: 2 goes to
    // CMyGameUnionInfoPage and 1 to CMyTrainUnionInfoPage. Without a main player the type counts
    // as 0 and the line is discarded.
    const int nType = m_pMainPlayer ? m_pMainPlayer->GetVarInt("UNION_TYPE") : 0;
    if (nType == 2) {
        if (CMyGameUnionInfoPage* pMine = m_pInterface ? m_pInterface->GetMyGameUnionInfoPage() : nullptr) {
            pMine->SetUnionRecord(dwTime, szLine);
        }
    } else if (nType == 1) {
        if (CMyTrainUnionInfoPage* pTrain = m_pInterface ? m_pInterface->GetMyTrainUnionInfoPage() : nullptr) {
            pTrain->SetUnionRecord(dwTime, szLine);
        }
    }
}

bool GameManager::HandleUnionInfo(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_UNION_INFO\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // Asks for the full 222 bytes from the start of the message, so a shorter one gives null and
    // is refused before AddUnionEvent reads it.
    const unsigned char* pRecord = reader.Bytes(0, kEventRecord);
    if (!pRecord) {
        vx::console::OutputEx(12, "MSG_UNION_INFO: %d bytes do not hold the event\n", nLen);
        return false;
    }
    AddUnionEvent(pRecord);
    return true;
}

bool GameManager::HandleUnionInfoArray(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_UNION_INFO_ARRAY\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nCount = reader.I32(6);
    if (nCount < 0 || !reader.RecordsFit(10, static_cast<uint32_t>(nCount), kEventRecord)) {
        vx::console::OutputEx(12, "MSG_UNION_INFO_ARRAY: %d events do not fit %d bytes\n", nCount, nLen);
        return false;
    }
    for (int32_t i = 0; i < nCount; ++i) {
        // RecordsFit has already covered each index, so the pointer goes on without a null test.
        // Event 2, for example, starts at 10 + 2 * 222 = 454.
        AddUnionEvent(reader.Bytes(10 + static_cast<size_t>(i) * kEventRecord, kEventRecord));
    }
    return true;
}

// ---- Own union ----

bool GameManager::HandleUpdatePlayerUnion(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "UPDATE_PLAYER_UNION\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const unsigned char* pRecord = reader.Bytes(6, sizeof(Cmd::stUnionPlayerInfo));
    if (!pRecord) {
        vx::console::OutputEx(12, "UPDATE_PLAYER_UNION: %d bytes do not hold the union record\n", nLen);
        return false;
    }
    if (!m_pMainPlayer) {
        return false;
    }
    Cmd::stUnionPlayerInfo info;
    // Copied out because the record sits at byte 6 of the message, where the struct's alignment is
    // not guaranteed.
    std::memcpy(&info, pRecord, sizeof(info));
    // The new record has to be stored before syscUnion runs, since that call receives no data of
    // its own.
    m_pMainPlayer->SetUnionMyInfo(&info);
    m_pMainPlayer->syscUnion();
    // An id of 1 or more means the player is in a union, so no page needs clearing. The player's
    // record is already updated by now, even when there is no page table.
    if (info.nUnionID >= 1 || !m_pInterface) {
        return true;
    }
    // The player left or lost the union.
    if (CMyGameUnionInfoPage* pMine = m_pInterface->GetMyGameUnionInfoPage()) {
        pMine->ClearUnionMemberInfo();
        pMine->ClearUnionRecord();
        if (pMine->IsVisible()) {
            pMine->Close();
        }
    }
    CInputNumOrTextPage* pInput = m_pInterface->GetInputNumOrTextPage();
    // Only kinds 0 and 1 of the input page are closed; an input page opened with kind 2 or higher
    // stays open. The popup below follows the same limit with its mode.
    if (pInput && pInput->IsVisible() && pInput->GetKind() < 2) {
        pInput->Close();
    }
    CPopUp3Page* pPopup = m_pInterface->GetPopUp3Page();
    if (pPopup && pPopup->IsVisible() && pPopup->GetMode() < 2) {
        pPopup->Close();
    }
    return true;
}
