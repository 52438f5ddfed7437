// Elf catalogue page: every open elf of the book, eight per page, owned ones
// with their stars and level; a tap opens the attribute page.
//   Opening: Create, Open, Initialize, Close
//   Data: ReadAllElvesData, SteAllElvesData, BuildPreview
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded, OpenPressed
//   Frame: Render

#include "interface/growth/ElvesMapPage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/growth/ElvesAttributePage.h"
#include "interface/growth/ElvesCareDraw.h"
#include "interface/growth/ElvesCareRules.h"
#include "interface/growth/ElvesMianPage.h"
#include "scene/Effect.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxUIManager.h"

using namespace elvescare;

namespace {

constexpr int kCells = 8;

uint32_t QualityColour(uint32_t q)
{
    static const uint32_t kColour[5] = {0xFFD8CAB4u, 0xFF0096FFu, 0xFFE300E6u, 0xFFFF7800u, 0xFFFF0000u};
    return q <= 4 ? kColour[q] : 0xFFD8CAB4u;
}

}  // namespace

CElvesMapPage::CElvesMapPage() { m_vecList.reserve(64); }

CElvesMapPage::~CElvesMapPage()
{
    FreeTextures();
    ClearMap();
    delete m_pPreview;
}

void CElvesMapPage::ClearMap()
{
    for (auto& entry : m_map) {
        delete entry.second.pModel;
    }
    m_map.clear();
    m_vecList.clear();
}

bool CElvesMapPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_animPrev.dwAnimID = 39;
    m_animNext.dwAnimID = 40;
    m_animPrev.dwCurTime = m_animNext.dwCurTime = 0;
    ReadAllElvesData();
    return true;
}

void CElvesMapPage::ReadAllElvesData()
{
    ClearMap();
    const zConfigTable* pBook = GetSpritebookNewTable();
    if (!pBook) {
        return;
    }
    for (const auto& row : pBook->rows()) {
        const char* pszKey = row.first.c_str();
        if (pBook->cellToInt32(pszKey, "ISOPEN") == 0) {
            continue;
        }
        const uint32_t dwID = static_cast<uint32_t>(std::strtoul(pszKey, nullptr, 10));
        if (m_map.count(dwID)) {
            continue;
        }
        ELVESMAP e;
        e.dwID = dwID;
        e.dwModelID = pBook->cellToUInt32(pszKey, "MODELID");
        e.dwGroupLevel = pBook->cellToUInt32(pszKey, "GROUPLEVEL");
        e.dwQuality = pBook->cellToUInt32(pszKey, "QUALITY");
        e.dwNameID = pBook->cellToUInt32(pszKey, "ORIGNAMEID");
        e.dwNameSuffixID = pBook->cellToUInt32(pszKey, "NAMESUFFIXID");
        e.dwDescribeID = pBook->cellToUInt32(pszKey, "DESCRIBEID");
        e.dwMaxLevel = pBook->cellToUInt32(pszKey, "MAXLEVEL");
        e.pModel = CElvesMianPage::MakeElfModel(dwID, true, true);
        m_map[dwID] = e;
    }
}

void CElvesMapPage::SteAllElvesData()
{
    for (auto& entry : m_map) {
        entry.second.byOwned = 0;
    }
    CInterface* t = gm::GetInterface();
    CElvesMianPage* pMain = t ? t->GetElvesMianPage() : nullptr;
    const zConfigTable* pBook = GetSpritebookNewTable();
    if (pMain) {
        for (const auto& held : pMain->GetElvesMap()) {
            const auto it = m_map.find(held.first);
            if (it == m_map.end()) {
                continue;
            }
            const CElvesMianPage::ELVESDATA& d = held.second;
            ELVESMAP& e = it->second;
            e.byOwned = 1;
            e.dwModelID = static_cast<uint32_t>(d.nModelID);
            e.dwGroupLevel = static_cast<uint32_t>(d.nGroupLevel);
            e.dwQuality = static_cast<uint32_t>(d.nGrade);
            e.dwStar = d.dwStar;
            e.dwNameID = static_cast<uint32_t>(d.nNameID);
            e.dwDescribeID = static_cast<uint32_t>(d.nDescribeID);
            e.dwLevel = d.dwLevel;
            e.dwMaxLevel = static_cast<uint32_t>(d.nMaxLevel);
            if (pBook) {
                e.dwNameSuffixID = pBook->cellToUInt32(held.first, "NAMESUFFIXID");
                if (!e.pModel) {
                    e.pModel = CElvesMianPage::MakeElfModel(held.first, true, true);
                }
            }
        }
    }
    m_vecList.clear();
    for (const auto& entry : m_map) {
        m_vecList.push_back(entry.second);
    }
    // By quality, highest first; equal qualities keep ascending id.
    std::stable_sort(m_vecList.begin(), m_vecList.end(),
                     [](const ELVESMAP& a, const ELVESMAP& b) { return a.dwQuality > b.dwQuality; });
}

bool CElvesMapPage::BuildPreview(uint32_t dwID, CElvesMianPage::ELVESDATA& d)
{
    const zConfigTable* pBook = GetSpritebookNewTable();
    if (!pBook) {
        return false;
    }
    d = CElvesMianPage::ELVESDATA();
    d.dwID = dwID;
    d.nModelID = pBook->cellToInt32(dwID, "MODELID");
    d.nGroupLevel = pBook->cellToInt32(dwID, "GROUPLEVEL");
    d.nGrade = pBook->cellToInt32(dwID, "QUALITY");
    d.dwStar = 1;
    d.nMaxStar = pBook->cellToInt32(dwID, "MAXSTAR");
    d.nNameID = pBook->cellToInt32(dwID, "ORIGNAMEID");
    d.dwSerial = pBook->cellToUInt32(dwID, "TYPE");
    d.nDescribeID = pBook->cellToInt32(dwID, "DESCRIBEID");
    d.nAcquireID = pBook->cellToInt32(dwID, "ACQUIREID");
    d.dwLevel = 1;
    d.nMaxLevel = pBook->cellToInt32(dwID, "MAXLEVEL");
    const zConfigTable* pSprite = GetSpriteNewTable();
    d.nCruiseID = pSprite ? pSprite->cellToInt32(dwID, "cruise") : 0;
    if (d.nCruiseID != 0) {
        const zConfigTable* pCruise = GetSpritecruiseNewTable();
        const char* pszReward = pCruise ? pCruise->cell(static_cast<uint32_t>(d.nCruiseID), "rewards") : nullptr;
        d.strCruiseReward = pszReward ? pszReward : "";
        const std::string strGoods = d.strCruiseReward.substr(0, d.strCruiseReward.find_first_of(":@"));
        if (const zConfigTable* pGoods = GetGoodsTable()) {
            d.nRewardNameID = pGoods->cellToInt32(strGoods.c_str(), "nameid");
            const int nQuality = pGoods->cellToInt32(strGoods.c_str(), "pinzhi");
            d.nRewardQuality = nQuality >= 5 ? 0 : nQuality;
            d.nRewardIconID = pGoods->cellToInt32(strGoods.c_str(), "iconid");
            d.nRewardImageSetID = pGoods->cellToInt32(strGoods.c_str(), "imagesetid");
            const int nType = pGoods->cellToInt32(strGoods.c_str(), "goodstype");
            d.bRewardEquip = nType >= 0 && nType <= 13 && ((0x3CEE >> nType) & 1) != 0;
        }
    }
    CalculateAttributes(d, 1);
    return true;
}

void CElvesMapPage::Open(int nReturnPage, int nPage)
{
    if (IsVisible()) {
        return;
    }
    if (Initialize() == 1) {
        m_nCurPage = nPage;
        m_nReturnPage = nReturnPage;
        PlayUiSoundEffect(1);
        BeginPopup();
    }
}

int CElvesMapPage::Initialize()
{
    if (!GetSpritebookNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpritebookNewTable()\n");
        return 0;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    SteAllElvesData();
    m_fLightAngle = 0.0f;
    m_nTouchID = -1;
    m_nPressedID = -1;
    const int n = static_cast<int>(m_vecList.size());
    m_nPageCount = (n + kCells - 1) / kCells;
    FreeTextures();
    m_hBack2 = vx::graphics::CreateTexture("interfacetexture/bj_2.png");
    m_hBack5 = vx::graphics::CreateTexture("interfacetexture/bj_5.png");
    m_hLight = vx::graphics::CreateTexture("texture/texiao/xianji.png");
    return 1;
}

void CElvesMapPage::FreeTextures()
{
    vx::graphics::DeleteTexture(m_hBack2);
    vx::graphics::DeleteTexture(m_hBack5);
    vx::graphics::DeleteTexture(m_hLight);
}

void CElvesMapPage::Close()
{
    vx::ui::Dialog::Close();
    FreeTextures();
}

// ---- Input ----

void CElvesMapPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto clicked = [this](unsigned int id) {
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(id));
        return p && p->TestClick();
    };
    if (clicked(1001)) {
        PlayUiSoundEffect(2);
        CInterface* t = gm::GetInterface();
        if (CElvesMianPage* pMain = t ? t->GetElvesMianPage() : nullptr) {
            // The catalogue closes when the main page's data arrives.
            pMain->Open(m_nReturnPage);
        }
    } else if (clicked(1004)) {
        PlayUiSoundEffect(3);
        m_nCurPage = std::max(1, m_nCurPage - 1);
    } else if (clicked(1005)) {
        PlayUiSoundEffect(3);
        m_nCurPage = std::min(m_nPageCount, m_nCurPage + 1);
    }
}

bool CElvesMapPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || (m_nTouchID != -1 && m_nTouchID != pTouch->getID())) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    const int nFirst = (m_nCurPage - 1) * kCells;
    for (int j = 0; j < kCells && nFirst + j >= 0 && nFirst + j < static_cast<int>(m_vecList.size()); ++j) {
        if (hud::Inside(hud::Rect(this, 2000u + static_cast<unsigned int>(j)), pt.x, pt.y)) {
            m_nPressedID = static_cast<int>(m_vecList[static_cast<size_t>(nFirst + j)].dwID);
            PlayUiSoundEffect(3);
            break;
        }
    }
    return bResult;
}

bool CElvesMapPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID || m_nPressedID < 0) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const int nFirst = (m_nCurPage - 1) * kCells;
    for (int j = 0; j < kCells && nFirst + j >= 0 && nFirst + j < static_cast<int>(m_vecList.size()); ++j) {
        if (static_cast<int>(m_vecList[static_cast<size_t>(nFirst + j)].dwID) == m_nPressedID &&
            !hud::Inside(hud::Rect(this, 2000u + static_cast<unsigned int>(j)), pt.x, pt.y)) {
            m_nPressedID = -1;
        }
    }
    return bResult;
}

bool CElvesMapPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    if (m_nPressedID >= 0) {
        const uint32_t dwID = static_cast<uint32_t>(m_nPressedID);
        m_nPressedID = -1;
        OpenPressed(dwID);
    }
    return bResult;
}

void CElvesMapPage::OpenPressed(uint32_t dwID)
{
    CInterface* t = gm::GetInterface();
    CElvesAttributePage* pAttr = t ? t->GetElvesAttributePage() : nullptr;
    if (!pAttr) {
        return;
    }
    if (const CElvesMianPage::ELVESDATA* pHeld = HeldElf(dwID)) {
        pAttr->Open(*pHeld, false, true, false);
        return;
    }
    CElvesMianPage::ELVESDATA preview;
    if (!BuildPreview(dwID, preview)) {
        return;
    }
    // One preview model at a time: the catalogue keeps it, the page its ids.
    delete m_pPreview;
    // Null without the book.
    m_pPreview = CElvesMianPage::MakeElfModel(dwID, true, true);
    preview.pModel = m_pPreview;
    pAttr->Open(preview, false, false, false);
}

// ---- Frame ----

void CElvesMapPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, fW, fH, kBlack);
    DrawBackGround();
    const RECTF back = hud::Rect(this, 1000);
    if (m_hBack2) {
        vx::graphics::RenderTexture(back.left, back.top, hud::Width(back), hud::Height(back), 0xFF304762u, m_hBack2,
                                    false);
    }
    const RECTF title = hud::Rect(this, 1002);
    hud::Icon(115, 18, title);
    if (m_pFont) {
        const char* pszTitle = hud::Text(10283);
        const float w = 1.5f * m_pFont->GetRichTextWidth(pszTitle);
        const float h = 1.5f * static_cast<float>(m_pFont->GetFontSize());
        m_pFont->BeginRenderText();
        m_pFont->RenderText(title.left + (hud::Width(title) - w) / 2.0f, title.top + (hud::Height(title) - h) / 2.0f,
                            pszTitle, 0xFFF3CE9Fu, 0xFFF3CE9Fu, 0xFFBF6427u, 0xFFBF6427u, 1.5f);
        m_pFont->EndRenderText();
    }
    const RECTF divider = hud::Rect(this, 1003);
    const float fHalf = hud::Width(divider) / 2.0f;
    RECTF l = Rect4(divider.left, divider.top, divider.left + fHalf, divider.bottom);
    RECTF r = Rect4(divider.left + fHalf, divider.top, divider.right, divider.bottom);
    vx::graphics::RenderSolidQuad(&l, 0xFF201913u, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du);
    vx::graphics::RenderSolidQuad(&r, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du, 0xFF201913u);
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (m_nCurPage > 1) {
        m_animPrev.dwCurTime += dwElapse;
        const RECTF rc = hud::Rect(this, 1004);
        pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_animPrev, kWhite);
    }
    if (m_nCurPage < m_nPageCount) {
        m_animNext.dwCurTime += dwElapse;
        const RECTF rc = hud::Rect(this, 1005);
        pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_animNext, kWhite);
    }
    DrawControl();
    DrawForeground();
    const int nFirst = (m_nCurPage - 1) * kCells;
    const int n = static_cast<int>(m_vecList.size());
    char sz[256];
    for (int j = 0; j < kCells && nFirst + j >= 0 && nFirst + j < n; ++j) {
        const ELVESMAP& e = m_vecList[static_cast<size_t>(nFirst + j)];
        const unsigned int u = static_cast<unsigned int>(j);
        const uint32_t dwColour = QualityColour(e.dwQuality);
        const RECTF frame = hud::Rect(this, 2000 + u);
        const RECTF second = hud::Rect(this, 3000 + u);
        if (m_hBack5) {
            vx::graphics::RenderTexture(frame.left, frame.top, hud::Width(frame), hud::Height(frame), dwColour,
                                        m_hBack5, false);
        }
        if (m_hBack2) {
            vx::graphics::RenderTexture(second.left, second.top, hud::Width(second), hud::Height(second), dwColour,
                                        m_hBack2, false);
        }
        if (!e.byOwned && m_hLight) {
            const RECTF light = hud::Rect(this, 8000 + u);
            vx::graphics::RenderTextureRotation(light.left, light.top, hud::Width(light), hud::Height(light),
                                                0x14FFFFFFu, m_hLight, m_fLightAngle, false);
        }
        CElvesMianPage::ElvesModelDraw(e.pModel, hud::Rect(this, 4000 + u), !e.byOwned, static_cast<int>(e.dwID));
        // Name and suffix side by side, centred together.
        const char* pszName = hud::Text(static_cast<int>(e.dwNameID));
        const char* pszSuffix = hud::Text(static_cast<int>(e.dwNameSuffixID));
        if (m_pFont) {
            const RECTF name = hud::Rect(this, 6000 + u);
            const float wName = 0.9f * m_pFont->GetRichTextWidth(pszName);
            const float wAll = wName + 0.9f * m_pFont->GetRichTextWidth(pszSuffix);
            const float h = 0.9f * static_cast<float>(m_pFont->GetFontSize());
            const float x = name.left + (hud::Width(name) - wAll) / 2.0f;
            const float y = name.top + (hud::Height(name) - h) / 2.0f;
            m_pFont->BeginRenderText();
            m_pFont->RenderText(x, y, pszName, dwColour, kBlack, 1.0f, 0.9f);
            m_pFont->RenderText(x + wName, y, pszSuffix, kPale, kBlack, 1.0f, 0.9f);
            m_pFont->EndRenderText();
        }
        const RECTF level = hud::Rect(this, 7000 + u);
        if (e.byOwned) {
            float fIW = 0.0f;
            float fIH = 0.0f;
            hud::IconSize(0, 43, &fIW, &fIH);
            const RECTF stars = hud::Rect(this, 5000 + u);
            const uint32_t nStars = e.dwStar < 16 ? e.dwStar : 16;
            const float x0 = stars.left + (hud::Width(stars) - 0.7f * fIW * static_cast<float>(nStars)) / 2.0f;
            for (uint32_t s = 0; s < nStars; ++s) {
                hud::IconAt(0, 43, x0 + 0.7f * fIW * static_cast<float>(s), stars.top, 0.7f);
            }
            FormatCut(sz, sizeof(sz), hud::Text(11256), static_cast<int>(e.dwLevel));
            Centred(m_pFont, level, sz, kWhite, 0.8f);
        } else {
            // Shadowed: the red mark stands on the card's quality colour.
            Centred(m_pFont, level, hud::Text(10282), 0xFFF62C2Cu, 0.8f, true);
        }
    }
    m_fLightAngle += 1.0f;
    if (m_fLightAngle > 360.0f) {
        m_fLightAngle = 0.0f;
    }
}
