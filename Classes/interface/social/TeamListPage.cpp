// Team list page.
//   List: AddOneTeam, FreshShowPage, Reset, Open, Close
//   Commands: SendTeamListRequest, SendCreateTeam
//   Input: HandleInput; frame: Render

#include "interface/social/TeamListPage.h"

#include <algorithm>

#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/MyTeamPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

// "请先选择一个队伍": the join button tapped with no listed team picked.
constexpr int kPickTeamText = 199301;

#pragma pack(push, 1)
// Packed to 2 + 4 + 4 + 4 = 14 bytes. It has no field for the level, so a request names the scene
// alone.
struct stTeamListCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSceneID;
    uint32_t dwZero;
};
// Five parts without gaps: a 2-byte head, four 4-byte words and the 32-byte name make 50.
struct stCreateTeamCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSceneID;
    uint32_t dwLevel;
    uint32_t dwZero;
    char szName[32];
};
struct stJoinTeamCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwTeamID;
    uint8_t reserved[8];
};
#pragma pack(pop)
// Each command is sent with sizeof as its length, so these checks catch a field or packing change
// at build time.
static_assert(sizeof(stTeamListCmd) == 14, "team-list request is 14 bytes");
static_assert(sizeof(stCreateTeamCmd) == 50, "create-team command is 50 bytes");
static_assert(sizeof(stJoinTeamCmd) == 18, "join-team command is 18 bytes");

using pages::VisibleClicked;

// Without a main player the command is dropped silently, and the callers are not told.
void TeamListSend(Cmd::t_NullCmd* pCmd, int nLen)
{
    if (CPlayer* pMain = gm::GetMainPlayer()) {
        pMain->SendCmdToMe(pCmd, nLen);
    }
}

}  // namespace

void SendTeamListRequest(int nSceneID)
{
    stTeamListCmd cmd;
    Cmd::InitCommand(cmd, 1, 88);
    cmd.dwSceneID = static_cast<uint32_t>(nSceneID);
    TeamListSend(&cmd.head, static_cast<int>(sizeof(cmd)));
}

// A null name is sent as empty text. The page formats names into a 128-byte buffer, so the cut to
// the field's size has to happen here.
void SendCreateTeam(int nSceneID, int nLevel, const char* pszName)
{
    stCreateTeamCmd cmd;
    Cmd::InitCommand(cmd, 1, 80);
    cmd.dwSceneID = static_cast<uint32_t>(nSceneID);
    cmd.dwLevel = static_cast<uint32_t>(nLevel);
    gm::CutUtf8(pszName ? pszName : "", cmd.szName, sizeof(cmd.szName));
    TeamListSend(&cmd.head, static_cast<int>(sizeof(cmd)));
}

bool CTeamListPage::Create(const char* pszFile)
{
    // When the layout fails to load, the font and the selection colour are left unset and the
    // caller gets false.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_selectColor.Create("uvcoloranim/xuanzheshanshuo.xml");
    return true;
}

// Only the view state restarts; the teams, the target and the page count stay. The refresh is due
// 10000 ms from now: opened at 50000, the page asks again at 60000.
void CTeamListPage::Reset()
{
    m_nSelectedTeam = 0;
    m_nPage = 1;
    m_bRefreshSent = false;
    m_dwRefreshTime = vx::time::GetCurTime() + kRefreshMillis;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wStatic6);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal12", m_wSelect);
}

void CTeamListPage::Open()
{
    // Opening a page that is already visible makes no second sound.
    if (!IsVisible()) {
        PlayUiSoundEffect(1);
    }
    if (!gm::GetMainPlayer()) {
        return;
    }
    CInterface* t = gm::GetInterface();
    CMyTeamPage* pTeam = t ? t->GetMyTeamPage() : nullptr;
    if (pTeam && pTeam->IsMeInTeam(0) == 1) {
        pTeam->Open();
        return;
    }
    // The page count stays the one the list gave: the list arrives before the page opens.
    Reset();
    // Reset only changed m_nPage, so the rows and the counter have to be brought in line with page
    // 1 before the page shows.
    FreshShowPage();
    BeginPopup();
}

// Zeroes the target as well, so anything that needs the scene or level must be sent before this
// call, and SetTargetScene has to be called again for the next opening.
void CTeamListPage::Close()
{
    ShowWindow(false);
    m_nTargetSceneID = m_nTargetLevel = 0;
    m_mapTeam.clear();
}

// Takes the team by value: the texts are written into this copy, which then moves into the map.
// One buffer serves for all texts because each is copied into its string before the next is
// formatted.
void CTeamListPage::AddOneTeam(tagTeamInfo team)
{
    if (team.nTeamID == 0) {
        return;
    }
    char sz[128];
    FormatCut(sz, sizeof(sz), "%d/3", team.nMemberCount);
    team.strMemberCount = sz;
    FormatCut(sz, sizeof(sz), "%d", team.nNumber);
    team.strNumber = sz;
    // More than a display text: Render puts it on the row's control, and HandleInput finds the
    // tapped team by it.
    FormatCut(sz, sizeof(sz), "%d", team.nTeamID);
    team.strTeamIDText = sz;
    team.strSceneName.clear();
    // The range tests come before the casts, since a negative scene id would turn into a huge
    // unsigned one. Without a configuration the scene name stays empty.
    const SceneConfig* pConfig =
        team.nSceneID >= 0 && team.nDifficulty >= ESCENELEVEL_EASY && team.nDifficulty <= ESCENELEVEL_DREAM
            ? SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(team.nSceneID),
                                                            static_cast<ESCENELEVEL>(team.nDifficulty))
            : nullptr;
    if (pConfig) {
        const int nActivity = pConfig->huodongname;
        // Difficulties 0 to 2 show the plain scene name when there is no activity, otherwise the
        // activity with a suffix: difficulty 1 takes text 30368 + 1 = 30369. A higher difficulty
        // gets suffix 30371 in both cases, after the scene name if there is no activity.
        if (team.nDifficulty >= 0 && team.nDifficulty <= 2) {
            if (nActivity < 1) {
                FormatCut(sz, sizeof(sz), "%s", hud::Text(pConfig->scenenameid));
            } else {
                FormatCut(sz, sizeof(sz), "%s[%s]", hud::Text(nActivity), hud::Text(30368 + team.nDifficulty));
            }
        } else {
            FormatCut(sz, sizeof(sz), "%s[%s]", hud::Text(nActivity < 1 ? pConfig->scenenameid : nActivity),
                      hud::Text(30371));
        }
        team.strSceneName = sz;
    }
    const int32_t nID = team.nTeamID;
    // A team with an id already listed replaces the old entry, so a repeated list makes no
    // duplicates. The map's ascending id order is also the order of the rows.
    m_mapTeam[nID] = std::move(team);
    m_nPage = 1;
    // Rounds up to whole pages: 8 teams give 7 / 8 + 1 = 1, 9 teams give 8 / 8 + 1 = 2. The map
    // holds at least the team just added, so the result is never below 1.
    m_nPageCount = (static_cast<int>(m_mapTeam.size()) - 1) / kRowsPerPage + 1;
    FreshShowPage();
}

void CTeamListPage::FreshShowPage()
{
    // The paging buttons change m_nPage without checking it and rely on this clamp. The lower
    // bound comes second, so the page is at least 1 even if the count were 0.
    if (m_nPage > m_nPageCount) {
        m_nPage = m_nPageCount;
    }
    if (m_nPage < 1) {
        m_nPage = 1;
    }
    // Only rows holding a team of this page are there to be tapped.
    const int nOnPage = std::min(kRowsPerPage, static_cast<int>(m_mapTeam.size()) - (m_nPage - 1) * kRowsPerPage);
    // With 11 teams, page 2 has min(8, 11 - 8) = 3 of them, so 7000 to 7002 show and the other
    // five rows hide. An empty list hides all eight.
    for (int i = 0; i < kRowsPerPage; ++i) {
        if (vx::ui::Window* w = GetControl(7000u + static_cast<unsigned int>(i))) {
            w->ShowWindow(i < nOnPage);
        }
    }
    // Hidden first and shown again below only from two pages on, so a list that shrinks to one
    // page loses its paging controls.
    for (unsigned int nID : {8000u, 8001u, 8002u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->ShowWindow(false);
        }
    }
    hud::SetText(GetControl(8001), "");
    if (m_nPageCount >= 2) {
        char sz[32];
        FormatCut(sz, sizeof(sz), "%d/%d", m_nPage, m_nPageCount);
        hud::SetText(GetControl(8001), sz);
        for (unsigned int nID : {8000u, 8001u, 8002u}) {
            if (vx::ui::Window* w = GetControl(nID)) {
                w->ShowWindow(true);
            }
        }
    }
}

void CTeamListPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (VisibleClicked(this, 10000)) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (VisibleClicked(this, 9000)) {
        PlayUiSoundEffect(3);
        CPlayer* pMain = gm::GetMainPlayer();
        if (!pMain) {
            return;
        }
        char szName[128];
        // Text 30410 is itself the format, so its wording must fit the single string argument, the
        // player's name.
        FormatCut(szName, sizeof(szName), hud::Text(30410), pMain->GetName());
        // Must come before Close, which zeroes the target scene and level.
        SendCreateTeam(m_nTargetSceneID, m_nTargetLevel, szName);
        Close();
        return;
    }
    if (VisibleClicked(this, 9001)) {
        PlayUiSoundEffect(3);
        // Id 0 means nothing is picked. The lookup also rejects a selected id that is not in the
        // map.
        if (m_nSelectedTeam != 0 && m_mapTeam.count(m_nSelectedTeam)) {
            stJoinTeamCmd cmd;
            Cmd::InitCommand(cmd, 1, 81);
            cmd.dwTeamID = static_cast<uint32_t>(m_nSelectedTeam);
            TeamListSend(&cmd.head, static_cast<int>(sizeof(cmd)));
            Close();
        } else {
            // Nothing is sent without a listed team picked: the player is told to pick one.
            gm::TNotify(kPickTeamText, "#00ccff", "", "");
        }
        return;
    }
    // At page 1 this gives 0, which FreshShowPage raises to 1 again; stepping past the last page
    // is pulled back the same way.
    if (VisibleClicked(this, 8000)) {
        PlayUiSoundEffect(3);
        --m_nPage;
        FreshShowPage();
    }
    if (VisibleClicked(this, 8002)) {
        PlayUiSoundEffect(3);
        ++m_nPage;
        FreshShowPage();
    }
    for (unsigned int nID = 7000; nID < 7000 + kRowsPerPage; ++nID) {
        vx::ui::Window* w = GetControl(nID);
        if (!w || !VisibleClicked(this, nID)) {
            continue;
        }
        // A row knows its team only through the id text the last Render put on its control. An
        // empty row matches nothing, because a formatted id has at least one character.
        for (const auto& team : m_mapTeam) {
            if (team.second.strTeamIDText == w->GetWindowText()) {
                PlayUiSoundEffect(3);
                m_nSelectedTeam = team.first;
                return;
            }
        }
    }
}

void CTeamListPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    hud::Icon(0, 189, hud::Rect(this, 1000));
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 2000));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 5000));
    hud::Frame(0, m_wStatic6, hud::Rect(this, 6000));
    DrawControl();
    for (unsigned int nID = 7000; nID < 7000 + kRowsPerPage; ++nID) {
        const RECTF row = hud::Rect(this, nID);
        const float mid = (row.left + row.right) / 2.0f;
        // The rectangles list left, right, top, bottom. Two strips one unit high meet at the row's
        // middle and reach 200 beyond its ends; their mirrored colours run between transparent and
        // white at 0x40 of 0xff, about a quarter opaque.
        const RECTF leftHalf{row.left - 200.0f, mid, row.top, row.top + 1.0f};
        const RECTF rightHalf{mid, row.right + 200.0f, row.top, row.top + 1.0f};
        vx::graphics::RenderSolidQuad(&leftHalf, 0u, 0x40ffffffu, 0u, 0x40ffffffu);
        vx::graphics::RenderSolidQuad(&rightHalf, 0x40ffffffu, 0u, 0x40ffffffu, 0u);
        // Clears the ids of the previous frame, so a row that gets no team below cannot be matched
        // to an old one.
        hud::SetText(GetControl(nID), "");
    }
    // Page 3 passes over (3 - 1) * 8 = 16 teams before the first row is filled.
    int nSkip = (m_nPage - 1) * kRowsPerPage;
    unsigned int nRow = 7000;
    for (const auto& entry : m_mapTeam) {
        if (nSkip-- > 0) {
            continue;
        }
        if (nRow >= 7000 + kRowsPerPage) {
            break;
        }
        const tagTeamInfo& team = entry.second;
        const RECTF row = hud::Rect(this, nRow);
        // The mark follows the team id, not the row, so it stays with its team when rows shift and
        // is absent on pages without that team.
        if (entry.first == m_nSelectedTeam) {
            hud::Frame(0, m_wSelect, row, m_selectColor.Calculate(vx::time::GetCurTime()));
        }
        hud::SetText(GetControl(nRow), team.strTeamIDText.c_str());
        if (m_pFont) {
            const float y = row.top + hud::Height(row) / 2.0f - static_cast<float>(m_pFont->GetFontSize()) / 2.0f;
            // The height comes from the row, while each text is centred under its column's
            // control: an area from 100 to 300 and a width of 60 start it at 170. The pointers
            // avoid copying the strings and stay valid because the map is not changed during the
            // loop.
            const std::pair<unsigned int, const std::string*> cols[4] = {
                {6001, &team.strSceneName}, {6002, &team.strTeamName}, {6003, &team.strNumber},
                {6004, &team.strMemberCount}};
            m_pFont->BeginRenderText();
            for (const auto& col : cols) {
                const RECTF area = hud::Rect(this, col.first);
                const float w = m_pFont->GetWidthFromString(col.second->c_str());
                m_pFont->RenderText((area.left + area.right) / 2.0f - w / 2.0f, y, col.second->c_str(),
                                      0xffd8cab4u, 1.0f);
            }
            m_pFont->EndRenderText();
        }
        ++nRow;
    }
    for (unsigned int nID : {5000u, 6000u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->Render();
        }
    }
    // Runs once per Reset, and only while the page is visible, since a hidden page returns at the
    // top. Teams then added through AddOneTeam take the player back to page 1.
    if (!m_bRefreshSent && vx::time::GetCurTime() >= m_dwRefreshTime) {
        SendTeamListRequest(m_nTargetSceneID);
        m_bRefreshSent = true;
    }
}
