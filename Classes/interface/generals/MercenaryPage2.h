#pragma once
// Page of page-table slot 68 (layout "mercenarypage2.xml"): the hire list
// (ten to a swiped page), the five star players with their challenge
// cool-down, and the rules of the star challenge.

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

class COfflinePlayer;

namespace vx {
namespace ui {
class TypeFont;
class Control;
}  // namespace ui
}  // namespace vx

class CMercenaryPage2 : public vx::ui::Dialog {
public:
    static constexpr int kStars = 5;
    static constexpr int kPerPage = 10;
    static constexpr uint32_t kChallengeCoolDown = 1800;

    enum OPENPAGETYPE { OPENPAGETYPE_RULES = 0, OPENPAGETYPE_STAR = 1, OPENPAGETYPE_HIRE = 2 };

    // One entry of the hire list.
    struct tagMercenaryInfo {
        uint32_t roleId = 0;
        std::string name;
        int32_t level = -1;
        int32_t power = -1;
        int32_t goldPrice = 0;
        uint32_t moneyPrice = 0;
        std::string occName;
    };
    // One star player.
    struct tagMingXingMercenaryInfo {
        uint32_t roleId = 0;
        std::string name;
        int32_t level = -1;
        int32_t power = -1;
        int32_t goldValue = 0;
        int32_t moneyValue = 0;
        int32_t headImageSet = 0;
        int32_t headIcon = 0;
    };
    // A star row: its ten controls and the star shown in it.
    struct StarRow {
        vx::ui::Control* ctl[10] = {};
        tagMingXingMercenaryInfo star;
    };

    CMercenaryPage2();
    ~CMercenaryPage2() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;
    void Open(OPENPAGETYPE eType);
    using vx::ui::Dialog::Open;

    // ---- Reply entry points ----
    void ClearMercenary();
    void AddOneMercenary(unsigned roleId, const char* name, char occupation, unsigned occupationLevel, int power,
                         int level, char currency, int price);
    void FreshMercenaryList();
    // The cool-down ends 1,800 s after the time given.
    void SetLastFightTime(unsigned time) { lastFightTime = static_cast<int64_t>(time) + kChallengeCoolDown; }
    void ClearMingXingMercenary();
    void AddOneMingXingMercenary(unsigned roleId, const char* name, char occupation, unsigned occupationLevel,
                                 int power, int level, char currency, int price);
    void FreshMingXingMercenary();
    // Takes the star player being fought (the one held before is deleted);
    // null deletes the one held and ends the challenge.
    void SetTiaoZhanMingXingPlayer(COfflinePlayer* pPlayer);
    // Hands the held star player to whoever adds it to a scene; the challenge stays pending.
    COfflinePlayer* ReleaseChallengedPlayer() { return challengedPlayer.release(); }
    COfflinePlayer* GetChallengedPlayer() const { return challengedPlayer.get(); }

    void Reset();
    void ShowControlByPageType(int nType);
    void AutoMove();
    // Cost in gold of cancelling a cool-down of that many seconds: 5 for every started 300 s.
    static uint32_t CoolDownCost(int64_t nRemaining);
    // Seconds left of the cool-down at the server time (0 when passed).
    int64_t RemainingCoolDown() const;
    int LastPage() const;

    // ---- State ----
    int pageType = OPENPAGETYPE_RULES;
    int64_t lastFightTime = 0;
    uint32_t selectedRoleId = 0;
    bool challengePending = false;
    std::unique_ptr<COfflinePlayer> challengedPlayer;
    std::list<tagMercenaryInfo> m_list;
    tagMingXingMercenaryInfo m_star[kStars];
    StarRow m_row[kStars];
    int listPage = 0;
    int dragOffset = 0;
    float m_fSwipeStartX = 0.0f;
    uint32_t m_dwSwipeStart = 0;
    uint32_t m_dwSwipeEnd = 0;
    bool m_bFingerMoving = false;
    bool m_bSwiped = false;
    bool m_bCoolPressed = false;

private:
    void DrawStarRows();
    void DrawHireList();
    void DrawListPage(int nPage, float fShift, bool bFaded);
    const tagMercenaryInfo* EntryAt(size_t n) const;

    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wGroupBox[18] = {};
    uint16_t m_wStatic1[18] = {};
    uint16_t m_wStatic5[18] = {};
    uint16_t m_wStatic10[18] = {};
    uint16_t m_wStatic16[18] = {};
    char m_szLine[256] = {};
    std::string m_strTime = std::string(32, ' ');
};

// Buttons of the boxes this page opens.
void HireMySelectMercenary(void*);
void Mercenarypage2LookPlayerInfo(void*);
void MercenaryPageCancelCool(void*);
void Mercenary2BuyGold(void*);
void Mercenary2CancelBuyGold(void*);
