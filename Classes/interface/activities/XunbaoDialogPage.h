#pragma once
// The treasure hunt's one dialog (page-table slot 124, layout
// "xunbaodialogpage.xml"): the board's outcome messages, the server's
// questions with their yes/no answers (sent back as sub-id 53) and the
// board's own questions (event codes -5 to -2: end the cool-down for gold,
// buy hunt times, out of hunt times). One question or message at a time; a
// later Open replaces the text and buttons of an open one.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CXunbaoDialogPage : public vx::ui::Dialog {
public:
    // 0 a yes/no question (1003, 1004), 1 a message with the confirm button (5000).
    using EventType = int;

    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;
    // While it tells the hunt times are spent or asks to buy some, a tap on the board's leave button
    // beside its panel closes it and goes on to the board.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // The text as a message or question; the event code is left as it was.
    void Open(EventType type, const std::string& strText);
    void Open(EventType type, const char* pszText) { Open(type, std::string(pszText ? pszText : "")); }
    // The same with the event code; -2 and -3 show their marks.
    void Open(EventType type, const std::string& strText, int nCode);
    // A server question: its language id, event code and further value.
    void Open(EventType type, int nQuestion, int nCode, int nExtra);
    using vx::ui::Dialog::Open;

    // Yes on the buy question: 5 times for 25 gold within the VIP limit.
    void BuyHuntTimes();

    EventType m_nEventType = 0;
    int m_nCode = -1;
    int m_nQuestion = 0;
    int m_nExtra = 0;
    int m_nCost = 0;
    int m_nBuyCount = -1;
    std::string m_strText;

private:
    void SetButtons(EventType type);
    void ShowControl(unsigned int nID, bool bShow);
    bool Shown(unsigned int nID);
    void Yes();
    void No();
    void SendAnswer(int nAnswer);

    vx::ui::Manager::tagSequecenAnim m_anim28;
    vx::ui::Manager::tagSequecenAnim m_anim35;
};

// Message-box answers of the gold question.
void XunBaoBuyGold(void* pParam);
void XunBaoCancelBuyGold(void* pParam);
