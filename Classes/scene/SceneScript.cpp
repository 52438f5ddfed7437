// Scene members in the forms that scripts call.

#include "scene/Monster.h"
#include "scene/Scene.h"
#include "vxConsole.h"

// Gives scripts forms that return values or take object pointers, and hands the work to the
// scene's ordinary methods.
kmVec2 CScene::GetRandPos()
{
    kmVec2 v{0.0f, 0.0f};
    GetRandPos(v.x, v.y);
    return v;
}

CMonster* CScene::ActiveMonsterForScript(uint32_t dwID)
{
    ActiveMonster(dwID);
    return GetMonsterByID(dwID);
}

// Compares addresses only and does not dereference the argument, so a script may pass a pointer to
// an object already gone.
CGameObject* CScene::FindLiveChild(const void* pObject) const
{
    if (!pObject) {
        return nullptr;
    }
    for (const auto& entry : m_mapChild) {
        if (static_cast<const void*>(entry.second) == pObject) {
            return entry.second;
        }
    }
    return nullptr;
}

void CScene::SceneSecondCheck(int nKind, int n, void* pObject)
{
    CGameObject* pChild = FindLiveChild(pObject);
    if (pObject && !pChild) {
        vx::console::OutputEx(12, "SceneSecondCheck: %p is no object of the scene\n", pObject);
    }
    // An unknown or null pointer still goes on as value 0, so kinds that merely count events still
    // count it.
    int nValue = 0;
    if (pChild) {
        nValue = pChild->GetType() == TYPE_MONSTER ? static_cast<int>(static_cast<CMonster*>(pChild)->GetOrigID())
                                                   : static_cast<int>(pChild->GetID());
    }
    SceneSecondCheck(nKind, n, nValue);
}
