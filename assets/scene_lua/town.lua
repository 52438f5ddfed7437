-- The town's scene script. Its hooks do no more than note that they ran, in
-- order, so the scene's set-up and opening can be checked.

calls = calls or {}
loads = (loads or 0) + 1

local function note(name)
    calls[#calls + 1] = name
end

function PreCreateMonster()
    note("PreCreateMonster")
    return 1
end

function Start()
    note("Start")
    -- The developer page ScriptDraw opens over the town (it exists only in developer mode).
    DoGamePromptGuide("OpenScriptDraw")
    return 1
end

function OnLoadFinish()
    note("OnLoadFinish")
    return 1
end

function s_savecurvarforever(name, value)
    note("s_savecurvarforever(" .. tostring(name) .. "," .. tostring(value) .. ")")
    return 1
end

function CallLog()
    return table.concat(calls, " ")
end
