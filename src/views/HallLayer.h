#pragma once
// The common frame of every hall feature layer and popup (docs/views.md has the walk-through).
//
// A layer configures the frame with a LayerFrame and never copies it:
//
//   class StageLayer : public HallLayer {
//       friend class HallLayer;                    // createLayer<T> reaches the constructor
//   public:
//       static StageLayer* create() { return createLayer<StageLayer>(); }
//       void setupView(const void* record);        // fill, then playIn()
//   private:
//       StageLayer() : HallLayer(frame()) {}
//       static LayerFrame frame() {
//           LayerFrame f;
//           f.file = "csb/dungeons/dungeons3.csb";
//           f.layerId = 4;                        // E2L 106 {106, 4} when "in" ends
//           f.requestBeforeOpen = 147;            // E2L 147 just before it
//           f.fingerTag = 100;
//           return f;
//       }
//       bool buildView() override;                 // look widgets up, bind buttons, listen()
//   };
//
// What the frame does: swallows every touch beneath the layer; loads the file as node and
// timeline, centred on the window; registers the listen() handlers (priority -1) when the layer
// enters the stage and removes them when it leaves or dies; plays "in" (with "open.mp3") from
// playIn() or at creation; at the end of "in" clears HallScene::autoPopLayerId, loops the loop
// section, sends the extra request and E2L 106; closes with "out" (and "close.mp3") or at once;
// once closing, its buttons (bound with bindClick) do nothing; the destructor releases the
// armature data and purges unused textures. Requests go out through views::sendRequest.
#include "views/ViewKit.h"

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <new>
#include <string>
#include <string_view>

struct LayerFrame {
    const char* file = "";           // the studio file, e.g. "csb/castle/castle.csb"
    int layerId = 0;                 // E2L 106 {106, id} at the end of "in"; 0 sends none
    int requestBeforeOpen = 0;       // {id} sent just before E2L 106 (147, 94, 58); 0 none
    int requestInstead = 0;          // {id} sent where E2L 106 would be (126, 146); 0 none
    const char* loopAfterIn = "";    // section looped after "in" ("play"); "" none
    bool inAtCreation = false;       // "in" plays at the end of the initialisation
    bool openSound = true;           // "open.mp3" with "in"
    enum class Close { OutWithSound, OutSilent, Immediate };
    Close close = Close::OutWithSound;
    bool clearsAutoPop = true;       // the end of "in" sets HallScene::autoPopLayerId to 0
    bool releasesCaches = true;      // the destructor releases armature data and purges textures
    int fingerTag = 1000;            // the guide finger's tag (100 in the campaign screens)
};

class HallLayer : public eng::Layer {
public:
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Plays "in" once (with "open.mp3" when the frame says so); its end calls endIn().
    void playIn();
    // The end of "in": the frame's steps, then onOpened().
    void endIn();
    // The close button: "out" then removeOff(), or at once, as the frame says. Does nothing
    // once closing.
    void clickClose();
    // Leaves after a choice (a chapter, a stage, the battle): "out" without a sound, then
    // removeOff(); buttons are dead from here. Does nothing once closing.
    void leave();
    // Removes the layer from its parent (it is destroyed at the end of the frame).
    void removeOff();
    [[nodiscard]] bool isClosing() const { return m_closing; }

    [[nodiscard]] const LayerFrame& frameSetup() const { return m_frame; }
    [[nodiscard]] eng::Node* root() const { return m_tree.node; }
    [[nodiscard]] eng::Timeline* timeline() const { return m_tree.timeline; }
    [[nodiscard]] views::Guide& guide() { return m_guide; }

protected:
    explicit HallLayer(LayerFrame frame) : m_frame(frame) {}
    ~HallLayer() override;

    template <typename T>
    static T* createLayer() {
        auto* layer = new (std::nothrow) T();
        return eng::finishCreate(layer, layer != nullptr && layer->init());
    }

    // Builds the layer's own screen after the frame loaded the file: look widgets up, bind the
    // buttons, listen(). False fails the creation.
    virtual bool buildView() { return true; }
    // After the frame's steps at the end of "in".
    virtual void onOpened() {}
    // Starts the close; a layer that closes with a request of its own sends it here.
    virtual void onClosing() {}

    // A widget below the root (most live under "bg_img/..."); nullptr (and one log line per file
    // and path) when the layout lacks it.
    template <typename T = eng::Node>
    T* find(std::string_view path) const {
        return views::lookup<T>(m_tree.node, path, m_frame.file);
    }
    template <typename T = eng::Node>
    T* findIn(const eng::Node* parent, std::string_view path) const {
        return views::lookup<T>(parent, path, m_frame.file);
    }
    // Binds a click; ignored once the layer is closing. A null widget binds nothing.
    void bindClick(eng::Node* widget, std::function<void(eng::Ref* sender)> fn);
    // A named-event handler, registered while the layer is on the stage.
    void listen(std::string eventName, views::ListenerSet::Handler handler);
    // A toast of the key (or the key formatted with the code) on this layer.
    void toast(const std::string& key) { views::showToast(this, key); }
    void toastCode(const char* keyFormat, int code) { views::showToastCode(this, keyFormat, code); }

    // The guide finger of this layer ("START_PLOT"): configure the targets and call
    // useGuide() in buildView.
    void useGuide(int buttonCount, std::function<eng::Node*(int buttonId)> target,
                  std::function<void(eng::Node* tipBox, int buttonId)> placeTip = {});

    // The VIT display of the stage, abyss and sweep screens: "UPDATE_VIT" on the two texts,
    // "UPDATE_VIT_CD" on the countdown and its caption, the VIT button (E2L 102, unless
    // buttonAllowed says no) and the purchase popup ("SHOW_BUY_VIT", "BUY_VIT",
    // "UPDATE_VIT_BUY_COUNT", E2L 103). Call in buildView; the frame update ticks the countdown.
    struct VitWidgets {
        eng::Node* current = nullptr;   // "curr_VIT_text"
        eng::Node* maximum = nullptr;   // "max_VIT_text"
        eng::Node* button = nullptr;    // "VIT_button"
        eng::Node* cdText = nullptr;    // "VIT_cd_text"
        eng::Node* cdTip = nullptr;     // "VIT_cd_tip_text"
    };
    void useVitDisplay(VitWidgets widgets, std::function<bool()> buttonAllowed = {});
    // The same with the usual places: "bg_img/VIT_img/{curr_VIT_text, max_VIT_text, VIT_button}",
    // "bg_img/VIT_cd_text", "bg_img/VIT_cd_tip_text" (the stage card, the abyss).
    void useVitDisplay(std::function<bool()> buttonAllowed = {});
    void showVit(int vit, int vitCap);
    void hideVitCountdown();
    [[nodiscard]] const views::VitPopup& vitPopup() const { return m_vitPopup; }
    [[nodiscard]] const views::Countdown& vitCountdown() const { return m_vitCd; }

    void update(float dt) override;

private:
    LayerFrame m_frame;
    views::StudioTree m_tree;
    views::ListenerSet m_listeners;
    views::Guide m_guide;
    bool m_closing = false;

    bool m_vit = false;
    VitWidgets m_vitWidgets;
    views::Countdown m_vitCd;
    views::VitPopup m_vitPopup;
};
