// Model drawing: the opaque and blended passes of one model, a model drawn on
// its own by a page, the particle update that precedes them, and the one draw
// call every model triangle goes through.

#include "vxModel/vxModelRender.h"

#include <GLES2/gl2.h>

#include <cstdio>

#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxModel/vxParticleEmitter.h"

namespace vx {
namespace model {

namespace {

// Program of a drawing type: the graphics program table, or the shader cache
// under the same key while that table is not filled yet.
cc::CCGLProgram* ProgramForType(int nType)
{
    cc::CCGLProgram* program = vx::graphics::GetShaderProgramByMST(nType);
    if (program)
        return program;
    const char* key = nullptr;
    switch (nType) {
    case vx::graphics::MST_POSITION_COLOR:
        key = kCCShader_PositionColor;
        break;
    case vx::graphics::MST_POSITION_TEXTURE_COLOR:
        key = kCCShader_PositionTextureColor;
        break;
    case vx::graphics::MST_POSITION_TEXTURE_COLOR_SCALE:
        key = kCCShader_PositionTextureColor_Scale;
        break;
    case vx::graphics::MST_POSITION_TEXTURE_COLOR_ALPHATEST:
        key = kCCShader_PositionTextureColorAlphaTest;
        break;
    default:
        return nullptr;
    }
    return cc::CCShaderCache::sharedShaderCache()->programForKey(key);
}

// Location of "f_colorScale" in a program, looked up once per program object.
GLint ColorScaleLocation(cc::CCGLProgram* program)
{
    // Program name 0 is never given to a real program, so the first call always runs the lookup.
    // The pair remembers one program at a time: a call with another program object replaces both
    // values.
    static GLuint s_program = 0;
    static GLint s_location = -1;
    if (program->getProgram() != s_program) {
        s_program = program->getProgram();
        s_location = glGetUniformLocation(s_program, "f_colorScale");
    }
    return s_location;
}

// Walks the whole list because a group with no vertices can stand ahead of one that has some; an
// empty list gives false.
bool HasVertices(const tagShadeMaterial& material)
{
    for (const tagTriangleGroup* g = material.m_pTriangleHead; g; g = g->m_pNext)
        if (g->m_nVertexCount > 0)
            return true;
    return false;
}

// Creates a texture still missing ("createtexture[%s] Error!" each time it
// cannot be) and binds it on unit 0; handle 0 binds no texture.
unsigned int BindModelTexture(tagShadeTexture& texture)
{
    if (texture.m_nTexture == 0) {
        char path[512];
        const int n = std::snprintf(path, sizeof(path), "texture/%s", texture.m_strPath.c_str());
        // snprintf returns the length it wanted to write, so a result of 512 or more means the
        // path was cut short. "texture/" takes 8 characters and the terminator one, which leaves
        // 503 for m_strPath; anything longer is not tried, since the shortened name would denote
        // another file. The handle then stays 0 and the next draw tries again.
        if (n > 0 && static_cast<size_t>(n) < sizeof(path))
            texture.m_nTexture = vx::graphics::CreateTexture(path);
        if (texture.m_nTexture == 0)
            vx::console::OutputEx(12, "createtexture[%s] Error!\n", texture.m_strName.c_str());
    }
    vx::graphics::SetTexture(0, texture.m_nTexture);
    return texture.m_nTexture;
}

// Source and destination factors by blend mode; modes past the table draw opaque.
const GLenum kBlendFactors[][2] = {
    {GL_ONE, GL_ZERO},                       // BLEND_OPAQUE
    {GL_ONE, GL_ZERO},                       // BLEND_TRANSPARENT
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},  // BLEND_ALPHA_BLEND
    {GL_SRC_COLOR, GL_ONE},                  // BLEND_ADDITIVE_COLOR
    {GL_SRC_ALPHA, GL_ONE},                  // BLEND_ADDITIVE_ALPHA
    {GL_SRC_COLOR, GL_DST_COLOR},            // BLEND_MODULATESRC_DEST
    {GL_DST_COLOR, GL_SRC_COLOR},            // BLEND_MODULATEDEST_SRC
    {GL_ONE, GL_ONE},                        // BLEND_COLORADD
};
// The mode value is used directly as the row index, so a mode added to or removed from the enum
// has to change the table in the same place; this stops the build when the sizes differ.
static_assert(sizeof(kBlendFactors) / sizeof(kBlendFactors[0]) == BLEND_COLORADD + 1, "one entry per blend mode");

void BlendFuncOfMode(uint32_t mode)
{
    // The bound check comes before the lookup because the mode is a plain number from the
    // material. A mode one past BLEND_COLORADD takes row 0, GL_ONE and GL_ZERO, instead of reading
    // beyond the table.
    const GLenum* factors = kBlendFactors[mode <= BLEND_COLORADD ? mode : uint32_t{BLEND_OPAQUE}];
    cc::ccGLBlendFunc(factors[0], factors[1]);
}

// Calls fn(texture, material) for the materials of each texture, texture by
// texture in list order; missing textures and materials and indices outside
// the material list are skipped.
template <class Fn>
void ForEachTextureMaterial(Model& model, Fn fn)
{
    // Draw order follows the texture list and not the distance to the camera. A material listed
    // under two textures is visited twice.
    for (tagShadeTexture* texture : model.m_vecTextures) {
        if (!texture)
            continue;
        for (int index : texture->m_vecMaterials) {
            if (index < 0 || static_cast<size_t>(index) >= model.m_vecMaterials.size())
                continue;
            if (tagShadeMaterial* material = model.m_vecMaterials[static_cast<size_t>(index)])
                fn(*texture, *material);
        }
    }
}

}  // namespace

void AppendTriangleGroup(tagShadeMaterial* pMaterial, tagTriangleGroup* pGroup)
{
    if (!pMaterial || !pGroup)
        return;
    // A group has a single link, so it can hang on one list at a time; appending one that is
    // already in a list would cut off whatever followed it there.
    pGroup->m_pNext = nullptr;
    if (pMaterial->m_pTriangleTail)
        pMaterial->m_pTriangleTail->m_pNext = pGroup;
    else
        pMaterial->m_pTriangleHead = pGroup;
    // Head and tail are either both null or both set. The tail makes appending independent of the
    // list's length and keeps the groups in the order they were added, which is also the order
    // they are drawn in.
    pMaterial->m_pTriangleTail = pGroup;
}

void ClearTriangleGroups(tagShadeMaterial* pMaterial)
{
    if (!pMaterial)
        return;
    // The groups' own m_pNext links are left as they are; AppendTriangleGroup resets the link when
    // a group is used again. Both ends must be cleared, or the next append would link behind an
    // old tail and leave the head null.
    pMaterial->m_pTriangleHead = nullptr;
    pMaterial->m_pTriangleTail = nullptr;
}

void RenderTriangleListForModel(int nType, unsigned int nIndexCount, const kmVec3* pPositions,
                                const uint32_t* pColors, const kmVec2* pTexcoords, const uint16_t* pIndices,
                                bool bDoubleColor)
{
    if (nIndexCount == 0 || !pPositions || !pColors || !pIndices)
        return;
    cc::CCGLProgram* program = nullptr;
    unsigned int attribs = cc::kCCVertexAttribFlag_PosColorTex;
    bool scaled = false;
    switch (nType) {
    case vx::graphics::MST_POSITION_TEXTURE_COLOR:
    case vx::graphics::MST_POSITION_TEXTURE_COLOR_ALPHATEST:
        if (!pTexcoords)
            return;
        // Only the plain textured type has a scaled variant; an alpha-tested draw ignores
        // bDoubleColor.
        scaled = nType == vx::graphics::MST_POSITION_TEXTURE_COLOR && bDoubleColor;
        program = ProgramForType(scaled ? vx::graphics::MST_POSITION_TEXTURE_COLOR_SCALE : nType);
        break;
    case vx::graphics::MST_POSITION_COLOR:
        program = ProgramForType(nType);
        attribs = cc::kCCVertexAttribFlag_Position | cc::kCCVertexAttribFlag_Color;
        break;
    default:
        return;
    }
    if (!program)
        return;

    // The program has to be current before any uniform is written, because glUniform calls act on
    // the program in use. The built-in uniforms are set for each draw so that the matrices are
    // those of this moment.
    program->use();
    program->setUniformsForBuiltins();
    if (scaled)
        program->setUniformLocationWith1f(ColorScaleLocation(program), 2.0f);
    // The mask also switches off arrays that are not named in it, so a position and colour draw
    // does not read a texture coordinate pointer left over from an earlier one.
    cc::ccGLEnableVertexAttribs(attribs);
    // The streams lie in ordinary memory. With buffer 0 bound, GL takes the last argument of
    // glVertexAttribPointer as an address; with another buffer bound it would be read as an offset
    // into that buffer. The binding counts at the moment each pointer is set, so this has to come
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(cc::kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, sizeof(kmVec3), pPositions);
    // GL_TRUE maps each colour byte from 0-255 to 0.0-1.0, so a byte of 255 reaches the shader as
    // 1.0.
    glVertexAttribPointer(cc::kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(uint32_t), pColors);
    if (attribs & cc::kCCVertexAttribFlag_TexCoords)
        glVertexAttribPointer(cc::kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, sizeof(kmVec2), pTexcoords);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // GL reads the client arrays during this call, so the caller's streams must stay unchanged
    // until it returns and may be reused afterwards.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(nIndexCount), GL_UNSIGNED_SHORT, pIndices);
    ++vx::graphics::g_uNumberOfDraws;
}

// ---- One model ----

void Model::Update(const kmMat4& billboardZ, const kmMat4& billboardY)
{
    for (FxParticle* fx : m_vecFxParticle) {
        // The index is unsigned, so one upper bound is enough. An emitter without a usable
        // material is not updated at all: its particles neither age nor leave the buffer.
        if (!fx || fx->m_param.m_nMaterial >= m_vecMaterials.size())
            continue;
        tagShadeMaterial* material = m_vecMaterials[fx->m_param.m_nMaterial];
        if (material && fx->Update(billboardZ, billboardY, material, this))
            m_bDrawn = true;
    }
}

// Handles the two modes that write opaque pixels. It expects culling to be enabled on entry, since
// a two-sided material switches it off for its own draw and back on afterwards.
void Model::BatchRenderNormalPass()
{
    Manager* manager = Manager::GetInstance();
    const GLenum wrap = m_bClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    ForEachTextureMaterial(*this, [&](tagShadeTexture& texture, tagShadeMaterial& material) {
        if ((material.m_nBlendMode != BLEND_OPAQUE && material.m_nBlendMode != BLEND_TRANSPARENT) ||
            !HasVertices(material))
            return;
        const unsigned int handle = BindModelTexture(texture);
        // Filter and wrap settings belong to the texture object, not to the draw. They are set
        // again for each material because a model with the other m_bClamp value may have drawn
        // with the same texture.
        if (cc::CCTexture2D* tex = vx::graphics::GetTexture(handle))
            tex->setTexParameters(GL_LINEAR, GL_LINEAR, wrap, wrap);
        if (material.m_bTwoSided)
            glDisable(GL_CULL_FACE);
        cc::ccGLBlendFunc(GL_ONE, GL_ZERO);
        manager->RenderTriangleGroup(material.m_nBlendMode == BLEND_TRANSPARENT
                                         ? vx::graphics::MST_POSITION_TEXTURE_COLOR_ALPHATEST
                                         : vx::graphics::MST_POSITION_TEXTURE_COLOR,
                                     material.m_pTriangleHead, material.m_bDoubleColor != 0);
        // Emptied right after drawing, so a material that appears under a second texture is not
        // drawn twice and the next frame does not follow groups the pool has handed out again.
        ClearTriangleGroups(&material);
        if (material.m_bTwoSided)
            glEnable(GL_CULL_FACE);
    });
}

void Model::BatchRenderBlendPass()
{
    Manager* manager = Manager::GetInstance();
    const GLint wrap = m_bClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    ForEachTextureMaterial(*this, [&](tagShadeTexture& texture, tagShadeMaterial& material) {
        if (material.m_nBlendMode < BLEND_ALPHA_BLEND || material.m_nBlendMode > BLEND_COLORADD ||
            !material.m_pTriangleHead)
            return;
        const unsigned int handle = BindModelTexture(texture);
        BlendFuncOfMode(material.m_nBlendMode);
        if (cc::CCTexture2D* tex = vx::graphics::GetTexture(handle)) {
            // glTexParameteri changes whichever texture is bound on the active unit, so the bind
            // must come first. Unlike the opaque pass, this one sets only the wrap mode and leaves
            // the filters as they were.
            cc::ccGLBindTexture2D(tex->getName());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        }
        manager->RenderTriangleGroup(vx::graphics::MST_POSITION_TEXTURE_COLOR, material.m_pTriangleHead,
                                     material.m_bDoubleColor != 0);
        ClearTriangleGroups(&material);
    });
}

void Model::Render(const kmMat4& billboardZ, const kmMat4& billboardY)
{
    // The full depth and culling state is set here, so the passes do not depend on what was drawn
    // before.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    // Must run before both passes: it hangs the particle quads on the materials, and the passes
    // draw and then empty those lists.
    Update(billboardZ, billboardY);
    BatchRenderNormalPass();

    // With culling off for the whole blended pass, both sides of a surface show and m_bTwoSided is
    // not consulted there. Depth testing stays on, so opaque surfaces still hide blended ones, but
    // without depth writes blended surfaces do not hide each other.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    BatchRenderBlendPass();
    m_bDrawn = false;

    // Depth writes must be back on before the next clear, because glClear leaves the depth buffer
    // untouched while the mask is off.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace model
}  // namespace vx
