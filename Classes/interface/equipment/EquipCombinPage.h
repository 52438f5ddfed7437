#pragma once
// Page of page-table slot 32 (layout "equipcombinpage.xml"): the recipe of a
// blueprint goods (the goods it makes, the money and the materials with the
// amounts held) and the combine request "s_compundgoods".

#include <cstdint>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

class CEquipCombinPage : public vx::ui::Dialog {
public:
    static constexpr int kVisibleRows = 5;
    static constexpr float kRowStep = 95.0f;

    // One material of the recipe.
    struct _EQUIP_ {
        std::string name;
        int icon = 0;
        int imageSet = 0;
        int needed = 0;
        int held = 0;
        int quality = 0;
        int descID = 0;
        bool enough = false;
    };
    // The recipe on show.
    struct _EQUIP_COMBIN_ {
        std::string resultName;
        std::string goodsID;
        int icon = 0, imageSet = 0;
        int money = 0;
        int quality = -1;
        int attack = 0;
        std::vector<_EQUIP_> materials;
        int blueprint = 0;
        void clear() { *this = _EQUIP_COMBIN_{}; }
    };

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // Loads the recipe of a blueprint goods: 1 when one was loaded, else 0.
    int SetEquipCombin(const char* pszUUID);
    void Init();
    // Draws the material rows.
    void EquipCombinNewsOutput();

    _EQUIP_COMBIN_ m_recipe;
    bool m_bCanCombin = false;
    float m_fOffset = 0.0f;
    float m_fStep = 0.0f;
    int m_nFlingFrames = 0;
    float m_fFlingSpeed = 0.0f;
    float m_fLastX = 0.0f, m_fLastY = 0.0f;
    int m_nTouchID = -1;

private:
    char m_szText[256] = {};
    // Row geometry relative to control 3000: x range, first row y, row height.
    float m_fRowLeft = 0.0f, m_fRowRight = 0.0f, m_fFirstY = 0.0f, m_fRowHeight = 0.0f;
    uint16_t m_wGroup[9] = {}, m_wPanel[9] = {}, m_wFrame1[9] = {}, m_wRow[9] = {}, m_wTrack[9] = {};
};
