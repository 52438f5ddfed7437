-- ClassGivenAFreshValueTable
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; vx.ui.Button.tolua_ubox = {}
