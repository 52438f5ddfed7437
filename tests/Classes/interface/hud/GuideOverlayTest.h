#pragma once
// Fixture of the guide and effect overlay tests: the shipped tables and
// language texts, a main player in town 1000, a full-package page script
// whose "touched" records the guide cards' touch function, and taps through
// the real UI manager.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "PageTap.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "ScriptTestSupport.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

class GuideOverlayTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        vx::language::Init("EngineConfig");
        ReadAllData();
        m_pPlayer = new CPlayer();
        m_pPlayer->SetName("Aster");
        m_pManager->SetMainPlayer(m_pPlayer);
        m_pScene = CScene::CreateScene(1000);
        m_pScene->SetConnect(false);
        m_pManager->SetCurrentScene(m_pScene);
        m_pManager->m_eGameState = E_MAINLOOP;
        m_page = Run("CommonPage.lua", "touched = ''\nfunction GuideCardTouched() touched = touched .. 'x' end\n",
                     true)
                     .release();
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, m_page);
        m_pInterface->HideAll();
        vx::ui::Manager::GetInstance()->EndPopup();
    }

    void TearDown() override
    {
        m_pInterface->HideAll();
        vx::ui::Manager::GetInstance()->EndPopup();
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, nullptr);
        ScriptTest::TearDown();
    }

    void Lua(const std::string& text) { ASSERT_EQ(0, m_page->ExecuteString(text.c_str())) << text; }

    // A press and a release at the design point, one frame each.
    void TapAt(float x, float y)
    {
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    void TapCentre(const RECTF& rc) { TapAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f); }

    CPlayer* m_pPlayer = nullptr;
    CScene* m_pScene = nullptr;
    // Parked with the other script objects on tear-down.
    CToLuaScript* m_page = nullptr;
};
