#pragma once
// A skill being performed by one actor: the skill-table row, a private copy
// of its timed stages, the per-cast state, the stage runner that fires
// actions, sounds, shakes, moves, effects, summons and script calls against
// the skill clock, the target searches of its hurt windows and the damage
// rules of one hit. Main thread only.

#include <cstdint>
#include <vector>

#include "data/SkillSet.h"
#include "scene/GameObject.h"
#include "scene/Shape.h"

class CEffect;
class CMonster;
class CPlayer;

// Fills the attack type, box, radius, AI name, hard straight, break flag,
// talk id and cooldown of the skill-table row of the id; false without the table.
bool ReadSkillRow(int nSkillID, tagSkillInfo& info);

// The HP, MP and anger costs of a consume type at a skill level (all 0 and
// false without the upgrade-cost table).
bool ReadSkillLevelCost(int nConsumeType, int nLevel, uint32_t& dwHP, uint32_t& dwMP, uint32_t& dwNq);

// Angle in radians (0 to pi) between +x and the direction from point 1 to point 2.
float GetAngleByTowVector(float x1, float y1, float x2, float y2);

// Scratch record of the skill scripts; only mSkillElapseAdd is read by the game.
struct tagSkillExInfo {
    int32_t shapeNumber = 0;
    uint32_t shapeID = 0;
    bool btiDaoMonster = false;
    uint32_t oldWeaponModel = 0;
    int32_t no = 0;
    int32_t no1 = 0;
    int32_t no2 = 0;
    int32_t mLastEndStage = 0;
    int32_t mSkillElapseAdd = 0;
};

class CSkill : public CGameObject {
public:
    static constexpr int kMaxDest = 64;
    static constexpr int kHurtStages = 16;
    static constexpr int kStageSlots = 16;
    static constexpr int kPositions = 5;

    CSkill();
    explicit CSkill(int nSkillID);
    ~CSkill() override;

    // ---- Set-up ----
    void ReInit(int nSkillID);
    void Reset() override;
    void PreLoadSkillScript();

    // ---- Running ----
    void StartSkill();
    void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    void Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    void EnableFinish(bool bFinish);
    void StopSkill();
    void luaUpdate();
    bool MeetSkill();
    void OnGeDang();
    void OnBreakSkill();
    void FreshCoolTime();

    // ---- Targets ----
    int AddInBeAttachList(int nStage, CGameObject* pTarget, bool bOnce);
    void CalculateDestShapes(int nStage, bool bOnce);
    void CalculateDestShapes(int nStage, int nMode, float fLeft, float fRight, float fTop, float fBottom, bool bOnce);
    void CalculateDestShapes(int nStage, uint32_t dwKind, uint32_t dwID, bool bOnce);
    void CalculateDestShapes(int nStage, kmVec3 point, bool bOnce);
    int GetPosByAngleLength(float fAngle, float fLength);
    kmVec2* GetDestPosByIndex(int nIndex);

    // ---- Damage ----
    bool LostHP(CShape* pAttacker, CShape* pTarget, float fScale, bool bUnused);
    bool CanBeHardStraight(CShape* pTarget, int nUnused);
    void SendAddBufferArround(CShape* pTarget, int nBufferID, unsigned char byAdd, float fHurtScale, int nLastTime,
                              uint32_t dwCasterKind, uint32_t dwCasterID, int nElapse, uint32_t dwValue);
    void SendBeginHardStraightMsgArround(CShape* pTarget, int nLength);
    void SendMoveOffsetMsgArround(CShape* pTarget, float vx, float ax, float vy, float ay, float fLimit);
    void SendJumpToFangMsgArround();

    // ---- Lookups (null without a current scene) ----
    CShape* GetSrcShape();
    CShape* GetSrcMonsterShape();
    CShape* GetLockDestShape();
    CShape* GetDestShape(int nIndex);
    CEffect* GetFlyEffect(int nIndex);
    CEffect* AddEffect();
    void DeleteAllFlyEffect();

    // ---- Upgrade values ----
    float GetSkillPower();
    int GetSkillHP();
    static int GetSkillHardStraight(int nSkillID, int nLevel);
    int GetAttachInfo();

    // ---- Accessors ----
    uint32_t GetSkillTimeElapse() const;
    uint32_t GetSkillCoolDownLen() const { return m_info.dwCoolDown; }
    uint32_t GetSkillLastCoolTime() const { return m_dwCoolLeft; }
    int GetSkillLevel() const { return m_nSkillLevel; }
    void SetSkillLevel(int n) { m_nSkillLevel = n; }
    float getComAtkMPScaling() const { return m_info.fComboMP; }
    tagSkillExInfo* GetSkillExInfo() { return &m_exInfo; }
    void SetLockDestShape(uint32_t dwKind, uint32_t dwID)
    {
        m_dwLockKind = dwKind;
        m_dwLockID = dwID;
    }
    void AddAutoStopSound(uint32_t dwID) { m_vecStopSound.push_back(dwID); }
    // Indexes outside the hurt stages are ignored.
    void SetHurtStageFrom(int nIndex, int nFrom);
    int GetActionStageTimeFrom(int nIndex) const;
    void EnableActionExcute(int nIndex, bool bDone);
    void EnableSoundExcute(int nIndex, bool bDone);
    void EnableFixEffectExcute(int nIndex, bool bDone);
    void EnableMoveOffsetExcute(int nIndex, bool bDone);
    void EnableFlyEffectExcute(int nIndex, bool bDone);
    void SetSkillLen(int nLen) { m_nSkillLen = nLen; }
    int GetSkillLen() const { return m_nSkillLen; }
    void SetHurtInterval(int n) { m_stages.intervalTime = n; }
    uint32_t GetDestType(int nIndex) const;
    uint32_t GetDestID(int nIndex) const;
    int GetDestCount() const { return m_nDestCount; }
    uint32_t GetSrcType() const { return m_dwSrcKind; }
    uint32_t GetSrcID() const { return m_dwSrcID; }
    int GetTouchID() const { return m_nTouchID; }
    void SetTouchID(int n) { m_nTouchID = n; }
    float GetStartPosX() const { return m_fStartX; }
    float GetStartPosY() const { return m_fStartY; }
    uint32_t GetSkillStartTime() const { return m_dwStartTime; }
    void ResetSkillStartTime() { m_dwStartTime = 0; }
    void ResetSkillElapseTime() { m_dwCoolLeft = 0; }
    bool IsFinish() const { return m_bFinish; }
    int GetSkillID() const { return m_info.nID; }
    tagSkillInfo& GetSkillInfo() { return m_info; }
    float GetSkillHitDownRate() const { return m_info.fHitDownRate; }
    uint32_t GetLastSkillEndTime() const { return m_dwLastEndTime; }
    const tagSkillStagesInfo& GetStages() const { return m_stages; }
    bool IsNormalAttack() const { return m_bNormalAttack; }
    bool GetSyncToPeers() const { return m_bSync; }
    int GetHurtCount() const { return m_nHurtCount; }
    uint32_t GetHurtTimeOffset() const { return m_dwHurtOffset; }

    // Caster and target as the actor and the effects name them.
    void SetCaster(int nKind, uint32_t dwID)
    {
        m_dwSrcKind = static_cast<uint32_t>(nKind);
        m_dwSrcID = dwID;
    }
    int GetCasterKind() const { return static_cast<int>(m_dwSrcKind); }
    uint32_t GetCasterID() const { return m_dwSrcID; }
    void SetTarget(int nKind, uint32_t dwID) { SetLockDestShape(static_cast<uint32_t>(nKind), dwID); }
    int GetTargetKind() const { return static_cast<int>(m_dwLockKind); }
    uint32_t GetTargetID() const { return m_dwLockID; }
    // The second argument of the actor's UseSkill: a skill length when not 0.
    void SetPreset(int n)
    {
        m_nPreset = n;
        if (n != 0) {
            m_nSkillLen = n;
        }
    }
    int GetPreset() const { return m_nPreset; }
    void SetCoolDownStart(uint32_t dw) { m_dwCoolDownStart = dw; }
    uint32_t GetCoolDownStart() const { return m_dwCoolDownStart; }

    kmVec2 m_vPos[kPositions] = {};

private:
    void ClearStageFlags();
    // Stops the sounds, re-arms the stages and parks the effects of the cast.
    void EndCast();
    void ReadCosts(CShape* pCaster);
    void RunStages(CShape* pCaster, uint32_t dwElapse);
    void CallCommon(const char* pszFunc);
    void CallCommon(const char* pszFunc, int n);
    void CallNamed(const std::string& strFunc);
    void CallNamed(const std::string& strFunc, int n);
    void SpawnFixEffect(CShape* pCaster, tagFixEffectStage& s);
    void SpawnFlyEffect(CShape* pCaster, tagFlyEffectStage& s);
    void SpawnSceneEffect(CShape* pCaster, const tagSceneEffectStage& s);
    void SummonMonsters(CShape* pCaster, const tagSummonMonsterStage& s);
    bool BeginSearch(int nStage, CShape*& pCaster);
    void SearchByMode(int nStage, CShape* pCaster, CShape* pCandidate, int nMode, bool bOnce);
    bool EffectMeets(CEffect* pEffect, CShape* pCaster, CShape* pCandidate, int nMode) const;
    CShape* FindShape(uint32_t dwKind, uint32_t dwID) const;
    CShape* ResolveAttacker(CShape* pAttacker) const;
    void SendLostHP(CShape* pLoser, CShape* pCause, int nBlood, uint32_t dwHP, bool bDodged);
    void RollPetSkill(CPlayer* pPlayer, CShape* pTarget);
    float SkillDamage(CShape* pDirect, CShape* pAttacker, float fBase, float fScale);

    tagSkillInfo m_info;
    tagSkillStagesInfo m_stages;
    tagSkillExInfo m_exInfo;
    int m_nHurtCount = 0;
    uint32_t m_dwHurtOffset = 0;
    int m_nSkillLevel = 1;
    uint32_t m_dwSrcKind = TYPE_KNOWEN;
    uint32_t m_dwSrcID = 0;
    uint32_t m_dwDestKind[kMaxDest] = {};
    uint32_t m_dwDestID[kMaxDest] = {};
    int m_nDestCount = 0;
    uint32_t m_dwLockKind = TYPE_KNOWEN;
    uint32_t m_dwLockID = 0;
    int m_nTouchID = 0;
    bool m_bFinish = true;
    uint32_t m_dwStartTime = 0;
    uint32_t m_dwCoolLeft = 0;
    uint32_t m_dwLastEndTime = 0;
    bool m_bNormalAttack = false;
    bool m_bSync = false;
    uint64_t m_stageHits[kHurtStages][kStageSlots] = {};
    std::vector<uint32_t> m_vecStopSound;
    bool m_bSpiritSkillDone = false;
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    int m_nSkillLen = -1;
    int m_nPreset = 0;
    uint32_t m_dwCoolDownStart = 0;
};

// Live skill objects.
extern int g_curSkillNum;
