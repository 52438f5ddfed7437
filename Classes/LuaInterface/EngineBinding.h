#pragma once
// Included by the full package's engine bindings (vx.graphics, vx.ui): the
// engine headers, the forms of the drawing calls that scripts reach (records by
// value, vectors that may be nil, runs of points a script cannot pass), and the
// few bindings written by hand: the UCS-2 width of one character, a list box's
// item text (nil outside the list), adding a script-made control to a dialog
// (the dialog takes it over) and the UI manager, which scripts cannot create
// or delete.

#include <cstdint>

#include "LuaInterface/LuaBindingSupport.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxComboBox.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImage.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxListBox.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"
#include "vxUI/vxWindow.h"

namespace vx {
namespace graphics {

// Source rectangles come by value from scripts.
inline void RenderTexture(float x, float y, float w, float h, uint32_t dwColor, unsigned int nTexture, RECTF rcSrc,
                          bool bGray)
{
    RenderTexture(x, y, w, h, dwColor, nTexture, &rcSrc, bGray);
}

inline void RenderTexture(float x, float y, uint32_t dwColor, unsigned int nTexture, RECTF rcSrc, bool bGray)
{
    RenderTexture(x, y, dwColor, nTexture, &rcSrc, bGray);
}

inline void RenderTexture(float x, float y, float w, float h, uint32_t dwColor, unsigned int nTexture, RECTF rcSrc,
                          bool bFlipX, bool bFlipY, bool bGray)
{
    RenderTexture(x, y, w, h, dwColor, nTexture, &rcSrc, bFlipX, bFlipY, bGray);
}

inline void RenderTexture(float x, float y, uint32_t dwColor, unsigned int nTexture, RECTF rcSrc, bool bFlipX,
                          bool bFlipY, bool bGray)
{
    RenderTexture(x, y, dwColor, nTexture, &rcSrc, bFlipX, bFlipY, bGray);
}

inline void RenderTextureRotation(float x, float y, float w, float h, uint32_t dwColor, unsigned int nTexture,
                                  RECTF rcSrc, float fAngle, bool bGray)
{
    RenderTextureRotation(x, y, w, h, dwColor, nTexture, &rcSrc, fAngle, bGray);
}

inline void RenderTextureRotation(float x, float y, uint32_t dwColor, unsigned int nTexture, RECTF rcSrc,
                                  float fAngle, bool bGray)
{
    RenderTextureRotation(x, y, dwColor, nTexture, &rcSrc, fAngle, bGray);
}

// A nil vector draws nothing.
inline void RenderLine(const kmVec3* pFrom, const kmVec3* pTo, uint32_t dwColor, bool bDepth)
{
    if (pFrom && pTo) {
        RenderLine(*pFrom, *pTo, dwColor, bDepth);
    }
}

inline void RenderLine(const kmVec2* pFrom, const kmVec2* pTo, uint32_t dwColor)
{
    if (pFrom && pTo) {
        RenderLine(*pFrom, *pTo, dwColor);
    }
}

// A script passes one vector: one point at most is read from it.
inline void LuaRenderPointArray(const kmVec3* pPoints, unsigned int nCount, uint32_t dwColor, float fSize)
{
    if (pPoints && nCount > 0) {
        RenderPointArray(pPoints, 1, dwColor, fSize);
    }
}

// A segment needs two points and a script passes one vector: nothing is drawn.
inline void LuaRenderLineArray(const kmVec3* pPoints, unsigned int nSegments, uint32_t dwColor)
{
    (void)pPoints;
    (void)dwColor;
    static bool s_bTold = false;
    if (nSegments > 0 && !s_bTold) {
        s_bTold = true;
        vx::console::OutputEx(12, "RenderLineArray: a script passes one point, no segment is drawn\n");
    }
}

}  // namespace graphics
}  // namespace vx

// Scripts use the engine's one UI manager: making or deleting another is refused.
template <>
struct LuaMake<vx::ui::Manager> {
    static void Delete(vx::ui::Manager*) {}
};

#define TOLUA_DISABLE_tolua_LuaInterface_vx_ui_Manager_new00
#define TOLUA_DISABLE_tolua_LuaInterface_vx_ui_Manager_new00_local
#define TOLUA_DISABLE_tolua_LuaInterface_vx_ui_Manager_delete00

static int tolua_LuaInterface_vx_ui_Manager_new00(lua_State* tolua_S)
{
    return luaL_error(tolua_S, "vx.ui.Manager cannot be created by scripts; use vx.ui.Manager:GetInstance()");
}

static int tolua_LuaInterface_vx_ui_Manager_new00_local(lua_State* tolua_S)
{
    return tolua_LuaInterface_vx_ui_Manager_new00(tolua_S);
}

static int tolua_LuaInterface_vx_ui_Manager_delete00(lua_State* tolua_S)
{
    return luaL_error(tolua_S, "vx.ui.Manager cannot be deleted by scripts");
}

// GetWidthFromU16Array(character, count): the script's character is one
// 16-bit cell, so at most that one character is measured.
#define TOLUA_DISABLE_tolua_LuaInterface_vx_ui_TypeFont_GetWidthFromU16Array00

static int tolua_LuaInterface_vx_ui_TypeFont_GetWidthFromU16Array00(lua_State* tolua_S)
{
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "vx::ui::TypeFont", 0, &tolua_err) ||
        !tolua_isnumber(tolua_S, 2, 0, &tolua_err) || !tolua_isnumber(tolua_S, 3, 0, &tolua_err) ||
        !tolua_isnoobj(tolua_S, 4, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'GetWidthFromU16Array'.", &tolua_err);
        return 0;
    }
    vx::ui::TypeFont* self = static_cast<vx::ui::TypeFont*>(tolua_tousertype(tolua_S, 1, 0));
    unsigned short wChar = LuaNumberTo<unsigned short>(tolua_tonumber(tolua_S, 2, 0));
    const int nCount = LuaNumberTo<int>(tolua_tonumber(tolua_S, 3, 0));
    if (!self) {
        tolua_error(tolua_S, "invalid 'self' in function 'GetWidthFromU16Array'", nullptr);
    }
    const int nWidth = static_cast<int>(self->GetWidthFromU16Array(&wChar, nCount < 1 ? nCount : 1));
    tolua_pushnumber(tolua_S, static_cast<lua_Number>(nWidth));
    tolua_pushnumber(tolua_S, static_cast<lua_Number>(wChar));
    return 2;
}

// ListBox:GetItemText(index): nil outside the list.
#define TOLUA_DISABLE_tolua_LuaInterface_vx_ui_ListBox_GetItemText00

static int tolua_LuaInterface_vx_ui_ListBox_GetItemText00(lua_State* tolua_S)
{
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "vx::ui::ListBox", 0, &tolua_err) ||
        !tolua_isnumber(tolua_S, 2, 0, &tolua_err) || !tolua_isnoobj(tolua_S, 3, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'GetItemText'.", &tolua_err);
        return 0;
    }
    vx::ui::ListBox* self = static_cast<vx::ui::ListBox*>(tolua_tousertype(tolua_S, 1, 0));
    const int nIndex = LuaNumberTo<int>(tolua_tonumber(tolua_S, 2, 0));
    if (!self) {
        tolua_error(tolua_S, "invalid 'self' in function 'GetItemText'", nullptr);
    }
    if (nIndex >= 0 && nIndex < self->GetItemCount()) {
        tolua_pushstring(tolua_S, self->GetItemText(nIndex));
    } else {
        lua_pushnil(tolua_S);
    }
    return 1;
}

// Dialog:AddControl(control): the dialog frees its controls, so a control the
// script owns stops being the script's to collect. Other arguments fall back
// to the layout-strings form.
#define TOLUA_DISABLE_tolua_LuaInterface_vx_ui_Dialog_AddControl01

static int tolua_LuaInterface_vx_ui_Dialog_AddControl00(lua_State* tolua_S);

static int tolua_LuaInterface_vx_ui_Dialog_AddControl01(lua_State* tolua_S)
{
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "vx::ui::Dialog", 0, &tolua_err) ||
        !tolua_isusertype(tolua_S, 2, "vx::ui::Control", 0, &tolua_err) || !tolua_isnoobj(tolua_S, 3, &tolua_err)) {
        return tolua_LuaInterface_vx_ui_Dialog_AddControl00(tolua_S);
    }
    vx::ui::Dialog* self = static_cast<vx::ui::Dialog*>(tolua_tousertype(tolua_S, 1, 0));
    vx::ui::Control* pControl = static_cast<vx::ui::Control*>(tolua_tousertype(tolua_S, 2, 0));
    if (!self) {
        tolua_error(tolua_S, "invalid 'self' in function 'AddControl'", nullptr);
    }
    // A control the dialog refuses (one of a dialog already) stays as it was.
    if (self->AddControl(pControl)) {
        LuaForget(pControl);
        // The dialog owns it now: out of the run time's table of script-owned
        // objects, keyed by address.
        lua_pushstring(tolua_S, "tolua_gc");
        lua_rawget(tolua_S, LUA_REGISTRYINDEX);
        if (lua_istable(tolua_S, -1)) {
            lua_pushlightuserdata(tolua_S, pControl);
            lua_pushnil(tolua_S);
            lua_rawset(tolua_S, -3);
        }
        lua_pop(tolua_S, 1);
    }
    return 0;
}
