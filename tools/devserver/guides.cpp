// devserver side of the town's sample guide step: with --guide-bag, once the
// client has loaded town 1000, the role variables "mainbar_hicon_8" (the bag
// function) and "GUIDE_BAG" are set to 1 (1/26) and the town's scene script is told of it (a scene notify
// "OnGuideVar" with "GUIDE_BAG,1"), which starts the step on the info bar's
// bag. The step's callback notifies "s_guidebagtouched"; the answer is logged
// and the step's reward comes as a gained bag item (1/11, gain flag set).

#include <cstring>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

bool g_guideBag = false;

Bytes sceneNotify(const std::string& func, const std::string& data) {
    Bytes r = command(1, 3, 142 + data.size() + 1);
    put32(&r, 6, 0);
    putText(&r, 10, 128, func);
    put32(&r, 138, static_cast<uint32_t>(data.size() + 1));
    std::memcpy(&r[142], data.data(), data.size());
    return r;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param != 3 || cmd.size() < 142 || getText(cmd, 10, 128) != "s_guidebagtouched") return false;
    const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
    const std::string data = cmd.substr(142, n);
    logLine("devserver: guide bag touched %s", data.substr(0, data.find('\0')).c_str());
    Bytes add = command(1, 11, 11);
    add[6] = 1;
    queue(c, add + "{\"origname\":\"potion_hp\",\"uuid\":\"u-guide-1\",\"propertyarray\":[{\"pid\":2,\"pvalue\":3}]}" +
                 std::string(1, '\0'),
          "(guide reward)");
    return true;
}

void event(Conn* c, WorldEvent e) {
    static int s_sentTo = 0;
    if (e != WorldEvent::SceneLoaded || !g_guideBag || c->scene != 1000 || s_sentTo == c->id) return;
    s_sentTo = c->id;
    // The bag's function opens with the step.
    queue(c, command(1, 26, 10) + "{\"varsname\":\"mainbar_hicon_8\",\"varsvalue\":1}" + std::string(1, '\0'),
          "(set var)");
    queue(c, command(1, 26, 10) + "{\"varsname\":\"GUIDE_BAG\",\"varsvalue\":1}" + std::string(1, '\0'),
          "(set var)");
    queue(c, sceneNotify("OnGuideVar", "GUIDE_BAG,1"), "(guide step)");
    logLine("devserver: guide step asked");
}

int option(int, char** argv, int i) {
    if (std::strcmp(argv[i], "--guide-bag") != 0) return 0;
    g_guideBag = true;
    return 1;
}

const RegisterTopic kGuides(Topic{"guides", &handle, &option,
                                  "[--guide-bag]   in town 1000 the role variable GUIDE_BAG and the scene notify "
                                  "that start the sample guide step on the bag; its touch is answered with a "
                                  "gained item",
                                  &event});

}  // namespace
}  // namespace dev
