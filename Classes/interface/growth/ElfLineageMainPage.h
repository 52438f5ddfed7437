#pragma once
// Page of page-table slot 117 (layout "elflineagemainpage.xml").

#include <cstdint>
#include <map>

#include "vxUI/vxDialog.h"

class CElfLineageMainPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void TouchFeedPageBt(int nButton) { m_nTouchedFeedBt = nButton; }
    int m_nTouchedFeedBt = -1;

    // ---- Spirit messages ----
    // One spirit record of the server, in the message's order.
    struct _SPIRIT_ {
        uint32_t dwModelID = 0;
        uint32_t dwPower = 0;
        uint32_t dwAttack = 0;
        uint32_t dwDefense = 0;
        uint32_t dwHP = 0;
        uint32_t dwMP = 0;
        uint32_t dwExp = 0;
        uint32_t dwLevel = 0;
        uint32_t dwStageA = 0;
        uint32_t dwStageB = 0;
        uint32_t dwStage = 0;
    };
    // Keeps the record, its experience and level.
    void RefreshSpiritInformation(const _SPIRIT_& spirit)
    {
        m_spirit = spirit;
        m_nExp = static_cast<int>(spirit.dwExp);
        m_nLevel = static_cast<int>(spirit.dwLevel);
    }
    void SetSpiritAttribute(int nStage, int nLevel, int nFlag)
    {
        m_nAttrStage = nStage;
        m_nAttrLevel = nLevel;
        m_nAttrFlag = nFlag;
    }
    void SetSkillLevl(int nIndex, int nLevel) { m_mapSkillLevel[nIndex] = nLevel; }
    void CalculateSpiritAttribute() { ++m_nCalculations; }
    void SetSkillSeqAnim(int nStage, int nAnim)
    {
        m_nSeqAnimStage = nStage;
        m_nSeqAnim = nAnim;
    }
    void SetSpiritStage(int nStage, int nA, int nB)
    {
        m_spirit.dwStage = static_cast<uint32_t>(nStage);
        m_spirit.dwStageA = static_cast<uint32_t>(nA);
        m_spirit.dwStageB = static_cast<uint32_t>(nB);
    }
    void AttributeSynchronization() { ++m_nSynchronizations; }
    void SetSpiritLevel(int nLevel) { m_nLevel = nLevel; }
    // Keeps the experience; the feedable goods come from the bag when the page draws.
    void BackpackDataRead(int nExp) { m_nExp = nExp; }
    _SPIRIT_ m_spirit;
    int m_nExp = 0;
    int m_nLevel = 0;
    int m_nAttrStage = 0;
    int m_nAttrLevel = 0;
    int m_nAttrFlag = 0;
    std::map<int, int> m_mapSkillLevel;
    int m_nCalculations = 0;
    int m_nSeqAnimStage = -1;
    int m_nSeqAnim = -1;
    int m_nSynchronizations = 0;
};
