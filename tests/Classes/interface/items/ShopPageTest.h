#pragma once
// The shop pages' fixture: the items pages' set-up with the message box
// closed, and held buttons through SDL.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemsPageTest.h"
#include "PageTap.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"

class ShopPageTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        m_box = m_pInterface->GetMsgBoxPage();
        m_box->Close();
        ForgetSent();
    }
    void TearDown() override
    {
        m_box->Close();
        CombatTest::TearDown();
    }

    static std::string ControlText(vx::ui::Dialog* p, unsigned int nID)
    {
        vx::ui::Window* w = p->GetControl(nID);
        return w ? w->GetWindowText() : "";
    }
    static bool Shown(vx::ui::Dialog* p, unsigned int nID)
    {
        vx::ui::Window* w = p->GetControl(nID);
        return w && w->IsVisible();
    }
    // n goods of the key in the bag, one more stack.
    void GiveBagGoods(const char* pszKey, int n)
    {
        Goods("bag-" + std::string(pszKey) + std::to_string(++m_nStacks), pszKey, {{2, 1}, {101, n}});
    }
    // Holds the control down for the frames (16 ms each) and returns the
    // count read after each frame; then releases it.
    template <class Read>
    std::vector<int> Hold(vx::ui::Dialog* p, unsigned int nID, int nFrames, Read read)
    {
        float x = 0.0f, y = 0.0f;
        WindowCentre(*p->GetControl(nID), &x, &y);
        PressAt(x, y);
        std::vector<int> counts;
        for (int i = 0; i < nFrames; ++i) {
            Tick(16);
            counts.push_back(read());
        }
        ReleaseAt(x, y);
        Tick(16);
        return counts;
    }

    int m_nStacks = 0;
    CMsgBoxPage* m_box = nullptr;
};
