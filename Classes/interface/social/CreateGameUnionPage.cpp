// The union founding page and the union badges.
//
// Index: badge file · badge look-ups · open and close · checks · input · drawing

#include "interface/social/CreateGameUnionPage.h"

#include <tinyxml2.h>

#include <cstring>
#include <iterator>
#include <string>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/GameUnionListPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

// Goes out as byParam with byCmd 1 in SendFoundCommand.
constexpr uint8_t kUnionCreateParam = 150;
// The name is measured over this many UTF-16 units.
constexpr int kUnionNameUnits = 32;
// Badge cells are controls with consecutive ids from here on, one for each of the kBadgeCells
// places on a page.
const unsigned int kUnionBadgeCellID = 5100;

#pragma pack(push, 1)
// Sent to the server as raw bytes, so field order and one-byte packing are the message layout. The
// size check below stops the build if a change to the header, the name field or the padding alters
// the length.
struct stCreateUnionCmd {
    Cmd::t_GameCmd head;
    char szName[CCreateGameUnionPage::kNameBytes];
    uint32_t dwBadge;
};
#pragma pack(pop)
static_assert(sizeof(stCreateUnionCmd) == 138, "found command is 138 bytes");

using pages::Table;

}  // namespace

CCreateGameUnionPage::~CCreateGameUnionPage()
{
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
}

// The layout is loaded first because both the name field look-up and the badge loading reach for
// controls by id. A missing or differently typed control 4002 leaves m_pName null, which each
// later use tests for.
bool CCreateGameUnionPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pName = dynamic_cast<vx::ui::EditBox*>(GetControl(4002));
    LoadCrerateUnionXML_Data();
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    m_selectAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    return true;
}

// ---- Badge file ----

void CCreateGameUnionPage::LoadCrerateUnionXML_Data()
{
    // Starting from an empty map lets the file be loaded again without keeping old badges. If the
    // file cannot be opened the map stays empty, Open then selects nothing and CheckFoundRequest
    // refuses with text 30553.
    m_mapBadge.clear();
    tinyxml2::XMLDocument doc;
    if (!vx::resource::OpenXMLDocument("data/creategameunion.xml", &doc)) {
        return;
    }
    const tinyxml2::XMLElement* pRoot = doc.FirstChildElement();
    if (!pRoot) {
        return;
    }
    if (const tinyxml2::XMLElement* pName = pRoot->FirstChildElement("UNIONNAME")) {
        const int nLen = pName->IntAttribute("namelen", 0);
        // A missing or zero namelen keeps the limit the page already had.
        if (nLen != 0) {
            m_nNameLenLimit = nLen;
        }
    }
    for (const tinyxml2::XMLElement* p = pRoot->FirstChildElement("UNIONBADGE"); p;
         p = p->NextSiblingElement("UNIONBADGE")) {
        PushBackUnionBadge(p->UnsignedAttribute("id", 0), p->UnsignedAttribute("createpageimagesetid", 0),
                           p->UnsignedAttribute("createpageiconid", 0), p->UnsignedAttribute("headshowimagesetid", 0),
                           p->UnsignedAttribute("headshowiconid", 0));
    }
}

// Adds one badge, or replaces the one with the same id, and brings the paging controls in line
// with the new map size. As this runs for each badge, the state left by the last one counts.
void CCreateGameUnionPage::PushBackUnionBadge(uint32_t nID, uint32_t nBigSet, uint32_t nBigIcon, uint32_t nSmallSet,
                                              uint32_t nSmallIcon)
{
    tagBadgeIconInfo info;
    // The id is kept as text because RenderAllBadge writes it into the cell and HandleInput reads
    // it back from there to learn which badge was tapped.
    vx::format::Format(info.idText, sizeof(info.idText), "%d", static_cast<int>(nID));
    info.createPageImageSetId = nBigSet;
    info.createPageIconId = nBigIcon;
    info.headShowImageSetId = nSmallSet;
    info.headShowIconId = nSmallIcon;
    m_mapBadge[nID] = info;
    const bool bPaged = m_mapBadge.size() > static_cast<size_t>(kBadgeCells);
    // The back and forward buttons (7001, 7003) and the page text (7002) are shown only once the
    // badges outgrow a single page.
    for (unsigned int nCtrl : {7001u, 7003u, 7002u}) {
        if (vx::ui::Window* p = GetControl(nCtrl)) {
            p->ShowWindow(bPaged);
        }
    }
    if (bPaged) {
        m_nCurPage = 1;
        // Rounds up, so a partly filled last page counts: if a page had 8 cells, 17 badges would
        // give (17 + 7) / 8 = 3 pages.
        m_nPageCount = static_cast<uint32_t>((m_mapBadge.size() + kBadgeCells - 1) / kBadgeCells);
        char sz[32];
        vx::format::Format(sz, sizeof(sz), "%d/%d", 1, static_cast<int>(m_nPageCount));
        hud::SetText(GetControl(7002), sz);
    }
}

// ---- Badge look-ups ----

bool CCreateGameUnionPage::GetGameUnionIconInfoBig(uint32_t nBadgeID, uint32_t& nImageSetID, uint32_t& nIconID) const
{
    const auto it = m_mapBadge.find(nBadgeID);
    if (it == m_mapBadge.end()) {
        return false;
    }
    nImageSetID = it->second.createPageImageSetId;
    nIconID = it->second.createPageIconId;
    return true;
}

bool CCreateGameUnionPage::GetGameUnionIconInfoSmall(uint32_t nBadgeID, uint32_t& nImageSetID, uint32_t& nIconID) const
{
    const auto it = m_mapBadge.find(nBadgeID);
    if (it == m_mapBadge.end()) {
        return false;
    }
    nImageSetID = it->second.headShowImageSetId;
    nIconID = it->second.headShowIconId;
    return true;
}

// ---- Open and close ----

void CCreateGameUnionPage::ResetControlValue()
{
    // The last page's cells past its badges are hidden, not left as blank buttons.
    const size_t nFirst = static_cast<size_t>(m_nCurPage > 0 ? m_nCurPage - 1 : 0) * kBadgeCells;
    // Badges left from this page on. With 8 cells a page and 10 badges, page 2 starts at index 8
    // and has 2 left. The comparison keeps the unsigned subtraction from wrapping when the page
    // lies past the end.
    const size_t nOnPage = m_mapBadge.size() > nFirst ? m_mapBadge.size() - nFirst : 0;
    for (int i = 0; i < kBadgeCells; ++i) {
        vx::ui::Window* pCell = GetControl(kUnionBadgeCellID + static_cast<unsigned int>(i));
        // Emptying the text also makes the cell ignore taps, since HandleInput skips cells without
        // text. RenderAllBadge fills in the ids of the new page when it next draws, so a tap
        // cannot pick a badge of the page just left.
        hud::SetText(pCell, "");
        if (pCell) {
            pCell->ShowWindow(static_cast<size_t>(i) < nOnPage);
        }
    }
    vx::ui::Window* pPageText = GetControl(7002);
    if (pPageText && pPageText->IsVisible()) {
        char sz[32];
        vx::format::Format(sz, sizeof(sz), "%d/%d", static_cast<int>(m_nCurPage), static_cast<int>(m_nPageCount));
        hud::SetText(pPageText, sz);
    }
}

// Picks a random badge, turns to the page that holds it, clears the name and loads the textures
// before the popup starts. Without a main player or the VIP table it returns before any of this,
// and the page is not brought up.
void CCreateGameUnionPage::Open()
{
    PlayUiSoundEffect(1);
    if (!gm::GetMainPlayer() || !GetVipListTable()) {
        return;
    }
    m_nCurPage = 1;
    // Without badges nothing is selected, so that founding is refused rather
    // than sent with a badge that does not exist.
    m_nSelectBadge = -1;
    if (!m_mapBadge.empty()) {
        const int r = vx::math::MathRandNumber(1, static_cast<int>(m_mapBadge.size()));
        // r counts from 1 while the iterator step counts from 0. The map is ordered by id, and
        // RenderAllBadge walks it in the same order, so a position in the map also fixes the page
        // and cell.
        m_nSelectBadge = std::next(m_mapBadge.begin(), r - 1)->first;
        // Rounds up to the page holding the r-th badge: with 8 cells a page, r = 8 gives page 1
        // and r = 9 gives page 2.
        m_nCurPage = static_cast<uint32_t>((r + kBadgeCells - 1) / kBadgeCells);
    }
    if (m_pName) {
        m_pName->Clear();
    }
    ResetControlValue();
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal4", m_wStatic4);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wStatic);
    // Released before they are created again, because nothing here prevents Open from running
    // twice without a Close between.
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
    m_hBack[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    m_hBack[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
    BeginPopup();
}

void CCreateGameUnionPage::Close()
{
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
}

// ---- Checks ----

int CCreateGameUnionPage::NameWidth(const char* pszUtf8, bool* pOnlySpaces)
{
    unsigned short units[kUnionNameUnits];
    int nInBytes = pszUtf8 ? static_cast<int>(std::strlen(pszUtf8)) : 0;
    // Holds the buffer's capacity going in and the number of units written coming out, which
    // bounds the loop below.
    int nUnits = kUnionNameUnits;
    // A malformed text counts what was converted before the fault.
    vx::language::utf8_to_ucs2(pszUtf8 ? pszUtf8 : "", &nInBytes, units, &nUnits);
    int nWidth = 0;
    bool bOnlySpaces = true;
    for (int i = 0; i < nUnits; ++i) {
        nWidth += units[i] >= 0x20 && units[i] <= 0xFF ? 1 : 2;
        bOnlySpaces = bOnlySpaces && units[i] == 0x20;
    }
    if (pOnlySpaces) {
        *pOnlySpaces = bOnlySpaces;
    }
    return nWidth;
}

// Shows a text in the shared message box. With bYesNo the yes answer leads to
// CreateGameUnionPageMakeSureCreate, which sends the command; otherwise there is just an OK button
// with no callback.
void CCreateGameUnionPage::MsgBox(const char* pszText, bool bYesNo)
{
    CMsgBoxPage* pBox = Table() ? Table()->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    pBox->Open(pszText, bYesNo ? EMSG_YESNO : EMSG_OK, bYesNo ? &CreateGameUnionPageMakeSureCreate : nullptr, nullptr,
               30136, 30137, 30140, false, false);
    pBox->SetParentDlg(this);
}

// Returns 0 when the union may be founded, a positive text id to show as the reason for refusal,
// or -1 when refused without a text from here. HandleInput tells the three apart by sign.
int CCreateGameUnionPage::CheckFoundRequest()
{
    const std::string strName = m_pName ? m_pName->GetEditTextUTF8() : std::string();
    bool bOnlySpaces = true;
    const int nWidth = NameWidth(strName.c_str(), &bOnlySpaces);
    if (strName.empty() || bOnlySpaces) {
        return 30551;
    }
    // A name the command's field cannot hold whole is refused, never cut.
    if (nWidth > m_nNameLenLimit || strName.size() >= kNameBytes) {
        return 30550;
    }
    if (gm::CheckStrFiltraterName(strName.c_str()) == 0) {
        return 30552;
    }
    // The sign is tested before the cast, since -1 (nothing selected) would otherwise become the
    // id 4294967295.
    if (m_nSelectBadge < 0 || m_mapBadge.find(static_cast<uint32_t>(m_nSelectBadge)) == m_mapBadge.end()) {
        return 30553;
    }
    CGameUnionListPage* pList = Table() ? Table()->GetGameUnionListPage() : nullptr;
    if (!pList || !pList->ChangeIsCanCreateUnion()) {
        return -1;
    }
    return 0;
}

// Reached only after the player confirms the fee. The name is read from the field again, so its
// length and the selection are tested once more before the copy.
void CCreateGameUnionPage::SendFoundCommand()
{
    const std::string strName = m_pName ? m_pName->GetEditTextUTF8() : std::string();
    if (strName.size() >= kNameBytes || m_nSelectBadge < 0) {
        vx::console::OutputEx(12, "kUnionCreateParam: name of %d bytes or no badge, not sent\n",
                              static_cast<int>(strName.size()));
        return;
    }
    // Zeroing the whole command ends the name with a zero, as fewer than kNameBytes bytes are
    // copied. The log line below relies on that when printing szName.
    stCreateUnionCmd cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = kUnionCreateParam;
    std::memcpy(cmd.szName, strName.c_str(), strName.size());
    cmd.dwBadge = static_cast<uint32_t>(m_nSelectBadge);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,unionname:%s]\n", 1, kUnionCreateParam,
                          cmd.szName);
    gm::SendMsgToServer(&cmd.head.head, sizeof(cmd));
    Close();
}

// The message box takes a plain function, so the page is looked up in the page table when the
// answer comes; nothing is sent if it is no longer there.
void CreateGameUnionPageMakeSureCreate(void* pParam)
{
    (void)pParam;
    CCreateGameUnionPage* pPage = Table() ? Table()->GetCreateGameUnionPage() : nullptr;
    if (pPage) {
        pPage->SendFoundCommand();
    }
}

// ---- Input ----

void CCreateGameUnionPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1000))) {
        PlayUiSoundEffect(2);
        if (CGameUnionListPage* pList = Table() ? Table()->GetGameUnionListPage() : nullptr) {
            pList->Open();
        }
        Close();
        return;
    }
    if (loginui::Clicked(GetControl(7000))) {
        const int nRefusal = CheckFoundRequest();
        if (nRefusal > 0) {
            MsgBox(loginui::CText(nRefusal), false);
        } else if (nRefusal == 0) {
            const zConfigTable* pInfo = GetUnionInfoTable();
            std::string strFee;
            // The fee shown comes from row 1 of the union table and falls back to 0 without the
            // table. It is for display only and is not part of the command.
            gm::ChangeNum2Simple(pInfo ? pInfo->cellToInt32(1u, "create_money") : 0, strFee, true);
            char sz[256];
            FormatCut(sz, sizeof(sz), loginui::CText(30554), strFee.c_str());
            MsgBox(sz, true);
        }
        return;
    }
    for (int i = 0; i < kBadgeCells; ++i) {
        vx::ui::Window* pCell = GetControl(kUnionBadgeCellID + static_cast<unsigned int>(i));
        // A cell's text is its badge id, and it is empty until RenderAllBadge has drawn the
        // current page.
        if (!loginui::Clicked(pCell) || !pCell->GetWindowText()[0]) {
            continue;
        }
        const uint32_t nID = vx::math::str2uint32(pCell->GetWindowText());
        if (m_mapBadge.find(nID) != m_mapBadge.end()) {
            m_nSelectBadge = nID;
            PlayUiSoundEffect(3);
        }
        return;
    }
    if (loginui::Clicked(GetControl(7001))) {
        PlayUiSoundEffect(3);
        if (m_nCurPage >= 2) {
            --m_nCurPage;
            ResetControlValue();
        }
    } else if (loginui::Clicked(GetControl(7003))) {
        PlayUiSoundEffect(3);
        if (m_nCurPage < m_nPageCount) {
            ++m_nCurPage;
            ResetControlValue();
        }
    }
}

// ---- Drawing ----

void CCreateGameUnionPage::BackgroundRender()
{
    hud::Halves(m_hBack[0], m_hBack[1]);
    hud::ResourceBar(this, m_pFont, 10000, gm::GetMainPlayer(), m_szValues);
}

// Draws from back to front: background, dialog controls, frames, then the three framed controls
// again so that their frames do not cover them, and the badges last.
void CCreateGameUnionPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    BackgroundRender();
    vx::ui::Dialog::Render();
    hud::TitleBand(this);
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 3000));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 3001));
    hud::Frame(16, m_wStatic4, hud::Rect(this, 4000));
    DrawControl();
    for (unsigned int nID : {3000u, 3001u, 4000u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->Render();
        }
    }
    RenderAllBadge();
}

// Draws the current page's badges and also writes each id into its cell, which is what makes the
// cell answer taps in HandleInput.
void CCreateGameUnionPage::RenderAllBadge()
{
    const size_t nFirst = static_cast<size_t>(m_nCurPage > 0 ? m_nCurPage - 1 : 0) * kBadgeCells;
    if (nFirst >= m_mapBadge.size()) {
        return;
    }
    auto it = std::next(m_mapBadge.begin(), static_cast<std::ptrdiff_t>(nFirst));
    for (int i = 0; i < kBadgeCells && it != m_mapBadge.end(); ++i, ++it) {
        vx::ui::Window* pCell = GetControl(kUnionBadgeCellID + static_cast<unsigned int>(i));
        if (!pCell) {
            continue;
        }
        const RECTF rc = hud::Rect(pCell);
        // Compared as signed 64-bit values so that the -1 for no selection matches no badge id,
        // not even 4294967295.
        if (static_cast<int64_t>(it->first) == m_nSelectBadge) {
            // Drawn before the icon and 8 units larger, so the flashing frame shows around the
            // badge instead of over it.
            hud::Frame(3, m_wStatic, hud::Grow(rc, 8.0f), m_selectAnim.Calculate(vx::time::GetCurTime()));
        }
        hud::Icon(it->second.createPageImageSetId, it->second.createPageIconId, rc);
        hud::SetText(pCell, it->second.idText);
    }
}
