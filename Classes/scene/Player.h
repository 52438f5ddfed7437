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

class CPlayer;

// Live player objects.
extern int g_playerNum;

// A command of the player's auto-command queue; exec returns 1 when done.
class ACAutoCommand {
public:
    explicit ACAutoCommand(int nKind) : m_nKind(nKind) {}
    virtual ~ACAutoCommand() {}
    virtual int exec(CPlayer* pPlayer) = 0;
    int m_nKind;
};

// A server notify for the player's script (kind 4), delivered once the script
// is not suspended.
class ACDelayedNotify : public ACAutoCommand {
public:
    ACDelayedNotify(const char* pszFunc, const char* pszData)
        : ACAutoCommand(4), m_strFunc(pszFunc ? pszFunc : ""), m_strData(pszData ? pszData : "")
    {
    }
    int exec(CPlayer* pPlayer) override;
    std::string m_strFunc;
    std::string m_strData;
};

// A scene change the server ordered with a delay: requests the scene once
// the game clock reaches the due time.
class ACAutoChangeScene : public ACAutoCommand {
public:
    ACAutoChangeScene(int nSceneID, uint32_t dwDueTime) : ACAutoCommand(1), m_nSceneID(nSceneID), m_dwDueTime(dwDueTime) {}
    int exec(CPlayer* pPlayer) override;
    int m_nSceneID;
    uint32_t m_dwDueTime;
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

    // Runs the auto-command queue each frame.
    void AutoMoveAI() override { CheckAutoCommands(); }
    // Appends a command (owned from now on).
    void AddAutoCommand(ACAutoCommand* pCommand);
    // Runs the queue from the front; a command not done stays, and so do the ones behind it.
    void CheckAutoCommands();
    size_t GetAutoCommandCount() const { return m_queAutoCommand.size(); }
    const std::deque<ACAutoCommand*>& GetAutoCommands() const { return m_queAutoCommand; }
    // Runs the player script's function with the text: 1 when there is no
    // script or the call was not refused, 0 while the script is suspended.
    int OnNotify(const char* pszFunc, const char* pszData);

    // A fresh pet record in place of the current one (created when there is none).
    void NewSprit();
    CSpirit* GetSpirit() const { return m_pSpirit; }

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
    // Sends a command of this player to the game server.
    void SendCmdToMe(Cmd::t_NullCmd* pCmd, int nLen);
    void SetLineId(int nLine) { m_nLineID = nLine; }
    int GetLineId() const { return m_nLineID; }
    int GetReturnScene() const { return m_nReturnScene; }
    void SetReturnScene(int nScene) { m_nReturnScene = nScene; }
    tagPlayerFinalProperty& GetPlayerFinalProperty() { return m_finalProperty; }
    // Stores the best combo count as the role variable "MAX_LIANJI_TIME".
    void SetMaxLianJiTime(int nCount) { SaveVarInt("MAX_LIANJI_TIME", nCount); }
    virtual void UpdatePlayerFinalProperty() { ++m_nFinalPropertyUpdates; }
    uint32_t GetFinalHP() const { return m_finalProperty.hp; }
    void ResetServerPlayer() {}
    void SendMsgRequireMyLadderRank() { ++m_nLadderRankRequests; }
    void SaveMapScore(int nMap, int nScene, int nScore) { m_mapScore[{nMap, nScene}] = nScore; }
    void OnBattleWin(int nSceneID);
    void KeyMoveFromForOthers(float x, float y, float fDir, bool bLeft, bool bRight, bool bUp, bool bDown);
    void ExerciseOver(int nWin, int nResult)
    {
        m_nExerciseWin = nWin;
        m_nExerciseResult = nResult;
    }
    void ClearTitle() { m_vTitle.clear(); }
    void AddTitle(const stUseTitle& title) { m_vTitle.push_back(title); }
    void ScreenShowTitle() {}
    // Mining: buffer 6 carries the state while it lasts.
    void BeginMining();
    void StopMining();
    // The role JSON's "ismining" and "mineposx".
    bool IsMiningInRole() const { return m_bRoleMining; }
    float GetMinePosX() const { return m_fMinePosX; }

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
    // Frees every queued auto command.
    void CancelAutoCommands();
    // Runs the first queued command; a finished one is freed.
    void RunOneAutoCommand();
    // A level change was seen (the property-change display shows it).
    bool m_bLevelChanged = false;
    void BeginGuaJi();
    void StopGuaJi();
    CPlayer* GetEnemy();
    uint32_t GetNPTime() override;
    int GetFightPowerValue() override { return GetVarInt("PLAYER_POWER"); }
    float GetNPSkillScale() const { return m_fNPSkillScale; }
    void SetNPSkillScale(float f) { m_fNPSkillScale = f; }
    bool IsGeneralBody() const { return m_bGeneralBody; }
    void SetGeneralBody(bool b) { m_bGeneralBody = b; }
    void SetXULI(bool b) { m_bXuLi = b; }
    bool GetXULI() const { return m_bXuLi; }
    void SetHandleCanBeAttack(bool b) { m_bHandleCanBeAttack = b; }
    bool GetHandleCanBeAttack() const { return m_bHandleCanBeAttack; }
    virtual uint32_t GetBufferHPRecoverAdd();
    virtual uint32_t GetBufferMPRecoverAdd();
    // The record's MP plus the buffers' MP addition.
    uint32_t GetFinalMP();
    // Copies the four key flags under the key mutex (the touch handler writes them).
    void TakeKeySnapshot();
    const std::string& GetEquipBeforeLastChange(int nPos) const { return m_strEquipBefore[nPos]; }
    uint32_t GetEquipChangeTime() const { return m_dwEquipChangeTime; }

    float m_fAngerTickInterval = 0.0f;
    int m_nAngerSkillTime = 0;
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
    void ClientSetSkillpos(int nSlot, int nID);
    void CleanSkillID(int nSlot, int nID);
    void ForgetSkillID(int nID);
    void RemovePosSikll();
    std::map<int, int> GetAllNormalSkillID();
    int GetCanUseSkillID();
    virtual int GetRandSkillID();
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
    const std::map<int, int>& GetSkillPosMap() const { return m_mapSkillPos; }
    std::map<int, int> m_mapSkillWeight;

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
    int m_nLadderRankRequests = 0;
    int m_nSkillPreloads = 0;
    bool m_bRoleMining = false;
    float m_fMinePosX = 0.0f;
    int m_nExerciseWin = -1;
    int m_nExerciseResult = 0;
    // Gains announced by the currency setters: (old, new) pairs.
    std::vector<std::pair<uint32_t, uint32_t>> m_vAnnounced;

private:
    // Player actor.
    bool ReadSkillCost(int nID, uint32_t& dwHP, uint32_t& dwMP, uint32_t& dwNq) const;
    bool SkillQualifies(int nID, bool bAllowAnger);
    void StepAxis(int nAxis, float fDistance, const RECTF& rcShape);
    void TrackEquipment(bool& bChanged);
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
    float m_fNPSkillScale = 1.0f;
    bool m_bSyncedKey[4] = {};
    float m_fSyncedDir = 0.0f;
    float m_fSyncedSpeed = 0.0f;
    int m_nLastLevel = 0;
    std::string m_strEquip[kEquipSlots];
    std::string m_strEquipBefore[kEquipSlots];
    uint32_t m_dwEquipChangeTime = 0;
    bool m_bGeneralBody = false;
    int m_nPetID = 0;
    int m_nPetLevel = 0;
    int m_nPetStage = 0;
    // Skill slots.
    std::map<int, int> m_mapSkill;
    std::map<int, int> m_mapSkillPos;
    std::map<int, int> m_mapSuperSkill;
    int m_nHiddenSkill = -1;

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
    std::deque<ACAutoCommand*> m_queAutoCommand;
    CSpirit* m_pSpirit = nullptr;
    int m_nLineID = 1;
    int m_nReturnScene = 0;
};
