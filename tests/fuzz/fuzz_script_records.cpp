// The readers of the server's script records: remote-call replies (1/2),
// notifies (1/3), client calls (1/4) and non-blocking answers (1/251).
// Input: the received record.

#include <cstddef>
#include <cstdint>

#include "LuaInterface/ScriptRemoteCall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scriptcall::RemoteCallReply reply;
    if (scriptcall::ReadRemoteCallReply(data, size, reply) && reply.strData.size() > scriptcall::REPLY_MAX) {
        __builtin_trap();
    }
    scriptcall::NotifyRecord notify;
    scriptcall::ReadNotify(data, size, notify);
    scriptcall::ClientCallRecord call;
    scriptcall::ReadClientCall(data, size, call);
    scriptcall::NoBlockAnswer answer;
    if (scriptcall::ReadNoBlockAnswer(data, size, answer) && answer.strData.size() > scriptcall::NOBLOCK_MAX) {
        __builtin_trap();
    }
    return 0;
}
