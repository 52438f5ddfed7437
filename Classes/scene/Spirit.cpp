/*
 * Fills a pet from server data and keeps its animation queue. Both JSON and message data end in
 * UpDateSpriteData, which copies the values and then has LookUpFactors derive the table-based ones
 * from them. The animation methods touch only the queue and the restart counter.
 */
#include "scene/Spirit.h"

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "vxFormat/vxFormat.h"

namespace {

// The order is fixed: json_decode reads the values by these positions.
const char* const kSpriteKeys[13] = {"id",   "type",      "lv",       "lvexp",       "lvallexp",
                                     "star", "starexp",   "starallexp", "state",     "character",
                                     "cruiseid", "cruisestate", "nextcruisetime"};

}  // namespace

CSpirit::CSpirit()
{
    m_listAction.push_back(tagActionInfo{"s000", -1});
}

CSpirit::~CSpirit() = default;

// Appends behind what is queued and does not count as a restart; a null name is stored as empty
// text.
void CSpirit::PlayAction(const char* pszAction, int nLoop)
{
    m_listAction.push_back(tagActionInfo{pszAction ? pszAction : "", nLoop});
}

void CSpirit::PlayActionImmediately(const char* pszAction, int nLoop, bool bForce)
{
    const char* pszName = pszAction ? pszAction : "";
    // Only the front entry is compared, so when it matches, the entries waiting behind it stay
    // queued too.
    if (!bForce && !m_listAction.empty() && m_listAction.front().strActionName == pszName &&
        m_listAction.front().nLoopTimes == nLoop) {
        return;
    }
    m_listAction.clear();
    m_listAction.push_back(tagActionInfo{pszName, nLoop});
    ++m_nAnimRestarts;
}

bool CSpirit::json_decode(json_t* pObject)
{
    if (!json_is_object(pObject)) {
        return false;
    }
    json_t* pValues[13];
    for (int i = 0; i < 13; ++i) {
        // Every key is looked up before anything is stored, which keeps a failed decode from
        // changing the pet. The pointers are borrowed from pObject and need no release.
        pValues[i] = json_object_get(pObject, kSpriteKeys[i]);
        if (!pValues[i]) {
            return false;
        }
    }
    Cmd::tagGetSpriteData::Sprite s;
    s.id = jsonnum::ToUInt32(pValues[0]);
    s.type = jsonnum::ToInt32(pValues[1]);
    s.lv = jsonnum::ToInt32(pValues[2]);
    s.lvexp = jsonnum::ToUInt32(pValues[3]);
    s.lvallexp = jsonnum::ToUInt32(pValues[4]);
    s.star = jsonnum::ToInt32(pValues[5]);
    s.starexp = jsonnum::ToUInt32(pValues[6]);
    s.starallexp = jsonnum::ToUInt32(pValues[7]);
    s.state = jsonnum::ToUInt32(pValues[8]);
    s.character = jsonnum::ToInt32(pValues[9]);
    s.cruiseid = jsonnum::ToInt32(pValues[10]);
    s.cruisestate = jsonnum::ToInt32(pValues[11]);
    s.nextcruisetime = jsonnum::ToUInt32(pValues[12]);
    UpDateSpriteData(s);
    return true;
}

void CSpirit::UpDateSpriteData(const Cmd::tagGetSpriteData::Sprite& s)
{
    m_dwID = s.id;
    m_nType = s.type;
    m_nLevel = s.lv;
    m_dwLevelExp = s.lvexp;
    m_dwLevelAllExp = s.lvallexp;
    m_nStar = s.star;
    m_dwStarExp = s.starexp;
    m_dwStarAllExp = s.starallexp;
    m_dwState = s.state;
    m_nCharacter = s.character;
    m_nCruiseID = s.cruiseid;
    m_nCruiseState = s.cruisestate;
    m_dwNextCruiseTime = s.nextcruisetime;
    // Must come last, since the lookup reads the character, star, level and id just stored.
    LookUpFactors();
}

void CSpirit::LookUpFactors()
{
    char szColumn[256];
    // When a table is not available, its values keep what they held before.
    if (const zConfigTable* pGrowth = GetSpriteupNewTable()) {
        const uint32_t dwRow = static_cast<uint32_t>(m_nCharacter);
        // Row is the character, column is built from the number: star 3 reads "3staradd", level 12
        // reads "12lvadd".
        vx::format::Format(szColumn, sizeof(szColumn), "%dstaradd", m_nStar);
        m_fStarFactor = pGrowth->cellToFloat(dwRow, szColumn);
        vx::format::Format(szColumn, sizeof(szColumn), "%dlvadd", m_nLevel);
        m_fLevelFactor = pGrowth->cellToFloat(dwRow, szColumn);
    }
    if (const zConfigTable* pBook = GetSpritebookNewTable()) {
        m_nEffect = pBook->cellToInt32(m_dwID, "EFFECT");
        m_nEffectGroupLevel = pBook->cellToInt32(m_dwID, "EFFECTGROUPLEVEL");
    }
}
