-- FinalizerInTheHostsCollection
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local p = newproxy(true); getmetatable(p).__gc = function() error('finalizer fails') end; p = nil
