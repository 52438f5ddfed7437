#pragma once
// The centred notice icon of the town screen (page-table slot 19): its
// button opens the role-attribute page (kind 1) or the role-skill page (kind 0).

#include <cstdint>

#include "vxUI/vxDialog.h"

class CGameNotifyPage : public vx::ui::Dialog {
public:
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override {}
    void Close() override { ShowWindow(false); }

    // 1 role attributes, 0 role skills.
    int32_t m_nKind = 1;
    // Frame pieces drawn behind the page.
    uint16_t m_wFrame[9] = {};
    bool m_bPending = false;
};
