// Scene result page.
//   Filling: SetSorce, SetRewardByMsg, SetReward*, SetPai
//   Opening and closing: Open, ShowCardView, Close
//   Score view: UpdateScore, DrawScoreView
//   Card view: UpdateCards, DrawCardView, PressDraw, touches
//   Buttons: HandleInput

#include "interface/results/SorcePage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/FightSceneChatPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/NameBarPage.h"
#include "interface/results/FailPage.h"
#include "interface/results/SorceOverChoosePage.h"
#include "net/ClientConnect.h"
#include "net/Command.h"
#include "net/MsgReader.h"
#include "platform/CCRandom.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

// The order in which phase 1 moves its highlight over the cards. EnterPhase shuffles it in place
// by swapping, so it stays a permutation of 0 to 7 and each card is lit once per round. It is
// static and not reset on opening, so each shuffle starts from the previous one.
int CSorcePage::s_nOrder[CSorcePage::kCardCount] = {0, 1, 2, 3, 4, 5, 6, 7};

namespace {

// Controls of the two views.
const unsigned int kScoreControls[] = {1004, 1005, 1006, 1007, 1008, 1009, 7000, 7001, 7002, 20003, 20004,
                                       20006, 5000, 5001, 5002, 5003, 5004, 5005, 90004, 90005, 90006};
// ShowGroups switches these two lists against each other. The draw button 90007 is in neither,
// because its visibility follows the phases of the card view.
const unsigned int kCardControls[] = {1000, 1001, 1002, 1003, 6000, 20000, 20001, 20005,
                                      30000, 30001, 30002, 30003, 30004, 60000};
// Time for one highlight step in phases 1 and 3, and also the pause before the cards turn in phase
// 2. Eight cards at 150 ms make the first round last at least 1200 ms.
constexpr uint32_t kStepMs = 150;
// Distance a card flies per rendered frame, not per millisecond. From 1000 units away a card is at
// 10 after 33 frames, which is near enough for UpdateCards to snap it home.
constexpr float kFlyStep = 30.0f;

// Draw request 1/77: 163 bytes, zero after the header.
#pragma pack(push, 1)
struct stGetLotteryItemCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwIndex;
    uint8_t byRest[153];
};
#pragma pack(pop)
// The two 4-byte fields and the 153 trailing bytes take 161, so this also pins the header at 2
// bytes. Packing must stay at 1 for the sum to hold.
static_assert(sizeof(stGetLotteryItemCmd) == 163, "draw request size");

vx::ui::TypeFont* Font()
{
    return vx::ui::Manager::GetInstance()->GetTypeFont(0);
}

using pages::Table;

using pages::Clicked;
using pages::Show;
using pages::Shown;

// The value lines' labels: light over the dark panel.
constexpr uint32_t kLabelColour = 0xFFFFF0D8;

// Takes edges but passes on width and height. RECTF is initialised as left, right, top, bottom
// throughout this page, so mind that order when building a rectangle for it.
void Quad(const RECTF& rc, uint32_t dwColor)
{
    vx::graphics::tagRenderQuad q;
    vx::graphics::GenerateQuad(&q, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, dwColor, dwColor,
                               false, false, nullptr, 1.0f, 1.0f);
    vx::graphics::RenderQuadArray(vx::graphics::MST_POSITION_COLOR, &q, 1);
}

// Centres by the scaled text size: text 100 wide at scale 0.8 counts as 80, so in a box of 120 it
// starts 20 from the left. Text wider than the box sticks out equally on both sides. Callers put
// this between BeginRenderText and EndRenderText.
void TextCentred(vx::ui::TypeFont* pFont, const RECTF& rc, const char* psz, uint32_t dwColor, float fScale)
{
    const float w = static_cast<float>(pFont->GetRichTextWidth(psz)) * fScale;
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top + (hud::Height(rc) - h) / 2.0f, psz, dwColor,
                      fScale);
}

// Moves the system first and then restarts it, so the new burst starts at the new place. A
// particle system that could not be created is skipped.
void Sparkle(vx::ui::ParticleSystemQuad* p, float x, float y)
{
    if (p) {
        p->setPosition(kmVec2{x, y});
        p->resetSystem();
    }
}

}  // namespace

// ---- Filling ----

CSorcePage::CSorcePage()
{
    m_vReward.reserve(32);
    m_vValues.reserve(22);
}

// The page owns its four particle systems and four textures. Close deletes the textures too, but
// the particle systems live from Create until here.
CSorcePage::~CSorcePage()
{
    for (vx::ui::ParticleSystemQuad*& p : m_pParticle) {
        if (p) {
            p->release();
            p = nullptr;
        }
    }
    vx::graphics::DeleteTexture(m_hPortrait);
    vx::graphics::DeleteTexture(m_hBanner);
    vx::graphics::DeleteTexture(m_hGlow);
    vx::graphics::DeleteTexture(m_hTitle);
}

bool CSorcePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    for (unsigned int nID : {40000u, 40001u}) {
        Show(this, nID, false);
    }
    for (unsigned int nID : {40000u, 40001u, 50000u, 90000u, 90001u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->SetCanBeActive(false);
        }
    }
    // Each card's home rectangle is read once, after centring. CardRect applies the fly-in and
    // turning to a copy, so rcLayout itself has to stay unchanged.
    for (int i = 0; i < kCardCount; ++i) {
        m_cards[i].rcLayout = hud::Rect(this, 10000 + i);
        m_cards[i].nIndex = i;
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ButtonNormal4", m_wButton4);
    vx::ui::Static::QueryStyleImageRectIndex(6, "StaticNormal", m_wHighlight);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal", m_wPulse);
    const char* const kParticles[4] = {"particles_effect/dianji2.plist", "particles_effect/shanshuo2.plist",
                                       "particles_effect/shanshuo2.plist", "particles_effect/shanshuo2.plist"};
    for (int i = 0; i < 4; ++i) {
        // The check keeps systems from an earlier Create, which would otherwise be overwritten
        // without a release. System 0 serves landing rewards, 1 to 3 serve one star each.
        if (!m_pParticle[i]) {
            m_pParticle[i] = vx::ui::ParticleSystemQuad::create(kParticles[i]);
        }
    }
    m_vReward.clear();
    return true;
}

// Stores the grade and values and prepares the text of the lines. A grade outside 1 to 3 leaves
// the previous one in place. Negative values from index 3 on are all stored as -1, so {5, 8, 30,
// -7} is kept as {5, 8, 30, -1}. The line texts need at least three values; with fewer, the old
// texts stay.
void CSorcePage::SetSorce(char cGrade, const int32_t* pValues, int nCount)
{
    if (cGrade >= 1 && cGrade <= 3) {
        m_cGrade = cGrade;
    }
    m_vValues.clear();
    for (int i = 0; pValues && i < nCount; ++i) {
        // Optional values (from the fifth on) are kept only when present.
        m_vValues.push_back(i >= 3 && pValues[i] < 0 ? -1 : pValues[i]);
    }
    if (nCount >= 3 && pValues) {
        vx::format::Format(m_szLine[0], sizeof(m_szLine[0]), "%d", pValues[0]);
        vx::format::Format(m_szLine[1], sizeof(m_szLine[1]), "%d", pValues[1]);
        std::string strTime;
        gm::ChangeUint2TimeStrNoHour(pValues[2], strTime, 1);
        vx::format::Format(m_szLine[2], sizeof(m_szLine[2]), "%s", strTime.c_str());
        vx::format::Format(m_szLine[3], sizeof(m_szLine[3]), "%s", hud::Text(160153));
    }
}

// Turns one settlement message into reward entries. The fixed fields are all read before Ok is
// checked, so a message too short for them changes nothing. The three amounts come first, then the
// goods, and SetReward merges repeated keys.
void CSorcePage::SetRewardByMsg(const void* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint8_t byStay = reader.U8(6);
    const int32_t nExp = reader.I32(15);
    const int32_t nMoney = reader.I32(19);
    const int32_t nEssence = reader.I32(27);
    if (!reader.Ok()) {
        return;
    }
    // The scene's picked-up goods join the first settlement; another one replaces it.
    if (m_bSettled) {
        m_vReward.clear();
    }
    m_bSettled = true;
    m_byRewardFlag = byStay;
    const struct {
        const char* pszKey;
        int32_t nAmount;
    } kValues[3] = {{"money", nMoney}, {"exp", nExp}, {"molijinghua", nEssence}};
    for (const auto& v : kValues) {
        tagScorePageReward reward;
        reward.strName = v.pszKey;
        reward.nAmount = v.nAmount;
        SetReward(reward);
    }
    for (int i = 0; i < kRewardCount; ++i) {
        // Entries are 133 bytes apart starting at 127, so entry 1 starts at 260. Within an entry
        // the flag is byte 0 and the key fills bytes 5 to 132, which ends exactly at the next
        // entry.
        const size_t off = 127 + static_cast<size_t>(i) * 133;
        tagScorePageReward reward;
        reward.byValue = reader.U8(off);
        // The key is read within its 128 bytes, terminated or not.
        reward.strName = reader.Text(off + 5, 128);
        // The list ends at the first empty key or at the first read beyond the message. Entries
        // accepted before that are kept.
        if (!reader.Ok() || reward.strName.empty()) {
            break;
        }
        reward.nAmount = 1;
        SetReward(reward);
    }
}

// Adds a goods object's current count under its original name, so several stacks of the same goods
// end up in one entry. A null pointer is ignored.
void CSorcePage::SetRewardByGoods(const CGoods* pGoods)
{
    if (!pGoods) {
        return;
    }
    tagScorePageReward reward;
    reward.strName = pGoods->GetOrigName();
    reward.nAmount = static_cast<int32_t>(pGoods->getEGP(EGP_CURRENTACCOUNT));
    SetReward(reward);
}

// Keeps one entry per key. A known key gets the amount added, even a negative one, while a new key
// is taken only with an amount of at least 1. An entry's position in the vector is also its slot
// in the drawn row and its place in the landing order, so reordering the vector moves icons.
void CSorcePage::SetReward(const tagScorePageReward& reward)
{
    for (tagScorePageReward& entry : m_vReward) {
        if (entry.strName == reward.strName) {
            // The sum is formed in 64 bits and then clamped, since adding two large 32-bit amounts
            // directly would overflow.
            const int64_t nSum = static_cast<int64_t>(entry.nAmount) + reward.nAmount;
            entry.nAmount = static_cast<int32_t>(std::clamp<int64_t>(nSum, INT32_MIN, INT32_MAX));
            return;
        }
    }
    if (reward.nAmount >= 1) {
        m_vReward.push_back(reward);
        m_vReward.back().fZoom = 100.0f;
        m_vReward.back().bLanded = false;
        m_vReward.back().nDelay = 2000 + 500 * static_cast<int32_t>(m_vReward.size() - 1);
    }
}

// Fills one of the eight cards and may be called again for the same index, for example to change
// its state. Indices outside 0 to 7 are dropped. Icon, image set, quality and name come from the
// goods table by key, and are 0 when the table is absent. Animation fields are left alone, so a
// card can be refilled while it moves.
void CSorcePage::SetPai(int nIndex, uint8_t byKind, int32_t nPrice, int32_t nAmount, const char* pszName,
                        int32_t nCurrency, int32_t nState)
{
    if (nIndex < 0 || nIndex >= kCardCount) {
        return;
    }
    tagCard& card = m_cards[nIndex];
    card.byKind = byKind;
    card.nPrice = nPrice;
    card.nCurrency = nCurrency;
    card.nAmount = nAmount;
    card.nState = nState;
    card.strName = pszName ? pszName : "";
    card.nIndex = nIndex;
    const zConfigTable* pGoods = GetGoodsTable();
    const char* pszKey = card.strName.c_str();
    card.nIcon = pGoods ? pGoods->cellToInt32(pszKey, "iconid") : 0;
    card.nImageSet = pGoods ? pGoods->cellToInt32(pszKey, "imagesetid") : 0;
    card.nQuality = pGoods ? pGoods->cellToInt32(pszKey, "pinzhi") : 0;
    card.nNameID = pGoods ? pGoods->cellToInt32(pszKey, "nameid") : 0;
    // Kind 3 is labelled with the name of the goods, other kinds with the amount, such as "+500".
    if (byKind == 3) {
        vx::format::Format(card.szLabel, sizeof(card.szLabel), "%s", hud::Text(card.nNameID));
    } else {
        vx::format::Format(card.szLabel, sizeof(card.szLabel), "+%d", nAmount);
    }
    // Holds the highest index set so far plus one, not a count of calls: setting only card 5 gives
    // 6.
    m_nCardsSet = nIndex + 1 > m_nCardsSet ? nIndex + 1 : m_nCardsSet;
}

// The number is formatted once here and drawn from the buffer. An experience of 0 means there is
// nothing to show: Open then drops the general's id and DrawScoreView leaves the block out.
void CSorcePage::SetWuJiangEXP(int nGeneralID, int nExp)
{
    m_nGeneralID = nGeneralID;
    m_nGeneralExp = nExp;
    vx::format::Format(m_szGeneralExp, sizeof(m_szGeneralExp), "%d", nExp);
}

void CSorcePage::CheckShowFightAgainBt()
{
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    // Starts from 0 so that each early return below leaves it at 0. It becomes 1 only when the
    // scene qualifies and none of its listed tasks is in state 1.
    m_nDrawCounter = 0;
    if (!pScene || !pPlayer || pScene->GetSceneType() == 4 || pScene->GetSceneID() == 10) {
        return;
    }
    if (const zConfigTable* pTable = GetSceneRewrdTable()) {
        for (const char* pszLevel : {"a", "b", "s"}) {
            char szRow[32];
            // Row keys combine scene id and letter, so scene 1000 looks up "1000_easy_a",
            // "1000_easy_b" and "1000_easy_s". A task id of 0 counts as no task.
            vx::format::Format(szRow, sizeof(szRow), "%d_easy_%s", pScene->GetSceneID(), pszLevel);
            const int nTask = pTable->cellToInt32(szRow, "taskid");
            if (nTask != 0 && pPlayer->GetTaskState(nTask) == 1) {
                return;
            }
        }
    }
    m_nDrawCounter = 1;
}

// ---- Opening and closing ----

void CSorcePage::Open(bool bDirect)
{
    GameManager* pManager = GameManager::GetInstance();
    const vx::net::ClientConnect* pConnect = pManager->GetClientConnect();
    // Checked before anything else, so an attempt to open while disconnected leaves this page and
    // the others as they were.
    if (!pConnect || !pConnect->IsConnected()) {
        return;
    }
    CFightSceneChatPage::StopMusic(true);
    Show(this, 20006, false);
    PlayUiSoundEffect(35);
    Center(true, true);
    if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
        pPlayer->KeyMoveClear();
    }
    if (CInterface* pTable = Table()) {
        if (CMainScenePage* pHud = pTable->GetMainScenePage()) {
            pHud->Close();
        }
        if (CNameBarPage* pBar = pTable->GetNameBarPage()) {
            pBar->Close();
        }
        if (CPromptPage* pPrompt = pTable->GetPromptPage()) {
            pPrompt->Addpromptclear();
        }
    }
    const CPlayer* pPlayer = pManager->GetMainPlayer();
    const uint32_t dwOcc = pPlayer ? pPlayer->GetOcupation() : 0;
    // Occupations 2 and 4 share one portrait, 1 and 3 the other. The old texture is deleted before
    // its handle is overwritten. Other values, including 0 for a missing player, load nothing.
    if (dwOcc == 2 || dwOcc == 4 || dwOcc == 1 || dwOcc == 3) {
        vx::graphics::DeleteTexture(m_hPortrait);
        m_hPortrait = vx::graphics::CreateTexture(dwOcc == 2 || dwOcc == 4 ? "interfacetexture/lingnv.png"
                                                                           : "interfacetexture/zhankuang.png");
    }
    if (!m_hBanner) {
        m_hBanner = vx::graphics::CreateTexture("interfacetexture/jiesuan.png");
    }
    if (!m_hGlow) {
        m_hGlow = vx::graphics::CreateTexture("interfacetexture/guang.png");
    }
    if (!m_hTitle) {
        m_hTitle = vx::graphics::CreateTexture("interfacetexture/xuanzhejiangli.png");
    }
    const RECTF rcPortrait = hud::Rect(this, 1004);
    // Starts the portrait completely off the left side. With a right edge at 400 the offset is
    // -450, and UpdateScore brings it in by 50 a frame, so it arrives after nine frames.
    m_fPortraitOffset = -(rcPortrait.right + 50.0f);
    m_bPortraitArrived = false;
    m_nLine = 0;
    m_nGlow = 0;
    m_bLinesDone = false;
    m_nStarSparkles = 0;
    // Rewards may have been added long before the opening, so the landing effect is rewound for
    // each of them here.
    for (tagScorePageReward& r : m_vReward) {
        r.fZoom = 100.0f;
        r.bLanded = false;
    }
    for (unsigned int nID : {20000u, 20005u, 90007u}) {
        Show(this, nID, false);
    }
    m_nGeneralID = m_nGeneralExp == 0 ? 0 : m_nGeneralID;
    for (tagCard& card : m_cards) {
        // The first four cards fly in from the left, the other four from the right.
        card.fOffset = card.nIndex < 4 ? -1000.0f : 1000.0f;
        card.bRevealed = false;
        card.nPulse = 255;
        card.nPulseDir = -10;
        card.nTurn = 0;
    }
    m_nPhase = 0;
    m_bFreeDone = m_bPaidDone = m_bOpenPtCard = m_bOpenGoldCard = m_bReshuffle = false;
    m_bPhaseEntered = true;
    m_bTurning = false;
    m_nHighlight = 0;
    m_bDrawPressed = false;
    // The score view is set up even for a direct opening. ShowCardView then switches groups, so
    // both ways start from the same reset state.
    ShowGroups(false);
    m_bCardView = false;
    if (bDirect) {
        ShowCardView();
    }
    // The score view's completion and its stars are timed from this moment, not from the end of
    // the line animation.
    m_dwOpenTime = vx::time::GetCurTime();
    m_bTiming = true;
    BeginPopup();
}

void CSorcePage::ShowGroups(bool bCardView)
{
    for (unsigned int nID : kScoreControls) {
        Show(this, nID, !bCardView);
    }
    for (unsigned int nID : kCardControls) {
        Show(this, nID, bCardView);
    }
    // Buttons of the card view come with the draw's progress.
    if (bCardView) {
        for (unsigned int nID : {20000u, 20005u}) {
            Show(this, nID, false);
        }
    }
    // Control 20006 is in the score list and was just shown by the loop. It is hidden again here
    // because UpdateScore reveals it once the score view is complete.
    Show(this, 20006, false);
}

void CSorcePage::ShowCardView()
{
    // A one-way switch while the page is open: m_bCardView goes back to false only in Open and
    // Close. From the next frame Render runs UpdateCards instead of UpdateScore, so unfinished
    // score effects simply stop.
    m_bCardView = true;
    ShowGroups(true);
    // The panel was kept 1,500 units off to the right in the score view.
    m_dwPhaseStart = vx::time::GetCurTime();
}

void CSorcePage::Close()
{
    ShowWindow(false);
    m_nGeneralID = 0;
    m_nGeneralExp = 0;
    m_szGeneralExp[0] = '\0';
    m_nPhase = 0;
    m_vReward.clear();
    for (char* psz : m_szLine) {
        psz[0] = '\0';
    }
    vx::graphics::DeleteTexture(m_hPortrait);
    vx::graphics::DeleteTexture(m_hBanner);
    vx::graphics::DeleteTexture(m_hGlow);
    vx::graphics::DeleteTexture(m_hTitle);
    m_bTiming = false;
    m_bPortraitArrived = false;
    m_bLinesDone = false;
    // The panel and the row shift belong to the rewards just cleared. Resetting them keeps the
    // next row from starting at an old displacement before DrawScoreView has computed a new one.
    m_rcRewardPanel = RECTF{0.0f, 0.0f, 0.0f, 0.0f};
    m_fRowDx = 0.0f;
    m_fRowDy = 0.0f;
    m_bCardView = false;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup is ended only if it is still this page, so a popup that another dialog has begun
    // since is left alone.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

// ---- Score view ----

void CSorcePage::UpdateScore(uint32_t dwNow, uint32_t dwElapse)
{
    // Runs once per frame as a chain of stages: the portrait slides in, the lines glow one by one,
    // then the rewards land and the stars appear. Each early return holds back the later stages,
    // so completion is not even tested until the lines are done, however much time has passed.
    if (m_fPortraitOffset < 0.0f) {
        m_fPortraitOffset = m_fPortraitOffset + 50.0f > 0.0f ? 0.0f : m_fPortraitOffset + 50.0f;
        if (m_fPortraitOffset >= 0.0f) {
            m_bPortraitArrived = true;
            m_dwPortraitArrived = dwNow;
        }
        return;
    }
    if (!m_bLinesDone) {
        if (dwNow - m_dwPortraitArrived < 500) {
            return;
        }
        // The glow grows by one per elapsed millisecond and doubles as the alpha of the glow
        // texture. A line therefore takes about 255 ms, or 16 frames at 16 ms each, before the
        // next one begins.
        m_nGlow += static_cast<int>(dwElapse);
        if (m_nGlow >= 255) {
            m_nGlow = 0;
            if (++m_nLine >= LineCount()) {
                m_bLinesDone = true;
                m_dwLinesDone = dwNow;
            }
        }
        return;
    }
    const RECTF rcFirst = hud::Rect(this, 20003);
    // Distance between slots: the width of one icon plus the width of control 20002, which serves
    // as the gap. DrawScoreView uses the same sum, and the two must agree for the sparkle to hit
    // its icon.
    const float fStep = hud::Width(hud::Rect(this, 20004)) + hud::Width(hud::Rect(this, 20002));
    for (size_t i = 0; i < m_vReward.size(); ++i) {
        tagScorePageReward& r = m_vReward[i];
        // Money and exp are not shown in the row but still use up an index. With those two at 0
        // and 1, the first icon sits in slot 2 and starts landing 600 ms after the lines are done.
        if (r.strName == "money" || r.strName == "exp" || dwNow - m_dwLinesDone < 300u * i || r.fZoom <= 0.0f) {
            continue;
        }
        // The zoom falls by 10 a frame from 100 and snaps to 0 once it reaches 10, so an icon
        // lands on its ninth frame. A zoom of 0 excludes the entry from then on, and the sound and
        // sparkle happen once.
        r.fZoom -= 10.0f;
        if (r.fZoom <= 10.0f) {
            r.fZoom = 0.0f;
            if (!r.bLanded) {
                r.bLanded = true;
                PlayUiSoundEffect(49);
                // The row shift comes from the last DrawScoreView, which may have moved the row.
                // All landings share system 0, so a new one restarts it at its own icon.
                Sparkle(m_pParticle[0], rcFirst.left + m_fRowDx + fStep * static_cast<float>(i),
                        rcFirst.top + m_fRowDy);
            }
        }
    }
    if (IsScoreComplete(dwNow)) {
        Show(this, 20006, true);
        const int nStars = StarsShown(dwNow);
        // A loop rather than a single step, so that a long frame in which two stars fall due still
        // starts both sparkles. StarsShown is at most 3, which keeps the particle index within 1
        // to 3.
        while (m_nStarSparkles < nStars) {
            const RECTF rc = hud::Rect(this, 7000 + m_nStarSparkles);
            Sparkle(m_pParticle[1 + m_nStarSparkles], (rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
            ++m_nStarSparkles;
        }
    }
}

// Allows 100 ms per entry on top of two seconds, money and exp included: with five entries it
// turns true 2500 ms after opening. It stays false while the page is not timing.
bool CSorcePage::IsScoreComplete(uint32_t dwNow) const
{
    return m_bTiming && dwNow - m_dwOpenTime >= 2000u + 100u * static_cast<uint32_t>(m_vReward.size());
}

// The smaller of what time allows and what the grade earned. With five rewards the first star is
// due at 2500 ms, the second at 3000 and the third at 3500; grade 2 stops at two. A grade outside
// 1 to 3 shows none.
int CSorcePage::StarsShown(uint32_t dwNow) const
{
    if (!IsScoreComplete(dwNow)) {
        return 0;
    }
    const uint32_t dwSince = dwNow - m_dwOpenTime - (2000u + 100u * static_cast<uint32_t>(m_vReward.size()));
    const int nByTime = dwSince >= 1000 ? 3 : dwSince >= 500 ? 2 : 1;
    const int nGrade = m_cGrade >= 1 && m_cGrade <= 3 ? m_cGrade : 0;
    return nByTime < nGrade ? nByTime : nGrade;
}

// Returns the panel unchanged unless it overlaps the main player's name plate. Otherwise
// StandClear gets the plate, the text lines, the listed controls and the design area to find
// another place.
RECTF CSorcePage::RewardPanelClearOfPlate(const RECTF& rcPanel, const RECTF& rcLines)
{
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    RECTF plate{0.0f, 0.0f, 0.0f, 0.0f};
    if (!pMain || !pMain->NamePlateBox(&plate.left, &plate.right, &plate.top, &plate.bottom) ||
        !hud::Overlap(rcPanel, plate)) {
        return rcPanel;
    }
    // Eight slots are exactly enough: the plate, the lines and the six controls below. Adding a
    // control to that list requires a larger array.
    RECTF avoid[8];
    int n = 0;
    avoid[n++] = plate;
    if (hud::Width(rcLines) > 0.0f) {
        avoid[n++] = rcLines;
    }
    for (unsigned int nID : {1004u, 1005u, 7000u, 7001u, 7002u, 20006u}) {
        avoid[n++] = hud::Rect(this, nID);
    }
    return hud::StandClear(rcPanel, avoid, n,
                           RECTF{0.0f, static_cast<float>(vx::graphics::GetDesignWidth()), 0.0f,
                                 static_cast<float>(vx::graphics::GetDesignHeight())});
}

void CSorcePage::DrawScoreView(uint32_t dwNow)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const RECTF rcPortrait = hud::Rect(this, 1004);
    vx::graphics::RenderTexture(rcPortrait.left + m_fPortraitOffset, rcPortrait.top, hud::Width(rcPortrait),
                                hud::Height(rcPortrait), 0xFFFFFFFF, m_hPortrait, false);
    const RECTF rcBanner = hud::Rect(this, 1005);
    vx::graphics::RenderTexture(rcBanner.left, rcBanner.top, hud::Width(rcBanner), hud::Height(rcBanner), 0xFFFFFFFF,
                                m_hBanner, false);
    vx::ui::TypeFont* pFont = Font();
    const int nLines = LineCount();
    // While the lines animate, m_nLine is both the number of finished lines and the index of the
    // glowing one.
    const int nShown = m_bLinesDone ? nLines : m_nLine;
    // A dark panel under the lines that are shown.
    RECTF rcLines{0.0f, 0.0f, 0.0f, 0.0f};
    if (nShown > 0) {
        const RECTF rcTop = hud::Rect(this, 1006);
        const RECTF rcLast = hud::Rect(this, 1006 + (nShown < nLines ? nShown : nLines) - 1);
        // The top edge comes from the last shown line and the bottom edge from the first, since
        // the layout is taken to stack later lines upwards. A layout running the other way would
        // need the two swapped.
        rcLines = RECTF{rcTop.left - 12.0f, rcTop.right + 12.0f, rcLast.top - 8.0f, rcTop.bottom + 8.0f};
        Quad(rcLines, 0xc0141008);
    }
    // Goes one past the finished lines on purpose: the line at nShown gets its glow only, and its
    // text follows when UpdateScore advances.
    for (int i = 0; i < nLines && i <= nShown; ++i) {
        const RECTF rc = hud::Rect(this, 1006 + i);
        if (i == m_nLine && !m_bLinesDone && m_bPortraitArrived && dwNow - m_dwPortraitArrived >= 500) {
            const uint32_t a = static_cast<uint32_t>(m_nGlow > 255 ? 255 : m_nGlow);
            vx::graphics::RenderTexture(rc.right, rc.top, hud::Height(rc) * 4.0f, hud::Height(rc),
                                        (a << 24) | 0xFFFFFF, m_hGlow, false);
        }
        if (pFont && i < nShown) {
            pFont->BeginRenderText();
            // The label light, with a shadow, as the numbers beside it.
            pFont->RenderText(rc.left + 1.0f, rc.top - 1.0f, hud::Text(40205 + i), 0xFF000000, 1.3f);
            pFont->RenderText(rc.left, rc.top, hud::Text(40205 + i), kLabelColour, 1.3f);
            pFont->RenderText(rc.left + hud::Width(rc) / 2.0f, rc.top, m_szLine[i], 0xFFFFFFFF, 1.3f);
            pFont->EndRenderText();
        }
    }
    if (!m_bLinesDone) {
        return;
    }
    const RECTF rcFirst = hud::Rect(this, 20003);
    const RECTF rcSize = hud::Rect(this, 20004);
    const float fStep = hud::Width(rcSize) + hud::Width(hud::Rect(this, 20002));
    const bool bComplete = IsScoreComplete(dwNow);
    GameManager* pManager = GameManager::GetInstance();
    // A dark panel under the reward row, its amounts and new-goods marks: the
    // icons read over the scene and cover no name plate of an actor.
    int nFirstSlot = -1;
    int nLastSlot = -1;
    for (size_t i = 0; i < m_vReward.size(); ++i) {
        if (m_vReward[i].strName != "money" && m_vReward[i].strName != "exp") {
            // Records the first and last occupied slots, so the panel leaves out leading slots
            // used by money and exp. Such entries between two goods still lie inside it.
            nFirstSlot = nFirstSlot < 0 ? static_cast<int>(i) : nFirstSlot;
            nLastSlot = static_cast<int>(i);
        }
    }
    if (nFirstSlot >= 0) {
        const float fLeft = rcFirst.left + fStep * static_cast<float>(nFirstSlot) - 12.0f;
        const float fRight = rcFirst.left + fStep * static_cast<float>(nLastSlot) + hud::Width(rcSize) + 12.0f;
        const RECTF rcPanel{fLeft, fRight, rcFirst.top - 8.0f, rcFirst.top + hud::Height(rcSize) + 30.0f};
        m_rcRewardPanel = RewardPanelClearOfPlate(rcPanel, rcLines);
        // Icons are placed from the layout plus this shift, so they follow the panel wherever it
        // was moved. Both values are 0 when it stayed in place.
        m_fRowDx = m_rcRewardPanel.left - rcPanel.left;
        m_fRowDy = m_rcRewardPanel.top - rcPanel.top;
        Quad(m_rcRewardPanel, 0xc0141008);
    }
    char szAmount[32];
    for (size_t i = 0; i < m_vReward.size(); ++i) {
        const tagScorePageReward& r = m_vReward[i];
        // Must skip the same entries as the loop in UpdateScore, otherwise an icon would show
        // before its landing starts.
        if (r.strName == "money" || r.strName == "exp" || dwNow - m_dwLinesDone < 300u * i) {
            continue;
        }
        const float fGrow = r.fZoom;
        const float x = rcFirst.left + m_fRowDx + fStep * static_cast<float>(i);
        const float y = rcFirst.top + m_fRowDy;
        // The remaining zoom is added on every side: at 100 an icon is drawn 200 wider and higher
        // than its slot, and it shrinks to the slot as it lands.
        const RECTF rc = {x - fGrow, x + hud::Width(rcSize) + fGrow, y - fGrow, y + hud::Height(rcSize) + fGrow};
        pManager->RenderGoodsAndPinzhiBg(rc, r.strName.c_str(), 0, 0xFFFFFFFF);
        if (bComplete && pFont) {
            // The format string comes from the text table, so text 10512 must hold exactly one
            // integer placeholder.
            vx::format::Format(szAmount, sizeof(szAmount), hud::Text(10512), r.nAmount);
            pFont->BeginRenderText();
            pFont->RenderText(rc.left + 1.0f, rc.top - 1.0f, szAmount, 0xFF000000, 0.8f);
            pFont->RenderText(rc.left, rc.top, szAmount, 0xffd8cab4u, 0.8f);
            if (r.byValue) {
                pFont->RenderText(rc.left, rc.bottom, hud::Text(11597), 0xff31ff00u, 0.8f);
            }
            pFont->EndRenderText();
        }
    }
    if (bComplete) {
        const int nStars = StarsShown(dwNow);
        for (int i = 0; i < 3; ++i) {
            const RECTF rc = hud::Rect(this, 7000 + i);
            // The base icon is drawn for all three places and the star laid over the earned ones,
            // so a low grade still shows three places.
            hud::Icon(0, 200, rc);
            if (i < nStars) {
                hud::Icon(0, 37, rc);
            }
        }
        if (m_nGeneralExp != 0) {
            hud::Icon(14, 3, hud::Rect(this, 90004));
            hud::Icon(0, 98, hud::Rect(this, 90005));
            if (pFont) {
                const RECTF rc = hud::Rect(this, 90006);
                pFont->BeginRenderText();
                pFont->RenderText(rc.left, rc.top, m_szGeneralExp, 0xFFFFFFFF, 1.0f);
                pFont->EndRenderText();
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        // System 0 is advanced in every frame, a star's system only after its sparkle was started.
        // The elapsed time is turned from milliseconds into seconds, 16 becoming 0.016.
        if (m_pParticle[i] && (i == 0 || i <= m_nStarSparkles)) {
            m_pParticle[i]->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
            m_pParticle[i]->draw();
        }
    }
    (void)pUI;
}

// ---- Card view ----

void CSorcePage::EnterPhase(int nPhase, uint32_t dwNow)
{
    // Common entry for phases 1 to 4; Open and Close put the page back to phase 0 directly. Phase
    // 0 flies the cards in, 1 runs the first highlight, 2 turns cards over, 3 runs the second
    // highlight and 4 shows the final state. Timers and highlight are reset first, so the branches
    // below may override them, as phase 2 does with m_bTurning.
    m_nPhase = nPhase;
    m_dwPhaseStart = dwNow;
    m_dwHighlightStep = dwNow;
    m_nHighlight = 0;
    m_bTurning = false;
    if (nPhase == 1) {
        // Only the first four places are swapped, each with any of the eight. This affects the
        // path of the highlight, not the outcome, which is in each card's nState.
        for (int i = 0; i < 4; ++i) {
            const int j = cc::random::Range(0, 7);
            const int t = s_nOrder[i];
            s_nOrder[i] = s_nOrder[j];
            s_nOrder[j] = t;
        }
        Show(this, 90007, false);
    } else if (nPhase == 2) {
        for (tagCard& card : m_cards) {
            // Revealed is sticky within one opening. Cards that already have a state are marked
            // here, which removes them from the second highlight round.
            card.bRevealed = card.bRevealed || card.nState != 0;
            card.nTurn = 0;
        }
        m_bTurning = true;
    } else if (nPhase == 3) {
        int n = 0;
        int nLast = 0;
        for (int i = 0; i < kCardCount && n < 4; ++i) {
            if (!m_cards[i].bRevealed) {
                m_nSecondList[n++] = i;
                nLast = i;
            }
        }
        // Fills the list up to four with the last card found, so the highlight has four valid
        // entries. If only cards 2 and 5 are unrevealed, the list is 2, 5, 5, 5 before shuffling;
        // if none are, it is card 0 four times.
        for (; n < 4; ++n) {
            m_nSecondList[n] = nLast;
        }
        for (int i = 0; i < 2; ++i) {
            const int j = cc::random::Range(0, 3);
            const int t = m_nSecondList[i];
            m_nSecondList[i] = m_nSecondList[j];
            m_nSecondList[j] = t;
        }
        Show(this, 90007, false);
        // Both ways out are hidden while the second draw plays and come back in phase 4. The draw
        // button does not, so there is no third draw.
        Show(this, 20000, false);
        Show(this, 20005, false);
    }
}

void CSorcePage::UpdateCards(uint32_t dwNow)
{
    switch (m_nPhase) {
    case 0: {
        // Set by PressDraw, which needs the draw button visible. That button first appears below
        // once the cards are home, so the fly-in has finished by the time this is taken.
        if (m_bOpenPtCard) {
            EnterPhase(1, dwNow);
            break;
        }
        bool bNear = true;
        for (tagCard& card : m_cards) {
            if (card.fOffset < 0.0f) {
                card.fOffset = card.fOffset + kFlyStep > 0.0f ? 0.0f : card.fOffset + kFlyStep;
            } else if (card.fOffset > 0.0f) {
                card.fOffset = card.fOffset - kFlyStep < 0.0f ? 0.0f : card.fOffset - kFlyStep;
            }
            // Tested after the move. Once every card is within one step of home, all are snapped
            // to 0 so that none stops slightly off its place.
            bNear = bNear && card.fOffset > -kFlyStep && card.fOffset < kFlyStep;
        }
        if (bNear) {
            for (tagCard& card : m_cards) {
                card.fOffset = 0.0f;
            }
            Show(this, 90007, true);
        }
        break;
    }
    case 1:
        if (dwNow - m_dwHighlightStep >= kStepMs) {
            m_dwHighlightStep = dwNow;
            // The last card also stays lit for a full step before the phase changes, so index 7 is
            // reached and shown.
            if (m_nHighlight >= kCardCount - 1) {
                EnterPhase(2, dwNow);
            } else {
                ++m_nHighlight;
            }
        }
        break;
    case 2:
        if (m_bOpenGoldCard) {
            EnterPhase(3, dwNow);
            break;
        }
        if (m_bTurning && dwNow - m_dwPhaseStart >= kStepMs) {
            bool bAny = false;
            for (tagCard& card : m_cards) {
                // Cards in state 2 turn for 20 frames. The frame after that finds nothing left to
                // advance and ends the turning; with no such card it ends at once.
                if (card.nState == 2 && card.nTurn < 20) {
                    ++card.nTurn;
                    bAny = true;
                }
            }
            if (!bAny) {
                m_bTurning = false;
                // Opens the way for the second draw: PressDraw ignores presses until this is set,
                // and DrawCardView changes the button's look and text by it.
                m_bFreeDone = true;
                Show(this, 90007, true);
                Show(this, 20000, true);
                Show(this, 20005, true);
            }
        }
        break;
    case 3:
        if (dwNow - m_dwHighlightStep >= kStepMs) {
            m_dwHighlightStep = dwNow;
            if (m_nHighlight >= 3) {
                EnterPhase(4, dwNow);
            } else {
                ++m_nHighlight;
            }
        }
        break;
    case 4:
        // Phase 4 has no successor, so this guard makes the reveal and the buttons happen once
        // instead of in every frame.
        if (!m_bPaidDone) {
            m_bPaidDone = true;
            for (tagCard& card : m_cards) {
                card.bRevealed = card.bRevealed || card.nState != 0;
            }
            Show(this, 20000, true);
            Show(this, 20005, true);
        }
        break;
    default: break;
    }
    for (tagCard& card : m_cards) {
        if (card.nState == 1) {
            card.nPulse += card.nPulseDir;
            // Bounces the frame's alpha between 5 and 254. Clamping at both ends keeps it within
            // one byte, as DrawCard shifts it straight into the colour.
            if (card.nPulse >= 254 || card.nPulse <= 5) {
                card.nPulse = card.nPulse >= 254 ? 254 : 5;
                card.nPulseDir = -card.nPulseDir;
            }
        }
    }
}

bool CSorcePage::IsFaceDown(int i) const
{
    const tagCard& card = m_cards[i];
    switch (m_nPhase) {
    case 0: return card.nState == 2;
    // The face changes at turn 10, when CardRect makes the card narrowest, so the swap looks like
    // a flip. Before that the card is still drawn face up.
    case 2: return card.nState == 2 && card.nTurn >= 10;
    case 3: return card.bRevealed && card.nState == 2;
    // In the final phase only the top row keeps its backs. The bottom row is drawn face up
    // whatever its state.
    case 4: return i < 4 && card.nState == 2;
    default: return false;
    }
}

RECTF CSorcePage::CardRect(const tagCard& card) const
{
    RECTF rc = card.rcLayout;
    rc.left += card.fOffset;
    rc.right += card.fOffset;
    // Turning: narrower by 13 a side per frame for ten frames, then wider again.
    if (m_nPhase == 2 && card.nState == 2 && card.nTurn > 0 && card.nTurn < 20) {
        // Turn 4 takes 52 off each side, turn 10 the maximum of 130, and turn 16 is back at 52. At
        // 0 and 20 the card has its full width.
        const float d = 13.0f * static_cast<float>(card.nTurn <= 10 ? card.nTurn : 20 - card.nTurn);
        rc.left += d;
        rc.right -= d;
    }
    return rc;
}

void CSorcePage::DrawCard(tagCard& card, bool bFaceDown, bool bTopRow)
{
    const RECTF rc = CardRect(card);
    if (bFaceDown) {
        hud::Icon(15, 2, rc);
        return;
    }
    // A won card's pulsing frame glows around it, behind the card, which stays readable.
    const bool bPulse = card.nState == 1 && m_nPhase != 1 && !(m_nPhase == 3 && !bTopRow);
    if (bPulse) {
        const uint32_t a = static_cast<uint32_t>(card.nPulse);
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(hud::Grow(rc, 15.0f, 10.0f), m_wPulse, false, (a << 24) | 0xFFFFFF);
        vx::ui::Static::DrawImageEnd();
    }
    if (bTopRow) {
        hud::Icon(15, 3, rc);
    } else {
        hud::Icon(6, 9, rc);
    }
    // Quality selects the frame image with an offset of 4, so quality 0 uses image 4.
    hud::Icon(15, static_cast<unsigned int>(card.nQuality + 4), rc);
    const RECTF rcIconSize = hud::Rect(this, 90008);
    float fInset = 0.0f;
    if (m_nPhase == 2 && card.nState == 2 && card.nTurn > 0 && card.nTurn < 20) {
        // The icon narrows along with the card, by 4 a side per step. An icon 72 wide has a half
        // width of 36, which the full inset of 40 takes below zero, and the check below then skips
        // it.
        fInset = 4.0f * static_cast<float>(card.nTurn <= 10 ? card.nTurn : 20 - card.nTurn);
    }
    const float cx = (rc.left + rc.right) / 2.0f;
    const float cy = (rc.top + rc.bottom) / 2.0f;
    const float hw = hud::Width(rcIconSize) / 2.0f - fInset;
    const float hh = hud::Height(rcIconSize) / 2.0f;
    if (hw > 0.0f) {
        hud::Icon(static_cast<unsigned int>(card.nImageSet), static_cast<unsigned int>(card.nIcon),
                  RECTF{cx - hw, cx + hw, cy - hh, cy + hh});
    }
    if (vx::ui::TypeFont* pFont = Font()) {
        unsigned int dwColor = 0xFFFFFFFF;
        int nFrame = 0;
        // Only the colour is used here, for the label; the frame number is an output the call
        // requires.
        gm::GetGoodsColorAndIconID(card.nQuality, dwColor, nFrame);
        const float h = hud::Height(hud::Rect(this, 90009));
        pFont->BeginRenderText();
        TextCentred(pFont, RECTF{rc.left, rc.right, rc.top - h, rc.top}, card.szLabel, dwColor, 0.8f);
        pFont->EndRenderText();
    }
}

void CSorcePage::DrawCardView(uint32_t dwNow)
{
    (void)dwNow;
    // Repeated every frame, after the dialog has drawn itself. It also turns off 6000 and 1001 to
    // 1003, which ShowGroups shows as part of the card group, so they stay hidden from the
    // following frame on.
    for (unsigned int nID : {7000u, 7001u, 7002u, 5000u, 5001u, 5002u, 5003u, 5004u, 5005u, 6000u, 1001u, 1002u,
                             1003u}) {
        Show(this, nID, false);
    }
    const RECTF rcTitle = hud::Rect(this, 20001);
    vx::graphics::RenderTexture(rcTitle.left, rcTitle.top, hud::Width(rcTitle), hud::Height(rcTitle), 0xFFFFFFFF,
                                m_hTitle, false);
    for (int i = 0; i < kCardCount; ++i) {
        DrawCard(m_cards[i], IsFaceDown(i), i < 4);
    }
    if (m_nPhase == 1 || m_nPhase == 3) {
        // Phase 1 walks all eight places of s_nOrder, phase 3 the four of m_nSecondList.
        // EnterPhase resets m_nHighlight to 0, so an index from the longer list cannot carry over
        // to the shorter one.
        const int nCard = m_nPhase == 1 ? s_nOrder[m_nHighlight] : m_nSecondList[m_nHighlight];
        vx::ui::Static::DrawImageBegin(6);
        vx::ui::Static::DrawImage(hud::Grow(CardRect(m_cards[nCard]), 15.0f), m_wHighlight, false, 0xFFFFFFFF);
        vx::ui::Static::DrawImageEnd();
    }
    vx::ui::TypeFont* pFont = Font();
    if (Shown(this, 90007)) {
        // The button is painted by hand; the control supplies its visibility and rectangle. While
        // pressed, the enlarged rectangle stored by TouchBegan is used, and the text and price
        // move with it.
        RECTF rc = m_bDrawPressed ? m_rcDrawPressed : hud::Rect(this, 90007);
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(rc, m_bFreeDone ? m_wButton4 : m_wButton, false, 0xFFFFFFFF);
        vx::ui::Static::DrawImageEnd();
        if (pFont) {
            pFont->BeginRenderText();
            TextCentred(pFont, rc, hud::Text(m_bFreeDone ? 160150 : 2679), 0xFFFFFFFF, 1.0f);
            if (m_bFreeDone) {
                char szPrice[64];
                // The price is read from card 4, the same card PressDraw checks the player's gold
                // or money against. The two must keep using the same card.
                vx::format::Format(szPrice, sizeof(szPrice), hud::Text(30056), m_cards[4].nPrice);
                const float h = static_cast<float>(pFont->GetFontSize());
                TextCentred(pFont, RECTF{rc.left, rc.right, rc.top - h - 4.0f, rc.top - 4.0f}, szPrice, 0xFFFFFFFF,
                            1.0f);
            }
            pFont->EndRenderText();
        }
        if (m_bFreeDone) {
            hud::Icon(0, 29, RECTF{rc.right, rc.right + 32.0f, rc.top - 32.0f, rc.top});
        }
    }
    if (pFont && ShowsSkipHint()) {
        pFont->BeginRenderText();
        TextCentred(pFont, hud::Rect(this, 90010), hud::Text(160151), 0xFF000000, 1.2f);
        pFont->EndRenderText();
    }
}

void CSorcePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    // Animations advance from this method, so outside a fight map the page neither draws nor
    // progresses, even if it is visible.
    if (!pScene || !pScene->isfightmap) {
        return;
    }
    CInterface* pTable = Table();
    if (CFailPage* pFail = pTable ? pTable->GetFailPage() : nullptr; pFail && pFail->IsVisible()) {
        // The result page and the fail page exclude each other: while this one draws, a visible
        // fail page is closed.
        pFail->Close();
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    if (!m_bCardView) {
        // State is advanced before drawing, so a frame shows its own progress. The dim layer comes
        // next, then the dialog's controls, then the hand-drawn parts on top.
        UpdateScore(dwNow, vx::time::GetTimeElapse());
        // The scene dimmed as under the card view, so the lines read over any scene.
        Quad(RECTF{0.0f, static_cast<float>(vx::graphics::GetDesignWidth()), 0.0f,
                   static_cast<float>(vx::graphics::GetDesignHeight())},
             0x7d000000);
        vx::ui::Dialog::Render();
        DrawScoreView(dwNow);
        return;
    }
    UpdateCards(dwNow);
    Quad(RECTF{0.0f, static_cast<float>(vx::graphics::GetDesignWidth()), 0.0f,
               static_cast<float>(vx::graphics::GetDesignHeight())},
         0x7d000000);
    Show(this, 20006, false);
    vx::ui::Dialog::Render();
    DrawCardView(dwNow);
}

// ---- Draws and buttons ----

void CSorcePage::SendDraw()
{
    // Both draws use this same request, and nothing set here tells the first from the second.
    stGetLotteryItemCmd cmd;
    Cmd::InitCommand(cmd, 1, 77);
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,index:%d]\n", 1, 77,
                          static_cast<int>(cmd.dwIndex));
    PlayUiSoundEffect(18);
}

// The first press starts the first draw, a second one after the cards have turned starts the
// priced draw, and anything further is ignored. The flags set here are picked up by UpdateCards,
// which changes the phase on the next frame.
void CSorcePage::PressDraw()
{
    if (!Shown(this, 90007) || m_bOpenGoldCard) {
        return;
    }
    if (!m_bOpenPtCard) {
        m_bOpenPtCard = true;
        SendDraw();
        return;
    }
    if (!m_bFreeDone) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    const CPlayer* pPlayer = pManager->GetMainPlayer();
    const tagCard& priced = m_cards[4];
    // Compared in 64 bits, so a large balance is not cut down or misread as negative. Currency 2
    // is checked against gold and offers to buy more, currency 1 against money and gives a notice.
    if (pPlayer && priced.nCurrency == 2 && static_cast<int64_t>(pPlayer->GetGold()) < priced.nPrice) {
        if (CMsgBoxPage* pBox = Table() ? Table()->GetMsgBoxPage() : nullptr) {
            pBox->Open(hud::Text(180371), EMSG_YESNO, ScoreBuyGold, ScoreCancelBuyGold, 180431, 30137, 30140, false,
                       false);
        }
    } else if (pPlayer && priced.nCurrency == 1 && static_cast<int64_t>(pPlayer->GetMoney()) < priced.nPrice) {
        pManager->TNotify(38038, "#00ccff", nullptr, nullptr);
    }
    // Sent in every case: the server decides.
    m_bOpenGoldCard = true;
    SendDraw();
}

bool CSorcePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bTaken = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // Checked after the base class has handled the touch, since the additions below apply to a
    // visible page only.
    if (!IsVisible()) {
        return bTaken;
    }
    const cc::CCPoint pt = m_ptTouch;
    const RECTF rcDraw = hud::Rect(this, 90007);
    if (Shown(this, 90007) && !m_bOpenGoldCard && hud::Inside(rcDraw, pt.x, pt.y)) {
        m_rcDrawPressed = hud::Grow(rcDraw, 2.5f);
        m_bDrawPressed = true;
    }
    // A touch anywhere skips a running highlight: phase 1 jumps to turning the cards, phase 3 to
    // the final state. The draw itself was already sent, so the result is not affected.
    if (m_bCardView && m_bOpenPtCard) {
        if (m_nPhase == 1) {
            EnterPhase(2, vx::time::GetCurTime());
        } else if (m_nPhase == 3) {
            EnterPhase(4, vx::time::GetCurTime());
        }
    }
    // With a flag of 0 from the settlement message, any touch closes the page and leaves the
    // scene, in the score view as well as the card view.
    if (m_byRewardFlag == 0) {
        Close();
        ReturnToMainLoopGame();
        return true;
    }
    return bTaken;
}

bool CSorcePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // Cleared wherever the finger is lifted, so the button cannot stay enlarged after a drag off
    // it.
    m_bDrawPressed = false;
    return vx::ui::Dialog::TouchEnded(pTouch, pEvent);
}

void CSorcePage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (Clicked(this, 20000)) {
        PlayUiSoundEffect(3);
        Close();
        ReturnToMainLoopGame();
        return;
    }
    if (Clicked(this, 20005)) {
        GameManager* pManager = GameManager::GetInstance();
        CPlayer* pPlayer = pManager->GetMainPlayer();
        // Fighting again needs at least five free bag places. With four or fewer, or without a
        // player, a notice appears and the page stays open so that the other choices remain.
        if (!pPlayer || pPlayer->GetFreePosCountInBags() <= 4) {
            pManager->TNotify(30633, "#00ccff", nullptr, nullptr);
            return;
        }
        PlayUiSoundEffect(3);
        if (CEssentialInformation* pInfo = Table() ? Table()->GetEssentialInformation() : nullptr) {
            // As its opening resets it: the next opening restarts the fight clock.
            pInfo->m_nOutputCurrent = 0;
            pInfo->m_nOutputMax = 0;
            pInfo->m_nSceneOver = 0;
            pInfo->m_bTrialMode = false;
            pInfo->m_bTrialEndSent = false;
            if (vx::ui::Window* pSide = pInfo->GetControl(1004)) {
                pSide->ShowWindow(false);
            }
            pInfo->m_nLastState = -1;
        }
        // The scene id is taken before the page closes and the change begins. Without a scene it
        // is 0, and EnterSceneAgain falls back to scene 1000 if no level is configured for it.
        CScene* pScene = pManager->GetCurrentScene();
        const int nSceneID = pScene ? pScene->GetSceneID() : 0;
        Close();
        EnterSceneAgain(nSceneID);
        return;
    }
    if (Clicked(this, 20006)) {
        PlayUiSoundEffect(3);
        ShowCardView();
        return;
    }
    if (Clicked(this, 90007)) {
        PressDraw();
    }
}

void ScoreBuyGold(void* pParam)
{
    (void)pParam;
    CInterface* pTable = Table();
    // Confirm handler of the box opened by PressDraw. It hands the result page to the mall, or
    // null when the page table is missing.
    OpenCShoppingMallPage(0, pTable ? pTable->GetScorePage() : nullptr);
}

void ScoreCancelBuyGold(void* pParam)
{
    (void)pParam;
    CInterface* pTable = Table();
    CSorcePage* pPage = pTable ? pTable->GetScorePage() : nullptr;
    // Makes the result page the popup again after the offer is declined, but only while it is
    // visible; a page closed in the meantime must not become a popup. The draw request has already
    // been sent by PressDraw and is not taken back here.
    if (pPage && pPage->IsVisible()) {
        pPage->BeginPopup();
    }
}
