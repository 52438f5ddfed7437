#pragma once
// Fixture of the scenarios against devserver's sample world: the start-up
// page at its version check, the game tables and scene configuration loaded,
// the scene-request throttle clear; the login-server override, the role page
// and the throttle put back afterwards.

#include "GameTestSupport.h"
#include "data/zConfigDB.h"
#include "interface/Interface.h"
#include "interface/NewCreateRolePage.h"
#include "interface/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "scene/SceneConfigMgr.h"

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
};
