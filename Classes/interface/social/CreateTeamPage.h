#pragma once
// Page of page-table slot 51 (layout "createteampage.xml"): creates a team for
// a chosen target — a list of the maps the player has scored in (headed by a
// no-map entry), a grid of the chosen map's scenes, difficulty buttons, a
// no-target option and the team name. Every choice stays between openings.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class EditBox;
class TypeFont;
}

class CCreateTeamPage : public vx::ui::Dialog {
public:
    // GBK bytes a team name may take.
    static constexpr int kMaxNameBytes = 20;

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // Refills the name field with text 30410 and the main player's name.
    void SetTeamName(int nPage);
    // The glide of the map list after a drag.
    void AutoMove();
    // Checks the name and sends the create command.
    void Confirm();

    // Map list rows (the no-map entry counted) and their pitch.
    int MapRows() const;
    float RowPitch() const;

    int m_nListOffset = 0;
    float m_fListSpeed = 0.0f;
    uint32_t m_dwTouchStart = 0;
    uint32_t m_dwTouchEnd = 0;
    float m_fTouchStartY = 0.0f;
    int m_nGlide = 0;
    float m_fStartX = -1.0f;
    float m_fStartY = -1.0f;
    float m_fTapX = -1.0f;
    float m_fTapY = -1.0f;
    int m_nSelectedMap = -1;
    int m_nTargetScene = -1;
    int m_nDifficulty = 0;
    int m_nDifficultyCount = 0;
    uint16_t m_wFrames[3][9] = {};

private:
    void ChooseMap(int nMap);
    void ClampOffset();
    void RenderMapList();
    void RenderSceneGrid();

    vx::ui::EditBox* m_pName = nullptr;
    vx::ui::TypeFont* m_pFont = nullptr;
    float m_fLastX = 0.0f;
    float m_fLastY = 0.0f;
};
