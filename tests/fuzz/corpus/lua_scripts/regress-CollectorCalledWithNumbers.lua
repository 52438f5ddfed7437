-- CollectorCalledWithNumbers
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; getmetatable(vx.ui.Button()).__gc(1); getmetatable(RECTF(1, 2, 3, 4)).__gc(5); vx.ui.Button['.collector'](6); return 'ok'
