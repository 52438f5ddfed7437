#pragma once
// The items pages as a player meets them: the shipped tables and texts, a
// level-30 role in town with two bags, the public script as the player's
// script (its requests reach the loopback peer), the view and the UI manager
// under the pinned clock.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CombatTestSupport.h"
#include "PageTap.h"
#include "LuaInterface/ToLuaScript.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

class ItemsPageTest : public CombatTest {
public:
    // Property id and value pairs of a goods.
    using Props = std::vector<std::pair<int, int>>;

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
    }

    static std::string Text(int nID) { return vx::language::GetStringByID(nID); }
    template <class... Args>
    static std::string Formatted(int nID, const Args&... args)
    {
        char sz[512];
        FormatCut(sz, sizeof(sz), vx::language::GetStringByID(nID), args...);
        return sz;
    }
    // Whether a prompt line carries the text.
    bool Prompted(const std::string& want)
    {
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            if (p.strText.find(want) != std::string::npos) return true;
        }
        return false;
    }
    bool Prompted(int nTextID) { return Prompted(Text(nTextID)); }
    void ForgetPrompts() { m_pInterface->GetPromptPage()->m_listPrompt.clear(); }
    // Whether a sent command carries the text (script calls name their function).
    bool SentText(const std::string& text)
    {
        for (const std::string& c : Sent()) {
            if (c.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // A goods of the main player with these properties, in the bag or worn at a position.
    CGoods* Goods(const std::string& uuid, const char* orig, const Props& props, int wornAt = -1)
    {
        CGoods* g = new CGoods();
        EXPECT_TRUE(g->json_decode(GoodsJson(uuid, orig, props).c_str()));
        m_main->AddGoods(g, false);
        if (wornAt >= 0) {
            for (int i = 0; i < CPlayer::kBagSlots; ++i) {
                if (m_main->GetGoodsInBag(i) == g) m_main->SetGoodsInBags(i, nullptr, false);
            }
            m_main->SetGoodsInEquip(wornAt, g);
        }
        return g;
    }
    // Press and release at the centre of the rectangle.
    void TapAt(const RECTF& rc)
    {
        const float x = (rc.left + rc.right) / 2.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }

    CToLuaScript* m_player = nullptr;
};
