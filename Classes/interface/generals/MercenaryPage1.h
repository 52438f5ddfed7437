#pragma once
// Page of page-table slot 67 (layout "mercenarypage1.xml"): the player's own
// hire-out status, its two hired mercenaries, its price, income and history.
// The page owns the mercenaries it holds.

#include <cstdint>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class COfflinePlayer;

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CMercenaryPage1 : public vx::ui::Dialog {
public:
    static constexpr uint32_t kMinPrice = 100;
    static constexpr uint32_t kMaxPrice = 999999;
    static constexpr int kSlots = 2;
    static constexpr size_t kRowsShown = 8;
    static constexpr float kRowHeight = 50.0f;

    // The player's own hire-out status.
    struct PLAYERDATA {
        uint8_t priceFlag = 48;
        uint8_t editFlag = 48;
        uint8_t starFlag = 48;
        uint32_t rank = 0;
        uint32_t count = 0;
        uint32_t used = 0;
        uint32_t limit = 0;
        uint32_t price = kMinPrice;
        uint32_t goldIncome = 0;
        uint32_t moneyIncome = 0;
    };
    // One hired mercenary slot.
    struct HIRENEWS {
        uint32_t state = 0;  // 0 empty, 1 alive, 2 fallen, 3 run out (never produced)
        int32_t occupation = -1;
        uint32_t level = 0;
        int32_t hp = 0;
        uint32_t reHirePrice = 0;
        uint32_t revivePrice = 0;
        uint8_t reHireInGold = 0;
        uint32_t endTime = 0;
        std::string name;
        COfflinePlayer* player = nullptr;
    };
    // One row of the hire history.
    struct HIRERECORD {
        std::string name;
        uint32_t value = 0;
        uint8_t kind = 0;
    };

    ~CMercenaryPage1() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    virtual void keyBackClicked();
    // The back key lowers the price entry while it is open (keyBackClicked);
    // otherwise it closes the page as it closes any other.
    bool KeepsBackKey();
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // ---- Reply entry points ----
    void Data(PLAYERDATA data);
    // Fills the slot and takes the player; a null player is ignored.
    void DataRead(int slot, int hp, unsigned reHirePrice, unsigned revivePrice, char reHireInGold, int seconds,
                  COfflinePlayer* player);
    void ReadHireRecord(const std::vector<HIRERECORD>& records);
    // The hire price, kept within 100..999,999.
    void SetStatus(unsigned price);
    void MercenaryRevive(unsigned id, bool revived, unsigned a, unsigned b);
    // Empties the slot holding the mercenary of that object id.
    void HireRemove(unsigned id);
    void GetIncome(unsigned, unsigned);

    // ---- Internal ----
    void ResetData();
    void ControlShow(bool bShow);
    void HireNewsOutput();
    // Deletes both slots' players (the slots keep their other fields).
    void DeleteSlotPlayers();
    // The price entry's value when it holds 1 to 7 digits and nothing else; -1 otherwise.
    int64_t EnteredPrice();

    // ---- State ----
    PLAYERDATA m_data;
    HIRENEWS m_slot[kSlots];
    std::vector<HIRERECORD> m_vRecord;
    bool recordView = false;
    bool keyboardRaised = false;
    int m_nHomeX = 0;
    int m_nHomeY = 0;
    int openRequested = -1;
    int pressedSlot = -1;
    // History scrolling.
    int m_nTouchID = -1;
    bool m_bDragging = false;
    float m_fStartX = 0.0f, m_fStartY = 0.0f;
    float m_fLastX = 0.0f, m_fLastY = 0.0f;
    float m_fLastDelta = 0.0f;
    float m_fOffset = 0.0f;
    int m_nInertiaFrames = 0;
    float m_fInertiaStep = 0.0f;
    vx::ui::Manager::tagSequecenAnim m_starAnim;
    float m_fClipLeft = 0.0f;
    float m_fClipTop = 0.0f;
    // The keyboard rule's touch point, applied when the touch ends.
    bool m_bKeyboardRulePending = false;
    float m_fKeyboardX = 0.0f, m_fKeyboardY = 0.0f;

private:
    void EmptySlot(int i);
    void SlotTimeText(int i);
    void LeaveRecordView();
    void RaiseForKeyboard();
    void ApplyKeyboardRule();
    void LowerFromKeyboard();
    void TapSlot(int l);
    void DrawSlotModel(int i);

    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wGroupBox[18] = {};
    uint16_t m_wStatic1[18] = {};
    uint16_t m_wStatic5[18] = {};
    uint16_t m_wStatic7[18] = {};
    uint16_t m_wScrollbar[18] = {};
    char m_szTime[2][256] = {};
    std::string m_strTime = std::string(32, ' ');
};

// Buttons of the buy-gold box opened for this page.
void MercenaryBuyGold(void*);
void MercenaryCancelBuyGold(void*);
