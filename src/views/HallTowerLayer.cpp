/*
 * Shows the tower from its opening record and keeps it current from the answers to its own
 * requests. The buttons only send ids; the listeners receive the results, show a message on a
 * nonzero result and otherwise update the floor card, the markers or the sweep popup. m_sweepState
 * and m_seconds tie the sweep parts together: records set them, update counts the seconds down,
 * and the popup's button chooses its request from the state. The column must be built before
 * markers are shown, because showMarkers works on the map that buildColumn fills.
 */
#include "views/HallTowerLayer.h"

#include "services/GameUtils.h"
#include "services/TimeUtil.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

#include <cmath>

namespace {

constexpr int kTowerLayer = 14;
// Vertical distance between two body pieces; the column's positions and its scroll height both
// depend on it.
constexpr float kBodyHeight = 203.f;

}  // namespace

LayerFrame HallTowerLayer::frame() {
    LayerFrame f;
    f.file = "csb/tower/tower.csb";
    f.layerId = kTowerLayer;
    f.loopAfterIn = "play";
    return f;
}

bool HallTowerLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    m_column = find<eng::ui::ScrollView>("bg_img/left_bg/tower_scroll");
    // The three buttons below change nothing on screen themselves, so a refused request needs no
    // undoing.
    bindClick(find("bg_img/left_bg/start_button"), [](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendId(89);
    });
    bindClick(find("bg_img/left_bg/reset_button"), [](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendId(90);
    });
    bindClick(find("bg_img/left_bg/sweep_button"), [](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendId(87);
    });
    m_rightPanel = find("bg_img/right_bg");

    listen("SHOW_TOWER_SWEEP", [this](const void* r) { showSweep(*static_cast<const __L2E_SHOW_TOWER_SWEEP*>(r)); });
    listen("RESET_TOWER", [this](const void* r) { onReset(*static_cast<const __L2E_RESET_TOWER*>(r)); });
    listen("START_TOWER_SWEEP",
           [this](const void* r) { onStartSweep(*static_cast<const __L2E_START_TOWER_SWEEP*>(r)); });
    // Completing and speeding up a sweep end in the same state, so both records share onSweepEnded
    // and differ only in their message key.
    listen("COMPLETE_TOWER_SWEEP", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_COMPLETE_TOWER_SWEEP*>(r);
        onSweepEnded(msg.result, msg.sweepState, "complete_sweep_tower_err%d");
    });
    listen("TOWER_TAKE_REWARD",
           [this](const void* r) { onTakeReward(*static_cast<const __L2E_TOWER_TAKE_REWARD*>(r)); });
    listen("SPEEDUP_TOWER_SWEEP", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_SPEEDUP_TOWER_SWEEP*>(r);
        onSweepEnded(msg.result, msg.sweepState, "speedup_sweep_tower_err%d");
    });
    // Replaces the local countdown with the received seconds. The sweep state is not touched, so
    // counting continues from the new value only while the state is 1.
    listen("UPDATE_TOWER_SWEEP_SEC", [this](const void* r) {
        m_seconds = static_cast<float>(static_cast<const __L2E_UPDATE_TOWER_SWEEP_SEC*>(r)->seconds);
        views::setText(m_cdText, TimeUtil::timeFormatToHMS(static_cast<std::int64_t>(m_seconds)));
    });
    scheduleUpdate();
    return true;
}

// The order matters: buildColumn fills the marker map before showMarkers reads it, and
// m_sweepState is set before the popup opens. With a null record only the opening animation plays.
void HallTowerLayer::setupView(const __L2E_SHOW_HALL_TOWER* msg) {
    if (msg != nullptr) {
        showFloorCard(*msg, msg->currentFloor);
        buildColumn(msg->openCount, msg->currentFloor);
        showMarkers(msg->currentFloor, msg->stageLabel);
        m_sweepState = msg->sweepState;
        // States 1 and 2 bring the popup back at once, so a running sweep or an uncollected reward
        // is in front when the screen opens. State 0 opens none.
        if (msg->sweepState != 0) openSweep(msg->sweepState, msg->sweepSeconds, msg->speedupPrice, msg->sweepRewards);
        // The popup shows the record's seconds; its opening asks the timer for the true value.
        m_seconds = static_cast<float>(msg->sweepSeconds);
    }
    playIn();
}

// Serves the opening, reset and reward records, which carry the same card fields under the same
// names. The floor is passed separately because a reset shows floor 1 without reading it from its
// record.
template <class Card>
void HallTowerLayer::showFloorCard(const Card& card, int floor) {
    views::setText(find("bg_img/right_bg/title_bg/title_text"),
                   GameUtils::format(views::text("tower_flord").c_str(), floor));
    views::setText(find("bg_img/right_bg/monster_name_bg/name_text"), card.name);
    views::setText(find("bg_img/right_bg/descript_bg/descript_text"), card.description);
    views::setNumber(find("bg_img/right_bg/bounds_bg/gold_bg/gold_count"), card.gold);
    views::setNumber(find("bg_img/right_bg/bounds_bg/exp_bg/exp_count"), card.exp);
    eng::Node* gem = find("bg_img/right_bg/bounds_bg/stone_bg");
    views::setNumber(findIn(gem, "stone_count"), card.gemCount);
    views::setImage(gem, GameUtils::format("ui/common/%s", card.gemIcon.c_str()));

    eng::Node* platform = findIn(m_rightPanel, "platform_node");
    if (platform == nullptr) return;
    // The previous monster goes first; otherwise each new card would add another one on the same
    // spot.
    platform->removeAllChildren();
    // The animation file has to be registered before the armature can be created by its name. If
    // creation fails, the platform stays empty and the rest of the card is still right.
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(
        GameUtils::format("actor/%s.ExportJson", card.animation.c_str()));
    if (eng::Armature* monster = eng::Armature::create(card.animation)) {
        monster->setScale(0.7f);
        monster->getAnimation()->play("wait", -1, 1);
        platform->addChild(monster, 10);
    }
}

// Stacks one base piece and a number of body pieces, each with two floor markers tagged 1 and 2.
// The base holds floors 1 and 2, and body k holds floors 2k+1 and 2k+2.
void HallTowerLayer::buildColumn(int openCount, int currentFloor) {
    // The map holds plain pointers into the column, so old entries are dropped before new pieces
    // register theirs.
    m_markers.clear();
    if (m_column == nullptr) return;
    const float x = m_column->getContentSize().width / 2.f;
    const auto addPiece = [&](const char* file, float y, int firstFloor) {
        const views::StudioTree piece = views::loadTree(file);
        if (piece.node == nullptr) return;
        // With the anchor at the bottom centre, y is the lower edge of the piece, which lets the
        // heights below simply add up.
        piece.node->setAnchorPoint({0.5f, 0.f});
        piece.node->setPosition({x, y});
        m_column->addChild(piece.node);
        views::playLoop(piece.timeline, "play");
        eng::Node* bg = views::lookupNode(piece.node, "bg_img", file);
        for (int k = 1; k <= 2; ++k) {
            // Tag k stands for floor firstFloor + k - 1: in the first body, which starts at 3, tag
            // 2 is floor 4. A missing marker gets no entry, so lookups must expect gaps.
            if (eng::Node* marker = bg != nullptr ? bg->getChildByTag(k) : nullptr) m_markers[firstFloor + k - 1] = marker;
        }
    };
    addPiece("csb/tower/tower_base.csb", 0.f, 1);
    // This is body 1: 283 equals 203 * 1 + 80, the loop's formula for k = 1, which is why the loop
    // starts at 2. It is placed even when openCount is 1.
    addPiece("csb/tower/tower_body.csb", 283.f, 3);
    // With openCount 10, m is 4, and bodies 2 to 4 stand at 486, 689 and 892 for floors 5 to 10.
    // An openCount of 9 gives the same column, since pieces come in pairs of floors.
    const int m = (openCount - 1) / 2;
    for (int k = 2; k <= m; ++k) addPiece("csb/tower/tower_body.csb", kBodyHeight * k + 80.f, 2 * k + 1);
    const float width = std::floor(m_column->getInnerContainerSize().width);
    // The height ends at the top of the last body: for m = 4 it is 486 + 203 * 3 = 1095, which is
    // 892 + 203. It must be set before the jumps below, which depend on it.
    m_column->setInnerContainerSize({width, m < 1 ? 486.f : 486.f + kBodyHeight * (m - 1)});
    if (currentFloor == 1) {
        m_column->jumpToBottom();
    } else {
        m_column->jumpToTop();
    }
}

// Works in two passes: first every marker returns to its plain look, then the current floor is
// decorated. Markers from an earlier current floor therefore need no separate clearing.
void HallTowerLayer::showMarkers(int currentFloor, const std::string& stageLabel) {
    const char* file = "csb/tower/tower_body.csb";
    for (const auto& [floor, marker] : m_markers) {
        for (const char* child : {"focus", "guang", "Image_4", "title_text"})
            views::setShown(views::lookupNode(marker, child, file), false);
        // Floor 1 and each fifth floor keep a title plate; in a column of ten these are 1, 5 and
        // 10.
        if (floor == 1 || floor % 5 == 0) {
            views::setShown(views::lookupNode(marker, "Image_4", file), true);
            eng::Node* title = views::lookupNode(marker, "title_text", file);
            views::setShown(title, true);
            views::setText(title, GameUtils::format(views::text("tower_node_flord").c_str(), floor));
        }
    }
    const auto current = m_markers.find(currentFloor);
    if (current == m_markers.end()) return;  // a floor outside the column
    eng::Node* marker = current->second;
    views::setShown(views::lookupNode(marker, "focus", file), true);
    views::setShown(views::lookupNode(marker, "guang", file), true);
    // Runs after the general pass, so the label wins over the floor title: on floor 5 a stage
    // label replaces the plate's text. An empty label leaves whatever the first pass showed.
    if (!stageLabel.empty()) {
        views::setShown(views::lookupNode(marker, "Image_4", file), true);
        eng::Node* title = views::lookupNode(marker, "title_text", file);
        views::setShown(title, true);
        views::setText(title, stageLabel);
    }
}

// ---- the sweep popup ----

void HallTowerLayer::openSweep(int state, int seconds, int price, const std::map<std::string, std::int32_t>& rewards) {
    // An open popup is reused and only refilled, so its handlers are bound once. The widget
    // pointers taken here stay valid until closeSweep's callback clears them.
    if (m_popup == nullptr) {
        m_popup = views::DimPopup::open(this, "csb/tower/tower_get.csb");
        // Without a popup the call ends before it changes the sweep state.
        if (m_popup == nullptr) return;
        m_popup->bindButton("close_button", [this] { clickCloseSweep(); });
        m_popup->bindButton("start_button", [this] { clickSweepAction(); });
        m_actionButton = m_popup->find("start_button");
        m_priceImg = m_actionButton != nullptr ? m_popup->find("start_button/price_img") : nullptr;
        m_priceText = m_actionButton != nullptr ? m_popup->find("start_button/price_text") : nullptr;
        m_cdPanel = m_popup->find("sweep_cd_text");
        m_cdText = m_popup->find("sweep_cd_text/cd_text");
        // The end of its "in" asks the timer for the true countdown of a running sweep.
        views::playOnce(m_popup->timeline(), "in", [this] {
            // The state is read when the animation ends, not when it starts, so a sweep that
            // changed in between is judged by its latest state.
            if (m_sweepState == 1) views::sendId(93);
        });
    }
    setSweepAction(state, price, seconds);
    m_sweepState = state;
    if (auto* list = m_popup->find<eng::ui::ListView>("reward_list")) {
        // Rewards are shown as a whole set, so the old cells go before the new ones are added.
        list->removeAllItems();
        for (const auto& [file, amount] : rewards) {
            const views::StudioTree cell = views::loadTree("csb/tower/tower_get2.csb");
            eng::Node* image = views::lookupNode(cell.node, "Image_1", "csb/tower/tower_get2.csb");
            if (image == nullptr) continue;
            // Removing the image from its cell could drop its last reference. The extra one keeps
            // it alive until the list holds it, and the release below gives that reference back.
            image->retain();
            image->removeFromParent();
            views::setImage(image, GameUtils::format("ui/common/%s", file.c_str()));
            views::setNumber(views::lookupNode(image, "Text_1_0", "csb/tower/tower_get2.csb"), amount);
            list->pushBackCustomItem(image);
            image->release();
        }
    }
}

// Sets only the look; callers store m_sweepState themselves. Price and seconds are used in state 1
// alone, so other states may pass zeros. A state outside 0 to 2 changes nothing, which also
// protects the title array.
void HallTowerLayer::setSweepAction(int state, int price, int seconds) {
    static const char* const kTitles[] = {"start_sweep", "speedup_sweep", "take_sweep_reward"};
    if (state < 0 || state > 2) return;
    if (auto* button = dynamic_cast<eng::ui::Button*>(m_actionButton)) button->setTitleText(views::text(kTitles[state]));
    const bool sweeping = state == 1;
    views::setShown(m_priceImg, sweeping);
    views::setShown(m_priceText, sweeping);
    views::setShown(m_cdPanel, sweeping);
    if (sweeping) {
        views::setNumber(m_priceText, price);
        views::setText(m_cdText, TimeUtil::timeFormatToHMS(seconds));
    }
}

void HallTowerLayer::clickSweepAction() {
    views::playEffect("click.mp3");
    // Indexed by state in the same order as the titles in setSweepAction: 0 sends 88, 1 sends 92
    // and 2 sends 91. The two arrays must be changed together.
    static const int kRequests[] = {88, 92, 91};
    if (m_sweepState >= 0 && m_sweepState <= 2) views::sendId(kRequests[m_sweepState]);
}

void HallTowerLayer::clickCloseSweep() {
    if (m_sweepState != 0) {
        clickClose();  // while a sweep runs or waits, its popup closes the whole screen
        return;
    }
    closeSweep();
}

void HallTowerLayer::closeSweep() {
    // A second call during the closing animation is ignored, so the popup is not closed twice.
    if (m_popup == nullptr || m_popup->isClosing()) return;
    // The pointers are cleared only in the callback, since the popup and its widgets still exist
    // while it closes.
    m_popup->close(true, [this] {
        m_popup = nullptr;
        m_actionButton = m_priceImg = m_priceText = m_cdPanel = m_cdText = nullptr;
    });
}

void HallTowerLayer::showSweep(const __L2E_SHOW_TOWER_SWEEP& msg) {
    if (msg.result != 0) {
        toastCode("start_sweep_tower_err%d", msg.result);
        return;
    }
    openSweep(msg.sweepState, msg.sweepSeconds, msg.speedupPrice, msg.sweepRewards);
    if (msg.sweepState == 1) m_seconds = 1.f;
}

void HallTowerLayer::onStartSweep(const __L2E_START_TOWER_SWEEP& msg) {
    if (msg.result != 0) {
        toastCode("start_sweep_tower_err%d", msg.result);
        return;
    }
    // State and seconds are stored together, because update starts counting from m_seconds as soon
    // as the state is 1.
    m_sweepState = msg.sweepState;
    m_seconds = static_cast<float>(msg.sweepSeconds);
    setSweepAction(1, msg.speedupPrice, msg.sweepSeconds);
}

// On a refusal the state and the countdown stay as they were. On success the popup remains open
// and offers the reward, with the price and the countdown hidden.
void HallTowerLayer::onSweepEnded(int result, int state, const char* errorKey) {
    if (result != 0) {
        toastCode(errorKey, result);
        return;
    }
    m_sweepState = state;
    m_seconds = 0.f;
    setSweepAction(2, 0, 0);
}

void HallTowerLayer::onTakeReward(const __L2E_TOWER_TAKE_REWARD& msg) {
    if (msg.result != 0) {
        toastCode("complete_sweep_tower_err%d", msg.result);
        return;
    }
    // The state is stored before the popup closes, so a tap during the closing animation already
    // sees the new one. The column is not rebuilt; only the card and the markers move.
    m_sweepState = msg.sweepState;
    closeSweep();
    showFloorCard(msg, msg.currentFloor);
    showMarkers(msg.currentFloor, msg.stageLabel);
    if (m_column != nullptr) m_column->jumpToTop();
}

void HallTowerLayer::onReset(const __L2E_RESET_TOWER& msg) {
    if (msg.result != 0) {
        toastCode("reset_tower_err%d", msg.result);
        return;
    }
    // A reset returns to floor 1, so the card, the markers and the scroll position all go back to
    // the bottom of the existing column.
    showFloorCard(msg, 1);
    showMarkers(1, msg.stageLabel);
    if (m_column != nullptr) m_column->jumpToBottom();
}

void HallTowerLayer::update(float dt) {
    HallLayer::update(dt);
    if (m_sweepState != 1) return;
    m_seconds -= dt;
    // Held at zero so the text never shows a negative time: 0.01 s left and a 0.016 s frame give
    // 0, and the state then becomes 2, which stops the counting.
    if (m_seconds <= 0.f) m_seconds = 0.f;
    views::setText(m_cdText, TimeUtil::timeFormatToHMS(static_cast<std::int64_t>(m_seconds)));
    // The countdown only changes the state; the button waits for the end record.
    if (m_seconds <= 0.f) m_sweepState = 2;
}
