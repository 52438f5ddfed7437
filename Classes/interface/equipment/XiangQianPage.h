#pragma once
// Page of page-table slot 49 (layout "xiangqianpage.xml").

#include "vxUI/vxDialog.h"

class CXiangQianPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void PlayInlaySuccEffectInHole(int nHole, bool bFlag)
    {
        m_nEffectHole = nHole;
        m_bEffectFlag = bFlag;
    }
    void OnTouchBt(int nButton) { m_nTouchedBt = nButton; }
    int m_nEffectHole = -1;
    bool m_bEffectFlag = false;
    int m_nTouchedBt = -1;
};
