// Generals catalogue: the general table by camp, challenges, collecting and
// the collected generals' bonus sums.
//   Creation: Create, Open, Initialize, Close, LoadTextures, FreeTextures
//   Data: BuildEntries, ReadAttributesData, GetMaterialData, GetRectPos
//   Requests: ChallengePress, CollectPress, ChallengeWuJiang, SendChallengeMsg,
//     SendCollectMsg, ChallengeWuJiangSure, BeStronger
//   Frame: Render, DrawTabs, DrawBonus, DrawCatalogue, DrawRow
//   Touches: TouchBegan, TouchMoved, TouchEnded, TouchLists, HandleInput

#include "interface/generals/MilitaryOfficerIdentificationPage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/AttributeText.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"

namespace {

using Entry = CMilitaryOfficerMainPage::GENERALIFICATION;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kToast = 0xCCFFu;

using pages::Main;
using pages::Table;
using pages::Text;

CMilitaryOfficerMainPage* Roster() { return pages::Get(&CInterface::GetMilitaryOfficerMainPage); }

CMilitaryOfficerIdentificationPage* Catalogue() { return pages::Get(&CInterface::GetMilitaryOfficerIdentificationPage); }

// The bags' count of a goods key; 0 without a player.
int Bagged(const std::string& strName)
{
    // Without a player or with an empty goods name the count is 0, so a row that needs goods then
    // counts as short.
    CPlayer* p = Main();
    return p && !strName.empty() ? p->GetBagBackGoodsNumberORIGNAME(strName.c_str()) : 0;
}

// Both sides are compared as unsigned numbers, so a row that needs 0 goods is never short. Holding
// exactly the needed number is enough: 5 of 5 passes, 4 of 5 is short.
bool Short(const Entry& e)
{
    return static_cast<uint32_t>(Bagged(e.goodsname)) < e.goodsnum;
}

#pragma pack(push, 1)
// Sent as raw bytes, so the packing must stay. The command head comes first, because the address
// of its inner head is what is passed on together with the size of the whole struct.
struct stChallengeCmd {
    Cmd::t_GameCmdExt head;
    uint32_t dwGeneral;
};
// Same layout as the challenge request plus four trailing bytes. No code sets those bytes; they
// are zero because the sender value-initialises the struct.
struct stCollectCmd {
    Cmd::t_GameCmdExt head;
    uint32_t dwGeneral;
    uint32_t dwZero;
};
#pragma pack(pop)
// Stops the build if a change of packing or of the head's size would alter the bytes on the wire.
// The head takes 10 bytes, and the general id brings the total to 14.
static_assert(sizeof(stChallengeCmd) == 14, "challenge request is 14 bytes");
static_assert(sizeof(stCollectCmd) == 18, "collect request is 18 bytes");

}  // namespace

// Compares the order number only, so two lines with the same number count as equal. Their relative
// place is then left to the sort that uses this function.
bool AttributesSortOperation(const CMilitaryOfficerIdentificationPage::MILITARYOFFICERATTRIBUTES& a,
                             const CMilitaryOfficerIdentificationPage::MILITARYOFFICERATTRIBUTES& b)
{
    return a.order < b.order;
}

CMilitaryOfficerIdentificationPage::CMilitaryOfficerIdentificationPage() = default;

// Repeats the clean-up of Close for a page destroyed while still open. The tab emitters are
// deleted only here: they are owned through raw pointers and stay alive between openings.
CMilitaryOfficerIdentificationPage::~CMilitaryOfficerIdentificationPage()
{
    FreeTextures();
    for (vx::ui::ParticleSystemQuad*& p : m_pTabEffects) {
        delete p;
        p = nullptr;
    }
    catalogueEntries.clear();
    bonusLines.clear();
}

bool CMilitaryOfficerIdentificationPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    for (int k = 0; k < 4; ++k) {
        m_tabAnims[k].dwAnimID = 43;
        m_tabAnims[k].dwCurTime = 0;
        // An emitter that already exists is reused, so a second Create does not leak the first
        // set. Creation can also yield null, which is why both this loop and DrawTabs test the
        // pointer before using it.
        if (!m_pTabEffects[k]) {
            m_pTabEffects[k] = vx::ui::ParticleSystemQuad::create("particles_effect/renwushanyixia.plist");
            if (m_pTabEffects[k]) {
                m_pTabEffects[k]->resetSystem();
            }
        }
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// The old pair is released first, so that loading twice in a row does not lose the handles of the
// textures already held.
void CMilitaryOfficerIdentificationPage::LoadTextures()
{
    FreeTextures();
    m_hBack1 = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    m_hBack2 = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
}

void CMilitaryOfficerIdentificationPage::FreeTextures()
{
    vx::graphics::DeleteTexture(m_hBack1);
    vx::graphics::DeleteTexture(m_hBack2);
}

// The general id is kept for the script's call; the page always starts on a camp tab.
void CMilitaryOfficerIdentificationPage::Open(uint32_t dwGeneral, bool)
{
    // Opening an already visible page does nothing, which keeps its tab and scroll offsets. It
    // also stays closed when the VIP list table is missing.
    if (IsVisible() || !GetVipListTable()) {
        return;
    }
    CPlayer* p = Main();
    const int nRecall = p ? p->GetVarInt("s_rcall7_end") : 0;
    PlayUiSoundEffect(1);
    // The flag is true while the player's variable is still 0 and selects tab 3; any other value
    // selects tab 0. Data and textures are prepared before the popup starts, and a failed
    // Initialize leaves the other pages as they were.
    if (Initialize(dwGeneral, nRecall == 0) == 1) {
        BeginPopup();
        if (CMilitaryOfficerMainPage* pRoster = Roster()) {
            pRoster->CloseRelatedPage(this);
        }
    }
}

// Returns 0 without a main player, before any state has been touched, and 1 otherwise. The general
// id has no effect on the result.
int CMilitaryOfficerIdentificationPage::Initialize(uint32_t, bool bFlag)
{
    if (!Main()) {
        return 0;
    }
    trackedTouchId = -1;
    pressedTab = -1;
    pressedButton = -1;
    pressedRow = 0;
    challengeRow = 0;
    bonusScroll.Reset();
    catalogueScroll.Reset();
    // Must be set before BuildEntries runs below, because that method keeps only the generals
    // whose camp equals the mode.
    mode = bFlag ? 3 : 0;
    ReadAttributesData();
    if (CMilitaryOfficerMainPage* pRoster = Roster()) {
        pRoster->GetGeneralList();
    }
    LoadTextures();
    vx::ui::Static::QueryStyleImageRectIndex(11, "StaticNormal", m_wFrame);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal4", m_wBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal13", m_wRow);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal4", m_wButton4);
    BuildEntries();
    return 1;
}

// Emptying the entries also disarms a challenge question that is still open: SendChallengeMsg
// checks its row against the list size, so a late answer finds no row and sends nothing.
void CMilitaryOfficerIdentificationPage::Close()
{
    vx::ui::Dialog::Close();
    catalogueEntries.clear();
    bonusLines.clear();
    FreeTextures();
    challengeRow = 0;
}

// Rows are indices into this filtered list, not general ids. A rebuild therefore gives the same
// number to another general, and a row number kept from before must not be used after it. Without
// a roster page the list stays empty.
void CMilitaryOfficerIdentificationPage::BuildEntries()
{
    catalogueEntries.clear();
    CMilitaryOfficerMainPage* pRoster = Roster();
    if (!pRoster) {
        return;
    }
    for (const auto& entry : pRoster->catalogueMap) {
        if (entry.second.camp == mode) {
            catalogueEntries.push_back(entry.second);
        }
    }
}

// Membership in the roster map decides, so without the roster page no general counts as owned.
bool CMilitaryOfficerIdentificationPage::Owned(uint32_t dwGeneral)
{
    CMilitaryOfficerMainPage* pRoster = Roster();
    return pRoster && pRoster->rosterMap.count(dwGeneral) != 0;
}

bool CMilitaryOfficerIdentificationPage::Collected(uint32_t dwGeneral)
{
    CPlayer* p = Main();
    return p && p->GetGeneralCollectPropetry().count(static_cast<int>(dwGeneral)) != 0;
}

// Checks the general itself and then its partners. With a defenceCount of 3, four generals must be
// owned; with 0, the general alone is enough. The limit of 5 matches the number of partner cells
// in a row and guards against a larger count in the data.
bool CMilitaryOfficerIdentificationPage::AllOwned(const Entry& e)
{
    if (!Owned(e.id)) {
        return false;
    }
    for (uint32_t i = 0; i < e.defenceCount && i < 5; ++i) {
        if (!Owned(static_cast<uint32_t>(e.defenceGenerals[i]))) {
            return false;
        }
    }
    return true;
}

// Works in three steps: one line per attribute from the order table, then the property values of
// each collected general added to the matching lines, then a sorted copy for drawing. Attributes
// that no collected general raises keep their line. If two collected generals give 50 and 30 to
// the same key, that line grows by 80.
void CMilitaryOfficerIdentificationPage::ReadAttributesData()
{
    bonusLines.clear();
    const zConfigTable* pOrder = GetAttributeOrderTable();
    if (!pOrder) {
        return;
    }
    std::map<std::string, MILITARYOFFICERATTRIBUTES> lines;
    for (const auto& row : pOrder->rows()) {
        const char* pszKey = row.first.c_str();
        MILITARYOFFICERATTRIBUTES line;
        // The row's key doubles as its sort number: "12" becomes 12, and a key that does not start
        // with a number becomes 0.
        line.order = static_cast<uint32_t>(std::atoi(pszKey));
        line.ATTRIBUTENAME = static_cast<uint32_t>(pOrder->cellToInt32(pszKey, "ATTRIBUTENAME"));
        line.ATTRIBUTEFORMAT = static_cast<uint32_t>(pOrder->cellToInt32(pszKey, "ATTRIBUTEFORMAT"));
        line.IDENTIFIC = pOrder->cell(pszKey, "IDENTIFIC");
        // When two rows carry the same IDENTIFIC, the first one met stays and the later one is
        // dropped.
        lines.emplace(line.IDENTIFIC, line);
    }
    CPlayer* p = Main();
    CMilitaryOfficerMainPage* pRoster = Roster();
    if (p && pRoster) {
        for (const auto& collected : p->GetGeneralCollectPropetry()) {
            const auto it = pRoster->catalogueMap.find(static_cast<uint32_t>(collected.first));
            // A collected id that the catalogue does not know adds nothing and does not stop the
            // sum.
            if (it == pRoster->catalogueMap.end()) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                const std::string& key = it->second.propertyKeys[k];
                // An empty key means an unused property slot. It is sent to the end iterator, so
                // it is skipped just like a key that has no line in the order table.
                const auto line = key.empty() ? lines.end() : lines.find(key);
                if (line != lines.end()) {
                    line->second.value += it->second.propertyValues[k];
                }
            }
        }
    }
    for (const auto& line : lines) {
        bonusLines.push_back(line.second);
    }
    // Stable: lines of equal order keep their key order on every platform.
    std::stable_sort(bonusLines.begin(), bonusLines.end(), AttributesSortOperation);
}

void CMilitaryOfficerIdentificationPage::BonusValueText(const MILITARYOFFICERATTRIBUTES& line, char* pszOut,
                                                        size_t nSize)
{
    FormatAttributeValue(pszOut, nSize, line.ATTRIBUTEFORMAT, line.IDENTIFIC, line.value);
}

// Applies to cell 4024 the shift that RowCell uses for row 1: the scroll offset minus one row
// height. The height is saved first, because the bottom edge is worked out again from the moved
// top.
RECTF CMilitaryOfficerIdentificationPage::GetRectPos()
{
    RECTF rc = hud::Rect(this, 4024);
    const float fHeight = rc.bottom - rc.top;
    rc.top = rc.top + catalogueScroll.fOffset - RowHeight(4003);
    rc.bottom = rc.top + fHeight;
    return rc;
}

// Returns 0 only when the list holds a shortage that the purchase page can handle, else 1. The 1
// covers a missing page or player, no fee entry, a VIP level that is too low and goods that are
// not short. Holding 3 of 5 gives one entry and 0; holding 5 of 5 gives an empty list and 1. The
// list is cleared only after the page, player and VIP checks have passed.
int CMilitaryOfficerIdentificationPage::GetMaterialData(
    std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials, std::string strName, int32_t nNeed)
{
    CInterface* t = Table();
    CGoldSupplementaryMaterialshPage* pBuy = t ? t->GetGoldSupplementaryMaterialshPage() : nullptr;
    CPlayer* p = Main();
    if (!pBuy || !p) {
        return 1;
    }
    pBuy->ReadTables();
    const auto fee = pBuy->m_mapFeeFunction.find("PLA_VALKYRIE_CATALOGUE");
    if (fee == pBuy->m_mapFeeFunction.end() || static_cast<int>(p->GetVipLevel()) < fee->second.canviplevel) {
        return 1;
    }
    materials.clear();
    const int nHave = Bagged(strName);
    if (!strName.empty() && nHave < nNeed) {
        CGoldSupplementaryMaterialshPage::MATERIALRELATED m;
        m.strOrigName = strName;
        m.nHave = nHave;
        m.nNeed = nNeed;
        materials.push_back(m);
    }
    return materials.empty() ? 1 : 0;
}

// ---- Requests ----

void CMilitaryOfficerIdentificationPage::ChallengePress(uint32_t nRow)
{
    const Entry& e = catalogueEntries[nRow];
    if (Short(e)) {
        std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> materials;
        if (GetMaterialData(materials, e.goodsname, static_cast<int32_t>(e.goodsnum)) == 1) {
            char sz[256];
            FormatCut(sz, sizeof(sz), Text(13114), Text(e.goodsNameId));
            gm::TNotify3(sz, "#00ccff");
        } else if (CGoldSupplementaryMaterialshPage* pBuy =
                       Table() ? Table()->GetGoldSupplementaryMaterialshPage() : nullptr) {
            pBuy->Open("PLA_VALKYRIE_CATALOGUE", materials, this);
        }
        return;
    }
    // Stored before branching, because the answer to the question arrives later through a callback
    // that carries no row.
    challengeRow = nRow;
    CPlayer* p = Main();
    // Only a lower power asks first. Against a required 10000, a player with 9000 gets the
    // question, while one with exactly 10000 sends the request at once.
    if (p && static_cast<uint32_t>(p->GetFightPowerValue()) < e.fightpower) {
        ChallengeWuJiang();
    } else {
        SendChallengeMsg();
    }
}

// A missing partner is reported with a notice. A general that is already collected is passed over
// silently, so no second request goes out for it.
void CMilitaryOfficerIdentificationPage::CollectPress(uint32_t nRow)
{
    const Entry& e = catalogueEntries[nRow];
    if (!AllOwned(e)) {
        gm::TNoastL(13120, kToast);
        return;
    }
    if (!Collected(e.id)) {
        SendCollectMsg(e.id);
    }
}

void CMilitaryOfficerIdentificationPage::ChallengeWuJiang()
{
    CInterface* t = Table();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    // Both answers are plain functions that look the page up again through the interface, so the
    // box holds no page pointer for them.
    pBox->Open(Text(160162), EMSG_YESNO, BeStronger, ChallengeWuJiangSure, 180559, 40065, 30140, false, false);
    pBox->SetParentDlg(this);
}

void CMilitaryOfficerIdentificationPage::SendChallengeMsg()
{
    // Guards against a list that was emptied or became shorter while the question was open.
    if (challengeRow < catalogueEntries.size()) {
        stChallengeCmd cmd{};
        cmd.head.head.byCmd = 1;
        cmd.head.head.byParam = 247;
        cmd.head.dwSubId = 333;
        cmd.dwGeneral = catalogueEntries[challengeRow].id;
        gm::SendMsgToServer(&cmd.head.head, static_cast<int>(sizeof(cmd)));
    }
    // The caller must set the row before each call: it falls back to 0 here, and 0 is also the
    // number of the first row.
    challengeRow = 0;
}

// Returns true when the send call reports a value above 0. The command and parameter bytes equal
// those of the challenge; the sub id, 335 instead of 333, tells the two requests apart.
bool CMilitaryOfficerIdentificationPage::SendCollectMsg(uint32_t dwGeneral)
{
    stCollectCmd cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 247;
    cmd.head.dwSubId = 335;
    cmd.dwGeneral = dwGeneral;
    return gm::SendMsgToServer(&cmd.head.head, static_cast<int>(sizeof(cmd))) > 0;
}

void ChallengeWuJiangSure(void*)
{
    if (CMilitaryOfficerIdentificationPage* p = Catalogue()) {
        p->SendChallengeMsg();
    }
}

// The catalogue is closed before the next page opens, and that page opens even when the catalogue
// cannot be found.
void BeStronger(void*)
{
    if (CMilitaryOfficerIdentificationPage* p = Catalogue()) {
        p->Close();
    }
    OpenBeStrongerPage();
}

// ---- Frame ----

float CMilitaryOfficerIdentificationPage::RowHeight(unsigned int nTemplate)
{
    return hud::Height(hud::Rect(this, nTemplate));
}

// Counts whole rows and drops the fraction: an area of 500 with rows of 120 gives 4. A template
// without height gives 0 instead of a division by zero.
int CMilitaryOfficerIdentificationPage::Visible(unsigned int nArea, unsigned int nTemplate)
{
    const float h = RowHeight(nTemplate);
    return h > 0.0f ? static_cast<int>(hud::Height(hud::Rect(this, nArea)) / h) : 0;
}

// Gives the cell in screen coordinates for hit tests, with the scroll offset applied. DrawRow uses
// the same shift but also subtracts the area's corner, so a change to one must be made to the
// other.
RECTF CMilitaryOfficerIdentificationPage::RowCell(unsigned int nID, uint32_t nRow)
{
    return hud::Moved(hud::Rect(this, nID), 0.0f,
                      catalogueScroll.fOffset - static_cast<float>(nRow) * RowHeight(4003));
}

void CMilitaryOfficerIdentificationPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Create may have run before the font was available, so the lookup is repeated here. Until it
    // succeeds nothing is drawn, because the drawing methods below use the font without testing
    // it.
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
        if (!m_pFont) {
            return;
        }
    }
    hud::Halves(m_hBack1, m_hBack2);
    hud::Frame(11, m_wFrame, hud::Rect(this, 4000));
    const RECTF title = hud::Rect(this, 4001);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    m_pFont->BeginRenderText();
    m_pFont->RenderText(title.left, title.top + (hud::Height(title) - fs * 0.9f) / 2.0f, Text(11651), kWhite, 0.9f);
    m_pFont->EndRenderText();
    static const unsigned int kIcons[4][2] = {{3000, 29}, {2000, 29}, {2002, 30}, {2004, 31}};
    hud::Icon(28, 21, hud::Rect(this, kIcons[0][0]));
    for (int i = 1; i < 4; ++i) {
        hud::Icon(0, kIcons[i][1], hud::Rect(this, kIcons[i][0]));
    }
    hud::Icon(0, 144, hud::Rect(this, 4026));
    if (CPlayer* p = Main()) {
        char sz[4][32];
        hud::CurrencyTexts(p, sz);
        // The fourth text is written after the currency helper has been given the same array, so
        // this value is the one shown in box 4027.
        std::snprintf(sz[3], sizeof(sz[3]), "%d", p->GetVarInt("FM_CANYE_POINT"));
        static const unsigned int kBoxes[4] = {2001, 2003, 2005, 4027};
        hud::ValueBoxes(this, m_pFont, kBoxes, sz, 4);
    }
    hud::Icon(15, 16, hud::Rect(this, 1001));
    hud::Icon(15, 0, hud::Rect(this, 1003));
    DrawTabs();
    DrawBackGround();
    DrawBonus();
    DrawCatalogue();
    DrawControl();
    DrawForeground();
}

void CMilitaryOfficerIdentificationPage::DrawTabs()
{
    static const int kCaptions[4] = {13104, 13105, 13106, 13112};
    for (int k = 0; k < 4; ++k) {
        RECTF rc = hud::Rect(this, 1004u + static_cast<unsigned int>(k));
        if (pressedTab == k) {
            rc = hud::Grow(rc, 5.0f);
        }
        hud::Icon(15, k == mode ? 10u : 11u, rc);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc, Text(kCaptions[k]), 0xFFFED7A7u, 0xFFFED7A7u, 0xFFC7995Fu, 0xFFC7995Fu, kBlack, 1.0f,
                            1.1f);
        m_pFont->EndRenderText();
    }
    // The flags start as false, so without a prompt guide no tab shows a hint. Hints get a loop of
    // their own after all tabs are drawn, which keeps a neighbouring tab from covering them.
    bool camps[4] = {false, false, false, false};
    if (CPromptGuide* pGuide = gm::GetPromptGuide()) {
        pGuide->ValkyrieCatalogChallenge(camps[0], camps[1], camps[2], camps[3]);
    }
    const uint32_t dt = vx::time::GetTimeElapse();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (int k = 0; k < 4; ++k) {
        if (!camps[k]) {
            continue;
        }
        const RECTF rc = hud::Rect(this, 1004u + static_cast<unsigned int>(k));
        // The clock runs only while the tab's hint is shown, so the animation resumes where it
        // stopped.
        m_tabAnims[k].dwCurTime += dt;
        pUI->DrawSequenceAnim(rc.right - 90.0f, rc.bottom - 80.0f, m_tabAnims[k], kWhite, 1.0f);
        if (m_pTabEffects[k]) {
            // The elapsed time is scaled by a thousandth for the emitter: 16 becomes 0.016.
            m_pTabEffects[k]->update(static_cast<float>(dt) * 0.001f);
            m_pTabEffects[k]->setPosition(kmVec2{rc.right - 18.0f, rc.bottom - 6.0f});
            m_pTabEffects[k]->draw();
        }
    }
}

void CMilitaryOfficerIdentificationPage::DrawBonus()
{
    const RECTF caption = hud::Rect(this, 3001);
    hud::Icon(0, 189, caption);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(caption, Text(10313), kWhite, 1.0f);
    m_pFont->EndRenderText();
    const float h = RowHeight(3003);
    if (h <= 0.0f) {
        return;
    }
    const int rows = static_cast<int>(bonusLines.size());
    const int fit = Visible(3002, 3003);
    const RECTF area = hud::Rect(this, 3002);
    // The list glides on only when it has more rows than fit; a shorter list has nowhere to go.
    if (rows > fit) {
        bonusScroll.Advance();
    }
    // The limit is the part of the list that does not fit: 10 rows of 40 in an area of 200 leave
    // 200. Clamping comes before the first row is computed, so that row is taken from the
    // corrected offset.
    bonusScroll.Clamp(static_cast<float>(rows) * h - hud::Height(area));
    const int first = std::max(0, static_cast<int>(bonusScroll.fOffset / h));
    const RECTF tmpl = hud::Rect(this, 3003), label0 = hud::Rect(this, 3004), value0 = hud::Rect(this, 3005);
    vx::graphics::BeginClipRectRender(&area, 82);
    // Two rows beyond the first can be cut at the edges, hence the extra one in the bound. With
    // rows of 120, an area of 500 and an offset of 110, rows 0 to 5 are all partly visible
    // although only 4 fit whole.
    for (int r = first; r <= first + fit + 1 && r < rows; ++r) {
        const MILITARYOFFICERATTRIBUTES& line = bonusLines[static_cast<size_t>(r)];
        // Inside the clip, positions count from the area's corner, so the corner is subtracted
        // from the x and y of each cell.
        const float dy = bonusScroll.fOffset - static_cast<float>(r) * h - area.top;
        char sz[256];
        BonusValueText(line, sz, sizeof(sz));
        m_pFont->BeginRenderText();
        m_pFont->RenderText(hud::Moved(label0, -area.left, dy), Text(static_cast<int>(line.ATTRIBUTENAME)), kBlack,
                            0.9f);
        m_pFont->RenderText(hud::Moved(value0, -area.left, dy), sz, 0xFF682828u, 0.9f);
        m_pFont->EndRenderText();
        const RECTF sep = hud::Moved(tmpl, -area.left, dy);
        vx::graphics::RenderSolidQuad(sep.left, sep.top, hud::Width(sep), 1.0f, kBlack);
    }
    vx::graphics::EndClipRectRender();
}

void CMilitaryOfficerIdentificationPage::DrawCatalogue()
{
    const float h = RowHeight(4003);
    if (h <= 0.0f) {
        return;
    }
    const int rows = static_cast<int>(catalogueEntries.size());
    const int fit = Visible(4002, 4003);
    const RECTF area = hud::Rect(this, 4002);
    if (rows > fit) {
        catalogueScroll.Advance();
    }
    catalogueScroll.Clamp(static_cast<float>(rows) * h - hud::Height(area));
    // The division gives the row at the area's edge: an offset of 250 with rows of 100 starts at
    // row 2. The lower bound of 0 keeps a negative offset from producing a negative index.
    const int first = std::max(0, static_cast<int>(catalogueScroll.fOffset / h));
    vx::graphics::BeginClipRectRender(&area, 83);
    for (int r = first; r <= first + fit + 1 && r < rows; ++r) {
        DrawRow(static_cast<uint32_t>(r), catalogueScroll.fOffset - static_cast<float>(r) * h, area);
    }
    vx::graphics::EndClipRectRender();
}

void CMilitaryOfficerIdentificationPage::DrawRow(uint32_t nRow, float dy, const RECTF& area)
{
    const Entry& e = catalogueEntries[nRow];
    CMilitaryOfficerMainPage* pRoster = Roster();
    // Maps a template cell of row 0 to this row inside the clip area. Cells go through it so that
    // they scroll together.
    auto at = [&](unsigned int id) { return hud::Moved(hud::Rect(this, id), -area.left, dy - area.top); };
    hud::Frame(0, m_wRow, at(4003));
    for (unsigned int id = 4007; id <= 4012; ++id) {
        hud::Icon(14, 3, at(id));
    }
    // The layers are drawn from back to front: quality background, portrait, then the owned mark.
    // The portrait is inset by 5 so that the cell's frame stays visible.
    auto head = [&](const Entry& g, const RECTF& rc) {
        const RECTF inner = hud::Grow(rc, -5.0f);
        uint32_t set = 0, icon = 0;
        CMilitaryOfficerMainPage::GetQualityIcon(static_cast<int>(g.color), set, icon);
        hud::Icon(set, icon, inner);
        hud::Icon(g.headimaseid, g.headicon, inner);
        if (Owned(g.id)) {
            hud::Icon(26, 52, inner);
        }
    };
    head(e, at(4007));
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    for (uint32_t i = 0; i < e.defenceCount && i < 5 && pRoster; ++i) {
        const auto it = pRoster->catalogueMap.find(static_cast<uint32_t>(e.defenceGenerals[i]));
        // A partner missing from the catalogue leaves its cell empty. The cell number follows the
        // partner's index, so the ones after it do not move up.
        if (it == pRoster->catalogueMap.end()) {
            continue;
        }
        head(it->second, at(4008 + i));
        const RECTF name = at(4014 + i);
        hud::Icon(0, 21, name);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(name, Text(static_cast<int>(it->second.nameid)), kWhite, 0.9f);
        m_pFont->EndRenderText();
    }
    const RECTF name = at(4013);
    hud::Icon(0, 189, name);
    hud::Frame(0, m_wBox, at(4019));
    m_pFont->BeginRenderText();
    m_pFont->RenderText(name, Text(static_cast<int>(e.nameid)), kWhite, 1.0f);
    m_pFont->RenderText(at(4020), Text(13113), kBlack, 0.9f);
    for (unsigned int k = 0; k < 3; ++k) {
        // A property of 0 is left out but its line stays free, so the other two keep their places.
        if (e.propertyValues[k] == 0) {
            continue;
        }
        char sz[256];
        FormatCut(sz, sizeof(sz), "%s+%d", Text(e.propertyNameIds[k]), e.propertyValues[k]);
        const RECTF line = at(4021 + k);
        // Outlined: the red reads on the box's mid slate.
        m_pFont->RenderText(line.left, line.top + (hud::Height(line) - fs * 0.8f) / 2.0f, sz, 0xFFCF0000u,
                            0xFF000000u, 0.8f, 1.0f);
    }
    m_pFont->EndRenderText();
    const bool bOwned = Owned(e.id);
    // Being recorded as collected is not enough: the button shows as done only while the whole
    // group is also owned. TouchBegan tests the same condition before it accepts a press.
    const bool bDone = AllOwned(e) && Collected(e.id);
    const bool bShort = Short(e);
    // The disabled look wins over the pressed one. The callers below also clear the held flag for
    // a disabled button, so it does not grow.
    auto button = [&](unsigned int id, const uint16_t* pPieces, bool bDisabled, bool bHeld, int nCaption) {
        RECTF rc = at(id);
        if (bHeld) {
            rc = hud::Grow(rc, 5.0f);
        }
        vx::ui::Button::DrawImageBegin(0);
        vx::ui::Button::DrawImage(rc, pPieces,
                                  bDisabled ? vx::ui::Button::BTN_DISABLED
                                            : (bHeld ? vx::ui::Button::BTN_PUSHED : vx::ui::Button::BTN_NORMAL),
                                  false, kWhite);
        vx::ui::Button::DrawImageEnd();
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc, Text(nCaption), kBlack, 1.0f);
        m_pFont->EndRenderText();
    };
    button(4024, m_wButton, bOwned, !bOwned && pressedButton == 0 && pressedRow == nRow, bOwned ? 11992 : 13107);
    button(4025, m_wButton4, bDone, !bDone && pressedButton == 1 && pressedRow == nRow, bDone ? 11993 : 13108);
    auto left = [&](unsigned int id, const char* psz) {
        const RECTF rc = at(id);
        m_pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - fs * 0.9f) / 2.0f, psz, kBlack, 0.9f);
    };
    char sz[256];
    if (bOwned) {
        FormatCut(sz, sizeof(sz), "%s", Text(static_cast<int>(e.deffencename)));
    } else {
        FormatCut(sz, sizeof(sz), Text(bShort ? 13116 : 13115), Text(static_cast<int>(e.deffencename)));
    }
    m_pFont->BeginRenderText();
    left(4004, sz);
    left(4005, Text(13109));
    if (!bOwned && !bShort) {
        FormatCut(sz, sizeof(sz), Text(13117), e.fightpower);
        left(4006, sz);
    } else if (!bOwned) {
        FormatCut(sz, sizeof(sz), Text(13118), Text(e.goodsNameId), Bagged(e.goodsname), e.goodsnum);
        left(4006, sz);
    }
    m_pFont->EndRenderText();
    if (!bOwned && bShort) {
        const RECTF cell = at(4006);
        float w = 0.0f, h = 0.0f;
        unsigned int set = 0, icon = 0;
        if (const zConfigTable* pGoods = GetGoodsTable()) {
            set = static_cast<unsigned int>(pGoods->cellToInt32(e.goodsname.c_str(), "imagesetid"));
            icon = static_cast<unsigned int>(pGoods->cellToInt32(e.goodsname.c_str(), "iconid"));
        }
        // Without a known size the icon takes no room, and the label then ends directly at the
        // cell's left edge.
        if (!hud::IconSize(set, icon, &w, &h)) {
            w = h = 0.0f;
        }
        // The icon is drawn at half size, ending at the cell's left edge, with the label in front
        // of it. For a 60 by 60 icon, a cell starting at 400 and a label 45 wide, the icon spans
        // 370 to 400 and the label starts at 325. In a cell 40 high the icon sits 5 below the top.
        const float y = cell.top + (hud::Height(cell) - h / 2.0f) / 2.0f;
        hud::Icon(set, icon, RECTF{cell.left - w / 2.0f, cell.left, y, y + h / 2.0f});
        const char* pszLabel = Text(160042);
        const float tw = m_pFont->GetRichTextWidth(pszLabel) * 0.9f;
        m_pFont->BeginRenderText();
        m_pFont->RenderTextEx(cell.left - w / 2.0f - tw, cell.top + (hud::Height(cell) - fs * 0.9f) / 2.0f, pszLabel,
                              kBlack, 0.9f);
        m_pFont->EndRenderText();
    }
}

// ---- Touches ----

void CMilitaryOfficerIdentificationPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // The cast gives null when control 1000 is missing or is not a button, and the click test is
    // then skipped.
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(1000));
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
    }
}

// The press point is recorded for a list even when it cannot scroll, because TouchEnded measures
// the finger's distance from it to tell a tap from a drag. Dragging starts only when the rows
// outnumber those that fit: with room for 4, the fifth row enables it.
void CMilitaryOfficerIdentificationPage::TouchLists(float x, float y)
{
    struct List {
        loginui::FlingScroll* scroll;
        unsigned int area, tmpl;
        size_t rows;
    } lists[2] = {{&bonusScroll, 3002, 3003, bonusLines.size()},
                  {&catalogueScroll, 4002, 4003, catalogueEntries.size()}};
    for (const List& l : lists) {
        if (!hud::Inside(hud::Rect(this, l.area), x, y)) {
            continue;
        }
        l.scroll->Press(x, y);
        if (static_cast<int>(l.rows) > Visible(l.area, l.tmpl)) {
            l.scroll->Begin(x, y);
            l.scroll->fStep = 0.0f;
        }
    }
}

bool CMilitaryOfficerIdentificationPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // The base dialog has already seen the touch, so its own controls still get it while the guide
    // is active; only the tabs, rows and lists of this page are held back.
    if (!pTouch || GameManager::GetInstance()->GetGuideState()) {
        return bResult;
    }
    // One finger is followed at a time. Its id stays in trackedTouchId until TouchEnded resets it,
    // and moves or releases of other fingers are ignored.
    if (!loginui::TakeTouch(trackedTouchId, pTouch->getID())) {
        return bResult;
    }
    bonusScroll.bDrag = false;
    catalogueScroll.bDrag = false;
    const cc::CCPoint pt = pTouch->getLocation();
    if (pressedTab == -1) {
        for (int k = 0; k < 4; ++k) {
            if (hud::Inside(hud::Rect(this, 1004u + static_cast<unsigned int>(k)), pt.x, pt.y)) {
                PlayUiSoundEffect(3);
                pressedTab = k;
                return bResult;
            }
        }
    }
    const RECTF area = hud::Rect(this, 4002);
    const bool bInArea = hud::Inside(area, pt.x, pt.y);
    const float h = RowHeight(4003);
    // A negative offset is raised to 0 before the conversion, since turning a negative float into
    // an unsigned number is undefined.
    const uint32_t first = h > 0.0f ? static_cast<uint32_t>(std::max(0.0f, catalogueScroll.fOffset / h)) : 0;
    const uint32_t last = first + static_cast<uint32_t>(Visible(4002, 4003)) + 1;
    for (uint32_t r = first; r <= last && r < catalogueEntries.size(); ++r) {
        const Entry& e = catalogueEntries[r];
        // The area test is needed because a button of a partly visible row can reach outside the
        // clipped list, where it is not drawn.
        if (bInArea && hud::Inside(RowCell(4024, r), pt.x, pt.y)) {
            // A disabled button takes no press, but the search still ends here and the touch goes
            // on to the lists, so a drag may start on it.
            if (!Owned(e.id)) {
                PlayUiSoundEffect(3);
                pressedButton = 0;
                pressedRow = r;
            }
            break;
        }
        if (bInArea && hud::Inside(RowCell(4025, r), pt.x, pt.y)) {
            if (!(AllOwned(e) && Collected(e.id))) {
                PlayUiSoundEffect(3);
                pressedButton = 1;
                pressedRow = r;
            }
            break;
        }
    }
    // Reached with a button held as well, so one touch can be both a press and the start of a
    // drag. TouchEnded decides between them by distance.
    TouchLists(pt.x, pt.y);
    return bResult;
}

bool CMilitaryOfficerIdentificationPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != trackedTouchId) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (pressedTab >= 0) {
        if (!hud::Inside(hud::Rect(this, 1004u + static_cast<unsigned int>(pressedTab)), pt.x, pt.y)) {
            pressedTab = -1;
            return bResult;
        }
    }
    // The button's cell is computed with the current offset, so it moves along while the list
    // scrolls. Once the finger is outside it the press is dropped and does not come back when the
    // finger returns.
    if (pressedButton >= 0 &&
        !hud::Inside(RowCell(pressedButton == 0 ? 4024 : 4025, pressedRow), pt.x, pt.y)) {
        pressedButton = -1;
        pressedRow = 0;
    }
    for (loginui::FlingScroll* l : {&bonusScroll, &catalogueScroll}) {
        if (l->bDrag) {
            l->Move(pt.x, pt.y);
        }
    }
    return bResult;
}

bool CMilitaryOfficerIdentificationPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != trackedTouchId) {
        return bResult;
    }
    // Freed before the branches below, each of which can return, so the next touch is accepted
    // whichever way this one ends.
    trackedTouchId = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (pressedTab >= 0) {
        // Releasing on the current tab changes nothing and keeps the scroll offset. A real change
        // rebuilds the rows and returns the catalogue to its start; the bonus list does not depend
        // on the camp and is left alone.
        if (pressedTab != mode) {
            mode = pressedTab;
            BuildEntries();
            catalogueScroll.Reset();
        }
        pressedTab = -1;
        return bResult;
    }
    if (pressedButton >= 0) {
        // A finger that has travelled far was scrolling, so the button is not triggered even if it
        // is still under the finger.
        const bool bTap = !catalogueScroll.FarFromStart(pt.x, pt.y);
        if (bTap && pressedRow < catalogueEntries.size()) {
            if (pressedButton == 1) {
                CollectPress(pressedRow);
            } else {
                ChallengePress(pressedRow);
            }
        }
        pressedButton = -1;
        pressedRow = 0;
        // The drags end without Release here, unlike in the loop below, which releases a list
        // whose finger has moved far from its start.
        bonusScroll.bDrag = catalogueScroll.bDrag = false;
        return bResult;
    }
    for (loginui::FlingScroll* l : {&bonusScroll, &catalogueScroll}) {
        if (l->bDrag && l->FarFromStart(pt.x, pt.y)) {
            l->Release();
        }
        l->bDrag = false;
    }
    // The material icon left of cell 4006, on every row; the first hit wins.
    for (uint32_t r = 0; r < catalogueEntries.size(); ++r) {
        const Entry& e = catalogueEntries[r];
        // The same condition as in DrawRow: the material icon appears only on rows of generals
        // that are not owned and whose goods are short, so other rows must not react.
        if (Owned(e.id) || !Short(e)) {
            continue;
        }
        const RECTF cell = RowCell(4006, r);
        float w = 0.0f, h = 0.0f;
        if (const zConfigTable* pGoods = GetGoodsTable()) {
            hud::IconSize(static_cast<unsigned int>(pGoods->cellToInt32(e.goodsname.c_str(), "imagesetid")),
                          static_cast<unsigned int>(pGoods->cellToInt32(e.goodsname.c_str(), "iconid")), &w, &h);
        }
        const RECTF icon{cell.left - w / 2.0f, cell.left, cell.top, cell.top + h / 2.0f};
        if (hud::Inside(icon, pt.x, pt.y)) {
            OpenGoodsLockPage(this, e.goodsname.c_str(), -1, 1, 0, 0, 0);
            break;
        }
    }
    return bResult;
}
