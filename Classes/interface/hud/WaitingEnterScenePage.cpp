/*
 * Runs the loading screen between scenes. EnterScene stores the target and switches the game
 * state; Open then prepares the pictures and a random tip and resets the load counters. Each
 * Render draws the screen first and then does one small piece of work: a few waiting steps, the
 * scene's pre-entry, then its models and monsters. The counters feed the percentage shown, and the
 * end is reported through m_bLoadingDone; rendering does not close the page itself.
 */
#include "interface/hud/WaitingEnterScenePage.h"

#include <algorithm>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/EnemyBossNameBarPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/SimpleInfoPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "platform/CCRandom.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModelManager.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

const char kFrameTexture[] = "interfacetexture/loadingyemian.png";

// Level band of a tip: 1 for levels up to 5, one more per five levels up to 20
// for 96-100; anything above 100 is band 1 again.
int LevelBand(int nLevel)
{
    // Levels below 1 need the guard too: -5 would otherwise give (-5 - 1) / 5 + 1 = 0, a band that
    // does not exist.
    if (nLevel > 100 || nLevel < 1) {
        return 1;
    }
    // Integer division makes the bands: level 5 gives 4 / 5 + 1 = 1, level 6 gives 2 and level 100
    // gives 20.
    return (nLevel - 1) / 5 + 1;
}

}  // namespace

CWaitingEnterScenePage::~CWaitingEnterScenePage()
{
    FreeTextures();
}

bool CWaitingEnterScenePage::Create(const char* pszFile)
{
    return vx::ui::Dialog::Create(pszFile);
}

void CWaitingEnterScenePage::FreeTextures()
{
    vx::graphics::DeleteTexture(m_hSceneTexture);
    vx::graphics::DeleteTexture(m_hFrameTexture);
}

void CWaitingEnterScenePage::EnterScene(int nSceneID, int nValue)
{
    // Open looks up the background by this id and PreEnterStep uses both values, so they are
    // stored before the state changes.
    m_nSceneID = nSceneID;
    m_nValue = nValue;
    // Only this reset makes LoadStep go through its waiting steps and the pre-entry again; Open
    // leaves the step alone.
    m_nStep = 0;
    g_clientChange = false;
    GameManager::GetInstance()->SetGameState(E_WAITINGENTERSCENE);
}

void CWaitingEnterScenePage::Open()
{
    GameManager* pManager = GameManager::GetInstance();
    pManager->ClearAllSceneGuide();
    pManager->SetGuideState(false);
    if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
        pPlayer->SetNotShowSkill(-1);
        pPlayer->SetShowSpirit(true);
    }
    // Textures of an earlier opening are released before new handles overwrite the old ones.
    FreeTextures();
    if (zConfigTable* pTable = GetLoadingTextureTable()) {
        const char* pszPath = pTable->cell(static_cast<uint32_t>(m_nSceneID), "TEXTURE");
        // A name that fails the check creates no scene texture; the frame picture does not depend
        // on it.
        if (IsSafeAssetName(pszPath)) {
            m_hSceneTexture = vx::graphics::CreateTexture(pszPath);
        }
    }
    m_hFrameTexture = vx::graphics::CreateTexture(kFrameTexture);
    m_bLoadingDone = false;
    // Both counters index the scene's preload lists and also make up the progress, so they restart
    // together.
    m_nModelIndex = 0;
    m_nMonsterIndex = 0;
    m_strTip = GetShowPromptTextId();
    // DrawTexts splits the tip only while this list is empty; lines left from an earlier tip would
    // be shown instead of the new one.
    m_vTipLines.clear();
    BeginPopup();
}

void CWaitingEnterScenePage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    FreeTextures();
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pTable = pManager->GetInterface();
    // The auto-walk animation of the town info bar is set only when the game is back in the main
    // loop, not when a fight or another state follows.
    if (pManager->GetGameState() == E_MAINLOOP && pTable && pTable->GetSimpleInfoPage()) {
        pTable->GetSimpleInfoPage()->SetAutPathSeqAnim();
    }
    if (CEnemyBossNameBarPage* pBar = pTable ? pTable->GetEnemyBossNameBarPage() : nullptr) {
        pBar->Rest();
    }
    m_strTip.clear();
    m_vTipLines.clear();
}

std::string CWaitingEnterScenePage::GetShowPromptTextId()
{
    zConfigTable* pTable = GetWaitForPromptTable();
    CPlayer* pPlayer = gm::GetMainPlayer();
    if (!pTable || !pPlayer) {
        return std::string();
    }
    const int nBand = LevelBand(pPlayer->GetLevel());
    std::vector<const char*> tips;
    for (const auto& row : pTable->rows()) {
        const char* pszKey = row.first.c_str();
        // Rows of lower bands stay eligible: a level 12 player is in band 3 and can get tips of
        // types 1, 2 and 3.
        if (pTable->cellToInt32(pszKey, "TEXTTYPE") > nBand) {
            continue;
        }
        const char* pszText = hud::Text(pTable->cellToInt32(pszKey, "PROMPTTEXTID"));
        if (*pszText) {
            tips.push_back(pszText);
        }
    }
    // Without this return the draw below would ask for a range from 0 to -1 and index an empty
    // list.
    if (tips.empty()) {
        return std::string();
    }
    // Every qualifying row with the same chance.
    return tips[static_cast<size_t>(cc::random::Range(0, static_cast<int>(tips.size()) - 1))];
}

float CWaitingEnterScenePage::Progress() const
{
    CScene* pScene = gm::GetCurrentScene();
    if (!pScene) {
        return 0.0f;
    }
    const size_t nTotal = pScene->GetPreLoadModelIDs().size() + pScene->GetPreLoadMonsters().size();
    // An empty load reports 0 here to avoid dividing by zero; LoadStep treats that case as
    // complete on its own.
    if (nTotal == 0) {
        return 0.0f;
    }
    return static_cast<float>(m_nModelIndex + m_nMonsterIndex) / static_cast<float>(nTotal);
}

void CWaitingEnterScenePage::PreEnterStep()
{
    GameManager* pManager = GameManager::GetInstance();
    // The main player is fetched only after the pre-entry, so the skills are preloaded for the
    // player that exists then.
    pManager->PreEnterScene(m_nSceneID, m_nValue);
    if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
        pPlayer->PreLoadAllSkill();
    }
}

void CWaitingEnterScenePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (m_hSceneTexture) {
        m_rcDraw = hud::Rect(this, 2002);
        // ONE and ZERO make the picture replace what is behind it, whatever its alpha. The frame
        // is drawn afterwards and so lies on top of it.
        vx::graphics::BeginSelfAlphaBlendMode(GL_ONE, GL_ZERO);
        vx::graphics::RenderTexture(m_rcDraw.left, m_rcDraw.top, hud::Width(m_rcDraw), hud::Height(m_rcDraw),
                                    0xFFFFFFFF, m_hSceneTexture, false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
    if (m_hFrameTexture) {
        vx::graphics::RenderTexture(0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                                    static_cast<float>(vx::graphics::GetDesignHeight()), 0xFFFFFFFF,
                                    m_hFrameTexture, false);
    }
    // Without the first font nothing more is drawn and loading waits.
    if (!vx::ui::Manager::GetInstance()->GetTypeFont(0)) {
        return;
    }
    // Needs the font tested just above, as DrawTexts uses it without a check of its own.
    DrawTexts();
    LoadStep();
    vx::ui::Dialog::Render();
}

void CWaitingEnterScenePage::DrawTexts()
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const float fSize = static_cast<float>(pFont->GetFontSize());
    const RECTF rcTitle = hud::Rect(this, 2003);
    const RECTF rcTip = hud::Rect(this, 2004);
    const RECTF rcMark = hud::Rect(this, 2001);

    pFont->BeginRenderText();
    pFont->RenderText(rcTitle.left, rcTitle.top + (hud::Height(rcTitle) - fSize * 1.2f) / 2.0f,
                      hud::Text(160114), 0xFF000000, 1.2f);
    if (!m_strTip.empty()) {
        // Splitting is done once per tip and the lines are kept for later frames. The width limit
        // is measured at the same 1.2 scale used for drawing.
        if (m_vTipLines.empty()) {
            pFont->SplitText(m_strTip.c_str(), hud::Width(rcTip), m_vTipLines, 1.2f);
        }
        float y = rcTip.top + (hud::Height(rcTip) - fSize * 1.2f) / 2.0f;
        for (const std::string& line : m_vTipLines) {
            pFont->RenderText(rcTip.left, y, line.c_str(), 0xFF000000, 1.2f);
            y -= fSize * 1.2f;
        }
    }
    pFont->EndRenderText();

    // The mark turns 12 degrees per drawn frame, so a full turn takes 30 frames and its speed
    // follows the frame rate.
    m_fAngle += 12.0f;
    if (m_fAngle >= 360.0f) {
        m_fAngle = 0.0f;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetImageSet(24)) {
        pUI->DrawIconBegin(24, false);
        pUI->DrawIconRotation(rcMark.left, rcMark.top, hud::Width(rcMark), hud::Height(rcMark), 0xFFFFFFFF, 30,
                              m_fAngle);
        pUI->DrawIconEnd();
    }
    char szPercent[255];
    // The counters run on past the end of the shorter list, so the ratio can exceed 1: 10 models
    // and 2 monsters give 16 / 12 after 8 passes. The cap keeps the display at 100. The text must
    // be a format taking one floating-point value.
    vx::format::Format(szPercent, sizeof(szPercent), hud::Text(160115), std::min(Progress(), 1.0f) * 100.0f);
    // The width is measured unscaled, so it is multiplied by the 1.3 used for drawing; otherwise
    // the text would sit off centre on the mark.
    const float fWidth = pFont->GetWidthFromString(szPercent) * 1.3f;
    pFont->BeginRenderText();
    pFont->RenderText(rcMark.left + (hud::Width(rcMark) - fWidth) / 2.0f,
                      rcMark.top + (hud::Height(rcMark) - fSize * 1.3f) / 2.0f, szPercent,
                      0xFF000000, 1.3f);
    pFont->EndRenderText();
}

void CWaitingEnterScenePage::LoadStep()
{
    // The first two calls only count, the third runs the pre-entry and loading begins with the
    // fourth. The screen has thus been drawn for two frames before the heavy call blocks.
    if (m_nStep < 3) {
        if (m_nStep == 2) {
            PreEnterStep();
        }
        ++m_nStep;
        return;
    }
    CScene* pScene = gm::GetCurrentScene();
    // With no scene there is nothing to load, so the wait ends at once instead of lasting forever.
    if (!pScene) {
        m_bLoadingDone = true;
        return;
    }
    const std::vector<uint32_t>& models = pScene->GetPreLoadModelIDs();
    const std::vector<tagMCreate>& monsters = pScene->GetPreLoadMonsters();
    // An empty load counts as complete, or the screen would never finish.
    const bool bAllDone = models.empty() && monsters.empty() ? true : Progress() >= 1.0f;
    // At most one model and one monster are handled per call, which spreads the load over many
    // frames and lets the percentage move.
    if (static_cast<size_t>(m_nModelIndex) < models.size()) {
        vx::model::Manager::GetInstance()->GetModel(models[static_cast<size_t>(m_nModelIndex)]);
    } else if (bAllDone) {
        // Unused models and script objects are cleared only after the model list has been walked
        // through.
        vx::model::Manager::GetInstance()->DeleteNotUseModel();
        CleanObjGarbage(false);
        CleanScriptObjGarbage();
        m_bLoadingDone = true;
    }
    if (static_cast<size_t>(m_nMonsterIndex) < monsters.size()) {
        const tagMCreate& entry = monsters[static_cast<size_t>(m_nMonsterIndex)];
        // A monster already present under this object id is reused instead of being created twice.
        // It gets Sleep(0) and is shown unless it has the default AI, while a new one starts
        // hidden with the largest possible sleep value.
        CMonster* pMonster = static_cast<CMonster*>(pScene->FindChildObject(TYPE_MONSTER, entry.dwObjectID));
        if (pMonster) {
            pMonster->m_dwSleepTime = entry.dwSleepTime;
            pMonster->Sleep(0);
            pMonster->SetVisible(!pMonster->IsDefaultAI());
        } else {
            pMonster = pScene->CreateMonster(entry.dwObjectID);
            pMonster->CreateByID(static_cast<int>(entry.dwMonsterID), entry.bPreLoad, false);
            pMonster->m_dwSleepTime = entry.dwSleepTime;
            pMonster->setExpend(entry.bExpend);
            pMonster->SetPosXYZ(entry.fPosX, entry.fPosY, 3.0f * entry.fPosY);
            pMonster->Sleep(static_cast<uint32_t>(-1));
            pMonster->SetVisible(false);
        }
        if (entry.bDelAfterLoad) {
            // Such an entry is created only to be loaded; pMonster must not be used after this
            // call.
            pScene->DeleteChildObject(pMonster);
        }
    }
    // Both counters advance on each pass, even beyond their lists, which is why each index is
    // compared with its list size before use.
    ++m_nModelIndex;
    ++m_nMonsterIndex;
}
