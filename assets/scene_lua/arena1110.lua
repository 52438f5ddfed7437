-- The arena scene's script: the offline duel against the opponent the
-- opponent list placed (the VS screen hands it to the HP pages).

require("scene_lua/duel")
