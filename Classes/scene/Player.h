#pragma once
// The player as an actor: the four key flags of the stick and the keyboard,
// the per-frame move and the state the scene and fight messages change; and
// as the account's role: the role JSON (identity, currencies, goods by uuid in
// 10 equipment positions and 256 bag slots, role variables keyed by the
// name's hash, quests, friends, titles, union, pets, generals), levels, VIP
// and the final fighting values taken from the role variables.

#include <jansson.h>

#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "interface/items/BackpackPage.h"
#include "net/RoleCommand.h"
#include "interface/hud/MiniMapPage.h"
#include "scene/CGeneral.h"
#include "scene/PlayerAutoCommand.h"
#include "scene/Shape.h"
#include "scene/TaskState.h"
#include "vxModel/vxModel.h"

namespace Cmd {
struct t_NullCmd;
}

class CGeneral;
class CGoods;
class CMonster;
class CSpirit;

// ---- Role data: records of the role JSON ----

// Final fighting values of a player, taken from the role variables.
struct tagPlayerFinalProperty {
    uint32_t attack = 0;
    uint32_t defense = 0;
    uint32_t hp = 0;
    uint32_t mp = 0;
    uint32_t hprecover = 0;
    uint32_t mprecover = 0;
    uint32_t baoji = 0;
    uint32_t kangbao = 0;
    uint32_t sanbi = 0;
    uint32_t hit = 0;
    float baojihurt = 0.0f;
    float baojidef = 0.0f;
    uint32_t GetMP() const { return mp; }
    uint32_t GetHPRecover() const { return hprecover; }
    uint32_t GetMPRecover() const { return mprecover; }
};

// The player part of the property record: identity, currencies, experience, VIP.
struct tagPlayerProperty {
    uint32_t occ = 0;
    uint32_t occlevel = 0;
    uint32_t money = 0;
    uint32_t gold = 0;
    uint32_t critters = 0;
    uint32_t essence = 0;
    uint32_t achievement = 0;
    uint32_t energy = 0;
    uint32_t explow = 0;
    uint32_t exphigh = 0;
    uint32_t vipexp = 0;
    uint32_t gm = 0;
    uint32_t datainit = 0;
    uint32_t viplevel = 0;
    uint32_t maxvit = 0;
    uint32_t vitadd = 0;
};

// One held task.
struct taskItem {
    int32_t id = 0;
    int32_t process = 0;
    int32_t state = 0;
    int32_t star = 0;
    int32_t target = 1;
};


struct s_friend {
    int32_t roleid = 0;
    char name[32] = {};
    int32_t level = 0;
    bool online = false;
    int32_t lastofflinetime = 0;
    int32_t sceneid = 0;
    int32_t occ = 0;
    int32_t occlevel = 0;
    int32_t power = 0;
};

struct stAchStep {
    int32_t index = 0;
    int32_t curstep = 0;
    bool breach = false;
};

struct stAchieveInfo {
    int32_t achid = 0;
    uint8_t state = 0;
    std::map<int32_t, stAchStep> steps;
    int32_t nreward = 0;
    int32_t time = 0;
};

#pragma pack(push, 1)
// A held title; also the 136-byte record of the title syncs.
struct stUseTitle {
    uint32_t dwValue = 0;
    char szTitle[128] = {};
    uint32_t dwState = 0;
};
// The mail header the server sends: id first, read flag at 108.
struct stMailTitle {
    int32_t nMailID = 0;
    uint8_t byHead[104] = {};
    uint8_t byRead = 0;
    uint8_t byTail[11] = {};
};
#pragma pack(pop)
static_assert(sizeof(stUseTitle) == 136, "title record is 136 bytes");
static_assert(sizeof(stMailTitle) == 120, "mail header is 120 bytes");

// A title shown on screen.
struct MTITLE {
    int32_t iconid = 0;
    int32_t imagesetid = 0;
    int32_t titletype = 0;
    int32_t titletypepos = 0;
};

struct tagPlayerWing {
    int32_t curStep = 0;
    int32_t curLevel = 0;
    int32_t curExp = 0;
    int32_t curWing = 0;
    int32_t wingNum = 0;
    std::set<int32_t> wingSet;
};

// A gem row of the inlay and gem pages.
struct tagStoneInfo {
    int nFlag = 0;
    std::string strUUID;
    unsigned nBackImageSet = 0;
    unsigned nBackIcon = 0;
    unsigned nImageSet = 0;
    unsigned nIcon = 0;
};

// A drill result; the drill update message also fills the state.
struct S_YanWu {
    int32_t star = 0;
    int32_t type = 0;
    int32_t state = 0;
    bool flag = false;
};

// One fight of the arena history (188 bytes on the wire and in memory).
struct sArenaReocrd {
    int32_t nValue[5] = {0, 0, 0, 0, 0};
    char szName[32] = {};
    char szText1[64] = {};
    char szText2[64] = {};
    // The arena page counts the records whose value here is above 0.
    int32_t nCount = 0;
    // Not copied by assignment.
    int32_t nReserved = 0;

    sArenaReocrd() = default;
    sArenaReocrd(const sArenaReocrd& other) { *this = other; }
    sArenaReocrd& operator=(const sArenaReocrd& other)
    {
        if (this != &other) {
            std::memcpy(nValue, other.nValue, sizeof(nValue));
            nCount = other.nCount;
            std::memset(szName, 0, sizeof(szName));
            std::memcpy(szName, other.szName, sizeof(szName));
            std::memset(szText1, 0, sizeof(szText1));
            std::memcpy(szText1, other.szText1, sizeof(szText1));
            std::memset(szText2, 0, sizeof(szText2));
            std::memcpy(szText2, other.szText2, sizeof(szText2));
        }
        return *this;
    }
};
static_assert(sizeof(sArenaReocrd) == 188, "an arena record is 188 bytes");

class CPlayer;

// Live player objects.
extern int g_playerNum;

class CPlayer : public CShape {
public:
    static constexpr int kBagSlots = 256;
    static constexpr int kEquipSlots = 10;

    CPlayer();
    ~CPlayer() override;

    // Appends a command (owned from now on).
    void AddAutoCommand(CShapeAutoCommandBase* pCommand);
    // One step of the queue (once a frame in the player's update): the head's
    // exec; a done head is freed.
    void RunAutoCommands();
    // Frees a command taken off the queue, or only marks it when it is the one running.
    void DropAutoCommand(CShapeAutoCommandBase* pCommand);
    size_t GetAutoCommandCount() const { return m_queAutoCommand.size(); }
    const std::deque<CShapeAutoCommandBase*>& GetAutoCommands() const { return m_queAutoCommand; }
    // Runs the player script's function with the text: 1 when there is no
    // script, the name is not a Lua function of it (logged) or the call was not
    // refused, 0 while the script is suspended.
    int OnNotify(const char* pszFunc, const char* pszData);

    // A fresh pet record in place of the current one (created when there is none).
    void NewSprit();
    CSpirit* GetSpirit() const { return m_pSpirit; }

    // 1 while the player fights on its own (idle fight).
    int InGuaJi() const { return m_bGuaJi ? 1 : 0; }
    uint32_t GetGuaJiLastTime() const { return m_dwGuaJiLastTime; }
    void SetGuaJiLastTime(uint32_t dw) { m_dwGuaJiLastTime = dw; }

    // ==== Role data (decoded from the role JSON; role values, goods, generals) ====

    // ---- Role JSON ----
    // 1 when the role was decoded; 0 with a console line when the text is not
    // JSON or lacks "rolebase", "rname", "roleid" or "accid" (what was applied
    // before the missing key stays).
    int json_decode(const char* pszText, size_t nLength);
    int json_decode(const std::string& strText) override { return json_decode(strText.data(), strText.size()); }
    const char* GetAccountID() const { return m_szAccountID; }
    tagPlayerProperty& GetPlayerProperty() { return m_roleProperty; }
    uint32_t GetOcupation() const { return m_roleProperty.occ; }
    uint32_t GetProQuealif() const { return m_roleProperty.occlevel; }
    uint32_t GetDataInit() const { return m_roleProperty.datainit; }
    int GetDecodeLevel() const { return m_nDecodeLevel; }
    void SetLineId(int nLine) { m_nLineID = nLine; }
    int GetLineId() const { return m_nLineID; }
    bool IsMiningInRole() const { return m_bRoleMining; }
    float GetMinePosX() const { return m_fMinePosX; }
    int GetFightLevel() const { return m_nFightLevel; }
    int GetArenaRank() const { return m_nArenaRank; }
    int GetArenaLevel() const { return m_nArenaLevel; }
    // The ladder dan and the two arena values of the fight-record message.
    void SetArenaValues(int nDan, int nLevel, int nRank)
    {
        m_nFightLevel = nDan;
        m_nArenaLevel = nLevel;
        m_nArenaRank = nRank;
    }
    std::vector<sArenaReocrd>& GetArenaRecords() { return m_vecArenaRecord; }
    int GetShift() const { return m_nShift; }
    uint32_t GetCurSceneGotExp() const { return m_dwSceneExp; }
    void SetCurSceneGotExp(uint32_t dw) { m_dwSceneExp = dw; }
    uint32_t GetCurSceneGotMoney() const { return m_dwSceneMoney; }
    // Flags kept for scripts; the scene's opening clears them.
    bool GetIsWinInCopy() const { return m_bWinInCopy; }
    void SetIsWinInCopy(bool b) { m_bWinInCopy = b; }
    bool GetIsWinInMasterTest() const { return m_bWinInMasterTest; }
    void SetIsWinInMasterTest(bool b) { m_bWinInMasterTest = b; }
    // The MuTong trial's time (scene 973).
    uint32_t Get973Time() const { return m_dw973Time; }
    void Set973Time(uint32_t dw) { m_dw973Time = dw; }
    void Add973Time(uint32_t dw) { m_dw973Time += dw; }
    bool GetNeedGuideFlag() const { return m_bNeedGuide; }
    void SetNeedGuideFlag(bool b) { m_bNeedGuide = b; }
    // True once after the player was created or reset.
    bool GetIsNewEnterIn()
    {
        const bool b = m_bNewEnterIn;
        m_bNewEnterIn = false;
        return b;
    }
    void SetCurSceneGotMoney(uint32_t dw) { m_dwSceneMoney = dw; }
    // Occupation names of the creation table ("OCCNAMELIST"); level -1 is the role's own.
    std::string GetOccName(int nLevel);
    // The occupation title (a 256-byte buffer of the player, valid until the next call).
    const char* GetFinalOccName();
    void UpdateSpriteData(Cmd::tagGetSpriteData::Sprite sprite);
    // Sends the current HP, MP and recoveries (extended command 95).
    void ResetServerPlayer();
    CSpirit* GetSprit() const { return m_pSpirit; }
    const std::vector<CSpirit*>& GetSpiritList() const { return m_vecSpirit; }
    void ClearSpirit();
    // Stores the general under its index (replacing, deleting, the one there); 0 for null or index <= 0.
    int AddGeneral(CGeneral* pGeneral);
    CGeneral* GetGeneralByID(int nIndex) const;
    const std::map<int, CGeneral*>& GetGenerals() const { return m_mapGeneral; }
    std::map<int, CGeneral*>& GetGeneral() { return m_mapGeneral; }
    std::map<int, int>& GetGeneralCollectPropetry() { return m_mapCollectProperty; }
    void AddCollectGeneralPropetry(int n) { m_mapCollectProperty[n] = n; }
    // Copies: later changes of the player's maps do not show in them.
    std::map<int, int> GetZhenfa() const { return m_mapZhenfa; }
    std::map<ROLE_PROPERTY, int> GetZhenFaAdd() const { return m_mapZhenfaProperty; }
    // The same maps without a copy, for pages that read them every frame.
    const std::map<int, int>& ZhenfaMap() const { return m_mapZhenfa; }
    const std::map<ROLE_PROPERTY, int>& ZhenFaAddMap() const { return m_mapZhenfaProperty; }
    int GetZhenFaLevel() const { return m_nZhenfaLevel; }
    void SetZhenFaLevel(int n) { m_nZhenfaLevel = n; }
    void CleanZhenFa() { m_mapZhenfa.clear(); }
    void AddZhenFa(int nKey, int nValue) { m_mapZhenfa[nKey] = nValue; }
    void CleanZhenFaProperty() { m_mapZhenfaProperty.clear(); }
    void AddZhenFaProperty(const ROLE_PROPERTY& eProperty, int nValue) { m_mapZhenfaProperty[eProperty] = nValue; }
    // Every following spirit takes the player's x and y.
    void InitSpritePos();
    // Plays the action at once on the following spirits in state 1; keeps the last value.
    void SetSpiritPlayActionNow(const char* pszAction, int nLoop, int nValue);
    int GetSpiritActionValue() const { return m_nSpiritActionValue; }
    // Quote ids of the fighting general (general table), 0 when none.
    int getGeneralQuotationsid();
    int getGeneralDeathQuotationsid();
    const tagPlayerWing& GetWingInfo() const { return m_wing; }
    // The horcrux record the server's horcrux message replaces.
    tagPlayerWing& GetHorcrux() { return m_wing; }
    const std::map<int, S_YanWu>& GetYanWu() const { return m_mapYanWu; }
    std::map<int, S_YanWu>& GetYanWuMap() { return m_mapYanWu; }
    const taskItem& GetMainTask() const { return m_mainTask; }
    const std::map<int, taskItem*>& GetCircleTasks() const { return m_mapCircleTask; }
    const std::map<int, taskItem*>& GetHuntTasks() const { return m_mapHuntTask; }
    const std::map<int, taskItem*>& GetDailyTasks() const { return m_mapDailyTask; }

    // ---- Role variables (JSON values keyed by the name's hash) ----
    // The value as a signed 32-bit integer; 0 when absent or not a number.
    int GetVarInt(const char* pszName) const;
    // The text of a string variable; null otherwise.
    const char* GetVar(const char* pszName) const;
    std::string GetVarString(const char* pszName) const;
    bool HasVar(const char* pszName) const;
    void SaveVarInt(const char* pszName, int nValue);
    void SaveVarString(const char* pszName, const char* pszValue);
    // An entry holding JSON null.
    void SaveVarEmpty(const char* pszName);
    void DelVar(const char* pszName);
    int StoreLuaVarValue(const char* pszFunction, const char* pszText, int nValue);
    size_t GetVarCount() const { return m_mapVar.size(); }

    // ---- Goods, bag and equipment slots ----
    CGoods* GetGoodsByID(const char* pszUUID) const;
    int IsHaveGoodsByOriname(const char* pszName) const;
    CGoods* GetGoodsByOriName(const char* pszName) const;
    uint32_t GetGoodType(const char* pszUUID) const;
    // Stores a new item in the first empty bag slot: the slot, or -1 (an owned
    // uuid; or a full bag, the item then owned without a slot).
    int AddGoods(CGoods* pGoods, bool bToast);
    void DelGoodsInBags(CGoods* pGoods);
    void SetGoodsInBags(int nSlot, CGoods* pGoods, bool bToast);
    void SetGoodsInEquip(int nPos, CGoods* pGoods);
    CGoods* GetGoodsByPosInEquip(int nPos) const;
    CGoods* GetGoodsInEquip(int nPos) const { return GetGoodsByPosInEquip(nPos); }
    CGoods* GetGoodsInBag(int nSlot) const;
    int GetGoodsPosInBags(const char* pszUUID) const;
    int GetGoodsPosInEquip(const char* pszUUID) const;
    bool GetGoodsInBagsByPos(int nSlot) const;
    bool GetGoodsInMountByPos(int nPos) const;
    const char* GetClothes(bool bCurrent) const;
    const char* GetShoulder(bool bCurrent) const;
    int GetLastEquipPos() const { return m_nLastEquipPos; }
    void SetEquiLevel(int nClothes, int nShoulder, int nWeapon);
    std::map<int, int> GetAllEquipUpGradeLevel(int& nNeeded, int& nLowest, int& nEquipped) const;
    size_t GetGoodsCount() const { return m_mapGoods.size(); }
    int GetGoodsAmountInBags(const char* pszName) const;
    int GetBagBackGoodsNumberORIGNAME(const char* pszName) const;
    int GetBackPackGoodsNum(const char* pszName) const;
    int GetFreePosCountInBags() const;
    int GetBagsEmptyPosNum() const;
    int GetOneEmptyPosInBag() const;
    CGoods* GetBestGoodsInMyPackage(const char* pszName) const;
    CGoods* GetBestGoodsByEquipPosInMyPackage(int nPos) const;
    void GetBackPackEquippen(std::vector<std::string>& list) const;
    // Refreshes the bag page's rows (counted for the state readers).
    void GetBackPackData() { ++m_nBackPackRefresh; }
    // One row per bag slot holding an owned item, in slot order.
    void GetBackPackData(std::vector<CBackpackPage::BACKPACKGOODS>& rows);
    // The goods by uid ("uid", "item") and the equipment and bag slots
    // ("equip", "bags"), as role data and the bag message carry them.
    void json_decode_items(json_t* pItems);
    void json_decode_bags(json_t* pBags);
    void GetStoneList(std::vector<tagStoneInfo>& list) const;
    void AddInStoneList(std::vector<tagStoneInfo>& list, const char* pszUUID) const;
    void DelInStoneList(std::vector<tagStoneInfo>& list, const char* pszUUID) const;
    void DeleteInListByLevel(std::vector<tagStoneInfo>& list, int nLevel) const;
    void DeleteTypeInStoneList(std::vector<tagStoneInfo>& list, int nType) const;
    RECTF GetBackageStoneRectF(int, RECTF rc) const { return rc; }
    void GetBaoShiList(std::map<std::string, int>& gems, const char* pszName) const;
    void GetBaoShiList(CGoods* pItem, std::map<std::string, int>& gems) const;
    void GetGeneralBaoShiList(int nGeneral, int nPos, std::map<std::string, int>& gems) const;
    int GetBackageStoneNum(int) const { return 0; }

    // ---- Pick-up list ----
    // The entry's index; -1 when the text does not decode; 0 for null text.
    int AddGoods2PickUP(const char* pszJson);
    CGoods* GetPickUPGoods(int nIndex) const;
    int GetPickUPGoodsNumber() const { return static_cast<int>(m_vPickUp.size()); }
    void CleanupPickUPGoods();
    CGoods* FindScenePickUp();
    // Both forms answer 0.
    int ReQuest2PickUpGoods(const char* pszName, const char* pszUUID, float x, float y);
    int ReQuest2PickUpGoods(CGoods* pGoods);
    // Relays the command to the player himself (1,50); the send's result, 0 for null.
    int SendCmdToMe(Cmd::t_NullCmd* pCmd, int nLen);

    // ---- Currencies, experience, levels ----
    void SetMoney(uint32_t v, bool bNotify);
    void SetGold(uint32_t v, bool bNotify);
    void SetCritters(uint32_t v, bool bNotify);
    void SetEssence(uint32_t v, bool bNotify);
    void SetEnergy(uint32_t v, bool bNotify);
    void SetAchievement(uint32_t v) { m_roleProperty.achievement = v; }
    uint32_t GetMoney() const { return m_roleProperty.money; }
    uint32_t GetGold() const { return m_roleProperty.gold; }
    uint32_t GetCritters() const { return m_roleProperty.critters; }
    uint32_t GetEssence() const { return m_roleProperty.essence; }
    uint32_t GetEnergy() const { return m_roleProperty.energy; }
    uint32_t GetAchievement() const { return m_roleProperty.achievement; }
    int AddExp(int nValue);
    void SetExp(uint32_t v, bool bNotify);
    uint32_t GetExp() const { return m_roleProperty.explow; }
    int GetRoleLevel() const { return m_nLevel; }
    int GetNextEXP() const;
    int GetCurEXP() const;
    int GetPreEXP() const;
    int GetUpNeedEXP() const;
    void SetRoleLevel(int nLevel);
    // Also keeps the maximum vitality and the vitality gain of the new level.
    void SetLevel(int nLevel, bool bSummoned = false) override;
    int CheckLevelUP();
    void SetOccLevel(uint32_t v) { m_roleProperty.occlevel = v; }

    // ---- VIP ----
    void CalVipLevel();
    void SetVipExp(uint32_t v);
    uint32_t GetVipLevel() const { return m_roleProperty.viplevel; }
    int GetIsTimeVip() const;
    int GetBuyPhysicalStrengthCost() const;
    float GetRecoverAddon() const;

    // ---- Friends ----
    int AddFriend(bool bOnline, int nLevel, int nRoleID, int nOcc, int nOccLevel, const char* pszName, int nPower);
    void RemoveFriend(int nRoleID);
    s_friend* GetFriend(int nRoleID);
    int GetFrinedId(const char* pszName) const;
    int OnlineUpdate(int nLevel, int nRoleID, bool bOnline);
    void OnLineFirendUpDate(int nLevel, bool bOnline, int nRoleID, int nSceneID, int nOccLevel, int nLastOffline);
    const std::map<int, s_friend>& GetFriends() const { return m_mapFriend; }

    // ---- Achievements and titles ----
    int GetAchpoint();
    void SetAchpoint(int n) { m_nAchPoint = n; }
    std::map<int, stAchieveInfo>& GetAchMap() { return m_mapAchieve; }
    // A copy of the record under its id (nothing for null).
    void AddAchievement(const stAchieveInfo* pInfo)
    {
        if (pInfo) {
            m_mapAchieve[pInfo->achid] = *pInfo;
        }
    }
    int GetAchState(int nID) const;
    int IsHaveAchCanGet() const;
    const std::map<int, stAchieveInfo>& GetAchievements() const { return m_mapAchieve; }
    void ClearTitle() { m_mapTitle.clear(); }
    void AddTitle(const stUseTitle* pTitle);
    stUseTitle* GetTitle(const char* pszTitle);
    void DelTitle(const char* pszTitle);
    void ScreenShowTitle();
    int syscTitle();
    stUseTitle& GetCurTitle() { return m_curTitle; }
    // Copies value, name and state (nothing for null).
    void SetCurTitle(const stUseTitle* pTitle)
    {
        if (pTitle) {
            m_curTitle = *pTitle;
            m_curTitle.szTitle[sizeof(m_curTitle.szTitle) - 1] = '\0';
        }
    }
    std::map<std::string, stUseTitle>& GetALLTitle() { return m_mapTitle; }
    std::map<std::string, MTITLE>& GetShowTitle() { return m_mapShowTitle; }
    const std::map<std::string, stUseTitle>& GetTitles() const { return m_mapTitle; }
    const std::map<std::string, MTITLE>& GetShownTitles() const { return m_mapShowTitle; }

    // ---- Mail, union, map scores, sign-in ----
    void addmail(const stMailTitle* pHeader);
    const std::map<int, stMailTitle>& GetMails() const { return m_mapMail; }
    void ClearMail() { m_mapMail.clear(); }
    void RemoveMail(int nMailID) { m_mapMail.erase(nMailID); }
    int syscUnion();
    // Copies a player's union record (its badge); a training union's name is made from its values.
    void SetUnionMyInfo(const Cmd::stUnionPlayerInfo* pInfo);
    const char* GetUnionName() const { return m_union.nUnionID > 0 ? m_union.szUnionName : ""; }
    int GetUnionID() const { return m_union.nUnionID; }
    Cmd::stUnionPlayerInfo& GetUnionInfo() { return m_union; }
    int GetUnionContribute() const { return m_nUnionContribute; }
    void SetUnionContribute(int n) { m_nUnionContribute = n; }
    // Game-clock time of the last world chat line sent (0 = never); the chat room's own.
    uint32_t m_dwLastWorldMsgTime = 0;
    int GetUnionActivityVal() const { return GetVarInt("VIT_UNION_POINT"); }
    // Members of the union page that is up: the partner page (its offered
    // members and the role), else the union or the training-union page; 0 when none is up.
    int GetUnionMemberNum() const;
    // The partner page's first offered member is free (0 while the page is hidden).
    int GetFirstUnionMemIsFree() const;
    // Screen rectangle of the partner page's first free member slot; empty while the page is hidden.
    RECTF GetFreeUnionMemRectPos() const;
    int SaveMapScore(int nMap, int nScene, int nScore);
    int GetMapScrore(int nMap, int nScene) const;
    // Key of a best scene score: map * 1000 + scene.
    static int MapScoreKey(int nMap, int nScene);
    int GetSignNum() const;
    int GetCSignNum() const;
    int GetCurActivityPoint() const { return GetVarInt("FM_ACTIVE_POINT"); }
    int GetzzdID() const;

    // ---- Ladder and per-fight values ----
    int IsHaveLadderRewardCanGet() const { return m_bTodayLadderReward || m_nCurLadderRank < 1 ? 1 : 0; }
    bool IsGetTodayLadderReward() const { return m_bTodayLadderReward; }
    int GetCurLadderRank() const { return m_nCurLadderRank; }
    int GetYestadayLadderRank() const { return m_nYesterdayLadderRank; }
    int GetBestLadderRank() const { return GetVarInt("FM_MAX_LADDER"); }
    // 1 when the ladder page's cool-down is over and fights are left today.
    int GetIsCanChallengeLadder() const;
    void SetIsDie(bool b) { m_bDie = b; }
    void SetIsTimeOut(bool b) { m_bTimeOut = b; }
    void SetReLivePrice(uint32_t dw) { m_dwRelivePrice = dw; }
    void SetReHirePrice(uint32_t dw) { m_dwReHirePrice = dw; }
    void SetIsStarPalyer(bool b) { m_bStarPlayer = b; }
    // Camp 1, the players' side.
    void ResetCamp() { SetCamp(1); }
    // Puts the skill into the slot and marks it learnt at level 1.
    void StudySkillID(int nSlot, int nID)
    {
        SetSkillPos(nSlot, nID);
        SetSkillLevel(nID, 1);
    }
    bool m_bTodayLadderReward = false;
    int m_nCurLadderRank = 0;
    int m_nYesterdayLadderRank = 0;

    // ---- Final properties ----
    void UpdatePlayerFinalProperty();
    tagPlayerFinalProperty& GetPlayerFinalProperty() { return m_finalProperty; }
    uint32_t GetFinalAttack() override { return m_finalProperty.attack + GetBufferAttackAddNum(); }
    void SetFinalAttack(uint32_t v);
    uint32_t GetFinalDefense() override { return m_finalProperty.defense; }
    void SetFinalDefense(uint32_t v);
    uint32_t GetFinalHP() override;
    void SetFinalHP(uint32_t v);
    uint32_t GetFinalMP() { return m_finalProperty.mp + GetBufferMPAdd(); }
    void SetFinalMP(uint32_t v);
    uint32_t GetFinalHPRecover() const { return m_finalProperty.hprecover; }
    void SetFinalHPRecover(uint32_t v) { m_finalProperty.hprecover = v; }
    uint32_t GetFinalMPRecover() const { return m_finalProperty.mprecover; }
    void SetFinalMPRecover(uint32_t v) { m_finalProperty.mprecover = v; }
    uint32_t GetFinalBaoJi() override { return m_finalProperty.baoji; }
    void SetFinalBaoJi(uint32_t v) { m_finalProperty.baoji = v; }
    uint32_t GetBaoji() override { return m_finalProperty.baoji; }
    uint32_t GetFinalKangBao() const { return m_finalProperty.kangbao; }
    void SetFinalKangBao(uint32_t v) { m_finalProperty.kangbao = v; }
    uint32_t GetKangBaoJi() override { return m_finalProperty.kangbao; }
    uint32_t GetFinalShanBi() override { return m_finalProperty.sanbi; }
    void SetFinalSanBi(uint32_t v) { m_finalProperty.sanbi = v; }
    uint32_t GetFinalSanBi() const { return m_finalProperty.sanbi; }
    // The white-tiger damage, kept for scripts.
    void SetBaiHuHurt(uint32_t v) { m_dwBaiHuHurt = v; }
    uint32_t GetBaiHuHurt() const { return m_dwBaiHuHurt; }
    uint32_t GetShanbi() override { return m_finalProperty.sanbi; }
    uint32_t GetFinalHit() override { return m_finalProperty.hit; }
    void SetFinalHit(uint32_t v) { m_finalProperty.hit = v; }
    uint32_t GetHit() override { return m_finalProperty.hit; }
    uint32_t GetAttack() const { return m_finalProperty.attack; }
    uint32_t GetDef() const { return m_finalProperty.defense; }
    uint32_t GetFinalBaoJiHurt() override { return static_cast<uint32_t>(m_finalProperty.baojihurt); }
    uint32_t GetBaoJiAdd() override { return static_cast<uint32_t>(m_finalProperty.baojihurt); }
    void SetFinalBaoJiHurt(uint32_t v) { m_finalProperty.baojihurt = static_cast<float>(v); }
    uint32_t GetFinalBaoJiDef() override { return static_cast<uint32_t>(m_finalProperty.baojidef); }
    uint32_t GetBaoJiDef() override { return static_cast<uint32_t>(m_finalProperty.baojidef); }
    void SetFinalBaoJiDef(uint32_t v) { m_finalProperty.baojidef = static_cast<float>(v); }
    virtual uint32_t GetBufferHPRecoverAdd();
    virtual uint32_t GetBufferMPRecoverAdd();
    float GetMingZhongRate();
    float GetShanBiRate();
    float GetBaojiRate();
    float GetKangBaoRate();
    int GetWeaponUpgradeLevel() const;
    int GetWeaponLevel() const;
    int GetHardStraight() const override { return m_nHardStraightValue; }
    float GetAngerTickInterval() const { return m_fAngerTickInterval; }
    int GetAngerSkillContinuousTime() const { return m_nAngerSkillTime; }
    float GetNPSkillScale() const { return m_fNPSkillScale; }
    void SetNPSkillScale(float f) { m_fNPSkillScale = f; }
    int m_nFinalPropertyUpdates = 0;
    int m_nBackPackRefresh = 0;

    // ---- Scene and fight ----

    bool IsMeInTeam() const { return m_bInTeam; }
    int GetReturnScene() const { return m_nReturnScene; }
    void SetReturnScene(int nScene) { m_nReturnScene = nScene; }
    // Stores the best combo count as the role variable "MAX_LIANJI_TIME" and
    // reports it through the player script ("s_updatemaxhit").
    void SetMaxLianJiTime(int nCount);
    void KeyMoveFromForOthers(float x, float y, float fDir, bool bLeft, bool bRight, bool bUp, bool bDown);
    // Keeps the values and tells the player script's "OnExerciseOver".
    int ExerciseOver(int nWin, int nResult);
    // Mining: buffer 6 carries the state while it lasts.
    void BeginMining();
    void StopMining();
    // The overlord of the overlord activity.
    void SetIsBaWang(bool b) { m_bBaWang = b; }
    bool IsBaWang() const { return m_bBaWang; }
    bool m_bBaWang = false;

    // ---- General marker ----
    // Stands for the role's fighting general in a scene.
    bool IsGeneralBody() const { return m_bGeneralBody; }
    void SetGeneralBody(bool b) { m_bGeneralBody = b; }
    bool m_bGeneralBody = false;

    // ---- Player actor ----

    void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    void Reset() override;
    // The per-frame movement decision.
    virtual void PlayerMove();
    // Facing from the key flags and, with bMove, one movement step.
    void KeyMove(bool bPlayRun, bool bMove);
    void ResetPlayerDir() { KeyMove(false, true); }
    bool IsKeyMove() const;
    // Key flag 0-3 (left, right, up, down) of the frame's copy; 0 otherwise.
    int GetKeyState(int i) const;
    // Clears the key flags, the previous flags and the last directions.
    void KeyMoveClear();
    void SetPlayerStand();
    void BeginGuaJi();
    void StopGuaJi();
    CPlayer* GetEnemy();
    // The fighting general: the first general, in index order, in state 1 (index 0 / null when none).
    void RefreshCurFightGeneral();
    CGeneral* GetCurrentFightGeneral();
    // The main player tapped this player: the action popup opens at the tap.
    void MainPlayerOnClickedPlayer(POINTF pt);
    int getCurrentFightGeneralID();
    uint32_t GetNPTime() override;
    int GetFightPowerValue() override { return GetVarInt("PLAYER_POWER"); }
    void SetXULI(bool b) { m_bXuLi = b; }
    bool GetXULI() const { return m_bXuLi; }
    void SetHandleCanBeAttack(bool b) { m_bHandleCanBeAttack = b; }
    bool GetHandleCanBeAttack() const { return m_bHandleCanBeAttack; }
    // Copies the four key flags under the key mutex (the touch handler writes them).
    void TakeKeySnapshot();
    const std::string& GetEquipBeforeLastChange(int nPos) const { return m_strEquipBefore[nPos]; }
    uint32_t GetEquipChangeTime() const { return m_dwEquipChangeTime; }

    uint32_t m_dwAngerTickTime = 0;
    uint32_t m_dwMPRecoverTime = 0;
    uint32_t m_dwHPRecoverTime = 0;
    int m_nEnemyID = 0;

    // ---- Skill slots and target search ----

    bool CheckSkill(int nID) const { return m_mapSkill.count(nID) != 0; }
    bool IsHaveSkillId(int nID) const { return CheckSkill(nID); }
    int GetSkillLevel(int nID) const;
    int UpdateSkill(int nID, int nLevel);
    // Stores a learnt skill (the role data fills the map this way).
    void SetSkillLevel(int nID, int nLevel) { m_mapSkill[nID] = nLevel; }
    void PreLoadAllSkill();
    int GetSkillID(int nSlot) const;
    int GetSuperSkillID(int nSlot) const;
    void SetSuperSkillID(int nSlot, int nID);
    void SetNotShowSkill(int nID) { m_nHiddenSkill = nID; }
    int GetSkillPosBySkillID(int nID) const;
    int GetSkillId(int n) const;
    void SetSkillPos(int nSlot, int nID);
    int GetSkillFreePos() const;
    int GetSkillNum() const { return static_cast<int>(m_mapSkillPos.size()); }
    void ClientSetSkillpos(int nSlot, int nID);
    void CleanSkillID(int nSlot, int nID);
    void ForgetSkillID(int nID);
    void RemovePosSikll();
    std::map<int, int> GetAllNormalSkillID();
    int GetCanUseSkillID();
    // The weighted slot draw, or the occupation's normal attack when none.
    int GetRandSkillID() override;
    virtual int GetRandSkillID(float fChance);
    bool UseSkill(int nID);
    using CShape::UseSkill;
    void CopySkillData(std::map<int, int>& mapLearnt, std::map<int, int>& mapSlots);
    void ReMoveSkillData(std::map<int, int>& mapLearnt, std::map<int, int>& mapSlots);
    uint32_t GetAttackMonsterID(uint32_t dwID);
    uint32_t GetNearMonsterID(float fDistance);
    uint32_t GetNeedAttackMonsterID(uint32_t dwMode, float fDistance);
    CMonster* FindDesMonster(bool bAll);
    int checkShapeInViewPoint(CShape* pShape);
    int CheckShapeInAround(CShape* pShape, float fDistance);
    // Occupation skills (-1 for another occupation).
    static int GetOccNormalSkill(int nOcc);
    static int GetOccTransformSkill(int nOcc);
    static int GetOccAngerSkill(int nOcc);
    const std::map<int, int>& GetSkillMap() const { return m_mapSkill; }
    // The role data's "skillarray" and "skillpos" (both maps emptied first).
    void DecodeSkillMaps(json_t* pSkills);
    const std::map<int, int>& GetSkillPosMap() const { return m_mapSkillPos; }
    std::map<int, int> m_mapSkillWeight;


    // ---- Player display (PlayerDisplay.cpp) ----

    // The body with its shoulder and clothes groups and the weapons in its hands.
    void Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    using CShape::RenderWeapon;
    // One weapon model on an attach point of the body (the camera argument is
    // not used); nModel >= 0 replaces the weapon model id; with bRender it is
    // drawn at once.
    void RenderWeapon(CMainCamera* pCamera, vx::model::tagAnimInfo& record, vx::model::ATTACHPOINT ePoint,
                      uint32_t dwColor, bool bRender, bool bFollow, int nModel);
    // Selects the weapon model's groups for the equipped weapon and loads their meshes and textures.
    void LoadWeaponModel(int nLevel) override;
    // The two weapons of a general body (the camera argument is not used).
    void RenderGeneralWeaponSpecial(CMainCamera* pCamera, vx::model::tagAnimInfo& record);
    // The wing on the back; without a record the player's own wing record is used.
    void RenderWing(vx::model::tagAnimInfo& body, vx::model::tagAnimInfo* pRecord);
    void SetWingID(int nID) { m_wing.curWing = nID; }
    // The player drawn into a page under the current matrices; the last argument is not used.
    void DisplayForRoleWindow(vx::model::tagAnimInfo& body, float x, float y, float z, float fScale, float fAngle,
                              const char* pszAction, float fSpeed, vx::model::tagAnimInfo* pWeapon,
                              vx::model::tagAnimInfo* pUnused);
    // The weapon (equipment position 1) now, or before the last equipment change; null when none.
    CGoods* GetWeapon(bool bCurrent) const;
    // Gem glow kind of the weapon last drawn: -1 none, 0 fire, 1 thunder, 2 frost, 3 poison.
    int GetGemGlowKind() const { return m_nGemGlowKind; }

    // ---- Quests and tasks (PlayerTask.cpp) ----

    bool IsHaveMainTask() const { return m_mainTask.id > 0; }
    int GetCurMainTaskId() const { return m_mainTask.id; }
    taskItem& GetMainTask() { return m_mainTask; }
    // The bounty task of the index takes the values (stored when new).
    void SetHuntTask(int nIndex, const taskItem& task);
    taskItem* GetTask(int nTaskID);
    int GetTaskPross(int nTaskID);
    int GetTaskState(int nTaskID);
    taskItem* GetVisalbeHuntTask();
    int GetVisableHuntTaskState()
    {
        const taskItem* pTask = GetVisalbeHuntTask();
        return pTask ? pTask->state : 0;
    }
    int GetShangJinTaskState(int nTaskID);
    int AddQuest(int nTaskID);
    int SetQuestFinish(int nTaskID);
    int UpdateQuest(int nTaskID, int nAdd, int nState);
    int DelQuest(int nTaskID);
    void ClearTask();
    void ClearDailyTask();
    void AddDailyTask(const taskItem& task);
    void AddDailyTask(const taskItem* pTask)
    {
        if (pTask) {
            AddDailyTask(*pTask);
        }
    }
    int ShellOutQuest(int nTaskID);
    int GetIsHaveTaskCanShellout();
    int GetIsHvaeDailyTaskCanShellout();
    void CheckNowCanFinishCirTask();
    int CheckTaskAutoState(int nTaskID, int nState);
    int OnHuntBeast(int nMonsterID, int nSceneID);
    // NPC head text and tracker text; each call returns its own string.
    std::string QueryTaskStateString(CMonster* pNpc);
    std::string QueryNowHaveTaskState();
    // The mark over an NPC: 0, 2 or 3.
    int ChangeNpcTaskState(CMonster* pNpc);
    void CheckTasksAndSetCurTaskName();
    // Asks the player script to accept the task; the same task is not asked
    // again until its answer has had time to arrive.
    void AskAddQuest(int nTaskID);
    static constexpr uint32_t kAskQuestAgainMillis = 2000;
    std::string GetTaskName(bool& bNearNpc, bool bAddTouch);
    std::string GetTaskMapName();
    void GoToTask(int nTaskID, int nState);
    void GoToNpcByQuestId(int nTaskID);
    void CheckAndUpdateTaskTip(int nTaskID);
    bool GerIsEnterGate() const { return m_bEnterGate; }
    void SetEnterGate(bool bOn) { m_bEnterGate = bOn; }

    // ---- Auto commands and auto-walk (PlayerAutoCommand.cpp) ----

    // Frees every queued command but the delayed notifies; clears the auto-walk flag.
    void CancelAutoCommands();
    void DeleteSameMoveTo(ACAutoMoveTo* pCommand);
    void DeleteSameTouchNpc(ACAutoTouchNpC* pCommand);
    void DeleteSameOpenMapGuide(ACAutoOpenMapGuild* pCommand);
    // Walks to the NPC here, or towards its scene; a and b are the map-guide values.
    void AutoGotoNpc(const char* pszName, int a, int b);
    void AutoGotoNpcByID(int nMonsterID);
    // Continues a walk after a scene has loaded.
    void CheckAutoCommands();
    bool GerIsAutoXunLu() const { return m_bAutoXunLu; }
    const std::string& GetAutoWalkTarget() const { return m_strAutoTarget; }
    std::map<int, CMiniMapPage::tagSCENETRAININFO>& GetSceneRoute() { return m_mapSceneRoute; }

    // ---- Role requests (PlayerRequest.cpp) ----

    // Script requests: the player script's "s_" functions with pushed values.
    void RiseMoney(int n);
    void RiseGold(int n);
    void GetVitDaily();
    void RequsetBuyLvGiftBag(int nLevel);
    void GetOnlineBox(int n);
    int CompundGoods(const char* pszUUID);
    int StarGoods(const char* pszUUID);
    int StarGoods_10(const char* pszUUID, int n);
    int UplevelGoods(const char* pszUUID);
    int CleanGoodsPropertyLock(CGoods* pGoods);
    void Request2PickupGoods(const char* pszUUID);
    void Request2InlargePickUPItems();
    int BuyGoods(const char* pszKey, int n);
    int BuyGoodsMore(const char* pszKey, int n);
    int CompundSpecialGoods(const char* pszKey, int n);
    int StorageVariable(const char* pszName, int a, int b);
    int UpgradeGoods(const char* pszUUID, int a, int b, int c);
    int UpgradeGeneralGoods(int a, int b, int c, int d, int e);
    int InlayGem(const char* pszUUID, const char* pszGem, int n);
    int GeneralInlayGem(int a, int b, const char* pszGem, int n);
    int RemoveGem(const char* pszUUID, int a, int b);
    int GeneralRemoveGem(int a, int b, int c, int d);
    int CompundGem(const char* psz1, const char* psz2, int a, int b, int c);
    int InheritPage(const char* pszFrom, const char* pszTo);
    int GeneralUplevelGoods(int a, int b);
    int StudyNewSkill(int a, int b);
    int UpgradeOldSkill(int nSkillID);
    int PayHuntbeast(int n);
    int OverHuntbeast(int n);
    int AngerEliminateCooling();
    int Relive(int a, int b, int c);
    int ReLiveMercenary(int nID);
    int BossChouJiang();
    int BuyGoodsCostScore(int a, int b);
    int BuyGoodsCostGold(int a, int b);
    int BuyVipGoods(int a, int b);
    int BuyMaterialGoods(int a, int b);
    int BuyUnionGoods(int a);
    int BuyBlackGoods(int a);
    int ConvertGoods(int a, int b);
    int DaoShiShiLian(int a);
    int SaveRandOcc(int a);
    int BuyVIT(int a, int b);
    int RewardSocre(int a, int b);
    int BuyRecover();
    int UnlockBag(int a);
    int GetSignReward(int a);
    int SaoDang(int a, int b, int c);
    int GetAchievementReward(int a);
    int BeginTimeToFight();
    int BuyLadderChallengeTime();
    int BuyArena();
    int CleanArenaCD();
    int StartTower(int nFloor);
    int CoolTimeTower();
    int ContinueTower();
    int RequestMuTongReward(int a, int b);
    int SelGoods(const char* pszFunc, const char* pszText, int n);
    // Global "onbattlewin" of the game manager's common script.
    int OnBattleWin(int nSceneID);

    // Direct commands.
    int UseGoods(const char* pszUUID, int nCount);
    int ReQuestGetBuffer(int nMonsterID, int nBufferID);
    int OnFight(int a, int b, int c, int d, const char* pszName);
    // Endless tower: the player restarts on the next floor; 0 without a script.
    int NextFloor(bool bShowReward);
    int YanWuClearing(int nScore);
    int zzd_sceneover();
    int huntbeast_sceneover(int a, int b, int c);
    int SendMsgRequireMyLadderRank();
    int SendMsgRequireMyLadderRecord();
    int TestUpgradeZF();
    int TestMountGeneral(int a, int b);
    // Set by an offline-fight result.
    int m_nOfflineFight = 0;
    // Held directions, written by the stick and the keyboard.
    bool m_bKeyLeft = false;
    bool m_bKeyRight = false;
    bool m_bKeyUp = false;
    bool m_bKeyDown = false;
    bool m_bGuaJi = false;
    uint32_t m_dwGuaJiLastTime = 0;
    int m_nModelID = 0;
    bool m_bTeamLeader = false;
    bool m_bInTeam = false;
    // The main player's team (0 = none) and its hired mercenary's object id.
    int32_t m_nTeamID = 0;
    uint32_t m_dwHiredMercenaryID = 0;
    bool m_bBattleWin = false;
    // Set when the scene result arrived.
    int m_nSceneOver = 0;
    int m_nSkillPreloads = 0;
    int m_nExerciseWin = -1;
    int m_nExerciseResult = 0;

    // ---- Scene loading ----

    // The spirit display flag (the loading screen turns it on).
    void SetShowSpirit(bool bShow) { m_bShowSpirit = bShow; }
    bool IsShowSpirit() const { return m_bShowSpirit; }
    bool m_bShowSpirit = false;

private:
    // Player actor.
    bool ReadSkillCost(int nID, uint32_t& dwHP, uint32_t& dwMP, uint32_t& dwNq) const;
    bool SkillQualifies(int nID, bool bAllowAnger);
    void StepAxis(int nAxis, float fDistance, const RECTF& rcShape);
    void TrackEquipment(bool& bChanged);
    void TrackPet(bool& bChanged);
    void RecoverOverTime(uint32_t dwNow);
    void RefreshModelGroups();
    void SyncKeys();
    bool m_bFrameKey[4] = {};
    bool m_bDirOnly[4] = {};
    bool m_bDiagonal[4] = {};
    bool m_bPrevKey[4] = {};
    bool m_bLastDir[4] = {};
    bool m_bXuLi = false;
    bool m_bHandleCanBeAttack = false;
    bool m_bSyncedKey[4] = {};
    float m_fSyncedDir = 0.0f;
    float m_fSyncedSpeed = 0.0f;
    int m_nLastLevel = 0;
    // Equipped uuids as the last update saw them.
    std::string m_strEquipSnapshot[kEquipSlots];
    uint32_t m_dwEquipChangeTime = 0;
    int m_nPetID = 0;
    int m_nPetLevel = 0;
    int m_nPetStage = 0;
    int m_nFightGeneral = 0;
    // Skill slots.
    std::map<int, int> m_mapSkill;
    std::map<int, int> m_mapSkillPos;
    std::map<int, int> m_mapSuperSkill;
    int m_nHiddenSkill = -1;

    std::deque<CShapeAutoCommandBase*> m_queAutoCommand;
    CSpirit* m_pSpirit = nullptr;
    int m_nReturnScene = 0;

    // ==== Role data (private) ====
    struct tagMapFinishItem {
        int32_t mapid = 0;
        int32_t sceneid = 0;
        int32_t score = 0;
    };
    struct tagVarEntry {
        json_t* pValue = nullptr;
        std::string strName;
    };
    void json_decode_rolebase(json_t* pBase, int& nResult);
    void json_decode_skills(json_t* pSkills);
    void json_decode_tasks(json_t* pTasks);
    void json_decode_friend(json_t* pFriends);
    void json_decode_titles(json_t* pTitles);
    void json_decode_union(json_t* pUnion);
    void json_decode_svars(json_t* pSvars);
    void json_decode_sprite(json_t* pSprite);
    void json_decode_maps(json_t* pMaps);
    void json_decode_horcrux(json_t* pHorcrux);
    void json_decode_acupoint(json_t* pAcupoint);
    void json_decode_generals(json_t* pGenerals);
    void json_decode_activityinfo(json_t* pInfo);
    // Stores the value (owned) under the name's hash; logs a second name of the same hash.
    void StoreVar(const char* pszName, json_t* pValue);
    const json_t* FindVar(const char* pszName) const;
    void ClearVars();
    void ClearGoods();
    void ClearTasks();
    void ClearGenerals();
    bool IsMainPlayer() const;
    // Anger tick interval, anger skill time and NP scale of the occupation's anger skill, once learnt.
    void UpdateAngerTicking();
    int GetVipRowFor(uint32_t dwVipExp) const;

    tagPlayerProperty m_roleProperty;
    char m_szAccountID[64] = {};
    int m_nLineID = 1;
    bool m_bRoleMining = false;
    float m_fMinePosX = 0.0f;
    int m_nDecodeLevel = 0;
    int m_nFightLevel = 0;
    int m_nArenaRank = 0;
    int m_nArenaLevel = 0;
    int m_nShift = 0;
    uint32_t m_dwSceneExp = 0;
    uint32_t m_dwSceneMoney = 0;
    std::vector<CSpirit*> m_vecSpirit;
    std::vector<std::string> m_vecOccName;
    char m_szFinalOccName[256] = {};
    std::unordered_map<uint32_t, tagVarEntry> m_mapVar;
    std::map<std::string, CGoods*, std::less<>> m_mapGoods;
    std::string m_strEquip[kEquipSlots];
    std::string m_strEquipBefore[kEquipSlots];
    int m_nLastEquipPos = -1;
    std::string m_strBag[kBagSlots];
    std::vector<CGoods*> m_vPickUp;
    taskItem m_mainTask;
    std::map<int, taskItem*> m_mapCircleTask;
    std::map<int, taskItem*> m_mapHuntTask;
    std::map<int, taskItem*> m_mapDailyTask;
    std::map<int, s_friend> m_mapFriend;
    std::map<int, stAchieveInfo> m_mapAchieve;
    int m_nAchPoint = 0;
    std::map<std::string, stUseTitle> m_mapTitle;
    stUseTitle m_curTitle;
    std::map<std::string, MTITLE> m_mapShowTitle;
    std::map<int, stMailTitle> m_mapMail;
    Cmd::stUnionPlayerInfo m_union{};
    int m_nUnionContribute = 0;
    std::map<int, tagMapFinishItem> m_mapMapScore;
    tagPlayerWing m_wing;
    std::map<int, CGeneral*> m_mapGeneral;
    std::map<int, int> m_mapCollectProperty;
    std::map<int, int> m_mapZhenfa;
    std::map<ROLE_PROPERTY, int> m_mapZhenfaProperty;
    int m_nZhenfaLevel = 0;
    int m_nSpiritActionValue = 0;
    uint32_t m_dwBaiHuHurt = 0;
    bool m_bWinInMasterTest = false;
    uint32_t m_dw973Time = 0;
    std::map<int, S_YanWu> m_mapYanWu;
    // The arena history of the fight-record message.
    std::vector<sArenaReocrd> m_vecArenaRecord;
    bool m_bDie = false;
    bool m_bTimeOut = false;
    uint32_t m_dwRelivePrice = 0;
    uint32_t m_dwReHirePrice = 0;
    bool m_bStarPlayer = false;
    bool m_bWinInCopy = false;
    bool m_bNeedGuide = false;
    bool m_bNewEnterIn = true;
    tagPlayerFinalProperty m_finalProperty;
    int m_nHardStraightValue = 0;
    float m_fAngerTickInterval = 0.0f;
    int m_nAngerSkillTime = 0;
    float m_fNPSkillScale = 1.0f;

    // Auto-walk
    void QueueWalkToNpc(CMonster* pNpc, const char* pszName);
    bool QueueRouteHop();
    // Remembers the NPC as the walk's target and heads for its scene by the tracker's route.
    void RouteToNpcScene(CScene* pScene, const std::string& strName);
    // The head while its exec runs: a cancel from a script it calls frees it only afterwards.
    CShapeAutoCommandBase* m_pRunningCommand = nullptr;
    bool m_bRunningCommandDropped = false;
    bool m_bAutoXunLu = false;
    std::string m_strAutoTarget;
    int m_nMapGuideA = -1;
    int m_nMapGuideB = -1;
    std::map<int, CMiniMapPage::tagSCENETRAININFO> m_mapSceneRoute;

    // Player display
    void ShowWeaponGroups(vx::model::Model* pWeapon, const CGoods* pItem, int nUpgrade);
    int FindGemGlowKind(const CGoods* pItem);
    int m_nGemGlowKind = -1;
    // The sockets and goods table the glow kind was last found from.
    uint32_t m_dwGlowSockets[9] = {};
    uint64_t m_nGlowTableSerial = 0;
    int m_nGlowFound = -1;
    vx::model::tagAnimInfo m_animSceneWeapon;
    vx::model::tagAnimInfo m_animPageWeapon;

    // Quests and tasks
    void AppendTaskEntry(std::string& strOut, const char* pszKind, int nTaskID);
    int TaskStateAtNpc(const taskItem& task, const char* pszNpc, bool bNeedAutoAccept0, std::string& strOut);
    bool m_bEnterGate = false;
    int m_nAskedQuest = 0;
    uint32_t m_dwAskedQuestTime = 0;
};
