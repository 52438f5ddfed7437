#pragma once
// The gift-code pop-up (page-table slot 136, layout "conversioncodepage.xml"),
// opened from the system page: the player types a code into the edit box
// (1003) and submits it (2000) as the extended command 116; the game
// manager's handler of the result (117) answers. The box takes at most 63
// bytes of UTF-8 (the command's 64-byte field with its zero); longer input is
// refused with a notice. While a touch is inside the box the box rises to the
// top of the design screen (above the on-screen keyboard).

#include <string>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class EditBox;
}

class CConversionCodePage : public vx::ui::Dialog {
public:
    // Bytes of the code field, its terminating zero included.
    static constexpr size_t kCodeField = 64;
    // Codes of this many bytes or fewer are refused before sending.
    static constexpr size_t kShortCode = 7;
    // Notice of a typed text that would not fit the code field.
    static constexpr int kTooLongText = 11546;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    // Typed text reaches the box only while the whole code still fits the field.
    void OnInputingResult(const char* pszText, int nLength) override;

    // Empties the gift-code input after a refused code.
    void EmplyInputBox();
    // The submit button's step: the notices for an empty or short code, else the command.
    void Submit();

    // The code last read from the box (at submit).
    std::string m_strCode;
    int m_nTouchID = -1;
    float m_fBoxLeft = 0.0f;
    float m_fBoxTop = 0.0f;

private:
    vx::ui::EditBox* Box();
    uint16_t m_wFrame[9] = {};
};
