/*
 * Points the shared file utils at one folder, purging cached entries on each switch, and undoes it
 * after the test.
 */
#include "ResourceRootTest.h"

#include "platform/CCFileUtils.h"

void ResourceRootTest::SetUp()
{
    ASSERT_FALSE(m_dir.path().empty());
    UseRoot(m_dir.folder());
}

void ResourceRootTest::TearDown()
{
    cc::CCFileUtils* fu = cc::CCFileUtils::sharedFileUtils();
    if (m_rootSet)
        fu->setSearchPaths(m_savedPaths);
    fu->purgeCachedEntries();
    vx::console::EnableConsole(false);
}

void ResourceRootTest::UseRoot(const std::string& root)
{
    cc::CCFileUtils* fu = cc::CCFileUtils::sharedFileUtils();
    // Saved on the first call alone, so a second root cannot replace the original paths.
    if (!m_rootSet)
        m_savedPaths = fu->getSearchPaths();
    m_rootSet = true;
    fu->setSearchPaths({root});
    fu->purgeCachedEntries();
}
