-- GamesObjectPutUnderAMadeObject
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local a = CBuffer(1); a:AddObject(skill); return a:GetChildNumber()
