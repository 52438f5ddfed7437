#pragma once
// Model effects that the geometry elements name by index: an animated colour,
// an animated texture-coordinate offset and scale, a flipbook over a range of
// materials, and the link effect, which is only kept. Each is read from its
// block of the model file, owned by its model and advanced once per frame by
// the model instance; a calculation walks its keys and allocates nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "km/vec2.h"

namespace vx {
namespace model {

class ModelReader;

// Animated ARGB colour that naming elements multiply their vertex colours by.
class FxColor {
public:
    struct tagKeyframe {
        uint32_t time;   // ms
        uint32_t color;  // alpha 24-31, red 16-23, green 8-15, blue 0-7
    };

    FxColor();

    // Reads one block and advances the cursor past it. 1, or 0 when the block
    // is damaged (the cursor is then failed and the effect holds no keys).
    int CreateFromBIN(ModelReader& cursor);
    // Sets the current colour for a time in ms. The keys repeat with the last
    // key's time as period; no segment found leaves the colour as it was.
    void Calculate(uint32_t time);

    uint32_t GetColor() const { return m_nCurColor; }
    bool UsesAnimTime() const { return m_nTimeSource != 0; }

    // Nonzero: runs on the instance's animation time; 0: on the game clock.
    uint32_t m_nTimeSource;
    std::string m_strName;
    std::vector<tagKeyframe> m_keys;
    // Opaque white until a calculation finds a segment.
    uint32_t m_nCurColor;
};

// Animated offset and scale that naming elements apply to their texture
// coordinates: (u × scale u + offset u, v × scale v + offset v).
class FxTexcoord {
public:
    struct tagKeyframe {
        uint32_t time;  // ms
        kmVec2 offset;
        kmVec2 scale;
    };

    FxTexcoord();

    // As FxColor::CreateFromBIN.
    int CreateFromBIN(ModelReader& cursor);
    // Sets the current offset and scale for a time in ms; linear between keys
    // when interpolating, else each key holds until the next.
    void Calculate(uint32_t time);

    bool UsesAnimTime() const { return m_nTimeSource != 0; }

    uint32_t m_nTimeSource;
    uint32_t m_nInterpolate;
    std::string m_strName;
    std::vector<tagKeyframe> m_keys;
    // Zero offset and unit scale until a calculation finds a segment.
    kmVec2 m_vCurOffset;
    kmVec2 m_vCurScale;
};

// Steps an element through the materials first..last, one every frame time
// of animation time.
class FxMaterialAnim {
public:
    FxMaterialAnim();

    // As FxColor::CreateFromBIN (12 bytes, no name).
    int CreateFromBIN(ModelReader& cursor);
    // Sets the current material for an animation time in ms. A cycle of zero
    // length (frame time 0, or last = first − 1) keeps the first material.
    void Calculate(uint32_t animTime);

    uint32_t GetCurMaterial() const { return m_nCurMaterial; }

    uint32_t m_nCurMaterial;
    uint32_t m_nFirstMaterial;
    uint32_t m_nLastMaterial;
    uint32_t m_nFrameTime;
};

// Read and kept; nothing animates or draws it.
class FxLink {
public:
    static const int kValueCount = 12;

    FxLink();

    // As FxColor::CreateFromBIN.
    int CreateFromBIN(ModelReader& cursor);

    std::string m_strName;
    uint32_t m_values[kValueCount];
};

}  // namespace model
}  // namespace vx
