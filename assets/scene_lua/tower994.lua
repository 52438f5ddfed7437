-- The endless tower's scene script (scene 994). The floor fought is the role's
-- "T_SHOWFLOOR" (1 when 0); its monsters (data/tower.xml) were made asleep
-- and hidden by the loading, on entry or by the waiting page between floors.
-- "Start" (the server's tower begin once the scene is loaded, or the waiting
-- page as it closes) brings
-- the floor's first stage and starts the floor's countdown, the role's
-- "T_TIMELIMIT" milliseconds (none when 0); each stage comes once the one
-- before is down. The last stage down reports the floor cleared to the server
-- ("s_towerfloor", the floor as JSON), whose answer opens the tally; the
-- countdown run out ends the floor failed by time ("s_towertimeout" and the
-- time-out defeat page). Every step is noted in calls.

calls = calls or {}

local floor = 0        -- the floor asked to start (0: none yet)
local started = 0      -- the floor whose first stage is out
local stage = 0        -- the stage out now
local foes = {}        -- object ids of the stage out now
local over = true
local loaded = false   -- the scene's loading is done: the tower begin may start a floor

local function note(text)
    calls[#calls + 1] = text
end

function CallLog()
    return table.concat(calls, " ")
end

-- The stage's monsters, placed before the player and woken; false when the
-- loading has not made them yet.
local function BringStage(n)
    local count = GetFloorSatgeMonsterNumber(floor, n)
    local ids = {}
    for i = 0, count - 1 do
        local id = GetFloorSatgeMonsterObjectID(floor, n, i)
        local m = this:GetMonsterByID(id)
        if m == nil then
            return false
        end
        ids[#ids + 1] = {id, m}
    end
    -- In front of the player, a step apart.
    local me = GetMainPlayer()
    local x0 = me and me:GetPosX() or 4
    foes = {}
    for i, entry in ipairs(ids) do
        local m = entry[2]
        m:SetPosXY(x0 + 1.5 + 1.2 * i, -1.4 - 0.4 * (i % 2))
        m:SetVisible(true)
        m:Sleep(0)
        foes[#foes + 1] = entry[1]
    end
    stage = n
    note("stage " .. n .. " of floor " .. floor)
    return true
end

function OnLoadFinish()
    loaded = true
    return 1
end

function Start()
    local me = GetMainPlayer()
    if not me or not loaded then
        return 1
    end
    local f = me:GetVarInt("T_SHOWFLOOR")
    if f == 0 then
        f = 1
    end
    if f ~= started then
        floor = f
    end
    return 1
end

local function StageDown()
    for _, id in ipairs(foes) do
        local m = this:GetMonsterByID(id)
        if m ~= nil and m:GetHP() > 0 then
            return false
        end
    end
    return true
end

function Update()
    if floor ~= 0 and floor ~= started then
        if GetFloorSatgeSize(floor) > 0 and BringStage(1) then
            started = floor
            over = false
            local me = GetMainPlayer()
            local limit = me and me:GetVarInt("T_TIMELIMIT") or 0
            if limit > 0 then
                -- Drawn in the tower's own form only (no scene's form).
                SetTongTianTaTimeDaoShu(true, limit, 0)
            end
            note("floor " .. floor)
        end
        return 1
    end
    if over then
        return 1
    end
    if StageDown() then
        if stage < GetFloorSatgeSize(floor) and BringStage(stage + 1) then
            return 1
        end
        over = true
        SetTongTianTaTimeDaoShu(false)
        note("floor " .. floor .. " cleared")
        SendNotifyToServer("s_towerfloor", "{\"floor\":" .. floor .. "}", 1)
        return 1
    end
    local me = GetMainPlayer()
    if me and me:GetHP() > 0 and GetIsEndDaoShu() and me:GetVarInt("T_TIMELIMIT") > 0 then
        over = true
        SetTongTianTaTimeDaoShu(false)
        note("floor " .. floor .. " out of time")
        SendNotifyToServer("s_towertimeout", "{\"floor\":" .. floor .. "}", 1)
        FailedForTimeOut()
    end
    return 1
end
