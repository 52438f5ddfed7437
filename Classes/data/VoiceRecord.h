#pragma once
// Recorded voice messages: Speex files named after the message id in the writable folder.

// Removes "<writable>/<id>.spx"; an empty id removes every ".spx" file of the folder.
// An id naming another folder ("..", a slash) is refused. Missing files pass silently.
void DataRead_DeleteVoiceRecordByUuid(const char* pszUuid);
