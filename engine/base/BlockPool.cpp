/*
 * Hands out small blocks by size class and sends other requests to the general heap. A pooled
 * request takes the block its class freed last, or else the next piece of the class's current
 * slab, or else the start of a new slab. Taking and giving both work out the route from the size
 * alone, so a block must come back with a size of the class it was taken with.
 */
#include "engine/base/BlockPool.h"

#include <array>
#include <vector>

namespace eng {
namespace {

constexpr std::size_t kGrain = 16;  // the heap's alignment
constexpr std::size_t kSlab = 16 * 1024;

bool pooled(std::size_t size) { return BlockPool::kEnabled && size != 0 && size <= BlockPool::kMaxBlock; }
// Rounds up in steps of 16: sizes 1 to 16 give class 0, 17 gives class 1 (32-byte blocks) and 512
// gives 31, the last. Size 0 would wrap around, so pooled() has to be asked first.
std::size_t classOf(std::size_t size) { return (size - 1) / kGrain; }

// Each size class carves its blocks from slabs of its own; slabs are never returned, so the
// pool is as large as the most blocks alive at once.
class Slabs {
public:
    static Slabs& instance() {
        static Slabs* slabs = new Slabs();  // never destroyed: objects die after the statics
        return *slabs;
    }

    void* take(std::size_t size) noexcept {
        const std::size_t cls = classOf(size);
        Class& c = m_classes[cls];
        if (Free* f = c.free) {
            c.free = f->next;
            return f;
        }
        const std::size_t block = (cls + 1) * kGrain;
        // A tail too short for a block is left unused: 48-byte blocks fit 341 times into a slab,
        // with 16 bytes over.
        if (c.next == nullptr || c.next + block > c.end) {
            auto* slab = static_cast<char*>(::operator new(kSlab, std::nothrow));
            if (!slab) return nullptr;
            try {
                // blockSize() finds slabs through this list, so a slab that cannot be listed is
                // released again and the request fails with nullptr.
                m_slabs.push_back({slab, cls});
            } catch (...) {
                ::operator delete(slab);
                return nullptr;
            }
            c.next = slab;
            c.end = slab + kSlab;
        }
        void* p = c.next;
        c.next += block;
        return p;
    }
    void give(void* p, std::size_t size) noexcept {
        Class& c = m_classes[classOf(size)];
        // The link is written into the freed block itself, so the free list needs no memory of its
        // own and overwrites the block's first bytes.
        auto* f = static_cast<Free*>(p);
        f->next = c.free;
        c.free = f;
    }
    std::size_t blockSize(const void* p) const noexcept {
        const auto* b = static_cast<const char*>(p);
        for (const Slab& s : m_slabs)
            if (b >= s.base && b < s.base + kSlab) return (s.cls + 1) * kGrain;
        return 0;
    }

private:
    struct Free {
        Free* next;
    };
    struct Class {
        Free* free = nullptr;
        char* next = nullptr;
        char* end = nullptr;
    };
    struct Slab {
        char* base;
        std::size_t cls;
    };

    std::array<Class, BlockPool::kMaxBlock / kGrain> m_classes{};
    std::vector<Slab> m_slabs;
};

} // namespace

void* BlockPool::take(std::size_t size) noexcept {
    if (!pooled(size)) return ::operator new(size, std::nothrow);
    return Slabs::instance().take(size);
}

void BlockPool::give(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (pooled(size)) {
        Slabs::instance().give(p, size);
    } else {
        ::operator delete(p);
    }
}

std::size_t BlockPool::blockSize(const void* p) noexcept {
    return BlockPool::kEnabled && p ? Slabs::instance().blockSize(p) : 0;
}

} // namespace eng
