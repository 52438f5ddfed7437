// The player as scripts reach it: real Lua hosts of both packages, the sample
// role decoded into the main player of a headless scene, the manual clock and
// a plain connection whose queued commands are read back byte for byte. Each
// row is a call or a block of calls and the text of its result.

#include "ScriptTestSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ActorWorld.h"
#include "BindingRows.h"
#include "LuaEval.h"
#include "SceneMsgSupport.h"
#include "interface/framework/Interface.h"
#include "interface/results/SorcePage.h"
#include "scene/CGoods.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Spirit.h"
#include "interface/arena/YanWuChangPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "VeilPaths.h"

namespace {

using Row = LuaRow;

// A file that cannot be opened gives an empty string here, not an error, so the assertion on
// json_decode in SetUp is what follows up on the result.
std::string ReadRole()
{
    // Binary mode hands the decoder the bytes as stored, with no newline translation on platforms
    // that do it.
    std::ifstream in(VEIL_SOURCE_DIR + "/assets/devserver/role.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixture with one shared world and any number of script hosts. The scene, the main player and the
// monster are made once per test, while Host adds a Lua state and a second player each time it is
// called. C++ checks after the rows therefore see what the scripts left in the main player.
class PlayerBindingTest : public ScriptTest {
protected:
    // The base fixture goes first because it supplies the manager used here. The position is set
    // again after decoding, so the distance rows start from (3, -2) whatever the role data holds.
    // If the decode assertion fails, the test body is skipped but TearDown still runs, with the
    // monster pointer still null.
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_pManager->m_eGameState = E_SELECTROLE;
        m_scene = new CScene();
        m_main = actorworld::Open(m_pManager, m_scene, 7, 0.0f, 30.0f, 3.0f, -2.0f);
        ASSERT_EQ(1, m_main->json_decode(ReadRole()));
        m_main->SetPosXY(3.0f, -2.0f);
        m_monster = actorworld::AddMonster(m_scene, 100005, 4.0f, -2.0f, 100);
        // The rectangle is centred on the monster's position (4, -2), 0.4 wide and 1 high.
        m_monster->SetShapeRect(RECTF{3.8f, 4.2f, -2.5f, -1.5f});
        ConnectPlain();
        // Drops whatever setting up has queued, so the tests find just the commands their own
        // calls produce.
        vx::net::g_curSendSize = 0;
    }
    // The order matters: the main player lets go of its script before the hosts are destroyed, and
    // the hosts go before the players and the world their globals point to. The object garbage is
    // emptied last, after the steps that may still add to it.
    void TearDown() override
    {
        // A host of the test is the test's; a script the player started goes to the garbage.
        bool bOwnHost = false;
        // RecordingScript may have given the main player a host that m_hosts owns. Comparing
        // addresses tells that case from a script the player holds by other means.
        for (const auto& h : m_hosts) {
            bOwnHost = bOwnHost || h.get() == m_main->GetLuaScript();
        }
        if (bOwnHost) {
            // Only the pointer is detached; m_hosts.clear() then destroys the host, and the player
            // is not left with a dangling script.
            m_main->SetLuaScript(nullptr);
        } else {
            m_main->StartScript("", false);
        }
        m_hosts.clear();
        m_fresh.clear();
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        vx::net::g_curSendSize = 0;
        // The encryption flag is a process-wide global, so it is set back to true for tests that
        // do not use a plain connection.
        vx::net::bIsEncypt = true;
        actorworld::Close(m_pManager);
        ScriptTest::TearDown();
        CleanObjGarbage(true);
    }

    // A host of the package with the scene, the main player, the monster and a
    // player made for this host as globals.
    CToLuaScript& Host(bool bFull)
    {
        // The vector holds pointers, so the returned reference stays valid when later calls make
        // it grow. One player is added for each host, which is why m_fresh.front() is the q of the
        // first host made. SetVar passes raw pointers: the fixture keeps ownership, and q must
        // live as long as its host may use it.
        m_hosts.push_back(std::make_unique<CToLuaScript>(bFull));
        CToLuaScript& host = *m_hosts.back();
        m_fresh.push_back(std::make_unique<CPlayer>());
        host.SetVar("scene", "CScene", m_scene);
        host.SetVar("p", "CPlayer", m_main);
        host.SetVar("q", "CPlayer", m_fresh.back().get());
        host.SetVar("m", "CMonster", m_monster);
        return host;
    }

    // Callers that need just the side effect drop the returned text, and with it any error text,
    // so they have to check the effect afterwards.
    static std::string Run(CToLuaScript& host, const std::string& code) { return RunLuaRow(host.GetLuaState(), code); }

    // Every row in a host of each package.
    template <size_t N>
    void Check(const Row (&rows)[N])
    {
        // Rows of one package share a host, so q keeps its state from row to row. Both packages
        // share p, m and the scene, so a row that changes them must give the same text the second
        // time. Rows do that by comparing differences, as with money, or by putting the old value
        // back.
        CheckRowsInBothPackages([this](bool bFull) -> CToLuaScript& { return Host(bFull); }, rows);
    }

    // The main player's script records its requests and "OnExerciseOver" with their argument types.
    CToLuaScript& RecordingScript(bool bFull)
    {
        // The script is attached to the main player before the recorder is installed, and nothing
        // is detached here; TearDown recognises the host by its address. Requests the player makes
        // to its script can then be read with Calls.
        CToLuaScript& host = Host(bFull);
        m_main->SetLuaScript(&host);
        EXPECT_TRUE(RecordScriptCalls(host.GetLuaState(), "OnExerciseOver"));
        return host;
    }
    static std::string Calls(CToLuaScript& host) { return TakeScriptCalls(host.GetLuaState()); }

    // The fixture does not delete these three itself. The scene goes to actorworld::Open in SetUp,
    // and TearDown closes that world.
    CScene* m_scene = nullptr;
    CPlayer* m_main = nullptr;
    CMonster* m_monster = nullptr;
    // Members are destroyed in reverse order, which would free the players before the hosts that
    // refer to them, so TearDown clears both vectors explicitly, hosts first.
    std::vector<std::unique_ptr<CToLuaScript>> m_hosts;
    std::vector<std::unique_ptr<CPlayer>> m_fresh;
};

TEST_F(PlayerBindingTest, ClassRoleDataCurrenciesAndVariables)
{
    // Several results are values joined without separators: "304568" is gold 30 followed by 4, 5,
    // 6 and 8. Taking 10 from the money leaves the scene's gain counter alone, while adding 25
    // raises both by 25. GetIsNewEnterIn answers true once and then false, so reading it uses the
    // flag up. A nil variable name is ignored on saving and reads as nil or 0, and 41.9 is stored
    // as 41.
    const Row rows[] = {
        {"tolua.type(p)", "CPlayer"},
        {"tostring(CPlayer.new) .. tostring(CPlayer.new_local) .. tostring(CPlayer.delete)", "nilnilnil"},
        {"CPlayer()", "error: "},
        {"p.GetPosX == CGameObject.GetPosX and p.GetHP == CShape.GetHP", "true"},
        {"p:GetName() .. ',' .. p:GetRoleLevel() .. ',' .. p:GetOcupation() .. ',' .. p:GetDataInit()", "Aster,12,1,1"},
        {"tostring(q:GetIsNewEnterIn()) .. tostring(q:GetIsNewEnterIn())", "truefalse"},
        {"do q:SetNeedGuideFlag(true); return tostring(q:GetNeedGuideFlag())", "true"},
        {"do local m0, c0 = p:GetMoney(), p:GetCurSceneGotMoney(); p:SetMoney(m0 - 10); "
         "return (m0 - p:GetMoney()) .. ',' .. (p:GetCurSceneGotMoney() - c0)",
         "10,0"},
        {"do local m0, c0 = p:GetMoney(), p:GetCurSceneGotMoney(); p:SetMoney(m0 + 25, false); "
         "return (p:GetMoney() - m0) .. ',' .. (p:GetCurSceneGotMoney() - c0)",
         "25,25"},
        {"do local e, c = p:GetExp(), p:GetCurSceneGotExp(); p:SetExp(e + 5, false); "
         "return (p:GetExp() - e) .. ',' .. (p:GetCurSceneGotExp() - c)",
         "5,5"},
        {"do q:SetCurSceneGotExp(9); q:SetCurSceneGotMoney(4); return q:GetCurSceneGotExp() .. q:GetCurSceneGotMoney()",
         "94"},
        {"tostring(p:GetVar('BAG_COUNT'))", "nil"},
        {"p:GetVar('TITLE_TEXT') .. ',' .. p:GetVarInt('TITLE_TEXT')", "Wanderer,0"},
        {"tostring(p:GetVar(nil)) .. p:GetVarInt(nil)", "nil0"},
        {"do p:SaveVarInt(nil, 3); p:SaveVarInt('H39_X', 41.9); return p:GetVarInt('H39_X')", "41"},
        {"p:GetOccName() == p:GetOccName(-1)", "true"},
        {"do q:SetLineId(3); return q:GetLineId()", "3"},
        {"do q:SetGold(30); q:SetCritters(4, false); q:SetEssence(5); q:SetEnergy(6); q:SetAchievement(8); "
         "return q:GetGold() .. q:GetCritters() .. q:GetEssence() .. q:GetEnergy() .. q:GetAchievement()",
         "304568"},
        {"tostring(q:AddExp(3)) .. q:GetExp()", "true3"},
        {"p:GetCurActivityPoint()", "40"},
        {"p:SetMoney('x')", "error: error in function 'SetMoney'."},
        {"p:GetVarInt()", "error: error in function 'GetVarInt'."},
        {"CPlayer.GetMoney(m)", "error: "},
        {"do q:SetOccLevel(2); return q:GetProQuealif()", "2"},
    };
    Check(rows);
    // The value a script saved is visible to C++ on the same player, already cut to an integer.
    EXPECT_EQ(41, m_main->GetVarInt("H39_X"));

    // Only a shown gain leaves a notice.
    m_pManager->m_eGameState = E_MAINLOOP;
    m_pInterface->GetSimpleInfoPage()->ShowWindow(true);
    m_main->SaveVarInt("mainbar_hicon_8", 1);
    CToLuaScript& host = Host(false);
    // The optional second argument decides whether a gain is shown: adding 1 with false gives 0
    // notices, adding 1 without it gives 1. A loss gives none even when the argument is left out.
    struct Notice {
        const char* code;
        size_t notices;
    } notices[] = {
        {"p:SetMoney(p:GetMoney() - 1)", 0},
        {"p:SetMoney(p:GetMoney() + 1, false)", 0},
        {"p:SetMoney(p:GetMoney() + 1)", 1},
        {"p:SetExp(p:GetExp() + 1, false)", 0},
        {"p:SetExp(p:GetExp() + 1)", 1},
    };
    for (const Notice& n : notices) {
        SCOPED_TRACE(n.code);
        // Emptied for each row, so the expected number is that of one call and not a running
        // total.
        m_pManager->m_vGoodsDropOut.clear();
        Run(host, n.code);
        EXPECT_EQ(n.notices, m_pManager->m_vGoodsDropOut.size());
    }
    m_pInterface->GetSimpleInfoPage()->ShowWindow(false);
    m_pManager->m_eGameState = E_SELECTROLE;
}

TEST_F(PlayerBindingTest, TasksBagGoodsAndEquipment)
{
    // Updating quest 2001 with progress 10 and state 2 stores progress 3, hence "true32".
    // GetTaskName returns a name and a nearness flag, even with one argument. The row that moves
    // the monster to x 9 puts it back to 4, and the bag row ends with BAG_COUNT at 2, because
    // later rows and the second package rely on both. A count of 17 gives -1 free places, a count
    // of 0 gives 0.
    const Row rows[] = {
        {"p:GetTaskPross(424242)", "-1"},
        {"p:GetVisableHuntTaskState() .. tostring(p:GetVisalbeHuntTask())", "0nil"},
        {"tostring(p:IsHaveMainTask()) .. p:GetCurMainTaskId()", "false0"},
        {"do p:AddQuest(2001); local ok = p:UpdateQuest(2001, 10, 2); "
         "return tostring(ok) .. p:GetTaskPross(2001) .. p:GetTaskState(2001)",
         "true32"},
        {"tostring(p:UpdateQuest(424242, 1, 2))", "false"},
        {"do local n, near = p:GetTaskName(false); return type(n) .. tostring(near)", "stringtrue"},
        {"do m:SetPosXY(9, -2); local n, near = p:GetTaskName(true, true); m:SetPosXY(4, -2); return tostring(near)",
         "false"},
        {"select('#', p:GetTaskName(true))", "2"},
        {"p:GetTaskName()", "error: error in function 'GetTaskName'."},
        {"tostring(p:GetGoodsByPosInEquip(10))", "nil"},
        {"tolua.type(p:GetGoodsByPosInEquip(1))", "CGoods"},
        {"p:GetGoodsByPosInEquip(1) == p:GetGoodsByID('u-sword-1')", "true"},
        {"p:GetFreePosCountInBags()", "25"},
        {"do p:SaveVarInt('BAG_COUNT', 17); local a = p:GetFreePosCountInBags(); p:SaveVarInt('BAG_COUNT', 0); "
         "local b = p:GetFreePosCountInBags(); p:SaveVarInt('BAG_COUNT', 2); return a .. ',' .. b",
         "-1,0"},
        {"p:GetBackPackGoodsNum('') .. p:GetGoodsAmountInBags(nil)", "00"},
        {"tostring(p:IsHaveGoodsByOriname('sword_01')) .. tostring(p:IsHaveGoodsByOriname())", "truefalse"},
        {"tostring(p:GetGoodsByOriName())", "nil"},
        {"p:GetWingInfo() == p:GetWingInfo()", "true"},
        {"p:QueryTaskStateString(nil)", ""},
        {"do p:AutoGotoNpc(nil); p:AddDailyTask(nil); p:DeleteSameMoveTo(nil); return p:ChangeNpcTaskState(nil)", "0"},
        {"do q:SetEnterGate(true); return tostring(q:GerIsEnterGate()) .. tostring(q:GerIsAutoXunLu())", "truefalse"},
        {"p:ReQuest2PickUpGoods('drop', 'u-drop-1', 1, 2)", "0"},
        {"p:ReQuest2PickUpGoods(p:GetGoodsByPosInEquip(1))", "0"},
        {"p:ReQuest2PickUpGoods(p:GetGoodsByPosInEquip(1), 3)", "error: error in function 'ReQuest2PickUpGoods'."},
        {"p:RenderWing(nil)", "error: error in function 'RenderWing'."},
    };
    Check(rows);
    const taskItem* pTask = m_main->GetTask(2001);
    ASSERT_NE(nullptr, pTask);
    // The quest block has run once per package by now; progress is still 3, so repeating the
    // update does not add up.
    EXPECT_EQ(3, pTask->process);
    // Forms 2 and 1 of each package: the drop, then the sword.
    const auto picks = QueuedOf(71);
    // Two of the three pick-up calls pass the argument check, and each runs in two packages, which
    // makes four commands. The call with a good and an extra number fails before anything is
    // queued.
    ASSERT_EQ(4u, picks.size());
    for (size_t i = 0; i < picks.size(); ++i) {
        SCOPED_TRACE(i);
        const char* uuid = i % 2 == 0 ? "u-drop-1" : "u-sword-1";
        // The expected message is built to the queued length with the uuid at offset 70, and the
        // first six bytes are left out of the comparison.
        EXPECT_EQ(MsgBytes(71, picks[i].size()).text(70, uuid).b.substr(6), picks[i].substr(6));
    }
}

TEST_F(PlayerBindingTest, SkillsCombatGeneralsFormationAndSpirit)
{
    // The free-slot row fills slots 0 to 5 and gets -1. Emptying slot 0 still gives -1, so that
    // slot is not offered; emptying slot 3 gives 3, with 5 skills left. In the monster search the
    // player stands at x 3: a monster at 7.5 is found by default but not with a second argument of
    // 4, and one at 8.5 is not found. Each GetZhenfa call gives the script a separate map object,
    // so collecting one leaves the other usable.
    const Row rows[] = {
        {"do p:SetFinalBaoJiHurt(7); return p:GetFinalBaoJiHurt()", "7"},
        {"do p:SetFinalBaoJiDef(7.9); return p:GetFinalBaoJiDef()", "7"},
        {"do q:SetFinalSanBi(12); q:SetBaiHuHurt(5); return q:GetFinalSanBi() .. q:GetBaiHuHurt()", "125"},
        {"do for i = 0, 5 do q:SetSkillPos(i, 100 + i) end; local a = q:GetSkillFreePos(); q:SetSkillPos(0, -1); "
         "local b = q:GetSkillFreePos(); q:SetSkillPos(0, 100); q:SetSkillPos(3, -1); "
         "return a .. ',' .. b .. ',' .. q:GetSkillFreePos() .. ',' .. q:GetSkillNum()",
         "-1,-1,3,5"},
        {"q:GetSkillId(0) .. ',' .. q:GetSkillId(99)", "100,0"},
        {"type(p:GetRandSkillID()) .. type(p:GetRandSkillID(0.5))", "numbernumber"},
        {"p:GetRandSkillID(0) == p:GetRandSkillID()", "true"},
        {"p:GetRandSkillID('x')", "error: error in function 'GetRandSkillID'."},
        {"do m:SetPosXY(7.5, -2); local a = p:GetNeedAttackMonsterID(3); local b = p:GetNeedAttackMonsterID(3, 4); "
         "m:SetPosXY(8.5, -2); local c = p:GetNeedAttackMonsterID(3); m:SetPosXY(4, -2); return a .. ',' .. b .. ',' .. c",
         "100005,0,0"},
        {"tostring(p:CheckShapeInAround(m, 1.5)) .. tostring(p:CheckShapeInAround(m, -0.5)) .. "
         "tostring(p:CheckShapeInAround(nil, 3))",
         "truefalsefalse"},
        {"do q:ResetCamp(); return q:GetCamp()", "1"},
        {"tostring(p:OnFight(1, 2, 3))", "false"},
        {"do p:AddCollectGeneralPropetry(7); return tolua.type(p:GetGeneralCollectPropetry())", "std::map<int,int>"},
        {"do local a = p:GetZhenfa(); p:AddZhenFa(9, 4); local b = p:GetZhenfa(); a = nil; collectgarbage('collect'); "
         "return tostring(b ~= p:GetZhenfa()) .. tolua.type(b)",
         "truestd::map<int,int>"},
        {"do local a = p:GetZhenFaAdd(); p:CleanZhenFaProperty(); collectgarbage('collect'); return tolua.type(a)",
         "std::map<ROLE_PROPERTY,int>"},
        {"p:AddZhenFaProperty(1, 2)", "error: error in function 'AddZhenFaProperty'."},
        {"do q:SetZhenFaLevel(3); return q:GetZhenFaLevel()", "3"},
        {"tolua.type(p:GetGeneral()) .. ',' .. tolua.type(p:GetGeneralByID(1))", "std::map<int,CGeneral*>,CGeneral"},
        {"p:getCurrentFightGeneralID() .. tostring(q:GetCurrentFightGeneral()) .. q:getCurrentFightGeneralID()",
         "1nil0"},
        {"tostring(q:AddGeneral(nil))", "false"},
        {"tolua.type(p:GetAllNormalSkillID())", "std::map<int,int>"},
        {"do p:SetSpiritPlayActionNow(); return 'ok'", "ok"},
        {"tolua.type(p:GetSprit())", "CSpirit"},
    };
    Check(rows);
    EXPECT_EQ(7, m_main->GetGeneralCollectPropetry().at(7));
    EXPECT_EQ(4, m_main->GetZhenfa().at(9));
    EXPECT_EQ(1200, m_main->GetSpiritActionValue());
    // Spirits in other states are passed over, so the count after the loop makes sure that at
    // least one was really checked. The queue is asserted non-empty before front(), which is
    // undefined on an empty container.
    size_t nPlayed = 0;
    for (CSpirit* s : m_main->GetSpiritList()) {
        if (s->GetState() == 1) {
            ASSERT_FALSE(s->GetActionQueue().empty());
            EXPECT_EQ("b009", s->GetActionQueue().front().strActionName);
            EXPECT_EQ(1, s->GetActionQueue().front().nLoopTimes);
            ++nPlayed;
        }
    }
    EXPECT_GE(nPlayed, 1u);

    // The combat report of the ladder: the name cut on a character boundary.
    m_pManager->SetFightSceneState(FIGHTSCENESTATE_LADDER);
    // The doubled backslashes leave decimal escapes for Lua, which turns them into the bytes E4 B8
    // AD, one three-byte character. With 30 letters the name is 33 bytes long, one more than the
    // 32 bytes checked below.
    EXPECT_EQ("false", Run(Host(true), "tostring(p:OnFight(1, 7002, 4, 9, string.rep('a', 30) .. '\\228\\184\\173'))"));
    // Every mode answers false; the offline fight sends result, role id and rank.
    m_pManager->SetFightSceneState(FIGHTSCENESTATE_STAR);
    EXPECT_EQ("false", Run(Host(true), "tostring(p:OnFight(1, 7002, 4))"));
    EXPECT_TRUE(QueuedOf(115).empty()) << "the mercenary page's fight flag is clear";
    // The state has to be set before the call, because OnFight chooses what to send by it.
    // Commands queued under the earlier states stay in the buffer; QueuedOf picks them out by
    // number, so the ladder report can still be read after this fight.
    m_pManager->SetFightSceneState(FIGHTSCENESTATE_OUTLINE);
    EXPECT_EQ("false", Run(Host(true), "tostring(p:OnFight(1, 7002, 4))"));
    const auto offline = QueuedOf(57);
    ASSERT_EQ(1u, offline.size());
    // The fields are not in call order: OnFight(1, 7002, 4) puts the role id at 6, the rank at 10
    // and the result at 14, which ends the message at 18 bytes.
    EXPECT_EQ(MsgBytes(57, 18).u32(6, 7002).u32(10, 4).u32(14, 1).b.substr(6), offline[0].substr(6));
    const auto ladder = QueuedOf(247, 293);
    ASSERT_EQ(1u, ladder.size());
    // The character that would straddle the end is dropped whole, leaving 30 letters and two zero
    // bytes.
    EXPECT_EQ(std::string(30, 'a') + std::string(2, '\0'), ladder[0].substr(107, 32));
}

TEST_F(PlayerBindingTest, TitlesAchievementsUnionAndTeam)
{
    // Negative achievement points read back as 0, and an unknown achievement gives state -1. Title
    // calls accept nil without an error. The "80" of q is a contribution of 8, an empty union name
    // and 0 members. The Hunter title must stay on p through these rows; it is deleted only
    // further down.
    const Row rows[] = {
        {"do q:SetAchpoint(-5); return q:GetAchpoint() .. ',' .. q:GetAchpoint()", "0,0"},
        {"p:GetAchState(11) .. ',' .. p:GetAchState(999)", "2,-1"},
        {"tolua.type(p:GetTitle('Hunter')) .. tostring(p:GetTitle(nil)) .. tostring(p:GetTitle('none'))", "stUseTitlenilnil"},
        {"do q:SetCurTitle(p:GetTitle('Hunter')); return q:GetCurTitle() ~= nil", "true"},
        {"do q:AddTitle(nil); q:SetCurTitle(nil); q:DelTitle(nil); q:AddAchievement(nil); return 'ok'", "ok"},
        {"tolua.type(p:GetALLTitle()) .. tolua.type(p:GetShowTitle()) .. tolua.type(p:GetAchMap())",
         "std::map<std::string,stUseTitle>std::map<std::string,MTITLE>std::map<int,stAchieveInfo>"},
        {"do q:SetUnionContribute(8); return q:GetUnionContribute() .. q:GetUnionName() .. q:GetUnionMemberNum()", "80"},
        {"p:GetUnionName()", "Dawn Guard"},
        {"do local r = p:GetFreeUnionMemRectPos(); return tolua.type(r) .. r.right", "RECTF0"},
        {"tostring(p:GetFirstUnionMemIsFree()) .. tostring(q:IsMeInTeam())", "falsefalse"},
    };
    Check(rows);
    // A title held by another player record is copied whole.
    EXPECT_STREQ("Hunter", m_fresh.front()->GetCurTitle().szTitle);

    // Union id 0: no name, even with one stored.
    m_main->GetUnionInfo().nUnionID = 0;
    CToLuaScript& host = Host(false);
    EXPECT_EQ("", Run(host, "p:GetUnionName()"));

    // Deleting another title sends nothing; deleting the worn one hands the
    // title command to the player first.
    EXPECT_EQ("nil", Run(host, "do p:DelTitle('Hunter'); return p:GetTitle('Hunter')"));
    EXPECT_TRUE(QueuedOf(50).empty());
    EXPECT_EQ("nil", Run(host, "do p:DelTitle('Wanderer'); return p:GetTitle('Wanderer')"));
    const auto relay = QueuedOf(50);
    ASSERT_EQ(1u, relay.size());
    // The cast is needed where plain char is signed: there the byte 143 would compare as -113.
    EXPECT_EQ(143, static_cast<unsigned char>(relay[0][15]));
    EXPECT_EQ("Wanderer", std::string(relay[0].c_str() + 20));

    // The title sync: the titles in state 2 of the main player.
    vx::net::g_curSendSize = 0;
    stUseTitle t;
    t.dwState = 2;
    std::strcpy(t.szTitle, "Keeper");
    m_main->AddTitle(&t);
    EXPECT_EQ("ok", Run(host, "do p:syscTitle(); return 'ok'"));
    const auto around = QueuedOf(35);
    ASSERT_EQ(1u, around.size());
    // Cuts off the first 10 bytes, so the offsets below count from the start of the message
    // carried inside.
    const std::string sync = around[0].substr(10);
    // A 14-byte head holds the sender's id at 6 and the number of titles at 10. Each title then
    // takes 136 bytes, with the name 4 bytes in, at 18, and the state 132 bytes in, at 146. One
    // title makes 150 bytes.
    ASSERT_EQ(14u + 136u, sync.size());
    EXPECT_EQ(145, static_cast<unsigned char>(sync[1]));
    EXPECT_EQ(m_main->GetID(), LE32(sync, 6));
    EXPECT_EQ(1u, LE32(sync, 10));
    EXPECT_EQ(2u, LE32(sync, 14 + 132));
    EXPECT_EQ("Keeper", std::string(sync.c_str() + 18));
}

TEST_F(PlayerBindingTest, LadderTrialsAndSceneResults)
{
    // A lower score does not replace a better one: after 30, saving 20 still answers true but 30
    // is kept, and a map entry without a score reads -1.
    const Row rows[] = {
        {"do q:SaveMapScore(2, 5, 30); local ok = q:SaveMapScore(2, 5, 20); "
         "return tostring(ok) .. q:GetMapScrore(2, 5) .. ',' .. q:GetMapScrore(2, 6)",
         "true30,-1"},
        {"do q:Set973Time(5); q:Add973Time(7); return q:Get973Time()", "12"},
        {"do q:SetIsWinInCopy(true); q:SetIsWinInMasterTest(true); "
         "return tostring(q:GetIsWinInCopy()) .. tostring(q:GetIsWinInMasterTest())",
         "truetrue"},
        {"tostring(q:IsHaveLadderRewardCanGet()) .. tostring(q:IsGetTodayLadderReward()) .. q:GetCurLadderRank()",
         "truefalse0"},
        {"tostring(q:NextFloor())", "false"},
        {"tostring(q:ExerciseOver(1)) .. tostring(q:DaoShiShiLian(2)) .. tostring(q:RequestMuTongReward(1, 2))",
         "truetruetrue"},
    };
    Check(rows);
    // The same player answered true in the rows with rank 0; with rank 3 the answer is false.
    m_fresh.front()->m_nCurLadderRank = 3;
    EXPECT_FALSE(m_fresh.front()->IsHaveLadderRewardCanGet());

    CToLuaScript& host = RecordingScript(true);
    Run(host, "p:ExerciseOver(1)");
    Run(host, "p:GetOnlineBox(7)");
    Run(host, "p:RiseMoney(8)");
    // The argument holds a quote and brackets that would end a call if the text were pasted into
    // Lua source. The record below shows it reaching the script as one unchanged string.
    Run(host, "p:Request2PickupGoods('a\"),os.exit(')");
    Run(host, "p:RequestMuTongReward(3, 4)");
    Run(host, "p:SetMaxLianJiTime(12)");
    // The record keeps call order and argument types. RiseMoney and SetMaxLianJiTime pass their
    // numbers as strings, GetOnlineBox passes a number, and ExerciseOver(1) arrives with two more
    // arguments, both 0.
    EXPECT_EQ("OnExerciseOver(number:1 number:0 number:0);s_getonlinereward(number:7);s_addmoney(string:8);"
              "s_delpickupgoods(string:a\"),os.exit();s_mutongzhengreward(number:3 number:4 number:0);"
              "s_updatemaxhit(string:12)",
              Calls(host));
    EXPECT_EQ(12, m_main->GetVarInt("MAX_LIANJI_TIME"));

    // The drill result: the score capped at 100.
    m_pInterface->GetYanWuChangPage()->m_nCurValue = 17;
    Run(host, "p:YanWuClearing(150)");
    Run(host, "p:YanWuClearing(100)");
    const auto drill = QueuedOf(247, 403);
    ASSERT_EQ(2u, drill.size());
    for (const std::string& d : drill) {
        EXPECT_EQ(MsgBytes::Ext(403, 22).u32(10, 17).u32(14, 100).b.substr(6), d.substr(6));
    }

    // The spider cave's result: 30 + 36 bytes an entry, names cut on a character boundary.
    m_scene->SetSceneType(9);
    // The result is read from the score page, so its reward list is filled before the call. Two
    // equal entries also check the step from one entry to the next.
    CSorcePage* score = m_pInterface->GetScorePage();
    CSorcePage::tagReward r;
    r.nAmount = 5;
    r.strName = std::string(30, 'b') + "\xE4\xB8\xAD";
    score->m_vReward = {r, r};
    Run(host, "p:zzd_sceneover()");
    m_scene->SetSceneType(2);
    const auto cave = QueuedOf(247, 251);
    ASSERT_EQ(1u, cave.size());
    ASSERT_EQ(30u + 36u * 2u, cave[0].size());
    EXPECT_EQ(2u, LE32(cave[0], 22));
    for (size_t i = 0; i < 2; ++i) {
        // Entries start at 30 and 66: four bytes of amount, then 32 bytes of name. The name is 33
        // bytes long, so its last character is dropped whole and zeros fill the rest.
        const size_t off = 30 + 36 * i;
        EXPECT_EQ(5u, LE32(cave[0], off));
        EXPECT_EQ(std::string(30, 'b') + std::string(2, '\0'), cave[0].substr(off + 4, 32));
    }
}

}  // namespace
