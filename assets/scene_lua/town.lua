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

-- The sample guide step: when the role variable GUIDE_BAG is 1 (the server
-- tells the scene), the player is guided to the info bar's bag; touching it
-- runs guide_touchbag of the common page script.
function OnGuideVar(data)
    note("OnGuideVar(" .. tostring(data) .. ")")
    if data == "GUIDE_BAG,1" then
        NewGuide_SetClikShadowRect("simpleinfopage", 1004, true, "guide_touchbag", "bag")
        NewGuide_SetShowShadow(true)
    end
    return 1
end
