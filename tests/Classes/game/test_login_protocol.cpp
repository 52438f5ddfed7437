// Login-server protocol of the game manager: what each login-server message
// changes, the layouts the senders put on the wire, and the saved account.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "LoopbackPeer.h"
#include "WireBytes.h"
#include "data/PublicDefineConfig.h"
#include "interface/framework/Interface.h"
#include "interface/login/LoginPage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "platform/linux/CCDevice.h"
#include "support/user_default/CCUserDefault.h"

namespace {

// Replies are built as raw bytes and pushed through msgParse, while commands the manager sends are
// caught by a loopback peer, deciphered and compared by offset. The login server override leads
// new login connections to that peer. Page states, zone lists, the cipher settings and the
// override are shared by the whole process, so tests set them before use. This key is the 16 bytes
// that nextCommand deciphers with and that the server choice must install; the array also holds a
// closing zero, so copies take 16 bytes and not its size.
const char kLoginKey[] = "Qm7tRw2bHk9pLd4z";

// Builds a zero-filled command of len bytes, which must be at least 2. Fields a test does not set
// read as 0 or as empty strings, so texts can be copied in without a terminator.
std::string cmd(uint8_t byParam, size_t len) {
    std::string c(len, '\0');
    c[0] = 2;
    c[1] = static_cast<char>(byParam);
    return c;
}

// One entry takes 64 + 20 + 4 + 1 + 1 + 1 = 91 bytes, in the order the parser reads them.
std::string zoneEntry(const std::string& name, uint32_t id, bool recommended, uint8_t load, bool open) {
    return WireField(name, 64) + WireField("lbl", 20) + WireU32(id) + static_cast<char>(recommended) + static_cast<char>(load) +
           static_cast<char>(open);
}

// The count is stored at offset 6 and the entries start at 10. It is passed apart from the entries
// so that a test can announce more than it sends.
std::string zoneList(const std::vector<std::string>& entries, uint32_t count) {
    std::string c = cmd(4, 6) + WireU32(count);
    for (const std::string& e : entries) c += e;
    return c;
}

class LoginProtocolTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // State 0 is the baseline; a reply that must change nothing is recognised by the state
        // still being 0.
        startUp()->SetState(0);
        versionupdate::GetServerListInfo().clear();
        versionupdate::GetRecommendServerListInfo().clear();
        versionupdate::SetLoginServerOverride("127.0.0.1", peer.port());
    }
    void TearDown() override {
        // An empty host with port 0 removes the override, so later tests do not connect to a peer
        // that is gone.
        versionupdate::SetLoginServerOverride("", 0);
        GameTest::TearDown();
    }

    static versionupdate::CVersionUpdatePage* startUp() { return versionupdate::CVersionUpdatePage::GetInstance(); }

    // Takes a copy because msgParse wants a writable buffer, so the caller's reply can be changed
    // and parsed again.
    void parse(std::string c) {
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&c[0]), static_cast<int>(c.size()));
    }

    // The next enciphered frame the login peer receives, deciphered; the
    // padding is cut off to the command length given.
    std::string nextCommand(size_t len) {
        // Update lets the connection push out its queued bytes; without it the peer could wait for
        // nothing.
        m_pManager->GetClientConnect()->Update();
        if (!accepted) accepted = peer.accept(2000);
        // Four header bytes plus the command are rounded up to the 8-byte cipher block: 331 gives
        // (331 + 11) & ~7 = 336, and 10 gives 16.
        const size_t total = (len + 11) & ~size_t(7);
        const std::string wire = WireRC5(peer.recv(total, 2000), kLoginKey, false);
        // A short read gives an empty string, which the size check in the caller then reports.
        if (wire.size() < 4 + len) return std::string();
        // The header has its top bit set and holds the padded length without the header itself,
        // 332 for a 331-byte command.
        EXPECT_EQ(WireLE32(wire, 0), 0x80000000u | static_cast<uint32_t>(total - 4));
        return wire.substr(4, len);
    }

    LoopbackPeer peer;
    // True once the peer has taken a client. A test that expects a new connection closes the old
    // client and clears this, or nextCommand would not accept again.
    bool accepted = false;
};

}  // namespace

TEST_F(LoginProtocolTest, VersionCheckReplyStatuses) {
    // Statuses 0 and 1 both end in state 6, status 2 in state 10, and status 3 leaves the state at
    // 0.
    struct Case {
        int status;
        int state;
        const char* url;
    } cases[] = {{0, 6, "http://a/"}, {1, 6, "http://b/"}, {2, 10, "http://c/"}, {3, 0, "http://c/"}};
    versionupdate::SetUpdateURL("");
    for (const Case& c : cases) {
        // State 3 goes straight on to loading: resource update is off in tests.
        startUp()->SetState(0);
        SetString(189006, "version refused");
        std::string reply = cmd(1, 527);
        // The URL starts at 270 and the status is the last byte, at 526, so the full reply is 527
        // bytes long.
        std::memcpy(&reply[270], c.url, std::strlen(c.url));
        reply[526] = static_cast<char>(c.status);
        parse(reply);
        EXPECT_EQ(startUp()->GetState(), c.state) << "status " << c.status;
        EXPECT_EQ(versionupdate::GetUpdateURL(), c.url) << "status " << c.status;
    }
    EXPECT_EQ(startUp()->GetTips(), "version refused");
    // A reply cut short changes nothing.
    startUp()->SetState(0);
    // One byte short, so the status is missing. Had the zeros been accepted as status 0, the state
    // would have become 6.
    parse(cmd(1, 526));
    EXPECT_EQ(startUp()->GetState(), 0);
}

TEST_F(LoginProtocolTest, ServerListReplacesBothLists) {
    vx::net::ClientConnect& conn = *m_pManager->GetClientConnect();
    conn.SetServerAddr("127.0.0.1", peer.port(), false);
    // The connection has to be up first, or the check that the list closes it would prove nothing.
    ASSERT_TRUE(conn.ConnectServerBlock());

    // An open zone gets status 1 for load 0 and 2 for load 1, and a closed zone gets 0 whatever
    // its load. The recommended zone appears in both lists, even though it is closed.
    parse(zoneList({zoneEntry("One", 1, false, 0, true), zoneEntry("Two", 2, false, 1, true),
                    zoneEntry("Three", 3, true, 0, false)}, 3));
    EXPECT_FALSE(conn.IsConnected()) << "the list closes the login connection";
    // This is a reference to the live list, so the later checks see each replacement without
    // fetching it again.
    const auto& all = versionupdate::GetServerListInfo();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].strName, "One");
    EXPECT_EQ(all[0].dwStatus, 1u);
    EXPECT_EQ(all[1].dwStatus, 2u);
    EXPECT_EQ(all[2].dwStatus, 0u) << "closed";
    ASSERT_EQ(versionupdate::GetRecommendServerListInfo().size(), 1u);
    EXPECT_EQ(versionupdate::GetRecommendServerListInfo()[0].dwZoneID, 3u);

    // Load 3 gives status 0; a second list replaces the first.
    parse(zoneList({zoneEntry("Four", 4, true, 3, true)}, 1));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].dwStatus, 0u);
    ASSERT_EQ(versionupdate::GetRecommendServerListInfo().size(), 1u);
    EXPECT_EQ(versionupdate::GetRecommendServerListInfo()[0].dwZoneID, 4u);

    // A count that does not fit changes nothing and keeps the connection.
    ASSERT_TRUE(conn.ConnectServerBlock());
    // The first count claims two entries but only one follows. The second, 0x02000000 entries of
    // 91 bytes, comes to 3,053,453,312 bytes, more than a signed 32-bit size can hold, so the
    // check must not wrap.
    parse(zoneList({zoneEntry("Five", 5, false, 0, true)}, 2));
    parse(zoneList({}, 0x02000000));
    EXPECT_TRUE(conn.IsConnected());
    // The one entry left is zone Four from the list before.
    EXPECT_EQ(all.size(), 1u);
    // An empty list still closes the connection.
    parse(zoneList({}, 0));
    EXPECT_FALSE(conn.IsConnected());
    EXPECT_TRUE(all.empty());
}

TEST_F(LoginProtocolTest, GameServerAddressAndRefusals) {
    // The fields start at 2 for the address, 34 for the port, 38 for the token, 102 for the
    // account and 166 for the final value, which ends the command at 170.
    std::string addr = cmd(6, 170);
    std::memcpy(&addr[2], "10.1.2.3", 8);
    std::memcpy(&addr[34], WireU32(7001).data(), 4);
    std::memcpy(&addr[38], "tok", 3);
    std::memcpy(&addr[102], "acc", 3);
    std::memcpy(&addr[166], WireU32(99).data(), 4);
    // 169 bytes cut off the last byte of the final value, so the whole message is dropped rather
    // than read in part.
    parse(addr.substr(0, 169));
    EXPECT_EQ(startUp()->GetState(), 0) << "a short address changes nothing";
    parse(addr);
    EXPECT_EQ(startUp()->GetState(), 9);
    const versionupdate::tagLogicServerInfo& info = versionupdate::GetLogicServerInfo();
    EXPECT_EQ(info.strIP, "10.1.2.3");
    EXPECT_EQ(info.nPort, 7001);
    EXPECT_EQ(info.strToken, "tok");
    EXPECT_EQ(info.strAccName, "acc");
    EXPECT_EQ(info.dwValue, 99u);

    // 2/9: 0 nothing; 7 landing controls and prompt 4030; 8 only the controls.
    CMoorLandPage* landing = m_pInterface->GetMoorLandPage();
    ASSERT_NE(landing, nullptr);
    SetString(4030, "token seven");
    struct Case {
        int result;
        bool controls;
    } cases[] = {{0, false}, {7, true}, {8, true}};
    for (const Case& c : cases) {
        // Cleared for each case, because result 7 sets it and would otherwise make result 8 pass
        // by itself.
        landing->m_bControlsShown = false;
        std::string reply = cmd(9, 664);
        // The result is a four-byte number at 650, inside a reply of fixed length.
        std::memcpy(&reply[650], WireU32(static_cast<uint32_t>(c.result)).data(), 4);
        parse(reply);
        EXPECT_EQ(landing->m_bControlsShown, c.controls) << "result " << c.result;
    }
}

TEST_F(LoginProtocolTest, LoginNotice) {
    CLoginPage* login = m_pInterface->GetLoginPage();
    ASSERT_NE(login, nullptr);
    const std::string text = "first\r\nsecond";
    // After the two command bytes come a four-byte field and the text length, 5 + 2 + 6 = 13 here,
    // and then the text.
    parse(cmd(253, 2) + WireU32(0) + WireU32(static_cast<uint32_t>(text.size())) + text);
    ASSERT_EQ(login->m_vNoticeLines.size(), 2u);
    EXPECT_EQ(login->m_vNoticeLines[1], "second");
    // A length past the data, or 0, leaves the notice as it is.
    parse(cmd(253, 2) + WireU32(0) + WireU32(1000) + "short");
    parse(cmd(253, 2) + WireU32(0) + WireU32(0));
    // The notice keeps its raw text with the line break; only the page splits it into lines.
    EXPECT_EQ(m_pManager->m_strLoginNotice, text);
}

TEST_F(LoginProtocolTest, SenderLayouts) {
    // Account login on the current connection: fields cut to 63 bytes.
    vx::net::bIsEncypt = true;
    // Cipher flag and key are globals, set before connecting so that the frame can be deciphered
    // with the same key.
    std::memcpy(vx::net::key, kLoginKey, 16);
    vx::net::ClientConnect& conn = *m_pManager->GetClientConnect();
    conn.SetServerAddr("127.0.0.1", peer.port(), false);
    ASSERT_TRUE(conn.ConnectServerBlock());
    // 70 letters do not fit the 64-byte field at 202; 63 are kept, so a closing zero remains
    // before the password at 266.
    const std::string account(70, 'a');
    m_pManager->LoginGame(account.c_str(), "pw");
    const std::string login = nextCommand(331);
    ASSERT_EQ(login.size(), 331u);
    EXPECT_EQ(WireLE32(login, 2), 1u);
    EXPECT_EQ(login.substr(202, 64), std::string(63, 'a') + '\0');
    EXPECT_EQ(login.substr(266, 3), std::string("pw\0", 3));

    // Token login with a five-letter product code: 664 bytes, 6 at 654.
    m_pManager->TokenLogin("plat", "user", "tok", "abcde", 3);
    // TokenLogin has opened a connection of its own. The old client is dropped so that nextCommand
    // accepts and reads the new one.
    peer.closeClient();
    accepted = false;
    const std::string token = nextCommand(664);
    ASSERT_EQ(token.size(), 664u);
    EXPECT_EQ(WireLE32(token, 654), 6u);
    // The code is the only field of variable length. Its size counts the closing zero, 5 + 1 = 6,
    // and 658 + 6 gives the 664 bytes.
    EXPECT_EQ(token.substr(658, 6), std::string("abcde\0", 6));
    EXPECT_EQ(token.substr(322, 4), std::string("tok\0", 4));
    EXPECT_EQ(WireLE32(token, 646), 3u);

    // The device post goes out once per run; a long model name is cut to 31 bytes.
    cc::LayzInitMachineInfo();
    // The machine info is global, so the real model name is kept and put back after the check.
    const std::string savedModel = cc::g_machineInfo.strModel;
    cc::g_machineInfo.strModel = std::string(40, 'm');
    // The flag marks the post as done, so it is cleared to let the first call send.
    g_bPostClientInfoToServer = false;
    m_pManager->CheckAndPostInfoToServer();
    peer.closeClient();
    accepted = false;
    const std::string post = nextCommand(567);
    ASSERT_EQ(post.size(), 567u);
    EXPECT_EQ(post[1], 10);
    EXPECT_EQ(WireLE32(post, 34), 1u);
    EXPECT_EQ(post.substr(166, 10), WireField("127.0.0.1", 10));
    EXPECT_EQ(post.substr(2, 32), std::string(31, 'm') + '\0');
    cc::g_machineInfo.strModel = savedModel;
    EXPECT_TRUE(g_bPostClientInfoToServer);
    // The connection is closed first, so that a second post would betray itself by connecting
    // again.
    conn.Disconnect();
    m_pManager->CheckAndPostInfoToServer();
    EXPECT_FALSE(conn.IsConnected()) << "a second post does not even connect";
}

TEST_F(LoginProtocolTest, DispatchRoutes) {
    // {2, x} always reaches the login parser; {3, 1} and an empty slot are dropped.
    std::string check = cmd(1, 527);
    check[526] = 1;
    parse(check);
    EXPECT_EQ(startUp()->GetState(), 6) << "resource update is off: state 3 goes on to loading";
    startUp()->SetState(0);
    // The bytes are the same as in the reply that led to state 6; only the first one differs, so a
    // state still at 0 shows that the message was not routed to the login parser.
    check[0] = 3;
    parse(check);
    check[0] = 1;
    check[1] = 8;
    parse(check);
    EXPECT_EQ(startUp()->GetState(), 0);
    // The extended command with an unknown sub-id is dropped; a short one too.
    std::string ext(10, '\0');
    ext[0] = 1;
    ext[1] = static_cast<char>(247);
    ext[6] = 8;
    parse(ext);
    parse(ext.substr(0, 7));
    // Confirms that sub-id 8 has no handler; with one registered, the drop above would not have
    // been tested.
    EXPECT_EQ(m_pManager->GetMsgExHandleFun(8), nullptr);
}

TEST_F(LoginProtocolTest, SavedAccountKeepsNoPassword) {
    m_pManager->SetAccAndPassward("tester", "secret123");
    // A null password voids the whole call: the account stays "tester" too.
    m_pManager->SetAccAndPassward("other", nullptr);
    EXPECT_EQ(m_pManager->m_strAccount, "tester");
    m_pManager->SaveLocalInfo();
    cc::CCUserDefault* defaults = cc::CCUserDefault::sharedUserDefault();
    // The account is stored in Base64, where "tester" becomes this text. The password key stays
    // empty even though a password was set.
    EXPECT_EQ(defaults->getStringForKey("acc"), "dGVzdGVy");
    EXPECT_EQ(defaults->getStringForKey("passward"), "");
}

TEST_F(LoginProtocolTest, RegisterReply) {
    std::string reply = cmd(7, 134);
    std::memcpy(&reply[6], "newbie", 6);
    std::memcpy(&reply[70], "pw1", 3);
    // The result sits at 2, the account at 6 and the password at 70. With result 0 the same
    // account and password are ignored.
    WirePut32(reply, 2, 0);
    parse(reply);
    EXPECT_EQ(startUp()->GetState(), 0) << "refused";
    WirePut32(reply, 2, 1);
    parse(reply);
    EXPECT_EQ(startUp()->GetState(), 7);
    EXPECT_EQ(m_pManager->m_strAccount, "newbie");
}

TEST_F(LoginProtocolTest, LoginServerChoice) {
    // The fixture's override would win over the settings and the list, so it is removed first.
    versionupdate::SetLoginServerOverride("", 0);
    // Switched off so that finding it on afterwards proves the call did it.
    vx::net::bIsEncypt = false;
    std::string host;
    int port = 0;
    bool byName = false;
    // No list: the public settings' address and port, cipher on under the login key.
    versionupdate::GetRandLoginServerInfo(host, port, byName);
    EXPECT_EQ(host, PublicDefineConfig::getInstance()->m_define.DefineIP);
    EXPECT_EQ(port, PublicDefineConfig::getInstance()->m_define.LoginPort);
    EXPECT_TRUE(byName);
    EXPECT_TRUE(vx::net::bIsEncypt);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(vx::net::key), 16), kLoginKey);

    // A list of three: one entry picked at random, then always the same one.
    versionupdate::g_vLoginServerList = {{1, "a.example", 1}, {1, "b.example", 2}, {1, "c.example", 3}};
    // -1 means nothing has been picked yet, so the next call draws an entry and remembers its
    // index.
    versionupdate::g_lastRequestLoginServerIndex = -1;
    versionupdate::GetRandLoginServerInfo(host, port, byName);
    const std::string first = host;
    // Ten equal answers from a fresh draw among three would have a chance of 1 in 3^10 = 59,049,
    // so a passing loop means the pick was kept.
    for (int i = 0; i < 10; ++i) {
        versionupdate::GetRandLoginServerInfo(host, port, byName);
        EXPECT_EQ(host, first);
    }
    // The command line's server wins.
    versionupdate::SetLoginServerOverride("127.0.0.1", 4000);
    versionupdate::GetRandLoginServerInfo(host, port, byName);
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, 4000);
    // List and index are globals and go back together; an index left without its list would carry
    // over to later tests.
    versionupdate::g_vLoginServerList.clear();
    versionupdate::g_lastRequestLoginServerIndex = -1;
}

TEST_F(LoginProtocolTest, DebugLoginOnlyInDeveloperMode) {
    vx::net::ClientConnect& conn = *m_pManager->GetClientConnect();
    g_bDebugLogin = false;
    m_pManager->DebugLogin("0x10", 3);
    EXPECT_FALSE(conn.IsConnected()) << "not even a connection without the developer flag";
    // The flag is raised for this one call only, since it is global.
    g_bDebugLogin = true;
    m_pManager->DebugLogin("0x10", 3);
    g_bDebugLogin = false;
    const std::string debug = nextCommand(10);
    ASSERT_EQ(debug.size(), 10u);
    EXPECT_EQ(debug[1], 11);
    // The text is read as hexadecimal because of its prefix, so "0x10" arrives as 16.
    EXPECT_EQ(WireLE32(debug, 2), 16u);
    EXPECT_EQ(WireLE32(debug, 6), 3u);
}
