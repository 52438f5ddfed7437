#pragma once
// Sample tables replaced for one test: the given CSV texts are written to a
// private folder searched before the sample content and every table is read
// again (the table getters answer the tables of the last full read); the
// destructor drops the folder from the search and reads the sample set again.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "data/zConfigDB.h"
#include "platform/CCFileUtils.h"

class SampleTablesOverride {
public:
    // Pairs of file name below data/ and its text.
    explicit SampleTablesOverride(const std::vector<std::pair<std::string, std::string>>& files) : m_dir("tables")
    {
        for (const auto& f : files) {
            EXPECT_TRUE(m_dir.write("data/" + f.first, f.second)) << f.first;
        }
        cc::CCFileUtils* pFiles = cc::CCFileUtils::sharedFileUtils();
        m_saved = pFiles->getSearchPaths();
        std::vector<std::string> paths{m_dir.folder()};
        paths.insert(paths.end(), m_saved.begin(), m_saved.end());
        pFiles->setSearchPaths(paths);
        ReadAllData();
    }
    ~SampleTablesOverride()
    {
        cc::CCFileUtils::sharedFileUtils()->setSearchPaths(m_saved);
        ReadAllData();
    }
    SampleTablesOverride(const SampleTablesOverride&) = delete;
    SampleTablesOverride& operator=(const SampleTablesOverride&) = delete;

private:
    TempDir m_dir;
    std::vector<std::string> m_saved;
};
