#include "scene/GameObject.h"

#include <algorithm>

#include "LuaInterface/ToLuaScript.h"

CGameObject::~CGameObject()
{
    for (CGameObject* pChild : m_listChild) {
        delete pChild;
    }
}

void CGameObject::AddObject(CGameObject* pChild)
{
    if (pChild && std::find(m_listChild.begin(), m_listChild.end(), pChild) == m_listChild.end()) {
        m_listChild.push_back(pChild);
    }
}

void CGameObject::DetachObject(CGameObject* pChild)
{
    m_listChild.erase(std::remove(m_listChild.begin(), m_listChild.end(), pChild), m_listChild.end());
}

CGameObject* CGameObject::FindChildObject(int nType, int nID) const
{
    for (CGameObject* pChild : m_listChild) {
        if (pChild && pChild->m_property.nType == nType && pChild->m_property.dwID == static_cast<uint32_t>(nID)) {
            return pChild;
        }
    }
    return nullptr;
}

void CGameObject::ExcuteScriptFunction(const char* pszFunc, const char* pszArg)
{
    if (m_pLuaScript) {
        m_pLuaScript->call(pszFunc, pszArg);
    }
}
