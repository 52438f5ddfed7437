#pragma once
// Runs a piece of code with the engine console on and returns what it printed.

#include <gtest/gtest.h>

#include <string>

#include "vxConsole.h"

template <class F>
std::string CaptureConsole(F f)
{
    vx::console::EnableConsole(true);
    testing::internal::CaptureStdout();
    f();
    std::string out = testing::internal::GetCapturedStdout();
    vx::console::EnableConsole(false);
    return out;
}
