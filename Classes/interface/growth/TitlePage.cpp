// Titles page.
//   Catalogue: ReadTitleCsvData, ParseProperty, GetTitleInfoByTitleOriname
//   Life: Create, Open, Close, FreeTextures
//   List: UpdateTitleData, CalOffset, FreshTitleFromMsg, touches
//   Drawing: Render and its steps, FreshTitleTime, CalRectList
//   Requests: HandleInput, SendWear

#include "interface/growth/TitlePage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "net/RoleCommand.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"
#include <map>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kBrown = 0xFF682828u;
constexpr uint32_t kCyan = 0xFF4AD9DBu;

using pages::Main;

struct tagPropertyKey {
    const char* pszKey;
    int nProperty;
    int nNameID;
};
// The property number becomes the key of mapAddPro, a sorted map, so it also fixes the order in
// which a title's attributes are drawn, whatever their order in the cell.
const tagPropertyKey kKeys[] = {
    {"ERP_BASEHP", 1, 77111},          {"ERP_BASEMP", 2, 77112},
    {"ERP_BASEATTACKADD", 3, 77113},   {"ERP_BASEDEFENSEADD", 4, 77114},
    {"ERP_BASE_HPRECOVER", 5, 77119},  {"ERP_BASE_MPRECOVER", 6, 77120},
    {"ERP_BASEHIT", 7, 77115},         {"ERP_BASEDODGE", 8, 77116},
    {"ERP_BASECRITICAL", 9, 77117},    {"ERP_BASECRITICAL_DEF", 10, 77118},
    {"ERP_BASECRITICAL_HURT", 11, 77121}, {"ERP_BASECRITICAL_HURT_DEF", 12, 77122},
};

}  // namespace

CTitlePage::CTitlePage() = default;

CTitlePage::~CTitlePage() { FreeTextures(); }

// ---- Catalogue ----

void CTitlePage::ParseProperty(const char* pszCell, std::map<int, tagTitleAddPro>& out)
{
    if (!pszCell) {
        return;
    }
    const char* p = pszCell;
    // Entries are parted by '@' and each reads key:value. For example
    // "ERP_BASEHIT:5@ERP_BASEHP:100" gives out[7] = 5 and out[1] = 100. Attributes are added to
    // out, which is not cleared here.
    while (*p) {
        const char* pEnd = std::strchr(p, '@');
        const std::string entry(p, pEnd ? static_cast<size_t>(pEnd - p) : std::strlen(p));
        p = pEnd ? pEnd + 1 : p + entry.size();
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string key = entry.substr(0, colon);
        std::string value = entry.substr(colon + 1);
        if (const size_t more = value.find(':'); more != std::string::npos) {
            value.resize(more);
        }
        const int nValue = std::atoi(value.c_str());
        // atoi gives 0 for text without a leading number, so such entries drop out together with
        // real zeros. A value such as "5%" passes with nValue 5, while strValue keeps the percent
        // sign for display.
        if (nValue == 0) {
            continue;
        }
        for (const tagPropertyKey& k : kKeys) {
            if (key == k.pszKey) {
                tagTitleAddPro add;
                add.nProperty = k.nProperty;
                add.strName = hud::Text(k.nNameID);
                add.nValue = nValue;
                add.strValue = value;
                // emplace leaves an existing entry alone, so when a key is repeated in the cell
                // the first value stays.
                out.emplace(k.nProperty, add);
                break;
            }
        }
    }
}

void CTitlePage::ReadTitleCsvData()
{
    // Pointers from GetTitleInfoByTitleOriname or Selected die here, so none may be kept across a
    // re-read. Without the table both containers stay empty.
    m_mapTitleInfo.clear();
    m_vList.clear();
    zConfigTable* pTable = GetTitleTable();
    if (!pTable) {
        return;
    }
    for (const auto& row : pTable->rows()) {
        const char* r = row.first.c_str();
        const char* pszKey = pTable->cell(r, "origtitle");
        if (!*pszKey) {
            continue;
        }
        tagTitleInfo info;
        info.strKey = pszKey;
        info.strName = hud::Text(pTable->cellToInt32(r, "shownameid"));
        const char* pszSet = pTable->cell(r, "imagesetid");
        const char* pszIcon = pTable->cell(r, "iconid");
        // An empty cell becomes -1 rather than atoi's 0, because RenderTitleList takes 0 as a real
        // image and draws an icon only when both numbers are at least 0.
        info.nImageSetID = *pszSet ? std::atoi(pszSet) : -1;
        info.nIconID = *pszIcon ? std::atoi(pszIcon) : -1;
        info.strDesc = hud::Text(pTable->cellToInt32(r, "dcripid"));
        info.nPos = pTable->cellToInt32(r, "titletypepos");
        info.nType = pTable->cellToInt32(r, "titletype");
        info.dwLiveTime = static_cast<uint32_t>(std::strtoul(pTable->cell(r, "livetime"), nullptr, 10));
        ParseProperty(pTable->cell(r, "property"), info.mapAddPro);
        // A later row with the same key replaces the earlier one.
        m_mapTitleInfo[info.strKey] = info;
    }
}

const CTitlePage::tagTitleInfo* CTitlePage::GetTitleInfoByTitleOriname(const char* pszKey) const
{
    if (!pszKey || !*pszKey) {
        return nullptr;
    }
    const auto it = m_mapTitleInfo.find(pszKey);
    return it == m_mapTitleInfo.end() ? nullptr : &it->second;
}

// ---- Life ----

bool CTitlePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    // Read here as well, so head titles, final properties and the new-title
    // notice find their titles before the first opening.
    ReadTitleCsvData();
    return true;
}

void CTitlePage::Open()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    PlayUiSoundEffect(1);
    if (!GetTitleTable()) {
        return;
    }
    m_bDrag = false;
    m_fRowWidth = hud::Width(hud::Rect(this, 7));
    m_fRowHeight = hud::Height(hud::Rect(this, 7));
    m_fListHeight = hud::Height(hud::Rect(this, 6));
    m_nType = 1;
    m_fDownX = m_fDownY = 0.0f;
    m_fOffset = 0.0f;
    ReadTitleCsvData();
    m_strWorn.clear();
    // The worn title counts only if the catalogue knows it; otherwise m_strWorn stays empty and
    // the page opens on tab 1 with its first row, if any, selected.
    if (const tagTitleInfo* pWorn = GetTitleInfoByTitleOriname(pMain->GetCurTitle().szTitle)) {
        m_strWorn = pWorn->strKey;
        m_strSelect = pWorn->strKey;
        if (pWorn->nType >= 1 && pWorn->nType <= 3) {
            m_nType = pWorn->nType;
        }
    }
    // UpdateTitleData selects the first row, and CalOffset then moves the selection to the worn
    // title when this tab lists it. In the other order the selection would fall back to the first
    // row.
    UpdateTitleData(m_nType);
    m_fOffset = CalOffset();
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal2", m_wStatic2);
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wSelect);
    FreeTextures();
    m_hTextures[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    m_hTextures[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
    BeginPopup();
}

void CTitlePage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    CInterface* pTable = gm::GetInterface();
    CFreshRoleAttributePage* pRole = pTable ? pTable->GetFreshRoleAttributePage() : nullptr;
    if (pRole && pRole->IsVisible()) {
        pRole->SetRoleAttribute();
        pRole->BeginPopup();
    }
    FreeTextures();
}

void CTitlePage::FreeTextures()
{
    for (unsigned int& h : m_hTextures) {
        if (h) {
            vx::graphics::DeleteTexture(h);
            // Zero marks the slot as empty, which lets Open, Close and the destructor all call
            // this without deleting a texture twice.
            h = 0;
        }
    }
}

// ---- List ----

void CTitlePage::UpdateTitleData(int nType)
{
    m_vList.clear();
    for (const auto& e : m_mapTitleInfo) {
        if (e.second.nType == nType) {
            // The list holds copies. Remark sets byOwned and dwGainTime on these only, so records
            // in the catalogue keep their defaults and cannot tell whether a title is owned.
            m_vList.push_back(e.second);
        }
    }
    Remark();
    m_strSelect = m_vList.empty() ? std::string() : m_vList.front().strKey;
}

// Marks each listed title owned or not from the role's titles, then orders
// the list: owned first, each group by position.
void CTitlePage::Remark()
{
    CPlayer* pMain = Main();
    for (tagTitleInfo& t : m_vList) {
        const stUseTitle* pHeld = pMain ? pMain->GetTitle(t.strKey.c_str()) : nullptr;
        t.byOwned = pHeld ? 1 : 0;
        t.dwGainTime = pHeld ? pHeld->dwValue : 0;
    }
    // The minor key is sorted first, and the second sort must be stable to keep that order within
    // each group. For example A (position 3, owned), B (1, not owned) and C (2, owned) become B,
    // C, A and then C, A, B.
    std::stable_sort(m_vList.begin(), m_vList.end(), titlepagesorttitleByPos);
    std::stable_sort(m_vList.begin(), m_vList.end(), titlepagesorttitleByLock);
}

bool CTitlePage::GetTitleTypeWithIndex(const std::string& strKey, int* pType, int* pIndex) const
{
    for (size_t i = 0; i < m_vList.size(); ++i) {
        if (m_vList[i].strKey == strKey) {
            *pType = m_vList[i].nType;
            *pIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// Returns the scroll offset for the current tab and, as a side effect, sets the selection: the
// worn title if it is listed, otherwise the first row.
float CTitlePage::CalOffset()
{
    int nType = 0;
    int nIndex = 0;
    if (!m_strWorn.empty() && GetTitleTypeWithIndex(m_strWorn, &nType, &nIndex) && nType == m_nType) {
        m_strSelect = m_strWorn;
        // The first three rows leave the list unscrolled. Beyond them the worn row is lifted to
        // row 0's place: index 4 with rows 100 high gives 4 x 105 = 420.
        return nIndex > 2 ? static_cast<float>(nIndex) * (m_fRowHeight + kRowGap) : 0.0f;
    }
    if (!m_vList.empty()) {
        m_strSelect = m_vList.front().strKey;
    }
    return 0.0f;
}

void CTitlePage::FreshTitleFromMsg()
{
    CPlayer* pMain = Main();
    if (!IsVisible() || !pMain) {
        return;
    }
    Remark();
    // Remark may have moved rows, but the selection is a key, not an index, and so survives. It
    // falls back to the first row when the role does not hold the selected title.
    if (!pMain->GetTitle(m_strSelect.c_str())) {
        m_strSelect = m_vList.empty() ? std::string() : m_vList.front().strKey;
    }
    const tagTitleInfo* pWorn = GetTitleInfoByTitleOriname(pMain->GetCurTitle().szTitle);
    m_strWorn = pWorn ? pWorn->strKey : std::string();
    pMain->UpdatePlayerFinalProperty();
}

// Points into m_vList, so the result is good only until the list is rebuilt or sorted again; null
// when the key is not in the list.
const CTitlePage::tagTitleInfo* CTitlePage::Selected() const
{
    for (const tagTitleInfo& t : m_vList) {
        if (t.strKey == m_strSelect) {
            return &t;
        }
    }
    return nullptr;
}

// Edges count as inside. Screen y grows upwards here, so top is the smaller value and bottom the
// larger.
bool CTitlePage::CheckIsClickItem(float x, float y, const RECTF& rc)
{
    return x >= rc.left && x <= rc.right && y >= rc.top && y <= rc.bottom;
}

RECTF CTitlePage::CalClipingRectWithIndex(int nIndex) const
{
    // With rows 100 high, row 2 at offset 50 moves by -2 x 105 + 50 = -160.
    return hud::Moved(hud::Rect(const_cast<CTitlePage*>(this), 7), 0.0f,
                 -static_cast<float>(nIndex) * (m_fRowHeight + kRowGap) + m_fOffset);
}

bool CTitlePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    m_bDrag = false;
    const cc::CCPoint pt = pTouch->getLocation();
    // Only a press inside the list area records a down point; (0, 0) stands for no press, and both
    // TouchMoved and RenderTitleList test for that.
    if (CheckIsClickItem(pt.x, pt.y, hud::Rect(this, 6))) {
        m_fDownX = pt.x;
        m_fDownY = pt.y;
        m_fLastY = pt.y;
    }
    return bResult;
}

bool CTitlePage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const bool bInside = CheckIsClickItem(pt.x, pt.y, hud::Rect(this, 6));
    // More than 10 units of vertical travel turn the press into a drag. Clearing the down point
    // stops RenderTitleList from selecting whichever row passes under it while the list scrolls.
    if (bInside && !m_bDrag && (m_fDownX != 0.0f || m_fDownY != 0.0f) && std::abs(pt.y - m_fDownY) > 10.0f) {
        m_bDrag = true;
        m_fDownX = m_fDownY = 0.0f;
    }
    if (m_bDrag) {
        m_fOffset += pt.y - m_fLastY;
    }
    // Updated on moves before the drag as well, so that a drag begins with the latest small
    // movement and the list does not jump by the whole threshold.
    m_fLastY = pt.y;
    // The furthest offset is the rows' total height less the area's; the last row has no gap after
    // it, hence the final subtraction. Ten rows 100 high in an area of 310 give 1050 - 310 - 5 =
    // 735.
    const float fMax = (m_fRowHeight + kRowGap) * static_cast<float>(m_vList.size()) - m_fListHeight - kRowGap;
    if (m_vList.size() <= 3 || m_fOffset <= 0.0f) {
        m_fOffset = 0.0f;
    } else if (m_fOffset > fMax) {
        m_fOffset = std::max(0.0f, fMax);
    }
    return bResult;
}

bool CTitlePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // A press selects its row while it lasts, in RenderTitleList, so the lift only has to clear
    // the point.
    m_fDownX = m_fDownY = 0.0f;
    return bResult;
}

// ---- Requests ----

bool CTitlePage::SendWear(const char* pszKey, int nFlag)
{
    CPlayer* pMain = Main();
    if (!pMain || !pszKey || !*pszKey) {
        return false;
    }
    // The request's name field holds 127 bytes and its terminator.
    if (std::strlen(pszKey) >= kNameBytes) {
        vx::console::OutputEx(10, "CTitlePage: title name of %u bytes refused\n",
                              static_cast<unsigned>(std::strlen(pszKey)));
        return false;
    }
    const stUseTitle* pHeld = pMain->GetTitle(pszKey);
    if (!pHeld) {
        return false;
    }
    Cmd::stTitleOffCmd cmd;
    // Zeroing comes first because the whole fixed-size struct is sent: it clears the bytes after
    // the name and provides its terminator, as the copy below takes at most one byte less than the
    // field.
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 143;
    std::memcpy(cmd.szTitle, pHeld->szTitle, strnlen(pHeld->szTitle, sizeof(cmd.szTitle) - 1));
    cmd.dwOn = static_cast<uint32_t>(nFlag);
    // m_strWorn is left as it is: FreshTitleFromMsg sets it from the role's current title. True
    // means the request was sent, not that it was granted.
    pMain->SendCmdToMe(&cmd.head.head, static_cast<int>(sizeof(cmd)));
    return true;
}

void CTitlePage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto clicked = [this](unsigned int id) {
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(id));
        return p && p->TestClick();
    };
    if (clicked(1)) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    // Buttons 2, 3 and 4 stand for types 1, 2 and 3. m_nType must be set before CalOffset, which
    // compares the worn title's type with it.
    for (int i = 0; i < 3; ++i) {
        if (clicked(2u + static_cast<unsigned int>(i))) {
            PlayUiSoundEffect(3);
            m_fOffset = 0.0f;
            m_nType = i + 1;
            UpdateTitleData(m_nType);
            m_fOffset = CalOffset();
            return;
        }
    }
    if (clicked(21)) {
        PlayUiSoundEffect(3);
        SendWear(m_strSelect.c_str(), 1);
        return;
    }
    if (clicked(23)) {
        PlayUiSoundEffect(3);
        // UpdateBtnState shows this button only while the selected title is the worn one. With
        // nothing worn the key is empty and SendWear sends nothing.
        SendWear(m_strWorn.c_str(), 2);
    }
}

// ---- Drawing ----

void CTitlePage::FreshTitleTime(const tagTitleInfo& info)
{
    vx::ui::Window* pLine = GetControl(17);
    const int64_t nNow = gm::GetServiceTimeUN();
    const int64_t nLife = info.dwLiveTime;
    const int64_t nPassed = nNow - static_cast<int64_t>(info.dwGainTime);
    m_dwTimeColor = kCyan;
    if (info.byOwned) {
        if (nLife == 0 || nPassed >= nLife) {
            FormatCut(m_szTime, sizeof(m_szTime), hud::Text(30785));
        } else {
            const int64_t nLeft = nLife - nPassed;
            // For example, 93784 seconds left split into 1 day, 2 hours, 3 minutes and 4 seconds.
            // Under a day another text is used, which gets no day count, so the placeholders of
            // both texts have to match their arguments.
            const int d = static_cast<int>(nLeft / 86400);
            const int h = static_cast<int>(nLeft % 86400 / 3600);
            const int m = static_cast<int>(nLeft % 3600 / 60);
            const int s = static_cast<int>(nLeft % 60);
            if (nLeft < 86400) {
                FormatCut(m_szTime, sizeof(m_szTime), hud::Text(30787), h, m, s);
            } else {
                FormatCut(m_szTime, sizeof(m_szTime), hud::Text(30786), d, h, m, s);
            }
            if (pLine && nLeft < nLife / 10) {
                pLine->SetTextColor(0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u);
            }
        }
    } else if (nLife == 0) {
        FormatCut(m_szTime, sizeof(m_szTime), hud::Text(30785));
    } else {
        FormatCut(m_szTime, sizeof(m_szTime), hud::Text(30788));
        m_dwTimeColor = kBlack;
        if (pLine) {
            pLine->SetTextColor(0xFFFF0000u, 0x80808080u, 0xFF000000u);
        }
    }
    // A worn title whose time has run out stops counting as worn on the page, without waiting for
    // a message. The row mark and the buttons follow in the next frame, because Render handles
    // them before this step.
    if (info.strKey == m_strWorn && nLife > 0 && nPassed >= nLife) {
        m_strWorn.clear();
    }
}

int CTitlePage::CalRectList(const tagTitleInfo& info, float fFontHeight, tagRowLine* pOut) const
{
    int n = 0;
    float fDown = 0.0f;
    for (const auto& a : info.mapAddPro) {
        // Tested before a line is added, so exactly four attributes show no dots. pOut needs room
        // for five. With a font height of 20 the lines lie at 0, 21, 42 and 63, and the dots at 84
        // - 12 = 72.
        if (n == 4) {
            // The fifth line stands for the rest, a little closer to the fourth.
            pOut[n++] = tagRowLine{"  ...", "  ...", fDown - 0.6f * fFontHeight};
            break;
        }
        pOut[n++] = tagRowLine{a.second.strName.c_str(), a.second.strValue.c_str(), fDown};
        fDown += fFontHeight + 1.0f;
    }
    return n;
}

float CTitlePage::DescScale(const char* pszDesc)
{
    if (!m_pFont || !pszDesc) {
        return 1.0f;
    }
    const float fRoom = hud::Rect(this, 12).left - hud::Rect(this, 11).left - 6.0f;
    const float w = m_pFont->GetRichTextWidth(pszDesc);
    // A text 250 wide with room for 200 is drawn at 0.8.
    return w > fRoom && w > 0.0f ? fRoom / w : 1.0f;
}

void CTitlePage::OwnRenderText(const char* pszText, const RECTF& rc, uint32_t dwColor, float fScale)
{
    if (!m_pFont || !pszText) {
        return;
    }
    const float fs = static_cast<float>(m_pFont->GetFontSize()) * fScale;
    m_pFont->RenderTextShadowEx(rc.left, rc.top + (hud::Height(rc) - fs) / 2.0f, pszText, dwColor, 0, 0.0f, fScale);
}

void CTitlePage::BackgroundRender()
{
    hud::Halves(m_hTextures[0], m_hTextures[1]);
    const RECTF banner = hud::Rect(this, 22);
    const float fMid = (banner.left + banner.right) / 2.0f;
    hud::Icon(25, 24, RECTF{banner.left, fMid, banner.top, banner.bottom});
    hud::Icon(25, 24, RECTF{banner.right, fMid, banner.top, banner.bottom});
    if (m_pFont) {
        m_pFont->BeginRenderText();
        m_pFont->RenderText(banner, hud::Text(31200), 0xFFE2E7C6u, 1.5f);
        m_pFont->EndRenderText();
    }
    hud::Frame(0, m_wStatic1, hud::Rect(this, 5));
    for (int i = 0; i < 3; ++i) {
        hud::Icon(0, i + 1 == m_nType ? 53u : 108u, hud::Rect(this, 2u + static_cast<unsigned int>(i)));
    }
}

void CTitlePage::UpdateBtnState()
{
    vx::ui::Window* pWear = GetControl(21);
    vx::ui::Window* pOff = GetControl(23);
    const tagTitleInfo* pSel = Selected();
    if (!pWear || !pOff) {
        return;
    }
    if (!pSel) {
        pWear->ShowWindow(false);
        pOff->ShowWindow(false);
        return;
    }
    // While a title is selected exactly one of the two buttons shows; a title not owned leaves the
    // wear button visible but disabled.
    const bool bWorn = pSel->strKey == m_strWorn;
    pOff->ShowWindow(bWorn);
    pWear->ShowWindow(!bWorn);
    pWear->Enable(pSel->byOwned != 0);
}

void CTitlePage::RenderTitleInfo()
{
    hud::Frame(16, m_wStatic2, hud::Rect(this, 14));
    if (!m_pFont) {
        return;
    }
    m_pFont->BeginRenderText();
    OwnRenderText(hud::Text(30765), hud::Rect(this, 15), kBlack, 1.0f);
    OwnRenderText(hud::Text(30763), hud::Rect(this, 18), kBlack, 1.0f);
    OwnRenderText(hud::Text(30790), hud::Rect(this, 16), kBlack, 1.0f);
    m_pFont->EndRenderText();
}

void CTitlePage::RenderSelectRect(const RECTF& rc)
{
    hud::Frame(3, m_wSelect, hud::Grow(rc, 5.0f), m_colorAnim.GetColor());
}

void CTitlePage::RenderTitleList()
{
    const RECTF area = hud::Rect(this, 6);
    const RECTF row0 = hud::Rect(this, 7);
    const RECTF icon0 = hud::Rect(this, 8), mark0 = hud::Rect(this, 9), label0 = hud::Rect(this, 10);
    const RECTF desc0 = hud::Rect(this, 11), names0 = hud::Rect(this, 12), values0 = hud::Rect(this, 13);
    const float fFont = m_pFont ? static_cast<float>(m_pFont->GetFontSize()) : 0.0f;
    m_colorAnim.Calculate(vx::time::GetCurTime());
    vx::graphics::BeginClipRectRender(&area, 90);
    RECTF selected{};
    bool bSelected = false;
    for (size_t i = 0; i < m_vList.size(); ++i) {
        const tagTitleInfo& t = m_vList[i];
        const RECTF rc = CalClipingRectWithIndex(static_cast<int>(i));
        if (rc.bottom < area.top || rc.top > area.bottom) {
            continue;
        }
        const float dy = rc.top - row0.top;
        // Inside the clip, positions are relative to the area's left and top. The lambda shifts a
        // rectangle of row 0 by this row's distance and into those coordinates; rc stays in screen
        // coordinates for the touch test below.
        auto in = [&](const RECTF& r) { return hud::Moved(r, -area.left, dy - area.top); };
        if ((m_fDownX != 0.0f || m_fDownY != 0.0f) && CheckIsClickItem(m_fDownX, m_fDownY, rc)) {
            // Selection happens while drawing, with the finger down. If the old selection stands
            // earlier in the list, both rows pass the test at the end of the loop body in this
            // frame, and the later, pressed one wins.
            m_strSelect = t.strKey;
        }
        hud::Frame(0, m_wGroupBox, in(row0));
        if (t.nImageSetID >= 0 && t.nIconID >= 0) {
            hud::Icon(static_cast<unsigned int>(t.nImageSetID), static_cast<unsigned int>(t.nIconID), in(icon0),
                      t.byOwned ? kWhite : 0x80FFFFFFu);
        }
        if (t.strKey == m_strWorn) {
            hud::Icon(0, 60, in(mark0));
        }
        if (m_pFont) {
            m_pFont->BeginRenderText();
            OwnRenderText(hud::Text(30764), in(label0), kBlack, 1.0f);
            OwnRenderText(t.strDesc.c_str(), in(desc0), kBrown, DescScale(t.strDesc.c_str()));
            tagRowLine lines[5];
            const int n = CalRectList(t, fFont, lines);
            const float fTotal = n > 0 ? lines[n - 1].fDown + fFont : 0.0f;
            const RECTF rcRow = in(row0);
            // Centres the block of lines on the row. With font height 20 and two lines fTotal is
            // 21 + 20 = 41; around a middle of 100 the lines start at 100.5 and 79.5, filling 79.5
            // to 120.5.
            const float fTop = (rcRow.top + rcRow.bottom) / 2.0f + fTotal / 2.0f - fFont;
            for (int k = 0; k < n; ++k) {
                const float y = fTop - lines[k].fDown;
                m_pFont->RenderTextShadowEx(in(names0).left, y, lines[k].pszName, kBlack, 0, 0.0f, 1.0f);
                m_pFont->RenderTextShadowEx(in(values0).left, y, lines[k].pszValue, kBrown, 0, 0.0f, 1.0f);
            }
            m_pFont->EndRenderText();
        }
        if (t.strKey == m_strSelect) {
            // Only remembered here and drawn after the loop, so that the frame, which reaches past
            // the row, lies on top of the rows.
            selected = in(row0);
            bSelected = true;
        }
    }
    if (bSelected) {
        RenderSelectRect(selected);
    }
    vx::graphics::EndClipRectRender();
}

void CTitlePage::FreshAttributeDis(const tagTitleInfo& info)
{
    if (!m_pFont) {
        return;
    }
    const RECTF names = hud::Rect(this, 19);
    const RECTF values = hud::Rect(this, 20);
    const float fStep = hud::Height(names) + 5.0f;
    int a = 0;
    m_pFont->BeginRenderText();
    for (const auto& e : info.mapAddPro) {
        // Each attribute goes one step lower. Unlike a list row, this panel has no limit of four.
        const float d = -static_cast<float>(a) * fStep;
        OwnRenderText(e.second.strName.c_str(), hud::Moved(names, 0.0f, d), kBlack, 1.0f);
        OwnRenderText(e.second.strValue.c_str(), hud::Moved(values, 0.0f, d), kBrown, 1.0f);
        ++a;
    }
    m_pFont->EndRenderText();
}

void CTitlePage::FreshTitleInfoDis()
{
    const tagTitleInfo* pSel = Selected();
    if (!pSel) {
        return;
    }
    // Has to run before the drawing: it fills m_szTime and m_dwTimeColor, which are read below.
    FreshTitleTime(*pSel);
    if (m_pFont) {
        m_pFont->BeginRenderText();
        // The cyan time outlined: it stands on the light slate backdrop.
        const RECTF time = hud::Rect(this, 17);
        const float fs = static_cast<float>(m_pFont->GetFontSize());
        m_pFont->RenderTextShadowEx(time.left, time.top + (hud::Height(time) - fs) / 2.0f, m_szTime, m_dwTimeColor,
                                    m_dwTimeColor == kCyan ? 0xFF000000u : 0u, 1.0f, 1.0f);
        m_pFont->EndRenderText();
    }
    FreshAttributeDis(*pSel);
}

void CTitlePage::Render()
{
    if (!IsVisible() || !Main()) {
        return;
    }
    BackgroundRender();
    DrawBackGround();
    // The buttons get their state here, and control 17 its colours in FreshTitleInfoDis, before
    // DrawControl runs.
    UpdateBtnState();
    RenderTitleInfo();
    RenderTitleList();
    FreshTitleInfoDis();
    DrawControl();
    DrawForeground();
}
