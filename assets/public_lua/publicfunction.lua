-- Shared functions of the scene scripts. The server's answers to non-blocking
-- remote calls (rcall_NoBlock) run here, whichever script sent the call.

answers = {}

-- Callback of the sample world's "GetServerTime" call: keeps the last answer.
function OnServerTime(data)
    answers.servertime = data
    return 1
end

-- Callback of the sample world's "Echo" call.
function OnEcho(data)
    answers.echo = data
    return 1
end

-- The sample world's answer to a skill learnt or raised: "id,level" sets the
-- learnt skill's level, then the skill page reads the levels again.
function OnSkillChanged(data)
    local id, level = string.match(data or "", "^(%d+),(%d+)$")
    local p = GetMainPlayer()
    if p and id then
        p:UpdateSkill(tonumber(id), tonumber(level))
    end
    FreshSkillUpgradePageSkill()
    return 1
end

-- The server's tally at the end of the five-against-one fight: a JSON array
-- of the fighters' kills, fight points and scores, shown on the tally page.
function OnBaWangTally(json)
    OpenBawangCaculatePage(json or "")
    return 1
end

-- The server's report of one sweep of the sweeping list: "a|b|c|item|n|item|n"
-- (three gains, then two items with their amounts) becomes one list row.
function OnSweepingReward(text)
    local f = {}
    for piece in string.gmatch((text or "") .. "|", "([^|]*)|") do
        f[#f + 1] = piece
    end
    if #f < 7 then
        return 0
    end
    SetSweepingReward(tonumber(f[1]) or 0, tonumber(f[2]) or 0, tonumber(f[3]) or 0, f[4], tonumber(f[5]) or 0,
        f[6], tonumber(f[7]) or 0)
    return 1
end

-- Callback of the mall's data call ("s_requestshoppinginfo"): the answer fills the mall.
function OnShoppingInfo(data)
    InitItemTowerData(data)
    return 1
end

-- The server's word on a refused or unanswerable request ("text id|arg|arg"):
-- the language text, its "%s" filled with the arguments, in the notice band.
function OnServerNotice(data)
    local id, a, b = string.match(data or "", "^(%d+)|([^|]*)|(.*)$")
    if id == nil then
        return 0
    end
    TNotify(tonumber(id), "#00ccff", a, b)
    return 1
end

-- The end of an offline arena fight ("won|points|honour"): the result page
-- with what the fight earned.
function OnArenaResult(data)
    local won, points, honour = string.match(data or "", "^(%d+)|(%-?%d+)|(%-?%d+)$")
    if won == nil then
        return 0
    end
    OpenJingJiChangRewardPage(won == "1", tonumber(points), tonumber(honour))
    return 1
end

-- Callback of a paid top-up ("text|vip level|vip experience|amount"): the
-- top-up success page.
function OnChargeSuccess(data)
    local text, level, exp, amount = string.match(data, "^(.-)|(%-?%d+)|(%-?%d+)|(%-?%d+)$")
    if text == nil then
        return 0
    end
    InitChargeSuccessData(text, tonumber(level), tonumber(exp), tonumber(amount))
    return 1
end

-- The server's client call after materials bought for an enhancement step
-- ("s_simplebuymore"): the code the purchase was made with (1 and 10 the
-- strengthen page's rune step and run, 2 and 11 the star-up page's) repeats
-- that step now that the materials are in the bag.
function OnSimpleBuyResult(data)
    CBuyWin(tonumber(data) or 0)
    return 1
end

-- The server's client call with one star-up step's result ("s_equipupstar",
-- "s_upstar10"): the result text, or "stop" to end a ten-step run.
function OnEquipStarResult(data)
    SetChongXingResultNotice(data)
    if data ~= "stop" then
        PlayChongXingEffect(true)
    end
    return 1
end

-- The server's client call after an inheritance ("s_inherit"): the new
-- equipment's id, which is then worn.
function OnInheritResult(data)
    PlayInheritSuccEffect(true, data)
    return 1
end

-- The server's client call after a strengthen request ("s_upgradegoods"):
-- the result, negative for a failure that ends a ten-times run.
function OnStrengthenResult(data)
    local result = tonumber(data) or -1
    FreshStrengthenPage()
    if result >= 0 then
        SetStrengthenEquipSeqAnimPlay(true)
    end
    PlayQiangHuaEffect(result)
    return 1
end

-- The server's client call after a step of a ten-step strengthen run: the
-- strengthen page sends the run's next step.
function OnQiangHuaRunStep(data)
    Continue10TimeQiangHua()
    return 1
end

-- The server's client call after an equipment upgrade ("s_equipuplevellimit",
-- "s_generalequiplevelup"): the upgrade page reads the new item.
function OnEquipUpLevelResult(data)
    PlayGoodsLimitUpEffect()
    if (tonumber(data) or -1) >= 0 then
        SetEquipUpGradeSeqAnimPlay(true)
    end
    return 1
end

-- The server's client call after a gem went into or out of a socket
-- ("s_inlaygem", "s_remove").
function OnInlayResult(data)
    FreshInlayPage()
    SetInlaySeqAnimPlay(true)
    return 1
end

-- The server's client call after a gem combination ("s_compundgem").
function OnGemCompoundResult(data)
    SetGemResult(tonumber(data) or -1)
    return 1
end

-- The server's client call after three gems were composed ("s_compundgem"
-- from the stone compose page): the new gem's goods key.
function OnStoneComposeResult(data)
    SetStoneResult(data)
    FrushGoodList()
    return 1
end

-- The server's client call with the exchange shop's offers ("s_requestconvertshopinfo").
function OnConvertShopInfo(data)
    InitConverShopData(data)
    return 1
end

-- The server's client call with the score or token shop's offers
-- ("s_requestscoreshoppinginfo", "s_buygoodscostscore").
function OnScoreShopInfo(data)
    InitShoppingScoreData(data)
    return 1
end

-- The server's client call with the black market's offers
-- ("s_requestblackshoppinginfo", "s_buyblackgood").
function OnBlackShopInfo(data)
    InitShoppingBlackData(data)
    return 1
end

-- The server's client call with the union shop's offers
-- ("s_requestunionshoppinginfo", "s_buyuniongood").
function OnUnionShopInfo(data)
    InitShoppingUnionData(data)
    return 1
end

-- Fight rules the game asks the main player's script.

-- Stagger adjustment from the attacker's and the target's fighting power:
-- the stronger side staggers more often, within -0.3 .. 0.3.
function CanBeHardStraightLua(srcpower, destpower)
    local total = srcpower + destpower
    if total <= 0 then
        return 0
    end
    return (srcpower - destpower) / total * 0.3
end

-- Auto-fight switched on and off; the fight itself runs in the brain.
guaji = { on = false, monster = 0 }

function BeginGuaJi()
    guaji.on = true
    return 1
end

function StopGuaJi()
    guaji.on = false
    guaji.monster = 0
    return 1
end

-- A monster hit the main player while auto-fight runs: fight that one next.
function SetAttackMonster(id)
    guaji.monster = id
    return 1
end

-- Role requests: each asks the server's function of the same name with its
-- arguments joined by commas (texts stay texts, numbers become digits).
local function request(name, ...)
    local parts = {}
    for i = 1, select("#", ...) do
        parts[i] = tostring((select(i, ...)))
    end
    playernotify(name, table.concat(parts, ","))
    return 1
end

local requests = {
    "s_addmoney", "s_addgold", "s_takevit", "s_updatemaxhit", "s_BuyLvGiftBag", "s_getonlinereward",
    "s_compundgoods", "s_equipupstar", "s_upstar10", "s_equipuplevellimit", "s_cleanwashlock",
    "s_delpickupgoods", "s_inlargepickupgoods", "s_buygoods", "s_simplebuymore", "s_compundxs", "s_savevarint",
    "s_upgradegoods", "s_upgradeGeneralGoods", "s_inlaygem", "s_inlaygeneralgem", "s_remove", "s_generalremove",
    "s_compundgem", "s_inherit", "s_generalequiplevelup", "s_addskill", "s_updateskill", "s_payhuntbeast",
    "s_openkilloverlottery", "s_colddownskill", "s_reliveEx", "s_relivehire", "s_bosschoujiang",
    "s_buygoodscostscore", "s_buygoodscostsgold", "s_buyvipgood", "s_buymaterialgoods", "s_buyuniongood",
    "s_buyblackgood", "s_convertgoods", "s_daoshishilian", "s_daoshishilian_saveocc", "s_VITbuy", "s_PassReward",
    "s_recover", "s_unlockbag", "s_rewardsign", "s_shaodang", "s_rewardAchievement", "s_StartSceneTime",
    "s_payladdercount", "s_buyarenafight", "s_cleanCD", "s_starttower", "s_cooldowntower", "s_continuetower",
    "s_mutongzhengreward", "s_addquest", "s_shelloutquest", "updatequestmysel", "s_setskillpos", "s_sellgoods",
    "s_onceChallenge", "s_requestbuyzzdnumber", "s_relivecost", "s_payladderCD", "activity_test",
    "s_SceneEscape",
}
for _, name in ipairs(requests) do
    _G[name] = function(...) return request(name, ...) end
end

-- The server's boss schedules (answers of the boss list's notifies): the
-- elite and summon boss pages open with them.
function OnEliteBossSchedule(data)
    OpenEliteBossPage(data)
    return 1
end

function OnSummonBossList(data)
    OpenSummonBossPage(data)
    return 1
end

-- The server's boss states (the answer of the activity bar's boss icon): the
-- boss challenge page opens with the open flags "WORLD|SUMMON|ELITE".
function OnBossState(data)
    local world, summon, elite = string.match(data or "", "^(%d+)|(%d+)|(%d+)$")
    if world == nil then
        return 0
    end
    InitFightBossData(tonumber(world), tonumber(summon), tonumber(elite))
    return 1
end

-- The world boss fight: a line of the server's damage ranking
-- "COUNT|PLACE|ROLE|NAME|DAMAGE|NUMBER|SHARE", and the server's end of the
-- fight (the boss fell or the time is up) with its text, whose message leads
-- back to town.
function OnWorldBossHurt(data)
    local count, place, role, name, damage, number, share =
        string.match(data or "", "^(%d+)|(%d+)|(%d+)|([^|]*)|(%d+)|(%d+)|([%d.]+)$")
    if count == nil then
        return 0
    end
    AddBossHurtList(tonumber(count), tonumber(place), tonumber(role), name, tonumber(damage), tonumber(number),
        tonumber(share))
    return 1
end

function OnWorldBossOver(text)
    OpenWorldMsgBox(text or "", false)
    return 1
end

-- The end of an escort run or a plunder fight (the cart arrived or fell):
-- the server's notice (a text id) stops the scene's other side, and its
-- message leads back to town.
function OnEscortOver(id)
    local n = tonumber(id)
    if n == nil then
        return 0
    end
    NotifyProtecterEscape(n)
    return 1
end

-- The trial land's stages have arrived: its page opens with them.
function OnTestPlaceData(data)
    OpenTestPlacePage(false)
    return 1
end

-- Task automation asked by the client: a finished task with automatic turn-in
-- is handed in, an offered task with automatic accept is accepted.
function checktaskautoshellout(id, state)
    if state == 2 then
        return s_shelloutquest(id)
    end
    return 0
end

function checktaskautoaccept(id, state)
    if state == 3 then
        return s_addquest(id)
    end
    return 0
end

-- Level up of the role: the server is told the new level.
function role_levelup(level)
    return request("s_rolelevelup", level)
end

-- Items used with a script step before their use command: potion boxes (101)
-- and gift boxes (1734) tell the server which item is opened.
function item_101(uuid, count)
    return request("s_openitem", uuid, count)
end

function item_1734(uuid, count)
    return request("s_openitem", uuid, count)
end

-- Delayed notify of the sample world's quest test.
function OnQuestNotify(data)
    answers.questnotify = data
    return 1
end

-- Town rewards of the sample world, given through the main player: money and
-- a task added, the nearest drop asked for and the held titles shown to the
-- players around. Each step done is kept in townrewards.
townrewards = {}

function TownRewards(money, task)
    local p = GetMainPlayer()
    if p == nil then
        return 0
    end
    p:SetMoney(p:GetMoney() + money)
    townrewards[#townrewards + 1] = "money " .. p:GetMoney()
    if p:AddQuest(task) then
        townrewards[#townrewards + 1] = "task " .. task .. " state " .. p:GetTaskState(task)
    end
    local drop = p:FindScenePickUp()
    if drop ~= nil then
        p:ReQuest2PickUpGoods(drop)
        townrewards[#townrewards + 1] = "pick up a drop"
    end
    p:syscTitle()
    townrewards[#townrewards + 1] = "titles " .. p:GetVar("TITLE_TEXT")
    return 1
end

-- Shop and page requests of the page openers: passed on to the server's
-- function of the same name with their arguments.
for _, name in ipairs({
    "s_requestshoppinginfo", "s_requestscoreshoppinginfo", "s_requestunionshoppinginfo",
    "s_requestblackshoppinginfo", "s_requestconvertshopinfo", "s_takeupequip", "s_requestenterworldboss",
    "s_prayreward",
}) do
    _G[name] = function(...) return request(name, ...) end
end
-- Fight HUD potion: the recovery is asked of the server and its heal reported
-- at once (the potion command, the heal relay and the heal number).
function s_recover(...)
    request("s_recover", ...)
    SetRenderAddHPMP(200, 0)
    return 1
end

-- Elf task checks the game runs after the elf messages; each call is kept
-- in spiritcalls as "name:arguments".
spiritcalls = {}

function CheckSpiritStarTask(value, level, extra)
    table.insert(spiritcalls, "CheckSpiritStarTask:" .. value .. "," .. level .. "," .. extra)
    return 1
end

function CheckFeedSpiritTask()
    table.insert(spiritcalls, "CheckFeedSpiritTask:")
    return 1
end

function CheckAddSpiritTask()
    table.insert(spiritcalls, "CheckAddSpiritTask:")
    return 1
end

-- The defeat page asks the player script before it opens: a fight that
-- handles its own defeat sets keepfailpageclosed and the page stays closed.
function s_FailPageSetData()
    if keepfailpageclosed then
        SetFailPageNotOpen(true)
    end
    return 1
end

-- The activity bar's daily-activity icon.
function GoToDailyActivityPage()
    OpenUI("dailytaskpage")
    return 1
end

-- The side function bar's entries (data/RoleFunction.csv "callfunction").
function GoToBackpackPage()
    OpenUI("packpage")
    return 1
end

function GoToSkillupgradePage()
    OpenSkillPage()
    return 1
end

function GoToFreshRoleAttributePage()
    OpenFreshRoleAttributePage()
    return 1
end

function GoToMeridianSystemPage()
    OpenMeridianSystemPage()
    return 1
end

function GoToSystemPage()
    OpenSystemPage()
    return 1
end

function GoToMilitaryOfficerMainPage()
    OpenMilitaryOfficerMainPage()
    return 1
end

-- The side bar's elves entry (the page gallery calls it too).
function GoToElvesMainPage()
    OpneElfLineageMainPage()
    return 1
end

-- The side bar's hunqi entry: the page table is the common page script's
-- (interface/CommonPage.lua).
function GoToHorcruxPage()
    DoGamePromptGuide("OpenHorcruxPage", "")
    return 1
end

-- The sample world's request for the hireable players (devserver's --send-104
-- answers it with the list, 1/104).
function AskForHireList()
    SendNotifyToServer("s_hirelist", "", 1)
    return 1
end

-- The score shop and the black market: the town activity bar's icons.
function GoToScoreShoppingPage()
    OpenScoresShoppingPage(true, false)
    return 1
end

-- The union activities (a union of type 2 only).
function GoToUnionExercisesPage()
    OpenUI("unionexercisepage")
    return 1
end

function GoToBlackShoppingPage()
    OpenBlackShoppingPage(true, false)
    return 1
end

-- The server's client calls with the tower's answers: a sweep request
-- ("s_onceChallenge") as "type|duration in ms", a reset purchase
-- ("s_cooldowntower") as "type".
function OnTowerSweep(data)
    local kind, duration = string.match(data, "^(%-?%d+)|(%d+)$")
    if kind == nil then
        return 0
    end
    Tower_OnceChallenge(tonumber(kind), tonumber(duration))
    return 1
end

-- The server's answer to a tower floor cleared ("s_towerfloor"): the floor's
-- tally, whose buttons lead back to the town or up to the next floor.
function OnTowerFloor(data)
    if string.match(data or "", "^%d+$") == nil then
        return 0
    end
    OpenTally(3)
    return 1
end

function OnTowerReset(data)
    local kind = string.match(data, "^(%-?%d+)$")
    if kind == nil then
        return 0
    end
    Tower_ResetChallenge(tonumber(kind))
    return 1
end

-- The elves pages ask for their lucky-draw icon and price factor on opening;
-- the sample world runs no discount.
function SpiritExtractingLable()
    SetSpiritMainLuckyDrawIconId(false, 0, 0, 1.0)
    SetSpiritAttributeLuckyDrawIconId(false, 0, 0, 1.0)
end

-- The partner chosen in a fight scene (0: none), told to the server.
function s_setchoosemercenary(id)
    return request("s_setchoosemercenary", id)
end

-- The lucky draw's result, named by the server in a client call: the won goods
-- as JSON, handed to the game's reader of the same name.
local luckDrawGoods = GetLuckDrawGoods
function GetLuckDrawGoods(json)
    if luckDrawGoods then
        luckDrawGoods(json)
    end
    return 1
end

-- Prompts of the sample world, named by the server's script records: a new
-- helmet (its icon and name over the line where to find it) and the bag's
-- second sword, stronger than the one worn, offered on the quick change.
function PromptNewHelmet()
    AddPromptEx("helmet_01", 197690, "")
    return 1
end

function OfferBagSword()
    PushGoodIntoQuickChangeEquipPage("u-sword-2", true)
    return 1
end
