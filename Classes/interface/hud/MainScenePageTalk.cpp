// The fight HUD's talk boxes: player and NPC lines typed at 20 characters a
// second that slide in from below on the first line of a talk, the
// full-screen text on black, fixed-position bubbles, and the end of a talk.

#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxTextEx.h"

namespace {

// Distance between a talk box and its saved top when the slide starts. SetTalkControlPos takes off
// 0.75 per millisecond, so the slide lasts 307.2 / 0.75 = 409.6 ms.
const float kSlide = 307.2f;
// Player side, then the NPC side mirrored on the same saved tops.
const unsigned int kPlayerSide[5] = {7001, 5101, 7000, 8003, 5001};
// The two lists pair up by index: m_fSavedTop[2] is read from 7000 and also places 7004.
// Reordering one list alone would give controls another control's top.
const unsigned int kNpcSide[5] = {7002, 5102, 7004, 8007, 5002};
const unsigned int kTalkControls[] = {7000, 7004, 7001, 7002, 7003, 5101, 5102, 8003, 8007, 8008};

CPlayer* MainPlayer()
{
    return gm::GetMainPlayer();
}

// Ids for which the page has no control are skipped.
void Show(vx::ui::Dialog* pPage, std::initializer_list<unsigned int> ids, bool bShow)
{
    for (unsigned int nID : ids) {
        if (vx::ui::Window* p = pPage->GetControl(nID)) {
            p->ShowWindow(bShow);
        }
    }
}

// A texture named by a table cell; 0 for an empty or unsafe name.
unsigned int Portrait(const char* pszPath)
{
    // Null and empty names both give 0, which RenderTalk takes as no portrait to draw.
    return pszPath && *pszPath ? vx::graphics::CreateTexture(pszPath) : 0;
}

const char* MonsterHead(int nMonsterID)
{
    zConfigTable* pTable = GetMonsterTable();
    return pTable ? pTable->cell(static_cast<uint32_t>(nMonsterID), "NPCHEADPICPATH") : "";
}

// Takes two lookups: the OCC column finds the row of the player's occupation, then that row's
// HALFBODYPIC names the picture. A missing table, player or row ends in an empty string.
const char* PlayerHalfBody(CPlayer* pPlayer)
{
    zConfigTable* pTable = GetCreateNewRoleTable();
    if (!pTable || !pPlayer) {
        return "";
    }
    const char* pszRow = pTable->cellindex("OCC", static_cast<int>(pPlayer->GetOcupation()));
    return *pszRow ? pTable->cell(pszRow, "HALFBODYPIC") : "";
}

void GradientQuad(float x, float y, float w, float h, uint32_t cLeft, uint32_t cRight)
{
    vx::graphics::tagRenderQuad q;
    vx::graphics::GenerateQuad(&q, x, y, w, h, cLeft, cRight, false, false, nullptr, 1.0f, 1.0f);
    vx::graphics::RenderQuadArray(vx::graphics::MST_POSITION_COLOR, &q, 1);
}

}  // namespace

// Modes set in this code: 0 no talk, 1 player line, 2 NPC line, 3 full-screen text, 5 fixed
// bubbles. Without a current scene only the manager's state changes.
void CMainScenePage::SetSceneTalk(int nState)
{
    GameManager* gm = GameManager::GetInstance();
    if (CScene* pScene = gm->GetCurrentScene()) {
        pScene->m_bTalk = nState != 0;
    }
    gm->m_nTalkState = nState;
}

// Null when the control is missing or is not a TextEx, so callers test the result.
vx::ui::TextEx* CMainScenePage::TalkText(unsigned int nID)
{
    return dynamic_cast<vx::ui::TextEx*>(GetControl(nID));
}

// A null text leaves the control as it was. At 20 characters a second, a line of 60 characters
// takes 3 s.
void CMainScenePage::TypeText(unsigned int nID, const char* pszText)
{
    vx::ui::TextEx* p = TalkText(nID);
    if (p && pszText) {
        p->SetWindowText(pszText);
        p->BeginTextFadeOut(20.0f);
    }
}

void CMainScenePage::BeginLine(int nMode)
{
    // The old mode has to be read before SetSceneTalk replaces it. A line that follows another
    // line (1 or 2) appears in place; one that follows no talk, the full-screen text or a bubble
    // slides in.
    const int nOld = gm::getTalkState();
    if (nOld == 1 || nOld == 2) {
        m_fSlide = 0.0f;
    } else {
        ResetTalkControlPos();
        m_fSlide = kSlide;
    }
    m_bTalkTextShown = false;
    SetSceneTalk(nMode);
}

void CMainScenePage::EndLineSetup()
{
    GameManager::GetInstance()->m_bDisableInput = false;
    // Starts the one-second wait after which TalkBookkeeping shows the continue mark.
    m_dwTalkStart = vx::time::GetCurTime();
}

void CMainScenePage::ShowPlayerLine(const char* pszText)
{
    TypeText(7000, pszText);
    CPlayer* pPlayer = MainPlayer();
    if (pPlayer) {
        hud::SetText(GetControl(7001), pPlayer->GetName());
    }
    BeginLine(1);
    // The old texture goes before its handle is overwritten; afterwards nothing here could delete
    // it.
    vx::graphics::DeleteTexture(m_hPortrait);
    m_hPortrait = Portrait(PlayerHalfBody(pPlayer));
    Show(this, {7002, 7004, 5102}, false);
    Show(this, {5101, 7001}, true);
    // All three marks are hidden for a new line, because TalkBookkeeping places and shows a mark
    // only when it finds it hidden.
    Show(this, {8003, 8007, 8008}, false);
    EndLineSetup();
}

// nMonsterID serves only to find the head picture; name and text come ready from the overloads.
// With bDefaultHead false and no picture in the table, the line runs without a portrait.
void CMainScenePage::ShowNpcLine(const char* pszName, const char* pszText, int nMonsterID, bool bDefaultHead)
{
    vx::graphics::DeleteTexture(m_hPortrait);
    const char* pszHead = MonsterHead(nMonsterID);
    if (bDefaultHead && !*pszHead) {
        pszHead = "interfacetexture/n_0.png";
    }
    m_hPortrait = Portrait(pszHead);
    BeginLine(2);
    TypeText(7004, pszText);
    if (pszName) {
        hud::SetText(GetControl(7002), pszName);
    }
    Show(this, {7000, 5101}, false);
    Show(this, {5102, 7002}, true);
    Show(this, {7001, 8003, 8007, 8008}, false);
    EndLineSetup();
}

void CMainScenePage::SetMainPlayerTalkText(int nTextID)
{
    m_nTalkerID = 0;
    // A line given by id keeps the id and empties the string; a line given as text does the
    // reverse. At most one of the two holds the line.
    m_nTalkTextID = nTextID;
    m_strTalkText.clear();
    ShowPlayerLine(vx::language::GetStringByID(nTextID));
}

void CMainScenePage::SetMainPlayerTalkText(const char* pszText)
{
    m_nTalkerID = 0;
    m_nTalkTextID = 0;
    m_strTalkText = pszText ? pszText : "";
    ShowPlayerLine(pszText);
}

void CMainScenePage::SetMonsterTalkText(int nMonsterID, int nNameID, int nTextID)
{
    m_nTalkerID = nMonsterID;
    // Keeps the name's id in decimal form, not the name itself: id 1234 is stored as "1234".
    m_strTalker = std::to_string(nNameID);
    m_nTalkTextID = nTextID;
    m_strTalkText.clear();
    ShowNpcLine(vx::language::GetStringByID(nNameID), vx::language::GetStringByID(nTextID), nMonsterID, false);
}

void CMainScenePage::SetMonsterTalkText(int nMonsterID, const char* pszText, int nThird)
{
    m_nTalkerID = nMonsterID;
    m_strTalker.clear();
    m_nTalkTextID = 0;
    m_strTalkText = pszText ? pszText : "";
    // The first argument doubles as the string id of the name, while nThird picks the head. This
    // is the only overload that asks for the default head.
    ShowNpcLine(vx::language::GetStringByID(nMonsterID), pszText, nThird, true);
}

void CMainScenePage::SetMonsterTalkText(const char* pszName, const char* pszText, int nThird)
{
    m_nTalkerID = 0;
    m_strTalker = pszName ? pszName : "";
    m_nTalkTextID = 0;
    m_strTalkText = pszText ? pszText : "";
    ShowNpcLine(pszName, pszText, nThird, false);
}

void CMainScenePage::SetFullScreenTalkText(int nTextID, int nCanSkip)
{
    m_nTalkerID = 0;
    m_nTalkTextID = nTextID;
    const char* pszText = vx::language::GetStringByID(nTextID);
    m_strTalkText = pszText ? pszText : "";
    m_bTalkTextShown = false;
    // The state is set directly and not through BeginLine, so m_fSlide is untouched. A box line
    // after this one finds mode 3 and slides in.
    SetSceneTalk(3);
    // Only exactly 1 allows skipping; RenderTalk leaves out the continue animation for any other
    // value.
    m_bSkipForbidden = nCanSkip != 1;
    vx::ui::TextEx* p = TalkText(7003);
    if (p) {
        if (pszText) {
            p->SetWindowText(pszText);
        }
        p->BeginTextFadeOut(20.0f);
    }
    Show(this, {7002, 7001, 8003, 8007, 8008}, false);
    EndLineSetup();
}

// Bubbles add up: a call appends an entry with its own start time and leaves the earlier ones
// alone. RenderTalk removes an entry once its duration has passed.
void CMainScenePage::AddFixPosTalkText(int nTextID, int x, int y, unsigned int dwDuration, unsigned int dwColor)
{
    SetSceneTalk(5);
    const char* pszText = vx::language::GetStringByID(nTextID);
    tagTalkInfo info;
    info.strText = pszText ? pszText : "";
    info.x = x;
    info.y = y;
    info.dwStart = vx::time::GetCurTime();
    info.dwDuration = dwDuration;
    info.dwColor = dwColor;
    m_vFixPosTalk.push_back(info);
}

// 1 when the line is fully typed, 0 while it is still typing. Without the text control the answer
// falls back on m_bTalkTextShown.
int CMainScenePage::IsShowTalkEnd()
{
    const unsigned int nID = gm::getTalkState() == 2 ? 7004 : 7000;
    vx::ui::TextEx* p = TalkText(nID);
    if (!p) {
        return m_bTalkTextShown ? 1 : 0;
    }
    return p->IsTextFadeOut() ? 0 : 1;
}

// Jumps to the finished line: typing ends, and a slide of 0 makes the next SetTalkControlPos put
// the boxes on their saved tops. The talk mode stays; EndTalk is what clears it.
bool CMainScenePage::ShowTalkEnd()
{
    const int nMode = gm::getTalkState();
    if (vx::ui::TextEx* p = TalkText(nMode == 2 ? 7004 : 7000)) {
        p->EndTextFadeOut();
    }
    m_bTalkTextShown = true;
    m_fSlide = 0.0f;
    return true;
}

void CMainScenePage::EndTalk()
{
    GameManager* gm = GameManager::GetInstance();
    // Has to be read before SetSceneTalk(0); read later it would be false and the state's pages
    // would not come back.
    const bool bTalking = gm->getTalkState() != 0;
    m_bTalkTextShown = true;
    SetSceneTalk(0);
    ResetTalkControlPos();
    for (unsigned int nID : kTalkControls) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(false);
        }
    }
    m_bKeepRageState = gm->GetGameState() == E_FIGHTLOOP;
    // The pages of the state come back after a talk; without one nothing was hidden.
    if (bTalking) {
        gm->SetGameState(gm->GetGameState(), true);
    }
}

// ---- Slide ----

void CMainScenePage::MoveTop(unsigned int nID, float fTop)
{
    vx::ui::Window* p = GetControl(nID);
    if (!p) {
        return;
    }
    // Works on a copy and shifts top and bottom together, so the height and the horizontal place
    // are kept.
    RECTF rc = *p->GetRect();
    const float h = rc.bottom - rc.top;
    rc.top = fTop;
    rc.bottom = fTop + h;
    p->SetRect(&rc);
}

void CMainScenePage::SetTalkControlPos()
{
    const int nMode = gm::getTalkState();
    if (nMode != 1 && nMode != 2) {
        return;
    }
    // A frame of 16 ms takes off 12. With 120 left and a saved top of 500 the box stands at 380.
    // The clamp to 0 stops it on the saved top instead of running past it.
    m_fSlide -= 0.75f * static_cast<float>(vx::time::GetTimeElapse());
    if (m_fSlide <= 0.001f) {
        m_fSlide = 0.0f;
    }
    const unsigned int* pIDs = nMode == 1 ? kPlayerSide : kNpcSide;
    for (int i = 0; i < 5; ++i) {
        MoveTop(pIDs[i], m_fSavedTop[i] - m_fSlide);
    }
}

void CMainScenePage::ResetTalkControlPos()
{
    for (int i = 0; i < 5; ++i) {
        MoveTop(kPlayerSide[i], m_fSavedTop[i]);
        MoveTop(kNpcSide[i], m_fSavedTop[i]);
    }
}

// Has to run while the controls stand at their layout places, before the first slide or reset,
// because those place everything from the values saved here. A missing control saves 0.
void CMainScenePage::SaveTalkLayout()
{
    for (int i = 0; i < 5; ++i) {
        const vx::ui::Window* p = GetControl(kPlayerSide[i]);
        m_fSavedTop[i] = p ? p->GetRect()->top : 0.0f;
    }
    const unsigned int kMarks[3] = {8003, 8007, 8008};
    for (int i = 0; i < 3; ++i) {
        m_rcSavedMark[i] = hud::Rect(this, kMarks[i]);
    }
}

// ---- Drawing ----

void CMainScenePage::TalkBookkeeping()
{
    GameManager* gm = GameManager::GetInstance();
    CPlayer* pPlayer = MainPlayer();
    const int nMode = gm->getTalkState();
    // The input release stands before the mode test, so it also happens when no talk is on.
    const bool bLate = vx::time::GetCurTime() - m_dwTalkStart > 1000;
    if (bLate) {
        gm->m_bDisableInput = false;
    }
    if (nMode == 0) {
        return;
    }
    if (bLate) {
        // One index picks both the control and its saved rectangle, so this kMarks must keep the
        // order used in SaveTalkLayout.
        const int nMark = nMode == 3 ? 2 : nMode == 2 ? 1 : 0;
        const unsigned int kMarks[3] = {8003, 8007, 8008};
        vx::ui::Window* p = GetControl(kMarks[nMark]);
        if (p && !p->IsVisible()) {
            p->SetRect(&m_rcSavedMark[nMark]);
            p->ShowWindow(true);
        }
    }
    // The direction keys are cleared on each call during a talk, so a key held when the talk began
    // does not keep the player walking. The lock guards the flags while they change.
    if (pPlayer) {
        std::lock_guard<std::mutex> lock(LayzInitPlayerKeyMoveMutex());
        pPlayer->m_bKeyLeft = pPlayer->m_bKeyRight = pPlayer->m_bKeyUp = pPlayer->m_bKeyDown = false;
    }
}

// Two quads meet in the middle: alpha rises from 0 at the left edge to 0x40, a quarter of full,
// and falls back to 0 at the right.
void CMainScenePage::DrawBand(unsigned int nID)
{
    vx::ui::Window* p = GetControl(nID);
    if (!p || !p->IsVisible()) {
        return;
    }
    const RECTF rc = hud::Rect(p);
    const float mid = (rc.left + rc.right) * 0.5f;
    const float h = hud::Height(rc);
    GradientQuad(rc.left, rc.top, mid - rc.left, h, 0x00000000, 0x40FFFFFF);
    GradientQuad(mid, rc.top, rc.right - mid, h, 0x40FFFFFF, 0x00000000);
}

void CMainScenePage::DrawContinueMark(unsigned int nID, bool bTyped)
{
    vx::ui::Window* p = GetControl(nID);
    if (!p || !p->IsVisible() || !bTyped) {
        return;
    }
    const RECTF rc = hud::Rect(p);
    // The animation clock advances only when the mark is drawn, so it stands still while the line
    // is being typed.
    m_continueAnim.dwCurTime += vx::time::GetTimeElapse();
    vx::ui::Manager::GetInstance()->DrawSequenceAnim((rc.left + rc.right) * 0.5f - 64.0f,
                                                     (rc.top + rc.bottom) * 0.5f - 44.0f, m_continueAnim, 0xFFFFFFFF,
                                                     1.0f);
}

void CMainScenePage::RenderTalk(int nMode)
{
    const float fWidth = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fHeight = static_cast<float>(vx::graphics::GetDesignHeight());
    if (nMode == 1 || nMode == 2) {
        const bool bPlayer = nMode == 1;
        Show(this, {7000, 5001, 5101, 7001}, bPlayer);
        Show(this, {7004, 5002, 5102, 7002}, !bPlayer);
        Show(this, {7003, bPlayer ? 8007u : 8003u, 8008}, false);
        const unsigned int nFrame = bPlayer ? 5001 : 5002;
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        const RECTF rc = hud::Rect(this, nFrame);
        pUI->DrawIconBegin(0, false);
        // The frame is drawn before the controls so that it lies under them, and is mirrored for
        // the NPC side.
        pUI->DrawIconFlip(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFF, 124, !bPlayer, false);
        pUI->DrawIconEnd();
        for (unsigned int nID : {bPlayer ? 5101u : 5102u, bPlayer ? 7000u : 7004u, bPlayer ? 7001u : 7002u,
                                 bPlayer ? 8003u : 8007u}) {
            if (vx::ui::Window* p = GetControl(nID)) {
                p->Render();
            }
        }
        DrawBand(bPlayer ? 5101 : 5102);
        if (m_hPortrait) {
            // The portrait shares the boxes' slide: its y goes from -307.2 to 0. On a design width
            // of 1280 the NPC's stands at x = 1024.
            vx::graphics::RenderTexture(bPlayer ? 0.0f : fWidth - 256.0f, -m_fSlide, 256.0f, 256.0f, 0xFFFFFFFF,
                                        m_hPortrait, false);
        }
        DrawContinueMark(bPlayer ? 8003 : 8007, IsShowTalkEnd() == 1);
        return;
    }
    if (nMode == 3) {
        Show(this, {7000, 7004, 7001, 7002, 5101, 5102, 8003, 8007}, false);
        Show(this, {7003}, true);
        // The black quad covers the whole design area, so the text controls must be rendered after
        // it.
        GradientQuad(0.0f, 0.0f, fWidth, fHeight, 0xFF000000, 0xFF000000);
        for (unsigned int nID : {7003u, 8008u}) {
            if (vx::ui::Window* p = GetControl(nID)) {
                p->Render();
            }
        }
        DrawContinueMark(8008, !m_bSkipForbidden);
        if (vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0)) {
            const RECTF rc = hud::Rect(this, 1002);
            RECTF rcText = rc;
            rcText.left = static_cast<float>(static_cast<int>(rc.left));
            rcText.top = static_cast<float>(static_cast<int>(rc.top));
            pFont->BeginRenderText();
            pFont->RenderText(rcText, hud::Text(11357), (static_cast<uint32_t>(m_nHintAlpha) << 24) | 0x684a31,
                              0xFF000000, 1.0f, 1.0f);
            pFont->EndRenderText();
        }
        // The hint pulses by 5 per drawn frame between 127 and 255, so its speed follows the frame
        // rate. Going up it runs 127, 132 ... 252, then 257 is cut to 255: 26 steps. The clamps
        // also keep the value within the alpha byte it is shifted into.
        if (m_bHintRising) {
            m_nHintAlpha += 5;
            if (m_nHintAlpha > 254) {
                m_nHintAlpha = 255;
                m_bHintRising = false;
            }
        } else {
            m_nHintAlpha -= 5;
            if (m_nHintAlpha < 128) {
                m_nHintAlpha = 127;
                m_bHintRising = true;
            }
        }
        return;
    }
    Show(this, {7000, 7004, 7001, 7002, 7003, 5101, 5102, 8003, 8007}, false);
    if (nMode != 5) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    for (size_t i = 0; i < m_vFixPosTalk.size();) {
        const tagTalkInfo& t = m_vFixPosTalk[i];
        // An entry started at 10000 with duration 3000 goes on the first draw at 13000 or later.
        // After the erase the next entry sits at index i and t is no longer valid, so the loop
        // continues without raising i.
        if (dwNow - t.dwStart >= t.dwDuration) {
            m_vFixPosTalk.erase(m_vFixPosTalk.begin() + static_cast<long>(i));
            continue;
        }
        // One window serves all the bubbles, so rectangle, text and colour are set again before
        // each Render.
        if (m_pTalkBubble) {
            RECTF rc;
            rc.left = static_cast<float>(t.x);
            rc.right = static_cast<float>(t.x + 150);
            rc.top = static_cast<float>(t.y);
            rc.bottom = static_cast<float>(t.y + 80);
            m_pTalkBubble->SetRect(&rc);
            m_pTalkBubble->SetText(t.strText.c_str());
            m_pTalkBubble->SetTextColor(t.dwColor, 0, 0);
            m_pTalkBubble->Render();
        }
        hud::IconAt(0, 70, static_cast<float>(t.x + 30), static_cast<float>(t.y - 32));
        ++i;
    }
}
