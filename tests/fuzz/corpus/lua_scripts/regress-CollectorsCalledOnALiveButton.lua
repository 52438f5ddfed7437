-- CollectorsCalledOnALiveButton
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = vx.ui.Button(); b:SetID(8); local ok = pcall(getmetatable(b).__gc, b); ok = ok or pcall(vx.ui.Button['.collector'], b); return tostring(ok) .. ' ' .. b:GetID()
