// Image-set files read from a file; their atlas is loaded into the headless GL
// context and their pieces and icons looked up.

#include "FuzzSupport.h"
#include "vxUI/vxImageSet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenView();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Put("ui/imageset/input.xml", data, size);
    vx::ui::ImageSet set;
    set.Create(path.c_str());
    set.GetImageTexture();
    set.Validate("Icon");
    set.Validate("StaticNormal1", "FrameFill");
    RECTF rc = {};
    set.GetRect(set.QueryIndex("StaticNormal1", "FrameFill"), &rc);
    for (unsigned short icon : {0, 1, 7, 1023, 1024})
        set.GetIconRect(icon, &rc);
    set.Destroy();
    fuzz::EndFrame();
    return 0;
}
