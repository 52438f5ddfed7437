#pragma once
// The improvement marks a page draws on the nine equipment positions: entry
// i - 1 holds i when position i can be upgraded, strengthened or inlaid (the
// role's, and the fighting general's), else 0.

#include <cstdint>
#include <cstring>

#include "vxUI/vxUIManager.h"

class CGoods;

namespace vx::ui {
class Dialog;
}

class CEquipMarks {
public:
    static const int kPositions = 9;

    void SetUpEquipId(const int* pMarks) { Copy(m_nUpEquip, pMarks); }
    void SetStrengeEquipId(const int* pMarks) { Copy(m_nStrengthEquip, pMarks); }
    void SetInlayId(const int* pMarks) { Copy(m_nInlay, pMarks); }
    void SetWuJiangUpEquipId(const int* pMarks) { Copy(m_nGeneralUpEquip, pMarks); }
    void SetWuJiangStrengeEquipId(const int* pMarks) { Copy(m_nGeneralStrengthEquip, pMarks); }
    void SetWuJiangInlayId(const int* pMarks) { Copy(m_nGeneralInlay, pMarks); }

    int m_nUpEquip[kPositions] = {};
    int m_nStrengthEquip[kPositions] = {};
    int m_nInlay[kPositions] = {};
    int m_nGeneralUpEquip[kPositions] = {};
    int m_nGeneralStrengthEquip[kPositions] = {};
    int m_nGeneralInlay[kPositions] = {};

protected:
    // The sequence animation of a tab's hint.
    static constexpr uint32_t kHintAnim = 43;
    // The hints of a position page's two tabs: the hint animation over tab
    // nTab0 (nTab1) for each entry of pMarks0 (pMarks1) naming the shown position.
    static void DrawTabHints(vx::ui::Dialog* pPage, int nEquipPos, vx::ui::Manager::tagSequecenAnim (&anims)[2],
                             unsigned int nTab0, const int* pMarks0, unsigned int nTab1, const int* pMarks1);
    // A position page's back button: the parent (role sheet or general-equipment
    // page), while shown, redraws the position's item and takes the modal state back.
    static void HandBack(vx::ui::Dialog* pParent, int nEquipPos);
    // A position page's tab: the upgrade (4001), strengthen (4002) or inlay (4003)
    // page opens on the same position and parent.
    static void OpenPositionPage(unsigned int nTab, int nEquipPos, vx::ui::Dialog* pParent);
    // A position page's back button (4000) clicked: the parent takes over
    // (HandBack) and the page closes; false when not clicked.
    static bool TakeBack(vx::ui::Dialog* pPage, vx::ui::Dialog* pParent, int nEquipPos);
    // One of a position page's two other tabs clicked: the page closes and the
    // tab's page opens on the same position and parent; false when neither was.
    static bool TakeTab(vx::ui::Dialog* pPage, unsigned int nTab0, unsigned int nTab1, vx::ui::Dialog* pParent,
                        int nEquipPos);
    // The item at the position of the parent while shown: the role's when it is
    // the role sheet, the selected general's when it is the general-equipment
    // page; null otherwise or when the position is empty.
    static CGoods* PositionItem(vx::ui::Dialog* pParent, int nEquipPos);
    // A position page's textures: the two background halves and the equipment
    // picture pszEquip, loaded afresh (the old ones freed first).
    static void LoadTextures(unsigned int& hLeft, unsigned int& hRight, unsigned int& hEquip, const char* pszEquip);
    static void FreeTextures(unsigned int& hLeft, unsigned int& hRight, unsigned int& hEquip);

private:
    static void Copy(int* pTo, const int* pFrom)
    {
        if (pFrom) {
            std::memcpy(pTo, pFrom, kPositions * sizeof(int));
        }
    }
};
