#include "scene/OfflinePlayer.h"

#include "vxConsole.h"

COfflinePlayer::COfflinePlayer()
{
    vx::console::OutputEx(11, "Construct OfflinePlayer\n");
    SetHandleCanBeAttack(true);
}

COfflinePlayer::~COfflinePlayer() = default;

void COfflinePlayer::AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    CPlayer::AI(pCamera, pFrustum);
}

int COfflinePlayer::json_decode(const std::string& strText)
{
    return CPlayer::json_decode(strText);
}

void COfflinePlayer::StartAI()
{
    StartAAI(kAIID);
}
