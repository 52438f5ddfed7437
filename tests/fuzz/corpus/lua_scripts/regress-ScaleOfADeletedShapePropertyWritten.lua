-- ScaleOfADeletedShapePropertyWritten
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local sp = tagShapeProperty:new(); local sc = sp.m_vScale; sp:delete(); sc.z = 7
