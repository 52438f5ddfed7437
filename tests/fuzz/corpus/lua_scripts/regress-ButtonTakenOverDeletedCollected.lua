-- ButtonTakenOverDeletedCollected
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = vx.ui.Button:new(); tolua.takeownership(b); b:delete(); b = nil; collectgarbage('collect'); return 'collected'
