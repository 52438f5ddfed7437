#pragma once
// A visual effect in the scene: a model that lives for a time and is stuck
// to an actor (type 0), flies freely (1), chases from a skill's caster to its
// target (2), flies out and homes in on a source (3) or stays put (4).

#include "scene/Shape.h"

namespace vx {
namespace ui {
class ParticleSystemQuad;
}
}  // namespace vx

extern int g_curEffectNum;

class CEffect : public CShape {
public:
    CEffect();
    ~CEffect() override;

    void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    void Reset() override;
    // The effect's model, animated by the action queue; nothing while out of view or drawn in 2D.
    void Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    // Drawn into a page's view with the page's matrices (view, full billboard, billboard about y);
    // the flag draws it black.
    void DisplayforWindows(const kmMat4* pView, const kmMat4* pBillboardZ, const kmMat4* pBillboardY,
                           int nFlag) override;
    // The display number "X%d" over the effect.
    void Display2DContent() override;
    void Enable2DEffect(bool b) { m_b2DEffect = b; }
    bool Is2DEffect() const { return m_b2DEffect; }
    // A 2D particle system from a particle file in place of the previous one, placed at (60, 60).
    void Set2DParticle(const char* pszFile);
    vx::ui::ParticleSystemQuad* Get2DParticle() const { return m_pParticle; }

    void SetEffectType(int n) { m_nEffectType = n; }
    int GetEffectType() const { return m_nEffectType; }
    void SetEffectLife(int n) { m_nLife = n; }
    int GetEffectLife() const { return m_nLife; }
    void SetFixWhichSide(int n) { m_nFixSide = n; }
    int GetFixWhichSide() const { return m_nFixSide; }
    void SetFixWhichAttachPoint(int n) { m_nFixAttach = n; }
    int GetFixWhichAttachPoint() const { return m_nFixAttach; }
    void SetFollowFromWhichSide(int n) { m_nFromSide = n; }
    int GetFollowFromWhichSide() const { return m_nFromSide; }
    void SetFollowToWhichSide(int n) { m_nToSide = n; }
    int GetFollowToWhichSide() const { return m_nToSide; }
    void SetFollowFromWhichAttachPoint(int n) { m_nFromAttach = n; }
    int GetFollowFromWhichAttachPoint() const { return m_nFromAttach; }
    void SetFollowToWhichAttachPoint(int n) { m_nToAttach = n; }
    int GetFollowToWhichAttachPoint() const { return m_nToAttach; }
    void SetFollowSpeed(float f) { m_fFollowSpeed = f; }
    void SetBeginFlyPos(float x, float y)
    {
        m_fBeginFlyX = x;
        m_fBeginFlyY = y;
    }
    void SetVel(float x, float y) { m_vVel = kmVec2{x, y}; }
    kmVec2 GetVel() const { return m_vVel; }
    void SetAcc(float x, float y) { m_vAcc = kmVec2{x, y}; }
    kmVec2 GetAcc() const { return m_vAcc; }
    void SetEffectScale(float f) { m_fEffectScale = f; }
    void SetCalYByShape(bool b) { m_bCalYByShape = b; }
    bool GetCalYByShape() const { return m_bCalYByShape; }
    void SetAttackDelete(bool b) { m_bAttackDelete = b; }
    bool IsAttackDelete() const { return m_bAttackDelete; }
    void LessThanYPosDelete(float y) { m_fDeleteBelowY = y; }
    // Fixed angle added to the owner's direction, from degrees.
    void AmendTypeFixAngle(float fDegrees);
    float GetFixAngle() const { return m_fFixAngle; }
    void SetXOffset(float f) { m_fOffX = f; }
    void SetYOffset(float f) { m_fOffY = f; }
    void SetZOffset(float f) { m_fOffZ = f; }
    void SetGravSrcType(int n) { m_nGravKind = n; }
    void SetGravSrcID(uint32_t dw) { m_dwGravID = dw; }
    int GetGravMode() const { return m_nGravMode; }
    void SetDisplayNumber(int n) { m_nDisplayNumber = n; }
    int GetDisplayNumber() const { return m_nDisplayNumber; }
    // Roll angle of the direction (x2 - x1, y2 - y1) from the x axis, 0 to 2 pi.
    float SetRotZ(float x1, float y1, float x2, float y2);
    float GetRotZ() const { return m_fRotZ; }
    // Caster (side 0) or target (side 1) position of the owning skill.
    bool GetFollowFromPos(kmVec3& out);
    bool GetFollowToPos(kmVec3& out);

    // Combat: life a projectile keeps after its first hit.
    void SetAutoDelTime(uint32_t dw) { m_dwAutoDelTime = dw; }
    uint32_t GetAutoDelTime() const { return m_dwAutoDelTime; }
    void SetAttackDeleteLastTime(int n) { m_dwAutoDelTime = static_cast<uint32_t>(n); }
    int GetAttackDeleteLastTime() const { return static_cast<int>(m_dwAutoDelTime); }
    uint32_t m_dwAutoDelTime = 0;

    int m_nCellIndex = -1;

private:
    bool GetSkillSidePos(int nSide, int nAttach, kmVec3& out);
    void LifeTest();

    int m_nEffectType = 0;
    int m_nLife = 1000;
    int m_nFixSide = 0;
    int m_nFixAttach = 11;
    int m_nFromSide = 0;
    int m_nToSide = 1;
    int m_nFromAttach = 11;
    int m_nToAttach = 11;
    float m_fFollowSpeed = 100.0f;
    bool m_bFirstUpdate = true;
    bool m_b2DEffect = false;
    vx::ui::ParticleSystemQuad* m_pParticle = nullptr;
    uint32_t m_dwStartTime = 0;
    kmVec3 m_vStart{0.0f, 0.0f, 0.0f};
    float m_fBeginFlyX = 0.0f;
    float m_fBeginFlyY = 0.0f;
    kmVec2 m_vVel{0.0f, 0.0f};
    kmVec2 m_vAcc{0.0f, 0.0f};
    float m_fEffectScale = 1.0f;
    bool m_bCalYByShape = true;
    bool m_bAttackDelete = false;
    float m_fDeleteBelowY = -999.0f;
    float m_fFixAngle = 0.0f;
    float m_fOffX = 0.0f;
    float m_fOffY = 0.0f;
    float m_fOffZ = 0.0f;
    int m_nDisplayNumber = 0;
    int m_nGravKind = 0;
    uint32_t m_dwGravID = 0;
    int m_nGravMode = 0;
    uint32_t m_dwHomingStart = 0;
};
