#pragma once
// Set-up of the fuzz targets that need the game's pages: the headless view,
// the language texts, every game table and the page table, and a main player
// (7001) standing in town 1000, with the image sets' pictures loaded.

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "net/ClientConnect.h"
#include "interface/framework/Interface.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

namespace fuzz {

// Once per process (from LLVMFuzzerInitialize); false without a view.
inline bool OpenTown()
{
    if (!OpenView()) {
        return false;
    }
    vx::language::Init("EngineConfig");
    ReadAllData();
    GameManager* pManager = GameManager::GetInstance();
    if (!pManager->GetInterface()) {
        CInterface* pInterface = new CInterface();
        pInterface->CreateAll();
        pManager->SetInterface(pInterface);
        // The image sets' pictures are read here, as a first frame would, and
        // not charged to the first input's time.
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        for (unsigned int i = 0; i <= vx::ui::MAX_IMAGESET_ID; ++i) {
            if (vx::ui::ImageSet* pSet = pUI->GetImageSet(i)) {
                pSet->GetImageTexture();
            }
        }
        HoldPictures({"EngineConfig", "interfacetexture", "particle"});
    }
    CPlayer* pPlayer = new CPlayer();
    pPlayer->SetID(7001);
    // The spirit messages reach the spirit page's gains only for a player who has one.
    pPlayer->NewSprit();
    pManager->SetMainPlayer(pPlayer);
    CScene* pScene = CScene::CreateScene(1000);
    pScene->AddObject(pPlayer);
    pManager->SetCurrentScene(pScene);
    return true;
}

// The page table (nullptr when OpenTown made none), with a main player
// standing in town again when a command took the player or the scene away.
inline CInterface* TownTable()
{
    GameManager* pManager = GameManager::GetInstance();
    if (!pManager->GetInterface()) {
        return nullptr;
    }
    if (!pManager->GetMainPlayer() || !pManager->GetCurrentScene()) {
        OpenTown();
    }
    return pManager->GetInterface();
}

// Hands the game manager a series of commands, each a 2-byte little-endian
// length and that many bytes from byCmd on (the sequence number included); a
// length past the end stops the series, and so does the main player's going.
inline void ParseCommands(const uint8_t* data, size_t size)
{
    GameManager* pManager = GameManager::GetInstance();
    size_t off = 0;
    while (size - off >= 2) {
        const size_t n = static_cast<size_t>(data[off]) | static_cast<size_t>(data[off + 1]) << 8;
        off += 2;
        if (n > size - off) {
            break;
        }
        std::vector<uint8_t> cmd(data + off, data + off + n);
        off += n;
        if (cmd.size() >= 2 && pManager->GetMainPlayer()) {
            pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
        }
    }
}

}  // namespace fuzz
