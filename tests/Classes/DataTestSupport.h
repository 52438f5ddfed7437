#pragma once
// Fixture of the data-table tests: a private resource root, an empty table
// registry and the default cell-block size before and after each test.

#include <string>

#include "ResourceRootTest.h"
#include "data/zConfigDB.h"

class DataFolderTest : public ResourceRootTest {
protected:
    explicit DataFolderTest(const char* prefix = "datatest") : ResourceRootTest(prefix) {}

    void SetUp() override
    {
        ResourceRootTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        ResourceRootTest::TearDown();
    }

    static void Reset()
    {
        zConfigDB::GetInstance()->Destroy();
        g_maxdbtableBufferSize = kDefaultDbBufferSize;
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
};
