// Small game-manager members the page scripts call: icon sizes, the talk
// state and handing a wait record to the non-blocking wait list.

#include "game/GameManager.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "scene/Scene.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

bool GameManager::GetIconSize(float& fWidth, float& fHeight, unsigned int nImageSetID, unsigned int nIconID,
                              float fScale)
{
    vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(nImageSetID);
    if (!pSet) {
        fWidth = 0.0f;
        fHeight = 0.0f;
        return false;
    }
    RECTF rc{};
    pSet->GetIconRect(static_cast<unsigned short>(nIconID), &rc);
    fWidth = (rc.right - rc.left) * fScale;
    fHeight = (rc.bottom - rc.top) * fScale;
    return true;
}

void GameManager::pushluacallback(tagcallbackParent* pRecord)
{
    if (pRecord) {
        LuaCallbackManage::GetInstance()->addtocallbacklist(pRecord);
    }
}

void GameManager::setTalkState(int nState)
{
    if (CScene* pScene = GetInstance()->GetCurrentScene()) {
        pScene->m_bTalk = nState != 0;
    }
    m_nTalkState = nState;
}
