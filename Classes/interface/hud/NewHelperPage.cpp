/*
 * Lets the player pick one of three heroes. Open loads the pictures and starts the popup; a touch
 * that begins on a portrait stores its number in m_nPressed, and a touch that ends on the same
 * portrait writes that number into the fight bar's m_nGuideGeneral and closes the page. Render and
 * PortraitAt read the same control rectangles, so the drawn picture and its touch area stay
 * together as long as both keep the ids from 1000 upward.
 */
#include "interface/hud/NewHelperPage.h"

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/NameBarPage.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"

namespace {

const char* const kTextures[4] = {"interfacetexture/xuanze_1.png", "interfacetexture/xuanze_2.png",
                                  "interfacetexture/xuanze_3.png", "interfacetexture/zi.png"};

}  // namespace

CNewHelperPage::~CNewHelperPage()
{
    FreeTextures();
}

void CNewHelperPage::FreeTextures()
{
    for (unsigned int& hTexture : m_hTexture) {
        vx::graphics::DeleteTexture(hTexture);
    }
}

void CNewHelperPage::Open()
{
    // Open may follow an Open without a Close between them; the old handles are released before
    // the loop overwrites them, or the textures would leak.
    FreeTextures();
    for (int i = 0; i < 4; ++i) {
        m_hTexture[i] = vx::graphics::CreateTexture(kTextures[i]);
    }
    m_nPressed = -1;
    ShowWindow(true);
    BeginPopup();
}

void CNewHelperPage::Close()
{
    EndPopup();
    ShowWindow(false);
    FreeTextures();
}

int CNewHelperPage::PortraitAt(float x, float y)
{
    // Controls 1000 to 1002 answer 1 to 3, so a point in 1001 gives 2. Control 1003, the fourth
    // picture, is not tested and can't be chosen.
    for (int i = 0; i < 3; ++i) {
        if (hud::Inside(hud::Rect(this, 1000u + static_cast<unsigned int>(i)), x, y)) {
            return i + 1;
        }
    }
    return -1;
}

void CNewHelperPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    if (m_bDimScreen) {
        vx::graphics::RenderSolidQuad(0, 0, vx::graphics::GetDesignWidth(), vx::graphics::GetDesignHeight(),
                                      0x8F000000u);
    }
    DrawControl();
    for (int i = 0; i < 4; ++i) {
        RECTF rc = hud::Rect(this, 1000u + static_cast<unsigned int>(i));
        if (i + 1 == m_nPressed) {
            rc = hud::Grow(rc, 10.0f);
        }
        if (m_hTexture[i]) {
            vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFFu, m_hTexture[i],
                                        false);
        }
    }
    DrawForeground();
}

bool CNewHelperPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (pTouch && IsVisible()) {
        const cc::CCPoint pt = pTouch->getLocation();
        const int nPortrait = PortraitAt(pt.x, pt.y);
        if (nPortrait > 0) {
            m_nPressed = nPortrait;
        }
    }
    return bResult;
}

bool CNewHelperPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible() || m_nPressed < 1) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The release has to hit the portrait where the touch began; sliding off it chooses nothing.
    if (PortraitAt(pt.x, pt.y) != m_nPressed) {
        return bResult;
    }
    CInterface* pInterface = gm::GetInterface();
    if (CNameBarPage* pBar = pInterface ? pInterface->GetNameBarPage() : nullptr) {
        pBar->m_nGuideGeneral = m_nPressed;
    }
    m_nPressed = -1;
    Close();
    return true;
}
