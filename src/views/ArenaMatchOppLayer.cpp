/*
 * Runs the matching screen as a chain of timed steps. update() counts down a random search delay
 * and sends E2L 98; the "ARENA_SHOW_ROBOT" record fills both sides and plays "play2", whose end
 * starts the two bars; update() then fills them and sends E2L 99 once both are full. The percent
 * of each bar doubles as its state, so setupRobotView(), showConnectBar() and update() must agree
 * on what 0, 1 to 99 and 100 mean.
 */
#include "views/ArenaMatchOppLayer.h"

#include "services/GameUtils.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr const char* kFile = "csb/pvp/pvpstart.csb";
constexpr int kOwn = 0;
constexpr int kOpponent = 1;

// Gives 0 to spread - 1; spread must be positive, as it is the divisor.
long drawn(long spread) { return std::labs(lrand48()) % spread; }

std::string pvp(const std::string& file) { return GameUtils::format("ui/pvp/%s", file.c_str()); }

// Holds references into the record, so a Side must not outlive the call it is built for.
struct Side {
    const std::string& jobImg;
    const std::string& name;
    int force;
    const std::string (&petImg)[3];
    const std::string (&petName)[3];
    const std::string& swordImg;
    const std::string& swordName;
};

// An image with its name, hidden without an image.
void showNamed(eng::Node* image, const std::string& file, const std::string& name) {
    views::setShown(image, !file.empty());
    if (file.empty()) return;
    views::setImage(image, pvp(file));
    views::setText(views::lookupNode(image, "name_text", kFile), name);
}

void showSide(eng::Node* root, const char* prefix, const Side& side) {
    // Joins the side's prefix to a node name, so "left_" and "job_icon" look up "left_job_icon"
    // and one routine serves both halves of the layout.
    const auto at = [root, prefix](const std::string& name) {
        return views::lookupNode(root, GameUtils::format("%s%s", prefix, name.c_str()), kFile);
    };
    eng::Node* job = at("job_icon");
    views::setImage(job, pvp(side.jobImg));
    views::setNumber(views::lookupNode(job, "force_text", kFile), side.force);
    views::setText(views::lookupNode(job, "name_text", kFile), side.name);
    showNamed(at("sword_img"), side.swordImg, side.swordName);
    for (int k = 0; k < 3; ++k)
        showNamed(at(GameUtils::format("pet%d_img", k + 1)), side.petImg[k], side.petName[k]);
}

}  // namespace

ArenaMatchOppLayer* ArenaMatchOppLayer::create() {
    auto* layer = new (std::nothrow) ArenaMatchOppLayer();
    return eng::finishCreate(layer, layer != nullptr && layer->build());
}

bool ArenaMatchOppLayer::build() {
    if (!initWithColor({10, 10, 10, 127}, GameUtils::winSize.width, GameUtils::winSize.height)) return false;
    auto* swallow = eng::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on it goes no further to what lies
    // below this layer.
    swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(swallow, this);
    m_tree = views::loadCentred(kFile);
    addChild(m_tree.node);
    const char* prefixes[2] = {"left_", "right_"};
    for (int side = kOwn; side <= kOpponent; ++side) {
        m_bars[side].bar = views::lookup<eng::ui::LoadingBar>(
            m_tree.node, GameUtils::format("%sjob_icon/bar_bg/bar", prefixes[side]), kFile);
    }
    views::playLoop(m_tree.timeline, "play1");
    // drawn(5) is 0 to 4, so the wait is a whole 1 to 5 seconds, never 0, which update() reads as
    // already asked.
    m_searchDelay = static_cast<float>(drawn(5) + 1);
    m_listeners.add("ARENA_SHOW_ROBOT",
                    [this](const void* r) { setupRobotView(*static_cast<const __L2E_ARENA_SHOW_ROBOT*>(r)); });
    scheduleUpdate();
    return true;
}

void ArenaMatchOppLayer::onEnter() {
    // The base class enters first and leaves last, so the record listeners are active just while
    // the layer is on stage.
    eng::LayerColor::onEnter();
    m_listeners.registerAll();
}

void ArenaMatchOppLayer::onExit() {
    m_listeners.removeAll();
    eng::LayerColor::onExit();
}

void ArenaMatchOppLayer::setupRobotView(const __L2E_ARENA_SHOW_ROBOT& msg) {
    if (m_tree.timeline != nullptr) m_tree.timeline->stop();
    showSide(m_tree.node, "left_",
             {msg.ownJobImg, msg.ownName, msg.ownForce, msg.ownPetImg, msg.ownPetName, msg.ownSwordImg, msg.ownSwordName});
    showSide(m_tree.node, "right_",
             {msg.oppJobImg, msg.oppName, msg.oppForce, msg.oppPetImg, msg.oppPetName, msg.oppSwordImg, msg.oppSwordName});
    for (Bar& b : m_bars) {
        // Percent 0 keeps update() away from the bars while "play2" runs; showConnectBar()
        // releases them when it ends.
        b.percent = 0;
        if (b.bar != nullptr) b.bar->setPercent(0.f);
    }
    views::playOnce(m_tree.timeline, "play2", [this] { showConnectBar(); });
}

void ArenaMatchOppLayer::showConnectBar() {
    // The own bar takes 3 to 6 seconds and the opponent's 4 to 7, drawn separately, so either may
    // finish first.
    m_bars[kOwn].duration = static_cast<float>(drawn(4) + 3);
    m_bars[kOpponent].duration = static_cast<float>(drawn(4) + 4);
    for (Bar& b : m_bars) {
        // 1 is the start signal: update() skips a bar at 0. The durations are set before this, as
        // update() divides by them.
        b.percent = 1;
        b.elapsed = 0.f;
    }
}

void ArenaMatchOppLayer::update(float dt) {
    if (m_searchDelay > 0.f) {
        m_searchDelay -= dt;
        if (m_searchDelay <= 0.f) {
            // Set to exactly 0 so the outer test fails from now on and the request goes out once.
            m_searchDelay = 0.f;
            views::sendId(98);
        }
    }
    bool filling = false;
    for (Bar& b : m_bars) {
        // Skips idle bars (0) and full ones (100); a bar that fills first waits here at 100 for
        // the other.
        if (b.percent < 1 || b.percent > 99) continue;
        filling = true;
        b.elapsed += dt;
        // The lower bound matters: 0.016 s of a 4 s duration computes to 0, which would mean idle
        // and stop the bar for good. With durations of 3 and 5 seconds, the bars stand at 100 and
        // 60 after 3 seconds.
        b.percent = std::clamp(static_cast<int>(b.elapsed * 100.f / b.duration), 1, 100);
        if (b.bar != nullptr) b.bar->setPercent(static_cast<float>(b.percent));
    }
    // filling was set before the percents moved, so the frame in which the last bar reaches 100
    // still passes.
    if (!filling || m_bars[kOwn].percent != 100 || m_bars[kOpponent].percent != 100) return;
    // Both full: once, as the idle percents stop the work.
    for (Bar& b : m_bars) b.percent = 0;
    views::sendId(99);
}
