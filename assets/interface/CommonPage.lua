-- Page logic shared by the interface: the callbacks of non-blocking waits
-- (g_wait, g_waittouch, g_talkbox...) are global functions of this script.

-- Talk box answer: {"ret":value} or {"ret":-1} when closed without a choice.
function OnTalkBoxAnswer(json)
    lasttalk = json
end

function OnWaitOver(arg)
    lastwait = arg or ""
end
