-- The arena scene's script. "Ready" starts an offline duel against the
-- opponent (its object id): the opponent, kept hidden since the opponent list
-- placed it, comes into view; the next scene update opens both fighters' HP
-- pages, once the VS screen has handed them the opponent.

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
