// Role progress and notice messages: bounty tasks (1/240), the bag after a
// change (1/95), equipment refresh (1/74, 1/92), titles (1/144),
// achievements (1/141), announcements (1/99), voice data (1/124), a learnt
// skill (1/73), the activity board's news (sub-id 257) and gift claims
// (sub-id 280). Every count, record and length is checked through
// vx::net::MsgReader; a message that does not hold them changes nothing.
//
// Contents: remembered NPC · bounty tasks · bag and equipment · titles ·
// achievements · announcements · voice data · skills and gifts

#include <jansson.h>

#include <cstring>
#include <string>

#include "game/GameManager.h"
#include "game/GameManagerMsg.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/activities/GameActivityNotice.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/equipment/WashRefinePage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/AchievementPage.h"
#include "interface/growth/TitlePage.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "interface/items/BackpackPage.h"
#include "interface/social/ChatRoomPage.h"
#include "net/MsgReader.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// 1/240: bounty task records.
constexpr size_t kHuntFirst = 10;
// Five 4-byte fields, so record i starts at 10 + 20 * i; record 2, for instance, starts at byte
// 50.
constexpr size_t kHuntRecord = 20;
// 1/144: the worn title, then the title records.
constexpr size_t kWornTitle = 18;
constexpr size_t kTitleFirst = 154;
// The records are copied byte for byte into stUseTitle, so a change to its members or padding also
// changes the stride read from the message and must match what the server sends.
constexpr size_t kTitleRecord = sizeof(stUseTitle);
// 1/141: sub-progress records.
constexpr size_t kStepFirst = 30;
// Two 4-byte integers and one flag byte, packed without padding. The fields are therefore read one
// by one and the stride is not taken from sizeof(stAchStep).
constexpr size_t kStepRecord = 9;
// 1/99: five argument texts, the raw text's length and the raw text.
constexpr size_t kNotifyArgFirst = 18;
constexpr size_t kNotifyArgWidth = 128;
constexpr int kNotifyMaxArgs = 5;
// The argument texts end here: 18 + 5 * 128 = 658. The 4-byte length follows and the raw text
// starts at 662, so these constants have to move together.
constexpr size_t kNotifyRawLength = 658;
constexpr size_t kNotifyRaw = 662;
constexpr size_t kNotifyMaxText = 4095;
// 1/124: voice id, data length, data.
constexpr size_t kVoiceIDBytes = 64;
// The id fills bytes 6 to 69, the length takes the 4 bytes from 70, and the data start at 74.
constexpr size_t kVoiceLength = 70;
constexpr size_t kVoiceData = 74;

constexpr uint32_t kNewTitleText = 30863;
constexpr int kGiftSound = 51;

// The longest prefix of at most n bytes that ends on a whole UTF-8 character.
size_t Utf8Prefix(const char* p, size_t n)
{
    // Steps back over at most three continuation bytes (10xxxxxx), the most a UTF-8 character can
    // have, so that p[start - 1] is the lead byte of the last character.
    size_t start = n;
    for (int back = 0; back < 3 && start > 0; ++back) {
        if ((static_cast<unsigned char>(p[start - 1]) & 0xC0) != 0x80) {
            break;
        }
        --start;
    }
    // Reached when n is 0 or when all of the at most three bytes are continuation bytes. Returning
    // here also keeps p[start - 1] from reading before the text.
    if (start == 0) {
        return n;
    }
    const unsigned char lead = static_cast<unsigned char>(p[start - 1]);
    // The lead byte's high bits give the length of its character. A byte that is no valid lead
    // counts as 1, so malformed text is kept as it is.
    const size_t need = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // Drops the last character if it needs more bytes than are left. With 'a', 'b', E4, BD and n =
    // 4, start is 3 and need is 3; 2 + 3 exceeds 4, so the result is 2 and just "ab" stays.
    return start - 1 + need > n ? start - 1 : n;
}

// A 128-byte title name as a terminated text.
void TitleRecord(const unsigned char* pBytes, stUseTitle& out)
{
    std::memcpy(&out, pBytes, sizeof(out));
    // The name in the message may fill the whole field, so the last byte is overwritten to let
    // szTitle be used as a C string. The caller must supply sizeof(stUseTitle) readable bytes.
    out.szTitle[sizeof(out.szTitle) - 1] = '\0';
}

}  // namespace

// Fills the two handler tables, one indexed by message number and one keyed by sub-id. The
// handlers return false when a message is refused or the main player they need is absent, and true
// when it was understood, even if there was nothing to show.
void GameManager::InitProgressMsgHandleFun()
{
    m_msgHandleFun[240] = &GameManager::HandleHuntTask;
    m_msgHandleFun[95] = &GameManager::HandleReFreshBag;
    m_msgHandleFun[74] = &GameManager::HandleLogicEquipReFresh;
    m_msgHandleFun[92] = &GameManager::HandleSaveReFreshEquip;
    m_msgHandleFun[144] = &GameManager::HandleUpdateUsingTitle;
    m_msgHandleFun[141] = &GameManager::HandleUpdateAchiviment;
    m_msgHandleFun[99] = &GameManager::HandleSysNotify;
    m_msgHandleFun[124] = &GameManager::HandleVchatGetVMessage;
    m_msgHandleFun[73] = &GameManager::HandleRoleStudySkill;
    m_mapMsgExHandleFun[257] = &GameManager::HandleGameNotie;
    m_mapMsgExHandleFun[280] = &GameManager::HandleGiftGetResult;
}

// ---- Remembered NPC ----

void GameManager::SetNpc(CMonster* pNpc)
{
    // The id is kept instead of the pointer, so a monster that is deleted later leaves no dangling
    // pointer behind. A null argument stores 0, which GetRememberedNpc treats as no NPC.
    m_dwRememberedNpcID = pNpc ? pNpc->GetID() : 0;
}

CMonster* GameManager::GetRememberedNpc()
{
    if (m_dwRememberedNpcID == 0 || !m_pCurScene) {
        return nullptr;
    }
    // Looked up afresh on each call and in the current scene, so the result is null once the
    // monster is no longer found there. Callers must test it.
    CGameObject* pObject = m_pCurScene->GetChildObjectByTypeId(TYPE_MONSTER, m_dwRememberedNpcID);
    return pObject ? dynamic_cast<CMonster*>(pObject) : nullptr;
}

// ---- Bounty tasks ----

bool GameManager::HandleHuntTask(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_HUNT_TASK\n");
    if (!m_pMainPlayer) {
        return false;
    }
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(6);
    // The count is checked before the first record is applied, so a short message cannot leave
    // half of the tasks updated. A count of 3 needs 10 + 3 * 20 = 70 bytes.
    if (!reader.RecordsFit(kHuntFirst, dwCount, kHuntRecord)) {
        gmmsg::BadMessage("MSG_HUNT_TASK", nLen);
        return false;
    }
    CMiniMapPage* pTracker = m_pInterface ? m_pInterface->GetMiniMapPage() : nullptr;
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t off = kHuntFirst + kHuntRecord * i;
        taskItem task;
        task.id = reader.I32(off);
        task.process = reader.I32(off + 4);
        task.state = reader.I32(off + 8);
        task.star = reader.I32(off + 12);
        task.target = reader.I32(off + 16);
        // The record's position in the message is the task's slot number. Slots beyond the count
        // are not touched here.
        m_pMainPlayer->SetHuntTask(static_cast<int>(i), task);
        if (pTracker) {
            pTracker->SetQuestState(static_cast<unsigned int>(task.id), static_cast<unsigned int>(task.state));
        }
    }
    if (CBountyMissionPage* pPage = m_pInterface ? m_pInterface->GetBountyMissionPage() : nullptr) {
        pPage->RefurbishButtonType();
    }
    return true;
}

// ---- Bag and equipment ----

bool GameManager::HandleReFreshBag(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_REFRESH_BAG\n");
    if (!m_pMainPlayer) {
        return false;
    }
    vx::net::MsgReader reader(pCmd, nLen);
    // The size is compared first because the subtraction is unsigned: a message shorter than 10
    // bytes would otherwise wrap to a huge length.
    const size_t nText = reader.Size() > 10 ? reader.Size() - 10 : 0;
    const unsigned char* pText = nText ? reader.Bytes(10, nText) : nullptr;
    if (!pText) {
        gmmsg::BadMessage("MSG_REFRESH_BAG", nLen);
        return false;
    }
    // The text ends at its zero byte or at the end of the message.
    const void* pEnd = std::memchr(pText, 0, nText);
    // The length stops before the zero byte because json_loadb, called without flags, refuses
    // input that has anything but white space after the JSON value.
    const size_t nUsed = pEnd ? static_cast<size_t>(static_cast<const unsigned char*>(pEnd) - pText) : nText;
    json_error_t error;
    json_t* pRoot = json_loadb(reinterpret_cast<const char*>(pText), nUsed, 0, &error);
    if (!pRoot) {
        vx::console::OutputEx(12, "MSG_REFRESH_BAG: JSON refused (%s)\n", error.text);
        return false;
    }
    // json_object_get returns borrowed references, or null for a missing key. Both parts must
    // therefore be decoded before json_decref releases the tree.
    m_pMainPlayer->json_decode_bags(json_object_get(pRoot, "bags"));
    m_pMainPlayer->json_decode_items(json_object_get(pRoot, "items"));
    json_decref(pRoot);
    if (CBackpackPage* pPage = m_pInterface ? m_pInterface->GetBackpackPage() : nullptr) {
        pPage->RefreshItems();
    }
    return true;
}

// Reads nothing from the message; its arrival alone triggers the work. The player's final
// properties are recalculated before the refine page is told to read the new data.
bool GameManager::HandleLogicEquipReFresh(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_CG_LOGIC_EQUIPREFRESH\n");
    if (m_pMainPlayer) {
        m_pMainPlayer->UpdatePlayerFinalProperty();
    }
    if (CWashRefinePage* pPage = m_pInterface ? m_pInterface->GetWashRefinePage() : nullptr) {
        pPage->WashNewsDataReadR();
    }
    return true;
}

// Logs the message and reports it as handled; no state changes here.
bool GameManager::HandleSaveReFreshEquip(Cmd::t_NullCmd*, int)
{
    vx::console::OutputEx(10, "MSG_SAVE_REFRESH_EQUIP\n");
    return true;
}

// ---- Titles ----

bool GameManager::HandleUpdateUsingTitle(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_UPDATE_USING_TITLE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nOperation = reader.I32(6);
    const uint32_t dwRoleID = reader.U32(10);
    const uint32_t dwCount = reader.U32(14);
    const unsigned char* pWorn = reader.Bytes(kWornTitle, kTitleRecord);
    // Worn title and records are checked together before any player is touched. This is also what
    // lets the loops below use the result of reader.Bytes without a null test.
    if (!pWorn || !reader.RecordsFit(kTitleFirst, dwCount, kTitleRecord)) {
        gmmsg::BadMessage("MSG_CG_UPDATE_USING_TITLE", nLen);
        return false;
    }
    stUseTitle worn;
    TitleRecord(pWorn, worn);
    const bool bSelf = m_pMainPlayer && m_pMainPlayer->GetID() == dwRoleID;
    // The own role is taken directly and needs no scene; other roles are looked up in the current
    // one. A role that is not found there is no error, so the message still counts as handled.
    CPlayer* pPlayer = bSelf ? m_pMainPlayer : (m_pCurScene ? m_pCurScene->GetPlayerByID(dwRoleID) : nullptr);
    if (!pPlayer) {
        return true;
    }
    CTitlePage* pTitlePage = m_pInterface ? m_pInterface->GetTitlePage() : nullptr;
    stUseTitle record;
    // Operation 0 adds titles and sets the worn one, 1 replaces the whole list, and 2 removes
    // titles by name. Another value changes no titles, though the own role's display is still
    // refreshed below.
    switch (nOperation) {
    case 0:
        pPlayer->SetCurTitle(&worn);
        for (uint32_t i = 0; i < dwCount; ++i) {
            TitleRecord(reader.Bytes(kTitleFirst + kTitleRecord * i, kTitleRecord), record);
            // Has to be asked before AddTitle, since afterwards the title would be found and no
            // longer count as new. Other roles' titles are not announced.
            const bool bNew = bSelf && !pPlayer->GetTitle(record.szTitle);
            pPlayer->AddTitle(&record);
            const CTitlePage::tagTitleInfo* pInfo =
                bNew && pTitlePage ? pTitlePage->GetTitleInfoByTitleOriname(record.szTitle) : nullptr;
            if (!pInfo) {
                continue;
            }
            char szText[512];
            vx::format::Format(szText, sizeof(szText), vx::language::GetStringByID(kNewTitleText), pInfo->strName);
            // Formatting into a fixed buffer can cut the text in the middle of a character, so an
            // incomplete last character is removed before it is shown.
            szText[Utf8Prefix(szText, std::strlen(szText))] = '\0';
            TNotify3(szText, "#00ccff");
            if (pPlayer->GetVarInt("mainbar_hicon_1") >= 1) {
                // One set of fields serves all records, so when several new titles arrive in one
                // message the last one's image is kept.
                m_bShowNewTitle = true;
                m_nTitleImageSet = pInfo->nImageSetID;
                m_nTitleIcon = pInfo->nIconID;
            }
        }
        break;
    case 1:
        // The old list is emptied first, so titles missing from the message disappear. With a
        // count of 0 no title records are added.
        pPlayer->ClearTitle();
        for (uint32_t i = 0; i < dwCount; ++i) {
            TitleRecord(reader.Bytes(kTitleFirst + kTitleRecord * i, kTitleRecord), record);
            pPlayer->AddTitle(&record);
        }
        pPlayer->SetCurTitle(&worn);
        break;
    case 2:
        for (uint32_t i = 0; i < dwCount; ++i) {
            TitleRecord(reader.Bytes(kTitleFirst + kTitleRecord * i, kTitleRecord), record);
            pPlayer->DelTitle(record.szTitle);
        }
        break;
    default:
        break;
    }
    // The remaining steps refresh the own role's display and title page, so other roles are
    // finished here.
    if (!bSelf) {
        return true;
    }
    pPlayer->syscTitle();
    // Rebuilt while titles are held or still shown (the last one may just have gone).
    if (!pPlayer->GetTitles().empty() || !pPlayer->GetShownTitles().empty()) {
        pPlayer->ScreenShowTitle();
    }
    if (pTitlePage) {
        pTitlePage->FreshTitleFromMsg();
    }
    return true;
}

// ---- Achievements ----

bool GameManager::HandleUpdateAchiviment(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_UPDATE_ACHIVIMENT\n");
    if (!m_pMainPlayer) {
        return false;
    }
    vx::net::MsgReader reader(pCmd, nLen);
    stAchieveInfo info;
    info.achid = reader.I32(6);
    const int32_t nState = reader.I32(10);
    info.nreward = reader.I32(14);
    info.time = reader.I32(18);
    const uint32_t dwSteps = reader.U32(22);
    const int32_t nPoints = reader.I32(26);
    // An achievement id of 0 marks a message that updates just the points. Its step records are
    // not read, so they are not checked either. Otherwise two steps, for example, need 30 + 2 * 9
    // = 48 bytes.
    if (!reader.Ok() || (info.achid != 0 && !reader.RecordsFit(kStepFirst, dwSteps, kStepRecord))) {
        gmmsg::BadMessage("MSG_CG_UPDATE_ACHIVIMENT", nLen);
        return false;
    }
    m_pMainPlayer->SetAchpoint(nPoints);
    if (info.achid == 0) {
        return true;
    }
    info.state = static_cast<uint8_t>(nState);
    for (uint32_t i = 0; i < dwSteps; ++i) {
        const size_t off = kStepFirst + kStepRecord * i;
        stAchStep step;
        step.index = reader.I32(off);
        step.curstep = reader.I32(off + 4);
        step.breach = reader.U8(off + 8) != 0;
        // Steps are keyed by their own index and not by their position, so a repeated index
        // overwrites the earlier record.
        info.steps[step.index] = step;
    }
    // Read before AddAchievement stores the new state; the test for a fresh change to state 2
    // below depends on the old value.
    const int nOldState = m_pMainPlayer->GetAchState(info.achid);
    m_pMainPlayer->AddAchievement(&info);
    if (CAchievementPage* pPage = m_pInterface ? m_pInterface->GetAchievementPage() : nullptr) {
        // The page shows the progress of the step with index 1, or 0 if the message has no such
        // step.
        const auto it = info.steps.find(1);
        pPage->SetAchievementData(info.achid, nState, info.nreward, it == info.steps.end() ? 0 : it->second.curstep);
    }
    // Opens the guide page on the change into state 2, so a repeated message for an achievement
    // already stored in that state does not open it again.
    if (nState == 2 && nOldState != 2) {
        OpenAchGuidePage(info.achid);
    }
    return true;
}

// ---- Announcements ----

bool GameManager::HandleSysNotify(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_SYS_NOTIFY\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nTextID = reader.I32(6);
    const int32_t nValue = reader.I32(10);
    const int32_t nArgs = reader.I32(14);
    const int32_t nRawLength = reader.I32(kNotifyRawLength);
    // The raw length at byte 658 is read for each kind of announcement, so the first 662 bytes
    // must be present even if no raw text is used. The argument reads and the subtraction of
    // kNotifyRaw below rely on this.
    if (!reader.Ok()) {
        gmmsg::BadMessage("MSG_SYS_NOTIFY", nLen);
        return false;
    }
    static char s_szText[kNotifyMaxText + 1];
    // The buffer is static and still holds the previous announcement, so it is emptied before one
    // of the branches fills it.
    s_szText[0] = '\0';
    if (nTextID == 0) {
        if (nRawLength < 1) {
            return true;
        }
        // The raw text takes what both the length and the message allow, cut
        // at its zero byte and on a character boundary.
        size_t n = static_cast<size_t>(nRawLength);
        const size_t nArrived = reader.Size() - kNotifyRaw;
        // Takes the smaller of the stated and the received length, then applies the buffer limit.
        // A stated length of 5000 in a message of 762 bytes gives 762 - 662 = 100.
        n = n < nArrived ? n : nArrived;
        n = n < kNotifyMaxText ? n : kNotifyMaxText;
        // With no bytes left, an empty literal gives memchr, Utf8Prefix and memcpy a valid
        // pointer.
        const char* pRaw = n ? reinterpret_cast<const char*>(reader.Bytes(kNotifyRaw, n)) : "";
        const void* pZero = std::memchr(pRaw, 0, n);
        n = pZero ? static_cast<size_t>(static_cast<const char*>(pZero) - pRaw) : n;
        n = Utf8Prefix(pRaw, n);
        std::memcpy(s_szText, pRaw, n);
        s_szText[n] = '\0';
    } else if (nArgs == 0) {
        GameManager::CutUtf8(vx::language::GetStringByID(nTextID), s_szText, sizeof(s_szText));
    } else if (nArgs >= 1 && nArgs <= kNotifyMaxArgs) {
        char szArgs[kNotifyMaxArgs][kNotifyArgWidth + 1];
        for (int i = 0; i < kNotifyMaxArgs; ++i) {
            const unsigned char* pArg = reader.Bytes(kNotifyArgFirst + kNotifyArgWidth * i, kNotifyArgWidth);
            // An argument may fill its 128 bytes without a zero byte, so the copy has one extra
            // byte for the terminator.
            std::memcpy(szArgs[i], pArg, kNotifyArgWidth);
            szArgs[i][kNotifyArgWidth] = '\0';
        }
        // All five entries are set, so the array holds valid pointers whatever the count; Format
        // is told to use the first nArgs of them.
        const vx::format::Arg args[kNotifyMaxArgs] = {szArgs[0], szArgs[1], szArgs[2], szArgs[3], szArgs[4]};
        vx::format::Format(s_szText, sizeof(s_szText), vx::language::GetStringByID(nTextID), args,
                           static_cast<size_t>(nArgs));
        s_szText[Utf8Prefix(s_szText, std::strlen(s_szText))] = '\0';
    }
    CPublicNotifyPage* pPage = m_pInterface ? m_pInterface->GetPublicNotifyPage() : nullptr;
    if (!pPage) {
        return true;
    }
    CPublicNotifyPage::PublicNotify notify;
    notify.strText = s_szText;
    notify.nValue = nValue;
    pPage->AddNotify(&notify);
    return true;
}

bool GameManager::HandleGameNotie(Cmd::t_NullCmd*, int)
{
    CGameActivityNotice* pPage = m_pInterface ? m_pInterface->GetGameActivityNoticePage() : nullptr;
    // A page that is already visible is left alone, so repeated news does not reopen it.
    if (pPage && !pPage->IsVisible()) {
        pPage->RealOpen();
    }
    return true;
}

// ---- Voice data ----

bool GameManager::HandleVchatGetVMessage(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_VCHAT_GETVMESSAGE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const std::string strVoiceID = reader.Text(6, kVoiceIDBytes);
    const int32_t nLength = reader.I32(kVoiceLength);
    if (!reader.Ok()) {
        gmmsg::BadMessage("MSG_GC_VCHAT_GETVMESSAGE", nLen);
        return false;
    }
    // The sign is tested before the cast, because a negative length would become a huge unsigned
    // value. The subtraction cannot wrap, since reading the length already proved that 74 bytes
    // are there.
    if (nLength < 1 || static_cast<size_t>(nLength) > reader.Size() - kVoiceData) {
        vx::console::OutputEx(12, "MSG_GC_VCHAT_GETVMESSAGE: data length %d refused (%d bytes received)\n", nLength,
                              nLen);
        return false;
    }
    const unsigned char* pData = reader.Bytes(kVoiceData, static_cast<size_t>(nLength));
    if (CChatRoomPage* pPage = m_pInterface ? m_pInterface->GetChatRoomPage() : nullptr) {
        // The data carry no terminator, so the length has to travel with the pointer.
        pPage->OnGetVoiceData(strVoiceID.c_str(), nLength, reinterpret_cast<const char*>(pData));
    }
    return true;
}

// ---- Skills and gifts ----

bool GameManager::HandleRoleStudySkill(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_ROLESTUDYSKILL\n");
    if (!m_pMainPlayer) {
        return false;
    }
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nSlot = reader.I32(6);
    const int32_t nSkillID = reader.I32(10);
    // One test covers both reads, so neither value reaches the player unless slot and skill id
    // were both present.
    if (!reader.Ok()) {
        gmmsg::BadMessage("MSG_CG_ROLESTUDYSKILL", nLen);
        return false;
    }
    m_pMainPlayer->StudySkillID(nSlot, nSkillID);
    return true;
}

bool GameManager::HandleGiftGetResult(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_LOGIC_HUNTBEAST\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nGiftID = reader.I32(10);
    const int32_t nResult = reader.I32(14);
    if (!reader.Ok()) {
        gmmsg::BadMessage("MSG_GC_LOGIC_HUNTBEAST", nLen);
        return false;
    }
    // Any result but 1 is accepted silently: no sound is played and the gift list stays as it is.
    if (nResult != 1) {
        return true;
    }
    PlayUiSoundEffect(kGiftSound);
    if (CGiftBagListPage* pPage = m_pInterface ? m_pInterface->GetGiftBagListPage() : nullptr) {
        pPage->FreshGiftCanGet(nGiftID);
    }
    return true;
}
