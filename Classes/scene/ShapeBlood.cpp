// Flying blood numbers: digit and label icons of image set 1 per slot.

#include "scene/Shape.h"
#include "vxTime.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

namespace {

// Gives 0 when the manager has no such set, so callers lay out with a zero width instead of
// dereferencing null.
float IconWidth(unsigned int nSet, unsigned int nIcon)
{
    vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(nSet);
    if (!pSet) {
        return 0.0f;
    }
    // Zeroed first, so an icon whose rectangle is not written measures 0 rather than garbage.
    RECTF rc{0, 0, 0, 0};
    pSet->GetIconRect(static_cast<unsigned short>(nIcon), &rc);
    return rc.right - rc.left;
}

int DigitCount(uint32_t v)
{
    // Starts at 1 so that the value 0 still takes one digit; 1234 goes 123, 12, 1 and ends at 4.
    int n = 1;
    while (v >= 10) {
        v /= 10;
        n++;
    }
    return n;
}

// Digits from the last one leftwards; returns the x of the first digit.
float DrawDigits(uint32_t v, float x, float y, float s, uint32_t c, unsigned int nBase, float fStep,
                 unsigned int nZero = 0)
{
    vx::ui::Manager* ui = vx::ui::Manager::GetInstance();
    float fx = x;
    // Draws before it tests, so a value of 0 still puts out one digit. For 305 at x 100 with a
    // step of 10: 5 at 100, 0 at 90, 3 at 80, and 80 is returned as the place to hang a label on.
    for (;;) {
        const unsigned int d = v % 10;
        // A non-zero nZero replaces the icon of digit 0. Kind 4 needs it: its digits 1 to 9 are
        // icons 121 to 129, but icon 120 is used as the label of kind 15, so zero comes from 170.
        ui->DrawIcon(fx, y, s, c, (d == 0 && nZero != 0) ? nZero : nBase + d);
        v /= 10;
        if (v == 0) {
            return fx;
        }
        fx -= fStep;
    }
}

}  // namespace

int CShape::GetImageIconWidth(int nValue, int nImageSet, int nIcon)
{
    if (nValue < 0) {
        return 0;
    }
    // The icon width is cut to a whole number before it is multiplied: 12.7 wide with three digits
    // gives 36, not 38.
    return static_cast<int>(IconWidth(static_cast<unsigned int>(nImageSet), static_cast<unsigned int>(nIcon))) *
           DigitCount(static_cast<uint32_t>(nValue));
}

void CShape::DisplayBloodText()
{
    CGameObject::DisplayBloodText();
    const uint32_t dwNow = vx::time::GetCurTime();
    vx::ui::Manager* ui = vx::ui::Manager::GetInstance();
    bool bBatch = false;
    for (tagBloodText& b : m_blood) {
        // The signed difference survives a wrap of the 32-bit clock and lets a start time lie in
        // the future: such a text waits until its time comes.
        if (b.bFree || static_cast<int32_t>(dwNow - b.dwStart) < 0) {
            continue;
        }
        // The start moves to the first frame that handles the text, so a late frame does not
        // swallow the opening phase.
        if (!b.bStarted) {
            b.bStarted = true;
            b.dwStart = dwNow;
        }
        const uint32_t t = dwNow - b.dwStart;
        // Tested before the kind check, so slots with a kind outside 1 to 17 are freed as well.
        // The phases below stop drawing earlier, after 959, 1119 or 1159 ms.
        if (t > 1200) {
            b.bFree = true;
            continue;
        }
        if (b.nKind < 1 || b.nKind > 17) {
            continue;
        }
        if (GetBloodFrameTime() == 0.0f) {
            // A first frame time of 0 counts as 33 ms, or numbers would never shrink or fade.
            const uint32_t dt = vx::time::GetTimeElapse();
            SetBloodFrameTime(dt == 0 ? 33.0f : static_cast<float>(dt));
        }
        const float f = GetBloodFrameTime();
        const int k = b.nKind;
        // Phases.
        const bool bA = k == 1 || k == 4 || k == 5 || k == 6 || k == 7 || k == 17;
        const bool bB = k >= 8 && k <= 11;
        bool bDraw = true;
        if (bA) {
            const float fDrift = (k == 1 || k == 4) ? 5.0f : 3.0f;
            if (t <= 149) {
                b.fScale = t <= 49 ? 4.0f : (t <= 99 ? 2.9f : 1.8f);
            } else if (t <= 559) {
                // Spreads a change of 0.3 over 480 ms in steps of one frame: at f = 33 that is
                // about 14.5 frames of 0.0206 each. The other scale and alpha steps work the same
                // way, and the clamps catch rounding and extra frames.
                b.fScale -= 0.3f / (480.0f / f);
                if (b.fScale < 1.5f) b.fScale = 1.5f;
            } else if (t <= 959) {
                b.fOffX += fDrift;
                b.fOffY += 5.0f;
                b.nAlpha -= static_cast<int>(255.0f / (400.0f / f));
                // Must not go below 0: the value is shifted into the top byte of the colour, where
                // -1 would come out fully opaque.
                if (b.nAlpha < 0) b.nAlpha = 0;
                b.fScale += 1.0f / (400.0f / f);
                if (b.fScale > 2.5f) b.fScale = 2.5f;
            } else {
                bDraw = false;
            }
        } else if (bB) {
            if (t <= 39) {
                b.fScale -= 0.3f / (40.0f / f);
                if (b.fScale < 1.2f) b.fScale = 1.2f;
            } else if (t <= 79) {
                b.fScale += 0.8f / (40.0f / f);
                if (b.fScale > 2.0f) b.fScale = 2.0f;
            } else if (t <= 359) {
                b.fScale -= 0.8f / (280.0f / f);
                if (b.fScale < 1.2f) b.fScale = 1.2f;
            } else if (t <= 1119) {
                b.fScale = 1.2f;
                b.fOffX += 2.0f;
                b.nAlpha -= static_cast<int>(255.0f / (760.0f / f));
                if (b.nAlpha < 0) b.nAlpha = 0;
            } else {
                bDraw = false;
            }
        } else {
            b.fOffY += 1.0f;
            // Until 359 ms just the offset above changes; scale and alpha keep their values.
            if (t <= 359) {
            } else if (t <= 759) {
                b.fScale -= 0.1f / (400.0f / f);
                if (b.fScale < 0.9f) b.fScale = 0.9f;
            } else if (t <= 1159) {
                b.fScale -= 0.1f / (400.0f / f);
                if (b.fScale < 0.8f) b.fScale = 0.8f;
                b.nAlpha -= static_cast<int>(255.0f / (400.0f / f));
                if (b.nAlpha < 0) b.nAlpha = 0;
            } else {
                bDraw = false;
            }
        }
        if (!bDraw) {
            continue;
        }
        // The batch opens with the first text that is really drawn, so a frame without any calls
        // neither DrawIconBegin nor DrawIconEnd.
        if (!bBatch) {
            ui->DrawIconBegin(1, false);
            bBatch = true;
        }
        // Numbers from 1000 up are drawn 1.2 times larger; at scale 1.5 they get 1.8.
        const float W = b.dwValue >= 1000 ? 1.2f : 1.0f;
        const float sw = b.fScale * W;
        const uint32_t c = (static_cast<uint32_t>(b.nAlpha) << 24) | 0x00FFFFFFu;
        const float x = b.fX + b.fOffX;
        const float y = b.fY + b.fOffY;
        auto w = [](unsigned int n) { return IconWidth(1, n); };
        auto nw = [&](unsigned int n) { return static_cast<float>(GetImageIconWidth(static_cast<int>(b.dwValue), 1, static_cast<int>(n))); };
        if (k == 1) {
            ui->DrawIcon(x + w(16) * sw * 0.5f, y - 10.0f, sw, c, 16);
        } else if (k == 4) {
            const float x0 = (nw(121) + w(15)) * sw * 0.4f;
            const float fx = DrawDigits(b.dwValue, x + x0, y, sw, c, 120, w(121) * sw * 0.8f, 170);
            const float lx = fx - w(42) * sw * 0.8f;
            ui->DrawIcon(lx, y, sw, c, 42);
            ui->DrawIcon(lx - w(15) * sw * 0.8f, y - 20.0f, sw, c, 15);
        } else if (k >= 5 && k <= 7) {
            // Digit bases are 50, 60 and 70, yet all three kinds are spaced by the width of icon
            // 60. With that width 10, scale 1.5 and value 123, the last digit sits at x + 18, the
            // step is 12 and the first digit lands at x - 6.
            const unsigned int base = static_cast<unsigned int>(k) * 10u;
            const float fx = DrawDigits(b.dwValue, x + nw(60) * sw * 0.4f, y, sw, c, base, w(60) * sw * 0.8f);
            const unsigned int label = k == 5 ? 49 : (k == 6 ? 44 : 43);
            ui->DrawIcon(fx - w(49) * sw * 0.8f, y, sw, c, label);
        } else if (k == 17) {
            const float x0 = nw(160) * sw * 0.4f + w(173) * sw * 0.5f;
            const float fx = DrawDigits(b.dwValue, x + x0, y, sw, c, 160, w(160) * sw * 0.8f);
            ui->DrawIcon(fx - w(173) * sw, y, sw, c, 173);
        } else if (bB) {
            // Kinds 8 to 11 use digit bases 80 to 110 and labels 45 to 48, all spaced by icons 80
            // and 45.
            const float x0 = nw(80) * sw * 0.8f + w(45) * sw;
            const float fx = DrawDigits(b.dwValue, x + x0, y, sw, c, static_cast<unsigned int>(k) * 10u, w(80) * sw * 0.8f);
            ui->DrawIcon(fx - w(45) * sw, y, sw, c, static_cast<unsigned int>(k) + 37u);
        } else {
            // Kind 2 keeps both defaults, and kinds 3 and 13 change just the label.
            unsigned int base = 150, label = 171;
            switch (k) {
            case 3: label = 172; break;
            case 12: base = 140; label = 34; break;
            case 13: label = 35; break;
            case 14: base = 130; label = 33; break;
            case 15: base = 130; label = 120; break;
            case 16: base = 160; label = 18; break;
            default: break;
            }
            // The same label width goes into the right shift of the digits and into the label's
            // distance from the first digit, so the two must change together.
            const float wL = (k == 15 || k == 16) ? w(120) : w(33);
            const float x0 = nw(80) * sw * 0.4f + wL * sw * 0.5f;
            const float fx = DrawDigits(b.dwValue, x + x0, y, sw, c, base, w(130) * sw * 0.8f);
            ui->DrawIcon(fx - wL * sw, y, sw, c, label);
        }
    }
    if (bBatch) {
        ui->DrawIconEnd();
    }
}
