#pragma once
// The treasure-hunt board (page-table slot 7, layout "xunbaomainpage.xml"):
// the overlay of the hunt scene. The die button asks the server for a run;
// its answer rolls the die, hands the walk to the scene's script and reports
// the arrival; the cell's outcome comes back as a dialog and one of the last
// three record lines. It also shows the hunt times and steps left, the
// cool-down with its gold button, the buy and leave buttons and the chest.
// Board states: 0 idle, 2 rolling, 3 waiting to walk, 4 walking. Drawing
// allocates only when an outcome adds a record.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CXunBaoMainPage : public vx::ui::Dialog {
public:
    ~CXunBaoMainPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // The run result: type 0 walks (steps and the three walk values), 1 and 2 refuse.
    void BeginSceneHunt(int nType, int nSteps, int w1, int w2, int w3);
    // A cell outcome; the sentence id is the server's and is used as a format.
    void HandleTips(int nTipsType, int nNumber, int nGoodsIndex, unsigned char bSuc, int nEventType, int nCoolTime,
                    int nSentenceID);
    // A server question: opens the dialog as a yes/no question.
    void HandleQueryAnswer(int nType, int nQuestion, int nExtra);
    // Appends a record line, dropping the oldest beyond three.
    void AddRecord(std::string strLine);
    // The server ended the cool-down for gold.
    void StopWaiting() { m_bCoolDown = false; }

    // Units of gold that end the running cool-down now.
    int CoolDownUnits() const { return m_nCoolRemain / 300000 + 1; }
    // Sends the run request (state 0 and a main player only); true when sent.
    bool RequestRun();

    int m_nState = 0;
    uint32_t m_dwStateTime = 0;
    int m_nDieValue = 6;
    int m_nWalk[3] = {};
    bool m_bRecordsShown = true;
    bool m_bLeavePressed = false;
    bool m_bChestPressed = false;
    bool m_bCoolDown = false;
    uint32_t m_dwCoolStart = 0;
    int m_nCoolRemain = 0;
    int m_nDouble = 0;
    int m_nChestLevel = 0;
    int m_nRoadCells = 0;
    bool m_bBuyOffered = false;
    bool m_bOutcome = false;
    std::deque<std::string> m_records;
    vx::ui::Manager::tagSequecenAnim m_dieAnim;

private:
    void StepRun();
    void StepCoolDown();
    void StepStepsLeft();
    void StartCoolDown(int nMillis);
    void DrawHuntTimes();
    void DrawRecords();
    void DrawIdleDie();
    void DrawDecorations();
    int SceneConfigID() const;
    int RoadLength() const;
    void ShowControl(unsigned int nID, bool bShow);
    // The outcome text: S as a format with the arguments, then the suffix.
    void Outcome(char* pOut, size_t nSize, int nSentenceID, bool bNumber, int nNumber, const char* pszGoods,
                 const char* pszSuffix);

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::ParticleSystemQuad* m_pBuff = nullptr;
    unsigned int m_hDigits = 0;
    unsigned int m_hCoolDown = 0;
    unsigned int m_hCaption = 0;
    // The records split into drawn lines, again only when a record is added.
    std::vector<std::string> m_vRecordLines;
    bool m_bRecordLinesDirty = false;
    // Idle die animation.
    uint32_t m_dwIdleNext = 0;
    int m_nIdleAlpha = 255;
    float m_fIdleGrowth = 0.0f;
    float m_fPointer = 0.0f;
    bool m_bIdleRunning = false;
};

// Message-box answers of the leave question.
void ConfirmEvent(void* pParam);
void CancleEvent(void* pParam);
