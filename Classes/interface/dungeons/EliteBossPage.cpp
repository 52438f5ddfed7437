// Elite boss schedule.
//   Schedule: InitData, Countdown
//   Frame: Render, DrawChallengeButton
//   Input: TouchBegan, HandleInput, ContinueFight, SendFight

#include "interface/dungeons/EliteBossPage.h"

#include <cstdlib>
#include <cstring>

#include "LuaInterface/ScriptRemoteCall.h"
#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/ScriptUtils.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Clicked;

// The key's number; false when it is missing or not a number.
bool EliteBossNumber(json_t* pObject, const char* pszKey, int64_t* pOut)
{
    // Jansson gives back a borrowed reference here, so nothing is released. It is null when the
    // key is missing or pObject is not an object, and json_is_number rejects null, so one test
    // covers every bad case. *pOut is written only on success.
    json_t* p = json_object_get(pObject, pszKey);
    if (!json_is_number(p)) {
        return false;
    }
    *pOut = jsonnum::ToInt64(p);
    return true;
}

}  // namespace

CEliteBossPage::~CEliteBossPage() { vx::graphics::DeleteTexture(m_hBackground); }

bool CEliteBossPage::Create(const char* pszFile)
{
    // Centring and the button lookup run whatever the base call returns. The lookup fills
    // m_wButton, which DrawChallengeButton passes to each DrawImage call.
    const bool bResult = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    return bResult;
}

// ---- Schedule ----

int CEliteBossPage::InitData(json_t* pList)
{
    const zConfigTable* pElite = GetEliteBossListTable();
    const zConfigTable* pFight = GetFightBossListTable();
    if (!pElite || !pFight || !vx::ui::Manager::GetInstance()->GetTypeFont(0)) {
        return 0;
    }
    // The rules text comes from row 1 of the fight boss table, not from the elite table.
    // HandleInput hands it to the description page.
    m_strRules = pFight->cell(1u, "desc");
    // This runs before the list is looked at, so a null list leaves the slots without rewards
    // while their flags, times and table values stay as they were.
    for (BossSlot& s : m_slots) {
        s.rewards.clear();
    }
    // Restarting the second here gives freshly received times a full second before Countdown takes
    // the first one off.
    m_dwTick = vx::time::GetCurTime();
    if (pList && !json_is_null(pList)) {
        // A value that is not an array counts as an empty list: the slots still get their table
        // values, but none is current or next.
        const size_t n = json_is_array(pList) ? json_array_size(pList) : 0;
        for (int i = 0; i < kSlots; ++i) {
            BossSlot& s = m_slots[i];
            s.nBossID = i + 1;
            s.bCurrent = s.bNext = false;
            s.dwCurTime = s.dwNextTime = 0;
            // The whole list is searched for every slot. An entry with curbossid 2, curbosstime
            // 600, nextbossid 3 and nextbosstime 900 makes m_slots[1] current for 600 and
            // m_slots[2] next in 900. Both ids must be numbers in every entry, while a time is
            // read only when its id matches. If two entries name the same boss, the later one
            // wins.
            for (size_t k = 0; k < n; ++k) {
                json_t* e = json_array_get(pList, k);
                int64_t nID = 0, nTime = 0;
                if (!EliteBossNumber(e, "curbossid", &nID)) {
                    return 0;
                }
                if (nID == s.nBossID) {
                    if (!EliteBossNumber(e, "curbosstime", &nTime)) {
                        return 0;
                    }
                    s.bCurrent = true;
                    s.dwCurTime = static_cast<unsigned int>(nTime);
                }
                if (!EliteBossNumber(e, "nextbossid", &nID)) {
                    return 0;
                }
                if (nID == s.nBossID) {
                    if (!EliteBossNumber(e, "nextbosstime", &nTime)) {
                        return 0;
                    }
                    s.bNext = true;
                    s.dwNextTime = static_cast<unsigned int>(nTime);
                }
            }
            const uint32_t row = static_cast<uint32_t>(s.nBossID);
            s.nTitleID = pElite->cellToInt32(row, "titleid");
            s.dwTitleColor = vx::math::str2uint32(pElite->cell(row, "titlecolor"));
            s.nImageID = pElite->cellToInt32(row, "imageid");
            s.nNameID = pElite->cellToInt32(row, "nameid");
            s.nIconID = pElite->cellToInt32(row, "iconid");
            s.nHateID = pElite->cellToInt32(row, "hateid");
            s.nLevel = pElite->cellToInt32(row, "level");
            CFightBossPage::ReadRewards(pElite->cell(row, "reward"), s.rewards);
        }
    }
    CPlayer* pMain = gm::GetMainPlayer();
    // The allowance is kept as a text entry, and atoi gives 0 for text that does not start with a
    // number. With 5 allowed, 2 used leaves 3, and 7 used leaves 0 rather than a negative count.
    // Without a player nothing counts as used.
    const int nAllowed = std::atoi(hud::Text(185017));
    const int nUsed = pMain ? pMain->GetVarInt("BOSS_FIGHT_CREAM_REWARDS_NUM") : 0;
    m_nRewardsLeft = nUsed < nAllowed ? nAllowed - nUsed : 0;
    return 1;
}

void CEliteBossPage::Countdown()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    // The difference is unsigned, so it stays right when the tick counter wraps past its maximum.
    if (dwNow - m_dwTick < 1000) {
        return;
    }
    for (BossSlot& s : m_slots) {
        if (s.bCurrent) {
            // Testing for 1 or less also catches 0, which would wrap to a huge value if
            // decremented. A time of 3 goes to 2, then 1, and the third step ends the turn. Ending
            // it clears bNext too, so the block below is skipped for this slot.
            if (s.dwCurTime <= 1) {
                s.dwCurTime = 0;
                s.bCurrent = s.bNext = false;
            } else {
                --s.dwCurTime;
            }
        }
        if (s.bNext) {
            if (s.dwNextTime <= 1) {
                s.dwNextTime = 0;
                s.bCurrent = true;
                s.bNext = false;
                // Clearing bNext in the same step keeps the request from being repeated every
                // second. dwCurTime is not set here; InitData fills it from the schedule.
                SendNotifyToServer("notify_requestelitebossdata", "", 1);
            } else {
                --s.dwNextTime;
            }
        }
    }
    m_dwTick = vx::time::GetCurTime();
}

void CEliteBossPage::Open()
{
    // Opening twice without a Close would otherwise lose the handle of the earlier texture.
    vx::graphics::DeleteTexture(m_hBackground);
    m_hBackground = vx::graphics::CreateTexture("interfacetexture/boss.jpg", false);
    // Selecting the first slot also undoes the -1 that ContinueFight leaves. The slots are not
    // filled here and show what InitData last stored.
    m_nSelected = 0;
    BeginPopup();
}

void CEliteBossPage::Close()
{
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hBackground);
}

// ---- Frame ----

void CEliteBossPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // The call sits behind the visibility test, so a hidden page takes nothing off the times when
    // rendered.
    Countdown();
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    CFightBossPage::DrawBossBackdrop(this, pFont, m_hBackground, 2001, 2002, 40467);
    DrawControl();
    // Each slot uses four control ids, offset by its index: 2003 for the frame, which is also the
    // touch area, 2007 for the title, 2011 for the picture and 2015 for the name. With m_nSelected
    // at -1 no slot is drawn enlarged.
    for (unsigned int i = 0; i < kSlots; ++i) {
        const BossSlot& s = m_slots[i];
        const bool bSel = static_cast<int>(i) == m_nSelected;
        const float f = bSel ? 1.1f : 1.0f;
        hud::Icon(24, 16, CFightBossPage::Grown(hud::Rect(this, 2003 + i), f));
        const RECTF pic = CFightBossPage::Grown(hud::Rect(this, 2011 + i), f);
        hud::Icon(24, 17, pic);
        hud::Icon(28, 4, pic);
        const RECTF title = hud::Rect(this, 2007 + i);
        const RECTF name = hud::Rect(this, 2015 + i);
        pFont->BeginRenderText();
        // The selected title is drawn at 1.2, and moving it left by a tenth of its width splits
        // the extra fifth between both sides when the text fills its rectangle: a width of 100
        // moves it by 10.
        pFont->RenderTextEx(bSel ? title.left - 0.1f * hud::Width(title) : title.left,
                            bSel ? title.top + 0.1f * hud::Height(title) : title.top, hud::Text(s.nTitleID),
                            0xFF000000u, bSel ? 1.2f : 1.0f);
        pFont->RenderTextEx(bSel ? name.left - 0.1f * hud::Width(name) : name.left,
                            bSel ? name.top - 0.1f * hud::Height(name) : name.top, hud::Text(s.nNameID), 0xFFBA7200u,
                            bSel ? 1.0f : 0.8f);
        pFont->EndRenderText();
    }
    // Rewards of the selected boss; none while nothing is selected.
    if (m_nSelected >= 0 && m_nSelected < kSlots) {
        const RECTF row = hud::Rect(this, 2019);
        // Control 2019 gives the size of one reward cell, not of the whole row. Its width is cut
        // to whole units, so 40.7 places the cells 40 apart.
        const float w = static_cast<float>(static_cast<int>(hud::Width(row)));
        float x = row.left;
        for (const Reward& r : m_slots[m_nSelected].rewards) {
            // RECTF is filled in the order left, right, top, bottom.
            const RECTF rc{x, x + w, row.top, row.bottom};
            // The frame goes first so that the reward icon lies on top of it.
            if (r.nFramed) {
                hud::Icon(15, static_cast<unsigned int>(r.nFrameIcon), rc);
            }
            hud::Icon(static_cast<unsigned int>(r.nImageSet), static_cast<unsigned int>(r.nIcon), rc);
            x += w;
        }
    }
    char sz[256];
    FormatCut(sz, sizeof(sz), hud::Text(180585), m_nRewardsLeft);
    const RECTF left = hud::Rect(this, 2020);
    pFont->BeginRenderText();
    pFont->RenderTextEx(left.left, left.top, sz, 0xFFFB7701u, 1.0f);
    pFont->EndRenderText();
    DrawChallengeButton(pFont);
    DrawForeground();
}

void CEliteBossPage::DrawChallengeButton(vx::ui::TypeFont* pFont)
{
    const RECTF btn = hud::Rect(this, 2021);
    const BossSlot* pSlot = m_nSelected >= 0 && m_nSelected < kSlots ? &m_slots[m_nSelected] : nullptr;
    CPlayer* pMain = gm::GetMainPlayer();
    // This decides only the look of the button. TouchBegan tests the turn and the level again
    // before a request is sent.
    const bool bCanFight = pSlot && pSlot->bCurrent && pMain && pMain->GetLevel() >= pSlot->nLevel;
    vx::ui::Button::DrawImageBegin(0);
    vx::ui::Button::DrawImage(btn, m_wButton, vx::ui::Button::BTN_NORMAL, false, 0xFFFFFFFFu);
    vx::ui::Button::DrawImage(btn, m_wButton, bCanFight ? vx::ui::Button::BTN_PUSHED : vx::ui::Button::BTN_DISABLED,
                              false, 0xFFFFFFFFu);
    vx::ui::Button::DrawImageEnd();
    char sz[256];
    Caption(sz, sizeof(sz));
    // The width is scaled by the same 1.2 the text is drawn with, then the result is moved 10 to
    // the left. A 200 wide button with a 100 wide caption starts the text 30 from its left edge.
    const float x = btn.left + (hud::Width(btn) - pFont->GetRichTextWidth(sz) * 1.2f) / 2.0f - 10.0f;
    const float y = btn.top + (hud::Height(btn) - static_cast<float>(pFont->GetFontSize())) / 2.0f;
    pFont->BeginRenderText();
    pFont->RenderText(x, y, sz, 0xFF000000u, 1.2f);
    pFont->EndRenderText();
}

void CEliteBossPage::Caption(char* pszOut, size_t nSize)
{
    const BossSlot* pSlot = m_nSelected >= 0 && m_nSelected < kSlots ? &m_slots[m_nSelected] : nullptr;
    // A slot that is both current and next gets the current caption, since this test comes first.
    if (pSlot && pSlot->bCurrent) {
        FormatCut(pszOut, nSize, "%s", hud::Text(180586));
    } else if (pSlot && pSlot->bNext) {
        SetTimetoStr(pSlot->dwNextTime, m_strTime, false);
        // Here the text entry is itself the format and must hold one string placeholder for the
        // time. The other two captions pass through "%s", so a percent sign in them is printed as
        // it stands.
        FormatCut(pszOut, nSize, hud::Text(180599), m_strTime.c_str());
    } else {
        FormatCut(pszOut, nSize, "%s", hud::Text(180601));
    }
}

// ---- Input ----

bool CEliteBossPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The slot areas are tested without the enlargement of the selected one. There is no break, so
    // where areas overlap the highest slot wins.
    for (unsigned int i = 0; i < kSlots; ++i) {
        if (hud::Inside(hud::Rect(this, 2003 + i), pt.x, pt.y)) {
            m_nSelected = static_cast<int>(i);
        }
    }
    if (!hud::Inside(hud::Rect(this, 2021), pt.x, pt.y)) {
        return bResult;
    }
    PlayUiSoundEffect(2);
    // Nothing selected (after a fight request) or not the current boss: only the sound.
    if (m_nSelected < 0 || m_nSelected >= kSlots || !m_slots[m_nSelected].bCurrent) {
        return bResult;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return bResult;
    }
    if (pMain->GetLevel() < m_slots[m_nSelected].nLevel) {
        gm::TNotify(180170, "#00ccff", "", "");
    } else if (CheckHaveJiShi() == 1) {
        SendFight(m_nSelected);
    } else {
        ContinueFight();
    }
    return bResult;
}

void CEliteBossPage::SendFight(int nSlot)
{
    // Bytes 0 and 1 hold the command pair and 2 to 5 stay zero. Three 32-bit values follow from
    // byte 6 in the machine's own byte order; slot 2 sends 287, 3, 0. They are copied with memcpy
    // because offset 6 is not aligned for a 32-bit write. The caller must pass a slot from 0 to 3,
    // as it is not checked here.
    uint8_t cmd[18] = {};
    cmd[0] = 1;
    cmd[1] = 247;
    const uint32_t v[3] = {287, static_cast<uint32_t>(m_slots[nSlot].nBossID), 0};
    std::memcpy(cmd + 6, v, sizeof(v));
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
}

void CEliteBossPage::ContinueFight()
{
    if (m_nSelected >= 0 && m_nSelected < kSlots) {
        SendFight(m_nSelected);
    }
    // With nothing selected, further touches on the challenge button only play the sound until a
    // slot is touched or the page is opened again.
    m_nSelected = -1;
}

void CEliteBossPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (Clicked(this, 4000)) {
        CInterface* t = gm::GetInterface();
        CBossDescPage* p = t ? t->GetBossDescPage() : nullptr;
        // The pointer passed here stays valid only until InitData assigns m_strRules again. The
        // description page opens only when its Init returns 1.
        if (p && p->Init(m_strRules.c_str(), this) == 1) {
            p->Open();
        }
    } else if (Clicked(this, 1000)) {
        PlayUiSoundEffect(2);
        Close();
    }
}
