// devserver side of the fight results: the settlement (1/66) that answers the
// scene-over report of dungeon 2001 (money, experience, essence, two goods, the
// first flagged, twelve cards of which the client shows eight; the role is
// credited what it names just before it) and of the single fights a page
// starts (the campaign's stages, the summoned and elite bosses' 975 and 976, the drill's
// 975, the spider cave's 1502: the same figures and three stars, no goods, no
// cards, and a tap anywhere leaves the page), and the card
// draws: each draw request (1/77, recorded as "draw") is answered with 1/77
// and the new card states (1/140): the free draw wins top card 1 and turns the
// other top cards face down, the paid draw does the same in the bottom row.
// The paid draw is charged card 4's price (50 gold; refused, unanswered, when
// the purse is short), a third draw is refused, and the role is credited the
// card each draw wins (top card 1: 500 money; bottom card 5: 2 scroll_02).
// The defeat page's escape report (notify "notifyCheckPunish") is recorded;
// its revival (notify "s_reliveEx") is answered with the revival (1/103):
// full HP at the scene's start.

#include <algorithm>
#include <map>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

constexpr size_t kCard = 145;
constexpr uint32_t kDungeon = 2001;
constexpr uint32_t kSettledFights[] = {1001, 975, 976, 1502};

struct Card {
    uint8_t kind;
    uint32_t price, currency, amount;
    const char* key;
};

// Card 4 carries the price of the paid draw: 50 gold.
// What the settlement gives.
constexpr uint32_t kSettledExp = 1200, kSettledMoney = 300, kSettledEssence = 15;

const Card kCards[12] = {
    {3, 0, 0, 1, "sword_01"}, {1, 0, 0, 500, "money"},     {3, 0, 0, 1, "ring_04"},  {1, 0, 0, 800, "exp"},
    {3, 50, 2, 1, "cloth_00"}, {3, 0, 0, 2, "scroll_02"},  {1, 0, 0, 20, "gold"},    {3, 0, 0, 1, "gem_red_1"},
    {3, 0, 0, 1, "armor_01"}, {3, 0, 0, 1, "potion_hp"},   {1, 0, 0, 100, "money"},  {1, 0, 0, 5, "gold"},
};

// Draws made per connection in the current scene.
std::map<int, int> g_draws;

void putCard(Bytes* b, size_t off, const Card& card, uint32_t state)
{
    (*b)[off] = static_cast<char>(card.kind);
    put32(b, off + 1, card.price);
    put32(b, off + 5, card.currency);
    put32(b, off + 9, card.amount);
    put32(b, off + 13, state);
    putText(b, off + 17, 128, card.key);
}

// The card states after n draws: the won card 1, the rest of its row face down.
uint32_t cardState(int draws, size_t i)
{
    const size_t row = i / 4;
    if (static_cast<int>(row) >= draws) return 0;
    return i % 4 == 1 ? 1 : 2;
}

Bytes settlement(uint32_t seconds, bool withCards)
{
    Bytes b = command(1, 66, 1457 + (withCards ? 12 : 0) * kCard);
    b[6] = withCards ? 1 : 0;  // with cards, stay on the page until a button; else a tap leaves
    put32(&b, 7, seconds);   // fight time
    put32(&b, 15, kSettledExp);
    put32(&b, 19, kSettledMoney);
    put32(&b, 27, kSettledEssence);
    put32(&b, 35, 3);        // three stars
    for (size_t off = 63; off <= 107; off += 4) put32(&b, off, static_cast<uint32_t>(-1));
    if (!withCards) return b;
    put32(&b, 123, 12);
    b[127] = 1;  // the first goods is new
    putText(&b, 127 + 5, 128, "ring_04");
    putText(&b, 127 + 133 + 5, 128, "scroll_02");
    for (size_t i = 0; i < 12; ++i) putCard(&b, 1457 + i * kCard, kCards[i], 0);
    return b;
}

Bytes lottery(int draws)
{
    Bytes b = command(1, 140, 10 + 8 * kCard);
    put32(&b, 6, 8);
    for (size_t i = 0; i < 8; ++i) putCard(&b, 10 + i * kCard, kCards[i], cardState(draws, i));
    return b;
}

// The role is credited the card it won: a goods (kind 3) into the bag, an
// amount of money, gold or experience.
void creditCard(Conn* c, const Card& card)
{
    const std::string key = card.key;
    if (card.kind == 3) {
        giveGoods(c, key, static_cast<int>(card.amount), false);
    } else if (key == "money" || key == "gold") {
        changeCurrency(c, key, card.amount, "(card won)");
    } else if (key == "exp") {
        changeCurrency(c, "exp64", card.amount, "(card won)");
    }
    logLine("devserver: card won: %u %s", card.amount, card.key);
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd)
{
    if (param == 3 && cmd.size() >= 142 && getText(cmd, 10, 128) == "notifyCheckPunish") {
        const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
        const std::string data = cmd.substr(142, n);
        logLine("devserver: check punish %s", data.substr(0, data.find('\0')).c_str());
        return false;
    }
    if (param == 3 && cmd.size() >= 142 && getText(cmd, 10, 128) == "s_reliveEx") {
        const std::string data = cmd.substr(142, std::min<size_t>(get32(cmd, 138), cmd.size() - 142));
        logLine("devserver: relive %s", data.substr(0, data.find('\0')).c_str());
        Bytes relive = command(1, 103, 30);
        put32(&relive, 6, c->roleId);
        put32(&relive, 10, c->instance);
        putF(&relive, 22, 6.0f);
        putF(&relive, 26, -2.0f);
        queue(c, relive, "(relived)");
        return true;
    }
    if (param != 77 || !g_st.world) return false;
    // The request is 163 bytes; what follows is the frame's padding.
    recordCommand(c, "draw", cmd.substr(0, 163));
    const int draws = g_draws[c->id];
    if (draws >= 2) {
        logLine("devserver: draw %d refused: both draws made", draws + 1);
        return true;
    }
    // The paid draw costs card 4's price, in its currency.
    const Card& priced = kCards[4];
    if (draws == 1 && !changeCurrency(c, priced.currency == 2 ? "gold" : "money", -static_cast<long>(priced.price),
                                      "(draw paid)")) {
        logLine("devserver: paid draw refused, %u short", priced.price);
        return true;
    }
    g_draws[c->id] = draws + 1;
    creditCard(c, kCards[draws * 4 + 1]);
    queue(c, command(1, 77, 163), "(lottery item)");
    queue(c, lottery(draws + 1), "(lottery update)");
    return true;
}

void onEvent(Conn* c, WorldEvent e)
{
    if (e == WorldEvent::SceneAdmitted) g_draws.erase(c->id);
}

const RegisterTopic kResults(Topic{"results", &handle, nullptr, nullptr, &onEvent});

}  // namespace

void answerSceneOver(Conn* c, const Bytes& report)
{
    if (!g_st.world) return;
    if (c->scene != kDungeon) {
        // The single fights a page starts (the campaign stage, the summoned and
        // elite bosses, the drill, the spider cave) are settled without goods or cards.
        if (std::find(std::begin(kSettledFights), std::end(kSettledFights), c->scene) == std::end(kSettledFights) &&
            !isCampaignStage(c->scene)) {
            return;
        }
        // A won campaign stage (result 0) is booked: its stars, the next stage opened.
        if (report.size() >= 18 && get32(report, 14) == 0) campaignStageWon(c, c->scene);
        changeCurrency(c, "money", kSettledMoney, "(settlement money)");
        changeCurrency(c, "exp64", kSettledExp, "(settlement experience)");
        changeCurrency(c, "essence", kSettledEssence, "(settlement essence)");
        queue(c, settlement(get32(report, 10), false), "(settlement)");
        return;
    }
    g_draws.erase(c->id);
    // What the settlement says is credited first: money, experience, essence and its two goods.
    changeCurrency(c, "money", kSettledMoney, "(settlement money)");
    changeCurrency(c, "exp64", kSettledExp, "(settlement experience)");
    changeCurrency(c, "essence", kSettledEssence, "(settlement essence)");
    giveGoods(c, "ring_04", 1, false);
    giveGoods(c, "scroll_02", 1, false);
    queue(c, settlement(get32(report, 10), true), "(settlement)");
}

}  // namespace dev
