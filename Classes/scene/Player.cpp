#include "scene/Player.h"

#include "scene/Spirit.h"

CPlayer::CPlayer()
{
    m_property.nType = TYPE_PLAYER;
}

CPlayer::~CPlayer()
{
    delete m_pSpirit;
}

void CPlayer::NewSprit()
{
    delete m_pSpirit;
    m_pSpirit = new CSpirit();
}

void CPlayer::KeyMoveClear()
{
    m_bKeyLeft = m_bKeyRight = m_bKeyUp = m_bKeyDown = false;
}

int CPlayer::GetVarInt(const char* pszName) const
{
    if (!pszName) {
        return 0;
    }
    const auto it = m_mapVar.find(pszName);
    return it == m_mapVar.end() ? 0 : it->second;
}

void CPlayer::SaveVarInt(const char* pszName, int nValue)
{
    if (pszName) {
        m_mapVar[pszName] = nValue;
    }
}
