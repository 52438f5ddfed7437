-- Arena duellist of the soldier and warrior occupations (1 and 3): a close
-- fighter, he closes in to two units before he strikes.
fightrange = 2
require("monster_lua/arenafighter")
