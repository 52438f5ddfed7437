// The overlay's activity panels: the overlord kill feed and invite button,
// the mentor trial, the trial stages with their notify highlight, the endless
// tower's floor and reward cells, and the countdown scripts start for a scene.
//
// Feed lines, the overlord panel and the invite .......... AddKillerInfo ...
// Mentor trial and trial stages .......................... DrawMentorPanel ...
// Tower and countdown .................................... EndlessTowerDraw ...

#include "interface/hud/EssentialInformation.h"

#include <cstring>

#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "net/Command.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"

namespace {

constexpr uint32_t kFeedColour = 0xFFD47C25;
constexpr uint32_t kTextColour = 0xFFD8CAB4;
// In milliseconds. DrawOverlordPanel erases a line once it is older than this.
constexpr uint32_t kFeedLife = 5000;
// In milliseconds. It sets the end of the cooldown in TouchBegan and is the divisor for the grey
// share in DrawInviteButton, so both must use the same value.
constexpr uint32_t kInviteCooldown = 30000;

// 1/247 sub-id 281: the overlord invite, 48 zero bytes after the sub-id.
struct stInvitePlayerCmd {
    Cmd::t_GameCmdExt ext;
    uint8_t byZero[48];
};
// The struct is sent as raw bytes with its sizeof as the length, so padding or a changed header
// size must stop the build: 10 bytes of ext plus 48 zero bytes.
static_assert(sizeof(stInvitePlayerCmd) == 58, "the invite is 58 bytes");

// May return null, and the drawing methods test for that before they use it.
vx::ui::TypeFont* Font()
{
    return vx::ui::Manager::GetInstance()->GetTypeFont(0);
}

// False as well while the interface table or the browse page does not exist, so callers need no
// check of their own.
bool InOverlordScene(int nSceneID)
{
    CInterface* pTable = gm::GetInterface();
    CExerciseBrowsePage* pBrowse = pTable ? pTable->GetExercisBrowsePage() : nullptr;
    return pBrowse && pBrowse->IsMeInActivityScene(2, nSceneID) != 0;
}

// Gives 0 without a scene. TianTiTimeDraw excludes 0 as a countdown scene for that reason.
int CurrentSceneID()
{
    CScene* pScene = gm::GetCurrentScene();
    return pScene ? pScene->GetSceneID() : 0;
}

// A player's name as it may enter a feed line: a "#" would start a colour
// code there, so it is shown as the full-width sign.
std::string FeedName(CGameObject* pObject)
{
    std::string out;
    // A null object yields an empty name. Going byte by byte is fine for UTF-8, because the bytes
    // of a multi-byte character are all 0x80 or above and cannot equal '#'.
    for (const char* p = pObject ? pObject->GetName() : ""; *p; ++p) {
        if (*p == '#') {
            out += "\xEF\xBC\x83";  // "＃"
        } else {
            out += *p;
        }
    }
    return out;
}

// A failed format gives an empty string instead of a half-written buffer. The result is a
// std::string copy, so callers may take c_str() of the temporary only within the same full
// expression.
std::string FormatLine(int nTextID, const char* pszA, const char* pszB = "")
{
    char sz[256];
    if (vx::format::Format(sz, sizeof(sz), hud::Text(nTextID), pszA, pszB) < 0) {
        sz[0] = '\0';
    }
    return sz;
}

}  // namespace

// ---- Feed lines, the overlord panel and the invite ----

void CEssentialInformation::TrimFeed()
{
    // Drops one line at most, so a feed of three becomes two and has room for one more. A kill
    // with a streak line adds two after a single trim, so the list itself is not strictly limited
    // to three.
    if (m_listFeed.size() >= 3) {
        m_listFeed.pop_front();
    }
}

// Does not trim; callers run TrimFeed first. Null counts as an empty text. Only the newest line is
// compared, so A, B, A keeps both A lines, while a repeated newest line keeps its old time and
// still restarts the sparkle.
void CEssentialInformation::AddRenderInfo(const char* pszText)
{
    const char* pszLine = pszText ? pszText : "";
    if (m_listFeed.empty() || m_listFeed.back().strText != pszLine) {
        BaWangTiShi line;
        line.dwTime = vx::time::GetCurTime();
        line.strText = pszLine;
        m_listFeed.push_back(std::move(line));
    }
    const size_t n = m_listFeed.size();
    // The line count picks the particle: with two lines, particle 1 restarts. The range check
    // keeps the index inside the three-element arrays when the feed is longer.
    if (n >= 1 && n <= 3) {
        if (vx::ui::ParticleSystemQuad* p = m_pParticle[n - 1]) {
            p->resetSystem();
        }
        // Set even when the particle is missing, which is why the drawing code tests both the
        // pointer and the flag.
        m_bPlayParticle[n - 1] = true;
    }
}

void CEssentialInformation::GetStrByconKillNum(std::string& out, const char* pszName, int nStreak)
{
    out.clear();
    if (nStreak < 2) {
        return;
    }
    // Streaks of 2 to 10 have consecutive texts: 2 gives 180243 and 10 gives 180251. Everything
    // from 11 up shares 180252.
    out = FormatLine(nStreak > 10 ? 180252 : 180243 + (nStreak - 2), pszName ? pszName : "");
}

// Picks the wording by the main player's part in the kill: killer, victim or onlooker, each with
// its own texts depending on whether the overlord killed, died or was not involved. The streak
// line follows only when the overlord is the killer.
void CEssentialInformation::AddKillerInfo(int nKiller, int nVictim, int nOverlord, int nStreak)
{
    TrimFeed();
    CScene* pScene = gm::GetCurrentScene();
    if (!pScene) {
        return;
    }
    CPlayer* pKiller = pScene->FindMonsterById(static_cast<uint32_t>(nKiller));
    CPlayer* pVictim = pScene->FindMonsterById(static_cast<uint32_t>(nVictim));
    const std::string strKiller = FeedName(pKiller);
    const std::string strVictim = FeedName(pVictim);
    // This notice comes on top of the feed line and needs only the killer, so it appears even if
    // the victim cannot be found in the scene.
    if (nVictim == nOverlord && pKiller) {
        gm::TNotify(180406, "#00ccff", strKiller.c_str(), "");
    }
    CPlayer* pMain = gm::GetMainPlayer();
    // The -1 is only a filler; both comparisons below also require pMain, so it cannot match an
    // id.
    const int nMain = pMain ? static_cast<int>(pMain->GetID()) : -1;
    std::string strStreak;
    if (pMain && nMain == nKiller) {
        if (!pVictim) {
            return;
        }
        if (nOverlord == nVictim) {
            AddRenderInfo(FormatLine(180184, strVictim.c_str()).c_str());
        } else if (nOverlord == nKiller) {
            AddRenderInfo(FormatLine(180186, strVictim.c_str()).c_str());
            // The name comes from pMain, not strKiller: only the victim has been checked on this
            // path, and strKiller is empty when the lookup of the killer failed.
            GetStrByconKillNum(strStreak, FeedName(pMain).c_str(), nStreak);
            AddRenderInfo(strStreak.c_str());
        } else {
            AddRenderInfo(FormatLine(180185, strVictim.c_str()).c_str());
        }
        return;
    }
    if (pMain && nMain == nVictim) {
        if (!pKiller) {
            return;
        }
        AddRenderInfo(FormatLine(nOverlord == nVictim ? 180189 : 180187, strKiller.c_str()).c_str());
        if (nOverlord == nKiller) {
            GetStrByconKillNum(strStreak, strKiller.c_str(), nStreak);
            AddRenderInfo(strStreak.c_str());
        }
        return;
    }
    if (!pKiller || !pVictim) {
        return;
    }
    // An onlooker's line names both sides, so both objects had to be found above.
    const int nText = nOverlord == nKiller ? 180190 : (nOverlord == nVictim ? 180191 : 180192);
    AddRenderInfo(FormatLine(nText, strKiller.c_str(), strVictim.c_str()).c_str());
    if (nOverlord == nKiller) {
        GetStrByconKillNum(strStreak, strKiller.c_str(), nStreak);
        AddRenderInfo(strStreak.c_str());
    }
}

void CEssentialInformation::AddScoresInfo(int nType, int nValue)
{
    TrimFeed();
    if (nType == 2) {
        char sz[256];
        if (vx::format::Format(sz, sizeof(sz), hud::Text(180147), nValue) < 0) {
            sz[0] = '\0';
        }
        AddRenderInfo(sz);
    } else if (nType == 1) {
        AddRenderInfo(hud::Text(180145));
    }
}

void CEssentialInformation::AddOtherInfo(const char* pszText)
{
    // Null returns before the trim, so it does not cost the feed its oldest line.
    if (!pszText) {
        return;
    }
    TrimFeed();
    AddRenderInfo(pszText);
}

namespace {

// A monster or player of the current scene entering or leaving: its name, escaped like
// the kill lines', into the feed.
void AddPlayerLine(int nTextID, int nObjectID)
{
    CScene* pScene = gm::GetCurrentScene();
    CInterface* pTable = gm::GetInterface();
    // A monster of the scene, or another player in it.
    CGameObject* pObject = nullptr;
    if (pScene) {
        pObject = pScene->GetMonsterByID(static_cast<uint32_t>(nObjectID));
        if (!pObject) {
            pObject = pScene->FindMonsterById(static_cast<uint32_t>(nObjectID));
        }
    }
    CEssentialInformation* pInfo = pTable ? pTable->GetEssentialInformation() : nullptr;
    // Nothing is added when the object cannot be found, so a leave line needs the call to come
    // while the scene still holds the object.
    if (pObject && pInfo) {
        pInfo->AddOtherInfo(FormatLine(nTextID, FeedName(pObject).c_str()).c_str());
    }
}

}  // namespace

void AddBaWangEnterInfo(int nObjectID)
{
    AddPlayerLine(180142, nObjectID);
}

void AddBaWangLeaveInfo(int nObjectID)
{
    AddPlayerLine(180144, nObjectID);
}

// Draws the two counters, the feed, its sparkles and the invite button. It also ages the feed:
// lines expire only here, while the panel is drawn and a font exists.
void CEssentialInformation::DrawOverlordPanel()
{
    const RECTF rcFeed = hud::Rect(this, 2002);
    // A negative height means not measured yet; later frames keep the first value.
    if (m_fFeedLineHeight < 0.0f) {
        m_fFeedLineHeight = hud::Height(rcFeed);
    }
    const float H = m_fFeedLineHeight;
    const uint32_t dwNow = vx::time::GetCurTime();
    if (vx::ui::TypeFont* pFont = Font()) {
        const RECTF rcKills = hud::Rect(this, 2000);
        const RECTF rcSecond = hud::Rect(this, 2001);
        pFont->BeginRenderText();
        // m_szPanelLine is a scratch buffer shared by all panels, so each text is drawn before the
        // next format overwrites it.
        vx::format::Format(m_szPanelLine, sizeof(m_szPanelLine), "%s%d", hud::Text(180198), m_nBaWangKills);
        pFont->RenderText(rcKills.left, rcKills.top, m_szPanelLine, kFeedColour, 0xFF000000, 1.0f, 0.8f);
        vx::format::Format(m_szPanelLine, sizeof(m_szPanelLine), "%s%d", hud::Text(180200), m_nBaWangSecond);
        pFont->RenderText(rcSecond.left, rcSecond.top, m_szPanelLine, kFeedColour, 0xFF000000, 1.0f, 0.8f);
        int i = 0;
        for (auto it = m_listFeed.begin(); it != m_listFeed.end();) {
            // Heights grow upwards here, so the oldest line is on top and later ones go below:
            // with a top of 300 and H of 20 the rows are 300, 280 and 260.
            pFont->RenderTextShadowEx(rcFeed.left, rcFeed.top - static_cast<float>(i) * H, it->strText.c_str(),
                                      kFeedColour, 0xFF000000, 1.0f, 0.8f);
            // The unsigned difference stays right when the millisecond clock wraps. The row index
            // advances only for kept lines, so those behind an erased line move into its row.
            if (dwNow - it->dwTime > kFeedLife) {
                it = m_listFeed.erase(it);
            } else {
                ++it;
                ++i;
            }
        }
        pFont->EndRenderText();
    }
    // The particle update takes seconds, while the elapsed frame time is in milliseconds.
    const float fStep = static_cast<float>(vx::time::GetTimeElapse()) * 0.001f;
    for (int k = 0; k < 3; ++k) {
        if (m_pParticle[k] && m_bPlayParticle[k]) {
            // Particle k sits at row k, matching the n - 1 index in AddRenderInfo.
            m_pParticle[k]->setPosition(
                kmVec2{rcFeed.left + 2.0f * hud::Width(rcFeed), rcFeed.top - static_cast<float>(k) * H - 6.0f});
            m_pParticle[k]->update(fStep);
            m_pParticle[k]->draw();
        }
    }
    // The flag hides the button alone; the counters and the feed are already drawn.
    if (!GameManager::GetInstance()->m_bBaWangHide) {
        DrawInviteButton();
    }
}

// Draws the button in colour, then during the cooldown lays a grey copy over its upper part,
// clipped to the share of time left, and writes the remaining seconds.
void CEssentialInformation::DrawInviteButton()
{
    const float e = m_bInvitePressed ? 20.0f : 0.0f;
    const RECTF rcButton = hud::Rect(this, 2006);
    const RECTF rc = hud::Grow(rcButton, e);
    hud::Icon(1, 175, rc);
    const uint32_t dwNow = vx::time::GetCurTime();
    if (dwNow >= m_dwInviteCooldownEnd) {
        return;
    }
    const uint32_t dwRemaining = m_dwInviteCooldownEnd - dwNow;
    const float fRatio = static_cast<float>(dwRemaining) / static_cast<float>(kInviteCooldown);
    const float W = hud::Width(rc);
    const float H = hud::Height(rc);
    // The upper edge of the widened button; the grey part shrinks towards it.
    const float fTop = rc.bottom;
    // RECTF takes left, right, top, bottom, with bottom the larger height. With 15000 of 30000 ms
    // left the ratio is 0.5 and the clip covers the upper half of the button.
    const RECTF rcClip{rc.left, rc.right, fTop - fRatio * H, fTop};
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetImageSet(1)) {
        vx::graphics::BeginClipRectRender(&rcClip, 36);
        pUI->DrawIconBegin(1, false);
        // The offset counts from the clip's lower edge. At a ratio of 0.5 it is -H / 2, which puts
        // the full-size grey icon exactly over the coloured one, so only the clip moves and not
        // the picture.
        pUI->DrawIconGray(0.0f, -(1.0f - fRatio) * H, W, H, 0xFFFFFFFF, 175, true);
        pUI->DrawIconEnd();
        vx::graphics::EndClipRectRender();
    }
    if (vx::ui::TypeFont* pFont = Font()) {
        // Rounds down, so 29999 ms shows 29 and the last second shows 0.
        vx::format::Format(m_szPanelLine, sizeof(m_szPanelLine), "%d", static_cast<int>(dwRemaining / 1000));
        pFont->BeginRenderText();
        // Placed by the ungrown rectangle, so the number stays put while the button is pressed.
        pFont->RenderTextEx(rcButton.left + hud::Width(rcButton) / 2.0f, rcButton.top, m_szPanelLine, 0xFFFFFF00,
                            1.0f);
        pFont->EndRenderText();
    }
}

// The base dialog handles the touch first and its result is returned on every path; the invite is
// a side effect that does not change it.
bool CEssentialInformation::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The scene test matters because this page also serves scenes that have no invite button.
    if (!hud::Inside(hud::Rect(this, 2006), pt.x, pt.y) || !InOverlordScene(CurrentSceneID())) {
        return bResult;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    if (dwNow < m_dwInviteCooldownEnd) {
        gm::TNotify(40066, "#00ccff", "", "");
        return bResult;
    }
    m_bInvitePressed = true;
    // The cooldown starts with the press and does not wait for an answer from the server.
    m_dwInviteCooldownEnd = dwNow + kInviteCooldown;
    stInvitePlayerCmd cmd;
    Cmd::InitCommand(cmd.ext, 1, Cmd::MSG_CG_MESSAGEEXT);
    cmd.ext.dwSubId = 281;
    // cmd is a plain local, so without this the message would carry whatever was on the stack.
    std::memset(cmd.byZero, 0, sizeof(cmd.byZero));
    gm::SendMsgToServer(&cmd.ext.head, static_cast<int>(sizeof(cmd)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 247);
    gm::TNotify(40106, "#00ccff", "", "");
    return bResult;
}

bool CEssentialInformation::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // Cleared wherever the finger lifts. The invite has already gone out on the press, so the
    // release only brings the button back to its normal size.
    m_bInvitePressed = false;
    return bResult;
}

// ---- Mentor trial and trial stages ----

void CEssentialInformation::DrawMentorPanel()
{
    vx::ui::TypeFont* pFont = Font();
    if (!pFont) {
        return;
    }
    const RECTF rc0 = hud::Rect(this, 2000);
    const RECTF rc1 = hud::Rect(this, 2001);
    const RECTF rc2 = hud::Rect(this, 2002);
    pFont->BeginRenderText();
    // The stage is stored from 0 and shown from 1.
    vx::format::Format(m_szPanelLine, sizeof(m_szPanelLine), hud::Text(180288), m_nMentorStage + 1);
    pFont->RenderTextShadowEx(rc0.left, rc0.top, m_szPanelLine, 0xFFFFFFFF, 0xFF000000, 1.0f, 0.8f);
    pFont->RenderText(rc1.left, rc1.top, hud::Text(180255), kFeedColour, 0xFF000000, 1.0f, 0.8f);
    // Text 180239 takes the kind, the kills made and the kills needed; 180234 takes only the last
    // two. The argument order must match the placeholders in the language texts.
    if (m_nMentorKillKind >= 1) {
        vx::format::Format(m_szPanelLine, sizeof(m_szPanelLine), hud::Text(180239), m_nMentorKillKind,
                           m_nMentorKillMade, m_nMentorKillNeed);
    } else {
        vx::format::Format(m_szPanelLine, sizeof(m_szPanelLine), hud::Text(180234), m_nMentorKillMade,
                           m_nMentorKillNeed);
    }
    pFont->RenderText(rc2.left, rc2.top, m_szPanelLine, kFeedColour, 0xFF000000, 1.0f, 0.8f);
    pFont->EndRenderText();
}

void CEssentialInformation::SetTestCurStage(int nStage, int nTotal)
{
    // Stops the sparkle and hides the frame for any total, including those that store no stage.
    m_bPlayParticle[0] = false;
    m_bNotifyShown = false;
    if (nStage > nTotal) {
        nStage = nTotal;
    }
    if (nTotal == 10) {
        m_nTrialStage = nStage;
        m_nTrialStageMax = nTotal;
        // The next stage stops at the last one: of 10 stages, 4 gives 5 and 10 stays 10. In the
        // form with 3, a stage of 0 or below gives 1, and 2 or 3 gives 3.
        m_nNextTrialStage = nStage + 1 > 10 ? 10 : nStage + 1;
    } else if (nTotal == 3) {
        m_nTrialStage = nStage;
        m_nTrialStageMax = nTotal;
        m_nNextTrialStage = nStage <= 0 ? 1 : (nStage == 1 ? 2 : 3);
    }
}

void CEssentialInformation::SetNotifyStr(const char* pszText)
{
    m_strNotify = pszText ? pszText : "";
    // The frame is requested only together with the sparkle, so without particle 0 the text is
    // stored but no frame is scheduled.
    if (m_pParticle[0]) {
        m_pParticle[0]->resetSystem();
        m_bPlayParticle[0] = true;
        m_dwNotifyTime = vx::time::GetCurTime();
        m_bNotifyPending = true;
    }
}

void CEssentialInformation::DrawTrialHighlight()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    // The frame follows the sparkle by half a second. The pending flag makes the switch happen
    // once for each SetNotifyStr call.
    if (m_bNotifyPending && dwNow - m_dwNotifyTime > 500) {
        m_bNotifyShown = true;
        m_bNotifyPending = false;
    }
    const RECTF rc = hud::Rect(this, 2002);
    if (m_pParticle[0] && m_bPlayParticle[0]) {
        m_pParticle[0]->setPosition(kmVec2{rc.left + 2.0f * hud::Width(rc), rc.top - 6.0f});
        m_pParticle[0]->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        m_pParticle[0]->draw();
    }
    vx::ui::TypeFont* pFont = Font();
    if (!m_bNotifyShown || !pFont) {
        return;
    }
    const uint32_t dwColour = m_notifyAnim.Calculate(dwNow);
    // Sizes the frame for the text at scale 0.8 with a margin of 8 on each side: a text width of
    // 100 gives 80 plus 16, so the frame is 96 wide.
    const float fRight = rc.left + 0.8f * pFont->GetWidthFromString(m_strNotify.c_str()) + 8.0f;
    const float fUpper = rc.top + 0.8f * static_cast<float>(pFont->GetFontSize()) + 8.0f;
    vx::ui::Static::DrawImageBegin(3);
    vx::ui::Static::DrawImage(RECTF{rc.left - 8.0f, fRight, rc.top - 8.0f, fUpper}, "StaticNormal", false, dwColour);
    vx::ui::Static::DrawImageEnd();
}

// ---- Tower and countdown ----

bool CEssentialInformation::CountdownIcons(uint32_t dwRemaining, std::vector<int>& out)
{
    const int nSeconds = static_cast<int>(dwRemaining / 1000);
    // 10000 ms still uses the multi-icon form, while 9999 ms gives the single icon 9, the digit
    // itself being the icon id. The result tells the caller which image set the icons belong to.
    if (dwRemaining >= 10000) {
        GameManager::GetInstance()->TurnSecondToTimeIcon(nSeconds, out, false, true);
        return true;
    }
    out.clear();
    out.push_back(nSeconds);
    return false;
}

// Advances the clock as well as drawing it: every call adds the frame time, so a second call in
// one frame would count that frame twice, and time stands still while nothing calls it.
void CEssentialInformation::DrawCountdown(float fScale)
{
    if (!m_bCountdownRunning) {
        return;
    }
    CScene* pScene = gm::GetCurrentScene();
    // A sleeping scene pauses the countdown; having no scene does not.
    if (!pScene || !pScene->IsSleep()) {
        m_dwCountdownElapsed += vx::time::GetTimeElapse();
    }
    uint32_t dwRemaining = 0;
    // Testing before subtracting keeps the unsigned remainder from wrapping. The frame that
    // reaches the end still draws 0, and the next call returns at the top.
    if (m_dwCountdownElapsed >= m_dwCountdownLength) {
        m_bCountdownRunning = false;
    } else {
        dwRemaining = m_dwCountdownLength - m_dwCountdownElapsed;
    }
    const bool bLong = CountdownIcons(dwRemaining, m_vCountdownIcons);
    const RECTF rc = hud::Rect(this, 2004);
    const float fMid = (rc.left + rc.right) / 2.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const unsigned int nSet = bLong ? 5 : 1;
    float w = 0.0f;
    float h = 0.0f;
    // One icon's size serves the whole row. The short form measures icon 0 whatever digit is
    // shown, so the position does not shift between digits; the long form needs at least one icon
    // in the list.
    const bool bHave = hud::IconSize(nSet, bLong ? static_cast<unsigned int>(m_vCountdownIcons[0]) : 0, &w, &h);
    if (bLong && !bHave) {
        w = 20.0f;
        h = 26.0f;
    }
    w *= fScale;
    h *= fScale;
    // The tower form starts at the control's upper edge because EndlessTowerDraw writes the floor
    // text into the same control; the enlarged scene form starts one icon height lower.
    const float y = fScale > 1.0f ? rc.bottom - h : rc.bottom;
    // Centres the row: five icons of width 20 start 50 left of the middle.
    float x = fMid - w * static_cast<float>(m_vCountdownIcons.size()) / 2.0f;
    // Checked only after the clock has advanced, so a missing image set costs the picture but not
    // the time.
    if (!pUI->GetImageSet(nSet)) {
        return;
    }
    pUI->DrawIconBegin(nSet, false);
    for (int nIcon : m_vCountdownIcons) {
        pUI->DrawIcon(x, y, fScale, 0xFFFFFFFF, static_cast<unsigned int>(nIcon));
        x += w;
    }
    pUI->DrawIconEnd();
}

// Draws the title, countdown, floor number, reward cells and the experience gained so far. Each
// text batch is closed before icons are drawn and reopened afterwards.
void CEssentialInformation::EndlessTowerDraw()
{
    vx::ui::TypeFont* pFont = Font();
    if (!pFont) {
        return;
    }
    const float fSize = static_cast<float>(pFont->GetFontSize());
    const RECTF rcTitle = hud::Rect(this, 2000);
    pFont->BeginRenderText();
    pFont->RenderText(rcTitle.left, rcTitle.top + (hud::Height(rcTitle) - 0.8f * fSize) / 2.0f, hud::Text(30858),
                      kTextColour, 0xFF000000, 1.0f, 0.8f);
    pFont->EndRenderText();
    DrawCountdown(1.0f);
    CPlayer* pMain = gm::GetMainPlayer();
    // Without a main player the last known floor is shown, the same fallback DrawPanels uses.
    const int nFloor = pMain ? pMain->GetVarInt("T_SHOWFLOOR") : m_nTowerFloor;
    vx::format::Format(m_szPanelLine, sizeof(m_szPanelLine), hud::Text(10742), nFloor);
    pFont->BeginRenderText();
    pFont->RenderText(hud::Rect(this, 2004), m_szPanelLine, 0xFFFFFFC1, 0xFFFFFFC1, 0xFFF77424, 0xFFF77424, 0xFF000000,
                      1.0f, 2.0f);
    pFont->EndRenderText();

    const float L = rcTitle.top;
    auto cell = [L](size_t i) {
        const float fi = static_cast<float>(i);
        // Cells are 64 square and step down by 74, leaving gaps of 10. With L at 500, cell 0 spans
        // heights 426 to 490 and cell 1 spans 352 to 416.
        return RECTF{10.0f, 74.0f, L - 74.0f - 74.0f * fi, L - 10.0f - 74.0f * fi};
    };
    // All frames go first in a pass of their own, so the icons and counts are drawn over them.
    for (size_t i = 0; i < m_vTowerGoods.size(); ++i) {
        if (m_vTowerGoods[i].bFrame) {
            hud::Icon(15, m_vTowerGoods[i].dwQuality + 4, hud::Grow(cell(i), 5.0f));
        }
    }
    // A cell's count in its lower right corner, 5 in from its right and lower edges.
    auto count = [&](const RECTF& rc, int nCount) {
        vx::format::Format(m_szPanelLine, sizeof(m_szPanelLine), hud::Text(10512), nCount);
        pFont->BeginRenderText();
        // Right-aligned to the cell edge at 74: a text 50 wide takes 35 at scale 0.7 and starts at
        // 34.
        pFont->RenderText(74.0f - 0.7f * pFont->GetWidthFromString(m_szPanelLine) - 5.0f, rc.top + 5.0f,
                          m_szPanelLine, kTextColour, 0xFF000000, 1.0f, 0.7f);
        pFont->EndRenderText();
    };
    const ENDLESSTOWERGOODS* pExp = nullptr;
    for (size_t i = 0; i < m_vTowerGoods.size(); ++i) {
        const ENDLESSTOWERGOODS& goods = m_vTowerGoods[i];
        hud::Icon(goods.dwImageSetID, goods.dwIconID, cell(i));
        count(cell(i), goods.nCount);
        if (!pExp && goods.strName == "exp") {
            // Points into m_vTowerGoods, so the vector must not change before the drawing below is
            // done.
            pExp = &goods;
        }
    }
    if (pExp) {
        // One empty slot, the caption above the next one, then the experience of this scene.
        const RECTF rcExp = cell(m_vTowerGoods.size() + 1);
        pFont->BeginRenderText();
        pFont->RenderTextEx(10.0f, rcExp.bottom + 3.0f, hud::Text(30856), 0xFFFFFFFF, 0.8f);
        pFont->EndRenderText();
        hud::Icon(pExp->dwImageSetID, pExp->dwIconID, rcExp);
        count(rcExp, pMain ? static_cast<int>(pMain->GetCurSceneGotExp()) : 0);
    }
}

void CEssentialInformation::TianTiTimeDraw()
{
    // A scene id of 0 means no countdown scene. The explicit test is needed because CurrentSceneID
    // also gives 0 when there is no scene.
    if (!Font() || m_nCountdownScene == 0 || CurrentSceneID() != m_nCountdownScene) {
        return;
    }
    DrawCountdown(1.5f);
}

void CEssentialInformation::DrawPanels(int nSceneID)
{
    if (nSceneID == 994) {
        CPlayer* pMain = gm::GetMainPlayer();
        const int nFloor = pMain ? pMain->GetVarInt("T_SHOWFLOOR") : m_nTowerFloor;
        // Rewards are rebuilt only when the floor changes, not on each frame. Without a main
        // player both values are equal and the cells stay.
        if (nFloor != m_nTowerFloor) {
            m_nTowerFloor = nFloor;
            SetReward(nFloor);
        }
        EndlessTowerDraw();
    }
    // Runs for every scene and checks the scene itself, so it is not tied to the tests around it.
    TianTiTimeDraw();
    if (InOverlordScene(nSceneID)) {
        DrawOverlordPanel();
    }
    if (nSceneID == 1114) {
        DrawMentorPanel();
    }
    if (nSceneID == 978 || nSceneID == 972 || nSceneID == 968) {
        DrawTrialHighlight();
    }
}
