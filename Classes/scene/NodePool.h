#pragma once
// An allocator for node containers (std::list, std::map) of the per-frame
// world: freed nodes go to a free list of their type and are handed out
// again, so adding and removing entries allocates nothing once the lists have
// reached their largest size. Main thread only, like the world they serve;
// nodes are never given back to the system.

#include <cstddef>
#include <list>
#include <map>
#include <new>

template <class T>
class NodePoolAllocator {
public:
    using value_type = T;

    NodePoolAllocator() noexcept = default;
    template <class U>
    NodePoolAllocator(const NodePoolAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        FreeNode*& head = Head();
        if (kPooled && n == 1 && head) {
            FreeNode* p = head;
            head = p->pNext;
            return reinterpret_cast<T*>(p);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (!kPooled || n != 1) {
            ::operator delete(p);
            return;
        }
        FreeNode* node = reinterpret_cast<FreeNode*>(p);
        FreeNode*& head = Head();
        node->pNext = head;
        head = node;
    }

    template <class U>
    bool operator==(const NodePoolAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const NodePoolAllocator<U>&) const noexcept
    {
        return false;
    }

private:
    struct FreeNode {
        FreeNode* pNext;
    };
    // A freed node keeps the link in its own bytes; smaller kinds are not pooled.
    static constexpr bool kPooled = sizeof(T) >= sizeof(FreeNode) && alignof(T) >= alignof(FreeNode);
    static FreeNode*& Head()
    {
        static FreeNode* s_pHead = nullptr;
        return s_pHead;
    }
};

template <class T>
using PooledList = std::list<T, NodePoolAllocator<T>>;

template <class K, class V, class Less = std::less<K>>
using PooledMap = std::map<K, V, Less, NodePoolAllocator<std::pair<const K, V>>>;
