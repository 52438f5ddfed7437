#pragma once
// Page of page-table slot 107 (layout "thearenafightpreparepage.xml"): the
// versus screen between the arena hub and an offline arena fight. The
// player's model, name and dan on one side; a searching animation, then the
// opponent's model, name and dan on the other; a countdown of five seconds
// reveals the opponent at 3 and starts the fight at 0. The opponent (and
// every other player the opponent list placed in the scene) is kept by
// object id only.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CPlayer;

class CTheArenaFightPreparePage : public vx::ui::Dialog {
public:
    ~CTheArenaFightPreparePage() override;

    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;

    // Removes the previous opponent and listed players (except an object now
    // standing under this player's id: the player itself), then keeps this one's id and name.
    void AddVsPlayerInfo(CPlayer* pPlayer);
    // Another player the same opponent list placed in the scene; removed with the opponent.
    void AddVsReplyPlayer(uint32_t dwID);
    // The opponent in the current scene; null when it is not there.
    CPlayer* GetVsPlayerInfo();
    // Removes the opponent and the other listed players from the scene; 0.
    int ClearVsPlayerInfo();
    // Starts the fight with the opponent; nothing without one.
    void SetFail();
    // Model turn of an occupation in radians; fOther for an occupation without one.
    static float OccupationTurn(int nOcc, float fOther);

    int m_nCountdown = 5;
    int m_nLastTick = 0;
    int m_nPlayerDan = 1;
    uint32_t m_dwVsPlayerID = 0;
    std::string m_strVsName;
    std::vector<uint32_t> m_vecReplyIDs;
    bool m_bSearching = true;
    bool m_bStartPending = false;
    int m_nFrame = 0;
    int m_nNextFrameTime = 0;
    int m_nStartTime = 0;

private:
    // Shows the opponent's name and dan.
    void Reveal(CPlayer* pVs);
    // Back to the hub when there is no opponent.
    void BackToHub();
    void DeleteTextures();

    unsigned int m_hBackground = 0;
    unsigned int m_hSearching[4] = {0, 0, 0, 0};
    vx::ui::Window* m_pStart = nullptr;
};
