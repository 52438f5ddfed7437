-- The exercise duel's scene: the server's countdown notify ("BeginDaoShu")
-- reaches the game through this script's scene, and the fight HUD runs the
-- duel from there; the script itself keeps no state.

function Update()
    return 1
end
