#pragma once
// Page of page-table slot 87 (layout "sweepingpage.xml"): runs 1, 5 or 10
// sweeps of one stage through the player's script, one every 500 ms, and
// lists what each brought in a scrolling list the script appends to.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CSweepingPage : public vx::ui::Dialog {
public:
    static constexpr float kRowPitch = 155.0f;
    static constexpr int kRowsInView = 3;
    // Stamina counted per sweep of a run.
    static constexpr int kStaminaPerSweep = 5;
    static constexpr uint32_t kSendGap = 500;

    // One list row: three gains and two items with their amounts.
    struct SWEEPINGINFORMATION {
        int nGain1 = 0;
        int nGain2 = 0;
        int nGain3 = 0;
        std::string strItem1;
        int nAmount1 = 0;
        std::string strItem2;
        int nAmount2 = 0;
    };

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    // Reopens the stage detail page of the stage, sends the sweeps of the run
    // not sent yet, then empties the list and hides itself.
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // Appends one row and scrolls the list to its end.
    void SetSweepingReward(int nGain1, int nGain2, int nGain3, const char* pszItem1, int nAmount1,
                           const char* pszItem2, int nAmount2);
    // The stage the runs sweep: the sweep page hands over its scene and stamina
    // per sweep; the rank and chapter the stage detail page is reopened with
    // on close come from that page.
    void SetStage(int nSceneID, int nStamina);

    // The extent the list scrolls over (0 with three rows or fewer).
    float ScrollExtent() const;

    int m_nTarget = 0;
    int m_nSent = 0;
    int m_nStagePos = 0;
    int m_nSceneID = 0;
    int m_nLevel = 0;
    int m_nStamina = kStaminaPerSweep;
    bool m_bOption = false;
    uint32_t m_dwLastSend = 0;
    int m_nTouchID = -1;
    bool m_bDragging = false;
    float m_fDragX = 0.0f;
    float m_fDragY = 0.0f;
    int m_nMomentum = 0;
    float m_fLastDelta = 0.0f;
    float m_fOffset = 0.0f;
    float m_fGlideStep = 0.0f;
    std::vector<SWEEPINGINFORMATION> m_vecRows;

private:
    void SendSweep();
    void EndRun();
    void RenderRows();
    void SyncBar();

    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wFrame[9] = {};
};
