// Goods look-up panel with the where-to-get list.
//   Opening and closing: Create, Open, ReadGuideData, Close, HideVisiblePage
//   Frame: Render, DrawGuideInfo
//   Touches: TouchBegan, TouchMoved, TouchEnded, TouchGuide

#include "interface/items/SeekGoodsLockPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/FirstFlushPage.h"
#include "interface/activities/GameActivityNotice.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/activities/HonourEnjoyPage.h"
#include "interface/activities/HuodongPage.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/activities/SignInRewardPage.h"
#include "interface/activities/XunBaoMainPage.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/arena/TheArenaRewardPage.h"
#include "interface/arena/YanWuChangPage.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/EndlessTrialRewardPage.h"
#include "interface/dungeons/LimitKill.h"
#include "interface/dungeons/SceneSweepPage.h"
#include "interface/dungeons/SceneSweepRewardPage.h"
#include "interface/dungeons/SpiderCavesPage.h"
#include "interface/dungeons/SummonBossPage.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/dungeons/TestPlacePage.h"
#include "interface/dungeons/WorldBossPage.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/growth/ElfLineageMainPage.h"
#include "interface/growth/ElvesAnimationPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "interface/items/ShoppingBlackPage.h"
#include "interface/items/ShoppingLingPaiPage.h"
#include "interface/items/ShoppingMallPage.h"
#include "interface/items/ShoppingScorePage.h"
#include "interface/social/MailListPage.h"
#include "interface/social/ShoppingUnionPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

using pages::Main;
using pages::Table;
using pages::Text;
// Without a main player this reads 0, so the features tested in FeatureLocked count as locked
// instead of dereferencing null.
int Var(const char* psz)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(psz) : 0;
}
// Gives 0 without a main player: an entry that asks for level 1 or more then shows as too high,
// while one with level 0 still passes.
int Level()
{
    CPlayer* p = Main();
    return p ? p->GetRoleLevel() : 0;
}
// Captions whose feature is still locked by its role variable.
bool FeatureLocked(const CSeekGoodsLockPage::GoodsInfoGuide& g)
{
    return (g.name == 20049 && Var("function_gemcom") < 1) || (g.name == 27104 && Var("function_pray") < 1);
}
// Shifts a control's rectangle vertically and keeps its height. Rows are laid out by repeating the
// first row's controls with a different dy.
RECTF Moved(RECTF rc, float dy)
{
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

}  // namespace

CSeekGoodsLockPage::~CSeekGoodsLockPage() = default;

// The look-up's RenderContent draws one frame for each of these ids that the layout has, so an id
// missing from the layout is passed over there.
const std::vector<unsigned int>& CSeekGoodsLockPage::FrameControls() const
{
    static const std::vector<unsigned int> kFrames = {1000, 1001, 5036};
    return kFrames;
}

// ---- Opening and closing ----

bool CSeekGoodsLockPage::Create(const char* pszFile)
{
    if (!CSeekGoodsLookup::Create(pszFile)) {
        return false;
    }
    // The image indexes are read once here and used by DrawGuideInfo as the background of each
    // row.
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    return true;
}

void CSeekGoodsLockPage::Open(vx::ui::Dialog* pParent)
{
    if (!GetWingUpdateGoodsFromTable() || GameManager::GetInstance()->NewGuide_GetGuideFlag()) {
        return;
    }
    // The entries belong to m_strGoodsName, which a successful look-up sets, so a LookUp has to
    // come before Open. They are read before the popup begins, so the first frame already has the
    // right rows.
    ReadGuideData();
    OpenOver(pParent);
}

void CSeekGoodsLockPage::ReadGuideData()
{
    // Cleared before the early return: without a table or a goods name the list ends up empty and
    // can't show the entries of an earlier goods.
    m_guides.clear();
    const zConfigTable* pTable = GetWingUpdateGoodsFromTable();
    if (!pTable || m_strGoodsName.empty()) {
        return;
    }
    const char* pszRow = m_strGoodsName.c_str();
    char sz[64];
    // Joins a column name and the entry number, so cell("name", 3) reads column "name3" of the
    // goods' row. It writes into the shared buffer sz, whose text lasts only until the next use.
    auto cell = [&](const char* pszColumn, int n) {
        std::snprintf(sz, sizeof(sz), "%s%d", pszColumn, n);
        return pTable->cellToInt32(pszRow, sz);
    };
    // A missing column reads 0, so the row's end stops the loop.
    for (int n = 1;; ++n) {
        GoodsInfoGuide g;
        // The caption decides whether an entry exists. If name1 and name2 are set and name3 is 0,
        // the list has two entries, even when name4 is filled.
        g.name = cell("name", n);
        if (g.name == 0) {
            break;
        }
        g.mapid = cell("mapid", n);
        g.sceneid = cell("sceneid", n);
        g.imagesetid = cell("imagesetid", n);
        g.iconid = cell("iconid", n);
        // This column holds text, so it can't go through the integer helper above; the numbered
        // column name is built the same way.
        std::snprintf(sz, sizeof(sz), "%s%d", "touchfunction", n);
        g.touchfunction = pTable->cell(pszRow, sz);
        g.touchbttext = cell("touchbttext", n);
        g.level = cell("level", n);
        m_guides.push_back(std::move(g));
    }
}

void CSeekGoodsLockPage::Close()
{
    // The list goes back to its first row, so the next opening doesn't start scrolled to where
    // this one was left. The base Close then hides the panel and gives the popup back to the
    // parent.
    m_fListOffset = 0.0f;
    m_bListDragArmed = false;
    CSeekGoodsLookup::Close();
}

void CSeekGoodsLockPage::HideVisiblePage()
{
    // The panel goes first because its Close begins the parent's popup again. If that parent is
    // one of the pages below, the checks that follow then close it too; in the reverse order it
    // would come back after them.
    Close();
    CInterface* t = Table();
    if (!t) {
        return;
    }
    // Skips pages that don't exist or aren't shown, so Close and its side effects run only for
    // pages that are up.
    auto shut = [](vx::ui::Dialog* p) {
        if (p && p->IsVisible()) {
            p->Close();
        }
    };
    shut(t->GetBasicExercisePage());
    shut(t->GetBountyMissionPage());
    shut(t->GetDailyActivityPointPage());
    shut(t->GetElfLineageMainPage());
    shut(t->GetElvesAnimationPage());
    shut(t->GetEndlessTrialPage());
    shut(t->GetEndlessTrialRewardPage());
    shut(t->GetGameActivityNoticePage());
    shut(t->GetGiftBagListPage());
    // This page's Close is called with an argument, so it can't go through the helper; the same
    // holds for the arena reward page further down.
    if (CHighLadderChallengePage* p = t->GetHighLadderChallengePage(); p && p->IsVisible()) {
        p->Close(-1);
    }
    shut(t->GetHuodongPage());
    shut(t->GetLimitKillPage());
    shut(t->GetLuckyDrawPage());
    shut(t->GetMailListPage());
    shut(t->GetMeridianSystemPage());
    shut(t->GetMilitaryOfficerAwakenPage());
    shut(t->GetSceneSweepPage());
    shut(t->GetSceneSweepRewardPage());
    shut(t->GetShoppingBlackPage());
    shut(t->GetShoppingLingPaiPage());
    shut(t->GetShoppingMallPage());
    shut(t->GetShoppingScorePage());
    shut(t->GetShoppingUnionPage());
    shut(t->GetFirstFlushPage());
    shut(t->GetSignInRewardPage());
    shut(t->GetSpiderCavesPage());
    shut(t->GetSummonBossPage());
    shut(t->GetSuppliesToEscortPage());
    shut(t->GetTestPlacePage());
    if (CTheArenaRewardPage* p = t->GetTheArenaRewardPage(); p && p->IsVisible()) {
        p->Close(0);
    }
    shut(t->GetWorldBossPage());
    shut(t->GetXunBaoMainPage());
    shut(t->GetHonourEnjoyPage());
    shut(t->GetYanWuChangPage());
    shut(t->GetEquipUpgradePage());
    shut(t->GetStrengthenEquipPage());
    shut(t->GetFreshRoleAttributePage());
    shut(t->GetInlayPage());
    if (CGoldSupplementaryMaterialshPage* p = t->GetGoldSupplementaryMaterialshPage(); p && p->IsVisible()) {
        // Closing must not bring its parent back.
        p->ForgetParent();
        p->Close();
    }
    shut(t->GetMilitaryOfficerEquipmentPage());
}

// ---- Frame ----

float CSeekGoodsLockPage::RowPitch() { return hud::Rect(this, 5010).top - hud::Rect(this, 5011).top; }

// Leaves out the scene on purpose of the flow: a row whose scene is closed is drawn as locked but
// can still be pressed, and TouchGuide then answers with a notice.
bool CSeekGoodsLockPage::RowPressable(const GoodsInfoGuide& g) const
{
    return Level() >= g.level && !FeatureLocked(g);
}

void CSeekGoodsLockPage::Render()
{
    // False means the panel is hidden or has no font, so the list must not be drawn either.
    if (!RenderContent()) {
        return;
    }
    const float p = RowPitch();
    const int nCount = static_cast<int>(m_guides.size());
    // With four rows or fewer nothing scrolls: the offset is left alone here and TouchMoved
    // doesn't change it.
    if (nCount > kRowsShown) {
        m_fListOffset += InertiaStep();
        // TouchMoved adds to the offset without a limit, and this brings it back into range before
        // drawing. Seven rows with a pitch of 80 allow at most (7 - 4) * 80 = 240.
        m_fListOffset = std::clamp(m_fListOffset, 0.0f, p * static_cast<float>(nCount - kRowsShown));
    }
    // Whole rows scrolled past give the first row in view: an offset of 170 with a pitch of 80
    // gives row 2. The test on p avoids a division by zero when the layout gives no pitch.
    DrawGuideInfo(p > 0.0f ? static_cast<int>(m_fListOffset / p) : 0);
}

void CSeekGoodsLockPage::DrawGuideInfo(int nFirst)
{
    const float p = RowPitch();
    if (!m_pFont || m_guides.empty() || p <= 0.0f) {
        return;
    }
    const RECTF list = hud::Rect(this, 5013);
    CInterface* t = Table();
    CCustomsSelectPage* pMap = t ? t->GetCustomsSelectPage() : nullptr;
    const int nLevel = Level();
    // One row more than fits is drawn, since a partly scrolled list shows parts of five rows: from
    // row 1 it runs to row 5, or to the last entry if that comes sooner.
    const int nEnd = std::min(static_cast<int>(m_guides.size()) - 1, nFirst + kRowsShown);
    // Everything up to EndClipRectRender is cut to the list area. The loop may skip rows with
    // continue, but a return inside it would leave the clipping open.
    vx::graphics::BeginClipRectRender(&list, 170003);
    for (int i = std::max(0, nFirst); i <= nEnd; ++i) {
        const GoodsInfoGuide& g = m_guides[static_cast<size_t>(i)];
        if (g.name == 0) {
            continue;
        }
        // Distance of row i from the place of the first row. With an offset of 170 and a pitch of
        // 80, row 2 gets 170 - 160 = 10 and row 3 gets 170 - 240 = -70.
        const float dy = m_fListOffset - static_cast<float>(i) * p;
        // Inside the clip rectangle, positions are relative to its corner.
        auto at = [&](unsigned int id) {
            RECTF rc = Moved(hud::Rect(this, id), dy - list.top);
            rc.left -= list.left;
            rc.right -= list.left;
            return rc;
        };
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(at(5010), m_wGroupBox, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
        // Only negative ids suppress the picture; 0 is a usable id, and is also what a missing
        // column reads as.
        if (g.imagesetid >= 0 && g.iconid >= 0) {
            hud::Icon(static_cast<unsigned int>(g.imagesetid), static_cast<unsigned int>(g.iconid), at(5016));
        }
        char sz[256];
        // The level is tested before the feature lock, so an entry that fails both shows its own
        // caption with the needed level added, not the general text 40650.
        const bool bLowLevel = nLevel < g.level;
        if (bLowLevel) {
            char szLevel[64];
            FormatCut(szLevel, sizeof(szLevel), Text(40530), g.level);
            std::snprintf(sz, sizeof(sz), "%s%s", Text(g.name), szLevel);
        } else if (FeatureLocked(g)) {
            std::snprintf(sz, sizeof(sz), "%s", Text(40650));
        } else {
            std::snprintf(sz, sizeof(sz), "%s", Text(g.name));
        }
        m_pFont->BeginRenderText();
        m_pFont->RenderText(at(5022), sz, 0xff000000u, 1.0f);
        m_pFont->EndRenderText();
        bool bLocked = bLowLevel || FeatureLocked(g);
        // A third reason to draw the button as locked is a scene that isn't open, and a missing
        // map page counts as not open. Entries without a scene skip the test, as do the two
        // captions that are governed by a role variable.
        if (!bLocked && g.name != 20049 && g.name != 27104 && g.sceneid >= 1) {
            bLocked = !(pMap && pMap->IsSceneOpen(g.sceneid));
        }
        const RECTF bt = at(5028);
        // The button under the finger is drawn 5 units larger on each side; icon 85 marks a locked
        // one and 108 a usable one.
        hud::Icon(0, bLocked ? 85u : 108u, i == m_nPressedRow ? hud::Grow(bt, 5.0f) : bt);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(bt, Text(g.touchbttext), 0xff000000u, 1.0f);
        m_pFont->EndRenderText();
    }
    vx::graphics::EndClipRectRender();
}

// ---- Touches ----

bool CSeekGoodsLockPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base dialog sees the touch first and its result is what gets returned; the handling
    // below doesn't alter it.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const int nId = pTouch->getID();
    // False from TouchTextBegan means another finger already holds the panel, so this touch may
    // neither start a drag nor press a row.
    if (hud::Inside(hud::Rect(this, 2002), pt.x, pt.y) && !TouchTextBegan(nId, pt.x, pt.y)) {
        return bResult;
    }
    if (hud::Inside(hud::Rect(this, 5013), pt.x, pt.y)) {
        // The id is shared with the description text: the first finger owns it until TouchEnded
        // sets it back to -1, and a second finger on the list is turned away.
        if (m_nTouchId == -1) {
            m_nTouchId = nId;
        } else if (m_nTouchId != nId) {
            return bResult;
        }
        // Stored for short lists too, because TouchEnded measures from here whether the finger
        // stayed close enough for a tap.
        m_fStartX = pt.x;
        m_fStartY = pt.y;
        if (static_cast<int>(m_guides.size()) > kRowsShown) {
            m_bListDragArmed = true;
            // Putting a finger down stops a list that is still gliding, and the last position
            // restarts here so the first move doesn't jump.
            m_nInertiaSteps = 0;
            m_fVelocity = 0.0f;
            m_fLastX = pt.x;
            m_fLastY = pt.y;
        }
    }
    const float p = RowPitch();
    if (!m_guides.empty() && p > 0.0f) {
        // Uses the same first and last row as the drawing, so only rows that can be in view are
        // tested.
        const int nFirst = static_cast<int>(m_fListOffset / p);
        const int nEnd = std::min(static_cast<int>(m_guides.size()) - 1, nFirst + kRowsShown);
        for (int i = std::max(0, nFirst); i <= nEnd; ++i) {
            const GoodsInfoGuide& g = m_guides[static_cast<size_t>(i)];
            // The same shift as in DrawGuideInfo, but in screen coordinates, since the touch point
            // isn't relative to the clip corner. Changing the row layout means changing both
            // places.
            const RECTF bt = Moved(hud::Rect(this, 5028), m_fListOffset - static_cast<float>(i) * p);
            // A button below the needed level doesn't take the press. One with a locked feature
            // ends the search without setting a pressed row.
            if (hud::Inside(bt, pt.x, pt.y) && Level() >= g.level) {
                if (!FeatureLocked(g)) {
                    m_nPressedRow = i;
                }
                break;
            }
        }
    }
    return bResult;
}

bool CSeekGoodsLockPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    TouchTextMoved(pt.x, pt.y);
    if (static_cast<int>(m_guides.size()) > kRowsShown && m_bListDragArmed) {
        // The last step is kept because TouchEndClosed turns it into the speed of the glide after
        // release. The offset may leave its range here; Render clamps it on the next frame.
        m_fLastDelta = pt.y - m_fLastY;
        m_fListOffset += m_fLastDelta;
        m_fLastX = pt.x;
        m_fLastY = pt.y;
    }
    return bResult;
}

bool CSeekGoodsLockPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Has to run before the flags below are reset: it reads the armed states to decide whether the
    // release starts a glide. It also closes the panel when the finger lifts outside it.
    const bool bClosed = TouchEndClosed(pt.x, pt.y, m_bListDragArmed);
    // Counts as a tap only if the finger lifts within 30 units of its start on both axes, so a
    // drag of 40 that began on a button scrolls without following the entry. The conditions are
    // tested again at release.
    if (!bClosed && m_nPressedRow >= 0 && m_nPressedRow < static_cast<int>(m_guides.size()) &&
        std::fabs(pt.x - m_fStartX) <= 30.0f && std::fabs(pt.y - m_fStartY) <= 30.0f &&
        RowPressable(m_guides[static_cast<size_t>(m_nPressedRow)])) {
        TouchGuide(m_nPressedRow);
    }
    // Each touch ends its drag: the next one starts unarmed and is followed whatever its id.
    m_nPressedRow = -1;
    m_nTouchId = -1;
    m_bTextDragArmed = false;
    m_bListDragArmed = false;
    // Once the panel has closed itself, the result is false whatever the base dialog returned.
    return bClosed ? false : bResult;
}

void CSeekGoodsLockPage::TouchGuide(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_guides.size())) {
        return;
    }
    // Both are copies, because closing pages and running the guide function come before the last
    // use, and a new ReadGuideData in between would clear the vector a reference points into.
    const GoodsInfoGuide g = m_guides[static_cast<size_t>(nIndex)];
    const std::string strGoods = m_strGoodsName;
    CInterface* t = Table();
    // The scene is tested before anything closes, so that a refusal leaves every page as it was. A
    // missing map page is treated like a closed scene.
    if (g.sceneid > 0) {
        CCustomsSelectPage* pMap = t ? t->GetCustomsSelectPage() : nullptr;
        if (!pMap || !pMap->IsSceneOpen(g.sceneid)) {
            gm::TNotify(40669, "#00ccff", "", "");
            return;
        }
    }
    // From here on the pages are gone, even if the script check below then finds no function to
    // run.
    HideVisiblePage();
    if (g.sceneid > 0) {
        if (CMiniMapPage* pMini = t ? t->GetMiniMapPage() : nullptr) {
            // The target scene is stored on the mini map page before the guide function is called,
            // so it's in place when the script runs.
            pMini->m_nPendingTarget = g.sceneid;
        }
    }
    // Only shop entries without a scene pass a key on: when the goods' row has a "guidename", the
    // mall page gets the goods' table name, not the text of that cell.
    if (g.sceneid == 0 && g.touchfunction == "goods_touch_shop") {
        const zConfigTable* pFrom = GetWingUpdateGoodsFromTable();
        if (pFrom && *pFrom->cell(strGoods.c_str(), "guidename") != '\0') {
            if (CShoppingMallPage* pMall = t ? t->GetShoppingMallPage() : nullptr) {
                pMall->m_strGuideKey = strGoods;
            }
        }
    }
    // The table names the function: only one the page script defines runs.
    CToLuaScript* pHost = gm::GetGlobalScript(gm::GLOBAL_SCRIPT_PAGE);
    if (!pHost || !pHost->IsLuaFunction(g.touchfunction.c_str())) {
        return;
    }
    char szArg[256] = "";
    // The script receives the scene as decimal text, such as "12" for scene 12, and an empty
    // string when the entry has no scene.
    if (g.sceneid != 0) {
        std::snprintf(szArg, sizeof(szArg), "%d", g.sceneid);
    }
    DoGamePromptGuide(g.touchfunction.c_str(), szArg);
}
