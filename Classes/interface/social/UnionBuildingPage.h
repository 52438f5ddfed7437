#pragma once
// The union buildings, page-table slot 116 (layout "unionbuildingpage.xml"):
// the hall and the shop as two cards in a strip dragged sideways, each with
// its level and effects, the next level's effects and cost, an upgrade button
// for positions with the right once the union can pay, and a button into the
// building; below the strip the union's level, experience and funds against
// the next union level. Everything shown is derived from the stored levels
// and the my-union page's record every frame.

#include <cstdint>

#include "utility/OpTexture.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

enum EU_BUILDING_TYPE : int32_t {
    EU_BUILDING_HALL = 0,
    EU_BUILDING_SHOP = 1,
};

class CUnionBuildingPage : public vx::ui::Dialog {
public:
    static constexpr int kBuildings = 2;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // The hall's and the shop's levels, in that order.
    void SetBuildingLevel(const int* pLevels);
    // One building's level; types past the shop are ignored.
    void SetBuildLevel(EU_BUILDING_TYPE eType, int nLevel);
    // The building's level; 0 for an index past the shop.
    int GetBuildingLevel(int nIndex) const;
    // Nothing to do: every frame derives the cards from the levels and the union record.
    void RefreshPageState() {}
    // Whether the building's upgrade button is offered now.
    bool CanUpgrade(int nIndex) const;
    // The control's rectangle; empty when the page has no such control.
    RECTF GetControlRect(unsigned int nID);

    float GetOffset() const { return m_fOffset; }

private:
    void ChangeLeftRightXposLimit();
    void _renderLevelEffectState(int nIndex, float dx);
    void _renderBuildingUpgradeInfo(int nIndex, float dx);
    void _Render_HandleUpgradeUnionBuilding(int nIndex, float dx);
    void _renderEnterButton(int nIndex, float dx);
    void _renderUnionState();
    void _HandleClickBuildingButton(int nIndex);
    RECTF CardRect(unsigned int nID, float dx);
    bool TapIn(const RECTF& drawn);

    int m_nLevel[kBuildings] = {0, 0};
    OpTexture m_picture[kBuildings];
    float m_fOffset = 0.0f;
    float m_fCardWidth = 0.0f;
    float m_fStartX = 0.0f, m_fStartY = 0.0f;
    float m_fLastX = 0.0f, m_fLastY = 0.0f;
    float m_fTapX = 0.0f, m_fTapY = 0.0f;
    // The enter button the finger went down on (its click sound plays once).
    int m_nPressedEnter = -1;
    uint16_t m_wStaticNormal8[9] = {};
    uint16_t m_wStaticNormal5[9] = {};
    uint16_t m_wDialogNormal3[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
};
