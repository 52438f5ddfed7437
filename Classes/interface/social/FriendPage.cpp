#include "interface/social/FriendPage.h"

#include "game/GameManager.h"
#include "interface/hud/HudDraw.h"
#include "interface/framework/Interface.h"
#include "vxFormat/vxFormat.h"
#include "interface/framework/MsgBoxPage.h"

void CFriendPage::IsAgreeAddFriend(uint32_t dwKey, uint32_t dwRoleID, const char* pszText, const char* pszName)
{
    (void)dwKey;
    (void)dwRoleID;
    (void)pszText;
    CInterface* pTable = GameManager::GetInstance()->GetInterface();
    CMsgBoxPage* pBox = pTable ? pTable->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    char szQuestion[256];
    vx::format::Format(szQuestion, sizeof(szQuestion), hud::Text(30174), pszName ? pszName : "");
    pBox->Open(szQuestion, EMSG_YESNO, nullptr, nullptr, 30136, 30137, 30140, false, false);
}
