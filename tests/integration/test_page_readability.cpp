// The page gallery's readability checks over pages that no server message
// fills, so that the gallery can only open them empty: each is filled the way
// its callers fill it, drawn headless and checked as the gallery checks a page.

#include <gtest/gtest.h>

#include <string>

#include "CombatTestSupport.h"
#include "GalleryCheck.h"
#include "GameTestSupport.h"
#include "interface/activities/LiBaoOpenPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/NameBarPage.h"
#include "scene/SceneConfigMgr.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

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

// The fight top bar over a fight: the player's numbers fit their bars and read
// on the fills, the escape button shows its caption on its plate.
class integration_fight_bar_readability : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        ReadSceneConfig();
        m_scene->SetID(2001);
        m_pManager->m_eGameState = E_FIGHTLOOP;
    }
};

TEST_F(integration_fight_bar_readability, numbers_fit_and_read_and_the_escape_is_signed)
{
    // Four-digit and one-digit values, a full bar and a nearly empty one.
    const struct {
        const char* name;
        int hp, maxHp, mp, maxMp;
    } cases[] = {
        {"full four-digit bars", 1100, 1100, 200, 200},
        {"nearly empty bars", 9, 1100, 1, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stats(m_main, {{"PLAYER_HP", c.maxHp}, {"PLAYER_MP", c.maxMp}});
        m_main->SetMaxMP(c.maxMp);
        m_main->SetHP(c.hp);
        m_main->SetMP(c.mp);
        m_pInterface->ShowFightLoopPage(false);
        vx::ui::Manager::GetInstance()->EndPopup();
        CNameBarPage* bar = m_pInterface->GetNameBarPage();
        ASSERT_TRUE(bar->IsVisible());
        // The drain of a fall has run out.
        for (int i = 0; i < 12; ++i) Tick(40);
        GalleryCheck check;
        testing::internal::CaptureStdout();
        check.Start(bar, 15, m_writable.file("namebar.png"));
        for (int i = 0; i < 10 && check.IsBusy(); ++i) {
            Tick(16);
            EXPECT_TRUE(check.AfterFrame());
        }
        EXPECT_FALSE(check.IsBusy());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("gallery 15 "), std::string::npos) << out;
        EXPECT_EQ(out.find("finding "), std::string::npos) << out;
    }
}

}  // namespace
