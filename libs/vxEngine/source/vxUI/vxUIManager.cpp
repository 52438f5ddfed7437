/*
 * Keeps an ordered list of dialogs, sends them touches, keys and typed text, and draws them once a
 * frame. Index 0 is the front: touches walk the list from there, and Render draws from the other
 * end so that the front dialog lands on top. A visible popup takes touches and most keys alone and
 * is drawn last. The manager also owns image sets and fonts, loaded into slots by ID, and gives
 * back textures that have been idle too long. Icons are drawn in batches over shared globals:
 * DrawIconBegin picks the set, the draw calls look icons up in it, DrawIconEnd closes the batch.
 * The colour, UV and icon sequence animations at the end pick or blend keyframes by time.
 */
#include "vxUI/vxUIManager.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "platform/linux/CCEGLView.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxTouchCover.h"

namespace vx {
namespace ui {

// Chosen by DrawIconBegin and read by every icon lookup after it. It keeps its value after
// DrawIconEnd.
unsigned int g_curImageSetID = 0;
// Grey state of the open batch. It is handed over when a batch ends, so it holds for the whole
// batch and cannot change in the middle of one.
bool g_bCurIconGray = false;
// Null while no probe is installed, so every use tests it first.
DrawProbe* g_pDrawProbe = nullptr;
// Set only while RenderDialog is inside a dialog's Render; null between dialogs.
const Dialog* g_pRenderingDialog = nullptr;

namespace {

// Image sets the per-frame purge looks at each frame (all 200 in 25 frames).
const unsigned int IMAGESET_PURGE_PER_FRAME = 8;
// Snapshot entries reserved up front; the array grows beyond when the list does.
const size_t RENDER_SNAPSHOT_RESERVE = 512;
const unsigned int MAX_ICON_NUMBER = 0xFFFF;

// Clamps instead of letting the cast wrap: 70000 becomes 65535, where a plain cast would give
// 4464, the number of some other icon.
unsigned short IconNumber(unsigned int nIcon)
{
    return static_cast<unsigned short>(std::min(nIcon, MAX_ICON_NUMBER));
}

// The icon CurrentIcon looked up last, for the draw probe.
struct ProbeIcon {
    unsigned int nIcon;
    float fTileW;
    float fTileH;
    bool bMissing;
};
// Written by CurrentIcon, and only while a probe is installed; read by ProbeIconQuad. The lookup
// therefore has to come before the report.
ProbeIcon s_probeIcon{0, 0.0f, 0.0f, false};

// Tells the draw probe where and how large the last looked-up icon is drawn.
void ProbeIconQuad(float x, float y, float w, float h)
{
    if (g_pDrawProbe) {
        g_pDrawProbe->Icon(g_curImageSetID, s_probeIcon.nIcon, s_probeIcon.fTileW, s_probeIcon.fTileH, w, h,
                           s_probeIcon.bMissing);
        g_pDrawProbe->IconAt(g_curImageSetID, s_probeIcon.nIcon, x, y, w, h);
    }
}

// Never answers null, so the result can go straight into string conversions and file names.
const char* AttributeText(const tinyxml2::XMLElement* pElement, const char* pszName)
{
    const char* pszValue = pElement->Attribute(pszName);
    return pszValue ? pszValue : "";
}

}  // namespace

// ---- Manager: life ----

Manager* Manager::GetInstance()
{
    // Built on the first call. Since the destructor does nothing, dialogs and sets are released
    // only through Destroy.
    static Manager s_instance;
    return &s_instance;
}

// The empty initialisers null every slot of the two arrays; LoadSlots and Destroy rely on that
// when they test a slot before deleting it.
Manager::Manager()
    : m_bEditMode(false),
      m_pImageSet(),
      m_pTypeFont(),
      m_pPopUpDialog(nullptr),
      m_pHoverDialog(nullptr),
      m_pHitTestDialog(nullptr),
      m_ptTouch(0.0f, 0.0f),
      m_nPurgeCursor(0)
{
    m_vSnapshot.reserve(RENDER_SNAPSHOT_RESERVE);
}

// At process exit the GL context and the texture table may already be gone,
// so nothing is torn down here; Destroy is the orderly tear-down.
Manager::~Manager() {}

// ---- Keyboard delegate ----

bool Manager::attachWithIME()
{
    // The view hears about the keyboard only when the base class really attached, so its keyboard
    // state, which IsImeEnable reads, does not run ahead of the input method.
    const bool bOk = cc::CCIMEDelegate::attachWithIME();
    cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
    if (bOk && pView) {
        cc::CCLog("attachWithIME-----------attachWithIME\n");
        pView->setIMEKeyboardState(true);
    }
    return bOk;
}

// Mirror of attachWithIME. TouchBegan calls it for each touch that did not land in an edit box.
bool Manager::detachWithIME()
{
    const bool bOk = cc::CCIMEDelegate::detachWithIME();
    cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
    if (bOk && pView) {
        cc::CCLog("detachWithIME-----------detachWithIME\n");
        pView->setIMEKeyboardState(false);
    }
    return bOk;
}

// The list may change while a dialog handles the call: walks re-check the
// size at every step and never keep iterators.
void Manager::insertText(const char* pszText, int nLength)
{
    for (size_t i = 0; i < m_listDialog.size(); ++i) {
        Dialog* pDialog = m_listDialog[i];
        // Each active and visible dialog gets the text; the walk does not stop at the first.
        // AddDialog and ActivateOnly keep one dialog active at a time, so normally one answers.
        if (pDialog->IsActive() && pDialog->IsVisible()) {
            pDialog->OnInputingResult(pszText, nLength);
        }
    }
}

void Manager::deleteBackward()
{
    for (size_t i = 0; i < m_listDialog.size(); ++i) {
        Dialog* pDialog = m_listDialog[i];
        if (pDialog->IsActive() && pDialog->IsVisible()) {
            pDialog->OnDeleteBackward();
        }
    }
}

const char* Manager::getContentText()
{
    for (Dialog* pDialog : m_listDialog) {
        // The first active dialog answers, visible or not, and a null text becomes an empty one so
        // that the caller always gets a string.
        if (pDialog->IsActive()) {
            const char* pszText = pDialog->GetContentText();
            return pszText ? pszText : "";
        }
    }
    return "";
}

// ---- Touch and key routing ----

namespace {

// The dialogs that cover what lies under them.
std::vector<const Dialog*>& CoverDialogs()
{
    // Holds bare addresses that are only compared, never followed. The same goes for the two lists
    // below.
    static std::vector<const Dialog*> s_list;
    return s_list;
}

// The covering dialogs that cover the whole screen.
std::vector<const Dialog*>& ScreenCoverDialogs()
{
    static std::vector<const Dialog*> s_list;
    return s_list;
}

// Whether a covering dialog keeps a touch at the point from the dialogs behind it.
bool CoversPoint(Dialog* pDialog, const cc::CCPoint* pPoint)
{
    // The whole-screen mark counts only for a dialog that is also marked as covering; without it
    // the dialog's own rectangle decides.
    if (!CoversTouches(pDialog)) {
        return false;
    }
    const std::vector<const Dialog*>& whole = ScreenCoverDialogs();
    return std::find(whole.begin(), whole.end(), pDialog) != whole.end() || pDialog->PtInRectF(pPoint) != 0;
}

// The dialogs the last touch's began reached, and that touch's id.
std::vector<const Dialog*>& BeganDialogs()
{
    static std::vector<const Dialog*> s_list;
    return s_list;
}
// -1 while no touch has been recorded.
int s_nBeganTouchID = -1;

}  // namespace

// Forgets a popup that has been hidden in the meantime, so the touch goes on to the ordinary
// dialogs. Asking therefore can change m_pPopUpDialog.
Dialog* Manager::VisiblePopup()
{
    if (m_pPopUpDialog && !m_pPopUpDialog->IsVisible()) {
        m_pPopUpDialog = nullptr;
    }
    return m_pPopUpDialog;
}

// Finds the dialog under m_ptTouch, which the caller must have updated. With bActivate, used for a
// new touch, it also brings a dialog to the front. A popup shuts out the list entirely: neither
// its order nor its hover flags change.
void Manager::UpdateHover(Dialog* pPopup, bool bActivate)
{
    m_pHoverDialog = nullptr;
    if (pPopup) {
        const bool bHit = pPopup->PtInRectF(&m_ptTouch) != 0;
        pPopup->SetHover(bHit);
        if (bHit) {
            m_pHoverDialog = pPopup;
        }
        return;
    }
    // All flags go down first, because the walk below raises only one: that of the frontmost
    // dialog hit.
    for (Dialog* pDialog : m_listDialog) {
        pDialog->SetHover(false);
    }
    for (size_t i = 0; i < m_listDialog.size(); ++i) {
        Dialog* pDialog = m_listDialog[i];
        if (pDialog->PtInRectF(&m_ptTouch) != 0) {
            // Hover and activation may fall on different dialogs. If the front dialog A is hit but
            // cannot be active, and B behind it can, A gets the hover and B is moved forward.
            // Without bActivate the first hit ends the walk.
            if (!m_pHoverDialog) {
                m_pHoverDialog = pDialog;
                pDialog->SetHover(true);
                if (!bActivate) {
                    break;
                }
            }
            if (bActivate && (pDialog->CanBeActive() || m_bEditMode)) {
                // Must leave the list before AddDialog, which refuses a dialog that is already in
                // it. AddDialog then puts it behind the topmost dialogs and makes it the only
                // active one. The walk has to end here, since the indices no longer match.
                m_listDialog.erase(m_listDialog.begin() + static_cast<std::ptrdiff_t>(i));
                AddDialog(pDialog);
                break;
            }
        }
        // A visible covering dialog keeps the dialogs behind it where they are.
        if (pDialog->IsVisible() && CoversPoint(pDialog, &m_ptTouch)) {
            break;
        }
    }
}

namespace {

// Puts the dialog in the list or takes it out.
void MarkDialog(std::vector<const Dialog*>& list, const Dialog* pDialog, bool bIn)
{
    // A dialog is entered once at most and null not at all, so a single erase takes the mark away.
    // Removing a mark that is not there does nothing.
    const auto it = std::find(list.begin(), list.end(), pDialog);
    if (bIn && pDialog && it == list.end()) {
        list.push_back(pDialog);
    } else if (!bIn && it != list.end()) {
        list.erase(it);
    }
}

}  // namespace

// The mark belongs to the address, not to the object. It has to be taken back before the dialog is
// deleted, or a new dialog at the same address would count as covering. Manager::Destroy drops all
// marks.
void SetCoverTouches(const Dialog* pDialog, bool bCover)
{
    MarkDialog(CoverDialogs(), pDialog, bCover);
}

// Null answers false.
bool CoversTouches(const Dialog* pDialog)
{
    const std::vector<const Dialog*>& list = CoverDialogs();
    return pDialog && std::find(list.begin(), list.end(), pDialog) != list.end();
}

// Has no effect on touches until the dialog is marked with SetCoverTouches as well.
void SetCoverScreen(const Dialog* pDialog, bool bWhole)
{
    MarkDialog(ScreenCoverDialogs(), pDialog, bWhole);
}

// Answers true in every case, even for a null touch.
bool Manager::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    if (!pTouch) {
        return true;
    }
    // Lowered before the touch is handed out and read again afterwards: whatever raises it in
    // between keeps the keyboard open.
    g_bTouchedInEditBox = false;
    m_ptTouch = pTouch->getLocation();
    Dialog* pPopup = VisiblePopup();
    // Runs before the dialogs get the touch, so a dialog raised by it already stands at its new
    // place when the walk starts.
    UpdateHover(pPopup, true);
    if (pPopup) {
        pPopup->TouchBegan(pTouch, pEvent);
    } else {
        TouchVisibleDialogs(&Dialog::TouchBegan, pTouch, pEvent);
    }
    if (!g_bTouchedInEditBox) {
        detachWithIME();
    }
    return true;
}

void Manager::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    if (!pTouch) {
        return;
    }
    m_ptTouch = pTouch->getLocation();
    Dialog* pPopup = VisiblePopup();
    // Moving only updates the hover; passing false keeps a drag from reordering the dialogs it
    // crosses.
    UpdateHover(pPopup, false);
    if (pPopup) {
        pPopup->TouchMoved(pTouch, pEvent);
        return;
    }
    TouchVisibleDialogs(&Dialog::TouchMoved, pTouch, pEvent);
}

void Manager::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    if (!pTouch) {
        return;
    }
    m_ptTouch = pTouch->getLocation();
    if (Dialog* pPopup = VisiblePopup()) {
        UpdateHover(pPopup, false);
        pPopup->TouchEnded(pTouch, pEvent);
        return;
    }
    // Without a popup a release only forgets the hover dialog. The dialogs' own hover flags stay
    // as the last move left them.
    m_pHoverDialog = nullptr;
    TouchVisibleDialogs(&Dialog::TouchEnded, pTouch, pEvent);
}

// Every visible dialog in list order down to the first covering dialog that
// holds the point (vxTouchCover.h); behind it only the dialogs this touch
// began on get its moves and end.
void Manager::TouchVisibleDialogs(bool (Dialog::*pfnTouch)(cc::CCTouch*, cc::CCEvent*), cc::CCTouch* pTouch,
                                  cc::CCEvent* pEvent)
{
    const bool bBegan = pfnTouch == &Dialog::TouchBegan;
    const int nID = pTouch->getID();
    std::vector<const Dialog*>& began = BeganDialogs();
    if (bBegan) {
        // Only the latest touch is remembered. When a second finger comes down, the list starts
        // again for its ID, and the first finger no longer counts as following.
        began.clear();
        s_nBeganTouchID = nID;
    }
    // Behind a covering dialog only the dialogs this touch began on follow it.
    const bool bFollowing = !bBegan && nID == s_nBeganTouchID;
    bool bCovered = false;
    // The handlers' answers are ignored, so one dialog taking the touch does not stop the next;
    // only a covering dialog does.
    for (size_t i = 0; i < m_listDialog.size(); ++i) {
        Dialog* pDialog = m_listDialog[i];
        if (!pDialog->IsVisible()) {
            continue;
        }
        // Behind a cover a new touch reaches nobody, while a move or end passes to dialogs
        // recorded at its start. Say a drag began on B and a covering A then opens in front: B
        // still gets the moves and the end and can finish its drag, but a dialog C that was not
        // there at the start gets nothing.
        if (bCovered && (bBegan || !bFollowing || std::find(began.begin(), began.end(), pDialog) == began.end())) {
            continue;
        }
        // Decided before the call: a page that closes itself on this touch
        // still keeps it from the pages under it.
        const bool bCovers = CoversPoint(pDialog, &m_ptTouch);
        // Recorded before the call, since the handler may change the dialog list. The entry later
        // serves only for comparison.
        if (bBegan) {
            began.push_back(pDialog);
        }
        (pDialog->*pfnTouch)(pTouch, pEvent);
        // Once set it stays set for the rest of the walk, whatever the dialogs further back are.
        bCovered = bCovered || bCovers;
    }
}

// Runs from the back of the list and stops at the first visible dialog that answers true, unlike
// the other touch phases. Covering dialogs play no part here.
bool Manager::TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    if (Dialog* pPopup = VisiblePopup()) {
        return pPopup->TouchCancelled(pTouch, pEvent);
    }
    for (size_t i = m_listDialog.size(); i-- > 0;) {
        // A handler may have shortened the list. With five dialogs, if the call for index 4 leaves
        // two, indices 3 and 2 are skipped and the walk goes on at 1.
        if (i >= m_listDialog.size()) {
            continue;
        }
        Dialog* pDialog = m_listDialog[i];
        if (pDialog->IsVisible() && pDialog->TouchCancelled(pTouch, pEvent)) {
            return true;
        }
    }
    return false;
}

// A popup that is set takes the key alone. Otherwise the dialogs get it front first, with no test
// for visible or active; each dialog must decide for itself.
void Manager::keyBackClicked()
{
    if (m_pPopUpDialog) {
        m_pPopUpDialog->keyBackClicked();
        return;
    }
    for (size_t i = 0; i < m_listDialog.size(); ++i) {
        m_listDialog[i]->keyBackClicked();
    }
}

// Same routing as keyBackClicked.
void Manager::keyMenuClicked()
{
    if (m_pPopUpDialog) {
        m_pPopUpDialog->keyMenuClicked();
        return;
    }
    for (size_t i = 0; i < m_listDialog.size(); ++i) {
        m_listDialog[i]->keyMenuClicked();
    }
}

// The popup takes the key alone only while it is visible. Otherwise the dialogs get it from the
// back of the list to the front, with no test for visible or active.
void Manager::OnKeyDown(unsigned int nKey)
{
    if (m_pPopUpDialog && m_pPopUpDialog->IsVisible()) {
        m_pPopUpDialog->OnKeyDown(nKey);
        return;
    }
    for (size_t i = m_listDialog.size(); i-- > 0;) {
        // The size is tested again because the previous handler may have removed dialogs. OnKeyUp
        // and OnMouseWheel walk the same way.
        if (i < m_listDialog.size()) {
            m_listDialog[i]->OnKeyDown(nKey);
        }
    }
}

void Manager::OnKeyUp(unsigned int nKey)
{
    if (m_pPopUpDialog && m_pPopUpDialog->IsVisible()) {
        m_pPopUpDialog->OnKeyUp(nKey);
        return;
    }
    for (size_t i = m_listDialog.size(); i-- > 0;) {
        if (i < m_listDialog.size()) {
            m_listDialog[i]->OnKeyUp(nKey);
        }
    }
}

void Manager::OnMouseWheel(short nDelta)
{
    if (m_pPopUpDialog && m_pPopUpDialog->IsVisible()) {
        m_pPopUpDialog->OnMouseWheel(nDelta);
        return;
    }
    for (size_t i = m_listDialog.size(); i-- > 0;) {
        if (i < m_listDialog.size()) {
            m_listDialog[i]->OnMouseWheel(nDelta);
        }
    }
}

// ---- Configuration and resources ----

namespace {

// Fills slots[ID] from each <tag ID=".." file=".."> child of pList. An occupied slot is
// emptied first, so a failed load leaves it empty; IDs above maxID are skipped.
template <typename T, typename LoadFn>
void LoadSlots(tinyxml2::XMLElement* pList, const char* pszTag, T** slots, uint32_t maxID, LoadFn load)
{
    // A missing list element is not an error: the slots stay as they are.
    if (!pList) {
        return;
    }
    for (tinyxml2::XMLElement* pEntry = pList->FirstChildElement(pszTag); pEntry;
         pEntry = pEntry->NextSiblingElement(pszTag)) {
        const uint32_t nID = vx::math::str2uint32(AttributeText(pEntry, "ID"));
        // The ID is used as an array index below, so this test keeps the write inside the array;
        // maxID itself is a valid slot.
        if (nID > maxID) {
            continue;
        }
        // This also settles duplicates: of two entries with the same ID the later one wins, and if
        // its load fails the slot ends up empty, not with the earlier item.
        if (slots[nID]) {
            slots[nID]->Destroy();
            delete slots[nID];
            slots[nID] = nullptr;
        }
        // Loaded outside the slot and stored only on success, so a non-null slot always holds an
        // item that loaded. One failure does not stop the entries after it.
        T* pItem = new T();
        if (!load(pItem, AttributeText(pEntry, "file"))) {
            pItem->Destroy();
            delete pItem;
            continue;
        }
        slots[nID] = pItem;
    }
}

}  // namespace

// False only when the file cannot be opened or has no "UI" element. A font, animation or image set
// that fails to load does not change the answer; callers see it later as an empty slot. On a
// repeated call, slots whose IDs the new file does not list keep their old contents.
bool Manager::Create(const char* pszConfigPath)
{
    tinyxml2::XMLDocument doc;
    if (!pszConfigPath || !vx::resource::OpenXMLDocument(pszConfigPath, &doc)) {
        return false;
    }
    tinyxml2::XMLElement* pRoot = doc.RootElement();
    tinyxml2::XMLElement* pUI = pRoot ? pRoot->FirstChildElement("UI") : nullptr;
    if (!pUI) {
        return false;
    }

    LoadSlots(pUI->FirstChildElement("FontSet"), "Font", m_pTypeFont, MAX_FONT_ID,
              [](TypeFont* pFont, const char* pszFile) { return pFont->CreateFont(pszFile); });

    // Emptied even when the file names no animations. LoadSequenceAnim appends, so without this a
    // second Create would shift the positions by which animations are found.
    m_vAnim.clear();
    if (tinyxml2::XMLElement* pSeqAnim = pUI->FirstChildElement("seqAnim")) {
        LoadSequenceAnim(AttributeText(pSeqAnim, "file"));
    }

    LoadSlots(pUI->FirstChildElement("ImageSetAll"), "ImageSet", m_pImageSet, MAX_IMAGESET_ID,
              [](ImageSet* pSet, const char* pszFile) {
                  if (pSet->Create(pszFile)) {
                      return true;
                  }
                  vx::console::OutputEx(12, "Create [%s] Failed!\n", pszFile);
                  return false;
              });
    return true;
}

// Adds the animations in file order. SequenceFrame finds them by that position, so moving an
// element in the file changes which number plays it.
void Manager::LoadSequenceAnim(const char* pszFile)
{
    tinyxml2::XMLDocument doc;
    if (!vx::resource::OpenXMLDocument(pszFile, &doc)) {
        return;
    }
    tinyxml2::XMLElement* pRoot = doc.RootElement();
    if (!pRoot) {
        return;
    }
    for (tinyxml2::XMLElement* pAnim = pRoot->FirstChildElement("anim"); pAnim;
         pAnim = pAnim->NextSiblingElement("anim")) {
        tagAnim anim;
        // Stored only; SequenceFrame does not compare it.
        anim.ID = pAnim->IntAttribute("ID", 0);
        for (tinyxml2::XMLElement* pKey = pAnim->FirstChildElement("keyframe"); pKey;
             pKey = pKey->NextSiblingElement("keyframe")) {
            tagAnim::tagKeyFrame key;
            key.srcImageSetID = pKey->IntAttribute("srcImageSetID", 0);
            key.iconID = static_cast<uint16_t>(pKey->UnsignedAttribute("iconID", 0));
            key.flipx = pKey->BoolAttribute("flipx", false);
            key.flipy = pKey->BoolAttribute("flipy", false);
            key.xoffset = pKey->FloatAttribute("xoffset", 0.0f);
            key.yoffset = pKey->FloatAttribute("yoffset", 0.0f);
            key.scale = pKey->FloatAttribute("scale", 1.0f);
            key.scalebycenter = pKey->BoolAttribute("scalebycenter", false);
            // The times must rise from key to key: SequenceFrame takes the last key's time as the
            // length of the animation.
            key.time = pKey->UnsignedAttribute("time", 0);
            anim.keyframes.push_back(key);
        }
        m_vAnim.push_back(std::move(anim));
    }
}

// Leaves every slot null and every list empty, so it can run twice, or be followed by Create.
void Manager::Destroy()
{
    // The sets and fonts go before the dialogs, so a dialog that asks for one during its own
    // Destroy gets null.
    for (ImageSet*& pSet : m_pImageSet) {
        if (pSet) {
            pSet->Destroy();
            delete pSet;
            pSet = nullptr;
        }
    }
    for (TypeFont*& pFont : m_pTypeFont) {
        if (pFont) {
            pFont->Destroy();
            delete pFont;
            pFont = nullptr;
        }
    }
    m_vAnim.clear();
    // Taken out first: a dialog's Destroy may call back into the manager.
    DialogList dialogs;
    // From here on the manager's list is empty, so calls back from a dialog neither find it nor
    // disturb the loop below.
    dialogs.swap(m_listDialog);
    m_pPopUpDialog = nullptr;
    m_pHoverDialog = nullptr;
    m_pHitTestDialog = nullptr;
    // These lists hold addresses of the dialogs deleted below and must not outlive them.
    CoverDialogs().clear();
    ScreenCoverDialogs().clear();
    BeganDialogs().clear();
    s_nBeganTouchID = -1;
    for (Dialog* pDialog : dialogs) {
        pDialog->Destroy();
        // The manager owns the dialogs in its list: whatever was added and is still there is
        // deleted here.
        delete pDialog;
    }
    // The copy still holds the pointers of the last frame, all of them possibly deleted by now.
    m_vSnapshot.clear();
}

// Null for an ID out of range or an empty slot; only the empty slot is reported to the probe.
ImageSet* Manager::GetImageSet(unsigned int nID)
{
    if (nID > MAX_IMAGESET_ID) {
        return nullptr;
    }
    ImageSet* pSet = m_pImageSet[nID];
    if (pSet) {
        // Asking counts as using: PurgeImageSet measures idle time from this stamp.
        pSet->m_dwLastUseTime = vx::time::GetCurTime();
    } else if (g_pDrawProbe) {
        g_pDrawProbe->MissingImageSet(nID);
    }
    return pSet;
}

// Null for an ID out of range or an empty slot. Fonts carry no use time, as the purge handles
// image sets alone.
TypeFont* Manager::GetTypeFont(unsigned int nID)
{
    return nID > MAX_FONT_ID ? nullptr : m_pTypeFont[nID];
}

// ---- Dialogs ----

int Manager::FindDialog(const Dialog* pDialog) const
{
    // Answers the position in the list, or -1. Null is never found, because AddDialog does not let
    // it in.
    for (size_t i = 0; i < m_listDialog.size(); ++i) {
        if (m_listDialog[i] == pDialog) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The others are switched off before the chosen one is switched on, so it is active at the end
// even if it stands in the list itself. pDialog must not be null.
void Manager::ActivateOnly(Dialog* pDialog)
{
    for (size_t i = m_listDialog.size(); i-- > 0;) {
        if (i < m_listDialog.size()) {
            m_listDialog[i]->SetActive(false);
        }
    }
    pDialog->SetActive(true);
}

void Manager::AddDialog(Dialog* pDialog)
{
    if (!pDialog) {
        return;
    }
    if (FindDialog(pDialog) >= 0) {
        vx::console::OutputEx(12, "%s already Add In\n", pDialog->m_strTemplate.c_str());
        return;
    }
    DialogList::iterator itPos = m_listDialog.begin();
    // A topmost dialog goes to the very front, any other behind the leading topmost ones. With T1,
    // T2, A in the list, adding B gives T1, T2, B, A; adding a topmost T3 then gives T3, T1, T2,
    // B, A.
    if (!(pDialog->m_dwStyle & HWS_TOPMOST)) {
        while (itPos != m_listDialog.end() && ((*itPos)->m_dwStyle & HWS_TOPMOST)) {
            ++itPos;
        }
    }
    m_listDialog.insert(itPos, pDialog);
    for (size_t i = m_listDialog.size(); i-- > 0;) {
        if (i >= m_listDialog.size()) {
            continue;
        }
        Dialog* pEach = m_listDialog[i];
        pEach->SetActive(false);
        // A popup that stands in the list loses its popup role when another dialog is added; one
        // that was never added keeps it.
        if (pEach == m_pPopUpDialog) {
            m_pPopUpDialog = nullptr;
        }
    }
    // Last, because the loop above has switched off the new dialog along with the rest.
    pDialog->SetActive(true);
}

void Manager::ActiveDialog(Dialog* pDialog)
{
    // Happens even when the dialog then turns out not to be listed or not able to be active:
    // activating anything else ends the popup.
    if (pDialog != m_pPopUpDialog) {
        m_pPopUpDialog = nullptr;
    }
    const int nPos = FindDialog(pDialog);
    if (nPos < 0 || !(pDialog->CanBeActive() || m_bEditMode)) {
        return;
    }
    // Goes to index 0 without the topmost check that AddDialog makes.
    m_listDialog.erase(m_listDialog.begin() + nPos);
    m_listDialog.insert(m_listDialog.begin(), pDialog);
    ActivateOnly(pDialog);
}

void Manager::BeginPopup(Dialog* pDialog)
{
    if (!pDialog) {
        return;
    }
    // Set before ActiveDialog, which clears the pointer when it names another dialog. A dialog
    // that is not in the list still becomes the popup, since ActiveDialog returns early and Render
    // draws the popup separately.
    m_pPopUpDialog = pDialog;
    ActiveDialog(pDialog);
    // Without this the next touch would find the popup hidden, and VisiblePopup would drop it.
    pDialog->ShowWindow(true);
}

bool Manager::HitTest(const cc::CCPoint* pPoint)
{
    // Reset first, so after a miss or a null point no earlier result is left behind.
    m_pHitTestDialog = nullptr;
    if (!pPoint) {
        return false;
    }
    for (size_t i = m_listDialog.size(); i-- > 0;) {
        if (m_listDialog[i]->PtInRectF(pPoint) != 0) {
            m_pHitTestDialog = m_listDialog[i];
            return true;
        }
    }
    return false;
}

void Manager::HideAll()
{
    // The popup pointer is not touched here; VisiblePopup lets go of a hidden popup at the next
    // touch.
    for (size_t i = 0; i < m_listDialog.size(); ++i) {
        m_listDialog[i]->ShowWindow(false);
    }
}

void Manager::EditMode(bool bEdit)
{
    // While set, UpdateHover and ActiveDialog also raise dialogs whose CanBeActive says no.
    m_bEditMode = bEdit;
    for (size_t i = 0; i < m_listDialog.size(); ++i) {
        m_listDialog[i]->EditMode(bEdit);
    }
}

// ---- Frame ----

namespace {

// Draws the dialog, telling the installed draw probe which dialog draws.
void RenderDialog(Dialog* pDialog)
{
    // Kept in a local so that begin and end reach the same probe even if the global changes during
    // the drawing.
    DrawProbe* pProbe = g_pDrawProbe;
    if (pProbe)
        pProbe->DialogBegin(pDialog);
    // Saved and put back, so that a dialog which draws another from its own Render is named again
    // afterwards.
    const Dialog* pOuter = g_pRenderingDialog;
    g_pRenderingDialog = pDialog;
    pDialog->Render();
    g_pRenderingDialog = pOuter;
    if (pProbe)
        pProbe->DialogEnd(pDialog);
}

}  // namespace

void Manager::Render()
{
    // Purging starts only once the clock has passed this limit; until then idle textures stay
    // loaded.
    if (vx::time::GetCurTime() > vx::graphics::GetPurgeUITimeElapse()) {
        PurgeStep();
    }

    // Handlers may change the list during the walk: walk a copy. The copy's
    // storage only grows, so a warmed-up frame does not allocate.
    m_vSnapshot.clear();
    // Copied in reverse, so the front dialog is drawn last and ends up on top. The copy holds
    // plain pointers: a handler may add or remove dialogs, but one that is still to come in this
    // walk must stay alive.
    m_vSnapshot.insert(m_vSnapshot.end(), m_listDialog.rbegin(), m_listDialog.rend());
    for (size_t i = 0; i < m_vSnapshot.size(); ++i) {
        Dialog* pDialog = m_vSnapshot[i];
        // Input waiting in a dialog is handled just before that dialog is drawn, so the result
        // shows in the same frame. The flag is lowered after the call, which also drops a touch
        // flagged during it.
        if (pDialog->m_bTouched) {
            pDialog->HandleInput();
            pDialog->m_bTouched = false;
        }
        // Held back here and drawn after the loop, so the popup lies over everything, whatever its
        // place in the list.
        if (pDialog != m_pPopUpDialog) {
            RenderDialog(pDialog);
        }
    }
    if (m_pPopUpDialog) {
        RenderDialog(m_pPopUpDialog);
    }
}

// Does not check nID; both callers keep it below MAX_IMAGESET. Answers whether a texture was given
// up.
bool Manager::PurgeImageSet(unsigned int nID, uint32_t dwNow)
{
    ImageSet* pSet = m_pImageSet[nID];
    // A handle of 0 means nothing is loaded. The unsigned subtraction stays right when the
    // millisecond clock wraps: last use 0xFFFFFF00 and now 0x100 give 0x200, that is 512 ms.
    if (!pSet || pSet->m_hTexture == 0 || dwNow - pSet->m_dwLastUseTime <= IMAGESET_IDLE_PURGE_MS) {
        return false;
    }
    vx::console::OutputEx(14, "DeleteImageSetTexture[%s %d]\n", pSet->m_strImageFile.c_str(),
                          static_cast<int>(pSet->m_dwLastUseTime));
    // The set gives up its one use of the handle exactly once, even when other
    // users keep the texture alive; its next use loads it again.
    unsigned int hTexture = pSet->m_hTexture;
    vx::graphics::DeleteTexture(hTexture);
    pSet->m_hTexture = 0;
    return true;
}

// Checks every set at once, where PurgeStep spreads the same work over many frames.
void Manager::DeleteNotUseImageSet()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    for (unsigned int i = 0; i < MAX_IMAGESET; ++i) {
        PurgeImageSet(i, dwNow);
    }
}

void Manager::PurgeStep()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    for (unsigned int n = 0; n < IMAGESET_PURGE_PER_FRAME; ++n) {
        PurgeImageSet(m_nPurgeCursor, dwNow);
        // The cursor survives between frames and wraps at the end: after slot 199 the next one
        // checked is 0.
        m_nPurgeCursor = (m_nPurgeCursor + 1) % MAX_IMAGESET;
    }
}

bool Manager::IsImeEnable()
{
    cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
    return pView && pView->getIMEKeyboardState();
}

void Manager::ResetFontUse()
{
    ResetFontGlyphPool();
}

void Manager::DestroyFontUseBuffer()
{
    DestroyFontGlyphPool();
}

// ---- Icon batches ----

void Manager::DrawIconBegin(unsigned int nImageSetID, bool bTile)
{
    // Stored even when the set is missing. The draw calls then find no set either and send
    // nothing, so callers need not check.
    g_curImageSetID = nImageSetID;
    g_bCurIconGray = false;
    // GetImageSet refreshes the use time once for the whole batch; the lookups per icon read the
    // slot directly.
    if (ImageSet* pSet = GetImageSet(nImageSetID)) {
        vx::graphics::BeginUIQuad(pSet->GetImageTexture(), bTile);
    }
}

void Manager::DrawIconEnd()
{
    vx::graphics::EndUIQuad(g_bCurIconGray);
}

// Splits the batch when the grey state changes. Icons drawn colour, grey, grey, colour make three
// batches; sorting icons by state keeps the number down.
void Manager::SetIconGray(bool bGray)
{
    if (bGray == g_bCurIconGray) {
        return;
    }
    // Ended with the old state, which belongs to the icons already sent, and only then switched
    // over.
    vx::graphics::EndUIQuad(g_bCurIconGray);
    g_bCurIconGray = bGray;
    if (g_curImageSetID <= MAX_IMAGESET_ID && m_pImageSet[g_curImageSetID]) {
        vx::graphics::BeginUIQuad(m_pImageSet[g_curImageSetID]->GetImageTexture(), false);
    }
}

// Fills pRect with the icon's place in the current set. Null means there is no set to draw from,
// and the callers then skip the quad.
ImageSet* Manager::CurrentIcon(unsigned int nIcon, RECTF* pRect)
{
    if (g_curImageSetID > MAX_IMAGESET_ID) {
        return nullptr;
    }
    ImageSet* pSet = m_pImageSet[g_curImageSetID];
    if (!pSet) {
        return nullptr;
    }
    *pRect = RECTF();
    pSet->GetIconRect(IconNumber(nIcon), pRect);
    if (g_pDrawProbe) {
        char szName[16];
        // Icons are named with at least four digits: 7 gives "0007", 12345 stays "12345".
        std::snprintf(szName, sizeof(szName), "%4.4u", IconNumber(nIcon));
        s_probeIcon = ProbeIcon{IconNumber(nIcon), pRect->right - pRect->left, pRect->bottom - pRect->top,
                                !pSet->Validate("Icon", szName)};
    }
    return pSet;
}

// The plain variants all pass false to their Gray partner, so one drawn after a grey icon also
// returns the batch to colour.
void Manager::DrawIcon(float x, float y, uint32_t dwColor, unsigned int nIcon)
{
    DrawIconGray(x, y, dwColor, nIcon, false);
}

void Manager::DrawIcon(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon)
{
    DrawIconGray(x, y, w, h, dwColor, nIcon, false);
}

void Manager::DrawIcon(float x, float y, float fScale, uint32_t dwColor, unsigned int nIcon)
{
    DrawIconGray(x, y, fScale, dwColor, nIcon, false);
}

void Manager::DrawIcon(float x, float y, const RECTF& rcPart, float fScale, uint32_t dwColor, unsigned int nIcon)
{
    DrawIconGray(x, y, rcPart, fScale, dwColor, nIcon, false);
}

void Manager::DrawIcon(const RECTF* pRect, uint32_t dwColor, unsigned int nIcon)
{
    DrawIconGray(pRect, dwColor, nIcon, false);
}

void Manager::DrawIconGray(float x, float y, uint32_t dwColor, unsigned int nIcon, bool bGray)
{
    // Has to come before the quad is sent, as it may close the batch and open another. All the
    // Gray variants keep this order.
    SetIconGray(bGray);
    RECTF rc;
    if (CurrentIcon(nIcon, &rc)) {
        ProbeIconQuad(x, y, rc.right - rc.left, rc.bottom - rc.top);
        vx::graphics::SendUIQuadToCache(x, y, &rc, dwColor);
    }
}

void Manager::DrawIconGray(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon, bool bGray)
{
    SetIconGray(bGray);
    RECTF rc;
    if (CurrentIcon(nIcon, &rc)) {
        ProbeIconQuad(x, y, w, h);
        vx::graphics::SendUIQuadToCache(x, y, w, h, &rc, dwColor);
    }
}

void Manager::DrawIconGray(float x, float y, float fScale, uint32_t dwColor, unsigned int nIcon, bool bGray)
{
    SetIconGray(bGray);
    RECTF rc;
    if (CurrentIcon(nIcon, &rc)) {
        // The size is turned into an integer before drawing: scale 1.5 on a 24 wide icon gives 36.
        const int w = vx::math::MathFloatToInt(fScale * (rc.right - rc.left));
        const int h = vx::math::MathFloatToInt(fScale * (rc.bottom - rc.top));
        ProbeIconQuad(x, y, static_cast<float>(w), static_cast<float>(h));
        vx::graphics::SendUIQuadToCache(x, y, static_cast<float>(w), static_cast<float>(h), &rc, dwColor);
    }
}

void Manager::DrawIconGray(float x, float y, const RECTF& rcPart, float fScale, uint32_t dwColor,
                           unsigned int nIcon, bool bGray)
{
    SetIconGray(bGray);
    RECTF rc;
    if (CurrentIcon(nIcon, &rc)) {
        RECTF src;
        // rcPart is measured from the icon's upper left corner. For an icon at left 100 a part
        // from 8 to 24 reads 108 to 124 of the image, and a scale of 2 draws it 32 wide.
        src.left = rc.left + rcPart.left;
        src.right = rc.left + rcPart.right;
        src.top = rc.top + rcPart.top;
        src.bottom = rc.top + rcPart.bottom;
        const int w = vx::math::MathFloatToInt(fScale * (rcPart.right - rcPart.left));
        const int h = vx::math::MathFloatToInt(fScale * (rcPart.bottom - rcPart.top));
        ProbeIconQuad(x, y, static_cast<float>(w), static_cast<float>(h));
        vx::graphics::SendUIQuadToCache(x, y, static_cast<float>(w), static_cast<float>(h), &src, dwColor);
    }
}

void Manager::DrawIconGray(const RECTF* pRect, uint32_t dwColor, unsigned int nIcon, bool bGray)
{
    SetIconGray(bGray);
    RECTF rc;
    // A null rectangle draws nothing, though the grey state has been switched by then.
    if (pRect && CurrentIcon(nIcon, &rc)) {
        // Position and size are converted separately, the size from the unconverted edges, so the
        // quad is sent in whole units.
        const int x = vx::math::MathFloatToInt(pRect->left);
        const int y = vx::math::MathFloatToInt(pRect->top);
        const int w = vx::math::MathFloatToInt(pRect->right - pRect->left);
        const int h = vx::math::MathFloatToInt(pRect->bottom - pRect->top);
        ProbeIconQuad(x, y, static_cast<float>(w), static_cast<float>(h));
        vx::graphics::SendUIQuadToCache(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                        static_cast<float>(h), &rc, dwColor);
    }
}

void Manager::DrawIconFlip(float x, float y, uint32_t dwColor, unsigned int nIcon, bool bFlipX, bool bFlipY)
{
    DrawIconFlipGray(x, y, dwColor, nIcon, bFlipX, bFlipY, false);
}

void Manager::DrawIconFlip(float x, float y, float fScale, uint32_t dwColor, unsigned int nIcon, bool bFlipX,
                           bool bFlipY)
{
    DrawIconFlipGray(x, y, fScale, dwColor, nIcon, bFlipX, bFlipY, false);
}

void Manager::DrawIconFlip(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon, bool bFlipX,
                           bool bFlipY)
{
    DrawIconFlipGray(x, y, w, h, dwColor, nIcon, bFlipX, bFlipY, false);
}

void Manager::DrawIconFlipGray(float x, float y, uint32_t dwColor, unsigned int nIcon, bool bFlipX, bool bFlipY,
                               bool bGray)
{
    SetIconGray(bGray);
    RECTF rc;
    if (CurrentIcon(nIcon, &rc)) {
        ProbeIconQuad(x, y, rc.right - rc.left, rc.bottom - rc.top);
        vx::graphics::SendUIQuadToCacheFlip(x, y, &rc, dwColor, bFlipX, bFlipY);
    }
}

void Manager::DrawIconFlipGray(float x, float y, float fScale, uint32_t dwColor, unsigned int nIcon, bool bFlipX,
                               bool bFlipY, bool bGray)
{
    SetIconGray(bGray);
    RECTF rc;
    if (CurrentIcon(nIcon, &rc)) {
        // The size is computed as in the scaled DrawIconGray, so turning an icon over does not
        // change its size.
        const int w = vx::math::MathFloatToInt(fScale * (rc.right - rc.left));
        const int h = vx::math::MathFloatToInt(fScale * (rc.bottom - rc.top));
        ProbeIconQuad(x, y, static_cast<float>(w), static_cast<float>(h));
        vx::graphics::SendUIQuadToCacheFlip(x, y, static_cast<float>(w), static_cast<float>(h), &rc, dwColor,
                                            bFlipX, bFlipY);
    }
}

void Manager::DrawIconFlipGray(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon,
                               bool bFlipX, bool bFlipY, bool bGray)
{
    SetIconGray(bGray);
    RECTF rc;
    if (CurrentIcon(nIcon, &rc)) {
        ProbeIconQuad(x, y, w, h);
        vx::graphics::SendUIQuadToCacheFlip(x, y, w, h, &rc, dwColor, bFlipX, bFlipY);
    }
}

void Manager::DrawIconRotation(float x, float y, uint32_t dwColor, unsigned int nIcon, float fAngle)
{
    DrawIconRotationGray(x, y, dwColor, nIcon, fAngle, false);
}

void Manager::DrawIconRotation(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon,
                               float fAngle)
{
    DrawIconRotationGray(x, y, w, h, dwColor, nIcon, fAngle, false);
}

void Manager::DrawIconRotationGray(float x, float y, uint32_t dwColor, unsigned int nIcon, float fAngle,
                                   bool bGray)
{
    SetIconGray(bGray);
    RECTF rc;
    if (CurrentIcon(nIcon, &rc)) {
        ProbeIconQuad(x, y, rc.right - rc.left, rc.bottom - rc.top);
        vx::graphics::SendUIQuadToCacheRotate(x, y, fAngle, &rc, dwColor);
    }
}

void Manager::DrawIconRotationGray(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon,
                                   float fAngle, bool bGray)
{
    SetIconGray(bGray);
    RECTF rc;
    if (CurrentIcon(nIcon, &rc)) {
        ProbeIconQuad(x, y, w, h);
        vx::graphics::SendUIQuadToCacheRotate(x, y, w, h, fAngle, &rc, dwColor);
    }
}

void Manager::DrawIconTile(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon)
{
    DrawIconTileGray(x, y, w, h, dwColor, nIcon, false);
}

void Manager::DrawIconTileGray(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon,
                               bool bGray)
{
    SetIconGray(bGray);
    RECTF rc;
    if (CurrentIcon(nIcon, &rc)) {
        // Sent without a ProbeIconQuad call, so the probe gets no place or size for tiled icons;
        // the animated UV variant below does the same.
        vx::graphics::SendUIQuadToCacheTile(x, y, w, h, &rc, dwColor);
    }
}

void Manager::DrawIconRotationUVAnim(float x, float y, float w, float h, uint32_t dwColor, unsigned int nIcon,
                                     float fAngle, float fUOffset, float fVOffset, float fUScale, float fVScale)
{
    // There is no grey form of this one, so it always returns the batch to colour.
    SetIconGray(false);
    RECTF rc;
    if (CurrentIcon(nIcon, &rc)) {
        vx::graphics::SendUIQuadToCacheRotateUVAnim(x, y, w, h, fAngle, &rc, dwColor, fUOffset, fVOffset, fUScale,
                                                    fVScale);
    }
}

// ---- Sequence animations ----

const Manager::tagAnim::tagKeyFrame* Manager::SequenceFrame(tagSequecenAnim& anim)
{
    // The number is a position in m_vAnim, not the ID read from the file.
    if (anim.dwAnimID >= m_vAnim.size()) {
        return nullptr;
    }
    const std::vector<tagAnim::tagKeyFrame>& keys = m_vAnim[anim.dwAnimID].keyframes;
    if (keys.empty()) {
        return nullptr;
    }
    // The caller advances dwCurTime; this method only sets it back. With keys at 0, 100 and 200, a
    // time of 150 gives the second key.
    const uint32_t t = anim.dwCurTime;
    // Reaching the last key ends a round: it is returned for this one call, the time restarts at 0
    // and dwTimes counts up. Any overshoot is dropped, so 230 with a last key at 200 goes on from
    // 0, not 30.
    if (t >= keys.back().time) {
        anim.dwCurTime = 0;
        ++anim.dwTimes;
        return &keys.back();
    }
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        if (keys[i].time <= t && t < keys[i + 1].time) {
            return &keys[i];
        }
    }
    // Reached when the time lies before the first key; nothing is drawn then.
    return nullptr;
}

void Manager::DrawSequenceAnim(float x, float y, float w, float h, tagSequecenAnim& anim, uint32_t dwColor)
{
    const tagAnim::tagKeyFrame* pKey = SequenceFrame(anim);
    if (!pKey) {
        return;
    }
    const unsigned int nSetID = static_cast<unsigned int>(pKey->srcImageSetID);
    // A negative set ID has become a huge unsigned number above and fails the range test too.
    if (nSetID > MAX_IMAGESET_ID || !m_pImageSet[nSetID]) {
        return;
    }
    const float sw = w * pKey->scale;
    const float sh = h * pKey->scale;
    // With scalebycenter the point plus the key's offset is the icon's middle: w 100 at scale 0.5
    // draws 50 wide, starting 25 to the left. Otherwise it is the upper left corner.
    const float ox = pKey->scalebycenter ? sw / 2.0f : 0.0f;
    const float oy = pKey->scalebycenter ? sh / 2.0f : 0.0f;
    // Opens and closes a batch of its own and replaces the current image set, so this must not be
    // called between a caller's DrawIconBegin and DrawIconEnd.
    DrawIconBegin(nSetID, false);
    DrawIconFlip(x + pKey->xoffset - ox, y + pKey->yoffset - oy, sw, sh, dwColor, pKey->iconID, pKey->flipx,
                 pKey->flipy);
    DrawIconEnd();
}

void Manager::DrawSequenceAnim(float x, float y, tagSequecenAnim& anim, uint32_t dwColor, float fScale)
{
    const tagAnim::tagKeyFrame* pKey = SequenceFrame(anim);
    if (!pKey) {
        return;
    }
    const unsigned int nSetID = static_cast<unsigned int>(pKey->srcImageSetID);
    if (nSetID > MAX_IMAGESET_ID || !m_pImageSet[nSetID]) {
        return;
    }
    // The caller's scale and the key's multiply: 2 and 0.5 draw the icon at its own size.
    const float s = fScale * pKey->scale;
    float ox = 0.0f;
    float oy = 0.0f;
    if (pKey->scalebycenter) {
        RECTF rc;
        // Only centring needs the icon's size here, because the draw call looks it up again for
        // itself.
        m_pImageSet[nSetID]->GetIconRect(pKey->iconID, &rc);
        ox = (rc.right - rc.left) * s / 2.0f;
        oy = (rc.bottom - rc.top) * s / 2.0f;
    }
    DrawIconBegin(nSetID, false);
    DrawIconFlip(x + pKey->xoffset - ox, y + pKey->yoffset - oy, s, dwColor, pKey->iconID, pKey->flipx,
                 pKey->flipy);
    DrawIconEnd();
}

// ---- ColorAnim, UVAnim ----

namespace {

// The root element's text of an XML file; false when it cannot be opened.
bool ReadRootText(const char* pszFile, tinyxml2::XMLDocument* pDoc, const char** ppszText)
{
    *ppszText = "";
    // The text handed out lies inside pDoc, so the caller must keep the document alive while
    // reading it. A file that opens but has no root text answers true with an empty string.
    if (!pszFile || !vx::resource::OpenXMLDocument(pszFile, pDoc)) {
        return false;
    }
    if (const tinyxml2::XMLElement* pRoot = pDoc->RootElement()) {
        if (const char* pszText = pRoot->GetText()) {
            *ppszText = pszText;
        }
    }
    return true;
}

// Index i with time(i) <= t < time(i + 1), or -1.
template <class Keyframe>
int FindKeyPair(const std::vector<Keyframe>& keys, uint32_t t)
{
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        // The end time is excluded, so a found pair always has two different times and callers can
        // divide by the gap. For keys 0, 100, 300 a t of 100 gives index 1. The times are expected
        // to rise.
        if (keys[i].time <= t && t < keys[i + 1].time) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

bool ColorAnim::Create(const char* pszFile)
{
    tinyxml2::XMLDocument doc;
    const char* pszText = nullptr;
    if (!ReadRootText(pszFile, &doc, &pszText)) {
        return false;
    }
    // Only after the file has opened: a failed Create leaves the earlier keys in place.
    m_vKeyframe.clear();
    // The text is a run of time and colour pairs. A left-over value is ignored: 7 numbers make 3
    // pairs.
    const int nPairs = vx::resource::ScanfCount(pszText) / 2;
    const char* p = pszText;
    for (int i = 0; i < nPairs && p; ++i) {
        tagKeyframe key = {0, 0};
        p = vx::resource::Scanf(p, &key.time);
        if (p) {
            p = vx::resource::Scanf(p, &key.color);
        }
        // A null pointer means the reading failed; the half-read pair is dropped and the loop
        // ends.
        if (p) {
            m_vKeyframe.push_back(key);
        }
    }
    return true;
}

uint32_t ColorAnim::Calculate(unsigned int nMs)
{
    // The last time is the divisor below, so 0 must not get through. The colour computed last is
    // answered instead.
    if (m_vKeyframe.empty() || m_vKeyframe.back().time == 0) {
        return m_dwColor;
    }
    // Makes the animation repeat: with a last key at 1000, 2500 ms plays as 500.
    const uint32_t t = nMs % m_vKeyframe.back().time;
    const int i = FindKeyPair(m_vKeyframe, t);
    if (i < 0) {
        return m_dwColor;
    }
    const tagKeyframe& a = m_vKeyframe[static_cast<size_t>(i)];
    const tagKeyframe& b = m_vKeyframe[static_cast<size_t>(i) + 1];
    // Progress from 0 to 254: halfway from 0 to 1000 it is 500 * 255 / 1000 = 127. The 64-bit
    // product keeps gaps of more than about 16.8 million ms from overflowing.
    const int f = static_cast<int>(static_cast<uint64_t>(t - a.time) * 255u / (b.time - a.time));
    uint32_t channel[4];
    for (int c = 0; c < 4; ++c) {
        const int shift = 24 - 8 * c;  // alpha first
        const int ca = static_cast<int>((a.color >> shift) & 0xFF);
        const int cb = static_cast<int>((b.color >> shift) & 0xFF);
        // Equals ca * (255 - f) + cb * f, so it is never negative even when the channel falls.
        // From 0 to 255 with f at 127 it gives 32385 >> 8 = 126.
        channel[c] = static_cast<uint32_t>((ca * 255 + (cb - ca) * f) >> 8) & 0xFF;
    }
    if (vx::graphics::IsOpenPremultipLiedAlpha()) {
        // Starts at 1 to leave alpha alone. With alpha 128 a channel of 200 becomes 100.
        for (int c = 1; c < 4; ++c) {
            channel[c] = channel[c] * channel[0] / 255;
        }
    }
    // Kept in the member, since the early returns above answer with it.
    m_dwColor = (channel[0] << 24) | (channel[1] << 16) | (channel[2] << 8) | channel[3];
    return m_dwColor;
}

bool UVAnim::Create(const char* pszFile)
{
    tinyxml2::XMLDocument doc;
    const char* pszText = nullptr;
    if (!ReadRootText(pszFile, &doc, &pszText)) {
        return false;
    }
    const char* pszInterpolation = doc.RootElement() ? doc.RootElement()->Attribute("interpolation") : nullptr;
    // On unless the attribute is exactly "false"; a missing attribute or another spelling leaves
    // it on.
    interpolation = !(pszInterpolation && std::string(pszInterpolation) == "false");
    m_vKeyframe.clear();
    // Five numbers make one key: time, scale x and y, offset x and y. A rest is ignored, so 12
    // numbers make 2 keys.
    const int nGroups = vx::resource::ScanfCount(pszText) / 5;
    const char* p = pszText;
    for (int i = 0; i < nGroups && p; ++i) {
        float v[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        for (int k = 0; k < 5 && p; ++k) {
            p = vx::resource::Scanf(p, &v[k]);
        }
        if (!p) {
            break;
        }
        tagKeyframe key;
        // Converting a negative float to unsigned is undefined in C++, so such times become 0.
        // Fractions are cut off: 33.9 gives 33.
        key.time = v[0] > 0.0f ? static_cast<uint32_t>(v[0]) : 0u;
        key.scale.x = v[1];
        key.scale.y = v[2];
        key.offset.x = v[3];
        key.offset.y = v[4];
        m_vKeyframe.push_back(key);
    }
    return true;
}

void UVAnim::Calculate(unsigned int nMs)
{
    // A last time of 0 would divide by zero: nothing to play.
    if (m_vKeyframe.empty() || m_vKeyframe.back().time == 0) {
        return;
    }
    const uint32_t t = nMs % m_vKeyframe.back().time;
    const int i = FindKeyPair(m_vKeyframe, t);
    // The time lies before the first key; offset and scale keep their previous values.
    if (i < 0) {
        return;
    }
    const tagKeyframe& a = m_vKeyframe[static_cast<size_t>(i)];
    const tagKeyframe& b = m_vKeyframe[static_cast<size_t>(i) + 1];
    // Without interpolation the values jump: each key holds until the next one's time.
    if (!interpolation) {
        m_vOffset = a.offset;
        m_vScale = a.scale;
        return;
    }
    // The share of the way from a to b: between keys at 0 and 200, a t of 50 gives 0.25.
    // FindKeyPair guarantees a gap above zero.
    const float f = static_cast<float>(t - a.time) / static_cast<float>(b.time - a.time);
    KmVec2Lerp(&m_vOffset, &a.offset, &b.offset, f);
    KmVec2Lerp(&m_vScale, &a.scale, &b.scale, f);
}

}  // namespace ui
}  // namespace vx
