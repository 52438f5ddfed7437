/*
 * Draws a page with two role cards and turns taps on it into server commands for entering the
 * game, creating a role or deleting one. Roles arrive through AddRoleInfo, at most one per
 * occupation, and Open picks the card to start on from their login times, so they have to be added
 * before it; Close throws them away. A tap on the start control calls EnterGame, and when the
 * selected card has no role the name box opens instead. The name returns through SavePlayerName to
 * CreatePlayer, and the new role, once added, is entered at once. Render also drives the
 * animation, so m_nSelected changes only when RenderCards has drawn the last step of a switch.
 */
#include "interface/login/NewCreateRolePage.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PageText.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/DeleteRolePage.h"
#include "interface/login/LoginBoxes.h"
#include "interface/login/LoginEditBoxPage.h"
#include "km/km.h"
#include "net/Command.h"
#include "platform/CCRandom.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/CGoods.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

#pragma pack(push, 1)
// Sent to the server as raw bytes, so the layout is packed and field order and sizes must stay as
// they are. The command head takes 6 bytes: 6 + 128 + 32 + 1 + 1 = 168, which the assertion below
// checks.
struct stCreateRoleCmd {
    Cmd::t_GameCmd head;
    unsigned char reserved[128];
    char szName[32];
    uint8_t byOcc;
    uint8_t byPad;
};
struct stEnterGameCmd {
    Cmd::t_GameCmd head;
    int32_t nRoleID;
    int32_t nZero;
};
struct stRoleIDCmd {
    Cmd::t_GameCmd head;
    int32_t nValue;
};
#pragma pack(pop)
static_assert(sizeof(stCreateRoleCmd) == 168, "create role is 168 bytes");
static_assert(sizeof(stEnterGameCmd) == 14, "enter game is 14 bytes");
static_assert(sizeof(stRoleIDCmd) == 10, "role id commands are 10 bytes");

// Column i fills nIcons[i] in InitData, so the order here fixes the meaning of each index. The
// strings are passed to the table as lookup keys, and their spelling is therefore data.
const char* const kIconColumns[24] = {
    "CREATESELECTIMAGESET", "CREATESELECTICONID", "CREATENOTSELECTIMAGESET", "CREATENOTSELECTICONID",
    "WEAPONIMAGE",          "WEAPICON",           "DESCIMAGE",               "DESCICON",
    "DIFFIMAGE",            "DIFFICON",           "LEVELIMAGE",              "LEVELICON",
    "SURVIMAGE",            "SURVICOM",           "DISCIMAGE",               "DISCICON",
    "SELECTHEADIMAGESET",   "SELECTHEADICON",     "CIRHEADIMAGESET",         "CIRHEADICON",
    "SELECTSELECTIMAGESET", "SELECTSELECTICONID", "SELECTNOTSELECTIMAGESET", "SELECTNOTSELECTICONID"};

// GBK length of a UTF-8 text; -1 when it cannot be converted.
int GbkLength(const std::string& strText)
{
    // iconv_open reports failure with the value -1 cast to its handle type, not with null.
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return -1;
    }
    // iconv takes a non-const input pointer and moves it forward, so it works on a copy.
    std::string strIn = strText;
    char out[256];
    char* pIn = &strIn[0];
    size_t nIn = strIn.size();
    char* pOut = out;
    size_t nOut = sizeof(out);
    // iconv lowers nOut by the bytes it writes, so the length is the buffer size less what is
    // left: two Chinese characters, 6 bytes in UTF-8, leave 252 of 256 and give 4. Invalid input,
    // a character GBK lacks or a full buffer all return -1.
    const size_t r = iconv(cd, &pIn, &nIn, &pOut, &nOut);
    iconv_close(cd);
    return r == static_cast<size_t>(-1) ? -1 : static_cast<int>(sizeof(out) - nOut);
}

void Notify(int nID)
{
    gm::TNotify(nID, "#00ccff", nullptr, nullptr);
}

// Card 0 stands for occupation 1 and every other value for occupation 2. AddRoleInfo uses the
// reverse, occupation - 1, so both places must change together.
int OccOfCard(int nCard)
{
    return nCard == 0 ? 1 : 2;
}

void Send(Cmd::t_NullCmd* pCmd, int nLen)
{
    gm::SendMsgToServer(pCmd, nLen);
}

}  // namespace

// The particle system is released here and not in Close, so that it survives closing and reopening
// the page.
CNewCreateRolePage::~CNewCreateRolePage()
{
    Close();
    if (m_pParticle) {
        m_pParticle->release();
        m_pParticle = nullptr;
    }
}

bool CNewCreateRolePage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    for (unsigned int nID : {1000u, 1001u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(false);
        }
    }
    // EnterGame writes this key, so the id of the last role entered carries over between runs.
    m_dwLastLoginRole = static_cast<uint32_t>(getIntegerForKey("lastloginroleid"));
    m_bHasRoles = false;
    // Created only once; a second Create keeps the existing object instead of overwriting the
    // pointer and leaking it.
    if (!m_pParticle) {
        m_pParticle = vx::ui::ParticleSystemQuad::create("particles_effect/kaishiyouxi.plist");
    }
    return true;
}

// Null means that the card has no role yet, which is how callers choose between entering and
// creating. The pointer leads into m_vRoles and must not be kept across AddRoleInfo or
// CleanRoleInfo.
const CNewCreateRolePage::roleinfo* CNewCreateRolePage::RoleOfCard(int nCard) const
{
    for (const roleinfo& role : m_vRoles) {
        if (role.nOccupation == OccOfCard(nCard)) {
            return &role;
        }
    }
    return nullptr;
}

void CNewCreateRolePage::Open()
{
    uint32_t dwBest = 0;
    const roleinfo* pBest = nullptr;
    for (const roleinfo& role : m_vRoles) {
        // The comparison is strict, so a role with login time 0 is never chosen and the first of
        // two equal times wins. With times 0 and 500 the second role's card is selected.
        if (m_bHasRoles && role.dwLastLogin > dwBest) {
            dwBest = role.dwLastLogin;
            pBest = &role;
        }
    }
    // Without roles, or when no role has logged in yet, the card is drawn at random.
    if (pBest) {
        m_nSelected = pBest->nOccupation == 2 ? 1 : 0;
    } else {
        m_nSelected = static_cast<int>(cc::random::Next() % 2u);
    }
    m_bSwitching = false;
    m_fBobDir = 1.0f;
    m_bDim = false;
    m_bAutoEnter = false;
    m_bPressed = false;
    // Each old texture is deleted before its handle is overwritten, so calling Open twice without
    // Close does not leak textures.
    vx::graphics::DeleteTexture(m_hBack);
    m_hBack = vx::graphics::CreateTexture("interfacetexture/cj.jpg");
    vx::graphics::DeleteTexture(m_hOver);
    m_hOver = vx::graphics::CreateTexture("interfacetexture/cj.png");
    vx::graphics::DeleteTexture(m_hStart);
    m_hStart = vx::graphics::CreateTexture("interfacetexture/kaishiyouxi.png");
    const char* const kCards[2] = {"interfacetexture/zhankuang_cj.png", "interfacetexture/lingnv_cj.png"};
    const char* const kDescs[2] = {"interfacetexture/zhankuang_cjjs.png", "interfacetexture/lingnv_cjjs.png"};
    for (int i = 0; i < 2; ++i) {
        vx::graphics::DeleteTexture(m_hCard[i]);
        m_hCard[i] = vx::graphics::CreateTexture(kCards[i]);
        vx::graphics::DeleteTexture(m_hDesc[i]);
        m_hDesc[i] = vx::graphics::CreateTexture(kDescs[i]);
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStyle7);
    // Control 2000 leads to card 0 and 2001 to card 1, so just the one leading away from the
    // selected card is shown.
    if (vx::ui::Window* p = GetControl(2000)) {
        p->ShowWindow(m_nSelected == 1);
    }
    if (vx::ui::Window* p = GetControl(2001)) {
        p->ShowWindow(m_nSelected == 0);
    }
    if (vx::ui::Window* p = GetControl(3002)) {
        p->ShowWindow(false);
        p->SetVerAlign(2);
    }
    for (int i = 0; i < 2; ++i) {
        vx::ui::Window* pCard = GetControl(1005 + static_cast<unsigned int>(i));
        if (pCard) {
            // One twentieth of the shrink to 80 %, since a switch takes 20 frames. A card 400 wide
            // gets a step of 400 * 0.2 / 20 = 4, and 20 steps bring it to 320, the width at which
            // RenderCards draws the resting side card.
            m_fSizeStepW[i] = (pCard->m_rect.right - pCard->m_rect.left) * 0.2f / 20.0f;
            m_fSizeStepH[i] = (pCard->m_rect.bottom - pCard->m_rect.top) * 0.2f / 20.0f;
        }
        m_fFade[i] = 255.0f;
    }
    m_nSwitchCount = 20;
    if (vx::ui::Window* p = GetControl(1018); p && m_pParticle) {
        m_pParticle->setPosition(
            kmVec2{(p->m_rect.left + p->m_rect.right) * 0.5f, (p->m_rect.top + p->m_rect.bottom) * 0.5f});
    }
    if (vx::ui::Window* p = GetControl(5000)) {
        p->ShowWindow(false);
    }
    // Shown only when the platform bridge answers exactly "1" to call 17; any other answer hides
    // it.
    if (vx::ui::Window* p = GetControl(5001)) {
        p->ShowWindow(cc::CallJavaFunction(17, "") == "1");
    }
    BeginPopup();
}

void CNewCreateRolePage::Close()
{
    ShowWindow(false);
    for (unsigned int* p : {&m_hBack, &m_hOver, &m_hStart, &m_hCard[0], &m_hCard[1], &m_hDesc[0], &m_hDesc[1]}) {
        vx::graphics::DeleteTexture(*p);
    }
    // This deletes the goods the page owns along with the roles, so nothing may hold on to a role
    // or its equipment after Close.
    CleanRoleInfo();
}

// Deletes the goods and then empties the map, so a second call on the same record finds nothing to
// delete twice.
void CNewCreateRolePage::FreeGoods(roleinfo& info)
{
    for (auto& entry : info.mapEquip) {
        delete entry.second;
    }
    info.mapEquip.clear();
}

// Takes over the goods of a role it keeps and returns 1. It returns 0 for another occupation or
// for a second role of the same one; the goods then stay in info and remain the caller's to free.
int CNewCreateRolePage::AddRoleInfo(roleinfo& info)
{
    int nKept = 0;
    // The range test has to come first: occupation 3 would become card 2, which OccOfCard maps to
    // occupation 2, so the lookup alone would not reject it.
    if ((info.nOccupation == 1 || info.nOccupation == 2) && !RoleOfCard(info.nOccupation - 1)) {
        m_vRoles.push_back(info);
        // The name is used later as a C string, so the stored copy is terminated whatever was
        // received.
        m_vRoles.back().szName[sizeof(info.szName) - 1] = '\0';
        // push_back copied the pointers, so both maps now name the same goods. Clearing the
        // caller's map leaves the page as the single owner and prevents a double delete.
        info.mapEquip.clear();
        nKept = 1;
    }
    // Set while a role creation is under way: the role that has just come in is entered without
    // another tap, and the login time search below is skipped.
    if (m_bAutoEnter) {
        EnterGame();
        return nKept;
    }
    m_bHasRoles = true;
    // Searched again over all kept roles, so the order in which they arrive does not matter. When
    // every time is 0, the id restored in Create stays.
    uint32_t dwBest = 0;
    for (const roleinfo& role : m_vRoles) {
        if (role.dwLastLogin > dwBest) {
            dwBest = role.dwLastLogin;
            m_dwLastLoginRole = role.dwRoleID;
        }
    }
    return nKept;
}

void CNewCreateRolePage::CleanRoleInfo()
{
    // The maps hold plain pointers, so clearing the vector alone would leak the goods.
    for (roleinfo& role : m_vRoles) {
        FreeGoods(role);
    }
    m_vRoles.clear();
}

// Sends the enter command for the selected card's role. Without a role it returns with nothing
// sent and m_bDim untouched, and TouchEnded relies on that to open the name box.
void CNewCreateRolePage::EnterGame()
{
    const roleinfo* pRole = RoleOfCard(m_nSelected);
    if (!pRole) {
        return;
    }
    stEnterGameCmd enter{};
    enter.head.head.byCmd = 1;
    enter.head.head.byParam = 8;
    enter.nRoleID = static_cast<int32_t>(pRole->dwRoleID);
    Send(&enter.head.head, sizeof(enter));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,roleid:%d]\n", 1, 8, enter.nRoleID);
    // The value is zero from the initializer; CreatePlayer sends the same command after its own
    // request.
    stRoleIDCmd time{};
    time.head.head.byCmd = 1;
    time.head.head.byParam = 117;
    Send(&time.head.head, sizeof(time));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 117);
    // Darkens the page in Render and also tells TouchEnded that a role was entered.
    m_bDim = true;
    m_bAutoEnter = false;
    m_dwLastLoginRole = pRole->dwRoleID;
    setIntegerForKey("lastloginroleid", static_cast<int>(m_dwLastLoginRole));
}

// Takes the name from outside the page; a null name just clears the stored one. The role is
// created only when nCreate is 1, and any other value stores the name and stops.
void CNewCreateRolePage::SavePlayerName(const char* pszName, int nCreate)
{
    std::memset(m_szName, 0, sizeof(m_szName));
    // Lifts the dimming set when the name box opened. Until then a further tap on the start
    // control would not open the box again.
    m_bDim = false;
    const size_t nLen = pszName ? std::strlen(pszName) : 0;
    // A longer name is refused before the copy, never cut.
    if (nLen > kMaxName) {
        Notify(30200);
        return;
    }
    if (pszName) {
        // The terminator is not copied; it comes from the memset above, which needs m_szName to be
        // longer than kMaxName.
        std::memcpy(m_szName, pszName, nLen);
    }
    if (nCreate == 1) {
        // Set before the request goes out, because the answer arrives later through AddRoleInfo,
        // which reads this flag to enter the new role.
        m_bAutoEnter = true;
        m_bNewRole = true;
        CreatePlayer();
    }
}

// Takes back the flags SavePlayerName set, so that a role added after a refusal is stored normally
// and not entered at once.
void CNewCreateRolePage::CreateRefused()
{
    m_bNewRole = false;
    m_bAutoEnter = false;
}

// Checks the stored name step by step, and the first failed check shows its message and ends the
// attempt before anything is sent. The occupation comes from the selected card, not from the name
// box.
void CNewCreateRolePage::CreatePlayer()
{
    PlayUiSoundEffect(3);
    const std::string strName = m_szName;
    // The name box's prompt is never a name: an untouched box gives "".
    if (strName.empty()) {
        Notify(40164);
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // A name with a character the font cannot draw is refused. Without a font this check lets
    // every character pass.
    for (char16_t c : Utf8ToUcs2(strName, 56)) {
        if (pFont && !pFont->IsExistCharacter(static_cast<unsigned short>(c))) {
            Notify(30810);
            return;
        }
    }
    if (strName.find_first_of("'\" ") != std::string::npos) {
        Notify(30199);
        return;
    }
    const std::string strReserved = loginui::Text(10068);
    // The reserved text is refused anywhere inside the name. The test for an empty text is needed
    // because find("") succeeds at position 0 and would refuse every name.
    if (gm::CheckStrFiltraterName(strName) != 1 ||
        (!strReserved.empty() && strName.find(strReserved) != std::string::npos)) {
        Notify(30199);
        return;
    }
    const int nGbk = GbkLength(strName);
    // Counted in GBK bytes, so 4 to 12 means two to six Chinese characters or 4 to 12 ASCII
    // letters. A failed conversion gives -1 and is refused by the lower limit.
    if (nGbk < 4 || nGbk > 12) {
        Notify(30200);
        return;
    }
    if (strName.empty() || strName == strReserved) {
        return;
    }
    stCreateRoleCmd create{};
    create.head.head.byCmd = 1;
    create.head.head.byParam = 6;
    // A name that passed the length check fits: six Chinese characters of three UTF-8 bytes each
    // make 18 bytes of the 32.
    CopyTextCut(create.szName, sizeof(create.szName), strName.c_str());
    create.byOcc = static_cast<uint8_t>(OccOfCard(m_nSelected));
    Send(&create.head.head, sizeof(create));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,name:%s ,occ:%d]\n", 1, 6, create.szName,
                          create.byOcc);
    stRoleIDCmd time{};
    time.head.head.byCmd = 1;
    time.head.head.byParam = 117;
    Send(&time.head.head, sizeof(time));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 117);
    // For a card that has no role yet this returns at once; the new role is entered from
    // AddRoleInfo when it arrives.
    EnterGame();
}

// Only sends the request. The role stays in m_vRoles and on its card, as nothing is removed here.
void CNewCreateRolePage::DeleteRole(int nRoleID)
{
    stRoleIDCmd del{};
    del.head.head.byCmd = 1;
    del.head.head.byParam = 27;
    del.nValue = nRoleID;
    Send(&del.head.head, sizeof(del));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,roleid:%d]\n", 1, 27, nRoleID);
}

// Rebuilds the whole table and so invalidates pointers returned earlier by FindModelInfo. Without
// a config table the map stays empty, and the next lookup tries again.
void CNewCreateRolePage::InitData()
{
    m_mapTable.clear();
    zConfigTable* pTable = GetCreateNewRoleTable();
    if (!pTable) {
        return;
    }
    // Data rows are counted from 1, so the last one is rowcount() itself.
    for (int nRow = 1; nRow <= pTable->rowcount(); ++nRow) {
        const uint32_t r = static_cast<uint32_t>(nRow);
        tagNewRoleInfo info;
        info.nIndex = pTable->cellToInt32(r, "INDEX");
        info.nOcc = pTable->cellToInt32(r, "OCC");
        const std::string strNames = pTable->cell(r, "OCCNAMELIST");
        size_t start = 0;
        // Splits text ids at '#': "12#13#14" gives three names at positions 0, 1 and 2, which
        // GetRoleOccName uses as occupation levels. An empty cell gives no names, while a trailing
        // '#' adds an entry for id 0, since atoi of an empty text is 0.
        while (!strNames.empty()) {
            const size_t end = strNames.find('#', start);
            const std::string strID = strNames.substr(start, end == std::string::npos ? std::string::npos : end - start);
            info.vOccNames.push_back(loginui::Text(std::atoi(strID.c_str())));
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        info.nOccLevel = pTable->cellToInt32(r, "OCCLEVEL");
        info.nRace = pTable->cellToInt32(r, "RACE");
        info.bSex = pTable->cellToInt32(r, "SEX") > 0;
        info.nModelID = pTable->cellToInt32(r, "MODELID");
        info.strAction = pTable->cell(r, "ACCTION");
        info.nCreateHeadImageSet = pTable->cellToInt32(r, "CREATEHEADIMAGESET");
        info.nCreateHeadIcon = pTable->cellToInt32(r, "CREATEHEADICON");
        info.nMinHeadImageSet = pTable->cellToInt32(r, "MINHEADIMAGESET");
        info.nMinHeadIcon = pTable->cellToInt32(r, "MINHEADICON");
        info.strOccDesc = loginui::Text(pTable->cellToInt32(r, "OCCDESCID"));
        info.bOpen = pTable->cellToInt32(r, "ISOPEN") > 0;
        for (int i = 0; i < 24; ++i) {
            info.nIcons[i] = pTable->cellToInt32(r, kIconColumns[i]);
        }
        info.strChangeAction = pTable->cell(r, "CHANGEACTION");
        info.nChangeModel = pTable->cellToInt32(r, "CHANGEAMODEL");
        info.fRoleAngle = pTable->cellToFloat(r, "ROLEANGLE");
        info.fRoleScale = pTable->cellToFloat(r, "ROLESCALE");
        // Keyed by INDEX, so a later row with the same index replaces the earlier one.
        m_mapTable[info.nIndex] = info;
    }
}

// Loads the table on first use. The loop does not stop at a match, so the last entry with this
// occupation wins; null means there is none. The pointer is good until InitData runs again.
const CNewCreateRolePage::tagNewRoleInfo* CNewCreateRolePage::FindModelInfo(int nOcc)
{
    if (m_mapTable.empty()) {
        InitData();
    }
    const tagNewRoleInfo* pFound = nullptr;
    for (const auto& entry : m_mapTable) {
        if (entry.second.nOcc == nOcc) {
            pFound = &entry.second;
        }
    }
    return pFound;
}

void CNewCreateRolePage::GetModelInfo(int nOcc, tagNewRoleInfo& info)
{
    if (const tagNewRoleInfo* pFound = FindModelInfo(nOcc)) {
        info = *pFound;
    }
    // Set even when no entry was found; in that case the other fields keep what the caller put in.
    info.nOcc = nOcc;
}

std::string CNewCreateRolePage::GetRoleOccName(const tagNewRoleInfo& info, int nOccLevel)
{
    const int nCount = static_cast<int>(info.vOccNames.size());
    // Level 0 does not count as a given level and falls through to the record's own. With three
    // names, level 2 gives the third, while 0 or 3 uses nOccLevel; if that is out of range too,
    // the result is empty.
    if (nOccLevel > 0 && nOccLevel < nCount) {
        return info.vOccNames[static_cast<size_t>(nOccLevel)];
    }
    // The record's own level is used only when it lies inside its names.
    if (info.nOccLevel >= 0 && info.nOccLevel < nCount) {
        return info.vOccNames[static_cast<size_t>(info.nOccLevel)];
    }
    return std::string();
}

// The last matching entry wins, as in FindModelInfo. Without a match both outputs keep their old
// values, so callers should set them first.
void CNewCreateRolePage::GetModelIdAndAction(int nOcc, int& nModelID, std::string& strAction)
{
    if (m_mapTable.empty()) {
        InitData();
    }
    for (const auto& entry : m_mapTable) {
        if (entry.second.nOcc == nOcc) {
            nModelID = entry.second.nModelID;
            strAction = entry.second.strAction;
        }
    }
}

// Only starts the countdown; m_nSelected stays on the leaving card until RenderCards has used up
// the 20 frames.
void CNewCreateRolePage::StartSwitch(int nTowards)
{
    m_bSwitching = true;
    m_nSwitchTo = nTowards;
    m_nSwitchCount = 20;
}

void CNewCreateRolePage::HandleInput()
{
    // Both arrows are ignored while a switch runs, because starting again would reset the
    // countdown in the middle of the movement.
    if (!m_bSwitching && loginui::Clicked(GetControl(2000))) {
        PlayUiSoundEffect(2);
        if (m_nSelected == 1) {
            StartSwitch(0);
        }
        // The arrows change places at once, ahead of m_nSelected, so the new one is already in
        // place when the movement ends.
        GetControl(2001)->ShowWindow(true);
        GetControl(2000)->ShowWindow(false);
    } else if (!m_bSwitching && loginui::Clicked(GetControl(2001))) {
        PlayUiSoundEffect(2);
        if (m_nSelected == 0) {
            StartSwitch(1);
        }
        GetControl(2001)->ShowWindow(false);
        GetControl(2000)->ShowWindow(true);
    } else if (loginui::Clicked(GetControl(4000))) {
        const roleinfo* pRole = RoleOfCard(m_nSelected);
        CInterface* pTable = gm::GetInterface();
        // The delete page needs a role id, so a tap on a card without a role does nothing. Render
        // draws the button under the same condition.
        if (pRole && pTable && pTable->GetDeleteRolePage()) {
            PlayUiSoundEffect(3);
            pTable->GetDeleteRolePage()->Open(static_cast<int>(pRole->dwRoleID));
        }
    } else if (loginui::Clicked(GetControl(5001))) {
        cc::CallJavaFunction(1, "");
    } else if (loginui::Clicked(GetControl(5000))) {
        cc::CallJavaFunction(0, "");
    }
}

bool CNewCreateRolePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    const cc::CCPoint pt = pTouch->getLocation();
    if (loginui::InRect(GetControl(1002), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_bPressed = true;
    }
    return bResult;
}

bool CNewCreateRolePage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    const cc::CCPoint pt = pTouch->getLocation();
    // Sliding off the start control cancels the press for good: moving back does not restore it,
    // because only TouchBegan sets the flag.
    if (m_bPressed && !loginui::InRect(GetControl(1002), pt.x, pt.y)) {
        m_bPressed = false;
    }
    return bResult;
}

bool CNewCreateRolePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (m_bPressed) {
        EnterGame();
        // Still false after EnterGame means the selected card has no role, so the name box is
        // opened for that card. Setting the flag dims the page until SavePlayerName clears it.
        if (!m_bDim) {
            m_bDim = true;
            CInterface* pTable = gm::GetInterface();
            if (pTable && pTable->GetLoginEditBoxPage()) {
                pTable->GetLoginEditBoxPage()->Open(m_nSelected);
            }
        }
        m_bPressed = false;
    }
    return bResult;
}

// Draws the cards and moves the animation on by one step per call, so the speed follows the frame
// rate and a second call in a frame would double it.
void CNewCreateRolePage::RenderCards()
{
    vx::ui::Window* pCards[2] = {GetControl(1005), GetControl(1006)};
    if (!m_bSwitching) {
        // Swings between -5 and 5 in steps of 0.3. From 0 upwards the 17th step reaches 5.1, is
        // cut to 5 and turns the direction, so the next value is 4.7. The cut keeps the overshoot
        // from adding up.
        m_fBob += 0.3f * m_fBobDir;
        if (m_fBob >= 5.0f || m_fBob <= -5.0f) {
            m_fBob = m_fBob > 0.0f ? 5.0f : -5.0f;
            m_fBobDir = -m_fBobDir;
        }
        const int nOther = 1 - m_nSelected;
        if (pCards[m_nSelected] && m_hCard[m_nSelected]) {
            const RECTF& rc = pCards[m_nSelected]->m_rect;
            vx::graphics::RenderTexture(rc.left, rc.top + m_fBob, rc.right - rc.left, rc.bottom - rc.top, 0xffffffff,
                                        m_hCard[m_nSelected], false);
        }
        if (pCards[nOther] && m_hCard[nOther]) {
            const RECTF& rc = pCards[nOther]->m_rect;
            const float w = (rc.right - rc.left) * 0.8f, h = (rc.bottom - rc.top) * 0.8f;
            // The unselected card rests 300 to its own side, left for card 0 and right for card 1,
            // at 80 % size and about a quarter opacity.
            const float x = rc.left + (nOther == 0 ? -300.0f : 300.0f);
            vx::graphics::RenderTexture(x, rc.top, w, h, 0x3fffffff, m_hCard[nOther], false);
        }
        return;
    }
    // Runs from 0 on the first frame to 19 on the last. The movement uses 15 per step, a twentieth
    // of the resting offset of 300, so both cards end one step short of the place where the
    // resting view draws them.
    const float t = static_cast<float>(20 - m_nSwitchCount);
    const int nLeave = m_nSelected, nArrive = m_nSwitchTo;
    // The leaving card goes left when card 1 arrives and right when card 0 does; the arriving card
    // follows in the same direction from the other side.
    const float fAway = nArrive == 1 ? -1.0f : 1.0f;
    if (pCards[nLeave] && m_hCard[nLeave]) {
        const RECTF& rc = pCards[nLeave]->m_rect;
        const float w = rc.right - rc.left - t * m_fSizeStepW[nLeave], h = rc.bottom - rc.top - t * m_fSizeStepH[nLeave];
        // Held at 0 because converting a negative float to an unsigned type is undefined. The
        // alpha then goes into the top byte of the colour.
        const uint32_t a = static_cast<uint32_t>(m_fFade[nLeave] < 0.0f ? 0.0f : m_fFade[nLeave]);
        vx::graphics::RenderTexture(rc.left + fAway * 15.0f * t, rc.top, w, h, (a << 24) | 0xffffffu,
                                    m_hCard[nLeave], false);
    }
    if (pCards[nArrive] && m_hCard[nArrive]) {
        const RECTF& rc = pCards[nArrive]->m_rect;
        const float w = (rc.right - rc.left) * 0.8f + t * m_fSizeStepW[nArrive];
        const float h = (rc.bottom - rc.top) * 0.8f + t * m_fSizeStepH[nArrive];
        // For card 1 the offset runs from +300 at t = 0 to +15 at t = 19; for card 0 it is the
        // same with a minus sign.
        const float x = rc.left - fAway * (300.0f - 15.0f * t);
        const float fAlpha = 255.0f - m_fFade[nArrive];
        const uint32_t a = static_cast<uint32_t>(fAlpha < 0.0f ? 0.0f : fAlpha);
        vx::graphics::RenderTexture(x, rc.top, w, h, (a << 24) | 0xffffffu, m_hCard[nArrive], false);
    }
    --m_nSwitchCount;
    // Both fades fall together from 255 to 198 at t = 19. The leaving card uses the value as its
    // alpha and the arriving one uses 255 less it, which is 57 on that frame.
    m_fFade[0] -= 3.0f;
    m_fFade[1] -= 3.0f;
    // Only now does the arriving card become the selected one. The counter and fades are reset so
    // that the next switch starts from full values.
    if (m_nSwitchCount <= 0) {
        m_nSwitchCount = 20;
        m_bSwitching = false;
        m_nSelected = m_nSwitchTo;
        m_fFade[0] = m_fFade[1] = 255.0f;
    }
}

// Labels each card with its role's name and level, or with a fixed text when it has none. The font
// is not checked here because Render returns early without one.
void CNewCreateRolePage::RenderPlates()
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    for (int nCard = 0; nCard < 2; ++nCard) {
        const bool bCentre = nCard == m_nSelected;
        // The selected card takes the middle plate and the other keeps its own side: 1015 for card
        // 0, 1017 for card 1.
        vx::ui::Window* pPlate = GetControl(bCentre ? 1016 : (nCard == 0 ? 1015 : 1017));
        if (!pPlate) {
            continue;
        }
        const roleinfo* pRole = RoleOfCard(nCard);
        // Role names are drawn as plain text through the checked formatter.
        if (pRole) {
            // The format itself comes from the text table, so text 40162 has to take a string and
            // then a number.
            vx::format::Format(m_szPlate[nCard], sizeof(m_szPlate[nCard]), loginui::CText(40162), pRole->szName,
                               pRole->nLevel);
        } else {
            vx::format::Format(m_szPlate[nCard], sizeof(m_szPlate[nCard]), "%s", loginui::CText(40163));
        }
        const float fScale = bCentre ? 1.0f : 0.8f;
        const float fBob = bCentre ? m_fBob : 0.0f;
        const float fStarScale = bCentre ? 2.5f : 1.5f;
        pUI->DrawIconBegin(0, false);
        pUI->DrawIcon(pPlate->m_rect.left - 10.0f, pPlate->m_rect.top - 10.0f + fBob, fStarScale, 0xffffffff, 135);
        pUI->DrawIconEnd();
        const float w = pFont->GetWidthFromString(m_szPlate[nCard]) * fScale;
        // Centred on the plate, but never under the star at its left end.
        float fStarW = 0.0f, fStarH = 0.0f;
        hud::IconSize(0, 135, &fStarW, &fStarH);
        // On a plate from 100 to 300, text 180 wide would be centred at 110. With a star 20 wide
        // drawn at scale 2.5, the lower bound is 100 - 10 + 50 + 4 = 144, so the text starts
        // there.
        const float x = std::max((pPlate->m_rect.left + pPlate->m_rect.right - w) * 0.5f,
                                 pPlate->m_rect.left - 10.0f + fStarW * fStarScale + 4.0f);
        pFont->BeginRenderText();
        pFont->RenderText(x, pPlate->m_rect.top + (bCentre ? 15.0f + fBob : 5.0f), m_szPlate[nCard],
                          bCentre ? 0xffffffff : 0x7fffffff, fScale);
        pFont->EndRenderText();
    }
}

void CNewCreateRolePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    DrawBackGround();
    if (m_hBack) {
        // The factors one and zero replace what is on the target without blending, so the
        // background's own alpha has no effect.
        vx::graphics::BeginSelfAlphaBlendMode(GL_ONE, GL_ZERO);
        vx::graphics::RenderTexture(0.0f, 0.0f, fW, fH, 0xffffffff, m_hBack, false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
    RenderCards();
    // Description and plates follow m_nSelected, which still names the leaving card during a
    // switch, so they are left out until it ends.
    if (!m_bSwitching) {
        vx::ui::Window* pDesc = GetControl(m_nSelected == 0 ? 1010 : 1011);
        if (pDesc && m_hDesc[m_nSelected]) {
            const RECTF& rc = pDesc->m_rect;
            vx::graphics::RenderTexture(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, 0xffffffff,
                                        m_hDesc[m_nSelected], false);
        }
    }
    DrawControl();
    if (!m_bSwitching) {
        RenderPlates();
    }
    if (m_hOver) {
        vx::graphics::RenderTexture(0.0f, 0.0f, fW, fH, 0xffffffff, m_hOver, false);
    }
    if (vx::ui::Window* pStart = GetControl(1002); pStart && m_hStart) {
        // Works on a copy, so the pressed picture grows by 10 on each side while the control's
        // touch area stays the same.
        RECTF rc = pStart->m_rect;
        if (m_bPressed) {
            rc.left -= 10.0f, rc.right += 10.0f, rc.top -= 10.0f, rc.bottom += 10.0f;
        }
        vx::graphics::RenderTexture(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, 0xffffffff, m_hStart,
                                    false);
    }
    if (m_pParticle) {
        // The elapsed time is in milliseconds and is divided to give seconds for the particle
        // update.
        m_pParticle->update(static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f);
        m_pParticle->draw();
    }
    pUI->DrawIconBegin(0, false);
    for (unsigned int nID : {2000u, 2001u}) {
        vx::ui::Window* p = GetControl(nID);
        if (p && p->IsVisible()) {
            pUI->DrawIcon(&p->m_rect, 0xffffffff, nID == 2000u ? 51 : 52);
        }
    }
    pUI->DrawIconEnd();
    if (vx::ui::Window* pDelete = GetControl(4000); pDelete && RoleOfCard(m_nSelected)) {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(pDelete->m_rect, m_wStyle7, false, 0xffffffff);
        vx::ui::Static::DrawImageEnd();
        pFont->BeginRenderText();
        pFont->RenderText(pDelete->m_rect, loginui::CText(180330), 0xffd8cab4, 1.0f);
        pFont->EndRenderText();
    }
    DrawForeground();
    // Drawn last so that it darkens everything above, the buttons included. It is only a picture
    // and does not block touches.
    if (m_bDim) {
        vx::graphics::RenderSolidQuad(0.0f, 0.0f, fW, fH, 0x8f000000);
    }
}
