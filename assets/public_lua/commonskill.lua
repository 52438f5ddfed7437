-- Helpers shared by skill scripts.

-- Damage of a skill hit: power scaled by the skill level, never below 1.
function SkillHurt(power, level)
    local hurt = math.floor(power * (1 + level / 10))
    if hurt < 1 then
        hurt = 1
    end
    return hurt
end

-- Monster and NPC events: the boss low-HP event and the town NPCs' touch
-- functions; each counts its calls in npccalls[name].
npccalls = {}

local function npccall(name)
    npccalls[name] = (npccalls[name] or 0) + 1
end

function LowEvent_102(monster)
    npccall("LowEvent_102")
end

function npc_touch_teleport(monster)
    npccall("npc_touch_teleport")
end

function npc_touch_elder(monster)
    npccall("npc_touch_elder")
end
