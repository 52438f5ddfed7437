-- ArrayTableGivenAnotherObject
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local a = skill.m_vPos; rawset(a, '.self', newproxy()); a[1] = kmVec2(7, 8); return skill.m_vPos[1].x
