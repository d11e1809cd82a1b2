#pragma once
// Small helpers the battle screens share: requests to the logic, sound effects, listeners with
// the screens' fixed priority, widget lookups that name what is missing, text and image setters
// that take any of the studio kinds.
#include "engine/base/Geometry.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace eng {
class EventCustom;
class Timeline;
}

namespace battleui {

inline constexpr int kListenerPriority = -1;

// ClientLogic::ProcessUIRequest with the record's address.
void sendRequest(void* msg);
// A request of the id alone.
void sendRequest(int id);

// "sound/<file>" once, pitch 1.0, pan 0, gain 0.5.
void playEffect(const char* file);

[[nodiscard]] eng::Size visibleSize();

// A custom listener at the fixed priority -1.
eng::ListenerId listen(const std::string& eventName, std::function<void(eng::EventCustom*)> fn);
// Safe at any time, also while the engine shuts down; the handle is cleared.
void unlisten(eng::ListenerId& id);

// A one-by-one listener on node that claims and swallows every touch; onBegan (may be empty)
// runs for each touch that begins.
eng::ListenerId swallowTouches(eng::Node* node, std::function<void()> onBegan = {});

// The node at path below root, or nullptr with one log line naming owner, file and path.
eng::Node* need(const eng::Node* root, const std::string& path, const char* owner, const std::string& file);
void logWrongKind(const std::string& path, const char* owner, const std::string& file);
template <typename T>
T* need(const eng::Node* root, const std::string& path, const char* owner, const std::string& file) {
    eng::Node* n = need(root, path, owner, file);
    auto* typed = dynamic_cast<T*>(n);
    if (n && !typed) logWrongKind(path, owner, file);
    return typed;
}

// Text of a Text, TextAtlas or TextBMFont; others are left alone. Null-safe.
void setText(eng::Node* node, const std::string& text);
[[nodiscard]] std::string textOf(const eng::Node* node);
// Picture of a Sprite, ImageView or Button (normal image). Null-safe.
void loadImage(eng::Node* node, const std::string& path);
void show(eng::Node* node, bool visible);
void tint(eng::Node* node, eng::Color3B colour);

// Loads a layout and its timeline; the node runs the timeline. The timeline is never null.
struct LoadedLayout {
    eng::Node* node = nullptr;
    eng::Timeline* timeline = nullptr;
};
LoadedLayout loadLayout(const std::string& path);

} // namespace battleui
