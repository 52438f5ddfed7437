#pragma once
// The fighting general's panel (page-table slot 198, layout "wujiangpage.xml"):
// its head, HP gauge and, while it is down, a greyed head with the seconds
// until it stands up. Fifteen seconds after the fall the panel asks for the
// revival, at most once a second while the general stays down. Hidden for a
// player in a team; neither drawn nor reviving during a talk. The scene object
// is looked up in the current scene by id every frame, never held. Main thread only.

#include <cstdint>
#include <map>

#include "vxUI/vxDialog.h"

class CPlayer;

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CWuJiangPage : public vx::ui::Dialog {
public:
    static constexpr uint32_t kBlinkMs = 2000;
    static constexpr uint32_t kReviveMs = 15000;
    static constexpr uint32_t kReviveRepeatMs = 1000;

    // One general of the main player.
    struct WuJiangInfo {
        int32_t id = 0;
        uint32_t nameid = 0;
        uint32_t headimaseid = 0;
        uint32_t headicon = 0;
        int32_t level = 0;
        int32_t power = 0;
        int32_t state = 0;
        uint8_t valid = 0;
    };

    bool Create(const char* pszFile) override;
    // Shows the panel beside the fight (never a popup): not in a team, with
    // the current fighting general's entry and its scene object.
    void Open() override;
    // Forgets the scene object and hides the panel.
    void Close() override;
    void Render() override;
    void HandleInput() override {}
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Entries for the main player's generals not yet known; 0 without a main player.
    int initAlreadyHaveWuJiangInfo();
    // The general table's head fields of the id, everything else 0.
    static WuJiangInfo initWuJiangInfo(int nGeneralID);
    // The stored entry, or an all-zero one.
    WuJiangInfo getWuJiangInfo(int nGeneralID) const;

    // The object id of the general shown; 0 when none.
    int GetShownGeneralID() const;
    // The shown general's scene object in the current scene; null when gone.
    CPlayer* SceneGeneral() const;
    // Seconds drawn on the greyed head at the time.
    int SecondsShown(uint32_t dwNow) const;

    std::map<int, WuJiangInfo> m_mapInfo;
    WuJiangInfo m_info;
    uint32_t m_dwObjectID = 0;
    uint32_t m_dwBlinkEnd = 0;
    uint32_t m_dwReviveTime = 0;
    uint32_t m_dwBlinkStart = 0;
    // When the last revival was asked; 0 none since the fall.
    uint32_t m_dwLastRevive = 0;

private:
    void DrawDown(const RECTF& rcHead, uint32_t dwNow);
    vx::ui::TypeFont* m_pFont = nullptr;
};
