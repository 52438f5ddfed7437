-- The plunder fight's scene script (scene 2008): another player's cart
-- (object 3001) stands in the lane and the player strikes it. An escort
-- scene's hit points are the server's: it deals the hits, makes the cart fall
-- and ends the fight (its notice leads back to town, where the plunder page
-- opens again). A fallen player leaves by the defeat page.

function Start()
    return 1
end

function OnLoadFinish()
    this:CreateMonsterByStage()
    return 1
end
