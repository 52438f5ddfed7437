-- The town activity bar's script: the bar calls Start once its layout is
-- loaded, Check_AllActivitys to bring its icons up to date and Destroy when
-- it goes. The sample world shows no activity icons yet.

function Start(page)
end

function Check_AllActivitys(page)
end

function Destroy(page)
end
