-- CastToConstOfNothing
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; return tostring(tolua.cast(vx.ui.Button(), 'const '))
