-- regress-MonsterTakenOutOfTheSceneThenUsed
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local sc = gm:GetCurrentScene(); local o = sc:GetMonsterByID(9101); sc:DeleteChildObject(o:GetType(), 9101); collectgarbage(); wait(150); return tostring(pcall(o.GetID, o)) .. tostring(sc:GetMonsterByID(9101))
