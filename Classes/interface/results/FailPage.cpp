// Defeat page.
//   Offer: InitData, CheckFreeRelive, CheckMoneyRelive
//   Opening and closing: Open, Close
//   Frame: Render (revival noticed, drawing, countdown Step)
//   Buttons: HandleInput

#include "interface/results/FailPage.h"

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameStateFunctions.h"
#include "interface/framework/DaojishiPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/EnemyBossNameBarPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/results/SorcePage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Table;

// A role counter: "DW_<name>" or, with a reset type, "DW_<varid>_<name>".
int Counter(const CPlayer* pPlayer, int nResetType, int nVarID, const char* pszName)
{
    // Reset type 0 gives one counter for the role whatever the scene. Any other type puts the
    // varid in the name, so rows with the same varid share a counter: varid 7 gives
    // "DW_7_FREE_RELIVE_NUM".
    char szVar[64];
    if (nResetType == 0) {
        vx::format::Format(szVar, sizeof(szVar), "DW_%s", pszName);
    } else {
        vx::format::Format(szVar, sizeof(szVar), "DW_%d_%s", nVarID, pszName);
    }
    return pPlayer->GetVarInt(szVar);
}

// base + add x counter, at most max when max is above 0.
int32_t Cost(int32_t nBase, int32_t nAdd, int32_t nMax, int nCounter)
{
    // Computed in 64 bits so that a large counter cannot overflow before the cap. With base 10,
    // add 5 and max 30, a counter of 3 gives 25, and a counter of 5 gives 35, capped to 30.
    const int64_t n = static_cast<int64_t>(nBase) + static_cast<int64_t>(nAdd) * nCounter;
    const int64_t nCapped = nMax > 0 && n > nMax ? nMax : n;
    return static_cast<int32_t>(nCapped > INT32_MAX ? INT32_MAX : nCapped < INT32_MIN ? INT32_MIN : nCapped);
}

int VipReliveLimit(const CPlayer* pPlayer)
{
    const zConfigTable* pVip = GetVipListTable();
    // A missing VIP table counts as 0, which turns a positive revival limit in InitData into 0 and
    // makes HandleInput refuse gold and coin revivals.
    return pVip ? pVip->cellToInt32(pPlayer->GetVipLevel(), "costrevivenumber") : 0;
}

int SceneID()
{
    CScene* pScene = gm::GetCurrentScene();
    return pScene ? pScene->GetSceneID() : 0;
}

// Scenes where a leave keeps the page up.
bool KeepsPage(int nSceneID)
{
    return nSceneID == 978 || nSceneID == 972;
}

// dwOutline 0: no outline.
void TextCentred(vx::ui::TypeFont* pFont, const RECTF& rc, const char* psz, uint32_t dwColor, float fScale,
                 uint32_t dwOutline = 0)
{
    // The font measures at scale 1, so width and height are scaled here before centring.
    const float w = static_cast<float>(pFont->GetRichTextWidth(psz)) * fScale;
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    const float x = rc.left + (hud::Width(rc) - w) / 2.0f;
    const float y = rc.top + (hud::Height(rc) - h) / 2.0f;
    if (dwOutline != 0) {
        pFont->RenderTextShadowEx(x, y, psz, dwColor, dwOutline, 2.0f, fScale);
    } else {
        pFont->RenderText(x, y, psz, dwColor, fScale);
    }
}

}  // namespace

bool CFailPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    return true;
}

bool CFailPage::CheckFreeRelive(int nResetType, int nVarID, int nLimit)
{
    const CPlayer* pPlayer = gm::GetMainPlayer();
    if (!pPlayer) {
        return false;
    }
    // A limit of -1 means unlimited, and 0 allows none because a counter of 0 is not below it. The
    // counter is only read here; it is not raised by this check.
    return nLimit == -1 || Counter(pPlayer, nResetType, nVarID, "FREE_RELIVE_NUM") < nLimit;
}

bool CFailPage::CheckMoneyRelive(int nResetType, int nVarID, int nLimit)
{
    const CPlayer* pPlayer = gm::GetMainPlayer();
    if (!pPlayer) {
        return false;
    }
    // Counts money revivals apart from free ones. Whether the player can afford the price is not
    // decided here but when the button is clicked.
    return nLimit == -1 || Counter(pPlayer, nResetType, nVarID, "MONEY_RELIVE_NUM") < nLimit;
}

// Fills the offer from the relive-cost row of the current scene: first the wait, then the overall
// limit, then the cheapest kind still open, in the order free, money, gold. Revival coins, when
// the player has some, take the place of money or gold. The script hook runs last, before the
// button is shown or hidden.
void CFailPage::InitData()
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    CScene* pScene = pManager->GetCurrentScene();
    const zConfigTable* pTable = GetReliveCostTable();
    if (!pPlayer || !pScene || !pTable) {
        return;
    }
    const uint32_t dwRow = static_cast<uint32_t>(pScene->GetSceneID());
    auto cell = [&](const char* pszColumn) { return pTable->cellToInt32(dwRow, pszColumn); };
    m_nCoinKind = 0;
    const int nVarID = cell("varid");
    m_nCoins = pPlayer->GetGoodsAmountInBags("fuhuobi");
    const int nReset = cell("resetvartype");
    m_bTimeRelive = cell("istime") >= 1;
    if (m_bTimeRelive) {
        m_nWait = Cost(cell("basetime"), cell("addtime"), cell("maxtime"),
                       Counter(pPlayer, nReset, nVarID, "TIME_RELIVE_NUM"));
    }
    int nLimit = cell("relivenum");
    const int nVip = VipReliveLimit(pPlayer);
    // The VIP level can only lower a positive limit; -1 stays unlimited and 0 stays closed. With
    // relivenum 5 and a VIP limit of 3 the limit is 3, so a COST_RELIVE_NUM of 3 already refuses.
    if (nLimit > 0 && nVip < nLimit) {
        nLimit = nVip;
    }
    const bool bAllowed = nLimit == -1 || Counter(pPlayer, nReset, nVarID, "COST_RELIVE_NUM") < nLimit;
    // When refused, kind and cost keep their previous values; hiding the button is what withdraws
    // the offer.
    if (!bAllowed) {
        m_bCanRelive = false;
    } else {
        m_bCanRelive = true;
        // No cost is written for a free revival; it relies on the 0 that Close leaves behind.
        if (CheckFreeRelive(nReset, nVarID, cell("freenum"))) {
            m_nReliveType = 1;
        } else if (CheckMoneyRelive(nReset, nVarID, cell("moneynum"))) {
            // One coin replaces the money price. Coin kind 2 records that money was replaced, and
            // 3 below that gold was, since both share type 5.
            if (m_nCoins > 0) {
                m_nReliveType = 5;
                m_nReliveCost = 1;
                m_nCoinKind = 2;
            } else {
                m_nReliveType = 2;
                m_nReliveCost = Cost(cell("basemoney"), cell("addmoney"), cell("maxmoney"),
                                     Counter(pPlayer, nReset, nVarID, "MONEY_RELIVE_NUM"));
            }
        } else if (m_nCoins > 0) {
            m_nReliveType = 5;
            m_nReliveCost = 1;
            m_nCoinKind = 3;
        } else {
            m_nReliveType = 3;
            m_nReliveCost = Cost(cell("basegold"), cell("addgold"), cell("maxgold"),
                                 Counter(pPlayer, nReset, nVarID, "GOLD_RELIVE_NUM"));
        }
    }
    // Runs once the offer is complete, so the script sees the final values. Open clears m_bNotOpen
    // before InitData and tests it afterwards; InitData does not write it itself, so only code
    // called from here can call the opening off.
    pPlayer->ExcuteScriptFunction("s_FailPageSetData");
    if (vx::ui::Window* pButton = GetControl(2000)) {
        pButton->ShowWindow(m_bCanRelive);
    }
}

void CFailPage::Open(bool bTimeOut)
{
    CInterface* pTable = Table();
    // A visible score page takes precedence: the defeat page then does nothing, not even its
    // sound.
    if (CSorcePage* pScore = pTable ? pTable->GetScorePage() : nullptr; pScore && pScore->IsVisible()) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    PlayUiSoundEffect(36);
    pManager->ClearAllSceneGuide();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (!pPlayer) {
        return;
    }
    pPlayer->SetNotShowSkill(-1);
    pPlayer->SetShowSpirit(true);
    m_bNotOpen = false;
    // An opening while the page is up still plays the sound and restores the skill and spirit
    // display, but keeps the running offer, picture and countdown.
    if (IsVisible()) {
        return;
    }
    InitData();
    if (m_bNotOpen) {
        return;
    }
    m_bTimeOut = bTimeOut;
    vx::graphics::DeleteTexture(m_hPicture);
    if (bTimeOut) {
        m_hPicture = vx::graphics::CreateTexture("interfacetexture/shijiandao.png");
        // InitData may just have shown the revival button, so a time-out has to hide it after that
        // call.
        if (vx::ui::Window* pButton = GetControl(2000)) {
            pButton->ShowWindow(false);
        }
    } else {
        // The choice depends on m_bTimeRelive, which InitData has just read for this scene.
        m_hPicture = vx::graphics::CreateTexture(m_bTimeRelive ? "interfacetexture/dengdaifuhuo.png"
                                                               : "interfacetexture/shibai.png");
        const uint32_t dwOcc = pPlayer->GetOcupation();
        if (dwOcc == 1 || dwOcc == 3) {
            PlayUiSoundEffect(14);
        } else if (dwOcc == 2 || dwOcc == 4) {
            PlayUiSoundEffect(15);
        }
        m_bGiveUpRelive = false;
        m_bBeStronger = false;
    }
    m_nCountdown = 30;
    // Starts the clock now, so the first step comes a full second after opening and not on the
    // first frame.
    m_dwLastStep = vx::time::GetCurTime();
    BeginPopup();
}

// Puts the offer back to free at cost 0 for the next InitData and clears m_bCountdownEnded, so a
// caller that needs that flag must copy it first. m_bGiveUpRelive and m_bBeStronger are left alone
// and can still be read after the page has gone.
void CFailPage::Close()
{
    ShowWindow(false);
    m_nReliveCost = 0;
    m_nReliveType = 1;
    m_bCountdownEnded = false;
    if (CScene* pScene = gm::GetCurrentScene()) {
        pScene->Sleep(0);
    }
    vx::graphics::DeleteTexture(m_hPicture);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the popup only if this page holds it; otherwise another dialog's popup would be ended.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

void CFailPage::Revive(int nType, int nCost, int nCoinKind)
{
    if (CPlayer* pPlayer = gm::GetMainPlayer()) {
        // This only asks for the revival. The page stays up until Render finds the HP above 0.
        pPlayer->Relive(nType, nCost, nCoinKind);
    }
}

void CFailPage::LeaveScene()
{
    CInterface* pTable = Table();
    if (CEnemyBossNameBarPage* pBoss = pTable ? pTable->GetEnemyBossNameBarPage() : nullptr) {
        // The boss bar is hidden in the scenes that keep the page too; only the return to town is
        // skipped there.
        pBoss->SetBloodVisible(0);
    }
    if (!KeepsPage(SceneID())) {
        ReturnToMainLoopGame();
    }
}

void CFailPage::Step()
{
    // A timed scene never reaches the leave countdown below, so the player waits for the revival
    // or uses the leave button.
    if (m_bTimeRelive) {
        if (m_nWait < 1) {
            // Asked again every second until the HP is above 0.
            m_nWait = 0;
            Revive(6, 0, 0);
        } else {
            --m_nWait;
        }
        return;
    }
    // Tested before the decrement, so 30 falls to 0 in thirty steps and the next step leaves.
    // While the page stays up, each further step sets the flag and calls LeaveScene again.
    if (m_nCountdown < 1) {
        // In 978 and 972 the page stays up at 0.
        m_nCountdown = 0;
        m_bGiveUpRelive = true;
        LeaveScene();
    } else {
        --m_nCountdown;
    }
}

void CFailPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    // The revival is noticed here by HP and not by a reply to the request. A time-out page is
    // excepted because the player may still be alive when the fight ends.
    if (pPlayer && pPlayer->GetHP() != 0 && !m_bTimeOut) {
        pPlayer->CancelHardStraight();
        // Copied first because Close clears the flag.
        const bool bCountdownEnded = m_bCountdownEnded;
        Close();
        CScene* pScene = pManager->GetCurrentScene();
        CInterface* pTable = Table();
        if (!pScene || !pTable) {
            return;
        }
        const int nSceneID = pScene->GetSceneID();
        const bool bFight = pScene->isfightmap != 0;
        // These scenes only get their main page back; they return before the ended countdown and
        // the scene 979 page are looked at.
        if (nSceneID >= 965 && nSceneID <= 967) {
            if (bFight) {
                pTable->ShowFightLoopPage(true);
            } else {
                pTable->ShowMainLoopPage();
            }
            return;
        }
        if (bFight) {
            pTable->ShowFightLoopPage(true);
            if (bCountdownEnded) {
                OpenDaoshuOver(5, 180168, true);
            }
        } else {
            pTable->ShowMainLoopPage();
        }
        if (nSceneID == 979) {
            pTable->ShowForeverGuardPage();
        }
        return;
    }
    vx::graphics::tagRenderQuad q;
    // Half-transparent black over the whole design area, drawn first so that the panel, the
    // picture and the controls lie above it.
    vx::graphics::GenerateQuad(&q, 0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                               static_cast<float>(vx::graphics::GetDesignHeight()), 0x80000000u, 0x80000000u, false,
                               false, nullptr, 1.0f, 1.0f);
    vx::graphics::RenderQuadArray(vx::graphics::MST_POSITION_COLOR, &q, 1);
    hud::Icon(11, 10, hud::Rect(this, 1002));
    const RECTF rcPicture = hud::Rect(this, 1003);
    vx::graphics::RenderTexture(rcPicture.left, rcPicture.top, hud::Width(rcPicture), hud::Height(rcPicture),
                                0xFFFFFFFF, m_hPicture, false);
    vx::ui::Dialog::Render();
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    vx::ui::Window* pRelive = GetControl(2000);
    if (pFont) {
        pFont->BeginRenderText();
        // The dark red title reads on the dark panel by its light outline.
        TextCentred(pFont, hud::Rect(this, 1004), hud::Text(180150), 0xff682828u, 1.5f, 0xfff0ead8u);
        TextCentred(pFont, hud::Rect(this, 2001), hud::Text(10019), 0xff000000u, 1.0f);
        pFont->EndRenderText();
    }
    // The price is drawn by hand over the button and only when the button shows, so a refused
    // offer or a time-out has no price.
    if (pFont && !m_bTimeOut && pRelive && pRelive->IsVisible()) {
        const RECTF rc = hud::Rect(pRelive);
        if (m_nReliveType == 2 || m_nReliveType == 3 || m_nReliveType == 5) {
            char szCost[64];
            vx::format::Format(szCost, sizeof(szCost), hud::Text(10017), m_nReliveCost);
            const float fCost = static_cast<float>(pFont->GetRichTextWidth(szCost));
            const float fTail = static_cast<float>(pFont->GetRichTextWidth(hud::Text(10504)));
            const float fH = static_cast<float>(pFont->GetFontSize());
            // Cost text, icon and closing text form one line. The icon is 37 wide and centred on
            // the end of the cost text. For a button at 100 with width 200, a cost width of 60 and
            // a closing width of 40, the text starts at 150, the icon at 191.5 and the closing
            // text at 228.5.
            const float x = rc.left + (hud::Width(rc) - fCost) / 2.0f - fTail / 2.0f;
            const float y = rc.top + (hud::Height(rc) - fH) / 2.0f;
            const float fIconX = x + fCost - 18.5f;
            const float fIconY = rc.top + (hud::Height(rc) - 32.0f) / 2.0f;
            pFont->BeginRenderText();
            pFont->RenderText(x, y, szCost, 0xff000000u, 1.0f);
            // The text batch is closed around the icon draw and opened again for the closing text.
            pFont->EndRenderText();
            const unsigned int nIcon = m_nReliveType == 2 ? 30 : m_nReliveType == 3 ? 29 : 139;
            hud::Icon(0, nIcon, RECTF{fIconX, fIconX + 37.0f, fIconY, fIconY + 32.0f});
            pFont->BeginRenderText();
            if (m_nReliveType == 5) {
                pFont->RenderText(fIconX + 37.0f, y, hud::Text(10504), 0xff000000u, 1.0f);
                char szCoins[64];
                vx::format::Format(szCoins, sizeof(szCoins), hud::Text(180647), m_nCoins);
                // Moves the button's rectangle down by its height less 10: for a height of 50 the
                // coin count is centred 40 lower, around the button's lower edge.
                const float fUp = hud::Height(rc) - 10.0f;
                TextCentred(pFont, RECTF{rc.left, rc.right, rc.top + fUp, rc.bottom + fUp}, szCoins, 0xffd8cab4u,
                            0.9f);
            } else {
                // Drawn twice: a black copy one unit right and up, then the light text over it,
                // which gives a thin shadow.
                pFont->RenderText(fIconX + 37.0f + 1.0f, y - 1.0f, hud::Text(10504), 0xff000000u, 1.0f);
                pFont->RenderText(fIconX + 37.0f, y, hud::Text(10504), 0xfff3ce9fu, 1.0f);
            }
            pFont->EndRenderText();
        } else if (m_nReliveType == 0 || m_nReliveType == 1) {
            pFont->BeginRenderText();
            TextCentred(pFont, rc, hud::Text(10503), 0xff000000u, 1.0f);
            pFont->EndRenderText();
        }
    }
    if (m_bTimeRelive) {
        vx::format::Format(m_szCountdown, sizeof(m_szCountdown), hud::Text(180136), m_nWait);
    } else {
        vx::format::Format(m_szCountdown, sizeof(m_szCountdown), hud::Text(180276), m_nCountdown);
    }
    if (pFont) {
        pFont->BeginRenderText();
        TextCentred(pFont, hud::Rect(this, 2002), m_szCountdown, 0xffeacbb6u, 1.2f);
        pFont->EndRenderText();
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // At most one step per frame, and the clock restarts from now, so a stall of five seconds
    // costs one step and not five. Step comes last because it can leave the scene, after
    // everything above has been drawn.
    if (dwNow - m_dwLastStep > 999) {
        m_dwLastStep = dwNow;
        Step();
    }
}

void CFailPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // The cast gives null when the control is missing or is no button, and its click is then
    // skipped.
    vx::ui::Button* pRelive = dynamic_cast<vx::ui::Button*>(GetControl(2000));
    vx::ui::Button* pLeave = dynamic_cast<vx::ui::Button*>(GetControl(2001));
    GameManager* pManager = GameManager::GetInstance();
    if (pRelive && pRelive->TestClick()) {
        PlayUiSoundEffect(16);
        CPlayer* pPlayer = pManager->GetMainPlayer();
        if (!pPlayer) {
            return;
        }
        const int nVip = VipReliveLimit(pPlayer);
        switch (m_nReliveType) {
        case 2:
            // Compared as signed 64-bit values, so a large balance is not misread against the
            // 32-bit cost.
            if (static_cast<int64_t>(pPlayer->GetMoney()) < m_nReliveCost) {
                if (pPlayer->GetGold() == 0) {
                    pManager->TNoastL(180362, 0xccff);
                } else if (CMsgBoxPage* pBox = Table() ? Table()->GetMsgBoxPage() : nullptr) {
                    char szText[256];
                    vx::format::Format(szText, sizeof(szText), hud::Text(180253), 1);
                    // With too little money but some gold, the player is asked to pay gold
                    // instead. This click revives nobody; a yes runs GoldReplaceMoney.
                    pBox->Open(szText, EMSG_YESNO, GoldReplaceMoney, nullptr, 30136, 30137, 30140, false, false);
                    pBox->SetParentDlg(this);
                }
                return;
            }
            break;
        case 3:
            // Gold and coin revivals have a second limit, the VIP number against SHILIAN_DIE_NUM,
            // apart from the COST_RELIVE_NUM check in InitData. Equal values refuse: with a limit
            // of 3, a counter of 3 is already too many.
            if (nVip <= pPlayer->GetVarInt("SHILIAN_DIE_NUM")) {
                pManager->TNotify(180169, "#00ccff", nullptr, nullptr);
                return;
            }
            if (static_cast<int64_t>(pPlayer->GetGold()) < m_nReliveCost) {
                pManager->TNoastL(10506, 0xccff);
                return;
            }
            break;
        case 5:
            if (nVip <= pPlayer->GetVarInt("SHILIAN_DIE_NUM")) {
                pManager->TNotify(180169, "#00ccff", nullptr, nullptr);
                return;
            }
            // Uses the coin count taken when the offer was worked out; the bags are not counted
            // again.
            if (m_nCoins < m_nReliveCost) {
                pManager->TNoastL(180583, 0xccff);
                return;
            }
            break;
        // A free revival has nothing to check and goes straight to the request.
        default: break;
        }
        Revive(m_nReliveType, m_nReliveCost, m_nCoinKind);
        return;
    }
    if (pLeave && pLeave->TestClick()) {
        PlayUiSoundEffect(3);
        // Both flags are set before the scene is left, and Close keeps them. Unlike the countdown,
        // the button closes the page in every scene, including 978 and 972.
        m_bGiveUpRelive = true;
        m_bBeStronger = true;
        CheckPunish();
        Close();
        LeaveScene();
    }
}

void GoldReplaceMoney(void* pParam)
{
    (void)pParam;
    if (CPlayer* pPlayer = gm::GetMainPlayer()) {
        // Type 4 is used only here and is not one of the offer kinds in m_nReliveType. The cost is
        // passed as 0, so no gold price is worked out on this side. The page then closes through
        // Render like any other revival.
        pPlayer->Relive(4, 0, 2);
    }
}
