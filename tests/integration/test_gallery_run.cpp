// The page gallery's checks over every built page: veilclient headless at
// 960 x 640 plays scripts/gallery.input against devserver's gallery world
// (scripts/gallery.world). Each page's checks print "finding SLOT ID what";
// the client's log must hold no missing-resource line (scripts/gallery.missing).
// A finding (or log line, as "log - LINE") not listed in
// tests/fixtures/gallery.known (numbers aside) fails the test: the list holds
// the findings whose mends are still to come, and only shrinks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// "SLOT ID what" with every colour "#rrggbb" in "what" as "#C" and every run
// of digits as one "N": timers, counts and the shade behind a text may differ
// from run to run, the fault does not.
std::string Normalised(const std::string& finding)
{
    size_t start = finding.find(' ');
    start = start == std::string::npos ? finding.size() : finding.find(' ', start + 1);
    std::string out = finding.substr(0, start);
    bool bDigits = false;
    for (size_t i = start; i < finding.size(); ++i) {
        if (finding[i] == '#' && i + 6 < finding.size() + 1 &&
            finding.find_first_not_of("0123456789abcdef", i + 1) >= i + 7) {
            out += "#C";
            i += 6;
            bDigits = false;
            continue;
        }
        const bool bDigit = finding[i] >= '0' && finding[i] <= '9';
        if (!bDigit) {
            out += finding[i];
        } else if (!bDigits) {
            out += 'N';
        }
        bDigits = bDigit;
    }
    return out;
}

// The lines of a file of the source tree without blank lines and '#' comments.
std::vector<std::string> SourceLines(const std::string& relative)
{
    std::ifstream in(std::string(VEIL_SOURCE_DIR) + "/" + relative);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(integration_gallery, every_built_page_passes_the_readability_checks)
{
    DevServerProcess server(SourceLines("scripts/gallery.world"));
    ASSERT_TRUE(server.ok());
    TempDir dir("gallery");
    const std::string script = std::string(VEIL_SOURCE_DIR) + "/scripts/gallery.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Every built page, a few frames each, in one client run: minutes of a
    // sanitized client on a busy machine, bounded below the suite's own limit
    // (1200 s).
    const RunResult run =
        runClient(devRunArgs(server.httpPort(), script, dir.file("last.png"), 60000) + " 2>&1", std::string(), 900);
    ASSERT_EQ(run.exitCode, 0) << run.out;

    // Every check step of the script showed its page.
    size_t nChecks = 0;
    for (const std::string& line : SourceLines("scripts/gallery.input")) {
        nChecks += line.compare(0, 6, "check ") == 0 ? 1 : 0;
    }
    std::set<std::string> knownSet;
    for (const std::string& line : SourceLines("tests/fixtures/gallery.known")) {
        knownSet.insert(Normalised(line));
    }
    std::vector<std::regex> missing;
    for (const std::string& pattern : SourceLines("scripts/gallery.missing")) {
        missing.emplace_back(pattern);
    }

    size_t nPages = 0;
    std::string strNew;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 8, "gallery ") == 0) {
            ++nPages;
        } else if (line.compare(0, 8, "finding ") == 0) {
            if (!knownSet.count(Normalised(line.substr(8)))) {
                strNew += line + "\n";
            }
        } else {
            for (const std::regex& re : missing) {
                if (std::regex_search(line, re)) {
                    if (!knownSet.count(Normalised("log - " + line))) {
                        strNew += "log - " + line + "\n";
                    }
                    break;
                }
            }
        }
    }
    EXPECT_EQ(nPages, nChecks) << "pages checked";
    EXPECT_TRUE(strNew.empty()) << "findings:\n" << strNew;
}

}  // namespace
