#pragma once
// Writer of the engine's binary model formats: the model file, ".mesh" and
// ".anim" side files and the effect blocks inside the model file. Used by the
// modelgen tool for the sample models and by tests to make fixtures. It
// writes what it is given, including values the engine refuses, so tests can
// build damaged files; Layout records where each count was written.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace modelgen {

using Bytes = std::vector<uint8_t>;

// Float to IEEE half, rounded to nearest; magnitudes below the smallest
// normal half give a signed zero, above the largest give the largest.
uint16_t FloatToHalf(float f);
// Float in −1..1 to the unit byte b with 2·b/255 − 1 nearest to it.
uint8_t FloatToUnitByte(float f);

// Little-endian byte sink.
class ByteWriter {
public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v);
    void S16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v);
    void S32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v);
    void Half(float v) { U16(FloatToHalf(v)); }
    void UnitByte(float v) { U8(FloatToUnitByte(v)); }
    void Raw(const void* data, size_t n);
    // s16 byte count, then the bytes (no terminator).
    void ShortString(const std::string& s);
    // u32 byte count, then the bytes.
    void LongString(const std::string& s);

    size_t Size() const { return m_bytes.size(); }
    Bytes& bytes() { return m_bytes; }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Named offsets of fields in a written file ("textures", "joints",
// "group0.subsets", "element0.material", ...): tests patch them to make
// damaged files.
using Layout = std::map<std::string, size_t>;

// ---- Effect blocks ----

struct ColorFx {
    struct Key {
        uint32_t time;
        uint32_t argb;
    };
    std::string name;
    uint32_t timeSource = 0;
    std::vector<Key> keys;
};

struct TexcoordFx {
    struct Key {
        uint32_t time;
        float offsetU, offsetV, scaleU, scaleV;
    };
    std::string name;
    uint32_t interpolate = 1;
    uint32_t timeSource = 0;
    std::vector<Key> keys;
};

struct MaterialAnimFx {
    uint32_t frameTime = 100;
    uint32_t firstMaterial = 0;
    uint32_t lastMaterial = 0;
};

struct LinkFx {
    std::string name;
    uint32_t values[12] = {};
};

// The 172 bytes of emitter parameters in file order, with the engine's defaults.
struct ParticleFx {
    std::string name;
    uint32_t shape = 0;
    uint32_t material = 0;
    uint32_t placement = 1;  // nonzero: joint emitter
    uint32_t mesh = 0;
    uint32_t joint = 0;
    uint32_t windowStart = 0;
    uint32_t windowEnd = 100;
    float speed = 0.1f, speedRange = 0.0f;
    float push = 0.0f, pushRange = 0.0f;
    float accelY = 0.0f, accelYRange = 0.0f;
    float accelX = 0.0f, accelXRange = 0.0f;
    float accelZ = 0.0f, accelZRange = 0.0f;
    uint32_t life = 300, lifeRange = 0;
    int32_t motionDelay = 0;
    float width = 0.25f, widthRange = 0.0f;
    float height = 0.25f, heightRange = 0.0f;
    float rate = 5.0f;
    float boxX = 0.1f, boxZ = 0.1f;
    float coneAngle = 60.0f, coneAngleRange = 30.0f;
    int32_t spinFactor = 0;
    float spin = 0.0f, spinRange = 0.0f;
    uint32_t colors[3] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
    float middle = 0.5f;
    float sizes[3] = {1.0f, 1.0f, 1.0f};
    uint32_t sheetColumns = 1, sheetRows = 1, sheetCycle = 400;
    uint32_t spare = 0;
};

struct RibbonFx {
    std::string name;
    uint32_t material = 0;
    uint32_t joint = 0;
    uint32_t spare = 0;
    float firstOffset = 0.0f;
    float secondOffset = 1.0f;
    uint32_t colors[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
};

void WriteColorFx(ByteWriter& w, const ColorFx& fx);
void WriteTexcoordFx(ByteWriter& w, const TexcoordFx& fx);
void WriteMaterialAnimFx(ByteWriter& w, const MaterialAnimFx& fx);
void WriteLinkFx(ByteWriter& w, const LinkFx& fx);
void WriteParticleFx(ByteWriter& w, const ParticleFx& fx);
void WriteRibbonFx(ByteWriter& w, const RibbonFx& fx);

// ---- Model file ----

struct TextureDesc {
    std::string name;
    std::string path;  // below "texture/"
};

struct MaterialDesc {
    std::string name;
    std::string texture;
    float values[4] = {0, 0, 0, 0};
    uint32_t blendMode = 0;
    uint32_t billboard = 0;
    uint32_t twoSided = 0;
    uint32_t value = 0;
    uint32_t doubleColor = 0;
};

struct JointDesc {
    std::string name;
    int16_t value = 0;
    float bind[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<std::string> animations;  // entry n: animation file index n
};

struct ElementDesc {
    std::string mesh;
    std::string material;
    int16_t colorFx = -1;
    int16_t texcoordFx = -1;
    int16_t particleFx = -1;
    int16_t value = 0;
    int16_t materialAnim = -1;
};

struct LevelDesc {
    std::string name;
    std::vector<ElementDesc> elements;
};

struct SubSetDesc {
    std::string name;
    std::vector<LevelDesc> levels;
};

struct GroupDesc {
    std::string name;
    std::vector<SubSetDesc> subsets;
};

struct AnimDescDesc {
    std::string name;
    uint32_t id = 0;
    int16_t fileIndex = 0;
    int16_t length = 1000;
};

struct BoxDesc {
    float a[3];
    float b[3];
};

struct ModelDesc {
    int16_t version = 1;
    std::vector<TextureDesc> textures;
    std::vector<MaterialDesc> materials;
    std::vector<std::string> meshes;
    std::vector<JointDesc> joints;
    std::vector<ColorFx> colorFx;
    std::vector<TexcoordFx> texcoordFx;
    std::vector<ParticleFx> particleFx;
    std::vector<LinkFx> linkFx;
    std::vector<RibbonFx> ribbonFx;
    std::vector<MaterialAnimFx> materialAnimFx;
    std::vector<GroupDesc> groups;
    std::vector<AnimDescDesc> animations;
    std::vector<BoxDesc> boxes;
    int16_t attach[23];

    ModelDesc() {
        for (int16_t& a : attach) a = -1;
    }
};

// Layout keys: "version", "textures", "materials", "meshes", "joints",
// "joint<i>.animations", "colorFx", "texcoordFx", "particleFx", "linkFx",
// "ribbonFx", "materialAnimFx", "groups", "group<g>.subsets",
// "group<g>.subset<s>.levels", "...level<l>.elements" (first group's first
// subset and level as "group0.subset0.level0.elements"), "element<n>.<field>"
// for the n-th element written (colorFx, texcoordFx, particleFx,
// materialAnim), "animations", "animation<i>.name", "boxes", "attach".
Bytes WriteModel(const ModelDesc& desc, Layout* layout = nullptr);

// ---- Mesh file ----

struct VertexDesc {
    float pos[3] = {0, 0, 0};
    float normal[3] = {0, 1, 0};
    uint16_t joint0 = 0;
    uint8_t weight0 = 255;
    uint16_t joint1 = 0;
    uint8_t weight1 = 0;
};

struct CornerDesc {
    float u = 0, v = 0;
};

struct FaceDesc {
    uint16_t vertices[3];
    uint16_t corners[3];
};

struct MeshDesc {
    uint16_t value = 0;
    std::string name;
    std::vector<VertexDesc> vertices;
    std::vector<uint32_t> colors;  // bytes red, green, blue, alpha in memory order
    std::vector<CornerDesc> corners;
    std::vector<FaceDesc> faces;
};

// Layout keys: "name", "vertices", "vertex<i>.joint0", "colors", "corners",
// "faces", "face<i>".
Bytes WriteMesh(const MeshDesc& desc, Layout* layout = nullptr);

// ---- Animation file ----

struct KeyDesc {
    int16_t time = 0;
    float pos[3] = {0, 0, 0};
    float rot[4] = {0, 0, 0, 1};
    float scale[3] = {1, 1, 1};
};

struct TrackDesc {
    std::string name;
    int16_t value = 0;
    std::vector<KeyDesc> keys;
};

struct AnimFileDesc {
    int jointCount = -1;  // −1: the number of tracks
    std::vector<TrackDesc> tracks;  // one per joint, in joint order
};

// Layout keys: "joints", "track<i>.keys".
Bytes WriteAnim(const AnimFileDesc& desc, Layout* layout = nullptr);

// ---- Files ----

// Writes through a temporary file in the same folder and a rename, creating
// the folders; false on any error (nothing half-written is left).
bool WriteFileAtomic(const std::string& path, const Bytes& bytes);

// 32-bit uncompressed TGA of w × h pixels (0xAARRGGBB, first row at the top).
Bytes WriteTga(int w, int h, const std::vector<uint32_t>& argb);

}  // namespace modelgen
