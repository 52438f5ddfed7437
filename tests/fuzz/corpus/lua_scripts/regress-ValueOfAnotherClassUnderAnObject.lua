-- ValueOfAnotherClassUnderAnObject
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = vx.ui.Button(); local r = RECTF(1, 2, 3, 4); local box = getmetatable(b).tolua_ubox; for k, v in pairs(box) do if v == b then box[k] = r end end; return tolua.cast(b, 'vx::ui::Button'):GetID()
