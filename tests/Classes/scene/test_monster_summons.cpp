// Summon stages of a running skill by their limit mode: the caster's summon
// list refreshed, capped or cleared, and what each summoned monster carries.
// Shipped tables, a skill set read from text, manual clock.

#include <cmath>
#include <cstring>
#include <string>

#include "CombatTestSupport.h"

namespace {

// Skill 100 (a row of the skill table) with one summon stage of five monsters 101 at 0 ms.
std::string SummonSkill(int nMode)
{
    return "<skillset><skill id=\"100\" skilltime=\"600\" functionname=\"Skill_CommonHurt\">"
           "<summonMonsterStages isLimitMaxNum=\"" +
           std::to_string(nMode) +
           "\" maxNum=\"10\"><stage from=\"0\" monsId=\"101\" monsNum=\"5\" maxLength=\"2.0\"/>"
           "</summonMonsterStages></skill></skillset>";
}

int LiveMonstersOf(CScene* pScene, CShape* pSource)
{
    int n = 0;
    for (const auto& e : pScene->GetChildMap()) {
        CGameObject* p = e.second;
        if (p->GetType() == TYPE_MONSTER && !p->IsDelete() && static_cast<CMonster*>(p)->GetHP() > 0 &&
            static_cast<CMonster*>(p)->GetSummonSrcShapeID() == pSource->GetID()) {
            ++n;
        }
    }
    return n;
}

}  // namespace

TEST_F(CombatTest, SummonStagesFollowTheirLimitMode)
{
    struct Case {
        int mode;
        int made;        // monsters the stage makes
        size_t listed;   // the caster's summon list afterwards
        int alive;       // live summons of the caster afterwards
        bool keepsSkill; // the new ones carry the skill as their source skill
    };
    const Case cases[] = {
        {0, 5, 9, 13, false},  // made and not listed; the list is left as it was
        {1, 2, 10, 10, true},  // the gone id dropped, then up to the maximum of 10
        {2, 5, 5, 5, false},   // the old ones hidden and killed first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string xml = SummonSkill(c.mode);
        CSkillSet::GetInstance()->Init();
        ASSERT_EQ(1, CSkillSet::GetInstance()->LoadFromMemory(xml.data(), xml.size()));
        m_main->ClearAllSummonMonsters();
        // Eight summons alive, one listed that is gone already.
        for (uint32_t id = 500; id < 508; ++id) {
            CMonster* m = AddMonster(id, 6.0f);
            m->SetSummonSourceShape(TYPE_PLAYER, m_main->GetID());
            m_main->AddToAllSummonMonsters(id);
        }
        m_main->AddToAllSummonMonsters(599);
        m_main->SetHP(177);  // below the summons' own maximum of 300
        const size_t nBefore = m_scene->GetChildMap().size();

        CSkill* s = Cast(100);
        Step(16, {s});
        EXPECT_EQ(nBefore + static_cast<size_t>(c.made), m_scene->GetChildMap().size());
        EXPECT_EQ(c.listed, m_main->GetSummonList().size());
        EXPECT_EQ(static_cast<int>(c.listed), m_main->GetCurSummonMonsterNumber());
        EXPECT_EQ(c.alive, LiveMonstersOf(m_scene, m_main));
        int nNew = 0;
        for (const auto& e : m_scene->GetChildMap()) {
            if (e.second->GetType() != TYPE_MONSTER || e.second->GetID() < 100001) continue;
            CMonster* m = static_cast<CMonster*>(e.second);
            if (m->GetHP() == 0 || m->IsDelete()) continue;
            ++nNew;
            EXPECT_EQ(101u, m->GetOrigID());
            EXPECT_EQ(TYPE_PLAYER, m->GetSummonSrcShapeType());
            EXPECT_EQ(c.keepsSkill ? 100u : 0u, m->GetSummonSrcSkillID());
            EXPECT_LE(std::fabs(m->GetPosX() - m_main->GetPosX()), 2.0f + 1e-3f) << "placed around the caster";
            if (c.mode == 2) {
                EXPECT_EQ(177u, m->GetHP()) << "the caster's HP";
            }
        }
        EXPECT_EQ(c.made, nNew);
        Step(16, {s});
        EXPECT_EQ(nBefore + static_cast<size_t>(c.made), m_scene->GetChildMap().size()) << "the stage fires once";

        // The next case starts from an empty scene of summons.
        for (const auto& e : m_scene->GetChildMap()) {
            if (e.second->GetType() == TYPE_MONSTER) e.second->Delete();
        }
        m_scene->AI(nullptr, nullptr);
    }
}
