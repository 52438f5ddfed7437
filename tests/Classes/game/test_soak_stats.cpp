// The soak run's sample: the owners' counts of scene objects, actors, effects
// and parked objects, the descriptors of files and sockets, and the CSV file
// that gets its header once.

#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LuaInterface/ToLuaScript.h"
#include "TempDir.h"
#include "game/SoakStats.h"
#include "scene/Effect.h"
#include "scene/GameObject.h"
#include "scene/Monster.h"

namespace {

class SoakStatsTest : public ::testing::Test {
protected:
    void SetUp() override { CleanObjGarbage(true); }
    void TearDown() override { CleanObjGarbage(true); }
};

TEST_F(SoakStatsTest, TheSampleCountsWhatIsAliveParkedAndOpen)
{
    const SoakSample before = TakeSoakSample();
    CGameObject* root = new CGameObject();
    CMonster* monster = new CMonster();
    CEffect* effect = new CEffect();
    root->AddObject(monster);
    root->AddObject(effect);
    const SoakSample unopened = TakeSoakSample();
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    FILE* file = std::tmpfile();
    ASSERT_GE(sock, 0);
    ASSERT_NE(file, nullptr);
    const SoakSample held = TakeSoakSample();
    EXPECT_EQ(held.objects, before.objects + 3);
    EXPECT_EQ(held.actors, before.actors + 1);
    EXPECT_EQ(held.effects, before.effects + 1);
    EXPECT_EQ(held.sockets, unopened.sockets + 1);
    EXPECT_EQ(held.files, unopened.files + 1);
    EXPECT_GT(held.rssKB, 0);
    EXPECT_GT(held.heapKB, 0);
    ::close(sock);
    std::fclose(file);
    const SoakSample closed = TakeSoakSample();
    EXPECT_EQ(closed.sockets, unopened.sockets);
    EXPECT_EQ(closed.files, unopened.files);

    // A deleted child is parked (still alive) until the garbage is cleaned.
    effect->Delete();
    root->AI(nullptr, nullptr);
    const SoakSample parked = TakeSoakSample();
    EXPECT_EQ(parked.pooledObjects, before.pooledObjects + 1);
    EXPECT_EQ(parked.effects, before.effects + 1);
    CleanObjGarbage(true);
    delete root;
    const SoakSample after = TakeSoakSample();
    EXPECT_EQ(after.objects, before.objects);
    EXPECT_EQ(after.actors, before.actors);
    EXPECT_EQ(after.effects, before.effects);
    EXPECT_EQ(after.pooledObjects, 0);
}

// Lua's incremental collector leaves a varying amount of garbage behind at any
// moment: a sample that counted it drifted over an hour with nothing alive
// growing. The sample counts what is still in use.
TEST_F(SoakStatsTest, ScriptMemoryIsCountedWithoutTheGarbageNotYetCollected)
{
    CToLuaScript host(false);
    lua_State* L = host.GetLuaState();
    ASSERT_EQ(luaL_dostring(L, "kept = {}"), 0);
    const long before = TakeSoakSample().luaKB;
    // The collector held back, as it is between its steps.
    lua_gc(L, LUA_GCSTOP, 0);
    ASSERT_EQ(luaL_dostring(L, "for i = 1, 20000 do local t = {i, {}} end"), 0);
    EXPECT_LE(TakeSoakSample().luaKB, before + 1) << "garbage counted as memory in use";
    lua_gc(L, LUA_GCSTOP, 0);
    ASSERT_EQ(luaL_dostring(L, "for i = 1, 20000 do kept[i] = {i} end"), 0);
    EXPECT_GE(TakeSoakSample().luaKB, before + 500) << "memory in use not counted";
}

// Blocks freed in the middle of the heap stay resident until the allocator
// gives their pages back; the soak's resident set grew for an hour that way
// with the heap in use flat.
TEST_F(SoakStatsTest, TheResidentSetCountsMemoryHeldNotPagesOnceTouched)
{
    const long before = TakeSoakSample().rssKB;
    // 96 MB in blocks of 16 KB, each page written; every other block is kept,
    // so that no freed block is at the top of a region.
    std::vector<char*> blocks(6144);
    for (char*& b : blocks) {
        b = new char[16 * 1024];
        std::memset(b, 1, 16 * 1024);
    }
    const long held = TakeSoakSample().rssKB;
    ASSERT_GT(held, before + 64 * 1024) << "the blocks are resident";
    for (size_t i = 0; i < blocks.size(); i += 2) {
        delete[] blocks[i];
        blocks[i] = nullptr;
    }
    const long freed = TakeSoakSample().rssKB;
    EXPECT_LT(freed, held - 16 * 1024) << "freed pages counted as resident";
    for (char* b : blocks) delete[] b;
}

TEST_F(SoakStatsTest, TheFileGetsTheHeaderOnceAndALineASample)
{
    TempDir dir("soakstats");
    const std::string path = dir.file("stats.csv");
    ASSERT_TRUE(AppendSoakSample(path, 0));
    ASSERT_TRUE(AppendSoakSample(path, 60));
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0] + "\n", SoakCsvHeader());
    const auto fields = [](const std::string& line) {
        std::vector<std::string> out;
        std::stringstream s(line);
        for (std::string f; std::getline(s, f, ',');) out.push_back(f);
        return out;
    };
    const size_t columns = fields(lines[0]).size();
    EXPECT_EQ(columns, 20u);
    for (size_t i = 1; i < 3; ++i) {
        const std::vector<std::string> f = fields(lines[i]);
        ASSERT_EQ(f.size(), columns) << lines[i];
        EXPECT_EQ(f[0], i == 1 ? "0" : "60");
        for (const std::string& v : f) EXPECT_NE(v.find_first_of("0123456789"), std::string::npos) << lines[i];
    }
    EXPECT_FALSE(AppendSoakSample(dir.file("no-such-folder/stats.csv"), 0));
}

}  // namespace
