// The other players of the sample world, one record each: every list that
// shows one of them (rankings, the player search, the ladder) reads its level
// and fight power here, so the pages agree.

#include "DevServer.h"

namespace dev {

const std::vector<SamplePlayer>& samplePlayers() {
    // Levels and powers fall with the list: the rankings keep this order.
    static const std::vector<SamplePlayer> kPlayers = {
        {"Bram", 7002, 40, 5200}, {"Cira", 7003, 38, 4700}, {"Dorn", 7004, 36, 4100}, {"Eli", 7005, 34, 3900},
        {"Fay", 7006, 32, 3600},  {"Gus", 7007, 30, 3300},  {"Hana", 7008, 28, 3000}, {"Ivo", 7009, 26, 2800},
        {"Jo", 7010, 24, 2600},   {"Kai", 7011, 22, 2400},  {"Lin", 7012, 20, 2200},  {"Mo", 7013, 18, 2000}};
    return kPlayers;
}

const SamplePlayer* samplePlayer(const std::string& name) {
    for (const SamplePlayer& p : samplePlayers()) {
        if (name == p.name) return &p;
    }
    return nullptr;
}

}  // namespace dev
