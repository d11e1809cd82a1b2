/*
 * Gives the screens their common tools: sending requests, finding and filling widgets, playing
 * timelines, and running countdowns, event listeners, guide steps and popups. Requests end in
 * sendRequest, which offers them to an observer before the client logic, and answers reach the
 * screens as custom events through a ListenerSet. Most widget helpers accept a null node, so the
 * result of lookupNode can be passed straight on. ListenerSet, Guide, Countdown and the popups
 * keep state between calls, and their guards on that state make repeated or late calls harmless to
 * it.
 */
#include "views/ViewKit.h"

#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "services/StringData.h"
#include "services/TimeUtil.h"
#include "widgets/TipsNode.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/studio/StudioLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

#include <cstring>
#include <new>
#include <set>

namespace views {
namespace {

constexpr int kListenerPriority = -1;
constexpr int kPopupZ = 100;
constexpr int kToastZ = 100;
constexpr float kEffectGain = 0.5f;
constexpr long long kMoneyShortFrom = 100000;

// A function-local static is built on first use, so the observer can be set or read at any point
// of start-up.
RequestObserver& requestObserver() {
    static RequestObserver observer;
    return observer;
}

eng::Vec2 windowCentre() { return {GameUtils::winSize.width / 2.f, GameUtils::winSize.height / 2.f}; }

}  // namespace

// ---- requests ----------------------------------------------------------------------------------

void sendRequest(void* record, std::size_t size) {
    if (record == nullptr) return;
    // An observer that returns true consumes the request and the logic does not see it. The size
    // serves the observer alone.
    if (requestObserver() && requestObserver()(record, size)) return;
    // The answer can arrive before this call returns, so a caller must have its own state in order
    // before it sends.
    Singleton<ClientLogic>::instance()->ProcessUIRequest(record);
}

void sendId(std::int32_t id) {
    E2LRequest r;
    r.id = id;
    send(r);
}

// One record type serves requests that carry a single number, such as 52 with a slot or 140 with
// an item id; the id is set per call.
void sendValue(std::int32_t id, std::int32_t value) {
    __E2L_UPDATE_ONE_VALUE r;
    r.id = id;
    r.value = value;
    send(r);
}

void setRequestObserver(RequestObserver observer) { requestObserver() = std::move(observer); }

// Reads the record as a row of 32-bit words: index 2 takes bytes 8 to 11. memcpy avoids alignment
// and aliasing trouble. The record's length is unknown here, so the caller must keep the index
// inside it.
std::int32_t recordWord(const void* record, int index) {
    if (record == nullptr || index < 0) return 0;
    std::int32_t word = 0;
    std::memcpy(&word, static_cast<const char*>(record) + index * sizeof(std::int32_t), sizeof(word));
    return word;
}

// ---- sounds ------------------------------------------------------------------------------------

void playEffect(const char* file) {
    eng::Audio::getInstance().playEffect(GameUtils::format("sound/%s", file), false, 1.f, 0.f, kEffectGain);
}

// ---- lookups -----------------------------------------------------------------------------------

eng::Node* lookupNode(const eng::Node* parent, std::string_view path, const std::string& file) {
    eng::Node* node = parent != nullptr ? parent->getChildByPath(path) : nullptr;
    if (node == nullptr) {
        // Remembers each pair of file and path, so a lookup repeated for every row logs its
        // missing widget once.
        static std::set<std::string> reported;
        std::string key = file + '\n' + std::string(path);
        if (reported.insert(std::move(key)).second) {
            // A string_view need not end in a zero byte, hence the explicit length.
            eng::log("%s: no widget %.*s", file.c_str(), static_cast<int>(path.size()), path.data());
        }
    }
    return node;
}

// The three text widgets are tried in turn. A null node or another kind of widget matches none of
// them and is passed over.
void setText(eng::Node* textNode, const std::string& value) {
    if (auto* t = dynamic_cast<eng::ui::Text*>(textNode)) {
        t->setString(value);
    } else if (auto* a = dynamic_cast<eng::ui::TextAtlas*>(textNode)) {
        a->setString(value);
    } else if (auto* b = dynamic_cast<eng::ui::TextBMFont*>(textNode)) {
        b->setString(value);
    }
}

void setNumber(eng::Node* textNode, long long value) { setText(textNode, std::to_string(value)); }

void setShown(eng::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

void setImage(eng::Node* imageView, const std::string& path) {
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(imageView)) {
        image->loadTexture(path);
    } else if (auto* button = dynamic_cast<eng::ui::Button*>(imageView)) {
        // On a button just the normal state's picture changes.
        button->loadTextureNormal(path);
    }
}

void setEnabled(eng::Node* widget, bool enabled) {
    if (auto* w = dynamic_cast<eng::ui::Widget*>(widget)) w->setEnabled(enabled);
}

void setBright(eng::Node* widget, bool bright) {
    if (auto* w = dynamic_cast<eng::ui::Widget*>(widget)) w->setBright(bright);
}

void removeTagged(eng::Node* parent, int tag) {
    if (parent == nullptr) return;
    if (eng::Node* child = parent->getChildByTag(tag)) {
        child->stopAllActions();
        child->removeFromParent();
    }
}

// ---- timelines ---------------------------------------------------------------------------------

void playOnce(eng::Timeline* timeline, const std::string& section, std::function<void()> onEnd) {
    // onEnd is passed as a copy, so it is still there when there is no timeline or play() refuses
    // the section. It then runs at once, inside this call, and a caller waiting for the end is not
    // left hanging; it must cope with that early call.
    if (timeline != nullptr && timeline->play(section, false, onEnd)) return;
    if (onEnd) onEnd();
}

void playLoop(eng::Timeline* timeline, const std::string& section) {
    if (timeline != nullptr) timeline->play(section, true);
}

StudioTree loadTree(const std::string& file) {
    StudioTree tree;
    tree.node = eng::StudioLoader::createNode(file);
    tree.timeline = eng::StudioLoader::createTimeline(file);
    tree.node->runAction(tree.timeline);
    return tree;
}

StudioTree loadCentred(const std::string& file) {
    StudioTree tree = loadTree(file);
    tree.node->setAnchorPoint({0.5f, 0.5f});
    tree.node->setPosition(windowCentre());
    return tree;
}

// ---- texts -------------------------------------------------------------------------------------

std::string text(const std::string& key) { return StringData::shared()->stringFromKey(key); }

// The limit itself is still printed in full: 100000 stays "100000", while 129999 is cut to 12
// units of ten thousand, without rounding.
std::string moneyText(long long amount) {
    if (amount > kMoneyShortFrom) {
        return GameUtils::format(text("price_wan").c_str(), static_cast<int>(amount / 10000));
    }
    return std::to_string(amount);
}

void showToast(eng::Node* parent, const std::string& key) {
    if (parent == nullptr) return;
    TipsNode* tip = TipsNode::create();
    if (tip == nullptr) return;
    tip->setupText(text(key));
    // The position counts in the parent's space, so the tip is centred when the parent's origin is
    // the window's corner.
    tip->setPosition(windowCentre());
    parent->addChild(tip, kToastZ);
}

// The code becomes part of the text key: "buy_vit_err%d" with 2 looks up "buy_vit_err2".
void showToastCode(eng::Node* parent, const char* keyFormat, int code) {
    showToast(parent, GameUtils::format(keyFormat, code));
}

void Countdown::bind(eng::Node* textNode, std::string endKey, bool hms) {
    m_text = textNode;
    m_endKey = std::move(endKey);
    m_hms = hms;
}

void Countdown::set(float seconds) {
    // A negative time counts as finished, and show() then writes the end text at once.
    m_seconds = seconds > 0.f ? seconds : 0.f;
    show();
}

void Countdown::tick(float dt) {
    // A finished countdown returns here, so the end text is not written again on later ticks. With
    // 0.4 s left, a tick of 0.5 s lands on 0 and writes it once.
    if (m_seconds <= 0.f) return;
    m_seconds -= dt;
    if (m_seconds <= 0.f) m_seconds = 0.f;
    show();
}

void Countdown::show() {
    if (m_seconds <= 0.f) {
        setText(m_text, text(m_endKey));
        return;
    }
    // The fraction is cut off: 59.9 s shows as 59, and the last second shows as zero before the
    // end text takes over.
    const auto whole = static_cast<std::int64_t>(m_seconds);
    setText(m_text, m_hms ? TimeUtil::timeFormatToHMS(whole) : TimeUtil::timeFormatToMS(whole));
}

// ---- rows and stars ----------------------------------------------------------------------------

eng::Node* loadRow(const std::string& file) {
    eng::Node* root = eng::StudioLoader::createNode(file);
    eng::Node* row = lookupNode(root, "bg_img", file);
    // A file without "bg_img" gives its whole root as the row.
    if (row == nullptr) return root;
    row->removeFromParent(false);  // the parent's reference goes to the pool: the row is autoreleased
    return row;
}

void showStarMarks(const std::int32_t stars[3], const std::function<eng::Node*(int k)>& markOf) {
    // Marks count from 1 and the array from 0, so mark 2 follows stars[1]. A value other than 1
    // hides the mark.
    for (int k = 1; k <= 3; ++k) setShown(markOf(k), stars[k - 1] == 1);
}

// ---- listeners ---------------------------------------------------------------------------------

void ListenerSet::add(std::string eventName, Handler handler) {
    m_entries.push_back({std::move(eventName), std::move(handler), {}});
    // Before registerAll an entry just waits in the list; afterwards a new one has to be
    // registered here, as registerAll will not run through again.
    if (m_registered) registerOne(m_entries.size() - 1);
}

void ListenerSet::registerAll() {
    if (m_registered) return;
    m_registered = true;
    for (std::size_t i = 0; i < m_entries.size(); ++i) registerOne(i);
}

// The callback finds its entry by index, because m_entries may move its elements as it grows. It
// also holds this, so the set must stay where it is until removeAll has run.
void ListenerSet::registerOne(std::size_t index) {
    auto* listener = eng::EventListenerCustom::create(m_entries[index].name, [this, index](eng::EventCustom* event) {
        // A copy: the handler may remove the screen that owns this set.
        Handler handler = m_entries[index].handler;
        handler(event->getUserData());
    });
    m_entries[index].id =
        eng::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, kListenerPriority);
}

// The entries and their handlers stay, so registerAll can register them again later. Without a
// director there is nothing to unregister from and just the ids are cleared.
void ListenerSet::removeAll() {
    if (!m_registered) return;
    m_registered = false;
    eng::Director* director = eng::Director::peekInstance();
    for (Entry& e : m_entries) {
        if (director != nullptr) director->getEventDispatcher().removeEventListener(e.id);
        e.id = {};
    }
}

// ---- the story guide ---------------------------------------------------------------------------

bool Guide::start(const __L2E_START_PLOT* step) {
    constexpr int kGuideStep = 3;
    // Steps of another type or for another layer are turned down, so a screen may offer its guide
    // any step it receives.
    if (step == nullptr || step->type != kGuideStep || step->param[2] != m_setup.layerId) return false;
    const int finger = step->param[0];
    const int button = step->param[3];
    const int tip = step->param[4];
    eng::Node* target = (button >= 1 && button <= m_setup.buttonCount && m_setup.target) ? m_setup.target(button)
                                                                                           : nullptr;
    if (target == nullptr) {
        eng::log("guide: layer %d has no button %d; step of mission %d ignored", m_setup.layerId, button,
                 step->missionId);
        return false;
    }
    // Reached only with a valid target, so a step that was turned down leaves the current finger
    // and ids in place.
    removeFingers();
    m_buttonId = button;
    m_missionId = step->missionId;

    StudioTree hand = loadTree(GameUtils::format("csb/story/shouzhi%d.csb", finger));
    playLoop(hand.timeline, "play");
    const eng::Size size = target->getContentSize();
    // The hand is a child of the button and sits in its middle: on a button of 100 by 60 it stands
    // at 50, 30.
    hand.node->setPosition(size.width / 2.f, size.height / 2.f);
    target->addChild(hand.node, 0, m_setup.fingerTag);
    // Tip 0 means no box; tip 4 shows the text "guide_tip4". The box hangs on the hand, so
    // removing the finger takes it away too.
    if (tip != 0) {
        eng::Node* box = eng::StudioLoader::createNode("csb/story/tishikuang.csb");
        setText(lookupNode(box, "bg_img/count_text", "csb/story/tishikuang.csb"),
                text(GameUtils::format("guide_tip%d", tip)));
        if (m_setup.placeTip) {
            m_setup.placeTip(box, button);
        } else {
            box->setAnchorPoint({0.f, 0.f});
            box->setPosition(150.f, 35.f);
        }
        hand.node->addChild(box);
    }
    return true;
}

// Tells the caller whether the button may act: true without a pending step or on the awaited
// button, which completes the step; false on any other button, with the step left pending.
bool Guide::click(int buttonId) {
    if (!pending()) return true;
    if (buttonId != m_buttonId) return false;
    if (m_setup.target) removeTagged(m_setup.target(buttonId), m_setup.fingerTag);
    // The step is cleared before anything is sent: the logic may answer within send() by starting
    // the next one, which a later reset would wipe out.
    const int mission = m_missionId;
    m_buttonId = 0;
    m_missionId = 0;
    __E2L_COMPLETE_PLOT done;
    done.missionId = mission;
    send(done);
    // Layers 6 to 11 report the click as well: layer 7 sends both records, layer 12 just the
    // completion.
    if (m_setup.layerId >= 6 && m_setup.layerId <= 11) {
        __E2L_TRIGGER_CLICK_BUTTON click;
        click.layerId = m_setup.layerId;
        click.buttonId = buttonId;
        send(click);
    }
    return true;
}

void Guide::removeFingers() {
    if (!m_setup.target) return;
    // Goes over the whole range of buttons, so a finger is found whichever button carries it.
    for (int b = 1; b <= m_setup.buttonCount; ++b) removeTagged(m_setup.target(b), m_setup.fingerTag);
}

// ---- popups ------------------------------------------------------------------------------------

DimPopup* DimPopup::open(eng::Node* parent, const std::string& file, const char* firstSection, Backdrop backdrop) {
    auto* popup = new (std::nothrow) DimPopup();
    // build() runs only if the allocation succeeded; finishCreate gets the pointer and the outcome
    // in either case.
    popup = eng::finishCreate(popup, popup != nullptr && popup->build(file, firstSection, backdrop));
    if (popup != nullptr && parent != nullptr) parent->addChild(popup, kPopupZ);
    return popup;
}

bool DimPopup::build(const std::string& file, const char* firstSection, Backdrop backdrop) {
    // The backdrop changes the fill alone; a clear one covers the window and swallows touches just
    // the same.
    const eng::Color4B fill = backdrop == Backdrop::Dim ? eng::Color4B{10, 10, 10, 127} : eng::Color4B{0, 0, 0, 0};
    if (!initWithColor(fill, GameUtils::winSize.width, GameUtils::winSize.height)) return false;
    auto* swallow = eng::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [this](eng::Touch*, eng::Event*) {
        // During "out" the touch callback is skipped, but the touch is still swallowed and does
        // not reach the screen below.
        if (m_onTouch && !m_closing) m_onTouch();
        return true;
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(swallow, this);
    m_file = file;
    m_tree = loadCentred(file);
    addChild(m_tree.node);
    m_panel = lookupNode(m_tree.node, "bg_img", file);
    // A null or empty section name leaves out the opening animation.
    if (firstSection != nullptr && *firstSection != '\0') playOnce(m_tree.timeline, firstSection);
    return true;
}

void DimPopup::bindButton(std::string_view path, std::function<void()> fn) {
    auto* button = find<eng::ui::Widget>(path);
    if (button == nullptr) return;
    button->addClickEventListener([this, fn = std::move(fn)](eng::Ref*) {
        // Taps during "out" are ignored, so a quick second tap cannot repeat a button's action.
        if (!m_closing && fn) fn();
    });
}

void DimPopup::close(bool sound, std::function<void()> onGone) {
    // The first call wins: a later one is dropped together with its onGone.
    if (m_closing) return;
    m_closing = true;
    if (sound) playEffect("close.mp3");
    playOnce(m_tree.timeline, "out", [this, onGone = std::move(onGone)] {
        // onGone runs while the popup still exists. The removal comes last because it can destroy
        // the object.
        if (onGone) onGone();
        removeFromParent();
    });
}

void VitPopup::open(eng::Node* parent, int buyCount, int price, Setup setup) {
    // One popup at a time: a second open just refreshes the count, and its price and setup are not
    // used.
    if (m_popup != nullptr) {
        setCount(buyCount);
        return;
    }
    m_parent = parent;
    m_popup = DimPopup::open(parent, "csb/za/VIT.csb");
    if (m_popup == nullptr) return;
    setNumber(m_popup->find("count_text"), buyCount);
    setNumber(m_popup->find("price_text"), price);
    // Copied out because both button callbacks need it after setup is gone.
    const bool sounds = setup.sounds;
    m_popup->bindButton("close_button", [this, sounds] {
        // The pointer is cleared when "out" has ended, not at the tap, so until then open() still
        // finds this popup. The callbacks hold this, so the VitPopup must outlive what it opened.
        if (m_popup != nullptr) m_popup->close(sounds, [this] { m_popup = nullptr; });
    });
    m_popup->bindButton("ok_button", [sounds, onOk = std::move(setup.onOk)] {
        if (sounds) playEffect("click.mp3");
        if (onOk) onOk();
    });
}

// Returns false when no popup is open, so the caller can tell that the result was not shown. The
// popup stays open on success and on refusal; success renews the count, a refusal toasts the text
// for its code on the parent.
bool VitPopup::onBuyResult(int result, int buyCount) {
    if (m_popup == nullptr) return false;
    if (result != 0) {
        showToastCode(m_parent, "buy_vit_err%d", result);
    } else {
        setNumber(m_popup->find("count_text"), buyCount);
    }
    return true;
}

void VitPopup::setCount(int buyCount) {
    if (m_popup != nullptr) setNumber(m_popup->find("count_text"), buyCount);
}

}  // namespace views
