// File lookup through search paths and resolution folders, packed ".vxzpk"
// files, the shared read buffer, zip entries and refused resource names.

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "FileFolders.h"
#include "TempDir.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/LinuxPaths.h"

using cc::CCFileUtils;

namespace {

constexpr unsigned long kMiB = 1024 * 1024;

void PutLE32(std::string& out, uint32_t v)
{
    // Lowest byte first, whatever the byte order of the machine: 0x01020304 is written as 04 03 02
    // 01.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

std::string Deflate(const std::string& bytes)
{
    // compressBound gives the worst-case size, so the buffer is large enough for any input, even
    // an empty one. compress2 then sets len to the bytes really used, and the string is cut to
    // that.
    uLongf len = compressBound(bytes.size());
    std::string out(len, '\0');
    // A non-fatal check, since the fatal ones return without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(&out[0]), &len,
                              reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9));
    out.resize(len);
    return out;
}

// A packed file with the given header fields around a stream.
std::string PackedRaw(uint32_t uncompressed, uint32_t compressed, const std::string& stream)
{
    std::string out;
    // The header is eight bytes, the uncompressed length first. Both lengths are written as given
    // and not compared with the stream, which lets the tests build headers that lie.
    PutLE32(out, uncompressed);
    PutLE32(out, compressed);
    return out + stream;
}

std::string Packed(const std::string& bytes)
{
    // The honest form: both lengths describe the stream that follows.
    std::string stream = Deflate(bytes);
    return PackedRaw(static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(stream.size()), stream);
}

std::string RandomBytes(size_t n, unsigned seed)
{
    // The same seed gives the same bytes on every run, so a failure can be repeated. Such bytes
    // hardly compress, which the size tests need.
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out) {
        c = static_cast<char>(gen() & 0xFF);
    }
    return out;
}

// Frees a result unless it is the shared buffer.
struct FileData {
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // The shared buffer belongs to the file code and is used again by the next read, so only other
    // results are deleted. A FileData must not be copied, as both copies would delete the same
    // array.
    ~FileData()
    {
        if (data && data != cc::GetUnCompressBytesCache()) {
            delete[] data;
        }
    }
    bool shared() const { return data && data == cc::GetUnCompressBytesCache(); }
    // Built from pointer and size, so zero bytes inside the data are kept. A failed read and an
    // empty file both give an empty string; tests that care check data for null as well.
    std::string text() const { return data ? std::string(reinterpret_cast<char*>(data), size) : std::string(); }
};

// A resource folder and a writable folder of our own, with the update folder
// "glend/" in front of the search paths as start-up sets it.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without its folders a test would work on paths that do not exist, so a failure here ends
        // it before the body runs.
        ASSERT_FALSE(res.path().empty());
        ASSERT_FALSE(writable.path().empty());
        fu = UseFileFolders(res.folder(), writable.path());
    }

    void TearDown() override { ResetFileFolders(); }

    void UseUpdateFolder()
    {
        // Works on a copy of the current list and puts the update folder in front, which gives it
        // the first say in a look-up. It uses the writable path in force now, so it has to be
        // called again after UseFileFolders.
        std::vector<std::string> paths = fu->getSearchPaths();
        paths.insert(paths.begin(), fu->getWritablePath() + "glend/");
        fu->setSearchPaths(paths);
    }

    // The full path of a file in the update folder of the fixture's own writable folder.
    std::string Update(const std::string& rel) const { return writable.file("glend/" + rel); }

    TempDir res{"files-res"};
    TempDir writable{"files-w"};
    CCFileUtils* fu = nullptr;
};

TEST_F(FileUtilsTest, LookupPrefersUpdateFolderThenResolutionFolderThenPlainName)
{
    struct Case {
        const char* what;
        std::vector<std::string> updateFiles;  // below glend/
        std::vector<std::string> bundleFiles;  // below the resource folder
        const char* expectUnder;               // "update", "bundle", "generated" or "" (not found)
        const char* expectRel;
        // The default lets rows without generated files leave this field out.
        std::vector<std::string> generatedFiles = {};  // below the build's generated folder
    };
    // The search path decides first, then the resolution folder within it, then plain before
    // packed. So an update file "data/a.csv" wins over a bundled "data/hd/a.csv", though the
    // resolution folder comes first within one search path.
    const Case cases[] = {
        {"bundle only", {}, {"data/a.csv"}, "bundle", "data/a.csv"},
        {"update overrides bundle", {"data/a.csv"}, {"data/a.csv"}, "update", "data/a.csv"},
        {"packed update overrides plain bundle", {"data/a.csv.vxzpk"}, {"data/a.csv"}, "update", "data/a.csv.vxzpk"},
        {"plain beats packed in one folder", {"data/a.csv", "data/a.csv.vxzpk"}, {}, "update", "data/a.csv"},
        {"packed bundle when nothing plain", {}, {"data/a.csv.vxzpk"}, "bundle", "data/a.csv.vxzpk"},
        {"resolution folder first", {}, {"data/hd/a.csv", "data/a.csv"}, "bundle", "data/hd/a.csv"},
        {"earlier search path beats resolution folder", {"data/a.csv"}, {"data/hd/a.csv"}, "update", "data/a.csv"},
        {"not found", {}, {"data/b.csv"}, "", "data/a.csv"},
        {"generated when not shipped", {}, {}, "generated", "data/a.csv", {"data/a.csv"}},
        {"shipped beats generated", {}, {"data/a.csv"}, "bundle", "data/a.csv", {"data/a.csv"}},
        {"update beats generated", {"data/a.csv"}, {}, "update", "data/a.csv", {"data/a.csv"}},
        {"generated resolution folder", {}, {}, "generated", "data/hd/a.csv", {"data/hd/a.csv", "data/a.csv"}},
        {"packed generated", {}, {}, "generated", "data/a.csv.vxzpk", {"data/a.csv.vxzpk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets three empty folders of its own, so files of an earlier row cannot answer
        // for a later one.
        TempDir caseRes("files-res");
        TempDir caseW("files-w");
        TempDir caseGen("files-gen");
        cc::platform::SetGeneratedFolder(caseGen.folder());
        fu = UseFileFolders(caseRes.folder(), caseW.path());
        UseUpdateFolder();
        fu->setSearchResolutionsOrder({"hd"});
        // The contents never matter here, only which path the look-up returns.
        for (const std::string& f : c.updateFiles) {
            ASSERT_TRUE(caseW.write("glend/" + f, "u"));
        }
        for (const std::string& f : c.bundleFiles) {
            ASSERT_TRUE(caseRes.write(f, "b"));
        }
        for (const std::string& f : c.generatedFiles) {
            ASSERT_TRUE(caseGen.write(f, "g"));
        }
        // For the row that finds nothing no folder is put in front: the look-up then returns the
        // name just as it was asked for.
        std::string expected = c.expectRel;
        if (std::string(c.expectUnder) == "update") {
            expected = caseW.file("glend/" + expected);
        } else if (std::string(c.expectUnder) == "bundle") {
            expected = caseRes.file(expected);
        } else if (std::string(c.expectUnder) == "generated") {
            expected = caseGen.file(expected);
        }
        EXPECT_EQ(expected, fu->fullPathForFilename("data/a.csv"));
        // A relative name exists when the resource folder or the generated folder has it as it stands.
        const auto has = [](const std::vector<std::string>& files) {
            return std::find(files.begin(), files.end(), "data/a.csv") != files.end();
        };
        // This check is narrower than the look-up. With only "data/a.csv.vxzpk" or "data/hd/a.csv"
        // in the bundle the look-up finds a file, yet the answer here is false; a file in the
        // update folder does not count either.
        EXPECT_EQ(has(c.bundleFiles) || has(c.generatedFiles), fu->isFileExist("data/a.csv"));
    }
}

TEST_F(FileUtilsTest, CachedAnswerIsDroppedWhenPathsChangeOrOnPurge)
{
    UseUpdateFolder();
    ASSERT_TRUE(res.write("img/x.png", "bundle"));
    EXPECT_EQ(res.file("img/x.png"), fu->fullPathForFilename("img/x.png"));

    // A download lands in the update folder: the cached answer holds until told.
    ASSERT_TRUE(writable.write("glend/img/x.png", "update"));
    EXPECT_EQ(res.file("img/x.png"), fu->fullPathForFilename("img/x.png"));
    // Whoever puts new files into a search folder has to call this, or names already looked up
    // keep their old path.
    fu->purgeCachedEntries();
    EXPECT_EQ(Update("img/x.png"), fu->fullPathForFilename("img/x.png"));

    // New search paths or resolution folders never give a stale answer.
    fu->setSearchPaths({});
    // The update folder is no longer searched, so the answer goes back to the bundle although the
    // newer file still exists.
    EXPECT_EQ(res.file("img/x.png"), fu->fullPathForFilename("img/x.png"));
    ASSERT_TRUE(res.write("img/hd/x.png", "hd"));
    fu->setSearchResolutionsOrder({"hd/"});
    // The plain name was answered just before the order changed, so this also shows that setting
    // the order drops the cache.
    EXPECT_EQ(res.file("img/hd/x.png"), fu->fullPathForFilename("img/x.png"));
}

TEST_F(FileUtilsTest, SearchPathsAndResolutionFoldersAreNormalised)
{
    struct Case {
        std::vector<std::string> given;
        std::vector<std::string> expected;
    };
    // Each entry gets a closing slash if it lacks one, and the empty entry, which stands for the
    // default root, is added at the end unless the list already has it somewhere.
    const Case paths[] = {
        {{}, {""}},
        {{"/a/b"}, {"/a/b/", ""}},
        {{"rel"}, {"rel/", ""}},
        {{"", "/a/"}, {"", "/a/"}},
    };
    for (const Case& c : paths) {
        fu->setSearchPaths(c.given);
        EXPECT_EQ(c.expected, fu->getSearchPaths());
    }
    const Case orders[] = {
        {{"hd"}, {"hd/", ""}},
        {{"", "hd/"}, {"", "hd/"}},
        {{}, {""}},
    };
    for (const Case& c : orders) {
        fu->setSearchResolutionsOrder(c.given);
        EXPECT_EQ(c.expected, fu->getSearchResolutionsOrder());
    }
    // Passing the object's own list back keeps it.
    fu->setSearchPaths({"/x", "/y"});
    fu->setSearchPaths(fu->getSearchPaths());
    // Going through the list a second time adds neither a second slash nor a second empty entry.
    EXPECT_EQ((std::vector<std::string>{"/x/", "/y/", ""}), fu->getSearchPaths());
}

TEST_F(FileUtilsTest, NamesThatLeaveTheResourceRootsAreRefused)
{
    // A real file, so the refusals below come from the name and not from a missing file.
    ASSERT_TRUE(writable.write("secret.txt", "secret"));
    ASSERT_TRUE(res.write("data/ok.txt", "ok"));
    // Both temporary folders live in /tmp: this climbs from the resource folder
    // into the writable one.
    const std::string up = "../" + writable.path().substr(writable.path().rfind('/') + 1) + "/secret.txt";
    // An alias is checked after it has been replaced: the names asked for look harmless, but one
    // leads to an absolute path and the other climbs out through "..".
    cc::CCDictionary* aliases = new cc::CCDictionary();
    cc::CCString* toAbsolute = new cc::CCString(writable.file("secret.txt"));
    cc::CCString* toParent = new cc::CCString(up);
    aliases->setObject(toAbsolute, "data/abs.txt");
    aliases->setObject(toParent, "data/up.txt");
    // The dictionary holds its own references to the strings, so those from new are given back.
    toAbsolute->release();
    toParent->release();
    fu->setFilenameLookupDictionary(aliases);
    aliases->release();

    // The third name climbs twice, from "data/x/" back to the resource folder, and leaves it only
    // with the ".." that follows. A ".." at the start or at the end of a name is refused too.
    const std::string names[] = {up, "data/../" + up, "data/x/../../" + up, "..", "data/..", "data/abs.txt",
                                 "data/up.txt"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A refused name gives an empty string, unlike a name that is just not found, which comes
        // back unchanged.
        EXPECT_EQ("", fu->fullPathForFilename(name.c_str()));
        EXPECT_FALSE(fu->isFileExist(name));
        FileData d;
        // A value that no read would leave, to prove that a refused read sets the size to 0.
        d.size = 99;
        d.data = fu->getFileData(name.c_str(), "rb", &d.size);
        EXPECT_EQ(nullptr, d.data);
        EXPECT_EQ(0u, d.size);
    }
    // Dots inside names and absolute paths of internal callers are fine.
    ASSERT_TRUE(res.write("data/..ok..", "dots"));
    EXPECT_EQ(res.file("data/..ok.."), fu->fullPathForFilename("data/..ok.."));
    // The same path that was refused as the target of an alias is accepted when the caller passes
    // it directly.
    EXPECT_EQ(writable.file("secret.txt"), fu->fullPathForFilename(writable.file("secret.txt").c_str()));
}

TEST_F(FileUtilsTest, PackedUpdateFileInflatesToTheOriginalBytes)
{
    UseUpdateFolder();
    const std::string original = "id,name\n1,sword\n2,shield\n" + std::string(5000, 'x');
    // The plain bundled file has different text, so reading it instead of the packed update would
    // show in the comparison.
    ASSERT_TRUE(res.write("data/goods.csv", "old bundle text"));
    ASSERT_TRUE(writable.write("glend/data/goods.csv.vxzpk", Packed(original)));

    FileData d;
    // The caller asks for the plain name; the look-up finds the packed file and the read inflates
    // it without being told.
    d.data = fu->getFileData("data/goods.csv", "rb", &d.size);
    ASSERT_NE(nullptr, d.data);
    EXPECT_EQ(original.size(), d.size);
    EXPECT_EQ(original, d.text());
    // The inflated text is a little over 5000 bytes, well below the 1 MiB limit of the shared
    // buffer.
    EXPECT_TRUE(d.shared());

    // An absolute packed path is inflated as well, whatever the dot before "vxzpk".
    ASSERT_TRUE(writable.write("oddvxzpk", Packed("abc")));
    FileData abs;
    abs.data = fu->getFileData(writable.file("oddvxzpk").c_str(), "rb", &abs.size);
    EXPECT_EQ("abc", abs.text());
}

TEST_F(FileUtilsTest, SmallFilesComeBackInTheSharedBufferLargeOnesInTheirOwn)
{
    struct Case {
        const char* what;
        bool packed;
        std::string content;
        bool shared;
    };
    // The limit includes 1 MiB itself: 1048576 bytes still fit the shared buffer, one byte more
    // gets an array of its own.
    const std::string exact = RandomBytes(kMiB, 1);
    const std::string over = RandomBytes(kMiB + 1, 2);
    // For packed files the inflated size decides, not the size on disk. An empty file is a success
    // with size 0, not a null result.
    const Case cases[] = {
        {"plain of 1 MiB", false, exact, true},
        {"plain of 1 MiB + 1", false, over, false},
        // Random bytes do not compress: this packed file is larger than 1 MiB.
        {"packed 1 MiB from a larger file", true, exact, true},
        {"packed 1 MiB + 1", true, over, false},
        {"empty plain", false, "", true},
        {"empty packed", true, "", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name for each row, so no answer cached for an earlier row is used.
        const std::string name = "data/f" + std::to_string(n++) + ".bin";
        ASSERT_TRUE(res.write(c.packed ? name + ".vxzpk" : name, c.packed ? Packed(c.content) : c.content));
        FileData d;
        d.data = fu->getFileData(name.c_str(), "rb", &d.size);
        ASSERT_NE(nullptr, d.data);
        EXPECT_EQ(c.shared, d.shared());
        EXPECT_EQ(c.content.size(), d.size);
        // Compared inside EXPECT_TRUE so that a mismatch does not print a megabyte of bytes.
        EXPECT_TRUE(d.text() == c.content);
    }
}

TEST_F(FileUtilsTest, SecondSmallReadOverwritesTheFirst)
{
    ASSERT_TRUE(res.write("t/one.txt", "first"));
    ASSERT_TRUE(res.write("t/two.txt", "SECOND"));
    unsigned long s1 = 0;
    unsigned long s2 = 0;
    // Plain pointers, because both results are the shared buffer and must not be deleted.
    unsigned char* a = fu->getFileData("t/one.txt", "rb", &s1);
    unsigned char* b = fu->getFileData("t/two.txt", "rb", &s2);
    ASSERT_EQ(a, b);
    // The pointer from the first read now shows the second file. A caller that needs both has to
    // copy the first before it reads again.
    EXPECT_EQ("SECOND", std::string(reinterpret_cast<char*>(a), s2));
}

TEST_F(FileUtilsTest, DamagedPackedFilesFailCleanly)
{
    const std::string payload = "payload bytes that compress " + std::string(300, 'z');
    const std::string stream = Deflate(payload);
    const uint32_t U = static_cast<uint32_t>(payload.size());
    const uint32_t C = static_cast<uint32_t>(stream.size());
    std::string badStream = stream;
    // The low four bits of the first zlib byte name the method and must be 8 for deflate; here
    // they are 2.
    badStream[0] = 0x12;  // not a zlib header
    std::string badCheck = stream;
    // A zlib stream ends with the Adler-32 of the original bytes, so changing the last byte spoils
    // only the checksum. The data itself still inflates in full.
    badCheck[badCheck.size() - 1] ^= 0x55;  // Adler-32 mismatch

    struct Case {
        const char* what;
        std::string bytes;
    };
    // The payload is 328 bytes, so the wrong lengths are 329, 327 and 0: a stream that yields more
    // or less than announced is refused, not cut or padded. The last row makes the file itself
    // larger than 1 MiB, beyond what the shared buffer holds, and announces 2 MiB for a stream of
    // 328 bytes.
    const Case cases[] = {
        {"empty file", ""},
        {"truncated header", PackedRaw(U, C, "").substr(0, 5)},
        {"compressed length past the end", PackedRaw(U, C + 1, stream)},
        {"compressed length far past the end", PackedRaw(U, 0xFFFFFFFFu, stream)},
        {"stream cut short", PackedRaw(U, C - 10, stream.substr(0, C - 10))},
        {"uncompressed length too long", PackedRaw(U + 1, C, stream)},
        {"uncompressed length too short", PackedRaw(U - 1, C, stream)},
        {"uncompressed length zero", PackedRaw(0, C, stream)},
        {"bad zlib header", PackedRaw(U, C, badStream)},
        {"bad checksum", PackedRaw(U, C, badCheck)},
        {"huge announced length", PackedRaw(0xFFFFFFFFu, C, stream)},
        {"announced length above the cap", PackedRaw(64u * 1024 * 1024 + 1, C, stream)},
        {"large file, lying length", PackedRaw(2 * kMiB, C, stream) + RandomBytes(kMiB + 100, 3)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "bad/" + std::to_string(n++) + ".dat";
        ASSERT_TRUE(res.write(name + ".vxzpk", c.bytes));
        FileData d;
        // Not zero beforehand, so the check below proves that the failed read reset it.
        d.size = 1234;
        d.data = fu->getFileData(name.c_str(), "rb", &d.size);
        EXPECT_EQ(nullptr, d.data);
        EXPECT_EQ(0u, d.size);
    }
}

// No zlib stream inflates more than about 1032:1, so a length the compressed
// bytes cannot yield is refused before anything is allocated for it; data
// that really compresses that well still reads.
TEST_F(FileUtilsTest, PackedLengthBeyondWhatTheStreamCanYieldIsRefusedFirst)
{
    // Zeros compress to nearly the highest ratio deflate allows, so a limit set too low would
    // refuse this honest file.
    const std::string zeros(4 * kMiB, '\0');
    ASSERT_TRUE(res.write("ratio/zeros.vxzpk", Packed(zeros)));
    // The 10-byte file of a fuzzing run: 64 MiB announced, a 2-byte stream.
    ASSERT_TRUE(res.write("ratio/tiny.vxzpk", PackedRaw(64 * kMiB, 2, "\x78\x9c")));

    FileData good;
    good.data = fu->getFileData("ratio/zeros", "rb", &good.size);
    ASSERT_NE(nullptr, good.data);
    EXPECT_EQ(zeros.size(), good.size);
    EXPECT_EQ(zeros, std::string(reinterpret_cast<char*>(good.data), good.size));

    // The reason for a refusal is printed to standard output. It is captured around this one read,
    // and the capture ends before the checks.
    testing::internal::CaptureStdout();
    FileData tiny;
    tiny.data = fu->getFileData("ratio/tiny", "rb", &tiny.size);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(nullptr, tiny.data);
    EXPECT_EQ(0u, tiny.size);
    // A null result alone could also come from the broken stream. The message shows that the
    // announced length was the reason: two bytes could yield about 2 KiB at most, not 64 MiB.
    EXPECT_NE(std::string::npos, out.find("announces 67108864 bytes from 2 compressed bytes")) << out;
}

TEST_F(FileUtilsTest, ReadingNeverWritesAndMissingFilesGiveNull)
{
    ASSERT_TRUE(res.write("keep/me.txt", "keep"));
    // Each of these modes could change the file if it reached the C library; "wb" and "w" would
    // empty it just by opening it.
    for (const char* mode : {"wb", "ab", "r+b", "w"}) {
        SCOPED_TRACE(mode);
        FileData d;
        d.data = fu->getFileData("keep/me.txt", mode, &d.size);
        EXPECT_EQ(nullptr, d.data);
    }
    // The file still has its text, so the refusal came before any open for writing.
    EXPECT_EQ("keep", res.read("keep/me.txt"));

    FileData missing;
    missing.size = 7;
    missing.data = fu->getFileData("keep/none.txt", "rb", &missing.size);
    EXPECT_EQ(nullptr, missing.data);
    EXPECT_EQ(0u, missing.size);
    // An empty name is no file, although the search paths hold an empty entry of their own.
    EXPECT_EQ(nullptr, fu->getFileData("", "rb", &missing.size));
    // A folder is not a file.
    ASSERT_EQ(0, mkdir(res.file("keep/dir.txt").c_str(), 0700));
    EXPECT_EQ(nullptr, fu->getFileData("keep/dir.txt", "rb", &missing.size));
}

TEST_F(FileUtilsTest, PlatformExistenceAndWritablePath)
{
    ASSERT_TRUE(res.write("top.txt", "t"));
    ASSERT_TRUE(res.write("sub/inner.txt", "i"));
    EXPECT_FALSE(fu->isFileExist("top.txt"));  // relative without a folder
    EXPECT_TRUE(fu->isFileExist("sub/inner.txt"));
    EXPECT_TRUE(fu->isFileExist(res.file("top.txt")));
    // A folder does not count as existing, even when asked for by its full path.
    EXPECT_FALSE(fu->isFileExist(res.file("sub")));
    // The path would lead to an existing file; the ".." alone makes the answer false.
    EXPECT_FALSE(fu->isFileExist("sub/../top.txt"));
    // The search through the default root still finds the top-level file.
    EXPECT_EQ(res.file("top.txt"), fu->fullPathForFilename("top.txt"));

    EXPECT_EQ(writable.folder(), fu->getWritablePath());
}

// The resource folder given relative to the working folder (as "--assets
// assets" from the project root): a found file's whole path is final, so
// the texture cache's second look-up of it finds the same file, and a later
// change of the working folder moves nothing.
TEST_F(FileUtilsTest, RelativeResourceFolderIsMadeWholeOnce)
{
    ASSERT_TRUE(res.write("interfacetexture/pic.png", "p"));
    char szOld[4096];
    // The working folder belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    ASSERT_NE(nullptr, getcwd(szOld, sizeof(szOld)));
    const std::string strParent = res.path().substr(0, res.path().rfind('/'));
    // The folder's bare name, which means something only while the working folder is its parent.
    const std::string strName = res.path().substr(strParent.size() + 1);
    ASSERT_EQ(0, chdir(strParent.c_str()));
    fu = UseFileFolders(strName, "");
    const std::string strFound = fu->fullPathForFilename("interfacetexture/pic.png");
    // From here on a path kept in relative form would lead nowhere. The checks up to the last
    // chdir are non-fatal, so the working folder is put back even if one of them fails.
    EXPECT_EQ(0, chdir("/"));
    EXPECT_EQ(res.folder(), cc::platform::ResourceFolder());
    EXPECT_EQ(res.file("interfacetexture/pic.png"), strFound);
    // Looking up a path that was already found gives the same path, not one with the resource
    // folder added twice.
    EXPECT_EQ(strFound, fu->fullPathForFilename(strFound.c_str()));
    EXPECT_TRUE(fu->isFileExist(strFound));
    FileData data;
    data.data = fu->getFileData(strFound.c_str(), "rb", &data.size);
    EXPECT_EQ("p", data.text());
    ASSERT_EQ(0, chdir(szOld));
}

TEST_F(FileUtilsTest, AliasesFromALookupFileAndRelativePaths)
{
    // Used twice with different version numbers, so the version is all that differs between the
    // two files.
    const char* plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\"><dict>\n"
        "  <key>metadata</key><dict><key>version</key><integer>%d</integer></dict>\n"
        "  <key>filenames</key><dict><key>img/old.png</key><string>img/new.png</string></dict>\n"
        "</dict></plist>\n";
    char text[512];
    snprintf(text, sizeof(text), plist, 2);
    ASSERT_TRUE(res.write("cfg/lookup2.plist", text));
    snprintf(text, sizeof(text), plist, 1);
    ASSERT_TRUE(res.write("cfg/lookup1.plist", text));
    ASSERT_TRUE(res.write("img/new.png", "n"));

    fu->loadFilenameLookupDictionaryFromFile("cfg/lookup2.plist");
    // The file with version 2 is not taken: no alias is set, and the name comes back unchanged as
    // not found. Version 1 of the same table is taken below.
    EXPECT_EQ("img/old.png", fu->fullPathForFilename("img/old.png"));
    fu->loadFilenameLookupDictionaryFromFile("cfg/lookup1.plist");
    EXPECT_EQ(res.file("img/new.png"), fu->fullPathForFilename("img/old.png"));

    // The alias is applied first, then the folder of the second path is put in front: "/x/y/" and
    // "img/new.png". No file has to exist there.
    EXPECT_STREQ("/x/y/img/new.png", fu->fullPathFromRelativeFile("img/old.png", "/x/y/a.plist"));
    // The second path has no slash, so there is no folder to put in front.
    EXPECT_STREQ("b.png", fu->fullPathFromRelativeFile("b.png", "noslash"));
}

// ---- zip entries ----

void AddZipEntry(zipFile zf, const char* name, const std::string& bytes, int method)
{
    // Zeroed date and attributes. Method 0 stores the bytes as they are, and the level is then 0
    // as well.
    zip_fileinfo info = {};
    ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip(zf, name, &info, nullptr, 0, nullptr, 0, nullptr, method,
                                          method ? Z_DEFAULT_COMPRESSION : 0));
    // The fatal checks leave only this helper, not the test that called it; a half-written entry
    // then shows up when it is read back.
    ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size())));
    ASSERT_EQ(ZIP_OK, zipCloseFileInZip(zf));
}

TEST_F(FileUtilsTest, ZipEntriesReadBack)
{
    const std::string zipPath = writable.file("pack.zip");
    const std::string text = "hello from a deflated entry\n" + std::string(2000, 'q');
    // Stored without compression, so these bytes stand in the archive just as they are. The damage
    // test at the end needs that to find them.
    const std::string binary = RandomBytes(70000, 4);
    zipFile zf = zipOpen(zipPath.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(nullptr, zf);
    AddZipEntry(zf, "a.txt", text, Z_DEFLATED);
    AddZipEntry(zf, "dir/b.bin", binary, 0);
    AddZipEntry(zf, "empty", "", 0);
    ASSERT_EQ(ZIP_OK, zipClose(zf, nullptr));

    struct Case {
        const char* entry;
        const std::string* expected;  // null: the read fails
    };
    const std::string none;
    // Entry names are matched with their case, so "A.TXT" does not find "a.txt". The empty entry
    // is a success and must not be taken for a failed read.
    const Case cases[] = {
        {"a.txt", &text}, {"dir/b.bin", &binary}, {"empty", &none}, {"A.TXT", nullptr}, {"missing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        unsigned long size = 99;
        unsigned char* data = fu->getFileDataFromZip(zipPath.c_str(), c.entry, &size);
        if (!c.expected) {
            EXPECT_EQ(nullptr, data);
            EXPECT_EQ(0u, size);
            continue;
        }
        ASSERT_NE(nullptr, data);
        EXPECT_EQ(c.expected->size(), size);
        EXPECT_TRUE(std::string(reinterpret_cast<char*>(data), size) == *c.expected);
        // A zip read gives the caller an array of its own, even for small entries, so it is always
        // deleted here.
        delete[] data;
    }

    unsigned long size = 5;
    // Null or empty arguments and an archive that does not exist give a null result like any
    // failed read.
    EXPECT_EQ(nullptr, fu->getFileDataFromZip(nullptr, "a.txt", &size));
    EXPECT_EQ(nullptr, fu->getFileDataFromZip("", "a.txt", &size));
    EXPECT_EQ(nullptr, fu->getFileDataFromZip(zipPath.c_str(), nullptr, &size));
    EXPECT_EQ(nullptr, fu->getFileDataFromZip(writable.file("nozip.zip").c_str(), "a.txt", &size));
    EXPECT_EQ(0u, size);

    // A stored entry whose bytes were changed fails its CRC check.
    std::string archive = writable.read("pack.zip");
    // The first 64 of the random bytes are enough to find where the entry's data begins.
    size_t at = archive.find(binary.substr(0, 64));
    ASSERT_NE(std::string::npos, at);
    // Flips one bit 1000 bytes into the 70000 of the entry. The headers and the directory stay
    // intact, so the archive opens and the entry is found, and just the checksum over its data no
    // longer fits.
    archive[at + 1000] ^= 0x01;
    ASSERT_TRUE(writable.write("damaged.zip", archive));
    EXPECT_EQ(nullptr, fu->getFileDataFromZip(writable.file("damaged.zip").c_str(), "dir/b.bin", &size));
}

}  // namespace
