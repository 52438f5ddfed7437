#pragma once
// A scene of the world: the root object owning the map, the actors, goods and
// effects in it and the scene's script. Set up from its configuration
// (StartScene), opened when loading ends (OnLoadingFinished), then updated and
// drawn every frame; also answers the queries and object operations scripts
// use over its children.

#include <list>
#include <map>
#include <string>
#include <vector>

#include "scene/GameObject.h"
#include "scene/SceneConfigMgr.h"

// The result kinds that dealWithResult tells apart.
enum SCENEFAILEDTYPE {
    SCENEFAILED_NONE = 0,
    SCENEFAILED_KILLALL = 1,
    SCENEFAILED_KILLALL_EX = 2,
    SCENEFAILED_TIMED = 3,
    SCENEFAILED_KEYMONSTER = 4,
    SCENEFAILED_GUARD = 5,
};

class CMap;
class CShape;
class CPlayer;
class CMonster;
class CEffect;
class CGoods;

// A monster to create when the scene opens.
struct tagMCreate {
    uint32_t dwObjectID = 0;
    uint32_t dwMonsterID = 0;
    float fPosX = 0.0f;
    float fPosY = 0.0f;
    bool bPreLoad = false;
    uint32_t dwSleepTime = 0;
    // Created only to load its resources: deleted again once preloaded.
    bool bDelAfterLoad = false;
    bool bExpend = false;
};

// A goods drop of a monster.
struct tagSingleSceneData {
    bool bDropped = false;
    std::string strName;
    uint32_t dwCount = 0;
};

class CScene : public CGameObject {
public:
    CScene();
    ~CScene() override;

    // A new scene of the id (a CPublicScene); the caller owns it.
    static CScene* CreateScene(int nSceneID);

    // ---- Lifecycle ----
    void StartScene();
    virtual void OnLoadingFinished();
    void PlayBgMusic();

    // ---- Frame ----
    void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    void Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    void Display2DContent() override;
    // While the scene's 2D pass runs: the main player's name plate box (left,
    // right, low, high), worked out once a frame at the start of the pass;
    // false when the main player shows no plate.
    bool In2DPass() const { return m_b2DPass; }
    bool MainPlateBoxOfPass(float* pBox) const;
    void DisplayBloodText() override;
    virtual void DisplayMap(CMainCamera* pCamera, vx::math::Frustum* pFrustum);

    // ---- Events ----
    // A tap on the world: a tapped monster becomes the selection, a tapped
    // player opens the action popup.
    virtual void OnClickScene(float fScreenX, float fScreenY);
    virtual void OnShapeDied(CShape* pDead, CShape* pKiller);
    virtual void OnShapeEnter(CShape* pShape);
    virtual void OnShapeLeave(CShape*) {}
    virtual void OnPlayerUpdate(CPlayer*) {}
    virtual void OnPlayerHurt(CPlayer*) {}
    virtual void OnPlayerMove(CPlayer*) {}
    virtual void OnShapeUseSkill(CShape*) {}
    virtual void OnShapeSkillStop(CShape*) {}
    // Scene type 0 and 9 summon locally; others ask the server.
    virtual int CreateCallMonster(uint32_t dwTableID, CShape* pSource, float x, float y);

    // ---- Bounds ----
    float GetMinPosX() const { return m_fMinPosX; }
    void SetMinPosX(float x) { m_fMinPosX = x; }
    float GetMaxPosX() const { return m_fMaxPosX; }
    void SetMaxPosX(float x) { m_fMaxPosX = x; }
    float GetMinPosY() const { return m_fMinPosY; }
    void SetMinPosY(float y) { m_fMinPosY = y; }
    float GetMaxPosY() const { return m_fMaxPosY; }
    void SetMaxPosY(float y) { m_fMaxPosY = y; }
    float GetNextMinPosX() const { return m_fNextMinPosX; }
    void SetNextMinPosX(float x) { m_fNextMinPosX = x; }

    // ---- Plain state ----
    int GetSceneID() const { return static_cast<int>(m_property.dwID); }
    int GetSceneConfigID() const { return m_nSceneConfigID; }
    int GetSceneType() const { return SceneType; }
    // Role data: the PvP flag (final HP counts four times).
    bool isPVP() const { return m_bPVP; }
    void SetSceneType(int nType) { SceneType = nType; }
    ESCENELEVEL GetSceneLevel() const { return m_eSceneLevel; }
    void SetSceneLevel(ESCENELEVEL eLevel) { m_eSceneLevel = eLevel; }
    uint32_t GetActiveState() const { return m_dwActiveState; }
    void SetActiveState(uint32_t dwState) { m_dwActiveState = dwState; }
    bool GetConnect() const { return m_bConnect; }
    void SetConnect(bool bConnect) { m_bConnect = bConnect; }
    int GetMsgState() const { return m_nMsgState; }
    void SetMsgState(int nState) { m_nMsgState = nState; }
    // Game clock of the slow kill that paused the sound; -1 for none.
    int32_t GetMusicRecoverTime() const { return m_nMusicRecoverTime; }
    // Potion recoveries used in this scene (the fight HUD's potion button).
    int m_nRecoverCount = 0;
    void SetSlow(bool bOn) { m_bSlowMotion = bOn; }
    void SetBlack(bool bOn) { m_bBlack = bOn; }
    bool GetIsSceneLoadFinish() const { return m_bLoadFinished; }
    void SetNeedSyncAIMessage(bool bOn) { m_bNeedSyncAIMessage = bOn; }
    bool GetNeedSyncAIMessage() const { return m_bNeedSyncAIMessage; }
    bool GetSharedFight() const { return m_bSharedFight; }
    void SetSharedFight(bool bOn) { m_bSharedFight = bOn; }
    void SetAutoCreateMonster(bool bOn) { m_bAutoCreateMonster = bOn; }
    CMap* GetMap() const { return m_pMap; }
    float GetStageRightBound() const { return m_fStageRightBound; }
    const std::vector<uint32_t>& GetPreLoadModelIDs() const { return m_vecPreLoadModel; }
    const std::vector<tagMCreate>& GetPreLoadMonsters() const { return m_vecPreLoadMonster; }
    const std::string& GetBgMusic() const { return m_strBgMusic; }

    // ---- Queries over the children (first match in key order) ----
    CMonster* GetMonsterByID(uint32_t dwID);
    CPlayer* GetPlayerByID(uint32_t dwID);
    // The player child (mercenaries are players) with that id.
    CPlayer* FindMonsterById(uint32_t dwID);
    CPlayer* GetFightingGeneral();
    // The monster child of the monster-table id.
    CMonster* GetGeneral(int nTableID);
    // The first player other than the main player that is a general's body.
    CPlayer* GetGeneral();
    // The first monster whose monster-table name ("ORGName") is the text.
    CMonster* FindNpcByOriname(const char* pszName);
    // The nearest player or monster the shape may hurt, closer than the range.
    CShape* GetCanAttackNearestShape(CShape* pShape, float fRange);
    // Children the shape may hurt within half a screen of the camera.
    int getAroundPlayerCount(CShape* pShape);
    CShape* getAroundPlayerWithIndex(int n);
    CPlayer* GetOtherPlayer();
    CPlayer* GetFirstPlayer(int nCamp);
    void GetPlayerByCamp(std::map<uint32_t, uint32_t>& mapOut, int nCamp);
    int GetArroundShapeNum(float x, float y, float r);
    int GetArroundShapeNumEx(float x, float y, float dx, float dy);
    int GetPlayArroundShapeNum(float x, float y, float r);
    CShape* GetArroundShape(int n);
    CShape* GetPlayArroundShape(int n);
    int GetMonsterCount();
    // 1 when the screen point lies in the screen box of a monster.
    int PtInMonster(float fScreenX, float fScreenY);
    // 1 when a monster child was summoned by another object.
    int IsThereSummonMonster();
    // Column "SCENEDIFFICULTY" of the customs-pass table for the scene id.
    int GetSceneDifficult();
    int CheckIsGoodsPick();
    // The game manager's show-ready-go flag.
    bool GetShowReadyGo();
    // A random walkable point in the bounds; x -10 when none was found in time.
    void GetRandPos(float& x, float& y);

    // ---- Road cells of the scene's road map ----
    int IsRoad(int nCell);
    int GetLastRoadIndex();
    int IsMainRoad(int nCell);
    float GetOffsetX();
    float GetOffsetY();
    float GetCellSize();

    // ---- Objects ----
    CEffect* AddEffect();
    // Every goods near the main player starts flying to it.
    void PickupAllGoods();
    void DeleteShape(int nType, int nID);
    void DeleteAll();
    uint32_t AssignID() { return AutoGetObjectID(); }
    void AddScriptValue(const char* pszName, int nValue);
    int GetScriptValue(const char* pszName);
    void AddPreLoadModelID(uint32_t dwModelID) { m_vecPreLoadModel.push_back(dwModelID); }
    // A monster for the loading page; only the first 10 of one id are preloaded.
    void AddPreLoadMonster(uint32_t dwObjectID, uint32_t dwMonsterID, float x, float y, uint32_t dwSleepTime,
                           bool bDelAfterLoad);
    // The endless tower floor's monsters and NPCs replace the preload list.
    void PreLoadTongtianta(int nFloor);
    // Debug: re-runs the parked scripts, then re-initialises the actors'
    // cached skills and reloads and restarts the actors' own scripts.
    void ReLoadSkillLua();
    void SleepChild();
    void SleepCurStageMonster(uint32_t dwMillis, int nCount);
    // Monsters of the camp sleep without end and are hidden.
    void SleepChildByCamp(int nCamp);
    void WakeUpChild();
    void StartChild();
    // Freezes the fight: skills and effects stop, monsters stand and sleep.
    void StopChild();
    // Wakes the monster after its activation time, no longer god.
    void ActiveMonster(uint32_t dwID);
    void QTEBegin(uint32_t dwShapeID);
    void QTEEnd();
    bool CheckQTE() const { return m_bQTE; }
    uint32_t GetQTEShapeID() const { return m_dwQTEShapeID; }

    // ---- Server-driven scene state ----

    // The stage state from the scene configuration.
    void ResetSceneInfo();
    // A monster child with the object id (reusing a parked one); one there
    // with that id is parked first.
    CMonster* CreateMonster(uint32_t dwObjectID);
    // Dropped goods at the position, kept inside the scene bounds.
    CGoods* CreateGoods(float x, float y, const char* pszGoodsKey, int nCount);
    CGoods* CreateGoods(const char* pszJson, float x, float y);
    // Goods of the table name; null when the name is unknown.
    CGoods* CreateGoodsByName(const char* pszName, float x, float y, int nCount);
    CEffect* GetEffectByCellIndex(int nCell);
    void DeleteEffectByCellIndex(int nCell);
    void ResetAllMonsterCommander(bool bOn);
    // Every living enemy monster but story monsters and a few kept ids sleeps hidden at (-2, -2).
    void HideAllMonster();
    // Asks the server (sub-id 254) for listed players not shown yet and
    // deletes shown players missing from the list.
    void UpdateListShow(const uint32_t* pIDs, uint32_t nCount);
    // The fight page's go indicator.
    void ShowGo(int nValue);
    uint32_t GetSceneObjectID() const { return m_dwSceneObjectID; }
    void SetSceneObjectID(uint32_t dwID) { m_dwSceneObjectID = dwID; }
    // Object ids of the dead monsters (key and value).
    std::map<uint32_t, uint32_t>& GetDeadMonsters() { return m_mapKilledStageMonster; }
    // The single-player scene's result records by group key.
    std::map<uint32_t, std::list<tagSingleSceneData>>& GetSingleSceneData() { return m_mapDrop; }
    void SetMultiPlayer(bool bOn) { m_bSharedFight = bOn; }
    bool IsMultiPlayer() const { return m_bSharedFight; }
    int GetStageInfoResets() const { return m_nStageInfoResets; }
    const std::vector<uint32_t>& GetRequestedPlayers() const { return m_vRequestedPlayers; }

    // 1 when occupation 3's summon is in the scene (skill 42 is then held back).
    int IsWolfDead();
    int SceneType = 0;
    int isfightmap = 0;
    // The configuration's bshowteammemberhphead.
    bool IsShowMemberHpHead() const { return m_bShowMemberHpHead; }
    bool m_bSlowMotion = false;
    bool m_bBlack = false;
    bool m_bConnect = true;
    // ---- Talk: set while a story talk (or a head talk) runs ----
    bool m_bTalk = false;

protected:
    void SendEnterScene();
    void SendLoadingFinished();
    // Opening steps of OnLoadingFinished: pages asked for before the scene
    // loaded, the pages of the scene's kind, the town's prompts, the guides.
    void OpenRequestedPages(CPlayer* pMain);
    void OpenSceneKindPages();
    void RefreshTownPrompts(CPlayer* pMain);
    void StartLoadGuides(CPlayer* pMain);

    std::map<uint32_t, std::list<tagSingleSceneData>> m_mapDrop;
    uint32_t m_dwActiveState = 1;
    float m_fMaxPosX = 15.0f;
    float m_fMinPosX = 0.0f;
    float m_fMaxPosY = -1.0f;
    float m_fMinPosY = -2.8f;
    float m_fNextMinPosX = 0.0f;
    bool m_b2DPass = false;
    bool m_bMainPlate = false;
    float m_fMainPlate[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    CMap* m_pMap;
    bool m_bSharedFight = false;
    bool m_bShowMemberHpHead = false;
    int m_nSceneConfigID = 0;
    int m_nTotalMonsterNum = 0;
    int m_nKilledCount = 0;
    std::map<uint32_t, uint32_t> m_mapKilledStageMonster;
    std::vector<uint32_t> m_vecPreLoadModel;
    std::vector<tagMCreate> m_vecPreLoadMonster;
    std::map<uint32_t, int> m_mapPreLoadCount;
    std::string m_strBgMusic;
    std::vector<CShape*> m_vecAround;
    std::vector<CShape*> m_vecPlayer;
    int32_t m_nMusicRecoverTime = -1;
    int m_nMsgState = -1;
    uint32_t m_dwClickMarker = 0;
    bool m_bQTE = false;
    uint32_t m_dwQTEShapeID = 0;
    uint32_t m_dwSceneObjectID = 0;
    ESCENELEVEL m_eSceneLevel = ESCENELEVEL_EASY;
    float m_fStageRightBound = 0.0f;
    bool m_bLoadFinished = false;
    bool m_bNeedSyncAIMessage = false;
    std::map<std::string, int> m_mapScriptValue;
    bool m_bAutoCreateMonster = true;
    bool m_bPVP = false;
    uint32_t m_dwTotalTime = 0;
    bool m_bClockStopped = false;
    int m_nStageInfoResets = 0;
    std::vector<uint32_t> m_vRequestedPlayers;

    // ---- Stages, waves and drops ----
public:
    void enterStage(int nStage);
    int isEnterNextStage(ESCENELEVEL eLevel, int nStage);
    int CreateMonsterByStage(ESCENELEVEL eLevel, int nStage, int nMax);
    int CreateMonsterByStage();
    void alterEndInfo();
    void SetSceneTime(bool bCountDown, uint32_t dwMillis);
    uint32_t GetSceneTime() const { return m_dwSceneTime; }
    void SetStopSceneTime(bool b) { m_byStopped = b ? 1 : 0; }
    bool IsSceneTimeStopped() const { return m_byStopped != 0; }
    int GetCurRefreshNum() const { return m_nCurStage; }
    int GetCurSceneRefresh() const { return m_nStageCount; }
    int GetFailType() const { return m_nFailType; }
    int GetRemainMonsters() const { return m_nRemainMonsters; }
    int GetLiveStageMonsters() const { return m_nLiveStageMonsters; }
    int GetStageMax() const { return m_nStageMax; }
    int GetLastEnteredStage() const { return m_nLastEnteredStage; }
    bool IsWon() const { return m_byWon != 0; }
    bool IsTimedOut() const { return m_byTimedOut != 0; }
    bool IsResultPending() const { return m_byResultPending != 0; }
    bool IsResultDealt() const { return m_byResultNotDealt == 0; }
    bool IsCountDownRunning() const { return m_byCountDownRunning != 0; }
    int GetKilledCount() const { return m_nKilledCount; }
    // Monsters to kill, from the configuration (0 = none).
    int GetTotalMonsterNum() const { return m_nTotalMonsterNum; }
    float GetTotalTime() const { return m_fTotalTime; }
    void SetTotalTime(float f) { m_fTotalTime = f; }
    void setLieShaRun(bool b) { m_byNextStageAllowed = b ? 1 : 0; }
    bool getLieShaRun() const { return m_byNextStageAllowed != 0; }
    CMonster* getLieShaKeyMonster();
    // The player's fighting general joins the fight at its side; 1 when it did.
    int AddGeneralInScene(CPlayer* pPlayer);
    CPlayer* getFightWuJiang() const { return m_pFightGeneral; }
    // Object ids of the counted stage monsters alive, sorted.
    const std::vector<uint32_t>& GetStageMonsterList() const { return m_vecStageMonster; }
    void KillAll();
    void KillAllMonster(bool bAll);
    void KillZhaoHuanMonster();
    void MonsterEffect(float x);
    // The scene clocks of the fail type, run by the update walk.
    void UpdateStageClocks(uint32_t dwElapse);
    // Steps 19 and 20 of opening a scene: stage 0's monsters, the count-down
    // and the secondary objectives.
    void OpenStagesAndObjectives();
    void setCountDownVisible(bool b);
    bool IsCountDownVisible() const { return m_bCountDownVisible; }

    // ---- Objectives and results ----
    void SceneSecondDataBegin(int n);
    void SceneSecondCheck(int nKind, int n, int nValue);
    int SceneSecondIsFinish(int n);
    int SceneSecondGetType(int n) const { return n == 1 ? m_nSecondType[0] : m_nSecondType[1]; }
    void SetSceneSecondType(int n, int nType);
    void SceneSecondClear();
    int CaculateSceneSecond();
    int dealWithResult(int nFailType);
    void SendSceneCaculateMsg(int nUnused, int nResult);
    // Step 7 of the update walk: the result once, then the scene-over report.
    void UpdateResultAndReport();

    // ---- Peer syncs ----
    void BottleSync(CShape* pShape);
    void SyncMainPlayerDown(int nValue);
    void SendAllCannotBeAttack();
    void regPlayerDieFunction(const char* pszName) { m_strPlayerDieFunction = pszName ? pszName : ""; }
    const std::vector<uint32_t>& GetShownPlayers() const { return m_vShownPlayers; }
    // Death of the main player or an own mercenary: the fail page unless a
    // die function is registered.
    void OnMainPlayerDied(CShape* pDead, CShape* pKiller);

protected:
    // Stage state.
    uint32_t m_dwSceneTime = 0;
    uint8_t m_byCountDownMode = 0;
    uint8_t m_byStopped = 0;
    int m_nCurStage = 0;
    int m_nRemainMonsters = 0;
    int m_nStageCount = 0;
    int m_nLiveStageMonsters = 0;
    int m_nNextEntry = 0;
    int m_nStageMax = 0;
    SceneConfig* m_pConfig = nullptr;
    int m_nRemainKeyMonsters = 0;
    uint8_t m_byKeyMonstersDead = 0;
    uint8_t m_byFinalStagePending = 1;
    std::vector<uint32_t> m_vecStageMonster;
    int m_nFailType = 1;
    int m_nLastEnteredStage = 0;
    int m_nExerciseTimer = 0;
    uint8_t m_byCountDownRunning = 0;
    uint8_t m_byNextStageAllowed = 0;
    uint8_t m_byWon = 0;
    uint8_t m_byTimedOut = 0;
    uint8_t m_byNpcDied = 0;
    uint8_t m_byResultPending = 0;
    uint8_t m_byKeyMonsterKilled = 0;
    uint8_t m_byResultNotDealt = 1;
    uint32_t m_dwKeyMonsterID = 0;
    uint32_t m_dwNpcObjectID = 0;
    float m_fStageCountDown = 0.0f;
    float m_fTotalTime = 0.0f;
    bool m_bCountDownVisible = false;
    CPlayer* m_pFightGeneral = nullptr;

    // Objectives: kinds, success flags and the parameters both share.
    struct tagKillEntry {
        int nMonsterID = 0;
        int nLimit = 0;
        int nKilled = 0;
    };
    int m_nSecondType[2] = {-1, -1};
    uint8_t m_bySecondSuccess[2] = {1, 1};
    uint32_t m_dwHPLimit = 0;
    int m_nCountLimit = 0;
    int m_nCount = 0;
    int m_nTarget = 0;
    int m_nCounter = 0;
    int m_nStageLimit = 0;
    int m_nStageReached = 0;
    float m_fNpcHPShare = 0.0f;
    int m_nForbidden[3][2] = {{0, 1}, {0, 1}, {0, 1}};
    std::vector<tagKillEntry> m_vKillList;
    std::vector<tagKillEntry> m_vSpareList;

    // Peer state.
    std::vector<uint32_t> m_vShownPlayers;
    std::string m_strPlayerDieFunction;

    // ---- Script-facing forms ----
public:
    // A random walkable point (x -10 when none was found).
    kmVec2 GetRandPos();
    // Wakes the monster as ActiveMonster does and returns it; nil when absent.
    CMonster* ActiveMonsterForScript(uint32_t dwID);
    // The script form: the pointer counts only when it is an object of this
    // scene (a monster gives its table id, another object its id); any other
    // pointer is logged and taken as null.
    void SceneSecondCheck(int nKind, int n, void* pObject);
    int dealWithResult(SCENEFAILEDTYPE eType) { return dealWithResult(static_cast<int>(eType)); }
    // The live child at that address, or null (the address is only compared).
    CGameObject* FindLiveChild(const void* pObject) const;
};


extern int g_sceneNum;
