#pragma once
// The shared count or text box (page-table slot 102). Its kind decides what
// it asks for and what OK does: kinds 0 and 1 send the union settings command
// (power limit, declaration), kinds 2-5 hand the number to the page that asked.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class Button;
class EditBox;
}  // namespace ui
}  // namespace vx

enum EINPUTNUMORTEXT_TYPE {
    EINPUT_UNIONPOWERLIMIT = 0,
    EINPUT_UNIONDECLARATION = 1,
    EINPUT_USEGOODS = 2,
    EINPUT_SCORESHOP = 3,
    EINPUT_SPECIALCOMPOSE = 4,
    EINPUT_MALLGOLD = 5,
};

class CInputNumOrTextPage : public vx::ui::Dialog {
public:
    static constexpr int kMaxDeclarationChars = 36;

    bool Create(const char* pszFile) override;
    void HandleInput() override;
    void Render() override;
    void Close() override;

    void Open(int nKind, const char* pszCaption, unsigned int nMax, unsigned int nStep, unsigned int nStart,
              vx::ui::Dialog* pParent, unsigned int nPrice);
    using vx::ui::Dialog::Open;

    unsigned int GetValue() const { return m_nValue; }
    unsigned int GetMax() const { return m_nMax; }
    int GetKind() const { return m_nKind; }

private:
    void FreshControlShow();
    void SetNumberText(unsigned int nValue);
    void PopParent();
    void SendUnionSetting(uint32_t dwSetting, const char* pszDeclaration, uint32_t dwPowerLimit);
    void OnOk();
    void EditStep();

    vx::ui::Button* m_pMinus = nullptr;
    vx::ui::Button* m_pPlus = nullptr;
    vx::ui::EditBox* m_pNumber = nullptr;
    vx::ui::EditBox* m_pText = nullptr;
    vx::ui::Button* m_pOk = nullptr;
    vx::ui::Button* m_pCancel = nullptr;
    vx::ui::Window* m_pCaptionArea = nullptr;
    int m_nKind = 0;
    unsigned int m_nValue = 0;
    unsigned int m_nMax = 0;
    unsigned int m_nStep = 1;
    uint16_t m_wFrame[9] = {};
    unsigned int m_nPrice = 0;
    vx::ui::Dialog* m_pParent = nullptr;
    std::string m_strCaption;
};
