// What every actor draws beside its body model: the shadow, the main player's
// foot ring, the fighting general's marker, a weapon on an attach point, icons
// as quads in the scene, debug boxes; attach points and the talk bubble text.

#include <GLES2/gl2.h>

#include <cstring>

#include "game/GameManager.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "scene/Skill.h"
#include "scene/maincamera.h"
#include "tinyxml2.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxRichText.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"

namespace {

// The foot ring's animation state, shared: only the main player has one.
vx::model::tagAnimInfo g_mainPlayerFootAnim;

// Id 0 stands for no model and is not looked up. Callers have to check the result for null.
vx::model::Model* ModelOf(uint32_t dwID)
{
    return dwID == 0 ? nullptr : vx::model::Manager::GetInstance()->GetModel(dwID);
}

void CopyCamera(vx::model::tagAnimInfo& state, CMainCamera* pCamera)
{
    // Without a camera the state keeps the matrices it had.
    if (pCamera) {
        state.m_matBillboardY = pCamera->GetBillboardY();
        state.m_matBillboardZ = pCamera->GetBillboardZ();
        state.m_matView = pCamera->GetViewMatrix();
    }
}

// The step rule of effect models: animation 0 loops over its length.
void StepAnimZero(vx::model::Model* pModel, vx::model::tagAnimInfo& state, float fSpeed)
{
    const auto* pDesc = pModel->FindAnimDescByID(0);
    const float fLength = pDesc ? static_cast<float>(pDesc->m_nLength) : 0.0f;
    // Going through 16 bits keeps a negative index from being sign-extended: -1 becomes 65535, not
    // 0xFFFFFFFF.
    state.m_nCurAnim = pDesc ? static_cast<uint32_t>(static_cast<uint16_t>(pDesc->m_nFileIndex)) : 0;
    // The speed is a divisor below, so zero and negative values are replaced by 1.
    if (fSpeed <= 0.0f) {
        fSpeed = 1.0f;
    }
    if (static_cast<float>(state.m_nCurTime) > fLength * fSpeed) {
        // Restarts at exactly 0; time past the end is dropped, not carried into the next loop.
        state.m_nCurTime = 0;
        state.m_nLoopCount++;
    } else {
        state.m_nCurTime += static_cast<uint32_t>(static_cast<float>(vx::time::GetTimeElapse()) / fSpeed);
    }
}

// An extra model (foot ring, marker, shadow) placed at a point with a uniform scale.
void DrawExtra(uint32_t dwModel, vx::model::tagAnimInfo& state, CMainCamera* pCamera, const kmVec3& at,
               float fScale, uint32_t nLevel, float fAnimSpeed, const void* pKey, const kmMat4* pJoint = nullptr)
{
    // With no model the function leaves before the step, so the animation state does not advance
    // either.
    vx::model::Model* pModel = ModelOf(dwModel);
    if (!pModel) {
        return;
    }
    StepAnimZero(pModel, state, fAnimSpeed);
    kmMat4 t, s;
    kmMat4Translation(&t, at.x, at.y, at.z);
    vx::math::MathMatrixScaling(&s, fScale, fScale, fScale);
    // Translation times scale: the model is scaled about its own origin and then moved, so a scale
    // of 1.2 leaves the position itself alone.
    kmMat4Multiply(&state.m_matWorld, &t, &s);
    // Replaces the whole matrix, so at and fScale have no effect then; the caller must have worked
    // position and scale into pJoint.
    if (pJoint) {
        state.m_matWorld = *pJoint;
    }
    CopyCamera(state, pCamera);
    pModel->ShowGroup(true, 0, nLevel);
    pModel->Calculate(0, 0xFFFFFFFFu, state, reinterpret_cast<uintptr_t>(pKey));
}

void BoxLines(const kmVec3& a, const kmVec3& b, const kmVec3& c, const kmVec3& d, uint32_t dwColor)
{
    // Closes the loop from d back to a. The corners must be passed in order round the box, or two
    // of the lines become diagonals.
    vx::graphics::RenderLine(a, b, dwColor, false);
    vx::graphics::RenderLine(b, c, dwColor, false);
    vx::graphics::RenderLine(c, d, dwColor, false);
    vx::graphics::RenderLine(d, a, dwColor, false);
}

// The talk label built from in-memory layout attributes.
vx::ui::TextEx* CreateTalkLabel()
{
    // The document owns the element and frees it on return, so e is valid just for the Create
    // call. The label is allocated with new and passes to the caller; TalkEx keeps it in
    // m_pTalkLabel.
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* e = doc.NewElement("TextEx");
    e->SetAttribute("id", "0000");
    e->SetAttribute("text", "TextEx");
    e->SetAttribute("style", "HWS_VISIBLE");
    e->SetAttribute("rect", "0,0,120,80");
    e->SetAttribute("image_rect", "Talk");
    e->SetAttribute("text-align-hori", "left");
    e->SetAttribute("text-align-vert", "center");
    doc.InsertEndChild(e);
    vx::ui::TextEx* pLabel = new vx::ui::TextEx();
    pLabel->Create(e);
    return pLabel;
}

}  // namespace

void CShape::SetVisible(bool bOn)
{
    m_bVisible = bOn;
    if (GetType() == TYPE_MONSTER) {
        CMonster* pMonster = static_cast<CMonster*>(this);
        // m_bBlockApplied remembers what was last done to the path grid, so repeated calls with
        // the same value do not block or free the cells again.
        if (pMonster->GetBlock() == 1 && pMonster->m_bBlockApplied != bOn) {
            if (bOn) {
                const float x = GetPosX(), y = GetPosY();
                // Walks the area in steps of 0.125, a value floats hold exactly. With 0.5 to the
                // left and right that makes eight columns from x - 0.5 to x + 0.375; the right and
                // top edges themselves are left out.
                for (float cx = x - pMonster->m_fBlockLeft; cx < x + pMonster->m_fBlockRight; cx += 0.125f) {
                    for (float cy = y - pMonster->m_fBlockBottom; cy < y + pMonster->m_fBlockTop; cy += 0.125f) {
                        PathAStar::EnableBlock(cx, cy, true);
                    }
                }
            } else {
                FreeMonsterBlock(this);
            }
            pMonster->m_bBlockApplied = bOn;
        }
    }
    // Hiding the actor also ends the AAI state of player children that are in it; null entries in
    // the child map are passed over.
    if (!bOn) {
        for (const auto& entry : m_mapChild) {
            CGameObject* pChild = entry.second;
            if (pChild && pChild->GetType() == TYPE_PLAYER && static_cast<CShape*>(pChild)->InAAI()) {
                static_cast<CShape*>(pChild)->StopAAI();
            }
        }
    }
}

void CShape::SetShowBox(bool b)
{
    g_bShowBox = b;
}

// False means there is no body model, and both outputs are then untouched. True does not prove
// that the point exists: an index out of range or a failed joint lookup leaves the identity, and
// the result is the actor's own origin.
bool CShape::CalculateAttachPoint(int nPoint, kmMat4& matrix, kmVec3& position)
{
    vx::model::Model* pModel = ModelOf(m_dwModelID);
    if (!pModel) {
        return false;
    }
    kmMat4 joint;
    kmMat4Identity(&joint);
    if (nPoint >= 0 && nPoint < vx::model::ATTACHPOINT_COUNT) {
        kmMat4 m;
        if (pModel->CalculateAttachPoint(static_cast<vx::model::ATTACHPOINT>(nPoint), m_animBody, m)) {
            joint = m;
        }
    }
    kmMat4Multiply(&matrix, &m_animBody.m_matWorld, &joint);
    const kmVec3 origin{0.0f, 0.0f, 0.0f};
    // Sending the origin through the matrix yields the point's place in the world.
    kmVec3TransformCoord(&position, &origin, &matrix);
    return true;
}

void CShape::Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    CGameObject::Display(pCamera, pFrustum);
    if (g_bShowBox) {
        RECTF rc = m_rcShape;
        if (m_bFloating) {
            // Works on the copy, so m_rcShape keeps its value. The edge goes down by 1.5 but stops
            // at the float base: from 5 it becomes 3.5 with a base of 2, and 4 with a base of 4.
            rc.top = rc.top - 1.5f > m_fFloatBaseY ? rc.top - 1.5f : m_fFloatBaseY;
        }
        BoxLines(kmVec3{rc.left, rc.top, -20.0f}, kmVec3{rc.right, rc.top, -20.0f},
                 kmVec3{rc.right, rc.bottom, -20.0f}, kmVec3{rc.left, rc.bottom, -20.0f}, 0xFF00FF00u);
        for (const tagStrikeBox& box : m_vecStrikeBox) {
            if (box.bValid) {
                const kmVec2* v = box.vCorner;
                BoxLines(kmVec3{v[0].x, v[0].y, -30.0f}, kmVec3{v[1].x, v[1].y, -30.0f},
                         kmVec3{v[2].x, v[2].y, -30.0f}, kmVec3{v[3].x, v[3].y, -30.0f}, 0xFF00FF00u);
            }
        }
        if (m_pCurSkill && IsSkillRunning()) {
            const tagSkillInfo& s = m_pCurSkill->GetSkillInfo();
            const float x = GetPosX(), y = GetPosY();
            float l = x - s.fLeft, r = x + s.fRight;
            // The reach is stored for one facing and mirrored for the other, for attack types 0
            // and 2. With x 10, left 1 and right 3, the box runs from 9 to 13, or mirrored from 7
            // to 11.
            if ((s.nAttackType == 0 || s.nAttackType == 2) && GetDir() <= 0.001f) {
                l = x - s.fRight;
                r = x + s.fLeft;
            }
            BoxLines(kmVec3{l, y - s.fBottom, -20.0f}, kmVec3{r, y - s.fBottom, -20.0f},
                     kmVec3{r, y + s.fTop, -20.0f}, kmVec3{l, y + s.fTop, -20.0f}, 0xFF00FF00u);
        }
    }
    const float x = GetPosX();
    const float y = GetPosY();
    // A floating actor leaves its ring, marker and shadow at the base height while the body is
    // drawn higher up.
    const float yGround = m_bFloating ? m_fFloatBaseY : y;
    const int nType = GetType();
    if (this == GetMainPlayer()) {
        DrawExtra(2803, g_mainPlayerFootAnim, pCamera, kmVec3{x, yGround, 3.0f * y}, 1.0f, 0, m_fAnimScale, this);
    }
    CScene* pScene = GetCurrentScene();
    if (nType == TYPE_PLAYER && static_cast<CPlayer*>(this)->IsGeneralBody() && pScene && pScene->isfightmap == 1) {
        DrawExtra(2804, m_animMarker, pCamera, kmVec3{x, yGround, 3.0f * y}, 1.0f, 0, m_fAnimScale, &m_animMarker);
    }
    if (m_bShowShadow) {
        // Selects level 1 of the shadow model in place of level 0, for monsters of kind 2 and for
        // players that have buffer 8.
        const bool bLarge = (nType == TYPE_MONSTER && GetMonsterKind() == 2) ||
                            (nType == TYPE_PLAYER && FindBuffer(8) != nullptr);
        const float fScale = m_strCurAction == "s000" ? 1.0f : 1.2f;
        // With a ground joint the shadow follows it, turned by the facing.
        kmMat4 follow;
        // Stays null when there is no body model, no ground point with a joint, no joint list, or
        // the calculation fails. DrawExtra then uses the plain position under the actor.
        const kmMat4* pFollow = nullptr;
        vx::model::Model* pBody = ModelOf(m_dwModelID);
        auto* pPoint = pBody ? pBody->GetAttachPoint(static_cast<vx::model::ATTACHPOINT>(attach_point_down)) : nullptr;
        if (pPoint && pPoint->m_nJoint >= 0 && !pBody->m_vecJoints.empty()) {
            kmMat4 joint, turn, scale, world, tmp;
            if (pBody->CalculateAttachPoint(static_cast<vx::model::ATTACHPOINT>(attach_point_down), m_animBody,
                                            joint)) {
                kmMat4Multiply(&world, &m_animBody.m_matWorld, &joint);
                kmMat4 at;
                // Takes just the x of the joint (element 12 of the column-major matrix). Height
                // comes from the ground and depth from the actor, so a foot lifted by the
                // animation does not lift the shadow.
                kmMat4Translation(&at, world.mat[12], yGround, GetPosZ() + 1.0f);
                vx::math::MathMatrixRotationY(&turn, GetDir());
                vx::math::MathMatrixScaling(&scale, fScale, fScale, fScale);
                // Together with the next product this gives translation, rotation, scale: the
                // shadow is scaled and turned about its own centre before it is moved. Another
                // order would swing it round the world origin.
                kmMat4Multiply(&tmp, &at, &turn);
                kmMat4Multiply(&follow, &tmp, &scale);
                pFollow = &follow;
            }
        }
        DrawExtra(2001, m_animShadow, pCamera, kmVec3{x, yGround, GetPosZ() + 1.0f}, fScale, bLarge ? 1 : 0, 1.0f,
                  &m_animShadow, pFollow);
    }
    if (m_bShowFreeUseBtn) {
        float h = 0.0f;
        vx::model::Model* pBody = ModelOf(m_dwModelID);
        // The height comes from the second bounding box, hence the test for more than one. Without
        // it h stays 0 and the button is placed from the actor's own position.
        if (pBody && pBody->m_vecBoundingBoxes.size() > 1) {
            h = pBody->m_vecBoundingBoxes[1].m_vMax.y - pBody->m_vecBoundingBoxes[1].m_vMin.y;
        }
        kmVec2 p{0.0f, 0.0f};
        GameManager::GetInstance()->Coordinate3DTo2D(kmVec3{x, y + h, 0.0f}, p);
        // RECTF is ordered left, right, top, bottom: 78 wide and centred on the projected point,
        // 79 high starting from it.
        m_rcFreeUseBtn = RECTF{p.x - 39.0f, p.x + 39.0f, p.y, p.y + 79.0f};
    }
}

bool CShape::DrawAtHeadJoint(uint32_t dwModelID, vx::model::tagAnimInfo& state, CMainCamera* pCamera,
                             uint32_t dwColour)
{
    vx::model::Model* pBody = ModelOf(m_dwModelID);
    const auto eHead = static_cast<vx::model::ATTACHPOINT>(attach_point_head);
    auto* pPoint = pBody ? pBody->GetAttachPoint(eHead) : nullptr;
    vx::model::Model* pModel = ModelOf(dwModelID);
    kmMat4 joint;
    // The order of the tests matters: pPoint can be non-null only with a body model, so pBody may
    // be used in the last term. Every failure returns before the state is touched.
    if (!pPoint || pPoint->m_nJoint < 0 || !pModel || !pBody->CalculateAttachPoint(eHead, m_animBody, joint)) {
        return false;
    }
    StepAnimZero(pModel, state, m_fAnimScale);
    // Uses the body pose as m_animBody holds it now, so the body must be stepped first or the
    // model trails it by a frame.
    kmMat4Multiply(&state.m_matWorld, &m_animBody.m_matWorld, &joint);
    CopyCamera(state, pCamera);
    pModel->ShowGroup(true, 0, 0);
    pModel->Calculate(0, dwColour, state, reinterpret_cast<uintptr_t>(&state));
    return true;
}

void CShape::RenderWeapon(vx::model::tagAnimInfo& state, int nPoint, int nGroupA, int nGroupB, int nGroupC,
                          uint32_t dwColor, bool /*bUnused*/)
{
    vx::model::Model* pBody = ModelOf(m_dwModelID);
    // The index is checked before the cast to ATTACHPOINT. This and the later exits draw nothing
    // and leave the state as it was.
    if (!pBody || nPoint < 0 || nPoint >= vx::model::ATTACHPOINT_COUNT || m_dwWeaponModelID == 0) {
        return;
    }
    const auto eps = static_cast<vx::model::ATTACHPOINT>(nPoint);
    auto* pPoint = pBody->GetAttachPoint(eps);
    if (!pPoint || pPoint->m_nJoint < 0) {
        return;
    }
    vx::model::Model* pWeapon = ModelOf(m_dwWeaponModelID);
    if (!pWeapon) {
        return;
    }
    kmMat4 joint;
    if (!pBody->CalculateAttachPoint(eps, m_animBody, joint)) {
        return;
    }
    kmMat4Multiply(&state.m_matWorld, &m_animBody.m_matWorld, &joint);
    // No camera is passed in, so the billboard and view matrices come from the body's state, which
    // must already hold those of this frame.
    state.m_matBillboardY = m_animBody.m_matBillboardY;
    state.m_matBillboardZ = m_animBody.m_matBillboardZ;
    state.m_matView = m_animBody.m_matView;
    StepAnimZero(pWeapon, state, 1.0f);
    // Groups are switched off before the wanted ones are switched on. The model is fetched from
    // the manager by id, so visibility set by an earlier draw could otherwise remain.
    pWeapon->ShowGroup(false, 0, 0);
    // -1 means that no group A is shown; the other two numbers are used without such a test.
    if (nGroupA != -1) {
        pWeapon->ShowGroup(true, 1, 0, static_cast<uint32_t>(nGroupA), 0);
    } else {
        pWeapon->ShowGroup(false, 1, 0, 0, 0);
    }
    pWeapon->ShowGroup(true, 0, static_cast<uint32_t>(nGroupB), static_cast<uint32_t>(nGroupC), 0);
    pWeapon->Calculate(0, dwColor, state, reinterpret_cast<uintptr_t>(&state));
}

void CShape::Render2DTexIcon(const kmVec3* pPos, unsigned int nImageSet, unsigned int nIcon, float fWidth,
                             float fHeight, float fYOffset)
{
    if (!pPos) {
        return;
    }
    const float x = pPos->x, y = pPos->y, z = pPos->z;
    // The position is the middle of the lower edge, raised by fYOffset. At x 10, y 5, width 2 and
    // height 1 the quad covers 9 to 11 and 5 to 6. Corners run lower left, upper left, upper
    // right, lower right, and the uv table must keep that order.
    const kmVec3 v[4] = {{x - fWidth / 2.0f, y + fYOffset, z},
                         {x - fWidth / 2.0f, y + fYOffset + fHeight, z},
                         {x + fWidth / 2.0f, y + fYOffset + fHeight, z},
                         {x + fWidth / 2.0f, y + fYOffset, z}};
    const uint32_t c[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const uint16_t kIndices[6] = {0, 2, 1, 0, 3, 2};
    // The quad faces the camera whatever winding the model passes left culling in.
    const GLboolean bCull = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(nImageSet);
    // Without the image set a plain white quad is drawn. This exit has to restore culling as well,
    // or later draws would run with it off.
    if (!pSet) {
        vx::graphics::SetTexture(0, 0);
        vx::graphics::RenderTriangleIndexArray(1, 6, v, nullptr, c, kIndices, false);
        if (bCull) {
            glEnable(GL_CULL_FACE);
        }
        return;
    }
    RECTF rc{0, 0, 0, 0};
    pSet->GetIconRect(static_cast<unsigned short>(nIcon), &rc);
    const unsigned int hTexture = pSet->GetImageTexture();
    // Turns pixels into the 0 to 1 range, so 64 in a texture 256 wide becomes 0.25. A size of 0 is
    // replaced by 1 to avoid dividing by zero.
    const float tw = pSet->m_wTexWidth > 0 ? pSet->m_wTexWidth : 1.0f;
    const float th = pSet->m_wTexHeight > 0 ? pSet->m_wTexHeight : 1.0f;
    const kmVec2 uv[4] = {{rc.left / tw, rc.bottom / th},
                          {rc.left / tw, rc.top / th},
                          {rc.right / tw, rc.top / th},
                          {rc.right / tw, rc.bottom / th}};
    vx::graphics::SetTexture(0, hTexture);
    vx::graphics::RenderTriangleIndexArray(2, 6, v, uv, c, kIndices, false);
    if (bCull) {
        glEnable(GL_CULL_FACE);
    }
}

void CShape::Talk(int nLanguageID, int nMillis, uint32_t dwColor)
{
    const char* psz = vx::language::GetStringByID(nLanguageID);
    // An id without a string shows an empty bubble text instead of passing null on.
    TalkEx(psz ? psz : "", nMillis, dwColor);
}

void CShape::TalkEx(const char* pszText, int nMillis, uint32_t dwColor)
{
    m_dwTalkLength = static_cast<uint32_t>(nMillis);
    m_dwTalkStart = vx::time::GetCurTime();
    // Keeps its own copy, so the caller's buffer need not outlive the call; null becomes an empty
    // text.
    m_strTalk = pszText ? pszText : "";
    m_dwTalkColor = dwColor;
    // Created at the first talk and reused by later ones, which replace its text, colour and
    // rectangle.
    if (!m_pTalkLabel) {
        m_pTalkLabel = CreateTalkLabel();
    }
    vx::ui::TextEx* p = m_pTalkLabel;
    p->SetTextColor(dwColor, dwColor, 0);
    // The text is laid out twice. This provisional 200 by 200 rectangle lets the rich text be
    // measured; the rectangle is then fitted to the result.
    RECTF rc{0, 200, 0, 200};
    p->SetRect(&rc);
    p->SetText(m_strTalk.c_str());
    vx::ui::RichText* pRich = p->GetRichText();
    m_nTalkWidth = pRich ? pRich->GetWidth() : 0;
    m_nTalkHeight = pRich ? pRich->GetHeight() : 0;
    // Text width plus both borders plus 5 spare: 100 with a border of 8 gives 121, so the
    // rectangle runs from 139.5 to 260.5, centred on 200.
    const float w = static_cast<float>(m_nTalkWidth + 2 * p->GetBorderWidth() + 5);
    rc.left = 200.0f - w / 2.0f;
    rc.right = rc.left + w;
    rc.top = 200.0f;
    rc.bottom = static_cast<float>(m_nTalkHeight + 2 * p->GetBorderHeight() + 5) + 200.0f;
    p->SetRect(&rc);
    // Set again so that the text is laid out in the final rectangle, not in the provisional one.
    p->SetText(m_strTalk.c_str());
}

void CShape::AddStrikeBox(int nPointA, int nPointB, float fWidth, float fHeight)
{
    tagStrikeBox box;
    // Kind 1 is defined by two attach points with a width and height; the other overload makes
    // kind 0, one point with an offset rectangle. Neither fills vCorner here, and Display draws a
    // box only once bValid is set.
    box.nKind = 1;
    box.nPointA = nPointA;
    box.nPointB = nPointB;
    box.fWidth = fWidth;
    box.fHeight = fHeight;
    m_vecStrikeBox.push_back(box);
}

void CShape::AddStrikeBox(int nPoint, float fLeft, float fTop, float fRight, float fBottom)
{
    tagStrikeBox box;
    box.nKind = 0;
    box.nPointA = nPoint;
    // The parameters come as left, top, right, bottom, but RECTF is filled as left, right, top,
    // bottom, hence the changed order.
    box.rcOffset = RECTF{fLeft, fRight, fTop, fBottom};
    m_vecStrikeBox.push_back(box);
}
