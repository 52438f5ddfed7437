// The mining page: the walk to the mine, the start and stop requests, the
// server's start and reward messages (read through the bounded reader), the
// one-second countdown, the looping bar and the reward lines.

#include "interface/dungeons/MiningPage1.h"

#include <cmath>
#include <cstdlib>

#include "CCDirector.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/MyTeamMiniPage.h"
#include "net/Command.h"
#include "net/MsgReader.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "textures/CCTexture2D.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

#pragma pack(push, 1)
// Start mining (1,127) and stop mining (1,132).
struct stBeginMineCmd {
    // Packing to one byte puts dwSeq at offset 2, dwMineID at 6 and dwTime at 10. Open reads the
    // mine and the remaining seconds of the server's message at those same offsets 6 and 10.
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwMineID;
    uint32_t dwTime;
    uint32_t dwResult;
};
struct stStopMineCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwMineID;
    uint32_t dwZero;
};
#pragma pack(pop)
static_assert(sizeof(stBeginMineCmd) == 18, "start mining is 18 bytes");
static_assert(sizeof(stStopMineCmd) == 14, "stop mining is 14 bytes");

constexpr uint8_t kParamBeginMine = 127;
constexpr uint8_t kParamStopMine = 132;
constexpr uint32_t kLineColour = 0xFFD8CAB4;

using pages::Pages;

CMiningPage1* Page() { return pages::Get(&CInterface::GetMiningPage1); }

// Shows the offline question with OffLineMining and OpenHelp as its callbacks. RenterBack calls
// this again after the help text, so question and help can follow each other repeatedly. A null
// pParent leaves the box's parent unset.
void AskOffline(vx::ui::Dialog* pParent)
{
    CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    pBox->OpenYNL(loginui::CText(180127), EMSG_YESNOLOOK, &OffLineMining, &OpenHelp, nullptr, 30136, 180358, 30137,
                  30140, false, false, false);
    if (pParent) {
        pBox->SetParentDlg(pParent);
    }
}

// Pads to at least two digits: 7 gives "07" and 12 gives "12". Larger values are not cut, so 100
// hours print as "100".
void TwoDigits(unsigned int n, char* psz, size_t nSize)
{
    if (n >= 10) {
        vx::format::Format(psz, nSize, "%d", static_cast<int>(n));
    } else {
        vx::format::Format(psz, nSize, "0%d", static_cast<int>(n));
    }
}

}  // namespace

CMiningPage1::~CMiningPage1()
{
    DeleteTextures();
}

bool CMiningPage1::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    // The font is fetched even when the layout failed to load; the result of the load is only
    // passed on to the caller. The drawing methods test m_pFont themselves.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_strRemain.reserve(32);
    return bLoaded;
}

void CMiningPage1::ReloadTextures()
{
    // Open runs this for each start message, so the handles of an earlier start must be released
    // before they are overwritten.
    DeleteTextures();
    m_hBarBack = vx::graphics::CreateTexture("patcherresource/loading_1.png");
    m_hBarFill = vx::graphics::CreateTexture("patcherresource/loading_2.png");
}

void CMiningPage1::DeleteTextures()
{
    vx::graphics::DeleteTexture(m_hBarBack);
    vx::graphics::DeleteTexture(m_hBarFill);
    // Zero is the "no texture" mark DrawBar tests for. It also keeps the destructor, which deletes
    // again after Close, from passing on an old handle.
    m_hBarBack = 0;
    m_hBarFill = 0;
}

void CMiningPage1::Close()
{
    ShowWindow(false);
    DeleteTextures();
}

// Splits seconds into hours, minutes and seconds: 3725 gives 3725 / 3600 = 1, 125 / 60 = 2 and
// 3725 % 60 = 5, so "01:02:05".
void CMiningPage1::SetTimetoStr(unsigned int nSeconds, std::string& out)
{
    char szH[16];
    char szM[16];
    char szS[16];
    TwoDigits(nSeconds / 3600u, szH, sizeof(szH));
    TwoDigits(nSeconds % 3600u / 60u, szM, sizeof(szM));
    TwoDigits(nSeconds % 60u, szS, sizeof(szS));
    char sz[64];
    vx::format::Format(sz, sizeof(sz), "%s:%s:%s", szH, szM, szS);
    out.assign(sz);
}

// Only starts the walk; the start request goes out later from CheckArrival. A team member gets the
// team page's message instead, and nothing happens if the mine is not in the current scene or the
// player is already mining.
void CMiningPage1::BeginMining(int nMineID)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    if (pMain->IsMeInTeam()) {
        if (CMyTeamMiniPage* pTeam = Pages() ? Pages()->GetMyTeamMiniPage() : nullptr) {
            pTeam->MsgBox(-1);
        }
        return;
    }
    m_nMiningMine = nMineID;
    CScene* pScene = gm::GetCurrentScene();
    CMonster* pMine = pScene ? pScene->GetMonsterByID(static_cast<uint32_t>(nMineID)) : nullptr;
    if (!pMine || pMain->GetIsMining()) {
        return;
    }
    m_fTargetY = pMine->GetPosY();
    // The player stops one unit beside the mine on the side he comes from, so he need not walk
    // through it. With the mine at x 20, coming from 25 gives target 21 facing left; coming from
    // 15, or standing at exactly 20, gives 19 facing right.
    if (pMain->GetPosX() > pMine->GetPosX()) {
        m_fTargetX = pMine->GetPosX() + 1.0f;
        m_bFaceLeft = true;
    } else {
        m_fTargetX = pMine->GetPosX() - 1.0f;
        m_bFaceLeft = false;
    }
    pMain->AutoMoveTo(m_fTargetX, m_fTargetY);
    m_bWalking = true;
}

void CMiningPage1::CheckArrival()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!m_bWalking || !pMain || !pMain->IsArrive()) {
        return;
    }
    // Cleared before the distance test, so each walk is judged once. A walk that ended elsewhere
    // drops the request instead of sending it when the player later happens to pass the mine.
    m_bWalking = false;
    // The walk ends on the path grid's nearest free point, which may lie a cell
    // or two from the target beside the mine: that is still at the mine.
    constexpr float kArrivalSlack = 0.75f;
    // Each axis is tested on its own: for a target x of 21, stopping at 21.7 still counts and 21.8
    // does not.
    if (std::fabs(pMain->GetPosX() - m_fTargetX) > kArrivalSlack ||
        std::fabs(pMain->GetPosY() - m_fTargetY) > kArrivalSlack) {
        return;
    }
    stBeginMineCmd cmd;
    Cmd::InitCommand(cmd, 1, kParamBeginMine);
    cmd.dwMineID = static_cast<uint32_t>(m_nMiningMine);
    cmd.dwTime = 0;
    cmd.dwResult = 0;
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
    pMain->SetDir(m_bFaceLeft ? -90.0f : 90.0f);
}

// Returns false only for a message that is too short, and in that case changes nothing. If the
// mine is not in the current scene it returns true, but the window is not shown and the countdown
// and reward lines stay as they were.
bool CMiningPage1::Open(const void* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwMineID = reader.U32(6);
    const uint32_t dwRemain = reader.U32(10);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "CMiningPage1::Open: %d bytes are too short\n", nLen);
        return false;
    }
    ReloadTextures();
    m_fProgress = 0.0f;
    // Kept for the stop request, which names the mine the server confirmed and not the one the
    // walk was started for.
    m_dwMineID = dwMineID;
    CScene* pScene = gm::GetCurrentScene();
    if (!pScene || !pScene->GetMonsterByID(dwMineID)) {
        return true;
    }
    m_dwRemainSeconds = dwRemain;
    SetTimetoStr(m_dwRemainSeconds, m_strRemain);
    m_listReward.clear();
    ShowWindow(true);
    return true;
}

// Besides adding a line, each reward message sets the countdown to the server's value and restarts
// the bar. The last field read ends at byte 18, so a shorter message is refused before any state
// changes.
bool CMiningPage1::AddRewardInfo(const void* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwRemain = reader.U32(6);
    const uint32_t dwKind = reader.U32(10);
    const int32_t nAmount = reader.I32(14);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "CMiningPage1::AddRewardInfo: %d bytes are too short\n", nLen);
        return false;
    }
    m_fProgress = 0.0f;
    m_dwRemainSeconds = dwRemain;
    // An amount below 1 still updates time and bar but leaves no line, whatever the kind is.
    if (nAmount < 1) {
        return true;
    }
    char sz[256];
    RewardInfo line;
    line.dwColor = kLineColour;
    // Kind 0 is a fixed text in its own colour, and kinds 1 and 2 show a label with the amount.
    // Any other value is taken as a row index of the goods table, and only the item's name is
    // shown.
    switch (dwKind) {
    case 0:
        line.strText = hud::Text(180101);
        line.dwColor = 0xFF98120D;
        break;
    case 1:
    case 2:
        // Text 180099 is itself the format string, so every translation must take a string first
        // and then an integer.
        vx::format::Format(sz, sizeof(sz), hud::Text(180099), hud::Text(dwKind == 1 ? 180102 : 180103), nAmount);
        line.strText = sz;
        break;
    default: {
        const zConfigTable* pGoods = celldb("goods");
        const char* pszKey = pGoods ? pGoods->cellindex("index", static_cast<int>(dwKind)) : "";
        const int nName = pGoods ? pGoods->cellToInt32(pszKey, "nameid") : 0;
        vx::format::Format(sz, sizeof(sz), hud::Text(180104), hud::Text(nName));
        line.strText = sz;
        break;
    }
    }
    // The oldest line makes room before the new one is added, so the list never grows past
    // kMaxLines.
    if (m_listReward.size() >= kMaxLines) {
        m_listReward.pop_front();
    }
    m_listReward.push_back(std::move(line));
    return true;
}

// Takes at most one second off per call. Frames of 0.4 s reach 1.2 on the third, which is cut to
// 1.0, counts as one second and starts again from 0; a 5 s frame also counts as one. The server's
// next reward message sets the value anew.
void CMiningPage1::Tick(float fSeconds)
{
    m_fSecond += fSeconds;
    if (m_fSecond > 1.0f) {
        m_fSecond = 1.0f;
    }
    if (m_fSecond >= 1.0f) {
        // The value is unsigned, so counting below 0 would wrap to a huge time; it rests at 0
        // instead.
        if (m_dwRemainSeconds > 0) {
            --m_dwRemainSeconds;
        }
        SetTimetoStr(m_dwRemainSeconds, m_strRemain);
        m_fSecond = 0.0f;
    }
}

// Draws only while the player is mining; otherwise m_fProgress stands still. The bar is a
// repeating animation over kProgressLoop seconds and is not derived from the remaining time.
void CMiningPage1::DrawBar(float fSeconds)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain || !pMain->GetIsMining()) {
        return;
    }
    m_fProgress += fSeconds;
    if (m_fProgress >= kProgressLoop) {
        m_fProgress = 0.0f;
    }
    const RECTF rcBar = hud::Rect(this, 3000);
    const float fW = hud::Width(rcBar);
    const float fH = hud::Height(rcBar);
    if (m_hBarBack) {
        vx::graphics::RenderTexture(rcBar.left, rcBar.top, fW, fH, 0xFFFFFFFF, m_hBarBack, false);
    }
    cc::CCTexture2D* pFill = m_hBarFill ? vx::graphics::GetTexture(m_hBarFill) : nullptr;
    if (pFill) {
        const float fShare = m_fProgress / kProgressLoop;
        // The source is cropped by the same share as the drawn width, so the fill is uncovered
        // from the left and not squeezed: at half progress, the left half of the image covers the
        // left half of the bar. The initialiser takes the horizontal pair first, then the vertical
        // pair.
        const RECTF src{0.0f, static_cast<float>(pFill->getPixelsWide()) * fShare, 0.0f,
                        static_cast<float>(pFill->getPixelsHigh())};
        vx::graphics::RenderTexture(rcBar.left, rcBar.top, fW * fShare, fH, 0xFFFFFFFF, m_hBarFill, &src, false);
    }
    if (!m_pFont) {
        return;
    }
    char sz[256];
    vx::format::Format(sz, sizeof(sz), "%s%s", hud::Text(180105), m_strRemain.c_str());
    const RECTF rcTime = hud::Rect(this, 4000);
    const float x = rcTime.left + static_cast<float>(static_cast<int>(hud::Width(rcTime)) / 2) -
                    m_pFont->GetWidthFromString(sz) / 2.0f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, rcTime.top, sz, kLineColour, 0xFF000000, 1.0f, 1.0f);
    m_pFont->EndRenderText();
}

// Start position of the oldest line; DrawLines subtracts one line height for each piece after it.
// With area 100 and height 20 there is room for 5: three lines start at 80, while seven start at
// 120 so that the seventh lands on 0. At exactly five both formulas give 80.
float CMiningPage1::FirstLineY(int nLines, int nAreaHeight, int nLineHeight)
{
    if (nLineHeight <= 0) {
        return 0.0f;
    }
    const int nRoom = nAreaHeight / nLineHeight;
    return nLines < nRoom ? static_cast<float>(nAreaHeight - nLineHeight)
                          : static_cast<float>(nLineHeight * (nLines - 1));
}

void CMiningPage1::DrawLines()
{
    if (!m_pFont) {
        return;
    }
    const RECTF rcArea = hud::Rect(this, 1000);
    // The size is taken once, at the first draw, and stays the wrap width from then on. That is
    // what lets each line keep its split pieces.
    if (!m_bAreaKept) {
        m_nAreaW = static_cast<int>(hud::Width(rcArea));
        m_nAreaH = static_cast<int>(hud::Height(rcArea));
        m_bAreaKept = true;
    }
    const int h = m_pFont->GetFontSize();
    // Leaves before the clip and text calls begin, so each begin below is matched by its end.
    if (h <= 0) {
        return;
    }
    float y = FirstLineY(static_cast<int>(m_listReward.size()), m_nAreaH, h);
    vx::graphics::BeginClipRectRender(&rcArea, 87);
    m_pFont->BeginRenderText();
    for (RewardInfo& line : m_listReward) {
        // Splitting is done once per line and cached in vPieces, as the text does not change after
        // it is added.
        if (!line.bSplit) {
            m_pFont->SplitText(line.strText.c_str(), static_cast<float>(m_nAreaW), line.vPieces, 0.9f);
            line.bSplit = true;
        }
        for (const std::string& piece : line.vPieces) {
            // Pieces wholly outside the area are skipped, but y still moves on so that later
            // pieces keep their places. Positions are relative to the clip area, hence x 0.
            if (y <= static_cast<float>(m_nAreaH) && y >= -static_cast<float>(h)) {
                m_pFont->RenderText(0.0f, y, piece.c_str(), line.dwColor, 0xFF000000, 1.0f, 0.9f);
            }
            y -= static_cast<float>(h);
        }
    }
    m_pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}

void CMiningPage1::Render()
{
    // Must run before the visibility test: during the walk the page is normally still hidden, and
    // it is shown only once the server answers the request sent from here.
    CheckArrival();
    if (!IsVisible()) {
        return;
    }
    const float fSeconds = static_cast<float>(vx::time::GetTimeElapse()) * 0.001f;
    // The countdown moves before DrawBar prints it. The two icons come after the dialog's own
    // drawing so that they lie on top of the controls.
    Tick(fSeconds);
    DrawBar(fSeconds);
    DrawLines();
    vx::ui::Dialog::Render();
    hud::Icon(4, 8, hud::Rect(this, 2001));
    hud::Icon(4, 9, hud::Rect(this, 2000));
}

void CMiningPage1::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(2000))) {
        PlaySoundEffect(0);
        AskOffline(this);
    }
    if (loginui::Clicked(GetControl(2001))) {
        CPlayer* pMain = gm::GetMainPlayer();
        // Clicking stop only sends the request; the page stays open and no local mining state is
        // changed here.
        if (pMain && pMain->GetIsMining()) {
            stStopMineCmd cmd;
            Cmd::InitCommand(cmd, 1, kParamStopMine);
            cmd.dwMineID = m_dwMineID;
            cmd.dwZero = 0;
            gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
        }
    }
}

// Closes the page if there is one, then ends the director and the process with exit code 0. The
// argument is unused and exists to fit the box's callback signature.
void OffLineMining(void*)
{
    if (CMiningPage1* pPage = Page()) {
        pPage->Close();
    }
    cc::CCDirector::sharedDirector()->end();
    cc::TerminateProcess(0);
}

void OpenHelp(void*)
{
    if (CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr) {
        // RenterBack is the callback of the OK box, so leaving the help leads back to the offline
        // question.
        pBox->Open(loginui::CText(180361), EMSG_OK, &RenterBack, nullptr, 180359, 0, 180360, false, false);
    }
}

void RenterBack(void*)
{
    AskOffline(nullptr);
}
