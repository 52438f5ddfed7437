-- RichTextFadingAt1e30
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local t = tolua.cast(dlg:AddControl('TextEx', '961', '10,10,200,60', '', '0'), 'vx::ui::TextEx'); t:SetText('a rich text'); t:BeginTextFadeOut(1e30); return 'fading'
