// Gem combining page.
//   Set-up: Create, Close, Reset, SetGemResult
//   Slots and candidates: IsSameType, FreshStoneListByType, ReMoveStoneInList, SlotPressed, AutoFill, PickFromList
//   Combining: Combine, SetSuccesRate, SetCurStoneInfo, SetNextStoneInfo
//   Touches and scrolling: TouchBegan, TouchMoved, TouchEnded, AutoMove
//   Frame: Render, RenderSlots, RenderList, RenderStoneAdd

#include "interface/equipment/Gemcombiningpage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/equipment/XiangQianPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/BackpackPage.h"
#include "km/km.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr float kTapSlop = 50.0f;
constexpr uint32_t kTitleColour = 0xFFF3CE9Fu;

using pages::Main;
using pages::Text;
void Notice(int nID) { gm::TNotify(nID, "#00ccff", "", ""); }

CGoods* GoodsOf(const std::string& strID)
{
    CPlayer* pMain = Main();
    return pMain && !strID.empty() ? pMain->GetGoodsByID(strID.c_str()) : nullptr;
}

CGemcombiningpage* Page() { return pages::Get(&CInterface::GetGemcombiningpage); }

using pages::Clicked;

uint32_t QualityColour(uint32_t dwQuality)
{
    static const uint32_t kColours[5] = {0xFFFFFFFFu, 0xFF038CF2u, 0xFFA020F0u, 0xFFFF6100u, 0xFFFF0000u};
    return dwQuality <= 4 ? kColours[dwQuality] : 0xFFFFFFFFu;
}

// The next level's goods name of a gem, "" for a goods type without one.
std::string NextName(const CGoods* pGem)
{
    const char* pszFormat = nullptr;
    switch (pGem->getEGP(EGP_GOODSTYPE)) {
    case 5: pszFormat = "gongjishi%d"; break;
    case 6: pszFormat = "fangyushi%d"; break;
    case 7: pszFormat = "fuzhushi%d"; break;
    default: return std::string();
    }
    char sz[32];
    std::snprintf(sz, sizeof(sz), pszFormat, static_cast<int>(pGem->getEGP(EGP_GEM_LEVEL)) + 1);
    return sz;
}

// The gem's attribute additions as lines joined by "<BR>".
std::string AttributeLines(const char* pszGem)
{
    CInterface* t = gm::GetInterface();
    CXiangQianPage* pCalc = t ? t->GetXiangQianPage() : nullptr;
    if (!pCalc) {
        return std::string();
    }
    int v[12] = {};
    pCalc->CalculateStoneAddValueInfo(pszGem, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
    static const int kTexts[12] = {30642, 30643, 30644, 30645, 30646, 30647, 30648, 30649, 40434, 40435, 40436, 40437};
    std::string out;
    char sz[256];
    for (int i = 0; i < 12; ++i) {
        if (v[i] == 0) {
            continue;
        }
        FormatCut(sz, sizeof(sz), Text(kTexts[i]), v[i]);
        if (!out.empty()) {
            out += "<BR>";
        }
        out += sz;
    }
    return out;
}

std::string Title(int nNameID)
{
    return std::string("<FONT color=#d47c25>") + Text(nNameID) + "</FONT>";
}

}  // namespace

// ---- Set-up ----

CGemcombiningpage::~CGemcombiningpage()
{
    m_candidateGems.clear();
    for (vx::ui::ParticleSystemQuad*& p : m_pEffects) {
        if (p) {
            p->release();
            p = nullptr;
        }
    }
}

bool CGemcombiningpage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    for (unsigned int nID : {3200u, 4000u, 5300u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->SetCanBeActive(false);
        }
    }
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(8000))) {
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
    }
    if (vx::ui::Window* p = GetControl(8001)) {
        p->ShowWindow(false);
    }
    // The panels are dark under the page's light labels (the material rows' frame of
    // the other enhancement pages is light).
    vx::ui::Static::QueryStyleImageRectIndex(0, "DialogNormal2", m_wPanel);
    m_nListOffset = ListHeight() - kRowHeight;
    m_fTapX = m_fTapY = -1.0f;
    for (int i = 0; i < kSlots; ++i) {
        m_slots[i].slotButton = GetControl(3001u + static_cast<unsigned>(i));
        if (!m_pEffects[i]) {
            m_pEffects[i] = vx::ui::ParticleSystemQuad::create("particles_effect/hecheng_1.plist");
        }
        if (m_pEffects[i]) {
            const RECTF rc = hud::Rect(this, 3001u + static_cast<unsigned>(i));
            m_pEffects[i]->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
            m_pEffects[i]->resetSystem();
        }
    }
    return true;
}

void CGemcombiningpage::Close()
{
    CInterface* t = gm::GetInterface();
    if (vx::ui::Dialog* pBag = t ? t->GetBackpackPage() : nullptr; pBag && pBag->IsVisible()) {
        pBag->BeginPopup();
    }
    ShowWindow(false);
}

void CGemcombiningpage::Reset()
{
    for (tagStoneMaterial& s : m_slots) {
        s.goodsId.clear();
        s.picking = false;
    }
    for (vx::ui::ParticleSystemQuad* p : m_pEffects) {
        if (p) {
            p->resetSystem();
        }
    }
    m_resultAnim = vx::ui::Manager::tagSequecenAnim{};
    if (auto* pCheck = dynamic_cast<vx::ui::CheckBox*>(GetControl(3201))) {
        pCheck->SetCheck(false);
    }
    m_bPickingMode = false;
    m_nListOffset = ListHeight() - kRowHeight;
    m_fTapX = m_fTapY = -1.0f;
    m_strNextStoneTitle.clear();
    m_strCurrentStoneTitle.clear();
    m_strNextStoneName.clear();
    m_nextPicture.icon = 0;
    m_currentPicture.icon = 0;
    for (unsigned int nID : {5104u, 5105u, 5203u, 5204u}) {
        hud::SetText(GetControl(nID), "");
    }
    m_strCurID.clear();
    m_strNextID.clear();
}

void CGemcombiningpage::SetGemResult(int nValue)
{
    m_nGemResult = nValue;
    if (nValue == 1) {
        m_resultAnim.dwAnimID = kSuccessAnim;
        m_dwResultIconTime = 0;
        PlayUiSoundEffect(9);
    } else if (nValue >= -2 && nValue <= 0) {
        PlayUiSoundEffect(10);
    }
    m_resultAnim.dwCurTime = 0;
    m_resultAnim.dwTimes = 0;
}

// ---- Slots and candidates ----

int CGemcombiningpage::FilledSlots() const
{
    int n = 0;
    for (const tagStoneMaterial& s : m_slots) {
        n += GoodsOf(s.goodsId) ? 1 : 0;
    }
    return n;
}

int CGemcombiningpage::ListHeight() const
{
    return static_cast<int>(hud::Height(hud::Rect(const_cast<CGemcombiningpage*>(this), 7001)));
}

bool CGemcombiningpage::ListLonger() const
{
    return static_cast<int>(m_candidateGems.size()) > ListHeight() / kRowHeight;
}

bool CGemcombiningpage::IsSameType(const std::string& strID, bool bPicked)
{
    const CGoods* pGem = GoodsOf(strID);
    if (!Main() || !pGem) {
        return false;
    }
    const CGoods* pLast = nullptr;
    for (const tagStoneMaterial& s : m_slots) {
        if (const CGoods* g = GoodsOf(s.goodsId)) {
            pLast = g;
        }
    }
    if (!pLast) {
        if (!bPicked) {
            return false;
        }
        return true;
    }
    if (pLast->getEGP(EGP_GOODSTYPE) == 0 || std::string(pLast->GetOrigName()) == pGem->GetOrigName()) {
        return true;
    }
    if (bPicked) {
        Notice(30358);
    }
    return false;
}

void CGemcombiningpage::FreshStoneListByType()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    const char* pszName = "";
    for (const tagStoneMaterial& s : m_slots) {
        if (const CGoods* g = GoodsOf(s.goodsId)) {
            pszName = g->GetOrigName();
            break;
        }
    }
    pMain->GetBaoShiList(m_candidateGems, pszName);
}

void CGemcombiningpage::ReMoveStoneInList()
{
    for (tagStoneMaterial& s : m_slots) {
        if (!s.goodsId.empty() && !GoodsOf(s.goodsId)) {
            s.goodsId.clear();
        }
        if (!s.goodsId.empty()) {
            m_candidateGems.erase(s.goodsId);
        }
    }
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(8000))) {
        pBar->SetMaxPos(std::max(0, static_cast<int>(m_candidateGems.size()) - ListHeight() / kRowHeight));
    }
}

void CGemcombiningpage::TakeGem(tagStoneMaterial& slot, const std::string& strID)
{
    const CGoods* pGem = GoodsOf(strID);
    if (!pGem) {
        return;
    }
    slot.goodsId = strID;
    slot.frameImageSet = static_cast<int>(pGem->GetGoodsIconBackgroundImageSetID());
    slot.frameIcon = static_cast<int>(pGem->GetGoodsBackgroundIconID());
    pGem->GetGoodsIconRenderId(slot.iconImageSet, slot.iconId);
}

void CGemcombiningpage::SlotPressed(int nSlot)
{
    PlayUiSoundEffect(3);
    for (int i = 0; i < kSlots; ++i) {
        if (i != nSlot) {
            m_slots[i].picking = false;
        }
    }
    tagStoneMaterial& s = m_slots[nSlot];
    s.picking = !s.picking;
    m_bPickingMode = s.picking;
    if (!s.goodsId.empty()) {
        m_candidateGems[s.goodsId] = 0;
        s.goodsId.clear();
    }
    if (FilledSlots() == 0) {
        for (tagStoneMaterial& each : m_slots) {
            each.goodsId.clear();
        }
    }
    FreshStoneListByType();
    ReMoveStoneInList();
    if (m_candidateGems.empty() && m_bPickingMode) {
        Notice(30407);
        m_bPickingMode = false;
    }
}

void CGemcombiningpage::AutoFill()
{
    PlayUiSoundEffect(3);
    if (m_candidateGems.empty()) {
        gm::TNoastL(10350, 0x00CCFF);
        return;
    }
    if (FilledSlots() == 0) {
        // Auto-fill needs a first gem to match: one notice, nothing filled.
        Notice(30756);
        return;
    }
    for (tagStoneMaterial& s : m_slots) {
        if (GoodsOf(s.goodsId)) {
            continue;
        }
        for (const auto& c : m_candidateGems) {
            if (IsSameType(c.first, false)) {
                TakeGem(s, c.first);
                ReMoveStoneInList();
                break;
            }
        }
    }
}

void CGemcombiningpage::PickFromList()
{
    if (m_fTapX < 0.0f && m_fTapY < 0.0f) {
        return;
    }
    const float fWidth = hud::Width(hud::Rect(this, 7001));
    int r = 0;
    for (const auto& c : m_candidateGems) {
        if (!GoodsOf(c.first)) {
            continue;
        }
        const float fRow = static_cast<float>(m_nListOffset - kRowHeight * r);
        ++r;
        if (m_fTapX >= 0.0f && m_fTapX <= fWidth && m_fTapY >= fRow && m_fTapY <= fRow + kRowHeight) {
            m_fTapX = m_fTapY = -1.0f;
            for (tagStoneMaterial& s : m_slots) {
                if (!s.picking) {
                    continue;
                }
                if (IsSameType(c.first, true)) {
                    const std::string strID = c.first;
                    TakeGem(s, strID);
                    m_bPickingMode = false;
                }
                break;
            }
            return;
        }
    }
}

// ---- Combining ----

void CGemcombiningpage::Combine()
{
    PlayUiSoundEffect(3);
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    if (pMain->GetMoney() < static_cast<uint32_t>(kPrice)) {
        const zConfigTable* pVip = GetVipListTable();
        if (!pVip || pMain->GetLevel() < 21) {
            Notice(20216);
            return;
        }
        const uint32_t dwRow = pMain->GetVipLevel();
        if (pMain->GetVarInt("FREE_BLESS_COUNT") < pVip->cellToInt32(dwRow, "freebless") ||
            pMain->GetVarInt("PAY_BLESS_COUT") < pVip->cellToInt32(dwRow, "paybless")) {
            CInterface* t = gm::GetInterface();
            if (CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr) {
                pBox->Open(Text(180474), EMSG_YESNO, GemCombinePrayMoney, CancelGemCombinePrayMoney, 30136, 30137,
                           30140, false, false);
                pBox->SetParentDlg(this);
                pBox->SetCloseEvent(CancelGemCombinePrayMoney);
            }
        } else {
            Notice(20216);
        }
        return;
    }
    if (FilledSlots() < 2) {
        Notice(20211);
        return;
    }
    const CGoods* pFirst = nullptr;
    const CGoods* pLast = nullptr;
    bool bLevels = true, bTypes = true;
    for (const tagStoneMaterial& s : m_slots) {
        const CGoods* g = GoodsOf(s.goodsId);
        if (!g) {
            continue;
        }
        if (!pFirst) {
            pFirst = g;
        }
        bLevels = bLevels && g->getEGP(EGP_GEM_LEVEL) == pFirst->getEGP(EGP_GEM_LEVEL);
        bTypes = bTypes && g->getEGP(EGP_GOODSTYPE) == pFirst->getEGP(EGP_GOODSTYPE);
        pLast = g;
    }
    if (!bLevels) {
        Notice(20212);
        return;
    }
    if (!bTypes) {
        Notice(20213);
        return;
    }
    if (!m_strNextStoneName.empty()) {
        pMain->CompundGem(pLast->GetOrigName(), m_strNextStoneName.c_str(), FilledSlots(),
                          static_cast<int>(pLast->getEGP(EGP_GOODSTYPE)), 0);
        m_resultIcon = m_nextPicture;
        Reset();
        SetSuccesRate();
    }
    m_bEffectsRunning = true;
}

void CGemcombiningpage::SetSuccesRate()
{
    const int n = FilledSlots();
    auto set = [this](unsigned int nID, const char* pszText, uint32_t dwColour) {
        if (vx::ui::Window* w = GetControl(nID)) {
            hud::SetText(w, pszText);
            w->SetTextColor(dwColour, 0xFF808080u, 0xC0000000u);
        }
    };
    if (n < 2) {
        set(3007, Text(20209), kTitleColour);
        set(3008, Text(20210), kTitleColour);
        return;
    }
    static const int kChance[3] = {35, 65, 100};
    char sz[16];
    std::snprintf(sz, sizeof(sz), "%d%%", kChance[std::min(n, 4) - 2]);
    set(3007, Text(20050), kTitleColour);
    set(3008, sz, 0xFFA7591Cu);
}

void CGemcombiningpage::SetCurStoneInfo(const std::string& strID)
{
    if (strID == m_strCurID) {
        return;
    }
    m_strCurID = strID;
    const CGoods* pGem = GoodsOf(strID);
    if (!pGem) {
        return;
    }
    const zConfigTable* pGoods = GetGoodsTable();
    m_strCurrentStoneTitle = Title(pGoods ? pGoods->cellToInt32(pGem->GetOrigName(), "nameid") : 0);
    unsigned dwSet = 0, dwIcon = 0;
    pGem->GetGoodsIconRenderId(dwSet, dwIcon);
    m_currentPicture = Picture{static_cast<int>(dwSet), static_cast<int>(dwIcon),
                               static_cast<int>(pGem->GetGoodsIconBackgroundImageSetID()),
                               static_cast<int>(pGem->GetGoodsBackgroundIconID())};
    hud::SetText(GetControl(5204), m_strCurrentStoneTitle.c_str());
    hud::SetText(GetControl(5203), AttributeLines(pGem->GetOrigName()).c_str());
}

void CGemcombiningpage::SetNextStoneInfo(const std::string& strID)
{
    if (strID == m_strNextID) {
        return;
    }
    m_strNextID = strID;
    const CGoods* pGem = GoodsOf(strID);
    if (!pGem) {
        return;
    }
    m_strNextStoneName = NextName(pGem);
    hud::SetText(GetControl(5302), "10000");
    if (m_strNextStoneName.empty()) {
        return;
    }
    const char* n = m_strNextStoneName.c_str();
    const zConfigTable* pGoods = GetGoodsTable();
    const int nQuality = pGoods ? pGoods->cellToInt32(n, "pinzhi") : 0;
    m_nextPicture = Picture{pGoods ? pGoods->cellToInt32(n, "imagesetid") : 0,
                            pGoods ? pGoods->cellToInt32(n, "iconid") : 0, 15,
                            nQuality >= 0 && nQuality <= 4 ? 4 + nQuality : 4};
    m_strNextStoneTitle = Title(pGoods ? pGoods->cellToInt32(n, "nameid") : 0);
    hud::SetText(GetControl(5105), m_strNextStoneTitle.c_str());
    hud::SetText(GetControl(5104), AttributeLines(n).c_str());
}

// ---- Input ----

void CGemcombiningpage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // While a success is shown the buttons wait; their clicks are taken.
    const bool bIgnore = Showing();
    if (Clicked(this, 1003)) {
        if (!bIgnore) {
            PlayUiSoundEffect(2);
            Close();
        }
        return;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (Clicked(this, 3001u + static_cast<unsigned>(i))) {
            if (!bIgnore) {
                SlotPressed(i);
            }
            return;
        }
    }
    if (Clicked(this, 6000)) {
        if (!bIgnore) {
            AutoFill();
        }
        return;
    }
    if (Clicked(this, 6001) && !bIgnore) {
        Combine();
    }
}

// ---- Touches and scrolling ----

bool CGemcombiningpage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_fTouchStartY = pt.y;
    m_dwTouchStartTime = vx::time::GetCurTime();
    m_fPrevX = pt.x;
    m_fPrevY = pt.y;
    if (m_bPickingMode && hud::Inside(hud::Rect(this, 7001), pt.x, pt.y)) {
        m_fFlingSpeed = 0.0f;
        m_fDownX = pt.x;
        m_fDownY = pt.y;
    }
    return bResult;
}

bool CGemcombiningpage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const RECTF area = hud::Rect(this, 7001);
    if (hud::Inside(area, pt.x, pt.y) && hud::Inside(area, m_fPrevX, m_fPrevY) && m_bPickingMode && ListLonger() &&
        std::fabs(pt.y - m_fDownY) >= kTapSlop) {
        const int nLow = ListHeight() - kRowHeight;
        const int nHigh = nLow + (static_cast<int>(m_candidateGems.size()) - ListHeight() / kRowHeight) * kRowHeight;
        m_nListOffset = std::clamp(m_nListOffset + static_cast<int>(pt.y - m_fPrevY), nLow, nHigh);
    }
    m_fPrevX = pt.x;
    m_fPrevY = pt.y;
    return bResult;
}

bool CGemcombiningpage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_dwTouchEndTime = vx::time::GetCurTime();
    const RECTF area = hud::Rect(this, 7001);
    if (m_bPickingMode && hud::Inside(area, pt.x, pt.y)) {
        // A flick of no measurable duration has no speed and starts nothing.
        const uint32_t dwSpan = m_dwTouchEndTime - m_dwTouchStartTime;
        m_fFlingSpeed = dwSpan > 0 ? (pt.y - m_fTouchStartY) / static_cast<float>(dwSpan) : 0.0f;
        m_nFlingFrames = dwSpan > 0 ? 90 : 0;
        if (std::fabs(pt.y - m_fDownY) < kTapSlop) {
            m_fTapX = pt.x - area.left;
            m_fTapY = pt.y - area.top;
        }
    }
    return bResult;
}

void CGemcombiningpage::AutoMove()
{
    if (m_nFlingFrames <= 0 || !ListLonger()) {
        return;
    }
    m_nFlingFrames = static_cast<int>(static_cast<float>(m_nFlingFrames) -
                                      static_cast<float>(vx::time::GetTimeElapse()) * 0.01f);
    m_nListOffset = static_cast<int>(static_cast<float>(m_nListOffset) +
                                     static_cast<float>(m_nFlingFrames) * m_fFlingSpeed * 0.25f);
    const int nLow = ListHeight() - kRowHeight;
    const int nHigh = nLow + (static_cast<int>(m_candidateGems.size()) - ListHeight() / kRowHeight) * kRowHeight;
    m_nListOffset = std::clamp(m_nListOffset, nLow, nHigh);
}

// ---- Frame ----

void CGemcombiningpage::DrawPicture(const Picture& p, const RECTF& rc)
{
    hud::Icon(static_cast<unsigned>(p.frameSet), static_cast<unsigned>(p.frameIcon), hud::Grow(rc, 5.0f));
    hud::Icon(static_cast<unsigned>(p.imageSet), static_cast<unsigned>(p.icon), rc);
}

void CGemcombiningpage::Render()
{
    CPlayer* pMain = Main();
    if (!IsVisible() || !pMain || !m_pFont) {
        return;
    }
    // The current gem: the first slotted gem held more than three times, else the last slotted one.
    std::string strCur;
    for (const tagStoneMaterial& s : m_slots) {
        if (const CGoods* g = GoodsOf(s.goodsId)) {
            if (pMain->GetGoodsAmountInBags(g->GetOrigName()) > 3) {
                strCur = s.goodsId;
                break;
            }
            strCur = s.goodsId;
        }
    }
    if (!strCur.empty()) {
        SetCurStoneInfo(strCur);
        SetNextStoneInfo(strCur);
    }
    SetSuccesRate();
    ReMoveStoneInList();
    AutoMove();
    if (vx::ui::Window* pCombine = GetControl(6001)) {
        pCombine->Enable(FilledSlots() >= 2);
    }
    DrawBackGround();
    hud::Icon(0, 189, hud::Rect(this, 1000));
    hud::Icon(12, 16, hud::Rect(this, 1001));
    vx::ui::Static::DrawImageBegin(0);
    for (unsigned int nID : {2000u, 3200u, 4000u}) {
        vx::ui::Static::DrawImage(hud::Rect(this, nID), m_wPanel, false, 0xFFFFFFFFu);
    }
    vx::ui::Static::DrawImageEnd();
    hud::Icon(15, 1, hud::Rect(this, 3000));
    hud::Icon(13, 1, hud::Rect(this, 5100));
    DrawControl();
    RenderSlots();
    const bool bList = m_bPickingMode;
    for (unsigned int nID : {6000u, 6001u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->ShowWindow(!bList);
        }
    }
    if (!bList) {
        vx::ui::Static::DrawImageBegin(0);
        for (unsigned int nID : {5103u, 5200u, 5300u}) {
            vx::ui::Static::DrawImage(hud::Rect(this, nID), m_wPanel, false, 0xFFFFFFFFu);
        }
        vx::ui::Static::DrawImageEnd();
        hud::Icon(0, 83, hud::Rect(this, 5101));
        hud::Icon(0, 83, hud::Rect(this, 5201));
        if (Showing()) {
            RenderStoneAdd();
            const RECTF rc = hud::Rect(this, 5101);
            m_resultAnim.dwCurTime += vx::time::GetTimeElapse();
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left - 19.0f, rc.top - 19.0f, m_resultAnim,
                                                             0xFFFFFFFFu, 1.0f);
        }
        if (m_bEffectsRunning) {
            for (vx::ui::ParticleSystemQuad* p : m_pEffects) {
                if (p) {
                    p->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
                    p->draw();
                }
            }
        }
        if (!m_strNextStoneName.empty()) {
            hud::Icon(15, 13, hud::Rect(this, 5400));
            DrawPicture(m_nextPicture, hud::Rect(this, 5102));
            DrawPicture(m_currentPicture, hud::Rect(this, 5202));
        }
        for (unsigned int nID : {8000u, 8001u}) {
            if (vx::ui::Window* w = GetControl(nID)) {
                w->ShowWindow(false);
            }
        }
    } else {
        RenderList();
        m_resultAnim = vx::ui::Manager::tagSequecenAnim{};
    }
    DrawForeground();
}

void CGemcombiningpage::RenderSlots()
{
    for (const tagStoneMaterial& s : m_slots) {
        if (!s.slotButton) {
            continue;
        }
        const RECTF rc = hud::Rect(s.slotButton);
        if (s.picking) {
            hud::IconAt(5, 2, rc.left - 17.0f, rc.top - 17.0f);
        }
        if (GoodsOf(s.goodsId)) {
            hud::Icon(static_cast<unsigned>(s.frameImageSet), static_cast<unsigned>(s.frameIcon), hud::Grow(rc, 5.0f));
            hud::Icon(s.iconImageSet, s.iconId, rc);
        } else {
            float w = 0.0f, h = 0.0f;
            if (hud::IconSize(0, 18, &w, &h)) {
                const float x = (rc.left + rc.right - w) / 2.0f, y = (rc.top + rc.bottom - h) / 2.0f;
                hud::Icon(0, 18, RECTF{x, x + w, y, y + h});
            }
        }
    }
}

void CGemcombiningpage::RenderList()
{
    PickFromList();
    const RECTF area = hud::Rect(this, 7001);
    const bool bLonger = ListLonger();
    if (!bLonger) {
        m_nListOffset = ListHeight() - kRowHeight;
    }
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(8000))) {
        pBar->ShowWindow(bLonger);
        if (bLonger) {
            pBar->SetPos((m_nListOffset - (ListHeight() - kRowHeight)) / kRowHeight);
        }
    }
    if (vx::ui::Window* w = GetControl(8001)) {
        w->ShowWindow(!bLonger);
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 7000), m_wPanel, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    const zConfigTable* pGoods = GetGoodsTable();
    vx::graphics::BeginClipRectRender(&area, 0);
    int r = 0;
    for (const auto& c : m_candidateGems) {
        const CGoods* g = GoodsOf(c.first);
        if (!g) {
            continue;
        }
        const float y = static_cast<float>(m_nListOffset - kRowHeight * r);
        ++r;
        if (y + kRowHeight < 0.0f || y > hud::Height(area)) {
            continue;
        }
        hud::Icon(16, 2, RECTF{0.0f, hud::Width(area), y, y + kRowHeight});
        const int nSet = pGoods ? pGoods->cellToInt32(g->GetOrigName(), "imagesetid") : 0;
        hud::Icon(static_cast<unsigned>(nSet), g->getEGP(EGP_ICONID), RECTF{5.0f, 85.0f, y, y + kRowHeight});
        m_pFont->BeginRenderText();
        m_pFont->RenderText(95.0f, y + 25.0f, Text(static_cast<int>(g->getEGP(EGP_DISPLAYNAME))),
                            QualityColour(g->getEGP(EGP_PINZHI)), 1.0f);
        m_pFont->EndRenderText();
    }
    vx::graphics::EndClipRectRender();
}

void CGemcombiningpage::RenderStoneAdd()
{
    m_dwResultIconTime += vx::time::GetTimeElapse();
    // The result icon stays at its slot over the next gem's picture until the display ends.
    if (m_dwResultIconTime <= 1250) {
        DrawPicture(m_resultIcon, hud::Rect(this, 5102));
    }
    if (m_dwResultIconTime >= 1250 && m_resultAnim.dwTimes != 0) {
        m_resultAnim = vx::ui::Manager::tagSequecenAnim{};
        m_strNextStoneName.clear();
        m_strNextID.clear();
    }
}

// ---- The money prompt's answers ----

void GemCombinePrayMoney(void*) { OpenQIFUPage(Page()); }

void CancelGemCombinePrayMoney(void*)
{
    if (CGemcombiningpage* p = Page(); p && p->IsVisible()) {
        p->BeginPopup();
    }
}
