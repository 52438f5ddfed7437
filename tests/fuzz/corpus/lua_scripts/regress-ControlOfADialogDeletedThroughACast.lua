-- ControlOfADialogDeletedThroughACast
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; local b = vx.ui.Button(); b:SetID(901); dlg:AddControl(b); tolua.cast(dlg:GetControl(901), 'vx::ui::Button'):delete()
