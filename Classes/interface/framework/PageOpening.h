#pragma once
// Whether a player's control may open a page.

namespace vx {
namespace ui {
class Dialog;
}
}  // namespace vx

// False, with a console line, for a page not built yet (its layout holds no
// control, so it could neither be used nor closed) and for a missing one.
bool IsPageBuilt(const vx::ui::Dialog* pPage);
