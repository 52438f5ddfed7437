#include "PageWalk.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <sstream>

#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/activities/XunBaoMainPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/dungeons/WujinshilianwaitingPage.h"
#include "interface/generals/PartnerSystemPage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "interface/hud/WaitingEnterScenePage.h"
#include "net/ClientConnect.h"
#include "net/Command.h"
#include "net/MsgReader.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxListBox.h"
#include "vxUI/vxUIManager.h"

namespace {

// A tap has settled when what is shown has not changed for kSettleStable
// frames and, when it sent the server a request, the echo of a ping sent
// behind it has come back: at most kEchoWait is waited for one (the
// connection may be gone), and an answer that asks again is followed by
// another ping, kMaxEchoes in all. A scene load may take kLoadMax frames.
constexpr long kSettleMin = 2;
constexpr long kSettleStable = 4;
constexpr auto kEchoWait = std::chrono::seconds(10);
constexpr int kMaxEchoes = 4;
constexpr long kSettleMax = 240;
constexpr long kLoadMax = 1800;
constexpr long kArrivalFrames = 300;
constexpr size_t kMaxDepth = 6;
constexpr int kResetTries = 6;
// The town's objects that may answer a touch.
constexpr unsigned int kFirstObject = 1001;
constexpr unsigned int kLastObject = 1010;
// The grid over a large area: its pitch, the least side of such an area, the
// most points an area gets and the most controls a page may have for it (a
// page of many controls has its entries as controls).
constexpr float kGrid = 48.0f;
constexpr float kAreaMin = 150.0f;
constexpr int kGridMax = 80;
constexpr size_t kAreaMaxControls = 40;
// Frames a replay waits for a control of its path to show.
constexpr long kReplayWait = 150;
// Taps that changed nothing replayed before the one that showed a page.
constexpr size_t kKeptSilent = 4;

// The announcement marquee's page (below).
CPublicNotifyPage* Marquee();

std::string LayoutName(const vx::ui::Dialog* pDialog)
{
    const std::string& s = pDialog->m_strTemplate;
    const size_t n = s.find_last_of('/');
    return n == std::string::npos ? s : s.substr(n + 1);
}

// A loading page: it goes by itself once what it waits for is loaded.
bool IsLoading(const vx::ui::Dialog* pDialog)
{
    return dynamic_cast<const CWaitingEnterScenePage*>(pDialog) ||
           dynamic_cast<const CWujinshilianwaitingPage*>(pDialog);
}

// Whether another shown page (the marquee aside) is drawn over the page: the
// list runs from the front page to the back, the popup drawn last.
bool PageInFront(const vx::ui::Dialog* pPage)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const vx::ui::Dialog* pMarquee = Marquee();
    for (vx::ui::Dialog* p : pUI->GetDialogList()) {
        if (p == pPage) {
            break;
        }
        if (p && p->IsVisible() && p != pMarquee) {
            return true;
        }
    }
    const vx::ui::Dialog* pPopup = pUI->GetPopUpDialog();
    return pPopup && pPopup != pPage && pPopup->IsVisible() && pPopup != pMarquee;
}

// The picture of a check: reach<page>, a tab's view ("SLOT:ID") reach<page>-<control>.
std::string CheckName(const std::string& strCheck)
{
    const size_t nColon = strCheck.find(':');
    const std::string strPage = strCheck.substr(0, nColon);
    std::string strName = "reach" + (std::atoi(strPage.c_str()) ? strPage : strPage.substr(0, strPage.rfind('.')));
    if (nColon != std::string::npos) {
        strName += "-" + strCheck.substr(nColon + 1);
    }
    for (char& c : strName) {
        c = std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    }
    return strName;
}

// The slot of a page-table page, 0 for another dialog.
int SlotOf(const vx::ui::Dialog* pDialog)
{
    CInterface* pTable = GameManager::GetInstance()->GetInterface();
    for (int i = 1; pTable && i < CInterface::kSlotCount; ++i) {
        if (pTable->GetPage(i) == pDialog) {
            return i;
        }
    }
    return 0;
}

std::string KeyOf(const vx::ui::Dialog* pDialog)
{
    const int nSlot = SlotOf(pDialog);
    return nSlot ? std::to_string(nSlot) : LayoutName(pDialog);
}

vx::ui::Dialog* FindDialog(int nSlot, const std::string& strLayout)
{
    if (nSlot) {
        CInterface* pTable = GameManager::GetInstance()->GetInterface();
        return pTable ? pTable->GetPage(nSlot) : nullptr;
    }
    for (vx::ui::Dialog* p : vx::ui::Manager::GetInstance()->GetDialogList()) {
        if (p && LayoutName(p) == strLayout) {
            return p;
        }
    }
    return nullptr;
}

// Whether page a is drawn over page b: the popup over every other page, else
// the one nearer the front of the list.
bool DrawnOver(const vx::ui::Dialog* a, const vx::ui::Dialog* b)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const vx::ui::Dialog* pPopup = pUI->GetPopUpDialog();
    if (a == pPopup || b == pPopup) {
        return a == pPopup;
    }
    for (const vx::ui::Dialog* p : pUI->GetDialogList()) {
        if (p == a || p == b) {
            return p == a;
        }
    }
    return false;
}

bool Overlap(const RECTF& a, const RECTF& b)
{
    return std::max(std::min(a.left, a.right), std::min(b.left, b.right)) <
               std::min(std::max(a.left, a.right), std::max(b.left, b.right)) &&
           std::max(std::min(a.top, a.bottom), std::min(b.top, b.bottom)) <
               std::min(std::max(a.top, a.bottom), std::max(b.top, b.bottom));
}

bool OnScreen(float x, float y)
{
    return x >= 0.0f && y >= 0.0f && x <= static_cast<float>(vx::graphics::GetDesignWidth()) &&
           y <= static_cast<float>(vx::graphics::GetDesignHeight());
}

// The screen centre of a figure's box in the scene; false off the screen
// unless bAnywhere.
bool BoxCentre(const RECTF& rc, float* pX, float* pY, bool bAnywhere)
{
    GameManager* pManager = GameManager::GetInstance();
    kmVec2 lt{0.0f, 0.0f}, lb{0.0f, 0.0f}, rb{0.0f, 0.0f};
    pManager->Coordinate3DTo2D(kmVec3{rc.left, rc.top, 0.0f}, lt);
    pManager->Coordinate3DTo2D(kmVec3{rc.left, rc.bottom, 0.0f}, lb);
    pManager->Coordinate3DTo2D(kmVec3{rc.right, rc.bottom, 0.0f}, rb);
    *pX = (lt.x + rb.x) / 2.0f;
    *pY = (lt.y + lb.y) / 2.0f;
    return bAnywhere || OnScreen(*pX, *pY);
}

// The screen box centre of a scene object, as the input script's tap-object;
// false off the screen unless bAnywhere (a replay: the way back to the town may
// leave the player elsewhere than where the object was first tapped).
bool ObjectCentre(unsigned int nID, float* pX, float* pY, bool bAnywhere = false)
{
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    CMonster* pObject = pScene ? pScene->GetMonsterByID(nID) : nullptr;
    if (!pObject || pObject->GetTouchFunction().empty()) {
        return false;
    }
    return BoxCentre(pObject->GetShapeBigRect(), pX, pY, bAnywhere);
}

// The screen centre of another player standing in the scene (tapped, he
// opens the player pop-up); false when he is not there or not on the screen.
bool PlayerCentre(unsigned int nID, float* pX, float* pY, bool bAnywhere = false)
{
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    CPlayer* pPlayer = pScene ? pScene->GetPlayerByID(nID) : nullptr;
    if (!pPlayer || pPlayer == pManager->GetMainPlayer()) {
        return false;
    }
    return BoxCentre(pPlayer->GetShapeBigRect(), pX, pY, bAnywhere);
}

}  // namespace

std::string PageWalk::Target::Label() const
{
    const std::string strPage = nSlot ? std::to_string(nSlot) : strLayout;
    switch (eKind) {
    case kControl:
        return strPage + ":" + std::to_string(nID);
    case kRow:
        return strPage + ":" + std::to_string(nID) + "#" + std::to_string(nRow);
    case kObject:
        return "object:" + std::to_string(nID);
    case kPlayer:
        return "player:" + std::to_string(nID);
    case kPoint:
        return strPage + "@" + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
    case kBack:
        return "back";
    case kDrag:
        return "drag@" + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + "^" +
               std::to_string(static_cast<int>(dx)) + "," + std::to_string(static_cast<int>(dy));
    }
    return strPage;
}

bool PageWalk::AddSkip(const std::string& strLine)
{
    const std::string strText = strLine.substr(0, strLine.find('#'));
    if (strText.find_first_not_of(" \t\r") == std::string::npos) {
        return true;  // blank or a comment
    }
    std::istringstream words(strText);
    long nSlot = 0, nID = 0;
    std::string strRest;
    if (!(words >> nSlot >> nID) || (words >> strRest) || nSlot < 1 || nSlot >= CInterface::kSlotCount ||
        nID < 0) {
        return false;
    }
    m_skip.emplace(static_cast<int>(nSlot), static_cast<unsigned int>(nID));
    return true;
}

PageWalk::State PageWalk::Current()
{
    State s;
    for (vx::ui::Dialog* p : vx::ui::Manager::GetInstance()->GetDialogList()) {
        if (p && p->IsVisible()) {
            s.pages.insert(KeyOf(p));
        }
    }
    GameManager* pManager = GameManager::GetInstance();
    s.nGameState = static_cast<int>(pManager->GetGameState());
    CScene* pScene = pManager->GetCurrentScene();
    s.nScene = pScene ? static_cast<int>(pScene->GetSceneID()) : 0;
    return s;
}

bool PageWalk::Locate(const Target& t, float* pX, float* pY)
{
    if (t.eKind == Target::kObject) {
        return ObjectCentre(t.nID, pX, pY);
    }
    if (t.eKind == Target::kPlayer) {
        return PlayerCentre(t.nID, pX, pY);
    }
    if (t.eKind == Target::kBack) {
        *pX = *pY = 0.0f;
        return true;
    }
    if (t.eKind == Target::kDrag) {
        *pX = t.x;
        *pY = t.y;
        return OnScreen(t.x, t.y);
    }
    vx::ui::Dialog* pPage = FindDialog(t.nSlot, t.strLayout);
    if (!pPage || !pPage->IsVisible()) {
        return false;
    }
    if (t.eKind == Target::kPoint) {
        *pX = t.x;
        *pY = t.y;
        return true;
    }
    vx::ui::Window* pControl = pPage->GetControl(t.nID);
    if (!pControl || !pControl->IsVisible()) {
        return false;
    }
    if (t.eKind == Target::kControl) {
        *pX = (pControl->m_rect.left + pControl->m_rect.right) / 2.0f;
        *pY = (pControl->m_rect.top + pControl->m_rect.bottom) / 2.0f;
        return OnScreen(*pX, *pY);
    }
    auto* pList = dynamic_cast<vx::ui::ListBox*>(pControl);
    if (!pList) {
        return false;
    }
    const long nShown = t.nRow - pList->GetScrollBarPos();
    if (t.nRow >= pList->GetItemCount() || nShown < 0 || nShown >= pList->GetDisplayMax()) {
        return false;
    }
    const RECTF& rc = pList->m_rcItemArea;
    *pX = (rc.left + rc.right) / 2.0f;
    *pY = static_cast<float>(static_cast<long>(rc.bottom)) -
          (static_cast<float>(nShown) + 0.5f) * static_cast<float>(pList->m_nLineHeight);
    return OnScreen(*pX, *pY);
}

std::vector<PageWalk::Target> PageWalk::Targets(const State& base) const
{
    std::vector<Target> out;
    // What other pages show where an anchor of a page lies (a static that
    // draws nothing of its own, whose point a page draws at): a tap there
    // lands on them, not on the anchor.
    std::vector<std::pair<const vx::ui::Dialog*, RECTF>> taken;
    std::vector<std::pair<size_t, const vx::ui::Dialog*>> anchors;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // A modal page takes every tap: only its controls.
    vx::ui::Dialog* pPopup = pUI->GetPopUpDialog();
    const bool bInTown = Current().pages == base.pages;
    for (vx::ui::Dialog* pPage : pUI->GetDialogList()) {
        if (!pPage || !pPage->IsVisible() || (pPopup && pPopup->IsVisible() && pPage != pPopup)) {
            continue;
        }
        const std::string strKey = KeyOf(pPage);
        if (!bInTown && base.pages.count(strKey) && !(pPopup && pPopup == pPage)) {
            continue;  // the town's own pages under what was opened
        }
        Target t;
        t.nSlot = SlotOf(pPage);
        t.strLayout = t.nSlot ? std::string() : LayoutName(pPage);
        for (vx::ui::Control* pControl : pPage->m_listControl) {
            if (!pControl || !pControl->IsVisible() || !pControl->IsEnable()) {
                continue;
            }
            if (t.nSlot && m_skip.count({t.nSlot, pControl->GetID()})) {
                continue;
            }
            if (auto* pList = dynamic_cast<vx::ui::ListBox*>(pControl)) {
                const long nFirst = pList->GetScrollBarPos();
                const long nLast = std::min<long>(pList->GetItemCount(), nFirst + pList->GetDisplayMax());
                for (long r = nFirst; r < nLast; ++r) {
                    Target row = t;
                    row.eKind = Target::kRow;
                    row.nID = pControl->GetID();
                    row.nRow = r;
                    out.push_back(row);
                }
                continue;
            }
            Target c = t;
            c.eKind = Target::kControl;
            c.nID = pControl->GetID();
            float x = 0.0f, y = 0.0f;
            if (Locate(c, &x, &y)) {
                if (pControl->GetType() == vx::ui::CONTROL_STATIC && pControl->m_strText.empty() &&
                    pControl->m_strImageRect.empty()) {
                    anchors.emplace_back(out.size(), pPage);
                } else {
                    taken.emplace_back(pPage, pControl->m_rect);
                }
                out.push_back(c);
                AddDrawnPoints(pPage, pControl, t, out);
            }
        }
        // The activity bar draws its icons itself.
        if (auto* pBar = dynamic_cast<CLuaActivityPage*>(pPage)) {
            long nIndex = 0;
            auto add = [&](uint32_t id, const tagactivityinfo& icon) {
                RECTF rc;
                if (!icon.showOut || !pBar->GetActivityControlRectf(id, rc)) {
                    return;
                }
                taken.emplace_back(pPage, rc);
                Target p = t;
                p.eKind = Target::kPoint;
                p.nRow = nIndex++;
                p.x = (rc.left + rc.right) / 2.0f;
                p.y = (rc.top + rc.bottom) / 2.0f;
                if (OnScreen(p.x, p.y)) {
                    out.push_back(p);
                }
            };
            for (const auto& icon : pBar->bar) {
                add(icon.first, icon.second);
            }
            for (const auto& group : pBar->groups) {
                for (const auto& icon : group.second.icons) {
                    add(icon.first, icon.second);
                }
            }
        }
    }
    for (auto it = anchors.rbegin(); it != anchors.rend(); ++it) {
        const Target& a = out[it->first];
        float x = 0.0f, y = 0.0f;
        Locate(a, &x, &y);
        const bool bUnder = std::any_of(taken.begin(), taken.end(), [&](const std::pair<const vx::ui::Dialog*, RECTF>& o) {
            const RECTF& r = o.second;
            return o.first != it->second && x >= std::min(r.left, r.right) && x <= std::max(r.left, r.right) &&
                   y >= std::min(r.top, r.bottom) && y <= std::max(r.top, r.bottom);
        });
        if (bUnder) {
            out.erase(out.begin() + static_cast<long>(it->first));
        }
    }
    // The scene's objects first: later taps may walk the player away from them.
    if (bInTown && !(pPopup && pPopup->IsVisible())) {
        std::vector<Target> objects;
        for (unsigned int id = kFirstObject; id <= kLastObject; ++id) {
            Target o;
            o.eKind = Target::kObject;
            o.nID = id;
            float x = 0.0f, y = 0.0f;
            if (Locate(o, &x, &y)) {
                objects.push_back(o);
            }
        }
        // Other players standing in the town.
        CScene* pScene = GameManager::GetInstance()->GetCurrentScene();
        if (pScene) {
            for (const auto& child : pScene->GetChildMap()) {
                if (!child.second || child.second->GetType() != TYPE_PLAYER) {
                    continue;
                }
                Target o;
                o.eKind = Target::kPlayer;
                o.nID = static_cast<unsigned int>(static_cast<CPlayer*>(child.second)->GetID());
                float x = 0.0f, y = 0.0f;
                if (Locate(o, &x, &y)) {
                    objects.push_back(o);
                }
            }
        }
        Target back;
        back.eKind = Target::kBack;
        out.push_back(back);
        out.insert(out.begin(), objects.begin(), objects.end());
    }
    return out;
}

void PageWalk::AddDrawnPoints(vx::ui::Dialog* pPage, vx::ui::Control* pArea, const Target& page,
                              std::vector<Target>& out)
{
    // A large area (a list, a row of cards) holds what the page draws itself:
    // its rows, the buttons of cards other than the layout's first. Points on a
    // grid over it that no smaller control covers.
    const RECTF& rc = pArea->m_rect;
    const float w = std::abs(rc.right - rc.left), h = std::abs(rc.top - rc.bottom);
    if (w < kAreaMin || h < kAreaMin || pPage->m_listControl.size() > kAreaMaxControls) {
        return;
    }
    const float x0 = std::min(rc.left, rc.right), y0 = std::min(rc.top, rc.bottom);
    int nAdded = 0;
    for (float y = y0 + kGrid / 2.0f; y < y0 + h && nAdded < kGridMax; y += kGrid) {
        for (float x = x0 + kGrid / 2.0f; x < x0 + w && nAdded < kGridMax; x += kGrid) {
            bool bCovered = false;
            for (vx::ui::Control* pOther : pPage->m_listControl) {
                if (!pOther || pOther == pArea || !pOther->IsVisible()) {
                    continue;
                }
                const RECTF& o = pOther->m_rect;
                const float ow = std::abs(o.right - o.left), oh = std::abs(o.top - o.bottom);
                if (ow * oh < w * h && x >= std::min(o.left, o.right) && x <= std::max(o.left, o.right) &&
                    y >= std::min(o.top, o.bottom) && y <= std::max(o.top, o.bottom)) {
                    bCovered = true;
                    break;
                }
            }
            if (bCovered || !OnScreen(x, y)) {
                continue;
            }
            Target p = page;
            p.eKind = Target::kPoint;
            p.x = x;
            p.y = y;
            out.push_back(p);
            ++nAdded;
        }
    }
}

bool PageWalk::Arrived(const State& before, const State& now) const
{
    size_t nArrival = 0;
    for (const std::string& strPage : now.pages) {
        nArrival += !before.pages.count(strPage) && m_arrival.count(strPage) ? 1 : 0;
    }
    // The town's pushes on arrival may come after the settle of the tap that
    // entered it: a load within the last kArrivalFrames counts.
    return m_bLoaded || nArrival >= 2 || (m_nLoadedAt >= 0 && m_nFrameTotal - m_nLoadedAt < kArrivalFrames);
}

std::set<std::string> PageWalk::Pushed(const State& now, const State& expected) const
{
    std::set<std::string> pushed;
    for (const std::string& strPage : now.pages) {
        if (m_arrival.count(strPage) && !expected.pages.count(strPage)) {
            pushed.insert(strPage);
        }
    }
    return pushed;
}

PageWalk::State PageWalk::WithoutPushed(const State& now, const State& expected) const
{
    State s = now;
    for (const std::string& strPage : Pushed(now, expected)) {
        s.pages.erase(strPage);
    }
    return s;
}

void PageWalk::Note(const State& before, const std::vector<Target>& path, const std::vector<bool>& shown)
{
    const State now = Current();
    // A tap that entered the town again did not show the pages pushed on arrival itself.
    const bool bArrived = Arrived(before, now);
    for (const std::string& strPage : now.pages) {
        if (before.pages.count(strPage) || m_noted.count(strPage)) {
            continue;
        }
        if (bArrived && m_arrival.count(strPage)) {
            continue;
        }
        m_noted.insert(strPage);
        std::string strPath;
        for (size_t i = 0; i < path.size(); ++i) {
            if (i < shown.size() && shown[i]) {
                strPath += (strPath.empty() ? "" : " > ") + path[i].Label();
            }
        }
        std::printf("reach %s %s\n", strPage.c_str(), strPath.empty() ? "-" : strPath.c_str());
    }
}

void PageWalk::NoteSilent(const Target& t, const std::vector<Target>& path, const std::vector<bool>& shown)
{
    const std::string strSent = m_watch.Requests();
    if (strSent.empty() || m_watch.Changed() || !m_silentTold.insert(t.Label()).second) {
        return;
    }
    std::string strPath;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i < shown.size() && shown[i]) {
            strPath += (strPath.empty() ? "" : " > ") + path[i].Label();
        }
    }
    std::string strRequests = strSent;
    std::replace(strRequests.begin(), strRequests.end(), ' ', ',');
    std::printf("reach-silent %s %s %s\n", t.Label().c_str(), strRequests.c_str(), strPath.c_str());
}

void PageWalk::Observe(const std::string& strPath)
{
    if (m_ePhase != kStart && !PreludeChecking()) {
        return;
    }
    const State now = Current();
    const bool bInTown = now.nGameState == E_MAINLOOP;
    if (bInTown && !m_bTownSeen) {
        m_bTownSeen = true;
        m_strTownPath = strPath;
        m_nTownTaps = m_scriptTaps.size();
    }
    const bool bTapped = m_bTownSeen && strPath != m_strTownPath;
    if (bInTown) {
        // A tap made while the town stood as it was starts a new way; the page
        // it closed may go before the one it opens comes.
        if (strPath != m_strLastPath && m_bLastRest) {
            m_strRest = m_strLastPath;
            m_nRestTaps = m_nLastTaps;
        }
        bool bRest = true;
        for (const std::string& strPage : now.pages) {
            if (!bTapped) {
                m_townOwn.insert(strPage);
            }
            bRest = bRest && m_townOwn.count(strPage);
        }
        m_bLastRest = bRest;
        m_strLastPath = strPath;
        m_nLastTaps = m_scriptTaps.size();
    }
    for (const std::string& strPage : now.pages) {
        if (!m_noted.count(strPage)) {
            m_noted.insert(strPage);
            StartUpPage page{strPage, strPath, m_strRest, m_nRestTaps, m_scriptTaps.size(), bInTown, bTapped};
            m_startUp.push_back(page);
            // A page the script's taps open once in the town (or in a fight
            // they lead to; not the town's pushes on arrival) is checked as
            // it stands, over the page of the last tap when that still shows.
            // The login's pages and the loading pages are checked in passing:
            // the script waits for states that pass (the loading).
            vx::ui::Dialog* pNew = FindDialog(std::atoi(strPage.c_str()), strPage);
            const bool bEmptyMarquee = Marquee() && pNew == Marquee() && Marquee()->m_listNotify.empty();
            const bool bPassing =
                (!m_bTownSeen && now.nGameState != E_WAITINGENTERSCENE) || (pNew && IsLoading(pNew));
            if ((bTapped || bPassing) && !m_checked.count(strPage) && !bEmptyMarquee) {
                std::string strUnder;
                if (!m_scriptTaps.empty()) {
                    const Target& t = m_scriptTaps.back();
                    const std::string strTapped = t.nSlot ? std::to_string(t.nSlot) : t.strLayout;
                    if ((t.eKind == Target::kControl || t.eKind == Target::kRow || t.eKind == Target::kPoint) &&
                        strTapped != strPage && !m_townOwn.count(strTapped) && now.pages.count(strTapped)) {
                        strUnder = strTapped;
                    }
                }
                if (bPassing) {
                    QueuePassing(strPage, strUnder);
                    continue;
                }
                m_checked.insert(strPage);
                m_checkUnder[strPage] = strUnder;
                m_checks.emplace_back(strPage, strUnder);
                Unpass(strPage);
            }
        }
    }
    if (!m_checks.empty() && m_ePhase == kStart) {
        m_before = now;
        m_eAfterCheck = kStart;
        NextCheck();
    }
}

void PageWalk::NoteStartUp()
{
    // The login's pages and the town it ends in are the start-up taps' own; a
    // page that showed by itself in the town (a push on arrival) is left for
    // the walk to find.
    for (const StartUpPage& page : m_startUp) {
        if (page.bInTown && !page.bTapped && !m_base.pages.count(page.strPage)) {
            m_noted.erase(page.strPage);
            m_arrival.insert(page.strPage);
            std::printf("reach-push %s\n", page.strPage.c_str());
            continue;
        }
        if (page.bTapped) {
            // Opened by the script's taps in the town: those taps, from the town as it was.
            const std::string& strFrom = page.strRest.size() > m_strTownPath.size() ? page.strRest : m_strTownPath;
            const size_t nFrom = strFrom.empty() ? 0 : std::min(strFrom.size() + 3, page.strPath.size());
            std::printf("reach %s town: %s\n", page.strPage.c_str(), page.strPath.substr(nFrom).c_str());
            QueueScriptPage(page);
            continue;
        }
        std::printf("reach %s start-up%s%s\n", page.strPage.c_str(), page.strPath.empty() ? "" : ": ",
                    page.strPath.c_str());
    }
    m_startUp.clear();
}

void PageWalk::NoteScriptTap(const Target& t)
{
    if (!Started()) {
        m_scriptTaps.push_back(t);
    }
}

void PageWalk::QueueScriptPage(const StartUpPage& page)
{
    // Walked on from as a state of its own, reached by the script's taps from
    // the town as it stood: those that start on the town's own pages (or its
    // scene) and leave nothing the skip list keeps out.
    const size_t nFrom = std::max(page.nRest, m_nTownTaps);
    if (nFrom >= page.nTaps || page.nTaps > m_scriptTaps.size() || m_expanded.count(page.strPage)) {
        return;
    }
    Node node;
    node.path.assign(m_scriptTaps.begin() + static_cast<long>(nFrom), m_scriptTaps.begin() + static_cast<long>(page.nTaps));
    const Target& first = node.path.front();
    const std::string strFirst = first.nSlot ? std::to_string(first.nSlot) : first.strLayout;
    const bool bFromTown = first.eKind == Target::kObject || first.eKind == Target::kPlayer ||
                           first.eKind == Target::kBack || m_base.pages.count(strFirst);
    for (const Target& t : node.path) {
        if (t.nSlot && m_skip.count({t.nSlot, t.nID}) && (t.eKind == Target::kControl || t.eKind == Target::kRow)) {
            return;
        }
    }
    if (!bFromTown) {
        return;
    }
    node.states.resize(node.path.size());
    node.shown.assign(node.path.size(), true);
    node.nScript = node.path.size();
    node.strPage = page.strPage;
    m_queue.push_back(node);
}

size_t PageWalk::Depth(const Node& node)
{
    const size_t nScript = std::min(node.nScript, node.shown.size());
    return static_cast<size_t>(std::count(node.shown.begin() + static_cast<long>(nScript), node.shown.end(), true)) +
           (nScript > 0 ? 1 : 0);
}

size_t PageWalk::ShownAhead(const Target& t) const
{
    size_t n = 0;
    for (size_t i = m_nTarget; i < m_targets.size(); ++i) {
        const Target& k = m_targets[i];
        float x = 0.0f, y = 0.0f;
        if (k.eKind == Target::kControl && k.nSlot == t.nSlot && k.strLayout == t.strLayout && Locate(k, &x, &y)) {
            ++n;
        }
    }
    return n;
}

bool PageWalk::QueueChecks(const State& before, const State& now, const Target& t)
{
    // Over the page the tap was made on when it is no page of the town's and
    // still shows, else over the town.
    std::string strUnder;
    const std::string strTapped = t.nSlot ? std::to_string(t.nSlot) : t.strLayout;
    if ((t.eKind == Target::kControl || t.eKind == Target::kRow || t.eKind == Target::kPoint) &&
        !m_base.pages.count(strTapped) && now.pages.count(strTapped)) {
        strUnder = strTapped;
    }
    const bool bArrived = Arrived(before, now);
    for (const std::string& strPage : now.pages) {
        if (before.pages.count(strPage) || m_checked.count(strPage) || (bArrived && m_arrival.count(strPage))) {
            continue;
        }
        if (Marquee() && FindDialog(std::atoi(strPage.c_str()), strPage) == Marquee() &&
            Marquee()->m_listNotify.empty()) {
            continue;  // the marquee shows only an announcement: checked with one
        }
        // A page drawn behind the page the tap was made on, which covers it,
        // comes into view once that page goes: checked so (CloseOverCheck).
        const vx::ui::Dialog* pNew = FindDialog(std::atoi(strPage.c_str()), strPage);
        const vx::ui::Dialog* pTapped = strUnder.empty() ? nullptr : FindDialog(t.nSlot, t.strLayout);
        const bool bBehind =
            pNew && pTapped && !DrawnOver(pNew, pTapped) && Overlap(pNew->m_rect, pTapped->m_rect);
        if (bBehind) {
            m_checkBehind[strPage] = strUnder;
        }
        m_checked.insert(strPage);
        m_checkUnder[strPage] = strPage == strUnder || bBehind ? std::string() : strUnder;
        m_checks.emplace_back(strPage, m_checkUnder[strPage]);
        Unpass(strPage);
    }
    return !m_checks.empty();
}

namespace {

// The announcements crossing the marquee, held back while another page is
// checked: the marquee runs over every page for ten seconds after each
// arrival in the town, and is no part of the page checked. So are the prompt
// strip's notices (a refusal told over the page its tap was made on) and its
// rising gold numbers, drawn over every page the same way.
std::deque<CPublicNotifyPage::PublicNotify> g_heldNotices;
bool g_bNoticesHeld = false;
std::deque<CPromptPage::PROMPT1> g_heldPrompts;
std::vector<CPromptPage::PICKUPGOLD> g_heldGold;
bool g_bPromptsHeld = false;

CPublicNotifyPage* Marquee()
{
    CInterface* t = GameManager::GetInstance()->GetInterface();
    return t ? t->GetPublicNotifyPage() : nullptr;
}

CPromptPage* Prompts()
{
    CInterface* t = GameManager::GetInstance()->GetInterface();
    return t ? t->GetPromptPage() : nullptr;
}

void HoldNotices(const vx::ui::Dialog* pChecked)
{
    CPublicNotifyPage* p = Marquee();
    if (p && p != pChecked && !g_bNoticesHeld) {
        g_heldNotices.swap(p->m_listNotify);
        g_bNoticesHeld = true;
    }
    CPromptPage* q = Prompts();
    if (q && q != pChecked && !g_bPromptsHeld) {
        g_heldPrompts.swap(q->m_listPrompt);
        g_heldGold.swap(q->m_listGold);
        g_bPromptsHeld = true;
    }
}

// They go on where they stood, before any that came during the check.
void ReleaseNotices()
{
    if (g_bPromptsHeld) {
        g_bPromptsHeld = false;
        if (CPromptPage* q = Prompts()) {
            g_heldPrompts.insert(g_heldPrompts.end(), q->m_listPrompt.begin(), q->m_listPrompt.end());
            q->m_listPrompt.swap(g_heldPrompts);
            g_heldGold.insert(g_heldGold.end(), q->m_listGold.begin(), q->m_listGold.end());
            q->m_listGold.swap(g_heldGold);
        }
        g_heldPrompts.clear();
        g_heldGold.clear();
    }
    CPublicNotifyPage* p = Marquee();
    if (!g_bNoticesHeld) {
        return;
    }
    g_bNoticesHeld = false;
    if (p) {
        g_heldNotices.insert(g_heldNotices.end(), p->m_listNotify.begin(), p->m_listNotify.end());
        p->m_listNotify.swap(g_heldNotices);
    }
    g_heldNotices.clear();
}

}  // namespace

PageWalk::TapWatch::~TapWatch()
{
    if (vx::net::g_sendWatchUser == this) {
        vx::net::g_sendWatch = nullptr;
        vx::net::g_sendWatchUser = nullptr;
    }
}

void PageWalk::TapWatch::OnSend(void* pUser, const Cmd::t_NullCmd* pCmd, int nLen)
{
    auto* pWatch = static_cast<TapWatch*>(pUser);
    // The keep-alive, the pings and the device's id are no request of a tap's,
    // nor is what is sent once the tap's press and release are handled, nor
    // what a page sends as it draws (its own timer: a list's timed refresh).
    if (nLen < 2 || pWatch->m_nFrames >= kTapFrames || vx::ui::g_pRenderingDialog || pCmd->byCmd == 0 ||
        (pCmd->byCmd == Cmd::CMD_GAME && (pCmd->byParam == Cmd::MSG_PING_SERVER || pCmd->byParam == 180))) {
        return;
    }
    std::string strKey = std::to_string(pCmd->byCmd) + "/" + std::to_string(pCmd->byParam);
    const auto* p = reinterpret_cast<const unsigned char*>(pCmd);
    auto name = [&](int nAt, int nSize) {
        if (nLen >= nAt + nSize) {
            const char* s = reinterpret_cast<const char*>(p + nAt);
            strKey += ":" + std::string(s, strnlen(s, static_cast<size_t>(nSize)));
        }
    };
    if (pCmd->byCmd == Cmd::CMD_GAME && pCmd->byParam == 3) {
        name(10, 128);  // a script notify: its function
    } else if (pCmd->byCmd == Cmd::CMD_GAME && (pCmd->byParam == 2 || pCmd->byParam == 4)) {
        name(6, 32);  // a script call
    } else if (pCmd->byCmd == Cmd::CMD_GAME && pCmd->byParam == 247 && nLen >= 10) {
        uint32_t dwSub = 0;
        std::memcpy(&dwSub, p + 6, 4);
        strKey += ":" + std::to_string(dwSub);
    }
    if (pWatch->m_sent.size() < kMaxSent &&
        std::find(pWatch->m_sent.begin(), pWatch->m_sent.end(), strKey) == pWatch->m_sent.end()) {
        pWatch->m_sent.push_back(strKey);
    }
}

std::string PageWalk::TapWatch::Look(const vx::ui::Dialog* pOnly)
{
    std::string s;
    const CPublicNotifyPage* pMarquee = Marquee();
    const CPromptPage* pPrompts = Prompts();
    for (vx::ui::Dialog* p : vx::ui::Manager::GetInstance()->GetDialogList()) {
        if (!p || !p->IsVisible() || p == pMarquee || p == pPrompts || (pOnly && p != pOnly)) {
            continue;
        }
        char sz[96];
        std::snprintf(sz, sizeof(sz), "[%s %.0f,%.0f", KeyOf(p).c_str(), p->m_rect.left, p->m_rect.top);
        s += sz;
        for (vx::ui::Control* c : p->m_listControl) {
            if (!c) {
                continue;
            }
            std::snprintf(sz, sizeof(sz), " %d:%d%d", c->GetID(), c->IsVisible() ? 1 : 0, c->IsEnable() ? 1 : 0);
            s += sz;
            if (!c->IsVisible()) {
                continue;
            }
            s += "'" + c->m_strText + "'" + c->m_strImageRect;
            if (const auto* pCheck = dynamic_cast<const vx::ui::CheckBox*>(c)) {
                s += pCheck->GetCheck() ? "+" : "-";
            }
            if (const auto* pList = dynamic_cast<const vx::ui::ListBox*>(c)) {
                std::snprintf(sz, sizeof(sz), "#%d/%d/%d", pList->GetItemCount(), pList->GetScrollBarPos(),
                              pList->GetSelItem());
                s += sz;
            }
        }
        s += "]";
    }
    return s;
}

std::set<std::string> PageWalk::TapWatch::Shown(const State& s)
{
    // The prompt strip and the marquee are judged by their notices.
    std::set<std::string> pages = s.pages;
    for (const vx::ui::Dialog* p : {static_cast<const vx::ui::Dialog*>(Marquee()),
                                    static_cast<const vx::ui::Dialog*>(Prompts())}) {
        if (p) {
            pages.erase(KeyOf(p));
        }
    }
    return pages;
}

void PageWalk::TapWatch::Arm()
{
    vx::net::g_sendWatch = &TapWatch::OnSend;
    vx::net::g_sendWatchUser = this;
    m_sent.clear();
    m_nFrames = 0;
    if (CPromptPage* q = Prompts()) {
        q->m_listPrompt.clear();
    }
    const State now = Current();
    m_pages = Shown(now);
    m_nGameState = now.nGameState;
    m_nScene = now.nScene;
    m_strLook = Look();
    m_nNotices = Marquee() ? Marquee()->m_listNotify.size() : 0;
    m_nGold = Prompts() ? Prompts()->m_listGold.size() : 0;
    m_bNoticed = false;
    m_bWalked = false;
}

void PageWalk::TapWatch::Frame()
{
    if (m_nFrames < kTapFrames) {
        ++m_nFrames;
    }
    const CPromptPage* q = Prompts();
    const CPublicNotifyPage* p = Marquee();
    m_bNoticed = m_bNoticed || (q && (!q->m_listPrompt.empty() || q->m_listGold.size() > m_nGold)) ||
                 (p && p->m_listNotify.size() > m_nNotices);
    const CPlayer* pPlayer = GameManager::GetInstance()->GetMainPlayer();
    m_bWalked = m_bWalked || (pPlayer && pPlayer->GetAutoCommandCount() > 0);
}

std::string PageWalk::TapWatch::Requests() const
{
    std::string s;
    for (const std::string& strSent : m_sent) {
        s += (s.empty() ? "" : " ") + strSent;
    }
    return s;
}

bool PageWalk::TapWatch::Changed() const
{
    const State now = Current();
    return m_bNoticed || m_bWalked || Shown(now) != m_pages || now.nGameState != m_nGameState ||
           now.nScene != m_nScene || Look() != m_strLook;
}

bool PageWalk::QueueTownChecks()
{
    const State now = Current();
    if (now != m_base) {
        return false;  // a push of the town still stands over it
    }
    // The marquee's page shows only an announcement: checked with one.
    const bool bNotice = !Marquee() || !Marquee()->m_listNotify.empty();
    for (const std::string& strPage : m_base.pages) {
        const bool bMarquee = FindDialog(std::atoi(strPage.c_str()), strPage) == Marquee();
        if (m_checked.count(strPage) || (bMarquee && !bNotice)) {
            continue;
        }
        m_checked.insert(strPage);
        m_checkUnder[strPage] = std::string();
        m_checks.emplace_back(strPage, std::string());
        Unpass(strPage);
    }
    return !m_checks.empty();
}

void PageWalk::NextCheck()
{
    if (m_nPassingBusy == 0) {
        ReleaseNotices();
    }
    while (!m_checks.empty()) {
        const auto check = m_checks.front();
        m_checks.erase(m_checks.begin());
        // A tab's view: its page is the one the tap was made on ("SLOT:ID").
        const size_t nColon = check.first.find(':');
        const std::string strPage = check.first.substr(0, nColon);
        vx::ui::Dialog* pPage = FindDialog(std::atoi(strPage.c_str()), strPage);
        if (!pPage || !pPage->IsVisible()) {
            // Gone before its check: checked in passing when it shows again
            // (or, for one the script opened, by the walk's own taps).
            if (m_eAfterCheck == kStart) {
                m_checked.erase(check.first);
            }
            if (nColon == std::string::npos) {
                QueuePassing(check.first, check.second);
            }
            continue;
        }
        m_strCheck = check.first;
        m_strCheckUnder = check.second;
        m_bCheckAsked = false;
        m_nCoverCloses = 0;
        m_nFrames = 0;
        m_ePhase = kCheck;
        return;
    }
    switch (m_eAfterCheck) {
    case kRestoreWait:
        Restore();
        break;
    case kResetClose:
        BeginReset();
        break;
    case kStart:
        m_ePhase = kStart;
        m_nFrames = 0;
        break;
    default:
        m_ePhase = m_eAfterCheck;
        break;
    }
}

bool PageWalk::TakeCheck(vx::ui::Dialog*& pPage, int& nSlot, std::string& strName, vx::ui::Dialog*& pUnder)
{
    if (TakePassing(pPage, nSlot, strName, pUnder)) {
        return true;
    }
    if (m_ePhase != kCheck || m_bCheckAsked || m_nFrames < kCheckDelay) {
        return false;
    }
    m_bCheckAsked = true;
    const size_t nColon = m_strCheck.find(':');
    const std::string strPage = m_strCheck.substr(0, nColon);
    nSlot = std::atoi(strPage.c_str());
    pPage = FindDialog(nSlot, strPage);
    if (!pPage || !pPage->IsVisible()) {
        if (m_eAfterCheck == kStart) {
            m_checked.erase(m_strCheck);
        }
        if (nColon == std::string::npos) {
            QueuePassing(m_strCheck, m_strCheckUnder);
        }
        return false;  // it closed itself meanwhile
    }
    HoldNotices(pPage);
    pUnder = nullptr;
    if (!m_strCheckUnder.empty()) {
        const int nUnder = std::atoi(m_strCheckUnder.c_str());
        vx::ui::Dialog* p = FindDialog(nUnder, m_strCheckUnder);
        pUnder = p && p->IsVisible() ? p : nullptr;
    }
    strName = CheckName(m_strCheck);
    m_strAsked = nColon == std::string::npos ? m_strCheck : std::string();
    m_strAskedUnder = m_strCheckUnder;
    return pPage != nullptr;
}

void PageWalk::QueuePassing(const std::string& strPage, const std::string& strUnder)
{
    for (const Passing& p : m_passing) {
        if (p.strPage == strPage) {
            return;
        }
    }
    m_passing.push_back(Passing{strPage, strUnder, 0});
}

void PageWalk::Unpass(const std::string& strPage)
{
    m_passing.erase(std::remove_if(m_passing.begin(), m_passing.end(),
                                   [&](const Passing& p) { return p.strPage == strPage; }),
                    m_passing.end());
}

void PageWalk::CheckMissed()
{
    if (!m_strAsked.empty()) {
        m_checked.erase(m_strAsked);
        QueuePassing(m_strAsked, m_strAskedUnder);
        m_strAsked.clear();
    }
}

bool PageWalk::TakePassing(vx::ui::Dialog*& pPage, int& nSlot, std::string& strName, vx::ui::Dialog*& pUnder)
{
    if (m_nPassingBusy > 0 && --m_nPassingBusy == 0) {
        ReleaseNotices();
    }
    Passing* pDue = nullptr;
    for (Passing& p : m_passing) {
        const vx::ui::Dialog* pShown = FindDialog(std::atoi(p.strPage.c_str()), p.strPage);
        // A loading page is met standing alone: the page it was opened from
        // (a result's 确定) may still be drawn over its first frames.
        const bool bAlone = !pShown || !IsLoading(pShown) || !PageInFront(pShown);
        p.nShown = pShown && pShown->IsVisible() && bAlone ? p.nShown + 1 : 0;
        if (!pDue && p.nShown >= kPassingDelay) {
            pDue = &p;
        }
    }
    // Not while another check is asked for or under way: a held one's may
    // wait while its page comes to rest, if this one is done by then.
    const bool bHeld = m_ePhase == kCheck && (m_bCheckAsked || m_nFrames + kPassingFrames > kCheckDelay);
    if (!pDue || m_nPassingBusy > 0 || bHeld) {
        return false;
    }
    const Passing due = *pDue;
    Unpass(due.strPage);
    m_checked.insert(due.strPage);
    nSlot = std::atoi(due.strPage.c_str());
    pPage = FindDialog(nSlot, due.strPage);
    pUnder = nullptr;
    if (!due.strUnder.empty()) {
        vx::ui::Dialog* p = FindDialog(std::atoi(due.strUnder.c_str()), due.strUnder);
        pUnder = p && p->IsVisible() && p != pPage ? p : nullptr;
    }
    HoldNotices(pPage);
    m_nPassingBusy = kPassingFrames;
    strName = CheckName(due.strPage);
    m_strAsked = due.strPage;
    m_strAskedUnder = due.strUnder;
    if (std::getenv("VEIL_REACH_TRACE")) {
        std::printf("reach-check %s in passing\n", due.strPage.c_str());
    }
    return true;
}

bool PageWalk::CloseOverCheck()
{
    const std::string strPage = m_strCheck.substr(0, m_strCheck.find(':'));
    vx::ui::Dialog* pPage = FindDialog(std::atoi(strPage.c_str()), strPage);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::Dialog* pPopup = pUI->GetPopUpDialog();
    if (!pPage || !pPage->IsVisible() || pPage == pPopup) {
        return false;  // a popup is drawn over every other page
    }
    // What the check goes with: the town, the state the tap started from (but
    // the page the tap was made on when it covers the page: a player closes
    // it to meet the page), the page it is a popup over and the pages still
    // to check (each checked with what lies under it); the marquee is held back.
    std::set<std::string> with = m_base.pages;
    with.insert(m_before.pages.begin(), m_before.pages.end());
    const auto behind = m_checkBehind.find(m_strCheck);
    if (behind != m_checkBehind.end() && !m_base.pages.count(behind->second)) {
        with.erase(behind->second);
    }
    with.insert(m_strCheckUnder);
    for (const auto& check : m_checks) {
        with.insert(check.first.substr(0, check.first.find(':')));
    }
    // The list runs from the front page to the back; the popup is drawn last.
    std::set<std::string> over;
    for (vx::ui::Dialog* p : pUI->GetDialogList()) {
        if (p == pPage) {
            break;
        }
        if (p && p->IsVisible() && p != Marquee() && !with.count(KeyOf(p))) {
            over.insert(KeyOf(p));
        }
    }
    if (pPopup && pPopup->IsVisible() && pPopup != Marquee() && !with.count(KeyOf(pPopup))) {
        over.insert(KeyOf(pPopup));
    }
    if (over.empty()) {
        return false;
    }
    if (std::getenv("VEIL_REACH_TRACE")) {
        std::string strOver;
        for (const std::string& s : over) {
            strOver += " " + s;
        }
        std::printf("reach-check %s closes%s over it\n", m_strCheck.c_str(), strOver.c_str());
    }
    std::set<std::string> keep = Current().pages;
    for (const std::string& s : over) {
        keep.erase(s);
    }
    CloseAllBut(keep);
    return true;
}

void PageWalk::BeginReset()
{
    ++m_nResets;
    m_silent.clear();
    m_ePhase = kResetClose;
    m_nFrames = 0;
    m_nResetTries = 0;
    m_bReturned = false;
}

void PageWalk::NextNode()
{
    if (m_nNode >= m_queue.size()) {
        m_ePhase = kDone;
        std::printf("reach-walk done %ld taps %ld resets %ld restores %zu states %ld frames\n", m_nTargetsTapped,
                    m_nResets, m_nRestores, m_queue.size(), m_nFrameTotal);
        return;
    }
    m_node = m_queue[m_nNode++];
    std::string strPath;
    for (const Target& t : m_node.path) {
        strPath += " " + t.Label();
    }
    std::printf("reach-walk state %zu/%zu at frame %ld:%s\n", m_nNode, m_queue.size(), m_nFrameTotal,
                strPath.c_str());
    m_targets.clear();
    m_nTarget = 0;
    m_nReplay = 0;
    m_nPushedTries = 0;
    m_bNodeBroken = false;
    BeginReset();
}

bool PageWalk::Settled()
{
    ++m_nFrames;
    const State now = Current();
    if (now != m_last) {
        m_last = now;
        m_nStable = 0;
    } else {
        ++m_nStable;
    }
    const bool bLoading = now.nGameState == E_WAITINGENTERSCENE;
    // Any change of the game state on the way (the loading of a scene) counts.
    m_bLoaded = m_bLoaded || bLoading || now.nGameState != m_nStateAtArm;
    if (m_bLoaded) {
        m_nLoadedAt = m_nFrameTotal;
    }
    // A tap whose answer walks the player (to a keeper, whose touch may open a page) settles once there.
    const CPlayer* pPlayer = GameManager::GetInstance()->GetMainPlayer();
    // So does a roll of the hunt board's die: once the piece has landed and
    // the landing's outcome (a dialog) is asked for.
    const CInterface* pTable = GameManager::GetInstance()->GetInterface();
    const CXunBaoMainPage* pBoard = pTable ? pTable->GetXunBaoMainPage() : nullptr;
    const bool bWalking = (pPlayer && pPlayer->GetAutoCommandCount() > 0) ||
                          (pBoard && pBoard->IsVisible() && pBoard->m_nState != 0);
    // The answers to what it sent are waited for past the frame bound.
    const bool bAnswered = AnswersIn();
    if (m_nFrames >= (bLoading || bWalking ? kLoadMax : kSettleMax) && bAnswered) {
        return true;
    }
    if (bWalking || !bAnswered) {
        m_nStable = 0;
        return false;
    }
    return !bLoading && m_nFrames >= kSettleMin && m_nStable >= kSettleStable;
}

bool PageWalk::AnswersIn()
{
    GameManager* pManager = GameManager::GetInstance();
    vx::net::ClientConnect* pConnect = pManager->GetClientConnect();
    const bool bConnected = pConnect && pConnect->IsConnected();
    // The frame's own keep-alive ping, sent since the last frame, may carry
    // this frame's clock: the walk's waits a frame then.
    const long nPingSent = static_cast<long>(pManager->m_tLastPingSend.tv_sec) * 1000000L +
                           static_cast<long>(pManager->m_tLastPingSend.tv_usec);
    const bool bPingJustSent = nPingSent != m_nPingSeen;
    m_nPingSeen = nPingSent;
    if (m_bEchoAsked) {
        if (!m_bEchoMet && bConnected && std::chrono::steady_clock::now() - m_tEchoAsked < kEchoWait) {
            return false;
        }
        m_bEchoAsked = false;  // what was sent after the ping asks again
        return false;
    }
    const long nOut = static_cast<long>(vx::net::g_sendBytesCount) + vx::net::g_curSendSize;
    if (nOut == m_nOutAtEcho || m_nEchoes >= kMaxEchoes || !bConnected) {
        return true;
    }
    if (bPingJustSent) {
        return false;
    }
    Cmd::stPingCmd cmd;
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.head.byCmd = Cmd::CMD_GAME;
    cmd.head.byParam = Cmd::MSG_PING_SERVER;
    cmd.dwTime = vx::time::GetCurTime();
    pConnect->SendMsg(&cmd.head, sizeof(cmd));
    m_dwEchoClock = cmd.dwTime;
    m_nOutAtEcho = static_cast<long>(vx::net::g_sendBytesCount) + vx::net::g_curSendSize;
    m_tEchoAsked = std::chrono::steady_clock::now();
    m_bEchoAsked = true;
    m_bEchoMet = false;
    ++m_nEchoes;
    return false;
}

void PageWalk::OnMsg(const Cmd::t_NullCmd* pCmd, int nLen)
{
    // Pings are echoed in the order sent: one of this frame's clock or later
    // was sent no earlier than the walk's.
    if (!m_bEchoAsked || pCmd->byCmd != Cmd::CMD_GAME || pCmd->byParam != Cmd::MSG_PING_SERVER) {
        return;
    }
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwClock = reader.U32(6);
    if (reader.Ok() && static_cast<int32_t>(dwClock - m_dwEchoClock) >= 0) {
        m_bEchoMet = true;
    }
}

void PageWalk::ArmSettle()
{
    m_last = Current();
    m_nFrames = 0;
    m_nStable = 0;
    m_bLoaded = false;
    m_nStateAtArm = m_last.nGameState;
    m_nOutAtEcho = static_cast<long>(vx::net::g_sendBytesCount) + vx::net::g_curSendSize;
    m_bEchoAsked = false;
    m_bEchoMet = false;
    m_nEchoes = 0;
}

void PageWalk::BeginSettle(Phase eAfter)
{
    ArmSettle();
    m_before = m_last;
    m_eAfterSettle = eAfter;
    m_ePhase = kTapSettle;
}

void PageWalk::CloseAllBut(const std::set<std::string>& keep)
{
    for (vx::ui::Dialog* p : vx::ui::Manager::GetInstance()->GetDialogList()) {
        if (p && p->IsVisible() && !keep.count(KeyOf(p))) {
            if (auto* pPartner = dynamic_cast<CPartnerSystemPage*>(p)) {
                pPartner->CloseKept();
            } else {
                p->Close();
            }
        }
    }
}

void PageWalk::WatchArrival()
{
    const State now = Current();
    if (now.nGameState == E_WAITINGENTERSCENE) {
        m_bLoadSeen = true;
        return;
    }
    if (m_bLoadSeen) {
        m_bLoadSeen = false;
        if (now.nScene == m_base.nScene && !m_arrival.empty()) {
            m_bArrivalPending = true;
            m_nArrivalFrom = m_nFrameTotal;
            m_arrivalSeen.clear();
        }
    }
    if (!m_bArrivalPending) {
        return;
    }
    for (const std::string& strPage : now.pages) {
        if (m_arrival.count(strPage)) {
            m_arrivalSeen.insert(strPage);
        }
    }
    if (m_arrivalSeen.size() >= m_arrival.size() || m_nFrameTotal - m_nArrivalFrom >= kArrivalFrames) {
        m_bArrivalPending = false;
    }
}

void PageWalk::Restore()
{
    const State now = Current();
    bool bKept = now.nScene == m_before.nScene && now.nGameState == m_before.nGameState;
    for (const std::string& strPage : m_before.pages) {
        bKept = bKept && now.pages.count(strPage);
    }
    if (!bKept) {
        BeginReset();
        return;
    }
    ++m_nRestores;
    ArmSettle();
    CloseAllBut(m_before.pages);
    m_ePhase = kRestoreWait;
}

void PageWalk::QueueView(const std::vector<Target>& path, const std::vector<bool>& shown, bool Node::*pKind)
{
    Node child;
    child.path = path;
    child.nScript = m_node.nScript;
    child.states = m_node.states;
    child.states.resize(path.size(), m_before);
    child.*pKind = true;
    child.shown = shown;
    m_queue.push_back(child);
    if (std::getenv("VEIL_REACH_TRACE")) {
        std::printf("reach-%s %s\n", pKind == &Node::bTab ? "tab" : "pick", path.back().Label().c_str());
    }
}

bool PageWalk::Step(Action& action)
{
    action = Action{};
    if (Started()) {
        ++m_nFrameTotal;
        WatchArrival();
    }
    switch (m_ePhase) {
    case kStart: {
        // The town as a player finds it once the pages pushed on arrival are
        // closed: its own pages, settled.
        if (m_nFrames == 0) {
            if (CInterface* pTable = GameManager::GetInstance()->GetInterface()) {
                pTable->ShowMainLoopPage();
            }
            m_last = Current();
        }
        if (!Settled()) {
            return false;
        }
        m_base = Current();
        m_last = m_base;
        m_queue.push_back(Node{});
        for (const std::string& strPage : m_base.pages) {
            m_expanded.insert(strPage);
        }
        NoteStartUp();
        std::string strBase;
        for (const std::string& strPage : m_base.pages) {
            strBase += " " + strPage;
        }
        std::printf("reach-walk town:%s, state %d, scene %d\n", strBase.c_str(), m_base.nGameState, m_base.nScene);
        NextNode();
        return false;
    }
    case kResetClose: {
        // Close what the town did not show, return to the town scene.
        const State now = Current();
        if (now.nGameState == E_WAITINGENTERSCENE) {
            return false;
        }
        ArmSettle();
        if ((now.nScene != m_base.nScene || now.nGameState != m_base.nGameState) && !m_bReturned) {
            m_bReturned = true;
            ReturnToMainLoopGame();
            m_ePhase = kResetWait;
            return false;
        }
        CInterface* pTable = GameManager::GetInstance()->GetInterface();
        CloseAllBut(m_base.pages);
        // Pages of the town that were closed come back with the town's own opener.
        if (pTable && Current().pages != m_base.pages && now.nScene == m_base.nScene) {
            pTable->ShowMainLoopPage();
        }
        m_ePhase = kResetWait;
        return false;
    }
    case kResetWait: {
        if (!Settled()) {
            return false;
        }
        const State now = Current();
        if (m_bReturned && (now.nScene != m_base.nScene || now.nGameState != m_base.nGameState) &&
            m_nFrames < kLoadMax) {
            return false;  // the way back to the town waits for the server's scene change
        }
        if (now == m_base || ++m_nResetTries > kResetTries) {
            if (now != m_base) {
                std::string strDiff;
                for (const std::string& strPage : now.pages) {
                    strDiff += m_base.pages.count(strPage) ? "" : " +" + strPage;
                }
                for (const std::string& strPage : m_base.pages) {
                    strDiff += now.pages.count(strPage) ? "" : " -" + strPage;
                }
                std::printf("reach-walk reset incomplete after %s:%s, state %d, scene %d\n",
                            m_node.path.empty() ? "-" : m_node.path.back().Label().c_str(), strDiff.c_str(),
                            now.nGameState, now.nScene);
                m_bReturned = false;
            }
            m_last = now;
            m_nReplay = 0;
            m_ePhase = kReplay;
            return false;
        }
        m_ePhase = kResetClose;
        if (m_nResetTries % 3 == 0) {
            m_bReturned = false;
        }
        return false;
    }
    case kReplay: {
        if (m_bArrivalPending) {
            return false;  // the pushes of the town entered again come first
        }
        if (m_nReplay >= m_node.path.size() && m_nPushedTries < kResetTries &&
            !Pushed(Current(), Reached()).empty()) {
            // The state walked from holds no page pushed on the way there.
            ++m_nPushedTries;
            ArmSettle();
            std::set<std::string> keep = Current().pages;
            for (const std::string& strPage : Pushed(Current(), Reached())) {
                keep.erase(strPage);
            }
            CloseAllBut(keep);
            m_ePhase = kPushedWait;
            return false;
        }
        if (m_nReplay >= m_node.path.size()) {
            m_nPushedTries = 0;
            m_ePhase = kExpand;
            if (m_targets.empty() && m_nTarget == 0) {
                // A state walked already (a page the script opened that the
                // walk's taps reached too, or the other way round) is left.
                if (!m_node.bTab && !m_node.bPick &&
                    !m_walkedStates.insert(WithoutPushed(Current(), Reached()).pages).second) {
                    NextNode();
                    return false;
                }
                m_targets = Targets(m_base);
                if (m_node.bPick) {
                    // A pick's state: the controls of the page it was made on.
                    const Target& pick = m_node.path.back();
                    m_targets.erase(std::remove_if(m_targets.begin(), m_targets.end(),
                                                   [&](const Target& k) {
                                                       return k.eKind != Target::kControl || k.nSlot != pick.nSlot ||
                                                              k.strLayout != pick.strLayout;
                                                   }),
                                    m_targets.end());
                }
                // A page the script opened is checked when the walk first
                // stands on it, over the page its last tap was made on.
                if (m_node.nScript > 0 && m_node.nScript == m_node.path.size() &&
                    QueueChecks(m_base, Current(), m_node.path[m_node.nScript - 1])) {
                    m_eAfterCheck = kExpand;
                    NextCheck();
                }
            }
            // The town's own pages are checked where the walk first stands in
            // the town with nothing over it, not when a tap enters it again
            // and its pushes on arrival come over them.
            if (m_ePhase == kExpand && m_node.path.empty() && QueueTownChecks()) {
                m_eAfterCheck = kExpand;
                NextCheck();
            }
            return false;
        }
        // The pages the town pushed on arriving again (a tap of the path
        // entered it) would take the tap: closed first, unless the path opened them.
        const State& expected = m_nReplay == 0 ? m_base : m_node.states[m_nReplay - 1];
        const std::set<std::string> pushed = Pushed(Current(), expected);
        if (!pushed.empty() && m_nPushedTries < kResetTries) {
            ++m_nPushedTries;
            ArmSettle();
            std::set<std::string> keep = Current().pages;
            for (const std::string& strPage : pushed) {
                keep.erase(strPage);
            }
            CloseAllBut(keep);
            m_ePhase = kPushedWait;
            return false;
        }
        m_nPushedTries = 0;
        const Target& t = m_node.path[m_nReplay];
        const bool bFound = t.eKind == Target::kObject   ? ObjectCentre(t.nID, &action.x, &action.y, true)
                            : t.eKind == Target::kPlayer ? PlayerCentre(t.nID, &action.x, &action.y, true)
                                                         : Locate(t, &action.x, &action.y);
        if (!bFound && ++m_nReplayWait < kReplayWait) {
            return false;  // a control that comes with a later answer (a page's tabs)
        }
        // A control still moving (a panel sliding in) is tapped once at rest.
        const bool bOnPage = t.eKind == Target::kControl || t.eKind == Target::kRow || t.eKind == Target::kPoint;
        const bool bMoving = bFound && bOnPage && (action.x != m_fReplayX || action.y != m_fReplayY);
        m_fReplayX = action.x;
        m_fReplayY = action.y;
        if (bMoving && ++m_nReplayWait < kReplayWait) {
            action = Action{};
            return false;
        }
        m_nReplayWait = 0;
        if (!bFound && m_nReplay > 0 && m_nReplay < m_node.nScript && Current().pages.count(m_node.strPage)) {
            // The script's way to its page is shorter now (a question it
            // answered is not asked again): walked from where it stands.
            m_node.path.resize(m_nReplay);
            m_node.states.resize(m_nReplay);
            m_node.shown.resize(m_nReplay);
            m_node.nScript = m_nReplay;
            return false;
        }
        if (!bFound) {
            std::printf("reach-walk replay lost %s\n", t.Label().c_str());
            m_bNodeBroken = true;
            NextNode();
            return false;
        }
        action.bDrag = t.eKind == Target::kDrag;
        action.bTap = t.eKind != Target::kBack && !action.bDrag;
        action.bBack = t.eKind == Target::kBack;
        action.dx = t.dx;
        action.dy = t.dy;
        BeginSettle(kReplay);
        return false;
    }
    case kTapSettle: {
        m_watch.Frame();
        if (!Settled()) {
            return false;
        }
        if (m_eAfterSettle == kReplay && m_nReplay < m_node.nScript) {
            // A tap of the script's path: the state it reaches is taken as it comes.
            m_node.states[m_nReplay] = WithoutPushed(Current(), m_nReplay == 0 ? m_base : m_node.states[m_nReplay - 1]);
            ++m_nReplay;
            m_ePhase = kReplay;
            return false;
        }
        if (m_eAfterSettle == kReplay) {
            // Pages pushed on arriving in the town again are closed before the next tap.
            const State now = WithoutPushed(Current(), m_node.states[m_nReplay]);
            if (now != m_node.states[m_nReplay] && ++m_nReplayWait < kReplayWait) {
                return false;  // a page that comes with a later answer (the hire page's)
            }
            m_nReplayWait = 0;
            if (now != m_node.states[m_nReplay]) {
                std::string strDiff;
                for (const std::string& strPage : now.pages) {
                    strDiff += m_node.states[m_nReplay].pages.count(strPage) ? "" : " +" + strPage;
                }
                for (const std::string& strPage : m_node.states[m_nReplay].pages) {
                    strDiff += now.pages.count(strPage) ? "" : " -" + strPage;
                }
                std::printf("reach-walk replay differs at %s:%s, scene %d\n", m_node.path[m_nReplay].Label().c_str(),
                            strDiff.c_str(), now.nScene);
                NextNode();
                return false;
            }
            ++m_nReplay;
            m_ePhase = kReplay;
            return false;
        }
        // A tap of the expansion: note the new pages; a new state is walked later.
        const State now = Current();
        const Target& t = m_targets[m_nTarget - 1];
        // The taps since the state was reached count: a scroll changes what the next tap meets.
        // The last few taps on the same page that changed nothing are kept for
        // the replay (an arrow that scrolled the cards the tap then met).
        std::vector<Target> path = m_node.path;
        std::vector<Target> kept;
        for (auto it = m_silent.rbegin(); it != m_silent.rend() && kept.size() < kKeptSilent; ++it) {
            if (it->nSlot == t.nSlot && it->strLayout == t.strLayout) {
                kept.insert(kept.begin(), *it);
            }
        }
        path.insert(path.end(), kept.begin(), kept.end());
        path.push_back(t);
        std::vector<bool> shown = m_node.shown;
        shown.resize(path.size() - 1, false);
        shown.push_back(true);
        Note(m_before, path, shown);
        NoteSilent(t, path, shown);
        if (std::getenv("VEIL_REACH_TRACE")) {
            std::string strDiff;
            for (const std::string& strPage : now.pages) {
                strDiff += m_before.pages.count(strPage) ? "" : " +" + strPage;
            }
            for (const std::string& strPage : m_before.pages) {
                strDiff += now.pages.count(strPage) ? "" : " -" + strPage;
            }
            std::printf("reach-tap %s%s scene %d\n", t.Label().c_str(), strDiff.c_str(), now.nScene);
        }
        // The pages pushed on arrival are no part of the state the tap reached.
        const State reached = Arrived(m_before, now) ? WithoutPushed(now, m_before) : now;
        if (now != m_before) {
            bool bNew = false;
            for (const std::string& strPage : reached.pages) {
                if (!m_before.pages.count(strPage) && !m_expanded.count(strPage)) {
                    m_expanded.insert(strPage);
                    bNew = true;
                }
            }
            if (bNew && Depth(m_node) + 1 < kMaxDepth) {
                Node child;
                child.path = path;
                child.nScript = m_node.nScript;
                child.states = m_node.states;
                for (size_t i = 0; i < kept.size(); ++i) {
                    child.states.push_back(m_before);
                }
                child.states.push_back(reached);
                child.shown = shown;
                m_queue.push_back(child);
            }
            // The pages it showed first are checked; then back to this node's
            // state for the next target.
            if (QueueChecks(m_before, reached, t)) {
                m_eAfterCheck = kRestoreWait;
                NextCheck();
                return false;
            }
            Restore();
            return false;
        }
        // A tap that showed no page but new controls on its page (a tab) leads
        // to a state of its own, walked later: once for each page and tap.
        if (t.eKind == Target::kControl && !m_tabs.count(t.Label()) && Depth(m_node) + 1 < kMaxDepth) {
            std::set<std::string> known;
            for (const Target& k : m_targets) {
                known.insert(k.Label());
            }
            bool bTab = false;
            for (const Target& n : Targets(m_base)) {
                bTab = bTab || (n.eKind == Target::kControl && n.nSlot == t.nSlot && n.strLayout == t.strLayout &&
                                !known.count(n.Label()));
            }
            if (bTab) {
                m_tabs.insert(t.Label());
                // The page's new view is a state of its own: checked.
                const std::string strPage = t.nSlot ? std::to_string(t.nSlot) : t.strLayout;
                m_checks.emplace_back(t.Label(), m_checkUnder.count(strPage) ? m_checkUnder[strPage] : std::string());
                QueueView(path, shown, &Node::bTab);
            }
        }
        // With picks: a row or a drawn point that changed its page's controls
        // (a pick: the row chosen, its details shown) leads to a state of its
        // own, where the page's controls are tapped with the pick made.
        if (m_bPicks && (t.eKind == Target::kRow || t.eKind == Target::kPoint) && !m_node.bPick &&
            Depth(m_node) + 1 < kMaxDepth) {
            const std::string strPage = t.nSlot ? std::to_string(t.nSlot) : t.strLayout;
            vx::ui::Dialog* pPage = FindDialog(t.nSlot, t.strLayout);
            const bool bControls = std::any_of(m_targets.begin(), m_targets.end(), [&](const Target& k) {
                return k.eKind == Target::kControl && k.nSlot == t.nSlot && k.strLayout == t.strLayout;
            });
            if (pPage && bControls && m_picks[strPage] < kMaxPicks && TapWatch::Look(pPage) != m_strPickLook) {
                ++m_picks[strPage];
                QueueView(path, shown, &Node::bPick);
            }
        }
        m_silent.push_back(t);
        // It hid controls of its page still to be tapped: the page as it was first.
        const bool bReset = t.eKind == Target::kControl && ShownAhead(t) < m_nShownAhead;
        if (!m_checks.empty()) {
            m_eAfterCheck = bReset ? kResetClose : kExpand;
            NextCheck();
            return false;
        }
        if (bReset) {
            BeginReset();
            return false;
        }
        m_ePhase = kExpand;
        return false;
    }
    case kCheck: {
        // A page that came over it since (the late answer of an earlier tap)
        // is none of what the check's taps show: closed, and the page stands
        // its delay again.
        if (!m_bCheckAsked && m_eAfterCheck != kStart && m_nPassingBusy == 0 && m_nCoverCloses < kResetTries &&
            CloseOverCheck()) {
            ++m_nCoverCloses;
            m_nFrames = 0;
            return false;
        }
        if (++m_nFrames < kCheckDelay + kCheckFrames) {
            return false;
        }
        NextCheck();
        return false;
    }
    case kExpand: {
        if (m_bArrivalPending) {
            return false;
        }
        if (!m_bPushesClosed && !Pushed(Current(), Reached()).empty()) {
            m_bPushesClosed = true;
            m_ePhase = kReplay;  // its end closes the pushes of the town entered again
            return false;
        }
        if (m_nTarget >= m_targets.size()) {
            NextNode();
            return false;
        }
        const Target& t = m_targets[m_nTarget++];
        ++m_nTargetsTapped;
        m_bPushesClosed = false;
        if (!Locate(t, &action.x, &action.y)) {
            return false;  // gone since the list was made
        }
        action.bTap = t.eKind != Target::kBack;
        action.bBack = t.eKind == Target::kBack;
        m_nShownAhead = t.eKind == Target::kControl ? ShownAhead(t) : 0;
        if (m_bPicks && (t.eKind == Target::kRow || t.eKind == Target::kPoint)) {
            const vx::ui::Dialog* pPage = FindDialog(t.nSlot, t.strLayout);
            m_strPickLook = pPage ? TapWatch::Look(pPage) : std::string();
        }
        m_watch.Arm();
        BeginSettle(kExpand);
        return false;
    }
    case kPushedWait: {
        if (!Settled()) {
            return false;
        }
        m_ePhase = kReplay;
        return false;
    }
    case kRestoreWait: {
        if (!Settled()) {
            return false;
        }
        if (Current() != m_before) {
            BeginReset();
            return false;
        }
        m_ePhase = kExpand;
        return false;
    }
    case kDone:
        break;
    }
    return true;
}
