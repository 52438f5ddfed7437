// Textures from image and PVR files through the texture cache, uploaded and
// drawn on the headless GLES2 view.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "GLTestContext.h"
#include "TempDir.h"
#include "cocoa/CCAutoreleasePool.h"
#include "km/km.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/ccUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTexturePVR.h"
#include "textures/CCTextureCache.h"

using namespace cc;

namespace {

// Files and pixel blocks are assembled in memory as Bytes: pvr2 and pvr3 put a header before the
// level data, gzipped and ccz can wrap the result, and writeFile or addRefused takes it to the
// texture cache by way of a real file. Each builder writes lengths and counts as the caller states
// them, so the same helpers make the good files and the damaged ones.
typedef std::vector<unsigned char> Bytes;

// Writes v least significant byte first whatever the host's byte order. The four bytes must
// already exist, since nothing is grown or checked here: offset + 3 has to be below out.size().
// For example 0x01020304 at offset 4 puts 04 03 02 01 into out[4] to out[7].
void put32(Bytes& out, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A version-2 PVR: 52-byte header, then the level data.
Bytes pvr2(unsigned formatByte, uint32_t width, uint32_t height, uint32_t alphaMask,
           const Bytes& data, uint32_t announcedLength)
{
    // The zero fill stands for the header fields not set below, at offset 12 and from 24 to 39.
    Bytes file(52, 0);
    put32(file, 0, 52);
    // Height goes before width in the file, the reverse of the parameter order: a 4 x 2 texture
    // has 2 at offset 4 and 4 at offset 8.
    put32(file, 4, height);
    put32(file, 8, width);
    put32(file, 16, formatByte);
    // Stored as given, without a comparison with data.size(), so that a case can announce 4096
    // bytes and supply 16.
    put32(file, 20, announcedLength);
    put32(file, 40, alphaMask);
    put32(file, 44, 0x21525650);
    put32(file, 48, 1);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Announces the true size of data; use the longer overload only where the length field has to
// disagree with what follows.
Bytes pvr2(unsigned formatByte, uint32_t width, uint32_t height, uint32_t alphaMask, const Bytes& data)
{
    return pvr2(formatByte, width, height, alphaMask, data, static_cast<uint32_t>(data.size()));
}

// Packs up to four channel letters into the low 32 bits and their bit counts into the high 32, the
// first channel in the lowest byte of each half. "rgb" with {5, 6, 5} gives 0x0005060500626772. A
// fifth letter would run into the bit counts.
uint64_t pvr3Format(const char* letters, std::initializer_list<unsigned> bits)
{
    uint64_t format = 0;
    for (int i = 0; letters[i]; ++i)
        format |= static_cast<uint64_t>(static_cast<unsigned char>(letters[i])) << (8 * i);
    int i = 0;
    // Widened before the shift, because shifting a 32-bit unsigned by 32 or more is undefined.
    for (unsigned b : bits)
        format |= static_cast<uint64_t>(b) << (32 + 8 * i++);
    return format;
}

// A version-3 PVR: 52-byte header, metadata, then the level data.
Bytes pvr3(uint64_t pixelFormat, uint32_t width, uint32_t height, uint32_t mipmaps,
           const Bytes& data, uint32_t metadataLength = 0, uint32_t flags = 0)
{
    Bytes file(52, 0);
    put32(file, 0, 0x03525650);
    put32(file, 4, flags);
    // The low half goes first, so the letters land at offsets 8 to 11 and the bit counts at 12 to
    // 15.
    put32(file, 8, static_cast<uint32_t>(pixelFormat));
    put32(file, 12, static_cast<uint32_t>(pixelFormat >> 32));
    put32(file, 24, height);
    put32(file, 28, width);
    put32(file, 32, 1);
    put32(file, 36, 1);
    put32(file, 40, 1);
    // Taken as given, whatever number of levels data holds.
    put32(file, 44, mipmaps);
    // Only the length is written here. A caller that announces metadata must put those bytes at
    // the front of data itself, ahead of the pixels.
    put32(file, 48, metadataLength);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// The result holds pixel.size() * count bytes: repeat({90, 200}, 4) is 8 bytes, a 2 x 2 image with
// two bytes per pixel.
Bytes repeat(std::initializer_list<unsigned char> pixel, size_t count)
{
    Bytes out;
    for (size_t i = 0; i < count; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

Bytes gzipped(const Bytes& data)
{
    // compressBound allows for the zlib wrapper; the gzip header and trailer are longer, and the
    // extra 32 bytes leave room for them, so that one deflate call with Z_FINISH can write the
    // whole stream.
    uLongf size = compressBound(static_cast<uLong>(data.size())) + 32;
    Bytes out(size);
    // Zeroing leaves the allocator members null, which makes deflateInit2 fall back on zlib's own
    // allocation.
    z_stream s = {};
    // 15 is the window size in bits; adding 16 asks for a gzip wrapper in place of the zlib one.
    deflateInit2(&s, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    s.next_in = const_cast<unsigned char*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    // Cuts off the unused room, so that the file ends with the gzip trailer.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// The zlib stream is complete in every case; only announcedLength, the unpacked size stated in the
// header, can be made to disagree with it.
Bytes ccz(const Bytes& data, uint32_t announcedLength)
{
    // compress2 reads size as the room available and overwrites it with the packed length, which
    // the resize then uses.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
    packed.resize(size);
    // This header stores its length most significant byte first, unlike put32: a 68-byte PVR ends
    // the header with 0, 0, 0, 68.
    Bytes out = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0,
                 static_cast<unsigned char>(announcedLength >> 24),
                 static_cast<unsigned char>(announcedLength >> 16),
                 static_cast<unsigned char>(announcedLength >> 8),
                 static_cast<unsigned char>(announcedLength)};
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

// Built from a range rather than a C string, because the headers are full of zero bytes that would
// end the text early.
std::string str(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

// Writes an 8-bit RGBA (channels 4) or RGB (3) PNG, rows top to bottom.
bool writePng(const std::string& path, unsigned width, unsigned height, int channels,
              const Bytes& pixels)
{
    // libpng expects the structure cleared before the version is set.
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are tightly packed, so pixels must hold width *
    // height * channels bytes. The colour map is null because neither format uses one.
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// If the query fails, GL writes nothing and -1 comes back, which a comparison shows as a mismatch
// instead of a stray value.
GLint getInt(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// Draws the texture over a side x side viewport (top image row at the top) with
// the plain texture program, blending off; returns the pixel at (x, y).
Rgba drawTexture(CCTexture2D* texture, int side, int x, int y)
{
    // Strip order: bottom left, bottom right, top left, top right. With both matrices at identity
    // these are clip coordinates and cover the whole viewport.
    static const GLfloat kPositions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // t is 1 at the bottom and 0 at the top, which puts the first uploaded row at the top of the
    // view. The range covers the whole texture, not just its content size.
    static const GLfloat kTexCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};

    // The texture's colour replaces the target unchanged, alpha included, so an alpha of 77 or 128
    // can be read back as it is.
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    // With a buffer bound, glVertexAttribPointer would take the two arrays below as offsets into
    // that buffer instead of as client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glViewport(0, 0, side, side);
    // A pixel that the strip misses reads back as opaque blue instead of what an earlier draw left
    // there.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();

    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTexture");
    program->use();
    program->setUniformsForBuiltins();
    ccGLBindTexture2D(texture->getName());
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, kPositions);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, kTexCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The frame stays in place after the return, so a caller can read more pixels of the same draw
    // with readPixel.
    return GLTestContext::readPixel(x, y);
}

// Gives each test the headless view, a temporary directory and a GL state cache that assumes
// nothing, and empties the shared texture cache afterwards so that no texture is carried into the
// next test.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = GLTestContext::view();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        ASSERT_FALSE(dir.path().empty());
        // The state cache skips calls it believes redundant. Its memory outlives a test, so
        // without this a bind could be skipped on the strength of a binding that no longer holds.
        ccGLInvalidateStateCache();
    }

    // gtest runs this after a fatal failure too, so it can't rely on how far the test body got.
    void TearDown() override
    {
        CCTextureCache::purgeSharedTextureCache();
        // Asks for an existing manager first, so that a test which never needed an autorelease
        // pool doesn't bring one into being here.
        if (CCPoolManager::existingPoolManager())
            CCPoolManager::sharedPoolManager()->pop();
    }

    // EXPECT rather than ASSERT, since gtest's fatal assertions can't be used in a function that
    // returns a value. A failed write is reported and the path is returned all the same.
    std::string writeFile(const std::string& name, const Bytes& bytes)
    {
        EXPECT_TRUE(dir.write(name, str(bytes)));
        return dir.file(name);
    }

    // Adds the file through the cache, expects a refusal that leaves no cache
    // entry, and returns what was printed meanwhile.
    std::string addRefused(const std::string& path)
    {
        testing::internal::CaptureStdout();
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
        // Capture has to end before the expectations, because gtest prints its failures to stdout
        // as well and they would be swallowed.
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey(path.c_str()), nullptr);
        return output;
    }

    CCEGLView* view = nullptr;
    TempDir dir{"gltex"};
};

} // namespace

TEST(NextPOT, RoundsUpToPowersOfTwo)
{
    // Zero stays zero and a power of two maps to itself. The last case, just above 2^31, must give
    // 2^32, so it needs an unsigned long of 64 bits and a result that isn't cut to 32.
    const struct {
        unsigned long in;
        unsigned long out;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {300, 512}, {1024, 1024}, {1025, 2048},
                 {0x80000001UL, 0x100000000UL}};
    for (const auto& c : cases)
        EXPECT_EQ(ccNextPOT(c.in), c.out) << c.in;
}

// Each corner has its own colour, so a swapped channel, a flipped image or misread row padding
// shows up in at least one of the four reads.
TEST_F(TextureTest, PngThroughTheCacheDrawsItsColours)
{
    // 2 x 2 images: top-left red, top-right green, bottom-left blue, bottom-right
    // white (half transparent where there is alpha). The RGB rows are 6 bytes long.
    const struct {
        const char* name;
        int channels;
        Bytes pixels;
        CCTexture2DPixelFormat format;
        // The only corner that differs between the cases. With alpha 128 the colour must still
        // read 255: had it been multiplied by alpha, it would come back as about 128.
        Rgba bottomRight;
    } cases[] = {
        {"rgba.png", 4,
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128},
         kCCTexture2DPixelFormat_RGBA8888, {255, 255, 255, 128}},
        {"rgb.png", 3, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255},
         kCCTexture2DPixelFormat_RGB888, {255, 255, 255, 255}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(writePng(path, 2, 2, c.channels, c.pixels));

        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        EXPECT_EQ(texture->getPixelsWide(), 2u);
        EXPECT_EQ(texture->getPixelsHigh(), 2u);
        EXPECT_TRUE(texture->getContentSize().equals(CCSize(2, 2)));
        // Nearest sampling keeps each quadrant flat. Under linear filtering pixel 16, whose centre
        // lies at 16.5 and not on the texel centre at 16, would pick up a little of its
        // neighbours.
        texture->setAliasTexParameters();

        // Quadrant centres of a 64 x 64 viewport; GL rows count from the bottom.
        EXPECT_TRUE(GLTestContext::colorNear(drawTexture(texture, 64, 16, 48), {255, 0, 0, 255}));
        // The other three corners come from the frame that the call above has drawn.
        EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(48, 48), {0, 255, 0, 255}));
        EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(16, 16), {0, 0, 255, 255}));
        EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(48, 16), c.bottomRight));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The live-texture count a soak run samples: every name made is counted once,
// a texture loaded again in place of its own image is not counted twice, and
// the count is back where it began once the textures are gone.
TEST_F(TextureTest, LiveTextureCountFollowsTheNamesMadeAndDeleted)
{
    const Bytes pixel = {1, 2, 3, 255};
    const std::string a = dir.file("a.png");
    const std::string b = dir.file("b.png");
    ASSERT_TRUE(writePng(a, 1, 1, 4, pixel));
    ASSERT_TRUE(writePng(b, 1, 1, 4, pixel));
    // Textures from elsewhere in the process may still be live, so the expectations are
    // differences from this baseline.
    const int before = ccGLLiveTextureCount();
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* ta = cache->addImage(a.c_str());
    ASSERT_NE(ta, nullptr);
    ASSERT_NE(cache->addImage(b.c_str()), nullptr);
    EXPECT_EQ(cache->addImage(a.c_str()), ta) << "a cached texture makes no second name";
    EXPECT_EQ(ccGLLiveTextureCount(), before + 2);
    CCImage image;
    // One RGBA pixel at 8 bits per channel, hence a data length of 4.
    ASSERT_TRUE(image.initWithImageData(pixel.data(), 4, CCImage::kFmtRawData, 1, 1, 8));
    // ta already has a GL name when it is initialised again. If the old name weren't deleted and
    // taken off the count, the total would be before + 3.
    ASSERT_TRUE(ta->initWithImage(&image));
    EXPECT_EQ(ccGLLiveTextureCount(), before + 2) << "a name made again in place of the old one";
    // The test holds no reference of its own, so the purge destroys both textures, and ta must not
    // be used after it.
    CCTextureCache::purgeSharedTextureCache();
    EXPECT_EQ(ccGLLiveTextureCount(), before);
}

TEST_F(TextureTest, CacheSharesTexturesAndPurgeDropsUnreferencedOnes)
{
    const Bytes pixel = {1, 2, 3, 255};
    const std::string kept = dir.file("kept.png");
    const std::string dropped = dir.file("dropped.png");
    ASSERT_TRUE(writePng(kept, 1, 1, 4, pixel));
    ASSERT_TRUE(writePng(dropped, 1, 1, 4, pixel));

    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* keptTexture = cache->addImage(kept.c_str());
    CCTexture2D* droppedTexture = cache->addImage(dropped.c_str());
    ASSERT_NE(keptTexture, nullptr);
    ASSERT_NE(droppedTexture, nullptr);
    // The two files have identical pixels: entries are told apart by path, not by content.
    EXPECT_NE(keptTexture, droppedTexture);

    // Decoded once: the second request is answered from the cache even with the file gone.
    std::remove(kept.c_str());
    EXPECT_EQ(cache->addImage(kept.c_str()), keptTexture);
    EXPECT_EQ(cache->textureForKey(kept.c_str()), keptTexture);

    EXPECT_EQ(cache->addImage(""), nullptr);
    EXPECT_EQ(cache->addImage(dir.file("missing.png").c_str()), nullptr);
    EXPECT_EQ(cache->textureForKey(dir.file("missing.png").c_str()), nullptr);

    // The names are copied out now because droppedTexture is destroyed by the purge and can't be
    // asked afterwards.
    const GLuint keptName = keptTexture->getName();
    const GLuint droppedName = droppedTexture->getName();
    keptTexture->retain();
    CCTextureCache::purgeSharedTextureCache();
    EXPECT_FALSE(glIsTexture(droppedName)) << "an unreferenced texture goes with the cache";
    EXPECT_TRUE(glIsTexture(keptName)) << "a retained texture outlives the cache";
    // The purge destroyed the old cache, and this call starts a new one that knows nothing of the
    // retained texture, although that texture is still alive.
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey(kept.c_str()), nullptr);
    // This gives up the last reference, so the object goes and its GL name with it.
    keptTexture->release();
    EXPECT_FALSE(glIsTexture(keptName));

    // removeTexture drops the entry and the cache's reference.
    cache = CCTextureCache::sharedTextureCache();
    // dropped.png is still on disk, so the new cache can load it again; kept.png was removed
    // above.
    CCTexture2D* again = cache->addImage(dropped.c_str());
    ASSERT_NE(again, nullptr);
    const GLuint againName = again->getName();
    cache->removeTexture(again);
    EXPECT_EQ(cache->textureForKey(dropped.c_str()), nullptr);
    EXPECT_FALSE(glIsTexture(againName));
    // Null is accepted and ignored.
    cache->removeTexture(nullptr);
}

TEST_F(TextureTest, ImageBeyondTheMaximumTextureSizeIsRefused)
{
    // One pixel over the limit in one direction is enough, and a single row keeps the file small:
    // with a limit of 4096 it is 4097 x 1, or 12291 bytes of RGB.
    const unsigned width = static_cast<unsigned>(CCConfiguration::sharedConfiguration()->getMaxTextureSize()) + 1;
    const std::string path = dir.file("wide.png");
    ASSERT_TRUE(writePng(path, width, 1, 3, Bytes(width * 3, 200)));

    EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage(path.c_str()), nullptr);
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey(path.c_str()), nullptr);
}

TEST_F(TextureTest, UploadParametersFollowTheSize)
{
    // Alignment follows the bytes in a row: three A8 pixels make 3 bytes and two RGB888 pixels 6,
    // so both need 1, while two RGB565 pixels make 4 and can keep 4. Wrapping is GL_REPEAT only
    // where both sides are powers of two, since core OpenGL ES 2.0 can't repeat other sizes. maxS
    // and maxT are content size over texture size: 100 / 128 and 48 / 64 = 0.75.
    const struct {
        unsigned w, h;
        CCTexture2DPixelFormat format;
        CCSize content;
        GLint alignment;
        GLint wrap;
        float maxS, maxT;
    } cases[] = {
        {100, 60, kCCTexture2DPixelFormat_RGBA8888, CCSize(100, 60), 4, GL_CLAMP_TO_EDGE, 1, 1},
        {128, 64, kCCTexture2DPixelFormat_RGBA8888, CCSize(100, 48), 4, GL_REPEAT, 100.0f / 128, 0.75f},
        {64, 64, kCCTexture2DPixelFormat_A8, CCSize(64, 64), 4, GL_REPEAT, 1, 1},
        {3, 3, kCCTexture2DPixelFormat_A8, CCSize(3, 3), 1, GL_CLAMP_TO_EDGE, 1, 1},
        // Power-of-two sizes whose rows are not whole 4-byte words are read tightly packed.
        {2, 2, kCCTexture2DPixelFormat_RGB888, CCSize(2, 2), 1, GL_REPEAT, 1, 1},
        {2, 1, kCCTexture2DPixelFormat_RGB565, CCSize(2, 1), 4, GL_REPEAT, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " format " << c.format);
        // Four bytes per pixel is the most that any format in the table needs, so the buffer is
        // large enough for each case.
        const Bytes pixels(static_cast<size_t>(c.w) * c.h * 4, 0x7F);
        CCTexture2D* texture = new CCTexture2D();
        ASSERT_TRUE(texture->initWithData(pixels.data(), c.format, c.w, c.h, c.content));
        // This and the queries below read the state initWithData leaves behind: the unpack
        // alignment is global, and the parameters belong to the texture still bound. Nothing that
        // binds or uploads may come in between.
        EXPECT_EQ(getInt(GL_UNPACK_ALIGNMENT), c.alignment);
        GLint wrapS = 0, wrapT = 0, minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(wrapS, c.wrap);
        EXPECT_EQ(wrapT, c.wrap);
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_FLOAT_EQ(texture->getMaxS(), c.maxS);
        EXPECT_FLOAT_EQ(texture->getMaxT(), c.maxT);
        EXPECT_TRUE(texture->getContentSize().equals(c.content));
        EXPECT_FALSE(texture->hasPremultipliedAlpha());
        ASSERT_NE(texture->getShaderProgram(), nullptr);
        EXPECT_EQ(texture->getShaderProgram(),
                  CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTexture"));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Made with new and never handed to the cache, so the test releases the only reference it
        // holds.
        texture->release();
    }
}

TEST_F(TextureTest, UncompressedPvrFilesDecodeAndUpload)
{
    const uint64_t rgba8888 = pvr3Format("rgba", {8, 8, 8, 8});
    // The 16-bit pixels are little-endian words. Bytes 0F F0 form 0xF00F, which in 4444 is full
    // red and full alpha; 01 F8 form 0xF801, in 5551 red 31 and alpha 1; 1F F8 form 0xF81F, in 565
    // red 31, green 0 and blue 31.
    const struct {
        const char* name;
        Bytes file;
        // The format of the finished texture, not of the file: BGRA files are expected to arrive
        // as RGBA8888 with red and blue exchanged, so 30, 200, 10 is drawn as 10, 200, 30.
        CCTexture2DPixelFormat format;
        // GL fills in what a format lacks: alpha-only textures sample with black colour, luminance
        // is copied to red, green and blue, and a missing alpha reads as 255.
        Rgba expected;
    } cases[] = {
        {"v2-rgba8888.pvr", pvr2(0x12, 2, 2, 0xFF, repeat({10, 200, 30, 255}, 4)),
         kCCTexture2DPixelFormat_RGBA8888, {10, 200, 30, 255}},
        {"v2-bgra8888.pvr", pvr2(0x1A, 2, 2, 0xFF, repeat({30, 200, 10, 255}, 4)),
         kCCTexture2DPixelFormat_RGBA8888, {10, 200, 30, 255}},
        {"v2-rgba4444.pvr", pvr2(0x10, 2, 2, 0xF, repeat({0x0F, 0xF0}, 4)),
         kCCTexture2DPixelFormat_RGBA4444, {255, 0, 0, 255}},
        {"v2-rgba5551.pvr", pvr2(0x11, 2, 2, 1, repeat({0x01, 0xF8}, 4)),
         kCCTexture2DPixelFormat_RGB5A1, {255, 0, 0, 255}},
        {"v2-rgb565.pvr", pvr2(0x13, 2, 2, 0, repeat({0x1F, 0xF8}, 4)),
         kCCTexture2DPixelFormat_RGB565, {255, 0, 255, 255}},
        {"v2-rgb888.pvr", pvr2(0x15, 2, 2, 0, repeat({1, 2, 3}, 4)),
         kCCTexture2DPixelFormat_RGB888, {1, 2, 3, 255}},
        {"v2-a8.pvr", pvr2(0x1B, 2, 2, 0xFF, repeat({77}, 4)), kCCTexture2DPixelFormat_A8,
         {0, 0, 0, 77}},
        {"v2-l8.pvr", pvr2(0x16, 2, 2, 0, repeat({90}, 4)), kCCTexture2DPixelFormat_I8,
         {90, 90, 90, 255}},
        {"v2-la88.pvr", pvr2(0x17, 2, 2, 0xFF, repeat({90, 200}, 4)),
         kCCTexture2DPixelFormat_AI88, {90, 90, 90, 200}},
        {"v3-rgba8888.pvr", pvr3(rgba8888, 2, 2, 1, repeat({10, 200, 30, 255}, 4)),
         kCCTexture2DPixelFormat_RGBA8888, {10, 200, 30, 255}},
        {"v3-bgra8888.pvr",
         pvr3(pvr3Format("bgra", {8, 8, 8, 8}), 2, 2, 1, repeat({30, 200, 10, 255}, 4)),
         kCCTexture2DPixelFormat_RGBA8888, {10, 200, 30, 255}},
        {"v3-rgb565.pvr", pvr3(pvr3Format("rgb", {5, 6, 5}), 2, 2, 1, repeat({0x1F, 0xF8}, 4)),
         kCCTexture2DPixelFormat_RGB565, {255, 0, 255, 255}},
        {"v3-la88-metadata.pvr",
         [] {
             // Were these bytes taken for pixels, the texture would draw as 238 instead of 90 and
             // 200, so a wrong data offset fails the colour check.
             Bytes data(12, 0xEE);  // metadata block, skipped
             Bytes pixels = repeat({90, 200}, 4);
             data.insert(data.end(), pixels.begin(), pixels.end());
             return pvr3(pvr3Format("la", {8, 8}), 2, 2, 1, data, 12);
         }(),
         kCCTexture2DPixelFormat_AI88, {90, 90, 90, 200}},
        {"v2-rgba8888.pvr.gz", gzipped(pvr2(0x12, 2, 2, 0xFF, repeat({10, 200, 30, 255}, 4))),
         kCCTexture2DPixelFormat_RGBA8888, {10, 200, 30, 255}},
        {"v3-rgba8888.pvr.ccz",
         [&] {
             // Kept in a variable because its size also goes into the ccz header.
             Bytes file = pvr3(rgba8888, 2, 2, 1, repeat({10, 200, 30, 255}, 4));
             return ccz(file, static_cast<uint32_t>(file.size()));
         }(),
         kCCTexture2DPixelFormat_RGBA8888, {10, 200, 30, 255}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeFile(c.name, c.file);
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
        ASSERT_NE(texture, nullptr);
        EXPECT_NE(texture->getName(), 0u);
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        EXPECT_EQ(texture->getPixelsWide(), 2u);
        EXPECT_EQ(texture->getPixelsHigh(), 2u);
        EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
        EXPECT_FALSE(texture->hasMipmaps());
        EXPECT_FALSE(texture->hasPremultipliedAlpha());
        // All four texels are equal, so the default linear filter can't alter the colour read near
        // the middle.
        EXPECT_TRUE(GLTestContext::colorNear(drawTexture(texture, 16, 8, 8), c.expected));
        EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey(path.c_str()), texture);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureTest, PvrMipmapChainsKeepEveryLevel)
{
    // A 4 x 2 RGBA chain: 4 x 2 and 2 x 1 red, the last 1 x 1 level green. Drawn
    // into one pixel the smallest level shows, which GL samples only when the
    // chain is complete.
    Bytes levels = repeat({255, 0, 0, 255}, 8 + 2);
    const Bytes last = {0, 255, 0, 255};
    levels.insert(levels.end(), last.begin(), last.end());

    // pvr2 is given no level count, so the 3 expected below has to follow from the data length: 32
    // + 8 + 4 = 44 bytes. The version 3 file states its 3 levels in the header.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"v2-chain.pvr", pvr2(0x12, 4, 2, 0xFF, levels)},
        {"v3-chain.pvr", pvr3(pvr3Format("rgba", {8, 8, 8, 8}), 4, 2, 3, levels)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeFile(c.name, c.file);

        // Loaded once without the cache, as the parsed level count and size are read from the
        // CCTexturePVR itself. The test owns this object and releases it.
        CCTexturePVR* pvr = new CCTexturePVR();
        ASSERT_TRUE(pvr->initWithContentsOfFile(path.c_str()));
        EXPECT_EQ(pvr->getNumberOfMipmaps(), 3u);
        EXPECT_EQ(pvr->getWidth(), 4u);
        EXPECT_EQ(pvr->getHeight(), 2u);
        pvr->release();

        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->hasMipmaps());
        // Four texels across one pixel is a reduction by 4, which selects level 2, the green 1 x 1
        // one.
        EXPECT_TRUE(GLTestContext::colorNear(drawTexture(texture, 1, 0, 0), {0, 255, 0, 255}));
    }
}

TEST_F(TextureTest, PvrtcIsRefusedWithAConsoleLine)
{
    // The refusals below are expected only where the GPU can't take PVRTC, so the test stops here
    // on one that can.
    ASSERT_FALSE(CCConfiguration::sharedConfiguration()->supportsPVRTC());
    // Each file carries the full data for its size, so length can't be the reason for the refusal:
    // 8 x 8 at 4 bits and 16 x 8 at 2 bits are both 32 bytes.
    const struct {
        const char* name;
        Bytes file;
        const char* message;
    } cases[] = {
        {"v2-pvrtc4.pvr", pvr2(0x19, 8, 8, 0xFF, Bytes(32, 0x55)), "PVRTC compressed"},
        {"v2-pvrtc2.pvr", pvr2(0x18, 16, 8, 0xFF, Bytes(32, 0x55)), "PVRTC compressed"},
        // Version 3 names PVRTC 4 bpp RGBA by the plain number 3.
        {"v3-pvrtc4.pvr", pvr3(3, 8, 8, 1, Bytes(32, 0x55)), "unsupported pixel format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = addRefused(writeFile(c.name, c.file));
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureTest, DamagedPvrFilesFailCleanly)
{
    const uint64_t rgba8888 = pvr3Format("rgba", {8, 8, 8, 8});
    // 68 bytes: the 52-byte header and four RGBA pixels. Cut to 51 bytes it lacks the last byte of
    // the header, and wrapped with 100 added it announces 168.
    const Bytes goodV2 = pvr2(0x12, 2, 2, 0xFF, repeat({1, 2, 3, 4}, 4));
    // Several cases miss by the smallest step: 15 bytes where a 2 x 2 RGBA level needs 16, a
    // second level announced when the first has used all 16 bytes, or 16 bytes of metadata that
    // leave none for pixels. Seventeen levels come with 4 bytes for each, so it is the count and
    // not the length that is out of range.
    const struct {
        const char* name;
        // The huge sizes are chosen to overflow: 0x80000000 x 2 x 4 bytes is 2^34, which is 0 in
        // 32 bits, and 0xFFFFFFFF squared times 4 wraps to 4. A size check done in 32 bits would
        // find either one covered by the 64 bytes supplied.
        Bytes file;
    } cases[] = {
        {"empty.pvr", {}},
        {"short-header.pvr", Bytes(goodV2.begin(), goodV2.begin() + 51)},
        {"not-pvr.pvr", Bytes(80, 'x')},
        {"v2-data-length-beyond-file.pvr", pvr2(0x12, 2, 2, 0xFF, repeat({1, 2, 3, 4}, 4), 4096)},
        {"v2-level-shorter-than-size.pvr", pvr2(0x12, 64, 64, 0xFF, Bytes(100, 1))},
        {"v2-huge-size.pvr", pvr2(0x12, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF, Bytes(64, 1))},
        {"v2-zero-height.pvr", pvr2(0x12, 2, 0, 0xFF, Bytes(16, 1))},
        {"v2-unknown-format.pvr", pvr2(0x42, 2, 2, 0xFF, Bytes(16, 1))},
        {"v2-seventeen-levels.pvr", pvr2(0x12, 1, 1, 0xFF, Bytes(17 * 4, 1))},
        {"v3-metadata-beyond-file.pvr", pvr3(rgba8888, 2, 2, 1, Bytes(16, 1), 0x7FFFFFFF)},
        {"v3-seventeen-levels.pvr", pvr3(rgba8888, 1, 1, 17, Bytes(17 * 4, 1))},
        {"v3-huge-level-count.pvr", pvr3(rgba8888, 1, 1, 0xFFFFFFFF, Bytes(16, 1))},
        {"v3-level-truncated.pvr", pvr3(rgba8888, 2, 2, 1, Bytes(15, 1))},
        {"v3-missing-levels.pvr", pvr3(rgba8888, 2, 2, 2, Bytes(16, 1))},
        {"v3-huge-size.pvr", pvr3(rgba8888, 0x80000000, 2, 1, Bytes(64, 1))},
        {"v3-data-only-in-metadata.pvr", pvr3(rgba8888, 2, 2, 1, Bytes(16, 1), 16)},
        {"garbage.pvr.gz", Bytes(40, 0x1F)},
        {"truncated.pvr.gz", [&] { Bytes z = gzipped(goodV2); z.resize(z.size() / 2); return z; }()},
        {"lying-length.pvr.ccz", ccz(goodV2, static_cast<uint32_t>(goodV2.size()) + 100)},
        {"huge-length.pvr.ccz", ccz(goodV2, 0xFFFFFFFF)},
        {"short-header.pvr.ccz", Bytes{'C', 'C', 'Z', '!', 0, 0}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = addRefused(writeFile(c.name, c.file));
        // Which message appears is left open; a refusal just has to say something on the console
        // under this prefix.
        EXPECT_NE(output.find("CC: "), std::string::npos) << "refusal without a console line";
    }
    // Refused files must leave no GL error behind either, since a later check would blame it on an
    // unrelated call.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
