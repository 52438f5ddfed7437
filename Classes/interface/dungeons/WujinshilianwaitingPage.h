#pragma once
// Page of page-table slot 84 (layout "wujinshilianwaitingpage.xml"): the
// full-screen loading page between two floors of the endless trial tower. It
// clears the finished floor's monsters, preloads the next floor and creates
// its monsters one per frame behind a progress bar, then closes itself.

#include <cstdint>

#include "vxUI/vxDialog.h"

class CWujinshilianwaitingPage : public vx::ui::Dialog {
public:
    ~CWujinshilianwaitingPage() override;

    bool Create(const char* pszFile) override;
    // Clears the scene's monsters, preloads the next floor and pops up.
    void Open(int nDuration);
    using vx::ui::Dialog::Open;
    // Frees the textures, brings back the page the scene needs and hides the page.
    void Close() override;
    void Render() override;

    // Loading progress, 0..1, of the current steps.
    float Progress() const;

    // The tower fight began while this page was up: it starts the scene
    // script itself when it closes.
    bool m_bStartPending = false;
    int m_nPreloadStep = 0;
    int m_nCreateStep = 0;
    int m_nWarmUp = 0;
    int m_nDuration = 0;
    uint32_t m_dwOpenTime = 0;
    int m_nNextFloor = 0;

private:
    void DeleteTextures();

    unsigned int m_hScene = 0;
    unsigned int m_hBarBack = 0;
    unsigned int m_hBarFill = 0;
};
