#pragma once
// The role skill and meridian pages as a player meets them (the items pages'
// level-30 role in town, the public script as the player's script, the view
// and UI manager under the pinned clock), with the test's own small tables
// read first from the writable folder.

#include <string>
#include <utility>
#include <vector>

#include "SceneMsgSupport.h"
#include "data/zConfigDB.h"
#include "interface/items/ItemsPageTest.h"
#include "platform/CCFileUtils.h"

class GrowthPageTest : public ItemsPageTest {
protected:
    void TearDown() override
    {
        if (m_bOwnTables) {
            cc::CCFileUtils::sharedFileUtils()->setSearchPaths(m_savedPaths);
            cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
            ReadAllData();
            Reread();
        }
        ItemsPageTest::TearDown();
    }

    // Writes the tables (path, text) and reads every table again, these first.
    void OwnTables(const std::vector<std::pair<std::string, std::string>>& tables)
    {
        for (const auto& t : tables) ASSERT_TRUE(m_writable.write(t.first, t.second));
        cc::CCFileUtils* pFiles = cc::CCFileUtils::sharedFileUtils();
        if (!m_bOwnTables) {
            m_savedPaths = pFiles->getSearchPaths();
            std::vector<std::string> paths = m_savedPaths;
            paths.insert(paths.begin(), m_writable.folder());
            pFiles->setSearchPaths(paths);
        }
        m_bOwnTables = true;
        pFiles->purgeCachedEntries();
        ReadAllData();
        Reread();
    }
    // The pages' lists built at creation, built again from the current tables.
    virtual void Reread() {}

    void Feed(const MsgBytes& m)
    {
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    // Whether a queued prompt line carries the text.
    bool Toasted(int nTextID) { return Prompted(nTextID); }

    bool m_bOwnTables = false;
    std::vector<std::string> m_savedPaths;
};
