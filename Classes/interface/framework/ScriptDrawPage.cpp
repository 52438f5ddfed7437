/*
 * Builds the developer page in one pass and releases its sample texture in the destructor. The
 * texture handle has to reach the page script before the layout is built, and the page joins the
 * UI manager last, hidden.
 */
#include "interface/framework/ScriptDrawPage.h"

extern "C" {
#include <lua.h>
}

#include "game/DebugConsole.h"
#include "game/GameServices.h"
#include "LuaInterface/LuaProtect.h"
#include "LuaInterface/ToLuaScript.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxUIManager.h"

namespace {

const char* const kLayout = "scriptdraw.xml";
const char* const kTexture = "interfacetexture/npc_halfbody_guard.png";

}  // namespace

CScriptDrawPage::CScriptDrawPage()
{
    m_strScriptName = "ScriptDraw";
}

CScriptDrawPage::~CScriptDrawPage()
{
    vx::graphics::DeleteTexture(m_nTexture);
}

CScriptDrawPage* CScriptDrawPage::CreateForDeveloper()
{
    if (!g_bDeveloperMode) {
        return nullptr;
    }
    CScriptDrawPage* pPage = new CScriptDrawPage();
    pPage->m_nTexture = vx::graphics::CreateTexture(kTexture);
    CToLuaScript* pHost = gm::GetGlobalScript(gm::GLOBAL_SCRIPT_PAGE);
    // Without a script host or Lua state the page is still built; only the global is left out. The
    // handle is captured by value, so the lambda needs nothing from the page.
    if (lua_State* L = pHost ? pHost->GetLuaState() : nullptr) {
        const unsigned int nTexture = pPage->m_nTexture;
        LuaProtect(L, "ScriptDrawTexture", [nTexture](lua_State* S) {
            lua_pushnumber(S, nTexture);
            lua_setglobal(S, "ScriptDrawTexture");
        });
    }
    pPage->Create(kLayout, "");
    vx::ui::Manager::GetInstance()->AddDialog(pPage);
    pPage->ShowWindow(false);
    return pPage;
}
