// Elf star-up page: the current and next star, the star-experience bar, the
// essence held against the essence the next star costs, and the main
// attribute's gain; one button sends the star-up request.
//   Opening: Create, Open, Initialize, Close, SetSpirit
//   Rules: StarUpCost, GetUpStarBonus, StarUpButton, SendStarUp
//   Frame: Render, RenderUnderlying, RendSpiritInformation, RendSpiritAttribute

#include "interface/growth/ElvesAnimationPage.h"
#include "interface/growth/ElvesDraw.h"
#include "interface/growth/ElvesLStarPage.h"

#include <cstdio>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/growth/ElvesCareDraw.h"
#include "interface/growth/ElvesCareRules.h"
#include "interface/growth/ElvesMianPage.h"
#include "km/km.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

using namespace elvescare;

namespace {

#pragma pack(push, 1)
struct stSpriteStarCmd {
    Cmd::t_GameCmdExt head;
    uint32_t dwSerial;
    uint32_t dwCost;
};
#pragma pack(pop)
static_assert(sizeof(stSpriteStarCmd) == 18, "star-up request is 18 bytes");

}  // namespace

CElvesLStarPage::~CElvesLStarPage()
{
    FreeTextures();
    delete m_pParticle;
}

bool CElvesLStarPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!m_pParticle) {
        m_pParticle = vx::ui::ParticleSystemQuad::create("particles_effect/shanshuo2.plist");
        if (m_pParticle) {
            m_pParticle->setPosition(kmVec2{0.0f, 0.0f});
            m_pParticle->resetSystem();
        }
    }
    m_seqAnim.dwAnimID = 54;
    m_seqAnim.dwCurTime = 0;
    return true;
}

void CElvesLStarPage::Open(CElvesMianPage::ELVESDATA data, int nUnused)
{
    if (IsVisible()) {
        return;
    }
    if (Initialize(data, nUnused) != 0) {
        PlayUiSoundEffect(1);
        BeginPopup();
    }
}

int CElvesLStarPage::Initialize(CElvesMianPage::ELVESDATA data, int nUnused)
{
    if (!GetSpritecruiseNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpritecruiseNewTable()\n");
        return 0;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    m_data = data;
    m_data.pModel = nullptr;
    m_nUnused = nUnused;
    m_byParticles = 0;
    if (m_pParticle) {
        m_pParticle->resetSystem();
    }
    m_seqAnim.dwCurTime = 0;
    m_look.Load(m_data.dwID);
    return 1;
}

void CElvesLStarPage::FreeTextures()
{
    m_look.Free();
}

void CElvesLStarPage::Close()
{
    vx::ui::Dialog::Close();
    FreeTextures();
}

void CElvesLStarPage::SetSpirit(uint32_t dwID, uint32_t dwSerial)
{
    const CElvesMianPage::ELVESDATA* pHeld = HeldElf(dwID);
    if (!pHeld || dwSerial != m_data.dwSerial) {
        return;
    }
    m_data = *pHeld;
    m_data.pModel = nullptr;
    m_byParticles = 1;
    PlayUiSoundEffect(30);
    if (m_pParticle) {
        m_pParticle->resetSystem();
    }
    gm::TNoastL(10389, kToastColour);
}

// ---- Rules ----

bool CElvesLStarPage::BelowMaxStar() const
{
    return m_data.nMaxStar > 0 && m_data.dwStar < static_cast<uint32_t>(m_data.nMaxStar);
}

uint32_t CElvesLStarPage::StarUpCost() const
{
    // Signed: star experience above the need leaves nothing to pay (no wrap).
    const int64_t nNeed = CElvesAnimationPage::GetElvesStarUpNeedEXP(m_data.dwStar + 1, static_cast<uint32_t>(m_data.nGrade));
    const int64_t nCost = nNeed - static_cast<int64_t>(m_data.dwValue24);
    return nCost > 0 ? static_cast<uint32_t>(nCost) : 0u;
}

float CElvesLStarPage::GetUpStarBonus(const char* pszColumn) const
{
    const zConfigTable* pSprite = GetSpriteNewTable();
    if (!pszColumn || !pszColumn[0] || !pSprite) {
        return 0.0f;
    }
    const uint32_t dwQuality = static_cast<uint32_t>(m_data.nGrade);
    const float s = StarFactor(dwQuality, m_data.dwStar + 1);
    const float l = LevelFactor(dwQuality, m_data.dwLevel);
    const uint32_t b = static_cast<uint32_t>(pSprite->cellToInt32(m_data.dwID, pszColumn));
    if (b == 0) {
        return 0.0f;
    }
    const float f = (s + l) * static_cast<float>(b);
    // Only these three add the level.
    if (!std::strcmp(pszColumn, "crit") || !std::strcmp(pszColumn, "duck") || !std::strcmp(pszColumn, "defense")) {
        return f + static_cast<float>(m_data.dwLevel);
    }
    return f;
}

bool CElvesLStarPage::SendStarUp(uint32_t dwSerial, uint32_t dwCost)
{
    stSpriteStarCmd cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 247;
    cmd.head.dwSubId = 264;
    cmd.dwSerial = dwSerial;
    cmd.dwCost = dwCost;
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,ntype:%d]\n", 1, 247,
                          static_cast<int>(dwSerial));
    return gm::SendMsgToServer(&cmd.head.head, static_cast<int>(sizeof(cmd))) > 0;
}

void CElvesLStarPage::StarUpButton()
{
    if (!BelowMaxStar()) {
        gm::TNoastL(10385, kToastColour);
        return;
    }
    CPlayer* pPlayer = gm::GetMainPlayer();
    const uint32_t dwCost = StarUpCost();
    if (!pPlayer || pPlayer->GetEssence() < dwCost) {
        gm::TNoastL(10386, kToastColour);
        return;
    }
    SendStarUp(m_data.dwSerial, dwCost);
}

void CElvesLStarPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto clicked = [this](unsigned int id) {
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(id));
        return p && p->TestClick();
    };
    if (clicked(1005)) {
        PlayUiSoundEffect(2);
        BackToMainPage();
        Close();
    } else if (clicked(2000)) {
        PlayUiSoundEffect(3);
        StarUpButton();
    }
}

// ---- Frame ----

void CElvesLStarPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    Backdrop(m_look.hBackLeft, m_look.hBackRight);
    DrawBackGround();
    RenderUnderlying();
    DrawControl();
    RendSpiritInformation();
    DrawForeground();
    RendSpiritAttribute();
    Banner(m_pFont, hud::Rect(this, 3005), 160112);
}

void CElvesLStarPage::RenderUnderlying()
{
    Frame(m_look.wStatic1, hud::Rect(this, 3004));
    Frame(m_look.wStatic1, hud::Rect(this, 1001));
    Frame(m_look.wGroupBox, hud::Rect(this, 1002));
    Frame(m_look.wStatic12, hud::Rect(this, 1003));
    Frame(m_look.wStatic6, hud::Rect(this, 1004));
    Frame(m_look.wStatic6, hud::Rect(this, 2008));
    if (BelowMaxStar()) {
        Frame(m_look.wStatic6, hud::Rect(this, 2009));
    }
    if (m_look.hPicture) {
        const RECTF rc = hud::Rect(this, 1001);
        vx::graphics::BeginSelfAlphaBlendMode(1, 0);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), kWhite, m_look.hPicture, false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    if (m_data.bFlag && m_seqAnim.dwAnimID == 54) {
        m_seqAnim.dwCurTime += dwElapse;
        const RECTF rc = hud::Rect(this, 1012);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_seqAnim,
                                                         kWhite);
    }
    if (m_byParticles && m_pParticle) {
        m_pParticle->update(static_cast<float>(dwElapse) * 0.001f);
        m_pParticle->draw();
        if (!m_pParticle->isActive()) {
            m_byParticles = 0;
        }
    }
    Divider(hud::Rect(this, 1014));
}

void CElvesLStarPage::RendSpiritInformation()
{
    const uint32_t dwQuality = static_cast<uint32_t>(m_data.nGrade);
    const bool bBelow = BelowMaxStar();
    char sz[256];
    FormatCut(sz, sizeof(sz), hud::Text(10748), static_cast<int>(m_data.dwStar));
    Centred(m_pFont, hud::Rect(this, 2008), sz, 0xFFB7A680u, 0.9f);
    if (bBelow) {
        FormatCut(sz, sizeof(sz), hud::Text(10748), static_cast<int>(m_data.dwStar + 1));
        Centred(m_pFont, hud::Rect(this, 2009), sz, 0xFFB7A680u, 0.9f);
    }
    // Star rows, centred: icon 43 at 1.3 times its size.
    float fW = 0.0f;
    float fH = 0.0f;
    hud::IconSize(0, 43, &fW, &fH);
    const float fPitch = 1.3f * fW - 2.0f;
    auto stars = [&](unsigned int nControl, uint32_t dwCount) {
        const RECTF rc = hud::Rect(this, nControl);
        const uint32_t n = dwCount < 16 ? dwCount : 16;
        const float x0 = rc.left + (hud::Width(rc) - fPitch * static_cast<float>(n)) / 2.0f;
        for (uint32_t i = 0; i < n; ++i) {
            hud::IconAt(0, 43, x0 + static_cast<float>(i) * fPitch, rc.top, 1.3f);
        }
    };
    stars(2010, m_data.dwStar);
    if (bBelow) {
        stars(2011, m_data.dwStar + 1);
    }
    hud::Icon(3, 12, hud::Rect(this, 2013));
    const uint32_t dwCur = CElvesAnimationPage::GetElvesStarCurEXP(m_data.dwStar, dwQuality);
    const uint32_t dwNext = CElvesAnimationPage::GetElvesStarNextEXP(m_data.dwStar, dwQuality);
    const uint32_t dwNeed = CElvesAnimationPage::GetElvesStarUpNeedEXP(m_data.dwStar, dwQuality);
    const float f = dwNext == 0 ? 1.0f
                                : static_cast<float>(static_cast<int64_t>(m_data.dwValue28) - dwCur) /
                                      static_cast<float>(static_cast<int64_t>(dwNext) - dwCur);
    hud::Icon(0, 23, Fraction(hud::Rect(this, 2014), f));
    if (bBelow) {
        const RECTF arrow = hud::Rect(this, 2012);
        hud::Icon(16, 6, Rect4(arrow.right, arrow.top, arrow.left, arrow.bottom));
        if (dwNext == 0) {
            FormatCut(sz, sizeof(sz), hud::Text(10749), static_cast<int>(dwNeed), static_cast<int>(dwNeed));
        } else {
            FormatCut(sz, sizeof(sz), hud::Text(10749), static_cast<int>(m_data.dwValue28 - dwCur),
                      static_cast<int>(dwNext - dwCur));
        }
        // Outlined: the orange count stands on the light trough.
        CentredOutlined(m_pFont, hud::Rect(this, 2015), sz, 0xFFD47C25u, kBlack, 0.9f);
    } else {
        Centred(m_pFont, hud::Rect(this, 2015), hud::Text(11447), 0xFFD47C25u, 0.9f);
    }
    Centred(m_pFont, hud::Rect(this, 2003), hud::Text(10286), kBlack, 0.7f, false);
    CPlayer* pPlayer = gm::GetMainPlayer();
    const uint32_t dwEssence = pPlayer ? pPlayer->GetEssence() : 0;
    const uint32_t dwCost = StarUpCost();
    const RECTF owned = hud::Rect(this, 2007);
    const RECTF cost = hud::Rect(this, 2005);
    hud::IconAt(0, 136, owned.left, owned.top, 1.3f);
    hud::IconAt(0, 136, cost.left, cost.top, 1.3f);
    float fIcon = 0.0f;
    hud::IconSize(0, 136, &fIcon, &fH);
    std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(dwEssence));
    // The counts stand on the dark panel: the dark ones outlined light.
    if (dwEssence < dwCost) {
        TextAt(m_pFont, owned.left + 1.3f * fIcon + 20.0f, owned.top, sz, 0xFF1BB2D8u, 1.3f);
    } else {
        TextAtOutlined(m_pFont, owned.left + 1.3f * fIcon + 20.0f, owned.top, sz, kBlack, kWhite, 1.3f);
    }
    std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(dwCost));
    TextAtOutlined(m_pFont, cost.left + 1.3f * fIcon + 20.0f, cost.top, sz, 0xFF682828u, kWhite, 1.3f);
}

void CElvesLStarPage::RendSpiritAttribute()
{
    const RECTF label = hud::Rect(this, 3000);
    const RECTF value = hud::Rect(this, 3001);
    const RECTF gain = hud::Rect(this, 3002);
    const float fPitch = hud::Width(label);
    const int nColumns = m_data.nCruiseID != 0 ? 3 : 2;
    float fValue = 0.0f;
    const int k = MainAttribute(m_data, &fValue);
    char sz[512];
    for (int c = 0; c < nColumns; ++c) {
        const float dx = static_cast<float>(c) * fPitch;
        Centred(m_pFont, Moved(label, dx, 0.0f), hud::Text(10366 + c), kWhite, 0.9f);
        if (c == 2 || k < 0) {
            continue;
        }
        // Hit is named by 40409 on this page.
        const int nName = k == 9 ? 40409 : kAttributeColumns[k].nNameID;
        const int nValue = ToInt(fValue);
        std::snprintf(sz, sizeof(sz), "%s%d", hud::Text(nName), c == 0 ? nValue : nValue / 2);
        Centred(m_pFont, Moved(value, dx, 0.0f), sz, kWhite, 0.8f);
        if (BelowMaxStar()) {
            int nGain = ToInt(GetUpStarBonus(kAttributeColumns[k].pszColumn)) - nValue;
            nGain = c == 1 ? nGain / 2 : nGain;
            std::snprintf(sz, sizeof(sz), "+%d", nGain < 0 ? 0 : nGain);
            Centred(m_pFont, Moved(gain, dx, 0.0f), sz, (BlinkAlpha() << 24) | 0x00CC00u, 0.8f);
        }
    }
    if (nColumns == 3) {
        const RECTF box = Moved(hud::Rect(this, 3003), 0.0f, 0.0f);
        Frame(m_look.wStatic6, box);
        const zConfigTable* pCruise = GetSpritecruiseNewTable();
        const uint32_t dwRow = static_cast<uint32_t>(m_data.nCruiseID);
        FormatCut(sz, sizeof(sz), hud::Text(10369), pCruise ? pCruise->cellToInt32(dwRow, "cruise_CD") / 3600 : 0,
                  pCruise ? pCruise->cellToInt32(dwRow, "num") : 0, hud::Text(m_data.nRewardNameID));
        const float fLine = m_pFont ? static_cast<float>(m_pFont->GetFontSize()) : 0.0f;
        TextAt(m_pFont, box.left + 5.0f, box.top + 10.0f, sz, kWhite, 0.8f);
        TextAt(m_pFont, box.left + 5.0f, box.top + 20.0f + 0.8f * fLine, hud::Text(10368), 0xFFFFF785u, 1.0f);
    }
}
