// The elves main page.
//   Life: Create, Open, Initialize, Close, FreeTextures
//   Elves: SetElvesData, SpiritSort, SteToPlaySpiritMold, ComputeAttributeTotals, MakeElfModel
//   Extraction and cruise: ServerNow, NextServerMidnight, PriceRow, Extract, SendCruise
//   Touches: TouchBegan, TouchMoved, TouchEnded, HandleInput, BuyGold, BCancelBuy
// The drawing lives in ElvesMianPageDraw.cpp.

#include "interface/growth/ElvesMianPage.h"

#include <algorithm>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/ElvesAttributePage.h"
#include "interface/growth/ElvesDetailsPage.h"
#include "interface/growth/ElvesDraw.h"
#include "interface/growth/ElvesFeedingPage.h"
#include "interface/growth/ElvesLStarPage.h"
#include "interface/growth/ElvesMapPage.h"
#include "interface/hud/HudDraw.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/Command.h"
#include "scene/Effect.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/ResourcePath.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"

namespace {

constexpr unsigned int kToastColour = 0x00CCFF;
const char* const kTextures[3] = {"interfacetexture/bj_2.png", "interfacetexture/bj_5.png",
                                  "texture/texiao/xianji.png"};
// Longest time PriceRow keeps a found row while the table stays the same, so a price period can
// start or end up to a minute before the page notices.
constexpr uint32_t kPriceScanMs = 60000;

using pages::Main;
using pages::Table;

// With no player the variable reads as 0, which callers can't tell from a real 0: a slot then
// counts as locked and PriceOf takes the first-price columns.
int Var(const char* pszName)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(pszName) : 0;
}

bool In(vx::ui::Dialog* pPage, unsigned int nID, const cc::CCPoint& pt)
{
    // A control missing from the layout counts as not hit, so the touch code needs no check of its
    // own for each id.
    vx::ui::Window* p = pPage->GetControl(nID);
    return p && hud::Inside(hud::Rect(p), pt.x, pt.y);
}

// The message fields sit at offsets such as 6 and 10, which aren't multiples of four, so the value
// is copied bytewise instead of written through a uint32_t pointer. The bytes keep the host's
// order.
void Put32(uint8_t* p, size_t at, uint32_t v) { std::memcpy(p + at, &v, 4); }

// A spriteup_new cell of the quality's row in the column named by the text with the value.
uint32_t UpCell(int nTextID, uint32_t dwValue, uint32_t dwQuality)
{
    const zConfigTable* pUp = GetSpriteupNewTable();
    if (!pUp) {
        return 0;
    }
    // The language text is used as a format string with one number, so the column name depends on
    // the text table as well as on the value. A missing table and a failed format both give 0.
    char szColumn[256];
    if (vx::format::Format(szColumn, sizeof(szColumn), vx::language::GetStringByID(nTextID), dwValue) < 0) {
        return 0;
    }
    return pUp->cellToUInt32(dwQuality, szColumn);
}

// Adds v into a u32 total as the resting half: truncated at every step.
void AddHalf(uint32_t& total, uint32_t v)
{
    // The fraction is lost on each addition, not once at the end: two elves with 5 give 0 + 2.5 =
    // 2, then 2 + 2.5 = 4, where half of the sum would be 5. Halving a finished sum instead would
    // change the totals shown.
    total = static_cast<uint32_t>(static_cast<float>(total) + static_cast<float>(v) * 0.5f);
}

// Seconds of a table row's begin or end, in the server's local time; -1 when mktime fails.
int64_t RowTime(const zConfigTable* pTable, const char* pszRow, const char* pszPrefix)
{
    static const char* const kParts[6] = {"year", "mon", "day", "hour", "min", "sec"};
    int nValues[6];
    char szColumn[32];
    for (int i = 0; i < 6; ++i) {
        // The prefix and the part join into the column name, such as "beginyear" or "endsec".
        std::snprintf(szColumn, sizeof(szColumn), "%s%s", pszPrefix, kParts[i]);
        nValues[i] = pTable->cellToInt32(pszRow, szColumn);
    }
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, while the table holds calendar values,
    // hence the two subtractions.
    t.tm_year = nValues[0] - 1900;
    t.tm_mon = nValues[1] - 1;
    t.tm_mday = nValues[2];
    t.tm_hour = nValues[3];
    t.tm_min = nValues[4];
    t.tm_sec = nValues[5];
    // A negative value makes mktime work out by itself whether daylight saving applies on that
    // date.
    t.tm_isdst = -1;
    const time_t at = mktime(&t);
    return at == static_cast<time_t>(-1) ? -1 : static_cast<int64_t>(at);
}

}  // namespace

// Message-box answers shared by the elves pages: yes opens the mall over the
// main page; either way the visible elf page comes back to the front.
void BuyGold(void*)
{
    CInterface* pTable = Table();
    if (!pTable) {
        return;
    }
    // The mall is opened first and the elf page is brought forward afterwards by the shared cancel
    // path.
    OpenCShoppingMallPage(0, pTable->GetElvesMianPage());
    BCancelBuy(nullptr);
}

void BCancelBuy(void*)
{
    CInterface* pTable = Table();
    if (!pTable) {
        return;
    }
    // The main page is asked first; the attribute page gets the popup only when the main page is
    // hidden. With neither visible nothing happens.
    if (pTable->GetElvesMianPage()->IsVisible()) {
        pTable->GetElvesMianPage()->BeginPopup();
    } else if (pTable->GetElvesAttributePage()->IsVisible()) {
        pTable->GetElvesAttributePage()->BeginPopup();
    }
}

// ---- Life ----

CElvesMianPage::CElvesMianPage()
{
    // The animation ids are set once here. Create and Initialize reset only the running values, so
    // the ids last as long as the page.
    const uint32_t kAnims[4] = {39, 40, 54, 16};
    for (int i = 0; i < 4; ++i) {
        m_anims[i].dwAnimID = kAnims[i];
    }
    m_strTime.reserve(32);
}

// The page owns the models in the elf map, the deployed models and the default model as raw
// pointers, so each group is released here. Close alone doesn't free the map's models or the
// default one.
CElvesMianPage::~CElvesMianPage()
{
    for (auto& entry : m_mapElves) {
        delete entry.second.pModel;
    }
    FreeDeployed();
    delete m_pDefaultModel;
    FreeTextures();
}

bool CElvesMianPage::Create(const char* pszFile)
{
    const bool bOk = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    for (auto& a : m_anims) {
        a.dwCurTime = 0;
        a.dwTimes = 0;
    }
    // Built once and kept until the destructor; the check stops a second Create from leaking the
    // first model.
    if (!m_pDefaultModel) {
        m_pDefaultModel = MakeElfModel(1000, false, true);
    }
    return bOk;
}

void CElvesMianPage::Open(int nPage)
{
    // A call while the page is visible is dropped together with its nPage, so the page number and
    // the loaded elves stay as they are.
    if (IsVisible()) {
        return;
    }
    PlayUiSoundEffect(1);
    Initialize(nPage);
}

int CElvesMianPage::Initialize(int nPage)
{
    // Both tables are checked before any member changes, so a return of 0 leaves the page's state
    // untouched.
    if (!GetSpriteupNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpriteupNewTable()\n");
        return 0;
    }
    if (!GetSpritelottopriceNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpritelottopriceNewTable()\n");
        return 0;
    }
    GameManager* gm = GameManager::GetInstance();
    // The icon goes back to scale 1 before the script runs, so that a change made by the script
    // survives and a scale from an earlier opening doesn't. PriceOf multiplies the regular price
    // by this scale.
    m_luckyDrawIcon.Set(false, 0, 0, 1.0f);
    if (CToLuaScript* pScript = gm->GetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC)) {
        pScript->ExecuteGlobalFunction("SpiritExtractingLable");
    }
    for (auto& a : m_anims) {
        a.dwCurTime = 0;
    }
    // Kind 2 is neither of the kinds that Conditions tests, so until a price row is read no amount
    // is compared with the player's funds.
    m_nKind = 2;
    m_nPrice = 0;
    m_nSpecialKind = 2;
    m_nSpecialPrice = 0;
    m_nCruiseAlpha = 255;
    m_bCruiseFadeOut = true;
    m_bTipShown = false;
    // In the press fields -1 means nothing is held. The cell fields otherwise hold the row from 0
    // to 2, and the arrow field 0 for back or 1 for forward.
    m_nViewPress = -1;
    m_nUnlockPress = -1;
    m_bAttributeView = false;
    m_fRowHeight = hud::Height(hud::Rect(this, 5005));
    ShowControl(false);
    m_fLightAngle = 0.0f;
    m_nStarPress = m_nCruisePress = m_nFeedPress = m_nAttrPress = -1;
    m_nArrowPress = -1;
    m_nTouchID = -1;
    m_nCurPage = nPage;
    m_nPageCount = 1;
    m_dwNextReset = NextServerMidnight();
    // Makes the first PriceRow call after opening scan again, whatever time is left in
    // m_dwNextPriceScan.
    m_bPriceScanned = false;
    m_nUnlocked = 0;
    char szVar[256];
    // Counts the slot variables that equal exactly 1, giving 0 to 3. The touch code adds this
    // count to 1020 to find the control of the next slot to unlock, and SteToPlaySpiritMold uses
    // it to limit the models.
    for (int n = 1; n <= 3; ++n) {
        if (vx::format::Format(szVar, sizeof(szVar), vx::language::GetStringByID(10289), n) >= 0 && Var(szVar) == 1) {
            ++m_nUnlocked;
        }
    }
    // Initialize can run again without a Close in between, so the old handles are released before
    // the array is overwritten.
    FreeTextures();
    for (int i = 0; i < 3; ++i) {
        m_hTextures[i] = vx::graphics::CreateTexture(kTextures[i], false);
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStyle1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStyle7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStyle8);
    // The entries hold raw pointers that clear() wouldn't delete. The sorted list goes too, since
    // its ids refer to this map; it stays empty until SetElvesData has filled the map and
    // SpiritSort has run again.
    for (auto& entry : m_mapElves) {
        delete entry.second.pModel;
    }
    m_mapElves.clear();
    m_vecSorted.clear();
    if (vx::ui::Window* p = GetControl(2003)) {
        p->ShowWindow(Var("SPECIAL_EXTRACT") != 0);
    }
    // Stays set until ResetClickPageData clears it and builds the deployed models.
    m_bClickPage = true;
    // An 18-byte message, zero except for the two leading bytes and the request number 259 at
    // offset 6. The number is also kept in m_dwLastRequest.
    uint8_t cmd[18] = {};
    cmd[0] = 1;
    cmd[1] = Cmd::MSG_CG_MESSAGEEXT;
    Put32(cmd, 6, 259);
    gm->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 247);
    m_dwLastRequest = 259;
    return 1;
}

// Frees only what belongs to the display. The elf map and its models stay until the next
// Initialize or the destructor, and m_nCurPage keeps its value, which HandleInput relies on after
// closing.
void CElvesMianPage::Close()
{
    ShowWindow(false);
    FreeDeployed();
    FreeTextures();
}

void CElvesMianPage::FreeTextures()
{
    // Zeroing each handle makes repeated calls harmless, which matters because Initialize, Close
    // and the destructor all come through here.
    for (unsigned int& h : m_hTextures) {
        if (h) {
            vx::graphics::DeleteTexture(h);
            h = 0;
        }
    }
}

void CElvesMianPage::FreeDeployed()
{
    // Resetting the whole slot also clears the pointer, so a second call has nothing left to
    // delete.
    for (DEPLOYED& d : m_deployed) {
        delete d.pModel;
        d = DEPLOYED();
    }
}

// ---- Elves ----

void CElvesMianPage::SetElvesData(uint32_t dwID, const ELVESDATA& data)
{
    // The map takes over data.pModel, so the caller must not delete it afterwards. A known elf
    // that already has a model keeps it and the newly passed one is deleted; a known elf without
    // one takes whatever comes with the data, even null.
    const auto it = m_mapElves.find(dwID);
    if (it == m_mapElves.end()) {
        m_mapElves.emplace(dwID, data);
        return;
    }
    // Saved before the assignment, which overwrites the entry's pointer along with the rest of the
    // record.
    CEffect* pKept = it->second.pModel;
    it->second = data;
    if (pKept) {
        if (data.pModel && data.pModel != pKept) {
            delete data.pModel;
        }
        it->second.pModel = pKept;
    }
}

const CElvesMianPage::ELVESDATA* CElvesMianPage::ListEntry(size_t i) const
{
    // Null past the end of the list is how CellPress and CellRelease recognise an empty row on a
    // last page that isn't full.
    return i < m_vecSorted.size() ? GetElvesData(m_vecSorted[i]) : nullptr;
}

void CElvesMianPage::SpiritSort()
{
    // Works in two passes, since the rule for leaving out an elf needs the final count of its
    // quality. Grades outside 1 to 4 are neither counted nor listed. Must be run again after the
    // map changes, as it alone refreshes the order and the page count.
    m_vecSorted.clear();
    int nPerQuality[5] = {0, 0, 0, 0, 0};
    for (const auto& entry : m_mapElves) {
        const int g = entry.second.nGrade;
        if (g >= 1 && g <= 4) {
            ++nPerQuality[g];
        }
    }
    for (const auto& entry : m_mapElves) {
        const ELVESDATA& e = entry.second;
        if (e.nGrade < 1 || e.nGrade > 4) {
            continue;
        }
        // Beside others of its quality, an elf without a star from 1 to 5 is left out.
        if (nPerQuality[e.nGrade] >= 2 && (e.dwStar < 1 || e.dwStar > 5)) {
            continue;
        }
        m_vecSorted.push_back(entry.first);
    }
    // The map gives ascending ids; a stable sort keeps them within a rank.
    std::stable_sort(m_vecSorted.begin(), m_vecSorted.end(), [this](uint32_t a, uint32_t b) {
        // at() can't throw here: each id was just taken from the same map.
        const ELVESDATA& x = m_mapElves.at(a);
        const ELVESDATA& y = m_mapElves.at(b);
        // Flagged elves come before all others, and within each group the higher grade comes
        // first: a flagged grade 1 stands ahead of an unflagged grade 4.
        if (x.bFlag != y.bFlag) {
            return x.bFlag;
        }
        return x.nGrade > y.nGrade;
    });
    // Three elves to a page, rounded up: 7 give (7 + 2) / 3 = 3 pages. An empty list gives 0,
    // which the paging code in TouchEnded has to allow for.
    m_nPageCount = static_cast<int>((m_vecSorted.size() + 2) / 3);
}

void CElvesMianPage::SetCuriseTime(uint32_t dwID, uint32_t dwEnd)
{
    // An id not in the map is ignored; no entry is created for it.
    const auto it = m_mapElves.find(dwID);
    if (it != m_mapElves.end()) {
        it->second.dwCruiseEnd = dwEnd;
    }
}

void CElvesMianPage::ResetClickPageData()
{
    m_bClickPage = false;
    SteToPlaySpiritMold();
}

void CElvesMianPage::ResetCruisePerformanceData()
{
    m_nCruiseAlpha = 255;
    m_bCruiseFadeOut = true;
}

void CElvesMianPage::SteToPlaySpiritMold()
{
    // The models are rebuilt from nothing, so the old ones must go first or their pointers would
    // be lost.
    FreeDeployed();
    int k = 0;
    for (const auto& entry : m_mapElves) {
        // Walks the map in ascending id order and takes flagged elves only, so the lowest ids fill
        // the slots.
        if (!entry.second.bFlag || k >= 3) {
            continue;
        }
        DEPLOYED& d = m_deployed[k];
        d.nNameID = entry.second.nNameID;
        d.nGrade = entry.second.nGrade;
        d.pModel = MakeElfModel(entry.first, true, false);
        // Stops once the unlocked slots are filled: with 2 unlocked, k = 0 goes on and k = 1 ends
        // the loop. The test comes after a model is made, so the first flagged elf gets one even
        // when the count is 0.
        if (k + 1 >= m_nUnlocked) {
            break;
        }
        ++k;
    }
}

uint32_t CElvesMianPage::GetElvesNextEXP(uint32_t dwLevel, uint32_t dwQuality)
{
    // Uses the same column pattern as GetElvesCurEXP, one level higher: at level 4 it reads the
    // column for 5. Past the last column the result is whatever the table gives for an unknown
    // name.
    return UpCell(10947, dwLevel + 1, dwQuality);
}

uint32_t CElvesMianPage::GetElvesCurEXP(uint32_t dwLevel, uint32_t dwQuality) { return UpCell(10947, dwLevel, dwQuality); }

uint32_t CElvesMianPage::GetElvesUpNeedEXP(uint32_t dwLevel, uint32_t dwQuality)
{
    return UpCell(10946, dwLevel, dwQuality);
}

void CElvesMianPage::ShowControl(bool bShow)
{
    // Swaps two groups of controls: 1017 and 5000 to 5005 show exactly when 4000 to 4041 are
    // hidden. Ids absent from the layout are skipped.
    if (vx::ui::Window* p = GetControl(1017)) {
        p->ShowWindow(bShow);
    }
    for (unsigned int id = 5000; id <= 5005; ++id) {
        if (vx::ui::Window* p = GetControl(id)) {
            p->ShowWindow(bShow);
        }
    }
    for (unsigned int id = 4000; id <= 4041; ++id) {
        if (vx::ui::Window* p = GetControl(id)) {
            p->ShowWindow(!bShow);
        }
    }
}

void CElvesMianPage::ComputeAttributeTotals()
{
    // Slot 1 sums the flagged elves in full, slot 2 the others at half, and slot 0 is the sum of
    // both. The totals are cleared first, so repeated calls don't add up. A flagged elf with
    // attack 100 and another with 41 give 100, 20 and 120.
    for (SPIRITATTRIBUTE& a : m_attributes) {
        a = SPIRITATTRIBUTE();
    }
    SPIRITATTRIBUTE& on = m_attributes[1];
    SPIRITATTRIBUTE& half = m_attributes[2];
    for (const auto& entry : m_mapElves) {
        const ELVESDATA& e = entry.second;
        // The three arrays below are matched by index. A new attribute must go to the same
        // position in each, with the loop bounds raised, and needs its own line in the final sums.
        const uint32_t v[10] = {static_cast<uint32_t>(e.nHP),       static_cast<uint32_t>(e.nMP),
                                static_cast<uint32_t>(e.nAttack),   static_cast<uint32_t>(e.nDefense),
                                static_cast<uint32_t>(e.nHPRecover), static_cast<uint32_t>(e.nMPRecover),
                                static_cast<uint32_t>(e.nCrit),     static_cast<uint32_t>(e.nDuck),
                                static_cast<uint32_t>(e.nKangBaoJi), static_cast<uint32_t>(e.nHit)};
        uint32_t* pOn[10] = {&on.HP,         &on.MP,         &on.attack, &on.defense,   &on.HP_recover,
                             &on.MP_recover, &on.crit,       &on.duck,   &on.kangbaoji, &on.hit};
        uint32_t* pHalf[10] = {&half.HP,         &half.MP,   &half.attack, &half.defense,   &half.HP_recover,
                               &half.MP_recover, &half.crit, &half.duck,   &half.kangbaoji, &half.hit};
        if (e.bFlag) {
            for (int i = 0; i < 10; ++i) {
                *pOn[i] += v[i];
            }
            on.baojiadd += e.fBaoJiAdd;
            on.baojidef += e.fBaoJiDef;
        } else {
            for (int i = 0; i < 10; ++i) {
                AddHalf(*pHalf[i], v[i]);
            }
            // The two float attributes are halved without truncation, unlike the integer ones.
            half.baojiadd += e.fBaoJiAdd * 0.5f;
            half.baojidef += e.fBaoJiDef * 0.5f;
        }
    }
    // Added from the finished partial totals, so slot 0 carries the same truncation as slot 2.
    SPIRITATTRIBUTE& all = m_attributes[0];
    all.HP = on.HP + half.HP;
    all.MP = on.MP + half.MP;
    all.attack = on.attack + half.attack;
    all.defense = on.defense + half.defense;
    all.HP_recover = on.HP_recover + half.HP_recover;
    all.MP_recover = on.MP_recover + half.MP_recover;
    all.crit = on.crit + half.crit;
    all.duck = on.duck + half.duck;
    all.kangbaoji = on.kangbaoji + half.kangbaoji;
    all.hit = on.hit + half.hit;
    all.baojiadd = on.baojiadd + half.baojiadd;
    all.baojidef = on.baojidef + half.baojidef;
}

CEffect* CElvesMianPage::MakeElfModel(uint32_t dwID, bool bAttached, bool bFloatScale)
{
    // The caller owns the returned model and must delete it. Null comes back only when the book
    // table is missing, so callers that store the result must cope with that.
    const zConfigTable* pBook = GetSpritebookNewTable();
    if (!pBook) {
        return nullptr;
    }
    CEffect* pModel = new CEffect();
    pModel->SetEffectType(4);
    pModel->SetEffectLife(-1);
    pModel->SetModelID(pBook->cellToUInt32(dwID, "MODELID"));
    // The same cell is read as a float or as a whole number, depending on the caller: the default
    // model asks for the float, the deployed ones for the integer.
    pModel->SetScale(bFloatScale ? pBook->cellToFloat(dwID, "SPIRITSCALE")
                                 : static_cast<float>(pBook->cellToInt32(dwID, "SPIRITSCALE")));
    pModel->SetAnimScale(1.0f);
    pModel->SetDirAngle(pBook->cellToFloat(dwID, "DIRANGLE"));
    pModel->SetPosXYZ(pBook->cellToFloat(dwID, "PosX"), pBook->cellToFloat(dwID, "PosY"), 0.0f);
    pModel->ShowGroup(0, pBook->cellToInt32(dwID, "GROUPLEVEL"));
    if (bAttached) {
        // The attached effect is optional: when none is created, the model is returned without it.
        // Its angle and group come from columns of their own, separate from the body's.
        if (CEffect* pAttached = pModel->AddEffect(pBook->cellToUInt32(dwID, "EFFECT"), 1000, 11)) {
            pAttached->AmendTypeFixAngle(pBook->cellToFloat(dwID, "ROTATIONANGLE"));
            pAttached->ShowGroup(0, pBook->cellToInt32(dwID, "EFFECTGROUPLEVEL"));
        }
    }
    return pModel;
}

const char* elves::ElfPicturePath(uint32_t dwID)
{
    // Null stands both for a missing table and for a path that IsSafeAssetName turns down, so
    // callers must test the result before loading a picture.
    const zConfigTable* pSprite = GetSpriteNewTable();
    const char* pszPath = pSprite ? pSprite->cell(dwID, "IMAGE_PATH") : nullptr;
    return IsSafeAssetName(pszPath) ? pszPath : nullptr;
}

// ---- Extraction and cruise ----

int64_t CElvesMianPage::ServerNow(std::tm* pLocal)
{
    // Pass null when only the seconds are needed. The broken-down time uses the process's time
    // zone, as mktime does in RowTime and NextServerMidnight, so the results can be compared.
    const int64_t nNow = gm::GetServiceTimeUN();
    if (pLocal) {
        const time_t t = static_cast<time_t>(nNow);
        *pLocal = std::tm{};
        localtime_r(&t, pLocal);
    }
    return nNow;
}

uint32_t CElvesMianPage::NextServerMidnight()
{
    std::tm t{};
    const int64_t nNow = ServerNow(&t);
    // The following day's 00:00:00; mktime carries the day over month ends.
    t.tm_hour = 0;
    t.tm_min = 0;
    t.tm_sec = 0;
    t.tm_mday += 1;
    // Daylight saving may change overnight, so the flag copied from today is dropped and mktime
    // decides again. The day may then last 23 or 25 hours.
    t.tm_isdst = -1;
    const time_t midnight = mktime(&t);
    // If mktime fails, a full day is assumed.
    const int64_t nLeft = midnight == static_cast<time_t>(-1) ? 86400 : static_cast<int64_t>(midnight) - nNow;
    // The result is a moment on the vx::time millisecond clock, not a server time. At 23:00:00
    // server time 3600 seconds remain, so it lies 3,600,000 ms ahead. Compare it with GetCurTime,
    // never with ServerNow.
    return vx::time::GetCurTime() + static_cast<uint32_t>(std::max<int64_t>(nLeft, 0) * 1000);
}

const std::string* CElvesMianPage::PriceRow(const zConfigTable* pTable, int nSlot)
{
    const uint32_t dwNow = vx::time::GetCurTime();
    // The signed difference keeps the test right when the 32-bit clock wraps. The flag covers the
    // first call, when no scan time has been set yet.
    if (!m_bPriceScanned || static_cast<int32_t>(dwNow - m_dwNextPriceScan) >= 0) {
        m_bPriceScanned = true;
        m_dwNextPriceScan = dwNow + kPriceScanMs;
        // Zero marks a slot as not scanned. Both slots are reset together because they share one
        // timer.
        m_priceSerial[0] = m_priceSerial[1] = 0;
    }
    // A serial that hasn't changed means the stored answer still holds, including a null one, so a
    // table without a current row isn't searched on each call.
    if (m_priceSerial[nSlot] == pTable->serial()) {
        return m_pPriceRow[nSlot];
    }
    m_priceSerial[nSlot] = pTable->serial();
    m_pPriceRow[nSlot] = nullptr;
    const int64_t nNow = ServerNow(nullptr);
    for (const auto& row : pTable->rows()) {
        const int64_t nBegin = RowTime(pTable, row.first.c_str(), "begin");
        const int64_t nEnd = RowTime(pTable, row.first.c_str(), "end");
        // Both ends count as inside the period, and a row whose times can't be converted is
        // skipped. If periods overlap, the first row in the table's order wins.
        if (nBegin >= 0 && nEnd >= 0 && nBegin <= nNow && nNow <= nEnd) {
            // Points at the key inside the table's own rows, not at a copy, so it is valid only
            // while that table's rows exist. The serial check has to come before any reuse.
            m_pPriceRow[nSlot] = &row.first;
            break;
        }
    }
    return m_pPriceRow[nSlot];
}

int CElvesMianPage::PriceOf(const zConfigTable* pTable, int nSlot, const char* pszVar, int& nKind, int& nPrice)
{
    // A missing table returns 0 and leaves nKind and nPrice as the caller had them. With a table
    // but no current row the result is 1, with kind 2 and price 0.
    if (!pTable) {
        return 0;
    }
    nKind = 2;
    nPrice = 0;
    const std::string* pRow = PriceRow(pTable, nSlot);
    if (!pRow) {
        return 1;
    }
    // A nonzero variable selects the regular price, scaled by the icon and cut to a whole number:
    // 25 at scale 0.5 gives 12. Zero selects the first-price columns, which aren't scaled.
    if (Var(pszVar) != 0) {
        nKind = pTable->cellToInt32(pRow->c_str(), "type");
        nPrice = static_cast<int>(static_cast<float>(pTable->cellToInt32(pRow->c_str(), "price")) *
                                  m_luckyDrawIcon.fScale);
    } else {
        nKind = pTable->cellToInt32(pRow->c_str(), "firsttype");
        nPrice = pTable->cellToInt32(pRow->c_str(), "firstprice");
    }
    return 1;
}

int CElvesMianPage::GetElvesExtractingInformation(int& nKind, int& nPrice)
{
    return PriceOf(GetSpritelottopriceNewTable(), 0, "SPRITE_LOTTO_DAY_FIRST", nKind, nPrice);
}

int CElvesMianPage::GetElvesSpecialExtractingInformation(int& nKind, int& nPrice)
{
    return PriceOf(GetSpritelottopriceSpTable(), 1, "SPRITE_LOTTO_SP_DAY_FIRST", nKind, nPrice);
}

int CElvesMianPage::Conditions(int nKind, int nPrice) const
{
    CPlayer* p = Main();
    const uint32_t dwPrice = static_cast<uint32_t>(nPrice);
    // The result names what is short: 0 for money, 1 for gold, -1 for neither. Having exactly the
    // price is enough, and a missing player counts as short for both kinds.
    if (nKind == 0 && (!p || p->GetMoney() < dwPrice)) {
        return 0;
    }
    if (nKind == 1 && (!p || p->GetGold() < dwPrice)) {
        return 1;
    }
    return -1;
}

int CElvesMianPage::ExtractingConditions()
{
    // The price is read again just before the check, since the current row, the variable or the
    // scale may have changed since the last call.
    GetElvesExtractingInformation(m_nKind, m_nPrice);
    return Conditions(m_nKind, m_nPrice);
}

int CElvesMianPage::SpecialExtractingConditions()
{
    GetElvesSpecialExtractingInformation(m_nSpecialKind, m_nSpecialPrice);
    return Conditions(m_nSpecialKind, m_nSpecialPrice);
}

int CElvesMianPage::Extract(bool bSpecial)
{
    // Returns 1 only when the request was sent. A shortage of money ends in a toast, a shortage of
    // gold in a question box that leads to the mall; both return 0 and send nothing.
    const int nShort = bSpecial ? SpecialExtractingConditions() : ExtractingConditions();
    GameManager* gm = GameManager::GetInstance();
    if (nShort == 0) {
        gm->TNoastL(10293, kToastColour);
        return 0;
    }
    CInterface* pTable = Table();
    if (nShort == 1) {
        if (CMsgBoxPage* pBox = pTable ? pTable->GetMsgBoxPage() : nullptr) {
            pBox->Open(vx::language::GetStringByID(180371), EMSG_YESNO, &BuyGold, &BCancelBuy, 180431, 30137, 30140,
                       false, false);
            vx::ui::Dialog* pAttr = pTable->GetElvesAttributePage();
            // The box belongs to the attribute page when that one is visible, since the extraction
            // may be started from there too; otherwise to this page.
            pBox->SetParentDlg(pAttr && pAttr->IsVisible() ? pAttr : static_cast<vx::ui::Dialog*>(this));
        }
        return 0;
    }
    // A 74-byte message with request 263 at offset 6. The value at offset 10 tells the draws
    // apart, 2 for the special one and 1 for the ordinary one, and offset 54 holds all ones. The
    // rest stays zero.
    uint8_t cmd[74] = {};
    cmd[0] = 1;
    cmd[1] = Cmd::MSG_CG_MESSAGEEXT;
    Put32(cmd, 6, 263);
    Put32(cmd, 10, bSpecial ? 2u : 1u);
    Put32(cmd, 54, 0xFFFFFFFFu);
    gm->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,ntype:%d]\n", 1, 247, 0);
    m_dwLastRequest = 263;
    return 1;
}

int CElvesMianPage::SpiritExtracting() { return Extract(false); }

int CElvesMianPage::SpiritSpecialExtracting() { return Extract(true); }

void CElvesMianPage::SendCruise(const ELVESDATA& elf)
{
    // Same head as the other requests, with number 261, followed by the elf's id at offset 10 and
    // its serial at 14.
    uint8_t cmd[26] = {};
    cmd[0] = 1;
    cmd[1] = Cmd::MSG_CG_MESSAGEEXT;
    Put32(cmd, 6, 261);
    Put32(cmd, 10, elf.dwID);
    Put32(cmd, 14, elf.dwSerial);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,ntype:%d]\n", 1, 247,
                          static_cast<int>(elf.dwSerial));
    m_dwLastRequest = 261;
}

// ---- Touches ----

void CElvesMianPage::CellPress(const cc::CCPoint& pt)
{
    for (int s = 0; s < 3; ++s) {
        const ELVESDATA* e = ListEntry(static_cast<size_t>(CellEntry(s)));
        // The list has no gaps, so the first missing row means the rows after it are empty too.
        if (!e) {
            break;
        }
        const unsigned int u = static_cast<unsigned int>(s);
        int* pPress = nullptr;
        // The order decides which action wins, and only one is marked per touch. A condition that
        // fails passes the touch on: on an elf at its top star the star area isn't taken, and the
        // point is still tried against the other three.
        if (In(this, 4000 + u, pt) && static_cast<int>(e->dwStar) < e->nMaxStar) {
            pPress = &m_nStarPress;
        } else if (In(this, 4036 + u, pt) && e->nCruiseID != 0) {
            pPress = &m_nCruisePress;
        } else if (In(this, 4027 + u, pt) && static_cast<int>(e->dwLevel) < e->nMaxLevel) {
            pPress = &m_nFeedPress;
        } else if (In(this, 4012 + u, pt)) {
            pPress = &m_nAttrPress;
        }
        if (pPress) {
            *pPress = s;
            PlayUiSoundEffect(3);
            return;
        }
    }
}

bool CElvesMianPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // One finger is followed at a time; a second is ignored here until the first is lifted. The
    // base dialog has already handled the touch by then.
    if (!IsVisible() || !pTouch || m_nTouchID != -1) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    if (In(this, 1016, pt)) {
        m_nViewPress = 1;
        PlayUiSoundEffect(3);
        return bResult;
    }
    if (In(this, 2002, pt)) {
        if (auto* pTip = dynamic_cast<vx::ui::TextEx*>(GetControl(1029))) {
            pTip->SetText(vx::language::GetStringByID(10745));
        }
        m_bTipShown = true;
    } else if (m_nUnlocked <= 2 && In(this, 1020u + static_cast<unsigned int>(m_nUnlocked), pt)) {
        m_nUnlockPress = 1;
        PlayUiSoundEffect(3);
        return bResult;
    }
    // While the attribute view is on, the arrows and the elf cells don't react.
    if (m_bAttributeView) {
        return bResult;
    }
    if (In(this, 1014, pt)) {
        m_nArrowPress = 0;
        PlayUiSoundEffect(3);
    }
    if (In(this, 1015, pt)) {
        m_nArrowPress = 1;
        PlayUiSoundEffect(3);
        return bResult;
    }
    CellPress(pt);
    return bResult;
}

bool CElvesMianPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    // Moving only cancels: leaving a control clears its press, and sliding back doesn't set it
    // again. That lets TouchEnded trust the press fields without testing the position.
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nViewPress == 1 && !In(this, 1016, pt)) {
        m_nViewPress = -1;
    }
    if (m_bTipShown && !In(this, 2002, pt)) {
        if (auto* pTip = dynamic_cast<vx::ui::TextEx*>(GetControl(1029))) {
            pTip->SetText("");
        }
        m_bTipShown = false;
    }
    if (m_nUnlockPress == 1 && !In(this, 1020u + static_cast<unsigned int>(m_nUnlocked), pt)) {
        m_nUnlockPress = -1;
    }
    if (m_bAttributeView) {
        return bResult;
    }
    if (m_nArrowPress != -1 && !In(this, m_nArrowPress == 0 ? 1014u : 1015u, pt)) {
        m_nArrowPress = -1;
    }
    // Pairs each press field with the first control id of its row of three, so a feed press of 2
    // is checked against 4029. The base ids must match those in CellPress.
    const struct {
        int* pPress;
        unsigned int nBase;
    } cells[4] = {{&m_nStarPress, 4000}, {&m_nCruisePress, 4036}, {&m_nFeedPress, 4027}, {&m_nAttrPress, 4012}};
    for (const auto& c : cells) {
        if (*c.pPress != -1 && !In(this, c.nBase + static_cast<unsigned int>(*c.pPress), pt)) {
            *c.pPress = -1;
        }
    }
    return bResult;
}

void CElvesMianPage::CellRelease()
{
    CInterface* pTable = Table();
    // The presses are copied and cleared before any page opens, so every way out of this method
    // leaves none held.
    const int nPressed[4] = {m_nStarPress, m_nCruisePress, m_nAttrPress, m_nFeedPress};
    m_nStarPress = m_nCruisePress = m_nAttrPress = m_nFeedPress = -1;
    for (int kind = 0; kind < 4; ++kind) {
        if (nPressed[kind] < 0) {
            continue;
        }
        // Looked up again by row rather than remembered from the press, because the list may have
        // changed while the finger was down. If the row is now empty, the tap does nothing.
        const ELVESDATA* e = ListEntry(static_cast<size_t>(CellEntry(nPressed[kind])));
        if (!e || !pTable) {
            return;
        }
        switch (kind) {
        case 0:
            pTable->GetElvesLStarPage()->Open(*e, 0);
            break;
        case 1:
            // The end time is on the GetCurTime clock, and 0 means no cruise. With an end of 5000,
            // a tap at 2000 leaves 3000 and opens the attribute page; at 6000 the difference is
            // -1000 and a new cruise is requested. The signed cast keeps this right across a wrap
            // of the clock.
            if (e->dwCruiseEnd != 0 && static_cast<int32_t>(e->dwCruiseEnd - vx::time::GetCurTime()) > 0) {
                pTable->GetElvesAttributePage()->Open(*e, true, true, true);
            } else {
                SendCruise(*e);
            }
            break;
        case 2:
            pTable->GetElvesAttributePage()->Open(*e, true, true, false);
            break;
        default:
            pTable->GetElvesFeedingPage()->Open(*e);
            break;
        }
        return;
    }
}

bool CElvesMianPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Freed before any of the returns below, or the page would refuse every later touch.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    CInterface* pTable = Table();
    if (m_nViewPress == 1) {
        m_nViewPress = -1;
        m_bAttributeView = !m_bAttributeView;
        // The totals are worked out only when the view is switched on; switching it off hands over
        // the ones from before.
        if (m_bAttributeView) {
            ComputeAttributeTotals();
        }
        if (CElvesDetailsPage* pDetails = pTable ? pTable->GetElvesDetailsPage() : nullptr) {
            pDetails->Open(m_attributes, 3);
            pDetails->BeginPopup();
        }
        return bResult;
    }
    if (m_nUnlockPress == 1) {
        m_nUnlockPress = -1;
        CMsgBoxPage* pBox = pTable ? pTable->GetMsgBoxPage() : nullptr;
        // With no slot unlocked the tap ends without a question.
        if (m_nUnlocked != 0 && pBox) {
            const zConfigTable* pVip = GetVipFunctionTable();
            // The table row depends on the slot asked for: 16 when one is unlocked, 17 when two
            // are. The text then names slot m_nUnlocked + 1. Without the table the level shown is
            // 0.
            const int nVip = pVip ? pVip->cellToInt32(m_nUnlocked == 1 ? 16u : 17u, "vip_level") : 0;
            char szText[256];
            vx::format::Format(szText, sizeof(szText), vx::language::GetStringByID(10699), nVip, m_nUnlocked + 1);
            pBox->Open(szText, EMSG_YESNO, &BuyGold, &BCancelBuy, 30136, 30137, 30140, false, false);
            pBox->SetParentDlg(this);
            // Closing the box counts as a cancel, so the elf page still comes back to the front.
            pBox->SetCloseEvent(&BCancelBuy);
        }
        return bResult;
    }
    if (m_bTipShown) {
        if (auto* pTip = dynamic_cast<vx::ui::TextEx*>(GetControl(1029))) {
            pTip->SetText("");
        }
        m_bTipShown = false;
        return bResult;
    }
    const bool bCell = m_nStarPress != -1 || m_nCruisePress != -1 || m_nFeedPress != -1 || m_nAttrPress != -1;
    if (!m_bAttributeView && m_nArrowPress != -1) {
        // Paging stops at both ends: on page 3 of 3 forward stays at 3. With an empty list the
        // page count is 0 and min() yields 0, which the next line lifts back to 1.
        m_nCurPage = m_nArrowPress == 0 ? std::max(1, m_nCurPage - 1) : std::min(m_nPageCount, m_nCurPage + 1);
        m_nCurPage = std::max(1, m_nCurPage);
        m_nArrowPress = -1;
        // An arrow press takes precedence: a cell marked by the same touch is dropped rather than
        // opened.
        m_nStarPress = m_nCruisePress = m_nFeedPress = m_nAttrPress = -1;
    } else if (!m_bAttributeView && bCell) {
        CellRelease();
    } else if (In(this, 1006, pt)) {
        OpenGoodsLockPage(this, "gold", -1, 1, 0, 0, 0);
    } else if (In(this, 1007, pt)) {
        OpenGoodsLockPage(this, "shengmingjinghua", -1, 1, 0, 0, 0);
    }
    return bResult;
}

void CElvesMianPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // A control that is missing or isn't a button counts as not clicked. The chain below acts on
    // at most one button per call.
    auto clicked = [this](unsigned int nID) {
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(nID));
        return p && p->TestClick();
    };
    if (clicked(1002)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (clicked(2000)) {
        PlayUiSoundEffect(3);
        // This page closes before the catalogue opens. The current page number goes along so that
        // the catalogue's back button can return to it.
        Close();
        if (CInterface* pTable = Table()) {
            pTable->GetElvesMapPage()->Open(m_nCurPage, 1);
        }
    } else if (clicked(2001)) {
        PlayUiSoundEffect(3);
        // The result isn't needed, since Extract shows its own toast or question box when funds
        // are short.
        SpiritExtracting();
    } else if (clicked(2003)) {
        PlayUiSoundEffect(3);
        SpiritSpecialExtracting();
    }
}
