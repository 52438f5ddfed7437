// Game-server commands through the whole dispatch with the page table: a main
// player (with its spirit) in town 1000 and every page created, so the
// handlers reach the pages they fill. Input: a series of commands, each a
// 2-byte little-endian length and that many bytes from byCmd on (the
// sequence number included); a length past the end stops the series.

#include <cstddef>
#include <cstdint>

#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "net/ClientConnect.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CInterface* pTable = fuzz::TownTable();
    if (!pTable) {
        return 0;
    }
    fuzz::ParseCommands(data, size);
    pTable->HideAll();
    vx::net::g_curSendSize = 0;
    fuzz::EndFrame();
    return 0;
}
