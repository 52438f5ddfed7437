-- ComboOfAnEndlessRect
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local c = tolua.cast(dlg:AddControl('ComboBox', '963', '10,10,200,30', 'Combo', '21'), 'vx::ui::ComboBox'); c:InsertItem('a'); c:SetRect(RECTF(0/0, -1/0, 1/0, 1e38)); c:CalcRect(); return 'set'
