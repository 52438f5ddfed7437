-- Page logic shared by the interface: the callbacks of non-blocking waits
-- (g_wait, g_waittouch, g_talkbox...) are global functions of this script.

-- Talk box answer: {"ret":value} or {"ret":-1} when closed without a choice.
function OnTalkBoxAnswer(json)
    lasttalk = json
end

function OnWaitOver(arg)
    lastwait = arg or ""
end

-- The script-driven dialog's four functions of the default name and two guide
-- functions; each counts its calls in pagecalls[name], the guides also keep
-- their last argument in pageguide[name].

pagecalls = {}
pageguide = {}

local function note(name, arg)
    pagecalls[name] = (pagecalls[name] or 0) + 1
    if arg ~= nil then
        pageguide[name] = arg
    end
    return pagecalls[name]
end

function Start_CDialogBase(page)
    return note("Start_CDialogBase")
end

function HandleInput_CDialogBase(page)
    return note("HandleInput_CDialogBase")
end

function Render_CDialogBase(page)
    return note("Render_CDialogBase")
end

function Destroy_CDialogBase(page)
    return note("Destroy_CDialogBase")
end

-- Run when a game prompt is touched, or by DoGamePromptGuide with a number.
function guide_featureopen(n)
    return note("guide_featureopen", n)
end

-- The answer of a message box waited for with g_waitmsgboxtouchback.
function guide_msgboxanswer(answer)
    return note("guide_msgboxanswer", answer)
end

-- The end of a fight scene: the win or fail pages open from here. Each call
-- is kept in battleresults as "win:<scene>" or "failed:<scene>:<value>".
battleresults = {}

function preonbattewin(sceneid)
    table.insert(battleresults, "win:" .. sceneid)
    -- The scene reports its win to the server (whose settlement fills the
    -- result page); a three-second countdown then opens the result page.
    local scene = GetCurrentScene()
    if scene and scene:GetMsgState() == -1 then
        scene:SetMsgState(FIGHT_WIN)
    end
    OpenDaoshuOver(3, 180168, true)
    return 1
end

function preonbattefailed(sceneid, value, extra)
    table.insert(battleresults, "failed:" .. sceneid .. ":" .. value)
    return 1
end

-- New-player guide callbacks (a step's touch, the back key during a step):
-- guidecalls[name] counts the calls, guideargs[name] keeps the last argument.
guidecalls = {}
guideargs = {}

local function guidenote(name, arg)
    guidecalls[name] = (guidecalls[name] or 0) + 1
    if arg ~= nil then
        guideargs[name] = arg
    end
    return guidecalls[name]
end

function guide_step(arg)
    return guidenote("step", arg)
end

function guide_back()
    return guidenote("back")
end

-- The town's sample step on the info bar's bag button: tells the server,
-- which answers with the step's reward.
function guide_touchbag(arg)
    playernotify("s_guidebagtouched", arg or "")
    return guidenote("bag", arg)
end

-- The developer page "ScriptDraw" (made only in developer mode): one control
-- of each common kind added from the script, and every kind of drawing call of
-- the engine bindings. Scene scripts ask for it with the guide function
-- OpenScriptDraw; it opens once the town or fight screen is up. A tap of its
-- button and a pick in its list are printed ("ScriptDraw click N", "ScriptDraw
-- pick I TEXT") and shown on the page.

scriptdraw = {clicks = 0, picks = 0, picked = "-", wanted = false}

local SD_BUTTON, SD_STATIC, SD_LIST, SD_EDIT, SD_COMBO, SD_SCROLL, SD_TEXT = 101, 102, 103, 104, 105, 106, 107
local SD_WHITE = 0xFFFFFFFF

local function sdcontrol(page, kind, id, rect, pieces, text, style, scale)
    local c = page:AddControl(kind, tostring(id), rect, pieces, "0", "", style or "", "0xffffffff", scale or "1.0")
    if c == nil then
        return nil
    end
    c = tolua.cast(c, "vx::ui::" .. kind)
    if text then
        c:SetWindowText(text)
    end
    return c
end

local function sdstatus()
    local s = scriptdraw
    if s.static then
        s.static:SetWindowText("taps " .. s.clicks .. ", picked " .. s.picked)
    end
end

function Start_ScriptDraw(page)
    local s = scriptdraw
    s.page = page
    if page:GetControl(SD_BUTTON) then
        return 1
    end
    s.button = sdcontrol(page, "Button", SD_BUTTON, "20,540,120,56", "ButtonNormal", "Tap")
    s.static = sdcontrol(page, "Static", SD_STATIC, "150,540,310,56", "StaticNormal1", nil, nil, "0.8")
    s.static:SetTextColor(0xFFE8ECF2, 0xFF808080, 0x00000000)
    s.list = sdcontrol(page, "ListBox", SD_LIST, "20,300,200,220", "ListBoxNormal")
    s.edit = sdcontrol(page, "EditBox", SD_EDIT, "240,470,220,44", "EditBoxNormal")
    s.combo = sdcontrol(page, "ComboBox", SD_COMBO, "240,410,220,40", "ComboBoxNormal")
    s.scroll = sdcontrol(page, "Scrollbar", SD_SCROLL, "440,300,20,90", "ScrollbarNormal", nil,
                         "HWS_VISIBLE,HWS_SBS_VERTICAL,")
    s.text = sdcontrol(page, "TextEx", SD_TEXT, "20,100,440,180", "EditBoxNormal")
    for _, name in ipairs({"Sword of Dawn", "Iron Shield", "Healing Potion", "Silver Ring", "Mage Robe"}) do
        s.list:InsertItem(name, 0, SD_WHITE)
    end
    s.edit:InsertText("veil")
    s.combo:InsertItem("Gold x 120", 1)
    s.combo:InsertItem("Gems x 3", 2)
    s.combo:SetSelItem(0)
    s.scroll:SetMaxPos(10)
    s.scroll:SetPos(4)
    s.text:SetText("<C E6AA3C>ScriptDraw</C> adds its <C 5AD27A>controls</C><BR>from the page script.")
    s.anim = vx.ui.Manager.tagSequecenAnim()
    s.anim.dwAnimID = 45
    sdstatus()
    return 1
end

-- Reads the button and the list: each tap and each pick once.
local function sdpoll()
    local s = scriptdraw
    if s.button and s.button:TestClick() then
        s.clicks = s.clicks + 1
        print("ScriptDraw click " .. s.clicks)
        sdstatus()
    end
    if s.list and s.list:IsSelChanged() then
        local i = s.list:GetSelItem()
        s.picks = s.picks + 1
        s.picked = s.list:GetItemText(i) or "-"
        print("ScriptDraw pick " .. i .. " " .. s.picked)
        sdstatus()
    end
end

function HandleInput_ScriptDraw(page)
    sdpoll()
    return 1
end

local function sdtexts(font, x, y)
    local step = 28
    font:BeginRenderText()
    font:RenderText(x, y, "1 four colours, scaled", 0xFFFF5050, 0xFFFFFF50, 0xFF50FF50, 0xFF50A0FF, 1)
    font:RenderText(x, y - step, "2 one colour", SD_WHITE)
    font:RenderText(x, y - 2 * step, "3 outlined", 0xFFFFD700, 0xFF000000, 1, 1)
    font:RenderText(RECTF(x, y - 3 * step - 24, x + 440, y - 3 * step + 4), "4 box, four colours", 0xFFFF5050,
                    0xFFFFFF50, 0xFF50FF50, 0xFF50A0FF, 0)
    font:RenderText(RECTF(x, y - 4 * step - 24, x + 440, y - 4 * step + 4), "5 box, outlined", 0xFF5AD27A, 0xFF000000,
                    1, 1)
    font:RenderText(RECTF(x, y - 5 * step - 24, x + 440, y - 5 * step + 4), "6 box, one colour", 0xFF82B4FA)
    -- The clip runs along the text, from its start.
    font:RenderText(x, y - 7 * step, "7 clipped to half", RECTF(0, 0, 110, 30), SD_WHITE)
    font:EndRenderText()
end

local function sdicons(mgr, x, y)
    mgr:DrawIconBegin(25)
    mgr:DrawIcon(x, y, SD_WHITE, 13)
    mgr:DrawIcon(x + 30, y, 28, 28, SD_WHITE, 14)
    mgr:DrawIcon(x + 70, y, 2, SD_WHITE, 15)
    mgr:DrawIcon(x + 110, y, RECTF(0, 0, 7, 14), 2, SD_WHITE, 16)
    mgr:DrawIcon(RECTF(x + 140, y, x + 180, y + 28), SD_WHITE, 20)
    mgr:DrawIconFlip(x + 190, y, 28, 28, SD_WHITE, 40, true, false)
    mgr:DrawIconRotation(x + 230, y, 28, 28, SD_WHITE, 64, 45)
    mgr:DrawIconTile(x + 270, y, 56, 28, SD_WHITE, 17)
    mgr:DrawIconGray(x + 340, y, 28, 28, SD_WHITE, 20, true)
    mgr:DrawIconEnd()
end

local function sdshapes(x, y)
    local g = vx.graphics
    g.RenderSolidQuad(x, y, 60, 40, 0xFFE6AA3C)
    g.RenderSolidQuad(RECTF(x + 70, y, x + 130, y + 40), 0xFF5AD27A)
    g.RenderSolidQuad(RECTF(x + 140, y, x + 200, y + 40), 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, SD_WHITE)
    g.RenderWireQuad(x + 210, y, 60, 40, SD_WHITE)
    g.RenderLine(kmVec2(x + 280, y), kmVec2(x + 340, y + 40), 0xFFFFFF00)
    g.RenderLine(kmVec2(x + 280, y + 40), kmVec2(x + 340, y), 0xFF00FFFF)
    g.RenderLine(kmVec2(x, y - 10), kmVec2(x + 440, y - 10), 0xFFC080FF)
end

local function sdtexture(x, y)
    local tex = ScriptDrawTexture or 0
    local g = vx.graphics
    g.RenderTexture(x, y, SD_WHITE, tex)
    g.RenderTexture(x + 80, y, 64, 64, 0xFFFFA0A0, tex, true, false)
    g.RenderTexture(x + 160, y, 32, 32, SD_WHITE, tex, RECTF(0, 0, 32, 32))
    g.RenderTextureRotation(x + 220, y, 48, 48, SD_WHITE, tex, 30)
    g.RenderTexture(x + 300, y, 48, 96, SD_WHITE, tex, true)
end

-- Every frame, shown or not: opens the page once it is wanted and the town or
-- fight screen is up; draws only while shown.
function Render_ScriptDraw(page)
    local s = scriptdraw
    if s.wanted and not page:IsVisible() then
        local state = GameManager:GetInstance():GetGameState()
        if state == E_MAINLOOP or state == E_FIGHTLOOP then
            s.wanted = false
            page:BeginPopup()
        end
    end
    if not page:IsVisible() then
        return 1
    end
    sdpoll()
    local mgr = vx.ui.Manager:GetInstance()
    vx.graphics.RenderSolidQuad(0, 0, 960, 640, 0xFF1E2A3A)
    page:ParentRender()
    local font = mgr:GetTypeFont(0)
    if font then
        sdtexts(font, 490, 610)
    end
    sdicons(mgr, 490, 350)
    -- The animation steps a keyframe with each tap or pick.
    s.anim.dwCurTime = 150 * ((s.clicks + s.picks) % 4)
    mgr:DrawSequenceAnim(880, 340, s.anim, SD_WHITE, 3)
    sdshapes(490, 270)
    sdtexture(490, 90)
    return 1
end

function Destroy_ScriptDraw(page)
    scriptdraw = {clicks = 0, picks = 0, picked = "-", wanted = false}
    return 1
end

-- Guide function of the scene scripts: asks for the page when it exists.
function OpenScriptDraw(arg)
    if scriptdraw.page == nil then
        return 0
    end
    scriptdraw.wanted = true
    return 1
end

-- The spirit's model changed (old and new model ids): kept for the guide.
spiritmodelchanges = {}

function JingLingModelChangeEffect(oldmodel, newmodel, extra)
    table.insert(spiritmodelchanges, oldmodel .. "->" .. newmodel)
    return 1
end

-- Where-to-get guides of the goods pages: the data is the entry's scene id, or
-- nothing for entries without one. The sample world records the last guide.
lastgoodsguide = ""
local function goodsguide(name, data)
    lastgoodsguide = name .. ":" .. (data or "")
    return 1
end
function goods_touch_shop(data) return goodsguide("goods_touch_shop", data) end
function goods_touch_scene(data) return goodsguide("goods_touch_scene", data) end
function goods_touch_npc(data) return goodsguide("goods_touch_npc", data) end
function goods_touch_gemcom(data) return goodsguide("goods_touch_gemcom", data) end

-- The bag's use of a healing potion (goods key as data): the potions heal in a
-- fight, from its potion button; with the HP full the player is told so.
function item_usepotion(data)
    local p = GetMainPlayer()
    if p ~= nil and p:GetHP() >= p:GetMaxHP() then
        TNotify(10528, "#00ccff", "", "")
    end
    return 1
end

-- The town's sample guide: a step on a screen rectangle, then a guide on the
-- info bar's bag, then a talk box with two answers. Each callback keeps its
-- call in townguide ("name:argument").
townguide = {}

local function townnote(name, arg)
    table.insert(townguide, name .. ":" .. (arg or ""))
end

function TownGuide_Begin()
    NewGuide_Begin(false, RECTF(400, 200, 560, 280), -1, -1, "TownGuide_OnRect", "rect")
end

function TownGuide_OnRect(arg)
    townnote("rect", arg)
    NewGuide_EndGuideState()
    g_waittouchguide("simpleinfopage", 1004, 0, -1, true, false, "TownGuide_OnBag", "bag")
end

function TownGuide_OnBag(arg)
    townnote("bag", arg)
    g_talkbox('{"name": 0, "content": 194000, "Yes": 2, "Later": 5}', "TownGuide_OnTalk")
end

function TownGuide_OnTalk(answer)
    townnote("talk", answer)
end

-- Guide of the gift list's VIP and month-card gifts: the VIP page, where the
-- card and the VIP levels are bought.
function gift_openvip(arg)
    OpenVipPage()
    return 1
end

-- The ladder scene's script asks for the ladder page once the scene is loaded.
function OpenHighLadderPage()
    GameManager:GetInstance():GetInterface():GetHighLadderChallengePage():Open()
    return 1
end

-- The hunqi page (the side bar's entry, through GoToHorcruxPage of the public
-- script).
function OpenHorcruxPage()
    GameManager:GetInstance():GetInterface():GetHunQiPage():Open()
    return 1
end

-- A town NPC's talk (MerchantTalk or MentorTalk, with the NPC's name key)
-- over the main task he takes part in, with the task-talk table's lines: the
-- task's next one, which he gives (its "TACCEPTNPC", the current task handed
-- in and the role at its level), offers 接受 (23); the current one, which he
-- finishes (its "TFINISHNPC"), offers 继续 (21) while it runs, counting a step
-- of it, and 交付 (22) once done. The merchant also sends the role to the
-- activities whose keeper he is (their "goalnpc" in the activity table): 魔兽入侵
-- (12, the world boss page) and 迷之矿洞 (11, the town's mine). The box lists
-- the options by value, highest first: the task's first. The choice comes
-- back to MerchantTalkDone; nothing for an NPC with nothing to offer.
TOWN_MINE = 1003

local function TaskTalkOption(p, tasks, talks, name)
    local id = p:GetCurMainTaskId()
    local state = p:GetTaskState(id)
    if id > 0 and (state == 1 or state == 2) and
        IsSameTaskNpc(name, tasks:cell(id, "TFINISHNPC"), p:GetOcupation()) then
        local option = state == 2 and GetStringByID(10937) or GetStringByID(10721)
        return tasks:cellToInt32(id, "TNAME"), talks:cellToInt32(id, "finishtalk"), option, 20 + state
    end
    local nextId = id > 0 and state == 4 and tasks:cellToInt32(id, "NEXTTASKID") or 0
    if nextId > 0 and p:GetLevel() >= tasks:cellToInt32(nextId, "TLEVEL") and
        IsSameTaskNpc(name, tasks:cell(nextId, "TACCEPTNPC"), p:GetOcupation()) then
        return tasks:cellToInt32(nextId, "TNAME"), talks:cellToInt32(nextId, "accepttalk"), GetStringByID(10936), 23
    end
    return nil
end

local function TownTaskTalk(name, merchant)
    local p = GetMainPlayer()
    local tasks = GetTaskTable()
    local talks = GetTaskTalkTable()
    if p == nil or tasks == nil or talks == nil then
        return 0
    end
    name = name or ""
    local title, content, option, value = TaskTalkOption(p, tasks, talks, name)
    local options = {}
    if option ~= nil then
        options[#options + 1] = string.format('"%s":%d', option, value)
    end
    if merchant then
        options[#options + 1] = string.format('"%s":12', GetStringByID(196660))
        options[#options + 1] = string.format('"%s":11', GetStringByID(196662))
        title = title or 199304
        content = content or 199300
    end
    if #options == 0 then
        return 0
    end
    g_talkbox(string.format('{"name":%d,"content":%d,%s}', title, content, table.concat(options, ",")),
        "MerchantTalkDone", "")
    return 1
end

function MerchantTalk(name)
    return TownTaskTalk(name, true)
end

function MentorTalk(name)
    return TownTaskTalk(name, false)
end

-- A town NPC's talk answered (the talk box's {"ret":value}): 21 counts a
-- step of the main task (updatequestmysel), 22 hands it in (s_shelloutquest),
-- 23 accepts its next (s_addquest); 12 opens the world boss page and 11 walks
-- the role to the town's mine to dig; the box closes in every case.
function MerchantTalkDone(json)
    local ret = tonumber(string.match(json or "", '"ret":(%-?%d+)'))
    local p = GetMainPlayer()
    CloseNpcTalkBox()
    if p == nil then
        return 1
    end
    local id = p:GetCurMainTaskId()
    if ret == 21 or ret == 22 then
        playernotify(ret == 22 and "s_shelloutquest" or "updatequestmysel", tostring(id))
    elseif ret == 23 then
        local tasks = GetTaskTable()
        local nextId = tasks ~= nil and tasks:cellToInt32(id, "NEXTTASKID") or 0
        if nextId > 0 then
            playernotify("s_addquest", tostring(nextId))
        end
    elseif ret == 12 then
        OpenWorldBossPage()
    elseif ret == 11 then
        RequestMiningInfo(TOWN_MINE)
    end
    return 1
end
