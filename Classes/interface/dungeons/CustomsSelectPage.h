#pragma once
// The chapter map (page-table slot 180, layout "customsselectpage.xml"): one
// chapter of the campaign at a time as a sliding strip, with its background
// for the chosen difficulty, the open stages with stars and names joined by a
// dotted path, the chapter dots, stamina and the chapter's three-star gift.
// A tapped stage opens the stage detail page. The chapter map and the stage
// rectangles are built once at creation; ranks are read from the player at
// every opening and every rank query.

#include <cstdint>
#include <map>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CCustomsSelectPage : public vx::ui::Dialog {
public:
    struct CHAPTERDETAILS {
        int nNameID = 0;
        int nRank = -1;
        int nDifficulty = 0;
        int nSceneID = 0;
        int nImageSet = 0;
        int nIcon = 0;
        RECTF rect = {0.0f, 0.0f, 0.0f, 0.0f};
    };
    struct CHAPTERCONTENT {
        unsigned int nTitleImageSet = 0;
        unsigned int nTitleIcon = 0;
        unsigned int hBackground[3] = {0, 0, 0};
        std::map<unsigned int, CHAPTERDETAILS> stages;
    };

    CCustomsSelectPage() = default;
    ~CCustomsSelectPage() override;

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Opens on a chapter with a target stage, the task whose destination it
    // shows and the show-target flag; stays hidden when already shown, when
    // "viplist" is missing or when the page cannot be initialised.
    void Open(unsigned int nChapter, unsigned int nScene, int nTaskID, bool bShowTarget);
    using vx::ui::Dialog::Open;

    // The player's rank on the scene: 0 for scene 0, -1 when no chapter holds it.
    int GetSceneRank(int nSceneID);
    // 1 when some chapter holds the scene with a rank of 0 or more.
    int IsSceneOpen(int nSceneID);
    // 1 when stage ...01 of the chapter in the difficulty is open.
    int IsChapterOpen(int nDifficulty, int nChapter);
    // Three-star stages of the current chapter and tab.
    void GetDivirovLevelsNumber(unsigned int& nCount);
    // Ranks from the player's records; 0 (nothing changed) without a player or the table.
    int ObtainSceneRank();
    bool GiftBagToReceive(unsigned int nChapter, unsigned int nDifficulty);
    // The stage to open when the page next opens (-1 none).
    void SetGuideRegionId(int nRegionID) { m_nGuideRegion = nRegionID; }

    // Builds the chapter map from the scene configuration and the tables.
    void ReadMapChapterContent();
    // Reads the stage rectangles; false when the file has no root or screen.
    bool LoadMapFile(const char* pszPath);
    // The same from XML text (the file's reader).
    bool LoadMapText(const char* pszText);
    bool ReadMapDocument(void* pDocument);
    int Initialize(unsigned int nChapter, unsigned int nScene, int nTaskID, bool bShowTarget);
    void OpenScene();

    // Chapter key of the gift variable "GIFT_%d_NUM" on the current tab.
    int GiftKey() const;
    // The stage's rectangle as drawn (strip-relative, with the offset).
    RECTF ViewRect(const RECTF& rc) const;
    int ChapterCount() const { return static_cast<int>(m_mapChapter.size()); }

    // What the last opener asked for.
    unsigned int m_nChapter = 0;
    unsigned int m_nTargetScene = 0;
    int m_nTaskID = 0;
    bool m_bShowTarget = false;

    // Page state.
    int m_nTouchID = -1;
    int m_nPressedStage = -1;
    int m_nGiftPressed = -1;
    int m_nShowDiffPage = 0;
    unsigned int m_nThreeStar = 0;
    unsigned int m_nGiftNeed = 0;
    int m_nCurChapter = 1;
    int m_nTarget = 0;
    bool m_bShowTargetMark = false;
    int m_nGuideRegion = -1;
    float m_fOffset = 0.0f;
    bool m_bSliding = false;
    float m_fDragStart = 0.0f;
    int m_nSlideDir = 1;  // 1 towards the previous chapter, 0 towards the next
    int m_nTouchStartX = 0;
    int m_nTouchStartY = 0;
    std::map<unsigned int, CHAPTERCONTENT> m_mapChapter;

private:
    void RecountStars();
    // Highest chapter from 9 down holding a stage of the difficulty with rank >= 0; 1 when none.
    int LatestChapter(int nDifficulty) const;
    void NewStageNotices();
    void ReleaseChapters();
    void BackgroundRender();
    void RenderCheckpointInformation();
    void SceneDataDraw();
    void Bresenham(const RECTF& from, const RECTF& to, int w, int h);
    void SlideStep();
    void TakeTab(int nTab);
    void RestartAnims();

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::Manager::tagSequecenAnim m_animTab;
    vx::ui::Manager::tagSequecenAnim m_animGift;
    vx::ui::Manager::tagSequecenAnim m_animLeft;
    vx::ui::Manager::tagSequecenAnim m_animRight;
    vx::ui::Manager::tagSequecenAnim m_animTarget;
    unsigned int m_hMap1 = 0;
    unsigned int m_hMap2 = 0;
};
