-- The ladder scene's script. "Ready" starts the duel against the opponent
-- (its object id): the opponent, kept hidden while the ladder page listed
-- it, comes into view and the next scene update opens both fighters' HP
-- pages.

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
