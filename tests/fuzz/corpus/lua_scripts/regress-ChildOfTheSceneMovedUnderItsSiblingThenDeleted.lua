-- ChildOfTheSceneMovedUnderItsSiblingThenDeleted
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local root = GetCurrentScene(); local a, c = CBuffer(1), CBuffer(2); a:SetID(9320); c:SetID(9321); root:AddObject(a); root:AddObject(c); a:AddObject(c); root:DeleteChildObject(30, 9321); wait(50)
