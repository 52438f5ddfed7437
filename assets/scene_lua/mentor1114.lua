-- The mentor trial's scene script (scene 1114): the mentor (object 21) stands
-- with the fight values the server sent for him (read back through
-- GetMasterHP, GetMasterAtk and GetMasterDefense). His fall wins the stage:
-- MasterTestWin goes back to town and shows the trial page with the next
-- stage. The player's fall opens the defeat page, whose leave goes back to
-- town. The overlay counts the one kill the stage needs.

local mentor = 21
local won = false
local over = false

function OnLoadFinish()
    this:CreateMonsterByStage()
    SetMasterNeedKillNum(0, 1, 0)
    local foe = this:GetMonsterByID(mentor)
    if foe then
        local hp = GetMasterHP()
        if hp > 0 then
            foe:SetMaxHP(hp)
            foe:SetHP(hp)
        end
        local attack = GetMasterAtk()
        if attack > 0 then
            foe:SetFinalAttack(attack)
        end
        local defense = GetMasterDefense()
        if defense > 0 then
            foe:SetFinalDefense(defense)
        end
    end
    return 1
end

function OnMonsterDie(id)
    if id == mentor then
        won = true
        SetMasterNeedKillNum(0, 1, 1)
    end
    return 1
end

function Update()
    if won and not over then
        over = true
        MasterTestWin()
    end
    return 1
end
