#pragma once
// The page gallery's readability checks of one page, computed from the live
// page over two or three frames: one with every text left out and a key
// colour under the page (where the layers below show through it), for a page
// without a background of its own one with the texts left out (what lies
// behind each text), and the normal frame (the picture; the draw
// probe records every glyph, button and icon the page draws). Then
// it prints one "finding SLOT ID what" line per fault and saves the picture.
// Checks: buttons without a caption or a sign, text contrast under 3:1, text
// hidden under later drawing, text outside its control or the screen, texts
// overlapping, digits and text under 8 px, icons under 8 px, missing icons
// and image sets, a page background the layers below show through, a large
// frame the page draws whose inside the layers below show through, a page
// over the whole screen drawn as panels that leaves the screen between and
// around them open (for a popup over a page of its own, that page shows
// around its panels: only the box they span must be covered), a blank
// plate whose caption is drawn beside it instead of on it, and a page that
// draws nothing at all (reached in a state it shows nothing in), and a
// button of a page drawn as panels that stands outside them with nothing of
// its page around it (a close among another page's controls; checked where
// a player meets the page, over what lies under it).

#include <string>
#include <vector>

#include "FrameCapture.h"
#include "vxUI/vxDrawProbe.h"

namespace vx {
namespace ui {
class Dialog;
}
}  // namespace vx

class GalleryCheck : public vx::ui::DrawProbe {
public:
    ~GalleryCheck() override;
    // Starts on the next frame; the picture goes to strShot. Slot 0: a page
    // outside the table. pUnder: the page the checked one is a popup over, or
    // null. bInPlace: the page as a player meets it, over the pages under it
    // (the reach walk's): a button of it standing outside its panels is a fault.
    void Start(vx::ui::Dialog* pPage, int nSlot, const std::string& strShot, vx::ui::Dialog* pUnder = nullptr,
               bool bInPlace = false);
    bool IsBusy() const { return m_nPhase != 0; }
    // Call after each presented frame: keeps the frame the phase asked for and
    // goes on; after the last one prints the findings and writes the picture.
    // False when the picture cannot be written.
    bool AfterFrame();
    // Findings printed so far, over every page.
    int FindingCount() const { return m_nFindings; }
    // Whether the last check in place was dropped, once: its page was hidden
    // in one of its frames (it went meanwhile), so nothing was printed or
    // written ("gallery-missed SLOT" only).
    bool TakeMissed()
    {
        const bool b = m_bMissed;
        m_bMissed = false;
        return b;
    }

    void DialogBegin(vx::ui::Dialog* pDialog) override;
    void DialogEnd(vx::ui::Dialog* pDialog) override;
    void ControlBegin(vx::ui::Control* pControl) override;
    void ControlEnd(vx::ui::Control* pControl) override;
    void Button(vx::ui::Control* pControl, const RECTF& rect, bool bImage, bool bText) override;
    bool Glyph(unsigned int code, float x, float y, float w, float h, uint32_t dwColor, bool bOutline) override;
    void Icon(unsigned int nImageSet, unsigned int nIcon, float fTileW, float fTileH, float fW, float fH,
              bool bMissing) override;
    void IconAt(unsigned int nImageSet, unsigned int nIcon, float x, float y, float fW, float fH) override;
    void Frame(const RECTF& rect) override;
    void MissingImageSet(unsigned int nImageSet) override;

    struct GlyphRec {
        unsigned int code;
        RECTF box;
        uint32_t color;
        bool outline;
        vx::ui::Control* control;
        bool hidden;  // wholly above or below the clipped window it is drawn in
    };
    struct ButtonRec {
        vx::ui::Control* control;
        RECTF rect;
        bool image;
    };
    struct IconRec {
        unsigned int set;
        unsigned int icon;
        RECTF rect;
        vx::ui::Control* control;
    };

private:
    void Analyse();
    void Finding(int nID, const std::string& strWhat);
    void Install(int nPhase);
    // A point drawn in a clipped part (its own viewport and origin) moved to
    // where it shows on the screen; true when the box lies wholly outside that part.
    bool ToScreen(float& x, float& y, float w, float h) const;
    // The see-through findings; answers the part of the frame, in percent,
    // the key still shows in (nothing drawn there).
    int CheckSeeThrough();
    // A popup's panels: the box they span (its large frames, or else all it
    // draws) must be covered; its opener shows around it.
    void CheckPopupPanels(const std::vector<uint8_t>& text);

    int m_nPhase = 0;
    vx::ui::Dialog* m_pPage = nullptr;
    vx::ui::Dialog* m_pUnder = nullptr;
    bool m_bInPlace = false;
    int m_nSlot = 0;
    std::string m_strShot;
    bool m_bInPage = false;
    bool m_bShown = false;  // the page drawn visible in the phase's frame
    bool m_bMissed = false;
    // The viewport (x, y, width, height in pixels) the page began drawing in.
    int m_nPageViewport[4] = {0, 0, 0, 0};
    vx::ui::Control* m_pControl = nullptr;
    bool m_bKeyed = false;
    FrameImage m_keyed;
    FrameImage m_bare;
    FrameImage m_full;
    std::vector<GlyphRec> m_vGlyphs;
    std::vector<ButtonRec> m_vButtons;
    std::vector<IconRec> m_vIcons;
    // Frames of a style the page draws itself (not a control's).
    std::vector<RECTF> m_vFrames;
    // Icons drawn by the page in the normal frame, kept or not.
    int m_nIconsDrawn = 0;
    std::vector<std::string> m_vNotes;
    int m_nFindings = 0;
};
