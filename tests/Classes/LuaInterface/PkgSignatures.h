/*
 * Turns package text into signature lines by a light text scan rather than a full C++ parse.
 * Declared drives it: Read takes the stripped text from Clean, cuts it at braces and semicolons
 * and hands finished statements to Declaration, which asks Kind and Default how types and default
 * values look from Lua. Enum names, enumerator values and finished lines are shared by the nested
 * reads of one Reader, while the open scopes belong to a single Read call. The package is read
 * twice, because Kind must know the enum names before it can tell an enum from an object type.
 */
#pragma once
// The signatures a script package declares, read from its .pkg files the way
// tolua++ reads them: for each function and member, the Lua kind of every
// parameter (number, boolean, string or an object's type name), its default,
// and the results (the declared result, then one per number, boolean or text
// passed by reference). One line per form, in declaration order:
//   function NAME(number, string="") -> boolean
//   member vx.ui.Dialog AddControl(vx::ui::Control)
// Constructors, destructors, operators and fields are left out.

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pkgsig {

inline std::string Trim(const std::string& s)
{
    // The kept text is the half-open range from a to b, so a blank or empty string ends with a
    // equal to b and gives an empty result.
    size_t a = 0, b = s.size();
    // The cast matters because isspace is undefined for negative char values, which bytes above
    // 127 can be.
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) {
        ++a;
    }
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) {
        --b;
    }
    return s.substr(a, b - a);
}

// Splits at top-level commas (outside <>, () and quotes).
inline std::vector<std::string> SplitTop(const std::string& s)
{
    std::vector<std::string> out;
    int depth = 0;
    bool bQuote = false;
    std::string cur;
    for (char c : s) {
        if (c == '"') {
            bQuote = !bQuote;
        }
        if (!bQuote) {
            // Comparisons count as 0 or 1, so an opening bracket adds one and a closing one
            // subtracts one: "map<int,int> a, int b" splits at its second comma alone.
            depth += (c == '<' || c == '(') - (c == '>' || c == ')');
            if (c == ',' && depth == 0) {
                out.push_back(Trim(cur));
                cur.clear();
                continue;
            }
        }
        cur += c;
    }
    // A blank last piece is dropped, so "A, B," gives two parts and an empty parameter list gives
    // none; a blank piece between two commas is kept.
    if (!Trim(cur).empty()) {
        out.push_back(Trim(cur));
    }
    return out;
}

// Collects the results of one package. Nested reads add to the same sets and lines, so a new
// package needs a new Reader.
struct Reader {
    // Names as written after the enum keyword, without their scope.
    std::set<std::string> enums;
    std::map<std::string, long> enumerators;
    std::vector<std::string> lines;  // the signatures, in declaration order

    // Text of a package file without comments, $ lines and # lines.
    static std::string Clean(const std::string& file)
    {
        // A file that can't be opened reads as empty text and so adds no signatures.
        std::ifstream in(file);
        std::string out, line;
        // Lives outside the line loop so that a block comment can span lines.
        bool bBlock = false;
        while (std::getline(in, line)) {
            std::string kept;
            for (size_t i = 0; i < line.size(); ++i) {
                if (bBlock) {
                    if (line.compare(i, 2, "*/") == 0) {
                        bBlock = false;
                        // Steps over the second character of the mark; for the opening mark this
                        // keeps its star from also closing the comment.
                        ++i;
                    }
                } else if (line.compare(i, 2, "/*") == 0) {
                    bBlock = true;
                    ++i;
                } else if (line.compare(i, 2, "//") == 0) {
                    break;
                } else {
                    kept += line[i];
                }
            }
            // Tested after comments are removed, so a commented-out include is not followed.
            const std::string t = Trim(kept);
            if (t.compare(0, 7, "$pfile ") == 0) {
                // An include becomes a statement marked by the byte 1 and ended by a semicolon,
                // which lets Read find it at its place in the text and keep declaration order.
                out += "\x01" + t.substr(7) + ";\n";
            } else if (!t.empty() && t[0] != '$' && t[0] != '#') {
                // The line break is kept so that words of a declaration spread over lines stay
                // apart.
                out += kept + "\n";
            }
        }
        return out;
    }

    // Lua kind of a declared type; extra is set for numbers, booleans and
    // non-const texts passed by reference or pointer.
    std::string Kind(std::string type, bool* pExtra) const
    {
        *pExtra = false;
        const bool bConst = type.compare(0, 6, "const ") == 0;
        if (bConst) {
            type = Trim(type.substr(6));
        }
        // Counts the stars and ampersands taken off the end: "int&" becomes "int" with nRef 1,
        // which marks a value handed back as a result.
        int nRef = 0;
        while (!type.empty() && (type.back() == '*' || type.back() == '&' || type.back() == ' ')) {
            nRef += type.back() != ' ';
            type.pop_back();
        }
        static const std::set<std::string> kNumbers = {
            "int", "unsigned int", "unsigned", "short", "unsigned short", "long", "unsigned long", "float",
            "double", "unsigned char", "signed char", "size_t", "int32_t", "uint32_t", "uint16_t", "uint8_t",
            "int64_t", "uint64_t", "long long", "unsigned long long"};
        // Must come before the number test, since a plain char is a number but a char pointer is
        // text.
        if (type == "char" && nRef > 0) {
            return "string";
        }
        if (type == "void" && nRef > 0) {
            return "userdata";
        }
        if (type == "std::string" || type == "string") {
            *pExtra = nRef > 0 && !bConst;
            return "string";
        }
        if (kNumbers.count(type) || type == "char" || enums.count(type)) {
            *pExtra = nRef > 0;
            return "number";
        }
        if (type == "bool") {
            *pExtra = nRef > 0;
            return "boolean";
        }
        // Whatever is left counts as an object type, named without its trailing stars or
        // ampersands.
        return type;
    }

    // A default as scripts see it: numbers in decimal, texts quoted, nil for null.
    std::string Default(std::string v) const
    {
        v = Trim(v);
        // An enumerator's name is replaced by its value, as scripts see the number.
        auto it = enumerators.find(v);
        if (it != enumerators.end()) {
            return std::to_string(it->second);
        }
        if (v == "NULL" || v == "nullptr" || v == "0L") {
            return "nil";
        }
        if (!v.empty() && v[0] == '"') {
            return v;
        }
        if (v == "true" || v == "false") {
            return v;
        }
        // Suffixes of C++ literals (1u, 0.7f, 10L) are not part of the value.
        std::string n = v;
        // In a hex literal a trailing f is a digit: 0xff must stay 255, while 0.7f loses its
        // suffix.
        const bool bHex = n.size() > 2 && n[0] == '0' && (n[1] == 'x' || n[1] == 'X');
        while (!n.empty() && (n.back() == 'u' || n.back() == 'U' || n.back() == 'L' || (!bHex && n.back() == 'f'))) {
            n.pop_back();
        }
        char* pEnd = nullptr;
        const double d =
            bHex ? static_cast<double>(std::strtoull(n.c_str(), &pEnd, 16)) : std::strtod(n.c_str(), &pEnd);
        // The whole text must have been read as a number. The empty check covers a value such as
        // "f", which the suffix loop strips to nothing.
        if (pEnd && *pEnd == '\0' && !n.empty()) {
            std::ostringstream os;
            // Ten digits print a full 32-bit value such as 4294967295, where the default of six
            // would switch to exponent form.
            os.precision(10);
            os << d;
            return os.str();
        }
        // Other expressions are passed on as written.
        return v;
    }

    // Writes one signature line for a statement, or none when it is not a callable form. A
    // non-empty scope makes it a member of that dotted class path.
    void Declaration(std::string st, const std::string& scope)
    {
        // The first opening and the last closing parenthesis bound the parameters, so parentheses
        // inside a default value stay within them; a field has none and is dropped.
        const size_t open = st.find('(');
        const size_t close = st.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) {
            return;
        }
        std::string head = Trim(st.substr(0, open));
        const std::string params = st.substr(open + 1, close - open - 1);
        for (const char* word : {"static ", "virtual ", "inline ", "extern ", "tolua_outside "}) {
            while (head.compare(0, std::strlen(word), word) == 0) {
                head = Trim(head.substr(std::strlen(word)));
            }
        }
        std::string name;
        // A name after @ is the one Lua uses; the C++ name before it is still needed for the
        // constructor check below.
        const size_t at = head.find('@');
        if (at != std::string::npos) {
            name = Trim(head.substr(at + 1));
            head = Trim(head.substr(0, at));
        }
        // Walks back over the last identifier: "const char* GetName" splits into the result "const
        // char*" and the name "GetName". The tilde is included so that a destructor can be
        // recognised.
        size_t nameStart = head.size();
        while (nameStart > 0 && (std::isalnum(static_cast<unsigned char>(head[nameStart - 1])) ||
                                 head[nameStart - 1] == '_' || head[nameStart - 1] == '~')) {
            --nameStart;
        }
        const std::string cname = head.substr(nameStart);
        const std::string ret = Trim(head.substr(0, nameStart));
        if (name.empty()) {
            name = cname;
        }
        const std::string cls = scope.empty() ? "" : scope.substr(scope.rfind('.') + 1);
        // A constructor has no result type or bears the class's own name, the last piece of the
        // scope path.
        if (ret.empty() || cname.empty() || cname[0] == '~' || head.find("operator") != std::string::npos ||
            (!scope.empty() && cname == cls)) {
            return;
        }
        std::vector<std::string> args, extra;
        for (const std::string& p : SplitTop(params)) {
            // A lone void means no parameters, and a lua_State is not an argument that scripts
            // pass.
            if (p == "void" || p.find("lua_State") != std::string::npos) {
                continue;
            }
            std::string decl = p, def;
            const size_t eq = p.find('=');
            if (eq != std::string::npos) {
                decl = Trim(p.substr(0, eq));
                def = Default(p.substr(eq + 1));
            }
            // The parameter's name is its last word, when there are two.
            size_t e = decl.size();
            while (e > 0 && (std::isalnum(static_cast<unsigned char>(decl[e - 1])) || decl[e - 1] == '_')) {
                --e;
            }
            std::string type = Trim(decl.substr(0, e));
            // With an unnamed parameter the walk has eaten part of the type: "int" leaves nothing
            // and "unsigned int" leaves "unsigned", so the whole declaration is the type.
            if (type.empty() || type == "unsigned" || type == "const" || type == "const unsigned") {
                type = decl;
            }
            bool bExtra = false;
            const std::string kind = Kind(type, &bExtra);
            args.push_back(def.empty() ? kind : kind + "=" + def);
            if (bExtra) {
                extra.push_back(kind);
            }
        }
        bool bIgnored = false;
        std::vector<std::string> results;
        // Compared with the full type, so a void pointer still gives a userdata result.
        if (ret != "void") {
            results.push_back(Kind(ret, &bIgnored));
        }
        // By-reference values follow the declared result: "bool GetSize(int& w, int& h)" ends in
        // "(number, number) -> boolean, number, number".
        results.insert(results.end(), extra.begin(), extra.end());
        std::string line = scope.empty() ? "function " + name : "member " + scope + " " + name;
        line += "(";
        for (size_t i = 0; i < args.size(); ++i) {
            line += (i ? ", " : "") + args[i];
        }
        line += ")";
        for (size_t i = 0; i < results.size(); ++i) {
            line += (i ? ", " : " -> ") + results[i];
        }
        lines.push_back(line);
    }

    // Reads a package file; $pfile lines are read in place, relative to dir.
    void Read(const std::string& dir, const std::string& file)
    {
        const std::string text = Clean(dir + file);
        // Local to this call, so an included file starts with no open scope.
        std::vector<std::string> scopes;       // Lua path pieces
        std::vector<bool> scopeIsClass;         // per brace: a class, a module or another block
        std::vector<bool> scopePushed;
        std::string st;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\x01') {
                const size_t end = text.find(';', i);
                std::string inc = Trim(text.substr(i + 1, end - i - 1));
                // Takes off the quotes around the file name.
                inc = inc.substr(1, inc.size() - 2);
                Read(dir, inc);
                i = end;
                st.clear();
                continue;
            }
            if (c == '{') {
                const std::string h = Trim(st);
                std::istringstream hs(h);
                std::string w1, w2;
                hs >> w1 >> w2;
                // Removes the colon of "class A: public B", where it sticks to the name.
                while (!w2.empty() && w2.back() == ':') {
                    w2.pop_back();
                }
                bool bPushed = false;
                if (w1 == "namespace" || w1 == "module" || w1 == "class" || w1 == "struct") {
                    scopes.push_back(w2);
                    bPushed = true;
                } else if (w1 == "enum") {
                    enums.insert(w2);
                    // The enum body is consumed here up to its closing brace, so that brace never
                    // reaches the scope handling and nothing is pushed for it.
                    const size_t end = text.find('}', i);
                    long next = 0;
                    for (const std::string& e : SplitTop(text.substr(i + 1, end - i - 1))) {
                        const size_t eq = e.find('=');
                        if (eq != std::string::npos) {
                            // Base 0 accepts hex and octal as well; "A, B = 5, C" gives 0, 5 and
                            // 6.
                            next = std::strtol(Trim(e.substr(eq + 1)).c_str(), nullptr, 0);
                        }
                        enumerators[Trim(e.substr(0, eq))] = next++;
                    }
                    i = end;
                    st.clear();
                    continue;
                }
                // Blocks that add no name, such as extern "C", are recorded too, so that their
                // closing brace doesn't remove an outer scope.
                scopePushed.push_back(bPushed);
                scopeIsClass.push_back(w1 == "class" || w1 == "struct");
                st.clear();
                continue;
            }
            if (c == '}') {
                // An unmatched closing brace is ignored.
                if (!scopePushed.empty()) {
                    if (scopePushed.back()) {
                        scopes.pop_back();
                    }
                    scopePushed.pop_back();
                    scopeIsClass.pop_back();
                }
                st.clear();
                continue;
            }
            if (c == ';') {
                std::string path;
                bool bInClass = false;
                for (size_t k = 0; k < scopes.size(); ++k) {
                    path += (k ? "." : "") + scopes[k];
                }
                // One enclosing class or struct at any depth is enough to make the statement a
                // member.
                for (size_t k = 0; k < scopeIsClass.size(); ++k) {
                    bInClass = bInClass || scopeIsClass[k];
                }
                const std::string t = Trim(st);
                // A function-pointer typedef has parentheses and would otherwise pass for a
                // function.
                if (t.compare(0, 8, "typedef ") != 0) {
                    // Functions of a namespace are called through its module.
                    const size_t nBefore = lines.size();
                    Declaration(t, bInClass ? path : "");
                    // The count tells whether Declaration accepted the statement; without the
                    // check the path would go into an earlier line.
                    if (!bInClass && !path.empty() && lines.size() > nBefore) {
                        // Position 9 is just past "function ", so Init in vx::language becomes
                        // "function vx.language.Init(".
                        lines.back().insert(9, path + ".");
                    }
                }
                st.clear();
                continue;
            }
            st += c;
        }
    }
};

// The signature lines of a package (its main .pkg file in dir).
inline std::vector<std::string> Declared(const std::string& dir, const std::string& package)
{
    Reader r;
    // Enumerations are known before any use: a first pass finds them all.
    Reader scan;
    scan.Read(dir, package);
    // Without these names, a parameter whose enum is declared later would show as an object type
    // instead of a number. The scan's own lines are discarded, so no signature appears twice.
    r.enums = scan.enums;
    r.Read(dir, package);
    return r.lines;
}

}  // namespace pkgsig
