/*
 * Simulates particle effects read from XML key and value files and draws them as textured quads
 * through OpenGL. ParticleSystem loads the settings, emits particles, ages and moves them, and
 * hands each living one to updateQuadWithParticle. ParticleSystemQuad supplies that hook, turning
 * a particle into four vertices, and keeps the vertex and index buffers. Living particles fill the
 * front of m_pParticles without gaps, and m_uParticleIdx tells postStep and draw how many quads
 * the last update wrote. Load first, then call update before draw in a frame, since draw shows
 * what update prepared.
 */
#include "vxUI/vxParticleSystem.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "platform/CCImage.h"
#include "platform/CCRandom.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/CCNotificationCenter.h"
#include "support/base64.h"
#include "textures/CCTexture2D.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxResource/vxResource.h"

namespace vx {
namespace ui {

namespace {

const float kDegToRad = 0.0174532924f;
// The sign is negative because particle rotation turns clockwise in updateQuadWithParticle,
// whereas atan2 measures counter-clockwise.
const float kRadToDegNeg = -57.29578f;
const uint32_t kBlendOne = GL_ONE;
const uint32_t kBlendSrcAlpha = GL_SRC_ALPHA;
const uint32_t kBlendOneMinusSrcAlpha = GL_ONE_MINUS_SRC_ALPHA;
const char* const kForegroundEvent = "event_come_to_foreground";

// Longest embedded texture text: Base64 of a compressed image within the inflate cap.
const size_t kMaxEmbeddedTextLength = PARTICLE_MAX_EMBEDDED_IMAGE_BYTES * 2;

// Uniform in [−1, 1).
inline float randMinus1To1()
{
    return cc::random::Float01() * 2.0f - 1.0f;
}

// Colour channel to a vertex byte: × 255 truncated, held to 0..255 (NaN gives 0).
inline uint8_t channelToByte(float c)
{
    const float v = c * 255.0f;
    // The test is negated so that NaN, which fails every comparison, ends here too.
    if (!(v > 0.0f))
        return 0;
    // Large values and infinity must leave before the cast, since converting a float that does not
    // fit into an int is undefined. An ordinary 0.5 becomes 127.5 and is cut to 127.
    if (v >= 255.0f)
        return 255;
    return static_cast<uint8_t>(static_cast<int>(v));
}

// Checks a requested capacity before memory is taken for it. A negative count in a file arrives
// here as a huge unsigned number.
bool capacityAllowed(unsigned int n, const std::string& file)
{
    if (n <= PARTICLE_MAX_CAPACITY)
        return true;
    vx::console::OutputEx(12, "%s: maxParticles %u is above the limit of %u\n", file.c_str(), n,
                          PARTICLE_MAX_CAPACITY);
    return false;
}

// gzip or zlib stream (detected from its header) into out, at most cap bytes.
// False for a damaged or truncated stream, trailing checksum or length
// mismatches, and output beyond the cap.
bool inflateCapped(const unsigned char* in, size_t inLen, std::vector<unsigned char>& out, size_t cap)
{
    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    // 15 is the largest window size, and the added 32 makes zlib accept either a gzip or a zlib
    // header.
    if (inflateInit2(&zs, 15 + 32) != Z_OK)
        return false;
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = static_cast<uInt>(inLen);
    unsigned char chunk[16384];
    bool ok = false;
    for (;;) {
        zs.next_out = chunk;
        zs.avail_out = sizeof(chunk);
        const int ret = inflate(&zs, Z_NO_FLUSH);
        // A truncated stream also ends here: when the input is used up and no progress is
        // possible, inflate returns Z_BUF_ERROR. Success is reached only through Z_STREAM_END
        // below.
        if (ret != Z_OK && ret != Z_STREAM_END)
            break;
        const size_t got = sizeof(chunk) - zs.avail_out;
        // The size is tested before the chunk is appended, so the output never grows past the cap,
        // however strongly the data is compressed.
        if (out.size() + got > cap)
            break;
        out.insert(out.end(), chunk, chunk + got);
        if (ret == Z_STREAM_END) {
            ok = true;
            break;
        }
    }
    inflateEnd(&zs);
    return ok;
}

typedef std::map<std::string, std::string> KeyValues;

// The pointer refers to the string inside the map and holds as long as that entry is unchanged.
// Null means that the key is absent, while a key with no text gives an empty string.
const char* findValue(const KeyValues& values, const char* key)
{
    const KeyValues::const_iterator it = values.find(key);
    return it == values.end() ? nullptr : it->second.c_str();
}

// A missing key leaves the target as it was, so the values set before the call act as defaults.
// readInt and readColor follow the same rule.
void readFloat(const KeyValues& values, const char* key, float& out)
{
    if (const char* v = findValue(values, key))
        out = vx::math::str2float(v);
}

void readInt(const KeyValues& values, const char* key, int& out)
{
    if (const char* v = findValue(values, key))
        out = vx::math::str2int32(v);
}

// Joins the prefix and the channel name into a key: "startColor" reads "startColorRed",
// "startColorGreen" and so on.
void readColor(const KeyValues& values, const char* prefix, vx::math::FourFloatColor& out)
{
    const std::string p(prefix);
    readFloat(values, (p + "Red").c_str(), out.r);
    readFloat(values, (p + "Green").c_str(), out.g);
    readFloat(values, (p + "Blue").c_str(), out.b);
    readFloat(values, (p + "Alpha").c_str(), out.a);
}

}  // namespace

// ---- ParticleSystem ----

ParticleSystem::ParticleSystem()
    : m_fElapsed(0),
      m_tGravity{0, 0},
      m_fSpeed(0),
      m_fSpeedVar(0),
      m_fTangentialAccel(0),
      m_fTangentialAccelVar(0),
      m_fRadialAccel(0),
      m_fRadialAccelVar(0),
      m_bRotationIsDir(0),
      m_fStartRadius(0),
      m_fStartRadiusVar(0),
      m_fEndRadius(0),
      m_fEndRadiusVar(0),
      m_fRotatePerSecond(0),
      m_fRotatePerSecondVar(0),
      m_pParticles(nullptr),
      m_fEmitCounter(0),
      m_uParticleIdx(0),
      m_uAllocatedParticles(0),
      m_bIsActive(0),
      m_uParticleCount(0),
      m_fDuration(0),
      m_tPosition{0, 0},
      m_tSourcePosition{0, 0},
      m_tPosVar{0, 0},
      m_fLife(0),
      m_fLifeVar(0),
      m_fAngle(0),
      m_fAngleVar(0),
      m_fStartSize(0),
      m_fStartSizeVar(0),
      m_fEndSize(0),
      m_fEndSizeVar(0),
      m_tStartColor{0, 0, 0, 0},
      m_tStartColorVar{0, 0, 0, 0},
      m_tEndColor{0, 0, 0, 0},
      m_tEndColorVar{0, 0, 0, 0},
      m_fStartSpin(0),
      m_fStartSpinVar(0),
      m_fEndSpin(0),
      m_fEndSpinVar(0),
      m_fEmissionRate(0),
      m_uTotalParticles(0),
      m_uTexture(0),
      m_tBlendFunc{kBlendSrcAlpha, kBlendOneMinusSrcAlpha},
      m_bOpacityModifyRGB(0),
      m_ePositionType(PARTICLE_POSITION_FREE),
      m_nEmitterMode(PARTICLE_MODE_GRAVITY)
{
}

// The system owns its texture handle, whether it was loaded from the file or given to setTexture,
// and gives it back here.
ParticleSystem::~ParticleSystem()
{
    releaseParticles();
    if (m_uTexture)
        vx::graphics::DeleteTexture(m_uTexture);
}

// Frees the storage but leaves the counts alone, so a caller that goes on using the object must
// install a new array and matching counts.
void ParticleSystem::releaseParticles()
{
    delete[] m_pParticles;
    m_pParticles = nullptr;
}

ParticleSystem* ParticleSystem::create(const char* pszFile)
{
    ParticleSystem* p = new (std::nothrow) ParticleSystem();
    if (p && !p->initWithFile(pszFile)) {
        delete p;
        return nullptr;
    }
    return p;
}

// Fails only when the file cannot be read or has no dictionary. A file without a usable
// maxParticles still succeeds: a new object then stays empty with an emission rate of 0, so update
// emits nothing and owners need no special case.
bool ParticleSystem::initWithFile(const char* pszFile)
{
    m_strFileName = pszFile ? pszFile : "";
    tinyxml2::XMLDocument doc;
    if (!pszFile || !vx::resource::OpenXMLDocument(pszFile, &doc)) {
        vx::console::OutputEx(12, "particle file %s cannot be read\n", m_strFileName.c_str());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    const tinyxml2::XMLElement* dict = root ? root->FirstChildElement() : nullptr;
    if (!dict) {
        vx::console::OutputEx(12, "particle file %s has no dictionary\n", m_strFileName.c_str());
        return false;
    }

    KeyValues values;
    // Keys and values are alternating siblings, so each round consumes two elements. A last key
    // without a value is dropped, and a repeated key keeps its later value.
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement(); key;) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value)
            break;
        const char* k = key->GetText();
        const char* v = value->GetText();
        values[k ? k : ""] = v ? v : "";
        key = value->NextSiblingElement();
    }

    // This must come before the other settings are read, because initWithTotalParticles resets the
    // blend function, the position type and the emitter mode. Called later, it would wipe out what
    // the file says about them.
    const char* maxParticles = findValue(values, "maxParticles");
    if (!maxParticles ||
        !initWithTotalParticles(static_cast<unsigned int>(vx::math::str2int32(maxParticles)))) {
        vx::console::OutputEx(12, "particle file %s yields no particles: no usable maxParticles\n",
                              m_strFileName.c_str());
        return true;
    }

    readFloat(values, "angle", m_fAngle);
    readFloat(values, "angleVariance", m_fAngleVar);
    readFloat(values, "duration", m_fDuration);
    int blend = 0;
    if (findValue(values, "blendFuncSource")) {
        readInt(values, "blendFuncSource", blend);
        m_tBlendFunc.src = static_cast<uint32_t>(blend);
    }
    if (findValue(values, "blendFuncDestination")) {
        readInt(values, "blendFuncDestination", blend);
        m_tBlendFunc.dst = static_cast<uint32_t>(blend);
    }
    readColor(values, "startColor", m_tStartColor);
    readColor(values, "startColorVariance", m_tStartColorVar);
    readColor(values, "finishColor", m_tEndColor);
    readColor(values, "finishColorVariance", m_tEndColorVar);
    readFloat(values, "startParticleSize", m_fStartSize);
    readFloat(values, "startParticleSizeVariance", m_fStartSizeVar);
    readFloat(values, "finishParticleSize", m_fEndSize);
    readFloat(values, "finishParticleSizeVariance", m_fEndSizeVar);
    // The file's source position becomes the position of the whole system, not m_tSourcePosition,
    // which is an offset added to a new particle's own position.
    kmVec2 pos = {0, 0};
    readFloat(values, "sourcePositionx", pos.x);
    readFloat(values, "sourcePositiony", pos.y);
    setPosition(pos);
    readFloat(values, "sourcePositionVariancex", m_tPosVar.x);
    readFloat(values, "sourcePositionVariancey", m_tPosVar.y);
    readFloat(values, "rotationStart", m_fStartSpin);
    readFloat(values, "rotationStartVariance", m_fStartSpinVar);
    readFloat(values, "rotationEnd", m_fEndSpin);
    readFloat(values, "rotationEndVariance", m_fEndSpinVar);
    readInt(values, "emitterType", m_nEmitterMode);

    // Every mode other than gravity is handled as the radial one, here as well as in initParticle
    // and update.
    if (m_nEmitterMode == PARTICLE_MODE_GRAVITY) {
        readFloat(values, "gravityx", m_tGravity.x);
        readFloat(values, "gravityy", m_tGravity.y);
        readFloat(values, "speed", m_fSpeed);
        readFloat(values, "speedVariance", m_fSpeedVar);
        readFloat(values, "tangentialAcceleration", m_fTangentialAccel);
        readFloat(values, "tangentialAccelVariance", m_fTangentialAccelVar);
        readFloat(values, "radialAcceleration", m_fRadialAccel);
        readFloat(values, "radialAccelVariance", m_fRadialAccelVar);
        int rotationIsDir = 0;
        readInt(values, "rotationIsDir", rotationIsDir);
        m_bRotationIsDir = rotationIsDir != 0 ? 1 : 0;
    } else {
        readFloat(values, "maxRadius", m_fStartRadius);
        readFloat(values, "maxRadiusVariance", m_fStartRadiusVar);
        readFloat(values, "minRadius", m_fEndRadius);
        // No key is read for this variance, so it is cleared rather than left over from an earlier
        // load.
        m_fEndRadiusVar = 0;
        readFloat(values, "rotatePerSecond", m_fRotatePerSecond);
        readFloat(values, "rotatePerSecondVariance", m_fRotatePerSecondVar);
    }
    readFloat(values, "particleLifespan", m_fLife);
    readFloat(values, "particleLifespanVariance", m_fLifeVar);

    // At this rate births and deaths balance at full capacity: 100 particles living 2 seconds need
    // 50 new ones per second. A lifespan of 0 makes the rate infinite, and update then fills the
    // free slots in one step.
    m_fEmissionRate = static_cast<float>(m_uTotalParticles) / m_fLife;
    // Starts a little above one emission interval so that the first update emits at once. At 50
    // per second the counter is 0.02 + 0.01 = 0.03, which exceeds the interval of 0.02 even before
    // time passes.
    m_fEmitCounter = static_cast<float>(1.0 / static_cast<double>(m_fEmissionRate) + 0.01);

    // The longest possible lifespan is the mean plus the size of the variance. The negated test
    // also catches NaN. Loading goes on after this message.
    if (m_uTotalParticles == 0 || !(m_fLife + std::fabs(m_fLifeVar) > 0.0f)) {
        vx::console::OutputEx(12, "particle file %s yields no particles: no capacity or no lifespan\n",
                              m_strFileName.c_str());
    }

    if (m_uTexture)
        vx::graphics::DeleteTexture(m_uTexture);
    m_strTextureName.clear();
    if (const char* textureFile = findValue(values, "textureFileName")) {
        m_strTextureName = textureFile;
        m_uTexture = vx::graphics::CreateTexture(textureFile, false);
        if (cc::CCTexture2D* tex = vx::graphics::GetTexture(m_uTexture)) {
            initTexCoordsWithRect(cc::CCRect(0, 0, static_cast<float>(tex->getPixelsWide()),
                                             static_cast<float>(tex->getPixelsHigh())));
            return true;
        }
    }
    // Reached when the file names no texture or the named one cannot be had, so embedded data
    // serves as the fallback.
    if (const char* data = findValue(values, "textureImageData")) {
        m_uTexture = loadEmbeddedTexture(data);
        if (cc::CCTexture2D* tex = vx::graphics::GetTexture(m_uTexture)) {
            initTexCoordsWithRect(cc::CCRect(0, 0, static_cast<float>(tex->getPixelsWide()),
                                             static_cast<float>(tex->getPixelsHigh())));
        }
    }
    return true;
}

// Turns Base64 text into compressed bytes, those into an image file in memory, and that into a
// texture. It returns the new handle, which the caller then owns, or 0 after logging the step that
// failed. The length limits before decoding and during inflation bound the memory that one
// particle file can claim.
unsigned int ParticleSystem::loadEmbeddedTexture(const char* pszBase64)
{
    const char* file = m_strFileName.c_str();
    const size_t textLength = std::strlen(pszBase64);
    if (textLength == 0 || textLength > kMaxEmbeddedTextLength) {
        vx::console::OutputEx(12, "%s: embedded texture data is empty or too long\n", file);
        return 0;
    }
    unsigned char* decoded = nullptr;
    const int decodedLength = cc::base64Decode(reinterpret_cast<const unsigned char*>(pszBase64),
                                               static_cast<unsigned int>(textLength), &decoded);
    if (decodedLength <= 0 || !decoded) {
        // The buffer may be null or partly filled at this point, and delete[] accepts both.
        delete[] decoded;
        vx::console::OutputEx(12, "%s: embedded texture data is not Base64\n", file);
        return 0;
    }
    std::vector<unsigned char> raw;
    const bool inflated = inflateCapped(decoded, static_cast<size_t>(decodedLength), raw,
                                        PARTICLE_MAX_EMBEDDED_IMAGE_BYTES);
    // The compressed bytes are no longer needed once inflated, so they are freed before either
    // outcome is examined.
    delete[] decoded;
    if (!inflated || raw.empty()) {
        vx::console::OutputEx(12, "%s: embedded texture data does not inflate\n", file);
        return 0;
    }

    cc::CCImage* image = new (std::nothrow) cc::CCImage();
    if (!image || !image->initWithImageData(raw.data(), static_cast<long>(raw.size()))) {
        // The macro skips a null pointer, so one branch serves both a failed allocation and data
        // that is no image.
        CC_SAFE_RELEASE(image);
        vx::console::OutputEx(12, "%s: embedded texture data is not an image\n", file);
        return 0;
    }
    // Reserves a texture of the image's size first; initWithImage then fills that same texture
    // object through its handle.
    unsigned int handle =
        vx::graphics::CreateTexture(image->getWidth(), image->getHeight(), cc::kCCTexture2DPixelFormat_RGBA8888);
    cc::CCTexture2D* texture = vx::graphics::GetTexture(handle);
    if (!texture || !texture->initWithImage(image)) {
        // Gives the reserved handle back, so a failed upload leaves no empty texture behind.
        vx::graphics::DeleteTexture(handle);
        handle = 0;
        vx::console::OutputEx(12, "%s: embedded texture cannot be made\n", file);
    }
    // Both the success and the failure path pass through here, and the image is not used after the
    // upload.
    image->release();
    return handle;
}

// Sets up storage for n particles and puts emission, blending, position type and mode back to
// their defaults. The old array is released only once the new one exists, so a refusal or failed
// allocation leaves the system as it was.
bool ParticleSystem::initWithTotalParticles(unsigned int n)
{
    if (!capacityAllowed(n, m_strFileName))
        return false;
    // A capacity of 0 still gets one element, so m_pParticles is not null after success. The
    // trailing parentheses zero the particles.
    tagParticle* particles = new (std::nothrow) tagParticle[n ? n : 1]();
    if (!particles)
        return false;
    releaseParticles();
    m_pParticles = particles;
    m_uTotalParticles = n;
    m_uAllocatedParticles = n;
    m_uParticleCount = 0;
    m_uParticleIdx = 0;
    m_bIsActive = 1;
    m_tBlendFunc = {kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
    m_ePositionType = PARTICLE_POSITION_FREE;
    m_nEmitterMode = PARTICLE_MODE_GRAVITY;
    return true;
}

// Starts the effect over: living particles vanish at once and the duration is counted from zero
// again.
void ParticleSystem::resetSystem()
{
    m_bIsActive = 1;
    m_fElapsed = 0;
    // One full interval is already credited, so the next update with time in it emits straight
    // away instead of waiting for the first interval.
    m_fEmitCounter = 1.0f / m_fEmissionRate;
    for (unsigned int i = 0; i < m_uParticleCount; ++i)
        m_pParticles[i].timeToLive = 0;
    m_uParticleCount = 0;
}

// Ends emission only. Particles that are alive go on moving and ageing in update until their time
// runs out.
void ParticleSystem::stopSystem()
{
    m_bIsActive = 0;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0;
}

bool ParticleSystem::isFull() const
{
    return m_uParticleCount >= m_uTotalParticles;
}

// Slots 0 to m_uParticleCount - 1 are the living ones, so the new particle takes the first slot
// behind them. The count rises only after the slot has been filled.
bool ParticleSystem::addParticle()
{
    if (isFull())
        return false;
    initParticle(&m_pParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

// Gives one particle its random start values and the change per second of each property, which
// update then multiplies by the frame time. A property's value is its mean plus its variance times
// a number from -1 up to 1.
void ParticleSystem::initParticle(tagParticle* p)
{
    // A lifetime of 0 makes the divisions below yield infinity or NaN. Those values are not used,
    // because update tests the lifetime first and removes such a particle before it moves or is
    // drawn.
    p->timeToLive = std::max(0.0f, m_fLife + m_fLifeVar * randMinus1To1());

    p->pos.x = m_tSourcePosition.x + m_tPosVar.x * randMinus1To1();
    p->pos.y = m_tSourcePosition.y + m_tPosVar.y * randMinus1To1();

    vx::math::FourFloatColor start;
    start.r = vx::math::MathClampf(m_tStartColor.r + m_tStartColorVar.r * randMinus1To1(), 0.0f, 1.0f);
    start.g = vx::math::MathClampf(m_tStartColor.g + m_tStartColorVar.g * randMinus1To1(), 0.0f, 1.0f);
    start.b = vx::math::MathClampf(m_tStartColor.b + m_tStartColorVar.b * randMinus1To1(), 0.0f, 1.0f);
    start.a = vx::math::MathClampf(m_tStartColor.a + m_tStartColorVar.a * randMinus1To1(), 0.0f, 1.0f);
    vx::math::FourFloatColor end;
    end.r = vx::math::MathClampf(m_tEndColor.r + m_tEndColorVar.r * randMinus1To1(), 0.0f, 1.0f);
    end.g = vx::math::MathClampf(m_tEndColor.g + m_tEndColorVar.g * randMinus1To1(), 0.0f, 1.0f);
    end.b = vx::math::MathClampf(m_tEndColor.b + m_tEndColorVar.b * randMinus1To1(), 0.0f, 1.0f);
    end.a = vx::math::MathClampf(m_tEndColor.a + m_tEndColorVar.a * randMinus1To1(), 0.0f, 1.0f);
    p->color = start;
    // A red channel going from 1.0 to 0.0 over 2 seconds changes by -0.5 per second.
    p->deltaColor.r = (end.r - start.r) / p->timeToLive;
    p->deltaColor.g = (end.g - start.g) / p->timeToLive;
    p->deltaColor.b = (end.b - start.b) / p->timeToLive;
    p->deltaColor.a = (end.a - start.a) / p->timeToLive;

    p->size = std::max(0.0f, m_fStartSize + m_fStartSizeVar * randMinus1To1());
    // An end size of exactly -1 means that the particle keeps its start size. The test looks at
    // the setting before variance is added.
    if (m_fEndSize == -1.0f) {
        p->deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, m_fEndSize + m_fEndSizeVar * randMinus1To1());
        // Growing from 10 to 30 in 2 seconds gives 10 per second.
        p->deltaSize = (endSize - p->size) / p->timeToLive;
    }

    p->rotation = m_fStartSpin + m_fStartSpinVar * randMinus1To1();
    const float endSpin = m_fEndSpin + m_fEndSpinVar * randMinus1To1();
    p->deltaRotation = (endSpin - p->rotation) / p->timeToLive;

    // Remembers where the system stood at birth, which update needs to place the particle after
    // the system has moved. The grouped type follows the system's present position and does not
    // use it.
    if (m_ePositionType == PARTICLE_POSITION_FREE || m_ePositionType == PARTICLE_POSITION_RELATIVE)
        p->startPos = m_tPosition;

    const float a = (m_fAngle + m_fAngleVar * randMinus1To1()) * kDegToRad;

    if (m_nEmitterMode == PARTICLE_MODE_GRAVITY) {
        const float speed = m_fSpeed + m_fSpeedVar * randMinus1To1();
        // An angle of 90 degrees and a speed of 100 give a velocity of about (0, 100), straight
        // up.
        p->dir.x = std::cos(a) * speed;
        p->dir.y = std::sin(a) * speed;
        p->radialAccel = m_fRadialAccel + m_fRadialAccelVar * randMinus1To1();
        p->tangentialAccel = m_fTangentialAccel + m_fTangentialAccelVar * randMinus1To1();
        if (m_bRotationIsDir)
            p->rotation = std::atan2(p->dir.y, p->dir.x) * kRadToDegNeg;
    } else {
        p->radius = m_fStartRadius + m_fStartRadiusVar * randMinus1To1();
        // As with the end size, exactly -1 means no change: the particle circles at its start
        // radius.
        if (m_fEndRadius == -1.0f) {
            p->deltaRadius = 0;
        } else {
            const float endRadius = m_fEndRadius + m_fEndRadiusVar * randMinus1To1();
            p->deltaRadius = (endRadius - p->radius) / p->timeToLive;
        }
        p->angle = a;
        // Despite its name the field holds radians per second, to match the angle that update adds
        // it to.
        p->degreesPerSecond = (m_fRotatePerSecond + m_fRotatePerSecondVar * randMinus1To1()) * kDegToRad;
    }
}

// Runs one frame in a fixed order: emit, then age, move and hand over each living particle, then
// postStep. Emitting first lets new particles appear in the same frame.
void ParticleSystem::update(float dt)
{
    // A long pause is dropped whole rather than made up in one jump: nothing is emitted, aged or
    // moved, and draw repeats the previous quads.
    if (dt > 0.1f)
        return;

    if (m_bIsActive && m_fEmissionRate != 0.0f) {
        // This is the time between two particles, the inverse of the emission rate.
        const float rate = 1.0f / m_fEmissionRate;
        // Time is not saved up while the system is full; otherwise a freed slot would be followed
        // by a burst of overdue particles.
        if (m_uParticleCount < m_uTotalParticles)
            m_fEmitCounter += dt;
        // The remainder is carried into the next frame. With an interval of 0.02, a counter of
        // 0.015 and a step of 0.05, the counter goes 0.065, 0.045, 0.025, 0.005 and three
        // particles are born. The capacity test also ends the loop when the interval is 0.
        while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
            addParticle();
            m_fEmitCounter -= rate;
        }
        m_fElapsed += dt;
        // A duration of -1 means endless emission.
        if (m_fDuration != -1.0f && m_fDuration < m_fElapsed)
            stopSystem();
    }

    // Stays at zero for the free type, which leaves particles where they were born when the system
    // moves on.
    kmVec2 reference = {0, 0};
    if (m_ePositionType == PARTICLE_POSITION_RELATIVE)
        reference = m_tPosition;

    m_uParticleIdx = 0;
    while (m_uParticleIdx < m_uParticleCount) {
        tagParticle* p = &m_pParticles[m_uParticleIdx];
        p->timeToLive -= dt;
        // Testing for "not above zero" removes a NaN lifetime as well.
        if (!(p->timeToLive > 0.0f)) {
            const unsigned int last = m_uParticleCount - 1;
            // The last living particle fills the gap, which keeps the array dense without shifting
            // the rest. The index does not advance, so the moved particle is aged and moved in the
            // next round. The order of particles, and with it the drawing order, can change.
            if (m_uParticleIdx != last)
                m_pParticles[m_uParticleIdx] = m_pParticles[last];
            --m_uParticleCount;
            continue;
        }

        if (m_nEmitterMode == PARTICLE_MODE_GRAVITY) {
            kmVec2 n = {0, 0};
            const float length = std::sqrt(p->pos.x * p->pos.x + p->pos.y * p->pos.y);
            // At the origin there is no outward direction, so the radial and tangential forces are
            // left at zero instead of dividing by zero.
            if (length > 0.0f) {
                n.x = p->pos.x / length;
                n.y = p->pos.y / length;
            }
            const kmVec2 radial = {n.x * p->radialAccel, n.y * p->radialAccel};
            // The tangential direction is the outward one turned 90 degrees counter-clockwise. For
            // a particle at (3, 4) the distance is 5, outward is (0.6, 0.8) and tangential is
            // (-0.8, 0.6).
            const kmVec2 tangential = {-n.y * p->tangentialAccel, n.x * p->tangentialAccel};
            p->dir.x += (radial.x + tangential.x + m_tGravity.x) * dt;
            p->dir.y += (radial.y + tangential.y + m_tGravity.y) * dt;
            // The velocity has already been updated for this step, so acceleration affects the
            // position in the same frame.
            p->pos.x += p->dir.x * dt;
            p->pos.y += p->dir.y * dt;
        } else {
            p->angle += p->degreesPerSecond * dt;
            p->radius += p->deltaRadius * dt;
            // The position is built anew from angle and radius, so the start position and its
            // variance have no effect in this mode. Because of the minus signs, angle 0 with
            // radius 50 lies at (-50, 0).
            p->pos.x = -std::cos(p->angle) * p->radius;
            p->pos.y = -std::sin(p->angle) * p->radius;
        }

        // The channels are not clamped here, so rounding may carry them slightly past 0 or 1;
        // channelToByte limits them when the quad is written.
        p->color.r += p->deltaColor.r * dt;
        p->color.g += p->deltaColor.g * dt;
        p->color.b += p->deltaColor.b * dt;
        p->color.a += p->deltaColor.a * dt;
        p->size = std::max(0.0f, p->size + p->deltaSize * dt);
        p->rotation += p->deltaRotation * dt;

        kmVec2 drawAt;
        if (m_ePositionType == PARTICLE_POSITION_GROUPED) {
            drawAt.x = p->pos.x + m_tPosition.x;
            drawAt.y = p->pos.y + m_tPosition.y;
        } else {
            // Adds the birth position and takes off the reference. With an offset of 5, birth at
            // 100 and the system now at 130, the free type draws at 105, the relative type at -25
            // and the grouped type above at 135.
            drawAt.x = p->pos.x - (reference.x - p->startPos.x);
            drawAt.y = p->pos.y - (reference.y - p->startPos.y);
        }
        // The hook writes to the quad numbered m_uParticleIdx, so the index may advance only
        // afterwards. When the loop ends, the index equals the number of quads written.
        updateQuadWithParticle(p, drawAt);
        ++m_uParticleIdx;
    }
    postStep();
}

// Rebuilds the quads at the present settings without ageing or moving the particles. Emission
// still runs, so a freshly loaded system gets its first particle here.
void ParticleSystem::updateWithNoTime()
{
    update(0.0f);
}

// These three hooks do nothing for the plain system, which has no vertices. ParticleSystemQuad has
// its own versions that upload, map and fill its quads.
void ParticleSystem::postStep() {}
void ParticleSystem::initTexCoordsWithRect(const cc::CCRect&) {}
void ParticleSystem::updateQuadWithParticle(tagParticle*, const kmVec2&) {}

// Matches blending to how the texture stores its colours, and touches only the pair of one and one
// minus source alpha. With premultiplied colours the particle's own colour must be multiplied by
// its alpha too, hence the flag. With plain colours the pair is replaced by ordinary alpha
// blending. Other pairs stay as set, with the flag cleared.
void ParticleSystem::updateBlendFunc()
{
    cc::CCTexture2D* texture = vx::graphics::GetTexture(m_uTexture);
    if (!texture)
        return;
    m_bOpacityModifyRGB = 0;
    if (m_tBlendFunc.src == kBlendOne && m_tBlendFunc.dst == kBlendOneMinusSrcAlpha) {
        if (texture->hasPremultipliedAlpha())
            m_bOpacityModifyRGB = 1;
        else
            m_tBlendFunc = {kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
    }
}

unsigned int ParticleSystem::getParticleCount() const { return m_uParticleCount; }

float ParticleSystem::getDuration() const { return m_fDuration; }
// -1 makes emission endless, and other values are seconds of emission.
void ParticleSystem::setDuration(float f) { m_fDuration = f; }
kmVec2 ParticleSystem::getPosition() const { return m_tPosition; }
// Moves the whole system. Living particles of the grouped type move along, while those of the free
// type keep their place.
void ParticleSystem::setPosition(const kmVec2& pos) { m_tPosition = pos; }
kmVec2 ParticleSystem::getSourcePosition() const { return m_tSourcePosition; }
void ParticleSystem::setSourcePosition(const kmVec2& pos) { m_tSourcePosition = pos; }
kmVec2 ParticleSystem::getPosVar() const { return m_tPosVar; }
void ParticleSystem::setPosVar(const kmVec2& pos) { m_tPosVar = pos; }
float ParticleSystem::getLife() const { return m_fLife; }
// Affects only particles born later and leaves the emission rate alone. With 100 particles at 50
// per second, raising the life from 2 to 4 seconds would call for 200 living ones, so the system
// fills up and emission waits for free slots.
void ParticleSystem::setLife(float f) { m_fLife = f; }
float ParticleSystem::getLifeVar() const { return m_fLifeVar; }
void ParticleSystem::setLifeVar(float f) { m_fLifeVar = f; }
float ParticleSystem::getAngle() const { return m_fAngle; }
void ParticleSystem::setAngle(float f) { m_fAngle = f; }
float ParticleSystem::getAngleVar() const { return m_fAngleVar; }
void ParticleSystem::setAngleVar(float f) { m_fAngleVar = f; }

kmVec2 ParticleSystem::getGravity() const { return m_tGravity; }
void ParticleSystem::setGravity(const kmVec2& g) { m_tGravity = g; }
float ParticleSystem::getSpeed() const { return m_fSpeed; }
void ParticleSystem::setSpeed(float f) { m_fSpeed = f; }
float ParticleSystem::getSpeedVar() const { return m_fSpeedVar; }
void ParticleSystem::setSpeedVar(float f) { m_fSpeedVar = f; }
float ParticleSystem::getTangentialAccel() const { return m_fTangentialAccel; }
void ParticleSystem::setTangentialAccel(float f) { m_fTangentialAccel = f; }
float ParticleSystem::getTangentialAccelVar() const { return m_fTangentialAccelVar; }
void ParticleSystem::setTangentialAccelVar(float f) { m_fTangentialAccelVar = f; }
float ParticleSystem::getRadialAccel() const { return m_fRadialAccel; }
void ParticleSystem::setRadialAccel(float f) { m_fRadialAccel = f; }
float ParticleSystem::getRadialAccelVar() const { return m_fRadialAccelVar; }
void ParticleSystem::setRadialAccelVar(float f) { m_fRadialAccelVar = f; }
bool ParticleSystem::getRotationIsDir() const { return m_bRotationIsDir != 0; }
void ParticleSystem::setRotationIsDir(bool b) { m_bRotationIsDir = b ? 1 : 0; }

float ParticleSystem::getStartRadius() const { return m_fStartRadius; }
void ParticleSystem::setStartRadius(float f) { m_fStartRadius = f; }
float ParticleSystem::getStartRadiusVar() const { return m_fStartRadiusVar; }
void ParticleSystem::setStartRadiusVar(float f) { m_fStartRadiusVar = f; }
float ParticleSystem::getEndRadius() const { return m_fEndRadius; }
// -1 keeps each new particle at its start radius.
void ParticleSystem::setEndRadius(float f) { m_fEndRadius = f; }
float ParticleSystem::getEndRadiusVar() const { return m_fEndRadiusVar; }
void ParticleSystem::setEndRadiusVar(float f) { m_fEndRadiusVar = f; }
float ParticleSystem::getRotatePerSecond() const { return m_fRotatePerSecond; }
// Taken in degrees; initParticle converts it to radians.
void ParticleSystem::setRotatePerSecond(float f) { m_fRotatePerSecond = f; }
float ParticleSystem::getRotatePerSecondVar() const { return m_fRotatePerSecondVar; }
void ParticleSystem::setRotatePerSecondVar(float f) { m_fRotatePerSecondVar = f; }

bool ParticleSystem::isActive() const { return m_bIsActive != 0; }

bool ParticleSystem::isBlendAdditive() const
{
    return m_tBlendFunc.src == kBlendSrcAlpha && m_tBlendFunc.dst == kBlendOne;
}

// Turning additive blending off has to choose between two normal pairs. A texture with plain
// colours gets source alpha, while a premultiplied or absent one gets one as the source factor.
void ParticleSystem::setBlendAdditive(bool bAdditive)
{
    if (bAdditive) {
        m_tBlendFunc = {kBlendSrcAlpha, kBlendOne};
        return;
    }
    cc::CCTexture2D* texture = vx::graphics::GetTexture(m_uTexture);
    if (texture && !texture->hasPremultipliedAlpha())
        m_tBlendFunc = {kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
    else
        m_tBlendFunc = {kBlendOne, kBlendOneMinusSrcAlpha};
}

float ParticleSystem::getStartSize() const { return m_fStartSize; }
void ParticleSystem::setStartSize(float f) { m_fStartSize = f; }
float ParticleSystem::getStartSizeVar() const { return m_fStartSizeVar; }
void ParticleSystem::setStartSizeVar(float f) { m_fStartSizeVar = f; }
float ParticleSystem::getEndSize() const { return m_fEndSize; }
// -1 keeps each new particle at its start size.
void ParticleSystem::setEndSize(float f) { m_fEndSize = f; }
float ParticleSystem::getEndSizeVar() const { return m_fEndSizeVar; }
void ParticleSystem::setEndSizeVar(float f) { m_fEndSizeVar = f; }
vx::math::FourFloatColor ParticleSystem::getStartColor() const { return m_tStartColor; }
void ParticleSystem::setStartColor(const vx::math::FourFloatColor& c) { m_tStartColor = c; }
vx::math::FourFloatColor ParticleSystem::getStartColorVar() const { return m_tStartColorVar; }
void ParticleSystem::setStartColorVar(const vx::math::FourFloatColor& c) { m_tStartColorVar = c; }
vx::math::FourFloatColor ParticleSystem::getEndColor() const { return m_tEndColor; }
void ParticleSystem::setEndColor(const vx::math::FourFloatColor& c) { m_tEndColor = c; }
vx::math::FourFloatColor ParticleSystem::getEndColorVar() const { return m_tEndColorVar; }
void ParticleSystem::setEndColorVar(const vx::math::FourFloatColor& c) { m_tEndColorVar = c; }
float ParticleSystem::getStartSpin() const { return m_fStartSpin; }
void ParticleSystem::setStartSpin(float f) { m_fStartSpin = f; }
float ParticleSystem::getStartSpinVar() const { return m_fStartSpinVar; }
void ParticleSystem::setStartSpinVar(float f) { m_fStartSpinVar = f; }
float ParticleSystem::getEndSpin() const { return m_fEndSpin; }
void ParticleSystem::setEndSpin(float f) { m_fEndSpin = f; }
float ParticleSystem::getEndSpinVar() const { return m_fEndSpinVar; }
void ParticleSystem::setEndSpinVar(float f) { m_fEndSpinVar = f; }
float ParticleSystem::getEmissionRate() const { return m_fEmissionRate; }
// Counts particles per second. At 0 update skips the whole emission block, so the duration does
// not run either.
void ParticleSystem::setEmissionRate(float f) { m_fEmissionRate = f; }
unsigned int ParticleSystem::getTotalParticles() const { return m_uTotalParticles; }

// The plain system does not grow: with storage for 100, a request for 150 gives 100. Lowering the
// total to 40 while 60 are alive drops the last 20 at once.
void ParticleSystem::setTotalParticles(unsigned int n)
{
    // Emission writes up to the total: it may never pass the storage.
    m_uTotalParticles = std::min(n, m_uAllocatedParticles);
    if (m_uParticleCount > m_uTotalParticles)
        m_uParticleCount = m_uTotalParticles;
}

unsigned int ParticleSystem::getTexture() const { return m_uTexture; }

// Takes over ownership of the handle: the previous texture is deleted now and the new one later by
// the destructor or the next change. Passing the current handle must return early, or the texture
// would be deleted while still in use.
void ParticleSystem::setTexture(unsigned int nHandle)
{
    if (nHandle == m_uTexture)
        return;
    if (m_uTexture)
        vx::graphics::DeleteTexture(m_uTexture);
    m_uTexture = nHandle;
    updateBlendFunc();
}

const std::string& ParticleSystem::getTextureName() const { return m_strTextureName; }
void ParticleSystem::setTextureName(const std::string& strName) { m_strTextureName = strName; }
vx::graphics::tagBlendFunc ParticleSystem::getBlendFunc() const { return m_tBlendFunc; }

// updateBlendFunc may replace the given pair to suit the texture, so getBlendFunc can return
// something else than was set here.
void ParticleSystem::setBlendFunc(const vx::graphics::tagBlendFunc& blend)
{
    if (blend.src == m_tBlendFunc.src && blend.dst == m_tBlendFunc.dst)
        return;
    m_tBlendFunc = blend;
    updateBlendFunc();
}

bool ParticleSystem::getOpacityModifyRGB() const { return m_bOpacityModifyRGB != 0; }
void ParticleSystem::setOpacityModifyRGB(bool b) { m_bOpacityModifyRGB = b ? 1 : 0; }
E_PositionType ParticleSystem::getPositionType() const { return m_ePositionType; }
// Best chosen before emission starts: particles born under the grouped type have recorded no birth
// position for the other types to use.
void ParticleSystem::setPositionType(E_PositionType e) { m_ePositionType = e; }
int ParticleSystem::getEmitterMode() const { return m_nEmitterMode; }
// Best chosen before emission starts, because initParticle fills in only the motion fields of the
// mode in force at birth.
void ParticleSystem::setEmitterMode(int n) { m_nEmitterMode = n; }

// ---- ParticleSystemQuad ----

ParticleSystemQuad::ParticleSystemQuad()
    : m_pQuads(nullptr), m_pIndices(nullptr), m_uVAOname(0), m_pBuffersVBO{0, 0}
{
}

// The observer goes first, so no notification can reach the object while its arrays and buffers
// are being freed. The base destructor then releases particles and texture.
ParticleSystemQuad::~ParticleSystemQuad()
{
    cc::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kForegroundEvent);
    delete[] m_pQuads;
    delete[] m_pIndices;
    deleteBuffers();
}

ParticleSystemQuad* ParticleSystemQuad::create(const char* pszFile)
{
    ParticleSystemQuad* p = new (std::nothrow) ParticleSystemQuad();
    if (p && !p->initWithFile(pszFile)) {
        delete p;
        return nullptr;
    }
    return p;
}

// Extends the base set-up with quads, indices and GL buffers, all sized for the same capacity. The
// base call stands last in the condition, so the particle storage is replaced only when both other
// arrays have been obtained. On failure the old arrays stay in place.
bool ParticleSystemQuad::initWithTotalParticles(unsigned int n)
{
    if (!capacityAllowed(n, m_strFileName))
        return false;
    const size_t count = n ? n : 1;
    tagParticleQuad* quads = new (std::nothrow) tagParticleQuad[count]();
    uint16_t* indices = new (std::nothrow) uint16_t[count * 6]();
    if (!quads || !indices || !ParticleSystem::initWithTotalParticles(n)) {
        delete[] quads;
        delete[] indices;
        return false;
    }
    delete[] m_pQuads;
    delete[] m_pIndices;
    m_pQuads = quads;
    m_pIndices = indices;
    initIndices(0, n);
    // Must follow the base call and initIndices, since it sizes the buffers from
    // m_uAllocatedParticles and uploads the finished indices.
    setupVBOandVAO();
    // GL objects may be lost while the application is in the background, so they are built again
    // on return.
    cc::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(ParticleSystemQuad::listenBackToForeground), kForegroundEvent, nullptr);
    return true;
}

// Splits each quad into the triangles 0-1-2 and 3-2-1 of its corners, which share one diagonal.
// Quad 2 starts at vertex 8 and gives 8, 9, 10, 11, 10, 9. Indices of 16 bits reach 65536
// vertices, so the capacity must not exceed 16384 quads or the numbers would wrap around.
void ParticleSystemQuad::initIndices(unsigned int nFrom, unsigned int nTo)
{
    for (unsigned int i = nFrom; i < nTo; ++i) {
        const uint16_t base = static_cast<uint16_t>(i * 4);
        uint16_t* six = m_pIndices + static_cast<size_t>(i) * 6;
        six[0] = base;
        six[1] = static_cast<uint16_t>(base + 1);
        six[2] = static_cast<uint16_t>(base + 2);
        six[3] = static_cast<uint16_t>(base + 3);
        six[4] = static_cast<uint16_t>(base + 2);
        six[5] = static_cast<uint16_t>(base + 1);
    }
}

// Can be called repeatedly: names are set to 0 after deletion, and 0 is skipped. A zero buffer
// name also tells postStep and draw that there is nothing to work with.
void ParticleSystemQuad::deleteBuffers()
{
    if (m_uVAOname) {
        cc::ccGLBindVAO(0);
        if (cc::ccGLVertexArrays().deleteVertexArrays)
            cc::ccGLVertexArrays().deleteVertexArrays(1, &m_uVAOname);
        m_uVAOname = 0;
    }
    if (m_pBuffersVBO[0] || m_pBuffersVBO[1]) {
        cc::ccGLDeleteBuffers(2, m_pBuffersVBO);
        m_pBuffersVBO[0] = 0;
        m_pBuffersVBO[1] = 0;
    }
}

// Builds the GL objects from the arrays in client memory, replacing existing ones. With vertex
// array support the attribute layout is recorded once here; without it, m_uVAOname stays 0 and
// draw sets the layout each time.
void ParticleSystemQuad::setupVBOandVAO()
{
    deleteBuffers();
    const GLsizeiptr quadBytes = static_cast<GLsizeiptr>(sizeof(tagParticleQuad)) * m_uAllocatedParticles;
    const GLsizeiptr indexBytes = static_cast<GLsizeiptr>(sizeof(uint16_t) * 6) * m_uAllocatedParticles;
    const cc::ccGLVertexArrayProcs& vao = cc::ccGLVertexArrays();

    cc::ccGLGenBuffers(2, m_pBuffersVBO);
    if (vao.genVertexArrays && vao.bindVertexArray) {
        vao.genVertexArrays(1, &m_uVAOname);
        cc::ccGLBindVAO(m_uVAOname);
    }

    // The buffer has to be bound before the attribute pointers are set, because
    // glVertexAttribPointer records the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, quadBytes, m_pQuads, GL_DYNAMIC_DRAW);
    if (m_uVAOname) {
        const GLsizei stride = sizeof(tagParticleVertex);
        glEnableVertexAttribArray(cc::kCCVertexAttrib_Position);
        glVertexAttribPointer(cc::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(tagParticleVertex, x)));
        glEnableVertexAttribArray(cc::kCCVertexAttrib_Color);
        // GL_TRUE scales the colour bytes, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(cc::kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(tagParticleVertex, r)));
        glEnableVertexAttribArray(cc::kCCVertexAttrib_TexCoords);
        glVertexAttribPointer(cc::kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(tagParticleVertex, u)));
    }
    // The index buffer binding belongs to the vertex array object, so it is made while that object
    // is still bound and is not undone before the object is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, m_pIndices, GL_STATIC_DRAW);

    // Leave no buffer bound outside the vertex array object: the rest of the
    // engine draws from client memory.
    if (m_uVAOname)
        cc::ccGLBindVAO(0);
    else
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The quads and indices still exist in client memory, so the buffers can be filled again without
// touching the simulation.
void ParticleSystemQuad::listenBackToForeground(cc::CCObject*)
{
    setupVBOandVAO();
}

// Unlike the base version this one can enlarge the storage. It does not shrink it: with storage
// for 100, a total of 50 keeps the 100 slots, and a later 80 needs no allocation. Success restarts
// the effect, while a refused or failed enlargement changes nothing.
void ParticleSystemQuad::setTotalParticles(unsigned int n)
{
    if (n > m_uAllocatedParticles) {
        if (!capacityAllowed(n, m_strFileName))
            return;
        tagParticle* particles = new (std::nothrow) tagParticle[n]();
        tagParticleQuad* quads = new (std::nothrow) tagParticleQuad[n]();
        uint16_t* indices = new (std::nothrow) uint16_t[static_cast<size_t>(n) * 6]();
        // The three arrays are obtained together or not at all, because particles, quads and
        // indices must have the same capacity.
        if (!particles || !quads || !indices) {
            delete[] particles;
            delete[] quads;
            delete[] indices;
            vx::console::OutputEx(12, "%s: no memory for %u particles\n", m_strFileName.c_str(), n);
            return;
        }
        if (m_pParticles)
            std::copy(m_pParticles, m_pParticles + m_uParticleCount, particles);
        if (m_pQuads)
            std::copy(m_pQuads, m_pQuads + m_uAllocatedParticles, quads);
        // The old arrays are freed only after their contents have been copied.
        releaseParticles();
        delete[] m_pQuads;
        delete[] m_pIndices;
        m_pParticles = particles;
        m_pQuads = quads;
        m_pIndices = indices;
        m_uAllocatedParticles = n;
        initIndices(0, n);
        setupVBOandVAO();
        // The added quads still have zero texture coordinates, so the mapping is written again. It
        // covers the whole texture, so a part chosen through setTextureWithRect has to be set
        // again after growing.
        if (cc::CCTexture2D* tex = vx::graphics::GetTexture(m_uTexture)) {
            initTexCoordsWithRect(cc::CCRect(0, 0, static_cast<float>(tex->getPixelsWide()),
                                             static_cast<float>(tex->getPixelsHigh())));
        }
    }
    m_uTotalParticles = n;
    resetSystem();
}

// Sends the quads that update has just written to the vertex buffer. With no living particles
// nothing is sent, and draw returns early for the same reason.
void ParticleSystemQuad::postStep()
{
    if (m_uParticleIdx == 0 || !m_pBuffersVBO[0])
        return;
    // Only the quads drawn this frame; the buffer holds the whole capacity.
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(tagParticleQuad)) * m_uParticleIdx,
                    m_pQuads);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Maps the rectangle, in pixels, to texture coordinates. In a texture of 128 by 64, the rectangle
// at (32, 0) sized 64 by 64 gives u from 0.25 to 0.75 and v from 0 to 1. Without a texture the
// rectangle's own size is the scale.
void ParticleSystemQuad::initTexCoordsWithRect(const cc::CCRect& rect)
{
    float w = rect.size.width;
    float h = rect.size.height;
    if (cc::CCTexture2D* tex = vx::graphics::GetTexture(m_uTexture)) {
        w = static_cast<float>(tex->getPixelsWide());
        h = static_cast<float>(tex->getPixelsHigh());
    }
    if (!(w > 0.0f) || !(h > 0.0f) || !m_pQuads)
        return;
    const float left = rect.origin.x / w;
    const float right = (rect.origin.x + rect.size.width) / w;
    const float nearV = rect.origin.y / h;
    const float farV = (rect.origin.y + rect.size.height) / h;
    // Covers the whole storage and not just living particles, since updateQuadWithParticle writes
    // positions and colours but leaves the texture coordinates alone.
    for (unsigned int i = 0; i < m_uAllocatedParticles; ++i) {
        tagParticleVertex* v = m_pQuads[i].v;
        // The corners are stored as top-left, bottom-left, top-right, bottom-right. The smaller v
        // goes to the top ones, so the image's first row appears at the top.
        v[0].u = left;
        v[0].v = nearV;
        v[1].u = left;
        v[1].v = farV;
        v[2].u = right;
        v[2].v = nearV;
        v[3].u = right;
        v[3].v = farV;
    }
}

// Fills the quad numbered m_uParticleIdx, so update must call it before advancing that index.
void ParticleSystemQuad::updateQuadWithParticle(tagParticle* p, const kmVec2& newPosition)
{
    tagParticleVertex* v = m_pQuads[m_uParticleIdx].v;

    vx::math::FourFloatColor c = p->color;
    // For premultiplied textures the colour is scaled by its alpha as well, so a particle fading
    // out also loses brightness.
    if (m_bOpacityModifyRGB) {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    const uint8_t r = channelToByte(c.r);
    const uint8_t g = channelToByte(c.g);
    const uint8_t b = channelToByte(c.b);
    const uint8_t a = channelToByte(c.a);
    for (int i = 0; i < 4; ++i) {
        v[i].r = r;
        v[i].g = g;
        v[i].b = b;
        v[i].a = a;
    }

    const float h = p->size * 0.5f;
    const float x = newPosition.x;
    const float y = newPosition.y;
    // Corner offsets: top-left, bottom-left, top-right, bottom-right.
    const float dx[4] = {-h, -h, h, h};
    // Without rotation, a particle of size 10 at (100, 50) has its top-left corner at (95, 55) and
    // its bottom-right one at (105, 45).
    const float dy[4] = {h, -h, h, -h};
    if (p->rotation != 0.0f) {
        const float angle = p->rotation * kDegToRad;
        const float cs = std::cos(angle);
        const float sn = std::sin(angle);
        for (int i = 0; i < 4; ++i) {
            // Positive angles turn clockwise. At 90 degrees the top-left offset (-5, 5) becomes
            // (5, 5), the place of the top-right corner.
            v[i].x = x + dx[i] * cs + dy[i] * sn;
            v[i].y = y - dx[i] * sn + dy[i] * cs;
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            v[i].x = x + dx[i];
            v[i].y = y + dy[i];
        }
    }
}

// Shows the whole of the new texture. A handle without a texture is ignored, so the present one
// stays in use.
void ParticleSystemQuad::setTexture(unsigned int nHandle)
{
    cc::CCTexture2D* tex = vx::graphics::GetTexture(nHandle);
    if (!tex)
        return;
    const cc::CCSize size = tex->getContentSize();
    setTextureWithRect(nHandle, cc::CCRect(0, 0, size.width, size.height));
}

void ParticleSystemQuad::setTextureWithRect(unsigned int nHandle, const cc::CCRect& rect)
{
    // The texture must change before the mapping, because initTexCoordsWithRect divides by the
    // size of the current one. With the same handle only the visible part changes, and the new
    // coordinates reach the GPU with the next postStep that uploads.
    if (nHandle != m_uTexture)
        ParticleSystem::setTexture(nHandle);
    initTexCoordsWithRect(rect);
}

// Draws the quads of the last update in one call. It does not change the simulation, so it may be
// repeated for the same frame.
void ParticleSystemQuad::draw()
{
    if (m_uParticleIdx == 0 || !m_pBuffersVBO[0])
        return;
    cc::CCGLProgram* program = vx::graphics::GetShaderProgramByMST(vx::graphics::MST_POSITION_TEXTURE_COLOR);
    // Falls back to the shared cache when the engine's own table has no program for this vertex
    // layout.
    if (!program)
        program = cc::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    if (!program)
        return;

    vx::graphics::SetTexture(0, m_uTexture);
    cc::ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    program->use();
    program->setUniformsForBuiltins();

    if (m_uVAOname) {
        cc::ccGLBindVAO(m_uVAOname);
    } else {
        // Without a vertex array object nothing has recorded the layout, so attributes and both
        // buffers are bound here as setupVBOandVAO would have done.
        const GLsizei stride = sizeof(tagParticleVertex);
        cc::ccGLEnableVertexAttribs(cc::kCCVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        glVertexAttribPointer(cc::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(tagParticleVertex, x)));
        glVertexAttribPointer(cc::kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(tagParticleVertex, r)));
        glVertexAttribPointer(cc::kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(tagParticleVertex, u)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    }

    // Six indices make one quad, so 10 living particles draw 60 indices. The null pointer means
    // offset 0 in the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_uParticleIdx * 6), GL_UNSIGNED_SHORT, nullptr);

    // Undoes the bindings on either path, since code that draws from client memory would otherwise
    // have its pointers read as buffer offsets.
    if (m_uVAOname) {
        cc::ccGLBindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ++vx::graphics::g_uNumberOfDraws;
}

}  // namespace ui
}  // namespace vx
