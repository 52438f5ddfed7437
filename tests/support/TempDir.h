#pragma once
// A private temporary folder for one test: created under /tmp with a unique
// name, removed with everything in it when the object goes out of scope.

#include <string>

class TempDir {
public:
    // prefix: readable part of the folder name ("/tmp/<prefix>-XXXXXX").
    explicit TempDir(const char* prefix = "veiltest");
    ~TempDir();

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, without a trailing "/". Empty when creation failed.
    const std::string& path() const { return m_path; }
    // The folder with a trailing "/", for APIs that take folder prefixes.
    std::string folder() const { return m_path + "/"; }
    // Full path of a file or folder below the temporary folder.
    std::string file(const std::string& relative) const { return m_path + "/" + relative; }

    // Writes bytes to a file below the folder, creating missing parent folders.
    // Returns false when the file could not be written.
    bool write(const std::string& relative, const std::string& bytes) const;
    // Reads a whole file below the folder; empty when it cannot be read.
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;

private:
    std::string m_path;
};
