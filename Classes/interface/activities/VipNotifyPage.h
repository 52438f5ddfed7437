#pragma once
// The VIP level-up notice (page-table slot 162, layout "vipnotifypage.xml"):
// the new VIP level and a second value under a rotating halo; its button
// opens the VIP page. Queued as a pop-up by the script function.

#include "vxUI/vxDialog.h"

class CVipNotifyPage : public vx::ui::Dialog {
public:
    ~CVipNotifyPage() override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // Stores the level and the second value; nothing else.
    void SetData(int nLevel, int nValue)
    {
        m_nLevel = nLevel;
        m_nValue = nValue;
    }
    int m_nLevel = 0;
    int m_nValue = 0;
    unsigned int m_hHalo = 0;
    float m_fAngle = 1.0f;
    int m_nAlpha = 255;
};

// The rotating halo of the VIP notices over control 1001: the angle grows by
// one and the alpha by three (at most 255) each drawn frame.
void DrawVipHalo(vx::ui::Dialog* pPage, unsigned int hHalo, float* pAngle, int* pAlpha);
