#pragma once
// The emoticon picker (page-table slot 35, layout "biaoqingpage.xml"): a grid
// of 21 face slots over controls 4000-4020, the first nine playing sequence
// animations 2 to 10. Touching a face inserts its code into the chat room's
// input and closes the picker; empty slots are neither drawn nor touchable.

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
}

class CBiaoqingPage : public vx::ui::Dialog {
public:
    static constexpr int kSlots = 21;

    CBiaoqingPage();
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    vx::ui::Manager::tagSequecenAnim m_anim[kSlots];
    // Animation id per slot; -1 for an empty slot.
    int m_nAnimID[kSlots];
    unsigned char m_byMode = 0;
};
