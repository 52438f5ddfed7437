#pragma once
// vx::ui::Manager: the centre of the UI toolkit. Reads the UI section of the
// engine configuration; owns the 200 image sets and the 8 bitmap fonts by id;
// owns every registered dialog in a z-ordered list (front = top) with at most
// one modal popup; routes the touches and keys the input queue replays to the
// dialogs; renders the dialogs once per frame and calls HandleInput of those
// touched since; purges idle image-set textures; draws icons and sequence
// animations for pages; and is the on-screen keyboard's delegate, passing text
// to the active dialog. ColorAnim and UVAnim are small keyframe players used by
// pages. Main thread only.
//
// Index
//   globals and records
//   Manager: keyboard delegate, touch and key routing, dialogs, rendering,
//            icon batches, sequence animations
//   ColorAnim, UVAnim

#include <cstdint>
#include <vector>

#include "cocoa/CCGeometry.h"
#include "km/vec2.h"
#include "text_input_node/CCIMEDelegate.h"
#include "vxMath/vxMath.h"

namespace cc {
class CCTouch;
class CCEvent;
}  // namespace cc

namespace vx {
namespace ui {

class Dialog;
class ImageSet;
class TypeFont;

// ---- Globals and records ----

// The image set of the current icon batch, and whether the batch draws gray.
extern unsigned int g_curImageSetID;
extern bool g_bCurIconGray;
// The dialog whose Render runs now (its drawing and what it does each
// frame), null outside one; its HandleInput is no part of it.
extern const Dialog* g_pRenderingDialog;

const unsigned int MAX_IMAGESET = 200;
const unsigned int MAX_TYPEFONT = 8;
// Idle time after which the purge releases an image set's texture (ms).
const uint32_t IMAGESET_IDLE_PURGE_MS = 60000;

class Manager : public cc::CCIMEDelegate {
public:
    // One sequence animation of the configuration.
    struct tagAnim {
        struct tagKeyFrame {
            int32_t srcImageSetID;
            uint16_t iconID;
            bool flipx;
            bool flipy;
            float xoffset;
            float yoffset;
            float scale;
            bool scalebycenter;
            // ms from the animation's start at which the frame begins
            uint32_t time;
        };
        int32_t ID;
        std::vector<tagKeyFrame> keyframes;
    };

    // The caller's player state. dwAnimID is the position of the animation in
    // the configuration (file order), not its ID attribute; dwCurTime is
    // advanced by the caller; dwTimes counts completed plays.
    struct tagSequecenAnim {
        uint32_t dwAnimID = 0;
        uint32_t dwCurTime = 0;
        uint32_t dwTimes = 0;
    };

    typedef std::vector<Dialog*> DialogList;

    static Manager* GetInstance();

    ~Manager() override;

    // ---- Keyboard delegate ----
    // Attach and detach also switch the GL view's keyboard state (when there
    // is a view) once the dispatcher agreed.
    bool attachWithIME() override;
    bool detachWithIME() override;
    bool canAttachWithIME() override { return true; }
    void didAttachWithIME() override {}
    bool canDetachWithIME() override { return true; }
    void didDetachWithIME() override {}
    // To every active, visible dialog in list order.
    void insertText(const char* pszText, int nLength) override;
    void deleteBackward() override;
    // The first active dialog's text; the empty text when none.
    const char* getContentText() override;
    void keyboardWillShow(cc::CCIMEKeyboardNotificationInfo& info) override { (void)info; }
    void keyboardDidShow(cc::CCIMEKeyboardNotificationInfo& info) override { (void)info; }
    void keyboardWillHide(cc::CCIMEKeyboardNotificationInfo& info) override { (void)info; }
    void keyboardDidHide(cc::CCIMEKeyboardNotificationInfo& info) override { (void)info; }

    // ---- Touch and key routing ----
    // A visible popup takes every touch alone; a hidden one is dropped first.
    // Activates the first dialog hit that can be active; always true.
    virtual bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent);
    virtual void TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent);
    virtual void TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent);
    // The popup's answer, else the first true of the visible dialogs (back to
    // front); false when none took it.
    virtual bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent);
    virtual void keyBackClicked();
    virtual void keyMenuClicked();
    virtual void OnKeyDown(unsigned int nKey);
    virtual void OnKeyUp(unsigned int nKey);
    virtual void OnMouseWheel(short nDelta);
    virtual void applicationWillEnterForeground() {}

    // ---- Configuration and resources ----
    // Reads the UI section of the engine configuration: fonts, the sequence
    // animation file and image sets. False (nothing changed) without a root or
    // a UI element; true otherwise, whatever happened to single entries.
    bool Create(const char* pszConfigPath);
    // Destroys the image sets, fonts, animations and every registered dialog.
    void Destroy();
    // Null above 199 or for an empty slot; stamps the set's last use.
    ImageSet* GetImageSet(unsigned int nID);
    // Null above 7 or for an empty slot.
    TypeFont* GetTypeFont(unsigned int nID);

    // ---- Dialogs ----
    // Registers (and takes ownership of) a dialog, in front of the others of
    // its group (topmost or not), and makes it the only active one. A dialog
    // already registered is reported and not added again.
    void AddDialog(Dialog* pDialog);
    // Moves a registered dialog that can be active to the very front and
    // makes it the only active one. Ends the popup unless it is the dialog.
    void ActiveDialog(Dialog* pDialog);
    void BeginPopup(Dialog* pDialog);
    // Ends the popup; the dialog stays shown.
    void EndPopup() { m_pPopUpDialog = nullptr; }
    Dialog* GetPopUpDialog() const { return m_pPopUpDialog; }
    Dialog* GetHoverDialog() const { return m_pHoverDialog; }
    Dialog* GetHitTestDialog() const { return m_pHitTestDialog; }
    // Back to front, the first dialog hit becomes the hit-test dialog.
    bool HitTest(const cc::CCPoint* pPoint);
    void HideAll();
    void EditMode(bool bEdit);
    bool IsEditMode() const { return m_bEditMode; }
    DialogList& GetDialogList() { return m_listDialog; }

    // ---- Frame ----
    // HandleInput of every dialog touched since the last call, then Render of
    // every dialog, bottom first, the popup last. Does not allocate once the
    // snapshot array has grown to the list's size.
    void Render();
    // Releases the texture of every image set idle for more than 60 s.
    void DeleteNotUseImageSet();
    // The GL view's keyboard state; false without a view.
    bool IsImeEnable();
    void ResetFontUse();
    void DestroyFontUseBuffer();

    // ---- Icon batches ----
    // DrawIconBegin, any DrawIcon* calls, DrawIconEnd. Icons are drawn from the
    // batch's image set; nothing is drawn when it is above 199 or missing. An
    // icon number beyond the set's table draws image 0.
    void DrawIconBegin(unsigned int nImageSetID, bool bTile = false);
    void DrawIconEnd();

    void DrawIcon(float x, float y, uint32_t dwColor, unsigned int nIcon);
    void DrawIcon(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon);
    // int(scale × natural size)
    void DrawIcon(float x, float y, float fScale, uint32_t dwColor, unsigned int nIcon);
    // Only rcPart of the icon (measured from the icon's own origin), int(scale × part size).
    void DrawIcon(float x, float y, const RECTF& rcPart, float fScale, uint32_t dwColor, unsigned int nIcon);
    // Stretched into the rectangle, position and size truncated to integers.
    void DrawIcon(const RECTF* pRect, uint32_t dwColor, unsigned int nIcon);
    void DrawIconGray(float x, float y, uint32_t dwColor, unsigned int nIcon, bool bGray);
    void DrawIconGray(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon, bool bGray);
    void DrawIconGray(float x, float y, float fScale, uint32_t dwColor, unsigned int nIcon, bool bGray);
    void DrawIconGray(float x, float y, const RECTF& rcPart, float fScale, uint32_t dwColor, unsigned int nIcon,
                      bool bGray);
    void DrawIconGray(const RECTF* pRect, uint32_t dwColor, unsigned int nIcon, bool bGray);

    void DrawIconFlip(float x, float y, uint32_t dwColor, unsigned int nIcon, bool bFlipX, bool bFlipY);
    void DrawIconFlip(float x, float y, float fScale, uint32_t dwColor, unsigned int nIcon, bool bFlipX,
                      bool bFlipY);
    void DrawIconFlip(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon, bool bFlipX,
                      bool bFlipY);
    void DrawIconFlipGray(float x, float y, uint32_t dwColor, unsigned int nIcon, bool bFlipX, bool bFlipY,
                          bool bGray);
    void DrawIconFlipGray(float x, float y, float fScale, uint32_t dwColor, unsigned int nIcon, bool bFlipX,
                          bool bFlipY, bool bGray);
    void DrawIconFlipGray(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon, bool bFlipX,
                          bool bFlipY, bool bGray);

    // Angles in degrees, about the quad's centre.
    void DrawIconRotation(float x, float y, uint32_t dwColor, unsigned int nIcon, float fAngle);
    void DrawIconRotation(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon, float fAngle);
    void DrawIconRotationGray(float x, float y, uint32_t dwColor, unsigned int nIcon, float fAngle, bool bGray);
    void DrawIconRotationGray(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon,
                              float fAngle, bool bGray);

    void DrawIconTile(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon);
    void DrawIconTileGray(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon, bool bGray);

    // Stretched, rotated, texture coordinates moved by the offset and scale; never gray.
    void DrawIconRotationUVAnim(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon,
                                float fAngle, float fUOffset, float fVOffset, float fUScale, float fVScale);

    // ---- Sequence animations ----
    // Draws the keyframe of anim.dwCurTime in its own icon batch; past the last
    // keyframe's time it draws the last one, then restarts the play (dwCurTime
    // 0) and counts it. Nothing for an unknown animation or before the first frame.
    void DrawSequenceAnim(float x, float y, float w, float h, tagSequecenAnim& anim, uint32_t dwColor);
    void DrawSequenceAnim(float x, float y, tagSequecenAnim& anim, uint32_t dwColor, float fScale);
    const std::vector<tagAnim>& GetSequenceAnims() const { return m_vAnim; }

private:
    Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Position of the dialog in the list, or -1.
    int FindDialog(const Dialog* pDialog) const;
    // Drops a popup that is no longer visible; answers the visible popup or null.
    Dialog* VisiblePopup();
    // Every dialog inactive (back to front), then pDialog active.
    void ActivateOnly(Dialog* pDialog);
    // Hover from m_ptTouch: the popup alone, or the first dialog hit front to
    // back with every other hover flag cleared. With bActivate, the first dialog
    // hit that can be active is registered again (front of its group, active).
    void UpdateHover(Dialog* pPopup, bool bActivate);
    // The touch to every visible dialog in list order; the size is read again
    // after each call, as a handler may add or remove dialogs.
    void TouchVisibleDialogs(bool (Dialog::*pfnTouch)(cc::CCTouch*, cc::CCEvent*), cc::CCTouch* pTouch,
                             cc::CCEvent* pEvent);
    // Checks a few image sets per frame once the purge time has passed, so
    // every set is looked at within a fraction of a second without scanning
    // all 200 on every frame.
    void PurgeStep();
    bool PurgeImageSet(unsigned int nID, uint32_t dwNow);
    void LoadSequenceAnim(const char* pszFile);
    // Switches the batch to the gray state (ending and beginning it when it changes).
    void SetIconGray(bool bGray);
    // The current batch's set with the icon's rectangle, or null.
    ImageSet* CurrentIcon(unsigned int nIcon, RECTF* pRect);
    // The keyframe to draw at anim's time (restarting the play past the last
    // frame); null when nothing is drawn.
    const tagAnim::tagKeyFrame* SequenceFrame(tagSequecenAnim& anim);

    DialogList m_listDialog;
    bool m_bEditMode;
    ImageSet* m_pImageSet[MAX_IMAGESET];
    TypeFont* m_pTypeFont[MAX_TYPEFONT];
    Dialog* m_pPopUpDialog;
    Dialog* m_pHoverDialog;
    Dialog* m_pHitTestDialog;
    cc::CCPoint m_ptTouch;
    std::vector<tagAnim> m_vAnim;

    // Render's copy of the list (bottom first); grows with the list, keeps its storage.
    DialogList m_vSnapshot;
    // Next image set the per-frame purge looks at.
    unsigned int m_nPurgeCursor;
};

// Colour keyframes {time ms, 0xAARRGGBB}, interpolated per channel.
class ColorAnim {
public:
    struct tagKeyframe {
        uint32_t time;
        uint32_t color;
    };

    // Reads the root text as pairs of numbers; false when the file cannot be opened.
    bool Create(const char* pszFile);
    // The colour at ms (looping over the last keyframe's time); unchanged
    // without keyframes or when the last time is 0.
    uint32_t Calculate(unsigned int nMs);
    uint32_t GetColor() const { return m_dwColor; }

    std::vector<tagKeyframe> m_vKeyframe;
    uint32_t m_dwColor = 0xFFFFFFFF;
};

// Texture-coordinate keyframes {time ms, offset, scale}, for DrawIconRotationUVAnim.
class UVAnim {
public:
    struct tagKeyframe {
        uint32_t time;
        kmVec2 offset;
        kmVec2 scale;
    };

    // Root attribute interpolation (anything but "false" is true); the root
    // text holds groups of time, u scale, v scale, u offset, v offset. False
    // when the file cannot be opened.
    bool Create(const char* pszFile);
    // Offset and scale at ms (looping); unchanged without keyframes or when the
    // last time is 0.
    void Calculate(unsigned int nMs);

    bool interpolation = true;
    std::vector<tagKeyframe> m_vKeyframe;
    kmVec2 m_vOffset = {0.0f, 0.0f};
    kmVec2 m_vScale = {1.0f, 1.0f};
};

}  // namespace ui
}  // namespace vx
