-- ChildOfTheGamesParentPutUnderAMadeOne
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local c = CBuffer(3); skill:AddObject(c); local a = CBuffer(1); a:AddObject(c); a = nil; collectgarbage(); wait(150)
