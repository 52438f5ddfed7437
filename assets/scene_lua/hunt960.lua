-- The hunt field's scene script (scene 960): a treasure hunt on the road of
-- cells of data/roadmap.xml. The board opens over the field as it loads; the
-- fight controls stay hidden (the role walks only the runs the server
-- grants); the role stands on the cell it reached last
-- ("960lastroadindex", "960lastcellindex"). The board hands each run the
-- server granted to BeginSceneHunt (road, from place, to place), which walks
-- the role there; the board tells the server once the role has arrived.

local SCENE = 960

-- The ground position of a place of a road: the centre of its cell.
local function PlaceXY(road, place)
    local cell = GetRoadCellIndex(SCENE, road, place)
    local size = GetHuntSceneCellSize(SCENE)
    local x = GetHuntSceneOffsetX(SCENE) + (cell % 64 + 0.5) * size
    local y = GetHuntSceneOffsetY(SCENE) - math.floor(cell / 64) * size
    return x, y
end

function Start()
    return 1
end

function OnLoadFinish()
    local me = GetMainPlayer()
    if me then
        local x, y = PlaceXY(me:GetVarInt("960lastroadindex"), me:GetVarInt("960lastcellindex"))
        me:SetPosXY(x, y)
    end
    ShowXunBaoPage()
    return 1
end

-- The fight controls open once the field has loaded; they are put away and
-- the board shown again over the field (it is idle then).
function Update()
    if CheckUIPageVisible("mainscenepage.xml") then
        HideAllPage()
        ShowXunBaoPage()
    end
    return 1
end
