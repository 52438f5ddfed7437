-- CollectorWrappedByTheScript
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local mt = getmetatable(vx.ui.Button()); local gc = mt.__gc; mt.__gc = function(o) gc(o); o:SetID(1) end; local b = vx.ui.Button(); b = nil; collectgarbage('collect')
