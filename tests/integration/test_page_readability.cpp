// The page gallery's readability checks over pages that no server message
// fills, so that the gallery can only open them empty: each is filled the way
// its callers fill it, drawn headless and checked as the gallery checks a page.

#include <gtest/gtest.h>

#include <string>

#include "GalleryCheck.h"
#include "GameTestSupport.h"
#include "interface/activities/LiBaoOpenPage.h"
#include "interface/framework/Interface.h"

namespace {

class integration_page_readability : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LoadSampleDataOnce();
        m_pManager->initAllGoodsSimpInfo();  // as loading the world builds it: the goods icons
    }

    // The check's printed lines for the page in the slot, over its two frames.
    std::string CheckLines(vx::ui::Dialog* pPage, int nSlot)
    {
        GalleryCheck check;
        testing::internal::CaptureStdout();
        check.Start(pPage, nSlot, m_writable.file("page.png"));
        for (int i = 0; i < 10 && check.IsBusy(); ++i) {
            Tick(16);
            EXPECT_TRUE(check.AfterFrame());
        }
        EXPECT_FALSE(check.IsBusy());
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(integration_page_readability, gift_bag_opening_page_with_its_goods)
{
    CLiBaoOpenPage* page = m_pInterface->GetLiBaoOpenPage();
    // Seven goods (a row of five and a centred two), every quality, one special,
    // counts of one and two digits.
    const struct {
        const char* name;
        int nameId, quality, count;
        bool special;
    } goods[] = {
        {"sword_01", 40101, 0, 1, true},   {"potion_hp", 40103, 1, 5, false}, {"sword_01", 40101, 2, 12, false},
        {"potion_hp", 40103, 3, 3, false}, {"sword_01", 40101, 4, 1, false},  {"potion_hp", 40103, 5, 99, false},
        {"sword_01", 40101, 1, 2, false},
    };
    for (const auto& g : goods) page->AddGoods(g.name, g.nameId, g.quality, g.count, g.special);
    page->BeginPopup();
    // All have appeared (100 ms apart) and rested with their names shown.
    for (int i = 0; i < 8; ++i) Tick(101);
    Tick(2500);
    ASSERT_TRUE(page->IsVisible());
    const std::string out = CheckLines(page, 140);
    EXPECT_NE(out.find("gallery 140 "), std::string::npos) << out;
    EXPECT_EQ(out.find("finding "), std::string::npos) << out;
    page->Close();
}

}  // namespace
