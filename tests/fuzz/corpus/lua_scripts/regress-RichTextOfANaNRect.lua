-- RichTextOfANaNRect
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local t = tolua.cast(dlg:AddControl('TextEx', '961', '10,10,200,60', '', '0'), 'vx::ui::TextEx'); t:SetText('a rich text'); t:SetRect(RECTF(0/0, 0/0, 0/0, 0/0)); return 'set'
