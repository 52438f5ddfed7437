// roletool [--assets DIR] [--record] ROLE.json [VAR ...]
// Decodes a role JSON document with the client's own role code (the game
// tables of the assets folder loaded first) and prints the role: name,
// level, VIP level, final attack and HP, free bag slots, equipped uuids,
// generals and the named role variables (by default a few common ones).
// --record prints instead the role's record as the client writes its own
// (money, goods and quests; RoleRecord.h).
// Loading messages are dropped so that standard output holds only the role.

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scene/CGeneral.h"
#include "Quietly.h"
#include "data/zConfigDB.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/LinuxPaths.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/RoleRecord.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: roletool [--assets DIR] [--record] ROLE.json [VAR ...]\n");
    return 2;
}


}  // namespace

int main(int argc, char** argv)
{
    std::string assets = ROLETOOL_ASSETS;
    int i = 1;
    if (i + 1 < argc && std::string(argv[i]) == "--assets") {
        assets = argv[i + 1];
        i += 2;
    }
    bool record = false;
    if (i < argc && std::string(argv[i]) == "--record") {
        record = true;
        ++i;
    }
    if (i >= argc) {
        return Usage();
    }
    const std::string path = argv[i++];
    std::vector<std::string> vars(argv + i, argv + argc);
    if (vars.empty()) {
        vars = {"BAG_COUNT", "VIT_POINT", "SAVE_SCENE_ID", "DW_TIME_VIP_LEVEL"};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    char resolved[PATH_MAX];
    if (!realpath(assets.c_str(), resolved)) {
        std::fprintf(stderr, "no assets folder %s\n", assets.c_str());
        return 1;
    }
    assets = resolved;
    if (assets.back() != '/') {
        assets += '/';
    }
    cc::platform::SetResourceFolder(assets);
    cc::CCFileUtils::purgeFileUtils();
    cc::CCFileUtils::sharedFileUtils();

    CPlayer player;
    int nResult = 0;
    Quietly([&] {
        ReadAllData();
        nResult = player.json_decode(text.str());
    });
    if (!nResult) {
        std::fprintf(stderr, "%s: the role does not decode\n", path.c_str());
        return 1;
    }
    if (record) {
        std::fputs(RoleRecordText(player).c_str(), stdout);
        return 0;
    }
    std::printf("name %s\n", player.GetName());
    std::printf("level %d\n", player.GetRoleLevel());
    std::printf("vip %u\n", player.GetVipLevel());
    std::printf("attack %u\n", player.GetFinalAttack());
    std::printf("hp %u\n", player.GetFinalHP());
    std::printf("free bag slots %d\n", player.GetFreePosCountInBags());
    for (int pos = 0; pos < CPlayer::kEquipSlots; ++pos) {
        if (const CGoods* pGoods = player.GetGoodsByPosInEquip(pos)) {
            std::printf("equip %d %s %s\n", pos, pGoods->GetUUID(), pGoods->GetOrigName());
        }
    }
    for (const auto& entry : player.GetGenerals()) {
        const CGeneral* g = entry.second;
        std::printf("general %d level %d star %d state %d items %zu\n", g->GetIndex(), g->GetLevel(), g->GetStar(),
                    g->GetState(), g->GetEquipment().size());
    }
    for (const std::string& name : vars) {
        if (const char* pszText = player.GetVar(name.c_str())) {
            std::printf("var %s \"%s\"\n", name.c_str(), pszText);
        } else {
            std::printf("var %s %d\n", name.c_str(), player.GetVarInt(name.c_str()));
        }
    }
    return 0;
}
