#pragma once
// The guide girl of the new-player guide (page-table slot 113): her picture
// between two frames and a caption typed out at 20 characters a second. The
// frame loop draws her while the game manager's flag NewGuide_ShowGodGirl is
// set; the page's own Open, Close and Render do nothing.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

class CGodGirlGuidePage : public vx::ui::Dialog {
public:
    static constexpr float kTypeRate = 20.0f;

    ~CGodGirlGuidePage() override;
    bool Create(const char* pszFile) override;
    void Open() override {}
    void Close() override {}
    void Render() override {}

    // Sets the caption and starts typing it; loads the picture.
    void Init(const char* pszText);
    // Frames, picture, dialog and caption; called by the frame loop.
    void NewGuide_Render();
    // Empties the caption; frees the picture while the page is visible.
    void ReLoad();
    // The caption is still being typed out.
    bool IsCaptionFading() const;
    // Shows the whole caption at once.
    void EndCaptionFade();
    const std::string& GetCaption() const { return m_strCaption; }
    void SetTouchState(bool bState) { m_bTouchState = bState; }
    bool m_bTouchState = false;

    unsigned int m_hPicture = 0;
    uint16_t m_wStyle1[9] = {};
    uint16_t m_wStyle2[9] = {};
    uint32_t m_dwStartTime = 0;

private:
    void FreePicture();
    std::string m_strCaption;
    size_t m_nCaptionChars = 0;
};
