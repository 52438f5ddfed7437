#pragma once
// The supplies escort (page-table slot 119, layout "suppliestoescortpage.xml"):
// up to four offered vehicles of one to five stars, a gold refresh of the
// offer, buying one more run when none is left, and the start with or without
// paying to avoid being plundered. Open only asks the server for the offer;
// the page shows itself when the answer arrives (SetprotecTimes with open
// true). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CSuppliesToEscortPage : public vx::ui::Dialog {
public:
    // One offered vehicle: star 1-5 (its "dartvehicle" row) and mark 1 = cannot start.
    struct _MATERIAL_DETAILED_ {
        int32_t star = 0;
        int32_t mark = 0;
    };

    ~CSuppliesToEscortPage() override;
    bool Create(const char* pszFile) override;
    // Click sound 1; sends the offer request when the "dartvehicle" and "goods" tables exist.
    void Open() override;
    // Empties the vehicles, deletes the pictures and backgrounds, clears the reopen flag, hides.
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- the server's answers ----
    // Empties the vehicle list (pictures stay until replaced).
    void Reset();
    // Appends a vehicle; one of the first four gets its picture (cell "path").
    void SetStar(int nStar, int nMark);
    // Runs left (negative ignored) and whether buying one is offered; with
    // bOpen and the page hidden, initialises and shows it.
    void SetprotecTimes(int nRuns, bool bOpen);

    // 0 without the "vipfunction" table or a main player, else 1.
    int Initialize();
    // The reopen flag: set from Initialize (and a start) until Close.
    bool IsEnterScene() const { return m_bEnterScene; }
    // The role's level band (10, 20, ..., 50, else the level); also stored.
    int GetLevrate();
    // Sends the start command for the selected vehicle and closes the page.
    void StartYunDart(unsigned int nAvoidWar);
    // The scrolling text of control 3022.
    void PlayTranscriptNotice();
    // min(base + add × "FM_VEHICLE_REFRESH_TIME", max) of the band.
    int RefreshPrice() const;
    // The day's run purchases have reached the VIP level's limit.
    bool BuyLimitReached() const;

    // Asks whether to pay for avoiding war (three buttons, no parent).
    void AskAvoidWar();
    // Asks to buy gold (180371) with this page as parent.
    void AskGold();

    // ---- state (read by the tests) ----
    std::vector<_MATERIAL_DETAILED_> m_vVehicles;
    unsigned int m_hPicture[4] = {0, 0, 0, 0};
    int m_nSelected = 0;
    int m_nRunsLeft = 0;
    bool m_bBuyOffered = false;
    int m_nBuyPressed = -1;
    int m_nTouchID = -1;
    bool m_bEnterScene = false;
    int m_nLevelBand = 0;
    int m_nRefreshBase = 0;
    int m_nRefreshAdd = 0;
    int m_nRefreshMax = 0;
    std::string m_strRewardKey;
    float m_fMarquee = 0.0f;
    uint32_t m_dwMarqueeStart = 0;
    // Names of the mobile-network question's third line, refilled on each press.
    std::vector<int> m_vHelpNames;

private:
    void SelectVehicle(int nIndex);
    void ShowDescription();
    void DrawTitle();
    void DrawSelected();
    void DrawVehicles();
    void DrawRefreshCaption();
    void AskStart();
    void FreeTextures();

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::ColorAnim m_colorAnim;
    unsigned int m_hBack[2] = {0, 0};
    uint16_t m_wFrame13[9] = {};
    uint16_t m_wSelect3[9] = {};
    uint16_t m_wStatic7[9] = {};
    uint16_t m_wStatic8[9] = {};
    char m_szText[256] = {};
};

// Message-box callbacks of the page (the pointer is the box's parameter area;
// only TiLi_BuZu_GouMai2 reads it).
void SuppliesToBuyGold(void* p);
void SuppliesToCancelBuyGold(void* p);
void CancelEscort(void* p);
void CloseYunBiaoPage(void* p);
void OnCancel(void* p);
void DetermineEscort(void* p);
void OpenYunBiaoPage(void* p);
void OnYseAvoidWar(void* p);
void OnNoAvoidWar(void* p);
void EsscortShowVipPage(void* p);
void EsscortCancelShowVipPage(void* p);
void TiLi_BuZu_GouMai2(void* p);
// Asks to buy vitality when "VIT_POINT" is below the escort's cost; the start goes on either way.
void CheckCanEnter();
