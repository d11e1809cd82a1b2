/*
 * Shows the holy swords as a list of cells beside the details of the selected one. buildView finds
 * the widgets and registers clicks and listeners, setupView draws the first state, and after that
 * clicks only send requests while the answers move the display. Two numbers are kept apart:
 * m_selected is the sword whose details are shown, m_fight the one carrying the fight flag. In
 * both, 0 means none, and cell() turns it into nullptr, so the drawing helpers skip it.
 */
#include "views/HallHolySwordLayer.h"

#include "services/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

constexpr int kSwordLayer = 11;

bool validSword(int sword) { return sword >= 1 && sword <= kHolySwords; }

}  // namespace

LayerFrame HallHolySwordLayer::frame() {
    LayerFrame f;
    f.file = "csb/soul/soul.csb";
    f.layerId = kSwordLayer;
    f.loopAfterIn = "play";
    return f;
}

bool HallHolySwordLayer::buildView() {
    m_close = find("bg_img/close_button");
    // Guide button 2 is the close button and 1 the level-up button, the same numbers the useGuide
    // lookup below answers to.
    bindClick(m_close, [this](eng::Ref*) {
        if (guide().click(2)) clickClose();
    });
    m_values = find("bg_img/value_bg");
    m_next = findIn(m_values, "next_level_text");
    m_uplevel = findIn(m_next, "uplevel_button");
    bindClick(m_uplevel, [this](eng::Ref*) {
        if (!guide().click(1)) return;
        views::playEffect("click.mp3");
        views::sendId(68);
    });
    bindClick(findIn(m_values, "fight_button"), [](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendId(67);
    });
    m_swordBg = find("bg_img/sword_bg");
    m_list = find("bg_img/list_bg");
    // The lambda copies the sword number, so each cell sends its own. The cell's look doesn't
    // change until UPDATE_SWORD answers.
    for (int sword = 1; sword <= kHolySwords; ++sword) {
        bindClick(cell(sword), [sword](eng::Ref*) {
            views::playEffect("click.mp3");
            views::sendValue(66, sword);
        });
    }

    listen("UPDATE_SWORD", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_SWORD*>(r);
        if (msg.result != 0) {
            toast("holy_sword_err4");
            return;
        }
        if (!validSword(msg.sword)) {
            eng::log("HallHolySwordLayer: no cell for sword %d", msg.sword);
            return;
        }
        // The old cell is reset while m_selected still names it. showSword comes last because its
        // tip test reads the new m_selected.
        setLook(m_selected, false);
        m_selected = msg.sword;
        setLook(m_selected, true);
        showSword(msg);
    });
    listen("UPDATE_FIGHT_SWORD", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_FIGHT_SWORD*>(r);
        if (msg.result != 0) {
            toast("holy_sword_err4");
            return;
        }
        showFightFlag(m_fight, false);
        // A number outside the list becomes 0, so the old flag is removed and no cell gets a new
        // one.
        m_fight = validSword(msg.sword) ? msg.sword : 0;
        showFightFlag(m_fight, true);
    });
    listen("UPDATE_SWORD_LEVEL", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_SWORD_LEVEL*>(r);
        if (msg.result != 0) {
            toastCode("holy_sword_err%d", msg.result);
            return;
        }
        // Levelling one sword can change locks and the tip in other cells, so the flags of the
        // whole list are redrawn.
        showCellFlags(msg.locked, msg.tip);
        showSword(msg);
        views::setNumber(findIn(m_values, "gold_bg/stone/count_text"), msg.stoneCount);
        showTotals(msg);
    });
    listen("UPDATE_GOLD", [this](const void* r) {
        views::setText(findIn(m_values, "gold_bg/gold/count_text"),
                       views::moneyText(static_cast<const __L2E_UPDATE_GOLD*>(r)->gold));
    });
    useGuide(2, [this](int button) { return button == 1 ? m_uplevel : m_close; });
    return true;
}

// Cells are looked up by number on each call, for example "#3" for sword 3, and aren't cached.
eng::Node* HallHolySwordLayer::cell(int sword) const {
    if (!validSword(sword) || m_list == nullptr) return nullptr;
    return findIn(m_list, "#" + std::to_string(sword));
}

void HallHolySwordLayer::setLook(int sword, bool selected) {
    eng::Node* c = cell(sword);
    if (c == nullptr) return;
    // The selected cell is 20 wider than the rest, so it stands out by size as well as by picture.
    c->setContentSize({selected ? 180.f : 160.f, 55.f});
    views::setImage(c, selected ? "ui/common/guanqia_1.png" : "ui/common/guanqia.png");
}

void HallHolySwordLayer::showFightFlag(int sword, bool shown) {
    if (eng::Node* c = cell(sword)) views::setShown(findIn(c, "fight_flag"), shown);
}

// locked starts at index 0, so sword 1 reads locked[0]. tip is a single sword number: at most one
// cell shows it, and 0 clears it everywhere.
void HallHolySwordLayer::showCellFlags(const bool locked[kHolySwords], int tip) {
    for (int sword = 1; sword <= kHolySwords; ++sword) {
        eng::Node* c = cell(sword);
        if (c == nullptr) continue;
        views::setShown(findIn(c, "lock_flag"), locked[sword - 1]);
        views::setShown(findIn(c, "tip"), tip == sword);
    }
}

void HallHolySwordLayer::setupView(const __L2E_SHOW_HOLY_SWORD* msg) {
    if (msg != nullptr) {
        for (int sword = 1; sword <= kHolySwords; ++sword) {
            if (auto* button = dynamic_cast<eng::ui::Button*>(cell(sword))) button->setTitleText(msg->name[sword - 1]);
            showFightFlag(sword, false);
        }
        showCellFlags(msg->locked, msg->tip);
        // Must be set before setLook and showSword below, which work from m_selected.
        m_selected = validSword(msg->selected) ? msg->selected : 0;
        m_fight = validSword(msg->fightSword) ? msg->fightSword : 0;
        setLook(m_selected, true);
        showFightFlag(m_fight, true);
        showSword(*msg);
        views::setText(findIn(m_values, "gold_bg/gold/count_text"), views::moneyText(msg->gold));
        views::setNumber(findIn(m_values, "gold_bg/stone/count_text"), msg->stoneCount);
        showTotals(*msg);
    }
    playIn();
}

template <class Record>
void HallHolySwordLayer::showSword(const Record& msg) {
    // The button's tip shows only when the tip belongs to the selected sword: tip 3 with sword 3
    // selected shows it, with sword 2 it is hidden. The test for 0 is needed because "no tip" and
    // "no selection" are both 0 and would otherwise match.
    views::setShown(findIn(m_uplevel, "tip"), msg.tip != 0 && msg.tip == m_selected);
    views::setNumber(findIn(m_swordBg, "level_atlas"), msg.level);
    // The picture is changed only for record types that have an image field; for others the
    // current picture stays.
    if constexpr (requires { msg.image; }) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(findIn(m_swordBg, "sword_img")))
            sprite->setTexture(GameUtils::format("ui/soul/%s", msg.image.c_str()));
    }
    eng::Node* lockLine = findIn(m_swordBg, "uplevel_text");
    // The line names the level still to be reached: level 5 with a lock level of 10 shows it,
    // level 10 hides it.
    views::setShown(lockLine, msg.level < msg.lockLevel);
    views::setText(lockLine, GameUtils::format(views::text("holy_sword_lock").c_str(), msg.lockLevel));
    views::setShown(m_next, !msg.maxLevel);
    // At the top level m_next is hidden along with the level-up button inside it, so the next
    // step's numbers needn't be written.
    if (msg.maxLevel) return;
    views::setNumber(findIn(m_next, "plus_hp_text"), msg.nextHp);
    views::setNumber(findIn(m_next, "plus_attack_text"), msg.nextAttack);
    views::setNumber(findIn(m_next, "plus_defence_text"), msg.nextDefence);
    views::setNumber(findIn(m_next, "cost_gold_text"), msg.nextGold);
    views::setNumber(findIn(m_next, "cost_stone_text"), msg.nextStone);
}

// Called from setupView and after a level-up. Selecting a sword or changing the fighting one
// leaves these totals as they are.
template <class Record>
void HallHolySwordLayer::showTotals(const Record& msg) {
    views::setNumber(findIn(m_values, "hp_text"), msg.totalHp);
    views::setNumber(findIn(m_values, "attack_text"), msg.totalAttack);
    views::setNumber(findIn(m_values, "defence_text"), msg.totalDefence);
}
