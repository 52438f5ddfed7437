#pragma once
// The modal game prompt (page-table slot 29): an icon with two texts over a
// dimmed screen; a touch runs the prompt's guide function of the page script
// host. Pending prompts wait in two lists; the newest is shown first and equal
// prompts collapse into one showing. Prompts outside the main and fight loops
// are dropped. DoGamePromptGuide is the game's general way to run a guide.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CGamePromptPage : public vx::ui::Dialog {
public:
    static constexpr size_t kGuideNameSize = 128;

    struct tagprompt1 {
        int32_t nImageSetID = -1;
        int32_t nIconID = -1;
        int32_t nSecondTextID = -1;
        int32_t nFirstTextID = -1;
        std::string strGuide;
    };
    struct tagprompt2 {
        std::string strGoodsKey;
        int32_t nSecondTextID = -1;
        std::string strGuide;
    };
    // The prompt on show.
    struct PROMPT {
        int32_t nKind = 0;
        char cTextMode = '0';
        vx::ui::Window* pSecondText = nullptr;
        vx::ui::Window* pIconArea = nullptr;
        vx::ui::Window* pHint = nullptr;
        vx::ui::Window* pFirstText = nullptr;
        int32_t nImageSetID = -1;
        int32_t nIconID = -1;
        int32_t nFirstTextID = -1;
        int32_t nSecondTextID = -1;
        int32_t nFormatNum = -1;
        char szGuide[kGuideNameSize] = {};
    };

    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override {}
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    void AddPromptNow(int nImageSetID, int nIconID, int nSecondTextID, int nFirstTextID, const char* pszGuide);
    void AddPromptNow(const char* pszGoodsKey, int nSecondTextID, const char* pszGuide);
    // Shows the pending prompts in turn so that the newest stays shown; drops
    // them outside the main and fight loops.
    void CheckPromptIsEmpty();
    void AddPromptNow2(int nImageSetID, int nIconID, int nSecondTextID, int nFirstTextID, const char* pszGuide);
    void AddPromptNow2(const char* pszGoodsKey, int nSecondTextID, const char* pszGuide);
    void AddPromptNow2(const tagprompt1& prompt);
    // Removes the pending entries equal to the shown prompt.
    void DeleteSamePrompt();

    int DoGamePromptGuide(int nNumber, const char* pszName);
    int DoGamePromptGuide(const char* pszName, int a, int b);
    int DoGamePromptGuide(const char* pszName, const char* pszText);
    int DoGamePromptGuide(const char* pszName, int nNumber);

    bool HasPrompt() const { return m_bHasPrompt; }
    const PROMPT& GetPrompt() const { return m_prompt; }

    std::vector<tagprompt1> m_listPrompt1;
    std::vector<tagprompt2> m_listPrompt2;

private:
    void ClearPrompt();
    void BeginShow(int nKind, const char* pszGuide);

    PROMPT m_prompt;
    bool m_bHasPrompt = false;
    bool m_bTouchable = false;
    bool m_bTouchedNotTouchable = false;
    vx::ui::Window* m_pFrame = nullptr;
    vx::ui::Manager::tagSequecenAnim m_hintAnim;
    int64_t m_nPulseStart = -1;
};
