/*
 * Turns layout JSON into a LayoutFile: a tree of node descriptions and an optional timeline.
 * LayoutCache::load reads the bytes and hands them to parseLayoutFile, which runs parseNode down
 * the tree and then parseTimeline. A table of kinds supplies the default anchors and the option
 * keys each kind accepts. The first failure ends the parse, with a message that names the place
 * where there is one. Callers share const files, so one parse serves many users and a file in use
 * outlives its cache entry.
 */
#include "engine/studio/LayoutData.h"

#include "engine/base/Log.h"
#include "engine/base/Numeric.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

namespace eng {
namespace {

// One row of the kind table. The widget flag decides whether the keys in widgetKeys are accepted,
// anchor applies when the layout gives none, and options lists the further keys the kind may
// carry. A new option must be listed here before a layout can use it, because parseNode rejects
// keys it does not know.
struct KindInfo {
    LayoutKind kind;
    const char* name;
    bool widget;
    Vec2 anchor;
    std::vector<const char*> options;
};

const std::vector<KindInfo>& kinds() {
    static const std::vector<KindInfo> k = {
        {LayoutKind::Node, "Node", false, {0.f, 0.f}, {}},
        {LayoutKind::Sprite, "Sprite", false, {0.5f, 0.5f}, {"image", "flipX"}},
        {LayoutKind::Panel, "Panel", true, {0.f, 0.f}, {"image", "clip", "background"}},
        {LayoutKind::ImageView, "ImageView", true, {0.5f, 0.5f}, {"image", "keepSize"}},
        {LayoutKind::Button, "Button", true, {0.5f, 0.5f}, {"normal", "pressed", "disabled", "title", "titleColor", "fontSize"}},
        {LayoutKind::Text, "Text", true, {0.5f, 0.5f}, {"text", "fontSize", "font", "area", "align"}},
        {LayoutKind::TextAtlas, "TextAtlas", true, {0.5f, 0.5f}, {"text", "image", "cellWidth", "cellHeight", "startChar"}},
        {LayoutKind::TextBMFont, "TextBMFont", true, {0.5f, 0.5f}, {"text", "font"}},
        {LayoutKind::LoadingBar, "LoadingBar", true, {0.5f, 0.5f}, {"image", "percent", "direction"}},
        {LayoutKind::TextField, "TextField", true, {0.5f, 0.5f}, {"text", "placeholder", "maxLength", "fontSize"}},
        {LayoutKind::CheckBox, "CheckBox", true, {0.5f, 0.5f}, {"background", "cross", "selected"}},
        {LayoutKind::ListView, "ListView", true, {0.f, 0.f}, {"direction", "margin", "image"}},
        {LayoutKind::ScrollView, "ScrollView", true, {0.f, 0.f}, {"direction", "innerSize", "image"}},
        {LayoutKind::ProjectNode, "ProjectNode", false, {0.f, 0.f}, {"file"}},
        {LayoutKind::Particle, "Particle", false, {0.5f, 0.5f}, {"file"}},
    };
    return k;
}

// A kind without a row gets the first one, so Node must stay at the front of the table and a new
// kind needs a row of its own.
const KindInfo& infoOf(LayoutKind kind) {
    for (const auto& k : kinds()) {
        if (k.kind == kind) return k;
    }
    return kinds().front();
}

// Keys that parseNode accepts on every kind. They are skipped by its option loop and do not reach
// the options map, so a key added here also needs code that reads it.
const std::set<std::string>& commonKeys() {
    static const std::set<std::string> k = {"kind", "name", "tag", "x", "y", "anchor", "size", "scale", "rotation",
                                            "visible", "opacity", "color", "z", "children"};
    return k;
}
const std::set<std::string>& widgetKeys() {
    static const std::set<std::string> k = {"enabled", "bright", "touchEnabled", "swallow"};
    return k;
}

// Carries the caller's error string, which may be null, through the parse. Only the first message
// is kept, and fail returns false so that a check can report and leave in one statement.
struct Parser {
    std::string* error;
    bool fail(const std::string& what) {
        if (error && error->empty()) *error = what;
        return false;
    }
};

// A JSON value as the variant value (options keep arrays as vectors of numbers).
Value toValue(const json::JValue& v) {
    if (v.IsBool()) return Value(v.GetBool());
    // Tested before IsNumber, which is also true for integers; the other order would turn each
    // integer into a double. An integer too large for 64 signed bits falls through to the double
    // case.
    if (v.IsInt64()) return Value(static_cast<std::int64_t>(v.GetInt64()));
    if (v.IsNumber()) return Value(v.GetDouble());
    if (v.IsString()) return Value(std::string(v.GetString(), v.GetStringLength()));
    if (v.IsArray()) {
        ValueVector out;
        for (const auto& e : v.GetArray()) out.push_back(toValue(e));
        return Value(std::move(out));
    }
    if (v.IsObject()) {
        ValueMap out;
        for (const auto& m : v.GetObject()) out[m.name.GetString()] = toValue(m.value);
        return Value(std::move(out));
    }
    // JSON null ends here as an empty Value, so the option getters treat it like an absent key.
    return Value();
}

// Reads a pair into a and b. An absent key counts as success and leaves both as they were, which
// is how defaults set earlier survive. A malformed value fails before either is written.
bool readPair(const json::JValue& obj, const char* key, float& a, float& b, Parser& p, const std::string& where) {
    const json::JValue* v = json::member(obj, key);
    if (!v) return true;
    if (v->IsNumber()) {  // one number means both ("scale": 2)
        a = b = static_cast<float>(v->GetDouble());
        return true;
    }
    if (!v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber()) {
        return p.fail(where + ": \"" + key + "\" must be two numbers");
    }
    a = static_cast<float>((*v)[0].GetDouble());
    b = static_cast<float>((*v)[1].GetDouble());
    return true;
}

// Writes out only when all three components are numbers, so a failure leaves the earlier colour in
// place. Components are limited to 0..255 before the narrowing to 8 bits, where 256 would wrap to
// 0.
bool readColor(const json::JValue& v, Color3B& out) {
    if (!v.IsArray() || v.Size() != 3) return false;
    std::array<int, 3> c{};
    for (unsigned i = 0; i < 3; ++i) {
        if (!v[i].IsNumber()) return false;
        c[i] = clampedInt(v[i].GetDouble(), 0, 255, 0);
    }
    out = {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2])};
    return true;
}

// Fills out from one JSON object and recurses into its children. On failure out may be half
// filled, and the caller has to discard it. Error paths grow with the depth: an unnamed Button
// under a root called "menu" is reported as "/menu/(Button)".
bool parseNode(const json::JValue& j, LayoutNodeDesc& out, Parser& p, const std::string& parentWhere, int depth) {
    // Bounds the recursion on deeply nested input. The root has depth 0, so 65 levels pass and the
    // 66th fails.
    if (depth > 64) return p.fail(parentWhere + ": nodes nested too deep");
    if (!j.IsObject()) return p.fail(parentWhere + ": node is not an object");
    std::string kindName = json::getString(j, "kind", "Node");
    auto kind = layoutKindFromName(kindName);
    out.name = json::getString(j, "name");
    const std::string where = parentWhere + "/" + (out.name.empty() ? "(" + kindName + ")" : out.name);
    if (!kind) return p.fail(where + ": unknown kind " + kindName);
    const KindInfo& info = infoOf(*kind);
    out.kind = *kind;
    // Set before the anchor is read below, since readPair keeps this value when the layout has no
    // "anchor".
    out.anchor = info.anchor;
    for (const auto& m : j.GetObject()) {
        std::string key = m.name.GetString();
        if (commonKeys().count(key)) continue;
        if (info.widget && widgetKeys().count(key)) {
            out.options[key] = toValue(m.value);
            continue;
        }
        bool known = std::any_of(info.options.begin(), info.options.end(), [&](const char* o) { return key == o; });
        // An unknown key fails the whole file instead of being ignored, so a misspelled option
        // shows up at once. Widget keys such as "enabled" also end here on a kind that is not a
        // widget, such as Sprite.
        if (!known) return p.fail(where + ": option \"" + key + "\" does not apply to " + kindName);
        out.options[key] = toValue(m.value);
    }
    out.tag = json::getInt(j, "tag", -1);
    out.position = {json::getFloat(j, "x"), json::getFloat(j, "y")};
    if (!readPair(j, "anchor", out.anchor.x, out.anchor.y, p, where)) return false;
    if (!readPair(j, "size", out.size.width, out.size.height, p, where)) return false;
    if (!readPair(j, "scale", out.scale.x, out.scale.y, p, where)) return false;
    if (out.size.width < 0 || out.size.height < 0) return p.fail(where + ": negative size");
    out.rotation = json::getFloat(j, "rotation");
    out.visible = json::getBool(j, "visible", true);
    out.opacity = std::clamp(json::getInt(j, "opacity", 255), 0, 255);
    out.z = json::getInt(j, "z");
    if (const json::JValue* c = json::member(j, "color"); c && !readColor(*c, out.color)) {
        return p.fail(where + ": \"color\" must be three numbers");
    }
    if (out.kind == LayoutKind::ProjectNode || out.kind == LayoutKind::Particle) {
        // Relies on the option loop above having stored "file" already. A missing key, a null and
        // an empty string fail alike.
        if (out.optionString("file").empty()) return p.fail(where + ": needs a \"file\"");
    }
    if (const json::JValue* kids = json::member(j, "children")) {
        if (!kids->IsArray()) return p.fail(where + ": \"children\" must be an array");
        for (const auto& k : kids->GetArray()) {
            LayoutNodeDesc child;
            // One bad child rejects its parent too, and so the whole file.
            if (!parseNode(k, child, p, where, depth + 1)) return false;
            out.children.push_back(std::move(child));
        }
    }
    return true;
}

std::optional<TrackProperty> propertyFromName(const std::string& n) {
    static const std::pair<const char*, TrackProperty> names[] = {
        {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale}, {"rotation", TrackProperty::Rotation},
        {"opacity", TrackProperty::Opacity}, {"visible", TrackProperty::Visible}, {"color", TrackProperty::Color},
        {"texture", TrackProperty::Texture}};
    for (const auto& [name, prop] : names) {
        if (n == name) return prop;
    }
    return std::nullopt;
}

// Reads one key into the fields its property uses: a and b for position and scale, a for rotation
// and opacity, flag for visible, a to c for colour, text for texture. The other fields keep their
// defaults.
bool parseKey(const json::JValue& k, TrackProperty prop, TimelineKey& key, Parser& p, const std::string& where) {
    if (!k.IsObject()) return p.fail(where + ": key is not an object");
    key.frame = json::getInt(k, "frame", -1);
    if (key.frame < 0) return p.fail(where + ": key without a frame");
    const json::JValue* v = json::member(k, "value");
    // Needed for the pair properties as well, because readPair takes an absent key as success.
    if (!v) return p.fail(where + ": key without a value");
    switch (prop) {
    case TrackProperty::Position:
    case TrackProperty::Scale:
        if (!readPair(k, "value", key.a, key.b, p, where)) return false;
        break;
    case TrackProperty::Rotation:
    case TrackProperty::Opacity:
        if (!v->IsNumber()) return p.fail(where + ": value must be a number");
        key.a = static_cast<float>(v->GetDouble());
        if (prop == TrackProperty::Opacity) key.a = std::clamp(key.a, 0.f, 255.f);
        break;
    case TrackProperty::Visible:
        if (!v->IsBool()) return p.fail(where + ": value must be true or false");
        key.flag = v->GetBool();
        break;
    case TrackProperty::Color: {
        Color3B c;
        if (!readColor(*v, c)) return p.fail(where + ": value must be three numbers");
        // Colour components stay in the 0..255 range as numbers; they are not scaled to 0..1.
        key.a = c.r;
        key.b = c.g;
        key.c = c.b;
        break;
    }
    case TrackProperty::Texture:
        if (!v->IsString()) return p.fail(where + ": value must be an image path");
        key.text = v->GetString();
        break;
    }
    return true;
}

// Reads sections, events and tracks while lastFrame follows the highest frame seen in them. A list
// that is absent or not an array is skipped without an error, but a bad entry inside a list fails
// the timeline.
bool parseTimeline(const json::JValue& j, TimelineData& t, Parser& p) {
    if (!j.IsObject()) return p.fail("timeline is not an object");
    t.fps = json::getFloat(j, "fps", 60.f);
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    if (!(t.fps > 0.f) || t.fps > 1000.f) return p.fail("timeline: fps must be above 0");
    int lastFrame = 0;
    if (const json::JValue* secs = json::member(j, "sections"); secs && secs->IsArray()) {
        for (const auto& s : secs->GetArray()) {
            TimelineSection sec{json::getString(s, "name"), json::getInt(s, "start"), json::getInt(s, "end")};
            if (sec.name.empty()) return p.fail("timeline: section without a name");
            // Checked before the section is added, so the lookup sees only earlier ones. Names
            // must be unique because section() returns the first match.
            if (t.section(sec.name)) return p.fail("timeline: duplicate section " + sec.name);
            if (sec.start < 0 || sec.end < sec.start) return p.fail("timeline: section " + sec.name + " has a bad frame range");
            lastFrame = std::max(lastFrame, sec.end);
            t.sections.push_back(std::move(sec));
        }
    }
    if (const json::JValue* evs = json::member(j, "events"); evs && evs->IsArray()) {
        for (const auto& e : evs->GetArray()) {
            TimelineFrameEvent ev{json::getInt(e, "frame", -1), json::getString(e, "name")};
            if (ev.frame < 0 || ev.name.empty()) return p.fail("timeline: event needs a frame and a name");
            lastFrame = std::max(lastFrame, ev.frame);
            t.events.push_back(std::move(ev));
        }
        // A stable sort keeps events on the same frame in the order the layout lists them.
        std::stable_sort(t.events.begin(), t.events.end(),
                         [](const TimelineFrameEvent& a, const TimelineFrameEvent& b) { return a.frame < b.frame; });
    }
    if (const json::JValue* tracks = json::member(j, "tracks"); tracks && tracks->IsArray()) {
        for (const auto& tr : tracks->GetArray()) {
            TimelineTrack track;
            track.target = json::getString(tr, "target");
            std::string propName = json::getString(tr, "property");
            auto prop = propertyFromName(propName);
            const std::string where = "timeline track " + track.target + "." + propName;
            if (!prop) return p.fail(where + ": unknown property");
            track.property = *prop;
            const json::JValue* keys = json::member(tr, "keys");
            if (!keys || !keys->IsArray() || keys->Empty()) return p.fail(where + ": no keys");
            for (const auto& k : keys->GetArray()) {
                TimelineKey key;
                if (!parseKey(k, track.property, key, p, where)) return false;
                lastFrame = std::max(lastFrame, key.frame);
                track.keys.push_back(std::move(key));
            }
            // Layouts may list keys in any order. Stability does not matter here, as two keys on
            // one frame are refused just below; that check compares neighbours and so needs the
            // sorted order.
            std::sort(track.keys.begin(), track.keys.end(), [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
            for (size_t i = 1; i < track.keys.size(); ++i) {
                if (track.keys[i].frame == track.keys[i - 1].frame) return p.fail(where + ": two keys on one frame");
            }
            t.tracks.push_back(std::move(track));
        }
    }
    // With a section ending at 40, an event at 55 and a last key at 30, the default duration is
    // 55. An explicit 50 is refused, since the event would lie past the end.
    t.duration = json::getInt(j, "duration", lastFrame);
    if (t.duration < lastFrame) return p.fail("timeline: duration shorter than its content");
    return true;
}

// Returns a reference to the pointer itself, so that getInstance and destroyInstance can replace
// it.
LayoutCache*& cacheSlot() {
    static LayoutCache* s = nullptr;
    return s;
}
} // namespace

const char* layoutKindName(LayoutKind kind) { return infoOf(kind).name; }

// Matches the whole name with case, so "button" is not a kind.
std::optional<LayoutKind> layoutKindFromName(const std::string& name) {
    for (const auto& k : kinds()) {
        if (name == k.name) return k.kind;
    }
    return std::nullopt;
}

// Returns a shared null value for an absent key, so the result can be read without a check.
// Otherwise the reference points into this node's options and lasts only as long as that entry.
const Value& LayoutNodeDesc::option(const std::string& key) const {
    static const Value null;
    auto it = options.find(key);
    return it == options.end() ? null : it->second;
}
std::string LayoutNodeDesc::optionString(const std::string& key, const std::string& def) const {
    const Value& v = option(key);
    // The default replaces only a null value. An empty string written in the layout is returned as
    // it is.
    return v.isNull() ? def : v.asString();
}
float LayoutNodeDesc::optionFloat(const std::string& key, float def) const {
    const Value& v = option(key);
    return v.isNull() ? def : v.asFloat();
}
bool LayoutNodeDesc::optionBool(const std::string& key, bool def) const {
    const Value& v = option(key);
    return v.isNull() ? def : v.asBool();
}
int LayoutNodeDesc::optionInt(const std::string& key, int def) const {
    const Value& v = option(key);
    return v.isNull() ? def : v.asInt();
}

// The pointer goes into the sections vector and is invalid once that vector grows.
const TimelineSection* TimelineData::section(const std::string& name) const {
    for (const auto& s : sections) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Returns null on any failure, with the reason in error when the caller passed one. A layout
// without a timeline is valid and leaves that pointer null; a timeline that fails to parse rejects
// the file even if its nodes are good.
std::shared_ptr<const LayoutFile> parseLayoutFile(const std::string& text, const std::string& path, std::string* error) {
    Parser p{error};
    // Parser keeps the first message by writing only to an empty string, so text left from an
    // earlier call would hide the new error.
    if (error) error->clear();
    json::Document doc;
    if (!json::parse(doc, text) || !doc.IsObject()) {
        p.fail("not a JSON object");
        return nullptr;
    }
    const json::JValue* root = json::member(doc, "root");
    if (!root) {
        p.fail("no \"root\" node");
        return nullptr;
    }
    auto file = std::make_shared<LayoutFile>();
    file->path = path;
    if (!parseNode(*root, file->root, p, "", 0)) return nullptr;
    if (const json::JValue* tl = json::member(doc, "timeline")) {
        auto t = std::make_shared<TimelineData>();
        if (!parseTimeline(*tl, *t, p)) return nullptr;
        file->timeline = std::move(t);
    }
    return file;
}

LayoutCache& LayoutCache::getInstance() {
    if (!cacheSlot()) cacheSlot() = new LayoutCache();
    return *cacheSlot();
}

// Clearing the pointer lets a later getInstance build a fresh cache. References from earlier
// getInstance calls are dangling after this.
void LayoutCache::destroyInstance() {
    delete cacheSlot();
    cacheSlot() = nullptr;
}

// Returns the cached file or reads and parses it. Failures are not stored, so each later request
// for a missing or bad layout tries again and logs again.
std::shared_ptr<const LayoutFile> LayoutCache::load(const std::string& path) {
    if (auto it = m_files.find(path); it != m_files.end()) return it->second;
    FileUtils::Bytes bytes;
    if (!FileUtils::getInstance().readFile(path, bytes)) {
        logWarning("LayoutCache: missing layout %s", path.c_str());
        return nullptr;
    }
    // Counts attempts, including those that fail to parse, but not cache hits or unreadable files.
    ++m_parseCount;
    std::string error;
    auto file = parseLayoutFile(std::string(bytes.begin(), bytes.end()), path, &error);
    if (!file) {
        logWarning("LayoutCache: bad layout %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    m_files[path] = file;
    return file;
}

// Files that callers still hold stay alive; the next load of a path parses it anew.
void LayoutCache::clear() { m_files.clear(); }

} // namespace eng
