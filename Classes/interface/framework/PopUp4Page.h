#pragma once
// A popup with two columns of text lines (page-table slot 156) that closes on
// the next touch. Nothing in the game fills or opens it yet.

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CPopUp4Page : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override;
    void HandleInput() override {}
    void Render() override;
    void Close() override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    std::vector<std::string> m_vLeft;
    std::vector<std::string> m_vRight;
    bool m_bHighlight = false;
    vx::ui::Dialog* m_pParent = nullptr;
};
