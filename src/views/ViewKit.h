#pragma once
// What every hall screen shares, the hall scene and the feature layers alike (docs/views.md):
// the one exit of view requests, sounds, widget lookups that survive a layout without the
// widget, timelines that never stall a chain, texts (toasts, money, countdowns), list rows,
// star marks, the story guide finger, the named-event listeners, dim popups and the VIT
// purchase popup. HallLayer (HallLayer.h) builds the common layer on these.
#include "control/L2EProtocol.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {
class EventCustom;
namespace ui {
class Text;
class ImageView;
}  // namespace ui
}  // namespace eng

namespace views {

// ---- requests ----------------------------------------------------------------------------------

// Every view request leaves through here, to ClientLogic::ProcessUIRequest. The record lives on
// the caller's stack for the call only.
void sendRequest(void* record, std::size_t size);
template <typename Record>
void send(Record& record) {
    sendRequest(&record, sizeof record);
}
void sendId(std::int32_t id);                           // {id}
void sendValue(std::int32_t id, std::int32_t value);    // __E2L_UPDATE_ONE_VALUE {id, value}
// Tests and benchmarks: sees every request first (the record's address and size); true
// swallows it.
using RequestObserver = std::function<bool(const void* record, std::size_t size)>;
void setRequestObserver(RequestObserver observer);

// Word i (32-bit) of a record whose type is not known here (0 is the id).
std::int32_t recordWord(const void* record, int index);

// ---- sounds ------------------------------------------------------------------------------------

// "sound/%s" of the file, no loop, pitch 1, pan 0, gain 0.5.
void playEffect(const char* file);

// ---- lookups -----------------------------------------------------------------------------------

// The node at the path below parent. A miss logs "<file>: no widget <path>" once per file and
// path and yields nullptr; every helper below takes nullptr and does nothing with it.
eng::Node* lookupNode(const eng::Node* parent, std::string_view path, const std::string& file);
template <typename T = eng::Node>
T* lookup(const eng::Node* parent, std::string_view path, const std::string& file) {
    return dynamic_cast<T*>(lookupNode(parent, path, file));
}

void setText(eng::Node* textNode, const std::string& text);  // ui::Text (or TextAtlas) label
void setNumber(eng::Node* textNode, long long value);
void setShown(eng::Node* node, bool shown);
void setImage(eng::Node* imageView, const std::string& path);  // ui::ImageView or ui::Button normal
void setEnabled(eng::Node* widget, bool enabled);
void setBright(eng::Node* widget, bool bright);
// Removes the child with the tag, its actions stopped first; nothing when there is none.
void removeTagged(eng::Node* parent, int tag);

// ---- timelines ---------------------------------------------------------------------------------

// Plays a section once; one that cannot play ends at once (onEnd runs now), so no chain stalls.
void playOnce(eng::Timeline* timeline, const std::string& section, std::function<void()> onEnd = {});
void playLoop(eng::Timeline* timeline, const std::string& section);

// A studio file as node and timeline: the node runs its own timeline.
struct StudioTree {
    eng::Node* node = nullptr;
    eng::Timeline* timeline = nullptr;
};
StudioTree loadTree(const std::string& file);
// The same, middle anchor, at half the window size.
StudioTree loadCentred(const std::string& file);

// ---- texts -------------------------------------------------------------------------------------

std::string text(const std::string& key);  // StringData, empty when missing
// Above 100000 the "price_wan" format with amount / 10000, else the number.
std::string moneyText(long long amount);
// A toast of the key's text at half the window size on parent, z 100.
void showToast(eng::Node* parent, const std::string& key);
// The same with the key formatted with the code ("buy_vit_err%d").
void showToastCode(eng::Node* parent, const char* keyFormat, int code);

// A countdown on a text: while above 0, each tick takes dt off; 0 or less shows the end key's
// text ("ready_refresh"), otherwise minutes and seconds (or hours too).
class Countdown {
public:
    void bind(eng::Node* textNode, std::string endKey = "ready_refresh", bool hms = false);
    // Sets the seconds and shows them at once (the end text for 0 or less).
    void set(float seconds);
    // 0 seconds, the text left as it is.
    void stop() { m_seconds = 0.f; }
    void tick(float dt);
    [[nodiscard]] float seconds() const { return m_seconds; }

private:
    void show();
    eng::Node* m_text = nullptr;
    std::string m_endKey = "ready_refresh";
    bool m_hms = false;
    float m_seconds = 0.f;
};

// ---- rows and stars ----------------------------------------------------------------------------

// A list row: loads the file and detaches its "bg_img" (autoreleased) to be added to a list.
// Never nullptr: a file without "bg_img" yields its root (and one log line).
eng::Node* loadRow(const std::string& file);
// Star mark k (k = 1 to 3) shown when star k is 1; marks are found by markOf(k).
void showStarMarks(const std::int32_t stars[3], const std::function<eng::Node*(int k)>& markOf);

// ---- listeners ---------------------------------------------------------------------------------

// The named-event listeners of a screen, registered together with fixed priority -1.
class ListenerSet {
public:
    using Handler = std::function<void(const void* record)>;
    ListenerSet() = default;
    ListenerSet(const ListenerSet&) = delete;
    ListenerSet& operator=(const ListenerSet&) = delete;
    ~ListenerSet() { removeAll(); }

    // Handlers get the event's user data (the record; copy what you keep).
    void add(std::string eventName, Handler handler);
    void registerAll();  // once; later calls do nothing until removeAll
    void removeAll();
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }

private:
    void registerOne(std::size_t index);

    struct Entry {
        std::string name;
        Handler handler;
        eng::ListenerId id;
    };
    std::vector<Entry> m_entries;
    bool m_registered = false;
};

// ---- the story guide ---------------------------------------------------------------------------

// One guide finger per screen ("START_PLOT" steps of kind 3 for this layer). While a guide is
// pending only the guided button acts; a click on it removes the finger, clears the guide, sends
// E2L 114 (and E2L 112 in layers 6 to 11) and lets the button's own action follow.
class Guide {
public:
    struct Setup {
        int layerId = 0;
        int fingerTag = 1000;
        int buttonCount = 0;  // guidable button ids 1 to buttonCount
        // The widget of a button id; nullptr when there is none here (a list item past the end).
        std::function<eng::Node*(int buttonId)> target;
        // Places the tip box inside the finger; default: bottom-left anchor at (150, 35).
        std::function<void(eng::Node* tipBox, int buttonId)> placeTip;
    };

    void configure(Setup setup) { m_setup = std::move(setup); }
    // True when the step is for this layer and its finger is placed. A step whose button has no
    // target logs one line and is ignored (nothing stored, nothing blocked).
    bool start(const __L2E_START_PLOT* step);
    [[nodiscard]] bool pending() const { return m_buttonId != 0; }
    [[nodiscard]] int buttonId() const { return m_buttonId; }
    [[nodiscard]] int missionId() const { return m_missionId; }
    // A guidable button was clicked: true when its action may go on (no guide pending, or it is
    // the guided button, whose guided steps have then run).
    bool click(int buttonId);
    // Removes every finger this screen placed.
    void removeFingers();

private:
    Setup m_setup;
    int m_buttonId = 0;
    int m_missionId = 0;
};

// ---- popups ------------------------------------------------------------------------------------

// A dim popup: a colour layer (10, 10, 10, 127) covering the window with its own swallow-all
// touch listener, holding a studio file centred on the window, opened with "in". Once its "out"
// has started its buttons do nothing. A plain one has no fill: the screen below shows undimmed
// around the popup (the lucky results, the pet offer, the ticket and box popups).
class DimPopup : public eng::LayerColor {
public:
    enum class Backdrop { Dim, Plain };
    // Builds it and adds it to parent at z 100, playing firstSection once ("" plays nothing).
    // nullptr only when allocation fails.
    static DimPopup* open(eng::Node* parent, const std::string& file, const char* firstSection = "in",
                          Backdrop backdrop = Backdrop::Dim);

    [[nodiscard]] eng::Node* root() const { return m_tree.node; }
    [[nodiscard]] eng::Timeline* timeline() const { return m_tree.timeline; }
    // The root's "bg_img" (where the popups keep their widgets).
    [[nodiscard]] eng::Node* panel() const { return m_panel; }
    template <typename T = eng::Node>
    T* find(std::string_view path) const {
        return lookup<T>(m_panel, path, m_file);
    }
    // The button at the path under panel() calls fn, unless the popup is closing.
    void bindButton(std::string_view path, std::function<void()> fn);
    // "out" (with "close.mp3" when sound), then the popup removes itself and calls onGone.
    void close(bool sound, std::function<void()> onGone = {});
    [[nodiscard]] bool isClosing() const { return m_closing; }
    // Called on each touch the popup swallows (a result popup closes on any touch).
    void onTouch(std::function<void()> fn) { m_onTouch = std::move(fn); }

private:
    DimPopup() = default;
    bool build(const std::string& file, const char* firstSection, Backdrop backdrop);

    std::string m_file;
    StudioTree m_tree;
    eng::Node* m_panel = nullptr;
    std::function<void()> m_onTouch;
    bool m_closing = false;
};

// The VIT purchase popup ("csb/za/VIT.csb"): purchases left and price, "ok_button" buys,
// "close_button" closes. Inside layers both buttons sound; in the hall they are silent.
class VitPopup {
public:
    struct Setup {
        bool sounds = true;  // "click.mp3" on ok, "close.mp3" on close (the layers)
        std::function<void()> onOk;  // the purchase request
    };
    void open(eng::Node* parent, int buyCount, int price, Setup setup);
    // "BUY_VIT" while open: result 0 writes the purchases left, else the toast "buy_vit_err%d".
    // Nothing while closed. True when it acted.
    bool onBuyResult(int result, int buyCount);
    // "UPDATE_VIT_BUY_COUNT" while open.
    void setCount(int buyCount);
    [[nodiscard]] bool isOpen() const { return m_popup != nullptr; }
    [[nodiscard]] DimPopup* popup() const { return m_popup; }

private:
    DimPopup* m_popup = nullptr;  // child of the parent; cleared when it leaves
    eng::Node* m_parent = nullptr;
};

}  // namespace views
