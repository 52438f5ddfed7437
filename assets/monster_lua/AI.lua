-- Monster behaviour shared by the monster scripts.

-- Whether a monster at (mx, my) sees a target at (tx, ty) within range.
function CanSee(mx, my, tx, ty, range)
    local dx, dy = tx - mx, ty - my
    if dx * dx + dy * dy <= range * range then
        return 1
    end
    return 0
end

-- Common AI of type 7 (the dungeon's elite): each hook counts its calls in
-- aicalls[name]; the elite stands and lets the scene's fight come to it.
aicalls = {}

local function aicall(name)
    aicalls[name] = (aicalls[name] or 0) + 1
end

function Start_7(monster)
    aicall("Start_7")
end

function Update_7(monster)
    aicall("Update_7")
end

function OnHurt_7(monster)
    aicall("OnHurt_7")
end

function DeadEffect_7(monster)
    aicall("DeadEffect_7")
end

function StandUp_7(monster)
    aicall("StandUp_7")
end
