-- ArrayAccessorGivenATable
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local a = skill.m_vPos; return getmetatable(a).__index({['.self'] = RECTF(0, 0, 0, 0)}, 0).x
