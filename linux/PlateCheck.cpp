#include "PlateCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxDialog.h"

namespace platecheck {
namespace {

constexpr int kHudSlot = 14;
// The stick's ring as the frame draws it: 196 points across.
constexpr float kRingRadius = 98.0f;
// The HUD shows this many frames before the start is checked: the camera and
// the fighters have settled, the first monsters have come in.
constexpr int kStartFrames = 60;

bool Overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.low < b.high && b.low < a.high;
}

bool OverlapsRing(const Box& b, float cx, float cy, float r)
{
    const float dx = cx - std::clamp(cx, b.left, b.right);
    const float dy = cy - std::clamp(cy, b.low, b.high);
    return dx * dx + dy * dy < r * r;
}

Box Normal(const RECTF& rc)
{
    return Box{std::min(rc.left, rc.right), std::max(rc.left, rc.right), std::min(rc.top, rc.bottom),
               std::max(rc.top, rc.bottom)};
}

vx::ui::Dialog* Hud()
{
    CInterface* pTable = GameManager::GetInstance()->GetInterface();
    vx::ui::Dialog* pHud = pTable ? pTable->GetPage(kHudSlot) : nullptr;
    return pHud && pHud->IsVisible() ? pHud : nullptr;
}

CScene* FightScene()
{
    GameManager* pManager = GameManager::GetInstance();
    const int nState = pManager->GetGameState();
    if (nState != E_FIGHTLOOP && nState != E_JINGJICHANG && nState != E_SPIDERCAVE) {
        return nullptr;
    }
    CScene* pScene = pManager->GetCurrentScene();
    return pScene && pScene->isfightmap == 1 && pScene->GetIsSceneLoadFinish() ? pScene : nullptr;
}

std::string Label(CShape* pShape)
{
    const char* pszName = pShape->GetName();
    return (pszName && *pszName ? std::string(pszName) : std::string("?")) + "#" + std::to_string(pShape->GetID());
}

}  // namespace

std::vector<std::string> Faults(const std::vector<std::pair<std::string, Box>>& plates, bool bMain,
                                const std::vector<std::pair<std::string, Box>>& controls, float fWidth,
                                float fHeight, float fRingX, float fRingY, float fRingRadius)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < plates.size(); ++i) {
        const auto& [strName, box] = plates[i];
        if (i == 0 && bMain && (box.left < 0.0f || box.right > fWidth || box.low < 0.0f || box.high > fHeight)) {
            out.push_back(strName + " off the screen");
        }
        for (const auto& [strControl, rc] : controls) {
            if (Overlap(box, rc)) {
                out.push_back(strName + " under " + strControl);
            }
        }
        if (fRingRadius > 0.0f && OverlapsRing(box, fRingX, fRingY, fRingRadius)) {
            out.push_back(strName + " under the stick");
        }
    }
    return out;
}

std::vector<std::string> Faults()
{
    CScene* pScene = FightScene();
    vx::ui::Dialog* pHud = Hud();
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pMain = pManager->GetMainPlayer();
    if (!pScene || !pHud || !pMain) {
        return {};
    }
    // The fight controls the HUD draws: the skill buttons (the sixth one with
    // a skill in its place), the potion, auto-fight and the QTE button.
    std::vector<std::pair<std::string, Box>> controls;
    for (unsigned int nID : {3000u, 6000u, 5000u, 4000u, 4001u, 4002u, 8005u, 8009u, 8006u}) {
        vx::ui::Window* pControl = pHud->GetControl(nID);
        if (!pControl || !pControl->IsVisible() || (nID == 4002u && pMain->GetSkillID(5) == -1)) {
            continue;
        }
        controls.emplace_back(std::to_string(nID), Normal(pControl->m_rect));
    }
    std::vector<std::pair<std::string, Box>> plates;
    Box box{};
    const bool bMain = pMain->OverlayBox(&box.left, &box.right, &box.low, &box.high);
    if (bMain) {
        plates.emplace_back(Label(pMain), box);
    }
    for (CGameObject* pObject : pScene->GetChildList()) {
        CShape* pShape = dynamic_cast<CShape*>(pObject);
        if (!pShape || pShape == pMain || (pShape->GetType() != TYPE_PLAYER && pShape->GetType() != TYPE_MONSTER)) {
            continue;
        }
        if (pShape->OverlayBox(&box.left, &box.right, &box.low, &box.high)) {
            plates.emplace_back(Label(pShape), box);
        }
    }
    const kmVec2 ring = pManager->m_nStickTouchID != -1 ? pManager->m_vStickBase : pManager->m_vStickCenter;
    return Faults(plates, bMain, controls, static_cast<float>(vx::graphics::GetDesignWidth()),
                  static_cast<float>(vx::graphics::GetDesignHeight()), ring.x, ring.y, kRingRadius);
}

void Watch::Frame()
{
    CScene* pScene = FightScene();
    if (!pScene) {
        m_nScene = 0;
        m_nShownFrames = 0;
        m_bStartDone = false;
        return;
    }
    const unsigned int nScene = static_cast<unsigned int>(pScene->GetSceneID());
    if (nScene != m_nScene) {
        m_nScene = nScene;
        m_nShownFrames = 0;
        m_bStartDone = false;
    }
    if (m_bStartDone || !Hud()) {
        return;
    }
    if (++m_nShownFrames >= kStartFrames) {
        m_bStartDone = true;
        Report("start", "");
    }
}

void Watch::AtEnd(const std::string& strWhat)
{
    if (FightScene()) {
        Report("end", strWhat);
    }
}

void Watch::Report(const char* pszWhen, const std::string& strWhat)
{
    const std::vector<std::string> faults = Faults();
    // The way-out step names the fight " SCENE END"; the start names the scene.
    std::string strLine = "plates" + (strWhat.empty() ? " " + std::to_string(m_nScene) : strWhat) + " " + pszWhen;
    if (faults.empty()) {
        strLine += " ok";
    } else {
        strLine += " covered:";
        for (const std::string& s : faults) {
            strLine += " [" + s + "]";
        }
    }
    std::printf("%s\n", strLine.c_str());
    std::fflush(stdout);
}

}  // namespace platecheck
