-- OwnershipOfANumberAndATable
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; return tostring(tolua.releaseownership(5)) .. tostring(tolua.takeownership({}))
