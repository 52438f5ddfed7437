-- The escort run's scene script (scene 2007): the player's cart (object
-- 3001) rolls from the lane's start to its far end, the player beside it
-- (the name bar's escort bar shows its way). Its arrival is told to the
-- server ("notify_escort_arrived"), whose answer ends the run (its notice
-- leads back to town).

local CART = 3001
local STEP = 0.04
local ARRIVAL = 36
local reported = false

function Start()
    return 1
end

function OnLoadFinish()
    this:CreateMonsterByStage()
    local me = GetMainPlayer()
    local cart = this:GetMonsterByID(CART)
    if me and cart then
        cart:SetCamp(me:GetCamp())
        -- The cart does not fight: it only rolls.
        cart:Sleep(-1)
    end
    return 1
end

function Update()
    local cart = this:GetMonsterByID(CART)
    if reported or not cart then
        return 1
    end
    local x = cart:GetPosX() + STEP
    cart:SetPosXY(x, cart:GetPosY())
    if x >= ARRIVAL then
        reported = true
        SendNotifyToServer("notify_escort_arrived", "{}", 1)
    end
    return 1
end
