// devserver side of chat and mail: with --social, once the town is
// loaded, the mail list (1/45: the role's mailbox as it stands) and a chat
// line (1/30) are sent. A client's chat line (1/30) is
// recorded ("chat") and relayed under the sender's logged-in name, with its
// VIP level and a status (0, or the --chat-status value): a private line to
// its receiver and back to the sender (status -1 to the sender alone when the
// receiver is not online), other channels to every game connection. The
// name, VIP level and status the client wrote are not trusted. With
// --chat-flood N, N world lines from Briar arrive once the town is loaded.
// With --chat-stranger the stranger Dorn says one world line the first time
// a connection's town is loaded, so the chat room holds a line whose name
// menu offers the friend request. With --town-stranger Dorn stands in the
// town beside the arrival point (1/21 with his role text) whenever a
// connection's town is loaded.
// Friends: the nearby players (1/90, relayed to the player itself) are the
// role, its friend Briar and two strangers, Dorn and Esk; a friend request
// (1/31) is recorded ("friend-request"); an invitation answer (1/32) is
// recorded ("friend-answer") and an accepted one adds the inviter (1/34
// operation 2); a removal (1/33) is recorded ("friend-removal") and answered
// with 1/34 operation 3; the friend-state query ((1,247)/54) is answered
// with Briar online in the town.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

constexpr uint32_t kTownScene = 1000;
bool g_social = false;
int32_t g_chatStatus = 0;
int g_chatFlood = 0;
bool g_chatStranger = false;
bool g_townStranger = false;
constexpr uint32_t kStranger = 7105;
// The VIP level of roles other than the logged-in sample role.
constexpr uint32_t kOtherVip = 5;

struct Mail {
    uint32_t id;
    std::string title;
    int32_t sent;
    int32_t second;
    uint32_t read;
    uint32_t value;
};

// The role's mailbox: its list (1/45).
Bytes mailboxList(Conn* c);

// 1/45: 120-byte mail headers (id, title at 36, the two times at 100 and 104,
// read flag at 108, the list value at 116).
Bytes mailList(const std::vector<Mail>& mails) {
    Bytes b = command(1, 45, 10 + 120 * mails.size());
    put32(&b, 6, static_cast<uint32_t>(mails.size()));
    for (size_t i = 0; i < mails.size(); ++i) {
        const size_t o = 10 + 120 * i;
        put32(&b, o, mails[i].id);
        putText(&b, o + 36, 64, mails[i].title);
        put32(&b, o + 100, static_cast<uint32_t>(mails[i].sent));
        put32(&b, o + 104, static_cast<uint32_t>(mails[i].second));
        put32(&b, o + 108, mails[i].read);
        put32(&b, o + 116, mails[i].value);
    }
    return b;
}

// 1/30: a chat line of the channel from one player to another.
Bytes chatLine(uint32_t channel, const std::string& to, const std::string& from, const std::string& text) {
    Bytes b = command(1, 30, 86);
    put32(&b, 6, channel);
    putText(&b, 10, 32, to);
    putText(&b, 42, 32, from);
    put32(&b, 74, 0);
    put32(&b, 78, 0);  // a line, not refused
    put32(&b, 82, static_cast<uint32_t>(text.size()));
    return b + text;
}

// 1/90: the players nearby, 44-byte records from 10 (id, level, occupation, name).
Bytes friendsNearby(const Conn* c) {
    struct Nearby {
        uint32_t id, level, occ;
        const char* name;
    };
    const std::string self = roleNameOf(c->roleId);
    const Nearby players[] = {{c->roleId, static_cast<uint32_t>(roleBase("level")), 1, self.c_str()}, {7002, 15, 2, "Briar"}, {7105, 18, 1, "Dorn"},
                              {7106, 9, 2, "Esk"}};
    const size_t n = sizeof(players) / sizeof(players[0]);
    Bytes b = command(1, 90, 10 + 44 * n);
    put32(&b, 6, static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const size_t at = 10 + 44 * i;
        put32(&b, at, players[i].id);
        put32(&b, at + 4, players[i].level);
        put32(&b, at + 8, players[i].occ);
        putText(&b, at + 12, 32, players[i].name);
    }
    return b;
}

// 1/34: a friend added (operation 2, online, level, occupation 1, name at 39)
// or removed (operation 3).
Bytes friendChange(uint32_t roleId, uint32_t op, const std::string& name) {
    Bytes b = command(1, 34, 72);
    put32(&b, 6, roleId);
    put32(&b, 10, op);
    if (op == 2) {
        put32(&b, 14, 10);
        put32(&b, 18, 1);
        put32(&b, 22, 1);
        b[34] = 1;
        put32(&b, 35, 1000);
        putText(&b, 39, 33, name);
    }
    return b;
}

// (1,247)/54: friend states of kind 1, 21-byte records from 18: Briar
// online in the town at level 15.
Bytes friendStates() {
    Bytes b = extCommand(54, 18 + 21);
    put32(&b, 10, 1);
    put32(&b, 14, 1);
    put32(&b, 18, 7002);
    b[22] = 1;
    put32(&b, 23, kTownScene);
    put32(&b, 27, 15);
    put32(&b, 31, 1);
    put32(&b, 35, 0);
    return b;
}

// The friend commands; false for any other.
bool answerFriends(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 90 && cmd.size() >= 10) {
        recordCommand(c, "nearby", cmd.substr(0, 10));
        queue(c, friendsNearby(c), "(nearby players)");
        return true;
    }
    if (param == 31 && cmd.size() >= 86) {
        recordCommand(c, "friend-request", cmd.substr(0, 86));
        logLine("devserver: friend request to %s (%u)", getText(cmd, 38, 32).c_str(), get32(cmd, 70));
        return true;
    }
    if (param == 32 && cmd.size() >= 22) {
        recordCommand(c, "friend-answer", cmd.substr(0, 22));
        const uint32_t inviter = get32(cmd, 6);
        logLine("devserver: friend invitation %u of %u answered %u", get32(cmd, 10), inviter, get32(cmd, 14));
        if (get32(cmd, 14) == 0) queue(c, friendChange(inviter, 2, roleNameOf(inviter)), "(friend added)");
        return true;
    }
    if (param == 33 && cmd.size() >= 50) {
        recordCommand(c, "friend-removal", cmd.substr(0, 50));
        queue(c, friendChange(get32(cmd, 42), 3, ""), "(friend removed)");
        return true;
    }
    if (param == 247 && cmd.size() >= 18 && get32(cmd, 6) == 54) {
        recordCommand(c, "friend-states", cmd.substr(0, 18));
        queue(c, friendStates(), "(friend states)");
        return true;
    }
    return false;
}

}  // namespace

std::string roleNameOf(uint32_t roleId) {
    // The sample role list, then the offline role.
    const std::string key = "\"roleid\":" + std::to_string(roleId) + ",\"name\":\"";
    size_t at = g_st.roleList.find(key);
    if (at != std::string::npos) {
        at += key.size();
        return g_st.roleList.substr(at, g_st.roleList.find('"', at) - at);
    }
    std::ifstream in(g_st.dataDir + "/offlinerole.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string offline = text.str();
    const std::string name = "\"rname\": \"";
    const size_t n = offline.find(name);
    if (roleId != 0 && offline.find("\"roleid\": " + std::to_string(roleId) + ",") != std::string::npos &&
        n != std::string::npos) {
        return offline.substr(n + name.size(), offline.find('"', n + name.size()) - n - name.size());
    }
    return "role" + std::to_string(roleId);
}

uint32_t roleVipOf(uint32_t roleId) {
    return roleId == 7001 ? roleDataVipLevel() : kOtherVip;
}

void relayToChannel(Conn* from, uint32_t channel, const std::string& receiver, const Bytes& cmd, const char* what) {
    for (auto& other : *g_conns) {
        Conn* c = other.get();
        if (c->kind != Kind::Game || c->roleId == 0) continue;
        if (channel == 2 && c != from && roleNameOf(c->roleId) != receiver) continue;
        queue(c, cmd, what);
        if (c != from) flush(c);
    }
}

bool receiverOnline(const std::string& receiver) {
    for (auto& other : *g_conns) {
        if (other->kind == Kind::Game && other->roleId != 0 && roleNameOf(other->roleId) == receiver) return true;
    }
    return false;
}

namespace {

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (answerFriends(c, param, cmd)) return true;
    if (param != 30) return false;
    if (cmd.size() < 87) return true;
    recordCommand(c, "chat", cmd);
    const uint32_t channel = get32(cmd, 6);
    const std::string receiver = getText(cmd, 10, 32);
    // The text as far as it was received, at most its declared length.
    const size_t declared = get32(cmd, 82);
    const size_t n = declared < cmd.size() - 86 ? declared : cmd.size() - 86;
    std::string text = cmd.substr(86, n);
    text = text.substr(0, std::strlen(text.c_str()));
    const std::string sender = roleNameOf(c->roleId);
    logLine("devserver: chat channel %u from %s to %s: %s", channel, sender.c_str(), receiver.c_str(), text.c_str());
    Bytes line = chatLine(channel, channel == 2 ? receiver : "", sender, text);
    put32(&line, 74, roleVipOf(c->roleId));
    if (channel == 2 && !receiverOnline(receiver)) {
        put32(&line, 78, static_cast<uint32_t>(-1));
        queue(c, line, "(chat, receiver offline)");
        return true;
    }
    put32(&line, 78, static_cast<uint32_t>(g_chatStatus));
    relayToChannel(c, channel, receiver, line, "(chat relay)");
    return true;
}

// Dorn standing in the town, a little left of the arrival point (1/21: the
// scene, shown, the player kind, the id, the name, x and y, his role text).
Bytes townStranger() {
    const std::string role = "{\"rolebase\":{\"rname\":\"Dorn\",\"roleid\":" + std::to_string(kStranger) +
                             ",\"accid\":" + std::to_string(kStranger) + ",\"occ\":1,\"level\":18}}";
    Bytes add = command(1, 21, 90);
    put32(&add, 6, kTownScene);
    put32(&add, 10, 1);
    put32(&add, 14, 1);
    put32(&add, 18, kStranger);
    putText(&add, 22, 32, "Dorn");
    putF(&add, 54, 0.0f);
    putF(&add, 58, -2.0f);
    put32(&add, 86, static_cast<uint32_t>(role.size()));
    return add + role;
}

void event(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || c->scene != kTownScene) return;
    if (g_townStranger) queue(c, townStranger(), "(a stranger in the town)");
    static std::set<int> s_greeted;
    if (g_chatStranger && s_greeted.insert(c->id).second) {
        Bytes line = chatLine(1, "", "Dorn", "anyone for the tower?");
        put32(&line, 74, kOtherVip);
        queue(c, line, "(chat from a stranger)");
    }
    for (int i = 0; i < g_chatFlood; ++i) {
        Bytes line = chatLine(1, "", "Briar", "town line " + std::to_string(i + 1));
        put32(&line, 74, kOtherVip);
        queue(c, line, "(chat flood)");
    }
    if (!g_social) return;
    queue(c, mailboxList(c), "(mail list)");
    queue(c, chatLine(1, "Aster", "Bram", "hello from the square"), "(chat)");
    logLine("devserver: social messages sent");
}

int option(int argc, char** argv, int i) {
    const std::string a = argv[i];
    if (a == "--social") {
        g_social = true;
        return 1;
    }
    if (a == "--chat-stranger") {
        g_chatStranger = true;
        return 1;
    }
    if (a == "--town-stranger") {
        g_townStranger = true;
        return 1;
    }
    if (a == "--chat-status" || a == "--chat-flood") {
        if (i + 1 >= argc) return -1;
        char* end = nullptr;
        const long v = std::strtol(argv[i + 1], &end, 10);
        if (*end != '\0' || v < -1000 || v > 1000) return -1;
        (a == "--chat-status" ? g_chatStatus : g_chatFlood) = static_cast<int32_t>(v);
        return 2;
    }
    return 0;
}

const RegisterTopic kSocial(Topic{
    "social", &handle, &option,
    "[--social]   the mail list and a chat line are sent once the town is loaded\n"
    "  [--chat-status N]   relayed chat lines (1/30) carry status N (-1: the client's \"not online\" notice)\n"
    "  [--chat-flood N]   N world chat lines from Briar once the town is loaded\n"
    "  [--chat-stranger]   the stranger Dorn says a world line when a connection's town first loads\n"
    "  [--town-stranger]   the stranger Dorn stands in the town (1/21) whenever a connection's town loads",
    &event});

}  // namespace
}  // namespace dev

// devserver side of the mailbox and the chat strip, a topic of its own. The
// role's mailbox holds three mails (11 "欢迎来信" with gold and experience, 12
// "旧日书信" read, without goods, 13 "奖励" with a potion; two unread); with --mails N it holds N mails instead (ids 201.., the newest
// the highest, the newest two unread): the newest three carry goods (the newest
// five goods, the next one, the third only "gold" and "exp"). The list request (1/45) is answered with the
// headers (1/45), opening a mail (1/43) with its text and goods (1/47),
// taking (1/42) with the goods credited (currencies 1/24, goods into the
// bag) and the mail again without goods (1/47; take-all, mail -1, with the
// list again), a delete (1/44) with 1/44 of the mail. Each is
// recorded ("mail-list", "mail-open", "mail-take", "mail-delete"). With
// --chat-lines N, N chat lines arrive once the town is loaded:
// world lines from Bram, the second a private line from Briar to the role.
namespace dev {
namespace {

int g_mailCount = 0;
int g_chatLines = 0;
constexpr uint32_t kMailFirstId = 201;

using MailGoods = std::vector<std::pair<std::string, int>>;

struct MailBox {
    std::vector<Mail> mails;
    std::map<uint32_t, MailGoods> goods;  // the goods of a mail, by mail id
};
std::map<uint32_t, MailBox> g_mailBoxes;  // by role id: one mailbox a player, over reconnects

std::string mailGoodsJson(const MailGoods& goods) {
    std::string json = "[";
    for (size_t i = 0; i < goods.size(); ++i) {
        json += (i ? "," : "") + std::string("{\"origname\":\"") + goods[i].first + "\",\"uuid\":\"m" +
                std::to_string(i) + "\",\"propertyarray\":[{\"pid\":101,\"pvalue\":" +
                std::to_string(goods[i].second) + "}]}";
    }
    return json + "]";
}

MailBox& mailBoxOf(Conn* c) {
    auto it = g_mailBoxes.find(c->roleId);
    if (it != g_mailBoxes.end()) return it->second;
    MailBox& box = g_mailBoxes[c->roleId];
    if (g_mailCount == 0) {
        box.mails = {{11, "欢迎来信", 1700000000, 1700000000, 0, 1},
                     {12, "旧日书信", 1699000000, 1699000000, 1, 0},
                     {13, "奖励", 1700000000, 1700000000, 0, 2}};
        box.goods[11] = {{"gold", 50}, {"exp", 300}};
        box.goods[13] = {{"potion_hp", 2}};
        return box;
    }
    for (int i = 0; i < g_mailCount; ++i) {
        const uint32_t id = kMailFirstId + static_cast<uint32_t>(i);
        const int32_t day = 1700000000 + i * 86400;
        box.mails.push_back({id, "Mail " + std::to_string(i + 1), day, day + 3600, i < g_mailCount - 2 ? 1u : 0u,
                             i >= g_mailCount - 3 ? 1u : 0u});
    }
    const uint32_t newest = kMailFirstId + static_cast<uint32_t>(g_mailCount) - 1;
    if (g_mailCount > 0) {
        box.goods[newest] = {{"potion_hp", 5}, {"gem_red_1", 1}, {"sword_01", 1}, {"armor_01", 1}, {"statue_01", 2}};
    }
    if (g_mailCount > 1) box.goods[newest - 1] = {{"potion_hp", 2}};
    if (g_mailCount > 2) box.goods[newest - 2] = {{"gold", 500}, {"exp", 1200}};
    return box;
}

Bytes mailboxList(Conn* c) { return mailList(mailBoxOf(c).mails); }

// 1/47: the mail's text at 74, goods flag at 362, read flag at 364, goods JSON from 382.
Bytes mailContent(const Mail& mail, const std::string& goods) {
    Bytes b = command(1, 47, 382);
    put32(&b, 6, mail.id);
    putText(&b, 74, 288,
            "勇士你好，这是" + mail.title + (mail.value ? "。请收好随信附上的物品。" : "。望你一路平安。"));
    b[362] = static_cast<char>(mail.value ? 1 : 0);
    b[364] = 1;
    return mail.value ? b + goods + std::string(1, '\0') : b;
}

void answerMail(Conn* c, uint8_t param, const Bytes& cmd) {
    MailBox& box = mailBoxOf(c);
    const uint32_t arg1 = get32(cmd, 6), arg2 = get32(cmd, 10);
    auto find = [&](uint32_t id) {
        for (Mail& m : box.mails)
            if (m.id == id) return &m;
        return static_cast<Mail*>(nullptr);
    };
    if (param == 45) {
        recordCommand(c, "mail-list", cmd.substr(0, 10));
        logLine("devserver: mail list of %zu mails", box.mails.size());
        queue(c, mailList(box.mails), "(mail list)");
    } else if (param == 43) {
        recordCommand(c, "mail-open", cmd.substr(0, 14));
        logLine("devserver: mail %u opened", arg1);
        if (Mail* m = find(arg1)) {
            m->read = 1;
            queue(c, mailContent(*m, mailGoodsJson(box.goods[m->id])), "(mail content)");
        }
    } else if (param == 42) {
        recordCommand(c, "mail-take", cmd.substr(0, 18));
        logLine("devserver: mail %d taken", static_cast<int32_t>(arg2));
        // The goods a mail carries are credited once, as they are taken.
        auto credit = [&](Mail& m) {
            if (m.value != 0) {
                for (const auto& g : box.goods[m.id]) {
                    if (g.first == "gold" || g.first == "money") changeCurrency(c, g.first, g.second, "(mail goods)");
                    else if (g.first == "exp") changeCurrency(c, "exp64", g.second, "(mail goods)");
                    else giveGoods(c, g.first, g.second);
                }
            }
            box.goods.erase(m.id);
            m.value = 0;
        };
        if (static_cast<int32_t>(arg2) == -1) {
            for (Mail& m : box.mails) credit(m);
            queue(c, mailList(box.mails), "(mail list)");
        } else if (Mail* m = find(arg2)) {
            credit(*m);
            queue(c, mailContent(*m, ""), "(mail content)");
        }
    } else {
        recordCommand(c, "mail-delete", cmd.substr(0, 10));
        logLine("devserver: mail %u deleted", arg1);
        for (auto it = box.mails.begin(); it != box.mails.end(); ++it) {
            if (it->id != arg1) continue;
            box.mails.erase(it);
            Bytes reply = command(1, 44, 10);
            put32(&reply, 6, arg1);
            queue(c, reply, "(mail deleted)");
            break;
        }
    }
}

bool mailHandle(Conn* c, uint8_t param, const Bytes& cmd) {
    const size_t need = param == 45 || param == 44 ? 10 : (param == 43 ? 14 : 18);
    if (param == 42 || param == 43 || param == 44 || param == 45) {
        if (cmd.size() >= need) answerMail(c, param, cmd);
        return true;
    }
    return false;
}

void sendChatLines(Conn* c) {
    for (int i = 0; i < g_chatLines; ++i) {
        Bytes line = i == 1 ? chatLine(2, roleNameOf(c->roleId), "Briar", "a word for you alone")
                            : chatLine(1, "", "Bram", "square news " + std::to_string(i + 1));
        put32(&line, 74, kOtherVip);
        queue(c, line, "(chat line)");
    }
    if (g_chatLines > 0) logLine("devserver: %d chat lines sent", g_chatLines);
}

void mailEvent(Conn* c, WorldEvent e) {
    if (e != WorldEvent::SceneLoaded || c->scene != kTownScene) return;
    sendChatLines(c);
}

int mailOption(int argc, char** argv, int i) {
    const std::string a = argv[i];
    if (a != "--mails" && a != "--chat-lines") return 0;
    if (i + 1 >= argc) return -1;
    char* end = nullptr;
    const long v = std::strtol(argv[i + 1], &end, 10);
    if (*end != '\0' || v < 0 || v > 200) return -1;
    (a == "--mails" ? g_mailCount : g_chatLines) = static_cast<int>(v);
    return 2;
}

const RegisterTopic kSocialMail(Topic{
    "social-mail", &mailHandle, &mailOption,
    "[--mails N]   the mailbox holds N mails (three with goods) instead of its three; it answers 1/45, 1/43,\n"
    "  1/42, 1/44\n"
    "  [--chat-lines N]   N chat lines (the second private) once the town is loaded",
    &mailEvent});

}  // namespace
}  // namespace dev
