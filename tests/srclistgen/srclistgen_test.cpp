// Runs the built srclistgen in fresh temporary trees and checks the whole makefile.txt.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "VeilPaths.h"

namespace fs = std::filesystem;

namespace {

// ExpectedMakefile starts from this line, so a tree with no matching source still has to produce
// it and nothing more.
const char kHeader[] = "LOCAL_SRC_FILES := hellocpp/main.cpp \\\n";

// One entry of a test tree: a path ending in "/" is a folder, `link` makes a symbolic link,
// anything else an empty file; `mode` (when not 0) is applied after the whole tree exists.
struct Entry {
    // Not explicit, so the tables can spell an entry as {"a.cpp"} or {"ro/", "", 0555} and leave
    // out the parts that do not apply.
    Entry(std::string p, std::string l = "", mode_t m = 0) : path(std::move(p)), link(std::move(l)), mode(m) {}
    std::string path;
    std::string link;
    mode_t mode;
};

// Owns one fresh folder for the length of a test. When the folder could not be made, root() is
// empty, which each test checks before it builds anything.
class TempTree {
public:
    TempTree()
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable string; root_ takes the
        // name only after the folder exists.
        std::string pattern = (fs::temp_directory_path() / "srclistgen.XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            root_ = pattern;
    }
    ~TempTree()
    {
        if (root_.empty())
            return;
        // Give folders their write bit back so everything below them can be removed.
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        // A folder is visited before increment() descends into it, so the bits added in the body
        // are in place when its content is opened. The error_code overloads report failures
        // without throwing out of the destructor.
        for (auto it = fs::recursive_directory_iterator(root_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // is_directory follows links and so does permissions: without the second test, a link
            // such as "up" to ".." would change a folder outside the tree.
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }

    void Build(const std::vector<Entry>& entries) const
    {
        // Entries are made in the order given, and opening a file creates no parent, so a folder
        // has to be listed before the files in it.
        for (const Entry& e : entries) {
            const fs::path p = root_ / e.path;
            if (!e.link.empty())
                fs::create_symlink(e.link, p);
            else if (!e.path.empty() && e.path.back() == '/')
                fs::create_directories(p);
            else
                std::ofstream(p) << "";
        }
        // Backwards, so that what lies in a folder gets its mode before the folder does. A folder
        // of mode 0555 is also complete by now: "ro/x.cpp" could not be created in it afterwards.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->mode != 0) {
                ASSERT_EQ(chmod((root_ / it->path).c_str(), it->mode), 0) << it->path;
            }
        }
    }

private:
    fs::path root_;
};

enum class Input { DevNull, Closed, PipeWithCharacter };

// GoogleTest finds this by the argument's type and uses it to name the parameter in its messages.
void PrintTo(Input input, std::ostream* os)
{
    *os << (input == Input::DevNull ? "/dev/null" : input == Input::Closed ? "closed" : "pipe with one character");
}

// The defaults describe a run that never got going: if a pipe cannot be made, RunTool returns them
// unchanged, with status -1 and timedOut false.
struct RunResult {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    bool timedOut = false;
    std::string out;
    std::string err;
};

// Runs the program with `dir` as its current folder and collects its output streams.
RunResult RunTool(const fs::path& dir, Input input)
{
    RunResult result;
    // inPipe is opened for one kind of input only; the -1 tells the cleanup at the end that there
    // is nothing to close.
    int outPipe[2], errPipe[2], inPipe[2] = {-1, -1};
    // O_CLOEXEC drops the child's original pipe ends at execv, while the copies dup2 puts on 0, 1
    // and 2 do not carry the flag and stay open.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        return result;
    if (input == Input::PipeWithCharacter && pipe2(inPipe, O_CLOEXEC) != 0)
        return result;
    // Both strings are ready before the fork, so the child makes nothing but system calls until
    // execv.
    const std::string dirText = dir.string();
    const char* exe = SRCLISTGEN_EXE.c_str();

    const pid_t pid = fork();
    if (pid == 0) {
        // A failed setup step shows up as status 126 and a failed execv as 127. _exit leaves
        // without flushing the stdio buffers copied from the test process, which would print their
        // text twice.
        if (chdir(dirText.c_str()) != 0)
            _exit(126);
        switch (input) {
        case Input::DevNull: {
            const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (null < 0 || dup2(null, 0) < 0)
                _exit(126);
            break;
        }
        case Input::Closed:
            close(0);
            break;
        case Input::PipeWithCharacter:
            if (dup2(inPipe[0], 0) < 0)
                _exit(126);
            break;
        }
        if (dup2(outPipe[1], 1) < 0 || dup2(errPipe[1], 2) < 0)
            _exit(126);
        char* const argv[] = {const_cast<char*>(exe), nullptr};
        execv(exe, argv);
        _exit(127);
    }
    // The parent has to give up its write ends, or read would never report end of file and the
    // loop below would run to its time limit.
    close(outPipe[1]);
    close(errPipe[1]);
    if (input == Input::PipeWithCharacter) {
        close(inPipe[0]);
        // One character and the pipe left open: the program must not wait for more.
        EXPECT_EQ(write(inPipe[1], "x", 1), 1);
    }

    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    // Streams not yet at end of file; the loop normally ends when both have been closed by the
    // program, usually by its exit.
    int open = 2;
    while (open > 0) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        // The nanosecond part may be negative and still adds up: from 10.9 s to 12.1 s gives 2000
        // - 800 = 1200 ms.
        const long elapsedMs = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        // One limit of 60 s covers the whole run, so output that keeps trickling in does not
        // extend it.
        const long leftMs = 60000 - elapsedMs;
        if (leftMs <= 0) {
            result.timedOut = true;
            break;
        }
        if (poll(fds, 2, static_cast<int>(leftMs)) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not just POLLIN: a closed pipe without data may report only a
            // hang-up, and read must still see its end. Serving both streams here keeps a full
            // pipe from blocking the program.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // poll ignores entries with a negative descriptor, so a finished stream stays in
                // the array without waking it.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // Has to come before waitpid, which would otherwise wait for as long as the hung program
    // lives.
    if (result.timedOut)
        kill(pid, SIGKILL);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    for (const pollfd& p : fds) {
        if (p.fd >= 0)
            close(p.fd);
    }
    // Held open until the program is gone, so that during its run it never saw an end of file
    // after the one character.
    if (inPipe[1] >= 0)
        close(inPipe[1]);
    if (WIFEXITED(wstatus) && !result.timedOut)
        result.status = WEXITSTATUS(wstatus);
    return result;
}

// A file that cannot be opened reads as empty text, which never equals an expected list because
// that has at least the header.
std::string ReadWhole(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The 19 spaces are the width of "LOCAL_SRC_FILES := ", which lines the paths up under hellocpp.
// The last path ends in a backslash like the others.
std::string ExpectedMakefile(const std::vector<std::string>& paths)
{
    std::string text = kHeader;
    for (const std::string& p : paths)
        text += std::string(19, ' ') + "../../Classes/" + p + " \\\n";
    return text;
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
struct TreeCase {
    const char* label;
    std::vector<Entry> entries;
    std::vector<std::string> listed;  // expected paths, in output order
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.label; }

std::string LongName(char c) { return std::string(100, c); }

std::vector<TreeCase> TreeCases()
{
    // Each name stays below the usual limit of 255 bytes, while the nested path comes to 100 + 1 +
    // 100 + 1 + 104 = 306 characters.
    const std::string a = LongName('a'), b = LongName('b'), f = LongName('f') + ".cpp";
    // Together the cases fix the rules: a name must contain ".cpp" in lower case, and one with
    // ".exe" or ".dll" is left out. Names sort by byte value, so "B.cpp" precedes "a.cpp", and a
    // folder's content stands where the folder's name sorts. Dot names, "_svn" and folders without
    // write permission are skipped, but a read-only file is listed. A link to a file counts as a
    // file; a link to a folder is ignored.
    return {
        {"EmptyFolder", {}, {}},
        {"NoSources", {{"b.h"}, {"docs/"}, {"docs/notes.txt"}, {"docs/old/"}}, {}},
        {"TopLevelFilters", {{"a.cpp"}, {"b.h"}, {"c.exe.cpp"}}, {"a.cpp"}},
        {"NameMatching",
         {{"readme.cpp.txt"}, {"Main.CPP"}, {"a.cpp.bak"}, {"d.dll.cpp"}, {"tool.exe"},
          {"x.cc"}, {"cpp"}, {"mycpp.h"}, {"lib.dll"}},
         {"a.cpp.bak", "readme.cpp.txt"}},
        {"NestedFolders",
         {{"net/"}, {"net/x.cpp"}, {"net/sub/"}, {"net/sub/y.cpp"}, {"net/sub/deep/"}},
         {"net/sub/y.cpp", "net/x.cpp"}},
        {"DepthFirstInNameOrder",
         {{"z.cpp"}, {"net/"}, {"net/b.cpp"}, {"a.cpp"}, {"B.cpp"}, {"m/"}, {"m/k.cpp"},
          {"m/a/"}, {"m/a/j.cpp"}},
         {"B.cpp", "a.cpp", "m/a/j.cpp", "m/k.cpp", "net/b.cpp", "z.cpp"}},
        {"HiddenAndSubversionFolders",
         {{".hidden.cpp"}, {".svn/"}, {".svn/x.cpp"}, {"_svn/"}, {"_svn/text-base/"},
          {"_svn/text-base/a.cpp.svn-base"}, {"src/"}, {"src/_svn/"}, {"src/_svn/b.cpp"},
          {"src/ok.cpp"}, {"src/.git/"}, {"src/.git/c.cpp"}},
         {"src/ok.cpp"}},
        {"ReadOnlyFoldersNotEntered",
         {{"ro/", "", 0555}, {"ro/x.cpp"}, {"rw/"}, {"rw/y.cpp"}, {"src/"}, {"src/a.cpp"},
          {"src/gen/", "", 0500}, {"src/gen/g.cpp"}, {"r.cpp", "", 0444}},
         {"r.cpp", "rw/y.cpp", "src/a.cpp"}},
        {"LinksAreNotFollowedAsFolders",
         {{"a.cpp"}, {"loop", "."}, {"up", ".."}, {"alias.cpp", "a.cpp"}, {"lib/"},
          {"lib/l.cpp"}, {"liblink", "lib"}, {"gone", "missing"}},
         {"a.cpp", "alias.cpp", "lib/l.cpp"}},
        {"LongPathWrittenWhole",
         {{a + "/"}, {a + "/" + b + "/"}, {a + "/" + b + "/" + f}},
         {a + "/" + b + "/" + f}},
    };
}

class TreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(TreeTest, WritesWholeList)
{
    const TreeCase& c = GetParam();
    TempTree tree;
    // With an empty root, Build would create its entries relative to the current folder.
    ASSERT_FALSE(tree.root().empty());
    tree.Build(c.entries);
    const RunResult run = RunTool(tree.root(), Input::DevNull);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadWhole(tree.root() / "makefile.txt"), ExpectedMakefile(c.listed));
}

INSTANTIATE_TEST_SUITE_P(Srclistgen, TreeTest, ::testing::ValuesIn(TreeCases()),
                         [](const ::testing::TestParamInfo<TreeCase>& info) {
                             return std::string(info.param.label);
                         });

TEST(Srclistgen, ExactLayoutAndReplacesOldFile)
{
    TempTree tree;
    ASSERT_FALSE(tree.root().empty());
    tree.Build({{"a.cpp"}, {"net/"}, {"net/x.cpp"}, {"net/sub/"}, {"net/sub/y.cpp"}});
    // Much longer than the new list, so a program that wrote over the old text without truncating
    // it would leave a tail. The temporary stream closes at the end of the statement, before the
    // tool runs.
    std::ofstream(tree.root() / "makefile.txt") << std::string(4000, '#') << "\nold.cpp\n";
    const RunResult run = RunTool(tree.root(), Input::DevNull);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // Spelled out in full, so the layout is also checked independently of ExpectedMakefile.
    EXPECT_EQ(ReadWhole(tree.root() / "makefile.txt"),
              "LOCAL_SRC_FILES := hellocpp/main.cpp \\\n"
              "                   ../../Classes/a.cpp \\\n"
              "                   ../../Classes/net/sub/y.cpp \\\n"
              "                   ../../Classes/net/x.cpp \\\n");
}

TEST(Srclistgen, UnwritableMakefileFailsWithMessage)
{
    TempTree tree;
    ASSERT_FALSE(tree.root().empty());
    // A folder with the output's name makes opening it for writing fail whatever the user's
    // permissions are.
    tree.Build({{"a.cpp"}, {"makefile.txt/"}});
    const RunResult run = RunTool(tree.root(), Input::DevNull);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("makefile.txt"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_directory(tree.root() / "makefile.txt"));
}

class InputTest : public ::testing::TestWithParam<Input> {};

// Whatever standard input is, the program reads at most one character and exits.
TEST_P(InputTest, ExitsAfterWriting)
{
    TempTree tree;
    ASSERT_FALSE(tree.root().empty());
    tree.Build({{"a.cpp"}});
    const RunResult run = RunTool(tree.root(), GetParam());
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadWhole(tree.root() / "makefile.txt"), ExpectedMakefile({"a.cpp"}));
}

// DevNull is not repeated here because the other tests already run with it.
INSTANTIATE_TEST_SUITE_P(Srclistgen, InputTest,
                         ::testing::Values(Input::Closed, Input::PipeWithCharacter),
                         [](const ::testing::TestParamInfo<Input>& info) {
                             return std::string(info.param == Input::Closed ? "StdinClosed"
                                                                            : "StdinPipeWithOneCharacter");
                         });

}  // namespace
