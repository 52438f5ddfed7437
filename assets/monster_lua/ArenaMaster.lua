-- Arena duellist of the master occupations (2 and 4): he casts from up to
-- six units away and walks in only while his enemy is farther.
fightrange = 6
require("monster_lua/arenafighter")
