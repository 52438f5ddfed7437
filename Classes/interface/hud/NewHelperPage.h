#pragma once
// Page of page-table slot 202 (layout "newhelperpage.xml"): the choice of one
// of three heroes by their portraits over a dimmed screen. A portrait pressed
// and released on itself hands its number to the fight top bar as the guide
// general and closes the page.

#include "vxUI/vxDialog.h"

class CNewHelperPage : public vx::ui::Dialog {
public:
    ~CNewHelperPage() override;
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Loads the pictures, clears the pressed portrait and opens as a popup.
    void Open() override;
    // Hides the page and frees the pictures.
    void Close() override;
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Portraits 1-3 and the decoration.
    unsigned int m_hTexture[4] = {0, 0, 0, 0};
    // The pressed portrait: -1, or 1 to 3.
    int m_nPressed = -1;
    bool m_bDimScreen = true;

private:
    void FreeTextures();
    // The portrait (1-3) whose control holds the point, or -1.
    int PortraitAt(float x, float y);
};
