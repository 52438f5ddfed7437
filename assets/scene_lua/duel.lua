-- The one-against-one duel shared by the arena and ladder scenes' scripts
-- (each loads it with require). "Ready" starts the duel against the opponent
-- (its object id): the opponent, kept hidden while the scene's page listed
-- it, comes into view a few steps in front of the player, both facing each
-- other; the next scene update opens both fighters' HP pages. Every step is
-- noted in calls.

calls = calls or {}
local opening = false

-- The duel scenes' lane (their Minx and Maxx) and the opponent's distance.
local LANE_LEFT, LANE_RIGHT = 0, 20
local AHEAD = 4
local RIGHT = math.pi / 2

-- The opponent stands AHEAD in front of the player, or behind him when the
-- lane ends first, and the player turns to face him.
local function faceOff(main, rival)
    local x = main:GetPosX()
    local side = main:GetDir() > 0 and 1 or -1
    if x + side * AHEAD > LANE_RIGHT - 1 or x + side * AHEAD < LANE_LEFT + 1 then
        side = -side
    end
    rival:SetPosXY(x + side * AHEAD, main:GetPosY())
    rival:SetDir(-side * RIGHT)
    main:SetDir(side * RIGHT)
end

function Ready(opponent, a, b)
    calls[#calls + 1] = "Ready " .. tostring(opponent)
    local rival = this:GetPlayerByID(opponent)
    if rival then
        rival:SetVisible(true)
        local main = GetMainPlayer()
        if main then
            faceOff(main, rival)
        end
    end
    opening = true
    return 1
end

function Update()
    if opening then
        opening = false
        ShowJingJiChangHpPage(1)
        calls[#calls + 1] = "ShowJingJiChangHpPage(1)"
    end
    return 1
end
