-- ParentCollectedBeforeItsChild
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = CBuffer(2); do local a = CBuffer(1); a:AddObject(b) end; collectgarbage('collect'); return b:GetID()
