#include "engine/base/HeadVector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
using eng::HeadVector;

std::vector<int> contents(const HeadVector<int>& v) {
    std::vector<int> out;
    for (int x : v) out.push_back(x);
    // Every way of reading it agrees.
    EXPECT_EQ(out.size(), v.size());
    EXPECT_EQ(out.empty(), v.empty());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(v[i], out[i]);
    if (!out.empty()) {
        EXPECT_EQ(v.front(), out.front());
        EXPECT_EQ(v.back(), out.back());
    }
    EXPECT_EQ(std::vector<int>(v.rbegin(), v.rend()), std::vector<int>(out.rbegin(), out.rend()));
    EXPECT_EQ(static_cast<std::vector<int>>(v), out);
    return out;
}

// A fixed stream of inserts and erases (front-heavy, as layers lose their oldest children) run on
// a HeadVector and a std::vector side by side: they hold the same elements after every step,
// through head moves, compactions, emptying and refilling.
TEST(HeadVector, BehavesAsAVectorUnderMixedInsertsAndErases) {
    HeadVector<int> v;
    std::vector<int> model;
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int value = 0;
    for (int step = 0; step < 4000; ++step) {
        const std::uint32_t op = next(10);
        if (model.empty() || op < 4) {
            // Insert at the back mostly, sometimes at the front or in between.
            const std::size_t at = op == 0 ? 0 : (op == 1 ? next(static_cast<std::uint32_t>(model.size() + 1)) : model.size());
            auto it = v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), value);
            EXPECT_EQ(*it, value);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), value);
            ++value;
        } else {
            const std::size_t at = op < 8 ? 0 : (op == 8 ? model.size() - 1 : next(static_cast<std::uint32_t>(model.size())));
            auto it = v.erase(v.begin() + static_cast<std::ptrdiff_t>(at));
            auto mit = model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            // The returned iterator is the element after the erased one, as with std::vector.
            EXPECT_EQ(it - v.begin(), mit - model.begin());
        }
        ASSERT_EQ(contents(v), model) << "step " << step;
    }
    // Drains from the front to empty, then fills again.
    while (!v.empty()) v.erase(v.begin());
    v.push_back(7);
    v.push_back(8);
    EXPECT_EQ(contents(v), (std::vector<int>{7, 8}));

    HeadVector<int> copy = v;
    v.erase(v.begin());
    EXPECT_EQ(contents(copy), (std::vector<int>{7, 8}));
    HeadVector<int> moved = std::move(v);
    EXPECT_EQ(contents(moved), (std::vector<int>{8}));
    EXPECT_TRUE(contents(v).empty());  // the moved-from list is left empty
    EXPECT_EQ(moved.release(), (std::vector<int>{8}));
    EXPECT_TRUE(moved.empty());
}

} // namespace
