#pragma once
// One general the role owns, as the server describes it: table index, level,
// star, experience, skills, the skill-choice rates of its fighting AI, its
// equipment (owned items) and its property values. A plain class, not a scene
// object; the player keeps it by index. Main thread only.

#include <jansson.h>

#include <list>
#include <map>
#include <string>

#include "scene/Shape.h"
#include "vxModel/vxModelInstance.h"

class CGoods;
class CPlayer;

enum ROLE_PROPERTY {
    ERP_BASEHP = 1,
    ERP_BASEMP = 2,
    ERP_BASEATTACKADD = 3,
    ERP_BASEDEFENSEADD = 4,
    ERP_BASE_HPRECOVER = 5,
    ERP_BASE_MPRECOVER = 6,
    ERP_BASEHIT = 7,
    ERP_BASEDODGE = 8,
    ERP_BASECRITICAL = 9,
    ERP_BASECRITICAL_DEF = 10,
    ERP_BASECRITICAL_HURT = 11,
    ERP_BASECRITICAL_HURT_DEF = 12,
    ERP_BASE_RAGE = 13,
};

class CGeneral {
public:
    CGeneral();
    ~CGeneral();
    CGeneral(const CGeneral&) = delete;
    CGeneral& operator=(const CGeneral&) = delete;

    // Property names of the tables -> ROLE_PROPERTY.
    static std::map<std::string, int> _mRoleproperty2index;

    // Reads the general's JSON object; 0 for a null object or owner, else 1.
    int GeneralJsonDecode(json_t* pJson, CPlayer* pOwner);
    // The skill-choice rates from the general table's "ai_action_skillchoose_first".
    void ReadSkillUsingProbability();
    // Puts the item into the slot of its equipment position (property 200).
    bool MountGoods(CGoods* pGoods);
    CGoods* GetEquipe(int nPos) const;
    void CleanGoods();
    int GetAttribute(ROLE_PROPERTY eProperty) const;
    int GetExp() const { return m_nExp; }
    int GetCurEXP() const;
    int GetNextEXP() const;
    int GetUpNeedEXP() const;
    static int GetPasstiveSkillValue(int nSkill, int nLevel);
    static int GetPasstiveSkillAttribute(ROLE_PROPERTY eProperty, int nSkill, int nLevel);
    void PlayActionImmediately(const char* pszAction, int nCount, bool bForce);

    int GetIndex() const { return m_nIndex; }
    int GetColor() const { return m_nColor; }
    int GetLevel() const { return m_nLevel; }
    int GetStar() const { return m_nStar; }
    int GetPower() const { return m_nPower; }
    int GetState() const { return m_nState; }
    uint32_t GetOwnerID() const { return m_dwOwnerID; }
    const std::map<int, int>& GetSkills() const { return m_mapSkill; }
    const std::map<int, int>& GetSkillRates() const { return m_mapSkillRate; }
    const std::map<int, CGoods*>& GetEquipment() const { return m_mapEquip; }
    const std::list<tagActionInfo>& GetActionQueue() const { return m_listAction; }
    const vx::model::tagAnimInfo& GetAnimInfo() const { return m_animInfo; }

private:
    std::map<int, int> m_mapSkill;
    std::map<int, int> m_mapSkillRate;
    std::map<int, CGoods*> m_mapEquip;
    int m_nIndex = 0;
    int m_nColor = 0;
    int m_nExp = 0;
    int m_nLevel = 1;
    int m_nStar = 1;
    int m_nPower = 0;
    std::map<int, int> m_mapProperty;
    int m_nState = 0;
    uint32_t m_dwOwnerID = 0;
    std::string m_strCurAction;
    vx::model::tagAnimInfo m_animInfo;
    std::list<tagActionInfo> m_listAction;
};

// Fills the name map before the program's main work starts.
struct GRoleNameToIndex {
    explicit GRoleNameToIndex(std::map<std::string, int>& names);
};
