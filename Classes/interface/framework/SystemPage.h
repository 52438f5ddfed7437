#pragma once
// The settings page (page-table slot 38): players shown, music and effects,
// the role's gold, money and stamina, the side function bar, log-out and quit.

#include <string>

#include "interface/FunctionBar.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CSystemPage : public vx::ui::Dialog {
public:
    ~CSystemPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;
    // With bTeamCheck and the player in a team, asks to leave the team first.
    void Open(bool bTeamCheck);
    using vx::ui::Dialog::Open;
    void Initialize();
    void BackgroundRender();
    // The exit question the platform asks for.
    void MyExit();

    int GetShowPlayerNum() const { return m_nShowPlayers; }
    bool IsMusicOn() const { return m_byMusic != 0; }
    bool IsEffectOn() const { return m_byEffect != 0; }
    // The music the on arrow starts: the scene's, else the town's or the fight's.
    std::string GetBackMusicName() const;
    // Gold, money and stamina (0-2) as last drawn.
    const char* GetValueText(int nIndex) const { return nIndex >= 0 && nIndex < 3 ? m_szValues[nIndex] : ""; }
    // Arrow 1-6 (2003, 2002, 3003, 3002, 4003, 4002) can be pressed.
    bool IsArrowActive(int nArrow) const { return nArrow >= 1 && nArrow <= 6 && m_bArrowActive[nArrow - 1]; }

private:
    void ReadSettings();
    void ApplyVolumes();
    void SetSwitchLabel(unsigned int nID, bool bOn, uint32_t dwOffColor);
    void ShowPlayersLabel();
    int ArrowAt(float x, float y) const;
    void ActOnArrow(int nArrow);

    int m_nShowPlayers = 15;
    unsigned char m_byMusic = 1;
    unsigned char m_byEffect = 1;
    bool m_bArrowActive[6] = {true, true, true, true, true, true};
    int m_nPressedArrow = -1;
    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hBack[2] = {0, 0};
    // The side bar in controls 20000-20007.
    FunctionBar m_bar{20000, "GoToSystemPage"};
    char m_szValues[3][32] = {};
};

// Message-box answers of the page.
void BackLogin(void* pParam);
void ExitGame(void* pParam);
void CancelTheOperation(void* pParam);
void GotoGuaJi(void* pParam);
void GotoMining(void* pParam);
void OnYesLeaveTeamAndSystemPage(void* pParam);
