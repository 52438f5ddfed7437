// veilclient headless at 960 x 640 plays fights the plain world offers
// (devserver --world alone, what scripts/run.sh starts) from the town by
// input steps (tests/fixtures/way-out/NAME.input) to their ends, and reads
// devserver's record of the role ("GET /role") before and after: each fight
// ends, the player comes back, and the record changed by what the fight's
// page charges and pays, nothing else.
// - the hire page's star fight won against the weakest listed star pays the
//   amount his row lists; lost against the strongest, or given up, it pays
//   nothing;
// - a limit-kill cave holds the monsters its goals need: all of them down,
//   the entry's gold and stamina are taken as the page shows them and the
//   cave's outputs paid, the experience raised by the goals' bonus;
// - the escort run of the first vehicle takes a run and the activity's
//   stamina and pays the vehicle's income once the cart arrives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "ToolRun.h"
#include "WayOutRun.h"

namespace {

// The number after the first "key" at or after from (0 when absent).
long NumberAfter(const std::string& doc, const std::string& key, size_t from)
{
    const size_t at = doc.find("\"" + key + "\"", from);
    const size_t colon = at == std::string::npos ? at : doc.find(':', at);
    return colon == std::string::npos ? 0 : std::strtol(doc.c_str() + colon + 1, nullptr, 10);
}

// The role document's figures a fight may change: the currencies and the
// experience of "rolebase", the role variables and the goods (ITEM:KEY, the
// counts of its items).
long Figure(const std::string& doc, const std::string& name)
{
    if (name.rfind("ITEM:", 0) == 0) {
        const std::string tag = "\"origname\":\"" + name.substr(5) + "\"";
        long n = 0;
        for (size_t at = doc.find(tag); at != std::string::npos; at = doc.find(tag, at + 1)) {
            const size_t end = doc.find(']', at);
            const size_t count = doc.find("\"pid\":101,", at);
            n += count < end ? NumberAfter(doc, "pvalue", count) : 1;
        }
        return n;
    }
    if (name == "money" || name == "gold" || name == "exp64") {
        return NumberAfter(doc, name, doc.find("\"rolebase\""));
    }
    const size_t var = doc.find("\"" + name + "\"");
    return var == std::string::npos ? 0 : NumberAfter(doc, "varvalue", var);
}

std::string RoleDocument(const DevServerProcess& server, const TempDir& dir, const char* name)
{
    const std::string path = dir.file(name);
    int status = 0;
    RunToolCommand("curl -fsS -o " + path + " http://127.0.0.1:" + std::to_string(server.httpPort()) + "/role",
                   &status);
    EXPECT_EQ(status, 0) << "GET /role";
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

struct FightCase {
    const char* name;
    std::vector<std::string> inputs;
    std::vector<const char*> shots;
    std::map<std::string, long> change;  // figures that change, by how much; the rest stay
    std::vector<const char*> logged;     // devserver lines that must each appear once
};

void PrintTo(const FightCase& c, std::ostream* out) { *out << c.name; }

const FightCase kCases[] = {
    {"star-won",
     {"login", "star-fight", "star-fight-won"},
     {"star-list", "star-fight", "star-won", "star-back"},
     {{"money", 4000}},
     {"star fight against Star4 (7903) begins", "star fight against Star4 won"}},
    {"star-lost",
     {"login", "star-fight", "star-fight-lost"},
     {"star-fight-strong", "star-lost", "star-lost-back"},
     {},
     {"star fight against Star2 (7901) begins", "star fight against Star2 lost"}},
    {"star-given-up",
     {"login", "star-fight", "star-fight-give-up"},
     {"star-give-up-ask", "star-given-up", "star-give-up-back"},
     {},
     {"star fight against Star4 (7903) begins", "star fight against Star4 lost"}},
    // Cave 2 of data/starhuntbeast.csv: 60 gold, 10 stamina, goals 10, 20, 30
    // and 40 with 10 + 20 + 30 + 40 percent; its outputs armor_01, potion_hp x8
    // and 300 experience, doubled.
    {"limit-kill-won",
     {"limit-kill", "limit-kill-won"},
     {"limit-kill-page", "limit-kill-result", "limit-kill-won"},
     {{"gold", -60},
      {"VIT_POINT", -10},
      {"ENTER_HUNTBEAST", 1},
      {"exp64", 600},
      {"ITEM:armor_01", 1},
      {"ITEM:potion_hp", 8}},
     {"limit-kill hunt over (all monsters down), 100 kills", "limit-kill goals reached 4, bonus 100%"}},
    // The one-star vehicle: its "baseIncome" 1000 (data/dartvehicle.csv); the
    // activity list's 5 stamina (data/huodong.csv row 7).
    {"escort-arrived",
     {"escort", "escort-run", "escort-arrived"},
     {"escort-page", "escort-run", "escort-arrived", "escort-back"},
     {{"money", 1000}, {"VIT_POINT", -5}, {"zp_day_use_protect_count", 1}},
     {"escort run scene 2007", "escort run over (cart arrived)"}},
};

const char* const kFigures[] = {"money", "gold", "exp64", "VIT_POINT"};

void Play(const FightCase& c)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir(c.name);
    const std::string before = RoleDocument(server, dir, "before.json");
    PlayWayOut(server.httpPort(), dir, c.inputs, c.shots);
    const std::string after = RoleDocument(server, dir, "after.json");
    for (const char* line : c.logged) {
        EXPECT_EQ(server.grep(line).size(), 1u) << line << "\n" << server.log();
    }
    std::map<std::string, long> change = c.change;
    for (const char* figure : kFigures) change.emplace(figure, 0);
    for (const auto& f : change) {
        EXPECT_EQ(Figure(after, f.first) - Figure(before, f.first), f.second) << f.first << "\n" << server.log();
    }
}

class integration_plain_world_fights : public ::testing::TestWithParam<FightCase> {};

TEST_P(integration_plain_world_fights, ends_comes_back_and_is_settled_as_its_page_shows)
{
    Play(GetParam());
}

INSTANTIATE_TEST_SUITE_P(fights, integration_plain_world_fights, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FightCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) ch = ch == '-' ? '_' : ch;
                             return name;
                         });

}  // namespace
