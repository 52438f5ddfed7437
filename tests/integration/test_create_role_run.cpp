// veilclient as scripts/run.sh starts it, headless, against devserver on an
// account without roles: the input script creates a role with a random name
// the server approved and enters the town.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "VeilPaths.h"
#include "WireBytes.h"

namespace {

// The text between the first pair of double quotes of a log line.
std::string Quoted(const std::string& line)
{
    const size_t a = line.find('"');
    const size_t b = a == std::string::npos ? a : line.find('"', a + 1);
    return b == std::string::npos ? std::string() : line.substr(a + 1, b - a - 1);
}

TEST(integration_create_role_run, random_name_creates_the_role_and_enters_the_town)
{
    DevServerProcess server({"--world", "--no-roles"});
    ASSERT_TRUE(server.ok());
    const std::string http = "http://127.0.0.1:" + std::to_string(server.httpPort());
    const std::string args = "--fixed-step --sketch-frames --assets " + quoted(std::string(VEIL_SOURCE_DIR) + "/assets") + " --server-list " +
                             quoted(http + "/serverlist.xml") + " --account-service " + quoted(http) +
                             " --channel-token dev-channel-token --frames 9000 --input-script " +
                             quoted(std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/login/create-role.input");
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The script ends the run; the frame bound leaves room for the update's
    // and the login's wall time, which the unpaced frames outrun on a busy machine.
    const RunResult run = runClient(args);
    EXPECT_EQ(run.exitCode, 0) << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos);

    EXPECT_EQ(server.grep("(name refused)").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("(name accepted)").size(), 1u);
    const std::vector<std::string> proposed = server.grep("proposed");
    const std::vector<std::string> created = server.grep(" occupation ");
    ASSERT_EQ(proposed.size(), 2u);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_FALSE(Quoted(created[0]).empty());
    EXPECT_EQ(Quoted(created[0]), Quoted(proposed[1])) << "the approved random name";
    // In this order: proposals, create, ask server time, enter game, the town.
    const std::vector<std::string> lines = server.lines();
    size_t at = 0;
    for (const char* step : {"recv game 1/202", "recv game 1/6 ", "recv game 1/117", "recv game 1/8 ",
                             "recv game 1/63"}) {
        while (at < lines.size() && lines[at].find(step) == std::string::npos) ++at;
        EXPECT_LT(at, lines.size()) << step << " missing or out of order\n" << server.log();
    }
    EXPECT_TRUE(server.recorded("server-time", WireHead(117) + WireU32(0))) << server.log();
}

}  // namespace
