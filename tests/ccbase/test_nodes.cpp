// Scene graph: visit order by z and arrival, transforms on the matrix stack,
// enter/exit/cleanup with the scheduler, node math, and the layer's
// registration with the touch, keypad and accelerometer dispatch.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "CallLog.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCSet.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "km/GL/matrix.h"
#include "km/mat4.h"
#include "layers_scenes/CCLayer.h"
#include "layers_scenes/CCScene.h"
#include "platform/linux/CCAccelerometer.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cc;

namespace {

// Runs small node trees through visits, stage changes, scheduler ticks and input dispatch, then
// compares what was recorded in one shared string list with an expected sequence. Tracked nodes
// and the input layer append to that list from their overridden callbacks, and TakeLog turns it
// into one space-separated string and empties it, so every expectation covers just what happened
// since the last take or clear. The transform tests leave the list alone and check mapped points
// or matrix entries instead. Nodes are reference counted: a test releases each one it creates,
// while parents and the scheduler hold references of their own.
std::vector<std::string> g_log;

std::string TakeLog() { return TakeCallLog(g_log); }

// Logs its draw and every stage of its life; also its scheduled update.
class Tracked : public CCNode {
public:
    explicit Tracked(std::string name) : m_name(std::move(name)) {}

    // Logs before running the hook, so whatever the hook triggers appears after the node's own
    // name. Nothing touches the node once the hook returns, which matters when the hook detaches
    // it from its parent.
    void draw() override {
        g_log.push_back(m_name);
        if (onDraw) {
            onDraw();
        }
    }
    // The base call comes first and passes the stage on to the children, so a child logs ahead of
    // its parent: "grand.enter child.enter". The other stage overrides below keep the same order.
    void onEnter() override {
        CCNode::onEnter();
        g_log.push_back(m_name + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        CCNode::onEnterTransitionDidFinish();
        g_log.push_back(m_name + ".entered");
    }
    void onExitTransitionDidStart() override {
        CCNode::onExitTransitionDidStart();
        g_log.push_back(m_name + ".exiting");
    }
    void onExit() override {
        CCNode::onExit();
        g_log.push_back(m_name + ".exit");
    }
    void cleanup() override {
        CCNode::cleanup();
        g_log.push_back(m_name + ".cleanup");
    }
    // Reached through the scheduler, not through a visit; the elapsed time is ignored because the
    // tests ask just whether a tick arrived.
    void update(float) override { g_log.push_back(m_name + ".update"); }

    // Optional hook that lets a test act in the middle of a visit, for example to change the child
    // list or read the current matrix. Empty unless a test sets it.
    std::function<void()> onDraw;

private:
    std::string m_name;
};

// The caller owns the one reference the new node starts with and must release it, even after
// handing the node to a parent.
Tracked* MakeTracked(const char* name) {
    Tracked* node = new Tracked(name);
    node->init();
    return node;
}

CCPoint Apply(const CCAffineTransform& t, float x, float y) {
    return CCPointApplyAffineTransform(CCPoint(x, y), t);
}

class NodeTest : public ::testing::Test {
protected:
    // The matrix stack is global state, so each test selects the model-view stack and resets its
    // top. The transform test relies on this when it expects an identity matrix after the visit.
    void SetUp() override {
        g_log.clear();
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
    }
    void TearDown() override { g_log.clear(); }
};

// Children with negative z come before the parent's own draw and the others after it; equal z
// falls back to arrival. With a:-1, b:-3, c:2, d:-1 the order is b, then a and d as added, then
// the parent, then c.
TEST_F(NodeTest, VisitDrawsNegativeZFirstThenSelfThenTheRestByArrival) {
    struct Child {
        const char* name;
        int z;
    };
    struct Case {
        std::vector<Child> children;
        // Null when the case needs no change after adding. Otherwise it gets the children in the
        // order they were created, so k[0] is "a".
        std::function<void(CCNode* parent, std::vector<CCNode*>& kids)> change;
        const char* expected;
    };
    const Case cases[] = {
        {{{"a", 1}, {"b", -1}, {"c", 0}}, nullptr, "b parent c a"},
        {{{"a", 0}, {"b", 0}, {"c", 0}}, nullptr, "parent a b c"},
        {{{"a", -1}, {"b", -3}, {"c", 2}, {"d", -1}}, nullptr, "b a d parent c"},
        // Reordered to the same z: goes after its equals.
        {{{"a", 0}, {"b", 0}, {"c", 0}}, [](CCNode* p, std::vector<CCNode*>& k) { p->reorderChild(k[0], 0); },
         "parent b c a"},
        {{{"a", -1}, {"b", 1}, {"c", 0}}, [](CCNode*, std::vector<CCNode*>& k) { k[2]->setZOrder(-2); },
         "c a parent b"},
        // A hidden child is skipped with its subtree.
        {{{"a", 0}, {"b", 0}}, [](CCNode*, std::vector<CCNode*>& k) { k[0]->setVisible(false); }, "parent b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Tracked* parent = MakeTracked("parent");
        std::vector<CCNode*> kids;
        for (const Child& child : c.children) {
            Tracked* node = MakeTracked(child.name);
            parent->addChild(node, child.z);
            kids.push_back(node);
            // The parent's reference keeps the child alive from here on, so the pointers in kids
            // are borrowed and stay valid until the parent is released at the end of the round.
            node->release();
        }
        if (c.change) {
            // A first visit resets the arrival order, as it does every frame.
            parent->visit();
            // Drops the names logged by the preparatory visit, leaving just the order drawn after
            // the change.
            g_log.clear();
            c.change(parent, kids);
        }
        parent->visit();
        EXPECT_EQ(c.expected, TakeLog());
        // Sorting is stable: a second frame draws the same order.
        parent->visit();
        EXPECT_EQ(c.expected, TakeLog());
        parent->release();
    }
}

// The walk has to notice that the child list grew while it was running. The late child has z 5,
// behind the z 1 of the child that adds it, so its place is still ahead of the walk.
TEST_F(NodeTest, ChildrenAddedDuringTheWalkAreVisitedInTheSameFrame) {
    Tracked* parent = MakeTracked("parent");
    Tracked* first = MakeTracked("first");
    Tracked* late = MakeTracked("late");
    parent->addChild(first, 1);
    first->onDraw = [&] {
        // Keeps the hook from adding the node a second time should it draw again, since a node can
        // have one parent at a time.
        if (!late->getParent()) {
            parent->addChild(late, 5);
        }
    };
    parent->visit();
    EXPECT_EQ("parent first late", TakeLog());
    // The closure holds references to this function's local variables, so it is dropped before the
    // nodes are torn down.
    first->onDraw = nullptr;
    first->release();
    late->release();
    parent->release();
}

// The removal gives up the parent's reference, the last one the test left in place, while the
// child's draw is still on the call stack. The visit itself must therefore keep the child alive
// until that call has returned.
TEST_F(NodeTest, ChildRemovingItselfDuringItsOwnDrawSurvivesTheCall) {
    Tracked* parent = MakeTracked("parent");
    Tracked* leaving = MakeTracked("leaving");
    Tracked* next = MakeTracked("next");
    parent->addChild(leaving, 0);
    parent->addChild(next, 1);
    // Captures the pointer by value. It must not be used after the first visit, because by then
    // the node may be gone.
    leaving->onDraw = [leaving] { leaving->removeFromParentAndCleanup(true); };
    leaving->release();  // the parent holds the only reference now
    next->release();
    parent->visit();
    // The array shifted under the walk: the next child waits for the next frame.
    EXPECT_EQ("parent leaving leaving.cleanup", TakeLog());
    // After the removal "next" slides from index 1 to index 0 while the walk moves on to index 1
    // and finds the end. It is still a child, just not drawn in that frame.
    EXPECT_EQ(1u, parent->getChildren()->count());
    parent->visit();
    EXPECT_EQ("parent next", TakeLog());
    parent->release();
}

TEST_F(NodeTest, VisitMultipliesEachTransformOntoTheModelViewStackAndRestoresIt) {
    Tracked* parent = MakeTracked("parent");
    Tracked* child = MakeTracked("child");
    parent->setPosition(CCPoint(100, 50));
    child->setPosition(CCPoint(10, 20));
    child->setScale(2.0f);
    child->setVertexZ(7.0f);
    parent->addChild(child);
    kmMat4 seen;
    // Runs while the child's transform is on top of the stack, so it captures the product of the
    // parent's and the child's matrices.
    child->onDraw = [&] { kmGLGetMatrix(KM_GL_MODELVIEW, &seen); };

    parent->visit();

    // The matrix is stored by columns: 0 and 5 hold the x and y scale, 12 to 14 the translation.
    // The parent is unscaled, so the offsets simply add up: 100 + 10 = 110 and 50 + 20 = 70.
    EXPECT_FLOAT_EQ(2.0f, seen.mat[0]);
    EXPECT_FLOAT_EQ(2.0f, seen.mat[5]);
    EXPECT_FLOAT_EQ(110.0f, seen.mat[12]);
    EXPECT_FLOAT_EQ(70.0f, seen.mat[13]);
    EXPECT_FLOAT_EQ(7.0f, seen.mat[14]);
    kmMat4 after;
    kmGLGetMatrix(KM_GL_MODELVIEW, &after);
    kmMat4 identity;
    kmMat4Identity(&identity);
    for (int i = 0; i < 16; ++i) {
        // Compared exactly, without a tolerance: the visit has to bring back the saved matrix, and
        // undoing the transform by arithmetic could leave rounding errors.
        EXPECT_EQ(identity.mat[i], after.mat[i]) << "element " << i;
    }
    child->onDraw = nullptr;
    child->release();
    parent->release();
}

// Each case maps one local point into the parent's space and then back through the inverse, so
// both directions are checked against the same numbers.
TEST_F(NodeTest, TransformPlacesLocalPointsInTheParent) {
    struct Case {
        const char* name;
        std::function<void(CCNode*)> setup;
        CCPoint local;
        CCPoint expected;
    };
    const Case cases[] = {
        // Positive rotation turns clockwise.
        {"rotation 90, scale 2",
         [](CCNode* n) {
             // Scale applies first, then the turn, then the move: (1, 0) becomes (2, 0), turns
             // clockwise to (0, -2) and lands at (10, -2).
             n->setRotation(90);
             n->setScale(2);
             n->setPosition(CCPoint(10, 0));
         },
         CCPoint(1, 0), CCPoint(10, -2)},
        {"anchor maps to position",
         [](CCNode* n) {
             n->setContentSize(CCSize(100, 50));
             n->setAnchorPoint(CCPoint(0.5f, 0.5f));
             n->setPosition(CCPoint(200, 100));
         },
         CCPoint(50, 25), CCPoint(200, 100)},
        {"turns about the anchor",
         [](CCNode* n) {
             // The anchor sits at (50, 25), so the local point (100, 25) is (50, 0) away from it.
             // Turned clockwise that is (0, -50), and adding the position gives (200, 50).
             n->setContentSize(CCSize(100, 50));
             n->setAnchorPoint(CCPoint(0.5f, 0.5f));
             n->setPosition(CCPoint(200, 100));
             n->setRotation(90);
         },
         CCPoint(100, 25), CCPoint(200, 50)},
        {"scales about the anchor",
         [](CCNode* n) {
             // The anchor is at (10, 0), which puts (0, 1) at (-10, 1) relative to it. Scaling
             // gives (-20, 3), and the position (5, 5) moves that to (-15, 8).
             n->setContentSize(CCSize(10, 10));
             n->setAnchorPoint(CCPoint(1, 0));
             n->setScaleX(2);
             n->setScaleY(3);
             n->setPosition(CCPoint(5, 5));
         },
         CCPoint(0, 1), CCPoint(-15, 8)},
        {"ignoring the anchor places the corner",
         [](CCNode* n) {
             // If the anchor still counted for placement, the corner would end up at (3 - 50, 4 -
             // 25) = (-47, -21) instead of at the position itself.
             n->setContentSize(CCSize(100, 50));
             n->setAnchorPoint(CCPoint(0.5f, 0.5f));
             n->ignoreAnchorPointForPosition(true);
             n->setPosition(CCPoint(3, 4));
         },
         CCPoint(0, 0), CCPoint(3, 4)},
        {"skew x shears x by y", [](CCNode* n) { n->setSkewX(45); }, CCPoint(0, 1), CCPoint(1, 1)},
        {"skew y about the anchor",
         [](CCNode* n) {
             // Relative to the anchor (1, 1) the point (2, 1) is (1, 0). The tangent of 45 degrees
             // is 1, so y grows by x to give (1, 1), and the position makes it (11, 11).
             n->setContentSize(CCSize(2, 2));
             n->setAnchorPoint(CCPoint(0.5f, 0.5f));
             n->setSkewY(45);
             n->setPosition(CCPoint(10, 10));
         },
         CCPoint(2, 1), CCPoint(11, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCNode* node = new CCNode();
        c.setup(node);
        CCPoint got = Apply(node->nodeToParentTransform(), c.local.x, c.local.y);
        // The tolerance absorbs float rounding in the sine, cosine and tangent of the angles.
        EXPECT_NEAR(c.expected.x, got.x, 1e-4f);
        EXPECT_NEAR(c.expected.y, got.y, 1e-4f);
        CCPoint back = Apply(node->parentToNodeTransform(), got.x, got.y);
        EXPECT_NEAR(c.local.x, back.x, 1e-4f);
        EXPECT_NEAR(c.local.y, back.y, 1e-4f);
        node->release();
    }
}

// Both types must place their corner, not their anchor, at the position, and must do so straight
// from the constructor, as init is not called here. An anchor of 0.5 that counted would shift a
// 960 wide node by -480 in tx.
TEST_F(NodeTest, SceneAndLayerAtTheOriginMapWithTheIdentity) {
    CCScene* scene = new CCScene();
    scene->setContentSize(CCSize(960, 640));
    CCLayer* layer = new CCLayer();
    layer->setContentSize(CCSize(960, 640));
    for (CCNode* node : {static_cast<CCNode*>(scene), static_cast<CCNode*>(layer)}) {
        CCAffineTransform t = node->nodeToParentTransform();
        EXPECT_FLOAT_EQ(1, t.a);
        EXPECT_FLOAT_EQ(0, t.b);
        EXPECT_FLOAT_EQ(0, t.c);
        EXPECT_FLOAT_EQ(1, t.d);
        EXPECT_FLOAT_EQ(0, t.tx);
        EXPECT_FLOAT_EQ(0, t.ty);
    }
    layer->release();
    scene->release();
}

// Compares a node whose transforms were already computed with a twin that gets the same change
// before its first query. A setter that forgot to mark the cache stale would leave the first node
// with its old result.
TEST_F(NodeTest, EverySetterInvalidatesTheCachedTransform) {
    struct Case {
        const char* name;
        std::function<void(CCNode*)> change;
    };
    const Case cases[] = {
        {"position", [](CCNode* n) { n->setPosition(CCPoint(4, 5)); }},
        {"rotation", [](CCNode* n) { n->setRotation(30); }},
        {"rotation x", [](CCNode* n) { n->setRotationX(30); }},
        {"rotation y", [](CCNode* n) { n->setRotationY(30); }},
        {"scale", [](CCNode* n) { n->setScale(3); }},
        {"scale x", [](CCNode* n) { n->setScaleX(3); }},
        {"scale y", [](CCNode* n) { n->setScaleY(3); }},
        {"skew x", [](CCNode* n) { n->setSkewX(10); }},
        {"skew y", [](CCNode* n) { n->setSkewY(10); }},
        {"anchor", [](CCNode* n) { n->setAnchorPoint(CCPoint(1, 1)); }},
        {"content size", [](CCNode* n) { n->setContentSize(CCSize(30, 40)); }},
        {"ignore anchor", [](CCNode* n) { n->ignoreAnchorPointForPosition(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCNode* cached = new CCNode();
        CCNode* fresh = new CCNode();
        for (CCNode* n : {cached, fresh}) {
            // A nonzero size and anchor are needed for the anchor, content size and ignore-anchor
            // cases to alter the transform at all. Here the anchor lies at (2.5, 10).
            n->setContentSize(CCSize(10, 20));
            n->setAnchorPoint(CCPoint(0.25f, 0.5f));
        }
        // Fills both caches before the change. The inverse is queried as well because it has to go
        // stale together with the forward transform.
        cached->nodeToParentTransform();
        cached->parentToNodeTransform();
        c.change(cached);
        c.change(fresh);
        // The point lies off both axes, so a change that affects just x or just y still moves the
        // result.
        CCPoint a = Apply(cached->nodeToParentTransform(), 3, 7);
        CCPoint b = Apply(fresh->nodeToParentTransform(), 3, 7);
        EXPECT_FLOAT_EQ(b.x, a.x);
        EXPECT_FLOAT_EQ(b.y, a.y);
        CCPoint ia = Apply(cached->parentToNodeTransform(), 3, 7);
        CCPoint ib = Apply(fresh->parentToNodeTransform(), 3, 7);
        EXPECT_FLOAT_EQ(ib.x, ia.x);
        EXPECT_FLOAT_EQ(ib.y, ia.y);
        cached->release();
        fresh->release();
    }
}

// The value is size times anchor and must be refreshed by whichever of the two setters runs last.
// A zero size gives (0, 0) for an anchor of 0.5, and the later width of 200 gives 100.
TEST_F(NodeTest, AnchorInPointsFollowsContentSizeAndAnchor) {
    CCNode* node = new CCNode();
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    EXPECT_TRUE(node->getAnchorPointInPoints().equals(CCPoint(0, 0)));
    node->setContentSize(CCSize(100, 50));
    EXPECT_TRUE(node->getAnchorPointInPoints().equals(CCPoint(50, 25)));
    node->setContentSize(CCSize(200, 50));
    EXPECT_TRUE(node->getAnchorPointInPoints().equals(CCPoint(100, 25)));
    node->setAnchorPoint(CCPoint(0, 1));
    EXPECT_TRUE(node->getAnchorPointInPoints().equals(CCPoint(0, 50)));
    node->release();
}

TEST_F(NodeTest, WorldTransformChainsEveryAncestor) {
    CCNode* root = new CCNode();
    CCNode* mid = new CCNode();
    CCNode* leaf = new CCNode();
    root->setPosition(CCPoint(100, 100));
    root->setScale(2);
    mid->setPosition(CCPoint(10, 0));
    mid->setRotation(90);
    leaf->setPosition(CCPoint(0, 5));
    root->addChild(mid);
    mid->addChild(leaf);

    // leaf (1, 0) -> mid (1, 5) -> turned clockwise (5, -1) + (10, 0) -> root scale 2 + (100, 100).
    CCPoint world = Apply(leaf->nodeToWorldTransform(), 1, 0);
    // The last steps in numbers: the point stands at (15, -1) in the root, doubles to (30, -2) and
    // moves by (100, 100) to (130, 98).
    EXPECT_NEAR(130, world.x, 1e-4f);
    EXPECT_NEAR(98, world.y, 1e-4f);
    CCPoint local = Apply(leaf->worldToNodeTransform(), world.x, world.y);
    EXPECT_NEAR(1, local.x, 1e-4f);
    EXPECT_NEAR(0, local.y, 1e-4f);

    leaf->release();
    mid->release();
    root->release();
}

// Expected logs show children going through each stage ahead of their parent, and a whole subtree
// finishing one stage before the next begins. Leaving the stage depends on the parent running;
// cleanup depends on the flag, which defaults to true.
TEST_F(NodeTest, AddingAndRemovingChildrenRunsTheStageProtocol) {
    struct Case {
        const char* name;
        bool parentRunning;
        std::function<void(CCNode* parent, CCNode* child)> op;
        const char* expected;
        // Also predicts the reference count: a child that stays is held by both the test and the
        // parent, a removed one by the test alone.
        bool stillChild;
    };
    const Case cases[] = {
        {"add to a running node enters at once", true, [](CCNode*, CCNode*) {}, "", true},
        {"remove without cleanup", true, [](CCNode* p, CCNode* c) { p->removeChild(c, false); },
         "grand.exiting child.exiting grand.exit child.exit", false},
        {"remove with cleanup", true, [](CCNode* p, CCNode* c) { p->removeChild(c); },
         "grand.exiting child.exiting grand.exit child.exit grand.cleanup child.cleanup", false},
        {"remove from a stopped node only cleans up", false, [](CCNode* p, CCNode* c) { p->removeChild(c); },
         "grand.cleanup child.cleanup", false},
        {"remove by tag", true, [](CCNode* p, CCNode*) { p->removeChildByTag(42, false); },
         "grand.exiting child.exiting grand.exit child.exit", false},
        {"remove from parent", true, [](CCNode*, CCNode* c) { c->removeFromParentAndCleanup(false); },
         "grand.exiting child.exiting grand.exit child.exit", false},
        {"remove all", true, [](CCNode* p, CCNode*) { p->removeAllChildrenWithCleanup(true); },
         "grand.exiting child.exiting grand.exit child.exit grand.cleanup child.cleanup", false},
        {"a node that is not a child is left alone", true,
         [](CCNode* p, CCNode*) {
             CCNode* stranger = new CCNode();
             p->removeChild(stranger);
             stranger->release();
         },
         "", true},
        {"unknown tag", true, [](CCNode* p, CCNode*) { p->removeChildByTag(7); }, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tracked* parent = MakeTracked("parent");
        if (c.parentRunning) {
            parent->onEnter();
        }
        Tracked* child = MakeTracked("child");
        Tracked* grand = MakeTracked("grand");
        child->addChild(grand);
        // Removes the "parent.enter" line, so that the next check sees just what adding the child
        // causes.
        g_log.clear();
        parent->addChild(child, 0, 42);
        EXPECT_EQ(c.parentRunning ? "grand.enter child.enter grand.entered child.entered" : "", TakeLog());
        EXPECT_EQ(child, parent->getChildByTag(42));
        EXPECT_EQ(c.parentRunning, child->isRunning());

        // The entering stages were already taken from the log above, so a case whose operation
        // changes nothing expects an empty string.
        c.op(parent, child);
        EXPECT_EQ(c.expected, TakeLog());
        EXPECT_EQ(c.stillChild, child->getParent() == parent);
        EXPECT_EQ(c.stillChild ? 2u : 1u, child->retainCount());

        if (c.parentRunning) {
            // A node that was entered by hand is also taken off the stage by hand before its last
            // reference goes.
            parent->onExit();
        }
        g_log.clear();
        grand->release();
        child->release();
        parent->release();
    }
}

// The test's own reference lets the child outlive its parent, so its parent pointer must be reset
// or it would dangle. The empty log shows that no cleanup reached the child either.
TEST_F(NodeTest, DestroyingAParentOrphansChildrenWithoutExitingThem) {
    Tracked* parent = MakeTracked("parent");
    Tracked* child = MakeTracked("child");
    parent->addChild(child);
    parent->release();
    EXPECT_EQ(nullptr, child->getParent());
    EXPECT_EQ("", TakeLog());
    child->release();
}

// Follows one update entry through the node's life: registered paused, resumed on enter, paused
// again on exit, and removed by cleanup. The scheduler is the director's shared one, so the entry
// has to be gone by the end of the test.
TEST_F(NodeTest, EnterAndExitResumeAndPauseTheNodesSchedulerEntries) {
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    Tracked* stage = MakeTracked("stage");
    stage->onEnter();
    Tracked* node = MakeTracked("node");
    EXPECT_EQ(scheduler, node->getScheduler());
    // The last argument is the paused flag. The node is not running yet, so the entry starts out
    // paused and waits for onEnter to resume it.
    scheduler->scheduleUpdateForTarget(node, 0, !node->isRunning());
    g_log.clear();

    scheduler->update(0.1f);
    EXPECT_EQ("", TakeLog()) << "scheduled paused while off stage";

    stage->addChild(node);
    // Entering logs lines of its own; they are dropped so that the tick alone is checked.
    g_log.clear();
    scheduler->update(0.1f);
    EXPECT_EQ("node.update", TakeLog());

    stage->removeChild(node, false);
    g_log.clear();
    scheduler->update(0.1f);
    EXPECT_EQ("", TakeLog()) << "paused on exit";
    // One reference is the test's and the other the scheduler's: leaving without cleanup pauses
    // the entry but keeps it, which is why adding the node again is enough to resume its updates.
    EXPECT_EQ(2u, node->retainCount()) << "still scheduled";

    stage->addChild(node);
    g_log.clear();
    scheduler->update(0.1f);
    EXPECT_EQ("node.update", TakeLog());

    stage->removeChild(node, true);
    g_log.clear();
    scheduler->update(0.1f);
    EXPECT_EQ("", TakeLog());
    EXPECT_EQ(1u, node->retainCount()) << "cleanup unschedules";

    stage->onExit();
    node->release();
    stage->release();
}

// Records what the dispatchers deliver to it.
class InputLayer : public CCLayer {
public:
    // Logs a different word than the set-based callback, so the log tells which delivery mode the
    // layer is registered for. Returning true claims the touch.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        g_log.push_back("targeted");
        return true;
    }
    void ccTouchesBegan(CCSet* touches, CCEvent*) override {
        g_log.push_back("standard:" + std::to_string(touches->count()));
    }
    void keyBackClicked() override { g_log.push_back("back"); }
};

// One touch through the director's touch dispatcher.
std::string Touch() {
    CCSet* touches = new CCSet();
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(0, 10, 10);
    touches->addObject(touch);
    touch->release();
    CCDirector::sharedDirector()->getTouchDispatcher()->touchesBegan(touches, nullptr);
    touches->release();
    return TakeLog();
}

TEST_F(NodeTest, LayerRegistersWithTheDispatchersOnlyWhileOnStage) {
    CCDirector* director = CCDirector::sharedDirector();
    CCTouchDispatcher* touch = director->getTouchDispatcher();
    // Delivery has to be switched on, or an empty log would say nothing about whether the layer is
    // registered.
    touch->setDispatchEvents(true);
    CCKeypadDispatcher* keypad = director->getKeypadDispatcher();
    CCScene* scene = new CCScene();
    scene->init();
    InputLayer* layer = new InputLayer();
    layer->init();
    EXPECT_TRUE(layer->getContentSize().equals(director->getWinSize()));
    // Off stage these calls just record what the layer wants; the registration itself follows in
    // onEnter, as the next two checks confirm.
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    layer->setAccelerometerEnabled(true);
    scene->addChild(layer);

    EXPECT_EQ("", Touch()) << "not registered before entering";
    EXPECT_FALSE(keypad->dispatchKeypadMSG(kTypeBackClicked));

    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    // Without a mode being chosen the layer receives touches as a set, here with a count of 1.
    EXPECT_EQ("standard:1", Touch());
    EXPECT_TRUE(keypad->dispatchKeypadMSG(kTypeBackClicked));
    EXPECT_EQ("back", TakeLog());
    EXPECT_EQ(layer, director->getAccelerometer()->getDelegate());

    // Changing mode or priority on stage must replace the existing registration. A leftover one
    // would log a second entry for the same touch.
    layer->setTouchMode(kCCTouchesOneByOne);
    EXPECT_EQ("targeted", Touch());
    layer->setTouchPriority(-5);
    EXPECT_EQ("targeted", Touch()) << "re-registered once, not twice";
    layer->setTouchEnabled(false);
    EXPECT_EQ("", Touch());
    layer->setTouchEnabled(true);
    EXPECT_EQ("targeted", Touch());

    // Exit must undo all three registrations. The dispatchers belong to the shared director and
    // would otherwise keep referring to this layer after the test.
    scene->onExit();
    EXPECT_EQ("", Touch());
    EXPECT_FALSE(keypad->dispatchKeypadMSG(kTypeBackClicked));
    EXPECT_EQ(nullptr, director->getAccelerometer()->getDelegate());

    layer->release();
    scene->release();
}

}  // namespace
