#pragma once
// Page of page-table slot 77 (layout "functionguidepage.xml"): the card that
// announces a newly opened game function. It hides every page and holds the
// main player while shown; a tap closes it, restores the page set, resumes
// the script waiting for it and may queue the task's special-guide card.
// Without a main player it does not open.

#include <cstdint>

#include "vxUI/vxDialog.h"

class CFunctionGuidePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void Render() override;
    void HandleInput() override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // A task row above 0 opens the row's card, else a text id above 0 the
    // text's card.
    void Open(int nTaskRow, int nTextID);
    using vx::ui::Dialog::Open;
    void OpenFunctionGuidePage(int nTaskRow);
    void OpenFunctionGuidePagetwo(int nTextID);
    void CloseFunctionGuidePage();

    int m_nTaskRow = 0;
    uint32_t m_dwOpenTime = 0;
    uint32_t m_dwBlinkTime = 0;
    float m_fBlinkPhase = 0.0f;
    bool m_bControlsShown = false;
    uint16_t m_wStyle9[9] = {};
    uint16_t m_wStyle13[9] = {};

private:
    void Begin(const char* pszText);
};
