-- Arena fighter of the master occupation: the star player and the player who
-- challenges him run it in the star-player arena. Each hook counts its calls
-- in arenacalls[name].
arenacalls = {}
for _, name in ipairs({"Start", "Update", "OnHurt", "DeadEffect", "StandUp"}) do
    _G[name] = function() arenacalls[name] = (arenacalls[name] or 0) + 1 end
end
