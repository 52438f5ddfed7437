-- The page script host's sample script: the four functions of the
-- script-driven dialog's default name and two guide functions. Each counts its
-- calls in pagecalls[name]; the guides also keep their last argument.

pagecalls = {}
pageguide = {}

local function note(name, arg)
    pagecalls[name] = (pagecalls[name] or 0) + 1
    if arg ~= nil then
        pageguide[name] = arg
    end
    return pagecalls[name]
end

function Start_CDialogBase(page)
    return note("Start_CDialogBase")
end

function HandleInput_CDialogBase(page)
    return note("HandleInput_CDialogBase")
end

function Render_CDialogBase(page)
    return note("Render_CDialogBase")
end

function Destroy_CDialogBase(page)
    return note("Destroy_CDialogBase")
end

-- Run when a game prompt is touched, or by DoGamePromptGuide with a number.
function guide_featureopen(n)
    return note("guide_featureopen", n)
end

-- The answer of a message box waited for with g_waitmsgboxtouchback.
function guide_msgboxanswer(answer)
    return note("guide_msgboxanswer", answer)
end
