-- WingSetOfACollectedWingCopied
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local w = tagPlayerWing(); local s = w.wingSet; w = nil; collectgarbage(); local w2 = tagPlayerWing(); w2.wingSet = s; return w2.wingNum
