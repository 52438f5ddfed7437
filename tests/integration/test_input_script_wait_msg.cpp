// The input script's wait-msg against devserver's sample world, in process:
// the game manager's observer marks the waits, one command ends one wait,
// a script record is told by its function name, the extended family by its
// sub-id, and a wait whose command does not come fails the script.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "DevServerProcess.h"
#include "InputScript.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "WorldScenario.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "scene/CGeneral.h"
#include "scene/Player.h"

namespace {

class integration_input_script_wait_msg : public WorldScenario {
protected:
    // Steps the script a frame at a time (a millisecond apart: devserver
    // answers in real time) until it is done or failed; its stderr.
    std::string Run(InputScript& script)
    {
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < 30000 && !script.IsDone() && !script.IsFailed(); ++i) {
            Tick(16);
            usleep(1000);
            script.Step();
        }
        return ::testing::internal::GetCapturedStderr();
    }
    // The town's answers to the scene load.
    void Settle()
    {
        for (int i = 0; i < 60; ++i) {
            Tick(16);
            usleep(1000);
        }
    }
    static void Load(InputScript& script, const std::string& strText)
    {
        std::string strError;
        ASSERT_TRUE(script.Parse(strText.data(), strText.size(), strError)) << strError;
    }
};

TEST_F(integration_input_script_wait_msg, a_command_ends_the_wait_for_it_and_nothing_else)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    Settle();

    // devserver.clientcall, .notify and .noblock come back as a client call
    // (1/4, name at 6), a notify (1/3, name at 10) and a non-blocking answer
    // (1/251, callback at 38).
    const struct {
        const char* func;
        const char* data;
        const char* script;
        bool done;
    } cases[] = {
        {"devserver.clientcall", "OnWaitTest|1", "frames 1\nwait-msg 1 4/OnWaitTest 20000\n", true},
        {"devserver.clientcall", "OnWaitTest|1", "frames 1\nwait-msg 1 4/OnWaitTes 30\n", false},
        {"devserver.clientcall", "OnWaitTest|1", "frames 1\nwait-msg 1 4 20000\n", true},
        {"devserver.clientcall", "OnWaitTest|1", "frames 1\nwait-msg 1 3 30\n", false},
        {"devserver.notify", "2|OnWaitNotify|1", "frames 1\nwait-msg 1 3/OnWaitNotify 20000\n", true},
        {"devserver.noblock", "OnWaitBack|1", "frames 1\nwait-msg 1 251/OnWaitBack 20000\n", true},
        {"devserver.noblock", "OnWaitBack|1", "frames 1\nwait-msg 1 4/OnWaitBack 30\n", false},
        // Two waits in a row want two commands.
        {"devserver.clientcall", "OnWaitTest|1", "frames 1\nwait-msg 1 4/OnWaitTest 20000\nwait-msg 1 4 30\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        InputScript script;
        Load(script, c.script);
        script.Step();
        ASSERT_TRUE(SendNotifyToServer(c.func, c.data, 0));
        const std::string err = Run(script);
        EXPECT_EQ(script.IsDone(), c.done) << err;
        EXPECT_EQ(script.IsFailed(), !c.done) << err;
        if (!c.done) {
            EXPECT_NE(err.find("timed out"), std::string::npos) << err;
        }
    }
}

TEST_F(integration_input_script_wait_msg, the_extended_family_is_told_by_its_sub_id_and_counted)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    Settle();

    // Each fighting-general request is answered with one general update (1/247 sub-id 334).
    {
        InputScript script;
        Load(script, "wait-msg 1 247/335 20\n");
        script.Step();
        ASSERT_TRUE(CMilitaryOfficerMainPage::SendFightGeneral(2));
        const std::string err = Run(script);
        EXPECT_TRUE(script.IsFailed()) << "another sub-id";
        EXPECT_NE(err.find("input script line 1 timed out"), std::string::npos) << err;
    }
    {
        InputScript script;
        Load(script, "frames 1\nwait-msg 1 247/334 20000\nwait-msg 1 247/334 20000\n");
        script.Step();
        ASSERT_TRUE(CMilitaryOfficerMainPage::SendFightGeneral(1));
        ASSERT_TRUE(CMilitaryOfficerMainPage::SendFightGeneral(2));
        const std::string err = Run(script);
        EXPECT_TRUE(script.IsDone()) << "two answers end two waits: " << err << server.log();
    }
    // The scripts took their observer with them: the next answer is handled as ever.
    CPlayer* self = m_pManager->GetMainPlayer();
    ASSERT_TRUE(FramesUntil([&] { return self->GetGeneralByID(2)->GetState() == 1; }, 20000)) << server.log();
    ASSERT_TRUE(CMilitaryOfficerMainPage::SendFightGeneral(1));
    EXPECT_TRUE(FramesUntil([&] { return self->GetGeneralByID(1)->GetState() == 1; }, 20000)) << server.log();
}

}  // namespace
