/*
 * Shows a gift page whose contents come from config tables, along with drawing and touch helpers
 * in the chargegift namespace that take a page's state by reference. Open runs Initialize, which
 * turns table rows into reward slots, title properties and a skill map and loads the textures; the
 * page pops up only if that returns 1. Render then draws from those members each frame and reads
 * the player's charge and claim variables anew, so the button follows them without a reopen. The
 * touch overrides share one followed finger ID, which TouchDown takes and TouchUp gives back.
 * Close drops the skills and textures, so Initialize has to run again before the next showing.
 */
#include "interface/activities/FirstFlushPage.h"

#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/activities/HonourEnjoyPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace chargegift {

namespace {

// Quality frame icons of image set 15 for qualities 0 to 5.
const unsigned int kQualityFrames[6] = {4, 5, 6, 7, 8, 17};

// Tells DrawReward which goods types get a quality frame. Types outside the list, such as 4, 8 and
// 9, show their icon without one.
bool Framed(int nType)
{
    switch (nType) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
    case 12:
    case 13:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The name is stored only after the guard, so a missing name or table gives a default slot with an
// empty strName. DrawReward and TouchDown both test that empty name to recognise a slot without
// goods.
RewardGoods ReadReward(const char* pszName, int nCount)
{
    RewardGoods r;
    const zConfigTable* t = GetGoodsTable();
    if (!pszName || !*pszName || !t) {
        return r;
    }
    r.strName = pszName;
    r.nImageSet = t->cellToInt32(pszName, "imagesetid");
    r.nIcon = t->cellToInt32(pszName, "iconid");
    r.nQuality = t->cellToInt32(pszName, "pinzhi");
    // Larger qualities fall back to 0. Negative values pass through, and DrawReward gives any
    // quality outside 0 to 5 frame 4, so the frame array is not read out of range.
    if (r.nQuality > 6) {
        r.nQuality = 0;
    }
    r.nType = t->cellToInt32(pszName, "goodstype");
    r.nNameID = t->cellToInt32(pszName, "nameid");
    r.nCount = nCount;
    return r;
}

// Parses entries of the form id:value joined by '@'. With n = 2, "a:5@b:7" fills both outputs with
// the values 5 and 7. A malformed entry still uses up its index, so "a@b:7" leaves the first
// output at zero and puts 7 in the second.
void ReadTitleProperties(const char* pszTitle, TitleProperty* pOut, int n)
{
    // Clearing comes before the table checks, so an early return also leaves zeros and not the
    // values of an earlier title.
    for (int i = 0; i < n; ++i) {
        pOut[i] = TitleProperty();
    }
    const zConfigTable* pTitles = GetTitleTable();
    const zConfigTable* pOrder = GetAttributeOrderTable();
    if (!pszTitle || !*pszTitle || !pTitles || !pOrder) {
        return;
    }
    const char* p = pTitles->cell(pszTitle, "property");
    for (int i = 0; i < n && *p; ++i) {
        const char* pEnd = std::strchr(p, '@');
        const size_t nLen = pEnd ? static_cast<size_t>(pEnd - p) : std::strlen(p);
        // The buffer starts zeroed and at most 127 bytes are copied, so the text stays terminated
        // even when a longer entry is cut.
        char szEntry[128] = {};
        std::memcpy(szEntry, p, nLen < sizeof(szEntry) - 1 ? nLen : sizeof(szEntry) - 1);
        // Steps past the '@', or onto the final terminator after the last entry, which ends the
        // loop.
        p = pEnd ? pEnd + 1 : p + nLen;
        char* pColon = std::strchr(szEntry, ':');
        // An entry counts only with exactly two parts.
        if (!pColon || std::strchr(pColon + 1, ':')) {
            continue;
        }
        *pColon = '\0';
        // The identifier is looked up in a column to find its row name. An unknown identifier
        // gives name ID 0 but keeps its value; DrawGeneral needs both to be nonzero, so such an
        // entry is not shown.
        const char* pszRow = pOrder->cellindex("IDENTIFIC", szEntry);
        pOut[i].nNameID = *pszRow ? pOrder->cellToInt32(pszRow, "ATTRIBUTENAME") : 0;
        pOut[i].nValue = std::atoi(pColon + 1);
    }
}

// Draws in layers: back, frame, icon, then texts. pszBuf is scratch space of the caller and is
// overwritten with the count. An outline of 0 means that the count gets a black outline and the
// name is drawn in plain black, in which case dwColor affects just the count.
void DrawReward(vx::ui::TypeFont* pFont, const RewardGoods& r, const RECTF& rc, float fCountScale, float fNameScale,
                uint32_t dwColor, uint32_t dwOutline, char* pszBuf, size_t nBuf)
{
    // The back is drawn before the empty test, so a slot without goods still shows its place.
    hud::Icon(15, 18, rc);
    if (r.strName.empty()) {
        return;
    }
    if (Framed(r.nType)) {
        const unsigned int nFrame = r.nQuality >= 0 && r.nQuality <= 5 ? kQualityFrames[r.nQuality] : 4u;
        hud::Icon(15, nFrame, hud::Grow(rc, -5.0f));
    }
    hud::Icon(static_cast<unsigned int>(r.nImageSet), static_cast<unsigned int>(r.nIcon), hud::Grow(rc, -8.0f));
    const float fs = static_cast<float>(pFont->GetFontSize());
    FormatCut(pszBuf, nBuf, "%d", r.nCount);
    pFont->BeginRenderText();
    const float wCount = pFont->GetWidthFromString(pszBuf) * fCountScale;
    // The count is outlined so that it reads over any icon.
    pFont->RenderText(rc.right - wCount - 2.0f, rc.top + 2.0f, pszBuf, dwColor, dwOutline != 0 ? dwOutline : 0xff000000u,
                      1.0f, fCountScale);
    const char* pszName = hud::Text(r.nNameID);
    // The name box is 30 units wider than the slot on both sides and ends 5 units before its top
    // value. With rc.top 200, font size 20 and scale 0.9 it runs from 177 to 195.
    const RECTF rcName{rc.left - 30.0f, rc.right + 30.0f, rc.top - 5.0f - fs * fNameScale, rc.top - 5.0f};
    if (dwOutline != 0) {
        pFont->RenderText(rcName, pszName, dwColor, dwOutline, 1.0f, fNameScale);
    } else {
        pFont->RenderText(rcName, pszName, 0xff000000u, fNameScale);
    }
    pFont->EndRenderText();
}

void DrawTitleBar(vx::ui::TypeFont* pFont, unsigned int hTexture, const RECTF& rc)
{
    // Without a texture the bar is left out, but the title text is still drawn.
    if (hTexture != 0) {
        const float w = hud::Width(rc) / 2.0f;
        vx::graphics::RenderTexture(rc.left, rc.top, w, hud::Height(rc), 0xffffffffu, hTexture, false, false, false);
        vx::graphics::RenderTexture(rc.left + w, rc.top, w, hud::Height(rc), 0xffffffffu, hTexture, true, false,
                                    false);
    }
    pFont->BeginRenderText();
    pFont->RenderText(rc, hud::Text(40271), 0xfff9eacdu, 0xfff9eacdu, 0xffea8326u, 0xffea8326u, 0xff000000u, 1.0f,
                      1.5f);
    pFont->EndRenderText();
}

int ClaimLabel(bool bCharged, bool bClaimed)
{
    // The charge is tested first, so a player who has not charged gets 11720 whatever bClaimed
    // says.
    return !bCharged ? 11720 : !bClaimed ? 40640 : 11721;
}

void LoadArt(unsigned int& hTitleBar, unsigned int hHalves[2], uint16_t wFrame1[9])
{
    // Initialize may run again while old handles are still held; freeing them before they are
    // overwritten keeps those textures from leaking.
    FreeArt(hTitleBar, hHalves);
    hTitleBar = vx::graphics::CreateTexture("EngineConfig/biaoti_2.jpg", false);
    hHalves[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    hHalves[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", wFrame1);
}

// Runs before the first load, while the handles are still 0, and again from Close and the
// destructor, so it relies on DeleteTexture accepting handles that hold no texture.
void FreeArt(unsigned int& hTitleBar, unsigned int hHalves[2])
{
    vx::graphics::DeleteTexture(hTitleBar);
    vx::graphics::DeleteTexture(hHalves[0]);
    vx::graphics::DeleteTexture(hHalves[1]);
}

// A true result tells HandleInput to stop, so no other button of a page that has just closed is
// handled in the same pass.
bool CloseClicked(vx::ui::Dialog* pPage)
{
    if (!loginui::Clicked(pPage->GetControl(1000))) {
        return false;
    }
    PlayUiSoundEffect(2);
    pPage->Close();
    return true;
}

bool TouchDown(vx::ui::Dialog* pPage, cc::CCTouch* pTouch, int& nTouchID, int& nTabPressed, int& nSelected,
               unsigned int nTab, unsigned int nFirstSlot, const RewardGoods* pRewards, int nSlots)
{
    if (!pTouch || !pPage->IsVisible()) {
        return false;
    }
    // An ID of -1 means that no finger is followed. The first finger down is taken even if it
    // lands on nothing, and others are ignored until TouchUp frees the ID.
    if (nTouchID == -1) {
        nTouchID = pTouch->getID();
    } else if (nTouchID != pTouch->getID()) {
        return false;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The tab is tested before the slots and returns at once, so a single press cannot set both
    // the tab and a selection.
    if (hud::Inside(hud::Rect(pPage, nTab), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        nTabPressed = 1;
        return false;
    }
    for (int i = 0; i < nSlots; ++i) {
        if (hud::Inside(hud::Rect(pPage, nFirstSlot + static_cast<unsigned int>(i)), pt.x, pt.y)) {
            // An empty slot selects nothing and tests nothing else.
            if (!pRewards[i].strName.empty()) {
                PlayUiSoundEffect(3);
                nSelected = i;
            }
            return false;
        }
    }
    return true;
}

int TouchUp(vx::ui::Dialog* pPage, cc::CCTouch* pTouch, int& nTouchID, int& nTabPressed, int& nSelected,
            const RewardGoods* pRewards)
{
    if (!pTouch || !pPage->IsVisible() || pTouch->getID() != nTouchID) {
        return 0;
    }
    // The finger is released before any action, so the state is ready for a new press whichever
    // branch follows.
    nTouchID = -1;
    if (nTabPressed == 1) {
        nTabPressed = -1;
        pPage->Close();
        return 1;
    }
    if (nSelected >= 0) {
        // nSelected was set by TouchDown for a filled slot and is reset by TouchMoved when the
        // finger leaves it, so the name passed here is not empty.
        OpenGoodsLockPage(pPage, pRewards[nSelected].strName.c_str(), -1, 1, 0, 0, 0);
        nSelected = -1;
        return 2;
    }
    return 3;
}

}  // namespace chargegift

namespace {

using pages::Main;

// Without a player every variable reads as 0, which the page treats as neither charged nor
// claimed.
int Var(const char* pszName)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(pszName) : 0;
}

}  // namespace

CFirstFlushPage::CFirstFlushPage()
{
    m_anim.dwAnimID = 16;
}

CFirstFlushPage::~CFirstFlushPage()
{
    FreeTextures();
}

void CFirstFlushPage::FreeTextures()
{
    chargegift::FreeArt(m_hTitleBar, m_hHalves);
    vx::graphics::DeleteTexture(m_hGeneral);
}

bool CFirstFlushPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    if (vx::ui::Window* p = GetControl(4004)) {
        p->ShowWindow(false);
    }
    // The font may still be null here; Render asks for it again before drawing.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return bLoaded;
}

int CFirstFlushPage::Initialize()
{
    const zConfigTable* pSkills = GetSkillTable();
    const zConfigTable* pGenerals = GetGeneralTable();
    const zConfigTable* pRewards = GetShouChongRewardTable();
    // Checks the tables together before anything is loaded. The code below uses these pointers
    // without further tests, and a failure here leaves no new textures behind.
    if (!Main() || !pSkills || !GetGoodsTable() || !GetTitleTable() || !pGenerals || !GetAttributeOrderTable() ||
        !pRewards || !GetShoppingMallSellTable()) {
        return 0;
    }
    m_anim.dwCurTime = 0;
    m_anim.dwTimes = 0;
    // The general and the title are taken from row 1 alone, while the goods come from rows 1 to 4.
    // If either is missing the page does not open.
    m_nGeneralID = pRewards->cellToInt32(1u, "GeneralId");
    m_strTitle = pRewards->cell(1u, "OrigTitleName");
    if (m_nGeneralID == 0 || m_strTitle.empty()) {
        return 0;
    }
    const uint32_t nGeneral = static_cast<uint32_t>(m_nGeneralID);
    // Each opening starts from the table's angle, so turns made by dragging do not carry over.
    m_fDirection = pGenerals->cellToFloat(nGeneral, "dirangle");
    chargegift::ReadTitleProperties(m_strTitle.c_str(), m_props, 2);
    // TouchUp ignores touches on a hidden page, so a finger held while the page closed would keep
    // its ID. Without this reset the reopened page could ignore new fingers.
    m_nTouchID = m_nRotateTouchID = m_nTabPressed = m_nSelected = -1;
    m_fSkillRowHeight = hud::Height(hud::Rect(this, 4007));

    // The map must be emptied first, because emplace keeps existing keys and old skills would win
    // over the new ones.
    m_mapSkills.clear();
    const char* p = pGenerals->cell(nGeneral, "skills");
    // Entries have the form order:skill, joined by '@', and malformed ones are skipped. The map
    // sorts by the order number, so "2:105@1:77" lists skill 77 before skill 105.
    while (*p) {
        const char* pEnd = std::strchr(p, '@');
        const size_t nLen = pEnd ? static_cast<size_t>(pEnd - p) : std::strlen(p);
        char szEntry[64] = {};
        std::memcpy(szEntry, p, nLen < sizeof(szEntry) - 1 ? nLen : sizeof(szEntry) - 1);
        p = pEnd ? pEnd + 1 : p + nLen;
        char* pColon = std::strchr(szEntry, ':');
        if (!pColon || std::strchr(pColon + 1, ':')) {
            continue;
        }
        *pColon = '\0';
        const unsigned int nOrder = static_cast<unsigned int>(std::strtoul(szEntry, nullptr, 10));
        GENERALSKILL s;
        s.nSkillID = static_cast<unsigned int>(std::strtoul(pColon + 1, nullptr, 10));
        s.nNameID = pSkills->cellToUInt32(s.nSkillID, "SKILLNAME");
        s.nImageSet = pSkills->cellToUInt32(s.nSkillID, "IMAGESETID");
        s.nIcon = pSkills->cellToUInt32(s.nSkillID, "SKILLNORMALICON");
        s.nType = pSkills->cellToUInt32(s.nSkillID, "TYPE");
        // An order number already present keeps its first skill.
        m_mapSkills.emplace(nOrder, s);
    }

    // Table rows count from 1 and the array from 0, hence i + 1.
    for (uint32_t i = 0; i < 4; ++i) {
        m_rewards[i] = chargegift::ReadReward(pRewards->cell(i + 1, "OrigGoodsName"),
                                              pRewards->cellToInt32(i + 1, "GoodsNum"));
    }
    // The general's background is not part of the shared art that LoadArt frees, so its old
    // texture is deleted separately.
    vx::graphics::DeleteTexture(m_hGeneral);
    chargegift::LoadArt(m_hTitleBar, m_hHalves, m_wFrame1);
    m_hGeneral = vx::graphics::CreateTexture("interfacetexture/beijing_5.jpg", false);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wFrame8);
    return 1;
}

void CFirstFlushPage::Open()
{
    if (IsVisible()) {
        return;
    }
    PlayUiSoundEffect(1);
    if (Initialize() == 1) {
        BeginPopup();
    }
}

void CFirstFlushPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the popup only when this page is the current one; otherwise another dialog's popup
    // would be ended.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    m_mapSkills.clear();
    FreeTextures();
}

void CFirstFlushPage::HandleInput()
{
    if (!IsVisible() || chargegift::CloseClicked(this)) {
        return;
    }
    if (loginui::Clicked(GetControl(1004))) {
        PlayUiSoundEffect(3);
        // With no charge the button closes this page and opens the mall. With a charge and no
        // claim it runs the scene script and the page stays open. With both set it does nothing.
        if (Var("DW_FIRST_CHARGE") < 1) {
            Close();
            OpenCShoppingMallPage(0, nullptr);
        } else if (Var("FM_FIRST_CHARGE_REWARD") < 1) {
            if (CScene* pScene = gm::GetCurrentScene()) {
                pScene->ExcuteScriptFunction("s_chargereward", "first_charge");
            }
        }
    }
}

// ---- Touches ----

bool CFirstFlushPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // True means that the followed finger hit neither the tab nor a slot, so only such a press can
    // start turning the model.
    if (!chargegift::TouchDown(this, pTouch, m_nTouchID, m_nTabPressed, m_nSelected, 2001, 3004, m_rewards, 4)) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 4006), pt.x, pt.y)) {
        m_nRotateTouchID = pTouch->getID();
    }
    return bResult;
}

bool CFirstFlushPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible() || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Leaving the tab or slot cancels the press for good; sliding back does not restore it, so
    // lifting there opens nothing.
    if (m_nTabPressed == 1) {
        if (!hud::Inside(hud::Rect(this, 2001), pt.x, pt.y)) {
            m_nTabPressed = -1;
        }
    } else if (m_nSelected >= 0) {
        if (!hud::Inside(hud::Rect(this, 3004 + m_nSelected), pt.x, pt.y)) {
            m_nSelected = -1;
        }
    } else if (pTouch->getID() == m_nRotateTouchID) {
        // One unit of sideways movement changes the angle by one: a drag from x 100 to x 110
        // lowers it by 10.
        m_fDirection -= pt.x - pTouch->getPreviousLocation().x;
    }
    return bResult;
}

bool CFirstFlushPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    const int nUp = chargegift::TouchUp(this, pTouch, m_nTouchID, m_nTabPressed, m_nSelected, m_rewards);
    // TouchUp has already closed this page, so the honour page opens after it and not on top of
    // it.
    if (nUp == 1) {
        CInterface* t = gm::GetInterface();
        if (vx::ui::Dialog* pHonour = t ? t->GetHonourEnjoyPage() : nullptr) {
            pHonour->Open();
        }
    } else if (nUp == 3 && m_nRotateTouchID == pTouch->getID()) {
        m_nRotateTouchID = -1;
    }
    return bResult;
}

// ---- Drawing ----

void CFirstFlushPage::DrawGeneral()
{
    const zConfigTable* pGenerals = GetGeneralTable();
    if (!pGenerals) {
        return;
    }
    const uint32_t g = static_cast<uint32_t>(m_nGeneralID);
    if (m_hGeneral != 0) {
        const RECTF rc = hud::Rect(this, 4003);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xffffffffu, m_hGeneral, false);
    }
    // Colours 1 to 4 select a name template in order, so colour 3 uses text 11025; other values
    // use the first. The chosen text is a format string that receives the general's name.
    static const int kNameTexts[4] = {11023, 11024, 11025, 11026};
    const int nColor = pGenerals->cellToInt32(g, "color");
    const int nTemplate = nColor >= 1 && nColor <= 4 ? kNameTexts[nColor - 1] : 11023;
    FormatCut(m_szText, sizeof(m_szText), hud::Text(nTemplate), hud::Text(pGenerals->cellToInt32(g, "nameid")));
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 4005), m_szText, 0xffffffffu, 0xff000000u, 1.0f, 1.1f);
    m_pFont->RenderText(hud::Rect(this, 4011), hud::Text(13121), 0xffffffffu, 0.8f);
    m_pFont->RenderText(hud::Rect(this, 4000), hud::Text(11021), 0xffffffffu, 1.0f);
    for (int i = 0; i < 2; ++i) {
        // A property lacking a name or a value leaves its own line blank; the other one does not
        // move up.
        if (m_props[i].nNameID != 0 && m_props[i].nValue != 0) {
            FormatCut(m_szText, sizeof(m_szText), hud::Text(11022), hud::Text(m_props[i].nNameID), m_props[i].nValue);
            m_pFont->RenderText(hud::Rect(this, 4001 + i), m_szText, 0xffffffffu, 0.9f);
        }
    }
    m_pFont->EndRenderText();
}

void CFirstFlushPage::DrawSkills()
{
    int k = 0;
    for (const auto& entry : m_mapSkills) {
        const GENERALSKILL& s = entry.second;
        // Rows are shifted toward smaller y from the first row's controls. With a row height of 40
        // the third skill, k = 2, is moved by 80.
        const float d = static_cast<float>(k) * m_fSkillRowHeight;
        ++k;
        if (s.nImageSet != 0) {
            hud::Icon(s.nImageSet, s.nIcon, hud::Moved(hud::Rect(this, 4008), 0.0f, -d));
        }
        // Types 0, 1 and 2 use icons 35, 36 and 37 of set 2. The type is unsigned, so this one
        // test bounds it, and larger types get no badge.
        if (s.nType <= 2) {
            hud::Icon(2, 35 + s.nType, hud::Moved(hud::Rect(this, 4009), 0.0f, -d));
        }
        m_pFont->BeginRenderText();
        const RECTF rc = hud::Moved(hud::Rect(this, 4010), 0.0f, -d);
        m_pFont->RenderText(rc.left, rc.top, hud::Text(static_cast<int>(s.nNameID)), 0xffffffffu, 0.7f);
        m_pFont->EndRenderText();
    }
}

void CFirstFlushPage::DrawClaimButton()
{
    // Both variables are read every frame, so the label, the enabled state and the animation
    // change as soon as a claim is recorded.
    const bool bCharged = Var("DW_FIRST_CHARGE") >= 1;
    const bool bClaimed = Var("FM_FIRST_CHARGE_REWARD") >= 1;
    vx::ui::Window* pButton = GetControl(1004);
    if (!pButton) {
        return;
    }
    pButton->Enable(!bClaimed);
    const RECTF rc = hud::Rect(pButton);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc, hud::Text(chargegift::ClaimLabel(bCharged, bClaimed)), 0xff000000u, 1.0f);
    m_pFont->EndRenderText();
    if (!bClaimed) {
        // The animation's clock advances only while the reward is unclaimed, and Initialize sets
        // it back to 0.
        m_anim.dwCurTime += static_cast<uint32_t>(vx::time::GetTimeElapse());
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, m_anim, 0xffffffffu, 1.0f);
    }
}

void CFirstFlushPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
        if (!m_pFont) {
            return;
        }
    }
    // Later calls draw over earlier ones, so the backgrounds and frames come before DrawControl,
    // and the claim label after it to stay readable on the button.
    hud::Halves(m_hHalves[0], m_hHalves[1]);
    DrawBackGround();
    chargegift::DrawTitleBar(m_pFont, m_hTitleBar, hud::Rect(this, 1001));
    hud::Frame(0, m_wFrame1, hud::Rect(this, 1002));
    hud::Frame(0, m_wFrame8, hud::Rect(this, 1003));
    hud::Icon(6, 3, hud::Rect(this, 2000));
    const RECTF rcTab = hud::Rect(this, 2001);
    hud::Icon(6, 2, m_nTabPressed == 1 ? hud::Grow(rcTab, 5.0f) : rcTab);

    const zConfigTable* pSell = GetShoppingMallSellTable();
    FormatCut(m_szText, sizeof(m_szText), hud::Text(11019), pSell ? pSell->cellToInt32(1u, "SELLDEMAND") : 0);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 3000), m_szText, 0xffffffffu, 0xff8a2a00u, 1.0f, 1.1f);
    m_pFont->RenderText(hud::Rect(this, 3001), hud::Text(11020), 0xffffffffu, 1.0f);
    m_pFont->RenderText(hud::Rect(this, 3002), hud::Text(11017), 0xffffffffu, 1.0f);
    m_pFont->RenderText(hud::Rect(this, 3003), hud::Text(11018), 0xffffffffu, 1.0f);
    m_pFont->EndRenderText();
    // m_szText is reused as the scratch buffer for each slot, so nothing may rely on its earlier
    // contents after this loop.
    for (int i = 0; i < 4; ++i) {
        chargegift::DrawReward(m_pFont, m_rewards[i], hud::Rect(this, 3004 + i), 0.8f, 0.9f, 0xffffffffu, 0, m_szText,
                               sizeof(m_szText));
    }
    if (const zConfigTable* pTitles = GetTitleTable()) {
        const char* t = m_strTitle.c_str();
        hud::Icon(pTitles->cellToUInt32(t, "imagesetid"), pTitles->cellToUInt32(t, "iconid"), hud::Rect(this, 3008));
    }
    DrawGeneral();
    DrawControl();
    DrawSkills();
    DrawClaimButton();
    DrawForeground();

    const zConfigTable* pGenerals = GetGeneralTable();
    CInterface* pTable = gm::GetInterface();
    CMilitaryOfficerMainPage* pGeneralsPage = pTable ? pTable->GetMilitaryOfficerMainPage() : nullptr;
    if (pGenerals && pGeneralsPage) {
        const uint32_t g = static_cast<uint32_t>(m_nGeneralID);
        // The ring effect is drawn before the model, and the model uses area 4006, the same area
        // in which TouchBegan accepts a turning drag.
        pGeneralsPage->DisplayApertureEffect(pGenerals->cellToUInt32(g, "attachpointdown"), hud::Rect(this, 4012));
        // Kept static so that the string is not built again on every frame.
        static const std::string kAnim = "fs000";
        pGeneralsPage->MilitaryOfficerMoldRender(
            pGenerals->cellToUInt32(g, "modelid"), pGenerals->cellToInt32(g, "grouplevel"), hud::Rect(this, 4006),
            m_fDirection, pGenerals->cellToFloat(g, "modelscale"), kAnim,
            pGenerals->cellToInt32(g, "attachpointhandlefthold"), pGenerals->cellToInt32(g, "leftgroup"),
            pGenerals->cellToInt32(g, "attachpointhandrighthold"), pGenerals->cellToInt32(g, "rightgroup"), 0);
    }
}
