#pragma once
// A devserver world driven by the window's keys: a key is pushed as an SDL
// event and pumped to the application object. After each case the walk key
// is up again and the scene tables, the path grid and parked objects are gone.

#include <SDL2/SDL.h>

#include "WorldScenario.h"
#include "platform/linux/SdlPlatform.h"
#include "scene/GameObject.h"
#include "scene/PathAStar.h"
#include "scene/SceneConfigMgr.h"

class KeyScenario : public WorldScenario {
protected:
    void TearDown() override
    {
        PushKey(SDL_KEYUP, SDLK_d);
        SceneConfigMgr::GetInstance()->Destroy();
        PathAStar::Clear();
        WorldScenario::TearDown();
        CleanObjGarbage(true);
    }

    static void PushKey(Uint32 type, SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
        cc::sdl::PumpEvents();
    }
};
