#pragma once
// vx::ui::DrawProbe: a watcher of what the UI toolkit draws, for readability
// checks (the page gallery). The toolkit calls it only while g_pDrawProbe is
// set, so a run without a probe pays one pointer test per drawing call and
// nothing else. Coordinates are design points, y up. Main thread only.

#include <cstdint>

#include "vxMath/vxMath.h"

namespace vx {
namespace ui {

class Control;
class Dialog;

class DrawProbe {
public:
    virtual ~DrawProbe() = default;

    // The UI manager draws a dialog; every drawing call until DialogEnd is the dialog's.
    virtual void DialogBegin(Dialog* pDialog) = 0;
    virtual void DialogEnd(Dialog* pDialog) = 0;
    // A dialog draws one of its controls.
    virtual void ControlBegin(Control* pControl) = 0;
    virtual void ControlEnd(Control* pControl) = 0;
    // A button or check box was drawn: its rectangle, whether a face image
    // and a caption text were drawn.
    virtual void Button(Control* pControl, const RECTF& rect, bool bImage, bool bText) = 0;
    // One glyph quad of a text (code is its character; outline copies carry
    // bOutline). Answer false to leave the glyph out of the frame.
    virtual bool Glyph(unsigned int code, float x, float y, float w, float h, uint32_t dwColor, bool bOutline) = 0;
    // An icon of an image set, its tile of fTileW x fTileH, is drawn fW x fH;
    // bMissing: the set has no such icon and image 0 stands in.
    virtual void Icon(unsigned int nImageSet, unsigned int nIcon, float fTileW, float fTileH, float fW, float fH,
                      bool bMissing) = 0;
    // The same icon's quad: its lower left corner and size, design points.
    virtual void IconAt(unsigned int /*nImageSet*/, unsigned int /*nIcon*/, float /*x*/, float /*y*/, float /*fW*/,
                        float /*fH*/)
    {
    }
    // A nine-piece frame of a style is drawn over the rectangle.
    virtual void Frame(const RECTF& /*rect*/) {}
    // A drawing call named an image set that is not loaded.
    virtual void MissingImageSet(unsigned int nImageSet) = 0;
};

// The installed probe; null (the default) for none.
extern DrawProbe* g_pDrawProbe;

}  // namespace ui
}  // namespace vx
