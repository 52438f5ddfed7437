#pragma once
// Page of page-table slot 64 (layout "mercenarylistpage.xml"): up to five
// offline players offered for hire in the current scene, their models
// sliding in from the left. The page owns the players it lists; the scene
// sleeps and the main player stands while it is open.

#include <cstdint>
#include <string>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

class COfflinePlayer;
class CPlayer;

namespace vx {
namespace ui {
class TypeFont;
class Control;
}  // namespace ui
}  // namespace vx

class CMercenaryListPage : public vx::ui::Dialog {
public:
    static constexpr int kMaxMercenary = 5;
    static constexpr float kStartRotation = 4.712389f;

    // One offered player; an empty entry has no player.
    struct tagMercenary {
        int32_t goldPrice = 0;
        int32_t moneyPrice = 0;
        COfflinePlayer* player = nullptr;
    };
    // One shown entry.
    struct tagMercenaryOfflinePlayer {
        vx::ui::Control* nameArea = nullptr;
        vx::ui::Control* model = nullptr;
        vx::ui::Control* hire = nullptr;
        vx::ui::Control* power = nullptr;
        vx::ui::Control* price = nullptr;
        float slideDistance = 0.0f;
        float slideSpeed = 0.0f;
        uint32_t slideStart = 0;
        uint8_t sliding = 0;
        const char* action = "r001";
        uint8_t turning = 0;
        float rotation = kStartRotation;
        uint32_t turnStart = 0;
        uint32_t goldPrice = 0;
        uint32_t moneyPrice = 0;
        COfflinePlayer* player = nullptr;
    };

    ~CMercenaryListPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // Needs a current scene and a main player; without them nothing happens.
    void TrueOpen();
    void TrueClose();
    // Deletes the listed players and empties the entries.
    void ClearMercenaryList();
    // Takes the player into the first free entry; with all five used it is deleted.
    void AddOneMercenary(int goldPrice, int moneyPrice, COfflinePlayer* player);
    void ShowList();
    void FreshPlayerDate();

    // Draws the offline player (else the player) into the rectangle.
    static void DisPlayRole(const RECTF* rect, COfflinePlayer* offline, const std::string& action, float rotation,
                            CPlayer* player);
    // The model drawing shared with the hire-out page: clip id and near plane given.
    static void DrawRole(const RECTF& rect, int nClip, float fNear, CPlayer* pPlayer, const char* pszAction,
                         float fRotation);

    // Listed entries (used first to last) and their shown records.
    tagMercenary m_entry[kMaxMercenary];
    tagMercenaryOfflinePlayer m_record[kMaxMercenary];
    bool listReceived = false;
    int pressedEntry = -1;
    bool m_bReleased = true;
    unsigned int m_hBadge = 0;
    unsigned int m_hButton = 0;

private:
    void FreeTextures();
    int ShownCount() const;

    vx::ui::TypeFont* m_pFont = nullptr;
    char m_szLine[64] = {};
};

// Buttons of the buy-gold box opened for this page.
void MerListBuyGold(void*);
void MerListCancelBuyGold(void*);
