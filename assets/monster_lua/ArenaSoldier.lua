-- Arena fighter of the soldier occupation: the star player and the player who
-- challenges him run it in the star-player arena. Each hook counts its calls
-- in arenacalls[name].
arenacalls = {}

local function count(name)
    arenacalls[name] = (arenacalls[name] or 0) + 1
end

function Start()
    count("Start")
end

function Update()
    count("Update")
end

function OnHurt()
    count("OnHurt")
end

function DeadEffect()
    count("DeadEffect")
end

function StandUp()
    count("StandUp")
end
