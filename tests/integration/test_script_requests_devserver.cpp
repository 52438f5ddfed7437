// The headless client in devserver's town: a test script makes the server
// requests of the script functions and devserver records each command's
// bytes; the hunt-scene entry refused puts its notice on the band, admitted
// enters the hunt scene; a relayed command reaches a second connection in the
// same scene.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DevServerProcess.h"
#include "LuaEval.h"
#include "SecondClient.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "LuaInterface/ToLuaScript.h"
#include "data/PublicDefineConfig.h"
#include "interface/activities/XunBaoMainPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxLanguage/vxLanguage.h"
#include "vxModel/vxModelManager.h"

namespace {

using ScriptRequestsScenario = WorldScenario;

// A command as devserver records it: the sequence number zeroed.
std::string Cmd(int byParam, size_t len)
{
    std::string c(len, '\0');
    c[0] = 1;
    c[1] = static_cast<char>(byParam);
    return c;
}

TEST_F(ScriptRequestsScenario, ScriptRequestsReachDevserverByteExact)
{
    DevServerProcess server({"--world", "--refuse-hunt"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    const std::string token = versionupdate::GetLogicServerInfo().strToken;
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(nullptr, me);
    CScene* town = m_pManager->GetCurrentScene();
    ASSERT_NE(nullptr, town);
    const int townID = town->GetSceneID();

    // A second player in the same scene.
    SecondClient other(server.gamePort());
    ASSERT_TRUE(other.LogIn(token));
    ASSERT_FALSE(other.WaitFor(7).empty()) << server.log();
    ASSERT_TRUE(other.Send(WireHead(128) + WireU32(static_cast<uint32_t>(townID)) + WireU32(1) + WireU32(99) +
                           WireF32(1.0f) + WireF32(-2.0f)));

    PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 0;
    vx::language::Init("EngineConfig");
    me->SaveVarInt("VIT_ON_HOOK_TIME", 100);
    me->SaveVarInt("VIT_POINT", 10);
    CToLuaScript script(true);
    ASSERT_EQ(0, script.ExecuteString("HireNow(4711)\n"
                                      "PlayInheritSuccEffect(true, 'uuid-42')\n"
                                      "RequestPlayerInfoByIdAndType(77, 'somebody', 2)\n"
                                      "Enter5V1PVPScene()\n"
                                      "RequestEnterHuntScene()\n"
                                      "RequestGuaJi(5)\n"
                                      "SendGeneralSceneEnd(1)\n"
                                      "RequestMonsterData()\n"
                                      "OpenFightBossPage()\n"
                                      "CheckPunish()\n"));
    // The hire prompt is the game manager's own command.
    std::string prompt = Cmd(105, 49);
    ASSERT_EQ(1, m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(&prompt[0]), 49));
    // It follows the scripts' last request on the connection: wait for both.
    ASSERT_TRUE(FramesUntil([&] {
        return !server.grep("notifyCheckPunish").empty() && server.recorded("hire-prompt", Cmd(105, 49));
    })) << server.log();

    std::string hire = Cmd(97, 18);
    WirePut32(hire, 6, 4711);
    std::string mount = Cmd(17, 70);
    std::memcpy(&mount[6], "uuid-42", 7);
    std::string search = Cmd(101, 58);
    WirePut32(search, 10, 77);
    WirePut32(search, 14, 2);
    std::memcpy(&search[22], "somebody", 8);
    std::string hunt = Cmd(247, 22);
    WirePut32(hunt, 6, 35);
    std::string idle = Cmd(247, 30);
    WirePut32(idle, 6, 277);
    WirePut32(idle, 10, 1);
    std::string end = Cmd(247, 22);
    WirePut32(end, 6, 336);
    WirePut32(end, 10, static_cast<uint32_t>(townID));
    WirePut32(end, 14, 1);
    const std::vector<std::pair<const char*, std::string>> wants = {
        {"hire-now", hire},          {"mount-goods", mount},  {"search-player", search},
        {"enter-5v1", Cmd(206, 10)}, {"hire-prompt", Cmd(105, 49)}, {"enter-hunt-scene", hunt},
        {"idle-fight", idle},        {"general-scene-end", end},
    };
    for (const auto& w : wants) {
        EXPECT_TRUE(server.recorded(w.first, w.second)) << w.first << "\n" << server.log();
    }
    EXPECT_TRUE(server.grep("expected").empty()) << "no command of a wrong length";
    // devserver refuses the entry, and the refusal's notice has a text of its
    // own to show the player.
    EXPECT_FALSE(server.grep("hunt entry sub-id 35 refused").empty()) << server.log();
    EXPECT_NE(*vx::language::GetStringByID(27044), '\0') << "the refusal's text";
    for (const char* notify : {"notify target 1 daoshimonsterdata", "boss states asked (notify_BossState)",
                               "notify target 1 notifyCheckPunish"}) {
        EXPECT_FALSE(server.grep(notify).empty()) << notify << "\n" << server.log();
    }

    // A relayed command reaches the other connection of the scene.
    std::string inner = Cmd(53, 32);
    WirePut32(inner, 6, 0xABCD);
    ASSERT_EQ(1, m_pManager->sendMsgAround(reinterpret_cast<Cmd::t_NullCmd*>(&inner[0]), 32));
    Tick(16);
    const std::string got = other.WaitFor(53);
    ASSERT_GE(got.size(), 32u) << server.log();  // with the frame's padding
    EXPECT_EQ(0xABCDu, WireLE32(got, 6));
    EXPECT_TRUE(server.recorded("relay", inner));
}

// The hunt entry refused: the refusal's text reaches the player's notice band.
TEST_F(ScriptRequestsScenario, TheRefusedHuntEntryShowsItsNotice)
{
    DevServerProcess server({"--world", "--refuse-hunt"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 0;
    // The shipped texts, as the update page loads them once the resources are current.
    vx::language::Init("EngineConfig");
    const std::string refusal = vx::language::GetStringByID(27044);
    ASSERT_FALSE(refusal.empty()) << "the refusal's text";
    CPromptPage* band = m_pInterface->GetPromptPage();
    band->Addpromptclear();
    CToLuaScript script(true);
    ASSERT_EQ(0, script.ExecuteString("RequestEnterHuntScene()\n"));
    EXPECT_TRUE(FramesUntil([&] {
        for (const CPromptPage::PROMPT1& p : band->m_listPrompt) {
            if (p.strText.find(refusal) != std::string::npos) return true;
        }
        return false;
    })) << server.log();
    EXPECT_FALSE(server.grep("hunt entry sub-id 35 refused").empty()) << server.log();
}

// The hunt page's entry as devserver admits it: the client asks for the hunt
// scene it names and enters it, and the field's script opens the hunt board
// over it.
TEST_F(ScriptRequestsScenario, TheAdmittedHuntEntryEntersTheHuntScene)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 0;
    CToLuaScript script(true);
    ASSERT_EQ(0, script.ExecuteString("RequestEnterHuntScene()\n"));
    ASSERT_TRUE(FramesUntil([&] {
        CScene* pScene = m_pManager->GetCurrentScene();
        return pScene && pScene->GetSceneID() == 960;
    })) << server.log();
    EXPECT_FALSE(server.grep("hunt entry sub-id 35 admitted").empty()) << server.log();
    EXPECT_TRUE(FramesUntil([&] {
        CXunBaoMainPage* pBoard = m_pInterface->GetXunBaoMainPage();
        return pBoard && pBoard->IsVisible();
    })) << "the hunt board";
    // The zone panel names the field.
    vx::language::Init("EngineConfig");
    SceneConfig* pConfig = SceneConfigMgr::GetInstance()->getSceneConfig(960, static_cast<ESCENELEVEL>(0));
    ASSERT_NE(nullptr, pConfig);
    EXPECT_STREQ("猎场", vx::language::GetStringByID(pConfig->scenenameid));
}

}  // namespace
