-- Page logic shared by the interface: the callbacks of non-blocking waits
-- (g_wait, g_waittouch, g_talkbox...) are global functions of this script.

-- Talk box answer: {"ret":value} or {"ret":-1} when closed without a choice.
function OnTalkBoxAnswer(json)
    lasttalk = json
end

function OnWaitOver(arg)
    lastwait = arg or ""
end

-- The script-driven dialog's four functions of the default name and two guide
-- functions; each counts its calls in pagecalls[name], the guides also keep
-- their last argument in pageguide[name].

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

-- The end of a fight scene: the win or fail pages open from here. Each call
-- is kept in battleresults as "win:<scene>" or "failed:<scene>:<value>".
battleresults = {}

function preonbattewin(sceneid)
    table.insert(battleresults, "win:" .. sceneid)
    return 1
end

function preonbattefailed(sceneid, value, extra)
    table.insert(battleresults, "failed:" .. sceneid .. ":" .. value)
    return 1
end

-- New-player guide callbacks (a step's touch, the back key during a step):
-- guidecalls[name] counts the calls, guideargs[name] keeps the last argument.
guidecalls = {}
guideargs = {}

local function guidenote(name, arg)
    guidecalls[name] = (guidecalls[name] or 0) + 1
    if arg ~= nil then
        guideargs[name] = arg
    end
    return guidecalls[name]
end

function guide_step(arg)
    return guidenote("step", arg)
end

function guide_back()
    return guidenote("back")
end

-- The town's sample step on the info bar's bag button: tells the server,
-- which answers with the step's reward.
function guide_touchbag(arg)
    playernotify("s_guidebagtouched", arg or "")
    return guidenote("bag", arg)
end
