/*
 * Keeps a picture's path, rectangle and texture handle, where handle 0 means nothing is loaded,
 * and draws numbers from digit icons. Render calls Init while the handle is 0, so a failed load is
 * tried again at the next draw. A changed path goes through Delete first, so the handle kept
 * belongs to the current path.
 */
#include "utility/OpTexture.h"

#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

void OpTexture::SetPath(const char* pszPath)
{
    const char* p = pszPath ? pszPath : "";
    if (m_strPath == p) {
        return;
    }
    Delete();
    m_strPath = p;
}

void OpTexture::SetRect(int32_t x, int32_t y, int32_t nWidth, int32_t nHeight)
{
    m_nX = x;
    m_nY = y;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
}

void OpTexture::Init()
{
    if (!m_nTexture && !m_strPath.empty()) {
        m_nTexture = vx::graphics::CreateTexture(m_strPath.c_str(), false);
    }
}

void OpTexture::Render(bool bGray)
{
    if (!m_nTexture) {
        Init();
    }
    if (!m_nTexture) {
        return;
    }
    vx::graphics::BeginSelfAlphaBlendMode(1, 0);
    vx::graphics::RenderTexture(static_cast<float>(m_nX), static_cast<float>(m_nY), static_cast<float>(m_nWidth),
                                static_cast<float>(m_nHeight), 0xFFFFFFFFu, m_nTexture, false, false, bGray);
    vx::graphics::EndSelfAlphaBlendMode();
}

void OpTexture::Delete()
{
    if (m_nTexture) {
        vx::graphics::DeleteTexture(m_nTexture);
    }
    m_nTexture = 0;
}

void M_Utility::DrawIconNumber(const RECTF& rc, int32_t nNumber, bool bGray)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    float w = 0.0f;
    if (vx::ui::ImageSet* pSet = pUI->GetImageSet(5)) {
        RECTF rcIcon{0, 0, 0, 0};
        pSet->GetIconRect(50, &rcIcon);
        w = static_cast<float>(static_cast<int>(rcIcon.right - rcIcon.left));
    }
    pUI->DrawIconBegin(5, false);
    if (nNumber >= 0) {
        int nDigits = 1;
        for (int32_t n = nNumber; n > 9; n /= 10) {
            ++nDigits;
        }
        const float fTotal = w * static_cast<float>(nDigits);
        // Left edge of the last digit. With w 20, three digits and a rectangle from 0 to 200, a
        // step is 27 and x is 100 + 40.5 - 27 = 113.5; the next digits go to 86.5 and 59.5.
        float x = rc.left + (rc.right - rc.left) / 2.0f + fTotal * 1.5f * 0.9f / 2.0f - w * 1.5f * 0.9f;
        // Digits come off the low end, so drawing runs right to left; testing after the draw lets
        // 0 show one digit.
        for (int32_t n = nNumber;; n /= 10) {
            pUI->DrawIconGray(x, rc.top, 1.5f, 0xFFFFFFFFu, 50u + static_cast<unsigned int>(n % 10), bGray);
            if (n <= 9) {
                break;
            }
            x -= w * 0.9f * 1.5f;
        }
    }
    pUI->DrawIconEnd();
}
