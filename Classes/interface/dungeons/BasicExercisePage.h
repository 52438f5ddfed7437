#pragma once
// The trial entry page (page-table slot 80, layout "basicexercisepage.xml"):
// one trial-like scene before the player enters it — title, explanation,
// recommended power, cost, entries left today and possible drops — with one or
// two difficulty levels, the enter, challenge and team-list buttons and, for
// activity scenes, the score shop. Opened with a scene id; the settlement
// value tells the scripts that a cave scene was requested.

#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CBasicExercisePage : public vx::ui::Dialog {
public:
    // One possible drop of the scene.
    struct GOODSDTAT {
        std::string strKey;
        int nIconID = 0;
        int nImageSetID = 0;
        int nPinzhi = 0;
    };

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Opens the page for the scene; nothing but the click sound without the
    // basic exercise table. With bFromBrowser closing reopens the PvP browser.
    void Open(int nSceneID, bool bFromBrowser);
    using vx::ui::Dialog::Open;
    // Reads the scene's row: drops, title, level thresholds, explanation.
    void Init();
    // 997 once a cave scene was requested, else 0.
    int GetExercise() const { return m_nExercise; }
    void ResetExercise() { m_nExercise = 0; }

    // Whether the scene counts as an activity scene (1116 or activity 2).
    bool IsActivityScene() const;

    int m_nSceneID = 0;
    bool m_bFromBrowser = false;
    int m_nExercise = 0;
    int m_nEntriesLeft = 0;
    int m_nTitleID = 0;
    int m_nOpenLevel = 0;
    int m_nStageLevel = 0;
    bool m_bLevel1 = true;
    bool m_bLevel2 = false;
    std::vector<GOODSDTAT> m_vecDrops;
    // Explanation: its lines (wrapped once per Init), height and scroll state.
    std::vector<std::string> m_vecExplain;
    int m_nExplainHeight = 0;
    float m_fOffset = 0.0f;
    float m_fLastY = 0.0f;
    bool m_bDragging = false;
    int m_nTouchID = -1;

private:
    int Cost() const;
    void DrawCost();
    void DrawTexts();
    void DrawExplain();
    // Drop slot k (3000 + k).
    RECTF DropRect(int k);

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned short m_wButton2[36] = {}, m_wSelect[9] = {}, m_wStatic1[9] = {}, m_wGroupBox[9] = {};
    vx::ui::ColorAnim m_colorAnim;
    std::string m_strAmount;
};
