#pragma once
// The function buttons of the two goods description pages, by button kind
// (BUTTONFUNCTIONTYPE): their controls and the last kind touched.

#include <map>

struct CGoodDescFunctionButtons {
    // The control of the kind's button; 0 when not shown.
    int GetFunctionControlIndex(int nKind) const
    {
        auto it = m_mapFunctionControl.find(nKind);
        return it == m_mapFunctionControl.end() ? 0 : it->second;
    }
    void TouchFunctionBt(int nKind) { m_nTouchedFunction = nKind; }
    std::map<int, int> m_mapFunctionControl;
    int m_nTouchedFunction = -1;
};
