-- BufferRelabelledUnderTheScene
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = CBuffer(2); b:SetType(2); b:SetID(9200); GetCurrentScene():AddObject(b); wait(150); wait(150)
