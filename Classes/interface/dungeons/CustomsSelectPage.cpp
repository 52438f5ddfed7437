// Chapter map page.
//   Building: Create, ReadMapChapterContent, LoadMapFile
//   Opening: Open, Initialize, NewStageNotices, Close
//   Queries: GetSceneRank, IsSceneOpen, IsChapterOpen, ObtainSceneRank
//   Frame: Render, BackgroundRender, RenderCheckpointInformation, SceneDataDraw, Bresenham, SlideStep
//   Input: HandleInput, the touches, OpenScene

#include "interface/dungeons/CustomsSelectPage.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/PageHelpers.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/HudRole.h"
#include "interface/hud/MiniMapPage.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"

namespace {

using pages::Main;
using pages::Text;

using pages::Clicked;

// A background name of the deploy table: a relative resource name only.
unsigned int LoadBackground(const char* pszName)
{
    // Handle 0 stands for "no picture": BackgroundRender skips a chapter whose handle for the
    // shown tab is 0, so an empty table cell is not an error.
    if (!pszName || !*pszName) {
        return 0;
    }
    // A refused name never reaches CreateTexture. It is logged and then handled like an empty
    // cell, so one bad row costs a picture and not the page.
    if (!IsSafeAssetName(pszName)) {
        vx::console::OutputEx(12, "chapter background refused: %s\n", pszName);
        return 0;
    }
    return vx::graphics::CreateTexture(pszName, false);
}

// Reads one integer cell of the pass table. A missing table or an id of 0 or less gives 0, so
// callers can pass a target that was never set; the test also keeps a negative id from turning
// into a huge row key in the cast.
int PassInt(int nSceneID, const char* pszColumn)
{
    const zConfigTable* p = GetCustomsPassInformationTable();
    return p && nSceneID > 0 ? p->cellToInt32(static_cast<uint32_t>(nSceneID), pszColumn) : 0;
}

}  // namespace

CCustomsSelectPage::~CCustomsSelectPage()
{
    ReleaseChapters();
    vx::graphics::DeleteTexture(m_hMap1);
    vx::graphics::DeleteTexture(m_hMap2);
}

// ---- Building ----

bool CCustomsSelectPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // The chapters have to exist before the rectangle file is read, because ReadMapDocument fills
    // in stages already present in m_mapChapter and skips unknown ids. In the reverse order no
    // stage would get its rectangle.
    ReadMapChapterContent();
    LoadMapFile("data/customspassiconrects.xml");
    m_animTab.dwAnimID = 51;
    m_animGift.dwAnimID = 47;
    m_animLeft.dwAnimID = 39;
    m_animRight.dwAnimID = 40;
    m_animTarget.dwAnimID = 14;
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// The map holds bare texture handles, so they are deleted before the clear; clearing alone would
// lose the handles and leave the textures loaded. Used by the destructor and before the chapters
// are read again.
void CCustomsSelectPage::ReleaseChapters()
{
    for (auto& c : m_mapChapter) {
        for (unsigned int& h : c.second.hBackground) {
            vx::graphics::DeleteTexture(h);
            h = 0;
        }
    }
    m_mapChapter.clear();
}

void CCustomsSelectPage::ReadMapChapterContent()
{
    const zConfigTable* pDeploy = GetCustomsPassSelectDeployTable();
    const zConfigTable* pPass = GetCustomsPassInformationTable();
    // Checked before ReleaseChapters, so a missing table leaves the chapters already loaded as
    // they are.
    if (!pDeploy || !pPass) {
        return;
    }
    ReleaseChapters();
    for (const auto& map : SceneConfigMgr::GetInstance()->m_mapMap) {
        // Keys are cast to unsigned further down; a negative one would become a huge key, and 0 is
        // what ReadMapDocument gets for a missing "mapid". Neither may enter the map.
        if (map.first <= 0) {
            continue;
        }
        CHAPTERCONTENT chapter;
        for (const auto& scene : map.second) {
            // A stage is left out when it has no config, is not marked for the minimap, or has 1
            // in SCENEDIFFICULTY. That column is separate from the config's difficulty, which
            // decides the tab the stage belongs to.
            const SceneConfig* c = scene.second;
            if (!c || !c->bshowinminimap || scene.first <= 0 ||
                pPass->cellToInt32(static_cast<uint32_t>(scene.first), "SCENEDIFFICULTY") == 1) {
                continue;
            }
            CHAPTERDETAILS d;
            d.nNameID = c->scenenameid;
            d.nDifficulty = c->difficulty;
            d.nSceneID = scene.first;
            d.nImageSet = c->sceneimagesetid;
            d.nIcon = c->sceneiconid;
            chapter.stages[static_cast<unsigned int>(scene.first)] = d;
        }
        // A chapter with no stage left is not stored, and its three backgrounds are never loaded.
        if (chapter.stages.empty()) {
            continue;
        }
        const uint32_t key = static_cast<uint32_t>(map.first);
        chapter.nTitleImageSet = pDeploy->cellToUInt32(key, "CHAPTEIMAGEID");
        chapter.nTitleIcon = pDeploy->cellToUInt32(key, "CHAPTEICONID");
        // The position in this array is the tab number: BackgroundRender picks hBackground[0], [1]
        // or [2] by m_nShowDiffPage, so the order of the columns matters.
        static const char* const kColumns[3] = {"BACKGROUNDPATH_1", "BACKGROUNDPATH_2", "BACKGROUNDPATH_3"};
        for (int i = 0; i < 3; ++i) {
            chapter.hBackground[i] = LoadBackground(pDeploy->cell(key, kColumns[i]));
        }
        m_mapChapter[key] = std::move(chapter);
    }
}

bool CCustomsSelectPage::LoadMapFile(const char* pszPath)
{
    tinyxml2::XMLDocument doc;
    if (!pszPath || !vx::resource::OpenXMLDocument(pszPath, &doc)) {
        vx::console::OutputEx(12, "LoadMapFile: cannot read %s\n", pszPath ? pszPath : "");
        return false;
    }
    return ReadMapDocument(&doc);
}

// Same parsing as LoadMapFile but from a string in memory. The conditions run left to right, so a
// null pointer or unreadable text gives false before ReadMapDocument is reached.
bool CCustomsSelectPage::LoadMapText(const char* pszText)
{
    tinyxml2::XMLDocument doc;
    return pszText && vx::resource::OpenXMLDocumentFromText(pszText, &doc) && ReadMapDocument(&doc);
}

// Copies the stage rectangles of the matching screen size into m_mapChapter. The untyped pointer
// must be a tinyxml2::XMLDocument, as both loaders pass. True means that the root has at least one
// "screen" element, not that a rectangle was set: a file without the current design size also
// returns true.
bool CCustomsSelectPage::ReadMapDocument(void* pDocument)
{
    const tinyxml2::XMLElement* pRoot = static_cast<tinyxml2::XMLDocument*>(pDocument)->RootElement();
    if (!pRoot || !pRoot->FirstChildElement("screen")) {
        return false;
    }
    const int nW = vx::graphics::GetDesignWidth(), nH = vx::graphics::GetDesignHeight();
    for (const tinyxml2::XMLElement* pScreen = pRoot->FirstChildElement("screen"); pScreen;
         pScreen = pScreen->NextSiblingElement("screen")) {
        // The sizes must be equal to the design size; rectangles are never scaled from another
        // screen block.
        if (pScreen->IntAttribute("wide", 0) != nW || pScreen->IntAttribute("high", 0) != nH) {
            continue;
        }
        for (const tinyxml2::XMLElement* pMap = pScreen->FirstChildElement("mapinformation"); pMap;
             pMap = pMap->NextSiblingElement("mapinformation")) {
            const auto chapter = m_mapChapter.find(pMap->UnsignedAttribute("mapid", 0));
            if (chapter == m_mapChapter.end()) {
                continue;
            }
            for (const tinyxml2::XMLElement* pRect = pMap->FirstChildElement("rectanglesize"); pRect;
                 pRect = pRect->NextSiblingElement("rectanglesize")) {
                const auto stage = chapter->second.stages.find(pRect->UnsignedAttribute("id", 0));
                if (stage == chapter->second.stages.end()) {
                    continue;
                }
                RECTF& rc = stage->second.rect;
                // Left and top are held at 0 or more, and the size is added to the held value with
                // at least 20 units each way, so a stage can still be seen and touched. For
                // example left -8 and wide 10 give left 0 and right max(10, 20) = 20.
                rc.left = std::max(0.0f, pRect->FloatAttribute("left", 0.0f));
                rc.top = std::max(0.0f, pRect->FloatAttribute("top", 0.0f));
                rc.right = std::max(rc.left + pRect->FloatAttribute("wide", 0.0f), rc.left + 20.0f);
                rc.bottom = std::max(rc.top + pRect->FloatAttribute("high", 0.0f), rc.top + 20.0f);
            }
        }
    }
    return true;
}

// ---- Opening ----

void CCustomsSelectPage::Open(unsigned int nChapter, unsigned int nScene, int nTaskID, bool bShowTarget)
{
    // The request is stored before the visibility test, so a call on an open page changes these
    // four fields and nothing that is shown.
    m_nChapter = nChapter;
    m_nTargetScene = nScene;
    m_nTaskID = nTaskID;
    m_bShowTarget = bShowTarget;
    if (IsVisible() || !GetVipListTable()) {
        return;
    }
    PlayUiSoundEffect(1);
    if (!Initialize(nChapter, nScene, nTaskID, bShowTarget)) {
        return;
    }
    NewStageNotices();
    // A guide region is a stage id whose digits hold the chapter and the tab: 2103 gives chapter
    // 2103 / 1000 = 2 and tab (2103 / 100) % 10 = 1. It overrides the choice Initialize has just
    // made; -1 means there is none.
    const int p = m_nGuideRegion;
    if (p != -1) {
        m_nCurChapter = p / 1000;
        m_nShowDiffPage = (p / 100) % 10;
        m_nTarget = p;
        // Initialize counted the stars for the chapter it chose itself; chapter and tab have
        // changed since, so count and goal are taken again.
        RecountStars();
        BeginPopup();
        // OpenScene takes its stage from m_nPressedStage and looks it up in m_nCurChapter, so both
        // are set first, as if the player had tapped the stage. The region is then cleared, so the
        // next opening is an ordinary one.
        m_nPressedStage = p;
        OpenScene();
        m_nGuideRegion = -1;
    } else {
        BeginPopup();
    }
}

// Sets the five animations back to their start and leaves the ids given in Create alone. The draw
// methods advance dwCurTime by the elapsed time of the frame.
void CCustomsSelectPage::RestartAnims()
{
    for (vx::ui::Manager::tagSequecenAnim* a : {&m_animTab, &m_animGift, &m_animLeft, &m_animRight, &m_animTarget}) {
        a->dwCurTime = 0;
        a->dwTimes = 0;
    }
}

// Chooses chapter, tab and target stage for this opening. The arguments come first, then a task in
// state 1 replaces them, then the task picked in the tracker, and last a fallback for a chapter
// out of range. Returns 0 before changing anything when the game state, the player or a table is
// missing, otherwise 1.
int CCustomsSelectPage::Initialize(unsigned int nChapter, unsigned int nScene, int nTaskID, bool bShowTarget)
{
    GameManager* gm = GameManager::GetInstance();
    CPlayer* pMain = Main();
    const E_GAMESTATE e = gm->GetGameState();
    const zConfigTable* pTask = GetTaskTable();
    const zConfigTable* pPass = GetCustomsPassInformationTable();
    if ((e != E_MAINLOOP && e != E_FIGHTLOOP) || !pMain || !pTask || !GetPassRewardTable() || !pPass ||
        !GetCustomsPassSelectDeployTable()) {
        return 0;
    }
    m_nTarget = static_cast<int>(nScene);
    m_bShowTargetMark = bShowTarget;
    m_nShowDiffPage = 0;
    m_nCurChapter = static_cast<int>(nChapter);
    // The page may have been closed in the middle of a touch. A finger id left over here would
    // make TouchBegan turn away each new touch with another id.
    m_nTouchID = m_nPressedStage = m_nGiftPressed = -1;
    m_fOffset = m_fDragStart = 0.0f;
    m_nTouchStartX = m_nTouchStartY = 0;
    m_bSliding = false;
    m_nSlideDir = 1;
    RestartAnims();
    // Must come before the choices below: the tracker branch, the search for an unopened stage,
    // LatestChapter and RecountStars all read the stored nRank.
    ObtainSceneRank();

    if (taskItem* pItem = pMain->GetTask(nTaskID)) {
        if (pItem->state == 1) {
            m_nCurChapter = pTask->cellToInt32(static_cast<uint32_t>(nTaskID), "TDESTMAPID");
            m_nTarget = pTask->cellToInt32(static_cast<uint32_t>(nTaskID), "TDESTREGIONID");
            m_nShowDiffPage = PassInt(m_nTarget, "DIFFICULTY");
            m_bShowTargetMark = true;
        }
    } else if (m_nTarget != 0) {
        m_nCurChapter = PassInt(m_nTarget, "INCHAPTER");
        m_nShowDiffPage = PassInt(m_nTarget, "DIFFICULTY");
    }

    CMiniMapPage* pTracker = gm->GetInterface() ? gm->GetInterface()->GetMiniMapPage() : nullptr;
    // The task picked in the tracker wins over the choices above, but only if its stage is on the
    // map and open (rank 0 or more). Otherwise those choices stand and the pick is kept.
    if (pTracker && pTracker->m_nSelectedTask != -1) {
        const uint32_t t = static_cast<uint32_t>(pTracker->m_nSelectedTask);
        const int nStage = pTask->cellToInt32(t, "TDESTREGIONID");
        const int nMap = pTask->cellToInt32(t, "TDESTMAPID");
        const auto chapter = nMap > 0 ? m_mapChapter.find(static_cast<unsigned int>(nMap)) : m_mapChapter.end();
        if (chapter != m_mapChapter.end() && nStage > 0) {
            const auto stage = chapter->second.stages.find(static_cast<unsigned int>(nStage));
            if (stage != chapter->second.stages.end() && stage->second.nRank >= 0) {
                m_bShowTargetMark = true;
                m_nCurChapter = nMap;
                m_nShowDiffPage = PassInt(nStage, "DIFFICULTY");
                m_nTarget = nStage;
                // The pick is used up here, so a later opening does not jump to the same stage
                // again.
                pTracker->m_nSelectedTask = -1;
            }
        }
    } else {
        // With nothing picked in the tracker and no target yet, the chapters are walked in
        // ascending order up to the first stage on tab 0 that still has rank -1, which becomes the
        // target.
        for (const auto& chapter : m_mapChapter) {
            bool bFound = false;
            for (const auto& stage : chapter.second.stages) {
                if (stage.second.nRank == -1 && stage.second.nDifficulty == 0) {
                    m_nShowDiffPage = 0;
                    m_nCurChapter = static_cast<int>(chapter.first);
                    m_nTarget = stage.second.nSceneID;
                    bFound = true;
                    break;
                }
            }
            if (bFound || m_nTarget != 0) {
                break;
            }
        }
    }
    // Catches a chapter that no step above has set properly, such as 0 from a call without a
    // destination, and falls back to tab 0 with its furthest open chapter.
    if (m_nCurChapter < 1 || m_nCurChapter > ChapterCount()) {
        m_nShowDiffPage = 0;
        m_nCurChapter = LatestChapter(0);
    }
    // Has to follow the last change of chapter and tab, since both the star count and the goal
    // depend on them.
    RecountStars();
    vx::graphics::DeleteTexture(m_hMap1);
    vx::graphics::DeleteTexture(m_hMap2);
    m_hMap1 = vx::graphics::CreateTexture("interfacetexture/map_1.jpg", false);
    m_hMap2 = vx::graphics::CreateTexture("interfacetexture/map_2.jpg", false);
    return 1;
}

// Walks down from chapter 9 and returns the first one with an open stage of that difficulty, so
// the highest wins; without one the result is 1. It uses the stored ranks and does not refresh
// them.
int CCustomsSelectPage::LatestChapter(int nDifficulty) const
{
    for (unsigned int c = 9; c >= 1; --c) {
        const auto chapter = m_mapChapter.find(c);
        if (chapter == m_mapChapter.end()) {
            continue;
        }
        for (const auto& stage : chapter->second.stages) {
            if (stage.second.nDifficulty == nDifficulty && stage.second.nRank >= 0) {
                return static_cast<int>(c);
            }
        }
    }
    return 1;
}

// Counts the three-star stages of the current chapter and tab and reads how many the gift needs.
// It must run after each change of m_nCurChapter or m_nShowDiffPage, or the counter and the gift
// would belong to the chapter left behind.
void CCustomsSelectPage::RecountStars()
{
    GetDivirovLevelsNumber(m_nThreeStar);
    m_nGiftNeed = 0;
    if (const zConfigTable* pReward = GetPassRewardTable()) {
        char szColumn[128];
        // The column name is made from language text 11005 and the tab number, so editing that
        // text changes which table column is read.
        FormatCut(szColumn, sizeof(szColumn), Text(11005), m_nShowDiffPage);
        const int n = pReward->cellToInt32(static_cast<uint32_t>(std::max(m_nCurChapter, 0)), szColumn);
        m_nGiftNeed = n > 0 ? static_cast<unsigned int>(n) : 0;
    }
    // TouchEnded hands out the gift when count and goal are equal, which relies on this cap: 12
    // three-star stages with a goal of 10 become 10.
    m_nThreeStar = std::min(m_nThreeStar, m_nGiftNeed);
}

void CCustomsSelectPage::NewStageNotices()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    // Finds, for difficulty 1 and difficulty 2, the first stage in id order whose score is 0. A
    // value other than 0 ends the search for that difficulty, so later stages do not replace it.
    int nHard = 0, nHero = 0;
    for (const auto& chapter : m_mapChapter) {
        for (const auto& stage : chapter.second.stages) {
            const int id = stage.second.nSceneID;
            const int d = stage.second.nDifficulty;
            if ((d == 1 && nHard == 0) || (d == 2 && nHero == 0)) {
                if (pMain->GetMapScrore(id / 1000, id) == 0) {
                    (d == 1 ? nHard : nHero) = id;
                }
            }
        }
    }
    // The player variable holds the stage announced last. If the same stage is found again its id
    // is dropped, so the notice does not come back with each opening. The key is written further
    // down in this same spelling and must match.
    if (nHard != 0 && nHard == pMain->GetVarInt("open_hrad")) nHard = 0;
    if (nHero != 0 && nHero == pMain->GetVarInt("open_hero")) nHero = 0;
    GameManager* gm = GameManager::GetInstance();
    // The first stage of a difficulty (1101 or 1201) uses text nNamed and any other stage nNamed +
    // 3. For example 2101 gives text 40656 with chapter 2101 / 1000 = 2 and the stage's name.
    auto line = [](int nID, int nFirst, int nNamed) {
        char sz[256];
        if (nID == nFirst) {
            FormatCut(sz, sizeof(sz), Text(nNamed), nID / 1000, Text(PassInt(nID, "SCENENAMEID")));
        } else {
            FormatCut(sz, sizeof(sz), Text(nNamed + 3), nID / 1000, Text(PassInt(nID, "SCENENAMEID")));
        }
        return std::string(sz);
    };
    if (nHard != 0 && nHero != 0) {
        std::vector<std::string> lines = {line(nHard, 1101, 40653), line(nHero, 1201, 40654)};
        gm->TNoastL(lines, 0xCCFF);
        pMain->StorageVariable("open_hrad", nHard, 0);
        pMain->StorageVariable("open_hero", nHero, 0);
        return;
    }
    // Both being set was handled above, so at most one id is left here; 0 means there is nothing
    // to announce.
    const int nOne = nHard != 0 ? nHard : nHero;
    if (nOne == 0) {
        return;
    }
    const bool bHard = nHard != 0;
    pMain->StorageVariable(bHard ? "open_hrad" : "open_hero", nOne, 0);
    // For a stage other than the very first of its difficulty the chapter number is stored as
    // well: 3101 stores 3.
    if (nOne != (bHard ? 1101 : 1201)) {
        pMain->StorageVariable(bHard ? "Clik_Nrad" : "Clik_Hero", nOne / 1000, 0);
    }
    std::vector<std::string> lines = {line(nOne, bHard ? 1101 : 1201, bHard ? 40653 : 40654)};
    gm->TNoastL(lines, 0xCCFF);
}

void CCustomsSelectPage::Close()
{
    ShowWindow(false);
    m_nTarget = 0;
    vx::graphics::DeleteTexture(m_hMap1);
    vx::graphics::DeleteTexture(m_hMap2);
    // The handles are zeroed because Initialize and the destructor pass them to DeleteTexture
    // again. The chapter backgrounds stay loaded while the page is closed.
    m_hMap1 = m_hMap2 = 0;
}

// ---- Queries ----

int CCustomsSelectPage::ObtainSceneRank()
{
    CPlayer* pMain = Main();
    if (!pMain || !GetCustomsPassInformationTable()) {
        return 0;
    }
    // Copies the player's scores into nRank, which drawing, touches and the queries then read.
    // Without a player the old ranks stay in place and the result is 0.
    for (auto& chapter : m_mapChapter) {
        for (auto& stage : chapter.second.stages) {
            stage.second.nRank = pMain->GetMapScrore(static_cast<int>(chapter.first), stage.second.nSceneID);
        }
    }
    return 1;
}

// Refreshes the ranks first, so callers get the current value even while the page is closed. Id 0
// gives 0; an unknown id gives -1, the same value an unopened stage has, so the two cannot be told
// apart.
int CCustomsSelectPage::GetSceneRank(int nSceneID)
{
    ObtainSceneRank();
    if (nSceneID == 0) {
        return 0;
    }
    for (const auto& chapter : m_mapChapter) {
        const auto stage = chapter.second.stages.find(static_cast<unsigned int>(nSceneID));
        if (nSceneID > 0 && stage != chapter.second.stages.end()) {
            return stage->second.nRank;
        }
    }
    return -1;
}

// Open means a stored rank of 0 or more, so a stage without a star already counts. The ranks are
// refreshed first.
int CCustomsSelectPage::IsSceneOpen(int nSceneID)
{
    ObtainSceneRank();
    for (const auto& chapter : m_mapChapter) {
        const auto stage = chapter.second.stages.find(static_cast<unsigned int>(nSceneID));
        if (nSceneID > 0 && stage != chapter.second.stages.end() && stage->second.nRank >= 0) {
            return 1;
        }
    }
    return 0;
}

int CCustomsSelectPage::IsChapterOpen(int nDifficulty, int nChapter)
{
    // A chapter counts as open on a tab when its first stage there is open. Chapter 3 with
    // difficulty 1 gives 3 * 1000 + 1 * 100 + 1 = 3101. Render asks this while drawing, and it
    // reads the stored ranks without a refresh.
    const int id = nChapter * 1000 + nDifficulty * 100 + 1;
    for (const auto& chapter : m_mapChapter) {
        const auto stage = chapter.second.stages.find(static_cast<unsigned int>(id));
        if (id > 0 && stage != chapter.second.stages.end() && stage->second.nDifficulty == nDifficulty &&
            stage->second.nRank >= 0) {
            return 1;
        }
    }
    return 0;
}

void CCustomsSelectPage::GetDivirovLevelsNumber(unsigned int& nCount)
{
    nCount = 0;
    const auto chapter = m_mapChapter.find(static_cast<unsigned int>(m_nCurChapter));
    if (m_nCurChapter < 1 || chapter == m_mapChapter.end()) {
        return;
    }
    for (const auto& stage : chapter->second.stages) {
        // Only rank 3 counts; stages with one or two stars add nothing towards the gift.
        if (stage.second.nDifficulty == m_nShowDiffPage && stage.second.nRank == 3) {
            ++nCount;
        }
    }
}

// Despite its name, true is the case in which both callers hold the gift back: the variable,
// "3_r_2_1" for chapter 2 on tab 1, is already nonzero.
bool CCustomsSelectPage::GiftBagToReceive(unsigned int nChapter, unsigned int nDifficulty)
{
    CPlayer* pMain = Main();
    char sz[64];
    std::snprintf(sz, sizeof(sz), "3_r_%u_%u", nChapter, nDifficulty);
    return pMain && pMain->GetVarInt(sz) != 0;
}

// Gives the number in the "GIFT_%d_NUM" variable. Chapters 1 to 6 use 8 to 13 on tab 0, and tab 1
// starts at 14, so the two ranges stay apart up to six chapters; a seventh on tab 0 would share
// 14.
int CCustomsSelectPage::GiftKey() const
{
    // Kept as the game has it: the hero tab shares variable 0 for every chapter.
    switch (m_nShowDiffPage) {
    case 0:
        return m_nCurChapter + 7;
    case 1:
        return m_nCurChapter + 13;
    default:
        return 0;
    }
}

RECTF CCustomsSelectPage::ViewRect(const RECTF& rc) const
{
    // Turns a screen rectangle into coordinates relative to the strip, as needed inside the clip
    // rectangle, and moves it by the scroll offset. With the strip at 100 and an offset of 40,
    // left 300 becomes 160. RECTF is filled in the order left, right, top, bottom.
    const RECTF strip = hud::Rect(const_cast<CCustomsSelectPage*>(this), 1000);
    return RECTF{rc.left - strip.left - m_fOffset, rc.right - strip.left - m_fOffset, rc.top - strip.top,
                 rc.bottom - strip.top};
}

// ---- Frame ----

void CCustomsSelectPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    BackgroundRender();
    DrawBackGround();
    // RenderCheckpointInformation uses the player without a test of its own, so this check must
    // stay in front of it.
    if (Main()) {
        RenderCheckpointInformation();
    }
    DrawControl();
    SceneDataDraw();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const uint32_t dt = vx::time::GetTimeElapse();
    // The arrows are hidden during a slide. The right one also needs the next chapter to be open
    // on this tab, the same condition HandleInput applies to the click.
    if (!m_bSliding) {
        if (m_nCurChapter > 1) {
            const RECTF rc = hud::Rect(this, 1006);
            m_animLeft.dwCurTime += dt;
            pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_animLeft, 0xFFFFFFFFu);
        }
        if (m_nCurChapter < ChapterCount() && IsChapterOpen(m_nShowDiffPage, m_nCurChapter + 1)) {
            const RECTF rc = hud::Rect(this, 1007);
            m_animRight.dwCurTime += dt;
            pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_animRight, 0xFFFFFFFFu);
        }
    }
    // Runs after the strip is drawn, so a change of offset or chapter shows in the next frame.
    SlideStep();
    DrawForeground();
}

// Moves the strip after a button click or a released drag. A positive offset shows the next
// chapter (direction 0), a negative one the previous (direction 1). Beyond a fifth of the width
// the slide runs on to the full width and changes chapter; below that it springs back. With a
// width of 1000, -333 runs to -1000, while -150 returns to 0.
void CCustomsSelectPage::SlideStep()
{
    if (!m_bSliding) {
        return;
    }
    const float W = hud::Width(hud::Rect(this, 1002));
    const float b = static_cast<float>(static_cast<int>(W * 0.2f));
    const float step = 3.0f * static_cast<float>(vx::time::GetTimeElapse());
    bool bEnd = false, bChanged = false;
    if (m_nSlideDir == 1 && m_nCurChapter >= 2) {
        if (m_fOffset < -b) {
            m_fOffset -= step;
            if (m_fOffset <= -W) {
                --m_nCurChapter;
                bChanged = bEnd = true;
            }
        } else {
            m_fOffset = std::min(0.0f, m_fOffset + step);
            bEnd = m_fOffset >= 0.0f;
        }
    } else if (m_nSlideDir == 0 && m_nCurChapter < ChapterCount()) {
        if (m_fOffset > b) {
            m_fOffset += step;
            if (m_fOffset >= W) {
                ++m_nCurChapter;
                bChanged = bEnd = true;
            }
        } else {
            m_fOffset = std::max(0.0f, m_fOffset - step);
            bEnd = m_fOffset <= 0.0f;
        }
    } else {
        // There is no chapter in that direction, so the slide ends at once and the offset returns
        // to 0.
        bEnd = true;
    }
    // Going back to 0 does not make the picture jump after a chapter change: the neighbour is
    // drawn one width away, so at full offset it already sits where the current chapter is drawn
    // at offset 0.
    if (bEnd) {
        m_fOffset = 0.0f;
        m_fDragStart = 0.0f;
        m_bSliding = false;
    }
    if (bChanged) {
        RecountStars();
    }
}

void CCustomsSelectPage::BackgroundRender()
{
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::BeginSelfAlphaBlendMode(1, 0);
    if (m_hMap1) vx::graphics::RenderTexture(0.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFFu, m_hMap1, false);
    if (m_hMap2) vx::graphics::RenderTexture(fW / 2.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFFu, m_hMap2, false);
    vx::graphics::EndSelfAlphaBlendMode();
    hud::Icon(0, 31, hud::Rect(this, 1009));
    const RECTF box = hud::Rect(this, 1010);
    hud::Icon(25, 21, box);
    CPlayer* pMain = Main();
    if (pMain && m_pFont) {
        char sz[64];
        vx::format::Format(sz, sizeof(sz), "%d/%d", pMain->GetVarInt("VIT_POINT"), hudrole::StaminaMax(pMain));
        m_pFont->BeginRenderText();
        m_pFont->RenderText(box.left + 5.0f, box.top + (hud::Height(box) - m_pFont->GetFontSize()) / 2.0f, sz,
                            0xFFFFFFFFu, 1.0f);
        m_pFont->EndRenderText();
    }
    const RECTF strip = hud::Rect(this, 1000);
    const RECTF frame = hud::Rect(this, 1002);
    const float W = hud::Width(frame);
    // Held to 0..2 because it indexes the three backgrounds.
    const int nTab = std::min(std::max(m_nShowDiffPage, 0), 2);
    vx::graphics::BeginClipRectRender(&strip, 97);
    vx::graphics::BeginSelfAlphaBlendMode(1, 0);
    for (const auto& chapter : m_mapChapter) {
        const int i = static_cast<int>(chapter.first);
        const unsigned int h = chapter.second.hBackground[nTab];
        // Only the current chapter and its two neighbours can come into view, so the others are
        // not drawn.
        if (i < m_nCurChapter - 1 || i > m_nCurChapter + 1 || !h) {
            continue;
        }
        // Inside the clip, positions are relative to the strip. With a width of 800 and an offset
        // of 200, the next chapter starts 600 to the right of the current chapter's resting place.
        const float x = (frame.left - strip.left) - m_fOffset + static_cast<float>(i - m_nCurChapter) * W;
        vx::graphics::RenderTexture(x, frame.top - strip.top, W, hud::Height(frame), 0xFFFFFFFFu, h, false);
    }
    vx::graphics::EndSelfAlphaBlendMode();
    vx::graphics::EndClipRectRender();
    const auto cur = m_mapChapter.find(static_cast<unsigned int>(m_nCurChapter));
    if (cur != m_mapChapter.end()) {
        hud::Icon(cur->second.nTitleImageSet, cur->second.nTitleIcon, hud::Rect(this, 1014));
    }
}

void CCustomsSelectPage::RenderCheckpointInformation()
{
    CPlayer* pMain = Main();
    const int nLevel = pMain->GetLevel();
    for (int i = 0; i < 3; ++i) {
        RECTF rc = hud::Rect(this, 1003 + static_cast<unsigned int>(i));
        if (i == m_nShowDiffPage) {
            rc = hud::Grow(rc, 10.0f);
        }
        // Levels 20 and 40 are also the limits HandleInput checks before it changes the tab; the
        // two places must agree, or a grey tab could be opened.
        const bool bGray = (i == 1 && nLevel < 20) || (i == 2 && nLevel < 40);
        hud::Icon(24, 4 + static_cast<unsigned int>(i), rc, 0xFFFFFFFFu, bGray);
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const uint32_t dt = vx::time::GetTimeElapse();
    if (m_nShowDiffPage >= 0 && m_nShowDiffPage <= 2) {
        const RECTF rc = hud::Grow(hud::Rect(this, 1003 + static_cast<unsigned int>(m_nShowDiffPage)), 20.0f);
        m_animTab.dwCurTime += dt;
        pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_animTab, 0xFFFFFFFFu);
    }
    const RECTF dot = hud::Rect(this, 1008);
    const int n = ChapterCount();
    const float w = hud::Width(dot), h = hud::Height(dot);
    // The left edge of control 1008 is the middle of the row of dots. Five dots of width 20 with
    // gaps of 10 take 5 * 20 + 4 * 10 = 140, so the row starts 70 further left.
    float x = dot.left - (static_cast<float>(n) * w + static_cast<float>(n - 1) * 10.0f) / 2.0f;
    for (int i = 1; i <= n; ++i, x += w + 10.0f) {
        hud::Icon(0, i == m_nCurChapter ? 27 : 28, RECTF{x, x + w, dot.top, dot.top + h});
    }
    char sz[256];
    std::snprintf(sz, sizeof(sz), "GIFT_%d_NUM", GiftKey());
    const bool bClaimed = pMain->GetVarInt(sz) != 0;
    const RECTF gift = hud::Rect(this, 1011);
    hud::Icon(12, bClaimed ? 7 : 6, gift);
    if (m_pFont) {
        char szCount[256];
        FormatCut(szCount, sizeof(szCount), Text(11006), m_nThreeStar, m_nGiftNeed);
        const RECTF rc = hud::Rect(this, 1012);
        m_pFont->BeginRenderText();
        m_pFont->RenderTextEx(rc.left, rc.top + (hud::Height(rc) - m_pFont->GetFontSize()) / 2.0f, szCount,
                              0xFFFFFFFFu, 1.0f);
        m_pFont->EndRenderText();
    }
    // The gift moves when the goal is reached and neither of its two variables is set, which
    // matches the test in TouchEnded.
    if (m_nThreeStar >= m_nGiftNeed && !GiftBagToReceive(static_cast<unsigned int>(m_nCurChapter),
                                                         static_cast<unsigned int>(m_nShowDiffPage)) &&
        !bClaimed) {
        m_animGift.dwCurTime += dt;
        pUI->DrawSequenceAnim(gift.left, gift.top, hud::Width(gift), hud::Height(gift), m_animGift, 0xFFFFFFFFu);
    }
}

void CCustomsSelectPage::SceneDataDraw()
{
    const auto chapter = m_mapChapter.find(static_cast<unsigned int>(m_nCurChapter));
    if (chapter == m_mapChapter.end()) {
        return;
    }
    // Stages drawn: the tab's open ones, in id order (a fixed buffer: no allocation per frame).
    const CHAPTERDETAILS* shown[64];
    int n = 0;
    for (const auto& stage : chapter->second.stages) {
        // Stages beyond the 64th are left out, so the buffer cannot overflow. The pointers refer
        // to map entries and are used in this call alone, during which the map does not change.
        if (stage.second.nDifficulty == m_nShowDiffPage && stage.second.nRank >= 0 && n < 64) {
            shown[n++] = &stage.second;
        }
    }
    const RECTF strip = hud::Rect(this, 1000);
    vx::graphics::BeginClipRectRender(&strip, 98);
    float fw = 0.0f, fh = 0.0f;
    hud::IconSize(24, 3, &fw, &fh);
    const int hw = static_cast<int>(fw / 2.0f), hh = static_cast<int>(fh / 2.0f);
    const CHAPTERDETAILS* anchor = nullptr;
    // Draws the dotted paths before the icons, which then cover their ends. On tab 0 each stage is
    // joined to the one before it. On the other tabs the starting point moves on only at odd ids:
    // 1101 is joined to 1102 and 1103, then 1103 to 1104 and 1105, so even stages become side
    // branches.
    for (int i = 0; i < n; ++i) {
        if (anchor) {
            Bresenham(ViewRect(anchor->rect), ViewRect(shown[i]->rect), hw, hh);
        }
        if (!anchor || m_nShowDiffPage == 0 || (shown[i]->nSceneID % 2) == 1) {
            anchor = shown[i];
        }
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (int i = 0; i < n; ++i) {
        RECTF rc = ViewRect(shown[i]->rect);
        // The pressed stage grows by 5 to the left, right and top; its bottom edge stays where it
        // is.
        if (shown[i]->nSceneID == m_nPressedStage) {
            rc.left -= 5.0f;
            rc.right += 5.0f;
            rc.top -= 5.0f;
        }
        hud::Icon(static_cast<unsigned int>(shown[i]->nImageSet), static_cast<unsigned int>(shown[i]->nIcon), rc);
        if (shown[i]->nSceneID == m_nTarget && m_bShowTargetMark) {
            m_animTarget.dwCurTime += vx::time::GetTimeElapse();
            pUI->DrawSequenceAnim(rc.left, rc.bottom, m_animTarget, 0xFFFFFFFFu, 1.0f);
        }
    }
    float sw = 0.0f, sh = 0.0f;
    hud::IconSize(0, 37, &sw, &sh);
    sw *= 0.9f;
    sh *= 0.9f;
    // A pass of its own after the icons, so that a neighbouring icon cannot cover the stars.
    for (int i = 0; i < n; ++i) {
        const RECTF rc = ViewRect(shown[i]->rect);
        // A rank outside 1..3 lights no star. With rank 2 the loop draws icon 37 twice and icon
        // 200 once.
        const int r = shown[i]->nRank >= 1 && shown[i]->nRank <= 3 ? shown[i]->nRank : 0;
        float x = rc.left - sw / 2.0f;
        for (int k = 0; k < 3; ++k, x += sw) {
            hud::Icon(0, k < r ? 37 : 200, RECTF{x, x + sw, rc.top, rc.top + sh});
        }
    }
    if (m_pFont) {
        float lw = 0.0f, c = 0.0f;
        hud::IconSize(24, 7, &lw, &c);
        for (int i = 0; i < n; ++i) {
            const RECTF rc = ViewRect(shown[i]->rect);
            const char* t = Text(shown[i]->nNameID);
            const float tw = 0.9f * m_pFont->GetWidthFromString(t);
            // The plate is as wide as the name plus 8 on each side, centred over the stage, and
            // ends at its top edge. Text width and font size are both taken times 0.9 to match the
            // scale passed to RenderText.
            const float x = rc.left + (hud::Width(rc) - tw) / 2.0f - 8.0f;
            hud::Icon(24, 7, RECTF{x, x + tw + 16.0f, rc.top - c, rc.top});
            m_pFont->BeginRenderText();
            m_pFont->RenderText(x + 8.0f, rc.top - c + (c - 0.9f * m_pFont->GetFontSize()) / 2.0f, t, 0xFF000000u,
                                0.9f);
            m_pFont->EndRenderText();
        }
    }
    vx::graphics::EndClipRectRender();
}

// Walks from centre to centre one unit at a time along the longer axis and draws an icon every w +
// 10 steps. err starts at half the longer side and loses the shorter side per step; below 0 the
// other axis moves too. For dx 4 and dy 2, y moves on steps 2 and 4, ending at (4, 2).
void CCustomsSelectPage::Bresenham(const RECTF& from, const RECTF& to, int w, int h)
{
    int x0 = static_cast<int>((from.left + from.right) / 2.0f), y0 = static_cast<int>((from.top + from.bottom) / 2.0f);
    const int x1 = static_cast<int>((to.left + to.right) / 2.0f), y1 = static_cast<int>((to.top + to.bottom) / 2.0f);
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const bool bSteep = dy > dx;
    const int nSteps = bSteep ? dy : dx;
    int err = (bSteep ? dy : dx) / 2;
    int nSince = w + 10;  // the first step draws
    for (int i = 0; i < nSteps; ++i) {
        if (nSince >= w + 10) {
            // The icon is centred on the current point. It is drawn before the step, so the start
            // gets one and the end point does not, where the stage's own icon lies.
            hud::Icon(24, 3, RECTF{static_cast<float>(x0 - w / 2), static_cast<float>(x0 - w / 2 + w),
                                   static_cast<float>(y0 - h / 2), static_cast<float>(y0 - h / 2 + h)});
            nSince = 0;
        }
        ++nSince;
        if (bSteep) {
            y0 += sy;
            err -= dx;
            if (err < 0) {
                x0 += sx;
                err += dy;
            }
        } else {
            x0 += sx;
            err -= dy;
            if (err < 0) {
                y0 += sy;
                err += dx;
            }
        }
    }
}

// ---- Input ----

void CCustomsSelectPage::TakeTab(int nTab)
{
    // The tab must be set before RecountStars, which reads it. A slide still running needs no stop
    // here: at offset 0 the next SlideStep ends it without changing the chapter.
    m_nShowDiffPage = nTab;
    m_nCurChapter = LatestChapter(nTab);
    m_fOffset = m_fDragStart = 0.0f;
    m_animGift.dwCurTime = m_animLeft.dwCurTime = m_animRight.dwCurTime = m_animTarget.dwCurTime = 0;
    RecountStars();
}

void CCustomsSelectPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    CPlayer* pMain = Main();
    const float W = hud::Width(hud::Rect(this, 1002));
    if (Clicked(this, 1001)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (Clicked(this, 1006)) {
        if (m_nCurChapter > 1) {
            // Starting at a third of the width puts the slide past the fifth that SlideStep
            // requires, so a click leads to a chapter change and does not spring back: with a
            // width of 900, -300 is beyond -180.
            m_fOffset = -static_cast<float>(static_cast<int>(W / 3.0f));
            m_nSlideDir = 1;
            m_bSliding = true;
        }
    } else if (Clicked(this, 1007)) {
        if (m_nCurChapter < ChapterCount() && IsChapterOpen(m_nShowDiffPage, m_nCurChapter + 1)) {
            m_fOffset = static_cast<float>(static_cast<int>(W / 3.0f));
            m_nSlideDir = 0;
            m_bSliding = true;
        }
    } else if (Clicked(this, 1003)) {
        TakeTab(0);
    } else if (Clicked(this, 1004)) {
        if (pMain && pMain->GetLevel() >= 20) {
            TakeTab(1);
        } else {
            gm::TNotify(40645, "#00ccff", "", "");
        }
    } else if (Clicked(this, 1005)) {
        if (pMain && pMain->GetLevel() >= 40) {
            TakeTab(2);
        } else {
            gm::TNotify(40646, "#00ccff", "", "");
        }
    }
}

bool CCustomsSelectPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    // The first finger down owns the page until TouchEnded gives it up; other fingers reach only
    // the base dialog.
    if (m_nTouchID == -1) {
        m_nTouchID = pTouch->getID();
    } else if (m_nTouchID != pTouch->getID()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // A press on the gift claims the touch, so it starts neither a drag nor a stage press.
    if (m_nGiftPressed == -1 && hud::Inside(hud::Rect(this, 1013), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_nGiftPressed = 0;
        return bResult;
    }
    const RECTF strip = hud::Rect(this, 1000);
    if (!hud::Inside(strip, pt.x, pt.y)) {
        return bResult;
    }
    m_nTouchStartX = static_cast<int>(pt.x);
    m_nTouchStartY = static_cast<int>(pt.y);
    const auto chapter = m_mapChapter.find(static_cast<unsigned int>(m_nCurChapter));
    if (m_nPressedStage == -1 && chapter != m_mapChapter.end()) {
        for (const auto& stage : chapter->second.stages) {
            const CHAPTERDETAILS& d = stage.second;
            // The stage rectangle is compared in screen coordinates like the touch point; ViewRect
            // would be wrong here because its result is relative to the strip.
            if (d.nDifficulty == m_nShowDiffPage && d.nRank >= 0 && hud::Inside(d.rect, pt.x, pt.y)) {
                m_nPressedStage = d.nSceneID;
                PlayUiSoundEffect(3);
                break;
            }
        }
    }
    // Touching the strip stops a running slide, and the finger takes over from there.
    m_bSliding = false;
    m_fDragStart = pt.x;
    const float w = hud::Width(strip);
    // A slide caught at a fifth of the width or more counts as done: the neighbour becomes the
    // current chapter and the offset is taken from its side. With a width of 900, 300 becomes -600
    // on the next chapter.
    if (m_fOffset >= 0.2f * w) {
        m_fDragStart -= w;
        m_fOffset -= w;
        if (m_nCurChapter < ChapterCount()) {
            ++m_nCurChapter;
            RecountStars();
        }
    } else if (m_fOffset <= -0.2f * w) {
        m_fDragStart += w;
        m_fOffset += w;
        if (m_nCurChapter >= 2) {
            --m_nCurChapter;
            RecountStars();
        }
    }
    return bResult;
}

bool CCustomsSelectPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nGiftPressed == 0) {
        // Leaving the gift area cancels the press for good; moving back does not restore it.
        if (!hud::Inside(hud::Rect(this, 1013), pt.x, pt.y)) {
            m_nGiftPressed = -1;
        }
        return bResult;
    }
    if (m_nPressedStage != -1) {
        const auto chapter = m_mapChapter.find(static_cast<unsigned int>(m_nCurChapter));
        const auto stage = chapter != m_mapChapter.end()
                               ? chapter->second.stages.find(static_cast<unsigned int>(m_nPressedStage))
                               : std::map<unsigned int, CHAPTERDETAILS>::const_iterator();
        // The missing chapter is tested first, so the empty iterator made above is never compared.
        // Once the finger leaves the stage, the press is dropped and the release counts as the end
        // of a drag.
        if (chapter == m_mapChapter.end() || stage == chapter->second.stages.end() ||
            !hud::Inside(stage->second.rect, pt.x, pt.y)) {
            m_nPressedStage = -1;
        }
    }
    // 0 means that no drag has begun. Moving the finger left gives a positive offset, towards the
    // next chapter, limited to a third of the width: from 500 to 300 gives 200, and with a width
    // of 900 the limit is 300.
    if (m_fDragStart != 0.0f) {
        const float w = hud::Width(hud::Rect(this, 1000));
        m_fOffset = std::max(-w / 3.0f, std::min(w / 3.0f, m_fDragStart - pt.x));
        const bool bBeforeFirst = m_fOffset < 0.0f && m_nCurChapter <= 1;
        const bool bPastLast = m_fOffset > 0.0f && m_nCurChapter >= ChapterCount();
        const bool bNextShut = m_fOffset > 0.0f && !IsChapterOpen(m_nShowDiffPage, m_nCurChapter + 1);
        // With no chapter on that side, or a next one still closed on this tab, the strip does not
        // move at all.
        if (bBeforeFirst || bPastLast || bNextShut) {
            m_fOffset = 0.0f;
        }
    }
    return bResult;
}

bool CCustomsSelectPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nGiftPressed == 0) {
        char sz[64];
        std::snprintf(sz, sizeof(sz), "GIFT_%d_NUM", GiftKey());
        CPlayer* pMain = Main();
        // Equality is enough because RecountStars never lets the count exceed the goal.
        if (pMain && m_nThreeStar == m_nGiftNeed &&
            !GiftBagToReceive(static_cast<unsigned int>(m_nCurChapter), static_cast<unsigned int>(m_nShowDiffPage)) &&
            pMain->GetVarInt(sz) == 0) {
            PlayUiSoundEffect(3);
            CInterface* t = gm::GetInterface();
            if (CGiftBagListPage* pGift = t ? t->GetGiftBagListPage() : nullptr) {
                // The tabs 0, 1 and 2 are passed on as 2, 3 and 4.
                pGift->Open(0, std::min(m_nShowDiffPage + 2, 4));
            }
        }
        m_nGiftPressed = -1;
        return bResult;
    }
    if (m_nPressedStage == -1) {
        // The release only sets the direction; SlideStep decides from the offset whether the
        // chapter changes or the strip springs back.
        if (m_fOffset != 0.0f) {
            m_nSlideDir = m_fOffset > 0.0f ? 0 : 1;
            m_bSliding = true;
        }
        // A finger that ends within 30 units of its start on both axes, with the strip hardly
        // moved, counts as a tap, so the drag start is cleared.
        if (std::abs(pt.x - static_cast<float>(m_nTouchStartX)) <= 30.0f &&
            std::abs(pt.y - static_cast<float>(m_nTouchStartY)) <= 30.0f && std::abs(m_fOffset) <= 30.0f) {
            m_fDragStart = 0.0f;
        }
        return bResult;
    }
    OpenScene();
    m_nPressedStage = -1;
    return bResult;
}

void CCustomsSelectPage::OpenScene()
{
    // Opens the stage page for m_nPressedStage, which both callers set beforehand. The stage must
    // belong to the current chapter and have a rank from 0 to 3; otherwise nothing opens. The
    // press is cleared either way.
    const auto chapter = m_mapChapter.find(static_cast<unsigned int>(m_nCurChapter));
    if (chapter != m_mapChapter.end() && m_nPressedStage > 0) {
        const auto stage = chapter->second.stages.find(static_cast<unsigned int>(m_nPressedStage));
        if (stage != chapter->second.stages.end() && stage->second.nRank >= 0 && stage->second.nRank <= 3) {
            CInterface* t = gm::GetInterface();
            if (CNewSceneSelectPage* pStage = t ? t->GetNewSceneSelectPage() : nullptr) {
                pStage->Open(stage->second.nSceneID, stage->second.nRank, m_nCurChapter, 0, 0);
            }
        }
    }
    m_nPressedStage = -1;
}
