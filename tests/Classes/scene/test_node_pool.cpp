// The pooled node containers of the world: freed nodes are handed out again,
// so a list or map that shrinks and grows back reuses its own nodes.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "scene/NodePool.h"
#include "scene/PathAStar.h"

namespace {

template <class Container, class Fill>
std::set<const void*> NodesOf(Container& c, Fill fill)
{
    fill(c);
    std::set<const void*> nodes;
    for (const auto& v : c) nodes.insert(&v);
    return nodes;
}

}  // namespace

TEST(NodePool, FreedNodesAreHandedOutAgain)
{
    PathAStar::PathList path;
    auto fillPath = [](PathAStar::PathList& l) {
        for (int i = 0; i < 6; ++i) (i % 2 ? l.push_front(kmVec2{1.0f * i, 0.0f}) : l.push_back(kmVec2{0.0f, 1.0f * i}));
    };
    const std::set<const void*> first = NodesOf(path, fillPath);
    path.clear();
    EXPECT_EQ(first, NodesOf(path, fillPath)) << "the same six nodes";
    EXPECT_FLOAT_EQ(5.0f, path.front().x) << "front first";
    EXPECT_FLOAT_EQ(4.0f, path.back().y);

    PooledMap<uint64_t, int> children;
    auto fillMap = [](PooledMap<uint64_t, int>& m) {
        for (uint64_t k = 10; k > 0; --k) m[k << 32 | k] = static_cast<int>(k);
    };
    const std::set<const void*> firstMap = NodesOf(children, fillMap);
    children.clear();
    const std::set<const void*> again = NodesOf(children, fillMap);
    EXPECT_EQ(firstMap, again);
    EXPECT_EQ(1, children.begin()->second) << "key order";

    // Nodes of one kind serve every container of that kind; arrays are not pooled.
    PooledList<int> a, b;
    a.push_back(1);
    const void* node = &a.front();
    a.clear();
    b.push_back(2);
    EXPECT_EQ(node, &b.front());
    std::vector<int, NodePoolAllocator<int>> v(100, 3);
    v.resize(1000, 4);
    EXPECT_EQ(4, v.back());
}
