#pragma once
// Page of page-table slot 72 (layout "jingjichangenemyhppage.xml"): the
// opponent's side of a one-against-one fight's HUD, drawn mirrored. The
// opponent is kept by object id and looked up in the current scene each
// frame; an id the scene does not hold draws nothing.

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

class CPlayer;

namespace vx::ui {
class TypeFont;
}  // namespace vx::ui

class CJingJiChangeEnemyHpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;

    // The player whose HP the bar follows; its name is copied while the
    // current scene holds it.
    void SetEnemyPlayerId(uint32_t dwID);
    // The opponent in the current scene; null when it is not there.
    CPlayer* GetEnemy() const;
    void FreshPlayerDate();

    uint32_t m_dwEnemyID = 0;
    std::string m_strEnemyName;
    int m_nHeadImageSet = 0;
    int m_nHeadIcon = 0;

private:
    vx::ui::TypeFont* m_pFont = nullptr;
};
