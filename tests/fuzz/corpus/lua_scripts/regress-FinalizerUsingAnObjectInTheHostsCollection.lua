-- FinalizerUsingAnObjectInTheHostsCollection
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = vx.ui.Button(); local t = {}; tolua.inherit(t, b); local p = newproxy(true); getmetatable(p).__gc = function() b:SetID(1); error('object finalizer fails') end
