// The meridian page.
//   Life: Create, Open, Initialize, TrueOpen, Close
//   Tables: ReadMeridianData, ReadAttributesData, Need, Cost, NextStageLevel, StageGoods, StageCount
//   Server values: SetAcupointInfo, SetOpneStatic, SetCurAcupointState
//   Requests: Practise, AcupointUpExp, Promote, GetMaterialData
//   Prompts: DetectMeridianSystem, IsShowDetect
//   Frame: Render, BackGroundBasicRender, MeridianRender, CurrSelectAcupoint, AllAttributesPreview, LinesAndEffects
//   Touches: TouchBegan, TouchMoved, TouchEnded

#include "interface/growth/MeridianSystemPage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/SkillPageParts.h"
#include "interface/framework/FlingScroll.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/AttributeText.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kLabel = 0xFFD8CAB4u;
// Marks "no acupoint" in m_dwTouchedID and m_dwPractising. It has the same bits as kWhite but is
// an id, not a colour.
constexpr uint32_t kNone = 0xFFFFFFFFu;
const char* const kTextures[4] = {"interfacetexture/xiushen.jpg", "interfacetexture/loading_3.png",
                                  "interfacetexture/beijing_1.jpg", "interfacetexture/beijing_2.jpg"};

using pages::Main;
using pages::Table;
using hud::Text;

// A control the page lacks counts as not hit, so callers need no null check of their own.
bool In(vx::ui::Dialog* pPage, unsigned int nID, float x, float y)
{
    vx::ui::Window* p = pPage->GetControl(nID);
    return p && hud::Inside(hud::Rect(p), x, y);
}

// A column named by a language text formatted with the acupoint id.
void ColumnOf(char* psz, size_t n, int nTextID, uint32_t dwID)
{
    vx::format::Format(psz, n, Text(nTextID), static_cast<int>(dwID));
}

// An extended command: byCmd 1, byParam 247, sequence 0, the sub-id at 6 and
// the values from byte 10.
void SendExt(uint32_t dwSub, const uint32_t* pValues, size_t nValues)
{
    // The 38 bytes hold the header and seven values, 10 + 7 * 4. The length sent is worked out
    // from nValues without that limit, so a caller must pass at most seven.
    uint8_t cmd[38] = {};
    cmd[0] = Cmd::CMD_GAME;
    cmd[1] = Cmd::MSG_CG_MESSAGEEXT;
    // Offset 6 is not a multiple of four, so the values are copied bytewise instead of written
    // through a uint32_t pointer.
    std::memcpy(cmd + 6, &dwSub, 4);
    for (size_t i = 0; i < nValues && 10 + i * 4 + 4 <= sizeof(cmd); ++i) {
        std::memcpy(cmd + 10 + i * 4, &pValues[i], 4);
    }
    const int nLen = static_cast<int>(10 + nValues * 4);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), nLen);
}

// Calls draw(line) for each line of the text no wider than fWidth at the
// scale, breaking between UTF-8 characters and at each "#BR#" (a line holds
// at most 255 bytes); returns the number of lines. Allocates nothing.
template <class Draw>
int ForEachLine(vx::ui::TypeFont* pFont, const char* pszText, float fWidth, float fScale, Draw&& draw)
{
    char line[256];
    size_t n = 0;
    int nLines = 0;
    for (const char* p = pszText ? pszText : ""; *p;) {
        // A break ends the line even when it is empty, so "a#BR##BR#b" gives three lines, while a
        // text that ends in "#BR#" gets no extra line after it.
        if (std::strncmp(p, "#BR#", 4) == 0) {
            line[n] = '\0';
            draw(line, nLines++);
            n = 0;
            p += 4;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(*p);
        // The lead byte tells how many bytes the character has. The loop below shortens that when
        // the text ends in the middle of a character, so the copy does not run past the
        // terminator.
        size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        for (size_t k = 1; k < len; ++k) {
            if (!p[k]) {
                len = k;
                break;
            }
        }
        // Flushes while there is still room for the terminator, since the character and its '\0'
        // must both fit in the 256 bytes.
        if (n + len >= sizeof(line)) {
            line[n] = '\0';
            draw(line, nLines++);
            n = 0;
        }
        std::memcpy(line + n, p, len);
        line[n + len] = '\0';
        // The character is added first and measured with the line. The test for n > 0 lets a
        // single character wider than the area stand on its own line instead of putting an empty
        // line before it.
        if (n > 0 && pFont->GetWidthFromString(line) * fScale > fWidth) {
            line[n] = '\0';
            draw(line, nLines++);
            // Copied from the text and not from the buffer, because the '\0' set for drawing has
            // just overwritten the character's first byte there. It then opens the next line.
            std::memmove(line, p, len);
            n = 0;
        }
        n += len;
        p += len;
    }
    if (n > 0) {
        line[n] = '\0';
        draw(line, nLines++);
    }
    return nLines;
}

// A text in lines no wider than the area, white at 0.9, the first line at
// its upper edge and each further line one line lower.
void TextInArea(vx::ui::TypeFont* pFont, const RECTF& area, const char* pszText)
{
    // Heights grow upwards here, so area.bottom is the upper edge. With a font size of 20 a line
    // is 18 high, and the first two lines stand at bottom - 18 and bottom - 36.
    const float fLine = 0.9f * static_cast<float>(pFont->GetFontSize());
    ForEachLine(pFont, pszText, hud::Width(area), 0.9f, [&](const char* psz, int i) {
        pFont->RenderTextEx(area.left, area.bottom - fLine * static_cast<float>(i + 1), psz, 0xFFFFFFFFu, 0.9f);
    });
}

}  // namespace

// ---- Life ----

CMeridianSystemPage::CMeridianSystemPage()
{
    for (auto& a : m_hintAnims) {
        a.dwAnimID = 43;
    }
    // SetAcupointInfo adds at most kMaxLines lines after a clear, so with this reserve the vector
    // does not grow while the page is in use.
    m_vLines.reserve(kMaxLines);
}

CMeridianSystemPage::~CMeridianSystemPage()
{
    for (vx::ui::ParticleSystemQuad** pp : {&m_pIdle, &m_pSelect, &m_pFull}) {
        if (*pp) {
            (*pp)->release();
            *pp = nullptr;
        }
    }
    m_mapAcupoint.clear();
    m_mapAttributes.clear();
    m_vLines.clear();
    FreeTextures();
}

// Loads what outlives a single opening: the effects, the font and both tables. Initialize fails if
// the acupoint map was not filled here. The steps run even if the base Create fails, and its
// result is handed back.
bool CMeridianSystemPage::Create(const char* pszFile)
{
    const bool bResult = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    for (auto& a : m_hintAnims) {
        a.dwAnimID = 43;
    }
    // The effects are created when still null, so a second Create keeps the existing ones instead
    // of losing the pointers that the destructor releases.
    if (!m_pIdle) {
        m_pIdle = vx::ui::ParticleSystemQuad::create("particles_effect/xiulian_zhengchang.plist");
    }
    if (!m_pSelect) {
        m_pSelect = vx::ui::ParticleSystemQuad::create("particles_effect/xiulian_xuanzhong.plist");
    }
    if (!m_pFull) {
        m_pFull = vx::ui::ParticleSystemQuad::create("particles_effect/xiulian_man.plist");
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_bar.ResetMarker();
    ReadMeridianData();
    ReadAttributesData();
    return bResult;
}

// Prepares the page and asks the server for its values, but does not show it: BeginPopup is called
// in TrueOpen. If Initialize fails, no request goes out.
void CMeridianSystemPage::Open()
{
    if (IsVisible()) {
        return;
    }
    PlayUiSoundEffect(1);
    if (Initialize(1)) {
        const uint32_t dwZero = 0;
        SendExt(361, &dwZero, 1);
    }
}

// Puts the page back to its starting state and returns 1, or 0 when the player, one of the tables
// or the acupoints are missing. The tables are checked before anything is changed.
int CMeridianSystemPage::Initialize(int nFlag)
{
    (void)nFlag;
    CPlayer* p = Main();
    if (!p || !GetGoodsTable() || !GetRoleFunctionTable() || !GetAcupointTable() || !GetAcupointaddTable() ||
        !GetAcupointcostTable() || !GetAcupointxpTable() || !GetAttributeOrderTable()) {
        return 0;
    }
    m_dwTouchedID = kNone;
    m_nTouchedIndex = -1;
    m_bar.Reset();
    m_bar.ResetMarker();
    m_nGoodsPressed = -1;
    m_nTouchID = -1;
    m_dwPractising = kNone;
    m_bDragging = false;
    m_dwSelected = 0;
    m_fOffset = 0.0f;
    m_nInertia = 0;
    m_fStep = 0.0f;
    m_fDelta = 0.0f;
    m_fLastX = m_fLastY = 0.0f;
    // Ends a practice series left over from an earlier opening: its next answer finds no requests
    // left and SetAcupointInfo sends nothing more.
    m_nRequestsLeft = 0;
    EnableButtons();
    // A negative height is raised to 0, since converting a negative float to unsigned is
    // undefined.
    const float fList = std::max(0.0f, hud::Height(hud::Rect(this, 3002)));
    m_fRowHeight = hud::Height(hud::Rect(this, 3003));
    // Written as a negated test so that NaN is caught as well as zero and negative heights. The
    // row height is a divisor just below.
    if (!(m_fRowHeight > 0.0f)) {
        m_fRowHeight = 1.0f;
    }
    // Counts whole rows: a list 300 high with rows of 45 shows 6. The partly visible row is added
    // when drawing.
    m_nVisibleRows = static_cast<unsigned int>(fList / m_fRowHeight);
    if (m_mapAcupoint.empty()) {
        return 0;
    }
    // The first acupoint in map order, which matches m_dwSelected = 0 above: one is an id, the
    // other a position.
    m_dwCurID = m_mapAcupoint.begin()->first;
    const int nLevel = p->GetLevel();
    for (auto& e : m_mapAcupoint) {
        e.second.bLocked = nLevel < e.second.nOpenLevel;
    }
    for (auto& a : m_hintAnims) {
        a.dwCurTime = 0;
    }
    // Releases the textures of an earlier opening before the handles are overwritten.
    FreeTextures();
    for (int i = 0; i < 4; ++i) {
        m_hTextures[i] = vx::graphics::CreateTexture(kTextures[i], false);
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStaticNormal1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal4", m_wStaticNormal4);
    return 1;
}

void CMeridianSystemPage::TrueOpen()
{
    // Runs before the popup so that the right set of controls is already shown on the first frame.
    SetCurAcupointState();
    BeginPopup();
    // Values that arrived while the page was closed have queued gain lines, which would otherwise
    // rise as if they had just been earned.
    m_vLines.clear();
    gm::ClosFunctionPage(this);
    // Drawn width and target are set together, so the bar starts at its real fill and does not
    // grow from zero.
    m_fBarDrawn = m_fBarTarget = FillOf(m_dwCurID) * hud::Width(hud::Rect(this, 6002));
}

void CMeridianSystemPage::FreeTextures() { skillpages::FreeTextures(m_hTextures, 4); }

// The closing page asks the prompt guide to look again, because practice and promotion may have
// changed which acupoints can go on.
void CMeridianSystemPage::Close()
{
    vx::ui::Dialog::Close();
    // A series under way goes on one request per answer (with the answer's values).
    m_vLines.clear();
    FreeTextures();
    if (CPromptGuide* pGuide = gm::GetPromptGuide()) {
        pGuide->DetectionMeridianPrompt();
    }
}

// ---- Tables ----

void CMeridianSystemPage::ReadMeridianData()
{
    m_mapAcupoint.clear();
    zConfigTable* pTable = GetAcupointTable();
    if (!pTable) {
        return;
    }
    for (const auto& row : pTable->rows()) {
        // Position k in this map stands for controls 4000 + k and 5000 + k and for an entry of
        // m_hintAnims, so the number of acupoints is capped.
        if (m_mapAcupoint.size() >= static_cast<size_t>(kMaxAcupoints)) {
            break;
        }
        const char* pszRow = row.first.c_str();
        const uint32_t dwID = static_cast<uint32_t>(std::strtoul(pszRow, nullptr, 10));
        // Keys are compared as numbers, so "7" and "07" are the same acupoint and the first row
        // stays.
        if (m_mapAcupoint.count(dwID)) {
            continue;
        }
        MERIDIANINFO m;
        m.dwNameID = pTable->cellToUInt32(pszRow, "NAMEID");
        m.nOpenLevel = pTable->cellToInt32(pszRow, "OPENLEVEL");
        m.dwEffectID = pTable->cellToUInt32(pszRow, "EFFECTID");
        m.nMaxLevel = pTable->cellToInt32(pszRow, "PROMOTIONMAXLEVEL");
        // Level and experience are not in the table. They are set by SetAcupointInfo from the
        // server's values.
        m_mapAcupoint.emplace(dwID, m);
    }
}

void CMeridianSystemPage::ReadAttributesData()
{
    m_mapAttributes.clear();
    zConfigTable* pTable = GetAttributeOrderTable();
    if (!pTable) {
        return;
    }
    for (const auto& row : pTable->rows()) {
        const char* pszRow = row.first.c_str();
        // Rows with 0 in this column are left out of the preview, and so also out of the row count
        // that decides whether the list scrolls.
        if (pTable->cellToInt32(pszRow, "VEINSPANESHOW") == 0) {
            continue;
        }
        const uint32_t dwKey = static_cast<uint32_t>(std::strtoul(pszRow, nullptr, 10));
        if (m_mapAttributes.count(dwKey)) {
            continue;
        }
        ATTRIBUTES a;
        a.dwNameID = pTable->cellToUInt32(pszRow, "ATTRIBUTENAME");
        a.dwFormatID = pTable->cellToUInt32(pszRow, "ATTRIBUTEFORMAT");
        a.strIdentific = pTable->cell(pszRow, "IDENTIFIC");
        // The row key sorts the map and with it the order of the preview. The value is set later,
        // when SetAcupointInfo finds the attribute by its name id.
        m_mapAttributes.emplace(dwKey, a);
    }
}

// Experience needed at this level: the level picks the row, and the acupoint id is formatted into
// the column name. Without the table it is 0, which callers have to tell apart from a real need.
int CMeridianSystemPage::Need(uint32_t dwID, int nLevel)
{
    zConfigTable* pTable = GetAcupointxpTable();
    if (!pTable) {
        return 0;
    }
    char sz[256];
    ColumnOf(sz, sizeof(sz), 10312, dwID);
    return pTable->cellToInt32(static_cast<uint32_t>(nLevel), sz);
}

// The text id picks the kind of cost: AcupointUpExp uses 10441 for money, 10442 for gold and 10443
// for energy. Without the table the cost is 0.
int CMeridianSystemPage::Cost(int nTextID, uint32_t dwID, int nLevel)
{
    zConfigTable* pTable = GetAcupointcostTable();
    if (!pTable) {
        return 0;
    }
    char sz[256];
    ColumnOf(sz, sizeof(sz), nTextID, dwID);
    return pTable->cellToInt32(static_cast<uint32_t>(nLevel), sz);
}

// Role level asked for by the next stage. It stands in the row after the current level, while
// StageGoods and StageCount read the current row: at level 3 the role level comes from row 4 and
// the goods from row 3. 0 means there is no next stage.
int CMeridianSystemPage::NextStageLevel(int nLevel)
{
    zConfigTable* pTable = GetAcupointcostTable();
    return pTable ? pTable->cellToInt32(static_cast<uint32_t>(nLevel + 1), "NEXTSTAGELEVEL") : 0;
}

std::string CMeridianSystemPage::StageGoods(int nLevel)
{
    zConfigTable* pTable = GetAcupointcostTable();
    const char* psz = pTable ? pTable->cell(static_cast<uint32_t>(nLevel), "STAGEGOODSNAME") : nullptr;
    // A missing cell becomes an empty name, which GetMaterialData takes as "no goods needed".
    return psz ? psz : "";
}

int CMeridianSystemPage::StageCount(int nLevel)
{
    zConfigTable* pTable = GetAcupointcostTable();
    return pTable ? pTable->cellToInt32(static_cast<uint32_t>(nLevel), "STAGECONSUNUM") : 0;
}

// Share of the bar to fill, from 0 to 1: 30 of 120 gives 0.25. An unknown acupoint gives 0, and
// experience above the need stays at 1.
float CMeridianSystemPage::FillOf(uint32_t dwID) const
{
    const auto it = m_mapAcupoint.find(dwID);
    if (it == m_mapAcupoint.end()) {
        return 0.0f;
    }
    const int nNeed = Need(dwID, it->second.nLevel);
    // Avoids a division by zero. With no need given, the bar is full as soon as there is some
    // experience.
    if (nNeed == 0) {
        return it->second.nExp > 0 ? 1.0f : 0.0f;
    }
    const float f = static_cast<float>(it->second.nExp) / static_cast<float>(nNeed);
    return std::min(1.0f, std::max(0.0f, f));
}

// ---- Server values ----

void CMeridianSystemPage::SetAcupointInfo(uint32_t dwID, int nLevel, int nExp, int nExpTotal, bool bFromPractice)
{
    // Stays 0 for an unknown acupoint, and is compared with the new level when deciding below
    // whether a series goes on.
    int nOldLevel = 0;
    const auto it = m_mapAcupoint.find(dwID);
    if (it != m_mapAcupoint.end()) {
        MERIDIANINFO& m = it->second;
        m_vLines.clear();
        // The gain may be huge; at most kMaxLines lines rise.
        const int64_t nGain = static_cast<int64_t>(nExp) - static_cast<int64_t>(m.nExp);
        // One line per point gained: going from 100 to 103 gives three, and a loss gives none. The
        // gain has to be taken before m.nExp is overwritten below.
        const int nLines = nGain < 1 ? 0 : static_cast<int>(std::min<int64_t>(nGain, kMaxLines));
        for (int i = 0; i < nLines; ++i) {
            ADDJINGMAI line;
            line.dwAlpha = 0;
            vx::format::Format(line.szText, sizeof(line.szText), Text(160143), 1);
            m_vLines.push_back(line);
        }
        // The first line alone starts visible. The others wait at alpha 0 until LinesAndEffects
        // wakes them one after another.
        if (!m_vLines.empty()) {
            m_vLines.front().dwAlpha = 255;
        }
        nOldLevel = m.nLevel;
        m.nLevel = nLevel;
        m.nExpTotal = nExpTotal;
        m.nExp = nExp;
        // The acupoint's effect and the attribute share a text id, which links the two tables. The
        // preview shows the total experience as the attribute's value.
        for (auto& a : m_mapAttributes) {
            if (a.second.dwNameID == m.dwEffectID) {
                a.second.nValue = nExpTotal;
                break;
            }
        }
    }
    // Plain updates stop here and leave the controls alone. TrueOpen sets them up when the page is
    // shown.
    if (!bFromPractice) {
        return;
    }
    // A series moves on one request per answer and ends when the level changes, since the costs
    // depend on the level. For ten, Practise sends the first and leaves 9; the tenth answer finds
    // 0 and clears the series.
    if (nOldLevel == nLevel && m_nRequestsLeft > 0) {
        AcupointUpExp(m_dwPractising);
    } else {
        m_nRequestsLeft = 0;
        m_dwPractising = kNone;
    }
    SetCurAcupointState();
}

void CMeridianSystemPage::SetOpneStatic()
{
    CPlayer* p = Main();
    if (!p) {
        return;
    }
    // Applies the same lock rule as Initialize, so a new role level can open acupoints without
    // reopening the page. A level equal to nOpenLevel is enough.
    const int nLevel = p->GetLevel();
    for (auto& e : m_mapAcupoint) {
        e.second.bLocked = nLevel < e.second.nOpenLevel;
    }
}

void CMeridianSystemPage::Show(unsigned int nID, bool bShow)
{
    if (vx::ui::Window* p = GetControl(nID)) {
        p->ShowWindow(bShow);
    }
}

void CMeridianSystemPage::EnableButtons()
{
    // Practise turns these two buttons off for a series of more than one request.
    for (unsigned int nID : {6003u, 6004u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            if (!p->IsEnable()) {
                p->Enable(true);
            }
        }
    }
}

// Chooses between practising (0), ready to promote (1) and finished (2) for the current acupoint.
// The controls are first laid out for state 0 and then switched, so an unknown id leaves the
// practice layout.
void CMeridianSystemPage::SetCurAcupointState()
{
    m_nState = 0;
    for (unsigned int nID : {3012u, 3013u, 3014u, 6003u, 6004u}) {
        Show(nID, true);
    }
    EnableButtons();
    for (unsigned int nID : {6005u, 3017u, 3018u, 3019u}) {
        Show(nID, false);
    }
    const auto it = m_mapAcupoint.find(m_dwCurID);
    if (it != m_mapAcupoint.end()) {
        const MERIDIANINFO& m = it->second;
        const int nNeed = Need(m_dwCurID, m.nLevel);
        // Experience of 100 with a need of 100 below the top level means promotion. A need of 0 is
        // excluded, so a missing table cell does not offer one.
        if (m.nLevel < m.nMaxLevel && nNeed != 0 && m.nExp != 0 && m.nExp >= nNeed) {
            m_nState = 1;
            for (unsigned int nID : {3013u, 3014u, 6003u, 6004u}) {
                Show(nID, false);
            }
            for (unsigned int nID : {6005u, 3017u, 3018u, 3019u}) {
                Show(nID, true);
            }
        } else if (m.nLevel == m.nMaxLevel && m.nExp != 0 && m.nExp >= nNeed) {
            // At the top level a need of 0 is accepted, but some experience must be there. No
            // practice or promotion controls remain.
            m_nState = 2;
            for (unsigned int nID : {3012u, 3013u, 3014u, 6003u, 6004u, 6005u, 3017u, 3018u, 3019u}) {
                Show(nID, false);
            }
        }
    }
    // Experience or level may just have changed, so the hints of the acupoints are worked out
    // again.
    DetectMeridianSystem();
}

// ---- Requests ----

void CMeridianSystemPage::AcupointUpExp(uint32_t dwID)
{
    const auto it = m_mapAcupoint.find(dwID);
    CPlayer* p = Main();
    if (it == m_mapAcupoint.end() || !p) {
        return;
    }
    GameManager* gm = GameManager::GetInstance();
    const MERIDIANINFO& m = it->second;
    // A level costs money or gold, not both: gold is looked up when the money cost is 0. Passes
    // makes the same choice, so the two have to change together.
    const int nMoney = Cost(10441, dwID, m.nLevel);
    int nGold = 0;
    int nRefusal = 0;
    if (nMoney != 0) {
        if (p->GetMoney() < static_cast<uint32_t>(nMoney)) {
            nRefusal = 10444;
        }
    } else {
        nGold = Cost(10442, dwID, m.nLevel);
        if (p->GetGold() < static_cast<uint32_t>(nGold)) {
            nRefusal = 10445;
        }
    }
    const int nEnergy = Cost(10443, dwID, m.nLevel);
    // Tested after the purse and skipped if that already failed, so the player gets one message,
    // the first reason.
    if (nRefusal == 0 && p->GetEnergy() < static_cast<uint32_t>(nEnergy)) {
        nRefusal = 10446;
    }
    // A refusal ends the whole series. The message appears if the series belongs to the acupoint
    // on show, which is why Practise sets m_dwPractising before calling this.
    if (nRefusal != 0) {
        m_nRequestsLeft = 0;
        if (m_dwPractising == m_dwCurID) {
            gm->TNoastL(nRefusal, 0x0000CCFF);
        }
    } else {
        // The request carries the page's stored values; the server checks them.
        const uint32_t values[7] = {dwID,
                                    static_cast<uint32_t>(m.nExp),
                                    static_cast<uint32_t>(m.nLevel),
                                    static_cast<uint32_t>(m.nExpTotal),
                                    static_cast<uint32_t>(nEnergy),
                                    static_cast<uint32_t>(nMoney),
                                    static_cast<uint32_t>(nMoney != 0 ? 0 : nGold)};
        // Seven values fill the command buffer of SendExt completely.
        SendExt(362, values, 7);
        // Counted when sent, not when answered.
        --m_nRequestsLeft;
    }
    // Reached when the last request has just gone out or was refused. The buttons come back
    // without waiting for the answer, which then finds 0 left and sends nothing.
    if (m_nRequestsLeft <= 0) {
        m_nRequestsLeft = 0;
        m_dwPractising = kNone;
        EnableButtons();
    }
}

// Returns 1 when the caller may go on, and 0 with the shortage in the list for the purchase page.
// It also gives 1 when the purchase page, the player or the rule is missing or the VIP level is
// too low, so 1 does not prove that the goods are there.
int CMeridianSystemPage::GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& list,
                                         const char* pszRule, const std::string& strGoods, int nAmount, int nTimes)
{
    list.clear();
    CPlayer* p = Main();
    CInterface* pTable = Table();
    CGoldSupplementaryMaterialshPage* pBuy = pTable ? pTable->GetGoldSupplementaryMaterialshPage() : nullptr;
    if (!pBuy || !p) {
        return 1;
    }
    pBuy->ReadTables();
    const auto rule = pBuy->m_mapFeeFunction.find(pszRule);
    if (rule == pBuy->m_mapFeeFunction.end() || static_cast<int>(p->GetVipLevel()) < rule->second.canviplevel) {
        return 1;
    }
    if (!strGoods.empty()) {
        CGoldSupplementaryMaterialshPage::MATERIALRELATED m;
        m.strOrigName = strGoods;
        // The name "zhenqi" stands for the player's energy, which is not a bag item, so it is read
        // from the player.
        m.nHave = strGoods == "zhenqi" ? static_cast<int>(p->GetEnergy())
                                       : p->GetBagBackGoodsNumberORIGNAME(strGoods.c_str());
        // Counts the whole series at once: ten times 50 needs 500, and with 320 in hand the entry
        // is listed with both numbers.
        m.nNeed = nAmount * nTimes;
        if (m.nNeed > m.nHave) {
            list.push_back(m);
        }
    }
    return list.empty() ? 1 : 0;
}

void CMeridianSystemPage::Practise(int nTimes)
{
    const auto it = m_mapAcupoint.find(m_dwCurID);
    if (it == m_mapAcupoint.end()) {
        return;
    }
    std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> list;
    // Checks energy for all the requested times. The money or gold is checked request by request
    // in AcupointUpExp.
    if (GetMaterialData(list, "PLA_ACUPOINT", "zhenqi", Cost(10443, m_dwCurID, it->second.nLevel), nTimes)) {
        if (nTimes > 1) {
            for (unsigned int nID : {6003u, 6004u}) {
                if (vx::ui::Window* p = GetControl(nID)) {
                    p->Enable(false);
                }
            }
        }
        // Both must be set before the call: AcupointUpExp counts down the first and compares the
        // second with the current acupoint.
        m_nRequestsLeft = nTimes;
        m_dwPractising = m_dwCurID;
        AcupointUpExp(m_dwCurID);
    } else if (CGoldSupplementaryMaterialshPage* pBuy = Table()->GetGoldSupplementaryMaterialshPage()) {
        // GetMaterialData gives 0 only after it has found this page through Table(), so the
        // pointer can be used without another test.
        pBuy->Open("PLA_ACUPOINT", list, this);
    }
}

void CMeridianSystemPage::Promote()
{
    const auto it = m_mapAcupoint.find(m_dwCurID);
    CPlayer* p = Main();
    if (it == m_mapAcupoint.end() || !p) {
        return;
    }
    GameManager* gm = GameManager::GetInstance();
    const MERIDIANINFO& m = it->second;
    if (m.nLevel >= m.nMaxLevel) {
        gm->TNoastL(10447, 0x0000CCFF);
        return;
    }
    // 0 says the table has no further stage, and the request is dropped without a message.
    const int nNeed = NextStageLevel(m.nLevel);
    if (nNeed == 0) {
        return;
    }
    if (p->GetLevel() < nNeed) {
        gm->TNoastL(11258, 0x0000CCFF);
        return;
    }
    std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> list;
    // A stage without a goods name gives an empty list and goes straight on to the request.
    if (GetMaterialData(list, "PLA_MERIDIANS", StageGoods(m.nLevel), StageCount(m.nLevel), 1)) {
        const uint32_t values[4] = {m_dwCurID, static_cast<uint32_t>(m.nExp), static_cast<uint32_t>(m.nLevel),
                                    static_cast<uint32_t>(m.nExpTotal)};
        SendExt(363, values, 4);
    } else if (CGoldSupplementaryMaterialshPage* pBuy = Table()->GetGoldSupplementaryMaterialshPage()) {
        pBuy->Open("PLA_MERIDIANS", list, this);
    }
}

void CMeridianSystemPage::HandleInput()
{
    // The base handles the input before the buttons are asked for their clicks. The chain below
    // acts on at most one button per call.
    vx::ui::Dialog::HandleInput();
    if (!IsVisible()) {
        return;
    }
    auto clicked = [this](unsigned int nID) {
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(nID));
        return p && p->TestClick();
    };
    if (clicked(1000)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (clicked(6003)) {
        PlayUiSoundEffect(3);
        Practise(1);
    } else if (clicked(6004)) {
        PlayUiSoundEffect(3);
        // Starts a series of ten. One request goes out now, and the rest follow from the answers
        // in SetAcupointInfo.
        Practise(10);
    } else if (clicked(6005)) {
        PlayUiSoundEffect(3);
        Promote();
    }
}

// ---- Prompts ----

bool CMeridianSystemPage::Passes(uint32_t dwID, const MERIDIANINFO& m, int nRoleLevel, uint32_t dwMoney,
                                 uint32_t dwGold, uint32_t dwEnergy) const
{
    // Tells whether the player could take the next step on this acupoint now, be it promotion or
    // practice. It changes nothing, and both DetectMeridianSystem and IsShowDetect rely on it.
    const int nNeed = Need(dwID, m.nLevel);
    const int nNextStage = NextStageLevel(m.nLevel);
    // Need and next stage both 0 means the tables offer nothing more at this level. The role level
    // is tested besides bLocked, which is as old as its last refresh.
    if (m.nLevel > m.nMaxLevel || m.bLocked || (nNeed == 0 && nNextStage == 0) || nRoleLevel < m.nOpenLevel) {
        return false;
    }
    // Enough experience and role level for promotion: the answer now depends on the stage goods in
    // the bag alone.
    if (m.nExp != 0 && nNextStage != 0 && m.nExp >= nNeed && nRoleLevel >= nNextStage) {
        CPlayer* p = Main();
        const std::string strGoods = StageGoods(m.nLevel);
        return p && p->GetBagBackGoodsNumberORIGNAME(strGoods.c_str()) >= StageCount(m.nLevel);
    }
    // Experience is full but promotion is not possible, for example because the role level is too
    // low, so more practice would not help either.
    if (m.nExp >= nNeed) {
        return false;
    }
    const int nMoney = Cost(10441, dwID, m.nLevel);
    // Compared in 64 bits: an amount of 3000000000 would turn negative as a 32-bit int and look
    // too small.
    const bool bPurse = nMoney != 0 ? static_cast<int64_t>(dwMoney) >= nMoney
                                    : static_cast<int64_t>(dwGold) >= Cost(10442, dwID, m.nLevel);
    return bPurse && static_cast<int64_t>(dwEnergy) >= Cost(10443, dwID, m.nLevel);
}

void CMeridianSystemPage::DetectMeridianSystem()
{
    CPlayer* p = Main();
    if (!p || !GetAcupointcostTable()) {
        return;
    }
    const int nLevel = p->GetLevel();
    for (auto& e : m_mapAcupoint) {
        e.second.bHint = false;
        // Stores the result per acupoint, and MeridianRender draws the animated mark from it.
        e.second.bHint = Passes(e.first, e.second, nLevel, p->GetMoney(), p->GetGold(), p->GetEnergy());
    }
}

int CMeridianSystemPage::IsShowDetect()
{
    CPlayer* p = Main();
    if (!p) {
        return 0;
    }
    const int nLevel = p->GetLevel();
    // Stops at the first acupoint that passes and leaves the stored hints as they are, unlike
    // DetectMeridianSystem.
    for (const auto& e : m_mapAcupoint) {
        if (Passes(e.first, e.second, nLevel, p->GetMoney(), p->GetGold(), p->GetEnergy())) {
            return 1;
        }
    }
    return 0;
}

// ---- Frame ----

void CMeridianSystemPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Fetched again here in case no font was available at Create. The drawing methods below use
    // m_pFont without testing it.
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
        if (!m_pFont) {
            return;
        }
    }
    // Drawn from back to front, each step over the one before: pictures and purse, acupoints,
    // controls, attribute list, and the rising lines and particles on top.
    BackGroundBasicRender();
    DrawBackGround();
    MeridianRender();
    DrawControl();
    AllAttributesPreview();
    DrawForeground();
    LinesAndEffects();
}

void CMeridianSystemPage::BackGroundBasicRender()
{
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::BeginSelfAlphaBlendMode(1, 0);
    // Two pictures fill the left and right halves of the design area. One that failed to load is
    // skipped.
    if (m_hTextures[2]) {
        vx::graphics::RenderTexture(0.0f, 0.0f, fW / 2.0f, fH, kWhite, m_hTextures[2], false);
    }
    if (m_hTextures[3]) {
        vx::graphics::RenderTexture(fW / 2.0f, 0.0f, fW / 2.0f, fH, kWhite, m_hTextures[3], false);
    }
    if (m_hTextures[0]) {
        const RECTF fig = hud::Rect(this, 1001);
        vx::graphics::RenderTexture(fig.left, fig.top, hud::Width(fig), hud::Height(fig), kWhite, m_hTextures[0],
                                    false);
    }
    vx::graphics::EndSelfAlphaBlendMode();
    static const unsigned int kIcons[3][2] = {{1002, 29}, {1004, 30}, {1006, 136}};
    for (const auto& l : kIcons) {
        hud::Icon(0, l[1], hud::Rect(this, l[0]));
    }
    const float fFont = static_cast<float>(m_pFont->GetFontSize());
    if (CPlayer* p = Main()) {
        char sz[32];
        // The order has to match kBoxes, and the boxes stand beside the icons drawn above: gold,
        // money, energy.
        const uint32_t values[3] = {p->GetGold(), p->GetMoney(), p->GetEnergy()};
        static const unsigned int kBoxes[3] = {1003, 1005, 1007};
        for (int i = 0; i < 3; ++i) {
            const RECTF rc = hud::Rect(this, kBoxes[i]);
            hud::Icon(25, 21, rc);
            std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(values[i]));
            m_pFont->BeginRenderText();
            m_pFont->RenderText(rc.left + 5.0f, rc.top + (hud::Height(rc) - fFont) / 2.0f, sz, kWhite, 1.0f);
            m_pFont->EndRenderText();
        }
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 3000), m_wStaticNormal1, false, kWhite);
    vx::ui::Static::DrawImage(hud::Rect(this, 3004), m_wStaticNormal4, false, kWhite);
    // State 2 has nothing left to practise or promote, so the lower panel and its heading are
    // omitted, in step with the controls that SetCurAcupointState hides.
    if (m_nState != 2) {
        vx::ui::Static::DrawImage(hud::Rect(this, 3009), m_wStaticNormal4, false, kWhite);
    }
    vx::ui::Static::DrawImageEnd();
    const RECTF band = hud::Rect(this, 3001);
    if (m_hTextures[1]) {
        vx::graphics::RenderTexture(band.left, band.top, hud::Width(band), hud::Height(band), kWhite, m_hTextures[1],
                                    false);
    }
    hud::Icon(0, 189, hud::Rect(this, 3005));
    if (m_nState != 2) {
        hud::Icon(0, 189, hud::Rect(this, 3010));
    }
    m_pFont->BeginRenderText();
    m_pFont->RenderText(band, Text(10313), 0xFFEEFFFCu, 1.0f);
    m_pFont->RenderText(hud::Rect(this, 3005), Text(10314), kWhite, 1.0f);
    if (m_nState != 2) {
        m_pFont->RenderText(hud::Rect(this, 3010), Text(m_nState == 0 ? 10315 : 10316), kWhite, 1.0f);
    }
    m_pFont->EndRenderText();
    m_bar.Render(this, m_pFont);
}

void CMeridianSystemPage::MeridianRender()
{
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    char sz[32];
    int k = 0;
    // The position in the map picks the icon, the plate and the hint animation. TouchBegan counts
    // the same way, so both loops must keep counting locked acupoints too.
    for (const auto& e : m_mapAcupoint) {
        if (k >= kMaxAcupoints) {
            break;
        }
        const MERIDIANINFO& m = e.second;
        const unsigned int nK = static_cast<unsigned int>(k);
        RECTF icon = hud::Rect(this, 4000u + nK);
        if (m_nTouchedIndex == k) {
            icon = hud::Grow(icon, 5.0f);
        }
        hud::Icon(2, 8, icon, kWhite, m.bLocked);
        m_pFont->BeginRenderText();
        if (!m.bLocked) {
            std::snprintf(sz, sizeof(sz), "%d", m.nLevel);
            // The level is drawn at twice the font size, so its width and height are doubled
            // before centring it on the icon.
            const float w = static_cast<float>(m_pFont->GetWidthFromString(sz)) * 2.0f;
            const float h = static_cast<float>(m_pFont->GetFontSize()) * 2.0f;
            const float tx = (icon.left + icon.right - w) / 2.0f, ty = (icon.top + icon.bottom - h) / 2.0f;
            // The outline, then the glyphs light at the top fading to cyan.
            m_pFont->RenderText(tx, ty, sz, 0xFF61FBFBu, 0xFF0790BDu, 1.0f, 2.0f);
            m_pFont->RenderText(tx, ty, sz, 0xFFDDFFF6u, 0xFFDDFFF6u, 0xFF61FBFBu, 0xFF61FBFBu, 2.0f);
        }
        const RECTF plate = hud::Rect(this, 5000u + nK);
        // The text batch is closed before the icon is drawn and opened again after it.
        m_pFont->EndRenderText();
        hud::Icon(2, 7, plate, kWhite, m.bLocked);
        m_pFont->BeginRenderText();
        // The name in lines as wide as the plate, the block centred, the first line uppermost.
        const char* pszName = Text(static_cast<int>(m.dwNameID));
        const float fLine = static_cast<float>(m_pFont->GetFontSize());
        // A first pass with a callback that draws nothing counts the lines, as the height of the
        // block is needed before the first line can be placed.
        const int nLines = ForEachLine(m_pFont, pszName, hud::Width(plate), 1.0f, [](const char*, int) {});
        // Heights grow upwards: with the plate centred on 100 and two lines of 20, fTop is 120 and
        // the lines stand at 100 and 80.
        const float fTop = (plate.top + plate.bottom) / 2.0f + fLine * static_cast<float>(nLines) / 2.0f;
        ForEachLine(m_pFont, pszName, hud::Width(plate), 1.0f, [&](const char* psz, int i) {
            const float w = static_cast<float>(m_pFont->GetWidthFromString(psz));
            m_pFont->RenderText((plate.left + plate.right - w) / 2.0f, fTop - fLine * static_cast<float>(i + 1), psz,
                                m.bLocked ? kWhite : 0xFF9E9E9Eu, 1.0f);
        });
        m_pFont->EndRenderText();
        if (m.bHint) {
            // The clock of the mark moves only while the hint is set, and elapsed time keeps its
            // speed independent of the frame rate.
            m_hintAnims[k].dwCurTime += dwElapse;
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(icon.left + 15.0f, icon.top + 15.0f, m_hintAnims[k],
                                                             kWhite, 1.0f);
        }
        ++k;
    }
    const RECTF frame = hud::Rect(this, 6001);
    const float half = hud::Width(frame) / 2.0f;
    hud::Icon(25, 22, RECTF{frame.left, frame.left + half, frame.top, frame.bottom});
    // The members run left, right, top, bottom. Here the right edge is passed as left, so the
    // second half is the same picture mirrored towards the middle.
    hud::Icon(25, 22, RECTF{frame.right, frame.left + half, frame.top, frame.bottom});
    CurrSelectAcupoint();
}

void CMeridianSystemPage::CurrSelectAcupoint()
{
    const auto it = m_mapAcupoint.find(m_dwCurID);
    CPlayer* p = Main();
    if (it == m_mapAcupoint.end() || !p) {
        return;
    }
    const MERIDIANINFO& m = it->second;
    const int nNeed = Need(m_dwCurID, m.nLevel);
    char sz[256];
    vx::format::Format(sz, sizeof(sz), Text(10317), m.nExp, nNeed);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 6000), sz, kWhite, 0.9f);
    m_pFont->EndRenderText();

    const RECTF bar = hud::Rect(this, 6002);
    // The target follows the experience each frame. The drawn width grows by 1 per frame, so from
    // 50 to 100 takes 50 frames, but a drop is shown at once.
    m_fBarTarget = FillOf(m_dwCurID) * hud::Width(bar);
    if (m_fBarDrawn < m_fBarTarget) {
        m_fBarDrawn += 1.0f;
    } else {
        m_fBarDrawn = m_fBarTarget;
    }
    if (m_fBarDrawn > 0.0f) {
        hud::Icon(25, 66, RECTF{bar.left, bar.left + m_fBarDrawn, bar.top, bar.bottom});
    }
    // Starts the effect for a full bar once. It is armed again when the experience is back at 0 or
    // another acupoint is chosen, otherwise it would restart on each frame with a full bar.
    if (static_cast<float>(m.nExp) == static_cast<float>(nNeed) && m_bFullArmed) {
        m_bFullPlaying = true;
        m_bFullArmed = false;
    }
    if (m.nExp == 0) {
        m_bFullArmed = true;
    }

    const float fFont = static_cast<float>(m_pFont->GetFontSize());
    const RECTF name = hud::Rect(this, 3006);
    char szStage[64];
    std::snprintf(szStage, sizeof(szStage), "%s", Text(11700 + m.nLevel));
    vx::format::Format(sz, sizeof(sz), Text(10318), Text(static_cast<int>(m.dwNameID)), szStage);
    m_pFont->BeginRenderText();
    m_pFont->RenderTextEx(name.left, name.top + (hud::Height(name) - fFont) / 2.0f, sz, kWhite, 1.0f);
    const char* pszEffect = Text(static_cast<int>(m.dwEffectID));
    vx::format::Format(sz, sizeof(sz), Text(10432), pszEffect);
    m_pFont->RenderText(hud::Rect(this, 3007), sz, kLabel, 0.9f);
    vx::format::Format(sz, sizeof(sz), Text(10433), pszEffect, m.nExpTotal);
    m_pFont->RenderText(hud::Rect(this, 3008), sz, kLabel, 0.9f);
    const RECTF area = hud::Rect(this, 3011);
    if (m_nState != 2) {
        const RECTF label = hud::Rect(this, 3012);
        m_pFont->RenderText(label.left, label.top + (hud::Height(label) - fFont * 0.9f) / 2.0f, Text(10434), kLabel,
                            0.9f);
    }
    if (m_nState == 1) {
        TextInArea(m_pFont, area, Text(10435));
        const int nStage = NextStageLevel(m.nLevel);
        std::snprintf(sz, sizeof(sz), "%s%d", Text(40250), nStage);
        // The required role level turns dark red while the player is below it, the same condition
        // under which Promote refuses.
        m_pFont->RenderText(hud::Rect(this, 6008), sz, p->GetLevel() < nStage ? 0xFF682828u : kLabel, 0.9f);
        const std::string strGoods = StageGoods(m.nLevel);
        zConfigTable* pGoods = GetGoodsTable();
        const RECTF slot = hud::Rect(this, 3017);
        // Closed here because icons follow. The text below opens its own batch, so this branch
        // returns without reaching the closing call at the end.
        m_pFont->EndRenderText();
        hud::Icon(0, 17, slot);
        if (pGoods && !strGoods.empty()) {
            const int nQuality = pGoods->cellToInt32(strGoods.c_str(), "pinzhi");
            // Picks the frame by quality: 2 gives icon 6 and 4 gives icon 8, while qualities above
            // 4 use icon 4.
            hud::Icon(15, static_cast<unsigned int>(nQuality > 4 ? 4 : nQuality + 4), hud::Grow(slot, 5.0f));
            hud::Icon(pGoods->cellToUInt32(strGoods.c_str(), "imagesetid"),
                      pGoods->cellToUInt32(strGoods.c_str(), "iconid"),
                      m_nGoodsPressed == 1 ? hud::Grow(slot, 5.0f) : slot);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(hud::Rect(this, 3018), Text(pGoods->cellToInt32(strGoods.c_str(), "nameid")), kLabel,
                                0.9f);
            const int nHave = p->GetBagBackGoodsNumberORIGNAME(strGoods.c_str());
            const int nCount = StageCount(m.nLevel);
            // The two texts tell enough from too few, by the same counts that Passes compares for
            // its hint.
            vx::format::Format(sz, sizeof(sz), Text(nHave >= nCount ? 10436 : 10437), nHave, nCount);
            const RECTF count = hud::Rect(this, 3019);
            // Right-aligned: the width is scaled by 0.9 like the text itself, then taken off the
            // right edge.
            const float w = static_cast<float>(m_pFont->GetWidthFromString(sz)) * 0.9f;
            m_pFont->RenderTextEx(count.right - w, count.top, sz, kWhite, 0.9f);
            m_pFont->EndRenderText();
        }
        return;
    }
    if (m_nState == 0) {
        zConfigTable* pAdd = GetAcupointaddTable();
        char szCol[2][256];
        ColumnOf(szCol[0], sizeof(szCol[0]), 10438, m_dwCurID);
        ColumnOf(szCol[1], sizeof(szCol[1]), 10439, m_dwCurID);
        // The level picks the row, and two columns named after the acupoint give the two numbers
        // of the practice text. Without the table both are 0.
        const int a = pAdd ? pAdd->cellToInt32(static_cast<uint32_t>(m.nLevel), szCol[0]) : 0;
        const int b = pAdd ? pAdd->cellToInt32(static_cast<uint32_t>(m.nLevel), szCol[1]) : 0;
        vx::format::Format(sz, sizeof(sz), Text(10440), a, b);
        TextInArea(m_pFont, area, sz);
        const int nMoney = Cost(10441, m_dwCurID, m.nLevel);
        // Shows what AcupointUpExp will charge: money, or gold if the money cost is 0, and energy
        // beside it. The icons are the ones used for the purse at the top.
        const struct {
            unsigned int nID;
            unsigned int nIcon;
            int nCost;
            uint32_t dwHave;
        } costs[2] = {{3013, nMoney != 0 ? 30u : 29u, nMoney != 0 ? nMoney : Cost(10442, m_dwCurID, m.nLevel),
                       nMoney != 0 ? p->GetMoney() : p->GetGold()},
                      {3014, 136u, Cost(10443, m_dwCurID, m.nLevel), p->GetEnergy()}};
        m_pFont->EndRenderText();
        for (const auto& c : costs) {
            const RECTF rc = hud::Rect(this, c.nID);
            float w = 0.0f, h = 0.0f;
            hud::IconSize(0, c.nIcon, &w, &h);
            hud::IconAt(0, c.nIcon, rc.left, rc.top + (hud::Height(rc) - h * 0.9f) / 2.0f, 0.9f);
            std::snprintf(sz, sizeof(sz), "%d", c.nCost);
            m_pFont->BeginRenderText();
            // The number starts after the icon's scaled width and turns red when the player has
            // less than the cost.
            m_pFont->RenderText(rc.left + w * 0.9f, rc.top + (hud::Height(rc) - fFont * 0.9f) / 2.0f, sz,
                                c.dwHave >= static_cast<uint32_t>(c.nCost) ? kLabel : 0xFFFF0000u, 0.9f);
            m_pFont->EndRenderText();
        }
        return;
    }
    // State 2 ends here, the one path on which the batch is still open.
    m_pFont->EndRenderText();
}

void CMeridianSystemPage::AllAttributesPreview()
{
    const unsigned int nEntries = static_cast<unsigned int>(m_mapAttributes.size());
    if (nEntries > m_nVisibleRows) {
        // The coast shrinks by one step per frame: m_nInertia falls from 90 and is multiplied by
        // m_fStep, so the list slows down evenly and stops at 0.
        if (m_nInertia > 0) {
            --m_nInertia;
            m_fOffset += static_cast<float>(m_nInertia) * m_fStep;
        }
        // Keeps the last row from scrolling past the end: 12 entries, 6 visible and rows of 45
        // allow at most 270. TouchMoved does not clamp, so a drag is limited here too.
        m_fOffset = std::min(m_fOffset, m_fRowHeight * static_cast<float>(nEntries - m_nVisibleRows));
        m_fOffset = std::max(m_fOffset, 0.0f);
    }
    const RECTF clip = hud::Rect(this, 3002);
    const RECTF rowTmpl = hud::Rect(this, 3003);
    const RECTF nameTmpl = hud::Rect(this, 3015);
    const RECTF valueTmpl = hud::Rect(this, 3016);
    const int nRow = static_cast<int>(m_fRowHeight);
    // First row to draw: an offset of 100 with rows of 45 gives row 2. A height below 1 truncates
    // to 0 and would otherwise be a divisor.
    const unsigned int nFirst = nRow > 0 ? static_cast<unsigned int>(static_cast<int>(m_fOffset) / nRow) : 0;
    const float fFont = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
    char sz[256];
    RECTF clipRect = clip;
    vx::graphics::BeginClipRectRender(&clipRect, 80);
    unsigned int i = 0;
    for (const auto& e : m_mapAttributes) {
        // Lets one row more than the visible count through, because a scrolled list shows parts of
        // both its first and its last row: from row 2 with 6 visible, rows 2 to 8 are drawn.
        if (i > nFirst + m_nVisibleRows) {
            break;
        }
        if (i >= nFirst) {
            // Inside the clip, positions are relative to its corner, so clip.top and clip.left are
            // taken off. A larger offset moves the rows up: at 100 with rows of 45, row 2 stands
            // 10 above the template's place.
            const float dy = m_fOffset - static_cast<float>(i) * m_fRowHeight - clip.top;
            const float top = rowTmpl.top + dy;
            const float y = top + (m_fRowHeight - fFont) / 2.0f;
            const ATTRIBUTES& a = e.second;
            // Meridian values of critical hurt are thousandths (the role sheet's tenths).
            FormatAttributeValue(sz, sizeof(sz), a.dwFormatID, a.strIdentific, a.nValue, 1000.0);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(nameTmpl.left - clip.left, y, Text(static_cast<int>(a.dwNameID)), 0xFF000000u, 0.9f);
            const float w = static_cast<float>(m_pFont->GetWidthFromString(sz)) * 0.9f;
            m_pFont->RenderText(valueTmpl.right - clip.left - w, y, sz, 0xFF000000u, 0.9f);
            m_pFont->EndRenderText();
            vx::graphics::RenderSolidQuad(rowTmpl.left - clip.left, top, hud::Width(rowTmpl), 1.0f, 0xFF000000u);
        }
        ++i;
    }
    vx::graphics::EndClipRectRender();
}

void CMeridianSystemPage::LinesAndEffects()
{
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    // Fades from 255 to 0 in about a second whatever the frame rate. A frame of 16 ms takes off 4.
    const uint32_t dwDecay = static_cast<uint32_t>(static_cast<float>(dwElapse) / 1000.0f * 255.0f);
    const RECTF area = hud::Rect(this, 6007);
    for (size_t i = 0; i < m_vLines.size(); ++i) {
        ADDJINGMAI& line = m_vLines[i];
        // Alpha 0 covers both lines still waiting for their turn and lines that have faded out.
        if (line.dwAlpha == 0) {
            continue;
        }
        // Compared before subtracting, as the alpha is unsigned and would wrap round to a large
        // value.
        line.dwAlpha = line.dwAlpha <= dwDecay ? 0 : line.dwAlpha - dwDecay;
        line.fOffset += 2.0f;
        const RECTF rc{area.left, area.right, area.top + line.fOffset, area.bottom + line.fOffset};
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc, line.szText, (line.dwAlpha << 24) | 0xFFFFFFu, 1.0f);
        m_pFont->EndRenderText();
        // Wakes the next line once this one has risen 20, so that they follow each other without
        // overlapping. The offset grows by 2 per frame, so the window from 20 to 22 cannot be
        // stepped over.
        if (line.fOffset >= 20.0f && line.fOffset <= 22.0f && i + 1 < m_vLines.size()) {
            m_vLines[i + 1].dwAlpha = 255;
        }
    }
    const float dt = static_cast<float>(dwElapse) * 0.001f;
    if (m_pIdle) {
        const RECTF anchor = hud::Rect(this, 6006);
        m_pIdle->setPosition(kmVec2{anchor.left, anchor.top});
        m_pIdle->update(dt);
        m_pIdle->draw();
    }
    // The selection effect sits on the icon chosen by position, not by id, and is limited to
    // controls 4000 to 4007.
    if (m_pSelect && m_dwSelected <= 7) {
        const RECTF rc = hud::Rect(this, 4000u + m_dwSelected);
        m_pSelect->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
        m_pSelect->update(dt);
        m_pSelect->draw();
    }
    const RECTF bar = hud::Rect(this, 6002);
    // Waits until the growing bar is within 1 of its target, so the effect does not run ahead of
    // the bar.
    if (m_pFull && m_bFullPlaying && m_fBarTarget <= m_fBarDrawn + 1.0f) {
        m_pFull->setPosition(kmVec2{(bar.left + bar.right) / 2.0f, (bar.top + bar.bottom) / 2.0f});
        m_pFull->update(dt);
        m_pFull->draw();
        if (!m_pFull->isActive()) {
            // Rewinds the finished effect so that it can play from the start the next time the bar
            // fills.
            m_pFull->resetSystem();
            m_bFullPlaying = false;
        }
    }
}

// ---- Touches ----

bool CMeridianSystemPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // The page follows one finger at a time. TouchMoved and TouchEnded ignore touches whose id
    // differs from m_nTouchID.
    if (!pTouch || !loginui::TakeTouch(m_nTouchID, pTouch->getID())) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The areas are tried in order: goods slot, function bar, acupoints, attribute list. The first
    // one hit takes the touch and returns. The slot counts in the promotion state only, when it is
    // shown.
    if (m_nState == 1 && m_nGoodsPressed != 1 && In(this, 3017, pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_nGoodsPressed = 1;
        return bResult;
    }
    if (m_bar.TouchBegan(this, pt.x, pt.y)) {
        return bResult;
    }
    CPlayer* p = Main();
    int k = 0;
    for (const auto& e : m_mapAcupoint) {
        if (k >= kMaxAcupoints) {
            break;
        }
        // An acupoint above the role level cannot be pressed, but the counter still moves on so
        // that later icons keep their positions.
        if (In(this, 4000u + static_cast<unsigned int>(k), pt.x, pt.y) && p && p->GetLevel() >= e.second.nOpenLevel) {
            PlayUiSoundEffect(3);
            // Marks the press and moves the selection effect. The acupoint on show, m_dwCurID,
            // does not change until the finger is lifted in TouchEnded.
            m_dwSelected = static_cast<uint32_t>(k);
            m_dwTouchedID = e.first;
            m_nTouchedIndex = k;
            m_fBarDrawn = FillOf(e.first) * hud::Width(hud::Rect(this, 6002));
            return bResult;
        }
        ++k;
    }
    m_bDragging = false;
    if (In(this, 3002, pt.x, pt.y)) {
        // A list that fits needs no scrolling. Touching a longer one also stops a coast still
        // running.
        if (m_mapAttributes.size() > m_nVisibleRows) {
            m_bDragging = true;
            m_nInertia = 0;
            m_fStep = 0.0f;
            m_fLastX = pt.x;
            m_fLastY = pt.y;
        }
    }
    return bResult;
}

bool CMeridianSystemPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nGoodsPressed == 1) {
        if (!In(this, 3017, pt.x, pt.y)) {
            // Leaving the slot cancels the press, and sliding back does not restore it. The
            // acupoint branch below treats its icon likewise.
            m_nGoodsPressed = -1;
        }
    } else if (m_bar.GetPressed() >= 0) {
        m_bar.TouchMoved(this, pt.x, pt.y);
    } else if (m_nTouchedIndex >= 0) {
        if (!In(this, 4000u + static_cast<unsigned int>(m_nTouchedIndex), pt.x, pt.y)) {
            m_dwTouchedID = kNone;
            m_nTouchedIndex = -1;
        }
    } else if (m_bDragging && m_mapAttributes.size() > m_nVisibleRows) {
        // Keeps only the latest movement, which TouchEnded turns into the speed of the coast.
        m_fDelta = pt.y - m_fLastY;
        m_fOffset += m_fDelta;
        m_fLastX = pt.x;
        m_fLastY = pt.y;
    }
    return bResult;
}

bool CMeridianSystemPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Freed before the branches, so that the next finger can be taken whichever of them runs.
    m_nTouchID = -1;
    if (m_nGoodsPressed == 1) {
        const auto it = m_mapAcupoint.find(m_dwCurID);
        if (it != m_mapAcupoint.end()) {
            ::OpenGoodsLockPage(this, StageGoods(it->second.nLevel).c_str(), -1, 1, 0, 0, 0);
        }
        m_nGoodsPressed = -1;
    } else if (m_bar.TouchEnded()) {
        // The entry's function ran.
    } else if (m_nTouchedIndex >= 0) {
        // Lifting the finger on the acupoint already shown changes nothing, so its bar and
        // controls are not set up again.
        if (m_dwTouchedID != m_dwCurID) {
            m_dwCurID = m_dwTouchedID;
            SetCurAcupointState();
            // Lets the effect play for a newly chosen acupoint that is already full.
            m_bFullArmed = true;
            // Target and drawn width jump together, so the bar does not crawl over from the
            // previous acupoint's fill.
            m_fBarTarget = m_fBarDrawn = FillOf(m_dwCurID) * hud::Width(hud::Rect(this, 6002));
        }
        m_dwTouchedID = kNone;
        m_nTouchedIndex = -1;
    }
    if (m_bDragging && m_mapAttributes.size() > m_nVisibleRows) {
        // A last movement of 1 or less counts as holding still, and the list stays where it was
        // left.
        if (m_fDelta > 1.0f || m_fDelta < -1.0f) {
            m_nInertia = 90;
            // For a last movement of 10 the step is about 0.0123. The first frame then moves 89
            // steps, about 1.1, and the whole coast of 4005 steps comes to roughly 49.
            m_fStep = m_fDelta * 4.0f / 8100.0f * 2.5f;
        }
        m_fLastX = m_fLastY = 0.0f;
    }
    m_bDragging = false;
    return bResult;
}
