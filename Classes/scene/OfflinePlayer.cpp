/*
 * Marks the player as attackable when built, and leaves starting its AI to StartAI.
 */
#include "scene/OfflinePlayer.h"

#include "vxConsole.h"

COfflinePlayer::COfflinePlayer()
{
    vx::console::OutputEx(11, "Construct OfflinePlayer\n");
    SetHandleCanBeAttack(true);
}

COfflinePlayer::~COfflinePlayer() = default;

void COfflinePlayer::StartAI()
{
    StartAAI(kAIID);
}
