-- MessageBoxOfAKindPastItsList
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; OpenOkMsgBox('x', 2^31 - 1); OpenOkMsgBox('y', -7); wait(50); return 'opened'
