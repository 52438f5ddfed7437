#pragma once
// Recorded voice messages: Speex files named after the message id in the writable folder.

#include <string>
#include <vector>

#include "cocoa/CCTime.h"

// "<writable>/<id>.spx" for an id of 1 to 64 letters, digits, "_" and "-" whose
// path fits 255 bytes; false (out untouched) otherwise.
bool VoiceRecordPath(const char* pszUuid, std::string& out);
// Removes "<writable>/<id>.spx"; an empty id removes every regular ".spx" file of
// the folder (not its sub-folders). A refused id or a missing file passes silently.
void DataRead_DeleteVoiceRecordByUuid(const char* pszUuid);
// 1 to 63 letters, digits, "_" and "-": an id that names a voice file.
bool IsVoiceRecordID(const char* pszUuid);
// A recorder's file of 1 to nMax bytes into out; false when it cannot be read
// or its size is outside that range.
bool ReadVoiceRecording(const std::string& path, size_t nMax, std::vector<char>& out);
// A finished recording's wait for the encoder before it is sent, polled each
// frame: it spans frames, for at most kWaitMillis of wall clock.
struct VoiceSendWait {
    static constexpr double kWaitMillis = 2000.0;
    bool bPending = false;
    cc::cc_timeval start = {};

    // Waiting from now.
    void Start();
    // True once, when the file is to be sent: the encoder finished, or the
    // wait ran out. False while waiting, and when the encoder failed (console
    // line; the file is an older recording's). Either answer ends the wait.
    bool Ready();
};
