#pragma once
// Page of page-table slot 48 (layout "qianghuapage.xml").

#include "vxUI/vxDialog.h"

class CQianghuaPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // The strengthen bonus of a level: rate ("propery" / 10000) and flat
    // ("basepropery"); both 0 for level 0 or below; unchanged without a player.
    void GetCurPinZhiLevelAdd(float& fRate, int nLevel, int nQuality, int& nFlat);

    // ---- Script calls (openers, queries, setters, touches) ----
    // One or ten rune strengthenings of the shown equipment.
    void TouchFuWenQiangHua() { ++m_nFuWenQiangHua; }
    void TouchFuWenQiangHua10Time() { m_nFuWenQiangHua += 10; }
    void ContinueQianghua() { ++m_nContinued; }
    int m_nFuWenQiangHua = 0;
    int m_nContinued = 0;
};
