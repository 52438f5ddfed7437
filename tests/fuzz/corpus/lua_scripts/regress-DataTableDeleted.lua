-- DataTableDeleted
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local t = GetGoodsTable(); local ok, e = pcall(t.delete, t); return tostring(e) .. ' ' .. (GetGoodsTable():rowcount() > 0 and 'rows' or 'none')
