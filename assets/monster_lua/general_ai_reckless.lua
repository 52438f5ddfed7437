-- Fighting general of the "reckless" temper (general table TYPE): it charges the nearest enemy whatever its health.
-- Each hook counts its calls in generalcalls[name]; temper names the script.
temper = "reckless"
generalcalls = {}
for _, name in ipairs({"Start", "Update", "OnHurt", "DeadEffect", "StandUp"}) do
    _G[name] = function() generalcalls[name] = (generalcalls[name] or 0) + 1 end
end
