#pragma once
// The union activities, page-table slot 120 (layout "myunionexercisespage.xml"):
// picture cards of the union activity table in a list dragged up and down;
// the selected card's description and reward, and an enter button that
// opens the trial entry page for its scene (after a question about mobile
// data above level 24). An activity without a scene is marked and cannot be
// entered.

#include <cstdint>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
}

class CMyUnionExercisesPage : public vx::ui::Dialog {
public:
    struct SOCIATYEXERCISE {
        int32_t id = 0;
        unsigned int hPicture = 0;
        uint32_t dwDescription = 0;
        uint32_t dwReward = 0;
        int32_t nName = 0;
        uint32_t dwLevel = 0;
        int32_t nScene = 0;  // -1: no scene
    };
    static constexpr float kCardStep = 250.0f;

    CMyUnionExercisesPage();
    ~CMyUnionExercisesPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    // Only for a union of type 2: reads the activities and pops up.
    void Open() override;
    void Close() override;

    // The enter button's checks and the entry (or the mobile-data question).
    void EnterSelected();
    // Selects card i and shows its texts.
    void Select(int i);
    int GetSelected() const { return m_nSelected; }
    float MaxOffset() const;

    std::vector<SOCIATYEXERCISE> m_vActivities;
    loginui::FlingScroll m_scroll;

private:
    void BackgroundRender();
    void DrawAllInfo(int nFirst);
    void ReleasePictures();
    RECTF CardRect(int j);

    int m_nSelected = 0;
    int m_nTouchID = -1;
    bool m_bFirstTouch = false;
    vx::ui::ColorAnim m_colorAnim;
    vx::ui::Manager::tagSequecenAnim m_arrow[2];
    unsigned int m_hTextures[2] = {0, 0};
    uint16_t m_wSelect[9] = {};
    uint16_t m_wCard[9] = {};
    uint16_t m_wPlate[9] = {};
    uint16_t m_wStatic8[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wScrollbar[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
};

// Message-box callback of the mobile-data question: pParam holds the scene id
// (4 bytes); opens the trial entry page for it.
void OpenHuoDongPage(void* pParam);
