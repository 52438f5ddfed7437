-- GlobalsNewIndexOnASet
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; setmetatable(_G, {__newindex = function(t, k) error('no new global ' .. k) end})
