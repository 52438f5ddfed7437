-- TimeOutFunctionFails
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; function Later() error('later fails') end; settimeout(0, 'Later'); after = 1
