-- ScrollbarOfAnEndlessRect
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local s = tolua.cast(dlg:AddControl('Scrollbar', '962', '10,10,20,200', 'ScrollbarNormal', '0'), 'vx::ui::Scrollbar'); s:SetMaxPos(100); s:SetPageSize(10); s:SetRect(RECTF(0, 0, 1e30, 1/0)); return 'set'
