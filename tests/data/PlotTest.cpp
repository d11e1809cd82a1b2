/*
 * Checks how Plot hands out the steps of one segment of a plot file. readPlotConfig selects the
 * file and segment, getNextStep then returns one group of steps that run together, and
 * completSynPlot is called once per finished step until the group's count reaches 0. A position in
 * the step list carries over from group to group, and a 0 from getNextStep means that no steps are
 * left.
 */
#include "data/Plot.h"

#include "ModelTestSupport.h"

#include <vector>

namespace {

class PlotTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        useFixtureTables("data/story");
    }
};

TEST_F(PlotTest, StepsAreHandedOutInSynGroups) {
    auto* p = Plot::instance();
    p->readPlotConfig(1, 1);
    EXPECT_EQ(p->getStepList(), (std::vector<int>{1, 2, 4, 5}));  // file order, segment 1 only
    std::vector<int> group{99};
    EXPECT_EQ(p->getNextStep(group), 1);
    EXPECT_EQ(group, (std::vector<int>{1, 2, 4}));  // syn 1, 1, then the first without syn
    EXPECT_EQ(p->getSynCount(), 3);
    EXPECT_EQ(p->getStep(2).type, 7);
    EXPECT_EQ(p->getStep(2).param[0], 20);
    EXPECT_EQ(p->getStep(2).param[4], 2);
    EXPECT_EQ(p->getNextStep(group), 1);
    EXPECT_EQ(group, (std::vector<int>{5}));
    EXPECT_EQ(p->getNextStep(group), 0);
    EXPECT_TRUE(group.empty());
    EXPECT_EQ(p->getSynCount(), 0);
}

TEST_F(PlotTest, ALastStepWithSynEndsTheLastGroup) {
    auto* p = Plot::instance();
    p->readPlotConfig(1, 2);
    std::vector<int> group;
    EXPECT_EQ(p->getNextStep(group), 1);
    EXPECT_EQ(group, (std::vector<int>{3}));
    EXPECT_EQ(p->getNextStep(group), 1);
    EXPECT_EQ(group, (std::vector<int>{6}));
    EXPECT_EQ(p->getNextStep(group), 0);
}

TEST_F(PlotTest, CompleteSynPlotCountsTheGroupDown) {
    auto* p = Plot::instance();
    p->readPlotConfig(1, 1);
    std::vector<int> group;
    ASSERT_EQ(p->getNextStep(group), 1);
    ASSERT_EQ(p->getSynCount(), 3);
    // The count goes 3, 2, 1, 0, and the call that reaches 0 is the one that answers 1.
    EXPECT_EQ(p->completSynPlot(), 0);
    EXPECT_EQ(p->completSynPlot(), 0);
    EXPECT_EQ(p->completSynPlot(), 1);
    EXPECT_EQ(p->getSynCount(), 0);
    EXPECT_EQ(p->completSynPlot(), 1);  // nothing running: done at once
}

TEST_F(PlotTest, SameFileAndSegmentKeepsTheCursor) {
    auto* p = Plot::instance();
    // A fresh Plot stands at file 0, segment 0: that pair loads nothing.
    EXPECT_EQ(p->readPlotConfig(0, 0), 0);
    EXPECT_TRUE(p->getStepList().empty());

    p->readPlotConfig(1, 1);
    std::vector<int> group;
    ASSERT_EQ(p->getNextStep(group), 1);
    p->readPlotConfig(1, 1);
    // The cursor is a position in the step list: after the group 1, 2, 4 it is 3, which points at
    // step 5. Loading the same pair again must not rewind it, while another segment starts at 0.
    EXPECT_EQ(p->getCurrPlotId(), 3);
    p->readPlotConfig(1, 2);
    EXPECT_EQ(p->getCurrPlotId(), 0);
    EXPECT_EQ(p->getSegId(), 2);
    EXPECT_EQ(p->getFileId(), 1);
}

TEST_F(PlotTest, MissingPlotFileOrSegmentHasNoSteps) {
    auto* p = Plot::instance();
    std::vector<int> group;
    p->readPlotConfig(9, 1);
    EXPECT_EQ(p->getNextStep(group), 0);
    p->readPlotConfig(1, 77);
    EXPECT_EQ(p->getNextStep(group), 0);
}

}  // namespace
