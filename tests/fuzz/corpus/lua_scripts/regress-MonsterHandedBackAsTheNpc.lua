-- regress-MonsterHandedBackAsTheNpc
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local o = gm:GetCurrentScene():GetMonsterByID(9101); gm:SetNpc(o); gm:GetCurrentScene():DeleteChildObject(2, 9101); wait(150); return 'remembered'
