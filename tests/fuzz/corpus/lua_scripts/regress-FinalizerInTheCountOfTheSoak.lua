-- FinalizerInTheCountOfTheSoak
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; keep = newproxy(true); getmetatable(keep).__gc = function() error('counted finalizer fails') end
