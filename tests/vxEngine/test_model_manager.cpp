// Model manager: models read by id from the model list in a temporary resource
// folder through the real file layer, the fallback to model 0, the idle purge
// on the game clock (a manual clock driving director frames), list reloading,
// the bounding-box cache and the limits of the per-frame triangle-group pool.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CCDirector.h"
#include "ModelWriter.h"
#include "ResourceRootTest.h"
#include "platform/CCClock.h"
#include "platform/CCFileUtils.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

namespace {

using vx::model::Manager;
using vx::model::Model;
using vx::model::tagTriangleGroup;

// A model of one triangle; boxes as given.
modelgen::ModelDesc TriangleModel(const std::vector<modelgen::BoxDesc>& boxes) {
    modelgen::ModelDesc d;
    modelgen::MaterialDesc m;
    m.name = "m";
    m.texture = "none";
    d.materials = {m};
    d.meshes = {"tri"};
    modelgen::ElementDesc e;
    e.mesh = "tri";
    e.material = "m";
    d.groups.push_back({"g", {{"s", {{"l", {e}}}}}});
    d.boxes = boxes;
    return d;
}

modelgen::MeshDesc TriangleMesh() {
    modelgen::MeshDesc m;
    m.name = "tri";
    m.vertices.resize(3);
    m.vertices[1].pos[0] = 1.0f;
    m.vertices[2].pos[1] = 1.0f;
    m.corners.resize(3);
    m.faces.push_back({{0, 1, 2}, {0, 1, 2}});
    return m;
}

// A resource root with a model list; the manager created on it and destroyed
// after each test.
class ModelManagerTest : public ResourceRootTest {
protected:
    ModelManagerTest() : ResourceRootTest("modelmanager") {}

    void TearDown() override {
        // The manager is a singleton, so without this the models, list entries and stored boxes of
        // one test would reach the next.
        Manager::GetInstance()->Destroy();
        ResourceRootTest::TearDown();
    }

    // Written files are looked up afresh.
    template <class Bytes>
    void Put(const std::string& rel, const Bytes& bytes) {
        // Hides the base's Put. The file layer remembers earlier lookups, so a file added or
        // replaced during a test could be missed until the cached entries are dropped.
        ResourceRootTest::Put(rel, bytes);
        cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    // A readable model at "model/<path>" with the given boxes.
    void PutModel(const std::string& path, const std::vector<modelgen::BoxDesc>& boxes = {}) {
        // The "tri" in the mesh's file name must match the mesh name in TriangleModel.
        Put("model/" + path, modelgen::WriteModel(TriangleModel(boxes)));
        Put("model/" + path + ".tri.mesh", modelgen::WriteMesh(TriangleMesh()));
    }
    // <modellist> with one <model> per (id text, path).
    void PutList(const std::vector<std::pair<std::string, std::string>>& entries) {
        // Ids are passed as text so that a test can choose the notation, such as "0x10".
        std::string xml = "<?xml version=\"1.0\"?>\n<modellist>\n";
        for (const auto& e : entries)
            xml += "  <model id=\"" + e.first + "\" path=\"" + e.second + "\" name=\"n" + e.first + "\"/>\n";
        xml += "</modellist>\n";
        Put("model/modellist.xml", xml);
    }
};

TEST_F(ModelManagerTest, ModelsLoadByIdAndMissingIdsFallBackToModelZero) {
    PutModel("t/zero");
    PutModel("t/five");
    PutList({{"0", "t/zero"}, {"5", "t/five"}, {"0x10", "t/five"}, {"7", "t/missing"}, {"8000", ""},
             {"9001", "t/five"}});
    Manager* manager = Manager::GetInstance();
    // Create reads the list, so PutList has to come before it; a later list takes effect through
    // ReloadModelList.
    ASSERT_EQ(1, manager->Create());

    struct Case {
        uint32_t id;
        int loadedAs;  // id of the model returned, −1 for null
        bool notFound;
    };
    // Ids below 9000 that cannot be loaded give model 0 and a message. At 9000 and 9001 the result
    // is null without a message, although the list names 9001 with a readable path.
    const Case cases[] = {
        {5, 5, false},
        {16, 16, false},  // hexadecimal id in the list
        {7, 0, true},     // listed, file missing
        {8999, 0, true},  // not listed
        {8000, 0, true},  // listed without a path
        {9000, -1, false},
        {9001, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Model* model = nullptr;
        const std::string log = Console([&] { model = manager->GetModel(c.id); });
        if (c.loadedAs < 0) {
            EXPECT_EQ(nullptr, model);
        } else {
            ASSERT_NE(nullptr, model);
            EXPECT_EQ(c.loadedAs, model->m_nID);
            EXPECT_EQ(Model::STATE_LOADED, model->m_nLoadState);
            EXPECT_EQ(model, manager->GetModel(c.id)) << "one shared model per id";
        }
        const std::string message = "Model[" + std::to_string(c.id) + "] not Found";
        EXPECT_EQ(c.notFound, log.find(message) != std::string::npos) << log;
    }
    // The fallback adds no entry under the id asked for: 7, 8000 and 8999 are absent, and 0 is
    // there because it was loaded in their place.
    EXPECT_EQ("0|5|16", manager->GetModelListInCache());
    EXPECT_EQ("model/t/five", manager->GetModel(5)->m_strFilePath);

    manager->DelModel(16);
    manager->DelModel(9000);
    EXPECT_EQ("0|5", manager->GetModelListInCache());
}

TEST_F(ModelManagerTest, WithoutModelZeroAMissingIdGivesNull) {
    PutModel("t/five");
    PutList({{"5", "t/five"}});
    Manager* manager = Manager::GetInstance();
    manager->Create();
    // Starts as something other than null, so the check shows that GetModel really returned null.
    // The pointer is not dereferenced.
    Model* model = reinterpret_cast<Model*>(1);
    const std::string log = Console([&] { model = manager->GetModel(3); });
    EXPECT_EQ(nullptr, model);
    EXPECT_NE(std::string::npos, log.find("Model[3] not Found"));
    EXPECT_NE(std::string::npos, log.find("Model[0] not Found"));
    EXPECT_EQ("", manager->GetModelListInCache());

    // Drawn every frame, a missing model is named once per id.
    const std::string again = Console([&] {
        for (int frame = 0; frame < 3; ++frame) manager->GetModel(3);
        manager->GetModel(4);
    });
    EXPECT_EQ(std::string::npos, again.find("Model[3] not Found")) << again;
    EXPECT_EQ(std::string::npos, again.find("Model[0] not Found")) << again;
    // Id 4 is new and gets its message, while model 0, the fallback for it too, stays quiet.
    EXPECT_NE(std::string::npos, again.find("Model[4] not Found")) << again;
}

// A model goes when its idle time exceeds 60,000 ms. Counting from the load, the first purge runs
// at 60,000 and removes nothing; the second at 60,001 removes 3, 10 and 15. Model 4, used at
// 30,000, has then been idle for 30,001 ms and goes in the third purge, at 90,001.
TEST_F(ModelManagerTest, IdleModelsArePurgedOnceThePurgeTimeHasPassed) {
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    cc::CCDirector* director = cc::CCDirector::sharedDirector();
    // At ratio 1 game time runs as fast as the clock, which advance checks at every step.
    director->setTimeRatio(1.0f);
    director->mainLoop();  // the first frame after the clock change adds nothing
    auto advance = [&](uint32_t ms) {
        const uint32_t before = vx::time::GetCurTime();
        clock.AdvanceMillis(ms);
        director->mainLoop();
        ASSERT_EQ(ms, vx::time::GetCurTime() - before);
    };

    PutModel("t/m");
    std::vector<std::pair<std::string, std::string>> list;
    // Ids 10 and 15 border the exempt range on either side. The eight ids share one file but are
    // separate models with their own time stamps.
    for (const char* id : {"3", "4", "10", "11", "12", "13", "14", "15"}) list.push_back({id, "t/m"});
    PutList(list);
    Manager* manager = Manager::GetInstance();
    manager->Create();
    for (uint32_t id : {3u, 4u, 10u, 11u, 12u, 13u, 14u, 15u}) ASSERT_NE(nullptr, manager->GetModel(id));

    advance(30000);
    manager->GetModel(4);  // a use restamps the model
    advance(30000);
    // 60,000 ms idle: not yet more than the purge time.
    std::string log = Console([&] { manager->DeleteNotUseModel(); });
    EXPECT_EQ("3|4|10|11|12|13|14|15", manager->GetModelListInCache());
    // The total of 4 leaves out the exempt ids and counts 3, 4, 10 and 15.
    EXPECT_NE(std::string::npos, log.find("共计4个,本次清除0个")) << log;

    advance(1);
    log = Console([&] { manager->DeleteNotUseModel(); });
    EXPECT_EQ("4|11|12|13|14", manager->GetModelListInCache()) << "ids 11-14 are never purged";
    for (const char* line : {"Destroy Model[3]", "Destroy Model[10]", "Destroy Model[15]"})
        EXPECT_NE(std::string::npos, log.find(line)) << log;
    // The total is taken before the removal, so it is still 4 with 3 models gone.
    EXPECT_NE(std::string::npos, log.find("共计4个,本次清除3个")) << log;

    advance(30000);
    manager->DeleteNotUseModel();
    EXPECT_EQ("11|12|13|14", manager->GetModelListInCache());
    ASSERT_NE(nullptr, manager->GetModel(3)) << "a purged model is read again on its next use";
}

TEST_F(ModelManagerTest, ReloadingTheListReadsEveryModelAgain) {
    PutModel("t/a");
    PutModel("t/b");
    PutList({{"5", "t/a"}});
    Manager* manager = Manager::GetInstance();
    manager->Create();
    ASSERT_NE(nullptr, manager->GetModel(5));
    EXPECT_EQ("model/t/a", manager->GetModel(5)->m_strFilePath);

    PutList({{"5", "t/b"}, {"6", "t/a"}});
    manager->ReloadModelList();
    // GetLoadedModel looks without loading; GetModel would read the model back in and hide the
    // unload.
    EXPECT_EQ(nullptr, manager->GetLoadedModel(5)) << "reloading unloads every model";
    ASSERT_NE(nullptr, manager->GetModel(5));
    EXPECT_EQ("model/t/b", manager->GetModel(5)->m_strFilePath);

    // A list that cannot be read leaves the entries as they were.
    Put("model/modellist.xml", "<modellist><model id=\"5\" path=\"t/a\"");
    // The broken text names t/a for id 5, so finding t/b below shows that no part of it was taken
    // over.
    manager->ReloadModelList();
    ASSERT_NE(nullptr, manager->GetModel(6));
    EXPECT_EQ("model/t/b", manager->GetModel(5)->m_strFilePath);
}

TEST_F(ModelManagerTest, BoundingBoxesAreCopiedOnceAndKept) {
    const modelgen::BoxDesc small = {{0, 0, 0}, {1, 1, 1}};
    // Reading sorts the corners per axis: x and z swap, y stays, giving (-2, -3, -4) to (2, 3, 4).
    // The small box has a minimum x of 0, so -2 tells which box was picked.
    const modelgen::BoxDesc large = {{2, -3, 4}, {-2, 3, -4}};  // corners swapped when read
    PutModel("t/two", {small, large});
    PutModel("t/one", {large});
    PutModel("t/none");
    PutList({{"0", "t/one"}, {"5", "t/two"}, {"6", "t/one"}, {"7", "t/none"}});
    Manager* manager = Manager::GetInstance();
    manager->Create();

    struct Case {
        uint32_t id;
        bool present;
        float minX, maxY;
    };
    // A model that loads but has no box gives null and does not borrow model 0's; the fallback
    // covers ids that cannot be loaded.
    const Case cases[] = {
        {5, true, -2, 3},     // the second box
        {6, true, -2, 3},     // a model with one box: that box
        {8999, true, -2, 3},  // missing id: model 0's box
        {7, false, 0, 0},     // no box
        {9000, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const vx::math::BoundingBox* box = manager->GetModelMaxBoundingBox(c.id);
        ASSERT_EQ(c.present, box != nullptr);
        if (!box)
            continue;
        EXPECT_FLOAT_EQ(c.minX, box->m_vMin.x);
        EXPECT_FLOAT_EQ(c.maxY, box->m_vMax.y);
        EXPECT_EQ(box, manager->GetModelMaxBoundingBox(c.id)) << "the same stored copy";
    }

    // The copy is not refreshed when the model is purged and read again.
    const vx::math::BoundingBox* before = manager->GetModelMaxBoundingBox(5);
    manager->DelModel(5);
    // Both boxes in the new file are small, so a refreshed copy would have a minimum x of 0
    // instead of -2.
    PutModel("t/two", {small, small});
    ASSERT_NE(nullptr, manager->GetModel(5));
    EXPECT_EQ(before, manager->GetModelMaxBoundingBox(5));
    EXPECT_FLOAT_EQ(-2, manager->GetModelMaxBoundingBox(5)->m_vMin.x);
}

TEST_F(ModelManagerTest, TriangleGroupPoolHandsOutWithinItsLimits) {
    PutList({});
    Manager* manager = Manager::GetInstance();
    EXPECT_EQ(nullptr, manager->GetTriangleGroup(3, 3)) << "no pool before Create";
    manager->Create();
    kmMat4 identity;
    kmMat4Identity(&identity);

    struct Request {
        uint32_t indices, vertices;
    };
    struct Case {
        const char* what;
        std::vector<Request> fill;  // granted first
        uint32_t fillRepeat;
        Request last;
        bool granted;
    };
    // A frame holds 8,192 groups, 80,000 vertices (2 * 40,000) and 240,000 indices (4 * 60,000).
    // Each row fills one limit while staying clear of the others: 8,192 groups of 3 use just
    // 24,576 indices and as many vertices. The overflow rows then ask for a tiny group, so the
    // refusal comes from the full stream and not from the size of the request.
    const Case cases[] = {
        {"largest group", {}, 0, {65500, 65500}, true},
        {"index count above 65,500", {}, 0, {65501, 3}, false},
        {"vertex count above 65,500", {}, 0, {3, 65501}, false},
        {"no indices", {}, 0, {0, 3}, false},
        {"no vertices", {}, 0, {3, 0}, false},
        {"8,192nd group", {{3, 3}}, 8191, {3, 3}, true},
        {"8,193rd group", {{3, 3}}, 8192, {3, 3}, false},
        {"vertex stream exactly full", {{3, 40000}}, 1, {3, 40000}, true},
        {"vertex stream overflow", {{3, 40000}}, 2, {3, 1}, false},
        {"index stream exactly full", {{60000, 3}}, 3, {60000, 3}, true},
        {"index stream overflow", {{60000, 3}}, 4, {3, 3}, false},
    };
    // Kept across the cases, because the first group handed out after an Update must be the same
    // pool entry in every frame.
    tagTriangleGroup* firstOfFrame = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case an empty pool; otherwise the fill of one row would count against the
        // next.
        manager->Update(identity, identity, 0);
        tagTriangleGroup* previous = nullptr;
        for (uint32_t i = 0; i < c.fillRepeat; ++i) {
            for (const Request& r : c.fill) {
                tagTriangleGroup* g = manager->GetTriangleGroup(r.indices, r.vertices);
                ASSERT_NE(nullptr, g);
                if (!firstOfFrame)
                    firstOfFrame = g;
                // This holds for the first request of a frame, so a fill list may have one entry
                // at most; more copies come from fillRepeat.
                if (i == 0) {
                    EXPECT_EQ(firstOfFrame, g) << "each frame starts the pool over";
                }
                // The four streams are packed without gaps: a group begins where the previous one
                // ended, by vertex count for positions, colours and texture coordinates and by
                // index count for indices.
                if (previous) {
                    EXPECT_EQ(previous->m_pPositions + previous->m_nVertexCount, g->m_pPositions);
                    EXPECT_EQ(previous->m_pColors + previous->m_nVertexCount, g->m_pColors);
                    EXPECT_EQ(previous->m_pTexcoords + previous->m_nVertexCount, g->m_pTexcoords);
                    EXPECT_EQ(previous->m_pIndices + previous->m_nIndexCount, g->m_pIndices);
                }
                previous = g;
            }
        }
        tagTriangleGroup* g = manager->GetTriangleGroup(c.last.indices, c.last.vertices);
        EXPECT_EQ(c.granted, g != nullptr);
        if (g) {
            EXPECT_EQ(c.last.indices, g->m_nIndexCount);
            EXPECT_EQ(c.last.vertices, g->m_nVertexCount);
            // Pool entries are reused from frame to frame, so a group must come back unlinked; a
            // stale link would tie an old chain to a material's list.
            EXPECT_EQ(nullptr, g->m_pNext);
        }
    }
}

}  // namespace
