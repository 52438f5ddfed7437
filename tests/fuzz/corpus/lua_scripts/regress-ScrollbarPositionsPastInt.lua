-- ScrollbarPositionsPastInt
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local s = tolua.cast(dlg:AddControl('Scrollbar', '962', '10,10,20,200', 'ScrollbarNormal', '0'), 'vx::ui::Scrollbar'); s:SetMaxPos(2^31); s:SetPageSize(2^31); s:SetPos(2^31); return s:GetPos() >= 0 and 'set'
