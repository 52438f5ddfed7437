#pragma once
// The notice band (page-table slot 79): every text notice of the game lands
// here and is shown one at a time (zoom in, hold, fade) in light yellow, the
// next waiting behind it; and the floating gold numbers of picked-up gold.
// The frame draws the band every frame (DrawPrompt) and empties it while a
// scene loads. Allocates only when a notice or gold number is queued.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "km/km.h"
#include "vxUI/vxDialog.h"

class CPromptPage : public vx::ui::Dialog {
public:
    static constexpr uint32_t kRunColor = 0xfffd39;

    // One queued notice.
    struct PROMPT1 {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
        std::string strText;
        std::vector<uint32_t> vColor;
        std::vector<std::string> vRun;
        uint32_t dwAlpha = 255;
        float fScale = 1.8f;
        int32_t nHoldTime = 0;
    };
    // One rising gold number; amount -1 until it is known.
    struct PICKUPGOLD {
        std::string strLabel;
        int32_t nAmount = -1;
        kmVec3 vPos{0.0f, 0.0f, 0.0f};
        int32_t nAlpha = 255;
    };

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Open() override;
    void Close() override;

    // Queues one notice and opens the page. Nothing for an empty text, in
    // scene 998, or for the text of the last queued notice.
    void Addprompt(std::string strText);
    // Draws and animates the head notice; every frame.
    void DrawPrompt();
    // Empties both lists when either holds an entry.
    void Addpromptclear();
    void Addgoldprompt(const char* pszText, kmVec3 vPos, int nAmount);
    // Gold numbers still without an amount take it; opens the page.
    void Setgoldnum(int nAmount);

    // "#" and the value's lowest nWidth hexadecimal digits, lower case, zero padded.
    static std::string ChangeUintColor2Str(unsigned int dwColor, int nWidth);

    std::deque<PROMPT1> m_listPrompt;
    std::vector<PICKUPGOLD> m_listGold;
    // 0 zoom, 1 hold, 3 fade.
    int m_nPhase = 0;

private:
    vx::ui::Window* m_pBand = nullptr;
};
