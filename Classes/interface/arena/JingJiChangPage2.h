#pragma once
// The arena opponent list (page-table slot 66, layout "jingjichangpage2.xml"):
// five slots side by side, each an opponent placed in the arena scene as a
// player object (model, arena rank, fight power, name and level) with a
// challenge button; the player's rank, challenges left, last wins and the
// cool-down between fights, with buttons to buy a challenge and to clear the
// cool-down. A challenge starts the fight on the spot. No part of the client
// fills the slots (they stay empty and the no-opponents text shows); the
// filling side writes the slots and the list mode. Main thread only.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

class CPlayer;

class CJingJiChangPage2 : public vx::ui::Dialog {
public:
    struct tagOfflinePlayer {
        vx::ui::Window* pRank = nullptr;
        vx::ui::Window* pModel = nullptr;
        vx::ui::Window* pChallenge = nullptr;
        vx::ui::Window* pPower = nullptr;
        vx::ui::Window* pName = nullptr;
        int nObjectID = 0;
        int nObjectKind = 0;
        std::string strAnim = "r001";
        bool bRotating = false;
        float fAngle = 4.712389f;
        int nRotateStart = 0;
        float fSlideDistance = 0.0f;
        float fSlideSpeed = 0.0f;
        int nSlideStart = 0;
        bool bSliding = false;
    };
    static constexpr int kSlots = 5;
    static constexpr int kCoolDownSeconds = 600;

    ~CJingJiChangPage2() override;
    bool Create(const char* pszFile) override;
    // With a main player: the texture, the fight-scene state and scene 1110.
    void Open() override;
    void Close() override;
    void TrueClose();
    void ClearVsPlayerInfo();
    void FreshPlayerDate2();
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Seconds of cool-down left after the last arena fight.
    static int CoolDownLeft(const CPlayer* pMain);

    int m_nPressed = -1;
    bool m_bReleased = true;
    tagOfflinePlayer m_slots[kSlots];
    struct VsPlayer {
        int nID = 0;
        int nKind = 0;
    };
    VsPlayer m_vsPlayers[kSlots];
    // 1: the slots are drawn; 0: the no-opponents text.
    int m_nListMode = 0;

private:
    int PressedAt(float x, float y) const;
    void Challenge(int k);
    void AskDetails(int k);
    unsigned int m_hTexture = 0;
    vx::ui::Window* m_pSlideOrigin = nullptr;
    char m_szText[3][256] = {};
};

// Message-box answers of the page's buy, clear and gold questions.
void JJCAddTiaoZhanTime(void* pData);
void JJCCancelCoolDownTime(void* pData);
void JJCBuyGold(void* pData);
void JJCCancelBuyGold(void* pData);
