/*
 * Passes requests to ClientLogic, registers listeners with the event dispatcher, and reads or
 * writes studio widgets after testing their kind at run time. The widget helpers chain: need
 * yields nullptr and a log line when a path is missing, and setText, textOf, loadImage, show and
 * tint accept that nullptr, so a layout short of a widget still runs with that widget left out.
 */
#include "widgets/BattleUiSupport.h"

#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

#include <utility>

namespace battleui {

void sendRequest(void* msg) { Singleton<ClientLogic>::instance()->ProcessUIRequest(msg); }

void sendRequest(int id) {
    // The record lives on this stack frame, so its address holds only until the call returns. A
    // pointer converts to void* but not to int, so &msg picks the other overload and does not
    // recurse.
    E2LRequest msg{.id = id};
    sendRequest(&msg);
}

void playEffect(const char* file) {
    eng::Audio::getInstance().playEffect(std::string("sound/") + file, false, 1.f, 0.f, 0.5f);
}

eng::Size visibleSize() { return eng::Director::getInstance().getVisibleSize(); }

eng::ListenerId listen(const std::string& eventName, std::function<void(eng::EventCustom*)> fn) {
    return eng::Director::getInstance().getEventDispatcher().addCustomEventListener(eventName, std::move(fn),
                                                                                    kListenerPriority);
}

void unlisten(eng::ListenerId& id) {
    // peekInstance can yield null, and then there is no dispatcher left to ask. Clearing the id
    // afterwards lets an owner call this twice, as PlotVideoLayer does in finish and again in its
    // destructor.
    if (eng::Director* d = eng::Director::peekInstance()) d->getEventDispatcher().removeEventListener(id);
    id = {};
}

eng::ListenerId swallowTouches(eng::Node* node, std::function<void()> onBegan) {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The touch is claimed even when onBegan is empty: returning true, together with
    // setSwallowTouches, is what keeps it from the listeners further down.
    listener->onTouchBegan = [fn = std::move(onBegan)](eng::Touch*, eng::Event*) {
        if (fn) fn();
        return true;
    };
    return eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
}

eng::Node* need(const eng::Node* root, const std::string& path, const char* owner, const std::string& file) {
    // A null root is logged just like a missing path, so the result of one lookup can be the root
    // of the next.
    eng::Node* n = root ? root->getChildByPath(path) : nullptr;
    if (!n) eng::log("%s: %s has no %s", owner, file.c_str(), path.c_str());
    return n;
}

void logWrongKind(const std::string& path, const char* owner, const std::string& file) {
    eng::log("%s: %s has %s of another kind", owner, file.c_str(), path.c_str());
}

void setText(eng::Node* node, const std::string& text) {
    // dynamic_cast of nullptr gives nullptr, so a null node falls through every branch, as does a
    // node of another kind; neither is logged here.
    if (auto* t = dynamic_cast<eng::ui::Text*>(node)) {
        t->setString(text);
    } else if (auto* a = dynamic_cast<eng::ui::TextAtlas*>(node)) {
        a->setString(text);
    } else if (auto* b = dynamic_cast<eng::ui::TextBMFont*>(node)) {
        b->setString(text);
    }
}

std::string textOf(const eng::Node* node) {
    if (auto* t = dynamic_cast<const eng::ui::Text*>(node)) return t->getString();
    if (auto* a = dynamic_cast<const eng::ui::TextAtlas*>(node)) return a->getString();
    if (auto* b = dynamic_cast<const eng::ui::TextBMFont*>(node)) return b->getString();
    // An empty result has three possible causes: a null node, a node of another kind, or a label
    // whose text is empty.
    return {};
}

void loadImage(eng::Node* node, const std::string& path) {
    if (auto* s = dynamic_cast<eng::Sprite*>(node)) {
        s->setTexture(path);
    } else if (auto* i = dynamic_cast<eng::ui::ImageView*>(node)) {
        i->loadTexture(path);
    } else if (auto* b = dynamic_cast<eng::ui::Button*>(node)) {
        b->loadTextureNormal(path);
    }
}

void show(eng::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void tint(eng::Node* node, eng::Color3B colour) {
    if (node) node->setColor(colour);
}

LoadedLayout loadLayout(const std::string& path) {
    LoadedLayout out;
    out.node = eng::StudioLoader::createNode(path);
    out.timeline = eng::StudioLoader::createTimeline(path);
    // The node comes back without a parent, and no section is started here. The caller places and
    // adds it, then calls play on the timeline if it wants movement.
    out.node->runAction(out.timeline);
    return out;
}

} // namespace battleui
