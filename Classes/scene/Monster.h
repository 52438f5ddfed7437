#pragma once
// Monsters and NPCs: built from a monster-table row (or from the server's
// JSON), with their AI tables, boss skills, timed death, low-HP event,
// walkability-grid block and the NPC's touch function.

#include <jansson.h>

#include <string>
#include <vector>

#include "scene/Shape.h"

enum {
    TYPE_MONSTER_NPC = 0,
    TYPE_MONSTER_NORMAL = 1,
    TYPE_MONSTER_BOSS = 2,
    TYPE_MONSTER_ELITE = 3,
    TYPE_MONSTER_PET = 4,
};

extern int g_monsterNum;

class CMonster : public CShape {
public:
    CMonster();
    ~CMonster() override;

    void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    void Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override;
    void Reset() override;
    int GetRandSkillID() override;
    int GetRandBossSkillID() override;

    // Builds the monster from its table row; false (nothing changed) when the
    // table or the row is missing.
    bool CreateByID(int nMonsterID, bool bPreload = true, bool bFollowPlayer = false);
    // The server's monster: 1 on success, 0 when the text is no JSON object.
    int json_decode(const std::string& strText);
    int json_decode(json_t* pRoot);

    void OnClickedByPlayer();
    void SetTouchFunction(const char* pszName);
    const std::string& GetTouchFunction() const { return m_strTouchFunction; }
    int GetTouchFlag() const { return m_nTouchFlag; }
    void SetBossSkillID(uint32_t dwID);
    const std::vector<uint32_t>& GetBossSkills() const { return m_vecBossSkill; }
    void AutoDead();
    void SetMonsterLife(int nLife, const std::string& strDeadAction, const std::string& strDeadSound);
    void KillSelf();
    void OnDeadForServer() {}
    CMonster* GetEnemy();
    void MonsterSetWingID(int nID) { m_nWingID = nID; }
    // Blocks the grid cells under the monster (once).
    void ApplyBlock();
    // An NPC with its outline on, the main player within 1.5 units and no talk,
    // talk box or shop in the way.
    bool ShowsOutline();

    // ---- Accessors ----
    void SetPuppet(int n) { m_nPuppet = n; }
    int GetPuppet() const { return m_nPuppet; }
    void SetRank(int n) { m_nRank = n; }
    int GetRank() const { return m_nRank; }
    void SetExtraValue(int nIndex, int nValue);
    // 0 outside 0 to 4.
    int GetExtraValue(int nIndex) const;
    int GetBlock() const { return m_nBlock; }
    void SetEnemyID(int n) { m_nEnemyID = n; }
    int GetEnemyID() const { return m_nEnemyID; }
    bool IsMine() const { return m_bMine; }
    int GetMineIndex() const { return m_nMineIndex; }
    bool GetIsUseSkill() const { return m_bUseSkill; }
    void SetIsUseSkill(bool b) { m_bUseSkill = b; }
    const char* GetOrigname() const { return m_strOrigName.c_str(); }
    uint32_t GetShowNameId() const { return m_dwShowNameID; }
    void SetShowNameId(uint32_t dw) { m_dwShowNameID = dw; }
    uint32_t GetOrigID() const { return m_dwTableID; }
    void SetOrigID(uint32_t dw) { m_dwTableID = dw; }
    void SetMonsterType(int n) { m_nMonsterType = n; }
    int GetMonsterType() const { return m_nMonsterType; }
    void SetSpecialType(int n) { m_nSpecialType = n; }
    int GetSpecialType() const { return m_nSpecialType; }
    void SetSlowEffect(bool b) { m_bSlowEffect = b; }
    bool GetSlowEffect() const { return m_bSlowEffect; }
    float GetPower() const { return m_fBasePower; }
    float GetLevelScale() const { return m_fLevelScale; }
    int GetFinalPower() const { return m_nFinalPower; }
    void SetFinalPower(int n) { m_nFinalPower = n; }
    void SetFinalShanBi(uint32_t n) { m_dwShanbi = n; }
    void SetFinalBaoJi(uint32_t n) { m_dwBaoji = n; }
    void setExpend(bool b) { m_bExpend = b; }
    bool isExpend() const { return m_bExpend; }
    int GetIgnoreOnStage() const { return m_nIgnoreOnStage; }
    int GetLowHPEventCount() const { return m_nLowHPEventCount; }
    bool IsActive() const { return m_bActive; }
    int GetBloodBarCount() const { return m_nBloodBarCount; }

    // Older names the game core and pages use.
    int GetMonsterID() const { return static_cast<int>(m_dwTableID); }
    int GetKindType() const { return m_nMonsterType; }
    int GetMonsterKind() const override { return m_nMonsterType; }
    bool IsServerMonster() const override { return m_nServerMonster == 1; }
    uint32_t GetSleepTime() const { return m_dwSleepTime; }
    // The active flag: the monster's own per-frame work runs while set.
    void SetAIOn(bool bOn) { m_bActive = bOn; }
    void SetCommander(bool bOn) { SetIsCommander(bOn); }
    void SetTarget(CShape* pTarget) { m_pTarget = pTarget; }

    // Table id ("monster" row key).
    uint32_t m_dwTableID = 0;
    int m_nMonsterType = TYPE_MONSTER_NPC;
    // Entry sleep given when the scene or the server places the monster.
    uint32_t m_dwSleepTime = 0;
    bool m_bServerPlaced = false;
    CShape* m_pTarget = nullptr;
    int m_nBlock = 0;
    bool m_bBlockApplied = false;
    // "X_LEFT_DISTANCE", "Y_TOP_DISTANCE", "X_RIGHT_DISTANCE", "Y_BOTTOM_DISTANCE".
    float m_fBlockLeft = 0.0f;
    float m_fBlockTop = 0.0f;
    float m_fBlockRight = 0.0f;
    float m_fBlockBottom = 0.0f;
    int m_nExtraValue[5] = {0, 0, 0, 0, 0};
    bool m_bMine = false;
    int m_nMineIndex = 0;
    int m_nIgnoreOnStage = 0;
    // Colours the last frame's drawing chose: body, and weapon and wing.
    uint32_t m_dwBodyColour = 0xFFFFFFFFu;
    uint32_t m_dwHurtColour = 0xFFFFFFFFu;
    // Animation state of the model at attach point 13.
    vx::model::tagAnimInfo m_animWing;
    // "OUTLINE_WIDTH": the NPC's outline while the main player stands close.
    float m_fOutlineWidth = 0.05f;
    // The task marker (2800 / 2801) and the QTE marker (2802) over the head.
    vx::model::tagAnimInfo m_animTaskMarker;
    vx::model::tagAnimInfo m_animQTEMarker;

    // 1 once a touch function was set: every hit then takes exactly 1 HP.
    int m_nTouchFlag = 0;
    // "SHIELD_VALUE".
    uint32_t m_dwShield = 0;
    // Damage scale of the monster's hits.
    float m_fPower = 1.0f;
    // "SEVERMONSTER": 1 for a monster the server drives.
    int m_nServerMonster = 0;

private:
    std::string m_strTouchFunction;
    std::string m_strOrigName;
    std::vector<uint32_t> m_vecBossSkill;
    int m_nEnemyID = 0;
    int m_nPuppet = 0;
    int m_nRank = 0;
    int m_nWingID = 0;
    bool m_bUseSkill = false;
    uint32_t m_dwShowNameID = 0;
    uint32_t m_dwNameColour = 0;
    uint32_t m_dwMaxShield = 0;
    float m_fNameScale = 0.0f;
    int m_nBloodBarCount = 20;
    int m_nSpecialType = 0;
    bool m_bLowHPEventArmed = false;
    float m_fLowHPRatio = 0.0f;
    int m_nLowHPEventCount = 0;
    bool m_bSlowEffect = false;
    bool m_bActive = true;
    float m_fBasePower = 0.0f;
    float m_fLevelScale = 0.0f;
    int m_nFinalPower = 0;
    bool m_bExpend = false;
    int m_nLife = -1;
    std::string m_strDeadAction;
    std::string m_strDeadSound;

    // ---- Script-facing members ----
public:
    // Loads the meshes and textures of the model groups in use (model ids up to 99,999).
    void LoadCurGroupModelRes() override;
    int GetWingID() const { return m_nWingID; }
};
