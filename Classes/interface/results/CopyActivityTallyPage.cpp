// The settlement page: opening by kind, its buttons, the reward row and the
// general obtained, and the end of an arena duel.

#include "interface/results/CopyActivityTallyPage.h"

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/results/ResultGoods.h"
#include "scene/CGeneral.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Spirit.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

// What one kind shows: buttons, default message, picture, the single button's caption.
struct TallyKind {
    // True shows m_pButton[2] alone, false shows the pair 0 and 1; Open never leaves both sets
    // visible.
    bool bSingle;
    // Text id put on the single button; two-button rows hold 0 because Open does not read it for
    // them.
    int nCaption;
    // Default message with time 0, and the time text's format otherwise (0: the default stays).
    int nMessage;
    // Format text id that takes the formatted time string; 0 makes Open use nMessage even when a
    // time was given.
    int nTimeMessage;
    const char* pszPicture;
};

// Indexed by the kind itself, so row 0 is only a filler and Open must refuse kinds outside 1 to 10
// before reading it. A new kind needs a row here and a wider check there.
const TallyKind kKinds[11] = {
    {false, 0, 0, 0, ""},
    {true, 10465, 10723, 10733, "interfacetexture/xinjilu.png"},
    {true, 10465, 10724, 10732, "interfacetexture/zhandoushengli.png"},
    {false, 0, 10722, 0, "interfacetexture/zhandoushengli.png"},
    {false, 0, 10724, 0, "interfacetexture/lingqujiangli.png"},
    {true, 10465, 10723, 10733, "interfacetexture/zhandoushengli.png"},
    {true, 10465, 10755, 10756, "interfacetexture/shibai.png"},
    {true, 10465, 10755, 10756, "interfacetexture/shibai.png"},
    {true, 10719, 10724, 0, "interfacetexture/lingqujiangli.png"},
    {true, 10721, 10724, 0, "interfacetexture/lingqujiangli.png"},
    {true, 10465, 0, 0, "interfacetexture/zhandoushengli.png"},
};

// The drill-hall scenes whose settlement is asked for when the page closes.
bool IsDrillHallScene(int n)
{
    // The gaps are deliberate parts of the test: 975 and 985 match, while 976 and 983 do not.
    return (n >= 970 && n <= 975) || n == 980 || n == 981 || (n >= 984 && n <= 986) || n == 997;
}

// Without a current scene this gives 0, which is neither a drill-hall scene nor 994, so
// CloseAndHeal then takes no scene-specific step.
int CurrentSceneID()
{
    CScene* pScene = gm::GetCurrentScene();
    return pScene ? pScene->GetSceneID() : 0;
}

}  // namespace

CCopyActivityTallyPage::~CCopyActivityTallyPage()
{
    // Covers a page destroyed while still open; Close has otherwise released the picture and set
    // the handle to 0.
    vx::graphics::DeleteTexture(m_hPicture);
}

bool CCopyActivityTallyPage::Create(const char* pszFile)
{
    const bool bOk = vx::ui::Dialog::Create(pszFile);
    for (int i = 0; i < 3; ++i) {
        // Controls 2000 to 2002 become buttons 0 to 2. A control of another type gives null here,
        // which is why later uses test the pointer first.
        m_pButton[i] = dynamic_cast<vx::ui::Button*>(GetControl(2000u + static_cast<unsigned int>(i)));
    }
    return bOk;
}

// Steps back one icon plus a gap of 15 for each entry in the first half, and half an icon more for
// an odd count. With width 960 and icon 80, three entries start at 480 - 95 - 40 = 345, which
// centres the middle one on 480; two start at 385, so the second begins at 480.
float CCopyActivityTallyPage::RewardRowLeft(float fDesignWidth, float fIconWidth, size_t nCount)
{
    float x = fDesignWidth / 2.0f - (fIconWidth + 15.0f) * static_cast<float>(nCount / 2);
    if (nCount % 2 == 1) {
        x -= fIconWidth / 2.0f;
    }
    return x;
}

void CCopyActivityTallyPage::Open(int nKind, int nTimeMs, int nCaptionID, const char* pszText)
{
    // Emptied before the kind is checked, so even a refused Open drops it; SetSecondText has to
    // come after Open for its text to remain.
    m_strSecondText.clear();
    PlayUiSoundEffect(1);
    // Guards the kKinds index below. On this return the previous kind, message and picture stay as
    // they were and the page is not shown.
    if (nKind < 1 || nKind > 10 || !GetGeneralTable()) {
        return;
    }
    m_nKind = nKind;
    const TallyKind& kind = kKinds[nKind];
    const std::string strText = pszText ? pszText : "";

    // Message: the caption when it has a text, else by kind and time.
    const char* pszCaption = nCaptionID != 0 ? hud::Text(nCaptionID) : "";
    // Kind 10 takes the caller's text unconditionally, even when empty; caption id and time play
    // no part in its message.
    if (nKind == 10) {
        m_strMessage = strText;
    } else if (*pszCaption) {
        m_strMessage = pszCaption;
    } else if (nTimeMs != 0 && kind.nTimeMessage != 0) {
        std::string strTime;
        // Whole seconds: 75999 ms is passed on as 75.
        gm::ChangeUint2TimeStrNoHour(nTimeMs / 1000, strTime, 0);
        // m_szLine is also the scratch buffer of DrawRewards, so a failed format must empty it or
        // an old reward count could appear as the message.
        if (vx::format::Format(m_szLine, sizeof(m_szLine), hud::Text(kind.nTimeMessage), strTime.c_str()) < 0) {
            m_szLine[0] = '\0';
        }
        m_strMessage = m_szLine;
    } else if (nKind == 5 && !strText.empty()) {
        // Reached only without a usable caption and with time 0, since kind 5 has a time message
        // that wins for other times.
        m_strMessage = strText;
    } else {
        m_strMessage = hud::Text(kind.nMessage);
    }
    hud::SetText(GetControl(1001), m_strMessage.c_str());

    if (m_pButton[2]) {
        m_pButton[2]->ShowWindow(kind.bSingle);
        if (kind.bSingle) {
            m_pButton[2]->SetWindowText(hud::Text(kind.nCaption));
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (m_pButton[i]) {
            m_pButton[i]->ShowWindow(!kind.bSingle);
        }
    }

    // For kind 10 nTimeMs acts as a flag: 1 keeps the picture from the table, any other value
    // swaps it. The other kinds use their table picture whatever the time.
    m_strPicture = nKind == 10 && nTimeMs != 1 ? "interfacetexture/shibai.png" : kind.pszPicture;
    // Releases the picture of an earlier Open that was not followed by Close; overwriting the
    // handle first would lose that texture.
    vx::graphics::DeleteTexture(m_hPicture);
    m_hPicture = vx::graphics::CreateTexture(m_strPicture.c_str());

    CScene* pScene = gm::GetCurrentScene();
    if ((nKind == 5 || nKind == 6) && pScene && pScene->GetSceneID() == 10) {
        pScene->KillZhaoHuanMonster();
    }
    // Kind 10 tidies the scene and restores the player as the page opens, not when its button is
    // clicked.
    if (nKind == 10 && gm::GetMainPlayer()) {
        DeletData();
    }
    BeginPopup();
}

// Open neither fills nor clears the reward map, so rewards may be booked before or after it; Close
// is what empties the map. The goods lookup happens once here, so DrawRewards needs no table
// access per frame.
void CCopyActivityTallyPage::ObtainRewardGoods(const char* pszName, int nCount)
{
    if (nCount <= 0 || !pszName || !*pszName || !GetGoodsTable()) {
        return;
    }
    // The first count of a key stays.
    if (m_mapReward.count(pszName) != 0) {
        return;
    }
    const results::GoodsLook look = results::LookUpGoods(pszName);
    GOODSRELINFO info;
    info.nCount = nCount;
    info.nIconID = look.nIconID;
    info.nImageSetID = look.nImageSetID;
    info.nQuality = look.nQuality;
    info.nGoodsType = look.nGoodsType;
    info.nNameID = look.nNameID;
    info.dwNameColour = look.dwNameColour;
    m_mapReward.emplace(pszName, info);
}

void CCopyActivityTallyPage::SetGetWuJiang(const CGeneral* pGeneral)
{
    if (!pGeneral) {
        return;
    }
    // Starts from blank values so that nothing of a former general survives. If the table is
    // missing the name id stays 0, and DrawGeneral, which tests that id and not m_bGotGeneral,
    // draws nothing.
    m_gotGeneral = tagGotGeneral();
    if (const zConfigTable* pTable = GetGeneralTable()) {
        const uint32_t nRow = static_cast<uint32_t>(pGeneral->GetIndex());
        m_gotGeneral.nHeadIcon = pTable->cellToInt32(nRow, "headicon");
        m_gotGeneral.nHeadImageSet = pTable->cellToInt32(nRow, "headimaseid");
        m_gotGeneral.nNameID = pTable->cellToInt32(nRow, "nameid");
        m_gotGeneral.nColor = pTable->cellToInt32(nRow, "color");
    }
    m_bGotGeneral = true;
}

void CCopyActivityTallyPage::DeletData()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    // The opponent's stand-in in the scene: a monster of the main player's id + 200000.
    CScene* pScene = gm::GetCurrentScene();
    if (pMain->GetRace() == 1 && pScene) {
        if (CPlayer* pStandIn = pScene->FindMonsterById(pMain->GetID() + 200000u)) {
            pStandIn->SetVisible(false);
            pScene->DeleteChildObject(pStandIn);
        }
    }
    pMain->SetHP(pMain->GetMaxHP());
    pMain->SetMP(pMain->GetMaxMP());
    pMain->ResetSkillCoolDownTime();
    pMain->SetPosXYZ(11.97f, -1.3f, 0.0f);
    // The spirit is a separate object with its own position, so it is moved to the same x and y as
    // the player.
    if (CSpirit* pSpirit = pMain->GetSpirit()) {
        pSpirit->SetPosX(11.97f);
        pSpirit->SetPosY(-1.3f);
    }
    pMain->SetDirAngle(90.0f);
}

// m_nKind is left alone on purpose of order: HandleInput calls RunSingleButtonAction after
// closing, and that switch still reads the kind.
void CCopyActivityTallyPage::Close()
{
    ShowWindow(false);
    hud::SetText(GetControl(1001), "");
    m_strMessage.clear();
    vx::graphics::DeleteTexture(m_hPicture);
    m_hPicture = 0;
    // Open does not clear rewards, so any left here would show up in the next settlement.
    m_mapReward.clear();
    m_gotGeneral = tagGotGeneral();
    m_bGotGeneral = false;
}

// Runs the scene's own step first, then hides the page, then refills HP. Only HP is restored here;
// DeletData is the one that also refills MP.
void CCopyActivityTallyPage::CloseAndHeal()
{
    // Drill-hall scenes ask for their settlement; the tower re-checks the activity bar.
    const int nSceneID = CurrentSceneID();
    CPlayer* pMain = gm::GetMainPlayer();
    if (IsDrillHallScene(nSceneID) && pMain) {
        pMain->YanWuClearing(-1);
    } else if (nSceneID == 994) {
        if (CInterface* pTable = gm::GetInterface()) {
            pTable->GetLuaActivityPage()->DetectLuaActivityPage();
        }
    }
    Close();
    if (pMain) {
        pMain->SetHP(pMain->GetMaxHP());
    }
}

// Called after CloseAndHeal, so message, picture and rewards are already gone and m_nKind is all
// it can rely on.
void CCopyActivityTallyPage::RunSingleButtonAction()
{
    CPlayer* pMain = gm::GetMainPlayer();
    switch (m_nKind) {
    case 2:
        if (pMain) {
            pMain->BeginHardStraight(0);
            pMain->BeginCannotUseSkill(0);
        }
        EndTalk();
        ReturnToMainLoopGame();
        break;
    case 5:
        if (pMain) {
            pMain->BossChouJiang();
        }
        break;
    // Page 71 is closed first if it is showing, then the arena page opens; this kind does not call
    // ReturnToMainLoopGame.
    case 10:
        if (CInterface* pTable = gm::GetInterface()) {
            vx::ui::Dialog* pHp = pTable->GetPage(71);
            if (pHp && pHp->IsVisible()) {
                pHp->Close();
            }
            pTable->GetTheArenaDirectPage()->TrueOpen();
        }
        break;
    // Serves kinds 1 and 6 to 9; kinds 3 and 4 have the single button hidden.
    default:
        ReturnToMainLoopGame();
        break;
    }
}

void CCopyActivityTallyPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    const int nKind = m_nKind;
    // Kinds 3 and 4 are the ones where button 0 also returns to the main loop and button 1 also
    // goes to the next floor.
    const bool bStairs = nKind == 3 || nKind == 4;
    // The else-if chain handles at most one button per call, with 0 tested first.
    if (m_pButton[0] && m_pButton[0]->TestClick()) {
        PlayUiSoundEffect(2);
        CloseAndHeal();
        if (bStairs) {
            ReturnToMainLoopGame();
        }
    } else if (m_pButton[1] && m_pButton[1]->TestClick()) {
        PlayUiSoundEffect(3);
        CPlayer* pMain = gm::GetMainPlayer();
        // The next floor is requested before closing, and this path uses plain Close, so the
        // player's HP is not refilled.
        if (bStairs && pMain) {
            pMain->NextFloor(true);
        }
        Close();
    } else if (m_pButton[2] && m_pButton[2]->TestClick()) {
        PlayUiSoundEffect(2);
        CloseAndHeal();
        RunSingleButtonAction();
    }
}

void CCopyActivityTallyPage::Render()
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // DrawRewards and DrawGeneral use font 0 without a check of their own and depend on this test.
    if (!IsVisible() || !pUI->GetTypeFont(0)) {
        return;
    }
    // Kinds 1 and 2 dim the whole design screen first, with black at alpha 0x7f, about half.
    if (m_nKind == 1 || m_nKind == 2) {
        vx::graphics::RenderSolidQuad(0, 0, vx::graphics::GetDesignWidth(), vx::graphics::GetDesignHeight(),
                                      0x7f000000u);
    }
    hud::Icon(11, 10, hud::Rect(this, 3000));
    vx::ui::Dialog::Render();
    if (m_hPicture) {
        const RECTF rc = hud::Rect(this, 1000);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xffffffffu, m_hPicture, false);
    }
    DrawRewards();
    DrawGeneral();
}

void CCopyActivityTallyPage::DrawRewards()
{
    if (m_mapReward.empty()) {
        return;
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    float w83 = 0.0f;
    float h83 = 0.0f;
    // The row's start is computed from this icon's width while the step uses the width of control
    // 1002, so a change to either shifts the centring.
    hud::IconSize(0, 83, &w83, &h83);
    const RECTF rcSize = hud::Rect(this, 1002);
    const float fStep = 15.0f + hud::Width(rcSize);
    RECTF rc = rcSize;
    rc.left = RewardRowLeft(static_cast<float>(vx::graphics::GetDesignWidth()), w83, m_mapReward.size());
    for (const auto& entry : m_mapReward) {
        const GOODSRELINFO& info = entry.second;
        rc.right = rc.left + hud::Width(rcSize);
        // Drawn before the goods icon so the icon lies on top. Quality 2 picks frame icon 6 of set
        // 15.
        if (results::IsFramedGoodsType(info.nGoodsType)) {
            hud::Icon(15, static_cast<unsigned int>(info.nQuality + 4), hud::Grow(rc, 5.0f));
        }
        hud::Icon(static_cast<unsigned int>(info.nImageSetID), static_cast<unsigned int>(info.nIconID), rc);
        pFont->BeginRenderText();
        if (vx::format::Format(m_szLine, sizeof(m_szLine), hud::Text(10512), info.nCount) >= 0) {
            // The factor must equal the scale passed to the draw call, or the right alignment
            // drifts. With rc.right 440 and an unscaled width of 50, the text is 40 wide and
            // starts at 390.
            const float fW = pFont->GetWidthFromString(m_szLine) * 0.8f;
            pFont->RenderTextShadowEx(rc.right - 10.0f - fW, rc.top + 5.0f, m_szLine, 0xffd8cab4u, 0xff000000u, 1.0f,
                                      0.8f);
        }
        const char* pszName = hud::Text(info.nNameID);
        const float fNameW = pFont->GetWidthFromString(pszName) * 0.9f;
        pFont->RenderText((rc.left + rc.right - fNameW) / 2.0f, rc.bottom + 25.0f, pszName, info.dwNameColour, 0.9f);
        pFont->EndRenderText();
        rc.left += fStep;
    }
}

void CCopyActivityTallyPage::DrawGeneral()
{
    if (m_gotGeneral.nNameID == 0) {
        return;
    }
    // Repeated each frame while a general is set, so it replaces whatever Open wrote into the
    // control; m_strMessage keeps its own text.
    hud::SetText(GetControl(1001), hud::Text(160154));
    unsigned int dwColour = 0xffffffffu;
    int nFrame = 4;
    gm::GetGoodsColorAndIconID(m_gotGeneral.nColor, dwColour, nFrame);
    const RECTF rcHead = hud::Rect(this, 3001);
    hud::Icon(15, static_cast<unsigned int>(nFrame), hud::Grow(rcHead, 5.0f));
    hud::Icon(static_cast<unsigned int>(m_gotGeneral.nHeadImageSet), static_cast<unsigned int>(m_gotGeneral.nHeadIcon),
              rcHead);
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const char* pszName = hud::Text(m_gotGeneral.nNameID);
    // Measured at the 0.9 scale used for drawing, so half the difference to the head's width
    // centres the name.
    const float fW = pFont->GetWidthFromString(pszName) * 0.9f;
    pFont->BeginRenderText();
    pFont->RenderText((rcHead.left + rcHead.right - fW) / 2.0f, (rcHead.top + rcHead.bottom) / 2.0f, pszName,
                      dwColour, 0.9f);
    pFont->EndRenderText();
}
