-- ChildOfTheSceneMovedUnderThePlayer
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local c = CBuffer(3); c:SetID(9300); GetCurrentScene():AddObject(c); GetMainPlayer():AddObject(c); wait(150)
