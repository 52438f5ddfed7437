#pragma once
// The shop pages as a player meets them: the shipped tables and texts, the
// public script as the player's script (its requests read back from the
// loopback connection), taps and holds through SDL, the view and the UI
// manager under the pinned clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "PageTap.h"
#include "LuaInterface/ToLuaScript.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

class ShopPageTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        m_pManager->m_eGameState = E_MAINLOOP;
        m_main->SetLevel(30);
        m_main->SaveVarInt("BAG_COUNT", 2);
        m_player = new CToLuaScript(false);
        m_player->ExecuteScriptFile("public_lua/publicfunction.lua");
        m_main->SetLuaScript(m_player);
        vx::ui::Manager::GetInstance()->EndPopup();
        m_box = m_pInterface->GetMsgBoxPage();
        m_box->Close();
        ForgetSent();
    }
    void TearDown() override
    {
        m_box->Close();
        CombatTest::TearDown();
    }

    static const char* Text(int nID) { return vx::language::GetStringByID(nID); }
    template <class... Args>
    static std::string Formatted(int nID, const Args&... args)
    {
        char sz[512];
        FormatCut(sz, sizeof(sz), Text(nID), args...);
        return sz;
    }
    bool Prompted(const std::string& want)
    {
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            if (p.strText.find(want) != std::string::npos) return true;
        }
        return false;
    }
    void ForgetPrompts() { m_pInterface->GetPromptPage()->m_listPrompt.clear(); }
    bool SentText(const std::string& text)
    {
        for (const std::string& c : Sent()) {
            if (c.find(text) != std::string::npos) return true;
        }
        return false;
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
    void TapAt(const RECTF& rc)
    {
        const float x = (rc.left + rc.right) / 2.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    // n goods of the key in the bag, one more stack.
    void GiveBagGoods(const char* pszKey, int n)
    {
        CGoods* g = new CGoods();
        const std::string json = std::string("{\"origname\":\"") + pszKey + "\",\"uuid\":\"bag-" + pszKey +
                                 std::to_string(++m_nStacks) +
                                 "\",\"propertyarray\":[{\"pid\":2,\"pvalue\":1},{\"pid\":101,\"pvalue\":" +
                                 std::to_string(n) + "}]}";
        ASSERT_TRUE(g->json_decode(json.c_str()));
        m_main->AddGoods(g, false);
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

    CToLuaScript* m_player = nullptr;
    int m_nStacks = 0;
    CMsgBoxPage* m_box = nullptr;
};
