-- An arena duellist's own fighting (`this` is the duellist, its enemy the
-- other duellist), loaded by the occupation scripts after they set
-- fightrange: the duellist walks up to its enemy until it is within
-- fightrange, then uses the first of its skills that is ready, else its
-- normal skill. Each hook and action is counted in arenacalls[name].
--
-- The duel ends when a fighter falls or after timelimit ms: the duellist
-- facing the main player reports the end once, through the main player's
-- OnFight (result 1 when the main player won, the duellist's id, ladder
-- rank, occupation and name). At the time limit the side with the larger
-- share of its HP left wins; an even share loses the challenger's fight.

arenacalls = arenacalls or {}
timelimit = 90000

-- A script host is used again by the next duellist: Start resets the duel.
local reported = false
local started = 0

local function note(name)
    arenacalls[name] = (arenacalls[name] or 0) + 1
end

-- The enemy when it is the main player (the one whose fight is reported).
local function facingMain()
    local enemy = this:GetEnemy()
    local main = GetMainPlayer()
    if enemy == nil or main == nil or enemy:GetID() ~= main:GetID() then
        return nil
    end
    return enemy
end

local function report(result)
    local main = facingMain()
    if reported or main == nil then
        return
    end
    reported = true
    note(result == 1 and "ReportWon" or "ReportLost")
    main:OnFight(result, this:GetID(), this:GetCurLadderRank(), this:GetOcupation(), this:GetName())
end

local function share(shape)
    local most = shape:GetFinalHP()
    if most == 0 then
        most = shape:GetMaxHP()
    end
    if most == 0 then
        return 0
    end
    return shape:GetHP() / most
end

function Start()
    note("Start")
    reported = false
    started = GetCurTime()
    this:SetIsArrive(true)
end

function Update()
    note("Update")
    local enemy = this:GetEnemy()
    if enemy == nil or reported or this:GetHP() == 0 then
        return
    end
    if enemy:GetHP() == 0 then
        report(0)
        return
    end
    if GetCurTime() - started >= timelimit then
        report(share(enemy) > share(this) and 1 or 0)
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
    report(1)
end

function StandUp()
    note("StandUp")
end
