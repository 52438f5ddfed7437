#pragma once
// In-app purchase client in place of the iOS StoreKit one. There is no store
// on this platform: nothing creates products or payments, so the observer only
// acts when transactions are handed to it. A purchased transaction sends its
// receipt (Base64) with the product id to the game server for checking.

#include <string>
#include <vector>

// One store transaction as the store reports it.
struct tagIAPTransaction {
    enum State { PURCHASING = 0, PURCHASED = 1, FAILED = 2, RESTORED = 3 };
    State eState = PURCHASING;
    std::string strProductID;
    std::string strReceipt;  // raw receipt bytes
    int nQuantity = 1;
    bool bFinished = false;
};

class iAPTransactionObserver {
public:
    // Handles each transaction by its state and finishes the last three kinds.
    void updatedTransactions(std::vector<tagIAPTransaction>& listTransaction);
    // Removed transactions: payment event 4.
    void removedTransactions(const std::vector<tagIAPTransaction>& listTransaction);
};

class IOSiAP {
public:
    enum { EVENT_PURCHASED = 1, EVENT_FAILED = 2, EVENT_RESTORED = 3, EVENT_REMOVED = 4 };

    // Created (and its observer registered) on the first call.
    static IOSiAP* GetInstance();
    virtual ~IOSiAP() = default;

    virtual void onRequestProductsFinish() {}
    virtual void onRequestProductsError(int nCode) { (void)nCode; }
    virtual void onPaymentEvent(const std::string& strProductID, int nEvent, int nQuantity)
    {
        (void)strProductID;
        (void)nEvent;
        (void)nQuantity;
    }

    iAPTransactionObserver* GetObserver() { return &m_observer; }

private:
    IOSiAP() = default;
    iAPTransactionObserver m_observer;
};

// The receipt check command 1/243 of the main player; false (with a console
// line) when it does not fit its 60,000 bytes or nothing could be queued.
bool SendCheckReceiptMsgToServer(const char* pszReceipt, const char* pszProductID);
