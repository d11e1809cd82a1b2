/*
 * Fills the hero screen from one large record and then keeps it current from smaller ones.
 * buildView registers the listeners and the guide, while setupView finds the widgets, stores them
 * in members and draws the first state, so the drawing helpers depend on setupView having run with
 * a record. Clicks pass the guide first and then send a request; apart from the marker and
 * m_focus, the screen changes only when an answer arrives. m_focus ties the two halves together:
 * it names the selected position whose piece, costs and tips the right side shows.
 */
#include "views/HallHeroLayer.h"

#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "views/ItemSweepLayer.h"
#include "views/ItemWayLayer.h"

#include <algorithm>

namespace {

constexpr int kHeroLayer = 6;
// placeMarker gives the marker this tag and clickPosButton removes it by the same tag, so no
// pointer to it is kept.
constexpr int kMarkerTag = 100;
constexpr eng::Color4B kEnoughColour{0, 223, 40, 255};

// Numbering starts at 1 and runs to 5, matching the count passed to useGuide; the click handlers
// report these same numbers.
enum GuideButton { kGuideFocusedPos = 1, kGuideUplevel, kGuideClose, kGuideUpgrade, kGuideFirstItem };

// The flag of a position (1 to 6) when the list has it.
bool hasFlag(const std::vector<bool>& flags, int pos, bool* flag) {
    // Positions count from 1 but the list from 0, so position 3 reads index 2. A position of 0 or
    // one past the end returns false and leaves *flag untouched.
    if (pos < 1 || static_cast<std::size_t>(pos) > flags.size()) return false;
    *flag = flags[static_cast<std::size_t>(pos - 1)];
    return true;
}

std::string commonImage(const std::string& icon) { return GameUtils::format("ui/common/%s", icon.c_str()); }

}  // namespace

LayerFrame HallHeroLayer::frame() {
    LayerFrame f;
    f.file = "csb/hero/hero.csb";
    f.layerId = kHeroLayer;
    return f;
}

bool HallHeroLayer::buildView() {
    m_close = find("bg_img/close_button");
    bindClick(m_close, [this](eng::Ref*) { clickCloseButton(); });

    // The answer to a newly chosen position redraws the whole right side. The tips are picked by
    // m_focus, which clickPosButton has already moved by then.
    listen("SEL_EQUIP_POS", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_SEL_EQUIP_POS*>(r);
        showDetail(msg);
        showUplevel(msg);
        showItems(msg.itemIcon, msg.itemNeeded, msg.itemOwned);
        showActionTips(msg.uplevelTips, msg.starTips);
    });
    listen("UPDATE_EQUIP_LEVEL", [this](const void* r) { updateEquipLevel(*static_cast<const __L2E_UPDATE_EQUIP_LEVEL*>(r)); });
    listen("UPDATE_EQUIP_STAR", [this](const void* r) { updateEquipStar(*static_cast<const __L2E_UPDATE_EQUIP_STAR*>(r)); });
    listen("UPDATE_ITEM_COUNT", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_ITEM_COUNT*>(r);
        // A failed count update is dropped without a toast, and the old count stays on screen.
        if (msg.result == 0) showItemCount(msg.slot, msg.owned, msg.needed);
    });
    // The popup becomes a child of this layer, so it is drawn with the hero screen and goes away
    // with it.
    listen("SHOW_ITEM_WAY", [this](const void* r) {
        if (ItemWayLayer* way = ItemWayLayer::create()) {
            way->setupView(static_cast<const __L2E_SHOW_ITEM_WAY*>(r));
            addChild(way);
        }
    });
    listen("SHOW_ITEM_SWEEP", [this](const void* r) {
        if (ItemSweepLayer* sweep = ItemSweepLayer::create()) {
            sweep->setupView(static_cast<const __L2E_SHOW_ITEM_SWEEP*>(r));
            addChild(sweep);
        }
    });
    listen("UPDATE_GOLD", [this](const void* r) {
        views::setText(m_gold, views::moneyText(static_cast<const __L2E_UPDATE_GOLD*>(r)->gold));
    });
    // Experience can change the level and with it the stats, so all of them are redrawn together.
    // Crit and decrit are written separately because showValues covers just the first three
    // entries.
    listen("UPDATE_EXP", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_EXP*>(r);
        showExp(msg.expProgress, msg.expSpan);
        views::setNumber(m_levelAtlas, msg.level);
        views::setNumber(m_force, msg.force);
        showValues(msg.hp, msg.attack, msg.defence);
        views::setNumber(m_values[3], msg.crit);
        views::setNumber(m_values[4], msg.deCrit);
    });
    listen("UPDATE_EQUIP_TIP", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_EQUIP_TIP*>(r);
        showPositionTips(msg.anyTips);
        showActionTips(msg.uplevelTips, msg.starTips);
    });
    // The node is looked up when the guide asks, not when it is registered. This matters because
    // the widgets other than the close button are found later, in setupView, and the focused
    // position can change.
    useGuide(5, [this](int button) -> eng::Node* {
        switch (button) {
            case kGuideFocusedPos: return position(m_focus);
            case kGuideUplevel: return m_uplevelButton;
            case kGuideClose: return m_close;
            case kGuideUpgrade: return m_upgradeButton;
            case kGuideFirstItem: return itemButton(1);
            default: return nullptr;
        }
    });
    return true;
}

// Turns a position of 1 to 6 into an index of 0 to 5. The nullptr for other numbers lets callers
// test a position from a message or the initial focus of 0 without a range check of their own.
eng::Node* HallHeroLayer::position(int pos) const {
    return pos >= 1 && pos <= kEquipPositions ? m_positions[static_cast<std::size_t>(pos - 1)] : nullptr;
}

eng::Node* HallHeroLayer::itemButton(int slot) const {
    return slot >= 1 && slot <= kStarItemSlots ? m_items[static_cast<std::size_t>(slot - 1)] : nullptr;
}

// Without a record the layer only plays its entry and the widget members stay unset. With one, the
// order matters: widgets are found before they are drawn, and the focus is chosen before the tips.
// Call it once per layer with a record, since each such call can add an armature and a marker.
void HallHeroLayer::setupView(const __L2E_SHOW_HALL_HERO* msg) {
    if (msg == nullptr) {
        playIn();
        return;
    }
    // Left side.
    m_armatureBg = find("bg_img/left_bg/armature_bg");
    m_levelAtlas = findIn(m_armatureBg, "level_atlas");
    m_platform = findIn(m_armatureBg, "platform_img");
    m_expBar = findIn<eng::ui::LoadingBar>(m_armatureBg, "exp_bg/exp_bar");
    m_force = find("bg_img/left_bg/force_text");
    // The order here fixes the meaning of the m_values indexes: 0 hp, 1 attack, 2 defence, 3 crit,
    // 4 decrit. showValues and the UPDATE_EXP listener rely on it.
    const char* valueBgs[] = {"hp_bg", "attack_bg", "defence_bg", "crit_bg", "decrit_bg"};
    eng::Node* valueBg = find("bg_img/left_bg/value_bg");
    for (std::size_t k = 0; k < m_values.size(); ++k)
        m_values[k] = findIn(valueBg, std::string(valueBgs[k]) + "/value_text");
    views::setNumber(m_levelAtlas, msg->playerLevel);
    showExp(msg->expProgress, msg->expSpan);
    views::setNumber(m_force, msg->force);
    showValues(msg->playerHp, msg->playerAttack, msg->playerDefence);
    views::setNumber(m_values[3], msg->playerCrit);
    views::setNumber(m_values[4], msg->playerDeCrit);

    // The hero stands on the platform.
    if (m_platform != nullptr && !msg->armature.empty()) {
        // The armature's data file has to be registered before create can build an armature by
        // that name.
        eng::ArmatureDataManager::getInstance().addArmatureFileInfo(
            GameUtils::format("actor/%s.ExportJson", msg->armature.c_str()));
        if (eng::Armature* hero = eng::Armature::create(msg->armature)) {
            hero->setScale(0.7f);
            hero->getAnimation()->play("wait1");
            const eng::Size size = m_platform->getContentSize();
            // Half the platform's content size is its middle in the platform's own coordinates, so
            // a platform of 200 by 60 puts the hero at 100, 30.
            hero->setPosition(size.width / 2.f, size.height / 2.f);
            m_platform->addChild(hero, 10);
        }
    }

    // The six positions.
    for (int i = 1; i <= kEquipPositions; ++i) {
        // The position images carry tags 1 to 6 in the layout. A missing one is logged and stored
        // as nullptr, and the remaining positions still work.
        eng::Node* image = m_armatureBg != nullptr ? m_armatureBg->getChildByTag(i) : nullptr;
        if (image == nullptr) eng::log("%s: no position image %d", frameSetup().file, i);
        m_positions[static_cast<std::size_t>(i - 1)] = image;
        const auto k = static_cast<std::size_t>(i - 1);
        // The image must already be stored in m_positions, because showPosition fetches it through
        // position(i).
        showPosition(i, msg->pieceIcon[k], msg->pieceLevel[k], msg->pieceStar[k]);
        if (image != nullptr) bindClick(findIn(image, "sel_button"), [this](eng::Ref* s) { clickPosButton(s); });
    }
    // An unknown position leaves m_focus at 0: no marker is placed, and showActionTips changes
    // nothing until a position is clicked.
    if (position(msg->pos) != nullptr) {
        m_focus = msg->pos;
        placeMarker(m_focus);
    } else {
        eng::log("hero: selected position %d names no position image", msg->pos);
    }

    // Right side.
    m_right = find("bg_img/right_bg");
    m_gold = findIn(m_right, "gold_bg/gold/count_text");
    views::setText(m_gold, views::moneyText(msg->gold));
    m_uplevelPanel = findIn(m_right, "uplevel_text");
    m_uplevelButton = findIn(m_uplevelPanel, "uplevel_button");
    bindClick(m_uplevelButton, [this](eng::Ref*) { clickUpLevelButton(); });
    eng::Node* upgradeBg = findIn(m_right, "upgrade_bg");
    m_upgradeButton = findIn(upgradeBg, "tip_text/upgrade_button");
    bindClick(m_upgradeButton, [this](eng::Ref*) { clickUpGradeButton(); });
    for (int slot = 1; slot <= kStarItemSlots; ++slot) {
        eng::Node* item = upgradeBg != nullptr ? upgradeBg->getChildByTag(slot) : nullptr;
        if (item == nullptr) eng::log("%s: no item button %d", frameSetup().file, slot);
        m_items[static_cast<std::size_t>(slot - 1)] = item;
        bindClick(item, [this](eng::Ref* s) { clickItemButton(s); });
    }
    showDetail(*msg);
    showUplevel(*msg);
    showItems(msg->itemIcon, msg->itemNeeded, msg->itemOwned);
    showPositionTips(msg->anyTips);
    // Needs both m_focus and the two button members, so it can't move above the parts that set
    // them.
    showActionTips(msg->uplevelTips, msg->starTips);
    playIn();
}

// ---- drawing ----

void HallHeroLayer::showPosition(int pos, const std::string& icon, int level, int star) {
    eng::Node* image = position(pos);
    if (image == nullptr) return;
    views::setImage(image, commonImage(icon));
    views::setNumber(findIn(image, "level_text"), level);
    // Stars up to the piece's count are shown and the others hidden: a star value of 2 shows star1
    // and star2 and hides star3.
    for (int j = 1; j <= 3; ++j) views::setShown(findIn(image, GameUtils::format("star%d", j)), j <= star);
}

// Draws the selected piece from whichever record is given. The level is optional: for a record
// type without that field the line is left out at compile time, and the level already on screen
// stays.
template <class Detail>
void HallHeroLayer::showDetail(const Detail& d) {
    eng::Node* icon = findIn(m_right, "icon_img");
    views::setImage(icon, commonImage(d.icon));
    if constexpr (requires { d.level; }) views::setNumber(findIn(icon, "level_text"), d.level);
    for (int j = 1; j <= 3; ++j) views::setShown(findIn(icon, GameUtils::format("star%d", j)), j <= d.star);
    views::setText(findIn(m_right, "name_text"), d.name);
    views::setNumber(findIn(m_right, "hp_text"), d.hp);
    views::setNumber(findIn(m_right, "attack_text"), d.attack);
    views::setNumber(findIn(m_right, "defence_text"), d.defence);
}

// At the top level the whole panel is hidden, and the level-up button with it, since the button is
// found inside the panel. The numbers are still written but can't be seen.
template <class Next>
void HallHeroLayer::showUplevel(const Next& n) {
    views::setShown(m_uplevelPanel, !n.maxLevel);
    views::setNumber(findIn(m_uplevelPanel, "plus_hp_text"), n.nextHp);
    views::setNumber(findIn(m_uplevelPanel, "plus_attack_text"), n.nextAttack);
    views::setNumber(findIn(m_uplevelPanel, "plus_defence_text"), n.nextDefence);
    views::setNumber(findIn(m_uplevelPanel, "cost_gold/count_text"), n.cost);
}

// An empty icon marks an unused slot. Its button is hidden and its picture and count are skipped;
// a later record with an icon shows it again.
void HallHeroLayer::showItems(const std::string (&icon)[kStarItemSlots], const std::int32_t (&needed)[kStarItemSlots],
                              const std::int32_t (&owned)[kStarItemSlots]) {
    for (int slot = 1; slot <= kStarItemSlots; ++slot) {
        const auto k = static_cast<std::size_t>(slot - 1);
        eng::Node* item = itemButton(slot);
        views::setShown(item, !icon[k].empty());
        if (icon[k].empty()) continue;
        views::setImage(item, commonImage(icon[k]));
        showItemCount(slot, owned[k], needed[k]);
    }
}

// Also called straight from UPDATE_ITEM_COUNT with the slot taken from the message, so a slot that
// has no button is ignored here.
void HallHeroLayer::showItemCount(int slot, int owned, int needed) {
    eng::Node* item = itemButton(slot);
    if (item == nullptr) return;
    auto* count = findIn<eng::ui::Text>(item, "count_text");
    views::setText(count, GameUtils::format("%d/%d", owned, needed));
    // Owning exactly the needed number counts as enough: 4/5 is red, 5/5 and 6/5 are green.
    if (count != nullptr) count->setTextColor(owned < needed ? eng::Color4B::RED : kEnoughColour);
}

void HallHeroLayer::showExp(int progress, int span) {
    if (m_expBar == nullptr) return;
    // A span of 0 (a damaged table) shows an empty bar rather than dividing by it.
    const double percent = span == 0 ? 0.0 : progress * 100.0 / span;
    // The product is computed as a double, so small steps aren't lost: 1 of 200 gives 0.5. The
    // clamp keeps odd records on the bar: 250 of 200 gives 125 and is drawn as 100.
    m_expBar->setPercent(static_cast<float>(std::clamp(percent, 0.0, 100.0)));
}

// Writes hp, attack and defence alone, the three stats the equipment answers bring; crit and
// decrit keep their last values.
void HallHeroLayer::showValues(int hp, int attack, int defence) {
    views::setNumber(m_values[0], hp);
    views::setNumber(m_values[1], attack);
    views::setNumber(m_values[2], defence);
}

// Each list has one flag per position, and only the focused one concerns these two buttons. When a
// list is too short for m_focus, that tip stays as it was.
void HallHeroLayer::showActionTips(const std::vector<bool>& uplevel, const std::vector<bool>& star) {
    bool flag = false;
    if (hasFlag(uplevel, m_focus, &flag)) views::setShown(findIn(m_uplevelButton, "tip"), flag);
    if (hasFlag(star, m_focus, &flag)) views::setShown(findIn(m_upgradeButton, "tip"), flag);
}

void HallHeroLayer::showPositionTips(const std::vector<bool>& any) {
    bool flag = false;
    for (int pos = 1; pos <= kEquipPositions; ++pos) {
        if (position(pos) != nullptr && hasFlag(any, pos, &flag))
            views::setShown(findIn(position(pos), "sel_button/tip"), flag);
    }
}

// Draws the marker only; it neither removes an earlier one nor changes m_focus. Both are up to the
// caller.
void HallHeroLayer::placeMarker(int pos) {
    eng::Node* image = position(pos);
    if (image == nullptr) return;
    const views::StudioTree marker = views::loadTree("csb/hero/herochoose.csb");
    if (marker.node == nullptr) return;
    // The anchor moves to the marker's middle so that the position set below centres it on the
    // image instead of placing its corner there.
    marker.node->setAnchorPoint({0.5f, 0.5f});
    const eng::Size size = image->getContentSize();
    marker.node->setPosition(size.width / 2.f, size.height / 2.f);
    image->addChild(marker.node, 10, kMarkerTag);
    views::playLoop(marker.timeline, "animation0");
}

// ---- answers ----

void HallHeroLayer::updateEquipLevel(const __L2E_UPDATE_EQUIP_LEVEL& msg) {
    // On failure the answer only raises a toast, so the old numbers stay. On success just the
    // numbers are replaced; the piece's icon, name and stars aren't touched.
    if (msg.result != 0) {
        toastCode("equip_uplevel_err%d", msg.result);
        return;
    }
    eng::Node* icon = findIn(m_right, "icon_img");
    views::setNumber(findIn(icon, "level_text"), msg.level);
    views::setNumber(findIn(m_right, "hp_text"), msg.hp);
    views::setNumber(findIn(m_right, "attack_text"), msg.attack);
    views::setNumber(findIn(m_right, "defence_text"), msg.defence);
    showUplevel(msg);
    // The level appears twice, in the detail panel and on the position image, and both have to be
    // updated.
    if (eng::Node* image = position(msg.pos)) views::setNumber(findIn(image, "level_text"), msg.level);
    views::setNumber(m_force, msg.force);
    showValues(msg.playerHp, msg.playerAttack, msg.playerDefence);
}

void HallHeroLayer::updateEquipStar(const __L2E_UPDATE_EQUIP_STAR& msg) {
    if (msg.result != 0) {
        toastCode("equip_upgrade_err%d", msg.result);
        return;
    }
    // A new star can change the piece's look as well as its stats, so the detail is redrawn in
    // full, together with the items for the next step. The level-up panel is left alone.
    showDetail(msg);
    showItems(msg.itemIcon, msg.itemNeeded, msg.itemOwned);
    if (eng::Node* image = position(msg.pos)) {
        views::setImage(image, commonImage(msg.icon));
        for (int j = 1; j <= 3; ++j) views::setShown(findIn(image, GameUtils::format("star%d", j)), j <= msg.star);
    }
    views::setNumber(m_force, msg.force);
    showValues(msg.playerHp, msg.playerAttack, msg.playerDefence);
}

// ---- clicks ----

void HallHeroLayer::clickPosButton(eng::Ref* sender) {
    views::playEffect("click.mp3");
    auto* button = dynamic_cast<eng::Node*>(sender);
    // The clicked button sits inside the position image, so the position number is the parent's
    // tag. Without a parent it is 0, which position() turns into nullptr.
    const int pos = button != nullptr && button->getParent() != nullptr ? button->getParent()->getTag() : 0;
    // The guide is asked before the test for an unchanged position, so clicking the position
    // already in focus still counts as a guide step, though nothing is sent.
    if (!guide().click(kGuideFocusedPos)) return;
    if (pos == m_focus || position(pos) == nullptr) return;
    // The old marker has to go while m_focus still names the old position.
    views::removeTagged(position(m_focus), kMarkerTag);
    placeMarker(pos);
    // Set before the request goes out, because the answer's tips are chosen by m_focus.
    m_focus = pos;
    __E2L_SEL_EQUIP_POS sel;
    sel.pos = pos;
    views::send(sel);
}

// The request has no position in it. The level and star answers name the position they belong to
// in their pos field.
void HallHeroLayer::clickUpLevelButton() {
    views::playEffect("click.mp3");
    if (!guide().click(kGuideUplevel)) return;
    views::sendId(48);
}

void HallHeroLayer::clickUpGradeButton() {
    views::playEffect("click.mp3");
    if (!guide().click(kGuideUpgrade)) return;
    views::sendId(49);
}

void HallHeroLayer::clickItemButton(eng::Ref* sender) {
    views::playEffect("click.mp3");
    auto* button = dynamic_cast<eng::Node*>(sender);
    const int slot = button != nullptr ? button->getTag() : 0;
    // The guide on the first item lets only that item through.
    if (guide().pending() && slot != 1) return;
    // Reached with a guide pending only for slot 1; other slots return above, before the guide
    // hears of the click.
    if (!guide().click(kGuideFirstItem)) return;
    views::sendValue(50, slot);
}

// While the guide waits for another button, click can refuse and the screen stays open.
void HallHeroLayer::clickCloseButton() {
    if (!guide().click(kGuideClose)) return;
    clickClose();
}
