// veilclient headless at 960 x 640 plays tests/fixtures/social-mail.input
// against devserver's sample world with seven mails and three chat lines:
// the town chat strip shows the lines (the private one in its colour, with
// the unread badge), the mailbox opens through its script opener, asks for
// the list and for the tapped mail (both wrapped for the role), and its
// screenshot shows the rows' titles and the mail's text and goods.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

int MailNear(const Png& shot, int left, int bottom, int right, int top, Rgb colour, int tolerance = 40)
{
    return countPixels(shot, left, bottom, right, top, [&](const Rgb& c) { return colourDiff(c, colour) <= tolerance; });
}

TEST(integration_social, chat_strip_lines_and_the_mailbox)
{
    DevServerProcess server({"--world", "--mails", "7", "--chat-lines", "3", "--var", "mainbar_vicon_3=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("socialmail");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/social-mail.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("social-last.png")));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    for (const std::string& line : missingResourceLines(run.out, {"chatpage", "maillistpage", "beijing_"})) {
        ADD_FAILURE() << line;
    }

    EXPECT_EQ(server.grep("devserver: 3 chat lines sent").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: mail list of 7 mails").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: mail 207 opened").size(), 1u) << "the newest mail is the first row\n"
                                                                  << server.log();

    // chatpage.xml: lines in 324-714 x 4-96; names of the world lines in 0xd47c25, the private line in 0xce4c9e.
    const Png strip = readPng(dir.file("social-strip.png"));
    ASSERT_TRUE(strip.ok);
    EXPECT_GT(MailNear(strip, 324, 4, 714, 96, Rgb {0xd4, 0x7c, 0x25}), 60) << "the world senders";
    EXPECT_GT(MailNear(strip, 324, 4, 714, 96, Rgb {0xdb, 0xca, 0xb4}), 100) << "the world lines";
    EXPECT_GT(MailNear(strip, 324, 4, 714, 96, Rgb {0xce, 0x4c, 0x9e}), 100) << "the private line";
    // The unread badge (icon 107, 0xc83232) at 300-324 x 62-86.
    EXPECT_GT(MailNear(strip, 300, 62, 324, 86, Rgb {0xc8, 0x32, 0x32}), 100) << "the unread badge";

    const Png mail = readPng(dir.file("social-mail.png"));
    ASSERT_TRUE(mail.ok);
    // maillistpage.xml: six rows at 50-490 x 196-506 on light plates, black titles and dates on each.
    for (int r = 0; r < 6; ++r) {
        const int bottom = 456 - 52 * r;
        const int black = countPixels(mail, 60, bottom + 8, 480, bottom + 42,
                                      [](const Rgb& c) { return c.r < 70 && c.g < 70 && c.b < 70; });
        EXPECT_GT(black, 40) << "row " << r;
    }
    // The mail's text in the content box (540-874 x 250-460), black on the light panel.
    EXPECT_GT(countPixels(mail, 540, 250, 874, 460, [](const Rgb& c) { return c.r < 70 && c.g < 70 && c.b < 70; }), 100)
        << "the mail's text";
    // The five goods of the newest mail fill the three slots with their pictures (not the empty slot's 0x5c4630).
    for (int s = 0; s < 3; ++s) {
        const int left = 560 + 120 * s;
        EXPECT_LT(MailNear(mail, left + 10, 160, left + 70, 220, Rgb {0x5c, 0x46, 0x30}, 12), 60 * 60 / 2)
            << "slot " << s;
    }
}

}  // namespace
