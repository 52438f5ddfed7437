#pragma once
// The player as an actor: the four key flags of the stick and the keyboard,
// the per-frame move, the role decoded from the role JSON (base values,
// goods in bag slots and equipment positions, role variables, currencies)
// and the state the scene and fight messages change.

#include <jansson.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "interface/MiniMapPage.h"
#include "scene/PlayerAutoCommand.h"
#include "scene/Shape.h"

namespace Cmd {
struct t_NullCmd;
}

class CGoods;
class CMonster;
class CSpirit;

// Final fighting values of a player.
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
};

// The role's "rolebase" values.
struct tagRoleBase {
    uint32_t dwAccountID = 0;
    std::string strName;
    int nOccupation = 0;
    int nDataInit = 0;
};

// The role's currencies.
struct tagRoleMoney {
    uint32_t dwEssence = 0;
    uint32_t dwCritters = 0;
    uint32_t dwGold = 0;
    uint32_t dwMoney = 0;
    uint32_t dwAchievement = 0;
    uint32_t dwExp = 0;
    uint32_t dwVipExp = 0;
    uint32_t dwOccLevel = 0;
    uint32_t dwEnergy = 0;
};

// One task the role holds (quests and tasks).
struct taskItem {
    int32_t nTaskID = 0;
    int32_t nProgress = 0;
    int32_t nState = 0;
    int32_t nStar = 0;
    int32_t nTarget = 1;
};

// Task states.
enum ETaskSTATE {
    ETASK_NOTAVAILABLE = 0,
    ETASK_RUNNING = 1,
    ETASK_FINISHED = 2,
    ETASK_CANACCEPT = 3,
    ETASK_SHELLOUT = 4,
};

// One title the player holds.
struct stUseTitle {
    uint32_t dwValue = 0;
    std::string strName;
    uint32_t dwState = 0;
};

class CPlayer : public CShape {
public:
    static constexpr int kBagSlots = 256;
    static constexpr int kEquipSlots = 10;

    CPlayer();
    ~CPlayer() override;

    // Runs the head of the auto-command queue each frame.
    void AutoMoveAI() override { RunAutoCommands(); }
    // Appends a command (owned from now on).
    void AddAutoCommand(CShapeAutoCommandBase* pCommand);
    // One step of the queue: the head's exec; a done head is freed.
    void RunAutoCommands();
    size_t GetAutoCommandCount() const { return m_queAutoCommand.size(); }
    const std::deque<CShapeAutoCommandBase*>& GetAutoCommands() const { return m_queAutoCommand; }
    // Runs the player script's function with the text: 1 when there is no
    // script or the call was not refused, 0 while the script is suspended.
    int OnNotify(const char* pszFunc, const char* pszData);

    // A fresh pet record in place of the current one (created when there is none).
    void NewSprit();
    CSpirit* GetSpirit() const { return m_pSpirit; }

    // One movement step from the key flags (the world fills this in).
    virtual void PlayerMove() {}
    // Clears the four key flags.
    void KeyMoveClear();
    // 1 while the player fights on its own (idle fight).
    int InGuaJi() const { return m_bGuaJi ? 1 : 0; }
    uint32_t GetGuaJiLastTime() const { return m_dwGuaJiLastTime; }
    void SetGuaJiLastTime(uint32_t dw) { m_dwGuaJiLastTime = dw; }

    // ---- Role JSON ----

    // Decodes the role JSON text ("rolebase", "items", "bags", "svars"); 1 on
    // success, 0 when the text is not a JSON object.
    int json_decode(const char* pszText, size_t nLength);
    const tagRoleBase& GetRoleBase() const { return m_roleBase; }

    // ---- Role variables ----

    // A role variable as int; 0 when missing or a text.
    int GetVarInt(const char* pszName) const;
    // A text variable; "" when missing or an integer.
    std::string GetVarString(const char* pszName) const;
    // True when the variable has an entry (with or without value).
    bool HasVar(const char* pszName) const;
    void SaveVarInt(const char* pszName, int nValue);
    void SaveVarString(const char* pszName, const char* pszValue);
    // An entry without value.
    void SaveVarEmpty(const char* pszName);

    // ---- Goods ----

    // Stores the item by uuid (the player owns it) and puts it into the
    // first free bag slot; that slot, or -1 when the bag is full.
    int AddGoods(CGoods* pGoods, bool bGain);
    // Frees the item's slot and deletes it.
    void DelGoodsInBags(CGoods* pGoods);
    void SetGoodsInBags(int nSlot, CGoods* pGoods, bool bFlag);
    void SetGoodsInEquip(int nPos, CGoods* pGoods);
    CGoods* GetGoodsByID(const char* pszUUID) const;
    CGoods* GetGoodsInBag(int nSlot) const;
    CGoods* GetGoodsInEquip(int nPos) const;
    int GetGoodsPosInEquip(const char* pszUUID) const;
    int GetFreePosCountInBags() const;
    size_t GetGoodsCount() const { return m_mapGoods.size(); }
    // Rebuilds the backpack page's records (counted for the state readers).
    void GetBackPackData() { ++m_nBackPackRefresh; }
    void AddGoods2PickUP(const char* pszJson);
    void CleanupPickUPGoods();
    const std::vector<CGoods*>& GetPickUpGoods() const { return m_vPickUp; }

    // ---- Currencies (a set flag announces gains) ----

    void SetGold(uint32_t v, bool bShow) { Announce(m_money.dwGold, v, bShow); }
    void SetMoney(uint32_t v, bool bShow) { Announce(m_money.dwMoney, v, bShow); }
    void SetAchievement(uint32_t v) { m_money.dwAchievement = v; }
    void SetCritters(uint32_t v, bool bShow) { Announce(m_money.dwCritters, v, bShow); }
    void SetExp(uint32_t v, bool bShow) { Announce(m_money.dwExp, v, bShow); }
    void SetVipExp(uint32_t v) { m_money.dwVipExp = v; }
    void SetOccLevel(uint32_t v) { m_money.dwOccLevel = v; }
    void SetEssence(uint32_t v, bool bShow) { Announce(m_money.dwEssence, v, bShow); }
    void SetEnergy(uint32_t v, bool bShow) { Announce(m_money.dwEnergy, v, bShow); }
    const tagRoleMoney& GetMoneyInfo() const { return m_money; }

    // ---- Scene and fight ----

    bool IsMeInTeam() const { return m_bInTeam; }
    void SetLineId(int nLine) { m_nLineID = nLine; }
    int GetLineId() const { return m_nLineID; }
    int GetReturnScene() const { return m_nReturnScene; }
    void SetReturnScene(int nScene) { m_nReturnScene = nScene; }
    tagPlayerFinalProperty& GetPlayerFinalProperty() { return m_finalProperty; }
    // The learnt level of a skill (1 until the role's skills are read).
    int GetSkillLevel(int) const { return 1; }
    // Stores the best combo count as the role variable "MAX_LIANJI_TIME".
    void SetMaxLianJiTime(int nCount) { SaveVarInt("MAX_LIANJI_TIME", nCount); }
    void UpdatePlayerFinalProperty() { ++m_nFinalPropertyUpdates; }
    uint32_t GetFinalHP() const { return m_finalProperty.hp; }
    void ResetServerPlayer() {}
    void SaveMapScore(int nMap, int nScene, int nScore) { m_mapScore[{nMap, nScene}] = nScore; }
    void KeyMoveFromForOthers(float x, float y, float fDir, bool bLeft, bool bRight, bool bUp, bool bDown);
    void ExerciseOver(int nWin, int nResult)
    {
        m_nExerciseWin = nWin;
        m_nExerciseResult = nResult;
    }
    void ClearTitle() { m_vTitle.clear(); }
    void AddTitle(const stUseTitle& title) { m_vTitle.push_back(title); }
    void ScreenShowTitle() {}
    void PreLoadAllSkill() { ++m_nSkillPreloads; }
    // Mining: buffer 6 carries the state while it lasts.
    void BeginMining();
    void StopMining();
    // The role JSON's "ismining" and "mineposx".
    bool IsMiningInRole() const { return m_bRoleMining; }
    float GetMinePosX() const { return m_fMinePosX; }

    // ---- Quests and tasks (PlayerTask.cpp) ----

    bool IsHaveMainTask() const { return m_mainTask.nTaskID > 0; }
    int GetCurMainTaskId() const { return m_mainTask.nTaskID; }
    taskItem& GetMainTask() { return m_mainTask; }
    const std::map<int, taskItem>& GetCircleTasks() const { return m_mapCircleTask; }
    std::map<int, taskItem>& GetHuntTasks() { return m_mapHuntTask; }
    const std::map<int, taskItem>& GetDailyTasks() const { return m_mapDailyTask; }
    taskItem* GetTask(int nTaskID);
    int GetTaskPross(int nTaskID);
    int GetTaskState(int nTaskID);
    taskItem* GetVisalbeHuntTask();
    int GetShangJinTaskState(int nTaskID);
    int AddQuest(int nTaskID);
    int SetQuestFinish(int nTaskID);
    int UpdateQuest(int nTaskID, int nAdd, int nState);
    int DelQuest(int nTaskID);
    void ClearTask();
    void ClearDailyTask();
    void AddDailyTask(const taskItem& task);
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
    int StoreLuaVarValue(const char* pszFunc, const char* pszText, int n);
    // Global "onbattlewin" of the game manager's common script.
    int OnBattleWin(int nSceneID);

    // Direct commands.
    int UseGoods(const char* pszUUID, int nCount);
    int ReQuestGetBuffer(int nMonsterID, int nBufferID);
    // The command relayed back to this player through the server (1/50).
    int SendCmdToMe(Cmd::t_NullCmd* pCmd, int nLen);
    int OnFight(int a, int b, int c, int d, const char* pszName);
    int NextFloor();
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
    bool m_bBattleWin = false;
    // Set when the scene result arrived.
    int m_nSceneOver = 0;
    // Experience and money gained in the current scene.
    uint32_t m_dwSceneExp = 0;
    uint32_t m_dwSceneMoney = 0;
    std::vector<stUseTitle> m_vTitle;
    // Best score by (map, scene).
    std::map<std::pair<int, int>, int> m_mapScore;
    int m_nBackPackRefresh = 0;
    int m_nFinalPropertyUpdates = 0;
    int m_nSkillPreloads = 0;
    bool m_bRoleMining = false;
    float m_fMinePosX = 0.0f;
    int m_nExerciseWin = -1;
    int m_nExerciseResult = 0;
    // Gains announced by the currency setters: (old, new) pairs.
    std::vector<std::pair<uint32_t, uint32_t>> m_vAnnounced;

private:
    void Announce(uint32_t& dwField, uint32_t dwValue, bool bShow);
    void DecodeItems(json_t* pItems);
    void DecodeBags(json_t* pBags);
    void DecodeVars(json_t* pVars);
    void ClearGoods();

    struct tagVar {
        bool bInt = false;
        bool bText = false;
        int nValue = 0;
        std::string strValue;
    };
    std::map<std::string, tagVar> m_mapVar;
    tagRoleBase m_roleBase;
    tagRoleMoney m_money;
    std::map<std::string, CGoods*> m_mapGoods;
    CGoods* m_pBag[kBagSlots] = {};
    CGoods* m_pEquip[kEquipSlots] = {};
    std::vector<CGoods*> m_vPickUp;
    tagPlayerFinalProperty m_finalProperty;
    std::deque<CShapeAutoCommandBase*> m_queAutoCommand;
    CSpirit* m_pSpirit = nullptr;
    int m_nLineID = 1;
    int m_nReturnScene = 0;

    // Auto-walk
    void QueueWalkToNpc(CMonster* pNpc, const char* pszName);
    bool QueueRouteHop();
    bool m_bAutoXunLu = false;
    std::string m_strAutoTarget;
    int m_nMapGuideA = -1;
    int m_nMapGuideB = -1;
    std::map<int, CMiniMapPage::tagSCENETRAININFO> m_mapSceneRoute;

    // Quests and tasks
    void AppendTaskEntry(std::string& strOut, const char* pszKind, int nTaskID);
    int TaskStateAtNpc(const taskItem& task, const char* pszNpc, bool bNeedAutoAccept0, std::string& strOut);
    taskItem m_mainTask{0, 0, 0, 0, 1};
    std::map<int, taskItem> m_mapCircleTask;
    std::map<int, taskItem> m_mapHuntTask;
    std::map<int, taskItem> m_mapDailyTask;
    bool m_bEnterGate = false;
};
