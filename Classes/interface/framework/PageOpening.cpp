/*
 * Judges a page by its control list alone; a null page gives false without the console line.
 */
#include "interface/framework/PageOpening.h"

#include "vxConsole.h"
#include "vxUI/vxDialog.h"

bool IsPageBuilt(const vx::ui::Dialog* pPage)
{
    if (!pPage) {
        return false;
    }
    if (pPage->m_listControl.empty()) {
        vx::console::OutputEx(12, "page %s is not built yet: not opened\n", pPage->m_strTemplate.c_str());
        return false;
    }
    return true;
}
