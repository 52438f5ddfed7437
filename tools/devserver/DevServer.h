// Shared pieces of devserver: settings, connections, wire helpers and the
// registry through which a topic file (roles, monsters, quests, ...) adds its
// commands, switches and world events without touching the core.
#pragma once

#include <cryptopp/rc5.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dev {

typedef std::string Bytes;

// ------------------------------------------------------------------ settings

struct Zone {
    uint32_t id = 0;
    std::string name, label;
    bool recommended = false;
    uint8_t load = 0;
    bool open = true;
};

struct Account {
    std::string salt, hash;
};

// The sample world's folder in the source tree.
std::string DefaultDataDir();

struct Settings {
    std::string dataDir = DefaultDataDir();
    std::string host = "127.0.0.1";
    int loginPort = 0;
    int gamePort = 0;
    std::string loginKey = "Qm7tRw2bHk9pLd4z";
    std::string token;
    std::string accountName;
    std::string updateUrl;
    uint32_t minClientVersion = 0;
    uint32_t clockMs = 0;
    uint32_t sequenceBase = 0;
    std::string channelToken;
    std::string notice;
    bool refuseReconnect = false;
    // HTTP side: the update folder and the fault switches.
    std::string updateDir;
    bool http404 = false;
    bool shortList = false;
    bool wrongDigest = false;
    bool stallBody = false;
    // Plays the sample world: roles, role data, scene admission.
    bool world = false;
    // Also plays the sample fight after the enter report of the dungeon.
    bool fight = false;
    // Admits dungeon 2001 at its short level (2: one weak key monster) whatever
    // level is asked for, without the two-stage level's monster list.
    bool shortDungeon = false;
    // Admits the campaign's first stage (scene 1001), the first summoned
    // boss's scene (975) and the spider cave of scene 1502 instead of
    // refusing them; an elite boss fight
    // request moves the player to the elite boss's scene (976).
    bool openFights = false;
    // Refuses the campaign's first stage, which the sample world plays
    // without --open-fights too.
    bool refuseStage = false;
    // Result byte of every create-role reply (0 creates; 1 and 2 refuse).
    int createResult = 0;
    // Random-name proposals (1/202) answered so far; the first is refused.
    int nameProposals = 0;
    uint32_t nextRoleId = 8001;
    // The account starts without roles.
    bool noRoles = false;
    // Refusal code of every account login (2/3); -1 checks the accounts.
    int loginRefusal = -1;
    // The role list (JSON array) and the role data (JSON object) of the sample role.
    std::string roleList;
    std::string roleData;
    std::map<std::string, Account> accounts;
    std::vector<Zone> zones;
    // Scene id -> scene type, from the client's data/sceneconfig.xml.
    std::map<uint32_t, int> scenes;
    // Answers of server script functions to remote calls (1/2) and
    // non-blocking calls (1/251): "*" echoes the call's data, "-" never answers.
    std::map<std::string, std::string> scriptAnswers;
};

class Cipher {
public:
    void setKey(const std::string& key16) {
        const std::string k = (key16 + std::string(16, '\0')).substr(0, 16);
        m_enc.reset(new CryptoPP::RC5::Encryption(reinterpret_cast<const unsigned char*>(k.data()), 16, 8));
        m_dec.reset(new CryptoPP::RC5::Decryption(reinterpret_cast<const unsigned char*>(k.data()), 16, 8));
    }
    void encrypt(Bytes* b) { run(b, *m_enc); }
    void decrypt(Bytes* b) { run(b, *m_dec); }

private:
    static void run(Bytes* b, CryptoPP::BlockTransformation& t) {
        for (size_t off = 0; off + 8 <= b->size(); off += 8) t.ProcessBlock(reinterpret_cast<unsigned char*>(&(*b)[off]));
    }
    std::unique_ptr<CryptoPP::RC5::Encryption> m_enc;
    std::unique_ptr<CryptoPP::RC5::Decryption> m_dec;
};

// ---------------------------------------------------------------- connections

// ---------------------------------------------------------------- connections

enum class Kind { Login, Game };

struct Conn {
    int fd = -1;
    Kind kind = Kind::Login;
    int id = 0;
    bool enciphered = false;  // incoming and outgoing frames under the cipher
    Cipher cipher;
    Bytes raw;    // received, not yet deciphered
    Bytes clear;  // deciphered, not yet framed
    unsigned long reads = 0;  // receives that brought bytes: commands of one read came in one write
    Bytes out;    // frames of the current reply, written together
    bool closeWhenSent = false;  // the server is done with this connection once its reply is out
    // Sample world state of a game connection.
    uint32_t roleId = 0;
    uint32_t nextInstance = 100;
    uint32_t instance = 0;
    uint32_t scene = 0;  // scene the client entered or was admitted to (0: none yet)
    // The answer to the last admitted scene request (the admission and what
    // came with it): sent again to a reconnecting client that reports another
    // scene, since the answer was lost with the old connection.
    std::vector<Bytes> admissionAnswer;
    // The mentor trial's scene is admitted once its mentor was sent.
    bool mentorSent = false;
    // Injected faults (--chaos): answers held back until holdUntil (the stream
    // keeps its order), and a drop of the connection asked for.
    Bytes held;
    std::chrono::steady_clock::time_point holdUntil{};
    bool dropNow = false;
};

extern Settings g_st;
// Open connections of the main loop (game and login).
extern std::vector<std::unique_ptr<Conn>>* g_conns;

void logLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Queues one frame of a command (padded and enciphered as the connection is).
void queue(Conn* c, const Bytes& cmd, const char* what);
// Writes what is queued; false when the peer is gone.
bool flush(Conn* c);

// -------------------------------------------------------------- wire helpers
// Little-endian fields; getters read 0 or "" past the end.
uint32_t get32(const Bytes& b, size_t off);
void put32(Bytes* b, size_t off, uint32_t v);
void putF(Bytes* b, size_t off, float f);
std::string getText(const Bytes& b, size_t off, size_t width);
void putText(Bytes* b, size_t off, size_t width, const std::string& text);
// A command of len zero bytes with its two ids.
Bytes command(uint8_t byCmd, uint8_t byParam, size_t len);
// A role variable's new value (1/26): its name and whole-number value as JSON.
Bytes roleVar(const std::string& name, int value);
// A client call (1/4) of a public-script function with its data text.
Bytes clientCall(const std::string& func, const std::string& data);
// A refusal told to the player: the sample public script's "OnServerNotice"
// shows language text textId (with up to two "%s" arguments) in the notice band.
Bytes serverNotice(uint32_t textId, const std::string& arg1 = "", const std::string& arg2 = "");
// An extended command (1/247) of len zero bytes with its sub-id at 6.
inline Bytes extCommand(uint32_t sub, size_t len) {
    Bytes b = command(1, 247, len);
    put32(&b, 6, sub);
    return b;
}
std::string deflateText(const std::string& text);
// The role list 1/5 of the sample world.
Bytes roleListCommand();
// A PvP scene counts a player's HP (and PLAYER_HP) four times.
constexpr int kPvpHpTimes = 4;
// Scene admission 1/63 (instance 0 refuses).
Bytes admission(uint32_t scene, uint32_t level, uint32_t instance);
// HP change 1/52 of a shape (kind 1: a player, 2: a monster); MP left alone.
Bytes hpChange(uint32_t kind, uint32_t id, uint32_t hp);
// Queues the role's fall: its HP change to 0.
void roleFalls(Conn* c);
std::string hexBytes(const Bytes& b);
// "devserver: scene <name> conn <id> scene <id> bytes <hex>", sequence zeroed:
// the line tests look for (DevServerProcess::recorded).
void recordCommand(const Conn* c, const char* name, Bytes bytes);

// ------------------------------------------------------------------ topics
// Moments of the sample world a topic can act on.
enum class WorldEvent {
    LoggedIn,       // 1/7 accepted
    EnteredGame,    // role data 1/9 sent
    SceneAdmitted,  // 1/63 admitted (c->scene and c->instance set)
    SceneLoaded,    // the client reported the scene loaded (1/23)
    Hired,          // an offline player hired for the scene (1/97 answered)
};

struct Topic {
    const char* name = "";
    // A game-server command 1/param after the login; true when taken. Topics are
    // asked before the core's scene and world handlers.
    bool (*game)(Conn* c, uint8_t param, const Bytes& cmd) = nullptr;
    // argv[i] is a switch: returns the arguments it takes (1 or 2), 0 when it is
    // not this topic's, -1 when its value is wrong.
    int (*option)(int argc, char** argv, int i) = nullptr;
    // One line per switch for the usage text.
    const char* usage = nullptr;
    void (*event)(Conn* c, WorldEvent e) = nullptr;
    // Called on every pass of the main loop (at least twice a second) with the
    // open game connections; what it queues is written at once.
    void (*tick)(Conn* c) = nullptr;
};

std::vector<Topic>& topics();
struct RegisterTopic {
    explicit RegisterTopic(const Topic& t) { topics().push_back(t); }
};
void worldEvent(Conn* c, WorldEvent e);
// The client's game clock now, as its last ping told it (plus the time
// since); the settings' clock before the first ping.
uint32_t clientGameClock();
// After a game command was handled: the fault injection may hold back or
// repeat what it queued (out from byte outBefore on).
void chaosAnswered(Conn* c, uint8_t param, size_t outBefore);
// The role's item of that id becomes the goods its row names as
// "nextlevgoods" (1/15 sent); false without the item or a next goods (goods.cpp).
bool swapToNextLevel(Conn* c, const std::string& uuid);
// The logged-in name and VIP level of a role of the sample world (social.cpp).
std::string roleNameOf(uint32_t roleId);
// The other players of the sample world (players.cpp): one record each.
struct SamplePlayer {
    const char* name;
    uint32_t roleId;
    uint32_t level;
    uint32_t power;
};
const std::vector<SamplePlayer>& samplePlayers();
// The record of the named player; nullptr for one the world does not know.
const SamplePlayer* samplePlayer(const std::string& name);
uint32_t roleVipOf(uint32_t roleId);
// The VIP level the role data's VIP experience gives (--vip sets it).
uint32_t roleDataVipLevel();
// The sample role as the server keeps it, read and changed in the role data
// itself (roledata.cpp): a whole number of its "rolebase" ("money", "gold",
// "exp64", ...; 0 when absent) and a role variable (0 when unset).
long roleBase(const std::string& key);
// The role's name ("rolebase" "rname").
std::string roleName();
// A whole number of another member of the role document ("arenarank", "rank").
long roleValue(const std::string& section, const std::string& key);
void setRoleBase(const std::string& key, long value);
long roleVarOf(const std::string& name);
void setRoleVar(const std::string& name, long value);
// Sets the role variable and sends it (1/26).
void sendRoleVar(Conn* c, const std::string& name, long value, const char* what = nullptr);
// Money changed (1/24) from the role's currencies and experience, gains shown.
Bytes moneyChanged();
// Changes a currency of "rolebase" by delta and, with a connection, sends
// 1/24; false and nothing changed when it would fall below 0.
bool changeCurrency(Conn* c, const std::string& key, long delta, const char* what = nullptr);
// The server time the clients are given (--server-time), else the clock (modes.cpp).
uint32_t worldServerTime();
// The visible teams (1/88) on a scene and level: the team-list ask's answer
// and the team challenge's (modes.cpp).
Bytes visibleTeams(uint32_t scene, uint32_t level);
// The escort run (scene 2007) of a cart of that star or, with plunder, the
// plunder fight (scene 2008) begins; the role is moved there (escort.cpp).
void enterEscortFight(Conn* c, bool plunder, uint32_t star = 0);
// Whether the union info ask answers a training union, and the training
// union's member list 1/156 (unions.cpp).
bool unionTraining();
Bytes trainingMemberList(const Conn* c);
// Whether the connection's member ask lists the own union (--union, and with
// --training its last info ask got the own union), and that list (1/156).
bool unionOwn(const Conn* c);
Bytes unionMemberList(const Conn* c);
// Sends a chat command of the channel: private (2) to the named receiver and
// the sender, others to every game connection in the game (social.cpp).
void relayToChannel(Conn* from, uint32_t channel, const std::string& receiver, const Bytes& cmd, const char* what);
// A voice record 1/124: the id at 6, the data length at 70, the data (progress.cpp).
Bytes voiceRecordCommand(const std::string& voiceId, const std::string& data);
// A role JSON text with a number of its "rolebase" ("level", "occ") or the
// value of a role variable ("PLAYER_HP") replaced; unchanged without it (hire.cpp).
std::string withRoleNumber(const std::string& text, const char* key, long value);
std::string withRoleVar(const std::string& text, const char* name, long value);
// The mall's JSON on a tab (mall.cpp).
std::string mallJson(int tab);
// A "/Pay" post the HTTP side took: its order (callbackInfo) and price; the
// game side credits it at the next ping (mall.cpp).
void notePay(const std::string& order, const std::string& price);

// Answers a scene-over report (1/247 sub-id 94) with the scene's settlement
// (results.cpp); nothing outside the scenes it knows.
void answerSceneOver(Conn* c, const Bytes& report);
// The campaign's stages (campaign.cpp): a stage the world admits (one the
// role has opened), whether a scene is a campaign stage, and a won stage
// booked (its stars, the next stage opened).
bool campaignStageOpen(uint32_t scene);
// The role document takes the id and name of the listed role entered (accountpages.cpp).
void enterListedRole(uint32_t roleId);
bool isCampaignStage(uint32_t scene);
void campaignStageWon(Conn* c, uint32_t scene);
// A death report (1/28) in a limit-kill cave counts a kill (guardmodes.cpp).
void limitKillDeath(Conn* c, const Bytes& report);
// A death report (1/28) in the stage of an accepted bounty task counts a kill for it (quests.cpp).
void bountyKill(Conn* c, const Bytes& report);

// The role's goods as goods.cpp keeps them, for the workshop answers: a
// property of an item (false for an unknown item), its goods key ("" when
// unknown), a property set (false for an unknown item), the item sent again
// (1/15), the amount of a goods key in the bag stacks, n taken (false and
// nothing taken when short) or given, a row of a data table and a client
// call (1/4) of a public-script function.
bool goodsProperty(const std::string& uuid, int pid, int* value);
std::string goodsKey(const std::string& uuid);
bool setGoodsProperty(const std::string& uuid, int pid, int value);
void refreshGoods(Conn* c, const std::string& uuid);
int goodsInBag(const std::string& orig);
bool takeGoodsFromBag(Conn* c, const std::string& orig, int n);
// Given goods are announced as gains unless shown is false (the caller shows them).
void giveGoods(Conn* c, const std::string& orig, int n, bool shown = true);
std::map<std::string, std::string> dataRow(const std::string& file, const std::string& key);
Bytes scriptCall(const std::string& func, const std::string& data);
// A new item of the role put into the first free bag slot (1/11); false when the id is taken.
bool giveItem(Conn* c, const std::string& orig, const std::string& uuid, const std::vector<std::pair<int, int>>& props);
// The role's slots and items as goods.cpp keeps them: the members "bags" and
// "items" of a role document, without the braces around them.
std::string goodsRecordJson();
// The HTTP side's "/role": the role document of the sample role as devserver
// keeps it now, made on the main loop's next pass (rolerecord.cpp); "" when
// no answer came within 5 s. The main loop calls serveRoleRecord on every pass.
std::string askRoleRecord();
void serveRoleRecord();
// Stamina (VIT_POINT, 1/26) a fight costs (stamina.cpp): chargeStamina takes
// cost, or, short of it, tells the player (notice 10864) and returns false;
// staminaRefused refuses a scene request (1/63) whose fight costs more than
// the role holds (true: refused and told), the charge following its admission.
bool chargeStamina(Conn* c, long cost, const char* what);
bool staminaRefused(Conn* c, uint32_t scene, uint32_t level);
// The role document as devserver keeps it now: the role data with the slots
// and items of goods.cpp (what a login is sent and "/role" answers).
std::string roleDocument();
// The role list (JSON) as a login is sent it: the logged-in role's entry at the
// level its document holds (rolerecord.cpp).
std::string roleListJson();

}  // namespace dev
