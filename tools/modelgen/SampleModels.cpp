#include "SampleModels.h"

#include <utility>
#include <cmath>

#include "ModelWriter.h"

namespace modelgen {

namespace {

struct Vec3 {
    float x, y, z;
};

// Axis-aligned box of 8 shared vertices and 24 corners bound to one joint.
// Triangles wind counter-clockwise on screen when seen from outside through
// the engine's left-handed view.
MeshDesc BoxMesh(const std::string& name, Vec3 lo, Vec3 hi, uint16_t joint, uint32_t rgba) {
    MeshDesc m;
    m.name = name;
    const Vec3 c = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    for (int i = 0; i < 8; ++i) {
        VertexDesc v;
        v.pos[0] = (i & 1) ? hi.x : lo.x;
        v.pos[1] = (i & 2) ? hi.y : lo.y;
        v.pos[2] = (i & 4) ? hi.z : lo.z;
        const float d[3] = {v.pos[0] - c.x, v.pos[1] - c.y, v.pos[2] - c.z};
        const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int k = 0; k < 3; ++k) v.normal[k] = len > 0 ? d[k] / len : 0.0f;
        v.joint0 = joint;
        v.weight0 = 255;
        v.joint1 = joint;
        v.weight1 = 0;
        m.vertices.push_back(v);
        m.colors.push_back(rgba);
    }
    // Side of axis a and sign s; tangents u, v with e_u × e_v = e_a.
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3, w = (a + 2) % 3;
        for (int s = 0; s < 2; ++s) {
            uint16_t quad[4];
            const int uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const uint16_t firstCorner = static_cast<uint16_t>(m.corners.size());
            for (int k = 0; k < 4; ++k) {
                int bits = (s << a) | (uv[k][0] << u) | (uv[k][1] << w);
                quad[k] = static_cast<uint16_t>(bits);
                CornerDesc corner;
                corner.u = static_cast<float>(uv[k][0]);
                corner.v = static_cast<float>(uv[k][1]);
                m.corners.push_back(corner);
            }
            // The quad winds about +e_a; the positive side needs it reversed.
            const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (const auto& t : tri) {
                FaceDesc f;
                const int order[3] = {t[0], s ? t[2] : t[1], s ? t[1] : t[2]};
                for (int k = 0; k < 3; ++k) {
                    f.vertices[k] = quad[order[k]];
                    f.corners[k] = static_cast<uint16_t>(firstCorner + order[k]);
                }
                m.faces.push_back(f);
            }
        }
    }
    return m;
}

KeyDesc Key(int16_t time, Vec3 pos, float angleX = 0.0f, float angleZ = 0.0f) {
    KeyDesc k;
    k.time = time;
    k.pos[0] = pos.x;
    k.pos[1] = pos.y;
    k.pos[2] = pos.z;
    // Rotation about x, then z (small angles; the sample only swings).
    const float hx = angleX / 2, hz = angleZ / 2;
    const float qx[4] = {std::sin(hx), 0, 0, std::cos(hx)};
    const float qz[4] = {0, 0, std::sin(hz), std::cos(hz)};
    // q = qz * qx
    k.rot[0] = qz[3] * qx[0] + qz[0] * qx[3] + qz[1] * qx[2] - qz[2] * qx[1];
    k.rot[1] = qz[3] * qx[1] - qz[0] * qx[2] + qz[1] * qx[3] + qz[2] * qx[0];
    k.rot[2] = qz[3] * qx[2] + qz[0] * qx[1] - qz[1] * qx[0] + qz[2] * qx[3];
    k.rot[3] = qz[3] * qx[3] - qz[0] * qx[0] - qz[1] * qx[1] - qz[2] * qx[2];
    return k;
}

std::vector<uint32_t> Checker(int size, uint32_t a, uint32_t b) {
    std::vector<uint32_t> px(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) px[static_cast<size_t>(y * size + x)] = ((x / 4 + y / 4) & 1) ? a : b;
    return px;
}

std::vector<uint32_t> Glow(int size) {
    std::vector<uint32_t> px(static_cast<size_t>(size * size));
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::sqrt((x + 0.5f - r) * (x + 0.5f - r) + (y + 0.5f - r) * (y + 0.5f - r)) / r;
            float a = d >= 1.0f ? 0.0f : 1.0f - d;
            px[static_cast<size_t>(y * size + x)] = (static_cast<uint32_t>(a * 255.0f) << 24) | 0xFFFFFFu;
        }
    return px;
}

struct Files {
    std::string root;
    bool ok = true;
    void Put(const std::string& rel, const Bytes& bytes) { ok = WriteFileAtomic(root + "/" + rel, bytes) && ok; }
};

// One box model without joints: its file, its mesh and its texture.
void WriteBoxModel(Files& out, const std::string& path, const std::string& name, const std::string& mesh, Vec3 lo,
                   Vec3 hi, const Bytes& texture) {
    ModelDesc d;
    d.textures.push_back({name, "model/" + name + ".tga"});
    MaterialDesc mat;
    mat.name = name;
    mat.texture = name;
    d.materials.push_back(mat);
    d.meshes.push_back(mesh);
    ElementDesc e;
    e.mesh = mesh;
    e.material = name;
    d.groups.push_back({"main", {{"default", {{"lod0", {e}}}}}});
    const BoxDesc box{{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}};
    d.boxes.push_back(box);
    d.boxes.push_back(box);
    out.Put(path, WriteModel(d));
    out.Put(path + "." + mesh + ".mesh", WriteMesh(BoxMesh(mesh, lo, hi, 0, 0xFFFFFFFFu)));
    out.Put("texture/model/" + name + ".tga", texture);
}

MaterialDesc Material(const std::string& name, const std::string& texture) {
    MaterialDesc m;
    m.name = name;
    m.texture = texture;
    return m;
}

ElementDesc Element(const std::string& mesh, const std::string& material) {
    ElementDesc e;
    e.mesh = mesh;
    e.material = material;
    return e;
}

// A flat marker of solid colour with one level per size (level n is 1 + n/2
// times the first), drawn facing the camera.
void WriteFlatModel(Files& out, const std::string& path, const std::string& name, Vec3 lo, Vec3 hi, int levels,
                    uint32_t argb) {
    ModelDesc d;
    d.textures.push_back({name, "model/" + name + ".tga"});
    d.materials.push_back(Material(name, name));
    GroupDesc group{"main", {SubSetDesc{"default", {}}}};
    for (int n = 0; n < levels; ++n) {
        const std::string mesh = n == 0 ? name : name + std::to_string(n);
        const float k = 1.0f + 0.5f * static_cast<float>(n);
        d.meshes.push_back(mesh);
        group.subsets[0].levels.push_back({"lod" + std::to_string(n), {Element(mesh, name)}});
        out.Put(path + "." + mesh + ".mesh",
                WriteMesh(BoxMesh(mesh, {lo.x * k, lo.y * k, lo.z}, {hi.x * k, hi.y * k, hi.z}, 0, 0xFFFFFFFFu)));
    }
    d.groups.push_back(group);
    const BoxDesc box{{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}};
    d.boxes.push_back(box);
    d.boxes.push_back(box);
    out.Put(path, WriteModel(d));
    out.Put("texture/model/" + name + ".tga", WriteTga(16, 16, Checker(16, argb, argb)));
}

void WriteFallback(Files& out) {
    WriteBoxModel(out, "model/fallback/cube", "fallback", "cube", {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f},
                  WriteTga(16, 16, Checker(16, 0xFFFF00FFu, 0xFF202020u)));
}

// Scenery of the sample maps: a wide backdrop panel and a rock. The view is 8
// high about y 0 and a camera shake moves it by up to 1 either way, so the
// panel reaches 1.25 beyond the view at the top and the bottom.
void WriteScenery(Files& out) {
    WriteBoxModel(out, "model/scenery/backdrop", "backdrop", "backdrop", {-6.0f, -5.25f, -0.1f}, {6.0f, 5.25f, 0.1f},
                  WriteTga(16, 16, Checker(16, 0xFF3060A0u, 0xFF2850A0u)));
    WriteBoxModel(out, "model/scenery/rock", "rock", "rock", {-0.6f, -0.5f, -0.5f}, {0.6f, 0.5f, 0.5f},
                  WriteTga(16, 16, Checker(16, 0xFF808070u, 0xFF707060u)));
}

// A figure: a body on the root joint and a blade on the arm joint, which
// swings; the blade glows (colour effect), sparks (joint emitter) and leaves
// a trail (ribbon).
struct FigureStyle {
    std::string name;
    Vec3 bodyHalf;    // body half extents; the body stands on y = 0
    Vec3 armPivot;    // the arm joint in model space
    float bladeLength;
    uint32_t bodyColor;  // vertex colour, bytes r, g, b, a
    uint32_t glowColor;  // 0xAARRGGBB
    uint32_t checkerA, checkerB;
    // A player figure: shoulder and clothes groups, a second hand and a tool hand.
    bool bodyGroups = false;
};

// Colours of the player figures' equipped pieces.
const uint32_t kArmorColor = 0xFF8030C0u;
const uint32_t kPadsColor = 0xFFE0C020u;

void WriteFigure(Files& out, const FigureStyle& s) {
    const std::string base = "model/figure/" + s.name;
    ModelDesc d;
    d.textures.push_back({s.name, "model/" + s.name + ".tga"});
    d.textures.push_back({"glow", "model/glow.tga"});

    MaterialDesc body;
    body.name = "body";
    body.texture = s.name;
    MaterialDesc blade = body;
    blade.name = "blade";
    blade.doubleColor = 1;
    MaterialDesc spark;
    spark.name = "spark";
    spark.texture = "glow";
    spark.blendMode = 4;  // ADDITIVE_ALPHA
    spark.billboard = 2;
    MaterialDesc trail;
    trail.name = "trail";
    trail.texture = "glow";
    trail.blendMode = 2;  // ALPHA_BLEND
    trail.twoSided = 1;
    d.materials = {body, blade, spark, trail};
    d.meshes = {"body", "blade"};
    if (s.bodyGroups) {
        d.textures.push_back({s.name + "_armor", "model/" + s.name + "_armor.tga"});
        d.textures.push_back({s.name + "_pads", "model/" + s.name + "_pads.tga"});
        d.materials.push_back(Material("armor", s.name + "_armor"));
        d.materials.push_back(Material("pads", s.name + "_pads"));
        d.meshes.insert(d.meshes.end(), {"pads", "padsbig", "armor"});
    }

    JointDesc root;
    root.name = "root";
    root.animations = {"s000", "r000"};
    JointDesc arm;
    arm.name = "arm";
    arm.bind[12] = s.armPivot.x;
    arm.bind[13] = s.armPivot.y;
    arm.bind[14] = s.armPivot.z;
    arm.animations = root.animations;
    d.joints = {root, arm};
    // A player figure's second hand is lower, on the far side; its tool hand
    // low on the near side (a figure turned sideways shows them apart).
    const Vec3 offhand{-s.armPivot.x, s.armPivot.y - 0.3f, s.bodyHalf.z + 0.15f};
    const Vec3 tool{s.armPivot.x * 0.5f, s.bodyHalf.y * 0.8f, -s.bodyHalf.z - 0.15f};
    if (s.bodyGroups) {
        JointDesc second = arm;
        second.name = "offhand";
        second.bind[12] = offhand.x;
        second.bind[13] = offhand.y;
        second.bind[14] = offhand.z;
        JointDesc toolJoint = arm;
        toolJoint.name = "tool";
        toolJoint.bind[12] = tool.x;
        toolJoint.bind[13] = tool.y;
        toolJoint.bind[14] = tool.z;
        d.joints.push_back(second);
        d.joints.push_back(toolJoint);
    }
    // The head on top of the body: the name plate and the talk bubble stand
    // over it, clear of the ground the fighters walk on.
    const Vec3 head{0.0f, 2 * s.bodyHalf.y, 0.0f};
    JointDesc headJoint;
    headJoint.name = "head";
    headJoint.bind[13] = head.y;
    headJoint.animations = root.animations;
    const int16_t nHead = static_cast<int16_t>(d.joints.size());
    d.joints.push_back(headJoint);

    ColorFx glow;
    glow.name = "blade_glow";
    glow.timeSource = 1;
    glow.keys = {{0, 0xFFFFFFFFu}, {500, s.glowColor}, {1000, 0xFFFFFFFFu}};
    d.colorFx.push_back(glow);

    ParticleFx sparks;
    sparks.name = "sparks";
    sparks.material = 2;
    sparks.placement = 1;
    sparks.joint = 1;
    sparks.windowStart = 0;
    sparks.windowEnd = 1000;
    sparks.shape = 1;
    sparks.speed = 0.002f;
    sparks.accelY = -0.000004f;
    sparks.life = 400;
    sparks.lifeRange = 200;
    sparks.rate = 12.0f;
    sparks.width = sparks.height = 0.15f;
    sparks.colors[0] = 0xFFFFFFFFu;
    sparks.colors[1] = s.glowColor;
    sparks.colors[2] = s.glowColor & 0x00FFFFFFu;
    sparks.sizes[2] = 0.3f;
    d.particleFx.push_back(sparks);

    RibbonFx ribbon;
    ribbon.name = "swing";
    ribbon.material = 3;
    ribbon.joint = 1;
    ribbon.firstOffset = 0.3f;
    ribbon.secondOffset = s.bladeLength;
    ribbon.colors[0] = s.glowColor & 0x00FFFFFFu;
    ribbon.colors[1] = (s.glowColor & 0x00FFFFFFu) | 0x80000000u;
    ribbon.colors[2] = s.glowColor;
    d.ribbonFx.push_back(ribbon);

    ElementDesc eBody;
    eBody.mesh = "body";
    eBody.material = "body";
    ElementDesc eBlade;
    eBlade.mesh = "blade";
    eBlade.material = "blade";
    eBlade.colorFx = 0;
    eBlade.particleFx = 0;
    if (s.bodyGroups) {
        // Group 0 the shoulders (none, plain, the equipped pads), group 1 the
        // clothes (plain twice, the equipped armour), group 2 the blade.
        const ElementDesc ePads = Element("pads", "body");
        const ElementDesc ePadsBig = Element("padsbig", "pads");
        const ElementDesc eArmor = Element("armor", "armor");
        d.groups.push_back({"shoulder", {SubSetDesc{"none", {LevelDesc{"lod0", {}}}},
                                         SubSetDesc{"plain", {LevelDesc{"lod0", {ePads}}}},
                                         SubSetDesc{"pads", {LevelDesc{"lod0", {ePadsBig}}}}}});
        d.groups.push_back({"clothes", {SubSetDesc{"bare", {LevelDesc{"lod0", {eBody}}}},
                                        SubSetDesc{"plain", {LevelDesc{"lod0", {eBody}}}},
                                        SubSetDesc{"armor", {LevelDesc{"lod0", {eArmor}}}}}});
        d.groups.push_back({"blade", {{"default", {{"lod0", {eBlade}}}}}});
    } else {
        d.groups.push_back({"figure", {{"default", {{"lod0", {eBody, eBlade}}}}}});
    }

    d.animations.push_back({"s000", 0, 0, 1000});
    d.animations.push_back({"r000", 1, 1, 600});
    // Actor actions with lengths tests can time; they reuse the stand motion.
    const std::pair<const char*, int16_t> actions[] = {
        {"fs000", 300}, {"r001", 600}, {"h000", 300}, {"h001", 300}, {"d000", 400}, {"d001", 400},
        {"d002", 500},  {"c000", 600}, {"c002", 600}, {"b000", 300}, {"j000", 200}, {"j001", 200},
        // Mining and the sample skills' actions.
        {"s006", 800},  {"a001", 400}, {"a002", 400}, {"a003", 400}, {"a005", 600}};
    uint32_t nextID = 2;
    for (const auto& a : actions) d.animations.push_back({a.first, nextID++, 0, a.second});
    const float top = 2 * s.bodyHalf.y + s.bladeLength;
    d.boxes.push_back({{-s.bodyHalf.x, 0, -s.bodyHalf.z}, {s.bodyHalf.x, 2 * s.bodyHalf.y, s.bodyHalf.z}});
    d.boxes.push_back({{-s.armPivot.x - 0.2f, 0, -s.bladeLength}, {s.armPivot.x + 0.2f, top, s.bladeLength}});
    d.attach[0] = nHead;  // head
    d.attach[13] = 1;  // weapon hand
    d.attach[4] = 0;   // back
    d.attach[12] = s.bodyGroups ? 2 : 1;  // second hand
    d.attach[15] = s.bodyGroups ? 3 : 1;  // tool hand
    d.attach[22] = 0;  // ground point
    out.Put(base, WriteModel(d));

    out.Put(base + ".body.mesh", WriteMesh(BoxMesh("body", {-s.bodyHalf.x, 0, -s.bodyHalf.z},
                                                   {s.bodyHalf.x, 2 * s.bodyHalf.y, s.bodyHalf.z}, 0,
                                                   s.bodyColor)));
    const Vec3 p = s.armPivot;
    if (s.bodyGroups) {
        const Vec3 h = s.bodyHalf;
        const float top = 2 * h.y;
        out.Put(base + ".pads.mesh", WriteMesh(BoxMesh("pads", {-h.x - 0.05f, top - 0.15f, -h.z},
                                                       {h.x + 0.05f, top, h.z}, 0, 0xFFFFFFFFu)));
        out.Put(base + ".padsbig.mesh", WriteMesh(BoxMesh("padsbig", {-h.x - 0.25f, top - 0.3f, -h.z - 0.05f},
                                                          {h.x + 0.25f, top + 0.1f, h.z + 0.05f}, 0, 0xFFFFFFFFu)));
        out.Put(base + ".armor.mesh", WriteMesh(BoxMesh("armor", {-h.x - 0.05f, 0, -h.z - 0.05f},
                                                        {h.x + 0.05f, top - 0.05f, h.z + 0.05f}, 0, 0xFFFFFFFFu)));
        out.Put("texture/model/" + s.name + "_armor.tga", WriteTga(16, 16, Checker(16, kArmorColor, kArmorColor)));
        out.Put("texture/model/" + s.name + "_pads.tga", WriteTga(16, 16, Checker(16, kPadsColor, kPadsColor)));
    }
    out.Put(base + ".blade.mesh",
            WriteMesh(BoxMesh("blade", {p.x - 0.05f, p.y, p.z - 0.05f}, {p.x + 0.05f, p.y + s.bladeLength, p.z + 0.05f},
                              1, 0xFFFFFFFFu)));

    // Stand: a slow bob and a small sway of the arm. Run: a faster bob and a
    // wide swing.
    const float pi = 3.14159265f;
    AnimFileDesc stand;
    stand.tracks.push_back({"s000", 0, {Key(0, {0, 0, 0}), Key(500, {0, 0.04f, 0}), Key(1000, {0, 0, 0})}});
    stand.tracks.push_back({"s000", 0, {Key(0, p, 0, -0.1f), Key(500, p, 0, 0.1f), Key(1000, p, 0, -0.1f)}});
    if (s.bodyGroups) {
        stand.tracks.push_back({"s000", 0, {Key(0, offhand), Key(1000, offhand)}});
        stand.tracks.push_back({"s000", 0, {Key(0, tool), Key(1000, tool)}});
    }
    // The head bobs with the body.
    stand.tracks.push_back(
        {"s000", 0, {Key(0, head), Key(500, {head.x, head.y + 0.04f, head.z}), Key(1000, head)}});
    out.Put(base + ".s000.anim", WriteAnim(stand));

    AnimFileDesc run;
    run.tracks.push_back({"r000", 0,
                          {Key(0, {0, 0, 0}), Key(150, {0, 0.12f, 0}), Key(300, {0, 0, 0}), Key(450, {0, 0.12f, 0}),
                           Key(600, {0, 0, 0})}});
    run.tracks.push_back(
        {"r000", 0, {Key(0, p, -pi / 3), Key(300, p, pi / 3), Key(600, p, -pi / 3)}});
    if (s.bodyGroups) {
        run.tracks.push_back({"r000", 0, {Key(0, offhand, pi / 3), Key(300, offhand, -pi / 3), Key(600, offhand, pi / 3)}});
        run.tracks.push_back({"r000", 0, {Key(0, tool), Key(600, tool)}});
    }
    const Vec3 headUp{head.x, head.y + 0.12f, head.z};
    run.tracks.push_back({"r000", 0, {Key(0, head), Key(150, headUp), Key(300, head), Key(450, headUp), Key(600, head)}});
    out.Put(base + ".r000.anim", WriteAnim(run));

    out.Put("texture/model/" + s.name + ".tga", WriteTga(16, 16, Checker(16, s.checkerA, s.checkerB)));
}

const FigureStyle kFigures[] = {
    // The player figures: the knight (model 1, occupations 1 and 2) and the hero (model 11).
    {"knight", {0.35f, 0.8f, 0.25f}, {0.5f, 1.2f, 0.0f}, 1.1f, 0xFFC0A080u, 0xFF60C0FFu, 0xFFB0B0C0u, 0xFF505070u, true},
    {"golem", {0.6f, 0.7f, 0.45f}, {0.8f, 1.0f, 0.0f}, 0.8f, 0xFF6080A0u, 0xFFFF8020u, 0xFF807060u, 0xFF403020u},
    {"hero", {0.3f, 0.85f, 0.25f}, {0.45f, 1.3f, 0.0f}, 1.2f, 0xFF40A0E0u, 0xFFFFE040u, 0xFFD0B070u, 0xFF806030u, true},
    // The two sample monsters (201, 202).
    {"imp", {0.3f, 0.45f, 0.25f}, {0.4f, 0.6f, 0.0f}, 0.5f, 0xFF50C050u, 0xFF40FF40u, 0xFF60A040u, 0xFF305020u},
    {"ogre", {0.7f, 0.9f, 0.5f}, {0.9f, 1.3f, 0.0f}, 1.0f, 0xFF4060C0u, 0xFFFF3030u, 0xFFA04040u, 0xFF502020u},
};

// The fixed models every actor may show: shadow (2001, a large level for
// bosses), jump flash (2021), landing dust (2506), death flash (2556), the
// main player's foot ring (2803) and the fighting general's marker (2804).
struct FixedModel {
    int id;
    const char* name;
    Vec3 lo, hi;
    int levels;
    uint32_t argb;
};
const FixedModel kFixed[] = {
    {2001, "shadow", {-0.5f, -0.15f, -0.5f}, {0.5f, 0.1f, 0.5f}, 2, 0xFF181818u},
    {2021, "jumpflash", {-0.3f, 0.0f, -0.02f}, {0.3f, 0.6f, 0.02f}, 1, 0xFFFFFFA0u},
    {2506, "dust", {-0.6f, 0.0f, -0.02f}, {0.6f, 0.3f, 0.02f}, 1, 0xFFC0A070u},
    {2556, "deathflash", {-0.5f, 0.0f, -0.02f}, {0.5f, 1.0f, 0.02f}, 1, 0xFFE0E0FFu},
    {2803, "footring", {-0.8f, -0.4f, -0.02f}, {0.8f, -0.2f, 0.02f}, 1, 0xFF00E0E0u},
    {2804, "generalmark", {-0.7f, -0.45f, -0.02f}, {0.7f, -0.25f, 0.02f}, 1, 0xFFFF8000u},
    // The box a dropped item lies in (goods table "dropbox").
    {2900, "dropbox", {-0.3f, 0.0f, -0.3f}, {0.3f, 0.4f, 0.3f}, 1, 0xFFC08030u},
    // Effects of the sample skills' stages and of the tested buffers.
    {2101, "slash", {-0.6f, 0.4f, -0.02f}, {0.6f, 1.4f, 0.02f}, 1, 0xFFF0F0FFu},
    {2102, "firebolt", {-0.3f, -0.2f, -0.2f}, {0.3f, 0.2f, 0.2f}, 1, 0xFFFF6020u},
    {1207, "growaura", {-0.7f, 0.0f, -0.02f}, {0.7f, 2.0f, 0.02f}, 1, 0xFFFFD040u},
    // A drawn elf's glow, as the effect page shows it: its camera looks along
    // x, so the glow's face lies across z; it rises as high as the camera, below the
    // draw page's title.
    {2695, "elfglow", {-0.02f, 0.0f, -0.6f}, {0.02f, 1.0f, 0.6f}, 1, 0xFFFFD040u},
    // The hunqi of the hunqi page, centred 5 units right: the page draws it
    // moved 5 units left.
    {2810, "hunqi", {4.6f, -0.7f, -0.2f}, {5.4f, 0.7f, 0.2f}, 1, 0xFFB040F0u},
    {1108, "guardglow", {-0.5f, 0.0f, -0.02f}, {0.5f, 1.6f, 0.02f}, 1, 0xFF40A0FFu},
    {2014, "poisonmark", {-0.4f, 1.6f, -0.02f}, {0.4f, 2.0f, 0.02f}, 1, 0xFF40FF40u},
    // Over an NPC's head: a task to hand in (2800), a task offered (2801); over a QTE target (2802).
    {2800, "taskdone", {-0.2f, 2.0f, -0.02f}, {0.2f, 2.5f, 0.02f}, 1, 0xFF00FF80u},
    {2801, "taskoffer", {-0.2f, 2.0f, -0.02f}, {0.2f, 2.5f, 0.02f}, 1, 0xFFFF00FFu},
    {2802, "qtemark", {-0.3f, 2.0f, -0.02f}, {0.3f, 2.6f, 0.02f}, 1, 0xFF8000FFu},
};

// A weapon hung on an attach point: group 0 the blade (subset by weapon
// level 0-5, level by upgrade tier 0-3), group 1 its gem glow (level by kind:
// fire, thunder, frost, poison).
const struct GlowKind {
    const char* name;
    uint32_t argb;
} kGlowKinds[] = {{"glowfire", 0xFFFF6010u}, {"glowthunder", 0xFFC040FFu}, {"glowfrost", 0xFF30D0FFu},
                  {"glowpoison", 0xFF30FF30u}};

void WriteWeapon(Files& out) {
    const std::string base = "model/weapon/sword";
    ModelDesc d;
    d.textures.push_back({"sword", "model/sword.tga"});
    d.materials = {Material("blade", "sword")};
    d.meshes = {"blade", "glow"};
    const ElementDesc eBlade = Element("blade", "blade");
    GroupDesc blade{"blade", {}};
    for (int n = 0; n < 6; ++n) {
        SubSetDesc sub{"s" + std::to_string(n), {}};
        for (int l = 0; l < 4; ++l) sub.levels.push_back({"lod" + std::to_string(l), {eBlade}});
        blade.subsets.push_back(sub);
    }
    GroupDesc glow{"enchant", {SubSetDesc{"s0", {}}}};
    for (const GlowKind& k : kGlowKinds) {
        d.textures.push_back({k.name, std::string("model/") + k.name + ".tga"});
        MaterialDesc m = Material(k.name, k.name);
        m.blendMode = 2;  // ALPHA_BLEND
        d.materials.push_back(m);
        glow.subsets[0].levels.push_back({k.name, {Element("glow", k.name)}});
        out.Put(std::string("texture/model/") + k.name + ".tga", WriteTga(16, 16, Checker(16, k.argb, k.argb)));
    }
    d.groups = {blade, glow};
    const BoxDesc box{{-0.05f, 0.0f, -0.05f}, {0.05f, 1.0f, 0.05f}};
    d.boxes.push_back(box);
    d.boxes.push_back(box);
    out.Put(base, WriteModel(d));
    out.Put(base + ".blade.mesh", WriteMesh(BoxMesh("blade", {-0.05f, 0.0f, -0.05f}, {0.05f, 1.0f, 0.05f}, 0,
                                                      0xFFFFFFFFu)));
    out.Put(base + ".glow.mesh", WriteMesh(BoxMesh("glow", {-0.12f, 0.3f, -0.12f}, {0.12f, 1.1f, 0.12f}, 0,
                                                     0xFFFFFFFFu)));
    out.Put("texture/model/sword.tga", WriteTga(16, 16, Checker(16, 0xFFE0E0F0u, 0xFFE0E0F0u)));
}

// The mining pick (model 2650), held in the tool hand.
void WritePick(Files& out) {
    WriteBoxModel(out, "model/weapon/pick", "pick", "pick", {-0.06f, -0.3f, -0.06f}, {0.06f, 0.5f, 0.06f},
                  WriteTga(16, 16, Checker(16, 0xFF40E0A0u, 0xFF40E0A0u)));
}

// Wings hung on the back: group 0 subset 0 the small pair, subset 1 the large
// one (the horcrux table picks it). The page's wing has a colour of its own;
// the VIP showcase's wing (model 17) spreads across its width, so that it
// shows whole from the front.
struct WingStyle {
    const char* name;
    uint32_t argb;
    bool facing = false;
};
const WingStyle kWings[] = {{"wing", 0xFFF0F060u}, {"pagewing", 0xFFF080C0u}, {"showwing", 0xFF60D0F0u, true}};

void WriteWing(Files& out, const WingStyle& w) {
    const std::string name = w.name;
    const std::string base = "model/wing/" + name;
    ModelDesc d;
    d.textures.push_back({name, "model/" + name + ".tga"});
    d.materials = {Material(name, name)};
    d.meshes = {"small", "large"};
    d.groups.push_back({"wing", {SubSetDesc{"small", {LevelDesc{"lod0", {Element("small", name)}}}},
                                 SubSetDesc{"large", {LevelDesc{"lod0", {Element("large", name)}}}}}});
    // Spread across the figure's side (its z) behind its back (its -x), so a
    // figure turned sideways shows the whole span.
    const BoxDesc box = w.facing ? BoxDesc{{-1.2f, 0.6f, -0.05f}, {1.2f, 2.0f, 0.05f}}
                                 : BoxDesc{{-0.45f, 0.6f, -1.2f}, {-0.4f, 2.0f, 1.2f}};
    d.boxes.push_back(box);
    d.boxes.push_back(box);
    out.Put(base, WriteModel(d));
    const BoxDesc small = w.facing ? BoxDesc{{-0.8f, 0.9f, -0.05f}, {0.8f, 1.6f, 0.05f}}
                                   : BoxDesc{{-0.45f, 0.9f, -0.8f}, {-0.4f, 1.6f, 0.8f}};
    const auto v = [](const float (&p)[3]) { return Vec3{p[0], p[1], p[2]}; };
    out.Put(base + ".small.mesh", WriteMesh(BoxMesh("small", v(small.a), v(small.b), 0, 0xFFFFFFFFu)));
    out.Put(base + ".large.mesh", WriteMesh(BoxMesh("large", v(box.a), v(box.b), 0, 0xFFFFFFFFu)));
    out.Put("texture/model/" + name + ".tga", WriteTga(16, 16, Checker(16, w.argb, w.argb)));
}

}  // namespace

std::vector<std::string> SampleModelFiles() {
    std::vector<std::string> files = {"model/fallback/cube", "model/fallback/cube.cube.mesh",
                                      "texture/model/fallback.tga", "texture/model/glow.tga"};
    for (const char* name : {"backdrop", "rock"}) {
        files.push_back(std::string("model/scenery/") + name);
        files.push_back(std::string("model/scenery/") + name + "." + name + ".mesh");
        files.push_back(std::string("texture/model/") + name + ".tga");
    }
    for (const FigureStyle& s : kFigures) {
        const std::string base = "model/figure/" + s.name;
        for (const char* suffix : {"", ".body.mesh", ".blade.mesh", ".s000.anim", ".r000.anim"})
            files.push_back(base + suffix);
        files.push_back("texture/model/" + s.name + ".tga");
        if (s.bodyGroups) {
            for (const char* suffix : {".pads.mesh", ".padsbig.mesh", ".armor.mesh"}) files.push_back(base + suffix);
            files.push_back("texture/model/" + s.name + "_armor.tga");
            files.push_back("texture/model/" + s.name + "_pads.tga");
        }
    }
    for (const FixedModel& m : kFixed) {
        const std::string base = std::string("model/fixed/") + m.name;
        files.push_back(base);
        for (int n = 0; n < m.levels; ++n)
            files.push_back(base + "." + m.name + (n == 0 ? std::string() : std::to_string(n)) + ".mesh");
        files.push_back(std::string("texture/model/") + m.name + ".tga");
    }
    for (const char* f : {"model/weapon/sword", "model/weapon/sword.blade.mesh", "model/weapon/sword.glow.mesh",
                          "texture/model/sword.tga", "model/weapon/pick", "model/weapon/pick.pick.mesh",
                          "texture/model/pick.tga"})
        files.push_back(f);
    for (const GlowKind& k : kGlowKinds) files.push_back(std::string("texture/model/") + k.name + ".tga");
    for (const WingStyle& w : kWings) {
        const std::string base = std::string("model/wing/") + w.name;
        for (const char* suffix : {"", ".small.mesh", ".large.mesh"}) files.push_back(base + suffix);
        files.push_back(std::string("texture/model/") + w.name + ".tga");
    }
    return files;
}

bool WriteSampleModels(const std::string& root) {
    Files out;
    out.root = root;
    WriteFallback(out);
    WriteScenery(out);
    for (const FigureStyle& s : kFigures) WriteFigure(out, s);
    for (const FixedModel& m : kFixed)
        WriteFlatModel(out, std::string("model/fixed/") + m.name, m.name, m.lo, m.hi, m.levels, m.argb);
    WriteWeapon(out);
    WritePick(out);
    for (const WingStyle& w : kWings) WriteWing(out, w);
    out.Put("texture/model/glow.tga", WriteTga(16, 16, Glow(16)));
    return out.ok;
}

}  // namespace modelgen
