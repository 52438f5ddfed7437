#pragma once
// The month-card reward pop-up (page-table slot 146, layout
// "monthcardpage.xml"): the state of the month card and the second card (two
// numbers each), filled by the script call OpenGetMonthCardReward and opened
// from the game manager's pop-up queue. Its button claims the reward with the
// notify "notify_getmonthcardreward". Drawing does not allocate.

#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CMonthCardPage : public vx::ui::Dialog {
public:
    ~CMonthCardPage() override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // Stores the values (cards shown when their first value is above 0).
    void SetData(int a, int b, int c, int d, int e, int f);
    // The claim notify.
    void Claim();

    int m_nValue[6] = {0, 0, 0, 0, 0, 0};
    bool m_bFirstCard = false;
    bool m_bSecondCard = false;
    float m_fHaloAngle = 1.0f;
    int m_nHaloAlpha = 255;
    unsigned int m_hHalo = 0;

private:
    void DrawCardLine(const RECTF& rc, int nLabel, int nValues, int a, int b);

    vx::ui::TypeFont* m_pFont = nullptr;
    char m_szText[256] = {};
};
