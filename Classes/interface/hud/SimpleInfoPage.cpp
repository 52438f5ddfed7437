/*
 * Draws the player's main information page and handles the touches on it: head and VIP icons,
 * name, fight power, money, stamina, experience, line, task and mail badges, online reward,
 * notices and improvement hints. Incoming notices are queued as raw records behind one icon, and
 * AnswerNotice takes them out one per click. A press is recorded by TouchBegan, cancelled by
 * TouchMoved when the finger slides off, and carried out by TouchEnded. Render rebuilds the hint
 * lists each frame, and the touch methods test against the rectangles it left behind.
 */
#include "interface/hud/SimpleInfoPage.h"

#include "interface/arena/TheChartsPage.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/activities/PrayPage.h"
#include "interface/activities/TaskPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PageOpening.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/HudRole.h"
#include "interface/items/PhysicalBuying.h"
#include "interface/login/LoginBoxes.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/social/FriendPage.h"
#include "interface/social/MyTeamPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

// "祈福尚未开启": the toast of a tap on the locked prayer button.
constexpr int kPrayLockedText = 11698;

#pragma pack(push, 1)
// Stop idle fight, (1,247)/277.
struct stStopGuaJiCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubId;
    int32_t nValue;
    uint8_t reserved[16];
};
// Line list request, (1,249).
struct stLineCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    int32_t nLineID;
    int32_t nCount;
};
// Team-invitation answer, (1,83).
struct stInviteAnswerCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwAnswer;
    uint32_t dwInviterID;
    uint32_t dwZero;
    uint8_t reason[68];
};
#pragma pack(pop)
// These sizes hold because of the one-byte packing and a head of 2 bytes: 2 + 4 + 4 + 4 + 16 = 30,
// 2 + 4 + 4 + 4 = 14 and 2 + 4 * 4 + 68 = 86. With normal alignment dwSeq would move to offset 4
// and shift the fields behind it.
static_assert(sizeof(stStopGuaJiCmd) == 30, "stop-idle-fight command is 30 bytes");
static_assert(sizeof(stLineCmd) == 14, "line request is 14 bytes");
static_assert(sizeof(stInviteAnswerCmd) == 86, "invitation answer is 86 bytes");

using pages::Table;

CPlayer* Me()
{
    return gm::GetMainPlayer();
}

vx::ui::Dialog* Page(int nSlot)
{
    CInterface* pTable = Table();
    return pTable ? pTable->GetPage(nSlot) : nullptr;
}

void OpenPage(int nSlot)
{
    vx::ui::Dialog* p = Page(nSlot);
    if (IsPageBuilt(p)) {
        p->Open();
    }
}

// The general hint opens the awakening, skill or equipment page of the
// fighting general through the page's own opening, which loads its list and
// the general's figures (a bare open shows an empty page).
void OpenFightingGeneralPage(CInterface* pTable, CPlayer* pPlayer, bool bWaken, bool bSkill)
{
    if (!pTable || !pPlayer) {
        return;
    }
    const uint32_t dwGeneral = static_cast<uint32_t>(pPlayer->getCurrentFightGeneralID());
    // Awakening goes before skill, and equipment is the rest. With both flags set the awakening
    // page is the one opened; if the table has no such page nothing opens, as there is no fall
    // back to the next kind.
    if (bWaken) {
        if (CMilitaryOfficerAwakenPage* p = pTable->GetMilitaryOfficerAwakenPage()) {
            p->Open(dwGeneral, 0.0f);
        }
    } else if (bSkill) {
        if (CMilitaryOfficerSkillPage* p = pTable->GetMilitaryOfficerSkillPage()) {
            p->Open(dwGeneral, 0.0f);
        }
    } else if (CMilitaryOfficerEquipmentPage* p = pTable->GetMilitaryOfficerEquipmentPage()) {
        p->Open(dwGeneral, 0.0f, 1, 0);
    }
}

// The role sheet opens through its own opening, which prepares the page.
void OpenRoleSheet()
{
    CInterface* pTable = Table();
    if (CFreshRoleAttributePage* p = pTable ? pTable->GetFreshRoleAttributePage() : nullptr) {
        p->Open(0);
    }
}

int32_t RecordI32(const CSimpleInfoPage::sparam& rec, size_t nOffset)
{
    // Copied bytewise because the offsets in use, such as 70 and 78, are not multiples of four and
    // a direct int read could be unaligned. The caller must keep offset + 4 inside the record.
    int32_t v = 0;
    std::memcpy(&v, rec.data + nOffset, 4);
    return v;
}

// A zero-terminated name read within its field of the record.
std::string RecordText(const CSimpleInfoPage::sparam& rec, size_t nOffset, size_t nWidth)
{
    const char* p = rec.data + nOffset;
    // The search stops at the field's width, so a name that fills its field without a terminator
    // is taken at full width and doesn't run into the next field.
    const void* pEnd = std::memchr(p, 0, nWidth);
    return std::string(p, pEnd ? static_cast<const char*>(pEnd) - p : nWidth);
}

void SendInviteAnswer(void* pParam, uint32_t dwAnswer)
{
    CPlayer* pPlayer = Me();
    if (!pPlayer) {
        return;
    }
    stInviteAnswerCmd cmd;
    Cmd::InitCommand(cmd, 1, 83);
    cmd.dwAnswer = dwAnswer;
    // The parameter points at the four bytes of the inviter's id that AnswerNotice hands to the
    // message box. Without it the field stays as InitCommand left it.
    if (pParam) {
        std::memcpy(&cmd.dwInviterID, pParam, 4);
    }
    pPlayer->SendCmdToMe(&cmd.head, static_cast<int>(sizeof(cmd)));
}

bool IsActivityOpen(int nActivity)
{
    return gm::IsActivityEnabled(nActivity);
}

}  // namespace

CSimpleInfoPage::~CSimpleInfoPage()
{
    vx::graphics::DeleteTexture(m_hLineTexture);
}

bool CSimpleInfoPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // A repeated Create would otherwise lose the handle of the texture loaded the time before.
    vx::graphics::DeleteTexture(m_hLineTexture);
    m_hLineTexture = vx::graphics::CreateTexture("interfacetexture/loading_3.png");
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wCaptionFrame);
    SetShowFightPower(false);
    if (vx::ui::Window* p = GetControl(7002)) {
        p->SetCanBeActive(false);
    }
    if (vx::ui::Window* p = GetControl(10000)) {
        p->ShowWindow(false);
    }
    m_bNoticeShown = false;
    m_noticeAnim.dwAnimID = 20;
    m_rewardAnim.dwAnimID = 62;
    m_badgeAnim.dwAnimID = 63;
    m_controlAnim.dwAnimID = 21;
    // A count other than 0 marks the effect as over: Render plays it while dwTimes is 0, so it
    // stays silent until PlayEffectOnControl resets the count.
    m_controlAnim.dwTimes = 2;
    m_autoWalkAnim.dwAnimID = 48;
    // Id 0 stands for no effect here; Render plays the fight power animation for id 19 alone.
    m_powerAnim.dwAnimID = 0;
    for (auto& anim : m_hintAnim) {
        anim.dwAnimID = 43;
    }
    m_vInvite.reserve(8);
    m_vFriend.reserve(8);
    m_vLadder.reserve(2);
    m_vHintKind.reserve(8);
    m_vHintRect.reserve(8);
    return bLoaded;
}

// ---- Notices ----

void CSimpleInfoPage::QueueNotice(std::vector<sparam>& list, const char* pData, int nLength, int nValue,
                                  bool bReplace)
{
    // The record starts zeroed, so the bytes behind a short payload are equal in two records and
    // can't spoil the comparison below. The three callers have already limited the length to 0 to
    // 255.
    sparam rec{};
    std::memcpy(rec.data, pData, static_cast<size_t>(nLength));
    rec.nValue = nValue;
    // Replacing keeps just the newest record, as the ladder notice wants; otherwise records
    // collect in order of arrival.
    if (bReplace) {
        list.clear();
    } else {
        // The same request again: equal fields after the head (command, sub-command and
        // sequence number, which differs between two sendings).
        constexpr size_t kHead = 6;
        // nValue takes no part in the comparison, so the same request with another value still
        // counts as a repeat. A repeat returns at once and leaves the icon's animation running
        // undisturbed.
        for (const sparam& queued : list) {
            if (std::memcmp(queued.data + kHead, rec.data + kHead, sizeof(rec.data) - kHead) == 0) {
                return;
            }
        }
    }
    list.push_back(rec);
    m_noticeAnim.dwCurTime = 0;
    m_noticeAnim.dwTimes = 0;
}

void CSimpleInfoPage::UpdateNoticeIcon()
{
    // The flag and control 10000 are derived from the three queues, so this must run after each
    // change to one of them; else the icon would stay for an empty queue or be absent for a filled
    // one.
    m_bNoticeShown = !m_vInvite.empty() || !m_vFriend.empty() || !m_vLadder.empty();
    if (vx::ui::Window* p = GetControl(10000)) {
        p->ShowWindow(m_bNoticeShown);
    }
}

void CSimpleInfoPage::yaoqingtishi(char* pData, int nLength, int nValue)
{
    // The limit protects the copy into the record, and a negative length would turn into a huge
    // size there.
    if (!pData || nLength < 0 || nLength > 255) {
        return;
    }
    CInterface* pTable = Table();
    CMyTeamPage* pTeam = pTable ? pTable->GetMyTeamPage() : nullptr;
    // A player already in a team gets no invitation queued. When the team page can't be reached
    // the membership is unknown and the invitation is kept.
    if (!(pTeam && pTeam->IsMeInTeam(0) == 1)) {
        QueueNotice(m_vInvite, pData, nLength, nValue);
    }
    UpdateNoticeIcon();
}

void CSimpleInfoPage::addfriendtishi(char* pData, int nLength, int nValue)
{
    if (!pData || nLength < 0 || nLength > 255) {
        return;
    }
    uint32_t dwRequester = 0;
    // The requester's id takes bytes 70 to 73, so at least 74 bytes are needed to read it; a
    // shorter payload is checked with id 0.
    if (nLength >= 74) {
        std::memcpy(&dwRequester, pData + 70, 4);
    }
    CInterface* pTable = Table();
    CFriendPage* pFriends = pTable ? pTable->GetFriendPage() : nullptr;
    if (!(pFriends && pFriends->IsMyFrined(dwRequester))) {
        QueueNotice(m_vFriend, pData, nLength, nValue);
    }
    UpdateNoticeIcon();
}

void CSimpleInfoPage::addladderfightfailtishi(char* pData, int nLength, int nValue)
{
    if (!pData || nLength < 0 || nLength > 255) {
        return;
    }
    // A new ladder notice replaces the one waiting, so this queue holds one record at most.
    QueueNotice(m_vLadder, pData, nLength, nValue, true);
    UpdateNoticeIcon();
}

void CSimpleInfoPage::AnswerNotice()
{
    CInterface* pTable = Table();
    CMsgBoxPage* pBox = pTable ? pTable->GetMsgBoxPage() : nullptr;
    // One click answers one record: friend requests first, then team invitations, then the ladder
    // notice. The oldest record is copied out before the erase, which would otherwise move another
    // one into its place, and it is gone even if no page or box can be opened for it.
    if (!m_vFriend.empty()) {
        const sparam rec = m_vFriend.front();
        m_vFriend.erase(m_vFriend.begin());
        if (CFriendPage* pFriends = pTable ? pTable->GetFriendPage() : nullptr) {
            // Layout as read here: one name field from byte 6 to 37, another from 38 to 69, then
            // an id at 70 and one at 78. Each name is cut at 32 bytes by RecordText.
            pFriends->IsAgreeAddFriend(static_cast<uint32_t>(RecordI32(rec, 78)),
                                       static_cast<uint32_t>(RecordI32(rec, 70)), RecordText(rec, 38, 32).c_str(),
                                       RecordText(rec, 6, 32).c_str());
        }
    } else if (!m_vInvite.empty()) {
        const sparam rec = m_vInvite.front();
        m_vInvite.erase(m_vInvite.begin());
        const int nScene = RecordI32(rec, 10);
        const int nLevel = RecordI32(rec, 14);
        const std::string strInviter = RecordText(rec, 26, 32);
        const char* pszScene = nullptr;
        const char* pszLevel = nullptr;
        // Scene 0 has no configuration to look up; text 100087 serves for both the scene and the
        // level.
        if (nScene == 0) {
            pszScene = pszLevel = hud::Text(100087);
        } else {
            // The level comes from the payload and is checked before the cast to the enum. Levels
            // 0 to 2 take texts 100088 to 100090; any other level leaves both names null, and then
            // no question is opened.
            SceneConfig* pConfig = nLevel >= 0 && nLevel <= 2
                                       ? SceneConfigMgr::GetInstance()->getSceneConfig(
                                             static_cast<unsigned>(nScene), static_cast<ESCENELEVEL>(nLevel))
                                       : nullptr;
            if (pConfig && *hud::Text(pConfig->scenenameid)) {
                pszScene = hud::Text(pConfig->scenenameid);
            }
            if (nLevel >= 0 && nLevel <= 2 && *hud::Text(100088 + nLevel)) {
                pszLevel = hud::Text(100088 + nLevel);
            }
        }
        if (pszScene && pszLevel && pBox) {
            char szQuestion[128];
            // For these four scenes the question names the inviter and the scene but not the
            // level, so its text takes one argument less.
            if (nScene == 1301 || nScene == 2301 || nScene == 3301 || nScene == 4301) {
                vx::format::Format(szQuestion, sizeof(szQuestion), hud::Text(102234), strInviter.c_str(), pszScene);
            } else {
                vx::format::Format(szQuestion, sizeof(szQuestion), hud::Text(100061), strInviter.c_str(), pszScene,
                                   pszLevel);
            }
            pBox->Open(szQuestion, EMSG_YESNO, &AcceptInvitJoinTeam1, &RefuseInvitJoinTeam1, 30138, 30139, 30140,
                       false, false);
            // Both answers carry the same four bytes from offset 6, which SendInviteAnswer puts
            // into the command as the inviter's id; yes and no differ in dwAnswer alone.
            pBox->SetParamYes(rec.data + 6, 4);
            pBox->SetParamNo(rec.data + 6, 4);
        }
    } else if (!m_vLadder.empty()) {
        const sparam rec = m_vLadder.front();
        m_vLadder.erase(m_vLadder.begin());
        if (pBox) {
            char szText[512];
            vx::format::Format(szText, sizeof(szText), hud::Text(30499), RecordI32(rec, 22));
            // No callback is given for the no button, so declining runs nothing from here, while
            // yes enters the scene.
            pBox->Open(szText, EMSG_YESNO, &enjoyto1109toladderfight1, nullptr, 30748, 30137, 30140, false, false);
        }
    }
    UpdateNoticeIcon();
}

// ---- Commands ----

void CSimpleInfoPage::SendStopIdleFight()
{
    stStopGuaJiCmd cmd;
    Cmd::InitCommand(cmd, 1, Cmd::MSG_CG_MESSAGEEXT);
    // The message type is shared by several requests; the sub id 277 is what makes this one the
    // stop of the idle fight.
    cmd.dwSubId = 277;
    cmd.nValue = 1;
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
}

void CSimpleInfoPage::SendLineRequest()
{
    stLineCmd cmd;
    Cmd::InitCommand(cmd, 1, 249);
    cmd.nLineID = -1;
    cmd.nCount = 0;
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 249, 0);
}

void AcceptInvitJoinTeam1(void* pParam)
{
    SendInviteAnswer(pParam, 1);
}

void RefuseInvitJoinTeam1(void* pParam)
{
    SendInviteAnswer(pParam, 0);
}

void enjoyto1109toladderfight1(void* pParam)
{
    (void)pParam;
    EnterScene(3, 0);
}

// ---- Operations of other parts ----

void CSimpleInfoPage::PlayFightPowerChangeEffect(bool bPlay)
{
    // The sound comes with both values of bPlay, also when the call just switches the animation
    // off. Render plays it once more when the animation has run through.
    PlayUiSoundEffect(26);
    m_powerAnim.dwAnimID = bPlay ? 19 : 0;
    m_powerAnim.dwCurTime = 0;
    m_powerAnim.dwTimes = 0;
}

void CSimpleInfoPage::PlayEffectOnControl(int nControlID)
{
    vx::ui::Window* p = GetControl(static_cast<unsigned int>(nControlID));
    if (!p) {
        return;
    }
    const RECTF rc = hud::Rect(p);
    float w = 0.0f;
    float h = 0.0f;
    hud::IconSize(110, 1, &w, &h);
    // The effect is centred on the control: one reaching from 100 to 200 with an icon 40 wide
    // gives 150 - 20 = 130. The position is fixed at this moment and doesn't follow a control that
    // moves later.
    m_fEffectX = (rc.left + rc.right) / 2.0f - w / 2.0f;
    m_fEffectY = (rc.top + rc.bottom) / 2.0f - h / 2.0f;
    m_controlAnim.dwCurTime = 0;
    m_controlAnim.dwTimes = 0;
}

void CSimpleInfoPage::SetShowFightPower(bool bShow)
{
    // The caption lasts as long as the finger is down: TouchBegan switches it on over control 7000
    // and TouchEnded switches it off. The flag also makes Render draw the frame and
    // FreshPlayerDate the second row of digits.
    m_bShowCaption = bShow;
    hud::SetText(GetControl(7002), bShow ? hud::Text(20400) : "");
}

void CSimpleInfoPage::TouchGouMaiTiLi()
{
    CPlayer* pPlayer = Me();
    if (!pPlayer) {
        return;
    }
    // Buying is offered below the maximum; at or above it the player gets a toast instead,
    // provided the VIP table is loaded.
    if (pPlayer->GetVarInt("VIT_POINT") < hudrole::StaminaMax(pPlayer)) {
        // The town's own purchase: the page asks the server and hands (0, 0) back.
        CInterface* pTable = Table();
        if (CPhysicalBuying* pBuy = pTable ? pTable->GetPhysicalBuying() : nullptr) {
            pBuy->Open(0, 0);
        }
    } else if (celldb("viplist")) {
        gm::TNoastL(10651, 0x00CCFF);
    }
}

RECTF CSimpleInfoPage::GetRoleRectf()
{
    return hud::Rect(this, 1004);
}

void CSimpleInfoPage::SetAutPathSeqAnim()
{
    m_autoWalkAnim.dwCurTime = 0;
    m_autoWalkAnim.dwTimes = 0;
}

bool CSimpleInfoPage::GetOpenClothingBags()
{
    // True just while a finger holds a reward box that was ready, since m_nBoxPressed is set by
    // TouchBegan and cleared by moving off or by the release.
    return IsActivityOpen(30060) && m_nBoxPressed != -1;
}

int CSimpleInfoPage::FirstOpenBox()
{
    CPlayer* pPlayer = Me();
    if (!pPlayer) {
        return 0;
    }
    // A variable above 0 marks a box as taken, and the boxes come strictly in order: with the
    // first at 1 and the second at 0 the answer is 2. The answer 0 means that all three are taken
    // or that there is no player.
    for (int n = 1; n <= 3; ++n) {
        char szVar[48];
        vx::format::Format(szVar, sizeof(szVar), "FM_DAY_ONLINE_REWARD_%d", n);
        if (pPlayer->GetVarInt(szVar) <= 0) {
            return n;
        }
    }
    return 0;
}

int CSimpleInfoPage::OnlineSeconds()
{
    CPlayer* pPlayer = Me();
    if (!pPlayer) {
        return 0;
    }
    // The time since the stamp DayOnlineTime plus the seconds already stored: at server time 1000
    // with stamp 400 and 300 stored the answer is 900.
    return static_cast<int>(gm::GetServiceTimeUN()) - pPlayer->GetVarInt("DayOnlineTime") +
           pPlayer->GetVarInt("FM_DAY_ONLINE");
}

void CSimpleInfoPage::RemainText(int nSeconds, char* pOut, size_t nSize)
{
    // Minutes don't roll over into hours, and seconds get a leading zero: 125 gives 2:05 and 3600
    // gives 60:00. The caller passes positive remainders only.
    const int nMin = nSeconds / 60;
    const int nSec = nSeconds % 60;
    vx::format::Format(pOut, nSize, nSec < 10 ? "%d:0%d" : "%d:%d", nMin, nSec);
}

int CSimpleInfoPage::VipIcon(int nLevel)
{
    // The icons lie in separate runs: level 0 takes 18, levels 1 to 12 their own number, and 13 to
    // 15 take 36 to 38. For -1 the caller draws no VIP icon.
    if (nLevel == 0) {
        return 18;
    }
    if (nLevel >= 1 && nLevel <= 12) {
        return nLevel;
    }
    if (nLevel >= 13 && nLevel <= 15) {
        return 36 + (nLevel - 13);
    }
    return -1;
}

// ---- Drawing ----

void CSimpleInfoPage::DrawPressed(unsigned int nSet, unsigned int nIcon, unsigned int nControlID, bool bPressed,
                                  bool bGray)
{
    const RECTF rc = hud::Rect(this, nControlID);
    // The pressed look is the same icon on a rectangle enlarged by 5; the touch area keeps its
    // normal size.
    hud::Icon(nSet, nIcon, bPressed ? hud::Grow(rc, 5.0f) : rc, 0xFFFFFFFF, bGray);
}

void CSimpleInfoPage::DrawNoticeIcon()
{
    if (!m_bNoticeShown) {
        return;
    }
    const RECTF rc = hud::Rect(this, 10000);
    if (!m_vInvite.empty() || !m_vFriend.empty()) {
        // When both lists hold records the invitation's value selects the icon, otherwise the
        // friend request's.
        const int32_t v = !m_vInvite.empty() ? m_vInvite.front().nValue : m_vFriend.front().nValue;
        static const int kIcons[6] = {13, 14, 2, 3, 13, 13};
        // Values 1 to 6 index the table shifted by one, so 3 takes icon 2. Any other value takes
        // icon 0, which keeps the index inside the table.
        hud::Icon(3, v >= 1 && v <= 6 ? static_cast<unsigned int>(kIcons[v - 1]) : 0u, rc);
    } else if (!m_vLadder.empty()) {
        hud::Icon(8, 0, rc);
    } else {
        return;
    }
    m_noticeAnim.dwCurTime += vx::time::GetTimeElapse();
    vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left - 25.0f, rc.top - 25.0f, m_noticeAnim, 0xFFFFFFFF,
                                                     1.0f);
}

void CSimpleInfoPage::DrawStrips()
{
    float w = 0.0f;
    float h = 0.0f;
    hud::IconSize(25, 64, &w, &h);
    // Tiles advance by half their width and so overlap by half. With a tile 64 wide and a strip of
    // 640 the step is 32 and 20 tiles are drawn.
    const float fStep = w / 2.0f;
    // An icon without a size would make the tile count below a division by zero.
    if (fStep <= 0.0f) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const RECTF rcLeft = hud::Rect(this, 1000);
    const RECTF rcRight = hud::Rect(this, 1001);
    pUI->DrawIconBegin(25, false);
    const int nLeft = static_cast<int>(hud::Width(rcLeft) / fStep);
    for (int i = 0; i < nLeft; ++i) {
        pUI->DrawIcon(rcLeft.left + fStep * static_cast<float>(i), rcLeft.top, w, hud::Height(rcLeft), 0xFFFFFFFF, 64);
    }
    // The right strip takes the count computed from the left one, so the two controls must have
    // the same width in the layout. Its tiles are turned by 180 degrees.
    for (int i = 0; i < nLeft; ++i) {
        pUI->DrawIconRotation(rcRight.left + fStep * static_cast<float>(i), rcRight.top, w, hud::Height(rcRight),
                              0xFFFFFFFF, 64, 180.0f);
    }
    pUI->DrawIconEnd();
}

void CSimpleInfoPage::DrawLeftButtons()
{
    CPlayer* pPlayer = Me();
    CInterface* pTable = Table();
    CNewCreateRolePage* pRoles = pTable ? pTable->GetNewCreateRolePage() : nullptr;
    if (pRoles) {
        // The head picture depends on the occupation. The player is used without a check here and
        // in the other drawing steps, because Render has returned before them when there is none.
        const CNewCreateRolePage::tagNewRoleInfo* pInfo =
            pRoles->FindModelInfo(static_cast<int>(pPlayer->GetOcupation()));
        DrawPressed(pInfo ? static_cast<unsigned int>(pInfo->nMinHeadImageSet) : 0u,
                    pInfo ? static_cast<unsigned int>(pInfo->nMinHeadIcon) : 0u, 1004, m_nLeftPressed == 0);
    }
    DrawPressed(25, 40, 2000, m_nLeftPressed == 1);
    const int nVipIcon = VipIcon(hudrole::VipLevel(pPlayer));
    float w = 0.0f;
    float h = 0.0f;
    if (nVipIcon >= 0 && hud::IconSize(25, static_cast<unsigned int>(nVipIcon), &w, &h)) {
        const RECTF rc = hud::Rect(this, 2000);
        const float cx = (rc.left + rc.right) / 2.0f;
        const float cy = (rc.top + rc.bottom) / 2.0f;
        hud::Icon(25, static_cast<unsigned int>(nVipIcon), RECTF{cx - w / 2.0f, cx + w / 2.0f, cy - h / 2.0f, cy + h / 2.0f});
    }
    // The variable decides both looks of the prayer button: at 1 or more it is normal and can look
    // pressed, below that it is gray with a band and text 11016. TouchBegan tests the same
    // variable, so the two must change together.
    const bool bPray = pPlayer->GetVarInt("function_pray") >= 1;
    DrawPressed(0, 48, 2007, bPray && m_nLeftPressed == 4, !bPray);
    if (!bPray) {
        // The lock band of the locked entries across the button's top.
        float fBannerW = 0.0f, fBannerH = 0.0f;
        hud::IconSize(15, 9, &fBannerW, &fBannerH);
        const RECTF rc = hud::Rect(this, 2007);
        const RECTF banner{rc.left, rc.right, rc.top, rc.top + fBannerH};
        hud::Icon(15, 19, banner);
        if (vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0)) {
            pFont->BeginRenderText();
            pFont->RenderText(banner, hud::Text(11016), 0xFFCBCBCBu, 0.9f);
            pFont->EndRenderText();
        }
    }
    DrawPressed(0, 48, 2004, m_nLeftPressed == 3);
    DrawPressed(25, 20, 2006, m_nLeftPressed == 2);
}

void CSimpleInfoPage::DrawLine()
{
    // The picture is the background of the text; without it the line number isn't drawn either.
    if (!m_hLineTexture) {
        return;
    }
    const RECTF rc = hud::Rect(this, 1005);
    vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFF, m_hLineTexture, false);
    if (!m_pFont) {
        return;
    }
    char sz[64];
    vx::format::Format(sz, sizeof(sz), hud::Text(11428), Me()->GetLineId());
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc, sz, 0xFFD47C25, 0xFF000000, 1.0f, 1.0f);
    m_pFont->EndRenderText();
}

void CSimpleInfoPage::DrawFunctionIcons()
{
    CPlayer* pPlayer = Me();
    CPromptGuide* pGuide = gm::GetPromptGuide();
    const int nTasks = pGuide ? pGuide->GetExistTaskNumber() : 0;
    const int nMails = pGuide ? static_cast<int>(pGuide->GetMailListNoReadNumber()) : 0;
    m_nLastTaskCount = nTasks;
    m_nLastMailCount = nMails;
    // The task icon is drawn for everyone, the next three depend on a variable of the player.
    // TouchBegan repeats the same conditions; if they drift apart, an invisible icon could be
    // pressed or a visible one be dead.
    DrawPressed(0, 62, 4003, m_nIconSelected == 1);
    const bool bMail = pPlayer->GetVarInt("mainbar_vicon_3") > 0;
    if (bMail) {
        DrawPressed(0, 65, 4000, m_nIconSelected == 2);
    }
    if (pPlayer->GetVarInt("mainbar_vicon_2") > 0) {
        DrawPressed(0, 74, 4002, m_nIconSelected == 3);
    }
    if (pPlayer->GetVarInt("function_gameactivitynotice") > 0) {
        DrawPressed(0, 64, 4001, m_nIconSelected == 4);
    }
    auto badge = [&](unsigned int nID, int nCount) {
        if (nCount == 0) {
            return;
        }
        const RECTF rc = hud::Rect(this, nID);
        m_badgeAnim.dwCurTime += vx::time::GetTimeElapse();
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, m_badgeAnim, 0xFFFFFFFF, 1.0f);
        if (m_pFont) {
            char sz[16];
            vx::format::Format(sz, sizeof(sz), "%d", nCount);
            // The count sits on the icon's lower right corner in a box of 28 x 28, reaching 10
            // beyond the right edge and 13 below the bottom.
            const RECTF rcText{rc.right - 18.0f, rc.right + 10.0f, rc.bottom - 15.0f, rc.bottom + 13.0f};
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rcText, sz, 0xFFFFEA00, 0xFFFFEA00, 0xFFFF8400, 0xFFFF8400, 0xFF000000, 1.0f, 0.9f);
            m_pFont->EndRenderText();
        }
    };
    badge(4003, nTasks);
    // The mail badge follows its icon: unread mails show no count while the icon itself is locked.
    if (bMail) {
        badge(4000, nMails);
    }
}

void CSimpleInfoPage::DrawRewardBox()
{
    if (!IsActivityOpen(30060)) {
        return;
    }
    // Box 0 means that nothing is left to collect, and the button disappears altogether.
    const int nBox = FirstOpenBox();
    if (nBox == 0) {
        return;
    }
    const RECTF rc = hud::Rect(this, 1008);
    DrawPressed(27, 2, 1008, m_nBoxPressed != -1);
    zConfigTable* pTable = GetOnlineRewardTable();
    // The row number is the box number. Without the table the requirement is 0 and the box counts
    // as ready; TouchBegan computes it in the same way.
    const int nRequired = pTable ? pTable->cellToInt32(static_cast<uint32_t>(nBox), "online") : 0;
    const int nOnline = OnlineSeconds();
    if (!m_pFont) {
        return;
    }
    char sz[64];
    // Until the box is ready the time still to wait is shown, afterwards text 40655. Equal times
    // count as ready here, in the glow below and in TouchBegan.
    if (nOnline < nRequired) {
        RemainText(nRequired - nOnline, sz, sizeof(sz));
    } else {
        vx::format::Format(sz, sizeof(sz), "%s", hud::Text(40655));
    }
    m_pFont->BeginRenderText();
    // The measured width is scaled by 0.8 like the text itself, or it would sit off centre: a text
    // of 50 on a control of 100 is drawn 40 wide with a margin of 30.
    m_pFont->RenderText(rc.left + (hud::Width(rc) - m_pFont->GetWidthFromString(sz) * 0.8f) / 2.0f, rc.bottom, sz,
                        0xFFFFFFFF, 0.8f);
    m_pFont->EndRenderText();
    if (nOnline >= nRequired) {
        const RECTF rcGlow = hud::Grow(rc, 32.0f);
        m_rewardAnim.dwCurTime += vx::time::GetTimeElapse();
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rcGlow.left, rcGlow.top, hud::Width(rcGlow),
                                                         hud::Height(rcGlow), m_rewardAnim, 0xFFFFFFFF);
    }
}

void CSimpleInfoPage::DrawDigits(const char* pszDigits, unsigned int nControlID)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (!pUI->GetImageSet(5)) {
        return;
    }
    const RECTF rc = hud::Rect(this, nControlID);
    // The control has the size of one digit, and the number grows to the right from it. The step
    // is 0.85 of the width cut to whole pixels: a width of 20.6 gives 20 * 0.85 = 17.
    const float fShift = static_cast<float>(static_cast<int>(hud::Width(rc))) * 0.85f;
    pUI->DrawIconBegin(5, false);
    for (size_t i = 0; pszDigits[i]; ++i) {
        // The digits' icons are found by character code plus 2, so '0' (48) is icon 50 and '7'
        // (55) is icon 57. Text other than digits would pick unrelated icons.
        pUI->DrawIcon(rc.left + static_cast<float>(i) * fShift, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFF,
                      static_cast<unsigned int>(static_cast<unsigned char>(pszDigits[i]) + 2));
    }
    pUI->DrawIconEnd();
}

void CSimpleInfoPage::FreshPlayerDate()
{
    CPlayer* pPlayer = Me();
    if (!pPlayer || !m_pFont) {
        return;
    }
    const float fSize = static_cast<float>(m_pFont->GetFontSize());
    char sz[128];
    const RECTF rcName = hud::Rect(this, 6001);
    vx::format::Format(sz, sizeof(sz), hud::Text(11980), pPlayer->GetName(), hudrole::RoleLevel(pPlayer));
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rcName.left, rcName.top + (hud::Height(rcName) - fSize) / 2.0f, sz, 0xFFFFFFFF, 1.0f);
    m_pFont->EndRenderText();

    char szPower[16];
    vx::format::Format(szPower, sizeof(szPower), "%d", hudrole::FightPower(pPlayer));
    DrawDigits(szPower, 1003);
    // While the caption is open the same number is drawn a second time, in control 7003.
    if (m_bShowCaption) {
        DrawDigits(szPower, 7003);
    }
    hud::Icon(0, 29, hud::Rect(this, 3000));
    hud::Icon(0, 30, hud::Rect(this, 3002));
    hud::Icon(0, 31, hud::Rect(this, 2001));
    for (unsigned int nID : {3001u, 3003u, 2003u}) {
        hud::Icon(25, 21, hud::Rect(this, nID));
    }
    char szGold[32];
    char szMoney[32];
    vx::format::Format(szGold, sizeof(szGold), "%d", static_cast<int>(hudrole::Gold(pPlayer)));
    vx::format::Format(szMoney, sizeof(szMoney), "%d", static_cast<int>(hudrole::Money(pPlayer)));
    m_pFont->BeginRenderText();
    // Draws text centred vertically in a control and 5 in from its left. It belongs between
    // BeginRenderText and EndRenderText, as the calls below do.
    auto cell = [&](unsigned int nID, const char* pszText) {
        const RECTF rc = hud::Rect(this, nID);
        m_pFont->RenderText(rc.left + 5.0f, rc.top + (hud::Height(rc) - fSize) / 2.0f, pszText, 0xFFFFFFFF, 1.0f);
    };
    cell(3001, szGold);
    cell(3003, szMoney);
    const int nMax = hudrole::StaminaMax(pPlayer);
    // A maximum of 0 means there is no usable stamina limit for the player; the field is then left
    // blank instead of showing a number over 0.
    if (GetRolevitTable() && nMax != 0) {
        char szVit[48];
        vx::format::Format(szVit, sizeof(szVit), "%d/%d", pPlayer->GetVarInt("VIT_POINT"), nMax);
        cell(2003, szVit);
    }
    m_pFont->EndRenderText();
    hud::Icon(25, 82, hud::Rect(this, 5000));
    hud::Icon(25, 69, hud::Rect(this, 2002));
    RECTF rcBar = hud::Rect(this, 2005);
    // The bar is cut to the share of experience reached: 0.25 of a control 400 wide gives 100. At
    // 0 the width vanishes and the icon isn't drawn at all.
    rcBar.right = rcBar.left + hudrole::ExpFraction(pPlayer) * hud::Width(rcBar);
    if (rcBar.right > rcBar.left) {
        hud::Icon(25, 66, rcBar);
    }
}

void CSimpleInfoPage::BuildHints()
{
    CPlayer* pPlayer = Me();
    // Both lists are emptied together because position n in one belongs to position n in the
    // other. DrawHints fills the rectangles afterwards.
    m_vHintKind.clear();
    m_vHintRect.clear();
    const bool bUpgrade = pPlayer->GetVarInt("UPGRADE_OPEN") > 0;
    const bool bStrength = pPlayer->GetVarInt("STRENGTHENING_OPEN") > 0;
    const bool bInlay = pPlayer->GetVarInt("MOSAIC_OPEN") > 0;
    // One improvable slot among the nine is enough for the hint, and the break keeps it from being
    // added again for further slots. Each kind of improvement counts only once its own function is
    // open.
    for (int i = 0; i < 9; ++i) {
        if ((m_nUpEquip[i] && bUpgrade) || (m_nStrengthEquip[i] && bStrength) || (m_nInlay[i] && bInlay)) {
            // A kind is used twice: as icon number in image set 17 and as case label in
            // TouchEnded, where 5 opens a general's page, 6 the role sheet, 8 the meridian page
            // and 10 the skill page.
            m_vHintKind.push_back(6);
            break;
        }
    }
    if (m_bRoleSkill && pPlayer->GetVarInt("mainbar_hicon_7") > 0) {
        m_vHintKind.push_back(10);
    }
    if (m_bMeridian && pPlayer->GetVarInt("mainbar_hicon_9") > 0) {
        m_vHintKind.push_back(8);
    }
    // The general's flags matter only while a general is fighting; with id 0 there would be no one
    // to open the page for.
    if (pPlayer->GetVarInt("mainbar_hicon_10") > 0 && pPlayer->getCurrentFightGeneralID() != 0) {
        bool bAny = m_bGeneralWaken || m_bGeneralSkill;
        for (int i = 0; i < 9 && !bAny; ++i) {
            bAny = m_nGeneralUpEquip[i] || m_nGeneralStrengthEquip[i] || m_nGeneralInlay[i];
        }
        if (bAny) {
            m_vHintKind.push_back(5);
        }
    }
}

void CSimpleInfoPage::DrawHints()
{
    const size_t n = m_vHintKind.size();
    if (n == 0) {
        return;
    }
    const RECTF rcAnchor = hud::Rect(this, 10003);
    const float fStep = (hud::Width(rcAnchor) + 10.0f) / 2.0f;
    for (size_t i = 0; i < n; ++i) {
        RECTF rc = rcAnchor;
        // Centres the row on the anchor. With an anchor 50 wide the step is 30, so three hints
        // stand at -60, 0 and 60 and two at -30 and 30, which leaves 10 between neighbours.
        const float dx = -static_cast<float>(n - 1) * fStep + 2.0f * fStep * static_cast<float>(i);
        rc.left += dx;
        rc.right += dx;
        m_vHintRect.push_back(rc);
        // Selections from 6 upward are hints, so 6 is the first in the row and 7 the second.
        const bool bPressed = m_nIconSelected - 6 == static_cast<int>(i);
        // The ring under the icon: it marks the icon where it stands out, never hides its sign.
        if (i < 4) {
            m_hintAnim[i].dwCurTime += vx::time::GetTimeElapse();
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, m_hintAnim[i], 0xFFFFFFFF, 1.0f);
        }
        hud::Icon(17, static_cast<unsigned int>(m_vHintKind[i]), bPressed ? hud::Grow(rc, 5.0f) : rc);
    }
}

void CSimpleInfoPage::Render()
{
    CPlayer* pPlayer = Me();
    if (!IsVisible() || !pPlayer) {
        return;
    }
    // The font may not have been there when the page was created, so it is asked for again until
    // it is.
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    CScene* pScene = gm::GetCurrentScene();
    if (vx::ui::Window* p = GetControl(10001)) {
        // The stop button belongs to scene 949 and is hidden elsewhere, also while no scene is
        // loaded.
        p->ShowWindow(pScene && pScene->GetSceneID() == 949);
    }
    DrawNoticeIcon();
    DrawStrips();
    hud::Icon(25, 0, hud::Rect(this, 1002));
    if (m_bShowCaption) {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(hud::Rect(this, 7001), m_wCaptionFrame, false, 0xFFFFFFFF);
        vx::ui::Static::DrawImageEnd();
    }
    DrawLeftButtons();
    DrawLine();
    DrawFunctionIcons();
    DrawRewardBox();
    if (hudrole::RoleLevel(pPlayer) >= 21) {
        DrawPressed(6, 6, 10002, m_nIconSelected == 5);
    }
    // The dialog's controls come after the icons drawn above and the player's figures after the
    // controls; with another order the later layer would cover the earlier one.
    vx::ui::Dialog::Render();
    FreshPlayerDate();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (m_powerAnim.dwAnimID == 19) {
        const RECTF rc = hud::Rect(this, 1002);
        m_powerAnim.dwCurTime += vx::time::GetTimeElapse();
        pUI->DrawSequenceAnim(rc.left + 15.0f, rc.top + 15.0f, m_powerAnim, 0xFFFFFFFF, 1.0f);
        // After one full run the closing sound is played and a fresh animation state replaces the
        // finished one.
        if (m_powerAnim.dwTimes != 0) {
            PlayUiSoundEffect(26);
            m_powerAnim = vx::ui::Manager::tagSequecenAnim();
        }
    }
    // PlayEffectOnControl sets the count to 0; the drawing raises it after a run, which ends the
    // effect without a flag of its own.
    if (m_controlAnim.dwTimes == 0) {
        m_controlAnim.dwCurTime += vx::time::GetTimeElapse();
        pUI->DrawSequenceAnim(m_fEffectX, m_fEffectY, m_controlAnim, 0xFFFFFFFF, 1.0f);
    }
    if (!pPlayer->IsArrive() && !pPlayer->InAAI()) {
        const RECTF rc = hud::Rect(this, 1006);
        m_autoWalkAnim.dwCurTime += vx::time::GetTimeElapse();
        pUI->DrawSequenceAnim((rc.left + rc.right) / 2.0f - 128.0f, (rc.top + rc.bottom) / 2.0f - 19.5f,
                              m_autoWalkAnim, 0xFFFFFFFF, 1.0f);
    }
    // The order matters: BuildHints empties both lists, and DrawHints appends one rectangle per
    // hint. Drawing without building first would let the rectangles pile up from frame to frame.
    BuildHints();
    DrawHints();
}

// ---- Input ----

void CSimpleInfoPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(10001))) {
        if (CPlayer* pPlayer = Me()) {
            // The local walk is ended before the server is told to stop the idle fight: the queued
            // movement is cleared and the player counts as arrived, which also takes the auto-walk
            // animation off the page.
            pPlayer->KeyMoveClear();
            pPlayer->SetIsArrive(true);
        }
        GameManager::GetInstance()->SetGuideState(false);
        SendStopIdleFight();
        return;
    }
    if (loginui::Clicked(GetControl(10000))) {
        PlayUiSoundEffect(3);
        AnswerNotice();
    }
}

bool CSimpleInfoPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    // One finger operates the page at a time. Another finger is refused until the first is
    // released, so it can't overwrite or finish the first one's press.
    if (m_nTouchID != -1 && m_nTouchID != pTouch->getID()) {
        return false;
    }
    m_nTouchID = pTouch->getID();
    CPlayer* pPlayer = Me();
    if (!pPlayer) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    auto in = [&](unsigned int nID) { return hud::Inside(hud::Rect(this, nID), pt.x, pt.y); };
    if (m_nLeftPressed == -1) {
        // The two tables go together by position: control 1004 is press 0 and 2000 is press 1.
        // Control 2000 is tested before 1004, so it gets the touch where the two overlap.
        static const unsigned int kIDs[5] = {2000, 1004, 2006, 2004, 2007};
        static const int kPress[5] = {1, 0, 2, 3, 4};
        for (int i = 0; i < 5; ++i) {
            if (!in(kIDs[i])) {
                continue;
            }
            if (kPress[i] == 4 && pPlayer->GetVarInt("function_pray") < 1) {
                // Locked: say so, as the other locked entries do.
                gm::TNoastL(kPrayLockedText, 0xCCFF);
                return bResult;
            }
            m_nLeftPressed = kPress[i];
            PlayUiSoundEffect(1);
            return bResult;
        }
    }
    // Numbers 1 to 5 are the fixed icons and 6 upward the hints, as TouchEnded expects. The first
    // hit wins, so a fixed icon goes before a hint lying under it.
    if (m_nIconSelected == -1) {
        int nSelect = -1;
        if (in(4003)) {
            nSelect = 1;
        } else if (in(4000) && pPlayer->GetVarInt("mainbar_vicon_3") > 0) {
            nSelect = 2;
        } else if (in(4002) && pPlayer->GetVarInt("mainbar_vicon_2") > 0) {
            nSelect = 3;
        } else if (in(4001) && pPlayer->GetVarInt("function_gameactivitynotice") > 0) {
            nSelect = 4;
        } else if (in(10002) && hudrole::RoleLevel(pPlayer) >= 21) {
            nSelect = 5;
        } else {
            // These are the rectangles of the last drawn frame, so the touch is tested against
            // what the player saw.
            for (size_t i = 0; i < m_vHintRect.size(); ++i) {
                if (hud::Inside(m_vHintRect[i], pt.x, pt.y)) {
                    nSelect = 6 + static_cast<int>(i);
                    break;
                }
            }
        }
        if (nSelect != -1) {
            m_nIconSelected = nSelect;
            PlayUiSoundEffect(1);
            return bResult;
        }
    }
    if (!m_bShowCaption && in(7000)) {
        SetShowFightPower(true);
        return bResult;
    }
    if (!m_bLinePressed && in(1007)) {
        m_bLinePressed = true;
        return bResult;
    }
    if (m_nBoxPressed == -1 && IsActivityOpen(30060) && in(1008)) {
        const int nBox = FirstOpenBox();
        zConfigTable* pTable = GetOnlineRewardTable();
        const int nRequired = pTable && nBox ? pTable->cellToInt32(static_cast<uint32_t>(nBox), "online") : 0;
        // The box is remembered only when its time is reached, since the release then requests it
        // without looking at the time again. Otherwise a toast answers the press.
        if (nBox != 0 && OnlineSeconds() >= nRequired) {
            m_nBoxPressed = nBox;
        } else {
            gm::TNoastL(11999, 0x00CCFF);
        }
    }
    return bResult;
}

bool CSimpleInfoPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    auto in = [&](unsigned int nID) { return hud::Inside(hud::Rect(this, nID), pt.x, pt.y); };
    // Sliding off cancels a press for good; moving back onto the control doesn't restore it, the
    // player has to touch again.
    if (m_bLinePressed && !in(1007)) {
        m_bLinePressed = false;
        return bResult;
    }
    // Here the position is the press number itself, unlike the test order in TouchBegan: 0 is
    // control 1004 and 1 is 2000. A new button needs an entry in both places and a case in
    // TouchEnded.
    static const unsigned int kLeftIDs[5] = {1004, 2000, 2006, 2004, 2007};
    if (m_nLeftPressed >= 0 && m_nLeftPressed < 5 && !in(kLeftIDs[m_nLeftPressed])) {
        m_nLeftPressed = -1;
        return bResult;
    }
    // The leading 0 fills the unused place, because the selection numbers start at 1: number 3
    // finds control 4002.
    static const unsigned int kIconIDs[6] = {0, 4003, 4000, 4002, 4001, 10002};
    if (m_nIconSelected >= 1 && m_nIconSelected <= 5 && !in(kIconIDs[m_nIconSelected])) {
        m_nIconSelected = -1;
    } else if (m_nIconSelected >= 6) {
        const size_t n = static_cast<size_t>(m_nIconSelected - 6);
        // The hints are rebuilt each frame, so the row may have become shorter since the press;
        // the index is checked before the rectangle is read.
        if (n >= m_vHintRect.size() || !hud::Inside(m_vHintRect[n], pt.x, pt.y)) {
            m_nIconSelected = -1;
            PlayUiSoundEffect(1);
        }
    }
    if (m_nBoxPressed != -1 && !in(1008)) {
        m_nBoxPressed = -1;
    }
    return bResult;
}

bool CSimpleInfoPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Released before any action, so that the next finger is accepted whatever page opens below.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    CPlayer* pPlayer = Me();
    CInterface* pTable = Table();
    if (m_nIconSelected >= 6) {
        const size_t n = static_cast<size_t>(m_nIconSelected - 6);
        // The action follows the kind that stands at this position now. Both lists are checked
        // because they are filled in separate steps, and a release beside the icon opens nothing.
        if (n < m_vHintRect.size() && n < m_vHintKind.size() && hud::Inside(m_vHintRect[n], pt.x, pt.y)) {
            switch (m_vHintKind[n]) {
            case 5:
                OpenFightingGeneralPage(pTable, pPlayer, m_bGeneralWaken, m_bGeneralSkill);
                break;
            case 6:
                OpenRoleSheet();
                break;
            case 8:
                OpenMeridianSystemPage();
                break;
            case 10:
                OpenSkillPage();
                break;
            default:
                break;
            }
        }
        // Cleared here already; the switch on the selection further down then runs into its
        // default.
        m_nIconSelected = -1;
    }
    // A press on a left button goes before the line button. No position test is needed for either,
    // because TouchMoved has dropped the press if the finger left the control.
    if (m_nLeftPressed != -1) {
        switch (m_nLeftPressed) {
        case 0:
            OpenRoleSheet();
            break;
        case 1:
            OpenVipPage(nullptr);
            break;
        case 2:
            OpenCShoppingMallPage(0, nullptr);
            break;
        case 3:
            TouchGouMaiTiLi();
            break;
        case 4:
            if (CPrayPage* pPray = pTable ? pTable->GetPrayPage() : nullptr; IsPageBuilt(pPray)) {
                pPray->Open(nullptr);
            }
            break;
        default:
            break;
        }
        m_nLeftPressed = -1;
    } else if (m_bLinePressed) {
        SendLineRequest();
        m_bLinePressed = false;
    }
    switch (m_nIconSelected) {
    case 1:
        if (CTaskPage* pTasks = Table() ? Table()->GetTaskPage() : nullptr) {
            pTasks->Open(true);
        }
        break;
    case 2:
        OpenPage(101);
        break;
    case 3:
        if (CTheChartsPage* pCharts = Table() ? Table()->GetTheChartsPage() : nullptr) {
            pCharts->Open(2);
        }
        break;
    case 4:
        OpenPage(133);
        break;
    case 5:
        // The icon appears at level 21, but the walk to the NPC has its own minimum, kept as a
        // number in text 11725. A text that isn't a number counts as 0, and during an idle fight
        // nothing happens.
        if (pPlayer && !pPlayer->InGuaJi() && hudrole::RoleLevel(pPlayer) >= std::atoi(hud::Text(11725))) {
            // "N_疑之守卫"
            hudrole::AutoGotoNpc(pPlayer, "N_\xd2\xc9\xd6\xae\xca\xd8\xce\xc0");
        }
        break;
    default:
        break;
    }
    m_nIconSelected = -1;
    // Lifting the finger ends the caption whatever else the touch has done.
    if (m_bShowCaption) {
        SetShowFightPower(false);
    }
    if (m_nBoxPressed != -1) {
        // The number stored at the press is used, not a new FirstOpenBox, so the request is for
        // the box whose time was checked.
        hudrole::GetOnlineBox(pPlayer, m_nBoxPressed);
        m_nBoxPressed = -1;
    }
    return bResult;
}
