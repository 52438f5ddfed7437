#pragma once
// Page of page-table slot 149 (layout "elvesanimationpage.xml").

#include "interface/growth/ElvesMianPage.h"
#include "scene/Effect.h"
#include "vxUI/vxDialog.h"

class CElvesAnimationPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    ~CElvesAnimationPage() override { delete m_pOwnModel; }

    // Plays the extraction of the drawn elf with the two draw values. The
    // entry's model is the page's own when bOwnModel is set (else the main
    // page's).
    void Open(const CElvesMianPage::ELVESDATA& data, int nFirst, int nSecond, bool bOwnModel)
    {
        if (m_pOwnModel != data.pModel) {
            delete m_pOwnModel;
        }
        m_pOwnModel = bOwnModel ? data.pModel : nullptr;
        m_data = data;
        m_nFirst = nFirst;
        m_nSecond = nSecond;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    // The follow-up step queued after the animation; -1 none.
    int GetSubsequentState() const { return m_nSubsequent; }
    // Runs the follow-up step.
    void NextOperation()
    {
        m_nSubsequent = -1;
        ++m_nNextOperations;
    }
    CElvesMianPage::ELVESDATA m_data;
    CEffect* m_pOwnModel = nullptr;
    int m_nFirst = 0;
    int m_nSecond = 0;
    int m_nSubsequent = -1;
    int m_nNextOperations = 0;
};
