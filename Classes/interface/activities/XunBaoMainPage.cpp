/*
 * Runs a dice-driven treasure hunt: a tap asks the server for a run, the answer rolls the die and
 * walks the player, and later answers become record lines and dialog messages. m_nState carries
 * the run: 0 is idle, 2 rolls, 3 holds the face, 4 waits for arrival, then 0 again. BeginSceneHunt
 * starts that chain and StepRun, called from Render, moves it on, so it advances only while the
 * page is drawn. The cool-down is a separate clock in the same pass that swaps the run and buy
 * controls for the one that ends it.
 */
#include "interface/activities/XunBaoMainPage.h"

#include <algorithm>
#include <cstring>

#include "data/RoadMapManager.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/activities/XunbaoDialogPage.h"
#include "interface/framework/DaojishiPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/EnemyBossNameBarPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"

namespace {

using pages::Main;
using pages::Pages;

// The scene, by GetSceneID, where the chest, the frames at 1009 and 1011 and the steps-left
// control are off. Road data is keyed by GetSceneConfigID instead, so the two ids must not be
// mixed.
constexpr int kHuntPlainScene = 963;
constexpr size_t kHuntRecords = 3;
// Wrap width at full scale. DrawRecords draws at 0.8, and 379 * 0.8 = 303.2 is its offset from the
// right edge, so the three numbers change together.
constexpr float kHuntRecordWidth = 379.0f;
// Five minutes, used when a type 2 answer starts a cool-down; HandleTips brings its own duration.
constexpr int kHuntCoolDownMillis = 300000;

CXunBaoMainPage* HuntBoard() { return pages::Get(&CInterface::GetXunBaoMainPage); }

CXunbaoDialogPage* HuntBoardDialog() { return pages::Get(&CInterface::GetXunbaoDialogPage); }

// Reads a variable of the main player. Without a player the result is 0, which callers cannot tell
// from a stored 0: no runs left, road 0, cell 0.
int HuntVar(const char* pszName)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(pszName) : 0;
}

int HuntSceneID()
{
    CScene* s = gm::GetCurrentScene();
    return s ? s->GetSceneID() : 0;
}

// Both: a record line and the dialog's message.
void HuntBoth(CXunBaoMainPage* pBoard, const char* pszText)
{
    pBoard->AddRecord(pszText);
    if (CXunbaoDialogPage* d = HuntBoardDialog()) {
        d->Open(1, pszText);
    }
}

void HuntDialogMessage(const char* pszText)
{
    if (CXunbaoDialogPage* d = HuntBoardDialog()) {
        d->Open(1, pszText);
    }
}

}  // namespace

CXunBaoMainPage::~CXunBaoMainPage()
{
    vx::graphics::DeleteTexture(m_hDigits);
    vx::graphics::DeleteTexture(m_hCoolDown);
    vx::graphics::DeleteTexture(m_hCaption);
    delete m_pBuff;
}

bool CXunBaoMainPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    if (vx::ui::Window* w = GetControl(3000)) {
        w->SetCanBeActive(false);
    }
    m_dieAnim.dwAnimID = 13;
    m_nState = 0;
    m_nDieValue = 6;
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Owned by the page and deleted in the destructor; Render tests it for null before use.
    m_pBuff = vx::ui::ParticleSystemQuad::create("particles_effect/xunbaobuff.plist");
    return bLoaded;
}

void CXunBaoMainPage::ShowControl(unsigned int nID, bool bShow)
{
    if (vx::ui::Window* w = GetControl(nID)) {
        w->ShowWindow(bShow);
    }
}

// ---- Opening and closing ----

void CXunBaoMainPage::Open()
{
    // A font missing at Create gets a second chance here, since Render stops early without one.
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    m_nState = 0;
    m_nDieValue = 6;
    m_dieAnim = vx::ui::Manager::tagSequecenAnim{13, 0, 0};
    // Zero makes StepStepsLeft measure the road again, since the scene may differ from the last
    // opening.
    m_nRoadCells = 0;
    m_nIdleAlpha = 255;
    m_fIdleGrowth = 0.0f;
    m_fPointer = 0.0f;
    m_bIdleRunning = true;
    // The wait before the fade lasts 20 frame times: at 16 ms a frame, DrawIdleDie starts fading
    // after 320 ms.
    m_dwIdleNext = vx::time::GetCurTime() + 20 * vx::time::GetTimeElapse();
    m_bRecordsShown = true;
    ShowControl(2001, true);
    ShowControl(1007, true);
    ShowControl(1000, true);
    ShowControl(2002, HuntSceneID() != kHuntPlainScene);
    // Handles left from an earlier Open without a Close are released before they are overwritten.
    vx::graphics::DeleteTexture(m_hDigits);
    vx::graphics::DeleteTexture(m_hCoolDown);
    vx::graphics::DeleteTexture(m_hCaption);
    m_hDigits = vx::graphics::CreateTexture("interfacetexture/jineng_putong2.png");
    m_hCoolDown = vx::graphics::CreateTexture("interfacetexture/jineng_putong2.png");
    m_hCaption = vx::graphics::CreateTexture("interfacetexture/loading_3.png");
    m_nChestLevel = HuntVar("dj_baoxianglevel");
    // m_bBuyOffered survives closing and keeps DrawHuntTimes from offering again, so a player who
    // returns still without runs gets this page instead.
    if (m_bBuyOffered && HuntVar("scenehunttimes") < 1) {
        OpenDaoshu(hud::Text(130117), 0, false);
    }
    PlayUiSoundEffect(1);
    BeginPopup();
}

void CXunBaoMainPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    vx::graphics::DeleteTexture(m_hDigits);
    vx::graphics::DeleteTexture(m_hCoolDown);
    vx::graphics::DeleteTexture(m_hCaption);
    // Zeroed so that the destructor and a later Open do not pass on a released handle.
    m_hDigits = m_hCoolDown = m_hCaption = 0;
}

// ---- Server answers ----

bool CXunBaoMainPage::RequestRun()
{
    // Only an idle page with a player may ask. True means the request was sent, not granted: the
    // state stays 0 until a type 0 answer in BeginSceneHunt moves it to 2.
    if (m_nState != 0 || !Main()) {
        return false;
    }
    vx::console::OutputEx(6, "sendMsg MSG_CG_BEGIN_SCENEHUNT\n");
    // Bytes 0 and 1 hold the command and parameter, 32 sits at offset 6 and 1 at offset 20; the
    // rest stays zero. Offset 6 is not a multiple of four, hence memcpy rather than a write
    // through a cast pointer.
    uint8_t b[32] = {};
    b[0] = 1;
    b[1] = 247;
    const uint32_t dwSubID = 32, dwOne = 1;
    std::memcpy(b + 6, &dwSubID, 4);
    std::memcpy(b + 20, &dwOne, 4);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(b), static_cast<int>(sizeof(b)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,runtype:%d ,runstepnum:%d ,retstepnum:%d]\n", 1,
                          247, 0, 0, 0);
    return true;
}

// Sets the remaining time and its time stamp as a pair. StepCoolDown moves both on together, so
// changing one alone would shift the end.
void CXunBaoMainPage::StartCoolDown(int nMillis)
{
    m_nCoolRemain = nMillis;
    m_dwCoolStart = vx::time::GetCurTime();
    m_bCoolDown = true;
}

// Type 0 stores the die face and three walk values for StepRun and starts the roll; types 1 and 2
// give a notice and leave the page idle. Another type changes neither the state nor the cool-down.
void CXunBaoMainPage::BeginSceneHunt(int nType, int nSteps, int w1, int w2, int w3)
{
    // Holds back the buy offer in DrawHuntTimes until HandleTips has reported an outcome.
    m_bOutcome = false;
    if (nType == 2) {
        m_nState = 0;
        gm::TNotify(100176, "#00ccff", "", "");
        // A cool-down already running keeps its remaining time; restarting it would push the end
        // back to a full five minutes.
        if (!m_bCoolDown) {
            StartCoolDown(kHuntCoolDownMillis);
        }
    } else if (nType == 1) {
        m_nState = 0;
        gm::TNotify(100175, "#00ccff", "", "");
        m_bCoolDown = false;
    } else if (nType == 0) {
        m_nState = 2;
        m_nDieValue = nSteps;
        m_nWalk[0] = w1;
        m_nWalk[1] = w2;
        m_nWalk[2] = w3;
        PlayUiSoundEffect(19);
        m_bCoolDown = false;
    }
    // Read as the run begins; HandleTips adds it to the first outcome with a number of at least 1
    // and no cool-down.
    m_nDouble = HuntVar("dj_doublereward");
}

void CXunBaoMainPage::HandleQueryAnswer(int nType, int nQuestion, int nExtra)
{
    if (CXunbaoDialogPage* d = HuntBoardDialog()) {
        // The dialog takes the question before the type, so the arguments change places here.
        d->Open(0, nQuestion, nType, nExtra);
    }
}

void CXunBaoMainPage::AddRecord(std::string strLine)
{
    // Makes room before adding, so at most three lines remain: with A, B and C stored, adding D
    // leaves B, C and D.
    while (m_records.size() >= kHuntRecords) {
        m_records.pop_front();
    }
    m_records.push_back(std::move(strLine));
    m_bRecordLinesDirty = true;
}

// Builds the sentence and adds the suffix. A goods name, when given, fills the first slot and the
// number the second; otherwise the number goes alone, or nothing does. pszSuffix must not be null,
// as it is printed with %s.
void CXunBaoMainPage::Outcome(char* pOut, size_t nSize, int nSentenceID, bool bNumber, int nNumber,
                              const char* pszGoods, const char* pszSuffix)
{
    // The sentence id comes from the server: an unknown one is an empty format,
    // and a format the arguments do not fit is shown as it stands.
    const char* pszFormat = hud::Text(nSentenceID);
    char szMain[256];
    if (pszGoods) {
        FormatCut(szMain, sizeof(szMain), pszFormat, pszGoods, nNumber);
    } else if (bNumber) {
        FormatCut(szMain, sizeof(szMain), pszFormat, nNumber);
    } else {
        FormatCut(szMain, sizeof(szMain), pszFormat);
    }
    vx::format::Format(pOut, nSize, "%s%s", szMain, pszSuffix);
}

void CXunBaoMainPage::HandleTips(int nTipsType, int nNumber, int nGoodsIndex, unsigned char bSuc, int nEventType,
                                 int nCoolTime, int nSentenceID)
{
    vx::console::OutputEx(10,
                          "rev HandleTips[tipsType:%d, number:%d, goodsIndex:%d, bSuc:%d, eventtype:%d, cooltime:%d, "
                          "sentenceID:%d]\n",
                          nTipsType, nNumber, nGoodsIndex, static_cast<int>(bSuc), nEventType, nCoolTime,
                          nSentenceID);
    // The double-reward count is used up by the first outcome that qualifies,
    // whether or not its row shows the suffix.
    char szSuffix[256] = "";
    if (m_nDouble != 0 && nNumber >= 1 && nCoolTime == 0) {
        FormatCut(szSuffix, sizeof(szSuffix), pages::Text(27040), m_nDouble);
        m_nDouble = 0;
    }
    // The goods name, plain and in red (its own string: a long name is never cut).
    std::string strGoods = hud::Text(10227);
    // When the index gives no name, the table is absent or nameid is 0, strGoods stays at text
    // 10227, so the sentence still has something to name.
    const char* pszOrig = CGoods::id2origname(static_cast<unsigned>(nGoodsIndex));
    const zConfigTable* pGoods = GetGoodsTable();
    const int nNameID = pszOrig && pGoods ? pGoods->cellToInt32(pszOrig, "nameid") : 0;
    if (nNameID != 0) {
        strGoods = hud::Text(nNameID);
    }
    const std::string strRed = "<FONT color=#ff0000>" + strGoods + "</FONT>";

    char sz[256];
    char szRecord[256];
    const bool bCool = nCoolTime >= 1;
    const bool bNumber = nNumber >= 1;
    auto plain = [&](bool bWithNumber) { Outcome(sz, sizeof(sz), nSentenceID, bWithNumber, nNumber, nullptr, szSuffix); };
    // The sentence is built twice: with the red markup for the dialog and with the plain name for
    // the record line.
    auto goods = [&] {
        Outcome(sz, sizeof(sz), nSentenceID, true, nNumber, strRed.c_str(), szSuffix);
        Outcome(szRecord, sizeof(szRecord), nSentenceID, true, nNumber, strGoods.c_str(), szSuffix);
        HuntDialogMessage(sz);
        AddRecord(szRecord);
    };
    auto sentenceOnly = [&] { Outcome(sz, sizeof(sz), nSentenceID, false, 0, nullptr, ""); };
    // The type decides where a sentence goes: to both record and dialog, or to the record alone as
    // in 4 and 5. Type 9 decides again by event, and events outside 1, 4, 5 and 7 to 11 show
    // nothing.
    switch (nTipsType) {
    case 0:
    case 1:
    case 2:
    case 7:
    case 8:
        if (bCool) {
            // Type 8 puts the wait into its sentence in whole seconds: 90500 ms shows as 90.
            if (nTipsType == 8) {
                Outcome(sz, sizeof(sz), nSentenceID, true, nCoolTime / 1000, nullptr, "");
            } else {
                sentenceOnly();
            }
            HuntBoth(this, sz);
            StartCoolDown(nCoolTime);
        } else {
            plain(bNumber);
            HuntBoth(this, sz);
        }
        break;
    case 3:
        goods();
        break;
    case 4:
        sentenceOnly();
        AddRecord(sz);
        break;
    case 5:
        sentenceOnly();
        AddRecord(sz);
        // Reads the cached road length anew, as the steps left depend on it; without a map for the
        // scene the old length stays.
        if (CRoadMapManager::GetInstance()->GetRoadMap(SceneConfigID())) {
            m_nRoadCells = RoadLength();
        }
        break;
    case 6:
        HuntBoth(this, hud::Text(27012));
        break;
    case 9:
        if (nEventType == 1) {
            sentenceOnly();
            HuntBoth(this, sz);
        } else if (nEventType == 4 || nEventType == 5) {
            sentenceOnly();
            AddRecord(sz);
        } else if (nEventType == 7 || nEventType == 11) {
            goods();
        } else if (nEventType >= 8 && nEventType <= 10) {
            // Passes the number even when it is 0, unlike the bNumber case above.
            plain(true);
            HuntBoth(this, sz);
        }
        break;
    default:
        break;
    }
    // Set for unknown types too; DrawHuntTimes needs it before it offers more runs.
    m_bOutcome = true;
}

// ---- Roads ----

int CXunBaoMainPage::SceneConfigID() const
{
    CScene* s = gm::GetCurrentScene();
    return s ? s->GetSceneConfigID() : 0;
}

// Counts the cells of the player's current road. The variable name starts with the scene's config
// id, so config 12 reads "12lastroadindex". Without a player the index reads as 0, which selects
// road 0.
int CXunBaoMainPage::RoadLength() const
{
    tagRoadMap* pMap = CRoadMapManager::GetInstance()->GetRoadMap(SceneConfigID());
    if (!pMap) {
        return 0;
    }
    char szVar[32];
    vx::format::Format(szVar, sizeof(szVar), "%dlastroadindex", SceneConfigID());
    const int nRoad = HuntVar(szVar);
    // The road index is the server's: one the map does not have gives no length.
    if (nRoad < 0 || static_cast<size_t>(nRoad) >= pMap->roads.size()) {
        return 0;
    }
    return static_cast<int>(pMap->roads[static_cast<size_t>(nRoad)].cells.size());
}

void CXunBaoMainPage::StepStepsLeft()
{
    if (m_nRoadCells <= 0) {
        m_nRoadCells = RoadLength();
    }
    char szVar[32];
    vx::format::Format(szVar, sizeof(szVar), "%dlastcellindex", SceneConfigID());
    char sz[128];
    // Cell indices count from 0, hence the - 1: 30 cells with the player on cell 12 leave 17. An
    // index past the end shows 0 rather than a negative number.
    FormatCut(sz, sizeof(sz), pages::Text(130081), std::max(0, m_nRoadCells - HuntVar(szVar) - 1));
    hud::SetText(GetControl(2002), sz);
}

// ---- Input ----

void CXunBaoMainPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    CXunbaoDialogPage* pDialog = HuntBoardDialog();
    if (m_bCoolDown && loginui::Clicked(GetControl(1013))) {
        PlayUiSoundEffect(3);
        // Computed once, so that the question's text and the dialog's m_nCost carry the same
        // amount.
        const int nUnits = CoolDownUnits();
        char sz[256];
        FormatCut(sz, sizeof(sz), pages::Text(27042), nUnits);
        if (pDialog) {
            pDialog->Open(0, std::string(sz), -2);
            pDialog->m_nCost = nUnits;
        }
    } else if (loginui::Clicked(GetControl(1007))) {
        PlayUiSoundEffect(3);
        if (pDialog) {
            pDialog->Open(0, std::string(hud::Text(130108)), -3);
        }
    } else if (loginui::Clicked(GetControl(1012))) {
        PlayUiSoundEffect(3);
        m_bRecordsShown = !m_bRecordsShown;
    } else if (loginui::Clicked(GetControl(1000))) {
        RequestRun();
    }
}

bool CXunBaoMainPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Both areas are matched by rectangle, after the base class has had the touch. The flag also
    // makes Render draw the enlarged picture while pressed.
    if (hud::Inside(hud::Rect(this, 1008), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_bLeavePressed = true;
    } else if (hud::Inside(hud::Rect(this, 1010), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_bChestPressed = true;
    }
    return bResult;
}

bool CXunBaoMainPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Sliding off cancels the press, and sliding back does not restore it, since TouchBegan is
    // what sets the flag.
    if (m_bLeavePressed && !hud::Inside(hud::Rect(this, 1008), pt.x, pt.y)) {
        m_bLeavePressed = false;
    }
    if (m_bChestPressed && !hud::Inside(hud::Rect(this, 1010), pt.x, pt.y)) {
        m_bChestPressed = false;
    }
    return bResult;
}

bool CXunBaoMainPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (m_bLeavePressed) {
        m_bLeavePressed = false;
        if (CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr) {
            pBox->Open(hud::Text(27009), EMSG_YESNO, &ConfirmEvent, &CancleEvent, 30136, 30137, 30140, false, false);
            // Closing the box counts the same as answering no.
            pBox->SetCloseEvent(&CancleEvent);
        }
    } else if (m_bChestPressed) {
        m_bChestPressed = false;
        if (HuntSceneID() != kHuntPlainScene) {
            char szName[64];
            // A chest level of 3 asks for "xuenbaobaoxiang3"; Open reads the level from the
            // player.
            vx::format::Format(szName, sizeof(szName), "xuenbaobaoxiang%d", m_nChestLevel);
            OpenGoodsLockPage(this, szName, -1, 1, 0, 0, 0);
        }
    }
    return bResult;
}

// ---- Frame steps ----

void CXunBaoMainPage::StepRun()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    if (m_nState == 2) {
        m_dieAnim.dwCurTime += vx::time::GetTimeElapse();
        const RECTF rc = hud::Rect(this, 1000);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, m_dieAnim, 0xFFFFFFFF,
                                                         hud::Width(rc) / 64.0f);
        // The roll ends when dwTimes reaches 16. It is zeroed because the next roll would
        // otherwise stop on its first frame.
        if (m_dieAnim.dwTimes >= 16) {
            m_dieAnim.dwTimes = 0;
            m_dwStateTime = dwNow;
            m_nState = 3;
        }
    } else if (m_nState == 3) {
        // Holds the face for just over 200 ms. The unsigned difference stays right when the clock
        // wraps past zero.
        if (dwNow - m_dwStateTime >= 201) {
            if (CScene* s = gm::GetCurrentScene()) {
                // Hands the script the three values from the server's answer. State 4 follows even
                // without a scene, and IsArrive is first asked on the next frame.
                s->ExcuteScriptFunction("BeginSceneHunt", m_nWalk[0], m_nWalk[1], m_nWalk[2]);
            }
            m_nState = 4;
        }
    } else if (m_nState == 4) {
        CPlayer* pMain = Main();
        // Arrival is reported with 33 at offset 6, which exactly fills the ten bytes, and frees
        // the page for another request. Without a player the state waits at 4.
        if (pMain && pMain->IsArrive()) {
            vx::console::OutputEx(6, "sendMsg MSG_CG_END_SCENEHUNT\n");
            uint8_t b[10] = {};
            b[0] = 1;
            b[1] = 247;
            const uint32_t dwSubID = 33;
            std::memcpy(b + 6, &dwSubID, 4);
            gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(b), static_cast<int>(sizeof(b)));
            vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 247);
            m_nState = 0;
        }
    }
    if (m_nState != 2 && !m_bCoolDown) {
        // Die values 1 to 6 map to icons 12 to 17, so 4 is icon 15; a value outside that range
        // falls to 18.
        const unsigned int nIcon = m_nDieValue >= 1 && m_nDieValue <= 6 ? 11u + static_cast<unsigned int>(m_nDieValue)
                                                                         : 18u;
        hud::Icon(102, nIcon, hud::Rect(this, 1000));
    }
}

void CXunBaoMainPage::StepCoolDown()
{
    if (m_bCoolDown) {
        const uint32_t dwNow = vx::time::GetCurTime();
        // Takes off the time since the last pass and stamps anew: start 1000, remaining 5000 and
        // now 1016 give 4984. The sum is 64-bit because the clock may exceed an int. Time spent
        // hidden comes off at the next draw.
        m_nCoolRemain = static_cast<int>(static_cast<int64_t>(m_dwCoolStart) + m_nCoolRemain - dwNow);
        m_dwCoolStart = dwNow;
        // The message opens once per cool-down, since the flag drops in the same step.
        if (m_nCoolRemain < 0) {
            m_nCoolRemain = 0;
            m_bCoolDown = false;
            HuntDialogMessage(hud::Text(130077));
        }
    }
    // Runs every drawn frame, so the controls follow the flag. It shows 1007 and DrawHuntTimes
    // hides it again while runs remain, so that call has to come after this one.
    if (!m_bCoolDown) {
        ShowControl(1000, true);
        ShowControl(1007, true);
        ShowControl(1013, false);
        return;
    }
    ShowControl(1013, true);
    ShowControl(1000, false);
    ShowControl(1007, false);
    if (!m_pFont) {
        return;
    }
    const int nSeconds = m_nCoolRemain / 1000;
    char szSeconds[16];
    vx::format::Format(szSeconds, sizeof(szSeconds), "%d", nSeconds);
    char szWhole[128];
    // This text is only measured. The line is drawn in three pieces to make the seconds red, and
    // the whole width centres them as one.
    FormatCut(szWhole, sizeof(szWhole), pages::Text(27116), nSeconds);
    const RECTF rcLine = hud::Rect(this, 2004);
    const float fTop = hud::Rect(this, 3000).top;
    const char* pszHead = hud::Text(27045);
    float x = rcLine.left + (hud::Width(rcLine) - m_pFont->GetWidthFromString(szWhole)) / 2.0f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, fTop, pszHead, 0xffd8cab4u, 1.0f);
    x += m_pFont->GetWidthFromString(pszHead);
    m_pFont->RenderText(x, fTop, szSeconds, 0xffff0000u, 1.0f);
    x += m_pFont->GetWidthFromString(szSeconds);
    m_pFont->RenderText(x, fTop, hud::Text(27046), 0xffd8cab4u, 1.0f);
    const char* pszWait = hud::Text(27047);
    const float fFont = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->RenderText(rcLine.left + (hud::Width(rcLine) - m_pFont->GetWidthFromString(pszWait)) / 2.0f,
                        fTop + fFont, pszWait, 0xffd8cab4u, 1.0f);
    m_pFont->RenderText(hud::Rect(this, 2007), hud::Text(130073), 0xffd8cab4u, 1.0f);
    m_pFont->EndRenderText();
}

void CXunBaoMainPage::DrawHuntTimes()
{
    const int nTimes = HuntVar("scenehunttimes");
    if (nTimes >= 1) {
        // Having runs again re-arms the offer for the next time they reach 0.
        m_bBuyOffered = false;
        ShowControl(1007, false);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Rect(this, 2006), hud::Text(27003), 0xffd8cab4u, 1.0f);
        m_pFont->EndRenderText();
        float w = 0.0f, h = 0.0f;
        hud::IconSize(5, 4, &w, &h);
        char szDigits[16];
        vx::format::Format(szDigits, sizeof(szDigits), "%d", nTimes);
        const int n = static_cast<int>(std::strlen(szDigits));
        const RECTF rc = hud::Rect(this, 2000);
        // Centres the row of digits: edges 100 and 200 with two digits 20 wide start at (300 - 40)
        // / 2 = 130.
        const float x0 = (rc.left + rc.right - w * static_cast<float>(n)) / 2.0f;
        const float y0 = (rc.top + rc.bottom - h) / 2.0f;
        for (int i = 0; i < n; ++i) {
            const float x = x0 + w * static_cast<float>(i);
            // Digit 0 is icon 3, so "12" uses icons 4 and 5.
            hud::Icon(5, static_cast<unsigned int>(szDigits[i] - '0') + 3u, RECTF{x, x + w, y0, y0 + h});
        }
        return;
    }
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 2005), hud::Text(27004), 0xffd8cab4u, 1.0f);
    m_pFont->EndRenderText();
    CXunbaoDialogPage* pDialog = HuntBoardDialog();
    // Offers once per spell without runs, and only after an outcome has come and its dialog is
    // gone; otherwise the offer would take the place of the message being read.
    if (!m_bBuyOffered && m_bOutcome && pDialog && !pDialog->IsVisible()) {
        pDialog->Open(0, std::string(hud::Text(130117)), -4);
        m_bBuyOffered = true;
    }
}

void CXunBaoMainPage::DrawRecords()
{
    if (!m_bRecordsShown || m_records.empty()) {
        return;
    }
    // Wrapping is redone only after AddRecord has raised the flag; other frames reuse the stored
    // lines.
    if (m_bRecordLinesDirty) {
        m_vRecordLines.clear();
        for (const std::string& r : m_records) {
            m_pFont->SplitText(r.c_str(), kHuntRecordWidth, m_vRecordLines, 1.0f);
        }
        m_bRecordLinesDirty = false;
    }
    const RECTF rc = hud::Rect(this, 1012);
    const float fFont = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->BeginRenderText();
    for (size_t k = 0; k < m_vRecordLines.size(); ++k) {
        m_pFont->RenderText(rc.right - 303.2f, rc.top - 30.0f - static_cast<float>(k) * fFont,
                            m_vRecordLines[k].c_str(), 0xffd8cab4u, 0xff000000u, 1.0f, 0.8f);
    }
    m_pFont->EndRenderText();
}

void CXunBaoMainPage::DrawIdleDie()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    const RECTF rc = hud::Rect(this, 1000);
    if (!m_bCoolDown) {
        const unsigned int nFace = m_nDieValue >= 1 && m_nDieValue <= 6 ? 11u + static_cast<unsigned int>(m_nDieValue)
                                                                         : 18u;
        // This copy grows and fades; StepRun then draws the die at normal size over it, so the die
        // itself does not vanish.
        hud::Icon(102, nFace, hud::Grow(rc, m_fIdleGrowth), (static_cast<uint32_t>(m_nIdleAlpha) << 24) | 0xFFFFFFu);
        const float dx = static_cast<float>(static_cast<int>(hud::Width(rc) / 2.0f - 10.0f)) + m_fPointer;
        const float dy = -(static_cast<float>(static_cast<int>(hud::Height(rc) / 2.0f)) + m_fPointer);
        hud::Icon(0, 56, hud::Moved(rc, dx, dy));
    }
    // The fade ends by clearing the flag, and the next frame restarts the cycle here.
    if (!m_bIdleRunning) {
        m_bIdleRunning = true;
        m_nIdleAlpha = 255;
        m_fIdleGrowth = 0.0f;
        m_fPointer = 0.0f;
        m_dwIdleNext = dwNow + 20 * dwElapse;
    } else if (m_dwIdleNext < dwNow) {
        // Each step adds 1.8 of growth and takes 20 off the alpha, so 255 reaches 0 on the 13th
        // step at a growth of 23.4.
        m_fIdleGrowth += 1.8f;
        m_fPointer = 0.0f;
        m_nIdleAlpha -= 20;
        if (m_nIdleAlpha <= 0) {
            m_nIdleAlpha = 0;
            m_bIdleRunning = false;
        }
        // The interval is shorter than a frame time, so at a steady rate each frame takes one
        // step.
        m_dwIdleNext = dwNow + static_cast<uint32_t>(0.8f * static_cast<float>(dwElapse));
    } else if (static_cast<float>(m_dwIdleNext) >= static_cast<float>(dwNow) + 9.5f * static_cast<float>(dwElapse)) {
        // With at least 9.5 of the 20 frame times left the pointer moves out, up to 6; after that
        // it moves back to 0 before the fade.
        m_fPointer = std::min(6.0f, m_fPointer + 1.0f);
    } else {
        m_fPointer = std::max(0.0f, m_fPointer - 1.0f);
    }
}

void CXunBaoMainPage::DrawDecorations()
{
    const RECTF rcDigits = hud::Rect(this, 2000);
    vx::graphics::RenderTexture(rcDigits.left, rcDigits.top, hud::Width(rcDigits), hud::Height(rcDigits), 0xFFFFFFFF,
                                m_hDigits, false);
    const RECTF rcCaption = hud::Rect(this, 2001);
    vx::graphics::RenderTexture(rcCaption.left, rcCaption.top, hud::Width(rcCaption), hud::Height(rcCaption),
                                0xFFFFFFFF, m_hCaption, false);
    if (m_bCoolDown) {
        const RECTF rc = hud::Rect(this, 2004);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFF, m_hCoolDown, false);
    }
    if (HuntSceneID() != kHuntPlainScene) {
        hud::Icon(5, 21, hud::Rect(this, 1009));
        hud::Icon(5, 21, hud::Rect(this, 1011));
    }
    // The buttons' pictures lie under their captioned looks: the records
    // toggle's state, buy (no times left) and end the cool-down (while it runs).
    hud::Icon(0, m_bRecordsShown ? 1u : 48u, hud::Rect(this, 1012));
    if (m_bCoolDown) {
        hud::Icon(0, 49, hud::Rect(this, 1013));
    } else if (HuntVar("scenehunttimes") < 1) {
        hud::Icon(0, 48, hud::Rect(this, 1007));
    }
}

void CXunBaoMainPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawDecorations();
    vx::ui::Dialog::Render();
    // DrawHuntTimes and DrawRecords use the font unchecked and rely on this return. It also skips
    // StepRun, so a run does not advance without a font.
    if (!m_pFont) {
        return;
    }
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 2001), hud::Text(27000), 0xffd8cab4u, 0xff000000u, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    StepCoolDown();
    if (!m_bCoolDown) {
        DrawHuntTimes();
    }
    DrawRecords();
    if (m_bLeavePressed) {
        hud::Icon(0, 89, hud::Grow(hud::Rect(this, 1008), 10.0f));
    }
    if (m_bChestPressed && HuntSceneID() != kHuntPlainScene) {
        hud::Icon(22, 57, hud::Grow(hud::Rect(this, 1010), 10.0f));
    }
    if (m_nState == 0) {
        DrawIdleDie();
    }
    if (m_pBuff && HuntVar("dj_doublereward") != 0 && !m_bCoolDown) {
        const RECTF rc = hud::Rect(this, 1014);
        m_pBuff->setPosition(kmVec2{rc.left, rc.top});
        // The particle clock takes seconds: 16 ms becomes 0.016.
        m_pBuff->update(static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f);
        m_pBuff->draw();
    }
    StepRun();
    StepStepsLeft();
}

// ---- Message-box answers ----

void ConfirmEvent(void* pParam)
{
    (void)pParam;
    // The yes answer to leaving. Each page is tested on its own, so ReturnToMainLoopGame is
    // reached even when the interface or the board is missing.
    if (CInterface* t = Pages()) {
        if (CEnemyBossNameBarPage* pBar = t->GetEnemyBossNameBarPage()) {
            pBar->SetBloodVisible(0);
        }
    }
    if (CXunBaoMainPage* p = HuntBoard()) {
        p->Close();
    }
    ReturnToMainLoopGame();
}

void CancleEvent(void* pParam)
{
    (void)pParam;
    CXunBaoMainPage* p = HuntBoard();
    // A board still visible becomes the pop-up again after a no; one closed in the meantime stays
    // closed.
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}
