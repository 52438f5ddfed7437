// The limit-kill entry page: caves from "LimitKillGold", the VIP entry
// limit, the cost lines, the two scrolling rows and the entry checks.
//   Data: Init, ParseOutput, GetCrazyKillCount, Eliminate
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded
//   Drawing: Render, SpiderCavesDraw, OutputItemsDraw

#include "interface/dungeons/LimitKill.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/dungeons/SpiderCavesPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "utility/ResourcePath.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Lets the player pick a cave and asks to enter it. Open runs Init, which rebuilds the sorted cave
// list from the table, and pops the page up only if that worked. Touches change the selection and
// the two scroll offsets, while Render advances the glide, clamps the offsets and draws. The
// selected index ties the parts together: it picks the outputs, the cost lines and the cave that
// HandleInput asks for. Close empties the list, so an index is checked with Valid before it is
// used.
constexpr int kVisibleCaves = 3;
constexpr int kVisibleOutputs = 8;
// Largest distance on either axis between press and release that still counts as a tap; beyond it
// the touch is a drag.
constexpr float kTapSlop = 30.0f;

using pages::Table;

CLimitKill* Page() { return pages::Get(&CInterface::GetLimitKillPage); }

void PopUpAgain(void*)
{
    // The page may have been closed while the message box was up, so it is popped up again only if
    // it still exists and is visible.
    if (CLimitKill* p = Page(); p && p->IsVisible()) {
        p->BeginPopup();
    }
}

uint32_t QualityColour(int nQuality)
{
    switch (nQuality) {
    case 0: return 0xffd8cab4;
    case 1: return 0xff0096ff;
    case 2: return 0xffe300e6;
    case 3: return 0xffff7800;
    case 4: return 0xffff0000;
    default: return 0xffd8cab4;
    }
}

bool FramedType(int nType)
{
    // Types 4, 8 and 9 fall in the gaps and get no frame, like everything outside 1 to 13.
    return (nType >= 1 && nType <= 3) || (nType >= 5 && nType <= 7) || (nType >= 10 && nType <= 13);
}

}  // namespace

// Message-box callbacks of the page.
void CancelNumLimitKill(void* p) { PopUpAgain(p); }
void LimitCancelGoToBuyGold(void* p) { PopUpAgain(p); }
void LimitGoToBuyGold(void*)
{
    OpenCShoppingMallPage(0, Page());
}

bool CavesSort2(const CLimitKill::DETAILSCABES& a, const CLimitKill::DETAILSCABES& b)
{
    // Strictly less, as the sort requires. Caves with equal killstar keep their table order
    // because Init uses a stable sort.
    return a.killstar < b.killstar;
}

CLimitKill::~CLimitKill()
{
    Eliminate(true);
}

bool CLimitKill::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    hud::SetText(GetControl(3000), "");
    m_arrow[0].dwAnimID = m_arrow[1].dwAnimID = 40;
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    return true;
}

std::vector<CLimitKill::OUTPUTGOODS> CLimitKill::ParseOutput(const char* pszOutput)
{
    // Reads entries of the form key#count separated by '@'. An entry needs exactly one '#',
    // otherwise it is skipped and the rest still count: "a#2@b@c#1#3@d#5" gives a with 2 and d
    // with 5. A null or empty string gives an empty list.
    std::vector<OUTPUTGOODS> out;
    const std::string strAll = pszOutput ? pszOutput : "";
    const zConfigTable* pGoods = GetGoodsTable();
    size_t start = 0;
    while (start < strAll.size()) {
        size_t end = strAll.find('@', start);
        if (end == std::string::npos) {
            end = strAll.size();
        }
        const std::string strItem = strAll.substr(start, end - start);
        // Moved on before the checks below, so that a skipped entry cannot stall the loop. After
        // the last entry start lies past the end and the loop stops.
        start = end + 1;
        const size_t hash = strItem.find('#');
        if (hash == std::string::npos || strItem.find('#', hash + 1) != std::string::npos) {
            continue;
        }
        OUTPUTGOODS g;
        g.strKey = strItem.substr(0, hash);
        // A count that is not a number becomes 0, and the entry is kept.
        g.nCount = std::atoi(strItem.c_str() + hash + 1);
        // Without the goods table the entry keeps its default looks but still has its key and
        // count.
        if (pGoods) {
            const char* k = g.strKey.c_str();
            g.nameid = pGoods->cellToInt32(k, "nameid");
            g.nQuality = pGoods->cellToInt32(k, "pinzhi");
            g.iconid = pGoods->cellToInt32(k, "iconid");
            g.imagesetid = pGoods->cellToInt32(k, "imagesetid");
            g.bFramed = FramedType(pGoods->cellToInt32(k, "goodstype"));
        }
        g.dwNameColor = QualityColour(g.nQuality);
        out.push_back(std::move(g));
    }
    return out;
}

void CLimitKill::Eliminate(bool bAll)
{
    // With bAll false only the textures are released and the caves stay listed; with true the list
    // goes too. Textures must be deleted before the list is cleared, since the handles are stored
    // in it.
    for (DETAILSCABES& c : m_vCaves) {
        if (c.hBackdrop) {
            vx::graphics::DeleteTexture(c.hBackdrop);
        }
        // Zeroed so that a second call does not delete the same texture again.
        c.hBackdrop = 0;
        if (bAll) {
            c.vOutput.clear();
        }
    }
    if (bAll) {
        m_vCaves.clear();
    }
}

int CLimitKill::Init()
{
    const zConfigTable* pCaves = GetLimitKillGold();
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Checked before anything is changed: on failure the old list and selection stay, and Open
    // does not show the page.
    if (!GetGoodsTable() || !pCaves || !m_pFont) {
        return 0;
    }
    CPlayer* pMain = GetMainPlayer();
    m_nSelected = 0;
    m_nTouchID = -1;
    // Gold and energy are copied here for the cost lines. The entry check in HandleInput reads the
    // player again, so it does not depend on these copies.
    m_dwGold = pMain ? pMain->GetGold() : 0;
    const int nVit = pMain ? pMain->GetVarInt("VIT_POINT") : 0;
    m_dwEnergy = nVit > 0 ? static_cast<uint32_t>(nVit) : 0;
    // The pitch, the distance from one entry to the next, is the width of a layout control. Touch
    // and drawing code divide by it, so both test for a value above 0 first.
    m_fCardPitch = hud::Width(hud::Rect(this, 2001));
    m_fOutputPitch = hud::Width(hud::Rect(this, 2007));
    m_caveScroll.Reset();
    m_outputScroll.Reset();
    // The previous list and its textures are released before the new rows are added, so opening
    // the page again does not double the caves.
    Eliminate(true);
    for (const auto& row : pCaves->rows()) {
        const char* r = row.first.c_str();
        DETAILSCABES c;
        c.killstar = pCaves->cellToUInt32(r, "killstar");
        c.sceneid = pCaves->cellToUInt32(r, "sceneid");
        c.NameID = pCaves->cellToUInt32(r, "NameID");
        c.dwStarText = c.killstar;
        c.RecommendedForce = pCaves->cellToUInt32(r, "RecommendedForce");
        c.OpenLevel = pCaves->cellToUInt32(r, "OpenLevel");
        const char* pszBackdrop = pCaves->cell(r, "BackdropPath");
        // Only a path that passes this check is loaded. A refused one is logged and the cave stays
        // in the list without a backdrop; an empty one is passed over silently.
        if (IsSafeAssetName(pszBackdrop)) {
            c.hBackdrop = vx::graphics::CreateTexture(pszBackdrop);
        } else if (pszBackdrop && *pszBackdrop) {
            vx::console::OutputEx(12, "limit kill: cave %s backdrop path refused\n", r);
        }
        c.paygold = pCaves->cellToUInt32(r, "paygold");
        c.PayEnergy = pCaves->cellToUInt32(r, "PayEnergy");
        c.vOutput = ParseOutput(pCaves->cell(r, "Output"));
        m_vCaves.push_back(std::move(c));
    }
    // Sorting comes before the selection below, because m_nSelected is a position in the sorted
    // list.
    std::stable_sort(m_vCaves.begin(), m_vCaves.end(), CavesSort2);
    // A level below 0 is taken as 0; cast directly it would become a huge number and open every
    // cave.
    const uint32_t dwLevel = pMain && pMain->GetLevel() > 0 ? static_cast<uint32_t>(pMain->GetLevel()) : 0;
    uint32_t dwMax = 0;
    for (size_t i = 0; i < m_vCaves.size(); ++i) {
        // The running maximum selects the last cave before the first locked one. With open levels
        // 10, 30, 20 and player level 25 the maxima are 10, 30, 30, so cave 0 is selected although
        // the third would be open by itself.
        dwMax = std::max(dwMax, m_vCaves[i].OpenLevel);
        if (dwLevel >= dwMax) {
            m_nSelected = static_cast<int>(i);
        }
    }
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wStatic);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroup);
    return 1;
}

void CLimitKill::Open()
{
    PlayUiSoundEffect(1);
    if (Init() == 1) {
        BeginPopup();
    }
}

void CLimitKill::Close()
{
    Eliminate(true);
    ShowWindow(false);
}

int CLimitKill::GetCrazyKillCount() const
{
    const zConfigTable* pVip = GetVipListTable();
    CPlayer* pMain = GetMainPlayer();
    if (!pVip) {
        // Without the VIP table one entry is allowed. A missing player is looked up as VIP level
        // 0.
        return 1;
    }
    return pVip->cellToInt32(pMain ? pMain->GetVipLevel() : 0u, "crazykillcount");
}

int CLimitKill::UsedCount() const
{
    CPlayer* pMain = GetMainPlayer();
    const int n = pMain ? pMain->GetVarInt("ENTER_HUNTBEAST") : 0;
    return n > 0 ? n : 0;
}

uint32_t CLimitKill::ShownGoldCost() const
{
    if (!Valid(m_nSelected)) {
        return 0;
    }
    const uint32_t dwPay = m_vCaves[static_cast<size_t>(m_nSelected)].paygold;
    const int nUsed = UsedCount();
    // The line shows the growing price; the entry check below compares
    // with paygold alone (the server decides the charge).
    if (nUsed < GetCrazyKillCount()) {
        // Base price times the number of the next entry: paygold 100 with 2 of 5 entries used
        // shows 300. Once the limit is reached the plain 100 is shown.
        return dwPay * static_cast<uint32_t>(nUsed + 1);
    }
    return dwPay;
}

// ------------------------------------------------------------ input

void CLimitKill::HandleInput()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    auto clicked = [this](unsigned int nID) {
        // A missing control or one of another type gives null here and counts as not clicked.
        auto* b = dynamic_cast<vx::ui::Button*>(GetControl(nID));
        return b && b->TestClick();
    };
    if (clicked(1003)) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (!clicked(1012)) {
        return;
    }
    PlayUiSoundEffect(3);
    CPlayer* pMain = GetMainPlayer();
    CMsgBoxPage* pBox = Table() ? Table()->GetMsgBoxPage() : nullptr;
    // The entry checks run in a fixed order and the first failure ends the click: entries left, a
    // cave with a scene, gold, energy. A limit of 3 with 3 used leaves 0 and is refused. The
    // subtraction is done in 64 bits so that extreme values cannot overflow.
    if (static_cast<int64_t>(GetCrazyKillCount()) - (pMain ? pMain->GetVarInt("ENTER_HUNTBEAST") : 0) < 1) {
        if (pBox) {
            pBox->Open(hud::Text(40105), EMSG_OK, CancelNumLimitKill, nullptr, 30136, 0, 30140, false, false);
            pBox->SetParentDlg(this);
        }
        return;
    }
    if (!Valid(m_nSelected) || m_vCaves[static_cast<size_t>(m_nSelected)].sceneid == 0) {
        gm::TNoastL(22220, 0xccff);
        return;
    }
    const DETAILSCABES& cave = m_vCaves[static_cast<size_t>(m_nSelected)];
    // A missing player counts as short of gold, which also lets the lines after this block use
    // pMain without another test.
    if (!pMain || pMain->GetGold() < cave.paygold) {
        if (pBox) {
            pBox->Open(hud::Text(180371), EMSG_YESNO, LimitGoToBuyGold, LimitCancelGoToBuyGold, 180431, 30137, 30140,
                       false, false);
            pBox->SetParentDlg(this);
            // The close event gets the same callback as the No answer, so both ways out pop the
            // page up again.
            pBox->SetCloseEvent(LimitCancelGoToBuyGold);
        }
        return;
    }
    const int nVit = pMain->GetVarInt("VIT_POINT");
    // The sign is tested before the cast, since a negative value would turn into a large unsigned
    // one and pass.
    if (nVit < 0 || static_cast<uint32_t>(nVit) < cave.PayEnergy) {
        TNotify(40121, "#00ccff", "", "");
        return;
    }
    // Caves are numbered from 1 here, so index 0 is sent as 1. The number is stored for the
    // information page only when the call returns 1.
    if (pMain->PayHuntbeast(m_nSelected + 1) == 1) {
        if (CEssentialInformation* pInfo = Table() ? Table()->GetEssentialInformation() : nullptr) {
            pInfo->m_nLimitKillCave = m_nSelected + 1;
        }
    }
}

bool CLimitKill::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // One touch is followed at a time. While m_nTouchID holds an id, further touches reach only
    // the base dialog, whose result is returned in every case.
    if (!pTouch || !m_pFont || !IsVisible() || m_nTouchID != -1) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    m_fBeganX = pt.x;
    m_fBeganY = pt.y;
    m_bInCaveRow = hud::Inside(hud::Rect(this, 2000), pt.x, pt.y);
    m_bInOutputRow = hud::Inside(hud::Rect(this, 2006), pt.x, pt.y);
    // A row can be dragged only when it holds more than fits: from 4 caves, or from 9 outputs in
    // the test below. Setting nInertia to 0 stops a glide that is still running.
    if (m_bInCaveRow && m_vCaves.size() > static_cast<size_t>(kVisibleCaves)) {
        m_caveScroll.bDrag = true;
        m_caveScroll.nInertia = 0;
        m_caveScroll.fLastX = pt.x;
        m_caveScroll.fLastStep = 0.0f;
    }
    if (m_bInOutputRow && Valid(m_nSelected) &&
        m_vCaves[static_cast<size_t>(m_nSelected)].vOutput.size() > static_cast<size_t>(kVisibleOutputs)) {
        m_outputScroll.bDrag = true;
        m_outputScroll.nInertia = 0;
        m_outputScroll.fLastX = pt.x;
        m_outputScroll.fLastStep = 0.0f;
    }
    return bResult;
}

bool CLimitKill::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const float x = pTouch->getLocation().x;
    // The bDrag flags set at the press decide which row follows, so the finger may leave the row.
    // Moving right lowers the offset. The offset may pass either end here until Render clamps it.
    for (tagRowScroll* s : {&m_caveScroll, &m_outputScroll}) {
        if (s->bDrag) {
            s->fLastStep = x - s->fLastX;
            s->fLastX = x;
            s->fOffset -= s->fLastStep;
        }
    }
    return bResult;
}

bool CLimitKill::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Freed first, so that the next touch is accepted whichever branch runs below.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    const bool bStill = std::fabs(pt.x - m_fBeganX) <= kTapSlop && std::fabs(pt.y - m_fBeganY) <= kTapSlop;
    auto startInertia = [](tagRowScroll& s) {
        // A last step of 1 or less starts no glide. Otherwise the speed is set so that the 90
        // frames of StepInertia carry the row about 4.9 times the last step: a step of 10 glides
        // about 49.
        if (s.bDrag && (s.fLastStep > 1.0f || s.fLastStep < -1.0f)) {
            s.nInertia = 90;
            s.fVelocity = s.fLastStep * 4.0f / 8100.0f * 2.5f;
        }
        s.bDrag = false;
    };
    CPlayer* pMain = GetMainPlayer();
    const uint32_t dwLevel = pMain && pMain->GetLevel() > 0 ? static_cast<uint32_t>(pMain->GetLevel()) : 0;
    // A tap cancels the drag without a glide. Any other release goes to startInertia, which does
    // nothing but clear bDrag if this row was not being dragged.
    if (m_bInCaveRow && bStill && m_fCardPitch > 0.0f) {
        m_caveScroll.bDrag = false;
        const RECTF rcRow = hud::Rect(this, 2000);
        const RECTF rcCard = hud::Rect(this, 1011);
        const int nFirst = static_cast<int>(m_caveScroll.fOffset / m_fCardPitch);
        // One more card than fits is tested, because a scrolled row shows parts of four. With
        // pitch 200 and offset 250 the first is card 1 at -50 and the last card 4 at 550. An
        // offset dragged below 0 can make nFirst negative, hence the max.
        for (int i = std::max(nFirst, 0); i <= nFirst + kVisibleCaves && Valid(i); ++i) {
            const float dx = static_cast<float>(i) * m_fCardPitch - m_caveScroll.fOffset;
            const RECTF rc = hud::Moved(rcCard, dx, 0.0f);
            // The row is tested as well, so that the part of a card scrolled out of it cannot be
            // tapped.
            if (hud::Inside(rc, pt.x, pt.y) && hud::Inside(rcRow, pt.x, pt.y)) {
                // A tap on a locked card ends the search and leaves the selection as it was.
                if (dwLevel >= m_vCaves[static_cast<size_t>(i)].OpenLevel) {
                    PlayUiSoundEffect(3);
                    m_nSelected = i;
                    // The new cave has its own output list, so the old scroll position must not
                    // carry over.
                    m_outputScroll.Reset();
                }
                break;
            }
        }
    } else {
        startInertia(m_caveScroll);
    }
    if (Valid(m_nSelected)) {
        if (m_bInOutputRow && bStill && m_fOutputPitch > 0.0f) {
            m_outputScroll.bDrag = false;
            TapOutput(this, m_vCaves[static_cast<size_t>(m_nSelected)].vOutput, hud::Rect(this, 2008),
                      m_fOutputPitch, m_outputScroll.fOffset, pt.x, pt.y);
        } else {
            startInertia(m_outputScroll);
        }
    }
    m_bInCaveRow = m_bInOutputRow = false;
    return bResult;
}

bool CLimitKill::TapOutput(vx::ui::Dialog* pPage, const std::vector<OUTPUTGOODS>& out, const RECTF& rcCell,
                           float fPitch, float fOffset, float x, float y)
{
    // Tests every entry, shown or not, so the caller must first make sure that the touch lies
    // inside the row. The first cell hit opens its details and ends the search.
    for (size_t i = 0; i < out.size(); ++i) {
        const float dx = static_cast<float>(i) * fPitch - fOffset;
        if (!hud::Inside(hud::Moved(rcCell, dx, 0.0f), x, y)) {
            continue;
        }
        PlayUiSoundEffect(3);
        if (out[i].strKey == "exp") {
            OpenGoodsLockPage(pPage, "exp", -1, 2, 10345, 0, 0);
        } else {
            OpenGoodsLockPage(pPage, out[i].strKey.c_str(), -1, 1, 0, 0, 0);
        }
        return true;
    }
    return false;
}

// ------------------------------------------------------------ drawing

void CLimitKill::StepInertia(tagRowScroll& s, float fMax)
{
    // Runs once per Render, so a glide is measured in frames and not in time. The factor falls
    // from 89 to 0, which slows the row evenly to a stop.
    if (s.nInertia > 0) {
        --s.nInertia;
        s.fOffset -= s.fVelocity * static_cast<float>(s.nInertia);
    }
    // Clamped even without a glide, which brings back a row dragged past its end. The inner max
    // keeps the upper bound from falling below 0.
    s.fOffset = std::min(std::max(s.fOffset, 0.0f), std::max(fMax, 0.0f));
}

void CLimitKill::RenderCostLine(unsigned int nControl, int nLabel, unsigned int nIcon, uint32_t dwValue)
{
    const RECTF rc = hud::Rect(this, nControl);
    float iw = 0.0f, ih = 0.0f;
    // Both cost icons use the size of icon 31, so the gold and energy lines match.
    hud::IconSize(0, 31, &iw, &ih);
    iw *= 0.9f;
    ih *= 0.9f;
    const float fFont = static_cast<float>(m_pFont->GetFontSize());
    const float fLabelW = m_pFont->GetWidthFromString(hud::Text(nLabel));
    const float fIconX = rc.left + fLabelW + 4.0f;
    hud::Icon(0, nIcon, RECTF{fIconX, fIconX + iw, rc.top + (hud::Height(rc) - ih) / 2.0f,
                              rc.top + (hud::Height(rc) + ih) / 2.0f});
    char sz[128];
    // The formatter gets an int, so larger values are capped at 2147483647 instead of turning
    // negative.
    FormatCut(sz, sizeof(sz), hud::Text(40120), static_cast<int>(std::min<uint32_t>(dwValue, 0x7fffffffu)));
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - fFont) / 2.0f, hud::Text(nLabel), 0xffd8cab4u, 1.0f);
    m_pFont->RenderText(fIconX + 35.0f, rc.top + (hud::Height(rc) - fFont) / 2.0f, sz, 0xffd8cab4u, 1.0f);
    m_pFont->EndRenderText();
}

void CLimitKill::SpiderCavesDraw(int nFirst)
{
    CPlayer* pMain = GetMainPlayer();
    const uint32_t dwLevel = pMain && pMain->GetLevel() > 0 ? static_cast<uint32_t>(pMain->GetLevel()) : 0;
    const RECTF rcCard = hud::Rect(this, 1011);
    const RECTF rcName = hud::Rect(this, 2003);
    const RECTF rcLabel = hud::Rect(this, 2004);
    const RECTF rcStar = hud::Rect(this, 2005);
    const uint32_t dwPulse = m_colorAnim.Calculate(vx::time::GetCurTime());
    for (int i = std::max(nFirst, 0); i <= nFirst + kVisibleCaves && Valid(i); ++i) {
        const DETAILSCABES& c = m_vCaves[static_cast<size_t>(i)];
        // Control rectangles are in page coordinates, while drawing inside the clip is relative to
        // the row's corner, so Render's origin is taken off. TouchEnded uses the same formula
        // without the origin.
        const float dx = static_cast<float>(i) * m_fCardPitch - m_caveScroll.fOffset - m_fOriginX;
        const float dy = -m_fOriginY;
        const RECTF rc = hud::Moved(rcCard, dx, dy);
        hud::Frame(0, m_wStatic1, rc);
        const bool bLocked = dwLevel < c.OpenLevel;
        if (c.hBackdrop) {
            const RECTF in = hud::Grow(rc, -5.0f);
            vx::graphics::RenderTexture(in.left, in.top, hud::Width(in), hud::Height(in), 0xFFFFFFFFu, c.hBackdrop,
                                        bLocked);
        }
        if (i == m_nSelected) {
            hud::Frame(3, m_wStatic, hud::Grow(rc, 5.0f), dwPulse);
        }
        char sz[256];
        m_pFont->BeginRenderText();
        // A locked card shows the level it needs in place of its name, label and star line.
        if (bLocked) {
            FormatCut(sz, sizeof(sz), hud::Text(11579), static_cast<int>(c.OpenLevel));
            const RECTF r = hud::Moved(rcLabel, dx, dy);
            m_pFont->RenderText(r.left, r.top, sz, 0xff666666u, 0xff000000u, 1.0f, 1.1f);
        } else {
            const RECTF rn = hud::Moved(rcName, dx, dy);
            m_pFont->RenderText(rn.left, rn.top, hud::Text(static_cast<int>(c.NameID)), 0xffd8cab4u, 1.0f);
            const RECTF rl = hud::Moved(rcLabel, dx, dy);
            m_pFont->RenderText(rl.left, rl.top, hud::Text(11538), 0xffd8cab4u, 0.9f);
            if (c.dwStarText != 0) {
                const RECTF rs = hud::Moved(rcStar, dx, dy);
                // Star texts follow one another by number: 3 gives text 11242. A value of 0 draws
                // no star line.
                m_pFont->RenderText(rs.left, rs.top, hud::Text(11239 + static_cast<int>(c.dwStarText)), 0xffff6c00u,
                                    1.0f);
            }
        }
        m_pFont->EndRenderText();
    }
}

void CLimitKill::OutputItemsDraw(int nFirst)
{
    const RECTF rcIcon = hud::Rect(this, 2008);
    const RECTF rcName = hud::Rect(this, 2009);
    const float dy = -m_fOriginY;
    for (int i = 0; i < kVisibleOutputs; ++i) {
        // The eight empty cells stay in place, as the scroll offset is left out; the items slide
        // over them. They are drawn even when no cave is selected.
        hud::Icon(0, 83, hud::Moved(rcIcon, static_cast<float>(i) * m_fOutputPitch - m_fOriginX, dy));
    }
    if (!Valid(m_nSelected)) {
        return;
    }
    const std::vector<OUTPUTGOODS>& out = m_vCaves[static_cast<size_t>(m_nSelected)].vOutput;
    for (int i = std::max(nFirst, 0); i <= nFirst + kVisibleOutputs && i < static_cast<int>(out.size()); ++i) {
        const OUTPUTGOODS& g = out[static_cast<size_t>(i)];
        const float dx = static_cast<float>(i) * m_fOutputPitch - m_outputScroll.fOffset - m_fOriginX;
        const RECTF rc = hud::Moved(rcIcon, dx, dy);
        if (g.bFramed) {
            hud::Icon(15, static_cast<unsigned int>(g.nQuality + 4), rc);
        }
        hud::Icon(static_cast<unsigned int>(g.imagesetid), static_cast<unsigned int>(g.iconid), hud::Grow(rc, -5.0f));
        char sz[32];
        std::snprintf(sz, sizeof(sz), "X%d", g.nCount);
        // Scaled by the same 0.9 the text is drawn with, so that the count ends 5 left of the
        // cell's right edge.
        const float fw = m_pFont->GetWidthFromString(sz) * 0.9f;
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.right - (fw + 5.0f), rc.top + 5.0f, sz, 0xffd8cab4u, 0xff000000u, 1.0f, 0.9f);
        const RECTF rn = hud::Moved(rcName, dx, dy);
        // Outlined: the quality colours stand on the light panel.
        m_pFont->RenderText(rn.left, rn.top, hud::Text(g.nameid), g.dwNameColor, 0xff000000u, 1.0f, 0.9f);
        m_pFont->EndRenderText();
    }
}

void CLimitKill::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    CSpiderCavesPage::DrawCaveFrames(this, m_pFont, 40070, m_wGroup, m_wStatic1, m_wStatic7);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    char sz[256];
    const int nLimit = GetCrazyKillCount();
    const int nUsed = UsedCount();
    FormatCut(sz, sizeof(sz), hud::Text(40071), nUsed, nLimit);
    // The texts are set before DrawControl so that they appear in the same frame.
    hud::SetText(GetControl(1005), sz);
    FormatCut(sz, sizeof(sz), hud::Text(40072), 0);
    hud::SetText(GetControl(1006), sz);
    DrawControl();
    if (Valid(m_nSelected)) {
        RenderCostLine(1009, 40073, 29, ShownGoldCost());
    }
    RenderCostLine(1010, 40074, 29, m_dwGold);
    RenderCostLine(1015, 40118, 31, Valid(m_nSelected) ? m_vCaves[static_cast<size_t>(m_nSelected)].PayEnergy : 0);
    RenderCostLine(1016, 40119, 31, m_dwEnergy);
    CPlayer* pMain = GetMainPlayer();
    if (Valid(m_nSelected) && pMain && pMain->GetLevel() >= 0 &&
        static_cast<uint32_t>(pMain->GetLevel()) >= m_vCaves[static_cast<size_t>(m_nSelected)].OpenLevel) {
        if (CSpiderCavesPage* pSpider = Table() ? Table()->GetSpiderCavesPage() : nullptr) {
            const RECTF rc = hud::Rect(this, 1014);
            pSpider->RenderRecommendedPower(&rc, m_vCaves[static_cast<size_t>(m_nSelected)].RecommendedForce);
        }
    }
    DrawForeground();
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    const int nCaves = static_cast<int>(m_vCaves.size());
    if (m_fCardPitch > 0.0f) {
        // The largest offset leaves the last three caves in view: 5 caves at pitch 200 give 400.
        const float fMax = m_fCardPitch * static_cast<float>(nCaves - kVisibleCaves);
        if (nCaves > kVisibleCaves) {
            // The offset must be stepped and clamped before the first card is worked out from it
            // below.
            StepInertia(m_caveScroll, fMax);
        } else {
            m_caveScroll.fOffset = 0.0f;
        }
        const RECTF rcRow = hud::Rect(this, 2000);
        vx::graphics::BeginClipRectRender(&rcRow, 159);
        m_fOriginX = rcRow.left;
        m_fOriginY = rcRow.top;
        SpiderCavesDraw(static_cast<int>(m_caveScroll.fOffset / m_fCardPitch));
        vx::graphics::EndClipRectRender();
        // The arrow shows only while there is more to the right. Its animation time advances only
        // while it is drawn.
        if (nCaves > kVisibleCaves && m_caveScroll.fOffset < fMax) {
            const RECTF rc = hud::Rect(this, 2010);
            m_arrow[0].dwCurTime += dwElapse;
            pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_arrow[0], 0xFFFFFFFFu);
        }
    }
    if (m_fOutputPitch > 0.0f && Valid(m_nSelected)) {
        const int nOut = static_cast<int>(m_vCaves[static_cast<size_t>(m_nSelected)].vOutput.size());
        const float fMax = m_fOutputPitch * static_cast<float>(nOut - kVisibleOutputs);
        if (nOut > kVisibleOutputs) {
            StepInertia(m_outputScroll, fMax);
        } else {
            m_outputScroll.fOffset = 0.0f;
        }
        const RECTF rcRow = hud::Rect(this, 2006);
        vx::graphics::BeginClipRectRender(&rcRow, 159);
        m_fOriginX = rcRow.left;
        m_fOriginY = rcRow.top;
        OutputItemsDraw(static_cast<int>(m_outputScroll.fOffset / m_fOutputPitch));
        vx::graphics::EndClipRectRender();
        // Back to 0 once the clipped drawing is over, so no row origin is left for later use.
        m_fOriginX = m_fOriginY = 0.0f;
        if (nOut > kVisibleOutputs && m_outputScroll.fOffset < fMax) {
            const RECTF rc = hud::Rect(this, 2011);
            m_arrow[1].dwCurTime += dwElapse;
            pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_arrow[1], 0xFFFFFFFFu);
        }
    }
    // Set after DrawControl, so that call picks the text up on the next frame.
    hud::SetText(GetControl(3000), hud::Text(40146));
}
