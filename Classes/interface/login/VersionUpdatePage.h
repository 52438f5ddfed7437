#pragma once
// The start-up page: the state machine that runs before the game proper
// (splash, server lists, version check, resource update, loading, login and
// the game-server login). Main thread only; the download thread is polled.

#include <cstdint>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"

namespace cc {
class CCNode;
}
namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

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

// One file of the update to fetch: its list path with "\\" turned into "//".
struct tagDownFileInfo {
    std::string strName;
    uint8_t byRequested = 0;
    uint8_t byDone = 0;
};

extern std::vector<tagDownLoginServerInfo> g_vLoginServerList;
extern int g_lastRequestLoginServerIndex;
extern bool g_bRequestLoginServerFileList;
extern std::string g_strTips;
extern std::string g_strTips2;
extern std::string g_strPrompt;
extern uint32_t g_dwBeginPromptTime;
extern uint32_t g_dwPromptLife;
extern uint32_t g_PromptFontColor;
extern float g_curPromptPosY;
extern float g_PromptVel;
extern const float g_PromptAcc;
extern int g_ConnectNum;
extern std::vector<char> g_fileListData;
extern std::vector<tagDownFileInfo> g_curNeedDownLoadFiles;
extern int g_nTotalFileSize;
extern int g_nTotalFileNum;
extern int g_curDownFileNum;
extern bool g_bRequestDownFileList;
// The network type the size confirmation asks (0 Wi-Fi); the device's by default.
extern int (*g_pfnNetType)();

// Appends the login servers of a list document (root's children with
// "address" and "port"; those without an address are skipped). False when the
// text does not parse or has no root.
bool ParseLoginServerList(const char* pszText, std::vector<tagDownLoginServerInfo>& list);
// After a game-server login: the zone logged into becomes "lastzoneid", the
// previous one "recentzoneid1" and that one's predecessor "recentzoneid2".
void SaveZoneHistory(int nCurrent);
// Shows a floating prompt rising from mid-screen for nLife ms.
void AddPrompt(const char* pszText, unsigned int dwColor, unsigned int nLife);

class CVersionUpdatePage : public cc::CCObject {
public:
    // Kept across frames by Render.
    struct tagFrameState {
        int16_t nSplashPhase = 0;
        bool bPlayedOnce = false;
        float fSplashAlpha = 0.0f;
        uint32_t dwSplashVideoTime = 0;
        uint32_t dwLastCheckTime = 0;
        bool bChecked = false;
        uint32_t dwLastPostTime = 0;
        bool bPosted = false;
        int nLoadStep = 0;
        int nLoadCounter = 0;
    };
    enum {
        TEX_BG_LEFT_LOGIN,
        TEX_BG_LEFT,
        TEX_BG_RIGHT_LOGIN,
        TEX_BG_RIGHT,
        TEX_LOGO,
        TEX_GLOW,
        TEX_SPLASH,
        TEX_MAKER,
        TEX_RETRY,
        TEX_BAR_BACK,
        TEX_BAR_FILL,
        TEX_OK,
        TEX_COUNT
    };
    // Loading progress that fills the bar.
    static constexpr int kLoadingFull = 160;
    static constexpr uint32_t kCheckInterval = 5001;

    static CVersionUpdatePage* GetInstance();
    // Frees the textures, the font, the list bytes and the download list.
    static void Destroy();

    // Stores the state, then does the new state's work.
    void SetState(int nState);
    int GetState() const { return m_nState; }
    void SetTips(const char* pszTips) { g_strTips = pszTips ? pszTips : ""; }
    const std::string& GetTips() const { return g_strTips; }
    // One frame: the state's work, then the drawing.
    void Render();
    void RenderProgress(float x, float y, float fRatio);
    const tagFrameState& GetFrameState() const { return m_frame; }
    unsigned int GetTexture(int nIndex) const { return nIndex >= 0 && nIndex < TEX_COUNT ? m_aTexture[nIndex] : 0; }

    void httpReqLoginFileListFinished(cc::CCNode* pClient, void* pResponse);
    void RequestLoginFileListSuc(const char* pszText);
    void httpReqFileListFinished(cc::CCNode* pClient, void* pResponse);
    // Parses a packed list body (header checked); false sets state 10 with tip 190013.
    bool RequestFileListBody(const char* pData, size_t nLength);
    void RequestFileListSuc(const char* pszText);
    void RequestFileListError(const char* pszText);

    ~CVersionUpdatePage() override;

private:
    CVersionUpdatePage() = default;
    void LoadPatcherResources();
    void FreeTextures();
    void UpdateSplash(uint32_t dwElapse);
    void UpdateLoading();
    void UpdateDownload();
    void ConnectGameServer();
    void DrawFrame(uint32_t dwElapse);
    void DrawPrompt(uint32_t dwElapse);
    bool ButtonTouched(unsigned int nTexture);

    int m_nState = 0;
    // The last state logged (each state passed is logged once on entry).
    int m_nReportedState = -1;
    // The login command went to the game server on the current connection.
    bool m_bGameServerLogin = false;
    unsigned int m_aTexture[TEX_COUNT] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
    tagFrameState m_frame;
    // Download progress text, reused each frame.
    std::string m_strURL;
};

// The login server to use: the command line's override, else the remembered
// or a random entry of the downloaded list, else the address and port of the
// public settings; resolved by name. Switches the cipher on under the login key.
void GetRandLoginServerInfo(std::string& strHost, int& nPort, bool& bByName);
// A login server that wins over the list and the settings ("" clears it).
void SetLoginServerOverride(const std::string& strHost, int nPort);
bool HasLoginServerOverride();

void SetUpdateURL(const char* pszURL);
std::string GetUpdateURL();
std::vector<tagGameServerInfo>& GetServerListInfo();
std::vector<tagGameServerInfo>& GetRecommendServerListInfo();
tagLogicServerInfo& GetLogicServerInfo();

}  // namespace versionupdate

// Log-out: hides the pages, returns to the start-up state, disconnects, deletes
// the main player and restarts the start-up page at its login state (7).
void BackLogin(void* pParam);
