-- PeerSetToANumber
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; tolua.setpeer(vx.ui.Button(), 1)
