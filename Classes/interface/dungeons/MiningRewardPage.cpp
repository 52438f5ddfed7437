#include "interface/dungeons/MiningRewardPage.h"

#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

bool CMiningRewardPage::Create(const char* pszFile)
{
    return vx::ui::Dialog::Create(pszFile);
}

void CMiningRewardPage::Open()
{
    PlayUiSoundEffect(1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    BeginPopup();
}

void CMiningRewardPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

void CMiningRewardPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1000));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 1001));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 1002));
    hud::Icon(0, 189, hud::Rect(this, 1003));
    if (vx::ui::Manager::GetInstance()->GetTypeFont(0)) {
        const RECTF rc = hud::Rect(this, 1307);
        const float fMid = (rc.left + rc.right) / 2.0f;
        const RECTF left{rc.left, fMid, rc.top, rc.top + 1.0f};
        const RECTF right{fMid, rc.right, rc.top, rc.top + 1.0f};
        vx::graphics::RenderSolidQuad(&left, 0xFF201913, 0xFF4E473D, 0xFF201913, 0xFF4E473D);
        vx::graphics::RenderSolidQuad(&right, 0xFF4E473D, 0xFF201913, 0xFF4E473D, 0xFF201913);
    }
    for (int k = static_cast<int>(m_listEntry.size()); k < kSlots; ++k) {
        hud::Icon(0, 83, hud::Rect(this, 1500u + static_cast<unsigned int>(k)));
    }
    DrawControl();
    DrawForeground();
}

void CMiningRewardPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(2000)) || loginui::Clicked(GetControl(1005))) {
        m_listEntry.clear();
        Close();
    }
}
