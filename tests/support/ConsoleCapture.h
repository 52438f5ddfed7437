#pragma once
// Runs a piece of code with the engine console on and returns what it printed.

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "vxConsole.h"

// A failure recorded while standard output was captured printed its message into
// the capture: it is printed again once the capture ends, so that it is seen.
inline void ReprintFailuresSince(int nFirstPart)
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return;
    const testing::TestResult* result = info->result();
    for (int i = nFirstPart; i < result->total_part_count(); ++i) {
        const testing::TestPartResult& part = result->GetTestPartResult(i);
        if (!part.failed()) continue;
        std::cout << (part.file_name() ? part.file_name() : "unknown file") << ":" << part.line_number()
                  << ": Failure (while the console was captured)\n"
                  << part.message() << std::endl;
    }
}

template <class F>
std::string CaptureConsole(F f)
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const int nFirstPart = info ? info->result()->total_part_count() : 0;
    vx::console::EnableConsole(true);
    testing::internal::CaptureStdout();
    f();
    std::string out = testing::internal::GetCapturedStdout();
    vx::console::EnableConsole(false);
    ReprintFailuresSince(nFirstPart);
    return out;
}
