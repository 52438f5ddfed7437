-- The ladder scene's script: once the scene has loaded it opens the ladder
-- page (through the common page script, which reaches the page table); the
-- page's challenge then starts the duel against the chosen opponent.

require("scene_lua/duel")

function OnLoadFinish()
    calls[#calls + 1] = "OpenHighLadderPage"
    DoGamePromptGuide("OpenHighLadderPage", "")
    return 1
end
