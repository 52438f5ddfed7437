#pragma once
// The client against devserver's sample world: every data table and scene
// config read and the version step done before the test; the login server,
// the scene-request throttle and the role list put back after it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "GameTestSupport.h"
#include "PageTap.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "scene/SceneConfigMgr.h"
#include "vxLanguage/vxLanguage.h"

class WorldScenario : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        vx::net::g_waitReconnectReponseState = false;
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(2);
        ReadAllData();
        ReadSceneConfig();
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
    }
    void TearDown() override
    {
        versionupdate::SetLoginServerOverride("", 0);
        m_pInterface->GetNewCreateRolePage()->CleanRoleInfo();
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
        GameTest::TearDown();
    }

    // Login, the first role's game entry and the loading screen, until the
    // town's main loop.
    ::testing::AssertionResult EnterTheTown(int nLoginPort)
    {
        if (!LogInToGameServer(nLoginPort)) return ::testing::AssertionFailure() << "login";
        if (!FramesUntil([&] { return m_pManager->GetGameState() == E_SELECTROLE; }))
            return ::testing::AssertionFailure() << "role page";
        if (SendEnterGame() != 1) return ::testing::AssertionFailure() << "no role to enter with";
        if (!FramesUntil([&] { return m_pManager->GetGameState() == E_MAINLOOP; }, 2000))
            return ::testing::AssertionFailure() << "town";
        return ::testing::AssertionSuccess();
    }

    // A tap at the rectangle's centre: the press and the release, a frame after each.
    void TapAt(const RECTF& rc)
    {
        PressAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
        Tick(16);
        ReleaseAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
        Tick(16);
    }

    // Whether a queued prompt holds the text of the id.
    bool Prompted(int nTextID)
    {
        const std::string want = vx::language::GetStringByID(nTextID);
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            if (p.strText.find(want) != std::string::npos) return true;
        }
        return false;
    }

    // Sends enter-game (role id at byte 6) for the first role of the role
    // page: the send's result, 0 while the page lists no role.
    int SendEnterGame()
    {
        CNewCreateRolePage* rolePage = m_pInterface->GetNewCreateRolePage();
        if (rolePage->GetRoleInfo().empty()) {
            return 0;
        }
        unsigned char enter[10] = {1, 8};
        const uint32_t roleID = rolePage->GetRoleInfo()[0].dwRoleID;
        std::memcpy(enter + 6, &roleID, 4);
        return m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(enter), sizeof(enter));
    }
};
