#include "scene/Player.h"

#include <cstring>

#include "GameManager.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/CGoods.h"
#include "scene/Spirit.h"
#include "vxTime.h"

CPlayer::CPlayer()
{
    m_property.nType = TYPE_PLAYER;
}

CPlayer::~CPlayer()
{
    ClearGoods();
    CleanupPickUPGoods();
    for (CShapeAutoCommandBase* p : m_queAutoCommand) {
        delete p;
    }
    delete m_pSpirit;
}

void CPlayer::NewSprit()
{
    delete m_pSpirit;
    m_pSpirit = new CSpirit();
}

void CPlayer::BeginMining()
{
    AddBuffer(6, 0, 0);
    m_bMining = true;
}

void CPlayer::StopMining()
{
    if (CGameObject* pBuffer = FindChildObject(TYPE_BUFFER, 6)) {
        DetachObject(pBuffer);
        AddToGarbage(pBuffer);
    }
    m_bMining = false;
}

void CPlayer::KeyMoveClear()
{
    m_bKeyLeft = m_bKeyRight = m_bKeyUp = m_bKeyDown = false;
}

// ---- Role JSON ----

namespace {

int IntOf(json_t* pObject, const char* pszKey, int nDefault = 0)
{
    json_t* p = json_object_get(pObject, pszKey);
    return json_is_integer(p) ? static_cast<int>(json_integer_value(p))
                              : (json_is_real(p) ? static_cast<int>(json_real_value(p)) : nDefault);
}

}  // namespace

int CPlayer::json_decode(const char* pszText, size_t nLength)
{
    if (!pszText) {
        return 0;
    }
    json_t* pRoot = json_loadb(pszText, nLength, 0, nullptr);
    if (!json_is_object(pRoot)) {
        json_decref(pRoot);
        return 0;
    }
    if (json_t* pMining = json_object_get(pRoot, "ismining"); json_is_number(pMining)) {
        const double d = json_number_value(pMining);
        m_bRoleMining = d >= 1.0 || d <= -1.0;
        json_t* pPosX = json_object_get(pRoot, "mineposx");
        if (json_is_number(pPosX)) {
            m_fMinePosX = static_cast<float>(json_number_value(pPosX));
        }
    }
    if (json_t* pBase = json_object_get(pRoot, "rolebase"); json_is_object(pBase)) {
        m_property.dwID = static_cast<uint32_t>(IntOf(pBase, "id", static_cast<int>(m_property.dwID)));
        m_roleBase.dwAccountID = static_cast<uint32_t>(IntOf(pBase, "accid"));
        json_t* pName = json_object_get(pBase, "name");
        if (json_is_string(pName)) {
            m_roleBase.strName = json_string_value(pName);
            SetName(m_roleBase.strName.c_str());
        }
        SetLevel(IntOf(pBase, "level", GetLevel()));
        m_roleBase.nOccupation = IntOf(pBase, "occ");
        m_roleBase.nDataInit = IntOf(pBase, "datainit");
        SetMaxHP(static_cast<uint32_t>(IntOf(pBase, "maxhp", static_cast<int>(GetMaxHP()))));
        SetHP(static_cast<uint32_t>(IntOf(pBase, "hp", static_cast<int>(GetMaxHP()))));
        SetMaxMP(static_cast<uint32_t>(IntOf(pBase, "maxmp", static_cast<int>(GetMaxMP()))));
        SetMP(static_cast<uint32_t>(IntOf(pBase, "mp", static_cast<int>(GetMaxMP()))));
        SetMaxNq(IntOf(pBase, "maxnq", GetMaxNq()));
        m_finalProperty.hp = GetMaxHP();
        m_finalProperty.mp = GetMaxMP();
        m_finalProperty.hprecover = static_cast<uint32_t>(IntOf(pBase, "hprecover"));
        m_finalProperty.mprecover = static_cast<uint32_t>(IntOf(pBase, "mprecover"));
    }
    if (json_t* pItems = json_object_get(pRoot, "items"); json_is_array(pItems)) {
        DecodeItems(pItems);
    }
    if (json_t* pBags = json_object_get(pRoot, "bags")) {
        DecodeBags(pBags);
    }
    if (json_t* pVars = json_object_get(pRoot, "svars"); json_is_array(pVars)) {
        DecodeVars(pVars);
    }
    json_decref(pRoot);
    return 1;
}

void CPlayer::DecodeItems(json_t* pItems)
{
    ClearGoods();
    for (size_t i = 0; i < json_array_size(pItems); ++i) {
        json_t* pItem = json_object_get(json_array_get(pItems, i), "item");
        CGoods* pGoods = new CGoods();
        if (!pGoods->json_decode(pItem) || m_mapGoods.count(pGoods->GetUUID())) {
            delete pGoods;
            continue;
        }
        m_mapGoods[pGoods->GetUUID()] = pGoods;
    }
}

void CPlayer::DecodeBags(json_t* pBags)
{
    json_t* pOwned = nullptr;
    if (json_is_string(pBags)) {
        pOwned = json_loads(json_string_value(pBags), 0, nullptr);
        pBags = pOwned;
    }
    json_t* pBag = json_object_get(pBags, "bag");
    for (size_t i = 0; i < json_array_size(pBag) && i < static_cast<size_t>(kBagSlots); ++i) {
        const char* pszUUID = json_string_value(json_array_get(pBag, i));
        m_pBag[i] = pszUUID ? GetGoodsByID(pszUUID) : nullptr;
    }
    json_t* pEquip = json_object_get(pBags, "equip");
    for (size_t i = 0; i < json_array_size(pEquip) && i < static_cast<size_t>(kEquipSlots); ++i) {
        const char* pszUUID = json_string_value(json_array_get(pEquip, i));
        m_pEquip[i] = pszUUID ? GetGoodsByID(pszUUID) : nullptr;
    }
    json_decref(pOwned);
}

void CPlayer::DecodeVars(json_t* pVars)
{
    for (size_t i = 0; i < json_array_size(pVars); ++i) {
        json_t* pVar = json_array_get(pVars, i);
        const char* pszName = json_string_value(json_object_get(pVar, "varsname"));
        json_t* pValue = json_object_get(pVar, "varsvalue");
        if (!pszName || !pValue) {
            continue;
        }
        if (json_is_integer(pValue)) {
            SaveVarInt(pszName, static_cast<int>(json_integer_value(pValue)));
        } else if (json_is_string(pValue)) {
            SaveVarString(pszName, json_string_value(pValue));
        } else {
            SaveVarEmpty(pszName);
        }
    }
}

// ---- Role variables ----

int CPlayer::GetVarInt(const char* pszName) const
{
    const auto it = pszName ? m_mapVar.find(pszName) : m_mapVar.end();
    return it != m_mapVar.end() && it->second.bInt ? it->second.nValue : 0;
}

std::string CPlayer::GetVarString(const char* pszName) const
{
    const auto it = pszName ? m_mapVar.find(pszName) : m_mapVar.end();
    return it != m_mapVar.end() && it->second.bText ? it->second.strValue : std::string();
}

bool CPlayer::HasVar(const char* pszName) const
{
    return pszName && m_mapVar.count(pszName) != 0;
}

void CPlayer::SaveVarInt(const char* pszName, int nValue)
{
    if (pszName) {
        tagVar& var = m_mapVar[pszName];
        var = tagVar();
        var.bInt = true;
        var.nValue = nValue;
    }
}

void CPlayer::SaveVarString(const char* pszName, const char* pszValue)
{
    if (pszName) {
        tagVar& var = m_mapVar[pszName];
        var = tagVar();
        var.bText = true;
        var.strValue = pszValue ? pszValue : "";
    }
}

void CPlayer::SaveVarEmpty(const char* pszName)
{
    if (pszName) {
        m_mapVar[pszName] = tagVar();
    }
}

// ---- Goods ----

void CPlayer::ClearGoods()
{
    for (auto& entry : m_mapGoods) {
        delete entry.second;
    }
    m_mapGoods.clear();
    std::memset(m_pBag, 0, sizeof(m_pBag));
    std::memset(m_pEquip, 0, sizeof(m_pEquip));
}

int CPlayer::AddGoods(CGoods* pGoods, bool bGain)
{
    (void)bGain;
    if (!pGoods) {
        return -1;
    }
    CGoods*& pStored = m_mapGoods[pGoods->GetUUID()];
    if (pStored && pStored != pGoods) {
        for (CGoods*& pSlot : m_pBag) {
            pSlot = pSlot == pStored ? pGoods : pSlot;
        }
        for (CGoods*& pSlot : m_pEquip) {
            pSlot = pSlot == pStored ? pGoods : pSlot;
        }
        delete pStored;
    }
    pStored = pGoods;
    for (int i = 0; i < kBagSlots; ++i) {
        if (m_pBag[i] == pGoods) {
            return i;
        }
    }
    for (int i = 0; i < kBagSlots; ++i) {
        if (!m_pBag[i]) {
            m_pBag[i] = pGoods;
            return i;
        }
    }
    return -1;
}

void CPlayer::DelGoodsInBags(CGoods* pGoods)
{
    if (!pGoods) {
        return;
    }
    for (CGoods*& pSlot : m_pBag) {
        pSlot = pSlot == pGoods ? nullptr : pSlot;
    }
    for (CGoods*& pSlot : m_pEquip) {
        pSlot = pSlot == pGoods ? nullptr : pSlot;
    }
    const auto it = m_mapGoods.find(pGoods->GetUUID());
    if (it != m_mapGoods.end() && it->second == pGoods) {
        m_mapGoods.erase(it);
    }
    delete pGoods;
}

void CPlayer::SetGoodsInBags(int nSlot, CGoods* pGoods, bool bFlag)
{
    (void)bFlag;
    if (nSlot >= 0 && nSlot < kBagSlots) {
        m_pBag[nSlot] = pGoods;
    }
}

void CPlayer::SetGoodsInEquip(int nPos, CGoods* pGoods)
{
    if (nPos >= 0 && nPos < kEquipSlots) {
        m_pEquip[nPos] = pGoods;
    }
}

CGoods* CPlayer::GetGoodsByID(const char* pszUUID) const
{
    if (!pszUUID || !*pszUUID) {
        return nullptr;
    }
    const auto it = m_mapGoods.find(pszUUID);
    return it == m_mapGoods.end() ? nullptr : it->second;
}

CGoods* CPlayer::GetGoodsInBag(int nSlot) const
{
    return nSlot >= 0 && nSlot < kBagSlots ? m_pBag[nSlot] : nullptr;
}

CGoods* CPlayer::GetGoodsInEquip(int nPos) const
{
    return nPos >= 0 && nPos < kEquipSlots ? m_pEquip[nPos] : nullptr;
}

int CPlayer::GetGoodsPosInEquip(const char* pszUUID) const
{
    const CGoods* pGoods = GetGoodsByID(pszUUID);
    for (int i = 0; pGoods && i < kEquipSlots; ++i) {
        if (m_pEquip[i] == pGoods) {
            return i;
        }
    }
    return -1;
}

int CPlayer::GetFreePosCountInBags() const
{
    int n = 0;
    for (const CGoods* pSlot : m_pBag) {
        n += pSlot ? 0 : 1;
    }
    return n;
}

void CPlayer::AddGoods2PickUP(const char* pszJson)
{
    CGoods* pGoods = new CGoods();
    if (pGoods->json_decode(pszJson)) {
        m_vPickUp.push_back(pGoods);
    } else {
        delete pGoods;
    }
}

void CPlayer::CleanupPickUPGoods()
{
    for (CGoods* pGoods : m_vPickUp) {
        delete pGoods;
    }
    m_vPickUp.clear();
}

// ---- Scene and fight ----

void CPlayer::Announce(uint32_t& dwField, uint32_t dwValue, bool bShow)
{
    if (bShow && dwValue > dwField) {
        m_vAnnounced.emplace_back(dwField, dwValue);
    }
    dwField = dwValue;
}

void CPlayer::KeyMoveFromForOthers(float x, float y, float fDir, bool bLeft, bool bRight, bool bUp, bool bDown)
{
    SetPosXY(x, y);
    SetDir(fDir);
    m_bKeyLeft = bLeft;
    m_bKeyRight = bRight;
    m_bKeyUp = bUp;
    m_bKeyDown = bDown;
}
