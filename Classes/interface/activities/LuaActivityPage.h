#pragma once
// The script-driven activity bar of the town screen (page-table slot 27).
// A script host of its own runs "interface/luaactivitypage_lua.lua", which
// adds the icons, shows, blinks and marks them and names each icon's touch
// function. The bar lays the icons out in two rows in its own corner and in
// groups anchored to controls of other dialogs, draws them, turns taps into
// touches and answers where an icon is. Icons are never removed; drawing a
// frame allocates nothing once the icons exist.

#include <cstdint>
#include <map>
#include <string>

#include "interface/framework/DialogBase.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxUIManager.h"

class CToLuaScript;

// One activity icon.
struct tagactivityinfo {
    uint32_t id = 0;
    uint32_t imageSetId = 0;
    uint32_t iconId = 0;
    // Numbers the script keeps with the icon; the bar does not use them.
    uint32_t valueA = 0;
    uint32_t valueB = 0;
    // 1 = the bar's second row; any other value the first. Groups ignore it.
    int32_t row = 0;
    std::string note;
    // Global function of the bar's script run when the icon is touched.
    std::string luaFunction;
    // How much larger, on each side, the icon is drawn while pressed.
    uint32_t pressGrow = 5;
    vx::ui::Manager::tagSequecenAnim blinkAnim;
    vx::ui::Manager::tagSequecenAnim badgeAnim;
    vx::ui::Manager::tagSequecenAnim tipAnim;
    bool showAnim = true;
    // Touched since the icon last started blinking (stops the blink).
    bool beTouch = false;
    bool showOut = false;
    // Exclamation mark: 0 none, 1 shown, 2 waiting (none drawn).
    uint32_t tipState = 0;
    // Drawn on the badge when 1 or more.
    int32_t count = 0;
};

// Icons anchored to a control of another dialog.
struct tagactivityinfoEx {
    // Layout file name of the dialog, after its last '/' or '\'.
    std::string dialogName;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    // 0 icons run left of the anchor, 1 right, 2 up the screen, 3 down.
    int32_t corner = 0;
    std::map<uint32_t, tagactivityinfo> icons;
};

// Icon side and gap for one design screen size.
struct tagIconWidAndDistance {
    float width = 0.0f;
    float distance = 0.0f;
};

class CLuaActivityPage : public CDialogBase {
public:
    // Creates the script host and runs the bar's script (its main chunk
    // defines the functions the bar calls).
    CLuaActivityPage();
    // Releases the icons, runs the script's "Destroy", deletes the host.
    ~CLuaActivityPage() override;

    using CDialogBase::Create;
    // Loads the layout, then runs the script's "Start"; the name is not used.
    void Create(const char* pszFile, const char* pszName);

    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // The bar polls no controls.
    void HandleInput() override {}
    // Only makes the next drawn frame check the activities; the bar stays shown.
    void Close() override { lastCheck = 0; }

    // Runs the icon's function (when the bar's script defines it and the icon
    // is shown) and stops its blink. Ignored for unknown ids and, while a guide
    // points at an icon, for every other id.
    void TouchActivityByID(unsigned int id);
    // The icon's screen square, also while hidden by hiddenId; an icon not
    // shown answers the next free slot of its row or group. All zeros (or
    // false, out unchanged) when no icon has the id.
    RECTF GetActivityControlRectf(unsigned int id) const;
    bool GetActivityControlRectf(unsigned int id, RECTF& out) const;
    // Whether the point lies on an icon the bar draws; false while hidden.
    bool BinActivityControl(const POINTF& point) const;
    // Points the game's touch guide at the icon; false when no icon has the id.
    bool OpenGuideNow(int id, int guideValue, bool flagA, bool flagB);

    // ---- Script interface ----
    // Runs the script's "Check_AllActivitys" and restarts the periodic check.
    void DetectLuaActivityPage();
    // An activity drawn nowhere and not touchable (0 = none), then a check.
    void SetNotShwoActivityId(unsigned int id);
    // Adds a hidden, blinking icon to the bar; nothing for id 0 or an id the
    // bar holds. The unused number is accepted for the script's sake.
    void PushBackActivityInfo(unsigned int id, unsigned int imageSet, unsigned int icon, unsigned int valueA,
                              unsigned int valueB, const char* luaFunction, int row = 0, const char* note = "",
                              int unused = 0, unsigned int blinkAnimId = 45, unsigned int pressGrow = 5);
    // Adds an icon to the group anchored to a control of another dialog (to
    // the bar when the dialog name is empty); nothing when the dialog or the
    // control cannot be found.
    void PushBackActivityInfo2(unsigned int id, unsigned int imageSet, unsigned int icon, unsigned int valueA,
                               unsigned int valueB, const char* luaFunction, const char* note = "",
                               const char* dialogName = "", int controlId = 0, int corner = 0,
                               unsigned int blinkAnimId = 45, unsigned int pressGrow = 5);
    void FreshActivityIcon(unsigned int id, unsigned int imageSet, unsigned int icon, unsigned int valueA,
                           unsigned int valueB);
    void SetShowOut(unsigned int id, bool shown = true);
    // Starts or stops blinking and sets the badge count.
    void SetShowAnim(unsigned int id, bool blink = true, int count = 0);
    void SetBeTouch(unsigned int id, bool touched = true);
    // True when no icon has the id.
    bool GetBeTouch(unsigned int id) const;
    void ExclamationPointTip_Any(unsigned int id, bool on = true);
    // The prayer icon's mark from the role's free prayers.
    void ExclamationPointTip(unsigned int id);
    void SetFunctionIconWidHid(unsigned int size, unsigned int gap);
    void PushDiffScreenIconWidDistance(unsigned int key, float width, float distance);
    void SetIsXuanShangAnim(bool b) { bountyAnim = b; }
    // Treasure-hunt runs left today, never below 0.
    int Functioname() const;

    float iconSize = 0.0f;
    float iconGap = 0.0f;
    std::map<uint32_t, tagactivityinfo> bar;
    // Keyed "dialog:control:corner" with the corner the script passed.
    std::map<std::string, tagactivityinfoEx, std::less<>> groups;  // looked up by a formatted key without a copy
    float touchX = 0.0f;
    float touchY = 0.0f;
    bool tapPending = false;
    bool fingerDown = false;
    bool touchStarted = false;
    uint32_t hiddenId = 0;
    bool sizeLoaded = false;
    std::map<uint32_t, tagIconWidAndDistance> screenSizes;
    CToLuaScript* script = nullptr;
    // Game-clock ms of the last activity check; 0 = never.
    uint32_t lastCheck = 0;
    // While not 0 only this icon reacts to touches.
    uint32_t guideId = 0;
    bool bountyAnim = true;

private:
    // The bar's icon with the id, else the first group's; null when none.
    tagactivityinfo* FindIcon(uint32_t id);
    const tagactivityinfo* FindIcon(uint32_t id) const;
    // The first group's icon with the id; null when none.
    tagactivityinfo* FindGroupIcon(uint32_t id);
    // Sets the flag on the bar's icon when it holds the id with another value,
    // else on the first group's icon with the id.
    void SetFlag(uint32_t id, bool tagactivityinfo::*pFlag, bool bValue);
    // Runs fn(icon, x, y, placed) for every icon in layout order, the bar's
    // rows first, then the groups by key, until fn answers true. Only placed
    // icons take a slot: shown ones, and with bSkipHidden not hiddenId.
    template <class Self, class Fn>
    static void WalkLayout(Self& self, bool bSkipHidden, Fn&& fn);
    // Draws one icon at its slot (blink, icon, badge, mark) and takes a pending
    // tap on it; answers whether the finger rests on it.
    bool RenderIcon(tagactivityinfo& icon, float x, float y, float blinkW, float blinkH);
    bool InSquare(float x, float y, float px, float py) const;
    void RunActivityCheck();

    // The badge's digits, formatted without allocating.
    char m_szCount[16] = {};
};
