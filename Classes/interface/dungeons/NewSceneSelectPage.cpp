// Stage detail page.
//   Opening: Create, Open, IsSweep, GetSecondBuff, MySpritf, Close
//   Frame: Render, RenderTexts, DrawTaskDescription, DrawRewarData
//   Input: HandleInput, the touches

#include "interface/dungeons/NewSceneSelectPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/SpiderCavesPage.h"
#include "interface/dungeons/TeamCopyroomSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/SeekGoodsLockPage2.h"
#include "interface/social/TeamListPage.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
using pages::Text;
using pages::Pages;

using pages::Clicked;
using pages::Show;

std::vector<std::string> Split(const std::string& s, char c)
{
    std::vector<std::string> out;
    if (s.empty()) {
        return out;
    }
    size_t from = 0;
    for (;;) {
        const size_t at = s.find(c, from);
        out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) {
            return out;
        }
        from = at + 1;
    }
}

bool FramedType(int nType)
{
    switch (nType) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 10: case 11: case 12: case 13:
        return true;
    default:
        return false;
    }
}

const char* PassCell(int nSceneID, const char* pszColumn)
{
    const zConfigTable* p = GetCustomsPassInformationTable();
    return p && nSceneID > 0 ? p->cell(static_cast<uint32_t>(nSceneID), pszColumn) : "";
}

int PassInt(int nSceneID, const char* pszColumn)
{
    const zConfigTable* p = GetCustomsPassInformationTable();
    return p && nSceneID > 0 ? p->cellToInt32(static_cast<uint32_t>(nSceneID), pszColumn) : 0;
}

}  // namespace

CNewSceneSelectPage::~CNewSceneSelectPage() { vx::graphics::DeleteTexture(m_hPicture); }

// ---- Opening ----

bool CNewSceneSelectPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    Show(this, 4003, false);
    Show(this, 4001, false);
    Show(this, 5000, false);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

void CNewSceneSelectPage::Open(int nSceneID, int nRank, int nChapter, int nReturnPage, int nOpenFrom)
{
    PlayUiSoundEffect(1);
    const zConfigTable* pReward = GetSceneRewrdTable();
    if (!GetCustomsPassInformationTable() || !pReward) {
        return;
    }
    Show(this, 4006, nOpenFrom == PAGEOPENFROM_TEAMCOPY);
    Show(this, 4002, nOpenFrom != PAGEOPENFROM_TEAMCOPY);
    if (nSceneID > 0) m_nSceneID = nSceneID;
    if (nRank >= 0) m_nRank = nRank;
    if (nChapter >= 0) m_nChapter = nChapter;
    m_nReturnPage = nReturnPage;
    m_nOpenFrom = nOpenFrom;
    vx::graphics::DeleteTexture(m_hPicture);
    m_hPicture = vx::graphics::CreateTexture("interfacetexture/loading_3.png", false);
    m_nDifficulty = PassInt(m_nSceneID, "DIFFICULTY");
    IsSweep(m_nSceneID, m_nChapter);
    const int nTeam = PassInt(m_nSceneID, "SCENEDIFFICULTY");
    if (nTeam == 0 || nTeam == 1) m_nTeamCopy = nTeam;

    const int nFirst = m_nTeamCopy == 1 ? 10948 : 10950;
    for (int i = 0; i < 2; ++i) {
        char szKey[64];
        FormatCut(szKey, sizeof(szKey), Text(nFirst + i), m_nSceneID);
        m_nExp[i] = pReward->cellToInt32(szKey, "expadd") + pReward->cellToInt32(szKey, "exppassadd");
        m_nMoney[i] = pReward->cellToInt32(szKey, "moneyadd");
    }
    m_vecGoals.clear();
    GetSecondBuff(PassInt(m_nSceneID, "secondobj1"), 1);
    GetSecondBuff(PassInt(m_nSceneID, "secondobj2"), 2);

    m_vecKind = Split(PassCell(m_nSceneID, "SCENETYPE"), '@');
    m_nCost = PassInt(m_nSceneID, "SCENECONSUMPTION");
    m_nPower = PassInt(m_nSceneID, "RECOMMENDEDFORCE");
    m_nDescID = PassInt(m_nSceneID, "SCENEDESCRIBEID");
    const int nKindID = m_vecKind.size() >= 2
                            ? 160010 + 2 * std::atoi(m_vecKind[0].c_str()) + std::atoi(m_vecKind[1].c_str())
                            : 160010;
    MySpritf(m_vecKind, m_szKind, sizeof(m_szKind), 2, nKindID);

    m_vecDrops.clear();
    std::vector<REWRDGOODS> marked, rest;
    ReadDrops(PassCell(m_nSceneID, "SCENEDROPGOODSNAME1"), 2, marked, rest);
    ReadDrops(PassCell(m_nSceneID, "SCENEDROPGOODSNAME2"), 3, marked, rest);
    m_vecDrops = marked;
    m_vecDrops.insert(m_vecDrops.end(), rest.begin(), rest.end());

    WrapTexts();
    // The objectives' light plate stands only under objectives.
    Show(this, 4016, !m_vecGoals.empty());
    m_nTouchID = m_nPressedDrop = -1;
    BeginPopup();
}

void CNewSceneSelectPage::WrapTexts()
{
    m_vecDescLines.clear();
    m_vecGoalLines.clear();
    m_nDescPlainLines = 0;
    if (!m_pFont) {
        return;
    }
    const RECTF line = hud::Rect(this, 1015);
    char sz[1024];
    std::snprintf(sz, sizeof(sz), "    %s", Text(m_nDescID));
    m_pFont->SplitText(sz, hud::Width(line), m_vecDescLines, 1.0f);
    std::vector<std::string> plain;
    m_pFont->SplitText(Text(m_nDescID), hud::Width(line), plain, 1.0f);
    m_nDescPlainLines = static_cast<int>(plain.size());
    const float w = hud::Width(hud::Rect(this, 4005));
    for (const OTHERGOALS& g : m_vecGoals) {
        m_vecGoalLines.emplace_back();
        m_pFont->SplitText(g.strText.c_str(), w, m_vecGoalLines.back(), 0.9f);
    }
}

void CNewSceneSelectPage::ReadDrops(const char* pszCell, int nParts, std::vector<REWRDGOODS>& marked,
                                    std::vector<REWRDGOODS>& rest)
{
    const zConfigTable* pGoods = GetGoodsTable();
    CPlayer* pMain = Main();
    for (const std::string& entry : Split(pszCell ? pszCell : "", '@')) {
        const std::vector<std::string> p = Split(entry, ':');
        if (static_cast<int>(p.size()) != nParts) {
            continue;
        }
        if (nParts == 3 && (!pMain || std::atoi(p[0].c_str()) != static_cast<int>(pMain->GetOcupation()))) {
            continue;
        }
        REWRDGOODS g;
        g.strName = p[static_cast<size_t>(nParts - 2)];
        g.bMarked = std::atoi(p[static_cast<size_t>(nParts - 1)].c_str()) == 1;
        if (pGoods) {
            const char* n = g.strName.c_str();
            g.nIcon = pGoods->cellToUInt32(n, "iconid");
            g.nImageSet = pGoods->cellToUInt32(n, "imagesetid");
            g.nQuality = pGoods->cellToUInt32(n, "pinzhi");
            if (g.nQuality > 4) g.nQuality = 0;
            g.bFramed = FramedType(pGoods->cellToInt32(n, "goodstype"));
        }
        (g.bMarked ? marked : rest).push_back(g);
    }
}

void CNewSceneSelectPage::IsSweep(int nSceneID, int nChapter)
{
    m_bSweepShown = m_bSweepAllowed = false;
    if (nSceneID <= 0 || !SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(nSceneID), ESCENELEVEL_EASY)) {
        return;
    }
    m_bSweepShown = PassInt(nSceneID, "ISSKIPABLE") == 1;
    CPlayer* pMain = Main();
    m_bSweepAllowed = pMain && pMain->GetMapScrore(nChapter, nSceneID) == 3;
}

void CNewSceneSelectPage::GetSecondBuff(int nType, int nSlot)
{
    if (nType < 1 || nType > 9) {
        return;
    }
    const char* pszColumn = nSlot == 1 ? "secondnum1" : "secondnum2";
    const char* pszCell = PassCell(m_nSceneID, pszColumn);
    char sz[256] = {};
    auto list = [&](int nEntry, int nSep) {
        std::string text;
        const zConfigTable* pMonster = GetMonsterTable();
        const std::vector<std::string> entries = Split(pszCell, '@');
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::vector<std::string> p = Split(entries[i], ':');
            const std::string id = p.empty() ? "" : p[0];
            const int nCount = p.size() > 1 ? std::atoi(p[1].c_str()) : 0;
            const char* pszName = pMonster ? Text(pMonster->cellToInt32(id.c_str(), "NAME")) : "";
            char one[256];
            FormatCut(one, sizeof(one), Text(nEntry), pszName, nCount);
            if (i > 0) text += Text(nSep);
            text += one;
        }
        return text;
    };
    std::string text;
    switch (nType) {
    case 1: case 3: case 5: case 7:
        FormatCut(sz, sizeof(sz), Text(40670 + (nType == 1 ? 0 : nType == 3 ? 2 : nType == 5 ? 5 : 8)),
                  std::atoi(pszCell));
        text = sz;
        break;
    case 2: case 8:
        FormatCut(sz, sizeof(sz), Text(nType == 2 ? 40671 : 40679),
                  static_cast<int>(std::atof(pszCell) * 100.0), "%");
        text = sz;
        break;
    case 4:
        if (!*pszCell) return;
        text = list(40673, 40674);
        break;
    case 6:
        if (!*pszCell) return;
        text = list(40676, 40677);
        break;
    case 9: {
        const std::vector<std::string> codes = Split(pszCell, '@');
        for (size_t i = 0; i < codes.size(); ++i) {
            if (i > 0) text += Text(40683);
            const int c = std::atoi(codes[i].c_str());
            if (c >= 1 && c <= 3) text += Text(40679 + c);
        }
        break;
    }
    default:
        return;
    }
    m_vecGoals.push_back(OTHERGOALS{text});
}

void CNewSceneSelectPage::MySpritf(std::vector<std::string>& parts, char* pszOut, size_t nSize, int nFirst,
                                   int nStringID)
{
    if (!pszOut || nSize == 0) {
        return;
    }
    pszOut[0] = '\0';
    m_nKindIcon = 0;
    if (parts.empty()) {
        return;
    }
    if (parts.size() >= 2) {
        for (std::string& p : parts) {
            const size_t at = p.find(':');
            if (at != std::string::npos && at + 1 < p.size()) {
                p = Text(std::atoi(p.c_str() + at + 1));
            }
        }
    }
    // The template only takes text arguments: any other conversion is refused
    // by the formatter and the template is shown as it stands.
    const char* t = Text(nStringID);
    const int n = static_cast<int>(parts.size()) - nFirst;
    const size_t f = static_cast<size_t>(std::max(nFirst, 0));
    if (n == 3) {
        FormatCut(pszOut, nSize, t, parts[f], parts[f + 1], parts[f + 2]);
    } else if (n == 2) {
        FormatCut(pszOut, nSize, t, parts[f], parts[f + 1]);
    } else if (n == 1) {
        FormatCut(pszOut, nSize, t, parts[f]);
    } else {
        FormatCut(pszOut, nSize, "%s", t);
    }
    static const unsigned int kIcons[5] = {14, 10, 11, 12, 13};
    const int k = std::atoi(parts[0].c_str());
    m_nKindIcon = k >= 0 && k <= 4 ? kIcons[k] : 0;
}

void CNewSceneSelectPage::Close(bool bFlag)
{
    (void)bFlag;
    ShowWindow(false);
    Show(this, 4001, false);
    if (vx::ui::Window* w = GetControl(4001)) w->Enable(true);
    Show(this, 5000, false);
    m_nSceneID = 0;
    m_nTeamCopy = -1;
    m_nExp[0] = m_nExp[1] = m_nMoney[0] = m_nMoney[1] = 0;
    m_nCost = m_nPower = m_nDescID = 0;
    m_nRank = -1;
    m_fScroll = 0.0f;
    m_nTouchStartX = m_nTouchStartY = 0;
    m_bSweepShown = m_bSweepAllowed = false;
    vx::graphics::DeleteTexture(m_hPicture);
    m_hPicture = 0;
    m_nOpenFrom = 0;
}

RECTF CNewSceneSelectPage::DropRect(int i)
{
    const RECTF first = hud::Rect(this, 1011);
    const RECTF size = hud::Rect(this, 1014);
    const float w = hud::Width(size), h = hud::Height(size);
    const float x = first.left + (w + 10.0f) * static_cast<float>(i);
    return RECTF{x, x + w, first.top, first.top + h};
}

// ---- Frame ----

void CNewSceneSelectPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    vx::graphics::RenderSolidQuad(0, 0, vx::graphics::GetDesignWidth(), vx::graphics::GetDesignHeight(), 0x8F000000u);
    DrawBackGround();
    Show(this, 4003, m_nDifficulty == 2);
    Show(this, 4001, m_bSweepShown);
    if (vx::ui::Window* w = GetControl(4001)) w->Enable(!m_bSweepShown || m_bSweepAllowed);
    Show(this, 5000, m_bSweepShown && !m_bSweepAllowed);
    DrawControl();
    if (m_hPicture) {
        const RECTF rc = hud::Rect(this, 1001);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFFu, m_hPicture, false);
    }
    hud::Icon(0, 34, hud::Rect(this, 1005));
    hud::Icon(0, 34, hud::Rect(this, 1006));
    hud::Icon(24, m_nKindIcon, hud::Rect(this, 4014));
    hud::Icon(0, 135, hud::Rect(this, 1008));
    hud::Icon(0, 135, hud::Rect(this, 1009));
    RenderTexts();
    const RECTF desc = hud::Rect(this, 1010);
    vx::graphics::BeginClipRectRender(&desc, 100);
    DrawTaskDescription();
    vx::graphics::EndClipRectRender();
    hud::Icon(0, 33, hud::Rect(this, 1007));
    if (CInterface* t = Pages()) {
        if (CSpiderCavesPage* pCaves = t->GetSpiderCavesPage()) {
            const RECTF rc = hud::Rect(this, 4015);
            pCaves->RenderRecommendedPower(&rc, static_cast<unsigned>(std::max(m_nPower, 0)));
        }
    }
    DrawRewarData();
    DrawForeground();
}

void CNewSceneSelectPage::RenderTexts()
{
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    char sz[256];
    const RECTF title = hud::Rect(this, 1002);
    const int nLabel = m_nDifficulty >= 0 && m_nDifficulty <= 2 ? 160050 + m_nDifficulty : 0;
    if (nLabel == 0) {
        vx::console::OutputEx(12, "关卡难度ID错误！");
    }
    const bool bNameOnly = m_nSceneID == 1301 || m_nSceneID == 2301 || m_nSceneID == 3301 || m_nSceneID == 4301;
    std::snprintf(sz, sizeof(sz), "%s%s", Text(PassInt(m_nSceneID, "SCENENAMEID")), bNameOnly ? "" : Text(nLabel));
    m_pFont->BeginRenderText();
    m_pFont->RenderText(title.left, title.top, sz, 0xFFFFB400u, 1.2f);
    if (m_nDifficulty == 2) {
        const RECTF rc = hud::Rect(this, 4003);
        FormatCut(sz, sizeof(sz), Text(160102), "");
        m_pFont->RenderText(rc.left + 9.0f, rc.top + 9.0f, sz, 0xFFFFFFFFu, 0.9f);
    }
    auto mid = [&](unsigned int nID, const char* t, uint32_t c, float s) {
        const RECTF rc = hud::Rect(this, nID);
        m_pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - s * fs) / 2.0f, t, c, s);
    };
    mid(1005, Text(160103), 0xFFFFFFFFu, 1.0f);
    mid(4004, m_szKind, 0xFFFFFFFFu, 0.9f);
    mid(1006, Text(160104), 0xFFFFFFFFu, 1.0f);
    // Secondary objectives.
    const RECTF goals = hud::Rect(this, 4005);
    const float h = static_cast<float>(static_cast<int>(hud::Height(goals)));
    float d = 0.0f;
    for (const std::vector<std::string>& lines : m_vecGoalLines) {
        for (const std::string& l : lines) {
            m_pFont->RenderText(goals.left, goals.top - d, l.c_str(), 0xFF000000u, 0.9f);
            d += h;
        }
        m_pFont->EndRenderText();
        hud::IconAt(0, 37, goals.left, goals.top - d, 0.7f);
        m_pFont->BeginRenderText();
        float iw = 0.0f, ih = 0.0f;
        hud::IconSize(0, 37, &iw, &ih);
        m_pFont->RenderText(goals.left + iw * 0.7f + 20.0f, goals.top - d, Text(40684), 0xFF682828u, 0.9f);
        d += h;
    }
    for (unsigned int nID : {1008u, 1009u}) {
        const RECTF rc = hud::Rect(this, nID);
        const char* t = Text(nID == 1008 ? 40220 : 40221);
        const float x = rc.left + (hud::Width(rc) - 0.9f * m_pFont->GetWidthFromString(t)) / 2.0f;
        const float y = rc.top + (hud::Height(rc) - 0.9f * fs) / 2.0f + 2.0f;
        // Dark with a light outline: the heading's strip is gold with a white
        // gleam and a dark streak.
        m_pFont->RenderText(x, y, t, 0xFF3A1E00u, 0xFFFFF4D0u, 1.0f, 0.9f);
    }
    m_pFont->EndRenderText();
    const int nIcons[2] = {98, 30};
    const unsigned int nRows[2] = {4011, 4012};
    for (int r = 0; r < 2; ++r) {
        const int a = r == 0 ? m_nExp[0] : m_nMoney[0], b = r == 0 ? m_nExp[1] : m_nMoney[1];
        if (a == 0 && b == 0) continue;
        const RECTF rc = hud::Rect(this, nRows[r]);
        float iw = 0.0f, ih = 0.0f;
        hud::IconSize(0, static_cast<unsigned>(nIcons[r]), &iw, &ih);
        hud::IconAt(0, static_cast<unsigned>(nIcons[r]), rc.left, rc.top + (hud::Height(rc) - ih) / 2.0f);
        FormatCut(sz, sizeof(sz), Text(40214), a, b);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.left + iw, rc.top + (hud::Height(rc) - fs) / 2.0f, sz, 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
    }
    // Stamina line.
    const RECTF vit = hud::Rect(this, 1012);
    const char* t = Text(40213);
    const float y = vit.top + (hud::Height(vit) - fs) / 2.0f;
    // The stamina line stands on the dark map picture: outlined light.
    m_pFont->BeginRenderText();
    m_pFont->RenderText(vit.left, y, t, 0xFF000000u, 0xFFFFFFFFu, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    float x = vit.left + m_pFont->GetWidthFromString(t);
    float iw = 0.0f, ih = 0.0f;
    hud::IconSize(0, 31, &iw, &ih);
    hud::IconAt(0, 31, x, vit.top + (hud::Height(vit) - ih) / 2.0f);
    x += iw;
    FormatCut(sz, sizeof(sz), Text(40219), m_nCost);
    CPlayer* pMain = Main();
    const bool bShort = pMain && pMain->GetVarInt("VIT_POINT") < m_nCost;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, y, sz, bShort ? 0xFFFF0000u : 0xFF000000u, 0xFFFFFFFFu, 1.0f, 1.0f);
    m_pFont->EndRenderText();
}

void CNewSceneSelectPage::DrawTaskDescription()
{
    const RECTF line = hud::Rect(this, 1015);
    const RECTF area = hud::Rect(this, 1010);
    const int L = std::max(static_cast<int>(hud::Height(line)), 1);
    const int V = static_cast<int>(hud::Height(area));
    const int T = L * static_cast<int>(m_vecDescLines.size());
    if (T <= V) {
        m_fScroll = 0.0f;
    } else if (m_fScroll > static_cast<float>(std::abs(T - V))) {
        m_fScroll = static_cast<float>(std::abs(T - V) + 10);
    }
    const int nSkip = static_cast<int>(m_fScroll / static_cast<float>(L));
    m_pFont->BeginRenderText();
    for (int i = 0; i < static_cast<int>(m_vecDescLines.size()); ++i) {
        if (i < nSkip) continue;
        if (i == 0 && m_fScroll < 0.0f) m_fScroll = 0.0f;
        m_pFont->RenderText(line.left - area.left, (line.top - area.top) + m_fScroll - static_cast<float>(i * L),
                            m_vecDescLines[static_cast<size_t>(i)].c_str(), 0xFF000000u, 1.0f);
    }
    m_pFont->EndRenderText();
}

void CNewSceneSelectPage::DrawRewarData()
{
    for (size_t i = 0; i < m_vecDrops.size(); ++i) {
        const REWRDGOODS& g = m_vecDrops[i];
        const RECTF rc = DropRect(static_cast<int>(i));
        if (g.bFramed) {
            hud::Icon(15, g.nQuality + 4, hud::Grow(rc, 5.0f));
        }
        hud::Icon(g.nImageSet, g.nIcon, rc);
    }
}

// ---- Input ----

void CNewSceneSelectPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    CInterface* t = Pages();
    if (Clicked(this, 4000)) {
        PlayUiSoundEffect(2);
        if (m_nReturnPage == 1) {
            if (CTeamCopyroomSelectPage* p = t ? t->GetTeamCopyroomSelectPage() : nullptr) p->Open(true);
        } else if (m_nReturnPage != 3) {
            CCustomsSelectPage* pMap = t ? t->GetCustomsSelectPage() : nullptr;
            if (pMap && pMap->IsVisible()) pMap->BeginPopup();
        }
        Close(false);
    } else if (Clicked(this, 4001)) {
        OpenSweepPage(m_nSceneID, 0);
    } else if (Clicked(this, 4002)) {
        PlayUiSoundEffect(2);
        if (m_nRank < 0) {
            gm::TNotify(10626, "#00ccff", "", "");
            return;
        }
        ::EnterScene(m_nSceneID, 0);
        Close(false);
    } else if (Clicked(this, 4006)) {
        uint8_t cmd[18] = {};
        cmd[0] = 1;
        cmd[1] = 247;
        const uint32_t v[3] = {39, static_cast<uint32_t>(m_nSceneID), 1};
        std::memcpy(cmd + 6, v, sizeof(v));
        gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,sceneid:%d ,scenelevel:%d]\n", 1, 247,
                              m_nSceneID, 1);
        // The answer, the visible teams, opens the team list over this page
        // and closes it; a team formed there is for this stage.
        if (CTeamListPage* pList = t ? t->GetTeamListPage() : nullptr) {
            pList->SetTargetScene(m_nSceneID, 1);
        }
    }
}

bool CNewSceneSelectPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    if (m_nTouchID == -1) {
        m_nTouchID = pTouch->getID();
    } else if (m_nTouchID != pTouch->getID()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (size_t i = 0; i < m_vecDrops.size(); ++i) {
        if (hud::Inside(DropRect(static_cast<int>(i)), pt.x, pt.y)) {
            m_nPressedDrop = static_cast<int>(i);
            return bResult;
        }
    }
    if (hud::Inside(hud::Rect(this, 1010), pt.x, pt.y) || hud::Inside(hud::Rect(this, 4013), pt.x, pt.y)) {
        m_nTouchStartX = static_cast<int>(pt.x);
        m_nTouchStartY = static_cast<int>(pt.y);
    }
    return bResult;
}

bool CNewSceneSelectPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nPressedDrop != -1) {
        if (!hud::Inside(DropRect(m_nPressedDrop), pt.x, pt.y)) m_nPressedDrop = -1;
        return bResult;
    }
    const RECTF area = hud::Rect(this, 1010);
    const RECTF line = hud::Rect(this, 1015);
    const int L = std::max(static_cast<int>(hud::Height(line)), 1);
    if (m_nDescPlainLines > static_cast<int>(hud::Height(area)) / L &&
        hud::Inside(area, pt.x, pt.y)) {
        m_fScroll += pt.y - static_cast<float>(m_nTouchStartY);
        m_nTouchStartX = static_cast<int>(pt.x);
        m_nTouchStartY = static_cast<int>(pt.y);
    }
    return bResult;
}

bool CNewSceneSelectPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const int nDrop = m_nPressedDrop;
    m_nPressedDrop = -1;
    if (nDrop >= 0 && nDrop < static_cast<int>(m_vecDrops.size())) {
        CInterface* t = Pages();
        if (CSeekGoodsLockPage2* p = t ? t->GetSeekGoodsLockPage2() : nullptr) {
            p->LookUp(m_vecDrops[static_cast<size_t>(nDrop)].strName.c_str(), -1);
            p->Open(this);
        }
    }
    return bResult;
}
