// Summon boss page.
//   Opening: Create, Open, InitData, Close
//   Frame: Render, DrawCard, DrawButtomInfo
//   Input: HandleInput, the touches, TouchSummon, SummonBoss, EnterFight

#include "interface/dungeons/SummonBossPage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
using pages::Text;
using pages::Pages;

using pages::Clicked;

// A number of the element: false when the key is missing or not a number.
bool ReadInt(json_t* pObject, const char* pszKey, int32_t* pOut)
{
    json_t* p = json_object_get(pObject, pszKey);
    if (!json_is_number(p)) {
        // The output keeps its former value on failure, so a caller has to stop or use its own
        // default.
        return false;
    }
    *pOut = jsonnum::ToInt32(p);
    return true;
}

CSummonBossPage* Page() { return pages::Get(&CInterface::GetSummonBossPage); }

// Centred in the rectangle at the scale.
void Centred(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColor, float fScale)
{
    // The width is measured unscaled and then multiplied: a text 100 wide at scale 1.6 is centred
    // as 160 wide.
    const float w = pFont->GetRichTextWidth(pszText) * fScale;
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top + (hud::Height(rc) - h) / 2.0f, pszText, dwColor,
                      fScale);
}

}  // namespace

// Message-box answers of the page.
void SummonBossNow(void*)
{
    if (CSummonBossPage* p = Page()) p->SummonBoss();
}

// Pops the page up again after a "no", but only while it is still visible; a page closed in the
// meantime stays closed.
void CancelSummonBoss(void*)
{
    CSummonBossPage* p = Page();
    if (p && p->IsVisible()) p->BeginPopup();
}

void SummonBossCancelGoToBuyGold(void*)
{
    CSummonBossPage* p = Page();
    if (p && p->IsVisible()) p->BeginPopup();
}

void SummonBossGoToBuyGold(void*)
{
    OpenCShoppingMallPage(0, Page());
}

// Looks up one goods key and keeps what is needed to draw it. The key is stored before the table
// check, so a tap can still pass it on when there is no goods table.
void CSummonBossPage::Reward::Fill(const char* pszKey)
{
    // Indexed by goodstype − 1: types 4, 8 and 9 are drawn without a frame.
    static const int kFramed[13] = {1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1};
    goods = pszKey ? pszKey : "";
    const zConfigTable* p = GetGoodsTable();
    if (!p) {
        return;
    }
    const char* k = goods.c_str();
    nameid = p->cellToInt32(k, "nameid");
    imagesetid = p->cellToInt32(k, "imagesetid");
    iconid = p->cellToInt32(k, "iconid");
    goodstype = p->cellToInt32(k, "goodstype");
    // The range check comes before the lookup because goodstype is table data; a type outside 1 to
    // 13 gets no frame.
    framed = goodstype >= 1 && goodstype <= 13 ? kFramed[goodstype - 1] : 0;
    const int q = p->cellToInt32(k, "pinzhi");
    // Quality 0 to 4 selects icon 4 to 8 of image set 15, so quality 2 gives icon 6. Any other
    // value leaves frameIcon as it was.
    if (q >= 0 && q <= 4) frameIcon = 4 + q;
}

// Releases the textures still held if the page is destroyed without a Close; Close leaves these
// handles at 0.
CSummonBossPage::~CSummonBossPage()
{
    for (BossListInfo& b : m_boss) vx::graphics::DeleteTexture(b.picture);
    vx::graphics::DeleteTexture(m_hBackground);
}

// ---- Opening ----

bool CSummonBossPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// Loads nothing itself: the cards show what the last InitData stored, so InitData has to run
// before this.
void CSummonBossPage::Open()
{
    PlayUiSoundEffect(1);
    BeginPopup();
}

// Hides the page and gives back its textures. The texts and rewards stay, but the pictures return
// only with the next InitData.
void CSummonBossPage::Close()
{
    ShowWindow(false);
    // 0 means no card is selected, so the lower panel is not drawn until a card is touched again.
    m_nSelected = 0;
    for (BossListInfo& b : m_boss) {
        vx::graphics::DeleteTexture(b.picture);
        // The handle is cleared because both InitData and the destructor delete whatever is stored
        // here.
        b.picture = 0;
    }
    vx::graphics::DeleteTexture(m_hBackground);
    m_hBackground = 0;
}

// Fills both cards from the server's list and the boss table. Returns 1 on success and 0 on
// missing tables, font or fields, or on too low a level. The entries are written in place, so a
// failure at the second one leaves the first already updated.
int CSummonBossPage::InitData(json_t* pList)
{
    const zConfigTable* pBoss = GetWorldBossListTable();
    const zConfigTable* pFight = GetFightBossListTable();
    if (!pBoss || !vx::ui::Manager::GetInstance()->GetTypeFont(0) || !pFight) {
        return 0;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_strRules = pFight->cell(2u, "desc");
    CPlayer* pMain = Main();
    // A missing player counts as level 0 and fails the check below, which is why pMain is used
    // without a null test further down.
    const int nLevel = pMain ? pMain->GetLevel() : 0;
    if (nLevel < 21) {
        return 0;
    }
    // The player's level picks the reward column: levels 21 to 30 give 1, 31 to 40 give 2. The
    // minimum of 21 keeps the number at 1 or more.
    const int r = (nLevel - 1) / 10 - 1;
    // Exactly two cards exist: a shorter list is refused, and entries after the second are
    // ignored.
    if (!json_is_array(pList) || json_array_size(pList) < 2) {
        return 0;
    }
    char szColumn[64];
    for (size_t i = 0; i < 2; ++i) {
        json_t* e = json_array_get(pList, i);
        BossListInfo& b = m_boss[i];
        int32_t nOpen = 0, nHave = 0;
        if (!ReadInt(e, "bossindex", &b.bossindex) || !ReadInt(e, "isopen", &nOpen) ||
            !ReadInt(e, "haveboss", &nHave)) {
            return 0;
        }
        b.isopen = nOpen > 0;
        // A closed boss never counts as present, whatever the server sent, so the drawing and
        // touch code can rely on haveboss implying isopen.
        b.haveboss = nHave >= 1 && b.isopen;
        // The same minimum as for the player, so that the column number derived from the boss
        // level is at least 1.
        if (!ReadInt(e, "bosslev", &b.bosslev) || b.bosslev < 21) {
            return 0;
        }
        // The boss's own level, not the player's, picks the cost and goods columns: level 45 gives
        // 44 / 10 − 1 = 3, hence "cost3" and "goods3".
        const int k = (b.bosslev - 1) / 10 - 1;
        const uint32_t row = static_cast<uint32_t>(b.bossindex);
        b.title = pBoss->cellToInt32(row, "title");
        b.sceneid = pBoss->cellToInt32(row, "sceneid");
        // The old picture goes first, as this method can run again while the page still holds one.
        vx::graphics::DeleteTexture(b.picture);
        b.picture = vx::graphics::CreateTexture(pBoss->cell(row, "image"), false);
        b.piccolor = vx::math::str2uint32(pBoss->cell(row, "piccolor"));
        b.level = pBoss->cellToInt32(row, "level");
        b.summonnum = pBoss->cellToInt32(row, "summonnum");
        // Summons are counted per boss in a player variable; bossindex 3 reads
        // "BOSS_FIGHT_CALL_NUM_3".
        FormatCut(szColumn, sizeof(szColumn), "BOSS_FIGHT_CALL_NUM_%d", b.bossindex);
        b.summoned = pMain->GetVarInt(szColumn);
        b.timedesc = pBoss->cellToInt32(row, "timedesc");
        // Cleared before the check, so a boss with no description (bossdesc below 1) shows no
        // lines from an earlier fill.
        b.lines.clear();
        const int nDesc = pBoss->cellToInt32(row, "bossdesc");
        if (nDesc >= 1) {
            m_pFont->SplitText(Text(nDesc), hud::Width(hud::Rect(this, 2004)), b.lines, 0.9f);
        }
        FormatCut(szColumn, sizeof(szColumn), "reward%d", r);
        // The cell lists goods keys separated by "#": "a#b#c" makes three rewards, in that order.
        std::vector<std::string> pieces;
        vx::resource::stringtok(pieces, pBoss->cell(row, szColumn), "#");
        b.rewards.clear();
        for (const std::string& piece : pieces) {
            b.rewards.emplace_back();
            b.rewards.back().Fill(piece.c_str());
        }
        FormatCut(szColumn, sizeof(szColumn), "cost%d", k);
        b.cost = pBoss->cellToInt32(row, szColumn);
        FormatCut(szColumn, sizeof(szColumn), "goods%d", k);
        b.panel.Fill(pBoss->cell(row, szColumn));
    }
    // The claim limit is kept as a language text and parsed here. With a limit of 5 and 2 used, 3
    // are left; a text that is not a number, or a used-up limit, gives 0.
    const int L = std::atoi(Text(185016));
    const int U = pMain->GetVarInt("BOSS_FIGHT_CALL_REWARDS_NUM");
    m_nClaimsLeft = L >= 1 && U < L ? L - U : 0;
    m_fBeganX = m_fBeganY = 0.0f;
    // The image pieces of the button style are looked up once here and reused by DrawButtomInfo in
    // each frame.
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal4", m_wButton4);
    vx::graphics::DeleteTexture(m_hBackground);
    m_hBackground = vx::graphics::CreateTexture("interfacetexture/boss.jpg", false);
    return 1;
}

// ---- Frame ----

RECTF CSummonBossPage::RewardRect(int i, int j)
{
    // Card i is shifted by whole card widths, and its rewards run leftwards from control 2005 with
    // gaps of 10. With cards 400 wide and icons 60 wide, reward 2 of card 1 is moved by 400 − 2 ×
    // 70 = 260. Drawing and hit tests both use this, so they stay in step.
    const float dx = static_cast<float>(i) * hud::Width(hud::Rect(this, 2000));
    const RECTF rc = hud::Rect(this, 2005);
    return hud::Moved(rc, dx - static_cast<float>(j) * (hud::Width(rc) + 10.0f), 0.0f);
}

// Paints from back to front: backdrop, background picture, title banner, lower panel, cards,
// claims line, then the dialog's foreground and controls. Each text batch is ended before the
// helpers run, because they open batches of their own.
void CSummonBossPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::RenderSolidQuad(0, 0, fW, fH, 0xF0000000u);
    DrawBackGround();
    if (m_hBackground) {
        vx::graphics::BeginSelfAlphaBlendMode(1, 0);
        vx::graphics::RenderTexture(0.0f, 0.0f, fW, fH, 0xFFFFFFFFu, m_hBackground, false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const RECTF bar = hud::Rect(this, 1001);
    const float fHalf = hud::Width(bar) / 2.0f;
    pUI->DrawIconBegin(25);
    pUI->DrawIcon(bar.left, bar.top, fHalf + 5.0f, hud::Height(bar), 0xFFFFFFFFu, 24);
    // The right half is the left half's icon mirrored; the left one was drawn 5 units wider so
    // that the two overlap at the seam.
    pUI->DrawIconFlip(bar.left + fHalf, bar.top, fHalf + 0.5f, hud::Height(bar), 0xFFFFFFFFu, 24, true, false);
    pUI->DrawIconEnd();
    m_pFont->BeginRenderText();
    m_pFont->RenderText(bar, Text(180590), 0xFFFFF785u, 0xFFFFF785u, 0xFFEA8326u, 0xFFEA8326u, 0xFF000000u, 2.0f,
                        1.0f);
    m_pFont->EndRenderText();
    DrawButtomInfo();
    DrawCard(0);
    DrawCard(1);
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(180585), m_nClaimsLeft);
    const RECTF claims = hud::Rect(this, 2008);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(claims.left, claims.top, sz, 0xFFFE9139u, 1.0f);
    m_pFont->EndRenderText();
    DrawForeground();
    DrawControl();
}

// Draws card 0 or 1. The positions come from the first card's controls, and the second card is the
// same set moved right by one card width. A closed boss has its icons and picture drawn grey.
void CSummonBossPage::DrawCard(int i)
{
    const BossListInfo& b = m_boss[i];
    const bool bGray = !b.isopen;
    const float dx = static_cast<float>(i) * hud::Width(hud::Rect(this, 2000));
    auto at = [&](unsigned int nID) { return hud::Moved(hud::Rect(this, nID), dx, 0.0f); };
    hud::Icon(24, 16, at(2000), 0xFFFFFFFFu, bGray);
    hud::Icon(24, 17, at(2012), 0xFFFFFFFFu, bGray);
    if (b.picture) {
        const RECTF rc = at(2013);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), b.piccolor, b.picture, bGray);
    }
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(at(2014), "StaticNormal8", false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    m_pFont->BeginRenderText();
    Centred(m_pFont, at(2001), Text(b.title), 0xFF000000u, 1.6f);
    const RECTF desc = at(2004);
    // Each further line is placed one height of control 2004 lower in y than the one before.
    for (size_t n = 0; n < b.lines.size(); ++n) {
        m_pFont->RenderText(desc.left, desc.top - static_cast<float>(n) * hud::Height(desc), b.lines[n].c_str(),
                            0xFF000000u, 1.0f);
    }
    m_pFont->EndRenderText();
    for (size_t j = 0; j < b.rewards.size(); ++j) {
        const Reward& r = b.rewards[j];
        const RECTF rc = RewardRect(i, static_cast<int>(j));
        // The frame is drawn first so that the goods icon lies on top of it.
        if (r.framed) hud::Icon(15, static_cast<unsigned int>(r.frameIcon), rc, 0xFFFFFFFFu, bGray);
        hud::Icon(static_cast<unsigned int>(r.imagesetid), static_cast<unsigned int>(r.iconid), rc, 0xFFFFFFFFu,
                  bGray);
    }
    // The boss's level is shown only while a summoned boss is waiting to be fought.
    if (b.isopen && b.haveboss) {
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(180669), b.bosslev);
        const RECTF rc = at(2010);
        const float w = m_pFont->GetRichTextWidth(sz);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f,
                            rc.top + (hud::Height(rc) - static_cast<float>(m_pFont->GetFontSize())) / 2.0f, sz,
                            0xFFD47C25u, 0xFF000000u, 1.0f, 1.0f);
        m_pFont->EndRenderText();
    }
}

// Shows the selected boss's time text, goods, summon count and button. m_nSelected is 1-based with
// 0 for none, so the card index is one less.
void CSummonBossPage::DrawButtomInfo()
{
    if (m_nSelected != 1 && m_nSelected != 2) {
        return;
    }
    const BossListInfo& b = m_boss[m_nSelected - 1];
    const bool bGray = !b.isopen;
    char sz[256];
    const RECTF time = hud::Rect(this, 2003);
    const RECTF goods = hud::Rect(this, 2002);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(time.left, time.top, Text(b.timedesc), 0xFFFFFFFFu, 1.0f);
    const char* pszGoods = Text(180591);
    m_pFont->RenderText(goods.left + (hud::Width(goods) - m_pFont->GetRichTextWidth(pszGoods)) / 2.0f,
                        goods.top - 25.0f, pszGoods, 0xFFFFFFFFu, 1.0f);
    m_pFont->EndRenderText();
    hud::Icon(2, 13, hud::Grow(goods, 15.0f), 0xFFFFFFFFu, bGray);
    if (b.panel.framed) hud::Icon(15, static_cast<unsigned int>(b.panel.frameIcon), goods, 0xFFFFFFFFu, bGray);
    hud::Icon(static_cast<unsigned int>(b.panel.imagesetid), static_cast<unsigned int>(b.panel.iconid), goods,
              0xFFFFFFFFu, bGray);
    FormatCut(sz, sizeof(sz), Text(180592), b.summoned, b.summonnum);
    m_pFont->BeginRenderText();
    Centred(m_pFont, hud::Rect(this, 2007), sz, 0xFFFFFFFFu, 1.0f);
    m_pFont->EndRenderText();
    // The summon button.
    const RECTF btn = hud::Rect(this, 2006);
    CPlayer* pMain = Main();
    vx::ui::Button::DrawImageBegin(0);
    if (!b.isopen) {
        vx::ui::Button::DrawImage(btn, m_wButton4, vx::ui::Button::BTN_DISABLED, false, 0xFFFFFFFFu);
    } else {
        vx::ui::Button::DrawImage(btn, m_wButton4, vx::ui::Button::BTN_NORMAL, false, 0xFFFFFFFFu);
        // Only the look changes for a player below the boss's level: the tap still reaches
        // TouchSummon, which decides what is allowed.
        if (pMain && pMain->GetLevel() < b.level) {
            vx::ui::Button::DrawImage(btn, m_wButton4, vx::ui::Button::BTN_DISABLED, false, 0xFFFFFFFFu);
        } else if (m_bSummonPressed) {
            vx::ui::Button::DrawImage(hud::Grow(btn, 5.0f), m_wButton4, vx::ui::Button::BTN_PUSHED, false,
                                      0xFFFFFFFFu);
        }
    }
    vx::ui::Button::DrawImageEnd();
    m_pFont->BeginRenderText();
    if (!b.isopen) {
        Centred(m_pFont, btn, Text(180602), 0xFF000000u, 1.0f);
    } else if (b.haveboss) {
        Centred(m_pFont, btn, Text(180589), 0xFF000000u, 1.0f);
    } else {
        FormatCut(sz, sizeof(sz), Text(180593), b.cost);
        const float centre = (btn.left + btn.right) / 2.0f;
        const float wCost = m_pFont->GetRichTextWidth(sz);
        const float y = btn.top + (hud::Height(btn) - static_cast<float>(m_pFont->GetFontSize())) / 2.0f;
        // Cost, a 37 wide icon and the caption form one centred row; 18.5 is half the icon. With
        // centre 200, cost 40 and caption 60 wide, the row is 137 wide and starts at 200 − 20 − 30
        // − 18.5 = 131.5.
        const float x = centre - wCost / 2.0f - m_pFont->GetRichTextWidth(Text(180488)) / 2.0f - 18.5f;
        m_pFont->RenderText(x, y, sz, 0xFF000000u, 1.0f);
        const float xIcon = centre - wCost / 2.0f - m_pFont->GetRichTextWidth(Text(10504)) / 2.0f - 18.5f + wCost;
        // The text batch is closed around the icon and reopened after it, so that the single
        // EndRenderText below fits all three branches.
        m_pFont->EndRenderText();
        hud::Icon(0, 29, RECTF{xIcon, xIcon + 37.0f, btn.top + (hud::Height(btn) - 32.0f) / 2.0f,
                               btn.top + (hud::Height(btn) + 32.0f) / 2.0f});
        m_pFont->BeginRenderText();
        m_pFont->RenderText(xIcon + 37.0f, y, Text(180488), 0xFF000000u, 1.0f);
    }
    m_pFont->EndRenderText();
}

// ---- Input ----

void CSummonBossPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (Clicked(this, 1000)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (Clicked(this, 2009)) {
        CInterface* t = Pages();
        CBossDescPage* p = t ? t->GetBossDescPage() : nullptr;
        // The rules text was read by InitData; the page opens only if it accepts the text by
        // returning 1.
        if (p && p->Init(m_strRules.c_str(), this) == 1) p->Open();
    }
}

// Records where the touch began and what it pressed; the actions wait for TouchEnded. Only the
// selection changes at once.
bool CSummonBossPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    if (!pTouch) {
        return vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    }
    // One finger owns the page at a time: touches by others are swallowed until the first one
    // ends.
    if (m_nTouchID != -1 && m_nTouchID != pTouch->getID()) {
        return true;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    m_fBeganX = pt.x;
    m_fBeganY = pt.y;
    m_nPressedReward = -1;
    m_bSummonPressed = m_bGoodsPressed = false;
    for (int i = 0; i < 2 && m_nPressedReward < 0; ++i) {
        for (size_t j = 0; j < m_boss[i].rewards.size(); ++j) {
            if (hud::Inside(RewardRect(i, static_cast<int>(j)), pt.x, pt.y)) {
                // Card and position share one number: reward 2 of card 1 is 1002. −1 stands for
                // none, and the first hit ends both loops.
                m_nPressedReward = i * 1000 + static_cast<int>(j);
                break;
            }
        }
    }
    if (hud::Inside(hud::Rect(this, 2006), pt.x, pt.y)) {
        m_bSummonPressed = true;
    } else if (hud::Inside(hud::Rect(this, 2002), pt.x, pt.y)) {
        m_bGoodsPressed = true;
    }
    // Touching a card selects it even if the finger then drags away, and the lower panel follows
    // from the next frame on.
    if (hud::Inside(hud::Rect(this, 2000), pt.x, pt.y)) {
        m_nSelected = 1;
    } else if (hud::Inside(hud::Rect(this, 2011), pt.x, pt.y)) {
        m_nSelected = 2;
    }
    return vx::ui::Dialog::TouchBegan(pTouch, pEvent);
}

bool CSummonBossPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // Movement is not tracked here; TouchEnded tells a tap from a drag by the distance to the
    // start point.
    return vx::ui::Dialog::TouchMoved(pTouch, pEvent);
}

bool CSummonBossPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The dialog handles the end of each touch first, and its result is returned in every case. A
    // null touch, or a finger that does not own the page, goes no further.
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    // Up to 30 units on each axis still count as a tap: a move of 25 and 28 does, one of 31 and 0
    // does not.
    const bool bTap = std::abs(pt.x - m_fBeganX) <= 30.0f && std::abs(pt.y - m_fBeganY) <= 30.0f;
    if (bTap) {
        bool bDone = false;
        for (int i = 0; i < 2 && !bDone; ++i) {
            for (size_t j = 0; j < m_boss[i].rewards.size(); ++j) {
                // The finger must come up on the same reward it went down on, so sliding to a
                // neighbouring icon opens nothing.
                if (m_nPressedReward == i * 1000 + static_cast<int>(j) &&
                    hud::Inside(RewardRect(i, static_cast<int>(j)), pt.x, pt.y)) {
                    OpenGoodsLockPage(this, m_boss[i].rewards[j].goods.c_str(), -1, 1, 0, 0, 0);
                    bDone = true;
                    break;
                }
            }
        }
        if (!bDone && hud::Inside(hud::Rect(this, 2006), pt.x, pt.y)) {
            // TouchSummon indexes m_boss by the selection without checking it, so this test has to
            // stay in front of the call. A closed boss ignores the tap.
            if ((m_nSelected == 1 || m_nSelected == 2) && m_boss[m_nSelected - 1].isopen) TouchSummon();
        } else if (!bDone && m_bGoodsPressed && hud::Inside(hud::Rect(this, 2002), pt.x, pt.y) &&
                   (m_nSelected == 1 || m_nSelected == 2)) {
            OpenGoodsLockPage(this, m_boss[m_nSelected - 1].panel.goods.c_str(), -1, 1, 0, 0, 0);
        }
    }
    // Reset after drags as well as taps, so the button does not keep its pushed look.
    m_nPressedReward = -1;
    m_bSummonPressed = m_bGoodsPressed = false;
    return bResult;
}

// Acts on the selected boss: one already present is entered; otherwise the summon limit and the
// gold are checked before the player is asked to confirm. Needs m_nSelected to be 1 or 2.
void CSummonBossPage::TouchSummon()
{
    BossListInfo& b = m_boss[m_nSelected - 1];
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    if (b.haveboss) {
        // The level is checked only here, when entering, not before summoning.
        if (pMain->GetLevel() < b.level) {
            gm::TNotify(180170, "#00ccff", "", "");
        } else {
            ::EnterScene(b.sceneid, 0);
        }
        return;
    }
    if (b.summoned >= b.summonnum) {
        gm::TNotify(180598, "#00ccff", "", "");
        return;
    }
    CInterface* t = Pages();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    // Both sides are widened to 64 bits so that a difference in signedness or size cannot distort
    // the comparison.
    if (static_cast<int64_t>(pMain->GetGold()) < static_cast<int64_t>(b.cost)) {
        pBox->Open(Text(180371), EMSG_YESNO, SummonBossGoToBuyGold, SummonBossCancelGoToBuyGold, 180431, 30137, 30140,
                   false, false);
        pBox->SetParentDlg(this);
        // Closing the box in any other way is treated like answering "no".
        pBox->SetCloseEvent(SummonBossCancelGoToBuyGold);
        return;
    }
    // Stored before the box opens because the callback is not handed the boss; SummonBoss reads it
    // from here. The selection is not used for that.
    m_nPendingSummon = b.bossindex;
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(180597), b.cost);
    pBox->Open(sz, EMSG_YESNO, SummonBossNow, CancelSummonBoss, 30136, 30137, 30140, false, false);
    pBox->SetParentDlg(this);
    pBox->SetCloseEvent(CancelSummonBoss);
}

// Sends the confirmed summon to the server. The card itself is not touched: haveboss and the
// summon count change with the next InitData.
void CSummonBossPage::SummonBoss()
{
    // 0 means nothing is pending. The index is cleared after sending, so a repeated call sends no
    // second request.
    if (m_nPendingSummon == 0) {
        return;
    }
    // Two command bytes, four zero bytes, then four 32-bit values: 6 + 4 × 4 = 22.
    uint8_t cmd[22] = {};
    cmd[0] = 1;
    cmd[1] = 247;
    const uint32_t v[4] = {289, static_cast<uint32_t>(m_nPendingSummon), 0, 0};
    // Offset 6 is not a multiple of 4, so the values are copied as bytes rather than written
    // through a uint32_t pointer.
    std::memcpy(cmd + 6, v, sizeof(v));
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,sub:%d ,bossindex:%d]\n", 1, 247, 289,
                          m_nPendingSummon);
    m_nPendingSummon = 0;
}

// Enters the scene directly, without the level check that TouchSummon makes.
void CSummonBossPage::EnterFight(int nSceneID) { ::EnterScene(nSceneID, 0); }
