#pragma once
// Fixture of the data-table tests: the file layer's resource folder is a
// private temporary folder (or the committed sample content), the table
// registry is empty and the cell-block size is the default before and after
// each test.

#include <gtest/gtest.h>

#include <string>

#include "ConsoleCapture.h"
#include "FileFolders.h"
#include "TempDir.h"
#include "data/zConfigDB.h"
#include "VeilPaths.h"
#include "vxConsole.h"

class DataFolderTest : public ::testing::Test {
protected:
    explicit DataFolderTest(const char* prefix = "datatest") : m_dir(prefix) {}

    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        UseRoot(m_dir.folder());
        Reset();
    }
    void TearDown() override
    {
        Reset();
        ResetFileFolders();
        vx::console::EnableConsole(false);
    }

    static void Reset()
    {
        zConfigDB::GetInstance()->Destroy();
        g_maxdbtableBufferSize = kDefaultDbBufferSize;
    }

    // Makes root (ending in "/") the resource folder; the writable folder stays private.
    void UseRoot(const std::string& root) { UseFileFolders(root, m_dir.file("writable/")); }

    void Put(const std::string& rel, const std::string& bytes) { ASSERT_TRUE(m_dir.write(rel, bytes)); }

    // Runs f with the engine console on and returns what it printed.
    template <class F>
    std::string Console(F f)
    {
        return CaptureConsole(f);
    }

    // Writes the text as data/<name>.csv and loads it as table name.
    zConfigTable* LoadCsv(const std::string& name, const std::string& text)
    {
        Put("data/" + name + ".csv", text);
        zConfigDB* db = zConfigDB::GetInstance();
        if (!db->loadtable(name.c_str(), ("data/" + name + ".csv").c_str())) {
            return nullptr;
        }
        return db->gettable(name.c_str());
    }

    // The folder of the committed sample content.
    static std::string SampleAssets() { return std::string(VEIL_SOURCE_DIR) + "/assets/"; }

    TempDir m_dir;
};
