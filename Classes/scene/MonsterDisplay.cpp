// A monster's drawing: its running skill, the body in its hurt colour with
// its model groups, the NPC outline, weapon and wing, the actor's extras, and
// the task and QTE markers over the head.

#include <cmath>

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Skill.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxUI/vxDialog.h"

namespace {

// Page-table slots of the NPC talk box and the shop page.
constexpr int kNpcTalkBoxSlot = 23;
constexpr int kShopSlot = 45;

bool PageShown(CInterface* pPages, int nSlot)
{
    vx::ui::Dialog* pPage = pPages ? pPages->GetPage(nSlot) : nullptr;
    return pPage && pPage->IsVisible();
}

}  // namespace

bool CMonster::ShowsOutline()
{
    const int nState = gm::GetGameState();
    if (m_nMonsterType != TYPE_MONSTER_NPC || !m_bShowOutLine || m_fOutlineWidth <= 0.0f ||
        nState == E_CREATEROLE || nState == E_WAITINGENTERSCENE || nState == E_SELECTROLE) {
        return false;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    CInterface* pPages = gm::GetInterface();
    if (!pMain || gm::getTalkState() != 0 || PageShown(pPages, kNpcTalkBoxSlot) || PageShown(pPages, kShopSlot)) {
        return false;
    }
    const float dx = pMain->GetPosX() - GetPosX();
    const float dy = pMain->GetPosY() - GetPosY();
    return std::sqrt(dx * dx + dy * dy) < 1.5f;
}

void CMonster::Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    m_strHeadFace.clear();
    m_nFaceNum = 0;
    if (!IsVisible()) {
        return;
    }
    if (m_pCurSkill && IsSkillRunning() && GetHP() > 0) {
        m_pCurSkill->Display(pCamera, pFrustum);
    }
    // Red for 250 ms after the last hit, on the body, the weapon and the wing.
    const bool bHurt = vx::time::GetCurTime() - m_dwLastHurt < 250u;
    m_dwBodyColour = bHurt ? 0xFF0000FFu : GetModelColor();
    m_dwHurtColour = bHurt ? 0xFF0000FFu : 0xFFFFFFFFu;
    vx::model::Model* pModel = IsInFrustum() && m_dwModelID <= 99999
                                   ? vx::model::Manager::GetInstance()->GetLoadedModel(m_dwModelID)
                                   : nullptr;
    if (pModel) {
        if (GetChangeGroup()) {
            pModel->ShowGroup(false, 0, 0);
            pModel->ShowGroup(true, 0, static_cast<uint32_t>(GetShoulderGroup()), 0, 0);
            pModel->ShowGroup(true, 1, static_cast<uint32_t>(GetClothesGroup()), 0, 0);
        } else {
            pModel->ShowGroup(true, static_cast<uint32_t>(m_nShowGroup), static_cast<uint32_t>(m_nGroupLevel));
        }
        if (ShowsOutline()) {
            pModel->RenderOutLine(m_animBody, 0xFF00AA00u, m_fOutlineWidth);
        }
        pModel->Calculate(0, m_dwBodyColour, m_animBody, reinterpret_cast<uintptr_t>(this));
        if (IsDouble()) {
            RenderWeapon(m_animExtra, attach_point_hand_left_hold, m_nWeaponLevel, m_nWeaponUpgrade, m_nWeaponFumo,
                         m_dwHurtColour, false);
        }
        RenderWeapon(m_animWing, attach_point_hand_right_hold, m_nWeaponLevel, m_nWeaponUpgrade, m_nWeaponFumo,
                     m_dwHurtColour, false);
    }
    // The actor's extras, marks and buttons come with or without a body.
    CShape::Display(pCamera, pFrustum);
    m_nFaceNum = 1000;
    m_strHeadFace.clear();
    if (!pModel) {
        return;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    // The task marker of this NPC: a task to hand in (2) or one offered (3).
    if (gm::getTalkState() == 0 && gm::GetGameState() == E_MAINLOOP) {
        const int nTask = pMain->ChangeNpcTaskState(this);
        const uint32_t dwMarker = nTask == 2 ? 2800u : nTask == 3 ? 2801u : 0u;
        if (dwMarker != 0) {
            DrawAtHeadJoint(dwMarker, m_animTaskMarker, pCamera, GetModelColor());
        }
    }
    if (IsQTEIsEnable() && GetQTEDestShape() == this) {
        DrawAtHeadJoint(2802, m_animQTEMarker, pCamera, GetModelColor());
    }
}
