#pragma once
// Page of page-table slot 117 (layout "elflineagemainpage.xml"): the main
// player's companion spirit. Left half: the spirit card (panel 1) or its
// details (panel 2); right half: the skill list (1), one skill (2), feeding
// (5) or advancing (6). Open only asks the server; the page shows itself when
// the spirit information (sub-id 3) arrives in the main loop. Main thread only.
//   ElfLineageMainPage.cpp  shell, setters, rules, tabs, input, requests
//   ElfLineageSkills.cpp    skill map, skill list and detail, description texts
//   ElfLineageFeed.cpp      feed list, marking, feeding, advance materials
//   ElfLineagePanels.cpp    left panels, experience bar, effects

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CEffect;
class CSpirit;
namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

class CElfLineageMainPage : public vx::ui::Dialog {
public:
    // The spirit as the server sends it (sub-id 3), in the message's order.
    struct _SPIRIT_ {
        int nSpiritID = 0;
        int nPower = 0;
        int nAttack = 0;
        int nDefense = 0;
        int nHP = 0;
        int nMP = 0;
        int nExp = 0;
        int nLevel = 0;
        int nStageCap = 0;
        int nSpecialSkillLevel = 0;
        int nStage = 0;
    };
    // One skill of the skill map.
    struct _ELFSKILL_ {
        int nSkillID = 0;
        int nNameID = 0;
        int nLevel = 0;
        int nIconID = 0;
        int nImageSetID = 0;
        int nUnlockLevel = 0;
        int nIntroduce = 0;
        int nDescribe = 0;
    };
    // One feedable bag item.
    struct _GOODSFEED_ {
        std::string strGoodsID;
        int nPinzhi = 0;
        int nLevelLimit = 0;
        uint8_t byMarked = 0;
        int nQuality = 0;
    };
    // One advance material.
    struct _MATERIAL_ {
        std::string strGoodsName;
        int nNeed = 0;
        int nOwned = 0;
    };
    // One floating gain line.
    struct ATTRIBUTE {
        std::string strText;
        uint32_t dwAlpha = 255;
        float fOffset = 0.0f;
    };
    // Attributes as computed or shown.
    struct Attributes {
        int nPower = 0;
        int nAttack = 0;
        int nDefense = 0;
        int nHP = 0;
        int nMP = 0;
    };
    // One drag list: offset moved by the finger, then gliding.
    struct ScrollArea {
        bool bDragging = false;
        float fOffset = 0.0f;
        float fLastStep = 0.0f;
        int nGlideFrames = 0;
        float fGlideStep = 0.0f;
        float fLastX = 0.0f, fLastY = 0.0f;
        float fStartX = 0.0f, fStartY = 0.0f;
        void Reset() { *this = ScrollArea{}; }
        // One frame of glide, then the clamp to 0 .. limit.
        void Advance(float fLimit);
    };

    CElfLineageMainPage();
    ~CElfLineageMainPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // ---- Shell and setters ----
    int Init();
    void RefreshSpiritInformation(_SPIRIT_ spirit);
    void SetSpiritLevel(int nLevel) { m_spirit.nLevel = nLevel; }
    void SetSpiritStage(int nStage, int nStageCap, int nSpecialSkillLevel);
    void SetSkillLevl(int nSkillID, int nLevel);
    void SetSpiritAttribute(int nStage, int nLevel, int nFlag);
    void SetSkillSeqAnim(int nSlot, int nControlID);
    void CalculateSpiritAttribute();
    void AttributeSynchronization();
    void BackpackDataRead(int nExp);
    void TouchFeedPageBt(int nTab);
    void ControlSetShowLeft(int nPanel);
    void ControlSetShowRight(int nPanel);

    // ---- Rules ----
    int GetPower(int nStage, int nLevel, int nSpecialSkillLevel);
    int GetAttdd(int nStage, int nLevel);
    int GetDefdd(int nStage, int nLevel);
    int GetHpadd(int nStage, int nLevel);
    int GetMpadd(int nStage, int nLevel);
    int GetElfNextEXP();
    int GetElfCurEXP();
    uint32_t GetElfUpNeedEXP();
    bool NeedsAdvance() const;

    // ---- Skills ----
    void ReadElfSkillCsv();
    void ElfSkillOverview();
    void ElfSkillDraw(int nFirst);
    void ElfSkillUpGrade();
    void TextExParsing(std::string& out, int nSkillID, int nLevel);
    void AngerTextRead(std::string& out, int nSkillID, int nLevel);
    void NextAngerTextRead(std::string& out, int nSkillID, int nLevel);
    void LearnOrUpgrade();

    // ---- Feeding and advance ----
    void FillFeedList();
    void GetBackPackEquipment();
    void ElfFeeding();
    void FeedEquipmentDraw(uint32_t& dwExpSum, int nFirst);
    void SpiritFeed();
    void ObtainMaterial();
    void ElfAdvanced();
    void AdvancedMaterialsDraw();
    void MarkFeedItem(int nIndex);
    // Experience and money one item gives when fed; false when the goods are gone.
    bool FeedValue(const _GOODSFEED_& item, uint32_t& dwExp, uint32_t& dwMoney) const;

    // ---- Left panels and effects ----
    void ElfAttribute();
    void ElfModelDraw();
    void RenderAttributeEffects();
    void ElfDetailed();
    // The detail panel's "levels to go" number.
    int LevelsToGo() const;
    // Icons of the decimal digits of a value (icon = base + digit), most
    // significant first; their count (at most nMax).
    static int DigitIcons(int nValue, unsigned int nBase, unsigned int* pOut, int nMax);
    // A free slot i is locked until the record's stage reaches i + 2.
    bool SlotLocked(int nSlot) const;

    // A page rectangle relative to a clip area (drawing inside a clip is local to it).
    static RECTF Local(RECTF rc, const RECTF& clip)
    {
        rc.left -= clip.left;
        rc.right -= clip.left;
        rc.top -= clip.top;
        rc.bottom -= clip.top;
        return rc;
    }
    // Toast of one language text in the page's colour.
    static void Toast(int nTextID);

    // ---- State ----
    _SPIRIT_ m_spirit;
    Attributes m_computed;
    Attributes m_shown;
    int m_nShownLevel = 1;
    int m_nShownExp = 0;
    int m_nCurLevelTotal = 0;
    int m_nNextLevelTotal = 0;
    uint32_t m_dwFeedMoney = 0;
    uint32_t m_dwFeedExp = 0;
    int m_nPendingGain = 0;
    int m_nAnimatedGain = 0;
    int m_nLeftPanel = 1;
    int m_nRightPanel = 1;
    int m_nPressedTab = -1;
    int m_nPressedSkillRow = -1;
    int m_nPressedDetailBt = -1;
    int m_nPressedMaterialRow = -1;
    int m_nPressedUpgradeBt = -1;
    int m_nPressedFeedCell = -1;
    int m_nPendingFeedItem = -1;
    int m_nDraggedSkill = -1;
    intptr_t m_nTrackedTouch = -1;
    int m_nSelectedSkill = 0;
    uint32_t m_dwAdvanceMoney = 0;
    std::string m_strWhereGoods;
    RECTF m_rcWhereGoods{};
    ScrollArea m_detailScroll, m_skillScroll, m_feedScroll, m_materialScroll;
    uint8_t m_byBlinkDir = 1;
    uint32_t m_dwBlinkAlpha = 51;
    uint32_t m_dwBlinkTime = 0;
    bool m_bLevelUp = false;
    int m_nEffectState = -1;
    bool m_bEffectPending = false;
    float m_fSlotAnimX = 0.0f, m_fSlotAnimY = 0.0f;
    bool m_bDragHighlight = false;
    uint32_t m_dwDragAlpha = 0;
    uint32_t m_dwDragTime = 0;
    char m_szText[256] = {};
    // The experience bar of the last frame: fill ratio (0..1), the feeding
    // preview's ratio (-1: none drawn) and its text.
    float m_fBarRatio = 0.0f;
    float m_fPreviewRatio = -1.0f;
    char m_szBarText[32] = {};
    std::map<int, _ELFSKILL_> m_mapSkill;
    std::map<int, _MATERIAL_> m_mapMaterial;
    std::vector<_GOODSFEED_> m_vecFeed;
    std::vector<ATTRIBUTE> m_vecAttribute;
    vx::ui::Manager::tagSequecenAnim m_detailAnim;  // 39
    vx::ui::Manager::tagSequecenAnim m_pickAnim;    // 46
    vx::ui::Manager::tagSequecenAnim m_slotAnim;    // 23
    CEffect* m_pModel = nullptr;
    vx::ui::ParticleSystemQuad* m_pAdvanceGlow = nullptr;
    vx::ui::ParticleSystemQuad* m_pLevelUpBurst = nullptr;
    vx::ui::ParticleSystemQuad* m_pSkillFlash = nullptr;
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wGroupBox[9] = {}, m_wStatic1[9] = {}, m_wStatic6[9] = {}, m_wStatic7[9] = {}, m_wStatic8[9] = {},
             m_wScrollbar[9] = {}, m_wStatic4[9] = {}, m_wButton[36] = {}, m_wButton4[36] = {};

private:
    CSpirit* Record() const;
    void RunTab(int nTab);
    void BackToSkillList();
    void AdvanceRequest();
    void FeedButton();
    void PlaceSkill(float x, float y);
    void SendExt(uint32_t dwSubID, const uint8_t* pBody, size_t nBody, size_t nTotal);
    void SkillTouchBegan(float x, float y);
    void SkillTouchMoved(float x, float y);
    void SkillTouchEnded();
    void FeedTouchBegan(float x, float y);
    void FeedTouchEnded(float x, float y);
    RECTF FeedCellRect(int nIndex) const;
    RECTF SkillRowRect(unsigned int nTemplate, int nRow) const;
    RECTF MaterialRowRect(unsigned int nTemplate, int nRow) const;
    void DrawStars(float x, float y, int nFilled);
    void DrawDigits(float x, float y, int nValue, unsigned int nBase, float fMidY);
    void DrawExpBar();
};

// The page's message-box answers (one untyped pointer each, ignored).
void Cancel(void* pParam);
void FeedingConfirm(void* pParam);
void ChooseFedding(void* pParam);
// Feed list orderings.
bool PinzhiSort(const CElfLineageMainPage::_GOODSFEED_& a, const CElfLineageMainPage::_GOODSFEED_& b);
bool QualitySort(const CElfLineageMainPage::_GOODSFEED_& a, const CElfLineageMainPage::_GOODSFEED_& b);
bool LevelSort(const CElfLineageMainPage::_GOODSFEED_& a, const CElfLineageMainPage::_GOODSFEED_& b);
