/*
 * Packs script calls and notifies into byte records for the server and unpacks the records that
 * come back. The builders share one step that checks the size, clears the header and appends the
 * text; they then fill in their own header fields. The readers check the record length before
 * touching a field and leave the output as it was on failure. Non-blocking calls also share a list
 * of callback names: sending adds one, and taking it for an answer removes it.
 */
#include "LuaInterface/ScriptRemoteCall.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/GameServices.h"
#include "interface/framework/PageText.h"
#include "net/ClientConnect.h"
#include "vxConsole.h"

namespace scriptcall {

namespace {

int g_nCallUID = 10000;
// Holds one entry per sent call, so a name sent twice is listed twice. Names are stored as cut to
// 31 bytes.
std::vector<std::string> g_vPendingCallbacks;

// Stores the lowest byte first, one byte at a time, so p needs no alignment. 60000 (0xEA60)
// becomes 60 EA 00 00.
void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetU32(const uint8_t* p)
{
    // The top byte is widened to unsigned before the shift: as an int, 0x80 << 24 would not fit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A zero-filled text field of nSize bytes holding at most nSize - 1 bytes of
// the name, cut on a character boundary.
void PutName(uint8_t* p, size_t nSize, const char* psz)
{
    memset(p, 0, nSize);
    if (psz) {
        memcpy(p, psz, Utf8CutLength(psz, strnlen(psz, nSize), nSize - 1));
    }
}

std::string GetName(const uint8_t* p, size_t nSize)
{
    const char* s = reinterpret_cast<const char*>(p);
    // A field filled to its last byte has no zero, so the search must stop at nSize.
    return std::string(s, strnlen(s, nSize));
}

// Writes the header and the data text; 0 when the record would not fit.
size_t PutHead(uint8_t* pBuf, uint8_t byParam, size_t nHead, const char* pszData)
{
    const size_t nText = pszData ? strlen(pszData) : 0;
    // The extra 1 is the closing zero. With the 74-byte header, the longest text that fits is
    // 60000 - 74 - 1 = 59925 bytes.
    if (nHead + nText + 1 > MAX_RECORD) {
        vx::console::OutputEx(12, "script command %d refused: %u bytes of data\n", byParam,
                              static_cast<unsigned>(nText));
        return 0;
    }
    // The senders reuse their buffers, so old header bytes must go. Builders therefore write their
    // names and numbers after this call, not before.
    memset(pBuf, 0, nHead);
    pBuf[0] = 1;
    pBuf[1] = byParam;
    // The length is the header's last field, hence nHead - 4: 42, 138 or 70. It counts the closing
    // zero, so "abc" stores 4.
    PutU32(pBuf + nHead - 4, static_cast<uint32_t>(nText + 1));
    if (nText) {
        memcpy(pBuf + nHead, pszData, nText);
    }
    pBuf[nHead + nText] = 0;
    return nHead + nText + 1;
}

// The data text of a received record: at most the length field, the bytes
// received after the header and nMax characters, up to its first zero.
std::string GetData(const uint8_t* pData, size_t nLen, size_t nHead, size_t nMax, bool& bCut)
{
    const size_t nField = GetU32(pData + nHead - 4);
    // The subtraction is unsigned: callers must have checked that nLen is at least nHead, or it
    // would wrap to a huge count.
    size_t n = std::min(nField, nLen - nHead);
    // Must be decided before n is lowered. With nMax 255 and 300 bytes both announced and
    // received, bCut is true and at most 255 characters are returned.
    bCut = n > nMax;
    n = std::min(n, nMax);
    const char* s = reinterpret_cast<const char*>(pData + nHead);
    return std::string(s, strnlen(s, n));
}

// A notify's or a client call's text: up to its zero within the message
// (the length field is not read).
std::string GetText(const uint8_t* pData, size_t nLen, size_t nHead)
{
    const char* s = reinterpret_cast<const char*>(pData + nHead);
    return std::string(s, strnlen(s, nLen - nHead));
}

}  // namespace

int TakeCallUID()
{
    return g_nCallUID++;
}

size_t BuildRemoteCall(uint8_t* pBuf, const char* pszFunc, int nUID, const char* pszData)
{
    const size_t n = PutHead(pBuf, MSG_CG_PARAM_REMOTECALL, REMOTECALL_HEAD, pszData);
    if (n) {
        PutName(pBuf + 6, 32, pszFunc);
        PutU32(pBuf + 38, static_cast<uint32_t>(nUID));
    }
    return n;
}

size_t BuildNotify(uint8_t* pBuf, uint32_t nTarget, const char* pszFunc, const char* pszData)
{
    const size_t n = PutHead(pBuf, MSG_CG_PARAM_NOTIFY, NOTIFY_HEAD, pszData);
    if (n) {
        PutU32(pBuf + 6, nTarget);
        PutName(pBuf + 10, 128, pszFunc);
    }
    return n;
}

size_t BuildNoBlock(uint8_t* pBuf, const char* pszFunc, const char* pszCallback, const char* pszData)
{
    const size_t n = PutHead(pBuf, MSG_CG_PARAM_REMOTECALL_NOBLOCK, NOBLOCK_HEAD, pszData);
    if (n) {
        PutName(pBuf + 6, 32, pszFunc);
        PutName(pBuf + 38, 32, pszCallback);
    }
    return n;
}

bool ReadRemoteCallReply(const uint8_t* pData, size_t nLen, RemoteCallReply& out)
{
    // A record of exactly the header's size passes and gives an empty text.
    if (!pData || nLen < REMOTECALL_HEAD || nLen > MAX_RECORD) {
        return false;
    }
    out.nUID = static_cast<int>(GetU32(pData + 38));
    out.strData = GetData(pData, nLen, REMOTECALL_HEAD, REPLY_MAX, out.bCut);
    return true;
}

bool ReadNotify(const uint8_t* pData, size_t nLen, NotifyRecord& out)
{
    if (!pData || nLen < NOTIFY_HEAD || nLen > MAX_RECORD) {
        return false;
    }
    out.nTarget = GetU32(pData + 6);
    out.strFunc = GetName(pData + 10, 128);
    out.strData = GetText(pData, nLen, NOTIFY_HEAD);
    return true;
}

bool ReadClientCall(const uint8_t* pData, size_t nLen, ClientCallRecord& out)
{
    if (!pData || nLen < REMOTECALL_HEAD || nLen > MAX_RECORD) {
        return false;
    }
    out.strFunc = GetName(pData + 6, 32);
    out.strData = GetText(pData, nLen, REMOTECALL_HEAD);
    return true;
}

bool ReadNoBlockAnswer(const uint8_t* pData, size_t nLen, NoBlockAnswer& out)
{
    if (!pData || nLen < NOBLOCK_HEAD || nLen > MAX_RECORD) {
        return false;
    }
    out.strCallback = GetName(pData + 38, 32);
    out.strData = GetData(pData, nLen, NOBLOCK_HEAD, NOBLOCK_MAX, out.bCut);
    return true;
}

void AddPendingCallback(const char* pszCallback)
{
    if (pszCallback && *pszCallback) {
        // As the record's field holds it.
        g_vPendingCallbacks.emplace_back(pszCallback, Utf8CutLength(pszCallback, strnlen(pszCallback, 32), 31));
    }
}

bool TakePendingCallback(const std::string& strCallback)
{
    auto it = std::find(g_vPendingCallbacks.begin(), g_vPendingCallbacks.end(), strCallback);
    if (it == g_vPendingCallbacks.end()) {
        return false;
    }
    // Removes just the first match, so a second call with the same callback name still awaits its
    // own answer.
    g_vPendingCallbacks.erase(it);
    return true;
}

void ClearPendingCallbacks()
{
    g_vPendingCallbacks.clear();
}

}  // namespace scriptcall

namespace {

// Sends through the game connection itself, not the game manager.
bool SendStraight(uint8_t* pRecord, size_t n)
{
    vx::net::ClientConnect* pConnect = gm::GetClientConnect();
    return pConnect && pConnect->SendMsg(reinterpret_cast<Cmd::t_NullCmd*>(pRecord), static_cast<int>(n)) != 0;
}

}  // namespace

void rcall_NoBlock(const char* pszFunc, const char* pszData, const char* pszCallback)
{
    static uint8_t s_buf[scriptcall::MAX_RECORD];
    const size_t n = scriptcall::BuildNoBlock(s_buf, pszFunc, pszCallback, pszData);
    // A refused or unsent call leaves no pending name behind.
    if (n && SendStraight(s_buf, n)) {
        scriptcall::AddPendingCallback(pszCallback);
    }
}

bool SendNotifyToServer(const char* pszFunc, const char* pszData, int nTarget)
{
    static uint8_t s_buf[scriptcall::MAX_RECORD];
    const size_t n = scriptcall::BuildNotify(s_buf, static_cast<uint32_t>(nTarget), pszFunc, pszData);
    if (!n) {
        return true;
    }
    SendStraight(s_buf, n);
    // Logged whatever the send returned, so this line is no proof of delivery. num is the text
    // length plus its closing zero.
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d ,target:%d ,data:%s, funname:%s]\n", 1, 3,
                          static_cast<int>(n - scriptcall::NOTIFY_HEAD), nTarget, pszData ? pszData : "",
                          pszFunc ? pszFunc : "");
    return true;
}
