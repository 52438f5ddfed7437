#pragma once
// The announcement strip (page-table slot 62).

#include "vxUI/vxDialog.h"

class CPublicNotifyPage : public vx::ui::Dialog {
public:
    // The announcement marquee, drawn by the frame every frame.
    void RenderNotify() {}
};
