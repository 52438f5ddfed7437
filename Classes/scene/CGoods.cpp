// Items: properties, goods-table look-ups, looks and upgrade values.
// Drops (fly, pick-up, name) are in CGoodsDrop.cpp.

#include "scene/CGoods.h"

#include <cmath>
#include <cstdlib>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"

// Filled by initnamedbtable and empty until that runs. The key is the row key, so a scan goes
// through the names in sorted order.
std::map<std::string, int> maporigname2id;
// Goes up in the constructor and down in the destructor, so despite its name it falls again when
// items are destroyed.
int g_GoodsIncreaseNum = 0;

CGoods::CGoods()
{
    m_property.nType = TYPE_GOODS;
    SetDir(0.0f);
    ++g_GoodsIncreaseNum;
    vx::console::OutputEx(11, "CGoods() %d\n", g_GoodsIncreaseNum);
}

CGoods::~CGoods()
{
    --g_GoodsIncreaseNum;
    vx::console::OutputEx(11, "~CGoods() %d\n", g_GoodsIncreaseNum);
}

// Uses find instead of the index operator, so that reading never creates an entry and checkEGP
// stays truthful. An absent property reads as 0; ask checkEGP where 0 and absent must differ.
uint32_t CGoods::getEGP(int eProperty) const
{
    const auto it = m_mapProperty.find(eProperty);
    return it == m_mapProperty.end() ? 0 : it->second;
}

// Leaves the shape's name, the pick-up flags and the delete delay as they are; only the item's
// identity and values go.
void CGoods::ResetProperty()
{
    m_mapProperty.clear();
    m_strOrigName.clear();
    m_strUUID.clear();
}

// ---- Decoding ----

int CGoods::json_decode(json_t* pObject)
{
    // Emptying comes first, so nothing of the previous item survives even when the object turns
    // out to be incomplete.
    ResetProperty();
    json_t* pName = json_object_get(pObject, "origname");
    if (!json_is_string(pName)) {
        return 0;
    }
    m_strOrigName = json_string_value(pName);
    json_t* pUUID = json_object_get(pObject, "uuid");
    if (!json_is_string(pUUID)) {
        return 0;
    }
    m_strUUID = json_string_value(pUUID);
    json_t* pArray = json_object_get(pObject, "propertyarray");
    if (!json_is_array(pArray)) {
        return 0;
    }
    size_t i;
    json_t* pEntry;
    json_array_foreach(pArray, i, pEntry)
    {
        json_t* pID = json_object_get(pEntry, "pid");
        json_t* pValue = json_object_get(pEntry, "pvalue");
        // Entries lacking a numeric pid or pvalue are skipped without failing the decode. When a
        // pid appears twice, the later value wins.
        if (json_is_number(pID) && json_is_number(pValue)) {
            m_mapProperty[jsonnum::ToInt32(pID)] = jsonnum::ToUInt32(pValue);
        }
    }
    return 1;
}

int CGoods::json_decode(const std::string& strText)
{
    ResetProperty();
    json_t* pRoot = json_loadb(strText.data(), strText.size(), 0, nullptr);
    if (!pRoot) {
        return 0;
    }
    int nResult = json_decode(pRoot);
    // Tests the original name and not nResult, so an item whose uuid or property array was missing
    // still gets a name to show.
    if (!m_strOrigName.empty()) {
        const zConfigTable* pGoods = GetGoodsTable();
        if (pGoods && pGoods->celln(m_strOrigName.c_str(), 1)) {
            SetName(vx::language::GetStringByID(pGoods->cellToInt32(m_strOrigName.c_str(), "nameid")));
        } else {
            // Without the table, or without a value in the row's cell, the row key itself serves
            // as the name.
            SetName(m_strOrigName.c_str());
        }
    }
    // The strings were copied into members, so the tree can be released here.
    json_decref(pRoot);
    return nResult;
}

// ---- Goods-table look-ups ----

unsigned CGoods::GetGoodsIconImageSetID() const
{
    // The table wins over the server's value; the item's own property is read only while the table
    // is not loaded.
    const zConfigTable* pGoods = GetGoodsTable();
    return pGoods ? pGoods->cellToUInt32(m_strOrigName.c_str(), "imagesetid") : getEGP(EGP_IMAGESETID);
}

unsigned CGoods::GetGoodsIconID() const
{
    const zConfigTable* pGoods = GetGoodsTable();
    return pGoods ? pGoods->cellToUInt32(m_strOrigName.c_str(), "iconid") : getEGP(EGP_ICONID);
}

void CGoods::GetGoodsIconRenderId(unsigned& dwImageSet, unsigned& dwIcon) const
{
    dwImageSet = GetGoodsIconImageSetID();
    dwIcon = GetGoodsIconID();
}

const char* CGoods::GetNextOri() const
{
    const zConfigTable* pGoods = GetGoodsTable();
    return pGoods ? pGoods->cell(m_strOrigName.c_str(), "nextname") : "";
}

int CGoods::GetNextName() const
{
    const zConfigTable* pGoods = GetGoodsTable();
    return pGoods ? pGoods->cellToInt32(m_strOrigName.c_str(), "nextorigname") : 0;
}

std::string CGoods::GetUseFunctionName() const
{
    const zConfigTable* pGoods = GetGoodsTable();
    return pGoods ? pGoods->cell(m_strOrigName.c_str(), "touchusefunctionname") : "";
}

// ---- Looks ----

unsigned CGoods::GetGoodsQualityColor(bool bPlainRGB) const
{
    static const unsigned kColors[6] = {0xFFFFFF, 0x00F000, 0x0066FF, 0xF000F0, 0xFFC600, 0xEE0000};
    const uint32_t dwQuality = getEGP(EGP_PINZHI);
    // The bound check protects the array index. Quality 3 gives 0xF000F0, or 0xFFF000F0 with the
    // opaque alpha byte added; an absent quality or one above 5 gives white.
    const unsigned dwRGB = checkEGP(EGP_PINZHI) && dwQuality <= 5 ? kColors[dwQuality] : 0xFFFFFF;
    return bPlainRGB ? dwRGB : (0xFF000000u | dwRGB);
}

void CGoods::GetGoodsQualityGardenID(unsigned& dwImageSet, unsigned& dwFrame) const
{
    dwImageSet = 12;
    const uint32_t dwQuality = getEGP(EGP_PINZHI);
    // Frame and quality are the same number from 0 to 5; anything higher shows frame 0.
    dwFrame = dwQuality <= 5 ? dwQuality : 0;
}

unsigned CGoods::GetGoodsBackgroundIconID() const
{
    const uint32_t dwQuality = getEGP(EGP_PINZHI);
    // Quality 0 to 4 maps to icons 4 to 8, so quality 3 gives 7. Higher or absent qualities use
    // icon 4.
    return checkEGP(EGP_PINZHI) && dwQuality <= 4 ? 4 + dwQuality : 4;
}

// ---- Upgrades ----

namespace {

// v + "basepropery"(g) + v * "propery"(g) / 10000 in signed 32-bit arithmetic.
int UpgradedValue(int nValue, int nGrade)
{
    const zConfigTable* pTable = GetEquipUpgradexpandTable();
    // A value of 0 returns early, so a property the item lacks does not pick up the grade's flat
    // "basepropery" bonus.
    if (!pTable || nValue == 0) {
        return 0;
    }
    const int64_t nBase = pTable->cellToInt32(static_cast<uint32_t>(nGrade), "basepropery");
    const int64_t nRise = pTable->cellToInt32(static_cast<uint32_t>(nGrade), "propery");
    // The 64-bit operands keep the product from overflowing before the division, which drops the
    // fraction. With value 200, base 10 and rise 500 the result is 200 + 10 + 200 * 500 / 10000 =
    // 220.
    return static_cast<int>(static_cast<int32_t>(nValue + nBase + nValue * nRise / 10000));
}

}  // namespace

int CGoods::GetCurBaseProperty(int eProperty) const
{
    return UpgradedValue(static_cast<int>(getEGP(eProperty)), static_cast<int>(getEGP(EGP_GOODSLEVEL)));
}

int CGoods::GetNextGradeEuipProperty(int eProperty) const
{
    // Same formula as GetCurBaseProperty, read from the row one grade above the item's level, so
    // the two can be compared for an upgrade preview.
    return UpgradedValue(static_cast<int>(getEGP(eProperty)), static_cast<int>(getEGP(EGP_GOODSLEVEL)) + 1);
}

int CGoods::GetExtraPropertyValue(int eProperty) const
{
    return eProperty >= EGP_EXTRA_VALUE_1 && eProperty <= EGP_EXTRA_VALUE_6 ? static_cast<int>(getEGP(eProperty)) : 0;
}

// ---- Item names ----

void CGoods::initnamedbtable()
{
    const zConfigTable* pGoods = zConfigDB::GetInstance()->gettable("goods");
    // Returns before the clear, so a missing table leaves the names loaded earlier in place.
    if (!pGoods) {
        return;
    }
    maporigname2id.clear();
    for (const auto& row : pGoods->rows()) {
        maporigname2id[row.first] = pGoods->cellToInt32(row.first.c_str(), "index");
    }
}

const char* CGoods::id2origname(unsigned dwIndex)
{
    // A linear scan, since the map is keyed by name. The returned pointer belongs to a map key and
    // becomes invalid when initnamedbtable refills the map.
    for (const auto& entry : maporigname2id) {
        if (static_cast<unsigned>(entry.second) == dwIndex) {
            return entry.first.c_str();
        }
    }
    return nullptr;
}
