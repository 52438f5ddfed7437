#pragma once
// Page of page-table slot 92 (layout "creategameunionpage.xml"): founding a
// union with a name and a badge, ten badges a page. It owns the union badges
// read from "data/creategameunion.xml" when it is created; the badge look-ups
// serve other pages whether or not this one is open.

#include <cstdint>
#include <map>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class EditBox;
class TypeFont;
}  // namespace ui
}  // namespace vx

class CCreateGameUnionPage : public vx::ui::Dialog {
public:
    struct tagBadgeIconInfo {
        char idText[32] = {0};
        uint32_t createPageImageSetId = 0;
        uint32_t createPageIconId = 0;
        uint32_t headShowImageSetId = 0;
        uint32_t headShowIconId = 0;
    };

    static constexpr int kBadgeCells = 10;
    // The name field of the found command: 127 bytes and a terminator.
    static constexpr size_t kNameBytes = 128;

    ~CCreateGameUnionPage() override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // The large badge icon (this page, the own-union page); false (values untouched) for an unknown id.
    bool GetGameUnionIconInfoBig(uint32_t nBadgeID, uint32_t& nImageSetID, uint32_t& nIconID) const;
    // The small badge icon drawn over a player's head; false (values untouched) for an unknown id.
    bool GetGameUnionIconInfoSmall(uint32_t nBadgeID, uint32_t& nImageSetID, uint32_t& nIconID) const;
    void PushBackUnionBadge(uint32_t nID, uint32_t nBigSet, uint32_t nBigIcon, uint32_t nSmallSet,
                            uint32_t nSmallIcon);
    // Reads "data/creategameunion.xml"; a missing or broken file leaves no badges.
    void LoadCrerateUnionXML_Data();
    // The name and founding checks of the found button: the text id of the
    // first failing one (0 when every check passes). The founding conditions
    // of the list page show their own box and give -1.
    int CheckFoundRequest();
    // Sends the found command with the typed name and the selected badge and
    // closes the page; a name the field cannot hold whole sends nothing.
    void SendFoundCommand();
    // The width of a name: 1 for each UTF-16 unit from U+0020 to U+00FF,
    // 2 for any other, over at most 32 units.
    static int NameWidth(const char* pszUtf8, bool* pOnlySpaces);

    std::map<uint32_t, tagBadgeIconInfo> m_mapBadge;
    int m_nNameLenLimit = 8;
    // The selected badge id; -1 until the first Open.
    int64_t m_nSelectBadge = -1;
    uint32_t m_nCurPage = 1;
    uint32_t m_nPageCount = 0;

private:
    void ResetControlValue();
    void BackgroundRender();
    void RenderAllBadge();
    void MsgBox(const char* pszText, bool bYesNo);

    unsigned int m_hBack[2] = {0, 0};
    vx::ui::ColorAnim m_selectAnim;
    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::EditBox* m_pName = nullptr;
    uint16_t m_wStatic4[18] = {};
    uint16_t m_wStatic1[18] = {};
    uint16_t m_wGroupBox[18] = {};
    uint16_t m_wStatic[18] = {};
    char m_szValues[3][32] = {};
};

// Message-box answer: founds the union typed on the page in slot 92.
void CreateGameUnionPageMakeSureCreate(void* pParam);
