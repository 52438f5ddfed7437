#pragma once
// A developer page run wholly by the page script's ScriptDraw functions
// (interface/CommonPage.lua): a full-screen sheet of the engine's controls and
// drawing calls as scripts reach them. It exists only in developer mode (the
// --dev switch); scripts open it through their guide function OpenScriptDraw.
// The UI manager owns it, like every page.

#include "interface/framework/DialogBase.h"

class CScriptDrawPage : public CDialogBase {
public:
    CScriptDrawPage();
    // Drops the sample texture.
    ~CScriptDrawPage() override;

    // Makes the page on "scriptdraw.xml", hands the page script the sample
    // texture's handle as the global ScriptDrawTexture, runs Start_ScriptDraw
    // and adds the page, hidden, to the UI manager. Nothing outside developer
    // mode; null then.
    static CScriptDrawPage* CreateForDeveloper();

private:
    unsigned int m_nTexture = 0;
};
