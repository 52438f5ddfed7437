// Game-manager services the role data calls: the attribute-change lines, the
// level-up banner flags and the server's Unix time.

#include "GameManager.h"
#include "platform/CCClock.h"

void GameManager::SetFourPorpertyChange(int nKind, int nChange)
{
    if (nKind >= 1 && nKind <= 8) {
        m_vPropertyChange.push_back(PropertyChange{nKind, nChange});
    }
}

void GameManager::SetIsRenderLevelUp(bool bRender)
{
    m_bRenderLevelUp = bRender;
    m_bRenderLevelUpOnce = m_bRenderLevelUpOnce || bRender;
}

int64_t GameManager::GetServiceTimeUN() const
{
    const int64_t nLocal = cc::clock::NowMicros() / 1000000;
    return static_cast<int64_t>(m_dwServerTimeAtSync) + (nLocal - static_cast<int64_t>(m_dwLocalTimeAtSync));
}
