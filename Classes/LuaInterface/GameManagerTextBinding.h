#pragma once
// Included by the full package's bindings. decodeData keeps its name and its
// check of the data as the usertype "const", which no binding ever makes: nil
// is the only value that passes, and it decodes as no text at all.
// RenderRecommendedPower takes its rectangle as a pointer, so nil passes the
// check; it then draws nothing. SaveVoiceRecord writes at most the bytes of the
// script's data string, whatever length the script gives.

#include "game/GameManager.h"
#include "LuaInterface/LuaBindingSupport.h"
#include "LuaInterface/LuaCallbackManage.h"

#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_decodeData00

static int tolua_LuaInterface_GameManager_decodeData00(lua_State* tolua_S)
{
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "GameManager", 0, &tolua_err) ||
        !tolua_isusertype(tolua_S, 2, "const", 0, &tolua_err) || !tolua_isnoobj(tolua_S, 3, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'decodeData'.", &tolua_err);
        return 0;
    }
    GameManager* self = static_cast<GameManager*>(tolua_tousertype(tolua_S, 1, 0));
    if (!self) {
        tolua_error(tolua_S, "invalid 'self' in function 'decodeData'", nullptr);
    }
    const std::string strText = self->decodeData(std::string());
    tolua_pushcppstring(tolua_S, strText);
    return 1;
}

#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_SaveVoiceRecord00

static int tolua_LuaInterface_GameManager_SaveVoiceRecord00(lua_State* tolua_S)
{
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "GameManager", 0, &tolua_err) || !tolua_isstring(tolua_S, 2, 0, &tolua_err) ||
        !tolua_isstring(tolua_S, 3, 0, &tolua_err) || !tolua_isnumber(tolua_S, 4, 0, &tolua_err) ||
        !tolua_iscppstring(tolua_S, 5, 0, &tolua_err) || !tolua_isnoobj(tolua_S, 6, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'SaveVoiceRecord'.", &tolua_err);
        return 0;
    }
    GameManager* self = static_cast<GameManager*>(tolua_tousertype(tolua_S, 1, 0));
    const char* pszVoiceID = tolua_tostring(tolua_S, 2, 0);
    size_t nHave = 0;
    const char* pData = lua_isnil(tolua_S, 3) ? nullptr : lua_tolstring(tolua_S, 3, &nHave);
    int nLength = LuaNumberTo<int>(tolua_tonumber(tolua_S, 4, 0));
    std::string strOut = tolua_tocppstring(tolua_S, 5, 0);
    if (!self) {
        tolua_error(tolua_S, "invalid 'self' in function 'SaveVoiceRecord'", nullptr);
    }
    if (nLength > 0 && static_cast<size_t>(nLength) > nHave) {
        nLength = static_cast<int>(nHave);
    }
    const bool bSaved = self->SaveVoiceRecord(pszVoiceID, pData, nLength, strOut);
    tolua_pushboolean(tolua_S, bSaved);
    tolua_pushcppstring(tolua_S, strOut);
    return 2;
}

#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_RenderRecommendedPower00

static int tolua_LuaInterface_GameManager_RenderRecommendedPower00(lua_State* tolua_S)
{
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "GameManager", 0, &tolua_err) ||
        !tolua_isusertype(tolua_S, 2, "const RECTF", 0, &tolua_err) || !tolua_isnumber(tolua_S, 3, 0, &tolua_err) ||
        !tolua_isnoobj(tolua_S, 4, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'RenderRecommendedPower'.", &tolua_err);
        return 0;
    }
    GameManager* self = static_cast<GameManager*>(tolua_tousertype(tolua_S, 1, 0));
    const RECTF* pRect = static_cast<const RECTF*>(tolua_tousertype(tolua_S, 2, 0));
    const unsigned int dwPower = LuaNumberTo<unsigned int>(tolua_tonumber(tolua_S, 3, 0));
    if (!self) {
        tolua_error(tolua_S, "invalid 'self' in function 'RenderRecommendedPower'", nullptr);
    }
    if (pRect) {
        self->RenderRecommendedPower(*pRect, dwPower);
    }
    return 0;
}
