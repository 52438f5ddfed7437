#pragma once
// The shared modal question box (page-table slot 10). Callers open it with a
// text (or four language lines), up to three answer buttons and plain function
// callbacks, then set parameter blocks, a parent page, a close callback or a
// countdown. Input only sets an answer flag; the next Render closes the box
// and then calls the answer's callback with its parameter area, so a callback
// may open the box again. Opening while a scene loads does nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class Button;
class TextEx;
}  // namespace ui
}  // namespace vx

enum E_MSGBOXTYPE : int {  // a fixed type: a script may name any kind
    EMSG_OK = 0,
    EMSG_YESNO = 1,
    EMSG_MSGBOXTYPE_NUM = 2,
    EMSG_YESNOLOOK = 3,
    EMSG_YESNOGIFT = 4,
};

typedef void (*MSGBOXCALLBACK)(void* pParam);

class CMsgBoxPage : public vx::ui::Dialog {
public:
    static constexpr int kParamSize = 1024;
    static constexpr int kParamWiped = 256;
    static constexpr int kCountdownTextSize = 32;

    // One entry of the exercise-result queue.
    struct tagExerciseTip {
        int32_t nKind;
        int32_t nValue1;
        int32_t nValue2;
    };

    CMsgBoxPage();

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Text form: kind 0 the OK button (idA), kinds 1 and 4 yes (idA) and no (idB).
    void Open(const char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo, unsigned int idA,
              unsigned int idB, unsigned int nTitleID, bool bDisableA, bool bDisableB);
    // Writable-text form: in kind 1 the no button follows bDisableA.
    void Open(char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo, unsigned int idA,
              unsigned int idB, unsigned int nTitleID, bool bDisableA, bool bDisableB);
    // Id form: four language lines (line4 0 = none); lines 3 and 4 act as links.
    void Open(unsigned int nLine1, unsigned int nLine2, unsigned int nLine3, unsigned int nLine4, E_MSGBOXTYPE eType,
              MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo, unsigned int idYes, unsigned int idNo, unsigned int nTitleID,
              bool bDisableYes, bool bDisableNo);
    using vx::ui::Dialog::Open;
    // Yes, middle (the OK button) and no; only kind 3 shows all three.
    void OpenYNL(const char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnMiddle,
                 MSGBOXCALLBACK pfnNo, unsigned int idA, unsigned int idB, unsigned int idC, unsigned int nTitleID,
                 bool bDisableA, bool bDisableB, bool bDisableC);

    // Copy 0 <= nLength < 1,024 bytes into the yes (no) area; anything else is refused.
    void SetParamYes(const void* pData, int nLength);
    void SetParamNo(const void* pData, int nLength);
    void SetCloseEvent(MSGBOXCALLBACK pfnClose) { m_pfnClose = pfnClose; }
    void SetParentDlg(vx::ui::Dialog* pParent) { m_pParent = pParent; }
    // Starts a countdown that closes the box (notice 40040, no callback); ignored
    // below 1 ms or while one runs. The text is cut to 31 bytes at a character boundary.
    void SetLastTime(int nMillis, int nFormatID, const char* pszText);
    // Shows the queued exercise results in an OK box and empties the queue.
    void ShowExerciseTips();
    // The link action of the id form's lines 3 and 4.
    void OpenPage(int nLink);

    bool IsCountingDown() const { return m_bCountdown; }
    float GetScrollOffset() const { return m_fScrollOffset; }
    int GetContentHeight() const { return m_nContentHeight; }
    E_MSGBOXTYPE GetType() const { return m_eType; }

    // Cleared by every open and by Close; set and read by the mercenary portraits.
    bool m_bRevive = false;
    std::vector<tagExerciseTip> m_vExerciseTip;
    // The message text last shown (empty in the id form).
    std::string m_strText;
    MSGBOXCALLBACK m_pfnOk = nullptr;
    MSGBOXCALLBACK m_pfnYes = nullptr;
    MSGBOXCALLBACK m_pfnNo = nullptr;
    MSGBOXCALLBACK m_pfnClose = nullptr;

private:
    // Steps 1-4 of every open; false while a scene loads.
    bool BeginOpen(unsigned int nTitleID);
    // Steps 6-10 of every open.
    void EndOpen();
    void ShowButton(vx::ui::Button* pButton, unsigned int nTextID, bool bDisable);
    void ShowText(const char* pszText);
    // Which answer buttons (OK, yes, no) an open shows, and the callbacks it stores.
    struct tagAnswerButton {
        bool bShow = false;
        unsigned int nTextID = 0;
        bool bDisable = false;
    };
    struct tagAnswerPlan {
        MSGBOXCALLBACK pfnOk;
        MSGBOXCALLBACK pfnYes;
        MSGBOXCALLBACK pfnNo;
        bool bShowText;
        tagAnswerButton button[3];
    };
    void OpenAnswers(const char* pszText, E_MSGBOXTYPE eType, const tagAnswerPlan& plan, unsigned int nTitleID);
    void OpenText(const char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo,
                  unsigned int idA, unsigned int idB, unsigned int nTitleID, bool bDisableA, bool bDisableNoKind1,
                  bool bDisableNoKind4);
    void StopCountdown();
    void RenderCountdown();
    void Dispatch();
    float VisibleHeight() const;

    vx::ui::Button* m_pOk = nullptr;
    vx::ui::Button* m_pYes = nullptr;
    vx::ui::Button* m_pNo = nullptr;
    vx::ui::TextEx* m_pText = nullptr;
    vx::ui::TextEx* m_pLine[4] = {nullptr, nullptr, nullptr, nullptr};
    vx::ui::Window* m_pTextArea = nullptr;
    vx::ui::Window* m_pFrameArea = nullptr;
    int32_t m_nLink3 = -1;
    int32_t m_nLink4 = -1;
    vx::ui::Dialog* m_pParent = nullptr;
    vx::ui::Button* m_pClose = nullptr;
    E_MSGBOXTYPE m_eType = EMSG_OK;
    vx::ui::Window* m_pTitle = nullptr;
    std::string m_strTitle;
    int32_t m_nContentHeight = 0;
    int m_nDragFinger = -1;
    bool m_bDragging = false;
    float m_fLastX = 0.0f, m_fLastY = 0.0f;
    float m_fLastMove = 0.0f;
    float m_fScrollOffset = 0.0f;
    float m_fStartX = 0.0f, m_fStartY = 0.0f;
    int m_nTrackedFinger = -1;
    bool m_bCountdown = false;
    int32_t m_nCountdownLength = -1;
    int64_t m_nCountdownStart = -1;
    int32_t m_nCountdownFormat = 0;
    char m_szCountdownText[kCountdownTextSize] = {};
    unsigned char m_byYes[kParamSize] = {};
    unsigned char m_byNo[kParamSize] = {};
    unsigned char m_byClose[kParamSize] = {};
    bool m_bIDForm = false;
    bool m_bCloseFlag = false;
    bool m_bOkFlag = false;
    bool m_bYesFlag = false;
    bool m_bNoFlag = false;
    uint16_t m_wFrame[9] = {};
};
