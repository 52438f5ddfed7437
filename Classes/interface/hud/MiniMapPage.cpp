/*
 * Drives the quest tracker panel and the search for teleport routes between scenes. SetMinimapTask
 * fills m_lines from the player's tasks and LineTexts turns a line's id and state into its two
 * texts; Render draws the lines, rechecks them and moves the fold slide. A touch is followed by
 * its id from TouchBegan to TouchEnded, which starts the slide or hands the pressed line's task
 * and state to TouchControlToTask. In m_lines, id 0 is an empty line and -1 a task above the
 * player's level. Routes need an order: add the edges, call SetAddInfoEnd, then search.
 */
#include "interface/hud/MiniMapPage.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/framework/GamePromptPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/HudRole.h"
#include "interface/hud/NpcTalkBoxPage.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"
#include <map>
#include <set>

namespace {

const char kRouteFile[] = "data/wordtrainroad.xml";
// Mark of a scene the search may still enter; kTaken blocks it. m_vMarks holds one such char per
// scene id, with the id as the index.
const char kNoRoute = '0';
const char kTaken = '1';

using pages::Table;

CPlayer* Me()
{
    return gm::GetMainPlayer();
}

// Without a task table the answer is 0, so callers see a missing table as type 0, no next task, no
// flag and level 0.
int TaskInt(int nTaskID, const char* pszColumn)
{
    zConfigTable* pTable = GetTaskTable();
    return pTable ? pTable->cellToInt32(static_cast<uint32_t>(nTaskID), pszColumn) : 0;
}

// Without a task table this gives an empty string instead of null, because callers build a
// std::string from the result or read its first character.
const char* TaskText(int nTaskID, const char* pszColumn)
{
    zConfigTable* pTable = GetTaskTable();
    return pTable ? pTable->cell(static_cast<uint32_t>(nTaskID), pszColumn) : "";
}

// Null when the task names no region above 0, so callers test the pointer before they read
// isfightmap.
SceneConfig* RegionConfig(int nTaskID)
{
    const int nRegion = TaskInt(nTaskID, "TDESTREGIONID");
    return nRegion > 0 ? SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nRegion), ESCENELEVEL_EASY)
                       : nullptr;
}

// Every MAPID child of the root with its TOMAPID edges; an edge without an
// id or an NPC name is not an edge.
void LoadRoutes(CMiniMapPage* pPage, const tinyxml2::XMLElement* pRoot)
{
    // Cleared before the root is checked, so a document without a root leaves an empty graph and
    // not the previous one.
    pPage->ClearRoutes();
    if (!pRoot) {
        return;
    }
    for (const tinyxml2::XMLElement* pMap = pRoot->FirstChildElement("MAPID"); pMap;
         pMap = pMap->NextSiblingElement("MAPID")) {
        int nFrom = 0;
        const bool bFrom = pMap->QueryIntAttribute("id", &nFrom) == tinyxml2::XML_SUCCESS;
        for (const tinyxml2::XMLElement* pTo = pMap->FirstChildElement("TOMAPID"); pTo;
             pTo = pTo->NextSiblingElement("TOMAPID")) {
            int nTo = 0;
            const char* pszNpc = pTo->Attribute("trainnpcorinam");
            if (bFrom && pTo->QueryIntAttribute("id", &nTo) == tinyxml2::XML_SUCCESS && pszNpc) {
                pPage->AddFromScene2SceneInfo(nFrom, nTo, pszNpc);
            }
        }
    }
    pPage->SetAddInfoEnd();
}

}  // namespace

// The base call comes first because the loops below look up controls of the layout it loads. The
// resting title scales, the layout rectangle and the fold width are taken here, before a press or
// a slide can change them.
bool CMiniMapPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    for (int i = 0; i < kLines; ++i) {
        for (int nPart : {5, 6}) {
            if (vx::ui::Window* p = Ctrl(i, nPart)) {
                p->SetCanBeActive(false);
            }
        }
        if (vx::ui::Window* p = Ctrl(i, 5)) {
            m_lines[i].fTitleScale = p->m_fTextScale;
        }
        // The index is the line state minus 1: entry 0 plays for state 1, entry 1 for state 2 and
        // entry 2 for state 3. TaskStateRender relies on this order.
        m_lines[i].anim[0].dwAnimID = 32;
        m_lines[i].anim[1].dwAnimID = 27;
        m_lines[i].anim[2].dwAnimID = 28;
    }
    for (auto& glow : m_stateGlow) {
        glow.dwAnimID = 22;
    }
    LoadWordTrainRoadFile(kRouteFile);
    GetRect(&m_rcLayout);
    m_fFoldWidth = hud::Width(hud::Rect(this, 1003));
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    vx::ui::Static::QueryStyleImageRectIndex(102, "StaticNormal", m_wStyle);
    m_vCandidates.reserve(16);
    m_vHeld.reserve(16);
    return true;
}

// Dividing by 0.9 turns a resting scale of 0.9 into 1.0. It starts from the stored resting scale
// and not from the control's current one, so repeated presses don't add up.
float CMiniMapPage::PressedTitleScale(int nLine) const
{
    return m_lines[nLine].fTitleScale / 0.9f;
}

vx::ui::Window* CMiniMapPage::Ctrl(int nLine, int nPart) const
{
    static const unsigned int kBase[7] = {1000, 1003, 2000, 2001, 2002, 2003, 2004};
    const unsigned int nID = nPart < 2 ? kBase[nPart] + static_cast<unsigned int>(nLine)
                                       : kBase[nPart] + 1000u * static_cast<unsigned int>(nLine);
    return const_cast<CMiniMapPage*>(this)->GetControl(nID);
}

// ---- Route finder ----

void CMiniMapPage::ClearRoutes()
{
    m_nMaxSceneID = 0;
    m_vEdges.clear();
    m_mapAdjacency.clear();
    m_mapHopNames.clear();
    m_vMarks.clear();
    m_vCurRoute.clear();
    m_vBestRoute.clear();
}

bool CMiniMapPage::LoadWordTrainRoadFile(const char* pszPath)
{
    tinyxml2::XMLDocument doc;
    if (!vx::resource::OpenXMLDocument(pszPath, &doc)) {
        vx::console::OutputEx(12, "LoadWordTrainRoadFile: cannot read %s\n", pszPath);
        // A failed read also drops the old graph, so later searches give an empty result instead
        // of stale routes.
        ClearRoutes();
        return false;
    }
    LoadRoutes(this, doc.RootElement());
    return true;
}

bool CMiniMapPage::LoadWordTrainRoadText(const char* pszText)
{
    tinyxml2::XMLDocument doc;
    if (!pszText || !vx::resource::OpenXMLDocumentFromText(pszText, &doc)) {
        ClearRoutes();
        return false;
    }
    LoadRoutes(this, doc.RootElement());
    return true;
}

// Keeps m_vEdges, m_mapHopNames, m_mapAdjacency and m_nMaxSceneID in step; an edge must go into
// all of them, since the search walks the adjacency and the result takes its NPC from the names.
// Ids run from 1 to kMaxSceneID.
void CMiniMapPage::AddFromScene2SceneInfo(int nFrom, int nTo, const char* pszNpc)
{
    if (nFrom <= 0 || nTo <= 0 || !pszNpc || !*pszNpc) {
        return;
    }
    if (nFrom > kMaxSceneID || nTo > kMaxSceneID) {
        vx::console::OutputEx(12, "wordtrainroad: scene id %d or %d above %d refused\n", nFrom, nTo, kMaxSceneID);
        return;
    }
    // The first entry for a pair of scenes wins: a later one with another NPC is dropped. The two
    // directions are separate edges, so 3 to 7 does not block 7 to 3.
    for (const tagSimpScene2Scene& e : m_vEdges) {
        if (e.nFrom == nFrom && e.nTo == nTo) {
            return;
        }
    }
    m_nMaxSceneID = std::max(m_nMaxSceneID, std::max(nFrom, nTo));
    const tagSimpScene2Scene edge{nFrom, nTo};
    m_vEdges.push_back(edge);
    tagScene2SceneInfo_2& names = m_mapHopNames[nFrom];
    names.nFrom = nFrom;
    names.mapTo[nTo] = tagScene2SceneInfo{nFrom, nTo, pszNpc};
    tagSimpScene2Scene_2& adjacency = m_mapAdjacency[nFrom];
    adjacency.nFrom = nFrom;
    adjacency.vEdges.push_back(edge);
}

// Has to follow the last added edge, because Ppath2 indexes the marks by scene id without a range
// check. The extra element makes the highest id itself a valid index: a highest id of 40 needs 41
// marks. With no edges the marks stay empty, and GetSceneToScenePath returns early on that.
void CMiniMapPage::SetAddInfoEnd()
{
    if (m_nMaxSceneID > 0) {
        m_vMarks.assign(static_cast<size_t>(m_nMaxSceneID) + 1, kNoRoute);
    }
}

void CMiniMapPage::SetBeginFindPath()
{
    // A bound far above the length of a real route, so the first route found replaces it. Ppath2
    // lowers it with each shorter one.
    m_dwBest = 100000000u;
    std::fill(m_vMarks.begin(), m_vMarks.end(), kNoRoute);
    m_vCurRoute.clear();
    m_vBestRoute.clear();
}

// Depth-first step: m_vCurRoute holds the hops from the start to nScene, and m_vBestRoute the
// shortest complete chain found so far. The neighbours are scanned first and entered afterwards,
// so a direct hop to the target ends the step before any deeper search.
void CMiniMapPage::Ppath2(int nScene)
{
    m_vMarks[static_cast<size_t>(nScene)] = kTaken;
    // The set gives the recursion a fixed order, lowest scene id first, whatever the order of
    // edges in the file.
    std::set<int> next;
    const auto it = m_mapAdjacency.find(nScene);
    if (it != m_mapAdjacency.end()) {
        for (const tagSimpScene2Scene& e : it->second.vEdges) {
            // Tested before the marks, so the target is recognised even when it is already taken.
            // That also covers a search from a scene to itself: with edges 1 to 2 and 2 to 1,
            // going from 1 to 1 yields both hops.
            if (e.nTo == m_nTarget) {
                m_vCurRoute.push_back(tagSimpScene2Scene{nScene, m_nTarget});
                // The strict comparison keeps the first of several equally long routes.
                if (m_vCurRoute.size() < m_dwBest) {
                    m_dwBest = static_cast<uint32_t>(m_vCurRoute.size());
                    m_vBestRoute = m_vCurRoute;
                }
                m_vCurRoute.pop_back();
                // The marks this step set stay until the next search begins.
                return;
            }
            if (m_vMarks[static_cast<size_t>(e.nTo)] == kNoRoute) {
                next.insert(e.nTo);
            }
            // Neighbours are taken before any of them is entered, so a child does not detour
            // through a sibling still waiting its turn, which this scene reaches in one hop. With
            // edges 1 to 2, 1 to 3 and 2 to 3, the step at scene 2 skips 3.
            m_vMarks[static_cast<size_t>(e.nTo)] = kTaken;
        }
    }
    for (int nNext : next) {
        // Entering a neighbour adds one hop and reaching the target from there at least one more.
        // With a best route of 4 hops and 2 already walked, 2 + 2 is not below 4, so the branch is
        // dropped.
        if (m_vCurRoute.size() + 2 < m_dwBest) {
            m_vCurRoute.push_back(tagSimpScene2Scene{nScene, nNext});
            Ppath2(nNext);
            m_vCurRoute.pop_back();
        }
    }
    // Releases this scene and the neighbours claimed by this step, so that other branches can pass
    // through them. Scenes that were already taken on entry belong to a caller and stay marked.
    m_vMarks[static_cast<size_t>(nScene)] = kNoRoute;
    for (int nNext : next) {
        m_vMarks[static_cast<size_t>(nNext)] = kNoRoute;
    }
}

// The target needs no range check because it is only compared with edge ends and never used as an
// index; an unknown target simply finds nothing.
void CMiniMapPage::GetSceneToScenePath(int nFromScene, int nToScene, std::map<int, tagSCENETRAININFO>& result)
{
    result.clear();
    // The marks cover ids 0 to the highest; any other start has no route.
    if (m_vEdges.empty() || m_vMarks.empty() || nFromScene < 0 || nFromScene > m_nMaxSceneID) {
        return;
    }
    SetBeginFindPath();
    m_nTarget = nToScene;
    Ppath2(nFromScene);
    for (const tagSimpScene2Scene& e : m_vBestRoute) {
        const auto names = m_mapHopNames.find(e.nFrom);
        if (names == m_mapHopNames.end()) {
            continue;
        }
        const auto hop = names->second.mapTo.find(e.nTo);
        if (hop != names->second.mapTo.end()) {
            // The map is sorted by scene id, not by travel order. For a route 5 to 2 to 9 the keys
            // are 2 and 5, so a caller starts at key 5 and follows nTo from entry to entry. A
            // route leaves each scene once, so no hop overwrites another.
            result[e.nFrom] = tagSCENETRAININFO{e.nFrom, e.nTo, hop->second.strNpc};
        }
    }
}

// ---- Tracker ----

int CMiniMapPage::GetCurQuestId(int nLine) const
{
    return nLine >= 0 && nLine < kLines ? m_lines[nLine].nTaskID : 0;
}

int CMiniMapPage::GetCurQuestState(int nLine) const
{
    // A line number out of range answers state 3, whereas GetCurQuestId answers 0 for it; test the
    // id to tell whether a line holds a task.
    return nLine >= 0 && nLine < kLines ? m_lines[nLine].nState : 3;
}

void CMiniMapPage::Reset()
{
    // Texts, animations and title scales are left as they are. An id of 0 is enough for
    // BackgroundRender to hide the line's controls at the next drawn frame.
    for (Line& line : m_lines) {
        line.nTaskID = 0;
        line.nState = 0;
        line.nLevelNeeded = 0;
    }
    m_nPressedLine = -1;
    m_nFoldPressed = -1;
    m_nSlidePhase = -1;
    m_nSelectedTask = -1;
    m_bExpanded = true;
}

// Lines holding -1 count too. Callers use the count minus 1 as the index of the last shown line,
// which fits because lines are filled from the top without gaps.
int CMiniMapPage::ShownLines() const
{
    int n = 0;
    for (const Line& line : m_lines) {
        if (line.nTaskID != 0) {
            ++n;
        }
    }
    return n;
}

void CMiniMapPage::WriteLine(int nLine, int nTaskID, int nState)
{
    m_lines[nLine].nTaskID = nTaskID;
    m_lines[nLine].nState = nState;
}

void CMiniMapPage::SetMinimapTask()
{
    CPlayer* pPlayer = Me();
    if (!pPlayer) {
        return;
    }
    // The emptied lines' texts (no title, text 11982) are written once the
    // rebuild knows which lines stay empty, so a line rebuilt with the same
    // task keeps its laid-out texts.
    for (int i = 0; i < kLines; ++i) {
        // nLevelNeeded is not cleared along with these, since LineTexts still compares it with the
        // level of the next task it finds too high.
        m_lines[i].nTaskID = 0;
        m_lines[i].nState = 0;
        m_lines[i].bTextsWritten = false;
        for (int nPart = 0; nPart < 7; ++nPart) {
            if (vx::ui::Window* p = Ctrl(i, nPart)) {
                p->ShowWindow(false);
            }
        }
    }
    int nFilled = 0;
    const hudrole::Task main = hudrole::MainTask(pPlayer);
    int nMainLine = 0;
    int nMainState = 0;
    if (main.nID == 0) {
        nMainLine = 1001;
        nMainState = 3;
    } else if (main.nState == 4) {
        nMainLine = TaskInt(main.nID, "NEXTTASKID");
        nMainState = 3;
    } else if (main.nState >= 1 && main.nState <= 3) {
        nMainLine = main.nID;
        nMainState = main.nState;
    }
    if (nMainLine != 0) {
        // The id goes into the line first so that PlaceTask finds it there and updates it in
        // place. Otherwise PlaceTask would choose a line itself and could play the state sound on
        // each rebuild.
        WriteLine(0, nMainLine, nMainState);
        SetQuestNameByQuestId(static_cast<unsigned int>(nMainLine), static_cast<unsigned int>(nMainState));
        nFilled = 1;
    }
    const int nNextCircle = main.nID != 0 ? TaskInt(main.nID, "NEXTCIRCLETASK") : 0;
    // State 0 is required, so the request is no longer made on later rebuilds once the task's
    // state has changed.
    if (nNextCircle != 0 && hudrole::TaskState(pPlayer, nNextCircle) == 0) {
        CInterface* pTable = Table();
        if (CGamePromptPage* pPrompt = pTable ? pTable->GetGamePromptPage() : nullptr) {
            pPrompt->DoGamePromptGuide("s_addquest", nNextCircle);
        }
    }
    std::vector<hudrole::Task>& held = m_vHeld;
    // Circle tasks take the free lines before bounty tasks, and bounty tasks are not even read
    // when no line is left.
    for (int nKind = 0; nKind < 2 && nFilled < kLines; ++nKind) {
        if (nKind == 0) {
            hudrole::CircleTasks(pPlayer, held);
        } else {
            hudrole::BountyTasks(pPlayer, held);
        }
        // Ready to hand in first, then in progress, each by "ADDORDER" (equal
        // orders keep their held order). Collected before any line is written:
        // writing a line reads the held tasks again.
        m_vCandidates.clear();
        for (int nState : {2, 1}) {
            // Start of this state's run; the sort must not move past it, or a task in progress
            // could overtake one ready to hand in. Held tasks A (state 1, order 1), B (state 2,
            // order 9) and C (state 2, order 4) come out as C, B, A.
            const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(m_vCandidates.size());
            for (const hudrole::Task& t : held) {
                if (t.nState == nState) {
                    m_vCandidates.push_back(MINITASKDATA{t.nID, t.nState, TaskInt(t.nID, "ADDORDER")});
                }
            }
            // Insertion sort: stable, and no buffer on the per-frame rebuild.
            for (auto i = m_vCandidates.begin() + first + 1; i < m_vCandidates.end(); ++i) {
                for (auto j = i; j > m_vCandidates.begin() + first && TaskMiniSortSeria(*j, *(j - 1)); --j) {
                    std::iter_swap(j, j - 1);
                }
            }
        }
        for (const MINITASKDATA& c : m_vCandidates) {
            if (nFilled >= kLines) {
                break;
            }
            WriteLine(nFilled, c.nTaskID, c.nState);
            SetQuestNameByQuestId(static_cast<unsigned int>(c.nTaskID), static_cast<unsigned int>(c.nState));
            ++nFilled;
        }
    }
    for (int i = 0; i < kLines; ++i) {
        if (!m_lines[i].bTextsWritten) {
            hud::SetText(Ctrl(i, 5), "");
            hud::SetText(Ctrl(i, 6), hud::Text(11982));
        }
    }
}

void CMiniMapPage::PlaceTask(int nTaskID, int nState)
{
    for (Line& line : m_lines) {
        if (line.nTaskID == nTaskID) {
            line.nState = nState;
            return;
        }
    }
    if (nTaskID == 0) {
        return;
    }
    int nTarget = -1;
    for (int i = 0; i < kLines && nTarget < 0; ++i) {
        if (m_lines[i].nTaskID == 0) {
            nTarget = i;
        }
    }
    for (int i = 0; i < kLines && nTarget < 0; ++i) {
        if (TaskInt(m_lines[i].nTaskID, "TTYPE") != 1) {
            nTarget = i;
        }
    }
    if (nTarget < 0) {
        nTarget = TaskInt(nTaskID, "TTYPE") == 1 ? 0 : 2;
    }
    // Compared with the state of the task being replaced, or 0 for an emptied line, so swapping in
    // a task with the same state makes no sound.
    if (m_lines[nTarget].nState != nState) {
        PlayUiSoundEffect(52);
    }
    m_lines[nTarget].nTaskID = nTaskID;
    m_lines[nTarget].nState = nState;
}

void CMiniMapPage::SetQuestNameByQuestId(unsigned int nTaskID, unsigned int nState)
{
    if (!GetTaskTable()) {
        for (int i = 0; i < kLines; ++i) {
            for (int nPart : {5, 6}) {
                hud::SetText(Ctrl(i, nPart), hud::Text(11983));
            }
            m_lines[i].bTextsWritten = true;
        }
        return;
    }
    const int nID = static_cast<int>(nTaskID);
    const int nType = TaskInt(nID, "TTYPE");
    if ((nType == 2 && TaskInt(nID, "NOTSHOWINMINIMAP") == 0) || nType == 4) {
        return;
    }
    int nEffective = static_cast<int>(nState);
    CPlayer* pPlayer = Me();
    // Such a task counts as ready to hand in as soon as the gold suffices, whatever state was
    // passed in: a need of 500 is met by exactly 500. CheckLines repeats the test each frame for
    // gold earned later.
    if (TaskInt(nID, "ISLIBAOTASK") && pPlayer &&
        hudrole::Gold(pPlayer) >= static_cast<uint32_t>(TaskInt(nID, "COMPELETENEEDGOLD"))) {
        nEffective = 2;
    }
    PlaceTask(nID, nEffective);
    for (int i = 0; i < kLines; ++i) {
        LineTexts(i);
    }
}

// Derives both texts from the line's id and state, and may rewrite the line itself: a task above
// the player's level becomes id -1 in state 1. It refills m_vHeld for types 2 and 3, so a caller
// must not be looping over that vector.
void CMiniMapPage::LineTexts(int nLine)
{
    Line& line = m_lines[nLine];
    vx::ui::Window* pTitle = Ctrl(nLine, 5);
    vx::ui::Window* pDetail = Ctrl(nLine, 6);
    CPlayer* pPlayer = Me();
    const int nID = line.nTaskID;
    const int nType = TaskInt(nID, "TTYPE");
    const char* pszName = hud::Text(TaskInt(nID, "TNAME"));
    const char* pszTarget = hud::Text(TaskInt(nID, "TDESTDESC"));
    char szTitle[256] = "";
    char szDetail[256] = "";
    auto acceptTitle = [&]() {
        if (nType >= 1 && nType <= 3) {
            // Types 1 to 3 select texts 11984 to 11986; any other type shows the plain text 11983
            // without the task name.
            vx::format::Format(szTitle, sizeof(szTitle), hud::Text(11983 + nType), pszName);
        } else {
            vx::format::Format(szTitle, sizeof(szTitle), "%s", hud::Text(11983));
        }
    };
    if (line.nState == 3) {
        const int nLevel = TaskInt(nID, "TLEVEL");
        acceptTitle();
        if (pPlayer && hudrole::RoleLevel(pPlayer) < nLevel) {
            const unsigned int nNeed = static_cast<unsigned int>(nLevel);
            // The level is kept because the id is about to be lost, and CheckLines needs it to
            // notice when the player has reached it. For a level 10 player and a task of level 12,
            // a stored 0 becomes 12, which also goes into the detail text.
            line.nLevelNeeded = line.nLevelNeeded != 0 ? std::min(line.nLevelNeeded, nNeed) : nNeed;
            vx::format::Format(szDetail, sizeof(szDetail), hud::Text(30709), static_cast<int>(line.nLevelNeeded));
            line.nTaskID = -1;
            line.nState = 1;
        } else {
            vx::format::Format(szDetail, sizeof(szDetail), "%s", *pszTarget ? pszTarget : hud::Text(11983));
            line.nLevelNeeded = 0;
        }
    } else if (line.nState == 0) {
        vx::format::Format(szTitle, sizeof(szTitle), "%s", hud::Text(11982));
    } else if (nID == -1) {
        // A level-locked line keeps the texts written when it was locked. Going on to the branch
        // below would overwrite them and zero nLevelNeeded.
        return;
    } else {
        if (nType >= 1 && nType <= 3 && (line.nState == 1 || line.nState == 2)) {
            // Second part of the title: 30722 when ready to hand in and 30723 while in progress,
            // except for task 6021, which gets none in progress. The title format itself is text
            // 11987 to 11989 by type.
            const char* pszSecond = line.nState == 2 ? hud::Text(30722) : (nID == 6021 ? "" : hud::Text(30723));
            vx::format::Format(szTitle, sizeof(szTitle), hud::Text(11986 + nType), pszName, pszSecond);
        } else {
            acceptTitle();
        }
        const hudrole::Task main = hudrole::MainTask(pPlayer);
        std::vector<hudrole::Task>& held = m_vHeld;
        if (nType == 3) {
            hudrole::BountyTasks(pPlayer, held);
            for (const hudrole::Task& t : held) {
                if (t.nID == nID && t.nMax > 0) {
                    // The maximum is passed before the progress here, the reverse of the 11990
                    // calls below. Arguments and placeholders of each text have to be changed
                    // together.
                    vx::format::Format(szDetail, sizeof(szDetail), hud::Text(11991), pszName, t.nMax, t.nProgress);
                }
            }
        } else if (nType == 2) {
            hudrole::CircleTasks(pPlayer, held);
            for (const hudrole::Task& t : held) {
                if (t.nID == nID && t.nMax > 0) {
                    vx::format::Format(szDetail, sizeof(szDetail), hud::Text(11990), pszTarget, t.nProgress, t.nMax);
                }
            }
        } else if (main.nID == nID && main.nMax > 0) {
            if (nID == 6021) {
                vx::format::Format(szDetail, sizeof(szDetail), hud::Text(160163), pszTarget);
            } else {
                vx::format::Format(szDetail, sizeof(szDetail), hud::Text(11990), pszTarget, main.nProgress,
                                   main.nMax);
            }
        }
        // Reached with an empty buffer when the task is not among the player's tasks or has no
        // maximum to count towards.
        if (!*szDetail) {
            vx::format::Format(szDetail, sizeof(szDetail), "%s", hud::Text(11983));
        }
        line.nLevelNeeded = 0;
    }
    hud::SetText(pTitle, szTitle);
    hud::SetText(pDetail, szDetail);
    line.bTextsWritten = true;
}

// The texts are not rewritten here, only the state and with it the animation. A state of 4 makes
// CheckLines ask for a new check of the tasks in the next drawn frame.
void CMiniMapPage::SetQuestState(unsigned int nTaskID, unsigned int nState)
{
    const int nNew = nState >= 1 && nState <= 3 ? static_cast<int>(nState) : 4;
    for (Line& line : m_lines) {
        if (line.nTaskID == static_cast<int>(nTaskID)) {
            if (line.nState != nNew) {
                PlayUiSoundEffect(52);
            }
            line.nState = nNew;
        }
    }
}

// ---- Actions ----

void CMiniMapPage::WalkToFightMapNpc(bool bMainFinished)
{
    CPlayer* pPlayer = Me();
    int nTask = hudrole::MainTask(pPlayer).nID;
    std::string strNpc = TaskText(nTask, "TTARGETRANSNPC");
    SceneConfig* pConfig = RegionConfig(nTask);
    // One task back along the main line; false (and no NPC) past its start.
    auto stepBack = [&] {
        nTask = TaskInt(nTask, "PRETASKID");
        if (nTask < 1) {
            strNpc.clear();
            return false;
        }
        strNpc = TaskText(nTask, "TTARGETRANSNPC");
        pConfig = RegionConfig(nTask);
        return true;
    };
    while (nTask >= 1 && !pConfig && stepBack()) {
    }
    if (bMainFinished && nTask >= 1 && pConfig && pConfig->isfightmap == 0) {
        // The guard ends the walk even if the PRETASKID entries form a loop.
        for (int nGuard = 0; nGuard < 10000 && stepBack(); ++nGuard) {
            if (pConfig && pConfig->isfightmap != 0) {
                break;
            }
        }
    }
    // Empty when the chain ran out before a match, in which case the player stays put.
    if (!strNpc.empty()) {
        hudrole::AutoGotoNpc(pPlayer, strNpc.c_str());
    }
}

// nAction is the line's state, and the first matching branch wins. A task in state 2 with both
// AUTOSHELLOUT and TOUCHSHELLOUT set therefore goes through CheckTaskAutoState and never reaches
// the script call.
void CMiniMapPage::TouchControlToTask(int nTaskID, int nAction)
{
    CPlayer* pPlayer = Me();
    if (nTaskID == 0 || nAction == 0 || !pPlayer) {
        return;
    }
    pPlayer->BeginCannotMove(0);
    pPlayer->BeginHardStraight(0);
    CInterface* pTable = Table();
    bool bWalked = false;
    if (TaskInt(nTaskID, "TTYPE") == 3 && nAction == 2) {
        if (CBountyMissionPage* pBounty = pTable ? pTable->GetBountyMissionPage() : nullptr) {
            pBounty->Open(true);
        }
    } else if (nTaskID == -1) {
        // A level-locked line has no task id left to act on, so page 203 opens instead.
        if (vx::ui::Dialog* pHelp = pTable ? pTable->GetPage(203) : nullptr) {
            pHelp->Open();
        }
    } else if (nAction == 2 && TaskInt(nTaskID, "AUTOSHELLOUT") > 0) {
        hudrole::CheckTaskAutoState(pPlayer, nTaskID, 2);
    } else if (nAction == 2 && TaskInt(nTaskID, "TOUCHSHELLOUT") > 0) {
        const char* pszFunc = TaskText(nTaskID, "SHELLOUTQUESTFUNCTION");
        CGamePromptPage* pPrompt = pTable ? pTable->GetGamePromptPage() : nullptr;
        if (*pszFunc) {
            if (pPrompt) {
                pPrompt->DoGamePromptGuide(pszFunc, "");
            }
        } else {
            pPlayer->ExcuteScriptFunction("s_shelloutquest", nTaskID);
        }
    } else if (nAction == 3 && TaskInt(nTaskID, "AUTOACCEPT") > 0) {
        if (hudrole::RoleLevel(pPlayer) >= TaskInt(nTaskID, "TLEVEL")) {
            hudrole::CheckTaskAutoState(pPlayer, nTaskID, 3);
        } else {
            // The task can't be accepted yet at this level, so the player is sent back to an
            // earlier task's NPC instead.
            WalkToFightMapNpc(hudrole::MainTask(pPlayer).nState == 4);
            bWalked = true;
        }
    } else {
        hudrole::GoToNpcByQuestId(pPlayer, nTaskID);
        bWalked = true;
    }
    if (bWalked) {
        // Page 43 is closed only after the branches that send the player walking; the others leave
        // it as it is.
        vx::ui::Dialog* pTaskLog = pTable ? pTable->GetPage(43) : nullptr;
        if (pTaskLog && pTaskLog->IsVisible()) {
            pTaskLog->Close();
        }
    }
}

// Steps back from the main task while its scene is known and not a fight map. Unlike
// WalkToFightMapNpc it stops at a task without a scene config, going to that task's NPC if it
// names one and giving up otherwise. A fight map whose task names no NPC is passed over: if 12 is
// no fight map and 11 is one without an NPC, the search goes on to 10.
void CMiniMapPage::NormalLevels()
{
    CPlayer* pPlayer = Me();
    int nTask = hudrole::MainTask(pPlayer).nID;
    std::string strNpc = TaskText(nTask, "TTARGETRANSNPC");
    SceneConfig* pConfig = RegionConfig(nTask);
    for (int nGuard = 0; nGuard < 10000; ++nGuard) {
        const bool bFight = pConfig && pConfig->isfightmap != 0;
        if (!(nTask >= 1 && pConfig && !bFight)) {
            if (!strNpc.empty()) {
                hudrole::AutoGotoNpc(pPlayer, strNpc.c_str());
                return;
            }
            if (!bFight) {
                return;
            }
        }
        nTask = TaskInt(nTask, "PRETASKID");
        if (nTask < 1) {
            return;
        }
        strNpc = TaskText(nTask, "TTARGETRANSNPC");
        pConfig = RegionConfig(nTask);
    }
}

// ---- Drawing ----

void CMiniMapPage::BackgroundRender()
{
    for (int i = 0; i < kLines; ++i) {
        for (int nPart = 2; nPart < 7; ++nPart) {
            if (vx::ui::Window* p = Ctrl(i, nPart)) {
                p->ShowWindow(m_lines[i].nTaskID != 0);
            }
        }
    }
    const int nCount = ShownLines();
    for (int i = 0; i < kLines; ++i) {
        if (vx::ui::Window* p = Ctrl(i, 0)) {
            p->ShowWindow(i + 1 == nCount);
        }
        if (vx::ui::Window* p = Ctrl(i, 1)) {
            p->ShowWindow(i + 1 == nCount);
        }
    }
    if (nCount == 0) {
        return;
    }
    vx::ui::Static::DrawImageBegin(102);
    vx::ui::Static::DrawImage(hud::Rect(Ctrl(nCount - 1, 0)), m_wStyle, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(0, m_bExpanded ? 51 : 52, hud::Rect(Ctrl(nCount - 1, 1)));
    for (int i = 0; i < kLines; ++i) {
        vx::ui::Window* pDecor = Ctrl(i, 3);
        if (pDecor && pDecor->IsVisible()) {
            hud::Icon(102, 21, hud::Rect(pDecor));
        }
    }
    int nShown = 0;
    for (int i = 0; i < kLines; ++i) {
        if (m_lines[i].nTaskID == 0) {
            continue;
        }
        // A black strip one unit high goes on the top edge of each shown line except the last, so
        // three lines get two strips and a single line none.
        if (++nShown < nCount) {
            const RECTF rc = hud::Rect(Ctrl(i, 2));
            vx::graphics::RenderSolidQuad(rc.left, rc.top, hud::Width(rc), 1.0f, 0xff000000);
        }
    }
}

void CMiniMapPage::TaskStateRender()
{
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    // The glow clocks are shared by state and advance once per frame, so lines in the same state
    // glow in step. The clocks in a line's own anim run only while that line is in the matching
    // state.
    for (auto& glow : m_stateGlow) {
        glow.dwCurTime += dwElapse;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (int i = 0; i < kLines; ++i) {
        const int nState = m_lines[i].nState;
        if (nState < 1 || nState > 3 || m_lines[i].nTaskID == 0) {
            continue;
        }
        vx::ui::Manager::tagSequecenAnim& anim = m_lines[i].anim[nState - 1];
        anim.dwCurTime += dwElapse;
        RECTF rc = hud::Rect(Ctrl(i, 4));
        if (m_nPressedLine == i) {
            rc = hud::Grow(rc, 5.0f);
        }
        pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), anim, 0xFFFFFFFF);
        const RECTF rcDecor = hud::Rect(Ctrl(i, 3));
        pUI->DrawSequenceAnim(rcDecor.left, rcDecor.top, hud::Width(rcDecor), hud::Height(rcDecor),
                              m_stateGlow[nState - 1], 0xFFFFFFFF);
    }
}

void CMiniMapPage::CheckLines()
{
    CPlayer* pPlayer = Me();
    if (!pPlayer) {
        return;
    }
    // The called functions may rewrite the lines during the loop. The reference stays valid
    // because m_lines is a fixed array, and the gold test below reads the line's values afresh.
    for (Line& line : m_lines) {
        if (line.nTaskID == -1) {
            hudrole::CheckNowCanFinishCirTask(pPlayer);
        }
        // A new check is asked for when a line is empty, when a locked line's level has been
        // reached (12 needed and level 12 is enough) or when a task was set to state 4.
        if (line.nTaskID == 0 ||
            (line.nTaskID == -1 && static_cast<unsigned int>(hudrole::RoleLevel(pPlayer)) >= line.nLevelNeeded) ||
            line.nState == 4) {
            hudrole::CheckTasksAndSetCurTaskName(pPlayer);
        }
        if (line.nState == 1 && line.nTaskID > 0 && TaskInt(line.nTaskID, "ISLIBAOTASK") &&
            hudrole::Gold(pPlayer) >= static_cast<uint32_t>(TaskInt(line.nTaskID, "COMPELETENEEDGOLD"))) {
            line.nState = 2;
        }
    }
}

// Phase 0 moves the panel out to the left, phase 1 brings back a strip as wide as the fold button,
// phase 2 returns it to its layout place, and -1 is rest. With a width of 200 and a fold width of
// 30, phase 0 ends with the left edge at -200 and phase 1 at -170, leaving 30 visible.
void CMiniMapPage::Slide()
{
    if (m_nSlidePhase < 0) {
        return;
    }
    // 700 units per second, cut to whole units: a frame of 16 ms gives 11.2 and moves the panel by
    // 11.
    const int nStep = static_cast<int>(700.0f * static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f);
    RECTF rc;
    GetRect(&rc);
    const float fWidth = hud::Width(rc);
    if (m_nSlidePhase == 0) {
        MoveWindow(-nStep, 0);
        GetRect(&rc);
        if (rc.right <= 0.0f) {
            MoveTo(static_cast<int>(-fWidth), static_cast<int>(rc.top));
            m_nSlidePhase = 1;
        }
    } else if (m_nSlidePhase == 1) {
        MoveWindow(nStep, 0);
        m_fSlideDistance += static_cast<float>(nStep);
        if (m_fSlideDistance >= m_fFoldWidth) {
            // The end position is set exactly, because the last step usually overshoots.
            // m_bExpanded changes only now, so the fold icon switches when the slide is over, and
            // the distance goes back to 0 for the next fold.
            m_nSlidePhase = -1;
            m_fSlideDistance = 0.0f;
            m_bExpanded = false;
            GetRect(&rc);
            MoveTo(static_cast<int>(m_fFoldWidth - fWidth), static_cast<int>(rc.top));
        }
    } else if (m_nSlidePhase == 2) {
        MoveWindow(nStep, 0);
        GetRect(&rc);
        if (rc.right >= m_rcLayout.right) {
            MoveTo(static_cast<int>(m_rcLayout.left), static_cast<int>(m_rcLayout.top));
            m_nSlidePhase = -1;
            m_bExpanded = true;
        }
    }
}

void CMiniMapPage::Render()
{
    CInterface* pTable = Table();
    NpcTalkBoxPage* pTalk = pTable ? pTable->GetNpcTalkBox() : nullptr;
    // While the panel is hidden or the NPC talk box is open, the line checks and the slide pause
    // together with the drawing.
    if (!IsVisible() || (pTalk && pTalk->IsVisible())) {
        return;
    }
    BackgroundRender();
    DrawBackGround();
    TaskStateRender();
    DrawControl();
    DrawForeground();
    // Runs after the drawing, so what CheckLines and Slide change becomes visible in the next
    // frame.
    CheckLines();
    Slide();
}

// ---- Touches ----

bool CMiniMapPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    // One finger at a time: while a touch is being followed, others go no further than the base
    // dialog.
    if (m_nTouchID != -1 && m_nTouchID != pTouch->getID()) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    const int nCount = ShownLines();
    // Tested before the lines, with a return, so a touch on the fold button can't also press the
    // line beneath it.
    if (m_nFoldPressed == -1 && nCount > 0 && hud::Inside(hud::Rect(Ctrl(nCount - 1, 1)), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_nFoldPressed = nCount - 1;
        return bResult;
    }
    if (m_nPressedLine == -1) {
        for (int i = 0; i < kLines; ++i) {
            if (!hud::Inside(hud::Rect(Ctrl(i, 2)), pt.x, pt.y)) {
                continue;
            }
            if (m_lines[i].nTaskID != 0 && m_lines[i].nState != 0) {
                PlayUiSoundEffect(3);
                m_nPressedLine = i;
                if (vx::ui::Window* p = Ctrl(i, 5)) {
                    p->m_fTextScale = PressedTitleScale(i);
                }
            }
            // The first line under the finger ends the search even when it is empty and was not
            // pressed.
            break;
        }
    }
    return bResult;
}

bool CMiniMapPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Leaving the pressed area cancels the press for good: moving back does not restore it,
    // because presses are set in TouchBegan alone.
    if (m_nFoldPressed != -1 && !hud::Inside(hud::Rect(Ctrl(m_nFoldPressed, 1)), pt.x, pt.y)) {
        m_nFoldPressed = -1;
    }
    if (m_nPressedLine != -1 && !hud::Inside(hud::Rect(Ctrl(m_nPressedLine, 2)), pt.x, pt.y)) {
        if (vx::ui::Window* p = Ctrl(m_nPressedLine, 5)) {
            p->m_fTextScale = m_lines[m_nPressedLine].fTitleScale;
        }
        m_nPressedLine = -1;
    }
    return bResult;
}

bool CMiniMapPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    if (m_nFoldPressed != -1) {
        // A fold starts with phase 0 and goes on to phase 1 by itself; unfolding needs phase 2
        // alone.
        m_nSlidePhase = m_bExpanded ? 0 : 2;
        m_nFoldPressed = -1;
    }
    if (m_nPressedLine != -1) {
        const Line& line = m_lines[m_nPressedLine];
        m_nSelectedTask = line.nTaskID;
        const int nTask = line.nTaskID;
        const int nState = line.nState;
        if (vx::ui::Window* p = Ctrl(m_nPressedLine, 5)) {
            p->m_fTextScale = m_lines[m_nPressedLine].fTitleScale;
        }
        // The press is cleared and the title scale restored before the action runs, so whatever
        // the action opens or rewrites finds no line still pressed. Id and state were copied above
        // for the same reason.
        m_nPressedLine = -1;
        TouchControlToTask(nTask, nState);
    }
    return bResult;
}
