#pragma once
// A picture file drawn into a rectangle: the texture is made on the first draw
// and can be freed again (a page frees its pictures when it closes). Main
// thread only, inside a page's render step.

#include <cstdint>
#include <string>

#include "vxMath/vxMath.h"

class OpTexture {
public:
    OpTexture() = default;
    ~OpTexture() { Delete(); }
    OpTexture(const OpTexture&) = delete;
    OpTexture& operator=(const OpTexture&) = delete;

    // Another path frees the loaded texture; the same path changes nothing.
    void SetPath(const char* pszPath);
    void SetRect(int32_t x, int32_t y, int32_t nWidth, int32_t nHeight);
    // Loads the picture when none is loaded and the path is set; a failed load leaves 0.
    void Init();
    // Draws opaque white (grey in the grey shader); nothing without a picture.
    void Render(bool bGray);
    // Frees the texture; the path stays, so the next Render loads it again.
    void Delete();
    unsigned int GetTexture() const { return m_nTexture; }

private:
    unsigned int m_nTexture = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    std::string m_strPath;
};

namespace M_Utility {
// The non-negative number in the digit icons 50-59 of image set 5, at 1.5
// times their size, 0.9 of a scaled digit apart, centred on the rectangle's
// centre at its top; a negative number draws nothing. Ends the icon batch.
void DrawIconNumber(const RECTF& rc, int32_t nNumber, bool bGray);
}  // namespace M_Utility
