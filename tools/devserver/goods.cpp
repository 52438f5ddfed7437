// devserver side of the bag: the tidy request (1/95 inside the role command
// 1/50) is recorded byte for byte and answered with the bag message 1/95
// (the sample role's "bags" and "items" as one JSON text at offset 10); the
// unlock notify "s_unlockbag" raises BAG_COUNT (1/26) to its unit, charging
// each newly opened unit's gold (data/unlockbagexpand.csv), unless
// --refuse-unlock or the gold is short; --bag-count N sets BAG_COUNT once the role has entered.
// Goods actions: wear (1/17) and take off (1/18), 70 bytes, are recorded and
// logged with their id; wear moves the item to its equipment position (1/14)
// and the worn one into its bag slot (1/13); take off moves the item to the
// first free bag slot (1/13) and clears its position (1/14). --new-helmet
// adds a better helmet to the bag (1/11) once the first scene is loaded.
// The star-up notifies "s_equipupstar" and "s_upstar10" raise the item's star,
// taking the step's material and money (a short bag or purse, or an unknown
// item, changes nothing), and are answered with the client call
// OnEquipStarResult ("stop" for a step not taken, and after the Nth with
// --star-stop N); "s_inherit" with OnInheritResult and the new id;
// "s_compundxs" is logged. "s_sellgoods" ("uuid,price") sells a bag item as
// its popup's price line says, from the item as devserver holds it (the
// client's price is not trusted): the stack leaves the bag (1/12) and
// count x price plus half the strengthen money is credited in copper, count x
// half the strengthen gold in gold (1/24); equipment, which the popup offers
// to decompose, also returns half the strengthen runes, its level and
// quality's materials (data/goodssell.csv) and its socketed gems. An item not
// in the bag, not for sale or priced in points is logged and left unanswered.
// Enhancement answers (own block below): "s_simplebuymore" ("name:count@...")
// charges their simplebuy.csv price in gold (1/24) and adds the goods to
// their bag stacks (1/15) or as new stacks (1/11), or refuses a purchase the
// gold does not cover (notice 10506); bought for an enhancement step (its
// code 1, 2, 10 or 11) it then calls OnSimpleBuyResult with the code;
// "s_upgradegoods" raises the item's strengthen level (1/15), takes the next
// level's materials and price (cmoney, cgold) of data/upgradexpand.csv and calls OnStrengthenResult
// (a step of a ten-step run then OnQiangHuaRunStep; --refuse-upgrade fails
// every step);
// "s_inlaygem" and "s_remove" move a gem between the bag and a socket (1/15,
// 1/11, 1/12) and call OnInlayResult, or refuse with a notice (a filled
// socket 199106, no such gem 30384, an empty socket 30385); "s_compundgem" turns the gems into one
// of the next level and calls OnGemCompoundResult, or, called with three gem
// keys and an empty fourth text, one of each of three gems of one family and
// level into the next level's gem and calls OnStoneComposeResult with its key. Counts are bounded; an
// unknown item or a bad text is logged and left unanswered.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DevServer.h"

namespace dev {
namespace {

int g_bagCount = -1;
bool g_refuseUnlock = false;
int g_starStop = 0;
int g_starSteps = 0;
bool g_newHelmet = false;
bool g_refuseUpgrade = false;
bool g_helmetSent = false;
bool g_slotsRead = false;
std::vector<std::string> g_equip;
std::vector<std::string> g_bag;

// The better helmet of --new-helmet (the worn sample helmet is u-helm-1).
const char kNewHelmet[] =
    "{\"origname\":\"helmet_02\",\"uuid\":\"u-helm-2\",\"propertyarray\":[{\"pid\":2,\"pvalue\":3},"
    "{\"pid\":3,\"pvalue\":0},{\"pid\":101,\"pvalue\":1},{\"pid\":200,\"pvalue\":3},{\"pid\":201,\"pvalue\":3},"
    "{\"pid\":202,\"pvalue\":1},{\"pid\":301,\"pvalue\":40},{\"pid\":311,\"pvalue\":200},"
    "{\"pid\":901,\"pvalue\":420}]}";

// The JSON value of a top-level member of the role data ("" when absent):
// braces and brackets matched outside strings.
std::string member(const std::string& json, const std::string& key) {
    const std::string tag = "\"" + key + "\"";
    size_t at = json.find(tag);
    if (at == std::string::npos) return "";
    at = json.find(':', at + tag.size());
    if (at == std::string::npos) return "";
    size_t start = json.find_first_of("{[", at);
    if (start == std::string::npos) return "";
    int depth = 0;
    bool inString = false;
    for (size_t i = start; i < json.size(); ++i) {
        const char ch = json[i];
        if (inString) {
            if (ch == '\\') ++i;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') inString = true;
        else if (ch == '{' || ch == '[') ++depth;
        else if ((ch == '}' || ch == ']') && --depth == 0) return json.substr(start, i - start + 1);
    }
    return "";
}

Bytes bagMessage() {
    const std::string text = "{\"bags\":" + member(g_st.roleData, "bags") + ",\"items\":" +
                             member(g_st.roleData, "items") + "}";
    return command(1, 95, 10) + text + std::string(1, '\0');
}

// The texts of a JSON array of texts ("" for anything else).
std::vector<std::string> textList(const std::string& array) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = array.find('"', at)) != std::string::npos) {
        const size_t end = array.find('"', at + 1);
        if (end == std::string::npos) break;
        out.push_back(array.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return out;
}

void readSlots() {
    if (g_slotsRead) return;
    g_slotsRead = true;
    const std::string bags = member(g_st.roleData, "bags");
    g_equip = textList(member(bags, "equip"));
    g_bag = textList(member(bags, "bags"));
    g_equip.resize(10);
}

// EGP_EQUIPPOS (200) of an item of the role data or of the new helmet; -1
// when unknown.
int equipPos(const std::string& uuid) {
    for (const std::string& json : {g_st.roleData, std::string(kNewHelmet)}) {
        const size_t at = json.find("\"uuid\":\"" + uuid + "\"");
        if (at == std::string::npos) continue;
        const size_t end = json.find("]}", at);
        const std::string tag = "{\"pid\":200,\"pvalue\":";
        const size_t p = json.find(tag, at);
        if (p == std::string::npos || p > end) return -1;
        const int pos = std::atoi(json.c_str() + p + tag.size());
        return pos >= 0 && pos <= 9 ? pos : -1;
    }
    return -1;
}

int indexOf(const std::vector<std::string>& list, const std::string& id) {
    const auto it = std::find(list.begin(), list.end(), id);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// 1/13 (bag) or 1/14 (equipment) with one record: slot and uuid.
Bytes setSlot(uint8_t param, int slot, const std::string& uuid) {
    Bytes r = command(1, param, 10 + 68);
    put32(&r, 6, 1);
    put32(&r, 10, static_cast<uint32_t>(slot));
    putText(&r, 14, 64, uuid);
    return r;
}

void wear(Conn* c, const std::string& id) {
    readSlots();
    const int slot = indexOf(g_bag, id);
    const int pos = equipPos(id);
    if (slot < 0 || pos < 0) {
        logLine("devserver: wear %s refused (not in the bag or no position)", id.c_str());
        return;
    }
    const std::string old = g_equip[static_cast<size_t>(pos)];
    g_equip[static_cast<size_t>(pos)] = id;
    g_bag[static_cast<size_t>(slot)] = old;
    queue(c, setSlot(14, pos, id), "(set goods in equipment)");
    queue(c, setSlot(13, slot, old), "(set goods in bags)");
}

void takeOff(Conn* c, const std::string& id) {
    readSlots();
    const int pos = indexOf(g_equip, id);
    if (pos < 0 || id.empty()) {
        logLine("devserver: take off %s refused (not worn)", id.c_str());
        return;
    }
    int slot = indexOf(g_bag, "");
    if (slot < 0) {
        slot = static_cast<int>(g_bag.size());
        g_bag.push_back("");
    }
    g_bag[static_cast<size_t>(slot)] = id;
    g_equip[static_cast<size_t>(pos)].clear();
    queue(c, setSlot(13, slot, id), "(set goods in bags)");
    queue(c, setSlot(14, pos, ""), "(set goods in equipment)");
}

// ------------------------------------------------------ enhancement answers

// A goods of the sample role: key, id and property values.
struct Item {
    std::string orig;
    std::string uuid;
    std::vector<std::pair<int, int>> props;
    int get(int pid) const {
        for (const auto& p : props) {
            if (p.first == pid) return p.second;
        }
        return 0;
    }
    bool has(int pid) const {
        for (const auto& p : props) {
            if (p.first == pid) return true;
        }
        return false;
    }
    void set(int pid, int value) {
        for (auto& p : props) {
            if (p.first == pid) {
                p.second = value;
                return;
            }
        }
        props.emplace_back(pid, value);
    }
    std::string json() const {
        std::string out = "{\"origname\":\"" + orig + "\",\"uuid\":\"" + uuid + "\",\"propertyarray\":[";
        for (size_t i = 0; i < props.size(); ++i) {
            if (i) out += ",";
            out += "{\"pid\":" + std::to_string(props[i].first) + ",\"pvalue\":" + std::to_string(props[i].second) + "}";
        }
        return out + "]}";
    }
};

constexpr int kPidLevel = 3;
constexpr int kPidCount = 101;
constexpr int kPidSocket1 = 231;
constexpr int kPidName = 5;
constexpr int kPidPos = 200;
constexpr int kPidQuality = 201;
constexpr int kPidLevelLimit = 202;
constexpr int kPidStar = 251;
constexpr int kPidPower = 900;
constexpr int kPidBasePower = 901;
constexpr int kMaxCount = 9999;
constexpr size_t kBagSlots = 256;  // the client's bag

std::map<std::string, Item> g_items;
bool g_itemsRead = false;
int g_newItems = 0;

// The items of the role data ("origname", "uuid", "propertyarray" of pid and pvalue pairs).
void readItems() {
    if (g_itemsRead) return;
    g_itemsRead = true;
    const std::string items = member(g_st.roleData, "items");
    const std::string origTag = "\"origname\":\"", uuidTag = "\"uuid\":\"";
    size_t at = 0;
    while ((at = items.find(origTag, at)) != std::string::npos) {
        Item it;
        const size_t origEnd = items.find('"', at + origTag.size());
        const size_t u = items.find(uuidTag, at);
        if (origEnd == std::string::npos || u == std::string::npos) break;
        it.orig = items.substr(at + origTag.size(), origEnd - at - origTag.size());
        const size_t uEnd = items.find('"', u + uuidTag.size());
        if (uEnd == std::string::npos) break;
        it.uuid = items.substr(u + uuidTag.size(), uEnd - u - uuidTag.size());
        const std::string props = member(items.substr(uEnd), "propertyarray");
        size_t p = 0;
        while ((p = props.find("\"pid\":", p)) != std::string::npos) {
            const int pid = std::atoi(props.c_str() + p + 6);
            const size_t v = props.find("\"pvalue\":", p);
            if (v == std::string::npos) break;
            it.props.emplace_back(pid, std::atoi(props.c_str() + v + 9));
            p = v;
        }
        g_items[it.uuid] = it;
        at = uEnd;
    }
}

// The cells of the row of a data table (title line, header line, rows) whose first cell is key.
std::map<std::string, std::string> tableRow(const std::string& file, const std::string& key) {
    std::map<std::string, std::string> row;
    std::ifstream in(g_st.dataDir + "/../data/" + file);
    std::string line;
    std::vector<std::string> header;
    auto split = [](const std::string& l) {
        std::vector<std::string> cells;
        size_t start = 0;
        for (;;) {
            const size_t comma = l.find(',', start);
            cells.push_back(l.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        for (std::string& cell : cells) {
            while (!cell.empty() && (cell.back() == '\r' || cell.back() == '\n')) cell.pop_back();
        }
        return cells;
    };
    for (int n = 0; std::getline(in, line); ++n) {
        if (n == 0) continue;
        const std::vector<std::string> cells = split(line);
        if (n == 1) {
            header = cells;
            continue;
        }
        if (cells.empty() || cells[0] != key) continue;
        for (size_t i = 0; i < cells.size() && i < header.size(); ++i) row[header[i]] = cells[i];
        break;
    }
    return row;
}

int boundedCount(const std::string& text) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' && !text.empty() && n >= 1 && n <= kMaxCount ? static_cast<int>(n) : 0;
}

// 1/15 with the item's JSON (a role item: general 0, position 0).
Bytes refreshItem(const Item& it, bool gain) {
    Bytes r = command(1, 15, 84);
    r[18] = gain ? 1 : 0;
    putText(&r, 20, 64, it.uuid);
    return r + it.json() + std::string(1, '\0');
}

// The most one bag item of the goods holds: the goods table's "maxcount"
// (1 for equipment such as the shop's sword_03: each piece its own item),
// else the count cap.
int stackSize(const std::string& orig) {
    const std::map<std::string, std::string> goods = tableRow("goods.csv", orig);
    const auto most = goods.find("maxcount");
    const int n = most == goods.end() ? 0 : std::atoi(most->second.c_str());
    return n >= 1 && n < kMaxCount ? n : kMaxCount;
}

// The first bag stack of the goods key with room left, null without one.
Item* stackOf(const std::string& orig, int size) {
    readSlots();
    for (const std::string& id : g_bag) {
        auto it = g_items.find(id);
        // An item without a count holds one.
        if (it != g_items.end() && it->second.orig == orig && std::max(1, it->second.get(kPidCount)) < size) {
            return &it->second;
        }
    }
    return nullptr;
}

// A new item carries its name (5) and, for equipment (goods type 2 or 3), what
// its goods-table row gives, as a server's item does: its quality (pinzhi: 201
// and the quality 225 that the offer and description pages read), level limit
// (202) and occupation (203); the table has no position or power, so those come
// from a piece of the same goods the role already holds (without a position the
// bag's description page does not open for it).
void tableProperties(Item& it, const std::map<std::string, std::string>& row) {
    const auto name = row.find("nameid");
    if (name != row.end() && !name->second.empty()) it.set(kPidName, std::atoi(name->second.c_str()));
    const auto type = row.find("goodstype");
    const int goodsType = type == row.end() ? 0 : std::atoi(type->second.c_str());
    if (goodsType != 2 && goodsType != 3) return;
    for (const auto& column : {std::make_pair(kPidQuality, "pinzhi"), std::make_pair(225, "pinzhi"),
                               std::make_pair(kPidLevelLimit, "levellimit"), std::make_pair(203, "occ")}) {
        const auto cell = row.find(column.second);
        if (cell != row.end() && !cell->second.empty()) it.set(column.first, std::atoi(cell->second.c_str()));
    }
    readItems();
    for (const auto& held : g_items) {
        const Item& like = held.second;
        if (like.orig != it.orig || !like.has(kPidPos)) continue;
        it.set(kPidPos, like.get(kPidPos));
        if (like.has(kPidBasePower)) {
            it.set(kPidPower, like.get(kPidBasePower));
            it.set(kPidBasePower, like.get(kPidBasePower));
        }
        break;
    }
}

// Adds n of the goods: onto its stacks with room (1/15), the rest as new
// stacks of at most the stack size in the first free slots (1/11).
void addGoods(Conn* c, const std::string& orig, int n, bool shown = true) {
    const int size = stackSize(orig);
    while (n > 0) {
        if (Item* stack = stackOf(orig, size)) {
            const int held = std::max(1, stack->get(kPidCount));
            const int put = std::min(n, size - held);
            stack->set(kPidCount, held + put);
            n -= put;
            queue(c, refreshItem(*stack, shown), "(refresh goods)");
            continue;
        }
        if (indexOf(g_bag, "") < 0 && g_bag.size() >= kBagSlots) {
            logLine("devserver: bag full, %d %s not given", n, orig.c_str());
            return;
        }
        Item it;
        it.orig = orig;
        it.uuid = "dev-" + orig + "-" + std::to_string(++g_newItems);
        const std::map<std::string, std::string> goods = tableRow("goods.csv", orig);
        const auto type = goods.find("goodstype");
        const int put = std::min(n, size);
        n -= put;
        it.props = {{2, type == goods.end() ? 0 : std::atoi(type->second.c_str())}, {kPidCount, put}};
        tableProperties(it, goods);
        g_items[it.uuid] = it;
        const int slot = indexOf(g_bag, "");
        if (slot >= 0) g_bag[static_cast<size_t>(slot)] = it.uuid;
        else g_bag.push_back(it.uuid);
        Bytes add = command(1, 11, 11);
        add[6] = shown ? 1 : 0;
        queue(c, add + it.json() + std::string(1, '\0'), "(add goods)");
    }
}

// The amount of the goods in the bag stacks.
int heldCount(const std::string& orig) {
    readSlots();
    int have = 0;
    for (const std::string& id : g_bag) {
        auto it = g_items.find(id);
        if (it != g_items.end() && it->second.orig == orig) have += it->second.get(kPidCount);
    }
    return have;
}

// Takes n of the goods from its bag stacks (1/15, or 1/12 for an emptied stack); false when short.
bool takeGoods(Conn* c, const std::string& orig, int n) {
    readSlots();
    int have = 0;
    for (const std::string& id : g_bag) {
        auto it = g_items.find(id);
        if (it != g_items.end() && it->second.orig == orig) have += it->second.get(kPidCount);
    }
    if (have < n) return false;
    for (std::string& id : g_bag) {
        auto it = g_items.find(id);
        if (n == 0 || it == g_items.end() || it->second.orig != orig) continue;
        const int take = std::min(n, it->second.get(kPidCount));
        n -= take;
        it->second.set(kPidCount, it->second.get(kPidCount) - take);
        if (it->second.get(kPidCount) > 0) {
            queue(c, refreshItem(it->second, false), "(refresh goods)");
        } else {
            queue(c, command(1, 12, 6) + id + std::string(1, '\0'), "(delete goods)");
            g_items.erase(it);
            id.clear();
        }
    }
    return true;
}

std::vector<std::string> splitOn(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

std::string unquoted(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

// "name:count@name:count,0": a count of each goods bought at its
// simplebuy.csv row; a goods sold in batches of more than one piece ("num")
// counts batches. The whole purchase costs the sum of "price" x count in gold:
// charged (1/24) before the goods are given, or, when the gold is short,
// refused with notice 10506 and nothing changed. A goods without a row, or
// with a bad count, is not sold.
void simpleBuyMore(Conn* c, const std::string& data) {
    const size_t comma = data.rfind(',');
    const std::string text = data.substr(0, comma);
    struct Bought {
        std::string name;
        int pieces;
    };
    std::vector<Bought> bought;
    long total = 0;
    for (const std::string& entry : splitOn(text, '@')) {
        const size_t colon = entry.rfind(':');
        const int n = colon == std::string::npos ? 0 : boundedCount(entry.substr(colon + 1));
        const std::string name = colon == std::string::npos ? "" : entry.substr(0, colon);
        std::map<std::string, std::string> row;
        if (!name.empty()) row = tableRow("simplebuy.csv", name);
        if (n == 0 || row.empty()) {
            logLine("devserver: s_simplebuymore entry \"%s\" refused", entry.c_str());
            continue;
        }
        const auto batch = row.find("num");
        const auto price = row.find("price");
        const int pieces = batch == row.end() ? 1 : std::max(1, boundedCount(batch->second));
        total += static_cast<long>(n) * (price == row.end() ? 0L : std::max(0L, std::strtol(price->second.c_str(), nullptr, 10)));
        bought.push_back({name, std::min(n * pieces, kMaxCount)});
    }
    if (bought.empty()) return;
    if (!changeCurrency(c, "gold", -total, "(materials paid)")) {
        logLine("devserver: s_simplebuymore refused, %ld gold short", total - roleBase("gold"));
        queue(c, serverNotice(10506), "(materials refused)");
        return;
    }
    logLine("devserver: s_simplebuymore paid %ld gold", total);
    for (const Bought& b : bought) addGoods(c, b.name, b.pieces);
    // A purchase for an enhancement step (code 1, 2, 10, 11) lets the page
    // take its step now: the public script's OnSimpleBuyResult (CBuyWin).
    const std::string code = comma == std::string::npos ? "" : data.substr(comma + 1);
    if (code == "1" || code == "2" || code == "10" || code == "11") {
        queue(c, clientCall("OnSimpleBuyResult", code), "(bought for a step)");
    }
}

// "uuid,a,b,c": one strengthen level up, the next level's materials taken.
// a = 1 marks a step of a ten-step run: after the result the public script's
// OnQiangHuaRunStep asks the client for the run's next step. With
// --refuse-upgrade every step fails and the level stays.
void upgradeGoods(Conn* c, const std::string& data) {
    const std::vector<std::string> args = splitOn(data, ',');
    auto it = g_items.find(unquoted(args[0]));
    if (it == g_items.end()) {
        logLine("devserver: s_upgradegoods of an unknown item");
        return;
    }
    const bool run = args.size() == 4 && std::atoi(args[1].c_str()) == 1;
    if (g_refuseUpgrade) {
        logLine("devserver: s_upgradegoods %s refused", it->second.uuid.c_str());
        queue(c, clientCall("OnStrengthenResult", "-1"), "(strengthen result)");
        return;
    }
    Item& item = it->second;
    const int level = item.get(kPidLevel);
    const std::map<std::string, std::string> row = tableRow("upgradexpand.csv", std::to_string(level + 1));
    std::vector<std::pair<std::string, int>> need;
    for (const char* k : {"1", "2"}) {
        const auto name = row.find(std::string("goodsname") + k);
        const auto num = row.find(std::string("goodsnum") + k);
        if (name != row.end() && !name->second.empty() && num != row.end()) {
            need.emplace_back(name->second, boundedCount(num->second));
        }
    }
    // The level's price: "cmoney" of money and "cgold" of gold, charged with the materials.
    const auto price = [&row](const char* key) {
        const auto cell = row.find(key);
        return cell == row.end() ? 0L : static_cast<long>(boundedCount(cell->second));
    };
    const long money = price("cmoney"), gold = price("cgold");
    if (roleBase("money") < money || roleBase("gold") < gold) {
        logLine("devserver: s_upgradegoods %s short of money or gold", item.uuid.c_str());
        queue(c, clientCall("OnStrengthenResult", "-1"), "(strengthen result)");
        return;
    }
    for (const auto& n : need) {
        if (n.second > 0 && !takeGoods(c, n.first, n.second)) {
            logLine("devserver: s_upgradegoods %s short of %s", item.uuid.c_str(), n.first.c_str());
            queue(c, clientCall("OnStrengthenResult", "-1"), "(strengthen result)");
            return;
        }
    }
    if (money > 0) changeCurrency(c, "money", -money, "(strengthen price)");
    if (gold > 0) changeCurrency(c, "gold", -gold, "(strengthen price)");
    item.set(kPidLevel, level + 1);
    queue(c, refreshItem(item, false), "(refresh goods)");
    queue(c, clientCall("OnStrengthenResult", "1"), "(strengthen result)");
    if (run) {
        queue(c, clientCall("OnQiangHuaRunStep", "1"), "(run step)");
    }
}

// One star up of the item: the next star's material and money of
// data/upstarexpand.csv, times the factors of data/consumeparamstar.csv on the
// item's level limit (its "upgrade", the mount position's and the quality's
// columns; a level limit without a row costs nothing), are taken, and the
// star is raised (1/15). False, and nothing changed, for an unknown item or a
// short bag or purse.
bool starStep(Conn* c, const std::string& uuid) {
    readItems();
    auto it = g_items.find(uuid);
    if (it == g_items.end()) {
        logLine("devserver: star-up of an unknown item %s", uuid.c_str());
        return false;
    }
    Item& item = it->second;
    const int star = item.get(kPidStar);
    std::map<std::string, std::string> cost = tableRow("upstarexpand.csv", std::to_string(star + 1));
    std::map<std::string, std::string> factor = tableRow("consumeparamstar.csv", std::to_string(item.get(kPidLevelLimit)));
    static const char* const kQuality[5] = {"white", "blue", "purple", "orange", "red"};
    const int quality = item.get(kPidQuality);
    const float scale = static_cast<float>(std::atof(factor["upgrade"].c_str())) *
                        static_cast<float>(std::atof(factor["mountpos_" + std::to_string(item.get(kPidPos))].c_str())) *
                        (quality >= 0 && quality <= 4 ? static_cast<float>(std::atof(factor[kQuality[quality]].c_str()))
                                                      : 0.0f);
    const std::string material = cost["cm"];
    const int count = static_cast<int>(static_cast<float>(std::atoi(cost["cmnum"].c_str())) * scale);
    const long money = static_cast<long>(static_cast<float>(std::atoi(cost["cmoney"].c_str())) * scale);
    if (cost.empty() || count < 0 || money < 0 || (count > 0 && heldCount(material) < count) ||
        roleBase("money") < money) {
        logLine("devserver: star-up %s short (%d %s, %ld money)", uuid.c_str(), count, material.c_str(), money);
        return false;
    }
    if (count > 0) takeGoods(c, material, count);
    if (money > 0) changeCurrency(c, "money", -money, "star-up");
    item.set(kPidStar, star + 1);
    queue(c, refreshItem(item, false), "(refresh goods)");
    logLine("devserver: star-up %s to star %d (%d %s, %ld money)", uuid.c_str(), star + 1, count, material.c_str(),
            money);
    return true;
}

// "uuid,gem,socket" (inlay) or "uuid,socket,slot" (remove).
void inlayOrRemove(Conn* c, const std::string& func, const std::string& data) {
    const std::vector<std::string> args = splitOn(data, ',');
    auto it = args.size() == 3 ? g_items.find(unquoted(args[0])) : g_items.end();
    const int socket = args.size() == 3 ? boundedCount(args[func == "s_inlaygem" ? 2 : 1]) : 0;
    if (it == g_items.end() || socket < 1 || socket > 6) {
        logLine("devserver: %s refused (%s)", func.c_str(), data.c_str());
        queue(c, serverNotice(func == "s_inlaygem" ? 30384 : 30385), "(socket refused)");
        return;
    }
    Item& item = it->second;
    const int pid = kPidSocket1 + socket - 1;
    if (func == "s_inlaygem") {
        auto gem = g_items.find(unquoted(args[1]));
        const int index = gem == g_items.end() ? 0 : std::atoi(tableRow("goods.csv", gem->second.orig)["index"].c_str());
        if (index <= 0 || item.get(pid) != 0 || !takeGoods(c, gem->second.orig, 1)) {
            logLine("devserver: s_inlaygem refused (%s)", data.c_str());
            // A filled socket is told apart from a gem that is not there.
            queue(c, serverNotice(item.get(pid) != 0 ? 199106 : 30384), "(inlay refused)");
            return;
        }
        item.set(pid, index);
    } else {
        const int index = item.get(pid);
        std::string orig;
        std::ifstream in(g_st.dataDir + "/../data/goods.csv");
        for (std::string line; index > 0 && std::getline(in, line);) {
            const std::vector<std::string> cells = splitOn(line, ',');
            if (cells.size() > 1 && std::atoi(cells[1].c_str()) == index) {
                orig = cells[0];
                break;
            }
        }
        if (orig.empty()) {
            logLine("devserver: s_remove refused (%s)", data.c_str());
            queue(c, serverNotice(30385), "(removal refused)");
            return;
        }
        item.set(pid, 0);
        addGoods(c, orig, 1);
    }
    queue(c, refreshItem(item, false), "(refresh goods)");
    queue(c, clientCall("OnInlayResult", "1"), "(inlay result)");
}

// The goods key of a table index, "" when none has it.
std::string keyOfIndex(int index) {
    std::ifstream in(g_st.dataDir + "/../data/goods.csv");
    for (std::string line; index > 0 && std::getline(in, line);) {
        const std::vector<std::string> cells = splitOn(line, ',');
        if (cells.size() > 1 && std::atoi(cells[1].c_str()) == index) return cells[0];
    }
    return "";
}

// "gem1,gem2,gem3," (the stone compose page): three gems of one level become the gem of the next level ("nextorigname");
// the page learns it through OnStoneComposeResult.
void composeStones(Conn* c, const std::vector<std::string>& args) {
    std::map<std::string, int> need;
    for (size_t i = 0; i < 3; ++i) ++need[unquoted(args[i])];
    const std::map<std::string, std::string> first = tableRow("goods.csv", unquoted(args[0]));
    const auto nextIt = first.find("nextorigname");
    const std::string next = nextIt == first.end() ? "" : keyOfIndex(std::atoi(nextIt->second.c_str()));
    bool ok = !next.empty();
    for (const auto& n : need) {
        const std::map<std::string, std::string> row = tableRow("goods.csv", n.first);
        // The sample gems' quality follows their level.
        const auto la = row.find("pinzhi"), lb = first.find("pinzhi");
        ok = ok && la != row.end() && lb != first.end() && la->second == lb->second && heldCount(n.first) >= n.second;
    }
    if (!ok) {
        logLine("devserver: s_compundgem stones refused");
        return;
    }
    for (const auto& n : need) takeGoods(c, n.first, n.second);
    addGoods(c, next, 1);
    logLine("devserver: s_compundgem stones make %s", next.c_str());
    queue(c, clientCall("OnStoneComposeResult", next), "(stone result)");
}

// "gem,next,count,type,0": count gems become one of the next level.
void compoundGem(Conn* c, const std::string& data) {
    const std::vector<std::string> args = splitOn(data, ',');
    if (args.size() == 4 && args[3].empty()) {
        composeStones(c, args);
        return;
    }
    const int n = args.size() >= 3 ? boundedCount(args[2]) : 0;
    if (n < 2 || n > 4 || !takeGoods(c, unquoted(args[0]), n)) {
        logLine("devserver: s_compundgem refused (%s)", data.c_str());
        queue(c, clientCall("OnGemCompoundResult", "-1"), "(gem result)");
        return;
    }
    addGoods(c, unquoted(args[1]), 1);
    queue(c, clientCall("OnGemCompoundResult", "1"), "(gem result)");
}

constexpr int kPidType = 2;
constexpr int kPidPrice = 204;
constexpr int kPidPriceType = 199;
constexpr int kPidSellUnable = 227;
constexpr int kPidCastMoney = 503;
constexpr int kPidCastGold = 502;
constexpr int kPidCastItem = 505;

// "uuid,price": the bag item sold or, for equipment, decomposed.
void sellGoods(Conn* c, const std::string& data) {
    readSlots();
    const std::string uuid = unquoted(splitOn(data, ',')[0]);
    const int slot = uuid.empty() ? -1 : indexOf(g_bag, uuid);
    auto found = g_items.find(uuid);
    if (slot < 0 || found == g_items.end()) {
        logLine("devserver: s_sellgoods refused (%s not in the bag)", uuid.c_str());
        return;
    }
    const Item item = found->second;
    if (item.has(kPidSellUnable) || item.get(kPidPriceType) == 3) {
        logLine("devserver: s_sellgoods refused (%s not sold for copper)", uuid.c_str());
        return;
    }
    const long count = std::max(item.get(kPidCount), 1);
    const long money = count * item.get(kPidPrice) + item.get(kPidCastMoney) / 2;
    const long gold = count * (item.get(kPidCastGold) / 2);
    g_items.erase(found);
    g_bag[static_cast<size_t>(slot)].clear();
    queue(c, command(1, 12, 6) + uuid + std::string(1, '\0'), "(delete goods)");
    logLine("devserver: sold %s (%s x%ld) for %ld copper %ld gold", uuid.c_str(), item.orig.c_str(), count, money, gold);
    const int type = item.get(kPidType);
    if (type == 2 || type == 3) {
        static const char* const kQuality[5] = {"_white", "_blue", "_purple", "_orange", "_red"};
        const int quality = item.get(kPidQuality);
        std::map<std::string, std::string> row = tableRow(
            "goodssell.csv", std::to_string(item.get(kPidLevelLimit)) + (quality >= 0 && quality < 5 ? kQuality[quality] : ""));
        const int runes = item.get(kPidCastItem) / 2;
        if (runes > 0) addGoods(c, "qianghuafuwen", std::min(runes, kMaxCount));
        for (const auto& m : {std::make_pair("material1", "mnum1"), std::make_pair("material2", "mnum2"),
                              std::make_pair("shengjishi", "shengjishi_num")}) {
            const int n = boundedCount(row[m.second]);
            if (n > 0 && !row[m.first].empty()) addGoods(c, row[m.first], n);
        }
        for (int pid = kPidSocket1; pid < kPidSocket1 + 8; ++pid) {
            const std::string gem = keyOfIndex(item.get(pid));
            if (!gem.empty()) addGoods(c, gem, 1);
        }
    }
    if (money > 0) changeCurrency(c, "money", money, "(sale price)");
    if (gold > 0) changeCurrency(c, "gold", gold, "(sale price)");
}

// The enhancement requests; false for any other function.
bool enhancement(Conn* c, const std::string& func, const std::string& data) {
    if (func != "s_simplebuymore" && func != "s_upgradegoods" && func != "s_inlaygem" && func != "s_remove" &&
        func != "s_compundgem") {
        return false;
    }
    logLine("devserver: notify %s %s", func.c_str(), data.c_str());
    readItems();
    if (func == "s_simplebuymore") simpleBuyMore(c, data);
    else if (func == "s_upgradegoods") upgradeGoods(c, data);
    else if (func == "s_compundgem") compoundGem(c, data);
    else inlayOrRemove(c, func, data);
    return true;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 95 && cmd.size() == 10) {
        // The tidy, as relayed by the role command.
        recordCommand(c, "tidy", cmd);
        logLine("devserver: tidy the bag");
        queue(c, bagMessage(), "(bag)");
        return true;
    }
    if ((param == 17 || param == 18) && cmd.size() >= 70) {
        // The cipher pads the command; the first 70 bytes are the request.
        const std::string id = getText(cmd, 6, 64);
        recordCommand(c, param == 17 ? "wear" : "take off", cmd.substr(0, 70));
        logLine("devserver: %s %s (70 bytes)", param == 17 ? "wear" : "take off", id.c_str());
        if (param == 17) wear(c, id);
        else takeOff(c, id);
        // The script-request topic records the wear as well.
        return false;
    }
    if (param == 3 && cmd.size() >= 142) {
        const std::string func = getText(cmd, 10, 128);
        const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
        std::string data = cmd.substr(142, n);
        data = data.substr(0, data.find('\0'));
        if (func == "s_equipupstar" || func == "s_upstar10") {
            ++g_starSteps;
            const bool stop = g_starStop > 0 && g_starSteps >= g_starStop;
            logLine("devserver: notify %s %s%s", func.c_str(), data.c_str(), stop ? " (stop)" : "");
            const bool done = starStep(c, unquoted(splitOn(data, ',')[0]));
            queue(c, clientCall("OnEquipStarResult", stop || !done ? "stop" : "+1"), "(star result)");
            return true;
        }
        if (func == "s_inherit") {
            logLine("devserver: notify s_inherit %s", data.c_str());
            const size_t comma = data.find(',');
            if (comma != std::string::npos) {
                queue(c, clientCall("OnInheritResult", data.substr(comma + 1)), "(inherit result)");
            }
            return true;
        }
        if (enhancement(c, func, data)) {
            return true;
        }
        if (func == "s_sellgoods") {
            logLine("devserver: notify %s %s", func.c_str(), data.c_str());
            readItems();
            sellGoods(c, data);
            return true;
        }
        if (func == "s_compundxs") {
            logLine("devserver: notify %s %s", func.c_str(), data.c_str());
            return false;
        }
    }
    if (param == 3 && cmd.size() >= 142 && getText(cmd, 10, 128) == "s_unlockbag") {
        const size_t n = std::min<size_t>(get32(cmd, 138), cmd.size() - 142);
        const std::string data = cmd.substr(142, n);
        const int unit = std::atoi(data.c_str());
        logLine("devserver: notify s_unlockbag unit %d%s", unit, g_refuseUnlock ? " refused" : "");
        if (!g_refuseUnlock && unit >= 1 && unit <= 6) {
            // Each unit newly opened costs its "unlockcast" of gold.
            long price = 0;
            for (int u = std::max(g_bagCount, 0) + 1; u <= unit; ++u) {
                const std::map<std::string, std::string> row = tableRow("unlockbagexpand.csv", std::to_string(u));
                const auto cast = row.find("unlockcast");
                if (cast != row.end()) price += boundedCount(cast->second);
            }
            if (price > 0 && !changeCurrency(c, "gold", -price, "(bag unlock price)")) {
                logLine("devserver: s_unlockbag unit %d short of %ld gold", unit, price);
                return true;
            }
            if (unit > g_bagCount) g_bagCount = unit;
            queue(c, roleVar("BAG_COUNT", g_bagCount), "(bag count)");
        }
        return true;
    }
    return false;
}

void event(Conn* c, WorldEvent e) {
    if (e == WorldEvent::EnteredGame && g_bagCount >= 0) {
        queue(c, roleVar("BAG_COUNT", g_bagCount), "(bag count)");
    }
    if (e == WorldEvent::SceneLoaded && g_newHelmet && !g_helmetSent) {
        g_helmetSent = true;
        readSlots();
        const int slot = indexOf(g_bag, "");
        if (slot >= 0) g_bag[static_cast<size_t>(slot)] = "u-helm-2";
        else g_bag.push_back("u-helm-2");
        Bytes add = command(1, 11, 11);
        add[6] = 1;
        queue(c, add + kNewHelmet + std::string(1, '\0'), "(add goods)");
        logLine("devserver: new helmet u-helm-2 sent");
    }
}

int option(int argc, char** argv, int i) {
    const std::string a = argv[i];
    if (a == "--bag-count") {
        if (i + 1 >= argc) return -1;
        char* end = nullptr;
        const long n = std::strtol(argv[i + 1], &end, 10);
        if (!end || *end || n < 0 || n > 6) return -1;
        g_bagCount = static_cast<int>(n);
        return 2;
    }
    if (a == "--new-helmet") {
        g_newHelmet = true;
        return 1;
    }
    if (a == "--refuse-unlock") {
        g_refuseUnlock = true;
        return 1;
    }
    if (a == "--refuse-upgrade") {
        g_refuseUpgrade = true;
        return 1;
    }
    if (a == "--star-stop") {
        if (i + 1 >= argc) return -1;
        char* end = nullptr;
        const long n = std::strtol(argv[i + 1], &end, 10);
        if (!end || *end || n < 1 || n > 100) return -1;
        g_starStop = static_cast<int>(n);
        return 2;
    }
    return 0;
}

const RegisterTopic kGoods(Topic{
    "goods", &handle, &option,
    "[--bag-count N] [--refuse-unlock]   BAG_COUNT (0-6) sent once the role has entered; \"s_unlockbag\"\n"
    "  left unanswered\n"
    "  [--star-stop N]   the Nth star-up step (1-100) is answered \"stop\"\n"
    "  [--new-helmet]   a better helmet (u-helm-2) added to the bag once the first scene is loaded\n"
    "  [--refuse-upgrade]   every \"s_upgradegoods\" step fails (OnStrengthenResult -1)",
    &event});

}  // namespace

// ---- the role's goods for the other workshop answers ----

bool goodsProperty(const std::string& uuid, int pid, int* value) {
    readItems();
    auto it = g_items.find(uuid);
    if (it == g_items.end()) return false;
    if (value) *value = it->second.get(pid);
    return true;
}

std::string goodsKey(const std::string& uuid) {
    readItems();
    auto it = g_items.find(uuid);
    return it == g_items.end() ? "" : it->second.orig;
}

bool setGoodsProperty(const std::string& uuid, int pid, int value) {
    readItems();
    auto it = g_items.find(uuid);
    if (it == g_items.end()) return false;
    it->second.set(pid, value);
    return true;
}

void refreshGoods(Conn* c, const std::string& uuid) {
    auto it = g_items.find(uuid);
    if (it != g_items.end()) queue(c, refreshItem(it->second, false), "(refresh goods)");
}

int goodsInBag(const std::string& orig) {
    readItems();
    return heldCount(orig);
}

bool takeGoodsFromBag(Conn* c, const std::string& orig, int n) {
    readItems();
    return takeGoods(c, orig, n);
}

void giveGoods(Conn* c, const std::string& orig, int n, bool shown) {
    readItems();
    addGoods(c, orig, n, shown);
}

std::map<std::string, std::string> dataRow(const std::string& file, const std::string& key) { return tableRow(file, key); }

std::string goodsRecordJson() {
    readItems();
    readSlots();
    auto list = [](const std::vector<std::string>& ids) {
        std::string out = "[";
        for (size_t i = 0; i < ids.size(); ++i) out += (i ? ",\"" : "\"") + ids[i] + "\"";
        return out + "]";
    };
    std::string items = "[";
    for (const auto& entry : g_items) {
        items += (items.size() > 1 ? ",{\"uid\":\"" : "{\"uid\":\"") + entry.first + "\",\"item\":" + entry.second.json() + "}";
    }
    return "\"bags\":{\"equip\":" + list(g_equip) + ",\"bags\":" + list(g_bag) + "},\"items\":" + items + "]";
}

Bytes scriptCall(const std::string& func, const std::string& data) { return clientCall(func, data); }

bool giveItem(Conn* c, const std::string& orig, const std::string& uuid, const std::vector<std::pair<int, int>>& props) {
    readItems();
    readSlots();
    if (g_items.count(uuid)) return false;
    Item it;
    it.orig = orig;
    it.uuid = uuid;
    it.props = props;
    g_items[uuid] = it;
    const int slot = indexOf(g_bag, "");
    if (slot >= 0) g_bag[static_cast<size_t>(slot)] = uuid;
    else g_bag.push_back(uuid);
    Bytes add = command(1, 11, 11);
    add[6] = 1;
    queue(c, add + it.json() + std::string(1, '\0'), "(add goods)");
    return true;
}
bool swapToNextLevel(Conn* c, const std::string& uuid) {
    readItems();
    auto it = g_items.find(uuid);
    if (it == g_items.end()) return false;
    const std::map<std::string, std::string> row = tableRow("goods.csv", it->second.orig);
    const auto next = row.find("nextlevgoods");
    if (next == row.end() || next->second.empty()) return false;
    const std::map<std::string, std::string> nextRow = tableRow("goods.csv", next->second);
    Item& item = it->second;
    item.orig = next->second;
    for (const auto& column : {std::make_pair(201, "pinzhi"), std::make_pair(202, "levellimit")}) {
        const auto cell = nextRow.find(column.second);
        if (cell != nextRow.end() && !cell->second.empty()) item.set(column.first, std::atoi(cell->second.c_str()));
    }
    queue(c, refreshItem(item, false), "(refresh goods)");
    return true;
}

}  // namespace dev
