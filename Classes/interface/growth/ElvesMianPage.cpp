// The elves main page's entries: one per elf of the role, with its model effect.

#include "interface/growth/ElvesMianPage.h"

#include <algorithm>

#include "scene/Effect.h"

CElvesMianPage::~CElvesMianPage()
{
    for (auto& entry : m_mapElves) {
        delete entry.second.pModel;
    }
}

void CElvesMianPage::SetElvesData(uint32_t dwID, const ELVESDATA& data)
{
    ELVESDATA& held = m_mapElves[dwID];
    // An entry keeps its model; a new model replaces (and frees) another one.
    if (held.pModel && data.pModel != held.pModel) {
        delete held.pModel;
    }
    held = data;
}

void CElvesMianPage::SpiritSort()
{
    m_vecSorted.clear();
    for (const auto& entry : m_mapElves) {
        m_vecSorted.push_back(entry.first);
    }
    std::stable_sort(m_vecSorted.begin(), m_vecSorted.end(), [this](uint32_t a, uint32_t b) {
        return m_mapElves.at(a).dwSerial < m_mapElves.at(b).dwSerial;
    });
}
