// devserver side of the account, role and settings pages: random-name
// proposals (1/202, the first refused), create role (1/6: a name a role
// already has is refused with result 1, as taken; --create-result N refuses
// every one with result 1 or 2) and delete role (1/27), each new list resent as
// 1/5; records of ask server time (1/117), players shown (1/247 sub-id 256)
// and leave team (1/85); --no-roles starts the account without roles and
// --refuse-login N answers every account login (2/3) with refusal N.

#include <cstdlib>
#include <cstring>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

// The end of the JSON value starting at 'at' (an object), strings skipped; npos when unbalanced.
size_t jsonObjectEnd(const std::string& t, size_t at) {
    int depth = 0;
    for (size_t i = at; i < t.size(); ++i) {
        if (t[i] == '"') {
            for (++i; i < t.size() && t[i] != '"'; ++i)
                if (t[i] == '\\') ++i;
        } else if (t[i] == '{' || t[i] == '[') {
            ++depth;
        } else if ((t[i] == '}' || t[i] == ']') && --depth == 0) {
            return i + 1;
        }
    }
    return std::string::npos;
}

// The name as the role list keeps it.
std::string listedName(const std::string& name) {
    std::string clean;
    for (char ch : name)
        if (ch != '"' && ch != '\\' && static_cast<unsigned char>(ch) >= 0x20) clean += ch;
    return clean;
}

// Whether a listed role already has the name.
bool nameTaken(const std::string& name) {
    return g_st.roleList.find("\"name\":\"" + listedName(name) + "\"") != std::string::npos;
}

// Appends a new role of the occupation to the role list; returns its id. It
// is listed at the level of the role document it enters with.
uint32_t addRole(const std::string& name, int occ) {
    const std::string clean = listedName(name);
    const uint32_t id = g_st.nextRoleId++;
    const long level = roleBase("level") > 0 ? roleBase("level") : 1;
    const std::string role = "{\"roleid\":" + std::to_string(id) + ",\"name\":\"" + clean + "\",\"level\":" +
                             std::to_string(level) + ",\"occ\":" + std::to_string(occ) + ",\"occlevel\":1,\"lastlogin\":0}";
    const size_t close = g_st.roleList.rfind(']');
    if (close == std::string::npos) {
        g_st.roleList = "[" + role + "]";
    } else {
        const bool empty = g_st.roleList.find('{') == std::string::npos;
        g_st.roleList.insert(close, (empty ? "" : ",") + role);
    }
    return id;
}

// Removes the role with the id from the role list; false when it is not listed.
bool deleteRole(uint32_t id) {
    std::string& t = g_st.roleList;
    const size_t key = t.find("{\"roleid\":" + std::to_string(id) + ",");
    if (key == std::string::npos) return false;
    size_t end = jsonObjectEnd(t, key);
    if (end == std::string::npos) return false;
    size_t begin = key;
    if (end < t.size() && t[end] == ',') {
        ++end;
    } else {
        const size_t comma = t.find_last_not_of(" \r\n\t", key == 0 ? 0 : key - 1);
        if (comma != std::string::npos && t[comma] == ',') begin = comma;
    }
    t.erase(begin, end - begin);
    return true;
}

// The listed name of a role id; empty when the list has no such role.
std::string listedNameOf(uint32_t id) {
    const std::string& t = g_st.roleList;
    const size_t at = t.find("{\"roleid\":" + std::to_string(id) + ",");
    if (at == std::string::npos) return "";
    const size_t end = jsonObjectEnd(t, at);
    const std::string key = "\"name\":\"";
    const size_t name = t.find(key, at);
    if (name == std::string::npos || name > end) return "";
    const size_t close = t.find('"', name + key.size());
    return close == std::string::npos ? "" : t.substr(name + key.size(), close - name - key.size());
}

// Recorded, then left to the other handlers.
bool record(Conn* c, uint8_t param, const Bytes& cmd) {
    if (param == 117 && cmd.size() >= 10) {
        recordCommand(c, "server-time", cmd.substr(0, 10));
    } else if (param == 85 && cmd.size() >= 10) {
        recordCommand(c, "leave-team", cmd.substr(0, 10));
    } else if (param == 50 && cmd.size() >= 24 && static_cast<uint8_t>(cmd[15]) == 85) {
        recordCommand(c, "leave-team", cmd.substr(14, 10));  // relayed to the player itself
    } else if (param == 247 && cmd.size() >= 14 && get32(cmd, 6) == 256) {
        recordCommand(c, "players-shown", cmd.substr(0, 14));
    }
    return false;
}

bool handle(Conn* c, uint8_t param, const Bytes& cmd) {
    if (!g_st.world) return record(c, param, cmd);
    switch (param) {
    case 202: {  // random-name proposal: the first is refused, later ones accepted as proposed
        if (cmd.size() < 42) return true;
        Bytes r = cmd.substr(0, 42);
        const bool refuse = g_st.nameProposals++ == 0;
        logLine("devserver: name \"%s\" proposed", getText(cmd, 6, 32).c_str());
        put32(&r, 38, refuse ? 1 : 0);
        queue(c, r, refuse ? "(name refused)" : "(name accepted)");
        return true;
    }
    case 6: {  // create role: name at 134, occupation at 166, result at 167
        if (cmd.size() < 168) return true;
        Bytes r = cmd.substr(0, 168);
        const std::string name = getText(cmd, 134, 32);
        // A name a role already has is refused with 1 (name taken).
        const int result = g_st.createResult != 0 ? g_st.createResult : nameTaken(name) ? 1 : 0;
        r[167] = static_cast<char>(result);
        if (result != 0) {
            logLine("devserver: role \"%s\" not created (result %d)", name.c_str(), result);
            queue(c, r, "(refused)");
            return true;
        }
        const int occ = static_cast<unsigned char>(cmd[166]);
        const uint32_t id = addRole(name, occ);
        logLine("devserver: role %u \"%s\" occupation %d created", id, name.c_str(), occ);
        queue(c, r, "(created)");
        queue(c, roleListCommand(), "(role list)");
        return true;
    }
    case 27:  // delete role: role id at 6
        if (cmd.size() < 10) return true;
        if (deleteRole(get32(cmd, 6))) queue(c, roleListCommand(), "(role list)");
        return true;
    default:
        return record(c, param, cmd);
    }
}

int option(int argc, char** argv, int i) {
    const std::string a = argv[i];
    if (a == "--no-roles") {
        g_st.noRoles = true;
        return 1;
    }
    if (a != "--create-result" && a != "--refuse-login") return 0;
    if (i + 1 >= argc) return -1;
    char* end = nullptr;
    const long v = std::strtol(argv[i + 1], &end, 10);
    if (*end != '\0') return -1;
    if (a == "--create-result") {
        if (v < 0 || v > 2) return -1;
        g_st.createResult = static_cast<int>(v);
    } else {
        if (v < 0 || v > 1) return -1;
        g_st.loginRefusal = static_cast<int>(v);
    }
    return 2;
}

const RegisterTopic kAccountPages(Topic{
    "account pages", &handle, &option,
    "[--no-roles] [--create-result 0|1|2] [--refuse-login 0|1]   an account without roles; create-role\n"
    "  result (1 and 2 refuse; without it a name a role already has is refused with 1, taken); every\n"
    "  account login refused with code 0 (no account) or 1 (password)",
    nullptr});

}  // namespace

// The one role document plays the role entered: its "rolebase" takes the
// listed role's id and name (a created role keeps the rest of the sample:
// occupation, level, bag, quests).
void enterListedRole(uint32_t roleId) {
    const std::string name = listedNameOf(roleId);
    if (name.empty()) return;
    std::string& t = g_st.roleData;
    const size_t base = t.find("\"rolebase\"");
    if (base == std::string::npos) return;
    const std::string key = "\"rname\":\"";
    const size_t at = t.find(key, base);
    const size_t close = at == std::string::npos ? at : t.find('"', at + key.size());
    if (close == std::string::npos || t.find('}', base) < at) return;
    t.replace(at + key.size(), close - at - key.size(), name);
    setRoleBase("roleid", roleId);
    logLine("devserver: role %u enters as \"%s\"", roleId, name.c_str());
}
}  // namespace dev
