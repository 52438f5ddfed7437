#pragma once
// Page of page-table slot 160 (layout "limitkilloverpage.xml"): the limited
// hunt's result: four kill targets with progress, bonus and whether reached,
// the keys line, the total bonus and the kill count. Closes itself after
// 10 seconds or by its button; every close asks for the hunt's lottery.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class ParticleSystemQuad;
}  // namespace vx::ui

class CLimitKillOver : public vx::ui::Dialog {
public:
    // One line of the tally.
    struct CACULATEINFO {
        int nNameID = 0;
        std::string strProgress;
        std::string strBonus;
        bool bReached = false;
    };

    ~CLimitKillOver() override;

    bool Create(const char* pszFile) override;
    // The reward table row, the kill count and the key count.
    void Open(int nRow, int nKills, int nKeys);
    using vx::ui::Dialog::Open;
    // Builds the five lines.
    void Init();
    void HandleInput() override;
    void Close() override;
    void Render() override;

    int m_nRow = 0;
    int m_nKills = 0;
    int m_nKeys = 0;
    int m_nTotal = 0;
    std::vector<CACULATEINFO> m_vecLines;
    uint32_t m_dwCloseTime = 0;

private:
    vx::ui::ParticleSystemQuad* m_pParticle = nullptr;
    uint16_t m_wFrame[9] = {};
};
