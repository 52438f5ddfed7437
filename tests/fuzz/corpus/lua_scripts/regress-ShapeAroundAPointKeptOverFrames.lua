-- regress-ShapeAroundAPointKeptOverFrames
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local sc = gm:GetCurrentScene(); sc:GetArroundShapeNum(500, 500, 10); o = sc:GetArroundShape(0); wait(150); return tostring(pcall(function() o:SetPosX(1) end))
