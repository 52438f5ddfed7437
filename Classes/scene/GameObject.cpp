#include "scene/GameObject.h"

#include <algorithm>
#include <list>

#include "LuaInterface/ToLuaScript.h"

namespace {

std::list<CGameObject*>& Garbage()
{
    // Never destroyed: parked objects stay reachable until CleanObjGarbage.
    static std::list<CGameObject*>* s_pList = new std::list<CGameObject*>();
    return *s_pList;
}

}  // namespace

CGameObject::~CGameObject()
{
    for (CGameObject* pChild : m_listChild) {
        pChild->m_pParent = nullptr;
        delete pChild;
    }
}

void CGameObject::SetName(const char* pszName)
{
    m_property.strName.assign(pszName ? pszName : "");
    if (m_property.strName.size() > 63) {
        m_property.strName.resize(63);
    }
}

int CGameObject::ExcuteScriptFunction(const char* pszName)
{
    m_vScriptCalls.emplace_back(pszName ? pszName : "");
    return m_pLuaScript && pszName ? m_pLuaScript->ExecuteGlobalFunction(pszName) : 0;
}

int CGameObject::ExcuteScriptFunction(const char* pszName, int n)
{
    m_vScriptCalls.emplace_back(pszName ? pszName : "");
    return m_pLuaScript && pszName ? m_pLuaScript->ExecuteGlobalFunction(pszName, n) : 0;
}

void CGameObject::ExcuteScriptFunction(const char* pszFunc, const char* pszArg)
{
    m_vScriptCalls.emplace_back(pszFunc ? pszFunc : "");
    if (m_pLuaScript) {
        m_pLuaScript->call(pszFunc, pszArg);
    }
}

void CGameObject::AddObject(CGameObject* pChild)
{
    if (pChild && std::find(m_listChild.begin(), m_listChild.end(), pChild) == m_listChild.end()) {
        if (pChild->m_pParent && pChild->m_pParent != this) {
            pChild->m_pParent->DetachObject(pChild);
        }
        m_listChild.push_back(pChild);
        pChild->m_pParent = this;
    }
}

void CGameObject::DetachObject(CGameObject* pChild)
{
    const auto it = std::remove(m_listChild.begin(), m_listChild.end(), pChild);
    if (it != m_listChild.end()) {
        m_listChild.erase(it, m_listChild.end());
        pChild->m_pParent = nullptr;
    }
}

void CGameObject::DeleteChildObject(CGameObject* pChild)
{
    if (pChild && std::find(m_listChild.begin(), m_listChild.end(), pChild) != m_listChild.end()) {
        DetachObject(pChild);
        delete pChild;
    }
}

CGameObject* CGameObject::FindChildObject(int nType, uint32_t dwID)
{
    for (CGameObject* pChild : m_listChild) {
        if (pChild->m_property.nType == nType && pChild->m_property.dwID == dwID && !pChild->m_bDelete) {
            return pChild;
        }
    }
    return nullptr;
}

CGameObject* CGameObject::FindFromGarbage(int nType)
{
    std::list<CGameObject*>& list = Garbage();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->GetType() == nType) {
            CGameObject* pObject = *it;
            list.erase(it);
            pObject->m_bDelete = false;
            return pObject;
        }
    }
    return nullptr;
}

size_t CGameObject::GetGarbageCount(int nType)
{
    size_t n = 0;
    for (CGameObject* pObject : Garbage()) {
        n += pObject->GetType() == nType ? 1 : 0;
    }
    return n;
}

void AddToGarbage(CGameObject* pObject)
{
    if (!pObject) {
        return;
    }
    if (pObject->m_pParent) {
        pObject->m_pParent->DetachObject(pObject);
    }
    Garbage().push_back(pObject);
}

void CleanObjGarbage(bool bAll)
{
    (void)bAll;
    for (CGameObject* pObject : Garbage()) {
        delete pObject;
    }
    Garbage().clear();
}
