#pragma once
// Page of page-table slot 152 (layout "elvesfeedingpage.xml"): raises one
// elf's level by feeding it bag items. Lists the feedable items, marks some,
// shows their experience, cost and the attribute gain, sends one feed request
// naming the marked items, and climbs the experience bar when the elf's new
// data comes. The shown record is a copy of the main page's without its model.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/growth/ElvesCareLook.h"
#include "interface/growth/ElvesMianPage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace ui
}  // namespace vx

class CGoods;

class CElvesFeedingPage : public vx::ui::Dialog {
public:
    // One feedable bag item.
    struct GOODSFEED {
        std::string strGoodsID;
        int32_t nGrade = 0;
        int32_t nLevelLimit = 0;
        uint8_t bySelected = 0;
        int32_t nHasQuality = 0;
    };

    CElvesFeedingPage();
    ~CElvesFeedingPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Shows the elf; nothing when visible.
    void Open(CElvesMianPage::ELVESDATA data);
    using vx::ui::Dialog::Open;
    int Initialize(CElvesMianPage::ELVESDATA data);
    // New data of an elf: the record follows the main page's when it is the
    // shown elf; the list is read again and the bar climbs to the new values.
    void SetSpirit(uint32_t dwID, uint32_t dwSerial);

    // ---- Script calls (openers, queries, setters, touches) ----
    // Marks or unmarks the item at the list index; returns 0.
    int SetCurSelGoodIndex(int nIndex, bool bForce);

    // The feed request (260) with the marked items; a toast when none.
    void SpiritFeed();
    // The feed button's checks, then the request or a question.
    void FeedButton();
    // Rebuilds the list of feedable items.
    void GetBackPackEquipment();
    // The record's twelve attribute values at the level.
    static void ToCalculateSpiritAttribute(CElvesMianPage::ELVESDATA& data, int nLevel);
    // The attribute column's value once the selection is fed.
    float GetUpStarBonus(const char* pszColumn) const;

    // Experience and cost of one item; false when its goods are gone.
    static bool ItemValue(const GOODSFEED& item, uint32_t* pExp, uint32_t* pCost);
    // Level the elf reaches with the total level experience; dwFallback when
    // the experience lies below the first level's start or the elf has fewer
    // than two levels.
    uint32_t ReachedLevel(uint32_t dwTarget, uint32_t dwFallback) const;
    // Sums the experience and cost of the marked items.
    void SumSelection();

    const std::vector<GOODSFEED>& GetGoodsList() const { return m_vecGoods; }
    const CElvesMianPage::ELVESDATA& GetSpirit() const { return m_data; }
    int GetWaitingItem() const { return m_nWaiting; }
    // Yes to the question: the waiting item's mark flips; no item waits then.
    void ChooseWaitingItem();
    uint32_t GetSelectionExp() const { return m_dwSelExp; }
    uint32_t GetSelectionCost() const { return m_dwSelCost; }
    float GetScrollOffset() const { return m_fOffset; }
    float GetRowHeight() const { return m_fRowHeight; }
    int GetFlingFrames() const { return m_nFlingFrames; }
    bool IsAnimating() const { return m_bAnimating; }
    uint32_t GetShownExp() const { return m_dwShownExp; }
    uint32_t GetShownLevel() const { return m_dwShownLevel; }
    // A cell of the list as touches see it.
    RECTF CellRect(int nIndex);

private:
    void RenderUnderlying();
    void RendInformation();
    void RendSpiritAttribute();
    void RendEquipment(int nFirstRow);
    void RendFeedingInfo();
    void ScrollStep();
    void AnimationStep(uint32_t dwCur, uint32_t dwNext, uint32_t dwNeed);
    void FreeTextures();
    void ResetMotion();
    float ScrollLimit() const;

    CElvesMianPage::ELVESDATA m_data;
    std::vector<GOODSFEED> m_vecGoods;
    std::vector<std::string> m_vecIDs;
    float m_fRowHeight = 0.0f;
    int m_nTapped = -1;
    int m_nWaiting = -1;
    int m_nTouchID = -1;
    uint32_t m_dwSelExp = 0;
    uint32_t m_dwSelCost = 0;
    bool m_bDragging = false;
    float m_fOffset = 0.0f;
    float m_fLastStep = 0.0f;
    float m_fFlingStep = 0.0f;
    int m_nFlingFrames = 0;
    float m_fLastX = 0.0f;
    float m_fLastY = 0.0f;
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    bool m_bAnimating = false;
    bool m_bParticles = false;
    int m_nTarget = 0;
    uint32_t m_dwShownExp = 0;
    uint32_t m_dwShownLevel = 0;
    int m_nPulseAlpha = 51;
    uint8_t m_byPulseUp = 1;
    elvescare::Look m_look;
    vx::ui::ParticleSystemQuad* m_pParticle = nullptr;
    vx::ui::Manager::tagSequecenAnim m_seqAnim;
    vx::ui::TypeFont* m_pFont = nullptr;
    // The request under construction: header and up to 256 ids of 64 bytes.
    uint8_t m_byRequest[22 + 64 * 256] = {};
};

// Message-box answers of the page in slot 152.
void FeddingChoose(void*);
void ConfirmFeeding(void*);
void FeddingCancel(void*);
