// Items on the ground: making a drop, its flight to the main player, the
// pick-up when the player stands on it and the name drawn over it.

#include <cmath>

#include "game/GameManager.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

// Milliseconds since the add time. SetPropery and a refused pick-up both restart that clock, so
// this is the pause before the first try and between tries.
constexpr uint32_t kPickUpWait = 1000;
constexpr float kPickUpRange = 1.5f;
// Units per second, as AI multiplies both speeds by the frame time in seconds.
constexpr float kFlySpeedX = 8.0f;
constexpr float kFlySpeedYMax = 2.0f;
const char* const kDropSound = "sounds/ui/u7.wav";

}  // namespace

CGoods* CGoods::CreateGoods(const char* pszName)
{
    const zConfigTable* pGoods = GetGoodsTable();
    // Only an item whose "modelid" cell is empty passes; the null checks must come first because
    // the cell look-up uses both pointers.
    if (!pszName || !pGoods || *pGoods->cell(pszName, "modelid") != '\0') {
        return nullptr;
    }
    CGameObject* pParked = CGameObject::FindFromGarbage(TYPE_GOODS);
    // A parked object is taken over before a new one is allocated. Its constructor does not run
    // again, so g_GoodsIncreaseNum grows only on the new path.
    CGoods* pDrop = pParked ? static_cast<CGoods*>(pParked) : new CGoods();
    pDrop->m_strUUID = pszName;
    pDrop->m_strOrigName = pszName;
    pDrop->setEGP(EGP_MODELID, static_cast<uint32_t>(pGoods->cellToInt32(pszName, "modelid")));
    pDrop->setEGP(EGP_DROPBOXID, static_cast<uint32_t>(pGoods->cellToInt32(pszName, "dropbox")));
    pDrop->m_bFly = false;
    if (pDrop->m_strOrigName == "money") {
        pDrop->ShowShadow(false);
    }
    return pDrop;
}

void CGoods::SetPropery(float x, float y, const char* pszName, int nAmount)
{
    // Must precede the assignments below, because it also clears the original name and the count.
    // Properties stored earlier, including those from CreateGoods, are gone afterwards.
    ResetProperty();
    SetPosXYZ(x, y, 0.0f);
    m_strOrigName = pszName ? pszName : "";
    setEGP(EGP_CURRENTACCOUNT, static_cast<uint32_t>(nAmount));
    const zConfigTable* pGoods = GetGoodsTable();
    const char* pszKey = m_strOrigName.c_str();
    // Without the goods table the drop still works: it shows its row key as name and gets model 0,
    // group level 0 and quality 0.
    SetName(pGoods ? vx::language::GetStringByID(pGoods->cellToInt32(pszKey, "nameid")) : pszKey);
    SetID(AutoGetObjectID());
    SetModelID(pGoods ? pGoods->cellToUInt32(pszKey, "dropbox") : 0);
    ShowGroup(0, pGoods ? pGoods->cellToInt32(pszKey, "dropgrouplevel") : 0);
    ShowHpBar(false);
    EnableCanBeAttack(false);
    // Starts the wait that TryPickUp checks, so the drop lies on the ground for a second before it
    // can be taken.
    UpdateAddTime();
    PlayActionImmediately("b000", 1, true);
    PlayAction("s000", -1);
    // Display2DContent takes the colour of the name from this value.
    setEGP(EGP_PINZHI, pGoods ? pGoods->cellToUInt32(pszKey, "pinzhi") : 0);
    m_bPicked = false;
    m_bFly = false;
    PlaySoundEffect(kDropSound);
}

void CGoods::AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    CShape::AI(pCamera, pFrustum);
    CPlayer* pMain = GetMainPlayer();
    // Flight ends through m_bPicked, which TryPickUp sets; there is no arrival test here.
    if (!m_bFly || m_bPicked || !pMain) {
        return;
    }
    const float x = GetPosX();
    const float y = GetPosY();
    const float dx = pMain->GetPosX() - x;
    // Aims one unit above the player's own position.
    const float dy = pMain->GetPosY() + 1.0f - y;
    const float dt = static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f;
    // A drop straight above or below the player rises or falls at the y cap
    // (the slope would divide by dx = 0).
    const float fSlope = dx != 0.0f ? std::fabs(dy / dx) * kFlySpeedX : kFlySpeedYMax;
    // The vertical speed follows the slope so that both axes arrive together, up to the cap. With
    // dx = 4 and dy = 0.5 it is 0.125 * 8 = 1 per second and both take half a second; with dx = 2
    // and dy = 3 the 12 is cut to 2.
    const float fSpeedY = fSlope < kFlySpeedYMax ? fSlope : kFlySpeedYMax;
    SetPosXY(x + (dx > 0.0f ? 1.0f : -1.0f) * kFlySpeedX * dt, y + (dy > 0.0f ? 1.0f : -1.0f) * dt * fSpeedY);
}

void CGoods::Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    // Picking up and removal are both driven from this method, so a drop that fails the visibility
    // check does neither in that frame.
    if (!CheckVisible()) {
        return;
    }
    SetDir(0.0f);
    CShape::Display(pCamera, pFrustum);
    const uint32_t dwNow = vx::time::GetCurTime();
    if (!m_bPicked) {
        TryPickUp();
    } else if (static_cast<int64_t>(dwNow - GetAddTime()) > m_nDeleteDelay) {
        // TryPickUp restarted the add time and stored the length of "d000" as the delay, so the
        // object goes once that action has had time to play.
        Delete();
    }
}

void CGoods::TryPickUp()
{
    CPlayer* pMain = GetMainPlayer();
    if (!pMain || vx::time::GetCurTime() - GetAddTime() <= kPickUpWait) {
        return;
    }
    kmVec2 a{GetPosX(), GetPosY()};
    kmVec2 b{pMain->GetPosX(), pMain->GetPosY()};
    // Measured in x and y only, and the limit itself is outside. A player 1 unit away on both axes
    // is at about 1.41 and picks up.
    if (vx::math::MathP2PDistance(&a, &b) >= kPickUpRange) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pInterface = pManager->GetInterface();
    // The player's "p_pickupnumber" variable caps how many pick-ups may be held; a drop beyond the
    // cap stays on the ground.
    if (pMain->GetPickUPGoodsNumber() < pMain->GetVarInt("p_pickupnumber")) {
        PlayActionImmediately("d000", 1, true);
        m_nDeleteDelay = GetAnimTimeLength("d000");
        pMain->AddEffect(2019, 1000, attach_point_down);
        // A display-only drop plays the same action, effect and sound, but sends no request and
        // leaves the prompt page's gold number alone.
        if (m_bSendPickUp) {
            pMain->ReQuest2PickUpGoods(this);
            if (pInterface && pInterface->GetPromptPage()) {
                pInterface->GetPromptPage()->Setgoldnum(static_cast<int>(getEGP(EGP_CURRENTACCOUNT)));
            }
        }
        PlaySoundEffect(kDropSound);
        TNotifyGold(GetPosX(), GetPosY());
        // From here the add time counts towards deletion. The flag set next stops both the flight
        // and further pick-up attempts, so the request goes out once.
        UpdateAddTime();
        m_bPicked = true;
        return;
    }
    // The pick-up list is full: bounce and try again a second later.
    PlayActionImmediately("b000", 1, true);
    PlayAction("s000", -1);
    // Restarting the wait also limits the notice and sound below to about one per second while the
    // player stands on the drop.
    UpdateAddTime();
    TNotify(80029, "#00ccff", nullptr, nullptr);
    PlaySoundEffect(kDropSound);
}

void CGoods::Display2DContent()
{
    if (!CheckVisible() || !m_bShow2DContent) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    kmVec2 anchor{0.0f, 0.0f};
    // The anchor lies 0.2 above the height of m_rcBig, projected to the screen, so the name stays
    // over the drop as the view moves.
    pManager->Coordinate3DTo2D(kmVec3{GetPosX(), GetPosY() + (m_rcBig.bottom - m_rcBig.top) + 0.2f, GetPosZ()},
                               anchor);
    char szText[192];
    uint32_t dwColor = 0xFFFFFFFFu;
    const uint32_t dwType = GetGoodsType();
    const uint32_t dwPrefix = getEGP(EGP_QUALITY);
    if (m_strOrigName == "money") {
        vx::format::Format(szText, sizeof(szText), "%s", GetName());
        dwColor = 0xFFE69D00u;
    } else {
        // Only types 2 and 3 carry a prefix, and the range check keeps the text id within 30204 to
        // 30208. A value of 2 gives 30205.
        if ((dwType == 2 || dwType == 3) && dwPrefix >= 1 && dwPrefix <= 5) {
            vx::format::Format(szText, sizeof(szText), "%s%s",
                               vx::language::GetStringByID(static_cast<int>(30203 + dwPrefix)), GetName());
        } else {
            vx::format::Format(szText, sizeof(szText), "%s", GetName());
        }
        dwColor = GetGoodsQualityColor(false);
    }
    // Five extra units on each axis leave a margin around the text when it is tested against the
    // buttons.
    const float w = pFont->GetWidthFromString(szText) + 5.0f;
    const float h = static_cast<float>(pFont->GetFontSize()) + 5.0f;
    // The HUD's pages are drawn over the scene: a name that would lie under a
    // fight button stands clear of the buttons instead.
    RECTF rcName{anchor.x - w / 2.0f, anchor.x + w / 2.0f, anchor.y - h, anchor.y};
    CInterface* pPages = pManager->GetInterface();
    CMainScenePage* pHud = pPages ? pPages->GetMainScenePage() : nullptr;
    if (pHud && pHud->IsVisible()) {
        RECTF avoid[48];
        // At most 48 control rectangles are collected, the size of the array, and n says how many
        // of them are valid.
        const int n = hud::VisibleControlRects(*pHud, avoid, 48);
        // The design-size rectangle is passed as the area in which the name has to find its place.
        rcName = hud::StandClear(rcName, avoid, n, RECTF{0.0f, static_cast<float>(vx::graphics::GetDesignWidth()), 0.0f,
                                                            static_cast<float>(vx::graphics::GetDesignHeight())});
    }
    pManager->Begin2DRender();
    pFont->BeginRenderText();
    // Draws from the rectangle and not from the anchor, so a name moved away from the buttons is
    // drawn where it was moved to.
    pFont->RenderText(rcName.left, rcName.bottom, szText, dwColor, 0xFF000000u, 1.0f, 1.0f);
    pFont->EndRenderText();
    pManager->End2DRender();
}
