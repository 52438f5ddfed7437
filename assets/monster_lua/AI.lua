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

-- The monster's own script (its table row's AISCRIPT names this file): the
-- hooks run with the monster as `this`. It finds an enemy, walks up to it and
-- uses its normal skill; a hurt monster at low HP loses one more point to its
-- rage. Every call it makes is counted in thiscalls[name].
thiscalls = {}

local function thiscall(name)
    thiscalls[name] = (thiscalls[name] or 0) + 1
end

-- The scene counts the monsters that have struck at least once in its value
-- "aiskills" (dungeon 2001's script ends its scripted fight on it).
local struck = false

local function struckOnce()
    if struck then
        return
    end
    struck = true
    local scene = GetCurrentScene()
    if scene ~= nil then
        scene:AddScriptValue("aiskills", scene:GetScriptValue("aiskills") + 1)
    end
end

function Start()
    thiscall("Start")
    this:SetIsArrive(true)
end

function Update()
    thiscall("Update")
    local enemy = this:GetFirstEnemy()
    thiscall("GetFirstEnemy")
    if enemy == nil or this:GetHP() == 0 then
        return
    end
    if this:Distance(enemy) > 2 then
        if this:IsArrive() then
            local x = enemy:GetPosX() > this:GetPosX() and enemy:GetPosX() - 1.5 or enemy:GetPosX() + 1.5
            this:MoveStep(x, enemy:GetPosY())
            thiscall("MoveStep")
        end
    elseif not this:IsSkillRunning() and this:GetNormalSkillID() > 0 then
        if this:UseSkill(this:GetNormalSkillID()) then
            thiscall("UseSkill")
            struckOnce()
        end
    end
end

-- (LostHP runs OnHurt again: the rage point is taken once per hit.)
local raging = false

function OnHurt()
    thiscall("OnHurt")
    if not raging and this:GetHP() > 1 and this:GetHP() * 4 < this:GetMaxHP() then
        raging = true
        this:LostHP(1)
        raging = false
        thiscall("LostHP")
    end
end
