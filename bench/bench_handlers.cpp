// Role, scene and fight handlers: the monster placement (sub-id 96) with 50
// monsters, one 1/53 hit, and the role data 1/9 with a 60 KB role JSON
// (inflate and decode). µs and operator new calls per message.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/LinuxPaths.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "VeilPaths.h"

namespace {

// Writes v into four bytes that already exist, lowest byte first, so 96 becomes 60 00 00 00 in
// hex. The string is never grown here: the caller must have sized it to at least off + 4 bytes.
void Put32(std::string& b, size_t off, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>(v >> (8 * i));
}

// Copies the float's bit pattern with memcpy, because reading it through a cast pointer would
// break the aliasing rules, then stores it in the same byte order as Put32.
void PutF(std::string& b, size_t off, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    Put32(b, off, v);
}

// The manager with the sample tables, a main player in the dungeon (instance 55).
GameManager* Prepare()
{
    // The manager and its tables are set up once per process, while the scene below is rebuilt on
    // each call. The benchmark library may run a function several times to settle its iteration
    // count, so each run starts from a new scene.
    static GameManager* s_pManager = nullptr;
    if (!s_pManager) {
        // Both folders are set and the old file utilities purged before the tables are read, so
        // that the lookups use the sample assets.
        cc::platform::SetResourceFolder(VEIL_SOURCE_DIR + "/assets/");
        cc::platform::SetWritableFolderOverride("/tmp/veilbench-handlers/");
        cc::CCFileUtils::purgeFileUtils();
        s_pManager = GameManager::GetInstance();
        ReadAllData();
        ReadSceneConfig();
    }
    if (!s_pManager->GetMainPlayer()) {
        CPlayer* pPlayer = new CPlayer();
        pPlayer->SetID(7001);
        s_pManager->SetMainPlayer(pPlayer);
    }
    s_pManager->DeleteCurrentScene();
    CScene* pScene = CScene::CreateScene(2001);
    // The monster records carry this same 55 in their first field.
    pScene->SetSceneObjectID(55);
    s_pManager->SetCurrentScene(pScene);
    pScene->AddObject(s_pManager->GetMainPlayer());
    return s_pManager;
}

// Passes the string's own buffer as a mutable message, so cmd must not be empty and the loops send
// the same bytes again without copying them.
void Parse(GameManager* pManager, std::string& cmd)
{
    pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), static_cast<int>(cmd.size()));
}

void BM_SceneMonsters50(benchmark::State& state)
{
    GameManager* pManager = Prepare();
    // A 14-byte head and 50 records of 29 bytes make 1464 bytes. Record 1 starts at 43 and the
    // last, record 49, at 1435. Only the first 20 bytes of a record are filled; the other 9 stay
    // zero.
    std::string cmd(14 + 50 * 29, '\0');
    cmd[0] = 1;
    // 247 does not fit a signed char, hence the explicit cast.
    cmd[1] = static_cast<char>(247);
    Put32(cmd, 6, 96);
    Put32(cmd, 10, 50);
    for (uint32_t i = 0; i < 50; ++i) {
        const size_t o = 14 + i * 29;
        Put32(cmd, o, 55);
        // Alternates between 101 and 102, so the batch mixes two values.
        Put32(cmd, o + 4, 101 + (i & 1));
        Put32(cmd, o + 8, i + 1);
        PutF(cmd, o + 12, static_cast<float>(i));
        PutF(cmd, o + 16, -2.0f);
    }
    Parse(pManager, cmd);  // creates them; the loop moves them
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        Parse(pManager, cmd);
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_SceneMonsters50)->Unit(benchmark::kMicrosecond);

void BM_Hit(benchmark::State& state)
{
    GameManager* pManager = Prepare();
    CMonster* pMonster = pManager->GetCurrentScene()->CreateMonster(1);
    pMonster->CreateByID(101, true, false);
    std::string cmd(32, '\0');
    cmd[0] = 1;
    cmd[1] = 53;
    Put32(cmd, 6, 2);
    Put32(cmd, 10, 1);
    Put32(cmd, 14, 1);
    // 7001 is the id Prepare gives the main player it creates.
    Put32(cmd, 18, 7001);
    Put32(cmd, 22, 7);
    Put32(cmd, 26, 10);
    // Sixty-four untimed hits come first, so that allocations made only by early hits stay out of
    // the count.
    for (int i = 0; i < 64; ++i) {
        pMonster->SetHP(1000000);
        Parse(pManager, cmd);
    }
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        // HP is put back before each hit so that damage cannot add up over the iterations. The
        // reset is part of the timed work.
        pMonster->SetHP(1000000);
        Parse(pManager, cmd);
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_Hit)->Unit(benchmark::kMicrosecond);

void BM_RoleData60K(benchmark::State& state)
{
    GameManager* pManager = Prepare();
    std::string json = "{\"rolebase\":{\"roleid\":7001,\"rname\":\"Aster\",\"accid\":501,\"level\":12,\"datainit\":1},\"items\":[";
    int n = 0;
    // Items are added until the text reaches 61440 bytes, so it ends slightly above that, and n
    // holds the number of items.
    while (json.size() < 60 * 1024) {
        const std::string uuid = "u-" + std::to_string(n);
        json += (n ? "," : "") + std::string("{\"uid\":\"") + uuid + "\",\"item\":{\"origname\":\"sword_01\",\"uuid\":\"" +
                uuid + "\",\"propertyarray\":[{\"pid\":2,\"pvalue\":1},{\"pid\":101,\"pvalue\":" + std::to_string(n % 9) +
                "}]}}";
        ++n;
    }
    json += "],\"svars\":{\"vars\":[{\"varsname\":\"SAVE_SCENE_ID\",\"varvalue\":1000}]}}";
    // compressBound gives the worst-case size for the buffer; compress2 then overwrites zlen with
    // the real length, and the resize drops the unused tail before the size goes into the header.
    uLongf zlen = compressBound(json.size());
    std::string z(zlen, '\0');
    compress2(reinterpret_cast<Bytef*>(&z[0]), &zlen, reinterpret_cast<const Bytef*>(json.data()), json.size(), 6);
    z.resize(zlen);
    std::string cmd(10, '\0');
    cmd[0] = 1;
    cmd[1] = 9;
    Put32(cmd, 6, static_cast<uint32_t>(z.size()));
    cmd += z;
    Parse(pManager, cmd);
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        // Cleared before every message so that each iteration starts with the same flag value,
        // whatever the previous parse left in it.
        g_sendRequestEnterSceneMsg = false;
        Parse(pManager, cmd);
    }
    bench::ReportAllocations(state, before);
    state.counters["items"] = n;
    state.counters["json_bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_RoleData60K)->Unit(benchmark::kMicrosecond);

}  // namespace
