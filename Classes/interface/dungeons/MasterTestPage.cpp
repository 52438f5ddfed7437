// The mentor trial page. Sections: set-up and opening, skill slots and
// rewards, drawing, touches and buttons.
#include "interface/dungeons/MasterTestPage.h"

#include <algorithm>
#include <cstdlib>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameStateFunctions.h"
#include "game/PageFunctions.h"
#include "interface/dungeons/ChooseSkillToFightPage.h"
#include "interface/dungeons/TrialListParts.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"

namespace {

// Runs a trial of successive stages: a scrolling row of stage cards, four skill slots to fill and
// the rewards of the selected card. Open reads the progress from the player's variables and fills
// all three; tapping another card refills the slots and rewards. After a win, Render lets Reveal
// wait two seconds before it opens the next card. The start button fills locked slots at random
// and requests the mentor's data, and SetMonsterData stores such data and enters the scene. Mind
// the counting: m_nSelected starts at 0, m_nCurrent at 1, and m_nCleared is an amount.
constexpr const char* kNoticeColour = "#00ccff";
// Distance between the left edges of neighbouring cards. Drawing, tap testing and the opening
// scroll position all use it, so they stay in step.
constexpr float kCardStep = 206.0f;
// A release farther than this from its press is a drag.
constexpr float kTapSlop = 50.0f;

CPlayer* Main()
{
    return gm::GetMainPlayer();
}

void Notice(int nID)
{
    gm::TNotify(nID, kNoticeColour, "", "");
}

// Some tuning numbers are kept as language strings. A missing string, or one that does not start
// with a number, gives 0.
double LanguageNumber(int nID)
{
    const char* psz = vx::language::GetStringByID(nID);
    return psz ? std::atof(psz) : 0.0;
}

void ShowControl(vx::ui::Window* w, bool bOn)
{
    if (w) {
        w->ShowWindow(bOn);
        w->Enable(bOn);
    }
}

// The effect is stopped right after loading, so it stays quiet until Open or Reveal restarts it.
// The result may be null, and the users test for that.
vx::ui::ParticleSystemQuad* Particle(const char* pszFile)
{
    vx::ui::ParticleSystemQuad* p = vx::ui::ParticleSystemQuad::create(pszFile);
    if (p) {
        p->stopSystem();
    }
    return p;
}

}  // namespace

// ------------------------------------------------------------ set-up and opening

CMasterTestPage::~CMasterTestPage()
{
    for (vx::ui::ParticleSystemQuad* p : {m_pWon, m_pOpened}) {
        if (p) {
            p->release();
        }
    }
}

bool CMasterTestPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // By index: 0 and 1 are the two scroll hints, 2 marks the selected card and 3 the first empty
    // skill slot.
    const uint32_t anims[4] = {39, 40, 46, 49};
    for (int i = 0; i < 4; ++i) {
        m_anim[i].dwAnimID = anims[i];
        m_anim[i].dwCurTime = 0;
        m_anim[i].dwTimes = 0;
    }
    if (!m_pWon) {
        m_pWon = Particle("particles_effect/zuduifubenwancheng.plist");
    }
    if (!m_pOpened) {
        m_pOpened = Particle("particles_effect/zuduifubenkaiqi.plist");
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_vReward.reserve(8);
    m_vCandidate.reserve(16);
    return bLoaded;
}

void CMasterTestPage::ShowStart(bool bShow)
{
    ShowControl(GetControl(1009), bShow);
}

// Only the next stage to play can be started. With 2 stages cleared m_nCurrent is 3, so the button
// shows on card index 2 alone. The second test is needed because m_nCurrent stays at the last
// stage once all are cleared.
void CMasterTestPage::ApplyCardRule()
{
    ShowStart(m_nSelected + 1 == m_nCurrent && m_nCleared < kStages);
}

void CMasterTestPage::Open()
{
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_nCards = kStages;
    m_nAttempts = p->GetVarInt("DAOSHI_SHILIAN_NUM");
    // Held in range because the count is also used as an index into the stages.
    m_nCleared = std::max(0, std::min(p->GetVarInt("DAOSHI_SHILIAN_STAGE"), kStages));
    m_nCurrent = std::min(m_nCleared + 1, kStages);
    m_bRevealParticle = false;
    // After a win the start button stays hidden and the selection is left alone until Reveal has
    // opened the next card.
    if (m_bWin) {
        if (m_nCleared < kStages) {
            m_fRevealTimer = 0.0f;
            m_bRevealDone = false;
            if (m_pWon) {
                m_pWon->resetSystem();
            }
        } else {
            // With all stages cleared there is no card left to open, so Reveal is told that its
            // work is done.
            m_bRevealDone = true;
        }
        ShowStart(false);
    } else {
        m_nSelected = std::min(m_nCleared, kStages - 1);
        ShowStart(m_nCleared != kStages);
    }
    // Scrolls late stages into view at once. With kStages at 6, stage 5 starts at 206 - 389 = -183
    // and stage 6 at -389; earlier stages start at the left end.
    m_fOffset = m_nCurrent == 5 ? (kStages - 5) * kCardStep - 389.0f : m_nCurrent == 6 ? -389.0f : 0.0f;
    m_nInertia = 0;
    m_fSpeed = 0.0f;
    // Both calls work from m_nSelected, so they must come after it has been settled above.
    InitSkill();
    InitReward();
    const int nOwnOcc = static_cast<int>(p->GetOcupation());
    for (int i = 0; i < kStages; ++i) {
        tagStage& s = m_stage[i];
        s.bCleared = i < m_nCleared;
        // While a win is waiting to be shown the next stage stays closed; Reveal opens it later.
        s.bOpen = i < m_nCleared || (i == m_nCleared && !m_bWin);
        s.nNameID = 180214 + i;
        s.nTextID = 180220 + i;
        int nOcc = nOwnOcc;
        if (s.bOpen) {
            char szVar[32];
            // The variable names count from 1: card index 2 reads "DAOSHI_SHILIAN_OCC_3". A value
            // below 1 means nothing usable is stored, and the player's own class is shown instead.
            vx::format::Format(szVar, sizeof(szVar), "DAOSHI_SHILIAN_OCC_%d", i + 1);
            const int nStored = p->GetVarInt(szVar);
            nOcc = nStored < 1 ? nOwnOcc : nStored;
        }
        s.nOccIcon = OccIcon(nOcc);
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    BeginPopup();
}

void CMasterTestPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Another dialog may already have taken over as the popup, and it must not be ended from here.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

// More than a setter: once the six values are stored it enters scene 1114 straight away, so call
// it only when the trial should begin.
void CMasterTestPage::SetMonsterData(int nAtk, int nHP, int nPower, int nDefense, int nShanBi, int nBaoji)
{
    m_nMasterAtk = nAtk;
    m_nMasterHP = nHP;
    m_nMasterPower = nPower;
    m_nMasterDefense = nDefense;
    m_nMasterShanBi = nShanBi;
    m_nMasterBaoji = nBaoji;
    ::EnterScene(1114, 0);
}

// ------------------------------------------------------------ skill slots and rewards

bool CMasterTestPage::BasicSkills(int nOcc, int* pFirst, int* pSecond)
{
    static const int kBasic[4][2] = {{100, 5}, {20, 28}, {40, 45}, {60, 65}};
    // For an unknown class the outputs are left untouched, which is why the callers set them to -1
    // beforehand.
    if (nOcc < 1 || nOcc > 4) {
        return false;
    }
    *pFirst = kBasic[nOcc - 1][0];
    *pSecond = kBasic[nOcc - 1][1];
    return true;
}

// Classes 1 to 4 give icons 17 to 20. Anything else gives 0, which DrawCards takes as no icon.
int CMasterTestPage::OccIcon(int nOcc)
{
    return nOcc >= 1 && nOcc <= 4 ? 16 + nOcc : 0;
}

void CMasterTestPage::SetCurSelectSkill(int nSlot, int nSkillID, int nImageSet, int nIcon)
{
    if (nSlot < 1 || nSlot > 4) {
        return;
    }
    CPlayer* p = Main();
    int a = -1, b = -1;
    // The two basic skills of the class cannot be chosen, since InitSkill puts them into slots 0
    // and 5 itself.
    if (p && BasicSkills(static_cast<int>(p->GetOcupation()), &a, &b) && (nSkillID == a || nSkillID == b)) {
        Notice(180231);
        return;
    }
    // A skill may sit in only one of the four slots. Putting the skill of slot 1 into slot 3
    // therefore empties slot 1 first.
    for (int i = 1; i <= 4; ++i) {
        if (m_chosen[i].nSkillID == nSkillID) {
            m_chosen[i].nSkillID = -1;
            m_chosen[i].nImageSet = 0;
            m_chosen[i].nIcon = 0;
        }
    }
    m_chosen[nSlot].nSkillID = nSkillID;
    m_chosen[nSlot].nImageSet = nImageSet;
    m_chosen[nSlot].nIcon = nIcon;
}

// Puts every slot back to its defaults, lock flags included; InitSkill sets the locks again for
// the selected card.
void CMasterTestPage::ClearSelectSkill()
{
    for (tagChosenSkill& s : m_chosen) {
        s = tagChosenSkill();
    }
}

void CMasterTestPage::InitSkill()
{
    const int s = m_nSelected;
    // The lock table below has six entries, so any other index must stop here.
    if (s < 0 || s > 5) {
        return;
    }
    // Locked slots by card: none, 4, 3-4, 2-4, 2-4, 1-4.
    static const int kFirstLocked[6] = {5, 4, 3, 2, 2, 1};
    CPlayer* p = Main();
    int a = -1, b = -1;
    BasicSkills(p ? static_cast<int>(p->GetOcupation()) : 0, &a, &b);
    for (int i = 0; i < kSlots; ++i) {
        // Only slots 1 to 4 can be locked. Card index 2 has the limit 3, so slots 3 and 4 are
        // locked; card index 0 has the limit 5, which locks none.
        const bool bLocked = i >= kFirstLocked[s] && i <= 4;
        m_chosen[i].bFree = !bLocked;
        if (bLocked) {
            // A locked slot loses its skill here, and GetCanUseSkill draws a random one for it at
            // the start. Free slots keep the player's choice when the card changes.
            m_chosen[i].nSkillID = -1;
        }
    }
    m_chosen[0].nSkillID = a;
    if (s <= 1) {
        m_chosen[5].nSkillID = b;
    }
    zConfigTable* pSkills = GetSkillTable();
    for (tagChosenSkill& c : m_chosen) {
        if (!c.bFree) {
            c.nImageSet = 5;
            // Locked slots get the lock picture instead of a skill icon. A free slot without a
            // skill is passed over, as DrawSlots has its own picture for it.
            c.nIcon = 41;
        } else if (c.nSkillID != -1 && pSkills) {
            c.nImageSet = pSkills->cellToInt32(static_cast<uint32_t>(c.nSkillID), "IMAGESETID");
            c.nIcon = pSkills->cellToInt32(static_cast<uint32_t>(c.nSkillID), "SKILLNORMALICON");
        }
    }
}

// Gathers the skills that may be drawn at random, then gives one to each locked slot that is still
// empty. It has to run before the fight is requested.
void CMasterTestPage::GetCanUseSkill()
{
    m_vCandidate.clear();
    CPlayer* p = Main();
    zConfigTable* pSkills = GetSkillTable();
    int a = -1, b = -1;
    if (p && pSkills && BasicSkills(static_cast<int>(p->GetOcupation()), &a, &b)) {
        for (const auto& entry : p->GetSkillMap()) {
            const int nID = entry.first;
            // Only skills of type 0 qualify, and the basic skills are left out because they have
            // their own slots.
            if (pSkills->cellToInt32(static_cast<uint32_t>(nID), "SKILLTYPE") != 0 || nID == a || nID == b) {
                continue;
            }
            bool bHeld = false;
            // A skill already held in any slot must not be drawn a second time.
            for (const tagChosenSkill& c : m_chosen) {
                bHeld = bHeld || c.nSkillID == nID;
            }
            if (!bHeld) {
                m_vCandidate.push_back(nID);
            }
        }
    }
    for (tagChosenSkill& c : m_chosen) {
        if (!c.bFree && c.nSkillID == -1) {
            // With no candidates left this gives -1 and the slot stays empty.
            c.nSkillID = GetRandCanUseSkill();
        }
    }
}

// Takes the drawn skill out of the list, so no two locked slots get the same entry.
int CMasterTestPage::GetRandCanUseSkill()
{
    if (m_vCandidate.empty()) {
        return -1;
    }
    const int n = static_cast<int>(m_vCandidate.size());
    // Clamping keeps the index valid whatever the random function returns at its bounds.
    const int i = std::max(0, std::min(VX_rand(0, n - 1), n - 1));
    const int nID = m_vCandidate[static_cast<size_t>(i)];
    m_vCandidate.erase(m_vCandidate.begin() + i);
    return nID;
}

// The first stage uses the player's own class, and stages 2 to 6 use one of the others. For own
// class 2 the choice is among 1, 3 and 4.
int CMasterTestPage::GetRandOccInStage()
{
    CPlayer* p = Main();
    const int nOwn = p ? static_cast<int>(p->GetOcupation()) : 0;
    if (m_nCurrent < 2 || m_nCurrent > 6) {
        return nOwn;
    }
    // Room for four, because without a known own class none of the four is left out.
    int others[4];
    int n = 0;
    for (int o = 1; o <= 4; ++o) {
        if (o != nOwn) {
            others[n++] = o;
        }
    }
    return others[std::max(0, std::min(VX_rand(0, n - 1), n - 1))];
}

void CMasterTestPage::InitReward()
{
    const int s = m_nSelected;
    zConfigTable* t = GetMasterTestRewardTable();
    if (s < 0 || s > 5 || !t) {
        return;
    }
    m_vReward.clear();
    // Table rows count from 1, card indices from 0.
    const uint32_t nRow = static_cast<uint32_t>(s + 1);
    const int n = t->cellToInt32(nRow, "SR_TYPE_NUM");
    zConfigTable* pGoods = GetGoodsTable();
    CPlayer* p = Main();
    const RECTF rcArea = hud::Rect(this, 1005);
    const float fStep = hud::Width(hud::Rect(this, 3004));
    // Reads at most 16 reward columns, however large the table's count is.
    for (int k = 1; k <= n && k <= 16; ++k) {
        char szCol[32];
        vx::format::Format(szCol, sizeof(szCol), "SR_GOODS%d", k);
        const char* pszKey = t->cell(nRow, szCol);
        const std::string key = pszKey ? pszKey : "";
        vx::format::Format(szCol, sizeof(szCol), "SR_GOODSNUM%d", k);
        FightReward r;
        // Experience grows with the level: table value × ((level - A) × B + C), cut to a whole
        // number. If A were 30, B 2 and C 100, a table value of 1.5 at level 40 would give 1.5 ×
        // 120 = 180.
        if (key == "exp") {
            const double A = LanguageNumber(185001), B = LanguageNumber(185002), C = LanguageNumber(185003);
            const double fLevel = p ? static_cast<double>(p->GetLevel()) : 0.0;
            r.nCount = static_cast<int>(static_cast<double>(t->cellToFloat(nRow, szCol)) * ((fLevel - A) * B + C));
        } else {
            r.nCount = t->cellToInt32(nRow, szCol);
        }
        if (pGoods && !key.empty()) {
            r.nNameID = pGoods->cellToInt32(key.c_str(), "nameid");
            r.nQuality = pGoods->cellToInt32(key.c_str(), "pinzhi");
            r.nImageSet = pGoods->cellToInt32(key.c_str(), "imagesetid");
            r.nIcon = pGoods->cellToInt32(key.c_str(), "iconid");
        }
        // Positions are kept relative to the reward area, because DrawRewards draws inside a clip
        // whose origin is that area's corner. The third reward lies two steps to the right of the
        // first.
        const float dx = static_cast<float>(k - 1) * fStep - rcArea.left;
        r.rcIcon = hud::Moved(hud::Rect(this, 3002), dx, -rcArea.top);
        r.rcCount = hud::Moved(hud::Rect(this, 3003), dx, -rcArea.top);
        m_vReward.push_back(r);
    }
}

// ------------------------------------------------------------ drawing

RECTF CMasterTestPage::CardRect(int i) const
{
    vx::ui::Dialog* self = const_cast<CMasterTestPage*>(this);
    const RECTF rcList = hud::Rect(self, 1004);
    const RECTF rcCard = hud::Rect(self, 2000);
    // Gives the position relative to the card list, as the clipped drawing needs it. With the card
    // control 20 right of the list's edge and an offset of -100, card index 2 starts at 20 + 412 -
    // 100 = 332.
    return hud::Moved(rcCard, -rcList.left + static_cast<float>(i) * kCardStep + m_fOffset, -rcList.top);
}

void CMasterTestPage::Reveal()
{
    if (!m_bWin) {
        return;
    }
    // Adds up frame times until two seconds have passed, leaving the effect on the won card time
    // to play. The opening happens on the frame after that.
    if (m_fRevealTimer < 2.0f) {
        m_fRevealTimer += static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f;
        return;
    }
    if (m_bRevealDone) {
        return;
    }
    if (m_nCleared < kStages) {
        tagStage& s = m_stage[m_nCleared];
        s.bOpen = true;
        s.bCleared = false;
        const int nOcc = GetRandOccInStage();
        if (CPlayer* p = Main()) {
            // The drawn class is handed to the player object so that the choice does not live only
            // in this page.
            p->SaveRandOcc(nOcc);
        }
        s.nOccIcon = OccIcon(nOcc);
    }
    // The selection moves first, as the start button, the slots and the rewards are all worked out
    // from it.
    m_nSelected = std::min(m_nCleared, kStages - 1);
    ApplyCardRule();
    InitSkill();
    InitReward();
    if (m_pOpened) {
        m_pOpened->resetSystem();
    }
    m_bRevealParticle = true;
    // Ends the win state, so the card is opened once and the next Open takes its normal path.
    m_bWin = false;
    m_bRevealDone = true;
}

void CMasterTestPage::DrawDividers()
{
    const uint32_t kEnd = 0xff201913, kMid = 0xff4e473d;
    const RECTF rcLine = hud::Rect(this, 1012);
    // Each divider is drawn as two halves, so that it can fade from a lighter middle to dark ends.
    const float xMid = (rcLine.left + rcLine.right) / 2.0f;
    RECTF a = {rcLine.left, xMid, rcLine.bottom, rcLine.bottom + 1.0f};
    RECTF b = {xMid, rcLine.right, rcLine.bottom, rcLine.bottom + 1.0f};
    vx::graphics::RenderSolidQuad(&a, kEnd, kMid, kEnd, kMid);
    vx::graphics::RenderSolidQuad(&b, kMid, kEnd, kMid, kEnd);
    const RECTF rcReward = hud::Rect(this, 1005);
    const float yMid = (rcReward.top + rcReward.bottom) / 2.0f;
    RECTF c = {rcReward.right, rcReward.right + 1.0f, yMid, rcReward.bottom};
    RECTF d = {rcReward.right, rcReward.right + 1.0f, rcReward.top, yMid};
    vx::graphics::RenderSolidQuad(&c, kMid, kMid, kEnd, kEnd);
    vx::graphics::RenderSolidQuad(&d, kEnd, kEnd, kMid, kMid);
}

void CMasterTestPage::DrawCards()
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const RECTF rcList = hud::Rect(this, 1004);
    const float fTextWidth = hud::Width(hud::Rect(this, 3000));
    const float fNameX = 45.0f + hud::Width(hud::Rect(this, 2001)) / 2.0f;
    // From here to the end of the clip, coordinates count from the list's top left corner. The
    // loop only skips cards and never returns early, so the clip is always closed.
    vx::graphics::BeginClipRectRender(&rcList, 25);
    RECTF rcBack = {0.0f, hud::Width(rcList), 0.0f, hud::Height(rcList)};
    hud::Icon(14, 14, rcBack, 0xff2a688f);
    for (int i = 0; i < m_nCards; ++i) {
        const tagStage& s = m_stage[i];
        const RECTF rc = CardRect(i);
        // Cards that are fully outside the list are not drawn.
        if (rc.right < 0.0f || rc.left > hud::Width(rcList)) {
            continue;
        }
        hud::Icon(11, 0, rc);
        const float top = rc.top;
        m_pFont->BeginRenderText();
        const char* pszName = hud::Text(s.nNameID);
        // The width is scaled by the same 0.9 as the text; otherwise the name would sit off
        // centre.
        const float w = m_pFont->GetWidthFromString(pszName) * 0.9f;
        m_pFont->RenderText(rc.left + fNameX - w / 2.0f, top + 220.0f, pszName, s.bOpen ? 0xffd47c25 : 0xff624c39,
                            0xFF000000, 1.0f, 0.9f);
        m_pFont->EndRenderText();
        if (s.nOccIcon != 0) {
            pUI->DrawIconBegin(4, false);
            if (s.bOpen) {
                pUI->DrawIcon(rc.left + 35.0f, top + 82.0f, 0xFFFFFFFF, static_cast<unsigned int>(s.nOccIcon));
            } else {
                pUI->DrawIconFlipGray(rc.left + 35.0f, top + 82.0f, 0xFFFFFFFF, static_cast<unsigned int>(s.nOccIcon),
                                      false, false, true);
            }
            pUI->DrawIconEnd();
        }
        if (s.bCleared) {
            hud::IconAt(4, 6, rc.left, top + 17.0f);
            hud::IconAt(4, 1, rc.left + 35.0f, top + 82.0f);
        } else {
            // One line per 0.8 × the text column; the line breaking is left to the font's width.
            const char* pszText = hud::Text(s.nTextID);
            const float fLine = 0.8f * static_cast<float>(m_pFont->GetFontSize());
            const float wText = m_pFont->GetWidthFromString(pszText) * 0.8f;
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rc.left + 20.0f + std::max(0.0f, (fTextWidth - wText) / 2.0f), top + 55.0f - fLine,
                                pszText, s.bOpen ? 0xff977c64 : 0xff473228, 0xFF000000, 1.0f, 0.8f);
            m_pFont->EndRenderText();
        }
        // Open and closed stages have separate runs of pictures: card index 2 uses 29 when open
        // and 23 when closed.
        hud::IconAt(4, static_cast<unsigned int>(s.bOpen ? 27 + i : 21 + i), rc.left + 86.0f, top + 68.0f);
        if (i == m_nSelected) {
            // Only one card can match, so the animation moves on by a single frame time per
            // drawing.
            m_anim[2].dwCurTime += vx::time::GetTimeElapse();
            pUI->DrawSequenceAnim((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f, m_anim[2], 0xFFFFFFFF,
                                  1.0f);
        }
        if (m_bRevealParticle && i == m_nCleared && m_pOpened) {
            m_pOpened->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
            m_pOpened->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
            m_pOpened->draw();
        }
        // Plays on the card just cleared and stops when Reveal ends the win state.
        if (m_bWin && m_nCleared > 0 && i == m_nCleared - 1 && m_pWon) {
            m_pWon->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
            m_pWon->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
            m_pWon->draw();
        }
    }
    vx::graphics::EndClipRectRender();
}

void CMasterTestPage::DrawRewards()
{
    const RECTF rcArea = hud::Rect(this, 1005);
    vx::graphics::BeginClipRectRender(&rcArea, 25);
    for (const FightReward& r : m_vReward) {
        // An entry without any picture still shows its count.
        if (r.nImageSet != 0 || r.nIcon != 0) {
            hud::Icon(static_cast<unsigned int>(r.nImageSet), static_cast<unsigned int>(r.nIcon), r.rcIcon);
        }
        hud::Icon(0, 184, r.rcCount);
        vx::format::Format(m_szText, sizeof(m_szText), "%d", r.nCount);
        m_pFont->BeginRenderText();
        // Outlined: the pale count stands on the reward icon.
        m_pFont->RenderText(r.rcCount, m_szText, 0xffd8cab4, 0xff000000u, 1.0f, 0.7f);
        m_pFont->EndRenderText();
    }
    vx::graphics::EndClipRectRender();
}

void CMasterTestPage::DrawSlots()
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    bool bFirstEmpty = true;
    for (int i = 1; i <= 4; ++i) {
        // Slots 1 to 4 use controls 4002 to 4005, and HandleInput tests the same ones.
        const RECTF rc = hud::Rect(this, 4001 + static_cast<unsigned int>(i));
        hud::Icon(5, 16, rc);
        const tagChosenSkill& c = m_chosen[i];
        if (!c.bFree) {
            hud::Icon(5, 41, rc);
        } else if (c.nSkillID != -1) {
            hud::Icon(static_cast<unsigned int>(c.nImageSet), static_cast<unsigned int>(c.nIcon), rc);
        } else {
            hud::Icon(5, 17, rc);
            // Only the first empty slot gets the hint, which also keeps its shared animation clock
            // from advancing more than once a frame.
            if (bFirstEmpty) {
                bFirstEmpty = false;
                m_anim[3].dwCurTime += vx::time::GetTimeElapse();
                pUI->DrawSequenceAnim((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f, m_anim[3],
                                      0xFFFFFFFF, 1.0f);
            }
        }
    }
}

void CMasterTestPage::DrawTexts()
{
    CPlayer* p = Main();
    // Shows 1 while no attempt has been used and 0 afterwards or without a player, matching the
    // single attempt the start button allows.
    FormatCut(m_szText, sizeof(m_szText), hud::Text(180233), p && p->GetVarInt("DAOSHI_SHILIAN_NUM") < 1 ? 1 : 0);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 1007), m_szText, 0xFFFFFFFF, 1.0f);
    m_pFont->EndRenderText();
    FormatCut(m_szText, sizeof(m_szText), hud::Text(180604), static_cast<int>(LanguageNumber(185023)));
    const RECTF rc = hud::Rect(this, 1013);
    // A gap keeps the icon clear of the cost's last digit.
    const float kGap = 6.0f;
    const float w = m_pFont->GetWidthFromString(m_szText) + kGap;
    // Centres the text, the gap and the 37 wide icon as one group. In a control 200 wide, a text
    // of 57 gives w = 63 and starts 50 from the left.
    const float x = rc.left + (hud::Width(rc) - w - 37.0f) / 2.0f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, rc.top + (hud::Height(rc) - static_cast<float>(m_pFont->GetFontSize())) / 2.0f, m_szText,
                        0xFFFFFFFF, 1.0f);
    m_pFont->EndRenderText();
    hud::Icon(0, 31, RECTF{x + w, x + w + 37.0f, rc.top + (hud::Height(rc) - 32.0f) / 2.0f,
                           rc.top + (hud::Height(rc) + 32.0f) / 2.0f});
}

void CMasterTestPage::Render()
{
    // The drawing helpers use m_pFont without testing it, so this check covers them all.
    if (!IsVisible() || !m_pFont) {
        return;
    }
    // Runs before any drawing, so a newly opened card appears complete in the same frame.
    Reveal();
    DrawBackGround();
    triallist::DrawTitleBand(hud::Rect(this, 1001));
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1002));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 1003));
    hud::Icon(5, 29, hud::Rect(this, 3000));
    hud::Icon(5, 29, hud::Rect(this, 4000));
    DrawControl();
    DrawDividers();
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 1008), hud::Text(180226), 0xfff3ce9f, 0xfff3ce9f, 0xffa02319, 0xffa02319,
                        0xFF000000, 1.5f, 1.5f);
    m_pFont->EndRenderText();

    if (m_nCards > 4) {
        if (m_nInertia > 0) {
            --m_nInertia;
            // The factor falls by one each frame, so the list slows down evenly and comes to rest
            // at 0.
            m_fOffset += m_fSpeed * static_cast<float>(m_nInertia);
        }
        // The offset is 0 at the left end and negative further along. A drag may push it past
        // either end, and this brings it back before the cards are drawn.
        m_fOffset = std::max(MinOffset(), std::min(m_fOffset, 0.0f));
        if (!(m_fOffset >= 0.0f && m_fOffset < 5.0f)) {
            const RECTF rc = hud::Rect(this, 1010);
            m_anim[0].dwCurTime += vx::time::GetTimeElapse();
            pUI->DrawSequenceAnim((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f, m_anim[0], 0xFFFFFFFF,
                                  1.0f);
        }
        // The hint goes away once the list is less than 5 from its far end.
        if (!(m_fOffset >= MinOffset() && m_fOffset < MinOffset() + 5.0f)) {
            const RECTF rc = hud::Rect(this, 1011);
            m_anim[1].dwCurTime += vx::time::GetTimeElapse();
            pUI->DrawSequenceAnim((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f, m_anim[1], 0xFFFFFFFF,
                                  1.0f);
        }
    }
    DrawCards();
    DrawRewards();
    DrawSlots();
    DrawTexts();
}

// ------------------------------------------------------------ touches and buttons

bool CMasterTestPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    m_bDrag = false;
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (!hud::Inside(hud::Rect(this, 1004), pt.x, pt.y)) {
        return bResult;
    }
    // One finger controls the list at a time; a second one landing on it is taken but not
    // followed.
    if (m_nTouchID != -1) {
        return true;
    }
    m_nTouchID = pTouch->getID();
    m_fBeganX = pt.x;
    m_fBeganY = pt.y;
    if (m_nCards > 4) {
        m_bDrag = true;
        // Touching the list stops any coasting left over from the last swipe.
        m_nInertia = 0;
        m_fSpeed = 0.0f;
        m_fLastX = pt.x;
        m_fStep = 0.0f;
    }
    return bResult;
}

bool CMasterTestPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID || !m_bDrag) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The latest step is kept because TouchEnded derives the coasting speed from it.
    m_fStep = pt.x - m_fLastX;
    m_fOffset += m_fStep;
    m_fLastX = pt.x;
    return bResult;
}

bool CMasterTestPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Released before the other checks, so each return below leaves the list ready for the next
    // finger.
    m_nTouchID = -1;
    if (m_nCards <= 4) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const float dx = pt.x - m_fBeganX, dy = pt.y - m_fBeganY;
    // Too much movement along either axis makes this a drag, so no card is selected.
    if (dx > kTapSlop || dx < -kTapSlop || dy > kTapSlop || dy < -kTapSlop) {
        if (m_bDrag) {
            m_fLastX = 0.0f;
            // If the last step was 1 or less the finger had all but stopped, and the list stays
            // where it is.
            if (m_fStep > 1.0f || m_fStep < -1.0f) {
                m_nInertia = 90;
                // With 90 frames of inertia, a last step of 20 gives a speed of about 0.0247:
                // about 2.2 in the first frame and some 99 in total before the list stops.
                m_fSpeed = m_fStep * 4.0f / 8100.0f * 2.5f;
            }
        }
        return bResult;
    }
    const RECTF rcList = hud::Rect(this, 1004);
    const RECTF rcCard = hud::Rect(this, 2000);
    for (int i = 0; i < kStages; ++i) {
        // The tap area moves with the same card step and scroll offset as the drawn card.
        const RECTF rc = hud::Moved(hud::Rect(this, 2002),
                                    rcCard.left - rcList.left + static_cast<float>(i) * kCardStep + m_fOffset,
                                    -(rcCard.top - rcList.top));
        if (!hud::Inside(rc, pt.x, pt.y)) {
            continue;
        }
        // Tapping the card that is already selected only plays the sound.
        if (i != m_nSelected) {
            m_nSelected = i;
            InitSkill();
            InitReward();
            ApplyCardRule();
        }
        PlayUiSoundEffect(8);
        break;
    }
    return bResult;
}

void CMasterTestPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    CInterface* pTable = gm::GetInterface();
    CChooseSkillToFightPage* pChoose = pTable ? pTable->GetChooseSkillToFightPage() : nullptr;
    if (loginui::Clicked(GetControl(1000))) {
        Close();
        return;
    }
    if (loginui::Clicked(GetControl(1009))) {
        // m_nAttempts dates from the last Open. One used attempt is enough to refuse, and the page
        // then stays open.
        if (m_nAttempts >= 1) {
            Notice(180240);
            return;
        }
        if (m_nCleared < kStages) {
            bool bEmpty = false;
            for (int i = 1; i <= 4; ++i) {
                // Locked slots do not count as empty here, since they are filled just below.
                bEmpty = bEmpty || (m_chosen[i].bFree && m_chosen[i].nSkillID == -1);
            }
            if (bEmpty) {
                Notice(180232);
                if (pChoose) {
                    pChoose->Open(true);
                }
            } else {
                // The locked slots must have their skills before the fight is requested.
                GetCanUseSkill();
                RequestMonsterData();
            }
        }
        // Closes on either path. Close ends the popup only if it is still this page, so a dialog
        // popped up just before is left alone.
        Close();
        return;
    }
    for (int i = 1; i <= 4; ++i) {
        if (loginui::Clicked(GetControl(4001 + static_cast<unsigned int>(i)))) {
            // A tap on a locked slot does nothing, while one on a free slot leads to the skill
            // choice and closes this page.
            if (m_chosen[i].bFree) {
                if (pChoose) {
                    pChoose->Open(true);
                }
                Close();
            }
            return;
        }
    }
}
