-- BufferRelabelledPutUnderABuffer
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local a, b = CBuffer(1), CBuffer(2); b:SetType(2); a:AddObject(b); return a:GetChildNumber()
