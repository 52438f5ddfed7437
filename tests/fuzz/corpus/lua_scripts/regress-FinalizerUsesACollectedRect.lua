-- FinalizerUsesACollectedRect
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; do local r; local p = newproxy(true); getmetatable(p).__gc = function() r.left = r.right + 1 end; r = RECTF(1, 2, 3, 4) end; collectgarbage(); collectgarbage()
