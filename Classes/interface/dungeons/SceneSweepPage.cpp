// Scene sweep page.
//   Opening: Create, InitData, Open, Close
//   Sweeps: SweepOnce, SweepTen, Sweep, GetMaterialData, the box answers
//   Frame: Render, RenderTexts, DrawItem
//   Input: HandleInput, the touches

#include "interface/dungeons/SceneSweepPage.h"

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/GameStateFunctions.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/SceneSweepRewardPage.h"
#include "interface/dungeons/SweepingPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Table;
// Prepares a stage for sweeping, draws its costs and yields, and turns a button press into one
// request to the server. InitData reads the config tables into the members that Render, the
// touches and Sweep use, so it has to succeed before Open shows the page. Sweep runs its checks in
// a fixed order, and a failed check ends the attempt, usually with a yes/no box or a notice. The
// box answers are free functions that look the page up again, then open another page, buy stamina
// or bring this page back.
CSceneSweepPage* SweepPage() { return pages::Get(&CInterface::GetSceneSweepPage); }

using pages::Clicked;

// The page again, when it is shown (the box answers that change nothing).
void SweepPopBack()
{
    CSceneSweepPage* p = SweepPage();
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

// Base maximum plus the bonus, read from the player at call time. InitData stores the result for
// display, while SweepYseBuyVIT calls this again so that it compares against the current cap.
int SweepStaminaCap(CPlayer* pMain)
{
    const tagPlayerProperty& prop = pMain->GetPlayerProperty();
    return static_cast<int>(prop.maxvit + prop.vitadd);
}

// The no callback is registered as the close event as well, so dismissing the box runs the same
// path as answering no. When the interface or the box page is missing nothing opens and no
// callback runs.
void SweepBox(const char* pszText, unsigned int nYes, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo)
{
    CInterface* t = Table();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    pBox->Open(pszText, EMSG_YESNO, pfnYes, pfnNo, nYes, 30137, 30140, false, false);
    pBox->SetCloseEvent(pfnNo);
    pBox->SetParentDlg(SweepPage());
}

// Used from two places: Sweep, when a paid sweep costs more gold than the player has, and
// SweepYseBuyVIT, when the stamina itself is too expensive.
void SweepGoldBox() { SweepBox(hud::Text(180371), 180431, &SweepGoToBuyGold, &SweepCancelGoToBuyGold); }

// The quality frame and colour of goods quality 0-4; other values keep the defaults.
void SweepQuality(int nQuality, int* pFrame, uint32_t* pColor)
{
    // Frame icons 4 to 8 follow the quality directly: quality 3 gives frame 7 and colour
    // 0xFFFF7800. The range check also keeps the index inside the five colours.
    static const uint32_t kColors[5] = {0xFFD8CAB4u, 0xFF0096FFu, 0xFFE300E6u, 0xFFFF7800u, 0xFFFF0000u};
    if (nQuality >= 0 && nQuality <= 4) {
        *pFrame = nQuality + 4;
        *pColor = kColors[nQuality];
    }
}

// Goods types drawn with a quality frame. FramedType of the results page holds the same list, so
// change both together or an item will be framed on one page and bare on the other.
bool SweepFramedType(int nType)
{
    switch (nType) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 10: case 11: case 12: case 13:
        return true;
    default:
        return false;
    }
}

#pragma pack(push, 1)
// Sweep request: 247 sub-id 310 with the count, scene, mode and the paid option.
struct stSweepCmd {
    // The packing matters: the six 4-byte fields take 24 of the 26 bytes, leaving 2 for the head,
    // and default alignment would put padding between the head and dwSeq. The fields go out as raw
    // bytes, so their order and widths are part of the protocol.
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubID;
    int32_t nCount;
    int32_t nSceneID;
    int32_t nMode;
    int32_t nPaid;
};
#pragma pack(pop)
static_assert(sizeof(stSweepCmd) == 26, "the sweep request is 26 bytes");

}  // namespace

CSceneSweepPage::~CSceneSweepPage() { vx::graphics::DeleteTexture(m_hBack); }

// ---- Opening ----

bool CSceneSweepPage::Create(const char* pszFile)
{
    // The base dialog has to load the layout first, since centring and the later hud::Rect lookups
    // depend on its controls. The font may come back null; Render tests it before drawing.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// Resets the record before filling it, so nothing of an earlier item survives. The name is stored
// even without a goods table, because callers use an empty name to mean that there is no item.
void CSceneSweepPage::FillReward(Reward& r, const std::string& strName)
{
    const zConfigTable* pGoods = GetGoodsTable();
    r = Reward();
    r.strName = strName;
    if (!pGoods) {
        return;
    }
    const char* pszKey = strName.c_str();
    r.nNameID = pGoods->cellToInt32(pszKey, "nameid");
    r.nImageSet = pGoods->cellToInt32(pszKey, "imagesetid");
    r.nIcon = pGoods->cellToInt32(pszKey, "iconid");
    r.nType = pGoods->cellToInt32(pszKey, "goodstype");
    r.nFramed = SweepFramedType(r.nType) ? 1 : 0;
    // A quality outside 0-4 leaves nFrameIcon at 0 and the colour white, as set by the reset
    // above.
    SweepQuality(pGoods->cellToInt32(pszKey, "pinzhi"), &r.nFrameIcon, &r.dwColor);
}

// All the checks come before the first assignment, so a return of 0 leaves the previous stage
// intact. m_bPaid is not reset here: the player's choice of the paid bonus carries over from one
// stage to the next.
int CSceneSweepPage::InitData(int nSceneID, int nMode)
{
    const zConfigTable* pReward = GetSceneRewrdTable();
    const zConfigTable* pPass = GetCustomsPassInformationTable();
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pReward || !pPass || !GetGoodsTable() || !pMain) {
        return 0;
    }
    m_vecDrops.clear();
    m_vecGains.clear();
    m_bTogglePressed = m_bTicketPressed = false;
    m_nPressedCell = -1;
    m_nSceneID = nSceneID;
    m_nMode = nMode;
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wStatic6);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    // The page may be prepared again while it still holds a texture, as the results page does
    // before repeating a sweep, so the old one is released before the new one is created.
    vx::graphics::DeleteTexture(m_hBack);
    m_hBack = vx::graphics::CreateTexture("interfacetexture/bj_1.png", false);
    m_nTicketsPerSweep = 1;

    // A negative scene id would wrap to a huge unsigned row number; it is mapped to row 0 instead.
    const uint32_t dwRow = nSceneID > 0 ? static_cast<uint32_t>(nSceneID) : 0u;
    m_nStamina = pPass->cellToInt32(dwRow, "SCENECONSUMPTION");
    m_strSceneName = hud::Text(pPass->cellToInt32(dwRow, "SCENENAMEID"));
    m_nStaminaCap = SweepStaminaCap(pMain);
    // The ticket is cleared before the lookup, so a stage without SKIPGOODS keeps an empty name.
    // That empty name switches off the ticket check in Sweep, the ticket icon, its texts and its
    // touch area.
    m_ticket = Reward();
    if (const char* pszTicket = pPass->cell(dwRow, "SKIPGOODS"); pszTicket[0] != '\0') {
        FillReward(m_ticket, pszTicket);
    }

    // The reward table is keyed by a string built from a text template and the scene id, with a
    // separate template for each mode. The results page builds its key from the same two
    // templates.
    char szKey[256] = "";
    if (nMode == 1) {
        FormatCut(szKey, sizeof(szKey), hud::Text(10949), nSceneID);
    } else if (nMode == 0) {
        FormatCut(szKey, sizeof(szKey), hud::Text(10951), nSceneID);
    }
    const std::string strPay = pReward->cell(szKey, "paytype");
    if (strPay == "money") {
        m_nPayType = 0;
    } else if (strPay == "gold") {
        m_nPayType = 1;
    }
    m_nPrice = pReward->cellToInt32(szKey, "price");
    // exppassadd counts only on top of a positive expadd: 500 and 200 show as 700, while 0 and 200
    // show no experience line at all.
    const int nExp = pReward->cellToInt32(szKey, "expadd");
    if (nExp > 0) {
        m_vecGains.push_back({nExp + pReward->cellToInt32(szKey, "exppassadd"), 0, 98, 1.0f});
    }
    if (const int nMoney = pReward->cellToInt32(szKey, "moneyadd"); nMoney > 0) {
        m_vecGains.push_back({nMoney, 0, 30, 0.8f});
    }
    if (const int nCritters = pReward->cellToInt32(szKey, "crittersadd"); nCritters > 0) {
        m_vecGains.push_back({nCritters, 0, 134, 0.8f});
    }

    // Entries are separated by "@" and have two parts split by ":", the first being the goods
    // name. Pieces with any other number of parts are skipped, which also covers empty ones.
    for (const std::string& piece : vx::resource::split(pPass->cell(dwRow, "SCENEDROPGOODSNAME1"), "@")) {
        const std::vector<std::string> parts = vx::resource::split(piece, ":");
        if (parts.size() == 2) {
            m_vecDrops.emplace_back();
            FillReward(m_vecDrops.back(), parts[0]);
        }
    }
    // The second list holds three parts: occupation, goods name and a number that must be 0. For a
    // player with occ 2, "2:a:0@3:b:0@2:c:1" adds just a. These drops follow those of the first
    // list, and that order decides their grid cells.
    const int nOcc = static_cast<int>(pMain->GetPlayerProperty().occ);
    for (const std::string& piece : vx::resource::split(pPass->cell(dwRow, "SCENEDROPGOODSNAME2"), "@")) {
        const std::vector<std::string> parts = vx::resource::split(piece, ":");
        if (parts.size() == 3 && vx::math::str2int32(parts[2].c_str()) == 0 &&
            vx::math::str2int32(parts[0].c_str()) == nOcc) {
            m_vecDrops.emplace_back();
            FillReward(m_vecDrops.back(), parts[1]);
        }
    }
    // The progress list sweeps the stage prepared last, at its own cost.
    if (CSweepingPage* pList = Table()->GetSweepingPage()) {
        pList->SetStage(nSceneID, m_nStamina);
    }
    return 1;
}

// Shows what InitData prepared and loads nothing itself.
void CSceneSweepPage::Open()
{
    BeginPopup();
    PlayUiSoundEffect(1);
}

// Zeroing the handle keeps InitData and the destructor from deleting the same texture twice, and
// makes Render skip the picture until InitData loads it again. The stage map is brought forward
// only if it is still showing underneath.
void CSceneSweepPage::Close()
{
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hBack);
    m_hBack = 0;
    CInterface* t = Table();
    CCustomsSelectPage* pMap = t ? t->GetCustomsSelectPage() : nullptr;
    if (pMap && pMap->IsVisible()) {
        pMap->BeginPopup();
    }
}

// ---- Sweeps ----

void CSceneSweepPage::SweepOnce() { Sweep(1); }

// Ten sweeps go out as one request with a count of 10, not as ten requests.
void CSceneSweepPage::SweepTen() { Sweep(10); }

// Each check that fails returns before the request is built, so nothing is sent. The order decides
// which message appears when several things are short: VIP, then stamina, then price, then
// tickets.
void CSceneSweepPage::Sweep(int nCount)
{
    m_nSweepsAsked = nCount;
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    char sz[512];
    // The VIP function is required for ten sweeps only; a single sweep skips this test. nNeed goes
    // into the message as the level to reach.
    if (nCount == 10) {
        int nNeed = 0;
        if (!CheckVipFunction(23, nNeed)) {
            FormatCut(sz, sizeof(sz), hud::Text(180715), nNeed);
            SweepBox(sz, 180496, &SweepShowVipPage, &SweepCancelShowVipPage);
            return;
        }
    }
    // Stamina is needed for the whole batch: at 6 a sweep, ten sweeps need 60, and 59 opens the
    // offer to buy more. Without the VIP table there is no offer to show, but the sweep still
    // stops here.
    if (pMain->GetVarInt("VIT_POINT") < m_nStamina * nCount) {
        if (const zConfigTable* pVip = GetVipListTable()) {
            FormatCut(sz, sizeof(sz), hud::Text(100082), pMain->GetBuyPhysicalStrengthCost(),
                      pVip->cellToInt32(pMain->GetVipLevel(), "recoverbuy"));
            SweepBox(sz, 30136, &SweepYseBuyVIT, &SweepNoBuyVIT);
        }
        return;
    }
    // The price matters only while the paid bonus is on. Pay type 1 compares gold and 0 compares
    // money, and the price is per sweep: 50 for ten sweeps needs 500.
    if (m_bPaid && (m_nPayType == 0 || m_nPayType == 1)) {
        const uint32_t dwHave = m_nPayType == 1 ? pMain->GetGold() : pMain->GetMoney();
        const uint32_t dwCost = static_cast<uint32_t>(nCount) * static_cast<uint32_t>(m_nPrice);
        if (dwHave < dwCost) {
            if (m_nPayType == 1) {
                SweepGoldBox();
            } else {
                SweepBox(hud::Text(180474), 30136, &SweepPrayMoney, &CancelSweepPrayMoney);
            }
            return;
        }
    }
    // One ticket per sweep is taken straight from nCount. m_nTicketsPerSweep is not part of this
    // test, so changing that number alone would alter the text and not the rule.
    if (!m_ticket.strName.empty() && pMain->GetGoodsAmountInBags(m_ticket.strName.c_str()) < nCount) {
        const std::string strFunction = m_nMode == 1 ? "PLA_SWEEP_SIMPLE" : "PLA_SWEEP_DIFFICULTIES";
        std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> list;
        // True means the purchase is not possible or not needed, so a notice names the ticket;
        // false means list holds the shortage and the buying page opens with it.
        if (GetMaterialData(list, strFunction, nCount)) {
            FormatCut(sz, sizeof(sz), hud::Text(180714), hud::Text(m_ticket.nNameID));
            gm::TNotify3(sz, "#00ccff");
        } else if (CGoldSupplementaryMaterialshPage* pBuy = Table()->GetGoldSupplementaryMaterialshPage()) {
            pBuy->Open(strFunction, list, this);
        }
        return;
    }
    // Value initialisation zeroes the whole struct, so dwSeq holds no stray bytes even though it
    // is not set here.
    stSweepCmd cmd{};
    Cmd::InitCommand(cmd, 1, 247);
    cmd.dwSubID = 310;
    cmd.nCount = nCount;
    cmd.nSceneID = m_nSceneID;
    cmd.nMode = m_nMode;
    cmd.nPaid = m_bPaid ? 1 : 0;
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,id:%d]\n", 1, 247, 310);
    // Tells the results page which button started this run, so that its repeat button can call
    // SweepTen or SweepOnce again.
    if (CSceneSweepRewardPage* pResults = Table()->GetSceneSweepRewardPage()) {
        pResults->SetContinueSweep(nCount == 10 ? 1 : 0);
    }
}

// The early returns leave list as the caller passed it; it is cleared only once the fee function
// exists and the player's VIP level reaches canviplevel.
bool CSceneSweepPage::GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& list,
                                      const std::string& strFunction, int nNeed)
{
    CInterface* t = Table();
    CGoldSupplementaryMaterialshPage* pBuy = t ? t->GetGoldSupplementaryMaterialshPage() : nullptr;
    if (!pBuy) {
        return true;
    }
    const auto it = pBuy->m_mapFeeFunction.find(strFunction);
    if (it == pBuy->m_mapFeeFunction.end()) {
        return true;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain || static_cast<int>(pMain->GetVipLevel()) < it->second.canviplevel) {
        return true;
    }
    list.clear();
    if (!m_ticket.strName.empty()) {
        // This count comes from a different call than the one in Sweep. If it already covers
        // nNeed, list stays empty and the result is true, so the caller shows the notice instead
        // of the buying page.
        const int nHave = pMain->GetBagBackGoodsNumberORIGNAME(m_ticket.strName.c_str());
        if (nHave < nNeed) {
            CGoldSupplementaryMaterialshPage::MATERIALRELATED m;
            m.strOrigName = m_ticket.strName;
            m.nHave = nHave;
            m.nNeed = nNeed;
            list.push_back(m);
        }
    }
    return list.empty();
}

// The yes answers ignore their parameter and fetch the page at the time of the answer, then hand
// it to the page they open.
void SweepPrayMoney(void*) { OpenQIFUPage(SweepPage()); }

void SweepGoToBuyGold(void*) { OpenCShoppingMallPage(0, SweepPage()); }

void SweepShowVipPage(void*) { OpenVipPage(SweepPage()); }

// Rechecks everything when the answer arrives, because the box may have been open for a while. The
// daily count is tested first, then the cap, then gold, so gold is asked for only when a purchase
// could still go through.
void SweepYseBuyVIT(void*)
{
    CPlayer* pMain = gm::GetMainPlayer();
    const zConfigTable* pVip = GetVipListTable();
    if (!pMain) {
        return;
    }
    const uint32_t dwRow = pMain->GetVipLevel();
    if (pVip && pMain->GetVarInt("TODAY_BUY") >= pVip->cellToInt32(dwRow, "buycount")) {
        gm::TNoastL(11730, 0x00CCFF);
    } else if (pMain->GetVarInt("VIT_POINT") >= SweepStaminaCap(pMain)) {
        // The cast to a signed 64-bit value keeps a large unsigned gold amount positive in the
        // comparison with the cost.
        gm::TNoastL(10651, 0x00CCFF);
    } else if (static_cast<int64_t>(pMain->GetGold()) >= pMain->GetBuyPhysicalStrengthCost()) {
        pMain->BuyVIT(0, 0);
    } else {
        SweepGoldBox();
    }
}

// The no answers share one action: they bring the page back if it is still visible and otherwise
// do nothing.
void CancelSweepPrayMoney(void*) { SweepPopBack(); }

void SweepCancelGoToBuyGold(void*) { SweepPopBack(); }

void SweepNoBuyVIT(void*) { SweepPopBack(); }

void SweepCancelShowVipPage(void*) { SweepPopBack(); }

// ---- Frame ----

RECTF CSceneSweepPage::DropCell(int i)
{
    // Five cells to a row, with the pitch cut to whole units and later rows at smaller y. With a
    // pitch of 80.6 by 90, cell 7 is column 2 of row 1, so it moves 160 in x and -90 in y. Drawing
    // and touches share this function, which keeps the hit areas on the icons.
    const RECTF first = hud::Rect(this, 3004);
    const RECTF pitch = hud::Rect(this, 3005);
    const float dx = static_cast<float>(static_cast<int>(hud::Width(pitch))) * static_cast<float>(i % 5);
    const float dy = static_cast<float>(static_cast<int>(hud::Height(pitch))) * static_cast<float>(i / 5);
    return hud::Moved(first, dx, -dy);
}

// The frame goes first so that the icon lies on top of it.
void CSceneSweepPage::DrawItem(const Reward& r, const RECTF& rc)
{
    if (r.nFramed) {
        hud::Icon(15, static_cast<unsigned>(r.nFrameIcon), rc);
    }
    hud::Icon(static_cast<unsigned>(r.nImageSet), static_cast<unsigned>(r.nIcon), rc);
}

// The tests for the font and the main player also protect RenderTexts, which uses both without
// checking. Later draws cover earlier ones, so the picture comes before its frame and the texts
// come last.
void CSceneSweepPage::Render()
{
    if (!IsVisible() || !m_pFont || !gm::GetMainPlayer()) {
        return;
    }
    vx::ui::Dialog::Render();
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1000));
    const RECTF pic = hud::Rect(this, 2000);
    if (m_hBack) {
        vx::graphics::RenderTexture(pic.left, pic.top, hud::Width(pic), hud::Height(pic), 0xFFFFFFFFu, m_hBack, false);
    }
    for (unsigned int nID : {2000u, 2001u, 2002u, 2003u}) {
        hud::Frame(0, m_wStatic1, hud::Rect(this, nID));
    }
    hud::Frame(0, m_wStatic6, hud::Rect(this, 3000));
    DrawControl();
    for (size_t i = 0; i < m_vecDrops.size(); ++i) {
        DrawItem(m_vecDrops[i], DropCell(static_cast<int>(i)));
    }
    const RECTF toggle = hud::Rect(this, 4000);
    // Icon 61 is the base of the toggle and is drawn in both states; icon 60 goes over it while
    // the paid bonus is on.
    hud::Icon(0, 61, toggle);
    if (m_bPaid) {
        hud::Icon(0, 60, toggle);
    }
    if (!m_ticket.strName.empty()) {
        DrawItem(m_ticket, hud::Rect(this, 5000));
    }
    hud::Icon(0, 31, hud::Rect(this, 6001));
    RenderTexts();
}

// The price and ticket notes: light with an outline, legible on the slate
// panels (a brown there would not be).
constexpr uint32_t kSweepNoteColour = 0xFFD8CAB4u;

// Icons cannot be drawn inside a text batch here, so the batch is ended before each icon and begun
// again after it. Keep those calls paired when adding a line.
void CSceneSweepPage::RenderTexts()
{
    CPlayer* pMain = gm::GetMainPlayer();
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    char sz[256];
    const RECTF title = hud::Rect(this, 3000);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(title, m_strSceneName.c_str(), 0xFFF3CE9Fu, 1.2f);
    for (unsigned int nID : {3001u, 3003u}) {
        const RECTF rc = hud::Rect(this, nID);
        // Centres the line vertically: a 40-high control with a 20-high font starts the text 10
        // from rc.top.
        m_pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - fs) / 2.0f, hud::Text(nID == 3001 ? 180622 : 180623),
                            0xFFD47C25u, 0xFF000000u, 1.0f, 1.0f);
    }
    // One gain a control width apart: the number, its icon right behind it.
    const RECTF gains = hud::Rect(this, 3002);
    for (size_t i = 0; i < m_vecGains.size(); ++i) {
        const ExpMoney& g = m_vecGains[i];
        const float x = gains.left + static_cast<float>(i) * hud::Width(gains);
        FormatCut(sz, sizeof(sz), "%d", g.nValue);
        m_pFont->RenderText(x, gains.top + (hud::Height(gains) - fs), sz, 0xFFD8CAB4u, 0xFF000000u, 1.0f, 1.0f);
        const float w = m_pFont->GetWidthFromString(sz);
        m_pFont->EndRenderText();
        hud::IconAt(static_cast<unsigned>(g.nImageSet), static_cast<unsigned>(g.nIcon), x + w + 2.0f, gains.top,
                    g.fScale);
        m_pFont->BeginRenderText();
    }
    const RECTF paid = hud::Rect(this, 4001);
    m_pFont->RenderText(paid.left, paid.top + (hud::Height(paid) - fs) / 2.0f, hud::Text(180624), 0xFFD47C25u,
                        0xFF000000u, 1.0f, 1.0f);
    const RECTF price = hud::Rect(this, 4002);
    const float py = price.top + (hud::Height(price) - fs * 0.9f) / 2.0f;
    m_pFont->RenderText(price.left, py, hud::Text(180625), kSweepNoteColour, 0xFF000000u, 1.0f, 0.9f);
    // GetWidthFromString measures at full size, so the width is multiplied by the 0.9 at which the
    // label is drawn. The icon starts there, and the price 31 further on, leaving 1.4 after the
    // 29.6-wide icon.
    float x = price.left + m_pFont->GetWidthFromString(hud::Text(180625)) * 0.9f;
    m_pFont->EndRenderText();
    hud::Icon(0, m_nPayType == 1 ? 29u : 30u, RECTF{x, x + 29.6f, price.bottom - 25.6f, price.bottom});
    x += 31.0f;
    FormatCut(sz, sizeof(sz), "%d%s", m_nPrice, hud::Text(180488));
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, py, sz, kSweepNoteColour, 0xFF000000u, 1.0f, 0.9f);
    if (!m_ticket.strName.empty()) {
        const char* pszItem = hud::Text(m_ticket.nNameID);
        const RECTF name = hud::Rect(this, 5001);
        m_pFont->RenderText(name.left, name.top + (hud::Height(name) - fs) / 2.0f, pszItem, 0xFFD47C25u, 0xFF000000u,
                            1.0f, 1.0f);
        const RECTF stock = hud::Rect(this, 5002);
        // Counted again each frame, so tickets gained while the page is open show up without
        // another InitData.
        FormatCut(sz, sizeof(sz), hud::Text(180627), pMain->GetGoodsAmountInBags(m_ticket.strName.c_str()));
        m_pFont->RenderText(stock.left, stock.top + (hud::Height(stock) - fs * 0.9f) / 2.0f, sz, 0xFF000000u, 0.9f);
        const RECTF use = hud::Rect(this, 5003);
        FormatCut(sz, sizeof(sz), hud::Text(180626), m_nTicketsPerSweep, pszItem);
        m_pFont->RenderText(use.left, use.top + (hud::Height(use) - fs * 0.9f) / 2.0f, sz, kSweepNoteColour,
                            0xFF000000u, 1.0f, 0.9f);
    }
    // The current stamina is live, but the cap is the value stored by InitData.
    FormatCut(sz, sizeof(sz), hud::Text(180628), pMain->GetVarInt("VIT_POINT"), m_nStaminaCap);
    m_pFont->RenderText(hud::Rect(this, 6000), sz, 0xFFD47C25u, 0xFF000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();
}

// ---- Input ----

void CSceneSweepPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // One button a frame: a close and a sweep in one frame would sweep from a closed page.
    if (Clicked(this, 1001)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (Clicked(this, 5005)) {
        SweepOnce();
    } else if (Clicked(this, 5004)) {
        SweepTen();
    }
}

// Only remembers what the finger went down on; the action waits for TouchEnded. The ticket area
// counts only when the stage has a ticket.
bool CSceneSweepPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_bTogglePressed = hud::Inside(hud::Rect(this, 4000), pt.x, pt.y);
    m_bTicketPressed = !m_ticket.strName.empty() && hud::Inside(hud::Rect(this, 5000), pt.x, pt.y);
    m_nPressedCell = -1;
    for (size_t i = 0; i < m_vecDrops.size(); ++i) {
        if (hud::Inside(DropCell(static_cast<int>(i)), pt.x, pt.y)) {
            m_nPressedCell = static_cast<int>(i);
            break;
        }
    }
    return bResult;
}

// Acts only if the finger lifts inside the same area it pressed, so sliding off cancels. The cell
// index is checked against the list once more before it is used.
bool CSceneSweepPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (pTouch && IsVisible()) {
        const cc::CCPoint pt = pTouch->getLocation();
        if (m_bTogglePressed && hud::Inside(hud::Rect(this, 4000), pt.x, pt.y)) {
            m_bPaid = !m_bPaid;
        } else if (m_bTicketPressed && hud::Inside(hud::Rect(this, 5000), pt.x, pt.y)) {
            OpenGoodsLockPage(this, m_ticket.strName.c_str(), -1, 1, 0, 0, 0);
        } else if (m_nPressedCell >= 0 && static_cast<size_t>(m_nPressedCell) < m_vecDrops.size() &&
                   hud::Inside(DropCell(m_nPressedCell), pt.x, pt.y)) {
            OpenGoodsLockPage(this, m_vecDrops[static_cast<size_t>(m_nPressedCell)].strName.c_str(), -1, 1, 0, 0, 0);
        }
    }
    // Cleared even when the page is hidden or the touch is null, so an old press cannot pair up
    // with a later release.
    m_bTogglePressed = m_bTicketPressed = false;
    m_nPressedCell = -1;
    return bResult;
}
