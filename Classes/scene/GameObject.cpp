/*
 * Keeps the game's objects as a tree: a parent holds its children in a map keyed by kind and id,
 * and in a separate list that 2D drawing sorts by depth. The map, the draw list and the child's
 * parent pointer must change together. AI walks the tree, runs the scripts and takes out children
 * marked as deleted, which go to a global garbage list. FindFromGarbage brings a parked object
 * back under a new id, and CleanObjGarbage frees the surplus. While a parent is walking its
 * children they are marked, not freed, because the walk still uses them.
 */
#include "scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/GameServices.h"
#include "km/km.h"
#include "LuaInterface/ToLuaScript.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "scene/Buffer.h"
#include "scene/CGoods.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "vxConsole.h"
#include "vxTime.h"

// Incremented before use, so the first id handed out is 100001. The counter has no lock.
int g_clientIncreaseID = 100000;
// Never destroyed: parked objects stay reachable until CleanObjGarbage frees them.
CGameObject::ChildList& g_listDeleteObject = *new CGameObject::ChildList();
int CGameObject::m_scenePlayerNum = 0;
bool CGameObject::m_ismainplayerrender = false;

namespace {

bool IsShapeKind(int nType)
{
    return nType == TYPE_PLAYER || nType == TYPE_MONSTER;
}

// The actor an object of kind player or monster is, or null.
CShape* ActorOf(CGameObject* pObject)
{
    // The kind is tested first because the class alone is not enough: CEffect also derives from
    // CShape, yet an effect must not count as an actor here.
    return IsShapeKind(pObject->GetType()) ? dynamic_cast<CShape*>(pObject) : nullptr;
}

}  // namespace

int g_curGameObjectNum = 0;

CGameObject::CGameObject()
{
    ++g_curGameObjectNum;
    m_property.dwID = static_cast<uint32_t>(GetClientInCreaseID());
}

CGameObject::~CGameObject()
{
    --g_curGameObjectNum;
    LuaGameObjectGone(this);
    // Freed by anything but its parent: it leaves the parent's children.
    if (m_pParent) {
        // Without this the parent would keep a pointer to freed memory. The parent's own delete
        // paths clear m_pParent beforehand, so they do not come back through here.
        m_pParent->DetachObject(this);
        m_pParent = nullptr;
    }
    if (m_pScript) {
        AddScriptObjToGarbage(m_pScript);
        m_pScript = nullptr;
    }
    // The children die with their parent, except the main player, who is only unlinked and lives
    // on.
    DeleteAllChildObject(GetMainPlayer());
    m_listDraw.clear();
    m_mapChild.clear();
}

bool CGameObject::HasClassOfKind(int nType) const
{
    switch (nType) {
    case TYPE_SCENE: return dynamic_cast<const CScene*>(this) != nullptr;
    case TYPE_PLAYER: return dynamic_cast<const CPlayer*>(this) != nullptr;
    case TYPE_MONSTER: return dynamic_cast<const CMonster*>(this) != nullptr;
    case TYPE_EFFECT: return dynamic_cast<const CEffect*>(this) != nullptr;
    case TYPE_GOODS: return dynamic_cast<const CGoods*>(this) != nullptr;
    case TYPE_SKILL: return dynamic_cast<const CSkill*>(this) != nullptr;
    case TYPE_BUFFER: return dynamic_cast<const CBuffer*>(this) != nullptr;
    case TYPE_CAMERA: return false;  // the camera is no game object
    // Kinds without a class of their own in this list are accepted for any object.
    default: return true;
    }
}

void CGameObject::SetType(int nType)
{
    // The test looks at the object's class at this moment. Inside a base class constructor the
    // derived class does not exist yet, so a kind such as TYPE_MONSTER can be set only from
    // CMonster's own constructor or later.
    if (!HasClassOfKind(nType)) {
        vx::console::OutputEx(12, "SetType: TYPE[%d] ID[%u] is not of the class of kind %d; kept\n", m_property.nType,
                              m_property.dwID, nType);
        return;
    }
    m_property.nType = nType;
}

void CGameObject::SetTypeFromScript(int nType)
{
    if (nType != m_property.nType) {
        vx::console::OutputEx(12, "SetType: TYPE[%d] ID[%u] keeps its kind; a script does not change it\n",
                              m_property.nType, m_property.dwID);
    }
}

int CGameObject::GetClientInCreaseID()
{
    return ++g_clientIncreaseID;
}

uint32_t CGameObject::AutoGetObjectID()
{
    return static_cast<uint32_t>(GetClientInCreaseID());
}

void CGameObject::SetName(const char* pszName)
{
    if (!pszName) {
        m_property.szName[0] = '\0';
        return;
    }
    size_t n = std::strlen(pszName);
    if (n > sizeof(m_property.szName) - 1) {
        // pszName[n] is the first byte dropped. If it is the third byte of a three-byte character,
        // n steps back twice to the lead byte, and the whole character is left out.
        n = sizeof(m_property.szName) - 1;
        // Back off continuation bytes so no character is cut in two.
        while (n > 0 && (static_cast<unsigned char>(pszName[n]) & 0xC0) == 0x80) {
            --n;
        }
    }
    std::memcpy(m_property.szName, pszName, n);
    m_property.szName[n] = '\0';
}

bool CGameObject::IsGameScriptPath(const char* pszPath)
{
    static const char* const kFolders[] = {"scene_lua/", "monster_lua/", "public_lua/", "skill_lua/", "buffer_lua/"};
    if (!pszPath) {
        return false;
    }
    const std::string path(pszPath);
    // The length test comes first because size() - 4 would wrap around on a shorter string.
    // "monster_lua/a.lua" passes; "monster_lua/../a.lua" and "Monster_lua/a.lua" do not, since the
    // folder match is case-sensitive and must sit at the start.
    if (path.size() < 5 || path.compare(path.size() - 4, 4, ".lua") != 0 || path.find('\\') != std::string::npos ||
        path.find("..") != std::string::npos || path.find(':') != std::string::npos ||
        path.find("//") != std::string::npos) {
        return false;
    }
    for (const char* pszFolder : kFolders) {
        if (path.compare(0, std::strlen(pszFolder), pszFolder) == 0) {
            return true;
        }
    }
    return false;
}

void CGameObject::UpdateAddTime()
{
    m_dwAddTime = vx::time::GetCurTime();
}

// ---- Position ----

void CGameObject::SetPosXY(float x, float y)
{
    m_property.fPosX = x;
    m_property.fPosY = y;
}

void CGameObject::SetPosXYFix(float x, float y)
{
    // Only this setter respects a monster's fixed position; SetPosXY and the others still move it.
    const CMonster* pMonster = m_property.nType == TYPE_MONSTER ? dynamic_cast<CMonster*>(this) : nullptr;
    if (pMonster && pMonster->IsFixPos()) {
        return;
    }
    SetPosXY(x, y);
}

void CGameObject::SetPosXZ(float x, float z)
{
    m_property.fPosX = x;
    m_property.fPosZ = z;
}

void CGameObject::SetPosXYZ(float x, float y, float z)
{
    m_property.fPosX = x;
    m_property.fPosY = y;
    m_property.fPosZ = z;
}

float CGameObject::GetDestDir(float x1, float y1, float x2, float y2)
{
    if (std::fabs(x1 - x2) < 0.01f) {
        x1 = 0.0f;
        x2 = 1.0f;
    }
    kmVec2 v{x2 - x1, y2 - y1};
    const float fLen = std::sqrt(v.x * v.x + v.y * v.y);
    if (fLen > 0.0f) {
        v.x /= fLen;
        v.y /= fLen;
    }
    // For points at least 0.01 apart in x, the angle is measured from the +y axis and takes its
    // sign from the x direction: (0,0) to (1,0) gives a dot of 0 and so pi/2, while (0,0) to
    // (-1,0) gives -pi/2. The clamp keeps rounding from pushing acos out of its domain.
    float fDot = v.y;
    if (fDot > 0.9999f) fDot = 0.9999f;
    if (fDot < -0.9999f) fDot = -0.9999f;
    const float fAngle = std::acos(fDot);
    return x2 - x1 < 0.0f ? -fAngle : fAngle;
}

// ---- Children ----

void CGameObject::RemoveFromDrawList(CGameObject* pChild)
{
    const auto it = std::find(m_listDraw.begin(), m_listDraw.end(), pChild);
    if (it != m_listDraw.end()) {
        m_listDraw.erase(it);
    }
}

void CGameObject::AddObject(CGameObject* pChild)
{
    // Every refusal comes before the first change, so a refused child keeps its parent, its camp
    // and its owner.
    if (!pChild) {
        return;
    }
    // An object under itself would make its walks (update, reset, draw) endless.
    const CGameObject* pRoot = this;
    // The climb also leaves pRoot at the top of this tree, which the ownership test below needs.
    for (const CGameObject* pUp = this; pUp; pUp = pUp->m_pParent) {
        if (pUp == pChild) {
            vx::console::OutputEx(12, "AddObject: TYPE[%d] ID[%d] would hold itself\n", pChild->m_property.nType,
                                  pChild->m_property.dwID);
            return;
        }
        pRoot = pUp;
    }
    // A tree whose root a script owns is freed with the root, by the script:
    // it takes only objects the script made (and takes them over), and none
    // of its objects goes under another as well.
    const bool bChildOwned = LuaScriptOwns(pChild);
    if (LuaScriptOwns(pRoot) && !bChildOwned) {
        vx::console::OutputEx(12, "AddObject: TYPE[%d] ID[%d] is not the script's to put under its own object\n",
                              pChild->m_property.nType, pChild->m_property.dwID);
        return;
    }
    if (pChild->m_pParent && pChild->m_pParent != this) {
        const CGameObject* pChildRoot = pChild->m_pParent;
        while (pChildRoot->m_pParent) {
            pChildRoot = pChildRoot->m_pParent;
        }
        if (LuaScriptOwns(pChildRoot)) {
            vx::console::OutputEx(12, "AddObject: TYPE[%d] ID[%d] is under a script's object\n",
                                  pChild->m_property.nType, pChild->m_property.dwID);
            return;
        }
    }
    if (bChildOwned) {
        // The parent frees it from now on, never the script.
        LuaGameObjectTakenOver(pChild);
    }
    const int nType = pChild->m_property.nType;
    CGameObject* pOldParent = pChild->m_pParent;
    // Monsters get camp 2 each time they are added. Other actors get camp 1 only when they had no
    // parent, so moving one between parents keeps the camp it has by then; the main player is set
    // to 1 in either case.
    if (CShape* pActor = ActorOf(pChild)) {
        if (nType == TYPE_MONSTER) {
            pActor->SetCamp(2);
        } else if (!pOldParent || pChild == GetMainPlayer()) {
            pActor->SetCamp(1);
        }
    }
    // One parent: a child moved here leaves its previous parent's children.
    if (pOldParent && pOldParent != this) {
        pOldParent->DetachObject(pChild);
    }
    pChild->m_pParent = this;
    pChild->m_dwAddTime = vx::time::GetCurTime();

    const uint64_t key = pChild->Get64ID();
    const auto it = m_mapChild.find(key);
    if (it != m_mapChild.end()) {
        vx::console::OutputEx(12, "ChildHas TYPE[%d] ID[%d]!-------\n", nType, pChild->m_property.dwID);
        // Adding a child again to the same parent ends here, which keeps it from appearing twice
        // in the draw list. A different object under the same key is parked, and the new one takes
        // its place.
        if (it->second == pChild) {
            return;
        }
        CGameObject* pOld = it->second;
        RemoveFromDrawList(pOld);
        AddToGarbage(pOld);
    }
    m_listDraw.push_back(pChild);
    m_mapChild[key] = pChild;
}

void CGameObject::DetachObject(CGameObject* pChild)
{
    if (!pChild) {
        return;
    }
    const auto it = m_mapChild.find(pChild->Get64ID());
    // The pointer is compared too, since another object may by now be filed under the same key.
    if (it != m_mapChild.end() && it->second == pChild) {
        m_mapChild.erase(it);
    } else {
        // The key is computed from the child's present state. If that changed after it was filed,
        // the lookup misses and only a search by address finds the entry.
        for (auto i = m_mapChild.begin(); i != m_mapChild.end(); ++i) {
            if (i->second == pChild) {
                m_mapChild.erase(i);
                break;
            }
        }
    }
    RemoveFromDrawList(pChild);
    if (pChild->m_pParent == this) {
        pChild->m_pParent = nullptr;
    }
    // Tells a running walk in AI that its next iterator may have been erased. The child itself is
    // not freed; it is now up to the caller.
    ++m_nDetached;
}

int CGameObject::FindChildObject(CGameObject* pObject)
{
    for (const auto& entry : m_mapChild) {
        // Only addresses are compared and pObject is never followed, so null simply gives 0.
        if (entry.second == pObject) {
            return 1;
        }
    }
    return 0;
}

CGameObject* CGameObject::IsThisObject(int nType, uint32_t dwID)
{
    return m_property.nType == nType && m_property.dwID == dwID ? this : nullptr;
}

CGameObject* CGameObject::FindChildObject(int nType, uint32_t dwID)
{
    for (const auto& entry : m_mapChild) {
        // Tests each direct child's current kind and id, whereas GetChildObjectByTypeId looks up
        // the key under which the child was filed.
        if (entry.second->IsThisObject(nType, dwID)) {
            return entry.second;
        }
    }
    return nullptr;
}

CGameObject* CGameObject::GetChildObjectByTypeId(int nType, uint32_t dwID)
{
    const auto it = m_mapChild.find(MakeKey(nType, dwID));
    return it == m_mapChild.end() ? nullptr : it->second;
}

void CGameObject::DeleteChildObject(CGameObject* pObject)
{
    if (pObject) {
        DeleteChildObject(pObject->m_property.nType, pObject->m_property.dwID);
    }
}

void CGameObject::DeleteChildObject(int nType, uint32_t dwID)
{
    const auto it = m_mapChild.find(MakeKey(nType, dwID));
    if (it == m_mapChild.end()) {
        return;
    }
    CGameObject* pChild = it->second;
    if (m_bWalking) {
        // Freeing it now would leave the running walk a dangling child.
        vx::console::OutputEx(12, "DeleteChildObject TYPE[%d] ID[%u] during the walk: deleted late\n", nType,
                              dwID);
        pChild->Delete();
        return;
    }
    // The child leaves both containers and loses its parent pointer before the delete, so its
    // destructor does not try to detach it a second time.
    RemoveFromDrawList(pChild);
    m_mapChild.erase(it);
    if (pChild->m_pParent == this) {
        pChild->m_pParent = nullptr;
    }
    delete pChild;
}

void CGameObject::DeleteChildObjectFromScript(uint32_t nType, uint32_t dwID)
{
    // A script may run in the child or keep a reference to it: the child is
    // only marked, and the walk puts it aside at its end.
    if (CGameObject* pChild = GetChildObjectByTypeId(static_cast<int>(nType), dwID)) {
        pChild->Delete();
    }
}

void CGameObject::DeleteAllChildObject(CGameObject* pExcept)
{
    ChildMap mapChild;
    // The children are moved to a local map first, so anything a destructor does to this object's
    // map cannot disturb the loop.
    mapChild.swap(m_mapChild);
    m_listDraw.clear();
    for (const auto& entry : mapChild) {
        // The exception is not freed but ends up without a parent, and the caller must place it
        // again.
        if (entry.second == pExcept) {
            entry.second->m_pParent = nullptr;
            continue;
        }
        if (entry.second->m_pParent == this) {
            entry.second->m_pParent = nullptr;
        }
        delete entry.second;
    }
}

void CGameObject::PutAllChildObjectToGarbage()
{
    ChildMap mapChild;
    mapChild.swap(m_mapChild);
    m_listDraw.clear();
    for (const auto& entry : mapChild) {
        // Nothing is freed here: the children are parked for reuse, and AddToGarbage clears their
        // parent pointers.
        AddToGarbage(entry.second);
    }
}

void CGameObject::FreeMonsterBlock(CGameObject* pObject)
{
    CMonster* pMonster = pObject->m_property.nType == TYPE_MONSTER ? dynamic_cast<CMonster*>(pObject) : nullptr;
    if (!pMonster || pMonster->GetBlock() != 1 || !pMonster->m_bBlockApplied) {
        return;
    }
    const float x = pMonster->GetPosX();
    const float y = pMonster->GetPosY();
    // Clears the cells in steps of 0.125 around the monster's current position. With 0.25 on all
    // four sides that is 4 steps by 4, or 16 calls. The upper edges are excluded.
    for (float cx = x - pMonster->m_fBlockLeft; cx < x + pMonster->m_fBlockRight; cx += 0.125f) {
        for (float cy = y - pMonster->m_fBlockBottom; cy < y + pMonster->m_fBlockTop; cy += 0.125f) {
            PathAStar::EnableBlock(cx, cy, false);
        }
    }
}

// ---- Walks ----

void CGameObject::AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    const uint32_t dwNow = vx::time::GetCurTime();
    const int nType = m_property.nType;
    const CShape* pActor = ActorOf(this);
    const bool bFloating = pActor && pActor->IsFloating();
    // A sleeping, floating or disabled object skips its own script, but its children are still
    // walked below. Sleep ends in this branch, so the script runs again on the next call at the
    // earliest. The unsigned subtraction stays correct when the clock wraps.
    if (m_bSleep || bFloating || !m_bCanUpdate) {
        if (dwNow - m_dwSleepStart >= m_dwSleepLength) {
            m_bSleep = false;
        }
    } else if (!(m_pParent && m_pParent->m_bSleep)) {
        if (nType == TYPE_MONSTER) {
            // Monster scripts are throttled: without a parent, 100 ms since the last run still
            // waits and 101 ms runs. Other kinds run on every call.
            const uint32_t dwInterval = m_pParent ? m_wUpdateScriptElapse : 100u;
            if (dwNow - m_dwLastScriptUpdate > dwInterval) {
                m_dwLastScriptUpdate = dwNow;
                ScriptUpdate();
            }
        } else {
            ScriptUpdate();
        }
    }

    if (m_mapChild.empty()) {
        return;
    }
    CGameObject* pMainPlayer = GetMainPlayer();
    // The old value is put back at the end, so a nested walk of the same object does not clear the
    // flag while the outer one is still going.
    const bool bWasWalking = m_bWalking;
    m_bWalking = true;
    auto it = m_mapChild.begin();
    while (it != m_mapChild.end()) {
        // The iterator moves on before the child is handled, so erasing cur below does not break
        // the loop.
        const auto cur = it++;
        CGameObject* pChild = cur->second;
        if (!pChild->m_bDelete) {
            // The child's scripts may move the next child elsewhere: the walk
            // then goes on from the key that followed.
            const uint32_t nDetached = m_nDetached;
            const uint64_t nextKey = it != m_mapChild.end() ? it->first : 0;
            pChild->AI(pCamera, pFrustum);
            // Example with keys 10, 20 and 30: if the script of 10 detaches 20, the saved key is
            // 20 and lower_bound lands on 30, so no remaining child is skipped or visited twice.
            if (m_nDetached != nDetached && it != m_mapChild.end()) {
                it = m_mapChild.lower_bound(nextKey);
            }
        } else if (pChild == pMainPlayer) {
            // The main player is never parked by the walk; the mark is just taken back.
            pChild->m_bDelete = false;
        } else {
            // Must come before parking, while the monster's position and block sizes are still
            // those of its life in the scene.
            FreeMonsterBlock(pChild);
            RemoveFromDrawList(pChild);
            m_mapChild.erase(cur);
            AddToGarbage(pChild);
        }
    }
    m_bWalking = bWasWalking;
}

void CGameObject::Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    for (const auto& entry : m_mapChild) {
        if (entry.second) {
            entry.second->Display(pCamera, pFrustum);
        }
    }
}

void CGameObject::DisplayforWindows(const kmMat4* pView, const kmMat4* pProjection, const kmMat4* pModel, int nFlag)
{
    for (const auto& entry : m_mapChild) {
        entry.second->DisplayforWindows(pView, pProjection, pModel, nFlag);
    }
}

void CGameObject::Display2DContent()
{
    if (m_listDraw.empty()) {
        return;
    }
    // Stable merge sort of the list nodes: deeper (greater z) first.
    m_listDraw.sort([](CGameObject* a, CGameObject* b) { return a->m_property.fPosZ > b->m_property.fPosZ; });
    // The loop runs over the live list, so a child's Display2DContent must not add or remove
    // children of this object.
    for (CGameObject* pChild : m_listDraw) {
        const int nType = pChild->m_property.nType;
        // Relies on the numeric order of the kinds: a new one placed between TYPE_PLAYER and
        // TYPE_GOODS is drawn too.
        if (nType >= TYPE_PLAYER && nType <= TYPE_GOODS) {
            pChild->Display2DContent();
        }
    }
}

void CGameObject::DisplayBloodText()
{
    for (const auto& entry : m_mapChild) {
        if (IsShapeKind(entry.second->m_property.nType)) {
            entry.second->DisplayBloodText();
        }
    }
}

// ---- Sleep and reuse ----

int CGameObject::Sleep(uint32_t dwMillis)
{
    // A second call restarts the wait and does not add to it. Sleep(500) at time 1000 ends with
    // the first AI call at 1500 or later.
    m_dwSleepStart = vx::time::GetCurTime();
    m_dwSleepLength = dwMillis;
    m_bSleep = true;
    return 1;
}

void CGameObject::Reset()
{
    m_bSleep = false;
    m_dwSleepStart = 0;
    m_dwSleepLength = 0;
    m_bAutoCalZ = true;
    // Needed for reuse: an object parked because of this mark would otherwise be thrown out again
    // by its new parent's first walk.
    m_bDelete = false;
    m_bCanUpdate = true;
    // Zero makes a monster's script due at once.
    m_dwLastScriptUpdate = 0;
    for (const auto& entry : m_mapChild) {
        entry.second->Reset();
    }
}

void AddToGarbage(CGameObject* pObject)
{
    if (!pObject) {
        return;
    }
    // The caller must already have taken the object out of its parent's map and draw list, or be
    // about to overwrite its entry; only the object's own pointer to the parent is cleared here.
    if (pObject->m_pScript) {
        AddScriptObjToGarbage(pObject->m_pScript);
        pObject->m_pScript = nullptr;
    }
    if (CShape* pShape = ActorOf(pObject)) {
        // An actor's cached skills are not among its children, so they are parked separately.
        for (CSkill* pSkill : pShape->m_listSkillCache) {
            AddToGarbage(pSkill);
        }
        pShape->m_listSkillCache.clear();
    }
    pObject->m_pParent = nullptr;
    g_listDeleteObject.push_back(pObject);
    CGameObject::ChildMap mapChild;
    // The subtree is flattened: each descendant becomes an entry of its own with no parent, and
    // can be reused separately.
    mapChild.swap(pObject->m_mapChild);
    pObject->m_listDraw.clear();
    for (const auto& entry : mapChild) {
        AddToGarbage(entry.second);
    }
}

CGameObject* CGameObject::FindFromGarbage(int nType)
{
    for (auto it = g_listDeleteObject.begin(); it != g_listDeleteObject.end(); ++it) {
        CGameObject* pObject = *it;
        if (pObject->m_property.nType == nType && pObject->HasClassOfKind(nType)) {
            pObject->Reset();
            // The new id keeps code that remembers the old one from finding the reused object. The
            // search takes the oldest match, and the caller must add the object to a parent and
            // start a script for it.
            pObject->m_property.dwID = static_cast<uint32_t>(GetClientInCreaseID());
            g_listDeleteObject.erase(it);
            return pObject;
        }
    }
    return nullptr;
}

size_t CGameObject::GetGarbageCount(int nType)
{
    size_t n = 0;
    for (const CGameObject* pObject : g_listDeleteObject) {
        n += pObject->m_property.nType == nType ? 1 : 0;
    }
    return n;
}

CGameObject* CGameObject::FindSkillFromGarbage(int nSkillID)
{
    CGameObject* pObject = FindFromGarbage(TYPE_SKILL);
    // The cast gives null when nothing was parked, and null is then returned.
    if (CSkill* pSkill = dynamic_cast<CSkill*>(pObject)) {
        pSkill->ReInit(nSkillID);
    }
    return pObject;
}

void CleanObjGarbage(bool bAll)
{
    int nBuffers = 0, nGoods = 0, nEffects = 0;
    auto it = g_listDeleteObject.begin();
    while (it != g_listDeleteObject.end()) {
        CGameObject* pObject = *it;
        bool bKeep = false;
        if (!bAll) {
            switch (pObject->GetType()) {
            // The counts run from the oldest entry on. With 60 buffers parked the first 49 stay
            // and 11 are freed. Kinds without a case here, such as monsters, are all freed.
            case TYPE_BUFFER: bKeep = ++nBuffers <= 49; break;
            case TYPE_GOODS: bKeep = ++nGoods <= 49; break;
            case TYPE_EFFECT: bKeep = ++nEffects <= 99; break;
            default: break;
            }
        }
        if (bKeep) {
            ++it;
        } else {
            // Taken off the list before the delete, so the list never holds a freed object.
            it = g_listDeleteObject.erase(it);
            delete pObject;
        }
    }
}

// ---- Script ----

uint32_t CGameObject::GetScriptAIRunTimeLength()
{
    return vx::time::GetCurTime() - m_dwScriptStartTime;
}

void CGameObject::SetScriptThis()
{
    static const struct {
        int nType;
        const char* pszClass;
    } kThisClass[] = {
        {TYPE_SCENE, "CScene"},   {TYPE_PLAYER, "CPlayer"},      {TYPE_MONSTER, "CMonster"},
        {TYPE_EFFECT, "CEffect"}, {TYPE_GOODS, "CGoods"},        {TYPE_CAMERA, "CMainCamera"},
        {TYPE_SKILL, "CSkill"},   {TYPE_BUFFER, "CBuffer"},
    };
    for (const auto& entry : kThisClass) {
        // Only an object of the kind's class is handed out as that class.
        if (entry.nType == m_property.nType && HasClassOfKind(entry.nType)) {
            // Needs m_pScript to be set already. The class name tells the script side which type
            // the pointer has, so it must match the object's real class.
            m_pScript->SetVar("this", entry.pszClass, this);
            return;
        }
    }
}

void CGameObject::StartScript(const char* pszPath, bool bCallStart)
{
    // The old script goes first, so an empty or refused path leaves the object with no script at
    // all.
    if (m_pScript) {
        AddScriptObjToGarbage(m_pScript);
        m_pScript = nullptr;
    }
    if (!pszPath || !*pszPath) {
        return;
    }
    if (!IsGameScriptPath(pszPath)) {
        vx::console::OutputEx(12, "StartScript %s refused: not a game script\n", pszPath);
        return;
    }
    // A script parked for the same path is reused without running its file again; only "this" is
    // bound anew.
    CToLuaScript* pScript = FindScriptObjFromGarbage(pszPath);
    const bool bNew = pScript == nullptr;
    if (bNew) {
        pScript = new CToLuaScript(false);
    }
    m_pScript = pScript;
    m_dwScriptStartTime = vx::time::GetCurTime();
    // Bound before the file runs, so code at the top level of the script can already use "this".
    SetScriptThis();
    if (bNew) {
        pScript->ExecuteScriptFile(pszPath);
    }
    if (bCallStart) {
        ScriptStart();
    }
}

void CGameObject::ReLoadScript()
{
    if (!m_pScript) {
        return;
    }
    const std::string strFile = m_pScript->GetFileName();
    // Deleted, not parked: a parked script could be handed out again for this path without its
    // file being read. The name was copied first because it comes from the script being deleted.
    // "Start" is not called after a reload.
    delete m_pScript;
    m_pScript = new CToLuaScript(false);
    m_dwScriptStartTime = vx::time::GetCurTime();
    SetScriptThis();
    m_pScript->ExecuteScriptFile(strFile.c_str());
}

void CGameObject::ExecuteString(const char* pszText)
{
    if (m_pScript) {
        m_pScript->ExecuteString(pszText);
    }
}

int CGameObject::ScriptStart()
{
    // Goods take no part in these callbacks and answer 0, the same result as an object without a
    // script.
    return m_property.nType == TYPE_GOODS ? 0 : ExcuteScriptFunction("Start");
}

int CGameObject::ScriptUpdate()
{
    return m_property.nType == TYPE_GOODS ? 0 : ExcuteScriptFunction("Update");
}

int CGameObject::ScriptDeadEffect()
{
    return m_property.nType == TYPE_GOODS ? 0 : ExcuteScriptFunction("DeadEffect");
}

int CGameObject::ScriptOnHurt()
{
    return m_property.nType == TYPE_GOODS ? 0 : ExcuteScriptFunction("OnHurt");
}

int CGameObject::ScriptStandUp()
{
    return m_property.nType == TYPE_GOODS ? 0 : ExcuteScriptFunction("StandUp");
}

int CGameObject::ExecuteFunc(const char* pszName, int n)
{
    return m_pScript ? m_pScript->ExecuteGlobalFunction(pszName, n) : 0;
}

float CGameObject::ExecuteFunc(const char* pszName, int n1, int n2)
{
    return m_pScript ? m_pScript->ExecuteGlobalFunction(pszName, n1, n2) : 0.0f;
}

int CGameObject::ExcuteScriptFunction(const char* pszName)
{
    // Without a script the call does nothing and gives 0, so callers cannot tell that from a
    // script function that returned 0. The overloads below behave the same way.
    return m_pScript ? m_pScript->ExecuteGlobalFunction(pszName) : 0;
}

int CGameObject::ExcuteScriptFunction(const char* pszName, int n)
{
    return m_pScript ? m_pScript->ExecuteGlobalFunction(pszName, n) : 0;
}

int CGameObject::ExcuteScriptFunction(const char* pszName, int n1, int n2, int n3)
{
    return m_pScript ? m_pScript->call(pszName, n1, n2, n3) : 0;
}

int CGameObject::ExcuteScriptFunction(const char* pszName, const char* psz)
{
    return m_pScript ? m_pScript->ExecuteGlobalFunction(pszName, psz) : 0;
}

int CGameObject::ExcuteScriptFunction(const char* pszName, const char* psz1, const char* psz2)
{
    return m_pScript ? m_pScript->ExecuteGlobalFunction(pszName, psz1, psz2) : 0;
}

int CGameObject::ExcuteScriptFunction(const char* pszName, const char* psz, int n)
{
    return m_pScript ? m_pScript->ExecuteGlobalFunction(pszName, psz, n) : 0;
}

int CGameObject::ExcuteScriptFunction(const char* pszName, const char* psz1, const char* psz2, const char* psz3,
                                      const char* psz4)
{
    return m_pScript ? m_pScript->ExecuteGlobalFunction(pszName, psz1, psz2, psz3, psz4) : 0;
}
