// devserver's own record of the sample role, for comparing with what the
// client holds at the end of a run: the HTTP side's "GET /role" answers the
// role document with the slots and items devserver keeps now, the document a
// login is sent (1/9). The document is made on the main loop, which owns the world
// state; the HTTP thread waits for it. The role list (1/5) shows the role at the
// level its document holds.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "DevServer.h"

namespace dev {
namespace {

std::mutex g_mutex;
std::condition_variable g_ready;
bool g_asked = false;
bool g_answered = false;
std::string g_answer;

// [begin, end) of the value of a top-level member of a JSON object; npos when absent.
std::pair<size_t, size_t> memberSpan(const std::string& json, const std::string& key) {
    const std::string tag = "\"" + key + "\"";
    size_t at = json.find(tag);
    if (at == std::string::npos) return {std::string::npos, std::string::npos};
    const size_t start = json.find_first_of("{[", json.find(':', at + tag.size()));
    if (start == std::string::npos) return {std::string::npos, std::string::npos};
    int depth = 0;
    bool inString = false;
    for (size_t i = start; i < json.size(); ++i) {
        const char ch = json[i];
        if (inString) {
            if (ch == '\\') ++i;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '{' || ch == '[') {
            ++depth;
        } else if ((ch == '}' || ch == ']') && --depth == 0) {
            return {at, i + 1};
        }
    }
    return {std::string::npos, std::string::npos};
}

}  // namespace

// The role data with its "bags" and "items" members taken out and devserver's own put in.
std::string roleDocument() {
    std::string doc = g_st.roleData;
    for (const char* key : {"bags", "items"}) {
        const auto span = memberSpan(doc, key);
        if (span.first == std::string::npos) continue;
        size_t begin = span.first, end = span.second;
        if (end < doc.size() && doc[end] == ',') ++end;  // the comma after it
        doc.erase(begin, end - begin);
    }
    const size_t open = doc.find('{');
    if (open == std::string::npos) return "";
    const std::string goods = goodsRecordJson();
    const bool more = doc.find_first_not_of(" \t\r\n", open + 1) != std::string::npos &&
                      doc[doc.find_first_not_of(" \t\r\n", open + 1)] != '}';
    doc.insert(open + 1, goods + (more ? "," : ""));
    return doc;
}

// The role list with the logged-in role's entry at the level its document holds now.
std::string roleListJson() {
    std::string list = g_st.roleList;
    const std::string idKey = "\"roleid\":" + std::to_string(roleBase("roleid"));
    size_t at = list.find(idKey);
    while (at != std::string::npos && list.find_first_of(",}", at + idKey.size()) != at + idKey.size())
        at = list.find(idKey, at + 1);  // "roleid":7001 is not "roleid":70012
    if (at == std::string::npos) return list;
    const size_t next = list.find("\"roleid\":", at + idKey.size());
    const std::string levelKey = "\"level\":";
    const size_t level = list.find(levelKey, at);
    if (level == std::string::npos || level > next) return list;
    const size_t from = level + levelKey.size();
    const size_t end = list.find_first_of(",}", from);
    if (end == std::string::npos) return list;
    list.replace(from, end - from, std::to_string(roleBase("level")));
    return list;
}

std::string askRoleRecord() {
    std::unique_lock<std::mutex> lock(g_mutex);
    g_asked = true;
    g_answered = false;
    if (!g_ready.wait_for(lock, std::chrono::seconds(5), [] { return g_answered; })) {
        g_asked = false;
        return "";
    }
    return g_answer;
}

void serveRoleRecord() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_asked) return;
    g_asked = false;
    g_answer = roleDocument();
    g_answered = true;
    g_ready.notify_all();
    logLine("devserver: role record of %zu bytes", g_answer.size());
}

}  // namespace dev
