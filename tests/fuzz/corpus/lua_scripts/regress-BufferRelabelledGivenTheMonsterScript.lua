-- BufferRelabelledGivenTheMonsterScript
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = CBuffer(2); b:SetType(2); b:StartScript('monster_lua/AI.lua'); skill:AddObject(b); wait(150)
