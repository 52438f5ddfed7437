/*
 * Checks how the notification centre registers and drops observers, through its count and
 * existence queries; nothing is posted here. The fixture purges the shared centre and then the
 * pool manager after each test, so registrations do not carry over into the next one. The
 * listeners live on the stack, which works because the centre takes no reference to its targets.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCObject.h"
#include "support/CCNotificationCenter.h"

using namespace cc;

namespace {
class Listener : public CCObject {
public:
    void onForeground(CCObject*) {}
};

const char* const kForeground = "event_come_to_foreground";

class NotificationTest : public ::testing::Test {
protected:
    void TearDown() override {
        CCNotificationCenter::purgeNotificationCenter();
        CCPoolManager::purgePoolManager();
    }
    CCNotificationCenter* centre() { return CCNotificationCenter::sharedNotificationCenter(); }
};
}  // namespace

TEST_F(NotificationTest, OneObserverPerTargetAndName) {
    Listener a;
    Listener b;
    EXPECT_EQ(centre(), CCNotificationCenter::sharedNotificationCenter());
    EXPECT_EQ(0, centre()->getScriptHandler());

    centre()->addObserver(&a, callfuncO_selector(Listener::onForeground), kForeground, nullptr);
    // Same target, equal name held in another buffer.
    std::string sameName(kForeground);
    centre()->addObserver(&a, callfuncO_selector(Listener::onForeground), sameName.c_str(), nullptr);
    EXPECT_EQ(1u, centre()->observerCount());

    // Target and name together make an observer distinct: b under the first name and a under a
    // second name each add one, 1 + 1 + 1 = 3.
    centre()->addObserver(&b, callfuncO_selector(Listener::onForeground), kForeground, &a);
    centre()->addObserver(&a, callfuncO_selector(Listener::onForeground), "other_event", nullptr);
    EXPECT_EQ(3u, centre()->observerCount());

    EXPECT_TRUE(centre()->observerExisted(&a, kForeground));
    EXPECT_TRUE(centre()->observerExisted(&b, kForeground));
    EXPECT_FALSE(centre()->observerExisted(&b, "other_event"));

    // Targets are not retained.
    EXPECT_EQ(1u, a.retainCount());
    EXPECT_EQ(1u, b.retainCount());

    // Observers stay alive after the frame's pool drain: the centre holds them.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(3u, centre()->observerCount());
}

TEST_F(NotificationTest, RemovedObserverLeavesTheOthers) {
    Listener a;
    Listener b;
    centre()->addObserver(&a, callfuncO_selector(Listener::onForeground), kForeground, nullptr);
    centre()->addObserver(&b, callfuncO_selector(Listener::onForeground), kForeground, nullptr);
    centre()->removeObserver(&a, kForeground);
    // Removing the same pair twice must do nothing the second time, neither failing nor taking b's
    // observer under the same name, so one observer remains.
    centre()->removeObserver(&a, kForeground);
    EXPECT_FALSE(centre()->observerExisted(&a, kForeground));
    EXPECT_TRUE(centre()->observerExisted(&b, kForeground));
    EXPECT_EQ(1u, centre()->observerCount());
}
