-- An arena duellist's own fighting (`this` is the duellist, its enemy the
-- other duellist), loaded by the occupation scripts after they set
-- fightrange: the duellist walks up to its enemy until it is within
-- fightrange, then uses the first of its skills that is ready, else its
-- normal skill. Each hook and action is counted in arenacalls[name].

arenacalls = arenacalls or {}

local function note(name)
    arenacalls[name] = (arenacalls[name] or 0) + 1
end

function Start()
    note("Start")
    this:SetIsArrive(true)
end

function Update()
    note("Update")
    local enemy = this:GetEnemy()
    if enemy == nil or this:GetHP() == 0 or enemy:GetHP() == 0 then
        return
    end
    if this:IsSkillRunning() then
        return
    end
    if this:Distance(enemy) > fightrange then
        if this:IsArrive() and not this:IsInCannotMove() then
            -- Stop half a unit inside the range, on this side of the enemy.
            local reach = fightrange - 0.5
            local x = enemy:GetPosX() > this:GetPosX() and enemy:GetPosX() - reach or enemy:GetPosX() + reach
            this:MoveStep(x, enemy:GetPosY())
            note("MoveStep")
        end
        return
    end
    if this:IsInCannotUseSkill() then
        return
    end
    -- A ready skill that does not start leaves the normal skill to strike.
    local skill = this:GetCanUseSkillID()
    if (skill > 0 and this:UseSkill(skill)) or (this:GetNormalSkillID() > 0 and this:UseSkill(this:GetNormalSkillID())) then
        note("UseSkill")
    end
end

function OnHurt()
    note("OnHurt")
end

function DeadEffect()
    note("DeadEffect")
end

function StandUp()
    note("StandUp")
end
