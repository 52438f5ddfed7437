// Voice-record clean-up in the writable folder and the settings page's
// leave-team answer closing the team page.

#include "TeamSupport.h"
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

#include "GameTestSupport.h"
#include "data/VoiceRecord.h"
#include "interface/framework/Interface.h"
#include "interface/social/MyTeamPage.h"
#include "interface/framework/SystemPage.h"

namespace {

// Works on small files in the writable folder that the base fixture provides, which is where the
// manager looks for voice records.
class VoiceRecordTest : public GameTest {
protected:
    void Put(const std::string& relative)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the clean-up runs.
        std::ofstream(m_writable.file(relative)) << "spx";
    }
    bool Has(const std::string& relative) const
    {
        struct stat st;
        return ::stat(m_writable.file(relative).c_str(), &st) == 0;
    }
};

TEST_F(VoiceRecordTest, OneIdRemovesItsFileAndAnEmptyIdRemovesEverySpeexFile)
{
    ::mkdir(m_writable.file("sub").c_str(), 0700);
    for (const char* f : {"a1.spx", "b2.spx", "keep.txt", "sub/c3.spx"}) {
        Put(f);
    }
    // The id is the file name without ".spx".
    m_pManager->DeleteVoiceRecordByUuid("a1");
    EXPECT_FALSE(Has("a1.spx"));
    EXPECT_TRUE(Has("b2.spx"));
    m_pManager->DeleteVoiceRecordByUuid("missing");  // passes silently

    // Ids that would reach outside the voice folder are refused.
    for (const char* id : {"../gametest-x/b2", "sub/c3", "..", "sub\\c3"}) {
        SCOPED_TRACE(id);
        DataRead_DeleteVoiceRecordByUuid(id);
        EXPECT_TRUE(Has("sub/c3.spx"));
    }

    // An empty id means every record: b2.spx, untouched by the calls above, goes now.
    DataRead_DeleteVoiceRecordByUuid("");
    EXPECT_FALSE(Has("b2.spx"));
    EXPECT_TRUE(Has("keep.txt")) << "only Speex files";
    EXPECT_TRUE(Has("sub/c3.spx")) << "only the folder itself";
    DataRead_DeleteVoiceRecordByUuid(nullptr);  // the same as empty; nothing left to remove
}

TEST_F(VoiceRecordTest, LeavingTheTeamFromTheSettingsPageClosesTheTeamPage)
{
    ASSERT_NE(nullptr, m_pInterface);
    CMyTeamPage* pTeam = m_pInterface->GetMyTeamPage();
    ASSERT_NE(nullptr, pTeam);
    TeamMainPlayer main;
    pTeam->ShowWindow(true);
    // Puts the role in a team first, so that the check after the answer can tell a closed page
    // from a membership that was dropped.
    HoldTeam(pTeam, true);
    OnYesLeaveTeamAndSystemPage(nullptr);
    EXPECT_FALSE(pTeam->IsVisible());
    EXPECT_EQ(1, pTeam->IsMeInTeam(0)) << "the team itself waits for the server";
    // The page belongs to the interface, so the membership set up above is taken back by hand.
    HoldTeam(pTeam, false);
}

}  // namespace
