// Voice-record clean-up reachable from scripts and pages.

#include "game/GameManager.h"
#include "data/VoiceRecord.h"

void GameManager::DeleteVoiceRecordByUuid(const char* pszVoiceID)
{
    DataRead_DeleteVoiceRecordByUuid(pszVoiceID);
}
