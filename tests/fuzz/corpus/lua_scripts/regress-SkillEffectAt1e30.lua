-- SkillEffectAt1e30
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; RenderSkillEffect(1e30, 1e30, 1e30, 1e30, 1e30, 1e30); RenderSkillEffect(0/0, -1e30, 'x', 1e30); return 'drawn'
