// The download thread against a loopback HTTP server: names kept under the
// update folder, one transfer per queued URL, failures that leave the old
// file in place, digest checks, retries and stalled transfers.

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/DownLoadFile.h"
#include "HttpTestServer.h"
#include "TempDir.h"
#include "interface/login/VersionUpdateCodes.h"
#include "interface/login/VersionUpdatePage.h"
#include "vxResource/vxResource.h"

namespace {

// Builds the packed form of a text: four bytes of text length, four bytes of compressed length,
// both low byte first, then the zlib stream. "<list/>" therefore starts with 7, 0, 0, 0.
std::string Packed(const std::string& text)
{
    uLongf n = compressBound(text.size());
    // The buffer has the worst-case size; compress puts the real length into n, and the resize
    // drops the unused tail so that the header matches the body.
    std::string zip(n, '\0');
    compress(reinterpret_cast<Bytef*>(&zip[0]), &n, reinterpret_cast<const Bytef*>(text.data()), text.size());
    zip.resize(n);
    std::string out(8, '\0');
    for (int i = 0; i < 4; ++i) {
        // Shifting by 0, 8, 16 and 24 bits picks one byte each time: a length of 300 gives 44, 1,
        // 0, 0.
        out[i] = static_cast<char>(text.size() >> (8 * i));
        out[4 + i] = static_cast<char>(n >> (8 * i));
    }
    return out + zip;
}

std::string Md5(const std::string& text)
{
    return vx::resource::CMd5::MD5String(text.data(), text.size());
}

// The tests share one downloader, so its transfer count and URL records carry over from test to
// test. Checks on the count therefore compare it with a value read beforehand.
class DownLoadFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pDown = CDownLoadFile::getInstance();
        m_pDown->SetRootFolder(m_dir.folder() + "glend/");
        // The stalled-body test changes the time-outs of the shared downloader, so each test sets
        // them again.
        m_pDown->SetTimeouts(0, 0);
    }
    void TearDown() override { versionupdate::SetUpdateURL(""); }

    // Waits (real time: the worker is a real thread) until the URL's state is not 0;
    // the minute's limit only keeps a broken worker from hanging the test.
    int WaitState(const std::string& url)
    {
        // The steady clock is not moved by changes of the system time, so the limit holds.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            const int n = m_pDown->GetDownLoadState(url.c_str());
            if (n != 0) {
                return n;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Only reached when the minute is over. 0 is neither success (1) nor failure (-1), so the
        // caller's check fails.
        return 0;
    }

    TempDir m_dir{"download"};
    CDownLoadFile* m_pDown = nullptr;
};

TEST_F(DownLoadFileTest, RefusedNamesNeverLeaveTheUpdateFolder)
{
    // A URL that starts with this base keeps the whole rest as its name, inner double slash
    // included; another URL keeps only the part after its last slash. Parent steps, absolute
    // paths, drive letters, backslashes and names that end in a slash or are empty give "".
    const std::string base = "http://127.0.0.1:1/update/";
    struct Case {
        const char* url;
        const char* name;  // "" = refused
    } cases[] = {
        {"http://127.0.0.1:1/update/data//skillset.xml.vxzpk", "data//skillset.xml.vxzpk"},
        {"http://127.0.0.1:1/update/a.lua.vxzpk", "a.lua.vxzpk"},
        {"http://elsewhere/x/y/file.bin", "file.bin"},
        {"http://127.0.0.1:1/update/../secret", ""},
        {"http://127.0.0.1:1/update/data/../../x", ""},
        {"http://127.0.0.1:1/update/..", ""},
        {"http://127.0.0.1:1/update//etc/passwd", ""},
        {"http://127.0.0.1:1/update/c:/windows", ""},
        {"http://127.0.0.1:1/update/C:\\x", ""},
        {"http://127.0.0.1:1/update/a\\..\\b", ""},
        {"http://127.0.0.1:1/update/dir/", ""},
        {"http://127.0.0.1:1/update/", ""},
        {"http://elsewhere/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDownLoadFile::RelativeName(c.url, base), c.name) << c.url;
    }
    // A refused name fails at once, without a transfer.
    const int before = m_pDown->GetTransferCount();
    versionupdate::SetUpdateURL(base.c_str());
    m_pDown->RequestDownLoadFile("http://127.0.0.1:1/update/../escape");
    // Read without waiting: the refusal is recorded by the request itself.
    EXPECT_EQ(m_pDown->GetDownLoadState("http://127.0.0.1:1/update/../escape"), -1);
    m_pDown->RequestDownLoadFile("file:///etc/passwd");
    EXPECT_EQ(m_pDown->GetDownLoadState("file:///etc/passwd"), -1);
    EXPECT_EQ(m_pDown->GetTransferCount(), before);
}

TEST_F(DownLoadFileTest, FetchesCheckedFilesAndKeepsOldOnesOnFailure)
{
    const std::string good = "print('updated')\n";
    HttpTestServer server;
    server.route("/update/data//skillset.xml.vxzpk", {200, Packed(good), "", 0, true});
    server.route("/update/bad.lua.vxzpk", {200, Packed("altered"), "", 0, true});
    server.route("/update/slow.bin", {200, "slow", "", 300});
    ASSERT_TRUE(server.start());
    const std::string base = server.url("/update/");
    versionupdate::SetUpdateURL(base.c_str());
    // Old copies lie in place before the transfers, so a failed download can be shown to leave
    // them alone.
    ASSERT_TRUE(m_dir.write("glend/missing.lua.vxzpk", "old missing"));
    ASSERT_TRUE(m_dir.write("glend/bad.lua.vxzpk", "old bad"));

    // Never-requested URLs read as zero.
    EXPECT_EQ(m_pDown->GetDownLoadState((base + "never").c_str()), 0);
    EXPECT_EQ(m_pDown->GetTotalDownLoadByte((base + "never").c_str()), 0.0f);

    const std::string skill = base + "data//skillset.xml.vxzpk";
    // The code is taken over the unpacked text, not over the bytes sent, while the file on disk
    // stays packed, as the read below shows. It is set before the request because the worker may
    // begin at once.
    m_pDown->SetExpectedCode(skill.c_str(), Md5(good));
    m_pDown->RequestDownLoadFile(skill.c_str());
    ASSERT_EQ(WaitState(skill), 1);
    // The double slash of the URL's name becomes a single folder step on disk.
    EXPECT_EQ(m_dir.read("glend/data/skillset.xml.vxzpk"), Packed(good));
    EXPECT_FALSE(m_dir.exists("glend/data/skillset.xml.vxzpk.part"));

    // 404: failed, the previous file untouched, no partial file left.
    const std::string missing = base + "missing.lua.vxzpk";
    m_pDown->RequestDownLoadFile(missing.c_str());
    EXPECT_EQ(WaitState(missing), -1);
    EXPECT_EQ(m_dir.read("glend/missing.lua.vxzpk"), "old missing");
    EXPECT_FALSE(m_dir.exists("glend/missing.lua.vxzpk.part"));

    // Content that does not match the list's code is not installed.
    const std::string bad = base + "bad.lua.vxzpk";
    // The code belongs to another text, so the transfer itself succeeds and only the digest check
    // fails.
    m_pDown->SetExpectedCode(bad.c_str(), Md5("what the list promised"));
    m_pDown->RequestDownLoadFile(bad.c_str());
    EXPECT_EQ(WaitState(bad), -1);
    EXPECT_EQ(m_dir.read("glend/bad.lua.vxzpk"), "old bad");

    // A retry resets the record at once and downloads again.
    m_pDown->SetExpectedCode(bad.c_str(), Md5("altered"));
    m_pDown->RequestDownLoadFile(bad.c_str());
    // If the old -1 were still there, WaitState would return the earlier failure before the second
    // transfer had run.
    EXPECT_NE(m_pDown->GetDownLoadState(bad.c_str()), -1);
    EXPECT_EQ(WaitState(bad), 1);
    EXPECT_EQ(m_dir.read("glend/bad.lua.vxzpk"), Packed("altered"));

    // Duplicate requests while queued or in transfer: one transfer.
    const std::string slow = base + "slow.bin";
    // Counted from here, because the transfers above are already in the total.
    const int before = m_pDown->GetTransferCount();
    for (int i = 0; i < 3; ++i) {
        m_pDown->RequestDownLoadFile(slow.c_str());
    }
    // Gives the worker time to take the URL from the queue, so the fourth request meets a transfer
    // in progress and not a queued one.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_pDown->RequestDownLoadFile(slow.c_str());
    EXPECT_EQ(WaitState(slow), 1);
    EXPECT_EQ(m_pDown->GetTransferCount(), before + 1);
    // The four bytes of "slow".
    EXPECT_EQ(m_pDown->GetDownLoadByte(slow.c_str()), 4.0f);
    int slowRequests = 0;
    for (const HttpTestServer::Request& r : server.requests()) {
        // The comparison adds 1 or 0, so the server's own record confirms the single request.
        slowRequests += r.path == "/update/slow.bin";
    }
    EXPECT_EQ(slowRequests, 1);
}

TEST_F(DownLoadFileTest, StalledBodyEndsByTimeOut)
{
    HttpTestServer server;
    HttpTestServer::Route stall;
    stall.body = "partial";
    // Without a length the client cannot tell from the header how much is still to come. The delay
    // of ten minutes is far beyond the minute WaitState allows.
    stall.sendLength = false;
    stall.delayMs = 600000;  // the body would complete the download; only the time-out fails it
    server.route("/update/stall.bin", stall);
    ASSERT_TRUE(server.start());
    versionupdate::SetUpdateURL(server.url("/update/").c_str());
    ASSERT_TRUE(m_dir.write("glend/stall.bin", "old"));
    // Set before the request so that they are in force when the transfer starts.
    m_pDown->SetTimeouts(1, 1);
    const std::string url = server.url("/update/stall.bin");
    m_pDown->RequestDownLoadFile(url.c_str());
    EXPECT_EQ(WaitState(url), -1);
    EXPECT_EQ(m_dir.read("glend/stall.bin"), "old");
}

TEST(PackedText, HeaderAndInflationAreChecked)
{
    std::string out;
    const std::string good = Packed("<list/>");
    EXPECT_TRUE(versionupdate::UnpackText(good.data(), good.size(), &out));
    EXPECT_EQ(out, "<list/>");
    std::string wrongLength = good;
    // The header now promises 9 bytes of text while the stream holds 7.
    wrongLength[0] = 9;
    std::string pastBody = good;
    // The compressed length becomes 127, more than the bytes that follow the header.
    pastBody[4] = static_cast<char>(0x7f);
    std::string huge = good;
    // Changes the top byte of the text length, which then reads 2,130,706,439.
    huge[3] = 0x7f;
    // The first case is one byte shorter than the header, and the last has lost the final two
    // bytes of its stream.
    const std::string cases[] = {good.substr(0, 7), wrongLength, pastBody, huge, good.substr(0, good.size() - 2)};
    for (const std::string& c : cases) {
        EXPECT_FALSE(versionupdate::UnpackText(c.data(), c.size(), &out));
        // The output still held "<list/>" from the good text, so a failure has to clear it.
        EXPECT_TRUE(out.empty());
    }
    EXPECT_FALSE(versionupdate::UnpackText(nullptr, 0, &out));
}

}  // namespace
