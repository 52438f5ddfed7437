#pragma once
// Costs and rules of washing (refreshing) equipment, read once from
// "data/baptize.xml": the cost of one wash by wash type, equipment level and
// quality, the refresh kinds with their cost factor and colour values, and the
// cost factor of locking a number of properties. Main thread only.

#include <cstddef>
#include <map>

class CEquipRefreshConfig {
public:
    // One quality's cost of a wash.
    struct SpendEntry {
        char szReplaceGoods[64] = {};
        int nReplaceNum = 0;
        int nMoney = 0;
        int nGold = 0;
        int nFixGold = 0;
    };
    // Costs of one wash type at one equipment level, by quality 0-4.
    struct SpendInfo {
        int nLevel = 0;
        SpendEntry entry[5];
    };
    // One refresh kind.
    struct RefreshContent {
        int nType = 0;
        float fCostAddon = 0.0f;
        int nWhite = 0;
        int nBlue = 0;
        int nPurple = 0;
        int nOrange = 0;
        int nRed = 0;
    };

    static CEquipRefreshConfig* GetInstance();

    // Adds the file's content to what is held; false when the file cannot be
    // opened or has no root element.
    bool loadxml(const char* pszPath);
    // The same over XML bytes.
    bool loadFromMemory(const char* pData, size_t nLength);
    // Empties every map and bound.
    void Clear();

    // Null for a quality outside 0-4, a wash type other than 1-3, or an unknown
    // type or level.
    const SpendEntry* GetSpend(int nLevel, int nQuality, int nWashType) const;
    const RefreshContent* GetRefreshContent(int nType) const;
    // 3.0 when the number has no factor.
    float GetLockAddon(int nLocked) const;

    // Colour bounds, 0 until the file sets them.
    int m_nWhiteMax = 0, m_nWhiteMin = 0, m_nBlueMax = 0, m_nBlueMin = 0, m_nPurpleMax = 0, m_nPurpleMin = 0,
        m_nOrangeMax = 0, m_nOrangeMin = 0, m_nRedMax = 0, m_nRedMin = 0;

private:
    CEquipRefreshConfig() = default;
    bool Load(const void* pDoc);

    std::map<int, std::map<int, SpendInfo>> m_mapSpend;
    std::map<int, RefreshContent> m_mapRefresh;
    std::map<int, float> m_mapLockAddon;
};

// Loads "data/baptize.xml" into the configuration.
bool ReadEquipRefreshConfig();
