#pragma once
// The elves main page, page-table slot 148 (layout "elvesmianpage.xml"): the
// only holder of the role's elves (a map of records keyed by elf id, each
// owning its model), the paged list of three elves, the three deployed slots,
// the total power, the currencies, the normal and special extraction with
// their dated prices, the cruises and the daily-reset countdown; a toggle
// shows the attribute-bonus table. Other elf pages copy records and keep ids,
// never a model pointer. Once warm a frame allocates nothing: texts go through
// fixed buffers and the price row is looked up once a minute.

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "interface/growth/SpiritLuckyDrawIcon.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CEffect;
class zConfigTable;
namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

// Answers of the elves pages' buy-gold box: yes opens the mall over the main
// page; both bring the visible main page (else the elf attribute page) back.
void BuyGold(void*);
void BCancelBuy(void*);

class CElvesMianPage : public vx::ui::Dialog {
public:
    CElvesMianPage();
    // Frees the entries' and slots' models, the default model and the textures.
    ~CElvesMianPage() override;

    bool Create(const char* pszFile) override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // One elf of the role as the pages show it: the server's record joined
    // with its rows of the elf tables. Copied by value between pages.
    struct ELVESDATA {
        uint32_t dwID = 0;
        int nModelID = 0;
        int nGroupLevel = 0;
        // Quality (server "character"); listed elves have 1-4.
        int nGrade = 0;
        uint32_t dwStar = 0;
        int nMaxStar = 0;
        int nNameID = 0;
        // Server "type", sent back with the cruise request.
        uint32_t dwSerial = 0;
        int nDescribeID = 0;
        int nAcquireID = 0;
        // Deployed (server state 1).
        bool bFlag = false;
        int nCruiseID = 0;
        // Game-clock milliseconds; 0 = no cruise running.
        uint32_t dwCruiseEnd = 0;
        uint32_t dwLevel = 0;
        int nMaxLevel = 0;
        // Level experience, total level experience, star experience, total star experience.
        uint32_t dwValue12 = 0;
        uint32_t dwValue16 = 0;
        uint32_t dwValue24 = 0;
        uint32_t dwValue28 = 0;
        // The cruise reward and its goods.
        std::string strCruiseReward;
        int nRewardNameID = 0;
        int nRewardQuality = 0;
        int nRewardIconID = 0;
        int nRewardImageSetID = 0;
        bool bRewardEquip = false;
        int nHP = 0;
        int nMP = 0;
        int nAttack = 0;
        int nHPRecover = 0;
        int nMPRecover = 0;
        int nDefense = 0;
        int nCrit = 0;
        int nDuck = 0;
        int nKangBaoJi = 0;
        int nHit = 0;
        float fBaoJiAdd = 0.0f;
        float fBaoJiDef = 0.0f;
        // Owned by the page's map entry; a copy on another page must not keep it.
        CEffect* pModel = nullptr;
    };

    // The twelve attribute totals of the bonus table.
    struct SPIRITATTRIBUTE {
        uint32_t HP = 0;
        uint32_t MP = 0;
        uint32_t attack = 0;
        uint32_t defense = 0;
        uint32_t HP_recover = 0;
        uint32_t MP_recover = 0;
        uint32_t crit = 0;
        uint32_t duck = 0;
        uint32_t kangbaoji = 0;
        uint32_t hit = 0;
        float baojiadd = 0.0f;
        float baojidef = 0.0f;
    };

    // One deployed slot: the elf's name, quality and its own model.
    struct DEPLOYED {
        int nNameID = 0;
        int nGrade = 0;
        CEffect* pModel = nullptr;
    };

    // ---- Opening and the elves data ----
    // Nothing while visible; else sound 1 and Initialize.
    void Open(int nPage);
    using vx::ui::Dialog::Open;
    // Resets the page, empties the map and asks for the elves (259); the page
    // shows itself when they come. 0 (nothing sent) when a table is missing.
    int Initialize(int nPage);
    // Stores the record: a known entry takes every field but keeps its model
    // (the record's other model is freed); a new entry owns the record's model.
    void SetElvesData(uint32_t dwID, const ELVESDATA& data);
    const ELVESDATA* GetElvesData(uint32_t dwID) const
    {
        const auto it = m_mapElves.find(dwID);
        return it == m_mapElves.end() ? nullptr : &it->second;
    }
    const std::map<uint32_t, ELVESDATA>& GetElvesMap() const { return m_mapElves; }
    // Rebuilds the display list: deployed first, then quality descending, then id.
    void SpiritSort();
    // The elves listed, in display order (ids of map entries).
    const std::vector<uint32_t>& GetSortedList() const { return m_vecSorted; }
    // The list entry at index i, null past the end or for an id gone from the map.
    const ELVESDATA* ListEntry(size_t i) const;
    void SetCuriseTime(uint32_t dwID, uint32_t dwEnd);
    bool IsClickPage() const { return m_bClickPage; }
    // Data came: no longer waiting; the deployed slots are rebuilt.
    void ResetClickPageData();
    // Fills the deployed slots from the map (at most the unlocked count).
    void SteToPlaySpiritMold();
    void ResetCruisePerformanceData();
    // spriteup_new cells of the quality's row: the column named by text 10947
    // with level + 1 (next), with level (current); 10946 with level (need).
    static uint32_t GetElvesNextEXP(uint32_t dwLevel, uint32_t dwQuality);
    static uint32_t GetElvesCurEXP(uint32_t dwLevel, uint32_t dwQuality);
    static uint32_t GetElvesUpNeedEXP(uint32_t dwLevel, uint32_t dwQuality);
    // true: the attribute table's controls, false: the list cells.
    void ShowControl(bool bShow);
    // The three totals: grand, deployed, half of the resting.
    void ComputeAttributeTotals();
    // A model of the elf's pet-book row (type 4, endless); with bAttached its
    // effect child; the scale read as an integer or as a float. Null without the table.
    static CEffect* MakeElfModel(uint32_t dwID, bool bAttached, bool bFloatScale);

    // ---- Extraction and cruise ----
    // 0 without the price table (outputs untouched); else kind and price from
    // the applying row (kind 2, price 0 when none) and 1.
    int GetElvesExtractingInformation(int& nKind, int& nPrice);
    int GetElvesSpecialExtractingInformation(int& nKind, int& nPrice);
    // 0 money short, 1 gold short, -1 affordable.
    int ExtractingConditions();
    int SpecialExtractingConditions();
    // 1 when request 263 went out (kind 1 normal, 2 special).
    int SpiritExtracting();
    int SpiritSpecialExtracting();
    void SetSpiritLuckyDrawIconId(bool bShow, int nImageSet, int nIcon, float fScale)
    {
        m_luckyDrawIcon.Set(bShow, nImageSet, nIcon, fScale);
    }
    // Sends the cruise request 261 of the elf.
    void SendCruise(const ELVESDATA& elf);
    // Looks the applying price rows up again now (else once a minute).
    void RescanPriceRows() { m_bPriceScanned = false; }
    // The server's now (Unix seconds) and its local calendar time, from one value.
    static int64_t ServerNow(std::tm* pLocal);
    // Game-clock ms of the server's next local midnight.
    static uint32_t NextServerMidnight();

    // ---- Drawing ----
    void SpiritAttributeBonusRender();
    void BackGroundBasicRender();
    void ControlBasicRender();
    void DrawElvesInformation();
    void DrawGrayEmotionalAppeal();
    // The model in the rectangle with an orthographic camera; nothing without a model.
    static void ElvesModelDraw(CEffect* pModel, const RECTF& rc, bool bSilhouette, int nWorldSpaceID);
    // An elf's experience bar: numerator, denominator and fill 0-1 (full at the last level).
    static void ExpBar(const ELVESDATA& elf, int64_t* pNum, int64_t* pDen, float* pRatio);
    // The list cell's main attribute: the first nonzero value, halved for a
    // resting elf, truncated; false when all twelve are 0.
    static bool MainAttribute(const ELVESDATA& elf, int* pValue);
    // The lock icon (image set 5) of the first locked slot and that slot; 0 when all three are open.
    static unsigned int LockIcon(int nUnlocked, int* pSlot);
    // Name colour of an elf quality.
    static uint32_t QualityColour(int nGrade);

    // ---- State (read by the tests) ----
    std::map<uint32_t, ELVESDATA> m_mapElves;
    std::vector<uint32_t> m_vecSorted;
    SPIRITATTRIBUTE m_attributes[3];
    DEPLOYED m_deployed[3];
    int m_nUnlocked = 0;
    int m_nCurPage = 1;
    int m_nPageCount = 1;
    // Pressed list cell (0-2) per button kind, -1 none.
    int m_nStarPress = -1;
    int m_nCruisePress = -1;
    int m_nFeedPress = -1;
    int m_nAttrPress = -1;
    // -1 none, 0 previous, 1 next.
    int m_nArrowPress = -1;
    int m_nViewPress = -1;
    int m_nUnlockPress = -1;
    bool m_bTipShown = false;
    int m_nTouchID = -1;
    bool m_bAttributeView = false;
    // Set while the page waits for the elves data it asked for.
    bool m_bClickPage = false;
    // Extraction kinds (0 money, 1 gold, 2 free) and prices.
    int m_nKind = 2;
    int m_nPrice = 0;
    int m_nSpecialKind = 2;
    int m_nSpecialPrice = 0;
    tagSpiritLuckyDrawIcon m_luckyDrawIcon;
    // Cruise-ready pulse.
    int m_nCruiseAlpha = 255;
    bool m_bCruiseFadeOut = true;
    uint32_t m_dwNextReset = 0;
    float m_fLightAngle = 0.0f;
    float m_fRowHeight = 0.0f;
    // The last request this page sent (sub-id), for the console and tests.
    uint32_t m_dwLastRequest = 0;

private:
    // Finds the applying row of the table (cached for a minute); null when none.
    const std::string* PriceRow(const zConfigTable* pTable, int nSlot);
    int PriceOf(const zConfigTable* pTable, int nSlot, const char* pszVar, int& nKind, int& nPrice);
    int Conditions(int nKind, int nPrice) const;
    int Extract(bool bSpecial);
    void FreeTextures();
    void FreeDeployed();
    // The list cell index i of the current page maps to, -1 when none.
    int CellEntry(int s) const { return (m_nCurPage - 1) * 3 + s; }
    void DrawCruise(const ELVESDATA& elf, const RECTF& rc, uint32_t dwNow);
    void DrawExpBar(const ELVESDATA& elf, int s);
    void DrawMainAttribute(const ELVESDATA& elf, const RECTF& rc);
    void DrawPriceLine(const RECTF& rc, int nKind, int nPrice, int nTextID);
    void CellPress(const cc::CCPoint& pt);
    void CellRelease();

    unsigned int m_hTextures[3] = {0, 0, 0};
    CEffect* m_pDefaultModel = nullptr;
    vx::ui::Manager::tagSequecenAnim m_anims[4];
    uint16_t m_wStyle1[9] = {};
    uint16_t m_wStyle7[9] = {};
    uint16_t m_wStyle8[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
    // Price rows found by the last scan (normal, special) and when to scan again.
    const std::string* m_pPriceRow[2] = {nullptr, nullptr};
    uint64_t m_priceSerial[2] = {0, 0};
    uint32_t m_dwNextPriceScan = 0;
    bool m_bPriceScanned = false;
    // The draws-left text and its lines, split again only when it changes.
    std::string m_strSplitSource;
    std::vector<std::string> m_vSplit;
    std::string m_strTime;
};
