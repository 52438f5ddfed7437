-- SetterGivenAVectorAsSelf
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; getmetatable(RECTF(0, 0, 0, 0))['.set'].bottom(kmVec2(1, 2), 5)
