#pragma once
// A page run by four Lua globals of the page script host, named after the
// page's script name: Start_<name>, HandleInput_<name>, Render_<name> and
// Destroy_<name>. Render_ runs every frame, visible or not; the script draws
// the layout through ParentRender. Destroy_ runs from the destructor, after
// the controls are gone.

#include <string>

#include "vxUI/vxDialog.h"

class CDialogBase : public vx::ui::Dialog {
public:
    CDialogBase();
    ~CDialogBase() override;

    using vx::ui::Dialog::Create;
    // Loads the layout, then runs the start function; the name is not used.
    void Create(const char* pszFile, const char* pszName);
    void StartScript();
    void HandleInput() override;
    void Render() override;
    // Key R with key 162 held restarts the script.
    void OnKeyDown(unsigned int nKey) override;
    virtual void ParentHandleInput();
    virtual void ParentRender();

    const std::string& GetScriptName() const { return m_strScriptName; }

protected:
    // Runs "<prefix><script name>" (cut to 127 bytes) with the page.
    void RunScriptFunction(const char* pszPrefix);

    std::string m_strScriptName;
};
