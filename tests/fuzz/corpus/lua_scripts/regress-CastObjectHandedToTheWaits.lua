-- CastObjectHandedToTheWaits
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local r = tolua.cast(vx.ui.Button(), 'tagcallbackParent'); gm:pushluacallback(r); return tostring(r)
