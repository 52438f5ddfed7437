// The input script's parser refuses every malformed step, with a reason.

#include <gtest/gtest.h>

#include <string>

#include "InputScript.h"

namespace {

// Feeds short script texts to InputScript::Parse and checks the verdict without running a single
// step. Malformed texts must return false and fill the reason string, and well-formed ones must
// return true. The last test goes one step past parsing and asks ReadsNextFrame about the step the
// script stands at. A fresh InputScript is made for every text, so no case sees steps or errors
// left by another.
TEST(InputScriptParse, BadStepsAreRefusedWithAReason)
{
    // Each entry is a whole script with one thing wrong: a missing argument, one too many, a
    // number out of range, a bad name or an unknown word. Where wait-page-or-loop is followed by a
    // loop line, the loop is there so that the zero, the letter or the extra argument is what gets
    // refused. "loop 1" placed before the wait does not serve, since the wait skips forward to its
    // loop. Names have a length limit too: 64 letters are too many for a screenshot, 32 for a
    // wait-msg function.
    const std::string cases[] = {"jump 3\n", "tap 10\n", "tap 207 1\n", "wait-page 0\n", "frames 0\n",
                                 "wait-state x\n", "type\n", "frames 2 3\n", "confirm-update 0\n",
                                 "confirm-update 3 4\n", "tap 10 1 2\n", "pick 10 1\n", "pick 10 1 x\n",
                                 "pick 10 1 2 3\n", "tap scriptdraw 1\n", "wait-page ../a.xml\n", "tap .xml 1\n",
                                 "press 1\n", "press 0 at 1 2\n", "press 10 at 1 2\n", "press 1 at 1\n",
                                 "press 1 at x 2\n", "press 1 129 1000 5\n", "press 1 at 1 2 3\n", "move 1 2\n",
                                 "move 1 2 3 4\n", "release\n", "release 1 2\n", "tap-object\n", "tap-object x\n",
                                 "tap-object 1 2\n", "screenshot\n", "screenshot ../a\n", "screenshot a b\n",
                                 "screenshot a.png\n", "screenshot " + std::string(64, 'a') + "\n",
                                 "tap-at 180 1\n", "tap-at 180 1 2 3\n", "tap-at 180 x 2\n", "call\n",
                                 "call a/b\n", "call f 1 2 3 4 5\n", "call f x\n", "call f 1.5\n",
                                 "open\n", "open 207\n", "open 64 1\n", "open 60 goods\n",
                                 "open 60 goods a/b\n", "open 60 item u-1\n", "open 60 goods u-1 2\n",
                                 "wait-msg\n", "wait-msg 1\n",
                                 "wait-msg 256 1\n", "wait-msg 1 -1\n", "wait-msg 1 247/x\n", "wait-msg 1 247/\n",
                                 "wait-msg 1 26/5\n", "wait-msg 1 4/On-Result\n", "wait-msg 1 4/\n",
                                 "wait-msg 1 4/" + std::string(32, 'a') + "\n", "wait-msg 1 2 0\n",
                                 "wait-msg 1 2 3 4\n", "mark 1\n", "loop\n", "loop 0\n", "loop 1 2\n",
                                 "loop x\n", "answer-reconnect 1\n", "wait-page-or-loop 18\n",
                                 "wait-page-or-loop 18 x\nloop 1\n", "wait-page-or-loop 18 3 0\nloop 1\n",
                                 "wait-page-or-loop 18 3 9 1\nloop 1\n", "loop 1\nwait-page-or-loop 18 3\n",
                                 "check 39 20\n", "check 39 over\n", "check 39 over 207\n",
                                 "check 39 under 20\n", "check 39 over 20 1\n", "check 39 over x\n",
                                 "wait-control 169\n", "wait-control 169 x\n", "wait-control 169 4000 0\n",
                                 "wait-control 169 4000 9 1\n", "way-out 2001\n",
                                 "way-out 2001 won 1\n", "way-out 2001 ../won\n", "way-out 2001 won page=\n",
                                 "way-out 2001 won page=207\n", "way-out 2001 won msg=1\n",
                                 "way-out 2001 won msg=1/247/x\n", "way-out 2001 won msg=1/121@6\n",
                                 "way-out 2001 won msg=1/121@6:x\n", "way-out 2001 won msg=1/121@6=\n",
                                 "way-out 2001 won msg=1/26/On-Result\n", "way-out 2001 won state=dead\n",
                                 "way-out 2001 won within=0\n", "way-out 0 won\n", "way-out ** won\n",
                                 "way-back\n",
                                 "way-back home\n", "way-back town 0\n", "way-back town 9 1\n"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        InputScript script;
        std::string strError;
        EXPECT_FALSE(script.Parse(text.data(), text.size(), strError));
        // A refusal without a reason fails as well, since the script's writer would have nothing
        // to go by.
        EXPECT_FALSE(strError.empty());
    }
}

TEST(InputScriptParse, LoopsAndTheReconnectionAnswerAreSteps)
{
    // The accepted counterparts of refused forms above: "way-out *" passes where "way-out **" does
    // not, and "@10:-7001" has the value that "@6" lacks, a negative one at that. way-out and
    // way-back may also stand without the town or outcome form, and one way-out may carry several
    // conditions at once.
    const std::string text =
        "wait-state 3\nmark\nframes 2\nwait-page-or-loop 18 3 9000\nloop 60\nanswer-reconnect\nloop 1\n"
        "way-out 2001 won\nway-back town 600\nway-out\nway-back 85\n"
        "way-out 2008 won page=10 msg=1/4/OnEscortOver@46=199121 no-msg=1/121@10:-7001 state=won no-page=70 "
        "no-state=fallen within=1800\nway-out * lost msg=1/247/255@10:-1 state=timed-out\n";
    InputScript script;
    std::string strError;
    EXPECT_TRUE(script.Parse(text.data(), text.size(), strError)) << strError;
}

// A sketching run draws whole the frame the next step reads: a screenshot's,
// a page check's, and the last step's (the run's last frame).
TEST(InputScriptParse, TheFrameBeforeAScreenshotACheckOrTheLastStepIsRead)
{
    // Step is never called, so the answer is about the first step of each text. "frames 1" alone
    // is first and last at once and reads its frame; with "frames 2" after it, it is no longer
    // last. "mark" before a screenshot gives false, because the screenshot is not yet the next
    // step.
    const struct {
        const char* text;
        bool reads;
    } cases[] = {
        {"screenshot a\nframes 1\n", true},
        {"check 26\nframes 1\n", true},
        {"check 39 over 20\nframes 1\n", true},
        {"frames 1\n", true},
        {"frames 1\nframes 2\n", false},
        {"mark\nscreenshot a\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::string strError;
        // Asserted, because the answer below means nothing for a script that did not parse.
        ASSERT_TRUE(script.Parse(c.text, std::string(c.text).size(), strError)) << strError;
        EXPECT_EQ(script.ReadsNextFrame(), c.reads);
    }
}

}  // namespace
