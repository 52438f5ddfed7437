#pragma once
// The in-scene information overlay (page-table slot 74). Only the three
// display values that the game-server login and reconnection replies reset
// are here.

#include <cstdint>

#include "vxUI/vxDialog.h"

class CEssentialInformation : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void ResetDisplayValues(int a, int b, int c)
    {
        m_nDisplayValue[0] = a;
        m_nDisplayValue[1] = b;
        m_nDisplayValue[2] = c;
    }

    // The scene output bar: target and maximum.
    void SetSceneOutputInfo(int nTarget, int nMax)
    {
        m_nOutputTarget = nTarget;
        m_nOutputMax = nMax;
    }
    // The scene timer in milliseconds; lengths below 1 are ignored.
    void SetBasicExerciseTime(int nMillis)
    {
        if (nMillis >= 1) {
            m_nExerciseTime = nMillis;
        }
    }
    void UpDateSceneInfo(uint32_t dwCurrent, int nProgress, int nMax)
    {
        m_dwOutputCurrent = dwCurrent;
        m_nOutputProgress = nProgress;
        m_nOutputMax = nMax;
    }

    int m_nDisplayValue[3] = {255, 0, 0};
    int m_nOutputTarget = 0;
    int m_nOutputMax = 0;
    int m_nOutputProgress = 0;
    uint32_t m_dwOutputCurrent = 0;
    int m_nExerciseTime = 0;
    // Set when the scene result arrived.
    int m_nSceneOver = 0;
};
