/*
 * Forwards a dialog's start, input, drawing and destruction to script functions whose names are
 * built from m_strScriptName.
 */
#include "interface/framework/DialogBase.h"

#include "interface/framework/PageScript.h"
#include "interface/framework/PageText.h"
#include "vxInput/vxInput.h"

CDialogBase::CDialogBase() : m_strScriptName("CDialogBase") {}

CDialogBase::~CDialogBase()
{
    // The derived part of the object is already gone when the script receives this pointer.
    RunScriptFunction("Destroy_");
}

void CDialogBase::Create(const char* pszFile, const char* pszName)
{
    (void)pszName;
    vx::ui::Dialog::Create(pszFile);
    StartScript();
}

void CDialogBase::StartScript()
{
    RunScriptFunction("Start_");
}

void CDialogBase::HandleInput()
{
    RunScriptFunction("HandleInput_");
}

void CDialogBase::Render()
{
    RunScriptFunction("Render_");
}

void CDialogBase::OnKeyDown(unsigned int nKey)
{
    vx::ui::Dialog::OnKeyDown(nKey);
    if (nKey == 82 && vx::input::Manager::GetInstance()->GetKeyState(162)) {
        StartScript();
    }
}

void CDialogBase::ParentHandleInput()
{
    // Calls the base class directly; going through the overridden HandleInput would run the script
    // function again without end. ParentRender does the same for Render.
    vx::ui::Dialog::HandleInput();
}

void CDialogBase::ParentRender()
{
    vx::ui::Dialog::Render();
}

void CDialogBase::RunScriptFunction(const char* pszPrefix)
{
    char szName[128];
    CopyTextCut(szName, sizeof(szName), pszPrefix, m_strScriptName.c_str());
    PageScriptCall(szName, this, m_strScriptName.c_str());
}
