-- The world boss's scene script (scene 10): the boss (object 888) stands
-- alone. Once the fight controls are up, the world boss page set (the damage
-- ranking and the name bars over them) takes their place. The boss's fall is
-- told to the server ("notify_worldboss_killed"), whose answer ends the fight
-- (its end message leads back to town); the server ends it too when its time
-- is up. A fallen player gets the world boss's death page, which revives him.

local BOSS = 888
local pagesShown = false
local reported = false

function Start()
    return 1
end

function OnLoadFinish()
    this:CreateMonsterByStage()
    return 1
end

function OnMonsterDie(id)
    if id == BOSS and not reported then
        reported = true
        SendNotifyToServer("notify_worldboss_killed", "{}", 1)
    end
    return 1
end

function Update()
    if not pagesShown and CheckUIPageVisible("mainscenepage.xml") then
        pagesShown = true
        -- The death page, when up, shows them as it closes.
        if not CheckUIPageVisible("failinworldbosspage.xml") then
            GameManager:GetInstance():GetInterface():ShowWorldBossPage()
        end
    end
    return 1
end
