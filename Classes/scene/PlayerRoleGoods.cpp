// The role's items: owned goods by uuid, 10 equipment positions and 256 bag
// slots holding uuids, counts and searches over the bag, gems, and the
// pick-up list of a fight with its request to the server.

#include <algorithm>
#include <cstring>

#include "game/GameManager.h"
#include "interface/framework/GamePromptPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/items/BackpackPage.h"
#include "interface/items/GetItemPage.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/results/SorcePage.h"
#include "net/RoleCommand.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"

namespace {

bool IsGemType(uint32_t dwType)
{
    return dwType == 5 || dwType == 6 || dwType == 7 || dwType == 13;
}

CGetItemPage* GetItemPage()
{
    CInterface* pInterface = g_pManager ? g_pManager->GetInterface() : nullptr;
    return pInterface ? pInterface->GetGetItemPage() : nullptr;
}

bool Named(const CGoods* pGoods, const char* pszName)
{
    return pszName && std::strcmp(pGoods->GetOrigName(), pszName) == 0;
}

}  // namespace

// ---- Goods and slots ----

void CPlayer::ClearGoods()
{
    for (auto& entry : m_mapGoods) {
        delete entry.second;
    }
    m_mapGoods.clear();
    for (std::string& s : m_strBag) {
        s.clear();
    }
    for (std::string& s : m_strEquip) {
        s.clear();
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

int CPlayer::IsHaveGoodsByOriname(const char* pszName) const
{
    return GetGoodsByOriName(pszName) ? 1 : 0;
}

CGoods* CPlayer::GetGoodsByOriName(const char* pszName) const
{
    for (const auto& entry : m_mapGoods) {
        if (Named(entry.second, pszName)) {
            return entry.second;
        }
    }
    return nullptr;
}

uint32_t CPlayer::GetGoodType(const char* pszUUID) const
{
    const CGoods* pGoods = GetGoodsByID(pszUUID);
    return pGoods ? pGoods->getEGP(EGP_GOODSTYPE) : 0;
}

int CPlayer::AddGoods(CGoods* pGoods, bool bToast)
{
    if (!pGoods) {
        return -1;
    }
    const uint32_t dwType = pGoods->GetGoodsType();
    if (dwType == 0 || dwType == 1) {
        RefrishEquipHint();
    }
    RefrishStone();
    if (m_mapGoods.count(pGoods->GetUUID())) {
        return -1;
    }
    m_mapGoods[pGoods->GetUUID()] = pGoods;
    for (int i = 0; i < kBagSlots; ++i) {
        if (m_strBag[i].empty()) {
            SetGoodsInBags(i, pGoods, bToast);
            return i;
        }
    }
    // Kept as the server has it: the item stays owned without a slot.
    vx::console::OutputEx(12, "AddGoods: bag full, %s owned without a slot\n", pGoods->GetUUID());
    return -1;
}

void CPlayer::DelGoodsInBags(CGoods* pGoods)
{
    if (!pGoods) {
        return;
    }
    const uint32_t dwType = pGoods->GetGoodsType();
    if (dwType == 0 || dwType == 1) {
        RefrishEquipHint();
    }
    if (dwType == 1 || (dwType >= 5 && dwType <= 13)) {
        RefrishStone();
    }
    const auto it = m_mapGoods.find(pGoods->GetUUID());
    if (it == m_mapGoods.end()) {
        return;
    }
    const int nSlot = GetGoodsPosInBags(pGoods->GetUUID());
    if (nSlot >= 0) {
        SetGoodsInBags(nSlot, nullptr, true);
    }
    CGoods* pOwned = it->second;
    m_mapGoods.erase(it);
    delete pOwned;
}

void CPlayer::SetGoodsInBags(int nSlot, CGoods* pGoods, bool bToast)
{
    if (nSlot < 0 || nSlot >= kBagSlots) {
        return;
    }
    if (!pGoods) {
        m_strBag[nSlot].clear();
        return;
    }
    m_strBag[nSlot] = pGoods->GetUUID();
    CInterface* pInterface = gm::GetInterface();
    if (CGamePromptPage* pPrompt = pInterface ? pInterface->GetGamePromptPage() : nullptr) {
        pPrompt->DoGamePromptGuide("getgoodfromserguidebyoriname", pGoods->GetOrigName());
    }
    const int nState = gm::GetGameState();
    CGoodDesc2Page* pDesc = pInterface ? pInterface->GetGoodDesc2Page() : nullptr;
    const bool bShown = pDesc && (pDesc->GetCurSeeGoodsUUID() == pGoods->GetUUID() ||
                                  pDesc->GetCurSeeGoodsUUID2() == pGoods->GetUUID());
    if (bToast && !bShown && (nState == E_MAINLOOP || nState == E_FIGHTLOOP || nState == E_JINGJICHANG)) {
        // 30482 is a downloadable format: the checked formatter.
        char szText[256];
        const std::string strColor = pDesc ? pDesc->GetGoodsPinZhiColorString(pGoods) : "#FFFFFF";
        if (vx::format::Format(szText, sizeof(szText), vx::language::GetStringByID(30482), strColor.c_str(),
                               vx::language::GetStringByID(static_cast<int>(pGoods->getEGP(EGP_DISPLAYNAME)))) >= 0) {
            std::vector<std::string> lines{szText};
            gm::TNoastL(lines, 0xccff);
        }
    }
}

void CPlayer::SetGoodsInEquip(int nPos, CGoods* pGoods)
{
    if (nPos < 0 || nPos >= kEquipSlots) {
        return;
    }
    m_nLastEquipPos = nPos;
    m_strEquip[nPos] = pGoods ? pGoods->GetUUID() : "";
}

CGoods* CPlayer::GetGoodsByPosInEquip(int nPos) const
{
    return nPos >= 0 && nPos < kEquipSlots ? GetGoodsByID(m_strEquip[nPos].c_str()) : nullptr;
}

CGoods* CPlayer::GetGoodsInBag(int nSlot) const
{
    return nSlot >= 0 && nSlot < kBagSlots ? GetGoodsByID(m_strBag[nSlot].c_str()) : nullptr;
}

int CPlayer::GetGoodsPosInBags(const char* pszUUID) const
{
    for (int i = 0; pszUUID && i < kBagSlots; ++i) {
        if (m_strBag[i] == pszUUID) {
            return i;
        }
    }
    return -1;
}

int CPlayer::GetGoodsPosInEquip(const char* pszUUID) const
{
    for (int i = 0; pszUUID && i < kEquipSlots; ++i) {
        if (m_strEquip[i] == pszUUID) {
            return i;
        }
    }
    return -1;
}

bool CPlayer::GetGoodsInBagsByPos(int nSlot) const
{
    return nSlot >= 0 && nSlot < kBagSlots && !m_strBag[nSlot].empty();
}

bool CPlayer::GetGoodsInMountByPos(int nPos) const
{
    return nPos >= 0 && nPos < kEquipSlots && !m_strEquip[nPos].empty();
}

const char* CPlayer::GetClothes(bool bCurrent) const
{
    return (bCurrent ? m_strEquip : m_strEquipBefore)[2].c_str();
}

const char* CPlayer::GetShoulder(bool bCurrent) const
{
    return (bCurrent ? m_strEquip : m_strEquipBefore)[4].c_str();
}

void CPlayer::SetEquiLevel(int nClothes, int nShoulder, int nWeapon)
{
    if (!GetMainPlayer()) {
        return;
    }
    const int kPos[3] = {2, 4, 1};
    const int nValues[3] = {nClothes, nShoulder, nWeapon};
    for (int i = 0; i < 3; ++i) {
        if (CGoods* pGoods = GetGoodsByPosInEquip(kPos[i])) {
            pGoods->setEGP(EGP_MODELGROUPID, static_cast<uint32_t>(nValues[i]));
        }
    }
}

std::map<int, int> CPlayer::GetAllEquipUpGradeLevel(int& nNeeded, int& nLowest, int& nEquipped) const
{
    std::map<int, int> levels;
    nNeeded = 7;
    int nCount = 0;
    int nMin = 0;
    for (int i = 0; i < kEquipSlots; ++i) {
        if (const CGoods* pGoods = GetGoodsByPosInEquip(i)) {
            const int nLevel = static_cast<int>(pGoods->getEGP(EGP_GOODSLEVEL));
            ++levels[nLevel];
            nMin = nCount == 0 || nLevel < nMin ? nLevel : nMin;
            ++nCount;
        }
    }
    nEquipped = nCount;
    nLowest = nCount > 0 ? nMin : 0;
    return levels;
}

// ---- Counts and searches over the bag ----

int CPlayer::GetGoodsAmountInBags(const char* pszName) const
{
    if (!pszName) {
        return 0;
    }
    int nSum = 0;
    for (const std::string& uuid : m_strBag) {
        const CGoods* pGoods = GetGoodsByID(uuid.c_str());
        nSum += pGoods && Named(pGoods, pszName) ? static_cast<int>(pGoods->getEGP(EGP_CURRENTACCOUNT)) : 0;
    }
    return nSum;
}

int CPlayer::GetBagBackGoodsNumberORIGNAME(const char* pszName) const
{
    return pszName && *pszName ? GetGoodsAmountInBags(pszName) : 0;
}

int CPlayer::GetBackPackGoodsNum(const char* pszName) const
{
    if (!pszName || !*pszName) {
        return 0;
    }
    int nSum = 0;
    for (const std::string& uuid : m_strBag) {
        const CGoods* pGoods = GetGoodsByID(uuid.c_str());
        if (pGoods && Named(pGoods, pszName)) {
            nSum += pGoods->checkEGP(EGP_CURRENTACCOUNT) ? static_cast<int>(pGoods->getEGP(EGP_CURRENTACCOUNT)) : 1;
        }
    }
    return nSum;
}

int CPlayer::GetFreePosCountInBags() const
{
    const int nCount = GetVarInt("BAG_COUNT");
    if (nCount < 1) {
        return 0;
    }
    if (nCount > kBagSlots / 16) {
        return -1;
    }
    int nFree = 0;
    for (int i = 0; i < nCount * 16; ++i) {
        nFree += m_strBag[i].empty() ? 1 : 0;
    }
    return nFree;
}

int CPlayer::GetBagsEmptyPosNum() const
{
    const int64_t nOpen = static_cast<int64_t>(GetVarInt("BAG_COUNT")) * 16;
    const int nScan = nOpen < 0 ? 0 : (nOpen > kBagSlots ? kBagSlots : static_cast<int>(nOpen));
    int nHeld = 0;
    for (int i = 0; i < nScan; ++i) {
        nHeld += GetGoodsByID(m_strBag[i].c_str()) ? 1 : 0;
    }
    const int64_t nEmpty = nOpen - nHeld;
    return nEmpty < 0 ? 0 : static_cast<int>(nEmpty > kBagSlots ? kBagSlots : nEmpty);
}

int CPlayer::GetOneEmptyPosInBag() const
{
    const int64_t nOpen = static_cast<int64_t>(GetVarInt("BAG_COUNT")) * 16;
    int nHeld = 0;
    for (const std::string& uuid : m_strBag) {
        nHeld += GetGoodsByID(uuid.c_str()) ? 1 : 0;
    }
    if (nHeld >= nOpen) {
        return -1;
    }
    for (int i = 0; i < kBagSlots; ++i) {
        if (!GetGoodsByID(m_strBag[i].c_str())) {
            return i;
        }
    }
    return -1;
}

CGoods* CPlayer::GetBestGoodsInMyPackage(const char* pszName) const
{
    CGoods* pBest = nullptr;
    uint32_t dwBest = 0;
    for (const std::string& uuid : m_strBag) {
        CGoods* pGoods = GetGoodsByID(uuid.c_str());
        if (pGoods && Named(pGoods, pszName) && pGoods->checkEGP(EGP_GOODS_BASE_POWER) &&
            pGoods->getEGP(EGP_GOODS_BASE_POWER) > dwBest) {
            pBest = pGoods;
            dwBest = pGoods->getEGP(EGP_GOODS_BASE_POWER);
        }
    }
    return pBest;
}

CGoods* CPlayer::GetBestGoodsByEquipPosInMyPackage(int nPos) const
{
    CGoods* pBest = nullptr;
    for (const std::string& uuid : m_strBag) {
        CGoods* pGoods = GetGoodsByID(uuid.c_str());
        if (!pGoods || static_cast<int>(pGoods->getEGP(EGP_EQUIPPOS)) != nPos ||
            static_cast<int>(pGoods->getEGP(EGP_LEVELLIMIT)) > GetRoleLevel() ||
            !pGoods->checkEGP(EGP_GOODS_BASE_POWER)) {
            continue;
        }
        const uint32_t dwOcc = pGoods->getEGP(EGP_OCC);
        if (dwOcc != 0 && dwOcc != m_roleProperty.occ) {
            continue;
        }
        if (!pBest || pGoods->getEGP(EGP_GOODS_BASE_POWER) >= pBest->getEGP(EGP_GOODS_BASE_POWER)) {
            pBest = pGoods;
        }
    }
    return pBest;
}

void CPlayer::GetBackPackEquippen(std::vector<std::string>& list) const
{
    for (const std::string& uuid : m_strBag) {
        const CGoods* pGoods = GetGoodsByID(uuid.c_str());
        if (!pGoods) {
            continue;
        }
        const uint32_t dwType = pGoods->getEGP(EGP_GOODSTYPE);
        if ((dwType != 2 && dwType != 3 && dwType != 15) || pGoods->getEGP(EGP_EUIP_STAR) != 0) {
            continue;
        }
        bool bMarked = false;
        for (int p = EGP_HOLE_WEAPEAN; p <= EGP_HOLE_GEM_8; ++p) {
            bMarked = bMarked || (pGoods->checkEGP(p) && pGoods->getEGP(p) != 0);
        }
        if (!bMarked) {
            list.push_back(uuid);
        }
    }
}

void CPlayer::GetBackPackData(std::vector<CBackpackPage::BACKPACKGOODS>& rows)
{
    rows.clear();
    for (const std::string& uuid : m_strBag) {
        const CGoods* pGoods = GetGoodsByID(uuid.c_str());
        if (!pGoods) {
            continue;
        }
        CBackpackPage::BACKPACKGOODS row;
        row.strUUID = uuid;
        row.nAmount = static_cast<int>(pGoods->getEGP(EGP_CURRENTACCOUNT));
        row.nGoodsType = static_cast<int>(pGoods->getEGP(EGP_GOODSTYPE));
        pGoods->GetGoodsIconRenderId(row.nImageSetID, row.nIconID);
        row.nQuality = static_cast<int>(pGoods->getEGP(EGP_PINZHI));
        rows.push_back(row);
    }
    ++m_nBackPackRefresh;
    RefrishEquipHint();
    RefrishStone();
}

// ---- Gems ----

namespace {

tagStoneInfo StoneRow(const CGoods* pGoods)
{
    tagStoneInfo row;
    row.strUUID = pGoods->GetUUID();
    row.nBackImageSet = pGoods->GetGoodsIconBackgroundImageSetID();
    row.nBackIcon = pGoods->GetGoodsBackgroundIconID();
    pGoods->GetGoodsIconRenderId(row.nImageSet, row.nIcon);
    return row;
}

}  // namespace

void CPlayer::GetStoneList(std::vector<tagStoneInfo>& list) const
{
    list.clear();
    for (const std::string& uuid : m_strBag) {
        const CGoods* pGoods = GetGoodsByID(uuid.c_str());
        if (pGoods && IsGemType(pGoods->getEGP(EGP_GOODSTYPE)) && pGoods->getEGP(EGP_GEM_LEVEL) <= 7) {
            list.push_back(StoneRow(pGoods));
        }
    }
}

void CPlayer::AddInStoneList(std::vector<tagStoneInfo>& list, const char* pszUUID) const
{
    if (const CGoods* pGoods = GetGoodsByID(pszUUID)) {
        list.push_back(StoneRow(pGoods));
    }
}

void CPlayer::DelInStoneList(std::vector<tagStoneInfo>& list, const char* pszUUID) const
{
    const std::string uuid = pszUUID ? pszUUID : "";
    list.erase(std::remove_if(list.begin(), list.end(), [&](const tagStoneInfo& r) { return r.strUUID == uuid; }),
               list.end());
}

void CPlayer::DeleteInListByLevel(std::vector<tagStoneInfo>& list, int nLevel) const
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const tagStoneInfo& r) {
                                  const CGoods* pGoods = GetGoodsByID(r.strUUID.c_str());
                                  return !pGoods || static_cast<int>(pGoods->getEGP(EGP_GEM_LEVEL)) != nLevel;
                              }),
               list.end());
}

void CPlayer::DeleteTypeInStoneList(std::vector<tagStoneInfo>& list, int nType) const
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const tagStoneInfo& r) {
                                  const CGoods* pGoods = GetGoodsByID(r.strUUID.c_str());
                                  return !pGoods || static_cast<int>(pGoods->getEGP(EGP_GOODSTYPE)) == nType;
                              }),
               list.end());
}

void CPlayer::GetBaoShiList(std::map<std::string, int>& gems, const char* pszName) const
{
    gems.clear();
    for (const std::string& uuid : m_strBag) {
        const CGoods* pGoods = GetGoodsByID(uuid.c_str());
        if (pGoods && pGoods->checkEGP(EGP_GOODSTYPE) && IsGemType(pGoods->getEGP(EGP_GOODSTYPE)) &&
            pGoods->getEGP(EGP_GEM_LEVEL) <= 5 && (!pszName || !*pszName || Named(pGoods, pszName))) {
            gems[uuid] = 0;
        }
    }
}

void CPlayer::GetBaoShiList(CGoods* pItem, std::map<std::string, int>& gems) const
{
    if (!pItem || !pItem->checkEGP(EGP_GOODSTYPE)) {
        return;
    }
    int nSocket = -1;
    for (int s = 0; s < 9 && nSocket < 0; ++s) {
        nSocket = pItem->checkEGP(EGP_HOLE_GEM_GJ + s) ? s : -1;
    }
    if (nSocket < 0) {
        return;
    }
    for (const std::string& uuid : m_strBag) {
        const CGoods* pGoods = GetGoodsByID(uuid.c_str());
        if (pGoods && pGoods->checkEGP(EGP_GOODSTYPE) &&
            pGoods->getEGP(EGP_GOODSTYPE) == static_cast<uint32_t>(5 + nSocket)) {
            gems[uuid] = 0;
        }
    }
}

void CPlayer::GetGeneralBaoShiList(int nGeneral, int nPos, std::map<std::string, int>& gems) const
{
    if (const CGeneral* pGeneral = GetGeneralByID(nGeneral)) {
        GetBaoShiList(pGeneral->GetEquipe(nPos), gems);
    }
}

// ---- Pick-up list ----

int CPlayer::AddGoods2PickUP(const char* pszJson)
{
    if (!pszJson) {
        return 0;
    }
    CGameObject* pParked = CGameObject::FindFromGarbage(TYPE_GOODS);
    CGoods* pGoods = pParked ? static_cast<CGoods*>(pParked) : new CGoods();
    if (!pGoods->json_decode(pszJson)) {
        delete pGoods;
        return -1;
    }
    if (pGoods->GetGoodsType() == 1) {
        for (size_t i = 0; i < m_vPickUp.size(); ++i) {
            CGoods* pEntry = m_vPickUp[i];
            if (pEntry && std::strcmp(pEntry->GetOrigName(), pGoods->GetOrigName()) == 0) {
                pEntry->setEGP(EGP_CURRENTACCOUNT,
                               pEntry->getEGP(EGP_CURRENTACCOUNT) + pGoods->getEGP(EGP_CURRENTACCOUNT));
                delete pGoods;
                if (CGetItemPage* pPage = GetItemPage()) {
                    pPage->OnAddGoods(static_cast<int>(m_vPickUp.size()) - 1, false);
                }
                return static_cast<int>(i);
            }
        }
    }
    m_vPickUp.push_back(pGoods);
    if (CGetItemPage* pPage = GetItemPage()) {
        pPage->OnAddGoods(static_cast<int>(m_vPickUp.size()) - 1, true);
    }
    return static_cast<int>(m_vPickUp.size() - 1);
}

CGoods* CPlayer::GetPickUPGoods(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_vPickUp.size()) ? m_vPickUp[static_cast<size_t>(nIndex)]
                                                                        : nullptr;
}

void CPlayer::CleanupPickUPGoods()
{
    for (CGoods* pGoods : m_vPickUp) {
        delete pGoods;
    }
    m_vPickUp.clear();
}

CGoods* CPlayer::FindScenePickUp()
{
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return nullptr;
    }
    CGoods* pBest = nullptr;
    float fBest = 0.0f;
    const kmVec2 me{GetPosX(), GetPosY()};
    for (const auto& entry : pScene->GetChildMap()) {
        if (entry.second->GetType() != TYPE_GOODS || entry.second->IsDelete()) {
            continue;
        }
        CGoods* pGoods = static_cast<CGoods*>(entry.second);
        const kmVec2 at{pGoods->GetPosX(), pGoods->GetPosY()};
        const float d = vx::math::MathP2PDistance(&me, &at);
        if (!pBest || d < fBest) {
            pBest = pGoods;
            fBest = d;
        }
    }
    return pBest;
}

int CPlayer::ReQuest2PickUpGoods(const char* pszName, const char* pszUUID, float x, float y)
{
    CInterface* pInterface = gm::GetInterface();
    if (CPromptPage* pPrompt = pInterface ? pInterface->GetPromptPage() : nullptr) {
        pPrompt->Addgoldprompt(pszName ? pszName : "", kmVec3{x, y, 0.0f}, -1);
    }
    CScene* pScene = GetCurrentScene();
    if (pScene && (pScene->GetSceneType() == 0 || pScene->GetSceneType() == 9)) {
        return 0;
    }
    const char* pszID = pszUUID ? pszUUID : "";
    // A cut uuid would name another item: a uuid that does not fit is refused.
    if (std::strlen(pszID) > 63) {
        vx::console::OutputEx(12, "ReQuest2PickUpGoods: uuid of %zu bytes refused\n", std::strlen(pszID));
        return 0;
    }
    Cmd::stPickUpGoodsCmd cmd;
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 71;
    std::memcpy(cmd.szUUID, pszID, std::strlen(pszID));
    gm::SendMsgToServer(&cmd.head.head, sizeof(cmd));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,uuid:%s]\n", 1, 71, cmd.szUUID);
    return 0;
}

int CPlayer::ReQuest2PickUpGoods(CGoods* pGoods)
{
    if (!pGoods) {
        return 0;
    }
    CScene* pScene = GetCurrentScene();
    CInterface* pPages = gm::GetInterface();
    if (CSorcePage* pScore = pScene && pScene->isfightmap == 1 && pPages ? pPages->GetScorePage() : nullptr) {
        pScore->SetRewardByGoods(pGoods);
    }
    if (pScene && pScene->GetSceneType() == 9) {
        return 0;
    }
    return ReQuest2PickUpGoods(pGoods->GetName(), pGoods->GetUUID(), pGoods->GetPosX(), pGoods->GetPosY());
}

int CPlayer::SendCmdToMe(Cmd::t_NullCmd* pCmd, int nLen)
{
    if (!pCmd || nLen < 0) {
        return 0;
    }
    std::vector<char> buffer(sizeof(Cmd::stSendCmdToMeCmd) + static_cast<size_t>(nLen), 0);
    Cmd::stSendCmdToMeCmd* pRelay = reinterpret_cast<Cmd::stSendCmdToMeCmd*>(buffer.data());
    pRelay->head.head.byCmd = 1;
    pRelay->head.head.byParam = 50;
    pRelay->dwLen = static_cast<uint32_t>(nLen);
    std::memcpy(buffer.data() + sizeof(Cmd::stSendCmdToMeCmd), pCmd, static_cast<size_t>(nLen));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 50, nLen);
    return gm::SendMsgToServer(&pRelay->head.head, static_cast<int>(buffer.size()));
}
