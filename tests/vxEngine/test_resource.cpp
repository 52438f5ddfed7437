// Resource utilities: files and XML through the file layer, number scanning,
// text and path splitting, folders, zlib buffers, zip extraction of outside
// archives and MD5 digests.

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <tinyxml2.h>
#include <zlib.h>

#include <cstring>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "platform/CCFileUtils.h"
#include "vxLanguage/vxLanguage.h"
#include "vxResource/vxResource.h"

namespace res = vx::resource;

namespace {

TEST(VxResource, ScanfReadsNumberTokensOutOfAttributeTexts)
{
    struct CountCase {
        const char* text;
        int count;
    } const counts[] = {{"255,0, 128", 3}, {"", 0}, {"-1.5e3", 1}, {"(1 2)[3]", 3}, {"a\xC3\xA9" "b", 2}};
    for (const CountCase& k : counts) {
        EXPECT_EQ(k.count, res::ScanfCount(k.text)) << k.text;
    }

    // Reading a rectangle the way layout readers do.
    const char* text = "10, 20.5 ,-3,0x1F";
    float f[4] = {};
    const char* p = text;
    for (float& v : f) {
        p = res::Scanf(p, &v);
        ASSERT_NE(nullptr, p);
    }
    EXPECT_FLOAT_EQ(10.0f, f[0]);
    EXPECT_FLOAT_EQ(20.5f, f[1]);
    EXPECT_FLOAT_EQ(-3.0f, f[2]);
    float untouched = 7.0f;
    EXPECT_EQ(nullptr, res::Scanf(p, &untouched));
    EXPECT_EQ(7.0f, untouched);

    const char* ints = "-12,7";
    int i = 0;
    p = res::Scanf(ints, &i);
    EXPECT_EQ(-12, i);
    EXPECT_EQ(ints + 3, p);
    p = res::Scanf(p, &i);
    EXPECT_EQ(7, i);
    EXPECT_EQ(nullptr, res::Scanf(p, &i));

    struct HexCase {
        const char* text;
        unsigned int value;
    } const hex[] = {{"0xFF", 255u}, {"0Xa0", 160u}, {"0xFF00FF00", 0xFF00FF00u}, {"42", 42u}, {"x", 0u}};
    for (const HexCase& k : hex) {
        unsigned int u = 1;
        EXPECT_NE(nullptr, res::Scanf(k.text, &u));
        EXPECT_EQ(k.value, u) << k.text;
    }

    // A token longer than 64 characters continues at the next call.
    const std::string longToken = std::string(64, '1') + "23";
    int first = 0, rest = 0;
    p = res::Scanf(longToken.c_str(), &first);
    EXPECT_EQ(longToken.c_str() + 64, p);
    res::Scanf(p, &rest);
    EXPECT_EQ(23, rest);
}

TEST(VxResource, SplitsTextsAndPaths)
{
    struct PathCase {
        const char* path;
        const char* folder;
        const char* name;
    } const paths[] = {
        {"a/b/c.txt", "a/b", "c.txt"},
        {"c.txt", ".", "c.txt"},
        {"a\\b\\c.txt", "a\\b", "c.txt"},
        {"/abs/dir/", "/abs/dir", ""},
    };
    for (const PathCase& k : paths) {
        EXPECT_EQ(k.folder, res::SplitePath(std::string(k.path))) << k.path;
        EXPECT_EQ(k.name, res::SpliteName(std::string(k.path))) << k.path;
    }
    char small[4];
    EXPECT_EQ(small, res::SplitePath("ab/c", small, sizeof(small)));
    EXPECT_STREQ("ab", small);
    EXPECT_EQ(nullptr, res::SpliteName("ab/long.txt", small, sizeof(small)));
    EXPECT_STREQ("", small);

    using V = std::vector<std::string>;
    EXPECT_EQ((V{"a", "", "b", ""}), res::split("a,,b,", ","));
    EXPECT_EQ((V{"k", "v=1", "x"}), res::split("k::v=1::x", "::"));
    EXPECT_EQ(V{}, res::split("", ","));
    EXPECT_EQ(V{}, res::split("abc", ""));

    struct TokCase {
        const char* text;
        const char* delims;
        int limit;
        V pieces;
    } const toks[] = {
        {"a:b:c", ":", 1, {"a", "b:c"}},
        {"a:b:c", ":", 0, {"a", "b", "c"}},
        {"::a::b:", ":", 0, {"a", "b"}},
        {"x@y@z@w", "@", 2, {"x", "y", "z@w"}},
        {"", ":", 0, {}},
        {":::", ":", 0, {}},
    };
    for (const TokCase& k : toks) {
        std::list<std::string> out{"kept"};
        res::stringtok(out, k.text, k.delims, k.limit);
        V expected{"kept"};
        expected.insert(expected.end(), k.pieces.begin(), k.pieces.end());
        EXPECT_EQ(expected, V(out.begin(), out.end())) << k.text << " limit " << k.limit;
    }

    EXPECT_EQ("mixed case 1", res::strToLower("MiXeD CASE 1"));
    EXPECT_TRUE(res::CompareStrNoCase("Button.PNG", "button.png"));
    EXPECT_FALSE(res::CompareStrNoCase("button1", "button2"));
}

TEST(VxResource, OpensFilesAndXmlDocuments)
{
    TempDir dir("vxres");
    ASSERT_TRUE(dir.write("small.bin", std::string("ab\0cd", 5)));
    ASSERT_TRUE(dir.write("good.xml", "<root a=\"1\"><child/></root>"));
    ASSERT_TRUE(dir.write("bad.xml", "<root><child></root>"));
    ASSERT_TRUE(dir.write("empty.xml", ""));

    unsigned long size = 99;
    unsigned char* data = res::OpenFile(dir.file("small.bin").c_str(), &size);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(5u, size);
    EXPECT_EQ(0, std::memcmp(data, "ab\0cd", 5));
    res::CloseFile(data);  // the shared buffer: must not be freed

    size = 99;
    EXPECT_EQ(nullptr, res::OpenFile(dir.file("missing.bin").c_str(), &size));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(nullptr, res::OpenFile(nullptr, &size));

    // Larger than the shared buffer: the caller's own buffer.
    const std::string big(cc::CCFileUtils::kSharedBufferSize + 10, 'q');
    ASSERT_TRUE(dir.write("big.bin", big));
    data = res::OpenFile(dir.file("big.bin").c_str(), &size);
    ASSERT_NE(nullptr, data);
    EXPECT_NE(cc::GetUnCompressBytesCache(), data);
    EXPECT_EQ(big.size(), size);
    res::CloseFile(data);

    struct XmlCase {
        const char* name;
        bool ok;
    } const xmls[] = {{"good.xml", true}, {"bad.xml", false}, {"empty.xml", false}, {"missing.xml", false}};
    for (const XmlCase& k : xmls) {
        tinyxml2::XMLDocument doc;
        EXPECT_EQ(k.ok, res::OpenXMLDocument(dir.file(k.name).c_str(), &doc)) << k.name;
    }
    tinyxml2::XMLDocument doc;
    ASSERT_TRUE(res::OpenXMLDocument(dir.file("good.xml").c_str(), &doc));
    EXPECT_EQ(1, doc.RootElement()->IntAttribute("a"));
    EXPECT_EQ(dir.file("good.xml"), res::GetFileFullPath(dir.file("good.xml").c_str()));

    tinyxml2::XMLDocument text;
    EXPECT_TRUE(res::OpenXMLDocumentFromText("<a><b x=\"2\"/></a>", &text));
    EXPECT_FALSE(res::OpenXMLDocumentFromText("<a>", &text));
    EXPECT_FALSE(res::OpenXMLDocumentFromText(nullptr, &text));
}

TEST(VxResource, BoundedReadsStopAtTheEndOfTheData)
{
    const unsigned char bytes[] = {1, 0, 0, 0, 0xFF, 0xFF, 7};
    res::BufferReader reader(bytes, sizeof(bytes));
    uint32_t a = 0;
    uint16_t b = 0;
    ASSERT_TRUE(reader.Read(&a));
    ASSERT_TRUE(reader.Read(&b));
    EXPECT_EQ(1u, a);
    EXPECT_EQ(0xFFFFu, b);
    uint32_t over = 0xDEADBEEF;
    EXPECT_FALSE(reader.Read(&over));  // one byte left
    EXPECT_EQ(0u, over);
    EXPECT_TRUE(reader.Failed());
    unsigned char last = 0;
    EXPECT_FALSE(reader.Read(&last));  // failure sticks
    EXPECT_EQ(6u, reader.Position());

    res::BufferReader huge(bytes, sizeof(bytes));
    EXPECT_FALSE(huge.Skip(static_cast<size_t>(-1)));

    const unsigned char* cursor = bytes;
    const unsigned char* end = bytes + sizeof(bytes);
    uint32_t v = 0;
    ASSERT_TRUE(res::ReadBufferData(&v, 4, cursor, end));
    EXPECT_EQ(bytes + 4, cursor);
    EXPECT_TRUE(res::ReadBufferData(&v, 0, cursor, end));
    EXPECT_FALSE(res::ReadBufferData(&v, 4, cursor, end));
    EXPECT_EQ(bytes + 4, cursor);
    EXPECT_EQ(0u, v);
}

TEST(VxResource, CreatesFoldersWithoutTouchingTheUmask)
{
    TempDir dir("vxdir");
    const mode_t mask = umask(022);
    umask(mask);

    EXPECT_TRUE(res::createDirectory(dir.file("one").c_str()));
    EXPECT_TRUE(res::createDirectory(dir.file("one").c_str()));  // exists already
    struct stat st;
    ASSERT_EQ(0, stat(dir.file("one").c_str(), &st));
    EXPECT_EQ(0755u & ~mask, st.st_mode & 0777u);
    EXPECT_EQ(mask, umask(mask));

    ASSERT_TRUE(dir.write("plain", "x"));
    EXPECT_FALSE(res::createDirectory(dir.file("plain").c_str()));
    EXPECT_FALSE(res::createDirectory(dir.file("no/such/parent").c_str()));

    res::CreateDirEx(dir.file("a/b\\c/d").c_str());
    ASSERT_EQ(0, stat(dir.file("a/b/c/d").c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(VxResource, InflatesZlibBuffers)
{
    const std::string text(5000, 'v');
    uLongf packedLen = compressBound(text.size());
    std::vector<unsigned char> packed(packedLen);
    ASSERT_EQ(Z_OK, compress(packed.data(), &packedLen, reinterpret_cast<const Bytef*>(text.data()), text.size()));

    std::vector<unsigned char> out(text.size());
    unsigned long outLen = out.size();
    EXPECT_EQ(Z_OK, res::UnCompressZip(out.data(), &outLen, packed.data(), packedLen));
    EXPECT_EQ(text.size(), outLen);
    EXPECT_EQ(text, std::string(out.begin(), out.end()));

    outLen = 100;
    EXPECT_EQ(Z_BUF_ERROR, res::UnCompressZip(out.data(), &outLen, packed.data(), packedLen));
    outLen = out.size();
    EXPECT_EQ(Z_DATA_ERROR, res::UnCompressZip(out.data(), &outLen, reinterpret_cast<const unsigned char*>("junk!"), 5));
}

// Writes a zip archive of (name, contents) entries; names ending in "/" are folders.
bool MakeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) {
        return false;
    }
    bool ok = true;
    for (const auto& e : entries) {
        zip_fileinfo info;
        std::memset(&info, 0, sizeof(info));
        ok = ok && zipOpenNewFileInZip64(zf, e.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        if (!e.second.empty()) {
            ok = ok && zipWriteInFileInZip(zf, e.second.data(), static_cast<unsigned>(e.second.size())) == ZIP_OK;
        }
        ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

TEST(VxResource, ExtractsZipArchivesAndReloadsLanguageTables)
{
    TempDir dir("vxzip");
    const std::string zipPath = dir.file("update.zip");
    const std::string bom = "\xEF\xBB\xBF";
    const std::string big(100000, 'z');
    ASSERT_TRUE(MakeZip(zipPath, {{"data/", ""},
                                  {"data/x.txt", "hello"},
                                  {"deep/er/big.bin", big},
                                  {"EngineConfig/language_10000_20000.txt", bom + "10001,reloaded text\n"}}));

    vx::language::Init(nullptr);
    EXPECT_STREQ("", vx::language::GetStringByID(10001));

    ASSERT_TRUE(res::UnCompressZip(zipPath.c_str(), dir.file("out").c_str()));
    EXPECT_EQ("hello", dir.read("out/data/x.txt"));
    EXPECT_EQ(big, dir.read("out/deep/er/big.bin"));
    EXPECT_STREQ("reloaded text", vx::language::GetStringByID(10001));
    vx::language::Destroy();

    // A destination given with its trailing "/" and an archive of folders only.
    const std::string folders = dir.file("folders.zip");
    ASSERT_TRUE(MakeZip(folders, {{"a/", ""}, {"a/b/", ""}}));
    EXPECT_TRUE(res::UnCompressZip(folders.c_str(), dir.folder().append("out2/").c_str()));
    EXPECT_TRUE(dir.exists("out2/a/b"));

    EXPECT_FALSE(res::UnCompressZip(dir.file("missing.zip").c_str(), dir.file("out3").c_str()));
    ASSERT_TRUE(dir.write("notzip.zip", "this is not an archive"));
    EXPECT_FALSE(res::UnCompressZip(dir.file("notzip.zip").c_str(), dir.file("out3").c_str()));
}

TEST(VxResource, RefusesZipEntriesThatLeaveTheFolder)
{
    TempDir dir("vxevil");
    const char* evilNames[] = {
        "../evil.txt", "/tmp/evil.txt", "\\evil.txt", "C:\\evil.txt", "c:evil.txt",
        "a/../../evil.txt", "..\\evil.txt", "ok/..", "",
    };
    int n = 0;
    for (const char* evil : evilNames) {
        SCOPED_TRACE(evil);
        const std::string zipPath = dir.file("evil" + std::to_string(n) + ".zip");
        const std::string dest = "dest" + std::to_string(n++);
        // A harmless entry first: the archive is refused before anything is written.
        ASSERT_TRUE(MakeZip(zipPath, {{"good.txt", "fine"}, {evil, "gotcha"}}));
        EXPECT_FALSE(res::UnCompressZip(zipPath.c_str(), dir.file(dest).c_str()));
        EXPECT_FALSE(dir.exists(dest + "/good.txt"));
        EXPECT_FALSE(dir.exists("evil.txt"));
    }

    // A symbolic link already in the folder does not lead entries out of it.
    ASSERT_TRUE(res::createDirectory(dir.file("linked").c_str()));
    ASSERT_TRUE(res::createDirectory(dir.file("elsewhere").c_str()));
    ASSERT_EQ(0, symlink(dir.file("elsewhere").c_str(), dir.file("linked/hop").c_str()));
    const std::string viaLink = dir.file("link.zip");
    ASSERT_TRUE(MakeZip(viaLink, {{"hop/evil.txt", "gotcha"}}));
    EXPECT_FALSE(res::UnCompressZip(viaLink.c_str(), dir.file("linked").c_str()));
    EXPECT_FALSE(dir.exists("elsewhere/evil.txt"));
}

TEST(VxResource, RefusesZipArchivesAnnouncingTooMuchData)
{
    TempDir dir("vxbomb");
    const std::string zipPath = dir.file("bomb.zip");
    ASSERT_TRUE(MakeZip(zipPath, {{"a.bin", std::string(1000, 'a')}}));
    // Announce 3.75 GiB in the central directory entry.
    std::string bytes = dir.read("bomb.zip");
    const size_t central = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(std::string::npos, central);
    const char announced[4] = {0, 0, 0, static_cast<char>(0xF0)};
    bytes.replace(central + 24, 4, announced, 4);
    ASSERT_TRUE(dir.write("bomb.zip", bytes));

    EXPECT_FALSE(res::UnCompressZip(zipPath.c_str(), dir.file("out").c_str()));
    EXPECT_FALSE(dir.exists("out/a.bin"));
}

TEST(VxResource, Md5OfTheRfcTestSuite)
{
    struct Case {
        const char* text;
        const char* digest;
    } const cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.digest, res::CMd5::MD5String(k.text)) << k.text;
    }
    // Each result is the caller's own: an earlier one survives a later call.
    const std::string first = res::CMd5::MD5String("a");
    const std::string second = res::CMd5::MD5String("abc");
    EXPECT_NE(first, second);
    EXPECT_EQ("0cc175b9c0f1b6a831c399e269772661", first);
    EXPECT_EQ("", res::CMd5::MD5String(static_cast<const char*>(nullptr)));
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", res::CMd5::MD5String("abcdef", 3));
}

}  // namespace
