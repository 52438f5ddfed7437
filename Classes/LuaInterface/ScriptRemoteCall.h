#pragma once
// Remote calls, notifies and non-blocking calls between client and server
// scripts (byCmd 1, byParam 2, 3, 4 and 251): the record layouts, the senders
// and the bounded readers of the server's records. Every record is built in a
// 60,000-byte buffer; texts that do not fit are refused with a console line.

#include <cstddef>
#include <cstdint>
#include <string>

namespace scriptcall {

const uint8_t MSG_CG_PARAM_REMOTECALL = 2;
const uint8_t MSG_CG_PARAM_NOTIFY = 3;
const uint8_t MSG_CG_PARAM_CLIENTCALL = 4;
const uint8_t MSG_CG_PARAM_REMOTECALL_NOBLOCK = 251;

const size_t MAX_RECORD = 60000;
const size_t REMOTECALL_HEAD = 46;  // name at 6 (32), uid at 38, length at 42
const size_t NOTIFY_HEAD = 142;     // target at 6, name at 10 (128), length at 138
const size_t NOBLOCK_HEAD = 74;     // name at 6 (32), callback at 38 (32), length at 70
const size_t REPLY_MAX = 255;       // characters of a remote-call reply
const size_t NOBLOCK_MAX = 59999;   // characters of a non-blocking answer

// Next call uid (starts at 10000).
int TakeCallUID();

// Builds a record into pBuf (MAX_RECORD bytes); returns its length, 0 when the
// data does not fit.
size_t BuildRemoteCall(uint8_t* pBuf, const char* pszFunc, int nUID, const char* pszData);
size_t BuildNotify(uint8_t* pBuf, uint32_t nTarget, const char* pszFunc, const char* pszData);
size_t BuildNoBlock(uint8_t* pBuf, const char* pszFunc, const char* pszCallback, const char* pszData);

// Fields of a received record; false when it is too short for its header.
// Texts are cut at their field, their length field and the bytes received,
// and to the given maximum (bCut tells whether the length field was longer).
struct RemoteCallReply {
    int nUID = 0;
    std::string strData;
    bool bCut = false;
};
bool ReadRemoteCallReply(const uint8_t* pData, size_t nLen, RemoteCallReply& out);

struct NotifyRecord {
    uint32_t nTarget = 0;
    std::string strFunc;
    std::string strData;
};
bool ReadNotify(const uint8_t* pData, size_t nLen, NotifyRecord& out);

struct ClientCallRecord {
    std::string strFunc;
    std::string strData;
};
bool ReadClientCall(const uint8_t* pData, size_t nLen, ClientCallRecord& out);

struct NoBlockAnswer {
    std::string strCallback;
    std::string strData;
    bool bCut = false;
};
bool ReadNoBlockAnswer(const uint8_t* pData, size_t nLen, NoBlockAnswer& out);

// Callback names of non-blocking calls sent and not yet answered. An answer
// runs only a callback taken from here.
void AddPendingCallback(const char* pszCallback);
bool TakePendingCallback(const std::string& strCallback);
void ClearPendingCallbacks();

}  // namespace scriptcall

// Game-core senders, also bound for scripts.
void rcall_NoBlock(const char* pszFunc, const char* pszData, const char* pszCallback = "");
// Always true.
bool SendNotifyToServer(const char* pszFunc, const char* pszData, int nTarget);
