-- ValueTableSwappedBeforeADelete
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local x = vx.ui.Button(); x:delete(); rawset(getmetatable(x), 'tolua_ubox', {}); local b = vx.ui.Button(); b:delete(); return b:GetID()
