// PvP activity browser: the cards of the activity-info table, the modes they
// start and the table's scene membership.
//   Opening: Open, the leave-team answer, Close, HandleInput
//   Cards: ReadTableInfo, TextExParsing, the four starters, TouchVsByIndex
//   Scenes: IsMeInActivityScene
//   Frame: Render, StepScroll, BasicDraw, DrawCard
//   Input: TouchBegan, TouchMoved, TouchEnded

#include "interface/arena/ExerciseBrowsePage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/arena/OnLineTheArenaPage.h"
#include "interface/arena/SiDouRoomPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/MyTeamMiniPage.h"
#include "interface/social/MyTeamPage.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"

namespace {

// Turns the rows of the activity-info table into a scrolling row of cards and starts the mode
// behind a released button. Open fills m_vActivities through ReadTableInfo; drawing, touch and the
// starters then address a card by its position in that sorted list, so an index holds only until
// the next rebuild. The touch handlers record the press, the arrow and the scroll, and Render
// settles the offset through StepScroll before it draws the cards. CardRect places the cards for
// drawing and touch alike. The scene lookup keeps a separate map, filled once and independent of
// the card list.
constexpr uint32_t kBrowseOutline = 0xFF000000u;
constexpr unsigned int kBrowseClose = 1000, kBrowseTitle = 1001, kBrowseList = 1002, kBrowseLeft = 1003,
                       kBrowseRight = 1004;
// The first card's templates.
constexpr unsigned int kBrowseCardFrame = 2000, kBrowseCardRibbon = 2001, kBrowseCardPicture = 2002,
                       kBrowseCardName = 2003, kBrowseCardText = 2004, kBrowseCardButton = 2005,
                       kBrowseCardLevel = 2006;

// Compares the ids as numbers, because the table's row keys are text, where "10" would stand
// before "2".
bool ActivitySort(const CExerciseBrowsePage::ACTIVITY& a, const CExerciseBrowsePage::ACTIVITY& b)
{
    return a.nID < b.nID;
}

CInterface* BrowseTable() { return gm::GetInterface(); }

// The activity-info table as loaded now (a reloaded table included); null when none is.
const zConfigTable* BrowseActivityTable() { return zConfigDB::GetInstance()->gettable("activityinfo"); }

// Nothing without a main player, a card list or a usable card; a closed card
// or one above the role's level shows its toast. The card, or null.
const CExerciseBrowsePage::ACTIVITY* BrowseStartableCard(CExerciseBrowsePage* pPage, int nIndex, bool bReload)
{
    CPlayer* pMain = gm::GetMainPlayer();
    // The reload has to come before the index check below, as it can change the number of cards.
    // Without a main player the list is not re-read.
    if (!pMain || (bReload && !pPage->ReadTableInfo())) {
        return nullptr;
    }
    if (nIndex < 0 || nIndex >= static_cast<int>(pPage->m_vActivities.size())) {
        return nullptr;
    }
    // This refers into m_vActivities, which the next ReadTableInfo clears. The starters therefore
    // only test the returned pointer and do not keep it.
    const CExerciseBrowsePage::ACTIVITY& card = pPage->m_vActivities[static_cast<size_t>(nIndex)];
    if (card.nOpen == 0) {
        gm::TNoastL(10923, 0x00CCFF);
        return nullptr;
    }
    // ReadTableInfo has already closed the cards above GetRoleLevel when it had a main player, and
    // those stop at the test before with the other toast. This one asks GetLevel at the moment of
    // starting.
    if (pMain->GetLevel() < card.nOpenLevel) {
        gm::TNoastL(10920, 0x00CCFF);
        return nullptr;
    }
    return &card;
}

}  // namespace

// ---- Opening ----

CExerciseBrowsePage::CExerciseBrowsePage()
{
    m_arrowAnim[0].dwAnimID = 39;
    m_arrowAnim[1].dwAnimID = 40;
    // One glow for each label from 1 to 3, found at label - 1. They show the same animation but
    // run on separate clocks.
    for (auto& a : m_glowAnim) {
        a.dwAnimID = 43;
    }
}

CExerciseBrowsePage::~CExerciseBrowsePage()
{
    for (vx::ui::ParticleSystemQuad*& p : m_pGlow) {
        if (p) {
            p->release();
            p = nullptr;
        }
    }
    m_mapActivityScene.clear();
    m_vActivities.clear();
}

bool CExerciseBrowsePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // The page hit-tests the arrows itself, in ArrowAt, so the controls are not made active.
    for (unsigned int id : {kBrowseLeft, kBrowseRight}) {
        if (vx::ui::Window* p = GetControl(id)) {
            p->SetCanBeActive(false);
        }
    }
    // A third of the list's width is the unit of all scrolling: a list 900 wide gives columns of
    // 300. It is measured here once, so a list resized later would need it set again.
    m_fColumnWidth = hud::Width(hud::Rect(this, kBrowseList)) / 3.0f;
    for (vx::ui::ParticleSystemQuad*& p : m_pGlow) {
        // Effects that already exist are kept, so calling Create again does not make a second set.
        if (!p) {
            p = vx::ui::ParticleSystemQuad::create("particles_effect/renwushanyixia.plist");
        }
    }
    return true;
}

void CExerciseBrowsePage::Open(bool bAskTeam)
{
    CPlayer* pMain = gm::GetMainPlayer();
    // This path returns without opening the page, whether or not the message box was there. The
    // yes answer comes back through Open(false), which skips the question.
    if (bAskTeam && pMain && pMain->IsMeInTeam()) {
        CInterface* t = BrowseTable();
        if (CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr) {
            pBox->Open(hud::Text(150000), EMSG_YESNO, OnYesLeaveTeamAndExerciseBrowsePage, nullptr, 30136, 30137, 30140,
                       false, false);
        }
        return;
    }
    PlayUiSoundEffect(1);
    // Visibility is tested first, so opening a shown page plays the sound but leaves its cards,
    // scroll and press as they are.
    if (IsVisible() || !ReadTableInfo()) {
        return;
    }
    // Close only hides the page, so the touch, press, arrow and scroll of the last showing are
    // still set and must be cleared before it appears again.
    m_arrowAnim[0].dwCurTime = m_arrowAnim[1].dwCurTime = 0;
    m_nTouchID = -1;
    m_nPressed = -1;
    m_scroll.Reset();
    m_nArrowDown = -1;
    // DrawCard paints the buttons from these pieces, so they are fetched before the popup starts.
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    BeginPopup();
    DoGamePromptGuide("level_25_firstopen_exercisebrowsepage", "");
}

// The argument is not used; the pages are fetched from the interface. Each panel is tested on its
// own, so a missing or hidden one does not keep the team from being left.
void OnYesLeaveTeamAndExerciseBrowsePage(void*)
{
    CInterface* t = BrowseTable();
    if (!t) {
        return;
    }
    CMyTeamMiniPage* pMini = t->GetMyTeamMiniPage();
    if (pMini && pMini->IsVisible()) {
        pMini->Close();
    }
    CMyTeamPage* pTeam = t->GetMyTeamPage();
    if (pTeam && pTeam->IsVisible()) {
        pTeam->Close(true);
    }
    SendLeaveTeam();
    if (CExerciseBrowsePage* p = t->GetExercisBrowsePage()) {
        // False is needed here: the leave request has only just been sent, and if the player still
        // counted as a team member, Open(true) would ask the same question again.
        p->Open(false);
    }
}

void CExerciseBrowsePage::Close() { ShowWindow(false); }

void CExerciseBrowsePage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(kBrowseClose));
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
    }
}

// ---- Cards ----

int CExerciseBrowsePage::ReadTableInfo()
{
    const zConfigTable* pTable = BrowseActivityTable();
    if (!pTable) {
        return 0;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    // Cleared only after the table was found, so a failed read leaves the earlier cards in place.
    m_vActivities.clear();
    for (const auto& row : pTable->rows()) {
        const char* pszRow = row.first.c_str();
        ACTIVITY card;
        card.nID = vx::math::str2int32(pszRow);
        // A row whose id is below 1 makes no card.
        if (card.nID < 1) {
            continue;
        }
        card.nOpen = pTable->cellToInt32(pszRow, "functiondispark");
        card.nNameID = pTable->cellToInt32(pszRow, "nameid");
        card.nOpenLevel = pTable->cellToInt32(pszRow, "openlevel");
        card.nSynopsisID = pTable->cellToInt32(pszRow, "synopsisid");
        card.nIcon = pTable->cellToInt32(pszRow, "iconid");
        card.nImageSet = pTable->cellToInt32(pszRow, "imagesetid");
        card.strEvent = pTable->cell(pszRow, "eventname");
        card.nLabel = pTable->cellToInt32(pszRow, "activitylabel");
        // The level overrules the table's flag: with an open level of 30 and a role of level 25
        // the card is closed even if its row says open. Without a main player the flag stands as
        // read.
        if (pMain && pMain->GetRoleLevel() < card.nOpenLevel) {
            card.nOpen = 0;
        }
        // The card's texts are laid out here once, not every frame.
        TextExParsing(card.nSynopsisID, card.vLines);
        // A closed card keeps strLevel empty; DrawCard shows text 10922 in its place.
        if (card.nOpen) {
            char sz[128];
            FormatCut(sz, sizeof(sz), hud::Text(10859), card.nOpenLevel);
            card.strLevel = sz;
        }
        m_vActivities.push_back(std::move(card));
    }
    if (m_vActivities.size() > 1) {
        std::sort(m_vActivities.begin(), m_vActivities.end(), ActivitySort);
    }
    if (m_vActivities.size() <= 4) {
        ShowArrow(kBrowseLeft, false);
        ShowArrow(kBrowseRight, false);
    } else {
        ShowArrow(kBrowseRight, true);
    }
    return 1;
}

// Converts the text to 16-bit units and collects them one by one, measuring the run after each and
// closing a line once it is too wide. Lines therefore break between units, not at spaces. Without
// the font nothing is appended.
void CExerciseBrowsePage::TextExParsing(int nTextID, std::vector<std::string>& lines)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    const float fWidth = hud::Width(hud::Rect(this, kBrowseCardText));
    unsigned short wide[1025];
    // In the conversion call nUnits goes in as the room available and comes out as the bound of
    // the loop below.
    int nInBytes = 0, nUnits = 1024;
    const char* pszText = hud::Text(nTextID);
    nInBytes = static_cast<int>(std::strlen(pszText));
    // Malformed text: what converted before the fault.
    vx::language::utf8_to_ucs2(pszText, &nInBytes, wide, &nUnits);
    unsigned short acc[1025];
    int nAcc = 0;
    // Turns the collected units into one line and starts the next. A unit needs at most three
    // UTF-8 bytes, so even 1,024 of them take 3,072 of the 4,095 offered. If the conversion fails
    // the line is dropped, but the counter still returns to 0.
    auto flush = [&]() {
        char sz[4096];
        int nIn = nAcc, nOut = static_cast<int>(sizeof(sz)) - 1;
        if (vx::language::ucs2_to_utf8(acc, &nIn, sz, &nOut)) {
            lines.emplace_back(sz, static_cast<size_t>(nOut));
        }
        nAcc = 0;
    };
    for (int i = 0; i < nUnits && wide[i]; ++i) {
        acc[nAcc++] = wide[i];
        // The unit that crosses the limit stays on its line: with a width of 200 and units 20 wide
        // the line closes at 11 units, 220 wide, which DrawCard's 0.9 scale brings to 198.
        if (pFont->GetWidthFromU16Array(acc, nAcc) > fWidth) {
            flush();
        }
    }
    // The rest that never reached the width becomes the last line; an empty text adds none.
    if (nAcc > 0) {
        flush();
    }
}

void CExerciseBrowsePage::TouchVsByIndex(int nIndex, bool bReload)
{
    if (bReload && !ReadTableInfo()) {
        return;
    }
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vActivities.size())) {
        return;
    }
    // The starters get false because any reload has already happened above. A label outside 1 to 3
    // starts nothing.
    switch (m_vActivities[static_cast<size_t>(nIndex)].nLabel) {
    case 1:
        TianTi(nIndex, false);
        break;
    case 2:
        BaWangVs(nIndex, false);
        break;
    case 3:
        OffLineVs(nIndex, false);
        break;
    default:
        break;
    }
}

// Requests the scene and leaves the browser as it is; nothing here hides the page.
void CExerciseBrowsePage::TianTi(int nIndex, bool bReload)
{
    if (BrowseStartableCard(this, nIndex, bReload)) {
        EnterScene(1109, 0);
    }
}

void CExerciseBrowsePage::BaWangVs(int nIndex, bool bReload)
{
    if (BrowseStartableCard(this, nIndex, bReload)) {
        CInterface* t = BrowseTable();
        // The browser is not closed here, unlike in OffLineVs and OnLineVs.
        if (CSiDouRoomPage* pRoom = t ? t->GetSiDouRoomPage() : nullptr) {
            pRoom->Open(true);
        }
    }
}

void CExerciseBrowsePage::OffLineVs(int nIndex, bool bReload)
{
    if (BrowseStartableCard(this, nIndex, bReload)) {
        CInterface* t = BrowseTable();
        if (CTheArenaDirectPage* pArena = t ? t->GetTheArenaDirectPage() : nullptr) {
            pArena->Open(true);
        }
        // Outside the inner test, so the browser closes even when the arena page could not be
        // fetched.
        Close();
    }
}

void CExerciseBrowsePage::OnLineVs(int nIndex, bool bReload)
{
    if (BrowseStartableCard(this, nIndex, bReload)) {
        CInterface* t = BrowseTable();
        if (COnLineTheArenaPage* pOnline = t ? t->GetOnLineTheArenaPage() : nullptr) {
            pOnline->Open();
        }
        Close();
    }
}

// ---- Scenes ----

int CExerciseBrowsePage::IsMeInActivityScene(int nActivityID, int nSceneID)
{
    // Until the table is loaded the flag stays false and each call tries again. Once built, the
    // map does not follow a reloaded table, while ReadTableInfo does.
    if (!m_bActivitySceneBuilt) {
        if (const zConfigTable* pTable = BrowseActivityTable()) {
            for (const auto& row : pTable->rows()) {
                const int nID = vx::math::str2int32(row.first.c_str());
                const char* pszScenes = pTable->cell(row.first.c_str(), "sceneid");
                if (nID <= 0 || !*pszScenes) {
                    continue;
                }
                tagactivityscene scenes;
                // A cell "1001:1002" in row 3 gives activity 3 the scenes 1001 and 1002, so asking
                // for (3, 1002) answers 1 and (3, 1003) answers 0.
                for (const std::string& piece : vx::resource::split(pszScenes, ":")) {
                    const int nScene = vx::math::str2int32(piece.c_str());
                    scenes[nScene] = nScene;
                }
                if (!scenes.empty()) {
                    m_mapActivityScene[nID] = std::move(scenes);
                }
            }
            // Built once: a table without scenes is not read again every frame.
            m_bActivitySceneBuilt = true;
        }
    }
    auto it = m_mapActivityScene.find(nActivityID);
    // The end test guards the access to the scenes, so an unknown activity answers 0. The
    // conditional applies to the whole "and" expression.
    return it != m_mapActivityScene.end() && it->second.count(nSceneID) ? 1 : 0;
}

// ---- Frame ----

RECTF CExerciseBrowsePage::CardRect(unsigned int nTemplate, size_t i) const
{
    RECTF rc = hud::Rect(const_cast<CExerciseBrowsePage*>(this), nTemplate);
    // With columns of 300 and an offset of 450, card 2 stands 600 - 450 = 150 to the right of its
    // template.
    return hud::Moved(rc, static_cast<float>(i) * m_fColumnWidth - m_scroll.fOffset, 0.0f);
}

// Both 0 and 1 give the first card. The number is not compared with the list, so one past its end
// still yields a rectangle.
RECTF CExerciseBrowsePage::GetButtonRectF(unsigned int nCard)
{
    return CardRect(kBrowseCardButton, nCard > 0 ? nCard - 1 : 0);
}

// The offset at which the last three cards fill the list: 7 cards in columns of 300 give 1,200.
// Casting the size before subtracting keeps it from wrapping below three cards, where the result
// is negative; StepScroll leaves earlier in that case.
float CExerciseBrowsePage::MaxOffset() const
{
    return m_fColumnWidth * static_cast<float>(static_cast<int>(m_vActivities.size()) - 3);
}

void CExerciseBrowsePage::ShowArrow(unsigned int nID, bool bShow)
{
    if (vx::ui::Window* p = GetControl(nID)) {
        p->ShowWindow(bShow);
    }
}

int CExerciseBrowsePage::ArrowAt(float x, float y)
{
    const unsigned int arrows[2] = {kBrowseLeft, kBrowseRight};
    for (int i = 0; i < 2; ++i) {
        vx::ui::Window* pArrow = GetControl(arrows[i]);
        if (pArrow && pArrow->IsVisible() && hud::Inside(hud::Rect(pArrow), x, y)) {
            return i;
        }
    }
    return -1;
}

void CExerciseBrowsePage::StepScroll()
{
    if (!Scrolls()) {
        return;
    }
    const float fMax = MaxOffset();
    m_scroll.Advance();
    // An arrow tap or a glide may have carried the offset past either end. With 5 cards in columns
    // of 300 the limit is 600, so a jump from 0 to 900 is brought back to 600 and the right arrow
    // goes.
    if (m_scroll.fOffset < 0.0f) {
        m_scroll.fOffset = 0.0f;
        ShowArrow(kBrowseLeft, false);
        ShowArrow(kBrowseRight, true);
    } else if (m_scroll.fOffset > fMax) {
        ShowArrow(kBrowseLeft, true);
        ShowArrow(kBrowseRight, false);
        m_scroll.fOffset = fMax;
    }
    // A clamped offset equals one of the ends and fails this strict test, so the arrows set above
    // stay. Exactly at an end, without a clamp, the arrows keep their last state.
    if (m_scroll.fOffset > 0.0f && m_scroll.fOffset < fMax) {
        ShowArrow(kBrowseLeft, true);
        ShowArrow(kBrowseRight, true);
    }
}

void CExerciseBrowsePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::graphics::RenderSolidQuad(0, 0, vx::graphics::GetDesignWidth(), vx::graphics::GetDesignHeight(), 0xFF000000u);
    DrawBackGround();

    // The title plate in two halves, the right one mirrored.
    const RECTF rcTitle = hud::Rect(this, kBrowseTitle);
    const float fHalf = hud::Width(rcTitle) / 2.0f;
    if (pUI->GetImageSet(25)) {
        pUI->DrawIconBegin(25, false);
        // The halves overlap in the middle: for a title 400 wide the left one covers 0 to 205 and
        // the right one begins at 200.
        pUI->DrawIconFlip(rcTitle.left, rcTitle.top, fHalf + 5.0f, hud::Height(rcTitle), 0xFFFFFFFFu, 24, false, false);
        pUI->DrawIconFlip(rcTitle.left + fHalf, rcTitle.top, fHalf + 0.5f, hud::Height(rcTitle), 0xFFFFFFFFu, 24, true,
                          false);
        pUI->DrawIconEnd();
    }
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    if (pFont) {
        pFont->BeginRenderText();
        pFont->RenderText(rcTitle, hud::Text(10981), 0xFFF1CB9Du, 0xFFF1CB9Du, 0xFFA02318u, 0xFFA02318u,
                          kBrowseOutline, 1.0f, 1.5f);
        pFont->EndRenderText();
    }

    const RECTF rcList = hud::Rect(this, kBrowseList);
    // The brightness stays in force for later drawing, so it is put back to 0 right after the
    // backing icon; otherwise the controls and cards would be darkened too.
    vx::graphics::SetCurrentUIBrightAdd(-0.6f);
    hud::Icon(14, 14, rcList, 0xFF0099CCu);
    vx::graphics::SetCurrentUIBrightAdd(0.0f);
    DrawControl();

    // Has to run before the cards are drawn, so that an offset left out of range by a touch is not
    // shown for a frame.
    StepScroll();
    // The cards are drawn relative to the list's corner inside this clip, which cuts those
    // standing half outside. The arrows come after its end and are not cut.
    vx::graphics::BeginClipRectRender(&rcList, 37);
    BasicDraw();
    vx::graphics::EndClipRectRender();

    const uint32_t dwElapse = vx::time::GetTimeElapse();
    const unsigned int arrows[2] = {kBrowseLeft, kBrowseRight};
    for (int i = 0; i < 2; ++i) {
        vx::ui::Window* pArrow = GetControl(arrows[i]);
        if (!pArrow || !pArrow->IsVisible()) {
            continue;
        }
        // Reached only by a shown arrow, so a hidden one's animation stands still and goes on from
        // there.
        m_arrowAnim[i].dwCurTime += dwElapse;
        const RECTF rc = hud::Rect(pArrow);
        pUI->DrawSequenceAnim((rc.left + rc.right) / 2.0f - 39.5f, (rc.top + rc.bottom) / 2.0f - 36.0f, m_arrowAnim[i],
                              0xFFFFFFFFu, 1.0f);
    }
    DrawForeground();
}

// Asks the player's current state each time, so a glow can appear or vanish without the card list
// being rebuilt. A label other than 1 and 3 does not glow.
bool CExerciseBrowsePage::Glows(const ACTIVITY& card) const
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return false;
    }
    if (card.nLabel == 3) {
        return pMain->GetVarInt("ARENA_CHANCE") > 0;
    }
    if (card.nLabel == 1) {
        return pMain->IsHaveLadderRewardCanGet() == 1 || pMain->GetIsCanChallengeLadder() == 1;
    }
    return false;
}

void CExerciseBrowsePage::BasicDraw()
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    const RECTF rcList = hud::Rect(this, kBrowseList);
    for (size_t i = 0; i < m_vActivities.size(); ++i) {
        const RECTF rcCard = CardRect(kBrowseCardFrame, i);
        // Compared in page coordinates, before the shift to the list's corner. A card that is
        // partly inside is still drawn whole and left to the clip.
        if (rcCard.right < rcList.left || rcCard.left > rcList.right) {
            continue;
        }
        DrawCard(pFont, i, -rcList.left, -rcList.top);
    }
}

void CExerciseBrowsePage::DrawCard(vx::ui::TypeFont* pFont, size_t i, float dx, float dy)
{
    const ACTIVITY& card = m_vActivities[i];
    const bool bGray = card.nOpen == 0;
    // Gives template rectangles in the list's coordinates. The touch handlers use CardRect without
    // this shift, because their points are in page coordinates.
    auto piece = [&](unsigned int nTemplate) { return hud::Moved(CardRect(nTemplate, i), dx, dy); };

    hud::Icon(11, 0, piece(kBrowseCardFrame), 0xFFFFFFFFu, bGray);
    // The first three cards take icons 13, 14 and 15 by position; from the fourth on it is 13
    // again.
    hud::Icon(8, i < 3 ? 13u + static_cast<unsigned int>(i) : 13u, piece(kBrowseCardRibbon), 0xFFFFFFFFu, bGray);
    if (card.nImageSet > 0) {
        hud::Icon(static_cast<unsigned int>(card.nImageSet), static_cast<unsigned int>(card.nIcon),
                  piece(kBrowseCardPicture), 0xFFFFFFFFu, bGray);
    }
    const RECTF rcName = piece(kBrowseCardName);
    hud::Icon(107, 0, rcName, 0xACFFFFFFu, bGray);
    const float fFont = static_cast<float>(pFont->GetFontSize());
    pFont->BeginRenderText();
    if (bGray) {
        pFont->RenderText(rcName, hud::Text(card.nNameID), 0xFFC3C3C3u, 0xFFC3C3C3u, 0xFF838383u, 0xFF838383u,
                          kBrowseOutline, 1.0f, 1.2f);
    } else {
        pFont->RenderText(rcName, hud::Text(card.nNameID), 0xFFB87F16u, 0xFFB87F16u, 0xFF854F1Au, 0xFF854F1Au,
                          kBrowseOutline, 1.0f, 1.2f);
    }
    const RECTF rcText = piece(kBrowseCardText);
    if (!bGray && !card.vLines.empty()) {
        // A light plate under the red description, which the card's brown would swallow.
        pFont->EndRenderText();
        vx::graphics::tagRenderQuad q;
        // The lower of the two edges and the absolute height make the plate independent of which
        // of top and bottom is the larger number.
        vx::graphics::GenerateQuad(&q, rcText.left, std::min(rcText.top, rcText.bottom), hud::Width(rcText),
                                   std::fabs(hud::Height(rcText)), 0xE6F0E4C8u, 0xE6F0E4C8u, false, false, nullptr,
                                   1.0f, 1.0f);
        vx::graphics::RenderQuadArray(vx::graphics::MST_POSITION_COLOR, &q, 1);
        // Opened again so that the EndRenderText after the description has its partner whether or
        // not the plate was drawn.
        pFont->BeginRenderText();
    }
    // Lines start at the bottom value and step toward smaller y: a font size of 20 puts them at
    // 18, 38 and 58 below it. Nothing stops them at the box's other edge, so a long description
    // runs on.
    float y = rcText.bottom - 0.9f * fFont;
    for (const std::string& line : card.vLines) {
        // The measured width is scaled like the drawing, or the centring would be off: a line
        // measuring 200 is drawn 180 wide and starts 10 inside a box of 200.
        const float w = pFont->GetWidthFromString(line.c_str()) * 0.9f;
        pFont->RenderText(rcText.left + (hud::Width(rcText) - w) / 2.0f, y, line.c_str(),
                          bGray ? 0xFF7D7D7Du : 0xFFAD3900u, kBrowseOutline, 1.0f, 0.9f);
        y -= 0.9f * fFont + 2.0f;
    }
    pFont->EndRenderText();

    if (!bGray) {
        const RECTF rcButton = piece(kBrowseCardButton);
        vx::ui::Button::DrawImageBegin(0);
        vx::ui::Button::DrawImage(rcButton, m_wButton, vx::ui::Button::BTN_NORMAL, false, 0xFFFFFFFFu);
        // The pushed picture goes over the normal one, grown by 5, so it has to be drawn second.
        if (m_nPressed == static_cast<int>(i)) {
            vx::ui::Button::DrawImage(hud::Grow(rcButton, 5.0f), m_wButton, vx::ui::Button::BTN_PUSHED, false,
                                      0xFFFFFFFFu);
        }
        vx::ui::Button::DrawImageEnd();
        // The label range keeps g between 0 and 2, the bounds of both glow arrays, even if Glows
        // is later extended to other labels.
        if (Glows(card) && card.nLabel >= 1 && card.nLabel <= 3) {
            const int g = card.nLabel - 1;
            const uint32_t dwElapse = vx::time::GetTimeElapse();
            m_glowAnim[g].dwCurTime += dwElapse;
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(rcButton.right - 84.0f, rcButton.bottom - 82.0f,
                                                             m_glowAnim[g], 0xFFFFFFFFu, 1.0f);
            if (m_pGlow[g]) {
                m_pGlow[g]->setPosition(kmVec2{rcButton.right - 12.0f, rcButton.bottom - 6.0f});
                // The frame time is scaled by 0.001 for the particles, so 16 becomes 0.016, while
                // the sequence animation's clock takes it unscaled.
                m_pGlow[g]->update(static_cast<float>(dwElapse) * 0.001f);
                m_pGlow[g]->draw();
            }
        }
        pFont->BeginRenderText();
        pFont->RenderText(rcButton, hud::Text(10982), 0xFF000000u, 0xFFFFFFFFu, 1.0f, 1.0f);
        pFont->EndRenderText();
    }
    pFont->BeginRenderText();
    pFont->RenderText(piece(kBrowseCardLevel), bGray ? hud::Text(10922) : card.strLevel.c_str(),
                      bGray ? 0xFF7D7D7Du : 0xFF977C64u, kBrowseOutline, 1.0f, 0.9f);
    pFont->EndRenderText();
}

// ---- Input ----

bool CExerciseBrowsePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The dialog handles the touch first, and its answer is what the page returns on every path;
    // the page's own press and scroll do not change it.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!IsVisible() || !loginui::TakeTouch(m_nTouchID, pTouch->getID())) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (size_t i = 0; i < m_vActivities.size(); ++i) {
        // Closed cards are passed over, in line with DrawCard, which gives them no button.
        if (m_vActivities[i].nOpen && hud::Inside(CardRect(kBrowseCardButton, i), pt.x, pt.y)) {
            PlayUiSoundEffect(3);
            m_nPressed = static_cast<int>(i);
            break;
        }
    }
    // Not an alternative to the press above: one touch can hold a button and begin a drag at the
    // same time.
    if (hud::Inside(hud::Rect(this, kBrowseList), pt.x, pt.y)) {
        m_scroll.Touch(pt.x, pt.y, Scrolls());
    }
    m_nArrowDown = Scrolls() ? ArrowAt(pt.x, pt.y) : -1;
    return bResult;
}

bool CExerciseBrowsePage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    // Touches other than the tracked one are left to the dialog, so a second finger neither moves
    // the row nor cancels the press.
    if (pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Leaving the button drops the press for good; sliding back onto it does not restore it.
    if (m_nPressed >= 0 && !hud::Inside(CardRect(kBrowseCardButton, static_cast<size_t>(m_nPressed)), pt.x, pt.y)) {
        m_nPressed = -1;
    }
    // Outside the list the row stops following the finger, but the drag stays on and continues
    // when the finger returns.
    if (Scrolls() && m_scroll.bDrag && hud::Inside(hud::Rect(this, kBrowseList), pt.x, pt.y)) {
        m_scroll.MoveAcross(pt.x, pt.y);
    }
    return bResult;
}

bool CExerciseBrowsePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    // The press and the arrow are copied and cleared before anything is started, because a starter
    // may open another page or close this one.
    const int nPressed = m_nPressed;
    m_nPressed = -1;
    const int nArrow = m_nArrowDown;
    m_nArrowDown = -1;
    // The tap counts only if it ends on the arrow it began on and that arrow is still shown.
    if (nArrow >= 0 && ArrowAt(pt.x, pt.y) == nArrow) {
        // The drawing step keeps the offset within the row and sets the arrows.
        PlayUiSoundEffect(3);
        m_scroll.nFrames = 0;
        m_scroll.fOffset += (nArrow == 1 ? 3.0f : -3.0f) * m_fColumnWidth;
    }
    // The index is checked again, since the list may have been rebuilt between press and release.
    // The release point is not compared with the button; TouchMoved has already cleared a press
    // that slid off.
    if (nPressed >= 0 && nPressed < static_cast<int>(m_vActivities.size()) &&
        !m_vActivities[static_cast<size_t>(nPressed)].strEvent.empty()) {
        TouchVsByIndex(nPressed, false);
    }
    if (hud::Inside(hud::Rect(this, kBrowseList), pt.x, pt.y)) {
        m_scroll.Tap(pt.x, pt.y, Scrolls());
    } else {
        // A release outside the list ends the drag without the Tap step; otherwise bDrag would
        // stay set after the finger is gone.
        m_scroll.bDrag = false;
    }
    return bResult;
}
