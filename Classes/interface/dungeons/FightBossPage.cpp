// Boss challenge list.
//   Cards: Reward::Fill, ReadRewards, InitData
//   Frame: Render, RanderBossInfo
//   Input: TouchBegan, HandleInput

#include "interface/dungeons/FightBossPage.h"

#include <algorithm>

#include "LuaInterface/ScriptRemoteCall.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Clicked;

}  // namespace

// Looks the goods up by name in the goods table. Without a table only the name is set: the icon
// numbers stay at 0 and the colour stays white.
void CFightBossPage::Reward::Fill(const char* pszName)
{
    static const uint32_t kColors[5] = {0xFFD8CAB4u, 0xFF0096FFu, 0xFFE300E6u, 0xFFFF7800u, 0xFFFF0000u};
    name = pszName ? pszName : "";
    const zConfigTable* p = GetGoodsTable();
    if (!p) {
        return;
    }
    const char* k = name.c_str();
    nNameID = p->cellToInt32(k, "nameid");
    nImageSet = p->cellToInt32(k, "imagesetid");
    nIcon = p->cellToInt32(k, "iconid");
    nGoodsType = p->cellToInt32(k, "goodstype");
    // The listed goods types get a frame icon behind their own icon; RanderBossInfo tests nFramed
    // and draws the others bare.
    switch (nGoodsType) {
        case 1: case 2: case 3: case 5: case 6: case 7: case 10: case 11: case 12: case 13:
            nFramed = 1;
            break;
        default:
            nFramed = 0;
    }
    const int q = p->cellToInt32(k, "pinzhi");
    // The range check also guards the index into kColors. A pinzhi of 3 gives frame icon 7 and
    // colour 0xFFFF7800; a value outside 0-4 leaves both fields as they were.
    if (q >= 0 && q <= 4) {
        nFrameIcon = 4 + q;
        dwColor = kColors[q];
    }
}

// Half of the extra size goes to each side, so the centre stays put: left 50 and right 150 with
// factor 1.1 become 45 and 155. Factor 1.0 leaves the edges where they are. RECTF is filled in the
// order left, right, top, bottom.
RECTF CFightBossPage::Grown(const RECTF& rc, float f)
{
    const float dw = (f - 1.0f) * hud::Width(rc) / 2.0f;
    const float dh = (f - 1.0f) * hud::Height(rc) / 2.0f;
    return RECTF{rc.left - dw, rc.right + dw, rc.top - dh, rc.bottom + dh};
}

// Paints from back to front, so each layer covers the one before. pPage and pFont must not be
// null, as both are used straight away; a zero hBackground merely skips the texture.
void CFightBossPage::DrawBossBackdrop(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, unsigned int hBackground,
                                      unsigned int nBar, unsigned int nHead, int nTextID)
{
    if (hBackground) {
        const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
        const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
        vx::graphics::BeginSelfAlphaBlendMode(1, 0);
        vx::graphics::RenderTexture(0.0f, 0.0f, fW, fH, 0xFFFFFFFFu, hBackground, false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
    pPage->DrawBackGround();
    const RECTF bar = hud::Rect(pPage, nBar);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(25);
    // The control holds just the left half of the frame. The mirrored half starts at the control's
    // right edge, so a control 300 wide gives a frame 600 wide.
    pUI->DrawIcon(bar.left, bar.top, hud::Width(bar), hud::Height(bar), 0xFFFFFFFFu, 24);
    pUI->DrawIconFlip(bar.right, bar.top, hud::Width(bar), hud::Height(bar), 0xFFFFFFFFu, 24, true, false);
    pUI->DrawIconEnd();
    const RECTF head = hud::Rect(pPage, nHead);
    pFont->BeginRenderText();
    pFont->RenderText(head.left, head.top, hud::Text(nTextID), 0xFFFFF785u, 0xFFFFF785u, 0xFFEA8326u, 0xFFEA8326u,
                      2.0f);
    pFont->EndRenderText();
}

// Clears the vector first, so a reused one keeps no old goods. A null cell is read as an empty one
// and yields no rewards.
void CFightBossPage::ReadRewards(const char* pszCell, std::vector<Reward>& out)
{
    out.clear();
    std::vector<std::string> pieces;
    vx::resource::stringtok(pieces, pszCell ? pszCell : "", "#");
    for (const std::string& piece : pieces) {
        out.emplace_back();
        out.back().Fill(piece.c_str());
    }
}

CFightBossPage::~CFightBossPage()
{
    FreePictures();
    vx::graphics::DeleteTexture(m_hBackground);
}

// Zeroing the handle matters because the cards can outlive this call: after Close they are still
// in m_cards, and RanderBossInfo tests hPicture before it draws.
void CFightBossPage::FreePictures()
{
    for (BossInfo& b : m_cards) {
        vx::graphics::DeleteTexture(b.hPicture);
        b.hPicture = 0;
    }
}

// ---- Cards ----

bool CFightBossPage::Create(const char* pszFile)
{
    const bool bResult = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // Fetches the nine icon indices of the frame style once; RanderBossInfo reuses them for the
    // border around each reward strip.
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wFrame);
    return bResult;
}

// The old pictures must be freed before the cards are cleared, since the cards hold the only
// handles to them. The selection goes back to the first card. Without the table the list stays
// empty and RanderBossInfo draws nothing.
int CFightBossPage::InitData(int a, int b, int c)
{
    FreePictures();
    m_cards.clear();
    m_nSelected = 0;
    const zConfigTable* t = GetFightBossListTable();
    CPlayer* pMain = gm::GetMainPlayer();
    if (!t) {
        return 1;
    }
    // The page has three columns; further rows have no card.
    const int nRows = std::min(t->rowcount(), kCards);
    // Table rows count from 1 and cards from 0, so row 2 becomes card 1. A table of five rows
    // still gives three cards, one of two rows gives two.
    for (uint32_t g = 1; g <= static_cast<uint32_t>(nRows); ++g) {
        BossInfo info;
        info.nIndex = static_cast<int>(g) - 1;
        // The arguments run against the row order: row 1 reads c, row 2 reads b and row 3 reads a.
        // InitData(0, 1, 1) marks the first two cards open and the third closed.
        info.bOpen = g == 1 ? c >= 1 : (g == 2 ? b > 0 : a >= 1);
        info.nTitleID = t->cellToInt32(g, "title");
        info.dwTitleColor = vx::math::str2uint32(t->cell(g, "titlecolor"));
        const char* pszImage = t->cell(g, "image");
        // A name that fails the check loads nothing; hPicture stays 0 and the card is drawn
        // without its picture.
        if (IsSafeAssetName(pszImage)) {
            info.hPicture = vx::graphics::CreateTexture(pszImage, false);
        }
        info.dwPicColor = vx::math::str2uint32(t->cell(g, "piccolor"));
        info.nLevel = t->cellToInt32(g, "level");
        info.nTimeTextID = t->cell(g, "timedesc")[0] ? t->cellToInt32(g, "timedesc") : -1;
        const int nFights = t->cellToInt32(g, "fightnum");
        info.bCounted = nFights >= 1;
        if (info.bCounted) {
            const int nUsed = pMain ? pMain->GetVarInt(t->cell(g, "varname")) : 0;
            // Floored at 0: with a fightnum of 3, one fight used leaves 2, and five used leave 0
            // instead of -2. Without a main player no fight counts as used.
            info.nFightsLeft = nFights > nUsed ? nFights - nUsed : 0;
        }
        ReadRewards(t->cell(g, "reward"), info.rewards);
        m_cards.push_back(std::move(info));
    }
    return 1;
}

// Drops the texture of an earlier Open before loading it again. The cards are not built here;
// InitData does that.
void CFightBossPage::Open()
{
    PlayUiSoundEffect(1);
    vx::graphics::DeleteTexture(m_hBackground);
    m_hBackground = vx::graphics::CreateTexture("interfacetexture/boss.jpg", false);
    BeginPopup();
}

// Frees the pictures but keeps the cards, so InitData has to run again before the card pictures
// can reappear.
void CFightBossPage::Close()
{
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hBackground);
    FreePictures();
}

// ---- Frame ----

void CFightBossPage::Render()
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!IsVisible() || !pFont) {
        return;
    }
    // The order decides what covers what: backdrop, controls, cards over the controls, and the
    // dialog's foreground last.
    DrawBossBackdrop(this, pFont, m_hBackground, 1001, 1002, 40466);
    DrawControl();
    RanderBossInfo();
    DrawForeground();
}

// Most control ids are the first card's id plus the card index, such as 1009, 1010 and 1011 for
// the pictures. The time and count controls don't follow that step, hence the two tables. nIndex
// must stay below kCards because it indexes them.
void CFightBossPage::RanderBossInfo()
{
    static const unsigned int kTime[kCards] = {1003, 1021, 1023};
    static const unsigned int kLeft[kCards] = {1004, 1022, 1024};
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (m_cards.empty() || !pFont) {
        return;
    }
    char sz[256];
    for (const BossInfo& b : m_cards) {
        const int i = b.nIndex;
        const unsigned int n = static_cast<unsigned int>(i);
        const bool bSel = i == m_nSelected;
        // The selected card is drawn at 110%. The same factor goes to the frame, picture, reward
        // strip and reward icons, so that they grow together.
        const float f = bSel ? 1.1f : 1.0f;
        hud::Icon(24, 16, Grown(hud::Rect(this, 1006 + n), f));
        const RECTF pic = Grown(hud::Rect(this, 1009 + n), f);
        hud::Icon(24, 17, pic);
        hud::Icon(28, 4, pic);
        if (b.hPicture) {
            vx::graphics::RenderTexture(pic.left, pic.top, hud::Width(pic), hud::Height(pic), b.dwPicColor,
                                        b.hPicture, false);
        }
        const RECTF title = hud::Rect(this, 1012 + n);
        const float tx = bSel ? title.left - 0.1f * hud::Width(title) : title.left;
        const float ty = bSel ? title.top + 0.1f * hud::Height(title) : title.top;
        pFont->BeginRenderText();
        pFont->RenderText(tx, ty, hud::Text(b.nTitleID), 0xFF000000u, bSel ? 1.4f : 1.2f);
        pFont->EndRenderText();
        // Rewards centred on the strip.
        const RECTF one = hud::Rect(this, 1018 + n);
        const RECTF strip = hud::Rect(this, 1015 + n);
        const float w = hud::Width(one) * f;
        const float h = hud::Height(one) * f;
        const float cx = (strip.left + strip.right) / 2.0f;
        // Starts half the row's total width left of the strip's centre. Three rewards 50 wide
        // around a centre of 300 start at 225, 275 and 325.
        const float x0 = cx - w * static_cast<float>(b.rewards.size()) / 2.0f;
        // Moves the top up by half of the added height, so enlarged icons keep the vertical centre
        // of the normal ones.
        const float top = one.top - (f - 1.0f) * hud::Height(one) / 2.0f;
        for (size_t j = 0; j < b.rewards.size(); ++j) {
            const Reward& r = b.rewards[j];
            const float x = x0 + static_cast<float>(j) * w;
            const RECTF rc{x, x + w, top, top + h};
            if (r.nFramed) {
                hud::Icon(15, static_cast<unsigned int>(r.nFrameIcon), rc);
            }
            hud::Icon(static_cast<unsigned int>(r.nImageSet), static_cast<unsigned int>(r.nIcon), rc);
        }
        hud::Frame(0, m_wFrame, Grown(strip, f));
        const RECTF time = hud::Rect(this, kTime[i]);
        const RECTF left = hud::Rect(this, kLeft[i]);
        FormatCut(sz, sizeof(sz), hud::Text(180585), b.nFightsLeft);
        pFont->BeginRenderText();
        // Outlined: the white time on the card's colour and the count on the dark backdrop.
        pFont->RenderText(time.left, time.top, hud::Text(b.nTimeTextID), 0xFFFFFFFFu, 0xFF000000u, 1.0f, 1.0f);
        pFont->RenderTextShadowEx(left.left, left.top, sz, 0xFFC07B38u, 0xFF000000u, 1.0f, 1.0f);
        pFont->EndRenderText();
    }
}

// ---- Input ----

bool CFightBossPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base dialog sees the touch first and its answer is returned unchanged. The loop below
    // only moves the selection; a touch outside the three card rectangles keeps the old choice.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (unsigned int i = 0; i < kCards; ++i) {
        if (hud::Inside(hud::Rect(this, 1006 + i), pt.x, pt.y)) {
            m_nSelected = static_cast<int>(i);
        }
    }
    return bResult;
}

// Acts on the card that TouchBegan last selected. The first two cards send a request to the
// server, while the third opens its page directly. Close is tested first, and the else keeps a
// challenge from starting in the same pass.
void CFightBossPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (Clicked(this, 5000)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (Clicked(this, 6000)) {
        PlayUiSoundEffect(2);
        switch (m_nSelected) {
            case 0:
                SendNotifyToServer("notify_requestelitebossdata", "", 1);
                break;
            case 1:
                SendNotifyToServer("notify_requestsummonbossdata", "", 1);
                break;
            case 2:
                OpenWorldBossPage();
                break;
            default:
                break;
        }
    }
}
