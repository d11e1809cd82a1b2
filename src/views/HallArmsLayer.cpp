/*
 * Fills and refreshes a screen built from a studio tree, and turns taps on it into numbered
 * messages. buildView looks up the widgets once and keeps them in members; setupView then draws
 * the first message in full, and the update handlers redraw the parts their answers carry. A tap
 * changes little by itself: it sends a value, and the picture moves when the answering event
 * arrives. The selected arms id and the last tapped gem level are the state that links those
 * steps, because the tips and the fill request are derived from them. The gem board is a second
 * tree on top, with its own guide and closing flag.
 */
#include "views/HallArmsLayer.h"

#include "widgets/EffectNode.h"
#include "services/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/studio/StudioLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kArmsLayer = 9;
constexpr int kBoardLayer = 10;
constexpr int kGuideFinger = 1000;
constexpr const char* kBoardFile = "csb/badge/badge2.csb";
// Ordered by kind, with kind 1 at index 0, so a new kind needs its icon at the matching place
// here.
constexpr const char* kKindIcons[kStatKinds] = {"iconshengming.png", "icongongji.png", "iconfangyu.png",
                                                "iconbaoji.png", "iconkangbao.png"};
// Guide ids of the screen's guidable buttons; -1 for a button no guide ever names.
constexpr int kGuideArms1 = 1;
constexpr int kGuideGemLevel1 = 2;
constexpr int kGuideSocket1 = 3;
constexpr int kGuideClose = 4;
constexpr int kNotGuided = -1;

std::string common(const std::string& file) { return GameUtils::format("ui/common/%s", file.c_str()); }

// The kind's icon on the image; a kind the table lacks shows none.
void showKind(eng::Node* image, int kind) {
    // Kinds count from 1. Kind 0 or one above kStatKinds hides the image, and the check also keeps
    // the index below inside the table.
    const bool known = kind >= 1 && kind <= kStatKinds;
    views::setShown(image, known);
    if (known) views::setImage(image, common(kKindIcons[kind - 1]));
}

// The text colour exists only on ui::Text, so a null label or a node of another type is left as it
// is.
void setColour(eng::Node* label, eng::Color3B colour) {
    if (auto* text = dynamic_cast<eng::ui::Text*>(label)) text->setTextColor(eng::Color4B::from(colour));
}

// Reads one entry of a list whose length comes from the message. A negative or too large index
// gives T{}, that is false for a flag and 0 for a level, so a short list simply means no tip. The
// result is returned by value, which also suits the proxy elements of vector<bool>.
template <typename T>
T flagAt(const std::vector<T>& flags, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < flags.size() ? flags[static_cast<std::size_t>(index)] : T{};
}

}  // namespace

LayerFrame HallArmsLayer::frame() {
    LayerFrame f;
    f.file = "csb/badge/badge.csb";
    f.layerId = kArmsLayer;
    f.close = LayerFrame::Close::OutSilent;
    f.fingerTag = kGuideFinger;
    return f;
}

// Collects the widgets and registers clicks and events; nothing is drawn from game data yet.
// Widgets named "#1", "#2" and so on count from 1 while the arrays count from 0, hence the minus
// one at each store. The lambdas capture the 1-based number, which is also the number sent in
// messages.
bool HallArmsLayer::buildView() {
    m_closeButton = find("bg_img/close_button");
    bindClick(m_closeButton, [this](eng::Ref*) { clickCloseScreen(); });

    eng::Node* left = find("bg_img/left_bg");
    for (int i = 1; i <= kArmsShown; ++i) {
        eng::Node* button = findIn(left, GameUtils::format("#%d", i));
        m_armsButtons[static_cast<std::size_t>(i - 1)] = button;
        bindClick(button, [this, i](eng::Ref*) { clickArms(i); });
    }
    // The names follow the order of the totals array in the messages, since drawTotals pairs the
    // two by index alone.
    const char* totals[kStatKinds] = {"hp_text", "attack_text", "defence_text", "crit_text", "decrit_text"};
    for (int k = 0; k < kStatKinds; ++k) m_totals[static_cast<std::size_t>(k)] = findIn(left, totals[k]);

    eng::Node* right = find("bg_img/right_bg");
    m_kindImg = findIn(right, "arms_type_img");
    m_valueText = findIn(right, "arms_value_text");
    m_nextLevel = findIn(right, "next_level_text");
    // The gain text sits inside m_nextLevel, so hiding that node at the highest level hides the
    // gain as well.
    m_gainText = findIn(m_nextLevel, "plus_value_text");
    for (int level = 1; level <= kGemLevels; ++level) {
        eng::Node* gem = findIn(right, GameUtils::format("#%d", level));
        m_gemLevels[static_cast<std::size_t>(level - 1)] = gem;
        bindClick(findIn(gem, "gem_button"), [this, level](eng::Ref*) { clickGem(level); });
        // The highest level has nothing to assemble into.
        if (eng::Node* assemble = gem != nullptr ? gem->getChildByName("assemble_button") : nullptr)
            bindClick(assemble, [this, level](eng::Ref*) { clickAssemble(level); });
    }

    eng::Node* centre = find("bg_img/center_bg");
    for (int socket = 1; socket <= kGemSockets; ++socket) {
        eng::Node* button = findIn(centre, GameUtils::format("#%d", socket));
        m_sockets[static_cast<std::size_t>(socket - 1)] = button;
        m_socketLabels[static_cast<std::size_t>(socket - 1)] = findIn(centre, GameUtils::format("lock%d", socket));
        bindClick(button, [this, socket](eng::Ref*) { clickArmsGem(socket); });
        bindClick(findIn(button, "pop/remove_button"), [this, socket](eng::Ref*) { clickRemove(socket); });
    }
    m_armsIcon = findIn(centre, "icon");
    m_uplevel = findIn(centre, "uplevel_button");
    bindClick(m_uplevel, [this](eng::Ref*) { clickUplevel(); });
    m_fameText = findIn(centre, "fame_count_text");
    m_levelAtlas = findIn(centre, "level_atlas");

    // Events arrive as untyped pointers. The event name alone decides the struct in the cast, so a
    // name and its type must be changed together.
    listen("UPDATE_ARMS", [this](const void* r) { updateArms(*static_cast<const __L2E_UPDATE_ARMS*>(r)); });
    listen("UPDATE_ARMS_LEVEL",
           [this](const void* r) { updateLevel(*static_cast<const __L2E_UPDATE_ARMS_LEVEL*>(r)); });
    listen("UPDATE_GEM_COUNT", [this](const void* r) { updateGemCount(*static_cast<const __L2E_UPDATE_GEM_COUNT*>(r)); });
    listen("UPDATE_ARMS_GEM", [this](const void* r) { updatePosGem(*static_cast<const __L2E_UPDATE_ARMS_GEM*>(r)); });
    listen("SHOW_FILL_GEM", [this](const void* r) { showFillBoard(*static_cast<const __L2E_SHOW_FILL_GEM*>(r)); });
    // This event carries the tips for all arms buttons, so their list is passed along; an
    // UPDATE_ARMS answer passes null there instead.
    listen("UPDATE_ARMS_TIP", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_ARMS_TIP*>(r);
        drawTips(&msg.anyTips, msg.levelTips, msg.gemLevels);
    });
    // Maps a guide's button id to the node it points at. These ids must agree with the ones the
    // click handlers pass to guide().click.
    useGuide(4, [this](int button) -> eng::Node* {
        switch (button) {
            case kGuideArms1: return m_armsButtons[0];
            case kGuideGemLevel1: return findIn(m_gemLevels[0], "gem_button");
            case kGuideSocket1: return m_sockets[0];
            case kGuideClose: return m_closeButton;
            default: return nullptr;
        }
    });
    views::Guide::Setup board;
    board.layerId = kBoardLayer;
    board.fingerTag = kGuideFinger;
    board.buttonCount = 1;
    // The member is read when the guide asks for its target, not now: the fill button exists only
    // while a board is up and is a different node for each board.
    board.target = [this](int) { return m_fillButton; };
    m_boardGuide.configure(std::move(board));
    listen("START_PLOT", [this](const void* r) { m_boardGuide.start(static_cast<const __L2E_START_PLOT*>(r)); });
    return true;
}

// Draws everything from the message and then plays the entrance. A null message skips the drawing
// but still plays it.
void HallArmsLayer::setupView(const __L2E_SHOW_HALL_ARMS* msg) {
    if (msg != nullptr) {
        for (int i = 0; i < kArmsShown; ++i) {
            auto* button = dynamic_cast<eng::ui::Button*>(m_armsButtons[static_cast<std::size_t>(i)]);
            if (button != nullptr) button->setTitleText(msg->names[i]);
            // Every button first gets the plain plate; select below then puts the highlighted one
            // on the chosen arms.
            views::setImage(button, common("mubandi.png"));
        }
        drawTotals(msg->totals);
        // The braces fill Face by position, so this order must match the field order in the
        // struct: kind, stat, gain, maximum flag, level, fame, cost.
        drawFace({msg->kind, msg->statValue, msg->nextGain, msg->maxLevel, msg->level, msg->fame, msg->cost});
        views::setImage(m_armsIcon, GameUtils::format("ui/badge/%s", msg->icon.c_str()));
        drawGemLevels(msg->gemIcon, msg->gemCount);
        drawSockets(msg->socketIcon, true);
        drawSocketLabels(msg->socketIcon, msg->lockFlag, msg->unlockLevel);
        // Must come before drawTips, which picks the level tip and the gem tip by m_armsId.
        select(msg->armsId);
        drawTips(&msg->anyTips, msg->levelTips, msg->gemLevels);
    }
    playIn();
}

// ---- drawing ----

void HallArmsLayer::drawFace(const Face& face) {
    showKind(m_kindImg, face.kind);
    views::setNumber(m_valueText, face.statValue);
    views::setNumber(m_gainText, face.nextGain);
    views::setShown(m_nextLevel, !face.maxLevel);
    views::setNumber(m_levelAtlas, face.level);
    // With fame 120 and cost 300 the text reads "120/300". At the highest level there is no next
    // cost, so it reads just "120".
    views::setText(m_fameText, face.maxLevel ? GameUtils::format("%d", face.fame)
                                             : GameUtils::format("%d/%d", face.fame, face.cost));
    views::setShown(m_uplevel, !face.maxLevel);
}

void HallArmsLayer::drawGemLevels(const std::string (&icons)[kGemLevels], const std::int32_t (&counts)[kGemLevels]) {
    for (int i = 0; i < kGemLevels; ++i)
        views::setImage(findIn(m_gemLevels[static_cast<std::size_t>(i)], "icon"), common(icons[i]));
    drawGemCounts(counts);
}

void HallArmsLayer::drawGemCounts(const std::int32_t (&counts)[kGemLevels]) {
    // The count is not capped at the second number: 2 gems read "2/3" and 5 read "5/3".
    for (int i = 0; i < kGemLevels; ++i)
        views::setText(findIn(m_gemLevels[static_cast<std::size_t>(i)], "count_text"),
                       GameUtils::format("%d/%d", counts[i], 3));
}

void HallArmsLayer::drawTotals(const std::int32_t (&totals)[kStatKinds]) {
    for (int k = 0; k < kStatKinds; ++k) views::setNumber(m_totals[static_cast<std::size_t>(k)], totals[k]);
}

// An empty icon name means an empty socket, whose button is hidden. Its image is then left
// untouched, since there is no file to load.
void HallArmsLayer::drawSockets(const std::string (&icons)[kGemSockets], bool restart) {
    for (int i = 0; i < kGemSockets; ++i) {
        eng::Node* socket = m_sockets[static_cast<std::size_t>(i)];
        const bool filled = !icons[i].empty();
        views::setShown(socket, filled);
        if (filled) views::setImage(socket, common(icons[i]));
        // After a single gem change the sockets keep their running effects and open pops; a change
        // of arms resets both.
        if (!restart) continue;
        if (eng::Node* effect = findIn(socket, "effect")) {
            // Stops the earlier glow before a new timeline starts, otherwise two of them would
            // drive the same node after each change of arms.
            effect->stopAllActions();
            eng::Timeline* glow = eng::StudioLoader::createTimeline("csb/badge/badgeequip.csb");
            effect->runAction(glow);
            views::playLoop(glow, "play");
        }
        views::setShown(findIn(socket, "pop"), false);
    }
}

void HallArmsLayer::drawSocketLabels(const std::string (&icons)[kGemSockets], const std::int32_t (&lockFlag)[kGemSockets],
                                     const std::int32_t (&unlockLevel)[kGemSockets]) {
    // Each label has three cases, tested in this order: locked, open but empty, filled. The lock
    // wins even if an icon is given. With lockFlag 1 and unlockLevel 20 the label shows the lock
    // text with 20 in white; an open socket without icon shows the empty text in green; a filled
    // one shows no label.
    for (int i = 0; i < kGemSockets; ++i) {
        eng::Node* label = m_socketLabels[static_cast<std::size_t>(i)];
        if (lockFlag[i] == 1) {
            // The translated text serves as the format here, so every language version of it must
            // take exactly one integer.
            views::setText(label, GameUtils::format(views::text("arms_pos_lock").c_str(), unlockLevel[i]));
            setColour(label, eng::Color3B::WHITE);
            views::setShown(label, true);
        } else if (icons[i].empty()) {
            views::setText(label, views::text("arms_gem_empty"));
            setColour(label, eng::Color3B::GREEN);
            views::setShown(label, true);
        } else {
            views::setShown(label, false);
        }
    }
}

void HallArmsLayer::drawTips(const std::vector<bool>* anyTips, const std::vector<bool>& levelTips,
                             const std::vector<std::int32_t>& gemLevels) {
    // Null means the message says nothing about the other arms, so the tips on the arms buttons
    // stay as they were.
    if (anyTips != nullptr) {
        for (int i = 0; i < kArmsShown; ++i)
            views::setShown(findIn(m_armsButtons[static_cast<std::size_t>(i)], "tip"), flagAt(*anyTips, i));
    }
    // Arms ids count from 1 and the lists from 0. With arms 2 selected, entry 1 is read; before
    // any selection the id is 0, the index is -1 and flagAt answers false.
    views::setShown(findIn(m_uplevel, "tip"), flagAt(levelTips, m_armsId - 1));
    // Holds one gem level per arms. A value of 3 lights the tip on level 3 and clears the others;
    // 0 or a missing entry matches no level and clears them all.
    const int best = flagAt(gemLevels, m_armsId - 1);
    for (int level = 1; level <= kGemLevels; ++level)
        views::setShown(findIn(m_gemLevels[static_cast<std::size_t>(level - 1)], "gem_button/tip"), best == level);
}

// Moves the highlight and records the new id. The old button is reset first, so selecting the same
// arms again still ends highlighted. The id starts at 0, which names no button, so the first call
// has nothing to reset. An id out of range is stored but highlights nothing.
void HallArmsLayer::select(int armsId) {
    if (m_armsId >= 1 && m_armsId <= kArmsShown)
        views::setImage(m_armsButtons[static_cast<std::size_t>(m_armsId - 1)], common("mubandi.png"));
    m_armsId = armsId;
    if (armsId >= 1 && armsId <= kArmsShown)
        views::setImage(m_armsButtons[static_cast<std::size_t>(armsId - 1)], common("mubandi2.png"));
}

void HallArmsLayer::hidePops() {
    for (eng::Node* socket : m_sockets) views::setShown(findIn(socket, "pop"), false);
}

// ---- answers ----

void HallArmsLayer::updateArms(const __L2E_UPDATE_ARMS& msg) {
    // A non-zero result is a refusal: the player gets a message and the screen keeps its last good
    // picture. The other answers with a result follow the same rule.
    if (msg.result != 0) {
        toast("arms_err0");
        return;
    }
    // Selection happens here, on the answer, and not in clickArms. It precedes drawTips for the
    // same reason as in setupView.
    select(msg.armsId);
    drawFace({msg.kind, msg.statValue, msg.nextGain, msg.maxLevel, msg.level, msg.fame, msg.cost});
    views::setImage(m_armsIcon, GameUtils::format("ui/badge/%s", msg.icon.c_str()));
    drawGemLevels(msg.gemIcon, msg.gemCount);
    drawSockets(msg.socketIcon, true);
    drawSocketLabels(msg.socketIcon, msg.lockFlag, msg.unlockLevel);
    drawTips(nullptr, msg.levelTips, msg.gemLevels);
}

// Redraws what a new level changes. The kind icon, the gem rows, the socket buttons and the tips
// are not touched here.
void HallArmsLayer::updateLevel(const __L2E_UPDATE_ARMS_LEVEL& msg) {
    if (msg.result != 0) {
        toastCode("arms_uplevel_err%d", msg.result);
        return;
    }
    drawTotals(msg.totals);
    views::setNumber(m_valueText, msg.statValue);
    views::setNumber(m_gainText, msg.nextGain);
    views::setShown(m_nextLevel, !msg.maxLevel);
    // The lock texts name an unlock level, so the labels are redrawn together with the level.
    drawSocketLabels(msg.socketIcon, msg.lockFlag, msg.unlockLevel);
    views::setNumber(m_levelAtlas, msg.level);
    views::setText(m_fameText, msg.maxLevel ? GameUtils::format("%d", msg.fame)
                                            : GameUtils::format("%d/%d", msg.fame, msg.cost));
    views::setShown(m_uplevel, !msg.maxLevel);
}

void HallArmsLayer::updateGemCount(const __L2E_UPDATE_GEM_COUNT& msg) {
    if (msg.result != 0) {
        toastCode("assemble_gem_err%d", msg.result);
        return;
    }
    drawGemCounts(msg.gemCount);
    views::playEffect("stone.mp3");
    // Level 0 means no gem row gets the effect; the counts and the sound above still apply.
    if (msg.newLevel == 0) return;
    // The level comes from the message and becomes an array index below, so anything outside 1 to
    // kGemLevels is logged and dropped.
    if (msg.newLevel < 1 || msg.newLevel > kGemLevels) {
        eng::log("HallArmsLayer: no gem level %d for the assembly effect", msg.newLevel);
        return;
    }
    eng::Node* gem = m_gemLevels[static_cast<std::size_t>(msg.newLevel - 1)];
    EffectNode* effect = gem != nullptr ? EffectNode::create() : nullptr;
    if (effect == nullptr) return;
    effect->initWithRes("csb/badge/stoneup.csb");
    const eng::Size size = gem->getContentSize();
    // A child's position is relative to the parent's corner, so half the size centres it: a row of
    // 80 by 60 puts the effect at 40, 30.
    effect->setPosition(size.width / 2.f, size.height / 2.f);
    gem->addChild(effect);
}

void HallArmsLayer::updatePosGem(const __L2E_UPDATE_ARMS_GEM& msg) {
    if (msg.result != 0) {
        toastCode("fill_gem_err%d", msg.result);
        return;
    }
    drawGemCounts(msg.gemCount);
    drawTotals(msg.totals);
    views::setNumber(m_valueText, msg.statValue);
    // No restart, so the glow of the other sockets runs on without a jump.
    drawSockets(msg.socketIcon, false);
    drawSocketLabels(msg.socketIcon, msg.lockFlag, msg.unlockLevel);
}

void HallArmsLayer::showFillBoard(const __L2E_SHOW_FILL_GEM& msg) {
    if (m_board.node != nullptr) m_board.node->removeFromParent();  // one board at a time
    m_board = views::loadTree(kBoardFile);
    // The board just replaced may have been on its way out. Without this reset the new one would
    // ignore its clicks.
    m_boardClosing = false;
    addChild(m_board.node);
    // Accepts and swallows each touch that the board's own widgets leave, so taps do not reach the
    // screen below. The listener is tied to the board node and goes away with it.
    auto* swallow = eng::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(swallow, m_board.node);

    eng::Node* panel = views::lookupNode(m_board.node, "bg_img", kBoardFile);
    const auto at = [panel](std::string_view path) { return views::lookupNode(panel, path, kBoardFile); };
    const auto bind = [this](eng::Node* widget, void (HallArmsLayer::*fn)()) {
        auto* button = dynamic_cast<eng::ui::Widget*>(widget);
        if (button == nullptr) return;
        button->addClickEventListener([this, fn](eng::Ref*) {
            // Checked at click time: once the board or the whole screen is closing, its buttons do
            // nothing.
            if (!m_boardClosing && !isClosing()) (this->*fn)();
        });
    };
    bind(at("close_button"), &HallArmsLayer::clickFillBoardClose);
    m_fillButton = at("fill_button");
    bind(m_fillButton, &HallArmsLayer::clickFill);
    views::setImage(at("gem_bg/icon"), common(msg.icon));
    showKind(at("type_img"), msg.kind);
    views::setNumber(at("value_text"), msg.value);
    views::setNumber(at("count_text"), msg.count);
    // Sent when the entrance has ended, with the board's layer id. By then m_fillButton is set, so
    // a guide started in answer finds its target.
    views::playOnce(m_board.timeline, "in", [] { views::sendValue(106, kBoardLayer); });
}

// ---- clicks ----

void HallArmsLayer::clickArms(int armsId) {
    // A click that the guide refuses ends here, before the sound and the message. Only arms 1 has
    // a guide id.
    if (!guide().click(armsId == 1 ? kGuideArms1 : kNotGuided)) return;
    views::playEffect("click.mp3");
    // Tapping the arms already shown makes the sound but requests nothing.
    if (armsId != m_armsId) views::sendValue(69, armsId);
}

// The message carries no arms id, so the receiver has to know the selected arms itself.
void HallArmsLayer::clickUplevel() {
    if (guide().pending()) return;
    views::playEffect("click.mp3");
    views::sendId(70);
}

void HallArmsLayer::clickGem(int level) {
    if (!guide().click(level == 1 ? kGuideGemLevel1 : kNotGuided)) return;
    views::playEffect("click.mp3");
    // Kept for clickFill, which sends this level later; the board's message is not consulted for
    // it.
    m_gemLevel = level;
    views::sendValue(74, level);
}

void HallArmsLayer::clickAssemble(int level) {
    if (guide().pending()) return;
    views::playEffect("click.mp3");
    views::sendValue(71, level);
}

void HallArmsLayer::clickArmsGem(int socket) {
    // Runs before the guide check, so even a refused tap closes open pops. It also leaves at most
    // one pop open.
    hidePops();
    if (!guide().click(socket == 1 ? kGuideSocket1 : kNotGuided)) return;
    views::playEffect("click.mp3");
    eng::Node* pop = findIn(m_sockets[static_cast<std::size_t>(socket - 1)], "pop");
    if (pop == nullptr) return;
    // Ends an opening still running from an earlier tap before the new timeline starts on the same
    // node.
    pop->stopAllActions();
    eng::Timeline* opening = eng::StudioLoader::createTimeline("csb/badge/badgeoff.csb");
    pop->runAction(opening);
    views::playOnce(opening, "in");
    views::setShown(pop, true);
}

void HallArmsLayer::clickRemove(int socket) {
    if (guide().pending()) return;
    views::playEffect("click.mp3");
    hidePops();
    views::sendValue(73, socket);
}

void HallArmsLayer::clickFill() {
    // The guide has to accept this click first, because clickFillBoardClose does nothing while the
    // board's guide is pending.
    if (!m_boardGuide.click(1)) return;
    views::playEffect("click.mp3");
    clickFillBoardClose();
    views::sendValue(72, m_gemLevel);
}

void HallArmsLayer::clickFillBoardClose() {
    // Refuses to close without a board, a second time, or while the board's guide still waits for
    // its button.
    if (m_board.node == nullptr || m_boardClosing || m_boardGuide.pending()) return;
    m_boardClosing = true;
    views::playEffect("close.mp3");
    eng::Node* board = m_board.node;
    views::playOnce(m_board.timeline, "out", [this, board] {
        // A new board may have replaced this one during the "out". The captured pointer is only
        // compared, and on a mismatch the new board's state stays untouched.
        if (m_board.node != board) return;
        // The members are cleared before the node goes, so neither gemBoard() nor the guide target
        // can hand out a removed node.
        m_board = {};
        m_fillButton = nullptr;
        board->removeFromParent();
    });
}

void HallArmsLayer::clickCloseScreen() {
    if (!guide().click(kGuideClose)) return;
    clickClose();
}
