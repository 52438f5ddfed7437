-- The one-against-one duel shared by the arena and ladder scenes' scripts
-- (each loads it with require). "Ready" starts the duel against the opponent
-- (its object id): the opponent, kept hidden while the scene's page listed
-- it, comes into view; the next scene update opens both fighters' HP pages.
-- Every step is noted in calls.

calls = calls or {}
local opening = false

function Ready(opponent, a, b)
    calls[#calls + 1] = "Ready " .. tostring(opponent)
    local rival = this:GetPlayerByID(opponent)
    if rival then
        rival:SetVisible(true)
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
