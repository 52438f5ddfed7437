#pragma once
// The item look-up of the two ways-to-get pages: by name and value, by three
// values, by value and name; 1 (non-zero) when it found the item.

#include <string>

struct CSeekGoodsLookup {
    int SeekGoods(const char* pszName, int nValue)
    {
        m_strGoods = pszName ? pszName : "";
        m_nSeekValue[0] = nValue;
        return HasGoodsRow() ? 1 : 0;
    }
    int SeekGoods(int a, int b, int c)
    {
        m_nSeekValue[0] = a;
        m_nSeekValue[1] = b;
        m_nSeekValue[2] = c;
        return a != 0 ? 1 : 0;
    }
    int SeekGoods(int nValue, const char* pszName) { return SeekGoods(pszName, nValue); }
    // The goods table has a row of the item.
    bool HasGoodsRow() const;
    std::string m_strGoods;
    int m_nSeekValue[3] = {0, 0, 0};
};
