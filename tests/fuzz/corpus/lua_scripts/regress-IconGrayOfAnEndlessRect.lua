-- IconGrayOfAnEndlessRect
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local m = vx.ui.Manager:GetInstance(); m:DrawIconBegin(25); m:DrawIconGray(RECTF(0, 0, 1/0, 1/0), 4294967295, 13, true); m:DrawIconGray(RECTF(0/0, -1/0, 1e30, 0/0), 4294967295, 13, false); m:DrawIconEnd(); return 'drawn'
