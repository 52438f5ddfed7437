#pragma once
// Page of page-table slot 109 (layout "exercisebrowsepage.xml"): the PvP
// activity browser, a horizontally scrolling row of cards (one per row of the
// activity-info table, three to a screen) whose enter buttons start the
// ladder, the five-against-one rooms or the offline arena hub. It also
// answers, for the whole client, which scenes belong to an activity.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace cc {
class CCEvent;
class CCTouch;
}  // namespace cc

namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CExerciseBrowsePage : public vx::ui::Dialog {
public:
    // One card, from a row of the activity-info table.
    struct ACTIVITY {
        int nID = 0;
        int nOpen = 0;  // 0 when closed (or the role is below its open level)
        int nNameID = 0;
        int nOpenLevel = 0;
        int nSynopsisID = 0;
        int nIcon = 0;
        int nImageSet = 0;
        std::string strEvent;  // empty: the card's button starts nothing
        int nLabel = 0;        // 1 ladder, 2 five-against-one room, 3 offline arena
        // The description broken to the card's width, built with the list.
        std::vector<std::string> vLines;
        // The open-level line, built with the list.
        std::string strLevel;
    };
    // The scene ids of one activity (key and value both the id).
    typedef std::map<int, int> tagactivityscene;

    CExerciseBrowsePage();
    ~CExerciseBrowsePage() override;

    bool Create(const char* pszFile) override;
    // With bAskTeam while the main player is in a team: the leave-team
    // question first. Otherwise rebuilds the cards and pops up.
    void Open(bool bAskTeam);
    // Opened from outside the page (the page table, scripts) as its other
    // openers do: asking about the team first.
    void Open() override { Open(true); }
    void Close() override;
    void HandleInput() override;
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Rebuilds the card list; 0 when the activity-info table is not loaded.
    int ReadTableInfo();
    // Start the card at the index (the shared checks first); bReload re-reads
    // the card list before.
    void OffLineVs(int nIndex, bool bReload);
    void BaWangVs(int nIndex, bool bReload);
    void TianTi(int nIndex, bool bReload);
    void OnLineVs(int nIndex, bool bReload);
    // Starts the card at the index by its label, as its released button does;
    // an index past the list does nothing.
    void TouchVsByIndex(int nIndex, bool bReload);
    // 1 when the activity-info row of the activity lists the scene in its
    // "sceneid" cell (ids separated by ':'), else 0. The scene map is built
    // once, on the first call that finds the table; asked every frame.
    int IsMeInActivityScene(int nActivityID, int nSceneID);
    // Appends the language text broken to the width of card template 2004.
    void TextExParsing(int nTextID, std::vector<std::string>& lines);
    // The enter button of the n-th card (from 1) at the current scroll.
    RECTF GetButtonRectF(unsigned int nCard);
    // Draws the cards in the list area's coordinates (inside its clip).
    void BasicDraw();

    std::vector<ACTIVITY> m_vActivities;
    std::map<int, tagactivityscene> m_mapActivityScene;
    // The scene map was built from a loaded table (it may be empty).
    bool m_bActivitySceneBuilt = false;
    float m_fColumnWidth = 0.0f;
    int m_nTouchID = -1;
    int m_nPressed = -1;
    // Scroll offset (to the left), drag and glide of the row.
    loginui::FlingScroll m_scroll;
    // The arrow the tracked touch went down on (a tap on a shown arrow turns
    // the row by a screen of three cards toward it): 0 left, 1 right, -1 none.
    int m_nArrowDown = -1;

private:
    // Card i's template rectangle moved right by i columns and left by the scroll.
    RECTF CardRect(unsigned int nTemplate, size_t i) const;
    bool Scrolls() const { return m_vActivities.size() > 3; }
    float MaxOffset() const;
    void StepScroll();
    void ShowArrow(unsigned int nID, bool bShow);
    // The shown arrow (0 left, 1 right) that holds the point, or -1.
    int ArrowAt(float x, float y);
    bool Glows(const ACTIVITY& card) const;
    void DrawCard(vx::ui::TypeFont* pFont, size_t i, float dx, float dy);

    vx::ui::Manager::tagSequecenAnim m_arrowAnim[2];
    uint16_t m_wButton[36] = {};  // a button style has 36 pieces
    vx::ui::Manager::tagSequecenAnim m_glowAnim[3];
    vx::ui::ParticleSystemQuad* m_pGlow[3] = {nullptr, nullptr, nullptr};
};

// The yes answer of the leave-team question: closes the team panels, leaves
// the team and opens the browser.
void OnYesLeaveTeamAndExerciseBrowsePage(void* p);
