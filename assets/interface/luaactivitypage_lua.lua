-- The town activity bar's script: the bar calls Start once its layout is
-- loaded, Check_AllActivitys to bring its icons up to date and Destroy when
-- it goes. Each icon names the function below that opens its page.

-- Activity ids.
ACT_SIGNIN = 1
ACT_PRAY = 2
ACT_LIST = 3
ACT_DRAW = 4
ACT_DAILY = 5
ACT_GIFT = 6
ACT_BOUNTY = 7
ACT_FIRSTCHARGE = 8
ACT_PVP = 9
ACT_FRIEND = 10
ACT_UNION = 11
ACT_TEAM = 12
ACT_BOSS = 13
ACT_HIRE = 14
ACT_SCORESHOP = 15
ACT_BLACKMARKET = 16

-- Image set 7 holds the bar's pictures.
local SET = 7

-- The first-charge and hire icons (the own role's hire-out, the hired
-- players, the star challenge) go on the bar's first row leftwards, the score
-- shop and the black market on its second: anchored beside the sixth icon of
-- each row (the bar's hidden statics 1000 and 1001), clear of the town's
-- middle, where the player's name plate stands.
local GROUP_PAGE = "luaactivitypage.xml"
local GROUP_ROW1 = 1000
local GROUP_ROW2 = 1001
local GROUP_SIDE = 0

local function AddGroup(page)
    page:PushBackActivityInfo2(ACT_FIRSTCHARGE, SET, 17, 0, 0, "OnTouchFirstCharge", "", GROUP_PAGE, GROUP_ROW1,
        GROUP_SIDE)
    page:SetShowOut(ACT_FIRSTCHARGE, true)
    page:PushBackActivityInfo2(ACT_HIRE, SET, 29, 0, 0, "OnTouchHire", "", GROUP_PAGE, GROUP_ROW1, GROUP_SIDE)
    page:SetShowOut(ACT_HIRE, true)
    page:PushBackActivityInfo2(ACT_SCORESHOP, SET, 30, 0, 0, "OnTouchScoreShop", "", GROUP_PAGE, GROUP_ROW2,
        GROUP_SIDE)
    page:SetShowOut(ACT_SCORESHOP, true)
    page:PushBackActivityInfo2(ACT_BLACKMARKET, SET, 31, 0, 0, "OnTouchBlackMarket", "", GROUP_PAGE, GROUP_ROW2,
        GROUP_SIDE)
    page:SetShowOut(ACT_BLACKMARKET, true)
end

function Start(page)
    -- Six icons to a row, and the groups beside them.
    page:SetFunctionIconWidHid(52, 6)
    page:PushDiffScreenIconWidDistance(960 * 640, 52, 6)
    page:PushBackActivityInfo(ACT_BOUNTY, SET, 12, 0, 0, "OnTouchBounty")
    page:PushBackActivityInfo(ACT_LIST, SET, 14, 0, 0, "OnTouchActivityList")
    page:PushBackActivityInfo(ACT_DAILY, SET, 18, 0, 0, "OnTouchDaily", 1)
    page:PushBackActivityInfo(ACT_GIFT, SET, 13, 0, 0, "OnTouchGift", 1)
    page:PushBackActivityInfo(ACT_DRAW, SET, 15, 0, 0, "OnTouchDraw", 1)
    page:PushBackActivityInfo(ACT_PRAY, SET, 11, 0, 0, "OnTouchPray")
    page:PushBackActivityInfo(ACT_SIGNIN, SET, 10, 0, 0, "OnTouchSignIn")
    -- The ways to the PvP activities, the bosses, friends, the union and teams.
    page:PushBackActivityInfo(ACT_PVP, SET, 19, 0, 0, "OnTouchPvp")
    page:PushBackActivityInfo(ACT_BOSS, SET, 23, 0, 0, "OnTouchBoss")
    page:PushBackActivityInfo(ACT_FRIEND, SET, 20, 0, 0, "OnTouchFriend", 1)
    page:PushBackActivityInfo(ACT_UNION, SET, 21, 0, 0, "OnTouchUnion", 1)
    page:PushBackActivityInfo(ACT_TEAM, SET, 22, 0, 0, "OnTouchTeam", 1)
    for _, id in ipairs({ACT_BOUNTY, ACT_LIST, ACT_DAILY, ACT_GIFT, ACT_DRAW, ACT_PRAY, ACT_SIGNIN, ACT_PVP, ACT_BOSS,
                         ACT_FRIEND, ACT_UNION, ACT_TEAM}) do
        page:SetShowOut(id, true)
    end
    AddGroup(page)
end

function Check_AllActivitys(page)
    local player = GetMainPlayer()
    if player == nil then
        return
    end
    -- The bar joins the screen after Start: place its groups again.
    AddGroup(page)
    -- Bounty: the hunts left today on its badge; it blinks while any is left.
    local hunts = page:Functioname()
    if not page:GetBeTouch(ACT_BOUNTY) or hunts > 0 then
        page:SetShowAnim(ACT_BOUNTY, hunts > 0, hunts)
    end
    -- Gifts blink while one can be claimed.
    if GetIsHaveGiftCanGet() then
        page:SetShowAnim(ACT_GIFT, true, 0)
    end
    -- Sign-in blinks while today's reward waits.
    page:SetShowAnim(ACT_SIGNIN, IsGetSignIn(), 0)
    -- The paid prayers left today on the prayer icon, as the prayer page
    -- counts them (its VIP row's "paybless" less those made), with its mark.
    local vips = GetVipListTable()
    local allowed = vips and vips:cellToInt32(player:GetVipLevel(), "paybless") or 0
    local left = allowed - player:GetVarInt("PAY_BLESS_COUT")
    if left < 0 then
        left = 0
    end
    page:SetShowAnim(ACT_PRAY, left > 0 and not page:GetBeTouch(ACT_PRAY), left)
    page:ExclamationPointTip(ACT_PRAY)
    -- Daily activity: the mark while today's points are below the first gift box.
    local rewards = GetActivityPointRewardsTable()
    local first = rewards and rewards:cellToInt32(1, "activepointlimit") or 0
    page:ExclamationPointTip_Any(ACT_DAILY, player:GetCurActivityPoint() < first)
end

function Destroy(page)
end

function OnTouchBounty()
    OpenXuanShangPage()
end

function OnTouchActivityList()
    OpenHuodongPage()
end

function OnTouchDaily()
    OpenUI("dailytaskpage")
end

function OnTouchGift()
    OpenLiBaoPage(1, 0)
end

function OnTouchDraw()
    OpenLuckyDrawPage(false)
end

function OnTouchPray()
    OpenPrayPage()
end

function OnTouchSignIn()
    OpneSignInReward()
end

function OnTouchFirstCharge()
    OpenShouchongPage()
end

-- The PvP activity browser: the ladder, five against one and the arena.
function OnTouchPvp()
    GameManager:GetInstance():GetInterface():GetExercisBrowsePage():Open()
end

-- The boss challenge list comes with the server's answer.
function OnTouchBoss()
    OpenFightBossPage()
end

function OnTouchFriend()
    OpenFriendPage()
end

-- Locked until "mainbar_hicon_2"; the opener says so.
function OnTouchUnion()
    OpenGuildPage()
end

-- Locked until "mainbar_hicon_0"; the opener says so.
function OnTouchTeam()
    OpneTeamCopyroomSelectPage()
end

-- The shops show once their data (the scripts' answers) comes.
function OnTouchScoreShop()
    OpenScoresShoppingPage(true, false)
end

function OnTouchBlackMarket()
    OpenBlackShoppingPage(true, false)
end

-- The hire-out page shows once its data (1/105) comes.
function OnTouchHire()
    GameManager:GetInstance():GetInterface():GetMercenaryPage1():Open()
end
