// The ordered per-frame update of an actor and the blood-number animation.

#include <cmath>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/ToLuaScript.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "net/Command.h"
#include "scene/Effect.h"
#include "scene/maincamera.h"
#include "scene/Map.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "scene/Skill.h"
#include "vxInput/vxInput.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

namespace {

// The last map-collision check, shared by every actor.
uint32_t g_dwLastMapCollision = 0;

// The players' fixed tilt about x, built once.
const kmMat4& PlayerTilt()
{
    static kmMat4 s_tilt;
    static bool s_built = false;
    if (!s_built) {
        vx::math::MathMatrixRotationX(&s_tilt, -0.15708f);
        s_built = true;
    }
    return s_tilt;
}

bool IsMainPlayer(const CShape* p)
{
    return p == GetMainPlayer();
}

// Packs a 43-byte message: four-byte fields back to back from byte 6 to 41, then one flag byte at
// 42. Bytes 2 to 5 stay zero. The fields do not start on four-byte boundaries of the buffer, hence
// memcpy. fY comes from the caller because a floating actor reports its ground line, not its
// height.
void SendDamageReport(CShape* p, uint32_t dwLoss, float fY, int nKind, uint32_t dwID)
{
    uint8_t buf[43] = {};
    buf[0] = 1;
    buf[1] = 122;
    const int32_t nType = p->GetType();
    const uint32_t dwSelf = p->GetID();
    const uint32_t dwHP = p->GetHP();
    const uint32_t dwMP = p->GetMP();
    const float fX = p->GetPosX();
    std::memcpy(buf + 6, &nType, 4);
    std::memcpy(buf + 10, &dwSelf, 4);
    std::memcpy(buf + 14, &dwLoss, 4);
    std::memcpy(buf + 18, &dwHP, 4);
    std::memcpy(buf + 22, &dwMP, 4);
    std::memcpy(buf + 26, &fX, 4);
    std::memcpy(buf + 30, &fY, 4);
    std::memcpy(buf + 34, &nKind, 4);
    std::memcpy(buf + 38, &dwID, 4);
    CPlayer* pMain = GetMainPlayer();
    buf[42] = (pMain && pMain->GetCamp() == p->GetCamp()) ? 1 : 0;
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), 43);
}

}  // namespace

// Runs one frame in a fixed order: states and removal, skill, own movement, pushes and limits,
// then matrix, strike boxes, view test and animation. Later steps read the position that earlier
// ones leave, so moving a block changes the result of those after it.
void CShape::AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    const uint32_t dwNow = vx::time::GetCurTime();
    const uint32_t dt = vx::time::GetTimeElapse();
    CScene* pCur = GetCurrentScene();
    CScene* pGame = gm::GetCurrentScene();
    CScene* pParentScene = GetParentScene();
    const int nType = GetType();
    const bool bMain = IsMainPlayer(this);

    // Idle-fight gain.
    if (bMain && static_cast<CPlayer*>(this)->InGuaJi() == 1 && pCur && pCur->GetSceneID() == 949) {
        CPlayer* pPlayer = static_cast<CPlayer*>(this);
        if (dwNow - pPlayer->GetGuaJiLastTime() >= 3001) {
            pPlayer->SetGuaJiLastTime(dwNow);
            if (zConfigTable* pHook = GetHookConfigTable()) {
                // Rows are keyed by the level rounded down to a multiple of 5, so level 23 reads
                // row 20.
                const int nValue = pHook->cellToInt32(static_cast<uint32_t>((GetLevel() / 5) * 5), "expadd");
                AddBloodText(static_cast<uint32_t>(nValue / 60), BLOOD_ADDEXP);
            }
        }
    }
    CalculateShapeRect();
    // A length still set while the state is over marks a taunt that has just ended. A random enemy
    // becomes the first enemy, and clearing the length keeps this from running again next frame.
    if (m_wndTaunt.dwLength != 0 && !IsInTauntState()) {
        if (CShape* pEnemy = GetRandEnemy()) {
            SetFirstEnemy(pEnemy->GetType(), pEnemy->GetID());
        }
        m_wndTaunt.dwLength = 0;
    }
    if (GetHP() > GetMaxHP()) {
        SetHP(GetMaxHP());
    }
    // Runs each frame while HP is 0, not just at the moment of death.
    if (GetHP() == 0) {
        if (nType == TYPE_MONSTER) {
            FreeMonsterBlock(this);
            static_cast<CMonster*>(this)->m_bBlockApplied = false;
        }
        DeleteAllBuffer();
    }
    if (GetHP() != m_dwPreHP) {
        m_dwPreHP = GetHP();
    }
    if (m_bJump) {
        const uint32_t t = dwNow - m_dwJumpStart;
        if (t <= 500) {
            // Straight-line blend over 500 ms: going from x 2 to 6, 250 ms in gives x = 4. Blocked
            // points are not tested on the way.
            const float f = static_cast<float>(t) / 500.0f;
            SetPosX(m_fJumpX0 + (m_fJumpX1 - m_fJumpX0) * f);
            SetPosY(m_fJumpY0 + (m_fJumpY1 - m_fJumpY0) * f);
        } else {
            m_bJump = false;
        }
    }
    if (dwNow - m_dwLastBatter > 4000) {
        ResetBatterCount();
    }
    if (dwNow - m_dwLastHurt > 4000) {
        CancelHurtCount();
    }
    // Removal of the dead.
    if (GetHP() == 0 && m_dwDeathTime != 0 && dwNow - m_dwDeathTime > 1000) {
        // The body goes once a lying action has played through at least one loop; if it does not
        // get that far, 10001 ms after death is enough. Players are not deleted here.
        const bool bLying = (m_strCurAction == "c000" || m_strCurAction == "c002") && m_nAnimLoops >= 1;
        if ((bLying || dwNow - m_dwDeathTime >= 10001) && nType != TYPE_PLAYER && !IsDelete()) {
            if (pCur && m_bShowDeadEffect) {
                CEffect* pEffect = pCur->AddEffect();
                pEffect->SetEffectType(4);
                pEffect->SetEffectLife(2000);
                pEffect->SetModelID(2556);
                pEffect->SetPosXYZ(GetPosX(), GetPosY(), GetPosZ());
            }
            Delete();
        }
    }
    m_bInBattle = dwNow - m_dwLastAction < 5001;
    if (m_pCurSkill && IsSkillRunning()) {
        if (GetHP() == 0) {
            m_pCurSkill->EnableFinish(true);
        } else {
            m_pCurSkill->AI(pCamera, pFrustum);
        }
    }
    if (m_wndKnockDown.dwStart != 0 && dwNow - m_wndKnockDown.dwStart > m_wndKnockDown.dwLength) {
        ScriptStandUp();
        m_wndKnockDown.dwStart = 0;
    }
    if (!bMain) {
        AutoMoveAI();
    }
    if (IsInHardStraight() || IsInKnockDown() || GetHP() == 0) {
        m_bCanUpdate = false;
    } else {
        m_bCanUpdate = true;
        // The script call waits until the actor is free: if hard straight outlasts the end time,
        // base_Onstandup comes in the first frame after it. Clearing the time first makes it a
        // single call.
        if (m_dwKnockDownEnd != 0 && m_dwKnockDownEnd < dwNow) {
            m_dwKnockDownEnd = 0;
            if (m_pScript) {
                m_pScript->ExecuteGlobalFunction("base_Onstandup");
            }
        }
    }
    // During a QTE a monster other than the chosen one skips the base AI; the pushes, limits and
    // matrix below still run for it.
    const bool bFrozen = nType == TYPE_MONSTER && pCur && pCur->CheckQTE() && pCur->GetQTEShapeID() != GetID();
    if (!bFrozen) {
        CGameObject::AI(pCamera, pFrustum);
    }
    CheckFreeUseBtnTouch();
    // Push distance limit.
    if (m_fPushLimit > 0.0f && std::fabs(GetPosX() - m_fStartX) > m_fPushLimit) {
        // With both speeds zero the product test below fails, so the push ends unless the actor is
        // floating; -1 switches the limit off.
        m_fCurVX = m_fVX0 = 0.0f;
        m_fPushLimit = -1.0f;
    }
    // Push flight.
    const bool bPushing = m_fCurVX * m_fVX0 > 0.0001f || m_bFloating;
    // A length of -1 has no end, 0 means no push, and a positive one lasts that many milliseconds
    // from its start.
    const bool bInWindow = m_nPushLength == -1 ||
                           (m_nPushLength > 0 && m_dwPushStart != 0 &&
                            dwNow < m_dwPushStart + static_cast<uint32_t>(m_nPushLength));
    // Frames over 100 ms are left out, so a long pause does not turn into one big jump.
    if (m_nFixPos == 0 && bPushing && bInWindow && dt < 101) {
        m_bKnockedUp = true;
        const float t = static_cast<float>(dt) / 1000.0f;
        const float nx = GetPosX() + m_fCurVX * t;
        const float ny = GetPosY() + m_fCurVY * t;
        // A floating actor is tested against the ground line below it, not at its height in the
        // air.
        const float fTestY = m_bFloating ? m_fFloatBaseY : ny;
        // The product stays positive only while the current speed has the sign of the starting
        // one. With a start of 4 and an acceleration of -8 it reaches zero after half a second,
        // and x stops instead of running backwards.
        if ((!PathAStar::IsBlock(nx, fTestY) || !HeedsBlock()) && m_fCurVX * m_fVX0 > 0.0001f) {
            SetPosX(nx);
        }
        SetPosY(ny);
        m_fCurVX += m_fAccX * t;
        m_fCurVY += m_fAccY * t;
        if (GetPosY() <= m_fFloatBaseY) {
            SetPosY(m_fFloatBaseY);
            float fFree = 0.0f;
            if (PathAStar::IsBlock(GetPosX(), GetPosY()) && HeedsBlock()) {
                // A blocked landing spot only moves the ground line to the free y found;
                // m_bFloating stays set, so landing is tried again on a later frame.
                if (WideningSearch(GetPosX(), GetPosY(), true, fFree)) {
                    m_fFloatBaseY = fFree;
                }
            } else {
                m_fCurVY = 0.0f;
                // The floating flag must still be set here, since it tells a fall from a push
                // along the ground; it is cleared just below.
                if (m_bPlayFall && m_bFloating) {
                    PlayActionImmediately("d002", 1, false);
                    PlayAction("c002", 1);
                    BeginHardStraight(static_cast<uint32_t>(GetAnimTimeLength("d002")));
                    if (pGame) {
                        CEffect* pDust = pGame->AddEffect();
                        pDust->SetEffectType(4);
                        pDust->SetModelID(2506);
                        pDust->SetPosXYZ(GetPosX(), m_fFloatBaseY, GetPosZ());
                        pDust->PlayActionImmediately("s000", -1, true);
                    }
                }
                m_bFloating = false;
            }
        } else if (PathAStar::IsBlock(GetPosX(), m_fFloatBaseY) && HeedsBlock()) {
            float fFree = 0.0f;
            if (WideningSearch(GetPosX(), GetPosY(), true, fFree)) {
                m_fFloatBaseY = fFree;
            }
        }
        if ((bMain || nType == TYPE_MONSTER || nType == TYPE_PLAYER) && pGame && HeedsBlock()) {
            if (GetPosX() > pGame->GetMaxPosX() - 0.5f) SetPosX(pGame->GetMaxPosX() - 0.5f);
            if (GetPosX() < pGame->GetMinPosX() + 0.5f) SetPosX(pGame->GetMinPosX() + 0.5f);
        }
    }
    // Settling after a knock-up.
    const bool bBlockMonster = nType == TYPE_MONSTER && static_cast<CMonster*>(this)->GetBlock() == 1;
    if (m_bKnockedUp && !m_bFloating && (nType == TYPE_PLAYER || nType == TYPE_MONSTER) && !bBlockMonster) {
        float fFree = 0.0f;
        if (PathAStar::IsBlock(GetPosX(), GetPosY()) && WideningSearch(GetPosX(), GetPosY(), GetPosY() > 0, fFree)) {
            SetPosY(fFree);
        }
    }
    // Scene limits.
    if (bMain && pGame) {
        SetPosX(vx::math::MathClampf(GetPosX(), pGame->GetMinPosX() + 0.5f, pGame->GetMaxPosX() - 0.5f));
    } else if (nType == TYPE_PLAYER && pParentScene && GetPosX() > pParentScene->GetMaxPosX() - 0.5f) {
        SetPosX(pParentScene->GetMaxPosX() - 0.5f);
    }
    // Pushed move.
    if (m_bBeMove) {
        const float x = GetPosX(), y = GetPosY();
        const bool bRight = m_fBeMoveX0 <= m_fBeMoveX1;
        const bool bUp = m_fBeMoveY0 <= m_fBeMoveY1;
        // Reaching or passing the end on either axis finishes the move, as does the time limit.
        const bool bDoneX = bRight ? x >= m_fBeMoveX1 : x <= m_fBeMoveX1;
        const bool bDoneY = bUp ? y >= m_fBeMoveY1 : y <= m_fBeMoveY1;
        if (static_cast<float>(dwNow - m_dwBeMoveStart) > m_fBeMoveLimit || bDoneX || bDoneY) {
            m_bBeMove = false;
        } else {
            // The angle comes from absolute distances and lies between 0 and 90 degrees, so the
            // signs are put back in SetPosXY. Distances of 3 and 4, speed 10 and 50 ms give a step
            // of 0.5, split into 0.3 and 0.4.
            const float fAngle =
                std::atan(std::fabs(m_fBeMoveY1 - m_fBeMoveY0) / std::fabs(m_fBeMoveX1 - m_fBeMoveX0));
            const float fStep = m_fBeMoveSpeed * static_cast<float>(dt) / 1000.0f;
            const float mx = std::cos(fAngle) * fStep;
            const float my = std::sin(fAngle) * fStep;
            SetPosXY(x + (bRight ? mx : -mx), y + (bUp ? my : -my));
        }
    }
    // Eased offset.
    if (dt < 100 && m_nEaseLength > 0 && m_nFixPos == 0 &&
        dwNow - m_dwEaseStart < static_cast<uint32_t>(m_nEaseLength)) {
        const float t = static_cast<float>(dt) / 1000.0f;
        const float nx = GetPosX() + m_fEase[4] * t;
        const float ny = GetPosY() + m_fEase[5] * t;
        if (!PathAStar::IsBlock(nx, ny) || !HeedsBlock()) {
            SetPosX(nx);
            SetPosY(ny);
        }
        m_fEase[4] += m_fEase[2] * t;
        m_fEase[5] += m_fEase[3] * t;
        const float fLo = pParentScene ? pParentScene->GetMinPosX() + 0.25f : 0.25f;
        const float fHi = pParentScene ? pParentScene->GetMaxPosX() - 0.25f : -0.25f;
        // Passing a limit also ends the ease, so it does not push against the edge in the
        // following frames.
        if (GetPosX() > fHi) {
            SetPosX(fHi);
            m_nEaseLength = 0;
        } else if (GetPosX() < fLo) {
            SetPosX(fLo);
            m_nEaseLength = 0;
        }
    }
    // Comes after the moves above so that the matrix has this frame's position. A correction made
    // further down, by the bounds or the map collision, is not in it yet.
    UpdateWorldMatrix(pCamera);
    // Main-player bounds.
    if (bMain && pGame && !m_bFloating && !m_bPlayerFly) {
        if (GetPosX() > pGame->GetMaxPosX()) {
            SetPosX(pGame->GetMaxPosX());
            StopMove();
        }
        if (GetPosX() < pGame->GetMinPosX()) {
            SetPosX(pGame->GetMinPosX());
            StopMove();
        }
        if (GetPosY() < -4.0f) {
            SetPosY(-4.0f);
            StopMove();
        }
    }
    UpdateStrikeBoxes();
    // In-view flag.
    m_bInFrustum = true;
    // An actor whose model is not set yet has no box to test (and asks for no stand-in).
    if (pFrustum && m_dwModelID != 0) {
        const vx::math::BoundingBox* pBox = vx::model::Manager::GetInstance()->GetModelMaxBoundingBox(m_dwModelID);
        if (!pBox) {
            m_bInFrustum = false;
        } else {
            // Transform works in place, so it is given a copy and the manager's box stays in model
            // space.
            vx::math::BoundingBox box = *pBox;
            box.Transform(m_animBody.m_matWorld);
            m_bInFrustum = pFrustum->TestBoundingBoxIntersected(box);
        }
    }
    if (m_dwModelID != 0 && vx::model::Manager::GetInstance()->GetModel(m_dwModelID)) {
        // Map collision: one actor per 60 ms steps out of a model instance.
        CMap* pMap = pGame ? pGame->GetMap() : nullptr;
        if (pMap && !m_bFloating && dwNow - g_dwLastMapCollision > 60) {
            CModelInstance* pInstance = nullptr;
            if (pMap->CheckCollision(m_rcShape, pInstance) && pInstance) {
                // Half a unit per second: a 50 ms frame steps 0.025 on each axis, away from the
                // centre of the instance.
                const float fStep = static_cast<float>(dt) / 2000.0f;
                const RECTF& r = pInstance->m_rect;
                const bool bRight = (m_rcShape.left + m_rcShape.right) / 2.0f > (r.left + r.right) / 2.0f;
                const bool bUp = (m_rcShape.top + m_rcShape.bottom) / 2.0f > (r.top + r.bottom) / 2.0f;
                SetPosXY(GetPosX() + (bRight ? fStep : -fStep), GetPosY() + (bUp ? fStep : -fStep));
            }
            // Stamped with or without a hit, so the next actor to test, whichever it is, waits out
            // the 60 ms.
            g_dwLastMapCollision = dwNow;
        }
    }
    UpdateAnimation(dt);
    // Damage report.
    if (dwNow - m_dwLastReport > 500) {
        // Damage gathers for 500 ms and goes out as one message; clearing the totals below keeps
        // it from being sent twice.
        if (m_dwPeerDamage >= 1) {
            SendDamageReport(this, m_dwPeerDamage, m_bFloating ? m_fFloatBaseY : GetPosY(), m_nPeerAttackerKind,
                             m_dwPeerAttackerID);
        }
        m_dwPeerDamage = 0;
        m_dwPeerAttackerID = 0;
        m_nPeerAttackerKind = 0;
        m_dwLastReport = dwNow;
    }
    if (m_bArrive) {
        SetXSpeed(m_fSpeed * GetSpeedAdd() + m_fSpeedBonus);
    }
}

void CShape::CheckFreeUseBtnTouch()
{
    if (!m_bShowFreeUseBtn) {
        return;
    }
    vx::input::tagTouchesEvent* pEvent = vx::input::Manager::GetInstance()->GetCurTouchesEvent();
    if (!pEvent || pEvent->type != vx::input::TOUCHES_BEGAN || pEvent->count < 1) {
        return;
    }
    RECTF rc = m_rcFreeUseBtn;
    if (!m_bFreeUseBtnPulse) {
        // Widens each side by a whole-number twelfth while the button is not pulsing: a width of
        // 100 gives 8 a side, so 116 in all.
        const int w = static_cast<int>(rc.right - rc.left) / 12;
        const int h = static_cast<int>(rc.bottom - rc.top) / 12;
        rc.left -= static_cast<float>(w);
        rc.right += static_cast<float>(w);
        rc.top -= static_cast<float>(h);
        rc.bottom += static_cast<float>(h);
    }
    const int nCount = pEvent->count < vx::input::MAX_EVENT_TOUCHES ? pEvent->count : vx::input::MAX_EVENT_TOUCHES;
    for (int i = 0; i < nCount; i++) {
        const cc::CCPoint pt = pEvent->touches[i].getLocation(GameManager::GetInstance()->m_mat2DProjInv, GameManager::GetInstance()->m_mat2DProj);
        if (pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom) {
            CToLuaScriptMgr::GetInstance()->ontouchfreeusebutten(static_cast<int>(GetID()));
            LuaCallbackManage::GetInstance()->OnPressFreeUseBtn(static_cast<int>(GetID()));
            // Hiding the button and returning at once means a second finger on it does not fire
            // the calls again.
            ShowFreeUseBtn(false);
            return;
        }
    }
}

void CShape::UpdateWorldMatrix(CMainCamera* pCamera)
{
    if (pCamera) {
        m_animBody.m_matBillboardY = pCamera->GetBillboardY();
        m_animBody.m_matBillboardZ = pCamera->GetBillboardZ();
        m_animBody.m_matView = pCamera->GetViewMatrix();
    }
    // An attached actor takes its whole placement from the other's joint, with only its own scale
    // added; its position and direction are not used.
    if (m_dwAttachKind != 0 && m_dwAttachID != 0) {
        CScene* pScene = GetCurrentScene();
        CGameObject* p = pScene ? pScene->FindChildObject(static_cast<int>(m_dwAttachKind), m_dwAttachID) : nullptr;
        const int nKind = p ? p->GetType() : -1;
        if (p && (nKind == TYPE_PLAYER || nKind == TYPE_MONSTER || nKind == TYPE_EFFECT || nKind == TYPE_GOODS)) {
            CShape* pTarget = static_cast<CShape*>(p);
            kmMat4 joint;
            kmVec3 pos;
            // If the holder is gone, dead or cannot give the joint, control falls through to the
            // actor's own position.
            if (pTarget->GetHP() != 0 && pTarget->CalculateAttachPoint(m_nAttachPoint, joint, pos)) {
                kmMat4 s;
                vx::math::MathMatrixScaling(&s, m_vScale.x, m_vScale.y, m_vScale.z);
                kmMat4Multiply(&m_animBody.m_matWorld, &joint, &s);
                return;
            }
        }
    }
    const bool bPlayer = GetType() == TYPE_PLAYER;
    const float k = bPlayer ? 1.3f : 1.1f;
    // A left-facing actor is mirrored by a negative x scale, so a player at scale 1 gets -1.3;
    // page rendering is not mirrored.
    const float m = (!g_renderForPage && GetDir() < 0.0f) ? -1.0f : 1.0f;
    kmMat4 t, rz, x, ry, s, a, b;
    kmMat4Translation(&t, GetPosX(), GetPosY(), GetPosZ());
    vx::math::MathMatrixRotationZ(&rz, m_fRotZ);
    if (bPlayer) {
        if (g_renderForPage) {
            kmMat4Identity(&x);
        } else {
            x = PlayerTilt();
        }
    } else {
        vx::math::MathMatrixRotationX(&x, m_fAngleX * 0.0174533f);
    }
    vx::math::MathMatrixRotationY(&ry, GetDir());
    vx::math::MathMatrixScaling(&s, k * m_vScale.x * m, k * m_vScale.y, k * m_vScale.z);
    // The product builds up from left to right, so a point goes through m_matModel first, then the
    // scale, the turn about y, the tilt, the turn about z and last the translation. In another
    // order the scale or the turns would act on the position too.
    kmMat4Multiply(&a, &t, &rz);
    kmMat4Multiply(&b, &a, &x);
    kmMat4Multiply(&a, &b, &ry);
    kmMat4Multiply(&b, &a, &s);
    kmMat4Multiply(&m_animBody.m_matWorld, &b, &m_matModel);
}

void CShape::UpdateStrikeBoxes()
{
    // If an attach point cannot be worked out, the box keeps its earlier corners and its earlier
    // bValid.
    for (tagStrikeBox& box : m_vecStrikeBox) {
        kmMat4 mat;
        kmVec3 a, b;
        if (box.nKind == 1) {
            if (CalculateAttachPoint(box.nPointA, mat, a) && CalculateAttachPoint(box.nPointB, mat, b)) {
                // A box along the segment, the given width across it and height up.
                const float hw = box.fWidth / 2.0f;
                // Points at x 2 and 5 with a width of 1 give a box from 1.5 to 5.5.
                box.vCorner[0] = kmVec2{a.x - hw, a.y};
                box.vCorner[1] = kmVec2{b.x + hw, b.y};
                box.vCorner[2] = kmVec2{b.x + hw, b.y + box.fHeight};
                box.vCorner[3] = kmVec2{a.x - hw, a.y + box.fHeight};
                box.bValid = true;
            }
        } else if (CalculateAttachPoint(box.nPointA, mat, a)) {
            const RECTF& o = box.rcOffset;
            // Offsets are distances outwards from the point: left 1 and right 2 at x 10 give 9 to
            // 12.
            box.vCorner[0] = kmVec2{a.x - o.left, a.y - o.top};
            box.vCorner[1] = kmVec2{a.x + o.right, a.y - o.top};
            box.vCorner[2] = kmVec2{a.x + o.right, a.y + o.bottom};
            box.vCorner[3] = kmVec2{a.x - o.left, a.y + o.bottom};
            box.bValid = true;
        }
    }
}
