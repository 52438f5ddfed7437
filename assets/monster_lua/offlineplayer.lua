-- An offline player fighting for the player (a hired mercenary or a general
-- without a temper of its own): it follows its owner and fights beside him.
-- Each hook counts its calls in offlinecalls[name].
temper = "offline"
offlinecalls = {}
for _, name in ipairs({"Start", "Update", "OnHurt", "DeadEffect", "StandUp"}) do
    _G[name] = function() offlinecalls[name] = (offlinecalls[name] or 0) + 1 end
end
