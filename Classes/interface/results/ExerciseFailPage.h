#pragma once
// The exercise page (page-table slot 127, layout "exercisefailpage.xml"): the
// end of an exercise scene as the server's JSON describes it: a win or defeat
// picture, a tip, rewards that drop in one by one and a row of buttons, each
// running a global function of the player's script or going back to town.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

struct json_t;
namespace vx {
namespace ui {
class ParticleSystemQuad;
}
}  // namespace vx

class CExerciseFailPage : public vx::ui::Dialog {
public:
    struct ClickFunc {
        // The button's script line: the bare name of a global function, or "" (back to town).
        std::string strLine;
        int32_t nCaptionID = 180712;
    };
    struct ExerciseReward {
        std::string strKey;
        int32_t nAmount = 0;
        int nFrameIcon = 0;
        bool bFramed = false;
        int nImageSetID = 0;
        int nIconID = 0;
        int nNameID = 0;
        uint32_t dwDelay = 0;
        float fZoom = 100.0f;
        bool bLanded = false;
        uint32_t dwNameColour = 0xffffffffu;
    };
    static constexpr int kMaxButtons = 16;

    ~CExerciseFailPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override {}
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Reads the server's result object (tip, buttons, rewards); a null object
    // or no goods table only empties the rewards.
    void JsonData(const json_t* pRoot);
    // The line a button runs: a bare identifier naming a Lua function of the
    // main player's script; anything else is refused with a console line.
    static bool IsRunnableLine(const std::string& strLine);
    // Left edge of the first of n cells of width W with gaps G, centred on x.
    static float RowLeft(float fMid, float W, float G, int n);
    // Text id of the tip: the JSON's, else the win or defeat text.
    int TipTextID() const { return m_nTipID > 0 ? m_nTipID : (m_nWin != 0 ? 180151 : 180150); }
    // Caption text id of button i (0: none).
    int ButtonCaption(int i) const;
    // Left edge of an amount of text width w on an icon: right-aligned below 100000, else centred.
    static float AmountLeft(const RECTF& rcIcon, int32_t nAmount, float w);
    // The rectangle of button i of the row.
    RECTF ButtonRect(int i);
    // Tells the players around that the main player cannot be attacked (1/247 sub-id 115, relayed).
    static void SendCannotBeAttacked();

    // 1 won, 0 lost (set by the opener).
    int m_nWin = 0;
    bool m_bShowAll = false;
    int m_nTipID = 0;
    bool m_bHasRewards = false;
    int m_nBtnNum = 1;
    int m_nPressed = -1;
    std::vector<ClickFunc> m_vClickFunc;
    std::vector<ExerciseReward> m_vReward;
    std::string m_strPicture;
    unsigned int m_hPicture = 0;
    uint32_t m_dwOpenTime = 0;
    bool m_bReady = false;
    bool m_bHoldSparkle = true;

private:
    void AddReward(const std::string& strKey, int32_t nAmount);
    void DrawRewards(uint32_t dwGone);
    void DrawButtons();
    void RunButton(int i);

    uint16_t m_wButtonStyle[36] = {};
    vx::ui::ParticleSystemQuad* m_pSparkle = nullptr;
    char m_szLine[64] = {};
};
