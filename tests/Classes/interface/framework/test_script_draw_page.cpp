// The developer page ScriptDraw: made with the page table only in developer
// mode, filled by the shipped page script (interface/CommonPage.lua) with one
// control of each kind, and opened by the shipped scene scripts through the
// guide call DoGamePromptGuide once the town or fight screen is up.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>

#include "game/DebugConsole.h"
#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "interface/framework/Interface.h"
#include "interface/framework/ScriptDrawPage.h"
#include "LuaEval.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Player.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxComboBox.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxListBox.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"

namespace {

class ScriptDrawPageTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_pHost = new CToLuaScript(true);
        ASSERT_EQ(m_pHost->ExecuteScriptFile("interface/CommonPage.lua"), 0);
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, m_pHost);
    }
    void TearDown() override
    {
        if (m_pPage) {
            auto& list = vx::ui::Manager::GetInstance()->GetDialogList();
            list.erase(std::find(list.begin(), list.end(), m_pPage));
            if (vx::ui::Manager::GetInstance()->GetPopUpDialog() == m_pPage) {
                vx::ui::Manager::GetInstance()->EndPopup();
            }
            m_pPage->Destroy();
            delete m_pPage;
        }
        g_bDeveloperMode = false;
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, nullptr);
        GameTest::TearDown();
    }
    void MakePage()
    {
        g_bDeveloperMode = true;
        m_pPage = CScriptDrawPage::CreateForDeveloper();
        ASSERT_NE(m_pPage, nullptr);
    }
    std::string Page(const std::string& expr) { return EvalLua(m_pHost->GetLuaState(), expr); }

    CToLuaScript* m_pHost = nullptr;
    CScriptDrawPage* m_pPage = nullptr;
};

TEST_F(ScriptDrawPageTest, OnlyDeveloperModeMakesItWithTheControlsItsScriptAdds)
{
    EXPECT_EQ(CScriptDrawPage::CreateForDeveloper(), nullptr);
    EXPECT_EQ(Page("scriptdraw.page"), "nil");

    MakePage();
    EXPECT_EQ(m_pPage->GetScriptName(), "ScriptDraw");
    EXPECT_FALSE(m_pPage->IsVisible());
    const auto& list = vx::ui::Manager::GetInstance()->GetDialogList();
    EXPECT_NE(std::find(list.begin(), list.end(), m_pPage), list.end()) << "owned by the UI manager";
    EXPECT_NE(Page("ScriptDrawTexture"), "0") << "the sample texture was loaded";
    EXPECT_NE(Page("scriptdraw.page"), "nil");

    const struct {
        unsigned int id;
        const std::type_info& type;
    } controls[] = {
        {101, typeid(vx::ui::Button)},   {102, typeid(vx::ui::Static)},    {103, typeid(vx::ui::ListBox)},
        {104, typeid(vx::ui::EditBox)},  {105, typeid(vx::ui::ComboBox)},  {106, typeid(vx::ui::Scrollbar)},
        {107, typeid(vx::ui::TextEx)},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.id);
        vx::ui::Control* control = m_pPage->GetControl(c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(typeid(*control), c.type);
    }
    EXPECT_EQ(m_pPage->m_listControl.size(), 7u);
    EXPECT_EQ(dynamic_cast<vx::ui::ListBox*>(m_pPage->GetControl(103))->GetItemCount(), 5);

    m_pPage->StartScript();
    EXPECT_EQ(m_pPage->m_listControl.size(), 7u) << "a restart adds nothing twice";
}

// The scene scripts as the scenes run them: their Start asks for the page,
// which opens at the first frame of the town or fight screen, not while the
// scene still loads.
TEST_F(ScriptDrawPageTest, SceneScriptsOpenItOnceTheScreenIsUp)
{
    MakePage();
    m_pManager->SetMainPlayer(new CPlayer());
    const struct {
        const char* script;
        E_GAMESTATE screen;
    } scenes[] = {{"scene_lua/town.lua", E_MAINLOOP}, {"scene_lua/dungeon2001.lua", E_FIGHTLOOP}};
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.script);
        m_pPage->ShowWindow(false);
        vx::ui::Manager::GetInstance()->EndPopup();
        CToLuaScript scene(false);
        ASSERT_EQ(scene.ExecuteScriptFile(s.script), 0);
        m_pManager->m_eGameState = E_WAITINGENTERSCENE;
        EXPECT_EQ(scene.ExecuteGlobalFunction("Start"), 1);
        Tick(16);
        EXPECT_FALSE(m_pPage->IsVisible()) << "the scene is still loading";
        m_pManager->m_eGameState = s.screen;
        Tick(16);
        EXPECT_TRUE(m_pPage->IsVisible());
        EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), m_pPage);
        m_pPage->ShowWindow(false);
        Tick(16);
        EXPECT_FALSE(m_pPage->IsVisible()) << "asked for once";
    }
}

// The guide call from a scene-package script reaches the page script's global
// with the number or the text, without one for an empty text,
// and not at all without a main player or a name.
TEST_F(ScriptDrawPageTest, GuideCallReachesThePageScript)
{
    ASSERT_EQ(m_pHost->ExecuteString("function guide_arg(a) lastarg = type(a) .. ':' .. tostring(a) end"), 0);
    CToLuaScript scene(false);
    const struct {
        bool player;
        const char* call;
        const char* seen;
    } cases[] = {
        {true, "DoGamePromptGuide('guide_arg', 'x')", "string:x"},
        {true, "DoGamePromptGuide('guide_arg', 7)", "number:7"},
        {true, "DoGamePromptGuide('guide_arg', '7')", "number:7"},  // a numeric text passes the number check
        {true, "DoGamePromptGuide('guide_arg')", "nil:nil"},
        {true, "DoGamePromptGuide('guide_arg', '')", "nil:nil"},
        {true, "DoGamePromptGuide('', 'x')", "none"},
        {false, "DoGamePromptGuide('guide_arg', 'x')", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        m_pManager->SetMainPlayer(c.player ? new CPlayer() : nullptr);
        ASSERT_EQ(m_pHost->ExecuteString("lastarg = 'none'"), 0);
        EXPECT_EQ(EvalLua(scene.GetLuaState(), std::string("(") + c.call + ")"), "nil") << "no result";
        EXPECT_EQ(Page("lastarg"), c.seen);
    }
}

}  // namespace
