// Role list, role creation, role data and goods messages of the game manager,
// and the registration of the role, scene and fight handlers. Every field is
// read through vx::net::MsgReader; a message that does not fit what was
// received gives a console line and changes nothing.

#include <jansson.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "game/GameManager.h"
#include "interface/items/BackpackPage.h"
#include "game/GameManagerMsg.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/items/QuickChangeEquip.h"
#include "interface/framework/SystemPage.h"
#include "net/ClientConnect.h"
#include "net/MsgReader.h"
#include "net/SceneCommand.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "interface/login/LoginEditBoxPage.h"

namespace {

using gmmsg::BadMessage;
using gmmsg::FindShape;
using gmmsg::ReadF32;

// Reuses a parked goods object before allocating one. A reused object may still hold an earlier
// item's data, so callers decode into it first, and each one taken must end with the player or go
// back through AddToGarbage.
CGoods* TakeGoodsObject()
{
    CGameObject* pParked = CGameObject::FindFromGarbage(TYPE_GOODS);
    return pParked ? static_cast<CGoods*>(pParked) : new CGoods();
}

// The object of a text member holding JSON; null when absent or not JSON.
json_t* LoadTextMember(json_t* pObject, const char* pszKey)
{
    // A missing member gives null through both jansson calls, so no separate test is needed. The
    // parsed object is a new reference that the caller must release with json_decref.
    const char* pszText = json_string_value(json_object_get(pObject, pszKey));
    return pszText ? json_loads(pszText, 0, nullptr) : nullptr;
}

// A real number is cut toward zero, 7.9 giving 7. A missing member or any other type, such as the
// text "7", gives 0, so callers cannot tell absent from zero.
int IntMember(json_t* pObject, const char* pszKey)
{
    json_t* p = json_object_get(pObject, pszKey);
    return json_is_integer(p) ? static_cast<int>(json_integer_value(p))
                              : (json_is_real(p) ? static_cast<int>(json_real_value(p)) : 0);
}

// The bag page's records follow every change of the bag (the page refills them
// from the player); without a page table only the player's refresh is counted.
void RefreshBackPack(CPlayer* pPlayer, CInterface* pInterface)
{
    if (CBackpackPage* pPage = pInterface ? pInterface->GetBackpackPage() : nullptr) {
        pPage->RefreshItems();
    } else {
        // pPlayer is not tested here; the goods handlers return early without a main player before
        // they call this.
        pPlayer->GetBackPackData();
    }
}

}  // namespace

// Unpacks a whole compressed block into out. The result is all or nothing: on failure out is
// empty, never a partial text. The buffer doubles whenever it fills up, so with a capacity of 4096
// an output of 10000 bytes passes through 8192 to 16384, and kMaxInflatedSize bounds the growth.
bool GameManager::InflateBlock(const unsigned char* pData, size_t nLength, std::string& out)
{
    out.clear();
    // An empty block counts as a failure, not as empty text, so a caller that accepts one must
    // test the length itself, as HandleParamGameLogicRoleList does.
    if (!pData || nLength == 0 || nLength > static_cast<size_t>(vx::net::kMaxInflatedSize)) {
        return false;
    }
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    // 15 is the largest window and the added 32 makes zlib detect a zlib or gzip header by itself,
    // so both formats are accepted.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return false;
    }
    // The capacity of a string used before is kept, which lets the static strings of the callers
    // serve again without a new allocation.
    if (out.capacity() < 4096) {
        out.reserve(4096);
    }
    stream.next_in = const_cast<unsigned char*>(pData);
    stream.avail_in = static_cast<uInt>(nLength);
    size_t produced = 0;
    int rc = Z_OK;
    for (;;) {
        // Makes the whole capacity writable. The output pointer is taken anew on each turn because
        // the reserve below may move the storage.
        out.resize(out.capacity());
        stream.next_out = reinterpret_cast<unsigned char*>(&out[produced]);
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        rc = inflate(&stream, Z_NO_FLUSH);
        produced = out.size() - stream.avail_out;
        // Space left over without Z_STREAM_END means the input ran out early, so the loop stops
        // and the block fails. A full buffer with Z_OK or Z_BUF_ERROR goes on: output of exactly
        // the buffer's size may need one more call before zlib reports the end.
        if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR) || stream.avail_out != 0) {
            break;
        }
        // The buffer is full at the limit and the stream has not ended. rc is set to an error
        // because it could still be Z_OK here; the two lines after the loop then discard the
        // output.
        if (out.size() >= static_cast<size_t>(vx::net::kMaxInflatedSize)) {
            rc = Z_MEM_ERROR;
            break;
        }
        const size_t next = out.size() * 2;
        out.reserve(next > static_cast<size_t>(vx::net::kMaxInflatedSize) ? vx::net::kMaxInflatedSize : next);
    }
    // Each way out of the loop passes here, so zlib's state is released on failure as well.
    inflateEnd(&stream);
    out.resize(rc == Z_STREAM_END ? produced : 0);
    return rc == Z_STREAM_END;
}

// Fills the two dispatch tables: plain messages by their one-byte number, extended ones by a
// 32-bit number. The numberings are independent, so a number may stand in both: 28 is
// HandleShapeDied as a plain message and HandleChangeScene as an extended one.
void GameManager::InitSceneMsgHandleFun()
{
    struct Entry {
        uint8_t byParam;
        MsgHandleFun fun;
    };
    // A new handler must go into the table of its own kind. No number is listed twice here; a
    // second entry would silently replace the first in the loop below.
    static const Entry kPlain[] = {
        {5, &GameManager::HandleParamGameLogicRoleList},
        {6, &GameManager::HandleParamCreateRole},
        {202, &GameManager::HandleRoleNameCheck},
        {9, &GameManager::HandleInitData},
        {24, &GameManager::HandleMoneyChanged},
        {26, &GameManager::HandleSetVar},
        {11, &GameManager::HandleAddGoods},
        {12, &GameManager::HandleDelGoods},
        {13, &GameManager::HandleSetGoodsInBags},
        {14, &GameManager::HandleSetGoodsInEquip},
        {15, &GameManager::HandleReFreshGoodsProperty},
        {21, &GameManager::HandleShapeAdd},
        {22, &GameManager::HandleShapeDel},
        {20, &GameManager::HandleShapeMoveTo},
        {36, &GameManager::HandleSynckeyMoveState},
        {37, &GameManager::HandleSyncSkilluse},
        {38, &GameManager::HandleSyncSkillStop},
        {51, &GameManager::HandlePlayAction},
        {145, &GameManager::HandleSyncTitleUse},
        {146, &GameManager::HandleSyscUnion},
        {122, &GameManager::HandleFightLostHP},
        {52, &GameManager::HandlePlyaerHpChance},
        {53, &GameManager::HandleMonsterLostHp},
        {54, &GameManager::HandleAddBuffer},
        {246, &GameManager::HandleGetBufferInScene},
        {226, &GameManager::HandleSynAddBuffer},
        {126, &GameManager::HandleEnterSceneSynSelfBuffer},
        {128, &GameManager::HandleEnterSceneSynSelfPos},
        {67, &GameManager::HandleShapePosSync},
        {225, &GameManager::HandleSynMoveOffSet},
        {224, &GameManager::HandleBeginHardStraight},
        {222, &GameManager::HandleSynXuLiEnd},
        {89, &GameManager::HandleSyncShapeFirsEnemy},
        {93, &GameManager::HandleActiveMonster},
        {28, &GameManager::HandleShapeDied},
        {102, &GameManager::HandlePlayerDied},
        {103, &GameManager::HandlePlayerRelived},
        {23, &GameManager::HandleSceneLoadFinshed},
        {96, &GameManager::HandleTeamLeaderFlge},
        {63, &GameManager::HandleRequestGoToCopyRoom},
        {65, &GameManager::HandleShowGoGoGo},
        {68, &GameManager::HandleNextStage},
        {72, &GameManager::HandleUnLockNextStageMax},
        {75, &GameManager::HandleReFreshMapScore},
        {66, &GameManager::HandleSceneCaculate},
        {140, &GameManager::HandleUpdateLottery},
        {77, &GameManager::HandleGetLotteryItem},
        {70, &GameManager::HandleDropGoodsInRegion},
        {71, &GameManager::HandlePickUpGoodsInRegion},
        {76, &GameManager::HandleDeleteAllDropUpGoods},
        {205, &GameManager::HandleSceneFightTimeOut},
        {203, &GameManager::HandleStartRecountingDown},
        {204, &GameManager::HandleReFreshRecountingDown},
        // Quests
        {94, &GameManager::HandleUpdateQuest},
        {133, &GameManager::HandleNewUpDateQuest},
    };
    // These numbers are keys of the map, so they may exceed 255, as 258 and 311 do.
    static const std::pair<uint32_t, MsgHandleFun> kExt[] = {
        {28, &GameManager::HandleChangeScene},
        {35, &GameManager::HandleRequestEnterHuntScene},
        {29, &GameManager::HandleDelEffectModel},
        {30, &GameManager::HandleAddEffectModel},
        {258, &GameManager::HandleUpdateEquipShow},
        {110, &GameManager::HandleSetGod},
        {45, &GameManager::HandleSetShapeCamp},
        {115, &GameManager::HandleCannotBeAttack},
        {62, &GameManager::HandlePlyaerDown},
        {96, &GameManager::HandleSceneMonsterAdd},
        {253, &GameManager::HandlePlayerShowList},
        {94, &GameManager::HandleSingleScene},
        {271, &GameManager::HandleSCENEDROPGOOD},
        {34, &GameManager::HandleMoveToPos},
        {36, &GameManager::HandleRequestSetMonsterCommander},
        {37, &GameManager::HandleRequestAICMOVETO},
        {38, &GameManager::HandleRequestAICUseSkill},
        {40, &GameManager::HandleRequestSetShapePos},
        {41, &GameManager::HandleMonsterShapeDied},
        {44, &GameManager::HandleAddEffectToShape},
        {112, &GameManager::HandleSyncDieMonsterCnt},
        {284, &GameManager::HandleTowerBegin},
        {288, &GameManager::HandleGetBossFightState},
        {289, &GameManager::HandleGetBossFightCall},
        {33, &GameManager::HandleEndSceneHunt},
        {60, &GameManager::HandleAddHuntTimesNotify},
        {27, &GameManager::HandleHuntTips},
        {32, &GameManager::HandleBeginSceneHunt},
        {52, &GameManager::HandleFreeCoolDown},
        {53, &GameManager::HandleHuntQueryAnswer},
        {42, &GameManager::HandleSceneCalculateEx},
        {276, &GameManager::HandleLimitKillOver},
        {311, &GameManager::HandleSceneSweepReward},
    };
    // Plain assignment, so a handler registered earlier under the same number is replaced.
    for (const Entry& e : kPlain) {
        m_msgHandleFun[e.byParam] = e.fun;
    }
    for (const auto& e : kExt) {
        m_mapMsgExHandleFun[e.first] = e.second;
    }
}

// ---- Role list and creation ----

bool GameManager::HandleParamGameLogicRoleList(Cmd::t_NullCmd* pCmd, int nLen)
{
    // Unpacks a JSON array of roles, rebuilds the create-role page's list from it and picks the
    // next game state. An empty or unusable list leads to role creation, a filled one normally to
    // role selection.
    vx::console::OutputEx(10, "MSG_CG_PARAM_GAMELOGICROLELIST\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwValue = reader.U32(6);
    const int32_t nZipLen = reader.I32(10);
    // A length of zero or less is no error here: no bytes are asked for, the text stays empty and
    // the handler ends in role creation. HandleInitData refuses the same case.
    const unsigned char* pZip = nZipLen > 0 ? reader.Bytes(18, static_cast<size_t>(nZipLen)) : nullptr;
    if (!reader.Ok()) {
        BadMessage("MSG_CG_PARAM_GAMELOGICROLELIST", nLen);
        return true;
    }
    m_dwAccountID = dwValue;
    static std::string s_text;
    // The string is static and InflateBlock is skipped for an empty list, so without this the
    // previous message's roles would be parsed again.
    s_text.clear();
    if (nZipLen > 0 && !InflateBlock(pZip, static_cast<size_t>(nZipLen), s_text)) {
        vx::console::OutputEx(12, "MSG_CG_PARAM_GAMELOGICROLELIST: the role list does not inflate\n");
        return true;
    }
    CNewCreateRolePage* pPage = m_pInterface ? m_pInterface->GetNewCreateRolePage() : nullptr;
    json_t* pRoot = json_loadb(s_text.data(), s_text.size(), 0, nullptr);
    // Text that is not JSON gives a null root, which fails the array test; json_decref accepts
    // null, so all these cases share one exit.
    if (!json_is_array(pRoot) || json_array_size(pRoot) == 0) {
        json_decref(pRoot);
        if (pPage) {
            pPage->CleanRoleInfo();
        }
        SetGameState(E_CREATEROLE);
        return true;
    }
    CMoorLandPage* pLand = m_pInterface ? m_pInterface->GetMoorLandPage() : nullptr;
    cc::CallJavaFunction(19, std::to_string(pLand ? pLand->GetCurZoneID() : 0).c_str());
    // The list is emptied before the loop adds roles, so a repeated message does not double them.
    if (pPage) {
        pPage->CleanRoleInfo();
    }
    for (size_t i = 0; i < json_array_size(pRoot); ++i) {
        // A borrowed reference: it lives as long as pRoot and is not released by itself.
        json_t* pRole = json_array_get(pRoot, i);
        if (!json_is_object(pRole)) {
            continue;
        }
        CNewCreateRolePage::roleinfo info;
        // The detour through int keeps the 32 bits: an id of 3000000000 becomes -1294967296 and
        // the cast to unsigned restores it.
        info.dwRoleID = static_cast<uint32_t>(IntMember(pRole, "roleid"));
        vx::net::CopyTextField(info.szName, sizeof(info.szName), json_string_value(json_object_get(pRole, "name")));
        info.nOccupation = IntMember(pRole, "occ");
        info.dwLastLogin = static_cast<uint32_t>(IntMember(pRole, "lastlogin"));
        // The member is a text that itself contains JSON, so it is parsed a second time and that
        // result is released separately from pRoot.
        if (json_t* pSpirit = LoadTextMember(pRole, "spirit")) {
            info.nSpiritID = IntMember(pSpirit, "origid");
            json_decref(pSpirit);
        }
        // The uuid worn in each equipment slot, by slot index. Entries beyond kEquipSlots are
        // ignored, and slots without a text stay empty.
        std::string equipUUID[CPlayer::kEquipSlots];
        if (json_t* pBags = LoadTextMember(pRole, "bags")) {
            json_t* pEquip = json_object_get(pBags, "equip");
            for (size_t p = 0; p < json_array_size(pEquip) && p < static_cast<size_t>(CPlayer::kEquipSlots); ++p) {
                const char* pszUUID = json_string_value(json_array_get(pEquip, p));
                // Assigning a null pointer to a std::string is undefined, hence the empty text for
                // an entry that is not a string.
                equipUUID[p] = pszUUID ? pszUUID : "";
            }
            json_decref(pBags);
        }
        json_t* pItems = json_object_get(pRole, "items");
        // Matches the role's items to its equipment slots by uuid. With slots "a", "", "b", an
        // item "b" goes to slot 2. An item with an empty uid is skipped, as it would otherwise
        // match the empty slot 1.
        for (size_t n = 0; n < json_array_size(pItems); ++n) {
            json_t* pEntry = json_array_get(pItems, n);
            const char* pszUID = json_string_value(json_object_get(pEntry, "uid"));
            for (int p = 0; pszUID && *pszUID && p < CPlayer::kEquipSlots; ++p) {
                // The first item decoded for a slot keeps it; a later one with the same uid would
                // otherwise overwrite the pointer and lose that object.
                if (equipUUID[p] != pszUID || info.mapEquip.count(p)) {
                    continue;
                }
                CGoods* pGoods = TakeGoodsObject();
                if (pGoods->json_decode(json_object_get(pEntry, "item"))) {
                    info.mapEquip[p] = pGoods;
                } else {
                    // The slot stays open after a failed decode, so a later item with the same uid
                    // can still fill it.
                    AddToGarbage(pGoods);
                }
            }
        }
        // A role without a positive occupation is not listed, but its goods still reach the
        // release below.
        if (info.nOccupation > 0) {
            info.nOccLevel = IntMember(pRole, "occlevel");
            info.nLevel = IntMember(pRole, "level");
            if (pPage) {
                pPage->AddRoleInfo(info);
            }
        }
        // Gives back each object taken for this role, whether or not the role was added to the
        // page.
        for (auto& entry : info.mapEquip) {
            AddToGarbage(entry.second);
        }
    }
    json_decref(pRoot);
    // During role creation, or when the page's m_bNewRole is set, the state is left alone and the
    // flag is used up, so it affects one list only. In other cases the player goes to role
    // selection.
    if (m_eGameState == E_CREATEROLE || (pPage && pPage->m_bNewRole)) {
        if (pPage) {
            pPage->m_bNewRole = false;
        }
    } else {
        SetGameState(E_SELECTROLE);
    }
    return true;
}

// Acts on refusals: results 1 and 2 each show their own note and then call CreateRefused on the
// page. Any other result is accepted without action here.
bool GameManager::HandleParamCreateRole(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_PARAM_CREATEROLE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The result is a single byte at 167, so a message needs at least 168 bytes.
    const uint8_t byResult = reader.U8(167);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_PARAM_CREATEROLE", nLen);
        return true;
    }
    if (byResult == 1) {
        TNotify(20080, "#00ccff", nullptr, nullptr);
    } else if (byResult == 2) {
        TNotify(20081, "#00ccff", nullptr, nullptr);
    }
    if (byResult == 1 || byResult == 2) {
        if (CNewCreateRolePage* pPage = m_pInterface ? m_pInterface->GetNewCreateRolePage() : nullptr) {
            pPage->CreateRefused();
        }
    }
    return true;
}

// The name fills 6 to 37 and the result follows at 38. The length 32 goes along with the name
// because the raw bytes need not end in a zero.
bool GameManager::HandleRoleNameCheck(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_ROLENAMECHECK\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const unsigned char* pName = reader.Bytes(6, 32);
    const uint32_t dwResult = reader.U32(38);
    if (!reader.Ok() || !pName) {
        BadMessage("MSG_ROLENAMECHECK", nLen);
        return true;
    }
    if (CLoginEditBoxPage* pPage = m_pInterface ? m_pInterface->GetLoginEditBoxPage() : nullptr) {
        pPage->SetRandNameFromSer(dwResult, reinterpret_cast<const char*>(pName), 32);
    }
    return true;
}

// ---- Role data ----

bool GameManager::HandleInitData(Cmd::t_NullCmd* pCmd, int nLen)
{
    // Builds a new main player from packed JSON, reports the role to the platform bridge and asks
    // for the scene to enter. Unlike most handlers here, it returns false for a malformed message,
    // and also for data that does not inflate.
    vx::console::OutputEx(10, "MSG_GC_INIT_DATA\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nZipLen = reader.I32(6);
    const unsigned char* pZip = nZipLen > 0 ? reader.Bytes(10, static_cast<size_t>(nZipLen)) : nullptr;
    if (!reader.Ok() || !pZip) {
        BadMessage("MSG_GC_INIT_DATA", nLen);
        return false;
    }
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The position is read before DeleteMainPlayer, as the old object cannot be asked afterwards.
    // It carries over to the new player; without an old one it is 0, 0, 0.
    if (m_pMainPlayer) {
        x = m_pMainPlayer->GetPosX();
        y = m_pMainPlayer->GetPosY();
        z = m_pMainPlayer->GetPosZ();
        DeleteMainPlayer();
    }
    CPlayer* pPlayer = new CPlayer();
    SetMainPlayer(pPlayer);
    pPlayer->SetPosXY(x, y);
    pPlayer->SetPosZ(z);

    Cmd::stShowPlayerNumCmd show;
    // An extended message goes out under MSG_CG_MESSAGEEXT, with its own number, here 256, in
    // dwSubId.
    Cmd::InitCommand(show, Cmd::CMD_GAME, Cmd::MSG_CG_MESSAGEEXT);
    show.dwSubId = 256;
    CSystemPage* pSystem = m_pInterface ? m_pInterface->GetSystemPage() : nullptr;
    // Without a system page to ask, 15 is sent as the number.
    show.dwNum = static_cast<uint32_t>(pSystem ? pSystem->GetShowPlayerNum() : 15);
    SendMsgToServer(&show.head, sizeof(show));

    static std::string s_text;
    if (!InflateBlock(pZip, static_cast<size_t>(nZipLen), s_text)) {
        vx::console::OutputEx(12, "MSG_GC_INIT_DATA: the role data does not inflate\n");
        return false;
    }
    pPlayer->json_decode(s_text.data(), s_text.size());
    // Set after json_decode, so this speed stands whatever the decoded data brought.
    pPlayer->SetFinalXSpeed(4.8f);

    // Role report to the platform bridge, members in this order.
    CMoorLandPage* pLand = m_pInterface ? m_pInterface->GetMoorLandPage() : nullptr;
    // json_object_set_new takes over the reference of each value, so releasing pReport frees them
    // too. The id, level and zone number are written as texts, not as JSON numbers.
    json_t* pReport = json_object();
    json_object_set_new(pReport, "userId", json_string(pPlayer->GetAccountID()));
    json_object_set_new(pReport, "roleId", json_string(std::to_string(pPlayer->GetID()).c_str()));
    json_object_set_new(pReport, "roleName", json_string_nocheck(pPlayer->GetName()));
    json_object_set_new(pReport, "roleLevel", json_string(std::to_string(pPlayer->GetLevel()).c_str()));
    json_object_set_new(pReport, "serverName", json_string(pLand ? pLand->GetCurZoneName().c_str() : ""));
    json_object_set_new(pReport, "serverId", json_string(std::to_string(pLand ? pLand->GetCurZoneID() : 0).c_str()));
    char* pszReport = json_dumps(pReport, JSON_PRESERVE_ORDER | JSON_COMPACT);
    // json_dumps returns null on failure, which leaves an empty report. Otherwise the buffer
    // belongs to the caller and is freed once copied.
    m_strRoleReport = pszReport ? pszReport : "";
    free(pszReport);
    json_decref(pReport);
    cc::CallJavaFunction(8, m_strRoleReport.c_str());

    // A role whose GetDataInit is 0 goes to scene 998; its saved scene is not looked at and no
    // ladder rank is requested.
    if (pPlayer->GetDataInit() == 0) {
        RequestEnterScene(998, 0, 0, 1);
        return true;
    }
    const int nObjectID = pPlayer->GetVarInt("offline_SceneObject_id");
    const int nSaved = pPlayer->GetVarInt("SAVE_SCENE_ID");
    // Saved scenes 0, 10 and 960 to 963 are replaced by 1000; any other is entered as saved. So
    // 961 leads to 1000, while 1005 stays 1005. The object id is passed on in both cases.
    const bool bTown = nSaved == 0 || nSaved == 10 || (nSaved >= 960 && nSaved <= 963);
    RequestEnterScene(bTown ? 1000 : nSaved, 0, nObjectID, 1);
    pPlayer->SendMsgRequireMyLadderRank();
    return true;
}

bool GameManager::HandleMoneyChanged(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_MONEYCHANGED\n");
    vx::net::MsgReader reader(pCmd, nLen);
    uint32_t v[10];
    for (int i = 0; i < 10; ++i) {
        // Value i stands at 6 + 4 * i, so v[9] is at 42 and the show flag follows at 46. All are
        // read before the single Ok() test, so a short message sets nothing.
        v[i] = reader.U32(6 + static_cast<size_t>(i) * 4);
    }
    const bool bShow = reader.U8(46) != 0;
    if (!reader.Ok()) {
        BadMessage("MSG_CG_MONEYCHANGED", nLen);
        return true;
    }
    if (!m_pMainPlayer) {
        return true;
    }
    // The order of the values is not that of the setters: gold is v[2], money v[3], critters v[1]
    // and essence v[0].
    m_pMainPlayer->SetGold(v[2], bShow);
    m_pMainPlayer->SetMoney(v[3], bShow);
    m_pMainPlayer->SetAchievement(v[4]);
    m_pMainPlayer->SetCritters(v[1], bShow);
    m_pMainPlayer->SetExp(v[5], bShow);
    m_pMainPlayer->SetVipExp(v[6]);
    m_pMainPlayer->SetOccLevel(v[7]);
    m_pMainPlayer->SetEssence(v[0], bShow);
    // Energy gets a fixed true here; the message's flag does not apply to it.
    m_pMainPlayer->SetEnergy(v[9], true);
    return true;
}

namespace {

// Stores one variable under the type its JSON value has. A missing name or value is skipped, and
// so is an entry that is no object, since jansson then finds neither member.
void SetOneVar(CPlayer* pPlayer, json_t* pVar)
{
    const char* pszName = json_string_value(json_object_get(pVar, "varsname"));
    json_t* pValue = json_object_get(pVar, "varsvalue");
    if (!pszName || !pValue) {
        return;
    }
    if (json_is_integer(pValue)) {
        pPlayer->SaveVarInt(pszName, static_cast<int>(json_integer_value(pValue)));
    } else if (json_is_string(pValue)) {
        pPlayer->SaveVarString(pszName, json_string_value(pValue));
    } else {
        // Any other JSON type ends here: a null, a boolean, an object, and also a real such as
        // 1.5.
        pPlayer->SaveVarEmpty(pszName);
    }
}

}  // namespace

bool GameManager::HandleSetVar(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SETVAR\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The text runs from 10 to the end of the message. The comparison comes first because the
    // sizes are unsigned: 8 - 10 would wrap to a huge length.
    const size_t nTextLen = reader.Size() > 10 ? reader.Size() - 10 : 0;
    const std::string strText = reader.Text(10, nTextLen);
    if (!reader.Ok() || nTextLen == 0) {
        BadMessage("MSG_CG_SETVAR", nLen);
        return true;
    }
    if (!m_pMainPlayer) {
        return true;
    }
    json_t* pRoot = json_loadb(strText.data(), strText.size(), 0, nullptr);
    // An array sets many variables and a lone object sets one. Anything else, unparsable text
    // included, is ignored, and json_decref accepts the null root.
    if (json_is_array(pRoot)) {
        for (size_t i = 0; i < json_array_size(pRoot); ++i) {
            SetOneVar(m_pMainPlayer, json_array_get(pRoot, i));
        }
    } else if (json_is_object(pRoot)) {
        SetOneVar(m_pMainPlayer, pRoot);
    }
    json_decref(pRoot);
    return true;
}

// ---- Goods ----

bool GameManager::HandleAddGoods(Cmd::t_NullCmd* pCmd, int nLen)
{
    // Decodes one item from JSON, shows its gain and gives it to the player. The object belongs to
    // this handler until AddGoods keeps it; on the other paths it goes back to the garbage.
    vx::console::OutputEx(10, "MSG_CG_ADDGOODS\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const bool bGain = reader.U8(6) != 0;
    const size_t nTextLen = reader.Size() > 11 ? reader.Size() - 11 : 0;
    const std::string strJson = reader.Text(11, nTextLen);
    if (!reader.Ok() || nTextLen == 0) {
        BadMessage("MSG_CG_ADDGOODS", nLen);
        return true;
    }
    if (!m_pMainPlayer) {
        return false;
    }
    CGoods* pGoods = TakeGoodsObject();
    if (!pGoods->json_decode(strJson.c_str())) {
        AddToGarbage(pGoods);
        return true;
    }
    if (GetGoodsTable()) {
        // The effects run before AddGoods, while the object is still held here whatever its later
        // fate. An item without the gain flag causes no flight, but its icon can still go to the
        // main scene page.
        if (m_pCurScene && bGain) {
            GoodsDropKnapsack(pGoods->GetOrigName(), pGoods->getEGP(EGP_CURRENTACCOUNT));
        }
        // The icon is left out during a ladder fight in the arena state; both conditions must hold
        // for that.
        if (!(m_eGameState == E_JINGJICHANG && m_eFightSceneState == FIGHTSCENESTATE_LADDER)) {
            unsigned nImageSet = 0;
            unsigned nIcon = 0;
            pGoods->GetGoodsIconRenderId(nImageSet, nIcon);
            if (CMainScenePage* pHud = m_pInterface ? m_pInterface->GetMainScenePage() : nullptr) {
                pHud->GetGoods(static_cast<int>(nIcon), static_cast<int>(nImageSet));
            }
        }
    }
    // A negative result alone does not prove that the object was refused. The lookup by uuid tells
    // whether the player holds this very object; if so, parking it would leave the player with a
    // recycled one.
    if (m_pMainPlayer->AddGoods(pGoods, bGain) < 0 && m_pMainPlayer->GetGoodsByID(pGoods->GetUUID()) != pGoods) {
        // An item already owned: the copy is not kept.
        AddToGarbage(pGoods);
        RefreshBackPack(m_pMainPlayer, m_pInterface);
        return true;
    }
    // From here the player holds the object. Types 2 and 3 are also offered to the quick-change
    // page, by uuid and not by pointer.
    const int nType = pGoods->getEGP(EGP_GOODSTYPE);
    if (nType == 2 || nType == 3) {
        if (CQuickChangeEquip* pQuick = m_pInterface ? m_pInterface->GetQuickChangeEquip() : nullptr) {
            pQuick->AddGoods(pGoods->GetUUID(), true);
        }
    }
    RefreshBackPack(m_pMainPlayer, m_pInterface);
    return true;
}

// The uuid is the text from 6 to the end of the message. One the player does not own is ignored
// and still counts as handled.
bool GameManager::HandleDelGoods(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CGDELGOODS\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const std::string strUUID = reader.Text(6, reader.Size() > 6 ? reader.Size() - 6 : 0);
    if (!reader.Ok()) {
        BadMessage("MSG_CGDELGOODS", nLen);
        return true;
    }
    if (!m_pMainPlayer) {
        return false;
    }
    if (CGoods* pGoods = m_pMainPlayer->GetGoodsByID(strUUID.c_str())) {
        m_pMainPlayer->DelGoodsInBags(pGoods);
        // Refreshed after the removal, so the page does not keep a record of the deleted item.
        RefreshBackPack(m_pMainPlayer, m_pInterface);
    }
    return true;
}

namespace {

// 1/13 and 1/14: count at 6, records of 68 bytes (u32 place, 64-byte uuid) from 10.
bool ReadPlaceRecords(vx::net::MsgReader& reader, uint32_t nLimit, std::vector<std::pair<uint32_t, std::string>>& out)
{
    const uint32_t nCount = reader.U32(6);
    // Checking the full length first bounds the loop. The cast to size_t matters on 64-bit builds:
    // in 32 bits, 63161284 records of 68 bytes would wrap to 16 bytes and pass.
    if (!reader.Ok() || !reader.Has(10, static_cast<size_t>(nCount) * 68)) {
        return false;
    }
    out.clear();
    for (uint32_t i = 0; i < nCount; ++i) {
        const size_t off = 10 + static_cast<size_t>(i) * 68;
        const uint32_t dwPlace = reader.U32(off);
        // One place out of range refuses the whole message. Since SetGoodsPlaces moves goods only
        // after all records are read, no message is applied by half.
        if (dwPlace >= nLimit) {
            return false;
        }
        out.emplace_back(dwPlace, reader.Text(off + 4, 64));
    }
    return reader.Ok();
}

}  // namespace

// Shared by the bag and equipment messages, which have the same layout; bEquip selects the slot
// limit, the name in the console and the setter.
bool GameManager::SetGoodsPlaces(Cmd::t_NullCmd* pCmd, int nLen, bool bEquip)
{
    const char* pszName = bEquip ? "MSG_CGSETGOODSINEQUIP" : "MSG_CGSETGOODSINBAGS";
    vx::console::OutputEx(10, "%s\n", pszName);
    vx::net::MsgReader reader(pCmd, nLen);
    std::vector<std::pair<uint32_t, std::string>> records;
    if (!ReadPlaceRecords(reader, bEquip ? CPlayer::kEquipSlots : CPlayer::kBagSlots, records)) {
        BadMessage(pszName, nLen);
        return true;
    }
    if (!m_pMainPlayer) {
        return false;
    }
    for (const auto& r : records) {
        // When the player has no item with this uuid, the null is passed on to the setter and not
        // skipped, so the place is still addressed.
        CGoods* pGoods = m_pMainPlayer->GetGoodsByID(r.second.c_str());
        if (bEquip) {
            m_pMainPlayer->SetGoodsInEquip(static_cast<int>(r.first), pGoods);
        } else {
            m_pMainPlayer->SetGoodsInBags(static_cast<int>(r.first), pGoods, true);
        }
    }
    // One refresh after the loop covers all records.
    RefreshBackPack(m_pMainPlayer, m_pInterface);
    return true;
}

bool GameManager::HandleSetGoodsInBags(Cmd::t_NullCmd* pCmd, int nLen)
{
    return SetGoodsPlaces(pCmd, nLen, false);
}

bool GameManager::HandleSetGoodsInEquip(Cmd::t_NullCmd* pCmd, int nLen)
{
    return SetGoodsPlaces(pCmd, nLen, true);
}

// Rewrites an owned item in place from new JSON, so pointers to it stay valid. It returns false
// when the player or item is missing or the text does not match the item.
bool GameManager::HandleReFreshGoodsProperty(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_REFRESHGOODSPROPERTY\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwGeneral = reader.U32(10);
    const bool bGain = reader.U8(18) != 0;
    // Read as signed because the test below is for values above zero: a byte of 200 becomes -56
    // and does not suppress the flight.
    const int8_t nQuiet = static_cast<int8_t>(reader.U8(19));
    const std::string strUUID = reader.Text(20, 64);
    const size_t nTextLen = reader.Size() > 84 ? reader.Size() - 84 : 0;
    const std::string strJson = reader.Text(84, nTextLen);
    if (!reader.Ok() || nTextLen == 0) {
        BadMessage("MSG_CG_REFRESHGOODSPROPERTY", nLen);
        return true;
    }
    if (!m_pMainPlayer || dwGeneral != 0) {
        // Generals are not built yet: no general item is found.
        return false;
    }
    CGoods* pGoods = m_pMainPlayer->GetGoodsByID(strUUID.c_str());
    if (!pGoods) {
        return false;
    }
    // Taken before the decode, which overwrites the amount in the same object.
    const int nBefore = pGoods->getEGP(EGP_CURRENTACCOUNT);
    json_t* pRoot = json_loads(strJson.c_str(), 0, nullptr);
    // The text is first decoded into a scratch object and its uuid compared, so bad JSON or
    // another item's data never touches the owned item.
    CGoods decoded;
    const bool bDecoded = pRoot && decoded.json_decode(pRoot) && std::strcmp(decoded.GetUUID(), pGoods->GetUUID()) == 0;
    if (bDecoded) {
        pGoods->json_decode(pRoot);
    }
    json_decref(pRoot);
    if (!bDecoded) {
        return false;
    }
    // -1 means the item is not worn. A worn item changes the player's totals, so these are
    // computed again after the decode.
    if (m_pMainPlayer->GetGoodsPosInEquip(strUUID.c_str()) != -1) {
        m_pMainPlayer->UpdatePlayerFinalProperty();
    }
    const int nAfter = pGoods->getEGP(EGP_CURRENTACCOUNT);
    // Only growth flies, and only the difference: from 3 to 5 shows 2. A drop in the amount, a
    // missing gain flag, a positive quiet value or another game state shows nothing.
    if (nQuiet <= 0 && nAfter > nBefore && bGain && (m_eGameState == E_MAINLOOP || m_eGameState == E_JINGJICHANG)) {
        GoodsDropKnapsack(pGoods->GetOrigName(), nAfter - nBefore);
    }
    RefreshBackPack(m_pMainPlayer, m_pInterface);
    return true;
}

// Lets code without a GameManager at hand start the same flight; it forwards to the single
// instance, which must already exist.
bool GoodsDropKnapsackEx(const char* pszName, int nCount)
{
    return GameManager::GetInstance()->GoodsDropKnapsack(pszName, nCount);
}
