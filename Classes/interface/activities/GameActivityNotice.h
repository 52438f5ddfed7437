#pragma once
// The activity notice board (page-table slot 133, layout
// "gameactivitynoticepage.xml"): the server's activities listed on the left
// (icon, title, a "new" badge), the selected one's time span and contents on
// the right (text lines, goods rows, buttons that run an "activity_" function
// of the player's script). Both sides scroll by dragging, the contents with
// momentum. Open loads the list and asks the server; the board shows itself
// only when the server's notice arrives (RealOpen). Drawing does not allocate.

#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
}

class CGameActivityNotice : public vx::ui::Dialog {
public:
    struct tagIconInfo {
        int nImageSetID = 0;
        int nIconID = 0;
        int nNum = 0;
        bool bPressed = false;
        std::string strName;
        std::string strClientFunction;
        std::string strClientParam;
    };
    struct tagContentInfo {
        int nType = 0;  // 0 text line, 1 goods row, 2 button
        std::string strText;
        std::vector<tagIconInfo> vIcons;
    };
    struct tagActivityElement {
        RECTF rcEntry = {0, 0, 0, 0};
        RECTF rcIcon = {0, 0, 0, 0};
        RECTF rcTitle = {0, 0, 0, 0};
        std::string strTitle;
        int nImageSetID = 12;
        int nIconID = 20;
        int nActivityID = 0;
        bool bNew = false;
        std::string strStartDate;
        std::string strEndDate;
        int nOrder = 0;
        std::vector<tagContentInfo> vContents;
    };
    struct tagRectElem {
        int nType = 0;
        std::vector<std::string> vLines;
        std::vector<tagIconInfo> vIcons;
        float y = 0.0f;
    };

    ~CGameActivityNotice() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    // Loads the list and sends the activity and notice requests; does not show.
    void Open() override;
    void Close() override;

    // Rebuilds the list from the game manager's activity records; 0 without font 0.
    int loadfile();
    // Shows the board over a non-empty list, the first entry selected.
    void RealOpen();
    // Selects entry nIndex and lays out its content blocks; 0 past the list.
    int ClassifyRectElem(int nIndex);

    // The button's rectangle in page coordinates (block b, drawn at offset).
    RECTF ButtonRect(size_t nBlock);
    float BlockHeight(size_t nBlock) const;
    float ListPitch();
    int VisibleRows();

    std::vector<tagActivityElement> m_vActivity;
    std::vector<tagRectElem> m_vRectElem;
    int m_nSelected = 0;

    float m_fOffset = 0.0f;
    float m_fMaxOffset = 0.0f;
    // The running y after the last block (the last block's lower end).
    float m_fContentEnd = 0.0f;
    float m_fVelocity = 0.0f;
    int m_nMomentumFrames = 0;
    float m_fMomentumStep = 0.0f;
    POINTF m_ptLast = {0, 0};
    POINTF m_ptBegin = {0, 0};
    bool m_bDragging = false;
    int m_nTouchID = -1;

    float m_fListOffset = 0.0f;
    POINTF m_ptList = {0, 0};
    POINTF m_ptListPrev = {0, 0};
    bool m_bListDragged = false;

private:
    void RenderLeft();
    void DrawContents();
    void DrawHeader();
    void StepContentBar();
    // The first block drawn for the current offset.
    size_t FirstBlock() const;
    // Releases every button; runs the one under the point (page coordinates).
    void ReleaseButtons(float x, float y, bool bRun);
    void RunButton(const tagIconInfo& icon);

    vx::ui::Manager::tagSequecenAnim m_animNew;
    vx::ui::ColorAnim m_colorAnim;
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wStatic[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wScrollbar[9] = {};
    char m_szNum[16] = {};
};
