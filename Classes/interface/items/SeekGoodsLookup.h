#pragma once
// What the two goods look-up panels share: the fill from the goods table in
// three forms (by name and variant, by a text id, by a format and two
// numbers), the icon, name and info lines, and the scrolling description with
// its drag and inertia. Each panel adds its own opening rules; the first adds
// the where-to-get list. A refused look-up returns 0 and changes nothing.
// The frame does not allocate: lines are built by the look-up.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CSeekGoodsLookup : public vx::ui::Dialog {
public:
    ~CSeekGoodsLookup() override;

    // Builds the dialog, centres it, takes the scroll bar (vertical, range and
    // position 0, disabled); false when the layout cannot be read.
    bool Create(const char* pszFile) override;
    // Hides the panel and gives the modal state back to the parent page.
    void Close() override;
    // The close button 5000.
    void HandleInput() override;

    // Look-up by goods name (type 1); 1 filled, 0 refused.
    int LookUp(const char* pszName, int nVariant);
    // Description from a language text (type 2; 0 takes the goods' own); refused when the text is empty.
    int LookUp(int nTextID, const char* pszName);
    // Description printed from a format text and two numbers (type 3; 0 takes the
    // goods' own); refused when the format is empty or a number is negative.
    int LookUp(const char* pszName, int nFormatID, int nFirst, int nSecond);

    // Description lines from the first visible one, clipped to area 2002.
    void RenderInfo(int nFirst);
    // Lines the description area shows at once (0 before the line height is known).
    int VisibleLines() const;

    std::string m_strGoodsName;
    int m_nImageSetId = 0;
    int m_nIconId = 0;
    int m_nFrameIconId = 0;
    bool m_bShowFrame = false;
    int m_nOccupation = 0;
    int m_nLevelLimit = 0;
    int m_nGoodsType = 0;
    std::string m_strDescription;
    int m_nNameId = 0;
    uint32_t m_dwNameColour = 0;
    int m_nLineCount = 0;
    float m_fLineHeight = 0.0f;
    int m_nVariant = -1;
    bool m_bTextDragArmed = false;
    float m_fLastX = 0.0f;
    float m_fLastY = 0.0f;
    int m_nInertiaSteps = 0;
    float m_fLastDelta = 0.0f;
    float m_fTextOffset = 0.0f;
    float m_fVelocity = 0.0f;
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    int m_nTouchId = -1;
    std::string m_strOccupationLine;
    std::vector<std::string> m_vecDescLines;
    std::vector<std::string> m_vecRandomLines;
    std::vector<std::string> m_vecQualityLines;
    float m_fPerfectAddFactor = 1.0f;
    vx::ui::Dialog* m_pParentPage = nullptr;
    uint16_t m_wFrameImage[9] = {};

protected:
    enum class Kind { Name, Text, Format };
    // The shared look-up; pszDescription is the text the type-2 and type-3 forms supply.
    int Fill(const char* pszName, Kind eKind, int nVariant, int nTextID, const char* pszDescription);
    // Whether the type-1 look-up reads all twelve properties (the first panel) or the first six.
    virtual bool AllPropertiesByName() const = 0;
    // The frames drawn with the "StaticNormal1" image.
    virtual const std::vector<unsigned int>& FrameControls() const = 0;
    // Whether the frames get a dark ground inside their borders (their lines
    // are light colours; a look-up with dark lines keeps the style's own).
    virtual bool DarkFrames() const { return false; }
    // The shared opening: refusals, the frame image, the parent, sound 1 and the popup.
    bool OpenOver(vx::ui::Dialog* pParent);
    // Steps shared by the panels' Render: background, frames, icon, name, info lines,
    // the description's inertia and lines. False when nothing was drawn.
    bool RenderContent();
    // The description part of a touch's begin; false when another touch is followed.
    bool TouchTextBegan(int nId, float x, float y);
    void TouchTextMoved(float x, float y);
    // The flick of a touch end; true when the point is outside the panel (closed).
    bool TouchEndClosed(float x, float y, bool bListArmed);
    // Inertia step shared by the description and the list: one count, the speed times the count left.
    float InertiaStep();

    vx::ui::TypeFont* m_pFont = nullptr;
};
