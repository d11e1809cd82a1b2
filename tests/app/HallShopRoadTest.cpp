// The shop family's script played by the headless host on the real rules and the sample content:
// the lucky draw with a normal draw, the shop's tabs and a package detail, the novice offer, the
// discount, the campaign panel's four pages and the VIP screen's arrows, each closed again.
#include "tests/app/RoadTestSupport.h"

#include "BuildSettings.h"
#include "core/Cipher.h"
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

class HallShopRoadTest : public SaveDirTest {
protected:
    void TearDown() override {
        views::setRequestObserver({});
        eng::setLogSink({});
        eng::EngineSandbox::resetEngine();
        eng::Clock::useRealTime();
        SaveDirTest::TearDown();
    }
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
    eng::EngineSandbox::resetEngine();
    std::vector<std::string> log;
    eng::setLogSink([&log](const std::string& line) { log.push_back(line); });
    std::vector<std::pair<int, int>> requests;
    views::setRequestObserver([&](const void* record, std::size_t size) {
        const auto* words = static_cast<const std::int32_t*>(record);
        requests.emplace_back(words[0], size >= 2 * sizeof(std::int32_t) ? words[1] : 0);
        return false;  // on to the rules
    });

    eng::HostOptions options;
    options.headless = true;
    options.frames = 2400;
    options.scriptPath = std::string(build_settings::kResDir) + "/scripts/hall_draw_shop_campaign_vip.txt";
    options.saveDir = m_saveDir.string();
    options.deviceId = "test-device";  // the first run's, so its saves decode
    {
        eng::HeadlessHost host(options);
        ASSERT_TRUE(host.setUp()) << host.error();
        eng::Clock::setVirtual(eng::EngineSandbox::kStartTime + 60.0);
        AppDelegate app;
        ASSERT_TRUE(host.launch(&app));
        while (host.runFrame()) {
        }
        eng::flushPendingWrites();
    }

    for (const std::string& line : log) EXPECT_EQ(line.find("no visible node"), std::string::npos) << line;
    EXPECT_NE(std::find(log.begin(), log.end(), "hall_draw_shop_campaign_vip: back in the hall"), log.end());
    const auto sentWith = [&](int id, int value) {
        return std::find(requests.begin(), requests.end(), std::make_pair(id, value)) != requests.end();
    };
    const auto sent = [&](int id) {
        return std::any_of(requests.begin(), requests.end(), [id](const auto& r) { return r.first == id; });
    };
    EXPECT_TRUE(sent(123)) << "the normal draw";
    EXPECT_TRUE(sentWith(139, 5));
    EXPECT_TRUE(sentWith(139, 2));
    EXPECT_TRUE(sentWith(141, 201)) << "the package's detail";
    for (int id : {44, 46, 122, 131, 129, 135, 45}) EXPECT_TRUE(sent(id)) << id;
    EXPECT_TRUE(sentWith(143, 2)) << "the right arrow";
    EXPECT_TRUE(sentWith(143, 1)) << "the left arrow";
    // The draw changed the lucky save, which still decodes.
    const std::string luckyAfter = saved("lucky_info.json");
    EXPECT_NE(luckyAfter, luckyBefore);
    EXPECT_EQ(decode(luckyAfter).front(), '{');
}
