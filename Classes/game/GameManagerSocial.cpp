// Notice, chat, friend, mail and union messages: server notices for the notice
// line and the information overlay, chat lines, friend changes, the mail list
// and mail contents, team chat, and the player's union and union buildings.
//
// Index: notices and chat · friends · mail · team chat · union · free functions

#include "game/GameManager.h"

#include <jansson.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/FriendPage.h"
#include "interface/social/MailListPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyTeamPage.h"
#include "interface/social/MyTrainUnionInfoPage.h"
#include "interface/social/UnionBuildingPage.h"
#include "interface/social/UnionHallPage.h"
#include "net/Command.h"
#include "net/MsgReader.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "utility/FormatCut.h"
#include "utility/HeldInt.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Decodes the server's notice, chat, friend, mail and union messages and carries their contents
// into the main player's records and the interface pages. InitSocialMsgHandleFun enters the
// handlers in two tables, one for ordinary and one for extended message ids, and has to run before
// such messages are dispatched. A handler reads fields at fixed byte offsets through a MsgReader,
// checks that the message was long enough, and then updates m_pMainPlayer and the pages found
// through m_pInterface. Player and pages are tested separately, since either may be absent when a
// message arrives.
constexpr uint8_t MSG_CG_SHOWGAMENOTIFY = 25;
constexpr uint8_t MSG_CG_CHAT = 30;
constexpr uint8_t MSG_CG_UPDATE_FRIEND = 34;
constexpr uint8_t MSG_GC_NEW_MAIL = 41;
constexpr uint8_t MSG_CG_DEL_MAIL = 44;
constexpr uint8_t MSG_CG_QUEST_MAIL = 45;
constexpr uint8_t MSG_GC_MAIL_CONTENT = 47;
constexpr uint8_t MSG_CG_UINON_QUEST_INFO = 149;
constexpr uint8_t MSG_CG_UINON_BUILDING_MSG = 162;
// These two ids belong to the extended table, so they are numbered apart from the ordinary ids
// above. Extended messages have their fields from byte 10 on, where ordinary ones start at byte 6.
constexpr uint32_t MSG_CGEX_FriendUpdateMsg = 54;
constexpr uint32_t MSG_TEAM_CHAT = 91;

constexpr const char* kNoticeColor = "#00ccff";
// The struct's size is also the width of a mail record in the message, because headers are copied
// byte for byte. A change to stMailTitle therefore shifts the parsing of each record after the
// first.
constexpr size_t kMailHeader = sizeof(stMailTitle);

// "year-month-day" of the local calendar date; negative times count as 0.
std::string MailDate(int32_t nTime)
{
    const time_t t = nTime < 0 ? 0 : static_cast<time_t>(nTime);
    struct tm local {};
    localtime_r(&t, &local);
    char sz[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. Nothing is padded: a
    // tm of 124, 2, 5 becomes "2024-3-5".
    vx::format::Format(sz, sizeof(sz), "%d-%d-%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return sz;
}

// A null interface and an absent page both come back as null, so callers need only one test.
template <class Page>
Page* PageOf(const CInterface* pInterface, Page* (CInterface::*getter)() const)
{
    return pInterface ? (pInterface->*getter)() : nullptr;
}

}  // namespace

// Fills only the entries for the messages handled here. A new message needs its id constant, a
// handler and a line in the table that matches its kind.
void GameManager::InitSocialMsgHandleFun()
{
    m_msgHandleFun[MSG_CG_SHOWGAMENOTIFY] = &GameManager::HandleShowGameNotify;
    m_msgHandleFun[MSG_CG_CHAT] = &GameManager::HandleChat;
    m_msgHandleFun[MSG_CG_UPDATE_FRIEND] = &GameManager::HandleUpdateFriend;
    m_msgHandleFun[MSG_GC_NEW_MAIL] = &GameManager::HandleNewMail;
    m_msgHandleFun[MSG_CG_QUEST_MAIL] = &GameManager::HandleQuestMail;
    m_msgHandleFun[MSG_GC_MAIL_CONTENT] = &GameManager::HandleMailContent;
    m_msgHandleFun[MSG_CG_DEL_MAIL] = &GameManager::HandleDelMail;
    m_msgHandleFun[MSG_CG_UINON_QUEST_INFO] = &GameManager::HandleUnionQuestInfo;
    m_msgHandleFun[MSG_CG_UINON_BUILDING_MSG] = &GameManager::HandleUnionBuildingMsg;
    m_mapMsgExHandleFun[MSG_CGEX_FriendUpdateMsg] = &GameManager::HandleFriendUpdateMsg;
    m_mapMsgExHandleFun[MSG_TEAM_CHAT] = &GameManager::HandleTeamChat;
}

// ---- Notices and chat ----

bool GameManager::HandleShowGameNotify(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SHOWGAMENOTIFY\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int nTextID = reader.I32(6);
    const uint32_t dwColor = reader.U32(10);
    const uint32_t dwPlace = reader.U32(14);
    const uint32_t dwCount = reader.U32(18);
    // The arguments are fields of 128 bytes, the second starting at 22 + 128 = 150. They are read
    // only when the count announces them, so a shorter notice without arguments is not rejected as
    // too short.
    const std::string strArg1 = dwCount == 1 || dwCount == 2 ? reader.Text(22, 128) : std::string();
    const std::string strArg2 = dwCount == 2 ? reader.Text(150, 128) : std::string();
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CG_SHOWGAMENOTIFY: %d bytes are too short\n", nLen);
        return true;
    }
    const std::string strColor = CPromptPage::ChangeUintColor2Str(dwColor, 6);
    if (dwCount <= 2) {
        TNotify(nTextID, strColor.c_str(), strArg1.c_str(), strArg2.c_str());
    }
    // Place 3 puts the text on the notice line in addition to the TNotify message, so the
    // arguments are filled in a second time here. The line is cut to fit 256 bytes.
    if (dwPlace == 3) {
        const char* pszText = vx::language::GetStringByID(nTextID);
        char szLine[256] = {};
        if (dwCount == 0) {
            // Without arguments the text is copied and not used as a format, so a percent sign in
            // it stays as it is.
            CutUtf8(pszText ? pszText : "", szLine, sizeof(szLine));
        } else if (dwCount == 1) {
            FormatCut(szLine, sizeof(szLine), pszText, strArg1);
        } else if (dwCount == 2) {
            FormatCut(szLine, sizeof(szLine), pszText, strArg1, strArg2);
        }
        SetNotifyStr(szLine);
    }
    return true;
}

bool GameManager::HandleChat(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_CHAT\n");
    vx::net::MsgReader reader(pCmd, nLen);
    int nChannel = reader.I32(6);
    std::string strToName = reader.Text(10, 32);
    std::string strName = reader.Text(42, 32);
    const int nValue = reader.I32(74);
    const int32_t nResult = reader.I32(78);
    const uint32_t dwLength = reader.U32(82);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CG_CHAT: %d bytes are too short\n", nLen);
        return true;
    }
    // A negative result means there is no chat line to show. Only -1 tells the player so, with
    // notice 30172; other negative values end silently.
    if (nResult == -1) {
        TNotify(30172, kNoticeColor, "", "");
        return true;
    }
    if (nResult < 0) {
        return true;
    }
    // The text's length comes from the message itself, so it is checked against the bytes really
    // there before the string is built from it.
    const unsigned char* pText = reader.Bytes(86, dwLength);
    if (!pText) {
        vx::console::OutputEx(12, "MSG_CG_CHAT: a text of %u bytes does not fit %d bytes\n", dwLength, nLen);
        return true;
    }
    std::string strText(reinterpret_cast<const char*>(pText), dwLength);
    // Channel 5 is shown as channel 3 with its text set into format 100161, cut to fit 512 bytes.
    // If that format is absent or empty, the line still goes to channel 3 but with its text
    // unchanged.
    if (nChannel == 5) {
        nChannel = 3;
        const char* pszFormat = vx::language::GetStringByID(100161);
        if (pszFormat && *pszFormat) {
            char szLine[512];
            FormatCut(szLine, sizeof(szLine), pszFormat, strText.c_str());
            strText = szLine;
        }
    }
    CChatRoomPage* pChat = PageOf(m_pInterface, &CInterface::GetChatRoomPage);
    if (pChat) {
        // The page takes writable pointers, which is why the strings are non-const locals. They
        // stay valid for this call only, and the length passed for the text leaves out the
        // terminator.
        pChat->decodechatcontent(&strName[0], &strToName[0], nChannel, &strText[0], static_cast<int>(strText.size()),
                                 nValue, false);
    }
    return true;
}

// ---- Friends ----

bool GameManager::HandleUpdateFriend(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_UPDATE_FRIEND\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int nFriendID = reader.I32(6);
    const uint32_t dwChange = reader.U32(10);
    const int nLevel = reader.I32(14);
    const int nValue18 = reader.I32(18);
    const int nValue22 = reader.I32(22);
    const bool bOnline = reader.U8(34) != 0;
    const int nValue35 = reader.I32(35);
    // The name runs to the end of the message, at most 32 characters kept.
    const size_t nNameWidth = reader.Size() > 39 ? std::min<size_t>(33, reader.Size() - 39) : 33;
    // Only an added friend carries a name. The fixed fields end at byte 39, so a message of 50
    // bytes leaves a width of 11, while one of 100 bytes is held to 33.
    std::string strName = dwChange == 2 ? reader.Text(39, nNameWidth) : std::string();
    if (!reader.Ok() || !m_pMainPlayer) {
        return false;
    }
    if (strName.size() > 32) {
        strName.resize(32);
    }
    CFriendPage* pFriends = PageOf(m_pInterface, &CInterface::GetFriendPage);
    // The kinds are 3 for removal, 2 for a new friend and 1 for a change of online state. Kind 2
    // refreshes the page itself because it also shows a notice and returns; kinds 3 and 1 share
    // the refresh below the switch. An unknown kind changes nothing.
    switch (dwChange) {
    case 3:
        m_pMainPlayer->RemoveFriend(nFriendID);
        break;
    case 2:
        m_pMainPlayer->AddFriend(bOnline, nLevel, nFriendID, nValue18, nValue22, strName.c_str(), nValue35);
        if (pFriends) {
            pFriends->UpDateFriend();
        }
        TNotify(30471, kNoticeColor, "", "");
        return true;
    case 1:
        m_pMainPlayer->OnlineUpdate(nLevel, nFriendID, bOnline);
        break;
    default:
        return true;
    }
    if (pFriends) {
        pFriends->UpDateFriend();
    }
    return true;
}

bool GameManager::HandleFriendUpdateMsg(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_FriendUpdateMsg\n");
    constexpr size_t kRecord = 21;
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwKind = reader.U32(10);
    const uint32_t dwCount = reader.U32(14);
    // The count comes from the message, so it is tied to the message's length before the loop
    // relies on it. That is why the reads inside the loop are not checked one by one.
    if (!reader.RecordsFit(18, dwCount, kRecord)) {
        vx::console::OutputEx(12, "MSG_CGEX_FriendUpdateMsg: %u friends do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    if (dwKind != 1 || dwCount == 0 || !m_pMainPlayer) {
        return true;
    }
    for (uint32_t i = 0; i < dwCount; ++i) {
        // Records follow each other without gaps from byte 18, so the third one, i = 2, starts at
        // 18 + 42 = 60. Each holds five 4-byte values and one flag byte, together the 21 bytes of
        // kRecord.
        const size_t nAt = 18 + static_cast<size_t>(i) * kRecord;
        m_pMainPlayer->OnLineFirendUpDate(reader.I32(nAt + 9), reader.U8(nAt + 4) != 0, reader.I32(nAt),
                                          reader.I32(nAt + 5), reader.I32(nAt + 13), reader.I32(nAt + 17));
    }
    // One refresh after the loop is enough for the whole batch.
    if (CFriendPage* pFriends = PageOf(m_pInterface, &CInterface::GetFriendPage)) {
        pFriends->UpDateFriend();
    }
    return true;
}

// ---- Mail ----

bool GameManager::HandleNewMail(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_NEW_MAIL\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const unsigned char* pHeader = reader.Bytes(6, kMailHeader);
    if (!pHeader || !m_pMainPlayer) {
        vx::console::OutputEx(12, "MSG_GC_NEW_MAIL: %d bytes hold no mail header\n", nLen);
        return false;
    }
    stMailTitle header;
    // The header is copied into a local struct because the bytes in the message need not be
    // aligned for stMailTitle. The player is given a pointer to this local, which ends with the
    // handler.
    std::memcpy(&header, pHeader, kMailHeader);
    m_pMainPlayer->addmail(&header);
    return true;
}

bool GameManager::HandleQuestMail(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_QUEST_MAIL\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(6);
    // This check also covers the Bytes call in the loop, whose result goes straight into memcpy
    // without a null test.
    if (!reader.RecordsFit(10, dwCount, kMailHeader)) {
        vx::console::OutputEx(12, "MSG_CG_QUEST_MAIL: %u mails do not fit %d bytes\n", dwCount, nLen);
        return true;
    }
    if (!m_pMainPlayer) {
        return true;
    }
    CMailListPage* pList = PageOf(m_pInterface, &CInterface::GetMailListPage);
    // Clearing comes only after the whole message has been checked, so a bad list leaves the old
    // mail in place. A valid list with a count of 0 empties the mailbox.
    m_pMainPlayer->ClearMail();
    // A list is the whole mailbox: headers of an older list are dropped.
    if (pList) {
        pList->DeletMailInfo();
    }
    unsigned int nUnread = 0;
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t nAt = 10 + static_cast<size_t>(i) * kMailHeader;
        stMailTitle header;
        std::memcpy(&header, reader.Bytes(nAt, kMailHeader), kMailHeader);
        m_pMainPlayer->addmail(&header);
        CMailListPage::MAILINFO info;
        // The page's row is read from the same record the struct was copied from, by offsets
        // inside the header: the title takes 64 bytes from 36 up to 100, where the two dates
        // follow. These offsets must stay in step with stMailTitle.
        info.nMailID = reader.I32(nAt);
        info.nRead = reader.I32(nAt + 108);
        info.nGoods = reader.I32(nAt + 116);
        info.strSendDate = MailDate(reader.I32(nAt + 100));
        info.strSecondDate = MailDate(reader.I32(nAt + 104));
        info.strTitle = reader.Text(nAt + 36, 64);
        // A mail counts as unread when its value at 108 is 0. The count is kept even without a
        // mail page, because the prompt guide below needs it.
        nUnread += info.nRead == 0 ? 1 : 0;
        if (pList) {
            pList->SetMainInfo(info);
        }
    }
    if (CPromptGuide* pGuide = GetPromptGuide()) {
        pGuide->SetMailListNoReadNumber(nUnread);
    }
    if (pList) {
        // Runs once, after the last row has been handed over, so the page works on the complete
        // list.
        pList->RelatedOperate();
    }
    return true;
}

bool GameManager::HandleMailContent(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_MAIL_CONTENT\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int nMailID = reader.I32(6);
    const std::string strText = reader.Text(74, 288);
    // The byte is read as signed, so 0xFF becomes -1 and, like 0, means that no attachments are
    // parsed.
    const int8_t nAttach = static_cast<int8_t>(reader.U8(362));
    const int8_t nSecond = static_cast<int8_t>(reader.U8(364));
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_GC_MAIL_CONTENT: %d bytes are too short\n", nLen);
        return true;
    }
    std::vector<CMailListPage::MailGoodsInfo> vGoods;
    if (nAttach > 0) {
        // The attachments are JSON text from byte 382 to the end of the message. A message that
        // ends earlier gives an empty string, which fails to parse and is logged; the mail's text
        // still reaches the page, with an empty goods list.
        const std::string strJson = reader.Size() > 382 ? reader.Text(382, reader.Size() - 382) : std::string();
        json_error_t error;
        json_t* pArray = json_loads(strJson.c_str(), 0, &error);
        if (!pArray || !json_is_array(pArray)) {
            vx::console::OutputEx(12, "MSG_GC_MAIL_CONTENT: the attachments are no JSON array\n");
        }
        // A failed parse is stopped by the pArray test. A JSON object gets past it, but
        // json_array_size returns 0 for anything that is not an array, so the loop does not run
        // then either.
        for (size_t i = 0; pArray && i < json_array_size(pArray); ++i) {
            CGameObject* pParked = CGameObject::FindFromGarbage(TYPE_GOODS);
            CGoods* pGoods = pParked ? static_cast<CGoods*>(pParked) : new CGoods();
            // The goods object may be a reused one, so its properties are reset before the entry
            // is decoded into it. It serves only to turn the JSON into a name and an amount, which
            // are taken before it is deleted.
            pGoods->ResetProperty();
            pGoods->json_decode(json_array_get(pArray, i));
            vGoods.push_back(CMailListPage::MailGoodsInfo{pGoods->GetOrigName(),
                                                          static_cast<int>(pGoods->getEGP(EGP_CURRENTACCOUNT))});
            delete pGoods;
        }
        // json_decref accepts null, so the failed parse needs no branch of its own.
        json_decref(pArray);
    }
    if (CMailListPage* pList = PageOf(m_pInterface, &CInterface::GetMailListPage)) {
        pList->GetMailContent(nMailID, nAttach, nSecond, strText.c_str(), vGoods);
    }
    return true;
}

bool GameManager::HandleDelMail(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_DEL_MAIL\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int nMailID = reader.I32(6);
    if (!reader.Ok()) {
        return false;
    }
    // The player's mailbox and the page's list are separate stores, and the mail has to leave
    // both. Each is handled alone, so an absent page does not keep the mail in the player's
    // records.
    if (m_pMainPlayer) {
        m_pMainPlayer->RemoveMail(nMailID);
    }
    if (CMailListPage* pList = PageOf(m_pInterface, &CInterface::GetMailListPage)) {
        pList->DeleteMail(nMailID);
    }
    return true;
}

// ---- Team chat ----

bool GameManager::HandleTeamChat(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_TEAM_CHAT\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int nTextID = reader.I32(10);
    const uint32_t dwSender = reader.U32(14);
    CMyTeamPage* pTeam = PageOf(m_pInterface, &CInterface::GetMyTeamPage);
    // Team talk is not stored for later: a line that arrives while the team page is hidden is
    // dropped.
    if (!reader.Ok() || !pTeam || !pTeam->IsVisible()) {
        return false;
    }
    pTeam->AddTalkContent(dwSender, nTextID);
    return true;
}

// ---- Union ----

bool GameManager::HandleUnionQuestInfo(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_UINON_QUEST_INFO\n");
    constexpr size_t kMember = 474;
    constexpr size_t kMemberSize = sizeof(CMyGameUnionInfoPage::tagMyGameUnionInfo::byMemberInfo);
    vx::net::MsgReader reader(pCmd, nLen);
    // The member block starts behind the fixed fields that end at 474, so a message long enough to
    // hold it also holds each field before it. This one test therefore stands in for separate
    // checks of those fields.
    const unsigned char* pMember = reader.Bytes(kMember, kMemberSize);
    const uint32_t dwTraining = reader.U32(458);
    if (!pMember) {
        vx::console::OutputEx(12, "MSG_CG_UINON_QUEST_INFO: %d bytes are too short\n", nLen);
        return false;
    }
    // The value is compared as signed, so 0xFFFFFFFF counts as -1 and selects the regular union.
    const bool bTraining = static_cast<int32_t>(dwTraining) >= 1;
    vx::console::OutputEx(10, bTraining ? "training union\n" : "regular union\n");
    CMyGameUnionInfoPage* pMine = PageOf(m_pInterface, &CInterface::GetMyGameUnionInfoPage);
    CMyTrainUnionInfoPage* pTrain = PageOf(m_pInterface, &CInterface::GetMyTrainUnionInfoPage);
    CMyGameUnionInfoPage::tagMyGameUnionInfo info;
    std::memcpy(info.byMemberInfo, pMember, kMemberSize);
    // "ndegree": the union's ranking place.
    info.nRank = reader.I32(454);
    const int32_t nPosition = reader.I32(514);
    if (!bTraining) {
        // The record's fields in their order: the union's level is its "nclass",
        // the value after it the experience, then the funds.
        info.strFirstText = reader.Text(10, 128);
        // The fields lie end to end: texts at 10, 138 and 170 with widths 128, 32 and 256 reach
        // 426, and twelve 4-byte values from there reach the member block at 474. They are not
        // read in that order, so check a new offset against this layout.
        info.dwBadge = reader.U32(450);
        info.strName = reader.Text(138, 32);
        info.dwLevel = reader.U32(438);
        info.dwExp = reader.U32(430);
        info.dwMoney = reader.U32(434);
        info.dwMemberNum = reader.U32(446);
        info.dwValue[0] = reader.U32(426);
        info.dwValue[1] = reader.U32(442);
        info.dwValue[2] = reader.U32(530);
        info.strDeclaration = reader.Text(170, 256);
        if (m_pMainPlayer) {
            m_pMainPlayer->GetUnionInfo().nPosition = nPosition;
            m_pMainPlayer->GetUnionInfo().nDegree = info.nRank;
            m_pMainPlayer->GetUnionInfo().nClass = static_cast<int32_t>(info.dwLevel);
        }
        // The flag is tested before the end of this handler sets it. A message that arrives while
        // it is still false updates the player's union record but fills neither this page nor the
        // building levels.
        if (pMine && pMine->m_bReady) {
            if (CUnionBuildingPage* pBuilding = PageOf(m_pInterface, &CInterface::GetUnionBuildingPage)) {
                const int nLevels[2] = {reader.I32(466), reader.I32(470)};
                pBuilding->SetBuildingLevel(nLevels);
            }
            pMine->SetMyUnionInfo(info);
        }
    } else {
        char szName[128];
        const char* pszFormat = vx::language::GetStringByID(100181);
        // A training union's name is built from format 100181 with its rank and the value at 462.
        // Without that format the message's own first text is used, cut to fit 128 bytes. The
        // result serves as both first text and name.
        if (pszFormat && *pszFormat) {
            FormatCut(szName, sizeof(szName), pszFormat, info.nRank, reader.U32(462));
        } else {
            CutUtf8(reader.Text(10, 128).c_str(), szName, sizeof(szName));
        }
        info.strFirstText = szName;
        info.strName = szName;
        // For a training union the rank also stands in as the level. Only the position goes into
        // the player's union record here; its degree and class keep their earlier values.
        info.dwLevel = static_cast<uint32_t>(info.nRank);
        if (m_pMainPlayer) {
            m_pMainPlayer->GetUnionInfo().nPosition = nPosition;
        }
        if (pTrain && pTrain->m_bReady) {
            pTrain->SetMyUnionInfo(info);
        }
    }
    // Both pages are marked ready, whichever kind of union the message described.
    if (pMine) {
        pMine->m_bReady = true;
    }
    if (pTrain) {
        pTrain->m_bReady = true;
    }
    return true;
}

bool GameManager::HandleUnionBuildingMsg(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_UINON_BUILDING_MSG\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwKind = reader.U32(6);
    const int32_t nValue = reader.I32(10);
    // Only kind 10 carries a second value. Reading it for the other kinds would make their shorter
    // messages fail the length check below.
    const int32_t nSecond = dwKind == 10 ? reader.I32(14) : 0;
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CG_UINON_BUILDING_MSG: %d bytes are too short\n", nLen);
        return false;
    }
    CUnionHallPage* pHall = PageOf(m_pInterface, &CInterface::GetUnionHallPage);
    CMyGameUnionInfoPage* pMine = PageOf(m_pInterface, &CInterface::GetMyGameUnionInfoPage);
    const bool bHallShown = pHall && pHall->IsVisible();
    // A donation that changed restarts the hall's effect; one that grew flies into the bag.
    auto donation = [&](int nEffect, int nOld, const char* pszGoods) {
        // bHallShown is true only when pHall is not null, so the calls below may use the pointer
        // without another test.
        if (nValue == nOld || !bHallShown) {
            return;
        }
        pHall->StartPartSystem(nEffect);
        if (nValue > nOld) {
            // The difference is taken in 64 bits because two int values can lie further apart than
            // an int can hold. Going from 100 to 150 starts the effect and drops 50; going from
            // 100 to 80 starts the effect only.
            GoodsDropKnapsack(pszGoods, HeldInt32(static_cast<int64_t>(nValue) - nOld));
        }
    };
    switch (dwKind) {
    case 5:
        if (m_pMainPlayer) {
            // The old value has to be read before the setter replaces it, or the lambda would see
            // no change.
            const int nOld = m_pMainPlayer->GetUnionContribute();
            m_pMainPlayer->SetUnionContribute(nValue);
            donation(0, nOld, "gonghuigongxian");
        }
        break;
    case 7:
        // The level is kept twice, on the page and in the player's union record, and both copies
        // have to follow.
        if (pMine) {
            pMine->m_stUnionInfo.dwLevel = static_cast<uint32_t>(nValue);
        }
        if (m_pMainPlayer) {
            m_pMainPlayer->GetUnionInfo().nClass = nValue;
        }
        break;
    case 8:
        if (pMine) {
            pMine->m_stUnionInfo.dwExp = static_cast<uint32_t>(nValue);
        }
        break;
    case 9:
        if (pMine) {
            // The funds are kept only on the page, so the old amount comes from there and must be
            // read before it is overwritten. Without the page there is nothing to compare and no
            // effect starts.
            const int nOld = static_cast<int>(pMine->m_stUnionInfo.dwMoney);
            pMine->m_stUnionInfo.dwMoney = static_cast<uint32_t>(nValue);
            donation(1, nOld, "gonghuizijin");
        }
        break;
    case 10:
        // Kind 10 uses both values: the first names the building type, the second its new level.
        if (CUnionBuildingPage* pBuilding = PageOf(m_pInterface, &CInterface::GetUnionBuildingPage)) {
            pBuilding->SetBuildLevel(static_cast<EU_BUILDING_TYPE>(nValue), nSecond);
        }
        break;
    default:
        break;
    }
    // The building page is refreshed after the switch for each kind, so a shown page follows
    // changes to level, experience and funds as well as to buildings.
    CUnionBuildingPage* pBuilding = PageOf(m_pInterface, &CInterface::GetUnionBuildingPage);
    if (pBuilding && pBuilding->IsVisible()) {
        pBuilding->RefreshPageState();
    }
    return true;
}

// ---- Free functions ----

void SetNotifyStr(const char* pszText)
{
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    // The text is dropped when the interface or its information overlay does not exist; nothing is
    // kept to be shown later.
    if (CEssentialInformation* pInfo = pInterface ? pInterface->GetEssentialInformation() : nullptr) {
        pInfo->SetNotifyStr(pszText);
    }
}

// Forwards to the language table, so callers can look up a text without using the vx::language
// namespace.
const char* GetStringByID(int nID)
{
    return vx::language::GetStringByID(nID);
}
