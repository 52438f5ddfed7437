// Reward and shop messages: the mall's purchase reply (97), the gift-code
// result (116, 117), the prayer reward with its money flights (90), the daily
// task list (270), the activity-point gift (286) and the arena reward (1/58).
// Every count is checked against the message before a record is read.

#include "game/GameManager.h"
#include "game/GameManagerMsg.h"
#include "interface/activities/ConversionCodePage.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/PrayPage.h"
#include "interface/activities/TaskPage.h"
#include "interface/arena/TheArenaRewardPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/SystemPage.h"
#include "interface/items/ShoppingMallPage.h"
#include "net/MsgReader.h"
#include "scene/Player.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// This id is a uint8_t because it indexes m_msgHandleFun directly. The ids below it are 32-bit
// keys of m_mapMsgExHandleFun, a separate numbering.
constexpr uint8_t MSG_ARENA_REWARD = 58;
constexpr uint32_t MSG_CG_BLESS = 90;
constexpr uint32_t MSG_REQ_BUY_PRODUCT = 97;
constexpr uint32_t MSG_CGEX_USE_ACTIVICATION_CODE = 116;
constexpr uint32_t MSG_CGEX_USE_ACTIVICATION_CODE_RESULT = 117;
constexpr uint32_t MSG_FRESH_DAILY_TASK = 270;
constexpr uint32_t MSG_ACTIVITY_POINT_GIFT = 286;

// Least length accepted for the purchase reply. The fields read from it end earlier, at 87 + 256 =
// 343, so a 350-byte message could satisfy the reader and is still refused.
constexpr int kBuyProductSize = 407;
constexpr size_t kBlessEntrySize = 8;
// Distance from one record to the next. The five values read take 20 of these 28 bytes, so the
// stride must not be derived from them.
constexpr size_t kTaskItemSize = 28;

}  // namespace

// None of these ids occurs in the tables of InitSceneMsgHandleFun, so neither registration
// overwrites the other, whichever runs first.
void GameManager::InitRewardMsgHandleFun()
{
    m_msgHandleFun[MSG_ARENA_REWARD] = &GameManager::HandleArenaReward;
    m_mapMsgExHandleFun[MSG_CG_BLESS] = &GameManager::HandleBless;
    m_mapMsgExHandleFun[MSG_REQ_BUY_PRODUCT] = &GameManager::HandleReqBuyProduct;
    m_mapMsgExHandleFun[MSG_CGEX_USE_ACTIVICATION_CODE] = &GameManager::HandleGameMsgEx;
    m_mapMsgExHandleFun[MSG_CGEX_USE_ACTIVICATION_CODE_RESULT] = &GameManager::HandleUseCodeResult;
    m_mapMsgExHandleFun[MSG_FRESH_DAILY_TASK] = &GameManager::HandleFreshDailyTask;
    m_mapMsgExHandleFun[MSG_ACTIVITY_POINT_GIFT] = &GameManager::HandleGetActivityPointGiftRes;
}

// Without a current scene this returns false before anything is read or logged. Each later exit
// returns true, a malformed or unexpected reply included.
bool GameManager::HandleReqBuyProduct(Cmd::t_NullCmd* pCmd, int nLen)
{
    if (!m_pCurScene) {
        return false;
    }
    vx::console::OutputEx(10, "Rev tagReqBuyProduct\n");
    if (nLen < kBuyProductSize) {
        gmmsg::BadMessage("tagReqBuyProduct", nLen);
        return true;
    }
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nIndex = reader.I32(10);
    const float fPrice = gmmsg::ReadF32(reader, 14);
    const int32_t nAmount = reader.I32(18);
    const std::string strOrder = reader.Text(22, 65);
    const std::string strNotify = reader.Text(87, 256);
    if (!reader.Ok()) {
        gmmsg::BadMessage("tagReqBuyProduct", nLen);
        return true;
    }
    // Only the answer to the top-up this client asked for is confirmed.
    CShoppingMallPage* pMall = m_pInterface ? m_pInterface->GetShoppingMallPage() : nullptr;
    // A missing page ends here too, so pMall is not null at the call below.
    if (!pMall || !pMall->IsTopUpPending(nIndex)) {
        vx::console::OutputEx(12, "tagReqBuyProduct: no top-up of offer %d is pending\n", nIndex);
        return true;
    }
    // The texts belong to local strings, so these pointers hold only until the handler returns.
    pMall->OnRetBuyProduct(nIndex, strOrder.c_str(), strNotify.c_str(), fPrice, nAmount);
    return true;
}

// The message is logged and otherwise ignored; the outcome of a code is acted on in
// HandleUseCodeResult.
bool GameManager::HandleGameMsgEx(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    vx::console::OutputEx(10, "MSG_CGEX_USE_ACTIVICATION_CODE\n");
    return true;
}

// Result 0 closes the code page and opens a message box, 1 shows a note, 2 and 3 show a note and
// call EmplyInputBox so another code can be typed. Other values change nothing.
bool GameManager::HandleUseCodeResult(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGEX_USE_ACTIVICATION_CODE_RESULT\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nResult = reader.I32(10);
    if (!reader.Ok()) {
        gmmsg::BadMessage("MSG_CGEX_USE_ACTIVICATION_CODE_RESULT", nLen);
        return true;
    }
    CConversionCodePage* pCode = m_pInterface ? m_pInterface->GetConversionCodePage() : nullptr;
    switch (nResult) {
    case 0:
        if (pCode && pCode->IsVisible()) {
            pCode->Close();
        }
        // ExchangeSuccessful is handed over as the callback, with a null parameter, so the popup
        // waits for the box instead of opening here.
        if (CMsgBoxPage* pBox = m_pInterface ? m_pInterface->GetMsgBoxPage() : nullptr) {
            pBox->Open(vx::language::GetStringByID(11536), EMSG_OK, ExchangeSuccessful, nullptr, 30136, 0, 30140,
                       false, false);
        }
        break;
    case 1:
        TNoastL(11544, 0x00CCFF);
        break;
    case 2:
    case 3:
        TNoastL(nResult == 2 ? 11537 : 11545, 0x00CCFF);
        if (pCode) {
            pCode->EmplyInputBox();
        }
        break;
    default:
        break;
    }
    return true;
}

// A free function, since the box takes a plain function pointer; it therefore finds the interface
// through the GameManager instance. A hidden system page gets no popup.
void ExchangeSuccessful(void* pParam)
{
    (void)pParam;
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    CSystemPage* pSystem = pInterface ? pInterface->GetSystemPage() : nullptr;
    if (pSystem && pSystem->IsVisible()) {
        pSystem->BeginPopup();
    }
}

bool GameManager::HandleBless(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_BLESS\n");
    vx::net::MsgReader reader(pCmd, nLen);
    Cmd::tagBless bless;
    bless.nType = reader.I32(10);
    bless.nValue = reader.I32(14);
    bless.nCount = reader.I32(18);
    // A negative count turns into a huge one, -1 into 4294967295, which cannot fit a message whose
    // length is an int.
    const uint32_t dwCount = static_cast<uint32_t>(bless.nCount);
    // This check holds for every type, so a type 0 message with a false count is refused although
    // it would use one entry.
    if (!reader.RecordsFit(22, dwCount, kBlessEntrySize)) {
        gmmsg::BadMessage("MSG_CG_BLESS", nLen);
        return true;
    }
    // A single prayer's one entry stands at 22 whatever the count says; a
    // message too short to hold it brings none.
    const uint32_t dwEntries = bless.nType == 0 ? (reader.Has(22, kBlessEntrySize) ? 1u : 0u)
                               : bless.nType == 1 ? dwCount
                                                  : 0u;
    // Entries stand at 22, 30, 38 and so on, two 32-bit values each.
    for (uint32_t i = 0; i < dwEntries; ++i) {
        const size_t nAt = 22 + static_cast<size_t>(i) * kBlessEntrySize;
        bless.entries.push_back(Cmd::tagBless::Entry{reader.I32(nAt), reader.I32(nAt + 4)});
    }
    if (CPrayPage* pPray = m_pInterface ? m_pInterface->GetPrayPage() : nullptr) {
        // The page receives the address of a local object, valid for this call only.
        pPray->SetReward(&bless);
    }
    // Type 0 flies the first entry's money, type 1 every entry's.
    const uint32_t dwFlights = bless.nType == 0 ? (dwCount > 0 ? 1u : 0u) : bless.nType == 1 ? dwCount : 0u;
    // A type 0 message with count 0 can thus show its entry on the page without any money flying.
    // Each offset read here lies within the records RecordsFit has checked.
    for (uint32_t i = 0; i < dwFlights; ++i) {
        GoodsDropKnapsack("money", reader.I32(22 + static_cast<size_t>(i) * kBlessEntrySize));
    }
    return true;
}

bool GameManager::HandleFreshDailyTask(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(10);
    // Checked before the old list is cleared, so a malformed message leaves the player's tasks as
    // they were.
    if (!reader.RecordsFit(14, dwCount, kTaskItemSize)) {
        gmmsg::BadMessage("daily tasks", nLen);
        return true;
    }
    if (!m_pMainPlayer) {
        return true;
    }
    // The message replaces the whole list; a count of 0 leaves it empty.
    m_pMainPlayer->ClearDailyTask();
    for (uint32_t i = 0; i < dwCount; ++i) {
        // A record begins with the five values of the task; the rest is not read.
        const size_t nAt = 14 + static_cast<size_t>(i) * kTaskItemSize;
        taskItem task;
        task.id = reader.I32(nAt);
        task.process = reader.I32(nAt + 4);
        task.state = reader.I32(nAt + 8);
        task.star = reader.I32(nAt + 12);
        task.target = reader.I32(nAt + 16);
        m_pMainPlayer->AddDailyTask(task);
    }
    // Runs after the last AddDailyTask, so the page is refreshed from the complete list.
    FreshTaskPage();
    return true;
}

// The gift index stands at 14. A missing page is no error: the message counts as handled and
// nothing is marked.
bool GameManager::HandleGetActivityPointGiftRes(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nIndex = reader.I32(14);
    if (!reader.Ok()) {
        gmmsg::BadMessage("activity-point gift", nLen);
        return true;
    }
    if (CDailyActivityPointPage* pPage = m_pInterface ? m_pInterface->GetDailyActivityPointPage() : nullptr) {
        pPage->SetGiftHaveGet(nIndex, true);
    }
    return true;
}

// As a plain message this one carries its values from 6 on, while the extended messages above are
// read from 10 or later.
bool GameManager::HandleArenaReward(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nValue1 = reader.I32(6);
    const int32_t nValue2 = reader.I32(10);
    if (!reader.Ok()) {
        gmmsg::BadMessage("arena reward", nLen);
        return true;
    }
    if (CTheArenaRewardPage* pPage = m_pInterface ? m_pInterface->GetTheArenaRewardPage() : nullptr) {
        pPage->RewardReceivePrompt(nValue1, nValue2);
    }
    return true;
}
