#pragma once
// Page of page-table slot 68 (layout "mercenarypage2.xml").

#include "vxUI/vxDialog.h"

class CPlayer;

class CMercenaryPage2 : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The star player being challenged (null when none).
    void SetTiaoZhanMingXingPlayer(CPlayer* pPlayer) { m_pChallengedPlayer = pPlayer; }
    // Set while a star player's fight was started from this page.
    bool m_bStarFight = false;
    CPlayer* m_pChallengedPlayer = nullptr;
};
