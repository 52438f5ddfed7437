-- MadeObjectPutUnderTheGamesThenDeleted
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = CBuffer(2); skill:AddObject(b); return tostring(pcall(b.delete, b)) .. ' ' .. skill:GetChildNumber()
