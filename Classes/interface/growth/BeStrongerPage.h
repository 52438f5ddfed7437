#pragma once
// Page of page-table slot 201 (layout "bestrongerpage.xml"): four entries that
// lead to the role sheet, the generals, the meridians and the role skills; the
// last three need their feature's role variable. Sends nothing.

#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CBeStrongerPage : public vx::ui::Dialog {
public:
    // 0 when font 0 is missing.
    bool Create(const char* pszFile) override;
    // Shows the page (also when already visible).
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Entry 0..3 (controls 1005-1008) is unlocked: its role variable is 1 or more.
    static bool EntryOpen(int nEntry);
    // The label drawn under the entry: its own text, or 160048 while locked.
    static int EntryLabel(int nEntry);
    float GetPress(int nEntry) const { return nEntry >= 0 && nEntry < 4 ? m_fPress[nEntry] : 0.0f; }

private:
    vx::ui::TypeFont* m_pFont = nullptr;
    float m_fPress[4] = {0, 0, 0, 0};
};
