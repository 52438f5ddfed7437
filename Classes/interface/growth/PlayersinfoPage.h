#pragma once
// Page of page-table slot 65 (layout "playersinfopage.xml").

#include <memory>

#include "scene/Player.h"
#include "vxUI/vxDialog.h"

class CPlayersinfoPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Keeps the player (replacing the one shown before) and shows it.
    void SetPlayerinfo(CPlayer* pPlayer)
    {
        m_pPlayer.reset(pPlayer);
        vx::ui::Dialog::Open();
    }
    CPlayer* GetPlayer() const { return m_pPlayer.get(); }
    // Hides the page; the tower ranking it was opened from comes back to the front.
    void Close() override;

private:
    std::unique_ptr<CPlayer> m_pPlayer;
};
