-- FieldsStillReadAndWritten
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local r = RECTF(1, 2, 3, 4); r.bottom = 9; local v = kmVec2(1, 2); v.y = 5; skill.m_vPos[0] = v; return r.bottom + skill.m_vPos[0].y + (skill.m_vPos == skill.m_vPos and 1 or 0)
