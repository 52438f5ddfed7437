-- MainPlayerRelabelledAMonster
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; GetMainPlayer():SetType(2); wait(150); wait(150)
