/*
 * Forwards free functions in gm to GameManager, so that callers need only the light header and not
 * the manager's own. Calls that depend on game state go through Gm(), which fetches the single
 * instance each time, while the text and number helpers go to static members and need no instance.
 * No state is kept here, so results and side effects are those of the member called. The pages
 * namespace adds a text lookup that goes straight to the language table.
 */
#include "game/GameServices.h"

#include "game/GameManager.h"
#include "vxLanguage/vxLanguage.h"

// The header repeats these indices as plain constants because it does not include the manager's
// header. Both sets are visible here, so a change to one alone stops the build instead of making
// GetGlobalScript(int) return the wrong script.
static_assert(gm::GLOBAL_SCRIPT_PUBLIC == GameManager::GLOBAL_SCRIPT_PUBLIC &&
                  gm::GLOBAL_SCRIPT_SKILL == GameManager::GLOBAL_SCRIPT_SKILL &&
                  gm::GLOBAL_SCRIPT_PAGE == GameManager::GLOBAL_SCRIPT_PAGE &&
                  gm::GLOBAL_SCRIPT_AI == GameManager::GLOBAL_SCRIPT_AI,
              "script indices differ from GameManager's");

namespace gm {

// Fetches the instance anew on each call, so no pointer is held here that could go stale.
static GameManager* Gm() { return GameManager::GetInstance(); }

CInterface* GetInterface() { return Gm()->GetInterface(); }
CPlayer* GetMainPlayer() { return Gm()->GetMainPlayer(); }
CScene* GetCurrentScene() { return Gm()->GetCurrentScene(); }
CMainCamera* GetMainCamera() { return Gm()->GetMainCamera(); }
vx::net::ClientConnect* GetClientConnect() { return Gm()->GetClientConnect(); }
CPromptGuide* GetPromptGuide() { return Gm()->GetPromptGuide(); }
CToLuaScript* GetGlobalScript() { return Gm()->GetGlobalScript(); }
CToLuaScript* GetGlobalScript(int nIndex) { return Gm()->GetGlobalScript(nIndex); }
E_GAMESTATE GetGameState() { return Gm()->GetGameState(); }
int getTalkState() { return Gm()->getTalkState(); }
int64_t GetServiceTimeUN() { return Gm()->GetServiceTimeUN(); }
bool IsActivityEnabled(int nActivityID) { return Gm()->IsActivityEnabled(nActivityID); }
bool IsGameInNeedCloseGuideState() { return Gm()->IsGameInNeedCloseGuideState(); }
bool IsGameInNeedCloseGuideState(bool bNeedConnect) { return Gm()->IsGameInNeedCloseGuideState(bNeedConnect); }
int SendMsgToServer(Cmd::t_NullCmd* pCmd, int nLen) { return Gm()->SendMsgToServer(pCmd, nLen); }
int sendMsgAround(Cmd::t_NullCmd* pCmd, int nLen) { return Gm()->sendMsgAround(pCmd, nLen); }
void TNotify(int nStringID, const char* pszColor, const char* pszArg1, const char* pszArg2)
{
    Gm()->TNotify(nStringID, pszColor, pszArg1, pszArg2);
}
void TNoastL(int nStringID, unsigned int dwColor) { Gm()->TNoastL(nStringID, dwColor); }
// The list is passed on as a non-const reference, so callers need a named vector and cannot hand
// over a temporary.
void TNoastL(std::vector<std::string>& listText, unsigned int dwColor) { Gm()->TNoastL(listText, dwColor); }
void TNotify3(const char* pszText, const char* pszPrefix) { Gm()->TNotify3(pszText, pszPrefix); }
void AddPopDialog(vx::ui::Dialog* pDialog) { Gm()->AddPopDialog(pDialog); }
void ClosFunctionPage(vx::ui::Dialog* pKeep) { Gm()->ClosFunctionPage(pKeep); }

// From here on the targets are static members, called without Gm(), so these helpers do not touch
// the instance.
std::string encodeData(const unsigned char* pData, unsigned int nLength)
{
    return GameManager::encodeData(pData, nLength);
}
std::string decodeData(const std::string& strText) { return GameManager::decodeData(strText); }
int CheckStrFiltrater(const char* pszText, std::string& out) { return GameManager::CheckStrFiltrater(pszText, out); }
int CheckStrFiltrater(const std::string& strText, std::string& out)
{
    return GameManager::CheckStrFiltrater(strText, out);
}
int CheckStrFiltraterName(const char* pszName) { return GameManager::CheckStrFiltraterName(pszName); }
int CheckStrFiltraterName(const std::string& strName) { return GameManager::CheckStrFiltraterName(strName); }
std::wstring WstrReplace(const std::wstring& source, const std::wstring& find, const std::wstring& replacement)
{
    return GameManager::WstrReplace(source, find, replacement);
}
void ChangeUint2TimeStr(int nSeconds, std::string& out) { GameManager::ChangeUint2TimeStr(nSeconds, out); }
void ChangeUint2TimeStrNoHour(int nSeconds, std::string& out, int nZeroMode)
{
    GameManager::ChangeUint2TimeStrNoHour(nSeconds, out, nZeroMode);
}
void ChangeNum2Simple(int n, std::string& out, bool bGrouped) { GameManager::ChangeNum2Simple(n, out, bGrouped); }
int GetAttributeNameId(const char* pszIdentifier) { return GameManager::GetAttributeNameId(pszIdentifier); }
void CutUtf8(const char* pszText, char* pOut, size_t nSize) { GameManager::CutUtf8(pszText, pOut, nSize); }
// The colour and icon come back through the two references, separately from the returned int.
int GetGoodsColorAndIconID(int nQuality, unsigned int& dwColor, int& nIcon)
{
    return GameManager::GetGoodsColorAndIconID(nQuality, dwColor, nIcon);
}

}  // namespace gm

namespace pages {

// Defined here rather than inline like its neighbours in the header, which keeps the language
// header out of every page that includes GameServices.h.
const char* Text(int nID)
{
    return vx::language::GetStringByID(nID);
}

}  // namespace pages
