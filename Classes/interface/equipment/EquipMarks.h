#pragma once
// The improvement marks a page draws on the nine equipment positions: entry
// i - 1 holds i when position i can be upgraded, strengthened or inlaid (the
// role's, and the fighting general's), else 0.

#include <cstring>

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

private:
    static void Copy(int* pTo, const int* pFrom)
    {
        if (pFrom) {
            std::memcpy(pTo, pFrom, kPositions * sizeof(int));
        }
    }
};
