#pragma once
// The guide girl of the new-player guide (page-table slot 113): a caption
// that fades in over a second; a touch during the fade ends it at once.

#include <cstdint>
#include <string>

#include "vxTime.h"
#include "vxUI/vxDialog.h"

class CGodGirlGuidePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void NewGuide_Render() {}
    // Shows the girl with the caption; its fade starts now.
    void Open(const char* pszText)
    {
        m_strCaption = pszText ? pszText : "";
        m_dwFadeEnd = vx::time::GetCurTime() + kFadeMillis;
        ShowWindow(true);
    }
    // Clears the caption and the picture.
    void ReLoad()
    {
        m_strCaption.clear();
        m_dwFadeEnd = 0;
    }
    bool IsCaptionFading() const
    {
        return !m_strCaption.empty() && static_cast<int32_t>(m_dwFadeEnd - vx::time::GetCurTime()) > 0;
    }
    void EndCaptionFade() { m_dwFadeEnd = vx::time::GetCurTime(); }
    const std::string& GetCaption() const { return m_strCaption; }
    void SetTouchState(bool bState) { m_bTouchState = bState; }
    bool m_bTouchState = false;

private:
    static const uint32_t kFadeMillis = 1000;
    std::string m_strCaption;
    uint32_t m_dwFadeEnd = 0;
};
