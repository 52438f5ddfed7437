#pragma once
// The VIP privilege notice (page-table slot 161, layout "signnotifypage.xml"):
// over a dimmed screen a VIP emblem, a headline with the level and the
// level's privilege lines; closing gives the pop-up back to the parent.

#include <vector>

#include "vxUI/vxDialog.h"

class CSignNotifyPage : public vx::ui::Dialog {
public:
    ~CSignNotifyPage() override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // The level and its privilege lines ("privilegethat" split at "<BR>");
    // nothing without the VIP table.
    void SetData(int nLevel);
    // Pops the notice up over the parent.
    void Open(vx::ui::Dialog* pParent);
    using vx::ui::Dialog::Open;

    int m_nLevel = 0;
    std::vector<int> m_vPrivilege;
    int m_nEmblemSet = 23;
    int m_nEmblemIcon = 44;
    vx::ui::Dialog* m_pParent = nullptr;
    unsigned int m_hHalo = 0;
    float m_fAngle = 1.0f;
    int m_nAlpha = 255;

private:
    uint16_t m_wDim[9] = {};
    char m_szText[256] = {};
};
