#pragma once
// The settlement page (page-table slot 100, layout "copyactivitytallypage.xml"):
// the end of copies, activities, the drill hall and arena fights. Ten kinds of
// outcome, each with a picture, a message, a reward row in goods-key order,
// an optional general obtained and one or two buttons.

#include <cstdint>
#include <map>
#include <string>

#include "vxUI/vxDialog.h"

class CGeneral;
namespace vx {
namespace ui {
class Button;
}
}  // namespace vx

class CCopyActivityTallyPage : public vx::ui::Dialog {
public:
    struct GOODSRELINFO {
        int32_t nCount = 0;
        int nIconID = 0;
        int nImageSetID = 0;
        int nQuality = 0;
        int nGoodsType = 0;
        int nNameID = 0;
        uint32_t dwNameColour = 0xffffffffu;
    };
    // A general just obtained, from its general-table row (name id 0 = none).
    struct tagGotGeneral {
        int nHeadIcon = 0;
        int nHeadImageSet = 0;
        int nNameID = 0;
        int nColor = 0;
    };

    ~CCopyActivityTallyPage() override;
    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    // Hides the page and forgets the message, picture, rewards and general.
    void Close() override;

    // Fills and shows the page for kind 1-10 (time in ms, caption text id, text).
    // Any other kind, or no general table: only the sound plays.
    void Open(int nKind, int nTimeMs, int nCaptionID, const char* pszText);
    using vx::ui::Dialog::Open;
    // The extra text of the script opener: kept, not shown.
    void SetSecondText(const char* pszText) { m_strSecondText = pszText ? pszText : ""; }
    // Books a reward; a count of 0 or less, an empty key or no goods table is
    // ignored and the first count of a key stays.
    void ObtainRewardGoods(const char* pszName, int nCount);
    void SetGetWuJiang(const CGeneral* pGeneral);
    // Ends an arena duel: the opponent's stand-in leaves, the main player is healed and placed.
    void DeletData();

    // Left edge of the first of n reward entries on the design screen.
    static float RewardRowLeft(float fDesignWidth, float fIconWidth, size_t nCount);

    int m_nKind = 0;
    unsigned int m_hPicture = 0;
    std::string m_strPicture;
    // The message shown in control 1001.
    std::string m_strMessage;
    std::map<std::string, GOODSRELINFO> m_mapReward;
    tagGotGeneral m_gotGeneral;
    bool m_bGotGeneral = false;
    std::string m_strSecondText;

private:
    void CloseAndHeal();
    void RunSingleButtonAction();
    void DrawRewards();
    void DrawGeneral();

    vx::ui::Button* m_pButton[3] = {nullptr, nullptr, nullptr};
    char m_szLine[128] = {};
};
