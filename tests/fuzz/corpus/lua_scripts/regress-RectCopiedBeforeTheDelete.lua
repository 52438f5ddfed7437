-- RectCopiedBeforeTheDelete
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = vx.ui.Button(); local r = b:GetRect(); local c = RECTF(r.left, r.top, r.right, r.bottom); b:delete(); return tostring(c.bottom)
