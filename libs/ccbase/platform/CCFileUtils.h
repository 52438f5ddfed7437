#pragma once
// Finds and reads every resource file: search paths (update folder first), the
// resolution folders, name aliases and packed ".vxzpk" files.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CCDirector.h"  // TypeInfo

namespace cc {

class CCArray;
class CCDictionary;
class CCString;

// The shared output buffer of getFileData. A result equal to it belongs to the
// file layer and is valid only until the next read; any other non-null result
// belongs to the caller, who frees it with delete[].
unsigned char* GetUnCompressBytesCache();


// Resolves resource names to full paths and reads files. Main thread only: the
// path cache and the two shared 1 MiB buffers have no lock.
class CCFileUtils : public TypeInfo {
public:
    // Size of each shared buffer; files up to this size are read without allocating.
    static constexpr unsigned long kSharedBufferSize = 1024 * 1024;
    // Largest uncompressed length a packed file or zip entry may announce.
    static constexpr unsigned long kMaxUnpackedSize = 64 * 1024 * 1024;

    // Created and initialised on first use (the platform subclass).
    static CCFileUtils* sharedFileUtils();
    // Destroys the singleton; the shared buffers stay allocated.
    static void purgeFileUtils();

    long getClassTypeInfo() override;

    virtual ~CCFileUtils();

    // Forgets every name -> full path answer.
    virtual void purgeCachedEntries();
    // Grows by one whenever the answers were forgotten (search paths, resolution
    // folders or aliases changed): callers that keep full paths of their own
    // look them up again when it moved.
    unsigned int pathGeneration() const { return m_nPathGeneration; }

    // The whole file, inflated when packed. Null with size 0 when the name is
    // empty or refused, the file is missing, cannot be opened or is damaged.
    // See GetUnCompressBytesCache for who frees the result. Read modes only.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);

    // One zip entry (name compared case-sensitively) in a new buffer the caller
    // frees with delete[]; null with size 0 on any failure.
    virtual unsigned char* getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                              unsigned long* pSize);

    // Absolute names come back unchanged. A relative name is searched through the
    // search paths and resolution folders (plain name, then ".vxzpk") and the
    // answer cached; not found gives the name itself. A relative name (or alias)
    // that is absolute or holds a ".." segment is refused: the empty string.
    virtual std::string fullPathForFilename(const char* pszFileName);

    // Installs the "filenames" alias dictionary of a property list whose
    // "metadata" has "version" 1; any other file changes nothing.
    virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
    // Retains the new alias dictionary (null clears) and releases the old one.
    virtual void setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict);

    // Folder of pszRelativeFile followed by the (aliased) name; the text lives in an
    // autoreleased CCString, valid until the pool drains.
    virtual const char* fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile);

    // "/" is added to non-empty entries; an empty entry is appended when none was given.
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();

    // Relative entries get the default root in front and "/" at the end; the
    // default root is appended when no entry equals it.
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual const std::vector<std::string>& getSearchPaths();

    // Ends in "/".
    virtual std::string getWritablePath() = 0;
    virtual bool isFileExist(const std::string& strFilePath) = 0;
    // Base test: the first character is "/".
    virtual bool isAbsolutePath(const std::string& strPath);

    virtual void setPopupNotify(bool bNotify);
    virtual bool isPopupNotify();

    // New dictionary / array read from a property list, one reference owned by the
    // caller; the base class has no reader and answers null.
    virtual CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
    virtual CCArray* createCCArrayWithContentsOfFile(const std::string& filename);

protected:
    CCFileUtils();

    // (Re)allocates the shared buffers and installs the default lists.
    virtual bool init();

    virtual std::string getNewFilename(const char* pszFileName);
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    // Base: directory + file name when that file exists, else empty.
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);

    // False for names that could leave the resource roots: absolute names and
    // names with a ".." segment.
    static bool isSafeRelativeName(const std::string& name);

    CCDictionary* m_nameAliasDict;
    std::vector<std::string> m_resolutionDirList;
    std::vector<std::string> m_searchPathList;
    std::string m_defaultRootPath;
    std::map<std::string, std::string, std::less<>> m_fullPathByName;
    unsigned int m_nPathGeneration;

    static CCFileUtils* s_sharedFileUtils;
};

}  // namespace cc
