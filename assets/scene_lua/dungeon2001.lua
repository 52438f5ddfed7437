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
