#pragma once
// Page of page-table slot 57 (layout "washrefinepage.xml"): re-rolls the
// extra-property lines 1-4 of one owned item, keeping the locked lines; the
// server washes and answers with the equipment refresh (1/74).

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CGoods;
namespace vx::ui {
class ParticleSystemQuad;
}

class CWashRefinePage : public vx::ui::Dialog {
public:
    static constexpr int kLines = 4;
    static constexpr uint32_t kSuccessAnim = 17;
    static constexpr uint32_t kLockedColour = 0xFF635A52u;
    // Longest uuid the request's 64-byte field holds with its terminator.
    static constexpr size_t kMaxUUID = 63;

    ~CWashRefinePage() override;
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;

    // Shows the page for the main player's goods of that id: 1 when shown, 0
    // for no player, an empty, overlong or unknown id, or no type-1 cost row.
    int Open(const char* pszUUID);
    using vx::ui::Dialog::Open;
    int DataRead(const char* pszUUID);
    int WashNewsDataReadL();
    // The server washed the item: the lines are read again (shown or not).
    int WashNewsDataReadR();
    // 1 when an existing line is unlocked; else the notice box and 0.
    int Replace();
    // Sends the wash request (type 1-3, paid with the material or gold).
    void RightDataRefresh(int nType, int nWithMaterial);
    // Wash cost of a type in material (bMaterial) or gold under the current
    // locks; -1 when the type's cost or refresh row is missing.
    int Cost(int nType, bool bMaterial) const;
    int LockedCount() const;

    // The language id of an extra-property kind: 260-274 give 10417-10431, any other 10227.
    static int TypeObtain(int nKind);
    // One extra-property line: the text of the id used as a format with the
    // value and a suffix, 10448 for a rank-4 line at its scaled top value.
    static std::string SetTextPublic(const CGoods* pGoods, int nTextID, float fValue, int nRankProperty);
    // The colour of the item's rank property (black when absent or above 4).
    static void FreshColorAndAddvalue(uint32_t& dwColour, float& fValue, const CGoods* pGoods, int nRankProperty);
    // The same without the colour: the value stays.
    static void FreshColorAndAddvalue(float& fValue, const CGoods* pGoods, int nRankProperty);
    static uint32_t RankColour(const CGoods* pGoods, int nRankProperty);

    std::string m_strGoodsID;
    uint32_t m_dwMaterials = 0;
    int m_nImageSet = 0, m_nIcon = 0, m_nQualityDraw = 0;
    int m_nLevel = 0;
    int m_nQuality = 0;
    bool m_bLocked[kLines] = {};
    vx::ui::Manager::tagSequecenAnim m_anim;
    bool m_bParticlePlaying = false;

private:
    void SetLine(const CGoods* g, int i);
    vx::ui::ParticleSystemQuad* m_pParticle = nullptr;
    uint16_t m_wLine[9] = {}, m_wFrame1[9] = {}, m_wFrame6[9] = {}, m_wFrame8[9] = {}, m_wGroup[9] = {},
             m_wPlate[9] = {};
    char m_szText[256] = {};
    // Drawn price texts, rebuilt only when the cost changes.
    std::string m_strPrice[4];
    int m_nPriceShown[4] = {-2, -2, -2, -2};
    std::string m_strMoney, m_strGold, m_strMaterial;
};

// Message-box answers of the page (one untyped pointer each, ignored).
void WashRefine(void* pParam);
void WashBuyGold(void* pParam);
void WashCancelBuyGold(void* pParam);
void WashShowVipPage(void* pParam);
void WashCancelShowVipPage(void* pParam);
