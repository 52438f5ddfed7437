-- The trial land's scene script (scene 978): the role fights for its next
-- stage, one more than the stages it has passed ("DW_SHILIANZHIDI_STAGE"),
-- against the scene's boss (object 11), made as strong as the stage's
-- difficulty (its stars on the trial page). The boss's fall reports the pass to the server
-- ("notify_shilianzhidi_pass", the stage as JSON) and ends the fight won; the
-- player's fall opens the defeat page, which in this scene keeps the player
-- until its leave: then the fight ends lost. Every step is noted in calls.

calls = calls or {}

local stage = 0
local boss = 11
local outcome = nil   -- "won" or "lost" once decided; acted on in the next Update
local defeated = false -- the defeat page has been seen over the fallen player
local over = false

-- The boss's hit points and attack by the stage's difficulty (1-5 stars):
-- its table row times these.
local HP_TIMES = {1, 1.5, 2, 6, 20}
local ATTACK_TIMES = {1, 1, 1.5, 6, 12}

local function note(text)
    calls[#calls + 1] = text
end

function CallLog()
    return table.concat(calls, " ")
end

function OnLoadFinish()
    local me = GetMainPlayer()
    if not me then
        return 1
    end
    local passed = me:GetVarInt("DW_SHILIANZHIDI_STAGE")
    stage = passed + 1
    SetTestFinishStage(passed, 10)
    this:CreateMonsterByStage()
    local stars = math.max(1, math.min(5, GetTestPlaceStar()))
    local foe = this:GetMonsterByID(boss)
    if foe then
        local hp = math.floor(foe:GetMaxHP() * HP_TIMES[stars])
        foe:SetMaxHP(hp)
        foe:SetHP(hp)
        foe:SetFinalAttack(math.floor(foe:GetFinalAttack() * ATTACK_TIMES[stars]))
        if stars >= 4 then
            -- A boss of four stars and more is not staggered by strikes.
            foe:BeginCannotHardStraight(3600000)
        end
    end
    note("stage " .. stage .. " stars " .. stars)
    return 1
end

function OnMonsterDie(id)
    if id == boss and not outcome then
        outcome = "won"
        note("boss down")
    end
    return 1
end

function Update()
    if over or stage == 0 then
        return 1
    end
    if outcome == "won" then
        over = true
        SendNotifyToServer("notify_shilianzhidi_pass", "{\"stage\":" .. stage .. "}", 1)
        note("ShiLianZhiDiWin")
        ShiLianZhiDiWin()
        return 1
    end
    local me = GetMainPlayer()
    if not me then
        return 1
    end
    -- A boolean: compared with 0 it would always count as shown.
    local shown = CheckUIPageVisible("failpage.xml")
    if me:GetHP() > 0 then
        defeated = false
    elseif shown then
        defeated = true
    elseif defeated then
        -- The defeat page was left and the player is still down.
        over = true
        note("ShiLianZhiDiFail")
        ShiLianZhiDiFail()
    end
    return 1
end
