#pragma once
// The animated fight countdown (page-table slot 73): a fading-in backdrop and
// a shrinking number (or caption) that counts down one per second of game
// time. When the count runs out the page closes and, when asked, opens the
// won-fight result.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

class CDaojishiPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override;
    void HandleInput() override {}
    void Render() override;
    // Number mode: a five-second count formatted with the language text.
    void Open(int nFormatID);
    // Caption mode; nothing while the same caption is on show.
    void Open(const char* pszCaption, int nSeconds);
    using vx::ui::Dialog::Open;
    void Close() override;

    int32_t m_nAlpha = 0;
    int64_t m_nLastStep = 0;
    int32_t m_nInset = 0;
    vx::ui::Window* m_pArea = nullptr;
    int32_t m_nCount = 0;
    float m_fTextScale = 3.0f;
    int32_t m_nTextDrop = 100;
    int32_t m_nFormatID = 0;
    bool m_bResultAtEnd = true;
    int32_t m_nMode = 0;
    std::string m_strCaption;
    // The text drawn last frame (tests and the pixel checks read it).
    char m_szShown[64] = {};

private:
    void Begin(int nSound, int nCount);
};

// The script functions of the countdown.
void OpenDaoshuOver(int nSeconds, int nFormatID, bool bWithResult);
void OpenDaoshu(const char* pszCaption, int nSeconds, bool bWithResult);
void CloseDaoshu(bool bWithResult = false);
// 0 opens the won-fight result (the scene result page), 1 the fail page unless shown.
void OpenFightResultPage(int nResult);
