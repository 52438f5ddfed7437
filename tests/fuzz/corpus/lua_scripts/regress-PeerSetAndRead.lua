-- PeerSetAndRead
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = vx.ui.Button(); tolua.setpeer(b, {x = 5}); return tolua.getpeer(b).x
