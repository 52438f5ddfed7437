-- FinalizerUsesACollectedVector
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; do local v; local p = newproxy(true); getmetatable(p).__gc = function() v.x = v.y + 1 end; v = kmVec2(1, 2) end; collectgarbage(); collectgarbage()
