-- Fighting general of the "calm" temper (general table TYPE): it keeps its distance and fights only what attacks its owner.
-- Each hook counts its calls in generalcalls[name]; temper names the script.
temper = "calm"
generalcalls = {}
for _, name in ipairs({"Start", "Update", "OnHurt", "DeadEffect", "StandUp"}) do
    _G[name] = function() generalcalls[name] = (generalcalls[name] or 0) + 1 end
end
