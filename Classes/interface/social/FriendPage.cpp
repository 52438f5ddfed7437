// Friend list page.
//   Friends: UpDateFriend, IsMyFrined, GetStateData; invitation box: IsAgreeAddFriend
//   Opening: Open, Initialize, Close; input: HandleInput, the touches
//   Frame: AutoMove, Render, BackgroundRender, RenderFriendList

#include "interface/social/FriendPage.h"

#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/social/AddfriendPage.h"
#include "interface/social/FriendCommands.h"
#include "interface/social/PopUpPage.h"
#include "net/Command.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr unsigned int kFriendListArea = 4000;
// Row k of a page is control 4100 + k, for drawing, hiding and tapping alike.
constexpr unsigned int kFriendFirstRow = 4100;
constexpr unsigned int kFriendDots = 5100;
// A touch shorter than this that travels more than kFriendFlickDistance turns the page.
constexpr uint32_t kFriendFlickMs = 100;
constexpr float kFriendFlickDistance = 50.0f;

#pragma pack(push, 1)
struct stFriendStateCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubID;
    uint32_t dwZero[2];
};
struct stFriendServerTimeCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwZero;
};
#pragma pack(pop)
static_assert(sizeof(stFriendStateCmd) == 18, "friend-state query is 18 bytes");
static_assert(sizeof(stFriendServerTimeCmd) == 10, "server-time request is 10 bytes");

// The invitation box's answer, kept until the next invitation.
struct FriendInvitation {
    int32_t key = 0;
    int32_t inviterid = 0;
    std::string targetName;
    std::string inviterName;
};
// One record serves the box, as its answer functions do not use their parameter. A second
// invitation overwrites the first, and a later answer goes to the newer inviter.
FriendInvitation g_friendInvitation;

// The record's name, which may fill its 32 bytes without a terminator.
size_t FriendNameLength(const s_friend& f)
{
    return strnlen(f.name, sizeof(f.name));
}

// Needs an open BeginRenderText. A text 40 wide in a column of 100 starting at 50 is drawn from
// 80; one wider than its column sticks out equally on both sides.
void FriendCentredText(vx::ui::TypeFont* pFont, float fLeft, float fWidth, float y, const char* psz, uint32_t dwColour)
{
    const float w = pFont->GetWidthFromString(psz);
    pFont->RenderText(fLeft + (fWidth - w) / 2.0f, y, psz, dwColour, 1.0f);
}

}  // namespace

// ---- Friends ----

bool sortmemberlevel(const s_friend& a, const s_friend& b)
{
    // Strictly greater, as sorting requires: two equal levels must compare false both ways.
    return a.level > b.level;
}

bool sortmemberonline(const s_friend& a, const s_friend& b)
{
    return a.online && !b.online;
}

// Takes a fresh copy of the main player's friends, so later changes there do not show until this
// runs again. m_vOccNames is rebuilt alongside, with entry i belonging to the i-th friend in
// sorted order.
void CFriendPage::UpDateFriend()
{
    friendList.clear();
    m_vOccNames.clear();
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    for (const auto& entry : pMain->GetFriends()) {
        friendList.push_back(entry.second);
    }
    if (friendList.empty()) {
        return;
    }
    // std::list::sort is stable: equal levels keep the ascending role ids.
    friendList.sort(&sortmemberlevel);
    // The second sort relies on that stability too: it moves online friends forward and keeps the
    // level order within both groups. Level 50 offline, 40 online and 30 online end up as 40, 30,
    // 50.
    friendList.sort(&sortmemberonline);
    // Back to the first page; the slide and the selection stay as they were.
    currentPage = 0;
    CInterface* pTable = gm::GetInterface();
    CNewCreateRolePage* pRoles = pTable ? pTable->GetNewCreateRolePage() : nullptr;
    m_vOccNames.reserve(friendList.size());
    for (const s_friend& f : friendList) {
        const CNewCreateRolePage::tagNewRoleInfo* pInfo = pRoles ? pRoles->FindModelInfo(f.occ) : nullptr;
        // An unknown occupation still adds an empty string; skipping it would shift the names of
        // all later friends by one.
        m_vOccNames.push_back(pInfo && pInfo->nOcc >= 0 ? pRoles->GetRoleOccName(*pInfo, f.occlevel) : std::string());
    }
}

int CFriendPage::IsMyFrined(const std::string& strName) const
{
    CPlayer* pMain = gm::GetMainPlayer();
    // An empty name is turned away here, as it would otherwise match a record whose name is empty.
    if (strName.empty() || !pMain) {
        return 0;
    }
    for (const auto& entry : pMain->GetFriends()) {
        const s_friend& f = entry.second;
        const size_t n = FriendNameLength(f);
        // Lengths are compared first, so a name that is merely the beginning of another does not
        // match, and no terminator is needed.
        if (n == strName.size() && std::memcmp(f.name, strName.data(), n) == 0) {
            return 1;
        }
    }
    return 0;
}

int CFriendPage::IsMyFrined(unsigned int dwRoleID) const
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (dwRoleID == 0 || !pMain) {
        return 0;
    }
    for (const auto& entry : pMain->GetFriends()) {
        if (static_cast<unsigned int>(entry.second.roleid) == dwRoleID) {
            return 1;
        }
    }
    return 0;
}

int CFriendPage::LastPage() const
{
    const int n = static_cast<int>(friendList.size());
    // The page index counts from 0 and the division rounds up: exactly kPageRows friends give 0,
    // one more gives 1. An empty list also gives 0, which keeps the clamp in TouchEnded from
    // reaching -1.
    return n == 0 ? 0 : (n + kPageRows - 1) / kPageRows - 1;
}

// Writes the map name for an online friend, or how long ago an offline one was last seen, going
// from hours to days to months as the time grows.
void GetStateData(char* pOut, const std::list<s_friend>::const_iterator& it, int nSize)
{
    if (!pOut || nSize <= 0) {
        return;
    }
    const s_friend& f = *it;
    const size_t nOut = static_cast<size_t>(nSize);
    if (f.online) {
        SceneConfigMgr* pScenes = SceneConfigMgr::GetInstance();
        // The scene may be configured at some difficulties only, so the first one found supplies
        // the map name.
        for (ESCENELEVEL e : {ESCENELEVEL_EASY, ESCENELEVEL_HARD, ESCENELEVEL_DREAM}) {
            if (const SceneConfig* pConfig = pScenes->getSceneConfig(static_cast<unsigned>(f.sceneid), e)) {
                gm::CutUtf8(hud::Text(pConfig->mapnameid), pOut, nOut);
                return;
            }
        }
        // With no configuration the buffer is left untouched, so the caller must pass it already
        // terminated; RenderRows clears it for this reason.
        return;
    }
    // 0 means no logout time is recorded, so there is nothing to measure and a fixed text is
    // shown.
    if (f.lastofflinetime == 0) {
        gm::CutUtf8(hud::Text(180491), pOut, nOut);
        return;
    }
    const uint32_t dwSeconds =
        static_cast<uint32_t>(gm::GetServiceTimeUN()) - static_cast<uint32_t>(f.lastofflinetime);
    // Started hours count as whole ones: 3600 seconds give 1, 3601 give 2.
    const uint32_t dwHours = dwSeconds / 3600u + (dwSeconds % 3600u ? 1u : 0u);
    if (dwHours <= 24u) {
        FormatCut(pOut, nOut, hud::Text(40043), static_cast<int>(dwHours));
        return;
    }
    // The day text begins at 2: up to 86400 seconds the hour text applies, and 86401 seconds
    // already round up to two days.
    const uint32_t dwDays = dwSeconds / 86400u + (dwSeconds % 86400u ? 1u : 0u);
    if (dwDays <= 30u) {
        FormatCut(pOut, nOut, hud::Text(40044), static_cast<int>(dwDays));
        return;
    }
    // A month is taken as 30 days, or 2592000 seconds. One second past 30 days gives 31 started
    // days, and so 2 months here.
    const uint32_t dwMonths = dwSeconds / 2592000u + (dwSeconds % 2592000u ? 1u : 0u);
    if (dwMonths <= 12u) {
        FormatCut(pOut, nOut, hud::Text(40045), static_cast<int>(dwMonths));
        return;
    }
    // Past twelve such months, 360 days, the number stays at 1 however long it has been.
    FormatCut(pOut, nOut, hud::Text(40046), 1);
}

// ---- Invitation box ----

void CFriendPage::IsAgreeAddFriend(int nKey, int nInviterID, const char* pszTargetName, const char* pszInviterName)
{
    // Copies: the names come from a queued notice that is gone once it is answered.
    g_friendInvitation.key = nKey;
    g_friendInvitation.inviterid = nInviterID;
    g_friendInvitation.targetName = pszTargetName ? pszTargetName : "";
    g_friendInvitation.inviterName = pszInviterName ? pszInviterName : "";
    CInterface* pTable = gm::GetInterface();
    // Without a box the invitation is stored but no question appears and no answer is sent from
    // here.
    CMsgBoxPage* pBox = pTable ? pTable->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    char szQuestion[256];
    FormatCut(szQuestion, sizeof(szQuestion), hud::Text(30174), g_friendInvitation.inviterName.c_str());
    pBox->Open(szQuestion, EMSG_YESNO, &FriendPage_agreeAddFriend, &FriendPage_disagreeAddFriend, 30138, 30139, 30140,
               false, false);
    if (IsVisible()) {
        pBox->SetParentDlg(this);
    }
    // Closing the box without choosing counts as a refusal, so the inviter's request still gets an
    // answer.
    pBox->SetCloseEvent(&FriendPage_disagreeAddFriend);
}

namespace {

void FriendPageAnswer(int32_t nRespond)
{
    SendFriendAnswer(g_friendInvitation.inviterid, g_friendInvitation.key, nRespond);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,key:%d ,inviterid:%d ,respond:%d]\n", 1, 32,
                          g_friendInvitation.key, g_friendInvitation.inviterid, nRespond);
}

}  // namespace

void FriendPage_agreeAddFriend(void*)
{
    FriendPageAnswer(0);
}

void FriendPage_disagreeAddFriend(void*)
{
    FriendPageAnswer(1);
}

// ---- Opening ----

CFriendPage::~CFriendPage()
{
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
}

bool CFriendPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // These two controls only mark places: the page itself draws the group frame over 2003 and the
    // page dots over 5100.
    for (unsigned int nID : {2003u, 5100u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->SetActive(false);
        }
    }
    m_bar.ResetMarker();
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// The old textures are released first, so opening twice without a Close does not leak them. The
// result is the second handle alone, and Open does not use it.
unsigned int CFriendPage::Initialize()
{
    m_bar.ResetMarker();
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
    m_hBack[0] = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    m_hBack[1] = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
    return m_hBack[1];
}

void CFriendPage::Open()
{
    // Without a main player or the VIP table the page does not open and no query is sent.
    if (!gm::GetMainPlayer() || !GetVipListTable()) {
        return;
    }
    // The list stays empty until UpDateFriend fills it; nothing in this method does so.
    friendList.clear();
    m_vOccNames.clear();
    stFriendStateCmd ask;
    Cmd::InitCommand(ask, 1, 247);
    ask.dwSubID = 54;
    gm::SendMsgToServer(&ask.head, static_cast<int>(sizeof(ask)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 247);
    selectedFriendId = -1;
    dragging = false;
    slideOffset = currentPage = 0;
    releaseX = releaseY = 0.0f;
    m_bar.Reset();
    // -1 means that no finger is being followed.
    m_nTouchID = -1;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wListFrame);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal10", m_wSelection);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupFrame);
    Initialize();
    // GetStateData measures offline times against the service clock.
    stFriendServerTimeCmd time;
    Cmd::InitCommand(time, 1, 117);
    gm::SendMsgToServer(&time.head, static_cast<int>(sizeof(time)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 117);
    BeginPopup();
    if (GameManager* pManager = GameManager::GetInstance()) {
        pManager->ClosFunctionPage(this);
    }
}

void CFriendPage::Close()
{
    ShowWindow(false);
    selectedFriendId = -1;
    dragging = false;
    slideOffset = currentPage = 0;
    releaseX = releaseY = 0.0f;
    m_nTouchID = -1;
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
    // The handles must be zeroed, because Initialize and the destructor delete them again and
    // would otherwise release a texture twice.
    m_hBack[0] = m_hBack[1] = 0;
}

// ---- Input ----

void CFriendPage::HandleInput()
{
    if (!IsVisible() || !gm::GetMainPlayer()) {
        return;
    }
    CInterface* pTable = gm::GetInterface();
    if (loginui::Clicked(GetControl(5000))) {
        PlayUiSoundEffect(3);
        if (CAddfriendPage* pAdd = pTable ? pTable->GetAddfriendPage() : nullptr) {
            pAdd->Open(this);
        }
        return;
    }
    if (loginui::Clicked(GetControl(1000))) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    for (int row = 0; row < kPageRows; ++row) {
        // Rows do not react while the page is displaced, since the control under the finger then
        // no longer matches the friend drawn there.
        if (!loginui::Clicked(GetControl(kFriendFirstRow + static_cast<unsigned int>(row))) || slideOffset != 0) {
            continue;
        }
        const size_t nIndex = static_cast<size_t>(row + currentPage * kPageRows);
        // The last page may be only partly filled, so the index can lie past the end, and
        // advancing the iterator that far would be undefined.
        if (nIndex >= friendList.size()) {
            return;
        }
        auto it = friendList.cbegin();
        std::advance(it, static_cast<std::ptrdiff_t>(nIndex));
        // The length is passed explicitly because the record's name may lack a terminator.
        const std::string strName(it->name, FriendNameLength(*it));
        selectedFriendId = it->roleid;
        CPopUpPage* pPopUp = pTable ? pTable->GetPopUpPage() : nullptr;
        if (!pPopUp) {
            return;
        }
        if (pPopUp->IsVisible() && pPopUp->OpenedFrom() == CPopUpPage::POP_FROM_FRIENDPAGE) {
            // The open popup follows the new friend without reopening.
            if (pPopUp->playerName != strName) {
                pPopUp->playerName = strName;
                pPopUp->playerId = static_cast<uint32_t>(it->roleid);
            }
        } else {
            pPopUp->playerName = strName;
            pPopUp->playerId = static_cast<uint32_t>(it->roleid);
            pPopUp->Open(CPopUpPage::POP_FROM_FRIENDPAGE, nullptr);
        }
        // The popup goes to where the finger was lifted, as stored by TouchEnded.
        pPopUp->MoveTo(static_cast<int>(releaseX), static_cast<int>(releaseY));
        return;
    }
}

bool CFriendPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // The latest finger takes over, and moves and releases of an earlier one are ignored from here
    // on.
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    if (IsActive() && hud::Inside(hud::Rect(this, kFriendListArea), pt.x, pt.y)) {
        touchBeginX = pt.x;
        touchBeginTime = vx::time::GetCurTime();
        // Holds back AutoMove, which would otherwise pull the page home under the finger.
        dragging = true;
    } else {
        m_bar.TouchBegan(this, pt.x, pt.y);
    }
    return bResult;
}

bool CFriendPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const cc::CCPoint prev = pTouch->getPreviousLocation();
    const RECTF area = hud::Rect(this, kFriendListArea);
    // Both ends of the step must lie in the list, so a finger sliding in from outside does not
    // make the page jump.
    if (hud::Inside(area, pt.x, pt.y) && hud::Inside(area, prev.x, prev.y)) {
        slideOffset = static_cast<int>(static_cast<float>(slideOffset) + pt.x - prev.x);
        dragging = true;
    } else {
        m_bar.TouchMoved(this, pt.x, pt.y);
    }
    return bResult;
}

bool CFriendPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (IsActive()) {
        touchEndTime = vx::time::GetCurTime();
        // A quick flick changes the page right away, however short the slide: to the right goes
        // back a page, to the left goes on. Slower drags are left to AutoMove, which judges by
        // distance.
        if (touchEndTime - touchBeginTime < kFriendFlickMs) {
            if (pt.x - touchBeginX > kFriendFlickDistance) {
                --currentPage;
            } else if (touchBeginX - pt.x > kFriendFlickDistance) {
                ++currentPage;
            }
        }
        // A flick may have stepped beyond either end, so the page is brought back between 0 and
        // LastPage.
        currentPage = currentPage < 0 ? 0 : (currentPage > LastPage() ? LastPage() : currentPage);
        dragging = false;
        releaseX = pt.x;
        releaseY = pt.y;
    }
    m_bar.TouchEnded();
    return bResult;
}

// ---- Frame ----

void CFriendPage::AutoMove()
{
    if (dragging || slideOffset == 0) {
        return;
    }
    // The step is 2.5 units per tick of elapsed time, so 16 ticks move 40.
    const int nStep = static_cast<int>(static_cast<float>(vx::time::GetTimeElapse()) / 20.0f * 50.0f);
    const int nHalf = static_cast<int>(hud::Width(hud::Rect(this, kFriendListArea)) * 0.5f);
    const int nLast = LastPage();
    // On the first page there is nothing to the left, so a slide to the right returns to 0 without
    // overshooting.
    if (currentPage == 0 && slideOffset >= 1) {
        slideOffset = slideOffset - nStep > 0 ? slideOffset - nStep : 0;
    } else if (currentPage < nLast && slideOffset <= -1) {
        if (-slideOffset < nHalf) {
            slideOffset = slideOffset + nStep < 0 ? slideOffset + nStep : 0;
        } else {
            slideOffset -= nStep;
            // At a full width the next page already stands where the current one belongs, so
            // resetting the offset and raising the page together shows no jump. Twice the half is
            // one less than an odd width.
            if (-slideOffset >= 2 * nHalf) {
                slideOffset = 0;
                ++currentPage;
            }
        }
    } else if (currentPage >= nLast && slideOffset <= -1) {
        // The last page has no successor, so it returns however far it was dragged.
        slideOffset = slideOffset + nStep < 0 ? slideOffset + nStep : 0;
    } else if (slideOffset >= 1) {
        if (slideOffset < nHalf) {
            slideOffset = slideOffset - nStep > 0 ? slideOffset - nStep : 0;
        } else {
            slideOffset += nStep;
            // The mirror case: a full width to the right makes the previous page the current one.
            if (slideOffset >= 2 * nHalf) {
                slideOffset = 0;
                --currentPage;
            }
        }
    }
}

void CFriendPage::BackgroundRender()
{
    hud::Halves(m_hBack[0], m_hBack[1]);
    hud::ResourceBar(this, m_pFont, 10000, gm::GetMainPlayer(), m_szValues);
    m_bar.Render(this, m_pFont);
}

void CFriendPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Moves the page first, so that the rows below are drawn at this frame's offset.
    AutoMove();
    BackgroundRender();
    vx::ui::Dialog::Render();
    const RECTF a = hud::Rect(this, 2001), b = hud::Rect(this, 2002);
    hud::IconAt(0, 189, a.left, a.top);
    hud::IconAt(12, 15, b.left, b.top);
    for (unsigned int nID : {2000u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->Render();
        }
    }
    hud::Frame(0, m_wGroupFrame, hud::Rect(this, 2003));
    DrawControl();
    for (unsigned int nID = 3001; nID <= 3005; ++nID) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->Render();
        }
    }
    hud::Frame(0, m_wListFrame, hud::Rect(this, kFriendListArea));
    RenderFriendList();
    // Drawn after the rows, so the control's own picture lies over them.
    if (vx::ui::Window* p = GetControl(kFriendListArea)) {
        p->Render();
    }
}

// Draws one page of rows shifted sideways by nOffset. The iterator and nFirst must name the same
// friend, since nFirst finds the occupation name in m_vOccNames.
void CFriendPage::RenderRows(std::list<s_friend>::const_iterator it, size_t nFirst, int nOffset)
{
    const RECTF area = hud::Rect(this, kFriendListArea);
    const float w1 = hud::Width(hud::Rect(this, 3001)), w2 = hud::Width(hud::Rect(this, 3002));
    const float w3 = hud::Width(hud::Rect(this, 3003)), w4 = hud::Width(hud::Rect(this, 3004));
    // The widths come from the heading controls, but 3005 is the second column on screen: the
    // order is 3001, 3005, 3002, 3003, 3004.
    const float w5 = hud::Width(hud::Rect(this, 3005));
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    const float x0 = static_cast<float>(nOffset);
    for (int k = 0; k < kPageRows && it != friendList.cend(); ++k, ++it) {
        const s_friend& f = *it;
        const RECTF row = hud::Rect(this, kFriendFirstRow + static_cast<unsigned int>(k));
        if (f.roleid == selectedFriendId) {
            // Positions are relative to the list area, because drawing happens inside its clip
            // rectangle. The fields of RECTF run left, right, top, bottom.
            hud::Frame(0, m_wSelection, RECTF{x0, x0 + hud::Width(row), row.top - area.top, row.bottom - area.top});
        }
        const float y = static_cast<float>(static_cast<int>(row.top - area.top + (hud::Height(row) - fs) / 2.0f));
        // Both are black; the offline colour has an alpha of 0x40, about a quarter, which makes
        // the row look faded.
        const uint32_t dwColour = f.online ? 0xFF000000u : 0x40000000u;
        // One byte more than the record's field, so a name filling all of it still gets its
        // terminator.
        char szName[sizeof(f.name) + 1];
        const size_t nName = FriendNameLength(f);
        std::memcpy(szName, f.name, nName);
        szName[nName] = '\0';
        char szValue[16], szLevel[16], szState[64] = {};
        vx::format::Format(szValue, sizeof(szValue), "%d", f.power);
        vx::format::Format(szLevel, sizeof(szLevel), "%d", f.level);
        GetStateData(szState, it, static_cast<int>(sizeof(szState)));
        const size_t nIndex = nFirst + static_cast<size_t>(k);
        // The bounds check gives a blank column if the names are fewer than the friends.
        const char* pszOcc = nIndex < m_vOccNames.size() ? m_vOccNames[nIndex].c_str() : "";
        m_pFont->BeginRenderText();
        FriendCentredText(m_pFont, x0, w1, y, szName, dwColour);
        FriendCentredText(m_pFont, x0 + w1, w5, y, szValue, dwColour);
        FriendCentredText(m_pFont, x0 + w1 + w5, w2, y, pszOcc, dwColour);
        FriendCentredText(m_pFont, x0 + w1 + w5 + w2, w3, y, szLevel, dwColour);
        FriendCentredText(m_pFont, x0 + w1 + w5 + w2 + w3, w4, y, szState, dwColour);
        m_pFont->EndRenderText();
    }
}

void CFriendPage::RenderFriendList()
{
    if (!m_pFont) {
        return;
    }
    const RECTF area = hud::Rect(this, kFriendListArea);
    const int nWidth = static_cast<int>(hud::Width(area));
    const int nLast = LastPage();
    auto pageStart = [this](int nPage) {
        auto it = friendList.cbegin();
        const size_t n = static_cast<size_t>(nPage) * kPageRows;
        // Stops at the end of the list, so a page beyond it yields cend and RenderRows draws
        // nothing.
        for (size_t i = 0; i < n && it != friendList.cend(); ++i) {
            ++it;
        }
        return it;
    };
    // Only rows that hold a friend can be tapped.
    for (int k = 0; k < kPageRows; ++k) {
        if (vx::ui::Window* pRow = GetControl(kFriendFirstRow + static_cast<unsigned int>(k))) {
            pRow->ShowWindow(static_cast<size_t>(currentPage * kPageRows + k) < friendList.size());
        }
    }
    // Clipping hides the parts of both pages that stick out of the area during a slide.
    vx::graphics::BeginClipRectRender(&area, 42);
    RenderRows(pageStart(currentPage), static_cast<size_t>(currentPage) * kPageRows, slideOffset);
    // The neighbour follows one width behind: with a width of 600 and an offset of 100 the
    // previous page is drawn at -500. The next page mirrors this, at 500 for an offset of -100.
    if (slideOffset > 0 && currentPage >= 1) {
        RenderRows(pageStart(currentPage - 1), static_cast<size_t>(currentPage - 1) * kPageRows,
                   slideOffset - nWidth);
    }
    if (slideOffset < 0 && currentPage < nLast) {
        RenderRows(pageStart(currentPage + 1), static_cast<size_t>(currentPage + 1) * kPageRows,
                   slideOffset + nWidth);
    }
    vx::graphics::EndClipRectRender();
    if (friendList.empty()) {
        return;
    }
    // At least 1 here, so the division by nPages below is defined; a single page still shows one
    // dot.
    const int nPages = nLast + 1;
    float fDotW = 0.0f, fDotH = 0.0f;
    hud::IconSize(0, 28, &fDotW, &fDotH);
    const float fPitch = fDotW + 2.0f;
    const int nTotal = static_cast<int>(static_cast<float>(nPages) * fPitch);
    const RECTF dots = hud::Rect(this, kFriendDots);
    const int xStart = static_cast<int>((dots.left + dots.right) / 2.0f - static_cast<float>(nTotal) / 2.0f);
    const int y = static_cast<int>((dots.top + dots.bottom) / 2.0f - fDotH / 2.0f);
    for (int i = 0; i < nPages; ++i) {
        // The spacing is the whole-number share of the total: a pitch of 17.5 and 3 pages give a
        // total of 52 and dots 17 apart. Icon 27 marks the current page.
        hud::IconAt(0, i == currentPage ? 27 : 28, static_cast<float>(xStart + i * (nTotal / nPages)),
                    static_cast<float>(y));
    }
}
