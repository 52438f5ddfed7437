-- ChildOfTwoGameParentsDeletedFromOne
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local root = GetCurrentScene(); local c = CBuffer(3); c:SetID(9301); root:AddObject(c); skill:AddObject(c); root:DeleteChildObject(30, 9301); wait(150)
