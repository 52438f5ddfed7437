/*
 * Shows the gift catalogue as tabs, chapters and gift rows, and turns taps on the rows into claims
 * or guides. Open copies the catalogue, then FreshShowChapter and FreshShowGift narrow it to one
 * chapter, whose gifts FreshGiftCanGet judges and sorts. The touch handlers only record scroll
 * offsets, the pressed point and a pending tap. The drawing code acts on these: DrawChapters
 * changes the selection and DrawGiftRow consumes the tap, so selecting and claiming need Render to
 * run. A tap can close the page in the middle of a draw, which is why visibility is tested again
 * afterwards.
 */
#include "interface/activities/GiftBagListPage.h"

// Sections: claim rules | opening and closing | selection | rectangles |
// touches | drawing | input.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "LuaInterface/ScriptRemoteCall.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/activities/GameActivityNotice.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
using pages::Pages;
using pages::Text;

// This gift id bypasses the general verdict: its state comes from the DW_MONTHCARD variables, and
// it is claimed by a notify call rather than by SendGetGift.
constexpr int kGiftMonthCard = 44;
// The VIP button rules apply when this tab and kGiftVipChapter are both selected; neither id is
// enough alone.
constexpr int kGiftVipPage = 1;
constexpr int kGiftVipChapter = 6;
constexpr uint32_t kGiftBlack = 0xFF000000u;
constexpr uint32_t kGiftWhite = 0xFFFFFFFFu;

// Ids 20 to 28 inclusive are judged by rank, where a smaller number is better, so their comparison
// runs opposite to that of the other gifts.
bool GiftIsLadder(int nID) { return nID >= 20 && nID <= 28; }
// For ids 29 to 43 the button runs the gift's touchfunction; outside the VIP chapter it does so
// instead of sending a claim.
bool GiftIsGuided(int nID) { return nID >= 29 && nID <= 43; }

// Seconds of a calendar record (year, month 1-12, ...); an all-zero record
// (a time text of fewer than six parts) cannot be converted: -1.
uint32_t GiftSeconds(const std::tm& t)
{
    // As an end time the returned maximum can never be exceeded, so a gift without an end time
    // does not expire.
    if (t.tm_year == 0 && t.tm_mon == 0 && t.tm_mday == 0 && t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0) {
        return 0xFFFFFFFFu;
    }
    return GameManager::GetInstance()->Time2StandardTime(
        static_cast<unsigned int>(t.tm_year), static_cast<unsigned int>(t.tm_mon), static_cast<unsigned int>(t.tm_mday),
        static_cast<unsigned int>(t.tm_hour), static_cast<unsigned int>(t.tm_min), static_cast<unsigned int>(t.tm_sec));
}

// The server clock as local seconds.
uint32_t GiftNow()
{
    // mktime reads the fields as local time and may normalise them, so it works on a local copy.
    // The result is compared directly with GiftSeconds, so both must count on the same scale.
    std::tm t = GameManager::GetInstance()->GetServiceTime();
    return static_cast<uint32_t>(std::mktime(&t));
}

// The claim count sits in a player variable named after the gift: gift 21 reads GIFT_21_NUM.
int GiftClaimed(CPlayer& p, int nGiftID)
{
    // The longest name has 20 characters (5, up to 11 for the number, 4), so 64 bytes cannot
    // overflow.
    char szVar[64];
    vx::format::Format(szVar, sizeof(szVar), "GIFT_%d_NUM", nGiftID);
    return p.GetVarInt(szVar);
}

// Steps 1 to 5 of the page rule on a gift, without changing it.
struct GiftVerdict {
    // Starts true, and the tests can only take it away; no later step gives it back.
    bool bCanGet = true;
    bool bGot = false;
    int nClaimed = 0;
    int nCurrent = 0;
    int nTarget = 0;
};

// Gathers one current/target pair and compares it once at the end. The pair starts from the gift's
// stored progress, and the flags below replace one or both halves, so their order is part of the
// rule.
GiftVerdict GiftJudge(const tagLiBaoInfo& g, CPlayer& p, uint32_t dwNow)
{
    GiftVerdict v;
    v.nClaimed = GiftClaimed(p, g.index);
    v.nCurrent = g.progress;
    v.nTarget = g.requiremaxprogress;
    // Reaching the claim limit sets both flags: with maxgettime 1 and one claim made, the gift is
    // got and no longer claimable. Outside the month card, got therefore implies not claimable.
    if (v.nClaimed >= g.maxgettime) {
        v.bCanGet = false;
        v.bGot = true;
    }
    // Kept as the catalogue is written: a gift without a begin time is never
    // claimable here (its begin converts to -1), while the catalogue rule
    // tests no window for it.
    if (dwNow < GiftSeconds(g.timebegin) || dwNow > GiftSeconds(g.timeend)) {
        v.bCanGet = false;
    }
    // Each set flag overwrites the pair; the last one decides (with both level
    // flags set, the VIP level).
    if (g.bcheckrolelevel) {
        v.nCurrent = p.GetLevel();
        v.nTarget = g.needplayerlevel;
    }
    if (g.bcheckviplevel) {
        v.nCurrent = static_cast<int>(p.GetVipLevel());
        v.nTarget = g.viplevelneed;
    }
    if (g.bcheckgettime) {
        v.nCurrent = v.nClaimed;
        v.nTarget = g.maxgettime;
    }
    // Counts the maps whose score reaches values[2] and leaves the target as it stands. With a
    // target of 3 and two of three maps reached, 2 < 3 refuses the gift.
    if (g.bcheckmapscore) {
        int n = 0;
        for (const tagMapCheckInfo& m : g.mapchecks) {
            if (p.GetMapScrore(m.values[0], m.values[1]) >= m.values[2]) {
                ++n;
            }
        }
        v.nCurrent = n;
    }
    if (g.bcheckneedgold) {
        v.nCurrent = static_cast<int>(p.GetGold());
        v.nTarget = g.goldneed;
    }
    if (g.bcheckconsumegold) {
        v.nTarget = g.consumegold;
    }
    if (g.bcheckrmbnum) {
        v.nCurrent = p.GetVarInt("PLAYER_ALL_CHARGE_RMB_NUM");
        v.nTarget = g.payrmbnum;
    }
    // Supplies the rank only; the target remains the gift's own requiremaxprogress unless an
    // earlier flag replaced it.
    if (g.bcheckladder) {
        v.nCurrent = p.GetVarInt("FM_MAX_LADDER");
    }
    // A rank passes from 1 up to the target: with target 100, rank 57 passes, 101 fails, and 0 or
    // less fails as no rank.
    if (GiftIsLadder(g.index)) {
        if (v.nCurrent > v.nTarget || v.nCurrent <= 0) {
            v.bCanGet = false;
        }
    } else if (v.nCurrent < v.nTarget) {
        v.bCanGet = false;
    }
    return v;
}

// Writes the verdict into the gift. Progress and requiremaxprogress are overwritten with the
// compared pair, which the row displays and the next GiftJudge starts from, so g must be a working
// copy and not the catalogue's entry.
void GiftEvaluate(tagLiBaoInfo& g, CPlayer& p, uint32_t dwNow)
{
    const GiftVerdict v = GiftJudge(g, p, dwNow);
    g.bcanget = v.bCanGet;
    g.bgot = v.bGot;
    g.gettimes = v.nClaimed;
    g.progress = v.nCurrent;
    g.requiremaxprogress = v.nTarget;
}

// The month card's state overrides the general tests; the requirement text
// shows the days left.
void GiftMonthCard(tagLiBaoInfo& g, CPlayer& p)
{
    // Without a card both flags are cleared, whatever GiftEvaluate found; TapGiftButton then runs
    // the gift's guide.
    if (p.GetVarInt("DW_MONTHCARD") < 1) {
        g.bcanget = false;
        g.bgot = false;
        return;
    }
    // The difference is taken in 64 bits and goes negative once the card's time has passed.
    const int64_t nLeft = static_cast<int64_t>(p.GetVarInt("DW_MONTHCARD_LIMITETIME")) - gm::GetServiceTimeUN();
    // Whole days, rounded down but at least 1: 200000 seconds give 2 days, and 3000 seconds or a
    // lapsed time give 1. The upper bound keeps the cast to int in range.
    const int nDays = static_cast<int>(std::min<int64_t>(0x7FFFFFFF, std::max<int64_t>(1, nLeft / 86400)));
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(nDays > 3 ? 30673 : 30674), nDays);
    g.requiredesc = sz;
    g.bcanget = true;
    if (p.GetVarInt("DW_GET_MONTHCARD_REWARD") < 1) {
        g.bgot = false;
    } else {
        g.bgot = true;
        // A taken reward with at most 3 days left becomes "got but not claimable", the state in
        // which the button runs the guide again. With 4 or more days left both flags stay true and
        // the button is inactive.
        if (nDays <= 3) {
            g.bcanget = false;
        }
    }
}

// One raw catalogue row by the catalogue rule. Kept as the game has it, it
// differs from the page rule: the ladder rank is compared with MINLADDER, the
// check flags play no part, and the window is tested only when both texts are
// complete, so the activity bar may count a gift the page does not offer.
bool GiftRowPasses(const GiftBagDataMgr::taggiftinfo& r, CPlayer& p, uint32_t dwNow)
{
    // Cheapest refusal first: a used-up gift needs none of the text splitting below.
    if (GiftClaimed(p, r.index) >= r.maxgettime) {
        return false;
    }
    const std::vector<std::string> begin = vx::resource::split(r.timebegin, ":");
    const std::vector<std::string> end = vx::resource::split(r.timeend, ":");
    if (begin.size() >= 6 && end.size() >= 6) {
        GameManager* pManager = GameManager::GetInstance();
        auto seconds = [pManager](const std::vector<std::string>& v) {
            unsigned int d[6];
            for (int i = 0; i < 6; ++i) {
                // strtoul turns a part without leading digits into 0 instead of failing.
                d[i] = static_cast<unsigned int>(std::strtoul(v[static_cast<size_t>(i)].c_str(), nullptr, 10));
            }
            return pManager->Time2StandardTime(d[0], d[1], d[2], d[3], d[4], d[5]);
        };
        if (dwNow < seconds(begin) || dwNow > seconds(end)) {
            return false;
        }
    }
    // These are plain minimums and all of them must hold, unlike GiftJudge, where the last set
    // flag decides alone. goldneed has to be zero or more, because the cast would make a negative
    // value a huge demand.
    if (p.GetLevel() < r.needplayerlevel || static_cast<int>(p.GetVipLevel()) < r.viplevelneed ||
        p.GetGold() < static_cast<uint32_t>(r.goldneed) || p.GetVarInt("PLAYER_ALL_CHARGE_RMB_NUM") < r.payrmbnum) {
        return false;
    }
    int nEntries = 0;
    int nMet = 0;
    // The text holds entries split by "@", each with two map arguments and a needed score split by
    // ":", as in 1:2:30@1:3:30.
    for (const std::string& piece : vx::resource::split(r.mapcheck, "@")) {
        if (piece.empty()) {
            continue;
        }
        // Counted before the parts are checked, so an entry with fewer than three parts counts as
        // a condition but can never be met.
        ++nEntries;
        const std::vector<std::string> parts = vx::resource::split(piece, ":");
        if (parts.size() >= 3 && p.GetMapScrore(vx::math::str2int32(parts[0].c_str()),
                                                vx::math::str2int32(parts[1].c_str())) >=
                                     vx::math::str2int32(parts[2].c_str())) {
            ++nMet;
        }
    }
    // Rows without map entries skip this test; otherwise requiremaxprogress is the number of maps
    // needed, so 2 met of 3 needed fails.
    if (nEntries > 0 && nMet < r.requiremaxprogress) {
        return false;
    }
    if (GiftIsLadder(r.index)) {
        const int nRank = p.GetVarInt("FM_MAX_LADDER");
        if (nRank > r.minladder || nRank < 1) {
            return false;
        }
    }
    // For the month card this comes on top of the tests above, whereas GiftMonthCard replaces
    // them. A reward already taken does not count.
    if (r.index == kGiftMonthCard &&
        (p.GetVarInt("DW_MONTHCARD") < 1 || p.GetVarInt("DW_GET_MONTHCARD_REWARD") >= 1)) {
        return false;
    }
    return true;
}

// Where row k of a list lies at the scroll offset: shown, above the area
// (skipped) or below it (the walk stops). The chapter list also shows a row
// whose offset equals the area height.
enum GiftRowPlace { kGiftRowShown, kGiftRowAbove, kGiftRowPast };

// Larger y is higher on the screen: the offset lifts all rows and each further row hangs one step
// lower. With step 50, height 45, area height 200 and the first row 150 above the area's base,
// offset 0 shows rows 0 to 3, and row 4 at -50 is past. At offset 60, row 0 stands at 210 and is
// above. pDy is set in every case.
GiftRowPlace GiftRowAt(const CGiftBagListPage::RowGeometry& g, float fOffset, int k, bool bEdgeShown, float* pDy)
{
    *pDy = fOffset - static_cast<float>(k) * g.fStep;
    const float fRow = *pDy + g.rcTemplate.top - g.rcArea.top;
    // With a positive step the later rows lie lower still, so callers may end their loop here.
    if (fRow < -g.fHeight) {
        return kGiftRowPast;
    }
    const float fAreaH = hud::Height(g.rcArea);
    return (bEdgeShown ? fRow <= fAreaH : fRow < fAreaH) ? kGiftRowShown : kGiftRowAbove;
}

// Takes left, right, top, bottom, in that order; horizontal edges come first.
RECTF GiftRect(float l, float r, float t, float b)
{
    RECTF rc;
    rc.left = l;
    rc.right = r;
    rc.top = t;
    rc.bottom = b;
    return rc;
}

// Draws nothing for a missing font or an empty text, so callers need not check either.
void GiftCentredText(vx::ui::TypeFont* pFont, const RECTF& rc, const char* psz, uint32_t dwColor, float fScale)
{
    if (!pFont || !psz || !*psz) {
        return;
    }
    const float w = pFont->GetWidthFromString(psz) * fScale;
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    pFont->BeginRenderText();
    // The width is scaled before centring: a text 80 wide at scale 0.5 takes 40, so in a rectangle
    // 100 wide it starts 30 from the left.
    pFont->RenderText((rc.left + rc.right - w) / 2.0f, rc.top + (hud::Height(rc) - h) / 2.0f, psz, dwColor, fScale);
    pFont->EndRenderText();
}

}  // namespace

// Orders by giftindex, the catalogue's display order; the gift's id is the separate field index.
bool CompIndexGiftList(const tagLiBaoInfo& a, const tagLiBaoInfo& b)
{
    return a.giftindex < b.giftindex;
}

// ---- Claim rules ----

void CGiftBagListPage::FreshGiftCanGet(int nGiftID)
{
    // An id of 0 judges every gift of the list. Without a main player the old flags stay, but the
    // regrouping below still runs.
    CPlayer* pMain = Main();
    if (pMain) {
        const uint32_t dwNow = GiftNow();
        for (auto& entry : m_mapShowGifts) {
            tagLiBaoInfo& g = entry.second;
            if (nGiftID != 0 && g.index != nGiftID) {
                continue;
            }
            GiftEvaluate(g, *pMain, dwNow);
            // Has to follow GiftEvaluate, whose flags it overrides.
            if (g.index == kGiftMonthCard) {
                GiftMonthCard(g, *pMain);
            }
        }
    }
    std::vector<tagLiBaoInfo> lists[3];
    for (auto& entry : m_mapShowGifts) {
        tagLiBaoInfo& g = entry.second;
        // Claimable gifts come first, then those not yet claimable, then those already got. Got is
        // tested first because the month card can be got and claimable at once.
        const int k = g.bgot ? 2 : g.bcanget ? 0 : 1;
        lists[k].push_back(std::move(g));
    }
    // The gifts were moved out above, and emplace would not replace a key that still exists. This
    // invalidates all iterators and references into the map, so the refresh must not run while
    // DrawGifts walks it.
    m_mapShowGifts.clear();
    // From here on the keys are display positions 1 to n, not gift ids; look a gift up by its
    // index field.
    int nKey = 1;
    for (auto& list : lists) {
        // The stable sort keeps gifts with equal giftindex in their former order, so rows do not
        // swap places on a refresh.
        std::stable_sort(list.begin(), list.end(), CompIndexGiftList);
        for (tagLiBaoInfo& g : list) {
            m_mapShowGifts.emplace(nKey++, std::move(g));
        }
    }
}

// Returns 1 at the first claimable gift, else 0. It judges without writing, so it can run on the
// catalogue copy in every frame.
int CGiftBagListPage::GetLiBaoIsG(const std::map<int, tagLiBaoInfo>& gifts) const
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return 0;
    }
    const uint32_t dwNow = GiftNow();
    for (const auto& entry : gifts) {
        if (entry.second.index == kGiftMonthCard) {
            if (pMain->GetVarInt("DW_MONTHCARD") >= 1 && pMain->GetVarInt("DW_GET_MONTHCARD_REWARD") < 1) {
                return 1;
            }
            // Skips the general tests, which do not decide the month card.
            continue;
        }
        const GiftVerdict v = GiftJudge(entry.second, *pMain, dwNow);
        if (v.bCanGet && !v.bGot) {
            return 1;
        }
    }
    return 0;
}

// Searches the selected tab only; a chapter id that tab lacks gives 0.
int CGiftBagListPage::GetChapterIsG(int nChapterID) const
{
    const auto it = m_curPage.chapters.find(nChapterID);
    return it == m_curPage.chapters.end() ? 0 : GetLiBaoIsG(it->second.gifts);
}

bool CGiftBagListPage::GetIsHaveCanGet() const
{
    CPlayer* pMain = Main();
    // While the page is open it reports nothing, so callers get a real answer only after Close.
    if (IsVisible() || !pMain) {
        return false;
    }
    const uint32_t dwNow = GiftNow();
    for (const auto& entry : GiftBagDataMgr::GetInstance()->m_mapGiftInfo) {
        if (GiftRowPasses(entry.second, *pMain, dwNow)) {
            return true;
        }
    }
    return false;
}

// The same test as GetIsHaveCanGet, but it walks the whole catalogue to count the gifts instead of
// stopping at the first.
int CGiftBagListPage::GetIsHaveCanGetNumber() const
{
    CPlayer* pMain = Main();
    if (IsVisible() || !pMain) {
        return 0;
    }
    const uint32_t dwNow = GiftNow();
    int n = 0;
    for (const auto& entry : GiftBagDataMgr::GetInstance()->m_mapGiftInfo) {
        if (GiftRowPasses(entry.second, *pMain, dwNow)) {
            ++n;
        }
    }
    return n;
}

// ---- Opening and closing ----

CGiftBagListPage::~CGiftBagListPage()
{
    // Close leaves the chapter marks alive, so their effects are freed here.
    ReleaseChapterMarks();
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
}

// A failed load does not stop the rest; it is only reported through the result.
bool CGiftBagListPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // The font may be null; the drawing methods test it before use.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return bLoaded;
}

// The marks own their effects through raw pointers, so the effects must be deleted before the map
// is cleared, and code that erases a single mark must do the same.
void CGiftBagListPage::ReleaseChapterMarks()
{
    for (auto& entry : m_mapMarks) {
        delete entry.second.pEffect;
    }
    m_mapMarks.clear();
}

// One mark per chapter of every tab. Marks are kept by chapter id, so chapter
// ids need not run without gaps.
void CGiftBagListPage::MakeChapterMarks()
{
    ReleaseChapterMarks();
    for (const auto& page : m_mapAllPages) {
        for (const auto& chapter : page.second.chapters) {
            ChapterMark& mark = m_mapMarks[chapter.first];
            mark.anim = vx::ui::Manager::tagSequecenAnim{};
            mark.anim.dwAnimID = 43;
            // Two tabs with the same chapter id share one mark; without this test the second would
            // overwrite and leak the first one's effect.
            if (!mark.pEffect) {
                mark.pEffect = vx::ui::ParticleSystemQuad::create("particles_effect/renwushanyixia.plist");
            }
        }
    }
}

void CGiftBagListPage::ReadCatalogue()
{
    m_mapAllPages.clear();
    m_mapPageTabs.clear();
    // The page works on its own copy, so a later change in the manager shows only after the next
    // Open.
    m_mapAllPages = GiftBagDataMgr::GetInstance()->m_mapPages;
    for (const auto& page : m_mapAllPages) {
        m_mapPageTabs[page.first] = tagPageAndName{page.first, page.second.pagename};
    }
    // Selects the first tab as a default, which Open may then replace with the requested one.
    if (!m_mapAllPages.empty()) {
        m_nCurPageID = m_mapAllPages.begin()->first;
        FreshShowChapter(m_nCurPageID);
    }
}

void CGiftBagListPage::Open(int nPageID, int nChapterID)
{
    if (!Main()) {
        return;
    }
    m_pReturnDialog = nullptr;
    const E_GAMESTATE eState = gm::GetGameState();
    // In these three states no dialog is remembered, so Close has nothing to bring back.
    if (eState != E_FIGHTLOOP && eState != E_JINGJICHANG && eState != E_SPIDERCAVE) {
        vx::ui::Dialog* pPopup = vx::ui::Manager::GetInstance()->GetPopUpDialog();
        if (pPopup && pPopup != this) {
            m_pReturnDialog = pPopup;
        }
    }
    PlayUiSoundEffect(1);
    if (!GetTitleTable()) {
        return;
    }
    // Open can run again without a Close in between, so the old textures are released before new
    // ones replace their handles.
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    m_hLeft = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg");
    m_hRight = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg");
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    vx::ui::Static::QueryStyleImageRectIndex(3, "StaticNormal", m_wStatic3);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal12", m_wStatic12);
    ReadCatalogue();
    // Needs the tabs that ReadCatalogue has just loaded.
    MakeChapterMarks();
    ResetList(m_chapterList, 2200);
    ResetList(m_giftList, 2201);
    m_fTapX = m_fTapY = 0.0f;
    if (nPageID > 0) {
        m_nCurPageID = nPageID;
        FreshShowChapter(nPageID);
    }
    // Must follow the tab change, because FreshShowChapter selects that tab's first chapter and
    // would undo this choice.
    if (nChapterID > 0) {
        m_nSelectChapter = nChapterID;
        FreshShowGift(nChapterID);
    }
    // DrawChapters measures the delay of the particle effects from this moment.
    m_dwOpenTime = GameManager::GetInstance()->GetCurTime();
    BeginPopup();
}

void CGiftBagListPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the popup only if it is this page's own, so a dialog raised above it is left alone.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    // The earlier dialog returns only in the main loop. If another popup is current by then, that
    // one is raised and the remembered one is dropped.
    if (m_pReturnDialog && gm::GetGameState() == E_MAINLOOP) {
        vx::ui::Dialog* pPopup = pUI->GetPopUpDialog();
        if (pPopup && pPopup != this) {
            pPopup->BeginPopup();
        } else {
            m_pReturnDialog->BeginPopup();
        }
    }
    m_pReturnDialog = nullptr;
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    // Clears the handles so that the destructor or the next Open does not delete the same textures
    // twice.
    m_hLeft = m_hRight = 0;
}

// ---- Selection ----

void CGiftBagListPage::ResetList(GiftList& list, unsigned int nBarID)
{
    (void)nBarID;
    list = GiftList();
    m_fTapX = m_fTapY = 0.0f;
}

// The offset at which the last row reaches the area's lower end, cut to a whole number. Ten rows
// of step 50 in an area of 220 give 280; four rows fit and give 0.
float CGiftBagListPage::MaxOffset(const RowGeometry& g, size_t n)
{
    const float fRange = static_cast<float>(n) * g.fStep - hud::Height(g.rcArea);
    return fRange > 0.0f ? static_cast<float>(static_cast<int>(fRange)) : 0.0f;
}

// Row height, spacing and area are read from the layout's controls, so moving 2300, 2301 or 4100
// there changes drawing and hit tests together.
CGiftBagListPage::RowGeometry CGiftBagListPage::ChapterGeometry()
{
    RowGeometry g;
    g.rcTemplate = hud::Rect(this, 2300);
    g.rcArea = hud::Rect(this, 4100);
    g.fHeight = hud::Height(g.rcTemplate);
    // The distance between the first two row templates, positive because the second lies lower.
    g.fStep = g.rcTemplate.bottom - hud::Rect(this, 2301).bottom;
    return g;
}

CGiftBagListPage::RowGeometry CGiftBagListPage::GiftGeometry()
{
    RowGeometry g;
    g.rcTemplate = hud::Rect(this, 3000);
    g.rcArea = hud::Rect(this, 4000);
    g.fHeight = hud::Height(g.rcTemplate);
    // 3100 is the second gift row's template; as with the chapters, its distance from the first is
    // the step.
    g.fStep = g.rcTemplate.bottom - hud::Rect(this, 3100).bottom;
    return g;
}

void CGiftBagListPage::SetScrollBar(unsigned int nBarID, size_t nRows, const RowGeometry& g)
{
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(nBarID));
    if (!pBar) {
        return;
    }
    // Counts whole rows only; a step of zero or less gives 0 instead of a division by zero.
    const unsigned int nVisible = g.fStep > 0.0f ? static_cast<unsigned int>(hud::Height(g.rcArea) / g.fStep) : 0u;
    if (nRows <= nVisible) {
        pBar->ShowWindow(false);
        return;
    }
    pBar->ShowWindow(true);
    // The bar has ten units per hidden row: 10 rows with 4 visible give a maximum of 60.
    pBar->SetMaxPos(static_cast<int>((nRows - nVisible) * 10));
    pBar->SetPos(0);
}

void CGiftBagListPage::FollowScrollBar(unsigned int nBarID, const GiftList& list, const RowGeometry& g)
{
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(nBarID));
    // The step is cut to an integer for the division below, so a step under 1 becomes 0 and is
    // refused.
    const int nStep = static_cast<int>(g.fStep);
    if (!pBar || !pBar->IsVisible() || nStep <= 0) {
        return;
    }
    const int nOffset = static_cast<int>(list.fOffset);
    // A partly scrolled row counts as a full one: offset 280 with step 50 is 5 rows and a rest, so
    // position 60. That is the bar's end for ten rows in an area of 220, matching MaxOffset and
    // SetScrollBar.
    pBar->SetPos(10 * (nOffset / nStep + (nOffset % nStep != 0 ? 1 : 0)));
}

// Also resets scrolling and the pending tap, which belong to the old rows. An unknown page id
// keeps the current tab's data and rebuilds its rows.
void CGiftBagListPage::FreshShowChapter(int nPageID)
{
    m_chapterList = GiftList();
    m_fTapX = m_fTapY = 0.0f;
    const auto it = m_mapAllPages.find(nPageID);
    if (it != m_mapAllPages.end()) {
        m_nCurPageID = nPageID;
        m_curPage = it->second;
    }
    m_mapChapterRows.clear();
    for (const auto& chapter : m_curPage.chapters) {
        m_mapChapterRows[chapter.first] = tagPageAndName{chapter.first, chapter.second.chaptername};
    }
    // A tab without chapters selects 0, for which FreshShowGift normally finds no gifts.
    m_nSelectChapter = m_mapChapterRows.empty() ? 0 : m_mapChapterRows.begin()->first;
    SetScrollBar(2200, m_mapChapterRows.size(), ChapterGeometry());
    FreshShowGift(m_nSelectChapter);
}

void CGiftBagListPage::FreshShowGift(int nChapterID)
{
    m_giftList = GiftList();
    m_fTapX = m_fTapY = 0.0f;
    // Cleared first, so an unknown chapter shows an empty list rather than the previous chapter's
    // gifts.
    m_mapShowGifts.clear();
    const auto it = m_curPage.chapters.find(nChapterID);
    if (it != m_curPage.chapters.end()) {
        // A copy, because judging overwrites progress and targets; selecting the chapter again
        // starts from the catalogue's values.
        m_mapShowGifts = it->second.gifts;
    }
    FreshGiftCanGet(0);
    SetScrollBar(2201, m_mapShowGifts.size(), GiftGeometry());
}

// ---- Rectangles ----

RECTF CGiftBagListPage::GetPageRectfByID(unsigned int nPageID)
{
    // A tab's place follows from its rank in the map, with the spacing taken from controls 1000
    // and 1001. An unknown id gives an all-zero rectangle.
    const RECTF rcFirst = hud::Rect(this, 1000);
    const float fStep = hud::Rect(this, 1001).left - rcFirst.left;
    int k = 0;
    for (const auto& tab : m_mapPageTabs) {
        if (static_cast<unsigned int>(tab.first) == nPageID) {
            return hud::Moved(rcFirst, fStep * static_cast<float>(k), 0.0f);
        }
        ++k;
    }
    return GiftRect(0.0f, 0.0f, 0.0f, 0.0f);
}

RECTF CGiftBagListPage::GetChapterRectfByID(unsigned int nChapterID)
{
    // Walks the rows exactly as DrawChapters does, so the result matches the screen. A chapter
    // that is unknown or scrolled out of view gives an all-zero rectangle.
    const RowGeometry g = ChapterGeometry();
    int k = 0;
    for (const auto& row : m_mapChapterRows) {
        float dy = 0.0f;
        const GiftRowPlace ePlace = GiftRowAt(g, m_chapterList.fOffset, k++, true, &dy);
        if (ePlace == kGiftRowPast) {
            break;
        }
        if (ePlace == kGiftRowShown && static_cast<unsigned int>(row.first) == nChapterID) {
            return hud::Moved(g.rcTemplate, 0.0f, dy);
        }
    }
    return GiftRect(0.0f, 0.0f, 0.0f, 0.0f);
}

RECTF CGiftBagListPage::GetGiftBtRectfByID(unsigned int nGiftID)
{
    // Finds the claim button of a gift by its index, not by its map key, at the current scroll
    // offset. A gift out of view gives an all-zero rectangle.
    const RowGeometry g = GiftGeometry();
    int k = 0;
    for (const auto& entry : m_mapShowGifts) {
        float dy = 0.0f;
        const GiftRowPlace ePlace = GiftRowAt(g, m_giftList.fOffset, k++, false, &dy);
        if (ePlace == kGiftRowPast) {
            break;
        }
        if (ePlace == kGiftRowShown && static_cast<unsigned int>(entry.second.index) == nGiftID) {
            return hud::Moved(hud::Rect(this, 3008), 0.0f, dy);
        }
    }
    return GiftRect(0.0f, 0.0f, 0.0f, 0.0f);
}

// ---- Touches ----

bool CGiftBagListPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 4100), pt.x, pt.y)) {
        // Each list remembers its own finger, so two touches can scroll the two lists
        // independently.
        m_chapterList.nTouchID = pTouch->getID();
        m_chapterList.fDownX = pt.x;
        m_chapterList.fDownY = pt.y;
    } else if (hud::Inside(hud::Rect(this, 4000), pt.x, pt.y)) {
        m_giftList.nTouchID = pTouch->getID();
        m_giftList.fDownX = pt.x;
        m_giftList.fDownY = pt.y;
    }
    m_chapterList.bDrag = false;
    m_giftList.bDrag = false;
    // Drops a tap that no rectangle has taken, so it cannot trigger after a new touch starts.
    m_fTapX = m_fTapY = 0.0f;
    return bResult;
}

bool CGiftBagListPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const cc::CCPoint prev = pTouch->getPreviousLocation();
    for (GiftList* pList : {&m_chapterList, &m_giftList}) {
        if (pList->nTouchID != pTouch->getID()) {
            continue;
        }
        // A move of 50 along either axis turns the touch into a drag. Zeroing the pressed point
        // then stops the finger from selecting a chapter or showing a button as pressed.
        if (std::fabs(pt.x - pList->fDownX) >= 50.0f || std::fabs(pt.y - pList->fDownY) >= 50.0f) {
            pList->fDownX = pList->fDownY = 0.0f;
            pList->bDrag = true;
        }
        if (pList->bDrag) {
            // Only the latest move is added, so the way covered before the threshold does not
            // count: moves of 30 and 25 upwards scroll by 25. Moving up raises the offset and
            // brings later rows into view.
            pList->fOffset += pt.y - prev.y;
        }
    }
    const RowGeometry gc = ChapterGeometry();
    const RowGeometry gg = GiftGeometry();
    // Clamped on every move, so pulling past an end leaves no surplus to undo.
    m_chapterList.fOffset = std::clamp(m_chapterList.fOffset, 0.0f, MaxOffset(gc, m_mapChapterRows.size()));
    m_giftList.fOffset = std::clamp(m_giftList.fOffset, 0.0f, MaxOffset(gg, m_mapShowGifts.size()));
    FollowScrollBar(2200, m_chapterList, gc);
    FollowScrollBar(2201, m_giftList, gg);
    return bResult;
}

bool CGiftBagListPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    // A drag that ends on a claim button is a scroll, not a claim.
    const bool bGiftDrag = m_giftList.nTouchID == pTouch->getID() && m_giftList.bDrag;
    // Clears the drag flag, so bGiftDrag has to be read before this loop.
    for (GiftList* pList : {&m_chapterList, &m_giftList}) {
        if (pList->nTouchID == pTouch->getID()) {
            pList->bDrag = false;
            pList->fDownX = pList->fDownY = 0.0f;
            pList->nTouchID = -1;
        }
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The tap is only stored here; DrawGiftRow, which knows where the rows lie, tests it at the
    // next draw. Requiring the gift area keeps clipped parts of a row from being tapped.
    if (!bGiftDrag && hud::Inside(hud::Rect(this, 4000), pt.x, pt.y)) {
        m_fTapX = pt.x;
        m_fTapY = pt.y;
    } else {
        m_fTapX = m_fTapY = 0.0f;
    }
    return bResult;
}

bool CGiftBagListPage::TakeTap(const RECTF& rc)
{
    // The point (0, 0) means no tap. Taking the tap clears it, so a single rectangle can react to
    // it; rc must be in page coordinates.
    if ((m_fTapX > 0.0f || m_fTapY > 0.0f) && hud::Inside(rc, m_fTapX, m_fTapY)) {
        m_fTapX = m_fTapY = 0.0f;
        return true;
    }
    return false;
}

// ---- Claims ----

void CGiftBagListPage::SendGetGift(int nGiftID)
{
    uint8_t buf[18] = {};
    buf[0] = 1;
    buf[1] = 247;
    const uint32_t dwSub = 280;
    const int32_t nID = nGiftID;
    // Offsets 6 and 10 are not multiples of four, hence memcpy instead of writing through a
    // uint32_t pointer. The values go out in the machine's own byte order, and unset bytes stay
    // zero.
    std::memcpy(buf + 6, &dwSub, sizeof(dwSub));
    std::memcpy(buf + 10, &nID, sizeof(nID));
    vx::console::OutputEx(14, "MSG_CG_GET_GIFT\n");
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(sizeof(buf)));
}

// Acts on the flags left by the last FreshGiftCanGet and does not judge again, so they must be
// fresh. DrawGiftButton picks the look from the same flags; change the two together.
void CGiftBagListPage::TapGiftButton(const tagLiBaoInfo& gift, bool bVip)
{
    const bool bCan = gift.bcanget;
    const bool bGot = gift.bgot;
    if (bVip) {
        // Kept as the catalogue expects: a VIP gift both runs its guide and claims.
        if (GiftIsGuided(gift.index) && bCan && !bGot) {
            DoGamePromptGuide(gift.touchfunction.c_str(), "");
            SendGetGift(gift.index);
        }
        return;
    }
    // Claimable and not got takes the reward, not claimable runs the guide and closes the page,
    // and both flags set does nothing.
    if (gift.index == kGiftMonthCard) {
        if (bCan && !bGot) {
            SendNotifyToServer("notify_getmonthcardreward", "{\"buycard\":0}", 1);
        } else if (!bCan) {
            DoGamePromptGuide(gift.touchfunction.c_str(), "");
            Close();
        }
    } else if (GiftIsGuided(gift.index)) {
        if (bCan) {
            DoGamePromptGuide(gift.touchfunction.c_str(), "");
            Close();
        }
    } else if (bCan) {
        // Needs no test of bgot, because GiftJudge never leaves a got gift claimable. The page
        // stays open and the row keeps its state until the gifts are judged again.
        SendGetGift(gift.index);
    }
}

// ---- Drawing ----

void CGiftBagListPage::DrawBackground()
{
    hud::Halves(m_hLeft, m_hRight);
    const RECTF rc = hud::Rect(this, 2100);
    const float fHalf = hud::Width(rc) / 2.0f;
    hud::Icon(25, 24, GiftRect(rc.left, rc.left + fHalf, rc.top, rc.bottom));
    // The right half: the same plate mirrored.
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetImageSet(25)) {
        pUI->DrawIconBegin(25, false);
        pUI->DrawIconFlip(rc.left + fHalf, rc.top, fHalf, hud::Height(rc), 0xFFFFFFFFu, 24, true, false);
        pUI->DrawIconEnd();
    }
    const char* pszTitle = Text(10201);
    if (m_pFont && pszTitle && *pszTitle) {
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc, pszTitle, 0xFFF9EACDu, 0xFFF9EACDu, 0xFFEA8326u, 0xFFEA8326u, kGiftBlack, 1.0f, 1.5f);
        m_pFont->EndRenderText();
    }
}

void CGiftBagListPage::DrawChapters()
{
    const RowGeometry g = ChapterGeometry();
    const RECTF& rcArea = g.rcArea;
    // Drawing inside the clip rectangle is relative to the area's corner, while touches use page
    // coordinates; rectangles are converted for drawing only.
    auto local = [&rcArea](const RECTF& rc) { return hud::Moved(rc, -rcArea.left, -rcArea.top); };
    vx::graphics::BeginClipRectRender(&rcArea, 49);
    int k = 0;
    for (const auto& row : m_mapChapterRows) {
        float dy = 0.0f;
        const GiftRowPlace ePlace = GiftRowAt(g, m_chapterList.fOffset, k++, true, &dy);
        if (ePlace == kGiftRowPast) {
            break;
        }
        if (ePlace == kGiftRowAbove) {
            continue;
        }
        const RECTF rc = hud::Moved(g.rcTemplate, 0.0f, dy);
        const GiftList& list = m_chapterList;
        // Selects on press, not on release. A drag has zeroed the pressed point, so scrolling
        // across other rows does not select them.
        if (list.nTouchID != -1 && (list.fDownX > 0.0f || list.fDownY > 0.0f) &&
            hud::Inside(rc, list.fDownX, list.fDownY)) {
            if (row.first == m_nSelectChapter) {
                // The press has been handled. After a change of chapter this branch runs at the
                // next draw and clears the point, if it was not cleared before.
                m_chapterList.fDownX = m_chapterList.fDownY = 0.0f;
            } else {
                m_nSelectChapter = row.first;
                // Rebuilds the gift list but leaves m_mapChapterRows alone, so this loop's
                // iterator stays valid.
                FreshShowGift(row.first);
            }
        }
        hud::Icon(0, row.first == m_nSelectChapter ? 53u : 108u, local(rc));
        GiftCentredText(m_pFont, local(rc), row.second.name.c_str(), kGiftBlack, 1.0f);
        // Judged anew at each draw from the catalogue copy, so the mark follows the player's
        // variables without a refresh.
        if (GetChapterIsG(row.first) == 1) {
            auto mark = m_mapMarks.find(row.first);
            if (mark != m_mapMarks.end()) {
                const uint32_t dwElapse = vx::time::GetTimeElapse();
                // The particle effect waits until more than 600 units of GetCurTime have passed
                // since Open; the sequence animation below starts at once.
                if (GameManager::GetInstance()->GetCurTime() - m_dwOpenTime > 600 && mark->second.pEffect) {
                    const RECTF rcLocal = local(rc);
                    mark->second.pEffect->setPosition(kmVec2{rcLocal.right - 15.0f, rcLocal.bottom - 10.0f});
                    // Elapsed milliseconds become seconds: 16 gives 0.016.
                    mark->second.pEffect->update(static_cast<float>(dwElapse) / 1000.0f);
                    mark->second.pEffect->draw();
                }
                mark->second.anim.dwCurTime += dwElapse;
                const RECTF rcLocal = local(rc);
                const float fSize = 28.0f;
                vx::ui::Manager::GetInstance()->DrawSequenceAnim(rcLocal.right - fSize - 4.0f,
                                                                 rcLocal.top + (hud::Height(rc) - fSize) / 2.0f, fSize,
                                                                 fSize, mark->second.anim, kGiftWhite);
            }
        }
    }
    vx::graphics::EndClipRectRender();
}

void CGiftBagListPage::DrawGiftButton(const tagLiBaoInfo& gift, const RECTF& rcButton, bool bVip)
{
    const bool bCan = gift.bcanget;
    const bool bGot = gift.bgot;
    bool bActive = false;
    int nLabel = 30132;
    if (bVip) {
        bActive = bCan && !bGot;
        if (GiftIsGuided(gift.index)) {
            CPlayer* pMain = Main();
            const int nVip = pMain ? static_cast<int>(pMain->GetVipLevel()) : 0;
            // A gift that is neither active nor got changes its label once the player is within
            // two VIP levels: need 5 at level 3 gives 32013, at level 2 it stays 30675.
            nLabel = bActive ? 30675 : bGot ? 30679 : nVip + 2 >= gift.viplevelneed ? 32013 : 30675;
        } else {
            nLabel = !bCan && bGot ? 30803 : 30132;
        }
    } else if (gift.index == kGiftMonthCard) {
        // Inactive only when the reward is taken and more than 3 days remain; without a card it
        // stays active, because a tap runs the guide.
        bActive = !(bCan && bGot);
        nLabel = bCan ? (bGot ? 30803 : 30132) : (bGot ? 30676 : 30678);
    } else if (GiftIsGuided(gift.index)) {
        bActive = bCan;
        nLabel = bCan ? 30678 : bGot ? 30704 : 30678;
    } else {
        bActive = bCan;
        nLabel = bCan ? 30132 : bGot ? 30803 : 30132;
    }
    const GiftList& list = m_giftList;
    // The pressed point is in page coordinates, so it is tested against rcButton, not rcLocal.
    const bool bPressed = bActive && list.nTouchID != -1 && hud::Inside(rcButton, list.fDownX, list.fDownY);
    const RECTF rcArea = hud::Rect(this, 4000);
    const RECTF rcLocal = hud::Moved(rcButton, -rcArea.left, -rcArea.top);
    if (!bActive) {
        hud::Icon(0, 111, rcLocal);
    } else if (bPressed) {
        hud::Icon(0, 110, hud::Grow(rcLocal, 3.0f));
    } else {
        hud::Icon(0, 109, rcLocal);
    }
    GiftCentredText(m_pFont, rcLocal, Text(nLabel), kGiftBlack, 1.0f);
}

void CGiftBagListPage::DrawGiftRow(const tagLiBaoInfo& gift, float dy, const RECTF& rcArea, bool bVip)
{
    // Adds the row's dy and moves the result into the clip area in one step, so the template
    // controls serve every row.
    auto local = [&rcArea, dy](const RECTF& rc) { return hud::Moved(rc, -rcArea.left, dy - rcArea.top); };
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(local(hud::Rect(this, 3000)), m_wGroupBox, false, kGiftWhite);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(0, 189, local(hud::Rect(this, 3001)));
    GiftCentredText(m_pFont, local(hud::Rect(this, 3002)), gift.giftname.c_str(), kGiftWhite, 1.0f);
    if (m_pFont && !gift.requiredesc.empty()) {
        const RECTF rc = local(hud::Rect(this, 3003));
        const char* pszLabel = Text(160041);
        const float y = rc.top + (hud::Height(rc) - static_cast<float>(m_pFont->GetFontSize()) * 0.8f) / 2.0f;
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.left, y, pszLabel, kGiftBlack, 0.8f);
        // Starts where the label ends; the label's width needs the same 0.8 factor as its drawing.
        m_pFont->RenderText(rc.left + m_pFont->GetWidthFromString(pszLabel) * 0.8f, y, gift.requiredesc.c_str(),
                            0xFF682828u, 0.8f);
        m_pFont->EndRenderText();
    }
    if (m_pFont && !gift.progresstitle.empty()) {
        const RECTF rc = local(hud::Rect(this, 3004));
        const float y = local(hud::Rect(this, 3005)).top;
        const int nFormat = gift.bgot ? 30806 : gift.bcanget ? 30805 : 30804;
        char sz[256] = "";
        // Shows the claims left and takes precedence over the requirement progress: maxgettime 3
        // with 1 claimed gives 2. With neither flag set, the text after the title stays empty.
        if (gift.bshowgetprogress) {
            FormatCut(sz, sizeof(sz), Text(nFormat), gift.maxgettime - gift.gettimes);
        } else if (gift.bshowrequireprogress) {
            FormatCut(sz, sizeof(sz), Text(nFormat), gift.progress, gift.requiremaxprogress);
        }
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.left, y, gift.progresstitle.c_str(), kGiftBlack, 0.8f);
        m_pFont->RenderText(rc.left + m_pFont->GetWidthFromString(gift.progresstitle.c_str()) * 0.8f, y, sz,
                            kGiftBlack, 0.8f);
        m_pFont->EndRenderText();
    }
    // Kept in page coordinates for TakeTap; rcLocal below is the same slot for drawing.
    const RECTF rcSlot0 = hud::Moved(hud::Rect(this, 3006), 0.0f, dy);
    const float fSlotStep = hud::Rect(this, 3007).left - hud::Rect(this, 3006).left;
    GameManager* pManager = GameManager::GetInstance();
    int i = 0;
    for (const tagGoodsInfo& goods : gift.goods) {
        const RECTF rcSlot = hud::Moved(rcSlot0, fSlotStep * static_cast<float>(i++), 0.0f);
        const RECTF rcLocal = hud::Moved(rcSlot, -rcArea.left, -rcArea.top);
        pManager->RenderGoodsAndPinzhiBg(goods.goodsid.c_str(), rcLocal, 5, kGiftWhite);
        if (TakeTap(rcSlot)) {
            OpenGoodsLockPage(this, goods.goodsid.c_str(), -1, 1, 0, 0, 0);
        }
        const int nCount = vx::math::str2int32(goods.count.c_str());
        // A count that is zero or less draws no number, though the goods icon still appears.
        if (m_pFont && nCount > 0) {
            char sz[255];
            FormatCut(sz, sizeof(sz), Text(160149), goods.count.c_str());
            m_pFont->BeginRenderText();
            // Aligned to the slot's right edge, using the width at the drawn scale of 0.8.
            m_pFont->RenderText(rcLocal.right - 0.8f * m_pFont->GetWidthFromString(sz), rcLocal.top, sz, kGiftWhite,
                                kGiftBlack, 1.0f, 0.8f);
            m_pFont->EndRenderText();
        }
    }
    const RECTF rcButton = hud::Moved(hud::Rect(this, 3008), 0.0f, dy);
    DrawGiftButton(gift, rcButton, bVip);
    // Kept as the row's last step, since the tap can close the page.
    if (TakeTap(rcButton)) {
        TapGiftButton(gift, bVip);
    }
}

void CGiftBagListPage::DrawGifts()
{
    const RowGeometry g = GiftGeometry();
    const RECTF& rcArea = g.rcArea;
    const bool bVip = m_nCurPageID == kGiftVipPage && m_nSelectChapter == kGiftVipChapter;
    vx::graphics::BeginClipRectRender(&rcArea, 50);
    int k = 0;
    for (auto it = m_mapShowGifts.begin(); it != m_mapShowGifts.end(); ++it) {
        float dy = 0.0f;
        const GiftRowPlace ePlace = GiftRowAt(g, m_giftList.fOffset, k++, false, &dy);
        if (ePlace == kGiftRowPast) {
            break;
        }
        if (ePlace == kGiftRowAbove) {
            continue;
        }
        DrawGiftRow(it->second, dy, rcArea, bVip);
        if (!IsVisible()) {
            break;  // a tap closed the page
        }
    }
    // Reached after each break as well; the clip begun above must be ended even if a tap has
    // closed the page.
    vx::graphics::EndClipRectRender();
}

void CGiftBagListPage::Render()
{
    if (!IsVisible() || !Main()) {
        return;
    }
    DrawBackground();
    vx::ui::Dialog::DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 2000), m_wStatic1, false, kGiftWhite);
    vx::ui::Window* pGiftBar = GetControl(2201);
    // Without a visible scroll bar a plain track is drawn in its place, so the column does not
    // look empty when all gifts fit.
    if (!pGiftBar || !pGiftBar->IsVisible()) {
        vx::ui::Static::DrawImage(hud::Rect(this, 2101), m_wScrollbar, false, kGiftWhite);
    }
    vx::ui::Static::DrawImageEnd();
    DrawChapters();
    DrawGifts();
    // A tap handled in DrawGifts may have closed the page, so its controls must not be drawn over
    // whatever is shown now.
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::DrawControl();
    vx::ui::Dialog::DrawForeground();
}

// ---- Input ----

void CGiftBagListPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(10000))) {
        PlayUiSoundEffect(2);
        // Closes before the activity bar is told to check again, because GetIsHaveCanGet and
        // GetIsHaveCanGetNumber report nothing while this page is visible.
        Close();
        if (CLuaActivityPage* pBar = Pages() ? Pages()->GetLuaActivityPage() : nullptr) {
            pBar->DetectLuaActivityPage();
        }
    } else if (loginui::Clicked(GetControl(5000))) {
        PlayUiSoundEffect(2);
        Close();
        if (CGameActivityNotice* pBoard = Pages() ? Pages()->GetGameActivityNoticePage() : nullptr) {
            // Open is virtual, so the call through the base class still runs the notice board's
            // own version.
            static_cast<vx::ui::Dialog*>(pBoard)->Open();
        }
    }
}
