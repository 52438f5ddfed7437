#pragma once
// An AI-driven copy of another player (an arena or ladder opponent, a hired
// mercenary, a star player): decoded from that player's role JSON, shown and
// moved like any player, fighting under the auto-fight brain.

#include <string>

#include "scene/Player.h"

class COfflinePlayer : public CPlayer {
public:
    COfflinePlayer();
    ~COfflinePlayer() override;

    void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    using CPlayer::json_decode;
    int json_decode(const std::string& strText) override;
    int IsHiredShape() override { return 1; }
    // Starts the auto-fight brain with the offline players' AI id.
    void StartAI();

    static constexpr uint32_t kAIID = 99;
};
