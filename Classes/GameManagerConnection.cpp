// What the frame does when the connection is found lost or a scene asks for
// the login server: a console line only, until the reconnection dialogue is
// in place.

#include "GameManager.h"
#include "vxConsole.h"

void GameManager::NetworkDisconnection()
{
    vx::console::OutputEx(12, "connection lost\n");
}

void GameManager::CheckAndConnnectLogin()
{
}
