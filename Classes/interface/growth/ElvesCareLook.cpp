/*
 * Loads and releases the artwork of an elf page: Load looks up four nine-slice frames, then
 * replaces the textures of the previous elf with the two background halves and the picture of the
 * given one.
 */
#include "interface/growth/ElvesCareLook.h"

#include "interface/growth/ElvesDraw.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxStatic.h"

namespace elvescare {

void Look::Load(uint32_t dwID)
{
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", wStatic6);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal12", wStatic12);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", wGroupBox);
    // Must run before the handles below are overwritten, or the old textures could no longer be
    // deleted.
    Free();
    hBackLeft = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg");
    hBackRight = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg");
    if (const char* pszPicture = elves::ElfPicturePath(dwID)) {
        hPicture = vx::graphics::CreateTexture(pszPicture);
    }
}

void Look::Free()
{
    vx::graphics::DeleteTexture(hBackLeft);
    vx::graphics::DeleteTexture(hBackRight);
    vx::graphics::DeleteTexture(hPicture);
}

}  // namespace elvescare
