-- The town's scene script. Its hooks do no more than note that they ran, in
-- order, so the scene's set-up and opening can be checked.

calls = calls or {}
loads = (loads or 0) + 1

local function note(name)
    calls[#calls + 1] = name
end

function PreCreateMonster()
    note("PreCreateMonster")
    CreateTownNpc()
    CreateTownMine()
    return 1
end

function Start()
    note("Start")
    -- The developer page ScriptDraw opens over the town (it exists only in developer mode).
    DoGamePromptGuide("OpenScriptDraw")
    return 1
end

function OnLoadFinish()
    note("OnLoadFinish")
    TurnTownNpc()
    return 1
end

function s_savecurvarforever(name, value)
    note("s_savecurvarforever(" .. tostring(name) .. "," .. tostring(value) .. ")")
    return 1
end

function CallLog()
    return table.concat(calls, " ")
end

-- The sample guide step: when the role variable GUIDE_BAG is 1 (the server
-- tells the scene), the player is guided to the info bar's bag; touching it
-- runs guide_touchbag of the common page script.
function OnGuideVar(data)
    note("OnGuideVar(" .. tostring(data) .. ")")
    if data == "GUIDE_BAG,1" then
        NewGuide_SetClikShadowRect("simpleinfopage", 1004, true, "guide_touchbag", "bag")
        NewGuide_SetShowShadow(true)
    end
    return 1
end

-- The town's guide NPC (monster row 320, "N_town_guide", object 1001) stands
-- near the gate; touching it runs TouchTownGuide of the common-skill script.
-- Once the town has loaded it turns to face along the street (90 degrees).
TOWN_NPC_OBJECT = 1001
TOWN_NPC_ROW = 320
-- Beside it stands the stage teleport (row 304): a task aimed at it walks
-- there and then opens the chapter map on the task's stage.
TOWN_TELEPORT_OBJECT = 1002
TOWN_TELEPORT_ROW = 304
-- Once the role's variable "function_worldmap" is set, the teleporter (row
-- 305, "N_chuansong_1") stands behind the player where he enters: touching him
-- runs TouchTownTeleporter of the common-skill script, the world map whose
-- regions take the player to their scenes.
TOWN_TELEPORTER_OBJECT = 1009
TOWN_TELEPORTER_ROW = 305
-- Further down stands the merchant Bauer (row 303, "N_寄售商人鲍尔"), the NPC of the
-- first main tasks: their tracker line walks the role to him, and touching him
-- runs TouchTownMerchant of the common-skill script (his talk about the task).
TOWN_MERCHANT_OBJECT = 1004
TOWN_MERCHANT_ROW = 303
-- Up the street past the keepers stands the role's mentor (the task
-- tables' "导师": row 301 "N_战士导师" for occupation 1, row 346 "N_萝莉导师"
-- for occupation 2, object 1011), who gives and takes the main tasks named for
-- him: touching him runs TouchTownMentor of the common-skill script.
TOWN_MENTOR_OBJECT = 1011
TOWN_MENTOR_ROWS = { [1] = 301, [2] = 346 }
-- Up the street stand the keepers of the activities the activity list walks
-- to (its "goalnpc"), and at the street's end the limit-kill keeper: touched,
-- each opens its activity's page (the touch functions of the common-skill
-- script). Object, monster row, x, touch.
TOWN_ACTIVITY_NPCS = {
    {1005, 340, 20, "TouchTownSpiderKeeper"},  -- N_town_spider: the spider caves
    {1006, 341, 23, "TouchTownEscortKeeper"},  -- N_town_escort: the escort (and from it the plunder)
    {1007, 342, 26, "TouchTownTowerKeeper"},   -- N_town_tower: the endless trial
    {1008, 343, 29, "TouchTownTrialKeeper"},   -- N_town_trial: the trial land
    {1012, 345, 36, "TouchTownLimitKillKeeper"},  -- N_town_limitkill: the limit-kill caves
}
-- Between the role's arrival and the guide stands the shopkeeper (row 344,
-- "N_town_shop", object 1010): touched, he opens his shop (shop 1 of
-- data/shopgoods.csv).
TOWN_SHOP_OBJECT = 1010
TOWN_SHOP_ROW = 344
npccalls = npccalls or {}

function NpcLog()
    return table.concat(npccalls, " ")
end

-- The town's object of the monster row, made when it is not there yet, placed at x.
local function PlaceTownObject(object, row, x)
    local obj = this:GetMonsterByID(object)
    if obj == nil then
        obj = this:CreateMonster(object)
        obj:CreateByID(row, false, false)
    end
    obj:SetPosXY(x, -1.8)
    return obj
end

function CreateTownNpc()
    local npc = PlaceTownObject(TOWN_NPC_OBJECT, TOWN_NPC_ROW, 6)
    npc:SetTouchFunction("TouchTownGuide")
    npccalls[#npccalls + 1] = ("CreateTownNpc(" .. npc:GetOrigname() .. ")")
    PlaceTownObject(TOWN_TELEPORT_OBJECT, TOWN_TELEPORT_ROW, 8)
    local player = GetMainPlayer()
    if player ~= nil and player:GetVarInt("function_worldmap") > 0 then
        PlaceTownObject(TOWN_TELEPORTER_OBJECT, TOWN_TELEPORTER_ROW, 0):SetTouchFunction("TouchTownTeleporter")
    end
    local merchant = PlaceTownObject(TOWN_MERCHANT_OBJECT, TOWN_MERCHANT_ROW, 16)
    merchant:SetTouchFunction("TouchTownMerchant")
    local occupation = player ~= nil and player:GetOcupation() or 1
    PlaceTownObject(TOWN_MENTOR_OBJECT, TOWN_MENTOR_ROWS[occupation] or TOWN_MENTOR_ROWS[1], 32)
        :SetTouchFunction("TouchTownMentor")
    for _, keeper in ipairs(TOWN_ACTIVITY_NPCS) do
        PlaceTownObject(keeper[1], keeper[2], keeper[3]):SetTouchFunction(keeper[4])
    end
    PlaceTownObject(TOWN_SHOP_OBJECT, TOWN_SHOP_ROW, 4):SetTouchFunction("TouchTownShopkeeper")
end

function TurnTownNpc()
    local npc = this:GetMonsterByID(TOWN_NPC_OBJECT)
    if npc ~= nil then
        npc:SetDirAngle(90)
        npccalls[#npccalls + 1] = string.format("TurnTownNpc(%.0f)", npc:GetDirAngle())
    end
end

-- The town's sample mine (monster row 330, "N_town_mine", object 1003) down the
-- street: RequestMiningInfo(1003) walks the role there and starts mining.
TOWN_MINE_OBJECT = 1003
TOWN_MINE_ROW = 330

function CreateTownMine()
    PlaceTownObject(TOWN_MINE_OBJECT, TOWN_MINE_ROW, 12)
end

-- The charge gifts' claim ("first_charge", "zunxiang_libao"): noted, so a
-- run can see which gift was claimed, and asked of the server's function of
-- the same name, which gives the gift and marks it taken.
function s_chargereward(kind)
    note("s_chargereward(" .. tostring(kind) .. ")")
    scenenotify("s_chargereward", tostring(kind))
    return 1
end
