// Quick equipment change prompt.
//   Queue: AddGoods, Open, NextInBag, TouchOkBt
//   Frame and input: Render, HandleInput

#include "interface/items/QuickChangeEquip.h"

#include <cstdlib>

#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoodDesc2Page.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;

// Offers the player better equipment found in the bags, one piece at a time. AddGoods decides
// whether a piece is worth offering and puts it at the front of m_listUUID; NextInBag makes the
// front entry current, dropping those that have left the bags. Render shows the current piece, and
// TouchOkBt puts it on and moves to the next. The code relies on m_strCurUUID matching the front
// of the queue while the window is shown, because the front is popped once the current piece is
// done with.
bool InBag(const std::string& strUUID)
{
    CPlayer* pMain = Main();
    return pMain && pMain->GetGoodsPosInBags(strUUID.c_str()) >= 0;
}

// The number a language text holds: its leading digits, 0 for none. Only a
// bounded run of digits is read, so an overlong text cannot overflow.
int LevelCap(const char* pszText)
{
    int n = 0;
    // Nine digits give at most 999999999, which fits an int. The terminator is not a digit, so a
    // short text ends the loop: "60 x" gives 60 and an empty text 0.
    for (int i = 0; i < 9 && pszText[i] >= '0' && pszText[i] <= '9'; ++i) {
        n = n * 10 + (pszText[i] - '0');
    }
    return n;
}

}  // namespace

bool CQuickChangeEquip::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

int CQuickChangeEquip::AddGoods(const char* pszUUID, bool bFlag)
{
    CPlayer* pMain = Main();
    if (!pMain || !pszUUID) {
        return 0;
    }
    // With the flag set, players above the level written in text 185028 get no offer; a player
    // exactly at that level still does.
    if (bFlag && pMain->GetRoleLevel() > LevelCap(hud::Text(185028))) {
        return 0;
    }
    const CGoods* pGoods = pMain->GetGoodsByID(pszUUID);
    if (!pGoods) {
        return 0;
    }
    const uint32_t dwOcc = pGoods->getEGP(EGP_OCC);
    const int nPos = static_cast<int>(pGoods->getEGP(EGP_EQUIPPOS));
    const uint32_t dwPower = pGoods->GetGoodsBasePower();
    // An occupation of 0 fits everyone. With nothing worn in the slot, these two conditions are
    // enough; otherwise the new piece must be strictly stronger.
    bool bBetter = (dwOcc == 0 || dwOcc == pMain->GetPlayerProperty().occ) &&
                   static_cast<int>(pGoods->getEGP(EGP_LEVELLIMIT)) <= pMain->GetRoleLevel();
    if (const CGoods* pWorn = pMain->GetGoodsByPosInEquip(nPos)) {
        bBetter = bBetter && pWorn->GetGoodsBasePower() < dwPower;
    }
    // A goods that is not offered leaves the queue as it was.
    if (!bBetter) {
        return 0;
    }
    // Changes are made on a copy and swapped in at the end, so a refusal further down leaves the
    // real queue untouched.
    std::list<std::string> queue = m_listUUID;
    // A piece added again moves to the front instead of being queued twice.
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (*it == pszUUID) {
            queue.erase(it);
            break;
        }
    }
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        const CGoods* pQueued = pMain->GetGoodsByID(it->c_str());
        if (!pQueued || static_cast<int>(pQueued->getEGP(EGP_EQUIPPOS)) != nPos) {
            continue;
        }
        // Compares only pieces for the same slot. With a new power of 120, a queued 100 is
        // replaced, while a queued 120 or 150 refuses the new one. The break is needed because
        // erase makes the iterator invalid.
        if (pQueued->GetGoodsBasePower() < dwPower) {
            queue.erase(it);
            break;
        }
        bBetter = false;
    }
    if (!bBetter) {
        return 0;
    }
    queue.push_front(pszUUID);
    m_listUUID.swap(queue);
    NextInBag();
    // Outside the main loop the piece stays queued without a window, and a later Open can show it.
    // The result is 1 either way.
    if (!m_strCurUUID.empty() && gm::GetGameState() == E_MAINLOOP) {
        ShowWindow(true);
    }
    return 1;
}

// Only the front is checked, so a missing piece deeper in the queue stays until its turn. It hides
// the window on an empty queue but does not show it otherwise; that is left to the caller.
void CQuickChangeEquip::NextInBag()
{
    while (!m_listUUID.empty() && !InBag(m_listUUID.front())) {
        m_listUUID.pop_front();
    }
    if (m_listUUID.empty()) {
        m_strCurUUID.clear();
        ShowWindow(false);
        return;
    }
    m_strCurUUID = m_listUUID.front();
}

void CQuickChangeEquip::Open()
{
    // A visible prompt keeps its current piece.
    if (IsVisible()) {
        return;
    }
    while (!m_listUUID.empty() && !InBag(m_listUUID.front())) {
        m_listUUID.pop_front();
    }
    if (m_listUUID.empty()) {
        return;
    }
    m_strCurUUID = m_listUUID.front();
    ShowWindow(true);
}

// The queue is kept, so Open can continue with it.
void CQuickChangeEquip::Close() { ShowWindow(false); }

void CQuickChangeEquip::TouchOkBt()
{
    if (!IsVisible()) {
        return;
    }
    CInterface* pTable = gm::GetInterface();
    if (CGoodDesc2Page* pPopup = pTable ? pTable->GetGoodDesc2Page() : nullptr) {
        // TakeUpEquip has no parameter, so the piece is handed over in m_strSeeUUID, which must be
        // set first.
        pPopup->m_strSeeUUID = m_strCurUUID;
        pPopup->TakeUpEquip();
    }
    if (!m_listUUID.empty()) {
        // Popped here because the piece may still be in the bags at this point, and NextInBag
        // would then offer it again.
        m_listUUID.pop_front();
    }
    NextInBag();
}

void CQuickChangeEquip::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* pDetail = dynamic_cast<vx::ui::Button*>(GetControl(1002));
    auto* pOk = dynamic_cast<vx::ui::Button*>(GetControl(1001));
    if (pDetail && pDetail->TestClick()) {
        PlayUiSoundEffect(1);
        CInterface* pTable = gm::GetInterface();
        if (CGoodDesc2Page* pPopup = pTable ? pTable->GetGoodDesc2Page() : nullptr) {
            pPopup->ShowGoodDesc(m_strCurUUID.c_str(), CGoodDesc2Page::GOODDESC_BAG);
        }
    } else if (pOk && pOk->TestClick()) {
        PlayUiSoundEffect(1);
        TouchOkBt();
    }
}

void CQuickChangeEquip::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    DrawControl();
    DrawForeground();
    if (m_strCurUUID.empty()) {
        ShowWindow(false);
        return;
    }
    // The piece may leave the bags by other means while the prompt is up. This frame then only
    // moves on, and the next one draws the new piece.
    if (!InBag(m_strCurUUID)) {
        if (!m_listUUID.empty()) {
            m_listUUID.pop_front();
        }
        NextInBag();
        return;
    }
    CPlayer* pMain = Main();
    const CGoods* g = pMain ? pMain->GetGoodsByID(m_strCurUUID.c_str()) : nullptr;
    if (!g || !m_pFont) {
        return;
    }
    GameManager::GetInstance()->RenderGoodsAndPinzhiBg(hud::Rect(this, 1003), g->GetOrigName(), 5, 0xFFFFFFFFu);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    char sz[256];
    m_pFont->BeginRenderText();
    const RECTF name = hud::Rect(this, 1005);
    FormatCut(sz, sizeof(sz), "%s", hud::Text(static_cast<int>(g->getEGP(EGP_DISPLAYNAME))));
    m_pFont->RenderText((name.left + name.right) / 2.0f - m_pFont->GetWidthFromString(sz) / 2.0f,
                        name.bottom - fs - 5.0f, sz, 0xFF000000u, 1.0f);
    const RECTF detail = hud::Rect(this, 1002);
    const float x = detail.right + 5.0f;
    auto lineY = [&](int k) { return detail.bottom - static_cast<float>(k) * 0.8f * fs - 5.0f * static_cast<float>(k - 1); };
    FormatCut(sz, sizeof(sz), hud::Text(120305), static_cast<int>(g->getEGP(EGP_GOODS_POWER)));
    m_pFont->RenderText(x, lineY(1), sz, 0xFF000000u, 0.8f);
    const uint32_t q = g->getEGP(EGP_QUALITY);
    const bool bKnown = q >= 1 && q <= 5;
    const char* pszLabel = hud::Text(120306);
    m_pFont->RenderText(x, lineY(2), pszLabel, 0xFF000000u, 0.8f);
    // The label's width is scaled by the same 0.8 as its text, so the value follows directly.
    // Qualities 1 to 5 use texts 10976 to 10980; others use 10976 in a lighter colour.
    m_pFont->RenderText(x + m_pFont->GetWidthFromString(pszLabel) * 0.8f, lineY(2),
                        hud::Text(bKnown ? 10975 + static_cast<int>(q) : 10976), bKnown ? 0xFF000000u : 0xFFD8CAB4u,
                        0.8f);
    FormatCut(sz, sizeof(sz), hud::Text(120307), static_cast<int>(g->getEGP(EGP_LEVELLIMIT)));
    m_pFont->RenderText(x, lineY(3), sz, 0xFF000000u, 0.8f);
    const uint32_t occ = g->getEGP(EGP_OCC);
    // Text 120308 is the format, and the occupation names follow it: 1 to 4 give 120309 to 120312,
    // and any other value gives 120313.
    FormatCut(sz, sizeof(sz), hud::Text(120308), hud::Text(occ >= 1 && occ <= 4 ? 120308 + static_cast<int>(occ) : 120313));
    m_pFont->RenderText(x, lineY(4), sz, 0xFF000000u, 0.8f);
    m_pFont->EndRenderText();
}
