#pragma once
// Pages and guides that the waiting globals open, in their least form, reached
// through the page table. A page that does not exist (yet) opens nothing, so
// its guide answers 0.

#include <string>
#include <utility>
#include <vector>

struct lua_State;

// What the NPC talk box (page slot 23) was last asked to show: the options in
// display order and the waiting script (null for a non-blocking wait).
struct tagTalkBoxShown {
    lua_State* pLuaState = nullptr;
    int nNpcID = 0;
    int nTextID = 0;
    std::vector<std::pair<std::string, std::string>> vOptions;
    std::string strPicPath;
    bool bOpen = false;
};
extern tagTalkBoxShown g_talkBoxShown;

void ShowNpcTalkBox(lua_State* L, int nNpcID, int nTextID,
                    const std::vector<std::pair<std::string, std::string>>& options, const char* pszPicPath);
void CloseNpcTalkBox();
// Guide on the activity list's row (slot 85) / the activity bar's icon (slot 27); 1 when set.
int OpenHuodongGuide(int nKey, int nTextID, bool bForced, bool bPanel);
int OpenActivityBarGuide(int nActivityID, int nTextID, bool bForced, bool bPanel);
// The function-guide page (slot 77) and the guide girl.
void OpenFunctionGuidePage(int nFirst, int nSecond);
void CloseFunctionGuidePage();
void CloseGodGirlGuide();
// Every scene guide off (the game manager's own clearing).
void ClearAllSceneGuide();
// A touch during a talk (UI sound 3): true when the HUD shows the whole text
// already (or there is no HUD), so the talk may end; otherwise the text is
// shown whole at once and false is returned.
bool TouchTalkText();
// The shared message box (slot 10): kind 0 one button, 1 yes/no; false without the page.
bool HasMsgBoxPage();
void OpenScriptMsgBox(const char* pszText, int nKind);
