-- ScaleOfACollectedShapePropertyWritten
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local sp = tagShapeProperty(); local sc = sp.m_vScale; sp = nil; collectgarbage(); sc.x = 5; return sc.y
