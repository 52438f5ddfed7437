#pragma once
// The busy overlay (page-table slot 75): a spinning icon shown while the
// game-server connection is re-established. The completion callback runs
// once, after the overlay has been drawn once.

#include "vxUI/vxDialog.h"

class CWaitingPage : public vx::ui::Dialog {
public:
    typedef void (*WAITCALLBACK)();

    bool Create(const char* pszFile) override;
    void HandleInput() override {}
    void Render() override;
    void Open(WAITCALLBACK pfnDone);
    using vx::ui::Dialog::Open;
    void Close() override;

    float GetAngle() const { return m_fAngle; }
    bool IsDone() const { return m_bDone; }

private:
    vx::ui::Window* m_pSpinner = nullptr;
    float m_fAngle = 0.0f;
    bool m_bDone = false;
    WAITCALLBACK m_pfnDone = nullptr;
};
