-- Fighting general of the "strong" temper (general table TYPE): it goes for the strongest enemy in reach.
-- Each hook counts its calls in generalcalls[name]; temper names the script.
temper = "strong"
generalcalls = {}
for _, name in ipairs({"Start", "Update", "OnHurt", "DeadEffect", "StandUp"}) do
    _G[name] = function() generalcalls[name] = (generalcalls[name] or 0) + 1 end
end
