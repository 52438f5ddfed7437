/*
 * Asks for a typed confirmation before a role is deleted. Open stores the role's ID and empties
 * the edit box; HandleInput later passes that ID to the role page if the text matches. Both
 * buttons end by closing this page and bringing the role page back up.
 */
#include "interface/login/DeleteRolePage.h"

#include <strings.h>

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/login/LoginBoxes.h"
#include "interface/login/NewCreateRolePage.h"
#include "vxUI/vxEditBox.h"

bool CDeleteRolePage::Create(const char* pszFile)
{
    const bool bResult = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    return bResult;
}

void CDeleteRolePage::Open(int nRoleID)
{
    m_nRoleID = nRoleID;
    BeginPopup();
    if (vx::ui::EditBox* pBox = dynamic_cast<vx::ui::EditBox*>(GetControl(2000))) {
        pBox->Clear();
    }
}

void CDeleteRolePage::Render()
{
    if (IsVisible()) {
        vx::ui::Dialog::Render();
    }
}

void CDeleteRolePage::Close()
{
    ShowWindow(false);
}

void CDeleteRolePage::HandleInput()
{
    CInterface* pTable = gm::GetInterface();
    CNewCreateRolePage* pRolePage = pTable ? pTable->GetNewCreateRolePage() : nullptr;
    bool bDone = false;
    if (loginui::Clicked(GetControl(3000))) {
        vx::ui::EditBox* pBox = dynamic_cast<vx::ui::EditBox*>(GetControl(2000));
        const std::string strText = pBox ? pBox->GetEditTextUTF8() : "";
        // The comparison ignores case, so "OK" and "Ok" also confirm. Other text, an empty box or
        // a missing one deletes nothing, yet the page still closes.
        if (strcasecmp(strText.c_str(), "ok") == 0 && pRolePage) {
            pRolePage->DeleteRole(m_nRoleID);
        }
        bDone = true;
    } else if (loginui::Clicked(GetControl(3001))) {
        bDone = true;
    }
    if (bDone) {
        Close();
        if (pRolePage) {
            pRolePage->BeginPopup();
        }
    }
}
