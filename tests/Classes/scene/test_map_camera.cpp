// Map layers, instances and collision; the orbit camera's eye, shakes and
// free-camera drags.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FileFolders.h"
#include "GameTestSupport.h"
#include "ResourceRootTest.h"
#include "scene/Map.h"
#include "scene/PathAStar.h"
#include "scene/Scene.h"
#include "scene/maincamera.h"
#include "touch_dispatcher/CCTouch.h"
#include "VeilPaths.h"

namespace {

class MapTest : public ResourceRootTest {
protected:
    MapTest() : ResourceRootTest("maptest") {}
    void SetUp() override
    {
        ResourceRootTest::SetUp();
        // The block grid is shared state outside the map objects, so each test starts with it
        // empty and leaves it empty.
        PathAStar::Init();
        PathAStar::Clear();
    }
    void TearDown() override
    {
        PathAStar::Clear();
        ResourceRootTest::TearDown();
    }
};

TEST_F(MapTest, LayersAreSortedFarthestFirst)
{
    CMap map;
    ASSERT_TRUE(map.LoadMapFromText("<m><Layers>"
                                    "<Layer speed='1' z='5'><model modelID='3'/></Layer>"
                                    "<Layer speed='2' z='10'><model modelID='3' xoffset='1.5' yoffset='-2'/>"
                                    "<other modelID='4'/></Layer>"
                                    "<Layer speed='1' z='1'/>"
                                    "</Layers></m>"));
    // The text gives z 5, 10 and 1; the list must come out as 10, 5 and 1.
    std::vector<float> zs;
    for (const tagLayerInfo* layer : map.GetLayers()) zs.push_back(layer->fZ);
    EXPECT_EQ((std::vector<float>{10.0f, 5.0f, 1.0f}), zs);
    // This is the second layer of the text, moved to the front by its z of 10.
    const tagLayerInfo* far = map.GetLayers().front();
    ASSERT_EQ(2u, far->listModel.size()) << "children after the first model are read whatever their names";
    EXPECT_EQ(3u, far->listModel.front()->nModelID);
    EXPECT_FLOAT_EQ(1.5f, far->listModel.front()->fXOffset);
    EXPECT_FLOAT_EQ(-2.0f, far->listModel.front()->fYOffset);
    EXPECT_EQ(4u, far->listModel.back()->nModelID);
    EXPECT_TRUE(map.GetInstances().empty()) << "a missing modelinstances element leaves only that part empty";
}

TEST_F(MapTest, ParallaxOffsets)
{
    const float aspect = 1.5f;
    EXPECT_EQ(0.0f, CMap::LayerOffset(1.0f, 7.0f, aspect)) << "speed 1 stays fixed in the world";
    // A speed this close to 1 is treated as 1, giving exactly 0 and not a tiny drift.
    EXPECT_EQ(0.0f, CMap::LayerOffset(1.0001f, 7.0f, aspect));
    const float a = CMap::LayerOffset(2.0f, 4.0f, aspect);
    const float b = CMap::LayerOffset(2.0f, 6.0f, aspect);
    // The camera moves from 4 to 6 and the offset grows by 1.
    EXPECT_FLOAT_EQ(1.0f, b - a) << "speed 2 moves by half the camera's movement";
    // In numbers: 4 / 2 is 2, the shift is 1.5 * -3.5 / 2 = -2.625, and the sum is -0.625.
    EXPECT_FLOAT_EQ(4.0f / 2.0f + aspect * -3.5f / 2.0f, a) << "plus a constant shift";

    CMap map;
    // The console output is captured, because the replaced speed must also be reported there.
    const std::string out = Console([&] {
        map.LoadMapFromText("<m><Layers><Layer speed='0' z='3'><model modelID='3'/></Layer></Layers></m>");
    });
    ASSERT_EQ(1u, map.GetLayers().size());
    EXPECT_FLOAT_EQ(1.0f, map.GetLayers().front()->fSpeed) << "a speed of 0 is drawn as 1";
    EXPECT_NE(std::string::npos, out.find("speed 0")) << out;
}

TEST_F(MapTest, CollisionNeedsAComputedRectangleAndCountsTouchingEdges)
{
    CMap map;
    ASSERT_TRUE(map.LoadMapFromText("<m><modelinstances>"
                                    "<modelinstance modelID='4' collision='0' xpos='1' ypos='-2'/>"
                                    "<modelinstance modelID='4' collision='1' xpos='9' ypos='-2' zpos='0.5'/>"
                                    "</modelinstances></m>"));
    ASSERT_EQ(2u, map.GetInstances().size());
    CModelInstance* plain = map.GetInstances().front();
    CModelInstance* rock = map.GetInstances().back();
    EXPECT_FLOAT_EQ(0.5f, rock->m_fPosZ);

    // Starts as a made-up address that is not null and is not followed, so the check below proves
    // that a miss writes null into it.
    CModelInstance* hit = reinterpret_cast<CModelInstance*>(1);
    // The fields run from low x to high x, then from low y to high y. This one surrounds (0, 0),
    // where an instance with an unset, zeroed rectangle would seem to lie.
    const RECTF origin{-0.1f, 0.1f, -0.1f, 0.1f};
    EXPECT_EQ(0, map.CheckCollision(origin, hit)) << "a never drawn instance blocks nothing, not even (0, 0)";
    EXPECT_EQ(nullptr, hit);

    // Nothing is drawn in this test, so the rectangle is filled in by hand. The flag has to be set
    // with it, or the instance would still be skipped.
    rock->m_rect = RECTF{8.4f, 9.6f, -2.5f, -1.5f};
    rock->m_bRectSet = true;
    // The plain instance gets the same rectangle and comes first in the list, so a hit that
    // returns the rock shows that the one with collision 0 was passed over.
    plain->m_rect = rock->m_rect;
    plain->m_bRectSet = true;
    struct Case {
        const char* name;
        RECTF r;
        int result;
    } cases[] = {
        {"touching the right edge", {9.6f, 10.0f, -2.0f, -1.9f}, 1},
        {"touching the left edge", {8.0f, 8.4f, -2.0f, -1.9f}, 1},
        {"touching the bottom edge", {9.0f, 9.1f, -1.5f, -1.0f}, 1},
        {"just right of it", {9.61f, 10.0f, -2.0f, -1.9f}, 0},
        {"just above it", {9.0f, 9.1f, -3.0f, -2.51f}, 0},
        {"inside", {9.0f, 9.1f, -2.0f, -1.9f}, 1},
    };
    // The pointer carries over from case to case, so a miss that follows a hit also checks that
    // the old hit is cleared. In the case names, the smaller y counts as above.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, map.CheckCollision(c.r, hit));
        EXPECT_EQ(c.result ? rock : nullptr, hit) << "only colliding instances count";
    }
}

TEST_F(MapTest, LoadingReadsTheGridBesideTheMapAndAnUnreadableMapKeepsTheGrid)
{
    Put("map/a.xml", "<m><modelinstances><modelinstance modelID='4' collision='1'/></modelinstances></m>");
    std::string grid(PathAStar::kBlockFileSize, '\0');
    // Byte 40 * 64 + 32 = 2,592 is the cell that holds (5.0, 0.0). The value 9 shows that a cell
    // need not be 1 to block.
    grid[40 * 64 + 32] = 9;
    // The grid is looked up under the map's own path with .block added.
    Put("map/a.xml.block", grid);
    CMap map;
    ASSERT_TRUE(map.LoadMap("map/a.xml"));
    EXPECT_EQ(1u, map.GetInstances().size());
    EXPECT_TRUE(PathAStar::IsBlock(5.0f, 0.0f));

    // A second map object, but the grid is shared: if the failed load touched it, the cell set by
    // the first map would be lost.
    CMap missing;
    const std::string out = Console([&] { EXPECT_FALSE(missing.LoadMap("map/none.xml")); });
    EXPECT_NE(std::string::npos, out.find("map/none.xml")) << out;
    EXPECT_TRUE(PathAStar::IsBlock(5.0f, 0.0f)) << "the grid keeps its cells";
    EXPECT_TRUE(missing.GetLayers().empty());

    CMap outside;
    // A path that climbs out of the resource root is refused, although a map of that name exists
    // inside it.
    EXPECT_FALSE(outside.LoadMap("../map/a.xml"));
}

TEST_F(MapTest, TheSampleTown)
{
    // Switches from the temporary test folder to the assets in the source tree, so changes to the
    // sample town can break the values below.
    UseRoot(VEIL_SOURCE_DIR + "/assets/");
    CMap map;
    ASSERT_TRUE(map.LoadMap("map/town.xml"));
    ASSERT_EQ(2u, map.GetLayers().size());
    EXPECT_FLOAT_EQ(10.0f, map.GetLayers().front()->fZ);
    EXPECT_FLOAT_EQ(2.0f, map.GetLayers().front()->fSpeed);
    EXPECT_FLOAT_EQ(1.0f, map.GetLayers().back()->fSpeed);
    ASSERT_EQ(1u, map.GetInstances().size());
    EXPECT_NE(0, map.GetInstances().front()->m_nCollision);
    // These points tie the grid file to the drawn town: the wall, the road and the blocked ground
    // around it.
    EXPECT_TRUE(PathAStar::IsBlock(12.1f, 0.0f)) << "the arm of the L-shaped wall";
    EXPECT_TRUE(PathAStar::IsBlock(14.0f, -1.9f)) << "its foot";
    EXPECT_FALSE(PathAStar::IsBlock(14.0f, -1.5f)) << "the road above the foot";
    // The road: x 0 to 40, y -2.75 to -1.125.
    EXPECT_FALSE(PathAStar::IsBlock(2.0f, -2.0f)) << "the spawn";
    EXPECT_FALSE(PathAStar::IsBlock(39.9f, -2.7f));
    EXPECT_TRUE(PathAStar::IsBlock(14.0f, -1.0f)) << "above the road";
    EXPECT_TRUE(PathAStar::IsBlock(14.0f, -2.8f)) << "below it";
    EXPECT_TRUE(PathAStar::IsBlock(40.1f, -2.0f)) << "past its end";
}

// ---- Camera ----

TEST(MainCamera, TheDefaultEyeSitsBehindTheLookAt)
{
    CMainCamera camera(54.43f, 1.5f, 1.0f, 300.0f);
    // The new view point reaches the eye and the look-at point with the next Update.
    camera.SetCurViewPos(kmVec3{5.0f, 1.0f, 0.0f});
    camera.Update();
    EXPECT_NEAR(5.0f, camera.m_vPosition.x, 1e-3f);
    EXPECT_NEAR(1.0f, camera.m_vPosition.y, 1e-3f);
    // The eye keeps the x and y of the view point and stands 40 units, the default distance,
    // towards negative z.
    EXPECT_NEAR(-40.0f, camera.m_vPosition.z, 1e-3f);
    EXPECT_FLOAT_EQ(5.0f, camera.m_vLookAt.x);

    camera.m_fElevation = 90.0f;
    camera.Update();
    // The whole distance now goes into height: 1 + 40 = 41.
    EXPECT_NEAR(41.0f, camera.m_vPosition.y, 1e-3f) << "elevation 90 looks straight down";
}

class CameraTest : public GameTest {
protected:
    void TearDown() override
    {
        // The flag is global, so a test that leaves free-camera mode on would change the cameras
        // of later tests.
        g_bFreeCamera = false;
        GameTest::TearDown();
    }
    CScene* MakeScene(float minX, float maxX)
    {
        CScene* scene = CScene::CreateScene(1000);
        scene->SetMinPosX(minX);
        scene->SetMaxPosX(maxX);
        m_pManager->SetCurrentScene(scene);
        // A state whose frames leave the current scene alone and do not run it.
        m_pManager->m_eGameState = E_SELECTROLE;
        return scene;
    }
};

// A fight scene is framed lower than the town, so that its lane stands above
// the fight controls; shakes keep to a unit round that framing.
TEST_F(CameraTest, FightScenesAreFramedBelowTheViewPoint)
{
    struct Case {
        int fightMap;
        float lookY;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{1, -1.2f}}) {
        SCOPED_TRACE(c.fightMap);
        CScene* scene = MakeScene(-4.0f, 24.0f);
        // The camera takes the framing from the current scene, so the kind of scene is set before
        // the first Update.
        scene->isfightmap = c.fightMap;
        CMainCamera camera(54.43f, 1.5f, 1.0f, 300.0f);
        camera.SetCurViewPos(kmVec3{6.0f, 0.0f, 0.0f});
        camera.Update();
        EXPECT_FLOAT_EQ(c.lookY, camera.m_vLookAt.y);
        EXPECT_NEAR(c.lookY, camera.m_vPosition.y, 1e-4f) << "the eye moves with it";
        camera.SetCurViewPos(kmVec3{6.0f, 3.0f, 0.0f});
        // A strength of 0 adds no movement, so what remains is the limit of a shake. The view
        // point at y 3 is held to one unit above the framing: 1.0 in town, -0.2 in a fight.
        camera.ShockCamera(0.0f, 500, true, true);
        camera.Update();
        EXPECT_FLOAT_EQ(c.lookY + 1.0f, camera.m_vLookAt.y);
    }
}

TEST_F(CameraTest, TheLookAtIsClampedOnlyWhileShaking)
{
    MakeScene(0.0f, 20.0f);
    // The margin kept from both ends of the scene during a shake. With an aspect of 1.5 it would
    // be 4.5, which limits x to 4.5 up to 15.5 in this scene of 0 to 20.
    const float k = 3.0f * GetViewAspect();
    CMainCamera camera(54.43f, 1.5f, 1.0f, 300.0f);
    camera.SetCurViewPos(kmVec3{0.5f, 3.0f, 0.0f});
    camera.Update();
    EXPECT_FLOAT_EQ(0.5f, camera.m_vLookAt.x) << "no clamp outside a shake";
    EXPECT_FLOAT_EQ(3.0f, camera.m_vLookAt.y);

    // Strength 0 again, so the look-at point lands exactly on the limits.
    camera.ShockCamera(0.0f, 500, true, true);
    camera.Update();
    EXPECT_FLOAT_EQ(k, camera.m_vLookAt.x);
    EXPECT_FLOAT_EQ(1.0f, camera.m_vLookAt.y);
    // The clock has not moved, so the same shake is still running and now meets the right and
    // lower limits.
    camera.SetCurViewPos(kmVec3{19.5f, -3.0f, 0.0f});
    camera.Update();
    EXPECT_FLOAT_EQ(20.0f - k, camera.m_vLookAt.x);
    EXPECT_FLOAT_EQ(-1.0f, camera.m_vLookAt.y);
}

TEST_F(CameraTest, AShakeEndsOnTheFirstUpdateAfterItsLength)
{
    MakeScene(0.0f, 20.0f);
    CMainCamera camera(54.43f, 1.5f, 1.0f, 300.0f);
    camera.SetCurViewPos(kmVec3{10.0f, 0.0f, 0.0f});
    // Strength 0.5 for 500 ms, on the x axis alone.
    camera.ShockCamera(0.5f, 500, true, false);
    Tick(500);
    camera.Update();
    // The end needs more than 500 ms to have passed, so one further millisecond stops it.
    EXPECT_TRUE(camera.m_bShake) << "not at exactly 500 ms";
    EXPECT_FLOAT_EQ(0.0f, camera.m_vLookAt.y) << "only x shakes";
    // The exact shift is left open; the test holds it to the given strength on either side of 10.
    EXPECT_LE(std::fabs(camera.m_vLookAt.x - 10.0f), 0.5f);
    Tick(1);
    camera.Update();
    EXPECT_FALSE(camera.m_bShake);

    // The previous shake has ended, so a flag that is still false afterwards means the new request
    // was dropped. The global is put back before the last request, which must then work.
    g_renderForPage = true;
    camera.ShockCamera(1.0f, 500, true, true);
    EXPECT_FALSE(camera.m_bShake) << "ignored while a page draws its own scene";
    g_renderForPage = false;
    camera.ShockCamera(1.0f, 500, true, true);
    EXPECT_TRUE(camera.m_bShake);
}

TEST_F(CameraTest, AFreeCameraDragTurnsTheOrbit)
{
    m_pManager->SetGameState(E_MAINLOOP);
    CMainCamera camera(54.43f, 1.5f, 1.0f, 300.0f);
    cc::CCTouch touch;
    touch.setTouchInfo(0, 100.0f, 100.0f);
    // The second call makes the first point the previous one, so the touch describes a drag of 3
    // in x and -10 in y.
    touch.setTouchInfo(0, 103.0f, 90.0f);
    camera.TouchMoved(&touch, nullptr);
    EXPECT_FLOAT_EQ(180.0f, camera.m_fElevation) << "only in free-camera mode";

    camera.FreeCamera(true);
    EXPECT_TRUE(g_bFreeCamera);
    camera.TouchMoved(&touch, nullptr);
    // The elevation stops just short of 90, the angle that looks straight down.
    EXPECT_FLOAT_EQ(89.9f, camera.m_fElevation);
    EXPECT_GT(camera.m_fAzimuth, 0.0f) << "a drag to the right turns the azimuth up";

    // Moved off its default, so the checks below can see that leaving the mode restores the zoom.
    camera.m_fCurZoom = 2.0f;
    // Leaving free-camera mode throws away the dragged orbit and returns to elevation 180, azimuth
    // 0, distance 40 and zoom 1.
    camera.FreeCamera(false);
    EXPECT_FLOAT_EQ(180.0f, camera.m_fElevation);
    EXPECT_FLOAT_EQ(0.0f, camera.m_fAzimuth);
    EXPECT_FLOAT_EQ(40.0f, camera.m_fDistance);
    EXPECT_FLOAT_EQ(1.0f, camera.m_fCurZoom);
}

}  // namespace
