/*
 * Fills a general from a server-style JSON object and answers questions about its equipment,
 * attributes, experience and passive skills. Decoding stores the scalar fields, rebuilds the skill
 * and property maps, and passes each item through the mounting step, which decides whether the
 * equipment map takes ownership. Experience and passive skill values are not stored but looked up
 * in config tables on each call, giving 0 when the table is absent. Attribute names in the skill
 * table are resolved through a static name map filled during static initialisation.
 */
#include "scene/CGeneral.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxResource/vxResource.h"

std::map<std::string, int> CGeneral::_mRoleproperty2index;

GRoleNameToIndex::GRoleNameToIndex(std::map<std::string, int>& names)
{
    // The macro stringises each enumerator, so a key is its exact spelling; a name used in the
    // skill table but not listed here never matches.
    static const struct {
        const char* pszName;
        ROLE_PROPERTY eIndex;
    } kNames[] = {
#define ROLE_NAME(e) {#e, e}
        ROLE_NAME(ERP_BASEHP),
        ROLE_NAME(ERP_BASEMP),
        ROLE_NAME(ERP_BASEATTACKADD),
        ROLE_NAME(ERP_BASEDEFENSEADD),
        ROLE_NAME(ERP_BASE_HPRECOVER),
        ROLE_NAME(ERP_BASE_MPRECOVER),
        ROLE_NAME(ERP_BASEHIT),
        ROLE_NAME(ERP_BASEDODGE),
        ROLE_NAME(ERP_BASECRITICAL),
        ROLE_NAME(ERP_BASECRITICAL_DEF),
        ROLE_NAME(ERP_BASECRITICAL_HURT),
        ROLE_NAME(ERP_BASECRITICAL_HURT_DEF),
        ROLE_NAME(ERP_BASE_RAGE),
#undef ROLE_NAME
    };
    for (const auto& n : kNames) {
        names[n.pszName] = n.eIndex;
    }
}

// Must stay below the map's definition: statics in one source file are constructed in order, and
// this constructor writes into that map.
static GRoleNameToIndex ginit(CGeneral::_mRoleproperty2index);

CGeneral::CGeneral()
{
    PlayActionImmediately("s000", -1, true);
}

CGeneral::~CGeneral()
{
    CleanGoods();
}

// Returns 0 and changes nothing without JSON or owner, otherwise 1, even if some items were
// refused. Scalar keys that are absent keep their earlier values, while skills and properties are
// replaced as a whole, so a missing array leaves them empty.
int CGeneral::GeneralJsonDecode(json_t* pJson, CPlayer* pOwner)
{
    if (!pJson || !pOwner) {
        return 0;
    }
    if (json_t* pIndex = json_object_get(pJson, "index")) {
        m_nIndex = jsonnum::ToInt32(pIndex);
        // Needs the new index, which selects the table row.
        ReadSkillUsingProbability();
    }
    const struct {
        const char* pszKey;
        int* pField;
    } kValues[] = {{"level", &m_nLevel}, {"star", &m_nStar},   {"nexp", &m_nExp},
                   {"color", &m_nColor}, {"state", &m_nState}, {"npower", &m_nPower}};
    for (const auto& v : kValues) {
        if (json_t* p = json_object_get(pJson, v.pszKey)) {
            *v.pField = jsonnum::ToInt32(p);
        }
    }
    m_mapSkill.clear();
    size_t i;
    json_t* pEntry;
    json_array_foreach(json_object_get(pJson, "skills"), i, pEntry)
    {
        if (json_t* pID = json_object_get(pEntry, "skillid")) {
            m_mapSkill[jsonnum::ToInt32(pID)] = jsonnum::Int(pEntry, "skilllev");
        }
    }
    // Items are merged: positions not mentioned keep their goods.
    json_array_foreach(json_object_get(pJson, "items"), i, pEntry)
    {
        const int nPos = jsonnum::Int(pEntry, "pos");
        const auto it = m_mapEquip.find(nPos);
        CGoods* pGoods = it != m_mapEquip.end() ? it->second : new CGoods();
        if (it != m_mapEquip.end()) {
            // The reused object leaves the map before decoding because its own position may
            // change. If goods at 3 decode to position 5, they are remounted at 5 only; a leftover
            // entry at 3 would make the cleanup delete them twice, or dangle if they are refused
            // below.
            m_mapEquip.erase(it);
        }
        if (!pGoods->json_decode(json_object_get(pEntry, "goods")) || !MountGoods(pGoods)) {
            delete pGoods;
        }
    }
    m_mapProperty.clear();
    json_array_foreach(json_object_get(pJson, "property"), i, pEntry)
    {
        m_mapProperty[jsonnum::Int(pEntry, "attribute")] = jsonnum::Int(pEntry, "value");
    }
    m_dwOwnerID = pOwner->GetID();
    return 1;
}

void CGeneral::ReadSkillUsingProbability()
{
    const zConfigTable* pTable = GetGeneralTable();
    if (!pTable) {
        return;
    }
    m_mapSkillRate.clear();
    std::vector<std::string> entries;
    vx::resource::stringtok(entries, pTable->cell(static_cast<uint32_t>(m_nIndex), "ai_action_skillchoose_first"),
                            "@");
    // A cell "101:30@102:70" gives 101 the value 30 and 102 the value 70. Entries without exactly
    // two parts are skipped, and a repeated skill keeps its last value.
    for (const std::string& entry : entries) {
        std::vector<std::string> pair;
        vx::resource::stringtok(pair, entry, ":");
        if (pair.size() == 2) {
            m_mapSkillRate[std::atoi(pair[0].c_str())] = std::atoi(pair[1].c_str());
        }
    }
}

// True means the map holds the goods and will delete them; on false the caller still owns them.
// Position 0 and a slot held by another object are refused, while mounting the same object again
// succeeds.
bool CGeneral::MountGoods(CGoods* pGoods)
{
    if (!pGoods) {
        return false;
    }
    const int nPos = static_cast<int>(pGoods->getEGP(EGP_EQUIPPOS));
    const auto it = m_mapEquip.find(nPos);
    if (it != m_mapEquip.end() || nPos == 0) {
        return it != m_mapEquip.end() && it->second == pGoods;
    }
    m_mapEquip[nPos] = pGoods;
    return true;
}

CGoods* CGeneral::GetEquipe(int nPos) const
{
    const auto it = m_mapEquip.find(nPos);
    return it == m_mapEquip.end() ? nullptr : it->second;
}

void CGeneral::CleanGoods()
{
    for (auto& entry : m_mapEquip) {
        delete entry.second;
    }
    m_mapEquip.clear();
    m_mapSkillRate.clear();
}

int CGeneral::GetAttribute(ROLE_PROPERTY eProperty) const
{
    const auto it = m_mapProperty.find(eProperty);
    return it == m_mapProperty.end() ? 0 : it->second;
}

namespace {

int GeneralLevelExp(int nRow, const char* pszColumn)
{
    const zConfigTable* pTable = GetGeneralLevelExpTable();
    return pTable ? pTable->cellToInt32(static_cast<uint32_t>(nRow), pszColumn) : 0;
}

}  // namespace

int CGeneral::GetCurEXP() const
{
    return GeneralLevelExp(m_nLevel, "EXPTOTAL");
}

int CGeneral::GetNextEXP() const
{
    return GeneralLevelExp(m_nLevel + 1, "EXPTOTAL");
}

int CGeneral::GetUpNeedEXP() const
{
    return GeneralLevelExp(m_nLevel, "EXPNEED");
}

int CGeneral::GetPasstiveSkillValue(int nSkill, int nLevel)
{
    const zConfigTable* pTable = GetSkillTable();
    if (!pTable) {
        return 0;
    }
    const double a = pTable->cellToFloat(static_cast<uint32_t>(nSkill), "PASSTIVE_A");
    const double b = pTable->cellToFloat(static_cast<uint32_t>(nSkill), "PASSTIVE_B");
    const double v = std::pow(a, nLevel) * b;
    // Converting an out-of-range double to int is undefined, so such results and NaN become 0.
    // Others lose their fraction: a = 1.5, b = 10 at level 2 gives 22.5, returned as 22.
    return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? static_cast<int>(v) : 0;
}

int CGeneral::GetPasstiveSkillAttribute(ROLE_PROPERTY eProperty, int nSkill, int nLevel)
{
    const zConfigTable* pTable = GetSkillTable();
    if (!pTable) {
        return 0;
    }
    for (const std::string& name :
         vx::resource::split(pTable->cell(static_cast<uint32_t>(nSkill), "PASSTIVEATTR"), "@")) {
        const auto it = _mRoleproperty2index.find(name);
        if (it != _mRoleproperty2index.end() && it->second == eProperty) {
            return GetPasstiveSkillValue(nSkill, nLevel);
        }
    }
    return 0;
}

void CGeneral::PlayActionImmediately(const char* pszAction, int nCount, bool bForce)
{
    const char* pszName = pszAction ? pszAction : "";
    // Repeating the current action with the same count lets it run on and keeps the queue; a
    // different count, or force, restarts it from time 0 and drops everything queued.
    if (!bForce && !m_listAction.empty() && m_listAction.front().strActionName == pszName &&
        m_listAction.front().nLoopTimes == nCount) {
        return;
    }
    m_animInfo.m_nCurTime = 0;
    m_animInfo.m_nLoopCount = 0;
    m_listAction.clear();
    m_listAction.push_back(tagActionInfo{pszName, nCount});
}
