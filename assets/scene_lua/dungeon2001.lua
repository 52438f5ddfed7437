-- Dungeon 2001's scene script. Its hooks note that they ran, in order.

calls = calls or {}

local function note(name)
    calls[#calls + 1] = name
end

function Start()
    note("Start")
    -- The developer page ScriptDraw opens over the fight (it exists only in developer mode).
    DoGamePromptGuide("OpenScriptDraw")
    return 1
end

function CallLog()
    return table.concat(calls, " ")
end

-- The fight's own steps, noted in fightcalls: the script brings the first
-- wave of the current stage itself once the scene has loaded.
fightcalls = fightcalls or {}

local function fightnote(name)
    fightcalls[#fightcalls + 1] = name
end

function FightLog()
    return table.concat(fightcalls, " ")
end

-- A role with the variable DUNGEON_INTRO set gets the opening: the ready-go
-- count-down, a camera shake and a second of half-speed time, noted in introcalls.
introcalls = ""

local function Opening()
    local me = GetMainPlayer()
    if not me or me:GetVarInt("DUNGEON_INTRO") == 0 then
        return
    end
    introat = GetCurTime()
    SetShowReadyGo(3, 1000)
    ShockCamera()
    TimeRadioEffect(0.5, 1000)
    introcalls = "SetShowReadyGo(3,1000) ShockCamera() TimeRadioEffect(0.5,1000)"
end

function OnLoadFinish()
    this:CreateMonsterByStage()
    fightnote("CreateMonsterByStage(" .. this:GetCurRefreshNum() .. "," .. this:GetMonsterCount() .. ")")
    Opening()
    return 1
end

-- On the hard level the script ends the fight: once both monsters of its own
-- AI script have struck the player (they count themselves in the scene value
-- "aiskills"), it kills the rest, reports the win and settles the score.
local EASY, HARD = 0, 1
local fightover = false

-- On the easy level the boss's stage opens with a quake that takes a fifth
-- of the player's HP: the fight HUD's potion then has something to heal.
local quaked = false

local function Quake()
    quaked = true
    ShockCamera(0.5, 600)
    local me = GetMainPlayer()
    if me and me:GetHP() > me:GetMaxHP() / 5 then
        me:SetHP(me:GetHP() - math.floor(me:GetMaxHP() / 5))
    end
end

function Update()
    if not quaked and this:GetSceneLevel() == EASY and this:GetIsSceneLoadFinish() and this:GetCurRefreshNum() == 1 then
        Quake()
    end
    if fightover or this:GetSceneLevel() ~= HARD or not this:GetIsSceneLoadFinish() then
        return 1
    end
    if this:GetScriptValue("aiskills") < 2 then
        return 1
    end
    fightover = true
    fightnote("aiskills(" .. this:GetScriptValue("aiskills") .. ")")
    this:KillAllMonster()
    fightnote("KillAllMonster")
    this:SetMsgState(FIGHT_WIN)
    fightnote("SetMsgState(" .. this:GetMsgState() .. ")")
    -- The settlement: 75 points a strike (the server keeps at most 100).
    local score = this:GetScriptValue("aiskills") * 75
    GetMainPlayer():YanWuClearing(score)
    fightnote("YanWuClearing(" .. score .. ")")
    return 1
end

function OnMonsterDie(id)
    fightnote("OnMonsterDie(" .. id .. ")")
    return 1
end
