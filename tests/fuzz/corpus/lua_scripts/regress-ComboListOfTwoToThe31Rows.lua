-- ComboListOfTwoToThe31Rows
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local c = tolua.cast(dlg:AddControl('ComboBox', '950', '10,10,200,30', 'Combo', '21'), 'vx::ui::ComboBox'); c:InsertItem('a'); c:SetListMax(2^31); c:CalcRect(); c:SetListMax(-2^31); c:CalcRect(); return c:GetItemCount()
