-- TouchGuideOfEndlessEdges
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; g_waittouchrectguide(0/0, -1/0, 1/0, 1e30, 0, -1, false, false, '', ''); return 'waiting'
