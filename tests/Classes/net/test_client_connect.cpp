// vx::net::ClientConnect against a loopback peer: framing, cipher, sequence
// numbers, keep-alive, inflation, partial data, refusals and time-outs.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "WireBytes.h"
#include "net/ClientConnect.h"
#include "vxTime.h"

using vx::net::ClientConnect;

namespace {

// Sixteen characters. The tests copy exactly 16 bytes of it, without the terminator.
const char kLoginKey[] = "Qm7tRw2bHk9pLd4z";

// A frame is a four-byte word and the payload. The low bits of the word hold the payload's length,
// not counting the word itself, and the flags share its top bits.
std::string plainFrame(const std::string& payload, uint32_t flags = 0) {
    return WireU32(flags | static_cast<uint32_t>(payload.size())) + payload;
}

// Server frame under the cipher: padded to 8 bytes, the padding counted in L.
std::string cipherFrame(const std::string& payload, uint32_t flags = 0) {
    // The length is known only after padding, so a zero word keeps its place. Two payload bytes
    // make 6, padded to 8, with a length of 4.
    std::string f = WireU32(0) + payload;
    f.resize((f.size() + 7) & ~size_t(7), '\0');
    const std::string header = WireU32(flags | static_cast<uint32_t>(f.size() - 4));
    f.replace(0, 4, header);
    // The header is enciphered along with the payload, so a receiver must decipher the first block
    // before it knows the length.
    return WireRC5(f, kLoginKey, true);
}

std::string deflateText(const std::string& in) {
    // compressBound gives the largest size the result can have. compress2 then puts the real size
    // into len, and the string is cut to it.
    uLongf len = compressBound(in.size());
    std::string out(len, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &len, reinterpret_cast<const Bytef*>(in.data()), in.size(), 9);
    out.resize(len);
    return out;
}

struct Received {
    std::vector<std::string> cmds;
};

// The callback for each command. user is the Received handed to SetMsgParse, and the bytes are
// copied out so they can be compared after the call.
bool record(void* user, Cmd::t_NullCmd* cmd, int len) {
    static_cast<Received*>(user)->cmds.emplace_back(reinterpret_cast<const char*>(cmd), static_cast<size_t>(len));
    return true;
}

class ClientConnectTest : public ::testing::Test {
protected:
    // Cipher, reconnection and sequence state are globals of vx::net and would carry over from one
    // test to the next. The clock is set by hand to 100000, and the grace times below count from
    // there.
    void SetUp() override {
        vx::net::bIsEncypt = false;
        vx::net::g_waitReconnectReponseState = false;
        vx::net::g_externMsgIncresID = 0;
        vx::time::SetCurTime(100000);
        conn.reset(new ClientConnect("127.0.0.1", peer.port(), false));
        conn->SetMsgParse(record, &got);
        // The connect succeeds before accept is called because the system completes the handshake
        // for a listening socket.
        ASSERT_TRUE(conn->ConnectServerBlock());
        ASSERT_TRUE(peer.accept());
    }
    // The connection holds a pointer to got, so it goes while got and the peer still exist.
    void TearDown() override { conn.reset(); }

    // The flag and the key are global and apply to both directions from the next frame on. SetUp
    // switches the flag off again for each test.
    void cipherOn() {
        vx::net::bIsEncypt = true;
        std::memcpy(vx::net::key, kLoginKey, 16);
    }

    // Pumps until n commands arrived (or about two seconds passed).
    void pumpUntil(size_t n) {
        // 1000 rounds of 2 ms. Running out of time is no failure here, so callers check the count
        // themselves.
        for (int i = 0; i < 1000 && got.cmds.size() < n; ++i) {
            conn->Update();
            if (got.cmds.size() < n) usleep(2000);
        }
    }

    // Pumps until the peer has the n bytes the client sends.
    std::string flushTo(size_t n) {
        // One Update sends what is queued; the peer then waits up to 2000 ms for the n bytes.
        conn->Update();
        return peer.recv(n, 2000);
    }

    // Takes the command by value, so nothing SendMsg writes into it reaches the caller's string
    // and the same command can be sent again.
    int send(std::string bytes) {
        return conn->SendMsg(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }

    LoopbackPeer peer;
    Received got;
    std::unique_ptr<ClientConnect> conn;
};

}  // namespace

TEST_F(ClientConnectTest, OutgoingFrames) {
    // Cipher off: header 6, then the command.
    ASSERT_EQ(send(std::string("\x02\x05" "abcd", 6)), 1);
    const std::string plain = flushTo(10);
    // The literal is split after the second byte because a hex escape would otherwise take in the
    // letters that follow, which are hex digits too.
    EXPECT_EQ(plain, WireU32(6) + std::string("\x02\x05" "abcd", 6));

    // Cipher on: 16 bytes, bit 31 and length 12, the command, six zero bytes.
    cipherOn();
    ASSERT_EQ(send(std::string("\x02\x05" "abcd", 6)), 1);
    const std::string wire = flushTo(16);
    ASSERT_EQ(wire.size(), 16u);
    const std::string clear = WireRC5(wire, kLoginKey, false);
    EXPECT_EQ(WireLE32(clear, 0), 0x8000000Cu);
    EXPECT_EQ(clear.substr(4), std::string("\x02\x05" "abcd", 6) + std::string(6, '\0'));
}

TEST_F(ClientConnectTest, SequenceNumbers) {
    // A numbered command: ten bytes with the sequence number in bytes 2 to 5, sent as zero here
    // and filled in on the way out.
    std::string game(10, '\0');
    game[0] = 1;
    game[1] = 125;
    ASSERT_EQ(send(game), 1);
    ASSERT_EQ(send(std::string("\x02\x01", 2)), 1);
    ASSERT_EQ(send(game), 1);
    // Frames of 4 + 10, 4 + 2 and 4 + 10 bytes. The third starts at 20, and its number is 2
    // although it is the third command: the short one in between takes no number.
    const std::string wire = flushTo(14 + 6 + 14);
    EXPECT_EQ(WireLE32(wire, 4 + 2), 1u);
    EXPECT_EQ(WireLE32(wire, 14 + 6 + 4 + 2), 2u);
    EXPECT_EQ(vx::net::g_externMsgIncresID, 2u);

    // Refused while a reconnection is outstanding: nothing queued, counter kept.
    vx::net::g_waitReconnectReponseState = true;
    EXPECT_EQ(send(game), 0);
    EXPECT_EQ(vx::net::g_curSendSize, 0);
    EXPECT_EQ(vx::net::g_externMsgIncresID, 2u);
    vx::net::g_waitReconnectReponseState = false;

    // A full send buffer refuses the command but the number is used up.
    vx::net::g_curSendSize = vx::net::kNetBufferSize - 8;
    EXPECT_EQ(send(game), 0);
    EXPECT_EQ(vx::net::g_externMsgIncresID, 3u);
    // The buffer was only declared full, so the size is set back before anything is sent from it.
    // The next command then carries 4, and 3 never appears on the wire.
    vx::net::g_curSendSize = 0;
    ASSERT_EQ(send(game), 1);
    EXPECT_EQ(WireLE32(flushTo(14), 6), 4u);

    // Not connected: refused, no number used.
    conn->Disconnect();
    EXPECT_EQ(send(game), 0);
    EXPECT_EQ(vx::net::g_externMsgIncresID, 4u);
}

TEST_F(ClientConnectTest, IncomingFrameCases) {
    cipherOn();
    // 13 bytes: one block deciphered, five wait.
    const std::string f = cipherFrame(std::string("\x01\x09" "0123456789", 12));  // 16 bytes
    ASSERT_TRUE(peer.send(f.substr(0, 13)));
    for (int i = 0; i < 200 && vx::net::g_curRecvEncodeSize + vx::net::g_curRecvSize < 13; ++i) {
        conn->Update();
        usleep(2000);
    }
    // The cipher works on blocks of eight bytes. Deciphered bytes and those still waiting for a
    // whole block are counted apart.
    EXPECT_EQ(vx::net::g_curRecvSize, 8);
    EXPECT_EQ(vx::net::g_curRecvEncodeSize, 5);
    EXPECT_TRUE(got.cmds.empty());
    ASSERT_TRUE(peer.send(f.substr(13)));
    pumpUntil(1);
    ASSERT_EQ(got.cmds.size(), 1u);
    EXPECT_EQ(got.cmds[0], std::string("\x01\x09" "0123456789", 12));

    // {0, 0} is echoed and not dispatched; {0, 5} is dispatched.
    got.cmds.clear();
    ASSERT_TRUE(peer.send(cipherFrame(std::string("\0\0", 2)) + cipherFrame(std::string("\0\x05", 2))));
    // Waiting for one command is enough: frames are handled in order, so the first has been dealt
    // with once the second is delivered.
    pumpUntil(1);
    ASSERT_EQ(got.cmds.size(), 1u);
    // Only the first two bytes are compared, because the padding counts in the length and is
    // delivered with the command.
    EXPECT_EQ(got.cmds[0].substr(0, 2), std::string("\0\x05", 2));
    const std::string echo = WireRC5(flushTo(8), kLoginKey, false);
    EXPECT_EQ(echo, WireU32(0x80000004u) + std::string(4, '\0'));
}

TEST_F(ClientConnectTest, PartialAndBurstFrames) {
    // A frame announcing 100 bytes while 60 are held waits, then comes once.
    std::string payload(100, 'x');
    payload[0] = 1;
    payload[1] = 20;
    const std::string frame = plainFrame(payload);
    ASSERT_TRUE(peer.send(frame.substr(0, 64)));
    for (int i = 0; i < 50; ++i) conn->Update();
    EXPECT_TRUE(got.cmds.empty());
    ASSERT_TRUE(peer.send(frame.substr(64)));
    pumpUntil(1);
    ASSERT_EQ(got.cmds.size(), 1u);
    EXPECT_EQ(got.cmds[0], payload);

    // Ten frames arriving together are all dispatched in one Update, in order.
    got.cmds.clear();
    std::string burst;
    for (int i = 0; i < 10; ++i) burst += plainFrame(std::string("\x01") + static_cast<char>(30 + i) + "payload");
    ASSERT_TRUE(peer.send(burst));
    // Stops after the first Update that delivers anything, so the count of ten below shows that
    // one call handled them all.
    for (int i = 0; i < 500 && got.cmds.empty(); ++i) {
        conn->Update();
        if (got.cmds.empty()) usleep(2000);
    }
    ASSERT_EQ(got.cmds.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(static_cast<unsigned char>(got.cmds[i][1]), 30 + i);
}

TEST_F(ClientConnectTest, CompressedFrames) {
    const std::string good = std::string("\x01\x68", 2) + std::string(3000, 'j');
    std::string bomb(17 * 1024 * 1024, '\0');
    bomb[0] = 1;
    bomb[1] = 7;
    const std::string bombZ = deflateText(bomb);
    // The compressed frame is small, so it is the inflated size that gets it refused.
    ASSERT_LT(bombZ.size(), 65536u);
    // Bad zlib, a bomb past 16 MiB, a short frame, then a good frame: only the last arrives.
    ASSERT_TRUE(peer.send(plainFrame("not zlib at all", 0x40000000u) + plainFrame(bombZ, 0x40000000u) +
                          plainFrame("", 0) + plainFrame(deflateText(good), 0x40000000u)));
    pumpUntil(1);
    ASSERT_EQ(got.cmds.size(), 1u);
    EXPECT_EQ(got.cmds[0], good);
    // Refused frames are consumed whole. If part of one stayed behind, the good frame would be
    // read from the wrong place.
    EXPECT_EQ(vx::net::g_curRecvSize, 0);
}

TEST_F(ClientConnectTest, PeerCloseMarksLost) {
    peer.closeClient();
    // The close is noticed only when Update reads the socket, so it is pumped for up to a second.
    for (int i = 0; i < 500 && conn->IsConnected(); ++i) {
        conn->Update();
        usleep(2000);
    }
    EXPECT_FALSE(conn->IsConnected());
    EXPECT_FALSE(vx::net::bIsConnect);
}

// Leaving a server after a reply: nothing more is sent, what it still sends is
// handled under the same cipher until it closes, the grace time passes or the
// next connect.
TEST_F(ClientConnectTest, DisconnectAfterReceiveHandlesTheRestOfTheReply) {
    cipherOn();
    // The clock stands still in this part, so the grace time cannot run out and only the peer's
    // close ends the wait.
    conn->DisconnectAfterReceive(5000);
    EXPECT_FALSE(conn->IsConnected());
    EXPECT_TRUE(conn->IsDraining());
    EXPECT_EQ(send(std::string("\x02\x05" "abcd", 6)), 0) << "nothing more is sent";
    ASSERT_TRUE(peer.send(cipherFrame(std::string("\x02\x06" "late", 6))));
    pumpUntil(1);
    ASSERT_EQ(got.cmds.size(), 1u);
    EXPECT_EQ(got.cmds[0].substr(0, 6), std::string("\x02\x06" "late", 6));
    peer.closeClient();
    for (int i = 0; i < 500 && conn->IsDraining(); ++i) {
        conn->Update();
        usleep(2000);
    }
    EXPECT_FALSE(conn->IsDraining()) << "the server closed";
    // The end of the wait also switches the cipher off, which is why it is switched on again
    // below.
    EXPECT_FALSE(vx::net::bIsEncypt);

    // The grace time ends it on a silent server; a new connect ends it at once.
    cipherOn();
    ASSERT_TRUE(conn->ConnectServerBlock());
    ASSERT_TRUE(peer.accept());
    conn->DisconnectAfterReceive(100);
    conn->Update();
    EXPECT_TRUE(conn->IsDraining());
    // One millisecond past the grace time of 100.
    vx::time::SetCurTime(100000 + 101);
    conn->Update();
    EXPECT_FALSE(conn->IsDraining());
    EXPECT_FALSE(vx::net::bIsEncypt);
    ASSERT_TRUE(conn->ConnectServerBlock());
    ASSERT_TRUE(peer.accept());
    conn->DisconnectAfterReceive(5000);
    // No accept is needed here, as the handshake completes without it.
    ASSERT_TRUE(conn->ConnectServerBlock());
    EXPECT_FALSE(conn->IsDraining());
    EXPECT_TRUE(conn->IsConnected());
}

TEST_F(ClientConnectTest, ReceiveOverflowCountsUndecipheredBytes) {
    cipherOn();
    // Together the two counts leave one byte free, and two arrive. Counting only the deciphered
    // bytes would find room for eight and accept them.
    vx::net::g_curRecvSize = vx::net::kNetBufferSize - 8;
    vx::net::g_curRecvEncodeSize = 7;
    ASSERT_TRUE(peer.send(std::string(2, 'z')));
    for (int i = 0; i < 500 && conn->IsConnected(); ++i) {
        conn->Update();
        usleep(2000);
    }
    EXPECT_FALSE(conn->IsConnected());
    // SetUp does not reset these two globals, so the forged counts must not be left behind.
    vx::net::g_curRecvSize = vx::net::g_curRecvEncodeSize = 0;
}

namespace {
// The callbacks are plain functions without a user pointer, so they count in globals that each
// test sets to zero first.
int s_failed = 0;
int s_connected = 0;
void onFailed() { ++s_failed; }
void onConnected() { ++s_connected; }
}  // namespace

TEST(ClientConnectTimeout, NonBlockingConnectFailsOnceAfter8000ms) {
    LoopbackPeer closed;
    const int port = closed.port();
    // The port was in use a moment ago and now has no listener, so the connect cannot succeed.
    closed.closeListener();
    vx::time::SetCurTime(5000);
    ClientConnect conn("127.0.0.1", port, false);
    s_failed = s_connected = 0;
    EXPECT_FALSE(conn.ConnectServerNoBlock(onConnected, onFailed));
    EXPECT_TRUE(conn.IsConnecting());
    // The last step is exactly 8000 ms after the start and is still within the limit; 13001 is the
    // first moment past it. Two updates follow there to show that the failure is reported once.
    for (uint32_t t = 5000; t <= 13000; t += 500) {
        vx::time::SetCurTime(t);
        conn.Update();
    }
    EXPECT_EQ(s_failed, 0);
    vx::time::SetCurTime(13001);
    conn.Update();
    conn.Update();
    EXPECT_EQ(s_failed, 1);
    EXPECT_EQ(s_connected, 0);
    EXPECT_FALSE(conn.IsConnecting());
}

TEST(ClientConnectTimeout, NonBlockingConnectCompletes) {
    LoopbackPeer peer;
    vx::time::SetCurTime(0);
    ClientConnect conn("127.0.0.1", peer.port(), false);
    s_failed = s_connected = 0;
    const bool atOnce = conn.ConnectServerNoBlock(onConnected, onFailed);
    for (int i = 0; i < 100 && !conn.IsConnected(); ++i) conn.Update();
    EXPECT_TRUE(conn.IsConnected());
    // A connect that succeeds at once is told by the return value alone, and the callback is left
    // for one that completes later.
    EXPECT_EQ(s_connected, atOnce ? 0 : 1);
    EXPECT_EQ(s_failed, 0);
}

TEST(ClientConnectAddress, UnresolvableHostFailsTheConnect) {
    // With the last argument true the host is looked up as a name; with false it must be a numeric
    // address. The ending .invalid is reserved and never resolves. The constructor does not report
    // the failure; SetServerAddr and the connect do.
    ClientConnect conn("no-such-host.invalid", 51109, true);
    EXPECT_EQ(conn.SetServerAddr("no-such-host.invalid", 51109, true), -1);
    EXPECT_FALSE(conn.ConnectServerBlock());
    EXPECT_EQ(conn.SetServerAddr("not an address", 1, false), -1);
    EXPECT_FALSE(conn.ConnectServerBlock());
    EXPECT_EQ(conn.GetLocalIP(), "");
}

TEST(ClientConnectAddress, LocalIpAndDirectSend) {
    LoopbackPeer peer;
    ClientConnect conn("localhost", peer.port(), true);
    ASSERT_TRUE(conn.ConnectServerBlock());
    ASSERT_TRUE(peer.accept());
    EXPECT_EQ(conn.GetLocalIP(), "127.0.0.1");
    vx::net::bIsEncypt = false;  // direct sends are enciphered anyway
    std::memcpy(vx::net::key, kLoginKey, 16);
    // 4 + 567 = 571 bytes, padded to 576, so the length in the header is 572.
    std::string cmd(567, '\0');
    cmd[0] = 2;
    cmd[1] = 10;
    // Goes out without an Update, unlike SendMsg, which queues.
    EXPECT_EQ(conn.SetMsgDirect(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), 567), 1);
    const std::string clear = WireRC5(peer.recv(576), kLoginKey, false);
    ASSERT_EQ(clear.size(), 576u);
    EXPECT_EQ(WireLE32(clear, 0), 0x80000000u | 572u);
    EXPECT_EQ(clear.substr(4, 567), cmd);
}
