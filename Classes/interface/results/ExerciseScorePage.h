#pragma once
// The stamp page (page-table slot 123, layout "exercisescorepage.xml"): an
// animated completion stamp (rings, a burst, a slide-in and the stamp) that
// scripts open at the end of an exercise; the first touch goes back to town.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class ParticleSystemQuad;
}
}  // namespace vx

class CExerciseScorePage : public vx::ui::Dialog {
public:
    ~CExerciseScorePage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;

    // Minutes and seconds within the hour as "mm:ss".
    static void SetTimetoStr(int nSeconds, std::string& out);

    // Pictures: the three rings and the stamp.
    unsigned int m_hRing[3] = {0, 0, 0};
    unsigned int m_hStamp = 0;
    float m_fAngle = 0.0f;
    int m_nRingAlpha = 0;
    float m_fBurstGrowth = 0.0f;
    int m_nBurstAlpha = 200;
    int m_nSlide = 300;
    int m_nStampAlpha = 0;
    RECTF m_rcStamp{0.0f, 0.0f, 0.0f, 0.0f};
    // 0 none, 1 stamp sound played, 2 the second sound played.
    int m_nSoundStep = 0;
    int m_nHintAlpha = 255;
    bool m_bHintFalling = true;
    uint32_t m_dwOpenTime = 0;
    bool m_bReady = false;

    // Result fields of a graded form: they start cleared and nothing sets
    // them; the page does not draw a graded form (left open).
    bool m_bGraded = false;
    int m_nGrade = 0;
    int m_nTime[2] = {0, 0};
    std::string m_strTime[2];
    int m_nTipID = 0;
    std::string m_strScriptLine;
    bool m_bCopyScoreRewards = false;

private:
    void FreePictures();

    vx::ui::ParticleSystemQuad* m_pEffect[2] = {nullptr, nullptr};
};
