-- GlobalsIndexOnALookUp
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; setmetatable(_G, {__index = function(t, k) error('no global ' .. k) end})
