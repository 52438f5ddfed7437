// UI particle files (XML property lists, optionally with an embedded texture)
// read from a file, run for a few frames and drawn.

#include "FuzzSupport.h"
#include "vxUI/vxParticleSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenView();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Put("particle/input.plist", data, size);
    vx::ui::ParticleSystemQuad* system = vx::ui::ParticleSystemQuad::create(path.c_str());
    if (system) {
        system->setPosition({480.0f, 320.0f});
        for (int frame = 0; frame < 3; ++frame) {
            system->update(0.05f);
            system->draw();
        }
        system->release();
    }
    fuzz::EndFrame();
    return 0;
}
