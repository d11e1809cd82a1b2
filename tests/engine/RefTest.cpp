/*
 * Counts destructor runs to pin down when a reference-counted object dies: creation gives one
 * reference, autorelease leaves that one to the pool, and drain gives it up. The counter is a
 * local of the test reached through a raw pointer, so it must outlive the objects.
 */
#include "engine/base/Ref.h"
#include "engine/testing/EngineFixture.h"

namespace {

struct Counted : eng::Ref {
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    ~Counted() override { ++*m_deaths; }
    int* m_deaths;
};

// An object whose destructor autoreleases another: the drain must reach it too.
struct Chain : eng::Ref {
    // Takes next without retaining it; the destructor passes next's creation reference on to the
    // pool.
    Chain(int* deaths, Counted* next) : m_deaths(deaths), m_next(next) {}
    ~Chain() override {
        ++*m_deaths;
        if (m_next) m_next->autorelease();
    }
    int* m_deaths;
    Counted* m_next;
};

TEST(Ref, PoolReleasesAtDrainAndRetainKeepsAlive) {
    int deaths = 0;
    auto* a = new Counted(&deaths);
    auto* b = new Counted(&deaths);
    a->autorelease();
    b->autorelease();
    b->retain();
    EXPECT_TRUE(eng::AutoreleasePool::getInstance().contains(a));
    // The drain takes a from 1 to 0 and b from 2 to 1.
    eng::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, DrainReachesObjectsAutoreleasedByDestructors) {
    int deaths = 0;
    auto* tail = new Counted(&deaths);
    (new Chain(&deaths, tail))->autorelease();
    eng::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(eng::AutoreleasePool::getInstance().size(), 0u);
}

TEST(Ref, RefPtrRetainsAndReleases) {
    int deaths = 0;
    auto* a = new Counted(&deaths);
    {
        eng::RefPtr<Counted> p(a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        eng::RefPtr<Counted> q = p;
        EXPECT_EQ(a->getReferenceCount(), 3u);
        eng::RefPtr<Counted> r = std::move(q);
        EXPECT_FALSE(q);
        // The move hands q's reference to r, so the three are the creation reference, p and r.
        EXPECT_EQ(a->getReferenceCount(), 3u);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, FinishCreateDeletesOnFailedInit) {
    int deaths = 0;
    EXPECT_EQ(eng::finishCreate(new Counted(&deaths), false), nullptr);
    EXPECT_EQ(deaths, 1);
    // A null object gives null even when init is reported as true; T is spelled out because
    // nullptr gives nothing to deduce it from.
    EXPECT_EQ(eng::finishCreate<Counted>(nullptr, true), nullptr);
}

} // namespace
