// Voice records reachable from scripts and pages: storing, lookup and clean-up.

#include <cstdio>

#include "game/GameManager.h"
#include "data/VoiceRecord.h"

void GameManager::DeleteVoiceRecordByUuid(const char* pszVoiceID)
{
    DataRead_DeleteVoiceRecordByUuid(pszVoiceID);
}

// strOut is set only after the whole file is written and closed; on failure it keeps its old
// value.
bool GameManager::SaveVoiceRecord(const char* pszVoiceID, const char* pData, int nLength, std::string& strOut)
{
    std::string path;
    if (nLength < 1 || !pData || !VoiceRecordPath(pszVoiceID, path)) {
        return false;
    }
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile) {
        return false;
    }
    const size_t nWritten = std::fwrite(pData, 1, static_cast<size_t>(nLength), pFile);
    // Buffered data may only reach the disk at fclose, so its result counts as well as the written
    // size. A partial file is removed, or GetVoiceRecordPathByUuid would find it.
    const bool bClosed = std::fclose(pFile) == 0;
    if (nWritten != static_cast<size_t>(nLength) || !bClosed) {
        std::remove(path.c_str());
        return false;
    }
    strOut = path;
    return true;
}

std::string GameManager::GetVoiceRecordPathByUuid(const char* pszVoiceID)
{
    std::string path;
    if (!VoiceRecordPath(pszVoiceID, path)) {
        return "";
    }
    // Opening the file for reading serves as the existence test.
    FILE* pFile = std::fopen(path.c_str(), "rb");
    if (!pFile) {
        return "";
    }
    std::fclose(pFile);
    return path;
}
