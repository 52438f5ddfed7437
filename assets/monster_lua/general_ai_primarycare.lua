-- Fighting general of the "primarycare" temper (general table TYPE): it guards its owner first and fights what comes near.
-- Each hook counts its calls in generalcalls[name]; temper names the script.
temper = "primarycare"
generalcalls = {}
for _, name in ipairs({"Start", "Update", "OnHurt", "DeadEffect", "StandUp"}) do
    _G[name] = function() generalcalls[name] = (generalcalls[name] or 0) + 1 end
end
