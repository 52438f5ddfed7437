/*
 * Draws and runs a bar of activity icons whose content comes from a Lua script: the script pushes
 * icons in, then shows, blinks or marks them by id, and the code here places, draws and taps them.
 * No icon position is stored; WalkLayout works the slots out on demand, so drawing, hit tests and
 * the guide's rectangles share one set of rules. The touch handlers just record the finger
 * position and a pending tap, and the next Render finds the icon under it and runs that icon's Lua
 * function. Render also runs the script's periodic check before it draws, so changes made by the
 * check show in the same frame.
 */
#include "interface/activities/LuaActivityPage.h"

#include <cstring>

#include "LuaInterface/ToLuaScript.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"

namespace {

const char kActivityBarScript[] = "interface/luaactivitypage_lua.lua";
const char kActivityBarType[] = "CLuaActivityPage";
constexpr uint32_t kActivityCheckMillis = 10000;
// RenderIcon compares the icon's stored animation id with this constant before it draws the badge,
// and does the same with the tip constant below, so both must be the values that NewActivityIcon
// assigns.
constexpr uint32_t kActivityBadgeAnim = 63;
constexpr uint32_t kActivityTipAnim = 43;

// Builds an icon with the struct's defaults for whatever is not passed: showOut stays false and
// showAnim true, so a new icon is invisible until SetShowOut and blinks from then on. Null strings
// are turned into empty ones because a std::string cannot be built from a null pointer.
tagactivityinfo NewActivityIcon(uint32_t id, uint32_t imageSet, uint32_t icon, uint32_t valueA, uint32_t valueB,
                                const char* pszFunction, int row, const char* pszNote, uint32_t blinkAnimId,
                                uint32_t pressGrow)
{
    tagactivityinfo info;
    info.id = id;
    info.imageSetId = imageSet;
    info.iconId = icon;
    info.valueA = valueA;
    info.valueB = valueB;
    info.row = row;
    info.note = pszNote ? pszNote : "";
    info.luaFunction = pszFunction ? pszFunction : "";
    info.pressGrow = pressGrow;
    info.blinkAnim.dwAnimID = blinkAnimId;
    info.blinkAnim.dwCurTime = vx::time::GetCurTime();
    info.badgeAnim.dwAnimID = kActivityBadgeAnim;
    info.tipAnim.dwAnimID = kActivityTipAnim;
    return info;
}

// The layout file name after its last '/' or '\'.
const char* ActivityLayoutName(const std::string& strTemplate)
{
    // For "ui/town\shop.xml" the cut is at the backslash and the answer is "shop.xml"; without a
    // separator the whole text is returned. The pointer leads into strTemplate itself, so it lasts
    // no longer than that string stays alive and unchanged.
    const size_t nCut = strTemplate.find_last_of("/\\");
    return strTemplate.c_str() + (nCut == std::string::npos ? 0 : nCut + 1);
}

// Sets the mark to shown and rewinds its animation. The callers come here only when tipState is
// not 1 yet; otherwise each repeated script check would throw a playing mark back to its first
// frame.
void RestartActivityTip(tagactivityinfo& icon)
{
    icon.tipState = 1;
    icon.tipAnim.dwCurTime = 0;
    icon.tipAnim.dwTimes = 0;
}

}  // namespace

// The main chunk of the script runs here, before Create has loaded a layout and without being
// handed the page. The page pointer first reaches the script through "Start".
CLuaActivityPage::CLuaActivityPage()
{
    m_strScriptName = kActivityBarType;
    script = new CToLuaScript(true);
    script->ExecuteScriptFile(kActivityBarScript);
}

CLuaActivityPage::~CLuaActivityPage()
{
    // The icons go before "Destroy" runs, so a script call back into this page at that point finds
    // no icon and changes nothing. The host must outlive that call and is deleted after it.
    bar.clear();
    groups.clear();
    if (script) {
        script->ExecuteGlobalFunction("Destroy", this, kActivityBarType);
        delete script;
        script = nullptr;
    }
}

void CLuaActivityPage::Create(const char* pszFile, const char* pszName)
{
    (void)pszName;
    // The layout comes first because "Start" may push icons, and PushBackActivityInfo2 can read
    // the page's own rectangle.
    vx::ui::Dialog::Create(pszFile);
    if (script) {
        script->ExecuteGlobalFunction("Start", this, kActivityBarType);
    }
}

// ---- Layout ----

template <class Self, class Fn>
void CLuaActivityPage::WalkLayout(Self& self, bool bSkipHidden, Fn&& fn)
{
    // Self is the const or the non-const page, so one walk serves both the const queries and
    // Render, which changes the icons it visits.
    const float s = self.iconSize;
    const float step = s + self.iconGap;
    // An icon that is not placed is still handed to fn, with the slot it would get, but the
    // position does not move on after it.
    auto placed = [&](const tagactivityinfo& icon) {
        return icon.showOut && !(bSkipHidden && icon.id == self.hiddenId);
    };
    RECTF rc;
    self.GetRect(&rc);
    // With a right edge of 1000, size 90 and gap 10 the slots of a row start at x 900, 800, 700.
    // Row 0 lies at bottom - 90 and row 1 at bottom - 190; the 10 between the rows is fixed and
    // does not follow iconGap.
    float rowX[2] = {rc.right - s - self.iconGap, rc.right - s - self.iconGap};
    const float rowY[2] = {rc.bottom - s, rc.bottom - 2.0f * s - 10.0f};
    // The map is walked backwards while x falls, so the highest id sits rightmost and ids rise
    // from left to right. Each row keeps its own x, so an icon in one row leaves no hole in the
    // other.
    for (auto it = self.bar.rbegin(); it != self.bar.rend(); ++it) {
        const int nRow = it->second.row == 1 ? 1 : 0;
        const bool bPlaced = placed(it->second);
        if (fn(it->second, rowX[nRow], rowY[nRow], bPlaced)) {
            return;
        }
        if (bPlaced) {
            rowX[nRow] -= step;
        }
    }
    for (auto& group : self.groups) {
        auto& g = group.second;
        float x = g.anchorX;
        float y = g.anchorY;
        float dx = 0.0f;
        float dy = 0.0f;
        // Turns the corner into a first slot and a step. With size 90, gap 10 and an anchor y of
        // 500, corner 2 gives y 510, 610 and corner 3 gives 400, 300. Corner 1 starts one gap
        // right of the anchor, and the default starts a full step left of it, so the icon itself
        // fits in between.
        switch (g.corner) {
        case 1:
            x += self.iconGap;
            dx = step;
            break;
        case 2:
            y += self.iconGap;
            dy = step;
            break;
        case 3:
            y -= step;
            dy = -step;
            break;
        default:
            x -= step;
            dx = -step;
            break;
        }
        auto visit = [&](auto& icon) {
            const bool bPlaced = placed(icon);
            if (fn(icon, x, y, bPlaced)) {
                return true;
            }
            if (bPlaced) {
                x += dx;
                y += dy;
            }
            return false;
        };
        // The walking direction is paired with the step's sign: ids rise from left to right for
        // both horizontal corners, and the highest id has the smallest y for both vertical ones.
        if (g.corner == 1 || g.corner == 3) {
            for (auto it = g.icons.begin(); it != g.icons.end(); ++it) {
                if (visit(it->second)) {
                    return;
                }
            }
        } else {
            for (auto it = g.icons.rbegin(); it != g.icons.rend(); ++it) {
                if (visit(it->second)) {
                    return;
                }
            }
        }
    }
}

// All four edges count as inside, so with a gap of 0 a point on a shared edge lies in two squares
// and the walk order decides which icon is met first.
bool CLuaActivityPage::InSquare(float x, float y, float px, float py) const
{
    return x <= px && px <= x + iconSize && y <= py && py <= y + iconSize;
}

bool CLuaActivityPage::GetActivityControlRectf(unsigned int id, RECTF& out) const
{
    bool bFound = false;
    // The walk is told not to skip hiddenId, so that icon counts as taking a slot here if it is
    // shown. The placed flag is ignored, which is why an icon that is not shown also gets an
    // answer.
    WalkLayout(*this, false, [&](const tagactivityinfo& icon, float x, float y, bool) {
        if (icon.id != id) {
            return false;
        }
        // RECTF is filled in the order left, right, top, bottom.
        out = RECTF{x, x + iconSize, y, y + iconSize};
        bFound = true;
        return true;
    });
    return bFound;
}

RECTF CLuaActivityPage::GetActivityControlRectf(unsigned int id) const
{
    RECTF rc{0.0f, 0.0f, 0.0f, 0.0f};
    GetActivityControlRectf(id, rc);
    return rc;
}

bool CLuaActivityPage::BinActivityControl(const POINTF& point) const
{
    if (!IsVisible()) {
        return false;
    }
    bool bHit = false;
    // The walk stops at the first hit, so bHit keeps true; otherwise it holds the false of the
    // last icon, or its start value when there are no icons.
    WalkLayout(*this, true, [&](const tagactivityinfo&, float x, float y, bool bPlaced) {
        bHit = bPlaced && InSquare(x, y, point.x, point.y);
        return bHit;
    });
    return bHit;
}

bool CLuaActivityPage::OpenGuideNow(int id, int guideValue, bool flagA, bool flagB)
{
    RECTF rcIcon;
    if (!GetActivityControlRectf(static_cast<unsigned int>(id), rcIcon)) {
        return false;
    }
    RECTF rcBar;
    GetRect(&rcBar);
    GameManager::GetInstance()->SetGuideParameter(flagB, flagA, guideValue, rcBar, rcIcon);
    // Set only once the icon was found, so an unknown id leaves a running guide as it is. From
    // here TouchActivityByID ignores other icons until this one is touched or Render resets the
    // guide.
    guideId = static_cast<uint32_t>(id);
    return true;
}

// ---- Drawing and touches ----

void CLuaActivityPage::Render()
{
    CPlayer* pPlayer = gm::GetMainPlayer();
    if (!IsVisible() || !pPlayer || gm::GetGameState() != E_MAINLOOP) {
        if (!pPlayer) {
            // Every icon blinks again after a return to the login.
            auto rearm = [](tagactivityinfo& icon) {
                icon.showAnim = true;
                icon.beTouch = false;
            };
            for (auto& icon : bar) {
                rearm(icon.second);
            }
            for (auto& group : groups) {
                for (auto& icon : group.second.icons) {
                    rearm(icon.second);
                }
            }
        }
        // Both filters last only while the bar can be drawn: hiding the page, leaving the main
        // loop or losing the player drops them.
        hiddenId = 0;
        guideId = 0;
        return;
    }
    vx::ui::Manager* pUi = vx::ui::Manager::GetInstance();
    if (!pUi->GetTypeFont(0)) {
        return;
    }
    // The table is keyed by width times height, so a 1280 x 720 design screen looks up 921600. The
    // lookup happens once, at the first frame that gets this far; pairs pushed later are not read,
    // and without a match the size set through SetFunctionIconWidHid stays.
    if (!sizeLoaded) {
        const uint32_t key =
            static_cast<uint32_t>(vx::graphics::GetDesignWidth()) * static_cast<uint32_t>(vx::graphics::GetDesignHeight());
        const auto it = screenSizes.find(key);
        if (it != screenSizes.end()) {
            iconSize = it->second.width;
            iconGap = it->second.distance;
        }
        sizeLoaded = true;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // A lastCheck of 0 means due now, which is how Close forces a check. A check at 50000 makes
    // the next one due at 60000. It runs ahead of the layout walk, so icons it adds or shows are
    // placed in this frame.
    if (lastCheck == 0 || dwNow >= lastCheck + kActivityCheckMillis) {
        RunActivityCheck();
        lastCheck = dwNow;
    }
    vx::ui::Dialog::Render();
    float blinkW = 0.0f;
    float blinkH = 0.0f;
    if (vx::ui::ImageSet* pSet = pUi->GetImageSet(7)) {
        RECTF rc{0.0f, 0.0f, 0.0f, 0.0f};
        pSet->GetIconRect(1, &rc);
        blinkW = rc.right - rc.left;
        blinkH = rc.bottom - rc.top;
    }
    bool bPressed = false;
    // Answering false keeps the walk going through every icon. A tapped icon's Lua function runs
    // inside this walk; it may push icons because inserting into a std::map keeps iterators valid,
    // whereas erasing the visited entry would break the loop.
    WalkLayout(*this, true, [&](tagactivityinfo& icon, float x, float y, bool bPlaced) {
        if (bPlaced && RenderIcon(icon, x, y, blinkW, blinkH)) {
            bPressed = true;
        }
        return false;
    });
    // A finger that has slid off every icon loses its press, and sliding back does not restore it.
    // touchStarted is left alone, so lifting the finger over an icon still counts as a tap.
    if (!bPressed && fingerDown) {
        fingerDown = false;
        touchX = 0.0f;
        touchY = 0.0f;
    }
}

bool CLuaActivityPage::RenderIcon(tagactivityinfo& icon, float x, float y, float blinkW, float blinkH)
{
    vx::ui::Manager* pUi = vx::ui::Manager::GetInstance();
    const float s = iconSize;
    const bool bPressed = fingerDown && InSquare(x, y, touchX, touchY);
    if (icon.showAnim && !icon.beTouch && icon.blinkAnim.dwAnimID != 0) {
        // The clock also runs while the icon is pressed and the blink is not drawn, so the
        // animation goes on from the right moment after the release.
        icon.blinkAnim.dwCurTime += vx::time::GetTimeElapse();
        if (!bPressed) {
            // An icon size of 90 draws the animation at scale 1, and the offsets shrink with it:
            // with a width of 60 the left edge is x + 45 - 60 = x - 15 at size 90, and x + 22.5 -
            // 30 = x - 7.5 at size 45.
            pUi->DrawSequenceAnim(x + s / 2.0f - blinkW * s / 90.0f, y + s / 2.0f - blinkH * s / 90.0f, icon.blinkAnim,
                                  0xFFFFFFFF, s / 90.0f);
        }
    }
    pUi->DrawIconBegin(icon.imageSetId);
    if (bPressed) {
        // Growing by g on each side keeps the icon centred: size 90 with g 5 is drawn 100 wide
        // from x - 5. The touch square stays at iconSize.
        const float g = static_cast<float>(icon.pressGrow);
        pUi->DrawIcon(x - g, y - g, s + 2.0f * g, s + 2.0f * g, 0xFFFFFFFF, icon.iconId);
    } else {
        pUi->DrawIcon(x, y, s, s, 0xFFFFFFFF, icon.iconId);
    }
    pUi->DrawIconEnd();
    if (icon.count >= 1 && icon.badgeAnim.dwAnimID == kActivityBadgeAnim) {
        icon.badgeAnim.dwCurTime += vx::time::GetTimeElapse();
        pUi->DrawSequenceAnim(x, y, icon.badgeAnim, 0xFFFFFFFF, 1.0f);
        if (vx::ui::TypeFont* pFont = pUi->GetTypeFont(0)) {
            vx::format::Format(m_szCount, sizeof(m_szCount), "%d", icon.count);
            // A 28 x 28 box at the icon's corner of largest x and y. At size 90 it spans 68 to 96
            // across and 71 to 99 in height, so it sticks out a little past the icon.
            const RECTF rcText{x + s - 22.0f, x + s + 6.0f, y + s - 19.0f, y + s + 9.0f};
            pFont->BeginRenderText();
            pFont->RenderText(rcText, m_szCount, 0xFFFFEA00, 0xFFFFEA00, 0xFFFF8400, 0xFFFF8400, 0xFF000000, 1.0f,
                              0.9f);
            pFont->EndRenderText();
        }
    }
    if (icon.tipState == 1 && icon.tipAnim.dwAnimID == kActivityTipAnim) {
        icon.tipAnim.dwCurTime += vx::time::GetTimeElapse();
        pUi->DrawSequenceAnim(x, y, icon.tipAnim, 0xFFFFFFFF, 1.0f);
    }
    // TouchActivityByID clears tapPending once it accepts the icon, so one tap does not also reach
    // a later icon whose square shares the edge.
    if (tapPending && InSquare(x, y, touchX, touchY)) {
        TouchActivityByID(icon.id);
    }
    return bPressed;
}

bool CLuaActivityPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    CInterface* pPages = gm::GetInterface();
    if (pTouch && pPages && !pPages->IsNotOnlyMainLoopPageOpen()) {
        const cc::CCPoint pt = pTouch->getLocation();
        // The position is shared by press and tap, so a tap still pending from an earlier touch
        // has to be dropped below; it would otherwise be tested against the new finger's place.
        touchX = pt.x;
        touchY = pt.y;
        fingerDown = true;
        touchStarted = true;
    } else {
        touchStarted = false;
    }
    tapPending = false;
    return bResult;
}

bool CLuaActivityPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch) {
        const cc::CCPoint pt = pTouch->getLocation();
        touchX = pt.x;
        touchY = pt.y;
    }
    return bResult;
}

bool CLuaActivityPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    CInterface* pPages = gm::GetInterface();
    // The page condition is tested again at release, because another page may have opened since
    // the finger went down.
    if (pTouch && touchStarted && pPages && !pPages->IsNotOnlyMainLoopPageOpen()) {
        const cc::CCPoint pt = pTouch->getLocation();
        touchX = pt.x;
        touchY = pt.y;
        tapPending = true;
        fingerDown = false;
    } else {
        tapPending = false;
    }
    touchStarted = false;
    return bResult;
}

// The blink stops even when no function ran, for instance because the script does not define the
// name or the icon is not shown.
void CLuaActivityPage::TouchActivityByID(unsigned int id)
{
    if (guideId != 0 && guideId != id) {
        return;
    }
    tagactivityinfo* pIcon = FindIcon(id);
    if (!pIcon) {
        return;
    }
    // Only a function of the bar's own script runs, never a built-in one.
    if (script && pIcon->showOut && id != hiddenId && script->IsLuaFunction(pIcon->luaFunction.c_str())) {
        script->ExecuteGlobalFunction(pIcon->luaFunction.c_str());
    }
    // These are set after the Lua function has returned, so they override what it did itself:
    // restarting this icon's blink or opening a guide from inside it does not last.
    pIcon->beTouch = true;
    tapPending = false;
    guideId = 0;
}

// ---- Script interface ----

void CLuaActivityPage::RunActivityCheck()
{
    if (script) {
        script->ExecuteGlobalFunction("Check_AllActivitys", this, kActivityBarType);
    }
}

// Moving lastCheck along puts the next periodic check a full interval after this one.
void CLuaActivityPage::DetectLuaActivityPage()
{
    RunActivityCheck();
    lastCheck = vx::time::GetCurTime();
}

void CLuaActivityPage::SetNotShwoActivityId(unsigned int id)
{
    // Stored before the check runs, so the script already works with the new hidden icon.
    hiddenId = id;
    DetectLuaActivityPage();
}

tagactivityinfo* CLuaActivityPage::FindGroupIcon(uint32_t id)
{
    // An id may sit in several groups, since a push looks for duplicates in its own group alone.
    // The first group in key order wins.
    for (auto& group : groups) {
        const auto it = group.second.icons.find(id);
        if (it != group.second.icons.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

tagactivityinfo* CLuaActivityPage::FindIcon(uint32_t id)
{
    const auto it = bar.find(id);
    return it != bar.end() ? &it->second : FindGroupIcon(id);
}

const tagactivityinfo* CLuaActivityPage::FindIcon(uint32_t id) const
{
    // The non-const overload only searches, so casting const away here changes no state.
    return const_cast<CLuaActivityPage*>(this)->FindIcon(id);
}

void CLuaActivityPage::PushBackActivityInfo(unsigned int id, unsigned int imageSet, unsigned int icon,
                                            unsigned int valueA, unsigned int valueB, const char* luaFunction, int row,
                                            const char* note, int unused, unsigned int blinkAnimId,
                                            unsigned int pressGrow)
{
    (void)unused;
    // The first push of an id wins and a repeat is dropped, which lets the script push its list
    // again without resetting blinks and counts. FreshActivityIcon is the way to change the
    // picture of an icon already held.
    if (id == 0 || bar.count(id)) {
        return;
    }
    bar.emplace(id, NewActivityIcon(id, imageSet, icon, valueA, valueB, luaFunction, row, note, blinkAnimId,
                                    pressGrow));
}

void CLuaActivityPage::PushBackActivityInfo2(unsigned int id, unsigned int imageSet, unsigned int icon,
                                             unsigned int valueA, unsigned int valueB, const char* luaFunction,
                                             const char* note, const char* dialogName, int controlId, int corner,
                                             unsigned int blinkAnimId, unsigned int pressGrow)
{
    if (id == 0) {
        return;
    }
    if (!dialogName || !*dialogName) {
        PushBackActivityInfo(id, imageSet, icon, valueA, valueB, luaFunction, 0, note, 0, blinkAnimId, pressGrow);
        return;
    }
    vx::ui::Dialog* pDialog = nullptr;
    // Dialogs are matched by layout file name, case-sensitively, and the first match is taken. The
    // dialog must already exist when the script pushes the icon; otherwise the icon is dropped
    // below.
    for (vx::ui::Dialog* p : vx::ui::Manager::GetInstance()->GetDialogList()) {
        if (p && std::strcmp(ActivityLayoutName(p->m_strTemplate), dialogName) == 0) {
            pDialog = p;
            break;
        }
    }
    vx::ui::Control* pControl = pDialog ? pDialog->GetControl(static_cast<unsigned int>(controlId)) : nullptr;
    if (!pControl) {
        return;
    }
    RECTF rc;
    pControl->GetRect(&rc);
    float ax = rc.left;
    float ay = rc.top;
    int nCorner = corner;
    // Corners 0 and 3 keep the control's left and top. A corner outside 0 to 3 takes the control's
    // offset from the bar's own rectangle instead and is stored as 0, so its icons run left.
    if (corner == 1) {
        ax = rc.right;
    } else if (corner == 2) {
        ay = rc.bottom;
    } else if (corner < 0 || corner > 3) {
        RECTF rcBar;
        GetRect(&rcBar);
        ax = rc.left - rcBar.left;
        ay = rc.top - rcBar.top;
        nCorner = 0;
    }
    char szKey[160];
    // The key holds the corner as passed, not nCorner, because 0 and an out-of-range value such as
    // 7 have different anchors and must not share a group.
    vx::format::Format(szKey, sizeof(szKey), "%s:%d:%d", dialogName, controlId, corner);
    auto it = groups.find(szKey);
    // The anchor is taken when the group is first made. Later icons with the same key join it at
    // that place, even if the control has moved since.
    if (it == groups.end()) {
        tagactivityinfoEx group;
        group.dialogName = dialogName;
        group.anchorX = ax;
        group.anchorY = ay;
        group.corner = nCorner;
        it = groups.emplace(szKey, std::move(group)).first;
    }
    if (!it->second.icons.count(id)) {
        it->second.icons.emplace(id, NewActivityIcon(id, imageSet, icon, valueA, valueB, luaFunction, 0, note,
                                                     blinkAnimId, pressGrow));
    }
}

void CLuaActivityPage::FreshActivityIcon(unsigned int id, unsigned int imageSet, unsigned int icon,
                                         unsigned int valueA, unsigned int valueB)
{
    if (tagactivityinfo* p = id ? FindIcon(id) : nullptr) {
        p->imageSetId = imageSet;
        p->iconId = icon;
        p->valueA = valueA;
        p->valueB = valueB;
    }
}

// With an id in both the bar and a group, a first SetShowOut(id, true) changes the bar's icon; the
// same call again finds that one set and reaches the group's icon.
void CLuaActivityPage::SetFlag(uint32_t id, bool tagactivityinfo::*pFlag, bool bValue)
{
    const auto it = bar.find(id);
    if (it != bar.end() && it->second.*pFlag != bValue) {
        it->second.*pFlag = bValue;
    } else if (tagactivityinfo* p = FindGroupIcon(id)) {
        p->*pFlag = bValue;
    }
}

void CLuaActivityPage::SetShowOut(unsigned int id, bool shown) { SetFlag(id, &tagactivityinfo::showOut, shown); }

void CLuaActivityPage::SetBeTouch(unsigned int id, bool touched) { SetFlag(id, &tagactivityinfo::beTouch, touched); }

// Blinking needs showAnim set and beTouch clear, so both are written together; setting showAnim
// alone would not restart an icon that was touched. The count goes to the bar's icon alone.
void CLuaActivityPage::SetShowAnim(unsigned int id, bool blink, int count)
{
    const auto it = bar.find(id);
    if (it != bar.end()) {
        it->second.showAnim = blink;
        it->second.beTouch = !blink;
        it->second.count = count;
    }
    if (tagactivityinfo* p = FindGroupIcon(id)) {
        p->showAnim = blink;
        p->beTouch = !blink;
    }
}

bool CLuaActivityPage::GetBeTouch(unsigned int id) const
{
    const tagactivityinfo* p = FindIcon(id);
    return p ? p->beTouch : true;
}

void CLuaActivityPage::ExclamationPointTip_Any(unsigned int id, bool on)
{
    tagactivityinfo* p = gm::GetMainPlayer() ? FindIcon(id) : nullptr;
    if (!p) {
        return;
    }
    if (!on) {
        p->tipState = 0;
    } else if (p->tipState != 1) {
        RestartActivityTip(*p);
    }
}

void CLuaActivityPage::ExclamationPointTip(unsigned int id)
{
    CPlayer* pPlayer = gm::GetMainPlayer();
    tagactivityinfo* p = pPlayer ? FindIcon(id) : nullptr;
    if (!p) {
        return;
    }
    // The used-up count is tested first, so after ten draws the time no longer matters. Below ten,
    // a next time still ahead of the server clock gives state 2, and a time already reached shows
    // the mark.
    if (pPlayer->GetVarInt("DW_FREE_MONEY_PRAY_NUM") >= 10) {
        p->tipState = 0;
    } else if (pPlayer->GetVarInt("DW_FREE_MONEY_PRAY_TIME") > gm::GetServiceTimeUN()) {
        // Waiting for the next free prayer: no mark.
        p->tipState = 2;
    } else if (p->tipState != 1) {
        RestartActivityTip(*p);
    }
}

void CLuaActivityPage::SetFunctionIconWidHid(unsigned int size, unsigned int gap)
{
    iconSize = static_cast<float>(size);
    iconGap = static_cast<float>(gap);
}

void CLuaActivityPage::PushDiffScreenIconWidDistance(unsigned int key, float width, float distance)
{
    screenSizes[key] = tagIconWidAndDistance{width, distance};
}

int CLuaActivityPage::Functioname() const
{
    CPlayer* pPlayer = gm::GetMainPlayer();
    if (!pPlayer) {
        return 0;
    }
    // With 5 runs in total and 7 already used the difference is -2 and the answer is 0.
    const int nLeft = pPlayer->GetVarInt("dj_totalhunttimes") - pPlayer->GetVarInt("dj_alreadyhunttimes");
    return nLeft > 0 ? nLeft : 0;
}
