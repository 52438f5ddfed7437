// Scene configuration reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scene/SceneConfigMgr.h"

// Loads the input as text, then queries every scene id found in the manager's map.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The copy supplies the terminating null that c_str() guarantees and the raw input lacks.
    const std::string text(reinterpret_cast<const char*>(data), size);
    SceneConfigMgr* mgr = SceneConfigMgr::GetInstance();
    mgr->loadtext(text.c_str());
    for (const auto& entry : mgr->m_mapScene) {
        mgr->TheMonsterIsIgnoreonstage(static_cast<unsigned>(entry.first), 0, 1);
    }
    mgr->Destroy();
    return 0;
}
