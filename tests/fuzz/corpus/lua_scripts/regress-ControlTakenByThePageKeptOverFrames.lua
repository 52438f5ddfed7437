-- regress-ControlTakenByThePageKeptOverFrames
local gm = GameManager:GetInstance(); local page = gm:GetInterface(); local dlg = page:GetGmPage(); dlg:ShowWindow(true); local skill = skill; kept = vx.ui.Button(); kept:SetID(964); dlg:AddControl(kept); keptRect = kept:GetRect(); wait(150); keptRect.top = 1; kept:SetWindowText('x')
