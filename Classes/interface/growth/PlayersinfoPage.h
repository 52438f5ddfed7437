#pragma once
// Page of page-table slot 65 (layout "playersinfopage.xml"): another player's
// model (turned by dragging), occupation, name, level, VIP level, fight power,
// worn items and attribute list, from a player-search reply. Sends nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "scene/Player.h"
#include "vxModel/vxModelInstance.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CPlayersinfoPage : public vx::ui::Dialog {
public:
    // One line of the attribute list.
    struct PLAYERATTRIBUTES {
        int32_t value = 0;
        uint32_t dwNameID = 0;
        uint32_t dwFormatID = 0;
        std::string strIdentific;
    };
    ~CPlayersinfoPage() override;

    bool Create(const char* pszFile) override;
    // Takes the player (the one shown before is deleted) and opens the page.
    // While the page is visible the reply is not shown and is deleted here.
    void SetPlayerinfo(CPlayer* pPlayer);
    CPlayer* GetPlayer() const { return m_pPlayer.get(); }
    // Nothing without a shown player or its occupation's creation entry.
    void Open() override;
    // Hides the page and brings back the page it was opened over.
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    void ReadRoleAttribute();
    void DisPlaymember();
    void PlayerInformationDraw();
    // The VIP icon's image set and icon for a VIP level.
    static void VipIcon(uint32_t dwVip, unsigned int* pSet, unsigned int* pIcon);

    // Read by the tests.
    const std::map<uint32_t, PLAYERATTRIBUTES>& GetAttributes() const { return m_mapAttributes; }
    float GetModelAngle() const { return m_fModelAngle; }
    float GetOffset() const { return m_fOffset; }
    int GetLastDelta() const { return m_nLastDelta; }
    int GetMomentumFrames() const { return m_nMomentum; }
    unsigned int GetVisibleRows() const { return m_nVisible; }

private:
    std::unique_ptr<CPlayer> m_pPlayer;
    std::map<uint32_t, PLAYERATTRIBUTES> m_mapAttributes;
    float m_fModelAngle = -90.0f;
    int m_nModelTouch = -1;
    float m_fModelLastX = 0.0f;
    float m_fRowHeight = 0.0f;
    float m_fClipHeight = 0.0f;
    unsigned int m_nVisible = 0;
    bool m_bDrag = false;
    float m_fStartY = 0.0f, m_fLastY = 0.0f;
    int m_nLastDelta = 0;
    float m_fOffset = 0.0f;
    float m_fVelocity = 0.0f;
    int m_nMomentum = 0;
    char m_szText[256] = {};
    unsigned short m_wStatic1[9] = {}, m_wGroupBox[9] = {};
    vx::model::tagAnimInfo m_modelAnim;
    vx::ui::TypeFont* m_pFont = nullptr;
};
