// Mercenary list page: the offered players sliding in, their names, power
// and prices, the hire and look-up requests; and the role model drawing.
//   Lifecycle: Open, TrueOpen, Close, TrueClose
//   List: ClearMercenaryList, AddOneMercenary, ShowList, FreshPlayerDate
//   Frame: Render, DisPlayRole, DrawRole; input: HandleInput and the touches

#include "interface/generals/MercenaryListPage.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "km/GL/matrix.h"
#include "km/km.h"
#include "net/Command.h"
#include "scene/OfflinePlayer.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/RoleView.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr uint32_t kNameColour = 0xFFF3CE9Fu;
// The scene stays asleep until the page wakes it.
constexpr uint32_t kSleepUntilWoken = 0xFFFFFFFFu;

using pages::Main;
using pages::Table;
using pages::Text;

CMercenaryListPage* ListPage() { return pages::Get(&CInterface::GetMercenaryListPage); }

// A null control counts as a miss, so TouchBegan can pass a record's hire control without testing
// it first.
bool Inside(vx::ui::Control* c, float x, float y) { return c && hud::Inside(hud::Rect(c), x, y); }

uint32_t PowerOf(COfflinePlayer* p) { return static_cast<uint32_t>(p->GetFightPowerValue()); }

}  // namespace

CMercenaryListPage::~CMercenaryListPage()
{
    FreeTextures();
    ClearMercenaryList();
}

// Binds each record to its layout controls: record k owns ids 3000 + 1000k to 3004 + 1000k, so
// record 2 takes 5000 for the name, 5001 model, 5002 power, 5003 price and 5004 hire. HandleInput
// builds the name and hire ids again from the same formula, so the two must change together.
bool CMercenaryListPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    for (int k = 0; k < kMaxMercenary; ++k) {
        const unsigned base = 3000u + 1000u * static_cast<unsigned>(k);
        tagMercenaryOfflinePlayer& r = m_record[k];
        r.nameArea = GetControl(base);
        r.model = GetControl(base + 1);
        r.power = GetControl(base + 2);
        r.price = GetControl(base + 3);
        r.hire = GetControl(base + 4);
    }
    return true;
}

void CMercenaryListPage::FreeTextures()
{
    vx::graphics::DeleteTexture(m_hBadge);
    vx::graphics::DeleteTexture(m_hButton);
}

// ---- Lifecycle ----

void CMercenaryListPage::Open()
{
    // The same test as in TrueOpen, made here first so that the sound plays only when the page
    // will really open. A refusal is logged here, while TrueOpen refuses silently.
    if (!gm::GetCurrentScene() || !Main()) {
        vx::console::OutputEx(12, "CMercenaryListPage::Open without a scene or a main player\n");
        return;
    }
    PlayUiSoundEffect(1);
    TrueOpen();
}

void CMercenaryListPage::TrueOpen()
{
    CScene* pScene = gm::GetCurrentScene();
    CPlayer* pMain = Main();
    if (!pScene || !pMain) {
        return;
    }
    // TrueClose leaves the textures and the players in place, so opening again after the close
    // button must release the old handles before new ones overwrite them.
    FreeTextures();
    m_hBadge = vx::graphics::CreateTexture("interfacetexture/tuijian.png", false);
    m_hButton = vx::graphics::CreateTexture("interfacetexture/bj_5.png", false);
    pScene->Sleep(kSleepUntilWoken);
    ClearMercenaryList();
    // Must be false before FreshPlayerDate runs: with the list just emptied, a true flag would
    // raise notice 30434 at each opening. Until ShowList sets it, Render shows the waiting text.
    listReceived = false;
    pressedEntry = -1;
    m_bReleased = true;
    // With no players listed this only hides the record controls and resets their slide and turn
    // state.
    FreshPlayerDate();
    pMain->BeginCannotMove(0xFFFFFFFFu);
    BeginPopup();
}

// The light close, used by the close button: it wakes the scene and lets the player move again,
// undoing the two calls of TrueOpen, but keeps the list and textures. If the scene is already
// gone, the player is left as he is.
void CMercenaryListPage::TrueClose()
{
    vx::ui::Dialog::Close();
    if (CScene* pScene = gm::GetCurrentScene()) {
        pScene->Sleep(0);
        if (CPlayer* pMain = Main()) {
            pMain->BeginCannotMove(0);
        }
    }
}

// The full close: also frees the textures and deletes the listed players. A caller must have read
// what it needs from a record's player before this call.
void CMercenaryListPage::Close()
{
    TrueClose();
    FreeTextures();
    ClearMercenaryList();
}

// ---- List ----

void CMercenaryListPage::ClearMercenaryList()
{
    for (tagMercenary& e : m_entry) {
        delete e.player;
        e = tagMercenary();
    }
    // The records only borrow the pointers that the entries own. They are cleared in the same
    // call, or Render and HandleInput would go on using deleted players.
    for (tagMercenaryOfflinePlayer& r : m_record) {
        r.player = nullptr;
    }
}

// Ownership of the player passes to the page on each path, also when there is no room. The records
// are not touched, so an added player stays unseen until ShowList rebuilds them.
void CMercenaryListPage::AddOneMercenary(int goldPrice, int moneyPrice, COfflinePlayer* player)
{
    if (!player) {
        return;
    }
    for (tagMercenary& e : m_entry) {
        if (!e.player) {
            e = tagMercenary{goldPrice, moneyPrice, player};
            return;
        }
    }
    delete player;
}

void CMercenaryListPage::ShowList()
{
    // Set before the rebuild, because FreshPlayerDate reads it to tell an empty list that has
    // arrived from one still awaited.
    listReceived = true;
    FreshPlayerDate();
}

int CMercenaryListPage::ShownCount() const
{
    int n = 0;
    for (const tagMercenaryOfflinePlayer& r : m_record) {
        n += r.player ? 1 : 0;
    }
    return n;
}

// Rebuilds the shown records from the entries: sorts the entries by power, copies the players into
// the first records, hides and resets all record controls, then starts the slide of the filled
// ones. It can be called again at any time; the slide then starts over.
void CMercenaryListPage::FreshPlayerDate()
{
    if (!Main()) {
        return;
    }
    // Exchange sort, strongest first. Powers 10, 30, 20 become 20, 30, 10 when the third entry is
    // compared, then 30, 20, 10 with the second. Equal powers are not swapped, and empty entries
    // are passed over. Render relies on this order to give record 0 the badge.
    for (int i = 0; i < kMaxMercenary - 1; ++i) {
        if (!m_entry[i].player) {
            continue;
        }
        for (int j = kMaxMercenary - 1; j > i; --j) {
            if (m_entry[j].player && m_entry[i].player && PowerOf(m_entry[j].player) > PowerOf(m_entry[i].player)) {
                std::swap(m_entry[i], m_entry[j]);
            }
        }
    }
    int n = 0;
    for (int k = 0; k < kMaxMercenary; ++k) {
        m_record[k].player = nullptr;
        m_record[k].goldPrice = 0;
        m_record[k].moneyPrice = 0;
    }
    // Empty entries are skipped, so the players fill records 0 to n - 1 without gaps and the
    // layout below can count on that.
    for (const tagMercenary& e : m_entry) {
        if (e.player) {
            m_record[n].player = e.player;
            m_record[n].goldPrice = static_cast<uint32_t>(e.goldPrice);
            m_record[n].moneyPrice = static_cast<uint32_t>(e.moneyPrice);
            ++n;
        }
    }
    // All five controls of each record are hidden first. The models of filled records come back
    // below; the name, hire, power and price controls wait until Render sees the slide end.
    for (tagMercenaryOfflinePlayer& r : m_record) {
        for (vx::ui::Control* c : {r.nameArea, r.model, r.hire, r.power, r.price}) {
            if (c) {
                c->ShowWindow(false);
            }
        }
        r.slideDistance = 0.0f;
        r.slideSpeed = 0.0f;
        r.slideStart = 0;
        r.sliding = 0;
        r.action = "r001";
        r.turning = 0;
        r.rotation = kStartRotation;
        r.turnStart = 0;
    }
    if (n == 0) {
        if (listReceived) {
            gm::TNotify(30434, "#00ccff", nullptr, nullptr);
        }
        return;
    }
    const RECTF area = hud::Rect(this, 10001);
    const float W = hud::Width(area), L = area.left;
    const float w = hud::Width(hud::Rect(m_record[0].model));
    const float fn = static_cast<float>(n);
    // Slide distance of the first model; the 300 makes up for Render starting 300 left of the
    // area. With an area 1000 wide and three models 200 wide it is 500 - (300 - 0) + 300 = 500,
    // and the next ones add 164 each: 664 and 828. The models come to rest at L + 200, L + 364 and
    // L + 528, each overlapping the one before by 36.
    float e = W / 2.0f - (fn * w / 2.0f - (36.0f * fn - 108.0f)) + 300.0f;
    const uint32_t now = vx::time::GetCurTime();
    for (int k = 0; k < n; ++k) {
        tagMercenaryOfflinePlayer& r = m_record[k];
        if (!r.model) {
            continue;
        }
        r.model->ShowWindow(true);
        r.sliding = 1;
        r.slideDistance = e;
        // Distance per millisecond for a slide of one second. The farther models move faster, so
        // all of them arrive together.
        r.slideSpeed = e / 1000.0f;
        r.slideStart = now;
        r.turning = 0;
        r.rotation = kStartRotation;
        const RECTF m = hud::Rect(r.model);
        r.model->MoveTo(static_cast<int>(L), static_cast<int>(m.top));
        const float mw = hud::Width(m);
        for (vx::ui::Control* c : {r.nameArea, r.hire, r.power, r.price}) {
            if (c) {
                const RECTF cr = hud::Rect(c);
                // Centres the control on the model: 120 wide under a model 200 wide, it starts 40
                // right of the model's left edge. Render keeps the same offset while both slide.
                c->MoveTo(static_cast<int>(L + (mw - hud::Width(cr)) * 0.5f), static_cast<int>(cr.top));
            }
        }
        e += mw - 36.0f;
    }
}

// ---- Input ----

void CMercenaryListPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto clicked = [this](unsigned int id) {
        auto* b = dynamic_cast<vx::ui::Button*>(GetControl(id));
        return b && b->TestClick();
    };
    if (clicked(10000)) {
        PlayUiSoundEffect(3);
        TrueClose();
        return;
    }
    for (int k = 0; k < kMaxMercenary; ++k) {
        tagMercenaryOfflinePlayer& r = m_record[k];
        // A record that is still sliding or turning ignores its click, as does one without a
        // player. The look-up loop below applies the same rule.
        if (!clicked(3004u + 1000u * static_cast<unsigned>(k)) || !r.player || r.sliding || r.turning) {
            continue;
        }
        PlayUiSoundEffect(28);
        CScene* pScene = gm::GetCurrentScene();
        CPlayer* pMain = Main();
        if (!pScene || !pMain) {
            Close();
            return;
        }
        // Read before anything can close the page, since Close deletes the player. The checks then
        // run in a fixed order: id already in the scene, too little money, too little gold. The
        // first that fails decides the answer, and nothing is sent.
        const uint32_t id = r.player->GetID();
        if (pScene->FindMonsterById(id)) {
            gm::TNotify(30413, "#00ccff", nullptr, nullptr);
        } else if (pMain->GetMoney() < r.moneyPrice) {
            gm::TNotify(30403, "#00ccff", nullptr, nullptr);
        } else if (pMain->GetGold() < r.goldPrice) {
            CInterface* t = Table();
            if (CMsgBoxPage* box = t ? t->GetMsgBoxPage() : nullptr) {
                box->Open(Text(180371), EMSG_YESNO, MerListBuyGold, MerListCancelBuyGold, 180431, 30137, 30140, false,
                          false);
                box->SetParentDlg(this);
                // Closing the box runs the cancel callback too, so this page becomes the popup
                // again and does not stay behind without its popup state.
                box->SetCloseEvent(MerListCancelBuyGold);
            }
        } else {
            // The hire request is 18 bytes: command bytes 1 and 97, the id at 6, the money price
            // at 10 and the gold price at 14, with bytes 2 to 5 left 0. The fields are copied with
            // memcpy because those offsets are not multiples of four.
            uint8_t buf[18] = {};
            buf[0] = 1;
            buf[1] = 97;
            std::memcpy(buf + 6, &id, 4);
            std::memcpy(buf + 10, &r.moneyPrice, 4);
            std::memcpy(buf + 14, &r.goldPrice, 4);
            gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), 18);
            vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d, playerID:%d, money:%d, gold:%d]\n", 1,
                                  97, static_cast<int>(id), static_cast<int>(r.moneyPrice),
                                  static_cast<int>(r.goldPrice));
            Close();
        }
        return;
    }
    // Reached only when no hire click was handled. A look-up neither closes the page nor ends the
    // loop, and its id goes at offset 10 of 58 bytes, not at 6.
    for (int k = 0; k < kMaxMercenary; ++k) {
        tagMercenaryOfflinePlayer& r = m_record[k];
        if (!clicked(3000u + 1000u * static_cast<unsigned>(k)) || !r.player || r.sliding || r.turning) {
            continue;
        }
        PlayUiSoundEffect(28);
        const uint32_t id = r.player->GetID();
        uint8_t buf[58] = {};
        buf[0] = 1;
        buf[1] = 101;
        std::memcpy(buf + 10, &id, 4);
        gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), 58);
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d, id:%d]\n", 1, 101, static_cast<int>(id));
    }
}

// Only records which control is held, for Render to highlight; the requests come from the button
// clicks in HandleInput. pressedEntry is k for a hire button and k + 10 for a name, so record 2
// gives 2 or 12. The first record hit wins, and moving records are skipped.
bool CMercenaryListPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (int k = 0; k < kMaxMercenary; ++k) {
        tagMercenaryOfflinePlayer& r = m_record[k];
        if (r.sliding || r.turning || !r.model || !r.model->IsVisible()) {
            continue;
        }
        if (Inside(r.hire, pt.x, pt.y)) {
            pressedEntry = k;
        } else if (r.nameArea && r.nameArea->IsVisible() && Inside(r.nameArea, pt.x, pt.y)) {
            pressedEntry = k + 10;
        } else {
            continue;
        }
        m_bReleased = false;
        break;
    }
    return bResult;
}

bool CMercenaryListPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // Any movement drops the highlight, and it does not come back while the same touch lasts.
    pressedEntry = -1;
    return vx::ui::Dialog::TouchMoved(pTouch, pEvent);
}

bool CMercenaryListPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    pressedEntry = -1;
    m_bReleased = true;
    return vx::ui::Dialog::TouchEnded(pTouch, pEvent);
}

// ---- Frame ----

void CMercenaryListPage::DrawRole(const RECTF& rect, int nClip, float fNear, CPlayer* pPlayer, const char* pszAction,
                                  float fRotation)
{
    if (!pPlayer) {
        return;
    }
    // The lambda captures by reference, so DrawInRect has to run it before DrawRole returns.
    roleview::DrawInRect(rect, nClip, fNear, [&] {
        pPlayer->DisplayForRoleWindow(pPlayer->GetBodyAnim(), 0.0f, 0.0f, 0.0f, 1.0f, fRotation, pszAction, 1.0f,
                                      nullptr, nullptr);
    });
}

void CMercenaryListPage::DisPlayRole(const RECTF* rect, COfflinePlayer* offline, const std::string& action,
                                     float rotation, CPlayer* player)
{
    CPlayer* p = offline ? offline : player;
    if (!rect || !p) {
        return;
    }
    DrawRole(*rect, 75, 1.0f, p, action.c_str(), rotation);
}

void CMercenaryListPage::Render()
{
    if (!IsVisible() || !Main() || !m_pFont) {
        return;
    }
    const float DW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float DH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, DW, DH, 0xD0000000u);
    const RECTF area = hud::Rect(this, 10001);
    const float L = area.left;
    const uint32_t now = vx::time::GetCurTime();
    if (listReceived) {
        for (tagMercenaryOfflinePlayer& r : m_record) {
            if (!r.player || !r.model) {
                continue;
            }
            if (r.sliding) {
                // The position comes from the time since the start, not from steps per frame, so
                // the frame rate does not change the slide. With a distance of 500, 400 ms give
                // 200 and the model stands at L - 100. The unsigned difference also holds when the
                // clock wraps.
                float moved = r.slideSpeed * static_cast<float>(now - r.slideStart);
                // The first frame past the distance ends the slide: the remaining controls appear,
                // the action changes and the turn begins. Setting moved back to the distance makes
                // the resting place exact however long the frame took.
                if (moved > r.slideDistance) {
                    r.sliding = 0;
                    for (vx::ui::Control* c : {r.nameArea, r.model, r.hire, r.power, r.price}) {
                        if (c) {
                            c->ShowWindow(true);
                        }
                    }
                    r.action = "s000";
                    r.turning = 1;
                    r.turnStart = now;
                    moved = r.slideDistance;
                }
                const RECTF m = hud::Rect(r.model);
                const float mw = hud::Width(m);
                r.model->MoveTo(static_cast<int>(L - 300.0f + moved), static_cast<int>(m.top));
                for (vx::ui::Control* c : {r.nameArea, r.hire, r.power, r.price}) {
                    if (c) {
                        const RECTF cr = hud::Rect(c);
                        c->MoveTo(static_cast<int>(L - 300.0f + moved + (mw - hud::Width(cr)) * 0.5f),
                                  static_cast<int>(cr.top));
                    }
                }
            }
            if (r.turning) {
                r.rotation += static_cast<float>(now - r.turnStart) * 0.0031415925f;
                if (r.rotation > kStartRotation) {
                    // This angle and kStartRotation lie one full turn apart, so the model ends up
                    // facing the same way. Clearing the flag is what opens the record to clicks
                    // and touches.
                    r.rotation = -1.5707963f;
                    r.turning = 0;
                }
            }
        }
    }
    // Comes after the movement above, so that the controls drawn here and the texts and models
    // below use the same positions in a frame.
    vx::ui::Dialog::Render();
    const RECTF title = hud::Rect(this, 2001);
    hud::Icon(24, 20, hud::Rect(this, 2000), 0xFFFF0000u);
    const char* pszTitle = Text(30412);
    const float tw = static_cast<float>(m_pFont->GetWidthFromString(pszTitle));
    const float tx = (title.left + title.right) * 0.5f - tw * 0.5f;
    m_pFont->BeginRenderText();
    // Four black copies, each shifted by 2, form the outline. The coloured copy must come last to
    // lie on top.
    m_pFont->RenderText(tx, title.top - 2.0f, pszTitle, 0xFF000000u, 1.0f);
    m_pFont->RenderText(tx, title.top + 2.0f, pszTitle, 0xFF000000u, 1.0f);
    m_pFont->RenderText(tx + 2.0f, title.top, pszTitle, 0xFF000000u, 1.0f);
    m_pFont->RenderText(tx - 2.0f, title.top, pszTitle, 0xFF000000u, 1.0f);
    m_pFont->RenderText(tx, title.top, pszTitle, kNameColour, 1.0f);
    m_pFont->EndRenderText();
    const float F = static_cast<float>(m_pFont->GetFontSize());
    if (listReceived) {
        for (int k = 0; k < kMaxMercenary; ++k) {
            tagMercenaryOfflinePlayer& r = m_record[k];
            if (!r.player) {
                continue;
            }
            if (r.nameArea && r.nameArea->IsVisible()) {
                const RECTF na = hud::Rect(r.nameArea);
                if (k == 0 && m_hBadge) {
                    vx::graphics::RenderTexture(na.left + 0.3f * hud::Width(na), na.bottom, 0xFFFFFFFFu, m_hBadge,
                                                false);
                }
                // A held name grows from 0.8 to 1.1. The widths below are multiplied by the same
                // factor, so both lines stay centred at either size.
                const float s = pressedEntry == k + 10 ? 1.1f : 0.8f;
                const char* pszName = r.player->GetName();
                const float nw = static_cast<float>(m_pFont->GetWidthFromString(pszName)) * s;
                const float nx = (na.left + na.right) * 0.5f - nw * 0.5f;
                m_pFont->BeginRenderText();
                m_pFont->RenderText(nx, na.top, pszName, kNameColour, s);
                // m_szLine is shared scratch space: the level here and the power below are each
                // formatted just before they are measured and drawn.
                std::snprintf(m_szLine, sizeof(m_szLine), "(lv.%d)", r.player->GetRoleLevel());
                const float lw = static_cast<float>(m_pFont->GetWidthFromString(m_szLine)) * s;
                m_pFont->RenderText((na.left + na.right) * 0.5f - lw * 0.5f, na.top + F, m_szLine, kNameColour, s);
                m_pFont->EndRenderText();
                hud::IconAt(0, 41, nx + nw, na.top - 5.0f, s);
            }
            if (r.hire && r.hire->IsVisible() && m_hButton) {
                const RECTF b = hud::Rect(r.hire);
                const uint32_t c = pressedEntry == k && !m_bReleased ? 0xFFFF0000u : 0xFFFFFFFFu;
                vx::graphics::RenderTexture(b.left, b.top, hud::Width(b), hud::Height(b), c, m_hButton, false);
            }
            // Drawn without a visibility test, since the model must be seen while it slides and
            // the other controls are still hidden.
            DrawRole(hud::Rect(r.model), 75, 1.0f, r.player, r.action, r.rotation);
            if (r.power && r.power->IsVisible()) {
                const RECTF p = hud::Rect(r.power);
                std::snprintf(m_szLine, sizeof(m_szLine), "%d", r.player->GetFightPowerValue());
                const float pw = static_cast<float>(m_pFont->GetWidthFromString(m_szLine));
                // Icon and number are centred as one block. A number 60 wide gives (60 + 25) * 0.9
                // = 76.5, so the block starts 38.25 left of the middle.
                const float ix = (p.left + p.right) * 0.5f - (pw + 25.0f) * 0.5f * 0.9f;
                hud::Icon(0, 193, RECTF{ix, ix + 0.9f * F, p.top, p.top + 0.9f * F}, 0xFFFF0000u);
                m_pFont->BeginRenderText();
                m_pFont->RenderText(ix + 25.0f, p.top, m_szLine, 0xFFDB1AC7u, 0.9f);
                m_pFont->EndRenderText();
            }
            if (r.price && r.price->IsVisible()) {
                const RECTF p = hud::Rect(r.price);
                char szGold[16] = "", szMoney[16] = "";
                const bool bGold = r.goldPrice > 0, bMoney = r.moneyPrice > 0;
                if (bGold) std::snprintf(szGold, sizeof(szGold), "%d", static_cast<int>(r.goldPrice));
                if (bMoney) std::snprintf(szMoney, sizeof(szMoney), "%d", static_cast<int>(r.moneyPrice));
                const float gw = static_cast<float>(m_pFont->GetWidthFromString(szGold));
                const float mw = static_cast<float>(m_pFont->GetWidthFromString(szMoney));
                // Widths of the two price parts; a price of 0 takes no room and is not drawn. With
                // a font size of 20, a gold text 40 wide and a money text 30 wide, gold takes 16 +
                // 32 = 48 and the total is 16 + (24 + 48 + 10) = 98, so drawing starts 49 left of
                // the middle.
                const float G = bGold ? std::trunc(0.8f * F + std::trunc(0.8f * gw)) : 0.0f;
                const float width = bMoney ? std::trunc(0.8f * F + std::trunc(0.8f * mw + G + 10.0f)) : G;
                float x = (p.left + p.right) * 0.5f - width / 2.0f;
                const float icon = 0.8f * F;
                m_pFont->BeginRenderText();
                if (bGold) {
                    m_pFont->RenderText(x, p.top, szGold, 0xFF977C64u, 0.8f);
                }
                if (bMoney) {
                    const float mx = bGold ? x + 0.8f * gw + 42.0f : x;
                    m_pFont->RenderText(mx, p.top, szMoney, 0xFF977C64u, 0.8f);
                }
                m_pFont->EndRenderText();
                if (bGold) {
                    const float ix = x + 0.8f * gw;
                    hud::Icon(0, 29, RECTF{ix, ix + icon, p.top, p.top + icon});
                }
                if (bMoney) {
                    // Must match the start used for the money text above, or the icon would part
                    // from its number. The 42 leaves room for the gold icon between the two
                    // prices.
                    const float mx = bGold ? x + 0.8f * gw + 42.0f : x;
                    const float ix = mx + 0.8f * mw;
                    hud::Icon(0, 30, RECTF{ix, ix + icon, p.top, p.top + icon});
                }
            }
        }
    } else {
        const char* psz = Text(30436);
        const float w = static_cast<float>(m_pFont->GetWidthFromString(psz));
        m_pFont->BeginRenderText();
        m_pFont->RenderText(DW * 0.5f - w * 0.5f, DH * 0.5f, psz, kNameColour, 1.0f);
        m_pFont->EndRenderText();
    }
    DrawControl();
}

// ---- Buy-gold box ----

void MerListBuyGold(void*)
{
    if (CMercenaryListPage* p = ListPage()) {
        OpenCShoppingMallPage(0, p);
    }
}

void MerListCancelBuyGold(void*)
{
    // The page may have been closed while the box stood; only a visible page takes the popup back,
    // so a closed one does not reappear.
    if (CMercenaryListPage* p = ListPage(); p && p->IsVisible()) {
        p->BeginPopup();
    }
}
