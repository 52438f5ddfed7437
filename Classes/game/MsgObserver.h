#pragma once
// One observer of the commands the game manager receives (the input script's
// waits), kept apart from GameManager.h so that its users do not rebuild with
// it. GameManager::msgParse calls it after each command's handler; unset, it
// costs one test.

namespace Cmd {
struct t_NullCmd;
}

namespace gamemsg {

typedef void (*MsgObserver)(void* pContext, const Cmd::t_NullCmd* pCmd, int nLen);
// Installs the observer (null removes it); one at a time.
void SetMsgObserver(MsgObserver pObserver, void* pContext);

}  // namespace gamemsg
