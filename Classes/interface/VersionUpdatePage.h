#pragma once
// The start-up page: the state machine that runs before the game proper
// (splash, server lists, updates, loading, login). Only its state and its
// per-frame drawing entry are here so far.

#include <string>

namespace versionupdate {

class CVersionUpdatePage {
public:
    static CVersionUpdatePage* GetInstance();
    static void Destroy();

    void SetState(int nState) { m_nState = nState; }
    int GetState() const { return m_nState; }
    // The start-up frame: draws the visible pages.
    void Render();

private:
    CVersionUpdatePage() = default;
    int m_nState = 0;
};

// The login server to use: the fixed address and port of the public
// settings; resolved by name. Switches the cipher on.
void GetRandLoginServerInfo(std::string& strHost, int& nPort, bool& bByName);

}  // namespace versionupdate

// Log-out: hides the pages, returns to the start-up state, disconnects, deletes
// the main player and restarts the start-up page at its login state (7).
void BackLogin(void* pParam);
