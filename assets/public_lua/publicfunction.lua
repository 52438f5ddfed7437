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

-- Fight rules the game asks the main player's script.

-- Stagger adjustment from the attacker's and the target's fighting power:
-- the stronger side staggers more often, within -0.3 .. 0.3.
function CanBeHardStraightLua(srcpower, destpower)
    local total = srcpower + destpower
    if total <= 0 then
        return 0
    end
    return (srcpower - destpower) / total * 0.3
end

-- Auto-fight switched on and off; the fight itself runs in the brain.
guaji = { on = false, monster = 0 }

function BeginGuaJi()
    guaji.on = true
    return 1
end

function StopGuaJi()
    guaji.on = false
    guaji.monster = 0
    return 1
end

-- A monster hit the main player while auto-fight runs: fight that one next.
function SetAttackMonster(id)
    guaji.monster = id
    return 1
end
