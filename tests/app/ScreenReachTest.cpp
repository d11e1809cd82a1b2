// Every hall and battle screen reached as a player reaches it: the game launched on a save with
// every hall function open, the screen opened by taps from the hall (battles entered as the
// README's fight scripts enter them), one second of rest, then two checks on the node tree:
//  - the screen's panel is drawn, at full opacity (what the renderer hands down to it);
//  - a touch at the centre of each of its buttons is taken first by that button (held down,
//    then cancelled, so nothing is pressed).
// One row per screen. A row whose screen is still wrong until a pending mend lands names the
// mend; while it fails it is skipped with its faults listed, and once it passes it counts as
// any other row (then drop the mark).
#include "tests/app/FightRoadSupport.h"

#include "data/HolySword.h"
#include "data/Pet.h"
#include "data/Tower.h"
#include "engine/core/Director.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <cmath>
#include <sstream>

namespace {

using namespace apptest;

// The launch as the README's scripts do it: the splash, the login tap, the hall, and the tap
// that closes the campaign panel a ready sign-in opens (it meets nothing otherwise).
constexpr const char* kToHall = "wait 3.5\ntap 480 320\nwait 2\ntap 910 590\nwait 1\n";
// Into stage 1001 by taps (its story guide first), as fight_win.txt.
constexpr const char* kToStage1001 =
    "tap battle_bg/enter_button\nwait 1\ntap chapter_scroll/#1/bg_img/enter_button\nwait 1\n"
    "tap stage_scroll/bg_img/start_button\nwait 1\ntap dungeons3/bg_img/start_button\n";
// Into stage 3004 by the requests of fight_lose.txt, standing still until the hero falls.
constexpr const char* kToFall3004 = "request 19 3\nwait 1\nrequest 20 3004\nwait 1\nrequest 21\nuntil SHOW_REVIVE 170\n";

struct Screen {
    const char* name;     // the row's name
    std::string road;     // script lines after kToHall
    std::vector<const char*> panels;  // name paths of the screen's panels
    const char* pending = nullptr;    // the mend this row waits for, while it fails
    bool strongHero = false;          // a hero who wins any sample stage
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// clang-format off
const std::vector<Screen> kScreens = {
    {"Hall", "", {"home_mid", "home_left", "home_right"}},
    {"HallVit", "tap VIT_bg/enter_button\n", {"VIT/bg_img"}},
    {"Chapters", "tap battle_bg/enter_button\n", {"dungeons/bg_img"}},
    {"ChapterStages", "tap battle_bg/enter_button\nwait 1\ntap chapter_scroll/#1/bg_img/enter_button\n",
     {"dungeons2/bg_img"}},
    {"StageCard", "tap battle_bg/enter_button\nwait 1\ntap chapter_scroll/#1/bg_img/enter_button\nwait 1\n"
                  "tap stage_scroll/bg_img/start_button\n", {"dungeons3/bg_img"}},
    {"Abyss", "tap abyss_bg/enter_button\n", {"abyss/bg_img"}},
    {"Hero", "tap hero_button\n", {"hero/bg_img"}},
    {"ItemWay", "tap hero_button\nwait 1\ntap upgrade_bg/#1\n", {"way/bg_img"}},
    {"ItemSweep", "tap hero_button\nwait 1\ntap upgrade_bg/#1\nwait 1\ntap way/bg_img/sweep_bg/sweep_button\n",
     {"sweep/bg_img"}},
    {"Castle", "tap choose_bg/enter_button\n", {"castle/bg_img"}},
    {"CastleBuy", "tap choose_bg/enter_button\nwait 1\ntap castle/bg_img/#2\n", {"castlebuy/bg_img"}},
    {"Pets", "tap monster_button\n", {"monster/bg_img"}},
    {"PetOffers", "tap reward_button\n", {"reward/bg_img"}},
    {"HolySwords", "tap soul_button\n", {"soul/bg_img"}},
    {"Arms", "tap arm_button\n", {"badge/bg_img"}},
    {"GemBoard", "tap arm_button\nwait 1\ntap badge/bg_img/right_bg/#1/gem_button\n", {"badge2/bg_img"}},
    {"Tower", "tap tower_bg/enter_button\n", {"tower/bg_img"}},
    {"TowerSweep", "tap tower_bg/enter_button\nwait 1\ntap tower/bg_img/left_bg/sweep_button\n", {"tower_get/bg_img"}},
    {"TowerAfterFight", "tap tower_bg/enter_button\nwait 1\ntap tower/bg_img/left_bg/start_button\nwait 4\n"
                        "touch down 1 joystick 60 0\ntouch down 2 atk_bg/atk_icon_image\nuntil STAGE_VICTORY 120\n"
                        "wait 4\ntouch up 1 100 100\ntouch up 2 800 100\ntap 480 320\nwait 3\n", {"tower/bg_img"},
     nullptr, true},
    {"Proving", "tap prov_bg/enter_button\n", {"proving/bg_img"}},
    {"ProvingTickets", "tap prov_bg/enter_button\nwait 1\ntap proving/bg_img/add_ticket_button\n", {"roll/bg_img"}},
    {"Arena", "tap pvp_bg/enter_button\nwait 1\ntap 480 620\n", {"pvp/bg_img"}},
    {"ArenaReward", "tap pvp_bg/enter_button\n", {"pvpget/bg_img"}},
    {"ArenaDivisions", "tap pvp_bg/enter_button\nwait 1\ntap 480 620\nwait 1\ntap pvp/bg_img/right_bg/division_button\n",
     {"division/bg_img"}},
    {"ArenaMatch", "tap pvp_bg/enter_button\nwait 1\ntap 480 620\nwait 1\ntap pvp/bg_img/right_bg/start_button\n",
     {"pvpstart"}},
    {"Lucky", "tap lucky_button\n", {"lucky/bg_img"}},
    {"LuckyResult", "tap lucky_button\nwait 1\ntap lucky/bg_img/normal_draw_button\n", {"luckyget1/bg_img"}},
    {"LuckyNormalPool", "tap lucky_button\nwait 1\ntap lucky/bg_img/normal_button\n", {"luckyreward1/bg_img"}},
    {"LuckySpecialPool", "tap lucky_button\nwait 1\ntap lucky/bg_img/special_button\n", {"luckyreward2/bg_img"}},
    {"LuckyTickets", "tap lucky_button\nwait 1\ntap lucky/bg_img/special_ticket_bg/add_ticket_button\n",
     {"luckybuy/bg_img"}},
    {"Shop", "tap store_button\n", {"shop/bg_img"}},
    {"PackageDetail", "tap store_button\nwait 1\ntap shop/bg_img/button_bg/#2\nwait 1\n"
                      "tap shop/bg_img/item_list/#201/detail_button\n", {"package_detail/bg_img"}},
    {"Novice", "tap novice_button\n", {"novice/bg_img"}},
    {"Discount", "tap discount_button\n", {"zhekoulibao/bg_img"}},
    {"CampaignSignIn", "tap first_button\nwait 1\ntap everyday/bg_img/everyday_button\n", {"everyday/bg_img"}},
    {"CampaignActivity", "tap first_button\nwait 1\ntap everyday/bg_img/everyday_mission_button\n", {"everyday/bg_img"}},
    {"CampaignFirstPurchase", "tap first_button\nwait 1\ntap everyday/bg_img/recharge_button\n", {"everyday/bg_img"}},
    {"CampaignBound", "tap first_button\nwait 1\ntap everyday/bg_img/bound_button\n", {"everyday/bg_img"}},
    {"CampaignBox", "tap first_button\nwait 1\ntap everyday/bg_img/everyday_mission_button\nwait 1\n"
                    "tap everyday_mission_img/box4_button\n", {"everyday_mission_get/bg_img"}},
    {"Vip", "tap vip_button\n", {"noble/bg_img"}},
    {"BattleDialogue", std::string(kToStage1001) + "until SHOW_DIALOG 20\n", {"duihuazuo", "duihuayou"}},
    {"BattleHud", std::string(kToStage1001) + "until SHOW_DIALOG 20\nwait 1\ntap 480 320\nwait 1\ntap 480 320\n"
                  "wait 1\ntap 480 320\nuntil COMPLETE_PLOT 20\n", {"battle_left", "battle_mid", "battle_right"}},
    {"BattlePause", std::string(kToStage1001) + "until SHOW_DIALOG 20\nwait 1\ntap 480 320\nwait 1\ntap 480 320\n"
                    "wait 1\ntap 480 320\nuntil COMPLETE_PLOT 20\nwait 1\ntap pause_button\n", {"pause/bg_img"}},
    {"BattleVictory", std::string(kToStage1001) + "until SHOW_DIALOG 20\nwait 1\ntap 480 320\nwait 1\ntap 480 320\n"
                      "wait 1\ntap 480 320\nuntil COMPLETE_PLOT 20\ntouch down 1 joystick -60 0\n"
                      "touch down 2 atk_bg/atk_icon_image\nuntil STAGE_VICTORY 175\nwait 4\n"
                      "touch up 1 100 100\ntouch up 2 800 100\n", {"win/bg_img"}, nullptr, true},
    {"BattleRevive", kToFall3004, {"revive/bg_img"}},
    {"BattleDefeat", std::string(kToFall3004) + "wait 1\ntap bg_img/close_button\nuntil STAGE_FAIL 5\nwait 3\n",
     {"lose/bg_img"}},
};
// clang-format on

// A node that draws nothing and notes the opacity the renderer draws it with: put under a
// panel, it reads what the panel's subtree is drawn with, whatever rule hands opacity down.
class OpacityProbe : public eng::Node {
public:
    static OpacityProbe* create() {
        auto* p = new (std::nothrow) OpacityProbe();
        if (p) p->autorelease();
        return p;
    }
    void draw(eng::Renderer& renderer, const eng::AffineTransform&, std::uint32_t) override {
        drawn = true;
        opacity = renderer.getDisplayedOpacity();
    }
    bool drawn = false;
    int opacity = 0;
};

std::string pathOf(const eng::Node* n) {
    std::string out;
    for (; n && n->getParent(); n = n->getParent()) {
        const std::string seg = n->getName().empty() ? "#" + std::to_string(n->getTag()) : n->getName();
        out = out.empty() ? seg : seg + "/" + out;
    }
    return out;
}

bool isAncestor(const eng::Node* a, const eng::Node* n) {
    for (const eng::Node* p = n; p; p = p->getParent())
        if (p == a) return true;
    return false;
}

bool insideScroll(const eng::Node* n) {
    for (const eng::Node* p = n->getParent(); p; p = p->getParent())
        if (dynamic_cast<const eng::ui::ScrollView*>(p)) return true;
    return false;
}

class ScreenReachTest : public SaveDirTest, public ::testing::WithParamInterface<Screen> {
protected:
    static void SetUpTestSuite() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        s_save = eng::makeTempDir("varno-reach-save");
        s_strongSave = eng::makeTempDir("varno-reach-strong");
        prepareOpenSave(s_save, prepare);
        eng::EngineSandbox::resetEngine();
        prepareOpenSave(s_strongSave, [] {
            prepare();
            strengthen();
        });
        eng::EngineSandbox::resetEngine();
    }
    // Gold and stones to spend, a pet to raise, tower floors to sweep.
    static void prepare() {
        Singleton<Account>::instance()->changeGold(1'000'000);
        Singleton<HolySword>::instance()->addStone(1000);
        Pet* pets = Singleton<Pet>::instance();
        pets->addFragment(2, pets->levelConfigMap.at(pets->getNextLevelId(2)).cost_fragment);
        // Floors won, then back to floor 1: floors to sweep.
        Tower* tower = Singleton<Tower>::instance();
        for (int floor = 1; floor <= 3; ++floor) tower->win(floor);
        tower->resetTower();
    }
    static void TearDownTestSuite() {
        eng::removeTempDir(s_save.string());
        eng::removeTempDir(s_strongSave.string());
    }

    void SetUp() override {
        SaveDirTest::SetUp();
        ASSERT_FALSE(s_save.empty());
        ASSERT_FALSE(s_strongSave.empty());
        fs::copy(GetParam().strongHero ? s_strongSave : s_save, m_saveDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // Plays the road on the run, a frame at a time; false with the reason when it fails.
    static std::string playRoad(GameRun& run, const std::string& road) {
        eng::ScriptParseResult parsed = eng::parseInputScript(road);
        if (!parsed.ok()) return parsed.error;
        eng::ScriptRunner runner;
        runner.setScript(std::move(parsed.commands));
        for (int frame = 0; frame < 60 * 240; ++frame) {
            runner.step(frame * eng::ScriptRunner::kFrameTime);
            if (runner.exitCode() != 0) return "the road failed (status " + std::to_string(runner.exitCode()) + ")";
            if (runner.done()) return {};
            run.step();
        }
        return "the road did not end";
    }

    // The panel's faults: not drawn, or drawn see-through.
    static std::string panelFault(eng::Node* panel) {
        OpacityProbe* probe = OpacityProbe::create();
        panel->addChild(probe);
        eng::Renderer renderer;
        renderer.render(eng::Director::getInstance().getRunningScene());
        std::string fault;
        if (!probe->drawn) {
            fault = "not drawn";
        } else if (probe->opacity != 255) {
            fault = "drawn at opacity " + std::to_string(probe->opacity) + " of 255";
        }
        probe->removeFromParent();
        return fault;
    }

    // Holds a touch at the button's centre for one frame and cancels it; the fault when the
    // button is not the first widget to take it.
    static std::string buttonFault(GameRun& run, eng::ui::Button* button) {
        constexpr int kProbeTouch = 97;
        const eng::Vec2 c = button->getWorldCenter();
        const eng::Size win = eng::Director::getInstance().getWinSize();
        if (c.x < 0.f || c.y < 0.f || c.x > win.width || c.y > win.height) return "centre off the screen";
        auto& director = eng::Director::getInstance();
        director.queueTouch(eng::TouchPhase::Began, kProbeTouch, c);
        run.step();
        std::vector<eng::ui::Widget*> held;
        if (eng::Scene* scene = director.getRunningScene()) {
            scene->visitInDrawOrder([&](eng::Node* n) {
                auto* w = dynamic_cast<eng::ui::Widget*>(n);
                if (w && w != button && w->isHighlighted() && !isAncestor(w, button)) held.push_back(w);
            });
        }
        const bool reached = button->isHighlighted();
        director.queueTouch(eng::TouchPhase::Cancelled, kProbeTouch, c);
        run.step();
        if (!reached) return "the touch does not reach it";
        if (!held.empty()) return "the touch reaches " + pathOf(held.back()) + " too";
        return {};
    }

    static fs::path s_save;
    static fs::path s_strongSave;
};

fs::path ScreenReachTest::s_save;
fs::path ScreenReachTest::s_strongSave;

TEST_P(ScreenReachTest, OpensByTapsAndEveryButtonTakesItsTap) {
    const Screen& screen = GetParam();
    GameRun run(m_saveDir);
    ASSERT_TRUE(run.launched());
    const std::string roadFault = playRoad(run, std::string(kToHall) + screen.road);
    ASSERT_EQ(roadFault, "") << screen.name;
    run.step(60);  // the screen rests a second
    // A tap that met no widget left the road.
    for (const std::string& line : run.sandbox().logLines())
        ASSERT_EQ(line.find("no visible node"), std::string::npos) << line;

    std::vector<std::string> faults;
    std::vector<eng::ui::Button*> buttons;
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    for (const char* path : screen.panels) {
        eng::Node* panel = scene->findVisibleByPath(path);
        if (!panel) {
            faults.push_back(std::string(path) + ": not on screen");
            continue;
        }
        if (std::string f = panelFault(panel); !f.empty()) faults.push_back(std::string(path) + ": " + f);
        panel->visitInDrawOrder([&](eng::Node* n) {
            auto* b = dynamic_cast<eng::ui::Button*>(n);
            if (!b || !b->isEnabled() || !b->isTouchEnabled()) return;
            // Rows scrolled out of their list take taps only after a scroll.
            if (insideScroll(b) && !b->hitTest(b->getWorldCenter())) return;
            buttons.push_back(b);
        });
    }
    for (eng::ui::Button* b : buttons) {
        eng::RefPtr<eng::Node> keep(b);
        if (!b->isRunning() || !b->isVisibleInTree()) continue;  // a tap before closed what held it
        if (std::string f = buttonFault(run, b); !f.empty()) faults.push_back(pathOf(b) + ": " + f);
    }

    std::ostringstream report;
    for (const std::string& f : faults) report << "\n  " << f;
    if (screen.pending && !faults.empty()) GTEST_SKIP() << "known faults until " << screen.pending << ":" << report.str();
    EXPECT_TRUE(faults.empty()) << screen.name << report.str();
    if (screen.pending) std::cout << screen.name << " passes now: drop its mark (" << screen.pending << ")\n";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenReachTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& row) { return std::string(row.param.name); });

}  // namespace
