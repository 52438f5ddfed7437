#include "scene/GameObject.h"

#include <algorithm>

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
