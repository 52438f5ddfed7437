-- FinalizerUsesACollectedButton
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; do local b; local p = newproxy(true); getmetatable(p).__gc = function() b:SetID(b:GetID() + 1) end; b = vx.ui.Button() end; collectgarbage(); collectgarbage()
