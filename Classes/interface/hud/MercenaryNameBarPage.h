#pragma once
// The hired mercenary's portrait (page-table slot 63, "mercenarynamebarpage.xml"):
// frame, mirrored head, HP gauge; an empty slot invites hiring, a dead
// mercenary blinks, fills in over 15 s and then revives by itself, or is
// revived at once for gold through the message box. Main thread only.

#include <cstdint>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CScene;
namespace vx {
namespace ui {
class ParticleSystemQuad;
}  // namespace ui
}  // namespace vx

class CMercenaryNameBarPage : public vx::ui::Dialog {
public:
    static constexpr uint32_t kReviveMs = 15000;

    ~CMercenaryNameBarPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override {}
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Both hide the page; Close also forgets the revive target.
    void Open() override;
    void Close() override;

    // Empties both records, the revive target and the pressed slot.
    void Reset();
    // With a current scene the first record takes the hired mercenary and the
    // page is hidden; the last five arguments are not read.
    void SetMercenaryId(uint32_t dwID, uint32_t dwOcc, bool, bool, bool, uint32_t, uint32_t);
    // 1 when the id is not 0 and is the first or the second record's id.
    int GetIsMyMercenary(uint32_t dwID) const;
    // The revive effect on the slot whose record has the id.
    void PlayReLiveSuccEffect(int nID);
    // A touch on the first slot: the partner page, nothing, or the paid revive question.
    void TouchOneMercenary();
    // Message box yes: the main player revives the revive target.
    static void MercenaryNameBarRelive(void* pParam);
    // Gold the paid revive costs by the role variable "HIRE_RELIVE": 2, 4, then 8.
    static int ReliveCost(int nHireRelive);

    uint32_t GetMercenaryID(int nIndex) const { return nIndex >= 0 && nIndex < 2 ? m_mercenary[nIndex].dwID : 0; }

    struct tagMercenary {
        uint32_t dwID = 0;
        uint32_t dwOcc = 0;
        unsigned int nHeadSet = 0;
        unsigned int nHeadIcon = 0;
        uint32_t dwBlinkEnd = 0;
        uint32_t dwReliveTime = 0;
        uint32_t dwBlinkStart = 0;
    };
    tagMercenary m_mercenary[2];
    uint32_t m_dwReliveTarget = 0;
    int m_nPressed = 0;
    bool m_bFingerUp = true;
    // Drawn last frame: the fill-in ratio of a dead portrait, and whether the blink showed.
    float m_fFillRatio = 0.0f;
    bool m_bBlinkShown = false;
    // The empty-slot hint: first frame it showed, plays, done for good.
    vx::ui::Manager::tagSequecenAnim m_hint;
    uint32_t m_dwHintStart = 0;
    bool m_bHintDone = false;
    vx::ui::ParticleSystemQuad* m_pEffect[2] = {nullptr, nullptr};
    uint32_t m_dwEffectEnd[2] = {0, 0};

private:
    // False for an empty slot.
    bool DrawFirstSlot(CScene* pScene);
    void DrawHint(CScene* pScene);
    bool SlotPressed(int nSlot) const { return m_nPressed == nSlot && !m_bFingerUp; }
};
