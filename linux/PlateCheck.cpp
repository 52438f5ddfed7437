/*
 * Checks whether the overlay boxes of characters are covered by on-screen controls or the stick's
 * ring, or whether the main player's box leaves the screen, and prints one line per check to
 * stdout. Watch::Frame drives it frame by frame: it runs the town check first, then counts towards
 * the fight's start check, while AtEnd adds a check at the end of a fight. Each check gathers
 * plates and controls as labelled boxes and hands them to the geometric Faults overload, whose
 * messages Print joins. The scene getters return null when there is nothing to check, and the
 * counters in Watch are reset on that basis.
 */
#include "PlateCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/GameManager.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/SimpleInfoPage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxDialog.h"

namespace platecheck {
namespace {

constexpr int kHudSlot = 14;
constexpr int kTownBarSlot = 20;
// The player stands this many frames on a new spot of the town before its
// plates are checked; a new spot is this far (world units) from the last.
constexpr int kTownRestFrames = 30;
constexpr float kTownSpot = 0.5f;
// The stick's ring as the frame draws it: 196 points across.
constexpr float kRingRadius = 98.0f;
// The HUD shows this many frames before the start is checked: the camera and
// the fighters have settled, the first monsters have come in.
constexpr int kStartFrames = 60;

// Both boxes need left <= right and low <= high. The comparisons are strict, so boxes that only
// share an edge do not overlap: one ending at 100 and one starting at 100 are clear of each other.
bool Overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.low < b.high && b.low < a.high;
}

// Clamping the centre to the box gives the box's nearest point, whose squared distance is compared
// with r squared. With the centre at 0,0 and r 98, a box starting at 60,60 overlaps (7200 < 9604),
// one starting at 70,70 does not (9800). The whole disc counts, not just its rim. std::clamp needs
// the box's edges in order.
bool OverlapsRing(const Box& b, float cx, float cy, float r)
{
    const float dx = cx - std::clamp(cx, b.left, b.right);
    const float dy = cy - std::clamp(cy, b.low, b.high);
    return dx * dx + dy * dy < r * r;
}

// Orders the edges whichever way round the rectangle stores them, as Overlap and OverlapsRing rely
// on: top 80 and bottom 20 become low 20 and high 80.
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

// Null stands for "no fight to check" throughout: the state must be one of these three, and the
// current scene must be flagged as a fight map and have finished loading.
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

// The ID keeps shapes of the same name apart in the output; a null or empty name gives "?#12" for
// ID 12.
std::string Label(CShape* pShape)
{
    const char* pszName = pShape->GetName();
    return (pszName && *pszName ? std::string(pszName) : std::string("?")) + "#" + std::to_string(pShape->GetID());
}

// The town with its HUD up and no page over it.
CScene* TownScene()
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pTable = pManager->GetInterface();
    CScene* pScene = pManager->GetCurrentScene();
    // The null tests must stay ahead of the calls on pScene and pTable in this condition.
    if (pManager->GetGameState() != E_MAINLOOP || !pTable || !pScene || pScene->isfightmap == 1 ||
        !pScene->GetIsSceneLoadFinish() || pTable->IsNotOnlyMainLoopPageOpen() || pManager->getTalkState() != 0) {
        return nullptr;
    }
    vx::ui::Dialog* pBar = pTable->GetPage(kTownBarSlot);
    return pBar && pBar->IsVisible() ? pScene : nullptr;
}

// The visible controls of a shown page, but those named.
void AddControls(int nSlot, const std::vector<unsigned int>& skip, std::vector<std::pair<std::string, Box>>& out)
{
    // The interface is used without a null test here; TownFaults reaches this only after TownScene
    // has found one.
    vx::ui::Dialog* pPage = GameManager::GetInstance()->GetInterface()->GetPage(nSlot);
    if (!pPage || !pPage->IsVisible()) {
        return;
    }
    for (vx::ui::Control* pControl : pPage->m_listControl) {
        // A null control is looked up as ID 0 only to avoid calling GetID on it; the next test
        // drops it either way.
        const bool bSkipped = std::find(skip.begin(), skip.end(), pControl ? pControl->GetID() : 0u) != skip.end();
        if (!pControl || !pControl->IsVisible() || bSkipped) {
            continue;
        }
        out.emplace_back(std::to_string(nSlot) + ":" + std::to_string(pControl->GetID()), Normal(pControl->m_rect));
    }
}

// What stays put on the town's screen: the info bar (but its walking mark and
// what it shows only on a tap or with an activity open), its hint icons, the
// activity bar's icons, the quest tracker, the chat strip, the clock strip
// and the team panel.
std::vector<std::pair<std::string, Box>> TownControls()
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pTable = pManager->GetInterface();
    std::vector<std::pair<std::string, Box>> out;
    CSimpleInfoPage* pInfo = pTable->GetSimpleInfoPage();
    std::vector<unsigned int> skip{1006u, 7000u, 10003u};
    if (!pManager->IsActivityEnabled(30060)) {
        skip.push_back(1008u);
    }
    if (!pInfo->m_bShowCaption) {
        skip.insert(skip.end(), {7001u, 7002u, 7003u});
    }
    AddControls(kTownBarSlot, skip, out);
    for (size_t i = 0; i < pInfo->m_vHintRect.size(); ++i) {
        out.emplace_back("20:hint" + std::to_string(i), Normal(pInfo->m_vHintRect[i]));
    }
    CLuaActivityPage* pActs = pTable->GetLuaActivityPage();
    if (pActs && pActs->IsVisible()) {
        // Adds an icon only if it is marked as shown, is not the hidden one and the page can
        // supply its rectangle; rc is read only after that call succeeds.
        auto add = [&](uint32_t id, const tagactivityinfo& icon) {
            RECTF rc{0, 0, 0, 0};
            if (icon.showOut && id != pActs->hiddenId && pActs->GetActivityControlRectf(id, rc)) {
                out.emplace_back("27:" + std::to_string(id), Normal(rc));
            }
        };
        for (const auto& icon : pActs->bar) {
            add(icon.first, icon.second);
        }
        for (const auto& group : pActs->groups) {
            for (const auto& icon : group.second.icons) {
                add(icon.first, icon.second);
            }
        }
    }
    for (int nSlot : {21, 22, 142}) {
        AddControls(nSlot, {}, out);
    }
    // The scene information page shows its clock strip in the town.
    vx::ui::Dialog* pInfoStrip = pTable->GetPage(74);
    // Only these four controls of the page count, so they are fetched by ID instead of through
    // AddControls.
    if (pInfoStrip && pInfoStrip->IsVisible()) {
        for (unsigned int nID : {1000u, 1001u, 1002u, 1003u}) {
            vx::ui::Window* pControl = pInfoStrip->GetControl(nID);
            if (pControl && pControl->IsVisible()) {
                out.emplace_back("74:" + std::to_string(nID), Normal(pControl->m_rect));
            }
        }
    }
    return out;
}

// The name plates of the main player (first) and of the players and
// monsters in view; *pMainShown tells whether the main player's is among them.
std::vector<std::pair<std::string, Box>> Plates(CScene* pScene, CPlayer* pMain, bool* pMainShown)
{
    std::vector<std::pair<std::string, Box>> plates;
    // One box is reused for every shape. Each entry stores its own copy, and the box is read only
    // when OverlayBox has returned true.
    Box box{};
    *pMainShown = pMain->OverlayBox(&box.left, &box.right, &box.low, &box.high);
    if (*pMainShown) {
        plates.emplace_back(Label(pMain), box);
    }
    for (CGameObject* pObject : pScene->GetChildList()) {
        CShape* pShape = dynamic_cast<CShape*>(pObject);
        // The main player is skipped here because it has already been added above, and would
        // otherwise be listed twice.
        if (!pShape || pShape == pMain || (pShape->GetType() != TYPE_PLAYER && pShape->GetType() != TYPE_MONSTER)) {
            continue;
        }
        if (pShape->OverlayBox(&box.left, &box.right, &box.low, &box.high)) {
            plates.emplace_back(Label(pShape), box);
        }
    }
    return plates;
}

// While a touch holds the stick the ring is taken at the stick's base, otherwise at its resting
// centre; a touch ID of -1 means no touch.
kmVec2 Ring()
{
    GameManager* pManager = GameManager::GetInstance();
    return pManager->m_nStickTouchID != -1 ? pManager->m_vStickBase : pManager->m_vStickCenter;
}

}  // namespace

// Works from its arguments alone. Only the first plate is tested against the screen, and only if
// bMain says it is the main player's; other plates may hang over the edge. One plate can yield
// several messages, one for each control it overlaps. A radius of zero or less turns the ring test
// off.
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

// Gives an empty list when the scene, HUD or main player is missing, just as when nothing is
// covered.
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
    bool bMain = false;
    const std::vector<std::pair<std::string, Box>> plates = Plates(pScene, pMain, &bMain);
    const kmVec2 ring = Ring();
    return Faults(plates, bMain, controls, static_cast<float>(vx::graphics::GetDesignWidth()),
                  static_cast<float>(vx::graphics::GetDesignHeight()), ring.x, ring.y, kRingRadius);
}

// Unlike in a fight, a main player without a plate is itself reported here.
std::vector<std::string> TownFaults()
{
    CScene* pScene = TownScene();
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    if (!pScene || !pMain) {
        return {};
    }
    bool bMain = false;
    const std::vector<std::pair<std::string, Box>> plates = Plates(pScene, pMain, &bMain);
    const kmVec2 ring = Ring();
    std::vector<std::string> out =
        Faults(plates, bMain, TownControls(), static_cast<float>(vx::graphics::GetDesignWidth()),
               static_cast<float>(vx::graphics::GetDesignHeight()), ring.x, ring.y, kRingRadius);
    if (!bMain) {
        out.push_back(Label(pMain) + " shows no plate");
    }
    return out;
}

void Watch::TownFrame()
{
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = TownScene();
    CPlayer* pMain = pManager->GetMainPlayer();
    // Leaving the town forgets the last spot. A page opened over the town only makes pScene null,
    // which restarts the rest count below but keeps the spot.
    if (pManager->GetGameState() != E_MAINLOOP || !pMain || !pManager->GetCurrentScene()) {
        m_bTownSpot = false;
        m_nTownScene = -1;
        m_nRestFrames = 0;
        return;
    }
    const int nScene = pManager->GetCurrentScene()->GetSceneID();
    if (nScene != m_nTownScene) {
        m_nTownScene = nScene;
        m_bTownSpot = false;
    }
    const float x = pMain->GetPosX();
    const float y = pMain->GetPosY();
    // Movement is measured against the previous frame, so the last position is updated on every
    // frame, resting or not.
    const bool bStill = pScene && pMain->IsArrive() && pManager->m_nStickTouchID == -1 &&
                        std::fabs(x - m_fLastX) < 0.001f && std::fabs(y - m_fLastY) < 0.001f;
    m_fLastX = x;
    m_fLastY = y;
    m_nRestFrames = bStill ? m_nRestFrames + 1 : 0;
    // Testing for equality makes the check fire once per rest: the count runs on past 30 and
    // returns to 0 only when the rest is broken.
    if (m_nRestFrames != kTownRestFrames) {
        return;
    }
    // Compared with the last checked spot only. After a check at 10.0,5.0, resting at 10.3,5.3
    // (0.42 away) is skipped, while 10.4,5.4 (0.57 away) is checked.
    if (m_bTownSpot && std::hypot(x - m_fSpotX, y - m_fSpotY) < kTownSpot) {
        return;
    }
    m_bTownSpot = true;
    m_fSpotX = x;
    m_fSpotY = y;
    // An x of -0.04 rounds to negative zero, and adding 0.0f turns that into plain zero.
    char szSpot[64];
    // Rounded to the printed tenth first, so that no "-0.0" is printed.
    std::snprintf(szSpot, sizeof(szSpot), "plates town %d %.1f,%.1f", nScene, std::round(x * 10.0f) / 10.0f + 0.0f,
                  std::round(y * 10.0f) / 10.0f + 0.0f);
    Print(szSpot, TownFaults());
}

void Watch::Frame()
{
    TownFrame();
    CScene* pScene = FightScene();
    // Clearing the state outside a fight lets a second visit to the same scene be checked again.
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
    // Frames without a visible HUD are not counted, but they do not reset the count either.
    if (m_bStartDone || !Hud()) {
        return;
    }
    if (++m_nShownFrames >= kStartFrames) {
        m_bStartDone = true;
        Report("start", "");
    }
}

// Must be called while the fight scene is still current, otherwise nothing is printed.
void Watch::AtEnd(const std::string& strWhat)
{
    if (FightScene()) {
        Report("end", strWhat);
    }
}

// An empty strWhat gives "plates 1203 start" for scene 1203; a given one must bring its own
// leading space, so " SCENE END" gives "plates SCENE END end".
void Watch::Report(const char* pszWhen, const std::string& strWhat)
{
    // The way-out step names the fight " SCENE END"; the start names the scene.
    Print("plates" + (strWhat.empty() ? " " + std::to_string(m_nScene) : strWhat) + " " + pszWhen, Faults());
}

// Takes the line by value to extend it, giving for example "plates 1203 start covered: [?#12 under
// 3000]". The flush gets each line out at once even when stdout is a buffered pipe or file.
void Watch::Print(std::string strLine, const std::vector<std::string>& faults)
{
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
