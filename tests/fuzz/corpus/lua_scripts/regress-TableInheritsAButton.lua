-- TableInheritsAButton
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = vx.ui.Button(); b:SetID(7); local t = {}; tolua.inherit(t, b); return vx.ui.Control.GetID(t)
