-- ShadowOfAnEndlessRect
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; gm:DrawShadow(RECTF(1/0, 0, 0, 0/0)); gm:DrawShadow(RECTF(0, -1e30, 1e30, 2^31)); return 'drawn'
