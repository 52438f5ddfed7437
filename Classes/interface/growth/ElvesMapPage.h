#pragma once
// Page of page-table slot 150 (layout "elvesmappage.xml"): the catalogue of
// every open elf, eight per page; owned elves show their stars and level, the
// others a silhouette. A tap opens the attribute page on the owned elf or on a
// preview of the elf at star 1 and level 1. The catalogue owns its entries'
// models and one preview model, replaced by each tap on an elf not owned.

#include <cstdint>
#include <map>
#include <vector>

#include "interface/growth/ElvesMianPage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CEffect;
namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CElvesMapPage : public vx::ui::Dialog {
public:
    // One catalogue entry.
    struct ELVESMAP {
        uint8_t byOwned = 0;
        uint32_t dwID = 0;
        uint32_t dwModelID = 0;
        uint32_t dwGroupLevel = 0;
        uint32_t dwQuality = 0;
        uint32_t dwStar = 0;
        uint32_t dwNameID = 0;
        uint32_t dwNameSuffixID = 0;
        uint32_t dwDescribeID = 0;
        uint32_t dwLevel = 0;
        uint32_t dwMaxLevel = 0;
        // Owned by the catalogue's map entry; the list's copies share it.
        CEffect* pModel = nullptr;
    };

    CElvesMapPage();
    ~CElvesMapPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Shows the catalogue on the page; the back button reopens the main page
    // on nReturnPage. Nothing when visible or the elf book is missing.
    void Open(int nReturnPage, int nPage);
    using vx::ui::Dialog::Open;
    int Initialize();
    // Every open elf of the book, not owned.
    void ReadAllElvesData();
    // Marks the elves the main page holds as owned and rebuilds the list.
    void SteAllElvesData();
    // The preview record of an elf not owned: star 1, level 1.
    static bool BuildPreview(uint32_t dwID, CElvesMianPage::ELVESDATA& data);

    const std::vector<ELVESMAP>& GetList() const { return m_vecList; }
    int GetCurPage() const { return m_nCurPage; }
    int GetPageCount() const { return m_nPageCount; }
    int GetReturnPage() const { return m_nReturnPage; }
    int GetPressedID() const { return m_nPressedID; }
    const CEffect* GetPreviewModel() const { return m_pPreview; }

private:
    void OpenPressed(uint32_t dwID);
    void FreeTextures();
    void ClearMap();

    std::map<uint32_t, ELVESMAP> m_map;
    std::vector<ELVESMAP> m_vecList;
    int m_nCurPage = 1;
    int m_nPageCount = 1;
    int m_nReturnPage = 1;
    int m_nPressedID = -1;
    int m_nTouchID = -1;
    float m_fLightAngle = 0.0f;
    unsigned int m_hBack2 = 0;
    unsigned int m_hBack5 = 0;
    unsigned int m_hLight = 0;
    vx::ui::Manager::tagSequecenAnim m_animPrev;
    vx::ui::Manager::tagSequecenAnim m_animNext;
    CEffect* m_pPreview = nullptr;
    vx::ui::TypeFont* m_pFont = nullptr;
};
