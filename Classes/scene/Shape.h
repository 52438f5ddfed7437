#pragma once
// Actor base of everything that moves, fights or is drawn as a model in a
// scene: stats with clamped HP, MP and anger, timed status windows, straight
// and path moves, pushes, jumps, the action queue, skills, hits and death,
// flying blood numbers and the ordered per-frame update. Main thread only.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "km/km.h"
#include "scene/AI.h"
#include "scene/GameObject.h"
#include "scene/PathAStar.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModelInstance.h"

class CSkill;
class CBuffer;
class CEffect;
class CScene;
class CPlayer;
namespace vx {
namespace ui {
class TextEx;
}
}  // namespace vx

enum { SHAPE_NORMAL = 0, SHAPE_DOWN = 1, SHAPE_GOD = 2, SHAPE_KNOWEN = 255 };

enum E_BLOOD_TYPE {
    BLOOD_SHANBI = 1,
    BLOOD_ZHONGDU = 2,
    BLOOD_LIUXUE = 3,
    BLOOD_BAOJI = 4,
    BLOOD_PAIRATTACK = 5,
    BLOOD_BEATTACK = 6,
    BLOOD_ATTACK = 7,
    BLOOD_POISION = 8,
    BLOOD_LIGHT = 9,
    BLOOD_ICE = 10,
    BLOOD_FIRE = 11,
    BLOOD_FANTAN = 12,
    BLOOD_ZHUOSHAO = 13,
    BLOOD_SUCK = 14,
    BLOOD_ADDHP = 15,
    BLOOD_ADDMP = 16,
    BLOOD_ADDEXP = 17,
    BLOOD_SUBMP = 18,
    BLOOD_SUBHP = 19,
    BLOOD_OTHER = 20,
};

enum E_ATTACHPOINT_TYPE {
    attach_point_head = 0,
    attach_point_neck = 1,
    attach_point_back_grip0 = 4,
    attach_point_chest = 11,
    attach_point_hand_left_hold = 12,
    attach_point_hand_right_hold = 13,
    attach_point_hand_right_inverthold = 15,
    attach_point_down = 22,
    attach_point_nums = 23,
};

struct tagActionInfo {
    std::string strActionName = "s000";
    int nLoopTimes = 1;
};

// A skill-table row (a skill's own copy, or the actor's scratch copy).
struct tagSkillInfo {
    int nID = 0;
    int nLevel = 0;
    int nAttackType = 0;
    uint32_t dwTalkID = 0;
    uint8_t bySkillType = 0;
    float fLeft = 0.0f;
    float fTop = 0.0f;
    float fRight = 0.0f;
    float fBottom = 0.0f;
    float fRadius = 0.0f;
    std::string strAI;
    uint8_t byNoScript = 0;
    uint32_t dwHP = 0;
    uint32_t dwNq = 0;
    uint32_t dwMP = 0;
    int nConsumeType = 0;
    int nHardStraight = 0;
    float fHitDownRate = 0.0f;
    uint8_t byBreak = 0;
    float fBufferRate = 0.0f;
    uint32_t dwCoolDown = 0;
    std::vector<uint32_t> vecTargetBuffer;
    std::vector<uint32_t> vecSelfBuffer;
    float fComboMP = 0.0f;
    int nDrift = 0;
    float fDriftNum = 0.0f;
    float fBaseNum = 0.0f;
    int nMaxLevel = 0;
};

// One flying damage or heal number.
struct tagBloodText {
    bool bFree = true;
    uint32_t dwValue = 0;
    uint32_t dwStart = 0;
    int nAlpha = 255;
    float fX = 0.0f;
    float fY = 0.0f;
    float fOffX = 0.0f;
    float fOffY = 0.0f;
    float fScale = 1.0f;
    bool bStarted = false;
    int nKind = 0;
};

// A box refreshed from attach points each frame: kind 1 spans two points,
// kind 0 surrounds one point by four offsets (left, right, top, bottom).
struct tagStrikeBox {
    int nKind = 0;
    int nPointA = 0;
    int nPointB = 0;
    RECTF rcOffset{0, 0, 0, 0};
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    kmVec2 vCorner[4]{};
    bool bValid = false;
};

// A status window: a start and a length in ms (0 off, 0xFFFFFFFF endless).
struct tagStatusWindow {
    uint32_t dwStart = 0;
    uint32_t dwLength = 0;
};

// The property record of an actor: the object record followed by the
// fighting values; scripts build free-standing ones.
struct tagShapeProperty : tagGameObjectProperty {
    uint32_t m_dwModelID = 0;
    kmVec3 m_vScale{0.0f, 0.0f, 0.0f};
    uint32_t m_hp = 0;
    uint32_t m_preHP = 0;
    uint32_t m_mp = 0;
    uint32_t m_Nq = 0;
    uint32_t m_maxHP = 1;
    uint32_t m_maxMP = 1;
    uint32_t m_maxNq = 1;
    uint32_t m_attack = 1;
    uint32_t m_defense = 1;
    uint32_t m_shanbi = 1;
    uint32_t m_hit = 0;
    uint32_t m_kangbaoji = 0;
    uint32_t m_baojidef = 0;
    uint32_t m_baojiadd = 0;
    uint32_t m_baoji = 1;
    float m_speed = 4.8f;
    int32_t m_nLevel = 0;
    uint32_t m_nRMBNUM = 0;
    uint32_t m_nMoney = 0;
    int32_t m_nCamp = -1;
};

// A per-actor record kept for scripts.
struct tagShapeExInfo {
    uint32_t allTime = 0;
    uint32_t lastTime = 0;
    int32_t scenetype = -1;
    bool bLock = false;
    bool bRequest = false;
    void* pCurFunction = nullptr;
};

// Shapes alive: players, monsters, generals and effects.
extern int g_curShapeNum;

class CShape : public CGameObject {
public:
    static constexpr int kBloodSlots = 10;

    CShape();
    ~CShape() override;

    // ---- Tree overrides ----
    void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    void Reset() override;
    int Sleep(uint32_t dwMillis) override;
    int DispatchMsg(int a, int b, int c) override;
    void DisplayBloodText() override;
    void Display2DContent() override;
    // A player's name plate over its head in design points (y up): the name
    // line with its VIP icon, the occupation and union lines and, on a fight
    // map, the HP bar above them; false for other kinds or without a font.
    bool NamePlateBox(float* pLeft, float* pRight, float* pLow, float* pHigh);
    // The same box for a plate anchored at (ax, ay), the head's screen point
    // the 2D pass has already worked out.
    bool NamePlateBoxAt(float ax, float ay, float* pLeft, float* pRight, float* pLow, float* pHigh);
    // The box the overlay's name block and HP bar take over any actor's head
    // (a monster's name and bar too) in design points (y up); false when the
    // actor is not drawn or shows neither.
    bool OverlayBox(float* pLeft, float* pRight, float* pLow, float* pHigh);

    // ---- Stats ----
    virtual uint32_t GetHP() { return m_dwHP; }
    virtual void SetHP(uint32_t dwHP);
    virtual uint32_t GetMaxHP() { return m_dwMaxHP; }
    virtual void SetMaxHP(uint32_t dwHP) { m_dwMaxHP = dwHP; }
    virtual uint32_t GetMP() { return m_dwMP; }
    virtual void SetMP(uint32_t dwMP);
    virtual uint32_t GetMaxMP() { return m_dwMaxMP; }
    virtual void SetMaxMP(uint32_t dwMP) { m_dwMaxMP = dwMP; }
    virtual int GetNq() { return m_nNq; }
    virtual void SetNq(int nNq);
    virtual int GetMaxNq() { return m_nMaxNq; }
    virtual void SetMaxNq(int nNq) { m_nMaxNq = nNq; }
    virtual void AddHP(uint32_t n);
    virtual void AddMP(uint32_t n);
    virtual void SubMP(uint32_t n);
    virtual int GetLevel() { return m_nLevel; }
    virtual void SetLevel(int nLevel, bool bSummoned = false);
    virtual int GetCamp() { return m_nCamp; }
    virtual void SetCamp(int nCamp) { m_nCamp = nCamp; }
    virtual uint32_t GetShanbi() { return m_dwShanbi; }
    virtual void SetShanbi(uint32_t n) { m_dwShanbi = n; }
    virtual uint32_t GetBaoji() { return m_dwBaoji; }
    virtual void SetBaoji(uint32_t n) { m_dwBaoji = n; }
    virtual uint32_t GetHit() { return m_dwHit; }
    virtual void SetHit(uint32_t n) { m_dwHit = n; }
    virtual uint32_t GetBaoJiAdd() { return m_dwBaojiAdd; }
    virtual void SetBaoJiAdd(uint32_t n) { m_dwBaojiAdd = n; }
    virtual uint32_t GetBaoJiDef() { return m_dwBaojiDef; }
    virtual void SetBaoJiDef(uint32_t n) { m_dwBaojiDef = n; }
    virtual uint32_t GetKangBaoJi() { return m_dwKangBaoji; }
    virtual void SetKangBaoJi(uint32_t n) { m_dwKangBaoji = n; }
    uint32_t GetAttack() const { return m_dwAttack; }
    void SetFinalAttack(uint32_t n) { m_dwAttack = n; }
    uint32_t GetDefense() const { return m_dwDefense; }
    void SetFinalDefense(uint32_t n) { m_dwDefense = n; }
    virtual void SetBaseAttack(uint32_t n) { m_dwAttack = n; }
    virtual void SetBaseDefense(uint32_t n) { m_dwDefense = n; }
    virtual void SetBaseHP(uint32_t n) { m_dwHP = n; }
    virtual void SetBaseMP(uint32_t n) { m_dwMP = n; }
    virtual uint32_t GetBaseAttack() { return m_dwAttack; }
    virtual uint32_t GetBaseDefense() { return m_dwDefense; }
    virtual uint32_t GetBaseHP() { return m_dwMaxHP; }
    virtual uint32_t GetFinalAttack() { return m_dwAttack + GetBufferAttackAddNum(); }
    virtual uint32_t GetFinalHP() { return m_dwMaxHP + GetBufferHPAdd(); }
    virtual uint32_t GetFinalDefense() { return m_dwDefense; }
    virtual uint32_t GetFinalHit() { return m_dwHit; }
    virtual uint32_t GetFinalShanBi() { return m_dwShanbi; }
    virtual uint32_t GetFinalBaoJi() { return m_dwBaoji; }
    virtual uint32_t GetFinalKangBaoJi() { return m_dwKangBaoji; }
    virtual uint32_t GetFinalBaoJiDef() { return m_dwBaojiDef; }
    virtual uint32_t GetFinalBaoJiHurt() { return m_dwBaojiAdd; }
    virtual void SetFinalXSpeed(float f) { m_fSpeed = f; }
    float GetFinalXSpeed() const { return m_fSpeed; }
    virtual float GetRaceRate() { return 0.2f; }
    virtual uint32_t GetNPTime() { return 5000; }
    virtual int GetFightPowerValue() { return 1; }

    // ---- Buffer sums over the actor's buffer children ----
    virtual float GetBufferAttackAdd();
    virtual float GetBufferAttackSub();
    virtual float GetBufferDefenseAdd();
    virtual float GetBufferDefenseSub();
    virtual float GetBufferBaojiAdd();
    virtual int GetBufferPosionAttackAdd();
    virtual int GetBufferAttackAddNum();
    virtual int GetBufferHPAdd();
    virtual int GetBufferMPAdd();
    virtual float GetSpeedAdd();
    virtual float GetBufferAddReboundRate();

    // ---- Status windows ----
    virtual void BeginHardStraight(uint32_t dwLen);
    virtual bool IsInHardStraight();
    virtual void CancelHardStraight() { m_wndHard = {}; }
    virtual uint32_t GetBeginHardStraightTime() { return m_wndHard.dwLength; }
    virtual void BeginCannotHardStraight(uint32_t dwLen);
    virtual bool IsInCannotHardStraight();
    virtual void CancelCannotHardStraight() { m_wndCannotHard = {}; }
    virtual void BeginKnockDownTime(uint32_t dwLen);
    virtual bool IsInKnockDown();
    virtual void BeginGodTime(uint32_t dwLen);
    virtual bool IsInGodTime();
    void CancelGodTime() { m_wndGod.dwLength = 0; }
    virtual void BeginGeDang(uint32_t dwLen);
    virtual bool IsInGeDang();
    virtual void BeginTaunt(uint32_t dwLen, int nKind, uint32_t dwID, bool bStop);
    virtual bool IsInTauntState();
    virtual void BeginCannotMove(uint32_t dwLen);
    virtual bool IsInCannotMove();
    virtual void BeginCannotUseSkill(uint32_t dwLen);
    virtual bool IsInCannotUseSkill();

    // ---- Skills ----
    virtual bool UseSkill(int nSkillID, int nPreset);
    virtual void StopSkill();
    virtual bool IsSkillRunning();
    virtual bool MeetSkill(int nSkillID);
    virtual void PreLoadSkill(int nSkillID);
    CSkill* GetSkillFromCache(uint32_t dwSkillID);
    void ClearSkillCache();
    bool CheckSkillCooldown(int nSkillID);
    void ClearSkillCooldown() { m_mapCoolDown.clear(); }
    // Every cached skill ready again.
    void ResetSkillCoolDownTime();
    virtual CSkill* GetCurSkill() const { return m_pCurSkill; }
    virtual tagSkillInfo* GetSkillInfoByID(int nSkillID);
    virtual int OnAttackSuc();
    uint32_t GetLastTouchUseSkillTime() const { return m_dwLastTouchUseSkill; }
    int GetLastTouchSkillID() const { return m_nLastTouchSkillID; }

    // ---- Buffers and effects ----
    virtual CBuffer* AddBuffer(int nBufferID, uint32_t dwKind, uint32_t dwID);
    virtual CBuffer* AddBufferEx(int nBufferID, float fHurtScale, int nLastTime, uint32_t dwKind, uint32_t dwID,
                                 uint32_t dwElapse, uint32_t dwValue, uint32_t dwHurtOnce);
    virtual void DelBuffer(int nBufferID);
    virtual CBuffer* FindBuffer(int nBufferID);
    virtual int GetBuffer(int nBufferID) { return FindBuffer(nBufferID) ? 1 : 0; }
    virtual void DeleteAllBuffer();
    virtual CEffect* AddEffect(uint32_t dwModelID, int nLife, int nAttachPoint);
    virtual void DelAllEffect();

    // ---- Counters and sources ----
    virtual void IncreaseBatterNumber();
    virtual void ResetBatterCount();
    virtual int GetBatterNumber() { return m_nBatter; }
    virtual uint32_t GetLastIncreaseBatterNumTime() { return m_dwLastBatter; }
    virtual void IncreaseHurtNumber();
    virtual void CancelHurtCount() { m_nHurt = 0; }
    virtual int GetHurtNumber() { return m_nHurt; }
    virtual uint32_t GetMonsterCurrentHP() { return m_dwHPBeforeHit; }
    virtual int GetKnockDownTime() { return m_nKnockDownNum; }
    void SetKnockDownTime(int n) { m_nKnockDownNum = n; }
    virtual void SetSummonSourceShape(int nType, uint32_t dwID)
    {
        m_nSummonSrcType = nType;
        m_dwSummonSrcID = dwID;
    }
    virtual CShape* GetSummonSource();
    virtual int GetSummonSrcShapeType() const { return m_nSummonSrcType; }
    virtual uint32_t GetSummonSrcShapeID() const { return m_dwSummonSrcID; }
    virtual void SetSummonSrcSkillID(uint32_t dw) { m_dwSummonSrcSkill = dw; }
    virtual uint32_t GetSummonSrcSkillID() { return m_dwSummonSrcSkill; }
    virtual void SetHurtSrcShape(int nKind, uint32_t dwID)
    {
        m_nHurtSrcKind = nKind;
        m_dwHurtSrcID = dwID;
    }
    virtual CShape* GetHurtSrcShape();
    virtual void SetFirstEnemy(int nKind, uint32_t dwID)
    {
        m_nFirstEnemyKind = nKind;
        m_dwFirstEnemyID = dwID;
    }
    virtual void SetFirstEnemyByShape(CShape* pShape);
    int GetFirstEnemyKind() const { return m_nFirstEnemyKind; }
    uint32_t GetFirstEnemyID() const { return m_dwFirstEnemyID; }

    // ---- Hits ----
    virtual void LostHP(uint32_t dwAmount, bool bCritical, uint32_t dwUnused, CShape* pAttacker, int nKind);
    uint32_t GetDeathTime() const { return m_dwDeathTime; }
    uint32_t GetPeerDamage() const { return m_dwPeerDamage; }
    void SetFixHurt(uint32_t dw) { m_dwFixHurt = dw; }
    bool IsCommander() const { return m_bCommander; }
    void SetIsCommander(bool b) { m_bCommander = b; }
    void SetShowDeadEffect(bool b) { m_bShowDeadEffect = b; }

    // ---- Enemy choice and summons ----
    virtual CShape* GetFirstEnemy();
    virtual CShape* GetRandEnemy();
    CShape* AI_GetEnemy();
    // Targets a skill can reach: the first monster, the first player or
    // monster, or the lists of all monsters and all players (read by index).
    virtual CShape* GetCanAttackEnemy(uint32_t dwSkillID);
    virtual CShape* GetCanAttackEnemyAndPlayer(uint32_t dwSkillID);
    virtual int GetAllAttackEnemy(uint32_t dwSkillID);
    virtual CShape* GetAttackEnemyByID(int nIndex);
    virtual int GetCanAttackPlayerOnly(uint32_t dwSkillID);
    virtual CShape* CanAttackEnemyOnlyShape(int nIndex);
    // The hurtable player or monster nearest to the player.
    CShape* GetFirstAtkTarget(CPlayer* pFrom);
    int LowHPSkillChoose();
    virtual int GetStandUpSkillID();
    virtual int GetRandBossSkillID() { return 0; }
    // Monster table type (boss 2); -1 for other kinds.
    virtual int GetMonsterKind() const { return -1; }
    // Monster table "SEVERMONSTER" 1.
    virtual bool IsServerMonster() const { return false; }
    void AddToAllSummonMonsters(uint32_t dwMonsterID);
    void UpdateAllSummonMonsters();
    int GetCurSummonMonsterNumber() const { return m_nSummonCount; }
    const std::vector<uint32_t>& GetSummonList() const { return m_vecSummon; }
    // Combat: the can-be-hard-straight flag (monster table "IS_CANHARDTRAIGHT").
    bool GetCanBeHard() const { return m_bCanBeHard; }
    void SetCanBeHard(bool b) { m_bCanBeHard = b; }
    bool m_bCanBeHard = true;
    // Combat: what the buffers change of the actor's looks and state.
    int GetShoulderGroup() const { return m_nShoulderGroup; }
    void SetShoulderGroup(int n) { m_nShoulderGroup = n; }
    int GetClothesGroup() const { return m_nClothesGroup; }
    void SetClothesGroup(int n) { m_nClothesGroup = n; }
    bool GetChangeGroup() const { return m_bChangeGroup; }
    void SetChangeGroup(bool b) { m_bChangeGroup = b; }
    void SetIsMining(bool b) { m_bMining = b; }
    int m_nShoulderGroup = 1;
    int m_nClothesGroup = 1;
    bool m_bChangeGroup = false;
    // Last time an aura buffer (85) around it touched the actor.
    uint32_t m_dwAuraMark = 0;
    // Combat: moving while a skill runs, at the skill-run speed.
    bool IsSkillRunningCanMove() const { return m_bSkillRunningCanMove; }
    void EnableSkillRunningCanMove(bool b) { m_bSkillRunningCanMove = b; }
    float GetSkillRunMoveSpeed() const { return m_fSkillRunSpeed; }
    void SetSkillRunMoveSpeed(float f) { m_fSkillRunSpeed = f; }
    bool m_bSkillRunningCanMove = false;
    // Combat: monster table "IS_IGNORE_BUFF".
    bool GetIgnoreBuff() const { return m_bIgnoreBuff; }
    void SetIgnoreBuff(bool b) { m_bIgnoreBuff = b; }
    bool m_bIgnoreBuff = false;
    // Weighted draw over cumulative weights in ascending key order; -1 when empty.
    static int PieChoose(const std::map<int, int>& mapWeights);
    std::map<int, int> m_mapEnemyChoose;
    std::map<int, int> m_mapEnemyChooseParam;
    std::vector<float> m_vecLowHPSkill;
    std::vector<uint32_t> m_vecStandUpSkill;
    // Results of the last list searches; not owned, valid until the next one.
    std::vector<CShape*> m_vecAttackMonster;
    std::vector<CShape*> m_vecAttackPlayer;

    // ---- Moves ----
    virtual bool MoveStep(const kmVec3& from, const kmVec3& to, float fSpeed, bool bSilent);
    virtual bool MoveStep(const kmVec3& to, float fSpeed, bool bSilent);
    virtual bool MoveStep(float x, float y, float fSpeed, bool bSilent);
    virtual bool MoveStep(float x1, float y1, float x2, float y2, float fSpeed, bool bSilent);
    virtual void AutoMoveTo(float x, float y);
    virtual void AutoMoveAI();
    virtual void AddPathPoint(float x, float y) { m_listPath.push_back(kmVec2{x, y}); }
    void ClearPathPoint() { m_listPath.clear(); }
    virtual void StopMove();
    virtual bool IsArrive() const { return m_listPath.empty() && m_bArrive; }
    virtual void SetIsArrive(bool bArrive) { m_bArrive = bArrive; }
    const kmVec3& GetBeginPos() const { return m_vBeginPos; }
    const kmVec3& GetEndPos() const { return m_vEndPos; }
    virtual float GetXSpeed() const { return m_fXSpeed; }
    virtual void SetXSpeed(float fSpeed) { m_fXSpeed = fSpeed; }
    void SetRunAction(const char* psz) { m_strRunAction = psz ? psz : "r000"; }
    const std::string& GetRunAction() const { return m_strRunAction; }
    void AICSetPos(float x, float y, int nDir);
    float Distance(CShape* pOther);
    size_t GetPathPointCount() const { return m_listPath.size(); }

    // ---- Pushes, falls, jumps ----
    virtual void MoveOffset(float vx, float ax, float vy, float ay, bool bPlayFall, int nLength, float fLimit);
    virtual void MoveOffsetLimit(float vx, float ax, float vy, float ay, float fLimit)
    {
        MoveOffset(vx, ax, vy, ay, true, -1, fLimit);
    }
    virtual void NewMoveOffset(float a, float b, float c, float d, int nLength);
    virtual void StopXMoveOffect();
    virtual void DropDownPos(float fGroundY, float vy, float ay, bool bPlayFall);
    virtual void JumpTo(float x, float y);
    void StartBeMove(float x0, float y0, float x1, float y1, float fTimeLimit, float fSpeed);
    virtual bool IsFloating() const { return m_bFloating; }
    virtual void SetFloating(bool bOn) { m_bFloating = bOn; }
    float GetFloatingStartY() const { return m_fFloatBaseY; }
    void SetFloatingStaryY(float y) { m_fFloatBaseY = y; }
    float GetCurMoveOffsetVelX() const { return m_fCurVX; }
    float GetCurMoveOffsetVelY() const { return m_fCurVY; }
    float GetCurMoveOffsetAccY() const { return m_fAccY; }
    bool IsKnockedUp() const { return m_bKnockedUp; }
    void SetIgnoreBlock(bool b) { m_bIgnoreBlock = b; }
    bool GetIgnoreBlock() const { return m_bIgnoreBlock; }
    bool IsFixPos() const { return m_nFixPos != 0; }
    // Monster tuning: intervals in ms, run-away rate, warn distance, race.
    virtual void SetUseSkillTimeElapse(uint32_t dw) { m_dwUseSkillElapse = dw; }
    virtual uint32_t GetUseSkillTimeElapse() { return m_dwUseSkillElapse; }
    virtual void SetStandTimeElapse(uint32_t dw) { m_dwStandElapse = dw; }
    virtual uint32_t GetStandTimeElapse() { return m_dwStandElapse; }
    virtual void SetRunAwayRate(float f) { m_fRunAwayRate = f; }
    virtual float GetRunAwayRate() { return m_fRunAwayRate; }
    virtual void SetWarnDistance(float f) { m_fWarnDistance = f; }
    virtual float GetWarnDistance() { return m_fWarnDistance; }
    virtual int GetRace() const { return m_nRace; }

    // ---- Actions ----
    virtual void PlayAction(const char* pszName, int nLoop);
    virtual void PlayActionImmediately(const char* pszName, int nLoop, bool bReplace);
    virtual void PlayActionEx(const char* pszName, int nLoop, int nMode, int nMillis);
    virtual void PlayActionImmediatelyEx(const char* pszName, int nLoop, int nMode, int nMillis, bool bReplace);
    virtual bool IsCurAnim(const char* pszName) const { return pszName && m_strCurAction == pszName; }
    const std::string& GetCurAction() const { return m_strCurAction; }
    const PooledList<tagActionInfo>& GetActionQueue() const { return m_listAction; }
    virtual void EnableAutoResetAction(bool b) { m_bAutoResetAction = b; }
    virtual int GetAnimTimeLength(const char* pszName);
    virtual bool IsHaveAnim(const char* pszName);
    virtual uint32_t GetModelID() { return m_dwModelID; }
    virtual void SetModelID(uint32_t dw) { m_dwModelID = dw; }
    virtual void SetScale(float f) { m_vScale = kmVec3{f, f, f}; }
    virtual void SetScale(const kmVec3& v) { m_vScale = v; }
    virtual float GetScale() { return m_vScale.x; }
    uint32_t GetAnimElapse() const { return m_dwAnimElapse; }
    int GetAnimLoops() const { return m_nAnimLoops; }
    bool IsCrossFading() const { return m_dwCrossFadeLen != 0; }

    // ---- Rectangles and positions ----
    virtual void CalculateShapeRect();
    virtual const RECTF& GetShapeRect() { return m_rcShape; }
    virtual const RECTF& GetShapeBigRect() { return m_rcBig; }
    void SetShapeRect(const RECTF& rc) { m_rcShape = m_rcBig = rc; }
    virtual kmVec2 GetArroundPos(float fRadius, float fAngle, bool bUseAngle);
    virtual kmVec2 GetRunAwayPos();

    // ---- Visibility, display flags ----
    // A ground-blocking monster marks its cells while visible; hiding ends the players' auto fight below.
    virtual void SetVisible(bool bOn);
    virtual bool CheckVisible() { return m_bVisible; }
    bool IsVisible() const { return m_bVisible; }
    virtual bool CanBeAttack() { return m_bCanBeAttack; }
    virtual void EnableCanBeAttack(bool bOn) { m_bCanBeAttack = bOn; }
    void ShowHpBar(bool bOn) { m_bShowHpBar = bOn; }
    bool IsInFrustum() const { return m_bInFrustum; }
    void Show2DContent(bool b) { m_bShow2DContent = b; }
    void SetIsShowName(bool b) { m_bShowName = b; }
    bool IsInBattle() const { return m_bInBattle; }
    virtual void ShowFreeUseBtn(bool bShow) { m_bShowFreeUseBtn = bShow; }
    virtual bool checkFreeBtnShow() { return m_bShowFreeUseBtn; }
    bool GetIsMining() const { return m_bMining; }

    // ---- Blood numbers ----
    virtual void AddBloodText(uint32_t dwValue, int nKind);
    virtual void SendMsgAddBloodText(uint32_t dwValue, int nKind);
    const tagBloodText& GetBloodSlot(int n) const { return m_blood[n]; }
    int GetBusyBloodSlots() const;
    // Icon width times the digit count of the value; 0 for a negative value.
    static int GetImageIconWidth(int nValue, int nImageSet, int nIcon);
    static void SetBloodFlyVel(float x, float y);
    static void SetBloodFlyAcc(float x, float y);
    // The frame time kept from the first drawn blood number (0 before).
    static float GetBloodFrameTime();
    static void ResetBloodFrameTime();
    static void SetBloodFrameTime(float f);

    // ---- Messages ----
    virtual bool SendMsgtoAround(int nMsg, int nUnused);

    // ---- Display state ----
    void ShowGroup(int nShow, int nGroup)
    {
        m_nShowGroup = nShow;
        m_nShowGroupValue = nGroup;
    }
    void ShowShadow(bool b) { m_bShowShadow = b; }
    void SetAnimScale(float f) { m_fAnimScale = f; }
    float GetAnimScale() const { return m_fAnimScale; }
    void SetAngleX(float fDegrees) { m_fAngleX = fDegrees; }
    void SetScaleFactor(float f) { m_fScaleFactor = f; }

    // The buffer children not deleted, in the order they were added.
    std::vector<CBuffer*> GetBuffers() const;
    int GetCurSkillID() const;
    // A death sound picked at random; "" without one.
    const char* GetDeadSound();
    const char* GetBeAttackSound();
    void AddDeadSound(const char* psz) { m_vecDeadSound.push_back(psz ? psz : ""); }
    // Ends the auto fight.
    void StopAAI() { m_bAutoFight = false; }
    bool InAAI() const { return m_bAutoFight; }
    float GetPushLimit() const { return m_fPushLimit; }
    int GetShowGroupGroup() const { return m_nShowGroup; }
    int GetShowGroupLevel() const { return m_nShowGroupValue; }

    // ---- Drawing: extras, weapon, attach points, talk bubble ----
    void Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    // The weapon model hung on an attach point of the body; the last argument is not read.
    virtual void RenderWeapon(vx::model::tagAnimInfo& state, int nPoint, int nGroupA, int nGroupB, int nGroupC,
                              uint32_t dwColor, bool bUnused);
    // Monster display: an effect model drawn as a billboard at the body's attach
    // point 0 (the joint's matrix, then this frame's world matrix), its animation 0
    // stepped by the animation speed factor; false without that joint or model.
    bool DrawAtHeadJoint(uint32_t dwModelID, vx::model::tagAnimInfo& state, CMainCamera* pCamera, uint32_t dwColour);
    // One icon as a textured quad in the 3D scene, centred on x above the point.
    virtual void Render2DTexIcon(const kmVec3* pPos, unsigned int nImageSet, unsigned int nIcon, float fWidth,
                                 float fHeight, float fYOffset);
    // The attach point's matrix combined with the body's world matrix; false without a model.
    virtual bool CalculateAttachPoint(int nPoint, kmMat4& matrix, kmVec3& position);
    virtual void Talk(int nLanguageID, int nMillis, uint32_t dwColor);
    virtual void TalkEx(const char* pszText, int nMillis, uint32_t dwColor);
    const std::string& GetTalkText() const { return m_strTalk; }
    uint32_t GetTalkColor() const { return m_dwTalkColor; }
    int GetTalkWidth() const { return m_nTalkWidth; }
    int GetTalkHeight() const { return m_nTalkHeight; }
    vx::ui::TextEx* GetTalkLabel() const { return m_pTalkLabel; }
    virtual uint32_t GetWeaponModelID() { return m_dwWeaponModelID; }
    virtual void SetWeaponModelID(uint32_t dw) { m_dwWeaponModelID = dw; }
    void SetWeaponLevel(int n) { m_nWeaponLevel = static_cast<int16_t>(n); }
    void SetWeaponUpgradeLevel(int n) { m_nWeaponUpgrade = static_cast<int16_t>(n); }
    void SetWeaponFumo(int n) { m_nWeaponFumo = static_cast<int16_t>(n); }
    void EnableDouble(bool b) { m_bDouble = b; }
    bool IsDouble() const { return m_bDouble; }
    virtual uint32_t GetModelColor() { return m_dwModelColor; }
    virtual void SetModelColor(uint32_t dw) { m_dwModelColor = dw; }
    void SetGroupLevel(int n) { m_nGroupLevel = n; }
    // The body animation state (world matrix, current animation and time).
    vx::model::tagAnimInfo& GetBodyAnim() { return m_animBody; }
    const kmMat4& GetWorldMatrix() const { return m_animBody.m_matWorld; }
    kmMat4& GetModelMatrix() { return m_matModel; }
    void SetRotZ(float f) { m_fRotZ = f; }
    virtual void AttachToShape(uint32_t dwKind, uint32_t dwID, int nPoint)
    {
        m_dwAttachKind = dwKind;
        m_dwAttachID = dwID;
        m_nAttachPoint = nPoint;
    }
    virtual void EndShapeAttach()
    {
        m_dwAttachKind = 0;
        m_dwAttachID = 0;
    }
    virtual void AddStrikeBox(int nPointA, int nPointB, float fWidth, float fHeight);
    virtual void AddStrikeBox(int nPoint, float fLeft, float fTop, float fRight, float fBottom);
    const std::vector<tagStrikeBox>& GetStrikeBoxes() const { return m_vecStrikeBox; }
    // The free-use button's rect (left, right, top, bottom) and pulse flag.
    const RECTF& GetFreeUseBtnRect() const { return m_rcFreeUseBtn; }
    bool IsFreeUseBtnPulse() const { return m_bFreeUseBtnPulse; }
    static void SetShowBox(bool b);
    // Name drawing of the head overlay; monsters override from their table.
    virtual uint32_t GetNameColor() { return 0xFFFFFFFFu; }
    virtual float GetNameScale() { return 1.0f; }
    virtual bool IsNameOnHead() { return false; }
    virtual bool GetShowOutLine() { return m_bShowOutLine; }
    void SetShowOutLine(bool b) { m_bShowOutLine = b; }
    virtual int GetFaceNum() { return m_nFaceNum; }
    virtual int GetHardStraight() const { return m_nHardResist; }
    void SetHardStraight(int n) { m_nHardResist = n; }

    // ---- Standing positions for the AI ----
    virtual kmVec2 GetAttackShapePos(CShape* pTarget, int nSkillID);
    virtual kmVec2 GetAttackShapePosEx(CShape* pTarget, int nSkillID);
    kmVec2 GetAttackShapePos2(CShape* pTarget, int nSkillID);
    virtual kmVec2 GetNearShapePos(CShape* pTarget, int nSkillID);
    int GetSkillAttackNum(uint32_t dwSkillID);
    // Hides and kills every summoned monster still in the scene; empties the list.
    void ClearAllSummonMonsters();
    // Death at once: with a number and the hit's reports (KillSelf) or silently (KillSelfEx).
    virtual void KillSelf();
    virtual void KillSelfEx();

    // Fields others set directly.
    bool m_bMining = false;
    bool m_bShowFreeUseBtn = false;
    CSkill* m_pCurSkill = nullptr;
    uint32_t m_dwHP = 100;
    uint32_t m_dwMaxHP = 100;
    uint32_t m_dwMP = 0;
    uint32_t m_dwMaxMP = 0;
    int m_nNq = 0;
    int m_nMaxNq = 0;
    // One skill object per skill id used (owned; parked with the actor).
    std::list<CSkill*> m_listSkillCache;
    int m_nFixPos = 0;
    uint32_t m_dwUseSkillElapse = 1000;
    uint32_t m_dwStandElapse = 2000;
    float m_fRunAwayRate = 0.0f;
    float m_fWarnDistance = 0.0f;
    int m_nRace = 0;
    // This client drives the actor and tells the other players.
    bool m_bCommander = true;
    bool m_bAutoFight = false;
    // Effect models announced with the actor (born effects).
    std::vector<int> m_vEffect;

protected:
    friend class CShapeUpdate;
    // Free-cell search from c downward (or upward) in widening steps; false when none.
    bool WideningSearch(float x, float c, bool bDown, float& fOut) const;
    void UpdateAnimation(uint32_t dwElapse);
    // Update steps: the free-use button's touch, the world matrix, the strike boxes.
    void CheckFreeUseBtnTouch();
    void UpdateWorldMatrix(CMainCamera* pCamera);
    void UpdateStrikeBoxes();
    bool HeedsBlock() const { return !m_bIgnoreBlock; }
    CScene* GetParentScene() const;
    // The monster move sync (1,247)/37 to the other players.
    void SendMonsterMoveTo(float x, float y);

    uint32_t m_dwModelID = 0;
    kmVec3 m_vScale{1.0f, 1.0f, 1.0f};
    uint32_t m_dwPreHP = 100;
    uint32_t m_dwAttack = 0;
    uint32_t m_dwDefense = 0;
    uint32_t m_dwShanbi = 0;
    uint32_t m_dwHit = 0;
    uint32_t m_dwKangBaoji = 0;
    uint32_t m_dwBaojiDef = 0;
    uint32_t m_dwBaojiAdd = 0;
    uint32_t m_dwBaoji = 0;
    float m_fSpeed = 4.8f;
    int m_nLevel = 1;
    int m_nCamp = -1;

    // Pushed move.
    bool m_bBeMove = false;
    float m_fBeMoveX0 = 0, m_fBeMoveY0 = 0, m_fBeMoveX1 = 0, m_fBeMoveY1 = 0, m_fBeMoveSpeed = 0;
    uint32_t m_dwBeMoveStart = 0;
    float m_fBeMoveLimit = 0;

    uint32_t m_dwLastTouchUseSkill = 0;
    int m_nLastTouchSkillID = 0;

    bool m_bArrive = true;
    float m_fXSpeed = 4.8f;
    float m_fSpeedBonus = 0.0f;
    float m_fSkillRunSpeed = 2.5f;
    kmVec3 m_vBeginPos{0.0f, 0.0f, 0.0f};
    kmVec3 m_vEndPos{0.0f, 0.0f, 0.0f};
    uint32_t m_dwMoveStart = 0;
    bool m_bInBattle = false;
    uint32_t m_dwLastAction = 0;
    uint32_t m_dwPushStart = 0;
    int m_nPushLength = -1;
    float m_fPushLimit = -1.0f;

    tagStatusWindow m_wndHard, m_wndGeDang, m_wndCannotHard, m_wndTaunt, m_wndGod;
    uint32_t m_dwFixHurt = 0;
    tagStatusWindow m_wndKnockDown, m_wndCannotMove, m_wndCannotUseSkill;
    uint32_t m_dwKnockDownEnd = 0;

    uint32_t m_dwPeerDamage = 0;
    uint32_t m_dwPeerAttackerID = 0;
    int m_nPeerAttackerKind = 0;
    uint32_t m_dwLastReport = 0;

    PooledList<tagActionInfo> m_listAction;
    uint32_t m_dwAnimElapse = 0;
    int m_nAnimLoops = 0;
    uint32_t m_dwCrossFadeStart = 0;
    uint32_t m_dwCrossFadeLen = 0;

    bool m_bAutoResetAction = true;
    int m_nShowGroup = 0;
    int m_nShowGroupValue = 0;
    float m_fScaleFactor = 1.0f;
    bool m_bShowDeadEffect = false;

    std::map<int, uint32_t> m_mapCoolDown;
    int m_nSummonSrcType = TYPE_KNOWEN;
    uint32_t m_dwSummonSrcID = 0;
    uint32_t m_dwSummonSrcSkill = 0;
    kmMat4 m_matModel;
    kmMat4 m_matWorld;
    float m_fRotZ = 0.0f;
    float m_fAngleX = 0.0f;

    std::string m_strCurAction = "s000";
    float m_fAnimScale = 1.0f;

    tagBloodText m_blood[kBloodSlots];

    // Push physics.
    float m_fVX0 = 0, m_fVY0 = 0, m_fAccX = 0, m_fAccY = 0, m_fCurVX = 0, m_fCurVY = 0;
    float m_fFloatBaseY = 0, m_fStartX = 0;
    bool m_bPlayFall = false;
    float m_fEase[6] = {};
    int m_nEaseLength = 0;
    uint32_t m_dwEaseStart = 0;

    bool m_bCanBeAttack = true;
    uint32_t m_dwDeathTime = 0;
    RECTF m_rcShape{0, 0, 0, 0};
    RECTF m_rcBig{0, 0, 0, 0};
    int m_nHitAction = 0;
    bool m_bFloating = false;
    bool m_bPlayerFly = false;
    bool m_bKnockedUp = false;

    std::vector<std::string> m_vecHitSound;
    std::vector<std::string> m_vecDeadSound;

    bool m_bJump = false;
    float m_fJumpX0 = 0, m_fJumpY0 = 0, m_fJumpX1 = 0, m_fJumpY1 = 0;
    uint32_t m_dwJumpStart = 0;

    bool m_bVisible = true;
    bool m_bShowHpBar = true;

    int m_nBatter = 0;
    uint32_t m_dwLastBatter = 0;
    int m_nHurt = 0;
    uint32_t m_dwLastHurt = 0;
    bool m_bShowShadow = true;
    std::string m_strRunAction = "r000";

    PathAStar::PathList m_listPath;
    bool m_bInFrustum = true;
    bool m_bShow2DContent = true;
    bool m_bShowName = true;
    // HP-bar layout: background width and height, fill width and height, each after a 0.
    float m_fHpBar[8] = {0, 97, 0, 21, 0, 69, 0, 10};

    int m_nLastAttackerKind = 0;
    uint32_t m_dwLastAttackerID = 0;
    int m_nFirstEnemyKind = 0;
    uint32_t m_dwFirstEnemyID = 0;
    int m_nHurtSrcKind = 0;
    uint32_t m_dwHurtSrcID = 0;
    int m_nKnockDownNum = 60;
    uint32_t m_dwHPBeforeHit = 0;
    tagSkillInfo m_skillInfo;
    bool m_bIgnoreBlock = false;
    int m_nSummonCount = 0;
    std::vector<uint32_t> m_vecSummon;

    // ---- Monster AI state machine and auto fight ----
public:
    int ScriptStart() override;
    int ScriptUpdate() override;
    int ScriptDeadEffect() override;
    int ScriptOnHurt() override;
    int ScriptStandUp() override;
    void CheckBornState();
    void BornState();
    void StandState();
    void UseSkillState();
    void FollowPlayerState();
    void RunAwayState();
    void ChangeToStandState();
    // Weighted draw over the ready skills (after the low-HP choice); -1 when none.
    int PieChooseSkill(const std::map<int, int>& mapWeights);
    int AI_GetMoveToPostionWithType(int nType, float& x, float& y);
    CShape* AI_GetLockedEnemy();
    void MonitorHP();
    void StartAAI(uint32_t dwAIID);
    CAAI& GetAAI() { return m_aai; }
    // Stamps the skill's last use (the cooldown clock).
    void RecordSkillUse(int nSkillID);
    int CallCommonAI(const char* pszHook);
    uint32_t m_dwBlinkStart = 0;
    // A story monster: scene-wide kills and hides leave it alone.
    void SetJuQingGuai(bool b) { m_bJuQingGuai = b; }
    bool GetJuQingGuai() const { return m_bJuQingGuai; }
    bool m_bJuQingGuai = false;
    bool IsShowName() const { return m_bShowName; }
    virtual void LoadWeaponModel(int) {}
    virtual int GetRandSkillID() { return m_nNormalSkillID; }
    void SetIsDefaultAI(bool b) { m_byDefaultAI = b ? 1 : 0; }
    bool IsDefaultAI() const { return m_byDefaultAI != 0; }
    bool IsCommonAI() const { return m_byCommonAI != 0; }
    uint32_t GetAIState() const { return m_dwAIState; }
    void SetAIState(uint32_t dw) { m_dwAIState = dw; }
    float GetQteRate() const { return m_fQteRate; }
    void SetNormalSkillID(int n) { m_nNormalSkillID = n; }
    int GetNormalSkillID() const { return m_nNormalSkillID; }
    // Faces the point: 90 degrees when it lies to the right, else -90.
    void FaceTo(float x) { SetDirAngle(x - GetPosX() > 0.0f ? 90.0f : -90.0f); }

    uint8_t m_byDefaultAI = 0;
    uint8_t m_byCommonAI = 0;
    uint32_t m_dwCommonAITypeID = 0;
    std::string m_strDeadLuaFunction;
    uint32_t m_dwAIState = 0;
    uint32_t m_dwLastThinkTime = 0;
    uint32_t m_dwBornStart = 0;
    uint32_t m_dwBornLength = 0;
    uint8_t m_byBornPlayed = 0;
    int m_nFollowSkill = 0;
    int m_nFollowKind = 0;
    uint32_t m_dwFollowID = 0;
    int m_nThinkInterval = 0;
    float m_fAlertRange = 0.0f;
    float m_fSecondActionRate = 0.0f;
    float m_fSecondActionInterval = 0.0f;
    uint32_t m_dwLastSecondAction = 0;
    int m_nBornEffectModel = 0;
    int m_nStageBornEffect = 0;
    std::map<int, int> m_mapFirstAction, m_mapSecondAction, m_mapHurtAction, m_mapTaunt;
    std::map<int, int> m_mapFirstMove, m_mapSecondMove, m_mapHurtMove;
    std::map<int, int> m_mapFirstMoveParam, m_mapSecondMoveParam, m_mapHurtMoveParam;
    std::map<int, int> m_mapFirstSkill, m_mapSecondSkill, m_mapHurtSkill;
    // AI skill id -> its skill object (none until used).
    std::map<int, CSkill*> m_mapAISkill;
    int m_nFirstSkill = 0;
    float m_fQteRate = 0.0f;
    int m_nNormalSkillID = 0;
    CAAI m_aai;
    // Drawing state.
    vx::model::tagAnimInfo m_animBody;
    vx::model::tagAnimInfo m_animShadow;
    vx::model::tagAnimInfo m_animMarker;
    vx::model::tagAnimInfo m_animExtra;
    std::string m_strTalk;
    uint32_t m_dwTalkColor = 0xFFFFFFFFu;
    int m_nTalkWidth = 0;
    int m_nTalkHeight = 0;
    uint32_t m_dwTalkStart = 0;
    uint32_t m_dwTalkLength = 2000;
    vx::ui::TextEx* m_pTalkLabel = nullptr;
    uint32_t m_dwWeaponModelID = 0;
    int16_t m_nWeaponLevel = 1;
    int16_t m_nWeaponUpgrade = 1;
    int16_t m_nWeaponFumo = -1;
    bool m_bDouble = false;
    uint32_t m_dwModelColor = 0xFFFFFFFFu;
    int m_nGroupLevel = 0;
    uint32_t m_dwAttachKind = 0;
    uint32_t m_dwAttachID = 0;
    int m_nAttachPoint = 0;
    std::vector<tagStrikeBox> m_vecStrikeBox;
    RECTF m_rcFreeUseBtn{0, 79, 0, 79};
    bool m_bFreeUseBtnPulse = false;
    uint32_t m_dwFreeUseBtnPulse = 0;
    bool m_bShowOutLine = false;
    int m_nFaceNum = 0;
    std::string m_strHeadFace;
    int m_nHardResist = 0;

    // ---- Player display: weapon-level override, stand-up blink, off-hand and wing records ----
    // While enabled the weapon is drawn at the charge level instead of its upgrade value.
    void EnableChangeWeaponeLevel(bool b) { m_bChangeWeaponLevel = b; }
    void SetXuLiWeaponLevel(int n) { m_nXuLiWeaponLevel = n; }
    bool m_bChangeWeaponLevel = false;
    int m_nXuLiWeaponLevel = 0;
    // The blink the stand-up hook starts at m_dwBlinkStart: ARGB colour, length and half period (ms).
    uint32_t m_dwBlinkColor = 0xFFFF0000u;
    uint32_t m_dwBlinkLength = 800;
    uint32_t m_dwBlinkPeriod = 200;
    vx::model::tagAnimInfo m_animOffHand;
    vx::model::tagAnimInfo m_animWingRecord;

    // ---- Offline player ----
public:
    // 1 for an offline copy of a player (a hired or challenged copy).
    virtual int IsHiredShape() { return 0; }
    // The role JSON of a player; an actor that is no player reads nothing.
    virtual int json_decode(const std::string& strText)
    {
        (void)strText;
        return 0;
    }

    // ---- Script-facing values: rates, flags, offsets, records ----
public:
    virtual bool IsKeyMove() const { return false; }
    virtual int GetKeyState(int) const { return 0; }
    virtual void ResetPlayerDir() {}
    virtual void SetBaojiRate(float f) { m_fBaojiRate = f; }
    virtual void SetMingZhongRate(float f) { m_fMingZhongRate = f; }
    virtual float GetMingZhongRate() { return m_fMingZhongRate; }
    virtual float GetBaojiRate() { return m_fBaojiRate; }
    virtual void LoadCurGroupModelRes() {}
    virtual void PreLoadAnim(const char* pszName);
    virtual void PreLoadModel(int nModelID);
    virtual bool CanBeCatch() { return m_bCanBeCatch; }
    virtual void EnablePlayerFly(bool b) { m_bPlayerFly = b; }
    virtual bool IsPlayerFly() { return m_bPlayerFly; }
    virtual float GetShapeWidth() { return m_rcShape.right - m_rcShape.left; }
    virtual float GetShapeHeight() { return m_rcShape.bottom - m_rcShape.top; }
    virtual void JumpToAnimElapse(uint32_t dwMillis) { m_dwAnimElapse = dwMillis; }
    virtual void SetBaseBaoJi(uint32_t n) { m_dwBaoji = n; }
    virtual void SetBaseKangBaoJi(uint32_t n) { m_dwKangBaoji = n; }
    virtual void SetBaseShanBi(uint32_t n) { m_dwShanbi = n; }
    virtual void SetBaseHit(uint32_t n) { m_dwHit = n; }
    virtual void SetBaseBaojiHurt(uint32_t n) { m_dwBaojiAdd = n; }
    virtual void SetBaseBaojiDef(uint32_t n) { m_dwBaojiDef = n; }
    // The pet follower's state and target point.
    void SetSpiritState(bool b) { m_bSpiritState = b; }
    bool GetSpiritState() const { return m_bSpiritState; }
    void SetSpiritPosXY(float x, float y);
    void SetSpiritPosXYZ(float x, float y, float z);
    const kmVec3& GetSpiritPos() const { return m_vSpiritPos; }
    // The offset movement's current velocity, start velocity and acceleration.
    void SetVel(kmVec2 v)
    {
        m_fCurVX = v.x;
        m_fCurVY = v.y;
    }
    void SetAcc(kmVec2 v) { SetCurMoveOffsetAcc(v); }
    kmVec2 GetCurMoveOffsetVel() const { return kmVec2{m_fVX0, m_fVY0}; }
    void SetCurMoveOffsetVel(kmVec2 v)
    {
        m_fVX0 = v.x;
        m_fVY0 = v.y;
    }
    kmVec2 GetCurMoveOffsetAcc() const { return kmVec2{m_fAccX, m_fAccY}; }
    void SetCurMoveOffsetAcc(kmVec2 v)
    {
        m_fAccX = v.x;
        m_fAccY = v.y;
    }
    bool IsShowHP() const { return m_bShowHP; }
    void ShowHP(bool b) { m_bShowHP = b; }
    int GetBaoShiType() const { return m_nBaoShiType; }
    int GetFixPos() const { return m_nFixPos; }
    tagShapeExInfo* GetShapeExInfo() { return &m_exInfo; }
    bool GetIsJuQingGuai() const { return m_bJuQingGuai; }
    // The model scale copied out; nothing for a null vector.
    void GetScale(kmVec3* pOut)
    {
        if (pOut) {
            *pOut = m_vScale;
        }
    }
    // Whether the buffer table asks hits to compare hard-straight values.
    bool IsBufferNeedCompareHardStraight(int nBufferID);
    // Whether a hit of the summoner's cached skill can stagger the target.
    bool CanBeHardStraight(int nSkillID, CShape* pTarget);
    // Script values back to their start (part of Reset).
    void ResetScriptValues();

    float m_baojihurt = 0.0f;
    float m_baojidef = 0.0f;

protected:
    float m_fBaojiRate = 0.0f;
    float m_fMingZhongRate = 0.0f;
    bool m_bCanBeCatch = true;
    bool m_bSpiritState = false;
    kmVec3 m_vSpiritPos{0.0f, 0.0f, 0.0f};
    bool m_bShowHP = true;
    int m_nBaoShiType = -1;
    tagShapeExInfo m_exInfo;
};

// True for the object types that are shapes (player, monster, effect, goods).
bool IsShapeType(int nType);

// ---- Monster AI: script calls by name and the QTE offer ----
class CToLuaScript;
class CMonster;
// Calls the global of game script n (0 public functions, 1 common skill,
// 3 monster AI) with the monster; 0 when it is no Lua function of that script.
int CallGameScriptFunction(int nScript, const char* pszName, CMonster* pMonster);
bool IsQTEIsEnable();
void EnableQTESkill(int nKind, uint32_t dwID);
void DisableQTESkill();
CShape* GetQTEDestShape();
