// Property lists read into dictionaries, arrays and strings through the
// platform file utilities, and whole files read as strings.

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "FileFolders.h"
#include "TempDir.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"

using cc::CCArray;
using cc::CCDictionary;
using cc::CCFileUtils;
using cc::CCString;

namespace {

// Wraps a body in the XML header, doctype and plist root so that each test spells out just the
// value it needs. An empty body gives a well-formed plist without a root value.
std::string Plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// A missing key and a value that is not a CCString both give the marker: dynamic_cast turns either
// into null. A failed comparison then prints text instead of dereferencing null.
const char* Text(CCDictionary* d, const char* key)
{
    CCString* s = dynamic_cast<CCString*>(d->objectForKey(key));
    return s ? s->getCString() : "<missing>";
}

// The index is tested before objectAtIndex is called, so a position past the end also gives the
// marker.
const char* Text(CCArray* a, unsigned i)
{
    CCString* s = i < a->count() ? dynamic_cast<CCString*>(a->objectAtIndex(i)) : nullptr;
    return s ? s->getCString() : "<missing>";
}

class PlistTest : public ::testing::Test {
protected:
    // Points the file utilities at the temporary folder, so names such as "cfg/all.plist" refer to
    // files the test has just written. TearDown undoes this while the folder still exists, because
    // members are destroyed after it runs.
    void SetUp() override
    {
        fu = UseFileFolders(res.folder(), res.path());
    }
    void TearDown() override { ResetFileFolders(); }

    TempDir res{"plist"};
    CCFileUtils* fu = nullptr;
};

TEST_F(PlistTest, DictionaryConvertsEveryValueKind)
{
    // One entry for each kind of value, 13 keys in all. The data and date entries are expected to
    // be left out without spoiling the rest, which gives the count of 11 checked below.
    ASSERT_TRUE(res.write("cfg/all.plist", Plist(R"(<dict>
  <key>name</key><string>Veil &amp; Sword</string>
  <key>empty</key><string></string>
  <key>count</key><integer> 42 </integer>
  <key>neg</key><integer>-7</integer>
  <key>big</key><integer>18446744073709551615</integer>
  <key>ratio</key><real>0.1</real>
  <key>whole</key><real>2.0</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>blob</key><data>AAEC</data>
  <key>when</key><date>2014-01-01T00:00:00Z</date>
  <key>inner</key><dict><key>deep</key><dict><key>leaf</key><string>x</string></dict></dict>
  <key>grid</key><array><array><string>a</string><string>b</string></array><array/><integer>3</integer></array>
</dict>)")));

    // The create call hands the caller one reference, not an autoreleased object, which is why the
    // test ends with a release.
    CCDictionary* d = fu->createCCDictionaryWithContentsOfFile("cfg/all.plist");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(1u, d->retainCount());
    EXPECT_STREQ("Veil & Sword", Text(d, "name"));
    EXPECT_STREQ("", Text(d, "empty"));
    // Numbers arrive as strings: spaces around an integer are trimmed, 2^64 - 1 must survive
    // although it does not fit a signed 64-bit value, 2.0 loses its fraction, and booleans become
    // "1" and "0".
    EXPECT_STREQ("42", Text(d, "count"));
    EXPECT_STREQ("-7", Text(d, "neg"));
    EXPECT_STREQ("18446744073709551615", Text(d, "big"));
    EXPECT_STREQ("0.1", Text(d, "ratio"));
    EXPECT_STREQ("2", Text(d, "whole"));
    EXPECT_STREQ("1", Text(d, "on"));
    EXPECT_STREQ("0", Text(d, "off"));
    EXPECT_EQ(nullptr, d->objectForKey("blob"));
    EXPECT_EQ(nullptr, d->objectForKey("when"));
    EXPECT_EQ(11u, d->count());

    CCDictionary* inner = dynamic_cast<CCDictionary*>(d->objectForKey("inner"));
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(1u, inner->retainCount());  // the parent holds the only reference
    CCDictionary* deep = dynamic_cast<CCDictionary*>(inner->objectForKey("deep"));
    ASSERT_NE(nullptr, deep);
    EXPECT_STREQ("x", Text(deep, "leaf"));

    CCArray* grid = dynamic_cast<CCArray*>(d->objectForKey("grid"));
    ASSERT_NE(nullptr, grid);
    ASSERT_EQ(3u, grid->count());
    CCArray* row = dynamic_cast<CCArray*>(grid->objectAtIndex(0));
    ASSERT_NE(nullptr, row);
    EXPECT_STREQ("a", Text(row, 0));
    EXPECT_STREQ("b", Text(row, 1));
    // An empty array stays in place as an element; were it dropped, the integer after it would
    // move from index 2 to index 1.
    CCArray* emptyRow = dynamic_cast<CCArray*>(grid->objectAtIndex(1));
    ASSERT_NE(nullptr, emptyRow);
    EXPECT_EQ(0u, emptyRow->count());
    EXPECT_STREQ("3", Text(grid, 2));

    // Keys come back in file order.
    std::string order;
    CCDICT_FOREACH(d, el) { order += std::string(el->getStrKey()) + ","; }
    EXPECT_EQ("name,empty,count,neg,big,ratio,whole,on,off,inner,grid,", order);
    d->release();
}

TEST_F(PlistTest, ArrayRootAndMismatchedRoots)
{
    ASSERT_TRUE(res.write("cfg/list.plist",
                          Plist("<array><string>one</string><dict><key>k</key><true/></dict><real>1.5</real></array>")));
    ASSERT_TRUE(res.write("cfg/dict.plist", Plist("<dict><key>k</key><string>v</string></dict>")));

    CCArray* a = fu->createCCArrayWithContentsOfFile("cfg/list.plist");
    ASSERT_NE(nullptr, a);
    ASSERT_EQ(3u, a->count());
    EXPECT_STREQ("one", Text(a, 0));
    CCDictionary* d = dynamic_cast<CCDictionary*>(a->objectAtIndex(1));
    ASSERT_NE(nullptr, d);
    EXPECT_STREQ("1", Text(d, "k"));
    EXPECT_STREQ("1.5", Text(a, 2));
    a->release();

    // A root of the other kind gives an empty container rather than null, and the caller still
    // owns it and must release it.
    CCArray* wrongArray = fu->createCCArrayWithContentsOfFile("cfg/dict.plist");
    ASSERT_NE(nullptr, wrongArray);
    EXPECT_EQ(0u, wrongArray->count());
    wrongArray->release();
    CCDictionary* wrongDict = fu->createCCDictionaryWithContentsOfFile("cfg/list.plist");
    ASSERT_NE(nullptr, wrongDict);
    EXPECT_EQ(0u, wrongDict->count());
    wrongDict->release();
}

TEST_F(PlistTest, MissingOrDamagedFilesGiveEmptyContainers)
{
    // The 300 nested arrays are balanced, so this body is well-formed XML and has to be refused
    // for its depth alone.
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 300; ++i) {
        deep += "</array>";
    }
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
    };
    const Case cases[] = {
        {"missing file", ""},
        {"not XML", "this is not xml <dict"},
        {"key without value", Plist("<dict><key>a</key></dict>")},
        {"value without key", Plist("<dict><string>a</string></dict>")},
        {"unknown element", Plist("<dict><key>a</key><bogus/></dict>")},
        {"bad integer", Plist("<dict><key>a</key><integer>12x</integer></dict>")},
        {"bad real", Plist("<dict><key>a</key><real>fast</real></dict>")},
        {"nesting too deep", Plist("<dict><key>a</key>" + deep + "</dict>")},
        {"empty plist", Plist("")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives each case its own file name, so the case without bytes finds no file
        // and no case reads what an earlier one wrote.
        const std::string name = "bad/" + std::to_string(n++) + ".plist";
        if (!c.bytes.empty()) {
            ASSERT_TRUE(res.write(name, c.bytes));
        }
        CCDictionary* d = fu->createCCDictionaryWithContentsOfFile(name);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(0u, d->count());
        d->release();
        // The same file is read as an array too. Where the root is a dictionary, the result has to
        // be empty for the wrong root as well as for the damage.
        CCArray* a = fu->createCCArrayWithContentsOfFile(name);
        ASSERT_NE(nullptr, a);
        EXPECT_EQ(0u, a->count());
        a->release();
    }
}

TEST_F(PlistTest, ContentsOfFileHelpersAreAutoreleased)
{
    ASSERT_TRUE(res.write("cfg/d.plist", Plist("<dict><key>k</key><string>v</string></dict>")));
    const std::string script = "print('hi')\n-- 100% lua\n";
    std::string packed(8, '\0');
    // len goes in as the capacity of the output buffer and comes back as the compressed size, so
    // the stream has to be cut to it before it is written.
    uLongf len = compressBound(script.size());
    std::string stream(len, '\0');
    ASSERT_EQ(Z_OK, compress(reinterpret_cast<Bytef*>(&stream[0]), &len,
                             reinterpret_cast<const Bytef*>(script.data()), script.size()));
    stream.resize(len);
    // Fills an 8-byte header, low byte first: bytes 0 to 3 hold the plain size, bytes 4 to 7 the
    // compressed size. The script has 24 characters, so the header starts 18 00 00 00 in hex.
    for (int i = 0; i < 4; ++i) {
        packed[i] = static_cast<char>((script.size() >> (8 * i)) & 0xFF);
        packed[4 + i] = static_cast<char>((len >> (8 * i)) & 0xFF);
    }
    // Stored under the longer name but requested below as "script/main.lua", so the lookup has to
    // find the packed file and unpack it. The percent sign in the script would be mangled if the
    // contents were used as a format string.
    ASSERT_TRUE(res.write("script/main.lua.vxzpk", packed + stream));
    // The explicit length 4 keeps the zero byte and the "c" in the file; read back as a C string,
    // the text ends at "ab".
    ASSERT_TRUE(res.write("script/zero.txt", std::string("ab\0c", 4)));

    // A pool of its own lets the pop below release what the helpers created at a known point.
    cc::CCPoolManager::sharedPoolManager()->push();
    CCDictionary* d = CCDictionary::createWithContentsOfFile("cfg/d.plist");
    ASSERT_NE(nullptr, d);
    EXPECT_STREQ("v", Text(d, "k"));
    CCString* s = CCString::createWithContentsOfFile("script/main.lua");
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(script, s->getCString());
    CCString* cut = CCString::createWithContentsOfFile("script/zero.txt");
    ASSERT_NE(nullptr, cut);
    EXPECT_STREQ("ab", cut->getCString());
    EXPECT_EQ(nullptr, CCString::createWithContentsOfFile("script/none.lua"));

    // Adds a second reference to the one the pool will drop, so d outlives the pop with a count of
    // 1 and needs the final release.
    d->retain();
    EXPECT_EQ(1u, d->autoreleaseCount());
    cc::CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(1u, d->retainCount());
    d->release();
}

}  // namespace
