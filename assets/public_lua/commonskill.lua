-- Helpers shared by skill scripts.

-- Damage of a skill hit: power scaled by the skill level, never below 1.
function SkillHurt(power, level)
    local hurt = math.floor(power * (1 + level / 10))
    if hurt < 1 then
        hurt = 1
    end
    return hurt
end
