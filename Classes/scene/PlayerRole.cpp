// The role JSON of the init-data message: one call fills the whole role
// (identity, currencies, goods and slots, quests, friends, titles, union,
// role variables, pets, wings, generals, formation, drill results).

#include <cstring>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/GamePromptPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/login/NewCreateRolePage.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Spirit.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxResource/vxResource.h"

namespace {

// Copies a JSON string into a fixed text field, cut and terminated.
void CopyText(char* pszOut, size_t nSize, const json_t* pText)
{
    const char* psz = json_string_value(pText);
    std::strncpy(pszOut, psz ? psz : "", nSize - 1);
    pszOut[nSize - 1] = '\0';
}

// Loops over keyed sub-objects ("%dsprite", "wing%d", ...) stop at the number
// of keys the object holds, whatever count the server wrote.
size_t KeyedCount(const json_t* pObject, const char* pszCountKey)
{
    const int64_t n = jsonnum::ToInt64(json_object_get(pObject, pszCountKey));
    const size_t nKeys = json_object_size(pObject);
    return n < 1 ? 0 : (static_cast<uint64_t>(n) < nKeys ? static_cast<size_t>(n) : nKeys);
}

bool TaskKept(int nTaskID)
{
    const zConfigTable* pTask = GetTaskTable();
    if (!pTask) {
        return true;
    }
    const uint32_t dwRow = static_cast<uint32_t>(nTaskID);
    return pTask->cellToInt32(dwRow, "TTYPE") > 0 && pTask->cellToInt32(dwRow, "ISDELETE") <= 0;
}

void PutTask(std::map<int, taskItem*>& tasks, int nKey, taskItem* pTask)
{
    taskItem*& pSlot = tasks[nKey];
    delete pSlot;
    pSlot = pTask;
}

CNewCreateRolePage* CreateRolePage()
{
    CInterface* pInterface = g_pManager ? g_pManager->GetInterface() : nullptr;
    return pInterface ? pInterface->GetNewCreateRolePage() : nullptr;
}

}  // namespace

int CPlayer::json_decode(const char* pszText, size_t nLength)
{
    vx::console::OutputEx(11, "json Decode Player \n");
    json_error_t error;
    json_t* pRoot = pszText ? json_loadb(pszText, nLength, 0, &error) : nullptr;
    if (!pRoot) {
        vx::console::OutputEx(12, "role data: not JSON (%s)\n", pszText ? error.text : "no text");
        return 0;
    }
    if (json_t* pMining = json_object_get(pRoot, "ismining")) {
        m_bRoleMining = jsonnum::ToUInt32(pMining) != 0;
        if (json_t* pPosX = json_object_get(pRoot, "mineposx")) {
            m_fMinePosX = static_cast<float>(json_number_value(pPosX));
        }
    }
    int nResult = 1;
    json_t* pBase = json_object_get(pRoot, "rolebase");
    if (!json_is_object(pBase)) {
        nResult = 0;
        vx::console::OutputEx(12, "role data: no \"rolebase\"\n");
    } else {
        json_decode_rolebase(pBase, nResult);
    }
    if (!nResult) {
        json_decref(pRoot);
        return 0;
    }
    json_t* pItems = json_object_get(pRoot, "items");
    json_decode_items(pItems);
    if (pItems) {
        RefrishEquipHint();
        RefrishStone();
    }
    json_decode_skills(json_object_get(pRoot, "skills"));
    json_decode_bags(json_object_get(pRoot, "bags"));
    json_decode_tasks(json_object_get(pRoot, "tasks"));
    json_decode_friend(json_object_get(pRoot, "friends"));
    json_decode_titles(json_object_get(pRoot, "titles"));
    json_decode_union(json_object_get(pRoot, "union"));
    json_decode_svars(json_object_get(pRoot, "svars"));
    json_decode_sprite(json_object_get(pRoot, "sprite"));
    json_decode_maps(json_object_get(pRoot, "maps"));
    if (json_t* pTeam = json_object_get(pRoot, "team")) {
        m_bTeamLeader = jsonnum::ToInt32(pTeam) != 0;
    }
    if (json_t* pArena = json_object_get(pRoot, "arenarank"); json_is_object(pArena)) {
        m_nArenaLevel = jsonnum::Int(pArena, "lev");
        m_nArenaRank = jsonnum::Int(pArena, "rank");
        m_nFightLevel = jsonnum::Int(pArena, "fightlev");
    }
    json_decode_horcrux(json_object_get(pRoot, "horcrux"));
    json_decode_acupoint(json_object_get(pRoot, "acupoint"));
    if (json_t* pSpirit = json_object_get(pRoot, "spirit"); json_is_object(pSpirit)) {
        CSpirit* pNew = new CSpirit();
        pNew->json_decode(pSpirit);
        pNew->SetPosX(GetPosX());
        pNew->SetPosY(GetPosY());
        delete m_pSpirit;
        m_pSpirit = pNew;
    }
    json_decode_generals(json_object_get(pRoot, "generals"));
    json_decode_activityinfo(json_object_get(pRoot, "acivityinfo"));
    json_decref(pRoot);

    UpdatePlayerFinalProperty();
    SetMaxHP(GetFinalHP());
    SetHP(GetFinalHP());
    SetMaxMP(GetFinalMP());
    SetMP(GetFinalMP());
    if (IsMainPlayer()) {
        PreLoadAllSkill();
        CInterface* pInterface = gm::GetInterface();
        if (CGamePromptPage* pPrompt = pInterface ? pInterface->GetGamePromptPage() : nullptr) {
            pPrompt->DoGamePromptGuide("checklostfunction", "");
        }
    }
    if (const zConfigTable* pSound = GetPlayerSoundTable()) {
        const uint32_t dwOcc = m_roleProperty.occ;
        m_vecHitSound = vx::resource::split(pSound->cell(dwOcc, "BeAttackSound"), "#");
        m_vecDeadSound = vx::resource::split(pSound->cell(dwOcc, "DeadSound"), "#");
    }
    UpdatePlayerFinalProperty();
    if (IsMainPlayer()) {
        vx::console::OutputEx(11, "role %s level %d vip %u free bag slots %d\n", GetName(), GetRoleLevel(),
                              GetVipLevel(), GetFreePosCountInBags());
    }
    return 1;
}

void CPlayer::json_decode_rolebase(json_t* pBase, int& nResult)
{
    json_t* pName = json_object_get(pBase, "rname");
    if (!json_is_string(pName)) {
        vx::console::OutputEx(12, "role data: no \"rname\"\n");
        nResult = 0;
        return;
    }
    SetName(json_string_value(pName));
    json_t* pRoleID = json_object_get(pBase, "roleid");
    if (!pRoleID) {
        vx::console::OutputEx(12, "role data: no \"roleid\"\n");
        nResult = 0;
        return;
    }
    SetID(jsonnum::ToUInt32(pRoleID));
    json_t* pAccount = json_object_get(pBase, "accid");
    if (!pAccount) {
        vx::console::OutputEx(12, "role data: no \"accid\"\n");
        nResult = 0;
        return;
    }
    vx::format::Format(m_szAccountID, sizeof(m_szAccountID), "%u", jsonnum::ToUInt32(pAccount));

    auto take = [pBase](const char* pszKey, uint32_t& dwField) {
        if (json_t* p = json_object_get(pBase, pszKey)) {
            dwField = jsonnum::ToUInt32(p);
        }
    };
    take("datainit", m_roleProperty.datainit);
    if (json_t* pOcc = json_object_get(pBase, "occ")) {
        m_roleProperty.occ = jsonnum::ToUInt32(pOcc);
        if (CNewCreateRolePage* pPage = CreateRolePage()) {
            CNewCreateRolePage::tagNewRoleInfo info;
            pPage->GetModelInfo(static_cast<int>(m_roleProperty.occ), info);
            SetModelID(static_cast<uint32_t>(info.nModelID));
        }
    }
    take("occlevel", m_roleProperty.occlevel);
    take("gm", m_roleProperty.gm);
    take("money", m_roleProperty.money);
    take("gold", m_roleProperty.gold);
    take("critters", m_roleProperty.critters);
    take("essence", m_roleProperty.essence);
    take("energy", m_roleProperty.energy);
    take("vipexp", m_roleProperty.vipexp);
    CalVipLevel();
    take("achievement", m_roleProperty.achievement);
    if (json_t* pLevel = json_object_get(pBase, "level")) {
        SetRoleLevel(static_cast<int>(jsonnum::ToUInt32(pLevel)));
        m_nDecodeLevel = GetLevel();
    }
    if (json_t* pExp = json_object_get(pBase, "exp64")) {
        // Only the low word is kept (the high word is set to 0).
        m_roleProperty.explow = jsonnum::ToUInt32(pExp);
        m_roleProperty.exphigh = 0;
    }
}

void CPlayer::json_decode_items(json_t* pItems)
{
    if (!json_is_array(pItems)) {
        return;
    }
    size_t i;
    json_t* pEntry;
    json_array_foreach(pItems, i, pEntry)
    {
        const char* pszUID = json_string_value(json_object_get(pEntry, "uid"));
        if (!pszUID) {
            continue;
        }
        json_t* pItem = json_object_get(pEntry, "item");
        const auto it = m_mapGoods.find(pszUID);
        if (it != m_mapGoods.end()) {
            it->second->json_decode(pItem);
            continue;
        }
        CGameObject* pParked = CGameObject::FindFromGarbage(TYPE_GOODS);
        CGoods* pGoods = pParked ? static_cast<CGoods*>(pParked) : new CGoods();
        pGoods->json_decode(pItem);
        m_mapGoods[pszUID] = pGoods;
    }
}

void CPlayer::json_decode_skills(json_t* pSkills)
{
    DecodeSkillMaps(pSkills);
    if (json_t* pShift = json_object_get(pSkills, "shift")) {
        m_nShift = jsonnum::ToInt32(pShift);
    }
}

void CPlayer::json_decode_bags(json_t* pBags)
{
    if (!json_is_object(pBags)) {
        return;
    }
    const struct {
        const char* pszKey;
        std::string* pSlots;
        size_t nSlots;
    } kLists[] = {{"equip", m_strEquip, kEquipSlots}, {"bags", m_strBag, kBagSlots}};
    for (const auto& list : kLists) {
        json_t* pArray = json_object_get(pBags, list.pszKey);
        for (size_t i = 0; i < json_array_size(pArray) && i < list.nSlots; ++i) {
            const char* pszUUID = json_string_value(json_array_get(pArray, i));
            list.pSlots[i] = pszUUID ? pszUUID : "";
        }
    }
}

void CPlayer::json_decode_tasks(json_t* pTasks)
{
    if (!json_is_object(pTasks)) {
        return;
    }
    if (json_t* pMain = json_object_get(pTasks, "maintask"); json_is_object(pMain)) {
        m_mainTask.id = jsonnum::Int(pMain, "taskid");
        m_mainTask.state = jsonnum::Int(pMain, "taskstate");
        m_mainTask.process = jsonnum::Int(pMain, "taskprocess");
    }
    const struct {
        const char* pszKey;
        std::map<int, taskItem*>* pMap;
        bool bByIndex;
        bool bTarget;
    } kLists[] = {{"circletask", &m_mapCircleTask, false, false},
                  {"hunttask", &m_mapHuntTask, true, true},
                  {"dailytask", &m_mapDailyTask, false, true}};
    for (const auto& list : kLists) {
        size_t i;
        json_t* pEntry;
        json_array_foreach(json_object_get(pTasks, list.pszKey), i, pEntry)
        {
            taskItem* pTask = new taskItem();
            pTask->id = jsonnum::Int(pEntry, "taskid");
            if (!TaskKept(pTask->id)) {
                delete pTask;
                continue;
            }
            pTask->state = jsonnum::Int(pEntry, "taskstate");
            pTask->process = jsonnum::Int(pEntry, "taskprocess");
            if (list.bTarget) {
                pTask->target = jsonnum::Int(pEntry, "maxprocess");
                pTask->star = jsonnum::Int(pEntry, "star");
            }
            PutTask(*list.pMap, list.bByIndex ? static_cast<int>(i) : pTask->id, pTask);
        }
    }
}

void CPlayer::json_decode_friend(json_t* pFriends)
{
    size_t i;
    json_t* pEntry;
    json_array_foreach(pFriends, i, pEntry)
    {
        s_friend f;
        f.roleid = jsonnum::Int(pEntry, "roleid");
        CopyText(f.name, sizeof(f.name), json_object_get(pEntry, "name"));
        f.level = jsonnum::Int(pEntry, "level");
        f.online = json_is_true(json_object_get(pEntry, "bonline"));
        json_t* pOcc = json_object_get(pEntry, "occ");
        f.occ = pOcc ? jsonnum::ToInt32(pOcc) : 1;
        f.power = jsonnum::Int(pEntry, "npower");
        m_mapFriend[f.roleid] = f;
    }
}

void CPlayer::json_decode_titles(json_t* pTitles)
{
    if (!json_is_object(pTitles)) {
        return;
    }
    m_mapAchieve.clear();
    m_mapTitle.clear();
    m_mapShowTitle.clear();
    size_t i;
    json_t* pEntry;
    json_array_foreach(json_object_get(pTitles, "acharray"), i, pEntry)
    {
        stAchieveInfo info;
        info.achid = jsonnum::Int(pEntry, "achid");
        info.state = static_cast<uint8_t>(jsonnum::Int(pEntry, "state"));
        info.time = jsonnum::Int(pEntry, "time");
        info.nreward = jsonnum::Int(pEntry, "nreward");
        size_t j;
        json_t* pStep;
        json_array_foreach(json_object_get(pEntry, "step"), j, pStep)
        {
            stAchStep step;
            step.index = jsonnum::Int(pStep, "index");
            step.curstep = jsonnum::Int(pStep, "curstep");
            step.breach = jsonnum::Int(pStep, "breach") > 0;
            info.steps[step.index] = step;
        }
        m_mapAchieve[info.achid] = info;
    }
    json_array_foreach(json_object_get(pTitles, "titlearray"), i, pEntry)
    {
        stUseTitle title;
        CopyText(title.szTitle, sizeof(title.szTitle), json_object_get(pEntry, "title"));
        title.dwValue = jsonnum::UInt(pEntry, "time");
        title.dwState = jsonnum::UInt(pEntry, "state");
        m_mapTitle[title.szTitle] = title;
    }
    if (json_t* pCur = json_object_get(pTitles, "curtitle"); json_is_object(pCur)) {
        m_curTitle.dwValue = jsonnum::UInt(pCur, "time");
        m_curTitle.dwState = jsonnum::UInt(pCur, "state");
        if (json_t* pText = json_object_get(pCur, "title"); json_is_string(pText)) {
            CopyText(m_curTitle.szTitle, sizeof(m_curTitle.szTitle), pText);
        }
    }
    if (!m_mapTitle.empty()) {
        ScreenShowTitle();
    }
    if (json_t* pPoints = json_object_get(pTitles, "achpoint")) {
        m_nAchPoint = jsonnum::ToInt32(pPoints);
    }
}

void CPlayer::json_decode_union(json_t* pUnion)
{
    if (!json_is_object(pUnion)) {
        return;
    }
    m_union.nUnionID = jsonnum::Int(pUnion, "unionid");
    m_union.nLogo = jsonnum::Int(pUnion, "logo");
    m_union.nPosition = jsonnum::Int(pUnion, "position");
    m_union.nClass = jsonnum::Int(pUnion, "nclass");
    m_union.nDegree = jsonnum::Int(pUnion, "ndegree");
    json_t* pName = json_object_get(pUnion, "unionname");
    if (!pName) {
        return;
    }
    if (m_union.nClass > 0 || m_union.nDegree > 0) {
        // The format is a language text (downloadable): the checked formatter.
        if (vx::format::Format(m_union.szUnionName, sizeof(m_union.szUnionName), vx::language::GetStringByID(100181),
                               m_union.nDegree, m_union.nClass) < 0) {
            m_union.szUnionName[0] = '\0';
        }
    } else if (json_is_string(pName)) {
        CopyText(m_union.szUnionName, sizeof(m_union.szUnionName), pName);
    }
}

void CPlayer::json_decode_svars(json_t* pSvars)
{
    json_t* pVars = json_object_get(pSvars, "vars");
    if (!json_is_array(pVars)) {
        return;
    }
    ClearVars();
    size_t i;
    json_t* pEntry;
    json_array_foreach(pVars, i, pEntry)
    {
        const char* pszName = json_string_value(json_object_get(pEntry, "varsname"));
        json_t* pValue = json_object_get(pEntry, "varvalue");
        if (pszName && *pszName && pValue) {
            StoreVar(pszName, json_deep_copy(pValue));
        }
    }
    m_nUnionContribute = GetVarInt("UNION_CONTRIBUTE_VAL");
}

void CPlayer::json_decode_sprite(json_t* pSprite)
{
    if (!json_is_object(pSprite)) {
        return;
    }
    ClearSpirit();
    const size_t n = KeyedCount(pSprite, "spritenum");
    char szKey[32];
    for (size_t i = 0; i < n; ++i) {
        vx::format::Format(szKey, sizeof(szKey), "%dsprite", static_cast<int>(i));
        json_t* pOne = json_object_get(pSprite, szKey);
        if (!json_is_object(pOne)) {
            continue;
        }
        CSpirit* pSpirit = new CSpirit();
        pSpirit->json_decode(pOne);
        pSpirit->SetPosX(GetPosX());
        pSpirit->SetPosY(GetPosY());
        m_vecSpirit.push_back(pSpirit);
    }
}

void CPlayer::json_decode_maps(json_t* pMaps)
{
    size_t i;
    json_t* pEntry;
    json_array_foreach(pMaps, i, pEntry)
    {
        tagMapFinishItem item;
        item.mapid = jsonnum::Int(pEntry, "mapid");
        item.sceneid = jsonnum::Int(pEntry, "sceneid");
        item.score = jsonnum::Int(pEntry, "score");
        m_mapMapScore[MapScoreKey(item.mapid, item.sceneid)] = item;
    }
}

void CPlayer::json_decode_horcrux(json_t* pHorcrux)
{
    if (!json_is_object(pHorcrux)) {
        return;
    }
    const struct {
        const char* pszKey;
        int32_t* pField;
    } kValues[] = {{"steps", &m_wing.curStep}, {"level", &m_wing.curLevel}, {"curexp", &m_wing.curExp},
                   {"curwing", &m_wing.curWing}};
    for (const auto& v : kValues) {
        if (json_t* p = json_object_get(pHorcrux, v.pszKey)) {
            *v.pField = jsonnum::ToInt32(p);
        }
    }
    m_wing.wingSet.clear();
    const size_t n = KeyedCount(pHorcrux, "wingnum");
    char szKey[32];
    for (size_t i = 0; i < n; ++i) {
        vx::format::Format(szKey, sizeof(szKey), "wing%d", static_cast<int>(i));
        if (json_t* pWing = json_object_get(pHorcrux, szKey)) {
            m_wing.wingSet.insert(jsonnum::ToInt32(pWing));
        }
    }
}

void CPlayer::json_decode_acupoint(json_t* pAcupoint)
{
    if (!json_is_object(pAcupoint) || !IsMainPlayer()) {
        return;
    }
    CInterface* pInterface = g_pManager->GetInterface();
    CMeridianSystemPage* pPage = pInterface ? pInterface->GetMeridianSystemPage() : nullptr;
    if (!pPage) {
        return;
    }
    const size_t n = KeyedCount(pAcupoint, "acupointdatanum");
    char szKey[32];
    for (size_t i = 0; i < n; ++i) {
        vx::format::Format(szKey, sizeof(szKey), "%dacupointdata", static_cast<int>(i));
        json_t* pOne = json_object_get(pAcupoint, szKey);
        json_t* pID = json_object_get(pOne, "id");
        json_t* pExp = json_object_get(pOne, "exp");
        json_t* pTotal = json_object_get(pOne, "exptotal");
        json_t* pLevel = json_object_get(pOne, "level");
        if (pID && pExp && pTotal && pLevel) {
            pPage->SetAcupointInfo(jsonnum::ToInt32(pID), jsonnum::ToInt32(pLevel), jsonnum::ToInt32(pExp),
                                   jsonnum::ToInt32(pTotal), false);
        }
    }
    pPage->SetOpneStatic();
}

void CPlayer::json_decode_generals(json_t* pGenerals)
{
    if (!json_is_object(pGenerals)) {
        return;
    }
    if (json_t* pLevel = json_object_get(pGenerals, "zhenfalevel")) {
        m_nZhenfaLevel = jsonnum::ToInt32(pLevel);
    }
    size_t i;
    json_t* pEntry;
    json_array_foreach(json_object_get(pGenerals, "generals"), i, pEntry)
    {
        CGeneral* pGeneral = new CGeneral();
        if (pGeneral->GeneralJsonDecode(pEntry, this) != 1 || !AddGeneral(pGeneral)) {
            delete pGeneral;
        }
    }
    CInterface* pInterface = g_pManager ? g_pManager->GetInterface() : nullptr;
    if (CMilitaryOfficerMainPage* pPage = pInterface ? pInterface->GetMilitaryOfficerMainPage() : nullptr) {
        pPage->GetGeneralList();
    }
    json_array_foreach(json_object_get(pGenerals, "collectproperty"), i, pEntry)
    {
        const int v = jsonnum::ToInt32(pEntry);
        m_mapCollectProperty[v] = v;
    }
    m_mapZhenfa.clear();
    json_array_foreach(json_object_get(pGenerals, "zhenfa"), i, pEntry)
    {
        m_mapZhenfa[jsonnum::Int(pEntry, "index")] = jsonnum::Int(pEntry, "genid");
    }
}

void CPlayer::json_decode_activityinfo(json_t* pInfo)
{
    if (!json_is_object(pInfo)) {
        return;
    }
    m_mapYanWu.clear();
    size_t i;
    json_t* pEntry;
    json_array_foreach(json_object_get(pInfo, "yanwu"), i, pEntry)
    {
        S_YanWu yanwu;
        yanwu.type = jsonnum::Int(pEntry, "type");
        yanwu.star = jsonnum::Int(pEntry, "star");
        m_mapYanWu[yanwu.type] = yanwu;
    }
}

// ---- Occupation names, pets, generals, vital values ----

std::string CPlayer::GetOccName(int nLevel)
{
    if (m_vecOccName.empty()) {
        if (CNewCreateRolePage* pPage = CreateRolePage()) {
            CNewCreateRolePage::tagNewRoleInfo info;
            pPage->GetModelInfo(static_cast<int>(m_roleProperty.occ), info);
            m_vecOccName = info.vOccNames;
        }
    }
    if (m_vecOccName.empty()) {
        return std::string();
    }
    const int64_t nIndex = nLevel == -1 ? static_cast<int64_t>(m_roleProperty.occlevel) : nLevel;
    return m_vecOccName[nIndex >= 0 && nIndex < static_cast<int64_t>(m_vecOccName.size()) ? nIndex : 0];
}

const char* CPlayer::GetFinalOccName()
{
    m_szFinalOccName[0] = '\0';
    if (m_roleProperty.occlevel == 1) {
        if (m_roleProperty.occ >= 1 && m_roleProperty.occ <= 4) {
            vx::format::Format(m_szFinalOccName, sizeof(m_szFinalOccName), "%s",
                               vx::language::GetStringByID(11190 + static_cast<int>(m_roleProperty.occ)));
        }
    } else {
        vx::format::Format(m_szFinalOccName, sizeof(m_szFinalOccName), "%s", GetOccName(-1));
    }
    return m_szFinalOccName;
}

void CPlayer::ClearSpirit()
{
    for (CSpirit* p : m_vecSpirit) {
        delete p;
    }
    m_vecSpirit.clear();
}

void CPlayer::UpdateSpriteData(Cmd::tagGetSpriteData::Sprite sprite)
{
    if (!IsMainPlayer()) {
        return;
    }
    CSpirit* pFound = nullptr;
    for (CSpirit* p : m_vecSpirit) {
        if (p->GetID() == sprite.id) {
            pFound = p;
            break;
        }
    }
    if (!pFound) {
        pFound = new CSpirit();
        pFound->SetPosX(GetPosX());
        pFound->SetPosY(GetPosY());
        m_vecSpirit.push_back(pFound);
    }
    pFound->UpDateSpriteData(sprite);
    UpdatePlayerFinalProperty();
}

int CPlayer::AddGeneral(CGeneral* pGeneral)
{
    if (!pGeneral || pGeneral->GetIndex() <= 0) {
        return 0;
    }
    CGeneral*& pSlot = m_mapGeneral[pGeneral->GetIndex()];
    if (pSlot != pGeneral) {
        delete pSlot;
    }
    pSlot = pGeneral;
    return 1;
}

CGeneral* CPlayer::GetGeneralByID(int nIndex) const
{
    const auto it = m_mapGeneral.find(nIndex);
    return it == m_mapGeneral.end() ? nullptr : it->second;
}

void CPlayer::ClearGenerals()
{
    for (auto& entry : m_mapGeneral) {
        delete entry.second;
    }
    m_mapGeneral.clear();
}

void CPlayer::ClearTasks()
{
    for (auto* pMap : {&m_mapCircleTask, &m_mapHuntTask, &m_mapDailyTask}) {
        for (auto& entry : *pMap) {
            delete entry.second;
        }
        pMap->clear();
    }
}

bool CPlayer::IsMainPlayer() const
{
    // Without a game manager (the role tool) no player is the main one.
    return g_pManager && g_pManager->GetMainPlayer() == this;
}

void CPlayer::ResetServerPlayer()
{
    Cmd::stResetServerPlayerCmd cmd;
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 247;
    cmd.head.dwSubId = 95;
    cmd.dwHP = GetHP();
    cmd.dwMP = GetMP();
    cmd.dwHPRecover = GetFinalHPRecover() + GetBufferHPRecoverAdd();
    cmd.dwMPRecover = GetFinalMPRecover() + GetBufferMPRecoverAdd();
    gm::SendMsgToServer(&cmd.head.head, sizeof(cmd));
}
