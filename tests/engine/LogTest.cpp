#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Log lines are formatted whole, short or past the stack buffer, with one trailing newline dropped.
TEST(Log, ShortAndLongLinesReachTheSinkWhole) {
    std::vector<std::string> lines;
    auto old = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    const std::string longText(1500, 'x');
    eng::log("acton:%s", "attack1");
    eng::log("%s|%d\n", longText.c_str(), 7);
    eng::log("%s", std::string(511, 'y').c_str());
    eng::log("%s", std::string(512, 'z').c_str());
    eng::setLogSink(std::move(old));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "acton:attack1");
    EXPECT_EQ(lines[1], longText + "|7");
    EXPECT_EQ(lines[2], std::string(511, 'y'));
    EXPECT_EQ(lines[3], std::string(512, 'z'));
}
