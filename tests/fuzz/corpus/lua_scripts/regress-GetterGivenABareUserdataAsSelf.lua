-- GetterGivenABareUserdataAsSelf
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; return getmetatable(RECTF(0, 0, 0, 0))['.get'].top(newproxy())
