#pragma once
// Page of page-table slot 90 (layout "titlepage.xml"): every title of the game
// in three tabs, the owned ones marked, the selected one's validity and
// attributes, wear and take-off. The page also owns the title catalogue the
// rest of the game reads; it is filled by Create (and again by every opening),
// so look-ups answer before the page has been shown. Once warm a frame
// allocates nothing: texts go through fixed buffers.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

struct stUseTitle;
namespace vx::ui {
class TypeFont;
}

class CTitlePage : public vx::ui::Dialog {
public:
    enum ENUM_CHENGHAO_TYPE { CHENGHAO_TYPE_1 = 1, CHENGHAO_TYPE_2 = 2, CHENGHAO_TYPE_3 = 3 };
    // One attribute of a title.
    struct tagTitleAddPro {
        int nProperty = 14;  // ROLE_PROPERTY; 14 when unset
        std::string strName;
        int nValue = 0;
        std::string strValue;  // as written in the table
    };
    struct tagTitleInfo {
        std::string strName;  // language text of "shownameid"
        std::string strKey;   // "origtitle"
        int nImageSetID = -1;
        int nIconID = -1;
        std::string strDesc;  // language text of "dcripid"
        int nPos = 0;         // "titletypepos"
        int nType = 0;        // "titletype" 1..3
        uint32_t dwGainTime = 0;
        uint32_t dwLiveTime = 0;  // "livetime" in seconds; 0 = permanent
        uint8_t byOwned = 1;
        std::map<int, tagTitleAddPro> mapAddPro;
    };
    // A title name the wear request cannot carry (128 bytes or more) is refused.
    static constexpr size_t kNameBytes = 128;
    static constexpr float kRowGap = 5.0f;

    CTitlePage();
    ~CTitlePage() override;

    bool Create(const char* pszFile) override;
    // Re-reads the catalogue and shows the page; nothing without a main player
    // or the title table.
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // The catalogue's record of the title key; null for an empty or unknown key.
    const tagTitleInfo* GetTitleInfoByTitleOriname(const char* pszKey) const;
    // A title message changed the role's titles: re-marks the list (while visible).
    void FreshTitleFromMsg();

    void ReadTitleCsvData();
    // The "property" cell's attributes; bad entries are skipped one by one.
    static void ParseProperty(const char* pszCell, std::map<int, tagTitleAddPro>& out);
    void UpdateTitleData(int nType);
    float CalOffset();
    void UpdateBtnState();
    // Fills the validity line of the title (text and colour of control 17).
    void FreshTitleTime(const tagTitleInfo& info);
    // The worn title's tab and index in the current list; false when it is not listed.
    bool GetTitleTypeWithIndex(const std::string& strKey, int* pType, int* pIndex) const;
    // Row i's rectangle: i x (row height + 5) below row 0, lifted by the offset.
    RECTF CalClipingRectWithIndex(int nIndex) const;
    static bool CheckIsClickItem(float x, float y, const RECTF& rc);
    // The attribute lines a row shows (at most five; the fifth "  ..." when
    // more than four): names, values and each line's distance below the first.
    struct tagRowLine {
        const char* pszName;
        const char* pszValue;
        float fDown;
    };
    int CalRectList(const tagTitleInfo& info, float fFontHeight, tagRowLine* pOut) const;
    // The scale (at most 1) that keeps a row's description left of the
    // attribute column, which may rise to the description's line.
    float DescScale(const char* pszDesc);
    static bool titlepagesorttitleByPos(const tagTitleInfo& a, const tagTitleInfo& b) { return a.nPos < b.nPos; }
    static bool titlepagesorttitleByLock(const tagTitleInfo& a, const tagTitleInfo& b) { return a.byOwned > b.byOwned; }

    // Read by the tests and the role sheet.
    const std::map<std::string, tagTitleInfo>& GetCatalogue() const { return m_mapTitleInfo; }
    const std::vector<tagTitleInfo>& GetList() const { return m_vList; }
    int GetType() const { return m_nType; }
    const std::string& GetSelectKey() const { return m_strSelect; }
    const std::string& GetWornKey() const { return m_strWorn; }
    float GetOffset() const { return m_fOffset; }
    float GetRowHeight() const { return m_fRowHeight; }
    const char* GetTimeText() const { return m_szTime; }
    uint32_t GetTimeColor() const { return m_dwTimeColor; }
    unsigned int GetTexture(int i) const { return i >= 0 && i < 2 ? m_hTextures[i] : 0; }

private:
    const tagTitleInfo* Selected() const;
    // Sends the wear (1) or take-off (2) request; false when nothing went.
    bool SendWear(const char* pszKey, int nFlag);
    void BackgroundRender();
    void RenderTitleInfo();
    void RenderTitleList();
    void FreshTitleInfoDis();
    void FreshAttributeDis(const tagTitleInfo& info);
    void OwnRenderText(const char* pszText, const RECTF& rc, uint32_t dwColor, float fScale);
    void RenderSelectRect(const RECTF& rc);
    void FreeTextures();
    void Remark();

    std::map<std::string, tagTitleInfo> m_mapTitleInfo;
    std::vector<tagTitleInfo> m_vList;
    int m_nType = 1;
    std::string m_strSelect;
    std::string m_strWorn;
    float m_fOffset = 0.0f;
    float m_fRowWidth = 0.0f;
    float m_fRowHeight = 0.0f;
    float m_fListHeight = 0.0f;
    float m_fDownX = 0.0f, m_fDownY = 0.0f;
    float m_fLastY = 0.0f;
    bool m_bDrag = false;
    unsigned int m_hTextures[2] = {0, 0};
    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::ColorAnim m_colorAnim;
    unsigned short m_wStatic1[9] = {}, m_wGroupBox[9] = {}, m_wStatic2[9] = {}, m_wSelect[9] = {};
    char m_szTime[256] = {};
    uint32_t m_dwTimeColor = 0xFF4AD9DBu;
};
