#pragma once
// The game manager's services most pages need (page table, main player,
// current scene, server sends, notices, text helpers) as free functions that
// forward to the one GameManager. A file that needs only these includes this
// header instead of game/GameManager.h, so a change to the manager's header
// does not rebuild it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Cmd {
struct t_NullCmd;
}
namespace vx {
namespace net {
class ClientConnect;
}
namespace ui {
class Dialog;
}
}  // namespace vx

class CInterface;
class CMainCamera;
class CPlayer;
class CPromptGuide;
class CScene;
class CToLuaScript;

enum E_GAMESTATE : int {
    E_VERSIONUPDATE = 0,
    E_CREATEROLE = 1,
    E_GAMESERVERLIST = 2,
    E_MAINLOOP = 3,
    E_FIGHTLOOP = 4,
    E_WAITINGENTERSCENE = 5,
    E_SELECTROLE = 6,
    E_JINGJICHANG = 7,
    E_SPIDERCAVE = 8,
};

enum FIGHTSCENESTATE : int {
    FIGHTSCENESTATE_NONE = 0,
    FIGHTSCENESTATE_STAR = 1,
    FIGHTSCENESTATE_ONLINE = 2,
    FIGHTSCENESTATE_OUTLINE = 3,
    FIGHTSCENESTATE_LADDER = 4,
};

enum NOTIFYTYPE : int {
    NOTIFYTYPE_GOLD = 0,
    NOTIFYTYPE_EXP = 1,
    NOTIFYTYPE_FIGHTPOWER = 2,
    NOTIFYTYPE_GONGXUN = 3,
    NOTIFYTYPE_LANZHUAN = 4,
    NOTIFYTYPE_CRITTERS = 5,
    NOTIFYTYPE_LIFE = 6,
    NOTIFYTYPE_ENERGY = 7,
};

// Free functions and globals of the game-manager module.
CPlayer* GetMainPlayer();
CScene* GetCurrentScene();
void TNotify(int nStringID, const char* pszColor, const char* pszArg1, const char* pszArg2);
bool IsActivityEnabled(int nActivityID);
extern bool g_renderForPage;
void PlaySoundEffect(int nIndex);
void PlayUiSoundEffect(int nID);
// The file PlayUiSoundEffect plays for the id; null when the loaded table has no such sound.
const char* UiSoundFile(int nID);
void setIntegerForKey(const char* pszKey, int nValue);
// setIntegerForKey for scripts: the keys the client keeps for itself are refused.
void setIntegerForKeyFromScript(const char* pszKey, int nValue);
int getIntegerForKey(const char* pszKey);
// Width of the visible world in units: 8 x the screen's aspect ratio.
float GetSceneDisplayMaxW();
void EndTalk();
// Runs the common page script's function with the text (none when empty);
// its result, 0 without a main player or a name.
int DoGamePromptGuide(const char* pszFunction, const char* pszParam);
// The same with one number.
void DoGamePromptGuide(const char* pszFunction, int nValue);
// Sets the game clock's ratio; the frame puts 1 back after the duration.
void TimeRadioEffect(float fRatio, unsigned int dwDuration = 1000);
// Scene entering, for pages and scripts.
void EnterScene(int nSceneID, int nDifficulty);
void EnterLine(int nSceneID, int nDifficulty, int nLine);
void ReturnToMainLoopGame();
// Plays a "wav" file (only the kill sounds while a slow-motion kill pauses sound);
// the audio engine's effect id, 0 when nothing plays.
unsigned int PlaySoundEffect(const char* pszPath);
// The equipment-hint and gem-list refreshers: functions of the game's public
// script; only a function written in Lua there runs.
void RefrishEquipHint();
void RefrishStone();
// Starts (or ends) the black screen; while it runs the scene draws no map.
void BlackEffect(bool bOn, uint32_t dwMillis);
// The right edge of the visible view in world x.
float GetCurrentViewMaxX();
// Opens the chapter (stage selection) map page with the four values.
void OpenLittleMap(unsigned int nChapter, unsigned int nScene, int nTaskID, bool bShowTarget);

// Each forwards to the GameManager member of the same name.
namespace gm {

// Indices of GetGlobalScript(int), as GameManager::EGlobalScript.
constexpr int GLOBAL_SCRIPT_PUBLIC = 0;
constexpr int GLOBAL_SCRIPT_SKILL = 1;
constexpr int GLOBAL_SCRIPT_PAGE = 2;
constexpr int GLOBAL_SCRIPT_AI = 3;

CInterface* GetInterface();
CPlayer* GetMainPlayer();
CScene* GetCurrentScene();
CMainCamera* GetMainCamera();
vx::net::ClientConnect* GetClientConnect();
CPromptGuide* GetPromptGuide();
CToLuaScript* GetGlobalScript();
CToLuaScript* GetGlobalScript(int nIndex);
E_GAMESTATE GetGameState();
int getTalkState();
int64_t GetServiceTimeUN();
bool IsActivityEnabled(int nActivityID);
bool IsGameInNeedCloseGuideState();
bool IsGameInNeedCloseGuideState(bool bNeedConnect);
int SendMsgToServer(Cmd::t_NullCmd* pCmd, int nLen);
int sendMsgAround(Cmd::t_NullCmd* pCmd, int nLen);
void TNotify(int nStringID, const char* pszColor, const char* pszArg1, const char* pszArg2);
void TNoastL(int nStringID, unsigned int dwColor);
void TNoastL(std::vector<std::string>& listText, unsigned int dwColor);
void TNotify3(const char* pszText, const char* pszPrefix);
void AddPopDialog(vx::ui::Dialog* pDialog);
void ClosFunctionPage(vx::ui::Dialog* pKeep);

// Static helpers of GameManager.
std::string encodeData(const unsigned char* pData, unsigned int nLength);
std::string decodeData(const std::string& strText);
int CheckStrFiltrater(const char* pszText, std::string& out);
int CheckStrFiltrater(const std::string& strText, std::string& out);
int CheckStrFiltraterName(const char* pszName);
int CheckStrFiltraterName(const std::string& strName);
std::wstring WstrReplace(const std::wstring& source, const std::wstring& find, const std::wstring& replacement);
void ChangeUint2TimeStr(int nSeconds, std::string& out);
void ChangeUint2TimeStrNoHour(int nSeconds, std::string& out, int nZeroMode);
void ChangeNum2Simple(int n, std::string& out, bool bGrouped);
int GetAttributeNameId(const char* pszIdentifier);
void CutUtf8(const char* pszText, char* pOut, size_t nSize);
int GetGoodsColorAndIconID(int nQuality, unsigned int& dwColor, int& nIcon);

}  // namespace gm

// Short forms most pages use; a page names the ones it uses
// (`using pages::Main;`).
namespace pages {

inline CPlayer* Main() { return gm::GetMainPlayer(); }
inline CInterface* Table() { return gm::GetInterface(); }
inline CInterface* Pages() { return gm::GetInterface(); }
// The language table's text; null when it has none.
const char* Text(int nID);

}  // namespace pages
