/*
 * Turns each answer event into widget updates plus an animation on the current stand, and lets the
 * end of that animation send the next request. The chain goes 75 (start), 76 after confirmStage,
 * 77 after confirmFighter, 78 after provFight, then 79 after provWin or 80 after provLose. m_stage
 * picks the stand and timeline the handlers work on, so it has to be set before the fill and play
 * helpers run. nextOrIdle reads m_stopRequested between steps, and goIdle clears it together with
 * m_running. Buying tickets runs apart from the chain, through a popup kept in m_buy.
 */
#include "views/HallProvLayer.h"

#include "services/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace {

constexpr int kProvLayer = 15;
constexpr int kStars = 5;
constexpr const char* kStandTimeline = "csb/proving/provingpoint.csb";
constexpr const char* kRewardFile = "csb/proving/provingget.csb";
constexpr const char* kBuyFile = "csb/proving/roll.csb";
constexpr int kTicketPrice = 10;

// "hp_text" = the percent of max hp, the bar at the same; a max of 0 shows 0 %.
void showHp(eng::Node* side, int hp, int maxHp, const std::string& file) {
    // Integer division drops the fraction: 250 of 300 gives 83, and 1 of 300 gives 0 although some
    // hp is left.
    const int percent = maxHp > 0 ? hp * 100 / maxHp : 0;
    eng::Node* bar = views::lookupNode(side, "hp_bar", file);
    if (auto* loading = dynamic_cast<eng::ui::LoadingBar*>(bar)) loading->setPercent(static_cast<float>(percent));
    views::setText(views::lookupNode(bar, "hp_text", file), GameUtils::format("%d%%", percent));
}

// The stars are children tagged 1 to 5: level 3 shows tags 1 to 3 and hides 4 and 5. Hiding
// matters as much as showing, because the same stand is filled again with other levels.
void showStars(eng::Node* side, int level) {
    if (side == nullptr) return;
    for (int j = 1; j <= kStars; ++j) views::setShown(side->getChildByTag(j), j <= level);
}

void setTitle(eng::Node* button, const char* key) {
    if (auto* b = dynamic_cast<eng::ui::Button*>(button)) b->setTitleText(views::text(key));
}

}  // namespace

LayerFrame ProvLayer::frame() {
    LayerFrame f;
    f.file = "csb/proving/proving.csb";
    f.layerId = kProvLayer;
    return f;
}

// The range test keeps a stage number taken from a message from indexing past the array. A stage
// in range still gives nullptr when buildView found no node for it, so callers must test the
// result.
eng::Node* ProvLayer::stand(int stage) const {
    return stage >= 1 && stage <= kStands ? m_stands[static_cast<std::size_t>(stage)] : nullptr;
}

eng::Timeline* ProvLayer::standTimeline(int stage) const {
    return stage >= 1 && stage <= kStands ? m_timelines[static_cast<std::size_t>(stage)] : nullptr;
}

bool ProvLayer::buildView() {
    // During a run, closing, resetting and buying do nothing. The start button has no such test,
    // because clickStart takes a press during a run as the stop request.
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) {
        if (!m_running) clickClose();
    });
    m_startButton = find("bg_img/start_button");
    bindClick(m_startButton, [this](eng::Ref*) { clickStart(); });
    bindClick(find("bg_img/reset_button"), [this](eng::Ref*) {
        views::playEffect("click.mp3");
        if (!m_running) views::sendId(81);
    });
    bindClick(find("bg_img/add_ticket_button"), [this](eng::Ref*) {
        views::playEffect("click.mp3");
        if (!m_running) clickAddTicket();
    });
    m_ticketText = find("bg_img/ticket_count_text");
    m_resetText = find("bg_img/reset_count_text");
    m_fighters = find<eng::ui::ListView>("bg_img/fighter_list");
    m_scroll = find<eng::ui::ScrollView>("bg_img/stage_scroll");
    for (int k = 1; k <= kStands; ++k) {
        eng::Node* s = m_scroll != nullptr ? findIn(m_scroll, GameUtils::format("#%d", k)) : nullptr;
        if (s == nullptr) continue;
        m_stands[static_cast<std::size_t>(k)] = s;
        eng::Timeline* timeline = eng::StudioLoader::createTimeline(kStandTimeline);
        // Each stand runs its own timeline made from the same file, so one can play its duel while
        // the others hold "stand".
        s->runAction(timeline);
        m_timelines[static_cast<std::size_t>(k)] = timeline;
        views::playOnce(timeline, "stand");
        views::setText(findIn(s, "stage_text"), GameUtils::format(views::text("prov_stage").c_str(), k));
    }

    m_reward = eng::Layer::create();
    m_rewardTree = views::loadTree(kRewardFile);
    m_rewardTree.node->setAnchorPoint({0.5f, 0.5f});
    m_reward->addChild(m_rewardTree.node);
    m_reward->setVisible(false);
    addChild(m_reward, 100);

    // Records arrive as untyped pointers and the cast is unchecked, so the event name and the
    // struct in each handler must stay paired.
    listen("CONFIRM_PROV_STAGE", [this](const void* r) { confirmStage(*static_cast<const __L2E_CONFIRM_PROV_STAGE*>(r)); });
    listen("CONFIRM_PROV_FIGHTER",
           [this](const void* r) { confirmFighter(*static_cast<const __L2E_CONFIRM_PROV_FIGHTER*>(r)); });
    listen("PROV_FIGHT", [this](const void* r) { provFight(*static_cast<const __L2E_PROV_FIGHT*>(r)); });
    listen("PROV_WIN", [this](const void* r) { provWin(*static_cast<const __L2E_PROV_WIN*>(r)); });
    listen("PROV_LOSE", [this](const void* r) { provLose(*static_cast<const __L2E_PROV_LOSE*>(r)); });
    listen("PROV_RESET", [this](const void* r) { provReset(*static_cast<const __L2E_PROV_RESET*>(r)); });
    listen("PROV_ADD_TICKET", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_PROV_ADD_TICKET*>(r);
        if (msg.result != 0) {
            toast("diamond_not_enough");
            return;
        }
        views::setNumber(m_ticketText, msg.tickets);
    });
    listen("PROV_REFRESH_RESET",
           [this](const void* r) { views::setNumber(m_resetText, static_cast<const __L2E_PROV_REFRESH_RESET*>(r)->resets); });
    return true;
}

void ProvLayer::setupView(const __L2E_SHOW_HALL_PROV* msg) {
    // A null message skips the filling, but the run flags are still reset and the entrance still
    // plays.
    if (msg != nullptr) {
        views::setNumber(m_ticketText, msg->tickets);
        views::setNumber(m_resetText, msg->resets);
        // fillStand finds its stand through m_stage, so this assignment has to come first.
        m_stage = msg->stage;
        if (!fillStand({msg->guardHp, msg->guardMaxHp, msg->guardLevel, msg->guardIcon, msg->dropGold, msg->dropStone}, true))
            eng::log("ProvLayer: stage %d names no stand", m_stage);
        showFighters(*msg);
        // Names count from 0 and stands from 1, so stageIcons[0] goes to stand 1. Taking the
        // smaller size bounds both sides: 60 names stop at stand 50, and 12 names leave stands 13
        // to 50 as they are.
        const std::size_t icons = std::min<std::size_t>(msg->stageIcons.size(), kStands);
        for (std::size_t k = 1; k <= icons; ++k) {
            if (auto* sprite = dynamic_cast<eng::Sprite*>(findIn(m_stands[k], "Sprite_1")))
                sprite->setTexture(GameUtils::format("ui/proving/%s", msg->stageIcons[k - 1].c_str()));
        }
    }
    m_running = false;
    m_stopRequested = false;
    playIn();
}

bool ProvLayer::fillStand(const Guard& guard, bool loop) {
    eng::Node* s = stand(m_stage);
    if (s == nullptr) return false;
    views::setNumber(findIn(s, "bounds_bg/gold_count_text"), guard.gold);
    views::setNumber(findIn(s, "bounds_bg/stone_count_text"), guard.stone);
    eng::Node* defence = findIn(s, "defence_bg");
    views::setImage(findIn(defence, "icon"), GameUtils::format("ui/dungeons/%s", guard.icon.c_str()));
    showHp(defence, guard.hp, guard.maxHp, frameSetup().file);
    showStars(defence, guard.level);
    // confirmStage passes false because it plays "play" once itself, with an end callback that
    // carries the chain on.
    if (loop) views::playLoop(standTimeline(m_stage), "play");
    centre(m_stage);
    return true;
}

void ProvLayer::centre(int stage) {
    eng::Node* s = stand(stage);
    if (s == nullptr || m_scroll == nullptr) return;
    // Puts the stand in the middle of the view where the scroll range allows. With a view of 800
    // and an inner width of 4800 the range is 4000, so a stand at x 2400 gives (2400 - 400) * 100
    // / 4000 = 50 %. A stand at x 200 gives a negative value, which is clamped to 0.
    const int view = static_cast<int>(m_scroll->getContentSize().width);
    const int range = static_cast<int>(m_scroll->getInnerContainerSize().width) - view;
    // An inner container no wider than the view has nowhere to scroll.
    const int percent = range > 0 ? std::clamp((static_cast<int>(s->getPositionX()) - view / 2) * 100 / range, 0, 100) : 0;
    m_scroll->jumpToPercentHorizontal(static_cast<float>(percent));
}

void ProvLayer::showFighters(const __L2E_SHOW_HALL_PROV& msg) {
    if (m_fighters == nullptr) return;
    eng::Node* tpl = m_fighters->getChildByName("icon_img");
    if (tpl == nullptr) {
        eng::log("%s: no widget bg_img/fighter_list/icon_img", frameSetup().file);
        return;
    }
    // The template is a child of the list that is about to be emptied. The extra reference keeps
    // it alive for cloning and is given back after the loop, so a return added in between would
    // leak it.
    tpl->retain();
    m_fighters->removeAllItems();
    for (int i = 0; i < kProvFighters; ++i) {
        eng::Node* item = tpl->clone();
        // The pet id becomes the tag by which provLose and provReset find this item again.
        item->setTag(msg.fighterPetId[i]);
        views::setImage(item, GameUtils::format("ui/common/%s", msg.fighterIcon[i].c_str()));
        markFighter(item, msg.locked[i] == 1, msg.alive[i] == 1);
        m_fighters->pushBackCustomItem(item);
    }
    tpl->release();
}

void ProvLayer::markFighter(eng::Node* item, bool locked, bool alive) {
    if (item == nullptr) return;
    // Locked outranks knocked out: a locked fighter is grey and shows no dead flags, even when
    // alive is false.
    item->setColor(locked ? eng::Color3B::GRAY : eng::Color3B::WHITE);
    for (const char* flag : {"dead_flag1", "dead_flag2"}) views::setShown(item->getChildByName(flag), !locked && !alive);
}

// ---- the run ----

void ProvLayer::goIdle() {
    // The stand's animation is left alone here, so a caller that stops on a one-shot section also
    // calls backToPlay.
    m_running = false;
    m_stopRequested = false;
    setTitle(m_startButton, "start_prov");
}

void ProvLayer::backToPlay() {
    eng::Timeline* timeline = standTimeline(m_stage);
    if (timeline == nullptr) return;
    // Drops the end callback of the section played before, so that the loop can't set off a chain
    // step again.
    timeline->clearEndCallbacks();
    views::playLoop(timeline, "play");
}

eng::Timeline* ProvLayer::currentTimeline() {
    eng::Timeline* timeline = standTimeline(m_stage);
    if (timeline == nullptr) {
        eng::log("ProvLayer: stage %d names no stand", m_stage);
        // Without a timeline no animation end would ever come to carry the chain on, so the run is
        // ended here and the button gets its start title back.
        goIdle();
    }
    return timeline;
}

void ProvLayer::playStand(const char* section, std::function<void()> next) {
    // When there is no timeline, next is dropped and no further request goes out.
    if (eng::Timeline* timeline = currentTimeline()) views::playOnce(timeline, section, std::move(next));
}

// toPlay is false for callers that have already gone back to the loop, such as confirmStage and
// provLose. The others leave the stand on its last section while the next answer is awaited.
void ProvLayer::nextOrIdle(int request, bool toPlay) {
    if (!m_stopRequested) {
        views::sendId(request);
        return;
    }
    goIdle();
    if (toPlay) backToPlay();
}

void ProvLayer::clickStart() {
    views::playEffect("click.mp3");
    if (m_running) {
        // Nothing is cancelled at once: the button keeps its stop title until a later nextOrIdle
        // sees the flag and calls goIdle.
        m_stopRequested = true;
        return;
    }
    setTitle(m_startButton, "stop_prov");
    // The flags are set before the request goes out, so an answer handled straight away already
    // finds the run started.
    m_running = true;
    m_stopRequested = false;
    views::sendId(75);
}

void ProvLayer::confirmStage(const __L2E_CONFIRM_PROV_STAGE& msg) {
    if (msg.result != 0) {
        toastCode("prov_stage_err%d", msg.result);
        goIdle();
        backToPlay();
        return;
    }
    if (msg.stage != m_stage) {
        // The stand being left must go back to "stand" before m_stage changes, since the lookup
        // goes through m_stage.
        views::playOnce(standTimeline(m_stage), "stand");
        m_stage = msg.stage;
    }
    if (!fillStand({msg.guardHp, msg.guardMaxHp, msg.guardLevel, msg.guardIcon, msg.dropGold, msg.dropStone}, false)) {
        currentTimeline();  // logs and goes idle
        return;
    }
    playStand("play", [this] {
        backToPlay();
        nextOrIdle(76, false);
    });
}

void ProvLayer::confirmFighter(const __L2E_CONFIRM_PROV_FIGHTER& msg) {
    if (msg.result != 0) {
        toastCode("prov_fighter_err%d", msg.result);
        goIdle();
        backToPlay();
        return;
    }
    // Only the attacker's half is filled; the guard's half still holds what fillStand wrote for
    // this stage.
    eng::Node* attack = findIn(stand(m_stage), "attack_bg");
    views::setImage(findIn(attack, "icon_bg/icon"), GameUtils::format("ui/common/%s", msg.icon.c_str()));
    showHp(attack, msg.hp, msg.maxHp, frameSetup().file);
    showStars(attack, msg.level);
    views::setNumber(m_ticketText, msg.tickets);
    playStand("in", [this] { nextOrIdle(77, true); });
}

void ProvLayer::provFight(const __L2E_PROV_FIGHT& msg) {
    // side names the one whose hp changed: 1 updates the guard's bar and plays "fight2", any other
    // value updates the fighter's bar and plays "fight1". The bar changes before the animation
    // starts.
    const bool guardHit = msg.side == 1;
    showHp(findIn(stand(m_stage), guardHit ? "defence_bg" : "attack_bg"), msg.hp, msg.maxHp, frameSetup().file);
    playStand(guardHit ? "fight2" : "fight1", [this] {
        if (eng::Timeline* timeline = standTimeline(m_stage)) timeline->clearEndCallbacks();
        nextOrIdle(78, true);
    });
}

void ProvLayer::provWin(const __L2E_PROV_WIN& msg) {
    eng::Node* panel = views::lookupNode(m_rewardTree.node, "bg_img", kRewardFile);
    views::setNumber(views::lookupNode(panel, "gold_img/count_text", kRewardFile), msg.dropGold);
    views::setNumber(views::lookupNode(panel, "stone_img/count_text", kRewardFile), msg.dropStone);
    // Three animations follow one another: "cha2", then "win" on the stand, then the reward panel.
    // The stand is already looping again while the reward plays over it.
    playStand("cha2", [this] {
        playStand("win", [this] {
            backToPlay();
            m_reward->setVisible(true);
            // The reward's end always asks on: a stop is honoured at the next step.
            views::playOnce(m_rewardTree.timeline, "play", [this] {
                m_reward->setVisible(false);
                if (m_rewardTree.timeline != nullptr) m_rewardTree.timeline->stop();
                views::sendId(79);
            });
        });
    });
}

void ProvLayer::provLose(const __L2E_PROV_LOSE& msg) {
    // Pet ids are 1 to 10; another id only skips its marks.
    if (msg.petId >= 1 && msg.petId <= kProvFighters && m_fighters != nullptr) {
        if (eng::Node* item = m_fighters->getChildByTag(msg.petId)) {
            for (const char* flag : {"dead_flag1", "dead_flag2"}) views::setShown(item->getChildByName(flag), true);
        }
    }
    playStand("cha1", [this] {
        playStand("lose", [this] {
            backToPlay();
            nextOrIdle(80, false);
        });
    });
}

void ProvLayer::provReset(const __L2E_PROV_RESET& msg) {
    if (msg.result != 0) {
        toastCode("prov_reset_err%d", msg.result);
        return;
    }
    // A refused reset returns above this line, so the stage, the guard and the fighters' marks
    // stay as they were.
    views::setNumber(m_resetText, msg.resets);
    m_stage = msg.stage;
    if (!fillStand({msg.guardHp, msg.guardMaxHp, msg.guardLevel, msg.guardIcon, msg.dropGold, msg.dropStone}, true))
        eng::log("ProvLayer: stage %d names no stand", m_stage);
    if (m_fighters == nullptr) return;
    // Slot i belongs to the item tagged i + 1, so locked[4] and alive[4] mark pet 5.
    for (int i = 0; i < kProvFighters; ++i)
        markFighter(m_fighters->getChildByTag(i + 1), msg.locked[i] == 1, msg.alive[i] == 1);
}

// ---- the ticket purchase ----

void ProvLayer::clickAddTicket() {
    if (m_buy != nullptr) return;  // one purchase popup at a time
    m_buy = views::DimPopup::open(this, kBuyFile, "in", views::DimPopup::Backdrop::Plain);
    if (m_buy == nullptr) return;
    // The close callback compares against this copy, so a popup that finishes closing late can't
    // clear m_buy when it already points to another one.
    views::DimPopup* popup = m_buy;
    // Has to follow the assignment of m_buy, through which setCount reaches the texts.
    setCount(1);
    m_buy->bindButton("buy_bg/reduce_button", [this] {
        views::playEffect("click.mp3");
        setCount(std::max(1, m_count - 1));
    });
    m_buy->bindButton("buy_bg/plus_button", [this] {
        views::playEffect("click.mp3");
        // Minus stops at 1, while plus has no upper bound here.
        setCount(m_count + 1);
    });
    m_buy->bindButton("buy_button", [this] {
        views::playEffect("click.mp3");
        // The popup stays open after a purchase request; the PROV_ADD_TICKET answer updates the
        // ticket text behind it or shows a toast.
        views::sendValue(82, m_count);
    });
    m_buy->bindButton("close_button", [this, popup] {
        popup->close(true, [this, popup] {
            if (m_buy == popup) m_buy = nullptr;
        });
    });
}

void ProvLayer::setCount(int count) {
    m_count = count;
    if (m_buy == nullptr) return;
    views::setNumber(m_buy->find("buy_bg/count_text"), count);
    // Three tickets show a price of 30. The request itself carries the count and not this price.
    views::setNumber(m_buy->find("buy_bg/price_text"), count * kTicketPrice);
}
