-- ValueTableSetToANumber
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; rawset(getmetatable(RECTF(0, 0, 0, 0)), 'tolua_ubox', 5); rawset(RECTF, 'tolua_ubox', 6); return RECTF(1, 2, 3, 4).bottom
