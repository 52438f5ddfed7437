#pragma once
// Page of page-table slot 138 (layout "spidercavespage.xml").

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

class CSpiderCavesPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // A recommended fight power into the rectangle: icon 193 of image set 11
    // at the left, centred vertically, then the digits. Nothing for a null rectangle.
    void RenderRecommendedPower(const RECTF* pRect, unsigned int nPower);
};
