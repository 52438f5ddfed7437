#pragma once
// The common result popup (page-table slot 1, layout "comresultpage.xml"):
// the end of an idle fight or of mining, filled straight from the server's
// message, with a row of rewards and an OK button.

#include <cstdint>
#include <deque>
#include <string>

#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class Button;
}
}  // namespace vx

class CComResultPage : public vx::ui::Dialog {
public:
    struct tagReward {
        int nImageSetID = 0;
        int nIconID = 0;
        uint32_t dwAmount = 0;
        int nQuality = 0;
    };

    bool Create(const char* pszFile) override;
    void Open() override;
    // Only hides the page; the rewards stay until the next SetResult.
    void Close() override { ShowWindow(false); }
    void HandleInput() override;
    void Render() override;

    // Fills the page from an idle-fight end (1/247 sub-id 277) or a mining
    // reward (1/138) of nLen received bytes; any other message, or one whose
    // entry count is below 0 or runs past its end, changes nothing.
    // Returns whether the page was filled.
    bool SetResult(const void* pMsg, int nLen);

    std::deque<tagReward> m_listReward;
    // The duration line of control 3001.
    std::string m_strDuration;

private:
    void SetHeader(int nTitleID, uint32_t dwSeconds);

    vx::ui::Button* m_pOk = nullptr;
    char m_szLine[64] = {};
};
