#pragma once
// Page of page-table slot 59 (layout "unionhallpage.xml").

#include "vxUI/vxDialog.h"

class CUnionHallPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Starts donation effect 0 (contribution) or 1 (funds) again.
    void PlayDonationEffect(int nEffect)
    {
        if (nEffect == 0 || nEffect == 1) {
            ++m_nEffectStarts[nEffect];
        }
    }
    int m_nEffectStarts[2] = {0, 0};
};
