#pragma once
// Page of page-table slot 33 (layout "gemcombining.xml"): combines two to four
// identical bag gems into one gem of the next level for 10000 money; the
// slots are filled from a scrolling gem list or all at once.

#include <cstdint>
#include <map>
#include <string>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CGemcombiningpage : public vx::ui::Dialog {
public:
    static constexpr int kSlots = 4;
    static constexpr int kRowHeight = 80;
    static constexpr int kPrice = 10000;
    static constexpr uint32_t kSuccessAnim = 17;

    // One material slot.
    struct tagStoneMaterial {
        vx::ui::Window* slotButton = nullptr;
        std::string goodsId;
        bool picking = false;
        int frameImageSet = 0;
        int frameIcon = 0;
        unsigned iconImageSet = 0;
        unsigned iconId = 0;
    };
    // A gem's picture: icon and quality frame.
    struct Picture {
        int imageSet = 0;
        int icon = 0;
        int frameSet = 0;
        int frameIcon = 0;
    };

    ~CGemcombiningpage() override;
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // 1 starts the success display (sound 9); -2, -1 and 0 play sound 10.
    void SetGemResult(int nValue);

    // Whether the gem may join the slots (picked: chosen from the list, else auto-fill).
    bool IsSameType(const std::string& strID, bool bPicked);
    void FreshStoneListByType();
    void ReMoveStoneInList();
    void AutoMove();
    void SetSuccesRate();
    void SetCurStoneInfo(const std::string& strID);
    void SetNextStoneInfo(const std::string& strID);
    void Reset();
    // Slots holding gems the player still owns.
    int FilledSlots() const;
    int ListHeight() const;
    bool ListLonger() const;

    tagStoneMaterial m_slots[kSlots];
    std::map<std::string, int> m_candidateGems;
    bool m_bPickingMode = false;
    std::string m_strNextStoneName;
    std::string m_strNextStoneTitle;
    std::string m_strCurrentStoneTitle;
    Picture m_nextPicture;
    Picture m_currentPicture;
    Picture m_resultIcon;
    int m_nListOffset = 0;
    float m_fFlingSpeed = 0.0f;
    int m_nFlingFrames = 0;
    uint32_t m_dwTouchStartTime = 0;
    uint32_t m_dwTouchEndTime = 0;
    float m_fTouchStartY = 0.0f;
    float m_fDownX = 0.0f, m_fDownY = 0.0f;
    float m_fPrevX = 0.0f, m_fPrevY = 0.0f;
    float m_fTapX = -1.0f, m_fTapY = -1.0f;
    int m_nGemResult = 0;
    vx::ui::Manager::tagSequecenAnim m_resultAnim;
    uint32_t m_dwResultIconTime = 0;
    bool m_bEffectsRunning = false;

private:
    bool Showing() const { return m_resultAnim.dwAnimID == kSuccessAnim; }
    void SlotPressed(int nSlot);
    void AutoFill();
    void Combine();
    void PickFromList();
    void RenderSlots();
    void RenderList();
    void RenderStoneAdd();
    void DrawPicture(const Picture& p, const RECTF& rc);
    void TakeGem(tagStoneMaterial& slot, const std::string& strID);

    // The gems whose texts were last set (the texts change only with them).
    std::string m_strCurID;
    std::string m_strNextID;
    vx::ui::ParticleSystemQuad* m_pEffects[kSlots] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wPanel[9] = {};
};

// The money prompt's answers (one untyped pointer each, ignored).
void GemCombinePrayMoney(void* pParam);
void CancelGemCombinePrayMoney(void* pParam);
