// devserver: the login server and the game server of the client's protocol on
// loopback, from the wire format alone. Login server: version check (2/1,
// accepted: followed by the zone list 2/4, then the connection closes),
// account login (2/3, answered by the zone list 2/4 and the game-server address
// 2/6 in one write), register (2/7), channel-token login (2/9), device post
// (2/10) and the login notice (2/253). Game server: login (1/7), ping echo
// (1/125), the two-byte keep-alive and token reconnection (1/248); with
// --world the sample world (role list 1/5 after the login, role data 1/9 for
// enter-game 1/8, scene admission 1/63 with the dungeon's monsters, and with
// --fight also a fight played once the dungeon is loaded (1/23), see playFight); script
// remote calls (1/2) and non-blocking calls (1/251) answered from
// scriptcalls.csv, and notifies (1/3) and client calls (1/4) sent when the
// client's own notify asks for them (see handleScript). Scene commands (see
// handleScene) are recorded with their bytes, and relayed commands (1/35)
// reach the other game connections in the sender's scene.
// Every received command is logged on stdout (ids, sequence, length; never a
// password, token or key). Port 0 picks free ports, printed on the first line.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cryptopp/hex.h>
#include <cryptopp/filters.h>
#include <cryptopp/rc5.h>
#include <cryptopp/sha.h>
// Has to stand before the include of md5.h: md5Hex uses CryptoPP::Weak::MD5, and the library
// offers that name only with this macro set.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <dirent.h>
#include <sys/stat.h>
#include <zlib.h>

#include <atomic>
#include <thread>
#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {

// Set by the build for this file alone: the other sources do not depend on
// where the tree is.
std::string DefaultDataDir() { return DEVSERVER_DATA_DIR; }

// Cuts blanks, tabs and line ends from both sides. Text of blanks alone gives "", and that case
// returns early because substr with b at npos would throw. The CR of a file with Windows line ends
// goes the same way.
std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Splits at each comma and trims the items; there is no quoting, so a field cannot hold a comma.
// An empty item in the middle is kept ("a,,b" gives three), but a trailing comma adds none ("a,b,"
// gives two). The callers compare the exact number of items, so a line whose last field is empty
// counts one short.
std::vector<std::string> splitCsv(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    std::string item;
    while (std::getline(ss, item, ',')) out.push_back(trim(item));
    return out;
}

// Lines that are neither empty nor comments.
std::vector<std::string> dataLines(const std::string& path, bool* ok) {
    // The ok flag only tells whether the file could be opened: an empty file gives true and no
    // lines.
    std::vector<std::string> lines;
    std::ifstream in(path);
    *ok = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        // The line is trimmed before this test, so an indented # is a comment too.
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

// Turns \r and \n written as two characters into the control characters; a backslash before
// another character yields that character, so a doubled backslash gives one. A single backslash at
// the very end has nothing to escape and stays.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            out += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Fills the settings from the data folder and returns false as soon as a needed file cannot be
// read. Fields without a line in server.ini keep the value they had, and zones are appended, so
// this is meant to run once. It runs after the option parsing, which picks the folder; main then
// applies --sequence-base and --clock-ms a second time, because the file may have overwritten
// them.
bool loadSettings(Settings* st) {
    bool ok = false;
    for (const std::string& line : dataLines(st->dataDir + "/server.ini", &ok)) {
        // The first equals sign splits the line, so a value may contain more of them, as an
        // address with a query does.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string k = trim(line.substr(0, eq));
        // Trimming comes before unescaping: an escaped line end at the end of a value, as in a
        // notice, survives, while plain blanks around it do not.
        const std::string v = unescape(trim(line.substr(eq + 1)));
        if (k == "token") st->token = v;
        else if (k == "account_name") st->accountName = v;
        else if (k == "update_url") st->updateUrl = v;
        else if (k == "min_client_version") st->minClientVersion = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
        else if (k == "clock_ms") st->clockMs = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
        else if (k == "sequence_base") st->sequenceBase = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
        else if (k == "channel_token") st->channelToken = v;
        else if (k == "notice") st->notice = v;
    }
    if (!ok) return false;
    for (const std::string& line : dataLines(st->dataDir + "/accounts.csv", &ok)) {
        const std::vector<std::string> f = splitCsv(line);
        // The fields are name, salt and hash, where the hash is the lowercase hex SHA-256 of salt
        // followed by password, as handleLogin compares it. A later line with the same name
        // replaces the earlier one.
        if (f.size() == 3) st->accounts[f[0]] = Account{f[1], f[2]};
    }
    if (!ok) return false;
    for (const std::string& line : dataLines(st->dataDir + "/zones.csv", &ok)) {
        const std::vector<std::string> f = splitCsv(line);
        // A line without exactly six fields is passed over silently, so a zone missing from the
        // client's list may simply have a wrong field count here.
        if (f.size() != 6) continue;
        Zone z;
        z.id = static_cast<uint32_t>(std::strtoul(f[0].c_str(), nullptr, 10));
        z.name = f[1];
        z.label = f[2];
        z.recommended = f[3] == "1";
        // One byte goes on the wire, so the number has to stay within 0 to 255; 300 would arrive
        // as 44.
        z.load = static_cast<uint8_t>(std::strtoul(f[4].c_str(), nullptr, 10));
        z.open = f[5] == "1";
        st->zones.push_back(z);
    }
    if (!ok) return false;
    // function,answer: the answer is the rest of the line (it may hold commas).
    for (const std::string& line : dataLines(st->dataDir + "/scriptcalls.csv", &ok)) {
        const size_t comma = line.find(',');
        // Only the first comma separates, so the answer may hold commas. The name is the map key:
        // a repeated function takes the answer of its last line.
        if (comma != std::string::npos) st->scriptAnswers[trim(line.substr(0, comma))] = unescape(trim(line.substr(comma + 1)));
    }
    if (!ok) return false;
    // The scenes the client knows: ids and types of its scene configuration.
    tinyxml2::XMLDocument doc;
    // This file is optional. Without it the scene map stays empty, and the one effect in this file
    // is that handleScene logs each reported scene as unknown; the scene is used all the same.
    if (doc.LoadFile((st->dataDir + "/../data/sceneconfig.xml").c_str()) == tinyxml2::XML_SUCCESS &&
        doc.RootElement()) {
        for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement("Scene"); e;
             e = e->NextSiblingElement("Scene"))
            st->scenes[e->UnsignedAttribute("id")] = e->IntAttribute("SceneType");
    }
    for (const char* name : {"roles.json", "role.json"}) {
        std::ifstream in(st->dataDir + "/" + name, std::ios::binary);
        // Unlike the scene configuration, both role files are needed, even when the server runs
        // without --world.
        if (!in) return false;
        std::stringstream text;
        text << in.rdbuf();
        (std::string(name) == "roles.json" ? st->roleList : st->roleData) = text.str();
    }
    return true;
}

// The hash as lowercase hex (the false given to HexEncoder). Hashes are compared as text, so those
// in accounts.csv have to be lowercase as well. The source pumps the whole text while it is being
// constructed, so out is complete on return; the filters made with new are owned and deleted by
// the object they are attached to.
std::string sha256Hex(const std::string& text) {
    std::string out;
    CryptoPP::SHA256 hash;
    CryptoPP::StringSource src(text, true,
                               new CryptoPP::HashFilter(hash, new CryptoPP::HexEncoder(new CryptoPP::StringSink(out), false)));
    return out;
}

// -------------------------------------------------------------- wire helpers

uint32_t get32(const Bytes& b, size_t off) {
    // A field that is not entirely there reads as 0, so a short command cannot be told from a real
    // zero here. Handlers for which this matters check the command's size first.
    if (off + 4 > b.size()) return 0;
    uint32_t v = 0;
    // Little-endian: the loop starts at the highest byte and shifts it up. The bytes 36 01 00 00
    // (hex) give 0x136, which is 310.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[off + i]);
    return v;
}

// The counterpart of get32, lowest byte first. It does not grow the buffer: off + 4 must lie
// within the size the caller gave it.
void put32(Bytes* b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[off + i] = static_cast<char>(v >> (8 * i));
}

// Zero-terminated text of a fixed field; "" when the field is not all there.
std::string getText(const Bytes& b, size_t off, size_t width) {
    if (off + width > b.size()) return "";
    const std::string field = b.substr(off, width);
    // Without a zero in the field, find gives npos and the whole width is returned.
    return field.substr(0, field.find('\0'));
}

// Writes at most width - 1 bytes and a zero, so longer text is cut: a 32-byte field holds 31
// characters. The bytes after the zero are left alone; the padding is zero only because command()
// hands out zeroed buffers. The width must be at least 1 and the field must lie inside the buffer.
void putText(Bytes* b, size_t off, size_t width, const std::string& text) {
    const size_t n = text.size() < width - 1 ? text.size() : width - 1;
    std::memcpy(&(*b)[off], text.data(), n);
    (*b)[off + n] = '\0';
}

// A zeroed command of the given length with its two ids in front. Game commands keep bytes 2 to 5
// for the sequence number, which stays 0 in what the server builds, so their fields start at 6;
// login commands have no such number and start at 2. Fields a builder does not set are therefore
// sent as zero.
Bytes command(uint8_t byCmd, uint8_t byParam, size_t len) {
    Bytes b(len, '\0');
    b[0] = static_cast<char>(byCmd);
    b[1] = static_cast<char>(byParam);
    return b;
}

// The JSON text starts at 10 and ends with a zero byte. The name is put in unescaped, so it must
// not hold quotes or backslashes.
Bytes roleVar(const std::string& name, int value) {
    return command(1, 26, 10) + "{\"varsname\":\"" + name + "\",\"varsvalue\":" + std::to_string(value) + "}" +
           std::string(1, '\0');
}

// Builds the client call: function name at 6 in 32 bytes, data length at 42, data at 46. The
// length counts the closing zero: for the data "a|b" the field says 4 and the command has 50
// bytes.
Bytes clientCall(const std::string& func, const std::string& data) {
    Bytes r = command(1, 4, 46 + data.size() + 1);
    putText(&r, 6, 32, func);
    put32(&r, 42, static_cast<uint32_t>(data.size() + 1));
    r.replace(46, data.size(), data);
    return r;
}

// The client function gets its three values in one text, split by bars. Empty arguments keep their
// bars: 199100 with two empty ones is sent as "199100||".
Bytes serverNotice(uint32_t textId, const std::string& arg1, const std::string& arg2) {
    return clientCall("OnServerNotice", std::to_string(textId) + "|" + arg1 + "|" + arg2);
}

// Options and loadSettings fill this before the HTTP thread starts. That thread then reads host,
// channelToken, http404 and stallBody without a lock, so these must not change while it runs. The
// role data does change during play, and the thread asks for it through askRoleRecord instead.
Settings g_st;
// Shared by the signal handler, the main loop and the HTTP thread; setting it ends both loops at
// their next check.
std::atomic<bool> g_stop{false};

// Sets the flag and nothing else, as very little may be done inside a signal handler. The loops
// look at the flag after their poll, which waits at most 500 ms in main and 200 ms in httpLoop.
void onSignal(int) { g_stop = true; }

void logLine(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vprintf(fmt, ap);
    va_end(ap);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered in blocks; without the flush a program that waits for the first
    // line with the ports would not see it.
    std::fflush(stdout);
}

const char* kindName(Kind k) { return k == Kind::Login ? "login" : "game"; }

// Queues one frame: padded to 8 bytes and enciphered when the connection is.
void queue(Conn* c, const Bytes& cmd, const char* what) {
    // The frame is a 4-byte length and the command. It is only appended to c->out here; flush
    // sends it.
    Bytes frame(4, '\0');
    frame += cmd;
    // The cipher works on blocks of 8 bytes, and the length header is part of the first block. A
    // command of 10 bytes makes a frame of 14, which is padded to 16.
    if (c->enciphered) frame.resize((frame.size() + 7) & ~size_t(7), '\0');
    // Written after the padding, so the length includes it: in the example of 10 bytes it says 12.
    // The receiver thus gets up to 7 zero bytes behind the command, which is why handlers test for
    // a least size and cut to the known length.
    put32(&frame, 0, static_cast<uint32_t>(frame.size() - 4));
    if (c->enciphered) c->cipher.encrypt(&frame);
    c->out += frame;
    logLine("devserver: send %s %d/%d len %zu%s%s", kindName(c->kind), static_cast<unsigned char>(cmd[0]),
            static_cast<unsigned char>(cmd[1]), cmd.size(), what ? " " : "", what ? what : "");
}

// Sends what is queued, or keeps it while a hold set by chaosAnswered runs. True means the
// connection goes on, also when nothing was sent because of a hold; false means the send failed
// and the rest was thrown away.
bool flush(Conn* c) {
    // Held answers go out, in order, once their time has come.
    if (!c->held.empty() || c->holdUntil != std::chrono::steady_clock::time_point{}) {
        if (std::chrono::steady_clock::now() < c->holdUntil) {
            // Newer answers are added behind the held ones, and c->out is emptied so that the next
            // round does not add them twice.
            c->held += c->out;
            c->out.clear();
            return true;
        }
        // The held bytes must go first: the client reads one stream, and on an enciphered
        // connection the frames have to be decrypted in the order they were enciphered.
        c->out = c->held + c->out;
        c->held.clear();
        // The empty time point is the sign for no hold; with held empty as well, later calls skip
        // this block.
        c->holdUntil = {};
    }
    size_t sent = 0;
    while (sent < c->out.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE.
        const ssize_t r = ::send(c->fd, c->out.data() + sent, c->out.size() - sent, MSG_NOSIGNAL);
        if (r > 0) { sent += static_cast<size_t>(r); continue; }
        if (r < 0 && errno == EINTR) continue;
        // With no room in the socket the loop waits up to 5 seconds and tries again. A timeout
        // falls through to the failure below, so one client that does not read cannot block the
        // server for good.
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p = {c->fd, POLLOUT, 0};
            if (::poll(&p, 1, 5000) > 0) continue;
        }
        c->out.clear();
        return false;
    }
    c->out.clear();
    return true;
}

// ---------------------------------------------------------------- login server

Bytes zoneList() {
    // Each zone takes 91 bytes: name 64, label 20, id 4 and one byte each for recommended, load
    // and open. Two zones make 10 + 182 = 192 bytes. Closed zones are listed too, with a 0 in the
    // last byte.
    Bytes b = command(2, 4, 10 + 91 * g_st.zones.size());
    put32(&b, 6, static_cast<uint32_t>(g_st.zones.size()));
    size_t off = 10;
    for (const Zone& z : g_st.zones) {
        putText(&b, off, 64, z.name);
        putText(&b, off + 64, 20, z.label);
        put32(&b, off + 84, z.id);
        b[off + 88] = z.recommended ? 1 : 0;
        b[off + 89] = static_cast<char>(z.load);
        b[off + 90] = z.open ? 1 : 0;
        off += 91;
    }
    return b;
}

// Tells the client where to go next. The port must be the one really bound, which main stores in
// g_st.gamePort before serving; the token is the one the client shows in 1/7, where its first 16
// bytes become the key of the game connection.
Bytes gameAddress(uint32_t zone) {
    Bytes b = command(2, 6, 170);
    putText(&b, 2, 32, g_st.host);
    put32(&b, 34, static_cast<uint32_t>(g_st.gamePort));
    putText(&b, 38, 64, g_st.token);
    putText(&b, 102, 64, g_st.accountName);
    put32(&b, 166, zone);
    return b;
}

// The zone asked for if it is open, otherwise the first open one in file order, otherwise 0. The
// login still succeeds with 0, since a closed zone is no reason for refusal here.
uint32_t pickZone(uint32_t asked) {
    for (const Zone& z : g_st.zones)
        if (z.id == asked && z.open) return z.id;
    for (const Zone& z : g_st.zones)
        if (z.open) return z.id;
    return 0;
}

// Both commands are only queued, so the flush after readFrames sends them together.
void loginSucceeded(Conn* c, uint32_t zone) {
    queue(c, zoneList(), nullptr);
    queue(c, gameAddress(pickZone(zone)), nullptr);
}

// Handles one login command, already deciphered and cut out by readFrames. A command shorter than
// its layout is left without an answer, and the connection stays open.
void handleLogin(Conn* c, const Bytes& cmd) {
    const uint8_t param = static_cast<unsigned char>(cmd[1]);
    logLine("devserver: recv login 2/%d len %zu", param, cmd.size());
    switch (param) {
    case 1: {  // version check
        if (cmd.size() < 134) break;
        const uint32_t version = get32(cmd, 130);
        Bytes r = command(2, 1, 527);
        putText(&r, 270, 256, g_st.updateUrl);
        // Byte 526 is the verdict: 1 for a version that is at least the minimum, 2 for an older
        // one. The update address goes along in both cases.
        r[526] = version >= g_st.minClientVersion ? 1 : 2;
        queue(c, r, version >= g_st.minClientVersion ? "(accepted)" : "(refused)");
        // A notice is sent to a refused client too. Its text is measured by the length at 6 and
        // has no closing zero, so the command is exactly 10 bytes longer than the text.
        if (!g_st.notice.empty()) {
            Bytes n = command(2, 253, 10 + g_st.notice.size());
            put32(&n, 2, 0);
            put32(&n, 6, static_cast<uint32_t>(g_st.notice.size()));
            std::memcpy(&n[10], g_st.notice.data(), g_st.notice.size());
            queue(c, n, nullptr);
        }
        // The zones go with an accepted check, so that a player can pick one
        // before logging in; the login server is then done with the connection.
        if (version >= g_st.minClientVersion) {
            queue(c, zoneList(), nullptr);
            // Only marks the connection: main closes it after flush has sent the answers queued
            // here.
            c->closeWhenSent = true;
        }
        break;
    }
    case 3: {  // account login
        if (cmd.size() < 331) break;
        const uint32_t type = get32(cmd, 2);
        const std::string account = getText(cmd, 202, 64);
        const std::string password = getText(cmd, 266, 64);
        const uint32_t zone = get32(cmd, 70);
        const auto it = g_st.accounts.find(account);
        // The test against end() must stay before it->second, since an unknown account has no
        // entry to read. Only type 1 is a password login; another type fails even with the right
        // password.
        const bool ok = type == 1 && it != g_st.accounts.end() && sha256Hex(it->second.salt + password) == it->second.hash;
        logLine("devserver: account login \"%s\" zone %u", account.c_str(), zone);
        // A loginRefusal of 0 or more refuses every login of this kind, correct ones included, and
        // is itself the code sent.
        if (ok && g_st.loginRefusal < 0) {
            loginSucceeded(c, zone);
        } else {
            Bytes r = command(2, 3, 331);
            // The reason in byte 330: the forced code if there is one, else 0 for an unknown
            // account and 1 for a wrong password or type.
            r[330] = g_st.loginRefusal >= 0 ? static_cast<char>(g_st.loginRefusal) : it == g_st.accounts.end() ? 0 : 1;
            queue(c, r, "(refused)");
        }
        break;
    }
    case 7: {  // register
        if (cmd.size() < 134) break;
        const std::string account = getText(cmd, 6, 64);
        const std::string password = getText(cmd, 70, 64);
        // An existing name is refused, so registering again cannot replace a password.
        const bool ok = !account.empty() && !password.empty() && g_st.accounts.find(account) == g_st.accounts.end();
        if (ok) {
            // The salt is made from the name and the number of accounts, so the same registrations
            // in the same order give the same salts in each run.
            const std::string salt = sha256Hex(account + std::to_string(g_st.accounts.size())).substr(0, 8);
            // Salt before password, as the login check has it. The account lives in memory only
            // and is gone when the server ends.
            g_st.accounts[account] = Account{salt, sha256Hex(salt + password)};
        }
        Bytes r = cmd.substr(0, 134);
        // The request comes back with bytes 2 to 5 replaced by the result, 1 for registered and 0
        // for refused.
        put32(&r, 2, ok ? 1 : 0);
        queue(c, r, ok ? "(registered)" : "(refused)");
        break;
    }
    case 9: {  // channel-token login
        if (cmd.size() < 659) break;
        // The second condition matters when no channel token is configured: an empty token field
        // would otherwise equal the empty setting and be accepted.
        const bool ok = getText(cmd, 322, 256) == g_st.channelToken && !g_st.channelToken.empty();
        // Echoed with its result at 650 (0 accepted); accepted, the zone list and
        // the game server's address follow in the same write.
        Bytes r = cmd;
        // Here 0 means accepted, the reverse of the result that register sends.
        put32(&r, 650, ok ? 0 : 1);
        queue(c, r, ok ? "(accepted)" : "(refused)");
        if (ok) {
            logLine("devserver: login 2/9 token accepted zone %u", get32(cmd, 646));
            loginSucceeded(c, get32(cmd, 646));
        }
        break;
    }
    default:  // 2/10 device post, 2/11 debug login and others: logged only
        break;
    }
}


// ------------------------------------------------------------------ sample world

void putF(Bytes* b, size_t off, float f) {
    // Sends the float's own 32 bits in the byte order of put32; memcpy is the permitted way to
    // look at them as an integer.
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(b, off, v);
}

// A zlib block: the text deflated.
std::string deflateText(const std::string& text) {
    // compressBound gives the largest size the result can have; compress2 then sets n to the real
    // one, to which the text is cut. A failure returns an empty text, which the callers send as a
    // block of length 0.
    uLongf n = compressBound(static_cast<uLong>(text.size()));
    std::string z(n, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&z[0]), &n, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), 6) != Z_OK) {
        return std::string();
    }
    z.resize(n);
    return z;
}

// Role list 1/5: account value at 6, block length at 10, block from 18.
Bytes roleListCommand() {
    const std::string z = deflateText(roleListJson());
    Bytes b = command(1, 5, 18);
    put32(&b, 6, 501);
    // The length is that of the deflated block. The size of the text itself is not sent, so the
    // receiver has to find it while inflating.
    put32(&b, 10, static_cast<uint32_t>(z.size()));
    return b + z;
}

// Role data 1/9: block length at 6, block from 10; the role as play left it,
// the goods devserver gave and took among it.
Bytes roleDataCommand() {
    const std::string z = deflateText(roleDocument());
    Bytes b = command(1, 9, 10);
    put32(&b, 6, static_cast<uint32_t>(z.size()));
    return b + z;
}

// Admission 1/63: line 0, scene, level, instance, scene type at 62, admitted at 66.
Bytes admission(uint32_t scene, uint32_t level, uint32_t instance) {
    // Also used for a refusal: handleWorld then passes instance 0, and byte 66 is 1 in that case
    // too, so the instance number is what differs.
    Bytes b = command(1, 63, 67);
    put32(&b, 10, scene);
    put32(&b, 14, level);
    put32(&b, 18, instance);
    put32(&b, 62, scene == 1000 ? 1 : scene == 2002 ? 5 : 0);  // 2002: the shared dungeon
    b[66] = 1;
    return b;
}

// The value at 14 is the HP the target now has, not a difference: roleFalls sends 0. With kind 1
// the id is a role id, as its callers use it.
Bytes hpChange(uint32_t kind, uint32_t id, uint32_t hp) {
    Bytes b = command(1, 52, 22);
    put32(&b, 6, kind);
    put32(&b, 10, id);
    put32(&b, 14, hp);
    put32(&b, 18, 0xFFFFFFFFu);
    return b;
}

void roleFalls(Conn* c) { queue(c, hpChange(1, c->roleId, 0), "(the role falls)"); }

// Sub-id 96: the dungeon's two monsters (templates 101 and 102, ids 1 and 2).
Bytes dungeonMonsters(uint32_t instance) {
    // 14 bytes of header and 29 for each monster, 72 in all. An entry holds instance, template,
    // id, two coordinates, two values of 300 and a flag byte at 28.
    Bytes b = command(1, 247, 14 + 2 * 29);
    put32(&b, 6, 96);
    put32(&b, 10, 2);
    const uint32_t templ[2] = {101, 102};
    const float xs[2] = {8.0f, 12.0f};
    for (size_t i = 0; i < 2; ++i) {
        const size_t o = 14 + i * 29;
        put32(&b, o, instance);
        put32(&b, o + 4, templ[i]);
        put32(&b, o + 8, static_cast<uint32_t>(i + 1));
        putF(&b, o + 12, xs[i]);
        putF(&b, o + 16, -2.0f);
        // playFight's two hits of 150 add up to exactly these 300.
        put32(&b, o + 20, 300);
        put32(&b, o + 24, 300);
        b[o + 28] = 1;
    }
    return b;
}

// The sample fight: hits to a kill on monster 1, its death, the next stage,
// the result with twelve cards, the player's HP 0, the revival and a drop.
void playFight(Conn* c) {
    // Plays the fight in one go: everything is queued at once when handleScene sees the dungeon
    // loaded, and the client gets the steps in this order. Monster 1 is the first of
    // dungeonMonsters, so the steps refer to what the admission to scene 2001 brought.
    for (int i = 0; i < 2; ++i) {
        Bytes hit = command(1, 53, 32);
        // Kind and id of the target stand at 6 and 10, those of the source at 14 and 18, and the
        // amount at 26: role c->roleId hits monster 1 for 150. The potion heal in combat.cpp uses
        // the same layout with the role on both sides.
        put32(&hit, 6, 2);
        put32(&hit, 10, 1);
        put32(&hit, 14, 1);
        put32(&hit, 18, c->roleId);
        put32(&hit, 22, 7);
        put32(&hit, 26, 150);
        queue(c, hit, "(hit)");
    }
    Bytes died = command(1, 28, 70);
    put32(&died, 10, 1);
    put32(&died, 14, 2);
    put32(&died, 66, 1);
    queue(c, died, "(monster died)");
    Bytes stage = command(1, 68, 14);
    putF(&stage, 6, 20.0f);
    putF(&stage, 10, 35.0f);
    queue(c, stage, "(next stage)");
    // A fixed part of 1457 bytes and twelve cards of 145 bytes, 3197 in all. The count at 123 has
    // to match the number of cards appended.
    Bytes result = command(1, 66, 1457 + 12 * 145);
    put32(&result, 35, 0x102);
    put32(&result, 15, 1200);
    put32(&result, 123, 12);
    putText(&result, 127 + 5, 128, "potion_hp");
    for (size_t i = 0; i < 12; ++i) {
        // Card i starts at 1457 + 145 * i. Its name field begins at 17 and is 128 wide, so it ends
        // exactly with the card; the last card starts at 3052 and ends at 3197, the size of the
        // command.
        const size_t o = 1457 + i * 145;
        result[o] = 1;
        put32(&result, o + 1, static_cast<uint32_t>(i));
        putText(&result, o + 17, 128, "sword_01");
    }
    queue(c, result, "(result, 12 cards)");
    // Comes before the revival, so that the role is down when 1/103 reaches the client.
    queue(c, hpChange(1, c->roleId, 0), "(player HP 0)");
    Bytes relive = command(1, 103, 30);
    put32(&relive, 6, c->roleId);
    put32(&relive, 10, c->instance);
    put32(&relive, 14, 0);
    put32(&relive, 18, 0);
    putF(&relive, 22, 6.0f);
    putF(&relive, 26, -2.0f);
    queue(c, relive, "(relived)");
    // The drop's goods travel as JSON text with a closing zero behind the 22 bytes of header.
    const std::string goods = "{\"origname\":\"potion_hp\",\"uuid\":\"drop1\",\"propertyarray\":[{\"pid\":101,\"pvalue\":1}]}";
    Bytes drop = command(1, 70, 22);
    put32(&drop, 6, c->instance);
    putF(&drop, 10, 9.0f);
    putF(&drop, 14, -5.0f);
    queue(c, drop + goods + std::string(1, '\0'), "(drop)");
}

// Role, scene and fight commands of the sample world; false when the command
// is not one of them.
bool handleWorld(Conn* c, uint8_t param, const Bytes& cmd) {
    // Runs last, after the topics and handleScene have passed the command on. A command that is
    // too short counts as handled and is ignored.
    switch (param) {
    case 8:  // enter game: role id at 6
        if (cmd.size() < 10) return true;
        c->roleId = get32(cmd, 6);
        logLine("devserver: enter game role %u", c->roleId);
        enterListedRole(c->roleId);
        // The role data is queued before the event, so whatever a topic queues on EnteredGame
        // reaches the client after the role it refers to.
        queue(c, roleDataCommand(), "(role data)");
        worldEvent(c, WorldEvent::EnteredGame);
        return true;
    case 63: {  // scene request
        if (cmd.size() < 67) return true;
        const uint32_t scene = get32(cmd, 10);
        // With the short dungeon, scene 2001 is always entered at level 2 whatever the client
        // asked, and the monsters are left out further down.
        const uint32_t level = scene == 2001 && g_st.shortDungeon ? 2 : get32(cmd, 14);
        // A zero at 26 keeps the role id known from entering the game.
        if (get32(cmd, 26) != 0) c->roleId = get32(cmd, 26);
        logLine("devserver: scene request %u level %u object %u line %u", scene, level, get32(cmd, 18), get32(cmd, 6));
        const bool mentorTrial = scene == 1114 && c->mentorSent;
        // The world admits the campaign's stages the role has opened (the main
        // line and the bounty tasks lead a new player to the first).
        const bool openFight = (g_st.openFights && (scene == 975 || scene == 1502)) ||
                               (scene == 1001 && g_st.openFights && !g_st.refuseStage) || campaignStageOpen(scene);
        // The fixed list is open to everyone; other scenes need one of the two conditions at the
        // end. A refusal returns before c->scene and c->instance change, so the role stays where
        // it was and keeps getting the relays of its old scene.
        if (scene != 1000 && scene != 2001 && scene != 2002 && scene != 998 && scene != 1110 &&
            scene != 1109 && scene != 978 && scene != 960 && scene != 973 && !mentorTrial && !openFight) {
            queue(c, admission(scene, level, 0), "(refused)");
            queue(c, serverNotice(199100), "(scene not open)");
            return true;
        }
        // Sending the mentor counts for one admission: a second request for scene 1114 is refused
        // until mentorSent is set again.
        if (mentorTrial) c->mentorSent = false;
        c->scene = scene;
        // Each admission gets a new number, also when the same scene is entered again. The counter
        // survives a reconnection through g_closedGame, so numbers are not handed out twice to the
        // same role there.
        c->instance = c->nextInstance++;
        // The answer is kept as well as sent: if the connection drops before the client has it,
        // the reconnection sends this copy again.
        c->admissionAnswer = {admission(scene, level, c->instance)};
        if (scene == 2001 && !g_st.shortDungeon) c->admissionAnswer.push_back(dungeonMonsters(c->instance));
        queue(c, c->admissionAnswer[0], "(admitted)");
        if (c->admissionAnswer.size() > 1) queue(c, c->admissionAnswer[1], "(monsters)");
        worldEvent(c, WorldEvent::SceneAdmitted);
        return true;
    }
    case 64:  // enter report
        if (cmd.size() < 22) return true;
        logLine("devserver: entered instance %u type %d hp %d mp %d", get32(cmd, 6), static_cast<int>(get32(cmd, 10)),
                static_cast<int>(get32(cmd, 14)), static_cast<int>(get32(cmd, 18)));
        return true;
    case 126:  // a buffer of the client's player for a newcomer
        if (cmd.size() >= 50) logLine("devserver: own buffer %u for %u/%u", get32(cmd, 22), get32(cmd, 6), get32(cmd, 10));
        return true;
    case 247: {
        if (cmd.size() < 10) return true;
        const uint32_t sub = get32(cmd, 6);
        // The combat topic has already taken the reports with 1 or 2 at offset 10, so another
        // layout arrives here. It is logged and not answered.
        if (sub == 95 && cmd.size() >= 46) {
            logLine("devserver: recovery hp-given %d maxhp %d maxmp %d hprec %d mprec %d missing %d",
                    static_cast<int>(get32(cmd, 10)), static_cast<int>(get32(cmd, 14)), static_cast<int>(get32(cmd, 18)),
                    static_cast<int>(get32(cmd, 30)), static_cast<int>(get32(cmd, 34)), static_cast<int>(get32(cmd, 38)));
        } else {
            logLine("devserver: sub-id %u", sub);
        }
        return true;
    }
    default:
        return false;
    }
}

// The player's escape from a fight (the name bar's escape, "s_SceneEscape"):
// the fight is left and the role moved back to the town, as on a town
// request. In the town itself there is nothing to leave.
void escapeToTown(Conn* c) {
    constexpr uint32_t kTownScene = 1000;
    // Scene 0 means that no scene was entered yet. Both cases return without an answer, so the
    // client is not sent into the town a second time.
    if (c->scene == 0 || c->scene == kTownScene) {
        logLine("devserver: escape outside a fight ignored (scene %u)", c->scene);
        return;
    }
    logLine("devserver: fight of scene %u left (escape)", c->scene);
    // The same steps as an admission in handleWorld, only without a request. The kept answer is
    // replaced too, so a reconnection right afterwards leads to the town and not back into the
    // fight.
    c->scene = kTownScene;
    c->instance = c->nextInstance++;
    c->admissionAnswer = {admission(kTownScene, 0, c->instance)};
    queue(c, c->admissionAnswer[0], "(back to town)");
    worldEvent(c, WorldEvent::SceneAdmitted);
}

// ----------------------------------------------------------------- game server

// ------------------------------------------------------------------ scenes

std::vector<std::unique_ptr<Conn>>* g_conns = nullptr;

// The list lives inside a function because the RegisterTopic objects of several source files are
// built before main, in no fixed order between files; a function's static is built at first use,
// whoever comes first. For the same reason the order of topics is not fixed, so no two of them
// should claim the same command.
std::vector<Topic>& topics() {
    static std::vector<Topic> all;
    return all;
}

// Unlike commands, an event goes to each topic that has a handler for it; none can claim it. What
// they queue therefore adds up.
void worldEvent(Conn* c, WorldEvent e) {
    for (const Topic& t : topics())
        if (t.event) t.event(c, e);
}

// Takes the bytes by value, so that clearing the sequence number leaves the caller's command as it
// was. With the number at zero, equal commands give equal lines, whenever they were sent.
void recordCommand(const Conn* c, const char* name, Bytes bytes) {
    if (bytes.size() >= 6) put32(&bytes, 2, 0);
    logLine("devserver: scene %s conn %d scene %u bytes %s", name, c->id, c->scene, hexBytes(bytes).c_str());
}

std::string hexBytes(const Bytes& b) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned on purpose: with a signed char a byte such as A5 would be
    // negative and index outside the digits.
    for (unsigned char ch : b) {
        out += digits[ch >> 4];
        out += digits[ch & 15];
    }
    return out;
}

// Scene commands the server records: byParam, least length, the sub-id a
// (1/247) command must carry (0: any), where the scene id is (0: none).
struct SceneCommand {
    uint8_t param;
    // Must cover the fields the row names: 10 bytes when subId is set and sceneAt + 4 when there
    // is a scene. It is also the length that gets recorded.
    size_t minLen;
    uint32_t subId;
    size_t sceneAt;
    const char* name;
};
// The first fitting row ends the search. A 1/247 with a sub-id other than 92 fits none and goes on
// to handleWorld.
const SceneCommand kSceneCommands[] = {
    {128, 26, 0, 6, "enter-scene"},
    {23, 50, 0, 6, "loading-finished"},
    {29, 46, 0, 6, "shape-enter"},
    {247, 14, 92, 0, "scene-loaded"},
    {122, 43, 0, 0, "hero-hp-lose"},
};

// Actor syncs inside relays (1/35), recorded by name as well: byParam, the
// (1/247) sub-id (0: any), the length.
struct ActorSync {
    uint8_t param;
    uint32_t subId;
    // The exact length, not a least one: handleScene cuts the inner command to the relay's own
    // length field, so no padding is left on it.
    size_t len;
    const char* name;
};
const ActorSync kActorSyncs[] = {
    {247, 37, 34, "monster-move-to"},
    {247, 38, 38, "monster-use-skill"},
    {247, 40, 30, "shape-set-pos"},
    {247, 41, 26, "shape-died"},
    {53, 0, 32, "add-blood"},
};

// Records scene commands ("devserver: scene <name> conn <id> scene <id>
// bytes <hex>", the sequence number zeroed) and relays (1/35) to the other
// game connections in the sender's scene. False for other commands.
bool handleScene(Conn* c, uint8_t param, const Bytes& cmd) {
    auto record = [c](const char* name, const Bytes& bytes) { recordCommand(c, name, bytes); };
    if (param == 35) {
        if (cmd.size() < 10) return true;
        // The length field cannot reach past the bytes received: if it says 100 and 40 bytes
        // follow the header, 40 are taken.
        const size_t n = std::min<size_t>(get32(cmd, 6), cmd.size() - 10);
        const Bytes inner = cmd.substr(10, n);
        record("relay", inner);
        for (const ActorSync& a : kActorSyncs) {
            // The length is compared first, which also makes sure that inner[1] exists.
            if (inner.size() != a.len || static_cast<uint8_t>(inner[1]) != a.param) continue;
            if (a.subId && get32(inner, 6) != a.subId) continue;
            record(a.name, inner);
        }
        // Scene 0 is no scene; without this test all connections that have not entered one would
        // get each other's commands. queue reads the two ids of the command, hence the least size
        // of 2.
        if (!g_conns || c->scene == 0 || inner.size() < 2) return true;
        for (const auto& other : *g_conns) {
            // A connection closed earlier in this round is still in the list with fd -1 until main
            // removes it, so fd has to be tested.
            if (other.get() != c && other->kind == Kind::Game && other->fd >= 0 && other->scene == c->scene) {
                queue(other.get(), inner, "(relayed)");
                flush(other.get());
            }
        }
        return true;
    }
    for (const SceneCommand& sc : kSceneCommands) {
        if (sc.param != param || cmd.size() < sc.minLen) continue;
        if (sc.subId && get32(cmd, 6) != sc.subId) continue;
        if (sc.sceneAt) {
            const uint32_t scene = get32(cmd, sc.sceneAt);
            if (!g_st.scenes.count(scene)) logLine("devserver: scene %u is not in the scene configuration", scene);
            // The client's report wins over the scene of the last admission, even when the scene
            // is unknown. It must be set before the events below, since the campaign and chaos
            // topics compare c->scene with the town.
            c->scene = scene;
        }
        // Cut to the known length, so the padding of the frame does not show up in the record.
        record(sc.name, cmd.substr(0, sc.minLen));
        // The sample fight starts once the client has loaded the dungeon.
        if (g_st.fight && param == 23 && c->scene == 2001 && c->instance != 0) playFight(c);
        // Comes after playFight, so commands that topics queue on this event follow the fight's
        // commands.
        if (param == 23) worldEvent(c, WorldEvent::SceneLoaded);
        return true;
    }
    return false;
}

// A script record: header of the given size with the data text and its zero
// after it, the data length in the last four header bytes.
Bytes scriptRecord(uint8_t param, size_t head, const std::string& data) {
    // The data length always sits in the last 4 bytes of the header and counts the closing zero.
    // With a header of 46 and the data "ok", 3 is written at 42 and the record has 49 bytes.
    Bytes r = command(1, param, head + data.size() + 1);
    put32(&r, head - 4, static_cast<uint32_t>(data.size() + 1));
    std::memcpy(&r[head], data.data(), data.size());
    return r;
}

// The data text of a received script record, bounded by its length field and
// the bytes received.
std::string scriptData(const Bytes& cmd, size_t head) {
    if (cmd.size() < head) return "";
    // The smaller of the stated length and the bytes present, so a wrong length field shortens the
    // text at most; the cut at the first zero then removes terminator and padding.
    const size_t n = std::min<size_t>(get32(cmd, head - 4), cmd.size() - head);
    const std::string text = cmd.substr(head, n);
    return text.substr(0, text.find('\0'));
}

// The table's answer to a server function; false when it does not answer.
bool scriptAnswer(const std::string& func, const std::string& data, std::string* answer) {
    const auto it = g_st.scriptAnswers.find(func);
    // Two answers in the table are special: "-" means the call is known but gets no reply, and "*"
    // sends the caller's own data back.
    if (it == g_st.scriptAnswers.end() || it->second == "-") return false;
    *answer = it->second == "*" ? data : it->second;
    return true;
}

// "a|b|c" split at the first two bars.
std::vector<std::string> splitBars(const std::string& s, size_t parts) {
    // The last part keeps its bars: "5|f|a|b" with three parts gives "5", "f" and "a|b". With too
    // few bars fewer parts come back, which is why the callers check the count.
    std::vector<std::string> out;
    size_t from = 0;
    while (out.size() + 1 < parts) {
        const size_t bar = s.find('|', from);
        if (bar == std::string::npos) break;
        out.push_back(s.substr(from, bar - from));
        from = bar + 1;
    }
    out.push_back(s.substr(from));
    return out;
}

// Script commands: remote calls and non-blocking calls are answered from the
// table; the client's notifies named devserver.notify, devserver.clientcall and
// devserver.noblock make the server send a notify (target|function|data), a
// client call (function|data) or a non-blocking answer (callback|data).
void handleScript(Conn* c, uint8_t param, const Bytes& cmd) {
    std::string answer;
    if (param == 2 && cmd.size() >= 46) {
        const std::string func = getText(cmd, 6, 32);
        const std::string data = scriptData(cmd, 46);
        logLine("devserver: rcall %s uid %u len %u", func.c_str(), get32(cmd, 38), get32(cmd, 42));
        if (scriptAnswer(func, data, &answer)) {
            Bytes r = scriptRecord(2, 46, answer);
            putText(&r, 6, 32, func);
            // Function name and uid are copied from the request, so the answer carries the same
            // pair as the call it belongs to.
            put32(&r, 38, get32(cmd, 38));
            queue(c, r, "(answer)");
        }
    } else if (param == 251 && cmd.size() >= 74) {
        const std::string func = getText(cmd, 6, 32);
        const std::string callback = getText(cmd, 38, 32);
        logLine("devserver: rcall_noblock %s callback %s len %u", func.c_str(), callback.c_str(), get32(cmd, 70));
        if (scriptAnswer(func, scriptData(cmd, 74), &answer)) {
            Bytes r = scriptRecord(251, 74, answer);
            putText(&r, 6, 32, func);
            putText(&r, 38, 32, callback);
            queue(c, r, "(answer)");
        }
    } else if (param == 3 && cmd.size() >= 142) {
        const std::string func = getText(cmd, 10, 128);
        const std::string data = scriptData(cmd, 142);
        logLine("devserver: notify target %u %s len %u", get32(cmd, 6), func.c_str(), get32(cmd, 138));
        // Without --world the name matches none of the branches below either, and the notify is
        // only logged.
        if (func == "s_SceneEscape" && g_st.world) {
            escapeToTown(c);
        } else if (func == "devserver.notify") {
            const std::vector<std::string> f = splitBars(data, 3);
            // A notify with missing parts is dropped without an answer.
            if (f.size() == 3) {
                Bytes r = scriptRecord(3, 142, f[2]);
                put32(&r, 6, static_cast<uint32_t>(std::strtoul(f[0].c_str(), nullptr, 10)));
                putText(&r, 10, 128, f[1]);
                queue(c, r, "(notify)");
            }
        } else if (func == "devserver.clientcall") {
            const std::vector<std::string> f = splitBars(data, 2);
            if (f.size() == 2) {
                Bytes r = scriptRecord(4, 46, f[1]);
                putText(&r, 6, 32, f[0]);
                queue(c, r, "(client call)");
            }
        } else if (func == "devserver.noblock") {
            const std::vector<std::string> f = splitBars(data, 2);
            if (f.size() == 2) {
                Bytes r = scriptRecord(251, 74, f[1]);
                // The function field at 6 stays empty here, since no call of the client stands
                // behind this answer; only the callback is named.
                putText(&r, 38, 32, f[0]);
                queue(c, r, "(answer)");
            }
        }
    }
}

void handleGameCommand(Conn* c, const Bytes& cmd);

// The role, scene and instance of the last game connection that closed: a
// token reconnection takes them up again.
struct ClosedGame {
    // One record for the whole server, overwritten by each closing game connection that had a
    // role. A roleId of 0 means there is nothing to take up.
    uint32_t roleId = 0, scene = 0, instance = 0, nextInstance = 100;
    std::vector<Bytes> admissionAnswer;
};
ClosedGame g_closedGame;

// The game clock of the last ping, when it came, and the pace of the client's
// clock between the last two pings (game milliseconds a wall millisecond): a
// client in fixed-step frames runs its clock faster or slower than the wall.
uint32_t g_pingClock = 0;
// The empty time point means that no ping has come yet; notePing and clientGameClock both test for
// it.
std::chrono::steady_clock::time_point g_pingAt{};
double g_pingPace = 1.0;

// Measures the client's pace from two pings: 2000 game milliseconds within 1000 wall milliseconds
// give 2.0. The values are global, so they describe whichever client pinged last.
void notePing(uint32_t clock) {
    const auto now = std::chrono::steady_clock::now();
    if (g_pingAt != std::chrono::steady_clock::time_point{}) {
        const double wallMs = std::chrono::duration<double, std::milli>(now - g_pingAt).count();
        // Unsigned, so the difference stays right when the clock wraps. A clock set back from 5000
        // to 4000 gives 4294966296, which the limit of one hour (3600000) rejects.
        const uint32_t gameMs = clock - g_pingClock;
        // Pings too close together say little; a clock set back says nothing.
        if (wallMs >= 50.0 && gameMs < 3600000u) g_pingPace = std::min(gameMs / wallMs, 1000.0);
    }
    // Stored even if the pace was not updated, so the clock starts from the newest ping and the
    // next pair is measured from here.
    g_pingClock = clock;
    g_pingAt = now;
}

// Estimates the client's clock by carrying the last ping forward at its pace: 60000 at the ping,
// 500 ms ago, pace 2.0, gives 61000. Before the first ping it is the configured start value that
// the login sends.
uint32_t clientGameClock() {
    if (g_pingAt == std::chrono::steady_clock::time_point{}) return g_st.clockMs;
    const double sinceMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_pingAt).count();
    return g_pingClock + static_cast<uint32_t>(sinceMs * g_pingPace);
}

void closeConn(Conn* c) {
    logLine("devserver: %s connection %d closed", kindName(c->kind), c->id);
    if (c->kind == Kind::Game && c->roleId != 0) {
        // Saved before the connection goes, since the token reconnection arrives on a new Conn
        // that knows nothing of the role.
        g_closedGame = {c->roleId, c->scene, c->instance, c->nextInstance, c->admissionAnswer};
    }
    ::close(c->fd);
    // Marks the connection as closed. The object itself stays until main erases it, because
    // callers are still going through the list or holding the pointer.
    c->fd = -1;
}

void handleGame(Conn* c, const Bytes& cmd) {
    // The size before the command tells chaosAnswered which bytes in c->out are the answer. This
    // holds because nothing in between flushes c itself; handleScene flushes only the other
    // connections.
    const size_t before = c->out.size();
    handleGameCommand(c, cmd);
    chaosAnswered(c, static_cast<unsigned char>(cmd[1]), before);
}

// Logs the command, sets up the cipher on the first one and passes it to the part in charge.
// readFrames guarantees the two id bytes read here.
void handleGameCommand(Conn* c, const Bytes& cmd) {
    const uint8_t byCmd = static_cast<unsigned char>(cmd[0]);
    const uint8_t param = static_cast<unsigned char>(cmd[1]);
    if (byCmd == 1 && cmd.size() >= 6) {
        logLine("devserver: recv game %d/%d seq %u len %zu%s", byCmd, param, get32(cmd, 2), cmd.size(),
                c->enciphered ? "" : " (plain)");
    } else {
        logLine("devserver: recv game %d/%d len %zu%s", byCmd, param, cmd.size(), c->enciphered ? "" : " (plain)");
    }
    // Commands of other groups, such as the two zero bytes of a keep-alive, end here. They do not
    // count as the first command, so the next one is still read as plain.
    if (byCmd != 1) return;
    // Remembered before enciphered is set, as the login and the reconnection are accepted only as
    // the first command of a connection.
    const bool first = !c->enciphered;
    if (first) {
        // The first command is plain; everything after it, both ways, uses the
        // first 16 bytes of the token field the client presented.
        c->enciphered = true;
        // The token stands at 6 in a login and at 22 in a reconnection. The key is taken before
        // the token is checked, so a refusal is enciphered as well and a client holding that token
        // can read it.
        const size_t tokenAt = param == 248 ? 22 : 6;
        c->cipher.setKey(cmd.size() >= tokenAt + 16 ? cmd.substr(tokenAt, 16) : std::string());
    }
    switch (param) {
    case 7: {  // game-server login
        if (!first || cmd.size() < 979) break;
        const bool ok = getText(cmd, 6, 64) == g_st.token;
        // The request is sent back with the result, the start clock and the sequence base written
        // over it; cutting to 979 bytes removes any excess.
        Bytes r = cmd.substr(0, 979);
        put32(&r, 774, ok ? 1u : static_cast<uint32_t>(-2));
        put32(&r, 778, g_st.clockMs);
        put32(&r, 782, g_st.sequenceBase);
        queue(c, r, ok ? "(accepted)" : "(refused)");
        if (ok) queue(c, Bytes(2, '\0'), "(keep-alive)");
        if (ok && g_st.world) queue(c, roleListCommand(), "(role list)");
        // Comes last, so commands queued by topics follow the login answer and the role list.
        if (ok) worldEvent(c, WorldEvent::LoggedIn);
        break;
    }
    case 125:  // ping: echoed (topics may add to the reply)
        if (cmd.size() >= 10) notePing(get32(cmd, 6));
        // The results are ignored, so a topic cannot claim a ping: it is echoed in every case, and
        // what topics queue goes out before the echo.
        for (const Topic& t : topics())
            if (t.game) t.game(c, param, cmd);
        queue(c, cmd, nullptr);
        break;
    case 160: {  // union settings (274 bytes, padding after them): recorded, not answered
        if (cmd.size() < 274) {
            logLine("devserver: union settings of %zu bytes refused", cmd.size());
            break;
        }
        const uint32_t setting = get32(cmd, 6);
        if (setting == 1) {
            logLine("devserver: union settings declaration \"%s\"", getText(cmd, 10, 256).c_str());
        } else {
            logLine("devserver: union settings power limit %u", get32(cmd, 266));
        }
        break;
    }
    case 2:
    case 3:
    case 251:
        // A topic may answer a server function of its own.
        for (const Topic& t : topics())
            if (t.game && t.game(c, param, cmd)) return;
        // Reached only if no topic claimed the call. A topic that answers must return true, or the
        // table would send a second answer.
        handleScript(c, param, cmd);
        break;
    case 248: {  // token reconnection
        if (!first || cmd.size() < 731) break;
        // Only the server's token is checked; which role comes back is decided by g_closedGame and
        // not by the client.
        const bool ok = !g_st.refuseReconnect && getText(cmd, 22, 64) == g_st.token;
        Bytes r = cmd.substr(0, 731);
        put32(&r, 10, ok ? 1u : static_cast<uint32_t>(-1));
        // The client's clock goes on from where it was, at its own pace.
        put32(&r, 86, clientGameClock());
        queue(c, r, ok ? "(accepted)" : "(refused)");
        if (ok && g_closedGame.roleId != 0) {
            c->roleId = g_closedGame.roleId;
            c->scene = g_closedGame.scene;
            c->instance = g_closedGame.instance;
            c->nextInstance = g_closedGame.nextInstance;
            c->admissionAnswer = g_closedGame.admissionAnswer;
            logLine("devserver: reconnection of role %u in scene %u at game clock %u", c->roleId, c->scene,
                    clientGameClock());
            // The client is still where it was when it asked: the admission
            // went down with the old connection, and the server's answer holds.
            const uint32_t clientScene = get32(cmd, 14);
            // Sends the admission again only if the client missed it. Admitted to 2001 but still
            // reporting 1000, it gets the kept answers again. The last condition leaves out an
            // answer for another scene, which happens when the client's own report changed
            // c->scene after the admission.
            if (clientScene != c->scene && !c->admissionAnswer.empty() && get32(c->admissionAnswer[0], 10) == c->scene) {
                logLine("devserver: client reports scene %u, admission to scene %u sent again", clientScene, c->scene);
                for (const Bytes& answer : c->admissionAnswer) queue(c, answer, "(admitted again)");
            }
        }
        break;
    }
    default:
        for (const Topic& t : topics())
            if (t.game && t.game(c, param, cmd)) return;
        // Topics come first, then the scene commands, and the sample world only with --world. The
        // combat topic relies on this order: it records the fight commands in a relay and returns
        // false, so that handleScene still relays it.
        if (!handleScene(c, param, cmd) && g_st.world) handleWorld(c, param, cmd);
        break;
    }
}

// ------------------------------------------------------------------- framing

// Cuts received bytes into commands; false when the peer sent nonsense.
bool readFrames(Conn* c) {
    // Each pass takes one command, so several in one read are all handled. Returning true means
    // that the rest is incomplete and stays buffered for the next read.
    for (;;) {
        if (!c->enciphered) {
            if (c->raw.size() < 4) return true;
            // Only the low 16 bits count as length, so a frame holds at most 65535 bytes after its
            // header.
            const uint32_t len = get32(c->raw, 0) & 0xFFFFu;
            if (c->raw.size() < len + 4) return true;
            const Bytes cmd = c->raw.substr(4, len);
            c->raw.erase(0, len + 4);
            if (cmd.size() < 2) return false;
            if (c->kind == Kind::Login) return false;  // login frames are always enciphered
            handleGame(c, cmd);
            // Back to the top, because handling the first command switches the connection to
            // enciphered; what is left in raw is then deciphered.
            continue;
        }
        // Only whole blocks can be deciphered: of 20 bytes received 16 are taken and 4 wait. They
        // leave raw at once, so no block goes through the cipher twice.
        const size_t blocks = c->raw.size() & ~size_t(7);
        if (blocks) {
            Bytes chunk = c->raw.substr(0, blocks);
            c->raw.erase(0, blocks);
            c->cipher.decrypt(&chunk);
            c->clear += chunk;
        }
        if (c->clear.size() < 4) return true;
        const uint32_t len = get32(c->clear, 0) & 0xFFFFu;
        if (c->clear.size() < len + 4) return true;
        // The length includes the sender's padding, so the next frame starts directly behind it,
        // on a block boundary.
        Bytes cmd = c->clear.substr(4, len);
        c->clear.erase(0, len + 4);
        // The handlers read both id bytes without a test of their own, so a shorter command ends
        // the connection here.
        if (cmd.size() < 2) return false;
        if (c->kind == Kind::Login) {
            if (cmd[0] != 2) return false;
            handleLogin(c, cmd);
        } else {
            handleGame(c, cmd);
        }
    }
}

// ---------------------------------------------------------------- HTTP side
// Server list, resource update list and files, and the account service's
// "/Login" and "/Pay" form posts, one connection at a time on its own thread.

struct UpdateFile {
    std::string listPath;  // "dir\\name.vxzpk"
    std::string urlPath;   // "dir//name.vxzpk" as the client asks for it
    std::string packed;
    std::string code;
};

// Filled by buildFileList before the HTTP thread starts and not changed afterwards, so the thread
// reads it without a lock. The same goes for g_fileList and g_loginPortForList.
std::vector<UpdateFile> g_updateFiles;
std::string g_fileList;
int g_loginPortForList = 0;
// Numbers the orders of one run, starting at 1 for the first /Pay.
std::atomic<int> g_orderSerial{0};

std::string md5Hex(const std::string& text) {
    std::string out;
    CryptoPP::Weak::MD5 hash;
    CryptoPP::StringSource src(text, true,
                               new CryptoPP::HashFilter(hash, new CryptoPP::HexEncoder(new CryptoPP::StringSink(out), false)));
    return out;
}

// Puts two sizes before the zlib data: first the plain, then the packed one. 100 bytes that
// deflate to 60 make a file of 68 bytes beginning with 100 and 60.
std::string packText(const std::string& text) {
    uLongf n = compressBound(text.size());
    std::string zip(n, '\0');
    compress(reinterpret_cast<Bytef*>(&zip[0]), &n, reinterpret_cast<const Bytef*>(text.data()), text.size());
    zip.resize(n);
    std::string out(8, '\0');
    put32(&out, 0, static_cast<uint32_t>(text.size()));
    put32(&out, 4, static_cast<uint32_t>(n));
    return out + zip;
}

// Goes through the folder and its subfolders, with rel as the path below the start. Each file is
// packed and kept in memory, so a change on disk shows only after a restart. A folder that cannot
// be opened adds nothing.
void collectUpdateFiles(const std::string& dir, const std::string& rel) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    // readdir gives no particular order; sorting keeps the list the same between runs, and with it
    // the first file, the one --wrong-digest changes.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        const std::string full = dir + "/" + n;
        struct stat st;
        if (::stat(full.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            collectUpdateFiles(full, rel.empty() ? n : rel + "/" + n);
            continue;
        }
        std::ifstream in(full, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        UpdateFile f;
        const std::string path = (rel.empty() ? n : rel + "/" + n) + ".vxzpk";
        for (char c : path) {
            // The two spellings of one path: "ui/main.lua" becomes "ui\main.lua.vxzpk" in the list
            // and "ui//main.lua.vxzpk" in the request.
            f.listPath += c == '/' ? '\\' : c;
            f.urlPath += c == '/' ? std::string("//") : std::string(1, c);
        }
        f.packed = packText(text);
        // The code belongs to the plain text, not to the packed bytes, so it has to be checked
        // after unpacking.
        f.code = md5Hex(text);
        g_updateFiles.push_back(f);
    }
}

// The shipped scripts below the resource root (devserver's own folder aside):
// list path -> MD5 of the text, as the client's shipped list names them.
void collectShippedScripts(const std::string& dir, const std::string& rel, std::map<std::string, std::string>* codes) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        // Only a devserver entry directly below the root is left out; one deeper down has a
        // non-empty rel and is kept. No sorting is needed here, as the map orders the paths.
        if (n != "." && n != ".." && !(rel.empty() && n == "devserver")) names.push_back(n);
    }
    ::closedir(d);
    for (const std::string& n : names) {
        const std::string full = dir + "/" + n;
        const std::string relName = rel.empty() ? n : rel + "/" + n;
        struct stat st;
        if (::stat(full.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            collectShippedScripts(full, relName, codes);
        } else if (n.size() > 4 && n.compare(n.size() - 4, 4, ".lua") == 0) {
            std::ifstream in(full, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string path = relName + ".vxzpk";
            std::replace(path.begin(), path.end(), '/', '\\');
            (*codes)[path] = md5Hex(text);
        }
    }
}

// The packed list: every shipped script as the client has it, then every file
// below the update folder (code = MD5 of the text), the only ones served.
void buildFileList() {
    std::map<std::string, std::string> shipped;
    collectShippedScripts(g_st.dataDir + "/..", "", &shipped);
    collectUpdateFiles(g_st.updateDir, "");
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<filelist>\n";
    for (const auto& entry : shipped) {
        bool updated = false;
        // A file in the update folder replaces the shipped script of the same path, so that a path
        // is not listed twice with different codes.
        for (const UpdateFile& f : g_updateFiles) updated = updated || f.listPath == entry.first;
        if (!updated) xml += "  <file path=\"" + entry.first + "\" code=\"" + entry.second + "\" filesize=\"0\"/>\n";
    }
    for (size_t i = 0; i < g_updateFiles.size(); ++i) {
        const UpdateFile& f = g_updateFiles[i];
        // Only the first file gets the wrong code; the others stay right, so a client's handling
        // of a single bad file can be seen.
        const std::string code = g_st.wrongDigest && i == 0 ? md5Hex("not this") : f.code;
        xml += "  <file path=\"" + f.listPath + "\" code=\"" + code + "\" filesize=\"" +
               std::to_string(f.packed.size()) + "\"/>\n";
    }
    xml += "</filelist>\n";
    // The short list is 5 bytes of plain text, less than the 8 bytes of sizes that packText puts
    // in front.
    g_fileList = g_st.shortList ? std::string("short") : packText(xml);
}

// Finds the first pair with this key and decodes its value: "price=6%2E50" gives "6.50", and a
// plus becomes a blank. The key is compared as sent, undecoded. A missing key and an empty value
// both give "".
std::string formField(const std::string& body, const std::string& key) {
    size_t pos = 0;
    while (pos <= body.size()) {
        size_t end = body.find('&', pos);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(pos, end - pos);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos && pair.substr(0, eq) == key) {
            std::string v;
            const std::string raw = pair.substr(eq + 1);
            for (size_t i = 0; i < raw.size(); ++i) {
                // An escape needs two characters after the percent sign; one cut off at the end is
                // taken over as it stands.
                if (raw[i] == '%' && i + 2 < raw.size()) {
                    v += static_cast<char>(std::strtol(raw.substr(i + 1, 2).c_str(), nullptr, 16));
                    i += 2;
                } else {
                    v += raw[i] == '+' ? ' ' : raw[i];
                }
            }
            return v;
        }
        // After the last pair this is one past the size, which ends the loop.
        pos = end + 1;
    }
    return "";
}

// Escapes quotes and backslashes and drops control characters. The unsigned comparison keeps bytes
// from 0x80 on, so UTF-8 text passes unchanged.
std::string jsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out;
}

void sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t r = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        // Gives up without a report: the caller closes the connection anyway.
        if (r <= 0) return;
        sent += static_cast<size_t>(r);
    }
}

void httpAnswer(int fd, int status, const std::string& type, const std::string& body) {
    const char* text = status == 200 ? "OK" : status == 404 ? "Not Found" : "Bad Request";
    // Each connection carries one answer: httpLoop closes it afterwards, and the header says so.
    sendAll(fd, "HTTP/1.1 " + std::to_string(status) + " " + text + "\r\nContent-Type: " + type +
                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

// Reads one request and answers it. Each wait is limited to 5 seconds, since the only HTTP thread
// serves nobody else meanwhile.
void handleHttp(int fd) {
    std::string req;
    char buf[4096];
    size_t headEnd = std::string::npos;
    while ((headEnd = req.find("\r\n\r\n")) == std::string::npos && req.size() < 65536) {
        pollfd p = {fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return;
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n <= 0) return;
        req.append(buf, static_cast<size_t>(n));
    }
    if (headEnd == std::string::npos) return;
    const std::string head = req.substr(0, headEnd);
    // The last read may already have brought part of the body, so reading goes on from there.
    std::string body = req.substr(headEnd + 4);
    size_t length = 0;
    const size_t cl = head.find("Content-Length:");
    // 15 is the length of "Content-Length:"; strtoul skips the blank after it. The name is matched
    // with exactly this spelling, and without it the body is just what came with the head.
    if (cl != std::string::npos) length = std::strtoul(head.c_str() + cl + 15, nullptr, 10);
    while (body.size() < length && body.size() < 65536) {
        pollfd p = {fd, POLLIN, 0};
        // A body that stays incomplete is not an error: the request is handled with the part that
        // arrived.
        if (::poll(&p, 1, 5000) <= 0) break;
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n <= 0) break;
        body.append(buf, static_cast<size_t>(n));
    }
    const size_t sp1 = head.find(' ');
    const size_t sp2 = head.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) return;
    const std::string method = head.substr(0, sp1);
    const std::string path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    logLine("devserver: http %s %s", method.c_str(), path.c_str());
    if (method == "GET" && path == "/serverlist.xml") {
        httpAnswer(fd, 200, "text/xml",
                   "<?xml version=\"1.0\"?>\n<serverlist>\n  <server address=\"" + g_st.host + "\" port=\"" +
                       std::to_string(g_loginPortForList) + "\"/>\n</serverlist>\n");
        return;
    }
    // Must stand before the general /update/ branch, which would also match this path but look for
    // it among the files and answer 404.
    if (method == "GET" && path == "/update/filelist.xml.vxzpk") {
        httpAnswer(fd, 200, "application/octet-stream", g_fileList);
        return;
    }
    if (method == "GET" && path.compare(0, 8, "/update/") == 0) {
        for (const UpdateFile& f : g_updateFiles) {
            // The 8 characters of "/update/" are cut off and the rest compared with the spelling
            // that has double slashes. Only paths in this list can match; no file name is ever
            // built from the request.
            if (path.substr(8) != f.urlPath) continue;
            // Leaves the loop for the 404 below, so a listed file looks missing although the list
            // still names it.
            if (g_st.http404) break;
            if (g_st.stallBody) {
                // Headers and half the body, then nothing until the client gives up.
                sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(f.packed.size()) + "\r\n\r\n" +
                                f.packed.substr(0, f.packed.size() / 2));
                // Up to 600 waits of 100 ms, about a minute, ending early when the client closes
                // or the server stops.
                for (int i = 0; i < 600 && !g_stop; ++i) {
                    pollfd p = {fd, POLLIN, 0};
                    if (::poll(&p, 1, 100) > 0 && ::recv(fd, buf, sizeof(buf), 0) <= 0) break;
                }
                return;
            }
            httpAnswer(fd, 200, "application/octet-stream", f.packed);
            return;
        }
        httpAnswer(fd, 404, "text/plain", "not found\n");
        return;
    }
    if (method == "POST" && path == "/Login") {
        // The channel token of the settings is the one the stand-in window gives out.
        const std::string token = formField(body, "token");
        // A refusal is also sent with status 200; the client sees it by the empty token in the
        // answer.
        const bool ok = !token.empty() && token == g_st.channelToken;
        logLine("devserver: http /Login channel %s %s", formField(body, "channel").c_str(), ok ? "accepted" : "refused");
        httpAnswer(fd, 200, "application/json",
                   std::string("{\"token\":\"") + (ok ? jsonEscape(token) : "") + "\",\"channelUserId\":\"" +
                       (ok ? "dev-user" : "") + "\"}");
        return;
    }
    if (method == "GET" && path == "/role") {
        // The role data changes on the main thread, whose loop calls serveRoleRecord in each
        // round; this thread does not touch g_st.roleData itself.
        const std::string doc = askRoleRecord();
        if (doc.empty()) httpAnswer(fd, 404, "text/plain", "no role record\n");
        else httpAnswer(fd, 200, "application/json", doc);
        return;
    }
    if (method == "POST" && path == "/Pay") {
        const std::string price = formField(body, "price");
        logLine("devserver: http /Pay price %s", price.c_str());
        notePay(formField(body, "callbackInfo"), price);
        httpAnswer(fd, 200, "application/json",
                   "{\"orderId\":\"dev-order-" + std::to_string(++g_orderSerial) + "\"}");
        return;
    }
    httpAnswer(fd, 404, "text/plain", "not found\n");
}

void httpLoop(int listenFd) {
    while (!g_stop) {
        pollfd p = {listenFd, POLLIN, 0};
        // The short wait lets the loop notice g_stop even if nobody connects.
        if (::poll(&p, 1, 200) <= 0) continue;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        handleHttp(fd);
        ::close(fd);
    }
}

// Opens a listening socket on the configured host and reports the port really bound. With port 0
// the system picks a free one, and getsockname is the way to learn which.
int listenOn(int port, int* boundPort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    // Lets a restarted server bind the same port while old connections still linger in the system.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // Takes a numeric IPv4 address only; a host name fails here, and main then ends with its
    // message.
    if (inet_pton(AF_INET, g_st.host.c_str(), &addr.sin_addr) != 1) { ::close(fd); return -1; }
    socklen_t len = sizeof(addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *boundPort = ntohs(addr.sin_port);
    return fd;
}

bool parsePort(const char* text, int* out) {
    // The option stood last on the command line, without a value.
    if (!text) return false;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // The whole text must be a number: "8080x" is refused. 0 is allowed and asks for a free port.
    if (*end != '\0' || v < 0 || v > 65535) return false;
    *out = static_cast<int>(v);
    return true;
}

void usage() {
    std::fprintf(stderr,
                 "usage: devserver [--login-port N] [--game-port N] [--data DIR] [--host IP]\n"
                 "                 [--login-key KEY] [--sequence-base N] [--clock-ms N] [--refuse-reconnect]\n"
                 "                 [--http-port N] [--update-404] [--short-list] [--wrong-digest] [--stall-body]\n"
                 "                 [--world] [--fight]   play the sample world (and its fight in 2001)\n"
                 "  Ports default to 0 (free ports, printed on the first line).\n");
    for (const Topic& t : topics())
        if (t.usage) std::fprintf(stderr, "  %s\n", t.usage);
}

}  // namespace dev

using namespace dev;

// Reads the options, loads the settings, opens the three ports, builds the update list and starts
// the HTTP thread; then one loop serves the login and game connections on this thread until g_stop
// is set. The return value is 2 for a wrong option and 1 when settings or ports fail.
int main(int argc, char** argv) {
    int httpPortWanted = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        if (a == "--login-port") { ok = parsePort(v, &g_st.loginPort); ++i; }
        else if (a == "--game-port") { ok = parsePort(v, &g_st.gamePort); ++i; }
        else if (a == "--data" && v) { g_st.dataDir = v; ++i; }
        else if (a == "--host" && v) { g_st.host = v; ++i; }
        else if (a == "--login-key" && v) { g_st.loginKey = v; ++i; }
        else if (a == "--refuse-reconnect") { g_st.refuseReconnect = true; }
        else if (a == "--http-port") { ok = parsePort(v, &httpPortWanted); ++i; }
        else if (a == "--update-404") { g_st.http404 = true; }
        else if (a == "--short-list") { g_st.shortList = true; }
        else if (a == "--wrong-digest") { g_st.wrongDigest = true; }
        else if (a == "--stall-body") { g_st.stallBody = true; }
        else if (a == "--world") { g_st.world = true; }
        else if (a == "--fight") { g_st.world = true; g_st.fight = true; }
        else if ((a == "--sequence-base" || a == "--clock-ms") && v) { ++i; }
        else {
            // A topic returns how many arguments it took, the option included, 0 if the option is
            // not its own and -1 if the value is wrong. For "--stage-record 1001=3" it is 2: i
            // moves on by one here and by one in the loop.
            int taken = 0;
            for (const Topic& t : topics())
                if (t.option && (taken = t.option(argc, argv, i)) != 0) break;
            ok = taken > 0;
            if (ok) i += taken - 1;
        }
        if (!ok) { usage(); return 2; }
    }
    if (!loadSettings(&g_st)) {
        std::fprintf(stderr, "devserver: cannot read the settings in %s\n", g_st.dataDir.c_str());
        return 1;
    }
    // Has to follow loadSettings, which would otherwise put the list from roles.json back.
    if (g_st.noRoles) g_st.roleList = "[]";
    for (int i = 1; i < argc; ++i) {  // command-line values win over the settings file
        const std::string a = argv[i];
        if (i + 1 >= argc) break;
        if (a == "--sequence-base") g_st.sequenceBase = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--clock-ms") g_st.clockMs = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    signal(SIGTERM, onSignal);
    signal(SIGINT, onSignal);
    signal(SIGPIPE, SIG_IGN);

    int loginPort = 0, gamePort = 0;
    const int loginFd = listenOn(g_st.loginPort, &loginPort);
    const int gameFd = listenOn(g_st.gamePort, &gamePort);
    if (loginFd < 0 || gameFd < 0) {
        std::fprintf(stderr, "devserver: cannot listen on %s\n", g_st.host.c_str());
        return 1;
    }
    // gameAddress sends this port, so the requested 0 must be replaced by the real one before the
    // first login.
    g_st.gamePort = gamePort;
    int httpPort = 0;
    const int httpFd = listenOn(httpPortWanted, &httpPort);
    if (httpFd < 0) {
        std::fprintf(stderr, "devserver: cannot listen on %s\n", g_st.host.c_str());
        return 1;
    }
    // The version check names this server's own update folder.
    g_st.updateUrl = "http://" + g_st.host + ":" + std::to_string(httpPort) + "/update/";
    g_loginPortForList = loginPort;
    if (g_st.updateDir.empty()) g_st.updateDir = g_st.dataDir + "/update";
    // Needs the final data and update folders, and must be finished before the HTTP thread starts
    // to read the lists.
    buildFileList();
    // Printed once all three sockets are listening, so a program that reads the ports here can
    // connect at once.
    logLine("devserver login %s:%d game %s:%d http %s:%d", g_st.host.c_str(), loginPort, g_st.host.c_str(), gamePort,
            g_st.host.c_str(), httpPort);
    logLine("devserver: update list of %zu files", g_updateFiles.size());
    std::thread httpThread(httpLoop, httpFd);

    std::vector<std::unique_ptr<Conn>> conns;
    // Lets handleScene reach the other connections for its relays.
    g_conns = &conns;
    int nextId = 1;
    while (!g_stop) {
        std::vector<pollfd> fds = {{loginFd, POLLIN, 0}, {gameFd, POLLIN, 0}};
        // A connection closed by the drop at the end of the last round is still here with fd -1;
        // poll ignores negative descriptors, and the clean-up below removes it.
        for (const auto& c : conns) fds.push_back({c->fd, POLLIN, 0});
        // The wait also sets the pace of the ticks and of held answers: on a quiet server they can
        // come up to 500 ms late.
        const int rc = ::poll(fds.data(), fds.size(), 500);
        if (rc < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int l = 0; l < 2; ++l) {
            if (!(fds[l].revents & POLLIN)) continue;
            const int fd = ::accept4(fds[l].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::unique_ptr<Conn> c(new Conn);
            c->fd = fd;
            c->id = nextId++;
            c->kind = l == 0 ? Kind::Login : Kind::Game;
            if (c->kind == Kind::Login) {
                // A login connection is enciphered from its first byte with the fixed key; a game
                // connection starts plain and gets its key from the first command.
                c->enciphered = true;
                c->cipher.setKey(g_st.loginKey);
            }
            logLine("devserver: %s connection %d", kindName(c->kind), c->id);
            // Added after fds was built, so the new connection is first polled in the next round,
            // and the index i - 2 below still fits the old ones.
            conns.push_back(std::move(c));
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            Conn* c = conns[i - 2].get();
            char buf[4096];
            const ssize_t n = ::recv(c->fd, buf, sizeof(buf), 0);
            // A return of 0 means the peer has closed. An interrupted read is no reason to close;
            // poll reports the data again.
            bool keep = n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN));
            if (n > 0) {
                c->raw.append(buf, static_cast<size_t>(n));
                ++c->reads;
                // Answers queued before a bad frame are not sent, as flush runs only after
                // readFrames has succeeded.
                keep = readFrames(c) && flush(c);
                if (!keep) logLine("devserver: %s connection %d dropped (bad frame)", kindName(c->kind), c->id);
                keep = keep && !c->closeWhenSent;
            }
            if (!keep) closeConn(c);
        }
        // Runs after the loop above, whose indices depend on the unchanged list, and backwards, so
        // that erasing an entry does not move one still to be visited. Erasing frees the Conn.
        for (size_t i = conns.size(); i-- > 0;)
            if (conns[i]->fd < 0) conns.erase(conns.begin() + static_cast<long>(i));
        for (const auto& c : conns) {
            if (c->kind != Kind::Game || c->fd < 0) continue;
            for (const Topic& t : topics())
                if (t.tick) t.tick(c.get());
            // Sends what the ticks queued, and also releases held answers whose time has come,
            // even if the client has sent nothing.
            flush(c.get());
            // The flush comes first: without a hold the queued answers still go out before the
            // drop. With --chaos-hold-drop the hold keeps them in c->held, and they are lost with
            // the connection.
            if (c->dropNow) {
                logLine("devserver: game connection %d dropped", c->id);
                closeConn(c.get());
            }
        }
        serveRoleRecord();
    }
    for (auto& c : conns) ::close(c->fd);
    // Needed if the loop ended through a failed poll rather than a signal: the HTTP thread would
    // otherwise run on and the join would not return.
    g_stop = true;
    // The thread still uses httpFd, so the sockets are closed only after it has ended.
    httpThread.join();
    ::close(httpFd);
    ::close(loginFd);
    ::close(gameFd);
    return 0;
}
