#pragma once
// Actor base: hit points, camp, movement state and the per-frame checks the
// game frame and the scene ask of an actor.

#include <list>
#include <string>
#include <vector>

#include "km/km.h"
#include "scene/GameObject.h"

class CBuffer;
class CSkill;

// One flying damage or heal number waiting to be drawn.
struct tagBloodText {
    int nAmount = 0;
    int nKind = 0;
};

class CShape : public CGameObject {
public:
    // Flying numbers kept at most.
    static constexpr size_t kMaxBloodText = 16;

    CShape() = default;
    ~CShape() override;

    virtual bool IsInCannotMove() { return m_bCannotMove; }
    virtual void AutoMoveAI() {}
    virtual void CheckVisible() {}
    virtual uint32_t GetHP() { return m_dwHP; }
    virtual void SetHP(uint32_t dwHP) { m_dwHP = dwHP; }
    virtual uint32_t GetMaxHP() { return m_dwMaxHP; }
    void SetMaxHP(uint32_t dwHP) { m_dwMaxHP = dwHP; }
    virtual uint32_t GetMP() { return m_dwMP; }
    virtual void SetMP(uint32_t dwMP) { m_dwMP = dwMP; }
    virtual uint32_t GetMaxMP() { return m_dwMaxMP; }
    void SetMaxMP(uint32_t dwMP) { m_dwMaxMP = dwMP; }
    virtual void SetNq(int nNq) { m_nNq = nNq; }
    virtual int GetNq() { return m_nNq; }
    virtual int GetMaxNq() { return m_nMaxNq; }
    void SetMaxNq(int nNq) { m_nMaxNq = nNq; }
    // Shows or hides the actor's free-use button.
    virtual void ShowFreeUseBtn(bool bShow) { m_bShowFreeUseBtn = bShow; }
    // The skill the actor is using; null when none.
    CSkill* GetCurSkill() const { return m_pCurSkill; }
    int GetLevel() const { return m_nLevel; }
    void SetLevel(int nLevel) { m_nLevel = nLevel; }
    int GetCamp() const { return m_nCamp; }
    void SetCamp(int nCamp) { m_nCamp = nCamp; }
    bool IsFloating() const { return m_bFloating; }
    void SetFloating(bool bOn) { m_bFloating = bOn; }
    void ShowHpBar(bool bOn) { m_bShowHpBar = bOn; }
    void EnableCanBeAttack(bool bOn) { m_bCanBeAttack = bOn; }
    void SetVisible(bool bOn) { m_bVisible = bOn; }
    bool IsVisible() const { return m_bVisible; }
    float GetXSpeed() const { return m_fXSpeed; }
    void SetXSpeed(float fSpeed) { m_fXSpeed = fSpeed; }
    bool IsArrive() const { return m_bArrive; }
    void SetIsArrive(bool bArrive) { m_bArrive = bArrive; }
    const kmVec3& GetBeginPos() const { return m_vBeginPos; }
    const kmVec3& GetEndPos() const { return m_vEndPos; }
    bool GetIsMining() const { return m_bMining; }
    bool IsInKnockDown() const { return m_bKnockDown; }
    void SetFinalXSpeed(float fSpeed) { m_fXSpeed = fSpeed; }

    // ---- Fight ----

    // Takes the amount off the HP (not below 0) and shows it with the kind.
    virtual void LostHP(int nAmount, bool bCritical, int nValue, CShape* pSource, int nBloodKind);
    void AddBloodText(int nAmount, int nBloodKind);
    const std::vector<tagBloodText>& GetBloodTexts() const { return m_vBloodText; }
    // A buffer of that id as a child of kind 30 (kept when the id is already there).
    CBuffer* AddBuffer(int nBufferID, uint32_t dwValue1, uint32_t dwValue2);
    CBuffer* AddBufferEx(int nBufferID, float fHurtScale, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t p4,
                         uint32_t p5, int nFlag);
    void DeleteAllBuffer();
    std::vector<CBuffer*> GetBuffers() const;
    void AddEffect(int nEffectID, int nValue, int nAttachPoint);
    void SetFirstEnemy(int nKind, uint32_t dwID)
    {
        m_nFirstEnemyKind = nKind;
        m_dwFirstEnemyID = dwID;
    }
    void ResetSkillCoolDownTime() { ++m_nCoolDownResets; }
    void UseSkill(int nSkillID, int nFlag);
    void StopSkill() { m_nCurSkillID = 0; }
    int GetCurSkillID() const { return m_nCurSkillID; }
    const char* GetDeadSound() const { return m_strDeadSound.c_str(); }
    void BeginGodTime(int nMillis) { m_nGodTime = nMillis; }
    // Stops the auto fight.
    void StopAAI() { m_bAutoFight = false; }

    // ---- Stiffness and movement ----

    void BeginHardStraight(int nMillis) { m_nHardStraight = nMillis; }
    void CancelHardStraight() { m_nHardStraight = 0; }
    void BeginCannotHardStraight(int nMillis) { m_nCannotHardStraight = nMillis; }
    void CancelCannotHardStraight() { m_nCannotHardStraight = 0; }
    // -1 (or any non-zero) locks the actor in place, 0 releases it.
    void BeginCannotMove(int nMillis)
    {
        m_nCannotMove = nMillis;
        m_bCannotMove = nMillis != 0;
    }
    void MoveOffset(float a, float b, float c, float d, bool bFlag, int nValue, float fValue);
    void MoveOffsetLimit(float a, float b, float c, float d, float fLimit);
    void StopMove() { m_bArrive = true; }
    // Places the actor at the start and walks it to the target at the speed.
    void MoveStep(float x0, float y0, float x1, float y1, float fSpeed, bool bSkipSceneHook);
    void AutoMoveTo(float x, float y);
    void PlayAction(const char* pszName, int nLoop);
    void PlayActionImmediately(const char* pszName, int nLoop, bool bFlag);
    void PlayActionImmediatelyEx(const char* pszName, int nLoop, int a, int b, bool bFlag);
    void SetRunAction(const char* pszName) { m_strRunAction = pszName ? pszName : ""; }
    void ShowGroup(int nGroup, int nValue)
    {
        m_nShowGroup = nGroup;
        m_nShowGroupValue = nValue;
    }
    void SetScaleFactor(float f) { m_fScaleFactor = f; }

    // The object that summoned this one (kind and id; TYPE_KNOWEN and 0 for none).
    int GetSummonSrcShapeType() const { return m_nSummonSrcType; }
    uint32_t GetSummonSrcShapeID() const { return m_dwSummonSrcID; }
    void SetSummonSourceShape(int nType, uint32_t dwID)
    {
        m_nSummonSrcType = nType;
        m_dwSummonSrcID = dwID;
    }

    // Movement state as the world sets it.
    bool m_bCannotMove = false;
    bool m_bArrive = true;
    bool m_bMining = false;
    float m_fXSpeed = 0.0f;
    kmVec3 m_vBeginPos{0.0f, 0.0f, 0.0f};
    kmVec3 m_vEndPos{0.0f, 0.0f, 0.0f};
    uint32_t m_dwHP = 1;
    uint32_t m_dwMaxHP = 1;
    uint32_t m_dwMP = 0;
    uint32_t m_dwMaxMP = 0;
    int m_nNq = 0;
    int m_nMaxNq = 0;
    bool m_bShowFreeUseBtn = false;
    CSkill* m_pCurSkill = nullptr;
    int m_nLevel = 1;
    int m_nCamp = -1;
    int m_nSummonSrcType = TYPE_KNOWEN;
    uint32_t m_dwSummonSrcID = 0;
    bool m_bFloating = false;
    bool m_bShowHpBar = false;
    bool m_bCanBeAttack = true;
    bool m_bVisible = true;
    // State the fight messages set.
    bool m_bKnockDown = false;
    bool m_bAutoFight = false;
    int m_nHardStraight = 0;
    int m_nCannotHardStraight = 0;
    int m_nCannotMove = 0;
    int m_nGodTime = 0;
    int m_nCurSkillID = 0;
    int m_nCoolDownResets = 0;
    int m_nFirstEnemyKind = 0;
    uint32_t m_dwFirstEnemyID = 0;
    int m_nShowGroup = 0;
    int m_nShowGroupValue = 0;
    float m_fScaleFactor = 1.0f;
    float m_fMoveOffset[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bMoveOffsetLimited = false;
    std::string m_strDeadSound;
    std::string m_strRunAction;
    // Last action asked for, and the last one that cut in at once.
    std::string m_strAction;
    std::string m_strImmediateAction;
    std::vector<tagBloodText> m_vBloodText;
    std::vector<int> m_vEffect;
    // One skill object per skill id used (owned; parked with the actor).
    std::list<CSkill*> m_listSkillCache;
};
