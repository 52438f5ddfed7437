/*
 * Implements the tree that places, orders, draws and tears down scene objects. Placement setters
 * store a value and mark two cached matrices stale, which are rebuilt on the next read. Adding or
 * reordering a child only raises a flag; the sort waits for the next visit, which walks the tree
 * depth first with one matrix pushed per node. Running state flows from parent to child through
 * the enter and exit calls, which also resume and pause the node's scheduled work. The child array
 * owns the children, while the link back to the parent is a plain pointer that removal must clear.
 */
#include "base_nodes/CCNode.h"

#include <cmath>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCArray.h"
#include "km/GL/matrix.h"
#include "km/mat4.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"

namespace cc {

namespace {
// Next order of arrival handed to a child that is added or reordered.
unsigned int s_globalOrderOfArrival = 1;

// π/180 in single precision.
constexpr float kDegreesToRadians = 0.0174532924f;
}  // namespace

CCNode::CCNode()
    : m_fRotationX(0.0f),
      m_fRotationY(0.0f),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_fVertexZ(0.0f),
      m_fSkewX(0.0f),
      m_fSkewY(0.0f),
      m_sTransform(CCAffineTransformMakeIdentity()),
      m_sInverse(CCAffineTransformMakeIdentity()),
      m_pCamera(nullptr),
      m_pGrid(nullptr),
      m_nZOrder(0),
      m_pChildren(nullptr),
      m_pParent(nullptr),
      m_nTag(kCCNodeTagInvalid),
      m_pUserData(nullptr),
      m_pUserObject(nullptr),
      m_pShaderProgram(nullptr),
      m_glServerState(0),
      m_uOrderOfArrival(0),
      m_pScheduler(nullptr),
      m_pActionManager(nullptr),
      m_bRunning(false),
      m_bTransformDirty(true),
      m_bInverseDirty(true),
      m_bVisible(true),
      m_bIgnoreAnchorPointForPosition(false),
      m_bReorderChildDirty(false),
      m_nScriptHandler(0),
      m_nUpdateScriptHandler(0),
      m_eScriptType(0) {
    // Each node holds its own reference to both objects, matched by the releases in the destructor
    // and in the two setters that swap them.
    CCDirector* director = CCDirector::sharedDirector();
    m_pActionManager = director->getActionManager();
    CC_SAFE_RETAIN(m_pActionManager);
    m_pScheduler = director->getScheduler();
    CC_SAFE_RETAIN(m_pScheduler);
}

CCNode::~CCNode() {
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pShaderProgram);
    CC_SAFE_RELEASE(m_pUserObject);
    if (m_pChildren) {
        // A child retained elsewhere outlives this node, so its unowned parent pointer has to be
        // cleared before the array lets go of it.
        forEachChild([&](CCNode* child) { child->setParent(nullptr); });
        m_pChildren->release();
    }
}

// The caller does not own the result: unless it is retained or added to a parent, the node goes
// away when the autorelease pool drains.
CCNode* CCNode::create() {
    CCNode* node = new CCNode();
    node->init();
    node->autorelease();
    return node;
}

bool CCNode::init() {
    return true;
}

// ---------------------------------------------------------------- properties

void CCNode::setZOrder(int zOrder) {
    _setZOrder(zOrder);
    // The parent stores z a second time, but the call is needed for the new arrival number and the
    // pending sort.
    if (m_pParent) {
        m_pParent->reorderChild(this, zOrder);
    }
}

void CCNode::_setZOrder(int z) {
    m_nZOrder = z;
}

// The matrix and its inverse go stale together, so each placement setter raises both flags. The
// vertex Z needs neither, because transform() writes it afresh on each visit.
void CCNode::setScaleX(float fScaleX) {
    m_fScaleX = fScaleX;
    m_bTransformDirty = m_bInverseDirty = true;
}

void CCNode::setScaleY(float fScaleY) {
    m_fScaleY = fScaleY;
    m_bTransformDirty = m_bInverseDirty = true;
}

void CCNode::setScale(float scale) {
    m_fScaleX = m_fScaleY = scale;
    m_bTransformDirty = m_bInverseDirty = true;
}

void CCNode::setPosition(const CCPoint& position) {
    m_obPosition = position;
    m_bTransformDirty = m_bInverseDirty = true;
}

void CCNode::setSkewX(float fSkewX) {
    m_fSkewX = fSkewX;
    m_bTransformDirty = m_bInverseDirty = true;
}

void CCNode::setSkewY(float fSkewY) {
    m_fSkewY = fSkewY;
    m_bTransformDirty = m_bInverseDirty = true;
}

void CCNode::setAnchorPoint(const CCPoint& point) {
    if (!point.equals(m_obAnchorPoint)) {
        m_obAnchorPoint = point;
        // The anchor in points is a product of two properties, so both of their setters recompute
        // it: a 200 by 100 node with anchor (0.5, 0.5) gives (100, 50).
        m_obAnchorPointInPoints =
            CCPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
        m_bTransformDirty = m_bInverseDirty = true;
    }
}

void CCNode::setContentSize(const CCSize& size) {
    if (!size.equals(m_obContentSize)) {
        m_obContentSize = size;
        m_obAnchorPointInPoints =
            CCPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
        m_bTransformDirty = m_bInverseDirty = true;
    }
}

void CCNode::setRotation(float fRotation) {
    m_fRotationX = m_fRotationY = fRotation;
    m_bTransformDirty = m_bInverseDirty = true;
}

void CCNode::setRotationX(float fRotationX) {
    m_fRotationX = fRotationX;
    m_bTransformDirty = m_bInverseDirty = true;
}

void CCNode::setRotationY(float fRotationY) {
    m_fRotationY = fRotationY;
    m_bTransformDirty = m_bInverseDirty = true;
}

void CCNode::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore != m_bIgnoreAnchorPointForPosition) {
        m_bIgnoreAnchorPointForPosition = ignore;
        m_bTransformDirty = m_bInverseDirty = true;
    }
}

void CCNode::setUserObject(CCObject* pUserObject) {
    // Retaining first matters when the same object is set again: releasing first could destroy it
    // if this node held the last reference.
    CC_SAFE_RETAIN(pUserObject);
    CC_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = pUserObject;
}

void CCNode::setShaderProgram(CCGLProgram* pShaderProgram) {
    CC_SAFE_RETAIN(pShaderProgram);
    CC_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = pShaderProgram;
}

void CCNode::registerScriptHandler(int) {}

void CCNode::unregisterScriptHandler() {}

// ---------------------------------------------------------------- children

void CCNode::childrenAlloc() {
    // Created on first use, so a node without children carries no array. The reference from new
    // belongs to this node and is released in the destructor.
    m_pChildren = new CCArray();
    m_pChildren->initWithCapacity(4);
}

void CCNode::addChild(CCNode* child) {
    // The check has to come before the call below, since reading the child's z order and tag
    // already dereferences it.
    if (!child) {
        CCLog("CCNode: addChild of a null child ignored");
        return;
    }
    addChild(child, child->getZOrder(), child->getTag());
}

void CCNode::addChild(CCNode* child, int zOrder) {
    if (!child) {
        CCLog("CCNode: addChild of a null child ignored");
        return;
    }
    addChild(child, zOrder, child->getTag());
}

void CCNode::addChild(CCNode* child, int zOrder, int tag) {
    if (!child) {
        CCLog("CCNode: addChild of a null child ignored");
        return;
    }
    if (!m_pChildren) {
        childrenAlloc();
    }
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    child->_setZOrder(zOrder);
    child->setTag(tag);
    child->setParent(this);
    // The number keeps growing across all nodes, so a new child sorts behind siblings of equal z
    // that came earlier.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    // The child is entered last, so its callbacks already see their parent, tag and z order. Under
    // a node that is not running it waits for this node's own onEnter.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void CCNode::removeFromParentAndCleanup(bool cleanup) {
    if (m_pParent) {
        // The parent's array may hold the last reference, so this node can be destroyed during the
        // call and its members must not be touched afterwards.
        m_pParent->removeChild(this, cleanup);
    }
}

void CCNode::removeChild(CCNode* child) {
    removeChild(child, true);
}

// The order is exit, cleanup, unparent: the child's callbacks can still reach the parent, and its
// scheduled work is paused before cleanup drops it.
void CCNode::detachChild(CCNode* child, bool doCleanup) {
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) {
        child->cleanup();
    }
    child->setParent(nullptr);
}

void CCNode::removeChild(CCNode* child, bool cleanup) {
    if (!m_pChildren || !child || !m_pChildren->containsObject(child)) {
        return;
    }
    // Detaching comes before the array removal because the array's reference keeps the child alive
    // through its exit and cleanup calls.
    detachChild(child, cleanup);
    m_pChildren->removeObject(child, true);
}

void CCNode::removeChildByTag(int tag) {
    removeChildByTag(tag, true);
}

void CCNode::removeChildByTag(int tag, bool cleanup) {
    // Only the first match goes, so of two children sharing a tag the second stays until another
    // call.
    CCNode* child = getChildByTag(tag);
    if (child) {
        removeChild(child, cleanup);
    }
}

void CCNode::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!m_pChildren || m_pChildren->count() == 0) {
        return;
    }
    // The children are detached while the array still holds them, and their references are then
    // dropped together.
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
        if (!child) {
            break;
        }
        detachChild(child, cleanup);
    }
    m_pChildren->removeAllObjects();
}

CCNode* CCNode::getChildByTag(int tag) {
    if (!m_pChildren) {
        return nullptr;
    }
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
        if (!child) {
            break;
        }
        // Untagged children share the default tag of -1, so looking that value up returns the
        // first of them.
        if (child->m_nTag == tag) {
            return child;
        }
    }
    return nullptr;
}

void CCNode::reorderChild(CCNode* child, int zOrder) {
    if (!child) {
        return;
    }
    m_bReorderChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    // The plain store is required here: setZOrder would call back into this method and recurse
    // without end.
    child->_setZOrder(zOrder);
}

void CCNode::sortAllChildren() {
    if (!m_bReorderChildDirty || !m_pChildren) {
        return;
    }
    // Stable insertion sort in place: the array keeps its references.
    CCObject** items = m_pChildren->data->arr;
    // The length is signed to match j, which must be able to reach -1 when an item moves to the
    // very front.
    const int length = static_cast<int>(m_pChildren->data->num);
    for (int i = 1; i < length; ++i) {
        CCNode* item = static_cast<CCNode*>(items[i]);
        int j = i - 1;
        while (j >= 0) {
            CCNode* other = static_cast<CCNode*>(items[j]);
            // The comparison is strict, so full ties keep their array order. For the (z, arrival)
            // pairs (0, 0), (0, 0), (-1, 7) only the last one moves, to the front.
            const bool before = item->m_nZOrder < other->m_nZOrder ||
                                (item->m_nZOrder == other->m_nZOrder &&
                                 item->m_uOrderOfArrival < other->m_uOrderOfArrival);
            if (!before) {
                break;
            }
            items[j + 1] = items[j];
            --j;
        }
        items[j + 1] = item;
    }
    m_bReorderChildDirty = false;
}

// ---------------------------------------------------------------- life cycle

void CCNode::onEnter() {
    forEachChild([&](CCNode* child) { child->onEnter(); });
    if (m_pScheduler) {
        m_pScheduler->resumeTarget(this);
    }
    if (m_pActionManager) {
        m_pActionManager->resumeTarget(this);
    }
    // Set only after the children have entered: a child added by one of their onEnter calls is
    // then not entered by addChild, but reached once by the loop above, which re-reads the count.
    m_bRunning = true;
}

void CCNode::onEnterTransitionDidFinish() {
    forEachChild([&](CCNode* child) { child->onEnterTransitionDidFinish(); });
}

void CCNode::onExitTransitionDidStart() {
    forEachChild([&](CCNode* child) { child->onExitTransitionDidStart(); });
}

void CCNode::onExit() {
    if (m_pScheduler) {
        m_pScheduler->pauseTarget(this);
    }
    if (m_pActionManager) {
        m_pActionManager->pauseTarget(this);
    }
    // Cleared before the children exit, so a child that removes itself from its own onExit is not
    // sent through the exit calls again by detachChild.
    m_bRunning = false;
    forEachChild([&](CCNode* child) { child->onExit(); });
}

void CCNode::cleanup() {
    if (m_pActionManager) {
        m_pActionManager->removeAllActionsFromTarget(this);
    }
    if (m_pScheduler) {
        m_pScheduler->unscheduleAllForTarget(this);
    }
    forEachChild([&](CCNode* child) { child->cleanup(); });
}

void CCNode::setActionManager(CCActionManager* actionManager) {
    if (actionManager == m_pActionManager) {
        return;
    }
    // What was registered with the old manager is dropped while it is still known; after the swap,
    // cleanup only reaches the new one.
    if (m_pActionManager) {
        m_pActionManager->removeAllActionsFromTarget(this);
    }
    CC_SAFE_RETAIN(actionManager);
    CC_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = actionManager;
}

void CCNode::setScheduler(CCScheduler* scheduler) {
    if (scheduler == m_pScheduler) {
        return;
    }
    // Entries do not move to the new scheduler: timers and updates are lost here and must be
    // scheduled again by the caller. Setting the current scheduler again returned above and keeps
    // them.
    if (m_pScheduler) {
        m_pScheduler->unscheduleAllForTarget(this);
    }
    CC_SAFE_RETAIN(scheduler);
    CC_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
}

void CCNode::update(float) {}

// ---------------------------------------------------------------- drawing

void CCNode::draw() {}

void CCNode::visit() {
    // Returning before the push hides the whole subtree, because children are only visited from
    // here.
    if (!m_bVisible) {
        return;
    }
    kmGLPushMatrix();
    transform();

    if (m_pChildren && m_pChildren->count() > 0) {
        sortAllChildren();
        // The index is shared by both loops. With children at z -1, 0 and 2, the first loop stops
        // at index 1, this node draws, and the second loop goes on with 0 and 2.
        unsigned int i = 0;
        // A child is held for the length of its visit, so one that removes
        // itself from this node is not destroyed under its own call.
        for (; i < m_pChildren->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
            if (!child || child->m_nZOrder >= 0) {
                break;
            }
            child->retain();
            child->visit();
            child->release();
        }
        draw();
        for (; i < m_pChildren->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
            if (!child) {
                break;
            }
            child->retain();
            child->visit();
            child->release();
        }
    } else {
        draw();
    }

    // Once visited, siblings of equal z tie at 0 and rely on the stable sort to keep their order,
    // while a child added later carries a larger number and lands behind them.
    m_uOrderOfArrival = 0;
    kmGLPopMatrix();
}

void CCNode::transform() {
    // Left uninitialised on purpose, as CGAffineToGL fills every element.
    kmMat4 transform4x4;
    CCAffineTransform t = nodeToParentTransform();
    CGAffineToGL(&t, transform4x4.mat);
    // Has to follow CGAffineToGL, which sets this element to 0.
    transform4x4.mat[14] = m_fVertexZ;
    kmGLMultMatrix(&transform4x4);
}

void CCNode::updateTransform() {
    forEachChild([&](CCNode* child) { child->updateTransform(); });
}

// ---------------------------------------------------------------- transforms

CCAffineTransform CCNode::nodeToParentTransform() {
    if (!m_bTransformDirty) {
        return m_sTransform;
    }

    float x = m_obPosition.x;
    float y = m_obPosition.y;
    // Adding the anchor here offsets the subtraction below, so an unscaled, unrotated node has its
    // corner at the position. Scaling and rotation still pivot on the anchor.
    if (m_bIgnoreAnchorPointForPosition) {
        x += m_obAnchorPointInPoints.x;
        y += m_obAnchorPointInPoints.y;
    }

    float cx = 1.0f, sx = 0.0f, cy = 1.0f, sy = 0.0f;
    if (m_fRotationX != 0.0f || m_fRotationY != 0.0f) {
        // The sign flip makes positive angles clockwise with y pointing up: 90 degrees takes (1,
        // 0) to (0, -1).
        const float radiansX = -m_fRotationX * kDegreesToRadians;
        const float radiansY = -m_fRotationY * kDegreesToRadians;
        cx = cosf(radiansX);
        sx = sinf(radiansX);
        cy = cosf(radiansY);
        sy = sinf(radiansY);
    }

    const bool needsSkewMatrix = m_fSkewX != 0.0f || m_fSkewY != 0.0f;
    const bool hasAnchor = !m_obAnchorPointInPoints.equals(CCPoint(0.0f, 0.0f));

    // Moves the origin so the node turns and scales about its anchor.
    if (!needsSkewMatrix && hasAnchor) {
        // With position (50, 50), anchor (10, 20) in points and scale 2, the origin becomes (30,
        // 10), and the anchor maps back to 2·10 + 30 = 50 and 2·20 + 10 = 50.
        x += cy * -m_obAnchorPointInPoints.x * m_fScaleX + -sx * -m_obAnchorPointInPoints.y * m_fScaleY;
        y += sy * -m_obAnchorPointInPoints.x * m_fScaleX + cx * -m_obAnchorPointInPoints.y * m_fScaleY;
    }

    // The Y rotation turns the node's x axis and the X rotation its y axis; equal values give an
    // ordinary rotation.
    m_sTransform = CCAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y);

    if (needsSkewMatrix) {
        CCAffineTransform skewMatrix = CCAffineTransformMake(1.0f, tanf(m_fSkewY * kDegreesToRadians),
                                                             tanf(m_fSkewX * kDegreesToRadians), 1.0f, 0.0f, 0.0f);
        // The skew applies to a point before scale and rotation: a skew X of 45 degrees first
        // takes (0, 1) to about (1, 1).
        m_sTransform = CCAffineTransformConcat(skewMatrix, m_sTransform);
        // The anchor offset must pass through the skew as well, so it is applied to the combined
        // matrix instead of to x and y above.
        if (hasAnchor) {
            m_sTransform =
                CCAffineTransformTranslate(m_sTransform, -m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y);
        }
    }

    m_bTransformDirty = false;
    return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform() {
    if (m_bInverseDirty) {
        // Going through nodeToParentTransform refreshes a stale matrix first. That method clears
        // only its own flag, so the inverse stays marked until it is asked for here.
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform() {
    CCAffineTransform t = nodeToParentTransform();
    for (CCNode* p = m_pParent; p; p = p->getParent()) {
        // The child's transform comes first, then each ancestor's: a node at (10, 0) under a
        // parent at (100, 0) with scale 2 has its origin at (120, 0). Nothing is cached, so the
        // cost grows with depth.
        t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    }
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform() {
    // Inverts the whole chain once instead of combining the inverses cached by each node.
    return CCAffineTransformInvert(nodeToWorldTransform());
}

}  // namespace cc
