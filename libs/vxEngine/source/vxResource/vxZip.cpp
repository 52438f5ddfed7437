// Zip archive extraction for downloaded updates. The archive is outside data:
// every entry name is checked before anything is written.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <minizip/unzip.h>

#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"
#include "vxResource/vxResource.h"

namespace vx {
namespace resource {

namespace {

namespace fs = std::filesystem;

constexpr size_t kCopyBlock = 8192;

// The current entry's name and sizes; false when the information cannot be read.
bool CurrentEntry(unzFile zip, std::string* pName, unz_file_info64* pInfo)
{
    // The first call fetches only the sizes, so that the name buffer can be made to fit, with one
    // spare byte for a terminator.
    if (unzGetCurrentFileInfo64(zip, pInfo, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return false;
    }
    std::vector<char> name(static_cast<size_t>(pInfo->size_filename) + 1, '\0');
    if (unzGetCurrentFileInfo64(zip, pInfo, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        return false;
    }
    // Assigning by length keeps a zero inside the name, which IsSafeEntryName then finds and
    // refuses.
    pName->assign(name.data(), static_cast<size_t>(pInfo->size_filename));
    return true;
}

// Refuses names that could leave the destination: empty, absolute, with a
// drive letter, a ".." segment or an embedded zero. Backslashes count as separators.
bool IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name.find('\0') != std::string::npos) {
        return false;
    }
    if (name[0] == '/' || name[0] == '\\') {
        return false;
    }
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'))) {
        return false;
    }
    size_t start = 0;
    // The equal case looks at the empty segment after a trailing separator; start then moves past
    // the size and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        // Only a segment of exactly two dots is refused: "a/../b" fails, while "a..b/c" and
        // ".../c" pass.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The target below the folder, or empty when it would resolve outside it
// (for instance through a symbolic link already in the folder).
std::string TargetPath(const std::string& folder, const fs::path& canonicalFolder, const std::string& name)
{
    std::string rel = name;
    // Extract tells folder entries by a trailing '/', so a name like "sub\\" has to be turned into
    // "sub/" first.
    for (char& c : rel) {
        if (c == '\\') {
            c = '/';
        }
    }
    const std::string target = folder + rel;
    std::error_code ec;
    // weakly_canonical resolves links in the part of the path that exists and normalises the rest,
    // so the target need not exist yet.
    const fs::path resolved = fs::weakly_canonical(fs::path(target), ec);
    if (ec) {
        return std::string();
    }
    const fs::path relative = resolved.lexically_relative(canonicalFolder);
    // A first component of ".." means the resolved path left the folder: for /data/up, the path
    // /data/x becomes "../x" and is refused, while /data/up/a.txt becomes "a.txt".
    if (relative.empty() || *relative.begin() == "..") {
        return std::string();
    }
    return target;
}

void ReloadLanguageTable(const std::string& target)
{
    // Tries the names from language_0_10000.txt to language_200000_210000.txt. Each is searched
    // for anywhere in the target path, so leading folders or a prefix do not prevent a match.
    for (int a = 0; a <= 200000; a += 10000) {
        char name[64];
        std::snprintf(name, sizeof(name), "language_%d_%d.txt", a, a + 10000);
        if (target.find(name) != std::string::npos) {
            vx::language::LoadStringFromFile(target.c_str());
        }
    }
}

// Copies the current (opened) entry to the target file; false with a console line.
bool CopyEntry(unzFile zip, const std::string& name, const std::string& target, unsigned long long* pTotal)
{
    // An existing file is emptied here, before any data has been read, so a later failure leaves
    // it incomplete and the old content gone.
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) {
        vx::console::OutputEx(12, "can not open destination file %s\n", target.c_str());
        return false;
    }
    unsigned char block[kCopyBlock];
    for (;;) {
        const int n = unzReadCurrentFile(zip, block, sizeof(block));
        if (n < 0) {
            vx::console::OutputEx(12, "can not read zip file %s, error code is %d\n", name.c_str(), n);
            std::fclose(out);
            return false;
        }
        if (n == 0) {
            break;
        }
        *pTotal += static_cast<unsigned long long>(n);
        // Counts the bytes really unpacked across all entries, because CheckEntries sees only the
        // sizes the archive announces. The test comes before the write, so the block that crosses
        // the cap never reaches the file.
        if (*pTotal > kMaxZipTotal) {
            vx::console::OutputEx(12, "zip file %s unpacks to more than %llu bytes\n", name.c_str(), kMaxZipTotal);
            std::fclose(out);
            return false;
        }
        if (std::fwrite(block, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
            vx::console::OutputEx(12, "can not write destination file %s\n", target.c_str());
            std::fclose(out);
            return false;
        }
    }
    // fclose writes out what is still buffered, so a full disk may show up only here.
    if (std::fclose(out) != 0) {
        vx::console::OutputEx(12, "can not write destination file %s\n", target.c_str());
        return false;
    }
    return true;
}

// Walks every entry once before extraction: names must be safe and the
// announced sizes must stay under the cap.
bool CheckEntries(unzFile zip, const char* pszZipFile, uint64_t nEntries)
{
    unsigned long long total = 0;
    for (uint64_t i = 0; i < nEntries; ++i) {
        std::string name;
        unz_file_info64 info;
        if (!CurrentEntry(zip, &name, &info)) {
            vx::console::OutputEx(12, "can not read file info\n");
            return false;
        }
        if (!IsSafeEntryName(name)) {
            vx::console::OutputEx(12, "refused zip entry %s in %s\n", name.c_str(), pszZipFile);
            return false;
        }
        total += info.uncompressed_size;
        // Testing the single size as well guards the sum: the earlier total is within the cap, so
        // only a size far above the cap could wrap it.
        if (info.uncompressed_size > kMaxZipTotal || total > kMaxZipTotal) {
            vx::console::OutputEx(12, "zip file %s unpacks to more than %llu bytes\n", pszZipFile, kMaxZipTotal);
            return false;
        }
        // The step is skipped after the last entry, where minizip would report the end of the list
        // as an error.
        if (i + 1 < nEntries && unzGoToNextFile(zip) != UNZ_OK) {
            vx::console::OutputEx(12, "can not read next file\n");
            return false;
        }
    }
    // Goes back to the first entry because Extract walks the same handle from the start. An empty
    // archive has no entry to go to and passes.
    return nEntries == 0 || unzGoToFirstFile(zip) == UNZ_OK;
}

bool Extract(unzFile zip, const char* pszZipFile, const std::string& folder)
{
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        vx::console::OutputEx(12, "can not read file global info of %s\n", pszZipFile);
        return false;
    }
    // The whole list is checked before any entry is written, so a bad name near the end still
    // stops the first file.
    if (!CheckEntries(zip, pszZipFile, global.number_entry)) {
        return false;
    }
    std::error_code ec;
    const fs::path canonicalFolder = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) {
        vx::console::OutputEx(12, "can not create directory %s\n", folder.c_str());
        return false;
    }

    vx::console::OutputEx(10, "start uncompressing\n");
    unsigned long long total = 0;
    for (uint64_t i = 0; i < global.number_entry; ++i) {
        std::string name;
        unz_file_info64 info;
        if (!CurrentEntry(zip, &name, &info)) {
            vx::console::OutputEx(12, "can not read file info\n");
            return false;
        }
        const std::string target = TargetPath(folder, canonicalFolder, name);
        if (target.empty()) {
            vx::console::OutputEx(12, "refused zip entry %s in %s\n", name.c_str(), pszZipFile);
            return false;
        }
        // An archive need not list its folders, so the parents are made for each entry:
        // "up/a/b.txt" needs "up/a". CreateDirEx reports nothing, and a missing parent shows up
        // when the file is opened.
        CreateDirEx(SplitePath(target).c_str());
        if (target.back() == '/') {
            if (!createDirectory(target.c_str())) {
                vx::console::OutputEx(12, "can not create directory %s\n", target.c_str());
                return false;
            }
        } else {
            if (unzOpenCurrentFile(zip) != UNZ_OK) {
                vx::console::OutputEx(12, "can not open file %s\n", name.c_str());
                return false;
            }
            const bool copied = CopyEntry(zip, name, target, &total);
            // Closed before the result is looked at, so a failed copy does not leave the entry
            // open.
            unzCloseCurrentFile(zip);
            if (!copied) {
                return false;
            }
            // CopyEntry has already closed the file, so the loader reads its full content.
            ReloadLanguageTable(target);
        }
        if (i + 1 < global.number_entry && unzGoToNextFile(zip) != UNZ_OK) {
            vx::console::OutputEx(12, "can not read next file\n");
            return false;
        }
    }
    vx::console::OutputEx(10, "end uncompressing\n");
    return true;
}

}  // namespace

bool UnCompressZip(const char* pszZipFile, const char* pszDestFolder)
{
    if (!pszZipFile || !pszDestFolder || !*pszDestFolder) {
        return false;
    }
    std::string folder = pszDestFolder;
    // TargetPath joins folder and name as plain text; without the separator "up" and "a.txt" would
    // give "upa.txt" beside the folder.
    if (folder.back() != '/' && folder.back() != '\\') {
        folder += '/';
    }
    // Makes only the last level. Missing parents are created by CreateDirEx when Extract handles
    // an entry.
    createDirectory(folder.c_str());

    unzFile zip = unzOpen64(pszZipFile);
    if (!zip) {
        vx::console::OutputEx(12, "can not open downloaded zip file %s\n", pszZipFile);
        return false;
    }
    // Extract returns from many places without closing the archive, so the handle is closed here
    // for all of them.
    const bool ok = Extract(zip, pszZipFile, folder);
    unzClose(zip);
    return ok;
}

}  // namespace resource
}  // namespace vx
