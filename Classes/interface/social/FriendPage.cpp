#include "interface/social/FriendPage.h"

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "vxFormat/vxFormat.h"

void CFriendPage::IsAgreeAddFriend(uint32_t dwKey, uint32_t dwRoleID, const char* pszText, const char* pszName)
{
    (void)dwKey;
    (void)dwRoleID;
    (void)pszText;
    CInterface* pTable = gm::GetInterface();
    CMsgBoxPage* pBox = pTable ? pTable->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    char szQuestion[256];
    vx::format::Format(szQuestion, sizeof(szQuestion), hud::Text(30174), pszName ? pszName : "");
    pBox->Open(szQuestion, EMSG_YESNO, nullptr, nullptr, 30136, 30137, 30140, false, false);
}
