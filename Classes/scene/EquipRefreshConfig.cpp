/*
 * Reads an XML table of costs into three maps and a set of colour bounds held by one shared
 * object, then answers lookups from them. A path or a block of bytes is parsed into a local
 * document and passed to Load, which copies out what it needs, so nothing held points into the
 * XML. Loading adds to or overwrites what is already there; a caller that wants only the new
 * content calls Clear first. The lookups return pointers into the maps, so a caller must not keep
 * them across Clear or another load.
 */
#include "scene/EquipRefreshConfig.h"

#include <tinyxml2.h>

#include <cstring>

#include "data/XmlAttr.h"
#include "vxResource/vxResource.h"

using tinyxml2::XMLElement;

CEquipRefreshConfig* CEquipRefreshConfig::GetInstance()
{
    // Built on the first call and kept until the program ends; the constructor is private, so
    // outside code has to come through here.
    static CEquipRefreshConfig s_config;
    return &s_config;
}

void CEquipRefreshConfig::Clear()
{
    // Entries handed out earlier by GetSpend and GetRefreshContent are destroyed here.
    m_mapSpend.clear();
    m_mapRefresh.clear();
    m_mapLockAddon.clear();
    m_nWhiteMax = m_nWhiteMin = m_nBlueMax = m_nBlueMin = m_nPurpleMax = m_nPurpleMin = 0;
    m_nOrangeMax = m_nOrangeMin = m_nRedMax = m_nRedMin = 0;
}

bool CEquipRefreshConfig::loadxml(const char* pszPath)
{
    tinyxml2::XMLDocument doc;
    if (!pszPath || !vx::resource::OpenXMLDocument(pszPath, &doc)) {
        return false;
    }
    return Load(&doc);
}

bool CEquipRefreshConfig::loadFromMemory(const char* pData, size_t nLength)
{
    tinyxml2::XMLDocument doc;
    if (!pData || !xmlattr::Parse(doc, pData, nLength)) {
        return false;
    }
    return Load(&doc);
}

namespace {

// nQuality belongs to the caller and carries over from one colour to the next. After a colour with
// pinzhi 2, a colour without it writes to entry[2] again. The numbers are read with the entry's
// present value as the fallback.
void ReadColor(const XMLElement* pColor, int& nQuality, CEquipRefreshConfig::SpendInfo& info)
{
    // A colour without "pinzhi" continues the previous one.
    if (pColor->Attribute("pinzhi")) {
        nQuality = xmlattr::Int(pColor, "pinzhi", nQuality);
    }
    // The caller starts at -1, so colours ahead of the first "pinzhi" are dropped; the test also
    // keeps the index inside the five entries.
    if (nQuality < 0 || nQuality > 4) {
        return;
    }
    CEquipRefreshConfig::SpendEntry& e = info.entry[nQuality];
    if (const char* pszGoods = pColor->Attribute("replacegoods")) {
        // strncpy writes no terminator when the name fills the buffer, so the last byte is set by
        // hand and at most 63 bytes are kept.
        std::strncpy(e.szReplaceGoods, pszGoods, sizeof(e.szReplaceGoods) - 1);
        e.szReplaceGoods[sizeof(e.szReplaceGoods) - 1] = '\0';
        e.nReplaceNum = xmlattr::Int(pColor, "repalcenum", e.nReplaceNum);
    }
    e.nMoney = xmlattr::Int(pColor, "money", e.nMoney);
    e.nGold = xmlattr::Int(pColor, "gold", e.nGold);
    e.nFixGold = xmlattr::Int(pColor, "fixgold", e.nFixGold);
}

}  // namespace

bool CEquipRefreshConfig::Load(const void* pDocument)
{
    // The parameter is void so that the header needs no tinyxml2. The cast is unchecked: callers
    // must pass a tinyxml2::XMLDocument.
    const auto* pDoc = static_cast<const tinyxml2::XMLDocument*>(pDocument);
    const XMLElement* pRoot = pDoc->FirstChildElement();
    if (!pRoot) {
        return false;
    }
    for (const XMLElement* pWash = pRoot->FirstChildElement("washtype"); pWash;
         pWash = pWash->NextSiblingElement("washtype")) {
        const int nWashType = xmlattr::Int(pWash, "wtype", 0);
        // A wash type without levels is skipped, otherwise its empty table would replace one
        // loaded before.
        if (!pWash->FirstChildElement("equplev")) {
            continue;
        }
        std::map<int, SpendInfo> levels;
        for (const XMLElement* pLev = pWash->FirstChildElement("equplev"); pLev;
             pLev = pLev->NextSiblingElement("equplev")) {
            SpendInfo info;
            info.nLevel = xmlattr::Int(pLev, "lev", 0);
            int nQuality = -1;
            for (const XMLElement* pColor = pLev->FirstChildElement("color"); pColor;
                 pColor = pColor->NextSiblingElement("color")) {
                ReadColor(pColor, nQuality, info);
            }
            levels[info.nLevel] = info;
        }
        // The table goes in whole. A second "washtype" with the same wtype replaces the first
        // one's levels and does not merge with them, while within one table a repeated lev
        // overwrites the earlier one.
        m_mapSpend[nWashType] = std::move(levels);
    }
    // Shared by the whole loop, so a kind inherits what it leaves out: if the first sets white to
    // 10 and the second gives only ftype 2, kind 2 also gets white 10.
    RefreshContent last;
    for (const XMLElement* pKind = pRoot->FirstChildElement("refreshtype"); pKind;
         pKind = pKind->NextSiblingElement("refreshtype")) {
        last.nType = xmlattr::Int(pKind, "ftype", last.nType);
        last.nWhite = xmlattr::Int(pKind, "white", last.nWhite);
        last.nBlue = xmlattr::Int(pKind, "blue", last.nBlue);
        last.nPurple = xmlattr::Int(pKind, "purple", last.nPurple);
        last.nOrange = xmlattr::Int(pKind, "orange", last.nOrange);
        last.nRed = xmlattr::Int(pKind, "red", last.nRed);
        last.fCostAddon = xmlattr::Float(pKind, "costaddon", last.fCostAddon);
        m_mapRefresh[last.nType] = last;
    }
    if (const XMLElement* pAdd = pRoot->FirstChildElement("coloradd")) {
        m_nWhiteMax = xmlattr::Int(pAdd, "white_max", m_nWhiteMax);
        m_nWhiteMin = xmlattr::Int(pAdd, "white_min", m_nWhiteMin);
        m_nBlueMax = xmlattr::Int(pAdd, "blue_max", m_nBlueMax);
        m_nBlueMin = xmlattr::Int(pAdd, "blue_min", m_nBlueMin);
        m_nPurpleMax = xmlattr::Int(pAdd, "purple_max", m_nPurpleMax);
        m_nPurpleMin = xmlattr::Int(pAdd, "purple_min", m_nPurpleMin);
        m_nOrangeMax = xmlattr::Int(pAdd, "orange_max", m_nOrangeMax);
        m_nOrangeMin = xmlattr::Int(pAdd, "orange_min", m_nOrangeMin);
        m_nRedMax = xmlattr::Int(pAdd, "red_max", m_nRedMax);
        m_nRedMin = xmlattr::Int(pAdd, "red_min", m_nRedMin);
    }
    if (const XMLElement* pLock = pRoot->FirstChildElement("lockproperty")) {
        for (const XMLElement* pAddon = pLock->FirstChildElement("lockaddon"); pAddon;
             pAddon = pAddon->NextSiblingElement("lockaddon")) {
            // The fallback of -1 makes an element without "num" fail the test below.
            const int nNum = xmlattr::Int(pAddon, "num", -1);
            if (nNum >= 0) {
                m_mapLockAddon[nNum] = xmlattr::Float(pAddon, "addon", 0.0f);
            }
        }
    }
    return true;
}

const CEquipRefreshConfig::SpendEntry* CEquipRefreshConfig::GetSpend(int nLevel, int nQuality, int nWashType) const
{
    if (nQuality < 0 || nQuality > 4 || nWashType < 1 || nWashType > 3) {
        return nullptr;
    }
    const auto type = m_mapSpend.find(nWashType);
    if (type == m_mapSpend.end()) {
        return nullptr;
    }
    // The level must match exactly; there is no fall back to a lower one.
    const auto level = type->second.find(nLevel);
    return level == type->second.end() ? nullptr : &level->second.entry[nQuality];
}

const CEquipRefreshConfig::RefreshContent* CEquipRefreshConfig::GetRefreshContent(int nType) const
{
    const auto it = m_mapRefresh.find(nType);
    return it == m_mapRefresh.end() ? nullptr : &it->second;
}

float CEquipRefreshConfig::GetLockAddon(int nLocked) const
{
    const auto it = m_mapLockAddon.find(nLocked);
    return it == m_mapLockAddon.end() ? 3.0f : it->second;
}

bool ReadEquipRefreshConfig()
{
    // Does not clear first, so a second call lays the file over what is held.
    return CEquipRefreshConfig::GetInstance()->loadxml("data/baptize.xml");
}
