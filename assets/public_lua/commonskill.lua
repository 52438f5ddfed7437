-- Helpers and hooks of the skills that run from their stages in
-- data/skillset.xml. The game calls Start_<id>, Update_<id>, End_<id> and
-- OnSkillStop_<id> with the skill, and the hurt function named by the stage
-- set with the skill and the hurt stage (from 1) in every frame of its window.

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

-- Finishing circle task 2000001 runs the remembered NPC's touch; npctouched
-- keeps that NPC's object id.
function npc_touch_037(monster)
    npccall("npc_touch_037")
    npctouched = monster:GetID()
end

-- How often each hook ran, by skill id (read by tools and tests).
skillhooks = { start = {}, update = {}, finish = {}, stop = {}, gedang = {} }

local function count(list, skill)
    local id = skill:GetSkillID()
    list[id] = (list[id] or 0) + 1
    return 1
end

-- Stagger length of a landed hit, in ms.
local HARD_STRAIGHT = 300

-- Hurt window of the sample skills: the stage's targets are collected once
-- per cast and each takes one hit; a staggering hit is told to the peers.
function Skill_CommonHurt(skill, stage)
    skill:CalculateDestShapes(stage - 1, true)
    local src = skill:GetSrcShape()
    for i = 0, skill:GetDestCount() - 1 do
        local dest = skill:GetDestShape(i)
        if dest ~= nil and skill:LostHP(src, dest, 1.0, false) and skill:CanBeHardStraight(dest, 0) then
            skill:SendBeginHardStraightMsgArround(dest, HARD_STRAIGHT)
        end
    end
    return 1
end

-- The monsters' sample skills hurt through the same window.
Skill_Slash = Skill_CommonHurt
Skill_Fireball = Skill_CommonHurt

-- Hurt window of skill 104, which marks what it hits: each landed target
-- gets buffer 12 (its defence up, told to the peers), the skill locks on it
-- and an effect stays on it. skillmarks keeps one line per mark: the target's
-- kind and id, the first position GetPosByAngleLength chose and their count.
skillmarks = {}

function Skill_MarkHurt(skill, stage)
    skill:CalculateDestShapes(stage - 1, true)
    local src = skill:GetSrcShape()
    local chosen = skill:GetPosByAngleLength(math.pi / 4, 10)
    local first = skill.m_vPos[0]
    for i = 0, skill:GetDestCount() - 1 do
        local dest = skill:GetDestShape(i)
        if dest ~= nil and skill:LostHP(src, dest) then
            dest:AddBuffer(12, skill:GetSrcType(), skill:GetSrcID())
            skill:SendAddBufferArround(dest, 12)
            skill:SetLockDestShape(skill:GetDestType(i), skill:GetDestID(i))
            local mark = skill:AddEffect()
            mark:SetEffectType(TYPE_FIX)
            mark:SetFixWhichSide(side_dest)
            mark:SetEffectLife(-1)
            skillmarks[#skillmarks + 1] = string.format("%d/%d at %.1f,%.1f of %d", skill:GetDestType(i),
                skill:GetDestID(i), first.x, first.y, chosen)
        end
    end
    return 1
end

-- Summon stage event of skill 102.
function Skill_OnSummon(skill)
    return 1
end

for _, id in ipairs({ 5, 100, 101, 102 }) do
    _G["Start_" .. id] = function(skill) return count(skillhooks.start, skill) end
    _G["Update_" .. id] = function(skill) return count(skillhooks.update, skill) end
    _G["End_" .. id] = function(skill) return count(skillhooks.finish, skill) end
    _G["OnSkillStop_" .. id] = function(skill) return count(skillhooks.stop, skill) end
    _G["OnGeDang_" .. id] = function(skill) return count(skillhooks.gedang, skill) end
end

-- Fight HUD sample: the town guide (object 1001) takes the player into dungeon 2001.
function TouchTownGuide(npc)
    EnterScene(2001, 0)
end

-- The town's merchant Bauer (object 1004): his talk over the main task and
-- the activities he sends the role to is the page script's MerchantTalk,
-- which reads the task tables.
function TouchTownMerchant(npc)
    DoGamePromptGuide("MerchantTalk", npc:GetOrigname())
end

-- The role's mentor in the town (object 1011): his talk over the main task.
function TouchTownMentor(npc)
    DoGamePromptGuide("MentorTalk", npc:GetOrigname())
end

-- The town's teleporter (town.lua) opens the world map on the town's map.
function TouchTownTeleporter(npc)
    OPenWorldMap(-1)
end

-- The town's activity keepers (town.lua) open their activities' pages.
function TouchTownSpiderKeeper(npc)
    OpenSpiderCavesPage()
end

function TouchTownEscortKeeper(npc)
    OpenYundartPage()
end

function TouchTownTowerKeeper(npc)
    OpenWujinshilianPage()
end

function TouchTownTrialKeeper(npc)
    OpenTestPlacePage(false)
end

function TouchTownLimitKillKeeper(npc)
    OpenLimitKillPage()
end

-- The town's shopkeeper (town.lua) opens his shop.
function TouchTownShopkeeper(npc)
    OpenShopPage(1)
end
