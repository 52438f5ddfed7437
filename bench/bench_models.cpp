// The per-frame model calculation: 30 animated instances of one 2,000-vertex
// model (four joints, two animations, half of the instances blending, a colour
// and a texture-coordinate effect, a ribbon and a joint emitter), each frame
// starting with the manager's update. Reports the time per frame and the heap
// allocations per frame, which must be 0 once warmed.
//
// The model files are written with the model writer into a temporary folder;
// its source is compiled in here because the benchmark programs link only the
// engine libraries.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ModelWriter.h"
#include "platform/CCFileUtils.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelInstance.h"
#include "vxModel/vxModelManager.h"

namespace {

const int kInstances = 30;
const int kColumns = 40;
const int kRows = 50;  // 2,000 vertices
// The mesh, the model and the animations all build on this count, and they must agree: the
// vertices carry joint numbers from 0 to kJoints - 1, and each animation has one track per joint.
const int kJoints = 4;

modelgen::KeyDesc Key(int16_t time, float x, float y, float angleZ)
{
    modelgen::KeyDesc k;
    k.time = time;
    k.pos[0] = x;
    k.pos[1] = y;
    k.rot[2] = std::sin(angleZ / 2);
    k.rot[3] = std::cos(angleZ / 2);
    return k;
}

// A sheet of kColumns × kRows vertices standing in the x-y plane, one corner
// per vertex, every other cell filled (about 1,900 triangles), the rows shared
// out among four joints stacked along y.
modelgen::MeshDesc Sheet()
{
    modelgen::MeshDesc m;
    m.name = "sheet";
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            modelgen::VertexDesc v;
            // Columns 0 to 39 span x from -1 to 0.95 and rows 0 to 49 span y from 0 to 2.45, which
            // stays inside the box given in SheetModel.
            v.pos[0] = c * 0.05f - 1.0f;
            v.pos[1] = r * 0.05f;
            v.pos[2] = 0.0f;
            v.normal[2] = -1.0f;
            v.normal[1] = 0.0f;
            // Integer division puts rows 0-12 on joint 0, 13-24 on joint 1, 25-37 on joint 2 and
            // 38-49 on joint 3; the last row gives 196 / 50 = 3, so the number never reaches
            // kJoints. Both slots name the same joint.
            v.joint0 = v.joint1 = static_cast<uint16_t>(r * kJoints / kRows);
            m.vertices.push_back(v);
            m.colors.push_back(0xFFFFFFFFu);
            m.corners.push_back({c / float(kColumns - 1), r / float(kRows - 1)});
        }
    }
    for (int r = 0; r + 1 < kRows; ++r) {
        for (int c = 0; c + 1 < kColumns; ++c) {
            if ((r + c) % 2)
                continue;
            // The cell's four vertices: for r = 1, c = 1 they are a = 41, b = 42, d = 81 and e =
            // 82, split along the diagonal from a to e. Each triple is given twice because
            // vertices and corners share their numbering. The highest index, 1999, fits 16 bits.
            const uint16_t a = static_cast<uint16_t>(r * kColumns + c), b = static_cast<uint16_t>(a + 1),
                           d = static_cast<uint16_t>(a + kColumns), e = static_cast<uint16_t>(d + 1);
            m.faces.push_back({{a, b, e}, {a, b, e}});
            m.faces.push_back({{a, e, d}, {a, e, d}});
        }
    }
    return m;
}

// Describes the model whose parts refer to each other by name or by position, so the order of the
// lists matters: material 1 is the trail used by the sparks and the ribbon, and the element's
// effect numbers 0 point at the single entry of each effect list.
modelgen::ModelDesc SheetModel()
{
    modelgen::ModelDesc d;
    modelgen::MaterialDesc skin;
    skin.name = "skin";
    skin.texture = "none";
    modelgen::MaterialDesc trail = skin;
    trail.name = "trail";
    trail.blendMode = 2;
    d.materials = {skin, trail};
    d.meshes = {"sheet"};
    for (int j = 0; j < kJoints; ++j) {
        modelgen::JointDesc joint;
        joint.name = "j" + std::to_string(j);
        // Element 13 is the y translation, so the joints sit at 0, 0.625, 1.25 and 1.875, the same
        // heights Animation writes into its keys.
        joint.bind[13] = j * 0.625f;
        joint.animations = {"walk", "run"};
        d.joints.push_back(joint);
    }
    modelgen::ColorFx tint;
    tint.name = "tint";
    tint.timeSource = 1;
    tint.keys = {{0, 0xFFFFFFFFu}, {500, 0x80FF8040u}, {1000, 0xFFFFFFFFu}};
    d.colorFx.push_back(tint);
    modelgen::TexcoordFx scroll;
    scroll.name = "scroll";
    scroll.keys = {{0, 0, 0, 1, 1}, {1000, 1, 0.5f, 1, 1}};
    d.texcoordFx.push_back(scroll);
    modelgen::ParticleFx sparks;
    sparks.name = "sparks";
    sparks.material = 1;
    sparks.joint = kJoints - 1;
    sparks.windowEnd = 1000;
    d.particleFx.push_back(sparks);
    modelgen::RibbonFx ribbon;
    ribbon.name = "swing";
    ribbon.material = 1;
    ribbon.joint = kJoints - 1;
    d.ribbonFx.push_back(ribbon);

    modelgen::ElementDesc e;
    e.mesh = "sheet";
    e.material = "skin";
    e.colorFx = 0;
    e.texcoordFx = 0;
    e.particleFx = 0;
    d.groups.push_back({"body", {{"default", {{"lod0", {e}}}}}});
    d.animations = {{"walk", 1, 0, 1000}, {"run", 2, 1, 1000}};
    d.boxes.push_back({{-1, 0, -0.1f}, {1, 2.5f, 0.1f}});
    return d;
}

// Makes one track per joint with five keys, 250 apart, that swing to alternate sides and wider for
// higher joints. With a swing of 0.5, joint 3 goes -2, 2, -2, 2, -2 radians. The first and last
// keys are equal, so there is no jump where the time wraps at 1000.
modelgen::AnimFileDesc Animation(const char* name, float swing)
{
    modelgen::AnimFileDesc a;
    for (int j = 0; j < kJoints; ++j) {
        const float y = j * 0.625f;
        modelgen::TrackDesc t;
        t.name = name;
        for (int k = 0; k <= 4; ++k)
            t.keys.push_back(Key(static_cast<int16_t>(k * 250), 0.0f, y, (k % 2 ? swing : -swing) * (j + 1)));
        a.tracks.push_back(t);
    }
    return a;
}

// Writes the model into a temporary resource root, points the file layer at
// it and loads the model through the manager.
class SheetScene {
public:
    // Any failure returns early and leaves m_model null, which the benchmark checks through
    // model(). m_root is set as soon as the folder exists, so the destructor removes it even when
    // a later write fails.
    SheetScene()
    {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a string literal.
        char pattern[] = "/tmp/bench_models-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        m_root = pattern;
        const std::string base = m_root + "/model/b/sheet";
        bool ok = modelgen::WriteFileAtomic(base, modelgen::WriteModel(SheetModel())) &&
                  modelgen::WriteFileAtomic(base + ".sheet.mesh", modelgen::WriteMesh(Sheet())) &&
                  modelgen::WriteFileAtomic(base + ".walk.anim", modelgen::WriteAnim(Animation("walk", 0.2f))) &&
                  modelgen::WriteFileAtomic(base + ".run.anim", modelgen::WriteAnim(Animation("run", 0.5f)));
        // The id is the one passed to GetModel below, and the path is relative to the model
        // folder, matching the base name of the files just written.
        const std::string list = "<l><m id=\"1\" path=\"b/sheet\" name=\"sheet\"/></l>";
        ok = ok && modelgen::WriteFileAtomic(m_root + "/model/modellist.xml",
                                             modelgen::Bytes(list.begin(), list.end()));
        if (!ok)
            return;
        cc::CCFileUtils* fu = cc::CCFileUtils::sharedFileUtils();
        // The new root must be in place, and lookups cached under the old paths dropped, before
        // the manager is created and asked for the model.
        fu->setSearchPaths({m_root + "/"});
        fu->purgeCachedEntries();
        vx::model::Manager::GetInstance()->Create();
        m_model = vx::model::Manager::GetInstance()->GetModel(1);
        // A model with another id does not count as the sheet, so it is treated like a failed
        // load.
        if (m_model && m_model->m_nID != 1)
            m_model = nullptr;
    }
    ~SheetScene()
    {
        vx::model::Manager::GetInstance()->Destroy();
        // The root is empty when no folder was made, and then there is nothing to remove. The
        // error_code form reports a failed removal through ec, where the other form would throw
        // out of a destructor.
        if (!m_root.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_root, ec);
        }
    }

    vx::model::Model* model() const { return m_model; }

private:
    std::string m_root;
    vx::model::Model* m_model = nullptr;
};

// Sets up the instances once, warms up, then times frames in which only the times change, and
// finally checks that the last frame really built every instance.
void BM_CalculateThirtyInstances(benchmark::State& state)
{
    SheetScene scene;
    vx::model::Model* model = scene.model();
    if (!model) {
        state.SkipWithError("the benchmark model could not be written or read");
        return;
    }
    vx::model::Manager* manager = vx::model::Manager::GetInstance();

    std::vector<vx::model::tagAnimInfo> instances(kInstances);
    kmMat4 identity;
    vx::math::MathMatrixIdentity(&identity);
    for (int i = 0; i < kInstances; ++i) {
        vx::model::tagAnimInfo& info = instances[static_cast<size_t>(i)];
        // Lays the instances out in a grid six wide and five deep, 3 units apart: instance 8
        // stands at x = 6, z = 3.
        vx::math::MathMatrixTranslation(&info.m_matWorld, (i % 6) * 3.0f, 0.0f, (i / 6) * 3.0f);
        info.m_matView = info.m_matBillboardY = info.m_matBillboardZ = identity;
        info.m_nCurAnim = static_cast<uint32_t>(i % 2);
        info.m_nCurTime = static_cast<uint32_t>(i * 37 % 1000);
        // Odd instances play animation 1 while blending from animation 0; even ones play animation
        // 0 alone.
        if (i % 2) {
            info.m_bBlending = 1;
            info.m_nPreAnim = 0;
            info.m_nBlendTime = 400;
        }
    }

    auto frame = [&](uint32_t step) {
        manager->Update(identity, identity, 0);
        for (size_t i = 0; i < instances.size(); ++i) {
            vx::model::tagAnimInfo& info = instances[i];
            info.m_nCurTime = (info.m_nCurTime + step) % 1000;
            info.m_nPreTime = info.m_nCurTime;
            // The elapsed time wraps below the blend time of 400, for example 396 + 33 becomes 29,
            // so the blend never completes and the odd instances pay for it in every frame.
            info.m_nBlendElapse = (info.m_nBlendElapse + step) % 400;
            // The address serves as the instance's key. It stays the same from frame to frame
            // because the vector is never resized after it is created.
            model->Calculate(0, 0xFFFFFFFFu, info, reinterpret_cast<uintptr_t>(&info));
        }
    };
    for (int warm = 0; warm < 3; ++warm)
        frame(33);

    const long allocationsBefore = static_cast<long>(bench::Allocations());
    int64_t frames = 0;
    for (auto _ : state) {
        frame(33);
        ++frames;
    }
    const long allocations = static_cast<long>(bench::Allocations()) - allocationsBefore;

    const vx::model::tagShadeMaterial* skin = model->m_vecMaterials[0];
    int groups = 0;
    // Counts the groups hanging on the skin after the last frame. Exactly 30 means one per
    // instance and none left over from earlier frames.
    for (const vx::model::tagTriangleGroup* g = skin->m_pTriangleHead; g; g = g->m_pNext)
        ++groups;
    if (groups != kInstances)
        state.SkipWithError("not every instance was built");
    state.counters["instances"] = kInstances;
    state.counters["vertices/frame"] = static_cast<double>(manager->GetUsedVertexCount());
    // The test on frames avoids dividing by zero when the timed loop has not run.
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    state.SetItemsProcessed(frames * kInstances);
}
BENCHMARK(BM_CalculateThirtyInstances)->Unit(benchmark::kMicrosecond);

}  // namespace
