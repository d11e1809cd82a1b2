/*
 * Runs a queue of member functions one per load() call and checks the order, the returned step
 * number and the -1 that marks the end.
 */
#include "services/Load.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Each step adds its letter to trace, so the string shows which steps ran and in what order.
class Steps : public Load {
public:
    void a() { trace += "a"; }
    void b() { trace += "b"; }
    void c() { trace += "c"; }
    void queue() {
        addStep(&Steps::a);
        addStep(&Steps::b);
        addStep(&Steps::c);
    }
    void onLoadFinish() override {
        // The base version empties the list and resets the cursor, so an override that left this
        // call out would block reuse of the list.
        Load::onLoadFinish();
        ++finished;
    }
    std::string trace;
    int finished = 0;
};
}  // namespace

TEST(Load, RunsOneStepPerCallInQueueOrder) {
    Steps s;
    EXPECT_EQ(s.load(), -1) << "an idle list has nothing to run";
    s.queue();
    EXPECT_EQ(s.load(), 1);
    EXPECT_EQ(s.trace, "a");
    EXPECT_EQ(s.load(), 2);
    EXPECT_EQ(s.load(), 3);
    EXPECT_EQ(s.trace, "abc");
    EXPECT_EQ(s.load(), -1);
    EXPECT_EQ(s.load(), -1) << "exhausted before onLoadFinish: still nothing";
    EXPECT_EQ(s.trace, "abc");
}

TEST(Load, FinishingEmptiesTheListAndAllowsANewOne) {
    Steps s;
    s.queue();
    while (s.load() != -1) {
    }
    s.onLoadFinish();
    EXPECT_EQ(s.stepCount(), 0);
    EXPECT_EQ(s.cursor(), 0);
    s.queue();
    EXPECT_EQ(s.stepCount(), 3);
    EXPECT_EQ(s.load(), 1);
    // trace is not cleared between the lists, so "abc" from the first is followed by "a" from the
    // second.
    EXPECT_EQ(s.trace, "abca") << "the new list starts from its first step";
}
