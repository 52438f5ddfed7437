#pragma once
// A node of the scene graph: placement in the parent (position, rotation, scale,
// skew, anchor), z-ordered children, and the enter/exit/cleanup protocol that
// pauses, resumes and drops the node's scheduler entries. The director visits
// the running scene once per frame. Main thread only.

#include "base_nodes/CCAffineTransform.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace cc {

class CCArray;
class CCCamera;
class CCGridBase;
class CCGLProgram;
class CCScheduler;
class CCActionManager;

// Tag of a node that was never given one.
constexpr int kCCNodeTagInvalid = -1;

class CCNode : public CCObject {
public:
    // Takes the director's scheduler and action manager.
    CCNode();
    // Releases what it holds; children lose their parent but are not exited.
    ~CCNode() override;

    // Autoreleased, initialised node.
    static CCNode* create();

    virtual bool init();

    // Stores z and, under a parent, re-sorts this node among its siblings.
    virtual void setZOrder(int zOrder);
    // Only stores.
    virtual void _setZOrder(int z);
    virtual int getZOrder() const { return m_nZOrder; }
    // Depth written into the node's matrix.
    virtual void setVertexZ(float vertexZ) { m_fVertexZ = vertexZ; }
    virtual float getVertexZ() const { return m_fVertexZ; }

    virtual void setScaleX(float fScaleX);
    virtual float getScaleX() const { return m_fScaleX; }
    virtual void setScaleY(float fScaleY);
    virtual float getScaleY() const { return m_fScaleY; }
    virtual void setScale(float scale);
    // The X scale.
    virtual float getScale() const { return m_fScaleX; }

    virtual void setPosition(const CCPoint& position);
    virtual const CCPoint& getPosition() const { return m_obPosition; }
    // Degrees.
    virtual void setSkewX(float fSkewX);
    virtual float getSkewX() const { return m_fSkewX; }
    virtual void setSkewY(float fSkewY);
    virtual float getSkewY() const { return m_fSkewY; }

    // Normalised; also moves the anchor point in points.
    virtual void setAnchorPoint(const CCPoint& point);
    virtual const CCPoint& getAnchorPoint() const { return m_obAnchorPoint; }
    virtual const CCPoint& getAnchorPointInPoints() const { return m_obAnchorPointInPoints; }
    virtual void setContentSize(const CCSize& size);
    virtual const CCSize& getContentSize() const { return m_obContentSize; }

    virtual void setVisible(bool visible) { m_bVisible = visible; }
    virtual bool isVisible() const { return m_bVisible; }

    // Degrees, clockwise for positive angles; sets both X and Y.
    virtual void setRotation(float fRotation);
    // The X rotation.
    virtual float getRotation() const { return m_fRotationX; }
    virtual void setRotationX(float fRotationX);
    virtual float getRotationX() const { return m_fRotationX; }
    virtual void setRotationY(float fRotationY);
    virtual float getRotationY() const { return m_fRotationY; }

    virtual void setOrderOfArrival(unsigned int uOrderOfArrival) { m_uOrderOfArrival = uOrderOfArrival; }
    virtual unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }
    virtual void setGLServerState(int glServerState) { m_glServerState = glServerState; }
    virtual int getGLServerState() const { return m_glServerState; }

    // When set, the position places the lower-left corner instead of the anchor.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }

    // With the child's own z order and tag.
    virtual void addChild(CCNode* child);
    // With the child's own tag.
    virtual void addChild(CCNode* child, int zOrder);
    // Retains the child and enters it at once when this node is running. A null
    // child is refused with a console line.
    virtual void addChild(CCNode* child, int zOrder, int tag);
    // Null until the first child is added.
    virtual CCArray* getChildren() { return m_pChildren; }
    // Only stores; the parent is not retained.
    virtual void setParent(CCNode* parent) { m_pParent = parent; }
    virtual CCNode* getParent() { return m_pParent; }

    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child);
    // Exits the child when running, cleans it up when asked, then releases it.
    // A node that is not a child is left alone.
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // The child goes after its equals in z when the children are next sorted.
    virtual void reorderChild(CCNode* child, int zOrder);
    // Stable sort by z, then order of arrival; only when a change is pending.
    virtual void sortAllChildren();

    // No grid type exists; kept only as a stored pointer.
    virtual CCGridBase* getGrid() { return m_pGrid; }
    virtual void setGrid(CCGridBase* pGrid) { m_pGrid = pGrid; }

    virtual int getTag() const { return m_nTag; }
    virtual void setTag(int nTag) { m_nTag = nTag; }
    // Not owned.
    virtual void* getUserData() { return m_pUserData; }
    virtual void setUserData(void* pUserData) { m_pUserData = pUserData; }
    // Retained.
    virtual CCObject* getUserObject() { return m_pUserObject; }
    virtual void setUserObject(CCObject* pUserObject);
    // Retained.
    virtual CCGLProgram* getShaderProgram() { return m_pShaderProgram; }
    virtual void setShaderProgram(CCGLProgram* pShaderProgram);
    // No camera is ever made; always null.
    virtual CCCamera* getCamera() { return m_pCamera; }
    virtual bool isRunning() const { return m_bRunning; }

    // No script engine is attached: these change nothing.
    virtual void registerScriptHandler(int nHandler);
    virtual void unregisterScriptHandler();

    // Children first, then this node's scheduler entries resume.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    // This node's scheduler entries pause, then the children exit.
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Drops this node's actions and scheduler entries, then the children's.
    virtual void cleanup();

    // Draws this node alone; nothing for a plain node.
    virtual void draw();
    // Children with negative z, this node's draw, then the other children, all
    // under this node's transform.
    virtual void visit();

    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* getActionManager() { return m_pActionManager; }
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* getScheduler() { return m_pScheduler; }

    virtual void updateTransform();
    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();

    // First child in array order with the tag, or null.
    CCNode* getChildByTag(int tag);
    // Multiplies this node's transform (with its vertex Z) onto the model-view stack.
    void transform();

    void update(float dt) override;

protected:
    // Exit, cleanup and unparent steps of a removal; the array is left alone.
    void detachChild(CCNode* child, bool doCleanup);
    void childrenAlloc();
    // Calls fn on each child in array order, stopping at a null entry; the count is
    // re-read each step, as a call may change the children.
    template <typename Fn>
    void forEachChild(Fn fn) {
        if (!m_pChildren) {
            return;
        }
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
            if (!child) {
                break;
            }
            fn(child);
        }
    }

    float m_fRotationX;
    float m_fRotationY;
    float m_fScaleX;
    float m_fScaleY;
    float m_fVertexZ;
    CCPoint m_obPosition;
    float m_fSkewX;
    float m_fSkewY;
    CCPoint m_obAnchorPointInPoints;
    CCPoint m_obAnchorPoint;
    CCSize m_obContentSize;
    CCAffineTransform m_sTransform;
    CCAffineTransform m_sInverse;
    CCCamera* m_pCamera;
    CCGridBase* m_pGrid;
    int m_nZOrder;
    CCArray* m_pChildren;
    CCNode* m_pParent;
    int m_nTag;
    void* m_pUserData;
    CCObject* m_pUserObject;
    CCGLProgram* m_pShaderProgram;
    int m_glServerState;
    unsigned int m_uOrderOfArrival;
    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;
    bool m_bRunning;
    bool m_bTransformDirty;
    bool m_bInverseDirty;
    bool m_bVisible;
    bool m_bIgnoreAnchorPointForPosition;
    bool m_bReorderChildDirty;
    int m_nScriptHandler;
    int m_nUpdateScriptHandler;
    int m_eScriptType;
};

}  // namespace cc
