// The headless client in the town against devserver: the mall's non-blocking
// data call (1/251) is answered with the mall's JSON, which the shared public
// script's callback hands to the mall; the mall opens at the goods the opener
// named.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DevServerProcess.h"
#include "LuaInterface/ToLuaScript.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "interface/items/ShoppingMallPage.h"
#include "scene/Player.h"

namespace {

class integration_feature_scriptdata : public WorldScenario {
protected:
    void TearDown() override
    {
        if (m_bOwnPublicScript) {
            m_pManager->SetGlobalScript(0, nullptr);
        }
        WorldScenario::TearDown();
    }

    // The shared public script answers of non-blocking calls run in.
    void EnsurePublicScript()
    {
        if (!m_pManager->GetGlobalScript(0)) {
            CToLuaScript* pPublic = new CToLuaScript(false);
            ASSERT_EQ(0, pPublic->ExecuteScriptFile("public_lua/publicfunction.lua"));
            m_pManager->SetGlobalScript(0, pPublic);
            m_bOwnPublicScript = true;
        }
    }

    bool m_bOwnPublicScript = false;
};

TEST_F(integration_feature_scriptdata, mall_data_call_opens_the_mall_at_the_named_goods)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    EnsurePublicScript();
    CShoppingMallPage* mall = m_pInterface->GetShoppingMallPage();
    ASSERT_FALSE(mall->IsVisible());

    CToLuaScript page(true);
    ASSERT_EQ(0, page.ExecuteString("OpenShoppingMallPageByGoods('statue_01', 1, nil)\n"
                                    "rcall_NoBlock('s_requestshoppinginfo', '1,0,0', 'OnShoppingInfo')\n"));
    ASSERT_TRUE(FramesUntil([&] { return mall->IsVisible(); })) << server.log();
    EXPECT_TRUE(server.waitFor("mall data to OnShoppingInfo")) << server.log();
    ASSERT_EQ(mall->GoldOffers(1).size(), 10u);
    EXPECT_EQ(mall->GoldOffers(1)[4].origname, "statue_01");
    EXPECT_FLOAT_EQ(mall->m_fScrollOffset, 340.0f) << "offer 4 is on row 2, the largest offset of ten offers";
    EXPECT_TRUE(mall->m_strOpenGoods.empty());

    // The next answer, with no goods named, opens the mall at its top.
    mall->ShowWindow(false);
    ASSERT_EQ(0, page.ExecuteString("rcall_NoBlock('s_requestshoppinginfo', '1,0,0', 'OnShoppingInfo')\n"));
    ASSERT_TRUE(FramesUntil([&] { return mall->IsVisible(); })) << server.log();
    EXPECT_FLOAT_EQ(mall->m_fScrollOffset, 0.0f);
}

}  // namespace
