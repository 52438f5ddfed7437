-- PageMovedPastIntAndBack
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local r = dlg:GetRect(); local l, t = r.left, r.top; dlg:MoveTo(2^31, -2^31); dlg:Align(0, 2^31, 0, -2^31); dlg:Align(2, 2^31, 1, 2^31); dlg:MoveTo(l, t); r = dlg:GetRect(); return r.left == l and r.top == t and 'back'
