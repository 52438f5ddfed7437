#pragma once
// Page of page-table slot 181 (layout "newsceneselectpage.xml").

#include "vxUI/vxDialog.h"

class CNewSceneSelectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nDifficulty, int nScore, int nSceneID, int nValue, int nOpenedFrom)
    {
        m_nDifficulty = nDifficulty;
        m_nScore = nScore;
        m_nSceneID = nSceneID;
        m_nValue = nValue;
        m_nOpenedFrom = nOpenedFrom;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    void Close(bool bFlag)
    {
        m_bClosedWithFlag = bFlag;
        vx::ui::Dialog::Close();
    }
    using vx::ui::Dialog::Close;
    int m_nDifficulty = 0;
    int m_nScore = 0;
    int m_nSceneID = 0;
    int m_nValue = 0;
    int m_nOpenedFrom = 0;
    bool m_bClosedWithFlag = false;
};
