-- RectOfADeletedScrollbarPassedOn
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local s = vx.ui.Scrollbar(); local r = s:GetRect(); s:delete(); return tostring(PtInRectF(r, POINTF(0, 0)))
