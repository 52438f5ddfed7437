// devserver side of the shops' data: a non-blocking call (1/251) of the
// server function "s_requestshoppinginfo" is answered with the mall's JSON
// (ten item offers of the sample goods, on the tab the call's data names
// first, 1 when it names none), sent back through 1/251 to the callback the
// call gave. Answers to non-blocking calls are not cut; remote-call answers
// (1/2) stay cut as the core cuts them.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

const char* const kMallGoods[] = {"sword_01",  "armor_01", "potion_hp", "gem_red_1",       "statue_01",
                                  "cloth_00",  "ring_04",  "scroll_02", "huoyanjingshi_1", "leitingjingshi_1"};

std::string mallJson(int tab) {
    std::string items;
    int index = 1;
    for (const char* goods : kMallGoods) {
        items += std::string(items.empty() ? "" : ",") + "{\"index\":" + std::to_string(index++) +
                 ",\"viplevel\":0,\"origname\":\"" + goods +
                 "\",\"goodstype\":0,\"costtype\":0,\"cost\":" + std::to_string(10 * index) + ",\"limittype\":0}";
    }
    const std::string count = std::to_string(sizeof(kMallGoods) / sizeof(kMallGoods[0]));
    return "{\"shoptype\":" + std::to_string(tab) + ",\"sellitemnum\":" + count +
           ",\"sellgoldnum\":0,\"sellvipnum\":0,\"sellmaterilnum\":0,\"sellitem\":[" + items +
           "],\"sellgold\":[],\"sellvip\":[],\"sellmaterial\":[]}";
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 251 || cmd.size() < 74 || getText(cmd, 6, 32) != "s_requestshoppinginfo") return false;
    const size_t n = std::min<size_t>(get32(cmd, 70), cmd.size() - 74);
    const std::string data = cmd.substr(74, n);
    const int tab = std::atoi(data.c_str());
    const std::string callback = getText(cmd, 38, 32);
    const std::string answer = mallJson(tab >= 0 && tab <= 3 && !data.empty() && data[0] != '\0' ? tab : 1);
    Bytes r = command(1, 251, 74 + answer.size() + 1);
    putText(&r, 6, 32, "s_requestshoppinginfo");
    putText(&r, 38, 32, callback);
    put32(&r, 70, static_cast<uint32_t>(answer.size() + 1));
    r.replace(74, answer.size(), answer);
    logLine("devserver: mall data to %s (%zu bytes)", callback.c_str(), answer.size());
    queue(c, r, "(mall data)");
    return true;
}

const RegisterTopic kShopData(Topic{"shopdata", &handle, nullptr, nullptr, nullptr});

}  // namespace
}  // namespace dev
