#pragma once
// The start-up page: the state machine that runs before the game proper
// (splash, server lists, updates, loading, login). Only its state and its
// per-frame drawing entry are here so far.

#include <cstdint>
#include <string>
#include <vector>

namespace versionupdate {

// One login server of the downloaded list.
struct tagDownLoginServerInfo {
    int nFlag = 1;
    std::string strAddress;
    int nPort = 0;
};

// One zone (game server) of the login server's list; status 0 closed, 1-3 by load.
struct tagGameServerInfo {
    uint32_t dwZoneID = 0;
    std::string strName;
    std::string strLabel;
    uint32_t dwStatus = 0;
};

// The game server named by the login server, with the session token.
struct tagLogicServerInfo {
    std::string strIP;
    std::string strToken;
    std::string strAccName;
    int nPort = 0;
    uint32_t dwValue = 0;
};

extern std::vector<tagDownLoginServerInfo> g_vLoginServerList;
extern int g_lastRequestLoginServerIndex;

class CVersionUpdatePage {
public:
    static CVersionUpdatePage* GetInstance();
    static void Destroy();

    void SetState(int nState) { m_nState = nState; }
    int GetState() const { return m_nState; }
    // The tip line of the error screen.
    void SetTips(const char* pszTips) { m_strTips = pszTips ? pszTips : ""; }
    const std::string& GetTips() const { return m_strTips; }
    // The start-up frame: draws the visible pages.
    void Render();

private:
    CVersionUpdatePage() = default;
    int m_nState = 0;
    std::string m_strTips;
};

// The login server to use: the command line's override, else the remembered
// or a random entry of the downloaded list, else the address and port of the
// public settings; resolved by name. Switches the cipher on under the login key.
void GetRandLoginServerInfo(std::string& strHost, int& nPort, bool& bByName);
// A login server that wins over the list and the settings ("" clears it).
void SetLoginServerOverride(const std::string& strHost, int nPort);

void SetUpdateURL(const char* pszURL);
std::string GetUpdateURL();
std::vector<tagGameServerInfo>& GetServerListInfo();
std::vector<tagGameServerInfo>& GetRecommendServerListInfo();
tagLogicServerInfo& GetLogicServerInfo();

}  // namespace versionupdate

// Log-out: hides the pages, returns to the start-up state, disconnects, deletes
// the main player and restarts the start-up page at its login state (7).
void BackLogin(void* pParam);
