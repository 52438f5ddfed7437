// The server's calls into the public script with their texts (1/4), through
// the dispatch and the script to the pages they fill, with the page table
// present (a main player in town 1000 running the public script, every page
// created). Byte 0 picks the function: the refusal notice, the arena result,
// the tower's sweep, floor and reset answers, or the five-against-one tally
// (called in that fight's scene, 2004, where the tally page opens); the rest
// is the text. The pages the call opened are drawn, then hidden.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace {

const char* const kFunctions[] = {"OnServerNotice", "OnArenaResult", "OnTowerSweep",
                                  "OnTowerFloor",   "OnTowerReset",  "OnBaWangTally"};
constexpr size_t kTally = 5;
constexpr uint32_t kTownScene = 1000;
constexpr uint32_t kTallyScene = 2004;
constexpr size_t kHead = 46;  // name at 6 (32 bytes), uid at 38, length at 42

CPlayer* s_pScripted = nullptr;

// The script host is freed before the process ends (the pool of parked
// hosts is a static list that does not free them).
void DropScript()
{
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    if (pMain && pMain == s_pScripted) {
        pMain->StartScript("", false);
    }
    s_pScripted = nullptr;
    CleanScriptObjGarbage();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    std::atexit(DropScript);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pTable = fuzz::TownTable();
    if (!pTable || size < 1) {
        return 0;
    }
    CPlayer* pMain = pManager->GetMainPlayer();
    CScene* pScene = pManager->GetCurrentScene();
    if (!pMain || !pScene) {
        return 0;
    }
    // The player's script, as entering a scene starts it.
    if (pMain != s_pScripted) {
        pMain->StartScript("public_lua/publicfunction.lua", true);
        s_pScripted = pMain;
    }
    const size_t nPick = data[0] % (sizeof(kFunctions) / sizeof(kFunctions[0]));
    std::vector<uint8_t> cmd(kHead, 0);
    cmd[0] = 1;
    cmd[1] = 4;
    std::strncpy(reinterpret_cast<char*>(&cmd[6]), kFunctions[nPick], 31);
    const uint32_t dwLength = static_cast<uint32_t>(size);
    std::memcpy(&cmd[42], &dwLength, sizeof(dwLength));
    cmd.insert(cmd.end(), data + 1, data + size);
    cmd.push_back(0);

    pScene->SetID(nPick == kTally ? kTallyScene : kTownScene);
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
    if (pManager->GetMainPlayer() && pManager->GetCurrentScene()) {
        pManager->GetCurrentScene()->SetID(kTownScene);
    }
    // A copy: drawing may open or close pages.
    const vx::ui::Manager::DialogList shown = vx::ui::Manager::GetInstance()->GetDialogList();
    for (vx::ui::Dialog* pDialog : shown) {
        if (pDialog->IsVisible()) {
            pDialog->Render();
        }
    }
    pTable->HideAll();
    vx::net::g_curSendSize = 0;
    fuzz::EndFrame();
    return 0;
}
