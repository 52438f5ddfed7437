-- The ladder scene's script. Once the scene has loaded, "Ready" with no
-- opponent opens the ladder page (through the common page script); with an
-- opponent (its object id) it starts the duel: the opponent, kept hidden
-- while the page listed it, comes into view and the next scene update opens
-- both fighters' HP pages.

calls = calls or {}
local opening = false
local started = false

function Ready(opponent, a, b)
    calls[#calls + 1] = "Ready " .. tostring(opponent)
    if opponent == 0 then
        DoGamePromptGuide("OpenHighLadderPage", "")
        return 1
    end
    local rival = this:GetPlayerByID(opponent)
    if rival then
        rival:SetVisible(true)
    end
    opening = true
    return 1
end

function Update()
    if not started then
        started = true
        Ready(0, 0, 0)
    end
    if opening then
        opening = false
        ShowJingJiChangHpPage(1)
        calls[#calls + 1] = "ShowJingJiChangHpPage(1)"
    end
    return 1
end
