// Team-member portraits: the two lowest ids of the main player's camp.

#include "interface/hud/TeammemberNameBarPage.h"

#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "scene/Scene.h"

void CTeammemberNameBarPage::Open()
{
    CScene* pScene = gm::GetCurrentScene();
    // Shown beside the fight, not as a popup: a popup would hold the HUD's skill buttons.
    if (pScene && pScene->isfightmap >= 1 && pScene->IsShowMemberHpHead()) {
        ShowWindow(true);
    }
}

void CTeammemberNameBarPage::Close()
{
    ShowWindow(false);
}

void CTeammemberNameBarPage::Render()
{
    // The page stays visible but draws nothing outside the fight loop or while the talk state is
    // not 0. m_dwShown then keeps the ids of the last drawn frame.
    if (!IsVisible() || gm::GetGameState() != E_FIGHTLOOP || gm::getTalkState() != 0) {
        return;
    }
    CScene* pScene = gm::GetCurrentScene();
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pScene) {
        Close();
        return;
    }
    // The two lowest ids of the camp besides the main player, walked in place.
    m_dwShown[0] = m_dwShown[1] = 0;
    CPlayer* pShown[2] = {nullptr, nullptr};
    for (const auto& entry : pScene->GetChildMap()) {
        CGameObject* p = entry.second;
        // Without a main player each entry is skipped. The type test must precede the casts, since
        // the map also holds objects that are not players.
        if (!pMain || p->GetType() != TYPE_PLAYER || p == pMain ||
            static_cast<CShape*>(p)->GetCamp() != pMain->GetCamp()) {
            continue;
        }
        CPlayer* pPlayer = static_cast<CPlayer*>(p);
        // A new lowest id pushes the former one to second place: ids 9, 4, 6 give 9, then 4 and 9,
        // then 4 and 6. The order of the map therefore does not matter.
        if (!pShown[0] || pPlayer->GetID() < pShown[0]->GetID()) {
            pShown[1] = pShown[0];
            pShown[0] = pPlayer;
        } else if (!pShown[1] || pPlayer->GetID() < pShown[1]->GetID()) {
            pShown[1] = pPlayer;
        }
    }
    for (int i = 0; i < 2; ++i) {
        CPlayer* pMember = pShown[i];
        if (!pMember) {
            continue;
        }
        m_dwShown[i] = pMember->GetID();
        const uint32_t dwOcc = pMember->GetOcupation();
        // The cache belongs to the slot, not to the player, so a different member with the same
        // occupation reuses the head. The initial 0xFFFFFFFF makes the first member's lookup
        // happen.
        if (dwOcc != m_dwHeadOcc[i]) {
            m_dwHeadOcc[i] = dwOcc;
            hud::HeadOf(dwOcc, &m_nHeadSet[i], &m_nHeadIcon[i]);
        }
        if (m_nHeadSet[i] == 0) {
            continue;
        }
        // The first slot uses controls 1000 to 1002, the second 2000 to 2002: frame, head and
        // gauge.
        const unsigned int nBase = 1000u * static_cast<unsigned int>(i + 1);
        hud::Icon(13, 7, hud::Rect(this, nBase));
        const bool bAlive = pMember->GetHP() != 0;
        hud::Portrait(m_nHeadSet[i], m_nHeadIcon[i], hud::Rect(this, nBase + 1), bAlive ? 0xFFFFFFFF : 0x80FFFFFF,
                      !bAlive);
        if (bAlive) {
            hud::HpGauge(hud::Rect(this, nBase + 2), pMember->GetHP(), pMember->GetMaxHP());
        }
    }
    vx::ui::Dialog::Render();
}
