#pragma once
// The mining page (page-table slot 86, layout "miningpage1.xml", not a
// popup): walks the role to a mine and asks the server to start; while mining
// shows the time left, a looping progress bar, the last five reward lines, a
// stop button and an offline-mining button. The walk-arrival check runs in
// every frame's Render, also while the page is hidden, so the start request
// goes out before the page shows. Main thread only.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CMiningPage1 : public vx::ui::Dialog {
public:
    static constexpr size_t kMaxLines = 5;
    static constexpr float kProgressLoop = 6.0f;

    // One reward line.
    struct RewardInfo {
        std::string strText;
        uint32_t dwColor = 0xFFFFFFFF;
        // The text split to the line area's width, made once when first drawn.
        std::vector<std::string> vPieces;
        bool bSplit = false;
    };

    ~CMiningPage1() override;

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    // Hides the page and deletes both bar textures.
    void Close() override;

    // Walks the role to the mine (asks to leave a team first); nothing when
    // the mine is not in the scene or the role already mines.
    void BeginMining(int nMineID);

    using vx::ui::Dialog::Open;
    // 1/127: the mine and the time left; the page shows when the mine is a
    // monster of the current scene. False (nothing changed) for a message too short.
    bool Open(const void* pCmd, int nLen);
    // 1/135: the time left; a reward line when the amount is 1 or more, the
    // newest kMaxLines kept. False (nothing changed) for a message too short.
    bool AddRewardInfo(const void* pCmd, int nLen);

    // HH:MM:SS, each part at least two digits.
    static void SetTimetoStr(unsigned int nSeconds, std::string& out);

    // The y of the first (oldest) reward line in the line area: from the top
    // while the lines fit, else so that the newest stands on the bottom row.
    static float FirstLineY(int nLines, int nAreaHeight, int nLineHeight);

    uint32_t m_dwMineID = 0;
    int m_nMiningMine = -1;
    float m_fTargetX = 0.0f;
    float m_fTargetY = 0.0f;
    bool m_bFaceLeft = false;
    bool m_bWalking = false;
    uint32_t m_dwRemainSeconds = 0;
    std::string m_strRemain;
    float m_fProgress = 0.0f;
    float m_fSecond = 0.0f;
    std::deque<RewardInfo> m_listReward;

private:
    void CheckArrival();
    void Tick(float fSeconds);
    void DrawBar(float fSeconds);
    void DrawLines();
    void ReloadTextures();
    void DeleteTextures();

    unsigned int m_hBarBack = 0;
    unsigned int m_hBarFill = 0;
    int m_nAreaW = 0;
    int m_nAreaH = 0;
    bool m_bAreaKept = false;
    vx::ui::TypeFont* m_pFont = nullptr;
};

// Message-box answers of the page (the pointer is not used).
void OffLineMining(void* pParam);
void OpenHelp(void* pParam);
void RenterBack(void* pParam);
