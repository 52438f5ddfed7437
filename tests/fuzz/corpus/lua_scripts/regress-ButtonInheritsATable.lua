-- ButtonInheritsATable
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; tolua.inherit(vx.ui.Button(), {})
