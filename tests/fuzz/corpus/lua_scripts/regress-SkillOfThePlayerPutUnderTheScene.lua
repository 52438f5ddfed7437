-- SkillOfThePlayerPutUnderTheScene
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; GetCurrentScene():AddObject(skill); return GetCurrentScene():GetChildNumber()
