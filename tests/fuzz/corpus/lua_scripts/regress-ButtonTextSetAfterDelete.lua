-- ButtonTextSetAfterDelete
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = vx.ui.Button(); b:delete(); b:SetWindowText('x')
