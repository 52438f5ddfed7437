/*
 * Turns desktop keys into debug actions and runs Lua commands typed into a console page.
 * DebugKeyDown is the way in: after two early exits a switch picks the action, and the key then
 * also goes to the path code and the UI manager. Enter shows or hides the page through
 * ConsoleEnter, and hiding it runs the typed text through RunConsoleCommand, which records it in
 * g_listCommand. ShowHistory copies entries of that list back into the same edit box. The list and
 * its index are plain globals without a lock.
 */
#include "game/DebugConsole.h"

#include <iterator>

#include "data/SkillSet.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/login/VersionUpdatePage.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/maincamera.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxModel/vxModelManager.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxUIManager.h"

bool g_bDeveloperMode = false;
std::list<std::string> g_listCommand;
int curCommandIndex = 0;

namespace {

constexpr size_t kMaxCommands = 11;
constexpr unsigned int kConsoleEditBox = 5002;

// Null when the page is null, the control is missing or it is not an edit box, so callers need
// just one check.
vx::ui::EditBox* ConsoleEditBox(vx::ui::Dialog* pPage)
{
    return pPage ? dynamic_cast<vx::ui::EditBox*>(pPage->GetControl(kConsoleEditBox)) : nullptr;
}

void RunConsoleCommand(const std::string& strCommand)
{
    GameManager* pManager = GameManager::GetInstance();
    if (pManager->GetMainPlayer()) {
        // The oldest entry goes before the new one is added, so the list never exceeds 11: with 11
        // stored, one is popped and the push makes 11 again.
        if (g_listCommand.size() >= kMaxCommands) {
            g_listCommand.pop_front();
        }
        g_listCommand.push_back(strCommand);
        curCommandIndex = 0;
    }
    // The main player's script runs them once it has one, else the global script.
    CPlayer* pPlayer = pManager->GetMainPlayer();
    // A player whose script is not there yet falls through to the global script; with neither, the
    // command is dropped, though a player's history keeps it.
    if (pPlayer && pPlayer->GetLuaScript()) {
        pPlayer->ExecuteString(strCommand.c_str());
    } else if (CToLuaScript* pScript = pManager->GetGlobalScript()) {
        pScript->ExecuteString(strCommand.c_str());
    }
}

// One key does both jobs: a visible page runs its text and closes, a hidden one is cleared, given
// the focus and shown. In UI edit mode or without the page nothing happens.
void ConsoleEnter()
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    CInterface* pInterface = gm::GetInterface();
    vx::ui::Dialog* pPage = pInterface ? pInterface->GetGmPage() : nullptr;
    if (pUI->IsEditMode() || !pPage) {
        return;
    }
    vx::ui::EditBox* pEdit = ConsoleEditBox(pPage);
    if (pPage->IsVisible()) {
        if (pEdit) {
            const std::string strCommand = pEdit->GetEditTextUTF8();
            RunConsoleCommand(strCommand);
        }
        pPage->ShowWindow(false);
    } else {
        if (pEdit) {
            pEdit->Clear();
            pPage->ActiveControl(kConsoleEditBox);
        }
        pPage->ShowWindow(true);
        pUI->ActiveDialog(pPage);
    }
}

void ShowHistory(int nStep)
{
    if (g_listCommand.empty()) {
        return;
    }
    const int nCount = static_cast<int>(g_listCommand.size());
    curCommandIndex += nStep;
    // The index wraps at both ends. With 3 commands, a step up from 2 gives 0 and a step down from
    // 0 gives 2, so it stays inside the list for the advance below.
    if (curCommandIndex >= nCount) {
        curCommandIndex = 0;
    } else if (curCommandIndex < 0) {
        curCommandIndex = nCount - 1;
    }
    CInterface* pInterface = gm::GetInterface();
    if (vx::ui::EditBox* pEdit = ConsoleEditBox(pInterface ? pInterface->GetGmPage() : nullptr)) {
        // Commands are stored oldest first, so counting from the back makes index 0 the newest.
        auto it = g_listCommand.rbegin();
        std::advance(it, curCommandIndex);
        pEdit->Clear();
        pEdit->InsertText(it->c_str());
    }
}

}  // namespace

void DebugKeyDown(unsigned int nKey)
{
    if (!g_bDeveloperMode) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    if (pManager->GetGameState() == E_VERSIONUPDATE &&
        versionupdate::CVersionUpdatePage::GetInstance()->GetState() == 2) {
        return;
    }
    static bool bWireFrame = false;
    CScene* pScene = pManager->GetCurrentScene();
    switch (nKey) {
    case 46:
        if (pScene) {
            pScene->DeleteShape(g_curSelectShapeType, g_curSelectShapeID);
        }
        break;
    case 112:
        g_bShowBox = !g_bShowBox;
        break;
    case 114:
        if (pManager->GetMainCamera()) {
            pManager->GetMainCamera()->FreeCamera(!g_bFreeCamera);
        }
        break;
    case 115:
        g_showModelInfo = !g_showModelInfo;
        break;
    case 116:
        vx::console::OutputEx(13, "%s\n", vx::model::Manager::GetInstance()->GetModelListInCache().c_str());
        break;
    case 117:
        // Skills and their scripts read again from the files.
        if (pScene) {
            // The cached script texts are cleared first, because the script reloads at the end
            // would otherwise find the old texts. Table and skill set are renewed before the
            // player's skill cache is dropped and the scripts are loaded.
            g_scriptFileName2Content.clear();
            ReLoadSkillTable();
            CSkillSet::GetInstance()->Init();
            if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
                pPlayer->ClearSkillCache();
            }
            pManager->ReLoadSkillLuaScript();
            pScene->ReLoadSkillLua();
        }
        break;
    case 118:
        bWireFrame = !bWireFrame;
        vx::graphics::EnableWireFrame(bWireFrame);
        break;
    case 119:
        pManager->initResource();
        vx::language::Init("EngineConfig");
        break;
    case 120:
        g_showBattleInfo = !g_showBattleInfo;
        vx::console::EnableConsole(g_showBattleInfo);
        break;
    case 122:
        g_showRoad = !g_showRoad;
        break;
    case 113:
        PathAStar::EnableEditMode(!PathAStar::IsEditMode());
        break;
    case 13:
        ConsoleEnter();
        break;
    case 38:
        ShowHistory(1);
        break;
    case 40:
        ShowHistory(-1);
        break;
    default:
        break;
    }
    PathAStar::OnKeyDown(static_cast<int>(nKey));
    vx::ui::Manager::GetInstance()->OnKeyDown(nKey);
    // Fetched only now, since a console command run in the switch may have changed the main
    // player.
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (nKey == 27 && pPlayer && !pPlayer->IsInCannotMove() && pManager->getTalkState() == 0) {
        pManager->RequestEnterScene(1000, 0, 0, 1);
    }
}
