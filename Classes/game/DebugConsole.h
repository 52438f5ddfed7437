#pragma once
// The desktop debug keys and the debug console page (page-table slot 30, edit
// box 5002): Enter runs the typed Lua command in the main player's script (or
// the game manager's global script without a player), Up and Down browse the
// last 11 commands. The application object calls this only in developer mode.

#include <list>
#include <string>

// Developer mode (the --dev switch): without it the debug keys do nothing.
extern bool g_bDeveloperMode;

// Commands run on a main player, oldest first; at most 11.
extern std::list<std::string> g_listCommand;
// Browsing index, 0 = newest.
extern int curCommandIndex;

// The debug action of a desktop virtual-key code, then the key to the UI
// manager. Ignored outside developer mode and while the start-up page checks
// the version.
void DebugKeyDown(unsigned int nKey);
