-- IconTiledOver1e9
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local m = vx.ui.Manager:GetInstance(); m:DrawIconBegin(25); m:DrawIconTile(0, 0, 1e9, 1e9, 4294967295, 13); m:DrawIconEnd(); return 'drawn'
