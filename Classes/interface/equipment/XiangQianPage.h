#pragma once
// Page of page-table slot 49 (layout "xiangqianpage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CXiangQianPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shows the page for the main player's goods of that id.
    void Open(const char* pszUUID);
    using vx::ui::Dialog::Open;
    std::string m_strGoodsID;

    // Adds the gem's "inlayequipment" row to the twelve totals (attack, MP
    // regeneration, defence, dodge, HP regeneration, HP, MP, critical,
    // critical defence, hit, critical damage, critical damage defence).
    void CalculateStoneAddValueInfo(const char* pszGem, int& nGongJi, int& nMpHuiFu, int& nFangYu, int& nShanBi,
                                    int& nHpHuiFu, int& nHp, int& nMp, int& nBaoJi, int& nKangBaoJi, int& nHit,
                                    int& nBaoJiAdd, int& nBaoJiDef);

    // ---- Script calls (openers, queries, setters, touches) ----
    void PlayInlaySuccEffectInHole(int nHole, bool bFlag)
    {
        m_nEffectHole = nHole;
        m_bEffectFlag = bFlag;
    }
    void OnTouchBt(int nButton) { m_nTouchedBt = nButton; }
    int m_nEffectHole = -1;
    bool m_bEffectFlag = false;
    int m_nTouchedBt = -1;
};
