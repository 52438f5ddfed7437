/*
 * Moves and draws visual effects that hang on a shape, fly freely, chase a skill's target or home
 * in on a scene object. Each frame AI picks the movement by m_nEffectType and sets position, scale
 * and direction; Display then calculates the model before the base class draws, and
 * Display2DContent adds the particle system and the "X" count on the screen. Types 0 and 2 find
 * their caster or target through the parent skill and the current scene on every update, so no
 * pointer to them is kept. The effect holds one reference to its particle system, given up on
 * reset, replacement or destruction.
 */
#include "scene/Effect.h"

#include <cmath>

#include "game/GameManager.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

// Number of live effects, changed in the constructor and destructor and used for the console
// trace.
int g_curEffectNum = 0;

namespace {

// The attach point turns the model; its place stays the effect's own position.
// The matrix is left as it is when the anchor has no such point.
void TurnToAttachPoint(CShape* pAnchor, int nPoint, kmMat4& matModel)
{
    kmMat4 mat;
    kmVec3 at;
    if (pAnchor->CalculateAttachPoint(nPoint, mat, at)) {
        matModel = mat;
        // Elements 12 to 14 are the translation of a column-major matrix. Left in, they would move
        // the model a second time on top of the effect's own position.
        matModel.mat[12] = matModel.mat[13] = matModel.mat[14] = 0.0f;
    }
}

}  // namespace

CEffect::CEffect()
{
    g_curEffectNum++;
    vx::console::OutputEx(11, "New Effect Current Effect Num[%d]\n", g_curEffectNum);
    m_property.nType = TYPE_EFFECT;
    CEffect::Reset();
}

CEffect::~CEffect()
{
    if (m_pParticle) {
        m_pParticle->release();
    }
    g_curEffectNum--;
    vx::console::OutputEx(11, "Delete Effect Current Effect Num[%d]\n", g_curEffectNum);
}

void CEffect::Reset()
{
    m_b2DEffect = false;
    if (m_pParticle) {
        m_pParticle->release();
        // Set to null after the release, so that a later Reset or the destructor does not release
        // the same particle system twice.
        m_pParticle = nullptr;
    }
    m_nCellIndex = -1;
    m_fOffX = m_fOffY = m_fOffZ = 0.0f;
    m_bCalYByShape = true;
    m_bAttackDelete = false;
    m_fDeleteBelowY = -999.0f;
    m_fEffectScale = 1.0f;
    // The base reset has to run before the lines below, so that the effect's own type, shadow
    // setting, direction and position have the last word.
    CShape::Reset();
    m_bShowShadow = false;
    m_nGravMode = 0;
    m_property.nType = TYPE_EFFECT;
    m_bFirstUpdate = true;
    // Milliseconds, as compared in LifeTest; -1 there means no time limit.
    m_nLife = 1000;
    m_nFixSide = 0;
    m_nFixAttach = 11;
    // Side 0 is the skill's caster and side 1 its target, so by default an effect sits on the
    // caster and a chase runs from caster to target.
    m_nFromSide = 0;
    m_nToSide = 1;
    m_nFromAttach = 11;
    m_nToAttach = 11;
    m_fFollowSpeed = 100.0f;
    SetDir(0.0001f);
    SetPosXYZ(0.0f, 0.0f, 0.0f);
    m_fFixAngle = 0.0f;
    m_nDisplayNumber = 0;
}

void CEffect::AmendTypeFixAngle(float fDegrees)
{
    // Stored in radians because it is added to the anchor's direction; 90 degrees becomes about
    // 1.5708.
    m_fFixAngle = static_cast<float>(static_cast<double>(fDegrees) * 3.1415925 / 180.0);
}

float CEffect::SetRotZ(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Two equal points skip the division by zero. dx is then 0 and the angle comes out as about
    // 1.5708.
    if (len > 0.0f) {
        dx /= len;
        dy /= len;
    }
    // Rounding can push the normalised dx slightly past 1, where acos would give NaN; the clamp
    // prevents that.
    float a = std::acos(vx::math::MathClampf(dx, -1.0f, 1.0f));
    // acos covers only the upper half circle, so a downward direction is mirrored into the other
    // half. From (0, 0) to (0, -2) acos gives 1.5708 and the result is about 4.7124.
    if (dy < 0.0f) {
        a = 6.283185f - a;
    }
    m_fRotZ = a;
    return a;
}

bool CEffect::GetSkillSidePos(int nSide, int nAttach, kmVec3& out)
{
    // Works only under a skill, since the ids of both sides come from it. On every false return
    // out is left untouched, which the chase in AI relies on.
    if (!m_pParent || m_pParent->GetType() != TYPE_SKILL || (nSide != 0 && nSide != 1)) {
        return false;
    }
    CSkill* pSkill = static_cast<CSkill*>(m_pParent);
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return false;
    }
    const int nKind = nSide == 0 ? pSkill->GetCasterKind() : pSkill->GetTargetKind();
    const uint32_t dwID = nSide == 0 ? pSkill->GetCasterID() : pSkill->GetTargetID();
    CGameObject* p = pScene->FindChildObject(nKind, dwID);
    if (!p) {
        return false;
    }
    out = kmVec3{p->GetPosX(), p->GetPosY(), p->GetPosZ()};
    // Only shapes have attach points, so the cast needs this check. Without a usable point the
    // object's own position stands.
    if (IsShapeType(nKind)) {
        kmMat4 mat;
        kmVec3 at;
        if (static_cast<CShape*>(p)->CalculateAttachPoint(nAttach, mat, at)) {
            out = at;
        }
    }
    return true;
}

bool CEffect::GetFollowFromPos(kmVec3& out)
{
    return GetSkillSidePos(m_nFromSide, m_nFromAttach, out);
}

bool CEffect::GetFollowToPos(kmVec3& out)
{
    return GetSkillSidePos(m_nToSide, m_nToAttach, out);
}

void CEffect::LifeTest()
{
    // Only -1 is endless. Other negative values turn into very large unsigned times, and an effect
    // with a life of 1000 goes on the first update after more than 1000 ms.
    if (static_cast<uint32_t>(m_nLife) != 0xFFFFFFFFu &&
        vx::time::GetCurTime() - GetAddTime() > static_cast<uint32_t>(m_nLife)) {
        Delete();
    }
}

void CEffect::AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    const int nParent = m_pParent ? m_pParent->GetType() : -1;
    if (nParent == TYPE_PLAYER || nParent == TYPE_MONSTER) {
        // An effect hung directly on a player or monster is always anchored, whatever type was set
        // before.
        m_nEffectType = 0;
    }
    // The update carries on after this, so the movement and the base AI below still run in this
    // frame.
    if (GetPosY() < m_fDeleteBelowY) {
        Delete();
    }
    const float dt = static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f;
    const uint32_t dwNow = vx::time::GetCurTime();
    switch (m_nEffectType) {
    case 0: {
        CShape* pAnchor = nullptr;
        if (nParent == TYPE_SKILL) {
            CSkill* pSkill = static_cast<CSkill*>(m_pParent);
            CScene* pScene = GetCurrentScene();
            if (m_nFixSide == 0 || m_nFixSide == 1) {
                const int nKind = m_nFixSide == 1 ? pSkill->GetTargetKind() : pSkill->GetCasterKind();
                const uint32_t dwID = m_nFixSide == 1 ? pSkill->GetTargetID() : pSkill->GetCasterID();
                CGameObject* p = pScene ? pScene->FindChildObject(nKind, dwID) : nullptr;
                pAnchor = p && (nKind == TYPE_PLAYER || nKind == TYPE_MONSTER) ? static_cast<CShape*>(p) : nullptr;
                // The caster or target has left the scene or is neither a player nor a monster, so
                // there is nothing left to hang on. With a side other than 0 or 1 no anchor is
                // looked for and the effect stays where it is until its life ends.
                if (!pAnchor) {
                    Delete();
                }
            }
        } else if (IsShapeType(nParent)) {
            pAnchor = static_cast<CShape*>(m_pParent);
        }
        if (pAnchor) {
            // Position, scale and direction are taken from the anchor anew each frame, so the
            // effect follows it. The scale multiplies: an anchor of 1.5 and an effect scale of 2
            // give 3. Under a skill the z offset is left out.
            SetScale(pAnchor->GetScale() * m_fEffectScale);
            SetPosX(pAnchor->GetPosX() + m_fOffX);
            SetPosZ(pAnchor->GetPosZ() + (nParent == TYPE_SKILL ? 0.0f : m_fOffZ));
            SetPosY(pAnchor->GetPosY() + m_fOffY);
            SetDir(pAnchor->GetDir() + m_fFixAngle);
            TurnToAttachPoint(pAnchor, m_nFixAttach, m_matModel);
        }
        LifeTest();
        break;
    }
    case 1:
        if (m_bFirstUpdate) {
            m_bFirstUpdate = false;
            m_vStart = kmVec3{GetPosX(), GetPosY(), GetPosZ()};
        }
        // The position moves by the old velocity before the acceleration is applied. With velocity
        // 4, acceleration -10 and a frame of 0.1 s the effect moves 0.4 and then has velocity 3.
        SetPosX(GetPosX() + m_vVel.x * dt);
        SetPosY(GetPosY() + m_vVel.y * dt);
        // Depth follows height, so the stored z is replaced each frame; at y = 2 with an offset of
        // 0.5 it is 6.5.
        SetPosZ(GetPosY() * 3.0f + m_fOffZ);
        m_vVel.x += m_vAcc.x * dt;
        m_vVel.y += m_vAcc.y * dt;
        LifeTest();
        break;
    case 2: {
        if (nParent != TYPE_SKILL) {
            break;
        }
        if (m_bFirstUpdate) {
            m_bFirstUpdate = false;
            m_dwStartTime = dwNow;
            // The start is fixed once, so the path keeps its origin even when the caster walks on.
            GetFollowFromPos(m_vStart);
        }
        // Preset to the start: when the target cannot be found, the distance is 0 and the check
        // below ends the chase.
        kmVec3 target = m_vStart;
        GetFollowToPos(target);
        const kmVec3 d{target.x - m_vStart.x, target.y - m_vStart.y, target.z - m_vStart.z};
        const float fDist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A zero distance or a speed of 0 or below ends the chase at once.
        if (fDist <= 0.0f || m_fFollowSpeed <= 0.0f) {
            Delete();
            break;
        }
        // Flight time in the clock's milliseconds. A distance of 5 at a speed of 5000 gives 5 *
        // 1000 / 5000 * 1000 = 1000.
        const float fTotal = fDist * 1000.0f / m_fFollowSpeed * 1000.0f;
        const float t = static_cast<float>(dwNow - m_dwStartTime) / fTotal;
        // The place is interpolated from the start by elapsed time instead of being added up. The
        // target is read again each frame, so the line bends with a moving target. Life is not
        // tested for this type.
        SetPosX(m_vStart.x + t * d.x);
        SetPosZ(m_vStart.z + t * d.z);
        const float y = m_vStart.y + t * d.y;
        SetPosY(y > 0.0f ? y : 1.0f);
        if (t >= 1.0f) {
            Delete();
        }
        break;
    }
    case 3: {
        CScene* pScene = GetCurrentScene();
        CGameObject* pSrc = pScene ? pScene->FindChildObject(m_nGravKind, m_dwGravID) : nullptr;
        // Both phases need the source object, and the second casts it to a shape, so a vanished
        // source or one of another kind ends the effect.
        if (!pSrc || !IsShapeType(m_nGravKind)) {
            Delete();
            break;
        }
        if (m_nGravMode == 0) {
            SetPosX(GetPosX() + m_vVel.x * dt);
            SetPosY(GetPosY() + m_vVel.y * dt);
            SetPosZ(GetPosY() * 3.0f);
            m_vVel.x += m_vAcc.x * dt;
            m_vVel.y += m_vAcc.y * dt;
            // The first phase ends once the effect passes m_fBeginFlyX in the direction of its
            // acceleration. With no horizontal acceleration this never happens, and LifeTest ends
            // the effect.
            if ((m_vAcc.x > 0.0f && GetPosX() > m_fBeginFlyX) || (m_vAcc.x < 0.0f && GetPosX() < m_fBeginFlyX)) {
                m_nGravMode = 1;
                m_vVel = kmVec2{0.0f, 0.0f};
                m_dwHomingStart = dwNow;
            }
        } else {
            kmVec3 p{pSrc->GetPosX(), pSrc->GetPosY(), pSrc->GetPosZ()};
            kmMat4 mat;
            static_cast<CShape*>(pSrc)->CalculateAttachPoint(m_nFixAttach, mat, p);
            // Drops any turn set on the model earlier; in this phase only the direction set below
            // orients it.
            kmMat4Identity(&m_matModel);
            const float dx = p.x - GetPosX();
            const float dy = p.y - GetPosY();
            SetDir(dx > 0.0f ? -1.5707963f : 1.5707963f);
            const float fDist = std::sqrt(dx * dx + dy * dy);
            // Close enough counts as arrived. The check also keeps the divisions by the distance
            // below away from zero.
            if (fDist < 0.2f) {
                Delete();
            } else {
                // Homes in at 5 units per second, 0.08 in a 16 ms frame, and never steps further
                // than the remaining distance, so it cannot overshoot.
                const float fStep = fDist < 5.0f * dt ? fDist : 5.0f * dt;
                SetPosX(GetPosX() + dx / fDist * fStep);
                SetPosY(GetPosY() + dy / fDist * fStep);
                SetPosZ(-10.0f);
                // Shrinks over the last unit of the way: at distance 0.5 the scale is 0.5.
                SetScale(fDist < 1.0f ? fDist : 1.0f);
            }
        }
        if (m_b2DEffect && m_pParticle) {
            kmVec2 p{0.0f, 0.0f};
            // A particle system lives in screen coordinates, so the scene position has to be
            // projected for it each frame.
            GameManager::GetInstance()->Coordinate3DTo2D(kmVec3{GetPosX(), GetPosY(), GetPosZ()}, p);
            m_pParticle->setPosition(p);
        }
        LifeTest();
        break;
    }
    case 4:
        // This type does not move; only its depth is kept in step with its height until its life
        // ends.
        SetPosZ(GetPosY() * 3.0f + m_fOffZ);
        LifeTest();
        break;
    default:
        break;
    }
    // Each type ends here, including those that broke out early after a Delete, so the base update
    // is never skipped.
    CShape::AI(pCamera, pFrustum);
}

void CEffect::Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    if (!m_b2DEffect && !IsDelete()) {
        // Leaves before the base Display as well, so a model effect outside the view costs no
        // animation work.
        if (!IsInFrustum()) {
            return;
        }
        const uint32_t dwModel = GetModelID();
        vx::model::Model* pModel = dwModel ? vx::model::Manager::GetInstance()->GetModel(dwModel) : nullptr;
        if (pModel) {
            pModel->ShowGroup(true, static_cast<uint32_t>(m_nShowGroupValue), static_cast<uint32_t>(m_nGroupLevel));
            // Has to come before the base Display, which draws with the result. The object's
            // address is passed to tell this effect from others sharing the model.
            pModel->Calculate(0, GetModelColor(), m_animBody, reinterpret_cast<uintptr_t>(this));
        }
    }
    CShape::Display(pCamera, pFrustum);
}

void CEffect::Set2DParticle(const char* pszFile)
{
    if (m_pParticle) {
        // The old system is released first, so a null file name simply removes it. Drawing also
        // needs m_b2DEffect, which is not set here.
        m_pParticle->release();
    }
    m_pParticle = pszFile ? vx::ui::ParticleSystemQuad::create(pszFile) : nullptr;
    if (m_pParticle) {
        m_pParticle->setPosition(kmVec2{60.0f, 60.0f});
    }
    m_fFixAngle = 0.0f;
}

void CEffect::DisplayforWindows(const kmMat4* pView, const kmMat4* pBillboardZ, const kmMat4* pBillboardY,
                                int nFlag)
{
    const uint32_t dwModel = GetModelID();
    vx::model::Model* pModel = dwModel ? vx::model::Manager::GetInstance()->GetModel(dwModel) : nullptr;
    if (pModel && pView && pBillboardZ && pBillboardY) {
        const int nParent = m_pParent ? m_pParent->GetType() : -1;
        // Repeats the anchoring of AI type 0, so the effect sits correctly on its parent when this
        // method is called without a preceding AI update.
        if (IsShapeType(nParent)) {
            CShape* pAnchor = static_cast<CShape*>(m_pParent);
            SetPosX(pAnchor->GetPosX() + m_fOffX);
            SetPosZ(pAnchor->GetPosZ() + m_fOffZ);
            SetPosY(pAnchor->GetPosY() + m_fOffY);
            SetDir(pAnchor->GetDir() + m_fFixAngle);
            SetScale(pAnchor->GetScale() * m_fEffectScale);
            TurnToAttachPoint(pAnchor, m_nFixAttach, m_matModel);
        }
        m_animBody.m_matView = *pView;
        m_animBody.m_matBillboardZ = *pBillboardZ;
        m_animBody.m_matBillboardY = *pBillboardY;
        kmMat4 t, r, sc, a, b;
        kmMat4Translation(&t, GetPosX(), GetPosY(), GetPosZ());
        vx::math::MathMatrixRotationY(&r, GetDir());
        vx::math::MathMatrixScaling(&sc, GetScale(), GetScale(), GetScale());
        // Builds translation * rotation * scale * model matrix. A vertex is therefore turned to
        // the attach point first, then scaled, rotated by the direction and moved last; another
        // order would scale or rotate the position too.
        kmMat4Multiply(&a, &t, &r);
        kmMat4Multiply(&b, &a, &sc);
        kmMat4Multiply(&m_animBody.m_matWorld, &b, &m_matModel);
        // Advances the animation by the frame time, so a second call in the same frame would make
        // it run faster.
        UpdateAnimation(vx::time::GetTimeElapse());
        pModel->ShowGroup(true, static_cast<uint32_t>(m_nShowGroupValue), static_cast<uint32_t>(m_nGroupLevel));
        // A nonzero flag draws the model in opaque black instead of its own colour.
        pModel->Calculate(0, nFlag ? 0xFF000000u : GetModelColor(), m_animBody, reinterpret_cast<uintptr_t>(this));
        pModel->Render(*pBillboardZ, *pBillboardY);
    }
    CGameObject::DisplayforWindows(pView, pBillboardZ, pBillboardY, nFlag);
}

void CEffect::Display2DContent()
{
    CGameObject::Display2DContent();
    if (!IsInFrustum()) {
        return;
    }
    if (m_b2DEffect && m_pParticle) {
        // The particle system takes seconds. It is advanced only here, so it stands still while
        // the effect is out of view.
        m_pParticle->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        GameManager::GetInstance()->Begin2DRender();
        m_pParticle->draw();
        GameManager::GetInstance()->End2DRender();
    }
    if (m_nDisplayNumber == 0) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    // Height used for the text when there is no model or no bounding box; otherwise the box height
    // puts the number at the model's top.
    float h = 2.0f;
    const uint32_t dwModel = GetModelID();
    vx::model::Model* pModel = dwModel ? vx::model::Manager::GetInstance()->GetModel(dwModel) : nullptr;
    const vx::math::BoundingBox* pBox = pModel ? vx::model::Manager::GetInstance()->GetModelMaxBoundingBox(dwModel)
                                               : nullptr;
    if (pBox) {
        h = pBox->m_vMax.y - pBox->m_vMin.y;
    }
    char sz[32];
    vx::format::Format(sz, sizeof(sz), "X%d", m_nDisplayNumber);
    kmVec2 p{0.0f, 0.0f};
    GameManager* pManager = GameManager::GetInstance();
    pManager->Coordinate3DTo2D(kmVec3{GetPosX(), GetPosY() + h, 0.0f}, p);
    // Half the text width is taken off to centre the number over the effect.
    float x = p.x - pFont->GetWidthFromString(sz) / 2.0f;
    if (dwModel == 2682) {
        x += 10.0f;
    }
    pManager->Begin2DRender();
    pFont->BeginRenderText();
    pFont->RenderText(x, p.y, sz, 0xFFF3CEDFu, 0xFF000000u, 1.0f, 1.0f);
    pFont->EndRenderText();
    pManager->End2DRender();
}
