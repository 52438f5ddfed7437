// The team copy room page and the stage detail page it opens, as a player
// meets them from the town bar: the room card's boss head carries its sign,
// the stage page's objectives stand on their plate (and no empty plate stands
// where a stage has none), and both pass the gallery's readability checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FrameCapture.h"
#include "GalleryCheck.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/dungeons/TeamCopyroomSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShopPageTest.h"
#include "scene/SceneConfigMgr.h"
#include "vxGraphics/vxGraphics.h"

namespace {

class integration_stage_page_readability : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        if (!SceneConfigMgr::GetInstance()->getSceneConfig(1301, ESCENELEVEL_EASY)) {
            ReadSceneConfig();
        }
        m_rooms = m_pInterface->GetTeamCopyroomSelectPage();
        m_stage = m_pInterface->GetNewSceneSelectPage();
        m_stage->Close(false);
        m_main->SaveVarInt("VIT_POINT", 100);
    }
    void TearDown() override
    {
        m_stage->Close(false);
        m_rooms->Close();
        ShopPageTest::TearDown();
    }
    // The check's printed lines for the page in the slot.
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

    CTeamCopyroomSelectPage* m_rooms = nullptr;
    CNewSceneSelectPage* m_stage = nullptr;
};

TEST_F(integration_stage_page_readability, the_room_card_shows_a_signed_boss_head)
{
    m_rooms->Open(false);
    ASSERT_TRUE(m_rooms->IsVisible());
    ASSERT_EQ(m_rooms->m_mapRooms.count(1301), 1u);
    Tick(16);
    const std::string out = CheckLines(m_rooms, 115);
    EXPECT_NE(out.find("gallery 115 "), std::string::npos) << out;
    EXPECT_EQ(out.find("finding "), std::string::npos) << out;

    // The first card's head, where the page draws it: a plain square has no
    // light caption pixels on it.
    Tick(16);
    Frame();
    FrameImage image;
    ASSERT_TRUE(ReadFrame(image));
    const RECTF strip = hud::Rect(m_rooms, 2001);
    const RECTF head = hud::Rect(m_rooms, 4100);
    const float w = hud::Width(hud::Rect(m_rooms, 3000));
    const float left = strip.left + m_rooms->m_fOffset + (w - hud::Width(head)) / 2.0f;
    const float sx = static_cast<float>(image.width) / vx::graphics::GetDesignWidth();
    const float sy = static_cast<float>(image.height) / vx::graphics::GetDesignHeight();
    int light = 0, all = 0;
    for (int y = static_cast<int>(head.top * sy) + 2; y < static_cast<int>(head.bottom * sy) - 2; ++y) {
        for (int x = static_cast<int>(left * sx) + 2; x < static_cast<int>((left + hud::Width(head)) * sx) - 2; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            ++all;
            light += std::min({p[0], p[1], p[2]}) > 200 ? 1 : 0;
        }
    }
    ASSERT_GT(all, 0);
    EXPECT_GT(light * 100, all) << "the boss head carries a caption: " << light << " light of " << all;
}

TEST_F(integration_stage_page_readability, stage_pages_read_and_show_no_empty_plate)
{
    const struct {
        const char* name;
        int scene, origin;
        size_t goals;
    } cases[] = {
        {"the team copy from its room page", 1301, CNewSceneSelectPage::PAGEOPENFROM_TEAMCOPY, 2},
        {"a campaign stage without objectives", 1002, 0, 0},
        {"a campaign stage with objectives", 1001, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_stage->Open(c.scene, 0, 1, 0, c.origin);
        ASSERT_TRUE(m_stage->IsVisible());
        Tick(16);
        EXPECT_EQ(m_stage->m_vecGoals.size(), c.goals);
        EXPECT_EQ(Shown(m_stage, 4016), c.goals != 0) << "the objectives' plate stands under objectives only";
        const std::string out = CheckLines(m_stage, 181);
        EXPECT_NE(out.find("gallery 181 "), std::string::npos) << out;
        EXPECT_EQ(out.find("finding "), std::string::npos) << out;
        m_stage->Close(false);
    }
}

}  // namespace
