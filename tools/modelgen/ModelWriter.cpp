/*
 * Turns in-memory descriptions of models, meshes and animations into byte buffers, and puts a
 * finished buffer on disk. WriteModel, WriteMesh and WriteAnim each fill a ByteWriter of their own
 * from front to back and return its bytes; the effect functions append their blocks to the writer
 * WriteModel passes them. No padding or field tags are written, so the order of the calls is the
 * format, and moving one write shifts everything behind it. A caller may pass a Layout, which
 * collects the byte offsets of named places as they are reached. WriteTga builds an image in the
 * same way.
 */
#include "ModelWriter.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace modelgen {

// Packs a float into 16 bits: sign, five exponent bits, ten mantissa bits. The result is always
// finite, since magnitudes too large, infinities and NaN all end as the largest half, 65504, with
// the sign kept.
uint16_t FloatToHalf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof(b));
    uint16_t sign = static_cast<uint16_t>((b >> 16) & 0x8000u);
    // Moves the exponent from the float's bias of 127 to the half's bias of 15. For 1.0 the stored
    // 127 becomes 15, and the result is 15 << 10 = 0x3C00.
    int exp = static_cast<int>((b >> 23) & 0xFFu) - 127 + 15;
    uint32_t mant = b & 0x7FFFFFu;
    // Magnitudes below 2^-14 become a zero of the same sign; no subnormal halves are produced.
    if (exp <= 0) return sign;
    if (exp >= 31) return static_cast<uint16_t>(sign | 0x7BFFu);
    // The mantissa loses its low 13 bits, and the highest of those decides the rounding. For
    // 1.99951171875 the mantissa 0x7FF000 gives 0x3FF with the rounding bit set, so 0x3FFF + 1 =
    // 0x4000, which is 2.0.
    uint32_t h = (static_cast<uint32_t>(exp) << 10) | (mant >> 13);
    h += (mant >> 12) & 1u;  // round half up; a carry moves into the exponent
    // The same carry from the top exponent would give the pattern for infinity: 65520 rounds up to
    // 0x7C00 and is held at 0x7BFF.
    if (h >= 0x7C00u) h = 0x7BFFu;
    return static_cast<uint16_t>(sign | h);
}

// Maps -1..1 linearly onto 0..255 and clamps what lies outside. -1 gives 0 and 1 gives 255; 0
// lands on 127.5, which std::round takes away from zero to 128.
uint8_t FloatToUnitByte(float f) {
    float b = std::round((f + 1.0f) * 255.0f / 2.0f);
    if (b < 0.0f) b = 0.0f;
    if (b > 255.0f) b = 255.0f;
    return static_cast<uint8_t>(b);
}

void ByteWriter::U16(uint16_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v));
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
}

// Shifting puts the lowest byte first whatever the host's byte order: 0x01020304 is stored as 04
// 03 02 01.
void ByteWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::F32(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof(b));
    U32(b);
}

void ByteWriter::Raw(const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + n);
}

// The prefix counts bytes, not characters, and no terminator follows. Names and paths in the
// model, mesh and animation files use this form, while the named effect blocks use LongString with
// its 32-bit length.
void ByteWriter::ShortString(const std::string& s) {
    S16(static_cast<int16_t>(s.size()));
    Raw(s.data(), s.size());
}

void ByteWriter::LongString(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    Raw(s.data(), s.size());
}

// ---- Effect blocks ----

void WriteColorFx(ByteWriter& w, const ColorFx& fx) {
    w.LongString(fx.name);
    w.U32(fx.timeSource);
    w.S32(static_cast<int32_t>(fx.keys.size()));
    for (const ColorFx::Key& k : fx.keys) {
        w.U32(k.time);
        w.U32(k.argb);
    }
}

void WriteTexcoordFx(ByteWriter& w, const TexcoordFx& fx) {
    w.LongString(fx.name);
    w.U32(fx.interpolate);
    w.U32(fx.timeSource);
    w.S32(static_cast<int32_t>(fx.keys.size()));
    for (const TexcoordFx::Key& k : fx.keys) {
        w.U32(k.time);
        w.F32(k.offsetU);
        w.F32(k.offsetV);
        w.F32(k.scaleU);
        w.F32(k.scaleV);
    }
}

void WriteMaterialAnimFx(ByteWriter& w, const MaterialAnimFx& fx) {
    // This block carries no name, unlike the other effect blocks, so it starts directly with its
    // numbers.
    w.U32(fx.frameTime);
    w.U32(fx.firstMaterial);
    w.U32(fx.lastMaterial);
}

void WriteLinkFx(ByteWriter& w, const LinkFx& fx) {
    w.LongString(fx.name);
    // No count precedes the values, so a reader has to know how many there are.
    for (uint32_t v : fx.values) w.U32(v);
}

void WriteParticleFx(ByteWriter& w, const ParticleFx& p) {
    w.LongString(p.name);
    // Taken after the name, whose length varies, so that the size check at the end covers the
    // parameters alone.
    const size_t start = w.Size();
    w.U32(p.shape);
    w.U32(p.material);
    w.U32(p.placement);
    w.U32(p.mesh);
    w.U32(p.joint);
    w.U32(p.windowStart);
    w.U32(p.windowEnd);
    // The order is part of the format: each value is followed by its range, and the Y acceleration
    // comes before X and Z.
    for (float f : {p.speed, p.speedRange, p.push, p.pushRange, p.accelY, p.accelYRange, p.accelX, p.accelXRange,
                    p.accelZ, p.accelZRange})
        w.F32(f);
    w.U32(p.life);
    w.U32(p.lifeRange);
    w.S32(p.motionDelay);
    for (float f : {p.width, p.widthRange, p.height, p.heightRange, p.rate, p.boxX, p.boxZ, p.coneAngle,
                    p.coneAngleRange})
        w.F32(f);
    w.S32(p.spinFactor);
    w.F32(p.spin);
    w.F32(p.spinRange);
    for (uint32_t c : p.colors) w.U32(c);
    w.F32(p.middle);
    for (float s : p.sizes) w.F32(s);
    w.U32(p.sheetColumns);
    w.U32(p.sheetRows);
    w.U32(p.sheetCycle);
    w.U32(p.spare);
    // The single fields take 148 bytes, which leaves 24 for colors and sizes: six four-byte values
    // between them. A mismatch is only reported; the block stays in the buffer and writing goes
    // on. A field added or removed above changes this sum.
    if (w.Size() - start != 172) std::fprintf(stderr, "modelgen: emitter parameters are not 172 bytes\n");
}

void WriteRibbonFx(ByteWriter& w, const RibbonFx& fx) {
    w.LongString(fx.name);
    w.U32(fx.material);
    w.U32(fx.joint);
    w.U32(fx.spare);
    w.F32(fx.firstOffset);
    w.F32(fx.secondOffset);
    for (uint32_t c : fx.colors) w.U32(c);
}

// ---- Model file ----

namespace {

// Does nothing without a layout, so the writers call it unconditionally. A key used twice keeps
// the later offset, which is why repeated parts carry their index in the key.
void Mark(Layout* layout, const std::string& key, size_t offset) {
    if (layout) (*layout)[key] = offset;
}

// Writes a 16-bit count and then each item through writeOne. The mark is set first, so the key
// points at the count itself, and an empty list still writes a count of zero.
template <class T, class F>
void WriteList(ByteWriter& w, Layout* layout, const char* key, const std::vector<T>& list, F writeOne) {
    Mark(layout, key, w.Size());
    w.S16(static_cast<int16_t>(list.size()));
    for (const T& item : list) writeOne(w, item);
}

}  // namespace

// Writes the sections in a fixed order: tables of textures, materials, meshes and joints, then the
// effect lists, the group tree, animations, boxes and attach values. Elements name their mesh and
// material by string but hold their effects as 16-bit numbers.
Bytes WriteModel(const ModelDesc& d, Layout* layout) {
    ByteWriter w;
    Mark(layout, "version", w.Size());
    w.S16(d.version);

    Mark(layout, "textures", w.Size());
    w.S16(static_cast<int16_t>(d.textures.size()));
    for (const TextureDesc& t : d.textures) {
        w.ShortString(t.name);
        w.ShortString(t.path);
    }

    Mark(layout, "materials", w.Size());
    w.S16(static_cast<int16_t>(d.materials.size()));
    for (const MaterialDesc& m : d.materials) {
        w.ShortString(m.name);
        w.ShortString(m.texture);
        for (float f : m.values) w.F32(f);
        w.U32(m.blendMode);
        w.U32(m.billboard);
        w.U32(m.twoSided);
        w.U32(m.value);
        w.U32(m.doubleColor);
    }

    Mark(layout, "meshes", w.Size());
    // The mesh, joint and subset counts are written unsigned, the other counts here signed.
    w.U16(static_cast<uint16_t>(d.meshes.size()));
    for (const std::string& m : d.meshes) w.ShortString(m);

    Mark(layout, "joints", w.Size());
    w.U16(static_cast<uint16_t>(d.joints.size()));
    for (size_t i = 0; i < d.joints.size(); ++i) {
        const JointDesc& j = d.joints[i];
        w.ShortString(j.name);
        w.S16(j.value);
        for (float f : j.bind) w.F32(f);
        Mark(layout, "joint" + std::to_string(i) + ".animations", w.Size());
        w.S16(static_cast<int16_t>(j.animations.size()));
        for (const std::string& a : j.animations) w.ShortString(a);
    }

    WriteList(w, layout, "colorFx", d.colorFx, WriteColorFx);
    WriteList(w, layout, "texcoordFx", d.texcoordFx, WriteTexcoordFx);
    WriteList(w, layout, "particleFx", d.particleFx, WriteParticleFx);
    WriteList(w, layout, "linkFx", d.linkFx, WriteLinkFx);
    WriteList(w, layout, "ribbonFx", d.ribbonFx, WriteRibbonFx);
    WriteList(w, layout, "materialAnimFx", d.materialAnimFx, WriteMaterialAnimFx);

    Mark(layout, "groups", w.Size());
    w.S16(static_cast<int16_t>(d.groups.size()));
    // Declared outside the loops, so elements are numbered through the whole model and not per
    // level. If the first group holds two elements in all, the first one of the next group is
    // marked "element2.mesh".
    size_t elementNo = 0;
    for (size_t g = 0; g < d.groups.size(); ++g) {
        const GroupDesc& group = d.groups[g];
        const std::string gk = "group" + std::to_string(g);
        w.ShortString(group.name);
        Mark(layout, gk + ".subsets", w.Size());
        w.U16(static_cast<uint16_t>(group.subsets.size()));
        for (size_t s = 0; s < group.subsets.size(); ++s) {
            const SubSetDesc& subset = group.subsets[s];
            const std::string sk = gk + ".subset" + std::to_string(s);
            w.ShortString(subset.name);
            Mark(layout, sk + ".levels", w.Size());
            w.S16(static_cast<int16_t>(subset.levels.size()));
            for (size_t l = 0; l < subset.levels.size(); ++l) {
                const LevelDesc& level = subset.levels[l];
                w.ShortString(level.name);
                Mark(layout, sk + ".level" + std::to_string(l) + ".elements", w.Size());
                w.S16(static_cast<int16_t>(level.elements.size()));
                for (const ElementDesc& e : level.elements) {
                    const std::string ek = "element" + std::to_string(elementNo++);
                    Mark(layout, ek + ".mesh", w.Size());
                    w.ShortString(e.mesh);
                    Mark(layout, ek + ".material", w.Size());
                    w.ShortString(e.material);
                    Mark(layout, ek + ".colorFx", w.Size());
                    w.S16(e.colorFx);
                    Mark(layout, ek + ".texcoordFx", w.Size());
                    w.S16(e.texcoordFx);
                    Mark(layout, ek + ".particleFx", w.Size());
                    w.S16(e.particleFx);
                    w.S16(e.value);
                    Mark(layout, ek + ".materialAnim", w.Size());
                    w.S16(e.materialAnim);
                }
            }
        }
    }

    Mark(layout, "animations", w.Size());
    w.S16(static_cast<int16_t>(d.animations.size()));
    for (size_t i = 0; i < d.animations.size(); ++i) {
        const AnimDescDesc& a = d.animations[i];
        Mark(layout, "animation" + std::to_string(i) + ".name", w.Size());
        w.ShortString(a.name);
        w.U32(a.id);
        w.S16(a.fileIndex);
        w.S16(a.length);
    }

    Mark(layout, "boxes", w.Size());
    w.S16(static_cast<int16_t>(d.boxes.size()));
    for (const BoxDesc& b : d.boxes) {
        for (float f : b.a) w.F32(f);
        for (float f : b.b) w.F32(f);
    }

    Mark(layout, "attach", w.Size());
    // Written without a count, so a reader must know the number of values beforehand.
    for (int16_t a : d.attach) w.S16(a);
    return w.bytes();
}

// ---- Mesh file ----

Bytes WriteMesh(const MeshDesc& d, Layout* layout) {
    ByteWriter w;
    w.U16(d.value);
    Mark(layout, "name", w.Size());
    w.ShortString(d.name);
    Mark(layout, "vertices", w.Size());
    w.U32(static_cast<uint32_t>(d.vertices.size()));
    for (size_t i = 0; i < d.vertices.size(); ++i) {
        const VertexDesc& v = d.vertices[i];
        for (float f : v.pos) w.Half(f);
        for (float f : v.normal) w.UnitByte(f);
        // The offset lies behind the packed position and normal. The second joint number follows
        // three bytes later, after a two-byte joint number and a one-byte weight.
        Mark(layout, "vertex" + std::to_string(i) + ".joint0", w.Size());
        w.U16(v.joint0);
        w.U8(v.weight0);
        w.U16(v.joint1);
        w.U8(v.weight1);
    }
    Mark(layout, "colors", w.Size());
    w.U32(static_cast<uint32_t>(d.colors.size()));
    for (uint32_t c : d.colors) w.Raw(&c, 4);
    Mark(layout, "corners", w.Size());
    w.U32(static_cast<uint32_t>(d.corners.size()));
    for (const CornerDesc& c : d.corners) {
        // Corner coordinates are packed by the same call as the normals, one byte each.
        w.UnitByte(c.u);
        w.UnitByte(c.v);
    }
    Mark(layout, "faces", w.Size());
    w.U32(static_cast<uint32_t>(d.faces.size()));
    for (size_t i = 0; i < d.faces.size(); ++i) {
        Mark(layout, "face" + std::to_string(i), w.Size());
        // All vertex numbers of a face come before its corner numbers, not in pairs. Since the two
        // are separate, one vertex can appear with different corners in different faces.
        for (uint16_t x : d.faces[i].vertices) w.U16(x);
        for (uint16_t x : d.faces[i].corners) w.U16(x);
    }
    return w.bytes();
}

// ---- Animation file ----

Bytes WriteAnim(const AnimFileDesc& d, Layout* layout) {
    ByteWriter w;
    Mark(layout, "joints", w.Size());
    // A negative jointCount means the number of tracks. Any other value is written as given, even
    // if it differs: a jointCount of 5 with two tracks stores 5, followed by two tracks.
    w.S16(static_cast<int16_t>(d.jointCount < 0 ? static_cast<int>(d.tracks.size()) : d.jointCount));
    for (size_t i = 0; i < d.tracks.size(); ++i) {
        const TrackDesc& t = d.tracks[i];
        w.ShortString(t.name);
        w.S16(t.value);
        Mark(layout, "track" + std::to_string(i) + ".keys", w.Size());
        w.S16(static_cast<int16_t>(t.keys.size()));
        for (const KeyDesc& k : t.keys) {
            w.S16(k.time);
            for (float f : k.pos) w.Half(f);
            for (float f : k.rot) w.Half(f);
            for (float f : k.scale) w.Half(f);
        }
    }
    return w.bytes();
}

// ---- Files ----

bool WriteFileAtomic(const std::string& path, const Bytes& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // A bare file name has no parent, and asking for an empty directory path would be an error. A
    // directory that already exists is not one.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) return false;
    // The temporary file sits beside the target, so the rename stays within one file system and
    // replaces the target in one step. The process id keeps parallel processes apart; two calls
    // for one path within a process share the name.
    std::string tmp = path + ".tmp." + std::to_string(static_cast<long>(::getpid()));
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because buffered bytes may reach the disk only now and a failure
        // then shows in the stream's state.
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        // Reuses ec, which is fine here since the result is already decided.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// Builds an uncompressed 32-bit TGA image from pixels given row by row, the top row first.
Bytes WriteTga(int w, int h, const std::vector<uint32_t>& argb) {
    ByteWriter out;
    // Width and height are split into low and high byte: 300 is stored as 44, 1. Both therefore
    // have to fit 16 bits.
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                                static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), 32, 0x28};
    out.Raw(header, sizeof(header));  // descriptor: 8 alpha bits, first row at the top
    for (int i = 0; i < w * h; ++i) {
        // Pixels missing from a short list become opaque white, so an empty list gives a plain
        // white image; surplus entries are ignored.
        uint32_t c = i < static_cast<int>(argb.size()) ? argb[i] : 0xFFFFFFFFu;
        out.U8(static_cast<uint8_t>(c));        // blue
        out.U8(static_cast<uint8_t>(c >> 8));   // green
        out.U8(static_cast<uint8_t>(c >> 16));  // red
        out.U8(static_cast<uint8_t>(c >> 24));  // alpha
    }
    return out.bytes();
}

}  // namespace modelgen
