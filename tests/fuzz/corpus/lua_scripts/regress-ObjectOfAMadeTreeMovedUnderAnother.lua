-- ObjectOfAMadeTreeMovedUnderAnother
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local a, b, c = CBuffer(1), CBuffer(2), CBuffer(3); a:AddObject(b); a:AddObject(c); c:AddObject(b); skill:AddObject(b); return a:GetChildNumber() .. c:GetChildNumber() .. skill:GetChildNumber()
