// The page table and the shared popups against the real client set-up: every
// page made with its template path printed, a screenshot of an open message
// box, and the union declaration typed into the input box reaching devserver
// filtered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "GLTestContext.h"
#include "GameTestSupport.h"
#include "PageTap.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "FrameCapture.h"
#include "VeilPaths.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxUIManager.h"
#include "interface/framework/InputNumOrTextPage.h"
#include "interface/framework/MsgBoxPage.h"

namespace {

// Both tests drive the real interface through the fixture's tick, frame and tap helpers. One
// rebuilds the interface a page at a time and reads a drawn frame back; the other logs in to a
// devserver it starts, types into a page and judges the result by the server's log. The login
// server override is set outside the fixture's own members, so teardown clears it before the base
// class takes the rest down.
class integration_pages : public GameTest {
protected:
    void TearDown() override
    {
        versionupdate::SetLoginServerOverride("", 0);
        GameTest::TearDown();
    }
};

TEST_F(integration_pages, every_page_is_made_and_the_message_box_is_drawn)
{
    // The old interface is freed here, so the manager must be given the new pointer before init or
    // a frame runs.
    m_pInterface->Destroy();
    delete m_pInterface;
    vx::ui::Manager::GetInstance()->Create("EngineConfig/engine_config.xml");
    m_pInterface = new CInterface();
    m_pManager->SetInterface(m_pInterface);
    int made = 0;
    // A zero result asks for another call. Each call hands out at most one page, and one handed
    // out by the last call still counts.
    for (int result = 0; result == 0;) {
        vx::ui::Dialog* page = nullptr;
        result = m_pInterface->init(page);
        if (page) {
            ++made;
            std::printf("page %3d: %s\n", made, page->m_strTemplate.c_str());
        }
    }
    EXPECT_EQ(made, 205);

    m_pInterface->GetMsgBoxPage()->Open("The message box over the game", EMSG_YESNO, nullptr, nullptr, 30136, 30137,
                                        30140, false, false);
    Tick(16);
    Frame();
    FrameImage image;
    ASSERT_TRUE(ReadFrame(image));
    const std::string path = std::string(VEIL_BINARY_DIR) + "/integration_pages_msgbox.png";
    ASSERT_TRUE(WritePng(path, image));
    std::printf("message box screenshot: %s\n", path.c_str());
}

TEST_F(integration_pages, typed_declaration_reaches_devserver_filtered)
{
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    ReadAllData();
    ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log();
    ASSERT_TRUE(FramesUntil([] { return vx::net::bIsConnect; })) << server.log();

    // The state is set by hand because this test never enters the town.
    m_pManager->m_eGameState = E_MAINLOOP;
    CInputNumOrTextPage* box = m_pInterface->GetInputNumOrTextPage();
    box->Open(1, "declaration", 1, 1, 1, nullptr, 0);
    // Focus the text box with a tap, then type through SDL text events.
    TapPage(102, 2100);
    TypeText("we ");
    TypeText("\xe5\x9d\x8f\xe8\x9b\x8b");  // a banned word
    TypeText(" win");
    const std::wstring& typed = dynamic_cast<vx::ui::EditBox*>(box->GetControl(2100))->GetEditText();
    // 3 + 2 + 4 characters. Masking one for one would keep this length, so only the server's line
    // proves the filter.
    EXPECT_EQ(typed.size(), 9u) << "typed through the keyboard service";
    TapPage(102, 1000);
    EXPECT_FALSE(box->IsVisible()) << "OK sent and closed";
    // The server logs in its own time, so frames run until the line appears.
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("union settings declaration").empty(); })) << server.log();
    const std::vector<std::string> lines = server.grep("union settings declaration");
    ASSERT_EQ(lines.size(), 1u);
    // Each banned character becomes one asterisk, and the spaces stay.
    EXPECT_NE(lines[0].find("\"we ** win\""), std::string::npos) << lines[0];
    EXPECT_EQ(server.grep("recv game 1/160").size(), 1u);
}

}  // namespace
