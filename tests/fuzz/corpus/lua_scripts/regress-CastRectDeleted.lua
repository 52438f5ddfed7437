-- CastRectDeleted
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; tolua.cast(RECTF(1, 2, 3, 4), 'vx::ui::Button'):delete()
