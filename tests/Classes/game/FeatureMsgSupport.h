#pragma once
// The feature-message handler tests: the game manager with a main player
// (7001 "Aster") standing in town scene 1000, the sample tables and language
// texts, local time in UTC; messages built byte by byte go through the real
// dispatch (msgParse), and what the prompt page queued is read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GameTestSupport.h"
#include "SceneMsgSupport.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

class FeatureMsgTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        vx::language::Init("EngineConfig");
        setenv("TZ", "UTC", 1);
        tzset();
        ReadAllData();
        m_pPlayer = NewPlayer(7001, "Aster", 5.0f);
        m_pManager->SetMainPlayer(m_pPlayer);
        m_pScene = CScene::CreateScene(1000);
        m_pScene->SetConnect(false);
        m_pScene->AddObject(m_pPlayer);
        m_pManager->SetCurrentScene(m_pScene);
        m_pManager->m_eGameState = E_MAINLOOP;
        vx::ui::Manager::GetInstance()->EndPopup();
    }

    // A player with full-size pools (HP 1000, MP 200, anger up to 100), not yet in a scene.
    static CPlayer* NewPlayer(uint32_t dwID, const char* pszName, float x)
    {
        CPlayer* p = new CPlayer();
        p->SetID(dwID);
        p->SetName(pszName);
        p->SetMaxHP(1000);
        p->SetHP(1000);
        p->SetMaxMP(200);
        p->SetMP(200);
        p->SetMaxNq(100);
        p->SetPosXY(x, -2.0f);
        return p;
    }

    void Feed(const MsgBytes& m) { Feed(m.b); }
    void Feed(std::string bytes)
    {
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }

    // The texts of the prompt page's queue (colour code and text).
    std::vector<std::string> Prompts() const
    {
        std::vector<std::string> lines;
        for (const CPromptPage::PROMPT1& prompt : m_pInterface->GetPromptPage()->m_listPrompt) {
            lines.push_back(prompt.strText);
        }
        return lines;
    }
    // Whether a queued prompt holds the text.
    bool Prompted(const std::string& text) const
    {
        for (const std::string& line : Prompts()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    CPlayer* m_pPlayer = nullptr;
    CScene* m_pScene = nullptr;
};
