/*
 * Turns resource names into full paths and loads the files behind them. getFileData asks
 * fullPathForFilename for the path, which applies the name alias, tries the search paths and
 * resolution folders in order and remembers what it found, and then reads the file as it is or
 * inflates it when the path ends as a packed one. Small files go through two process-wide buffers
 * that init allocates, so a result in the shared buffer lasts until the next read. Replacing the
 * lists or the aliases empties the path cache and moves the generation number. getFileDataFromZip
 * stands apart: it opens the archive path as given and returns a new buffer.
 */
#include "platform/CCFileUtils.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <new>
#include <typeinfo>

#include <minizip/unzip.h>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"

namespace cc {

// Both buffers are main-thread only: every read of a file of at most 1 MiB reuses them.
unsigned char* m_uncompressBytesCache = nullptr;  // handed to callers, see GetUnCompressBytesCache
unsigned char* m_compressBytesCache = nullptr;    // raw packed bytes; never leaves this file
// Kept outside the object, so the setting survives purgeFileUtils.
bool s_bPopupNotify = true;

CCFileUtils* CCFileUtils::s_sharedFileUtils = nullptr;

// Null until init has run. Callers compare a getFileData result with this pointer before delete[];
// init replaces the buffer, so a pointer taken before it must not be kept.
unsigned char* GetUnCompressBytesCache()
{
    return m_uncompressBytesCache;
}

namespace {

// Appended to the searched name as the second candidate in each folder.
constexpr const char kPackedSuffix[] = ".vxzpk";
// Longest entry name getFileDataFromZip takes; its array has one more byte for the terminator.
constexpr size_t kZipEntryNameMax = 260;
// Largest ratio of inflated to compressed bytes a zlib stream can reach.
constexpr uint64_t kMaxInflateRatio = 1032;

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of p
// matters: 10 27 00 00 (hex) gives 0x2710 = 10000.
uint32_t ReadLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// At least 7 characters ending in "vxzpk"; the dot before it is not tested.
bool IsPackedPath(const std::string& path)
{
    // The shortest match is a one-letter name such as "a.vxzpk". The length test comes first
    // because size() - 5 would wrap around on a shorter string.
    return path.size() >= 7 && path.compare(path.size() - 5, 5, "vxzpk") == 0;
}

// "r" and "rb" pass; "w", "a", "r+", "rb+" and the empty string do not.
bool IsReadOnlyMode(const char* mode)
{
    return mode[0] == 'r' && !strchr(mode, '+');
}

// Lets the error paths release a work buffer without knowing where it came from: null and the two
// shared buffers are left alone, a buffer allocated for one read is freed.
void FreeUnlessShared(unsigned char* p)
{
    if (p && p != m_uncompressBytesCache && p != m_compressBytesCache) {
        delete[] p;
    }
}

// Header: uncompressed length U, compressed length C (both u32 little-endian),
// then one zlib stream of C bytes. Rejected unless the file holds the header and
// C bytes, U is within kMaxUnpackedSize and the stream inflates to exactly U bytes.
unsigned char* ReadPackedFile(FILE* fp, long fileLength, const char* pszFileName, unsigned long* pSize)
{
    const unsigned long ulLength = static_cast<unsigned long>(fileLength);
    if (ulLength < 8) {
        CCLog("getFileData: packed file %s is shorter than its header", pszFileName);
        return nullptr;
    }
    unsigned char* raw = m_compressBytesCache;
    // A packed file above 1 MiB, or a read before init has made the buffers, gets a buffer of its
    // own.
    if (ulLength > CCFileUtils::kSharedBufferSize || !raw) {
        raw = new (std::nothrow) unsigned char[ulLength];
        if (!raw) {
            CCLog("getFileData: no memory for %lu bytes of %s", ulLength, pszFileName);
            return nullptr;
        }
    }
    if (fread(raw, 1, ulLength, fp) != ulLength) {
        CCLog("getFileData: cannot read packed file %s", pszFileName);
        FreeUnlessShared(raw);
        return nullptr;
    }

    const uint32_t uncompressedLength = ReadLE32(raw);
    const uint32_t compressedLength = ReadLE32(raw + 4);
    // The subtraction cannot wrap, as at least 8 bytes were required above. A file of 100 bytes
    // may announce up to 92; bytes after the announced stream are ignored.
    if (compressedLength > ulLength - 8) {
        CCLog("getFileData: packed file %s announces %u compressed bytes, holds %lu", pszFileName,
              compressedLength, ulLength - 8);
        FreeUnlessShared(raw);
        return nullptr;
    }
    if (uncompressedLength > CCFileUtils::kMaxUnpackedSize) {
        CCLog("getFileData: packed file %s announces %u bytes, more than %lu", pszFileName, uncompressedLength,
              CCFileUtils::kMaxUnpackedSize);
        FreeUnlessShared(raw);
        return nullptr;
    }
    // No zlib stream of C bytes inflates to more than about 1032 x C: refuse
    // before allocating for a length the data cannot hold.
    if (uncompressedLength > static_cast<uint64_t>(compressedLength) * kMaxInflateRatio) {
        CCLog("getFileData: packed file %s announces %u bytes from %u compressed bytes", pszFileName,
              uncompressedLength, compressedLength);
        FreeUnlessShared(raw);
        return nullptr;
    }

    // Chosen apart from the input buffer: 200 KB that inflate to 3 MiB use the shared buffer for
    // input and a new one for output. A length of 0 still allocates one byte, so that success is
    // never null.
    unsigned char* out = m_uncompressBytesCache;
    if (uncompressedLength > CCFileUtils::kSharedBufferSize || !out) {
        out = new (std::nothrow) unsigned char[uncompressedLength ? uncompressedLength : 1];
        if (!out) {
            CCLog("getFileData: no memory for %u bytes of %s", uncompressedLength, pszFileName);
            FreeUnlessShared(raw);
            return nullptr;
        }
    }
    // outLength goes in as the capacity, which keeps zlib from writing past out, and comes back as
    // the bytes produced, so a stream that ends short of the announced length shows up in the test
    // below.
    uLongf outLength = uncompressedLength;
    const int rc = uncompress(out, &outLength, raw + 8, compressedLength);
    FreeUnlessShared(raw);
    if (rc != Z_OK || outLength != uncompressedLength) {
        CCLog("getFileData: packed file %s does not inflate to %u bytes (zlib %d)", pszFileName,
              uncompressedLength, rc);
        // When out is the shared buffer it stays allocated, but its former contents are already
        // overwritten, so the result of an earlier small read is gone even though this one failed.
        FreeUnlessShared(out);
        return nullptr;
    }
    *pSize = uncompressedLength;
    return out;
}

}  // namespace

namespace {
// Process-wide, so that a new file-utils object never repeats an old number.
unsigned int g_nPathGenerations = 0;
}  // namespace

// Takes a new number at once, so paths kept from a destroyed object count as outdated; the first
// object gets 1.
CCFileUtils::CCFileUtils() : m_nameAliasDict(nullptr), m_nPathGeneration(++g_nPathGenerations) {}

CCFileUtils::~CCFileUtils()
{
    CC_SAFE_RELEASE(m_nameAliasDict);
}

// Hashes the upper-cased runtime type name, multiplying before each XOR: a name "ab" gives 65,
// then 65 * 16777619 ^ 66. The static is filled by the first call and reused afterwards. The text
// of typeid names depends on the compiler, so the number must not be stored between builds.
long CCFileUtils::getClassTypeInfo()
{
    static const uint32_t id = [this] {
        uint32_t h = 0;
        for (const char* p = typeid(*this).name(); *p; ++p) {
            h = (h * 16777619u) ^ uint32_t(toupper(static_cast<unsigned char>(*p)));
        }
        return h;
    }();
    return static_cast<long>(id);
}

// m_defaultRootPath must be set before this runs, since it becomes the first search path. The
// empty resolution folder makes the lookup try the plain folder too. Replacing the buffers
// invalidates results still pointing into the old ones.
bool CCFileUtils::init()
{
    delete[] m_uncompressBytesCache;
    delete[] m_compressBytesCache;
    m_uncompressBytesCache = new unsigned char[kSharedBufferSize];
    m_compressBytesCache = new unsigned char[kSharedBufferSize];
    m_searchPathList.push_back(m_defaultRootPath);
    m_resolutionDirList.push_back("");
    return true;
}

// Pointers to the singleton held elsewhere dangle after this. Clearing the static lets a new
// object be made later.
void CCFileUtils::purgeFileUtils()
{
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

// The two steps belong together: clearing the map covers lookups made here, and the new number
// tells callers holding their own paths to ask again.
void CCFileUtils::purgeCachedEntries()
{
    m_fullPathByName.clear();
    m_nPathGeneration = ++g_nPathGenerations;
}

// Looks at the name one "/"-separated segment at a time, so "a/../b" is refused while "a/..b"
// passes. The empty name passes as well.
bool CCFileUtils::isSafeRelativeName(const std::string& name)
{
    if (!name.empty() && name[0] == '/') {
        return false;
    }
    size_t start = 0;
    // With "<=" a name ending in "/" gets one last empty segment; the next start is then past the
    // size and ends the loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (end - start == 2 && name[start] == '.' && name[start + 1] == '.') {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Follows one alias step: the replacement is not looked up again. A missing, empty or non-string
// entry leaves the name as it was, and null becomes the empty string.
std::string CCFileUtils::getNewFilename(const char* pszFileName)
{
    std::string newName(pszFileName ? pszFileName : "");
    if (m_nameAliasDict) {
        CCString* alias = dynamic_cast<CCString*>(m_nameAliasDict->objectForKey(newName));
        if (alias && alias->length() > 0) {
            newName = alias->getCString();
        }
    }
    return newName;
}

// The resolution folder goes between the name's own folder and the file: "ui/a.png" with "hd/"
// under "/res/" is tried as "/res/ui/hd/a.png".
std::string CCFileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                            const std::string& searchPath)
{
    std::string file = filename;
    std::string folder;
    size_t pos = filename.find_last_of('/');
    if (pos != std::string::npos) {
        folder = filename.substr(0, pos + 1);
        file = filename.substr(pos + 1);
    }
    return getFullPathForDirectoryAndFilename(searchPath + folder + resolutionDirectory, file);
}

// Joins without a separator, so the directory must be empty or end in "/". The empty result tells
// the search loop to go on.
std::string CCFileUtils::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                            const std::string& strFilename)
{
    std::string ret = strDirectory + strFilename;
    return isFileExist(ret) ? ret : std::string();
}

std::string CCFileUtils::fullPathForFilename(const char* pszFileName)
{
    if (!pszFileName || !*pszFileName) {
        return std::string();
    }
    std::string requested(pszFileName);
    // An absolute name skips the alias, the cache and the existence check.
    if (isAbsolutePath(requested)) {
        return requested;
    }
    // The key is the name as requested, before its alias, so a hit touches neither the dictionary
    // nor the disk. A file removed later is still answered until the cache is purged.
    auto cached = m_fullPathByName.find(requested);
    if (cached != m_fullPathByName.end()) {
        return cached->second;
    }

    std::string searchName = getNewFilename(pszFileName);
    // Both names are tested, because an alias could turn a harmless name into one that leaves the
    // resource folders.
    if (!isSafeRelativeName(requested) || !isSafeRelativeName(searchName)) {
        CCLog("fullPathForFilename: refused resource name \"%s\"", pszFileName);
        return std::string();
    }
    std::string packedName = searchName + kPackedSuffix;

    // The search path is the outer loop, so an earlier path wins over a better resolution folder
    // in a later one. With paths A, B and folders "hd/", "" the order is A with hd/, A plain, B
    // with hd/, B plain, each tried unpacked before packed.
    for (const std::string& searchPath : m_searchPathList) {
        for (const std::string& resolutionDir : m_resolutionDirList) {
            std::string fullPath = getPathForFilename(searchName, resolutionDir, searchPath);
            if (fullPath.empty()) {
                fullPath = getPathForFilename(packedName, resolutionDir, searchPath);
            }
            if (!fullPath.empty()) {
                m_fullPathByName.emplace(requested, fullPath);
                return fullPath;
            }
        }
    }
    // A miss is not cached, so a file that appears later is found without a purge. The returned
    // name looks like a hit, which is why callers here test isFileExist afterwards.
    return requested;
}

// The size is zeroed before the first exit, so each early return reports 0. An empty plain file
// gives a non-null pointer with size 0, which tells it apart from a failure.
unsigned char* CCFileUtils::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize)
{
    unsigned long ignored = 0;
    if (!pSize) {
        pSize = &ignored;
    }
    *pSize = 0;
    if (!pszFileName || !*pszFileName) {
        return nullptr;
    }
    if (!pszMode) {
        pszMode = "rb";
    }
    // Tested before fopen, as a mode such as "wb" would truncate the resource on opening.
    if (!IsReadOnlyMode(pszMode)) {
        CCLog("getFileData: refused open mode \"%s\" for %s", pszMode, pszFileName);
        return nullptr;
    }

    std::string fullPath = fullPathForFilename(pszFileName);
    if (fullPath.empty() || !isFileExist(fullPath)) {
        return nullptr;
    }

    FILE* fp = fopen(fullPath.c_str(), pszMode);
    if (!fp) {
        perror(pszFileName);
        return nullptr;
    }
    // Stays -1 when the seek fails, so one test below covers a failed seek and a failed ftell.
    long length = -1;
    if (fseek(fp, 0, SEEK_END) == 0) {
        length = ftell(fp);
    }
    if (length < 0 || fseek(fp, 0, SEEK_SET) != 0) {
        perror(pszFileName);
        fclose(fp);
        return nullptr;
    }

    unsigned char* result = nullptr;
    // Tests the resolved path, not the requested name: the search may have picked the packed
    // variant of a plain name.
    if (IsPackedPath(fullPath)) {
        result = ReadPackedFile(fp, length, pszFileName, pSize);
    } else {
        const unsigned long ulLength = static_cast<unsigned long>(length);
        unsigned char* target = m_uncompressBytesCache;
        if (ulLength > kSharedBufferSize || !target) {
            target = new (std::nothrow) unsigned char[ulLength ? ulLength : 1];
        }
        // A short read is not an error for a plain file: the size reported is what fread
        // delivered.
        if (!target) {
            CCLog("getFileData: no memory for %lu bytes of %s", ulLength, pszFileName);
        } else {
            *pSize = fread(target, 1, ulLength, fp);
            result = target;
        }
    }
    fclose(fp);
    return result;
}

unsigned char* CCFileUtils::getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                               unsigned long* pSize)
{
    unsigned long ignored = 0;
    if (!pSize) {
        pSize = &ignored;
    }
    *pSize = 0;
    if (!pszZipFilePath || !pszFileName || !*pszZipFilePath) {
        return nullptr;
    }
    unzFile zip = unzOpen(pszZipFilePath);
    if (!zip) {
        return nullptr;
    }
    unsigned char* buffer = nullptr;
    // Runs once; each break leads to the single unzClose below.
    do {
        if (unzLocateFile(zip, pszFileName, 1) != UNZ_OK) {
            break;
        }
        char szEntryName[kZipEntryNameMax + 1];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, szEntryName, kZipEntryNameMax, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            break;
        }
        // minizip writes no terminator when the name fills the space it was given.
        szEntryName[kZipEntryNameMax] = '\0';
        if (info.uncompressed_size > kMaxUnpackedSize) {
            CCLog("getFileDataFromZip: entry %s of %s announces %llu bytes, more than %lu", pszFileName,
                  pszZipFilePath, static_cast<unsigned long long>(info.uncompressed_size), kMaxUnpackedSize);
            break;
        }
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            break;
        }
        const unsigned long size = static_cast<unsigned long>(info.uncompressed_size);
        buffer = new (std::nothrow) unsigned char[size ? size : 1];
        unsigned long got = 0;
        if (buffer) {
            // One call may return fewer bytes than asked for. Zero means the end and a negative
            // value an error; both leave got below size, which is tested after closing.
            while (got < size) {
                int n = unzReadCurrentFile(zip, buffer + got, static_cast<unsigned>(size - got));
                if (n <= 0) {
                    break;
                }
                got += static_cast<unsigned long>(n);
            }
        }
        // Closing checks the CRC once the whole entry was read.
        const int closeResult = unzCloseCurrentFile(zip);
        if (!buffer || got != size || closeResult != UNZ_OK) {
            CCLog("getFileDataFromZip: cannot read entry %s of %s", pszFileName, pszZipFilePath);
            delete[] buffer;
            buffer = nullptr;
            break;
        }
        *pSize = size;
    } while (false);
    unzClose(zip);
    return buffer;
}

// Aliases and search paths already in force apply to the file name too.
void CCFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename)
{
    std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty() || !isFileExist(fullPath)) {
        return;
    }
    CCDictionary* dict = CCDictionary::createWithContentsOfFile(fullPath.c_str());
    if (!dict) {
        return;
    }
    CCDictionary* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey("metadata"));
    if (!metadata) {
        return;
    }
    CCString* version = dynamic_cast<CCString*>(metadata->objectForKey("version"));
    if (!version || version->intValue() != 1) {
        return;
    }
    // A "filenames" entry that is no dictionary casts to null, which clears the current aliases.
    setFilenameLookupDictionary(dynamic_cast<CCDictionary*>(dict->objectForKey("filenames")));
}

void CCFileUtils::setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict)
{
    // Retained before the release, so that passing the dictionary already installed does not
    // destroy it in between.
    CC_SAFE_RETAIN(pFilenameLookupDict);
    CC_SAFE_RELEASE(m_nameAliasDict);
    m_nameAliasDict = pFilenameLookupDict;
    // Cached answers were found under the old aliases.
    purgeCachedEntries();
}

// "x.png" next to "ui/menu.plist" gives "ui/x.png". Without a "/", rfind returns npos and npos + 1
// is 0, so the folder part is empty. Neither the search paths nor the disk are consulted.
const char* CCFileUtils::fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile)
{
    std::string relativeFile(pszRelativeFile ? pszRelativeFile : "");
    std::string ret = relativeFile.substr(0, relativeFile.rfind('/') + 1) + getNewFilename(pszFilename);
    return CCString::create(ret)->getCString();
}

// The given order is the order of the search: {"hd"} becomes {"hd/", ""}, so the plain folder is
// tried last.
void CCFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    // Copy first: the argument may be this object's own list.
    std::vector<std::string> orders(searchResolutionsOrder);
    bool bHasEmpty = false;
    m_resolutionDirList.clear();
    for (std::string& order : orders) {
        if (order.empty()) {
            bHasEmpty = true;
        } else if (order.back() != '/') {
            order += '/';
        }
        m_resolutionDirList.push_back(order);
    }
    if (!bHasEmpty) {
        m_resolutionDirList.push_back("");
    }
    purgeCachedEntries();
}

// The entry is stored as given, so a folder needs its trailing "/" from the caller. It is searched
// after those already listed.
void CCFileUtils::addSearchResolutionsOrder(const char* order)
{
    if (!order) {
        return;
    }
    m_resolutionDirList.push_back(order);
    purgeCachedEntries();
}

const std::vector<std::string>& CCFileUtils::getSearchResolutionsOrder()
{
    return m_resolutionDirList;
}

// With the root "/res/", {"update", "/data/x"} becomes "/res/update/", "/data/x/" and last
// "/res/". An empty entry turns into the root itself and fixes its place in the order.
void CCFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    // Copied first, because the argument may be the list getSearchPaths returned, which is cleared
    // below.
    std::vector<std::string> paths(searchPaths);
    bool bHasDefaultRoot = false;
    m_searchPathList.clear();
    for (const std::string& entry : paths) {
        std::string path;
        if (!isAbsolutePath(entry)) {
            path = m_defaultRootPath;
        }
        path += entry;
        if (!path.empty() && path.back() != '/') {
            path += '/';
        }
        if (path == m_defaultRootPath) {
            bHasDefaultRoot = true;
        }
        m_searchPathList.push_back(path);
    }
    if (!bHasDefaultRoot) {
        m_searchPathList.push_back(m_defaultRootPath);
    }
    // A name cached under the old paths could now resolve elsewhere.
    purgeCachedEntries();
}

const std::vector<std::string>& CCFileUtils::getSearchPaths()
{
    return m_searchPathList;
}

bool CCFileUtils::isAbsolutePath(const std::string& strPath)
{
    return !strPath.empty() && strPath[0] == '/';
}

void CCFileUtils::setPopupNotify(bool bNotify)
{
    s_bPopupNotify = bNotify;
}

bool CCFileUtils::isPopupNotify()
{
    return s_bPopupNotify;
}

CCDictionary* CCFileUtils::createCCDictionaryWithContentsOfFile(const std::string& /*filename*/)
{
    return nullptr;
}

CCArray* CCFileUtils::createCCArrayWithContentsOfFile(const std::string& /*filename*/)
{
    return nullptr;
}

}  // namespace cc
