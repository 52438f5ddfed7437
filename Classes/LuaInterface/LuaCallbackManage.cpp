#include "LuaInterface/LuaCallbackManage.h"

LuaCallbackManage* LuaCallbackManage::GetInstance()
{
    static LuaCallbackManage s_instance;
    return &s_instance;
}
