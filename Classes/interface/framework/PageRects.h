#pragma once
// Rectangles a page keeps by key (a task, a stone, a button) for the scripts'
// look-ups; all zeros for a key not shown.

#include <map>

#include "vxMath/vxMath.h"

template <class Key>
struct PageRects {
    template <class K>
    RECTF Find(const K& key) const
    {
        auto it = m_map.find(key);
        return it == m_map.end() ? RECTF{0.0f, 0.0f, 0.0f, 0.0f} : it->second;
    }
    std::map<Key, RECTF, std::less<>> m_map;
};
