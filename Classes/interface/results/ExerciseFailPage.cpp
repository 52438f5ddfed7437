// The exercise page: the server's result object, the rewards dropping in,
// the button row and what a button runs.

#include "interface/results/ExerciseFailPage.h"

#include <jansson.h>

#include <cctype>
#include <cstdio>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "interface/results/ResultGoods.h"
#include "interface/results/SorcePage.h"
#include "scene/CombatCmd.h"
#include "scene/Player.h"
#include "scene/PlayerAutoCommand.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

namespace {

// Gives 0 without a scene, so the comparisons with 1112 simply fail.
int CurrentSceneID()
{
    CScene* pScene = gm::GetCurrentScene();
    return pScene ? pScene->GetSceneID() : 0;
}

}  // namespace

CExerciseFailPage::~CExerciseFailPage()
{
    vx::graphics::DeleteTexture(m_hPicture);
    // The emitter outlives Close and is reused by each opening, so it is given up only here.
    if (m_pSparkle) {
        m_pSparkle->release();
        m_pSparkle = nullptr;
    }
}

bool CExerciseFailPage::Create(const char* pszFile)
{
    const bool bOk = vx::ui::Dialog::Create(pszFile);
    // A repeated Create keeps the existing emitter instead of replacing the pointer and losing it.
    if (!m_pSparkle) {
        m_pSparkle = vx::ui::ParticleSystemQuad::create("particles_effect/dianji2.plist");
    }
    return bOk;
}

// Centres n items of width W with gaps G on fMid and returns the first left edge; n must be at
// least 1. For fMid 480, W 100, G 20, three items start at 480 - (50 + 120) = 310 and two at 480 -
// (10 + 100) = 370.
float CExerciseFailPage::RowLeft(float fMid, float W, float G, int n)
{
    if (n % 2 == 1) {
        return fMid - (W / 2.0f + (W + G) * static_cast<float>(n / 2));
    }
    return fMid - (G / 2.0f + W + (W + G) * static_cast<float>(n / 2 - 1));
}

// A result of 0 means no caption, and DrawButtons then leaves the button blank. A server entry
// whose caption is 0 stays 0 and does not fall back to the duel text.
int CExerciseFailPage::ButtonCaption(int i) const
{
    if (i >= 0 && i < static_cast<int>(m_vClickFunc.size())) {
        return m_vClickFunc[static_cast<size_t>(i)].nCaptionID;
    }
    // Without the server's buttons, the duel scene's button leaves it.
    return CurrentSceneID() == 1112 ? 30392 : 0;
}

float CExerciseFailPage::AmountLeft(const RECTF& rcIcon, int32_t nAmount, float w)
{
    // Shorter amounts are right-aligned, longer ones centred so they spread to both sides. For an
    // icon from 100 to 200 and a text 60 wide, 99999 starts at 140 and 100000 at 120.
    return nAmount < 100000 ? rcIcon.right - w : (rcIcon.left + rcIcon.right - w) / 2.0f;
}

// The line comes from the server's object, so it must be a bare name of 1 to 64 letters, digits or
// underscores, not starting with a digit, and also a known player script function. "foo_1" gets as
// far as that lookup; "1foo" and "foo()" are refused before it.
bool CExerciseFailPage::IsRunnableLine(const std::string& strLine)
{
    if (strLine.empty() || strLine.size() > 64 || std::isdigit(static_cast<unsigned char>(strLine[0]))) {
        return false;
    }
    for (char c : strLine) {
        // The cast matters because isalnum is undefined for negative char values, which bytes
        // above 127 can be.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) {
            return false;
        }
    }
    return IsPlayerScriptFunction(gm::GetMainPlayer(), strLine.c_str());
}

void CExerciseFailPage::SendCannotBeAttacked()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    // The fields written below fill the message up to its end: the last 32-bit value covers bytes
    // 18 to 21 and the single byte sits at 22, giving 23.
    CombatCmd m(23, 247);
    m.U32(6, 115);
    m.U32(10, 0);
    m.U32(14, pMain->GetID());
    m.U32(18, 0);
    m.U8(22, 0);
    gm::sendMsgAround(m.cmd(), m.len());
}

// Appends in drop order, used by JsonData for the server's list and by Open for the score page's,
// so the second list continues the timing of the first.
void CExerciseFailPage::AddReward(const std::string& strKey, int32_t nAmount)
{
    const results::GoodsLook look = results::LookUpGoods(strKey.c_str());
    ExerciseReward reward;
    reward.strKey = strKey;
    reward.nAmount = nAmount;
    // A known quality of 3 selects frame icon 7; an unknown one selects 0.
    reward.nFrameIcon = look.bKnownQuality ? look.nQuality + 4 : 0;
    reward.bFramed = results::IsFramedGoodsType(look.nGoodsType);
    reward.nImageSetID = look.nImageSetID;
    reward.nIconID = look.nIconID;
    reward.nNameID = look.nNameID;
    reward.dwNameColour = look.dwNameColour;
    // Uses the size before the push, so the first reward is due at 2000, the second at 2500 and
    // the third at 3000 after opening.
    reward.dwDelay = 2000u + 500u * static_cast<uint32_t>(m_vReward.size());
    m_vReward.push_back(reward);
}

// Has to run before Open, which decides from m_vReward whether the buttons must wait.
void CExerciseFailPage::JsonData(const json_t* pRoot)
{
    // Cleared ahead of the check, so a refused object leaves no rewards, while buttons, tip and
    // flags keep their previous values.
    m_vReward.clear();
    if (!json_is_object(pRoot) || !GetGoodsTable()) {
        return;
    }
    m_bShowAll = jsonnum::Int(pRoot, "showall") >= 1;
    m_nTipID = jsonnum::Int(pRoot, "tipid");
    const json_t* pNum = json_object_get(pRoot, "btnnum");
    // An object without "btnnum" gets one button; an explicit 0 gives none.
    const int nNum = pNum ? jsonnum::ToInt32(pNum) : 1;
    // The count drives the button row: kept within 0 to 16.
    m_nBtnNum = nNum < 0 ? 0 : (nNum > kMaxButtons ? kMaxButtons : nNum);
    m_vClickFunc.clear();
    // The keys count from 1 but the vector from 0, so "clickfunction1" lands in element 0.
    for (int i = 1; i <= m_nBtnNum; ++i) {
        ClickFunc func;
        std::snprintf(m_szLine, sizeof(m_szLine), "clickfunction%d", i);
        if (const char* psz = json_string_value(json_object_get(pRoot, m_szLine))) {
            func.strLine = psz;
        }
        std::snprintf(m_szLine, sizeof(m_szLine), "btntip%d", i);
        if (const json_t* pTip = json_object_get(pRoot, m_szLine)) {
            func.nCaptionID = jsonnum::ToInt32(pTip);
        }
        // Pushed even when both keys are missing, so that vector index and button index stay
        // equal.
        m_vClickFunc.push_back(func);
    }
    const json_t* pRewards = json_object_get(pRoot, "rewards");
    // Judged by the array alone: it is true even if all entries are then skipped for lacking a
    // name or number.
    m_bHasRewards = json_is_array(pRewards) && json_array_size(pRewards) > 0;
    for (size_t i = 0; json_is_array(pRewards) && i < json_array_size(pRewards); ++i) {
        const json_t* pEntry = json_array_get(pRewards, i);
        const char* pszKey = json_string_value(json_object_get(pEntry, "origname"));
        const json_t* pNumber = json_object_get(pEntry, "number");
        // An incomplete entry is dropped without ending the loop, and it takes no place in the
        // drop timing.
        if (!pszKey || !pNumber) {
            continue;
        }
        AddReward(pszKey, jsonnum::ToInt32(pNumber));
    }
}

void CExerciseFailPage::Open()
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pTable = pManager->GetInterface();
    if (pTable) {
        pTable->GetMainScenePage()->m_bUnlockArrow = false;
    }
    pManager->CloseArrowInPage();
    if (pTable) {
        pTable->GetPromptPage()->Addpromptclear();
    }

    CScene* pScene = pManager->GetCurrentScene();
    // The scene's fail type matters only for a loss; a win has one picture.
    if (m_nWin != 0) {
        m_strPicture = "interfacetexture/zhandoushengli.png";
    } else {
        m_strPicture = pScene && pScene->GetFailType() == 3 ? "interfacetexture/shijiandao.png"
                                                             : "interfacetexture/shibai.png";
    }
    vx::graphics::DeleteTexture(m_hPicture);
    m_hPicture = vx::graphics::CreateTexture(m_strPicture.c_str());
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButtonStyle);

    const int nSceneID = pScene ? pScene->GetSceneID() : 0;
    CPlayer* pMain = pManager->GetMainPlayer();
    // In scenes 965 to 967 only camp 3 is affected: the flag is switched off locally first, then
    // the message announces it.
    if (pMain && nSceneID >= 965 && nSceneID <= 967) {
        if (pMain->GetCamp() == 3) {
            pMain->EnableCanBeAttack(false);
            SendCannotBeAttacked();
        }
    } else if (pMain && nSceneID == 997) {
        pMain->SetCamp(-1);
    }

    // These are appended to what JsonData left, so a JsonData or Close must come between two
    // openings or the same entries would be listed twice.
    if (m_bShowAll && pTable) {
        for (const CSorcePage::tagReward& entry : pTable->GetScorePage()->m_vReward) {
            AddReward(entry.strName, entry.nAmount);
        }
    }
    // With nothing to drop in, the buttons appear at once; otherwise DrawRewards sets this when
    // the last reward lands.
    m_bReady = m_vReward.empty();
    m_dwOpenTime = vx::time::GetCurTime();
    // Keeps the emitter from being drawn until the first reward lands and gives it a position.
    m_bHoldSparkle = true;
    BeginPopup();
}

void CExerciseFailPage::Close()
{
    ShowWindow(false);
    m_nTipID = 0;
    vx::graphics::DeleteTexture(m_hPicture);
    m_hPicture = 0;
    // Buttons and their lines are not cleared here; JsonData replaces them.
    m_vReward.clear();
}

// Used for both drawing and hit testing, so the two cannot disagree. Control 2002 gives size and
// centre, and the width of 2003 is the gap. With 2002 from 400 to 560, a gap of 40 and two
// buttons, they start at 300 and 500.
RECTF CExerciseFailPage::ButtonRect(int i)
{
    const RECTF rcButton = hud::Rect(this, 2002);
    const float B = hud::Width(rcButton);
    const float G = hud::Width(hud::Rect(this, 2003));
    const float fLeft = RowLeft((rcButton.left + rcButton.right) / 2.0f, B, G, m_nBtnNum);
    const float x = fLeft + static_cast<float>(i) * (B + G);
    // The members go in as left, right, top, bottom.
    return RECTF{x, x + B, rcButton.top, rcButton.bottom};
}

bool CExerciseFailPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // Reset before the null check, so a press from an earlier touch cannot linger.
    m_nPressed = -1;
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (int i = 0; i < m_nBtnNum; ++i) {
        if (hud::Inside(ButtonRect(i), pt.x, pt.y)) {
            m_nPressed = i;
            break;
        }
    }
    return bResult;
}

bool CExerciseFailPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // m_nPressed is left as it is, so the button keeps its pushed look when the finger slides off;
    // TouchEnded decides whether the release counts.
    return vx::ui::Dialog::TouchMoved(pTouch, pEvent);
}

void CExerciseFailPage::RunButton(int i)
{
    // A copy, so the name stays valid even if the script refills m_vClickFunc. An index past the
    // list gives an empty line, which leads to the plain return below.
    const std::string strLine = i < static_cast<int>(m_vClickFunc.size()) ? m_vClickFunc[i].strLine : std::string();
    CPlayer* pMain = gm::GetMainPlayer();
    if (!strLine.empty() && IsRunnableLine(strLine) && pMain) {
        pMain->ExcuteScriptFunction(strLine.c_str());
        // A script that was started replaces the return to the main loop; empty and refused lines
        // both fall through to it.
        return;
    }
    if (!strLine.empty()) {
        vx::console::OutputEx(12, "exercise page: button line refused (not a script function of the game)\n");
    }
    ReturnToMainLoopGame();
}

bool CExerciseFailPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    const int nPressed = m_nPressed;
    // Taken into a local and cleared ahead of the returns below, so each path ends with no button
    // shown as pushed.
    m_nPressed = -1;
    if (m_nBtnNum < 1 || !pTouch) {
        return bResult;
    }
    GameManager* pManager = GameManager::GetInstance();
    if (CurrentSceneID() == 1112) {
        // Any touch end leaves the duel for town; the page stays until the scene changes.
        CInterface* pTable = pManager->GetInterface();
        if (pTable) {
            pTable->GetMainScenePage()->m_bDuelRunning = false;
            pTable->GetMsgBoxPage()->Close();
        }
        pManager->SetUpDaoShu(0, 0);
        if (CPlayer* pMain = pManager->GetMainPlayer()) {
            pMain->SetHP(pMain->GetMaxHP());
            pMain->SetMP(pMain->GetMaxMP());
        }
        ReturnToMainLoopGame();
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Counts only when the touch ends on the button it began on; releasing elsewhere cancels.
    if (nPressed >= 0 && hud::Inside(ButtonRect(nPressed), pt.x, pt.y)) {
        RunButton(nPressed);
        // Comes after the run, so the page ends hidden whether the line ran or was refused.
        Close();
    }
    return bResult;
}

void CExerciseFailPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::graphics::RenderSolidQuad(0, 0, vx::graphics::GetDesignWidth(), vx::graphics::GetDesignHeight(), 0xd0000000u);
    hud::Icon(11, 10, hud::Rect(this, 1002));
    if (m_hPicture) {
        const RECTF rc = hud::Rect(this, 1003);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xffffffffu, m_hPicture, false);
    }
    vx::ui::Dialog::Render();
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (pFont) {
        const char* pszTip = hud::Text(TipTextID());
        const RECTF rc = hud::Rect(this, 2000);
        const float fW = pFont->GetWidthFromString(pszTip) * 1.5f;
        const float fH = static_cast<float>(pFont->GetFontSize()) * 1.5f;
        pFont->BeginRenderText();
        // Outlined light: the dark red tip stands on the dark backdrop. The pen
        // is the text's foot: half its height below the middle of the area.
        pFont->RenderText((rc.left + rc.right - fW) / 2.0f, (rc.top + rc.bottom - fH) / 2.0f, pszTip, 0xff682828u,
                          0xfff0ead8u, 1.0f, 1.5f);
        pFont->EndRenderText();
    }
    // An unsigned difference, counted in the same unit as dwDelay.
    DrawRewards(vx::time::GetCurTime() - m_dwOpenTime);
    // Tested after DrawRewards, which may set it, so the buttons show in the same frame in which
    // the last reward lands.
    if (m_bReady) {
        DrawButtons();
    }
}

// Advances the drop animation as well as drawing it, so a second call in one frame would speed it
// up.
void CExerciseFailPage::DrawRewards(uint32_t dwGone)
{
    if (m_vReward.empty()) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const RECTF rcRow = hud::Rect(this, 1004);
    const float W = hud::Width(hud::Rect(this, 2001));
    const float G = hud::Width(hud::Rect(this, 1006));
    const int n = static_cast<int>(m_vReward.size());
    // Cut to a whole number so that the row does not start from a fractional middle.
    const float fMid = static_cast<float>(static_cast<int>((rcRow.left + rcRow.right) / 2.0f));
    const float fLeft = RowLeft(fMid, W, G, n);
    // Names and amounts appear together, 500 after the last reward is due: with three rewards at
    // 3500.
    const bool bTexts = dwGone >= 2000u + 500u * static_cast<uint32_t>(n);
    for (int i = 0; i < n; ++i) {
        ExerciseReward& reward = m_vReward[static_cast<size_t>(i)];
        if (dwGone < reward.dwDelay) {
            continue;
        }
        const float x = fLeft + static_cast<float>(i) * (W + G);
        const RECTF rc{x, x + W, rcRow.top, rcRow.top + W};
        float fGrow = 0.0f;
        // Shrinks by 10 per call, not by time. From 35 the growth is 25, 15, then 5, and the
        // fourth call sets 0 and lands the reward.
        if (reward.fZoom > 10.0f) {
            reward.fZoom -= 10.0f;
            fGrow = reward.fZoom;
        } else {
            reward.fZoom = 0.0f;
            // The flag makes the landing happen once, although this branch is taken on each later
            // frame.
            if (!reward.bLanded) {
                reward.bLanded = true;
                if (m_pSparkle) {
                    m_pSparkle->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
                    // One emitter serves all rewards, so it is moved and restarted at each
                    // landing.
                    m_pSparkle->resetSystem();
                }
                m_bHoldSparkle = false;
                // Delays rise with the index, so the last entry is the one the buttons wait for.
                if (i == n - 1) {
                    m_bReady = true;
                }
            }
        }
        const RECTF rcIcon = hud::Grow(rc, fGrow);
        if (reward.bFramed) {
            hud::Icon(15, static_cast<unsigned int>(reward.nFrameIcon), rcIcon);
        }
        hud::Icon(static_cast<unsigned int>(reward.nImageSetID), static_cast<unsigned int>(reward.nIconID), rcIcon);
        if (bTexts && pFont && vx::format::Format(m_szLine, sizeof(m_szLine), hud::Text(10512), reward.nAmount) >= 0) {
            const float fW = pFont->GetWidthFromString(m_szLine) * 0.9f;
            // Measured against rc rather than the grown icon, so the text does not depend on the
            // zoom.
            const float xText = AmountLeft(rc, reward.nAmount, fW);
            const char* pszName = hud::Text(reward.nNameID);
            const float fNameW = pFont->GetWidthFromString(pszName) * 0.9f;
            pFont->BeginRenderText();
            pFont->RenderTextShadowEx(xText, rc.top + 5.0f, m_szLine, 0xfff3ce9fu, 0xff000000u, 1.0f, 0.9f);
            pFont->RenderText((rc.left + rc.right - fNameW) / 2.0f, rc.bottom + 25.0f, pszName, reward.dwNameColour,
                              0.9f);
            pFont->EndRenderText();
        }
    }
    if (m_pSparkle && !m_bHoldSparkle) {
        // The factor turns milliseconds into seconds: 16 becomes 0.016.
        m_pSparkle->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        m_pSparkle->draw();
    }
}

void CExerciseFailPage::DrawButtons()
{
    if (m_nBtnNum < 1) {
        return;
    }
    // All images are drawn in one begin/end pair, and the captions follow in a second loop with
    // their own pair, so they lie on top.
    vx::ui::Button::DrawImageBegin(0);
    for (int i = 0; i < m_nBtnNum; ++i) {
        vx::ui::Button::DrawImage(ButtonRect(i), m_wButtonStyle,
                                  i == m_nPressed ? vx::ui::Button::BTN_PUSHED : vx::ui::Button::BTN_NORMAL, false,
                                  0xffffffffu);
    }
    vx::ui::Button::DrawImageEnd();
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    pFont->BeginRenderText();
    for (int i = 0; i < m_nBtnNum; ++i) {
        const int nCaption = ButtonCaption(i);
        if (nCaption == 0) {
            continue;
        }
        pFont->RenderText(ButtonRect(i), hud::Text(nCaption), 0xff000000u, 1.0f);
    }
    pFont->EndRenderText();
}
