/*
 * Checks the reference-counted object base and what is built on it: autorelease pools, array,
 * dictionary, set, string and time. Objects start with one reference owned by their creator;
 * containers add their own, and a pool takes over the creator's and pays it back when popped or
 * purged. Probe objects write their id to a log when destroyed, so the tests can check when and in
 * what order objects die as well as their counts. PoolTest cases run with one pool pushed, while
 * plain cases balance their references by hand or purge the manager themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCString.h"
#include "cocoa/CCTime.h"
#include "platform/CCClock.h"

using namespace cc;

namespace {

// Records its id in a shared log when destroyed.
class Probe : public CCObject {
public:
    Probe(int id, std::vector<int>* log) : m_id(id), m_log(log) {}
    ~Probe() override { m_log->push_back(m_id); }

private:
    int m_id;
    // Borrowed: the log must outlive the probe, because the destructor writes to it.
    std::vector<int>* m_log;
};

// Holds one reference to another object, released when it dies.
class Holder : public CCObject {
public:
    // Takes its own reference, so the creator may release the held object right after and leave
    // the holder as sole owner.
    explicit Holder(CCObject* held) : m_held(held) { m_held->retain(); }
    ~Holder() override { m_held->release(); }

private:
    CCObject* m_held;
};

// Removes a sibling from an array while it is being destroyed.
class SiblingRemover : public CCObject {
public:
    SiblingRemover(CCArray* array, CCObject* sibling) : m_array(array), m_sibling(sibling) {}
    ~SiblingRemover() override { m_array->removeObject(m_sibling); }

private:
    // Neither pointer is retained. The array must still exist when this object dies, since the
    // destructor calls into it.
    CCArray* m_array;
    CCObject* m_sibling;
};

// One pool pushed as the director does; torn down after each test.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { CCPoolManager::sharedPoolManager()->push(); }
    // Also releases what a test left queued, so the objects from create functions need no release
    // of their own.
    void TearDown() override { CCPoolManager::purgePoolManager(); }
    // Popping the only pool empties it but leaves it in place, so a test can go on autoreleasing
    // after a frame.
    void drawFrame() { CCPoolManager::sharedPoolManager()->pop(); }

    // As a fixture member it is destroyed after TearDown, so probes that die in the purge can
    // still write to it.
    std::vector<int> log;
};

}  // namespace

TEST(CCObjectTest, StartsWithOneReferenceAndUniqueIncreasingIds) {
    CCObject* a = new CCObject();
    CCObject* b = new CCObject();
    EXPECT_EQ(1u, a->retainCount());
    EXPECT_TRUE(a->isSingleReference());
    EXPECT_EQ(0u, a->autoreleaseCount());
    EXPECT_EQ(0, a->m_nLuaID);
    EXPECT_GT(a->m_uID, 0u);
    // Ids are handed out one by one, so this holds only while no other object is created between
    // the two.
    EXPECT_EQ(a->m_uID + 1, b->m_uID);
    EXPECT_TRUE(a->isEqual(a));
    EXPECT_FALSE(a->isEqual(b));
    // The base class has no copy of its own to offer and answers null; the array copy test below
    // relies on this.
    EXPECT_EQ(nullptr, a->copy());
    a->retain();
    EXPECT_FALSE(a->isSingleReference());
    a->release();
    a->release();
    b->release();
}

TEST_F(PoolTest, FrameEndReleasesUnretainedObjectsInReverseOrderAndKeepsRetainedOnes) {
    Probe* kept = new Probe(1, &log);
    // Queuing leaves the count at 1: the pool takes over the creator's reference. The retain that
    // follows adds the keeper's, making 2.
    kept->autorelease();
    kept->retain();
    (new Probe(2, &log))->autorelease();
    (new Probe(3, &log))->autorelease();
    EXPECT_EQ(2u, kept->retainCount());  // the pool's and the keeper's
    EXPECT_EQ(1u, kept->autoreleaseCount());

    drawFrame();
    // The pool is walked from the newest entry back, so 3 dies before 2. The kept probe only loses
    // the pool's reference.
    EXPECT_EQ((std::vector<int>{3, 2}), log);
    EXPECT_EQ(1u, kept->retainCount());
    EXPECT_EQ(0u, kept->autoreleaseCount());
    EXPECT_EQ(0u, CCPoolManager::sharedPoolManager()->getCurReleasePool()->count());

    kept->release();
    EXPECT_EQ((std::vector<int>{3, 2, 1}), log);
}

TEST_F(PoolTest, AutoreleasedTwiceIsReleasedTwiceAtFrameEnd) {
    Probe* p = new Probe(1, &log);
    // Two references for two entries: creation gives 1, this makes 2, and each entry pays one back
    // at the frame end. The single log entry shows that the probe dies once.
    p->retain();
    p->autorelease();
    p->autorelease();
    EXPECT_EQ(2u, p->autoreleaseCount());
    EXPECT_EQ(2u, p->retainCount());
    drawFrame();
    EXPECT_EQ(std::vector<int>{1}, log);
}

// Releasing more often than owned while queued must not leave a pool entry
// pointing at a dead object (ASan reports the use after free otherwise).
TEST_F(PoolTest, OverReleaseWhileQueuedIsAbsorbed) {
    Probe* once = new Probe(1, &log);
    once->autorelease();
    once->release();  // the pool's reference: dies now
    EXPECT_EQ(std::vector<int>{1}, log);
    // The dying object has to take its entry out of the pool, or the next pop would release freed
    // memory.
    EXPECT_EQ(0u, CCPoolManager::sharedPoolManager()->getCurReleasePool()->count());

    Probe* twice = new Probe(2, &log);
    twice->autorelease();
    twice->autorelease();  // two entries, one reference
    // The first release brings the count from 1 to 0 while a second entry still names the object.
    // Both entries must be gone by then, which the single 2 in the log confirms.
    drawFrame();
    EXPECT_EQ((std::vector<int>{1, 2}), log);
    EXPECT_EQ(0u, CCPoolManager::sharedPoolManager()->getCurReleasePool()->count());
}

TEST_F(PoolTest, PopKeepsTheLastPoolAndRemovesInnerOnes) {
    CCPoolManager* manager = CCPoolManager::sharedPoolManager();
    CCAutoreleasePool* outer = manager->getCurReleasePool();

    // There is just the fixture's pool here, so this pop must keep it; the same pool is still
    // current afterwards.
    manager->pop();
    EXPECT_EQ(1u, manager->poolCount());
    EXPECT_EQ(outer, manager->getCurReleasePool());

    (new Probe(1, &log))->autorelease();
    manager->push();
    EXPECT_NE(outer, manager->getCurReleasePool());
    (new Probe(2, &log))->autorelease();
    // Only the inner pool's probe dies. Probe 1 waits in the outer pool until that one is popped
    // in turn.
    manager->pop();
    EXPECT_EQ(std::vector<int>{2}, log);
    EXPECT_EQ(1u, manager->poolCount());
    EXPECT_EQ(outer, manager->getCurReleasePool());
    manager->pop();
    EXPECT_EQ((std::vector<int>{2, 1}), log);
}

TEST(PoolManagerTest, AutoreleaseWithoutPoolCreatesOneAndPurgeReleasesEverything) {
    std::vector<int> log;
    // Clears a manager left by an earlier test, so that the autorelease below really starts
    // without a pool.
    CCPoolManager::purgePoolManager();
    (new Probe(1, &log))->autorelease();
    CCPoolManager* manager = CCPoolManager::existingPoolManager();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(1u, manager->poolCount());
    manager->push();
    (new Probe(2, &log))->autorelease();
    CCPoolManager::purgePoolManager();
    // Pools go from first to last, which is the outer pool's probe 1 before the inner pool's probe
    // 2. Inside one pool the order is the reverse, newest first.
    EXPECT_EQ((std::vector<int>{1, 2}), log);  // pools cleared first to last
    EXPECT_EQ(nullptr, CCPoolManager::existingPoolManager());
}

// ---- CCArray ----

TEST(CCArrayTest, GrowsByDoublingOnlyWhenFull) {
    struct Case {
        unsigned int initial;
        // Entry i is the capacity after i + 1 adds. Starting from 3, the first three adds fit, the
        // fourth doubles the capacity to 6 and the seventh to 12.
        std::vector<unsigned int> capacityAfterEachAdd;
    };
    const Case cases[] = {
        {0, {1, 2, 4, 4, 8}},
        {1, {1, 2, 4, 4, 8}},
        {3, {3, 3, 3, 6, 6, 6, 12}},
    };
    for (const Case& c : cases) {
        CCArray* array = new CCArray();
        array->initWithCapacity(c.initial);
        // A requested capacity of 0 is raised to 1, since doubling 0 would never make room.
        EXPECT_EQ(c.initial == 0 ? 1u : c.initial, array->capacity());
        std::vector<unsigned int> seen;
        for (size_t i = 0; i < c.capacityAfterEachAdd.size(); ++i) {
            CCObject* o = new CCObject();
            array->addObject(o);
            // The array has its own reference by now, so giving up the creator's leaves the array
            // as sole owner.
            o->release();
            seen.push_back(array->capacity());
        }
        EXPECT_EQ(c.capacityAfterEachAdd, seen) << "initial capacity " << c.initial;
        array->removeAllObjects();
        EXPECT_EQ(0u, array->count());
        EXPECT_EQ(seen.back(), array->capacity());  // storage stays
        array->release();
    }
}

TEST_F(PoolTest, ArrayCreateFunctionsAreAutoreleasedWithTheirCapacity) {
    CCArray* a = CCArray::create();
    CCArray* b = CCArray::createWithCapacity(0);
    CCArray* c = CCArray::createWithCapacity(8);
    EXPECT_EQ(1u, a->capacity());
    EXPECT_EQ(1u, b->capacity());
    EXPECT_EQ(8u, c->capacity());
    EXPECT_EQ(1u, c->autoreleaseCount());
    // The one reference belongs to the pool. A caller who wants to keep the array past the frame
    // must retain it.
    EXPECT_EQ(1u, c->retainCount());
}

TEST(CCArrayTest, HoldsOneReferencePerElementAndKeepsOrder) {
    std::vector<int> log;
    CCArray* array = new CCArray();
    Probe* p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = new Probe(i, &log);
    }
    array->addObject(p[0]);
    array->addObject(p[2]);
    // The two adds gave 0, 2. Inserting at 1 shifts 2 up and gives 0, 1, 2; inserting at 3, which
    // equals the count, appends.
    array->insertObject(p[1], 1);
    array->insertObject(p[3], 3);
    ASSERT_EQ(4u, array->count());
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i], array->objectAtIndex(i));
        // One reference is the test's, the other the array's.
        EXPECT_EQ(2u, p[i]->retainCount());
    }
    EXPECT_EQ(2u, array->indexOfObject(p[2]));
    EXPECT_EQ(p[3], array->lastObject());

    Probe* stranger = new Probe(9, &log);
    EXPECT_FALSE(array->containsObject(stranger));
    // An object that is not in the array must be left alone: no element goes, and the stranger
    // keeps the reference that is released below.
    array->removeObject(stranger);
    EXPECT_EQ(4u, array->count());
    EXPECT_EQ(CC_INVALID_INDEX, array->indexOfObject(stranger));
    stranger->release();

    array->removeObjectAtIndex(1, false);
    EXPECT_EQ(2u, p[1]->retainCount());  // not released
    p[1]->release();                      // the reference the array gave up
    EXPECT_EQ(p[2], array->objectAtIndex(1));
    array->removeObject(p[0]);
    EXPECT_EQ(1u, p[0]->retainCount());
    EXPECT_EQ(p[2], array->objectAtIndex(0));
    EXPECT_EQ(p[3], array->objectAtIndex(1));

    std::vector<CCObject*> walked;
    CCObject* element = nullptr;
    CCARRAY_FOREACH(array, element) {
        walked.push_back(element);
    }
    EXPECT_EQ((std::vector<CCObject*>{p[2], p[3]}), walked);

    // Probes 0 and 1 have already left the array, so the test's reference is their last and they
    // die here. Probes 2 and 3 live on through the array's.
    for (Probe* probe : p) {
        probe->release();
    }
    EXPECT_EQ((std::vector<int>{9, 0, 1}), log);  // the array still holds 2 and 3
    array->release();
    EXPECT_EQ((std::vector<int>{9, 0, 1, 3, 2}), log);  // last to first
}

TEST(CCArrayTest, RemovalSurvivesAnElementWhoseDestructorEditsTheArray) {
    std::vector<int> log;
    CCArray* array = new CCArray();
    Probe* keep = new Probe(1, &log);
    Probe* sibling = new Probe(2, &log);
    SiblingRemover* remover = new SiblingRemover(array, sibling);
    // The order matters: the sibling stands before the remover, so its removal shifts the elements
    // behind it while the outer removal is still under way.
    array->addObject(sibling);
    array->addObject(remover);
    array->addObject(keep);
    remover->release();
    keep->release();
    sibling->release();

    // Drops the remover's last reference, whose destructor removes the sibling from the same
    // array. The remover's slot must be closed before its release, or the nested call would work
    // on a half-changed list. From sibling, remover, keep, only keep is left.
    array->removeObjectAtIndex(1);
    EXPECT_EQ(std::vector<int>{2}, log);
    ASSERT_EQ(1u, array->count());
    EXPECT_EQ(keep, array->objectAtIndex(0));
    array->release();
    EXPECT_EQ((std::vector<int>{2, 1}), log);
}

TEST(CCArrayTest, CopyHoldsCopiesOfEveryElement) {
    CCArray* array = new CCArray();
    // Larger than needed on purpose: the copy is sized by its 2 elements and not by the source's
    // capacity of 16.
    array->initWithCapacity(16);
    CCString* a = new CCString("alpha");
    CCString* b = new CCString("beta");
    array->addObject(a);
    array->addObject(b);
    a->release();
    b->release();

    CCArray* copied = static_cast<CCArray*>(array->copy());
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(1u, copied->retainCount());
    EXPECT_EQ(2u, copied->capacity());
    ASSERT_EQ(2u, copied->count());
    for (unsigned int i = 0; i < 2; ++i) {
        EXPECT_NE(array->objectAtIndex(i), copied->objectAtIndex(i));
        EXPECT_TRUE(array->objectAtIndex(i)->isEqual(copied->objectAtIndex(i)));
        // Each duplicate is owned by the copied array alone, so releasing that array frees them
        // too.
        EXPECT_EQ(1u, copied->objectAtIndex(i)->retainCount());
    }
    copied->release();

    // No pool was pushed here, so autorelease creates one; the purge below frees the source array.
    // The copy is not queued and needs its own release.
    CCArray* empty = static_cast<CCArray*>((new CCArray())->autorelease()->copy());
    EXPECT_EQ(1u, empty->capacity());
    empty->release();
    CCPoolManager::purgePoolManager();

    // Elements that cannot copy themselves leave null places, which the
    // destructor must step over.
    CCArray* plain = new CCArray();
    CCObject* o = new CCObject();
    plain->addObject(o);
    o->release();
    CCArray* plainCopy = static_cast<CCArray*>(plain->copy());
    ASSERT_EQ(1u, plainCopy->count());
    EXPECT_EQ(nullptr, plainCopy->objectAtIndex(0));
    plainCopy->release();
    plain->release();
    array->release();
}

TEST(ValueArrayTest, StoresValuesWithoutOwningThemAndGrowsAfterFilling) {
    ccCArray* values = ccCArrayNew(0);
    ASSERT_NE(nullptr, values);
    EXPECT_EQ(1u, values->max);
    // Only the addresses matter, as five distinct values to store; the ints are never read.
    int items[5] = {};
    ccCArrayAppendValue(values, &items[0]);
    // Unlike CCArray, which grows when an add finds it full, this one keeps a free place after
    // each store: 1 to 2, then 4, unchanged at the third value and 8 at the fourth.
    EXPECT_EQ(2u, values->max);  // full after the store, so it doubled
    ccCArrayAppendValue(values, &items[1]);
    EXPECT_EQ(4u, values->max);
    ccCArrayAppendValue(values, &items[2]);
    ccCArrayAppendValue(values, &items[1]);
    EXPECT_EQ(8u, values->max);
    ASSERT_EQ(4u, values->num);

    EXPECT_TRUE(ccCArrayContainsValue(values, &items[1]));
    EXPECT_FALSE(ccCArrayContainsValue(values, &items[4]));
    // The stored order is 0, 1, 2, 1. Taking out the first 1 moves the rest down to 0, 2, 1, so
    // the order of the remaining values is kept.
    ccCArrayRemoveValue(values, &items[1]);  // first equal value only
    ASSERT_EQ(3u, values->num);
    EXPECT_EQ(&items[0], values->arr[0]);
    EXPECT_EQ(&items[2], values->arr[1]);
    EXPECT_EQ(&items[1], values->arr[2]);
    ccCArrayRemoveValue(values, &items[4]);
    EXPECT_EQ(3u, values->num);

    ccCArrayRemoveAllValues(values);
    EXPECT_EQ(0u, values->num);
    EXPECT_FALSE(ccCArrayContainsValue(values, &items[0]));
    ccCArrayFree(values);

    ccCArray* eight = ccCArrayNew(8);
    EXPECT_EQ(8u, eight->max);
    ccCArrayFree(eight);
}

// ---- CCDictionary ----

TEST(CCDictionaryTest, TextKeysStoreReplaceAndRemoveWithBalancedReferences) {
    std::vector<int> log;
    CCDictionary* dict = new CCDictionary();
    EXPECT_EQ(nullptr, dict->objectForKey("a"));  // no key kind yet
    Probe* first = new Probe(1, &log);
    Probe* second = new Probe(2, &log);

    dict->setObject(first, "a");
    // A stored object set again under its key must not gain a reference. The count stays at 2, one
    // for the test and one for the dictionary. Both text overloads reach the same entry.
    dict->setObject(first, std::string("a"));  // same object: nothing changes
    EXPECT_EQ(2u, first->retainCount());
    EXPECT_EQ(CCDictionary::kCCDictStr, dict->getType());
    EXPECT_EQ(first, dict->objectForKey(std::string("a")));

    // Replacing balances both sides: the old value falls back to the test's reference and the new
    // one gains the dictionary's.
    dict->setObject(second, "a");
    EXPECT_EQ(1u, first->retainCount());
    EXPECT_EQ(2u, second->retainCount());
    EXPECT_EQ(second, dict->objectForKey("a"));
    EXPECT_EQ(1u, dict->count());

    // The first store fixed the key kind as text. A refused store must not retain the object
    // either, or it would leak.
    dict->setObject(first, 7);  // other key kind: refused
    EXPECT_EQ(nullptr, dict->objectForKey(7));
    EXPECT_EQ(1u, first->retainCount());

    // A key that is not there is ignored; the entry for "a" is still in place for the next line to
    // remove.
    dict->removeObjectForKey("missing");
    dict->removeObjectForKey("a");
    EXPECT_EQ(1u, second->retainCount());
    EXPECT_EQ(nullptr, dict->objectForKey("a"));
    EXPECT_EQ(0u, dict->count());

    dict->setObject(first, "x");
    dict->setObject(second, "y");
    first->release();
    second->release();
    EXPECT_TRUE(log.empty());
    dict->release();
    // Only the number of deaths is checked, so the order in which the dictionary lets go of its
    // values is left open.
    EXPECT_EQ(2u, log.size());
}

TEST(CCDictionaryTest, IteratesInInsertionOrderAndAReplacedKeyMovesLast) {
    CCDictionary* dict = new CCDictionary();
    const char* keys[] = {"zeta", "alpha", "mid", "beta"};
    for (const char* key : keys) {
        CCString* value = new CCString(key);
        dict->setObject(value, key);
        value->release();
    }
    CCString* replacement = new CCString("again");
    // Replacing takes the old entry out and appends a new one, so "alpha" leaves the second place
    // and comes last.
    dict->setObject(replacement, "alpha");
    replacement->release();

    std::vector<std::string> order;
    CCDICT_FOREACH(dict, element) {
        order.push_back(element->getStrKey());
    }
    EXPECT_EQ((std::vector<std::string>{"zeta", "mid", "beta", "alpha"}), order);

    // Removing the current element during the walk is allowed.
    CCDICT_FOREACH(dict, element) {
        // The walk needs its next element in hand before the body runs, because the body takes the
        // current one out of the dictionary.
        dict->removeObjectForKey(element->getStrKey());
    }
    EXPECT_EQ(0u, dict->count());
    dict->release();
}

TEST(CCDictionaryTest, LongKeysKeepTheirLastCharactersAndStillFindTheirValue) {
    CCDictionary* dict = new CCDictionary();
    // 44 filler characters followed by 256 varied ones make 300. The stored key is the last 256,
    // which is what substr(44) yields below.
    std::string longKey(44, 'h');
    for (int i = 0; i < 256; ++i) {
        longKey.push_back(static_cast<char>('a' + i % 26));
    }
    ASSERT_EQ(300u, longKey.size());
    CCObject* value = new CCObject();
    dict->setObject(value, longKey);
    std::string tail = longKey.substr(44);
    EXPECT_EQ(tail, dict->firstElement()->getStrKey());
    EXPECT_EQ(value, dict->objectForKey(longKey));
    // Lookups shorten their key in the same way, so the long key and its tail name one entry. It
    // follows that long keys differing only before their last 256 characters share an entry.
    EXPECT_EQ(value, dict->objectForKey(tail));
    dict->removeObjectForKey(longKey);
    EXPECT_EQ(0u, dict->count());
    value->release();
    dict->release();
}

TEST(CCDictionaryTest, ReplacingAValueThatOwnsTheNewOneKeepsTheNewOneAlive) {
    std::vector<int> log;
    CCDictionary* dict = new CCDictionary();
    Probe* child = new Probe(1, &log);
    Holder* holder = new Holder(child);
    child->release();  // only the holder owns the child now
    dict->setObject(holder, 5);
    holder->release();  // only the dictionary owns the holder

    // The old value owns the only reference to the new one. The dictionary must retain the child
    // before it releases the holder: the count goes from 1 to 2 and back to 1. In the other order
    // the child would die before being stored.
    dict->setObject(child, 5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(child, dict->objectForKey(5));
    EXPECT_EQ(1u, child->retainCount());
    dict->release();
    EXPECT_EQ(std::vector<int>{1}, log);
}

TEST_F(PoolTest, AllKeysForObjectListsMatchingKeysInOrder) {
    CCDictionary* empty = CCDictionary::create();
    // With no entries there is no key kind to build a list from, and the answer is null instead of
    // an empty array. Callers must check for it.
    EXPECT_EQ(nullptr, empty->allKeysForObject(nullptr));

    CCObject* shared = (new CCObject())->autorelease();
    CCObject* other = (new CCObject())->autorelease();

    CCDictionary* byText = CCDictionary::create();
    byText->setObject(shared, "one");
    byText->setObject(other, "two");
    byText->setObject(shared, "three");
    CCArray* textKeys = byText->allKeysForObject(shared);
    ASSERT_EQ(2u, textKeys->count());
    EXPECT_STREQ("one", static_cast<CCString*>(textKeys->objectAtIndex(0))->getCString());
    EXPECT_STREQ("three", static_cast<CCString*>(textKeys->objectAtIndex(1))->getCString());
    // The key list is queued in the pool, so it is valid until the frame ends unless retained.
    EXPECT_EQ(1u, textKeys->autoreleaseCount());

    CCDictionary* byNumber = CCDictionary::create();
    byNumber->setObject(shared, -4);
    byNumber->setObject(other, 9);
    CCArray* numberKeys = byNumber->allKeysForObject(shared);
    ASSERT_EQ(1u, numberKeys->count());
    // Keys come back wrapped according to the dictionary's kind, CCString for text and CCInteger
    // for numbers, so the caller must cast to the matching type.
    EXPECT_EQ(-4, static_cast<CCInteger*>(numberKeys->objectAtIndex(0))->getValue());
    EXPECT_EQ(nullptr, byNumber->objectForKey("9"));

    // The list holds "one" and "three", the keys found for the shared object, so "two" is the
    // entry that stays.
    byText->removeObjectsForKeys(textKeys);
    EXPECT_EQ(1u, byText->count());
    EXPECT_EQ(other, byText->objectForKey("two"));
}

TEST(CCDictionaryTest, CopyHoldsCopiesUnderTheSameKeys) {
    CCDictionary* dict = new CCDictionary();
    CCString* a = new CCString("first");
    CCString* b = new CCString("second");
    dict->setObject(a, "k1");
    dict->setObject(b, "k2");
    a->release();
    b->release();

    CCDictionary* copied = static_cast<CCDictionary*>(dict->copy());
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(2u, copied->count());
    for (const char* key : {"k1", "k2"}) {
        CCObject* original = dict->objectForKey(key);
        CCObject* duplicate = copied->objectForKey(key);
        ASSERT_NE(nullptr, duplicate);
        EXPECT_NE(original, duplicate);
        EXPECT_TRUE(original->isEqual(duplicate));
        // The duplicate belongs to the copied dictionary alone, so a count of 2 here would mean a
        // leak after the release below.
        EXPECT_EQ(1u, duplicate->retainCount());
    }
    copied->release();
    dict->release();
}

// ---- CCSet ----

TEST(CCSetTest, HoldsOneReferencePerMemberInAddressOrder) {
    std::vector<int> log;
    CCSet* set = new CCSet();
    Probe* members[3];
    for (int i = 0; i < 3; ++i) {
        members[i] = new Probe(i, &log);
        set->addObject(members[i]);
    }
    // A second add must not retain again, because the set releases each member once.
    set->addObject(members[1]);  // already present
    EXPECT_EQ(3, set->count());
    EXPECT_EQ(2u, members[1]->retainCount());

    CCObject* previous = nullptr;
    for (CCSetIterator it = set->begin(); it != set->end(); ++it) {
        // Starting from null, each member must lie at a higher address than the one before. The
        // walk therefore follows addresses and not the order of adding, so callers can't expect
        // the same order from run to run.
        EXPECT_LT(previous, *it);
        previous = *it;
    }

    CCSet* copied = set->mutableCopy();
    EXPECT_EQ(3, copied->count());
    // Unlike the copies of arrays and dictionaries, this one shares its members: one reference
    // each for the test, the set and the copy.
    EXPECT_EQ(3u, members[0]->retainCount());
    copied->removeObject(members[0]);
    copied->removeObject(members[0]);  // absent now: no second release
    EXPECT_EQ(2u, members[0]->retainCount());
    EXPECT_TRUE(set->containsObject(members[0]));
    EXPECT_FALSE(copied->containsObject(members[0]));
    copied->release();

    set->addObject(nullptr);  // a null member must not stop the release of the others
    for (Probe* member : members) {
        member->release();
    }
    EXPECT_TRUE(log.empty());
    // The test has given up its references, so the set holds the last ones and three probes die
    // here.
    set->release();
    EXPECT_EQ(3u, log.size());
}

// ---- CCString ----

TEST(CCStringTest, IntValueReadsLeadingDigits) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"", 0}, {"42", 42}, {"-17", -17}, {"  8", 8}, {"12abc", 12}, {"abc", 0},
        {"99999999999999", 2147483647}, {"-99999999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, CCString(c.text).intValue()) << '"' << c.text << '"';
    }
}

TEST_F(PoolTest, CreateWithDataEndsAtTheFirstZeroOrTheLength) {
    const unsigned char withZero[] = {'a', 'b', 0, 'c'};
    // The length of 4 covers the zero byte, which ends the text after two characters; the 'c'
    // behind it is dropped.
    CCString* s = CCString::createWithData(withZero, sizeof(withZero));
    ASSERT_NE(nullptr, s);
    EXPECT_STREQ("ab", s->getCString());
    EXPECT_EQ(2u, s->length());
    EXPECT_EQ(1u, s->autoreleaseCount());

    EXPECT_EQ(nullptr, CCString::createWithData(nullptr, 4));

    // Exactly five bytes on the heap, no terminator: ASan flags any read past them.
    unsigned char* bare = static_cast<unsigned char*>(std::malloc(5));
    std::memcpy(bare, "hello", 5);
    CCString* h = CCString::createWithData(bare, 5);
    // Freed before the text is compared, so the string must hold its own copy of the bytes.
    std::free(bare);
    EXPECT_STREQ("hello", h->getCString());
}

TEST(CCStringTest, EqualityAndCopyCompareText) {
    // These objects live on the stack, so nothing here may give up their reference or queue them
    // in a pool.
    CCString a("same");
    CCString b(std::string("same"));
    CCString c("other");
    CCObject plain;
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_FALSE(a.isEqual(&c));
    // An object of another type, or null, is simply unequal; neither may be read as a string.
    EXPECT_FALSE(a.isEqual(&plain));
    EXPECT_FALSE(a.isEqual(nullptr));
    EXPECT_STREQ("", CCString(static_cast<const char*>(nullptr)).getCString());

    CCString* copied = static_cast<CCString*>(a.copy());
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(&a, copied);
    EXPECT_STREQ("same", copied->getCString());
    // The copy is not queued in a pool: the caller owns it and has to release it.
    EXPECT_EQ(0u, copied->autoreleaseCount());
    copied->release();
}

// ---- CCTime ----

TEST(CCTimeTest, TimersubGivesMillisecondsAndZeroForMissingRecords) {
    struct Case {
        cc_timeval start;
        cc_timeval end;
        double expected;
    };
    // The result is end minus start. In the first case one second less 800000 microseconds leaves
    // 200000, or 200 ms; swapping the records gives -200. The last case comes to 2000000000000 ms,
    // far beyond 32 bits.
    const Case cases[] = {
        {{10, 900000}, {11, 100000}, 200.0},
        {{5, 0}, {5, 1500}, 1.5},
        {{11, 100000}, {10, 900000}, -200.0},
        {{0, 0}, {2000000000, 0}, 2000000000000.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.expected, CCTime::timersubCC(&c.start, &c.end));
    }
    cc_timeval t{1, 2};
    EXPECT_EQ(0.0, CCTime::timersubCC(nullptr, &t));
    EXPECT_EQ(0.0, CCTime::timersubCC(&t, nullptr));
}

TEST(CCTimeTest, GettimeofdayReadsTheInstalledClock) {
    // This is 1700000000 seconds and 250000 microseconds, which the call below must split into its
    // two fields.
    clock::ManualClock manual(1700000000LL * 1000000 + 250000);
    cc_timeval start{};
    EXPECT_EQ(0, CCTime::gettimeofdayCC(&start, nullptr));
    EXPECT_EQ(1700000000, start.tv_sec);
    EXPECT_EQ(250000, start.tv_usec);

    // 250000 + 950000 = 1200000 microseconds, so one second carries over and 200000 remain.
    manual.Advance(950000);
    cc_timeval end{};
    CCTime::gettimeofdayCC(&end, nullptr);
    EXPECT_EQ(1700000001, end.tv_sec);
    EXPECT_EQ(200000, end.tv_usec);
    EXPECT_DOUBLE_EQ(950.0, CCTime::timersubCC(&start, &end));
    // A null record is accepted and still answers 0.
    EXPECT_EQ(0, CCTime::gettimeofdayCC(nullptr, nullptr));
}
