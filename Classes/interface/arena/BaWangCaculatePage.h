#pragma once
// Page of page-table slot 143 (layout "bawangcaculatepage.xml"): the
// five-against-one tally after a round: every fighter's kills, fight points
// and score, the daily score against its cap, under a countdown from 8 that
// closes the page.

#include <jansson.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class ParticleSystemQuad;
}  // namespace vx::ui

class CBaWangCaculatePage : public vx::ui::Dialog {
public:
    // One line of the tally.
    struct CACULATEINFO {
        std::string strName;
        int32_t nKillNum = 0;
        int32_t nFightPoint = 0;
        int32_t nScore = 0;
        bool bMe = false;
    };

    ~CBaWangCaculatePage() override;
    bool Create(const char* pszFile) override;
    // Fills the tally from a JSON array of fighters; true when at least one
    // line was read and no fighter lacked a score key (the first missing key
    // ends the parse; lines read before it stay).
    bool InitData(json_t* pList);
    // Countdown from 8 and pops up.
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;

    std::vector<CACULATEINFO> m_vecInfo;
    int32_t m_nSecondsLeft = 0;
    uint32_t m_nLastTick = 0;
    int32_t m_nTodayScore = 0;
    int32_t m_nScoreCap = 0;

private:
    void DrawSeparators(const RECTF& rcColumn);

    uint16_t m_BackImg[9] = {};
    uint16_t m_MeImg[9] = {};
    uint16_t m_BadgeImg[9] = {};
    vx::ui::ParticleSystemQuad* m_pTitleFx = nullptr;
    bool m_bFxReset = false;
};
