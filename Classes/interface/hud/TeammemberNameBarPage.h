#pragma once
// Portraits of up to two other players of the player's camp (page-table slot
// 157, "teammembernamebarpage.xml"): frame, mirrored head (grey when dead)
// and HP gauge. Shown in fight scenes that show team-member heads.

#include <cstdint>

#include "vxUI/vxDialog.h"

class CTeammemberNameBarPage : public vx::ui::Dialog {
public:
    void Render() override;
    void HandleInput() override {}
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shown only when the current scene is a fight map showing team-member heads.
    void Open() override;
    void Close() override;

    // Ids drawn last frame in slots 1 and 2 (0 none).
    uint32_t m_dwShown[2] = {0, 0};
    // Head image set and icon of each slot, looked up when its occupation changes.
    uint32_t m_dwHeadOcc[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    unsigned int m_nHeadSet[2] = {0, 0};
    unsigned int m_nHeadIcon[2] = {0, 0};
};
