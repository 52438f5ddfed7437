#include "interface/activities/SignInRewardPage.h"

#include "game/GameServices.h"
#include "scene/Player.h"

void CSignInRewardPage::Close()
{
    vx::ui::Dialog::Close();
    if (m_bFirstQuestGuide) {
        m_bFirstQuestGuide = false;
        DoGamePromptGuide("guide_xunlu_special", "");
        if (CPlayer* pMain = gm::GetMainPlayer()) {
            pMain->StorageVariable("init_main_quest", 1, 0);
        }
    }
    if (!m_strGuide.empty()) {
        const std::string strGuide = m_strGuide;
        m_strGuide.clear();
        DoGamePromptGuide(strGuide.c_str(), "");
    }
}
