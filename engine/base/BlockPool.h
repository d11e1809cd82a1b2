#pragma once
// Small blocks for the engine's bookkeeping: nodes, actions and listeners (through Ref), the
// scheduler's entries and the index entries keyed by target. A battle creates and removes
// thousands of them a second; a freed block goes on a free list of its size and is handed out
// again, where the general heap would free, merge and consolidate each one. Blocks of up to
// kMaxBlock bytes are pooled, larger requests go to the heap. Single-threaded, as the game is.
// Sanitizer builds use the heap throughout, so use-after-free is still caught.
#include <cstddef>
#include <functional>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

struct BlockPool {
    static constexpr std::size_t kMaxBlock = 512;
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kEnabled = false;
#else
    static constexpr bool kEnabled = true;
#endif

    // nullptr when out of memory.
    static void* take(std::size_t size) noexcept;
    static void give(void* p, std::size_t size) noexcept;
    // The size class of a block taken here, 0 for any other pointer (for a release that does
    // not know the size; walks the slabs).
    static std::size_t blockSize(const void* p) noexcept;
};

// For the standard containers of the bookkeeping.
template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (void* p = BlockPool::take(n * sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::give(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

// The short lists of the bookkeeping (a target's few entries): pool blocks until they grow large.
template <typename T>
using PooledVector = std::vector<T, PoolAllocator<T>>;

// A hash map whose entries are pool blocks (the bucket array, once large, is not).
template <typename K, typename V>
using PooledMap = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, PoolAllocator<std::pair<const K, V>>>;

} // namespace eng
