// Built-in programs, uniform cache, GL state cache and GL configuration,
// driven on the headless GLES2 view.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>
#include <string>

#include "CCConfiguration.h"
#include "GLTestContext.h"
#include "km/km.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"

using namespace cc;

namespace {

// Pixel (32, 32) is next to the centre of this viewport and (1, 1) next to its bottom-left corner;
// the expected colours are read at these places.
const int kViewportSide = 64;
// Has to match the clear colour in resetGL: the cases whose fragments are discarded expect to read
// it back.
const Rgba kClearColor{0, 0, 255, 255};

// Fresh state for one test: cache forgotten, blending off, clear colour known.
void resetGL()
{
    // Comes first so that the blend call after it reaches GL even if the cache already believes
    // this state is set.
    ccGLInvalidateStateCache();
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    // drawQuad passes pointers to client memory. With a buffer bound, GL would take those pointers
    // as offsets into the buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glViewport(0, 0, kViewportSide, kViewportSide);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// One 1 x 1 RGBA texture of the given colour, bound on unit 0.
CCTexture2D* makeTexel(Rgba texel)
{
    // The caller receives the creation reference and has to release the texture after drawing.
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(&texel, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(1, 1));
    ccGLBindTexture2D(texture->getName());
    return texture;
}

// Draws a quad over the whole viewport with identity matrices. texCoords: four
// (s, t) pairs for the corners bottom-left, bottom-right, top-left, top-right.
void drawQuad(CCGLProgram* program, Rgba color, const GLfloat* texCoords = nullptr)
{
    static const GLfloat kPositions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // t is 1 at the bottom corners and 0 at the top ones, so the first row of the image data
    // appears at the top.
    static const GLfloat kTexCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
    const Rgba colors[4] = {color, color, color, color};

    GLTestContext::useInClipSpace(program);
    // The three arrays are enabled for every program, including those that read only some of them,
    // so one routine can draw all the cases.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, kPositions);
    // GL_TRUE maps the bytes 0 to 255 onto 0.0 to 1.0. GL reads client arrays during glDrawArrays,
    // so the local colors array need not outlive this function.
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0,
                          texCoords ? texCoords : kTexCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

GLint getInt(GLenum name)
{
    // If GL refuses the query, value is left as it was; -1 then cannot be mistaken for binding 0.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

GLuint makeTextureName()
{
    // This reserves a name only; the texture object comes into being when the name is first bound.
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

} // namespace

TEST(ShaderCache, BuildsEveryBuiltInProgramWithFixedAttributes)
{
    VEIL_REQUIRE_GL_VIEW(view);
    resetGL();

    // What each built-in program must offer beyond the position attribute and the matrix uniform,
    // which are required of them all.
    struct Expected {
        const char* key;
        bool color;      // a_color bound to 1
        bool texCoord;   // a texture coordinate bound to 2
        bool sampler;    // samples CC_Texture0
    };
    const Expected programs[] = {
        {"ShaderPositionTextureColor", true, true, true},
        {"ShaderPositionTextureColorAlphaTest", true, true, true},
        {"ShaderPositionColor", true, false, false},
        {"ShaderPositionTexture", false, true, true},
        {"ShaderPositionTexture_uColor", false, true, true},
        {"ShaderPositionTextureA8Color", true, true, true},
        {"ShaderPosition_uColor", false, false, false},
        {"ShaderPositionLengthTextureColor", true, true, false},
        {"Shader_PositionTextureColor_Scale", true, true, true},
        {"ShaderPositionTextureColor_Gray", true, true, true},
        {"ShaderPositionTextureColor_Bright", true, true, true},
    };

    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    for (const Expected& e : programs) {
        SCOPED_TRACE(e.key);
        CCGLProgram* program = cache->programForKey(e.key);
        ASSERT_NE(program, nullptr);
        const GLuint name = program->getProgram();
        GLint linked = GL_FALSE;
        glGetProgramiv(name, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        EXPECT_GE(program->getUniformLocation(kCCUniformMVPMatrix), 0);
        // Checked in both directions: a program that does not sample must report a negative
        // location, not merely go unused.
        EXPECT_EQ(program->getUniformLocation(kCCUniformSampler) >= 0, e.sampler);
        // Drawing code sets its pointers by fixed index without asking the program, so a shifted
        // slot would feed one attribute's data to another. The colour and texture slots are
        // checked only where the table expects them.
        EXPECT_EQ(glGetAttribLocation(name, "a_position"), 0);
        if (e.color) {
            EXPECT_EQ(glGetAttribLocation(name, "a_color"), 1);
        }
        if (e.texCoord) {
            // The shaders spell this attribute in two ways. A negative result means the first
            // spelling is absent, so the second is tried.
            const GLint texCoord = glGetAttribLocation(name, "a_texCoord") >= 0
                                       ? glGetAttribLocation(name, "a_texCoord")
                                       : glGetAttribLocation(name, "a_texcoord");
            EXPECT_EQ(texCoord, 2);
        }
    }
    EXPECT_EQ(cache->programForKey("ShaderNoSuchProgram"), nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(ShaderCache, BuiltInProgramsProduceTheirColours)
{
    VEIL_REQUIRE_GL_VIEW(view);
    // Without alpha bits the framebuffer cannot hand back the alpha that was written, so the
    // comparison below leaves alpha out.
    const bool hasAlpha = getInt(GL_ALPHA_BITS) > 0;

    struct Case {
        const char* name;
        const char* key;
        Rgba texel;
        Rgba color;
        std::function<void(CCGLProgram*)> uniforms;
        bool discCoords;   // texture coordinates run -1..1 across the quad
        int x, y;          // pixel read in the 64 x 64 viewport
        Rgba expected;
    };
    auto none = [](CCGLProgram*) {};
    // Builds a setter that runs later, once the program is known. The program is made current
    // first because glUniform calls act on the current one. The location is looked up by name,
    // since these uniforms are specific to a few programs.
    auto uniform4 = [](const char* name, float a, float b, float c, float d) {
        return [=](CCGLProgram* p) {
            p->use();
            p->setUniformLocationWith4f(glGetUniformLocation(p->getProgram(), name), a, b, c, d);
        };
    };
    auto uniform1 = [](const char* name, float v) {
        return [=](CCGLProgram* p) {
            p->use();
            p->setUniformLocationWith1f(glGetUniformLocation(p->getProgram(), name), v);
        };
    };
    // Expected values follow from bytes scaled to 0..1: 255 times 128/255 gives 128, and red's
    // luminance is 0.299 * 255, about 76. For the alpha test, 204 is 0.8 and passes, 128 is about
    // 0.5 and fails, and 153 is exactly 0.6 and must fail too. The disc's centre has white times
    // alpha 128/255, hence 128 in each channel.
    const Case cases[] = {
        {"texture times colour", "ShaderPositionTextureColor", {255, 128, 0, 255},
         {128, 255, 255, 255}, none, false, 32, 32, {128, 128, 0, 255}},
        {"alpha test keeps 0.8", "ShaderPositionTextureColorAlphaTest", {255, 255, 255, 204},
         {255, 255, 255, 255}, none, false, 32, 32, {255, 255, 255, 204}},
        {"alpha test drops 0.5", "ShaderPositionTextureColorAlphaTest", {255, 255, 255, 128},
         {255, 255, 255, 255}, none, false, 32, 32, kClearColor},
        {"alpha test drops exactly 0.6", "ShaderPositionTextureColorAlphaTest",
         {255, 255, 255, 153}, {255, 255, 255, 255}, none, false, 32, 32, kClearColor},
        {"vertex colour", "ShaderPositionColor", {0, 0, 0, 0}, {10, 200, 30, 255}, none, false,
         32, 32, {10, 200, 30, 255}},
        {"texture only", "ShaderPositionTexture", {40, 80, 120, 255}, {0, 0, 0, 0}, none, false,
         32, 32, {40, 80, 120, 255}},
        {"texture times u_color", "ShaderPositionTexture_uColor", {255, 255, 255, 255},
         {0, 0, 0, 0}, uniform4("u_color", 0.5f, 0.25f, 1.0f, 1.0f), false, 32, 32,
         {128, 64, 255, 255}},
        {"A8 takes colour and texture alpha", "ShaderPositionTextureA8Color", {9, 9, 9, 128},
         {255, 0, 0, 255}, none, false, 32, 32, {255, 0, 0, 128}},
        {"uniform colour", "ShaderPosition_uColor", {0, 0, 0, 0}, {0, 0, 0, 0},
         uniform4("u_color", 0.0f, 1.0f, 0.0f, 1.0f), false, 32, 32, {0, 255, 0, 255}},
        {"disc centre is premultiplied colour", "ShaderPositionLengthTextureColor", {0, 0, 0, 0},
         {255, 255, 255, 128}, none, true, 32, 32, {128, 128, 128, 128}},
        {"disc corner is transparent black", "ShaderPositionLengthTextureColor", {0, 0, 0, 0},
         {255, 255, 255, 128}, none, true, 1, 1, {0, 0, 0, 0}},
        {"colour scale scales all channels", "Shader_PositionTextureColor_Scale",
         {200, 100, 50, 255}, {255, 255, 255, 255}, uniform1("f_colorScale", 0.5f), false, 32,
         32, {100, 50, 25, 128}},
        {"gray turns red into luminance", "ShaderPositionTextureColor_Gray", {255, 0, 0, 255},
         {255, 255, 255, 255}, none, false, 32, 32, {76, 76, 76, 255}},
        {"bright scales texture colour, keeps alpha", "ShaderPositionTextureColor_Bright",
         {100, 50, 20, 200}, {255, 255, 255, 255}, uniform1("CC_bright_value", 2.0f), false, 32,
         32, {200, 100, 40, 200}},
    };
    // Coordinates run from -1 to 1, so their length is the distance from the centre. Pixel (1, 1)
    // lies at about (-0.95, -0.95), length 1.35, outside a disc of radius 1.
    static const GLfloat kDiscCoords[] = {-1, -1, 1, -1, -1, 1, 1, 1};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the colour left by the previous case, which could otherwise pass for the result
        // of a draw that produced nothing.
        resetGL();
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(c.key);
        ASSERT_NE(program, nullptr);
        CCTexture2D* texture = makeTexel(c.texel);
        c.uniforms(program);
        // The uniform setter has to run before the draw; its values are stored in the program and
        // hold while the quad is drawn.
        drawQuad(program, c.color, c.discCoords ? kDiscCoords : nullptr);
        Rgba actual = GLTestContext::readPixel(c.x, c.y);
        Rgba expected = c.expected;
        if (!hasAlpha)
            expected.a = actual.a;
        EXPECT_TRUE(GLTestContext::colorNear(actual, expected));
        texture->release();
    }
}

TEST(GLProgram, CompileAndLinkFailuresAreConsoleLines)
{
    VEIL_REQUIRE_GL_VIEW(view);
    resetGL();

    CCGLProgram* program = new CCGLProgram();
    testing::internal::CaptureStdout();
    // The vertex source lacks the semicolon after a_position, so compilation fails there, while
    // the fragment source is well formed.
    const bool compiled = program->initWithVertexShaderByteArray(
        "attribute vec4 a_position;\nvoid main() { gl_Position = a_position }\n",
        "void main() { gl_FragColor = vec4(1.0); }\n");
    const bool linked = program->link();
    // Ends the capture before the expectations run, so their own failure messages reach the
    // console. Link is tried despite the failed compile because its message is checked as well.
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(compiled);
    EXPECT_FALSE(linked);
    EXPECT_NE(output.find("CC: GL program: vertex shader failed to compile:"), std::string::npos)
        << output;
    EXPECT_NE(output.find("failed to link"), std::string::npos) << output;

    // Starts at a non-zero value so that the 0 expected after a null source is seen to be written
    // by compileShader.
    GLuint shader = 1234;
    EXPECT_FALSE(program->compileShader(&shader, GL_FRAGMENT_SHADER, nullptr));
    EXPECT_EQ(shader, 0u);
    program->release();
}

TEST(GLStateCache, SkipsRedundantCallsUntilInvalidated)
{
    VEIL_REQUIRE_GL_VIEW(view);
    resetGL();

    CCShaderCache* shaders = CCShaderCache::sharedShaderCache();
    const GLuint programA = shaders->programForKey("ShaderPositionColor")->getProgram();
    const GLuint programB = shaders->programForKey("ShaderPositionTexture")->getProgram();
    const GLuint textureA = makeTextureName();
    const GLuint textureB = makeTextureName();

    // viaCache sets a state through the cache; bypass changes GL behind its back;
    // holds tells whether GL shows the state the cache set.
    struct Case {
        const char* name;
        std::function<void()> viaCache;
        std::function<void()> bypass;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"program", [&] { ccGLUseProgram(programA); }, [&] { glUseProgram(programB); },
         [&] { return getInt(GL_CURRENT_PROGRAM) == static_cast<GLint>(programA); }},
        {"blend function", [] { ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); },
         [] { glBlendFunc(GL_ONE, GL_ONE); },
         [] { return getInt(GL_BLEND_SRC_RGB) == GL_SRC_ALPHA; }},
        {"texture on unit 0", [&] { ccGLBindTexture2D(textureA); },
         [&] {
             // glBindTexture and the binding query both act on the active unit, so bypass and
             // check select the unit themselves before touching it.
             glActiveTexture(GL_TEXTURE0);
             glBindTexture(GL_TEXTURE_2D, textureB);
         },
         [&] {
             glActiveTexture(GL_TEXTURE0);
             return getInt(GL_TEXTURE_BINDING_2D) == static_cast<GLint>(textureA);
         }},
        {"texture on unit 3", [&] { ccGLBindTexture2DN(3, textureA); },
         [&] {
             glActiveTexture(GL_TEXTURE3);
             glBindTexture(GL_TEXTURE_2D, textureB);
         },
         [&] {
             glActiveTexture(GL_TEXTURE3);
             return getInt(GL_TEXTURE_BINDING_2D) == static_cast<GLint>(textureA);
         }},
        {"attribute array", [] { ccGLEnableVertexAttribs(kCCVertexAttribFlag_Color); },
         [] { glDisableVertexAttribArray(kCCVertexAttrib_Color); },
         [] {
             GLint enabled = 0;
             glGetVertexAttribiv(kCCVertexAttrib_Color, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
             return enabled == GL_TRUE;
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.viaCache();
        // Required for the next check: if the state had not arrived the first time, its absence
        // later would prove nothing about skipping.
        ASSERT_TRUE(c.holds());
        c.bypass();
        // Repeats the request the cache already holds. For the program case GL stays on programB,
        // so holds() turning false is the evidence that the call was skipped.
        c.viaCache();
        EXPECT_FALSE(c.holds()) << "a call that changes nothing in the cache reached GL";
        // Makes the cache forget its records, so an identical request has to be sent again. Code
        // that changes GL directly needs this before relying on the cached calls.
        ccGLInvalidateStateCache();
        c.viaCache();
        EXPECT_TRUE(c.holds()) << "after invalidation the call must reach GL";
    }

    // Deleting through the cache also drops its record of the name, so a later texture given the
    // same name is bound for real.
    ccGLDeleteTexture(textureA);
    ccGLDeleteTexture(textureB);
}

TEST(GLStateCache, BlendOneZeroDisablesBlending)
{
    VEIL_REQUIRE_GL_VIEW(view);
    resetGL();

    // Sets a function other than one/zero first, so that the checks below can tell a disabled
    // blend from a changed one.
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getInt(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getInt(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA) << "no blend function is set";
}

TEST(GLStateCache, DeletedTextureIsForgottenOnEveryUnit)
{
    VEIL_REQUIRE_GL_VIEW(view);
    resetGL();

    // GL unbinds a deleted texture, and drivers hand deleted names out again
    // (binding the bare name stands in for that here): the next bind of that
    // name on the unit that held it must reach GL.
    for (GLuint unit : {0u, 2u}) {
        SCOPED_TRACE(unit);
        const GLuint name = makeTextureName();
        ccGLBindTexture2DN(unit, name);
        ccGLDeleteTexture(name);
        // If the cache still remembered the name for this unit, the bind would be skipped and GL
        // would report 0, since deleting a bound texture resets its binding.
        ccGLBindTexture2DN(unit, name);
        // The query reads the active unit only, so the unit under test is selected before it.
        glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
        ccGLDeleteTexture(name);
    }
}

TEST(GLStateCache, VertexArrayObjectsThroughTheExtension)
{
    VEIL_REQUIRE_GL_VIEW(view);
    resetGL();
    ASSERT_TRUE(CCConfiguration::sharedConfiguration()->supportsShareableVAO());

    // A null loader leaves the table without entry points, the state in which binding an array has
    // to be a no-op.
    ccGLSetProcLoader(nullptr);
    EXPECT_EQ(ccGLVertexArrays().bindVertexArray, nullptr);
    ccGLBindVAO(7);  // without the entry points: nothing happens, nothing crashes

    ccGLSetProcLoader(SDL_GL_GetProcAddress);
    const ccGLVertexArrayProcs& vao = ccGLVertexArrays();
    ASSERT_NE(vao.genVertexArrays, nullptr);
    GLuint array = 0;
    vao.genVertexArrays(1, &array);
    ccGLBindVAO(array);
    EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING_OES), static_cast<GLint>(array));
    // Attribute enables are stored in the bound vertex array object, so changing them with the
    // array still bound would alter that array. The switch therefore goes back to array 0 first.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING_OES), 0) << "attribute switches unbind the array";
    // Has to precede the loader reset, because the delete function is itself one of the loaded
    // entry points.
    vao.deleteVertexArrays(1, &array);
    ccGLSetProcLoader(nullptr);
}

TEST(GLProgram, UniformSettersSendOnlyChangedValues)
{
    VEIL_REQUIRE_GL_VIEW(view);
    resetGL();

    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTexture_uColor");
    ASSERT_NE(program, nullptr);
    // The direct glUniform calls used as a bypass write to the current program, so this program
    // has to be current throughout the cases.
    program->use();
    const GLint color = glGetUniformLocation(program->getProgram(), "u_color");
    const GLint mvp = program->getUniformLocation(kCCUniformMVPMatrix);
    ASSERT_GE(color, 0);

    const GLfloat red[4] = {1, 0, 0, 1};
    const GLfloat green[4] = {0, 1, 0, 1};
    const GLfloat blue[4] = {0, 0, 1, 1};
    GLfloat two[16] = {};
    GLfloat four[16] = {};
    GLfloat identity[16] = {};
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, so these are scaled identity
        // matrices that differ in their first element: 2, 4 and 1.
        two[i] = (i % 5 == 0) ? 2.0f : 0.0f;
        four[i] = (i % 5 == 0) ? 4.0f : 0.0f;
        identity[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }

    // a is sent through the program, b written to GL behind its back, then a
    // again (skipped: GL keeps b) and c (sent).
    struct Case {
        const char* name;
        GLint location;
        std::function<void(const GLfloat*)> set;
        std::function<void(const GLfloat*)> bypass;
        const GLfloat* a;
        const GLfloat* b;
        const GLfloat* c;
    };
    // In the matrix case 2 is sent, GL is set to 1 directly, the repeated 2 is skipped so GL still
    // reads 1, and then 4 is sent and read back.
    const Case cases[] = {
        {"4f", color, [&](const GLfloat* v) { program->setUniformLocationWith4f(color, v[0], v[1], v[2], v[3]); },
         [&](const GLfloat* v) { glUniform4fv(color, 1, v); }, red, green, blue},
        {"4fv", color, [&](const GLfloat* v) { program->setUniformLocationWith4fv(color, v, 1); },
         [&](const GLfloat* v) { glUniform4fv(color, 1, v); }, green, blue, red},
        {"matrix", mvp, [&](const GLfloat* v) { program->setUniformLocationWithMatrix4fv(mvp, v, 1); },
         [&](const GLfloat* v) { glUniformMatrix4fv(mvp, 1, GL_FALSE, v); }, two, identity, four},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Room for 16 floats, because glGetUniformfv writes a whole matrix for the third case and
        // 4 floats for the others.
        GLfloat held[16] = {};
        c.set(c.a);
        c.bypass(c.b);
        c.set(c.a);  // same bytes as last sent: skipped
        glGetUniformfv(program->getProgram(), c.location, held);
        EXPECT_EQ(held[0], c.b[0]);
        c.set(c.c);  // new bytes: sent
        glGetUniformfv(program->getProgram(), c.location, held);
        EXPECT_EQ(held[0], c.c[0]);
    }

    // u_pointSize of another program through the single-float setter.
    CCGLProgram* points = CCShaderCache::sharedShaderCache()->programForKey("ShaderPosition_uColor");
    points->use();
    const GLint pointSize = glGetUniformLocation(points->getProgram(), "u_pointSize");
    GLfloat held = 0;
    points->setUniformLocationWith1f(pointSize, 3.0f);
    // Leaves 9 in GL while the program still remembers 3. Reading 9 after the repeated setter
    // shows that the second 3 was not sent.
    glUniform1f(pointSize, 9.0f);
    points->setUniformLocationWith1f(pointSize, 3.0f);
    glGetUniformfv(points->getProgram(), pointSize, &held);
    EXPECT_EQ(held, 9.0f);

    // A missing uniform is never sent and never cached.
    EXPECT_FALSE(program->updateUniformLocation(-1, red, sizeof(red)));
    program->setUniformLocationWith1f(-1, 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A longer value at the same location is a change even when its start matches.
    GLfloat twoMatrices[32] = {};
    std::copy(four, four + 16, twoMatrices);
    // The result tells whether the value differs from the one last recorded for the location. No
    // glUniform call is made here, so the location 1000 need not exist in the program.
    EXPECT_TRUE(program->updateUniformLocation(1000, four, sizeof(four)));
    EXPECT_FALSE(program->updateUniformLocation(1000, four, sizeof(four)));
    // 128 bytes against the 64 recorded: the first matrix is the same, so only the length gives
    // the change away.
    EXPECT_TRUE(program->updateUniformLocation(1000, twoMatrices, sizeof(twoMatrices)));
}

TEST(GLProgram, BuiltinsCarryTheMatrixStacks)
{
    VEIL_REQUIRE_GL_VIEW(view);
    resetGL();

    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTextureColor");
    const GLint mvp = program->getUniformLocation(kCCUniformMVPMatrix);
    kmMat4 matrix;
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    // Maps x from 0..960 and y from 0..640 onto -1..1. For (240, 160) that is 2 * 240 / 960 - 1 =
    // -0.5 and 2 * 160 / 640 - 1 = -0.5.
    kmGLMultMatrix(kmMat4OrthographicProjection(&matrix, 0, 960, 0, 640, -1024, 1024));
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    kmGLTranslatef(240, 160, 0);

    program->use();
    program->setUniformsForBuiltins();
    // Matrices are stored column by column, so elements 12 and 13 hold the translation in x and y,
    // and element 0 the x scale.
    GLfloat m[16] = {};
    glGetUniformfv(program->getProgram(), mvp, m);
    // The model-space origin lands where (240, 160) lies in the 960 x 640 ortho view.
    EXPECT_FLOAT_EQ(m[12], -0.5f);
    EXPECT_FLOAT_EQ(m[13], -0.5f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    EXPECT_FLOAT_EQ(m[0], 2.0f / 960.0f);

    // Adds to the earlier translation, since the modelview stack is still selected: 240 + 240 =
    // 480, the middle of 960, which maps to 0. The uniform follows only after
    // setUniformsForBuiltins runs again.
    kmGLTranslatef(240, 0, 0);
    program->setUniformsForBuiltins();
    glGetUniformfv(program->getProgram(), mvp, m);
    EXPECT_FLOAT_EQ(m[12], 0.0f);
}

TEST(ShaderCache, PurgeDeletesProgramsAndTheNextCacheWorks)
{
    VEIL_REQUIRE_GL_VIEW(view);
    resetGL();

    CCGLProgram* old = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionColor");
    const GLuint oldName = old->getProgram();
    // Keeps the program current during the purge. GL then only flags it for deletion, so its name
    // stays valid and the delete status can still be queried.
    old->use();
    CCShaderCache::purgeSharedShaderCache();
    GLint deleted = GL_FALSE;
    glGetProgramiv(oldName, GL_DELETE_STATUS, &deleted);
    EXPECT_EQ(deleted, GL_TRUE);

    // old must not be used from here on, as the cache it came from is gone. The next request
    // builds a new cache, and using its program must really switch GL away from the flagged one.
    CCGLProgram* fresh = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionColor");
    ASSERT_NE(fresh, nullptr);
    fresh->use();
    EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), static_cast<GLint>(fresh->getProgram()));
}

TEST(Configuration, ReportsMesaCapabilities)
{
    VEIL_REQUIRE_GL_VIEW(view);
    // Drops any instance left by an earlier test, so the values checked here are gathered again
    // under the current GL context.
    CCConfiguration::purgeConfiguration();
    CCConfiguration* config = CCConfiguration::sharedConfiguration();

    EXPECT_TRUE(config->supportsNPOT());
    EXPECT_GE(config->getMaxTextureSize(), 2048);
    EXPECT_GE(config->getMaxTextureUnits(), 8);
    EXPECT_FALSE(config->supportsPVRTC());
    // Mesa names BGRA uploads GL_EXT_texture_format_BGRA8888.
    EXPECT_EQ(config->supportsBGRA8888(), config->checkForGLExtension("GL_EXT_texture_format_BGRA8888"));
    EXPECT_EQ(config->supportsShareableVAO(), config->checkForGLExtension("GL_OES_vertex_array_object"));
    // GLES2 has no fixed-function matrix stacks, so the depth is 0. Asking GL for it would raise
    // an error, which the check below would catch.
    EXPECT_EQ(config->getMaxModelviewStackDepth(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    CCConfiguration::purgeConfiguration();
}
