-- MadeObjectPutUnderAnotherThenDeleted
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local a, b = CBuffer(1), CBuffer(2); a:AddObject(b); local id = b:GetID(); local ok, e = pcall(b.delete, b); return tostring(e) .. ' ' .. tostring(a:FindChildObject(b:GetType(), id) == b)
