// Actor moves, pushes, jumps, the action queue and the AI's standing points.

#include <cmath>

#include "game/GameServices.h"
#include "km/km.h"
#include "scene/Effect.h"
#include "scene/PathAStar.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "scene/Skill.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

namespace {

// An actor whose model is not set yet (id 0) has nothing to animate; asking
// the manager would load its missing-model stand-in.
vx::model::Model* ShapeModel(uint32_t dwModelID)
{
    return dwModelID == 0 ? nullptr : vx::model::Manager::GetInstance()->GetModel(dwModelID);
}

}  // namespace

// ---- Moves ----

bool CShape::MoveStep(const kmVec3& from, const kmVec3& to, float fSpeed, bool bSilent)
{
    if (IsInCannotMove()) {
        return false;
    }
    // Only the segment is recorded here. AutoMoveAI reads both ends for the direction and walks it
    // while m_bArrive is false.
    m_vBeginPos = from;
    m_vEndPos = to;
    m_dwMoveStart = vx::time::GetCurTime();
    m_bArrive = false;
    m_fXSpeed = fSpeed;
    SetPosXY(from.x, from.y);
    // Both y values go in as zero, so only the x difference can turn the actor.
    SetDir(CGameObject::GetDestDir(from.x, 0.0f, to.x, 0.0f));
    // An actor with no HP still gets the segment but does not start running.
    if (GetHP() != 0) {
        PlayActionImmediately(m_strRunAction.c_str(), -1, false);
    }
    if (!bSilent) {
        if (CScene* pScene = GetCurrentScene(); pScene && GetType() == TYPE_PLAYER) {
            pScene->OnPlayerMove(reinterpret_cast<CPlayer*>(this));
        }
    }
    return true;
}

// Starts from the current position. A target nearer than 0.1 on both axes counts as reached: from
// (5, 2), (5.05, 2.05) returns true without moving, while (5.2, 2) starts a segment.
bool CShape::MoveStep(const kmVec3& to, float fSpeed, bool bSilent)
{
    const kmVec3 from{GetPosX(), GetPosY(), GetPosZ()};
    if (IsInCannotMove()) {
        return false;
    }
    if (std::fabs(from.x - to.x) < 0.1f && std::fabs(from.y - to.y) < 0.1f) {
        m_bArrive = true;
        return true;
    }
    return MoveStep(from, to, fSpeed, bSilent);
}

bool CShape::MoveStep(float x, float y, float fSpeed, bool bSilent)
{
    if (IsInCannotMove()) {
        return false;
    }
    return MoveStep(kmVec3{x, y, 1.0f}, fSpeed, bSilent);
}

// Takes its own start point, so it skips the nearness check of the overload above and puts the
// actor at (x1, y1).
bool CShape::MoveStep(float x1, float y1, float x2, float y2, float fSpeed, bool bSilent)
{
    if (IsInCannotMove()) {
        return false;
    }
    return MoveStep(kmVec3{x1, y1, 1.0f}, kmVec3{x2, y2, 1.0f}, fSpeed, bSilent);
}

// The actor stays where it is and keeps its current action. AutoMoveAI then finds neither a
// waypoint nor an open segment.
void CShape::StopMove()
{
    m_listPath.clear();
    m_bArrive = true;
}

void CShape::AutoMoveTo(float x, float y)
{
    if (IsInCannotMove() || IsSkillRunning()) {
        return;
    }
    CScene* pScene = GetCurrentScene();
    if (pScene) {
        x = vx::math::MathClampf(x, pScene->GetMinPosX(), pScene->GetMaxPosX());
    }
    CScene* pGame = gm::GetCurrentScene();
    // The message carries the clamped x and goes out before the HP check and the path search, so
    // it does not depend on a path being found.
    if (pGame && pGame->GetNeedSyncAIMessage() && GetType() == TYPE_MONSTER && m_bCommander) {
        SendMonsterMoveTo(x, y);
    }
    if (GetHP() == 0) {
        return;
    }
    // The exact target comes first, then near misses. For (10, 2) these are (10.25, 2), (10.25,
    // 2.5), (9.75, 2) and (9.75, 2.5), and the first non-empty path wins.
    const float tries[5][2] = {{0, 0}, {0.25f, 0}, {0.25f, 0.5f}, {-0.25f, 0}, {-0.25f, 0.5f}};
    m_listPath.clear();
    for (const auto& t : tries) {
        PathAStar::FindPath(GetPosX(), GetPosY(), x + t[0], y + t[1], m_listPath);
        if (!m_listPath.empty()) {
            break;
        }
    }
    // The old waypoints are already gone here, but a segment in progress is untouched and still
    // runs to its end.
    if (m_listPath.empty()) {
        return;
    }
    const kmVec2 p = m_listPath.front();
    m_listPath.pop_front();
    MoveStep(p.x, p.y, m_fXSpeed, false);
}

// Advances the current segment by the elapsed time and takes the next waypoint from m_listPath
// once the last one is reached.
void CShape::AutoMoveAI()
{
    if (IsInHardStraight() || IsInKnockDown() || GetHP() == 0 || IsFloating()) {
        return;
    }
    if (!m_listPath.empty() && m_bArrive) {
        const kmVec2 p = m_listPath.front();
        m_listPath.pop_front();
        MoveStep(p.x, p.y, m_fXSpeed, false);
    }
    if (m_bArrive) {
        return;
    }
    // Asking again on each step is cheap, as PlayActionImmediately leaves an identical front entry
    // alone, and it brings the run back after another action took its place.
    PlayActionImmediately(m_strRunAction.c_str(), -1, false);
    const float dx = m_vEndPos.x - m_vBeginPos.x;
    const float dy = m_vEndPos.y - m_vBeginPos.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    bool bArrived = len <= 0.0f;  // a zero move arrives at once instead of normalising to NaN
    if (!bArrived) {
        // A segment that changes y by more than 0.02 runs at 80 percent: speed 5 becomes 4.
        const float speed = std::fabs(dy) > 0.02f ? m_fXSpeed * 0.8f : m_fXSpeed;
        const float t = static_cast<float>(vx::time::GetTimeElapse()) * 0.001f;
        const float nx = GetPosX() + speed * dx / len * t;
        const float ny = GetPosY() + speed * dy / len * t;
        // The dot product is positive while the end still lies ahead. On a move from x 0 to 1, a
        // step to 0.9 gives 0.1 and is taken; a step to 1.05 gives -0.05, so the actor is set on
        // the end instead of overshooting.
        if ((m_vEndPos.x - nx) * dx + (m_vEndPos.y - ny) * dy > 0.0f) {
            SetPosXY(nx, ny);
        } else {
            bArrived = true;
        }
    }
    if (bArrived) {
        SetPosXY(m_vEndPos.x, m_vEndPos.y);
        m_bArrive = true;
        // The idle action waits for the last waypoint, or the run would break off at each corner
        // of the path.
        if (m_listPath.empty()) {
            PlayActionImmediately("s000", -1, true);
        }
    }
}

// ---- Pushes, falls, jumps ----

void CShape::MoveOffset(float vx, float ax, float vy, float ay, bool bPlayFall, int nLength, float fLimit)
{
    if (IsInCannotMove() || m_nFixPos != 0) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    m_bPlayFall = bPlayFall;
    m_dwLastAction = dwNow;
    m_fVX0 = m_fCurVX = vx;
    m_fVY0 = m_fCurVY = vy;
    m_dwPushStart = dwNow;
    m_nPushLength = nLength;
    m_fPushLimit = fLimit;
    m_fStartX = GetPosX();
    m_fAccX = ax;
    const float fOldAccY = m_fAccY;
    m_fAccY = ay;
    // A second hit in the air must keep the base height of the first, not the height the actor has
    // reached by then.
    if (!m_bFloating) {
        m_fFloatBaseY = GetPosY();
    }
    if (vy > 0.01f) {
        m_bFloating = true;
        m_bKnockedUp = true;
    } else if (!m_bFloating) {
        // A push along the ground ends here, before the fall action, with no vertical start speed
        // or acceleration.
        m_fVY0 = 0.0f;
        m_fAccY = 0.0f;
        return;
    } else {
        // A push without lift on a floating actor keeps the vertical acceleration it already had.
        m_fAccY = fOldAccY;
    }
    // The vertical acceleration must be negative for the actor to come down, so zero or an upward
    // value becomes -3.
    if (m_fAccY >= 0.0f) {
        m_fAccY = -3.0f;
    }
    if (bPlayFall) {
        PlayActionImmediately("d001", -1, false);
    }
}

// Fills six slots from four values in the order a, c, b, d, a, c: the arguments 1, 2, 3, 4 are
// stored as 1, 3, 2, 4, 1, 3.
void CShape::NewMoveOffset(float a, float b, float c, float d, int nLength)
{
    m_fEase[0] = a;
    m_fEase[1] = c;
    m_fEase[2] = b;
    m_fEase[3] = d;
    m_fEase[4] = a;
    m_fEase[5] = c;
    m_nEaseLength = nLength;
    m_dwEaseStart = vx::time::GetCurTime();
}

void CShape::StopXMoveOffect()
{
    m_fVX0 = m_fCurVX = 0.0f;
    m_fPushLimit = -1.0f;
}

// Drops the x motion and starts a fall towards fGroundY, not the present height. Unlike MoveOffset
// it takes ay as given, so the caller must pass a downward value.
void CShape::DropDownPos(float fGroundY, float vy, float ay, bool bPlayFall)
{
    m_bPlayFall = bPlayFall;
    m_fVX0 = m_fCurVX = m_fAccX = 0.0f;
    m_fVY0 = m_fCurVY = vy;
    m_fAccY = ay;
    m_fFloatBaseY = fGroundY;
    m_nPushLength = -1;
    m_fPushLimit = -1.0f;
    m_bFloating = true;
}

void CShape::JumpTo(float x, float y)
{
    m_fJumpX0 = GetPosX();
    m_fJumpY0 = GetPosY();
    m_fJumpX1 = x;
    m_fJumpY1 = y;
    SetDir(CGameObject::GetDestDir(m_fJumpX0, m_fJumpY0, x, y));
    m_bJump = true;
    m_dwJumpStart = vx::time::GetCurTime();
    BeginHardStraight(2300);
    // This call must come first, since it cuts the queue down to one entry. The next two are
    // appended, and the last one loops until it is replaced.
    PlayActionImmediately("j000", 1, true);
    PlayAction("j001", 1);
    PlayAction("fs000", -1);
    AddEffect(2021, 720, attach_point_down);
}

void CShape::StartBeMove(float x0, float y0, float x1, float y1, float fTimeLimit, float fSpeed)
{
    m_bBeMove = true;
    m_fBeMoveX0 = x0;
    m_fBeMoveY0 = y0;
    m_fBeMoveX1 = x1;
    m_fBeMoveY1 = y1;
    m_fBeMoveLimit = fTimeLimit;
    m_fBeMoveSpeed = fSpeed;
    m_dwBeMoveStart = vx::time::GetCurTime();
}

// ---- Actions ----

void CShape::PlayAction(const char* pszName, int nLoop)
{
    // The action waits behind those already queued. Behind an entry with loop count -1 it does not
    // start, because UpdateAnimation does not pop such an entry.
    tagActionInfo info;
    info.strActionName = pszName ? pszName : "s000";
    info.nLoopTimes = nLoop;
    m_listAction.push_back(info);
}

void CShape::PlayActionImmediately(const char* pszName, int nLoop, bool bReplace)
{
    if (!pszName) {
        return;
    }
    if (!bReplace && !m_listAction.empty() && m_listAction.front().strActionName == pszName &&
        m_listAction.front().nLoopTimes == nLoop) {
        return;
    }
    std::string strName = pszName;
    if (strName == "h000") {
        // The counter alternates the two hit actions, so repeated hits do not show the same one
        // twice running.
        strName = (m_nHitAction++ % 2 == 0) ? "h000" : "h001";
    }
    const bool bRun = strName == "r000" || strName == "r001";
    if (GetType() == TYPE_PLAYER && bRun) {
        CScene* pScene = GetCurrentScene();
        // For a player the scene decides between the two run actions, whichever was asked for;
        // without a scene it is r001.
        strName = (pScene && pScene->isfightmap != 0) ? "r000" : "r001";
        if (m_strCurAction == strName) {
            return;
        }
    }
    // UpdateAnimation rewinds only when the name changes, so a replay of the same action has to be
    // rewound here.
    m_dwAnimElapse = 0;
    // The queue keeps its first node: replacing an action allocates nothing.
    while (m_listAction.size() > 1) {
        m_listAction.pop_back();
    }
    if (m_listAction.empty()) {
        m_listAction.emplace_back();
    }
    m_listAction.front().strActionName = strName;
    m_listAction.front().nLoopTimes = nLoop;
    if (bRun) {
        m_dwCrossFadeStart = vx::time::GetCurTime();
        m_dwCrossFadeLen = 400;
    } else {
        m_dwCrossFadeLen = 0;
    }
}

void CShape::PlayActionEx(const char* pszName, int nLoop, int nMode, int nMillis)
{
    if (nMode == 2) {
        BeginGodTime(static_cast<uint32_t>(nMillis));
    } else if (nMode == 1) {
        BeginKnockDownTime(static_cast<uint32_t>(nMillis));
    }
    PlayAction(pszName, nLoop);
}

// Unlike PlayActionEx, mode 1 also stops the skill. Other modes than 1 and 2 only play the action.
// nMillis is cast to unsigned and must not be negative.
void CShape::PlayActionImmediatelyEx(const char* pszName, int nLoop, int nMode, int nMillis, bool bReplace)
{
    if (nMode == 2) {
        BeginGodTime(static_cast<uint32_t>(nMillis));
    } else if (nMode == 1) {
        BeginKnockDownTime(static_cast<uint32_t>(nMillis));
        StopSkill();
    }
    PlayActionImmediately(pszName, nLoop, bReplace);
}

// Zero stands for an unset model, a null name and an unknown animation alike.
int CShape::GetAnimTimeLength(const char* pszName)
{
    vx::model::Model* pModel = ShapeModel(m_dwModelID);
    if (!pModel || !pszName) {
        return 0;
    }
    const auto* pDesc = pModel->FindAnimDesc(pszName);
    return pDesc ? pDesc->m_nLength : 0;
}

bool CShape::IsHaveAnim(const char* pszName)
{
    vx::model::Model* pModel = ShapeModel(m_dwModelID);
    return pModel && pszName && pModel->FindAnimDesc(pszName) != nullptr;
}

void CShape::UpdateAnimation(uint32_t dwElapse)
{
    if (m_dwCrossFadeLen != 0 && vx::time::GetCurTime() - m_dwCrossFadeStart > m_dwCrossFadeLen) {
        m_dwCrossFadeLen = 0;
    }
    if (!m_listAction.empty() && m_listAction.front().strActionName != m_strCurAction) {
        m_dwAnimElapse = 0;
        m_nAnimLoops = 0;
        m_strCurAction = m_listAction.front().strActionName;
    }
    vx::model::Model* pModel = ShapeModel(m_dwModelID);
    const auto* pDesc = pModel ? pModel->FindAnimDesc(m_strCurAction.c_str()) : nullptr;
    // An animation the model lacks does not advance the queue, so its entry stays in front until
    // it is replaced.
    if (!pDesc) {
        return;
    }
    const uint32_t dwLength = pDesc->m_nLength > 0 ? static_cast<uint32_t>(pDesc->m_nLength) : 0;
    // The body state blends from the animation played before for the cross-fade.
    const uint32_t nFile = static_cast<uint16_t>(pDesc->m_nFileIndex);
    vx::model::tagAnimInfo& body = m_animBody;
    // The old time and length must be saved before the lines below overwrite them, or the blend
    // would start from the new animation.
    if (body.m_nCurAnim != nFile) {
        body.m_nPreAnim = body.m_nCurAnim;
        body.m_nPreTime = body.m_nCurTime;
        body.m_nPreAnimLength = body.m_nCurAnimLength;
        body.m_nCurAnim = nFile;
    }
    body.m_nCurAnimLength = dwLength;
    body.m_bBlending = m_dwCrossFadeLen != 0 ? 1 : 0;
    body.m_nBlendTime = m_dwCrossFadeLen;
    body.m_nBlendStart = m_dwCrossFadeStart;
    body.m_nBlendElapse = m_dwCrossFadeLen != 0 ? vx::time::GetCurTime() - m_dwCrossFadeStart : 0;
    if (m_listAction.empty()) {
        m_dwAnimElapse = dwLength;
        body.m_nCurTime = m_dwAnimElapse;
        return;
    }
    // The end is noticed one call late. With length 1000, 990 plus 16 gives 1006; the next call
    // sets the time to 0, counts a loop and adds no time.
    if (m_dwAnimElapse > dwLength) {
        m_dwAnimElapse = 0;
        m_nAnimLoops++;
        const int nLoops = m_listAction.front().nLoopTimes;
        // A used-up entry is popped with the time held at the end, so the last pose stands until
        // another action starts.
        if (nLoops != -1 && m_nAnimLoops >= nLoops) {
            m_dwAnimElapse = dwLength;
            m_listAction.pop_front();
        }
    } else {
        // The scale stretches time: at 2, a 16 ms frame advances the animation by 8 ms. The
        // fraction is cut off.
        const float fScale = m_fAnimScale > 0.0f ? m_fAnimScale : 1.0f;
        m_dwAnimElapse += static_cast<uint32_t>(static_cast<float>(dwElapse) / fScale);
    }
    if (m_listAction.empty()) {
        m_dwAnimElapse = dwLength;
    }
    body.m_nCurTime = m_dwAnimElapse;
    body.m_nLoopCount = static_cast<uint32_t>(m_nAnimLoops);
}

// ---- Rectangles and positions ----

void CShape::CalculateShapeRect()
{
    vx::model::Model* pModel = ShapeModel(m_dwModelID);
    if (!pModel) {
        return;
    }
    const float k = m_vScale.x * (GetType() == TYPE_PLAYER ? 1.3f : 1.1f);
    const float x = GetPosX();
    const float y = GetPosY();
    const bool bLeft = GetDir() < 0.0f;
    // The model's z extent becomes the x extent, mirrored when facing left so that left stays
    // below right. With x 10, k 1 and z from -0.5 to 1, facing right gives 9.5 to 11 and facing
    // left 9 to 10.5.
    auto fill = [&](RECTF& rc, int nBox) {
        if (pModel->m_vecBoundingBoxes.size() <= static_cast<size_t>(nBox)) {
            return;
        }
        const kmVec3 vMin = pModel->m_vecBoundingBoxes[nBox].m_vMin;
        const kmVec3 vMax = pModel->m_vecBoundingBoxes[nBox].m_vMax;
        rc.left = bLeft ? x - k * vMax.z : x + k * vMin.z;
        rc.right = bLeft ? x - k * vMin.z : x + k * vMax.z;
        rc.top = y + k * vMin.y;
        rc.bottom = y + k * vMax.y;
    };
    fill(m_rcShape, 0);
    fill(m_rcBig, 1);
}

// Tries 72 points 5 degrees apart, a full circle, and returns the first unblocked one inside the
// scene's x range. Without bUseAngle only the sign of fAngle counts: a negative one starts at 180.
// If none fits, the last point tried is returned untested.
kmVec2 CShape::GetArroundPos(float fRadius, float fAngle, bool bUseAngle)
{
    const float cx = GetPosX();
    const float cy = m_bFloating ? m_fFloatBaseY : GetPosY();
    int nStart = bUseAngle ? static_cast<int>(fAngle) : (fAngle >= 0.0f ? 0 : 180);
    CScene* pScene = GetCurrentScene();
    const float fMin = pScene ? pScene->GetMinPosX() : -1e30f;
    const float fMax = pScene ? pScene->GetMaxPosX() : 1e30f;
    kmVec2 p{cx, cy};
    for (int i = 0; i < 72; i++) {
        const float a = static_cast<float>(nStart + i * 5) * 3.1415925f / 180.0f;
        p = kmVec2{cx + fRadius * std::cos(a), cy + fRadius * std::sin(a)};
        if (!PathAStar::IsBlock(p.x, p.y) && p.x > fMin && p.x < fMax) {
            return p;
        }
    }
    return p;
}

kmVec2 CShape::GetRunAwayPos()
{
    const float a = static_cast<float>(vx::math::MathRandNumber(0, 360)) * 3.1415925f / 180.0f;
    const float d = vx::math::MathRandFloat(3.0f, 6.0f);
    const float ux = std::cos(a), uy = std::sin(a);
    const kmVec2 p{GetPosX() + d * ux, GetPosY() + d * uy};
    // Walks back from the far point towards the actor in steps of 0.125. For d 4 that is 32 tries,
    // from 4 down to 0.125. If all are blocked, the far point is returned.
    for (int i = 0; i < d * 8.0f && i < 1000; i++) {
        const float s = d - 0.125f * static_cast<float>(i);
        const kmVec2 q{GetPosX() + s * ux, GetPosY() + s * uy};
        if (!PathAStar::IsBlock(q.x, q.y)) {
            return q;
        }
    }
    return p;
}

bool CShape::WideningSearch(float x, float c, bool bDown, float& fOut) const
{
    float v = c;
    for (int k = 0; k < 80; k++) {
        if (k > 0) {
            // The steps add up, so the search widens: the offsets from c are 0, 0.125, 0.375,
            // 0.75, 1.25 and so on. fOut is written only on success.
            v = bDown ? v - 0.125f * static_cast<float>(k) : v + 0.125f * static_cast<float>(k);
        }
        if (!PathAStar::IsBlock(x, v)) {
            fOut = v;
            return true;
        }
    }
    return false;
}
