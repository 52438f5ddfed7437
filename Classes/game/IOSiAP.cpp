/*
 * Turns store transactions into payment events and packs purchase receipts into one game command.
 * The observer walks the list it is given; for a purchase it encodes the receipt and sends it
 * before raising the event on the single client object. The command is built in a static buffer:
 * fields at fixed offsets first, then the receipt text.
 */
#include "game/IOSiAP.h"

#include <cstring>

#include "game/GameServices.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "vxConsole.h"

IOSiAP* IOSiAP::GetInstance()
{
    // The static holds only a pointer, so no destructor runs at exit and the client stays usable
    // until the process ends.
    static IOSiAP* s_pInstance = new IOSiAP();
    return s_pInstance;
}

void iAPTransactionObserver::updatedTransactions(std::vector<tagIAPTransaction>& listTransaction)
{
    for (tagIAPTransaction& transaction : listTransaction) {
        int nEvent = 0;
        switch (transaction.eState) {
        case tagIAPTransaction::PURCHASED: {
            const std::string strBase64 = gm::encodeData(
                reinterpret_cast<const unsigned char*>(transaction.strReceipt.data()),
                static_cast<unsigned int>(transaction.strReceipt.size()));
            SendCheckReceiptMsgToServer(strBase64.c_str(), transaction.strProductID.c_str());
            nEvent = IOSiAP::EVENT_PURCHASED;
            break;
        }
        case tagIAPTransaction::FAILED:
            vx::console::OutputEx(12, "purchase of %s failed\n", transaction.strProductID.c_str());
            nEvent = IOSiAP::EVENT_FAILED;
            break;
        case tagIAPTransaction::RESTORED:
            nEvent = IOSiAP::EVENT_RESTORED;
            break;
        default:
            // A transaction still being purchased raises no event and keeps bFinished unset, so a
            // later update can handle it.
            continue;
        }
        IOSiAP::GetInstance()->onPaymentEvent(transaction.strProductID, nEvent, transaction.nQuantity);
        transaction.bFinished = true;
    }
}

void iAPTransactionObserver::removedTransactions(const std::vector<tagIAPTransaction>& listTransaction)
{
    for (const tagIAPTransaction& transaction : listTransaction) {
        IOSiAP::GetInstance()->onPaymentEvent(transaction.strProductID, IOSiAP::EVENT_REMOVED,
                                              transaction.nQuantity);
    }
}

namespace {

constexpr size_t kReceiptCmdSize = 60000;
constexpr size_t kReceiptHeadSize = 82;

}  // namespace

bool SendCheckReceiptMsgToServer(const char* pszReceipt, const char* pszProductID)
{
    const char* pszText = pszReceipt ? pszReceipt : "";
    const size_t nLength = std::strlen(pszText);
    // The terminating zero counts too: 60,000 - 82 leaves 59,918 bytes, so the longest text
    // accepted is 59,917 characters.
    if (nLength + 1 > kReceiptCmdSize - kReceiptHeadSize) {
        vx::console::OutputEx(12, "receipt of %zu bytes refused: the command holds %zu\n", nLength,
                              kReceiptCmdSize - kReceiptHeadSize - 1);
        return false;
    }
    static unsigned char s_cmd[kReceiptCmdSize];
    // Clears just the part about to be sent, since the static buffer still holds the previous
    // command. This also supplies the zero after the receipt, which the copy below leaves out.
    std::memset(s_cmd, 0, kReceiptHeadSize + nLength + 1);
    s_cmd[0] = 1;
    s_cmd[1] = 243;
    CPlayer* pPlayer = GetMainPlayer();
    const uint32_t dwBuyerID = pPlayer ? pPlayer->GetGameObjectProperty()->dwID : 0;
    const uint32_t dwBuyerType = pPlayer ? static_cast<uint32_t>(pPlayer->GetGameObjectProperty()->nType) : 0;
    // Offsets 6, 10 and 78 are not multiples of four, so the numbers are copied as bytes rather
    // than stored through a uint32_t pointer.
    std::memcpy(s_cmd + 6, &dwBuyerID, 4);
    std::memcpy(s_cmd + 10, &dwBuyerType, 4);
    // At most 63 bytes of the product id, cut on a character boundary.
    gm::CutUtf8(pszProductID ? pszProductID : "", reinterpret_cast<char*>(s_cmd + 14), 64);
    // The length includes the zero: a receipt of 100 characters gives 101 here and a command of
    // 183 bytes.
    const uint32_t dwField = static_cast<uint32_t>(nLength + 1);
    std::memcpy(s_cmd + 78, &dwField, 4);
    std::memcpy(s_cmd + kReceiptHeadSize, pszText, nLength);
    const int nCmdLength = static_cast<int>(kReceiptHeadSize + nLength + 1);
    const int nSent =
        gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(s_cmd), nCmdLength);
    // The receipt itself is never logged, only its length.
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,receiptlen:%d]\n", s_cmd[0], s_cmd[1],
                          static_cast<int>(nLength));
    return nSent == 1;
}
