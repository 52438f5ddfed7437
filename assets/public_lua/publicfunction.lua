-- Shared functions of the scene scripts. The server's answers to non-blocking
-- remote calls (rcall_NoBlock) run here, whichever script sent the call.

answers = {}

-- Callback of the sample world's "GetServerTime" call: keeps the last answer.
function OnServerTime(data)
    answers.servertime = data
    return 1
end

-- Callback of the sample world's "Echo" call.
function OnEcho(data)
    answers.echo = data
    return 1
end

-- Role requests: each asks the server's function of the same name.
function s_addquest(id) playernotify("s_addquest", tostring(id)) return 1 end
function s_shelloutquest(id) playernotify("s_shelloutquest", tostring(id)) return 1 end
function updatequestmysel(id) playernotify("updatequestmysel", tostring(id)) return 1 end
