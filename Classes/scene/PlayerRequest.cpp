// Role requests: the player script's "s_" functions, called with their
// arguments pushed as values (never as Lua text built from data), and the few
// requests that send their command directly.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "game/GameManager.h"
#include "interface/arena/HighLadderChallengeRewardPage.h"
#include "interface/arena/YanWuChangPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MercenaryPage2.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/results/SorcePage.h"
#include "LuaInterface/LuaBindingSupport.h"
#include "LuaInterface/LuaProtect.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/Command.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// One argument of a script request: a number or a text.
struct LuaArg {
    // The constructors are left implicit so that one braced list can mix numbers and texts. A null
    // text turns into an empty one.
    LuaArg(int n) : bText(false), nValue(n) {}
    LuaArg(const char* psz) : bText(true), pszText(psz ? psz : "") {}
    // Only the pointer is kept. The text from Num lives until the whole call expression ends, so a
    // LuaArg must not be stored for later.
    LuaArg(const std::string& str) : bText(true), pszText(str.c_str()) {}
    bool bText;
    int nValue = 0;
    const char* pszText = "";
};

// Calls the script's global with the values; the number it returns, 0 when
// the script is suspended, lacks the function or the call fails.
int CallScript(CToLuaScript* pScript, const char* pszFunc, std::initializer_list<LuaArg> args)
{
    if (!pScript || pScript->IsYed()) {
        return 0;
    }
    int n = 0;
    // lua_pcall covers only the called function, so the lookup, the pushes and the reading of the
    // result run inside this callback as well.
    LuaProtect(pScript->GetLuaState(), pszFunc, [&](lua_State* L) {
        lua_getglobal(L, pszFunc);
        if (!lua_isfunction(L, -1)) {
            // Every way out pops what it left on the stack, so repeated requests cannot make it
            // grow.
            lua_pop(L, 1);
            return;
        }
        // Pushed in list order above the function, which is the layout lua_pcall expects for
        // args.size() arguments.
        for (const LuaArg& a : args) {
            if (a.bText) {
                lua_pushstring(L, a.pszText);
            } else {
                lua_pushnumber(L, a.nValue);
            }
        }
        if (lua_pcall(L, static_cast<int>(args.size()), 1, 0) != 0) {
            char buf[32];
            // The message is logged before it is popped, because the text is read from the stack.
            // The result stays 0.
            vx::console::OutputEx(12, "[FunctionName:%s][LuaScriptModule]:%s %s\n", pszFunc,
                                  pScript->GetFileName().c_str(), LuaErrorText(L, -1, buf, sizeof(buf)));
            lua_pop(L, 1);
            return;
        }
        // lua_isnumber also accepts a text that reads as a number, so a returned "12" counts as
        // 12. Anything else gives 0.
        n = lua_isnumber(L, -1) ? LuaNumberTo<int>(lua_tonumber(L, -1)) : 0;
        lua_pop(L, 1);
    });
    return n;
}

// The requests that answer 0 without a player script.
int CallOr0(CToLuaScript* pScript, const char* pszFunc, std::initializer_list<LuaArg> args)
{
    // The 1 says only that a script exists. A suspended script, an absent function or a failed
    // call still answers 1, and the script's own number is dropped.
    if (!pScript) {
        return 0;
    }
    CallScript(pScript, pszFunc, args);
    return 1;
}

std::string Num(int n)
{
    // Sixteen bytes hold the longest int, "-2147483648", with its terminator.
    char sz[16];
    std::snprintf(sz, sizeof(sz), "%d", n);
    return sz;
}

// Copies the bytes because an offset such as 6 is not aligned for a 32-bit write. The order is the
// machine's own, and the caller must leave four bytes from the offset on.
void Put32(std::vector<uint8_t>& b, size_t nOffset, uint32_t v)
{
    std::memcpy(&b[nOffset], &v, 4);
}

// A command of the length with byCmd 1 and the param (sub-id at 6 for 247).
std::vector<uint8_t> Command(uint8_t byParam, size_t nLen, uint32_t dwSubID = 0)
{
    // The zero fill matters: fields that a request does not set go out as 0, and texts copied in
    // without a terminator still end. A 247 command needs at least 10 bytes, because the sub-id
    // takes 6 to 9.
    std::vector<uint8_t> b(nLen, 0);
    b[0] = 1;
    b[1] = byParam;
    if (byParam == 247) {
        Put32(b, 6, dwSubID);
    }
    return b;
}

// Hands back the result of the sending call unchanged, for the requests that return it.
int Send(std::vector<uint8_t>& b)
{
    return gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(b.data()),
                                                       static_cast<int>(b.size()));
}

// Can be null, so callers test it before asking for a page.
CInterface* Pages()
{
    return gm::GetInterface();
}

}  // namespace

#define PLAYER_SCRIPT GetLuaScript()

// ---- Script requests ----

void CPlayer::RiseMoney(int n)
{
    // The amount travels as text: 500 arrives in the script as "500". The same holds wherever Num
    // is used.
    CallScript(PLAYER_SCRIPT, "s_addmoney", {Num(n)});
}

void CPlayer::RiseGold(int n)
{
    CallScript(PLAYER_SCRIPT, "s_addgold", {Num(n)});
}

void CPlayer::GetVitDaily()
{
    CallScript(PLAYER_SCRIPT, "s_takevit", {""});
}

void CPlayer::RequsetBuyLvGiftBag(int nLevel)
{
    CallScript(PLAYER_SCRIPT, "s_BuyLvGiftBag", {Num(nLevel)});
}

void CPlayer::GetOnlineBox(int n)
{
    // Passed as a number, not as text like the requests just above.
    CallScript(PLAYER_SCRIPT, "s_getonlinereward", {n});
}

void CPlayer::SetMaxLianJiTime(int nCount)
{
    // The value is saved first, so the script already finds it stored when it is called.
    SaveVarInt("MAX_LIANJI_TIME", nCount);
    CallScript(PLAYER_SCRIPT, "s_updatemaxhit", {Num(nCount)});
}

int CPlayer::ExerciseOver(int nWin, int nResult)
{
    // Both results are stored before the call, so the script can read them back from the player
    // while it handles the event.
    m_nExerciseWin = nWin;
    m_nExerciseResult = nResult;
    CallScript(PLAYER_SCRIPT, "OnExerciseOver", {nWin, nResult, 0});
    return 1;
}

// Answers 1 whatever happens in the script, even with no script at all. Many requests below do the
// same, so their return value is no sign of success.
int CPlayer::CompundGoods(const char* pszUUID)
{
    CallScript(PLAYER_SCRIPT, "s_compundgoods", {pszUUID});
    return 1;
}

int CPlayer::StarGoods(const char* pszUUID)
{
    CallScript(PLAYER_SCRIPT, "s_equipupstar", {pszUUID});
    return 1;
}

int CPlayer::StarGoods_10(const char* pszUUID, int n)
{
    CallScript(PLAYER_SCRIPT, "s_upstar10", {pszUUID, n});
    return 1;
}

int CPlayer::UplevelGoods(const char* pszUUID)
{
    // A null uuid is refused here with 0, whereas StarGoods would pass it on as an empty text.
    return pszUUID ? CallOr0(PLAYER_SCRIPT, "s_equipuplevellimit", {pszUUID}) : 0;
}

int CPlayer::CleanGoodsPropertyLock(CGoods* pGoods)
{
    // Takes the item itself and sends only its uuid; a null item gives 0 without a call.
    return pGoods ? CallOr0(PLAYER_SCRIPT, "s_cleanwashlock", {pGoods->GetUUID()}) : 0;
}

void CPlayer::Request2PickupGoods(const char* pszUUID)
{
    CallScript(PLAYER_SCRIPT, "s_delpickupgoods", {pszUUID});
}

void CPlayer::Request2InlargePickUPItems()
{
    CallScript(PLAYER_SCRIPT, "s_inlargepickupgoods", {});
}

int CPlayer::BuyGoods(const char* pszKey, int n)
{
    CallScript(PLAYER_SCRIPT, "s_buygoods", {pszKey, n});
    return 1;
}

int CPlayer::BuyGoodsMore(const char* pszKey, int n)
{
    CallScript(PLAYER_SCRIPT, "s_simplebuymore", {pszKey, n});
    return 1;
}

int CPlayer::CompundSpecialGoods(const char* pszKey, int n)
{
    CallScript(PLAYER_SCRIPT, "s_compundxs", {pszKey, n});
    return 1;
}

int CPlayer::StorageVariable(const char* pszName, int a, int b)
{
    CallScript(PLAYER_SCRIPT, "s_savevarint", {pszName, a, b});
    return 1;
}

int CPlayer::UpgradeGoods(const char* pszUUID, int a, int b, int c)
{
    CallScript(PLAYER_SCRIPT, "s_upgradegoods", {pszUUID, a, b, c});
    return 1;
}

int CPlayer::UpgradeGeneralGoods(int a, int b, int c, int d, int e)
{
    CallScript(PLAYER_SCRIPT, "s_upgradeGeneralGoods", {a, b, c, d, e});
    return 1;
}

int CPlayer::InlayGem(const char* pszUUID, const char* pszGem, int n)
{
    CallScript(PLAYER_SCRIPT, "s_inlaygem", {pszUUID, pszGem, n});
    return 1;
}

int CPlayer::GeneralInlayGem(int a, int b, const char* pszGem, int n)
{
    CallScript(PLAYER_SCRIPT, "s_inlaygeneralgem", {a, b, pszGem, n});
    return 1;
}

int CPlayer::RemoveGem(const char* pszUUID, int a, int b)
{
    CallScript(PLAYER_SCRIPT, "s_remove", {pszUUID, a, b});
    return 1;
}

int CPlayer::GeneralRemoveGem(int a, int b, int c, int d)
{
    CallScript(PLAYER_SCRIPT, "s_generalremove", {a, b, c, d});
    return 1;
}

int CPlayer::CompundGem(const char* psz1, const char* psz2, int a, int b, int c)
{
    CallScript(PLAYER_SCRIPT, "s_compundgem", {psz1, psz2, a, b, c});
    return 1;
}

int CPlayer::InheritPage(const char* pszFrom, const char* pszTo)
{
    // Tested here because LuaArg would turn a null into an empty text and the script would still
    // be called.
    if (!pszFrom || !pszTo) {
        return 0;
    }
    CallScript(PLAYER_SCRIPT, "s_inherit", {pszFrom, pszTo});
    return 1;
}

int CPlayer::GeneralUplevelGoods(int a, int b)
{
    // Zero in either number stops the request before the script sees it.
    return a != 0 && b != 0 ? CallOr0(PLAYER_SCRIPT, "s_generalequiplevelup", {a, b}) : 0;
}

// The next four took their numbers as quoted texts: they stay strings.
int CPlayer::StudyNewSkill(int a, int b)
{
    return CallOr0(PLAYER_SCRIPT, "s_addskill", {Num(a), Num(b)});
}

int CPlayer::UpgradeOldSkill(int nSkillID)
{
    return CallOr0(PLAYER_SCRIPT, "s_updateskill", {Num(nSkillID)});
}

int CPlayer::PayHuntbeast(int n)
{
    return CallOr0(PLAYER_SCRIPT, "s_payhuntbeast", {Num(n)});
}

int CPlayer::OverHuntbeast(int n)
{
    return CallOr0(PLAYER_SCRIPT, "s_openkilloverlottery", {Num(n)});
}

// Passes no argument at all, unlike requests that fill unused places with zeros.
int CPlayer::AngerEliminateCooling()
{
    return CallOr0(PLAYER_SCRIPT, "s_colddownskill", {});
}

int CPlayer::Relive(int a, int b, int c)
{
    CallScript(PLAYER_SCRIPT, "s_reliveEx", {a, b, c});
    return 1;
}

// Asks the script to revive a hired fighter, unless that fighter is found in the scene with HP
// left; then the player gets a notice instead. The answer is 1 on each path.
int CPlayer::ReLiveMercenary(int nID)
{
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    if (!pScene) {
        return 1;
    }
    CPlayer* pMercenary = pScene->FindMonsterById(static_cast<uint32_t>(nID));
    // A fighter that is not in the scene counts as one to revive, so the request goes on.
    if (pMercenary && pMercenary->GetHP() != 0) {
        pManager->TNotify3(vx::language::GetStringByID(30664), "#00ccff");
        return 1;
    }
    CallScript(PLAYER_SCRIPT, "s_relivehire", {nID, 0, 0});
    return 1;
}

int CPlayer::BossChouJiang()
{
    CallScript(PLAYER_SCRIPT, "s_bosschoujiang", {0, 0, 0});
    return 1;
}

int CPlayer::BuyGoodsCostScore(int a, int b)
{
    CallScript(PLAYER_SCRIPT, "s_buygoodscostscore", {a, b, 0});
    return 1;
}

int CPlayer::BuyGoodsCostGold(int a, int b)
{
    CallScript(PLAYER_SCRIPT, "s_buygoodscostsgold", {a, b, 0});
    return 1;
}

int CPlayer::BuyVipGoods(int a, int b)
{
    CallScript(PLAYER_SCRIPT, "s_buyvipgood", {a, b, 0});
    return 1;
}

int CPlayer::BuyMaterialGoods(int a, int b)
{
    CallScript(PLAYER_SCRIPT, "s_buymaterialgoods", {a, b, 0});
    return 1;
}

int CPlayer::BuyUnionGoods(int a)
{
    CallScript(PLAYER_SCRIPT, "s_buyuniongood", {a, 0, 0});
    return 1;
}

int CPlayer::BuyBlackGoods(int a)
{
    CallScript(PLAYER_SCRIPT, "s_buyblackgood", {a, 0, 0});
    return 1;
}

int CPlayer::ConvertGoods(int a, int b)
{
    CallScript(PLAYER_SCRIPT, "s_convertgoods", {a, b, 0});
    return 1;
}

int CPlayer::DaoShiShiLian(int a)
{
    CallScript(PLAYER_SCRIPT, "s_daoshishilian", {a, 0, 0});
    return 1;
}

int CPlayer::SaveRandOcc(int a)
{
    CallScript(PLAYER_SCRIPT, "s_daoshishilian_saveocc", {a, 0, 0});
    return 1;
}

int CPlayer::BuyVIT(int a, int b)
{
    return CallOr0(PLAYER_SCRIPT, "s_VITbuy", {a, b, 0});
}

int CPlayer::RewardSocre(int a, int b)
{
    return CallOr0(PLAYER_SCRIPT, "s_PassReward", {a, b, 0});
}

int CPlayer::BuyRecover()
{
    // Leaves before the objectives are counted when the player has no script.
    if (!CallOr0(PLAYER_SCRIPT, "s_recover", {""})) {
        return 0;
    }
    // A bought recovery counts against the scene's recovery-count objectives.
    CScene* pScene = gm::GetCurrentScene();
    if (this == GetMainPlayer() && pScene && pScene->isfightmap == 1) {
        // The scene's secondary objectives are numbered 1 and 2, and only those of type 3 are told
        // about the recovery. If both have that type, both are.
        for (int n = 1; n <= 2; ++n) {
            if (pScene->SceneSecondGetType(n) == 3) {
                pScene->SceneSecondCheck(3, n, 0);
            }
        }
    }
    return 1;
}

int CPlayer::UnlockBag(int a)
{
    return CallOr0(PLAYER_SCRIPT, "s_unlockbag", {a, 0, 0});
}

int CPlayer::GetSignReward(int a)
{
    return CallOr0(PLAYER_SCRIPT, "s_rewardsign", {a, 0, 0});
}

int CPlayer::SaoDang(int a, int b, int c)
{
    return CallOr0(PLAYER_SCRIPT, "s_shaodang", {a, b, c});
}

int CPlayer::GetAchievementReward(int a)
{
    return CallOr0(PLAYER_SCRIPT, "s_rewardAchievement", {a, 0, 0});
}

int CPlayer::BeginTimeToFight()
{
    return CallOr0(PLAYER_SCRIPT, "s_StartSceneTime", {});
}

int CPlayer::BuyLadderChallengeTime()
{
    CallScript(PLAYER_SCRIPT, "s_payladdercount", {});
    return 1;
}

int CPlayer::BuyArena()
{
    CallScript(PLAYER_SCRIPT, "s_buyarenafight", {0, 0, 0});
    return 1;
}

int CPlayer::CleanArenaCD()
{
    CallScript(PLAYER_SCRIPT, "s_cleanCD", {""});
    return 1;
}

int CPlayer::StartTower(int nFloor)
{
    // Floors 1, 6, 11, ...: every fifth floor after the first starts a run.
    if (nFloor != 1 && (nFloor == 0 || (nFloor - 1) % 5 != 0)) {
        return 0;
    }
    // Floor 11 gets here because (11 - 1) % 5 is 0, while floor 7 leaves 1 and has been refused.
    return CallOr0(PLAYER_SCRIPT, "s_starttower", {nFloor, 0, 0});
}

int CPlayer::CoolTimeTower()
{
    return CallOr0(PLAYER_SCRIPT, "s_cooldowntower", {0, 0, 0});
}

int CPlayer::ContinueTower()
{
    return CallOr0(PLAYER_SCRIPT, "s_continuetower", {0, 0, 0});
}

int CPlayer::RequestMuTongReward(int a, int b)
{
    CallScript(PLAYER_SCRIPT, "s_mutongzhengreward", {a, b, 0});
    return 1;
}

// The caller names the script function, and the number that function returns comes back, not a
// fixed 1. A text result or a failed call gives 0.
int CPlayer::SelGoods(const char* pszFunc, const char* pszText, int n)
{
    return CallScript(PLAYER_SCRIPT, pszFunc, {pszText, n});
}

int CPlayer::OnBattleWin(int nSceneID)
{
    // The flag is set before the script runs. The call goes to the global page script, so it does
    // not depend on this player having one.
    m_bBattleWin = true;
    return CallScript(gm::GetGlobalScript(gm::GLOBAL_SCRIPT_PAGE), "onbattlewin", {nSceneID});
}

#undef PLAYER_SCRIPT

// ---- Direct commands ----

int CPlayer::UseGoods(const char* pszUUID, int nCount)
{
    CGoods* pGoods = GetGoodsByID(pszUUID);
    if (!pGoods || nCount <= 0) {
        return 0;
    }
    // The field takes bytes 6 to 69. At most 63 characters fit, so the last byte stays zero from
    // the fill and ends the text.
    if (std::strlen(pszUUID) >= 64) {
        vx::console::OutputEx(12, "UseGoods: uuid longer than its field\n");
        return 0;
    }
    // Property 202 is the level the item needs; a lower player gets a notice and no command.
    if (static_cast<int>(pGoods->getEGP(202)) > GetLevel()) {
        gm::TNotify(100183, "#00ccff", nullptr, nullptr);
        return 0;
    }
    const int nKind = pGoods->getEGP(102);
    // Items of these two kinds first run a player script function named after the kind, such as
    // "item_101", if it exists. The command below is sent either way.
    if (nKind == 101 || nKind == 1734) {
        char szFunc[32];
        std::snprintf(szFunc, sizeof(szFunc), "item_%d", nKind);
        if (IsPlayerScriptFunction(this, szFunc)) {
            CallScript(GetLuaScript(), szFunc, {pszUUID, 1});
        }
    }
    // Six bytes of head, 64 for the uuid and 4 for the count make 74.
    std::vector<uint8_t> b = Command(16, 74);
    std::memcpy(&b[6], pszUUID, std::strlen(pszUUID));
    Put32(b, 70, static_cast<uint32_t>(nCount));
    Send(b);
    return 1;
}

int CPlayer::ReQuestGetBuffer(int nMonsterID, int nBufferID)
{
    // Three four-byte ids follow the six-byte head, which gives 18.
    std::vector<uint8_t> b = Command(246, 18);
    Put32(b, 6, static_cast<uint32_t>(nMonsterID));
    Put32(b, 10, GetID());
    Put32(b, 14, static_cast<uint32_t>(nBufferID));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,monsterid:%d ,playerid:%d ,bufferid:%d]\n", 1, 246,
                          nMonsterID, static_cast<int>(GetID()), nBufferID);
    return Send(b);
}

// The fight scene's state picks which report goes out, and a state without a case sends nothing.
// The answer is 0 in every case, so the sending result does not reach the caller.
int CPlayer::OnFight(int a, int b, int c, int d, const char* pszName)
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pPages = Pages();
    switch (pManager->GetFightSceneState()) {
    case FIGHTSCENESTATE_STAR: {
        CMercenaryPage2* pMercenary = pPages ? pPages->GetMercenaryPage2() : nullptr;
        // Without a pending challenge on the page there is nothing to report.
        if (!pMercenary || !pMercenary->challengePending) {
            break;
        }
        CPlayer* pMain = GetMainPlayer();
        const uint32_t dwMain = pMain ? pMain->GetID() : 0;
        // A nonzero a means the main player won against b. With the main player 12, a = 0 and b =
        // 77, the winner is 77 and the loser 12.
        const uint32_t dwWinner = a != 0 ? dwMain : static_cast<uint32_t>(b);
        const uint32_t dwLoser = a != 0 ? static_cast<uint32_t>(b) : dwMain;
        std::vector<uint8_t> cmd = Command(115, 14);
        Put32(cmd, 6, dwWinner);
        Put32(cmd, 10, dwLoser);
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,loser:%d ,winner:%d]\n", 1, 115,
                              static_cast<int>(dwLoser), static_cast<int>(dwWinner));
        Send(cmd);
        break;
    }
    case FIGHTSCENESTATE_OUTLINE: {
        // The mark is set and the script started before the command goes out.
        m_nOfflineFight = 1;
        StartScript("public_lua/publicfunction.lua", false);
        std::vector<uint8_t> cmd = Command(57, 18);
        // The fields follow the message and not the parameters: b, then c, then the result a.
        Put32(cmd, 6, static_cast<uint32_t>(b));
        Put32(cmd, 10, static_cast<uint32_t>(c));
        Put32(cmd, 14, static_cast<uint32_t>(a));
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,res:%d ,roleid:%d ,nrank:%d]\n", 1, 57, a, b,
                              c);
        Send(cmd);
        break;
    }
    case FIGHTSCENESTATE_LADDER: {
        // The page gets the result and the name whether or not the sending works; when there is no
        // page the command still goes out.
        if (CHighLadderChallengeRewardPage* pReward = pPages ? pPages->GetHighLadderChallengeRewardPage() : nullptr) {
            pReward->SetFightResult(d, pszName);
        }
        // Only the sub-id, three numbers and the name at 107 to 138 are filled; the rest of the
        // 143 bytes stays zero.
        std::vector<uint8_t> cmd = Command(247, 143, 293);
        Put32(cmd, 10, static_cast<uint32_t>(b));
        Put32(cmd, 14, static_cast<uint32_t>(c));
        Put32(cmd, 18, static_cast<uint32_t>(a));
        // The name field holds 31 bytes and the terminator.
        gm::CutUtf8(pszName ? pszName : "", reinterpret_cast<char*>(&cmd[107]), 32);
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,res:%d ,roleid:%d ,nrank:%d]\n", 1, 247, a, b,
                              c);
        Send(cmd);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Prepares the player for the next tower floor and then asks the server for it. Without a player
// script nothing is reset or sent.
int CPlayer::NextFloor(bool bShowReward)
{
    if (!GetLuaScript()) {
        return 0;
    }
    // Has to come before SetCurViewPos below, which reads this position to place the view.
    SetPosXY(4.0f, -1.0f);
    DeleteAllBuffer();
    SetHP(GetMaxHP());
    SetMP(GetMaxMP());
    ResetSkillCoolDownTime();
    OpneWujinshilianwaiting();
    GameManager::GetInstance()->SetCurViewPos(GetPosX(), GetPosY());
    BeginCannotMove(0);
    CInterface* pPages = Pages();
    // The page is looked up only when a reward is to be shown. With T_SHOWFLOOR at 7 it is given
    // 8.
    if (CEssentialInformation* pInfo = bShowReward && pPages ? pPages->GetEssentialInformation() : nullptr) {
        pInfo->SetReward(GetVarInt("T_SHOWFLOOR") + 1);
    }
    // Ten bytes are just the head and the sub-id, so this request carries no data.
    std::vector<uint8_t> b = Command(247, 10, 284);
    return Send(b);
}

int CPlayer::YanWuClearing(int nScore)
{
    if (!gm::GetCurrentScene()) {
        return 0;
    }
    CInterface* pPages = Pages();
    CYanWuChangPage* pDrill = pPages ? pPages->GetYanWuChangPage() : nullptr;
    std::vector<uint8_t> b = Command(247, 22, 403);
    // Without the page its value goes out as 0, and the report is sent all the same.
    Put32(b, 10, static_cast<uint32_t>(pDrill ? pDrill->m_nCurValue : 0));
    // The score is capped at 100, so 130 is sent as 100.
    Put32(b, 14, static_cast<uint32_t>(nScore > 100 ? 100 : nScore));
    // The result is kept in a variable because the page still has to be reset before returning.
    const int nSent = Send(b);
    if (CEssentialInformation* pInfo = pPages ? pPages->GetEssentialInformation() : nullptr) {
        pInfo->m_nScore = -1;
        pInfo->m_nSceneOver = 0;
    }
    return nSent;
}

// Reports the end of a scene of type 9: two script values, then one record per reward on the score
// page. Any other scene gives 0 and sends nothing.
int CPlayer::zzd_sceneover()
{
    CScene* pScene = gm::GetCurrentScene();
    if (!pScene || pScene->GetSceneType() != 9) {
        return 0;
    }
    CInterface* pPages = Pages();
    CSorcePage* pScore = pPages ? pPages->GetScorePage() : nullptr;
    const size_t n = pScore ? pScore->m_vReward.size() : 0;
    // Each reward takes 36 bytes after a fixed part of 30. Two rewards make 102 bytes with records
    // at 30 and 66; none leaves just the fixed part.
    std::vector<uint8_t> b = Command(247, 30 + 36 * n, 251);
    Put32(b, 10, static_cast<uint32_t>(pScene->GetScriptValue("EXP_ZZD")));
    char szKey[48];
    // The record is kept per scene: configuration 5 reads "ZZD_RECORD_5".
    std::snprintf(szKey, sizeof(szKey), "ZZD_RECORD_%d", pScene->GetSceneConfigID());
    Put32(b, 18, static_cast<uint32_t>(pScene->GetScriptValue(szKey)));
    // The count must match the records written below, since the length was worked out from the
    // same n.
    Put32(b, 22, static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const CSorcePage::tagReward& r = pScore->m_vReward[i];
        const size_t nOffset = 30 + 36 * i;
        Put32(b, nOffset, static_cast<uint32_t>(r.nAmount));
        // Four bytes of amount and 32 of name fill the record exactly; a larger limit would run
        // into the next one, or past the end for the last.
        gm::CutUtf8(r.strName.c_str(), reinterpret_cast<char*>(&b[nOffset + 4]), 32);
    }
    return Send(b);
}

int CPlayer::huntbeast_sceneover(int a, int b, int c)
{
    std::vector<uint8_t> cmd = Command(247, 22, 276);
    // The third argument goes first in the message, followed by the first and the second.
    Put32(cmd, 10, static_cast<uint32_t>(c));
    Put32(cmd, 14, static_cast<uint32_t>(a));
    Put32(cmd, 18, static_cast<uint32_t>(b));
    return Send(cmd);
}

int CPlayer::SendMsgRequireMyLadderRank()
{
    std::vector<uint8_t> b = Command(247, 158, 297);
    // Only the two fields at 58 and 132 are set to 1; everything else after the sub-id goes out as
    // zero.
    Put32(b, 58, 1);
    Put32(b, 132, 1);
    vx::console::OutputEx(14, "MSG_CG_QUSET_LADDER_HISTORY_RANK\n");
    return Send(b);
}

int CPlayer::SendMsgRequireMyLadderRecord()
{
    // The eight bytes after the sub-id stay zero.
    std::vector<uint8_t> b = Command(247, 18, 295);
    vx::console::OutputEx(14, "MSG_FIGHT_LADDER_RECORD\n");
    return Send(b);
}

int CPlayer::TestUpgradeZF()
{
    std::vector<uint8_t> b = Command(247, 14, 342);
    return Send(b);
}

int CPlayer::TestMountGeneral(int a, int b)
{
    // Both numbers end at byte 17, so the last four of the 22 bytes go out as zero.
    std::vector<uint8_t> cmd = Command(247, 22, 340);
    Put32(cmd, 10, static_cast<uint32_t>(a));
    Put32(cmd, 14, static_cast<uint32_t>(b));
    return Send(cmd);
}
