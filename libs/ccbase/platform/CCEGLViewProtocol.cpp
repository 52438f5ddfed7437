/*
 * Fits a design-resolution coordinate space to the screen and turns the platform's touch reports
 * into CCTouch objects in that space. setFrameSize has to come before setDesignResolutionSize,
 * which derives the scales and viewport rectangle shared by the viewport, scissor and touch
 * conversions. A touch claims a slot in the process-wide table when it begins, is updated there as
 * it moves, and gives the slot up on end or cancel. The touches of one report are gathered in a
 * CCSet for the delegate.
 */
#include "platform/CCEGLViewProtocol.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "CCDirector.h"
#include "cocoa/CCSet.h"
#include "platform/CCCommon.h"
#include "platform/linux/CCEGLView.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace cc {

namespace {

// Process-wide touch tracking: slot i holds a touch while bit i is set; the
// platform id of that touch is s_slotIds[i]. A fixed table stands in for the id
// map, so tracking a touch allocates nothing beyond the touch itself.
CCTouch* s_pTouches[CC_MAX_TOUCHES] = {};
// One bit per slot, so CC_MAX_TOUCHES must not exceed the number of bits in an unsigned int.
unsigned int s_indexBitsUsed = 0;
// An entry counts only while its bit is set: removeSlot leaves the old id behind, which is why
// findSlotOfId tests the bit first.
int s_slotIds[CC_MAX_TOUCHES] = {};

// Lowest free slot, or -1 when all are in use.
int getUnUsedIndex() {
    for (int i = 0; i < CC_MAX_TOUCHES; ++i) {
        if (!(s_indexBitsUsed & (1u << i))) {
            return i;
        }
    }
    return -1;
}

// Slot of a tracked platform id, or -1.
int findSlotOfId(int id) {
    for (int i = 0; i < CC_MAX_TOUCHES; ++i) {
        if ((s_indexBitsUsed & (1u << i)) && s_slotIds[i] == id) {
            return i;
        }
    }
    return -1;
}

// Forgets the touch without releasing it; updateTouches drops the table's reference beforehand.
void removeSlot(int slot) {
    s_pTouches[slot] = nullptr;
    s_indexBitsUsed &= ~(1u << slot);
}

}  // namespace

CCEGLViewProtocol::CCEGLViewProtocol()
    : m_pDelegate(nullptr), m_fScaleX(1.0f), m_fScaleY(1.0f), m_eResolutionPolicy(kResolutionUnKnown) {
    std::memset(m_szViewName, 0, sizeof(m_szViewName));
}

CCEGLViewProtocol::~CCEGLViewProtocol() {}

void CCEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    // A zero side would be a divisor below; the earlier settings stay in force.
    if (width == 0.0f || height == 0.0f) {
        return;
    }

    m_obDesignResolutionSize.setSize(width, height);
    // The two axes start with independent factors that stretch the design over the whole screen;
    // the two policies below replace them with one common factor.
    m_fScaleX = m_obScreenSize.width / m_obDesignResolutionSize.width;
    m_fScaleY = m_obScreenSize.height / m_obDesignResolutionSize.height;

    if (resolutionPolicy == kResolutionNoBorder) {
        // The larger factor fills the screen and crops the rest. A 480×400 design on a 960×640
        // screen has factors 2 and 1.6; using 2 gives a 960×800 viewport with its origin at y =
        // −80.
        m_fScaleX = m_fScaleY = (m_fScaleX > m_fScaleY) ? m_fScaleX : m_fScaleY;
    } else if (resolutionPolicy == kResolutionShowAll) {
        // The smaller factor keeps the whole design on screen and leaves bars. The same sizes with
        // 1.6 give a 768×640 viewport starting at x = 96.
        m_fScaleX = m_fScaleY = (m_fScaleX < m_fScaleY) ? m_fScaleX : m_fScaleY;
    }

    const float viewPortW = m_obDesignResolutionSize.width * m_fScaleX;
    const float viewPortH = m_obDesignResolutionSize.height * m_fScaleY;
    m_obViewPortRect.setRect((m_obScreenSize.width - viewPortW) / 2, (m_obScreenSize.height - viewPortH) / 2,
                             viewPortW, viewPortH);

    m_eResolutionPolicy = resolutionPolicy;

    CCDirector* director = CCDirector::sharedDirector();
    // Only the view the director is using may change its window size; a view set up before being
    // attached leaves it alone.
    if (director->getOpenGLView() == this) {
        director->updateWinSizeFromView();
    }
}

const CCSize& CCEGLViewProtocol::getDesignResolutionSize() const {
    return m_obDesignResolutionSize;
}

const CCSize& CCEGLViewProtocol::getFrameSize() const {
    return m_obScreenSize;
}

void CCEGLViewProtocol::setFrameSize(float width, float height) {
    CCLog("setFrameSize[%f,%f]", static_cast<double>(width), static_cast<double>(height));
    // The design size falls back to the frame size, but the scales, viewport rectangle and policy
    // keep their values until setDesignResolutionSize runs.
    m_obDesignResolutionSize = m_obScreenSize = CCSize(width, height);
}

CCSize CCEGLViewProtocol::getVisibleSize() const {
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        // The part of the design that survives cropping: 960×640 at factor 2 shows 480×320 units
        // of a 480×400 design.
        return CCSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    }
    return m_obDesignResolutionSize;
}

CCPoint CCEGLViewProtocol::getVisibleOrigin() const {
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        // Half of the cropped amount on each axis: (400 − 320) / 2 puts the visible area's lower
        // edge at y = 40.
        return CCPoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                       (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    }
    return CCPoint(0.0f, 0.0f);
}

void CCEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* pDelegate) {
    // The delegate is not retained here, so it must outlive its use or be replaced with null
    // first.
    m_pDelegate = pDelegate;
}

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h) {
    // Design units become pixels by scaling and then shifting by the viewport origin. Width and
    // height are lengths, so they are only scaled. The casts cut fractions towards zero.
    glViewport(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
               static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y), static_cast<GLsizei>(w * m_fScaleX),
               static_cast<GLsizei>(h * m_fScaleY));
}

void CCEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h) {
    glScissor(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
              static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y), static_cast<GLsizei>(w * m_fScaleX),
              static_cast<GLsizei>(h * m_fScaleY));
}

void CCEGLViewProtocol::setViewName(const char* pszViewName) {
    if (pszViewName && pszViewName[0] != '\0') {
        // strncpy adds no terminator when the name fills the limit, so the last byte is set
        // explicitly. Longer names are cut; a null or empty name keeps the present one.
        std::strncpy(m_szViewName, pszViewName, sizeof(m_szViewName) - 1);
        m_szViewName[sizeof(m_szViewName) - 1] = '\0';
    }
}

CCPoint CCEGLViewProtocol::convertToDesign(float x, float y) const {
    // Undoes the viewport mapping: with an origin of x = 96 and a factor of 1.6, pixel 480 becomes
    // (480 − 96) / 1.6 = 240, the middle of a 480-unit design.
    return CCPoint((x - m_obViewPortRect.origin.x) / m_fScaleX, (y - m_obViewPortRect.origin.y) / m_fScaleY);
}

void CCEGLViewProtocol::handleTouchesBegin(int num, int ids[], float xs[], float ys[]) {
    CCSet set;
    for (int i = 0; i < num; ++i) {
        const int id = ids[i];
        // A repeated begin for a tracked id is ignored, so it neither replaces the touch nor takes
        // a second slot.
        if (findSlotOfId(id) >= 0) {
            continue;
        }
        const int slot = getUnUsedIndex();
        // With the table full the touch is dropped; its later moves and end find no slot and are
        // skipped as well.
        if (slot < 0) {
            continue;
        }
        // The creating reference belongs to the table until updateTouches releases it on end or
        // cancel.
        CCTouch* pTouch = new CCTouch();
        s_pTouches[slot] = pTouch;
        s_slotIds[slot] = id;
        s_indexBitsUsed |= (1u << slot);
        const CCPoint p = convertToDesign(xs[i], ys[i]);
        // The touch is given the slot number rather than the platform id, so the number stays
        // below CC_MAX_TOUCHES and is reused once the slot is free.
        pTouch->setTouchInfo(slot, p.x, p.y);
        set.addObject(pTouch);
    }

    if (set.count() == 0) {
        return;
    }
    // Slots are claimed even without a delegate, so a delegate installed mid-gesture still
    // receives the later phases.
    if (m_pDelegate) {
        m_pDelegate->touchesBegan(&set, nullptr);
    }
}

bool CCEGLViewProtocol::updateTouches(CCSet& set, int num, int ids[], float xs[], float ys[], bool bEnd) {
    for (int i = 0; i < num; ++i) {
        const int slot = findSlotOfId(ids[i]);
        if (slot < 0) {
            continue;
        }
        CCTouch* pTouch = s_pTouches[slot];
        // A set bit without a touch means the table contradicts itself, so the rest of the batch
        // is abandoned.
        if (!pTouch) {
            return false;
        }
        const CCPoint p = convertToDesign(xs[i], ys[i]);
        pTouch->setTouchInfo(slot, p.x, p.y);
        set.addObject(pTouch);
        // The set retains its members, so adding the touch before this release keeps it alive
        // until the delegate has been called. Once the slot is free, the same id later in the
        // batch is skipped.
        if (bEnd) {
            pTouch->release();
            removeSlot(slot);
        }
    }
    return true;
}

void CCEGLViewProtocol::handleTouchesMove(int num, int ids[], float xs[], float ys[]) {
    CCSet set;
    // A contradictory table or a batch of unknown ids ends the move without a delegate call.
    if (!updateTouches(set, num, ids, xs, ys, false) || set.count() == 0) {
        return;
    }
    if (m_pDelegate) {
        m_pDelegate->touchesMoved(&set, nullptr);
    }
}

void CCEGLViewProtocol::getSetOfTouchesEndOrCancel(CCSet& set, int num, int ids[], float xs[], float ys[]) {
    updateTouches(set, num, ids, xs, ys, true);
}

void CCEGLViewProtocol::handleTouchesEnd(int num, int ids[], float xs[], float ys[]) {
    CCSet set;
    getSetOfTouchesEndOrCancel(set, num, ids, xs, ys);
    // Unlike begin and move, this makes the call even when no id matched, so the delegate must
    // accept an empty set.
    if (m_pDelegate) {
        m_pDelegate->touchesEnded(&set, nullptr);
    }
}

void CCEGLViewProtocol::handleTouchesCancel(int num, int ids[], float xs[], float ys[]) {
    CCSet set;
    // As with an end, the slots are already free when the delegate runs, and the set alone keeps
    // the touches alive.
    getSetOfTouchesEndOrCancel(set, num, ids, xs, ys);
    if (m_pDelegate) {
        m_pDelegate->touchesCancelled(&set, nullptr);
    }
}

}  // namespace cc
