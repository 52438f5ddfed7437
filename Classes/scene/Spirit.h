#pragma once
// One pet (elf) of the role: its identity and growth values as the server
// sends them, two factors from the pet growth table, its effect from the pet
// book, its place as the player's follower and a queue of animations. Not a
// scene object. Main thread only.

#include <cstdint>
#include <list>
#include <map>

#include <jansson.h>

#include "net/RoleCommand.h"
#include "scene/Shape.h"

class CSpirit final {
public:
    CSpirit();
    ~CSpirit();
    CSpirit(const CSpirit&) = delete;
    CSpirit& operator=(const CSpirit&) = delete;

    virtual void PlayAction(const char* pszAction, int nLoop);
    // Replaces the queue by this action, unless force is false and the queue
    // already starts with it (same loop count).
    virtual void PlayActionImmediately(const char* pszAction, int nLoop, bool bForce);

    // The thirteen keys of the pet JSON: false (nothing changed) when one is
    // missing or the object is null.
    bool json_decode(json_t* pObject);
    void UpDateSpriteData(const Cmd::tagGetSpriteData::Sprite& sprite);

    void SetPosX(float x) { m_fPosX = x; }
    void SetPosY(float y) { m_fPosY = y; }
    float GetPosX() const { return m_fPosX; }
    float GetPosY() const { return m_fPosY; }

    const std::map<int, int>& GetSkillStudied() const { return m_mapSkillStudied; }
    const std::map<int, int>& GetSkillEquiped() const { return m_mapSkillEquiped; }
    // Combat: the studied level of one skill (0 when not studied), and the
    // entries the pet skill rolls read.
    int GetSkillStudied(int nSkillID) const
    {
        const auto it = m_mapSkillStudied.find(nSkillID);
        return it == m_mapSkillStudied.end() ? 0 : it->second;
    }
    void SetSkillStudied(int nSkillID, int nLevel) { m_mapSkillStudied[nSkillID] = nLevel; }
    void SetSkillEquiped(int nSlot, int nSkillID) { m_mapSkillEquiped[nSlot] = nSkillID; }
    // Script values: the pet's id as a signed number; the shift-skill level is always 0.
    int GetOrigid() const { return static_cast<int>(m_dwID); }
    int GetShiftskilllevel() const { return 0; }
    void SetShiftskillLevel(int) {}
    // The lineage values the spirit messages store (0 until one arrives).
    int GetCurrentLevel() const { return m_nCurrentLevel; }
    int GetCurrentStage() const { return m_nCurrentStage; }
    int GetCurrentExp() const { return static_cast<int>(m_dwCurrentExp); }
    uint32_t GetModelID() const { return m_dwModelID; }
    void SetCurrentLevel(int n) { m_nCurrentLevel = n; }
    void SetCurrentStage(int n) { m_nCurrentStage = n; }
    void SetCurrentExp(uint32_t dw) { m_dwCurrentExp = dw; }
    void SetModelID(uint32_t dw) { m_dwModelID = dw; }
    // Highest skill level a message may set (far above any table's "maxlevel").
    static constexpr int kMaxSkillLevel = 1000;
    // The skill messages record into the maps: the learnt level of a skill,
    // and the skill placed in a slot (0-3; another slot is refused with 0).
    int LearnSkill(int nSkillID, int nLevel)
    {
        m_mapSkillStudied[nSkillID] = nLevel;
        return 1;
    }
    int UpdateSkill(int nSkillID, int nLevel)
    {
        m_mapSkillStudied[nSkillID] = nLevel;
        return 1;
    }
    int SkillEquipment(int nSlot, int nSkillID)
    {
        if (nSlot < 0 || nSlot > 3) {
            return 0;
        }
        m_mapSkillEquiped[nSlot] = nSkillID;
        return 1;
    }

    uint32_t GetID() const { return m_dwID; }
    int GetSpriteType() const { return m_nType; }
    int GetLevel() const { return m_nLevel; }
    uint32_t GetLevelExp() const { return m_dwLevelExp; }
    uint32_t GetLevelAllExp() const { return m_dwLevelAllExp; }
    int GetStar() const { return m_nStar; }
    uint32_t GetStarExp() const { return m_dwStarExp; }
    uint32_t GetStarAllExp() const { return m_dwStarAllExp; }
    uint32_t GetState() const { return m_dwState; }
    int GetCharacter() const { return m_nCharacter; }
    int GetCruiseID() const { return m_nCruiseID; }
    int GetCruiseState() const { return m_nCruiseState; }
    uint32_t GetNextCruiseTime() const { return m_dwNextCruiseTime; }
    float GetStarFactor() const { return m_fStarFactor; }
    float GetLevelFactor() const { return m_fLevelFactor; }
    int GetEffect() const { return m_nEffect; }
    int GetEffectGroupLevel() const { return m_nEffectGroupLevel; }
    const std::list<tagActionInfo>& GetActionQueue() const { return m_listAction; }
    // Times the animation was restarted (the running animation's generation).
    int GetAnimRestarts() const { return m_nAnimRestarts; }

private:
    void LookUpFactors();

    std::map<int, int> m_mapSkillStudied;
    std::map<int, int> m_mapSkillEquiped;
    uint32_t m_dwID = 0;
    int m_nType = 0;
    int m_nLevel = 0;
    uint32_t m_dwLevelExp = 0;
    uint32_t m_dwLevelAllExp = 0;
    int m_nStar = 0;
    uint32_t m_dwStarExp = 0;
    uint32_t m_dwStarAllExp = 0;
    uint32_t m_dwState = 0;
    int m_nCharacter = 0;
    int m_nCruiseID = 0;
    int m_nCruiseState = 0;
    uint32_t m_dwNextCruiseTime = 0;
    float m_fStarFactor = 0.0f;
    float m_fLevelFactor = 0.0f;
    float m_fPosX = 0.0f;
    float m_fPosY = 0.0f;
    std::list<tagActionInfo> m_listAction;
    int m_nEffect = 0;
    int m_nEffectGroupLevel = 0;
    int m_nAnimRestarts = 0;
    int m_nCurrentLevel = 0;
    int m_nCurrentStage = 0;
    uint32_t m_dwCurrentExp = 0;
    uint32_t m_dwModelID = 0;
};
