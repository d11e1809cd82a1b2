// The shop family's script played by the headless host on the real rules and the sample content:
// the lucky draw with a normal draw, the shop's tabs and a package detail, the novice offer, the
// discount, the campaign panel's four pages and the VIP screen's arrows, each closed again.
#include "tests/app/RoadTestSupport.h"

#include "BuildSettings.h"
#include "services/Cipher.h"
#include "data/Account.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/HeadlessHost.h"
#include "views/ViewKit.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace apptest;

class HallShopRoadTest : public ScriptRoadTest {
protected:
    std::string saved(const std::string& name) {
        std::ifstream in(m_saveDir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace

TEST_F(HallShopRoadTest, TheScriptVisitsEveryShopScreenAndComesBack) {
    prepareOpenSave(m_saveDir);
    if (HasFatalFailure()) return;
    const std::string luckyBefore = saved("lucky_info.json");
    ScriptRun run;
    playScript(run, m_saveDir, "hall_draw_shop_campaign_vip.txt", 2400);
    if (HasFatalFailure()) return;

    for (const std::string& line : run.log) EXPECT_EQ(line.find("no visible node"), std::string::npos) << line;
    EXPECT_NE(std::find(run.log.begin(), run.log.end(), "hall_draw_shop_campaign_vip: back in the hall"), run.log.end());
    EXPECT_TRUE(run.sent(123)) << "the normal draw";
    EXPECT_TRUE(run.sentWith(139, 5));
    EXPECT_TRUE(run.sentWith(139, 2));
    EXPECT_TRUE(run.sentWith(141, 201)) << "the package's detail";
    for (int id : {44, 46, 122, 131, 129, 135, 45}) EXPECT_TRUE(run.sent(id)) << id;
    EXPECT_TRUE(run.sentWith(143, 2)) << "the right arrow";
    EXPECT_TRUE(run.sentWith(143, 1)) << "the left arrow";
    // The draw changed the lucky save, which still decodes.
    const std::string luckyAfter = saved("lucky_info.json");
    EXPECT_NE(luckyAfter, luckyBefore);
    EXPECT_EQ(decode(luckyAfter).front(), '{');
}
