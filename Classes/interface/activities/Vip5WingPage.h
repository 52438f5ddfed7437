#pragma once
// The VIP wing showcase (page-table slot 176, layout "vip5wingpage.xml"): the
// wing (model 17) turning alone or worn by the player's own character, its
// bonuses from row 2 of the wing table, how much the player has charged and
// how much is still missing, and a button to the mall. Dragging across the
// model view turns the model. Drawing does not allocate once warm.

#include <map>
#include <string>

#include "vxModel/vxModelInstance.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CVip5WingPage : public vx::ui::Dialog {
public:
    // The wing shown alone and worn.
    static constexpr uint32_t kWingModel = 17;
    static constexpr float kWornAngle = -90.0f;

    CVip5WingPage();
    ~CVip5WingPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // The flag is kept but changes nothing.
    void Open(bool bFlag);
    using vx::ui::Dialog::Open;

    // 1 with a main player and the tables the page reads; sets the occupation colour.
    int InitData();
    // Rebuilds the attribute texts from row 2 of the wing table.
    void ReadWingAttributes();
    // The charged and missing amounts (missing never below 0).
    int Charged() const;
    int Missing() const;

    bool m_bOpenFlag = false;
    bool m_bWorn = false;
    float m_fAngle = 0.0f;
    uint32_t m_dwOccColor = 0;
    // Text id to the wing table's cell text.
    std::map<int, std::string> m_mapAttributes;
    int m_nTouchID = -1;
    vx::ui::Manager::tagSequecenAnim m_anim;

private:
    void DrawBackdropEffect();
    void DrawModelView();
    void DrawTexts();
    void DrawAttributes();

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hBackground = 0;
    vx::ui::ParticleSystemQuad* m_pParticles[2] = {nullptr, nullptr};
    vx::model::tagAnimInfo m_animWing;
    vx::model::tagAnimInfo m_animBody;
    vx::model::tagAnimInfo m_animBack;
    char m_szText[512] = {};
    char m_szValue[64] = {};
};
