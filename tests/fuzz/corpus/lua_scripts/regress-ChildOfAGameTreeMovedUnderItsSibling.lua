-- ChildOfAGameTreeMovedUnderItsSibling
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local a, c = CBuffer(1), CBuffer(2); a:SetID(9310); c:SetID(9311); skill:AddObject(a); skill:AddObject(c); a:AddObject(c); return skill:GetChildNumber() .. a:GetChildNumber()
