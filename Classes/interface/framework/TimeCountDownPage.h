#pragma once
// The remaining-time text (page-table slot 28): hours, minutes, seconds and
// tenths until the end time. Nothing in the game sets the end time yet; the
// page is created and stays closed.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

class CTimeCountDownPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override;
    void HandleInput() override {}
    void Render() override;
    void Open() override { ShowWindow(true); }
    void Close() override;

    // Appends "HH:MM:SS:T0"-style text; 0 gives "00:00:00:00".
    static void ChangeUint2TimeStr(unsigned int nMillis, std::string& strOut);

    // Game-clock milliseconds; 0 = none.
    int64_t m_nEndTime = 0;

private:
    vx::ui::Window* m_pTime = nullptr;
};
