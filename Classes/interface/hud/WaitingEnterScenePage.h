#pragma once
// The scene-loading page (page-table slot 8): the scene's loading picture over
// a full-screen frame, a title, a tip for the player's level band and a
// spinning progress mark with a percentage. While it is up it starts the scene
// on its third frame, then loads one model and one monster of the scene's
// preload lists a frame; its done flag is set when the loading work is over,
// and the frame then closes it and completes the scene entry.

#include <cstdint>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

class CWaitingEnterScenePage : public vx::ui::Dialog {
public:
    ~CWaitingEnterScenePage() override;

    bool Create(const char* pszFile) override;
    void HandleInput() override {}
    // Stores the scene and value, resets the step counter, clears the
    // client-change flag and switches the game to E_WAITINGENTERSCENE.
    void EnterScene(int nSceneID, int nValue);
    // Guides cleared, textures loaded, done flag and indices cleared, tip
    // chosen; the page becomes the modal popup.
    void Open() override;
    // Hides the page, frees its textures, restarts the info bar's auto-walk
    // mark in the town and resets the boss bar.
    void Close() override;
    // Draws the page and does this frame's loading step.
    void Render() override;
    // The loading step of the third frame: starts the scene through the game manager.
    void PreEnterStep();
    // A random tip of the "waitforprompt" table for the main player's level
    // band; "" without the table, a main player or a qualifying row.
    std::string GetShowPromptTextId();
    // Loaded share of the preload lists, 0 when both are empty.
    float Progress() const;

    int m_nModelIndex = 0;
    int m_nMonsterIndex = 0;
    // The last loading step has finished.
    bool m_bLoadingDone = false;
    unsigned int m_hSceneTexture = 0;
    unsigned int m_hFrameTexture = 0;
    RECTF m_rcDraw{0.0f, 0.0f, 0.0f, 0.0f};
    int m_nSceneID = 0;
    int m_nValue = 0;
    int m_nStep = 0;
    float m_fAngle = 0.0f;
    std::string m_strTip;

private:
    // The tip laid out to the tip control's width, split on its first draw.
    std::vector<std::string> m_vTipLines;

    void LoadStep();
    void DrawTexts();
    void FreeTextures();
};
