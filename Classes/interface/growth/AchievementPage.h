#pragma once
// Page of page-table slot 94 (layout "achievementpage.xml"): the achievements
// of the achievement table in five chapters with progress, points and reward;
// a completed achievement's reward is claimed through "s_rewardAchievement".
// Rows are 120 pixels apart, four fill the list. Once warm a frame allocates
// nothing: texts go through fixed buffers.

#include <cstdint>
#include <vector>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CAchievementPage : public vx::ui::Dialog {
public:
    // One achievement as listed.
    struct ACHIMENTINFORMATION {
        int32_t nIcon = 0;
        int32_t nImageSet = 0;
        int32_t nDescID = 0;
        int32_t nNameID = 0;
        int32_t nState = 0;  // 2 = completed
        uint8_t byRewardTaken = 0;
        int32_t nID = 0;
        uint32_t dwPoint = 0;
        uint32_t dwChapter = 0;
        int32_t nProgress = 0;
        uint32_t dwTarget = 0;
        int32_t nRewardKind = 0;  // 0 money, 1 gold
        uint32_t dwReward = 0;
    };
    static constexpr float kRowHeight = 120.0f;
    static constexpr int kChapters = 5;

    CAchievementPage();
    ~CAchievementPage() override;

    bool Create(const char* pszFile) override;
    // Nothing beyond the click sound without a main player, the achievement
    // table or the VIP list; otherwise rebuilds the list and shows the page.
    void Open(bool bReturnRole, int nChapter, int nStartRow, int nFocusID, vx::ui::Dialog* pReturn);
    using vx::ui::Dialog::Open;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    void Init();
    void ReadAchievementCsvData();
    void GetAchimentPos();
    static bool AchievementOrderShow(const ACHIMENTINFORMATION& a, const ACHIMENTINFORMATION& b)
    {
        return a.nID < b.nID;
    }
    // The server's update of one entry; the list keeps its order.
    void SetAchievementData(int nID, int nState, int nRewardTaken, int nProgress);
    // 1 when the chapter holds a completed entry whose reward is not taken.
    int IsChapterHaveCanFinish(int nChapter) const;
    // Builds an entry from the table row and the role's record.
    static bool BuildEntry(const char* pszRow, ACHIMENTINFORMATION& out);

    // Read by the tests.
    const std::vector<ACHIMENTINFORMATION>& GetList() const { return m_vList; }
    int GetChapterCount(int nChapter) const { return nChapter >= 0 && nChapter < kChapters ? m_nCount[nChapter] : 0; }
    int GetChapter() const { return m_nChapter; }
    int GetStartRow() const { return m_nStartRow; }
    float GetOffset() const { return m_fOffset; }
    int GetGlideSteps() const { return m_nGlide; }
    int GetPressedID() const { return m_nPressedID; }
    // The entry drawn at row r of the current chapter; null past its end.
    const ACHIMENTINFORMATION* ChapterEntry(int nRow) const;
    // The reward button of row r of the current chapter, with the current offset.
    RECTF RewardRect(int nRow) const;
    float MaxOffset() const;

private:
    void SetScrollBar(float fPos);
    void BackgroundRender();
    void DrawAchievementRelated(int nFirst);
    void DrawRow(const ACHIMENTINFORMATION& e, const RECTF& row);
    void FreeTextures();

    std::vector<ACHIMENTINFORMATION> m_vList;
    int m_nCount[kChapters] = {};
    int m_nChapter = 0;
    int m_nStartRow = 0;
    int m_nFocusID = -1;
    bool m_bReturnRole = false;
    vx::ui::Dialog* m_pReturn = nullptr;
    float m_fOffset = 0.0f;
    bool m_bDrag = false;
    float m_fDownX = 0.0f, m_fDownY = 0.0f;
    float m_fLastY = 0.0f;
    float m_fVelocity = 0.0f;
    int m_nGlide = 0;
    float m_fGlideStep = 0.0f;
    int m_nTouchID = -1;
    int m_nPressedRow = -1;
    int m_nPressedID = 0;
    RECTF m_rcPressed{};
    bool m_bTabHighlight = true;
    vx::ui::Manager::tagSequecenAnim m_focusAnim;
    bool m_bFocusDone = false;
    RECTF m_rcFocusRow{};
    RECTF m_rcFocusIcon{};
    bool m_bFocusSeen = false;
    vx::ui::ParticleSystemQuad* m_pShanshuo = nullptr;
    bool m_bShanshuo = false;
    vx::ui::ParticleSystemQuad* m_pDianji = nullptr;
    bool m_bDianji = false;
    vx::ui::ParticleSystemQuad* m_pTabEffect[kChapters] = {};
    vx::ui::Manager::tagSequecenAnim m_tabAnim[kChapters];
    unsigned int m_hTextures[2] = {0, 0};
    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned short m_wStatic2[9] = {}, m_wGroupBox[9] = {}, m_wScrollbar[9] = {}, m_wStatic7[9] = {};
    unsigned short m_wButton[36] = {}, m_wButton2[36] = {};  // a button style has 36 pieces
};
