#pragma once
// Page of page-table slot 127 (layout "exercisefailpage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CExerciseFailPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // The settlement text of an exercise.
    void JsonData(const char* pszJson) { m_strJson = pszJson ? pszJson : ""; }

    std::string m_strJson;

    // ---- Script calls (openers, queries, setters, touches) ----
    // 1 won, 0 lost.
    int m_nWin = 0;
};
