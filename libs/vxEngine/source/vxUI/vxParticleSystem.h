#pragma once
// vx::ui::ParticleSystem: the 2-D particle emitter of interface pages, read
// from a particle file (an XML property list of key/value pairs). The emitter
// is not a scene node: its owner creates it, places it with setPosition,
// restarts it with resetSystem, and each frame calls update (seconds of game
// time) and then draw. ParticleSystemQuad is the drawable variant: one
// coloured, textured quad per live particle, one indexed draw call.
//
// All storage is allocated when the capacity is set; update and draw never
// allocate. Main thread only; random draws go through cc::random.

#include <cstdint>
#include <string>

#include <GLES2/gl2.h>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "km/km.h"
#include "vxMath/vxMath.h"

namespace vx {
namespace graphics {

// Source and destination blend factors as GL ES values
// (1 one, 770 source alpha, 771 one minus source alpha).
struct tagBlendFunc {
    uint32_t src;
    uint32_t dst;
};

}  // namespace graphics

namespace ui {

// Where live particles are drawn relative to the emitter.
enum E_PositionType {
    // Particles stay where they were born when the emitter moves.
    PARTICLE_POSITION_FREE = 0,
    // Particles keep their offset from the emitter's current position.
    PARTICLE_POSITION_RELATIVE = 1,
    // Particles are drawn at their position plus the emitter's position.
    PARTICLE_POSITION_GROUPED = 2,
};

// Emitter modes.
const int PARTICLE_MODE_GRAVITY = 0;
const int PARTICLE_MODE_RADIUS = 1;

// Largest capacity: six 16-bit indices per particle address 4 vertices each,
// so 4 × capacity must stay within 65,536 vertices.
const unsigned int PARTICLE_MAX_CAPACITY = 65536u / 4u;

// Largest inflated size of a file's embedded texture data.
const unsigned long PARTICLE_MAX_EMBEDDED_IMAGE_BYTES = 4ul * 1024ul * 1024ul;

struct tagParticle {
    kmVec2 pos;        // relative to the emitter
    kmVec2 startPos;   // the emitter position at birth
    vx::math::FourFloatColor color;
    vx::math::FourFloatColor deltaColor;  // per second
    float size;
    float deltaSize;
    float rotation;    // degrees
    float deltaRotation;
    float timeToLive;  // seconds

    // Gravity mode.
    kmVec2 dir;        // velocity
    float radialAccel;
    float tangentialAccel;

    // Radius mode.
    float angle;       // radians
    float degreesPerSecond;  // radians per second despite the name
    float radius;
    float deltaRadius;
};

class ParticleSystem : public cc::CCObject {
public:
    ParticleSystem();
    // Releases the particle array and the texture handle, and leaves the
    // notification centre.
    ~ParticleSystem() override;

    // New emitter read from the file, owned by the caller (one reference, not
    // autoreleased; delete or release it). Null when the file cannot be read or
    // has no root or dictionary element.
    static ParticleSystem* create(const char* pszFile);

    // 1 on success (including files that give a capacity of 0), 0 for an
    // unreadable file, a missing root element or a root without child element.
    bool initWithFile(const char* pszFile);

    // Active, elapsed 0, every live particle dropped; the next update emits at once.
    void resetSystem();
    // Ends emission; live particles play out.
    void stopSystem();
    // Starts one particle: 0 when the system is full.
    bool addParticle();
    void initParticle(tagParticle* pParticle);
    bool isFull() const;

    const std::string& getFileName() const { return m_strFileName; }
    float getElapsed() const { return m_fElapsed; }
    float getEmitCounter() const { return m_fEmitCounter; }
    unsigned int getParticleIndex() const { return m_uParticleIdx; }
    unsigned int getAllocatedParticles() const { return m_uAllocatedParticles; }
    // Live particles, the first getParticleCount() entries.
    const tagParticle* getParticles() const { return m_pParticles; }

    // ---- Frame ----
    // Skips frames longer than 0.1 s entirely.
    void update(float dt) override;
    virtual unsigned int getParticleCount() const;

    // ---- Properties (modes noted where only one mode uses them) ----
    virtual float getDuration() const;
    virtual void setDuration(float f);  // −1 = forever
    virtual kmVec2 getPosition() const;
    virtual void setPosition(const kmVec2& pos);
    virtual kmVec2 getSourcePosition() const;
    virtual void setSourcePosition(const kmVec2& pos);
    virtual kmVec2 getPosVar() const;
    virtual void setPosVar(const kmVec2& pos);
    virtual float getLife() const;
    virtual void setLife(float f);
    virtual float getLifeVar() const;
    virtual void setLifeVar(float f);
    virtual float getAngle() const;  // degrees
    virtual void setAngle(float f);
    virtual float getAngleVar() const;
    virtual void setAngleVar(float f);

    virtual kmVec2 getGravity() const;  // gravity mode
    virtual void setGravity(const kmVec2& g);
    virtual float getSpeed() const;
    virtual void setSpeed(float f);
    virtual float getSpeedVar() const;
    virtual void setSpeedVar(float f);
    virtual float getTangentialAccel() const;
    virtual void setTangentialAccel(float f);
    virtual float getTangentialAccelVar() const;
    virtual void setTangentialAccelVar(float f);
    virtual float getRadialAccel() const;
    virtual void setRadialAccel(float f);
    virtual float getRadialAccelVar() const;
    virtual void setRadialAccelVar(float f);
    virtual bool getRotationIsDir() const;
    virtual void setRotationIsDir(bool b);

    virtual float getStartRadius() const;  // radius mode
    virtual void setStartRadius(float f);
    virtual float getStartRadiusVar() const;
    virtual void setStartRadiusVar(float f);
    virtual float getEndRadius() const;  // −1 keeps the radius
    virtual void setEndRadius(float f);
    virtual float getEndRadiusVar() const;
    virtual void setEndRadiusVar(float f);
    virtual float getRotatePerSecond() const;  // degrees per second
    virtual void setRotatePerSecond(float f);
    virtual float getRotatePerSecondVar() const;
    virtual void setRotatePerSecondVar(float f);

    virtual bool isActive() const;
    // True for the factors (770, 1).
    virtual bool isBlendAdditive() const;
    // True → (770, 1); false → (770, 771) for a texture without premultiplied
    // alpha, else (1, 771).
    virtual void setBlendAdditive(bool bAdditive);

    virtual float getStartSize() const;
    virtual void setStartSize(float f);
    virtual float getStartSizeVar() const;
    virtual void setStartSizeVar(float f);
    virtual float getEndSize() const;  // −1 keeps the size
    virtual void setEndSize(float f);
    virtual float getEndSizeVar() const;
    virtual void setEndSizeVar(float f);
    virtual vx::math::FourFloatColor getStartColor() const;
    virtual void setStartColor(const vx::math::FourFloatColor& c);
    virtual vx::math::FourFloatColor getStartColorVar() const;
    virtual void setStartColorVar(const vx::math::FourFloatColor& c);
    virtual vx::math::FourFloatColor getEndColor() const;
    virtual void setEndColor(const vx::math::FourFloatColor& c);
    virtual vx::math::FourFloatColor getEndColorVar() const;
    virtual void setEndColorVar(const vx::math::FourFloatColor& c);
    virtual float getStartSpin() const;  // degrees
    virtual void setStartSpin(float f);
    virtual float getStartSpinVar() const;
    virtual void setStartSpinVar(float f);
    virtual float getEndSpin() const;
    virtual void setEndSpin(float f);
    virtual float getEndSpinVar() const;
    virtual void setEndSpinVar(float f);
    virtual float getEmissionRate() const;  // particles per second
    virtual void setEmissionRate(float f);
    virtual unsigned int getTotalParticles() const;
    // Sets the particles in use, limited to the allocated capacity.
    virtual void setTotalParticles(unsigned int n);
    virtual unsigned int getTexture() const;  // texture handle, 0 = none
    // Takes over one use of the handle (releasing the old one) when it differs
    // from the current handle, then updateBlendFunc.
    virtual void setTexture(unsigned int nHandle);
    virtual const std::string& getTextureName() const;
    virtual void setTextureName(const std::string& strName);
    virtual vx::graphics::tagBlendFunc getBlendFunc() const;
    // Stores the factors and runs updateBlendFunc when they differ.
    virtual void setBlendFunc(const vx::graphics::tagBlendFunc& blend);
    virtual bool getOpacityModifyRGB() const;
    virtual void setOpacityModifyRGB(bool b);
    virtual E_PositionType getPositionType() const;
    virtual void setPositionType(E_PositionType e);
    virtual int getEmitterMode() const;  // 0 gravity, otherwise radius
    virtual void setEmitterMode(int n);

    // Capacity n: 1, or 0 when n is above PARTICLE_MAX_CAPACITY or storage
    // cannot be allocated (the emitter then keeps capacity 0).
    virtual bool initWithTotalParticles(unsigned int n);
    virtual void postStep();
    virtual void updateWithNoTime();
    // Texture coordinates of every quad from a rectangle in texture pixels.
    virtual void initTexCoordsWithRect(const cc::CCRect& rect);
    virtual void updateQuadWithParticle(tagParticle* pParticle, const kmVec2& newPosition);
    virtual void updateBlendFunc();

protected:
    // Decodes embedded texture data (Base64, then gzip or zlib, then an image)
    // into a texture handle; 0 with a console line when any step fails.
    unsigned int loadEmbeddedTexture(const char* pszBase64);
    void releaseParticles();

    std::string m_strFileName;
    float m_fElapsed;

    // Gravity mode.
    kmVec2 m_tGravity;
    float m_fSpeed;
    float m_fSpeedVar;
    float m_fTangentialAccel;
    float m_fTangentialAccelVar;
    float m_fRadialAccel;
    float m_fRadialAccelVar;
    uint8_t m_bRotationIsDir;

    // Radius mode.
    float m_fStartRadius;
    float m_fStartRadiusVar;
    float m_fEndRadius;
    float m_fEndRadiusVar;
    float m_fRotatePerSecond;
    float m_fRotatePerSecondVar;

    tagParticle* m_pParticles;
    float m_fEmitCounter;
    unsigned int m_uParticleIdx;
    unsigned int m_uAllocatedParticles;
    uint8_t m_bIsActive;
    unsigned int m_uParticleCount;
    float m_fDuration;
    kmVec2 m_tPosition;
    kmVec2 m_tSourcePosition;
    kmVec2 m_tPosVar;
    float m_fLife;
    float m_fLifeVar;
    float m_fAngle;
    float m_fAngleVar;
    float m_fStartSize;
    float m_fStartSizeVar;
    float m_fEndSize;
    float m_fEndSizeVar;
    vx::math::FourFloatColor m_tStartColor;
    vx::math::FourFloatColor m_tStartColorVar;
    vx::math::FourFloatColor m_tEndColor;
    vx::math::FourFloatColor m_tEndColorVar;
    float m_fStartSpin;
    float m_fStartSpinVar;
    float m_fEndSpin;
    float m_fEndSpinVar;
    float m_fEmissionRate;
    unsigned int m_uTotalParticles;
    unsigned int m_uTexture;
    std::string m_strTextureName;
    vx::graphics::tagBlendFunc m_tBlendFunc;
    uint8_t m_bOpacityModifyRGB;
    E_PositionType m_ePositionType;
    int m_nEmitterMode;

private:
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;
};

// One vertex of a particle quad: 24 bytes, z never written.
struct tagParticleVertex {
    float x;
    float y;
    float z;
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
    float u;
    float v;
};

// Corners: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right.
struct tagParticleQuad {
    tagParticleVertex v[4];
};

static_assert(sizeof(tagParticleVertex) == 24, "particle vertex is 24 bytes");
static_assert(sizeof(tagParticleQuad) == 96, "particle quad is 96 bytes");

class ParticleSystemQuad : public ParticleSystem {
public:
    ParticleSystemQuad();
    // Frees the quad and index arrays, the buffer objects and the vertex array object.
    ~ParticleSystemQuad() override;

    // New drawable emitter owned by the caller (one reference, not
    // autoreleased; delete or release it), or null as for ParticleSystem::create.
    static ParticleSystemQuad* create(const char* pszFile);

    // Capacity n with zeroed quads, the index pattern and fresh GL buffers.
    bool initWithTotalParticles(unsigned int n) override;
    // Grows every array to n when n exceeds the capacity (nothing changes when
    // that fails or n is above PARTICLE_MAX_CAPACITY), sets the total, resets.
    void setTotalParticles(unsigned int n) override;
    // Uploads the quads of this frame to the vertex buffer.
    void postStep() override;
    void initTexCoordsWithRect(const cc::CCRect& rect) override;
    void updateQuadWithParticle(tagParticle* pParticle, const kmVec2& newPosition) override;
    // The whole texture of the handle; an empty handle changes nothing.
    void setTexture(unsigned int nHandle) override;
    // Switches to the handle when it differs, then sets texture coordinates from rect.
    void setTextureWithRect(unsigned int nHandle, const cc::CCRect& rect);
    // One draw call for the particles processed by the last update.
    virtual void draw();

    // Recreates the vertex array object and the buffer objects (GL context lost).
    void listenBackToForeground(cc::CCObject* pSender);

    const tagParticleQuad* getQuads() const { return m_pQuads; }
    const uint16_t* getIndices() const { return m_pIndices; }

private:
    void initIndices(unsigned int nFrom, unsigned int nTo);
    void setupVBOandVAO();
    void deleteBuffers();

    tagParticleQuad* m_pQuads;
    uint16_t* m_pIndices;
    GLuint m_uVAOname;
    GLuint m_pBuffersVBO[2];
};

}  // namespace ui
}  // namespace vx
