/*
 * Keeps a small panel in step with the general that fights beside the main player. Open copies
 * that general's entry into m_info and remembers only the id of its scene object; SceneGeneral
 * turns the id back into a live object whenever a method needs one. Render drives the rest: it
 * tests the HP each frame, starts the fall timers on the first drawn frame at zero, clears them
 * once HP is back and asks for the revival from the draw path.
 */
#include "interface/generals/WuJiangPage.h"

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/GameStateFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/MyTeamPage.h"
#include "scene/CGeneral.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr uint32_t kTextColour = 0xffd8cab4;

using pages::Pages;

bool InTeam()
{
    const CMyTeamPage* pTeam = Pages() ? Pages()->GetMyTeamPage() : nullptr;
    return pTeam && pTeam->IsMeInTeam(0) != 0;
}

}  // namespace

bool CWuJiangPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return bLoaded;
}

// The result keeps valid at 0 even when the table was read; only initAlreadyHaveWuJiangInfo marks
// an entry valid, after adding the live values.
CWuJiangPage::WuJiangInfo CWuJiangPage::initWuJiangInfo(int nGeneralID)
{
    WuJiangInfo info;
    if (const zConfigTable* pTable = GetGeneralTable()) {
        const uint32_t nRow = static_cast<uint32_t>(nGeneralID);
        info.nameid = pTable->cellToUInt32(nRow, "nameid");
        info.headimaseid = pTable->cellToUInt32(nRow, "headimaseid");
        info.headicon = pTable->cellToUInt32(nRow, "headicon");
    }
    return info;
}

int CWuJiangPage::initAlreadyHaveWuJiangInfo()
{
    const CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return 0;
    }
    for (const auto& entry : pMain->GetGenerals()) {
        const CGeneral* pGeneral = entry.second;
        // A general already in the map is skipped, so its level, power and state stay as they were
        // when it was first entered.
        if (!pGeneral || m_mapInfo.count(entry.first) != 0) {
            continue;
        }
        WuJiangInfo info = initWuJiangInfo(entry.first);
        info.id = entry.first;
        info.level = pGeneral->GetLevel();
        info.power = pGeneral->GetPower();
        info.state = pGeneral->GetState();
        info.valid = 1;
        m_mapInfo.emplace(entry.first, info);
    }
    return 1;
}

CWuJiangPage::WuJiangInfo CWuJiangPage::getWuJiangInfo(int nGeneralID) const
{
    auto it = m_mapInfo.find(nGeneralID);
    return it != m_mapInfo.end() && it->second.valid ? it->second : WuJiangInfo{};
}

void CWuJiangPage::Open()
{
    // Past this line the main player exists, because the fill returns 0 without one; that is why
    // pMain is used untested below.
    if (InTeam() || initAlreadyHaveWuJiangInfo() == 0) {
        return;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    m_info = getWuJiangInfo(pMain->getCurrentFightGeneralID());
    CScene* pScene = gm::GetCurrentScene();
    if (!m_info.valid || !pScene) {
        return;
    }
    CPlayer* pBody = pScene->getFightWuJiang();
    m_dwObjectID = pBody ? pBody->GetID() : 0;
    if (pBody) {
        ShowWindow(true);
    }
}

void CWuJiangPage::Close()
{
    m_dwObjectID = 0;
    ShowWindow(false);
}

CPlayer* CWuJiangPage::SceneGeneral() const
{
    // Looked up among the scene's live objects: the scene's own pointer to
    // the general is not cleared when the object goes.
    CScene* pScene = gm::GetCurrentScene();
    CPlayer* pBody = pScene && m_dwObjectID != 0 ? pScene->FindMonsterById(m_dwObjectID) : nullptr;
    // The id lookup covers the scene's monsters in general, so a hit that is not a general's body
    // counts as gone.
    return pBody && pBody->IsGeneralBody() ? pBody : nullptr;
}

int CWuJiangPage::GetShownGeneralID() const
{
    const CPlayer* pBody = SceneGeneral();
    return pBody ? static_cast<int>(pBody->GetID()) : 0;
}

int CWuJiangPage::SecondsShown(uint32_t dwNow) const
{
    // Compared before subtracting because the values are unsigned. With 14999 ms left the result
    // is 15, with 500 ms it is 1, and once the time has passed it stays 1, never 0.
    const uint32_t dwLeft = dwNow < m_dwReviveTime ? m_dwReviveTime - dwNow : 0;
    return static_cast<int>(dwLeft / 1000u) + 1;
}

bool CWuJiangPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    return true;
}

bool CWuJiangPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return vx::ui::Dialog::TouchEnded(pTouch, pEvent);
}

void CWuJiangPage::DrawDown(const RECTF& rcHead, uint32_t dwNow)
{
    if (!m_pFont) {
        return;
    }
    char sz[32];
    vx::format::Format(sz, sizeof(sz), "%d", SecondsShown(dwNow));
    // The head is split at its middle with an overlap of 4: a head from 100 to 160 gives 100 to
    // 132 for the seconds and 128 to 160 for the caption.
    const float fMid = (rcHead.top + rcHead.bottom) / 2.0f;
    const RECTF rcLower{rcHead.left, rcHead.right, rcHead.top, fMid + 2.0f};
    const RECTF rcUpper{rcHead.left, rcHead.right, fMid - 2.0f, rcHead.bottom};
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rcLower, sz, kTextColour, 0xFF000000, 1.0f, 1.0f);
    m_pFont->RenderText(rcUpper, hud::Text(30462), kTextColour, 0xFF000000, 1.0f, 1.0f);
    m_pFont->EndRenderText();
}

void CWuJiangPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    CPlayer* pBody = SceneGeneral();
    if (!pBody || gm::getTalkState() != 0 || !gm::GetCurrentScene() || InTeam()) {
        return;
    }
    vx::ui::Dialog::Render();
    hud::Icon(13, 7, hud::Rect(this, 1));
    const RECTF rcHead = hud::Rect(this, 2);
    const uint32_t dwHP = pBody->GetHP();
    const uint32_t dwNow = vx::time::GetCurTime();
    if (dwHP != 0) {
        CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr;
        if (pBox && pBox->IsVisible() && pBox->m_bRevive) {
            pBox->Close();
        }
        hud::Portrait(m_info.headimaseid, m_info.headicon, rcHead, 0xffffffff);
        // Zero marks the general as standing, so the next fall starts fresh timers.
        m_dwBlinkEnd = 0;
        m_dwLastRevive = 0;
    } else {
        // First drawn frame of a fall. A fall during a talk is noticed only when drawing resumes,
        // and its fifteen seconds count from there.
        if (m_dwBlinkEnd == 0) {
            m_dwBlinkEnd = dwNow + kBlinkMs;
            m_dwReviveTime = dwNow + kReviveMs;
            m_dwBlinkStart = dwNow;
            m_dwLastRevive = 0;
        }
        hud::Portrait(m_info.headimaseid, m_info.headicon, rcHead, 0x8fffffff);
        DrawDown(rcHead, dwNow);
    }
    hud::HpGauge(hud::Rect(this, 3), dwHP, pBody->GetMaxHP());
    if (dwHP == 0 && dwNow < m_dwBlinkEnd) {
        // One blink lasts 600 ms: the glow shows for the first 300 and is off for the rest, until
        // kBlinkMs is over.
        if (dwNow - m_dwBlinkStart > 599) {
            m_dwBlinkStart = dwNow;
        }
        if (dwNow - m_dwBlinkStart < 300) {
            hud::Icon(0, 96, hud::Grow(rcHead, 10.0f), 0x80ffffff);
        }
    }
    // The revival repeats at most once a second while the general stays down.
    if (dwHP == 0 && dwNow >= m_dwReviveTime &&
        (m_dwLastRevive == 0 || dwNow - m_dwLastRevive >= kReviveRepeatMs)) {
        // A fall seen at 10000 is first asked for at 25000, then again from 26000 on if HP is
        // still zero.
        m_dwLastRevive = dwNow;
        ReLiveMercenary(static_cast<int>(pBody->GetID()));
    }
}
