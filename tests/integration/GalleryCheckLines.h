#pragma once
// The page gallery's readability check (GalleryCheck.h) run on one page as
// the gallery runs it, for tests that read its printed lines.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GalleryCheck.h"

// The check's printed lines ("gallery SLOT ..." and a "finding SLOT ID what"
// line per fault) for the page in the slot, over the frames it asks for, each
// drawn by nextFrame; the picture goes to strShot. pUnder and bInPlace as in
// GalleryCheck::Start.
inline std::string GalleryCheckLines(vx::ui::Dialog* pPage, int nSlot, const std::string& strShot,
                                     const std::function<void()>& nextFrame, vx::ui::Dialog* pUnder = nullptr,
                                     bool bInPlace = false)
{
    GalleryCheck check;
    testing::internal::CaptureStdout();
    check.Start(pPage, nSlot, strShot, pUnder, bInPlace);
    for (int i = 0; i < 10 && check.IsBusy(); ++i) {
        nextFrame();
        EXPECT_TRUE(check.AfterFrame());
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(check.IsBusy()) << "the check ran to its end";
    return out;
}
