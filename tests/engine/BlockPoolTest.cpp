#include "engine/base/BlockPool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {
using eng::BlockPool;

struct Small : eng::Ref {
    std::uint64_t payload[4] = {};
};

struct Big : eng::Ref {
    char payload[BlockPool::kMaxBlock] = {};  // past the largest pooled block: the heap's
};

struct ThrowsOnBuild : eng::Ref {
    ThrowsOnBuild() { throw 7; }
    std::uint64_t payload[4] = {};
};

// Blocks of one size class come back, in the order they were freed (last first); other
// classes and large objects are apart. Sanitizer builds use the heap and prove nothing here.
TEST(BlockPool, FreedBlocksOfAClassAreReusedLastFirst) {
    if (!BlockPool::kEnabled) GTEST_SKIP() << "sanitizer build: the heap serves every block";
    void* a = BlockPool::take(40);
    void* b = BlockPool::take(48);  // same 16-byte class as 40
    void* other = BlockPool::take(64);
    EXPECT_NE(a, b);
    for (void* p : {a, b, other}) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
    EXPECT_EQ(BlockPool::blockSize(a), 48u);
    BlockPool::give(a, 40);
    BlockPool::give(b, 48);
    EXPECT_EQ(BlockPool::take(33), b);
    EXPECT_EQ(BlockPool::take(48), a);
    void* next = BlockPool::take(64);
    EXPECT_NE(next, other);  // other is still taken
    for (void* p : {a, b}) BlockPool::give(p, 48);
    for (void* p : {next, other}) BlockPool::give(p, 64);

    std::string onHeap;
    EXPECT_EQ(BlockPool::blockSize(&onHeap), 0u);
    void* large = BlockPool::take(BlockPool::kMaxBlock + 1);
    EXPECT_EQ(BlockPool::blockSize(large), 0u);
    BlockPool::give(large, BlockPool::kMaxBlock + 1);
}

// Engine objects take their memory from the pool through every form of new, and a constructor
// that throws gives its block back.
TEST(BlockPool, RefObjectsComeFromThePoolAndReturnToIt) {
    if (!BlockPool::kEnabled) GTEST_SKIP() << "sanitizer build: the heap serves every block";
    auto* s = new Small();
    void* where = s;
    EXPECT_GT(BlockPool::blockSize(s), 0u);
    s->release();
    auto* again = new (std::nothrow) Small();
    EXPECT_EQ(static_cast<void*>(again), where);
    again->release();

    EXPECT_THROW((void)new (std::nothrow) ThrowsOnBuild(), int);  // same size class as Small
    auto* afterThrow = new Small();
    EXPECT_EQ(static_cast<void*>(afterThrow), where);
    afterThrow->release();

    auto* big = new Big();
    EXPECT_EQ(BlockPool::blockSize(big), 0u);
    big->release();
}

// Thousands of map entries inserted and erased in turns keep their values: the free lists stay
// whole under the churn of a battle.
TEST(BlockPool, APooledMapKeepsItsValuesThroughChurn) {
    eng::PooledMap<int, std::string> map;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3000; ++i) map.emplace(i, std::to_string(i) + "-value-long-enough-for-the-heap");
        for (int i = 0; i < 3000; i += 2) map.erase(i);
        ASSERT_EQ(map.size(), 1500u);
        for (const auto& [k, v] : map) ASSERT_EQ(v, std::to_string(k) + "-value-long-enough-for-the-heap");
        map.clear();
    }
    std::vector<int, eng::PoolAllocator<int>> grown;
    for (int i = 0; i < 1000; ++i) grown.push_back(i);  // from pooled blocks to the heap
    EXPECT_EQ(grown[999], 999);
}

} // namespace
