/*
 * Creates a uniquely named folder under /tmp on construction and deletes it with its contents on
 * destruction. The path is the one piece of shared state: it stays empty when creation fails, and
 * then the destructor does nothing while write and exists return false.
 */
#include "TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

TempDir::TempDir(const char* prefix)
{
    std::string pattern = std::string("/tmp/") + (prefix ? prefix : "veiltest") + "-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy of the
    // pattern.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()))
        m_path = buf.data();
    else
        std::perror("TempDir: mkdtemp");
}

TempDir::~TempDir()
{
    if (m_path.empty())
        return;
    // VEIL_KEEP_TEMP=1 keeps the folder (screenshots, logs) for a look after the run.
    if (const char* keep = std::getenv("VEIL_KEEP_TEMP"); keep && *keep == '1') {
        std::fprintf(stderr, "kept %s\n", m_path.c_str());
        return;
    }
    std::error_code ec;
    // Folders a test made read-only must not keep their contents from being removed.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        // Changing permissions follows links, so links are skipped to leave folders outside the
        // tree as they are. The rights are added before the increment that descends into the
        // folder.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // The iterator visits what lies below the folder, not the folder itself.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

bool TempDir::write(const std::string& relative, const std::string& bytes) const
{
    if (m_path.empty())
        return false;
    fs::path p = file(relative);
    std::error_code ec;
    // The error is not checked here; if the parent is missing, the open below fails.
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string TempDir::read(const std::string& relative) const
{
    std::ifstream in(file(relative), std::ios::binary);
    if (!in)
        return std::string();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::exists(const std::string& relative) const
{
    std::error_code ec;
    return !m_path.empty() && fs::exists(file(relative), ec);
}
