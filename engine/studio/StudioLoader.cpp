/*
 * Turns parsed layout descriptions into live node trees, timelines and a dry-run verdict. A build
 * loads the file through LayoutCache, then walks the description depth first: makeNode creates the
 * object for a kind and its special settings, applyCommon adds the shared ones, and build attaches
 * the children. An embedded layout goes back through createNode by path, and a shared stack of
 * paths under construction stops it from recursing forever. The check functions walk the same
 * descriptions without making nodes and stop at the first problem.
 */
#include "engine/studio/StudioLoader.h"

#include "engine/base/Log.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {

// Files being built right now: an embedded layout that embeds itself again is cut off.
std::vector<std::string>& buildStack() {
    // A function-local static shared by every build, so nested createNode calls see the paths of
    // the layouts around them. Each push in createNode must be matched by a pop, or later builds
    // would take that path for a cycle.
    static std::vector<std::string> s;
    return s;
}

// Reads a three-number list and clamps each channel before narrowing it, so 300, -5, 128 becomes
// 255, 0, 128 instead of wrapping around. A list of any other length gives def.
Color3B colorOption(const LayoutNodeDesc& d, const std::string& key, Color3B def) {
    const auto& v = d.option(key).asValueVector();
    if (v.size() != 3) return def;
    auto c = [](const Value& x) { return static_cast<std::uint8_t>(std::clamp(x.asInt(), 0, 255)); };
    return {c(v[0]), c(v[1]), c(v[2])};
}

// Reads a width and height pair, raising negative numbers to 0. Any other length gives an empty
// Size, which the Text case takes as "no area given".
Size sizeOption(const LayoutNodeDesc& d, const std::string& key) {
    const auto& v = d.option(key).asValueVector();
    if (v.size() != 2) return {};
    return {std::max(0.f, v[0].asFloat()), std::max(0.f, v[1].asFloat())};
}

// An absent or unknown word falls through to Vertical.
ui::ScrollView::Direction directionOption(const LayoutNodeDesc& d) {
    std::string dir = d.optionString("direction", "vertical");
    if (dir == "horizontal") return ui::ScrollView::Direction::Horizontal;
    if (dir == "both") return ui::ScrollView::Direction::Both;
    if (dir == "none") return ui::ScrollView::Direction::None;
    return ui::ScrollView::Direction::Vertical;
}

Node* build(const LayoutNodeDesc& d);

// Sets what all kinds share, after makeNode has done the kind's own setup. An empty name and tag
// -1 mean "not given" and leave the node's own values; anchor, position, scale, rotation,
// visibility, opacity and colour are always overwritten. With sizeFromDesc false the description's
// size is ignored here.
void applyCommon(Node* n, const LayoutNodeDesc& d, bool sizeFromDesc) {
    if (!d.name.empty()) n->setName(d.name);
    if (d.tag != -1) n->setTag(d.tag);
    n->setAnchorPoint(d.anchor);
    // One positive side is enough to set both, so a size of 200 by 0 is applied as it stands.
    if (sizeFromDesc && (d.size.width > 0 || d.size.height > 0)) n->setContentSize(d.size);
    n->setPosition(d.position);
    n->setScale(d.scale.x, d.scale.y);
    n->setRotation(d.rotation);
    n->setVisible(d.visible);
    n->setOpacity(static_cast<std::uint8_t>(d.opacity));
    n->setColor(d.color);
    // Widget switches are touched only when the file names them, so each widget class keeps its
    // own defaults otherwise.
    if (auto* w = dynamic_cast<ui::Widget*>(n)) {
        if (!d.option("touchEnabled").isNull()) w->setTouchEnabled(d.optionBool("touchEnabled"));
        if (!d.option("swallow").isNull()) w->setSwallowTouches(d.optionBool("swallow", true));
        if (!d.option("bright").isNull()) w->setBright(d.optionBool("bright", true));
        if (!d.option("enabled").isNull()) w->setEnabled(d.optionBool("enabled", true));
    }
}

// Builds the embedded file's tree and then lays the embedding node's settings over that tree's
// root. In a cycle a plain Node takes its place, still with the name, tag and position, so lookups
// of that node keep working.
Node* buildProjectNode(const LayoutNodeDesc& d) {
    std::string file = d.optionString("file");
    auto& stack = buildStack();
    // If A embeds B and B embeds A, the stack holds A and B when B asks for A, and the build is
    // cut there. Embedding one file twice side by side is no cycle, because the first build has
    // popped its path by then.
    bool cycle = std::find(stack.begin(), stack.end(), file) != stack.end();
    if (cycle) {
        logWarning("StudioLoader: layout %s embeds itself", file.c_str());
    }
    Node* n = cycle ? Node::create() : StudioLoader::createNode(file);
    if (!n) return nullptr;
    // The embedding node's own size wins only when it gives one.
    applyCommon(n, d, true);
    return n;
}

// Creates the bare object for a kind with its own options; shared settings and children are left
// to build. A nullptr from a create call is passed on, and build then drops that node with its
// whole subtree.
Node* makeNode(const LayoutNodeDesc& d) {
    switch (d.kind) {
    case LayoutKind::Node: return Node::create();
    case LayoutKind::Sprite: {
        Sprite* s = d.optionString("image").empty() ? Sprite::create() : Sprite::create(d.optionString("image"));
        if (s) s->setFlippedX(d.optionBool("flipX"));
        return s;
    }
    case LayoutKind::Panel: {
        ui::Layout* l = ui::Layout::create();
        if (!l) return nullptr;
        if (!d.optionString("image").empty()) l->setBackGroundImage(d.optionString("image"));
        // Set after "image", so "background" wins when a panel has both.
        if (!d.optionString("background").empty()) l->setBackGroundImage(d.optionString("background"));
        l->setClippingEnabled(d.optionBool("clip"));
        return l;
    }
    case LayoutKind::ImageView: {
        ui::ImageView* v = ui::ImageView::create(d.optionString("image"));
        if (v) v->setUnifySizeEnabled(d.optionBool("keepSize"));
        return v;
    }
    case LayoutKind::Button: {
        ui::Button* b = ui::Button::create(d.optionString("normal"), d.optionString("pressed"), d.optionString("disabled"));
        if (!b) return nullptr;
        b->setTitleText(d.optionString("title"));
        b->setTitleColor(colorOption(d, "titleColor", Color3B::WHITE));
        b->setTitleFontSize(d.optionFloat("fontSize", 20.f));
        return b;
    }
    case LayoutKind::Text: {
        ui::Text* t = ui::Text::create(d.optionString("text"), d.optionString("font"), d.optionFloat("fontSize", 20.f));
        if (!t) return nullptr;
        Size area = sizeOption(d, "area");
        // An explicit "area" comes first, otherwise the node's size becomes the text area. This is
        // where a Text's size is used, since build tells applyCommon not to set it.
        t->setTextAreaSize(area.width > 0 || area.height > 0 ? area : d.size);
        std::string align = d.optionString("align", "center");
        t->setTextHorizontalAlignment(align == "left" ? TextHAlignment::Left
                                      : align == "right" ? TextHAlignment::Right
                                                         : TextHAlignment::Center);
        return t;
    }
    case LayoutKind::TextAtlas:
        return ui::TextAtlas::create(d.optionString("text"), d.optionString("image"), d.optionFloat("cellWidth"),
                                     d.optionFloat("cellHeight"), d.optionString("startChar", "0"));
    case LayoutKind::TextBMFont: return ui::TextBMFont::create(d.optionString("text"), d.optionString("font"));
    case LayoutKind::LoadingBar: {
        ui::LoadingBar* b = ui::LoadingBar::create(d.optionString("image"), d.optionFloat("percent"));
        if (b) b->setDirection(d.optionString("direction") == "right" ? ui::LoadingBar::Direction::Right
                                                                       : ui::LoadingBar::Direction::Left);
        return b;
    }
    case LayoutKind::TextField: {
        ui::TextField* f = ui::TextField::create(d.optionString("placeholder"), "", d.optionFloat("fontSize", 20.f));
        if (!f) return nullptr;
        // Zero, a negative number or no option leaves the length limit untouched.
        int max = d.optionInt("maxLength");
        if (max > 0) {
            f->setMaxLengthEnabled(true);
            f->setMaxLength(max);
        }
        f->setString(d.optionString("text"));
        return f;
    }
    case LayoutKind::CheckBox: {
        ui::CheckBox* c = ui::CheckBox::create(d.optionString("background"), d.optionString("cross"));
        if (c) c->setSelected(d.optionBool("selected"));
        return c;
    }
    case LayoutKind::ListView: {
        ui::ListView* l = ui::ListView::create();
        if (!l) return nullptr;
        l->setDirection(directionOption(d));
        l->setItemsMargin(d.optionFloat("margin"));
        if (!d.optionString("image").empty()) l->setBackGroundImage(d.optionString("image"));
        return l;
    }
    case LayoutKind::ScrollView: {
        ui::ScrollView* s = ui::ScrollView::create();
        if (!s) return nullptr;
        s->setDirection(directionOption(d));
        if (!d.optionString("image").empty()) s->setBackGroundImage(d.optionString("image"));
        return s;
    }
    case LayoutKind::ProjectNode: return buildProjectNode(d);
    case LayoutKind::Particle: return ParticleSystem::create(d.optionString("file"));
    }
    return nullptr;
}

// Makes one node with everything below it. A child that can't be built is skipped and its siblings
// still go in; a failed root returns nullptr, which createNode by path replaces with an empty
// Node.
Node* build(const LayoutNodeDesc& d) {
    Node* n = makeNode(d);
    if (!n) return nullptr;
    // Embedded layouts had applyCommon in buildProjectNode already.
    if (d.kind != LayoutKind::ProjectNode) applyCommon(n, d, d.kind != LayoutKind::Text);
    if (auto* sv = dynamic_cast<ui::ScrollView*>(n); sv && d.kind == LayoutKind::ScrollView) {
        Size inner = sizeOption(d, "innerSize");
        sv->setInnerContainerSize(inner);
        sv->jumpToTop();
    }
    // The live node decides how children are added, not d.kind: children of an embedded layout
    // whose root is a list become list items.
    auto* list = dynamic_cast<ui::ListView*>(n);
    auto* scroll = dynamic_cast<ui::ScrollView*>(n);
    for (const LayoutNodeDesc& c : d.children) {
        Node* child = build(c);
        if (!child) continue;
        if (list) {
            // Items follow the order of the file; a child's z isn't used in a list.
            list->pushBackCustomItem(child);
        } else if (scroll) {
            scroll->addChild(child, c.z);
        } else {
            n->addChild(child, c.z);
        }
    }
    // Done after the items are in, since the top of the list depends on its content.
    if (list) list->jumpToTop();
    return n;
}

// Declared ahead because checkFile and checkDesc call each other.
bool checkDesc(const LayoutNodeDesc& d, std::string* error, int depth);

// Parses the text afresh rather than through LayoutCache, so the verdict is on the file as it is
// now and the cache isn't touched. error may be null.
bool checkFile(const std::string& path, std::string* error, int depth) {
    // depth counts embedding levels, not tree levels: the first file is 0, sixteen nested levels
    // pass and the seventeenth fails. That also ends the walk when a layout embeds itself.
    if (depth > 16) {
        if (error) *error = path + ": layouts embedded too deep (a cycle?)";
        return false;
    }
    if (!FileUtils::getInstance().isFileExist(path)) {
        if (error) *error = path + ": missing";
        return false;
    }
    std::string text = FileUtils::getInstance().getStringFromFile(path);
    std::string why;
    auto file = parseLayoutFile(text, path, &why);
    if (!file) {
        if (error) *error = path + ": " + why;
        return false;
    }
    return checkDesc(file->root, error, depth);
}

// Checks the node itself, then its children in order, at the same depth. Image and font paths
// aren't looked at.
bool checkDesc(const LayoutNodeDesc& d, std::string* error, int depth) {
    if (d.kind == LayoutKind::ProjectNode && !checkFile(d.optionString("file"), error, depth + 1)) return false;
    if (d.kind == LayoutKind::Particle) {
        std::string file = d.optionString("file");
        std::string why;
        // The file is parsed only when it exists; for a missing one why stays empty and the
        // message ends after "bad particle file".
        if (!FileUtils::getInstance().isFileExist(file) || !parseParticleConfig(plist::readDictionary(file), &why)) {
            if (error) *error = file + ": bad particle file " + why;
            return false;
        }
    }
    for (const auto& c : d.children) {
        if (!checkDesc(c, error, depth)) return false;
    }
    return true;
}
} // namespace

// The local shared_ptr keeps the description alive for the whole build, even if the cache is
// cleared meanwhile. The path is on the stack only while its tree is being built.
Node* StudioLoader::createNode(const std::string& path) {
    auto file = LayoutCache::getInstance().load(path);
    if (!file) return Node::create();
    buildStack().push_back(path);
    Node* n = createNode(*file);
    buildStack().pop_back();
    return n ? n : Node::create();
}

Node* StudioLoader::createNode(const LayoutFile& file) { return build(file.root); }

// The timeline shares the cached data instead of copying it, and isn't tied to any tree made from
// the same file until a node runs it.
Timeline* StudioLoader::createTimeline(const std::string& path) {
    auto file = LayoutCache::getInstance().load(path);
    return Timeline::create(file ? file->timeline : nullptr);
}

bool StudioLoader::check(const std::string& path, std::string* error) { return checkFile(path, error, 0); }

} // namespace eng
