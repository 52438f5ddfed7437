// Result dialog of duels, boss fights and trials.

#include "interface/arena/JingJiChangRewardPage.h"

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/arena/TheArenaFightPreparePage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/MercenaryPage2.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "scene/Monster.h"
#include "scene/OfflinePlayer.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Table;

// HP and MP of the main player back to their maxima.
void Refill(CPlayer* p)
{
    p->SetHP(p->GetMaxHP());
    p->SetMP(p->GetMaxMP());
}

// The companion monster of a race-1 fighter (id + 200000) leaves the scene.
void DropCompanion(CScene* pScene, CShape* pFighter)
{
    // Both pointers may be null, so callers pass on what they have. A race-1 fighter with id 57
    // has its companion looked up as monster 200057; when the scene holds none, nothing happens.
    if (!pScene || !pFighter || pFighter->GetRace() != 1) {
        return;
    }
    if (CMonster* p = pScene->GetMonsterByID(pFighter->GetID() + 200000u)) {
        p->SetVisible(false);
        p->Delete();
    }
}

}  // namespace

CJingJiChangRewardPage::~CJingJiChangRewardPage() { vx::graphics::DeleteTexture(m_nPicTex); }

bool CJingJiChangRewardPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pPicCtrl = GetControl(1000);
    m_pTextCtrl = GetControl(2000);
    m_pOkBtn = GetControl(3000);
    return true;
}

// Ranks up to 10 have a row of their own and the ranks behind them share one per band: 7 gives row
// 7, 15 gives 20, 35 gives 50, 75 gives 100 and 250 gives 101. The boss opening rejects ranks
// below 1 before it asks.
int CJingJiChangRewardPage::BossRewardRow(int nRanking)
{
    if (nRanking <= 10) return nRanking;
    if (nRanking <= 20) return 20;
    if (nRanking <= 50) return 50;
    if (nRanking <= 99) return 100;
    return 101;
}

void CJingJiChangRewardPage::StartOpening(bool bWin)
{
    m_bFlag = bWin;
    // Each opening writes its own text: both the drawn text and control 2000's are emptied first.
    m_szText.clear();
    hud::SetText(m_pTextCtrl, "");
    // A page opened again without a Close in between still holds the earlier picture, which would
    // leak if the handle were simply overwritten.
    vx::graphics::DeleteTexture(m_nPicTex);
    m_nPicTex = vx::graphics::CreateTexture(bWin ? "interfacetexture/zhandoushengli.png" : "interfacetexture/shibai.png",
                                            false);
}

// The opponent comes from the prepare page; without a page table or an opponent that step is
// skipped and the main player is still restored. Without a main player nothing is done, not even
// for the opponent's companion.
void CJingJiChangRewardPage::DeletData()
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pMain = pManager->GetMainPlayer();
    CScene* pScene = pManager->GetCurrentScene();
    if (!pMain) {
        return;
    }
    CInterface* t = Table();
    if (CPlayer* pVs = t ? t->GetTheArenaFightPreparePage()->GetVsPlayerInfo() : nullptr) {
        DropCompanion(pScene, pVs);
    }
    DropCompanion(pScene, pMain);
    Refill(pMain);
    pMain->ResetSkillCoolDownTime();
}

// The duel's result restores the fighters, puts the player back in place and then builds one
// centred line from the earned values. nFirst 120 with nSecond 0 gives the first text alone; with
// both above 0 the second is appended directly to the first.
void CJingJiChangRewardPage::Open(bool bWin, int nFirst, int nSecond)
{
    PlayUiSoundEffect(1);
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    m_szText.clear();
    DeletData();
    pMain->SetPosXYZ(11.97f, -1.3f, 0.0f);
    pMain->SetDirAngle(90.0f);
    SetSpiritPosXY(11.97f, -1.3f);
    StartOpening(bWin);
    // m_vecLines is not emptied by this opening, so the flag must be cleared or the goods of an
    // earlier boss fight would be drawn and the OK button could take the boss branch.
    m_bBossLines = false;
    char sz[512];
    std::string strText;
    if (nFirst > 0) {
        FormatCut(sz, sizeof(sz), hud::Text(30460), nFirst);
        strText = sz;
    }
    if (nSecond > 0) {
        FormatCut(sz, sizeof(sz), hud::Text(30466), nSecond);
        strText += sz;
    }
    CInterface* t = Table();
    CMercenaryPage2* pHire = t ? t->GetMercenaryPage2() : nullptr;
    // A pending challenge from the mercenary page has its offline opponent removed from the scene,
    // and the earned text is dropped: m_szText stays empty and no reward line is drawn.
    if (pHire && pHire->challengePending) {
        CScene* pScene = gm::GetCurrentScene();
        if (COfflinePlayer* pStar = pHire->GetChallengedPlayer(); pStar && pScene) {
            pScene->DeleteChildObject(TYPE_PLAYER, pStar->GetID());
        }
    } else {
        m_szText = strText;
    }
    hud::SetText(m_pOkBtn, hud::Text(30136));
    BeginPopup();
}

void CJingJiChangRewardPage::Open(bool bWin, int nHeader, int nRanking, int nValueB, int nValueC, int nCount1,
                                  int nCount2, int nCount3, int nCount4)
{
    PlayUiSoundEffect(1);
    if (!gm::GetMainPlayer()) {
        return;
    }
    m_bBossWin = bWin;
    m_szText.clear();
    m_vecLines.clear();
    if (nRanking < 1) {
        return;
    }
    StartOpening(bWin);
    char sz[256];
    FormatCut(sz, sizeof(sz), hud::Text(180133), nHeader, nRanking);
    m_szText = sz;
    // Render stacks the lines upwards, so value C, added first, sits lowest and value B above it,
    // with the goods higher still.
    if (nValueC > 0) {
        FormatCut(sz, sizeof(sz), "%s  %d", hud::Text(180116), nValueC);
        m_vecLines.emplace_back(sz);
    }
    if (nValueB > 0) {
        FormatCut(sz, sizeof(sz), "%s  %d", hud::Text(180117), nValueB);
        m_vecLines.emplace_back(sz);
    }
    const zConfigTable* pRewards = GetWorldBossRewardTable();
    const zConfigTable* pGoods = GetGoodsTable();
    const int nRow = BossRewardRow(nRanking);
    const int counts[4] = {nCount1, nCount2, nCount3, nCount4};
    static const char* const kNames[4] = {"name1", "name2", "name3", "name4"};
    // The count's position picks the column: ranking 15 with nCount2 at 3 reads row 20, column
    // name2, for the goods key, and the goods table turns that key into a text id. A count below 1
    // adds no line, so the others close up without a gap.
    for (int n = 0; n < 4; ++n) {
        if (counts[n] <= 0) {
            continue;
        }
        const char* pszKey = pRewards ? pRewards->cell(static_cast<uint32_t>(nRow), kNames[n]) : "";
        const char* pszName = hud::Text(pGoods ? pGoods->cellToInt32(pszKey, "nameid") : 0);
        FormatCut(sz, sizeof(sz), "%s%s%d", pszName, hud::Text(180121), counts[n]);
        m_vecLines.emplace_back(sz);
    }
    hud::SetText(m_pOkBtn, hud::Text(30136));
    m_bBossLines = true;
    BeginPopup();
}

// A value of 0 is accepted, a negative one opens nothing. The text goes into control 2000 itself,
// unlike the duel and boss openings that draw m_szText, and a type other than 1 or 2 leaves it
// empty.
void CJingJiChangRewardPage::OpenBasicExericseReward(bool bWin, int nType, int nValue)
{
    PlayUiSoundEffect(1);
    if (!gm::GetMainPlayer() || nValue < 0) {
        return;
    }
    StartOpening(bWin);
    m_bBossLines = false;
    char sz[256] = "";
    if (nType == 2) {
        FormatCut(sz, sizeof(sz), hud::Text(10642), nValue);
    } else if (nType == 1) {
        FormatCut(sz, sizeof(sz), hud::Text(10641), nValue);
    }
    hud::SetText(m_pTextCtrl, sz);
    BeginPopup();
}

void CJingJiChangRewardPage::Close()
{
    ShowWindow(false);
    m_bBossLines = false;
    vx::graphics::DeleteTexture(m_nPicTex);
}

void CJingJiChangRewardPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    if (m_nPicTex) {
        const RECTF rc = hud::Rect(m_pPicCtrl);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFFu, m_nPicTex, false,
                                    false, false);
    }
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    const RECTF rc = hud::Rect(m_pTextCtrl);
    // The text control's height serves as the line step: at 30, the first boss line lies 30 above
    // the control's top, the second 60 above, and m_szText keeps the top itself.
    const float fLine = hud::Height(rc);
    pFont->BeginRenderText();
    if (!m_szText.empty()) {
        const float w = pFont->GetWidthFromString(m_szText.c_str());
        pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top, m_szText.c_str(), 0xFFFFFFFFu, 1.0f);
    }
    if (m_bBossLines) {
        for (size_t i = 0; i < m_vecLines.size(); ++i) {
            pFont->RenderText(rc.left, rc.top - fLine * static_cast<float>(i + 1), m_vecLines[i].c_str(), 0xFFFFFFFFu,
                              1.0f);
        }
    }
    pFont->EndRenderText();
}

// The order of the tests matters: a boss win is settled before scene and state are looked at, and
// scene 1112 before the fight state. Whichever branch runs, the Close at the end hides the page
// and frees the picture.
void CJingJiChangRewardPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* pButton = dynamic_cast<vx::ui::Button*>(m_pOkBtn);
    if (!pButton || !pButton->TestClick()) {
        return;
    }
    PlayUiSoundEffect(28);
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pMain = pManager->GetMainPlayer();
    CScene* pScene = pManager->GetCurrentScene();
    CInterface* t = Table();
    const FIGHTSCENESTATE eFight = pManager->GetFightSceneState();
    // Both flags are needed: m_bBossWin keeps its value through later duel and trial openings,
    // while m_bBossLines is cleared by them. A lost boss fight falls through to the branches
    // below.
    if (m_bBossLines && m_bBossWin) {
        if (pMain) {
            pMain->BossChouJiang();
        }
    } else if (pScene && pScene->GetSceneID() == 1112) {
        // The exercise duel plays the sound twice, as the game always has.
        PlayUiSoundEffect(28);
        if (t) {
            t->GetMainScenePage()->m_bDuelRunning = false;
            t->GetMsgBoxPage()->Close();
        }
        pManager->SetUpDaoShu(0, 0);
        if (pMain) {
            Refill(pMain);
        }
        ReturnToMainLoopGame();
        ShowWindow(false);
    } else if (pManager->GetGameState() == E_SPIDERCAVE) {
        if (pMain) {
            Refill(pMain);
            pMain->ResetSkillCoolDownTime();
        }
        ReturnToMainLoopGame();
    } else if (eFight == FIGHTSCENESTATE_STAR) {
        if (CMercenaryPage2* pHire = t ? t->GetMercenaryPage2() : nullptr) {
            pHire->SetTiaoZhanMingXingPlayer(nullptr);
        }
        ReturnToMainLoopGame();
        if (t) {
            t->ShowJingJiChangPage(false);
        }
    } else if (eFight == FIGHTSCENESTATE_ONLINE) {
        ReturnToMainLoopGame();
    } else if (eFight == FIGHTSCENESTATE_OUTLINE) {
        ShowWindow(false);
        if (t) {
            CJingJiChangeMyHpPage* pMine = t->GetJingJiChangMyHpPage();
            if (pMine->IsVisible()) {
                pMine->Close();
            }
            t->GetTheArenaDirectPage()->TrueOpen();
        }
    } else {
        if (pMain) {
            Refill(pMain);
        }
        ReturnToMainLoopGame();
        ShowWindow(false);
    }
    Close();
}
