// A failure inside a console capture still shows its message in the test's output.

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

#include "ConsoleCapture.h"
#include "ToolRun.h"

namespace {

// Run only by the case below, in a process of its own.
TEST(ConsoleCaptureChild, DISABLED_fails_inside_a_capture)
{
    // The lambda adds its failure while the capture is still active, which is the situation the
    // parent test looks for in this process's output.
    const std::string out = CaptureConsole([] {
        std::cout << "captured line" << std::endl;
        ADD_FAILURE() << "marker of the captured failure";
    });
    // Position 0 means the capture starts with the printed line.
    EXPECT_EQ(out.find("captured line"), 0u);
}

// Starts this same binary again with a filter for the disabled case, so the deliberate failure
// counts against the child process and not this run.
TEST(ConsoleCapture, failure_message_inside_a_capture_is_printed)
{
    char self[PATH_MAX] = {};
    // readlink writes no terminator; the zero fill and the spare byte supply it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(n, 0);
    int status = 0;
    const std::string out = RunToolCommand(std::string("'") + self +
                                               "' --gtest_also_run_disabled_tests"
                                               " --gtest_filter=ConsoleCaptureChild.DISABLED_fails_inside_a_capture",
                                           &status);
    // A failed test makes the child exit non-zero.
    EXPECT_NE(status, 0) << out;
    const size_t at = out.find("marker of the captured failure");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_NE(out.find("while the console was captured"), std::string::npos) << out;
    EXPECT_EQ(out.find("captured line"), std::string::npos) << "the captured text stays captured\n" << out;
    EXPECT_EQ(out.find("marker of the captured failure", at + 1), std::string::npos) << "printed once\n" << out;
}

}  // namespace
