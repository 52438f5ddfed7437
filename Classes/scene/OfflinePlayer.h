#pragma once
// An AI-driven copy of another player (an arena or ladder opponent, a hired
// mercenary, a star player): decoded from that player's role JSON, shown and
// moved like any player, fighting under the auto-fight brain.

#include "scene/Player.h"

class COfflinePlayer : public CPlayer {
public:
    COfflinePlayer();
    ~COfflinePlayer() override;

    int IsHiredShape() override { return 1; }
    // Starts the auto-fight brain with the offline players' AI id.
    void StartAI();

    static constexpr uint32_t kAIID = 99;
};
