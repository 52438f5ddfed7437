/*
 * Keeps the list of live text-input delegates and the one that owns the keyboard, and implements
 * the delegate base class, whose constructor and destructor join and leave that list. Ownership
 * changes by asking first (canAttach, canDetach) and telling afterwards (didAttach, didDetach),
 * with the owner field already updated when a delegate is told. Typed input reaches the owner
 * only, while keyboard notifications walk the whole list.
 */
#include "text_input_node/CCIMEDispatcher.h"

#include <algorithm>
#include <vector>

namespace cc {

// The pointers are not owned; each delegate has to be removed before its memory goes, which its
// base destructor does.
class CCIMEDispatcher::Impl {
public:
    std::vector<CCIMEDelegate*> delegates;  // most recently registered first
    CCIMEDelegate* owner = nullptr;

    bool contains(const CCIMEDelegate* d) const {
        return std::find(delegates.begin(), delegates.end(), d) != delegates.end();
    }
};

namespace {

CCIMEDispatcher* s_pInstance = nullptr;

// Destroys the dispatcher at exit; delegates that outlive it then skip it.
struct DispatcherReaper {
    ~DispatcherReaper() {
        CCIMEDispatcher* instance = s_pInstance;
        s_pInstance = nullptr;
        delete instance;
    }
};

}  // namespace

CCIMEDispatcher::CCIMEDispatcher() : m_pImpl(new Impl()) {}

CCIMEDispatcher::~CCIMEDispatcher() {
    delete m_pImpl;
}

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher() {
    static DispatcherReaper reaper;
    // Stays true after the reaper has cleared the pointer, so a call late in process exit gets
    // null instead of creating a second dispatcher.
    static bool created = false;
    if (!created) {
        created = true;
        s_pInstance = new CCIMEDispatcher();
    }
    return s_pInstance;
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* pDelegate) {
    if (!pDelegate || m_pImpl->contains(pDelegate)) {
        return;
    }
    m_pImpl->delegates.insert(m_pImpl->delegates.begin(), pDelegate);
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* pDelegate) {
    if (!pDelegate || !m_pImpl->contains(pDelegate)) {
        return false;
    }
    CCIMEDelegate* owner = m_pImpl->owner;
    if (owner) {
        // Both sides are asked before anything changes, so a refusal leaves the current owner in
        // place. An owner that attaches again goes through the same steps and is told of a detach,
        // then an attach.
        if (!owner->canDetachWithIME() || !pDelegate->canAttachWithIME()) {
            return false;
        }
        // Cleared before the callback, so the old owner sees no keyboard owner while it is being
        // told.
        m_pImpl->owner = nullptr;
        owner->didDetachWithIME();
    } else if (!pDelegate->canAttachWithIME()) {
        return false;
    }
    m_pImpl->owner = pDelegate;
    pDelegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* pDelegate) {
    // The base canDetachWithIME answers false, so a delegate that does not override it keeps the
    // keyboard when it asks to detach.
    if (!pDelegate || m_pImpl->owner != pDelegate || !pDelegate->canDetachWithIME()) {
        return false;
    }
    m_pImpl->owner = nullptr;
    pDelegate->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* pDelegate) {
    if (!pDelegate) {
        return;
    }
    // No callback is made here: the call comes from the base destructor, when the derived part of
    // the delegate is already gone.
    if (m_pImpl->owner == pDelegate) {
        m_pImpl->owner = nullptr;
    }
    auto it = std::find(m_pImpl->delegates.begin(), m_pImpl->delegates.end(), pDelegate);
    if (it != m_pImpl->delegates.end()) {
        m_pImpl->delegates.erase(it);
    }
}

CCIMEDelegate* CCIMEDispatcher::getKeyboardOwner() const {
    return m_pImpl->owner;
}

void CCIMEDispatcher::dispatchInsertText(const char* pText, int nLen) {
    if (!pText || nLen <= 0 || !m_pImpl->owner) {
        return;
    }
    m_pImpl->owner->insertText(pText, nLen);
}

void CCIMEDispatcher::dispatchDeleteBackward() {
    if (m_pImpl->owner) {
        m_pImpl->owner->deleteBackward();
    }
}

// Walks by index, so a delegate that joins or leaves while notified cannot
// invalidate the walk.
#define CC_IME_NOTIFY_ALL(method)                                  \
    for (size_t i = 0; i < m_pImpl->delegates.size(); ++i) {       \
        m_pImpl->delegates[i]->method(info);                       \
    }

// The same info object is passed to each delegate by reference, so a change one makes is visible
// to those after it.
void CCIMEDispatcher::dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info) {
    CC_IME_NOTIFY_ALL(keyboardWillShow)
}

void CCIMEDispatcher::dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info) {
    CC_IME_NOTIFY_ALL(keyboardDidShow)
}

void CCIMEDispatcher::dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info) {
    CC_IME_NOTIFY_ALL(keyboardWillHide)
}

void CCIMEDispatcher::dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info) {
    CC_IME_NOTIFY_ALL(keyboardDidHide)
}

#undef CC_IME_NOTIFY_ALL

// ---- CCIMEDelegate ----

CCIMEDelegate::CCIMEDelegate() {
    // Null during process exit; the delegate then stays unlisted and its attach calls return
    // false.
    if (CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher()) {
        dispatcher->addDelegate(this);
    }
}

CCIMEDelegate::~CCIMEDelegate() {
    // Reads the pointer directly, so destroying a delegate never creates the dispatcher.
    if (s_pInstance) {
        s_pInstance->removeDelegate(this);
    }
}

bool CCIMEDelegate::attachWithIME() {
    CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
    return dispatcher && dispatcher->attachDelegateWithIME(this);
}

bool CCIMEDelegate::detachWithIME() {
    CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
    return dispatcher && dispatcher->detachDelegateWithIME(this);
}

}  // namespace cc
